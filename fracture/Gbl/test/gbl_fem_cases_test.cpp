// Boundary conditions of assembled finite-element models taken from result meshes (nodal
// displacements of faces and edges, face tractions at the corners) on the quadratic box of two
// hexahedral halves, and the shell variants on the shell model of a surface-meshed cube
// (displacements of shell nodes, tractions on shell faces).

#include "Gbl/gbl_fem_bc.h"

#include "Elc/elc_defs.h"
#include "Elc/mrp.h"
#include "Elc/test/elc_mixed_mesh.h"
#include "Gas/gas_bc.h"
#include "Gas/gas_mrp.h"
#include "Gbl/gbl_meshparams.h"
#include "Msh/msh_addvol.h"
#include "Msh/msh_auto.h"
#include "Msh/test/msh_vol_fixture.h"
#include "Red/red_adj.h"
#include "Red/red_subdiv.h"
#include "Red/test/red_edit_util.h"
#include "Red/test/red_hier_fixture.h"
#include "Red/test/red_region_fixture.h"
#include "Sas/sas_config.h"
#include "Sas/sas_defs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <type_traits>
#include <vector>

namespace {

Sas_arg
a(const void *p)
{
  return reinterpret_cast<Sas_arg>(p);
}

GeoPoint
xyz(Vertex *v)
{
  GeoPoint p{};
  sas_vertex(GET_XYZ, a(v->a_ptr), a(&p), 0, 0);
  return p;
}

// The GEO face whose vertices all lie on coordinate[axis] = value with x in [x_lo, x_hi].
Face *
geo_face(int axis, float value, float x_lo, float x_hi)
{
  red_setmodel(GEO_MODEL);
  for (Face *f : red_hier_faces(GEO_MODEL)) {
    int nv = 0;
    red_g_nvf(f, &nv);
    std::vector<Vertex *> v(size_t(std::max(nv, 0)), nullptr);
    if (nv > 0)
      red_g_vflist(f, v.data(), nv);
    bool on = nv > 0;
    for (Vertex *x : v) {
      const GeoPoint p = xyz(x);
      const float c = axis == 0 ? p.x : axis == 1 ? p.y : p.z;
      on = on && std::fabs(c - value) < 1e-5f && p.x > x_lo - 1e-5f && p.x < x_hi + 1e-5f;
    }
    if (on)
      return f;
  }
  return nullptr;
}

// The GEO edge between the vertices at p and q.
Edge *
geo_edge(GeoPoint p, GeoPoint q)
{
  red_setmodel(GEO_MODEL);
  for (Edge *e : red_hier_edges(GEO_MODEL)) {
    Vertex *v1 = nullptr, *v2 = nullptr;
    red_g_ve(e, &v1, &v2);
    const GeoPoint a1 = xyz(v1), a2 = xyz(v2);
    if ((GeoDist(&a1, &p) < 1e-5f && GeoDist(&a2, &q) < 1e-5f) ||
        (GeoDist(&a1, &q) < 1e-5f && GeoDist(&a2, &p) < 1e-5f))
      return e;
  }
  return nullptr;
}

Vertex *
geo_vertex(GeoPoint p)
{
  for (Vertex *v : red_hier_vertices(GEO_MODEL)) {
    const GeoPoint q = xyz(v);
    if (GeoDist(&p, &q) < 1e-5f)
      return v;
  }
  return nullptr;
}

// A condition record of one layer: components 0 to 2 prescribed displacements (or loads), the
// rest loads of 0, the values from the result mesh mrp (-1: the uniform values u).
template <class Rec>
Rec
record(bool displacement, int mrp, float u = 0)
{
  Rec rec{};
  rec.local = 0;
  rec.cs_num = -1;
  for (int i = 0; i < 6; ++i)
    rec.force[i] = gasTrue;
  for (int i = 0; i < 3; ++i) {
    rec.force[i] = displacement ? gasFalse : gasTrue;
    rec.unif_val[i] = u;
  }
  if constexpr (!std::is_same_v<Rec, gasVtBCs>)
    rec.mrp_num = mrp;
  return rec;
}

void
give_face(Face *f, gasFaceBCs rec)
{
  int key = -1;
  gas_NewFaceBCs("face", 1, &key);
  ASSERT_EQ(gas_SetFaceBCs(key, 0, &rec), gasTrue);
  sas_geo_face(ADD_BC, a(f->a_ptr), key, 0, 0);
}

void
give_edge(Edge *e, gasEdgeBCs rec)
{
  int key = -1;
  gas_NewEdgeBCs("edge", 1, &key);
  ASSERT_EQ(gas_SetEdgeBCs(key, 0, &rec), gasTrue);
  sas_geo_edge(ADD_BC, a(e->a_ptr), key, 0, 0);
}

void
give_vertex(Vertex *v, gasVtBCs rec)
{
  int key = -1;
  gas_NewVertBCs("vertex", 1, &key);
  ASSERT_EQ(gas_SetVtBCs(key, 0, &rec), gasTrue);
  sas_geo_vertex(ADD_BC, a(v->a_ptr), key, 0, 0);
}

// A linear result mesh over [0, cells]^3 whose three node values are the node's coordinates,
// carried under the response codes given; its table key.
int
coordinate_mesh(int cells, const int codes[3])
{
  elc_test::MixedMeshOptions opt;
  opt.n = cells;
  opt.jitter = 0;
  opt.shells = false;
  opt.only_linear = true;
  elcHandle *m = elc_test::mixed_mesh(opt);
  for (int k = 0; k < 3; ++k)
    m->node_resp_code[k] = codes[k];
  int key = -1;
  gas_AddMRP("field", m, &key);
  return key;
}

const int kDisplacements[3] = {NODE_BC_CODE[0], NODE_BC_CODE[1], NODE_BC_CODE[2]};
const int kTractions[3] = {7, 8, 9};

KinBC
cleared_kin(void)
{
  KinBC k{};
  for (int &c : k.comp)
    c = -1;
  return k;
}

bool
on_plane(const mshPt3d &p, int axis, float value)
{
  const float c = axis == 0 ? p.x : axis == 1 ? p.y : p.z;
  return std::fabs(c - value) < 1e-5f;
}

class GblFemCases : public RedEdit {
protected:
  void SetUp() override
  {
    RedEdit::SetUp();
    GeoGetTolerance(&saved_tol_);
    GeoSetTolerance(1e-10f);
    elc_Init();
  }
  void TearDown() override
  {
    gbl_fem_done();
    GeoSetTolerance(saved_tol_);
    RedEdit::TearDown();
  }
  /// The box of two hexahedral halves, volume-meshed, on a fresh program state.
  static void two_halves(void)
  {
    reset();
    gblResetMeshParams();
    ASSERT_EQ(red_two_region_build(nullptr, nullptr, nullptr), 1);
    float one = 1.0f;
    red_sdv_all(2, &one, 1);
    gblSetMeshParams(0, 1.0f, 0.5f, 1, 0);
    int kind = 4, opt = 1;
    ASSERT_EQ(msh_automatic(&kind, &opt, 0), 0);
    float tol = 1e-6f;
    testing::internal::CaptureStdout();
    const int failures = msh3d_automatic(&tol);
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(failures, 0);
  }
  float saved_tol_ = 0;
};

// Displacements of a face and of an edge read from a result mesh whose displacement values are
// the coordinates: every node on the face or edge gets its own position as its displacement;
// a mesh the table lacks, a mesh that does not reach the edge, and a face mesh without
// displacement responses, as a table.
TEST_F(GblFemCases, DisplacementsFromAResultMesh)
{
  struct Case {
    const char *what;
    int cells;        // the result mesh covers [0, cells]^3
    const int *codes; // its response codes
    bool missing;     // the conditions name a mesh the table does not have
    int face_answer;  // gbl_fem_node_kinbc on the face x = 0 (left half)
    int edge_answer;  // on the edge x = 2, z = 0
    bool values;      // the nodes get their coordinates (else 0)
  } cases[] = {
      {"covering mesh", 2, kDisplacements, false, 1, 1, true},
      {"mesh short of the edge", 1, kDisplacements, false, 1, 0, true},
      {"no such mesh", 2, kDisplacements, true, 0, 0, false},
      {"mesh of tractions only", 2, kTractions, false, 1, 1, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    two_halves();
    const int key = c.missing ? 4321 : coordinate_mesh(c.cells, c.codes);
    Face *left = geo_face(0, 0, 0, 1);
    Edge *edge = geo_edge({2, 0, 0}, {2, 1, 0});
    ASSERT_NE(left, nullptr);
    ASSERT_NE(edge, nullptr);
    give_face(left, record<gasFaceBCs>(true, key));
    give_edge(edge, record<gasEdgeBCs>(true, key));
    testing::internal::CaptureStdout();
    ASSERT_EQ(gbl_fem_initialize(1, 0), 1);
    testing::internal::GetCapturedStdout();
    int on_face = 0, on_edge = 0;
    for (int i = 0; i < gbl_fem.num_global_nodes; ++i) {
      const mshPt3d &p = gbl_fem.global_nodes[i].coord;
      const bool face = on_plane(p, 0, 0), along = on_plane(p, 0, 2) && on_plane(p, 2, 0);
      KinBC k = cleared_kin();
      testing::internal::CaptureStdout();
      const int got = gbl_fem_node_kinbc(i, &k, 0, 0);
      testing::internal::GetCapturedStdout();
      if (!face && !along) {
        EXPECT_EQ(got, 0) << i;
        continue;
      }
      SCOPED_TRACE(testing::Message() << "node " << i << " at " << p.x << " " << p.y << " " << p.z);
      on_face += face;
      on_edge += along;
      EXPECT_EQ(got, face ? c.face_answer : c.edge_answer);
      if (got != 1)
        continue;
      const float want[3] = {float(p.x), float(p.y), float(p.z)};
      for (int d = 0; d < 3; ++d) {
        EXPECT_EQ(k.comp[d], 1);
        EXPECT_NEAR(k.disp[d], c.values ? want[d] : 0.0f, 1e-4f) << d;
      }
      for (int d = 3; d < 6; ++d)
        EXPECT_EQ(k.comp[d], -1) << "rotations are loads";
    }
    // Quadratic bricks, two by two on the face, two along the edge.
    EXPECT_EQ(on_face, 21);
    EXPECT_EQ(on_edge, 5);
    gbl_fem_done();
  }
}

// Tractions from a result mesh: at each corner of every quadratic face on the top of the left
// half the three traction values are the corner's coordinates; a mesh without traction
// responses, or one that misses a corner, gives no traction.
TEST_F(GblFemCases, TractionsFromAResultMesh)
{
  struct Case {
    const char *what;
    int cells;
    const int *codes;
    int answer;
  } cases[] = {
      {"traction mesh", 2, kTractions, 1},
      {"displacement mesh", 2, kDisplacements, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    two_halves();
    const int key = coordinate_mesh(c.cells, c.codes);
    Face *top = geo_face(2, 1, 0, 1);
    ASSERT_NE(top, nullptr);
    give_face(top, record<gasFaceBCs>(false, key));
    testing::internal::CaptureStdout();
    ASSERT_EQ(gbl_fem_initialize(1, 0), 1);
    testing::internal::GetCapturedStdout();
    int faces = 0;
    for (int f = 0; f < gbl_fem.num_faces; ++f) {
      const gblElemFace &face = gbl_fem.face_table[f];
      DistPress p{};
      for (int &x : p.comp)
        x = -1;
      const int got = gbl_fem_face_press(f, &p, 0, 0);
      if (face.parent_ptr != reinterpret_cast<char *>(top)) {
        EXPECT_EQ(got, 0);
        continue;
      }
      ++faces;
      ASSERT_EQ(got, c.answer);
      EXPECT_EQ(p.eflag, 2);
      if (got != 1)
        continue;
      ASSERT_EQ(face.num_nodes, 8);
      EXPECT_EQ(p.num_nodes, 4);
      for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(p.nodes[k], face.nodes[2 * k]);
        const mshPt3d &at = gbl_fem.global_nodes[p.nodes[k]].coord;
        EXPECT_NEAR(p.press[k][0], at.x, 1e-4f);
        EXPECT_NEAR(p.press[k][1], at.y, 1e-4f);
        EXPECT_NEAR(p.press[k][2], at.z, 1e-4f);
        EXPECT_NEAR(at.z, 1.0, 1e-5);
      }
      for (int i = 0; i < 6; ++i)
        EXPECT_EQ(p.comp[i], 3);
    }
    EXPECT_EQ(faces, 4);
    gbl_fem_done();
  }
  // A traction mesh that covers only part of the top: the faces beyond it get none.
  two_halves();
  const int key = coordinate_mesh(1, kTractions);
  Face *right_top = geo_face(2, 1, 1, 2);
  Face *left_top = geo_face(2, 1, 0, 1);
  ASSERT_NE(right_top, nullptr);
  ASSERT_NE(right_top, left_top);
  give_face(right_top, record<gasFaceBCs>(false, key));
  testing::internal::CaptureStdout();
  ASSERT_EQ(gbl_fem_initialize(1, 0), 1);
  testing::internal::GetCapturedStdout();
  int refused = 0;
  for (int f = 0; f < gbl_fem.num_faces; ++f) {
    if (gbl_fem.face_table[f].parent_ptr != reinterpret_cast<char *>(right_top))
      continue;
    DistPress p{};
    refused += gbl_fem_face_press(f, &p, 0, 0) == 0;
  }
  EXPECT_EQ(refused, 4) << "corners at x > 1 lie outside the mesh";
}

// The shell model of the surface-meshed unit cube: a face displacement, an edge displacement
// and a vertex displacement reach the shell nodes through the shell variant, the mid-side nodes
// of quadratic shells as well as the corners, while the solid variant reads only the vertex's;
// a uniform traction reaches the shell faces, their corners shell nodes.
TEST_F(GblFemCases, ShellNodesAndFacesCarryTheirConditions)
{
  for (int quad_flag : {1, 0}) {
    SCOPED_TRACE(testing::Message() << "quadratic " << quad_flag);
    const int n[3] = {2, 2, 2};
    ASSERT_EQ(mshvol::build_meshed_block(RedBlock::Cube, n, 4), 1);
    Face *bottom = geo_face(2, 0, 0, 1), *top = geo_face(2, 1, 0, 1);
    Edge *edge = geo_edge({1, 1, 0}, {1, 1, 1});
    Vertex *corner = geo_vertex({0, 1, 1});
    ASSERT_TRUE(bottom && top && edge && corner);
    give_face(bottom, record<gasFaceBCs>(true, -1, 0.1f));
    give_edge(edge, record<gasEdgeBCs>(true, -1, 0.1f));
    give_vertex(corner, record<gasVtBCs>(true, -1, 0.3f));
    gasFaceBCs load = record<gasFaceBCs>(false, -1);
    load.unif_val[2] = 5;
    give_face(top, load);
    testing::internal::CaptureStdout();
    ASSERT_EQ(gbl_fem_initialize(quad_flag, 1), 1);
    testing::internal::GetCapturedStdout();
    ASSERT_GT(gbl_fem.num_shell_nodes, 0);
    int held = 0;
    for (int i = 0; i < gbl_fem.num_shell_nodes; ++i) {
      const mshPt3d &p = gbl_fem.shell_nodes[i].coord;
      const bool on_bottom = on_plane(p, 2, 0), on_edge = on_plane(p, 0, 1) && on_plane(p, 1, 1),
                 at_corner = on_plane(p, 0, 0) && on_plane(p, 1, 1) && on_plane(p, 2, 1);
      SCOPED_TRACE(testing::Message()
                   << "shell node " << i << " at " << p.x << " " << p.y << " " << p.z);
      KinBC k = cleared_kin();
      testing::internal::CaptureStdout();
      const int got = gbl_fem_shell_node_kinbc(i, &k, 0, 0);
      KinBC solid = cleared_kin();
      const int solid_got = gbl_fem_node_kinbc(i, &solid, 0, 0);
      const std::string out = testing::internal::GetCapturedStdout();
      EXPECT_EQ(solid_got, at_corner ? 1 : 0) << "the solid variant reads only the vertex";
      if (!on_bottom && !on_edge && !at_corner) {
        EXPECT_EQ(got, 0);
        continue;
      }
      ++held;
      if (on_edge && on_bottom) {
        // The edge's 0.1 and the bottom's 0.1 meet at (1, 1, 0): one value, applied once.
        EXPECT_EQ(got, 1) << out;
      } else {
        ASSERT_EQ(got, 1) << out;
      }
      const float want = at_corner ? 0.3f : 0.1f;
      for (int d = 0; d < 3; ++d) {
        EXPECT_EQ(k.comp[d], 1);
        EXPECT_FLOAT_EQ(k.disp[d], want);
      }
    }
    // Bottom: 9 vertices and, quadratic, 12 mid-side nodes; the edge's 3 or 5 nodes but the
    // one on the bottom; the corner.
    EXPECT_EQ(held, quad_flag ? 21 + 4 + 1 : 9 + 2 + 1);

    int loaded = 0;
    for (int f = 0; f < gbl_fem.num_faces; ++f) {
      const gblElemFace &face = gbl_fem.face_table[f];
      DistPress p{};
      p.num_nodes = -7;
      testing::internal::CaptureStdout();
      const int got = gbl_fem_shell_face_press(f, &p, 0, 0);
      testing::internal::GetCapturedStdout();
      if (face.parent_ptr != reinterpret_cast<char *>(top)) {
        // The bottom's condition marks its zero rotation loads; the other faces have none.
        if (face.parent_ptr != reinterpret_cast<char *>(bottom)) {
          EXPECT_EQ(got, 0);
        }
        continue;
      }
      ++loaded;
      ASSERT_EQ(got, 1);
      EXPECT_EQ(p.eflag, 1);
      EXPECT_EQ(p.element_type, quad_flag ? 6 : 11) << "the shell element's code";
      EXPECT_NEAR(std::fabs(p.normal[2]), 1, 1e-5f);
      for (int k = 0; k < 4; ++k) {
        ASSERT_GE(p.nodes[k], 0);
        ASSERT_LT(p.nodes[k], gbl_fem.num_shell_nodes);
        EXPECT_EQ(gbl_fem.shell_nodes[p.nodes[k]].node_type, 0) << "a corner node";
        EXPECT_TRUE(on_plane(gbl_fem.shell_nodes[p.nodes[k]].coord, 2, 1));
        EXPECT_FLOAT_EQ(p.press[k][2], 5);
      }
    }
    EXPECT_EQ(loaded, 4);
    gbl_fem_done();
  }
}

} // namespace
