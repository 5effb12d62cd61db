// The finite-element model assembled from volume-meshed five-level fixtures: node merging and
// numbering, mid-side nodes, element conversion checked by the element classes' Jacobians,
// quarter points on crack-front wedges, faces and edges, materials, groups, cohesive surfaces
// and their cohesive elements in the neutral file, the step messages and the release; the
// shell files of a surface-meshed cracked cell against golden files.

#include "Gbl/gbl_fem.h"
#include "Gbl/gbl_fem_write.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Host/host_dialogs.h"

#include "Elc/elc_defs.h"
#include "Gas/gas_crk.h"
#include "Gas/gas_group.h"
#include "Gas/gas_mp.h"
#include "Gbl/gbl_meshparams.h"
#include "Geo/geo_defs.h"
#include "Msh/mesh_surface.h"
#include "Msh/msh_addvol.h"
#include "Msh/msh_arbreg.h"
#include "Msh/msh_auto.h"
#include "Msh/msh_face.h"
#include "Msh/msh_sweep.h"
#include "Msh/test/msh_through_crack_fixture.h"
#include "Msh/test/msh_vol_fixture.h"
#include "Odcp/odc_object.h"
#include "Red/red_adj.h"
#include "Red/red_subdiv.h"
#include "Red/test/red_edit_util.h"
#include "Red/test/red_region_fixture.h"
#include "Sas/sas_config.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_fraccode.h"
#include "Trn/Trn_AnsysIo.h"
#include "Utl/utl_mm.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

Sas_arg
a(const void *p)
{
  return reinterpret_cast<Sas_arg>(p);
}

class GblFem : public RedEdit {
protected:
  void SetUp() override
  {
    RedEdit::SetUp();
    GeoGetTolerance(&saved_tol_);
    GeoSetTolerance(1e-10f);
  }
  void TearDown() override
  {
    gbl_fem_done();
    GeoSetTolerance(saved_tol_);
    RedEdit::TearDown();
  }
  float saved_tol_ = 0;
};

float tol = 1e-6f;

// The two halves of the box [0, 2] x [0, 1] x [0, 1], surface-meshed with elements of kind
// (3 triangles, 4 quadrilaterals) and volume-meshed automatically.
Face *square = nullptr; ///< the GEO face between the halves of the last two_regions

void
two_regions(int kind, const std::vector<mshvol::EdgeCount> &extra = {})
{
  RedEdit::reset();
  gblResetMeshParams();
  square = nullptr;
  ASSERT_EQ(red_two_region_build(&square, nullptr, nullptr), 1);
  float one = 1.0f;
  red_sdv_all(2, &one, 1);
  for (const mshvol::EdgeCount &x : extra)
    for (Edge *e : red_hier_edges(SRG_MODEL)) {
      Vertex *v1 = nullptr, *v2 = nullptr;
      red_g_ve(e, &v1, &v2);
      GeoPoint p{0, 0, 0}, q{0, 0, 0};
      sas_vertex(GET_XYZ, a(v1->a_ptr), a(&p), 0, 0);
      sas_vertex(GET_XYZ, a(v2->a_ptr), a(&q), 0, 0);
      if (std::fabs((p.x + q.x) / 2 - x.mid[0]) + std::fabs((p.y + q.y) / 2 - x.mid[1]) +
              std::fabs((p.z + q.z) / 2 - x.mid[2]) <
          1e-4f) {
        red_setmodel(SRG_MODEL);
        ASSERT_EQ(red_sdv_ve(e, x.n, &one, 0), 1);
      }
    }
  if (kind == 4)
    gblSetMeshParams(0, 1.0f, 0.5f, 1, 0);
  int opt = 1;
  ASSERT_EQ(msh_automatic(&kind, &opt, 0), 0);
  testing::internal::CaptureStdout();
  const int failures = msh3d_automatic(&tol);
  testing::internal::GetCapturedStdout();
  ASSERT_EQ(failures, 0);
}

const ElementClass *
class_of(int type)
{
  switch (type) {
  case T4:
    return &elc_T4;
  case T10:
    return &elc_T10;
  case P5:
    return &elc_P5;
  case P13:
    return &elc_P13;
  case W6:
    return &elc_W6;
  case W15:
    return &elc_W15;
  case B8:
    return &elc_B8;
  case B20:
    return &elc_B20;
  default:
    return nullptr;
  }
}

double
det3(const double m[3][3])
{
  return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
         m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
         m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

// Integration points and weights in the class's natural coordinates: the class's own rule for
// bricks and pyramids, the 4-point rule on tetrahedra and 3 x 2 points on wedges, placed by
// the natural positions of the corners.
void
rule_points(const mshEl3d &el, std::vector<std::array<double, 3>> *pts, std::vector<double> *wts)
{
  const ElementClass *c = class_of(el.elm_type);
  auto nat = [c](int k) {
    std::array<double, 3> p{0, 0, 0};
    c->nat_coord_at_node(k, &p[0], &p[1], &p[2]);
    return p;
  };
  auto combo = [](const std::vector<std::array<double, 3>> &cs, const std::vector<double> &l) {
    std::array<double, 3> p{0, 0, 0};
    for (size_t i = 0; i < cs.size(); ++i)
      for (int d = 0; d < 3; ++d)
        p[size_t(d)] += l[i] * cs[i][size_t(d)];
    return p;
  };
  if (el.elm_type == T4 || el.elm_type == T10) {
    static const int t4[4] = {0, 1, 2, 3}, t10[4] = {0, 2, 4, 9};
    const int *corner = el.elm_type == T4 ? t4 : t10;
    std::vector<std::array<double, 3>> cs;
    for (int k = 0; k < 4; ++k)
      cs.push_back(nat(corner[k]));
    double e[3][3];
    for (int r = 0; r < 3; ++r)
      for (int d = 0; d < 3; ++d)
        e[r][d] = cs[size_t(r + 1)][size_t(d)] - cs[0][size_t(d)];
    const double vol = std::fabs(det3(e)) / 6;
    const double A = 0.5854101966249685, B = 0.1381966011250105;
    for (int i = 0; i < 4; ++i) {
      std::vector<double> l(4, B);
      l[size_t(i)] = A;
      pts->push_back(combo(cs, l));
      wts->push_back(vol / 4);
    }
  } else if (el.elm_type == W6 || el.elm_type == W15) {
    static const int w6[6] = {0, 1, 2, 3, 4, 5}, w15[6] = {0, 2, 4, 9, 11, 13};
    const int *corner = el.elm_type == W6 ? w6 : w15;
    std::vector<std::array<double, 3>> cs;
    for (int k = 0; k < 6; ++k)
      cs.push_back(nat(corner[k]));
    const double area = std::fabs((cs[1][0] - cs[0][0]) * (cs[2][1] - cs[0][1]) -
                                  (cs[2][0] - cs[0][0]) * (cs[1][1] - cs[0][1])) /
                        2;
    const double height = std::fabs(cs[3][2] - cs[0][2]);
    static const double tri[3][3] = {
        {2.0 / 3, 1.0 / 6, 1.0 / 6}, {1.0 / 6, 2.0 / 3, 1.0 / 6}, {1.0 / 6, 1.0 / 6, 2.0 / 3}};
    for (const auto &t : tri)
      for (double g : {-0.5773502691896258, 0.5773502691896258}) {
        const double lo = (1 - g) / 2, hi = (1 + g) / 2;
        pts->push_back(
            combo(cs, {t[0] * lo, t[1] * lo, t[2] * lo, t[0] * hi, t[1] * hi, t[2] * hi}));
        wts->push_back(area * height / 6);
      }
  } else {
    double gr[64], gs[64], gt[64], w[64];
    const int n = c->gauss_vals(3, gr, gs, gt, w);
    for (int i = 0; i < n; ++i) {
      pts->push_back({gr[i], gs[i], gt[i]});
      wts->push_back(w[i]);
    }
  }
}

double
jacobian_at(const mshEl3d &el, const std::array<double, 3> &p)
{
  double dr[20] = {}, ds[20] = {}, dt[20] = {};
  class_of(el.elm_type)->shape_func_deriv(p[0], p[1], p[2], dr, ds, dt);
  double j[3][3] = {};
  for (int k = 0; k < el.num_nodes; ++k) {
    const mshPt3d &x = gbl_fem.global_nodes[el.vec_nodes[k]].coord;
    const double xs[3] = {x.x, x.y, x.z};
    for (int d = 0; d < 3; ++d) {
      j[0][d] += dr[k] * xs[d];
      j[1][d] += ds[k] * xs[d];
      j[2][d] += dt[k] * xs[d];
    }
  }
  return det3(j);
}

// The smallest Jacobian determinant of an FE element over its integration points and points
// between its centroid and each node.
double
least_jacobian(const mshEl3d &el)
{
  const ElementClass *c = class_of(el.elm_type);
  if (!c)
    return -1;
  std::vector<std::array<double, 3>> pts;
  std::vector<double> wts;
  rule_points(el, &pts, &wts);
  if (pts.empty())
    return -1;
  std::array<double, 3> mid{0, 0, 0};
  std::vector<std::array<double, 3>> nat;
  for (int k = 0; k < el.num_nodes; ++k) {
    double r = 0, s = 0, t = 0;
    c->nat_coord_at_node(k, &r, &s, &t);
    nat.push_back({r, s, t});
    for (int d = 0; d < 3; ++d)
      mid[size_t(d)] += nat.back()[size_t(d)] / el.num_nodes;
  }
  for (const auto &p : nat)
    pts.push_back(
        {0.7 * p[0] + 0.3 * mid[0], 0.7 * p[1] + 0.3 * mid[1], 0.7 * p[2] + 0.3 * mid[2]});
  double least = 1e300;
  for (const auto &p : pts)
    least = std::min(least, jacobian_at(el, p));
  return least;
}

// The distinct vertex ids and generated nodes over the regions' stored meshes, and the distinct
// element edges: by their two vertex ids when both ends lie on vertices, else per mesh.
struct HandCount {
  int corners = 0, edges = 0;
};
HandCount
count_by_hand(void)
{
  HandCount h;
  std::set<int> ids;
  std::set<std::array<int, 3>> edges;
  for (Region *r : mshvol::inner_regions()) {
    mshMesh3dHandle m = mshvol::stored_mesh(r);
    if (!m)
      continue;
    const int key =
        int(reinterpret_cast<intptr_t>(sas_sdm_region(GET_FEMDOMAIN_NUM, a(r->a_ptr), 0, 0, 0)));
    for (int i = 0; i < m->num_nodes; ++i) {
      if (m->coo_nodes[i].vt_cnt >= 0)
        ids.insert(m->coo_nodes[i].vt_cnt);
      else
        ++h.corners;
    }
    static const int t4[6][2] = {{0, 1}, {1, 2}, {2, 0}, {0, 3}, {1, 3}, {2, 3}};
    static const int p5[8][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {0, 4}, {1, 4}, {2, 4}, {3, 4}};
    static const int w6[9][2] = {{0, 1}, {1, 2}, {2, 0}, {3, 4}, {4, 5},
                                 {5, 3}, {0, 3}, {1, 4}, {2, 5}};
    static const int b8[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                  {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    for (int e = 0; e < m->num_elems; ++e) {
      const mshEl3d &el = m->con_elems[e];
      const int(*pairs)[2] = el.num_nodes == 4   ? t4
                             : el.num_nodes == 5 ? p5
                             : el.num_nodes == 6 ? w6
                                                 : b8;
      const int np = el.num_nodes == 4 ? 6 : el.num_nodes == 5 ? 8 : el.num_nodes == 6 ? 9 : 12;
      for (int k = 0; k < np; ++k) {
        const mshMesh3dPt &p = m->coo_nodes[el.vec_nodes[pairs[k][0]]];
        const mshMesh3dPt &q = m->coo_nodes[el.vec_nodes[pairs[k][1]]];
        if (p.vt_cnt >= 0 && q.vt_cnt >= 0)
          edges.insert({-1, std::min(p.vt_cnt, q.vt_cnt), std::max(p.vt_cnt, q.vt_cnt)});
        else
          edges.insert({key, std::min(el.vec_nodes[pairs[k][0]], el.vec_nodes[pairs[k][1]]),
                        std::max(el.vec_nodes[pairs[k][0]], el.vec_nodes[pairs[k][1]])});
      }
    }
  }
  h.corners += int(ids.size());
  h.edges = int(edges.size());
  return h;
}

double
element_volume_sum(void)
{
  double v = 0;
  for (int e = 0; e < gbl_fem.num_elems; ++e) {
    std::vector<std::array<double, 3>> pts;
    std::vector<double> wts;
    rule_points(gbl_fem.elem_table[e], &pts, &wts);
    for (size_t g = 0; g < pts.size(); ++g)
      v += wts[g] * jacobian_at(gbl_fem.elem_table[e], pts[g]);
  }
  return v;
}

// Two tetrahedral and two hexahedral halves, and a tetrahedral half beside a pyramid-bordered
// one: the numbering, merging and conversion against counts made by hand from the stored
// meshes, and every element of every kind with positive Jacobians.
TEST_F(GblFem, TwoRegionsMergeAlongTheirSharedFace)
{
  struct Case {
    const char *what;
    int kind;
    std::vector<mshvol::EdgeCount> extra;
  } cases[] = {
      {"tetrahedra", 3, {}},
      {"hexahedra", 4, {}},
      {"a box and a non-box half", 4, {{{0.5f, 0, 0}, 4}}},
  };
  std::map<int, int> kinds_seen;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    two_regions(c.kind, c.extra);
    const HandCount hand = count_by_hand();
    for (int flag : {0, 1}) {
      SCOPED_TRACE(flag);
      ASSERT_EQ(gbl_fem_initialize(flag, 0), 1);
      EXPECT_EQ(gbl_fem_initialized, flag);
      EXPECT_EQ(gbl_fem_num_nodes(), hand.corners + (flag ? hand.edges : 0));
      int corners = 0, two_use = 0;
      for (int i = 0; i < gbl_fem.num_global_nodes; ++i) {
        const gblElemNodes &n = gbl_fem.global_nodes[i];
        EXPECT_EQ(n.node_index, i);
        // corners first, then mid-side nodes
        EXPECT_EQ(n.node_type, i < hand.corners ? 0 : 1) << i;
        corners += n.node_type == 0;
        if (n.node_type == 0 && n.num_use == 2) {
          ++two_use;
          EXPECT_NEAR(n.coord.x, 1.0f, 1e-5f) << "only the shared face's nodes merge";
          EXPECT_NE(n.msh_num[0], n.msh_num[1]);
        }
        if (n.node_type == 1) {
          EXPECT_GE(n.num_use, 1);
          EXPECT_NE(n.local_node[0][1], -1);
        }
      }
      EXPECT_EQ(corners, hand.corners);
      EXPECT_GT(two_use, 0);
      int shared_mids = 0;
      for (int i = 0; i < gbl_fem.num_global_nodes; ++i)
        shared_mids +=
            gbl_fem.global_nodes[i].node_type == 1 && gbl_fem.global_nodes[i].num_use == 2;
      if (flag) {
        EXPECT_GT(shared_mids, 0);
      }
      double volume = 0;
      for (int e = 0; e < gbl_fem.num_elems; ++e) {
        const mshEl3d &el = gbl_fem.elem_table[e];
        ++kinds_seen[el.elm_type];
        EXPECT_GT(least_jacobian(el), 0) << "element " << e << " type " << el.elm_type;
        for (int k = 0; k < el.num_nodes; ++k) {
          EXPECT_GE(el.vec_nodes[k], 0);
        }
      }
      volume = element_volume_sum();
      EXPECT_NEAR(volume, 2.0, 1e-4) << "the elements fill the box";
      // The face between the halves: two records per mesh face, one from each side.
      std::map<char *, int> uses;
      for (int f = 0; f < gbl_fem.num_faces; ++f)
        if (gbl_fem.face_table[f].msh_face_ptr)
          ++uses[gbl_fem.face_table[f].msh_face_ptr];
      int twice = 0;
      for (const auto &[f, n] : uses) {
        EXPECT_LE(n, 2);
        twice += n == 2;
      }
      EXPECT_GT(twice, 0);
      // Incidence: every element node lists the element at its position.
      for (int e = 0; e < gbl_fem.num_elems; ++e)
        for (int k = 0; k < gbl_fem.elem_table[e].num_nodes; ++k) {
          const gblElemNodes &n = gbl_fem.global_nodes[gbl_fem.elem_table[e].vec_nodes[k]];
          bool listed = false;
          for (int u = 0; u < n.num_incid_elems; ++u)
            listed = listed || (n.incid_elems[u].elem == e && n.incid_elems[u].type_id == k);
          ASSERT_TRUE(listed);
        }
    }
  }
  EXPECT_GT(kinds_seen[T4] + kinds_seen[T10], 0);
  EXPECT_GT(kinds_seen[B8], 0);
  EXPECT_GT(kinds_seen[B20], 0);
  EXPECT_GT(kinds_seen[T10], 0);
}

Face *
srg_of(Face *f_sdm)
{
  return reinterpret_cast<Face *>(sas_sdm_face(GET_D_S_PTR, a(f_sdm->a_ptr), 0, 0, 0));
}

// The cracked unit cell: its top meshed with triangular or quadrilateral crack-tip templates in
// free triangles and swept along the straight front x = y = 0.5 to the bottom.
void
swept_crack(MshThroughCrack *crack, bool quad_templates)
{
  RedEdit::reset();
  gblResetMeshParams();
  ASSERT_EQ(msh_through_crack_build(false, 8, 3, crack), 1);
  const mshQtreeParams qt = {1.0f, 0.7f, 1};
  const mshMergeParams mp = {1.5f, 1.8f};
  const mshDisplayParams dp = {mshFalse, mshFalse, mshFalse};
  msh_Init(ALL_TRIS, &qt, &mp, &dp, mshTrue, mshSurfPt);
  Map_pnt pt{};
  pt.face = srg_of(crack->top);
  pt.f_type = SRG;
  msh_get_tolerance(pt.face, &pt.c_tol);
  pt.mu_tol = pt.mv_tol = pt.c_tol;
  const int ok = msh_srg_ArbitraryRegion(&pt, mshTrue, quad_templates ? mshTrue : mshFalse, 2,
                                         mshFalse, mshFalse, 0, nullptr);
  msh_Free(nullptr);
  ASSERT_EQ(ok, 1);
  Face *src[1] = {crack->top}, *tgt[1] = {crack->bottom};
  Edge *chain[1] = {crack->front};
  testing::internal::CaptureStdout();
  const int swept = msh3d_sdm_sweep_crkfrt(&tol, 1, src, 1, tgt, 1, chain, nullptr, 1);
  testing::internal::GetCapturedStdout();
  ASSERT_EQ(swept, 1);
}

bool
on_front(const mshPt3d &p)
{
  return std::fabs(p.x - 0.5f) < 1e-5f && std::fabs(p.y - 0.5f) < 1e-5f;
}

// The quarter-point rule on one renumbered front wedge: the front from position 4 to 13, the
// four mid-side nodes of the triangle edges at it a quarter of the way from the front.
void
expect_front_wedge(const mshEl3d &el, const std::string &what)
{
  auto at = [&el](int pos) { return gbl_fem.global_nodes[el.vec_nodes[pos]].coord; };
  const struct {
    int mid, front, far;
  } moved[] = {{3, 4, 2}, {5, 4, 0}, {12, 13, 11}, {14, 13, 9}};
  for (const auto &m : moved) {
    const mshPt3d t = at(m.front), p = at(m.far), q = at(m.mid);
    EXPECT_NEAR(q.x, t.x + 0.25f * (p.x - t.x), 1e-5f) << what << " position " << m.mid;
    EXPECT_NEAR(q.y, t.y + 0.25f * (p.y - t.y), 1e-5f) << what << " position " << m.mid;
    EXPECT_NEAR(q.z, t.z + 0.25f * (p.z - t.z), 1e-5f) << what << " position " << m.mid;
  }
  // The front edge's own mid-side node stays at its midpoint.
  const mshPt3d t0 = at(4), t1 = at(13), m8 = at(8);
  EXPECT_NEAR(m8.x, (t0.x + t1.x) / 2, 1e-5f) << what;
  EXPECT_NEAR(m8.y, (t0.y + t1.y) / 2, 1e-5f) << what;
  EXPECT_NEAR(m8.z, (t0.z + t1.z) / 2, 1e-5f) << what;
  EXPECT_GT(least_jacobian(el), 0) << what;
}

// A swept crack front: the wedges along it singular with quarter points (a mid-side node two
// wedges share satisfies both), every element positive, the flanks apart off the front.
TEST_F(GblFem, CrackFrontWedgesGetQuarterPoints)
{
  MshThroughCrack crack;
  swept_crack(&crack, false);
  ASSERT_EQ(gbl_fem_initialize(1, 0), 1);
  int front_wedges = 0;
  std::map<int, int> mids_moved;
  for (int e = 0; e < gbl_fem.num_elems; ++e) {
    const mshEl3d &el = gbl_fem.elem_table[e];
    EXPECT_GT(least_jacobian(el), 0) << "element " << e << " type " << el.elm_type;
    int on = 0;
    for (int k = 0; k < 15; ++k)
      on += on_front(gbl_fem.global_nodes[el.vec_nodes[k]].coord) &&
            gbl_fem.global_nodes[el.vec_nodes[k]].node_type == 0;
    if (on != 2 || el.elm_type != W15)
      continue;
    ++front_wedges;
    EXPECT_TRUE(on_front(gbl_fem.global_nodes[el.vec_nodes[4]].coord)) << e;
    EXPECT_TRUE(on_front(gbl_fem.global_nodes[el.vec_nodes[13]].coord)) << e;
    expect_front_wedge(el, "wedge " + std::to_string(e));
    for (int pos : {3, 5, 12, 14})
      ++mids_moved[el.vec_nodes[pos]];
  }
  EXPECT_GT(front_wedges, 0);
  int shared = 0;
  for (const auto &[node, n] : mids_moved)
    shared += n > 1;
  EXPECT_GT(shared, 0) << "neighbouring front wedges share moved nodes";
  // The flanks: two corner nodes at every place of the crack plane off the front, one on it.
  std::map<std::array<long, 3>, int> at;
  for (int i = 0; i < gbl_fem.num_global_nodes; ++i) {
    const gblElemNodes &n = gbl_fem.global_nodes[i];
    if (n.node_type != 0 || std::fabs(n.coord.y - 0.5f) > 1e-5f || n.coord.x > 0.5f + 1e-5f)
      continue;
    ++at[{std::lround(n.coord.x * 1e4), std::lround(n.coord.z * 1e4), 0}];
  }
  int flank = 0, front = 0;
  for (const auto &[p, n] : at) {
    if (p[0] == 5000) {
      EXPECT_EQ(n, 1) << "front at z " << p[1];
      ++front;
    } else {
      EXPECT_EQ(n, 2) << p[0] << " " << p[1];
      ++flank;
    }
  }
  EXPECT_EQ(front, 4);
  EXPECT_GT(flank, 0);
}

// A single wedge in each of its three lateral orientations on the crack front: renumbered to
// the front at 4-13, with the quarter points exact.
TEST_F(GblFem, SingleFrontWedgeInEachOrientation)
{
  MshThroughCrack crack;
  swept_crack(&crack, true);
  // A mesh-level front edge and its two vertices.
  red_setmodel(MSH_MODEL);
  Vertex *v0 = nullptr, *v1 = nullptr;
  for (Edge *e : red_hier_edges(MSH_MODEL))
    if (sas_GetDCedge(e) == eFrntBdry) {
      red_g_ve(e, &v0, &v1);
      break;
    }
  ASSERT_TRUE(v0 && v1);
  GeoPoint p0{}, p1{};
  sas_vertex(GET_XYZ, a(v0->a_ptr), a(&p0), 0, 0);
  sas_vertex(GET_XYZ, a(v1->a_ptr), a(&p1), 0, 0);
  if (p0.z > p1.z) {
    std::swap(v0, v1);
    std::swap(p0, p1);
  }
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    // Triangle A, B, C (counter-clockwise seen from +z) starting at corner i.
    const float tri[3][2] = {{0, 0}, {0.2f, 0}, {0, 0.2f}};
    mshMesh3dHandle m = mshNewRep(6, 1);
    for (int k = 0; k < 3; ++k) {
      const int c = (i + k) % 3;
      for (int layer = 0; layer < 2; ++layer) {
        mshMesh3dPt &q = m->coo_nodes[c + 3 * layer];
        const GeoPoint &base = layer ? p1 : p0;
        q.local_id = c + 3 * layer;
        q.x = base.x + tri[k][0];
        q.y = base.y - tri[k][1];
        q.z = base.z;
        q.vt_cnt = k == 0 ? (layer ? v1->cnt : v0->cnt) : -1;
      }
    }
    // y flipped: the bottom triangle runs clockwise seen from +z, the class's orientation.
    m->con_elems[0].num_nodes = 6;
    m->con_elems[0].elm_type = W6;
    const int order[6] = {0, 1, 2, 3, 4, 5};
    for (int k = 0; k < 6; ++k)
      m->con_elems[0].vec_nodes[k] = order[k];
    int key = -1;
    gas_AddMSH(gasFalse, "wedge", m, &key);
    sas_sdm_region(SET_FEMDOMAIN_NUM, a(crack.cell->a_ptr), key, 0, 0);
    ASSERT_EQ(gbl_fem_initialize(1, 0), 1);
    ASSERT_EQ(gbl_fem.num_elems, 1);
    const mshEl3d &el = gbl_fem.elem_table[0];
    ASSERT_EQ(el.elm_type, W15);
    EXPECT_EQ(gbl_fem.global_nodes[el.vec_nodes[4]].msh_node_cnt, v0->cnt);
    EXPECT_EQ(gbl_fem.global_nodes[el.vec_nodes[13]].msh_node_cnt, v1->cnt);
    expect_front_wedge(el, "orientation " + std::to_string(i));
    // The linear assembly leaves the wedge as it is.
    ASSERT_EQ(gbl_fem_initialize(0, 0), 1);
    EXPECT_EQ(gbl_fem.elem_table[0].elm_type, W6);
    EXPECT_EQ(gbl_fem.num_global_nodes, 6);
  }
}

// A crack and no named groups: one group, "crack_nodes", holding the flank nodes; the cracked
// cell is a crack-front region whose tube group lists its quadratic wedges and bricks, and is
// empty in a linear assembly.
TEST_F(GblFem, CrackGivesCrackNodesAndTubeGroups)
{
  MshThroughCrack crack;
  swept_crack(&crack, false);
  const int number = std::atoi(
      std::strrchr(
          reinterpret_cast<const char *>(OdcSendMsg(crack.crk, "nameOf", 0, 0, 0, 0, 0, 0)), '_') +
      1);
  for (int flag : {1, 0}) {
    SCOPED_TRACE(flag);
    ASSERT_EQ(gbl_fem_initialize(flag, 0), 1);
    ASSERT_EQ(gbl_fem.num_groups, 1);
    EXPECT_STREQ(gbl_fem.group[0].name, "crack_nodes");
    EXPECT_GT(gbl_fem.group[0].fcnt, 0);
    ASSERT_EQ(gbl_fem.num_node_groups, 1);
    const gblGroup &g = gbl_fem.node_group[0];
    EXPECT_STREQ(g.name, "crack_nodes");
    EXPECT_GT(g.cnt, 0);
    for (int k = 0; k < g.cnt; ++k) {
      const mshPt3d &p = gbl_fem.global_nodes[g.id[k]].coord;
      EXPECT_NEAR(p.y, 0.5f, 1e-5f);
      EXPECT_LE(p.x, 0.5f + 1e-5f);
    }
    ASSERT_EQ(gbl_fem.num_grp_reg, 1);
    EXPECT_EQ(gbl_fem.grp_reg[0], crack.cell);
    ASSERT_EQ(gbl_fem.num_elem_groups, 2);
    const gblGroup &tube = gbl_fem.elem_group[1];
    EXPECT_EQ(std::string(tube.name), "tube_" + std::to_string(number + 1));
    EXPECT_EQ(tube.type, 1);
    EXPECT_EQ(tube.cnt, flag ? gbl_fem.num_elems : 0);
    EXPECT_EQ(gbl_fem.elem_group[0].cnt, 0) << "the crack group has no member regions";
  }
  // Without conditions and groups (flags 2 and 3) nothing of them is built.
  ASSERT_EQ(gbl_fem_initialize(3, 0), 1);
  EXPECT_EQ(gbl_fem.num_groups, 0);
  EXPECT_EQ(gbl_fem.num_elem_groups, 0);
  EXPECT_EQ(gbl_fem.num_coords, 0);
}

mshMesh3dHandle
single_tet(float dx)
{
  mshMesh3dHandle m = mshNewRep(4, 1);
  const float p[4][3] = {
      {0.2f, 0.2f, 0.2f}, {0.8f, 0.2f, 0.2f}, {0.2f, 0.8f, 0.2f}, {0.2f, 0.2f, 0.8f}};
  for (int i = 0; i < 4; ++i)
    m->coo_nodes[i] = mshMesh3dPt{i, -1, p[i][0] + dx, p[i][1], p[i][2]};
  m->con_elems[0].elm_type = T4;
  m->con_elems[0].num_nodes = 4;
  for (int i = 0; i < 4; ++i)
    m->con_elems[0].vec_nodes[i] = i;
  return m;
}

void
store_mesh(Region *r, mshMesh3dHandle m)
{
  int key = -1;
  gas_AddMSH(gasFalse, "fixture", m, &key);
  sas_sdm_region(SET_FEMDOMAIN_NUM, a(r->a_ptr), key, 0, 0);
}

// One tetrahedron of generated nodes in each half: nothing merges, each gets its 6 mid-side
// nodes, no node has a mesh-level entity or parent, and no face or edge lies on the mesh level.
TEST_F(GblFem, GeneratedNodesNeverMerge)
{
  two_regions(3);
  std::vector<Region *> rs = mshvol::inner_regions();
  ASSERT_EQ(rs.size(), 2u);
  store_mesh(rs[0], single_tet(0));
  store_mesh(rs[1], single_tet(1));
  ASSERT_EQ(gbl_fem_initialize(1, 0), 1);
  ASSERT_EQ(gbl_fem.num_elems, 2);
  EXPECT_EQ(gbl_fem.num_global_nodes, 2 * (4 + 6));
  for (int i = 0; i < gbl_fem.num_global_nodes; ++i) {
    const gblElemNodes &n = gbl_fem.global_nodes[i];
    EXPECT_EQ(n.num_use, 1);
    EXPECT_EQ(n.msh_node_cnt, -1);
    EXPECT_EQ(n.parent_type, -1);
    EXPECT_EQ(n.msh_node_ptr, nullptr);
  }
  for (int e = 0; e < 2; ++e) {
    EXPECT_EQ(gbl_fem.elem_table[e].elm_type, T10);
    EXPECT_GT(least_jacobian(gbl_fem.elem_table[e]), 0);
    // T10 volume of the corner tetrahedron: 0.6^3 / 6.
  }
  EXPECT_NEAR(element_volume_sum(), 2 * 0.216 / 6, 1e-5);
  EXPECT_EQ(gbl_fem.num_faces, 0);
  EXPECT_EQ(gbl_fem.num_edges, 0);
}

std::string
capture_init(int flag, int shell, int *ok)
{
  testing::internal::CaptureStdout();
  *ok = gbl_fem_initialize(flag, shell);
  return testing::internal::GetCapturedStdout();
}

// Each failing step reports its short text through the message hook and its long text by the
// echo rule, and leaves no model assembled.
TEST_F(GblFem, FailingStepsReportTheirTexts)
{
  struct Case {
    const char *what;
    int flag, shell;
    void (*spoil)(const std::vector<Region *> &);
    const char *short_text, *long_text;
  } cases[] = {
      {"a region without a volume mesh", 1, 0,
       [](const std::vector<Region *> &rs) {
         sas_sdm_region(SET_FEMDOMAIN_NUM, a(rs[1]->a_ptr), -1, 0, 0);
       },
       "Invalid nodes", "gbl_fem_initialize:  Invalid nodes.\n"},
      {"an element of seven nodes, linear", 0, 0,
       [](const std::vector<Region *> &rs) {
         mshvol::stored_mesh(rs[0])->con_elems[0].num_nodes = 7;
       },
       "Invalid elements", "gbl_fem_initialize:  Invalid elements.\n"},
      {"an element of seven nodes, quadratic", 1, 0,
       [](const std::vector<Region *> &rs) {
         mshvol::stored_mesh(rs[0])->con_elems[0].num_nodes = 7;
       },
       "Invalid nodes", "gbl_fem_initialize:  Invalid nodes.\n"},
      {"no elements", 1, 0,
       [](const std::vector<Region *> &rs) {
         for (Region *r : rs)
           mshvol::stored_mesh(r)->num_elems = 0;
       },
       "Invalid element incidence", "gbl_fem_initialize:  Invalid element incidence.\n"},
      {"a shell model of solid regions", 1, 1, [](const std::vector<Region *> &) {},
       "Not able to handle more than one shell region",
       "gbl_fem_initialize: more than one shell region.\n"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    two_regions(3);
    std::vector<Region *> rs = mshvol::inner_regions();
    ASSERT_EQ(rs.size(), 2u);
    // The spoiled meshes are restored from a copy of their counts afterwards.
    const int e0 = mshvol::stored_mesh(rs[0])->num_elems,
              e1 = mshvol::stored_mesh(rs[1])->num_elems;
    const int n0 = mshvol::stored_mesh(rs[0])->con_elems[0].num_nodes;
    RedMessageLog log;
    c.spoil(rs);
    int ok = -1;
    const std::string out = capture_init(c.flag, c.shell, &ok);
    EXPECT_EQ(ok, 0);
    EXPECT_TRUE(log.said(c.short_text));
    EXPECT_NE(out.find(c.long_text), std::string::npos) << out;
    EXPECT_EQ(gbl_fem_initialized, -1);
    sas_sdm_region(SET_FEMDOMAIN_NUM, a(rs[1]->a_ptr), -1, 0, 0);
    if (mshvol::stored_mesh(rs[0])) {
      mshvol::stored_mesh(rs[0])->num_elems = e0;
      mshvol::stored_mesh(rs[0])->con_elems[0].num_nodes = n0;
    }
    (void)e1;
  }
}

// Assembling twice releases the first model; releasing twice is harmless; the allocator's
// live blocks come back to where they were.
TEST_F(GblFem, ReleaseReturnsEveryBlock)
{
  two_regions(4);
  ASSERT_EQ(gbl_fem_initialize(1, 0), 1);
  gbl_fem_done();
  const unsigned base = get_alloc_cnt();
  ASSERT_EQ(gbl_fem_initialize(1, 0), 1);
  ASSERT_EQ(gbl_fem_initialize(1, 0), 1);
  EXPECT_NE(get_alloc_cnt(), base);
  gbl_fem_done();
  gbl_fem_done();
  EXPECT_EQ(get_alloc_cnt(), base);
  EXPECT_EQ(gbl_fem_initialized, -1);
  EXPECT_EQ(gbl_fem.global_nodes, nullptr);
  EXPECT_EQ(gbl_fem.num_global_nodes, 0);
}

Region *
geo_region_of(Region *r_sdm)
{
  return reinterpret_cast<Region *>(sas_sdm_region(GET_D_G_PTR, a(r_sdm->a_ptr), 0, 0, 0));
}

gasMatProps
material(const char *name, float ref_temp, int ref_mat)
{
  gasMatProps m{};
  mpInit(&m.mp_handle);
  m.mp_handle->ref_temp = ref_temp;
  m.mp_handle->ref_mat = ref_mat;
  std::snprintf(m.name, sizeof m.name, "%s", name);
  return m;
}

// Temperature records of a material: at most 20 in key order, the base material joining them
// unless one has its temperature (replacing the 20th when full), sorted with equal
// temperatures in their order; the meshes of the regions made of it; steel elsewhere.
TEST_F(GblFem, MaterialsWithTheirTemperatureRecords)
{
  struct Case {
    const char *what;
    float base;
    std::vector<float> temps;
    std::vector<float> want;      ///< the list's temperatures
    std::vector<int> want_source; ///< index into temps of each entry, -1 the base
  } cases[] = {
      {"three apart", 70, {300, 100, 200}, {70, 100, 200, 300}, {-1, 1, 2, 0}},
      {"one at the base's temperature", 70, {300, 70, 200}, {70, 200, 300}, {1, 2, 0}},
      {"equal temperatures keep their order",
       70,
       {200, 100, 200},
       {70, 100, 200, 200},
       {-1, 1, 0, 2}},
      {"none", 70, {}, {70}, {-1}},
  };
  std::vector<Case> all(std::begin(cases), std::end(cases));
  {
    // 25 records 125, 120, ..., 5: the first 20 (125 down to 30) stay and the base (1000)
    // replaces the 20th (30).
    Case c{"twenty-five", 1000, {}, {}, {}};
    for (int i = 0; i < 25; ++i)
      c.temps.push_back(float(125 - 5 * i));
    for (int i = 18; i >= 0; --i) {
      c.want.push_back(float(125 - 5 * i));
      c.want_source.push_back(i);
    }
    c.want.push_back(1000);
    c.want_source.push_back(-1);
    all.push_back(c);
    // The same with the base at 50, which the 16th record has: the base stays out.
    Case d{"twenty-five, one at the base's temperature", 50, c.temps, {}, {}};
    for (int i = 19; i >= 0; --i) {
      d.want.push_back(float(125 - 5 * i));
      d.want_source.push_back(i);
    }
    all.push_back(d);
  }
  for (const Case &c : all) {
    SCOPED_TRACE(c.what);
    two_regions(3);
    std::vector<gasMatProps> recs;
    for (float t : c.temps)
      recs.push_back(material("alu", t, 1));
    gasMatProps base = material("alu", c.base, 0);
    int key = -1;
    gas_AddMPs(&base, int(recs.size()), recs.data(), &key);
    std::vector<Region *> rs = mshvol::inner_regions();
    sas_geo_region(SET_MATNUM, a(geo_region_of(rs[1])->a_ptr), key, 0, 0);
    ASSERT_EQ(gbl_fem_initialize(1, 0), 1);
    ASSERT_EQ(gbl_fem.num_mats, 2);
    EXPECT_STREQ(gbl_fem.mat_table[0].mat.name, "steel");
    const gblMatList &m = gbl_fem.mat_table[1];
    EXPECT_EQ(m.cur_mnum, key);
    ASSERT_EQ(m.num_temp, int(c.want.size()));
    for (int k = 0; k < m.num_temp; ++k) {
      EXPECT_EQ(m.temp_mat[k].mp_handle->ref_temp, c.want[size_t(k)]) << k;
      const mpHandle *src = c.want_source[size_t(k)] < 0
                                ? base.mp_handle
                                : recs[size_t(c.want_source[size_t(k)])].mp_handle;
      EXPECT_EQ(m.temp_mat[k].mp_handle, src) << k;
    }
    int mat = -1;
    const int msh0 = int(
        reinterpret_cast<intptr_t>(sas_sdm_region(GET_FEMDOMAIN_NUM, a(rs[0]->a_ptr), 0, 0, 0)));
    const int msh1 = int(
        reinterpret_cast<intptr_t>(sas_sdm_region(GET_FEMDOMAIN_NUM, a(rs[1]->a_ptr), 0, 0, 0)));
    ASSERT_EQ(gbl_fem_msh_mat(msh1, &mat), 1);
    EXPECT_EQ(mat, 1);
    ASSERT_EQ(gbl_fem_msh_mat(msh0, &mat), 1);
    EXPECT_EQ(mat, 0);
    EXPECT_EQ(gbl_fem_msh_mat(12345, &mat), 0);
  }
}

template <class T>
T **
list_of(T *x)
{
  auto **l = static_cast<T **>(utl_calloc(1, sizeof(T *)));
  l[0] = x;
  return l;
}

// A cohesive surface and a group on the face between the halves, with no crack: every node on
// the face comes twice, the second naming the first as its mate; only the first joins the
// group; the table counts follow from the face's vertices and edges.
TEST_F(GblFem, CohesiveSurfaceSplitsItsNodesIntoPairs)
{
  two_regions(3);
  ASSERT_NE(square, nullptr);
  gasCohSurf cs{};
  int ckey = -1;
  ASSERT_EQ(gas_NewCohSurf("glue", &cs, &ckey), 1);
  cs.cohsurf_handle->num_face = 1;
  cs.cohsurf_handle->faces = list_of(square);
  gasGroup grp{};
  int gkey = -1;
  ASSERT_EQ(gas_NewGroup("middle", &grp, &gkey), 1);
  grp.handle->num_face = 1;
  grp.handle->faces = list_of(square);
  std::vector<Region *> rs = mshvol::inner_regions();
  grp.handle->num_reg = 1;
  grp.handle->regions = list_of(geo_region_of(rs[0]));
  const HandCount hand = count_by_hand();
  // Mesh-level vertices and edges on the face x = 1.
  int v_sq = 0, e_sq = 0;
  red_setmodel(MSH_MODEL);
  for (Vertex *v : red_hier_vertices(MSH_MODEL)) {
    GeoPoint p{};
    sas_vertex(GET_XYZ, a(v->a_ptr), a(&p), 0, 0);
    v_sq += std::fabs(p.x - 1) < 1e-5f;
  }
  for (Edge *e : red_hier_edges(MSH_MODEL)) {
    Vertex *v1 = nullptr, *v2 = nullptr;
    red_g_ve(e, &v1, &v2);
    GeoPoint p{}, q{};
    sas_vertex(GET_XYZ, a(v1->a_ptr), a(&p), 0, 0);
    sas_vertex(GET_XYZ, a(v2->a_ptr), a(&q), 0, 0);
    e_sq += std::fabs(p.x - 1) < 1e-5f && std::fabs(q.x - 1) < 1e-5f;
  }
  ASSERT_GT(v_sq, 3);
  ASSERT_EQ(gbl_fem_initialize(1, 0), 1);
  ASSERT_EQ(gbl_fem.num_cohesive_surface, 1);
  EXPECT_STREQ(gbl_fem.cohesive_surface[0].name, "glue");
  EXPECT_EQ(gbl_fem.cohesive_surface[0].vcnt, v_sq);
  EXPECT_EQ(gbl_fem.cohesive_surface[0].ecnt, e_sq);
  EXPECT_NEAR(std::fabs(gbl_fem.cohesive_surface[0].normal.x), 1.0f, 1e-5f);
  EXPECT_EQ(gbl_fem.num_global_nodes, hand.corners + v_sq + hand.edges + e_sq);
  ASSERT_EQ(gbl_fem.num_cohesive_nodes, 1);
  const gblCohesiveNodes &cn = gbl_fem.cohesive_nodes[0];
  EXPECT_EQ(cn.cnt, 2 * (v_sq + e_sq));
  int mates = 0;
  std::set<int> firsts;
  for (int k = 0; k < cn.cnt; ++k) {
    const gblCohNode &c = cn.coh_nodes[k];
    EXPECT_EQ(c.mat, 0);
    if (c.mate < 0) {
      firsts.insert(c.node);
      continue;
    }
    ++mates;
    EXPECT_LT(c.mate, c.node);
    const mshPt3d &p = gbl_fem.global_nodes[c.node].coord, &q = gbl_fem.global_nodes[c.mate].coord;
    EXPECT_FLOAT_EQ(p.x, q.x);
    EXPECT_FLOAT_EQ(p.y, q.y);
    EXPECT_FLOAT_EQ(p.z, q.z);
    EXPECT_NE(gbl_fem.global_nodes[c.node].msh_num[0], gbl_fem.global_nodes[c.mate].msh_num[0]);
  }
  EXPECT_EQ(mates, v_sq + e_sq);
  // The group: its face's nodes (the first of each pair), and the elements of its region; the
  // crack-node group follows, empty without cracks.
  ASSERT_EQ(gbl_fem.num_groups, 2);
  EXPECT_STREQ(gbl_fem.group[1].name, "crack_nodes");
  EXPECT_EQ(gbl_fem.group[1].fcnt + gbl_fem.group[1].vcnt, 0);
  EXPECT_EQ(gbl_fem.group[0].fcnt, gbl_fem.cohesive_surface[0].fcnt);
  EXPECT_EQ(gbl_fem.group[0].rcnt, 1);
  ASSERT_EQ(gbl_fem.num_node_groups, 2);
  EXPECT_EQ(gbl_fem.node_group[1].cnt, 0);
  const gblGroup &ng = gbl_fem.node_group[0];
  EXPECT_STREQ(ng.name, "middle");
  EXPECT_EQ(ng.cnt, v_sq + e_sq);
  for (int k = 0; k < ng.cnt; ++k)
    EXPECT_TRUE(firsts.count(ng.id[k])) << ng.id[k];
  ASSERT_EQ(gbl_fem.num_elem_groups, 2);
  EXPECT_EQ(gbl_fem.elem_group[1].cnt, 0);
  const gblGroup &eg = gbl_fem.elem_group[0];
  EXPECT_EQ(eg.type, 1);
  const int msh0 =
      int(reinterpret_cast<intptr_t>(sas_sdm_region(GET_FEMDOMAIN_NUM, a(rs[0]->a_ptr), 0, 0, 0)));
  int in_region = 0;
  for (int e = 0; e < gbl_fem.num_elems; ++e)
    in_region += gbl_fem.elem_table[e].msh_num == msh0;
  EXPECT_EQ(eg.cnt, in_region);
  for (int k = 0; k < eg.cnt; ++k)
    EXPECT_EQ(gbl_fem.elem_table[eg.id[k]].msh_num, msh0);
  // The file: one cohesive element of 12 nodes per mesh face of the surface after the volume
  // elements, each listing the corners of one side's face, then of the other's, then the
  // mid-sides of both, so that position j of either half names the two copies of one node;
  // its material is the law's block after the ordinary materials.
  FILE *fp = std::tmpfile();
  ASSERT_NE(fp, nullptr);
  ASSERT_EQ(gbl_write_femFmt(fp, "glue", 1, 0, nullptr, 0, nullptr), 1);
  std::rewind(fp);
  std::string text;
  for (int ch = std::fgetc(fp); ch != EOF; ch = std::fgetc(fp))
    text += char(ch);
  std::fclose(fp);
  const int ne = gbl_fem.num_elems, ncoh = gbl_fem.cohesive_surface[0].fcnt;
  const cohsurfMat &law = gbl_fem.cohesive_surface[0].mat;
  const int law_num = gbl_fem.num_mats + law.mat_id;
  std::istringstream in(text.substr(text.find("#EL")));
  std::string line;
  std::getline(in, line);
  int cohesive = 0;
  for (int e = 0; e < ne + ncoh; ++e) {
    int id = -1, mat = -1, count = 0;
    char type[32] = "";
    ASSERT_TRUE(std::getline(in, line));
    ASSERT_EQ(std::sscanf(line.c_str(), "%d %31s %d %d", &id, type, &mat, &count), 4) << line;
    ASSERT_TRUE(std::getline(in, line));
    if (e < ne)
      continue;
    ++cohesive;
    EXPECT_STREQ(type, "SurfTri2I");
    EXPECT_EQ(mat, law_num);
    ASSERT_EQ(count, 12);
    ASSERT_EQ(line.size(), 120u);
    std::vector<int> nodes;
    for (int k = 0; k < 12; ++k)
      nodes.push_back(std::atoi(line.substr(size_t(10 * k), 10).c_str()));
    for (int j : {0, 1, 2, 6, 7, 8}) {
      const int a = nodes[size_t(j)], b = nodes[size_t(j + 3)];
      EXPECT_NE(a, b);
      const mshPt3d &p = gbl_fem.global_nodes[a].coord, &q = gbl_fem.global_nodes[b].coord;
      EXPECT_FLOAT_EQ(p.x, q.x);
      EXPECT_FLOAT_EQ(p.y, q.y);
      EXPECT_FLOAT_EQ(p.z, q.z);
      EXPECT_NEAR(p.x, 1.0f, 1e-5f);
    }
  }
  EXPECT_EQ(cohesive, ncoh);
  std::ostringstream counts;
  counts << "#CNT----------------------------------#\n"
         << gbl_fem.num_global_nodes << " " << ne + ncoh << " 2 " << gbl_fem.num_coords << "\n";
  EXPECT_EQ(text.rfind(counts.str(), 0), 0u) << text.substr(0, 80);
  std::ostringstream block;
  block << "\n" << law_num << (law.mat_type == 0 ? " CCZM_TH 5\n" : " SFCZM 3\n");
  EXPECT_NE(text.find(block.str()), std::string::npos) << block.str();
}

// A shell model: the unit cube surface-meshed and not volume-meshed is one shell region, whose
// bounding mesh faces become shell elements of the right codes over the mesh-level vertices and
// (quadratic) edge nodes, facing one way; two such regions are refused.
TEST_F(GblFem, ShellModelFromTheBoundingSurfaceMesh)
{
  for (int kind : {4, 3}) {
    const int n[3] = {2, 3, 2};
    ASSERT_EQ(mshvol::build_meshed_block(RedBlock::Cube, n, kind), 1);
    const int V = int(red_hier_vertices(MSH_MODEL).size()),
              E = int(red_hier_edges(MSH_MODEL).size()), F = int(red_hier_faces(MSH_MODEL).size());
    for (int flag : {1, 0}) {
      SCOPED_TRACE(std::to_string(kind) + " " + std::to_string(flag));
      testing::internal::CaptureStdout();
      const int ok = gbl_fem_initialize(flag, 1);
      testing::internal::GetCapturedStdout();
      ASSERT_EQ(ok, 1);
      EXPECT_EQ(gbl_fem.num_shell_nodes, V + (flag ? E : 0));
      ASSERT_EQ(gbl_fem.num_shell_elems, F);
      EXPECT_EQ(gbl_fem.num_elems, 0);
      ASSERT_EQ(gbl_fem.num_global_nodes, gbl_fem.num_shell_nodes);
      for (int i = 0; i < gbl_fem.num_shell_nodes; ++i) {
        EXPECT_EQ(gbl_fem.shell_nodes[i].node_index, i);
        EXPECT_EQ(gbl_fem.global_nodes[i].node_index, i);
        EXPECT_EQ(gbl_fem.global_nodes[i].coord.x, gbl_fem.shell_nodes[i].coord.x);
        EXPECT_EQ(gbl_fem.shell_nodes[i].node_type, i < V ? 0 : 1);
      }
      const int code = kind == 4 ? (flag ? 6 : 11) : (flag ? 5 : 10);
      const int corners = kind == 4 ? 4 : 3;
      int outward = 0, inward = 0;
      for (int e = 0; e < gbl_fem.num_shell_elems; ++e) {
        const mshEl3d &el = gbl_fem.shell_elems[e];
        ASSERT_EQ(el.elm_type, code);
        ASSERT_EQ(el.num_nodes, flag ? 2 * corners : corners);
        EXPECT_EQ(el.msh_num, 1);
        auto at = [&el](int k) { return gbl_fem.shell_nodes[el.vec_nodes[k]].coord; };
        const int step = flag ? 2 : 1;
        if (flag)
          for (int c = 0; c < corners; ++c) {
            const mshPt3d p = at(2 * c), q = at((2 * c + 2) % el.num_nodes), m = at(2 * c + 1);
            EXPECT_NEAR(m.x, (p.x + q.x) / 2, 1e-5f);
            EXPECT_NEAR(m.y, (p.y + q.y) / 2, 1e-5f);
            EXPECT_NEAR(m.z, (p.z + q.z) / 2, 1e-5f);
          }
        const mshPt3d p0 = at(0), p1 = at(step), p2 = at(2 * step);
        const double u[3] = {p1.x - p0.x, p1.y - p0.y, p1.z - p0.z},
                     w[3] = {p2.x - p0.x, p2.y - p0.y, p2.z - p0.z};
        const double nrm[3] = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2],
                               u[0] * w[1] - u[1] * w[0]};
        const double out = nrm[0] * (p0.x - 0.5) + nrm[1] * (p0.y - 0.5) + nrm[2] * (p0.z - 0.5);
        outward += out > 0;
        inward += out < 0;
      }
      EXPECT_TRUE(outward == F || inward == F) << outward << " " << inward;
      // One face record per shell element, on its mesh-level face; one edge record per side.
      ASSERT_EQ(gbl_fem.num_faces, F);
      EXPECT_EQ(gbl_fem.num_edges, F * corners);
      for (int f = 0; f < gbl_fem.num_faces; ++f) {
        EXPECT_EQ(gbl_fem.face_table[f].elem_type, 0);
        EXPECT_EQ(gbl_fem.face_table[f].num_nodes, corners);
        EXPECT_NE(gbl_fem.face_table[f].msh_face_ptr, nullptr);
      }
    }
  }
  // The two halves of the box, surface-meshed only: two shell regions.
  RedEdit::reset();
  gblResetMeshParams();
  ASSERT_EQ(red_two_region_build(nullptr, nullptr, nullptr), 1);
  float one = 1.0f;
  red_sdv_all(2, &one, 1);
  int kind = 3, opt = 1;
  ASSERT_EQ(msh_automatic(&kind, &opt, 0), 0);
  RedMessageLog log;
  testing::internal::CaptureStdout();
  EXPECT_EQ(gbl_fem_initialize(1, 1), 0);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_TRUE(log.said("Not able to handle more than one shell region"));
  EXPECT_NE(out.find("gbl_fem_initialize: more than one shell region.\n"), std::string::npos);
}

std::string
slurp(const std::string &name)
{
  std::ifstream in(name);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The shell files of a model whose one region is surface-meshed and not volume-meshed: the
// unit cell cut by a through crack, one quadrilateral per side, written through the command's
// prompt. A cancelled prompt writes nothing; the name "cell.v1" gives the solid file, the shell
// file and the normals file under that whole base name, against golden files: the crack's node
// group with each member's crack-surface normal, and shell elements naming the shell region's
// material. The ANSYS deck writer reads the solid and the shell file into one deck of the
// shell's nodes and elements of that material.
TEST_F(GblFem, CrackedShellFilesThroughTheCommand)
{
  RedEdit::reset();
  gblResetMeshParams();
  MshThroughCrack crack;
  ASSERT_EQ(msh_through_crack_build(false, 1, 1, &crack), 1);
  int kind = 4, opt = 1;
  testing::internal::CaptureStdout();
  ASSERT_EQ(msh_automatic(&kind, &opt, 0), 0);
  testing::internal::GetCapturedStdout();
  char dir[] = "/tmp/gbl_fem_shell_XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::filesystem::path home = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  gbl_vldrcurr(CLR_EMPTY_DATABASE, 0, 0);
  testing::internal::CaptureStdout();
  host_prompt_preset(nullptr);
  const int cancelled = gbl_output_fem_shell();
  host_prompt_preset("cell.v1");
  const int ok = gbl_output_fem_shell();
  host_prompt_preset(nullptr);
  const int cdb =
      ans_convert_fem_cdb(1, "cell.v1.fem", 1, "cell.v1.sfem", 1, "cell.v1.scdb", 0, -1);
  const std::string out = testing::internal::GetCapturedStdout();
  const std::string fem = slurp("cell.v1.fem"), sfem = slurp("cell.v1.sfem"),
                    nrm = slurp("cell.v1.nrm"), deck = slurp("cell.v1.scdb");
  const int files = int(std::distance(std::filesystem::directory_iterator("."),
                                      std::filesystem::directory_iterator()));
  std::filesystem::current_path(home);
  std::filesystem::remove_all(dir);
  EXPECT_EQ(cancelled, 0);
  ASSERT_EQ(ok, 1) << out;
  EXPECT_EQ(files, 4);
  ASSERT_EQ(gbl_fem.num_shell_node_groups, 1);
  EXPECT_EQ(gbl_fem.shell_node_group[0].cnt, 13);
  const std::string golden = std::string(GBL_FEM_GOLDEN_DIR) + "/cracked_cell";
  EXPECT_EQ(fem, slurp(golden + ".fem"));
  EXPECT_EQ(sfem, slurp(golden + ".sfem"));
  EXPECT_EQ(nrm, slurp(golden + ".nrm"));
  ASSERT_EQ(cdb, 1) << out;
  std::ostringstream head;
  head << "NUMOFF,NODE," << gbl_fem.num_shell_nodes << "\nNUMOFF,ELEM," << gbl_fem.num_shell_elems
       << "\n";
  EXPECT_NE(deck.find(head.str()), std::string::npos) << deck;
  int shells = 0;
  for (size_t at = deck.find("\n      2      5      1      1"); at != std::string::npos;
       at = deck.find("\n      2      5      1      1", at + 1))
    ++shells;
  EXPECT_EQ(shells, gbl_fem.num_shell_elems) << "every shell element of material 2";
  EXPECT_NE(deck.find("\nMP, EX, 2, "), std::string::npos);
  EXPECT_NE(deck.find("CMBLOCK, crack_nodes_1,NODE, 13\n"), std::string::npos);
}

// The orientation tests of the linear kinds: all bricks of a mesh answer alike, and a mirrored
// brick, wedge or pyramid answers the other way.
TEST_F(GblFem, OrientationOfLinearElements)
{
  two_regions(4, {{{0.5f, 0, 0}, 4}});
  ASSERT_EQ(gbl_fem_initialize(0, 0), 1);
  std::map<int, std::set<int>> answers;
  for (int e = 0; e < gbl_fem.num_elems; ++e) {
    mshEl3d el = gbl_fem.elem_table[e];
    int (*test)(const mshEl3d *) = el.elm_type == B8   ? gbl_fem_b8elem_flavor
                                   : el.elm_type == W6 ? gbl_fem_w6elem_flavor
                                   : el.elm_type == P5 ? gbl_fem_p5elem_flavor
                                                       : nullptr;
    if (!test)
      continue;
    const int f = test(&el);
    answers[el.elm_type].insert(f);
    std::swap(el.vec_nodes[0], el.vec_nodes[1]);
    EXPECT_EQ(test(&el), 3 - f) << "element " << e;
  }
  ASSERT_TRUE(answers.count(B8));
  for (const auto &[type, set] : answers)
    EXPECT_EQ(set.size(), 1u) << type;
  EXPECT_EQ(gbl_fem_b8elem_flavor(nullptr), 0);
}

} // namespace
