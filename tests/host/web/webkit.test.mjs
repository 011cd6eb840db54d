// The page in WebKit: WebKitGTK's MiniBrowser driven through its WebDriver
// (WebKitWebDriver, classic WebDriver over HTTP, which puppeteer does not speak), on a
// virtual display. WebKitGTK has neither the folder API nor the origin-private file system
// here, so every run takes the page's own path: PWRD from the file chooser, the list saved
// as a download. The seeded corpus must give the Linux build's lists.
import { describe, it, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawn, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import * as h from './harness.mjs';
import { seededFiles } from './corpus.mjs';

const MINIBROWSER = '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';
const LINUX_TOOL = process.env.TIERSYNC_LINUX_TOOL;
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'tiersync-webkit-'));
const home = path.join(scratch, 'home');  // where MiniBrowser saves downloads
fs.mkdirSync(home);

const freePort = () => new Promise((done) => {
  const probe = net.createServer().listen(0, '127.0.0.1', () => {
    const { port } = probe.address();
    probe.close(() => done(port));
  });
});
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The few WebDriver commands the tests use.
class Session {
  constructor(base) { this.base = base; }
  async call(method, route, body) {
    const res = await fetch(`${this.base}${route}`, {
      method, headers: { 'Content-Type': 'application/json' }, body: body && JSON.stringify(body),
    });
    const { value } = await res.json();
    if (!res.ok) throw new Error(`${method} ${route}: ${JSON.stringify(value)}`);
    return value;
  }
  script(source, ...args) { return this.call('POST', '/execute/sync', { script: source, args }); }
  async element(css) {
    return Object.values(await this.call('POST', '/element', { using: 'css selector', value: css }))[0];
  }
  async type(css, text) { await this.call('POST', `/element/${await this.element(css)}/value`, { text }); }
  async click(css) { await this.call('POST', `/element/${await this.element(css)}/click`, {}); }
  async until(source, what, timeout = 30000) {
    const deadline = Date.now() + timeout;
    while (!(await this.script(source))) {
      if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
      await sleep(20);
    }
  }
}

let server;
let driver;
let session;
before(async () => {
  server = await h.startServer();
  const port = await freePort();
  driver = spawn('WebKitWebDriver', [`--port=${port}`], { env: { ...process.env, HOME: home }, stdio: 'ignore' });
  const base = `http://127.0.0.1:${port}`;
  for (const deadline = Date.now() + 20000; ; await sleep(50)) {
    try {
      if ((await (await fetch(`${base}/status`)).json()).value.ready) break;
    } catch (e) {
      if (Date.now() > deadline) throw e;
    }
  }
  const created = await new Session(base).call('POST', '/session', { capabilities: { alwaysMatch: {
    'webkitgtk:browserOptions': { binary: MINIBROWSER, args: ['--automation'] } } } });
  session = new Session(`${base}/session/${created.sessionId}`);
});
after(async () => {
  await session?.call('DELETE', '').catch(() => {});
  driver?.kill();
  await server?.close();
  fs.rmSync(scratch, { recursive: true, force: true });
});

const rows = () => session.script('return window.tiersync.cells().rows.map((r) => r.trimEnd());');
async function fresh() {
  await session.call('POST', '/url', { url: server.url });
  await session.until('return window.tiersync !== undefined', 'the page');
}

// One run through the chooser: PWRD chosen, Run, the keys; the list downloaded, or null.
async function runChosen(name, data, keys) {
  await fresh();
  const file = path.join(scratch, name);
  fs.writeFileSync(file, Buffer.from(data, 'latin1'));
  await session.type('#choose-file', file);
  await session.click('#run');
  await session.until('return window.tiersync.running()', 'the run');
  await session.type('#screen', keys);
  await session.until('return !window.tiersync.running()', 'the end of the run');
  const saved = path.join(home, 'LEVELLIM.LST');
  fs.rmSync(saved, { force: true });
  if (await session.script('return document.getElementById("download-row").hidden')) return null;
  const size = Number(await session.script('return document.getElementById("download").dataset.size'));
  await session.click('#download');
  // The file may appear before all its bytes are in.
  for (const deadline = Date.now() + 20000; !(fs.existsSync(saved) && fs.statSync(saved).size === size);
    await sleep(20)) {
    if (Date.now() > deadline) throw new Error('no download');
  }
  return fs.readFileSync(saved);
}

describe('WebKit', () => {
  it('the page says why it takes a file, and shows the usage in light blue', async () => {
    await fresh();
    assert.match(await session.script('return document.getElementById("why-file").textContent'),
      /File System Access API/);
    await session.script('window.tiersync.run(null, "");');
    await session.until('return !window.tiersync.running()', 'the usage');
    const cells = await session.script('return window.tiersync.cells();');
    assert.equal(cells.rows[0].trimEnd(), 'Quellgate v1.0 by Tamsrick =)');
    assert.equal(cells.attributes[0][0], 0x09);
    assert.equal(cells.attributes[8][0], 0x07);
    assert.deepEqual(cells.cursor, { row: 8, col: 1, shown: true });
  });

  it('keys that do not answer, then n', async () => {
    const pwrd = Array.from({ length: 18 }, (_, i) => `A${i + 1}\r\n`).join('');
    // x, Escape, Enter, F1, an arrow key: WebDriver's codes for the named keys.
    const list = await runChosen('PWRD', pwrd, 'x\uE00C\uE007\uE031\uE013n');
    assert.deepEqual((await rows()).slice(0, 3), [h.PROMPT, h.WORKING, h.DONE]);
    assert.equal(list.toString('latin1'), `A2${' '.repeat(12)}30\r\n`);
  });

  it('the seeded corpus gives the Linux build\'s lists', { skip: !LINUX_TOOL && !process.env.CI && 'no Linux build' }, async () => {
    for (const { name, data } of seededFiles()) {
      const dir = fs.mkdtempSync(path.join(scratch, 'linux-'));
      fs.writeFileSync(path.join(dir, name), Buffer.from(data, 'latin1'));
      assert.equal(spawnSync(LINUX_TOOL, [name], { cwd: dir, input: 'y' }).status, 0);
      const listPath = path.join(dir, 'LEVELLIM.LST');
      const want = fs.existsSync(listPath) ? fs.readFileSync(listPath) : null;
      const got = await runChosen(name, data, 'y');
      assert.ok(want === null ? got === null || got.length === 0 : got !== null && got.equals(want), name);
    }
  });
});
