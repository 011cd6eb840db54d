// The page in a real browser (TIERSYNC_BROWSER: chromium or firefox), served from the
// loopback: the corpus against the Linux build, the screens, the keys, the errors, the old
// list, the network, the fallback without a folder, and the README's picture.
import { describe, it, before, after } from 'node:test';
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
