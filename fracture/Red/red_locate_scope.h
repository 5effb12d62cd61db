#ifndef RED_LOCATE_SCOPE_H
#define RED_LOCATE_SCOPE_H

// The face scope of the point searches while a mesh is written into one subdivision face: the
// faces of the mesh level whose stored parameter box met a box around that face when the scope
// was built, and every face made since, in face-ring order. A search whose tolerance band lies
// inside the box visits only these faces and finds what the walk of the whole ring finds.
// Kernel-internal: the makers and killers of faces and the writers of face boxes keep it in
// step.

#include "Red/red_defs.h"
#include "Red/red_pnts.h"

#include <vector>

/// The faces a search of the current model needs to visit for n map points (their bands when
/// band), in ring order; null when the whole ring must be walked (no scope open, another
/// model current, a band reaching outside the scope box). Builds the scope on first use.
const std::vector<Face *> *red_scope_faces(const Map_pnt *pts, int n, bool band);

/// A face was made in the current model (it goes to the head of the ring).
void red_scope_face_made(Model *m, Face *f);
/// A face of the current model is being killed.
void red_scope_face_killed(Model *m, Face *f);
/// The stored parameter box of f (and of its crack mate) was rewritten.
void red_scope_box_set(Face *f);

#endif
