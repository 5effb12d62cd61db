#ifndef RED_SUP_H
#define RED_SUP_H

// Support operations of the modeler's single-level kernel: region boxes, the sector of faces
// between two edges at a vertex, outside face uses, re-parameterising an edge curve by arc
// length, reversing edges and faces with their surface parameters.

#include "Red/red_collect.h"
#include "Red/red_defs.h"
#include "Red/red_pnts.h"

/// Recomputes and stores (SET_REGION_BOX) the box of every region of the current model but the
/// first; nothing without a current model.
void red_set_regbndbox(void);
/// The vertex v shared by e1 and e2 and the number of faces passed walking from e1's use of
/// orientation side starting at v to e2 across manifold edges; 0 for edges joining the same
/// two vertices (reported on standard output), without a common vertex or a manifold walk.
int red_i_manifsector(Edge *e1, Edge *e2, Orient side, Vertex **v, int *n, Edgeuse **eu);
/// Faces of the first region: SAME uses become OUTSIDE (mates INSIDE); OPPOSITE uses first have
/// their face reversed. The Hier form reverses no face. Both return 1.
int red_sup_SetOutsideFU(void);
int red_sup_HierSetOutsideFU(void);
/// Replaces e's curve by a B-spline through n points at equal arc length (n >= 2, else 0).
int red_reparm_spl(Edge *e, int n);
/// Reverses the orientation of every use of the edge, of both uses of the face. Return 1.
int red_reverse_eu_on_ge(Edge *edge);
int red_reverse_fu_on_gf(Face *face);
/// new_e gets a copy of e's geometry, its uses reversed when reverse is set. Returns 1.
int red_CopyEdgeGeometry(Edge *e, int reverse, Edge *new_e);
/// A B-spline edge whose curve runs against the description its last face gives between its
/// vertices, with a SAME first use, takes that description; the split marks of its vertices are
/// cleared. Returns 1 (nothing for another kind of edge).
int red_rev_edge_geom(Edge *e);
/// The (u, v) of v's first use on f into m->u, m->v; m's other members untouched.
void red_GetUVCoords_VonF(Vertex *v, Face *f, Map_pnt *m);
/// After f's parameterisation was reversed: the (u, v) of the vertex uses of its first use
/// mirrored in u (loops of 4 or more uses at u_min or u_max) or recomputed from the surface.
void red_reset_uvcoords(Face *f);
void red_reset_hier_uvcoords(Face *f);
/// Reverses the surface of a face that alone uses its descriptor, with its (u, v) and face
/// uses; 0, nothing changed, when another face shares the descriptor.
int red_rev_geoface(Face *f);
/// Each edge of the collection squeezed (red_sqz_ge) and, when that succeeds and the edge is
/// still there, its uses reversed. Returns 1.
int red_rev_edge(gblEdgeCollection *edges);
/// red_rev_geoface on every face of the collection, each refusal reported by its index.
/// Returns 1.
int red_rev_face(gblFaceCollection *faces);

#endif
