#!/usr/bin/env python3
"""Makes TIERSYNC.ZIP, the DOS package in the FreeDOS layout:

    APPINFO\\TIERSYNC.LSM       the LSM record
    BIN\\TIERSYNC.COM           the tool
    DOC\\TIERSYNC\\README.TXT    the README for DOS users (packaging/dos/README.TXT)
    DOC\\TIERSYNC\\LICENSE.TXT   the MIT licence
    DOC\\TIERSYNC\\CHANGES.TXT   CHANGELOG.md as plain text (packaging/changelog_text.py)
    SOURCE\\TIERSYNC\\SOURCES.ZIP the source tree, its long names kept in a zip of its own

The documents are DOS text (ASCII, CR LF, at most 80 columns). Every name is 8.3 and every
member is deflated, so FreeDOS's package tools install it. The LSM's version, date, author
and maintainer come from the project's version, CHANGELOG.md and COPYRIGHT; every member
takes the release's date (packaging/release_zip.py), so the same inputs give the same zip.

Usage: make-zip.py OUT.ZIP TIERSYNC.COM SOURCE-DIR VERSION
"""
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from changelog_text import plain_text  # noqa: E402
from release_zip import release_date, zip_bytes  # noqa: E402

# What DOS's code page lacks, spelt in ASCII.
ASCII_FOR = {"\u00b1": "+/-", "\u2013": "-", "\u2014": "--", "\u2019": "'", "\u201c": '"',
             "\u201d": '"', "\u2026": "..."}
WIDTH = 80


def dos_text(text, name):
    for char, ascii_text in ASCII_FOR.items():
        text = text.replace(char, ascii_text)
    if any(ord(c) > 0x7E and c != "\n" or (ord(c) < 0x20 and c not in "\n\t") for c in text):
        raise SystemExit(f"make-zip.py: {name}: a character that DOS text cannot hold")
    text = text.replace("\r\n", "\n")
    wide = [n for n, line in enumerate(text.split("\n"), 1) if len(line) > WIDTH]
    if wide:
        raise SystemExit(f"make-zip.py: {name}: lines wider than {WIDTH} columns: {wide}")
    return text.replace("\n", "\r\n").encode("ascii")


def lsm(version, date, holder):
    fields = [
        ("Title", "tiersync"),
        ("Version", version),
        ("Entered-date", date),
        ("Description", "Converts PWRD into the level-limit list LEVELLIM.LST"),
        ("Summary", "Writes Quellgate's LEVELLIM.LST from the operator's PWRD file"),
        ("Keywords", "pwrd, levellim, quellgate, level limits, batch limits"),
        ("Author", holder),
        ("Maintained-by", holder),
        ("Primary-site", "none yet; the source is SOURCE\\TIERSYNC\\SOURCES.ZIP"),
        ("Platforms", "DOS 2.10 or later on a 386 or later, FreeDOS"),
        ("Copying-policy", "MIT"),
    ]
    width = max(len(name) for name, _ in fields) + 2
    lines = ["Begin3"] + ["%-*s%s" % (width, name + ":", value) for name, value in fields]
    return dos_text("\n".join(lines + ["End", ""]), "TIERSYNC.LSM")


def source_files(src):
    """The files of the source tree: what git tracks in a checkout, else every file but the
    build directories'."""
    try:
        out = subprocess.run(["git", "-C", src, "ls-files", "-z"], check=True,
                             capture_output=True).stdout
        names = [n for n in out.decode("utf-8").split("\0") if n]
        return sorted(n for n in names if os.path.isfile(os.path.join(src, n)))
    except (OSError, subprocess.CalledProcessError):
        pass
    names = []
    for root, dirs, files in os.walk(src):
        rel = os.path.relpath(root, src)
        dirs[:] = [d for d in dirs if not (rel == "." and (d.startswith("build") or d in
                                                           (".git", "run")))]
        names += [os.path.normpath(os.path.join(rel, f)) for f in files]
    return sorted(names)


def sources_zip(src, date):
    """The source tree as a zip of its own, with the files' modes."""
    members = []
    for name in source_files(src):
        path = os.path.join(src, name)
        with open(path, "rb") as f:
            members.append(("tiersync/" + name, f.read(),
                            0o755 if os.access(path, os.X_OK) else 0o644))
    return zip_bytes(members, date)


def main():
    out, com, src, version = sys.argv[1:5]
    changelog = open(f"{src}/CHANGELOG.md", encoding="utf-8").read()
    date = release_date(changelog, version)
    copyright_text = open(f"{src}/COPYRIGHT", encoding="utf-8").read()
    holder = re.search(r"^Copyright \(c\) \d+ (.*<[^>]+>)$", copyright_text, re.M)
    if not holder:
        raise SystemExit("make-zip.py: COPYRIGHT names no holder and address")
    readme = open(f"{src}/packaging/dos/README.TXT", encoding="utf-8").read()
    members = [
        ("APPINFO/TIERSYNC.LSM", lsm(version, "%04d-%02d-%02d" % date, holder.group(1))),
        ("BIN/TIERSYNC.COM", open(com, "rb").read()),
        ("DOC/TIERSYNC/README.TXT", dos_text(readme.replace("@VERSION@", version), "README.TXT")),
        ("DOC/TIERSYNC/LICENSE.TXT",
         dos_text(open(f"{src}/LICENSE", encoding="utf-8").read(), "LICENSE")),
        ("DOC/TIERSYNC/CHANGES.TXT", dos_text(plain_text(changelog), "CHANGELOG.md")),
        ("SOURCE/TIERSYNC/SOURCES.ZIP", sources_zip(src, date)),
    ]
    with open(out, "wb") as f:
        f.write(zip_bytes(members, date))


if __name__ == "__main__":
    main()
