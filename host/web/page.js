// The page's side of the web host: the grid of cells, the key queue, the file calls over a
// folder handle, and the run of the module, whose waiting calls suspend through Asyncify.
// make-page.py puts the module's bytes, in base64, before this script as TIERSYNC_MODULE.
'use strict';
(() => {
  const ROWS = 25;
  const COLS = 80;
  const LIST_NAME = 'LEVELLIM.LST';
  // The reads of PWRD are served from one chunk of the file at a time, with the next one read
  // ahead, and the list's bytes are staged before each write to the browser: a call that
  // suspends costs far more than a block, so the module waits once a chunk, not once a block.
  // 20 MB from the key to Done! in Chromium 156, best of 9 (tests/host/web/bench.mjs): 187 ms
  // with chunks of 256 KiB read one at a time, 105 ms with 1 MiB read ahead, 71 ms with 4 MiB
  // read ahead (the Linux build: 30 ms). The page holds at most two chunks of PWRD, whatever
  // its size.
  const READ_CHUNK = 1 << 22;
  const WRITE_STAGE = 1 << 18;

  // The page's error codes (failure_codes.hpp), from the DOMException that a call rejects with.
  const ERROR_CODES = {
    NotFoundError: 1,
    NotAllowedError: 2,
    SecurityError: 2,
    QuotaExceededError: 3,
    TypeMismatchError: 4,
    TypeError: 5,
    NoModificationAllowedError: 6,
    NotReadableError: 7,
    InvalidStateError: 7,
  };
  const OTHER_ERROR = 8;
  // The ends of a directory's listing (io.hpp).
  const DIR_END = -1;
  const DIR_UNREADABLE = -2;
  const errorCode = (e) => -(ERROR_CODES[e && e.name] || OTHER_ERROR);
  const notFound = () => new DOMException('no such entry', 'NotFoundError');

  const byId = (id) => document.getElementById(id);
  const screenElement = byId('screen');

  // ---- The grid of cells: a byte and a PC attribute each, drawn at every flush.
  const chars = new Uint8Array(ROWS * COLS).fill(0x20);
  const attrs = new Uint8Array(ROWS * COLS).fill(0x07);
  const cursor = { row: 1, col: 1, shown: false };
  const rowElements = [];
  for (let r = 0; r < ROWS; r++) rowElements.push(screenElement.appendChild(document.createElement('div')));

  // A byte as its cell shows it: the printable ASCII as itself, a control byte as a blank.
  const glyph = (b) => (b < 0x20 || b === 0x7f ? ' ' : String.fromCharCode(b));

  function drawRow(r) {
    const row = rowElements[r];
    row.textContent = '';
    let c = 0;
    while (c < COLS) {
      const a = attrs[r * COLS + c];
      const atCursor = cursor.shown && cursor.row === r + 1 && cursor.col === c + 1;
      let end = c + 1;
      if (!atCursor) {
        while (end < COLS && attrs[r * COLS + end] === a &&
               !(cursor.shown && cursor.row === r + 1 && cursor.col === end + 1)) end++;
      }
      const span = row.appendChild(document.createElement('span'));
      span.className = `f${a & 15} b${a >> 4}` + (atCursor ? ' cursor' : '');
      let text = '';
      for (let k = c; k < end; k++) text += glyph(chars[r * COLS + k]);
      span.textContent = text;
      c = end;
    }
  }
  const drawAll = () => { for (let r = 0; r < ROWS; r++) drawRow(r); };

  function clearCells(attribute) {
    chars.fill(0x20);
    attrs.fill(attribute);
    cursor.row = 1;
    cursor.col = 1;
    cursor.shown = false;
  }

  // ---- The key queue: one byte for each keystroke that the tool's rules count.
  const keys = [];
  let keyWaiter = null;
  let running = false;
  const MODIFIERS = new Set(['Shift', 'Control', 'Alt', 'AltGraph', 'Meta', 'OS', 'Super', 'Hyper',
    'Fn', 'FnLock', 'CapsLock', 'NumLock', 'ScrollLock', 'Symbol', 'SymbolLock', 'Dead',
    'Process', 'Compose', 'Unidentified']);
  const NAMED = { Enter: 0x0d, Escape: 0x1b, Backspace: 0x08, Tab: 0x09 };

  // The byte of a keystroke, as a PC keyboard gives it: its character, a control code with
  // Ctrl, 0 for a key without a character (a function key, a cursor key, Alt with a key);
  // null for no keystroke at all (a modifier alone, a key of a composition).
  function keyByte(e) {
    if (e.isComposing || MODIFIERS.has(e.key)) return null;
    const ctrl = e.ctrlKey && !e.altKey;  // Ctrl and Alt together are AltGr on some layouts
    if ([...e.key].length === 1) {
      const code = e.key.codePointAt(0);
      if (e.metaKey || (e.altKey && !e.ctrlKey)) return 0;
      if (ctrl) return /^[a-z]$/i.test(e.key) ? code & 0x1f : 0;
      return code < 0x100 ? code : 0;
    }
    if (e.key in NAMED && !e.altKey && !e.metaKey) return NAMED[e.key];
    return 0;
  }

  screenElement.addEventListener('keydown', (e) => {
    if (!running) return;
    const byte = keyByte(e);
    if (byte === null) return;
    // The browser's own shortcuts stay its own; every other key is the tool's.
    if (!e.ctrlKey && !e.metaKey) e.preventDefault();
    if (keyWaiter) {
      const wake = keyWaiter;
      keyWaiter = null;
      wake(byte);
    } else {
      keys.push(byte);
    }
  });
  // Pasted text is not typed: it answers nothing.
  screenElement.addEventListener('paste', (e) => e.preventDefault());

  // ---- The files: paths inside the folder, whose root is "/" and the current directory.
  let folder = null;
  const open = new Map();
  let nextHandle = 3;  // 0 and 1 are the console's streams
  let listing = { dir: null, names: [] };

  // The entry that a path names: the folder itself, a file or a directory. A path that ends in
  // a separator names a directory, as on Linux, so a file named so is not opened.
  async function walk(path) {
    const dirs = [folder];
    const parts = path.split('/').filter((p) => p !== '' && p !== '.');
    const directory = path.endsWith('/');
    for (let i = 0; i < parts.length; i++) {
      const part = parts[i];
      const here = dirs[dirs.length - 1];
      if (part === '..') {
        if (dirs.length === 1) throw notFound();  // nothing lies above the folder
        dirs.pop();
        continue;
      }
      if (i < parts.length - 1 || directory) {
        dirs.push(await here.getDirectoryHandle(part));
        continue;
      }
      try {
        return await here.getFileHandle(part);
      } catch (e) {
        if (e.name !== 'TypeMismatchError') throw e;
        return await here.getDirectoryHandle(part);
      }
    }
    return dirs[dirs.length - 1];
  }

  async function names(dirPath) {
    const dir = await walk(dirPath);
    if (dir.kind !== 'directory') throw new DOMException('not a folder', 'TypeMismatchError');
    const all = [];
    for await (const name of dir.keys()) all.push(name);
    return all;
  }

  const adopt = (file) => {
    const h = nextHandle++;
    open.set(h, file);
    return h;
  };
  // A call's promise, settled as a count or handle, or as the negative of an error code.
  const settled = (promise) => promise.catch(errorCode);

  // Reads the next chunk of an open PWRD; its failure waits for the read that needs it.
  function readChunk(f) {
    const at = f.pos;
    f.pos = Math.min(at + READ_CHUNK, f.file.size);
    const chunk = f.file.slice(at, f.pos).arrayBuffer().then((b) => new Uint8Array(b));
    chunk.catch(() => {});
    return chunk;
  }

  async function flushStage(f) {
    if (f.used === 0) return;
    const bytes = f.stage.slice(0, f.used);
    f.used = 0;
    await f.writable.write(bytes);
  }

  // ---- The module's imports. Each waiting call gives a promise, or a value at once.
  // The module's memory never grows, so one view of it serves the whole run.
  let memory = null;
  let heap = null;
  const utf8 = new TextEncoder();
  const fromUtf8 = new TextDecoder();
  const bytesAt = (ptr, n) => heap.subarray(ptr, ptr + n);
  function textAt(ptr) {
    const all = heap;
    let end = ptr;
    while (all[end] !== 0) end++;
    return fromUtf8.decode(all.subarray(ptr, end));
  }
  class Ended {
    constructor(request) { this.request = request; }
  }

  function imports(tail) {
    return {
      tail: (ptr, cap) => {
        const bytes = utf8.encode(tail);
        const n = Math.min(bytes.length, cap);
        bytesAt(ptr, n).set(bytes.subarray(0, n));
        return n;
      },
      screen_clear: (attribute) => clearCells(attribute),
      screen_write: (row, col, ptr, n, attribute) => {
        const at = (row - 1) * COLS + (col - 1);
        chars.set(bytesAt(ptr, n), at);
        attrs.fill(attribute, at, at + n);
      },
      screen_scroll: (attribute) => {
        const text = (ROWS - 1) * COLS;  // the bottom row lies outside the text area
        chars.copyWithin(0, COLS, text);
        attrs.copyWithin(0, COLS, text);
        chars.fill(0x20, text - COLS, text);
        attrs.fill(attribute, text - COLS, text);
      },
      screen_cursor: (row, col) => { cursor.row = row; cursor.col = col; },
      screen_flush: drawAll,
      screen_hand_back: () => { cursor.shown = true; drawAll(); },
      key_wait: () => {
        drawAll();
        if (keys.length > 0) return keys.shift();
        return new Promise((wake) => { keyWaiter = wake; });
      },
      key_discard: () => { keys.length = 0; },
      pause: (ms) => new Promise((wake) => setTimeout(() => wake(0), ms)),
      exists: (ptr) => walk(textAt(ptr)).then(() => 1, () => 0),
      dir_entry: (ptr, index, buf, cap) => {
        const give = () => {
          if (index >= listing.names.length) return DIR_END;
          const bytes = utf8.encode(listing.names[index]);
          bytesAt(buf, Math.min(bytes.length, cap)).set(bytes.subarray(0, cap));
          return bytes.length;
        };
        const dir = textAt(ptr);
        if (index > 0 && listing.dir === dir) return give();
        return names(dir).then((all) => {
          listing = { dir, names: all };
          return give();
        }, () => DIR_UNREADABLE);
      },
      open_read: (ptr) => settled((async () => {
        const entry = await walk(textAt(ptr));
        if (entry.kind === 'directory') return adopt({ entry, directory: true });
        const file = await entry.getFile();
        return adopt({ entry, file, pos: 0, chunk: new Uint8Array(0), at: 0 });
      })()),
      open_list: (ptr) => settled((async () => {
        const entry = await folder.getFileHandle(textAt(ptr), { create: true });
        // The browser writes into a copy that starts with the old contents and replaces the
        // file at the close; exclusive: no other writer meanwhile.
        const writable = await entry.createWritable({ keepExistingData: true, mode: 'exclusive' });
        return adopt({ entry, writable, stage: new Uint8Array(WRITE_STAGE), used: 0 });
      })()),
      same_file: (h, ptr) => settled((async () => {
        const list = await folder.getFileHandle(textAt(ptr)).catch(() => null);
        return list !== null && (await open.get(h).entry.isSameEntry(list)) ? 1 : 0;
      })()),
      same_open_file: (h, list) =>
        settled(open.get(h).entry.isSameEntry(open.get(list).entry).then((same) => (same ? 1 : 0))),
      type_of: (h) => (open.get(h).directory ? 1 : 0),
      read: (h, ptr, n) => {
        const f = open.get(h);
        const give = () => {
          const k = Math.min(n, f.chunk.length - f.at);
          heap.set(f.chunk.subarray(f.at, f.at + k), ptr);
          f.at += k;
          return k;
        };
        if (f.directory) return -ERROR_CODES.TypeMismatchError;
        if (f.at < f.chunk.length || (f.pos >= f.file.size && !f.next)) return give();
        const next = f.next || readChunk(f);
        f.next = null;
        return settled(next.then((b) => {
          f.chunk = b;
          f.at = 0;
          // The chunk after it is read while the module converts this one.
          if (f.pos < f.file.size) f.next = readChunk(f);
          return give();
        }));
      },
      write: (h, ptr, n) => {
        const f = open.get(h);
        const bytes = bytesAt(ptr, n);
        if (f.used + n <= WRITE_STAGE) {
          f.stage.set(bytes, f.used);
          f.used += n;
          return n;
        }
        const copy = bytes.slice();
        return settled(flushStage(f).then(() => f.writable.write(copy)).then(() => n));
      },
      cut: (h) => {
        const f = open.get(h);
        return settled(flushStage(f).then(() => f.writable.truncate(0)).then(() => 0));
      },
      close: (h) => {
        const f = open.get(h);
        open.delete(h);
        if (!f.writable) return 0;
        return settled(flushStage(f).then(() => f.writable.close()).then(() => 0, (e) => {
          f.writable.abort().catch(() => {});
          throw e;
        }));
      },
      end: (request) => { throw new Ended(request); },
    };
  }

  // ---- The run: the module is made anew for each run, so nothing of one run reaches the next.
  const ASYNCIFY_UNWINDING = 1;
  const ASYNCIFY_REWINDING = 2;
  const moduleBytes = Uint8Array.from(atob(TIERSYNC_MODULE), (c) => c.charCodeAt(0));
  const compiled = WebAssembly.compile(moduleBytes);

  async function runModule(tail) {
    let exports = null;
    let pending = null;
    let resumed = 0;
    // An import that may wait: the module is unwound while its promise is pending, and
    // rewound into the same call, which then gives the promise's value.
    const suspending = (fn) => (...args) => {
      if (exports.asyncify_get_state() === ASYNCIFY_REWINDING) {
        exports.asyncify_stop_rewind();
        return resumed;
      }
      const value = fn(...args);
      if (!(value instanceof Promise)) return value;
      pending = value;
      exports.asyncify_start_unwind(exports.tiersync_async_data());
      return 0;
    };
    const env = imports(tail);
    for (const name of ['key_wait', 'pause', 'exists', 'dir_entry', 'open_read', 'open_list',
      'same_file', 'same_open_file', 'read', 'write', 'cut', 'close']) {
      env[name] = suspending(env[name]);
    }
    const instance = await WebAssembly.instantiate(await compiled, { tiersync: env });
    exports = instance.exports;
    memory = exports.memory;
    heap = new Uint8Array(memory.buffer);
    const saveArea = exports.tiersync_async_data();
    for (;;) {
      try {
        exports.__main_argc_argv(0, 0);
      } catch (e) {
        if (e instanceof Ended) return e.request;
        throw e;
      }
      if (exports.asyncify_get_state() !== ASYNCIFY_UNWINDING) throw new Error('the run returned');
      exports.asyncify_stop_unwind();
      resumed = await pending;
      exports.asyncify_start_rewind(saveArea);
    }
  }

  // Runs the tool on a folder handle (a FileSystemDirectoryHandle, or anything with its
  // methods) with the command text; settles when the run has ended.
  async function run(folderHandle, tail) {
    if (running) throw new Error('a run is going on');
    running = true;
    folder = folderHandle;
    open.clear();
    keys.length = 0;
    listing = { dir: null, names: [] };
    screenElement.focus();
    try {
      return await runModule(tail);
    } finally {
      running = false;
      keyWaiter = null;
    }
  }

  // ---- The page's own folder, where a browser cannot open one: the chosen or dropped files,
  // held in memory, and the list written among them, offered as a download.
  class MemoryFile {
    constructor(name, file) {
      this.kind = 'file';
      this.name = name;
      this.file = file;
    }
    async getFile() { return this.file; }
    async isSameEntry(other) { return other === this; }
    async createWritable({ keepExistingData = false } = {}) {
      let bytes = keepExistingData ? new Uint8Array(await this.file.arrayBuffer()) : new Uint8Array(0);
      let at = 0;
      const grow = (size) => {
        if (size <= bytes.length) return;
        const more = new Uint8Array(size);
        more.set(bytes);
        bytes = more;
      };
      return {
        write: async (data) => { grow(at + data.length); bytes.set(data, at); at += data.length; },
        truncate: async (size) => { bytes = bytes.slice(0, size); grow(size); at = Math.min(at, size); },
        close: async () => { this.file = new File([bytes], this.name); memoryFolder.written(this); },
        abort: async () => {},
      };
    }
  }
  class MemoryFolder {
    constructor() {
      this.kind = 'directory';
      this.name = '';
      this.entries = new Map();
    }
    add(file) { this.entries.set(file.name, new MemoryFile(file.name, file)); }
    async getFileHandle(name, { create = false } = {}) {
      if (!this.entries.has(name)) {
        if (!create) throw notFound();
        this.entries.set(name, new MemoryFile(name, new File([], name)));
      }
      return this.entries.get(name);
    }
    async getDirectoryHandle() { throw notFound(); }
    async isSameEntry(other) { return other === this; }
    async* keys() { yield* this.entries.keys(); }
    written(entry) {
      if (entry.name !== LIST_NAME) return;
      const link = byId('download');
      if (link.href) URL.revokeObjectURL(link.href);
      link.href = URL.createObjectURL(entry.file);
      link.textContent = `Save LEVELLIM.LST (${entry.file.size} bytes)`;
      link.dataset.size = String(entry.file.size);
      byId('download-row').hidden = false;
    }
  }
  const memoryFolder = new MemoryFolder();

  // ---- The form.
  const canOpenFolders = typeof window.showDirectoryPicker === 'function';
  let chosenFolder = canOpenFolders ? null : memoryFolder;
  if (!canOpenFolders) {
    byId('folder-row').hidden = true;
    byId('file-row').hidden = false;
    byId('why-file').textContent = 'This browser cannot give a page a folder (it lacks the File ' +
      'System Access API), so choose PWRD here or drop it on the page, and save the list ' +
      'that the run writes as a download named LEVELLIM.LST.';
  }
  const takeFiles = (files) => {
    for (const file of files) memoryFolder.add(file);
    if (byId('tail').value === '' && files.length > 0) byId('tail').value = files[0].name;
  };
  byId('choose-file').addEventListener('change', (e) => takeFiles(e.target.files));
  document.addEventListener('dragover', (e) => { e.preventDefault(); byId('drop-zone').classList.add('over'); });
  document.addEventListener('dragleave', () => byId('drop-zone').classList.remove('over'));
  document.addEventListener('drop', (e) => {
    e.preventDefault();
    byId('drop-zone').classList.remove('over');
    if (!canOpenFolders) takeFiles(e.dataTransfer.files);
  });
  byId('choose-folder').addEventListener('click', async () => {
    try {
      chosenFolder = await window.showDirectoryPicker({ mode: 'readwrite' });
      byId('folder-name').textContent = `Folder: ${chosenFolder.name}`;
    } catch (e) {
      if (e.name !== 'AbortError') byId('folder-name').textContent = `No folder: ${e.message}`;
    }
  });
  byId('run-form').addEventListener('submit', async (e) => {
    e.preventDefault();
    if (running) return;
    if (!chosenFolder) {
      byId('folder-name').textContent = 'Choose a folder first.';
      return;
    }
    byId('run').disabled = true;
    try {
      await run(chosenFolder, byId('tail').value);
    } finally {
      byId('run').disabled = false;
    }
  });

  drawAll();
  // For the tests, and for anyone who brings a folder handle of their own.
  window.tiersync = {
    run,
    cells: () => ({
      rows: rowElements.map((_, r) => Array.from(chars.subarray(r * COLS, (r + 1) * COLS), glyph).join('')),
      attributes: rowElements.map((_, r) => Array.from(attrs.subarray(r * COLS, (r + 1) * COLS))),
      cursor: { ...cursor },
    }),
    running: () => running,
    memoryBytes: () => (memory ? memory.buffer.byteLength : 0),
  };
})();
