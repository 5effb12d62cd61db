#ifndef RED_DELMANIF_H
#define RED_DELMANIF_H

// Deletion carried down the levels: isolated vertices, edges (merging their two faces into the
// right one on every level below), mesh vertices, and the refinement that a level made inside a
// face of the level above (its area). Each selects the levels it works on and leaves the last
// one it touched current. A failure part-way is not undone; it answers 0 at once.

#include "Red/red_defs.h"
#include "Red/red_hedit.h"
#include "Red/red_pnts.h"

// ---- Areas ----

/// Removes the SDM area of every SDM face inside the GEO face, its SRG area; 1, 0 on failure.
int red_d_hsdmarea(Face *f_geo);
/// Removes the SDM edges inside f_geo that touch its edge e_geo, then the edges left dangling;
/// with no SDM edge inside f_geo the SRG areas along e_geo instead. 1, 0 on failure.
int red_d_locsdmarea(Edge *e_geo, Face *f_geo);
/// The SRG areas along the SDM copy of e_geo in the SDM faces inside f_geo; 1, 0 on failure.
int red_d_hlocsdmarea(Edge *e_geo, Face *f_geo);
/// Removes every SRG edge inside the SDM face (and below), or, with none, the mesh of its SDV
/// face; 1, 0 on failure.
int red_d_srgarea(Face *sdm_face);
/// Removes the SRG edges inside f_sdm that touch its edge e_sdm and those left dangling; with no
/// SRG edge inside f_sdm the mesh of its SDV face. 1, 0 on failure.
int red_d_locsrgarea(Edge *e_sdm, Face *f_sdm);
/// Removes the surface mesh under an SRG face: 1 when there was one, 0 when not, -1 on failure.
int red_d_srgmesh(Face *f_srg);
/// Removes the volume meshes of the SDV regions beside the SDV face and its surface mesh: 1
/// when mesh edges were deleted, 0 when it carried none, -1 on failure.
int red_d_mesharea(Face *sdv_face);
/// 1 when no interior edge of the SDM (SRG) face dangles; else 0 with *v its free end.
int red_i_homogsdmface(Face *f, Vertex **v);
int red_i_homogsrgface(Face *f, Vertex **v);

// ---- Vertices and edges ----

/// An isolated vertex of GEO (with its crack or branch mates) or SDM and its copies below; 0
/// when it still has an edge (no message), CHILD_VERTEX for an SDM copy of a GEO vertex.
int red_d_gv(Vertex *v);
int red_d_dv(Vertex *v);
/// An isolated vertex of SDM, SRG, SDV, MSH and its copies below; 0 when it has an edge.
int red_d_hdv(Vertex *v);
int red_d_hsv(Vertex *v);
int red_d_hvv(Vertex *v);
int red_d_hmv(Vertex *v);
/// Deletes a GEO edge on all levels, its right face surviving; refusals NON_MANIF_DE,
/// NOT_ONSURF_DE, CRKFRNT_DE_EDGE, CRKEDGE_DE_EDGE change nothing.
int red_d_ge(Edge *e);
/// The SDM copy of a GEO edge being deleted, and below; f_geo the surviving GEO face.
int red_d_hde(Edge *e_geo, Face *f_geo);
/// Deletes an SDM edge on SDM and below (CHILD_EDGE for a copy of a GEO edge).
int red_d_de(Edge *e);
/// The SRG copy of an SDM edge being deleted, and below; f_sdm the surviving SDM face.
int red_d_hse(Edge *e_sdm, Face *f_sdm);
/// Deletes an SRG edge on SRG and below (CHILD_EDGE for a copy of an SDM edge).
int red_d_se(Edge *e);
/// The SDV and MSH copies of an SRG edge being deleted; f_srg the surviving SRG face.
int red_d_hve(Edge *e_srg, Face *f_srg);
/// Deletes a mesh edge inside an SDV face (CHILD_EDGE for any other).
int red_d_me(Edge *e);
/// Deletes the mesh vertex at the point (NO_DV_VERTFOUND, CHILD_VERTEX).
int red_d_mv(Map_pnt *coords);
/// Moves the mesh vertex at the old point to the new one on the same face (MOVE_OFF_FACE).
int red_move_mv(Map_pnt *coord_orig, Map_pnt *coord_new);
/// After a merge of GEO (SDM) faces: the children of dele_face on the level below take
/// surv_face as their parent.
void red_chg_hierptrdelgeof(Face *surv_face, Face *dele_face);
void red_chg_hierptrdelsdmf(Face *surv_face, Face *dele_face);

// ---- Geometry vertices between two edges, geometry faces ----

/// Gives the GEO edge, and its SDM and SRG copies, the straight line between its ends.
void red_bspltoline(Edge *e);
/// Removes the GEO vertex between exactly two GEO edges on all levels, the two edges joined into
/// one B-spline edge through the old position; 0 with nothing changed for another number of
/// edges, 0 with the edges' geometry given back when the join fails. GEO is left current.
int red_d_gve(Vertex *v);
/// Deletes the GEO face and every other GEO face on its surface on all levels (their edges stay)
/// and joins the two regions; 0 with nothing changed when a face on the surface lies between
/// other regions, or the same ones in the other order.
int red_d_gf(Face *f_geo);

#endif
