// The page's own texts in Russian or English: the address's lang=ru|en when it names one, else the
// browser's first language (Russian for ru*, English otherwise). The program's screens take their
// language from the address alone; the page's switch writes its choice there, so that the link
// and a new start keep it.
const TEXTS = {
  ru: {
    title: 'Расчёт кулачка: экран программы',
    keysGroup: 'Экранные клавиши',
    showKeys: 'Клавиши',
    link: 'Ссылка',
    linkCopied: 'Ссылка скопирована: ',
    linkShown: 'Ссылка: ',
    language: 'English',
    languageLabel: 'Switch the page to English',
    hintKeys: 'Программа управляется с клавиатуры; «Клавиши» показывает экранные.',
    hint: 'Программа управляется с клавиатуры.',
    turnPhone: 'Поверните телефон: картинка станет крупнее.',
    caps: 'Caps Lock включён: буквы заглавные (M — не m)',
    refused: 'Не принято из адреса: ',
    failed: 'Программа не запустилась: ',
    ended: 'Программа завершена.',
    restart: 'Запустить снова',
    'key.next': 'далее', 'key.less': 'меньше', 'key.more': 'больше', 'key.graph': 'график', 'key.cam': 'кулачок',
    'key.help': 'помощь', 'key.menu': 'меню', 'key.quit': 'выход', 'key.run': 'пуск', 'key.about': 'сведения',
    'key.guide': 'справка', 'key.end': 'конец', 'key.back': 'назад', 'key.go': 'дальше',
    showLab: 'Точное движение',
    labHeading: 'Оценки программы и точное движение за оборот',
    angle: 'угол, градусы',
    velocity: 'скорость, ед./с',
    acceleration: 'ускорение, ед./с²',
    estimated: 'оценка',
    exact: 'точно',
    quantity: 'величина',
    maxError: 'наибольшая |ошибка|',
    meanError: 'средняя |ошибка|',
    lastTurn: (first, last, samples) => `Последний полный оборот: кадры ${first}–${last}, отсчётов: ${samples}.`,
    noTurn: 'Кулачок ещё не сделал полного оборота.',
    clipped: 'за краем оси',
    cornersAt: (where) => `Значения при ${where} выходят за ось и показаны на её краю: там у профиля углы, и движение скачет.`,
    peaksAt: (where) => `Значения при ${where} выходят за ось и показаны на её краю: там у движения короткие пики.`,
    noExactAt: (where) => `При ${where} точного значения нет: наивысшая точка там не единственна или профиль не гладкий.`,
    noExact: 'Точного движения для этого кулачка нет: наивысшая точка не единственна или профиль не гладкий.',
    computingExact: 'Точное движение вычисляется…',
    downloads: 'Файлы:',
    screenFile: 'Экран, PNG',
    historyFile: 'Таблицы истории, CSV',
    exactFile: 'Точное движение за оборот, CSV',
    summaryFile: 'Сводка ошибок, текст',
  },
  en: {
    title: 'Cam calculation: the program\'s screen',
    keysGroup: 'On-screen keys',
    showKeys: 'Keys',
    link: 'Link',
    linkCopied: 'Link copied: ',
    linkShown: 'Link: ',
    language: 'Русский',
    languageLabel: 'Показать страницу по-русски',
    hintKeys: 'The program is keyboard-driven; “Keys” shows on-screen keys.',
    hint: 'The program is keyboard-driven.',
    turnPhone: 'Turn the phone on its side for a larger picture.',
    caps: 'Caps Lock is on: letters are capitals (M is not m)',
    refused: 'Ignored from the address: ',
    failed: 'The program could not start: ',
    ended: 'The program has ended.',
    restart: 'Start again',
    'key.next': 'next', 'key.less': 'less', 'key.more': 'more', 'key.graph': 'graph', 'key.cam': 'cam',
    'key.help': 'help', 'key.menu': 'menu', 'key.quit': 'quit', 'key.run': 'run', 'key.about': 'about',
    'key.guide': 'guide', 'key.end': 'end', 'key.back': 'back', 'key.go': 'go on',
    showLab: 'Exact motion',
    labHeading: 'The program\'s estimates and the exact motion over a turn',
    angle: 'angle, degrees',
    velocity: 'velocity, units/s',
    acceleration: 'acceleration, units/s²',
    estimated: 'estimated',
    exact: 'exact',
    quantity: 'quantity',
    maxError: 'max |error|',
    meanError: 'mean |error|',
    lastTurn: (first, last, samples) => `Last whole turn: frames ${first} to ${last}, ${samples} samples.`,
    noTurn: 'The cam has not yet made a whole turn.',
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
  },
};

export const LANGUAGES = Object.keys(TEXTS);

// The language the address names, or null.
export function addressLanguage() {
  const named = new URLSearchParams(location.search).get('lang');
  return LANGUAGES.includes(named) ? named : null;
}

export function browserLanguage(languages = navigator.languages || [navigator.language]) {
  return /^ru\b/i.test(languages[0] || '') ? 'ru' : 'en';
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

// Called with every change of language, and once at once.
export function onLanguage(listener) {
  listeners.push(listener);
  listener();
}

function applyToDocument() {
  document.documentElement.lang = current;
  for (const element of document.querySelectorAll('[data-text]')) element.textContent = text(element.dataset.text);
  for (const element of document.querySelectorAll('[data-label]'))
    element.setAttribute('aria-label', text(element.dataset.label));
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
