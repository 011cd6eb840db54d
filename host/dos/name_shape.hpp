// DOS's shaping of names: each part of a path keeps at most eight bytes of name and three of
// extension, the rest is dropped, so LEVELLIMIT.LST and LEVELLIM.LSTX open LEVELLIM.LST; an
// empty extension is none, so the folder NOEXT. is NOEXT. Blanks do not count: DOSBox drops
// them (LEVEL LIM.LST opens LEVELLIM.LST there), and a DOS that keeps them would at worst
// refuse a PWRD named like the list but for its blanks.
#pragma once

namespace dos {

// Whether two full paths (NUL-ended) name the same file once DOS has shaped each part.
bool same_shaped_path(const char* a, const char* b);

}  // namespace dos
