// Mesh queries on a two-region block read from a command file, and the side and region
// predicates over tables of region pairs.
#include "model/cd_queries.h"

#include "mesh_fixture.h"
#include "model/cd_domain.h"
#include "model/cd_mesh.h"
#include "model/cd_read.h"
#include "tul_capture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Two unit cubes stacked along z: region 1 below, region 2 above, sharing the face z = 1
// (element 6, region 1 on side A). Every face lists its nodes counter-clockwise seen from
// its side B, so its normal points from side A to side B. Node 14 is defined but unused.
const char block_deck[] = R"(# two-region block of four-node faces
cd_clear_domain
 1
cd_region_properties
 1 2.5 0.25
cd_region_properties
 2 2.5 0.25
cd_define_node
 1 0 0 0
cd_define_node
 2 1 0 0
cd_define_node
 3 1 1 0
cd_define_node
 4 0 1 0
cd_define_node
 5 0 0 1
cd_define_node
 6 1 0 1
cd_define_node
 7 1 1 1
cd_define_node
 8 0 1 1
cd_define_node
 9 0 0 2
cd_define_node
 10 1 0 2
cd_define_node
 11 1 1 2
cd_define_node
 12 0 1 2
cd_define_node
 14 5 5 5
cd_define_element
 1 4 1 4 3 2
cd_element_regions
 1 1 0
cd_define_element
 2 4 1 2 6 5
cd_element_regions
 2 1 0
cd_define_element
 3 4 2 3 7 6
cd_element_regions
 3 1 0
cd_define_element
 4 4 3 4 8 7
cd_element_regions
 4 1 0
cd_define_element
 5 4 4 1 5 8
cd_element_regions
 5 1 0
cd_define_element
 6 4 5 6 7 8
cd_element_regions
 6 1 2
cd_define_element
 7 4 5 6 10 9
cd_element_regions
 7 2 0
cd_define_element
 8 4 6 7 11 10
cd_element_regions
 8 2 0
cd_define_element
 9 4 7 8 12 11
cd_element_regions
 9 2 0
cd_define_element
 10 4 8 5 9 12
cd_element_regions
 10 2 0
cd_define_element
 11 4 9 10 11 12
cd_element_regions
 11 2 0
cd_finish_domain
)";

void
read_block()
{
  cd_init_properties();
  FILE *f = tmpfile();
  fputs(block_deck, f);
  rewind(f);
  captured([&] { read_tul_file(f); });
  fclose(f);
}

class CdQueries : public testing::Test {
protected:
  void SetUp() override
  {
    read_block();
  }
};

TEST_F(CdQueries, NormalsAndEdgesAtEveryNodeOfTheBlock)
{
  // Outward normal of each element (from side A towards side B).
  const double normals[12][3] = {{0, 0, 0}, {0, 0, -1}, {0, -1, 0}, {1, 0, 0},
                                 {0, 1, 0}, {-1, 0, 0}, {0, 0, 1},  {0, -1, 0},
                                 {1, 0, 0}, {0, 1, 0},  {-1, 0, 0}, {0, 0, 1}};
  for (int e = 1; e <= 11; e++)
    for (int p = 1; p <= 4; p++) {
      double n[3], edge = 0;
      cd_normal_and_edge_at_node(e, p, n, &edge);
      for (int i = 0; i < 3; i++)
        EXPECT_NEAR(n[i], normals[e][i], 1e-15) << "element " << e << " position " << p;
      EXPECT_DOUBLE_EQ(edge, 1.0);
    }
}

TEST_F(CdQueries, ApproachVectorsAtNodes)
{
  const struct {
    int node;
    double v[3], min_cos;
  } cases[] = {
      // A corner of the lower cube: three faces.
      {1, {-1, -1, -1}, 1 / std::sqrt(3.0)},
      // A corner of the interface: the sides of both cubes and the interface itself.
      {5, {-2.0 / 3, -2.0 / 3, 1.0 / 3}, 1.0 / 3},
      {11, {1, 1, 1}, 1 / std::sqrt(3.0)},
  };
  for (const auto &c : cases) {
    double v[3], min_cos = -5;
    cd_vector_from_node(c.node, v, &min_cos);
    double len = std::sqrt(c.v[0] * c.v[0] + c.v[1] * c.v[1] + c.v[2] * c.v[2]);
    for (int i = 0; i < 3; i++)
      EXPECT_NEAR(v[i], c.v[i] / len, 1e-15) << "node " << c.node;
    EXPECT_NEAR(min_cos, c.min_cos, 1e-15) << "node " << c.node;
  }
  // A node without uses: the zero vector, the cosine untouched.
  double v[3] = {7, 7, 7}, min_cos = -5;
  cd_vector_from_node(14, v, &min_cos);
  EXPECT_EQ(v[0], 0.0);
  EXPECT_EQ(v[2], 0.0);
  EXPECT_EQ(min_cos, -5);

  // The vector's length is the shortest edge at the node: halve the block's x extent.
  captured([] {
    for (int n : {2, 3, 6, 7, 10, 11}) {
      const double *x = cd_model()->xyz[n];
      const double p[3] = {0.5, x[1], x[2]};
      cd_define_node(n, p);
    }
    int errors;
    cd_finish_domain(&errors);
  });
  cd_vector_from_node(11, v, &min_cos);
  double len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  EXPECT_NEAR(len, 0.5, 1e-15);
}

TEST_F(CdQueries, PositionsUsesAndLoops)
{
  int pos = -1;
  cd_find_position(6, 3, &pos);
  EXPECT_EQ(pos, 4);
  cd_find_position(1, 3, &pos);
  EXPECT_EQ(pos, 0);
  cd_find_position(1, 99, &pos);
  EXPECT_EQ(pos, 0);

  int total = 0;
  cd_query_total_uses(&total);
  EXPECT_EQ(total, 44);
  int cursor = 5, use, element, position, visited = 0;
  cd_init_use_loop(&cursor);
  while (cd_next_use(&cursor, &use, &element, &position)) {
    visited++;
    EXPECT_EQ(use, visited);
    int node = cd_model()->nodes[element][position - 1];
    EXPECT_EQ(node, cd_model()->use_node[use]);
  }
  EXPECT_EQ(visited, 44);
  EXPECT_EQ(cursor, 0);
  element = position = -3;
  EXPECT_EQ(valid_use(0, &element, &position), 0);
  EXPECT_EQ(valid_use(45, &element, &position), 0);
  EXPECT_EQ(element, -3);
  EXPECT_EQ(valid_use(44, &element, &position), 1);
  EXPECT_EQ(element, 11);
  EXPECT_EQ(position, 4);

  // Every number up to the highest, used or not (13 was never defined).
  int node = -1, count = 0;
  cd_init_node_loop(&cursor);
  while (cd_next_node(&cursor, &node))
    EXPECT_EQ(node, ++count);
  EXPECT_EQ(count, 14);
  EXPECT_EQ(node, 0);
  EXPECT_EQ(cursor, 0);

  // A node listed twice in one element: the last position.
  captured([] {
    add_element(12, {1, 2, 1});
    int errors;
    cd_finish_domain(&errors);
  });
  cd_find_position(1, 12, &pos);
  EXPECT_EQ(pos, 3);
}

TEST_F(CdQueries, NodesBetweenRegions)
{
  const struct {
    int node;
    int biregion, multiregion, regions;
  } cases[] = {
      {1, 0, 0, 2},  // region 1 and the exterior
      {5, 1, 1, 3},  // regions 0, 1 and 2 meet on the interface
      {9, 0, 0, 2},  // region 2 and the exterior
      {14, 0, 0, 0}, // no uses
  };
  for (const auto &c : cases) {
    int count = -1;
    EXPECT_EQ(biregion_node(c.node), c.biregion) << c.node;
    EXPECT_EQ(multiregion_node(c.node, &count), c.multiregion) << c.node;
    EXPECT_EQ(count, c.regions) << c.node;
  }
  // A node used only by elements between regions 1 and 2 is biregion but not multiregion.
  captured([] {
    add_node(20, 0, 0, 9);
    add_node(21, 1, 0, 9);
    add_node(22, 0, 1, 9);
    add_node(23, 1, 1, 9);
    add_element(12, {20, 21, 22}, 1, 2);
    add_element(13, {21, 23, 22}, 2, 1);
    int errors;
    cd_finish_domain(&errors);
  });
  int count = -1;
  EXPECT_EQ(biregion_node(21), 1);
  EXPECT_EQ(multiregion_node(21, &count), 0);
  EXPECT_EQ(count, 2);
}

TEST(CdSides, PredicatesOverRegionPairs)
{
  const struct {
    int a, b;
    int exterior, region, orient_a, orient_b, bc_side, side, other;
  } cases[] = {
      {1, 0, 1, 1, 1, -1, 2, 1, 2},
      {0, 3, 1, 3, 1, -1, 1, 2, 1},
      {0, 0, 1, 0, 1, 1, 2, 1, 2},
      {1, 2, 0, -1, 1, -1, 0, 2, 1},
  };
  for (const auto &c : cases) {
    captured([&] {
      cd_clear_domain(0);
      add_node(1, 0, 0, 0);
      add_node(2, 1, 0, 0);
      add_node(3, 0, 1, 0);
      add_element(1, {1, 2, 3}, c.a, c.b);
    });
    const std::string label = std::to_string(c.a) + "/" + std::to_string(c.b);
    EXPECT_EQ(exterior_element(1), c.exterior) << label;
    EXPECT_EQ(interior_element(1), !c.exterior) << label;
    EXPECT_EQ(region_el(1), c.region) << label;
    EXPECT_EQ(region_orientation(c.a, 1), c.orient_a) << label;
    EXPECT_EQ(region_orientation(c.b, 1), c.orient_b) << label;
    EXPECT_EQ(region_orientation(7, 1), 0) << label;
    int side = -1, other = -1;
    cd_get_bc_side(1, &side);
    EXPECT_EQ(side, c.bc_side) << label;
    cd_get_sides(1, &side, &other);
    EXPECT_EQ(side, c.side) << label;
    EXPECT_EQ(other, c.other) << label;
  }
  // An element not in use: no side, not exterior, and so interior.
  int side = -1, other = -1;
  cd_get_bc_side(2, &side);
  EXPECT_EQ(side, 0);
  cd_get_sides(2, &side, &other);
  EXPECT_EQ(side, 2);
  EXPECT_EQ(other, 1);
  EXPECT_EQ(exterior_element(2), 0);
  EXPECT_EQ(interior_element(2), 1);
  EXPECT_EQ(region_el(2), -1);
  EXPECT_EQ(interior_region(0), 0);
  EXPECT_EQ(interior_region(4), 1);
}

TEST(CdSides, CrackElementsHaveAMateOtherThanThemselves)
{
  crack_fixture();
  captured([] {
    int errors;
    cd_finish_domain(&errors);
  });
  EXPECT_EQ(crack_element(1), 1);
  EXPECT_EQ(crack_element(2), 1);
  EXPECT_EQ(crack_element(3), 0);
  EXPECT_EQ(crack_element(4), 0);
  EXPECT_EQ(crack_element(7), 0);
}

TEST(CdSides, ShapeIndicesAndNodeUses)
{
  crack_fixture();
  finish();
  const int nodes[3] = {3, 11, 1};
  int idx[3];
  EXPECT_EQ(cd_find_shape_indices(1, 3, nodes, idx), 2);
  EXPECT_EQ(idx[0], 3);
  EXPECT_EQ(idx[1], 0);
  EXPECT_EQ(idx[2], 1);
  EXPECT_EQ(cd_find_shape_indices(99, 3, nodes, idx), 0);

  // Count first, then fill: node 3 is used by elements 1, 2, 5 and 6.
  int count = -1;
  EXPECT_EQ(cd_node_uses(3, &count, nullptr), 1);
  ASSERT_EQ(count, 4);
  int uses[4], element, position;
  EXPECT_EQ(cd_node_uses(3, &count, uses), 1);
  for (int u : uses) {
    ASSERT_EQ(valid_use(u, &element, &position), 1);
    EXPECT_EQ(cd_model()->nodes[element][position - 1], 3);
  }
  EXPECT_EQ(cd_node_uses(11, &count, uses), 0);
  EXPECT_EQ(count, 0);
}

// The fixture's faces 1 and 2 bound region 1 on both sides with the same orientation, and
// faces 5 and 6 likewise: each pair is reported once from each side. Turning one face of
// each pair gives a clean surface.
TEST(CdSides, CrackSurfaceCheckFindsFacesOfTheSameOrientation)
{
  crack_fixture();
  finish();
  const int before = error_count();
  int faults = -1;
  const std::string text = captured([&] { faults = cd_check_crack_surface(); });
  EXPECT_EQ(faults, 4);
  EXPECT_EQ(error_count() - before, 4);
  EXPECT_NE(text.find(" Crack faces with the same orientation, element 1"), std::string::npos);

  captured([] {
    const int turned[4] = {5, 4, 3, 6};
    cd_define_element(2, 4, turned);
    const int turned6[3] = {3, 14, 12};
    cd_define_element(6, 3, turned6);
  });
  finish();
  captured([&] { faults = cd_check_crack_surface(); });
  EXPECT_EQ(faults, 0);

  const std::string listing = captured([] { cd_dump_crack(); });
  EXPECT_NE(listing.find("   element 1 mate 2\n"), std::string::npos);
  EXPECT_NE(listing.find(" Crack elements 4\n"), std::string::npos);
  EXPECT_NE(listing.find("   4 tip 0\n"), std::string::npos);
}

// Thin curved quadratic elements, each alone in a model: a sector of a flat ring r in
// [1, 1 + w] (curved in its own plane, as a row along a crack front) or of a cylinder of radius
// 1 with height w (curved across its surface), as quadrilaterals and as triangles, with the
// mid-side nodes next to the edge s = 0 at the quarter points or not, in both node orders, with
// exact and with rounded coordinates. At
// every node the normal has the sense of the analytic surface normal X_s x X_t of the element's
// (s, t) map; on the flat ring it is the plane's normal exactly, on the cylinder within 45
// degrees of it (the normal through the node, its predecessor and the centroid tilts with the
// curvature across the element; beyond that the surface's own is taken).
TEST(CdQueriesThin, NormalsOfThinCurvedElementsFollowTheSurface)
{
  struct Surface {
    bool flat;
    void at(double s, double t, double w, double span, double x[3], double n[3]) const
    {
      const double phi = span * t, c = std::cos(phi), si = std::sin(phi);
      if (flat) {
        const double r = 1.0 + w * s;
        x[0] = r * c, x[1] = r * si, x[2] = 0.0;
        n[0] = 0.0, n[1] = 0.0, n[2] = 1.0; // radial x tangential
      } else {
        x[0] = c, x[1] = si, x[2] = w * s;
        n[0] = -c, n[1] = -si, n[2] = 0.0; // axial x tangential
      }
    }
  };
  // (s, t) of the corners and mid-sides in storage order, counter-clockwise; the quarter-point
  // variant moves the mid-sides of the edges leaving s = 0 to a quarter of their length. The
  // triangle has its edge on s = 0 and its apex on s = 1 (no quarter points: on so thin a
  // triangle they would fold it).
  const double quad[8][2] = {{0, 0},   {1, 0},   {1, 1},   {0, 1},
                             {0.5, 0}, {1, 0.5}, {0.5, 1}, {0, 0.5}};
  const double quad_qp[8][2] = {{0, 0},    {1, 0},   {1, 1},    {0, 1},
                                {0.25, 0}, {1, 0.5}, {0.25, 1}, {0, 0.5}};
  const double tri[6][2] = {{0, 0}, {1, 0.5}, {0, 1}, {0.5, 0.25}, {0.5, 0.75}, {0, 0.5}};
  const struct {
    int nodes;
    const double (*st)[2];
  } shapes[] = {{8, quad}, {8, quad_qp}, {6, tri}};
  // Node order read backwards along the boundary cycle: corners 1, n, ..., 2, then the
  // mid-sides of the reversed edges.
  const int reverse8[8] = {0, 3, 2, 1, 7, 6, 5, 4};
  const int reverse6[6] = {0, 2, 1, 5, 4, 3};
  const double pi = std::acos(-1.0);
  int checked = 0;
  for (bool flat : {true, false})
    for (const auto &shape : shapes)
      for (double w : {0.003, 0.01, 0.05, 0.3})
        for (int sectors : {2, 6, 24})
          for (bool reversed : {false, true})
            for (bool rounded : {false, true}) {
              // Corners of a fraction of a degree leave a triangle no normal to speak of there.
              if (shape.nodes == 6 && w < 0.01)
                continue;
              const Surface surf{flat};
              const double span = 0.5 * pi / sectors;
              const int n = shape.nodes;
              int order[8];
              for (int k = 0; k < n; k++)
                order[k] = !reversed ? k : n == 8 ? reverse8[k] : reverse6[k];
              double expected[8][3];
              captured([&] {
                cd_clear_domain(0);
                for (int k = 0; k < n; k++) {
                  const double *st = shape.st[order[k]];
                  double x[3];
                  surf.at(st[0], st[1], w, span, x, expected[k]);
                  for (double &c : expected[k])
                    c = reversed ? -c : c;
                  // Coordinates written with six decimals, as the mesher's decks have them:
                  // the tangents at a quarter-point node are then rounding, not zero.
                  if (rounded)
                    for (double &c : x)
                      c = std::round(c * 1e6) / 1e6;
                  add_node(k + 1, x[0], x[1], x[2]);
                }
                std::vector<int> ids(n);
                for (int k = 0; k < n; k++)
                  ids[k] = k + 1;
                cd_define_element(1, n, ids.data());
                cd_element_regions(1, 1, 0);
                int errors;
                cd_finish_domain(&errors);
              });
              for (int p = 1; p <= n; p++) {
                double normal[3], edge = 0.0;
                const std::string text =
                    captured([&] { cd_normal_and_edge_at_node(1, p, normal, &edge); });
                const double *e = expected[p - 1];
                const double cosine = normal[0] * e[0] + normal[1] * e[1] + normal[2] * e[2];
                SCOPED_TRACE(testing::Message()
                             << (flat ? "ring" : "cylinder") << " nodes " << n
                             << (shape.st == quad_qp ? " quarter points" : "") << " w " << w
                             << " sectors " << sectors << (reversed ? " reversed" : "")
                             << (rounded ? " rounded" : "") << " position " << p << " normal "
                             << normal[0] << " " << normal[1] << " " << normal[2]);
                EXPECT_EQ(text, "");
                EXPECT_GT(cosine, flat ? 1.0 - 1e-12 : 0.7);
                checked++;
              }
            }
  EXPECT_EQ(checked, 2 * (8 * 4 + 8 * 4 + 6 * 3) * 3 * 2 * 2);
}

// A collinear triangle: node, predecessor and centroid on one line.
void
normal_of_degenerate_element()
{
  tul_set_output(stderr);
  cd_clear_domain(0);
  add_node(1, 0, 0, 0);
  add_node(2, 1, 0, 0);
  add_node(3, 2, 0, 0);
  add_element(1, {1, 2, 3});
  int errors;
  cd_finish_domain(&errors);
  double n[3], edge;
  cd_normal_and_edge_at_node(1, 2, n, &edge);
  std::exit(0);
}

TEST(CdQueriesDeath, DegenerateNormalHaltsTheRun)
{
  EXPECT_EXIT(normal_of_degenerate_element(), testing::ExitedWithCode(1),
              "ERROR:  Normal vec error , node 1\n"
              "  shape, ccwpos 2 2 2 1 3\n"
              " cd_normal_and_edge_at_node e,s,node= 1 2 2\n"
              "(.|\n)*   Centroid(.|\n)*TUL HALTING DUE TO ERRORS");
}

} // namespace
