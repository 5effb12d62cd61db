#ifndef RED_HEDIT_INT_H
#define RED_HEDIT_INT_H

// Helpers shared by the level-by-level edits of edges (subdivision, split, squeeze).

#include "Red/red_defs.h"
#include "Sas/sas_config.h"

#include <vector>

/// The edge whose lower chains an edit works on: the main-side mate of an other-side edge,
/// else the first member of its branch ring, else the edge itself.
Edge *rh_resolve(Edge *e);
/// The edge's geometry operations, or null.
Egeomfunc *rh_edge_ops(Edge *e);
/// Whether the edge's first use belongs to a shell.
bool rh_is_wire(Edge *e);
/// Number of edges at v.
int rh_edge_count(Vertex *v);
/// Whether exactly two edges meet at v.
bool rh_two_edges(Vertex *v);
/// The end of e that is not v.
Vertex *rh_other_end(Edge *e, Vertex *v);
/// The other edge at v besides e (e itself when v has only e).
Edge *rh_other_edge(Vertex *v, Edge *e);
/// Every distinct face around e; empty for a wire edge.
std::vector<Face *> rh_faces_around(Edge *e);

#endif
