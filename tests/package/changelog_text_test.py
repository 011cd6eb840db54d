#!/usr/bin/env python3
"""The change log's plain text (packaging/changelog_text.py), case by case."""
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../packaging"))
from changelog_text import plain_text  # noqa: E402

CASES = [
    ("the title underlined with =", "# Changelog\n", "Changelog\n=========\n"),
    ("a version underlined with -, its brackets off", "## [1.1.0] - 2026-12-25\n",
     "1.1.0 - 2026-12-25\n------------------\n"),
    ("a kind heading as a line", "## [1.0.0] - 2026-12-24\n\n### Added\n\n- one\n",
     "1.0.0 - 2026-12-24\n------------------\n\nAdded\n\n- one\n"),
    ("code marks off", "- `TIERSYNC.COM` for `DOS`\n", "- TIERSYNC.COM for DOS\n"),
    ("emphasis off", "**bold** and __also__\n", "bold and also\n"),
    ("a web link keeps its address", "[Keep a Changelog](https://keepachangelog.com/)\n",
     "Keep a Changelog (https://keepachangelog.com/)\n"),
    ("a link into the tree keeps its text", "see [the README](README.md)\n",
     "see the README\n"),
    ("link reference lines left out", "text\n\n[1.1.0]: ../../compare/v1.0.0...v1.1.0\n",
     "text\n"),
    ("the Unreleased section left out, up to the next version",
     "## [Unreleased]\n\n- soon\n\n## [1.0.0] - 2026-12-24\n\n- now\n",
     "1.0.0 - 2026-12-24\n------------------\n\n- now\n"),
    ("indented lines kept as they are", "- one\n  two\n", "- one\n  two\n"),
    ("blank lines squeezed to one", "a\n\n\n\nb\n", "a\n\nb\n"),
]


class PlainText(unittest.TestCase):
    def test_cases(self):
        for name, markdown, want in CASES:
            with self.subTest(name):
                self.assertEqual(plain_text(markdown), want)


if __name__ == "__main__":
    unittest.main()
