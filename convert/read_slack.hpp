// The read-slack promise between the field reader, the record loop and the list writer: a
// value that the reader hands out as a view into its block, and the record loop's fixed texts,
// can be read this many bytes from their start. So a short value is copied as one whole move
// of kReadSlack bytes, whatever its length, and the bytes past its end are overwritten by
// what comes next.
#pragma once

#include <cstddef>

namespace convert {

inline constexpr std::size_t kReadSlack = 16;

// Passed with the parts of a line that keep the promise.
struct WithReadSlack {};

}  // namespace convert
