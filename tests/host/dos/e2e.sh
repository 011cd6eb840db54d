#!/usr/bin/env bash
# The end-to-end cases that every host shares (tests/e2e/shared_cases.sh), run by the DOS build
# in DOSBox. Each call of the tool is one DOSBox start, so each case sees the files exactly as
# its earlier calls left them: the case's scratch directory is mounted as D: and is the
# current directory, and C: holds the batch, the tool and INPOS.COM, which runs the tool and
# reports its exit code and how far it read its redirected input.
# Usage: e2e.sh BUILD-DIR (build-dos: TIERSYNC.COM, tests/host/dos/INPOS.COM). Exit 77 without dosbox.
#
# DOSBox's departures from DOS that these calls design around:
# - pipes do not run: every input reaches the tool as a file (<C:\IN.DAT), the output as a file;
# - <NUL gives endless 00 bytes instead of the end of input, so the tool would wait for ever:
#   /dev/null becomes an empty file, which ends the input as NUL does on DOS;
# - DOSBox itself always exits 0: the tool's exit code comes from INPOS.COM (AH=4Dh);
# - its shell drops blanks and TABs at the end of the command tail: INPOS.COM hands the tool
#   the tail from a file, as DOS's own shell would have passed it.
# DOS has no links, and its same-file guard compares full paths, so the same-file case tries
# every spelling but no link.
build=$(cd "${1:?usage: e2e.sh BUILD-DIR}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
command -v dosbox >/dev/null || { echo "skipped: no dosbox"; exit 77; }
. "$here/../../e2e/lib.sh" "$build/TIERSYNC.COM"

RUNNER=$(mktemp -d "${TMPDIR:-/tmp}/tiersync-dos-e2e.XXXXXX")
trap 'rm -rf "$ROOT" "$RUNNER"' EXIT
cp "$build/TIERSYNC.COM" "$build/tests/host/dos/INPOS.COM" "$RUNNER/"

# T WORD...: one run of the tool in DOSBox with the case's directory as D:\, standard input
# and output as the caller's. Input from a file is read from its current offset, and the
# offset is then moved by as many bytes as the tool took, as a shell's shared offset would be.
T() {
  local offset
  offset=$(dos_input "$RUNNER/IN.DAT")
  rm -f "$RUNNER/OUT.DAT" "$RUNNER/POS.TXT"
  # The tail as DOS's shell gives it: a blank, then the words as typed, the last one whole.
  printf '%s' "${*:+ $*}" >"$RUNNER/TAIL.DAT"
  printf '@echo off\r\nd:\r\nC:\\INPOS.COM C:\\POS.TXT C:\\TIERSYNC.COM @C:\\TAIL.DAT <C:\\IN.DAT >C:\\OUT.DAT\r\nc:\r\n' \
    >"$RUNNER/RUN.BAT"
  "$here/dosbox-run.sh" -t 30 -x "mount d $PWD" "$RUNNER" || return 124
  [ -f "$RUNNER/OUT.DAT" ] && cat "$RUNNER/OUT.DAT"
  dos_result "$RUNNER/POS.TXT" "$offset"
}
# shellcheck disable=SC2034  # SEP, LINKS and DEVICES are for shared_cases.sh
SEP='\'
full_path() { echo "D:\\$1"; }
# shellcheck disable=SC2034
LINKS=
# Device names, with and without a colon, in either case and with an extension: each is
# refused at the opening, none waits for a key or reads for ever.
# shellcheck disable=SC2034
DEVICES='NUL CON AUX PRN CLOCK$ nul.txt con.lst KYBD: scrn: COM1: LPT1: PIPE:'

. "$here/../../e2e/shared_cases.sh"

finish
