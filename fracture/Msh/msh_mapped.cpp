// Side counts of mapped faces: the loop is walked from the first corner, each edge adding its
// subdivision count to the side it lies on.

#include "Msh/msh_mapped.h"

#include "Err/err_pckg.h"
#include "Msh/msh_face.h"
#include "Msh/msh_gen2d.h"
#include "Msh/msh_int.h"
#include "Msh/msh_loops.h"
#include "Red/red_adj.h"
#include "Red/red_delmanif.h"
#include "Red/red_hedit.h"
#include "Red/red_inq.h"
#include "Red/red_locate.h"
#include "Sas/sas_config.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_parent.h"
#include "Utl/utl_mm.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <vector>

namespace {

int
srg_nseg(Edge *e)
{
  return static_cast<int>(reinterpret_cast<intptr_t>(
      sas_srg_edge(GET_NSEG_SE, reinterpret_cast<Sas_arg>(e->a_ptr), 0, 0, 0)));
}

// The vertex uses of a face's only loop, from the one at the given corner on; empty when the
// face has more loops than one or the corner is not on it.
std::vector<Vertexuse *>
uses_from_corner(Face *f, Vertex *corner, size_t *start)
{
  std::vector<Loop *> loops = f ? msh_loops_from_outer(f) : std::vector<Loop *>();
  if (loops.size() != 1)
    return {};
  std::vector<Vertexuse *> uses = msh_loop_uses(loops[0]);
  for (size_t i = 0; i < uses.size(); ++i)
    if (uses[i]->vuv_ptr == corner) {
      *start = i;
      return uses;
    }
  return {};
}

// Counts of the n_corners sides of the face's only loop; 0 when the face has not one loop or a
// corner is not met in order.
int
side_counts(Face *f, Vertex **corners, int n_corners, int *n_seg)
{
  size_t start = 0;
  std::vector<Vertexuse *> uses = uses_from_corner(f, corners[0], &start);
  const size_t n = uses.size();
  if (n == 0)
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

// Set by msh_set_whole_front_cells.
bool whole_front_cells = false;

// The one side (0 to 3, from corner v_srg[0]) of a four-sided face's only loop whose edges are
// all crack front, with no front edge on the others; -1 when there is no such side.
int
front_side(Face *f, Vertex **corners)
{
  size_t start = 0;
  std::vector<Vertexuse *> uses = uses_from_corner(f, corners[0], &start);
  const size_t n = uses.size();
  if (n == 0)
    return -1;
  int fronts[4] = {0, 0, 0, 0}, edges[4] = {0, 0, 0, 0};
  int side = 0;
  for (size_t s = 0; s < n; ++s) {
    Vertexuse *vu = uses[(start + s) % n];
    if (vu->upptr != EDGEUSE || !vu->up.vueu_ptr || side >= 4)
      return -1;
    edges[side]++;
    if (sas_GetDCedge(vu->up.vueu_ptr->eue_ptr) == eFrntBdry)
      fronts[side]++;
    if (uses[(start + s + 1) % n]->vuv_ptr == corners[(side + 1) % 4])
      ++side;
  }
  int found = -1;
  for (int i = 0; i < 4; ++i) {
    if (fronts[i] == 0)
      continue;
    if (fronts[i] != edges[i] || found >= 0)
      return -1;
    found = i;
  }
  return found;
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
  Vertex *start =
      reinterpret_cast<Vertex *>(sas_srg_vertex(GET_S_V_PTR, arg(srg_corner->a_ptr), 0, 0, 0));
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

// Removes the elements written so far into a face that was unmeshed before. The face is then
// as it was, so the volume meshes beside it stay valid: their regions' mesh marks are held off
// while the area is deleted (the deletion would otherwise insist on removing them).
void
delete_partial(Face *f_sdv)
{
  Region *sides[2] = {nullptr, nullptr};
  red_g_rf(f_sdv, &sides[0], &sides[1]);
  bool held[2] = {false, false};
  for (int i = 0; i < 2; ++i)
    if (sides[i] && sides[i]->a_ptr && (i == 0 || sides[1] != sides[0]) &&
        sas_sdv_region(TST_MESH_FLAG, arg(sides[i]->a_ptr), 0, 0, 0)) {
      sas_sdv_region(CLR_MESH_FLAG, arg(sides[i]->a_ptr), 0, 0, 0);
      held[i] = true;
    }
  red_d_mesharea(f_sdv);
  for (int i = 0; i < 2; ++i)
    if (held[i])
      sas_sdv_region(SET_MESH_FLAG, arg(sides[i]->a_ptr), 0, 0, 0);
}

// Hands every record of conn to the current face in order; the first refused element deletes
// what was written of the face's mesh.
bool
insert_records(const std::vector<GeoPnt> &grid, const int *conn, int n_elems, Face *f_sdv)
{
  // Every search of the insertion visits only the faces near this one.
  RedMfScope scope(f_sdv);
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
      // Each written element marked the face meshed.
      if (sas_sdv_face(TST_MESH_FLAG, arg(f_sdv->a_ptr), 0, 0, 0))
        delete_partial(f_sdv);
      return false;
    }
  }
  return true;
}

bool
quadratic(int kind)
{
  return kind == 6 || kind == 8;
}

bool
known_kind(int kind)
{
  return kind == 3 || kind == 4 || kind == 6 || kind == 8;
}

// What a generator hands the common writer: the grid, the records and their number.
struct Built {
  std::vector<GeoPnt> grid;
  std::vector<int> conn;
  int n_elems = 0;
};

// The common part of the generators on the SDV level: the SDV face of f_srg loses any mesh it
// had, its boundary nodes are read from the SDV twin of start (n_bdry of them expected), build
// makes the grid and records and every record becomes an element. 1 with the mesh flag set; 0
// with the face unmeshed when the boundary does not have the expected nodes or an element is
// refused.
template <class Build>
int
generate(Face *f_srg, Vertex *start, size_t n_bdry, Build build)
{
  redPushModel();
  red_setmodel(SDV_MODEL);
  Face *f_sdv = reinterpret_cast<Face *>(sas_srg_face(GET_S_V_PTR, arg(f_srg->a_ptr), 0, 0, 0));
  int ok = 0;
  if (f_sdv) {
    msh_face_state.f_sdv = f_sdv;
    if (sas_sdv_face(TST_MESH_FLAG, arg(f_sdv->a_ptr), 0, 0, 0))
      red_d_mesharea(f_sdv);
    std::vector<GeoPnt> bdry = sdv_boundary(f_sdv, start);
    if (bdry.size() == n_bdry) {
      Built b;
      build(bdry, b);
      if (b.n_elems > 0 && insert_records(b.grid, b.conn.data(), b.n_elems, f_sdv)) {
        sas_sdv_face(SET_MESH_FLAG, arg(f_sdv->a_ptr), 0, 0, 0);
        ok = 1;
      }
    }
  }
  redPopModel();
  return ok;
}

} // namespace

int
msh_bimap_elems(int kind, int q, int r)
{
  const int cells = (q - 1) * (r - 1);
  switch (kind) {
  case 3:
    return 2 * cells;
  case 4:
    return cells;
  case 6:
    return cells / 2;
  case 8:
    return cells / 4;
  default:
    return 0;
  }
}

int
msh_trimap_elems(int kind, int m)
{
  const int n = m - 1;
  switch (kind) {
  case 3:
    return n * n;
  case 4:
    return n * (n + 1) / 2;
  case 6:
    return n * n / 4;
  case 8:
    return (n / 2) * (n / 2 + 1) / 2;
  default:
    return 0;
  }
}

int
msh_coll_elems(int kind, int q, int r)
{
  switch (kind) {
  case 3:
    return 2 * (r - 2) * (q - 1) + (q - 1);
  case 4:
    return (q - 1) * (r - 1);
  case 6:
    return (q - 1) * (r - 3) / 2 + (q - 1) / 2;
  case 8:
    return (q - 1) * (r - 1) / 4;
  default:
    return 0;
  }
}

// Quadratic elements span two segments: every side count must be even for them, or the grid
// would leave part of the face out.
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
  const int kind = *elem_type, q = n_seg[0] + 1, r = n_seg[1] + 1;
  if (!known_kind(kind) || q < 2 || r < 2 || (quadratic(kind) && (n_seg[0] % 2 || n_seg[1] % 2)))
    return 0;
  // A quarter-point triangle between coincident crack faces standing on a curved front has no
  // true quarter-point map (its corner across the front and the front's bow add a term linear
  // across it): on request the row along the front is kept in whole cells.
  const bool tris = kind == 3 || kind == 6;
  const int whole = whole_front_cells && tris && !*loft ? front_side(f_srg, v_srg) : -1;
  if (whole >= 0)
    return generate(f_srg, v_srg[0], size_t(2 * (q + r - 2)),
                    [&](const std::vector<GeoPnt> &bdry, Built &b) {
                      b.grid.assign(size_t(q) * size_t(r), GeoPnt{0, 0, nullptr});
                      b.conn.assign(size_t(9) * size_t(msh_bimap_elems(kind, q, r)), 0);
                      b.n_elems = msh_transfin_whole_side(bdry.data(), q, r, kind, *tri_opt, whole,
                                                          b.grid.data(), b.conn.data());
                    });
  return generate(f_srg, v_srg[0], size_t(2 * (q + r - 2)),
                  [&](const std::vector<GeoPnt> &bdry, Built &b) {
                    b.n_elems = msh_bimap_elems(kind, q, r);
                    b.grid.assign(size_t(q) * size_t(r), GeoPnt{0, 0, nullptr});
                    b.conn.assign(size_t(kind + 1) * size_t(b.n_elems), 0);
                    if (*loft)
                      msh_lofting(bdry.data(), q, r, *loft_dir, *loft_ratio, kind, *tri_opt,
                                  b.grid.data(), b.conn.data());
                    else
                      msh_transfin(bdry.data(), q, r, kind, *tri_opt, b.grid.data(), b.conn.data());
                  });
}

void
msh_set_whole_front_cells(int on)
{
  whole_front_cells = on != 0;
}

int
msh_sdv_transmap(Face *f_srg, Vertex **v_srg, int *n_seg, int *trans_dir)
{
  const int d = *trans_dir;
  if (d < 0 || d > 3)
    return 0;
  const int size_row = n_seg[(d + 1) % 4] + 1, size_col = n_seg[(d + 2) % 4] + 1;
  if (size_row < 2 || size_col < 2 || n_seg[d] != 2 * (size_col - 1))
    return 0;
  const size_t n_coarse = size_t(2 * (size_col + size_row - 2));
  return generate(
      f_srg, v_srg[d], n_coarse + size_t(size_col - 1),
      [&](const std::vector<GeoPnt> &bdry, Built &b) {
        // The fine side's mid nodes apart, the rest a coarse four-sided loop.
        std::vector<GeoPnt> coarse, mids;
        for (size_t j = 0; j < bdry.size(); ++j)
          (j % 2 == 1 && j < size_t(2 * size_col - 1) ? mids : coarse).push_back(bdry[j]);
        const int n_quads = (size_row - 1) * (size_col - 1);
        std::vector<int> quads(size_t(5 * n_quads));
        b.grid.assign(size_t(size_row) * size_t(size_col), GeoPnt{0, 0, nullptr});
        msh_transfin(coarse.data(), size_col, size_row, 4, 0, b.grid.data(), quads.data());
        const size_t mid0 = b.grid.size();
        b.grid.insert(b.grid.end(), mids.begin(), mids.end());
        size_t next_mid = 0;
        for (int j = 0; j < n_quads; ++j) {
          const int *rec = &quads[size_t(5 * j)];
          if (j % (size_row - 1) != 0) {
            b.conn.insert(b.conn.end(), rec, rec + 5);
            continue;
          }
          b.conn.push_back(5);
          b.conn.push_back(rec[1]);
          b.conn.push_back(int(mid0 + next_mid++));
          b.conn.insert(b.conn.end(), rec + 2, rec + 5);
        }
        b.n_elems = n_quads;
      });
}

int
msh_sdv_trimap(Face *f_srg, Vertex **v_srg, int n_seg, int *elem_type)
{
  const int kind = *elem_type, m = n_seg + 1;
  if (!known_kind(kind) || n_seg < 1 || (quadratic(kind) && n_seg % 2))
    return 0;
  return generate(f_srg, v_srg[0], size_t(3 * n_seg),
                  [&](const std::vector<GeoPnt> &bdry, Built &b) {
                    b.n_elems = msh_trimap_elems(kind, m);
                    b.grid.assign(size_t(m) * size_t(m), GeoPnt{0, 0, nullptr});
                    b.conn.assign(size_t(kind + 1) * size_t(b.n_elems), 0);
                    msh_trimap(bdry.data(), m, kind, b.grid.data(), b.conn.data());
                  });
}

int
msh_sdv_bimapcoll(Face *f_srg,
                  Vertex **v_srg,
                  int *n_seg,
                  int *loft,
                  float *loft_ratio,
                  int *elem_type,
                  int *tri_opt)
{
  const int kind = *elem_type, q = n_seg[1] + 1, r = n_seg[2] + 1;
  if (!known_kind(kind) || q < 2 || r < 2 || n_seg[0] != n_seg[2] ||
      (quadratic(kind) && (n_seg[1] % 2 || n_seg[2] % 2)))
    return 0;
  return generate(f_srg, v_srg[0], size_t(n_seg[0] + 1 + q + r - 3),
                  [&](const std::vector<GeoPnt> &bdry, Built &b) {
                    b.n_elems = msh_coll_elems(kind, q, r);
                    b.grid.assign(size_t(q) * size_t(r), GeoPnt{0, 0, nullptr});
                    b.conn.assign(size_t(kind + 1) * size_t(b.n_elems), 0);
                    if (*loft)
                      msh_loftcoll(bdry.data(), q, r, *loft_ratio, kind, *tri_opt, b.grid.data(),
                                   b.conn.data());
                    else
                      msh_trsfncoll(bdry.data(), q, r, kind, *tri_opt, b.grid.data(),
                                    b.conn.data());
                  });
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
msh_chk_bimapcoll(
    Face *f_srg, Vertex **v_srg, int *n_seg, int * /*elem_type*/, int *loft, float *loft_ratio)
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

// ---- Automatic corners ----

int
msh_sdvhalfloop(int i, int nv, const int *n_seg, int n_tot)
{
  const int half = n_tot / 2;
  int sum = 0;
  for (int s = 0; s < nv; ++s) {
    sum += n_seg[(i + s) % nv];
    if (sum >= half)
      return sum == half ? (i + s + 1) % nv : -1;
  }
  return -1;
}

namespace {

double
corner_measure(const int *quad, const float *angles)
{
  double m = 0;
  for (int k = 0; k < 4; ++k) {
    const double d = double(angles[quad[k]]) - M_PI / 2;
    m += d * d;
  }
  return m;
}

} // namespace

int
msh_bimapcornopt(const int *candidate, int *best, const float *angles)
{
  if (corner_measure(candidate, angles) < corner_measure(best, angles))
    for (int k = 0; k < 4; ++k)
      best[k] = candidate[k];
  for (int k = 0; k < 4; ++k)
    if (angles[best[k]] > 2.967f)
      return 0;
  return 1;
}

float
msh_parang(const float *p, const float *c, const float *q)
{
  auto dir = [](const float *a, const float *b) {
    const float du = b[0] - a[0], dv = b[1] - a[1];
    return (du == 0.0f && dv == 0.0f) ? 0.0 : std::atan2(double(dv), double(du));
  };
  double a = M_PI - dir(p, c) + dir(c, q);
  if (a < 0)
    a += 2 * M_PI;
  if (a > 2 * M_PI)
    a -= 2 * M_PI;
  return float(a);
}

namespace {

void
raise(const char *mnemonic)
{
  err_assert_error(ERR_INFORMATION, mnemonic, nullptr, ERR_NO_PARAM);
}

} // namespace

int
msh_autcorn_bimap(Face *f_srg, Vertex **corners, int *convex)
{
  *convex = 1;
  std::vector<Loop *> loops = msh_loops_from_outer(f_srg);
  if (loops.size() != 1) {
    raise("CORNER_NOT_FOUND");
    return 0;
  }
  std::vector<Vertexuse *> uses = msh_loop_uses(loops[0]);
  const int nv = int(uses.size());
  if (nv <= 3)
    return 0;
  std::vector<Vertex *> v(size_t(nv), nullptr);
  std::vector<int> e(size_t(nv), 0);
  bool main_side = false, other_side = false;
  for (int i = 0; i < nv; ++i) {
    Vertexuse *vu = uses[size_t(i)];
    if (vu->upptr != EDGEUSE || !vu->up.vueu_ptr)
      return 0;
    Edge *ed = vu->up.vueu_ptr->eue_ptr;
    v[size_t(i)] = vu->vuv_ptr;
    e[size_t(i)] = srg_nseg(ed);
    const DSentity side = sas_GetDSedge(ed);
    main_side = main_side || side == sMain;
    other_side = other_side || side == sOther;
  }
  if (nv == 4) {
    if (e[0] != e[2] || e[1] != e[3])
      return 0;
    for (int i = 0; i < 4; ++i)
      corners[i] = v[size_t(i)];
    return 1;
  }
  int n = 0;
  for (int x : e)
    n += x;
  if (n % 2)
    return 0;
  // A face wrapped around a crack: a tip, an open crack-boundary vertex and both flanks.
  bool tip = false, open = false;
  for (Vertex *x : v) {
    if (sas_VtIsTip(x))
      tip = true;
    else if (sas_GetDCvt(x) == vOpenBdry)
      open = true;
  }
  if (tip && open && !sas_FaceIsPartOfCrk(f_srg) && main_side && other_side)
    return 0;
  std::vector<float> uv(size_t(2 * nv));
  for (int i = 0; i < nv; ++i) {
    Vertexuse *vu = nullptr;
    if (!red_chk_vuonface(v[size_t(i)], f_srg, &vu) || !vu)
      return 0;
    GeoSurfPar p{0.0f, 0.0f};
    sas_vertexuse(GET_UV, arg(vu->a_ptr), arg(&p), 0, 0);
    uv[size_t(2 * i)] = p.u;
    uv[size_t(2 * i + 1)] = p.v;
  }
  std::vector<float> angle(static_cast<size_t>(nv));
  for (int i = 0; i < nv; ++i) {
    angle[size_t(i)] = msh_parang(&uv[size_t(2 * ((i + nv - 1) % nv))], &uv[size_t(2 * i)],
                                  &uv[size_t(2 * ((i + 1) % nv))]);
    if (angle[size_t(i)] > 3.391592653589793f)
      *convex = 0;
  }
  const int half = n / 2;
  int acc_i = 0, acc_j = 0, status = 0;
  bool have_best = false;
  int best[4] = {0, 0, 0, 0};
  for (int i = 0; i < nv; ++i) {
    acc_i += e[size_t(i)];
    if (acc_i > half)
      break;
    const int o_i = msh_sdvhalfloop(i, nv, e.data(), n);
    if (o_i >= 0) {
      acc_j = acc_i;
      for (int j = i + 1; j < o_i; ++j) {
        acc_j += e[size_t(j)];
        const int o_j = msh_sdvhalfloop(j, nv, e.data(), n);
        if (o_j >= 0) {
          const int cand[4] = {i, j, o_i, o_j};
          if (!have_best) {
            std::copy(cand, cand + 4, best);
            have_best = true;
          }
          status = msh_bimapcornopt(cand, best, angle.data());
        }
        if (acc_j >= half)
          break;
      }
    }
    if (acc_j >= half && status == 1)
      break;
  }
  if (status != 1)
    return 0;
  for (int k = 0; k < 4; ++k)
    corners[k] = v[size_t(best[k])];
  return 1;
}

// ---- Commands on the SRG level ----

namespace {

enum class MapKind { Bilinear, Transition, Triangular, Collapsed };

// The first member of the corner's branch ring other than itself that lies on the loop.
Vertex *
branch_mate_on(Vertex *c, Loop *l)
{
  if (!sas_VtHasBranchMate(c))
    return nullptr;
  int count = 4;
  Vertex **list = static_cast<Vertex **>(utl_malloc(size_t(count) * sizeof(Vertex *)));
  if (!list)
    return nullptr;
  sas_VtGetBranchMates(c, nullptr, &count, &list);
  Vertex *found = nullptr;
  for (int i = 0; i < count && !found; ++i)
    if (list[i] && list[i] != c && red_i_vl(list[i], l))
      found = list[i];
  utl_free(list);
  return found;
}

// Resolves, orders and checks the corners of the picked face, clears the volume meshes beside
// it and generates the map; the command behind the four entries.
int
srg_map(MapKind kind, Map_pnt *pt, int *corner_flag, int *elem_type, int *tri_opt, Vertex **corners)
{
  const int n_corners = (kind == MapKind::Bilinear || kind == MapKind::Transition) ? 4 : 3;
  msh_face_state.c_tol = 0.01f * pt->c_tol;
  msh_face_state.mu_tol = 0.01f * pt->mu_tol;
  msh_face_state.mv_tol = 0.01f * pt->mv_tol;
  red_setmodel(SRG_MODEL);
  Face *face = pt->face;
  if (pt->f_type != SRG) {
    face = nullptr;
    if (red_chk_face(pt, &face) != 1 || !face)
      return 0;
  }
  if (kind == MapKind::Bilinear && *corner_flag == 0) {
    int convex = 1;
    if (!msh_autcorn_bimap(face, corners, &convex)) {
      err_direct_error(ERR_INFORMATION, "MSH_ADDSURF", "CANT_FIND_CORNERS",
                       "msh_srg_bimap: Could'nt automatically determine\n",
                       " corner pts. of face to be meshed.", nullptr, ERR_NO_PARAM);
      return 0;
    }
    *corner_flag = 1;
  }
  std::vector<Loop *> loops = msh_loops_from_outer(face);
  if (loops.size() != 1) {
    raise("NOT_ONE_LOOP");
    return 0;
  }
  Loop *loop = loops[0];
  std::vector<Vertex *> ordered;
  if (*corner_flag == 0) {
    std::vector<Vertexuse *> uses = msh_loop_uses(loop);
    if (int(uses.size()) != n_corners) {
      raise("WRNG_NUMB_CORNERS");
      return 0;
    }
    for (Vertexuse *vu : uses)
      ordered.push_back(vu->vuv_ptr);
  } else {
    bool main_side[4] = {false, false, false, false};
    for (int i = 0; i < n_corners; ++i) {
      Vertex *c = corners[i];
      if (!c) {
        raise("CORNER_NOT_FOUND");
        return 0;
      }
      main_side[i] = sas_GetDSvt(c) == sMain;
      if (red_i_vl(c, loop))
        continue;
      Vertex *r = nullptr;
      if (main_side[i]) {
        Vertex *m = sas_GetMateVt(c);
        if (m && red_i_vl(m, loop))
          r = m;
      } else {
        r = branch_mate_on(c, loop);
      }
      if (!r) {
        raise("CORNER_NOT_ON_LOOP");
        return 0;
      }
      corners[i] = r;
    }
    red_setfirst_vl(corners[0], loop);
    bool taken[4] = {false, false, false, false};
    for (Vertexuse *vu : msh_loop_uses(loop))
      for (int i = 0; i < n_corners; ++i)
        if (!taken[i] && (vu->vuv_ptr == corners[i] ||
                          (main_side[i] && vu->vuv_ptr == sas_GetMateVt(corners[i])))) {
          taken[i] = true;
          ordered.push_back(vu->vuv_ptr);
          break;
        }
  }
  int n_seg[4] = {0, 0, 0, 0}, loft = 0, loft_dir = 0, trans_dir = 0;
  float loft_ratio = 0;
  int accepted = 0;
  if (int(ordered.size()) == n_corners) {
    switch (kind) {
    case MapKind::Bilinear:
      accepted =
          msh_chk_bimap(face, ordered.data(), n_seg, elem_type, &loft, &loft_dir, &loft_ratio);
      break;
    case MapKind::Transition:
      accepted = msh_chk_transmap(face, ordered.data(), n_seg, elem_type, &trans_dir);
      break;
    case MapKind::Triangular:
      accepted = msh_chk_trimap(face, ordered.data(), n_seg, elem_type);
      break;
    case MapKind::Collapsed:
      accepted = msh_chk_bimapcoll(face, ordered.data(), n_seg, elem_type, &loft, &loft_ratio);
      break;
    }
  }
  if (!accepted) {
    raise("WRNG_BDRY_DATA");
    return 0;
  }
  // Only an accepted command touches the volume meshes beside the face: before generating when
  // a mesh of the face is to be replaced, else once the new mesh is complete.
  Face *f_sdv = reinterpret_cast<Face *>(sas_srg_face(GET_S_V_PTR, arg(face->a_ptr), 0, 0, 0));
  const bool remesh = f_sdv && sas_sdv_face(TST_MESH_FLAG, arg(f_sdv->a_ptr), 0, 0, 0);
  if (remesh)
    msh_clear_volume(face);
  msh_face_state.surfc = pt->f_type == SRG ? face : pt->face;
  msh_face_state.surfc_level = pt->f_type;
  int ok = 0, mesh_class = 0;
  switch (kind) {
  case MapKind::Bilinear:
    loft = 0;
    ok = msh_sdv_bimap(face, ordered.data(), n_seg, &loft, &loft_dir, &loft_ratio, elem_type,
                       tri_opt);
    mesh_class = 1;
    break;
  case MapKind::Transition:
    ok = msh_sdv_transmap(face, ordered.data(), n_seg, &trans_dir);
    mesh_class = 4;
    break;
  case MapKind::Triangular:
    ok = msh_sdv_trimap(face, ordered.data(), n_seg[0], elem_type);
    mesh_class = 2;
    break;
  case MapKind::Collapsed:
    loft = 0;
    ok = msh_sdv_bimapcoll(face, ordered.data(), n_seg, &loft, &loft_ratio, elem_type, tri_opt);
    mesh_class = 3;
    break;
  }
  red_setmodel(SRG_MODEL);
  if (!ok)
    return 0;
  if (!remesh)
    msh_clear_volume(face);
  sas_srg_face(SET_MESH_CLASS, arg(face->a_ptr), reinterpret_cast<Sas_arg>(intptr_t{mesh_class}), 0,
               0);
  return 1;
}

} // namespace

int
msh_srg_bimap(Map_pnt *pt, int *corner_flag, int *elem_type, int *tri_opt, Vertex **corners)
{
  return srg_map(MapKind::Bilinear, pt, corner_flag, elem_type, tri_opt, corners);
}

int
msh_srg_transmap(Map_pnt *pt, int *corner_flag, int *n_nodes, Vertex **corners)
{
  int opt = 0;
  return srg_map(MapKind::Transition, pt, corner_flag, n_nodes, &opt, corners);
}

int
msh_srg_trimap(Map_pnt *pt, int *corner_flag, int *elem_type, Vertex **corners)
{
  int opt = 0;
  return srg_map(MapKind::Triangular, pt, corner_flag, elem_type, &opt, corners);
}

int
msh_srg_bimapcoll(Map_pnt *pt, int *corner_flag, int *elem_type, int *tri_opt, Vertex **corners)
{
  return srg_map(MapKind::Collapsed, pt, corner_flag, elem_type, tri_opt, corners);
}

// ---- Straightening of crack-front faces ----

void
msh_smooth_blinear(Face *f_srg)
{
  redPushModel();
  red_setmodel(SRG_MODEL);
  Face *f_sdv = reinterpret_cast<Face *>(sas_srg_face(GET_S_V_PTR, arg(f_srg->a_ptr), 0, 0, 0));
  if (!f_sdv) {
    redPopModel();
    return;
  }
  red_setmodel(MSH_MODEL);
  // The mesh faces of the SDV face, and for each of their vertices the faces around it and
  // its neighbours along their sides.
  std::vector<Vertex *> order;
  std::map<Vertex *, std::pair<int, std::vector<Vertex *>>> around;
  for (Face *f : msh_model_faces()) {
    sasTopEntity up{};
    up.type = MODEL;
    sas_GetMshFaceParentEntity(f, SDV, &up);
    if (up.type != FACE || up.top.f != f_sdv)
      continue;
    for (Loop *l : msh_loops_from_outer(f)) {
      std::vector<Vertexuse *> uses = msh_loop_uses(l);
      const size_t n = uses.size();
      for (size_t i = 0; i < n; ++i) {
        Vertex *v = uses[i]->vuv_ptr;
        auto [it, fresh] = around.try_emplace(v);
        if (fresh)
          order.push_back(v);
        ++it->second.first;
        for (Vertex *w : {uses[(i + n - 1) % n]->vuv_ptr, uses[(i + 1) % n]->vuv_ptr})
          if (w != v && std::find(it->second.second.begin(), it->second.second.end(), w) ==
                            it->second.second.end())
            it->second.second.push_back(w);
      }
    }
  }
  for (Vertex *v : order) {
    const auto &entry = around[v];
    if (entry.first != 4)
      continue;
    Vertex *tip_end = nullptr;
    std::vector<Vertex *> far_ends;
    for (Vertex *w : entry.second) {
      if (sas_GetDCvt(w) == vFrntBdry)
        tip_end = w;
      sasTopEntity parent{};
      parent.type = MODEL;
      sas_GetMshVtParentEntity(w, GEO, &parent);
      if (parent.type == EDGE && parent.top.e && sas_GetDCedge(parent.top.e) == eSurf &&
          reinterpret_cast<intptr_t>(sas_geo_edge(GET_TMPL, arg(parent.top.e->a_ptr), 0, 0, 0)) ==
              1)
        far_ends.push_back(w);
    }
    if (!tip_end || far_ends.empty())
      continue;
    GeoPoint a{}, b{}, c{};
    sas_vertex(GET_XYZ, arg(tip_end->a_ptr), arg(&a), 0, 0);
    sas_vertex(GET_XYZ, arg(v->a_ptr), arg(&c), 0, 0);
    // The far end is the neighbour across the vertex from the tip: next to the last row
    // before a face's end, the vertex on the end's radial edge is a neighbour on a template
    // edge as well, and taking it would pull the row along the front.
    Vertex *far_end = nullptr;
    double best = -0.5; // across, not beside

    for (Vertex *w : far_ends) {
      GeoPoint q{};
      sas_vertex(GET_XYZ, arg(w->a_ptr), arg(&q), 0, 0);
      const double tx = a.x - c.x, ty = a.y - c.y, tz = a.z - c.z;
      const double fx = q.x - c.x, fy = q.y - c.y, fz = q.z - c.z;
      const double lt = std::sqrt(tx * tx + ty * ty + tz * tz),
                   lf = std::sqrt(fx * fx + fy * fy + fz * fz);
      if (!(lt > 0) || !(lf > 0))
        continue;
      const double cosine = (tx * fx + ty * fy + tz * fz) / (lt * lf);
      if (cosine < best) {
        best = cosine;
        far_end = w;
      }
    }
    if (!far_end)
      continue;
    sas_vertex(GET_XYZ, arg(far_end->a_ptr), arg(&b), 0, 0);
    GeoPoint mid = {0.5f * (a.x + b.x), 0.5f * (a.y + b.y), 0.5f * (a.z + b.z)};
    sas_vertex(SET_XYZ, arg(v->a_ptr), arg(&mid), 0, 0);
    if (Vertex *mate = sas_GetMateVt(v))
      sas_vertex(SET_XYZ, arg(mate->a_ptr), arg(&mid), 0, 0);
  }
  redPopModel();
}
