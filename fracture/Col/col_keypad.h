#ifndef COL_KEYPAD_H
#define COL_KEYPAD_H

// The keypad collector: a numeric keypad in a small frame of its own, whose entered value is
// delivered as a heap float (the application function receives its address).

#include "Col/col_interp.h"

extern ColObj Keypad;

#endif
