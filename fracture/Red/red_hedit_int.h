#ifndef RED_HEDIT_INT_H
#define RED_HEDIT_INT_H

// Helpers shared by the level-by-level edits of edges (subdivision, split, squeeze).

#include "Red/red_addmanif.h"
#include "Red/red_defs.h"
#include "Red/red_pnts.h"
#include "Sas/sas_config.h"
#include "Sas/sas_defs.h"

#include <vector>

/// Selects the model of level lv (GEO .. MSH).
inline void
rh_level(int lv)
{
  red_setmodel(static_cast<M_sub_type>(lv + 1));
}
/// The copy on the level below (lv GEO to SDV) and the parent on the level above (lv SDM to
/// MSH) of a region, face, edge or vertex; null when unset.
template <class T>
T *
rh_child(int lv, Desc_type kind, T *x)
{
  return reinterpret_cast<T *>(
      red_lvl_child(static_cast<Hchy_level>(lv), kind, reinterpret_cast<char *>(x)));
}
template <class T>
char *
rh_parent(int lv, Desc_type kind, T *x)
{
  return red_lvl_parent(static_cast<Hchy_level>(lv), kind, reinterpret_cast<char *>(x));
}
template <class T>
Desc_type
rh_pkind(int lv, Desc_type kind, T *x)
{
  return red_lvl_parent_kind(static_cast<Hchy_level>(lv), kind, reinterpret_cast<char *>(x));
}
/// Whether the entity of level lv (SDM to MSH) refines the inside of the face hf above it.
template <class T>
bool
rh_inside(int lv, Desc_type kind, T *x, Face *hf)
{
  return hf && rh_pkind(lv, kind, x) == FACE &&
         rh_parent(lv, kind, x) == reinterpret_cast<char *>(hf);
}
/// The faces, edges and vertices of the level's model in ring order from its first.
std::vector<Face *> rh_faces(int lv);
std::vector<Edge *> rh_edges(int lv);
std::vector<Vertex *> rh_verts(int lv);
/// Whether a descriptor is in use (not null and not released).
bool rh_alive(const void *d);
/// Announces a new face, edge or vertex of level lv to its attribute handler.
void rh_make(int lv, Desc_type kind, void *ent);
/// The make request of a face, edge or vertex of level lv.
Sas_message rh_make_entity_request(int lv, Desc_type kind);
/// The face's parameter box recomputed and stored.
void rh_store_box(Face *f);
/// The face's geometry descriptor, or null.
Fgeomdesc_attr *rh_fdesc(Face *f);
/// The element type of a mesh face recomputed from its corners and stored.
void rh_set_elem_type(Face *msh);
/// The split-mark requests of the vertices of one level (GEO, SDM, SRG).
struct RhSplitMark {
  Sas_handler h;
  Sas_message tst, get0, get1, clr;
};
RhSplitMark rh_split_mark(int lv);
/// The members of the entity's branch ring in ring order from its first (the entity alone
/// when it has no ring).
std::vector<Edge *> rh_edge_ring(Edge *e);
std::vector<Vertex *> rh_vertex_ring(Vertex *v);

/// The edge whose lower chains an edit works on: the main-side mate of an other-side edge,
/// else the first member of its branch ring, else the edge itself.
Edge *rh_resolve(Edge *e);
/// The edge's geometry operations, or null.
Egeomfunc *rh_edge_ops(Edge *e);
/// Gives the edge the straight line between its ends (in red_g_ve order) as its geometry.
void rh_store_line(Edge *e);
/// The SRG edge subdivided into its geometry's least number of segments (ratio 1.0, minimum
/// flag 1); red_sdv_ve's answer.
int rh_min_subdivide(Edge *srg);
/// Whether the edge's first use belongs to a shell.
bool rh_is_wire(Edge *e);
/// Number of edges at v.
int rh_edge_count(Vertex *v);
/// Whether exactly two edges meet at v.
bool rh_two_edges(Vertex *v);
/// The distinct edges at v, in the order of its use ring.
std::vector<Edge *> rh_edges_at(Vertex *v);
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
/// The corners' map points of a face of the type (the type's corner-parameter operation).
int rh_corner_map_points(Geo_type type, Tplgy_pts *vts, Intrp_pts *pts, Map_pnt *coords);
/// The SDM region holding the point (the free region when none does), its GEO parent and its
/// copies below; 0 when the SDM level has no region.
int rh_region_copies_at(GeoPoint cp, Region *r[5]);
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
