#ifndef MSH_LOOPS_H
#define MSH_LOOPS_H

// Walks that the face generators and the crack-tip templates share: the loops of a face from
// the outer (clockwise) one on, the vertex uses of one loop, the faces of the current model and
// the loop of a face of the adjacency store.

#include "Msh/msh_defs.h"
#include "Red/red_defs.h"

#include <vector>

/// The face's loops in its order, starting at the first clockwise one; empty without one.
std::vector<Loop *> msh_loops_from_outer(Face *f);
/// The loop's vertex uses from its first one, in loop order (one for a vertex loop).
std::vector<Vertexuse *> msh_loop_uses(Loop *l);
/// The faces of the current model in ring order.
std::vector<Face *> msh_model_faces(void);
/// The vertex keys of a face of the adjacency store in loop order (empty for no face), and
/// with rt the face across each side.
std::vector<tblKey> msh_store_face_loop(mdbMesh mesh, mdbFace f, std::vector<tblKey> *rt);

#endif
