// Closed solids built face by face through the modeler's exterior-face operator: a cube of six
// planar faces, a cylinder of B-spline side patches with planar ends and a tetrahedron of Bezier
// triangles; each closes one region whose stored box is the solid's, with its faces' geometry
// on the surfaces they were built from.

#include "Red/red_addgeo.h"
#include "Red/red_adj.h"
#include "Red/red_adj_int.h"
#include "Red/test/red_geo_fixture.h"
#include "Red/test/red_plane_fixture.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_sgquery.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

class RedGeoSolid : public RedPlaneTest {};

Fgeomdesc_attr *
fdesc(Face *f)
{
  return reinterpret_cast<Fgeomdesc_attr *>(
      sas_face(GET_F_GEOMDESC, reinterpret_cast<Sas_arg>(f->a_ptr), 0, 0, 0));
}

// Points of the face's geometry at random parameters inside its parameter box.
std::vector<GeoPoint>
sample(Face *f, std::mt19937 &rng, int count)
{
  auto *att = reinterpret_cast<Face_attrib *>(f->a_ptr);
  Fgeomdesc_attr *d = fdesc(f);
  std::uniform_real_distribution<float> uu(att->u_min, att->u_max), vv(att->v_min, att->v_max);
  std::vector<GeoPoint> out;
  for (int k = 0; k < count; k++) {
    Map_pnt m{};
    m.face = f;
    m.f_type = GEO;
    m.u = uu(rng);
    m.v = vv(rng);
    if (d->geo_type == BZIE_FACE && m.u + m.v > att->u_max) {
      m.u = att->u_max - m.u;
      m.v = att->u_max - m.v;
    }
    GeoPoint n{0, 0, 0};
    EXPECT_EQ(d->eval_func(d, &m, 0, &n), 1);
    out.push_back(GeoPoint{m.x, m.y, m.z});
  }
  return out;
}

struct SolidCase {
  std::string name;
  std::vector<GeoFace> faces;
  int n_faces, n_edges, n_verts;
  std::vector<float> box;
  float box_tol; // the boxes are single precision: curved patches are evaluated in floats
  // Distance of a point from the surface of the face it was evaluated on (by face index).
  float (*off_surface)(int face, const GeoPoint &p);
  float surface_tol;
};

float
cube_off(int face, const GeoPoint &p)
{
  const float planes[6] = {p.z, p.y, p.x, p.x - 1, p.y - 1, p.z - 1};
  const float outside = std::max({-p.x, p.x - 1, -p.y, p.y - 1, -p.z, p.z - 1, 0.0f});
  return std::fabs(planes[face]) + outside;
}

float
cylinder_off(int face, const GeoPoint &p)
{
  if (face < 4)
    return std::fabs(std::hypot(p.x, p.y) - 1.0f) + std::max({-p.z, p.z - 2, 0.0f});
  return std::fabs(face == 4 ? p.z : p.z - 2) + std::max(std::hypot(p.x, p.y) - 1.0f, 0.0f);
}

float
tetra_off(int face, const GeoPoint &p)
{
  const float planes[4] = {p.z, p.y, p.x, (p.x + p.y + p.z - 1) / std::sqrt(3.0f)};
  const float outside = std::max({-p.x, -p.y, -p.z, p.x + p.y + p.z - 1, 0.0f});
  return std::fabs(planes[face]) + outside;
}

TEST_F(RedGeoSolid, ClosedSolidsHaveOneRegionWithTheirBoxAndTheirSurfaces)
{
  const std::vector<SolidCase> cases = {
      {"cube", geo_box(0, 1, 0, 1, 0, 1), 6, 12, 8, {0, 1, 0, 1, 0, 1}, 1e-9f, cube_off, 1e-6f},
      {"cylinder",
       geo_cylinder(4, 1, 2, 2, 4),
       6,
       12,
       8,
       {-1, 1, -1, 1, 0, 2},
       1e-6f,
       cylinder_off,
       2e-2f},
      {"tetrahedron", geo_tetrahedron(), 4, 6, 4, {0, 1, 0, 1, 0, 1}, 1e-6f, tetra_off, 1e-6f},
  };
  std::mt19937 rng(136);
  for (const SolidCase &c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    std::vector<Face *> faces;
    ASSERT_TRUE(geo_build(c.faces, &faces));
    EXPECT_EQ(geo_count_faces(), c.n_faces);
    EXPECT_EQ(geo_count_edges(), c.n_edges);
    EXPECT_EQ(geo_count_vertices(), c.n_verts);
    // The outer region and the solid's.
    ASSERT_EQ(geo_count_regions(), 2);
    Region *solid = geo_regions()[1];
    Region *r0 = nullptr, *r1 = nullptr;
    red_g_rf(faces[0], &r0, &r1);
    EXPECT_TRUE(r0 == solid || r1 == solid);
    const std::vector<float> box = geo_region_box(solid);
    for (int k = 0; k < 6; k++)
      EXPECT_NEAR(box[static_cast<std::size_t>(k)], c.box[static_cast<std::size_t>(k)], c.box_tol)
          << "box entry " << k;
    // Every face has a descriptor of its own, on the surface it was built from.
    std::set<Fgeomdesc_attr *> descs;
    for (std::size_t i = 0; i < faces.size(); i++) {
      Fgeomdesc_attr *d = fdesc(faces[i]);
      ASSERT_NE(d, nullptr);
      EXPECT_EQ(d->geo_type, c.faces[i].type);
      EXPECT_EQ(d->ref_cnt, 1);
      descs.insert(d);
      for (const GeoPoint &p : sample(faces[i], rng, 20))
        EXPECT_LE(c.off_surface(static_cast<int>(i), p), c.surface_tol)
            << "face " << i << " at " << p.x << " " << p.y << " " << p.z;
    }
    EXPECT_EQ(descs.size(), faces.size());
    TearDown();
  }
}

TEST_F(RedGeoSolid, CubeFacesReuseEdgesAndReturnThemInBoundaryOrder)
{
  const std::vector<GeoFace> box = geo_box(0, 1, 0, 1, 0, 1);
  // A face of no known kind has no corners to place: nothing is made.
  GeoFace odd = box[0];
  odd.type = FREE_GEOT;
  EXPECT_EQ(geo_add(odd, nullptr, nullptr, 0), 0);
  // The first face makes the model with its outer region.
  EXPECT_EQ(geo_count_regions(), 0);
  std::vector<Edge *> e0;
  Face *f0 = nullptr;
  ASSERT_EQ(geo_add(box[0], &f0, &e0, 0), 1);
  EXPECT_EQ(geo_count_regions(), 1);
  EXPECT_EQ(geo_count_edges(), 4);
  // The second face shares one side with the first: three edges and two vertices are new.
  std::vector<Edge *> e1;
  Face *f1 = nullptr;
  ASSERT_EQ(geo_add(box[1], &f1, &e1, 0), 1);
  red_plane_check("second face");
  EXPECT_EQ(geo_count_edges(), 7);
  EXPECT_EQ(geo_count_vertices(), 6);
  for (std::size_t i = 0; i < e1.size(); i++) {
    Vertex *a = nullptr, *b = nullptr;
    red_g_ve(e1[i], &a, &b);
    const GeoPoint pa = geo_xyz(a), pb = geo_xyz(b);
    const float *c0 = &box[1].corners[3 * i], *c1 = &box[1].corners[3 * ((i + 1) % 4)];
    auto at = [](const GeoPoint &p, const float *c) {
      return p.x == c[0] && p.y == c[1] && p.z == c[2];
    };
    EXPECT_TRUE((at(pa, c0) && at(pb, c1)) || (at(pa, c1) && at(pb, c0))) << "edge " << i;
  }
  // The shared side: the edge bottom (1,0,0)-(0,0,0) is the first face's side 3.
  EXPECT_EQ(e1[2], e0[3]);
}

// The bump z = 0.1 sin x cos y over [0, 3] x [0, 3] as a sheet of 3 x 3 B-spline patches, each
// a 4 x 4 net, built one by one so that every patch after the first reuses its neighbours'
// edges and vertices.
float
bump(float x, float y)
{
  return 0.1f * std::sin(x) * std::cos(y);
}

std::vector<GeoFace>
bump_sheet()
{
  constexpr int kNet = 3;
  std::vector<GeoFace> out;
  for (int py = 0; py < 3; py++)
    for (int px = 0; px < 3; px++) {
      const float x0 = static_cast<float>(px), y0 = static_cast<float>(py);
      GeoFace f{BSPL_FACE, {}, {}, kNet, kNet};
      // Corner 0 at (x0, y0); the net's first index runs along x towards corner 3, the second
      // along y towards corner 1.
      const float cx[4] = {x0, x0, x0 + 1, x0 + 1}, cy[4] = {y0, y0 + 1, y0 + 1, y0};
      for (int k = 0; k < 4; k++)
        f.corners.insert(f.corners.end(), {cx[k], cy[k], bump(cx[k], cy[k])});
      for (int j = 0; j <= kNet; j++)
        for (int i = 0; i <= kNet; i++) {
          const float x = x0 + static_cast<float>(i) / kNet, y = y0 + static_cast<float>(j) / kNet;
          f.net.insert(f.net.end(), {x, y, bump(x, y)});
        }
      out.push_back(f);
    }
  return out;
}

float
dist(const GeoPoint &a, const GeoPoint &b)
{
  return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) +
                   (a.z - b.z) * (a.z - b.z));
}

float
dot(const GeoPoint &a, const GeoPoint &b)
{
  return a.x * b.x + a.y * b.y + a.z * b.z;
}

void
expect_orthonormal(const sgCoordSys &s, const char *what)
{
  EXPECT_NEAR(dot(s.n1, s.n1), 1.0f, 1e-4f) << what;
  EXPECT_NEAR(dot(s.n2, s.n2), 1.0f, 1e-4f) << what;
  EXPECT_NEAR(dot(s.n3, s.n3), 1.0f, 1e-4f) << what;
  EXPECT_NEAR(dot(s.n1, s.n2), 0.0f, 1e-4f) << what;
  EXPECT_NEAR(dot(s.n1, s.n3), 0.0f, 1e-4f) << what;
  EXPECT_NEAR(dot(s.n2, s.n3), 0.0f, 1e-4f) << what;
}

// Every face and edge of the current model answers the geometric queries: points at parameters
// found again by the closest-parameter searches, orthonormal local systems, edge lengths that
// the edge's own division confirms, and edge points that lie on each face at the edge.
void
query_every_entity(float on_face_tol)
{
  for (Face *f : geo_faces()) {
    SCOPED_TRACE("face");
    GeoSurfPar c{0, 0};
    sgParCenter(f, &c);
    GeoPoint p{0, 0, 0};
    sgPtAtPar(f, &c, &p);
    GeoSurfPar back{0, 0};
    ASSERT_EQ(sgClstParToPt(f, &p, &back, nullptr), sgTrue);
    GeoPoint q{0, 0, 0};
    sgPtAtPar(f, &back, &q);
    EXPECT_LT(dist(p, q), 1e-4f);
    sgCoordSys sys{};
    sgLocalSys(f, &c, &sys);
    expect_orthonormal(sys, "face frame");
  }
  for (Edge *e : geo_edges()) {
    SCOPED_TRACE("edge");
    float lo = 0, hi = 0;
    ASSERT_EQ(segEdgeParBox(e, &lo, &hi), 1);
    ASSERT_LT(lo, hi);
    // The polyline through 64 divisions of the edge, from its first vertex.
    constexpr int kParts = 64;
    Vertex *a = nullptr, *b = nullptr;
    red_g_ve(e, &a, &b);
    std::vector<GeoPoint> line(kParts - 1);
    auto *att = reinterpret_cast<Edge_attrib *>(e->a_ptr);
    ASSERT_EQ(att->geo_ptr->subdvd_func(att, kParts, 0, 1.0f, line.data()), 1);
    line.insert(line.begin(), geo_xyz(a));
    line.push_back(geo_xyz(b));
    float poly = 0;
    for (std::size_t i = 0; i + 1 < line.size(); i++)
      poly += dist(line[i], line[i + 1]);
    // The edge's own length sums chords over its curve's steps: at most the finer polyline.
    EXPECT_NEAR(segLength(e), poly, 3e-3f * poly);
    EXPECT_LE(segLength(e), poly * 1.0001f);
    GeoPointPar mid = 0.5f * (lo + hi);
    GeoPoint p{0, 0, 0};
    segPtAtPar(e, &mid, &p);
    GeoPointPar back = 0;
    ASSERT_EQ(segClstParToPt(e, &p, &back), sgTrue);
    GeoPoint q{0, 0, 0};
    segPtAtPar(e, &back, &q);
    EXPECT_LT(dist(p, q), 1e-4f);
    sgCoordSys sys{};
    segLocalSys(e, &mid, &sys);
    expect_orthonormal(sys, "edge frame");
    int nf = 0;
    red_g_nfe(e, &nf);
    std::vector<Face *> at_edge(static_cast<std::size_t>(nf));
    std::vector<Loop *> loops(static_cast<std::size_t>(nf));
    red_g_felist(e, a, at_edge.data(), loops.data(), nf);
    for (Face *f : at_edge) {
      // A plane is bounded by its corners' polygon, which a curved edge leaves between corners:
      // its edge points are only asked to lie in the plane.
      const bool plane = fdesc(f)->geo_type == PLAN_FACE;
      GeoSurfPar c{0, 0};
      sgParCenter(f, &c);
      GeoPoint o{0, 0, 0};
      sgPtAtPar(f, &c, &o);
      sgCoordSys triad{};
      sgUnitTriadAtPar(f, &c, &triad);
      for (std::size_t i = 8; i < line.size(); i += 8) {
        if (plane) {
          const GeoPoint d{line[i].x - o.x, line[i].y - o.y, line[i].z - o.z};
          EXPECT_LT(std::fabs(dot(triad.n3, d)), on_face_tol) << "edge point " << i;
          continue;
        }
        GeoSurfPar par{0, 0};
        ASSERT_EQ(sgClstParToPt(f, &line[i], &par, nullptr), sgTrue) << "edge point " << i;
        GeoPoint on{0, 0, 0};
        sgPtAtPar(f, &par, &on);
        EXPECT_LT(dist(on, line[i]), on_face_tol) << "edge point " << i << " off a face at it";
      }
    }
  }
}

TEST_F(RedGeoSolid, PatchSheetAndSplineCylinderAnswerTheirQueriesEverywhere)
{
  // The sheet: nine patches sharing 12 inner edges, one region (it encloses nothing).
  std::vector<Face *> faces;
  const std::vector<GeoFace> sheet = bump_sheet();
  ASSERT_TRUE(geo_build(sheet, &faces));
  EXPECT_EQ(geo_count_faces(), 9);
  EXPECT_EQ(geo_count_edges(), 24);
  EXPECT_EQ(geo_count_vertices(), 16);
  EXPECT_EQ(geo_count_regions(), 1);
  int inner = 0;
  for (Edge *e : geo_edges()) {
    int nf = 0;
    red_g_nfe(e, &nf);
    inner += nf == 2;
  }
  EXPECT_EQ(inner, 12);
  std::mt19937 rng(128);
  for (std::size_t i = 0; i < faces.size(); i++)
    for (const GeoPoint &p : sample(faces[i], rng, 20))
      EXPECT_NEAR(p.z, bump(p.x, p.y), 1e-3f) << "patch " << i << " at " << p.x << " " << p.y;
  query_every_entity(1e-3f);
  red_plane_check("sheet queries");

  // The cylinder: vertical edges of length 2, quarter arcs of length pi / 2.
  TearDown();
  SetUp();
  ASSERT_TRUE(geo_build(geo_cylinder(4, 1, 2, 2, 4), &faces));
  for (Edge *e : geo_edges()) {
    Vertex *a = nullptr, *b = nullptr;
    red_g_ve(e, &a, &b);
    const bool vertical = geo_xyz(a).z != geo_xyz(b).z;
    EXPECT_NEAR(segLength(e), vertical ? 2.0f : static_cast<float>(M_PI) / 2, 5e-3f);
  }
  query_every_entity(2e-3f);
  red_plane_check("cylinder queries");
}

} // namespace
