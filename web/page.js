// The page over the core: opens a design chosen or dropped, shows its listing (only the
// rows in view are drawn, so a million lines scroll as smoothly as ten), follows the
// starting elevation and offers the exports as downloads. Everything stays in the page.
'use strict';

(function () {
  const OPEN_OPENED = 0;
  const OPEN_FAILED = 2;
  const LABEL_RIDE_TYPE = 0;
  const LABEL_VEHICLE_TYPE = 1;
  const LABEL_OP_MODE = 2;
  const LABEL_SEGMENTS = 3;
  const FEATURE_PROFILE = 1;
  const FEATURE_JSON = 2;
  const LOWEST_ELEVATION = 1;
  const HIGHEST_ELEVATION = 61;
  // Past this height a list of rows is scaled onto the scroll bar: browsers cap the height
  // of one element somewhere above it.
  const MAX_SCROLL_HEIGHT = 8000000;

  const $ = (id) => document.getElementById(id);
  const ui = {
    file: $('file'),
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
  let startElevation = LOWEST_ELEVATION;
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
        caption: text(core._korvane_message_caption(i)),
        text: text(core._korvane_message_text(i)),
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
    ui.rideType.textContent = label(LABEL_RIDE_TYPE, startTexts.rideType);
    ui.vehicleType.textContent = label(LABEL_VEHICLE_TYPE, startTexts.vehicleType);
    ui.opMode.textContent = label(LABEL_OP_MODE, startTexts.opMode);
    ui.segmentsLabel.textContent = label(LABEL_SEGMENTS, startTexts.segments);
  }

  function showNoDesign() {
    design = null;
    ui.fileName.textContent = '';
    document.title = 'Vyx Track Korvane';
  }

  function showChecksumNote() {
    const note = design ? text(core._korvane_checksum_note()) : null;
    ui.checksumNote.textContent = note ?? '';
    ui.checksumNote.hidden = note === null;
  }

  // The picture is drawn for the width it has on the screen and in the page's colours, so
  // that its text keeps its size on a phone; a new width or colour scheme draws it again.
  function showProfile(again) {
    if (!(features & FEATURE_PROFILE) || !design) {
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
      label.textContent = text(core._korvane_figure_label(i));
      value.textContent = text(core._korvane_figure_value(i));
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
    ui.exportJson.hidden = !(features & FEATURE_JSON);
    ui.exportJson.disabled = !design;
    ui.exportSvg.hidden = !(features & FEATURE_PROFILE);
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
    if (result === OPEN_OPENED) {
      const title = text(core._korvane_title());
      design = { title: title, segments: core._korvane_segment_count() };
      designMessages = messages;
      ui.fileName.textContent = title;
      document.title = title + ' - Vyx Track Korvane';
    } else {
      if (result === OPEN_FAILED) {
        showNoDesign();
        designMessages = [];
      }
      actionMessages = messages;
    }
  }

  ui.file.addEventListener('change', () => {
    openFile(ui.file.files[0]);
  });

  // ---- dropping a file on the page ----

  let dragDepth = 0;
  const carriesFiles = (event) =>
    event.dataTransfer && Array.from(event.dataTransfer.types).includes('Files');
  document.addEventListener('dragenter', (event) => {
    if (!carriesFiles(event))
      return;
    event.preventDefault();
    dragDepth++;
    ui.dropOverlay.hidden = false;
  });
  document.addEventListener('dragleave', () => {
    dragDepth = Math.max(0, dragDepth - 1);
    if (dragDepth === 0)
      ui.dropOverlay.hidden = true;
  });
  document.addEventListener('dragover', (event) => {
    if (carriesFiles(event)) {
      event.preventDefault();
      event.dataTransfer.dropEffect = 'copy';
    }
  });
  document.addEventListener('drop', (event) => {
    event.preventDefault();
    dragDepth = 0;
    ui.dropOverlay.hidden = true;
    const files = event.dataTransfer ? event.dataTransfer.files : null;
    if (files && files.length > 0)
      openFile(files[0]);
  });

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
        actionMessages = [{ title: 'Starting elevation', text: error, notice: false }];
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
    const next = Math.max(LOWEST_ELEVATION,
      Math.min(HIGHEST_ELEVATION, startElevation + step));
    setElevation(next);
  });

  // ---- exports ----

  // NAME.txt for NAME.td4: the design's name without its ".td4", in any case.
  function exportName(extension) {
    const title = design ? design.title : 'track';
    const base = /.\.td4$/i.test(title) ? title.slice(0, -4) : title;
    return base + '.' + extension;
  }

  function download(blob, name) {
    const url = URL.createObjectURL(blob);
    const link = document.createElement('a');
    link.href = url;
    link.download = name;
    document.body.append(link);
    link.click();
    link.remove();
    window.setTimeout(() => URL.revokeObjectURL(url), 10000);
  }

  // An export's pieces gathered into a Blob of parts as the core hands them over: a few
  // megabytes are copied at a time and go into the browser's store for downloads, so that
  // an export of millions of segments is never held whole in the page.
  const PART_SIZE = 8 * 1024 * 1024;
  class Pieces {
    constructor() {
      this.parts = [];
      this.part = new Uint8Array(PART_SIZE);
      this.used = 0;
    }

    take(piece) {
      for (let at = 0; at < piece.length;) {
        const n = Math.min(piece.length - at, PART_SIZE - this.used);
        this.part.set(piece.subarray(at, at + n), this.used);
        this.used += n;
        at += n;
        if (this.used === PART_SIZE)
          this.endPart();
      }
    }

    endPart() {
      if (this.used > 0)
        this.parts.push(new Blob([this.part.subarray(0, this.used)]));
      this.used = 0;
    }

    blob(type) {
      this.endPart();
      return new Blob(this.parts, { type: type });
    }
  }

  // The field's elevation first, then the export: a whole one (the picture) or pieces.
  function exportWith(make, type, extension) {
    if (!design || !applyTypedElevation())
      return;
    const pieces = new Pieces();
    core.korvaneTakePiece = (piece) => pieces.take(piece);
    let blob = null;
    try {
      blob = make(pieces, type);
    } finally {
      core.korvaneTakePiece = null;
    }
    actionMessages = titled(coreMessages(), design.title);
    showMessages();
    if (blob)
      whenStored(blob, design.title, () => download(blob, exportName(extension)));
  }

  // The browser builds a large Blob after the call that made it; a download started before
  // that is cancelled. Reading its last byte waits until it is there.
  function whenStored(blob, title, then) {
    if (blob.size === 0) {
      then();
      return;
    }
    blob.slice(blob.size - 1).arrayBuffer().then(then, () => {
      core._korvane_report_write_failure();
      actionMessages = titled(coreMessages(), title);
      showMessages();
    });
  }

  const inPieces = (call) => (pieces, type) =>
    call(startElevation) ? pieces.blob(type) : null;
  const whole = (call) => (pieces, type) => {
    const bytes = outputBytes(call(startElevation));
    return bytes ? new Blob([bytes], { type: type }) : null;
  };
  ui.exportText.addEventListener('click', () =>
    exportWith(inPieces(core._korvane_export_text), 'text/plain', 'txt'));
  ui.exportJson.addEventListener('click', () =>
    exportWith(inPieces(core._korvane_export_json), 'application/json', 'json'));
  ui.exportSvg.addEventListener('click', () =>
    exportWith(whole(core._korvane_profile_svg), 'image/svg+xml', 'svg'));

  // ---- start ----

  function decodeBase64(encoded) {
    const binary = atob(encoded);
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; i++)
      bytes[i] = binary.charCodeAt(i);
    return bytes;
  }

  createKorvaneCore({
    wasmBinary: decodeBase64(KORVANE_CORE_BYTES),
    print: () => {},
    printErr: () => {},
  }).then((module) => {
    core = module;
    features = core._korvane_features();
    ui.version.textContent = text(core._korvane_version());
    document.documentElement.dataset.ready = 'true';
    updateCommands();
    drawList();
    if (ui.file.files.length > 0)
      openFile(ui.file.files[0]);
  }, (error) => {
    actionMessages = [{ title: 'Vyx Track Korvane', text: 'This browser could not start the page: ' + error, notice: false }];
    showMessages();
  });
})();
