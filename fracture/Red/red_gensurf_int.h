#ifndef RED_GENSURF_INT_H
#define RED_GENSURF_INT_H

// What the two configurations' surface generators share: the outputs' reset and release, the
// interpolating curves of the sides that have no edge, and the corner list of a boundary.

#include "Red/red_gensurf.h"
#include "Spl/spl_defs.h"

#include <cstddef>
#include <vector>

namespace red_gensurf {

int near_int(float x);

void clear_outputs(Tplgy_pts *vts, Intrp_pts *pts);
void free_outputs(Tplgy_pts *vts, Intrp_pts *pts);

// Interpolating curves of the sides without an edge, owned here and freed with the object.
struct SideCurves {
  std::vector<Spl_crv> crv;
  std::vector<bool> made;

  SideCurves(int n, const int *found_edge, const Intrp_pts *edgpts_list);
  ~SideCurves();
  SideCurves(const SideCurves &) = delete;
  SideCurves &operator=(const SideCurves &) = delete;

  Spl_crv *at(int i)
  {
    return made[static_cast<std::size_t>(i)] ? &crv[static_cast<std::size_t>(i)] : nullptr;
  }
};

// Step 2 of both generators: one point per position, in walking order from `first`.
int corner_list(int n,
                int first,
                Vertex **v_list,
                const int *found_vert,
                const int *found_edge,
                const Intrp_pts *edgpts_list,
                Tplgy_pts *vts);

} // namespace red_gensurf

#endif
