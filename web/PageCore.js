// The page over the core: opens a design chosen or dropped, shows its listing (only the
// rows in view are drawn, so a million lines scroll as smoothly as ten), follows the
// starting elevation and offers the exports as downloads. Everything stays in the page.
//
// The page's script is one function put together from these files in turn: this one (the
// reader's language, the page's elements and state, the calls into the core, messages),
// PageDesign.js (the one design and its listing, the starting elevation),
// PageCollection.js (several designs at once), PageDownloads.js (the exports) and
// PageStart.js (choosing and dropping files, the core's start). What one of them declares
// at its top level, the others use. The values the page shares with the core (its results,
// labels, features, a row's texts, the band of elevations) come from the core's headers
// when the page is put together: WebOpenResult, WebLabel, WebFeature, WebRowText,
// kLowestElevation and kHighestElevation.

// ---- the reader's language ----

// KORVANE_TRANSLATIONS holds, for each language besides English, the translations of the
// page's texts (context "Page") and of the core's ("Messages") by their English text: the
// window's own, taken from its translation files when the page is put together.
const translation = (() => {
  for (const tag of navigator.languages || [navigator.language]) {
    const language = String(tag).toLowerCase().split('-')[0];
    if (language === 'en')
      break;
    if (Object.prototype.hasOwnProperty.call(KORVANE_TRANSLATIONS, language))
      return { language: language, table: KORVANE_TRANSLATIONS[language] };
  }
  return { language: 'en', table: {} };
})();

function translate(context, english) {
  const texts = translation.table[context];
  return (texts && texts[english]) || english;
}

// A text of PAGE_TEXTS with %1, %2 ... filled in.
function tr(key, ...args) {
  return translate('Page', PAGE_TEXTS[key]).replace(/%([1-9])/g,
    (mark, n) => (n <= args.length ? String(args[n - 1]) : mark));
}

// A text of the core without arguments (a label, a caption) in the reader's language.
function coreForm(english) {
  return english === null ? null : translate('Messages', english);
}

// A message of the core as the core hands it over (a JSON array of its form, then its
// arguments) in the reader's language: the form translated, then each %1, %2 ... filled in
// one pass, so that what an argument holds, a mark among it, stays as it is.
function messageText(json) {
  if (json === null)
    return null;
  const [form, ...args] = JSON.parse(json);
  return translate('Messages', form).replace(/%([1-9])/g,
    (mark, n) => (n <= args.length ? args[n - 1] : mark));
}

// A text that counts: its form for one (KEY + 'One') where the count n takes the
// language's form for one, the other form otherwise; numbers among the arguments as the
// reader's language writes them.
const pluralRules = new Intl.PluralRules(translation.language);
const numberFormat = new Intl.NumberFormat(translation.language);
function trCount(key, n, ...args) {
  const one = key + 'One';
  const form = pluralRules.select(n) === 'one' && one in PAGE_TEXTS ? one : key;
  return tr(form, ...args.map((a) => (typeof a === 'number' ? numberFormat.format(a) : a)));
}

function showPageTexts() {
  document.documentElement.lang = translation.language;
  for (const element of document.querySelectorAll('[data-text]'))
    element.textContent = tr(element.dataset.text);
  for (const element of document.querySelectorAll('[data-text-placeholder]'))
    element.placeholder = tr(element.dataset.textPlaceholder);
  for (const element of document.querySelectorAll('[data-text-aria-label]'))
    element.setAttribute('aria-label', tr(element.dataset.textAriaLabel));
}
showPageTexts();

const $ = (id) => document.getElementById(id);
const ui = {
  file: $('file'),
  folder: $('folder'),
  collectionSection: $('collection-section'),
  collection: $('collection'),
  collectionScroll: document.querySelector('.collection-scroll'),
  collectionFilter: $('collection-filter'),
  collectionWithin: $('collection-within'),
  collectionStatus: $('collection-status'),
  exportCsv: $('export-csv'),
  elevationForm: $('elevation-form'),
  elevation: $('elevation'),
  exportText: $('export'),
  exportJson: $('export-json'),
  exportSvg: $('export-svg'),
  message: $('message'),
  fileName: $('file-name'),
  rideType: $('ride-type'),
  vehicleType: $('vehicle-type'),
  opMode: $('op-mode'),
  segmentsLabel: $('segments-label'),
  checksumNote: $('checksum-note'),
  profile: $('profile'),
  figuresSection: $('figures-section'),
  figures: $('figures'),
  profilePicture: $('profile-picture'),
  list: $('track-list'),
  listSpace: $('track-list-space'),
  listRows: $('track-list-rows'),
  dropOverlay: $('drop-overlay'),
  version: $('version'),
};
const startTexts = {
  rideType: ui.rideType.textContent,
  vehicleType: ui.vehicleType.textContent,
  opMode: ui.opMode.textContent,
  segments: ui.segmentsLabel.textContent,
};

let core = null;
let features = 0;
let startElevation = kLowestElevation;
// The open design: its name, its segment count and whether it can be exported.
let design = null;
let designMessages = [];
let actionMessages = [];
// Whether the open design has a picture, and the width and colours it was drawn for.
let hasProfile = false;
let profileDrawnFor = '';
let profileGeneration = 0;
const darkScheme = window.matchMedia('(prefers-color-scheme: dark)');
// Files read so far, for scripts that wait for the page.
let opens = 0;

// ---- calling the core ----

function text(ptr) {
  return ptr ? core.UTF8ToString(ptr) : null;
}

function withString(value, fn) {
  const size = core.lengthBytesUTF8(value) + 1;
  const ptr = core._malloc(size);
  try {
    core.stringToUTF8(value, ptr, size);
    return fn(ptr);
  } finally {
    core._free(ptr);
  }
}

function coreMessages() {
  const list = [];
  const count = core._korvane_message_count();
  for (let i = 0; i < count; i++) {
    list.push({
      caption: coreForm(text(core._korvane_message_caption(i))),
      text: messageText(text(core._korvane_message(i))),
      notice: core._korvane_message_is_notice(i) !== 0,
    });
  }
  return list;
}

// The bytes of the core's last output: exact, line ends and all.
function outputBytes(ptr) {
  if (!ptr)
    return null;
  return core.HEAPU8.slice(ptr, ptr + core._korvane_output_size());
}

// ---- messages ----

function showMessages() {
  ui.message.replaceChildren();
  for (const m of designMessages.concat(actionMessages)) {
    const box = document.createElement('div');
    box.className = m.notice ? 'message notice' : 'message';
    box.setAttribute('role', m.notice ? 'status' : 'alert');
    if (m.title) {
      const title = document.createElement('strong');
      title.textContent = m.title;
      box.append(title);
    }
    box.append(m.text);
    ui.message.append(box);
  }
}

// A notice carries its own caption; a failure names the file it is about.
function titled(messages, subject) {
  return messages.map((m) => ({
    title: m.notice ? m.caption : subject,
    text: m.text,
    notice: m.notice,
  }));
}
