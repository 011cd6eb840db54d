// The naming rules of each host, as pure functions so that every host's tests can run them.
#pragma once

#include <string_view>

namespace host {

// On POSIX a text names nothing when it holds a control character, "*" or "?", or begins
// with a drive prefix such as "C:", which this host has no use for.
bool is_bad_posix_name(std::string_view text);

}  // namespace host
