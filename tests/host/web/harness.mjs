// The browser tests' harness: a static server on the loopback for the page (the
// origin-private file system needs a real origin), the browsers as Debian ships them, and
// the steps of a run: fill the folder, run with a command text and keys, read the screen and
// the files back.
import http from 'node:http';
import fs from 'node:fs';
import puppeteer from 'puppeteer-core';

export const PAGE = process.env.TIERSYNC_PAGE;
export const BROWSER = process.env.TIERSYNC_BROWSER || 'chromium';
const EXECUTABLES = { chromium: '/usr/bin/chromium', firefox: '/usr/bin/firefox-esr' };

// Serves the page at "/" and nothing else; every request is kept, for the network test.
export async function startServer() {
  const body = fs.readFileSync(PAGE);
  const requests = [];
  const server = http.createServer((req, res) => {
    requests.push(req.url);
    if (req.url !== '/') {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8' }).end(body);
  });
  await new Promise((ready) => server.listen(0, '127.0.0.1', ready));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    requests,
    close: () => new Promise((done) => server.close(done)),
  };
}

export async function launch(downloads) {
  const options = {
    browser: BROWSER === 'firefox' ? 'firefox' : 'chrome',
    executablePath: EXECUTABLES[BROWSER],
    headless: true,
    args: BROWSER === 'chromium' ? ['--no-sandbox', '--disable-gpu'] : [],
  };
  if (BROWSER === 'firefox' && downloads) {
    options.extraPrefsFirefox = {
      'browser.download.folderList': 2,
      'browser.download.dir': downloads,
      'browser.download.useDownloadDir': true,
      'browser.helperApps.neverAsk.saveToDisk': 'application/octet-stream',
    };
  }
  return puppeteer.launch(options);
}

export async function openPage(browser, url) {
  const page = await browser.newPage();
  await page.setViewport({ width: 900, height: 720 });
  await page.goto(url);
  await page.waitForFunction(() => window.tiersync !== undefined);
  return page;
}

// Empties the origin-private folder and writes the files: { name: Buffer | string }, a
// folder for an object value.
export async function fillFolder(page, files) {
  const flat = [];
  const walk = (prefix, tree) => {
    for (const [name, value] of Object.entries(tree)) {
      if (value !== null && typeof value === 'object' && !Buffer.isBuffer(value)) {
        flat.push([prefix + name, null]);
        walk(`${prefix}${name}/`, value);
      } else {
        flat.push([prefix + name, Buffer.from(value, 'latin1').toString('base64')]);
      }
    }
  };
  walk('', files);
  await page.evaluate(async (entries) => {
    const root = await navigator.storage.getDirectory();
    for await (const name of root.keys()) await root.removeEntry(name, { recursive: true });
    for (const [path, base64] of entries) {
      const parts = path.split('/');
      let dir = root;
      for (const part of parts.slice(0, -1)) dir = await dir.getDirectoryHandle(part);
      const last = parts[parts.length - 1];
      if (base64 === null) {
        await dir.getDirectoryHandle(last, { create: true });
        continue;
      }
      const w = await (await dir.getFileHandle(last, { create: true })).createWritable();
      await w.write(Uint8Array.from(atob(base64), (c) => c.charCodeAt(0)));
      await w.close();
    }
  }, flat);
}

// A file of the origin-private folder, or null when it is missing or a folder.
export async function readFile(page, name) {
  const base64 = await page.evaluate(async (n) => {
    const root = await navigator.storage.getDirectory();
    try {
      const bytes = new Uint8Array(await (await (await root.getFileHandle(n)).getFile()).arrayBuffer());
      let s = '';
      for (let i = 0; i < bytes.length; i += 0x8000) s += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
      return btoa(s);
    } catch (e) {
      if (e.name === 'NotFoundError' || e.name === 'TypeMismatchError') return null;
      throw e;
    }
  }, name);
  return base64 === null ? null : Buffer.from(base64, 'base64');
}

// Starts a run on a folder (the origin-private one unless the page script given makes
// another, as window.testFolder), and waits until the run waits for a key or has ended.
export async function startRun(page, tail, folderScript = null) {
  await page.evaluate(async (t, script) => {
    window.runEnded = false;
    const folder = script ? await eval(script) : await navigator.storage.getDirectory();
    window.runResult = window.tiersync.run(folder, t).then(
      (request) => { window.runEndedAt = performance.now(); window.runEnded = true; return request; },
      (e) => { window.runEnded = true; window.runError = String(e); });
  }, tail, folderScript);
}

export async function waitEnded(page, timeout = 60000) {
  await page.waitForFunction(() => window.runEnded, { timeout, polling: 20 });
  const error = await page.evaluate(() => window.runError || null);
  if (error) throw new Error(`the run failed in the page: ${error}`);
}

// Waits until the screen's row holds text (the prompt, say), so that keys go to the key wait.
export async function waitRow(page, row, text, timeout = 30000) {
  await page.waitForFunction((r, t) => window.tiersync.cells().rows[r - 1].trimEnd() === t,
    { timeout, polling: 20 }, row, text);
}

// The screen's rows, their trailing blanks dropped, up to the last row that holds text.
export async function screenLines(page) {
  const { rows } = await page.evaluate(() => window.tiersync.cells());
  const lines = rows.map((r) => r.trimEnd());
  while (lines.length > 0 && lines[lines.length - 1] === '') lines.pop();
  return lines;
}

// Runs the tool with a command text and the keys to press once the prompt shows.
export async function runWithKeys(page, tail, keys) {
  await startRun(page, tail);
  if (keys.length > 0) {
    await waitRow(page, 1, PROMPT);
    for (const key of keys) await page.keyboard.press(key);
  }
  await waitEnded(page);
}

export const PROMPT = 'Do you use batch limits (Pcbsetup_B_B_PWRD for details) (Y/N)?';
export const WORKING = 'Working... please wait...';
export const DONE = 'Done!';
export const ERROR = 'Error while reading file or file not found!';
