// The exports, each a download: the table of the collection, and the open design's text,
// JSON object and profile picture.

function exportCollection() {
  if (!applyTypedElevation())
    return;
  if (collection.loading) {
    collection.exportWhenRead = true;
    return;
  }
  // The rows shown, in the order shown.
  const order = Int32Array.from(collection.shown, (row) => row.index);
  const at = core._malloc(Math.max(4, order.byteLength));
  if (!at)
    return;
  let bytes;
  try {
    core.HEAP32.set(order, at >> 2);
    bytes = outputBytes(core._korvane_collection_csv(at, order.length));
  } finally {
    core._free(at);
  }
  if (!bytes)
    return;
  const blob = new Blob([bytes], { type: 'text/csv' });
  whenStored(blob, 'collection.csv', () => download(blob, 'collection.csv'));
}
ui.exportCsv.addEventListener('click', exportCollection);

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
