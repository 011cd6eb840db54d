#!/usr/bin/env python3
"""Turns CHANGELOG.md (Keep a Changelog form) into the plain text that the Windows zip and the
DOS package carry: headings become lines of their own (the title and each version underlined),
code marks and emphasis go, a link keeps its text and shows its address in parentheses when it
is a web address, and the link reference lines and the Unreleased section are left out.

Usage: changelog_text.py CHANGELOG.md OUT [--crlf]
"""
import re
import sys

LINK = re.compile(r"\[([^]]+)\]\(([^)]+)\)")
REFERENCE = re.compile(r"^\[[^]]+\]: ")


def inline(text):
    """A line's text without Markdown's inline marks."""
    text = LINK.sub(lambda m: "%s (%s)" % (m.group(1), m.group(2))
                    if re.match(r"[a-z]+://", m.group(2)) else m.group(1), text)
    text = text.replace("`", "")
    return re.sub(r"\*\*([^*]+)\*\*|__([^_]+)__", lambda m: m.group(1) or m.group(2), text)


def underlined(text, mark):
    return [text, mark * len(text)]


def plain_text(markdown):
    """The plain text of a change log in Markdown, lines ending in LF."""
    out = []
    skipping = False
    for line in markdown.splitlines():
        if REFERENCE.match(line):
            continue
        heading = re.match(r"^(#+) +(.*)$", line)
        if heading and len(heading.group(1)) <= 2:
            title = inline(heading.group(2).replace("[", "").replace("]", ""))
            skipping = title.lower() == "unreleased"
            if not skipping:
                out += underlined(title, "=" if len(heading.group(1)) == 1 else "-")
            continue
        if skipping:
            continue
        out.append(inline(heading.group(2)) if heading else inline(line))
    # One blank line at most between blocks, none at the end.
    text = re.sub(r"\n{3,}", "\n\n", "\n".join(out)).strip("\n")
    return text + "\n"


def main():
    if len(sys.argv) not in (3, 4) or sys.argv[3:] not in ([], ["--crlf"]):
        raise SystemExit(__doc__.strip().splitlines()[-1])
    with open(sys.argv[1], encoding="utf-8") as f:
        text = plain_text(f.read())
    with open(sys.argv[2], "w", encoding="utf-8", newline="\r\n" if sys.argv[3:] else "\n") as f:
        f.write(text)


if __name__ == "__main__":
    main()
