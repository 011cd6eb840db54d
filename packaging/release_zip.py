#!/usr/bin/env python3
"""Writes a zip whose bytes depend on its members alone: the members in the order given, each
deflated and dated the release's date (CHANGELOG.md's date for the version), with a Unix mode
only where one is given, so that neither the build's time nor its umask shows.

Usage: release_zip.py OUT.ZIP CHANGELOG.md VERSION NAME=FILE...
"""
import io
import re
import sys
import zipfile


def release_date(changelog, version):
    """The date of the version's entry in CHANGELOG.md, as (year, month, day)."""
    dated = re.search(r"^## \[%s\] - (\d{4})-(\d{2})-(\d{2})$" % re.escape(version), changelog,
                      re.M)
    if not dated:
        raise SystemExit(f"CHANGELOG.md has no dated entry for {version}")
    return tuple(int(x) for x in dated.groups())


def zip_bytes(members, date):
    """The zip of members, each (name, data) or (name, data, Unix mode), dated date."""
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w", zipfile.ZIP_DEFLATED) as z:
        for name, data, *mode in members:
            info = zipfile.ZipInfo(name, date + (0, 0, 0))
            info.compress_type = zipfile.ZIP_DEFLATED
            # MS-DOS attributes (none) unless a Unix mode is to count.
            info.create_system = 3 if mode else 0
            info.external_attr = (mode[0] << 16) if mode else 0
            z.writestr(info, data)
    return buffer.getvalue()


def main():
    if len(sys.argv) < 5 or not all("=" in m for m in sys.argv[4:]):
        raise SystemExit(__doc__.strip().splitlines()[-1])
    out, changelog, version = sys.argv[1:4]
    with open(changelog, encoding="utf-8") as f:
        date = release_date(f.read(), version)
    members = []
    for member in sys.argv[4:]:
        name, path = member.split("=", 1)
        with open(path, "rb") as f:
            members.append((name, f.read()))
    with open(out, "wb") as f:
        f.write(zip_bytes(members, date))


if __name__ == "__main__":
    main()
