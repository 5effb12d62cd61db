#ifndef RED_GLUE_H
#define RED_GLUE_H

// Glue operators of the current level model: each merges two coincident entities into one,
// undoing a tear. No tolerance is used: coincidence is the caller's business. Each returns 1
// when merged and 0, with the model exactly as it was and no report, when it refuses; *flag
// tells which argument was destroyed (1 the first, 2 the second).

#include "Red/red_defs.h"

/// Merges v2 into v1 (or v1 into v2 when v1 is a lone vertex, or a vertex loop while v2 has
/// edges); they must share a region.
int red_glue_vertex(Vertex *v1, Vertex *v2, int *flag);
/// Merges e2 (of f2) into e1 (of f1); both ends shared, single-loop faces of one shell. When
/// the merge closes off part of the region, *new_reg is the region made for it, else null.
int red_glue_edge(Edge *e1, Edge *e2, Face *f1, Face *f2, Region **new_reg, int *flag);
/// Merges the crack pair f1, f2 (f2 on all of f1's edges, the zero-volume region between them
/// holding just their first face uses): f2 and that region go.
int red_glue_face(Face *f1, Face *f2, int *flag);

#endif
