// Side counts of mapped faces: the loop is walked from the first corner, each edge adding its
// subdivision count to the side it lies on.

#include "Msh/msh_mapped.h"

#include "Msh/msh_loops.h"
#include "Sas/sas_config.h"
#include "Sas/sas_defs.h"

#include <cstdint>
#include <vector>

namespace {

int
srg_nseg(Edge *e)
{
  return static_cast<int>(reinterpret_cast<intptr_t>(
      sas_srg_edge(GET_NSEG_SE, reinterpret_cast<Sas_arg>(e->a_ptr), 0, 0, 0)));
}

// Counts of the n_corners sides of the face's only loop; 0 when the face has not one loop or a
// corner is not met in order.
int
side_counts(Face *f, Vertex **corners, int n_corners, int *n_seg)
{
  std::vector<Loop *> loops = f ? msh_loops_from_outer(f) : std::vector<Loop *>();
  if (loops.size() != 1)
    return 0;
  std::vector<Vertexuse *> uses = msh_loop_uses(loops[0]);
  const size_t n = uses.size();
  size_t start = n;
  for (size_t i = 0; i < n; ++i)
    if (uses[i]->vuv_ptr == corners[0]) {
      start = i;
      break;
    }
  if (start == n)
    return 0;
  std::vector<int> counts(size_t(n_corners), 0);
  int side = 0;
  for (size_t s = 0; s < n; ++s) {
    Vertexuse *vu = uses[(start + s) % n];
    if (vu->upptr != EDGEUSE || !vu->up.vueu_ptr || side >= n_corners)
      return 0;
    counts[size_t(side)] += srg_nseg(vu->up.vueu_ptr->eue_ptr);
    Vertex *next = uses[(start + s + 1) % n]->vuv_ptr;
    if (next == corners[(side + 1) % n_corners])
      ++side;
  }
  if (side != n_corners)
    return 0;
  for (int i = 0; i < n_corners; ++i)
    n_seg[i] = counts[size_t(i)];
  return 1;
}

} // namespace

int
msh_chk_bimap(Face *f_srg,
              Vertex **v_srg,
              int *n_seg,
              int * /*elem_type*/,
              int *loft,
              int *loft_dir,
              float *loft_ratio)
{
  *loft = 0;
  *loft_dir = 0;
  *loft_ratio = 0;
  if (!side_counts(f_srg, v_srg, 4, n_seg))
    return 0;
  return n_seg[0] == n_seg[2] && n_seg[1] == n_seg[3];
}

int
msh_chk_transmap(Face *f_srg, Vertex **v_srg, int *n_seg, int * /*n_nodes*/, int *trans_dir)
{
  if (!side_counts(f_srg, v_srg, 4, n_seg))
    return 0;
  const int *s = n_seg;
  if (s[0] != s[2] && s[1] != s[3])
    return 0;
  if (s[0] == s[2] && s[1] == s[3])
    return 0;
  int fine;
  if (s[0] == s[2]) {
    if (s[3] < s[1]) {
      if (s[1] != 2 * s[3])
        return 0;
      fine = 1;
    } else {
      if (s[3] != 2 * s[1])
        return 0;
      fine = 3;
    }
  } else {
    if (s[2] < s[0]) {
      if (s[0] != 2 * s[2])
        return 0;
      fine = 0;
    } else {
      if (s[2] != 2 * s[0])
        return 0;
      fine = 2;
    }
  }
  *trans_dir = fine;
  return 1;
}

int
msh_chk_trimap(Face *f_srg, Vertex **v_srg, int *n_seg, int * /*elem_type*/)
{
  if (!side_counts(f_srg, v_srg, 3, n_seg))
    return 0;
  return n_seg[0] == n_seg[1] && n_seg[1] == n_seg[2];
}

int
msh_chk_bimapcoll(Face *f_srg,
                  Vertex **v_srg,
                  int *n_seg,
                  int * /*elem_type*/,
                  int *loft,
                  float *loft_ratio)
{
  *loft = 0;
  *loft_ratio = 0;
  if (!side_counts(f_srg, v_srg, 3, n_seg))
    return 0;
  int first;
  if (n_seg[0] == n_seg[2])
    first = 0;
  else if (n_seg[1] == n_seg[0])
    first = 1;
  else if (n_seg[2] == n_seg[1])
    first = 2;
  else
    return 0;
  Vertex *v[3] = {v_srg[0], v_srg[1], v_srg[2]};
  int s[3] = {n_seg[0], n_seg[1], n_seg[2]};
  for (int i = 0; i < 3; ++i) {
    v_srg[i] = v[(first + i) % 3];
    n_seg[i] = s[(first + i) % 3];
  }
  return 1;
}
