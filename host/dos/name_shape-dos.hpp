// DOS's shaping of names: each part of a path keeps at most eight bytes of name and three of
// extension, the rest is dropped, so LEVELLIMIT.LST and LEVELLIM.LSTX open LEVELLIM.LST.
#pragma once

namespace dos {

// Whether two full paths (NUL-ended) name the same file once DOS has shaped each part.
bool same_shaped_path(const char* a, const char* b);

}  // namespace dos
