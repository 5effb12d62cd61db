/*
 * Tests the shared element helpers at two levels. The pure tests give the elasticity matrix, node
 * mapping and pointer lists plain arrays, while the ElcCommon tests build small mesh models and
 * query their regions, faces, vertices and materials. The fixture resets the attribute and
 * topology storage around each test and sends error reports to keep_report, so a test can count
 * them in the shared vector reports. Output arguments are often preset to a recognizable value to
 * show whether a failing call left them alone.
 */
#include "Elc/elc_common.h"

#include "Att/att_mm.h"
#include "Err/err_pckg.h"
#include "Err/err_vldr.h"
#include "Gas/gas_init.h"
#include "Gas/gas_mp.h"
#include "Red/red_adj.h"
#include "Red/test/red_build.h"
#include "Red/test/red_levels_fixture.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_init.h"
#include "Sas/sas_parent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

void
no_check(const char *)
{}

// The sas_msh calls take their operands as Sas_arg, so attribute pointers have to be cast to pass
// through it.
Sas_arg
arg(const void *p)
{
  return reinterpret_cast<Sas_arg>(p);
}

// At namespace scope because the error callback is a plain function that receives nothing but the
// text. SetUp empties it before each test.
std::vector<std::string> reports;

void
keep_report(const char *report)
{
  reports.push_back(report);
}

class ElcCommon : public testing::Test {
protected:
  void SetUp() override
  {
    // A fixture object is created per test, so a static flag is needed to limit err_vldr to one
    // call per process.
    static bool registered = false;
    if (!registered) {
      err_vldr();
      registered = true;
    }
    gas_init();
    // Old attributes and topology are dropped before sas_init sets up again, so that a test starts
    // without the models of the one before.
    att_mm_delete();
    red_mm_delete();
    sas_init();
    elc_Init();
    reports.clear();
    err_user_action_routine(keep_report);
    err_report_control(ERR_USER_ROUTINE, ERR_USER_ROUTINE, ERR_USER_ROUTINE);
  }
  void TearDown() override
  {
    att_mm_delete();
    red_mm_delete();
    // The routing outlives the fixture object, so it is put back here and does not carry over into
    // tests that follow.
    err_report_control(ERR_ADD_DEFAULTS, ERR_ADD_DEFAULTS, ERR_ADD_DEFAULTS);
  }
};

// A wedge: triangles 0-1-2 (z 0) and 3-4-5 (z 1).
RedFixture
build_wedge()
{
  RedFixture fx = red_build_model(MSH_MODEL);
  red_build_vertices(fx, {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 0, 1, 0, 1, 1}, no_check);
  // 0:01 1:12 2:20 3:34 4:45 5:53 6:03 7:14 8:25
  red_build_edges(fx, {{0, 1}, {1, 2}, {2, 0}, {3, 4}, {4, 5}, {5, 3}, {0, 3}, {1, 4}, {2, 5}},
                  no_check);
  // Face lists hold edge indices from the key above, not vertices. {0, 7, 3, 6} is the side made
  // of edges 0-1, 1-4, 3-4 and 0-3.
  red_build_face(fx, {0, 1, 2}, no_check);
  red_build_face(fx, {0, 7, 3, 6}, no_check);
  red_build_face(fx, {1, 8, 4, 7}, no_check);
  red_build_face(fx, {2, 6, 5, 8}, no_check);
  red_build_face(fx, {3, 4, 5}, no_check);
  return fx;
}

// A pyramid: base 0-1-2-3, apex 4.
RedFixture
build_pyramid()
{
  // Has five faces, as the wedge does, so the two can be told apart by their triangles and
  // quadrilaterals but not by the face count.
  RedFixture fx = red_build_model(MSH_MODEL);
  red_build_vertices(fx, {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 0.5f, 0.5f, 1}, no_check);
  // 0:01 1:12 2:23 3:30 4:04 5:14 6:24 7:34
  red_build_edges(fx, {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {0, 4}, {1, 4}, {2, 4}, {3, 4}}, no_check);
  red_build_face(fx, {0, 1, 2, 3}, no_check);
  red_build_face(fx, {0, 5, 4}, no_check);
  red_build_face(fx, {1, 6, 5}, no_check);
  red_build_face(fx, {2, 7, 6}, no_check);
  red_build_face(fx, {3, 4, 7}, no_check);
  return fx;
}

// Two tetrahedra on one triangle: six triangles, one region.
RedFixture
build_bipyramid()
{
  // Has six faces like a brick, but all are triangles. The shared triangle 0-1-2 is not built as a
  // face, which is why both halves form one region.
  RedFixture fx = red_build_model(MSH_MODEL);
  red_build_vertices(fx, {0, 0, 0, 1, 0, 0, 0, 1, 0, 0.3f, 0.3f, 1, 0.3f, 0.3f, -1}, no_check);
  // 0:01 1:12 2:20 3:03 4:13 5:23 6:04 7:14 8:24
  red_build_edges(fx, {{0, 1}, {1, 2}, {2, 0}, {0, 3}, {1, 3}, {2, 3}, {0, 4}, {1, 4}, {2, 4}},
                  no_check);
  red_build_face(fx, {0, 4, 3}, no_check);
  red_build_face(fx, {1, 5, 4}, no_check);
  red_build_face(fx, {2, 3, 5}, no_check);
  red_build_face(fx, {0, 7, 6}, no_check);
  red_build_face(fx, {1, 8, 7}, no_check);
  red_build_face(fx, {2, 6, 8}, no_check);
  return fx;
}

} // namespace

TEST(ElcCommonPure, ElasticityMatrixAndNodeMapping)
{
  double d[6][6];
  // With E = 1000 and v = 0.25 the divisor (1 + v)(1 - 2v) is 0.625, so the diagonal is 750 /
  // 0.625 = 1200, the coupling 250 / 0.625 = 400 and the shear term 1000 / 2.5 = 400.
  elc_compute_dmatrix(1000.0f, 0.25f, d);
  for (int i = 0; i < 6; i++)
    for (int j = 0; j < 6; j++) {
      double want = 0;
      if (i < 3 && j < 3)
        want = i == j ? 1200 : 400;
      else if (i == j)
        want = 400;
      EXPECT_NEAR(d[i][j], want, 1e-9) << i << " " << j;
    }
  // Against the compliance: D times the isotropic compliance matrix is the identity.
  elc_compute_dmatrix(210000.0f, 0.3f, d);
  // v is taken from the float literal to equal the argument passed above. The double 0.3 differs
  // from it by about 1.2e-8, too much for the tolerance of 1e-9.
  const double E = 210000.0, v = 0.3f;
  double c[6][6] = {};
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++)
      c[i][j] = (i == j ? 1 : -v) / E;
  for (int i = 3; i < 6; i++)
    c[i][i] = 2 * (1 + v) / E;
  for (int i = 0; i < 6; i++)
    for (int j = 0; j < 6; j++) {
      double p = 0;
      for (int k = 0; k < 6; k++)
        p += d[i][k] * c[k][j];
      EXPECT_NEAR(p, i == j ? 1 : 0, 1e-9);
    }

  const int elc_gn[3] = {3, 5, 7}, app[2] = {7, 3}, bad[3] = {5, 9, 3};
  int os[3] = {-1, -1, -1};
  // os[i] receives the position of app[i] in elc_gn: 7 is at 2 and 3 is at 0. In the failing call
  // 5 maps to 1, 9 is missing, and the later 3 is not reached.
  ASSERT_EQ(elc_mapping(elc_gn, 3, app, 2, os), 1);
  EXPECT_EQ(os[0], 2);
  EXPECT_EQ(os[1], 0);
  os[0] = os[1] = os[2] = -1;
  EXPECT_EQ(elc_mapping(elc_gn, 3, bad, 3, os), 0);
  EXPECT_EQ(os[0], 1); // written before the miss
  EXPECT_EQ(os[2], -1);
  EXPECT_EQ(elc_mapping(elc_gn, 0, app, 2, os), 0);
}

TEST(ElcCommonPure, PointerLists)
{
  // The variables supply three distinct addresses, and their contents are not read.
  int a, b, c;
  char *pa = reinterpret_cast<char *>(&a), *pb = reinterpret_cast<char *>(&b),
       *pc = reinterpret_cast<char *>(&c);
  char *list[4] = {pa, pb, pa, nullptr};
  // The first len entries full: the address goes into entry len.
  elc_sup_addtolist(list, pc, 3);
  EXPECT_EQ(list[3], pc);
  // Nothing free among the len + 1 scanned: nothing stored.
  char *full[3] = {pa, pb, pc};
  // The length means different things here: elc_sup_addtolist looks at len + 1 entries, so its
  // array needs one more slot, while elc_sup_inlist looks at exactly len.
  elc_sup_addtolist(full, pa, 2);
  EXPECT_EQ(full[0], pa);
  EXPECT_EQ(full[1], pb);
  EXPECT_EQ(full[2], pc);
  EXPECT_EQ(elc_sup_inlist(list, pc, 4), 1);
  EXPECT_EQ(elc_sup_inlist(list, pc, 3), 0);
  // Only the first copy is trimmed.
  elc_sup_trimlist(list, pa, 4);
  // Trimming empties the slot without moving later entries, which leaves null, pb, pa, pc.
  EXPECT_EQ(list[0], nullptr);
  EXPECT_EQ(list[2], pa);
  // A null address is found wherever an entry is free.
  EXPECT_EQ(elc_sup_inlist(list, nullptr, 4), 1);
  EXPECT_EQ(elc_sup_inlist(list + 1, nullptr, 3), 0);
  elc_sup_addtolist(list, pb, 3);
  // The first free slot is filled although pb is already at index 1, so adding does not prevent
  // duplicates.
  EXPECT_EQ(list[0], pb);
  elc_sup_clearlist(list, 3);
  EXPECT_EQ(list[0], nullptr);
  EXPECT_EQ(list[2], nullptr);
  EXPECT_EQ(list[3], pc);
}

TEST_F(ElcCommon, ShapesOfOneRegionModels)
{
  struct Case {
    const char *name;
    RedFixture (*build)();
    int result;
    TopologyType type;
    int faces;
  } cases[] = {
      {"brick", [] { return red_build_cube(MSH_MODEL, no_check); }, 1, Brick, 6},
      {"wedge", build_wedge, 1, Wedge, 5},
      {"pyramid", build_pyramid, 1, Pyramid, 5},
      {"tetrahedron", [] { return red_build_tetrahedron(MSH_MODEL, no_check); }, 1, Tetrahedron, 4},
      {"six triangles", build_bipyramid, 0, Brick, 6},
  };
  for (const Case &cs : cases) {
    SCOPED_TRACE(cs.name);
    // Storage is reset for each model, so the one just built is the only one present.
    att_mm_delete();
    red_mm_delete();
    sas_init();
    RedFixture fx = cs.build();
    ASSERT_EQ(fx.regions.size(), 1u);
    // A value that is no real shape, so a refused model must leave it in place. The Brick in the
    // last row is therefore not compared.
    TopologyType t = NumTopologyTypes;
    EXPECT_EQ(elc_get_toptype(fx.regions[0], &t), cs.result);
    EXPECT_EQ(t, cs.result ? cs.type : NumTopologyTypes);
    Face *faces[8] = {};
    int nf = 0;
    elc_get_faces(fx.regions[0], faces, &nf);
    EXPECT_EQ(nf, cs.faces);
    std::set<Face *> distinct(faces, faces + nf);
    EXPECT_EQ(distinct.size(), static_cast<size_t>(nf));
    for (int i = 0; i < nf; i++)
      EXPECT_TRUE(std::find(fx.f.begin(), fx.f.end(), faces[i]) != fx.f.end());
  }
}

TEST_F(ElcCommon, RegionsAboutVerticesAndEdges)
{
  RedFixture fx = red_build_split_cube(MSH_MODEL, no_check);
  ASSERT_EQ(fx.regions.size(), 2u);
  Region *list[4] = {};
  int n = -1;
  // A vertex of the middle ring lies in both cells (and the free region outside).
  ASSERT_EQ(elc_get_regvert(fx.v[4], 4, list, &n), 1);
  std::set<Region *> got(list, list + n);
  EXPECT_TRUE(got.count(fx.regions[0]));
  EXPECT_TRUE(got.count(fx.regions[1]));
  EXPECT_EQ(n, 3);
  n = -1;
  // Three regions do not fit a limit of 1, so the call must return 0 and leave the count at -1.
  EXPECT_EQ(elc_get_regvert(fx.v[4], 1, list, &n), 0);
  EXPECT_EQ(n, -1);
  // A bottom vertex: the lower cell and the outside.
  ASSERT_EQ(elc_get_regvert(fx.v[0], 4, list, &n), 1);
  EXPECT_EQ(n, 2);
  // An edge of the middle ring: both cells and the outside; a bottom edge: two regions.
  Edge *middle = nullptr;
  // The edge is looked up by its end vertices in either order, since its stored direction does not
  // matter here.
  for (Edge *e : fx.e) {
    Vertex *a, *b;
    red_g_ve(e, &a, &b);
    if ((a == fx.v[4] && b == fx.v[5]) || (a == fx.v[5] && b == fx.v[4]))
      middle = e;
  }
  ASSERT_NE(middle, nullptr);
  ASSERT_EQ(elc_get_regedge(middle, 4, list, &n), 1);
  got = std::set<Region *>(list, list + n);
  EXPECT_EQ(n, 3);
  EXPECT_TRUE(got.count(fx.regions[0]) && got.count(fx.regions[1]));
  EXPECT_EQ(elc_get_regedge(middle, 2, list, &n), 0);
}

TEST_F(ElcCommon, NodeNumbersTypesAndTheGeometryLevel)
{
  RedLevels lv = red_build_levels(
      [](M_sub_type level, const RedStepCheck &check) { return red_build_cube(level, check); },
      no_check);
  RedFixture &m = lv.lv[MSH];
  // Numbers start at 100 so that they cannot be mistaken for vertex indices.
  for (size_t i = 0; i < m.v.size(); i++)
    sas_msh_vertex(SET_NODE_NUM, arg(m.v[i]->a_ptr), static_cast<Sas_arg>(100 + i), 0, 0);
  int nv = 0, nums[8] = {};
  elc_get_gblnumscrners(m.f[0], &nv, nums);
  ASSERT_EQ(nv, 4);
  // Compared as a set, because the order in which the corners are delivered is not under test.
  std::set<int> bottom(nums, nums + 4);
  EXPECT_EQ(bottom, (std::set<int>{100, 101, 102, 103}));

  // Every face of the cube lies on the geometry level, so every vertex is on the surface.
  Region *r = m.regions[0];
  EXPECT_EQ(elc_chk_ongeoface(r), 1);
  Vertex *verts[8] = {};
  int n = 0;
  elc_get_vertsonsurf(r, verts, &n);
  EXPECT_EQ(n, 8);
  EXPECT_EQ(std::set<Vertex *>(verts, verts + n).size(), 8u);

  // Material constants of the geometry-level region above.
  gasMatProps mp{};
  ASSERT_EQ(gas_GetMPs(0, &mp), gasTrue);
  float e = 0, nu = 0;
  int mat = -1;
  ASSERT_EQ(elc_get_isomatprops(r, &e, &nu, &mat), 1);
  EXPECT_EQ(mat, 0);
  EXPECT_EQ(e, mp.mp_handle->E11);
  EXPECT_EQ(nu, mp.mp_handle->v12);

  // Element types: surface codes are written, the two evaluable solids are, others reported.
  struct Case {
    int code, result;
    Mesh_type written;
    size_t reports;
  } cases[] = {{NO_ELEMENT, 0, T10, 0}, {Q4, 1, Q4, 0},   {L2, 1, L2, 0},
               {B20, 1, B20, 0},        {W15, 1, W15, 0}, {B8, 0, T10, 1}};
  for (const Case &cs : cases) {
    reports.clear();
    sas_msh_region(SET_M_R_TYPE, arg(r->a_ptr), cs.code, 0, 0);
    // T10 is not among the codes tried, so finding it afterwards means that nothing was written.
    Mesh_type t = T10;
    EXPECT_EQ(elc_get_elemtype(r, &t), cs.result) << cs.code;
    EXPECT_EQ(t, cs.written) << cs.code;
    EXPECT_EQ(reports.size(), cs.reports) << cs.code;
  }
}

namespace {

// A class whose elements all deliver the same vertex use.
Vertexuse *shared_vu = nullptr;

// Stands in for get_data of a class. Slot 3 holds the shared use and the rest are null, so a
// single address can repeat between elements.
int
deliver_shared(Region *, ElcFlag *, ElcDataBlock *data)
{
  data->num_vals = 20;
  for (int k = 0; k < 20; k++)
    data->vu[k] = nullptr;
  data->vu[3] = shared_vu;
  return 1;
}

} // namespace

TEST_F(ElcCommon, UniqueVertexUsesReportWithoutEndingTheRun)
{
  RedFixture fx = red_build_split_cube(MSH_MODEL, no_check);
  // The element classes deliver no vertex uses: nothing repeats.
  for (Region *r : fx.regions)
    sas_msh_region(SET_M_R_TYPE, arg(r->a_ptr), B20, 0, 0);
  sas_msh_region(SET_M_R_TYPE, arg(fx.outside->a_ptr), B20, 0, 0);
  EXPECT_EQ(elc_chk_uniquevus(), 1);
  // The same use from two elements: reported, and the answer is 0.
  Vertexuse *vu = nullptr;
  red_g_vuv(fx.v[0], FIRST, &vu);
  shared_vu = vu;
  // The whole table entry is saved and put back before the ASSERT below, which leaves the test on
  // failure and would otherwise skip the restore.
  const ElementClass saved = elem_class[B20];
  elem_class[B20].get_data = deliver_shared;
  reports.clear();
  EXPECT_EQ(elc_chk_uniquevus(), 0);
  elem_class[B20] = saved;
  // One report is expected although three regions carry type B20 and would all deliver the same
  // use.
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("NONUNIQUEVU"), std::string::npos);
  // A region of a type the classes do not evaluate ends the walk with 0.
  sas_msh_region(SET_M_R_TYPE, arg(fx.regions[1]->a_ptr), B8, 0, 0);
  sas_msh_region(SET_M_R_TYPE, arg(fx.regions[0]->a_ptr), B8, 0, 0);
  EXPECT_EQ(elc_chk_uniquevus(), 0);
}
