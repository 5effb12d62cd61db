#ifndef UIK_ARGUMENT_H
#define UIK_ARGUMENT_H

// The word in which a collected command argument travels: a record's address, a number or a
// popup index, as wide as a pointer.

#include <cstdint>

/// One collected argument of a command (the application function's parameter, widened).
using Argument = uintptr_t;

#endif
