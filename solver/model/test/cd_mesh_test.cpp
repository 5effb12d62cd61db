#include "model/cd_mesh.h"

#include "mesh_fixture.h"
#include "model/cd_domain.h"
#include "model/ce_element.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <vector>

namespace {

TEST(CdMesh, RangeCheckOfANodeNumber)
{
  captured([] { cd_clear_domain(1); });
  int before = error_count();
  std::string text = captured([] { add_node(0, 1, 2, 3); });
  EXPECT_EQ(text, " ***** ERROR:                 node =     0 in       cd_define_node\n"
                  "              Valid node range is     1 to 100000\n");
  EXPECT_EQ(error_count() - before, 1);
  EXPECT_EQ(cd_model()->node_count, 0);

  text = captured([] {
    add_node(100001, 1, 2, 3);
    const int nodes[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    cd_define_element(100001, 3, nodes);
    cd_define_element(1, 9, nodes);
    cd_define_element(0, 0, nodes);
  });
  EXPECT_EQ(error_count() - before, 6);
  EXPECT_EQ(cd_model()->node_count, 0);
  EXPECT_EQ(cd_model()->element_count, 0);
  EXPECT_NE(text.find("Valid number of nodes range is     1 to     8"), std::string::npos);
}

TEST(CdMesh, GapsInNumberingAndTheSummary)
{
  captured([] {
    cd_clear_domain(7);
    add_node(2, 0, 0, 0);
    add_node(4, 2, 0, 0);
    add_node(6, 0, -2.5, 0);
    add_node(9, 4, 4, 4);
    add_element(5, {2, 4, 6});
  });
  int before = error_count();
  std::string text = finish();
  EXPECT_EQ(error_count(), before);
  const CdModel *m = cd_model();
  EXPECT_EQ(m->node_count, 9);
  EXPECT_EQ(m->element_count, 5);
  EXPECT_EQ(m->total_uses, 3);
  EXPECT_EQ(m->domain, 7);
  EXPECT_DOUBLE_EQ(m->traction_scale, 1.0);
  int count = 0;
  cd_count_elements(&count);
  EXPECT_EQ(count, 1);
  for (int e = 1; e <= 5; e++)
    EXPECT_EQ(element_in_use(e), e == 5) << e;
  for (int n = 0; n <= 10; n++)
    EXPECT_EQ(node_in_use(n), n == 2 || n == 4 || n == 6) << n;
  EXPECT_EQ(m->active[5], 1);
  EXPECT_EQ(m->active[3], 0);
  EXPECT_DOUBLE_EQ(m->centroid[5][0], 2.0 / 3.0);
  EXPECT_DOUBLE_EQ(m->centroid[5][1], -2.5 / 3.0);

  EXPECT_EQ(captured([] { cd_stat(); }), "\n\n"
                                         "         MESH SUMMARY    \n"
                                         " ________________________\n"
                                         " Elements                     5\n"
                                         " Nodes                        9\n"
                                         " Vertex-element uses          3\n"
                                         "\n\n"
                                         " *** Largest geometry coordinate       =  4.000e+00\n"
                                         " *** Tolerance for zero distance tests =  1.200e-07\n");
}

TEST(CdMesh, UsesAreOrderedByElementAndPosition)
{
  captured([] {
    cd_clear_domain(1);
    for (int n = 1; n <= 5; n++)
      add_node(n, n, n * n, 0);
    add_element(3, {1, 2, 3});
    add_element(1, {3, 4, 5, 1});
    add_element(2, {5, 3, 2});
  });
  finish();
  const CdModel *m = cd_model();
  ASSERT_EQ(m->total_uses, 10);
  // Node 3: element 1 position 1, element 2 position 2, element 3 position 3.
  ASSERT_EQ(m->last_use[3] - m->first_use[3], 2);
  int u = m->first_use[3];
  EXPECT_EQ(m->use_element[u], 1);
  EXPECT_EQ(m->use_position[u], 1);
  EXPECT_EQ(m->use_element[u + 1], 2);
  EXPECT_EQ(m->use_position[u + 1], 2);
  EXPECT_EQ(m->use_element[u + 2], 3);
  EXPECT_EQ(m->use_position[u + 2], 3);
  for (int v = 1; v <= m->total_uses; v++) {
    EXPECT_EQ(m->traction_sector[v], v);
    EXPECT_EQ(m->nodes[m->use_element[v]][m->use_position[v] - 1], m->use_node[v]);
  }
  EXPECT_EQ(m->first_use[1], 1);
  EXPECT_EQ(m->last_use[5], 10);

  int use = -1;
  cd_find_use(3, 2, &use);
  EXPECT_EQ(use, u + 1);
  int before = error_count();
  std::string text = captured([&] { cd_find_use(4, 2, &use); });
  EXPECT_EQ(use, 0);
  EXPECT_EQ(text, " ERROR:  Node use not found for given node and element \n"
                  "           node     4\n"
                  "           element  2\n");
  EXPECT_EQ(error_count() - before, 1);
}

TEST(CdMesh, DeactivatingTheNeighbourhoodOfANodeAndBack)
{
  captured([] {
    cd_clear_domain(1);
    for (int n = 1; n <= 5; n++)
      add_node(n, n, n * n, 0);
    add_element(3, {1, 2, 3});
    add_element(1, {3, 4, 5, 1});
    add_element(2, {5, 4, 2});
  });
  finish();
  const CdModel *m = cd_model();
  // Node 1 is used by elements 1 and 3 only.
  cd_deactivate_nbd(1);
  EXPECT_EQ(m->active[1], 0);
  EXPECT_EQ(m->active[2], 1);
  EXPECT_EQ(m->active[3], 0);
  cd_reactivate_nbd(1);
  for (int e = 1; e <= 3; e++)
    EXPECT_EQ(m->active[e], 1) << e;
  // Numbers outside the model, and nodes without uses, change nothing.
  cd_deactivate_nbd(0);
  cd_deactivate_nbd(99);
  for (int e = 1; e <= 3; e++)
    EXPECT_EQ(m->active[e], 1) << e;
}

TEST(CdMesh, CrackClassification)
{
  crack_fixture();
  int before = error_count();
  std::string text = finish();
  // The node with a mate that its code does not expect is a counted error.
  EXPECT_EQ(error_count(), before + 1);
  EXPECT_EQ(text, "  Error: Node 8 Mate 3 Crack code 1\n"
                  "\n\n"
                  " __________________________________\n"
                  "    NODE CLASSIFICATION COUNTS     \n"
                  "     C=adjacent to a crack element \n"
                  "     P=adjacent to both of a pair of crack elements \n"
                  "     N=adjacent to a noncrack element \n"
                  " __________________________________\n"
                  "    C P N code\n"
                  "    0 0 0   0 (no elements)      1\n"
                  "    0 0 1   1 noncrack           4\n"
                  "    0 1 0   2 (error)            0\n"
                  "    0 1 1   3 (error)            0\n"
                  "    1 0 0   4 face               5\n"
                  "    1 0 1   5 edge               1\n"
                  "    1 1 0   6 front              1\n"
                  "    1 1 1   7 tip                1\n"
                  "    1 1 1   8 branch             1\n"
                  "\n");
  const CdModel *m = cd_model();
  const int element_mates[7] = {0, 2, 1, 0, 0, 6, 5};
  for (int e = 1; e <= 6; e++)
    EXPECT_EQ(m->element_mate[e], element_mates[e]) << e;
  const int node_mates[15] = {0, 5, 6, 8, 0, 1, 2, 0, 3, 0, 0, 0, 0, 14, 13};
  const int crack_types[15] = {0, 2, 4, 5, 1, 2, 2, 6, 6, 6, 6, 0, 3, 2, 2};
  for (int n = 1; n <= 14; n++) {
    EXPECT_EQ(m->node_mate[n], node_mates[n]) << n;
    EXPECT_EQ(m->crack_type[n], crack_types[n]) << n;
  }
  int counts[9];
  cd_get_node_types(1, counts);
  EXPECT_EQ(counts[2], 1);
  EXPECT_EQ(counts[4], 1);
  EXPECT_EQ(counts[5], 1);
  EXPECT_EQ(counts[1], 1);
}

TEST(CdMesh, MateIsTheHighestNumberedCoincidentOne)
{
  captured([] {
    cd_clear_domain(1);
    add_node(1, 0, 0, 0);
    add_node(2, 1, 0, 0);
    add_node(3, 0, 1, 0);
    add_node(4, 0, 0, 1e-9); // within the tolerance 3e-8 of node 1
    add_element(1, {1, 2, 3});
    add_element(2, {3, 2, 1});
    add_element(3, {2, 1, 3});
    add_element(4, {4, 2, 3});
  });
  finish();
  const CdModel *m = cd_model();
  const int mates[5] = {0, 4, 4, 4, 3};
  for (int e = 1; e <= 4; e++)
    EXPECT_EQ(m->element_mate[e], mates[e]) << e;
  EXPECT_EQ(m->node_mate[1], 4);
  EXPECT_EQ(m->node_mate[4], 1);
}

// The sweep over sorted coordinates must give what comparing every pair gives.
TEST(CdMesh, CoincidenceSweepMatchesAllPairs)
{
  std::mt19937 rng(17);
  std::uniform_int_distribution<int> grid(0, 3);
  std::uniform_real_distribution<double> jitter(-5e-9, 5e-9);
  const int n = 400;
  static double p[n + 1][3];
  captured([&] {
    cd_clear_domain(1);
    for (int i = 1; i <= n; i++) {
      for (int a = 0; a < 3; a++)
        p[i][a] = grid(rng) + (i % 3 == 0 ? jitter(rng) : 0.0);
      add_node(i, p[i][0], p[i][1], p[i][2]);
    }
    for (int i = 1; i + 2 <= n; i += 3)
      add_element((i + 2) / 3, {i, i + 1, i + 2});
  });
  finish();
  const CdModel *m = cd_model();
  int coincident = 0;
  for (int i = 1; i <= n; i++) {
    int best = 0;
    for (int j = 1; j <= n; j++) {
      double d = std::fabs(p[i][0] - p[j][0]) + std::fabs(p[i][1] - p[j][1]) +
                 std::fabs(p[i][2] - p[j][2]);
      if (j != i && node_in_use(j) && d <= m->tolerance)
        best = j;
    }
    if (!node_in_use(i))
      best = 0;
    EXPECT_EQ(m->node_mate[i], best) << i;
    coincident += best != 0;
  }
  EXPECT_GT(coincident, 100);
}

TEST(CdMesh, FinishingReportsBadNodesRegionsAndKinds)
{
  captured([] {
    cd_clear_domain(1);
    add_node(1, 0, 0, 0);
    add_node(2, 1, 0, 0);
    add_node(3, 0, 1, 0);
    add_element(1, {1, 2, 7});
    add_element(2, {1, 2, 3}, 41, 0);
    add_element(3, {1, 2, 3, 1, 2});
  });
  int before = error_count();
  std::string text = finish();
  // Node 7 twice (once per pass), region 41, and the five-node element.
  EXPECT_EQ(error_count() - before, 4);
  EXPECT_NE(text.find(" ***** ERROR:   node on an element =     7 in     cd_finish_domain\n"
                      "              Valid node on an element range is     1 to     3\n"),
            std::string::npos);
  EXPECT_NE(text.find(" ***** ERROR:                 node =     7 in              element    1 "
                      "called by cd_finish_domain\n"),
            std::string::npos);
  EXPECT_NE(text.find(" ***** ERROR:               region =    41 in              element    2 "
                      "called by cd_finish_domain\n"),
            std::string::npos);
  EXPECT_NE(text.find(" ERROR: element node count is no element kind (3, 4, 6 or 8) in element 3"),
            std::string::npos);
  EXPECT_EQ(cd_model()->total_uses, 2 + 3 + 5);
}

TEST(CdMesh, ModelWithoutExtentGetsUnitLargestCoordinate)
{
  captured([] {
    cd_clear_domain(1);
    add_node(1, 0, 0, 0);
    add_element(1, {1, 1, 1});
  });
  int before = error_count();
  std::string text = finish();
  EXPECT_EQ(error_count() - before, 1);
  EXPECT_EQ(text.substr(0, 31), " ERROR:  Max node coordinate 0\n");
  EXPECT_EQ(cd_model()->largest_coord, 1.0);
  EXPECT_DOUBLE_EQ(cd_model()->tolerance, 3e-8);
}

TEST(CdMesh, RegionsAndBoundaryConditionsOfAnElement)
{
  captured([] {
    cd_clear_domain(1);
    add_node(1, 0, 0, 0);
    add_element(2, {1, 1, 1});
  });
  int before = error_count();
  std::string text = captured([] {
    cd_element_regions(1, 1, 0);
    cd_simple_bc(3, 1, 1, 3, 0.0);
    cd_simple_bc(2, 9, 0, 3, 0.0);
    cd_simple_bc(2, 2, 3, 4, 1.5);
    cd_simple_bc(2, 2, 3, 5, -2.5); // a later condition for the same place wins
    const int codes[3] = {3, 4, 8};
    const double values[3] = {0.1, 0.2, 0.3};
    cd_xyz_bc(2, 1, codes, values);
  });
  EXPECT_EQ(error_count() - before, 4);
  EXPECT_EQ(text, " ERROR:  cd_element_regions, undefined element 1\n"
                  " ***** ERROR:              element =     3 in         cd_simple_bc\n"
                  "              Valid element range is     1 to     2\n"
                  " ***** ERROR:                shape =     9 in         cd_simple_bc\n"
                  "              Valid shape range is     1 to     8\n"
                  " ***** ERROR:                 axis =     0 in         cd_simple_bc\n"
                  "              Valid axis range is     1 to     3\n");
  const CdModel *m = cd_model();
  EXPECT_EQ(m->bc_code[2][1][2], 5);
  EXPECT_EQ(m->bc_value[2][1][2], -2.5);
  EXPECT_EQ(m->bc_code[2][0][2], 8);
  EXPECT_EQ(m->bc_value[2][0][1], 0.2);
}

TEST(CdMesh, ClearingEmptiesTheModel)
{
  crack_fixture();
  finish();
  cd_simple_bc(1, 1, 1, 3, 1.0);
  cd_fix_phi(2.0);
  captured([] { cd_clear_domain(2); });
  const CdModel *m = cd_model();
  EXPECT_EQ(m->node_count, 0);
  EXPECT_EQ(m->element_count, 0);
  EXPECT_EQ(m->total_uses, 0);
  EXPECT_EQ(m->largest_coord, 0.0);
  EXPECT_EQ(m->type_code[1], 0);
  EXPECT_EQ(m->bc_code[1][0][0], 0);
  EXPECT_EQ(m->phi[1][0], 0.0);
  EXPECT_EQ(m->xyz[2][0], 0.0);
  EXPECT_EQ(m->use_element[1], 0);
  EXPECT_EQ(m->regions[1][0], 0);
  EXPECT_EQ(m->domain, 2);
  EXPECT_EQ(cd_domain()->integration[0][0], 5);
  EXPECT_EQ(cd_domain()->integration[2][1], 4);
}

TEST(CdMesh, SelectionModes)
{
  captured([] {
    cd_clear_domain(1);
    for (int n = 1; n <= 6; n++)
      add_node(n, n, 0, 0);
    add_element(1, {1, 2, 3, 4, 5, 6});
  });
  finish();
  CdModel *m = cd_model();
  // Crack types of the element's nodes -> stays quadratic in modes 0..4.
  const struct {
    int type;
    int keeps[5];
  } cases[] = {
      {6, {1, 0, 0, 0, 0}}, // non-crack
      {2, {1, 0, 1, 0, 0}}, // face
      {4, {1, 0, 1, 1, 0}}, // edge
      {3, {1, 0, 1, 1, 1}}, // front
      {1, {1, 0, 1, 1, 1}}, // tip
      {5, {1, 0, 0, 0, 0}}, // branch
  };
  for (const auto &c : cases) {
    for (int n = 1; n <= 6; n++)
      m->crack_type[n] = n == 4 ? c.type : 6;
    for (int mode = 0; mode <= 4; mode++)
      EXPECT_EQ(cd_test_element(1, mode), c.keeps[mode]) << c.type << " mode " << mode;
  }
  int before = error_count();
  std::string text = captured([] { EXPECT_EQ(cd_test_element(1, 7), 0); });
  EXPECT_EQ(text, " ERROR: cd_test_element - unknown position 7\n");
  EXPECT_EQ(error_count() - before, 1);
}

TEST(CdMesh, CollapsingKeepsCornersAndDropsMidSideUses)
{
  captured([] {
    cd_clear_domain(1);
    const double p[10][3] = {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {1, 1, 0}, {0, 1, 0},
                             {1, 0, 0}, {2, 2, 0}, {2, 1, 0}, {1, 2, 0}, {3, 3, 0}};
    for (int n = 0; n < 10; n++)
      add_node(n + 1, p[n][0], p[n][1], p[n][2]);
    add_element(1, {1, 2, 3, 4, 5, 6});
    add_element(2, {2, 7, 3, 8, 9, 4});
    add_element(3, {7, 10, 3});
  });
  finish();
  ASSERT_EQ(cd_model()->total_uses, 15);
  std::string text = captured([] { all_elements_linear(); });
  EXPECT_EQ(text.substr(0, text.find("\n\n")), "/// ****** COLLAPSING ELEMENTS TO LINEAR *****\n"
                                               "        Elements not changed:     1\n"
                                               "        Elements demoted:         2");
  const CdModel *m = cd_model();
  EXPECT_EQ(m->type_code[1], 30);
  EXPECT_EQ(m->node_counts[2], 3);
  EXPECT_EQ(m->nodes[2][2], 3);
  EXPECT_EQ(m->total_uses, 9);
  for (int n = 4; n <= 9; n++)
    EXPECT_EQ(node_in_use(n), n == 7) << n;
  for (int u = 10; u <= 15; u++)
    EXPECT_EQ(m->use_element[u], 0) << u;
  // The classification is printed again by the new finish.
  EXPECT_NE(text.find("    0 0 0   0 (no elements)      5\n"
                      "    0 0 1   1 noncrack           5\n"),
            std::string::npos);
}

// A crack in z = 0 with its front along x = 2 (0 <= y <= 1), both faces 8-node elements of
// their own nodes, sharing the front's: upper faces 1 (x 0..1) and 2 (x 1..2), lower faces 3
// and 4. Walls in x = 0 hold the mouth's nodes of the upper (5) and lower (6) face, a wall in
// y = 0 ahead of the front holds the front's end node 9 (7), and element 8 in x = 0 above wall
// 5 holds no crack node. The mid-side nodes of the edges leaving the front sit at 0.27 of the
// edge from the front, as a mesher that places quarter points to a tolerance leaves them.
void
quarter_point_crack()
{
  captured([] {
    cd_clear_domain(1);
    const struct {
      int n;
      double x, y, z;
    } nodes[] = {
        {1, 0, 0, 0},     {2, 1, 0, 0},     {3, 1, 1, 0},     {4, 0, 1, 0},     {5, 0.5, 0, 0},
        {6, 1, 0.5, 0},   {7, 0.5, 1, 0},   {8, 0, 0.5, 0},   {9, 2, 0, 0},     {10, 2, 1, 0},
        {11, 1.73, 0, 0}, {12, 2, 0.5, 0},  {13, 1.73, 1, 0}, {21, 0, 0, 0},    {22, 1, 0, 0},
        {23, 1, 1, 0},    {24, 0, 1, 0},    {25, 0.5, 0, 0},  {26, 1, 0.5, 0},  {27, 0.5, 1, 0},
        {28, 0, 0.5, 0},  {31, 1.73, 0, 0}, {33, 1.73, 1, 0}, {40, 3, 0, 0},    {41, 3, 0, 1},
        {42, 2, 0, 1},    {43, 2.27, 0, 0}, {44, 3, 0, 0.5},  {45, 2.5, 0, 1},  {46, 2, 0, 0.27},
        {50, 0, 1, 1},    {51, 0, 0, 1},    {52, 0, 1, 0.5},  {53, 0, 0.5, 1},  {54, 0, 0, 0.5},
        {60, 0, 0, -1},   {61, 0, 1, -1},   {62, 0, 0, -0.5}, {63, 0, 0.5, -1}, {64, 0, 1, -0.5},
        {70, 0, 1, 2},    {71, 0, 0, 2},    {72, 0, 1, 1.5},  {73, 0, 0.5, 2},  {74, 0, 0, 1.5},
    };
    for (const auto &n : nodes)
      add_node(n.n, n.x, n.y, n.z);
    add_element(1, {1, 2, 3, 4, 5, 6, 7, 8});
    add_element(2, {2, 9, 10, 3, 11, 12, 13, 6});
    add_element(3, {21, 24, 23, 22, 28, 27, 26, 25});
    add_element(4, {22, 23, 10, 9, 26, 33, 12, 31});
    add_element(5, {1, 4, 50, 51, 8, 52, 53, 54});
    add_element(6, {21, 60, 61, 24, 62, 63, 64, 28});
    add_element(7, {9, 40, 41, 42, 43, 44, 45, 46});
    add_element(8, {51, 50, 70, 71, 53, 72, 73, 74});
  });
  finish();
}

TEST(CdMesh, QuarterPointFrontSelection)
{
  // The crack run keeps every element with a tip, face, front or crack-edge node (the faces
  // and the walls at the mouth too), the narrower selection only those at the front.
  const struct {
    const char *name;
    int mode;
    bool keeps[9];
  } cases[] = {
      {"quad_front", 2, {false, true, true, true, true, true, true, true, false}},
      {"front only", 4, {false, false, true, false, true, false, false, true, false}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    quarter_point_crack();
    const CdModel *m = cd_model();
    ASSERT_EQ(m->crack_type[9], 1);  // tip: on both faces and the wall
    ASSERT_EQ(m->crack_type[12], 3); // front
    ASSERT_EQ(m->crack_type[5], 2);  // face
    ASSERT_EQ(m->crack_type[8], 4);  // crack edge: the upper mouth on wall 5
    ASSERT_EQ(m->crack_type[53], 6); // no crack node
    int before = error_count();
    std::string text = captured([&] {
      if (c.mode == 2)
        quadratic_front_elements();
      else
        cd_linear_elements(cd_test_element, c.mode);
    });
    EXPECT_EQ(error_count(), before);
    int kept = 0;
    for (int e = 1; e <= 8; e++) {
      EXPECT_EQ(m->node_counts[e], c.keeps[e] ? 8 : 4) << "element " << e;
      kept += c.keeps[e];
    }
    char summary[128];
    snprintf(summary, sizeof summary,
             "        Elements not changed: %5d\n        Elements demoted:     %5d\n", kept,
             8 - kept);
    EXPECT_NE(text.find(summary), std::string::npos) << text;

    // The set-up of each kept element moves the mid-side nodes next to the front, and only
    // those, to the quarter points; the mesh keeps the coordinates it was given.
    const std::map<int, std::array<double, 3>> quarter = {
        {11, {1.75, 0, 0}}, {13, {1.75, 1, 0}}, {31, {1.75, 0, 0}},
        {33, {1.75, 1, 0}}, {43, {2.25, 0, 0}}, {46, {2, 0, 0.25}},
    };
    for (int e = 1; e <= 8; e++) {
      if (!c.keeps[e])
        continue;
      ASSERT_EQ(captured([&] { EXPECT_EQ(cd_choose_element(e), 1); }), "");
      const CeCurrent *ce = ce_current();
      for (int k = 0; k < 8; k++) {
        const int node = m->nodes[e][k];
        const auto q = quarter.find(node);
        for (int a = 0; a < 3; a++)
          EXPECT_NEAR(ce->xyz[k][a], q != quarter.end() ? q->second[a] : m->xyz[node][a], 1e-12)
              << "element " << e << " node " << node;
      }
    }
    EXPECT_EQ(m->xyz[11][0], 1.73);
    EXPECT_EQ(m->xyz[46][2], 0.27);
    // The mid-side nodes of demoted elements that no kept element shares fall out of use.
    for (int node : {72, 73, 74})
      EXPECT_FALSE(node_in_use(node)) << node;
    EXPECT_EQ(node_in_use(7), c.keeps[1]);
  }
}

void
finish_too_many_uses()
{
  tul_set_output(stderr);
  cd_clear_domain(1);
  add_node(1, 0, 0, 0);
  add_node(2, 1, 0, 0);
  add_node(3, 0, 1, 0);
  const int tri[3] = {1, 2, 3};
  for (int e = 1; e <= 83334; e++)
    cd_define_element(e, 3, tri);
  int errors;
  cd_finish_domain(&errors);
  exit(0);
}

TEST(CdMesh, FrontElementsOfLargeSideRatioAreRefused)
{
  // A w x 1 Q8 whose sides 2 and 4 carry their mid-side nodes at the fraction f from their
  // first corner (0.25: quarter points next to side 1, the front), or a T6 whose two sides from
  // corner 1 carry quarter points next to it, w long against a third side of length 1.
  const struct {
    const char *name;
    bool triangle;
    double w, f;
    bool refused;
  } cases[] = {
      {"quarter points, ratio 30", false, 30.0, 0.25, false},
      {"quarter points, ratio 31", false, 31.0, 0.25, true},
      {"quarter points on the far side", false, 31.0, 0.75, true},
      {"mid-side nodes in the middle, ratio 100", false, 100.0, 0.5, false},
      {"triangle, ratio 20", true, 20.0, 0.25, false},
      {"triangle, ratio 44", true, 44.0, 0.25, true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    captured([&] {
      cd_clear_domain(1);
      if (c.triangle) {
        // Corner 1 at the origin, corners 2 and 3 w away at a distance of 1 from each other.
        const double y = 0.5, x = std::sqrt(c.w * c.w - y * y);
        add_node(1, 0, 0, 0);
        add_node(2, x, -y, 0);
        add_node(3, x, y, 0);
        add_node(4, c.f * x, -c.f * y, 0);
        add_node(5, x, 0, 0);
        add_node(6, c.f * x, c.f * y, 0);
        add_element(7, {1, 2, 3, 4, 5, 6});
      } else {
        add_node(1, 0, 0, 0);
        add_node(2, 0, 1, 0);
        add_node(3, c.w, 1, 0);
        add_node(4, c.w, 0, 0);
        add_node(5, 0, 0.5, 0);
        add_node(6, c.f * c.w, 1, 0);
        add_node(7, c.w, 0.5, 0);
        add_node(8, c.f * c.w, 0, 0);
        add_element(7, {1, 2, 3, 4, 5, 6, 7, 8});
      }
    });
    finish();
    const int before = error_count();
    const std::string text = captured([] { cd_check_front_elements(); });
    EXPECT_EQ(error_count() - before, c.refused ? 1 : 0);
    if (c.refused) {
      char ratio[32];
      std::snprintf(ratio, sizeof ratio, "%.4g", c.w);
      EXPECT_EQ(text, std::string(" ERROR: element 7 next to a crack front (quarter points) has "
                                  "sides of ratio ") +
                          ratio +
                          " (longest over shortest), above 30: mesh the front's "
                          "neighbourhood finer\n");
    } else {
      EXPECT_EQ(text, "");
    }
  }
}

TEST(CdMesh, BowedFrontElementsBetweenCrackFacesAreReported)
{
  // Elements of a front ring between the front arc r = 1 and r = 0.97 from 0 to 15 degrees,
  // quarter points on their sides leaving the front (0.0297 deep across the chord): a T6
  // standing on the front with its third corner at 15 degrees, its front side's mid-side node
  // a chosen part of that depth off the chord (0.288 on the arc); or a Q8 whose front side lies
  // on the arc and whose inner side's mid-side node is on its arc (bows in step, measure 0.0086)
  // or on its chord (0.288). The mate on the other crack face shares the three front nodes.
  const double t = M_PI / 12, r = 0.97, depth = std::cos(t / 2) - r * std::cos(t / 2);
  const double arc = (1.0 - std::cos(t / 2)) / depth;
  const struct {
    const char *name;
    bool quad;
    double bow; // the T6's front side, or the Q8's inner side (0 on its chord, 1 on its arc)
    bool mated, quarter;
    const char *reported; // the count, worst bow and element printed, or null for no line
  } cases[] = {
      {"T6, front side on the arc, both faces", false, arc, true, true, "2 (0.288 at element 1)"},
      {"T6, straight front side", false, 0.0, true, true, nullptr},
      {"T6, bow just above a fiftieth", false, 0.021, true, true, "2 (0.021 at element 1)"},
      {"T6, bow just below a fiftieth", false, 0.019, true, true, nullptr},
      {"T6, one face only (collocated at its nodes)", false, arc, false, true, nullptr},
      {"T6, mid-side nodes in the middle of the sides", false, arc, true, false, nullptr},
      {"Q8, inner side on its arc", true, 1.0, true, true, nullptr},
      {"Q8, inner side straight", true, 0.0, true, true, "2 (0.288 at element 1)"},
      {"Q8, inner side straight, one face only", true, 0.0, false, true, nullptr},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    captured([&] {
      cd_clear_domain(1);
      const double f = c.quarter ? 0.25 : 0.5;
      auto at = [](double radius, double angle) {
        return std::array<double, 2>{radius * std::cos(angle), radius * std::sin(angle)};
      };
      auto node = [](int k, std::array<double, 2> p) { add_node(k, p[0], p[1], 0); };
      node(1, at(1, 0));
      node(2, at(1, t));
      if (!c.quad) {
        const double off = 1.0 - std::cos(t / 2) - c.bow * depth; // inward from the arc
        node(3, at(1.0 - off, t / 2));
        const auto i = at(r, t);
        for (int face = 0; face < 2; face++) {
          const int k = 4 + 3 * face;
          node(k, i);
          node(k + 1, {std::cos(t) + f * (i[0] - std::cos(t)), std::sin(t) + f * i[1]});
          node(k + 2, {1 + f * (i[0] - 1), f * i[1]}); // the diagonal from corner 1
        }
        add_element(1, {1, 2, 4, 3, 5, 6});
        if (c.mated)
          add_element(2, {2, 1, 7, 3, 9, 8});
      } else {
        node(3, at(1, t / 2));
        const double inner = c.bow > 0.0 ? r : r * std::cos(t / 2);
        for (int face = 0; face < 2; face++) {
          const int k = 4 + 5 * face;
          node(k, at(r, t));
          node(k + 1, at(r, 0));
          node(k + 2, at(1 - f * (1 - r), t));
          node(k + 3, at(1 - f * (1 - r), 0));
          node(k + 4, at(inner, t / 2));
        }
        // Corners 1 2 4 5, sides 1-2 (front), 2-4, 4-5 (inner), 5-1.
        add_element(1, {1, 2, 4, 5, 3, 6, 8, 7});
        if (c.mated)
          add_element(2, {2, 1, 10, 9, 3, 12, 13, 11});
      }
    });
    finish();
    const std::string text = captured([] { cd_check_front_bows(); });
    if (c.reported) {
      EXPECT_EQ(text, std::string(" WARNING: ") + std::string(c.reported).substr(0, 2) +
                          "elements stand on a crack front between coincident crack faces with "
                          "their front side bowed off its chord by more than 0.02 of their depth "
                          "beyond the side across " +
                          std::string(c.reported).substr(2) +
                          ": inside them the quarter points do not give the square root of the "
                          "distance from the front, and the opening at their quarter points "
                          "comes out high, and K_I read from it (the opening at their far "
                          "corners holds); let the first row's inner sides follow the front, or "
                          "shorten the front sides\n");
    } else {
      EXPECT_EQ(text, "");
    }
  }
}

TEST(CdMesh, CornersOfACrackFrontAreReported)
{
  // Two Q8 of a penny's front ring 0.03 deep, between the angles 0, t and 2 t on the front
  // r = 1, quarter points on their radial sides: their front and inner sides on the arcs (a
  // quadratic curve through three points of the circle, turning by 4e-4 degrees at 15), or
  // straight (the front turning by t at the middle corner). Or one of them with a Q8 on the
  // symmetry plane y = 0 through the front corner at angle 0, where the front meets its mirror
  // image turned by t when its side is straight.
  const double r = 0.97;
  const struct {
    const char *name;
    double degrees;
    bool straight, quarter, mirror;
    const char *reported; // the count, worst turn and where, or null for no line
  } cases[] = {
      {"on the arcs, 15 degrees", 15, false, true, false, nullptr},
      {"straight, 15 degrees", 15, true, true, false,
       "1 nodes between the front sides of the elements standing on it (15 degrees at node 2, "
       "between elements 1 and 2)"},
      {"straight, just above the limit", 2.1, true, true, false,
       "1 nodes between the front sides of the elements standing on it (2.1 degrees at node 2, "
       "between elements 1 and 2)"},
      {"straight, just below the limit", 1.9, true, true, false, nullptr},
      {"straight, mid-side nodes in the middle of the sides", 15, true, false, false, nullptr},
      {"straight at a symmetry plane", 15, true, true, true,
       "1 nodes between the front sides of the elements standing on it (15 degrees at node 1, "
       "between element 1 and its mirror image)"},
      {"on the arc at a symmetry plane", 15, false, true, true, nullptr},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    captured([&] {
      cd_clear_domain(1);
      const double t = c.degrees * M_PI / 180.0, f = c.quarter ? 0.25 : 0.5;
      auto node = [](int k, double radius, double angle, double z = 0.0) {
        add_node(k, radius * std::cos(angle), radius * std::sin(angle), z);
      };
      for (int j = 0; j < 3; j++) {
        node(1 + j, 1.0, j * t);                  // front corners 1, 2, 3
        node(6 + j, r, j * t);                    // inner corners 6, 7, 8
        node(11 + j, 1.0 - f * (1.0 - r), j * t); // radial sides' mid-side nodes 11, 12, 13
      }
      const double bow = c.straight ? std::cos(t / 2) : 1.0;
      for (int j = 0; j < 2; j++) {
        node(4 + j, bow, (j + 0.5) * t);     // front sides' mid-side nodes 4, 5
        node(9 + j, r * bow, (j + 0.5) * t); // inner sides' 9, 10
      }
      add_element(1, {1, 2, 7, 6, 4, 12, 9, 11});
      if (!c.mirror) {
        add_element(2, {2, 3, 8, 7, 5, 13, 10, 12});
        return;
      }
      // The plane y = 0 from the front ring up to z = 0.3, symmetric at every node.
      node(14, 1.0, 0.0, 0.3);
      node(15, r, 0.0, 0.3);
      node(16, 1.0, 0.0, f * 0.3);
      node(17, 0.5 * (1.0 + r), 0.0, 0.3);
      node(18, r, 0.0, 0.15);
      add_element(2, {6, 1, 14, 15, 11, 16, 17, 18});
      for (int k = 1; k <= 8; k++)
        cd_simple_bc(2, k, 1, 8, 0.0);
    });
    finish();
    const std::string text = captured([] { cd_check_front_corners(); });
    if (c.reported) {
      EXPECT_EQ(text, std::string(" WARNING: the crack front turns by more than 2 degrees at ") +
                          c.reported +
                          ": at a corner of a front the stress intensity is not that of a smooth "
                          "front (it falls to zero at a convex corner), and K_I read from the "
                          "quarter points there is off, at a convex corner low by about a per "
                          "cent for each degree of turn; put the front sides' mid-side nodes on "
                          "the front's curve, or mesh the front finer\n");
    } else {
      EXPECT_EQ(text, "");
    }
  }
}

TEST(CdMesh, FoldedElementsAreRefused)
{
  // A T6 with quarter points on its two sides from corner 3 (a crack front corner), 0.26 and
  // 0.03 long, whose third side runs on the arc r = 0.97: there its mid-side node stands off
  // the chord by more than the triangle is wide across its long side, and the map folds; on
  // the chord it is sound. A unit Q8 with quarter points next to side 1 (its
  // Jacobian vanishes along that side), the same with the mid-side node of side 1 pushed past
  // the opposite side, a front Q8 of a surface crack's mesh whose Jacobian dips a millionth of
  // the centroid's below zero along its front side, and a quarter of a cylinder in one Q8
  // (normals 45 degrees off the centroid's).
  const double r = 0.97, c = std::cos(M_PI / 12), sn = std::sin(M_PI / 12);
  const double h = std::sqrt(0.5);
  using Nodes = std::vector<std::array<double, 3>>;
  const struct {
    const char *name;
    Nodes xyz;
    bool refused;
  } cases[] = {
      {"quarter-point triangle, straight third side",
       {{r * c, r * sn, 0},
        {r, 0, 0},
        {1, 0, 0},
        {0.5 * r * (1 + c), 0.5 * r * sn, 0},
        {0.9925, 0, 0},
        {1 + 0.25 * (r * c - 1), 0.25 * r * sn, 0}},
       false},
      {"quarter-point triangle, third side on the arc",
       {{r * c, r * sn, 0},
        {r, 0, 0},
        {1, 0, 0},
        {r * std::cos(M_PI / 24), r * std::sin(M_PI / 24), 0},
        {0.9925, 0, 0},
        {1 + 0.25 * (r * c - 1), 0.25 * r * sn, 0}},
       true},
      {"quarter points next to side 1",
       {{0, 0, 0},
        {1, 0, 0},
        {1, 1, 0},
        {0, 1, 0},
        {0.5, 0, 0},
        {1, 0.25, 0},
        {0.5, 1, 0},
        {0, 0.25, 0}},
       false},
      {"mid-side node past the opposite side",
       {{0, 0, 0},
        {1, 0, 0},
        {1, 1, 0},
        {0, 1, 0},
        {0.5, 1.2, 0},
        {1, 0.5, 0},
        {0.5, 1, 0},
        {0, 0.5, 0}},
       true},
      {"quarter points at a curved front, sides leaving it not parallel",
       {{0.818637, 0.119785, 0},
        {0.833333, 0, 0},
        {1, 0, 0},
        {0.995185, 0.0980171, 0},
        {0.825985, 0.0598927, 0},
        {0.958333, 0, 0},
        {0.997592, 0.0490085, 0},
        {0.951048, 0.103459, 0}},
       false},
      {"quarter of a cylinder",
       {{1, 0, 0}, {0, 1, 0}, {0, 1, 1}, {1, 0, 1}, {h, h, 0}, {0, 1, 0.5}, {h, h, 1}, {1, 0, 0.5}},
       false},
  };
  for (const auto &k : cases) {
    SCOPED_TRACE(k.name);
    captured([&] {
      cd_clear_domain(1);
      std::vector<int> ids;
      for (size_t n = 0; n < k.xyz.size(); n++) {
        add_node(static_cast<int>(n) + 1, k.xyz[n][0], k.xyz[n][1], k.xyz[n][2]);
        ids.push_back(static_cast<int>(n) + 1);
      }
      cd_define_element(7, static_cast<int>(ids.size()), ids.data());
      cd_element_regions(7, 1, 0);
    });
    finish();
    const int before = error_count();
    const std::string text = captured([] { cd_check_folded_elements(); });
    EXPECT_EQ(error_count() - before, k.refused ? 1 : 0);
    EXPECT_EQ(text, k.refused ? " ERROR: element 7 folds over itself (its surface normal turns "
                                "back inside it): check the order of its corners and where its "
                                "mid-side nodes lie\n"
                              : "");
  }
}

TEST(CdMesh, TooManyNodeUsesHalts)
{
  // The count in the banner is this model's alone: the child re-executes the binary instead
  // of forking a process that carries the errors of the other tests.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(finish_too_many_uses(), testing::ExitedWithCode(1),
              " ERROR: model too large: node uses needed = 250002\n"
              "        node uses available = 250000\n"
              "   ######################################\n"
              "   ###### ERROR COUNT = 1 ######");
}

} // namespace
