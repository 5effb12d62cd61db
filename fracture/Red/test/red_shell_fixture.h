#ifndef RED_SHELL_FIXTURE_H
#define RED_SHELL_FIXTURE_H

// A shell model for the tests of every module that works on shells: a flat plate of unit plane
// quadrilaterals built face by face through red_a_gextf on all five levels. No face closes a
// volume, so every face lies in the free region.

#include "Red/red_defs.h"

#include <vector>

/// The plate [0, nx] x [0, ny] at z = 0 of nx x ny unit quads, row by row from y = 0 (face
/// i + nx j covers [i, i + 1] x [j, j + 1]); check runs after every face when given. 1 when
/// every face was added.
int red_shell_plate_build(int nx, int ny, std::vector<Face *> *faces, void (*check)(const char *));
/// The square plate of n x n unit quads.
int red_shell_plate_build(int n, std::vector<Face *> *faces, void (*check)(const char *));

#endif
