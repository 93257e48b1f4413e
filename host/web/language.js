// The page's languages, one table each: its own texts, the language of the program's screens it
// shows them in, and the program's messages (the refused start values) as the page prints them;
// a message missing from a table stays English. The address's lang= chooses when it names one,
// else the browser's first language that has a table; English for any other, and for a language
// the browser names by no valid tag ("C", empty). The program's screens are always in the page's
// language; the switch changes both, and writes its choice into the address, so that the link and
// a new start keep it.
const TEXTS = {
  ru: {
    screens: 'ru',
    tabTitle: 'Расчёт кулачка',
    title: 'Расчёт кулачка: экран программы',
    keysGroup: 'Экранные клавиши',
    showKeys: 'Клавиши',
    link: 'Ссылка',
    linkCopied: 'Ссылка скопирована: ',
    linkShown: 'Ссылка: ',
    linkBox: 'Ссылка на программу с её значениями',
    close: 'Закрыть',
    name: 'Русский',
    offer: 'Показать страницу по-русски',
    hintKeys: 'Программа управляется с клавиатуры; кнопка «Клавиши» показывает экранные клавиши.',
    hint: 'Программа управляется с клавиатуры.',
    turnPhone: 'Поверните телефон: картинка станет крупнее.',
    caps: 'Caps Lock включён: буквы заглавные (M — не m)',
    refused: 'Не принято из адреса: ',
    failed: 'Программа не запустилась: ',
    ended: 'Программа завершена.',
    restart: 'Запустить снова',
    'key.next': 'параметр', 'key.less': 'меньше', 'key.more': 'больше', 'key.graph': 'график', 'key.cam': 'кулачок',
    'key.help': 'подсказка', 'key.menu': 'меню', 'key.quit': 'выход', 'key.run': 'пуск', 'key.about': 'сведения',
    'key.guide': 'помощь', 'key.end': 'конец', 'key.back': 'назад', 'key.go': 'дальше',
    showLab: 'Точное движение',
    labHeading: 'Оценки программы и точное движение за оборот',
    angle: 'угол, градусы',
    velocity: 'скорость, ед. длины/с',
    acceleration: 'ускорение, ед. длины/с²',
    estimated: 'оценка',
    exact: 'точное значение',
    quantity: 'величина',
    // A word joiner after the opening bar: a narrow column breaks the header at its blank only.
    maxError: 'наибольшая |\u2060погрешность|',
    meanError: 'средняя |\u2060погрешность|',
    lastTurn: (first, last, samples) => `Последний полный оборот: кадры ${first}–${last}, отсчётов: ${samples}.`,
    noTurn: 'Кулачок ещё не сделал полного оборота.',
    noTurnAfterStartUp: (last) => `Кулачок ещё не сделал полного оборота после начальных кадров (с 1 по ${last}, оценки которых восходят к частоте кадров, принятой до её измерения).`,
    atJumps: (samples) => `Ещё ${samples} там, где контакт перескакивает с одной точки профиля на другую, в погрешности не вошли.`,
    jumpsAt: (where) => `При ${where} контакт перескакивает с одной точки профиля на другую.`,
    clipped: 'за пределами шкалы',
    cornersAt: (where) => `Значения при ${where} выходят за пределы шкалы и показаны на её краю: там изломы профиля, где скорость меняется скачком.`,
    peaksAt: (where) => `Значения при ${where} выходят за пределы шкалы и показаны на её краю: там кратковременные выбросы.`,
    noExactAt: (where) => `При ${where} точного значения нет: наивысшая точка там не единственна или профиль не гладкий.`,
    noExact: 'Точного движения для этого кулачка нет: наивысшая точка не единственна или профиль не гладкий.',
    computingExact: 'Точное движение вычисляется…',
    downloads: 'Файлы:',
    screenFile: 'Экран, PNG',
    historyFile: 'Таблицы истории, CSV',
    exactFile: 'Точное движение за оборот, CSV',
    summaryFile: 'Сводка погрешностей, текст',
    variant: (number) => `Вариант ${number}`,
    messages: {
      '%s must be a finite number': '%s должно быть конечным числом',
      '%s must be a whole number 1 or more': '%s должно быть целым числом не меньше 1',
      '%s must be 0 or 1': '%s должно быть 0 или 1',
      '%s must be greater than 0, at least %s': '%s должно быть больше 0, не меньше %s',
      '; write the decimal point: %s': '; пишите десятичную точку: %s',
      '; no space around the number: %s': '; без пробелов вокруг числа: %s',
      '; hexadecimal is not read, write it in decimal: %s': '; шестнадцатеричная запись не читается, пишите десятичную: %s',
      '; %s is too large for a double': '; %s слишком велико для double',
      '; %s is too small for a double, which would make it 0': '; %s слишком мало для double, которое сделало бы его нулём',
      'NAME=VALUE is expected': 'ожидается ИМЯ=ЗНАЧЕНИЕ',
      'one of %s': 'одно из %s',
      'error summary: the run ended before the cam had made a whole turn\n':
        'сводка погрешностей: прогон закончился раньше, чем кулачок сделал полный оборот\n',
      'error summary: last whole turn, frames %ld to %ld, %d samples':
        'сводка погрешностей: последний полный оборот, кадры с %ld по %ld, отсчётов: %d',
      ' (%d more without exact values)': ' (и ещё %d без точных значений)',
      ' (%d more where the contact jumps from one point of the profile to another)':
        ' (и ещё %d там, где контакт перескакивает с одной точки профиля на другую)',
      'error summary: the run ended before the cam had made a whole turn after the start-up (frames 1 to %ld, whose estimates go back to the frame rate assumed before it is measured)\n':
        'сводка погрешностей: прогон закончился раньше, чем кулачок сделал полный оборот после начальных кадров (с 1 по %ld, оценки которых восходят к частоте кадров, принятой до её измерения)\n',
      'quantity   max |error|  mean |error|': 'величина   макс. |Δ|    ср. |Δ|',
    },
  },
  en: {
    screens: 'en',
    tabTitle: 'Cam Kinematics',
    title: 'Cam Kinematics: the program\'s screen',
    keysGroup: 'On-screen keys',
    showKeys: 'Keys',
    link: 'Link',
    linkCopied: 'Link copied: ',
    linkShown: 'Link: ',
    linkBox: 'The link to the program with its values',
    close: 'Close',
    name: 'English',
    offer: 'Switch the page to English',
    hintKeys: 'The program is keyboard-driven; “Keys” shows on-screen keys.',
    hint: 'The program is keyboard-driven.',
    turnPhone: 'Turn the phone on its side for a larger picture.',
    caps: 'Caps Lock is on: letters are capitals (M is not m)',
    refused: 'Ignored from the address: ',
    failed: 'The program could not start: ',
    ended: 'The program has ended.',
    restart: 'Start again',
    'key.next': 'parameter', 'key.less': 'less', 'key.more': 'more', 'key.graph': 'graph', 'key.cam': 'cam',
    'key.help': 'overlay', 'key.menu': 'menu', 'key.quit': 'quit', 'key.run': 'run', 'key.about': 'about',
    'key.guide': 'help', 'key.end': 'end', 'key.back': 'back', 'key.go': 'go on',
    showLab: 'Exact motion',
    labHeading: 'The program\'s estimates and the exact motion over a turn',
    angle: 'angle, degrees',
    velocity: 'velocity, length units/s',
    acceleration: 'acceleration, length units/s²',
    estimated: 'estimated',
    exact: 'exact',
    quantity: 'quantity',
    maxError: 'max |error|',
    meanError: 'mean |error|',
    lastTurn: (first, last, samples) => `Last whole turn: frames ${first} to ${last}, ${samples} samples.`,
    noTurn: 'The cam has not yet made a whole turn.',
    noTurnAfterStartUp: (last) => `The cam has not yet made a whole turn after the start-up (frames 1 to ${last}, whose estimates go back to the frame rate assumed before it is measured).`,
    atJumps: (samples) => `${samples} more, where the contact jumps from one point of the profile to another, are left out of the errors.`,
    jumpsAt: (where) => `At ${where} the contact jumps from one point of the profile to another.`,
    clipped: 'beyond the axis',
    cornersAt: (where) => `The values at ${where} lie beyond the axis and are drawn at its edge: the profile has corners there, where the motion jumps.`,
    peaksAt: (where) => `The values at ${where} lie beyond the axis and are drawn at its edge: the motion has short peaks there.`,
    noExactAt: (where) => `No exact value at ${where}: the highest point is not unique there, or the profile is not smooth.`,
    noExact: 'No exact motion for this cam: its highest point is not unique, or the profile is not smooth.',
    computingExact: 'The exact motion is being computed…',
    downloads: 'Files:',
    screenFile: 'Screen, PNG',
    historyFile: 'History tables, CSV',
    exactFile: 'Exact motion of the turn, CSV',
    summaryFile: 'Error summary, text',
    variant: (number) => `Variant ${number}`,
    messages: {},
  },
};

const FALLBACK = 'en';

export const LANGUAGES = Object.keys(TEXTS);

// The tables, for the tests that hold them against the catalogues of the programs' messages.
export const LANGUAGE_TABLES = TEXTS;

// The table's language of a language tag ("ru", "ru-RU", "RU"), or null.
function tabled(tag) {
  const primary = String(tag || '').split('-')[0].toLowerCase();
  return LANGUAGES.includes(primary) ? primary : null;
}

// The language the address names (English for one without a table), or null when it names none.
export function addressLanguage() {
  const named = new URLSearchParams(location.search).get('lang');
  return named === null ? null : tabled(named) || FALLBACK;
}

export function browserLanguage(languages = navigator.languages || [navigator.language]) {
  return languages.map(tabled).find(Boolean) || FALLBACK;
}

let current = addressLanguage() || browserLanguage();
const listeners = [];

export function language() {
  return current;
}

// The text of a key in the page's language; a function's text takes its arguments.
export function text(key, ...args) {
  const found = TEXTS[current][key];
  return typeof found === 'function' ? found(...args) : found;
}

// The language of the program's screens: the page's.
export function screensLanguage() {
  return TEXTS[current].screens;
}

// The program's messages in the page's language, English text to translation.
export function messages() {
  return TEXTS[current].messages;
}

// A message of the program in the page's language, or null where it stays English.
export function message(english) {
  return TEXTS[current].messages[english] ?? null;
}

// Number formats of the page's language, so that a Russian page has its decimal comma and an
// English one its point whatever the browser's own locale.
export function numberFormat(options) {
  return new Intl.NumberFormat(current, options);
}

// A number written with a point ("1.0968e+01", as the error summary prints it) in the page's
// form: the decimal comma on a Russian page.
export function pageDecimal(written) {
  const mark = numberFormat().formatToParts(0.5).find((part) => part.type === 'decimal')?.value ?? '.';
  return written.replace('.', mark);
}

// The language the page's switch offers: the next of the list, round to the first.
export function nextLanguage() {
  return LANGUAGES[(LANGUAGES.indexOf(current) + 1) % LANGUAGES.length];
}

// Called with every change of language, and once at once.
export function onLanguage(listener) {
  listeners.push(listener);
  listener();
}

function applyToDocument() {
  document.documentElement.lang = current;
  document.title = text('tabTitle');
  for (const element of document.querySelectorAll('[data-text]')) element.textContent = text(element.dataset.text);
  for (const element of document.querySelectorAll('[data-label]'))
    element.setAttribute('aria-label', text(element.dataset.label));
  // The switch names the language it offers in that language.
  const offered = TEXTS[nextLanguage()];
  for (const element of document.querySelectorAll('[data-switch]')) {
    element.textContent = offered.name;
    element.lang = nextLanguage();
    element.setAttribute('aria-label', offered.offer);
  }
}

// An address query with the page's language in place of any it named; the other parts stay as
// written.
export function withLanguage(query) {
  const parts = query.split('&').filter((part) => part !== '' && !/^lang(=|$)/.test(part));
  return [...parts, `lang=${current}`].join('&');
}

// The switch: the page's texts change at once; the address keeps the choice for the link and the
// program's next start.
export function setLanguage(chosen) {
  current = chosen;
  history.replaceState(null, '', `${location.pathname}?${withLanguage(location.search.slice(1))}${location.hash}`);
  for (const listener of listeners) listener();
}

onLanguage(applyToDocument);
