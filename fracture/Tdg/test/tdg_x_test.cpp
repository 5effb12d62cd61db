/*
 * Draws polygons, vectors and segments into a context on an X display and judges them by the
 * pixels they leave. A test calls open first, since the other helpers need the widget and context
 * it makes. After drawing, shot captures the context's off-screen pixmap for comparison with
 * colours worked out in the test. World points are turned into pixels with the context's own
 * camera matrix, and ramp reads shades back from the colormap, so expectations follow the
 * library's current state.
 */
#include <gtest/gtest.h>

#include "Xtk/test/xtest_host.h"

#include <X11/IntrinsicP.h>
#include <X11/StringDefs.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Tdg/test/tdg_test_util.h"

using namespace tdgt;

namespace {

constexpr int W = 200, H = 200;
constexpr uint32_t background = 0x000000;
constexpr uint32_t vect_rgb = 0xf29902;

// Holds one widget and context at a time. A test that wants other resources midway must destroy
// the context, clear c and close the display before calling open again.
class TdgX : public ::testing::Test {
protected:
  // The resource lines are handed over before the context exists, because its colours and lights
  // come from them. With catching set, warnings raised while the widget and context are made are
  // collected.
  void open(const std::vector<std::string> &res = {}, bool catching = false)
  {
    tdg_reset_library();
    ASSERT_TRUE(xth::open(400, 300, res));
    xth::catch_warnings(catching);
    Arg args[3];
    XtSetArg(args[0], XtNwidth, W);
    XtSetArg(args[1], XtNheight, H);
    XtSetArg(args[2], XtNbackground, BlackPixelOfScreen(XtScreen(toplevel)));
    area = XtCreateManagedWidget("area", widgetClass, toplevel, args, 3);
    // XtWindow has no window to give until the widget is realized, so this precedes making the
    // context.
    XtRealizeWidget(area);
    xth::pump();
    c = TdgMakeTDGWindow(XtDisplay(area), XtWindow(area), area, 0, 0, W, H,
                         area->core.background_pixel);
    ASSERT_NE(c, nullptr);
    ASSERT_NE(c->pixmap, 0u);
  }
  void TearDown() override
  {
    // c is null when open stopped early or the test has already destroyed the context.
    if (c)
      TdgDestroyCtx(c);
    xth::close();
  }
  xth::Capture shot()
  {
    // Xlib buffers requests; waiting until the server has worked through them makes the capture
    // include the last drawing.
    XSync(XtDisplay(area), False);
    return xth::capture(c->pixmap, W, H, area->core.colormap);
  }
  /// Pixel of a world point under the current camera.
  void pixel_of(TdgVertex p, int *x, int *y)
  {
    float m[4][4];
    TdgInqCameraMatrix(c, m);
    // Points are row vectors: the translation sits in row 3 and the divisor comes from column 3.
    // Depth, in column 2, is not needed.
    double X = p.x * m[0][0] + p.y * m[1][0] + p.z * m[2][0] + m[3][0];
    double Y = p.x * m[0][1] + p.y * m[1][1] + p.z * m[2][1] + m[3][1];
    double Wh = p.x * m[0][3] + p.y * m[1][3] + p.z * m[2][3] + m[3][3];
    // A square of side H is centred in the window, and y is turned over because rows count
    // downwards. At 200 by 200, X / Wh = 0.5 gives column 150 and Y / Wh = 0.5 gives row 50.
    int half = H / 2, extra = (W - H) / 2;
    *x = int(X / Wh * half + half + extra);
    *y = int(half - Y / Wh * half);
  }
  uint32_t ramp(int indx)
  {
    return xth::rgb_of(tdg_poly_pixel(indx), area->core.colormap);
  }
  // Sets the front and back planes 2 either side of the origin's distance from eye. For (2.2, 1.6,
  // 2.8) d is about 3.90, giving 1.90 and 5.90. An eye nearer than 2 would make front negative.
  void camera(TdgVertex eye)
  {
    TdgCameraAtts a = tdg_initial_camera();
    a.cam = eye;
    double d = std::sqrt(eye.x * eye.x + eye.y * eye.y + eye.z * eye.z);
    a.front = float(d - 2);
    a.back = float(d + 2);
    TdgFlags f = 0x0D;
    ASSERT_EQ(TdgCamera(c, &a, &f), 1);
  }
  Widget area = nullptr;
  TdgCtxPtr c = nullptr;
};

// Whether the colour appears within one pixel of (x, y).
bool
near(const xth::Capture &s, int x, int y, uint32_t rgb)
{
  return xth::count(s, rgb, nullptr, x - 1, y - 1, 3, 3) > 0;
}

struct Face {
  TdgVertex centre, normal;
  std::vector<TdgVertex> v;
  TdgColor colour;
};

// Faces come axis by axis, negative side first: face 0 is x = -0.5 in red, face 5 is z = 0.5 in
// magenta. The corners run counterclockwise seen from the positive end of the axis, so on the
// negative sides they run clockwise seen from outside.
std::vector<Face>
cube_faces()
{
  const float s = 0.5f;
  const TdgColor colours[6] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}, {0, 1, 1}, {1, 0, 1}};
  std::vector<Face> f;
  for (int axis = 0; axis < 3; ++axis)
    for (int sign = -1; sign <= 1; sign += 2) {
      Face face;
      float n[3] = {0, 0, 0};
      n[axis] = float(sign);
      face.normal = {n[0], n[1], n[2]};
      face.centre = {n[0] * s, n[1] * s, n[2] * s};
      int u = (axis + 1) % 3, w = (axis + 2) % 3;
      const float corners[4][2] = {{-s, -s}, {s, -s}, {s, s}, {-s, s}};
      for (auto &k : corners) {
        float p[3];
        p[axis] = n[axis] * s;
        p[u] = k[0];
        p[w] = k[1];
        face.v.push_back({p[0], p[1], p[2]});
      }
      face.colour = colours[f.size()];
      f.push_back(face);
    }
  return f;
}

// Records the cube once, so that later views need just a new camera. The caller frees the segment.
void
draw_cube(TdgCtxPtr c, TdgSegment *seg)
{
  *seg = TdgOpenSegment(c, nullptr);
  for (Face &f : cube_faces())
    polygon(c, f.v, &f.colour);
  // The twelve edges as a graph over the eight corners.
  std::vector<TdgVertex> corners;
  for (int i = 0; i < 8; ++i)
    corners.push_back({i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f});
  std::vector<TdgEdge> edges;
  // Joining a corner to those with one more bit set names each edge once, from its lower end:
  // corner 0 gives 0-1, 0-2 and 0-4, corner 7 none, 12 in total.
  for (short i = 0; i < 8; ++i)
    for (short b = 1; b < 8; b <<= 1)
      if (!(i & b))
        edges.push_back({i, short(i | b)});
  int nv = 8, ne = int(edges.size());
  TdgGraph(c, &nv, &ne, edges.data(), corners.data(), nullptr, nullptr);
  TdgCloseSegment(c);
  TdgOnSegment(c, *seg);
}

TEST_F(TdgX, ShadedCubeInDepthOrderWithEdgesOnTop)
{
  open();
  TdgSegment seg;
  const TdgVertex eyes[3] = {{2.2f, 1.6f, 2.8f}, {-2.5f, -1.8f, 2.0f}, {1.0f, -3.0f, -2.0f}};
  int view = 0;
  for (TdgVertex eye : eyes) {
    camera(eye);
    if (view == 0)
      draw_cube(c, &seg);
    xth::Capture s = shot();
    std::string name = "tdg_cube_" + std::to_string(++view);
    xth::screenshot(s, name.c_str());
    auto faces = cube_faces();
    for (size_t i = 0; i < faces.size(); ++i) {
      const Face &f = faces[i];
      // Positive when the eye is on the outer side of the face. For the first eye, x = 0.5 gives
      // 1.7 and is checked, x = -0.5 gives -2.7 and is not; the 0.1 also leaves out faces seen
      // almost edge-on.
      double toward = (eye.x - f.centre.x) * f.normal.x + (eye.y - f.centre.y) * f.normal.y +
                      (eye.z - f.centre.z) * f.normal.z;
      if (toward <= 0.1)
        continue; // a face turned away lies behind the others
      int base = _TdgXBaseColor(c, const_cast<TdgColor *>(&f.colour));
      // A point inside the face, off its centre so that no edge passes there.
      TdgVertex p{f.centre.x * 1.0f, f.centre.y, f.centre.z};
      const TdgVertex &a = f.v[0], &b = f.v[2];
      // v[0] and v[2] are opposite corners, so 0.6 a + 0.4 b lies 0.1 off the centre along both
      // sides of the face, and the final point 0.03 off.
      p = {0.7f * p.x + 0.3f * (0.6f * a.x + 0.4f * b.x),
           0.7f * p.y + 0.3f * (0.6f * a.y + 0.4f * b.y),
           0.7f * p.z + 0.3f * (0.6f * a.z + 0.4f * b.z)};
      int x, y;
      pixel_of(p, &x, &y);
      uint32_t got = s.at(x, y);
      bool in_ramp = false;
      for (int l = 0; l < 20; ++l)
        in_ramp = in_ramp || got == ramp(base + l);
      EXPECT_TRUE(in_ramp) << name << " face " << i << " at " << x << "," << y << " shows "
                           << std::hex << got;
    }
    // Every edge, hidden or not, shows at its midpoint.
    for (int i = 0; i < 8; ++i)
      for (int b = 1; b < 8; b <<= 1)
        if (!(i & b)) {
          int j = i | b;
          auto corner = [](int k) {
            return TdgVertex{k & 1 ? 0.5f : -0.5f, k & 2 ? 0.5f : -0.5f, k & 4 ? 0.5f : -0.5f};
          };
          TdgVertex p = corner(i), q = corner(j);
          int x, y;
          pixel_of({(p.x + q.x) / 2, (p.y + q.y) / 2, (p.z + q.z) / 2}, &x, &y);
          EXPECT_TRUE(near(s, x, y, vect_rgb)) << name << " edge " << i << "-" << j;
        }
    EXPECT_EQ(xth::capture(area), s) << "the window shows the pixmap";
  }
  TdgFreeSegment(c, seg);
}

// The mode decides what becomes of a line crossing the front plane: TdgMDDD keeps the part inside
// the view, TdgMDMD drops the whole line.
TEST_F(TdgX, LineBehindTheEyeIsClippedOrSkipped)
{
  open();
  // From inside the view to a point behind the eye (z > 2).
  for (TdgVecCon mode : {TdgMDDD, TdgMDMD}) {
    TdgErase(c);
    vector(c, {{-0.3f, 0.1f, -0.9f}, {0.2f, 0.1f, 4}}, mode);
    TdgUpdateDisplay(c);
    XRectangle box{};
    int n = xth::count(shot(), vect_rgb, &box);
    if (mode == TdgMDDD) {
      // The visible part runs from the first end to the front plane (z = 1).
      int x0, y0, x1, y1;
      pixel_of({-0.3f, 0.1f, -0.9f}, &x0, &y0);
      // The line meets z = 1 after (1 + 0.9) / (4 + 0.9) = 0.388 of its length, so x there is
      // about -0.106.
      pixel_of({-0.3f + 0.5f * 1.9f / 4.9f, 0.1f, 1}, &x1, &y1);
      EXPECT_GT(n, 15);
      EXPECT_NEAR(box.x, x0, 1);
      EXPECT_NEAR(box.x + box.width - 1, x1, 1);
      EXPECT_NEAR(box.y, std::min(y0, y1), 1);
      EXPECT_NEAR(box.y + box.height - 1, std::max(y0, y1), 1);
    } else {
      EXPECT_EQ(n, 0);
    }
  }
}

// A polygon beyond the back plane must leave no pixel. No TdgUpdateDisplay follows the switches,
// so switching itself has to bring the pixmap up to date.
TEST_F(TdgX, BackPlaneSwitchesAndBackground)
{
  open();
  TdgSegment far = TdgOpenSegment(c, nullptr);
  polygon(c, square(0, 0, -2, 0.3f)); // 4 from the eye, back plane at 3
  TdgCloseSegment(c);
  TdgOnSegment(c, far);
  EXPECT_EQ(xth::count(shot(), background), W * H);

  polygon(c, square(0, 0, 0, 0.2f));
  vector(c, {{-0.3f, -0.3f, 0}, {0.3f, 0.3f, 0}});
  TdgUpdateDisplay(c);
  EXPECT_LT(xth::count(shot(), background), W * H - 1000);
  TdgVectOnOff(c, 0);
  EXPECT_EQ(xth::count(shot(), vect_rgb), 0);
  TdgPolyOnOff(c, 0);
  EXPECT_EQ(xth::count(shot(), background), W * H) << "both switches off";
  TdgFreeSegment(c, far);
}

// The colour of level i of a ramp from the 16-bit base components, as 0xRRGGBB on a TrueColor
// server (the server keeps the high byte).
uint32_t
level_rgb(const XColor &base, float lo, float hi, int levels, int i)
{
  // Level 0 is hi times the component, and lo would be reached at i = levels, one past the end.
  // For 0xFFFF from 1.0 to 0.1 in 20 levels the step is about -2949: level 1 is 62585, high byte
  // 0xf4, and level 19 is 9502, high byte 0x25.
  auto comp = [&](unsigned short c) {
    double top = c * double(hi), step = (c * double(lo) - top) / levels;
    return uint32_t((unsigned short)(long(i * step + top)) >> 8);
  };
  return comp(base.red) << 16 | comp(base.green) << 8 | comp(base.blue);
}

// The square has constant z, so a light along z strikes it squarely and gives level 0, while one
// along x grazes it and gives level 18. The three lights are set alike so that none adds another
// shade.
TEST_F(TdgX, FullyLitAndUnlitPolygonsUseTheRampEnds)
{
  struct Case {
    const char *light;
    int level;
  } cases[] = {{"0 0 1", 0}, {"1 0 0", 18}};
  for (const Case &k : cases) {
    SCOPED_TRACE(k.light);
    std::string l = k.light;
    open({"*tdgLight0: " + l, "*tdgLight1: " + l, "*tdgLight2: " + l});
    polygon(c, square(0, 0, 0, 0.2f));
    TdgUpdateDisplay(c);
    xth::Capture s = shot();
    EXPECT_EQ(s.at(W / 2, H / 2), ramp(k.level));
    // The ramp's pixels hold the colours computed from the queried polygon colour.
    XColor base{};
    base.pixel = _TdgGetResources()->def_poly_color;
    XQueryColor(XtDisplay(area), area->core.colormap, &base);
    for (int i = 0; i < 20; ++i)
      EXPECT_EQ(ramp(i), level_rgb(base, 0.1f, 1.0f, 20, i)) << i;
    // Closed by hand so that the next case can open with its own lights; clearing c keeps TearDown
    // from destroying the context again.
    TdgDestroyCtx(c);
    c = nullptr;
    xth::close();
  }
}

// The context starts with one gray ramp of 30 levels. Asking for a second colour lowers the level
// count to 20 and rebuilds the first ramp with it.
TEST_F(TdgX, ColourResourcesAndRamps)
{
  open({"*colorModel: GrAySCALE", "*numColorLevels: 30"});
  ASSERT_EQ(tdg_num_poly_colors(), 1);
  EXPECT_EQ(tdg_num_poly_alloced(), 30);
  const TdgPolyColorRec *e0 = tdg_poly_color(0);
  EXPECT_EQ(e0->c.r, 1.0f);
  EXPECT_EQ(e0->c.b, 1.0f);
  EXPECT_EQ(ramp(0), 0xffffffu) << "a gray ramp from white";
  EXPECT_EQ(ramp(29) & 0xff, ramp(29) >> 16 & 0xff);
  polygon(c, square(0, 0, 0, 0.1f)); // the default colour
  EXPECT_EQ(tdg_num_poly_alloced(), 30) << "the default colour allocates nothing";
  TdgColor red{1, 0, 0};
  // Red starts behind the 30 entries already allocated, although both ramps have 20 levels from
  // here on.
  EXPECT_EQ(_TdgXBaseColor(c, &red), 30);
  EXPECT_EQ(_TdgGetResources()->cur_quantum, 20);
  EXPECT_EQ(ramp(30), 0xff0000u) << "level 0 of a further ramp is the colour at full strength";
  XColor white{};
  white.red = white.green = white.blue = 0xFFFF;
  for (int i = 0; i < 20; ++i)
    EXPECT_EQ(ramp(i), level_rgb(white, 0.1f, 1.0f, 20, i)) << "ramp 0 rebuilt with 20 levels";
}

TEST_F(TdgX, BadResourceWordsWarn)
{
  open({"*colorModel: purple", "*tdgLight1: 1.0 2.0"}, true);
  auto w = xth::take_warnings();
  xth::catch_warnings(false);
  bool model = false, light = false;
  for (auto &s : w) {
    model = model || s.find(": purple") != std::string::npos;
    light = light || s.find(": 1.0 2.0") != std::string::npos;
  }
  EXPECT_TRUE(model);
  EXPECT_TRUE(light);
  EXPECT_EQ(_TdgGetResources()->color_model, TdgNotSpecified);
  // The resource begins with a readable 1.0, so -1.0 here shows that a light with two numbers is
  // not taken over in part.
  EXPECT_EQ(_TdgGetResources()->light_1.x, -1.0f) << "the default light stays";
}

TEST_F(TdgX, FaceWithManyVerticesAndHoles)
{
  open();
  // An ellipse of 300 vertices (its right end outside the view) with two square holes, as one
  // outline: each hole is reached by a bridge from the nearest outer vertex to the nearest hole
  // corner, run round clockwise and left by the same bridge, so that the bridges cancel out
  // under the even-odd rule and cross no hole.
  const int n = 300;
  auto outer = [&](int i) {
    double t = 2 * M_PI * i / n;
    return TdgVertex{float(0.2 + 0.7 * std::cos(t)), float(0.5 * std::sin(t)), 0};
  };
  struct Hole {
    float x, y, h;
  } holes[] = {{0.2f, 0, 0.1f}, {-0.2f, 0, 0.08f}};
  // Clockwise from the corner nearest the bridge, back to it.
  auto hole_loop = [](const Hole &q, bool right, std::vector<TdgVertex> &v) {
    // s places the first corner at the bottom right or bottom left. Mirroring the corners also
    // reverses their direction, which the swap below turns back to clockwise.
    float s = right ? 1.0f : -1.0f;
    TdgVertex c[4] = {{q.x + s * q.h, q.y - q.h, 0},
                      {q.x - s * q.h, q.y - q.h, 0},
                      {q.x - s * q.h, q.y + q.h, 0},
                      {q.x + s * q.h, q.y + q.h, 0}};
    if (!right) // from the bottom left corner: up the left side first
      std::swap(c[1], c[3]);
    for (const TdgVertex &p : c)
      v.push_back(p);
    // Repeating the first corner lets the way back leave the hole where the bridge came in.
    v.push_back(c[0]);
  };
  std::vector<TdgVertex> v;
  // Covers the upper half, both ends included. The left end is pushed again after its hole to
  // close that bridge, giving 151 + 5 + 1 + 149 + 1 + 5 = 312 vertices in all.
  for (int i = 0; i <= n / 2; ++i)
    v.push_back(outer(i));
  hole_loop(holes[1], false, v); // from the leftmost outer vertex
  v.push_back(outer(n / 2));
  for (int i = n / 2 + 1; i < n; ++i)
    v.push_back(outer(i));
  v.push_back(outer(0));
  hole_loop(holes[0], true, v); // from the rightmost one; the outline closes back to it
  polygon(c, v);
  TdgUpdateDisplay(c);
  xth::Capture s = shot();
  xth::screenshot(s, "tdg_face_holes");
  int x, y;
  auto at = [&](float px, float py) {
    pixel_of({px, py, 0}, &x, &y);
    return s.at(x, y);
  };
  const uint32_t face = at(0.0f, 0.3f);
  EXPECT_NE(face, background) << "the face";
  const struct {
    float x, y;
    bool filled;
    const char *what;
  } probes[] = {
      {0.45f, -0.2f, true, "the face"},
      {-0.4f, 0.1f, true, "the face left of the second hole"},
      {0.0f, 0.0f, true, "the face between the holes"},
      {0.6f, -0.02f, true, "the face under the first bridge"},
      {-0.4f, -0.06f, true, "the face under the second bridge"},
      {0.2f, 0.47f, true, "just inside the outer boundary"},
      {0.2f, 0.53f, false, "just outside the outer boundary"},
      {-0.46f, 0.08f, true, "just inside the left end"},
      {-0.54f, 0.0f, false, "just outside the left end"},
      {0.2f, 0.0f, false, "inside the first hole"},
      {0.2f, 0.05f, false, "inside the first hole"},
      {0.28f, 0.08f, false, "inside the first hole at its corner"},
      {0.32f, 0.0f, true, "just right of the first hole"},
      {0.2f, -0.12f, true, "just under the first hole"},
      {-0.2f, 0.0f, false, "inside the second hole"},
      {-0.2f, -0.04f, false, "inside the second hole"},
      {-0.26f, 0.06f, false, "inside the second hole at its corner"},
      {-0.2f, 0.1f, true, "just above the second hole"},
      {-0.1f, 0.0f, true, "just right of the second hole"},
  };
  for (const auto &p : probes) {
    SCOPED_TRACE(p.what);
    if (p.filled)
      EXPECT_EQ(at(p.x, p.y), face) << p.x << ", " << p.y;
    else
      EXPECT_EQ(at(p.x, p.y), background) << p.x << ", " << p.y;
  }
  // Each hole is open over its whole area: background wherever the square lies, a pixel off
  // its edges.
  for (const Hole &q : holes) {
    int x0, y0, x1, y1;
    pixel_of({q.x - q.h, q.y + q.h, 0}, &x0, &y0);
    pixel_of({q.x + q.h, q.y - q.h, 0}, &x1, &y1);
    // Counts columns x0 + 2 to x1 - 2: with x0 = 50 and x1 = 70, the 17 columns 52 to 68.
    const int w = x1 - x0 - 3, h = y1 - y0 - 3;
    ASSERT_GT(w, 5);
    EXPECT_EQ(xth::count(s, background, nullptr, x0 + 2, y0 + 2, w, h), w * h);
  }
}

TEST_F(TdgX, AreaSubdivisionRepaint)
{
  open();
  const TdgColor red{1, 0, 0}, green{0, 1, 0}, blue{0, 0, 1};
  struct Case {
    int n;
  } cases[] = {{0}, {1}, {2}, {3}};
  for (const Case &k : cases) {
    SCOPED_TRACE(k.n);
    TdgErase(c);
    // Red at the back, green in the middle, blue in front; all overlapping around the centre.
    if (k.n >= 1)
      polygon(c, square(-0.05f, 0, -0.5f, 0.12f), &red);
    if (k.n >= 2)
      polygon(c, square(0.05f, 0, 0.0f, 0.12f), &green);
    if (k.n >= 3)
      polygon(c, square(0, 0.06f, 0.5f, 0.08f), &blue);
    TdgUpdateDisplay(c);
    // Captured before TdgWarnock runs, since that repaints the same pixmap.
    xth::Capture painted = shot();
    TdgWarnock(c);
    xth::Capture s = shot();
    int x, y;
    if (k.n == 0) {
      EXPECT_EQ(xth::count(s, background), W * H);
      continue;
    }
    xth::screenshot(s, ("tdg_warnock_" + std::to_string(k.n)).c_str());
    if (k.n == 1) {
      EXPECT_EQ(s, painted) << "one polygon is painted as the renderer paints it";
      EXPECT_GT(xth::count(s, painted.at(W / 2, H / 2)), 500);
    }
    if (k.n == 2) {
      // In a window that both meet only the nearer (green) is painted, also where red lies
      // alone inside that window.
      pixel_of({0, -0.08f, 0}, &x, &y);
      uint32_t green_rgb = painted.at(x, y);
      pixel_of({-0.15f, -0.08f, -0.5f}, &x, &y);
      uint32_t red_rgb = painted.at(x, y);
      EXPECT_NE(green_rgb, red_rgb);
      pixel_of({0, -0.08f, 0}, &x, &y);
      EXPECT_EQ(s.at(x, y), green_rgb);
      // Green keeps its full area, while red loses pixels in the windows it shares with green.
      EXPECT_EQ(xth::count(s, green_rgb), xth::count(painted, green_rgb));
      EXPECT_LT(xth::count(s, red_rgb), xth::count(painted, red_rgb));
    }
    if (k.n == 3) {
      // Blue is nearest here, yet background is expected: the subdivision paints nothing at a
      // pixel where the three still overlap.
      pixel_of({0, 0.06f, 0.5f}, &x, &y); // all three
      EXPECT_EQ(s.at(x, y), background) << "left in one-pixel strips";
    }
  }
}

} // namespace
