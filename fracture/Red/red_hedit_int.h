#ifndef RED_HEDIT_INT_H
#define RED_HEDIT_INT_H

// Helpers shared by the level-by-level edits of edges (subdivision, split, squeeze).

#include "Red/red_defs.h"
#include "Red/red_pnts.h"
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

/// The corner parameters and the construction point of a face of the type; the answer of the
/// type's corner-parameter operation (0 for a type that is no face type).
int
rh_corner_parameters(Geo_type type, Tplgy_pts *vts, Intrp_pts *pts, Map_pnt *coords, GeoPoint *cp);
/// The make request of the kind on level lv (GEO to MSH): MAKE_GEO_REGION .. MAKE_MSH_VERTEX.
Sas_message rh_make_request(int lv, Desc_type kind);
/// The level records, shared geometry and links of a face just made on level top (GEO, or SDM
/// for a subdomain cut, whose top entities get r_geo as parent) and on every level below:
/// nf[lv] the face, edges[lv]/verts[lv] its sides and corners, fe_top/fv_top the found flags of
/// the top level (0: made by the call).
void rh_new_face_records(Hchy_level top,
                         Face *const nf[5],
                         Geo_type type,
                         Tplgy_pts *vts,
                         Intrp_pts *pts,
                         Map_pnt *coords,
                         int n,
                         const std::vector<Edge *> edges[5],
                         const int *fe_top,
                         const std::vector<Vertex *> verts[5],
                         const int *fv_top,
                         Region *r_geo);
/// After the face closed a volume on levels top..MSH (nr[lv] cut from r[lv], constsh/ns the
/// shells the kernel reported): level records and links of the new regions, enclosed shells
/// moved, both boxes of level top stored on every level. 0 when a level made no region.
int rh_new_regions(Hchy_level top,
                   Region *const r[5],
                   Region *const nr[5],
                   Shell *const constsh[5],
                   Shell *const ns[5],
                   Region *r_geo);

#endif
