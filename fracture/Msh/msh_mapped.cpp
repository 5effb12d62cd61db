// Side counts of mapped faces: the loop is walked from the first corner, each edge adding its
// subdivision count to the side it lies on.

#include "Msh/msh_mapped.h"

#include "Msh/msh_face.h"
#include "Msh/msh_gen2d.h"
#include "Msh/msh_int.h"
#include "Msh/msh_loops.h"
#include "Red/red_hedit.h"
#include "Red/red_delmanif.h"
#include "Red/red_inq.h"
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

Sas_arg
arg(const void *p)
{
  return reinterpret_cast<Sas_arg>(p);
}

// The boundary nodes of the SDV face's loop from the SDV twin of the SRG corner: parameters of
// each vertex use and the mesh vertex of its vertex. Empty when the corner is not on the loop.
std::vector<GeoPnt>
sdv_boundary(Face *f_sdv, Vertex *srg_corner)
{
  std::vector<GeoPnt> nodes;
  Vertex *start = reinterpret_cast<Vertex *>(
      sas_srg_vertex(GET_S_V_PTR, arg(srg_corner->a_ptr), 0, 0, 0));
  std::vector<Loop *> loops = msh_loops_from_outer(f_sdv);
  if (!start || loops.size() != 1)
    return nodes;
  std::vector<Vertexuse *> uses = msh_loop_uses(loops[0]);
  size_t first = uses.size();
  for (size_t i = 0; i < uses.size(); ++i)
    if (uses[i]->vuv_ptr == start) {
      first = i;
      break;
    }
  if (first == uses.size())
    return nodes;
  for (size_t s = 0; s < uses.size(); ++s) {
    Vertexuse *vu = uses[(first + s) % uses.size()];
    GeoSurfPar uv{0.0f, 0.0f};
    sas_vertexuse(GET_UV, arg(vu->a_ptr), arg(&uv), 0, 0);
    Vertex *v_msh =
        reinterpret_cast<Vertex *>(sas_sdv_vertex(GET_V_M_PTR, arg(vu->vuv_ptr->a_ptr), 0, 0, 0));
    nodes.push_back({uv.u, uv.v, v_msh});
  }
  return nodes;
}

// Hands every record of conn to the current face in order; the first refused element deletes
// what was written of the face's mesh.
bool
insert_records(const std::vector<GeoPnt> &grid, const int *conn, int n_elems, Face *f_sdv)
{
  for (int e = 0; e < n_elems; ++e) {
    int n = *conn++;
    float coords[8][2];
    Vertex *vts[8];
    for (int i = 0; i < n; ++i) {
      const GeoPnt &p = grid[size_t(conn[i])];
      coords[i][0] = p.x;
      coords[i][1] = p.y;
      vts[i] = p.vt;
    }
    conn += n;
    if (!msh_put_elem2d(&n, coords, vts)) {
      if (sas_sdv_face(TST_MESH_FLAG, arg(f_sdv->a_ptr), 0, 0, 0))
        red_d_mesharea(f_sdv);
      return false;
    }
  }
  return true;
}

int
quad_elements(int kind, int cells)
{
  switch (kind) {
  case 3: return 2 * cells;
  case 4: return cells;
  case 6: return cells / 2;
  default: return cells / 4;
  }
}

} // namespace

int
msh_sdv_bimap(Face *f_srg,
              Vertex **v_srg,
              int *n_seg,
              int *loft,
              int *loft_dir,
              float *loft_ratio,
              int *elem_type,
              int *tri_opt)
{
  redPushModel();
  red_setmodel(SDV_MODEL);
  Face *f_sdv = reinterpret_cast<Face *>(sas_srg_face(GET_S_V_PTR, arg(f_srg->a_ptr), 0, 0, 0));
  int ok = 0;
  if (f_sdv) {
    msh_face_state.f_sdv = f_sdv;
    if (sas_sdv_face(TST_MESH_FLAG, arg(f_sdv->a_ptr), 0, 0, 0))
      red_d_mesharea(f_sdv);
    const int q = n_seg[0] + 1, r = n_seg[1] + 1;
    std::vector<GeoPnt> bdry = sdv_boundary(f_sdv, v_srg[0]);
    if (int(bdry.size()) == 2 * (q + r - 2)) {
      const int n_el = quad_elements(*elem_type, (q - 1) * (r - 1));
      std::vector<GeoPnt> grid(size_t(q) * size_t(r));
      std::vector<int> conn(size_t(*elem_type + 1) * size_t(n_el));
      if (*loft)
        msh_lofting(bdry.data(), q, r, *loft_dir, *loft_ratio, *elem_type, *tri_opt, grid.data(),
                    conn.data());
      else
        msh_transfin(bdry.data(), q, r, *elem_type, *tri_opt, grid.data(), conn.data());
      if (insert_records(grid, conn.data(), n_el, f_sdv)) {
        sas_sdv_face(SET_MESH_FLAG, arg(f_sdv->a_ptr), 0, 0, 0);
        ok = 1;
      }
    }
  }
  redPopModel();
  return ok;
}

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
