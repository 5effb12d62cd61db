// The boundary circuit of a ring of picked vertices: crack-side copies resolved, the existing
// edges between neighbours found. Kept apart from the surface generators because it needs the
// crack codes and branch rings of the fracture program.

#include "Red/red_gensurf.h"

#include "Red/red_geom_int.h"
#include "Sas/sas_fraccode.h"

namespace {

// A vertex on the main side of a crack, or in a branch ring, stands for several coincident
// copies; the ring must name the copy on the face's side before edges can be looked up.
bool
vertex_needs_side_choice(Vertex *v)
{
  return sas_GetDSvt(v) == sMain || sas_VtHasBranchMate(v);
}

// The edge joining v0 and v1, found over the edge uses at v0.
Edge *
edge_between(Vertex *v0, Vertex *v1)
{
  if (!v0 || !v1 || !v0->vvu_ptr)
    return nullptr;
  constexpr int kMaxWalk = 1 << 24;
  Vertexuse *vu0 = v0->vvu_ptr, *vu = vu0;
  int k = 0;
  do {
    if (vu->upptr == EDGEUSE && vu->up.vueu_ptr) {
      Edge *e = vu->up.vueu_ptr->eue_ptr;
      Vertex *a, *b;
      red_geom_edge_verts(e, &a, &b);
      if ((a == v0 && b == v1) || (a == v1 && b == v0))
        return e;
    }
    vu = vu->vu_next;
  } while (vu && vu != vu0 && ++k < kMaxWalk);
  return nullptr;
}

} // namespace

int
red_get_ecircuit(
    int n_verts, int *n_found_e, Vertex **v_list, Edge **e_list, int *found_vert, int *found_edge)
{
  // Choosing the copy on the side of the ring's centroid needs the kernel's crack-side test,
  // which this build does not have yet: such a ring is refused rather than resolved wrongly.
  for (int i = 0; i < n_verts; ++i)
    if (found_vert[i] && v_list[i] && vertex_needs_side_choice(v_list[i]))
      return 0;
  int count = 0;
  for (int i = 0; i < n_verts; ++i) {
    const int j = (i + 1) % n_verts;
    if (!(found_vert[i] && found_vert[j]))
      continue;
    Edge *e = edge_between(v_list[i], v_list[j]);
    found_edge[i] = e ? 1 : 0;
    if (e) {
      e_list[i] = e;
      ++count;
    }
  }
  *n_found_e = count;
  return 1;
}
