#ifndef RED_STDCRK_H
#define RED_STDCRK_H

// Standard crack shapes built from existing GEO edges and front points, inserted face by face
// on all five levels: the surface-loop crack, the part-through and corner cracks on a
// crack-edge line, the embedded penny crack, and a surface crack extended by a new face. Every
// later face of a shape is a surface crack on the edges it shares with the faces before it, so
// the faces join into one crack surface. Faces inserted before a failure stay in the model.
// A point list of a front runs as its Intrp_pts says: n intervals, n + 1 points.

#include "Geo/geo_defs.h"
#include "Odcp/odc_defs.h"
#include "Red/red_pnts.h"
#include "Sas/sas_config.h"

/// A surface-loop crack along the chain e_crk of n_crke GEO edges (state 1 open, 2 closed;
/// v_crk its n_crke + 1 or n_crke vertices, vertex i at the start of edge i): patch i (vts[i],
/// pts[i], four corners: chain vertex i, i + 1, then the inner corners next to i + 1 and i) is
/// one B-spline face pair; the chain is the mouth, the patches' inner sides the front. 0, with
/// nothing changed, when a chain edge is already a crack-surface, mouth or branch edge.
int red_a_loopcrk(OdcObject crk,
                  int n_crke,
                  Edge **e_crk,
                  Vertex **v_crk,
                  Vertex *tip0,
                  Vertex *tip1,
                  Tplgy_pts *vts,
                  Intrp_pts *pts,
                  int state);

/// A part-through crack: one B-spline face whose mouth is the crack-edge line (n_crke edges
/// from tip0 to tip1, v_crk the n_crke - 1 vertices between them) and whose front is one new
/// edge through the front points (from tip1 back to tip0); its corners are the tips and the
/// two corner vertices, corner0 before corner1 along the line (CORNCRK_V_NOTFOUND otherwise).
int red_ncl_partthrucrk(OdcObject crk,
                        int n_crke,
                        Edge **e_crk,
                        Vertex **v_crk,
                        Vertex *tip0,
                        Vertex *tip1,
                        Vertex *corner0,
                        Vertex *corner1,
                        Intrp_pts *frntpts);
/// A corner crack about the line vertex corner (at least two edges from each tip): a fan of one
/// to three Bezier triangles by the angle at the corner, then one B-spline face out to the
/// front points (from tip1 back to tip0). Refusals CORNCRK_REQ_4_EDGS, CORNCRK_V_NOTFOUND,
/// BAD_CORNCRK_V and BAD_CORNCRK_RADIUS.
int red_ncl_pennysurfcrk(OdcObject crk,
                         int n_crke,
                         Edge **e_crk,
                         Vertex **v_crk,
                         Vertex *tip0,
                         Vertex *tip1,
                         Vertex *corner,
                         Intrp_pts *frntpts);
/// A surface-loop crack on the chain (checked and ordered here: e_crk is reordered, v_crk,
/// which needs n_crke + 1 entries, receives its vertices): patch i runs from chain vertex i and
/// i + 1 straight to their front points (front point k for vertex k) and between those. A
/// failed insertion is reported as ERR_ADD_LOOPCRK.
int red_ncl_surfloopcrk(OdcObject crk,
                        int n_crke,
                        Edge **e_crk,
                        Vertex **v_crk,
                        Vertex *v_begin,
                        Vertex *v_end,
                        Intrp_pts *frntpts);
/// An embedded penny crack about center with the front points frnt[0..3] in order around it:
/// four Bezier triangles of an inner disc, then four B-spline patches of the ring out to the
/// four elliptical outer arcs, inserted in that order.
int red_ncl_intrpennycrk(OdcObject crk, float tol, GeoPoint *center, GeoPoint *frnt);

/// Extends the surface crack whose front old_front (n_old edges from old_tip0 to old_tip1) is
/// by one B-spline face out to the crack-edge extensions (ext0 from old_tip0, ext1 from
/// old_tip1) and the new front through frntpts (from the new tip at ext0's end to that at
/// ext1's); a side whose extension turns at a corner away from the crack is cut off the new face
/// again between its old and new tip.
int red_prpg_surfcrk(int n_old,
                     Edge **old_front,
                     Vertex *old_tip0,
                     Vertex *old_tip1,
                     int n_ext0,
                     Edge **ext0,
                     int n_ext1,
                     Edge **ext1,
                     Intrp_pts *frntpts);
/// Joins two neighbouring surface cracks by one extension: the old front is front0, the edges
/// between the cracks, then front1. 1 when red_prpg_surfcrk answered 1, else 0.
int red_prpgmrg_surfcrk(int n_front0,
                        Edge **front0,
                        Vertex *old_tip0,
                        int n_front1,
                        Edge **front1,
                        Vertex *old_tip3,
                        int n_ext0,
                        Edge **ext0,
                        int n_between,
                        Edge **between,
                        int n_ext3,
                        Edge **ext3,
                        Intrp_pts *frntpts);
/// The new face of an extension: extensions and old front as its mouth, closed by a new front
/// edge through frntpts, with corners at both new tips and at corner0 and corner1; the crack
/// object is that of the old front, or a new one of the surface-crack class.
int red_prpg_bsplsurfcrk(int n_old,
                         Edge **old_front,
                         Vertex *old_tip0,
                         Vertex *old_tip1,
                         Vertex *new_tip0,
                         Vertex *new_tip1,
                         int n_ext0,
                         Edge **ext0,
                         int n_ext1,
                         Edge **ext1,
                         Intrp_pts *frntpts,
                         Vertex *corner0,
                         Vertex *corner1);

/// The class whose factory "new" makes the surface-crack objects of red_prpg_bsplsurfcrk (null
/// at start: no object can be made).
void red_set_surfcrk_class(OdcClass cls);

#endif
