// The page as a file: one self-contained page of at most 500 KB, a policy that allows no
// connection and lets only its own script and style run, and a module that imports only the
// page's functions and has fixed memory.
import { it } from 'node:test';
import assert from 'node:assert/strict';
import crypto from 'node:crypto';
import fs from 'node:fs';

const page = fs.readFileSync(process.env.TIERSYNC_PAGE, 'utf8');
const between = (from, to) => {
  const i = page.indexOf(from);
  assert.ok(i >= 0, `no ${from}`);
  return page.slice(i + from.length, page.indexOf(to, i + from.length));
};
const sha256 = (text) => `'sha256-${crypto.createHash('sha256').update(text).digest('base64')}'`;

it('at most 500 KB, with nothing to fetch', () => {
  assert.ok(Buffer.byteLength(page) <= 500 * 1024, `${Buffer.byteLength(page)} bytes`);
  assert.doesNotMatch(page, /\b(src|href)\s*=\s*["'](?!#)/i);
  assert.doesNotMatch(page, /<link\b/i);
});

it('the policy: no connection, only the inlined script and style', () => {
  const policy = between('http-equiv="Content-Security-Policy" content="', '"');
  const rules = new Map(policy.split(';').map((r) => r.trim().split(/\s+/)).map(([k, ...v]) => [k, v]));
  assert.deepEqual(rules.get('default-src'), ["'none'"]);
  assert.deepEqual(rules.get('connect-src'), ["'none'"]);
  assert.deepEqual(rules.get('script-src'), [sha256(between('<script>', '</script>')), "'wasm-unsafe-eval'"]);
  assert.deepEqual(rules.get('style-src'), [sha256(between('<style>', '</style>'))]);
  assert.equal((page.match(/<script\b/g) || []).length, 1);
});

it('the module imports only the page and cannot grow its memory', async () => {
  const bytes = Buffer.from(between('const TIERSYNC_MODULE = "', '"'), 'base64');
  const module = new WebAssembly.Module(bytes);
  const imports = WebAssembly.Module.imports(module);
  assert.ok(imports.length > 0 && imports.every((i) => i.module === 'tiersync' && i.kind === 'function'));
  const stubs = Object.fromEntries(imports.map((i) => [i.name, () => 0]));
  const { exports } = new WebAssembly.Instance(module, { tiersync: stubs });
  for (const name of ['__main_argc_argv', 'asyncify_start_unwind', 'asyncify_stop_unwind',
    'asyncify_start_rewind', 'asyncify_stop_rewind', 'asyncify_get_state', 'tiersync_async_data']) {
    assert.equal(typeof exports[name], 'function', name);
  }
  const before = exports.memory.buffer.byteLength;
  assert.throws(() => exports.memory.grow(1), RangeError);
  assert.equal(exports.memory.buffer.byteLength, before);
  console.log(`page ${Buffer.byteLength(page)} bytes, module ${bytes.length} bytes, memory ${before} bytes`);
});
