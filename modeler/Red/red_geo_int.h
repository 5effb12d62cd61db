#ifndef RED_GEO_INT_H
#define RED_GEO_INT_H

// Shared by the modeler's add, split and delete operators only: attribute requests on the
// geometry-level records (descriptors, kinds, split marks, crack numbers, boxes) and the edge
// and vertex walks they repeat.

#include "Red/red_adj.h"
#include "Red/red_genops_int.h"
#include "Sas/sas_config.h"

#include <cstdint>
#include <vector>

inline Edge_attrib *
rg_eatt(Edge *e)
{
  return e ? reinterpret_cast<Edge_attrib *>(e->a_ptr) : nullptr;
}
inline Face_attrib *
rg_fatt(Face *f)
{
  return f ? reinterpret_cast<Face_attrib *>(f->a_ptr) : nullptr;
}
/// The edge's geometry descriptor, or null.
inline Egeomdesc_attr *
rg_edesc(Edge *e)
{
  return e && e->a_ptr ? reinterpret_cast<Egeomdesc_attr *>(
                             sas_edge(GET_E_GEOMDESC, go_arg(e->a_ptr), 0, 0, 0))
                       : nullptr;
}
inline Geo_type
rg_etype(Edge *e)
{
  return static_cast<Geo_type>(
      reinterpret_cast<intptr_t>(sas_edge(GET_E_GEOTYPE, go_arg(e->a_ptr), 0, 0, 0)));
}
inline Geo_type
rg_ftype(Face *f)
{
  return static_cast<Geo_type>(
      reinterpret_cast<intptr_t>(sas_face(GET_F_GEOTYPE, go_arg(f->a_ptr), 0, 0, 0)));
}
/// The edge's geometry set to kind with the point record (the record is not freed).
inline void
rg_set_egeom(Edge *e, Geo_type kind, Intrp_pts *pts)
{
  sas_edge(SET_E_GEOTYPE, go_arg(e->a_ptr), kind, go_arg(pts), 0);
}

// ---- Split marks of geometry-level vertices ----

inline bool
rg_is_split(Vertex *v)
{
  return v && v->a_ptr && reinterpret_cast<Vertex_attrib *>(v->a_ptr)->data &&
         sas_geo_vertex(TST_SPLIT_GV, go_arg(v->a_ptr), 0, 0, 0) != nullptr;
}
inline Edge *
rg_split_edge(Vertex *v, int which)
{
  return reinterpret_cast<Edge *>(
      sas_geo_vertex(which == 0 ? GET_GV_GE0 : GET_GV_GE1, go_arg(v->a_ptr), 0, 0, 0));
}
/// Where the split vertex v records old as one of its two edges, it records now instead.
inline void
rg_rename_split(Vertex *v, Edge *old, Edge *now)
{
  if (!rg_is_split(v))
    return;
  if (rg_split_edge(v, 0) == old)
    sas_geo_vertex(SET_GV_GE0, go_arg(v->a_ptr), go_arg(now), 0, 0);
  else if (rg_split_edge(v, 1) == old)
    sas_geo_vertex(SET_GV_GE1, go_arg(v->a_ptr), go_arg(now), 0, 0);
}

// ---- Walks ----

/// The number of edges at v.
inline int
rg_edge_count(Vertex *v)
{
  int n = 0;
  if (v)
    red_g_nev(v, &n);
  return n;
}
/// The end of e that is not v (v itself for a self-loop).
inline Vertex *
rg_other_end(Edge *e, Vertex *v)
{
  Vertex *a = nullptr, *b = nullptr;
  red_g_ve(e, &a, &b);
  return a == v ? b : a;
}
/// The edge at v other than e, when v has exactly two; else null.
Edge *rg_other_edge(Vertex *v, Edge *e);
/// The edges of the face's first loop in loop order (none for a vertex loop).
std::vector<Edge *> rg_loop_edges(Face *f);

#endif
