#include "Msh/mesh_geom.h"

#include "Msh/mdb.h"
#include "Utl/test/echo_capture.h"
#include "mesh_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using meshtest::P;

namespace {

// A vertex table and boundary list for the triangulator, freed on destruction.
struct Triangulator {
  tblHandle vt = nullptr;
  lstHandle bdry = nullptr;
  mdbMesh mesh = nullptr;
  int nb = 0, ni = 0;
  Triangulator(const std::vector<P> &bpts,
               const std::vector<std::pair<int, int>> &edges,
               const std::vector<P> &interior,
               float quad_cut = 1.5f,
               float poly_cut = 2.0f)
  {
    tblINIT(&vt, sizeof(mshVtTBEntry), 64);
    for (const P &p : bpts)
      add(p, MSH_PT_FIXED_BDRY);
    for (const P &p : interior)
      add(p, MSH_PT_INTERIOR);
    nb = static_cast<int>(bpts.size());
    ni = static_cast<int>(interior.size());
    lstINIT(&bdry, sizeof(mshEdge));
    for (auto [a, b] : edges) {
      mshEdge e = {a, b};
      lstINSERT(bdry, reinterpret_cast<lstPtr>(&e), lstEND(bdry));
    }
    mdbNewMesh(&mesh, 100, 150);
    mgmInit(vt, bdry, nb, quad_cut, poly_cut, mshFalse, nullptr, mshFalse);
    mgmInitAfterIntPts(ni);
  }
  ~Triangulator()
  {
    mgmFree();
    mdbFreeMesh(&mesh);
    lstFREE(&bdry);
    tblFREE(&vt);
  }
  void add(P p, int kind)
  {
    mshVtTBEntry e = {{static_cast<float>(p.u), static_cast<float>(p.v), nullptr, kind}};
    tblKey k;
    tblADD(vt, reinterpret_cast<tblPtr>(&e), &k);
  }
  meshtest::Mesh result() const
  {
    meshtest::Mesh m;
    tblPtr d;
    tblKey k;
    for (tblBoolean ok = tblFIRST(vt, &d, &k); ok; ok = tblNEXT(vt, &d, &k))
      m.nodes.push_back(
          {reinterpret_cast<mshVtTBEntry *>(d)->vt.u, reinterpret_cast<mshVtTBEntry *>(d)->vt.v});
    for (tblBoolean ok = tblFIRST(mesh->faceTB, &d, &k); ok; ok = tblNEXT(mesh->faceTB, &d, &k)) {
      std::vector<int> loop;
      lstHandle l = reinterpret_cast<mdbFTBEntry *>(d)->face_info;
      for (lstPos p = lstFIRST(l); p != lstEND(l); p = lstNEXT(l, p)) {
        lstPtr e;
        lstRETRIEVE(l, p, &e);
        loop.push_back(static_cast<int>(reinterpret_cast<mdbFaceStruct *>(e)->tail));
      }
      m.elems.push_back(loop);
    }
    return m;
  }
};

// The 4 x 4 square with boundary points one unit apart and the nine inner grid points.
meshtest::Region
grid_square()
{
  meshtest::Region r{"4x4", {{{0, 0}, {4, 0}, {4, 4}, {0, 4}}}, {}, {}};
  for (int j = 1; j <= 3; ++j)
    for (int i = 1; i <= 3; ++i)
      r.interior.push_back({static_cast<double>(i), static_cast<double>(j)});
  return r;
}

// Loop subdivision at spacing 1 would make even pieces of 2 per side: use unit pieces.
meshtest::Boundary
unit_boundary(const meshtest::Region &r)
{
  meshtest::Boundary b;
  const auto &loop = r.loops[0];
  for (size_t i = 0; i < loop.size(); ++i) {
    const P a = loop[i], c = loop[(i + 1) % loop.size()];
    const int n = static_cast<int>(std::lround(std::hypot(c.u - a.u, c.v - a.v)));
    for (int k = 0; k < n; ++k)
      b.pts.push_back({a.u + (c.u - a.u) * k / n, a.v + (c.v - a.v) * k / n});
  }
  const int nb = static_cast<int>(b.pts.size());
  for (int k = 0; k < nb; ++k)
    b.edges.emplace_back(k, (k + 1) % nb);
  b.prev.resize(nb);
  b.next.resize(nb);
  for (int k = 0; k < nb; ++k) {
    b.next[k] = (k + 1) % nb;
    b.prev[k] = (k + nb - 1) % nb;
  }
  b.area = 16.0;
  return b;
}

} // namespace

TEST(MeshGeom, GridSquareGivesTrianglesOrUnitQuadrilaterals)
{
  const meshtest::Region r = grid_square();
  const meshtest::Boundary b = unit_boundary(r);
  {
    Triangulator s(b.pts, b.edges, r.interior);
    ASSERT_TRUE(mgmTriangulation(s.mesh, mshFalse));
    const meshtest::Mesh m = s.result();
    EXPECT_EQ(m.elems.size(), 32u);
    // The first base edge (0,0)->(1,0) takes the interior point (1,1), the later candidate of
    // the 45-degree tie with the boundary point (0,1).
    ASSERT_EQ(m.elems[0].size(), 3u);
    EXPECT_EQ(m.nodes[m.elems[0][2]].u, 1.0);
    EXPECT_EQ(m.nodes[m.elems[0][2]].v, 1.0);
    EXPECT_EQ(meshtest::check(r, b, m, 1e-6, 3), "");
  }
  {
    Triangulator s(b.pts, b.edges, r.interior);
    ASSERT_TRUE(mgmTriangulation(s.mesh, mshTrue));
    const meshtest::Mesh m = s.result();
    ASSERT_EQ(m.elems.size(), 16u);
    for (const auto &e : m.elems) {
      ASSERT_EQ(e.size(), 4u);
      double a = 0;
      for (int i = 0; i < 4; ++i) {
        const P p = m.nodes[e[i]], q = m.nodes[e[(i + 1) % 4]];
        a += 0.5 * (p.u * q.v - q.u * p.v);
        EXPECT_DOUBLE_EQ(std::hypot(q.u - p.u, q.v - p.v), 1.0);
      }
      EXPECT_DOUBLE_EQ(a, 1.0);
    }
    // Formed on side TAIL: (a, b, apex, second) = (0,0), (1,0), (1,1), (0,1).
    const std::vector<P> first = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(m.nodes[m.elems[0][i]].u, first[i].u);
      EXPECT_EQ(m.nodes[m.elems[0][i]].v, first[i].v);
    }
    EXPECT_EQ(meshtest::check(r, b, m, 1e-6, 4), "");
  }
}

TEST(MeshGeom, PolygonShapeMeasures)
{
  std::vector<P> pts = {{0, 0}, {2, 0}, {2, 1},
                        {0, 1},                                    // rectangle
                        {0, 0}, {1, 0}, {0.5, std::sqrt(3.0) / 2}, // equilateral
                        {0, 0}, {1, 0}, {2, 1},
                        {1, 1}}; // the TIP candidate
  for (int k = 0; k < 11; ++k)   // 11-gon
    pts.push_back({std::cos(2 * M_PI * k / 11), std::sin(2 * M_PI * k / 11)});
  Triangulator s({{0, 0}, {1, 0}, {0, 1}}, {{0, 1}, {1, 2}, {2, 0}}, pts);
  auto keys = [](int from, int n) {
    std::vector<tblKey> k;
    for (int i = 0; i < n; ++i)
      k.push_back(3 + from + i);
    return k;
  };
  EXPECT_NEAR(mgmPolygonShapeMeasure(keys(0, 4).data(), 4), 1.0f, 1e-6);
  EXPECT_NEAR(mgmPolygonShapeMeasure(keys(4, 3).data(), 3), 4.0f / 3.0f, 1e-5);
  EXPECT_NEAR(mgmPolygonShapeMeasure(keys(7, 4).data(), 4), 1.5f, 1e-5);
  EXPECT_EQ(mgmPolygonShapeMeasure(keys(11, 11).data(), 11), 2.0f);
  // A reflex corner counts as 2 pi minus its included angle.
  const std::vector<tblKey> dart = {3 + 7, 3 + 8, 3 + 9, 3 + 4 + 2};
  EXPECT_GT(mgmPolygonShapeMeasure(dart.data(), 4), 1.0f);
  EXPECT_TRUE(mgmPolygonAcceptable(2.0f));
  EXPECT_FALSE(mgmPolygonAcceptable(2.01f));
}

// The indexed test answers as the region test with its distance compared, on every test
// region (slits, holes, touching loops), at lattice points that fall on boundary vertices and
// lines as well as between them and outside, for distances around the spacing.
TEST(MeshGeom, IndexedRegionTestAgreesWithTheScanningOne)
{
  const double h = 0.0625;
  int inside = 0, checked = 0;
  for (const auto &r : meshtest::regions()) {
    const meshtest::Boundary b = meshtest::subdivide(r, h);
    Triangulator s(b.pts, b.edges, {});
    double lo_u = 1e9, lo_v = 1e9, hi_u = -1e9, hi_v = -1e9;
    for (const P &q : b.pts) {
      lo_u = std::min(lo_u, q.u), hi_u = std::max(hi_u, q.u);
      lo_v = std::min(lo_v, q.v), hi_v = std::max(hi_v, q.v);
    }
    for (double v = lo_v - h; v <= hi_v + h; v += h / 4)
      for (double u = lo_u - h; u <= hi_u + h; u += h / 4) {
        const g2dPt p = {static_cast<float>(u), static_cast<float>(v)};
        float d = -1;
        const bool in = mgmInRegion(&p, &d);
        inside += in;
        for (float m :
             {0.0f, 0.25f * float(h), 0.5f * float(h), 0.75f * float(h), 3.0f * float(h)}) {
          ASSERT_EQ(mgmInRegionClear(&p, m) == mshTrue, in && d >= m)
              << r.name << " " << u << "," << v << " " << m;
          ++checked;
        }
      }
  }
  EXPECT_GT(inside, 1000);
  EXPECT_GT(checked, 10000);
}

TEST(MeshGeom, RegionTestAndUncalledHelpers)
{
  // A square with a vertical slit from its bottom edge: points right of both flanks see two
  // vertical crossings.
  const meshtest::Region r{
      "slit", {{{0, 0}, {1, 0}, {1, 1}, {1, 0}, {2, 0}, {2, 2}, {0, 2}}}, {}, {}};
  const meshtest::Boundary b = meshtest::subdivide(r, 0.5);
  Triangulator s(b.pts, b.edges, {});
  struct Case {
    float u, v;
    bool inside;
    float dist;
  } cases[] = {{0.5f, 0.5f, true, 0.5f},  {1.5f, 0.5f, true, 0.5f},     {1.0f, 1.5f, true, 0.5f},
               {2.5f, 1.0f, false, 0.5f}, {1.0f, -0.25f, false, 0.25f}, {0.25f, 1.9f, true, 0.1f}};
  for (const Case &c : cases) {
    const g2dPt p = {c.u, c.v};
    float d = -1;
    EXPECT_EQ(mgmInRegion(&p, &d), c.inside ? mshTrue : mshFalse) << c.u << "," << c.v;
    EXPECT_NEAR(d, c.dist, 1e-6) << c.u << "," << c.v;
  }
  const mshPt pt = {1, 1, nullptr, 0};
  const mshEdge e = {0, 2}; // (0,0) and (1,0)
  float l2;
  mgmLegLength2(&pt, &e, &l2);
  EXPECT_FLOAT_EQ(l2, 3.0f);
  const g2dSeg s0 = {{0, 0}, {2, 2}}, s1 = {{0, 2}, {2, 0}}, s2 = {{0, 0}, {1, 0}},
               s3 = {{1, 0}, {2, 1}}, s4 = {{0, 1}, {2, 3}};
  EXPECT_EQ(mgmCrossAlternate(&s0, &s1), 1);
  EXPECT_EQ(mgmCrossAlternate(&s2, &s3), 0); // shared end
  EXPECT_EQ(mgmCrossAlternate(&s0, &s4), 0); // parallel
  EXPECT_FALSE(mgmIsInternalVt(static_cast<int>(b.pts.size()) - 1));
  EXPECT_TRUE(mgmIsInternalVt(static_cast<int>(b.pts.size())));
}

TEST(MeshGeom, CandidateSeeingTheBaseUnderATinyAngleIsNeverChosen)
{
  // A sliver whose only apex sees the base edge under about 1e-7 radians: both runs fail, the
  // store is left empty.
  Triangulator s({{0, 0}, {1, 0}, {3000, 1}}, {{0, 1}, {1, 2}, {2, 0}}, {});
  testecho::Capture echo;
  EXPECT_FALSE(mgmTriangulation(s.mesh, mshFalse));
  const std::string text = echo.text();
  EXPECT_NE(text.find("routine: mgmTriangulate().\n\tFailing message: Could not find a vert for "
                      "base edge.\n"),
            std::string::npos);
  EXPECT_NE(text.find("routine: mgmTriangulation().\n\tFailing message: The more robust "
                      "algorithm failed.\n"),
            std::string::npos);
  EXPECT_EQ(mdbNumFaces(s.mesh), 0);
}

TEST(MeshGeom, SlitFlanksAreToldApartByTheRegionWedge)
{
  // Base edges next to a slit meet coincident candidates on both flanks; a wrong choice would
  // put an element across the slit, which the checker finds by its corner wedges.
  for (const char *name : {"edge slit", "inner slit"})
    for (bool quads : {false, true}) {
      meshtest::Region r;
      for (const auto &c : meshtest::regions())
        if (c.name == name)
          r = c;
      const meshtest::Boundary b = meshtest::subdivide(r, 0.25);
      Triangulator s(b.pts, b.edges, {});
      ASSERT_TRUE(mgmTriangulation(s.mesh, quads ? mshTrue : mshFalse)) << name;
      EXPECT_EQ(meshtest::check(r, b, s.result(), 1e-5, quads ? 4 : 3), "") << name << quads;
      EXPECT_TRUE(mdbConsistent(s.mesh, s.vt));
    }
}

TEST(MeshGeom, RegionsMeshValidlyWithTrianglesAndMixedElements)
{
  // Boundary points only: every region closes with triangles or a mixture, at three spacings.
  for (const auto &r : meshtest::regions()) {
    if (!r.isolated.empty())
      continue;
    for (double h : {0.5, 0.25, 0.125})
      for (bool quads : {false, true}) {
        const meshtest::Boundary b = meshtest::subdivide(r, h);
        Triangulator s(b.pts, b.edges, r.interior);
        testecho::Capture quiet;
        ASSERT_TRUE(mgmTriangulation(s.mesh, quads ? mshTrue : mshFalse)) << r.name << h;
        meshtest::Region plain = r;
        plain.interior.clear();
        EXPECT_EQ(meshtest::check(plain, b, s.result(), 1e-5, quads ? 4 : 3), "")
            << r.name << " h=" << h << " quads=" << quads;
        EXPECT_TRUE(mdbConsistent(s.mesh, s.vt));
      }
  }
}
TEST(MeshGeom, FailedFirstRunLeavesNothingForTheRobustRun)
{
  // With these points the plain run ends without an apex for some base edge; the robust run
  // must start from the boundary with an empty store, so its mesh alone covers the region.
  meshtest::Region r;
  for (const auto &c : meshtest::regions())
    if (c.name == "ell")
      r = c;
  const meshtest::Boundary b = meshtest::subdivide(r, 0.5);
  const std::vector<P> pts = {{1.948781, 0.542443}, {0.604039, 0.659782}, {1.090478, 0.870049}};
  Triangulator s(b.pts, b.edges, pts);
  testecho::Capture echo;
  ASSERT_TRUE(mgmTriangulation(s.mesh, mshFalse));
  EXPECT_NE(echo.text().find("routine: mgmTriangulate()."), std::string::npos);
  EXPECT_EQ(echo.text().find("The more robust algorithm failed."), std::string::npos);
  meshtest::Region with_points = r;
  with_points.interior.clear();
  EXPECT_EQ(meshtest::check(with_points, b, s.result(), 1e-6, 3), "");
  EXPECT_TRUE(mdbConsistent(s.mesh, s.vt));
}
