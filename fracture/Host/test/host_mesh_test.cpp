// The meshes of penny cracks that the run writes into its deck (read back from the deck; the
// stand-in solver fails, so the run stops after writing it): a round crack face of one polygon
// is meshed unstructured, not mapped between four of its nearly straight corners; with a front
// size the internal penny crack's annulus is mapped into rows along the front, the first row as
// wide as the front size, and the mid-side nodes of the front edges lie on the circular front;
// an elliptical front keeps its first row as wide as the front size between the axes too.

#include "Host/host_run.h"
#include "Host/test/host_run_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

struct P3 {
  double x, y, z;
};

struct Deck {
  std::map<int, P3> nodes;
  std::vector<std::vector<int>> elements; ///< node numbers: corners, then mid-side nodes
};

Deck
read_deck(const std::string &path)
{
  Deck d;
  std::ifstream in(path);
  std::string key;
  while (in >> key) {
    if (key == "cd_define_node") {
      int n = 0;
      P3 p{};
      in >> n >> p.x >> p.y >> p.z;
      d.nodes[n] = p;
    } else if (key == "cd_define_element") {
      int e = 0, count = 0;
      in >> e >> count;
      std::vector<int> ids(static_cast<size_t>(count));
      for (int &i : ids)
        in >> i;
      d.elements.push_back(ids);
    }
  }
  return d;
}

// The elements of the crack plane z = 0 (both faces of the crack).
std::vector<std::vector<P3>>
crack_elements(const Deck &d)
{
  std::vector<std::vector<P3>> out;
  for (const std::vector<int> &ids : d.elements) {
    std::vector<P3> pts;
    bool flat = true;
    for (int i : ids) {
      const P3 p = d.nodes.at(i);
      flat = flat && std::fabs(p.z) < 1e-6;
      pts.push_back(p);
    }
    if (flat)
      out.push_back(pts);
  }
  return out;
}

// The largest corner angle of an element's corners, in degrees.
double
widest_corner(const std::vector<P3> &el)
{
  const size_t m = el.size() == 8 || el.size() == 4 ? 4 : 3;
  double widest = 0;
  for (size_t k = 0; k < m; k++) {
    const P3 a = el[(k + m - 1) % m], b = el[k], c = el[(k + 1) % m];
    const double ux = a.x - b.x, uy = a.y - b.y, vx = c.x - b.x, vy = c.y - b.y;
    const double cosine = (ux * vx + uy * vy) / (std::hypot(ux, uy) * std::hypot(vx, vy));
    widest = std::max(widest, std::acos(std::max(-1.0, std::min(1.0, cosine))) * 180 / kPi);
  }
  return widest;
}

double
radius(const P3 &p)
{
  return std::hypot(p.x, p.y);
}

// The block [-5, 5]^3 with the crack record, and a quadratic job (quadrilaterals or triangles)
// of the block's mesh size 2.5 with the further lines, written into dir.
void
write_penny(const std::string &dir,
            const std::string &crack,
            const std::string &more,
            const std::string &element = "quad")
{
  host_write(dir + "/penny.dat", host_box_records(-5, 5, -5, 5, -5, 5) + crack + "END -1\n");
  host_write(dir + "/penny.job", "geometry penny.dat\n"
                                 "element " +
                                     element +
                                     "\n"
                                     "order quadratic\n"
                                     "mesh_size 2.5\n"
                                     "bc face 0 0 -5 t=0 t=0 t=-100\n"
                                     "bc face 0 0 5 t=0 t=0 t=100\n"
                                     "bc vertex -5 -5 -5 u=0 u=0 u=0\n"
                                     "bc vertex 5 -5 -5 t=0 u=0 u=0\n"
                                     "bc vertex -5 5 -5 t=0 t=0 u=0\n" +
                                     more);
}

class HostMesh : public HostRun {
protected:
  // The deck of the run, whose solver fails.
  Deck deck(const std::string &crack, const std::string &more, const std::string &element = "quad")
  {
    write_penny(dir(), crack, more, element);
    use_stand_in(1);
    const HostRunResult r = run("penny.job");
    EXPECT_EQ(r.status, HostExitSolverStatus) << r.err;
    err = r.err;
    return read_deck(at("penny_STEP_1.tul"));
  }
  std::string err; ///< the last run's standard error
};

// The polygon of 32 sides on the unit circle (kind 7).
std::string
polygon_crack()
{
  std::string s = "penny 7\n32\n";
  for (int k = 0; k < 32; k++) {
    char line[80];
    std::snprintf(line, sizeof line, "%.7f %.7f 0\n", std::cos(2 * kPi * k / 32),
                  std::sin(2 * kPi * k / 32));
    s += line;
  }
  return s;
}

TEST_F(HostMesh, RoundCrackFaceIsMeshedUnstructuredWithoutFlatCorners)
{
  // Mapped between four of its vertices (each 168.75 degrees), the face got front elements
  // with corners of 15 to 20 and 156 to 169 degrees; unstructured, none is wider than 140.
  const Deck d = deck(polygon_crack(), "crack_mesh_size 0.1\n");
  const std::vector<std::vector<P3>> crack = crack_elements(d);
  ASSERT_GT(crack.size(), 200u);
  double widest = 0;
  for (const std::vector<P3> &el : crack)
    widest = std::max(widest, widest_corner(el));
  std::printf("round crack face: %zu elements, widest corner %.1f degrees\n", crack.size(), widest);
  EXPECT_LT(widest, 150.0);
}

// Quadratic triangles keep the first row in quarter-point quadrilaterals (a triangle between
// coincident crack faces on a curved front has no true quarter-point map: K_I was 5 to 7 % off);
// behind it the triangles' diagonals follow the front round, so that every node of the row's
// inner side is a corner of as many triangles on each face, where two mapped faces meet too (two
// or four triangles there, three elsewhere, moved K_I by 0.8 to 2 % at those nodes). The run
// warns of triangles only where they line a front.
TEST_F(HostMesh, InternalPennyIsMappedIntoRowsAlongTheCurvedFront)
{
  for (const char *element : {"quad", "tri"}) {
    SCOPED_TRACE(element);
    const bool tri = std::string(element) == "tri";
    const Deck d = deck("penny 10\n0 0 0\n1 0 0\n0 1 0\n-1 0 0\n0 -1 0\n",
                        "crack_mesh_size 0.2\nfront_size 0.05\n", element);
    EXPECT_EQ(err.find("quadratic triangles along its fronts"), std::string::npos) << err;
    const std::vector<std::vector<P3>> crack = crack_elements(d);
    int front = 0, at_front = 0;
    double widest = 0;
    // Triangles about each node of the first row's inner side, by place (both faces).
    std::map<std::pair<long, long>, int> fan;
    for (const std::vector<P3> &el : crack) {
      int touching = 0;
      for (const P3 &p : el)
        touching += std::fabs(radius(p) - 1) < 1e-4;
      at_front += touching > 0;
      if (el.size() == 6) {
        for (size_t k = 0; k < 3; k++)
          if (std::fabs(radius(el[k]) - 0.95) < 5e-4)
            fan[{std::lround(el[k].x * 1e5), std::lround(el[k].y * 1e5)}]++;
        continue;
      }
      // The inner disc, meshed unstructured, may hold triangles; the rows are quadrilaterals.
      if (el.size() != 8)
        continue;
      int on = 0;
      for (int k = 0; k < 4; k++)
        on += std::fabs(radius(el[size_t(k)]) - 1) < 1e-4;
      if (on != 2)
        continue;
      front++;
      widest = std::max(widest, widest_corner(el));
      // Corners k, k + 1 on the front; the mid-side node between them on the circle, the other
      // two corners 0.05 behind, the mid-side nodes of the sides at their quarter points.
      for (int k = 0; k < 4; k++) {
        const P3 &a = el[size_t(k)], &b = el[size_t((k + 1) % 4)], &mid = el[size_t(4 + k)];
        const bool fa = std::fabs(radius(a) - 1) < 1e-4, fb = std::fabs(radius(b) - 1) < 1e-4;
        // On the chord it would be at cos(pi / 32) = 0.9952. The rim's quarter arcs are cubic
        // splines with free ends through 33 points of the circle (through nine they fell 1.8e-3
        // inside it halfway between their first two points, where the mid-side nodes of the
        // elements at the arcs' ends stood).
        if (fa && fb) {
          EXPECT_NEAR(radius(mid), 1.0, 3e-4) << "front edge mid-side node";
        } else if (fa || fb) {
          EXPECT_NEAR(radius(mid), 1 - 0.05 / 4, 5e-4) << "quarter point";
        }
        if (!fa) {
          EXPECT_NEAR(radius(a), 0.95, 5e-4) << "corner behind the front";
        }
      }
    }
    // 32 elements along the front on each face of the crack, and no other touches the front.
    EXPECT_EQ(front, 64);
    EXPECT_EQ(at_front, 64);
    // Nearly rectangles: the corners of a sector of 11.25 degrees.
    EXPECT_LT(widest, 100.0);
    if (tri) {
      ASSERT_EQ(fan.size(), 32u);
      for (auto [place, n] : fan)
        EXPECT_EQ(n, 6) << "triangles about the node at (" << place.first * 1e-5 << ", "
                        << place.second * 1e-5 << ")";
    } else {
      EXPECT_TRUE(fan.empty());
    }
  }
}

// A crack face that is not mapped into rows along its front (a polygon's, meshed unstructured)
// keeps its quadratic triangles on the front, and the run says so.
TEST_F(HostMesh, TrianglesLeftOnAFrontAreWarnedOf)
{
  const Deck d = deck(polygon_crack(), "crack_mesh_size 0.2\n", "tri");
  EXPECT_NE(err.find("fr_run: warning: crack 0: quadratic triangles along its fronts"),
            std::string::npos)
      << err;
  int on_front = 0;
  for (const std::vector<P3> &el : crack_elements(d))
    if (el.size() == 6)
      for (size_t k = 0; k < 3; k++)
        on_front +=
            std::fabs(radius(el[k]) - 1) < 1e-4 && std::fabs(radius(el[(k + 1) % 3]) - 1) < 1e-4;
  EXPECT_GT(on_front, 0) << "triangles with a side on the front";
}

TEST_F(HostMesh, InnerTrianglesOfAnOddSegmentCountAreMeshedToo)
{
  // Segments of 0.35: two along each radius of the inner triangles and three along their arc,
  // an odd count round them that the all-quadrilateral mesher refuses; the retry with other
  // quadtree factors and triangles meshes them.
  const Deck d = deck("penny 10\n0 0 0\n1 0 0\n0 1 0\n-1 0 0\n0 -1 0\n",
                      "crack_mesh_size 0.35\nfront_size 0.05\n");
  const std::vector<std::vector<P3>> crack = crack_elements(d);
  int inner = 0;
  for (const std::vector<P3> &el : crack) {
    double far = 0;
    for (const P3 &p : el)
      far = std::max(far, radius(p));
    if (far < 0.5 + 1e-4)
      inner++;
  }
  EXPECT_GT(inner, 8) << "elements inside radius 1/2, both faces";
}

// The ellipses of aspect 1:3 and 2:3 (the penny record, rim points on the axes): the first row's
// inner corners lie front_size behind their front corners at every point of the front and square
// to it, and the quarter points of the row's sides follow them. Mapped between the two axes,
// whose sides start front_size from the front, the row ran up to a fifth deeper or shallower
// between them, and the opening was read there.
TEST_F(HostMesh, EllipticalFrontKeepsItsFirstRowFrontSizeWide)
{
  constexpr double kW = 0.025;
  for (const char *minor : {"0.333333333", "0.666666667"}) {
    SCOPED_TRACE(minor);
    const std::string rim =
        std::string("penny 10\n0 0 0\n1 0 0\n0 ") + minor + " 0\n-1 0 0\n0 -" + minor + " 0\n";
    const Deck d = deck(rim, "crack_mesh_size 0.15\nfront_size 0.025\n");
    const std::vector<std::vector<P3>> crack = crack_elements(d);
    // The front's nodes are the crack plane's only nodes that both faces share: every other
    // place holds one node of each face.
    std::map<std::pair<long, long>, std::set<int>> nodes_at;
    auto place = [](const P3 &p) {
      return std::make_pair(std::lround(p.x * 1e6), std::lround(p.y * 1e6));
    };
    for (const std::vector<int> &ids : d.elements) {
      bool flat = true;
      for (int i : ids)
        flat = flat && std::fabs(d.nodes.at(i).z) < 1e-6;
      if (flat)
        for (int i : ids)
          nodes_at[place(d.nodes.at(i))].insert(i);
    }
    auto on_front = [&](const P3 &p) { return nodes_at[place(p)].size() == 1; };
    // The front's neighbours of each front corner, and the sides leaving it with their quarter
    // points (the inner corner, the quarter point).
    std::map<std::pair<long, long>, std::vector<P3>> neighbours;
    std::vector<std::tuple<P3, P3, P3>> sides;
    int rows = 0;
    for (const std::vector<P3> &el : crack) {
      if (el.size() != 8)
        continue;
      for (int k = 0; k < 4; k++) {
        const P3 &a = el[size_t(k)], &b = el[size_t((k + 1) % 4)];
        const P3 &c = el[size_t((k + 2) % 4)], &dd = el[size_t((k + 3) % 4)];
        if (!on_front(a) || !on_front(b) || on_front(c) || on_front(dd))
          continue;
        rows++;
        neighbours[place(a)].push_back(b);
        neighbours[place(b)].push_back(a);
        sides.emplace_back(a, dd, el[size_t(4 + (k + 3) % 4)]);
        sides.emplace_back(b, c, el[size_t(4 + (k + 1) % 4)]);
      }
    }
    double worst_depth = 0, worst_square = 0;
    for (auto [f, in, q] : sides) {
      const double dx = in.x - f.x, dy = in.y - f.y, l = std::hypot(dx, dy);
      worst_depth = std::max(worst_depth, std::fabs(l - kW) / kW);
      EXPECT_NEAR(q.x, f.x + dx / 4, 1e-5) << "quarter point";
      EXPECT_NEAR(q.y, f.y + dy / 4, 1e-5) << "quarter point";
      // Square to the front's direction there, the mean of its two segments' (each element on
      // each face gives the segment once more).
      const std::vector<P3> &n = neighbours[place(f)];
      ASSERT_EQ(n.size(), 4u);
      double tx = 0, ty = 0;
      for (const P3 &o : n) {
        const double ox = o.x - f.x, oy = o.y - f.y, ol = std::hypot(ox, oy);
        // Towards the first neighbour counts plus, away from it minus.
        const bool same = std::hypot(o.x - n[0].x, o.y - n[0].y) < 1e-9;
        tx += (same ? 1 : -1) * ox / ol;
        ty += (same ? 1 : -1) * oy / ol;
      }
      worst_square =
          std::max(worst_square, std::fabs(dx * tx + dy * ty) / (l * std::hypot(tx, ty)));
    }
    std::printf("ellipse b/a %s: %d first-row elements, depth within %.2f%% of front_size, "
                "sides square to the front within %.3f\n",
                minor, rows, 100 * worst_depth, worst_square);
    EXPECT_GT(rows, 60);
    EXPECT_LT(worst_depth, 0.01);
    EXPECT_LT(worst_square, 0.01);
  }
}

} // namespace
