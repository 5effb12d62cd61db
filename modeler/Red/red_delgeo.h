#ifndef RED_DELGEO_H
#define RED_DELGEO_H

// The delete operators of the modeler's single-level kernel: a lone vertex, a vertex between two
// edges (the edges merged into one curve), an edge between two faces of one surface, a wire
// edge, an interface face, a face with every face on its geometry, the merge of two faces across
// an edge, and the two small kills of the patch replacement. Each answers 1 or 0 and leaves what
// it already killed or changed when it fails part-way.

#include "Red/red_defs.h"

/// Deletes a vertex that no edge uses (and its crack mate).
int red_d_gv(Vertex *v);
/// Deletes a vertex between exactly two edges; the edges become one B-spline edge through the
/// far vertices, interior points of both and the vertex. Every condition of the merge is
/// checked before an edge is changed, so a refusal leaves the model as it was.
int red_d_gve(Vertex *v);
/// The edge's geometry becomes the straight line between its vertices.
int red_bspltoline(Edge *e);
/// Deletes an edge between two faces on one geometry descriptor, merging the faces.
int red_d_ge(Edge *e);
/// Kills the manifold edge e so that its two faces become f.
int red_merge_face_topology(Edge *e, Face *f);
/// Deletes a wire edge.
int red_d_nm_ge(Edge *e);
/// Deletes an interface face alone on its surface and the edges it leaves superfluous.
int red_d_gintf(Face *f);
/// Deletes a face and every face on its geometry descriptor, all between the same regions.
int red_d_gf(Face *f);
/// Merges the two faces of a manifold edge into one face.
int red_mrg_gf(Edge *e);
/// Kills the face, keeping its edges (as wire edges where no other face uses them).
int red_del_face(Face *f);

#endif
