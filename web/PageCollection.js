// Several designs at once: a row each, read many at a time, in a table that holds only the
// rows in view and a few around them, every row as high as the others; sorted, filtered
// and opened from it. For a screen reader it stays one table: aria-rowcount says how many
// rows it has, aria-rowindex where each row present stands.

const isDesignName = (name) => /\.td4$/i.test(name);
// How long the page works at the collection before it lets the browser draw and answer
// input.
const SLICE_MS = 12;
// How many files are read at once, and how many bytes read ahead of the rows may wait.
const READS_AT_ONCE = 64;
const READ_AHEAD_BYTES = 32 * 1024 * 1024;
// Rows built above and below the view, so that a short scroll finds them there.
const ROWS_AROUND_VIEW = 8;
// The widest a name column grows; a longer name ends in an ellipsis, whole in its title.
const LONGEST_NAME_PX = 420;

const collection = {
  files: [],
  // Every row by its index in the core; the rows in the table's order; those of them on
  // show.
  rows: [],
  order: [],
  shown: [],
  sortKey: 'name',
  ascending: true,
  loading: false,
  generation: 0,
  // Wakes a reading that is waiting, so that it sees it is no longer wanted.
  wake: () => {},
  exportWhenRead: false,
  opened: null,
  // How many of the rows are files that could not be read as designs.
  failed: 0,
  // The rows in the table now, each with its element.
  built: new Map(),
};
let collections = 0;

// The columns of the window's collection, the figures labelled as the core labels them.
function collectionColumns() {
  const slots = {};
  for (let i = 0; i < core._korvane_figure_slots(); i++)
    slots[text(core._korvane_figure_slot_key(i))] = { index: i, label: coreForm(text(core._korvane_figure_slot_label(i))) };
  const figure = (key) => ({ key: key, label: slots[key].label, kind: 'number',
    value: (row) => core._korvane_collection_figure(row.index, slots[key].index) });
  return [
    { key: 'name', label: tr('columnName'), kind: 'text', value: (row) => row.texts[WebRowText.name] },
    { key: 'profile', label: tr('columnProfile'), kind: 'profile',
      value: (row) => core._korvane_collection_figure(row.index, slots.highest.index) },
    { key: 'ride_type', label: tr('columnRideType'), kind: 'text', value: (row) => row.texts[WebRowText.rideType] },
    { key: 'vehicle_type', label: tr('columnVehicleType'), kind: 'text', value: (row) => row.texts[WebRowText.vehicleType] },
    { key: 'operating_mode', label: tr('columnOpMode'), kind: 'text', value: (row) => row.texts[WebRowText.opMode] },
    { key: 'segments', label: tr('columnSegments'), kind: 'number',
      value: (row) => (row.texts[WebRowText.error] ? NaN : core._korvane_collection_segments(row.index)) },
    figure('lowest'), figure('highest'), figure('below_start'), figure('drops'),
    figure('largest_drop'), figure('chain_lift_segments'),
    { key: 'too_high_low', label: tr('columnTooHighLow'), kind: 'pair',
      value: (row) => [core._korvane_collection_figure(row.index, slots.too_high_segments.index),
        core._korvane_collection_figure(row.index, slots.too_low_segments.index)] },
    { key: 'checksum', label: tr('columnChecksum'), kind: 'checksum',
      value: (row) => core._korvane_collection_checksum(row.index) },
  ];
}
let columns = null;

// A number column sorts by number, a row without the figure last.
function sortValue(column, row) {
  const value = row.values[column.key];
  if (column.kind === 'pair')
    return value[0] + value[1];
  return value;
}

// Texts sort as a file manager sorts names: numbers in them by value (random-2 before
// random-10), letter case and accents by the reader's language.
const collator = new Intl.Collator(undefined, { numeric: true });

// In name order, the table's first order and every tie's.
const compareNames = (a, b) =>
  collator.compare(a.texts[WebRowText.name], b.texts[WebRowText.name]) || a.index - b.index;

// By the chosen column, either way; ties, and rows without the figure (always last), in
// name order.
function compareRows(a, b) {
  const column = columns.find((c) => c.key === collection.sortKey);
  const x = sortValue(column, a);
  const y = sortValue(column, b);
  let order;
  if (column.kind === 'text') {
    order = collator.compare(x, y);
  } else {
    const xMissing = Number.isNaN(x);
    const yMissing = Number.isNaN(y);
    if (xMissing || yMissing)
      return xMissing === yMissing ? compareNames(a, b) : xMissing ? 1 : -1;
    order = x - y;
  }
  if (order === 0)
    return compareNames(a, b);
  return collection.ascending ? order : -order;
}

// Sorts in slices of work, each a task of its own, so that a table of many rows never holds
// the page: runs sorted alone, then merged two by two. Resolves to the sorted copy, or to
// null once current() says it is no longer wanted.
async function sortInSlices(items, compare, current) {
  const RUN = 1024;
  let from = items.slice();
  let slice = performance.now();
  const yieldNow = async () => {
    if (performance.now() - slice <= SLICE_MS)
      return true;
    await nextTask();
    slice = performance.now();
    return current();
  };
  for (let at = 0; at < from.length; at += RUN) {
    const run = from.slice(at, at + RUN).sort(compare);
    for (let i = 0; i < run.length; i++)
      from[at + i] = run[i];
    if (!await yieldNow())
      return null;
  }
  let to = new Array(from.length);
  for (let width = RUN; width < from.length; width *= 2) {
    for (let low = 0; low < from.length; low += 2 * width) {
      const middle = Math.min(low + width, from.length);
      const high = Math.min(low + 2 * width, from.length);
      let i = low;
      let j = middle;
      let k = low;
      while (i < middle && j < high) {
        to[k++] = compare(from[j], from[i]) < 0 ? from[j++] : from[i++];
        if ((k & 1023) === 0 && !await yieldNow())
          return null;
      }
      while (i < middle)
        to[k++] = from[i++];
      while (j < high)
        to[k++] = from[j++];
      if (!await yieldNow())
        return null;
    }
    [from, to] = [to, from];
  }
  return from;
}

// The small profile, drawn by the core for its cell and named for a screen reader.
const SMALL_PROFILE_WIDTH = 96;
const SMALL_PROFILE_HEIGHT = 28;
function smallProfile(row) {
  const markup = text(core._korvane_collection_profile(row.index, SMALL_PROFILE_WIDTH,
    SMALL_PROFILE_HEIGHT));
  const svg = document.importNode(
    new DOMParser().parseFromString(markup, 'image/svg+xml').documentElement, true);
  svg.setAttribute('role', 'img');
  svg.setAttribute('aria-label', tr('profileOf', row.texts[WebRowText.name]));
  return svg;
}

// The row of the design the core read as its row `index` from the file chosen: what the
// table shows and sorts by. Its element is made only while the row is in view.
function makeCollectionRow(index, file) {
  const row = { index: index, file: file, texts: [], values: {} };
  for (let t = 0; t < WebRowText.count; t++)
    row.texts.push(text(core._korvane_collection_text(index, t)));
  // The error in the reader's language.
  if (row.texts[WebRowText.error])
    row.texts[WebRowText.error] = messageText(text(core._korvane_collection_error(index)));
  for (const column of columns)
    row.values[column.key] = column.value(row);
  row.failed = row.texts[WebRowText.error] !== '';
  row.words = [WebRowText.name, WebRowText.rideType, WebRowText.vehicleType, WebRowText.opMode]
    .map((t) => row.texts[t]).join('\n').toLowerCase();
  const [tooHigh, tooLow] = row.values.too_high_low;
  row.withinBand = !row.failed && !(tooHigh > 0) && !(tooLow > 0);
  return row;
}

// The shown text of a row's cell in a column; null for the small profile.
function cellText(row, column) {
  const value = row.values[column.key];
  if (column.kind === 'text')
    return value;
  if (column.kind === 'number')
    return Number.isNaN(value) ? '' : String(value);
  if (column.kind === 'pair')
    return Number.isNaN(value[0]) ? '' : value[0] + ' / ' + value[1];
  if (column.kind === 'checksum')
    return value === 0 ? '\u26A0' : '';
  return null;
}

function makeRowElement(row) {
  const tr = document.createElement('tr');
  tr.tabIndex = 0;
  tr.dataset.index = String(row.index);
  const cell = (content, className) => {
    const td = document.createElement('td');
    if (className)
      td.className = className;
    if (content instanceof Node)
      td.append(content);
    else
      td.textContent = content;
    tr.append(td);
    return td;
  };
  const error = row.texts[WebRowText.error];
  for (const column of columns) {
    if (error && column.key !== 'name') {
      tr.className = 'failed';
      const td = cell(error, 'error');
      td.colSpan = columns.length - 1;
      td.title = error;
      break;
    }
    const value = row.values[column.key];
    if (column.kind === 'text') {
      const td = cell(value);
      if (column.key === 'name')
        td.title = value;
    } else if (column.kind === 'checksum') {
      const td = cell(cellText(row, column), value === 0 ? 'mismatch' : '');
      if (value === 0) {
        td.title = coreForm(text(core._korvane_checksum_mismatch_text()));
        td.setAttribute('aria-label', td.title);
      }
    } else if (column.kind === 'profile') {
      cell(smallProfile(row), 'profile');
    } else {
      cell(cellText(row, column), 'number');
    }
  }
  return tr;
}

// ---- the table: only the rows in view ----

const SPACE_CLASS = 'space';
const spaceAbove = document.createElement('tr');
const spaceBelow = document.createElement('tr');
for (const space of [spaceAbove, spaceBelow]) {
  space.className = SPACE_CLASS;
  space.setAttribute('aria-hidden', 'true');
  space.append(document.createElement('td'));
}

const table = {
  // Every row's height, measured on the first row built.
  rowHeight: 0,
  drawPending: false,
  // Each column's width so far; what measures texts, in the cells' font, and the widths
  // it measured; the cells' padding; the longest figure of each column so far.
  widths: [],
  measure: null,
  cellFont: '',
  measured: new Map(),
  cellPadding: 0,
  longestNumber: [],
};

function scheduleDraw() {
  if (table.drawPending)
    return;
  table.drawPending = true;
  window.requestAnimationFrame(drawTable);
}

// The rows in view, and ROWS_AROUND_VIEW around them, between two rows that hold the
// place of all the others.
function drawTable() {
  table.drawPending = false;
  const shown = collection.shown;
  const box = ui.collectionScroll;
  const body = ui.collection.tBodies[0];
  const height = table.rowHeight || 32;
  const headHeight = ui.collection.tHead.offsetHeight;
  const view = Math.max(0, (box.clientHeight || 24 * 15) - headHeight);
  const top = box.scrollTop;
  const first = Math.max(0, Math.min(shown.length, Math.floor(top / height) - ROWS_AROUND_VIEW));
  const last = Math.min(shown.length, Math.ceil((top + view) / height) + ROWS_AROUND_VIEW);
  const built = new Map();
  const rows = [spaceAbove];
  let changed = body.firstChild !== spaceAbove || body.rows.length !== last - first + 2;
  for (let i = first; i < last; i++) {
    const row = shown[i];
    const tr = collection.built.get(row) || makeRowElement(row);
    built.set(row, tr);
    const place = String(i + 2);
    if (tr.getAttribute('aria-rowindex') !== place)
      tr.setAttribute('aria-rowindex', place);
    if (tr.classList.contains('alt') !== (i % 2 === 1))
      tr.classList.toggle('alt');
    markOpened(row, tr);
    changed = changed || body.rows[rows.length] !== tr;
    rows.push(tr);
  }
  rows.push(spaceBelow);
  collection.built = built;
  spaceAbove.firstChild.style.height = first * height + 'px';
  spaceBelow.firstChild.style.height = (shown.length - last) * height + 'px';
  spaceAbove.hidden = first === 0;
  spaceBelow.hidden = last === shown.length;
  if (changed)
    body.replaceChildren(...rows);
  ui.collection.setAttribute('aria-rowcount', String(shown.length + 1));
  if (!table.rowHeight && last > first) {
    table.rowHeight = rows[1].getBoundingClientRect().height || height;
    if (table.rowHeight !== height)
      drawTable();
  }
}

ui.collectionScroll.addEventListener('scroll', scheduleDraw);
window.addEventListener('resize', scheduleDraw);

// Column widths are kept from the texts of every row read, not of those in view, so that
// the columns stand still while the table scrolls. A text's width is measured once.
function textWidth(value, font) {
  const key = font + '\n' + value;
  let width = table.measured.get(key);
  if (width === undefined) {
    table.measure.font = font;
    width = table.measure.measureText(value).width;
    table.measured.set(key, width);
  }
  return width;
}

// An element's font as a canvas takes it: the shorthand is empty where the element sets a
// font property the shorthand cannot hold (the table's digits of one width).
function fontOf(element) {
  const style = window.getComputedStyle(element);
  return [style.fontStyle, style.fontWeight, style.fontSize, style.fontFamily].join(' ');
}

function startColumnWidths() {
  table.measure = document.createElement('canvas').getContext('2d');
  table.measured.clear();
  const cellFont = fontOf(ui.collection);
  table.cellFont = cellFont;
  const heads = ui.collection.tHead.rows[0].cells;
  const headStyle = window.getComputedStyle(heads[0]);
  // Both sides' padding, and a pixel each for the rounding of widths.
  const cellPadding = parseFloat(headStyle.paddingLeft) + parseFloat(headStyle.paddingRight) + 2;
  table.cellPadding = cellPadding;
  table.widths = [];
  table.longestNumber = [];
  for (let c = 0; c < columns.length; c++) {
    const font = fontOf(heads[c].firstChild);
    // Room for the sort mark after the label.
    let width = textWidth(columns[c].label + ' \u25BC', font) + cellPadding;
    if (columns[c].kind === 'profile')
      width = Math.max(width, SMALL_PROFILE_WIDTH + cellPadding);
    table.widths.push(Math.ceil(width));
    table.longestNumber.push(0);
  }
  setColumnWidths();
}

// Widens the columns for the texts of rows read; returns whether any grew.
function widenColumns(rows) {
  let grew = false;
  for (const row of rows) {
    const error = row.texts[WebRowText.error];
    for (let c = 0; c < columns.length; c++) {
      const column = columns[c];
      if (column.kind === 'profile' || (error && column.key !== 'name'))
        continue;
      const shown = cellText(row, column);
      if (column.kind !== 'text') {
        // Figures stand in digits of one width: only a longer text can be wider.
        if (shown.length <= table.longestNumber[c])
          continue;
        table.longestNumber[c] = shown.length;
      }
      let width = textWidth(shown, table.cellFont) + table.cellPadding;
      if (column.key === 'name')
        width = Math.min(width, LONGEST_NAME_PX);
      width = Math.ceil(width);
      if (width > table.widths[c]) {
        table.widths[c] = width;
        grew = true;
      }
    }
  }
  return grew;
}

function setColumnWidths() {
  const group = ui.collection.querySelector('colgroup') || ui.collection.insertBefore(
    document.createElement('colgroup'), ui.collection.firstChild);
  while (group.children.length < columns.length)
    group.append(document.createElement('col'));
  let sum = 0;
  table.widths.forEach((width, c) => {
    group.children[c].style.width = width + 'px';
    sum += width;
  });
  ui.collection.style.width = sum + 'px';
  spaceAbove.firstChild.colSpan = columns.length;
  spaceBelow.firstChild.colSpan = columns.length;
}

function buildCollectionHead() {
  const head = ui.collection.tHead.rows[0];
  head.replaceChildren();
  head.setAttribute('aria-rowindex', '1');
  for (const column of columns) {
    const th = document.createElement('th');
    th.scope = 'col';
    th.dataset.column = column.key;
    const button = document.createElement('button');
    button.type = 'button';
    button.textContent = column.label;
    th.append(button);
    // The whole cell sorts, its button for the keyboard.
    th.addEventListener('click', () => {
      collection.ascending = collection.sortKey === column.key ? !collection.ascending : true;
      collection.sortKey = column.key;
      arrangeCollection();
    });
    head.append(th);
  }
}

// What the filter asks for: words in the name, ride type, vehicle type or operating mode,
// and with the box checked, no segment too high or too low.
const wantedRows = () => ({
  words: ui.collectionFilter.value.trim().toLowerCase(),
  within: ui.collectionWithin.checked,
});
const filters = (wanted) => wanted.words !== '' || wanted.within;
const matchesFilter = (row, wanted) =>
  (!wanted.within || row.withinBand) && row.words.includes(wanted.words);

function showFiltered() {
  const wanted = wantedRows();
  collection.shown = !filters(wanted) ? collection.order.slice()
    : collection.order.filter((row) => matchesFilter(row, wanted));
  ui.collection.setAttribute('aria-rowcount', String(collection.shown.length + 1));
  showCount();
  scheduleDraw();
}

// "1,000 designs", or "2 of 1,000 designs" while filtered; files that cannot be read are
// counted apart.
function showCount() {
  if (collection.loading)
    return;
  const designs = collection.rows.length - collection.failed;
  let count = !filters(wantedRows()) ? trCount('designCount', designs, designs)
    : trCount('designsShown', designs,
      collection.shown.reduce((n, row) => n + (row.failed ? 0 : 1), 0), designs);
  if (collection.failed > 0)
    count = tr('countAndUnreadable', count, trCount('unreadableFiles', collection.failed,
      collection.failed));
  ui.collectionStatus.textContent = count;
}

function showSortMark() {
  for (const th of ui.collection.tHead.rows[0].children) {
    if (th.dataset.column === collection.sortKey)
      th.setAttribute('aria-sort', collection.ascending ? 'ascending' : 'descending');
    else
      th.removeAttribute('aria-sort');
  }
}

// The rows in the chosen order, those the filter leaves shown. While the designs are read,
// the rows read so far are sorted and the rest follow; all are in order once every one is
// read.
let arranging = 0;
async function arrangeCollection() {
  showSortMark();
  const generation = collection.generation;
  const asked = ++arranging;
  const current = () => asked === arranging && generation === collection.generation;
  const sorted = await sortInSlices(collection.order, compareRows, current);
  if (!sorted)
    return;
  // Rows read meanwhile follow in the order they came.
  collection.order = sorted.concat(collection.order.slice(sorted.length));
  showFiltered();
}

function markOpened(row, tr) {
  const current = row === collection.opened ? 'true' : 'false';
  if (tr.getAttribute('aria-current') !== current)
    tr.setAttribute('aria-current', current);
}

function hideCollection() {
  collection.generation++;
  collection.wake();
  collection.files = [];
  collection.rows = [];
  collection.order = [];
  collection.shown = [];
  collection.built = new Map();
  collection.failed = 0;
  collection.loading = false;
  collection.opened = null;
  core._korvane_collection_clear();
  ui.collection.tBodies[0].replaceChildren();
  ui.collectionSection.hidden = true;
  ui.exportCsv.disabled = true;
}

// A task of its own straight after the tasks waiting, without the wait nested timers get.
const nextTask = (() => {
  const channel = new MessageChannel();
  const waiting = [];
  channel.port1.onmessage = () => waiting.shift()();
  return () => new Promise((resolve) => {
    waiting.push(resolve);
    channel.port2.postMessage(null);
  });
})();

// Wakes everything waiting for it, each time it is raised.
class Signal {
  constructor() {
    this.waiting = [];
  }

  wait() {
    return new Promise((resolve) => this.waiting.push(resolve));
  }

  raise() {
    const waiting = this.waiting;
    this.waiting = [];
    for (const resolve of waiting)
      resolve();
  }
}

const errorText = (error) => String(error && error.message ? error.message : error);

// The bytes of a collection's file, or the browser's reason it could not read them.
// Reads after the first `longest` bytes and one more stop: the reader refuses such a file
// from them. A file's size is never asked for: the browser looks each one up with a call
// that blocks the page, and for a folder of small designs those calls cost more than the
// reading. Before each part, mayRead(bytes read so far) says whether to read on: null
// for now, or a promise of whether to once there is room.
async function readCollectionFile(file, longest, mayRead) {
  try {
    const reader = file.stream().getReader();
    const parts = [];
    let length = 0;
    for (;;) {
      const room = mayRead(length);
      if (room !== null && !await room) {
        reader.cancel();
        return null;
      }
      const { done, value } = await reader.read();
      if (done)
        break;
      parts.push(value);
      length += value.length;
      if (length > longest) {
        reader.cancel();
        break;
      }
    }
    const bytes = new Uint8Array(Math.min(length, longest + 1));
    for (let at = 0, i = 0; at < bytes.length; at += parts[i].length, i++)
      bytes.set(parts[i].subarray(0, bytes.length - at), at);
    return { bytes: bytes, reason: null, held: length };
  } catch {
    // A stream's failure says only "network error": the browser's reason comes with a
    // plain read of the file.
    try {
      const part = file.size > longest ? file.slice(0, longest + 1) : file;
      const bytes = new Uint8Array(await part.arrayBuffer());
      return { bytes: bytes, reason: null, held: bytes.length };
    } catch (error) {
      // A file renamed or removed since its choice is missing, as the lister says.
      return { bytes: null, reason: errorText(error), held: 0,
        missing: error instanceof DOMException && error.name === 'NotFoundError' };
    }
  }
}

// Reads every design, many files at once, and adds their rows to the table as they come,
// a slice at a time, so the page draws them and answers input meanwhile.
async function openCollection(chosen, started = performance.now()) {
  const generation = ++collection.generation;
  collection.wake();
  const current = () => generation === collection.generation;
  if (!columns) {
    columns = collectionColumns();
    buildCollectionHead();
  }
  const openedFile = collection.opened ? collection.opened.file : null;
  collection.files = chosen;
  collection.rows = [];
  collection.order = [];
  collection.shown = [];
  collection.built = new Map();
  collection.failed = 0;
  collection.loading = true;
  collection.opened = null;
  core._korvane_collection_clear();
  ui.collection.tBodies[0].replaceChildren();
  ui.collectionSection.hidden = false;
  // Offered while the rows are read: an export waits for them.
  ui.exportCsv.disabled = false;
  startColumnWidths();
  showSortMark();
  // In the order of their paths, the table's first order.
  const picks = await sortInSlices(chosen, (a, b) => collator.compare(a.path, b.path), current);
  if (!picks)
    return;
  const longest = core._korvane_longest_file();
  // A row is named by its path, as korvane-list run in the chosen folder names it.
  const addRow = (pick, read) => withString(pick.path, (name) => {
    if (read.missing)
      return core._korvane_collection_add_missing(name);
    if (read.bytes === null)
      return withString(read.reason, (why) => core._korvane_collection_add_unreadable(name, why));
    const data = core._malloc(Math.max(1, read.bytes.length));
    if (!data)
      return core._korvane_collection_add_unreadable(name, 0);
    try {
      core.HEAPU8.set(read.bytes, data);
      return core._korvane_collection_add(name, data, read.bytes.length, startElevation);
    } finally {
      core._free(data);
    }
  });

  // The readers: each takes the next file not yet taken. Bytes read wait for their rows in
  // file order; while too many wait, only the file whose row comes next reads on.
  const reads = new Array(picks.length);
  let taken = 0;
  let added = 0;
  let waitingBytes = 0;
  const readDone = new Signal();
  const rowsAdded = new Signal();
  collection.wake = () => {
    readDone.raise();
    rowsAdded.raise();
  };
  const reader = async () => {
    while (taken < picks.length && current()) {
      const i = taken++;
      let counted = 0;
      const mayRead = (length) => {
        waitingBytes += length - counted;
        counted = length;
        if (current() && (waitingBytes <= READ_AHEAD_BYTES || i === added))
          return null;
        return (async () => {
          while (waitingBytes > READ_AHEAD_BYTES && i !== added && current())
            await rowsAdded.wait();
          return current();
        })();
      };
      const read = await readCollectionFile(picks[i].file, longest, mayRead);
      waitingBytes += (read ? read.held : 0) - counted;
      reads[i] = read;
      readDone.raise();
    }
  };
  for (let i = 0; i < Math.min(READS_AT_ONCE, picks.length); i++)
    reader();

  while (added < picks.length) {
    if (reads[added] === undefined) {
      await readDone.wait();
      if (!current())
        return;
      continue;
    }
    const slice = performance.now();
    const from = collection.rows.length;
    const wanted = wantedRows();
    do {
      const pick = picks[added];
      const read = reads[added];
      reads[added] = null;
      waitingBytes -= read.held;
      const row = makeCollectionRow(addRow(pick, read), pick.file);
      if (pick.file === openedFile)
        collection.opened = row;
      collection.rows.push(row);
      collection.order.push(row);
      collection.failed += row.failed ? 1 : 0;
      if (matchesFilter(row, wanted))
        collection.shown.push(row);
      added++;
    } while (added < picks.length && reads[added] !== undefined &&
      performance.now() - slice < SLICE_MS);
    rowsAdded.raise();
    if (widenColumns(collection.rows.slice(from)))
      setColumnWidths();
    scheduleDraw();
    if (added < picks.length) {
      ui.collectionStatus.textContent = trCount('reading', picks.length, added, picks.length);
      await nextTask();
      if (!current())
        return;
    }
  }
  collection.loading = false;
  if (collection.sortKey !== 'name' || !collection.ascending) {
    await arrangeCollection();
    if (!current())
      return;
  } else {
    showFiltered();
  }
  // The frame that shows the table laid out: what the page's time to read them covers.
  window.requestAnimationFrame(() => {
    drawTable();
    void ui.collection.offsetHeight;
    document.documentElement.dataset.collectionMs = (performance.now() - started).toFixed(1);
    collections++;
    document.documentElement.dataset.collections = String(collections);
    if (collection.exportWhenRead) {
      collection.exportWhenRead = false;
      exportCollection();
    }
  });
}

function openRow(tr) {
  const row = collection.rows[Number(tr.dataset.index)];
  if (!row)
    return;
  collection.opened = row;
  for (const [built, element] of collection.built)
    markOpened(built, element);
  openFile(row.file);
}

// The row `step` rows from a row's, scrolled into view and focused.
function focusRow(tr, step) {
  const at = Number(tr.getAttribute('aria-rowindex')) - 2 + step;
  if (!(at >= 0 && at < collection.shown.length))
    return;
  const box = ui.collectionScroll;
  const height = table.rowHeight || tr.getBoundingClientRect().height;
  const view = box.clientHeight - ui.collection.tHead.offsetHeight;
  if (at * height < box.scrollTop)
    box.scrollTop = at * height;
  else if ((at + 1) * height > box.scrollTop + view)
    box.scrollTop = (at + 1) * height - view;
  drawTable();
  const target = collection.built.get(collection.shown[at]);
  if (target)
    target.focus();
}

ui.collection.tBodies[0].addEventListener('click', (event) => {
  const tr = event.target.closest('tr');
  if (tr && tr.className !== SPACE_CLASS)
    openRow(tr);
});
ui.collection.tBodies[0].addEventListener('keydown', (event) => {
  const tr = event.target.closest('tr');
  if (!tr || tr.className === SPACE_CLASS)
    return;
  const steps = { ArrowDown: 1, ArrowUp: -1 };
  if (event.key === 'Enter') {
    event.preventDefault();
    openRow(tr);
  } else if (event.key in steps) {
    event.preventDefault();
    focusRow(tr, steps[event.key]);
  }
});
ui.collectionFilter.addEventListener('input', showFiltered);
ui.collectionWithin.addEventListener('change', showFiltered);
