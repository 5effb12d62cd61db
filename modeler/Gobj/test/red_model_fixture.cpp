// Models of patches with their points and lines for the tests of the radial-edge database.
#include "red_model_fixture.h"

#include "items.h"

#include <cmath>
#include <map>
#include <utility>

namespace {

// Each coordinate must differ by less than 1e-6, so corners computed in different ways still count
// as one point.
bool
same(const GeoCoord &a, const GeoCoord &b)
{
  return std::fabs(a.x - b.x) < 1e-6f && std::fabs(a.y - b.y) < 1e-6f &&
         std::fabs(a.z - b.z) < 1e-6f;
}

// What each model holds already, so that shared points and sides are made once.
struct Held {
  std::vector<GeoCoord> points;
  std::vector<std::pair<GeoCoord, GeoCoord>> lines;
};
// Keyed by model handle and filled only by red_fx_polygon, so points or lines added to a model by
// other means are unknown here. The builders erase their model's entry first; otherwise a handle
// seen before would bring old entries along and its points and lines would be left out.
std::map<OdcObject, Held> g_held;

void
add_point(OdcObject model, Held &h, const GeoCoord &p)
{
  for (const GeoCoord &q : h.points)
    if (same(p, q))
      return;
  h.points.push_back(p);
  send(model, "addPoint", new_point(p));
}

void
add_line(OdcObject model, Held &h, const GeoCoord &a, const GeoCoord &b)
{
  // Both directions count as the same line, because neighbouring faces with matching winding run
  // along their shared side in opposite directions.
  for (const auto &l : h.lines)
    if ((same(l.first, a) && same(l.second, b)) || (same(l.first, b) && same(l.second, a)))
      return;
  h.lines.emplace_back(a, b);
  send(model, "addCurve", new_line(a, b));
}

// Doubles the vertex count by putting the midpoint of each side after its start, so a square
// becomes an eight-sided polygon with the same outline. The two faces at a side compute the same
// midpoint, which keeps their half sides shared.
std::vector<GeoCoord>
split_sides(const std::vector<GeoCoord> &pts)
{
  std::vector<GeoCoord> out;
  for (size_t k = 0; k < pts.size(); k++) {
    // The remainder joins the last vertex back to the first.
    const GeoCoord &a = pts[k], &b = pts[(k + 1) % pts.size()];
    out.push_back(a);
    out.push_back(GeoCoord{(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2});
  }
  return out;
}

} // namespace

OdcObject
red_fx_polygon(OdcObject model, const std::vector<GeoCoord> &pts)
{
  // Creates an empty record on the first polygon of a model; later polygons reuse it, and that is
  // how shared corners are found.
  Held &h = g_held[model];
  for (size_t k = 0; k < pts.size(); k++) {
    add_point(model, h, pts[k]);
    add_line(model, h, pts[k], pts[(k + 1) % pts.size()]);
  }
  const OdcObject patch = new_patch(pts);
  send(model, "addSurface", patch);
  return patch;
}

OdcObject
red_fx_box(float x0, float x1, float y0, float y1, float z0, float z1, int skip, bool split)
{
  const OdcObject m = new_model();
  red_fx_box_in(m, x0, x1, y0, y1, z0, z1, skip, split);
  return m;
}

void
red_fx_box_in(
    OdcObject m, float x0, float x1, float y0, float y1, float z0, float z1, int skip, bool split)
{
  // Forgets what was made in this model before, so a second box added to it gets its own points
  // and lines even where it touches the first.
  g_held.erase(m);
  auto c = [&](int x, int y, int z) { return GeoCoord{x ? x1 : x0, y ? y1 : y0, z ? z1 : z0}; };
  // The order fixes what skip means: 0 is z0, 1 is z1, 2 is y0, 3 is y1, 4 is x0 and 5 is x1. With
  // each lower bound below its upper one, every face is counter-clockwise seen from outside. A
  // full box has 8 points and 12 lines; split gives 20 and 24.
  const std::vector<std::vector<GeoCoord>> faces = {
      {c(0, 0, 0), c(0, 1, 0), c(1, 1, 0), c(1, 0, 0)},
      {c(0, 0, 1), c(1, 0, 1), c(1, 1, 1), c(0, 1, 1)},
      {c(0, 0, 0), c(1, 0, 0), c(1, 0, 1), c(0, 0, 1)},
      {c(0, 1, 0), c(0, 1, 1), c(1, 1, 1), c(1, 1, 0)},
      {c(0, 0, 0), c(0, 0, 1), c(0, 1, 1), c(0, 1, 0)},
      {c(1, 0, 0), c(1, 1, 0), c(1, 1, 1), c(1, 0, 1)}};
  for (size_t k = 0; k < faces.size(); k++)
    if (static_cast<int>(k) != skip)
      red_fx_polygon(m, split ? split_sides(faces[k]) : faces[k]);
}

OdcObject
red_fx_pentagon_box()
{
  const OdcObject m = new_model();
  g_held.erase(m);
  auto c = [](float x, float y, float z) { return GeoCoord{x, y, z}; };
  // Must be a vertex of both the top and the y = 1 face. In only one of them, that face would have
  // two half sides where the other has one long side, and the lines would not be shared.
  const GeoCoord mid = c(0.5f, 1, 1);
  red_fx_polygon(m, {c(0, 0, 0), c(0, 1, 0), c(1, 1, 0), c(1, 0, 0)});
  red_fx_polygon(m, {c(0, 0, 1), c(1, 0, 1), c(1, 1, 1), mid, c(0, 1, 1)});
  red_fx_polygon(m, {c(0, 0, 0), c(1, 0, 0), c(1, 0, 1), c(0, 0, 1)});
  red_fx_polygon(m, {c(0, 1, 0), c(0, 1, 1), mid, c(1, 1, 1), c(1, 1, 0)});
  red_fx_polygon(m, {c(0, 0, 0), c(0, 0, 1), c(0, 1, 1), c(0, 1, 0)});
  red_fx_polygon(m, {c(1, 0, 0), c(1, 1, 0), c(1, 1, 1), c(1, 0, 1)});
  return m;
}

OdcObject
red_fx_hex_prism()
{
  const OdcObject m = new_model();
  g_held.erase(m);
  std::vector<GeoCoord> bottom, top;
  for (int k = 0; k < 6; k++) {
    const float a = static_cast<float>(k) * 3.14159265f / 3.0f;
    bottom.push_back(GeoCoord{std::cos(a), std::sin(a), 0});
    top.push_back(GeoCoord{std::cos(a), std::sin(a), 1});
  }
  // Reversed so that the bottom faces down while the top, in the original order, faces up.
  red_fx_polygon(m, std::vector<GeoCoord>(bottom.rbegin(), bottom.rend()));
  red_fx_polygon(m, top);
  for (int k = 0; k < 6; k++) {
    const int n = (k + 1) % 6;
    red_fx_polygon(m, {bottom[static_cast<size_t>(k)], bottom[static_cast<size_t>(n)],
                       top[static_cast<size_t>(n)], top[static_cast<size_t>(k)]});
  }
  return m;
}

void
red_fx_counts(OdcObject model, int *np, int *nc, int *ns)
{
  send(model, "numberOfPoints", P(np));
  send(model, "numberOfCurves", P(nc));
  send(model, "numberOfSurfaces", P(ns));
}

OdcObject
red_fx_grid(int n)
{
  const OdcObject m = new_model();
  g_held.erase(m);
  // Neighbouring squares share corners and sides, so n = 2 gives 4 patches, 9 points and 12 lines.
  for (int j = 0; j < n; j++)
    for (int i = 0; i < n; i++) {
      const float x = static_cast<float>(i), y = static_cast<float>(j);
      red_fx_polygon(m, {{x, y, 0}, {x + 1, y, 0}, {x + 1, y + 1, 0}, {x, y + 1, 0}});
    }
  return m;
}

void
red_fx_grid_box_in(OdcObject m)
{
  g_held.erase(m);
  auto c = [](float x, float y, float z) { return GeoCoord{x, y, z}; };
  for (int j = 0; j < 3; j++)
    for (int i = 0; i < 3; i++) {
      const float x = static_cast<float>(i), y = static_cast<float>(j);
      red_fx_polygon(m, {c(x, y, 1), c(x + 1, y, 1), c(x + 1, y + 1, 1), c(x, y + 1, 1)});
    }
  std::vector<GeoCoord> bottom;
  // The four loops walk the outline clockwise seen from above, so the bottom faces down. Each
  // stops one step short of its last corner, which the next loop supplies: (0,0) to (0,2), (0,3)
  // to (2,3), (3,3) to (3,1), (3,0) to (1,0). The unit steps match the lower sides of the side
  // squares.
  for (int k = 0; k < 3; k++)
    bottom.push_back(c(0, static_cast<float>(k), 0));
  for (int k = 0; k < 3; k++)
    bottom.push_back(c(static_cast<float>(k), 3, 0));
  for (int k = 3; k > 0; k--)
    bottom.push_back(c(3, static_cast<float>(k), 0));
  for (int k = 3; k > 0; k--)
    bottom.push_back(c(static_cast<float>(k), 0, 0));
  red_fx_polygon(m, bottom);
  for (int k = 0; k < 3; k++) {
    const float a = static_cast<float>(k), b = a + 1;
    red_fx_polygon(m, {c(a, 0, 0), c(b, 0, 0), c(b, 0, 1), c(a, 0, 1)});
    red_fx_polygon(m, {c(a, 3, 0), c(a, 3, 1), c(b, 3, 1), c(b, 3, 0)});
    red_fx_polygon(m, {c(0, a, 0), c(0, a, 1), c(0, b, 1), c(0, b, 0)});
    red_fx_polygon(m, {c(3, a, 0), c(3, b, 0), c(3, b, 1), c(3, a, 1)});
  }
}

OdcObject
red_fx_t_junction()
{
  const OdcObject m = new_model();
  g_held.erase(m);
  // h is the tangent of 8 degrees, the rise over the one unit in x from mid to t1.
  const float h = 0.14054083f, s = 0.3f; // the front's top edge bends by 8 degrees at its middle
  const GeoCoord p0{0, 0, 0}, p1{2, 0, 0}, p2{2, 1, 0}, p3{0, 1, 0};
  const GeoCoord t0{0, 0, 1}, mid{1, 0, 1}, t1{2, 0, 1 + h}, t2{2, 1, 1}, t3{0, 1, 1}, q{2, s, 1};
  // Its three sides are shared with the front, the x = 2 face and the top, which closes the block:
  // 7 patches, 10 points and 15 lines.
  red_fx_polygon(m, {mid, t1, q});
  red_fx_polygon(m, {p0, p3, p2, p1});
  red_fx_polygon(m, {p0, p1, t1, mid, t0});
  red_fx_polygon(m, {p0, t0, t3, p3});
  red_fx_polygon(m, {p3, t3, t2, p2});
  red_fx_polygon(m, {p1, p2, t2, q, t1});
  red_fx_polygon(m, {t0, mid, q, t2, t3});
  return m;
}

OdcObject
red_fx_honeycomb(int rows, int cols)
{
  const OdcObject m = new_model();
  g_held.erase(m);
  const double r = 1.0, w = std::sqrt(3.0) * r;
  for (int j = 0; j < rows; j++)
    for (int i = 0; i < cols; i++) {
      // Centres lie w apart in a row and 1.5 r between rows, with odd rows shifted by half a
      // width. Row 1, column 0 is centred near (0.866, 1.5).
      const double cx = w * i + (j % 2 ? w / 2 : 0), cy = 1.5 * r * j;
      std::vector<GeoCoord> hex;
      for (int k = 0; k < 6; k++) {
        // Starting at 30 degrees puts a corner at the top and upright sides left and right, where
        // the neighbours in the row join.
        const double a = (30.0 + 60.0 * k) * 3.14159265358979 / 180.0;
        // Rounded so that the corners shared by neighbours come out equal.
        auto snap = [](double v) { return static_cast<float>(std::round(v * 1e5) / 1e5); };
        hex.push_back(GeoCoord{snap(cx + r * std::cos(a)), snap(cy + r * std::sin(a)), 0});
      }
      red_fx_polygon(m, hex);
    }
  return m;
}
