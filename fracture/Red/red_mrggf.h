#ifndef RED_MRGGF_H
#define RED_MRGGF_H

#include "Red/red_defs.h"

/// Merges the two GEO faces at e into one on all levels; *del_face the face that went. 1/0.
int red_mrg_gf(Edge *e, Face **del_face);

#endif
