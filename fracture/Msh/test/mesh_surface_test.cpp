#include "Msh/mesh_surface.h"
#include "Msh/mesh_qtree.h"

#include "Uik/uik_global.h"
#include "Utl/test/echo_capture.h"
#include "mesh_check.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

using meshtest::P;

namespace {

std::vector<std::pair<int, std::string>> hook_messages;
void
record_message(MsgCode code, const char *text)
{
  hook_messages.emplace_back(static_cast<int>(code), text);
}

struct HookCapture {
  UikGblMessage saved = uikglobal.gbl_message;
  HookCapture()
  {
    hook_messages.clear();
    uikglobal.gbl_message = record_message;
  }
  ~HookCapture()
  {
    uikglobal.gbl_message = saved;
  }
};

mshPt
pt(P p, int kind)
{
  return {static_cast<float>(p.u), static_cast<float>(p.v), nullptr, kind};
}

struct Options {
  mshGenType gen = ALL_TRIS;
  float ref = 1.0f, bdry = 0.7f;
  int corners = 0;
  bool user_only = false;
  float quad_cut = 1.5f, poly_cut = 1.8f;
};

void
init(const Options &o)
{
  const mshQtreeParams q = {o.ref, o.bdry, o.corners};
  const mshMergeParams m = {o.quad_cut, o.poly_cut};
  const mshDisplayParams d = {mshFalse, mshFalse, mshFalse};
  msh_Init(o.gen, &q, &m, &d, mshFalse, nullptr);
}

// Feeds a region to the front end; the mesh is copied out and the mesher freed.
bool
mesh_region(const meshtest::Region &r,
            const meshtest::Boundary &b,
            const Options &o,
            meshtest::Mesh *out)
{
  init(o);
  for (const P &p : b.pts) {
    const mshPt q = pt(p, MSH_PT_FIXED_BDRY);
    EXPECT_TRUE(msh_AddBdryPt(&q));
  }
  for (auto [a, c] : b.edges)
    msh_AddEdge(a, c, mshTrue);
  for (const P &p : r.isolated) {
    const mshPt q = pt(p, MSH_PT_FIXED_BDRY);
    EXPECT_TRUE(msh_AddInteriorBdryPt(&q));
  }
  std::vector<mshPt> given;
  for (const P &p : r.interior)
    given.push_back(pt(p, MSH_PT_INTERIOR));
  if (!given.empty() || o.user_only) {
    EXPECT_TRUE(msh_AddInteriorPts(o.user_only ? mshTrue : mshFalse, given.data(),
                                   static_cast<int>(given.size())));
  }
  mshMesh mesh = {};
  const bool ok = msh_CreateMesh(&mesh);
  if (ok)
    *out = meshtest::from_output(mesh);
  msh_Free(&mesh);
  EXPECT_EQ(mesh.nodal_coord, nullptr);
  return ok;
}

meshtest::Region
named(const char *name)
{
  for (const auto &r : meshtest::regions())
    if (r.name == name)
      return r;
  return {};
}

} // namespace

TEST(MeshSurface, CallingOrderRefusals)
{
  testecho::Capture echo;
  HookCapture hook;
  const mshPt p = {0, 0, nullptr, 1};
  mshMesh mesh = {};
  // Points offered after interior points are refused.
  init(Options{});
  ASSERT_TRUE(msh_AddBdryPt(&p));
  ASSERT_TRUE(msh_AddInteriorBdryPt(&p));
  EXPECT_FALSE(msh_AddBdryPt(&p));
  EXPECT_FALSE(msh_AddBdryPts(&p, 1));
  EXPECT_NE(echo.text().find("routine: msh_AddBdryPt().\n\tFailing message: Call to "
                             "msh_AddBdryPt() ignored after call to msh_AddInteriorPts().\n"),
            std::string::npos);
  EXPECT_NE(echo.text().find("Call to msh_AddBdryPts() ignored after call to "
                             "msh_AddInteriorPts()."),
            std::string::npos);
  ASSERT_FALSE(hook_messages.empty());
  EXPECT_EQ(hook_messages.back(),
            (std::pair<int, std::string>{0, "Error occurred in MeshSurface"}));
  // No interior points clears the state: boundary points are taken again (key 2 follows).
  EXPECT_TRUE(msh_AddInteriorPts(mshFalse, nullptr, 0));
  EXPECT_TRUE(msh_AddBdryPt(&p) == mshFalse); // key 2 is not orig_bdry_pts - 1 = 1
  EXPECT_NE(echo.text().find("Key returned for vertTB not contiguous."), std::string::npos);
  msh_Free(&mesh);

  // After msh_Free, and after a failed stage freed the mesher, every entry but msh_Init and
  // msh_Free refuses.
  for (int after_error = 0; after_error < 2; ++after_error) {
    Options o;
    o.gen = ALL_QUADS;
    init(o);
    if (after_error) {
      for (int k = 0; k < 3; ++k) // an odd count fails in quadrilateral mode
        msh_AddBdryPt(&p);
      EXPECT_FALSE(msh_CreateMesh(&mesh));
    } else {
      msh_Free(&mesh);
    }
    struct Entry {
      const char *name;
      mshBoolean result;
    } entries[] = {
        {"msh_AddBdryPt", msh_AddBdryPt(&p)},
        {"msh_AddBdryPts", msh_AddBdryPts(&p, 1)},
        {"msh_AddInteriorBdryPt", msh_AddInteriorBdryPt(&p)},
        {"msh_AddInteriorPts", msh_AddInteriorPts(mshFalse, &p, 1)},
        {"msh_AddEdge", msh_AddEdge(0, 1, mshTrue)},
        {"msh_CreateInternalPts", msh_CreateInternalPts(&mesh)},
        {"msh_CreateElements", msh_CreateElements(&mesh)},
        {"msh_CreateMesh", msh_CreateMesh(&mesh)},
        {"msh_FreeBdryPts", msh_FreeBdryPts()},
    };
    const std::string text = echo.text();
    for (const Entry &e : entries) {
      EXPECT_FALSE(e.result) << e.name;
      EXPECT_NE(text.find(std::string("routine: ") + e.name +
                          "().\n\tFailing message: Mesher not initialised; call msh_Init() first."),
                std::string::npos)
          << e.name;
    }
    msh_Free(&mesh); // a second free does nothing
  }
}

TEST(MeshSurface, OddBoundaryCountFailsInQuadrilateralMode)
{
  testecho::Capture echo;
  HookCapture hook;
  const meshtest::Region r{"tri", {{{0, 0}, {1, 0}, {0, 1}}}, {}, {}};
  meshtest::Boundary b;
  b.pts = {{0, 0}, {1, 0}, {0, 1}};
  b.edges = {{0, 1}, {1, 2}, {2, 0}};
  Options o;
  o.gen = ALL_QUADS;
  meshtest::Mesh m;
  EXPECT_FALSE(mesh_region(r, b, o, &m));
  const std::string text = echo.text();
  EXPECT_NE(text.find("routine: mshInitAllQuads().\n\tFailing message: There are not an even "
                      "number of boundary points.\n"),
            std::string::npos);
  EXPECT_NE(text.find("\nMesh generation unsuccessful.  mshInitAllQuads() returned error "
                      "status.\n"),
            std::string::npos);
  EXPECT_NE(text.find("msh_CreateInternalPts() returned error status."), std::string::npos);
  EXPECT_NE(std::find(hook_messages.begin(), hook_messages.end(),
                      std::pair<int, std::string>{1, "Mesh generation unsuccessful"}),
            hook_messages.end());
  // The same triangle meshes with triangles.
  EXPECT_TRUE(mesh_region(r, b, Options{}, &m));
  EXPECT_EQ(m.elems.size(), 1u);
}

TEST(MeshSurface, BoundaryEdgeNamingNoBoundaryPointIsRefused)
{
  testecho::Capture echo;
  for (int bad : {3, -1, 7}) {
    init(Options{});
    for (P p : {P{0, 0}, P{1, 0}, P{0, 1}}) {
      const mshPt q = pt(p, MSH_PT_FIXED_BDRY);
      msh_AddBdryPt(&q);
    }
    const mshPt inner = pt({0.2, 0.2}, MSH_PT_INTERIOR); // key 3 is an interior point
    msh_AddInteriorPts(mshFalse, &inner, 1);
    msh_AddEdge(0, 1, mshTrue);
    msh_AddEdge(1, 2, mshTrue);
    msh_AddEdge(2, bad, mshTrue);
    mshMesh mesh = {};
    EXPECT_FALSE(msh_CreateMesh(&mesh)) << bad;
    EXPECT_NE(echo.text().find("Failing message: Boundary edge names no boundary point."),
              std::string::npos);
    msh_Free(&mesh);
  }
}

TEST(MeshSurface, UserPointsOnlyAreAllTheInteriorNodes)
{
  const meshtest::Region r = named("given points");
  const meshtest::Boundary b = meshtest::subdivide(r, 0.25);
  for (mshGenType gen : {ALL_TRIS, ALL_QUADS}) {
    Options o;
    o.gen = gen;
    o.user_only = true;
    meshtest::Mesh m;
    ASSERT_TRUE(mesh_region(r, b, o, &m));
    EXPECT_EQ(meshtest::check(r, b, m, 1e-5, gen == ALL_TRIS ? 3 : 4), "");
    if (gen == ALL_TRIS) {
      ASSERT_EQ(m.nodes.size(), b.pts.size() + 3);
    }
    // Without the flag the quadtree adds points of its own.
    o.user_only = false;
    ASSERT_TRUE(mesh_region(r, b, o, &m));
    if (gen == ALL_TRIS) {
      EXPECT_GT(m.nodes.size(), b.pts.size() + 3);
    }
  }
}

TEST(MeshSurface, LoneTriangleBecomesThreeQuadrilaterals)
{
  const meshtest::Region r{"tri", {{{0, 0}, {2, 0}, {0, 2}}}, {}, {}};
  const meshtest::Boundary b = meshtest::subdivide(r, 2.0); // two pieces a side
  ASSERT_EQ(b.pts.size(), 6u);
  Options o;
  o.gen = ALL_QUADS;
  o.user_only = true;
  meshtest::Mesh m;
  ASSERT_TRUE(mesh_region(r, b, o, &m));
  EXPECT_EQ(m.elems.size(), 3u);
  ASSERT_EQ(m.nodes.size(), 7u);
  EXPECT_NEAR(m.nodes[6].u, 2.0 / 3.0, 1e-6); // the centroid is shared by all three
  EXPECT_NEAR(m.nodes[6].v, 2.0 / 3.0, 1e-6);
  for (const auto &e : m.elems)
    EXPECT_EQ(e[3], 6);
  EXPECT_EQ(meshtest::check(r, b, m, 1e-6, 4), "");
}

// A flat triangle with a corner of 168.6 degrees: each of its three quadrilaterals has a corner
// wider than 165 degrees (the apex, or a side mid point nearly in line with the centroid and a
// corner), and each goes out as two triangles split from that corner.
TEST(MeshSurface, QuadrilateralWithANearlyStraightCornerBecomesTwoTriangles)
{
  const meshtest::Region r{"flat", {{{0, 0}, {2, 0}, {1, 0.1}}}, {}, {}};
  const meshtest::Boundary b = meshtest::subdivide(r, 1.1); // two pieces a side
  ASSERT_EQ(b.pts.size(), 6u);
  Options o;
  o.gen = ALL_QUADS;
  o.user_only = true;
  meshtest::Mesh m;
  ASSERT_TRUE(mesh_region(r, b, o, &m));
  ASSERT_EQ(m.elems.size(), 6u);
  int tris = 0, at_apex = 0;
  for (const auto &e : m.elems) {
    if (e.size() != 3u)
      continue;
    ++tris;
    for (int k : e)
      at_apex += std::fabs(m.nodes[size_t(k)].u - 1) < 1e-6 &&
                 std::fabs(m.nodes[size_t(k)].v - 0.1) < 1e-6;
  }
  EXPECT_EQ(tris, 6);
  EXPECT_EQ(at_apex, 2);
  EXPECT_EQ(meshtest::check(r, b, m, 1e-6, 4), "");
}

TEST(MeshSurface, SplitPolygonsShareTheMidVertexOfTheirCommonSide)
{
  const meshtest::Region r{
      "two squares", {{{0, 0}, {1, 0}, {2, 0}, {2, 1}, {1, 1}, {0, 1}}}, {}, {}};
  const meshtest::Boundary b = meshtest::subdivide(r, 1.0);
  ASSERT_EQ(b.pts.size(), 12u);
  Options o;
  o.gen = ALL_QUADS;
  o.user_only = true;
  meshtest::Mesh m;
  ASSERT_TRUE(mesh_region(r, b, o, &m));
  EXPECT_EQ(meshtest::check(r, b, m, 1e-6, 4), "");
  // Two unit squares: 12 boundary points, 2 centroids, one mid vertex at (1, 0.5).
  EXPECT_EQ(m.elems.size(), 8u);
  EXPECT_EQ(m.nodes.size(), 15u);
  int at_mid = 0, uses = 0;
  for (size_t k = 0; k < m.nodes.size(); ++k)
    if (std::fabs(m.nodes[k].u - 1.0) < 1e-6 && std::fabs(m.nodes[k].v - 0.5) < 1e-6) {
      ++at_mid;
      for (const auto &e : m.elems)
        uses += static_cast<int>(std::count(e.begin(), e.end(), static_cast<int>(k)));
    }
  EXPECT_EQ(at_mid, 1);
  EXPECT_EQ(uses, 4);
}

TEST(MeshSurface, RegionsMeshValidlyAtSeveralSizes)
{
  testecho::Capture quiet;
  int meshes = 0;
  for (const auto &r : meshtest::regions())
    for (double h : {0.25, 0.125, 0.0625})
      for (mshGenType gen : {ALL_TRIS, ALL_QUADS})
        for (int corners : {0, 1}) {
          const meshtest::Boundary b = meshtest::subdivide(r, h);
          Options o;
          o.gen = gen;
          o.corners = corners;
          meshtest::Mesh m;
          const std::string what = r.name + " h=" + std::to_string(h) +
                                   (gen == ALL_QUADS ? " quads" : " tris") +
                                   (corners ? " corners" : " centres");
          ASSERT_TRUE(mesh_region(r, b, o, &m)) << what;
          EXPECT_EQ(meshtest::check(r, b, m, 1e-5, gen == ALL_TRIS ? 3 : 4), "") << what;
          // All quadrilaterals, but for the triangle pairs that replace a quadrilateral with a
          // corner wider than 165 degrees; no quadrilateral keeps such a corner.
          if (gen == ALL_QUADS) {
            for (const auto &e : m.elems) {
              ASSERT_TRUE(e.size() == 4u || e.size() == 3u) << what;
              if (e.size() != 4u)
                continue;
              for (size_t i = 0; i < 4; ++i) {
                const auto &a = m.nodes[size_t(e[(i + 3) % 4])],
                           &c = m.nodes[size_t(e[(i + 1) % 4])];
                const auto &p = m.nodes[size_t(e[i])];
                const double ux = a.u - p.u, uy = a.v - p.v, vx = c.u - p.u, vy = c.v - p.v;
                const double cosine =
                    (ux * vx + uy * vy) / (std::hypot(ux, uy) * std::hypot(vx, vy));
                EXPECT_GT(cosine, std::cos(165.5 * 3.14159265358979 / 180)) << what;
              }
            }
          }
          ++meshes;
        }
  EXPECT_EQ(meshes, 9 * 3 * 2 * 2);
}
TEST(MeshSurface, SmoothingThatSpoilsAnElementIsUndoneCompletely)
{
  // An L-shape meshed around one given point; its convex corner (2, 0) is handed over as a
  // point that may move. Pulled inwards it turns elements over, so the smoothing must be taken
  // back whole: the given point too stays where it was, while with the corner fixed it moves.
  const meshtest::Region r{
      "ell", {{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}}, {}, {{0.5, 0.5}}};
  const meshtest::Boundary b = meshtest::subdivide(r, 0.5);
  for (int corner_kind : {MSH_PT_INTERIOR, MSH_PT_FIXED_BDRY}) {
    init(Options{});
    int corner = -1;
    for (size_t k = 0; k < b.pts.size(); ++k) {
      const bool is_corner = b.pts[k].u == 2.0 && b.pts[k].v == 0.0;
      if (is_corner)
        corner = static_cast<int>(k);
      const mshPt q = pt(b.pts[k], is_corner ? corner_kind : MSH_PT_FIXED_BDRY);
      ASSERT_TRUE(msh_AddBdryPt(&q));
    }
    for (auto [a, c] : b.edges)
      msh_AddEdge(a, c, mshTrue);
    const mshPt given = pt(r.interior[0], MSH_PT_INTERIOR);
    ASSERT_TRUE(msh_AddInteriorPts(mshTrue, &given, 1));
    mshMesh mesh = {};
    ASSERT_TRUE(msh_CreateMesh(&mesh));
    const mshPt &c = mesh.nodal_coord[corner];
    const mshPt &p = mesh.nodal_coord[b.pts.size()];
    meshtest::Region plain = r;
    plain.interior.clear();
    EXPECT_EQ(meshtest::check(plain, b, meshtest::from_output(mesh), 1e-6, 3), "");
    if (corner_kind == MSH_PT_INTERIOR) {
      EXPECT_EQ(c.u, 2.0f);
      EXPECT_EQ(c.v, 0.0f);
      EXPECT_EQ(p.u, 0.5f);
      EXPECT_EQ(p.v, 0.5f);
    } else {
      EXPECT_GT(std::fabs(p.u - 0.5f) + std::fabs(p.v - 0.5f), 0.01f);
    }
    msh_Free(&mesh);
  }
}

// The debug pause prompts and then takes one whole line of standard input, however long, and
// leaves the next line for whoever reads after it.
TEST(MeshSurface, PauseTakesOneLineOfStandardInput)
{
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const std::string input = std::string(200, 'x') + "\nnext\n";
  ASSERT_EQ(write(fds[1], input.data(), input.size()), static_cast<ssize_t>(input.size()));
  close(fds[1]);
  const int saved = dup(0);
  ASSERT_GE(saved, 0);
  ASSERT_EQ(dup2(fds[0], 0), 0);
  close(fds[0]);
  testing::internal::CaptureStdout();
  mshPause();
  const std::string out = testing::internal::GetCapturedStdout();
  char rest[16] = {};
  const char *got = std::fgets(rest, sizeof rest, stdin);
  mshPause(); // at the end of the input it returns as well
  dup2(saved, 0);
  close(saved);
  clearerr(stdin);
  EXPECT_EQ(out, "\nmshPause():  Type <return> to continue. . .");
  ASSERT_NE(got, nullptr);
  EXPECT_STREQ(rest, "next\n");
}

namespace {

// A surface over the parameter plane for the three-dimensional angle mode.
int
wavy_surface(mshPt *p, mshPt3d *out)
{
  *out = {p->u, p->v, 0.3f * std::sin(3.0f * p->u) * std::cos(2.0f * p->v)};
  return 1;
}

} // namespace

// The unit square less a disk of radius 0.2 at spacing h (the planar benchmark's region), with
// the program's default parameters, in the plane and with angles measured on a wavy surface,
// pinned by a digest of the output's node coordinates (their bits) and element loops. The
// apex, crossing and region searches go through grids at these sizes; they must give exactly
// the meshes that the search over every candidate gives, and so they do for these pins, made
// with each step scanning the whole front and every point.
TEST(MeshSurface, SquareWithAHoleGivesItsPinnedMeshes)
{
  testecho::Capture quiet;
  struct Case {
    double h;
    mshGenType gen;
    bool wavy;
    int elems;
    unsigned long long digest;
  };
  const Case cases[] = {{0.04, ALL_TRIS, false, 1604, 0x728bb627ef917757ull},
                        {0.04, ALL_QUADS, false, 698, 0x6d0f67fc9bc174c9ull},
                        {0.02, ALL_TRIS, false, 6800, 0x7235b3bd75c3ce93ull},
                        {0.02, ALL_QUADS, false, 3204, 0x0c08c4c0e56b558bull},
                        {0.04, ALL_TRIS, true, 1604, 0xb500bfa889f51a55ull},
                        {0.04, ALL_QUADS, true, 724, 0x72cff05e4adc403aull},
                        {0.02, ALL_TRIS, true, 6800, 0xee800b217f4e6797ull},
                        {0.02, ALL_QUADS, true, 3256, 0x9c8ebf1b12d9f65cull}};
  for (const Case &c : cases) {
    const bool quads = c.gen == ALL_QUADS;
    SCOPED_TRACE(std::to_string(c.h) + (quads ? " quads" : " tris") + (c.wavy ? " wavy" : ""));
    const mshQtreeParams q = {quads ? 1.0f : 1.25f, quads ? 0.7f : 0.75f, 0};
    const mshMergeParams m = {1.5f, quads ? 1.8f : 2.0f};
    const mshDisplayParams d = {mshFalse, mshFalse, mshFalse};
    msh_Init(c.gen, &q, &m, &d, c.wavy ? mshTrue : mshFalse, c.wavy ? wavy_surface : nullptr);
    const int per_side = static_cast<int>(std::lround(1.0 / c.h));
    const double corner[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    int n = 0;
    for (int s = 0; s < 4; ++s)
      for (int k = 0; k < per_side; ++k, ++n) {
        const double *a = corner[s], *b = corner[(s + 1) % 4];
        const double t = static_cast<double>(k) / per_side;
        const mshPt p = {static_cast<float>(a[0] + t * (b[0] - a[0])),
                         static_cast<float>(a[1] + t * (b[1] - a[1])), nullptr, 1};
        msh_AddBdryPt(&p);
      }
    int ring = static_cast<int>(std::lround(2 * M_PI * 0.2 / c.h));
    ring += ring % 2;
    for (int k = 0; k < ring; ++k) {
      const double a = -2 * M_PI * k / ring;
      const mshPt p = {static_cast<float>(0.5 + 0.2 * std::cos(a)),
                       static_cast<float>(0.5 + 0.2 * std::sin(a)), nullptr, 1};
      msh_AddBdryPt(&p);
    }
    for (int k = 0; k < n; ++k)
      msh_AddEdge(k, (k + 1) % n, mshTrue);
    for (int k = 0; k < ring; ++k)
      msh_AddEdge(n + k, n + (k + 1) % ring, mshTrue);
    mshMesh mesh = {};
    ASSERT_TRUE(msh_CreateMesh(&mesh));
    unsigned long long digest = 1469598103934665603ull;
    auto mix = [&](unsigned long long x) { digest = (digest ^ x) * 1099511628211ull; };
    for (int i = 0; i < mesh.num_nodes; ++i) {
      unsigned u, v;
      std::memcpy(&u, &mesh.nodal_coord[i].u, 4);
      std::memcpy(&v, &mesh.nodal_coord[i].v, 4);
      mix(u);
      mix(v);
    }
    for (int e = 0; e < mesh.num_elems; ++e) {
      mix(static_cast<unsigned long long>(mesh.elemconn[e].num_nodes));
      for (int k = 0; k < mesh.elemconn[e].num_nodes; ++k)
        mix(static_cast<unsigned long long>(mesh.elemconn[e].nodenum[k]));
    }
    EXPECT_EQ(mesh.num_elems, c.elems);
    EXPECT_EQ(digest, c.digest);
    msh_Free(&mesh);
  }
}

// A row of fixed points laid at twice a depth along a side, with the quadtree's points kept
// that far off them, becomes one row of quadrilaterals of that depth along the side once each
// coarse element is split into four.
TEST(MeshSurface, FixedRowAlongASideGivesOneRowOfItsHalfDepth)
{
  const meshtest::Region r{"strip", {{{0, 0}, {2, 0}, {2, 1}, {0, 1}}}, {}, {}};
  const meshtest::Boundary b = meshtest::subdivide(r, 0.05);
  Options o;
  o.gen = ALL_QUADS;
  init(o);
  for (const P &p : b.pts) {
    const mshPt q = pt(p, MSH_PT_FIXED_BDRY);
    ASSERT_TRUE(msh_AddBdryPt(&q));
  }
  for (auto [a, c] : b.edges)
    msh_AddEdge(a, c, mshTrue);
  constexpr double kDepth = 0.05;
  std::vector<mshPt> row;
  for (int k = 2; k <= 38; k += 2)
    row.push_back(pt({0.05 * k, 2 * kDepth}, MSH_PT_FIXED_BDRY));
  ASSERT_TRUE(msh_AddInteriorPts(mshFalse, row.data(), static_cast<int>(row.size())));
  mqtSetFixedClearance(float(2 * kDepth));
  mshMesh mesh = {};
  const bool ok = msh_CreateMesh(&mesh);
  mqtSetFixedClearance(0);
  ASSERT_TRUE(ok);
  const meshtest::Mesh m = meshtest::from_output(mesh);
  msh_Free(&mesh);
  EXPECT_EQ(meshtest::check(r, b, m, 1e-5, 4), "");
  int standing = 0;
  for (const std::vector<int> &e : m.elems) {
    int on = 0;
    for (int n : e)
      on += m.nodes[size_t(n)].v < 1e-9;
    if (on != 2 || e.size() != 4)
      continue;
    double x = 0;
    for (int n : e)
      x += m.nodes[size_t(n)].u / 4;
    // Away from the two corners the row is undisturbed.
    if (x < 0.15 || x > 1.85)
      continue;
    standing++;
    for (int n : e) {
      if (m.nodes[size_t(n)].v > 1e-9) {
        EXPECT_NEAR(m.nodes[size_t(n)].v, kDepth, 0.1 * kDepth) << "element at x " << x;
      }
    }
  }
  EXPECT_GE(standing, 30);
}
