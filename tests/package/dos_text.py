#!/usr/bin/env python3
"""Checks that each file is a plain text that DOS and Windows show as written: printable ASCII
only, every line ended by CR LF (the last one too), at most 80 columns a line.

Usage: dos_text.py FILE...   (exit 1 and a line for each fault)
"""
import sys

WIDTH = 80


def faults(path):
    data = open(path, "rb").read()
    if not data.endswith(b"\r\n"):
        yield "does not end in CR LF"
    for number, line in enumerate(data.split(b"\n")[:-1] if data.endswith(b"\n") else
                                  data.split(b"\n"), 1):
        if not line.endswith(b"\r"):
            yield "line %d does not end in CR LF" % number
            continue
        text = line[:-1]
        if any(b < 0x20 or b > 0x7E for b in text):
            yield "line %d holds a byte other than printable ASCII" % number
        if len(text) > WIDTH:
            yield "line %d is %d columns wide" % (number, len(text))


def main():
    bad = False
    for path in sys.argv[1:]:
        for fault in faults(path):
            print("%s: %s" % (path, fault))
            bad = True
    sys.exit(1 if bad else 0)


if __name__ == "__main__":
    main()
