// The page's speed on a large PWRD, against the Linux build on the same file in the same run:
// from the answer's key to the end of the run, in headless Chromium, the best of ROUNDS each; and
// the module's memory after the run, which stays what it was at the start.
// Usage: TIERSYNC_PAGE=build-web/tiersync.html TIERSYNC_LINUX_TOOL=build/tiersync node bench.mjs [MB [ROUNDS]]
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import * as h from './harness.mjs';

const megabytes = Number(process.argv[2] || 20);
const ROUNDS = Number(process.argv[3] || 5);
const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'tiersync-web-bench-'));
// Records of 18 short lines, as an ordinary PWRD holds them.
const record = (r) => Array.from({ length: 18 }, (_, f) => `USER${r}-${f + 1}-${'v'.repeat(f % 7)}\r\n`).join('');
const parts = [];
let size = 0;
for (let r = 0; size < megabytes * 1e6; r++) {
  const one = record(r);
  parts.push(one);
  size += one.length;
}
const data = Buffer.from(parts.join(''), 'latin1');
fs.writeFileSync(path.join(dir, 'PWRD'), data);

const linux = [];
for (let i = 0; i < ROUNDS; i++) {
  fs.rmSync(path.join(dir, 'LEVELLIM.LST'), { force: true });
  const t0 = process.hrtime.bigint();
  const run = spawnSync(process.env.TIERSYNC_LINUX_TOOL, ['PWRD'], { cwd: dir, input: 'y' });
  linux.push(Number(process.hrtime.bigint() - t0) / 1e6);
  if (run.status !== 0) throw new Error('the Linux build failed');
}
const want = fs.readFileSync(path.join(dir, 'LEVELLIM.LST'));

const server = await h.startServer();
const browser = await h.launch();
const web = [];
let memory = [];
try {
  const page = await h.openPage(browser, server.url);
  await h.fillFolder(page, {});
  // PWRD goes into the origin-private folder in pieces of 1 MB.
  await page.evaluate(async () => {
    const root = await navigator.storage.getDirectory();
    window.benchWriter = await (await root.getFileHandle('PWRD', { create: true })).createWritable();
  });
  for (let at = 0; at < data.length; at += 1 << 20) {
    await page.evaluate((b) => window.benchWriter.write(Uint8Array.from(atob(b), (c) => c.charCodeAt(0))),
      data.subarray(at, at + (1 << 20)).toString('base64'));
  }
  await page.evaluate(() => window.benchWriter.close());
  for (let i = 0; i < ROUNDS; i++) {
    const before = await page.evaluate(() => window.tiersync.memoryBytes());
    await h.startRun(page, 'PWRD');
    await h.waitRow(page, 1, h.PROMPT);
    await page.evaluate(() => { window.keyAt = performance.now(); });
    await page.keyboard.press('y');
    await h.waitEnded(page, 600000);
    web.push(await page.evaluate(() => window.runEndedAt - window.keyAt));
    memory = [before, await page.evaluate(() => window.tiersync.memoryBytes())];
    const lines = await h.screenLines(page);
    if (lines[2] !== h.DONE) throw new Error(`the page ended: ${lines.join(' / ')}`);
  }
  const got = await h.readFile(page, 'LEVELLIM.LST');
  if (!got.equals(want)) throw new Error('the lists differ');
} finally {
  await browser.close();
  await server.close();
  fs.rmSync(dir, { recursive: true, force: true });
}
const best = (a) => Math.min(...a);
console.log(`PWRD ${data.length} bytes, list ${want.length} bytes`);
console.log(`Linux build: ${linux.map((t) => t.toFixed(0)).join(', ')} ms; best ${best(linux).toFixed(0)} ms`);
console.log(`page in ${h.BROWSER}: ${web.map((t) => t.toFixed(0)).join(', ')} ms; best ${best(web).toFixed(0)} ms`);
console.log(`ratio page/Linux: ${(best(web) / best(linux)).toFixed(2)}`);
console.log(`module memory: ${memory[0]} bytes before a run (the last), ${memory[1]} after`);
