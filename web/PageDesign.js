// The one design on show: its labels, its listing's rows, the checksum note, its profile
// and figures; and the starting elevation they are made from.

// Past this height a list of rows is scaled onto the scroll bar: browsers cap the height
// of one element somewhere above it.
const MAX_SCROLL_HEIGHT = 8000000;

// ---- the listing ----

const list = {
  count: 0,
  rowHeight: 0,
  selected: -1,
  rows: [],
};

function measureRowHeight() {
  const probe = makeRow();
  probe.style.visibility = 'hidden';
  ui.listRows.append(probe);
  const height = probe.getBoundingClientRect().height || 24;
  probe.remove();
  return height;
}

function makeRow() {
  const row = document.createElement('div');
  row.className = 'row';
  row.setAttribute('role', 'option');
  for (const part of ['number', 'count', 'name']) {
    const cell = document.createElement('span');
    cell.className = part;
    row.append(cell);
  }
  return row;
}

// "0001\t\t\tName (1)" or "0003 - 0005\t3\tName (1-4)": number, count, name.
function fillRow(row, line) {
  row.title = line;
  const parts = line.split('\t');
  const single = parts.length >= 4 && parts[1] === '' && parts[2] === '';
  row.children[0].textContent = parts[0];
  row.children[1].textContent = single || parts.length < 3 ? '' : parts[1];
  row.children[2].textContent = parts.slice(single ? 3 : Math.min(2, parts.length - 1)).join(' ');
}

function scrollHeight() {
  return Math.min(list.count * list.rowHeight, MAX_SCROLL_HEIGHT);
}

// The fractional row at the top of the view for the list's scroll position.
function topRow() {
  const view = ui.list.clientHeight;
  const full = list.count * list.rowHeight;
  if (full <= MAX_SCROLL_HEIGHT)
    return ui.list.scrollTop / list.rowHeight;
  const range = scrollHeight() - view;
  const rows = list.count - view / list.rowHeight;
  return range > 0 ? (ui.list.scrollTop / range) * rows : 0;
}

function scrollToRow(row) {
  const view = ui.list.clientHeight;
  const full = list.count * list.rowHeight;
  if (full <= MAX_SCROLL_HEIGHT) {
    ui.list.scrollTop = row * list.rowHeight;
  } else {
    const rows = list.count - view / list.rowHeight;
    ui.list.scrollTop = rows > 0 ? (row / rows) * (scrollHeight() - view) : 0;
  }
}

function drawList() {
  if (!list.rowHeight)
    list.rowHeight = measureRowHeight();
  ui.listSpace.style.height = scrollHeight() + 'px';
  const top = topRow();
  const first = Math.max(0, Math.floor(top));
  const visible = Math.ceil(ui.list.clientHeight / list.rowHeight) + 1;
  const last = Math.min(list.count, first + visible);
  while (list.rows.length < last - first) {
    const row = makeRow();
    list.rows.push(row);
    ui.listRows.append(row);
  }
  for (let i = 0; i < list.rows.length; i++) {
    const row = list.rows[i];
    const index = first + i;
    if (index >= last) {
      row.hidden = true;
      continue;
    }
    row.hidden = false;
    fillRow(row, text(core._korvane_line(index)));
    row.id = 'row-' + index;
    row.setAttribute('aria-selected', index === list.selected ? 'true' : 'false');
    row.setAttribute('aria-posinset', String(index + 1));
    row.setAttribute('aria-setsize', String(list.count));
  }
  // The rows move with the scroll position; within a row they move by the fraction.
  const offset = ui.list.scrollTop - (top - first) * list.rowHeight;
  ui.listRows.style.transform = 'translateY(' + offset + 'px)';
  if (list.selected >= first && list.selected < last)
    ui.list.setAttribute('aria-activedescendant', 'row-' + list.selected);
  else
    ui.list.removeAttribute('aria-activedescendant');
}

function resetList() {
  list.count = core ? core._korvane_line_count() : 0;
  list.selected = -1;
  ui.list.scrollTop = 0;
  drawList();
}

function select(index) {
  if (list.count === 0)
    return;
  index = Math.max(0, Math.min(list.count - 1, index));
  list.selected = index;
  const top = topRow();
  const visible = Math.floor(ui.list.clientHeight / list.rowHeight);
  if (index < top)
    scrollToRow(index);
  else if (index >= top + visible)
    scrollToRow(index - visible + 1);
  drawList();
}

ui.list.addEventListener('scroll', () => window.requestAnimationFrame(drawList));
window.addEventListener('resize', () => window.requestAnimationFrame(drawList));

ui.list.addEventListener('keydown', (event) => {
  const page = Math.max(1, Math.floor(ui.list.clientHeight / list.rowHeight) - 1);
  const from = list.selected < 0 ? Math.floor(topRow()) - 1 : list.selected;
  const moves = {
    ArrowDown: from + 1,
    ArrowUp: from - 1,
    PageDown: from + page,
    PageUp: from - page,
    Home: 0,
    End: list.count - 1,
  };
  if (!(event.key in moves))
    return;
  event.preventDefault();
  select(moves[event.key]);
});

ui.list.addEventListener('click', (event) => {
  const row = event.target.closest('.row');
  if (row && row.id)
    select(Number(row.id.slice(4)));
});

// ---- the design ----

function showLabels() {
  // A design without a header (an empty file) leaves the labels as they are at start.
  const label = (n, fallback) => text(core._korvane_label(n)) ?? fallback;
  ui.rideType.textContent = label(WebLabel.rideType, startTexts.rideType);
  ui.vehicleType.textContent = label(WebLabel.vehicleType, startTexts.vehicleType);
  ui.opMode.textContent = label(WebLabel.opMode, startTexts.opMode);
  ui.segmentsLabel.textContent =
    messageText(text(core._korvane_segments_label())) ?? startTexts.segments;
}

function showNoDesign() {
  design = null;
  ui.fileName.textContent = '';
  document.title = 'Vyx Track Korvane';
}

function showChecksumNote() {
  const note = design ? coreForm(text(core._korvane_checksum_note())) : null;
  ui.checksumNote.textContent = note ?? '';
  ui.checksumNote.hidden = note === null;
}

// The picture is drawn for the width it has on the screen and in the page's colours, so
// that its text keeps its size on a phone; a new width or colour scheme draws it again.
function showProfile(again) {
  if (!(features & WebFeature.kFeatureProfile) || !design) {
    hasProfile = false;
    profileDrawnFor = '';
    ui.profile.hidden = true;
    return;
  }
  ui.profile.hidden = false;
  const width = Math.floor(ui.profilePicture.clientWidth);
  if (width <= 0)
    return;
  const height = Math.round(Math.min(360, Math.max(240, width * 0.375)));
  const dark = darkScheme.matches;
  const drawnFor = width + 'x' + height + (dark ? ' dark' : ' light');
  if (!again && drawnFor === profileDrawnFor)
    return;
  const svg = text(core._korvane_profile_picture(startElevation, width, height, dark ? 1 : 0));
  ui.profilePicture.replaceChildren();
  hasProfile = false;
  if (svg) {
    const doc = new DOMParser().parseFromString(svg, 'image/svg+xml');
    if (doc.documentElement.localName === 'svg') {
      ui.profilePicture.append(document.importNode(doc.documentElement, true));
      hasProfile = true;
    }
  }
  profileDrawnFor = hasProfile ? drawnFor : '';
  ui.profile.hidden = !hasProfile;
}

// The figures at the starting elevation: one element per figure, data-figure its key and
// its text the value, after the label in words.
function showFigures() {
  const count = design ? core._korvane_figure_count(startElevation) : 0;
  const items = [];
  for (let i = 0; i < count; i++) {
    const item = document.createElement('div');
    const label = document.createElement('dt');
    const value = document.createElement('dd');
    label.textContent = coreForm(text(core._korvane_figure_label(i)));
    value.textContent = coreForm(text(core._korvane_figure_value(i)));
    value.dataset.figure = text(core._korvane_figure_key(i));
    item.append(label, value);
    items.push(item);
  }
  ui.figures.replaceChildren(...items);
  ui.figuresSection.hidden = count === 0;
}

function redrawProfile() {
  if (hasProfile)
    showProfile(false);
}
new ResizeObserver(() => window.requestAnimationFrame(redrawProfile)).observe(ui.profile);
darkScheme.addEventListener('change', () => window.requestAnimationFrame(redrawProfile));

function updateCommands() {
  ui.exportText.disabled = !design || design.segments === 0;
  ui.exportJson.hidden = !(features & WebFeature.kFeatureJson);
  ui.exportJson.disabled = !design;
  ui.exportSvg.hidden = !(features & WebFeature.kFeatureProfile);
  ui.exportSvg.disabled = !hasProfile;
}

// Everything that follows a new listing: labels, rows, checksum note, profile and
// commands. The profile follows once the first rows are drawn; a new design has none
// until then, the same design at another elevation keeps its export offered.
function showListing(newDesign) {
  showLabels();
  showChecksumNote();
  resetList();
  if (newDesign)
    hasProfile = false;
  updateCommands();
  // After the frame that shows the rows, so that the picture never holds them back.
  const generation = ++profileGeneration;
  window.requestAnimationFrame(() => window.setTimeout(() => {
    if (generation !== profileGeneration)
      return;
    showProfile(true);
    showFigures();
    updateCommands();
  }, 0));
}

async function openFile(file) {
  if (!core || !file)
    return;
  const started = performance.now();
  actionMessages = [];
  let bytes = null;
  try {
    // A file too long to be a design is read only as far as the reader needs to say so.
    const longest = core._korvane_longest_file();
    const part = file.size > longest ? file.slice(0, longest + 1) : file;
    bytes = new Uint8Array(await part.arrayBuffer());
  } catch (error) {
    reportUnreadable(file.name, String(error && error.message ? error.message : error));
  }
  if (bytes)
    readDesign(file, bytes);
  showMessages();
  showListing(true);
  // How long the design took to show, once its first rows are on the screen.
  window.requestAnimationFrame(() => {
    document.documentElement.dataset.openMs = (performance.now() - started).toFixed(1);
    opens++;
    document.documentElement.dataset.opens = String(opens);
  });
}

// The core's message for a file the browser could not hand over; reason null when there
// was no memory for its bytes. The design on show stays.
function reportUnreadable(name, reason) {
  withString(name, (namePtr) => {
    if (reason === null)
      core._korvane_report_unreadable(namePtr, 0);
    else
      withString(reason, (reasonPtr) => core._korvane_report_unreadable(namePtr, reasonPtr));
  });
  actionMessages = titled(coreMessages(), name);
}

function readDesign(file, bytes) {
  const data = core._malloc(Math.max(1, bytes.length));
  if (!data) {
    reportUnreadable(file.name, null);
    return;
  }
  let result;
  try {
    core.HEAPU8.set(bytes, data);
    result = withString(file.name, (name) =>
      core._korvane_open(name, data, bytes.length, startElevation));
  } finally {
    core._free(data);
  }
  const messages = titled(coreMessages(), file.name);
  if (result === WebOpenResult.opened) {
    const title = text(core._korvane_title());
    design = { title: title, segments: core._korvane_segment_count() };
    designMessages = messages;
    ui.fileName.textContent = title;
    document.title = title + ' - Vyx Track Korvane';
  } else {
    if (result === WebOpenResult.failed) {
      showNoDesign();
      designMessages = [];
    }
    actionMessages = messages;
  }
}


// ---- the starting elevation ----

// The field's text counts as soon as it settles, when the field is left, on Enter or Set,
// and before any export: what the field shows is what the listing and the exports use.
const SETTLE_MS = 600;
let settleTimer = 0;
// The field's text was refused and its message is on the screen.
let elevationRefused = false;

// The field's value by the dialog's rules, or null after showing why it is refused.
function checkedElevation() {
  const value = ui.elevation.value;
  return withString(value, (textPtr) => {
    const valuePtr = core._malloc(4);
    try {
      const error = text(core._korvane_check_elevation(textPtr, valuePtr));
      if (error === null)
        return core.HEAP32[valuePtr >> 2];
      actionMessages = [{ title: tr('elevationLabel'), text: messageText(error), notice: false }];
      elevationRefused = true;
      showMessages();
      return null;
    } finally {
      core._free(valuePtr);
    }
  });
}

function setElevation(value) {
  startElevation = value;
  ui.elevation.value = String(value);
  elevationRefused = false;
  actionMessages = [];
  showMessages();
  if (collection.files.length > 1)
    openCollection(collection.files);
  if (design) {
    core._korvane_relist(startElevation);
    actionMessages = titled(coreMessages(), design.title);
    showMessages();
    showListing(false);
  }
}

// Puts the field's text in force; the listing is made again only when the value changes,
// or always when asked for (Enter and Set). A refused text keeps its message on the
// screen, and with `hold` the focus stays in the field with its text chosen. Returns
// whether the field's text is in force.
function applyTypedElevation({ hold = true, relist = false } = {}) {
  window.clearTimeout(settleTimer);
  settleTimer = 0;
  if (!core)
    return false;
  const value = checkedElevation();
  if (value === null) {
    if (hold) {
      ui.elevation.focus();
      ui.elevation.select();
    }
    return false;
  }
  if (relist || value !== startElevation) {
    setElevation(value);
  } else {
    ui.elevation.value = String(value);
    if (elevationRefused) {
      elevationRefused = false;
      actionMessages = [];
      showMessages();
    }
  }
  return true;
}

ui.elevationForm.addEventListener('submit', (event) => {
  event.preventDefault();
  applyTypedElevation({ relist: true });
});

ui.elevation.addEventListener('input', () => {
  window.clearTimeout(settleTimer);
  settleTimer = window.setTimeout(() => applyTypedElevation({ hold: false }), SETTLE_MS);
});

// Leaving the field with a refused text brings the focus back, as the dialog did; leaving
// the browser's window does not.
ui.elevation.addEventListener('blur', () => {
  if (!applyTypedElevation({ hold: false }) && document.hasFocus())
    window.setTimeout(() => {
      ui.elevation.focus();
      ui.elevation.select();
    }, 0);
});

// The arrow keys step the value within 1 to 61 and apply it, as the up-down control did,
// from the value typed where there is one.
ui.elevation.addEventListener('keydown', (event) => {
  if (!core || (event.key !== 'ArrowUp' && event.key !== 'ArrowDown'))
    return;
  event.preventDefault();
  if (!applyTypedElevation())
    return;
  const step = event.key === 'ArrowUp' ? 1 : -1;
  const next = Math.max(kLowestElevation,
    Math.min(kHighestElevation, startElevation + step));
  setElevation(next);
});
