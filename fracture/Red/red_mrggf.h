#ifndef RED_MRGGF_H
#define RED_MRGGF_H

// The merging of two GEO faces across an edge on every level.

#include "Red/red_defs.h"

/// Merges the two GEO faces at edge e on all levels; 1 with *del_face the face merged away.
int red_mrg_gf(Edge *e, Face **del_face);

#endif
