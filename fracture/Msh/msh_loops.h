#ifndef MSH_LOOPS_H
#define MSH_LOOPS_H

// Walks over the loops of a face that the face generators and the crack-tip templates share:
// the loops from the outer (clockwise) one on, and the vertex uses of one loop.

#include "Red/red_defs.h"

#include <vector>

/// The face's loops in its order, starting at the first clockwise one; empty without one.
std::vector<Loop *> msh_loops_from_outer(Face *f);
/// The loop's vertex uses from its first one, in loop order (one for a vertex loop).
std::vector<Vertexuse *> msh_loop_uses(Loop *l);

#endif
