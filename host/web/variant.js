// The variant of a class set that the address names (variant=7 in the links of camsim-classset's
// handout): its number is shown beside the picture and goes into the names of the downloads, so
// that a student's files say whose mechanism they are of. It is no start value: the program never
// sees it.
import { onLanguage, text } from './language.js';

const VARIANT = /^variant=([1-9][0-9]{0,5})$/;

// A part of the address that names a variant.
export function isVariantSetting(setting) {
  return VARIANT.test(setting);
}

// The number the address names (its last variant=), or null.
export function addressVariant(query = location.search.slice(1)) {
  let found = null;
  for (const part of query.split('&')) {
    const named = VARIANT.exec(part);
    if (named) found = named[1];
  }
  return found;
}

export function showVariant(label) {
  const variant = addressVariant();
  label.hidden = variant === null;
  if (variant !== null) onLanguage(() => { label.textContent = text('variant', variant); });
}
