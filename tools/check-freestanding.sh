#!/usr/bin/env bash
# Builds every unit of the core (core/, app/ and convert/, the entry point included) freestanding, as
# the DOS build compiles it: 16-bit code for a 386, no exceptions, no runtime. The partial
# link of the core may then need nothing but the mem* functions that a host supplies and the
# seam's own functions. Needs Debian's g++-multilib (the 32-bit headers that -m16 uses).
set -euo pipefail
cd "$(dirname "$0")/.."
flags=(-std=c++20 -m16 -march=i386 -Os -ffreestanding -fbuiltin -fno-exceptions -fno-rtti
       -fno-asynchronous-unwind-tables -fno-threadsafe-statics -fno-pie
       -Wall -Wextra -Werror -I. -Ihost/dos)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
units=()
for f in core/*.cpp app/*.cpp convert/*.cpp; do
  units+=("$f")
done
for f in "${units[@]}"; do
  g++ "${flags[@]}" -c "$f" -o "$out/$(echo "$f" | tr / _).o"
done
ld -m elf_i386 -r -o "$out/core.o" "$out"/*.cpp.o
# Allowed: the mem* functions, and the one seam function that a host defines, host::start.
allowed='^(memcpy|memset|memmove|memcmp|memchr|_ZN4host5startEiPPc)$'
undefined=$(nm -u "$out/core.o" | awk '{print $2}')
bad=$(echo "$undefined" | grep -Ev "$allowed" | grep -v '^$' || true)
echo "core units: ${#units[@]}; undefined: ${undefined//$'\n'/ }"
size "$out/core.o"
if [ -n "$bad" ]; then
  echo "the core needs what no host supplies:" >&2
  echo "$bad" | c++filt >&2
  exit 1
fi
