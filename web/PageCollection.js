// Several designs at once: a row each, read many at a time and sorted, filtered and
// opened from the table.

// ---- the collection: several designs at once ----


const isDesignName = (name) => /\.td4$/i.test(name);
// How long the page works at the collection before it lets the browser draw and answer
// input.
const SLICE_MS = 12;
// How many files are read at once, and how many bytes read ahead of the rows may wait.
const READS_AT_ONCE = 64;
const READ_AHEAD_BYTES = 32 * 1024 * 1024;
// How many rows join the table at once while it is read: laying out a group of them
// takes the table a time that grows with the group and with the table, and so does each
// layout.
const ROWS_AT_ONCE = 64;

const collection = {
  files: [],
  rows: [],
  // The rows on show, in the table's order, and how many of the rows are in the table.
  shown: [],
  placed: 0,
  sortKey: 'name',
  ascending: true,
  loading: false,
  generation: 0,
  // Wakes a reading that is waiting, so that it sees it is no longer wanted.
  wake: () => {},
  exportWhenRead: false,
  opened: null,
};
let collections = 0;

// The columns of the window's collection, the figures labelled as the core labels them.
function collectionColumns() {
  const slots = {};
  for (let i = 0; i < core._korvane_figure_slots(); i++)
    slots[text(core._korvane_figure_slot_key(i))] = { index: i, label: coreText(text(core._korvane_figure_slot_label(i))) };
  const figure = (key) => ({ key: key, label: slots[key].label, kind: 'number',
    value: (row) => core._korvane_collection_figure(row.index, slots[key].index) });
  return [
    { key: 'name', label: tr('columnName'), kind: 'text', value: (row) => row.texts[WebRowText.name] },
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
    { key: 'profile', label: tr('columnProfile'), kind: 'profile',
      value: (row) => core._korvane_collection_figure(row.index, slots.highest.index) },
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

function compareRows(a, b) {
  const column = columns.find((c) => c.key === collection.sortKey);
  const x = sortValue(column, a);
  const y = sortValue(column, b);
  let order;
  if (column.kind === 'text') {
    order = x < y ? -1 : x > y ? 1 : 0;
  } else {
    const xMissing = Number.isNaN(x);
    const yMissing = Number.isNaN(y);
    if (xMissing || yMissing)
      return xMissing === yMissing ? a.index - b.index : xMissing ? 1 : -1;
    order = x - y;
  }
  if (order === 0)
    order = a.texts[WebRowText.name] < b.texts[WebRowText.name] ? -1 : a.texts[WebRowText.name] > b.texts[WebRowText.name] ? 1 : 0;
  return collection.ascending ? order : -order;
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

function makeCollectionRow(index, file) {
  const row = { index: index, file: file, texts: [], values: {} };
  for (let t = 0; t < WebRowText.count; t++)
    row.texts.push(text(core._korvane_collection_text(index, t)));
  for (const column of columns)
    row.values[column.key] = column.value(row);
  const tr = document.createElement('tr');
  tr.tabIndex = 0;
  tr.dataset.index = String(index);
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
  cell(row.texts[WebRowText.name]);
  if (row.texts[WebRowText.error]) {
    tr.className = 'failed';
    cell(row.texts[WebRowText.error], 'error').colSpan = columns.length - 1;
  } else {
    for (const column of columns.slice(1)) {
      const value = row.values[column.key];
      if (column.kind === 'text') {
        cell(value);
      } else if (column.kind === 'number') {
        cell(Number.isNaN(value) ? '' : String(value), 'number');
      } else if (column.kind === 'pair') {
        cell(Number.isNaN(value[0]) ? '' : value[0] + ' / ' + value[1], 'number');
      } else if (column.kind === 'checksum') {
        const td = cell(value === 0 ? '\u26A0' : '', value === 0 ? 'mismatch' : '');
        if (value === 0) {
          td.title = coreText(text(core._korvane_checksum_mismatch_text()));
          td.setAttribute('aria-label', td.title);
        }
      } else {
        row.profileCell = cell('', 'profile');
      }
    }
  }
  row.tr = tr;
  return row;
}

// A row's small profile is drawn when the row comes into view: a thousand pictures cost
// the table more than all its text. Its cell keeps the picture's place meanwhile.
function drawProfile(row) {
  if (row.profileCell && !row.profileCell.firstChild)
    row.profileCell.append(smallProfile(row));
}

// The profiles of the rows in view and of a view's height around it.
function drawProfilesInView() {
  const shown = collection.shown;
  const view = ui.collectionScroll.clientHeight;
  if (shown.length === 0 || view === 0)
    return;
  const top = ui.collectionScroll.scrollTop - view;
  const bottom = ui.collectionScroll.scrollTop + 2 * view;
  // The rows on show stand in the table's order, so their tops only grow.
  let low = 0;
  let high = shown.length;
  while (low < high) {
    const middle = (low + high) >> 1;
    const tr = shown[middle].tr;
    if (tr.offsetTop + tr.offsetHeight < top)
      low = middle + 1;
    else
      high = middle;
  }
  let end = low;
  while (end < shown.length && shown[end].tr.offsetTop <= bottom)
    end++;
  // Drawn after the rows are measured: a row measured after a picture is drawn would have
  // the table laid out again.
  for (let i = low; i < end; i++)
    drawProfile(shown[i]);
}
ui.collectionScroll.addEventListener('scroll',
  () => window.requestAnimationFrame(drawProfilesInView));
window.addEventListener('resize', () => window.requestAnimationFrame(drawProfilesInView));

function buildCollectionHead() {
  const head = ui.collection.tHead.rows[0];
  head.replaceChildren();
  for (const column of columns) {
    const th = document.createElement('th');
    th.scope = 'col';
    th.dataset.column = column.key;
    const button = document.createElement('button');
    button.type = 'button';
    button.textContent = column.label;
    button.addEventListener('click', () => {
      collection.ascending = collection.sortKey === column.key ? !collection.ascending : true;
      collection.sortKey = column.key;
      arrangeCollection();
    });
    th.append(button);
    head.append(th);
  }
}

const filterText = () => ui.collectionFilter.value.trim().toLowerCase();
const matchesFilter = (row, wanted) => wanted === '' ||
  row.texts[WebRowText.name].toLowerCase().includes(wanted) ||
  row.texts[WebRowText.rideType].toLowerCase().includes(wanted);

// The rows in the chosen order, those the filter leaves shown.
function arrangeCollection() {
  for (const th of ui.collection.tHead.rows[0].children) {
    if (th.dataset.column === collection.sortKey)
      th.setAttribute('aria-sort', collection.ascending ? 'ascending' : 'descending');
    else
      th.removeAttribute('aria-sort');
  }
  const wanted = filterText();
  const rows = collection.rows.slice(0, collection.placed).sort(compareRows);
  for (const row of rows) {
    const hidden = !matchesFilter(row, wanted);
    if (row.tr.hidden !== hidden)
      row.tr.hidden = hidden;
    markOpened(row);
  }
  // The table is laid out anew for every row moved: rows already in their place stay.
  const body = ui.collection.tBodies[0];
  if (rows.length !== body.rows.length || rows.some((row, i) => body.rows[i] !== row.tr))
    body.replaceChildren(...rows.map((row) => row.tr));
  collection.shown = rows.filter((row) => !row.tr.hidden);
  drawProfilesInView();
}

function markOpened(row) {
  const current = row === collection.opened ? 'true' : 'false';
  if (row.tr.getAttribute('aria-current') !== current)
    row.tr.setAttribute('aria-current', current);
}

function hideCollection() {
  collection.generation++;
  collection.wake();
  collection.files = [];
  collection.rows = [];
  collection.shown = [];
  collection.placed = 0;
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
      return { bytes: null, reason: errorText(error), held: 0 };
    }
  }
}

// Reads every design, many files at once, and adds their rows to the table as they come,
// a slice at a time, so the page draws them and answers input meanwhile.
async function openCollection(chosen) {
  const generation = ++collection.generation;
  collection.wake();
  const current = () => generation === collection.generation;
  const started = performance.now();
  if (!columns) {
    columns = collectionColumns();
    buildCollectionHead();
  }
  const openedName = collection.opened ? collection.opened.file : null;
  collection.files = chosen;
  collection.rows = [];
  collection.shown = [];
  collection.placed = 0;
  collection.loading = true;
  collection.opened = null;
  core._korvane_collection_clear();
  const body = ui.collection.tBodies[0];
  body.replaceChildren();
  ui.collectionSection.hidden = false;
  ui.exportCsv.disabled = true;
  // In the order of their names, the table's first order: rows seldom move at the end.
  const files = chosen.slice().sort((a, b) => (a.name < b.name ? -1 : a.name > b.name ? 1 : 0));
  const longest = core._korvane_longest_file();
  const addRow = (file, read) => withString(file.name, (name) => {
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
  const reads = new Array(files.length);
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
    while (taken < files.length && current()) {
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
      const read = await readCollectionFile(files[i], longest, mayRead);
      waitingBytes += (read ? read.held : 0) - counted;
      reads[i] = read;
      readDone.raise();
    }
  };
  for (let i = 0; i < Math.min(READS_AT_ONCE, files.length); i++)
    reader();

  // The rows join the table in groups, each laid out in the frame after it.
  let fragment = document.createDocumentFragment();
  let placing = [];
  const place = () => {
    body.append(fragment);
    fragment = document.createDocumentFragment();
    const wanted = filterText();
    for (const row of placing) {
      if (matchesFilter(row, wanted))
        collection.shown.push(row);
      else
        row.tr.hidden = true;
    }
    collection.placed += placing.length;
    placing = [];
    window.requestAnimationFrame(drawProfilesInView);
  };
  while (added < files.length) {
    if (reads[added] === undefined) {
      await readDone.wait();
      if (!current())
        return;
      continue;
    }
    const slice = performance.now();
    do {
      const file = files[added];
      const read = reads[added];
      reads[added] = null;
      waitingBytes -= read.held;
      const row = makeCollectionRow(addRow(file, read), file);
      if (file === openedName)
        collection.opened = row;
      collection.rows.push(row);
      placing.push(row);
      fragment.append(row.tr);
      added++;
    } while (added < files.length && reads[added] !== undefined &&
      performance.now() - slice < SLICE_MS);
    rowsAdded.raise();
    if (placing.length >= ROWS_AT_ONCE)
      place();
    if (added < files.length) {
      ui.collectionStatus.textContent = tr('reading', added, files.length);
      await nextTask();
      if (!current())
        return;
    }
  }
  place();
  collection.loading = false;
  arrangeCollection();
  ui.collectionStatus.textContent = tr('designCount', files.length);
  ui.exportCsv.disabled = false;
  // Once the table is laid out with every row: what the page's time to read them covers.
  void ui.collection.offsetHeight;
  document.documentElement.dataset.collectionMs = (performance.now() - started).toFixed(1);
  collections++;
  document.documentElement.dataset.collections = String(collections);
  if (collection.exportWhenRead) {
    collection.exportWhenRead = false;
    exportCollection();
  }
}

function openRow(tr) {
  const row = collection.rows.find((r) => r.tr === tr);
  if (!row)
    return;
  collection.opened = row;
  for (const r of collection.rows)
    markOpened(r);
  openFile(row.file);
}

ui.collection.tBodies[0].addEventListener('click', (event) => {
  const tr = event.target.closest('tr');
  if (tr)
    openRow(tr);
});
ui.collection.tBodies[0].addEventListener('keydown', (event) => {
  if (event.key !== 'Enter')
    return;
  const tr = event.target.closest('tr');
  if (tr) {
    event.preventDefault();
    openRow(tr);
  }
});
// While the designs are read, the rows read so far are sorted and filtered and the rest
// follow; all are in order once every one is read.
ui.collectionFilter.addEventListener('input', arrangeCollection);
