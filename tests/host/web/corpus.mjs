// The PWRD files of the corpus: the cases that hold alike on every host
// (tests/e2e/shared_cases.sh), and seeded files with what the field reader must take apart:
// quoted fields with commas and line ends inside, blanks and TABs around values, NUL bytes, a
// Ctrl-Z, CR-only and comma-only ends, long fields, bytes 80h to FFh, lists of many blocks,
// and data that ends inside a record. Each case runs on the Linux build and in the page.

const lines = (prefix, from, to) => {
  let s = '';
  for (let i = from; i <= to; i++) s += `${prefix}${i}\r\n`;
  return s;
};
const hundredRecords = () => {
  let s = '';
  for (let r = 1; r <= 100; r++) for (let f = 1; f <= 18; f++) s += `R${r}F${f}\r\n`;
  return s;
};

// files: the folder before the run (an object value is a folder); tail: the command text;
// keys: pressed in the page once the prompt shows, input: the same keys as Linux's standard
// input; linuxTail: the text for Linux where its spelling differs.
export const SHARED_CASES = [
  { name: 'answer y after rejected bytes', files: { PWRD: lines('A', 1, 36) }, tail: 'pwrd',
    keys: ['a', 'Enter', 'y'], input: 'a\r\ny' },
  { name: 'answer N writes 30', files: { PWRD: lines('A', 1, 18) }, tail: 'PWRD', keys: ['N'], input: 'N' },
  { name: 'missing PWRD: an old list unchanged', files: { 'LEVELLIM.LST': 'old\r\n' }, tail: 'nothere' },
  { name: 'missing PWRD, no list before: none created', files: {}, tail: 'nothere' },
  { name: 'a path on drive Q:, which does not exist', files: {}, tail: 'Q:\\PCB\\PWRD' },
  { name: 'a TAB as the path', files: {}, tail: '\t' },
  { name: 'a directory as the path fails before the list', files: { adir: {}, 'LEVELLIM.LST': 'old' }, tail: 'adir' },
  { name: '24 fields: two lines, then the error', files: { PWRD: lines('A', 1, 24) }, tail: 'PWRD' },
  { name: 'failure before the first line empties an old list',
    files: { PWRD: lines('A', 1, 4), 'LEVELLIM.LST': 'old stuff' }, tail: 'PWRD' },
  { name: 'empty PWRD: an empty list, Done!', files: { PWRD: '', 'LEVELLIM.LST': 'old' }, tail: 'PWRD' },
  ...['LEVELLIM.LST', 'levellim.lst', './LEVELLIM.LST', 'sub/../levellim.lst', '/levellim.lst'].map((tail) => (
    { name: `same file (${tail}): the list unchanged`, files: { 'LEVELLIM.LST': 'old\r\n', sub: {} }, tail,
      linuxTail: tail === '/levellim.lst' ? null : tail })),
  { name: 'more than 512 bytes of output arrive whole', files: { PWRD: hundredRecords() }, tail: 'PWRD',
    keys: ['Y'], input: 'Y' },
  { name: 'list is a directory: the error', files: { PWRD: lines('A', 1, 18), 'LEVELLIM.LST': {} }, tail: 'PWRD' },
  { name: 'case search of each part', files: { Sub: { pwrd: lines('B', 1, 18) } }, tail: 'SUB/PWRD' },
  // A trailing separator names a directory: a file named so is not opened.
  ...['PWRD/', 'Sub/', 'sub/pwrd/'].map((tail) => (
    { name: `${tail} names a directory: the error, no list`,
      files: { PWRD: lines('A', 1, 18), Sub: { pwrd: lines('B', 1, 18) } }, tail })),
];

// A small seeded generator (mulberry32), so that the files are the same on every run.
function generator(seed) {
  let a = seed;
  return (n) => {
    a = (a + 0x6d2b79f5) | 0;
    let t = Math.imul(a ^ (a >>> 15), 1 | a);
    t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t;
    return (((t ^ (t >>> 14)) >>> 0) % n);
  };
}

export function seededFiles(count = 30) {
  const rng = generator(18);
  const pick = (chars) => chars[rng(chars.length)];
  const value = () => {
    const kind = rng(12);
    const times = (n, f) => Array.from({ length: n }, f).join('');
    if (kind === 0) return '';
    if (kind === 1) return `"${times(1 + rng(11), () => pick('ab ,\r\n\t9'))}"`;
    if (kind === 2) return ` \t ${rng(1000)}   `;
    if (kind === 3) return times(1 + rng(5), () => String.fromCharCode(0x80 + rng(0x80)));
    if (kind === 4) return `A\x00B${rng(99)}`;
    if (kind === 5) return times(256 + rng(944), () => pick('xyz'));
    if (kind === 6) return '"10,20"';
    return String(rng(100000));
  };
  const record = (end) => Array.from({ length: 18 }, () => value() + end).join('');
  const files = [];
  for (let n = 0; n < count; n++) {
    const end = ['\r\n', '\r\n', '\r\n', '\r', ','][n % 5];
    let data = Array.from({ length: rng(60) }, () => record(end)).join('');
    if (n % 7 === 3) data += record(end).slice(0, 1 + rng(39));
    if (n % 11 === 5) data = `${data.slice(0, data.length >> 1)}\x1a${data.slice(data.length >> 1)}`;
    if (n === 29) data = 'one\nline\nends\n'.repeat(40);
    files.push(data);
  }
  files[0] = '';
  files[20] = `10,20\r\n${files[20]}`;
  return files.map((data, i) => ({ name: `P${String(i + 1).padStart(2, '0')}`, data }));
}
