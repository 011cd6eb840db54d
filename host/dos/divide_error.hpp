// The divide-error handler (INT 0, raised by DIV and IDIV for a zero divisor or a quotient
// that does not fit): it records where the fault happened and calls the hook the program set,
// which does not return. Without a hook, DOS's own handler takes the fault.
#pragma once

#include <stdint.h>

#include "host/dos/far_memory.hpp"

namespace dos {

// The hook gets the faulting instruction's segment and offset (a 386 reports the DIV itself).
using ArithmeticFaultHook = void (*)(uint16_t segment, uint16_t offset);

// Both start as zeros, with no code run: the first is defined in divide_error.S, the second in
// divide_error.cpp by FarPtr's constant default. clang-tidy 14 takes a declaration without an
// initializer for a dynamic initialization, hence the NOLINTs.
// Set by the handler before it calls the hook.
extern "C" FarPtr dos_arithmetic_fault;  // NOLINT(bugprone-dynamic-static-initializers)
// The vector that the handler replaced, which gets a fault when no hook is set.
extern "C" FarPtr dos_divide_error_previous;  // NOLINT(bugprone-dynamic-static-initializers)
// The INT 0 entry; not for calling from C++.
extern "C" void dos_divide_error_handler();

// Takes INT 0 for the hook, keeping the vector it replaces.
void install_divide_error_handler(ArithmeticFaultHook hook);
void restore_divide_error_handler();

}  // namespace dos
