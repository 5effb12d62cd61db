// The boundary circuit of a ring of picked vertices: crack-side copies resolved, the existing
// edges between neighbours found. Kept apart from the surface generators because it needs the
// crack codes and branch rings of the fracture program.

#include "Red/red_gensurf.h"

#include "Red/red_geom_int.h"
#include "Red/red_locate.h"
#include "Red/red_wing.h"
#include "Sas/sas_fraccode.h"

namespace {

// A vertex on the main side of a crack, or in a branch ring, stands for several coincident
// copies; the ring must name the copy on the face's side before edges can be looked up.
bool
vertex_needs_side_choice(Vertex *v)
{
  return sas_GetDSvt(v) == sMain || sas_VtHasBranchMate(v);
}

} // namespace

int
red_get_ecircuit(
    int n_verts, int *n_found_e, Vertex **v_list, Edge **e_list, int *found_vert, int *found_edge)
{
  // A vertex standing for several coincident copies is replaced by the copy on the side of
  // the ring's centroid before edges are looked up.
  bool choose = false;
  GeoPoint centroid{0, 0, 0};
  int n_pos = 0;
  for (int i = 0; i < n_verts; ++i)
    if (found_vert[i] && v_list[i]) {
      choose = choose || vertex_needs_side_choice(v_list[i]);
      GeoPoint p;
      red_geom_vertex_xyz(v_list[i], &p);
      centroid = GeoPoint{centroid.x + p.x, centroid.y + p.y, centroid.z + p.z};
      ++n_pos;
    }
  if (choose) {
    const float k = 1.0f / static_cast<float>(n_pos);
    centroid = GeoPoint{centroid.x * k, centroid.y * k, centroid.z * k};
    for (int i = 0; i < n_verts; ++i)
      if (found_vert[i] && v_list[i] && vertex_needs_side_choice(v_list[i]) &&
          !red_chk_vmshcrkside(&centroid, &v_list[i]))
        return 0;
  }
  int count = 0;
  for (int i = 0; i < n_verts; ++i) {
    const int j = (i + 1) % n_verts;
    if (!(found_vert[i] && found_vert[j]))
      continue;
    Face *f = nullptr;
    red_chk_ev(v_list[i], v_list[j], &e_list[i], &found_edge[i], &f);
    if (found_edge[i])
      ++count;
  }
  *n_found_e = count;
  return 1;
}
