// The page's error codes: the script turns each DOMException that a browser's file call
// rejects with into one of these (page.js, errorCode), and this table turns them into the
// tool's failure kinds.
#pragma once

#include "core/failure.hpp"

namespace web {

enum class PageError : int {
  kNotFound = 1,        // NotFoundError: no such file or folder
  kNotAllowed = 2,      // NotAllowedError, SecurityError: the permission was withdrawn
  kQuotaExceeded = 3,   // QuotaExceededError: the storage is full
  kTypeMismatch = 4,    // TypeMismatchError: a folder where a file was named, or the reverse
  kBadName = 5,         // TypeError: a name that the browser refuses
  kNoModification = 6,  // NoModificationAllowedError: another writer holds the file
  kNotReadable = 7,     // NotReadableError, InvalidStateError: the file changed or failed
  kOther = 8,           // anything else the browser rejects with
};

// The failure kind that a negative result of a file call stands for.
core::FailureKind kind_of_page_error(int negative_code);

}  // namespace web
