/*
 * Checks how the current element is filled, either from coordinates given in boundary order or by
 * choosing an element of the mesh, and which tables, counts and geometry come with it. The pointer
 * from ce_current() is fetched once and read again after later calls, so the tests rely on one
 * shared record that accepted calls change in place and refused calls leave alone. The mesh tests
 * clear the domain, define nodes and elements, and only then choose one.
 */
#include "model/ce_element.h"

#include "element/ce_geometry.h"
#include "element/ce_projection.h"
#include "model/cd_domain.h"
#include "model/cd_mesh.h"
#include "tul_capture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

TEST(CeElement, KindTables)
{
  // In these rows the type code is ten times the node count, with variant 0. Code 50 still unpacks
  // to 5 nodes, but its kind 0 has no table, so a node count alone does not show that an element
  // is usable.
  const struct {
    int type_code, kind, nodes;
    std::vector<int> cw;
  } cases[] = {
      {30, 1, 3, {3, 2, 1}},
      {40, 2, 4, {4, 3, 2, 1}},
      {60, 3, 6, {6, 3, 5, 2, 4, 1}},
      {80, 4, 8, {8, 4, 7, 3, 6, 2, 5, 1}},
      {50, 0, 5, {}},
      {0, 0, 0, {}},
  };
  for (const auto &c : cases) {
    int kind = -1, variant = -1, nodes = -1;
    et_unpack(c.type_code, &kind, &variant, &nodes);
    EXPECT_EQ(kind, c.kind) << c.type_code;
    EXPECT_EQ(variant, 0);
    EXPECT_EQ(nodes, c.nodes);
    const CeKindTable *t = ce_kind_table(kind);
    if (c.kind == 0) {
      EXPECT_EQ(t, nullptr);
      continue;
    }
    ASSERT_NE(t, nullptr);
    // Entries are node numbers counted from 1, while the array index starts at 0. For kind 3, cw
    // is the cycle 1 4 2 5 3 6 read backwards.
    EXPECT_EQ(std::vector<int>(t->cw, t->cw + t->nodes), c.cw) << c.type_code;
  }
  // Neighbours along the boundary are read from the doubled cycle: after the last mid-side
  // node of a T6 comes corner 1 again.
  const CeKindTable *t6 = ce_kind_table(3);
  EXPECT_EQ(t6->ccw[5], 6);
  EXPECT_EQ(t6->ccw[6], 1);
  EXPECT_EQ(t6->midside[2], 6);
  EXPECT_EQ(t6->midside[3], 4);
  EXPECT_EQ(ce_kind_table(4)->corners[4], 1);
  EXPECT_EQ(ce_kind_table(4)->edges, 4);
}

TEST(CeElement, CoordinatesInCycleOrderGoToStorageOrder)
{
  cd_define_1d_integration(4);
  // Coordinates given in boundary-cycle order 1 4 2 5 3 6: x holds the cycle place.
  double cycle[6][3];
  for (int i = 0; i < 6; i++) {
    cycle[i][0] = i + 1;
    cycle[i][1] = 0.0;
    cycle[i][2] = 0.0;
  }
  ASSERT_EQ(ce_define_element(3, cycle), 1);
  const CeCurrent *ce = ce_current();
  // Entry k is the place of node k + 1 in the cycle: node 2 comes third in 1 4 2 5 3 6, so its x
  // is 3, and node 4 comes second, so its x is 2.
  const double place[6] = {1, 3, 5, 2, 4, 6};
  for (int k = 0; k < 6; k++)
    EXPECT_EQ(ce->xyz[k][0], place[k]) << k;
  EXPECT_EQ(ce->type, 3);
  EXPECT_EQ(ce->nodes, 6);
  EXPECT_EQ(ce->element, 0);
  EXPECT_EQ(ce->ngauss, 4);
  EXPECT_EQ(ce->nsing, 4);

  double uv[8][2];
  ce_query_uv_nodes(uv);
  // Nodes 4 to 6 lie halfway between the corners: node 4, between corners 1 and 2, gets (0.5,
  // 0.5).
  const double expected_uv[6][2] = {{1, 0}, {0, 1}, {0, 0}, {0.5, 0.5}, {0, 0.5}, {0.5, 0}};
  for (int k = 0; k < 6; k++) {
    EXPECT_EQ(uv[k][0], expected_uv[k][0]);
    EXPECT_EQ(uv[k][1], expected_uv[k][1]);
  }
  int n = 0, order[8] = {}, edges = 0;
  ce_query_cw_integral_order(&n, order);
  ce_query_edges(&edges);
  EXPECT_EQ(n, 6);
  EXPECT_EQ(std::vector<int>(order, order + 6), (std::vector<int>{6, 3, 5, 2, 4, 1}));
  EXPECT_EQ(edges, 3);
  double c[2];
  ce_centroid_uv(c);
  EXPECT_DOUBLE_EQ(c[0], 1.0 / 3.0);

  // A kind outside 1..4 is refused and the current element stays.
  int before = error_count();
  std::string text = captured([&] { EXPECT_EQ(ce_define_element(5, cycle), 0); });
  EXPECT_EQ(text, " ***** ERROR:         element type =     5 in    ce_define_element\n"
                  "              Valid element type range is     1 to     4\n");
  EXPECT_EQ(error_count() - before, 1);
  EXPECT_EQ(ce->type, 3);
  EXPECT_EQ(ce->xyz[1][0], 3.0);
}

TEST(CeElement, ChoosingAMeshElement)
{
  captured([] {
    cd_clear_domain(1);
    const double p[4][3] = {{0, 0, 0}, {2, 0, 0}, {0, 3, 0}, {1, 1, 1}};
    for (int i = 0; i < 4; i++)
      cd_define_node(i + 1, p[i]);
    const int tri[3] = {2, 3, 4};
    const int odd[5] = {1, 2, 3, 4, 1};
    cd_define_element(1, 3, tri);
    cd_define_element(2, 5, odd);
  });
  CdModel *m = cd_model();
  // The second index is the local node counted from 0, not the mesh node: the 7.0 written at 2 is
  // expected at ce->u[2][0], which belongs to mesh node 4.
  m->u[1][2][0] = 7.0;
  m->phi[1][1] = 4.0;
  ASSERT_EQ(cd_choose_element(1), 1);
  const CeCurrent *ce = ce_current();
  EXPECT_EQ(ce->type, 1);
  EXPECT_EQ(ce->ngauss, 5);
  EXPECT_EQ(ce->nsing, 4);
  EXPECT_EQ(ce->element, 1);
  EXPECT_EQ(ce->global[0], 2);
  EXPECT_EQ(ce->xyz[0][0], 2.0);
  EXPECT_EQ(ce->xyz[1][1], 3.0);
  EXPECT_EQ(ce->xyz[2][2], 1.0);
  EXPECT_EQ(ce->u[2][0], 7.0);
  EXPECT_EQ(ce->phi[1], 4.0);

  EXPECT_EQ(captured([] { ce_dump(); }), " element 1 nodes 3\n"
                                         " params  0 type  1\n"
                                         " ngauss  5 nsing 4\n"
                                         " Stag    global    xyz\n"
                                         "         1         2   2.00000   0.00000   0.00000\n"
                                         "         2         3   0.00000   3.00000   0.00000\n"
                                         "         3         4   1.00000   1.00000   1.00000\n");

  // Five nodes are no element kind: reported, counted, the current element unchanged.
  int before = error_count();
  std::string text = captured([] { EXPECT_EQ(cd_choose_element(2), 0); });
  // The two numbers are the element and its type code, 50 for five nodes as in the table test. The
  // element is refused when it is chosen, not when it is defined.
  EXPECT_EQ(text, " Unknown element type 2 50\n");
  EXPECT_EQ(error_count() - before, 1);
  EXPECT_EQ(ce->element, 1);

  // A node number beyond the model is reported, not read.
  captured([] {
    const int far[3] = {2, 3, 200000};
    cd_define_element(3, 3, far);
  });
  before = error_count();
  text = captured([] { EXPECT_EQ(cd_choose_element(3), 0); });
  EXPECT_EQ(text, " ***** ERROR:                 node = 200000 in              element    3 "
                  "called by cd_choose_element\n"
                  "              Valid                 node range is     1 to     4\n");
  EXPECT_EQ(error_count() - before, 1);
  EXPECT_EQ(ce->element, 1);

  const double u[2][3] = {};
  // Element 1 is still current and has 3 nodes, so values for 2 nodes are refused.
  text = captured([&] { EXPECT_EQ(ce_define_u(u, 2), 0); });
  EXPECT_EQ(text, " ***** ERROR:                nodes =     2 in          ce_define_U expected "
                  "value =     3\n");
}

TEST(CeElement, ChoosingAMeshElementSetsUpItsGeometry)
{
  // A 6-node triangle with one mid-side node at 0.2 of its edge, one in the middle and one at
  // 0.9: the current element gets the quarter points, the mesh keeps its coordinates.
  captured([] {
    cd_clear_domain(1);
    const double p[6][3] = {{4, 0, 0}, {0, 4, 0}, {0, 0, 0}, {3.2, 0.8, 0}, {0, 2, 0}, {3.6, 0, 0}};
    for (int i = 0; i < 6; i++)
      cd_define_node(i + 1, p[i]);
    const int tri[6] = {1, 2, 3, 4, 5, 6};
    cd_define_element(1, 6, tri);
    int errors = 0;
    cd_finish_domain(&errors);
  });
  ASSERT_EQ(cd_choose_element(1), 1);
  const CeCurrent *ce = ce_current();
  // Node 4 sits at 0.2 of side 1-2 and goes to 0.25, which is (3, 1); node 6 sits at 0.9 of side
  // 3-1 and goes to 0.75, which is (3, 0). Both end a quarter of the side away from node 1, and
  // node 5 keeps its middle place.
  const double moved[3][3] = {{3, 1, 0}, {0, 2, 0}, {3, 0, 0}};
  for (int k = 0; k < 3; k++)
    for (int a = 0; a < 3; a++)
      EXPECT_NEAR(ce->xyz[3 + k][a], moved[k][a], 1e-12) << k << " " << a;
  EXPECT_EQ(cd_model()->xyz[4][0], 3.2);
  EXPECT_EQ(ce->global[3], 4);

  double size = 0.0;
  ce_query_size(&size);
  EXPECT_NEAR(size, std::sqrt(32.0), 1e-12);
  // The far set follows the regular order of the 6-node pair, 4 by 4 points.
  EXPECT_EQ(ce_geometry()->far.count, 16);
  // The nodes are the first points a projection finds.
  const double x[3] = {0.1, 0.1, 0.0};
  double xyz[3], uvw[3];
  // x lies in the plane of the element, yet the expected distance is not zero: it is the distance
  // to node 3 at the origin, sqrt(0.01 + 0.01), and the parameters returned are that node's (0,
  // 0).
  EXPECT_NEAR(ps_find_closest_point(x, xyz, uvw), std::sqrt(0.02), 1e-12);
  EXPECT_EQ(xyz[0], 0.0);
  EXPECT_EQ(uvw[0], 0.0);
  EXPECT_EQ(uvw[1], 0.0);
}

} // namespace
