#ifndef GBL_AUTO_INT_H
#define GBL_AUTO_INT_H

// What the automatic propagation files of this module share: the counting rules of the edge
// subdivision, apart from the topology that feeds them, and small readers of the topology.

#include "Geo/geo_defs.h"
#include "Red/red_defs.h"
#include "Sas/sas_config.h"
#include "Sas/sas_defs.h"

#include <cstdint>
#include <vector>

namespace gbl_auto {

/// Segments of an edge of length len graded linearly from size big at one end to small at the
/// other (the element sizes falling by a constant slope, plus two); 1 when small reaches the
/// edge's length; ceil(len / small) when both sizes are equal.
int graded_count(double big, double small, double len);
/// Shares n segments over edges of the given lengths in proportion, trimming or raising one
/// per edge in turn from the first until they sum to n, then no edge below 1.
std::vector<int> share_counts(const std::vector<double> &lengths, int n);

using KeepLevel = RedKeepLevel;

/// The two end vertices of e (null where a use is missing).
inline void
ends_of(Edge *e, Vertex **v0, Vertex **v1)
{
  *v0 = *v1 = nullptr;
  Edgeuse *eu = e ? e->eeu_ptr : nullptr;
  if (!eu)
    return;
  if (eu->euvu_ptr)
    *v0 = eu->euvu_ptr->vuv_ptr;
  if (eu->eueu_mate_ptr && eu->eueu_mate_ptr->euvu_ptr)
    *v1 = eu->eueu_mate_ptr->euvu_ptr->vuv_ptr;
}

/// A vertex's coordinates (the origin for a vertex without a record).
inline GeoPoint
xyz(Vertex *v)
{
  GeoPoint p{0, 0, 0};
  if (v && v->a_ptr)
    sas_vertex(GET_XYZ, reinterpret_cast<Sas_arg>(v->a_ptr), reinterpret_cast<Sas_arg>(&p), 0, 0);
  return p;
}

} // namespace gbl_auto

#endif
