/*
 * Checks the reader's entity records against values computed independently here. Read runs a whole
 * stream through the reader with collect as the handler, so copies of the curve, surface, arc,
 * vertex, edge and spline records end up in a Collected and the messages in echo. The tests then
 * call each record's own evaluate and compare it with known numbers or with curve_ref and
 * surface_ref, which pass the same knots and weighted control points to de_boor. Two tests write
 * their input by hand; the third reads real files and also compares the directory with the raw
 * bytes.
 */
#include "Iges/iges_entities.h"
#include "Iges/igeslib.h"

#include "iges_fixture.h"

#include "Utl/test/echo_capture.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

using namespace igestest;

namespace {

// --- An independent evaluator: de Boor's algorithm on homogeneous control points, from the
// definition of the rational B-spline entities (degree p, knots t, span k with t[k] <= x <
// t[k + 1], the last non-empty span at the right end).

using H = std::array<double, 4>;

int
span_of(const std::vector<double> &t, int p, int last, double x)
{
  int k = p;
  // The half-open test passes over the empty spans of repeated knots: with knots 0 0 1 1 2 2, p =
  // 1 and x = 1, spans 1 and 2 fail and k becomes 3.
  for (int i = p; i <= last; ++i)
    if (t[size_t(i)] <= x && t[size_t(i)] < t[size_t(i) + 1])
      k = i;
  return k;
}

// Needs at least p + 1 control points and ctrl.size() + p knots. The result is still homogeneous,
// so the caller divides by the fourth component.
H
de_boor(const std::vector<double> &t, int p, const std::vector<H> &ctrl, double x)
{
  const int last = int(ctrl.size()) - 1;
  const int k = span_of(t, p, last, x);
  std::vector<H> d(size_t(p) + 1);
  // Only the p + 1 control points k - p to k influence span k.
  for (int j = 0; j <= p; ++j)
    d[size_t(j)] = ctrl[size_t(j + k - p)];
  // Within a round j runs downwards because d[j - 1] must still hold the value of the previous
  // round when d[j] is blended from it.
  for (int r = 1; r <= p; ++r)
    for (int j = p; j >= r; --j) {
      const double lo = t[size_t(j + k - p)], hi = t[size_t(j + 1 + k - r)];
      // Coinciding knots would divide by zero; a = 0 takes the left point instead. With knots 0 0
      // 1 1, p = 1 and x = 0.25, lo = 0 and hi = 1 give a = 0.25, so the result is 0.75 of the
      // first point plus 0.25 of the second.
      const double a = hi == lo ? 0.0 : (x - lo) / (hi - lo);
      for (int c = 0; c < 4; ++c)
        d[size_t(j)][c] = (1 - a) * d[size_t(j) - 1][c] + a * d[size_t(j)][c];
    }
  return d[size_t(p)];
}

// With the weight multiplied in and carried along as the fourth component, a rational curve
// becomes an ordinary spline in four dimensions, and one division at the end recovers the point.
H
homog(double w, double x, double y, double z)
{
  return {w * x, w * y, w * z, w};
}

std::array<double, 3>
curve_ref(const IgesBSplCrvData &c, double v)
{
  std::vector<H> ctrl;
  for (size_t i = 0; i < c.W.size(); ++i)
    ctrl.push_back(homog(c.W[i], c.X[i], c.Y[i], c.Z[i]));
  const H h = de_boor(c.T, c.m, ctrl, v);
  return {h[0] / h[3], h[1] / h[3], h[2] / h[3]};
}

// Reduces each row of control points along u with the knots S, then the resulting column along v
// with the knots T. The column stays homogeneous in between, since dividing early would lose the
// weights the second pass needs.
std::array<double, 3>
surface_ref(const IgesBSplSurfData &s, double u, double v)
{
  std::vector<H> col;
  const size_t row = size_t(s.k1) + 1;
  for (size_t i = 0; i <= size_t(s.k2); ++i) {
    std::vector<H> ctrl;
    for (size_t j = 0; j < row; ++j) {
      // The u index runs fastest: with k1 = 3 a row has 4 points, and i = 2, j = 1 is element 9.
      const size_t a = i * row + j;
      ctrl.push_back(homog(s.W[a], s.X[a], s.Y[a], s.Z[a]));
    }
    col.push_back(de_boor(s.S, s.m1, ctrl, u));
  }
  const H h = de_boor(s.T, s.m2, col, v);
  return {h[0] / h[3], h[1] / h[3], h[2] / h[3]};
}

struct Collected {
  std::vector<IgesBSplCrvData> curves;
  std::vector<IgesBSplSurfData> surfaces;
  std::vector<IgesCircArcData> arcs;
  std::vector<IgesVertexData> vertices;
  std::vector<IgesEdgeData> edges;
  std::vector<IgesParamSplCrvData> splines;
  std::map<int, int> calls;
};

// The type number alone decides what rec is cast to, so each branch must name the record struct
// that belongs to its type. Every call is counted first, including types whose records are not
// kept.
void
collect(int type, void *cd, void *rec)
{
  auto &c = *static_cast<Collected *>(cd);
  ++c.calls[type];
  if (type == 126)
    c.curves.push_back(*static_cast<IgesBSplCrvData *>(rec));
  if (type == 128)
    c.surfaces.push_back(*static_cast<IgesBSplSurfData *>(rec));
  if (type == 100)
    c.arcs.push_back(*static_cast<IgesCircArcData *>(rec));
  if (type == 502)
    c.vertices.push_back(*static_cast<IgesVertexData *>(rec));
  if (type == 504)
    c.edges.push_back(*static_cast<IgesEdgeData *>(rec));
  if (type == 112)
    c.splines.push_back(*static_cast<IgesParamSplCrvData *>(rec));
}

// Reads one stream on construction and owns the file data until destruction; the stream itself
// stays the caller's to close. The handlers are given the address of got, so the object has to
// stay in place while the stream is read.
struct Read {
  Collected got;
  igesFileData file{};
  std::string echo;
  explicit Read(FILE *f)
  {
    testecho::Capture cap;
    IgesResetReader();
    // Registering a handler does not make a type a handled one: the real-file test still expects
    // an "Unhandled type" message for types outside its list.
    for (int t = 0; t < 600; ++t)
      IgesRegisterHandler(t, collect, &got);
    read_all(f, &file);
    echo = cap.text();
    IgesResetReader();
  }
  ~Read()
  {
    IgesFreeFileData(&file);
  }
};

std::string
file_bytes(const std::string &path)
{
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The type field of every directory entry, counted from the file's own bytes.
std::map<int, int>
directory_types(const std::string &bytes)
{
  // Dropping line ends and other control characters leaves an unbroken run of 80-column records,
  // whatever line ending the file uses.
  std::string printable;
  for (char c : bytes)
    if (c >= 0x20 && c <= 0x7e)
      printable += c;
  std::map<int, int> count;
  bool odd = true;
  for (size_t i = 0; i + 80 <= printable.size(); i += 80) {
    if (printable[i + 72] != 'D')
      continue;
    // A directory entry takes two lines and both begin with the type, so only the first of each
    // pair is counted. The flag flips on D lines alone, which keeps the pairs together.
    if (odd)
      ++count[std::stoi(printable.substr(i, 8))];
    odd = !odd;
  }
  return count;
}

const char *const kRealFiles[] = {"BUC50025.igs",
                                  "Disc.igs",
                                  "OCC26138_Torus.igs",
                                  "OCC8842_cone_CATIA.igs",
                                  "OCC8842_cone_Ideas.igs",
                                  "OCC8842_cylinder_CATIA.igs",
                                  "OCC8842_cylinder_Ideas.igs",
                                  "bad_header.igs",
                                  "bug23171_tube_surf.igs",
                                  "bug23591_VZ-387.igs",
                                  "bug24012_face.igs",
                                  "bug24012_line.igs",
                                  "bug27069_points-with-comments.igs"};

std::string
real_path(const char *name)
{
  return std::string(ZR_IGES_REAL_DATA) + "/" + name;
}

TEST(IgesEvaluators, BasisAndSplineSegments)
{
  // Order 2 means degree 1. The knot pointer selects the function: t gives 1 - x, hence 0.75 at
  // 0.25, and t + 1 gives x.
  const double t[] = {0, 0, 1, 1};
  EXPECT_EQ(BSplBasis(2, 1.0, t + 1), 1.0); // the last function at the end
  EXPECT_EQ(BSplBasis(2, 1.0, t), 0.0);
  EXPECT_EQ(BSplBasis(2, 0.25, t), 0.75);
  // Cubic Bernstein values at 0.5 from knots 0 0 0 0 1 1 1 1.
  const double c[] = {0, 0, 0, 0, 1, 1, 1, 1};
  const double want[] = {0.125, 0.375, 0.375, 0.125};
  for (int i = 0; i < 4; ++i)
    EXPECT_NEAR(BSplBasis(4, 0.5, c + i), want[i], 1e-15);
  // A parametric spline with breakpoints 0 1 2 at u = 1 uses the first segment (s = 1).
  const std::vector<Entity> ents = {{112, "3,1,3,2,0.,1.,2.,"
                                          "0.,1.,0.,0., 0.,0.,0.,0., 0.,0.,0.,0.,"
                                          "100.,1.,0.,0., 0.,0.,0.,0., 0.,0.,0.,0.,"
                                          "200.,0.,0.,0., 0.,0.,0.,0., 0.,0.,0.,0.;"}};
  FILE *f = stream_of(iges_text(ents));
  Read r(f);
  std::fclose(f);
  ASSERT_EQ(r.got.splines.size(), 1u);
  const IgesParamSplCrvData &s = r.got.splines[0];
  double x, y, z;
  s.evaluate(&s, 1.0, &x, &y, &z);
  EXPECT_EQ(x, 1.0);
  // 1.5 lies in the second segment, so s = 1.5 - 1 = 0.5 and x = 100 + 0.5. The jump from 1 to 100
  // at the breakpoint shows which segment was used.
  s.evaluate(&s, 1.5, &x, &y, &z);
  EXPECT_EQ(x, 100.5);
}

TEST(IgesEvaluators, ArcFlagsAndVertexNumbers)
{
  const std::vector<Entity> ents = {
      {100, "0.,0.,0.,2.,0.,2.,0.;"},                     // coincident: full circle
      {100, "0.,0.,0.,2.,0.,-2.,0.;"},                    // opposite: half circle
      {100, "0.,0.,0.,2.,0.,0.,2.;"},                     // counter-clockwise quarter
      {100, "0.,0.,0.,2.,0.,0.,-2.;"},                    // clockwise: the long way, 270 degrees
      {100, "1.,0.,0.,0.,50.,0.,-50.,6.123031769E-015;"}, // half circle with noise
      {502, "3,0.,0.,0.,1.,0.,0.,1.,1.,0.;"},
      {504, "1,0,11,3,11,1;"},
  };
  FILE *f = stream_of(iges_text(ents));
  Read r(f);
  std::fclose(f);
  ASSERT_EQ(r.got.arcs.size(), 5u);
  const int flags[] = {kIgesArcFull, kIgesArcHalf, kIgesArcShort, kIgesArcBig, kIgesArcHalf};
  for (size_t i = 0; i < 5; ++i)
    EXPECT_EQ(r.got.arcs[i].flag, flags[i]) << i;
  // Full and half circles carry the quarter point counter-clockwise from the start.
  EXPECT_EQ(r.got.arcs[0].t3[0], 0.0);
  EXPECT_EQ(r.got.arcs[0].t3[1], 2.0);
  // The start (0, 50) turned a quarter counter-clockwise is (-50, 0), at the arc's height of 1.
  EXPECT_EQ(r.got.arcs[4].t3[0], -50.0);
  EXPECT_EQ(r.got.arcs[4].t3[2], 1.0);
  EXPECT_EQ(r.got.arcs[3].t3[1], -2.0);
  ASSERT_EQ(r.got.edges.size(), 1u);
  EXPECT_EQ(r.got.edges[0].start_vert_indx[0], 3); // 1-based as read
  // Directory numbers become 0-based entity indices: entry 11 is entity (11 - 1) / 2 = 5, the
  // vertex list above. A curve pointer of 0 means no curve and reads as -1, distinct from entity
  // 0.
  EXPECT_EQ(r.got.edges[0].start_vert_ptr[0], 5);
  EXPECT_EQ(r.got.edges[0].curves[0], -1);
}

// Every real file: the reader's directory agrees with the file's bytes, every handled entity
// reaches its handler (or is refused with a message), every rational B-spline agrees with de
// Boor's algorithm at 50 random parameters, and clamped curves end at their end points.
TEST(IgesEvaluators, RealFilesAgreeWithDeBoor)
{
  // This one file stands for the whole set: once it exists, any other listed file that cannot be
  // opened fails the test.
  if (!std::filesystem::exists(real_path("bug24012_line.igs")))
    GTEST_SKIP() << "no files of other programs beside the checkout";
  // Only the keys count; the lookup below never reads the bool.
  const std::map<int, bool> handled = {
      {100, true}, {102, true}, {108, true}, {110, true}, {112, true}, {114, true}, {116, true},
      {120, true}, {124, true}, {126, true}, {128, true}, {142, true}, {144, true}, {186, true},
      {322, true}, {502, true}, {504, true}, {508, true}, {510, true}, {514, true}};
  // The fixed seed repeats the same parameters on every run, so a failure can be reproduced.
  std::mt19937 rng(130);
  int checked_curves = 0, checked_surfaces = 0;
  for (const char *name : kRealFiles) {
    SCOPED_TRACE(name);
    const std::map<int, int> want = directory_types(file_bytes(real_path(name)));
    FILE *f = std::fopen(real_path(name).c_str(), "rb");
    ASSERT_TRUE(f);
    Read r(f);
    std::fclose(f);
    std::map<int, int> seen;
    for (int i = 0; i < r.file.num_entities; ++i)
      ++seen[r.file.entity_dir[i].type_number];
    EXPECT_EQ(seen, want);
    for (const auto &[type, n] : want) {
      if (handled.count(type)) {
        EXPECT_EQ(r.got.calls[type], n) << type << "\n" << r.echo;
      } else {
        // The trailing blank ends the number, so a search for type 40 does not also count messages
        // about type 402.
        const std::string m = "Unhandled type: " + std::to_string(type) + " ";
        int hits = 0;
        for (size_t p = r.echo.find(m); p != std::string::npos; p = r.echo.find(m, p + 1))
          ++hits;
        EXPECT_EQ(hits, n) << type;
      }
    }
    EXPECT_EQ(r.echo.find("refused"), std::string::npos) << r.echo;
    for (const IgesBSplCrvData &c : r.got.curves) {
      std::uniform_real_distribution<double> dist(c.v_0, c.v_1);
      for (int i = 0; i < 50; ++i) {
        const double v = dist(rng);
        double x, y, z;
        c.evaluate(&c, v, &x, &y, &z);
        const auto ref = curve_ref(c, v);
        EXPECT_NEAR(x, ref[0], 1e-9);
        EXPECT_NEAR(y, ref[1], 1e-9);
        EXPECT_NEAR(z, ref[2], 1e-9);
      }
      const size_t m = size_t(c.m), k = size_t(c.k);
      // Clamped means that the first m + 1 knots coincide, the last m + 1 coincide, and the
      // parameter range covers all of them. With k = 3 and m = 3 that compares T[0] with T[3] and
      // T[4] with T[7]. Only then must the curve meet control points 0 and k.
      const bool clamped = c.T[0] == c.T[m] && c.T[k + 1] == c.T[k + m + 1] && c.v_0 == c.T[0] &&
                           c.v_1 == c.T[k + 1];
      if (clamped) {
        double x, y, z;
        c.evaluate(&c, c.v_0, &x, &y, &z);
        EXPECT_NEAR(x, c.X[0], 1e-9);
        EXPECT_NEAR(y, c.Y[0], 1e-9);
        EXPECT_NEAR(z, c.Z[0], 1e-9);
        c.evaluate(&c, c.v_1, &x, &y, &z);
        EXPECT_NEAR(x, c.X[k], 1e-9);
        EXPECT_NEAR(y, c.Y[k], 1e-9);
        EXPECT_NEAR(z, c.Z[k], 1e-9);
      }
      ++checked_curves;
    }
    for (const IgesBSplSurfData &s : r.got.surfaces) {
      std::uniform_real_distribution<double> du(s.u_0, s.u_1), dv(s.v_0, s.v_1);
      for (int i = 0; i < 50; ++i) {
        const double u = du(rng), v = dv(rng);
        double x, y, z;
        s.evaluate(&s, u, v, &x, &y, &z);
        const auto ref = surface_ref(s, u, v);
        EXPECT_NEAR(x, ref[0], 1e-9);
        EXPECT_NEAR(y, ref[1], 1e-9);
        EXPECT_NEAR(z, ref[2], 1e-9);
      }
      ++checked_surfaces;
    }
  }
  // Without these minimums the test would pass even if no curve or surface had reached the
  // handler, as the loops above would compare nothing.
  EXPECT_GE(checked_curves, 40);
  EXPECT_GE(checked_surfaces, 10);
}

} // namespace
