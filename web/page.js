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

  // A text of the core in the reader's language. One that carries numbers, or the given
  // parts (a file's name), is translated by its form, each part and each number in the
  // order they come as %1, %2 ...; one without a translation stays as the core wrote it.
  function coreText(english, parts = []) {
    if (english === null)
      return null;
    const shown = translate('Messages', english);
    if (shown !== english)
      return shown;
    if (english.includes(' \u00b7 '))
      return english.split(' \u00b7 ').map((piece) => coreText(piece)).join(' \u00b7 ');
    // Each part and each number, in the order they come; a reason's full stop is the
    // text's own.
    const known = parts.filter((part) => part).map((part) => String(part).replace(/\.$/, ''));
    const fills = [];
    let form = '';
    for (let i = 0; i < english.length;) {
      const part = known.find((p) => english.startsWith(p, i));
      if (part !== undefined) {
        fills.push(part);
        form += '%' + fills.length;
        i += part.length;
        continue;
      }
      const number = i > 0 && /[\p{L}\p{N}]/u.test(english[i - 1]) ? null
        : /^(0x[0-9a-f]+|[0-9]+)/.exec(english.slice(i));
      if (number) {
        fills.push(number[0]);
        form += '%' + fills.length;
        i += number[0].length;
        continue;
      }
      form += english[i++];
    }
    if (fills.length > 9 || form === english)
      return english;
    const translated = translate('Messages', form);
    return translated === form ? english
      : translated.replace(/%([1-9])/g, (mark, n) => (n <= fills.length ? fills[n - 1] : mark));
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
    collectionFilter: $('collection-filter'),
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
        caption: coreText(text(core._korvane_message_caption(i))),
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

  // A notice carries its own caption; a failure names the file it is about, and the
  // browser's reason where there is one.
  function titled(messages, subject, reason = null) {
    return messages.map((m) => ({
      title: m.notice ? m.caption : subject,
      text: coreText(m.text, [subject, reason]),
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
    const note = design ? coreText(text(core._korvane_checksum_note())) : null;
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
      label.textContent = coreText(text(core._korvane_figure_label(i)));
      value.textContent = coreText(text(core._korvane_figure_value(i)));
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
    actionMessages = titled(coreMessages(), name, reason);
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

  // ---- the collection: several designs at once ----

  const ROW_NAME = 0;
  const ROW_RIDE_TYPE = 1;
  const ROW_VEHICLE_TYPE = 2;
  const ROW_OP_MODE = 3;
  const ROW_ERROR = 4;
  const isDesignName = (name) => /\.td4$/i.test(name);
  // How long the page reads designs before it lets the browser draw and answer input.
  const SLICE_MS = 50;
  const READ_BATCH = 1024;
  const READ_BATCH_BYTES = 32 * 1024 * 1024;

  const collection = {
    files: [],
    rows: [],
    sortKey: 'name',
    ascending: true,
    loading: false,
    generation: 0,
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
      { key: 'name', label: tr('columnName'), kind: 'text', value: (row) => row.texts[ROW_NAME] },
      { key: 'ride_type', label: tr('columnRideType'), kind: 'text', value: (row) => row.texts[ROW_RIDE_TYPE] },
      { key: 'vehicle_type', label: tr('columnVehicleType'), kind: 'text', value: (row) => row.texts[ROW_VEHICLE_TYPE] },
      { key: 'operating_mode', label: tr('columnOpMode'), kind: 'text', value: (row) => row.texts[ROW_OP_MODE] },
      { key: 'segments', label: tr('columnSegments'), kind: 'number',
        value: (row) => (row.texts[ROW_ERROR] ? NaN : core._korvane_collection_segments(row.index)) },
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
      order = a.texts[ROW_NAME] < b.texts[ROW_NAME] ? -1 : a.texts[ROW_NAME] > b.texts[ROW_NAME] ? 1 : 0;
    return collection.ascending ? order : -order;
  }

  // The small profile: each column's span of elevations over the band 1 to 61, red where
  // it leaves the band.
  const SVG_NS = 'http://www.w3.org/2000/svg';
  function smallProfile(row) {
    const count = core._korvane_collection_column_count(row.index);
    const svg = document.createElementNS(SVG_NS, 'svg');
    const width = 96;
    const height = 28;
    svg.setAttribute('width', String(width));
    svg.setAttribute('height', String(height));
    svg.setAttribute('viewBox', `0 0 ${width} ${height}`);
    svg.setAttribute('role', 'img');
    svg.setAttribute('aria-label', tr('profileOf', row.texts[ROW_NAME]));
    if (count === 0)
      return svg;
    const pairs = new Float64Array(core.HEAPU8.buffer, core._korvane_collection_columns(row.index), count * 2).slice();
    let low = LOWEST_ELEVATION;
    let high = HIGHEST_ELEVATION;
    for (const v of pairs) {
      low = Math.min(low, v);
      high = Math.max(high, v);
    }
    const y = (e) => height - 2 - ((e - low) / Math.max(1, high - low)) * (height - 4);
    const band = document.createElementNS(SVG_NS, 'rect');
    band.setAttribute('x', '0');
    band.setAttribute('width', String(width));
    band.setAttribute('y', String(y(HIGHEST_ELEVATION)));
    band.setAttribute('height', String(y(LOWEST_ELEVATION) - y(HIGHEST_ELEVATION)));
    band.setAttribute('class', 'band');
    band.setAttribute('fill', 'var(--row-selected)');
    svg.append(band);
    // Two paths, the track within the band and the red outside it, each column one bar.
    const step = width / count;
    const bars = ['', ''];
    for (let i = 0; i < count; i++) {
      const min = pairs[2 * i];
      const max = pairs[2 * i + 1];
      const outside = max > HIGHEST_ELEVATION || min < LOWEST_ELEVATION ? 1 : 0;
      bars[outside] += `M${(i * step).toFixed(1)} ${(y(max) - 1).toFixed(1)}` +
        `h${Math.max(1, step).toFixed(1)}V${(y(min) + 1).toFixed(1)}h${(-Math.max(1, step)).toFixed(1)}z`;
    }
    ['var(--fg)', '#d62828'].forEach((fill, i) => {
      if (!bars[i])
        return;
      const path = document.createElementNS(SVG_NS, 'path');
      path.setAttribute('d', bars[i]);
      path.setAttribute('fill', fill);
      svg.append(path);
    });
    return svg;
  }

  function makeCollectionRow(index, file) {
    const row = { index: index, file: file, texts: [], values: {} };
    for (let t = ROW_NAME; t <= ROW_ERROR; t++)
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
    cell(row.texts[ROW_NAME]);
    if (row.texts[ROW_ERROR]) {
      cell(row.texts[ROW_ERROR], 'error').colSpan = columns.length - 1;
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
          cell(smallProfile(row));
        }
      }
    }
    row.tr = tr;
    return row;
  }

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

  // The rows in the chosen order, those the filter leaves shown.
  function arrangeCollection() {
    for (const th of ui.collection.tHead.rows[0].children) {
      if (th.dataset.column === collection.sortKey)
        th.setAttribute('aria-sort', collection.ascending ? 'ascending' : 'descending');
      else
        th.removeAttribute('aria-sort');
    }
    const wanted = ui.collectionFilter.value.trim().toLowerCase();
    const rows = collection.rows.slice().sort(compareRows);
    for (const row of rows) {
      row.tr.hidden = wanted !== '' &&
        !row.texts[ROW_NAME].toLowerCase().includes(wanted) &&
        !row.texts[ROW_RIDE_TYPE].toLowerCase().includes(wanted);
      row.tr.setAttribute('aria-current', row === collection.opened ? 'true' : 'false');
    }
    ui.collection.tBodies[0].replaceChildren(...rows.map((row) => row.tr));
  }

  function hideCollection() {
    collection.generation++;
    collection.files = [];
    collection.rows = [];
    collection.loading = false;
    collection.opened = null;
    core._korvane_collection_clear();
    ui.collection.tBodies[0].replaceChildren();
    ui.collectionSection.hidden = true;
    ui.exportCsv.disabled = true;
  }

  const nextTask = () => new Promise((resolve) => window.setTimeout(resolve, 0));

  // Reads every design in slices, so the page draws its rows and answers input meanwhile.
  async function openCollection(files) {
    const generation = ++collection.generation;
    const started = performance.now();
    if (!columns) {
      columns = collectionColumns();
      buildCollectionHead();
    }
    const openedName = collection.opened ? collection.opened.file : null;
    collection.files = files;
    collection.rows = [];
    collection.loading = true;
    collection.opened = null;
    core._korvane_collection_clear();
    // The rows are laid out once, when all are read; meanwhile the count says how far it is.
    ui.collection.tBodies[0].replaceChildren();
    ui.collection.tBodies[0].hidden = true;
    ui.collectionSection.hidden = false;
    ui.exportCsv.disabled = true;
    const longest = core._korvane_longest_file();
    const readBytes = async (file) => {
      try {
        const part = file.size > longest ? file.slice(0, longest + 1) : file;
        return { bytes: new Uint8Array(await part.arrayBuffer()), reason: null };
      } catch (error) {
        return { bytes: null, reason: String(error && error.message ? error.message : error) };
      }
    };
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
    let slice = performance.now();
    for (let first = 0; first < files.length;) {
      // Many files are read at once, up to some megabytes, and their rows join the table a
      // slice at a time: the table is laid out again once per slice rather than per design.
      let last = first;
      for (let bytes = 0; last < files.length && last - first < READ_BATCH &&
        (last === first || bytes + files[last].size <= READ_BATCH_BYTES); last++)
        bytes += files[last].size;
      const batch = files.slice(first, last);
      const reads = await Promise.all(batch.map(readBytes));
      if (generation !== collection.generation)
        return;
      let fragment = document.createDocumentFragment();
      for (let i = 0; i < batch.length; i++) {
        const row = makeCollectionRow(addRow(batch[i], reads[i]), batch[i]);
        if (batch[i] === openedName)
          collection.opened = row;
        collection.rows.push(row);
        fragment.append(row.tr);
        if (performance.now() - slice > SLICE_MS) {
          ui.collection.tBodies[0].append(fragment);
          fragment = document.createDocumentFragment();
          ui.collectionStatus.textContent =
            tr('reading', first + i + 1, files.length);
          await nextTask();
          if (generation !== collection.generation)
            return;
          slice = performance.now();
        }
      }
      ui.collection.tBodies[0].append(fragment);
      first = last;
    }
    collection.loading = false;
    arrangeCollection();
    ui.collection.tBodies[0].hidden = false;
    ui.collectionStatus.textContent = tr('designCount', files.length);
    ui.exportCsv.disabled = false;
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
      r.tr.setAttribute('aria-current', r === row ? 'true' : 'false');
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
  ui.collectionFilter.addEventListener('input', () => {
    if (!collection.loading)
      arrangeCollection();
  });

  function exportCollection() {
    if (!applyTypedElevation())
      return;
    if (collection.loading) {
      collection.exportWhenRead = true;
      return;
    }
    const bytes = outputBytes(core._korvane_collection_csv());
    if (!bytes)
      return;
    const blob = new Blob([bytes], { type: 'text/csv' });
    whenStored(blob, 'collection.csv', () => download(blob, 'collection.csv'));
  }
  ui.exportCsv.addEventListener('click', exportCollection);

  // One design opens as a file; several make a collection.
  function openChosen(files) {
    if (!core || files.length === 0)
      return;
    if (files.length === 1) {
      hideCollection();
      openFile(files[0]);
    } else {
      openCollection(files);
    }
  }

  ui.file.addEventListener('change', () => {
    openChosen(Array.from(ui.file.files));
  });
  ui.folder.addEventListener('change', () => {
    openChosen(Array.from(ui.folder.files).filter((f) => isDesignName(f.name)));
  });

  // The designs of a dropped folder and the folders within it.
  async function designsOfEntry(entry) {
    if (entry.isFile) {
      if (!isDesignName(entry.name))
        return [];
      return [await new Promise((resolve, reject) => entry.file(resolve, reject))];
    }
    const reader = entry.createReader();
    const found = [];
    for (;;) {
      const entries = await new Promise((resolve, reject) => reader.readEntries(resolve, reject));
      if (entries.length === 0)
        break;
      for (const inner of entries)
        found.push(...await designsOfEntry(inner));
    }
    return found;
  }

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
    if (!event.dataTransfer)
      return;
    // A folder's entry can be had only while the drop is handled; its designs are read after.
    const items = Array.from(event.dataTransfer.items || []);
    const entries = items.map((item) => (item.webkitGetAsEntry ? item.webkitGetAsEntry() : null));
    const files = Array.from(event.dataTransfer.files);
    if (entries.some((entry) => entry && entry.isDirectory)) {
      Promise.all(entries.map((entry, i) => (entry ? designsOfEntry(entry) : [files[i]])))
        .then((lists) => openChosen(lists.flat()));
    } else {
      openChosen(files);
    }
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
        actionMessages = [{ title: tr('elevationLabel'), text: coreText(error), notice: false }];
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
      openChosen(Array.from(ui.file.files));
  }, (error) => {
    actionMessages = [{ title: 'Vyx Track Korvane', text: tr('cannotStart', error), notice: false }];
    showMessages();
  });
})();
