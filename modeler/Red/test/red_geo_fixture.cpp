// Solids built through the modeler's add operators, and counts of the current model.

#include "Red/test/red_geo_fixture.h"

#include "Red/red_addgeo.h"
#include "Red/red_int.h"
#include "Red/test/red_plane_fixture.h"
#include "Sas/sas_defs.h"

#include <cmath>
#include <cstdint>

namespace {

// Computes corner and net coordinates for a few solids, passes them face by face to the modeler's
// exterior or interior add operator, and lists the entities of the current model. The shape makers
// touch no model: their GeoFace lists take effect once geo_build or one of the single-face calls
// hands them on. Listings and counts walk the model's rings afresh on each call, so pointers and
// numbers kept from before a change may be stale.
constexpr float kPi = 3.14159265358979f;

// Null first gives an empty list. The end test comes after the push, so a ring of one element
// pointing to itself yields one entry. The walk also ends at a null link, and the 1 << 20 cap
// stops a ring that never returns to first.
template <class T, class N>
std::vector<T *>
ring(T *first, N next)
{
  std::vector<T *> out;
  T *x = first;
  for (int k = 0; x && k < (1 << 20); k++) {
    out.push_back(x);
    x = next(x);
    if (x == first)
      break;
  }
  return out;
}

Model *
model()
{
  return red_st.curr_model;
}

int
add(const GeoFace &gf, bool interior, Region *r, Face **f, std::vector<Edge *> *edges, int last)
{
  // The operator gets pointers into local copies, so gf stays as it was and can be added again.
  std::vector<float> corners = gf.corners, net = gf.net;
  Tplgy_pts vts{static_cast<int>(corners.size() / 3), corners.data()};
  Intrp_pts pts{gf.n, gf.m, net.empty() ? nullptr : net.data()};
  std::vector<Edge *> e(corners.size() / 3, nullptr);
  Face *nf = nullptr;
  const int st = interior ? red_a_gintf(1e-4f, gf.type, &vts, &pts, r, &nf, e.data())
                          : red_a_gextf(1e-4f, gf.type, &vts, &pts, &nf, e.data(), last);
  // Both outputs are written whatever the status, so check the return value before using them.
  if (f)
    *f = nf;
  if (edges)
    *edges = e;
  return st;
}

} // namespace

int
geo_add(const GeoFace &gf, Face **f, std::vector<Edge *> *edges, int last)
{
  return add(gf, false, nullptr, f, edges, last);
}

int
geo_add_interior(const GeoFace &gf, Region *r, Face **f, std::vector<Edge *> *edges)
{
  return add(gf, true, r, f, edges, 0);
}

// Neighbouring faces run their common edge in opposite directions: in the unit cube the bottom
// goes (0,0,0) to (1,0,0), the second face (1,0,0) to (0,0,0). Tests take the first two faces as a
// pair sharing that edge, so the order matters.
std::vector<GeoFace>
geo_box(float a, float b, float c, float d, float e, float g)
{
  auto quad = [](std::vector<float> p) { return GeoFace{PLAN_FACE, std::move(p), {}, 0, 0}; };
  return {quad({b, c, e, b, d, e, a, d, e, a, c, e}), quad({a, c, g, b, c, g, b, c, e, a, c, e}),
          quad({a, d, e, a, d, g, a, c, g, a, c, e}), quad({b, c, g, b, d, g, b, d, e, b, c, e}),
          quad({b, d, e, b, d, g, a, d, g, a, d, e}), quad({a, d, g, b, d, g, b, c, g, a, c, g})};
}

std::vector<GeoFace>
geo_cylinder(int k, float r, float h, int n, int m)
{
  std::vector<GeoFace> out;
  auto at = [&](float t, float z) {
    return std::vector<float>{r * std::cos(t), r * std::sin(t), z};
  };
  for (int s = 0; s < k; s++) {
    // t1 of one patch is the same expression as t0 of the next, so their shared corners match
    // exactly. The last patch ends at 2 pi instead of 0, which leaves a rounding difference for
    // the add tolerance to absorb.
    const float t0 = 2 * kPi * s / k, t1 = 2 * kPi * (s + 1) / k;
    GeoFace f{BSPL_FACE, {}, {}, n, m};
    // Corners clockwise from outside: (t0, h), (t1, h), (t1, 0), (t0, 0); grid point (i, j) at
    // angle t0 + j/m (t1 - t0) and height h (1 - i/n), index (n + 1) j + i.
    for (const auto &c : {at(t0, h), at(t1, h), at(t1, 0), at(t0, 0)})
      f.corners.insert(f.corners.end(), c.begin(), c.end());
    for (int j = 0; j <= m; j++)
      for (int i = 0; i <= n; i++) {
        // Taking t1 itself in the last column keeps the net's border on the corners, free of
        // interpolation rounding.
        const float t = j == m ? t1 : t0 + (t1 - t0) * j / m;
        const auto p = at(t, i == n ? 0.0f : h * (1.0f - static_cast<float>(i) / n));
        f.net.insert(f.net.end(), p.begin(), p.end());
      }
    out.push_back(f);
  }
  GeoFace bottom{PLAN_FACE, {}, {}, 0, 0}, top{PLAN_FACE, {}, {}, 0, 0};
  for (int s = 0; s < k; s++) {
    // The top runs backwards so that both ends are clockwise from outside: for k = 4 the bottom
    // takes 0, 90, 180, 270 degrees and the top 360, 270, 180, 90.
    const auto b = at(2 * kPi * s / k, 0), t = at(2 * kPi * (k - s) / k, h);
    bottom.corners.insert(bottom.corners.end(), b.begin(), b.end());
    top.corners.insert(top.corners.end(), t.begin(), t.end());
  }
  out.push_back(bottom);
  out.push_back(top);
  return out;
}

std::vector<GeoFace>
geo_tetrahedron()
{
  const GeoPoint o{0, 0, 0}, x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};
  auto tri = [](GeoPoint a, GeoPoint b, GeoPoint c) {
    // Here n is the number of control points, 4 + 3 + 2 + 1 = 10, with m 0; for the B-spline
    // patches n and m count intervals.
    GeoFace f{BZIE_FACE, {a.x, a.y, a.z, b.x, b.y, b.z, c.x, c.y, c.z}, {}, 10, 0};
    // Control point (r, k), row k holding 4 - k points: a + r/3 (b - a) + k/3 (c - a).
    for (int k = 0; k <= 3; k++)
      for (int r = 0; r + k <= 3; r++) {
        const float s = r / 3.0f, t = k / 3.0f;
        f.net.insert(f.net.end(), {a.x + s * (b.x - a.x) + t * (c.x - a.x),
                                   a.y + s * (b.y - a.y) + t * (c.y - a.y),
                                   a.z + s * (b.z - a.z) + t * (c.z - a.z)});
      }
    return f;
  };
  return {tri(o, x, y), tri(o, z, x), tri(o, y, z), tri(x, z, y)};
}

// A refusal leaves the faces added so far in the model and in made, which is appended to and not
// cleared. An empty list succeeds.
bool
geo_build(const std::vector<GeoFace> &faces, std::vector<Face *> *made)
{
  for (std::size_t i = 0; i < faces.size(); i++) {
    Face *f = nullptr;
    if (geo_add(faces[i], &f, nullptr, i + 1 == faces.size() ? 1 : 0) != 1)
      return false;
    if (made)
      made->push_back(f);
    red_plane_check("adding a face");
  }
  return true;
}

std::vector<Region *>
geo_regions()
{
  // Without a current model the list is empty and the count 0.
  return model() ? ring(model()->mr_ptr, [](Region *r) { return r->mr_next; })
                 : std::vector<Region *>{};
}
std::vector<Face *>
geo_faces()
{
  return model() ? ring(model()->mf_ptr, [](Face *f) { return f->f_next; }) : std::vector<Face *>{};
}
std::vector<Edge *>
geo_edges()
{
  return model() ? ring(model()->me_ptr, [](Edge *e) { return e->e_next; }) : std::vector<Edge *>{};
}
std::vector<Vertex *>
geo_vertices()
{
  return model() ? ring(model()->mv_ptr, [](Vertex *v) { return v->v_next; })
                 : std::vector<Vertex *>{};
}
int
geo_count_faces()
{
  return static_cast<int>(geo_faces().size());
}
int
geo_count_edges()
{
  return static_cast<int>(geo_edges().size());
}
int
geo_count_vertices()
{
  return static_cast<int>(geo_vertices().size());
}
int
geo_count_regions()
{
  return static_cast<int>(geo_regions().size());
}

std::vector<float>
geo_region_box(Region *r)
{
  auto *a = reinterpret_cast<Region_attrib *>(r->a_ptr);
  return {a->x_min, a->x_max, a->y_min, a->y_max, a->z_min, a->z_max};
}

GeoPoint
geo_xyz(Vertex *v)
{
  GeoPoint p{0, 0, 0};
  sas_vertex(GET_XYZ, reinterpret_cast<Sas_arg>(v->a_ptr), reinterpret_cast<Sas_arg>(&p), 0, 0);
  return p;
}
