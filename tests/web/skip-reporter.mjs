// A test reporter that ends the output with one line naming the skipped browser tests and why, so
// that a skip stands in the summary of make test.
export default async function* skipSummary(source) {
  let skipped = 0;
  const reasons = new Set();
  for await (const event of source) {
    if (event.type !== 'test:pass' || event.data.skip === undefined || event.data.skip === false) continue;
    skipped += 1;
    if (typeof event.data.skip === 'string') reasons.add(event.data.skip);
  }
  if (skipped > 0) yield `camsim browser test: ${skipped} tests SKIPPED (${[...reasons].join('; ') || 'no reason given'})\n`;
}
