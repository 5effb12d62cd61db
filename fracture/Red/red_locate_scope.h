#ifndef RED_LOCATE_SCOPE_H
#define RED_LOCATE_SCOPE_H

// The face index of the point searches while meshes are written (red_mf_scope_open): the faces
// of the mesh level filed by their stored parameter boxes, in face-ring order. A search visits
// only the faces filed where its tolerance band lies and finds what the walk of the whole ring
// finds. Kernel-internal: the makers and killers of faces and models and the writers of face
// boxes keep it in step.

#include "Red/red_defs.h"
#include "Red/red_pnts.h"

#include <vector>

/// The faces a search of the current model needs to visit for n map points (their bands when
/// band), in ring order; null when the whole ring must be walked (no scope open, another
/// model current, a band too wide or too far out). Builds the index on first use.
const std::vector<Face *> *red_scope_faces(const Map_pnt *pts, int n, bool band);

/// A face was made in the current model (it goes to the head of the ring).
void red_scope_face_made(Model *m, Face *f);
/// A face of the current model is being killed.
void red_scope_face_killed(Model *m, Face *f);
/// A model is being killed (null: every model, the storage is being reset).
void red_scope_model_gone(Model *m);
/// The stored parameter box of f (and of its crack mate) was rewritten.
void red_scope_box_set(Face *f);

#endif
