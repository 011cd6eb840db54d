// The device names that DOS knows with a colon (KYBD:, COM1: and the rest): a path that names
// one names no file.
#pragma once

#include <string_view>

namespace dos {

// Whether a part of the path (after a drive, between separators) is one of the names, in
// any letter case, with its colon.
bool names_colon_device(std::string_view path);

}  // namespace dos
