// Files chosen or dropped, and the page's start: the core from the bytes it carries.

// One design opens as a file; several make a collection. Each comes as { file, path }: its
// path relative to the folder chosen or dropped ("more/x.td4"), or its name. `chosenAt` is
// when the files were chosen, where the collection's time to read them starts.
function openChosen(picks, chosenAt = performance.now()) {
  if (!core || picks.length === 0)
    return;
  if (picks.length === 1) {
    hideCollection();
    openFile(picks[0].file);
  } else {
    openCollection(picks, chosenAt);
  }
}

const picksOf = (files) => files.map((file) => ({ file: file, path: file.name }));

// The designs among files chosen, a slice at a time: the browser looks up each file's name
// and path with a call of its own, too many for one task in a folder of thousands.
async function designsChosen(files) {
  const picks = [];
  let slice = performance.now();
  for (let i = 0; i < files.length; i++) {
    const file = files[i];
    if (isDesignName(file.name))
      picks.push({ file: file, path: file.webkitRelativePath || file.name });
    if (i % 256 === 255 && performance.now() - slice > SLICE_MS) {
      await nextTask();
      slice = performance.now();
    }
  }
  return belowTheirFolder(picks);
}

// Paths below one folder, "designs/more/x.td4", made relative to it: "more/x.td4".
function belowTheirFolder(picks) {
  const folder = (path) => path.slice(0, path.indexOf('/') + 1);
  const first = picks.length > 0 ? folder(picks[0].path) : '';
  if (first === '' || !picks.every((pick) => pick.path.startsWith(first)))
    return picks;
  return picks.map((pick) => ({ file: pick.file, path: pick.path.slice(first.length) }));
}

ui.file.addEventListener('change', () => {
  openChosen(picksOf(Array.from(ui.file.files)));
});
ui.folder.addEventListener('change', async () => {
  const chosenAt = performance.now();
  openChosen(await designsChosen(ui.folder.files), chosenAt);
});

// The designs of a dropped folder and the folders within it, each with its path from the
// drop ("designs/more/x.td4").
async function designsOfEntry(entry) {
  if (entry.isFile) {
    if (!isDesignName(entry.name))
      return [];
    const file = await new Promise((resolve, reject) => entry.file(resolve, reject));
    return [{ file: file, path: entry.fullPath.replace(/^\//, '') }];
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
    Promise.all(entries.map((entry, i) => (entry ? designsOfEntry(entry) : picksOf([files[i]]))))
      .then((lists) => openChosen(belowTheirFolder(lists.flat())));
  } else {
    openChosen(picksOf(files));
  }
});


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
  // The core's forms in the reader's words, for the picture of the profile it draws.
  for (const [form, translated] of Object.entries(translation.table.Messages || {}))
    withString(form, (formPtr) =>
      withString(translated, (translatedPtr) => core._korvane_translate(formPtr, translatedPtr)));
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
