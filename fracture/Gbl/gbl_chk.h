#ifndef GBL_CHK_H
#define GBL_CHK_H

// Questions the commands, collectors and crack functions ask about the model before they act:
// where a point lies, which faces of one surface carry a mapped point, whether points lie in
// one region, whether a chain of edges forms a face, a region boundary or a patch, which
// geometry and tolerance an interface face needs, which faces two vertices share, whether the
// model is closed and its levels homogeneous. A check given a level makes that level current
// and leaves it so (another value leaves the current level). Answers are 1 (yes) or 0; the
// messages named go to the message hook as information. Nothing is allocated for the caller
// except the vertex array of gbl_chk_planintrface.

#include "Elc/elc_defs.h"
#include "Gbl/gbl_collect.h"
#include "Gbl/gbl_sbdv.h"
#include "Geo/geo_defs.h"
#include "Red/red_defs.h"
#include "Red/red_pnts.h"
#include "Sas/sas_config.h"

/// A point of a polyline and the region it was assigned to.
typedef struct _reg_pnt {
  Map_pnt pt;
  Region *reg;
} Reg_pnt;

/// The kernel's level of a hierarchy level; GEN_MODEL for any other value.
M_sub_type gblGetModelType(Hchy_level hchy_level);

// ---- Points ----

/// 1 with the vertex within the tolerance cube of pt (pt snapped onto it).
int gbl_chk_vertex(Hchy_level level, float *tol, GeoPoint *pt, Vertex **v);
/// *r the region containing pt; 1 when that is not the free region.
int gbl_chk_region(Hchy_level level, GeoPoint *pt, Region **r);
/// 1 when pt lies inside r.
int gbl_chk_cur_region(Hchy_level level, GeoPoint *pt, Region *r);
/// 6 at a vertex of the map point's face, 5 near one of its boundary edges, else 3; the point
/// is not changed.
int gbl_chk_mapcoords(Hchy_level level, Map_pnt *coords);
/// 6 near a vertex (*v), 5 near an edge (*e), 3 on a face (*f, coords->face), 1 inside a region
/// (*r), 0 nowhere; the point moves onto what was found; only that one output is written.
int gbl_chk_point(
    Hchy_level level, float *tol, Map_pnt *coords, Vertex **v, Edge **e, Face **f, Region **r);
/// The face of the surface fdesc that carries the map point (inside, else within the
/// parameter band of its boundary, the point then re-evaluated); 0 with *f null.
int gbl_chk_mapface(Hchy_level level, Map_pnt *coords, Fgeomdesc_attr *fdesc, Face **f);
/// Every such face, each once, into f_list (capacity *n_faces on entry, count on return);
/// 0 when one more would not fit.
int gbl_chk_allmapfaces(
    Hchy_level level, Map_pnt *coords, Fgeomdesc_attr *fdesc, int *n_faces, Face **f_list);
/// The boundary edge of the map point's face near the point; 1 when one was found.
int gbl_chk_mapedge(Hchy_level level, Map_pnt *coords, Edge **e);
/// 1 when the request's segment count is at least the least number of segments the edge's
/// geometry allows; 0 below it, or for a request without an edge with geometry.
int gbl_chk_eminsdv(SbdvData *sbdv);
/// The mouth chain of a crack to nucleate, checked on the current level: 1 when its n_crke
/// edges (reordered) form one open manifold chain; v_list gets the inner vertices, v_begin and
/// v_end the end vertices with their coordinates. 0 for an empty or refused chain.
int gbl_chk_crkedge(CrkNclDsc *crkdata);
/// As gbl_chk_crkedge, the chain possibly closed: *loop_state 1 open, 2 closed.
int gbl_chk_crkedgeloop(CrkNclDsc *crkdata, int *loop_state);
/// 1 when count is positive and the edges form one open manifold chain (vertices gets the
/// inner vertices, *begin and *end the ends).
int gbl_chk_edgelist(Edge **edges, int count, Vertex **vertices, Vertex **begin, Vertex **end);
/// The circular crack front from tip0 to tip1 through the height of midpt, points toler apart
/// (the list is allocated by the call, freed with utl_free); 0 for a degenerate arc.
int gbl_chk_circfrnpts(
    GeoPoint *tip0, GeoPoint *tip1, GeoPoint *midpt, float toler, Intrp_pts *frntpts);
/// 1 when vpt->vertex, or its crack mate or a member of its branch ring (which then replaces
/// it), is used in region r.
int gbl_chk_vr(Region *r, VtxPnt *vpt);
/// Assigns every point a region so that the polyline through them can be built in one;
/// reg_pts has n_pts entries. *n_reg the number of regions counted; 0 when the first point
/// lies in no region.
int gbl_chk_PtsInSameReg(Hchy_level level,
                         int n_pts,
                         GeoPoint *pts,
                         float *tol,
                         Reg_pnt *reg_pts,
                         int *n_reg,
                         int chk_face);
/// The edge of the list whose nearest point lies nearest to pt, with that point; 0 when none
/// can be projected.
int gbl_chk_clstptelist(int n, Edge **e_list, GeoPoint *pt, EdgPnt *edge_pt);

// ---- Model ----

/// Centre and half of the largest extent of the geometry-level model box.
int gbl_chk_modelsize(float *center, float *half_size);
/// The geometry-level edges that only one face meets, once (where the faces do not close a
/// solid): the first room of them into edges; their number. The GEO level is left current.
int gbl_chk_open_edges(Edge **edges, int room);
int gbl_chk_closemodel(void);
int gbl_chk_closeregion(void);
int gbl_chk_homogfaces(Hchy_level level);
int gbl_chk_homogregions(Hchy_level level);
/// The mesh face carrying the map point and its boundary-element type; 0 when there is none.
int gbl_chk_bemelmtype(Map_pnt *coords, Face **f, Mesh_f_type *elem_type);
/// On the mesh level: the probable face when it contains the point, else the face that does;
/// 0 with "point is not on given surface".
int gbl_chk_mshface(Map_pnt *coords, Face *probable, Face **f);
/// The region of the current level with that id, and the level.
int gbl_chk_RegID(int id, RegData *reg);
/// Regions of the current level other than the free and crack regions: their number and the
/// last one; and all of them into regions (0 when there are more than n_reg).
int gbl_chk_NumReg(int *n_reg, Region **only_reg);
int gbl_chk_GetReg(int n_reg, Region **regions);

// ---- Chains of edges ----

int gbl_chk_face_edges(EdgeData *edge_data, int num_edges, Vertex **v_begin, Vertex **v_end);
int gbl_chk_reg_edges(EdgeData *edge_data, int num_edges, Region **region);
int gbl_chk_corners(
    int num_edges, EdgeData *edge_data, VtData *v_corner, int *n_corners, Vertex *v_b, Vertex *v_e);
int gbl_chk_patch(int n_edges, EdgeData *edge_data, int n_corners, int *face_type);
int gbl_chk_shcrk_edges(int n_edges, Edge **edges, Vertex **v_begin, Vertex **v_end);
/// 1 when every face has one of the edges on its first loop.
int gbl_chk_faces_on_edges(int n_edges, Edge **edges, int n_faces, Face **faces);
/// The first edge of the list that meets the plane, with the point and ratio of the meeting.
int gbl_chk_intsctplanelist(int n, Edge **e_list, GeoNormPlane *plane, EdgPnt *edge_pt);

// ---- Vertices, edges and common faces ----

int gbl_chk_enormal(EdgPnt *edge_pt, GeoPoint *normal);
int gbl_chk_vnormal(VtxPnt *vpt, GeoPoint *normal);
void gbl_chk_vcoords(Vertex *v, GeoPoint *coords);
/// A face used by both vertices: mapline->pt0 and pt1 on it at v0 and v1, their parameter
/// tolerances from the caller's pt0.c_tol. 0 when they share none.
int gbl_chk_cmnface(Vertex *v0, Vertex *v1, MapLine *mapline);
/// The same over main-side crack faces.
int gbl_chk_cmncrkface(Vertex *v0, Vertex *v1, MapLine *mapline);
/// pt0 a copy of pt1 moved to v0 on pt1's face; 0 when v0 has no use on it.
int gbl_chk_cmnfacevpt(Vertex *v0, Map_pnt *pt1, Map_pnt *pt0);
/// The common face of the two vertices (*face_found) and the edge joining them (*edge_found).
int gbl_chk_cmnfaceedge(
    Vertex *v0, Vertex *v1, int *face_found, MapLine *mapline, int *edge_found, Edge **e);
int gbl_chk_cmncrkfaceedge(
    Vertex *v0, Vertex *v1, int *face_found, MapLine *mapline, int *edge_found, Edge **e);

/// The map points of the corner vertex of an edge on the edge's two faces (pt0 on the first,
/// pt1 on the second, tolerance from pts->pt0.c_tol); 0 unless the edge has exactly two faces
/// and ends at the corner.
int gbl_chk_cornermappt(Edge *e, Vertex *corner, MapLine *pts);
/// The map points of the corner vertex of an edge (pt0) and of the vertex v (pt1) on the first
/// face of the edge that v also lies on; 0 when there is none.
int gbl_chk_cornervert(Edge *e, Vertex *corner, Vertex *v, MapLine *pts);

// ---- Interface faces ----

int gbl_chk_ecircuit(IntrFcBdyDsc *f_bdry);
int gbl_chk_intrfacetype(IntrFcBdyDsc *f_bdry, GeoPoint *pts);
/// The tolerance, corner list and grid of a new interface face; vts->points of the plane form
/// is a new array (utl_free).
int gbl_chk_planintrface(IntrFcBdyDsc *f_bdry, float *tol, Tplgy_pts *vts, Intrp_pts *pts);
int gbl_chk_bsplintrface(IntrFcBdyDsc *f_bdry, float *tol, Tplgy_pts *vts, Intrp_pts *pts);
int gbl_chk_bzieintrface(IntrFcBdyDsc *f_bdry, float *tol, Tplgy_pts *vts, Intrp_pts *pts);

#endif
