// Closed solids built face by face through the modeler's exterior-face operator: a cube of six
// planar faces, a cylinder of B-spline side patches with planar ends and a tetrahedron of Bezier
// triangles; each closes one region whose stored box is the solid's, with its faces' geometry
// on the surfaces they were built from.

#include "Red/red_addgeo.h"
#include "Red/red_adj.h"
#include "Red/test/red_geo_fixture.h"
#include "Red/test/red_plane_fixture.h"
#include "Sas/sas_defs.h"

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

} // namespace
