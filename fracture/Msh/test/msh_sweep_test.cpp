// Swept volume meshes: columns and element stacks, the checks of the volume sweep, the copy of
// a face mesh onto a target face, and whole sweeps checked by the volume-mesh checker.

#include "Msh/msh_sweep.h"
#include "Elc/elc_defs.h"
#include "Gas/test/test_crack.h"
#include "Gbl/gbl_meshparams.h"
#include "Host/host_pending.h"
#include "Msh/msh_addvol.h"
#include "Msh/msh_auto.h"
#include "Msh/msh_face.h"
#include "Msh/msh_int.h"
#include "Msh/msh_mapped.h"
#include "Msh/test/msh_vol_fixture.h"
#include "Red/red_addmanif.h"
#include "Red/red_adj.h"
#include "Red/red_crk.h"
#include "Red/red_delmanif.h"
#include "Red/red_hedit.h"
#include "Red/red_subdiv.h"
#include "Red/red_tearhier.h"
#include "Red/test/red_edit_util.h"
#include "Red/test/red_refined_fixture.h"
#include "Red/test/red_region_fixture.h"
#include "Sas/sas_config.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_fraccode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <string>
#include <vector>

using namespace mshvol;

namespace {

class MshSweep : public RedEdit {
protected:
  void TearDown() override
  {
    host_dialog.answer = 0;
    msh_copy_faults = MshCopyFaults{0};
    RedEdit::TearDown();
  }
};

GeoPoint
xyz(Vertex *v)
{
  GeoPoint p{0, 0, 0};
  sas_vertex(GET_XYZ, red_hier_arg(v->a_ptr), red_hier_arg(&p), 0, 0);
  return p;
}

float
coord(const GeoPoint &p, int axis)
{
  return axis == 0 ? p.x : axis == 1 ? p.y : p.z;
}

Vertex *
vertex_at(M_sub_type level, float x, float y, float z)
{
  for (Vertex *v : red_hier_vertices(level)) {
    const GeoPoint p = xyz(v);
    if (std::fabs(p.x - x) + std::fabs(p.y - y) + std::fabs(p.z - z) < 1e-4f)
      return v;
  }
  return nullptr;
}

// The faces of the level whose vertices all lie on the plane coordinate[axis] = value.
std::vector<Face *>
faces_on(M_sub_type level, int axis, float value)
{
  std::vector<Face *> out;
  red_setmodel(level);
  for (Face *f : red_hier_faces(level)) {
    int n = 0;
    red_g_nvf(f, &n);
    std::vector<Vertex *> v(static_cast<size_t>(n));
    red_g_vflist(f, v.data(), n);
    bool on = n > 0;
    for (Vertex *x : v)
      on = on && std::fabs(coord(xyz(x), axis) - value) < 1e-4f;
    if (on)
      out.push_back(f);
  }
  return out;
}

float tol = 1e-6f;

Face *
srg_face_on(int axis, float value)
{
  const std::vector<Face *> f = faces_on(SRG_MODEL, axis, value);
  return f.size() == 1 ? f[0] : nullptr;
}

// Replaces the SRG face's mesh: structured triangles (two per cell of the bilinear map), or
// an unstructured mesh of triangles or of quadrilaterals (mostly).
enum class Remesh { MappedTriangles, FreeTriangles, FreeQuads };
int
remesh(Face *f_srg, Remesh how)
{
  red_setmodel(SRG_MODEL);
  red_d_srgmesh(f_srg);
  if (how == Remesh::MappedTriangles) {
    Map_pnt pt{};
    pt.face = f_srg;
    pt.f_type = SRG;
    int corner_flag = 0, kind = 3, tri_opt = 1;
    Vertex *corners[4] = {};
    return msh_srg_bimap(&pt, &corner_flag, &kind, &tri_opt, corners);
  }
  gblSetMeshParams(how == Remesh::FreeTriangles, 1.0f, 0.5f, 1, 0);
  float c_tol = 0;
  msh_get_tolerance(f_srg, &c_tol);
  return msh_auto_arbitrary(f_srg, c_tol);
}

// Copies the mesh of the SRG face src onto tgt, corner v1 and its edge towards e1 matching v2
// and its edge towards e2 (SRG vertex positions).
int
copy_mesh(Face *src, Face *tgt, std::array<float, 6> v1e1, std::array<float, 6> v2e2)
{
  DuplMesh dm{};
  dm.face1.face = src;
  dm.face2.face = tgt;
  msh_get_tolerance(src, &dm.face1.c_tol);
  dm.face1.mu_tol = dm.face1.mv_tol = dm.face1.c_tol;
  dm.vert1.vertex = vertex_at(SRG_MODEL, v1e1[0], v1e1[1], v1e1[2]);
  dm.vert2.vertex = vertex_at(SRG_MODEL, v2e2[0], v2e2[1], v2e2[2]);
  Vertex *o1 = vertex_at(SRG_MODEL, v1e1[3], v1e1[4], v1e1[5]);
  Vertex *o2 = vertex_at(SRG_MODEL, v2e2[3], v2e2[4], v2e2[5]);
  int ne = 0;
  red_setmodel(SRG_MODEL);
  if (!dm.vert1.vertex || !dm.vert2.vertex || !o1 || !o2 ||
      !msh3d_edge_btwn_vts(src, dm.vert1.vertex, o1, &dm.edge1.edge, &ne) ||
      !msh3d_edge_btwn_vts(tgt, dm.vert2.vertex, o2, &dm.edge2.edge, &ne))
    return -1;
  return msh3d_duplicate_surfmesh(&dm);
}

// Sweeps the region along z from z = 0 to z = top, the first chain at (x0, y0) towards
// (x1, y1).
int
sweep_z(Region *r, float top, std::array<float, 4> edge)
{
  Vertex *vA[2] = {vertex_at(MSH_MODEL, edge[0], edge[1], 0),
                   vertex_at(MSH_MODEL, edge[2], edge[3], 0)};
  Vertex *vB[2] = {vertex_at(MSH_MODEL, edge[0], edge[1], top),
                   vertex_at(MSH_MODEL, edge[2], edge[3], top)};
  std::vector<Face *> src = faces_on(SDM_MODEL, 2, 0), tgt = faces_on(SDM_MODEL, 2, top);
  if (!vA[0] || !vA[1] || !vB[0] || !vB[1] || src.empty() || tgt.empty())
    return -1;
  return msh3d_sweep(&tol, r, vA, vB, int(src.size()), src.data(), int(tgt.size()), tgt.data());
}

int
stored_meshes()
{
  int k = 0;
  mshMesh3dHandle m = nullptr;
  for (int key = 0; key < 64; ++key)
    k += gas_GetMSH(key, &m) == gasTrue;
  return k;
}

// Source quadrilaterals of 1 x 1 and 2 x 2 cells over three layers: node and element counts,
// ids on every boundary node, and the interior column of the 2 x 2 mesh on the straight line
// between its ends (ids -1 inside, the source and target ids at the ends).
TEST_F(MshSweep, QuadrilateralColumns)
{
  struct Case {
    int n[3];
    int nodes, hexes;
  } cases[] = {{{1, 1, 3}, 16, 3}, {{2, 2, 3}, 36, 12}};
  for (const Case &c : cases) {
    ASSERT_EQ(build_meshed_block(RedBlock::Cube, c.n, 4), 1);
    Region *r = inner_regions().at(0);
    ASSERT_EQ(sweep_z(r, 1, {0, 0, 1.0f / c.n[0], 0}), 1);
    EXPECT_TRUE(volume_meshed(r));
    mshMesh3dHandle m = stored_mesh(r);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->num_nodes, c.nodes);
    EXPECT_EQ(m->num_elems, c.hexes);
    Vertex *bottom = vertex_at(MSH_MODEL, 0.5f, 0.5f, 0),
           *top = vertex_at(MSH_MODEL, 0.5f, 0.5f, 1);
    int inner = 0;
    for (int i = 0; i < m->num_nodes; ++i) {
      const mshMesh3dPt &p = m->coo_nodes[i];
      const bool axis = std::fabs(p.x - 0.5f) + std::fabs(p.y - 0.5f) < 1e-5f;
      if (c.n[0] == 1 || !axis) {
        EXPECT_GE(p.vt_cnt, 0) << i;
        continue;
      }
      if (p.z < 1e-5f)
        EXPECT_EQ(p.vt_cnt, bottom->cnt);
      else if (p.z > 1 - 1e-5f)
        EXPECT_EQ(p.vt_cnt, top->cnt);
      else {
        EXPECT_EQ(p.vt_cnt, -1);
        EXPECT_NEAR(p.z * 3, std::round(p.z * 3), 1e-5);
        ++inner;
      }
    }
    EXPECT_EQ(inner, c.n[0] == 1 ? 0 : 2);
    EXPECT_EQ(check_volume(r).fault(), "");
  }
}

// Two source triangles sharing their diagonal, swept both ways: the shared columns give
// shared nodes, and whichever way the wedges come out they are flipped to one orientation.
TEST_F(MshSweep, TriangleStacksShareColumnsAndOrientation)
{
  for (int up = 0; up < 2; ++up) {
    const int n[3] = {1, 1, 2};
    ASSERT_EQ(build_meshed_block(RedBlock::Cube, n, 4), 1);
    Face *src = srg_face_on(2, up ? 0.0f : 1.0f), *tgt = srg_face_on(2, up ? 1.0f : 0.0f);
    ASSERT_EQ(remesh(src, Remesh::MappedTriangles), 1);
    const float zs = up ? 0.0f : 1.0f, zt = 1 - zs;
    ASSERT_EQ(copy_mesh(src, tgt, {0, 0, zs, 1, 0, zs}, {0, 0, zt, 1, 0, zt}), 1);
    Region *r = inner_regions().at(0);
    Vertex *vA[2] = {vertex_at(MSH_MODEL, 0, 0, zs), vertex_at(MSH_MODEL, 1, 0, zs)};
    Vertex *vB[2] = {vertex_at(MSH_MODEL, 0, 0, zt), vertex_at(MSH_MODEL, 1, 0, zt)};
    std::vector<Face *> s = faces_on(SDM_MODEL, 2, zs), t = faces_on(SDM_MODEL, 2, zt);
    ASSERT_EQ(msh3d_sweep(&tol, r, vA, vB, 1, s.data(), 1, t.data()), 1) << up;
    mshMesh3dHandle m = stored_mesh(r);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->num_nodes, 4 * 3);
    EXPECT_EQ(m->num_elems, 4);
    for (int e = 0; e < m->num_elems; ++e) {
      EXPECT_EQ(m->con_elems[e].num_nodes, 6);
      EXPECT_EQ(w6_elem_flavor(m, m->con_elems[e].vec_nodes), 1) << e;
    }
    const VolumeReport v = check_volume(r);
    EXPECT_EQ(v.fault(), "") << up;
    EXPECT_EQ(v.wedges, 4);
  }
}

// A sweep of one source face over one layer, built by hand: corner k of the source at
// src[k], its column ending at dst[k].
struct HandSweep {
  SwpData sd{};
  mshMesh3dHandle mesh = nullptr;
  HandSweep(const std::vector<GeoPoint> &src, const std::vector<GeoPoint> &dst)
  {
    sd.num_rings = 2;
    sd.size_ring = int(src.size());
    sd.num_fuA = 1;
    EXPECT_EQ(alloc_sweepdata(&sd), 1);
    sd.fu_index[0].num_vts = sd.size_ring;
    int pt = 0;
    for (int k = 0; k < sd.size_ring; ++k) {
      sd.fu_index[0].vt_index[k] = k;
      sd.pt_list[k].pt[0] = src[size_t(k)];
      sd.pt_list[k].pt[1] = dst[size_t(k)];
      sd.pt_list[k].idx[0] = pt++;
      sd.pt_list[k].idx[1] = pt++;
      sd.vt_cnt[k][0] = 10 + k;
      sd.vt_cnt[k][1] = 20 + k;
    }
    mesh = mshNewRep(3 * 4, 1);
  }
  ~HandSweep()
  {
    free_sweepdata(&sd);
    mshFreeRep(mesh);
  }
  int run(int *nd, int *el)
  {
    *nd = *el = 0;
    return msh3d_sweep_facetoface(nullptr, &tol, &sd, mesh, nd, el);
  }
};

// The Jacobian determinant of element 0 at its centre, through its element class.
double
centre_jacobian(mshMesh3dHandle m)
{
  const mshEl3d &el = m->con_elems[0];
  const bool hex = el.num_nodes == 8;
  double dr[20] = {}, ds[20] = {}, dt[20] = {};
  (hex ? elc_B8 : elc_W6).shape_func_deriv(hex ? 0 : 1.0 / 3, hex ? 0 : 1.0 / 3, 0, dr, ds, dt);
  double j[3][3] = {};
  for (int k = 0; k < el.num_nodes; ++k) {
    const mshMesh3dPt &p = m->coo_nodes[el.vec_nodes[k]];
    const double x[3] = {p.x, p.y, p.z};
    for (int d = 0; d < 3; ++d) {
      j[0][d] += dr[k] * x[d];
      j[1][d] += ds[k] * x[d];
      j[2][d] += dt[k] * x[d];
    }
  }
  return j[0][0] * (j[1][1] * j[2][2] - j[1][2] * j[2][1]) -
         j[0][1] * (j[1][0] * j[2][2] - j[1][2] * j[2][0]) +
         j[0][2] * (j[1][0] * j[2][1] - j[1][1] * j[2][0]);
}

// One wedge and one hexahedron from either winding of their source face, swept up or down,
// come out with a positive Jacobian; so does a hexahedron over a non-convex quadrilateral
// whose reflex corner comes first. A zero-length first vertical edge ends the generation
// with 0.
TEST_F(MshSweep, ElementOrientationAndDegenerateEdge)
{
  const std::vector<GeoPoint> tri = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  const std::vector<GeoPoint> quad = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  const std::vector<GeoPoint> dart = {{0.8f, 1, 0}, {0, 0, 0}, {2, 1, 0}, {0, 2, 0}};
  auto lift = [](std::vector<GeoPoint> p, float dz) {
    for (GeoPoint &q : p)
      q.z += dz;
    return p;
  };
  auto reversed = [](std::vector<GeoPoint> p) {
    return std::vector<GeoPoint>(p.rbegin(), p.rend());
  };
  struct Case {
    std::vector<GeoPoint> src;
    float dz;
    int result;
  } cases[] = {{tri, 1, 1},  {reversed(tri), 1, 1},  {tri, -1, 1},
               {quad, 1, 1}, {reversed(quad), 1, 1}, {quad, -1, 1},
               {dart, 1, 1}, {reversed(dart), 1, 1}, {dart, -1, 1}};
  for (const Case &c : cases) {
    HandSweep h(c.src, lift(c.src, c.dz));
    int nd = 0, el = 0;
    ASSERT_EQ(h.run(&nd, &el), c.result);
    EXPECT_EQ(nd, int(2 * c.src.size()));
    EXPECT_EQ(el, 1);
    const mshEl3d &e = h.mesh->con_elems[0];
    EXPECT_EQ(e.num_nodes, int(2 * c.src.size()));
    const int fl = e.num_nodes == 6 ? w6_elem_flavor(h.mesh, e.vec_nodes)
                                    : b8_elem_flavor(h.mesh, e.vec_nodes);
    EXPECT_EQ(fl, 1);
    EXPECT_GT(centre_jacobian(h.mesh), 0);
    // Ids follow their nodes: the bottom layer carries the source ids.
    for (int k = 0; k < e.num_nodes / 2; ++k)
      EXPECT_LT(h.mesh->coo_nodes[e.vec_nodes[k]].vt_cnt, 20);
  }
  for (const std::vector<GeoPoint> &src : {tri, quad}) {
    std::vector<GeoPoint> dst = lift(src, 1);
    // Corner 0 is where the first vertical edge of every element starts.
    dst[0] = src[0];
    HandSweep h(src, dst);
    int nd = 0, el = 0;
    EXPECT_EQ(h.run(&nd, &el), 0);
    EXPECT_EQ(el, 0);
  }
}

// Interior points: on a ring of a straight prism they follow the linear blend of the two ends;
// on a collinear ring (no plane) they stay unprojected; the global tolerance is kept.
TEST_F(MshSweep, InteriorPointPlacement)
{
  float saved = 0;
  GeoGetTolerance(&saved);
  struct Restore {
    float tol;
    ~Restore()
    {
      GeoSetTolerance(tol);
    }
  } restore{saved};
  GeoSetTolerance(0.25f);
  HandSweep h({{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}},
              {{0, 0, 3}, {2, 0, 3}, {2, 1, 3}, {0, 1, 3}});
  SwpData &sd = h.sd;
  sd.size_ring_bdry = 4;
  const GeoPoint pA{0.5f, 0.25f, 0}, pB{0.5f, 0.25f, 3};
  GeoPoint rA{0, 0, 0}, rB{0, 0, 0};
  const GeoPoint ring0[4] = {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}};
  GeoPoint ring1[4] = {{0, 0, 1}, {2, 0, 1}, {2, 1, 1}, {0, 1, 1}};
  for (int j = 0; j < 4; ++j) {
    sd.ring[0].pt[j] = ring0[j];
    sd.ring[1].pt[j] = ring1[j];
  }
  compute_interp_params(&pA, 4, ring0, sd.wtA, &rA);
  const GeoPoint top[4] = {{0, 0, 3}, {2, 0, 3}, {2, 1, 3}, {0, 1, 3}};
  compute_interp_params(&pB, 4, top, sd.wtB, &rB);
  float wsum = 0;
  for (int j = 0; j < 4; ++j)
    wsum += sd.wtA[j];
  EXPECT_NEAR(wsum, 1, 1e-6);
  GeoPoint q{0, 0, 0};
  interp_pt(&sd, 1, 1.0f / 3, &rA, &rB, &q);
  EXPECT_NEAR(q.x, 0.5f, 1e-5);
  EXPECT_NEAR(q.y, 0.25f, 1e-5);
  EXPECT_NEAR(q.z, 1.0f, 1e-5);
  float t = 0;
  GeoGetTolerance(&t);
  EXPECT_EQ(t, 0.25f);
  // A collinear ring: the blended point Q = sum w B + r, not moved onto any plane.
  const GeoPoint line[4] = {{0, 0, 1}, {1, 0, 1}, {2, 0, 1}, {3, 0, 1}};
  for (int j = 0; j < 4; ++j)
    sd.ring[1].pt[j] = line[j];
  const GeoPoint off{0, 0.5f, 0};
  interp_pt(&sd, 1, 0, &off, &off, &q);
  GeoPoint expect{0, 0, 0};
  apply_wts(4, line, sd.wtA, &expect);
  EXPECT_NEAR(q.x, expect.x, 1e-6);
  EXPECT_NEAR(q.y, expect.y + 0.5f, 1e-6);
  EXPECT_NEAR(q.z, expect.z, 1e-6);
  GeoGetTolerance(&t);
  EXPECT_EQ(t, 0.25f);
  // A point on a ring point gives that point no weight; the residual still restores it.
  compute_interp_params(&ring0[2], 4, ring0, sd.wtA, &rA);
  EXPECT_EQ(sd.wtA[2], 0.0f);
  apply_wts(4, ring0, sd.wtA, &expect);
  EXPECT_NEAR(expect.x + rA.x, 2, 1e-6);
  EXPECT_NEAR(expect.y + rA.y, 1, 1e-6);
}

// The plane fit and its eigen-solver against planes known in advance.
TEST_F(MshSweep, LeastSquaresPlane)
{
  const float s = 1 / std::sqrt(3.0f);
  struct Case {
    std::vector<GeoPoint> pts;
    GeoPoint normal;
    float d;
  } cases[] = {
      {{{0, 0, 2}, {1, 0, 2}, {1, 1, 2}, {0, 1, 2}}, {0, 0, 1}, -2},
      {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0.5f, 0.5f, 0}, {0, 0.5f, 0.5f}}, {s, s, s}, -s},
      {{{0, 3, 0}, {0, 3, 1}, {1, 3, 5}, {2, 3, -1}}, {0, 1, 0}, -3},
  };
  for (const Case &c : cases) {
    GeoPlanEqn e{};
    ASSERT_EQ(MshLstSquaresPlane(int(c.pts.size()), c.pts.data(), &e), 1);
    const float sign = e.a * c.normal.x + e.b * c.normal.y + e.c * c.normal.z > 0 ? 1.0f : -1.0f;
    EXPECT_NEAR(sign * e.a, c.normal.x, 1e-5);
    EXPECT_NEAR(sign * e.b, c.normal.y, 1e-5);
    EXPECT_NEAR(sign * e.c, c.normal.z, 1e-5);
    EXPECT_NEAR(sign * e.d, c.d, 1e-5);
  }
  const float a[3][3] = {{4, 1, 2}, {1, 3, 0.5f}, {2, 0.5f, 5}};
  float d[3], v[3][3];
  EigenValues3x3(a, d, v);
  for (int k = 0; k < 3; ++k)
    for (int i = 0; i < 3; ++i) {
      float av = 0;
      for (int j = 0; j < 3; ++j)
        av += a[i][j] * v[j][k];
      EXPECT_NEAR(av, d[k] * v[i][k], 1e-4) << k;
    }
  EXPECT_NEAR(d[0] + d[1] + d[2], 12, 1e-4);
}

// Every refusal of the volume sweep gives its reports and stores nothing; a target that is
// meshed but does not match is reported without a question.
TEST_F(MshSweep, RefusalsStoreNothing)
{
  enum Setup { Outer, Twice, FlippedDiagonal, LinesOf3And4, SideUnmeshed };
  struct Case {
    Setup setup;
    std::vector<const char *> tags;
  } cases[] = {
      {Outer, {"CANT_MSH_FREE_REG", "SWEEP_WRG_DATA"}},
      {Twice, {"ALREADY_MSHED", "SWEEP_WRG_DATA"}},
      {FlippedDiagonal, {"SWEEP_WRG_DATA"}},
      // One sweep line of 4 segments among lines of 3: the side faces beside it cannot be
      // mapped and the sweep refuses them.
      {LinesOf3And4, {"SWEEP_WRG_DATA"}},
      {SideUnmeshed, {"SWEEP_WRG_DATA"}},
  };
  for (const Case &c : cases) {
    const int n[3] = {1, 1, 3};
    std::vector<EdgeCount> extra;
    if (c.setup == LinesOf3And4)
      extra.push_back({{0, 0, 0.5f}, 4});
    ASSERT_EQ(build_meshed_block(RedBlock::Cube, n, 4, extra), 1) << c.setup;
    Region *r = c.setup == Outer ? red_hier_regions(SDM_MODEL).at(0) : inner_regions().at(0);
    if (c.setup == Twice) {
      ASSERT_EQ(sweep_z(r, 1, {0, 0, 1, 0}), 1);
    }
    if (c.setup == FlippedDiagonal) {
      // The target copied a quarter turn round: its diagonal crosses the source's.
      Face *src = srg_face_on(2, 0);
      ASSERT_EQ(remesh(src, Remesh::MappedTriangles), 1);
      ASSERT_EQ(copy_mesh(src, srg_face_on(2, 1), {0, 0, 0, 1, 0, 0}, {1, 0, 1, 1, 1, 1}), 1);
    }
    if (c.setup == SideUnmeshed) {
      red_setmodel(SRG_MODEL);
      ASSERT_EQ(red_d_srgmesh(srg_face_on(0, 1)), 1);
    }
    const int tables = stored_meshes(), questions = host_dialog.messages;
    const bool was = volume_meshed(r);
    RedMessageLog log;
    testing::internal::CaptureStdout();
    EXPECT_EQ(sweep_z(r, 1, {0, 0, 1, 0}), 0) << c.setup;
    const std::string out = testing::internal::GetCapturedStdout();
    for (const char *tag : c.tags)
      EXPECT_TRUE(log.has(tag)) << c.setup << " " << tag;
    if (c.setup == SideUnmeshed) {
      EXPECT_NE(out.find("Face not meshed!"), std::string::npos) << out;
    }
    EXPECT_EQ(stored_meshes(), tables) << c.setup;
    EXPECT_EQ(volume_meshed(r), was) << c.setup;
    EXPECT_EQ(host_dialog.messages, questions) << c.setup;
  }
}

std::vector<std::array<float, 3>>
mesh_points_on(Face *f_srg)
{
  Face *sdv =
      reinterpret_cast<Face *>(sas_srg_face(GET_S_V_PTR, red_hier_arg(f_srg->a_ptr), 0, 0, 0));
  std::vector<std::array<float, 3>> out;
  red_setmodel(MSH_MODEL);
  for (Face *f : red_hier_faces(MSH_MODEL)) {
    if (reinterpret_cast<Face *>(sas_msh_face(GET_M_V_PTR, red_hier_arg(f->a_ptr), 0, 0, 0)) != sdv)
      continue;
    int n = 0;
    red_g_nvf(f, &n);
    std::vector<Vertex *> v(static_cast<size_t>(n));
    red_g_vflist(f, v.data(), n);
    for (Vertex *x : v) {
      const GeoPoint p = xyz(x);
      const std::array<float, 3> q{p.x, p.y, p.z};
      bool seen = false;
      for (const auto &o : out)
        seen = seen ||
               std::fabs(o[0] - q[0]) + std::fabs(o[1] - q[1]) + std::fabs(o[2] - q[2]) < 1e-4f;
      if (!seen)
        out.push_back(q);
    }
  }
  return out;
}

int
mesh_face_count(Face *f_srg)
{
  Face *sdv =
      reinterpret_cast<Face *>(sas_srg_face(GET_S_V_PTR, red_hier_arg(f_srg->a_ptr), 0, 0, 0));
  int n = 0;
  for (Face *f : red_hier_faces(MSH_MODEL))
    n +=
        reinterpret_cast<Face *>(sas_msh_face(GET_M_V_PTR, red_hier_arg(f->a_ptr), 0, 0, 0)) == sdv;
  return n;
}

bool
has_point(const std::vector<std::array<float, 3>> &pts, float x, float y, float z)
{
  for (const auto &p : pts)
    if (std::fabs(p[0] - x) + std::fabs(p[1] - y) + std::fabs(p[2] - z) < 1e-4f)
      return true;
  return false;
}

// The 2 x 1 side of a box copied onto its 1 x 1 end: the end's edges take the side's counts,
// the copy keeps the side's faces and every point lands at its place scaled by one half.
TEST_F(MshSweep, CopyOntoScaledTarget)
{
  const int n[3] = {4, 2, 2};
  ASSERT_EQ(build_meshed_block(RedBlock::Box2x1x1, n, 4), 1);
  Face *src = srg_face_on(1, 0), *tgt = srg_face_on(0, 0);
  ASSERT_NE(src, nullptr);
  ASSERT_NE(tgt, nullptr);
  ASSERT_EQ(remesh(src, Remesh::FreeQuads), 1);
  const std::vector<std::array<float, 3>> before = mesh_points_on(src);
  ASSERT_EQ(copy_mesh(src, tgt, {0, 0, 0, 2, 0, 0}, {0, 0, 0, 0, 1, 0}), 1);
  EXPECT_EQ(mesh_face_count(tgt), mesh_face_count(src));
  const std::vector<std::array<float, 3>> after = mesh_points_on(tgt);
  EXPECT_EQ(after.size(), before.size());
  for (const auto &p : before)
    EXPECT_TRUE(has_point(after, 0, p[0] / 2, p[2])) << p[0] << " " << p[2];
  EXPECT_EQ(red_hier_report(), "");
}

float
srg_ratio(Edge *e)
{
  return *reinterpret_cast<float *>(sas_srg_edge(GET_RATIO_SE, red_hier_arg(e->a_ptr), 0, 0, 0));
}

// A graded source edge copied onto the opposite face, once with the target edge running the
// same way and once against it: the target edge takes the ratio or its reciprocal.
TEST_F(MshSweep, CopyGradedEdge)
{
  struct Case {
    std::array<float, 6> v2e2;
    bool mirrored; // the copy maps x to 1 - x
  } cases[] = {{{0, 1, 0, 1, 1, 0}, false}, {{1, 1, 0, 0, 1, 0}, true}};
  for (const Case &c : cases) {
    const int n[3] = {2, 2, 2};
    ASSERT_EQ(build_meshed_block(RedBlock::Cube, n, 4), 1);
    red_setmodel(SRG_MODEL);
    Vertex *a = vertex_at(SRG_MODEL, 0, 0, 0), *b = vertex_at(SRG_MODEL, 1, 0, 0);
    Edge *es = nullptr;
    int ne = 0;
    ASSERT_EQ(msh3d_edge_btwn_vts(nullptr, a, b, &es, &ne), 1);
    float two = 2.0f;
    ASSERT_EQ(red_sdv_ve(es, 4, &two, 0), 1);
    Face *src = srg_face_on(1, 0), *tgt = srg_face_on(1, 1);
    ASSERT_EQ(remesh(src, Remesh::FreeQuads), 1);
    ASSERT_EQ(copy_mesh(src, tgt, {0, 0, 0, 1, 0, 0}, c.v2e2), 1);
    Vertex *s1 = nullptr, *s2 = nullptr;
    red_setmodel(SRG_MODEL);
    red_g_ve(es, &s1, &s2);
    Edge *et = nullptr;
    ASSERT_EQ(msh3d_edge_btwn_vts(nullptr, vertex_at(SRG_MODEL, 0, 1, 0),
                                  vertex_at(SRG_MODEL, 1, 1, 0), &et, &ne),
              1);
    Vertex *t1 = nullptr, *t2 = nullptr;
    red_g_ve(et, &t1, &t2);
    const GeoPoint p = xyz(s1), q = xyz(t1);
    const float image_x = c.mirrored ? 1 - p.x : p.x;
    const bool same_way = std::fabs(image_x - q.x) < 1e-4f;
    EXPECT_EQ(int(reinterpret_cast<intptr_t>(
                  sas_srg_edge(GET_NSEG_SE, red_hier_arg(et->a_ptr), 0, 0, 0))),
              4);
    EXPECT_NEAR(srg_ratio(et), same_way ? srg_ratio(es) : 1 / srg_ratio(es), 1e-5) << c.mirrored;
    EXPECT_EQ(mesh_face_count(tgt), mesh_face_count(src));
  }
}

// A meshed target is asked about: "Cancel" keeps it untouched and is no failure; "Ok" replaces
// its mesh by the copy.
TEST_F(MshSweep, CopyOntoMeshedTarget)
{
  const int n[3] = {2, 2, 2};
  ASSERT_EQ(build_meshed_block(RedBlock::Cube, n, 4), 1);
  Face *src = srg_face_on(2, 0), *tgt = srg_face_on(2, 1);
  ASSERT_EQ(remesh(src, Remesh::MappedTriangles), 1);
  const std::string before = red_hier_snapshot();
  const int asked = host_dialog.messages;
  host_dialog.answer = 1;
  EXPECT_EQ(copy_mesh(src, tgt, {0, 0, 0, 1, 0, 0}, {0, 0, 1, 1, 0, 1}), 1);
  EXPECT_EQ(host_dialog.messages, asked + 1);
  EXPECT_STREQ(host_dialog.first_line, " Target surface already meshed - clear it?");
  EXPECT_EQ(red_hier_snapshot(), before);
  host_dialog.answer = 0;
  testing::internal::CaptureStdout();
  EXPECT_EQ(copy_mesh(src, tgt, {0, 0, 0, 1, 0, 0}, {0, 0, 1, 1, 0, 1}), 1);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("This will delete the volume mesh."),
            std::string::npos);
  EXPECT_EQ(mesh_face_count(tgt), 8);
  EXPECT_EQ(red_hier_report(), "");
}

// Refusals of the copy: each gives its message and 0 and leaves the model as it was.
TEST_F(MshSweep, CopyRefusals)
{
  // On the wedge: quadrilateral sides at z = 0 and y = 0, triangular ends at x = 0 and x = 1.
  // Each side is given by a vertex and its edge as two points; detached gives the vertex of
  // the second point and the edge of the first pair instead.
  struct Side {
    int axis;
    float at;
    std::array<float, 6> ve;
    bool detached;
  };
  struct Case {
    const char *message;
    Side src, tgt;
    bool unmesh_source;
  } cases[] = {
      {"Face topology differs; # of edges not the same.",
       {2, 0, {0, 0, 0, 1, 0, 0}, false},
       {0, 0, {0, 0, 0, 0, 1, 0}, false},
       false},
      {"Edge not on source face",
       {2, 0, {0, 0, 0, 0, 0, 1}, false},
       {1, 0, {0, 0, 0, 1, 0, 0}, false},
       false},
      {"Edge not on target face",
       {2, 0, {0, 0, 0, 1, 0, 0}, false},
       {1, 0, {0, 0, 0, 0, 1, 0}, false},
       false},
      {"Vertex and edge on source face not adjacent",
       {2, 0, {0, 0, 0, 1, 0, 0}, true},
       {1, 0, {0, 0, 0, 1, 0, 0}, false},
       false},
      {"Vertex and edge on target face not adjacent",
       {2, 0, {0, 0, 0, 1, 0, 0}, false},
       {1, 0, {0, 0, 0, 1, 0, 0}, true},
       false},
      {"First face is not meshed.",
       {2, 0, {0, 0, 0, 1, 0, 0}, false},
       {1, 0, {0, 0, 0, 1, 0, 0}, false},
       true},
  };
  for (const Case &c : cases) {
    const int n[3] = {2, 2, 2};
    ASSERT_EQ(build_meshed_block(RedBlock::WedgeBezierEnd, n, 4), 1);
    DuplMesh dm{};
    dm.face1.face = srg_face_on(c.src.axis, c.src.at);
    dm.face2.face = srg_face_on(c.tgt.axis, c.tgt.at);
    ASSERT_NE(dm.face1.face, nullptr) << c.message;
    ASSERT_NE(dm.face2.face, nullptr) << c.message;
    if (c.unmesh_source) {
      red_setmodel(SRG_MODEL);
      ASSERT_EQ(red_d_srgmesh(dm.face1.face), 1);
    }
    red_setmodel(SRG_MODEL);
    auto pick = [](const Side &s, VtxPnt *v, EdgPnt *e) {
      Vertex *a = vertex_at(SRG_MODEL, s.ve[0], s.ve[1], s.ve[2]);
      Vertex *b = vertex_at(SRG_MODEL, s.ve[3], s.ve[4], s.ve[5]);
      int ne = 0;
      msh3d_edge_btwn_vts(nullptr, a, b, &e->edge, &ne);
      // A vertex off the edge: the third corner of a face through it.
      v->vertex = s.detached ? vertex_at(SRG_MODEL, 0, 1, 0) : a;
    };
    pick(c.src, &dm.vert1, &dm.edge1);
    pick(c.tgt, &dm.vert2, &dm.edge2);
    ASSERT_NE(dm.edge1.edge, nullptr) << c.message;
    ASSERT_NE(dm.edge2.edge, nullptr) << c.message;
    const std::string before = red_hier_snapshot();
    RedMessageLog log;
    testing::internal::CaptureStdout();
    EXPECT_EQ(msh3d_duplicate_surfmesh(&dm), 0) << c.message;
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(log.has(c.message) || out.find(c.message) != std::string::npos) << c.message;
    EXPECT_EQ(red_hier_snapshot(), before) << c.message;
  }
}

GeoPoint
along(const std::array<float, 3> &p, int axis, float d)
{
  GeoPoint q{p[0], p[1], p[2]};
  (axis == 0 ? q.x : axis == 1 ? q.y : q.z) += d;
  return q;
}

// Sweeps the region along an axis from the face at 0 to the face at length, the first chain
// starting at p0 towards p1 on the source face.
int
sweep_along(Region *r, int axis, float length, std::array<float, 3> p0, std::array<float, 3> p1)
{
  const GeoPoint a0 = along(p0, axis, 0), a1 = along(p1, axis, 0);
  const GeoPoint b0 = along(p0, axis, length), b1 = along(p1, axis, length);
  Vertex *vA[2] = {vertex_at(MSH_MODEL, a0.x, a0.y, a0.z), vertex_at(MSH_MODEL, a1.x, a1.y, a1.z)};
  Vertex *vB[2] = {vertex_at(MSH_MODEL, b0.x, b0.y, b0.z), vertex_at(MSH_MODEL, b1.x, b1.y, b1.z)};
  std::vector<Face *> src = faces_on(SDM_MODEL, axis, 0), tgt = faces_on(SDM_MODEL, axis, length);
  if (!vA[0] || !vA[1] || !vB[0] || !vB[1] || src.empty() || tgt.empty())
    return -1;
  return msh3d_sweep(&tol, r, vA, vB, int(src.size()), src.data(), int(tgt.size()), tgt.data());
}

// Whole sweeps: the source face meshed, its mesh copied onto the target, the region swept, and
// the stored mesh checked independently (Jacobians of every wedge and hexahedron, volume,
// boundary faces against the region's mesh faces, node ids).
TEST_F(MshSweep, PrismsSweptAfterCopy)
{
  enum class Kinds { Wedges, Hexes, Mixed, Any };
  struct Case {
    const char *what;
    RedBlock block;
    int n[3];
    int axis;
    float length;
    Remesh source;
    Kinds kinds;
    std::array<float, 3> p0, p1; ///< first chain's start and its neighbour on the source
    std::array<float, 3> c1;     ///< the corner the source's first edge runs to
  } cases[] = {
      {"cube, free triangles",
       RedBlock::Cube,
       {3, 3, 4},
       2,
       1,
       Remesh::FreeTriangles,
       Kinds::Wedges,
       {0, 0, 0},
       {1.0f / 3, 0, 0},
       {1, 0, 0}},
      {"box, free quadrilaterals",
       RedBlock::Box2x1x1,
       {4, 4, 3},
       2,
       1,
       Remesh::FreeQuads,
       Kinds::Any,
       {0, 0, 0},
       {0.5f, 0, 0},
       {2, 0, 0}},
      {"cube, mapped triangles",
       RedBlock::Cube,
       {2, 2, 5},
       2,
       1,
       Remesh::MappedTriangles,
       Kinds::Wedges,
       {0, 0, 0},
       {0.5f, 0, 0},
       {1, 0, 0}},
      {"wedge to its curved end",
       RedBlock::WedgeBezierEnd,
       {4, 3, 3},
       0,
       1,
       Remesh::FreeQuads,
       Kinds::Any,
       {0, 0, 0},
       {0, 1.0f / 3, 0},
       {0, 1, 0}},
  };
  for (const Case &c : cases) {
    ASSERT_EQ(build_meshed_block(c.block, c.n, 4), 1) << c.what;
    Face *src = srg_face_on(c.axis, 0), *tgt = srg_face_on(c.axis, c.length);
    ASSERT_NE(src, nullptr) << c.what;
    ASSERT_NE(tgt, nullptr) << c.what;
    ASSERT_EQ(remesh(src, c.source), 1) << c.what;
    const GeoPoint q0 = along(c.p0, c.axis, c.length), q1 = along(c.c1, c.axis, c.length);
    ASSERT_EQ(copy_mesh(src, tgt, {c.p0[0], c.p0[1], c.p0[2], c.c1[0], c.c1[1], c.c1[2]},
                        {q0.x, q0.y, q0.z, q1.x, q1.y, q1.z}),
              1)
        << c.what;
    Region *r = inner_regions().at(0);
    ASSERT_EQ(sweep_along(r, c.axis, c.length, c.p0, c.p1), 1) << c.what;
    const VolumeReport v = check_volume(r);
    EXPECT_EQ(v.fault(), "") << c.what;
    EXPECT_EQ(v.wedges + v.hexes, v.elems) << c.what;
    if (c.kinds == Kinds::Wedges) {
      EXPECT_EQ(v.hexes, 0) << c.what;
    }
    v.print(c.what);
  }
}

// A source of two faces, one in triangles and one in quadrilaterals, each copied onto its
// half of the target: one sweep mixes wedges and hexahedra.
TEST_F(MshSweep, MixedSourceOfTwoFaces)
{
  const int n[3] = {2, 2, 3};
  ASSERT_EQ(build_meshed_block(RedBlock::Box2x1x1Halves, n, 4), 1);
  std::vector<Face *> src = faces_on(SRG_MODEL, 2, 0), tgt = faces_on(SRG_MODEL, 2, 1);
  ASSERT_EQ(src.size(), 2u);
  ASSERT_EQ(tgt.size(), 2u);
  for (float x0 : {0.0f, 1.0f}) {
    auto half = [x0](const std::vector<Face *> &faces) -> Face * {
      for (Face *f : faces) {
        int nv = 0;
        red_g_nvf(f, &nv);
        std::vector<Vertex *> v(static_cast<size_t>(nv));
        red_g_vflist(f, v.data(), nv);
        float lo = 1e9f;
        for (Vertex *x : v)
          lo = std::min(lo, xyz(x).x);
        if (std::fabs(lo - x0) < 1e-4f)
          return f;
      }
      return nullptr;
    };
    Face *s = half(src), *t = half(tgt);
    ASSERT_NE(s, nullptr);
    ASSERT_NE(t, nullptr);
    if (x0 == 0) {
      ASSERT_EQ(remesh(s, Remesh::MappedTriangles), 1);
    }
    ASSERT_EQ(copy_mesh(s, t, {x0, 0, 0, x0 + 1, 0, 0}, {x0, 0, 1, x0 + 1, 0, 1}), 1);
  }
  Region *r = inner_regions().at(0);
  ASSERT_EQ(sweep_along(r, 2, 1, {0, 0, 0}, {0.5f, 0, 0}), 1);
  const VolumeReport v = check_volume(r);
  EXPECT_EQ(v.fault(), "");
  EXPECT_EQ(v.wedges, 8 * 3);
  EXPECT_EQ(v.hexes, 4 * 3);
}

GeoPoint
newell(const std::vector<GeoPoint> &p)
{
  GeoPoint n{0, 0, 0};
  for (size_t k = 0; k < p.size(); ++k) {
    const GeoPoint &a = p[k], &b = p[(k + 1) % p.size()];
    n.x += (a.y - b.y) * (a.z + b.z);
    n.y += (a.z - b.z) * (a.x + b.x);
    n.z += (a.x - b.x) * (a.y + b.y);
  }
  return n;
}

// The normal of the MSH face's first loop, as it runs.
GeoPoint
loop_normal(Face *f_msh)
{
  std::vector<GeoPoint> loop;
  Edgeuse *eu0 = f_msh->ffu_ptr->fulu_ptr->dwn.lueu_ptr, *eu = eu0;
  do {
    loop.push_back(xyz(eu->euvu_ptr->vuv_ptr));
    eu = eu->fwd.lueu_cw;
  } while (eu != eu0);
  return newell(loop);
}

// Replaces the mesh of the SRG face by the given elements, each a list of existing boundary
// mesh vertices by position (with new_points, a point where there is none makes a new vertex),
// turned to run the way the bare face runs.
void
hand_mesh(Face *f_srg, const std::vector<std::vector<GeoPoint>> &elements, bool new_points = false)
{
  red_setmodel(SRG_MODEL);
  red_d_srgmesh(f_srg);
  Face *sdv =
      reinterpret_cast<Face *>(sas_srg_face(GET_S_V_PTR, red_hier_arg(f_srg->a_ptr), 0, 0, 0));
  Face *bare = nullptr;
  for (Face *f : red_hier_faces(MSH_MODEL))
    if (reinterpret_cast<Face *>(sas_msh_face(GET_M_V_PTR, red_hier_arg(f->a_ptr), 0, 0, 0)) == sdv)
      bare = f;
  ASSERT_NE(bare, nullptr);
  const GeoPoint face_n = loop_normal(bare);
  for (std::vector<GeoPoint> el : elements) {
    const GeoPoint n = newell(el);
    if (n.x * face_n.x + n.y * face_n.y + n.z * face_n.z < 0)
      std::reverse(el.begin(), el.end());
    std::vector<Vertex *> corners;
    std::vector<float[2]> uv(el.size());
    red_setmodel(SRG_MODEL);
    msh_set_face_tolerances(f_srg);
    for (size_t k = 0; k < el.size(); ++k) {
      corners.push_back(vertex_at(MSH_MODEL, el[k].x, el[k].y, el[k].z));
      if (!new_points) {
        ASSERT_NE(corners.back(), nullptr);
      }
      msh_map_to_UV(&el[k].x, &el[k].y, &el[k].z, &uv[k][0], &uv[k][1]);
    }
    int nv = int(el.size());
    red_setmodel(MSH_MODEL);
    std::string pts;
    for (size_t k = 0; k < el.size(); ++k)
      pts += std::to_string(el[k].x) + "," + std::to_string(el[k].y) + (corners[k] ? "v " : " ");
    ASSERT_EQ(msh_add_elem2d(f_srg, sdv, &nv, uv.data(), corners.data()), 1) << pts;
  }
}

// A pentagon over five boundary vertices of the 2 x 1 face at height z, and a triangle at
// its corner (0, 1).
std::vector<std::vector<GeoPoint>>
pentagon_and_triangle(float z)
{
  return {{{0, 0, z}, {0.5f, 0, z}, {1, 0, z}, {1, 1, z}, {0.5f, 1, z}},
          {{0.5f, 1, z}, {0, 1, z}, {0, 0, z}}};
}

// A source and target of a pentagon and a triangle pair, but the pentagon has no element:
// the sweep stops with its message and stores nothing.
TEST_F(MshSweep, PentagonStopsTheSweep)
{
  const int n[3] = {2, 1, 2};
  ASSERT_EQ(build_meshed_block(RedBlock::Cube, n, 4), 1);
  hand_mesh(srg_face_on(2, 0), pentagon_and_triangle(0));
  hand_mesh(srg_face_on(2, 1), pentagon_and_triangle(1));
  Region *r = inner_regions().at(0);
  const int tables = stored_meshes();
  testing::internal::CaptureStdout();
  EXPECT_EQ(sweep_z(r, 1, {0, 0, 0.5f, 0}), 0);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("Can only sweep 3 or 4 noded elements."), std::string::npos) << out;
  EXPECT_EQ(stored_meshes(), tables);
  EXPECT_FALSE(volume_meshed(r));
  // Nor can such a mesh be copied: refused before the target changes.
  const std::string before = red_hier_snapshot();
  RedMessageLog log;
  testing::internal::CaptureStdout();
  EXPECT_EQ(copy_mesh(srg_face_on(2, 0), srg_face_on(2, 1), {0, 0, 0, 1, 0, 0}, {0, 0, 1, 1, 0, 1}),
            0);
  testing::internal::GetCapturedStdout();
  EXPECT_TRUE(log.has("Can only copy 3 or 4 noded elements"));
  EXPECT_EQ(red_hier_snapshot(), before);
}

// A B-spline face from its parametrisation: net point (i, j) at P(i / n, j / m), the corners
// P(0, 0), P(0, 1), P(1, 1), P(1, 0); dP/ds x dP/dt must point out of the body.
template <typename Param>
RedBlockFace
bspline(Param P, int n, int m)
{
  RedBlockFace f{BSPL_FACE, {}, {}, n, m};
  for (const std::array<float, 2> &st : {std::array<float, 2>{0, 0}, {0, 1}, {1, 1}, {1, 0}}) {
    const GeoPoint c = P(st[0], st[1]);
    f.corners.insert(f.corners.end(), {c.x, c.y, c.z});
  }
  for (int j = 0; j <= m; ++j)
    for (int i = 0; i <= n; ++i) {
      const GeoPoint q = P(float(i) / float(n), float(j) / float(m));
      f.net.insert(f.net.end(), {q.x, q.y, q.z});
    }
  return f;
}

// The quarter annulus 1 <= r <= 2, 0 <= angle <= 90 degrees, 0 <= z <= 1, its faces meshed
// with quadrilaterals: radial edges in `radial` segments, arcs in `arc`, the axis in `axial`.
int
build_quarter_annulus(int radial, int arc, int axial)
{
  RedEdit::reset();
  gblResetMeshParams();
  const float q = float(M_PI / 2);
  auto ring = [q](float r, float t, float z) {
    return GeoPoint{r * std::cos(q * t), r * std::sin(q * t), z};
  };
  const std::vector<RedBlockFace> faces = {
      bspline([&](float s, float t) { return ring(2 - s, t, 0); }, 2, 6),
      RedBlockFace{PLAN_FACE, {1, 0, 1, 2, 0, 1, 2, 0, 0, 1, 0, 0}, {}, 0, 0},
      bspline([&](float s, float t) { return ring(2, t, 1 - s); }, 2, 6),
      RedBlockFace{PLAN_FACE, {0, 2, 0, 0, 2, 1, 0, 1, 1, 0, 1, 0}, {}, 0, 0},
      bspline([&](float s, float t) { return ring(1, t, s); }, 2, 6),
      bspline([&](float s, float t) { return ring(1 + s, t, 1); }, 2, 6),
  };
  for (const RedBlockFace &f : faces) {
    Face *g = nullptr;
    if (red_block_add(f, &g) != 1)
      return 0;
  }
  float one = 1.0f;
  red_sdv_all(1, &one, 1);
  red_setmodel(SRG_MODEL);
  for (Edge *e : red_hier_edges(SRG_MODEL)) {
    Vertex *v1 = nullptr, *v2 = nullptr;
    red_g_ve(e, &v1, &v2);
    const GeoPoint a = xyz(v1), b = xyz(v2);
    const bool vertical = std::fabs(a.z - b.z) > 1e-4f;
    const bool arc_edge = std::fabs(a.x - b.x) > 1e-4f && std::fabs(a.y - b.y) > 1e-4f;
    if (red_sdv_ve(e, vertical ? axial : arc_edge ? arc : radial, &one, 0) != 1)
      return 0;
  }
  gblSetMeshParams(0, 1.0f, 0.5f, 1, 0);
  int kind = 4, opt = 1;
  return msh_automatic(&kind, &opt, 0) == 0;
}

// A curved extrusion: the quarter annulus swept along its axis, from a source of triangles
// and from one of quadrilaterals, each copied onto the top first.
TEST_F(MshSweep, QuarterAnnulusSweptAlongItsAxis)
{
  for (Remesh how : {Remesh::FreeTriangles, Remesh::FreeQuads}) {
    ASSERT_EQ(build_quarter_annulus(3, 8, 4), 1);
    ASSERT_EQ(inner_regions().size(), 1u);
    Face *src = srg_face_on(2, 0), *tgt = srg_face_on(2, 1);
    ASSERT_NE(src, nullptr);
    ASSERT_NE(tgt, nullptr);
    ASSERT_EQ(remesh(src, how), 1);
    ASSERT_EQ(copy_mesh(src, tgt, {1, 0, 0, 2, 0, 0}, {1, 0, 1, 2, 0, 1}), 1);
    Region *r = inner_regions().at(0);
    ASSERT_EQ(sweep_along(r, 2, 1, {1, 0, 0}, {4.0f / 3, 0, 0}), 1);
    const VolumeReport v = check_volume(r);
    EXPECT_EQ(v.fault(), "");
    EXPECT_EQ(v.wedges + v.hexes, v.elems);
    // The mesh faces enclose nearly the annulus itself (3 pi / 4).
    EXPECT_NEAR(v.enclosed, 3 * M_PI / 4, 0.05);
    v.print(how == Remesh::FreeTriangles ? "annulus, triangles" : "annulus, quadrilaterals");
  }
}

// A copy whose third face cannot be added takes the two before it off again: the target is
// left unmeshed, not half meshed.
TEST_F(MshSweep, FailedCopyLeavesTargetUnmeshed)
{
  const int n[3] = {2, 2, 2};
  ASSERT_EQ(build_meshed_block(RedBlock::Cube, n, 4), 1);
  Face *src = srg_face_on(2, 0), *tgt = srg_face_on(2, 1);
  red_setmodel(SRG_MODEL);
  ASSERT_EQ(red_d_srgmesh(tgt), 1);
  msh_copy_faults = MshCopyFaults{3};
  RedMessageLog log;
  testing::internal::CaptureStdout();
  EXPECT_EQ(copy_mesh(src, tgt, {0, 0, 0, 1, 0, 0}, {0, 0, 1, 1, 0, 1}), 0);
  testing::internal::GetCapturedStdout();
  EXPECT_TRUE(log.has("Problem duplicating mesh face on target surface"));
  Face *sdv =
      reinterpret_cast<Face *>(sas_srg_face(GET_S_V_PTR, red_hier_arg(tgt->a_ptr), 0, 0, 0));
  EXPECT_EQ(sas_sdv_face(TST_MESH_FLAG, red_hier_arg(sdv->a_ptr), 0, 0, 0), nullptr);
  EXPECT_EQ(mesh_face_count(tgt), 1);
  EXPECT_EQ(red_hier_report(), "");
  // And the same target then takes a whole copy.
  msh_copy_faults = MshCopyFaults{0};
  EXPECT_EQ(copy_mesh(src, tgt, {0, 0, 0, 1, 0, 0}, {0, 0, 1, 1, 0, 1}), 1);
  EXPECT_EQ(mesh_face_count(tgt), mesh_face_count(src));
}

// Sweep lines of 3 segments at y = 0 and of 4 at y = 1: the sides x = 0 and x = 1 between
// them are meshed by hand (two quadrilaterals and a pentagon each), so the surfaces pair and
// the rings close, and it is the structured-line check that refuses the region.
TEST_F(MshSweep, LinesOfThreeAndFourSegments)
{
  const int n[3] = {1, 1, 3};
  ASSERT_EQ(build_meshed_block(RedBlock::Cube, n, 4, {{{0, 1, 0.5f}, 4}, {{1, 1, 0.5f}, 4}}), 1);
  for (float x : {0.0f, 1.0f}) {
    auto L = [x](int k) { return GeoPoint{x, 0, float(k) / 3}; };
    auto R = [x](int k) { return GeoPoint{x, 1, float(k) / 4}; };
    hand_mesh(srg_face_on(0, x),
              {{L(0), R(0), R(1), L(1)}, {L(1), R(1), R(2), L(2)}, {L(2), R(2), R(3), R(4), L(3)}});
  }
  Region *r = inner_regions().at(0);
  Vertex *vA[2] = {vertex_at(MSH_MODEL, 0, 0, 0), vertex_at(MSH_MODEL, 1, 0, 0)};
  Vertex *vB[2] = {vertex_at(MSH_MODEL, 0, 0, 1), vertex_at(MSH_MODEL, 1, 0, 1)};
  std::vector<Face *> s = faces_on(SDM_MODEL, 2, 0), t = faces_on(SDM_MODEL, 2, 1);
  SwpData sd{};
  msh_list_init();
  EXPECT_EQ(chk_surfmsh_ident(r, vA, vB, 1, s.data(), 1, t.data(), &sd), 1);
  EXPECT_EQ(chk_swptmsh_okay(&sd), 0);
  msh_list_free();
  const int tables = stored_meshes();
  RedMessageLog log;
  EXPECT_EQ(sweep_z(r, 1, {0, 0, 1, 0}), 0);
  EXPECT_TRUE(log.has("SWEEP_WRG_DATA"));
  EXPECT_EQ(stored_meshes(), tables);
  EXPECT_FALSE(volume_meshed(r));
}

// A prism over the dart A (0, 0), B (2, 1), C (0, 2), D (0.8, 1): its rectangular side over
// A B copied onto its bottom. The corner boxes place interior points where the dart has its
// notch; those shots miss, and the copy ends with 0 before the target is touched.
TEST_F(MshSweep, CopyMissesTheTarget)
{
  RedEdit::reset();
  gblResetMeshParams();
  const float P[4][2] = {{0, 0}, {2, 1}, {0, 2}, {0.8f, 1}};
  auto corner = [&P](int k, float z) { return std::array<float, 3>{P[k % 4][0], P[k % 4][1], z}; };
  // Corners stored clockwise seen from outside.
  auto face = [](std::vector<std::array<float, 3>> c) {
    RedBlockFace f{PLAN_FACE, {}, {}, 0, 0};
    for (const auto &p : c)
      f.corners.insert(f.corners.end(), p.begin(), p.end());
    return f;
  };
  std::vector<RedBlockFace> faces = {
      face({corner(1, 0), corner(2, 0), corner(3, 0), corner(0, 0)})};
  for (int k = 0; k < 4; ++k)
    faces.push_back(face({corner(k, 1), corner(k + 1, 1), corner(k + 1, 0), corner(k, 0)}));
  faces.push_back(face({corner(3, 1), corner(2, 1), corner(1, 1), corner(0, 1)}));
  for (const RedBlockFace &f : faces) {
    Face *g = nullptr;
    ASSERT_EQ(red_block_add(f, &g), 1);
  }
  float one = 1.0f;
  red_sdv_all(4, &one, 1);
  gblSetMeshParams(0, 1.0f, 0.5f, 1, 0);
  int kind = 4, opt = 1;
  msh_automatic(&kind, &opt, 0);
  std::vector<Face *> sides = faces_on(SRG_MODEL, 2, 0);
  ASSERT_EQ(sides.size(), 1u);
  Face *tgt = sides[0], *src = nullptr;
  for (Face *f : red_hier_faces(SRG_MODEL)) {
    int nv = 0;
    red_g_nvf(f, &nv);
    std::vector<Vertex *> v(static_cast<size_t>(nv));
    red_g_vflist(f, v.data(), nv);
    int on_ab = 0;
    for (Vertex *x : v) {
      const GeoPoint p = xyz(x);
      on_ab += std::fabs(p.y - p.x / 2) < 1e-4f;
    }
    if (on_ab == 4)
      src = f;
  }
  ASSERT_NE(src, nullptr);
  red_setmodel(SRG_MODEL);
  red_d_srgmesh(tgt);
  const std::string before = red_hier_snapshot();
  RedMessageLog log;
  EXPECT_EQ(copy_mesh(src, tgt, {0, 0, 0, 2, 1, 0}, {0, 0, 0, 2, 1, 0}), 0);
  EXPECT_TRUE(log.has("Source mesh point not on target face; mesh not copied"));
  EXPECT_EQ(red_hier_snapshot(), before);
}

// The unit cube with the square (x0, y0)-(x1, y1) drawn as SRG edges into its bottom and into
// its top where one is given (an empty square none): the face around a square has it as an
// inner loop. Every SRG edge in 4 segments and every face meshed with quadrilaterals; the
// faces around the squares (or the plain faces) in *bottom and *top.
using Square = std::array<float, 4>;
int
build_holed_cube(Square in_bottom, Square in_top, Face **bottom, Face **top)
{
  RedEdit::reset();
  gblResetMeshParams();
  std::vector<Face *> geo;
  if (red_block_build(RedBlock::Cube, &geo, nullptr) != 1)
    return 0;
  const std::array<Face *, 2> ends{geo[0], geo[5]};
  const std::array<Square, 2> squares{in_bottom, in_top};
  for (int k = 0; k < 2; ++k) {
    const Square &q = squares[size_t(k)];
    if (q[2] <= q[0])
      continue;
    const float z = float(k);
    const float pts[5][2] = {{q[0], q[1]}, {q[2], q[1]}, {q[2], q[3]}, {q[0], q[3]}, {q[0], q[1]}};
    for (int i = 0; i < 4; ++i) {
      Map_pnt p[2] = {red_face_point(ends[size_t(k)], pts[i][0], pts[i][1], z, 1e-3f),
                      red_face_point(ends[size_t(k)], pts[i + 1][0], pts[i + 1][1], z, 1e-3f)};
      Edge *e = nullptr;
      Face *f = nullptr;
      if (red_a_se(p, &e, &f) != 1)
        return 0;
    }
  }
  float one = 1.0f;
  red_sdv_all(4, &one, 1);
  gblSetMeshParams(0, 1.0f, 0.5f, 1, 0);
  int kind = 4, opt = 1;
  if (msh_automatic(&kind, &opt, 0) != 0)
    return 0;
  // A point of each end off any square.
  *bottom = red_level_face_at(SRG, ends[0], 0.05f, 0.95f, 0);
  *top = red_level_face_at(SRG, ends[1], 0.05f, 0.95f, 1);
  return *bottom && *top;
}

int
loop_count(Face *f_srg)
{
  int n = 0;
  red_setmodel(SRG_MODEL);
  red_g_nlf(f_srg, &n);
  return n;
}

// Copies between the bottom and the top of the cube with squares drawn into them, the bottom
// copied onto the unmeshed top. A face with a hole against one without gives the loop message;
// a hole in the top where the bottom has interior points makes those shots miss, which is said;
// either way the copy ends with 0 and the model is as it was. The same hole in both takes the
// copy.
TEST_F(MshSweep, CopyBetweenFacesWithHoles)
{
  const Square none{0, 0, 0, 0}, centre{0.25f, 0.25f, 0.75f, 0.75f},
      corner{0.125f, 0.125f, 0.375f, 0.375f};
  struct Case {
    const char *what;
    Square bottom, top;
    int result;
    const char *message; // or none
  } cases[] = {
      {"hole in the target only", none, centre, 0,
       "Face topology differs; # of loops not the same"},
      {"hole in the source only", centre, none, 0,
       "Face topology differs; # of loops not the same"},
      {"target hole where the source has interior points", corner, centre, 0,
       "Source mesh point not on target face; mesh not copied"},
      {"the same hole in both", centre, centre, 1, nullptr},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Face *src = nullptr, *tgt = nullptr;
    ASSERT_EQ(build_holed_cube(c.bottom, c.top, &src, &tgt), 1);
    ASSERT_EQ(loop_count(src), c.bottom[2] > 0 ? 2 : 1);
    ASSERT_EQ(loop_count(tgt), c.top[2] > 0 ? 2 : 1);
    red_setmodel(SRG_MODEL);
    ASSERT_EQ(red_d_srgmesh(tgt), 1);
    ASSERT_GT(mesh_face_count(src), 1);
    if (c.result == 0 && c.bottom[2] > 0 && c.top[2] > 0) {
      // Source points that land in the target's hole.
      const std::vector<std::array<float, 3>> pts = mesh_points_on(src);
      EXPECT_TRUE(std::any_of(pts.begin(), pts.end(), [&c](const std::array<float, 3> &p) {
        return p[0] > c.top[0] && p[0] < c.top[2] && p[1] > c.top[1] && p[1] < c.top[3];
      }));
    }
    const std::string before = red_hier_snapshot();
    RedMessageLog log;
    testing::internal::CaptureStdout();
    EXPECT_EQ(copy_mesh(src, tgt, {0, 0, 0, 1, 0, 0}, {0, 0, 1, 1, 0, 1}), c.result);
    const std::string out = testing::internal::GetCapturedStdout();
    if (c.message) {
      EXPECT_TRUE(log.has(c.message));
      EXPECT_NE(out.find(std::string(c.message) + "."), std::string::npos) << out;
    } else {
      EXPECT_EQ(out, "");
    }
    Face *sdv =
        reinterpret_cast<Face *>(sas_srg_face(GET_S_V_PTR, red_hier_arg(tgt->a_ptr), 0, 0, 0));
    if (c.result == 0) {
      EXPECT_EQ(red_hier_snapshot(), before);
      EXPECT_EQ(sas_sdv_face(TST_MESH_FLAG, red_hier_arg(sdv->a_ptr), 0, 0, 0), nullptr);
      EXPECT_EQ(mesh_face_count(tgt), 1);
    } else {
      EXPECT_NE(sas_sdv_face(TST_MESH_FLAG, red_hier_arg(sdv->a_ptr), 0, 0, 0), nullptr);
      EXPECT_EQ(mesh_face_count(tgt), mesh_face_count(src));
      EXPECT_EQ(red_hier_report(), "");
      // The copy reuses the vertices round the hole: as many mesh vertices on the top as on
      // the bottom, whose hole face was meshed as the top's.
      int on[2] = {0, 0};
      for (Vertex *v : red_hier_vertices(MSH_MODEL))
        for (int z : {0, 1})
          on[z] += std::fabs(xyz(v).z - float(z)) < 1e-4f;
      EXPECT_EQ(on[1], on[0]);
    }
  }
}

// The two-region box with its interface torn into a crack whose rim is front (the main side
// bounding one half, the other side the other), every SRG edge in 2 segments and the faces
// meshed automatically, the other side left to its mate. The SRG faces of the two sides in
// *main_srg and *other_srg.
int
build_cracked_box(Face **main_srg, Face **other_srg)
{
  RedEdit::reset();
  gblResetMeshParams();
  Face *sq = nullptr;
  if (red_two_region_build(&sq, nullptr, nullptr) != 1 || red_tr_gf(sq) != 1)
    return 0;
  Face *copy = nullptr;
  for (Face *g : faces_on(GEO_MODEL, 0, 1))
    if (g != sq)
      copy = g;
  if (!copy)
    return 0;
  const OdcObject crk = test_crack_new(gasThreeDCrack, nullptr);
  red_SetGeoFaceCrkNum(sq, copy, crk);
  red_setmodel(GEO_MODEL);
  int n = 0;
  red_g_nef(sq, &n);
  std::vector<Edge *> rim(static_cast<size_t>(n), nullptr);
  red_g_eflist(sq, rim.data(), n);
  for (Edge *e : rim) {
    sas_SetCrkGeoEdge(e, crk);
    sas_SetDCedge(e, eFrntBdry);
  }
  if (red_SetAllCrackCodes(crk) != 1)
    return 0;
  float one = 1.0f;
  red_sdv_all(2, &one, 1);
  gblSetMeshParams(0, 1.0f, 0.5f, 1, 0);
  int kind = 4, opt = 1;
  msh_automatic(&kind, &opt, 0);
  *main_srg = *other_srg = nullptr;
  for (Face *f : faces_on(SRG_MODEL, 0, 1)) {
    Face *sdv =
        reinterpret_cast<Face *>(sas_srg_face(GET_S_V_PTR, red_hier_arg(f->a_ptr), 0, 0, 0));
    (sas_GetDSface(sdv) == sOther ? *other_srg : *main_srg) = f;
  }
  return *main_srg && *other_srg;
}

// The x components of the normals of the mesh faces of the SRG face, each by its loop.
std::vector<float>
mesh_normals_x(Face *f_srg)
{
  Face *sdv =
      reinterpret_cast<Face *>(sas_srg_face(GET_S_V_PTR, red_hier_arg(f_srg->a_ptr), 0, 0, 0));
  std::vector<float> out;
  for (Face *f : red_hier_faces(MSH_MODEL)) {
    if (reinterpret_cast<Face *>(sas_msh_face(GET_M_V_PTR, red_hier_arg(f->a_ptr), 0, 0, 0)) == sdv)
      out.push_back(loop_normal(f).x);
  }
  return out;
}

// A copy onto the other side of a crack goes into its mate, the main side, turned the way the
// main side's own mesh runs; a copy that fails half way leaves the main side unmeshed.
TEST_F(MshSweep, CopyOntoTheOtherSideOfACrack)
{
  for (int fail_face : {0, 3}) {
    SCOPED_TRACE(fail_face);
    Face *main_srg = nullptr, *other_srg = nullptr;
    ASSERT_EQ(build_cracked_box(&main_srg, &other_srg), 1);
    Face *src = srg_face_on(0, 2);
    ASSERT_NE(src, nullptr);
    ASSERT_GT(mesh_face_count(src), 1);
    const std::vector<float> own = mesh_normals_x(main_srg);
    ASSERT_GT(own.size(), 1u);
    // Taking the main side's mesh off takes the other side's too.
    red_setmodel(SRG_MODEL);
    ASSERT_EQ(red_d_srgmesh(main_srg), 1);
    ASSERT_EQ(mesh_face_count(main_srg), 1);
    ASSERT_EQ(mesh_face_count(other_srg), 1);
    ASSERT_EQ(red_hier_report(), "");
    const std::string before = red_hier_shape();
    msh_copy_faults = MshCopyFaults{fail_face};
    RedMessageLog log;
    testing::internal::CaptureStdout();
    const int ok = copy_mesh(src, other_srg, {2, 0, 0, 2, 1, 0}, {1, 0, 0, 1, 1, 0});
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(red_hier_report(), "");
    if (fail_face) {
      EXPECT_EQ(ok, 0);
      EXPECT_TRUE(log.has("Problem duplicating mesh face on target surface")) << out;
      EXPECT_EQ(mesh_face_count(main_srg), 1);
      EXPECT_EQ(mesh_face_count(other_srg), 1);
      EXPECT_TRUE(red_hier_shape() == before);
      continue;
    }
    ASSERT_EQ(ok, 1) << out;
    EXPECT_EQ(mesh_face_count(main_srg), mesh_face_count(src));
    // The main side's mesh stands for the other side's too.
    EXPECT_EQ(mesh_face_count(other_srg), mesh_face_count(src));
    for (float nx : mesh_normals_x(main_srg))
      EXPECT_GT(nx * own[0], 0);
    const std::vector<std::array<float, 3>> copied = mesh_points_on(main_srg);
    for (const auto &p : mesh_points_on(src))
      EXPECT_TRUE(has_point(copied, 1, p[1], p[2])) << p[1] << " " << p[2];
  }
}

// ---- Sweep meshing from picked faces ----

// The edge of the level joining the vertices at p and q, or null.
Edge *
edge_between(M_sub_type level, std::array<float, 3> p, std::array<float, 3> q)
{
  Vertex *a = vertex_at(level, p[0], p[1], p[2]), *b = vertex_at(level, q[0], q[1], q[2]);
  red_setmodel(level);
  for (Edge *e : red_hier_edges(level)) {
    Vertex *v1 = nullptr, *v2 = nullptr;
    red_g_ve(e, &v1, &v2);
    if (a && b && ((v1 == a && v2 == b) || (v1 == b && v2 == a)))
      return e;
  }
  return nullptr;
}

int
srg_segments(Edge *e_srg)
{
  return int(
      reinterpret_cast<intptr_t>(sas_srg_edge(GET_NSEG_SE, red_hier_arg(e_srg->a_ptr), 0, 0, 0)));
}

// The sorted coordinate[axis] of the MSH vertices on the segment from p to q.
std::vector<float>
stations(std::array<float, 3> p, std::array<float, 3> q, int axis)
{
  std::vector<float> out;
  for (Vertex *v : red_hier_vertices(MSH_MODEL)) {
    const GeoPoint x = xyz(v);
    const float d[3] = {q[0] - p[0], q[1] - p[1], q[2] - p[2]};
    const float w[3] = {x.x - p[0], x.y - p[1], x.z - p[2]};
    const float c[3] = {d[1] * w[2] - d[2] * w[1], d[2] * w[0] - d[0] * w[2],
                        d[0] * w[1] - d[1] * w[0]};
    const float t =
        (d[0] * w[0] + d[1] * w[1] + d[2] * w[2]) / (d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    if (std::fabs(c[0]) + std::fabs(c[1]) + std::fabs(c[2]) < 1e-4f && t > -1e-4f && t < 1 + 1e-4f)
      out.push_back(coord(x, axis));
  }
  std::sort(out.begin(), out.end());
  return out;
}

// Clears the meshes of every SRG face not on the plane coordinate[axis] = keep.
void
clear_all_but(int axis, float keep)
{
  std::vector<Face *> kept = faces_on(SRG_MODEL, axis, keep);
  red_setmodel(SRG_MODEL);
  for (Face *f : red_hier_faces(SRG_MODEL))
    if (std::find(kept.begin(), kept.end(), f) == kept.end()) {
      red_setmodel(SRG_MODEL);
      red_d_srgmesh(f);
    }
}

int
sdm_sweep(std::vector<Face *> src,
          std::vector<Face *> tgt,
          std::vector<Edge *> chain,
          Region *reg = nullptr,
          int auto_flag = 0,
          bool crkfrt = false)
{
  auto *entry = crkfrt ? msh3d_sdm_sweep_crkfrt : msh3d_sdm_sweep;
  return entry(&tol, int(src.size()), src.data(), int(tgt.size()), tgt.data(), int(chain.size()),
               chain.data(), reg, auto_flag);
}

// A cube meshed on its bottom only, swept upwards: the four chains mesh the four sides, the
// top gets the bottom's copy without a question, every vertical edge takes the chain edge's
// subdivision (its stations, so a graded chain edge passes its ratio on, inverted where an
// edge runs the other way), and the stored mesh passes the independent checks.
TEST_F(MshSweep, CubeSweptFromItsBottom)
{
  struct Case {
    const char *what;
    int n[3];
    std::vector<EdgeCount> extra;
    int chain_segs;
    float chain_ratio;
  } cases[] = {
      {"far edges of 5 against 3", {2, 2, 3}, {{{1, 0, 0.5f}, 5}, {{1, 1, 0.5f}, 5}}, 0, 1},
      {"graded chain edge of 5 against 3", {2, 1, 3}, {}, 5, 2.5f},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(build_meshed_block(RedBlock::Cube, c.n, 4, c.extra), 1);
    clear_all_but(2, 0);
    if (c.chain_segs) {
      red_setmodel(SRG_MODEL);
      float r = c.chain_ratio;
      ASSERT_EQ(red_sdv_ve(edge_between(SRG_MODEL, {0, 0, 0}, {0, 0, 1}), c.chain_segs, &r, 0), 1);
    }
    const int nz = c.chain_segs ? c.chain_segs : c.n[2];
    Region *r = inner_regions().at(0);
    const int questions = host_dialog.messages;
    ASSERT_EQ(sdm_sweep(faces_on(SDM_MODEL, 2, 0), faces_on(SDM_MODEL, 2, 1),
                        {edge_between(SDM_MODEL, {0, 0, 0}, {0, 0, 1})}),
              1);
    EXPECT_EQ(host_dialog.messages, questions);
    const VolumeReport rep = check_volume(r);
    EXPECT_EQ(rep.fault(), "");
    EXPECT_EQ(rep.hexes, c.n[0] * c.n[1] * nz);
    const std::vector<float> chain = stations({0, 0, 0}, {0, 0, 1}, 2);
    ASSERT_EQ(int(chain.size()), nz + 1);
    for (std::array<float, 2> xy : {std::array<float, 2>{1, 0}, {1, 1}, {0, 1}}) {
      Edge *e = edge_between(SRG_MODEL, {xy[0], xy[1], 0}, {xy[0], xy[1], 1});
      EXPECT_EQ(srg_segments(e), nz);
      const std::vector<float> s = stations({xy[0], xy[1], 0}, {xy[0], xy[1], 1}, 2);
      ASSERT_EQ(s.size(), chain.size());
      for (size_t k = 0; k < s.size(); ++k)
        EXPECT_NEAR(s[k], chain[k], 1e-4f) << xy[0] << " " << xy[1] << " " << k;
    }
    // Every side face carries a structured mesh of n x nz quadrilaterals.
    for (int axis : {0, 1})
      for (float at : {0.0f, 1.0f})
        EXPECT_EQ(mesh_face_count(srg_face_on(axis, at)), c.n[1 - axis] * nz) << axis << at;
  }
}

// The box of two halves, swept along z from its two bottom faces (six chains, both halves
// copied) and along x from its end (one source and one target among ten faces: the warning,
// then chains of two edges over stacked side faces, whose far and shared edges take the
// chain's counts, 2 on the left half and 3 on the right).
TEST_F(MshSweep, BoxOfTwoHalvesSweptBothWays)
{
  {
    SCOPED_TRACE("along z");
    const int n[3] = {2, 2, 2};
    ASSERT_EQ(build_meshed_block(RedBlock::Box2x1x1Halves, n, 4), 1);
    clear_all_but(2, 0);
    Region *r = inner_regions().at(0);
    ASSERT_EQ(sdm_sweep(faces_on(SDM_MODEL, 2, 0), faces_on(SDM_MODEL, 2, 1),
                        {edge_between(SDM_MODEL, {0, 0, 0}, {0, 0, 1})}),
              1);
    const VolumeReport rep = check_volume(r);
    EXPECT_EQ(rep.fault(), "");
    EXPECT_EQ(rep.hexes, 16);
  }
  {
    SCOPED_TRACE("along x");
    const int n[3] = {2, 2, 2};
    ASSERT_EQ(build_meshed_block(
                  RedBlock::Box2x1x1Halves, n, 4,
                  {{{1.5f, 0, 0}, 3}, {{1.5f, 1, 0}, 4}, {{1.5f, 0, 1}, 4}, {{1.5f, 1, 1}, 1}}),
              1);
    clear_all_but(0, 0);
    Region *r = inner_regions().at(0);
    testing::internal::CaptureStdout();
    const int ok = sdm_sweep(faces_on(SDM_MODEL, 0, 0), faces_on(SDM_MODEL, 0, 2),
                             {edge_between(SDM_MODEL, {0, 0, 0}, {1, 0, 0}),
                              edge_between(SDM_MODEL, {1, 0, 0}, {2, 0, 0})});
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_EQ(ok, 1) << out;
    EXPECT_NE(out.find("More than 6 faces in region with one source/target face selected."),
              std::string::npos)
        << out;
    const VolumeReport rep = check_volume(r);
    EXPECT_EQ(rep.fault(), "");
    EXPECT_EQ(rep.hexes, 4 * 5);
    for (std::array<float, 2> yz : {std::array<float, 2>{1, 0}, {0, 1}, {1, 1}}) {
      EXPECT_EQ(srg_segments(edge_between(SRG_MODEL, {0, yz[0], yz[1]}, {1, yz[0], yz[1]})), 2);
      EXPECT_EQ(srg_segments(edge_between(SRG_MODEL, {1, yz[0], yz[1]}, {2, yz[0], yz[1]})), 3);
    }
  }
}

// The refusals of the sweep entry: each gives its message or report before any surface is
// touched, and stores nothing.
TEST_F(MshSweep, SweepEntryRefusals)
{
  enum Setup { TwoSourcesOneTarget, AlreadyMeshed, FiveFacesQuadSource };
  struct Case {
    Setup setup;
    const char *said;
  } cases[] = {
      {TwoSourcesOneTarget, "Number of source and target faces do not match"},
      {AlreadyMeshed, "ALREADY_MSHED"},
      {FiveFacesQuadSource, "Source and target must be triangular when 5 faces in region."},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.said);
    const int n[3] = {1, 1, 2};
    const bool wedge = c.setup == FiveFacesQuadSource;
    ASSERT_EQ(
        build_meshed_block(wedge ? RedBlock::WedgeBezierEnd : RedBlock::Cube, n, wedge ? 3 : 4), 1);
    Region *r = inner_regions().at(0);
    std::vector<Face *> src = faces_on(SDM_MODEL, 2, 0), tgt = faces_on(SDM_MODEL, 2, 1);
    std::vector<Edge *> chain = {edge_between(SDM_MODEL, {0, 0, 0}, {0, 0, 1})};
    Region *reg = nullptr;
    if (c.setup == TwoSourcesOneTarget)
      src.push_back(faces_on(SDM_MODEL, 0, 0).at(0));
    if (c.setup == AlreadyMeshed) {
      clear_all_but(2, 0);
      ASSERT_EQ(sdm_sweep(src, tgt, chain), 1);
    }
    if (wedge) {
      tgt = faces_on(SDM_MODEL, 1, 0);
      chain = {edge_between(SDM_MODEL, {0, 0, 0}, {1, 0, 0})};
      reg = r;
    }
    ASSERT_TRUE(std::find(chain.begin(), chain.end(), nullptr) == chain.end());
    const std::string before = red_hier_snapshot();
    const int tables = stored_meshes(), questions = host_dialog.messages;
    RedMessageLog log;
    testing::internal::CaptureStdout();
    EXPECT_EQ(sdm_sweep(src, tgt, chain, reg), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(out.find(c.said) != std::string::npos || log.has(c.said)) << out;
    EXPECT_EQ(red_hier_snapshot(), before);
    EXPECT_EQ(stored_meshes(), tables);
    EXPECT_EQ(host_dialog.messages, questions);
  }
}

// Segment counts shared out over edges of lengths 1 and 2 (the longer one takes the
// remainder, in either order), and reductions: down to the sum when they can, 0 when every
// edge is at one segment first.
TEST_F(MshSweep, SharingAndReducingSegments)
{
  RedEdit::reset();
  ASSERT_EQ(red_block_build(RedBlock::Box2x1x1, nullptr, nullptr), 1);
  float one = 1.0f;
  red_sdv_all(1, &one, 1);
  Edge *shorter = edge_between(SDM_MODEL, {0, 0, 0}, {0, 1, 0});
  Edge *longer = edge_between(SDM_MODEL, {0, 0, 0}, {2, 0, 0});
  ASSERT_NE(shorter, nullptr);
  ASSERT_NE(longer, nullptr);
  auto segs = [](Edge *e_sdm) {
    return srg_segments(
        reinterpret_cast<Edge *>(sas_sdm_edge(GET_D_S_PTR, red_hier_arg(e_sdm->a_ptr), 0, 0, 0)));
  };
  for (bool short_first : {true, false}) {
    Edge *e[2] = {short_first ? shorter : longer, short_first ? longer : shorter};
    red_setmodel(SDM_MODEL);
    ASSERT_EQ(msh_swp_share_segments(5, 2, e), 1);
    EXPECT_EQ(segs(shorter), 2);
    EXPECT_EQ(segs(longer), 3);
  }
  Edge *e[2] = {shorter, longer};
  red_setmodel(SDM_MODEL);
  ASSERT_EQ(msh_swp_share_segments(6, 2, e), 1);
  ASSERT_EQ(msh_swp_reduce_segments(4, 2, e), 1);
  EXPECT_EQ(segs(shorter), 2);
  EXPECT_EQ(segs(longer), 2);
  ASSERT_EQ(msh_swp_reduce_segments(2, 2, e), 1);
  EXPECT_EQ(msh_swp_reduce_segments(1, 2, e), 0);
  EXPECT_EQ(segs(shorter), 1);
  EXPECT_EQ(segs(longer), 1);
}

// ---- Crack-front sweep ----

// A plane face on corners given counter-clockwise seen from outside.
RedBlockFace
plane_face(const std::vector<GeoPoint> &ccw)
{
  std::vector<float> cw;
  for (auto it = ccw.rbegin(); it != ccw.rend(); ++it)
    cw.insert(cw.end(), {it->x, it->y, it->z});
  return RedBlockFace{PLAN_FACE, cw, {}, 0, 0};
}

// The tube around a crack front along the z axis, cut open by the crack: a prism 0 <= z <= 1
// over the sector of radius 1 from 0 to 90 degrees, its outer wall a polygon through the
// spokes at 0, 30, 60 and 90 degrees. The flanks (y = 0 the main side, x = 0 the other) have
// radial edges of `rings` segments graded towards the front by `grade`, the wall edges one
// segment, the front-parallel edges three. The bottom carries the rosette (triangles at the
// front, quadrilaterals outwards, the inner rings on circles at the flank stations), its
// front vertex and main-side flank vertices coded as the crack's. Returns the ring radii.
constexpr float kSpoke[4] = {0.0f, 30.0f, 60.0f, 90.0f};

GeoPoint
spoke_point(float r, int j, float z)
{
  const float a = kSpoke[j] * float(M_PI) / 180.0f;
  return GeoPoint{r * std::cos(a), r * std::sin(a), z};
}

// The crack of the tube coded on its source: the front vertex and the main-side flank vertices
// at the given radii (the first, the front's, skipped).
void
code_tube_crack(const std::vector<float> &radius)
{
  sas_SetDCvt(vertex_at(MSH_MODEL, 0, 0, 0), vFrntBdry);
  for (size_t k = 1; k < radius.size(); ++k) {
    Vertex *v = vertex_at(MSH_MODEL, radius[k], 0, 0);
    sas_SetDCvt(v, vSurf);
    sas_SetDSvt(v, sMain);
  }
}

std::vector<float>
build_crack_tube(int rings, float grade, bool coded)
{
  RedEdit::reset();
  gblResetMeshParams();
  std::vector<RedBlockFace> faces;
  auto p = [](int j, float z) { return spoke_point(1, j, z); };
  const GeoPoint t0{0, 0, 0}, t1{0, 0, 1};
  faces.push_back(plane_face({t0, p(3, 0), p(2, 0), p(1, 0), p(0, 0)}));
  faces.push_back(plane_face({t0, p(0, 0), p(0, 1), t1}));
  faces.push_back(plane_face({t0, t1, p(3, 1), p(3, 0)}));
  for (int j = 0; j < 3; ++j)
    faces.push_back(plane_face({p(j, 0), p(j + 1, 0), p(j + 1, 1), p(j, 1)}));
  faces.push_back(plane_face({t1, p(0, 1), p(1, 1), p(2, 1), p(3, 1)}));
  for (const RedBlockFace &f : faces) {
    Face *g = nullptr;
    if (red_block_add(f, &g) != 1)
      return {};
  }
  float one = 1.0f;
  red_sdv_all(1, &one, 1);
  // Every radial edge graded so that its shortest segment is at the front.
  for (float z : {0.0f, 1.0f})
    for (int j : {0, 3}) {
      const GeoPoint q = p(j, z);
      Edge *e = edge_between(SRG_MODEL, {0, 0, z}, {q.x, q.y, q.z});
      for (float r : {grade, 1.0f / grade}) {
        red_setmodel(SRG_MODEL);
        if (red_sdv_ve(e, rings, &r, 0) != 1)
          return {};
        std::vector<float> d;
        for (Vertex *v : red_hier_vertices(MSH_MODEL)) {
          const GeoPoint x = xyz(v);
          const float along = j == 0 ? x.x : x.y, off = j == 0 ? x.y : x.x;
          if (std::fabs(off) < 1e-5f && std::fabs(x.z - z) < 1e-5f && along > 1e-5f)
            d.push_back(along);
        }
        std::sort(d.begin(), d.end());
        if (d.empty() || d[0] <= 1.0f / float(rings) + 1e-5f)
          break;
      }
    }
  for (GeoPoint q : {t0, p(0, 0), p(1, 0), p(2, 0), p(3, 0)}) {
    Edge *e = edge_between(SRG_MODEL, {q.x, q.y, 0}, {q.x, q.y, 1});
    red_setmodel(SRG_MODEL);
    if (!e || red_sdv_ve(e, 3, &one, 0) != 1)
      return {};
  }
  std::vector<float> radius = stations({0, 0, 0}, {1, 0, 0}, 0);
  const std::vector<float> other = stations({0, 0, 0}, {0, 1, 0}, 1);
  if (int(radius.size()) != rings + 1 || other.size() != radius.size())
    return {};
  for (size_t k = 0; k < radius.size(); ++k)
    if (std::fabs(other[k] - radius[k]) > 1e-5f)
      return {};
  // The rosette.
  std::vector<std::vector<GeoPoint>> el;
  auto at = [&](int k, int j) { return spoke_point(radius[size_t(k)], j, 0); };
  // The strips along the flanks first, the middle one last: the element insertion then never
  // has to close a strip against two finished neighbours.
  for (int j : {0, 2, 1}) {
    el.push_back({t0, at(1, j), at(1, j + 1)});
    for (int k = 1; k < rings; ++k)
      el.push_back({at(k, j), at(k + 1, j), at(k + 1, j + 1), at(k, j + 1)});
  }
  hand_mesh(srg_face_on(2, 0), el, true);
  if (coded)
    code_tube_crack(radius);
  return radius;
}

// Crack-front sweeps of the tube: every inner point of every inner layer lies on a spoke at
// k / rings of its length for its source ring k, whatever the source radii, with the sweep
// started at the front, after it, or just before it on the ring; the mesh passes the checks.
TEST_F(MshSweep, CrackFrontColumnsOnTheSpokes)
{
  struct Case {
    int rings;
    float grade;
    std::array<float, 2> start;
  } cases[] = {{2, 1, {0, 0}}, {4, 1, {1, 0}}, {4, 2, {0, 1}}, {3, 1.5f, {0, 0}}};
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.rings << " rings, grade " << c.grade);
    const std::vector<float> radius = build_crack_tube(c.rings, c.grade, true);
    ASSERT_FALSE(radius.empty());
    if (c.grade != 1) {
      EXPECT_GT(std::fabs(radius[1] - 1.0f / float(c.rings)), 0.02f);
    }
    Region *r = inner_regions().at(0);
    testing::internal::CaptureStdout();
    const int ok = sdm_sweep(
        faces_on(SDM_MODEL, 2, 0), faces_on(SDM_MODEL, 2, 1),
        {edge_between(SDM_MODEL, {c.start[0], c.start[1], 0}, {c.start[0], c.start[1], 1})},
        nullptr, 0, true);
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_EQ(ok, 1) << out;
    const VolumeReport rep = check_volume(r);
    EXPECT_EQ(rep.fault(), "");
    EXPECT_EQ(rep.wedges, 3 * 3);
    EXPECT_EQ(rep.hexes, 3 * 3 * (c.rings - 1));
    mshMesh3dHandle m = stored_mesh(r);
    ASSERT_NE(m, nullptr);
    std::set<std::array<int, 3>> placed;
    for (int i = 0; i < m->num_nodes; ++i) {
      const mshMesh3dPt &q = m->coo_nodes[i];
      if (q.vt_cnt >= 0)
        continue;
      const float rad = std::hypot(q.x, q.y), ang = std::atan2(q.y, q.x) * 180.0f / float(M_PI);
      const int k = int(std::lround(rad * float(c.rings))), j = int(std::lround(ang / 30.0f));
      const int l = int(std::lround(q.z * 3));
      EXPECT_NEAR(rad * float(c.rings), float(k), 1e-3f) << i;
      EXPECT_NEAR(ang, 30.0f * float(j), 1e-2f) << i;
      EXPECT_NEAR(q.z * 3, float(l), 1e-3f) << i;
      placed.insert({k, j, l});
    }
    // Each inner point of the rosette on each of the two inner layers, once.
    EXPECT_EQ(int(placed.size()), 2 * 2 * (c.rings - 1));
    for (const auto &kjl : placed) {
      EXPECT_GE(kjl[0], 1);
      EXPECT_LE(kjl[0], c.rings - 1);
      EXPECT_TRUE(kjl[1] == 1 || kjl[1] == 2);
      EXPECT_TRUE(kjl[2] == 1 || kjl[2] == 2);
    }
  }
}

// A source that is no rosette (no front vertex, one crack ring, or crack rings that leave
// fewer than two spokes) is refused with a message before the sweep: nothing is stored, and
// the volume sweep on the prepared surfaces leaves the model as it was.
TEST_F(MshSweep, CrackFrontSweepRefusesNoRosette)
{
  enum Codes { NoFront, OneRing, NoSpokes };
  for (Codes codes : {NoFront, OneRing, NoSpokes}) {
    SCOPED_TRACE(codes);
    const std::vector<float> radius = build_crack_tube(3, 1, codes != NoFront);
    ASSERT_FALSE(radius.empty());
    if (codes == OneRing)
      for (int k = 2; k <= 3; ++k)
        sas_SetDSvt(vertex_at(MSH_MODEL, radius[size_t(k)], 0, 0), sOther);
    if (codes == NoSpokes)
      for (int j : {1, 2}) {
        Vertex *v = vertex_at(MSH_MODEL, spoke_point(1, j, 0).x, spoke_point(1, j, 0).y, 0);
        sas_SetDCvt(v, vSurf);
        sas_SetDSvt(v, sMain);
      }
    Region *r = inner_regions().at(0);
    const int tables = stored_meshes();
    testing::internal::CaptureStdout();
    EXPECT_EQ(sdm_sweep(faces_on(SDM_MODEL, 2, 0), faces_on(SDM_MODEL, 2, 1),
                        {edge_between(SDM_MODEL, {0, 0, 0}, {0, 0, 1})}, nullptr, 0, true),
              0);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Source face of a crack-front sweep needs a front vertex"),
              std::string::npos)
        << out;
    EXPECT_EQ(stored_meshes(), tables);
    EXPECT_FALSE(volume_meshed(r));
    // Again on the surfaces the first try prepared: the model stays as it is.
    const std::string before = red_hier_snapshot();
    Vertex *vA[2] = {vertex_at(MSH_MODEL, 0, 0, 0), vertex_at(MSH_MODEL, radius[1], 0, 0)};
    Vertex *vB[2] = {vertex_at(MSH_MODEL, 0, 0, 1), vertex_at(MSH_MODEL, radius[1], 0, 1)};
    std::vector<Face *> src = faces_on(SDM_MODEL, 2, 0), tgt = faces_on(SDM_MODEL, 2, 1);
    RedMessageLog log;
    testing::internal::CaptureStdout();
    EXPECT_EQ(msh3d_sweep_crkfrt(&tol, r, vA, vB, 1, src.data(), 1, tgt.data()), 0);
    out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("needs a front vertex"), std::string::npos) << out;
    EXPECT_FALSE(log.has("SWEEP_ERR_ADD"));
    EXPECT_EQ(red_hier_snapshot(), before);
    EXPECT_EQ(stored_meshes(), tables);
  }
}

// The flanks of the tube as the two sides of its crack, each source and target flank vertex
// off the front the mate of the one at its radius on the other flank. A picked vertex pair
// that straddles the flanks is joined through the mate of its first vertex, else of its
// second, on the source and on the target alike, and the sweep goes on from there; a pair
// joined as it is stays; a pair no mate joins is refused with nothing stored or changed.
TEST_F(MshSweep, CrackMatesJoinThePickedPair)
{
  constexpr int kRings = 3;
  struct Case {
    const char *what;
    std::array<int, 2> ring, spoke; // the picked vertices (spoke 0 the main flank, 3 the other)
    int result;
    std::array<int, 2> spoke_used; // the spokes of the pair the sweep went on from
  } cases[] = {
      {"first across", {1, 2}, {0, 3}, 1, {3, 3}},
      {"second across", {3, 3}, {2, 0}, 1, {2, 3}},
      {"joined as picked", {1, 2}, {0, 0}, 1, {0, 0}},
      {"joined by no mate", {1, 3}, {0, 3}, 0, {0, 3}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // Uncoded, the first try prepares the surfaces and stops at the source; then the crack.
    const std::vector<float> radius = build_crack_tube(kRings, 1, false);
    ASSERT_EQ(int(radius.size()), kRings + 1);
    testing::internal::CaptureStdout();
    EXPECT_EQ(sdm_sweep(faces_on(SDM_MODEL, 2, 0), faces_on(SDM_MODEL, 2, 1),
                        {edge_between(SDM_MODEL, {0, 0, 0}, {0, 0, 1})}, nullptr, 0, true),
              0);
    testing::internal::GetCapturedStdout();
    code_tube_crack(radius);
    auto at = [&radius](int k, int j, float z) {
      const GeoPoint p = spoke_point(radius[size_t(k)], j, z);
      return vertex_at(MSH_MODEL, p.x, p.y, p.z);
    };
    for (float z : {0.0f, 1.0f})
      for (int k = 1; k <= kRings; ++k) {
        ASSERT_NE(at(k, 0, z), nullptr);
        ASSERT_NE(at(k, 3, z), nullptr);
        sas_SetMateVt(at(k, 0, z), at(k, 3, z));
        sas_SetMateVt(at(k, 3, z), at(k, 0, z));
      }
    Region *r = inner_regions().at(0);
    Vertex *vA[2] = {at(c.ring[0], c.spoke[0], 0), at(c.ring[1], c.spoke[1], 0)};
    Vertex *vB[2] = {at(c.ring[0], c.spoke[0], 1), at(c.ring[1], c.spoke[1], 1)};
    std::vector<Face *> src = faces_on(SDM_MODEL, 2, 0), tgt = faces_on(SDM_MODEL, 2, 1);
    const int tables = stored_meshes();
    const std::string before = red_hier_snapshot();
    RedMessageLog log;
    testing::internal::CaptureStdout();
    EXPECT_EQ(msh3d_sweep_crkfrt(&tol, r, vA, vB, 1, src.data(), 1, tgt.data()), c.result);
    const std::string out = testing::internal::GetCapturedStdout();
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(vA[i], at(c.ring[size_t(i)], c.spoke_used[size_t(i)], 0)) << i;
      EXPECT_EQ(vB[i], at(c.ring[size_t(i)], c.spoke_used[size_t(i)], 1)) << i;
    }
    if (c.result) {
      const VolumeReport rep = check_volume(r);
      EXPECT_EQ(rep.fault(), "");
      EXPECT_EQ(rep.wedges, 3 * 3);
      EXPECT_EQ(rep.hexes, 3 * 3 * (kRings - 1));
      EXPECT_EQ(stored_meshes(), tables + 1);
    } else {
      EXPECT_TRUE(log.has("SWEEP_WRG_DATA")) << out;
      EXPECT_EQ(stored_meshes(), tables);
      EXPECT_FALSE(volume_meshed(r));
      EXPECT_EQ(red_hier_snapshot(), before);
    }
  }
}

// Picked faces on the wrong side of a crack: the source (or else the target) bounds only the
// left region of the two-region box, its crack mate the right one with the other picked face;
// the caller's array is given the mate and the right region is prepared from it (as far as the
// source, which is no rosette, lets the crack-front sweep go).
TEST_F(MshSweep, CrackMatesReplacePickedFaces)
{
  for (bool mate_on_source : {true, false}) {
    SCOPED_TRACE(mate_on_source);
    RedEdit::reset();
    gblResetMeshParams();
    ASSERT_EQ(red_two_region_build(nullptr, nullptr, nullptr), 1);
    float one = 1.0f;
    red_sdv_all(2, &one, 1);
    gblSetMeshParams(0, 1.0f, 0.5f, 1, 0);
    int kind = 4, opt = 1;
    ASSERT_EQ(msh_automatic(&kind, &opt, 0), 0);
    ASSERT_EQ(red_hier_regions(SDM_MODEL).size(), 3u);
    Face *inner = faces_on(SDM_MODEL, 0, 1).at(0), *end = faces_on(SDM_MODEL, 0, 2).at(0);
    Face *left_end = faces_on(SDM_MODEL, 0, 0).at(0);
    // Swept from the inner face to the end, or from the end to the inner face.
    std::vector<Face *> src{mate_on_source ? left_end : end}, tgt{mate_on_source ? end : left_end};
    Face *picked = left_end;
    sas_SetMateFace(picked, inner);
    ASSERT_TRUE(sas_FaceHasMate(picked));
    testing::internal::CaptureStdout();
    Edge *chain = edge_between(SDM_MODEL, {1, 0, 0}, {2, 0, 0});
    EXPECT_EQ(msh3d_sdm_sweep_crkfrt(&tol, 1, src.data(), 1, tgt.data(), 1, &chain, nullptr, 1), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(src[0], mate_on_source ? inner : end);
    EXPECT_EQ(tgt[0], mate_on_source ? end : inner);
    EXPECT_EQ(out.find("do not share a common region"), std::string::npos) << out;
    EXPECT_NE(out.find("needs a front vertex"), std::string::npos) << out;
  }
}

// The right half of the two-region box swept along z from a chain edge of 3 segments where
// the rest has 2: the re-subdivided edges it shares with the left half carry the same
// subdivision on both sides, so the left half is then meshed by the automatic meshers.
TEST_F(MshSweep, NeighbourMeshedAfterTheSweep)
{
  RedEdit::reset();
  gblResetMeshParams();
  ASSERT_EQ(red_two_region_build(nullptr, nullptr, nullptr), 1);
  float one = 1.0f;
  red_sdv_all(2, &one, 1);
  red_setmodel(SRG_MODEL);
  ASSERT_EQ(red_sdv_ve(edge_between(SRG_MODEL, {2, 0, 0}, {2, 0, 1}), 3, &one, 0), 1);
  gblSetMeshParams(0, 1.0f, 0.5f, 1, 0);
  int kind = 4, opt = 1;
  msh_automatic(&kind, &opt, 0);
  for (Face *f : red_hier_faces(SRG_MODEL)) {
    std::vector<Vertex *> v;
    int n = 0;
    red_setmodel(SRG_MODEL);
    red_g_nvf(f, &n);
    v.resize(size_t(n));
    red_g_vflist(f, v.data(), n);
    bool right = true, bottom = true;
    for (Vertex *x : v) {
      right = right && xyz(x).x > 1 - 1e-4f;
      bottom = bottom && xyz(x).z < 1e-4f;
    }
    if (right && !bottom) {
      red_setmodel(SRG_MODEL);
      red_d_srgmesh(f);
    }
  }
  std::vector<Region *> regions = inner_regions();
  ASSERT_EQ(regions.size(), 2u);
  // The right half's face on the plane z = at.
  auto right_face = [](float at) {
    std::vector<Face *> out;
    Vertex *corner = vertex_at(SDM_MODEL, 2, 0, at);
    for (Face *f : faces_on(SDM_MODEL, 2, at)) {
      std::vector<Vertex *> fv(4);
      red_setmodel(SDM_MODEL);
      red_g_vflist(f, fv.data(), 4);
      if (std::find(fv.begin(), fv.end(), corner) != fv.end())
        out.push_back(f);
    }
    return out;
  };
  const std::vector<Face *> src = right_face(0), tgt = right_face(1);
  ASSERT_EQ(src.size(), 1u);
  ASSERT_EQ(tgt.size(), 1u);
  ASSERT_EQ(sdm_sweep(src, tgt, {edge_between(SDM_MODEL, {2, 0, 0}, {2, 0, 1})}), 1);
  Region *right = volume_meshed(regions[0]) ? regions[0] : regions[1];
  Region *left = right == regions[0] ? regions[1] : regions[0];
  EXPECT_EQ(check_volume(right).fault(), "");
  for (std::array<float, 2> yz : {std::array<float, 2>{0, 0}, {1, 0}})
    EXPECT_EQ(srg_segments(edge_between(SRG_MODEL, {1, yz[0], yz[1]}, {1, yz[0], 1})), 3);
  msh_automatic(&kind, &opt, 0);
  EXPECT_EQ(msh3d_automatic(&tol), 0);
  EXPECT_TRUE(volume_meshed(left));
  EXPECT_EQ(check_volume(left).fault(), "");
  EXPECT_EQ(check_volume(right).fault(), "");
}

// The picked faces as the sweep lists them (the vectors keep the lists alive).
struct PickedFaces {
  std::vector<SwpFace> faces;
  std::vector<std::vector<Vertex *>> verts;
  std::vector<std::vector<Edge *>> edges;
  explicit PickedFaces(const std::vector<Face *> &fs)
  {
    red_setmodel(SDM_MODEL);
    for (Face *f : fs) {
      SwpFace s{};
      s.face = f;
      red_g_nvf(f, &s.nv);
      red_g_nef(f, &s.ne);
      verts.emplace_back(size_t(s.nv));
      edges.emplace_back(size_t(s.ne));
      red_g_vflist(f, verts.back().data(), s.nv);
      red_g_eflist(f, edges.back().data(), s.ne);
      faces.push_back(s);
    }
    for (size_t i = 0; i < faces.size(); ++i) {
      faces[i].vert = verts[i].data();
      faces[i].edge = edges[i].data();
    }
  }
};

// One side face of a cube fitted and meshed alone: its far edge of 3 segments takes the 5 of
// the chain edge and the face its structured mesh; when the face lies on the other side of a
// crack, the far edge's mate takes the subdivision instead and the face is left unmeshed.
TEST_F(MshSweep, SideFaceAcrossACrack)
{
  for (bool across : {false, true}) {
    SCOPED_TRACE(across);
    const int n[3] = {1, 1, 3};
    ASSERT_EQ(build_meshed_block(RedBlock::Cube, n, 4), 1);
    clear_all_but(2, 0);
    float one = 1.0f;
    red_setmodel(SRG_MODEL);
    Edge *chain_srg = edge_between(SRG_MODEL, {0, 0, 0}, {0, 0, 1});
    Edge *far_srg = edge_between(SRG_MODEL, {1, 0, 0}, {1, 0, 1});
    Edge *mate_srg = edge_between(SRG_MODEL, {1, 1, 0}, {1, 1, 1});
    ASSERT_EQ(red_sdv_ve(chain_srg, 5, &one, 0), 1);
    Face *side = faces_on(SDM_MODEL, 1, 0).at(0);
    if (across) {
      sas_SetDCface(side, fSurf);
      sas_SetDSface(side, sOther);
      sas_SetDCedge(far_srg, eSurf);
      sas_SetDSedge(far_srg, sOther);
      sas_SetMateEdge(far_srg, mate_srg);
    }
    PickedFaces src(faces_on(SDM_MODEL, 2, 0)), tgt(faces_on(SDM_MODEL, 2, 1));
    EdgeChain chain{edge_between(SDM_MODEL, {0, 0, 0}, {0, 0, 1}), vertex_at(SDM_MODEL, 0, 0, 0),
                    vertex_at(SDM_MODEL, 0, 0, 1)};
    Face *faces[1] = {side};
    Edge *next[4] = {};
    int num_next = 0;
    ASSERT_EQ(msh_swp_bilinear(1, src.faces.data(), 1, tgt.faces.data(), 1, &chain, 1, faces,
                               edge_between(SDM_MODEL, {0, 0, 0}, {1, 0, 0}), &num_next, next),
              1);
    ASSERT_EQ(num_next, 1);
    EXPECT_EQ(next[0], edge_between(SDM_MODEL, {1, 0, 0}, {1, 0, 1}));
    EXPECT_EQ(srg_segments(far_srg), across ? 3 : 5);
    EXPECT_EQ(srg_segments(mate_srg), across ? 5 : 3);
    EXPECT_EQ(mesh_face_count(srg_face_on(1, 0)), across ? 1 : 5);
  }
}

// An L-shaped extrusion, 0 <= z <= 1 over the unit squares at (0, 0), (1, 0) and (0, 1), each
// a face of its own at both ends: swept from its three bottom faces with their meshes copied
// onto the three tops, eight chains round its outline, reflex corner included.
TEST_F(MshSweep, LShapedExtrusionSweptFromThreeFaces)
{
  RedEdit::reset();
  gblResetMeshParams();
  const float cells[3][2] = {{0, 0}, {1, 0}, {0, 1}};
  const float outline[9][2] = {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {1, 1},
                               {1, 2}, {0, 2}, {0, 1}, {0, 0}};
  std::vector<RedBlockFace> faces;
  for (const auto &c : cells)
    faces.push_back(plane_face(
        {{c[0], c[1], 0}, {c[0], c[1] + 1, 0}, {c[0] + 1, c[1] + 1, 0}, {c[0] + 1, c[1], 0}}));
  for (int k = 0; k < 8; ++k) {
    const float *p = outline[k], *q = outline[k + 1];
    faces.push_back(
        plane_face({{p[0], p[1], 0}, {q[0], q[1], 0}, {q[0], q[1], 1}, {p[0], p[1], 1}}));
  }
  for (const auto &c : cells)
    faces.push_back(plane_face(
        {{c[0], c[1], 1}, {c[0] + 1, c[1], 1}, {c[0] + 1, c[1] + 1, 1}, {c[0], c[1] + 1, 1}}));
  for (const RedBlockFace &f : faces) {
    Face *g = nullptr;
    ASSERT_EQ(red_block_add(f, &g), 1);
  }
  float one = 1.0f;
  red_sdv_all(2, &one, 1);
  gblSetMeshParams(0, 1.0f, 0.5f, 1, 0);
  for (Face *f : faces_on(SRG_MODEL, 2, 0))
    ASSERT_EQ(remesh(f, Remesh::FreeQuads), 1);
  Region *r = inner_regions().at(0);
  std::vector<Face *> src = faces_on(SDM_MODEL, 2, 0), tgt = faces_on(SDM_MODEL, 2, 1);
  ASSERT_EQ(src.size(), 3u);
  testing::internal::CaptureStdout();
  const int ok = sdm_sweep(src, tgt, {edge_between(SDM_MODEL, {0, 0, 0}, {0, 0, 1})});
  const std::string out = testing::internal::GetCapturedStdout();
  ASSERT_EQ(ok, 1) << out;
  const VolumeReport rep = check_volume(r);
  EXPECT_EQ(rep.fault(), "");
  EXPECT_EQ(rep.elems, rep.hexes);
  // Every top carries its bottom's copy, every side a structured 2 x 2 mesh.
  int sides = 0;
  const std::vector<Face *> bottoms = faces_on(SRG_MODEL, 2, 0), tops = faces_on(SRG_MODEL, 2, 1);
  for (Face *f : red_hier_faces(SRG_MODEL))
    if (std::find(bottoms.begin(), bottoms.end(), f) == bottoms.end() &&
        std::find(tops.begin(), tops.end(), f) == tops.end()) {
      EXPECT_EQ(mesh_face_count(f), 4);
      ++sides;
    }
  EXPECT_EQ(sides, 8);
  int copied = 0, made = 0;
  for (Face *f : tops)
    copied += mesh_face_count(f);
  for (Face *f : bottoms)
    made += mesh_face_count(f);
  EXPECT_EQ(copied, made);
  EXPECT_EQ(rep.hexes, made * 2);
}

// A 4 x 3 grid of unit cells, 0 <= z <= 1, each cell a face of its own at both ends and every
// side a row of unit faces, one segment per edge and one quadrilateral per bottom cell.
void
build_grid_slab(void)
{
  RedEdit::reset();
  gblResetMeshParams();
  constexpr int nx = 4, ny = 3;
  std::vector<RedBlockFace> faces;
  for (int i = 0; i < nx; ++i)
    for (int j = 0; j < ny; ++j) {
      const float x = float(i), y = float(j);
      faces.push_back(plane_face({{x, y, 0}, {x, y + 1, 0}, {x + 1, y + 1, 0}, {x + 1, y, 0}}));
    }
  std::vector<std::array<float, 2>> outline;
  for (int i = 0; i <= nx; ++i)
    outline.push_back({float(i), 0});
  for (int j = 1; j <= ny; ++j)
    outline.push_back({float(nx), float(j)});
  for (int i = nx - 1; i >= 0; --i)
    outline.push_back({float(i), float(ny)});
  for (int j = ny - 1; j >= 0; --j)
    outline.push_back({0, float(j)});
  for (size_t k = 0; k + 1 < outline.size(); ++k) {
    const auto &p = outline[k], &q = outline[k + 1];
    faces.push_back(
        plane_face({{p[0], p[1], 0}, {q[0], q[1], 0}, {q[0], q[1], 1}, {p[0], p[1], 1}}));
  }
  for (int i = 0; i < nx; ++i)
    for (int j = 0; j < ny; ++j) {
      const float x = float(i), y = float(j);
      faces.push_back(plane_face({{x, y, 1}, {x + 1, y, 1}, {x + 1, y + 1, 1}, {x, y + 1, 1}}));
    }
  for (const RedBlockFace &f : faces) {
    Face *g = nullptr;
    ASSERT_EQ(red_block_add(f, &g), 1);
  }
  float one = 1.0f;
  red_sdv_all(1, &one, 1);
  for (Face *f : faces_on(SRG_MODEL, 2, 0)) {
    Map_pnt pt{};
    pt.face = f;
    pt.f_type = SRG;
    int corner_flag = 0, kind = 4, tri_opt = 1;
    Vertex *corners[4] = {};
    red_setmodel(SRG_MODEL);
    ASSERT_EQ(msh_srg_bimap(&pt, &corner_flag, &kind, &tri_opt, corners), 1);
  }
}

// The two inner cells of the grid slab's bottom touch no sweep-direction face, so no chain
// reaches them: the sweep pairs each through a paired neighbour and fills the slab, while the
// crack-front sweep, which does not pair that way, names them and stops.
TEST_F(MshSweep, SourceFacesNoChainReaches)
{
  for (bool crkfrt : {false, true}) {
    SCOPED_TRACE(crkfrt);
    build_grid_slab();
    Region *r = inner_regions().at(0);
    std::vector<Face *> src = faces_on(SDM_MODEL, 2, 0), tgt = faces_on(SDM_MODEL, 2, 1);
    ASSERT_EQ(src.size(), 12u);
    testing::internal::CaptureStdout();
    const int ok =
        sdm_sweep(src, tgt, {edge_between(SDM_MODEL, {0, 0, 0}, {0, 0, 1})}, nullptr, 0, crkfrt);
    const std::string out = testing::internal::GetCapturedStdout();
    const bool named =
        out.find("a source face was not duplicated to a target face") != std::string::npos;
    EXPECT_EQ(ok, crkfrt ? 0 : 1) << out;
    EXPECT_EQ(named, crkfrt) << out;
    if (!crkfrt) {
      const VolumeReport rep = check_volume(r);
      EXPECT_EQ(rep.fault(), "");
      EXPECT_EQ(rep.hexes, 12);
    } else {
      EXPECT_FALSE(volume_meshed(r));
    }
  }
}

} // namespace
