#ifndef RED_GLUEHIER_H
#define RED_GLUEHIER_H

// Gluing carried down the levels: a coincident GEO vertex, edge or face pair of a crack merged
// back into one on every level, from the mesh level up; the links of the survivors repaired,
// each survivor left without crack mate and with side sNot (categories and crack numbers are
// the caller's). Each answers 1 when its level and every level below succeeded; after a
// successful GEO call GEO is current. A failure part-way is not undone.

#include "Odcp/odc_defs.h"
#include "Red/red_defs.h"

/// 0, with nothing changed, when either vertex belongs to a branch ring.
int red_glue_gv(Vertex *v1, Vertex *v2);
/// e2 (of f2) glued onto e1 (of f1); 0, nothing changed, for a branch-ring edge. The region
/// boxes of GEO to SDV are recomputed.
int red_glue_ge(Edge *e1, Edge *e2, Face *f1, Face *f2);
int red_glue_gf(Face *f1, Face *f2);
/// The edge pair glued across the main-side face of obj at e1 whose mate differs from it in
/// one edge (else the last such face met); 0 when obj has no main-side face at e1.
int red_glue_crkedge(OdcObject obj, Edge *e1, Edge *e2);
/// Edges of f2's first loop that are not in f1's first loop.
int red_NumComEdgesOnFaces(Face *f1, Face *f2);

/// The same on one level below GEO and all levels under it (*flag the level's kill flag: 1
/// the first argument went, 2 the second; *new_r the region the level's edge glue made or
/// null, the region on the face survivor's reference side).
int red_glue_hdv(Vertex *v1, Vertex *v2, int *flag);
int red_glue_hsv(Vertex *v1, Vertex *v2, int *flag);
int red_glue_hvv(Vertex *v1, Vertex *v2, int *flag);
int red_glue_hmv(Vertex *v1, Vertex *v2, int *flag);
int red_glue_hde(Edge *e1, Edge *e2, Face *f1, Face *f2, Region **new_r, int *flag);
int red_glue_hse(Edge *e1, Edge *e2, Face *f1, Face *f2, Region **new_r, int *flag);
int red_glue_hve(Edge *e1, Edge *e2, Face *f1, Face *f2, Region **new_r, int *flag);
int red_glue_hme(Edge *e1, Edge *e2, Face *f1, Face *f2, Region **new_r, int *flag);
int red_glue_hdf(Face *f1, Face *f2, Region **r, int *flag);
int red_glue_hsf(Face *f1, Face *f2, Region **r, int *flag);
int red_glue_hvf(Face *f1, Face *f2, Region **r, int *flag);
int red_glue_hmf(Face *f1, Face *f2, Region **r, int *flag);

#endif
