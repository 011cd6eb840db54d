#!/usr/bin/env python3
"""Times tiersync against its I/O floor and against mawk, interleaved, and prints ratios.

Usage: bench/run.py [BUILD_DIR] [--runs N] [--mb N]
BUILD_DIR holds tiersync and bench/io_floor (default: build-bench). The synthetic PWRD files
are written to a scratch directory under /tmp and removed afterwards.
"""
import argparse
import os
import random
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

AWK = r'''BEGIN { RS = "\r\n"; ORS = "\r\n" }
{ f = (NR - 1) % 18 + 1; if (f == 2) level = $0; if (f == 6) print level "            " $0 }'''


def make_pwrd(path, size):
    """Realistic records, one value per line, CR LF: level in field 2, limit in field 6."""
    rng = random.Random(1)
    words = [b'NEWUSER', b'VERIFIED', b'REGULAR', b'PATRON', b'SYSOP', b'GUEST']
    chunk = bytearray()
    while len(chunk) < (1 << 20):
        rec = [rng.choice(words), b'%d' % rng.choice([10, 20, 30, 50, 100, 110]),
               b'%d' % rng.randint(30, 999), b'%d' % rng.randint(512, 32767),
               b'%d' % rng.randint(0, 20), b'%d' % rng.randint(1, 99)]
        rec += [b'%d' % rng.randint(0, 1) for _ in range(12)]
        chunk += b''.join(v + b'\r\n' for v in rec)
    with open(path, 'wb') as f:
        written = 0
        while written < size:
            f.write(chunk)
            written += len(chunk)


def peak_rss(cmd, cwd, stdin_bytes):
    """Peak RSS in KiB of one run. GNU time measures it from a small parent of its own; a child
    forked from this Python process would report Python's pages as well."""
    gnu_time = shutil.which('time') or '/usr/bin/time'
    out = subprocess.run([gnu_time, '-f', '%M'] + cmd, cwd=cwd, input=stdin_bytes,
                         stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, check=True)
    return int(out.stderr.split()[-1])


def run(cmd, cwd, stdin_bytes=None):
    """Runs a command; gives (wall seconds, peak RSS in KiB)."""
    start = time.perf_counter()
    p = subprocess.Popen(cmd, cwd=cwd, stdin=subprocess.PIPE if stdin_bytes is not None else None,
                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    if stdin_bytes is not None:
        p.stdin.write(stdin_bytes)
        p.stdin.close()
    _, status, usage = os.wait4(p.pid, 0)
    elapsed = time.perf_counter() - start
    p.returncode = os.waitstatus_to_exitcode(status)
    if p.returncode != 0:
        sys.exit('failed: %s' % ' '.join(cmd))
    return elapsed, usage.ru_maxrss


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('build', nargs='?', default='build-bench')
    ap.add_argument('--runs', type=int, default=5)
    ap.add_argument('--mb', type=int, default=200)
    args = ap.parse_args()
    tool = os.path.abspath(os.path.join(args.build, 'tiersync'))
    floor = os.path.abspath(os.path.join(args.build, 'bench', 'io_floor'))
    awk = shutil.which('mawk') or shutil.which('awk')
    work = tempfile.mkdtemp(prefix='tiersync-bench-')
    try:
        # One directory a size, so that no run cuts another run's large list.
        dirs = {}
        for name in ('big', 'tenth', 'small', 'tiny'):
            dirs[name] = os.path.join(work, name)
            os.mkdir(dirs[name])
        big = os.path.join(dirs['big'], 'PWRD')
        tenth = os.path.join(dirs['tenth'], 'PWRD')
        small = os.path.join(dirs['small'], 'PWRD')
        tiny = os.path.join(dirs['tiny'], 'PWRD')
        make_pwrd(big, args.mb << 20)
        make_pwrd(tenth, (args.mb << 20) // 10)
        make_pwrd(small, 2 << 20)
        with open(small, 'rb') as f, open(tiny, 'wb') as g:
            g.write(b''.join(f.readlines()[:20 * 18]))
        run([tool, big], dirs['big'], b'y')
        out_size = os.path.getsize(os.path.join(dirs['big'], 'LEVELLIM.LST'))
        floor_out = os.path.join(work, 'floor.out')

        tool_t, floor_t, awk_t, tenth_t = [], [], [], []
        for i in range(args.runs):
            # Interleaved, round by round. The tool and the floor run back to back, so that each
            # pair meets the same state of a noisy machine; which goes first alternates, so that
            # neither always follows the same run.
            pair = [lambda: tool_t.append(run([tool, big], dirs['big'], b'y')[0]),
                    lambda: floor_t.append(run([floor, big, floor_out, str(out_size)], work)[0])]
            for step in pair if i % 2 == 0 else reversed(pair):
                step()
            # The small run is short beside the noise, so it runs three times a round.
            tenth_t.append(statistics.median(
                run([tool, tenth], dirs['tenth'], b'y')[0] for _ in range(3)))
            awk_t.append(run(['sh', '-c', '%s \'%s\' "$1" > ../awk.out' % (awk, AWK), 'sh', big],
                             dirs['big'])[0])
        rss_small = max(peak_rss([tool, small], dirs['small'], b'y') for _ in range(3))
        rss_big = max(peak_rss([tool, big], dirs['big'], b'y') for _ in range(3))

        start_tool, start_true, start_cat = [], [], []
        for _ in range(max(args.runs, 5)):
            start_tool.append(statistics.median(
                run([tool, tiny], dirs['tiny'], b'y')[0] for _ in range(20)))
            start_true.append(statistics.median(run(['/bin/true'], work)[0] for _ in range(20)))
            start_cat.append(statistics.median(
                run(['sh', '-c', 'cat "$1" > cat.out', 'sh', tiny], dirs['tiny'])[0]
                for _ in range(20)))

        m = statistics.median
        # A ratio is the median of the rounds' own ratios (each from runs made close together);
        # the ratio of the medians is shown beside it.
        paired = lambda a, b: m(x / y for x, y in zip(a, b))
        print('input: %d MiB PWRD, %d runs each, interleaved; medians' % (args.mb, args.runs))
        print('tiersync          %.3f s' % m(tool_t))
        print('I/O floor         %.3f s' % m(floor_t))
        print('%-17s %.3f s' % (os.path.basename(awk), m(awk_t)))
        print('tiersync/floor    %.2f   (target at most 1.3; ratio of the medians %.2f)' %
              (paired(tool_t, floor_t), m(tool_t) / m(floor_t)))
        print('awk/tiersync      %.2f   (target at least 4; ratio of the medians %.2f)' %
              (paired(awk_t, tool_t), m(awk_t) / m(tool_t)))
        print('peak RSS          %d KiB for 2 MiB, %d KiB for %d MiB (%+.1f%%)' %
              (rss_small, rss_big, args.mb, 100.0 * (rss_big - rss_small) / rss_small))
        print('scaling           %d MiB takes %.2fx the time of %d MiB (target 10 +- 15%%; '
              'ratio of the medians %.2f)' %
              (args.mb, paired(tool_t, tenth_t), args.mb // 10, m(tool_t) / m(tenth_t)))
        print('start-up          20 records %.2f ms; /bin/true %.2f ms; sh+cat of the file %.2f ms' %
              (1000 * m(start_tool), 1000 * m(start_true), 1000 * m(start_cat)))
        print('                  tiersync/(true + file I/O) %.2f (target within 2)' %
              (m(start_tool) / m(start_cat)))
        awk_ok = subprocess.run(['cmp', '-s', os.path.join(work, 'awk.out'),
                                 os.path.join(dirs['big'], 'LEVELLIM.LST')]).returncode == 0
        print('awk output equals LEVELLIM.LST: %s' % ('yes' if awk_ok else 'no'))
    finally:
        shutil.rmtree(work)


if __name__ == '__main__':
    main()
