#!/usr/bin/env python3
"""Makes TIERSYNC.ZIP, the DOS package in the FreeDOS layout: APPINFO\\TIERSYNC.LSM (the LSM
record), BIN\\TIERSYNC.COM and DOC\\TIERSYNC\\ with the README and the copyright as DOS text
(ASCII, CR LF). Every name is 8.3 and every member is deflated, so FreeDOS's package tools
install it. The LSM's version, date, author and maintainer come from the project's version,
CHANGELOG.md and COPYRIGHT, and the same inputs give the same zip.

Usage: make-zip.py OUT.ZIP TIERSYNC.COM SOURCE-DIR VERSION
"""
import re
import sys
import zipfile

# What DOS's code page lacks, spelt in ASCII.
ASCII_FOR = {"\u00b1": "+/-", "\u2013": "-", "\u2014": "--", "\u2019": "'", "\u201c": '"',
             "\u201d": '"', "\u2026": "..."}


def dos_text(text):
    for char, ascii_text in ASCII_FOR.items():
        text = text.replace(char, ascii_text)
    if any(ord(c) > 0x7E and c != "\n" or (ord(c) < 0x20 and c not in "\n\t") for c in text):
        raise SystemExit("make-zip.py: a character that DOS text cannot hold")
    return text.replace("\r\n", "\n").replace("\n", "\r\n").encode("ascii")


def lsm(version, date, holder):
    fields = [
        ("Title", "tiersync"),
        ("Version", version),
        ("Entered-date", date),
        ("Description", "Converts a host system's PWRD file into LEVELLIM.LST, the level-limit "
                        "list that Quellgate reads"),
        ("Keywords", "pwrd, levellim, quellgate, level limits, batch limits, converter"),
        ("Author", holder),
        ("Maintained-by", holder),
        ("Platforms", "DOS (2.10 or later, a 386 or later), FreeDOS"),
        ("Copying-policy", "Copyright (c) the tiersync developers; no licence has been chosen "
                           "yet (DOC\\TIERSYNC\\COPYRGHT.TXT)"),
    ]
    width = max(len(name) for name, _ in fields) + 2
    lines = ["Begin3"] + ["%-*s%s" % (width, name + ":", value) for name, value in fields]
    return dos_text("\n".join(lines + ["End", ""]))


def main():
    out, com, src, version = sys.argv[1:5]
    changelog = open(f"{src}/CHANGELOG.md", encoding="utf-8").read()
    dated = re.search(r"^## \[%s\] - (\d{4}-\d{2}-\d{2})$" % re.escape(version), changelog, re.M)
    if not dated:
        raise SystemExit(f"make-zip.py: CHANGELOG.md has no dated entry for {version}")
    copyright_text = open(f"{src}/COPYRIGHT", encoding="utf-8").read()
    holder = re.search(r"^Copyright \(c\) \d+ (.*<[^>]+>)$", copyright_text, re.M)
    if not holder:
        raise SystemExit("make-zip.py: COPYRIGHT names no holder and address")
    members = [
        ("APPINFO/TIERSYNC.LSM", lsm(version, dated.group(1), holder.group(1))),
        ("BIN/TIERSYNC.COM", open(com, "rb").read()),
        ("DOC/TIERSYNC/README.TXT", dos_text(open(f"{src}/README.md", encoding="utf-8").read())),
        ("DOC/TIERSYNC/COPYRGHT.TXT", dos_text(copyright_text)),
    ]
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:
        for name, data in members:
            # A fixed time stamp (the release date), so the zip depends on its inputs alone.
            year, month, day = (int(x) for x in dated.group(1).split("-"))
            info = zipfile.ZipInfo(name, (year, month, day, 0, 0, 0))
            info.compress_type = zipfile.ZIP_DEFLATED
            info.create_system = 0  # MS-DOS
            z.writestr(info, data)


if __name__ == "__main__":
    main()
