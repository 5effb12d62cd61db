/*
 * Checks how nodal forces on a volume mesh become surface tractions, both through the building
 * blocks (surface extraction, tributary areas, deep copy) and through the whole trip over files.
 * Helpers turn a small test mesh into an elcHandle and write it as <base>_force_bc.mrp, which must
 * exist before trn_load_case_mrp is called. That call writes <base>_lc_<id>.mrp for each load
 * case, and the tests read these back and compare them with values worked out by hand. Handles
 * come from the heap and are released with mrpFreeRep.
 */
#include "Trn/TractMrp.h"
#include "Trn/Trn.h"
#include "trn_fem_fixture.h"
#include "trn_test_util.h"

#include "Elc/elc_defs.h"
#include "Elc/elc_sup.h"
#include "Pos/pos.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sys/stat.h>

namespace {

// The volume mesh of a test mesh as the force file holds it: node numbers are node indices,
// with three force values per node.
elcHandle *
volume_mesh(const TestMesh &m)
{
  // Each array is its own utl_calloc block because the finished handle is released as a whole by
  // mrpFreeRep. The zero fill also matters: the force values allocated below are never assigned,
  // so the mesh carries zero forces.
  auto *h = static_cast<elcHandle *>(utl_calloc(1, sizeof(elcHandle)));
  h->num_nodes = static_cast<int>(m.xyz.size());
  h->node_info = static_cast<elcNodeInfo *>(utl_calloc(m.xyz.size(), sizeof(elcNodeInfo)));
  for (int i = 0; i < h->num_nodes; i++)
    h->node_info[i] = {i, {float(m.xyz[i][0]), float(m.xyz[i][1]), float(m.xyz[i][2])}};
  h->num_elems = static_cast<int>(m.elems.size());
  h->elem_info = static_cast<elcElemInfo *>(utl_calloc(m.elems.size(), sizeof(elcElemInfo)));
  for (int e = 0; e < h->num_elems; e++) {
    const TestElem &t = m.elems[e];
    elcElemInfo &d = h->elem_info[e];
    // Volume elements count from 1, while the extracted surface elements are expected to count
    // from 0.
    d.elem_num = e + 1;
    // Element types other than 8, 4 and 20 fall through to T10, so a new kind of test element
    // needs its own branch here.
    d.elem_type = t.type == 8 ? B8 : (t.type == 4 ? T4 : (t.type == 20 ? B20 : T10));
    d.num_nodes = static_cast<int>(t.n.size());
    d.connectivity = static_cast<int *>(utl_calloc(t.n.size(), sizeof(int)));
    std::copy(t.n.begin(), t.n.end(), d.connectivity);
  }
  h->num_fvs_per_node = 3;
  h->node_resp_code = static_cast<int *>(utl_calloc(3, sizeof(int)));
  for (int k = 0; k < 3; k++)
    h->node_resp_code[k] = FORCE_X + k;
  h->node_resp = static_cast<elcNodeResp *>(utl_calloc(m.xyz.size(), sizeof(elcNodeResp)));
  for (int i = 0; i < h->num_nodes; i++)
    h->node_resp[i] = {i, 1, static_cast<float *>(utl_calloc(3, sizeof(float)))};
  h->extrapolate = 1;
  return h;
}

// The fatal assertion needs a void function and leaves only this helper; the calling test goes on
// after it.
void
write_force_file(const TestMesh &m, const std::string &base)
{
  elcHandle *h = volume_mesh(m);
  FILE *fp = fopen((base + "_force_bc.mrp").c_str(), "w");
  ASSERT_NE(fp, nullptr);
  EXPECT_EQ(mrpWrite(fp, 1, h), 1);
  fclose(fp);
  mrpFreeRep(h);
}

// Null means the file is missing or could not be read. Otherwise the caller owns the handle and
// must pass it to mrpFreeRep.
elcHandle *
read_mesh(const std::string &path)
{
  FILE *fp = fopen(path.c_str(), "r");
  if (!fp)
    return nullptr;
  elcHandle *h = nullptr;
  const int ok = mrpRead(fp, 1, &h);
  fclose(fp);
  if (!ok) {
    mrpFreeRep(h);
    return nullptr;
  }
  return h;
}

// The element classes are set up by the program at start.
class TractMrp : public testing::Test {
protected:
  void SetUp() override
  {
    elc_Init();
  }
};

// The tests use found = -1 for a record that must be ignored even though its node exists.
NodeForceData
force(int node, float x, float y, float z, int found = 1)
{
  return NodeForceData{node, found, {x, y, z}};
}

TEST_F(TractMrp, UnitCubeAreasTractionsAndCaseFiles)
{
  const TestMesh cube = trn_hex_block(1, 1, 1);
  elcHandle *vol = volume_mesh(cube);
  elcHandle *surf = VolumeToSurfMrp(vol);
  ASSERT_NE(surf, nullptr);
  EXPECT_EQ(surf->num_nodes, 8);
  ASSERT_EQ(surf->num_elems, 6);
  for (int e = 0; e < 6; e++) {
    EXPECT_EQ(surf->elem_info[e].elem_num, e);
    EXPECT_EQ(surf->elem_info[e].elem_type, Q4);
  }
  for (int i = 0; i < 8; i++)
    EXPECT_EQ(surf->node_info[i].node_num, vol->node_info[i].node_num);
  EXPECT_FLOAT_EQ(surf->tol, 0.1f * std::sqrt(2.0f));
  // A cube corner touches three unit faces and gets a quarter of each: 3 * 0.25 = 0.75.
  double area[8] = {};
  ComputeTribArea(surf, area);
  for (double a : area)
    EXPECT_NEAR(a, 0.75, 1e-8);
  mrpFreeRep(surf);
  mrpFreeRep(vol);

  TrnTempDir dir;
  const std::string base = dir.path("cube");
  write_force_file(cube, base);
  // Only the first record may show in the result: node 5 is marked as not found and node 99 is not
  // in the mesh.
  NodeForceData case1[] = {force(0, 3, 0, 0), force(5, 9, 9, 9, -1), force(99, 1, 1, 1)};
  // Two records on node 6 make one load.
  NodeForceData case7[] = {force(6, 1, 2, 0), force(6, 2, 0, 0)};
  LoadCaseData cases[] = {{1, 3, case1}, {7, 2, case7}};
  ASSERT_EQ(trn_load_case_mrp(2, cases, base.c_str()), 1);
  EXPECT_EQ(dir.files(),
            (std::vector<std::string>{"cube_force_bc.mrp", "cube_lc_1.mrp", "cube_lc_7.mrp"}));

  // Traction is the summed force over the tributary area. Case 1 gives 3 / 0.75 = 4; case 7 adds
  // up to (3, 2, 0) and gives (4, 8/3, 0).
  struct Expect {
    const char *file;
    int node;
    float t[3];
  } expect[] = {{"cube_lc_1.mrp", 0, {4, 0, 0}}, {"cube_lc_7.mrp", 6, {4, 8.0f / 3, 0}}};
  for (const Expect &x : expect) {
    SCOPED_TRACE(x.file);
    elcHandle *h = read_mesh(dir.path(x.file));
    ASSERT_NE(h, nullptr);
    // Each node holds three traction components followed by the three consistent force components,
    // hence the offset of 3 in the sums below.
    ASSERT_EQ(h->num_fvs_per_node, 6);
    for (int k = 0; k < 6; k++)
      EXPECT_EQ(h->node_resp_code[k], TRACT_X + k);
    EXPECT_EQ(h->num_elems, 6);
    for (int i = 0; i < h->num_nodes; i++)
      for (int k = 0; k < 3; k++)
        EXPECT_NEAR(h->node_resp[i].resp_value[k], i == x.node ? x.t[k] : 0.0f, 1e-5)
            << "node " << i;
    // The consistent forces of the one loaded node's traction add up to its force.
    double sum[3] = {};
    for (int i = 0; i < h->num_nodes; i++)
      for (int k = 0; k < 3; k++)
        sum[k] += h->node_resp[i].resp_value[3 + k];
    for (int k = 0; k < 3; k++)
      EXPECT_NEAR(sum[k], x.t[k] * 0.75, 1e-5);
    mrpFreeRep(h);
  }
}

// A quadratic hexahedron is bounded by its corners: the mid-side nodes carry no area, and a
// force there is dropped.
TEST_F(TractMrp, QuadraticElementsAreBoundedByTheirCorners)
{
  TestMesh cube = trn_hex_block(1, 1, 1);
  std::vector<int> n(20);
  // Positions of the corners in the 20-node connectivity; the other twelve places are mid-side
  // nodes.
  const int corners[8] = {0, 2, 4, 6, 12, 14, 16, 18};
  for (int k = 0; k < 8; k++)
    n[corners[k]] = cube.elems[0].n[k];
  for (int p = 0; p < 20; p++)
    if (std::find(std::begin(corners), std::end(corners), p) == std::end(corners)) {
      // The index is taken before push_back, so it names the point about to be added. The new
      // nodes get 8 to 19.
      n[p] = static_cast<int>(cube.xyz.size());
      cube.xyz.push_back({0.5, 0.5, 0.5 + p}); // where a mid-side node is does not matter
    }
  cube.elems[0] = {20, n};
  TrnTempDir dir;
  const std::string base = dir.path("b20");
  write_force_file(cube, base);
  // The corner force gives 1.5 / 0.75 = 2, as on the linear cube. n[1] is a mid-side node, so its
  // force must vanish.
  NodeForceData f[] = {force(0, 0, 0, 1.5f), force(n[1], 7, 7, 7)};
  LoadCaseData lc{2, 2, f};
  ASSERT_EQ(trn_load_case_mrp(1, &lc, base.c_str()), 1);
  elcHandle *h = read_mesh(base + "_lc_2.mrp");
  ASSERT_NE(h, nullptr);
  // The mid-side nodes stay in the node list although they carry no area.
  EXPECT_EQ(h->num_nodes, 20);
  EXPECT_EQ(h->num_elems, 6);
  for (int i = 0; i < h->num_nodes; i++)
    for (int k = 0; k < 3; k++)
      EXPECT_NEAR(h->node_resp[i].resp_value[k], i == 0 && k == 2 ? 2.0f : 0.0f, 1e-6) << i;
  mrpFreeRep(h);
}

// A uniform traction t on a box of rectangles: each boundary node's force t * area comes back
// as its consistent force, and the forces add up to t times the surface; a force on an
// interior node is dropped.
TEST_F(TractMrp, UniformTractionGivesConsistentForcesBack)
{
  const int nx = 3, ny = 2, nz = 2;
  const double hx = 2.0, hy = 0.5, hz = 1.5;
  TestMesh box = trn_hex_block(nx, ny, nz);
  for (auto &p : box.xyz)
    p = {p[0] * hx, p[1] * hy, p[2] * hz};
  // Area around a node: a quarter of each boundary rectangle it holds.
  auto cells = [](int i, int n) { return (i > 0) + (i < n); };
  // An end index touches one cell and an inner index two. The corner (0, 0, 0) gets 0.1875 + 0.75
  // + 0.25 = 1.1875 from its three faces.
  auto area = [&](int i, int j, int k) {
    double a = 0;
    if (i == 0 || i == nx)
      a += hy * hz / 4 * cells(j, ny) * cells(k, nz);
    if (j == 0 || j == ny)
      a += hx * hz / 4 * cells(i, nx) * cells(k, nz);
    if (k == 0 || k == nz)
      a += hx * hy / 4 * cells(i, nx) * cells(j, ny);
    return a;
  };
  const float t[3] = {0.3f, -1.2f, 2.5f};
  std::vector<NodeForceData> forces;
  std::vector<std::array<double, 3>> input(box.xyz.size(), {0, 0, 0});
  for (int k = 0; k <= nz; k++)
    for (int j = 0; j <= ny; j++)
      for (int i = 0; i <= nx; i++) {
        const int node = trn_hex_node(nx, ny, i, j, k);
        const double a = area(i, j, k);
        // The exact comparison holds because an interior node enters none of the branches of area
        // and keeps the initial 0.
        if (a == 0) {
          forces.push_back(force(node, 5, 5, 5)); // interior
          continue;
        }
        for (int c = 0; c < 3; c++)
          input[node][c] = t[c] * a;
        forces.push_back(
            force(node, float(input[node][0]), float(input[node][1]), float(input[node][2])));
      }
  TrnTempDir dir;
  const std::string base = dir.path("box");
  write_force_file(box, base);
  LoadCaseData lc{3, static_cast<int>(forces.size()), forces.data()};
  ASSERT_EQ(trn_load_case_mrp(1, &lc, base.c_str()), 1);
  elcHandle *h = read_mesh(base + "_lc_3.mrp");
  ASSERT_NE(h, nullptr);
  ASSERT_EQ(h->num_fvs_per_node, 6);
  // 2 * (6 + 4 + 6) = 32 boundary rectangles.
  EXPECT_EQ(h->num_elems, 2 * (nx * ny + ny * nz + nx * nz));
  double sum[3] = {};
  for (int n = 0; n < h->num_nodes; n++) {
    const float *v = h->node_resp[n].resp_value;
    // Works as a marker because interior entries of input stay 0, while t[0] and every boundary
    // area are nonzero.
    const bool interior = input[n][0] == 0;
    for (int c = 0; c < 3; c++) {
      EXPECT_NEAR(v[c], interior ? 0 : t[c], 1e-5) << n;
      EXPECT_NEAR(v[3 + c], input[n][c], 1e-5) << n;
      sum[c] += v[3 + c];
    }
  }
  // The box measures 6 by 1 by 3, so its surface is 2 * (6 + 3 + 18) = 54 and the x forces add up
  // to 0.3 * 54 = 16.2.
  const double surface = 2 * (nx * hx * ny * hy + ny * hy * nz * hz + nx * hx * nz * hz);
  for (int c = 0; c < 3; c++)
    EXPECT_NEAR(sum[c], t[c] * surface, 1e-4);
  mrpFreeRep(h);
}

TEST_F(TractMrp, AreasOfTrianglesAndQuadrilaterals)
{
  double tri[3][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  EXPECT_DOUBLE_EQ(TriArea(tri), 0.5);
  // Plane quadrilaterals, skewed and not parallel-sided: exact areas by the shoelace formula.
  double quads[][4][3] = {{{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}},
                          {{0, 0, 0}, {3, 0, 0}, {2, 2, 0}, {0.5, 1, 0}},
                          {{1, 1, 5}, {4, 1, 5}, {4, 1, 7}, {1, 1, 6}}};
  // The second is (6 + 1) / 2 = 3.5. The third stands in the plane y = 1, with width 3 and sides 2
  // and 1, so it also shows that the area does not depend on the xy plane.
  const double exact[] = {2.0, 3.5, 4.5};
  for (int q = 0; q < 3; q++)
    EXPECT_NEAR(QuadArea(quads[q]), exact[q], 1e-9) << q;

  // A tetrahedron's boundary: each node gets a third of each triangle it holds.
  TestMesh tet{{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{4, {0, 1, 2, 3}}}};
  elcHandle *vol = volume_mesh(tet);
  elcHandle *surf = VolumeToSurfMrp(vol);
  ASSERT_NE(surf, nullptr);
  ASSERT_EQ(surf->num_elems, 4);
  double area[4] = {};
  ComputeTribArea(surf, area);
  // The slanted face is equilateral with side sqrt(2). Node 0 holds the three right triangles, 1.5
  // / 3 = 0.5; each other node holds two of them and the slanted one, about 1.866 / 3 = 0.622.
  const double slanted = std::sqrt(3.0) / 2;
  EXPECT_NEAR(area[0], 1.5 * 0.333333333, 1e-9);
  for (int i = 1; i < 4; i++)
    EXPECT_NEAR(area[i], (1.0 + slanted) * 0.333333333, 1e-9);

  // The copy is deep: changing it leaves the original alone.
  elcHandle *copy = CopySurfMrp(surf);
  copy->node_resp[0].resp_value[0] = 7;
  // The check below tells a deep copy from a shared one only while the first surface element does
  // not itself start with node 3.
  copy->elem_info[0].connectivity[0] = 3;
  EXPECT_EQ(surf->node_resp[0].resp_value[0], 0.0f);
  EXPECT_NE(surf->elem_info[0].connectivity[0], 3);
  EXPECT_EQ(copy->tol, surf->tol);
  mrpFreeRep(copy);
  mrpFreeRep(surf);
  mrpFreeRep(vol);
}

TEST_F(TractMrp, FailuresAnswerZero)
{
  TrnTempDir dir;
  const std::string base = dir.path("m");
  NodeForceData f[] = {force(0, 1, 0, 0)};
  // Case 7 comes before case 1 on purpose: the last part of the test lets the first succeed and
  // the second fail.
  LoadCaseData cases[] = {{7, 1, f}, {1, 1, f}};
  // No force file: nothing written, nothing said.
  EXPECT_EQ(trn_load_case_mrp(2, cases, base.c_str()), 0);
  EXPECT_TRUE(dir.files().empty());

  utl_free(utl_calloc(1, 1)); // the allocator's first-arena notice comes before the capture
  FILE *echo = tmpfile();
  FILE *old = echo_file;
  echo_file = echo;
  trn_write_file(base + "_force_bc.mrp", "%+ ansys nodal values\n1 8 3 0 0 1\n1 0 9 8 0 1\n");
  EXPECT_EQ(trn_load_case_mrp(2, cases, base.c_str()), 0);
  // Restored before the fatal assertion, so that a failure there cannot leave echo_file pointing
  // at the temporary stream.
  echo_file = old;
  rewind(echo);
  char line[512] = "";
  ASSERT_NE(fgets(line, sizeof line, echo), nullptr);
  fclose(echo);
  EXPECT_EQ(std::string(line), "Cannot read " + base + "_force_bc.mrp\n");

  // The second case cannot be made: the first stays, and no temporary is left.
  write_force_file(trn_hex_block(1, 1, 1), base);
  // A directory already holding the output's name keeps case 1 from being written. The checks
  // below also require that it is still a directory afterwards.
  ASSERT_EQ(mkdir((base + "_lc_1.mrp").c_str(), 0755), 0);
  EXPECT_EQ(trn_load_case_mrp(2, cases, base.c_str()), 0);
  EXPECT_EQ(dir.files(), (std::vector<std::string>{"m_force_bc.mrp", "m_lc_1.mrp", "m_lc_7.mrp"}));
  struct stat st {};
  ASSERT_EQ(stat((base + "_lc_1.mrp").c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  rmdir((base + "_lc_1.mrp").c_str());
}

} // namespace
