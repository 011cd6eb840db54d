#!/usr/bin/env python3
"""Writes the DOS benchmark's 2 MB PWRD to the path given: records of a name, the level and
sixteen small numbers, one value a line, CR LF, from a fixed seed."""
import random
import sys

rng = random.Random(2)
out = bytearray()
while len(out) < 2 * 1024 * 1024:
    fields = [b"USER%d" % rng.randrange(100000), b"%d" % rng.randrange(1, 120)]
    fields += [b"%d" % rng.randrange(0, 100) for _ in range(3)]
    fields.append(b"%d" % rng.randrange(0, 50))
    fields += [b"%d" % rng.randrange(0, 10) for _ in range(12)]
    out += b"".join(f + b"\r\n" for f in fields)
with open(sys.argv[1], "wb") as f:
    f.write(bytes(out))
