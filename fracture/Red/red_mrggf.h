#ifndef RED_MRGGF_H
#define RED_MRGGF_H

// The merging of two GEO faces across an edge on every level.

#include "Red/red_defs.h"

/// Merges the two GEO faces at edge e on all levels; 1 with *del_face the face merged away.
int red_mrg_gf(Edge *e, Face **del_face);
/// Merges the two GEO faces at edge e on all levels when both lie on one plane, whatever their
/// surfaces: the survivor keeps its own surface, which no longer spans it, and no vertex is
/// joined; the caller draws its surface anew (red_reset_gfdesc) once its boundary is final. 1
/// with *del_face the face merged away (FAIL_MRGGF and nothing changed when not on one plane).
int red_mrg_gf_flat(Edge *e, Face **del_face);

#endif
