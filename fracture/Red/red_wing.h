#ifndef RED_WING_H
#define RED_WING_H

// Wing searches and crack-side selection: where a new edge goes among the edges of a face at a
// vertex, where a new face goes among the faces around an edge, and which coincident crack copy
// of a vertex, edge or face a point or a new entity belongs to. Nothing here changes the model.

#include "Geo/geo_defs.h"
#include "Red/red_defs.h"
#include "Red/red_pnts.h"

/// The edge of f's loop at v met first when turning (CW: counter-clockwise, else clockwise)
/// from the direction towards the map point, among uses whose face use has orientation orient.
/// 1 with *l only for a vertex that is a vertex loop of f; 1 with e_wing null when no use has
/// the orientation. 0 after NOT_CHKEW_ONFACE or SAME_CHKEW_POSITION.
int red_chk_ewing(Vertex *v,
                  Face *f,
                  Orient orient,
                  Direction dir,
                  Map_pnt *coords,
                  Edge **e_wing,
                  Edgeuse **eu_wing,
                  Loop **l);
/// The face around e met first when turning from a new face with construction normal normal
/// inside region r, with its face-use side and shell; a wire edge of a shell of r gives that
/// shell and side UNSPECIFIED. 0 after NOT_CHKFW_SAMEREG, FND_CHKFW_SELFLOOP or
/// BAD_CHKFW_CONSTRNOR, or when a face normal cannot be had.
int
red_chk_fwing(Edge *e, Vertex *tail_v, float *normal, Region *r, Face **f, Orient *side, Shell **s);
/// red_chk_fwing for a face inside a region, comparing the angles of red_chk_fwing_angle.
int red_chk_in_fwing(Edge *e,
                     Vertex *tail_v,
                     float *normal,
                     GeoPoint *centroid,
                     Region *r,
                     Face **f,
                     Orient *side,
                     Shell **s);
/// Angle about e (tail_v to its other end) from the centroid to face f's side; normal and r
/// are not read. 0 after FND_CHKFW_SELFLOOP.
int red_chk_fwing_angle(
    Edge *e, Vertex *tail_v, float *normal, GeoPoint *centroid, Region *r, Face *f, float *angle);
/// The right and left faces of e on surface's surface, seen from the orient side (right: the
/// use starts at tail_v; without tail_v the first two faces met). 1 when one was found.
int red_chk_surffe(Edge *e,
                   Face *surface,
                   Orient orient,
                   Vertex *tail_v,
                   Face **right_f,
                   Face **left_f,
                   Loop **right_l,
                   Loop **left_l);
/// The right face of e, or of its other-side copy across an open crack boundary (then *e and
/// *tail_v become the copies). 1 when one was found.
int red_chk_ecrkside(
    Edge **e, Face *surface, Orient orient, Vertex **tail_v, Face **right_f, Loop **right_l);
/// Replaces *v by its crack copy when the copy, and not *v, lies on f, or, both lying on it,
/// when the copy's wing is nearer the map point's direction. 0 when neither lies on f.
int red_chk_vcrkside(Vertex **v, Face *f, Map_pnt *coords);
/// Sets *v to the main or other crack copy on whose side of the crack faces around its mesh
/// vertex the point lies; 0 when undecided and the vertex's own node normal is missing.
int red_chk_vmshcrkside(const GeoPoint *pt, Vertex **v);
/// Replaces *f_msh by its crack mate when the point lies on the mate's side (mesh level, which
/// stays current); 0 when its first vertex cannot be resolved.
int red_chk_fmshcrkside(const GeoPoint *pt, Face **f_msh);
/// The face use of f on whose side the point lies (by the plane of three of its first loop's
/// vertices); 0 with *fu_out null for a point on the plane.
int red_chk_fuptside(const GeoPoint *pt, Face *f, Faceuse **fu_out);
/// The faces swept around the common vertex of e1 and e2 from e1 to e2 on the surf_side face
/// uses, over manifold edges only; f1 is not read. 0 for edges with both ends or none in
/// common, no starting use, a non-manifold edge, or a full turn without meeting e2.
int red_i_manifsector(Edge *e1,
                      Edge *e2,
                      Face *f1,
                      Orient surf_side,
                      Vertex **common_vt,
                      int *num_faces,
                      Edgeuse **eu1);
/// The boundary edge, face and side from which the sector reaches ebdry_sector; 0 after
/// NONORIENT_FACE or when no side of either boundary edge reaches it.
int red_chk_manifsector(
    Edge *ebdry0, Edge *ebdry1, Edge *ebdry_sector, Edge **e1, Edge **e2, Face **f1, Orient *side);

#endif
