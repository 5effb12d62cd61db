#ifndef RED_EDGE_EDIT_UTIL_H
#define RED_EDGE_EDIT_UTIL_H

// Helpers of the tests of the level-by-level edge edits: the checkers after a step, the edges
// of a level, positions, ends and the subdivision record of an edge.

#include "Red/red_adj.h"
#include "Red/test/red_edit_util.h"
#include "Red/test/red_hier_fixture.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_geomdesc.h"

#include <cstdint>
#include <vector>

namespace red_edge_test {

inline Sas_arg
a(const void *p)
{
  return reinterpret_cast<Sas_arg>(p);
}

/// The crack code of an edge or vertex of the current level.
inline int
code_of(Edge *e)
{
  return static_cast<int>(
      reinterpret_cast<intptr_t>(sas_edge(GET_FRAC_CODE, a(e->a_ptr), 0, 0, 0)));
}
inline int
code_of(Vertex *v)
{
  return static_cast<int>(
      reinterpret_cast<intptr_t>(sas_vertex(GET_FRAC_CODE, a(v->a_ptr), 0, 0, 0)));
}

/// The kernel checker and the level-link checker after a step.
inline void
check_all(const char *step)
{
  RedEdit::check(step);
  EXPECT_EQ(red_hier_report(), "") << "after " << step;
}

inline std::vector<Edge *>
edges_of(M_sub_type lv)
{
  std::vector<Edge *> out;
  Edge *first = red_hier_model(lv)->me_ptr;
  for (Edge *e = first; e; e = e->e_next == first ? nullptr : e->e_next)
    out.push_back(e);
  return out;
}

inline GeoPoint
xyz(Vertex *v)
{
  GeoPoint p{0, 0, 0};
  sas_vertex(GET_XYZ, a(v->a_ptr), a(&p), 0, 0);
  return p;
}

/// The vertex of the edge's first use, and its other end.
inline Vertex *
start_of(Edge *e)
{
  return e->eeu_ptr->euvu_ptr->vuv_ptr;
}
inline Vertex *
far_of(Edge *e)
{
  Vertex *v0 = nullptr, *v1 = nullptr;
  red_g_ve(e, &v0, &v1);
  return v0 == start_of(e) ? v1 : v0;
}

inline Egeomdesc_attr *
desc_of(Edge *e)
{
  return reinterpret_cast<Egeomdesc_attr *>(sas_edge(GET_E_GEOMDESC, a(e->a_ptr), 0, 0, 0));
}

/// Number of segments recorded on an SRG edge.
inline int
nseg(Edge *srg)
{
  return static_cast<int>(
      reinterpret_cast<intptr_t>(sas_srg_edge(GET_NSEG_SE, a(srg->a_ptr), 0, 0, 0)));
}

} // namespace red_edge_test

#endif
