// The page in a real browser (TIERSYNC_BROWSER: chromium or firefox), served from the
// loopback: the corpus against the Linux build, the screens, the keys, the errors, the old
// list, the network, the fallback without a folder, and the README's picture.
import { describe, it, before, after, beforeEach } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import * as h from './harness.mjs';
import { SHARED_CASES, seededFiles } from './corpus.mjs';

const LINUX_TOOL = process.env.TIERSYNC_LINUX_TOOL;
const haveLinux = LINUX_TOOL && fs.existsSync(LINUX_TOOL);
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'tiersync-web-'));

let server;
let browser;
let page;
before(async () => {
  server = await h.startServer();
  browser = await h.launch(path.join(scratch, 'downloads'));
  page = await h.openPage(browser, server.url);
});
// A test that failed may leave its run waiting: the next one starts on a fresh page.
beforeEach(async () => {
  if (await page.evaluate(() => window.tiersync.running())) {
    await page.reload();
    await page.waitForFunction(() => window.tiersync !== undefined);
  }
});
after(async () => {
  await browser?.close();
  await server?.close();
  fs.rmSync(scratch, { recursive: true, force: true });
});

// The Linux build on the same folder and keys: its list (null when none) and output lines.
function runLinux(files, tail, input) {
  const dir = fs.mkdtempSync(path.join(scratch, 'linux-'));
  const make = (at, tree) => {
    for (const [name, value] of Object.entries(tree)) {
      const p = path.join(at, name);
      if (value !== null && typeof value === 'object') {
        fs.mkdirSync(p);
        make(p, value);
      } else {
        fs.writeFileSync(p, Buffer.from(value, 'latin1'));
      }
    }
  };
  make(dir, files);
  const args = tail === '' ? [] : [tail];
  const run = spawnSync(LINUX_TOOL, args, { cwd: dir, input: Buffer.from(input, 'latin1') });
  assert.equal(run.status, 0);
  const listPath = path.join(dir, 'LEVELLIM.LST');
  const list = fs.existsSync(listPath) && fs.statSync(listPath).isFile() ? fs.readFileSync(listPath) : null;
  const lines = run.stdout.toString('latin1').split('\r\n').map((l) => l.trimEnd());
  while (lines.length > 0 && lines[lines.length - 1] === '') lines.pop();
  return { list, lines };
}

async function runPage(files, tail, keys) {
  await h.fillFolder(page, files);
  await h.runWithKeys(page, tail, keys);
  return { list: await h.readFile(page, 'LEVELLIM.LST'), lines: await h.screenLines(page) };
}

const hex = (b) => (b === null ? 'no list' : b.toString('hex').replace(/(.{64})/g, '$1\n'));

describe('the corpus gives the Linux build\'s lists and lines', { skip: !haveLinux && !process.env.CI && 'no Linux build (TIERSYNC_LINUX_TOOL)' }, () => {
  before(() => assert.ok(haveLinux, `the Linux build is missing: ${LINUX_TOOL}`));
  const cases = [
    ...SHARED_CASES,
    ...seededFiles().flatMap(({ name, data }) => ['y', 'N'].map((key) => (
      { name: `${name}, ${key}`, files: { [name]: data }, tail: name, keys: [key], input: key }))),
  ];
  for (const c of cases) {
    it(c.name, async () => {
      const keys = c.keys || ['y'];
      const linuxTail = c.linuxTail === undefined ? c.tail : c.linuxTail;
      const linux = linuxTail === null ? null : runLinux(c.files, linuxTail, c.input || 'y');
      const web = await runPage(c.files, c.tail, keys);
      if (linux === null) {
        // A spelling only the page has (the folder's root): the same ending as its twin.
        assert.deepEqual(web.lines, [h.PROMPT, h.WORKING, '', h.ERROR]);
        assert.equal(web.list?.toString('latin1'), 'old\r\n');
        return;
      }
      assert.deepEqual(web.lines, linux.lines);
      assert.ok(web.list === null ? linux.list === null : linux.list !== null && web.list.equals(linux.list),
        `lists differ:\npage:\n${hex(web.list)}\nLinux:\n${hex(linux.list)}`);
    });
  }
});

const cells = () => page.evaluate(() => window.tiersync.cells());
const A18 = Array.from({ length: 18 }, (_, i) => `A${i + 1}\r\n`).join('');

describe('the screens', () => {
  it('usage: seven light-blue lines on grey on black, the cursor shown after them', async () => {
    await h.fillFolder(page, {});
    await h.runWithKeys(page, '', []);
    const s = await cells();
    const usage = ['Quellgate v1.0 by Tamsrick =)', 'Syntax: TIERSYNC.EXE PWRDPath',
      'ex.: tiersync c:\\pcb\\main\\pwrd', '', 'This program is used by the Quellgate    ',
      'Run this program every time you change the file PWRD !', ''];
    assert.deepEqual(s.rows.slice(0, 7).map((r) => r.slice(0, usage[0].length + 30).trimEnd()),
      usage.map((u) => u.trimEnd()));
    assert.equal(s.rows.length, 25);
    assert.ok(s.rows.every((r) => r.length === 80));
    for (let r = 0; r < 25; r++) {
      for (let c = 0; c < 80; c++) {
        const want = r < 7 && c < usage[r].length ? 0x09 : 0x07;
        assert.equal(s.attributes[r][c], want, `row ${r + 1}, column ${c + 1}`);
      }
    }
    assert.deepEqual(s.cursor, { row: 8, col: 1, shown: true });
  });

  it('the question: grey cells, the cursor hidden while the tool waits; Done! then shows it', async () => {
    await h.fillFolder(page, { PWRD: A18 });
    await h.startRun(page, 'PWRD');
    await h.waitRow(page, 1, h.PROMPT);
    let s = await cells();
    assert.equal(s.cursor.shown, false);
    assert.ok(s.attributes.every((row) => row.every((a) => a === 0x07)));
    await page.keyboard.press('y');
    await h.waitEnded(page);
    s = await cells();
    assert.deepEqual(s.rows.slice(0, 4).map((r) => r.trimEnd()), [h.PROMPT, h.WORKING, h.DONE, '']);
    assert.deepEqual(s.cursor, { row: 4, col: 1, shown: true });
    // The page draws what the cells hold: the same text in the document.
    const drawn = await page.$eval('#screen', (e) => e.innerText.split('\n').slice(0, 3).map((l) => l.trimEnd()));
    assert.deepEqual(drawn, [h.PROMPT, h.WORKING, h.DONE]);
  });
});

describe('the keys', () => {
  // Each row: what is pressed before the answer; none of it answers.
  const rejected = [
    ['modifiers alone', ['Shift', 'Control', 'Alt', 'Meta']],
    ['function and cursor keys', ['F1', 'F5', 'F10', 'ArrowUp', 'Home', 'Insert', 'Delete', 'PageDown']],
    ['Escape, Enter, Backspace, Tab', ['Escape', 'Enter', 'Backspace', 'Tab']],
    ['other letters and digits', ['a', 'Z', '1', ' ', 'x']],
  ];
  for (const [name, keys] of rejected) {
    it(`${name} do not answer; n then does`, async () => {
      await h.fillFolder(page, { PWRD: A18 });
      await h.startRun(page, 'PWRD');
      await h.waitRow(page, 1, h.PROMPT);
      for (const key of keys) await page.keyboard.press(key);
      // Still asking: nothing below the prompt, the list not yet opened.
      assert.deepEqual(await h.screenLines(page), [h.PROMPT]);
      assert.equal(await page.evaluate(() => window.tiersync.running()), true);
      await page.keyboard.press('n');
      await h.waitEnded(page);
      assert.deepEqual(await h.screenLines(page), [h.PROMPT, h.WORKING, h.DONE]);
      assert.equal((await h.readFile(page, 'LEVELLIM.LST')).toString('latin1'), `A2${' '.repeat(12)}30\r\n`);
    });
  }

  it('Alt, Ctrl and Meta with y do not answer, nor does pasted text', async () => {
    await h.fillFolder(page, { PWRD: A18 });
    await h.startRun(page, 'PWRD');
    await h.waitRow(page, 1, h.PROMPT);
    for (const modifier of ['Alt', 'Control', 'Meta']) {
      await page.keyboard.down(modifier);
      await page.keyboard.press('y');
      await page.keyboard.up(modifier);
    }
    await page.evaluate(() => {
      const paste = new ClipboardEvent('paste', { clipboardData: new DataTransfer(), bubbles: true, cancelable: true });
      paste.clipboardData.setData('text/plain', 'y');
      document.getElementById('screen').dispatchEvent(paste);
    });
    assert.deepEqual(await h.screenLines(page), [h.PROMPT]);
    // N, so that a y that got through would show in the list.
    await page.keyboard.press('N');
    await h.waitEnded(page);
    assert.equal((await h.readFile(page, 'LEVELLIM.LST')).toString('latin1'), `A2${' '.repeat(12)}30\r\n`);
  });

  for (const [key, limit] of [['y', 'A6'], ['Y', 'A6'], ['n', '30'], ['N', '30']]) {
    it(`${key} answers: ${limit}`, async () => {
      await h.fillFolder(page, { PWRD: A18 });
      await h.runWithKeys(page, 'PWRD', [key]);
      assert.equal((await h.readFile(page, 'LEVELLIM.LST')).toString('latin1'), `A2${' '.repeat(12)}${limit}\r\n`);
    });
  }

});

// A folder of the origin-private file system behind a stand-in that lets a test make the
// browser's calls fail: the folder handle that the page takes may come from anywhere.
// faults: { read: after how many chunk reads a read of PWRD rejects, open: the list's
// stream refused, write: each write of the list rejected }, each with the DOMException's name.
const FAULTY_FOLDER = `(async () => {
  const faults = window.testFaults;
  const fail = (name) => { throw new DOMException('injected', name); };
  const root = await navigator.storage.getDirectory();
  const wrap = (entry) => entry.kind === 'directory' ? entry : {
    kind: 'file', name: entry.name, inner: entry,
    isSameEntry: (other) => entry.isSameEntry(other.inner || other),
    getFile: async () => {
      const file = await entry.getFile();
      let reads = 0;
      return { size: file.size, slice: (a, b) => ({ arrayBuffer: async () => {
        if (faults.read && reads++ >= faults.read.after) fail(faults.read.name);
        return file.slice(a, b).arrayBuffer();
      } }) };
    },
    createWritable: async (options) => {
      if (faults.open) fail(faults.open);
      const w = await entry.createWritable(options);
      return { write: async (d) => (faults.write ? fail(faults.write) : w.write(d)),
               truncate: (n) => w.truncate(n), close: () => w.close(), abort: () => w.abort() };
    },
  };
  return { kind: 'directory', name: '', inner: root, isSameEntry: (o) => root.isSameEntry(o.inner || o),
    getFileHandle: async (n, o) => wrap(await root.getFileHandle(n, o)),
    getDirectoryHandle: (n, o) => root.getDirectoryHandle(n, o), keys: () => root.keys() };
})()`;

async function runFaulty(files, faults) {
  await h.fillFolder(page, files);
  await page.evaluate((f) => { window.testFaults = f; }, faults);
  await h.startRun(page, 'PWRD', FAULTY_FOLDER);
  await h.waitRow(page, 1, h.PROMPT);
  await page.keyboard.press('y');
  await h.waitEnded(page);
  return { list: await h.readFile(page, 'LEVELLIM.LST'), lines: await h.screenLines(page) };
}

// Over 4 MiB, so that the page reads PWRD in more than one chunk.
const BIG = Array.from({ length: 20000 }, (_, r) => Array.from({ length: 18 }, (_, f) => `R${r}F${f + 1}-${'x'.repeat(4)}\r\n`).join('')).join('');
const FAILED = [h.PROMPT, h.WORKING, '', h.ERROR];

describe('the errors and the old list', () => {
  it('the old list is replaced whole by a shorter one', async () => {
    await h.fillFolder(page, { PWRD: A18, 'LEVELLIM.LST': 'x'.repeat(5000) });
    await h.runWithKeys(page, 'PWRD', ['y']);
    assert.equal((await h.readFile(page, 'LEVELLIM.LST')).toString('latin1'), `A2${' '.repeat(12)}A6\r\n`);
  });

  it('a permission withdrawn while PWRD is read: the error, and the lines converted before it', async () => {
    await h.fillFolder(page, { PWRD: BIG });
    await h.runWithKeys(page, 'PWRD', ['y']);
    const whole = await h.readFile(page, 'LEVELLIM.LST');
    const run = await runFaulty({ PWRD: BIG, 'LEVELLIM.LST': 'old\r\n' }, { read: { after: 1, name: 'NotAllowedError' } });
    assert.deepEqual(run.lines, FAILED);
    assert.ok(run.list.length > 0 && run.list.length < whole.length, `${run.list.length} of ${whole.length}`);
    assert.ok(whole.subarray(0, run.list.length).equals(run.list), 'not the first lines of the whole list');
    assert.ok(run.list.toString('latin1').endsWith('\r\n'));
  });

  for (const [name, faults] of [
    ['the list refused (permission withdrawn)', { open: 'NotAllowedError' }],
    ['the list held by another writer', { open: 'NoModificationAllowedError' }],
    ['the storage full (quota exceeded)', { write: 'QuotaExceededError' }],
  ]) {
    // The browser writes the list into a copy that replaces it only at a close that succeeds.
    it(`${name}: the error, the old list kept`, async () => {
      const run = await runFaulty({ PWRD: A18, 'LEVELLIM.LST': 'old\r\n' }, faults);
      assert.deepEqual(run.lines, FAILED);
      assert.equal(run.list.toString('latin1'), 'old\r\n');
    });
  }

  it('PWRD unreadable from its first read: the error, the list cut as on every host', async () => {
    const run = await runFaulty({ PWRD: A18, 'LEVELLIM.LST': 'old\r\n' }, { read: { after: 0, name: 'NotReadableError' } });
    assert.deepEqual(run.lines, FAILED);
    assert.equal(run.list.length, 0);
  });
});

describe('no network', () => {
  it('a run makes no request, and the page may connect nowhere', async () => {
    const requests = [];
    const seen = (r) => requests.push(r.url());
    page.on('request', seen);
    try {
      await page.reload();
      await page.waitForFunction(() => window.tiersync !== undefined);
      await h.fillFolder(page, { PWRD: A18 });
      await h.runWithKeys(page, 'PWRD', ['y']);
      assert.deepEqual(await h.screenLines(page), [h.PROMPT, h.WORKING, h.DONE]);
      // The policy refuses any connection the page would try.
      const refused = await page.evaluate(async (url) => {
        try {
          await fetch(`${url}probe`);
          return false;
        } catch {
          return true;
        }
      }, server.url);
      assert.equal(refused, true);
    } finally {
      page.off('request', seen);
    }
    assert.deepEqual(requests, [server.url]);
    assert.ok(!server.requests.includes('/probe'));
  });
});

describe('without the folder API: a chosen PWRD and a download', () => {
  let own;
  const downloads = path.join(scratch, 'downloads');
  before(async () => {
    fs.mkdirSync(downloads, { recursive: true });
    own = await browser.newPage();
    // As in a browser that lacks the API (Firefox lacks it already).
    await own.evaluateOnNewDocument(() => {
      delete Window.prototype.showDirectoryPicker;
      delete window.showDirectoryPicker;
    });
    if (h.BROWSER === 'chromium') {
      const cdp = await own.createCDPSession();
      await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
    }
    await own.goto(server.url);
    await own.waitForFunction(() => window.tiersync !== undefined);
  });
  after(() => own?.close());

  it('the page says why, takes PWRD from the chooser and offers LEVELLIM.LST', async () => {
    assert.equal(await own.$eval('#folder-row', (e) => e.hidden), true);
    assert.match(await own.$eval('#why-file', (e) => e.textContent), /File System Access API/);
    const pwrd = path.join(scratch, 'PWRD');
    fs.writeFileSync(pwrd, Array.from({ length: 36 }, (_, i) => `A${i + 1}\r\n`).join(''));
    const chooser = await own.$('#choose-file');
    await chooser.uploadFile(pwrd);
    await own.waitForFunction(() => document.getElementById('tail').value === 'PWRD');
    await own.click('#run');
    await own.waitForFunction((p) => window.tiersync.cells().rows[0].trimEnd() === p, { polling: 20 }, h.PROMPT);
    await own.keyboard.press('y');
    await own.waitForFunction(() => !window.tiersync.running(), { polling: 20 });
    const rows = (await own.evaluate(() => window.tiersync.cells())).rows.slice(0, 3).map((r) => r.trimEnd());
    assert.deepEqual(rows, [h.PROMPT, h.WORKING, h.DONE]);
    assert.equal(await own.$eval('#download-row', (e) => e.hidden), false);
    assert.equal(await own.$eval('#download', (e) => e.download), 'LEVELLIM.LST');
    await own.click('#download');
    const saved = path.join(downloads, 'LEVELLIM.LST');
    const deadline = Date.now() + 30000;
    while (!(fs.existsSync(saved) && fs.statSync(saved).size > 0) && Date.now() < deadline) {
      await new Promise((r) => setTimeout(r, 50));
    }
    assert.equal(fs.readFileSync(saved, 'latin1'), `A2${' '.repeat(12)}A6\r\nA20${' '.repeat(12)}A24\r\n`);
  });
});

describe('opened straight from the disk', () => {
  it('the page runs from file://, and offers the folder where the browser has the API', async () => {
    const own = await browser.newPage();
    try {
      await own.goto(`file://${path.resolve(h.PAGE)}`);
      await own.waitForFunction(() => window.tiersync !== undefined);
      const folderApi = await own.evaluate(() => typeof window.showDirectoryPicker === 'function');
      assert.equal(folderApi, h.BROWSER === 'chromium');
      assert.equal(await own.$eval('#folder-row', (e) => e.hidden), !folderApi);
      // The usage needs no folder: the run ends before any file call.
      await own.evaluate(() => window.tiersync.run(null, ''));
      const rows = (await own.evaluate(() => window.tiersync.cells())).rows;
      assert.equal(rows[0].trimEnd(), 'Quellgate v1.0 by Tamsrick =)');
    } finally {
      await own.close();
    }
  });
});

describe('the pictures of the README and docs/hosts.md', { skip: h.BROWSER !== 'chromium' && 'taken in Chromium' }, () => {
  // TIERSYNC_PICTURES: the folder they are written to (tools copy them to docs/images).
  const pictures = process.env.TIERSYNC_PICTURES || path.join(scratch, 'pictures');
  before(async () => {
    fs.mkdirSync(pictures, { recursive: true });
    await page.reload();
    await page.waitForFunction(() => window.tiersync !== undefined);
  });
  const isPng = (file) => fs.readFileSync(file).subarray(1, 4).toString() === 'PNG';

  it('the usage screen and the question, as the screen shows them', async () => {
    await h.fillFolder(page, { PWRD: A18 + A18 });
    await h.runWithKeys(page, '', []);
    await (await page.$('#screen')).screenshot({ path: path.join(pictures, 'web-usage.png') });
    await h.startRun(page, 'PWRD');
    await h.waitRow(page, 1, h.PROMPT);
    await (await page.$('#screen')).screenshot({ path: path.join(pictures, 'web-question.png') });
    await page.keyboard.press('y');
    await h.waitEnded(page);
    assert.ok(isPng(path.join(pictures, 'web-usage.png')) && isPng(path.join(pictures, 'web-question.png')));
  });

  it('the whole page after a run to Done!', async () => {
    await page.type('#tail', 'PWRD');
    await h.runWithKeys(page, 'PWRD', ['y']);
    assert.deepEqual(await h.screenLines(page), [h.PROMPT, h.WORKING, h.DONE]);
    await page.screenshot({ path: path.join(pictures, 'web-done.png'), fullPage: true });
    assert.ok(isPng(path.join(pictures, 'web-done.png')));
  });
});
