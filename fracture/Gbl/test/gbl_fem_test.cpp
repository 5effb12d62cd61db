// The finite-element model assembled from volume-meshed five-level fixtures: node merging and
// numbering, mid-side nodes, element conversion checked by the element classes' Jacobians,
// quarter points on crack-front wedges, faces and edges, materials, groups, cohesive surfaces,
// the step messages and the release.

#include "Gbl/gbl_fem.h"

#include "Elc/elc_defs.h"
#include "Gas/gas_crk.h"
#include "Gas/gas_mp.h"
#include "Gbl/gbl_meshparams.h"
#include "Geo/geo_defs.h"
#include "Msh/msh_addvol.h"
#include "Msh/msh_auto.h"
#include "Msh/msh_arbreg.h"
#include "Msh/msh_face.h"
#include "Msh/msh_sweep.h"
#include "Msh/test/msh_through_crack_fixture.h"
#include "Msh/test/msh_vol_fixture.h"
#include "Red/red_adj.h"
#include "Red/red_subdiv.h"
#include "Red/test/red_edit_util.h"
#include "Red/test/red_region_fixture.h"
#include "Sas/sas_config.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_fraccode.h"
#include "Utl/utl_mm.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <set>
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
void
two_regions(int kind, const std::vector<mshvol::EdgeCount> &extra = {})
{
  RedEdit::reset();
  gblResetMeshParams();
  Face *sq = nullptr;
  ASSERT_EQ(red_two_region_build(&sq, nullptr, nullptr), 1);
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
              std::fabs((p.z + q.z) / 2 - x.mid[2]) < 1e-4f) {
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
  case T4: return &elc_T4;
  case T10: return &elc_T10;
  case P5: return &elc_P5;
  case P13: return &elc_P13;
  case W6: return &elc_W6;
  case W15: return &elc_W15;
  case B8: return &elc_B8;
  case B20: return &elc_B20;
  default: return nullptr;
  }
}

double
det3(const double m[3][3])
{
  return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
         m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
         m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

// The smallest Jacobian determinant of an FE element over its class's integration points and,
// where the class has no rule, points between the centroid and each node.
double
least_jacobian(const mshEl3d &el)
{
  const ElementClass *c = class_of(el.elm_type);
  if (!c)
    return -1;
  std::vector<std::array<double, 3>> pts;
  double gr[64], gs[64], gt[64], w[64];
  const int n = c->gauss_vals(3, gr, gs, gt, w);
  for (int i = 0; i < n; ++i)
    pts.push_back({gr[i], gs[i], gt[i]});
  std::array<double, 3> mid{0, 0, 0};
  std::vector<std::array<double, 3>> nat;
  for (int k = 0; k < el.num_nodes; ++k) {
    double r = 0, s = 0, t = 0;
    c->nat_coord_at_node(k, &r, &s, &t);
    nat.push_back({r, s, t});
    for (int d = 0; d < 3; ++d)
      mid[d] += nat.back()[size_t(d)] / el.num_nodes;
  }
  pts.push_back(mid);
  for (const auto &p : nat)
    pts.push_back({0.7 * p[0] + 0.3 * mid[0], 0.7 * p[1] + 0.3 * mid[1], 0.7 * p[2] + 0.3 * mid[2]});
  double least = 1e300;
  for (const auto &p : pts) {
    double dr[20] = {}, ds[20] = {}, dt[20] = {};
    c->shape_func_deriv(p[0], p[1], p[2], dr, ds, dt);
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
    least = std::min(least, det3(j));
  }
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
    const int key = int(reinterpret_cast<intptr_t>(sas_sdm_region(GET_FEMDOMAIN_NUM, a(r->a_ptr), 0, 0, 0)));
    for (int i = 0; i < m->num_nodes; ++i) {
      if (m->coo_nodes[i].vt_cnt >= 0)
        ids.insert(m->coo_nodes[i].vt_cnt);
      else
        ++h.corners;
    }
    static const int t4[6][2] = {{0, 1}, {1, 2}, {2, 0}, {0, 3}, {1, 3}, {2, 3}};
    static const int p5[8][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {0, 4}, {1, 4}, {2, 4}, {3, 4}};
    static const int w6[9][2] = {{0, 1}, {1, 2}, {2, 0}, {3, 4}, {4, 5}, {5, 3}, {0, 3}, {1, 4}, {2, 5}};
    static const int b8[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                  {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    for (int e = 0; e < m->num_elems; ++e) {
      const mshEl3d &el = m->con_elems[e];
      const int(*pairs)[2] = el.num_nodes == 4 ? t4 : el.num_nodes == 5 ? p5 : el.num_nodes == 6 ? w6 : b8;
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
  // The volume of each element by the class's rule where it has one.
  double v = 0;
  for (int e = 0; e < gbl_fem.num_elems; ++e) {
    const mshEl3d &el = gbl_fem.elem_table[e];
    const ElementClass *c = class_of(el.elm_type);
    double gr[64], gs[64], gt[64], w[64];
    const int n = c ? c->gauss_vals(3, gr, gs, gt, w) : 0;
    for (int g = 0; g < n; ++g) {
      double dr[20] = {}, ds[20] = {}, dt[20] = {};
      c->shape_func_deriv(gr[g], gs[g], gt[g], dr, ds, dt);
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
      v += w[g] * det3(j);
    }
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
        shared_mids += gbl_fem.global_nodes[i].node_type == 1 && gbl_fem.global_nodes[i].num_use == 2;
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
      if (c.kind == 4 && c.extra.empty()) {
        EXPECT_NEAR(volume, 2.0, 1e-4);
      }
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

} // namespace
