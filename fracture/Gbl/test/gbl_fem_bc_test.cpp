// Boundary conditions of the assembled model on the quadratic box of two hexahedral halves:
// prescribed displacements from faces meeting at edges and corners (one value applied once,
// conflicting values refused), local normals, forces in cylindrical and rotated systems, face
// tractions, and the output base name.

#include "Gbl/gbl_fem_bc.h"

#include "Elc/elc_defs.h"
#include "Elc/test/elc_mixed_mesh.h"
#include "Gas/gas_bc.h"
#include "Gas/gas_cs.h"
#include "Gas/gas_mrp.h"
#include "Gbl/gbl_meshparams.h"
#include "Msh/msh_addvol.h"
#include "Msh/msh_auto.h"
#include "Msh/test/msh_through_crack_fixture.h"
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
#include <vector>

namespace {

Sas_arg
a(const void *p)
{
  return reinterpret_cast<Sas_arg>(p);
}

class GblFemBc : public RedEdit {
protected:
  void SetUp() override
  {
    RedEdit::SetUp();
    GeoGetTolerance(&saved_tol_);
    GeoSetTolerance(1e-10f);
    build();
  }
  /// The meshed box of two hexahedral halves on a fresh program state.
  static void build(void)
  {
    reset();
    gblResetMeshParams();
    Face *sq = nullptr;
    ASSERT_EQ(red_two_region_build(&sq, nullptr, nullptr), 1);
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
  void TearDown() override
  {
    gbl_fem_done();
    GeoSetTolerance(saved_tol_);
    RedEdit::TearDown();
  }
  float saved_tol_ = 0;
};

// The GEO face of the left half (x <= 1) on the plane coordinate[axis] = value.
Face *
geo_face(int axis, float value)
{
  red_setmodel(GEO_MODEL);
  for (Face *f : red_hier_faces(GEO_MODEL)) {
    const std::vector<GeoPoint> c = msh_face_corners(f);
    bool on = !c.empty(), left = true;
    for (const GeoPoint &p : c) {
      const float v = axis == 0 ? p.x : axis == 1 ? p.y : p.z;
      on = on && std::fabs(v - value) < 1e-5f;
      left = left && p.x < 1 + 1e-5f;
    }
    if (on && left)
      return f;
  }
  return nullptr;
}

Vertex *
geo_vertex(float x, float y, float z)
{
  for (Vertex *v : red_hier_vertices(GEO_MODEL)) {
    GeoPoint p{};
    sas_vertex(GET_XYZ, a(v->a_ptr), a(&p), 0, 0);
    if (std::fabs(p.x - x) + std::fabs(p.y - y) + std::fabs(p.z - z) < 1e-5f)
      return v;
  }
  return nullptr;
}

// A face condition of one layer: displacement x = dx (unless NAN), the rest loads of value
// load[i].
int
face_bc(Face *f, float dx, int local = 0, int load_comp = -1, float load = 0)
{
  int key = -1;
  gas_NewFaceBCs("face", 1, &key);
  gasFaceBCs rec{};
  rec.local = local;
  rec.cs_num = -1;
  rec.mrp_num = -1;
  for (int i = 0; i < 6; ++i)
    rec.force[i] = gasTrue;
  if (!std::isnan(dx)) {
    rec.force[0] = gasFalse;
    rec.unif_val[0] = dx;
  }
  if (load_comp >= 0)
    rec.unif_val[load_comp] = load;
  EXPECT_EQ(gas_SetFaceBCs(key, 0, &rec), gasTrue);
  sas_geo_face(ADD_BC, a(f->a_ptr), key, 0, 0);
  return key;
}

int
node_at(float x, float y, float z)
{
  for (int i = 0; i < gbl_fem.num_global_nodes; ++i) {
    const mshPt3d &p = gbl_fem.global_nodes[i].coord;
    if (std::fabs(p.x - x) + std::fabs(p.y - y) + std::fabs(p.z - z) < 1e-5f)
      return i;
  }
  return -1;
}

KinBC
cleared_kin(void)
{
  KinBC k{};
  for (int &c : k.comp)
    c = -1;
  return k;
}

// Faces x = 0, y = 0 and z = 0 of the left half with prescribed x-displacements: a value that
// several faces give is that value on their edge and at their corner; two values are refused.
TEST_F(GblFemBc, DisplacementsOfMeetingFacesApplyOnce)
{
  struct Case {
    const char *what;
    float x0, y0, z0; ///< the three faces' values (NAN: no condition)
    int edge_result;  ///< gbl_fem_node_kinbc on the edge x = y = 0
    float edge_disp;
    int corner_result;
    float corner_disp;
  } cases[] = {
      {"two faces of 0.1", 0.1f, 0.1f, NAN, 1, 0.1f, 1, 0.1f},
      {"three faces of 0.1", 0.1f, 0.1f, 0.1f, 1, 0.1f, 1, 0.1f},
      {"one face", 0.1f, NAN, NAN, 1, 0.1f, 1, 0.1f},
      {"two values", 0.1f, 0.2f, NAN, -1, 0, -1, 0},
      {"a third value at the corner only", 0.1f, 0.1f, 0.3f, 1, 0.1f, -1, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    build();
    if (!std::isnan(c.x0))
      face_bc(geo_face(0, 0), c.x0);
    if (!std::isnan(c.y0))
      face_bc(geo_face(1, 0), c.y0);
    if (!std::isnan(c.z0))
      face_bc(geo_face(2, 0), c.z0);
    ASSERT_EQ(gbl_fem_initialize(1, 0), 1);
    const int edge_node = node_at(0, 0, 0.5f), corner = node_at(0, 0, 0);
    ASSERT_GE(edge_node, 0);
    ASSERT_GE(corner, 0);
    RedMessageLog log;
    testing::internal::CaptureStdout();
    KinBC k = cleared_kin();
    const int edge_answer = gbl_fem_node_kinbc(edge_node, &k, 0, 0);
    KinBC kc = cleared_kin();
    const int corner_answer = gbl_fem_node_kinbc(corner, &kc, 0, 0);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(edge_answer, c.edge_result) << out;
    EXPECT_EQ(corner_answer, c.corner_result) << out;
    if (c.edge_result == 1) {
      EXPECT_EQ(k.comp[0], 1);
      EXPECT_FLOAT_EQ(k.disp[0], c.edge_disp);
      EXPECT_EQ(k.comp[1], -1) << "loads are no displacements";
    }
    if (c.corner_result == 1) {
      EXPECT_FLOAT_EQ(kc.disp[0], c.corner_disp);
    }
    if (c.corner_result == -1) {
      EXPECT_NE(out.find("Conflicting prescribed displacements at node " + std::to_string(corner) +
                         ", component 1"),
                std::string::npos)
          << out;
      EXPECT_TRUE(log.has("Conflicting prescribed displacements"));
    }
  }
  // A node away from every condition has none.
  KinBC k = cleared_kin();
  EXPECT_EQ(gbl_fem_node_kinbc(node_at(2, 1, 1), &k, 0, 0), 0);
  EXPECT_EQ(gbl_fem_node_kinbc(-1, &k, 0, 0), 0);
}

// Local face conditions at the corner of three faces list the three normals, each with its
// face's first tangent.
TEST_F(GblFemBc, LocalConditionsKeepUpToThreeNormals)
{
  face_bc(geo_face(0, 0), 0, 1);
  face_bc(geo_face(1, 0), 0, 1);
  face_bc(geo_face(2, 0), 0, 1);
  ASSERT_EQ(gbl_fem_initialize(1, 0), 1);
  KinBC k = cleared_kin();
  testing::internal::CaptureStdout();
  EXPECT_EQ(gbl_fem_node_kinbc(node_at(0, 0, 0), &k, 0, 0), 1);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(k.local, 1);
  ASSERT_EQ(k.num_normal, 3);
  bool axis_seen[3] = {};
  for (int n = 0; n < 3; ++n) {
    int axis = -1;
    for (int d = 0; d < 3; ++d)
      if (std::fabs(std::fabs(k.normal[n][d]) - 1) < 1e-4f)
        axis = d;
    ASSERT_GE(axis, 0);
    axis_seen[axis] = true;
    EXPECT_NEAR(k.normal[n][0] * k.fvec[n][0] + k.normal[n][1] * k.fvec[n][1] +
                    k.normal[n][2] * k.fvec[n][2],
                0, 1e-5f);
  }
  EXPECT_TRUE(axis_seen[0] && axis_seen[1] && axis_seen[2]);
  // On the edge x = y = 0 only two faces meet.
  KinBC e = cleared_kin();
  testing::internal::CaptureStdout();
  gbl_fem_node_kinbc(node_at(0, 0, 0.5f), &e, 0, 0);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(e.num_normal, 2);
}

// A vertex force in a coordinate system: magnitude and angle in a cylindrical one, a rotated
// Cartesian one given by its angles, a system the table does not have.
TEST_F(GblFemBc, VertexForcesInCoordinateSystems)
{
  auto add_cs = [](int type, int vec_rot, const float rot[3]) {
    gasCoordSys e{};
    gas_DefaultCS(&e);
    e.cs_handle->type = type;
    e.cs_handle->local[0] = 1;
    e.cs_handle->local[5] = 1;
    e.cs_handle->vec_rot = vec_rot;
    for (int k = 0; k < 3; ++k)
      e.cs_handle->rot[k] = rot[k];
    int key = -1;
    gas_AddCS(&e, &key);
    return key;
  };
  const float none[3] = {0, 0, 0}, quarter_z[3] = {0, 0, 90};
  const int cyl = add_cs(1, 0, none), turned = add_cs(0, 1, quarter_z);
  // Axes x along global y and z along global z: the frame turned 90 degrees about z.
  gasCoordSys ax{};
  gas_DefaultCS(&ax);
  ax.cs_handle->local[1] = 2;
  ax.cs_handle->local[5] = 1;
  int axes_key = -1;
  gas_AddCS(&ax, &axes_key);
  struct Case {
    const char *what;
    int cs;
    float val[3];
    int result;
    float want[3];
  } cases[] = {
      {"cylindrical, 10 at 90 degrees", cyl, {10, 90, 0}, 1, {0, 10, 0}},
      {"cylindrical, 10 at 0 degrees and 2 along z", cyl, {10, 0, 2}, 1, {10, 0, 2}},
      {"Cartesian turned 90 degrees about z by its angles", turned, {10, 0, 0}, 1, {0, 10, 0}},
      {"a system that is not there", 99, {10, 0, 0}, 0, {0, 0, 0}},
      {"no system: the global one, as the dialogs store it", -1, {10, 0, 3}, 1, {10, 0, 3}},
      {"Cartesian given by its axes", axes_key, {10, 0, 0}, 1, {0, 10, 0}},
  };
  Vertex *v = geo_vertex(0, 0, 0);
  ASSERT_NE(v, nullptr);
  int vkey = -1;
  gas_NewVertBCs("force", 1, &vkey);
  sas_geo_vertex(ADD_BC, a(v->a_ptr), vkey, 0, 0);
  ASSERT_EQ(gbl_fem_initialize(1, 0), 1);
  ASSERT_GE(gbl_fem.num_coords, 4);
  const CoordSys *by_axes = nullptr;
  for (int i = 0; i < gbl_fem.num_coords; ++i)
    if (gbl_fem.cs_table[i].cs_num == axes_key)
      by_axes = &gbl_fem.cs_table[i];
  ASSERT_NE(by_axes, nullptr);
  // Columns of trans are the unit axes; the angles are in degrees.
  const float want_trans[3][3] = {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c)
      EXPECT_NEAR(by_axes->trans[r][c], want_trans[r][c], 1e-6f) << r << c;
  EXPECT_NEAR(by_axes->alpha, 0, 1e-4f);
  EXPECT_NEAR(by_axes->beta, 0, 1e-4f);
  EXPECT_NEAR(by_axes->gamma, 90, 1e-3f);
  EXPECT_EQ(by_axes->entity_type, -1);
  const int node = node_at(0, 0, 0);
  ASSERT_GE(node, 0);
  EXPECT_EQ(gbl_fem.global_nodes[node].node_bc_num, vkey);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    gasVtBCs rec{};
    rec.local = 1;
    rec.cs_num = c.cs;
    for (int i = 0; i < 6; ++i)
      rec.force[i] = gasTrue;
    for (int i = 0; i < 3; ++i)
      rec.unif_val[i] = c.val[i];
    ASSERT_EQ(gas_SetVtBCs(vkey, 0, &rec), gasTrue);
    NodeForceBC f{};
    for (int &x : f.comp)
      x = -1;
    testing::internal::CaptureStdout();
    const int got = gbl_fem_node_force(node, &f, 0, 0);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(got, c.result) << out;
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(f.force[i], c.want[i], 1e-5f) << i;
      if (std::fabs(c.want[i]) > 1e-4f) {
        EXPECT_EQ(f.comp[i], 2) << i;
      }
    }
    // A component of value 0 makes no force entry.
    for (int i = 3; i < 6; ++i)
      EXPECT_EQ(f.comp[i], -1) << i;
    if (c.cs == cyl && c.val[1] == 0) {
      EXPECT_EQ(f.comp[1], -1);
    }
    if (!c.result) {
      EXPECT_NE(out.find("no coordinate system 99"), std::string::npos) << out;
    }
  }
}

// A uniform traction of 5 in z on the top of the left half: every quadratic face on it gets
// press[k][2] = 5 at its four corners, the corners being the face's even positions.
TEST_F(GblFemBc, UniformTractionOnQuadraticFaces)
{
  Face *top = geo_face(2, 1);
  ASSERT_NE(top, nullptr);
  face_bc(top, NAN, 0, 2, 5);
  ASSERT_EQ(gbl_fem_initialize(1, 0), 1);
  int faces = 0;
  for (int f = 0; f < gbl_fem.num_faces; ++f) {
    const gblElemFace &face = gbl_fem.face_table[f];
    DistPress p{};
    p.num_nodes = -7;
    for (int &c : p.comp)
      c = -1;
    const int got = gbl_fem_face_press(f, &p, 0, 0);
    if (face.parent_ptr != reinterpret_cast<char *>(top)) {
      EXPECT_EQ(got, 0);
      continue;
    }
    ++faces;
    ASSERT_EQ(got, 1);
    ASSERT_EQ(face.num_nodes, 8);
    EXPECT_EQ(p.eflag, 1);
    EXPECT_EQ(p.type, 2);
    // Every load component is marked, the ones of value 0 too.
    EXPECT_EQ(p.comp[2], 3);
    EXPECT_EQ(p.comp[0], 3);
    EXPECT_EQ(p.num_nodes, -7) << "left as the caller set it";
    EXPECT_EQ(p.element, face.incid_elems[0].elem);
    EXPECT_EQ(p.element_type, B20);
    EXPECT_NEAR(std::fabs(p.normal[2]), 1, 1e-5f);
    for (int k = 0; k < 4; ++k) {
      EXPECT_FLOAT_EQ(p.press[k][2], 5);
      EXPECT_FLOAT_EQ(p.press[k][0], 0);
      EXPECT_EQ(p.nodes[k], face.nodes[2 * k]);
    }
  }
  EXPECT_GT(faces, 0);
}

TEST(GblFemBasename, CutsAtTheExtension)
{
  struct Case {
    const char *name, *token, *ext, *want;
  } cases[] = {
      {"part.run.fem", ".", "fem", "part.run"},
      {"part.cdb", ".", "fem", "part.cdb"},
      {"part", ".", "fem", "part"},
      {"a..b.fem.old", ".", "fem", "a.b"},
      {"fem", ".", "fem", "fem"},
      {"dir/part.fem", "./", "fem", "dir.part"},
      {"", ".", "fem", ""},
  };
  for (const Case &c : cases)
    EXPECT_STREQ(gbl_output_basename(c.name, c.token, c.ext), c.want) << c.name;
  // 79 characters at most.
  const std::string longname(200, 'x');
  EXPECT_EQ(std::string(gbl_output_basename(longname.c_str(), ".", "fem")).size(), 79u);
}

// Body temperatures from the model condition's result mesh: a field equal to x is reproduced
// at every node; nodes the mesh does not cover get 0 and the failure is reported once.
TEST_F(GblFemBc, BodyTemperaturesFromAResultMesh)
{
  elc_Init();
  ASSERT_EQ(gbl_fem_initialize(1, 0), 1);
  std::vector<float> t(size_t(gbl_fem.num_global_nodes), -1);
  EXPECT_EQ(gbl_fem_model_bc(0, 0, t.data()), 0) << "no model condition";
  int previous = -1;
  for (int cells : {2, 1}) {
    SCOPED_TRACE(cells);
    elc_test::MixedMeshOptions opt;
    opt.n = cells;
    opt.jitter = 0;
    opt.shells = false;
    opt.only_linear = true;
    int mkey = -1;
    gas_AddMRP("temperature", elc_test::mixed_mesh(opt), &mkey);
    int bkey = -1;
    gas_NewModelBCs("heat", &bkey);
    gasModelBCs rec{};
    rec.mrp_num = mkey;
    ASSERT_EQ(gas_SetModelBCs(bkey, 0, &rec), gasTrue);
    red_setmodel(GEO_MODEL);
    Model *m = nullptr;
    red_getcurrmodel(&m);
    if (previous >= 0)
      sas_geo_model(DEL_BC, a(m->a_ptr), previous, 0, 0);
    sas_geo_model(ADD_BC, a(m->a_ptr), bkey, 0, 0);
    previous = bkey;
    red_setmodel(SDM_MODEL);
    RedMessageLog log;
    testing::internal::CaptureStdout();
    EXPECT_EQ(gbl_fem_model_bc(0, 0, t.data()), 1);
    const std::string out = testing::internal::GetCapturedStdout();
    int missed = 0;
    for (int i = 0; i < gbl_fem.num_global_nodes; ++i) {
      const float x = gbl_fem.global_nodes[i].coord.x;
      if (x > float(cells) + 1e-4f) {
        EXPECT_EQ(t[size_t(i)], 0);
        ++missed;
      } else {
        EXPECT_NEAR(t[size_t(i)], x, 1e-4f) << i;
      }
    }
    EXPECT_EQ(log.said("Error interpolating model bc's from mrp"), missed > 0);
    EXPECT_EQ(out.find("Error interpolating model bc's from mrp") != std::string::npos, missed > 0);
    Model *cur = nullptr;
    red_getcurrmodel(&cur);
    EXPECT_EQ(red_model_level(cur), SDM_MODEL) << "the caller's level is kept";
  }
}

} // namespace
