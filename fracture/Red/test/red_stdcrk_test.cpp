// Standard crack shapes on all five levels: surface-loop cracks along chains of edges drawn on
// the cube, part-through and corner cracks on crack-edge lines of prisms, the embedded penny
// crack, and a surface crack extended by a face. Every result is checked by the kernel's
// checker and the level-link checker and read back from a model file.

#include "Red/red_stdcrk.h"

#include "Gas/test/test_crack.h"
#include "Gbl/gbl_fys.h"
#include "Red/red_addmanif.h"
#include "Red/red_crk.h"
#include "Red/red_split.h"
#include "Red/test/red_hedit_util.h"
#include "Red/test/red_prism_fixture.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_geomdesc.h"
#include "Utl/utl_mm.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using namespace red_hedit_test;

// The main-side GEO crack faces in the order they were made (the ring holds the newest first).
std::vector<Face *>
main_faces(void)
{
  red_setmodel(GEO_MODEL);
  std::vector<Face *> out;
  for (Face *f : faces_of(GEO))
    if (face_code(f) == 257)
      out.insert(out.begin(), f);
  return out;
}

Geo_type
face_type(Face *f)
{
  auto *d = reinterpret_cast<Fgeomdesc_attr *>(sas_face(GET_F_GEOMDESC, a(f->a_ptr), 0, 0, 0));
  return d ? d->geo_type : FREE_GEOT;
}

bool
has_vertex(Face *f, Vertex *v)
{
  int n = 0;
  red_g_nvf(f, &n);
  std::vector<Vertex *> vs(static_cast<size_t>(n), nullptr);
  red_g_vflist(f, vs.data(), n);
  for (Vertex *x : vs)
    if (x == v)
      return true;
  return false;
}

GeoPoint
plus(GeoPoint p, GeoPoint d)
{
  return GeoPoint{p.x + d.x, p.y + d.y, p.z + d.z};
}

std::vector<float>
flat(const std::vector<GeoPoint> &pts)
{
  std::vector<float> out;
  for (const GeoPoint &p : pts)
    out.insert(out.end(), {p.x, p.y, p.z});
  return out;
}

// Whether the edge's geometry runs from its first vertex (red_g_ve order) to its second: a cut
// into two segments graded 3 places its inner point nearer the second vertex, as on every edge
// of the built blocks.
bool
geometry_follows_vertices(Edge *e)
{
  auto *att = reinterpret_cast<Edge_attrib *>(e->a_ptr);
  Egeomfunc *ops = att && att->geo_ptr ? att->geo_ptr->geo_func : nullptr;
  GeoPoint mid{0, 0, 0};
  if (!ops || !ops->subdvd_func(att, 2, 0, 3.0f, &mid))
    return false;
  Vertex *v1 = nullptr, *v2 = nullptr;
  red_g_ve(e, &v1, &v2);
  const GeoPoint p1 = xyz(v1), p2 = xyz(v2);
  return std::hypot(mid.x - p2.x, mid.y - p2.y, mid.z - p2.z) <
         std::hypot(mid.x - p1.x, mid.y - p1.y, mid.z - p1.z);
}

class RedStdCrack : public RedEdit {
protected:
  void SetUp() override
  {
    RedEdit::SetUp();
    crk_ = test_crack_new(gasThreeDCrack, nullptr);
  }
  // The cube with the square (0.2, 0.2) - (0.8, 0.8) drawn on its bottom face.
  void square_cube()
  {
    ASSERT_EQ(red_block_build(RedBlock::Cube, nullptr, nullptr), 1);
    Face *bottom = geo_face_where([](GeoPoint p) { return std::fabs(p.z) < 1e-5f; });
    ASSERT_NE(bottom, nullptr);
    for (int i = 0; i < 4; i++) {
      const GeoPoint p = kSquare[i], q = kSquare[(i + 1) % 4];
      Map_pnt line[2] = {pt(bottom, p.x, p.y, p.z), pt(bottom, q.x, q.y, q.z)};
      Edge *ne = nullptr;
      Face *nf = nullptr;
      ASSERT_EQ(red_a_ge(line, &ne, &nf), 1);
      red_setmodel(GEO_MODEL);
    }
    check_all("square");
  }
  // The first k sides of the square, in order.
  std::vector<Edge *> square_sides(int k)
  {
    red_setmodel(GEO_MODEL);
    std::vector<Edge *> out;
    for (int i = 0; i < k; i++) {
      const GeoPoint p = kSquare[i], q = kSquare[(i + 1) % 4];
      const float seg[6] = {p.x, p.y, p.z, q.x, q.y, q.z};
      out.push_back(edge_at(GEO, seg));
    }
    return out;
  }
  // The model written to a model file (binary and ASCII) and read back gives the same five
  // levels, which pass both checkers.
  void expect_round_trip(const char *name)
  {
    char tmpl[] = "/tmp/red_stdcrk_XXXXXX";
    const std::string dir = mkdtemp(tmpl);
    const std::string path = dir + "/m";
    gbl_fys_set_date("Thu Jan  1 00:00:00 2026");
    const std::string snap = red_hier_snapshot(), topo = red_topology_text();
    for (int ascii : {0, 1}) {
      SCOPED_TRACE(ascii);
      ASSERT_EQ(gbl_write_fys(path.c_str(), name, ascii), 1);
      reset();
      test_crack_register_reader();
      int vers[2] = {0, 0};
      ASSERT_EQ(gbl_read_fys(path.c_str(), vers, ascii), 1);
      check_all("read");
      EXPECT_EQ(red_text_diff(snap, red_hier_snapshot()), "");
      EXPECT_EQ(red_text_diff(topo, red_topology_text()), "");
    }
    gbl_fys_set_date(nullptr);
    for (const std::string &f : {path, path + ".bck"})
      unlink(f.c_str());
    rmdir(dir.c_str());
  }
  static constexpr GeoPoint kSquare[4] = {
      {0.2f, 0.2f, 0}, {0.8f, 0.2f, 0}, {0.8f, 0.8f, 0}, {0.2f, 0.8f, 0}};
  static constexpr GeoPoint kLift = {0, 0, 0.3f};
  OdcObject crk_ = 0;
  RedMessageLog log_;
};

// ---- Surface-loop crack insertion ----

// The patch of chain edge i: its chain vertices and their lifted front points, as a plane
// B-spline patch of one interval each way, walked from grid point (0, 0) up j first.
struct LoopPatches {
  std::vector<std::vector<float>> corners, grid;
  std::vector<Tplgy_pts> vts;
  std::vector<Intrp_pts> pts;
};

LoopPatches
loop_patches(const std::vector<Vertex *> &v, int n, GeoPoint lift)
{
  LoopPatches lp;
  for (int i = 0; i < n; i++) {
    const GeoPoint p0 = xyz(v[static_cast<size_t>(i)]);
    const GeoPoint p1 = xyz(v[static_cast<size_t>(i + 1) % v.size()]);
    const GeoPoint p2 = plus(p1, lift), p3 = plus(p0, lift);
    lp.corners.push_back(flat({p0, p1, p2, p3}));
    lp.grid.push_back(flat({p0, p3, p1, p2}));
  }
  for (int i = 0; i < n; i++) {
    lp.vts.push_back(Tplgy_pts{4, lp.corners[static_cast<size_t>(i)].data()});
    lp.pts.push_back(Intrp_pts{1, 1, lp.grid[static_cast<size_t>(i)].data()});
  }
  return lp;
}

struct LoopCase {
  int n, state;
  CodeCount geo; // codes on GEO, SDM and SRG
};

TEST_F(RedStdCrack, LoopCracksOnOpenAndClosedChainsOnAllLevels)
{
  const std::vector<LoopCase> cases = {
      {1, 1, {{{257, 1}, {4097, 1}}, {{3, 3}, {258, 1}, {4098, 1}}, {{3, 2}, {4, 2}}}},
      {3,
       1,
       {{{257, 3}, {4097, 3}},
        {{3, 5}, {257, 2}, {4097, 2}, {258, 3}, {4098, 3}},
        {{3, 4}, {4, 2}, {258, 2}, {4098, 2}}}},
      {4,
       2,
       {{{257, 4}, {4097, 4}},
        {{3, 4}, {257, 4}, {4097, 4}, {258, 4}, {4098, 4}},
        {{3, 4}, {258, 4}, {4098, 4}}}},
  };
  for (const LoopCase &c : cases) {
    SCOPED_TRACE(c.n);
    reset();
    crk_ = test_crack_new(gasThreeDCrack, nullptr);
    square_cube();
    std::vector<Edge *> chain = square_sides(c.n);
    std::vector<Vertex *> v(static_cast<size_t>(c.n) + 1, nullptr);
    Vertex *vb = nullptr, *ve = nullptr;
    int state = 0;
    ASSERT_EQ(red_chk_crkedgeloop(c.n, chain.data(), v.data(), &vb, &ve, &state), 1);
    ASSERT_EQ(state, c.state);
    if (state == 2)
      v.pop_back();
    LoopPatches lp = loop_patches(v, c.n, kLift);
    ASSERT_EQ(red_a_loopcrk(crk_, c.n, chain.data(), v.data(), vb, ve, lp.vts.data(), lp.pts.data(),
                            state),
              1);
    check_all("loop crack");
    for (int lv = GEO; lv <= MSH; lv++) {
      SCOPED_TRACE(lv);
      const CodeCount k = codes_on(lv);
      EXPECT_EQ(k.f, c.geo.f);
      if (lv <= SRG) {
        EXPECT_EQ(k.e, c.geo.e);
        EXPECT_EQ(k.v, c.geo.v);
      }
    }
    red_setmodel(GEO_MODEL);
    // Chain vertices are torn except the tips of an open chain.
    for (size_t k = 0; k < v.size(); k++) {
      const bool tip = state == 1 && (k == 0 || k + 1 == v.size());
      EXPECT_EQ(sas_GetMateVt(v[k]) != nullptr, !tip) << k;
      EXPECT_EQ(sas_VtIsTip(v[k]) != 0, tip) << k;
    }
    for (Face *f : main_faces()) {
      EXPECT_TRUE(sas_FaceIsPartOfCrkObj(f, crk_));
      EXPECT_TRUE(sas_FaceIsPartOfCrkObj(sas_GetMateFace(f), crk_));
      EXPECT_EQ(face_type(f), BSPL_FACE);
    }
    for (Edge *e : edges_of(GEO_MODEL))
      if (sas_GetDCedge(e) != eNot) {
        EXPECT_TRUE(sas_EdgeIsPartOfCrkObj(e, crk_));
      }
    // The new main-side edges' geometry runs the way their vertices do (the other-side copies
    // of the face edges share their mate's geometry and run against it).
    for (Edge *e : edges_of(GEO_MODEL))
      if (code_of(e) != 4097) {
        EXPECT_TRUE(geometry_follows_vertices(e)) << code_of(e);
      }
    expect_round_trip("loop");
  }
}

TEST_F(RedStdCrack, LoopCrackOnAnotherCracksFrontTakesThatCrackOver)
{
  square_cube();
  // A first crack of another object on side 0; its front edge is the chain of the second.
  OdcObject first = test_crack_new(gasThreeDCrack, nullptr);
  std::vector<Edge *> chain = square_sides(1);
  std::vector<Vertex *> v(2, nullptr);
  Vertex *vb = nullptr, *ve = nullptr;
  int state = 0;
  ASSERT_EQ(red_chk_crkedgeloop(1, chain.data(), v.data(), &vb, &ve, &state), 1);
  LoopPatches lp = loop_patches(v, 1, kLift);
  ASSERT_EQ(
      red_a_loopcrk(first, 1, chain.data(), v.data(), vb, ve, lp.vts.data(), lp.pts.data(), 1), 1);

  // A chain edge already on a crack answers 0 and changes nothing.
  const std::string before = red_hier_snapshot();
  EXPECT_EQ(red_a_loopcrk(crk_, 1, chain.data(), v.data(), vb, ve, lp.vts.data(), lp.pts.data(), 1),
            0);
  EXPECT_EQ(red_text_diff(before, red_hier_snapshot()), "");

  red_setmodel(GEO_MODEL);
  const float lifted[6] = {0.2f, 0.2f, 0.3f, 0.8f, 0.2f, 0.3f};
  Edge *front = edge_at(GEO, lifted);
  ASSERT_NE(front, nullptr);
  ASSERT_EQ(sas_GetDCedge(front), eFrntBdry);
  std::vector<Edge *> chain2 = {front};
  std::vector<Vertex *> v2(2, nullptr);
  ASSERT_EQ(red_chk_crkedgeloop(1, chain2.data(), v2.data(), &vb, &ve, &state), 1);
  LoopPatches lp2 = loop_patches(v2, 1, GeoPoint{0, 0.2f, 0.2f});
  const int frees = test_crack_frees();
  ASSERT_EQ(
      red_a_loopcrk(crk_, 1, chain2.data(), v2.data(), vb, ve, lp2.vts.data(), lp2.pts.data(), 1),
      1);
  check_all("continued");
  EXPECT_EQ(test_crack_frees(), frees + 1);
  EXPECT_EQ(sas_GetDCedge(front), eSurf);
  red_setmodel(GEO_MODEL);
  EXPECT_EQ(main_faces().size(), 2u);
  for (Face *f : faces_of(GEO))
    if (sas_FaceIsPartOfCrk(f)) {
      EXPECT_TRUE(sas_FaceIsPartOfCrkObj(f, crk_));
    }
  for (Edge *e : edges_of(GEO_MODEL))
    if (sas_EdgeIsPartOfCrk(e)) {
      EXPECT_TRUE(sas_EdgeIsPartOfCrkObj(e, crk_));
    }
  expect_round_trip("continued");
}

// ---- Standard shapes ----

TEST_F(RedStdCrack, SurfaceLoopCrackOnTheClosedSquareClosesOnVertexZero)
{
  square_cube();
  std::vector<Edge *> chain = square_sides(4);
  std::vector<Vertex *> v(5, nullptr);
  // One front point per chain vertex, in the order the chain check gives the vertices.
  Vertex *vb = nullptr, *ve = nullptr;
  int state = 0;
  std::vector<Edge *> probe = chain;
  ASSERT_EQ(red_chk_crkedgeloop(4, probe.data(), v.data(), &vb, &ve, &state), 1);
  std::vector<GeoPoint> fp;
  for (int k = 0; k < 4; k++)
    fp.push_back(plus(xyz(v[static_cast<size_t>(k)]), kLift));
  fp.push_back(fp[0]);
  std::vector<float> fxyz = flat(fp);
  Intrp_pts front{4, 0, fxyz.data()};
  ASSERT_EQ(red_ncl_surfloopcrk(crk_, 4, chain.data(), v.data(), nullptr, nullptr, &front), 1);
  check_all("surface loop");
  for (int lv = GEO; lv <= MSH; lv++) {
    SCOPED_TRACE(lv);
    EXPECT_EQ(codes_on(lv).f, (std::map<int, int>{{257, 4}, {4097, 4}}));
  }
  // The last patch runs from chain vertex 3 back to vertex 0 (whose main copy it holds).
  red_setmodel(GEO_MODEL);
  const std::vector<Face *> f = main_faces();
  ASSERT_EQ(f.size(), 4u);
  Vertex *v0 = sas_GetMateVt(v[0]);
  ASSERT_NE(v0, nullptr);
  int holding_v0 = 0;
  for (Face *x : f)
    holding_v0 += has_vertex(x, v0) ? 1 : 0;
  EXPECT_EQ(holding_v0, 2);
  EXPECT_TRUE(has_vertex(f.front(), v0));
  EXPECT_TRUE(has_vertex(f.back(), v0));
  expect_round_trip("surface loop");

  // A chain already cracked: the insertion fails and is reported.
  red_setmodel(GEO_MODEL);
  chain = square_sides(4);
  log_.clear();
  EXPECT_EQ(red_ncl_surfloopcrk(crk_, 4, chain.data(), v.data(), nullptr, nullptr, &front), 0);
  EXPECT_TRUE(log_.has("RED-I-ERR_ADD_LOOPCRK"));
}

TEST_F(RedStdCrack, EmbeddedPennyIsEightFacesOfOneCrackInsideTheCube)
{
  ASSERT_EQ(red_block_build(RedBlock::Cube, nullptr, nullptr), 1);
  GeoPoint centre{0.5f, 0.5f, 0.5f};
  GeoPoint front[4] = {
      {0.8f, 0.5f, 0.5f}, {0.5f, 0.8f, 0.5f}, {0.2f, 0.5f, 0.5f}, {0.5f, 0.2f, 0.5f}};
  ASSERT_EQ(red_ncl_intrpennycrk(crk_, 1e-4f, &centre, front), 1);
  check_all("penny");
  for (int lv = GEO; lv <= MSH; lv++) {
    SCOPED_TRACE(lv);
    const CodeCount k = codes_on(lv);
    EXPECT_EQ(k.f, (std::map<int, int>{{257, 8}, {4097, 8}}));
    if (lv <= SRG) {
      EXPECT_EQ(k.e.at(3), 4);
      EXPECT_EQ(k.v.at(3), 4);
    }
  }
  // Inner quadrants first, then the ring; the front is the four outer arcs at radius 0.3.
  const std::vector<Face *> f = main_faces();
  ASSERT_EQ(f.size(), 8u);
  for (size_t i = 0; i < 8; i++) {
    EXPECT_EQ(face_type(f[i]), i < 4 ? BZIE_FACE : BSPL_FACE) << i;
    EXPECT_TRUE(sas_FaceIsPartOfCrkObj(f[i], crk_));
  }
  red_setmodel(GEO_MODEL);
  for (Edge *e : edges_of(GEO_MODEL)) {
    if (code_of(e) != 3)
      continue;
    EXPECT_TRUE(sas_EdgeIsPartOfCrkObj(e, crk_));
    for (Vertex *x : {start_of(e), far_of(e)}) {
      const GeoPoint p = xyz(x);
      EXPECT_NEAR(std::hypot(p.x - 0.5f, p.y - 0.5f), 0.3f, 1e-4f);
    }
  }
  int n = 0, closed = 0;
  Edge **chain = nullptr;
  Vertex *b = nullptr, *e = nullptr;
  Edge *any = nullptr;
  for (Edge *x : edges_of(GEO_MODEL))
    if (code_of(x) == 3)
      any = x;
  ASSERT_NE(any, nullptr);
  ASSERT_EQ(red_get_crkfront(any, &n, &chain, &b, &e, &closed), 1);
  EXPECT_EQ(n, 4);
  EXPECT_EQ(closed, 1);
  utl_free(chain);
  expect_round_trip("penny");
}

// ---- Crack-edge lines on prisms ----

// The crack-edge line A, M1, B, M2, C at z = 0.5 turning at B, on a prism whose polygon holds
// those five points in order (then further corners); tag is the angle through the solid at B.
struct CornerPrism {
  const char *tag;
  std::vector<std::pair<float, float>> poly; // A, M1, B, M2, C first
  int patches;
};

const std::vector<CornerPrism> kCornerPrisms = {
    {"90", {{0, 0}, {0.5f, 0}, {1, 0}, {1, 0.5f}, {1, 1}, {0, 1}}, 1},
    {"150",
     {{0, 0},
      {0.5f, 0},
      {1, 0},
      {1.4330127f, 0.25f},
      {1.8660254f, 0.5f},
      {1.8660254f, 1.5f},
      {0, 1.5f}},
     2},
    {"270", {{2, 1}, {1.5f, 1}, {1, 1}, {1, 1.5f}, {1, 2}, {0, 2}, {0, 0}, {2, 0}}, 3},
};

class RedStdLine : public RedStdCrack {
protected:
  void build(const CornerPrism &p)
  {
    reset();
    crk_ = test_crack_new(gasThreeDCrack, nullptr);
    for (const RedBlockFace &f : red_prism_faces(p.poly)) {
      Face *gf = nullptr;
      ASSERT_EQ(red_block_add(f, &gf), 1);
    }
    check_all("prism");
    red_setmodel(GEO_MODEL);
    pts_.clear();
    for (size_t i = 0; i < p.poly.size(); i++)
      pts_.push_back(GeoPoint{p.poly[i].first, p.poly[i].second, 0.5f});
  }
  Vertex *vert(size_t i)
  {
    red_setmodel(GEO_MODEL);
    return vertex_at(GEO, pts_[i].x, pts_[i].y, pts_[i].z);
  }
  // The line from polygon point `from` over n edges: edges, inner vertices, tips.
  void line(size_t from, int n)
  {
    edges_.clear();
    inner_.clear();
    for (size_t i = from; i < from + static_cast<size_t>(n); i++) {
      const GeoPoint p = pts_[i], q = pts_[(i + 1) % pts_.size()];
      const float seg[6] = {p.x, p.y, p.z, q.x, q.y, q.z};
      red_setmodel(GEO_MODEL);
      edges_.push_back(edge_at(GEO, seg));
      ASSERT_NE(edges_.back(), nullptr);
      if (i > from)
        inner_.push_back(vert(i));
    }
    tip0_ = vert(from);
    tip1_ = vert(from + static_cast<size_t>(n));
  }
  // An arc about B (point 2) of radius 1 at z = 0.5 from C's direction on to A's through the
  // solid, in 24 intervals.
  Intrp_pts arc_front()
  {
    const GeoPoint b = pts_[2], pa = pts_[0], pc = pts_[4];
    float ta = std::atan2(pa.y - b.y, pa.x - b.x), tc = std::atan2(pc.y - b.y, pc.x - b.x);
    while (ta <= tc)
      ta += 2 * static_cast<float>(M_PI);
    front_.clear();
    for (int k = 0; k <= 24; k++) {
      const float t = tc + (ta - tc) * static_cast<float>(k) / 24.0f;
      front_.insert(front_.end(), {b.x + std::cos(t), b.y + std::sin(t), 0.5f});
    }
    return Intrp_pts{24, 0, front_.data()};
  }
  std::vector<GeoPoint> pts_;
  std::vector<Edge *> edges_;
  std::vector<Vertex *> inner_;
  Vertex *tip0_ = nullptr, *tip1_ = nullptr;
  std::vector<float> front_;
};

TEST_F(RedStdLine, CornerCrackFanFollowsTheAngleAtTheCorner)
{
  for (const CornerPrism &p : kCornerPrisms) {
    SCOPED_TRACE(p.tag);
    build(p);
    line(0, 4);
    Intrp_pts front = arc_front();
    ASSERT_EQ(red_ncl_pennysurfcrk(crk_, 4, edges_.data(), inner_.data(), tip0_, tip1_, inner_[1],
                                   &front),
              1);
    check_all("corner crack");
    const std::vector<Face *> f = main_faces();
    ASSERT_EQ(f.size(), static_cast<size_t>(p.patches) + 1);
    for (size_t i = 0; i < f.size(); i++) {
      EXPECT_EQ(face_type(f[i]), i + 1 < f.size() ? BZIE_FACE : BSPL_FACE) << i;
      EXPECT_TRUE(sas_FaceIsPartOfCrkObj(f[i], crk_));
    }
    for (int lv = GEO; lv <= SRG; lv++) {
      SCOPED_TRACE(lv);
      const CodeCount k = codes_on(lv);
      EXPECT_EQ(k.f.at(257), p.patches + 1);
      EXPECT_EQ(k.e.at(3), 1);
      EXPECT_EQ(k.e.at(258), 4);
      EXPECT_EQ(k.v.at(4), 2);
    }
    red_setmodel(GEO_MODEL);
    EXPECT_TRUE(sas_VtIsTip(tip0_));
    EXPECT_TRUE(sas_VtIsTip(tip1_));
    expect_round_trip("corner");
  }
}

TEST_F(RedStdLine, BadCornersAndShortLinesAreRefusedUnchanged)
{
  struct Case {
    const char *tag;
    int first, n; // the line
    int corner;   // polygon point of the (first) corner
    int second;   // the part-through crack's second corner, or -1 for a corner crack
  };
  const std::vector<Case> cases = {
      {"RED-I-BAD_CORNCRK_V", 0, 4, 1, -1},      {"RED-I-BAD_CORNCRK_V", 0, 4, 3, -1},
      {"RED-I-CORNCRK_REQ_4_EDGS", 1, 3, 2, -1}, {"RED-I-CORNCRK_V_NOTFOUND", 0, 4, 5, -1},
      {"RED-I-CORNCRK_V_NOTFOUND", 1, 3, 3, 2},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.tag << " " << c.corner);
    build(kCornerPrisms[0]);
    line(static_cast<size_t>(c.first), c.n);
    Intrp_pts front = arc_front();
    const std::string before = red_hier_snapshot();
    log_.clear();
    const int ok = c.second < 0
                       ? red_ncl_pennysurfcrk(crk_, c.n, edges_.data(), inner_.data(), tip0_, tip1_,
                                              vert(static_cast<size_t>(c.corner)), &front)
                       : red_ncl_partthrucrk(crk_, c.n, edges_.data(), inner_.data(), tip0_, tip1_,
                                             vert(static_cast<size_t>(c.corner)),
                                             vert(static_cast<size_t>(c.second)), &front);
    EXPECT_EQ(ok, 0);
    EXPECT_TRUE(log_.has(c.tag));
    EXPECT_EQ(red_text_diff(before, red_hier_snapshot()), "");
  }
}

// The part-through crack on M1, B, M2, C with its corners at B and M2, its front from C back
// to M1 through the solid; then extended from M1 to A and from C to E.
TEST_F(RedStdLine, PartThroughCrackAndItsExtensionKeepOneFront)
{
  for (int merged : {0, 1}) {
    SCOPED_TRACE(merged);
    build(kCornerPrisms[0]);
    line(1, 3);
    std::vector<float> fxyz = {1, 1, 0.5f, 0.6f, 0.75f, 0.5f, 0.4f, 0.35f, 0.5f, 0.5f, 0, 0.5f};
    Intrp_pts fp{3, 0, fxyz.data()};
    ASSERT_EQ(red_ncl_partthrucrk(crk_, 3, edges_.data(), inner_.data(), tip0_, tip1_, inner_[0],
                                  inner_[1], &fp),
              1);
    check_all("part-through");
    for (int lv = GEO; lv <= SRG; lv++) {
      SCOPED_TRACE(lv);
      const CodeCount k = codes_on(lv);
      EXPECT_EQ(k.f, (std::map<int, int>{{257, 1}, {4097, 1}}));
      EXPECT_EQ(k.e.at(3), 1);
      EXPECT_EQ(k.e.at(258), 3);
    }
    // Extended from M1 to A and from C to E, out to a new front from A to E.
    red_setmodel(GEO_MODEL);
    Edge *old_front = nullptr;
    for (Edge *e : edges_of(GEO_MODEL))
      if (code_of(e) == 3)
        old_front = e;
    ASSERT_NE(old_front, nullptr);
    Vertex *m1 = vert(1), *c = vert(4), *va = vert(0), *ve = vert(5);
    const float s0[6] = {0, 0, 0.5f, 0.5f, 0, 0.5f}, s1[6] = {1, 1, 0.5f, 0, 1, 0.5f};
    Edge *ext0 = edge_at(GEO, s0), *ext1 = edge_at(GEO, s1);
    ASSERT_TRUE(ext0 && ext1);
    std::vector<float> nxyz = {0, 0, 0.5f, 0.25f, 0.3f, 0.5f, 0.25f, 0.7f, 0.5f, 0, 1, 0.5f};
    Intrp_pts np{3, 0, nxyz.data()};
    const int ok = merged ? red_prpgmrg_surfcrk(1, &old_front, m1, 0, nullptr, c, 1, &ext0, 0,
                                                nullptr, 1, &ext1, &np)
                          : red_prpg_surfcrk(1, &old_front, m1, c, 1, &ext0, 1, &ext1, &np);
    ASSERT_EQ(ok, 1);
    check_all("extended");
    for (int lv = GEO; lv <= SRG; lv++) {
      SCOPED_TRACE(lv);
      const CodeCount k = codes_on(lv);
      EXPECT_EQ(k.f, (std::map<int, int>{{257, 2}, {4097, 2}}));
      EXPECT_EQ(k.e.at(3), 1);
      EXPECT_EQ(k.e.at(258), 5);
      EXPECT_EQ(k.v.at(4), 2);
    }
    red_setmodel(GEO_MODEL);
    EXPECT_EQ(sas_GetDCedge(old_front), eSurf);
    EXPECT_TRUE(sas_VtIsTip(va));
    EXPECT_TRUE(sas_VtIsTip(ve));
    EXPECT_FALSE(sas_VtIsTip(m1));
    EXPECT_FALSE(sas_VtIsTip(c));
    for (Face *f : main_faces()) {
      EXPECT_EQ(face_type(f), BSPL_FACE);
      EXPECT_TRUE(sas_FaceIsPartOfCrkObj(f, crk_));
    }
    expect_round_trip("extended");
  }
}

TEST_F(RedStdLine, NewFaceOnAnUncrackedFrontAsksTheSurfaceCrackClass)
{
  build(kCornerPrisms[0]);
  line(1, 3); // M1, B, M2, C
  Edge *old_front = edges_[1], *ext0 = edges_[0], *ext1 = edges_[2];
  Vertex *m1 = vert(1), *b = vert(2), *m2 = vert(3), *c = vert(4);
  std::vector<float> fxyz = {0.5f, 0, 0.5f, 0.6f, 0.6f, 0.5f, 1, 1, 0.5f};
  Intrp_pts fp{2, 0, fxyz.data()};
  auto extend = [&] {
    return red_prpg_bsplsurfcrk(1, &old_front, b, m2, m1, c, 1, &ext0, 1, &ext1, &fp, b, m2);
  };
  // Without a class there is no object to give the face.
  red_set_surfcrk_class(nullptr);
  const std::string before = red_hier_snapshot();
  EXPECT_EQ(extend(), 0);
  EXPECT_EQ(red_text_diff(before, red_hier_snapshot()), "");

  red_set_surfcrk_class(TestCrackClass);
  ASSERT_EQ(extend(), 1);
  red_set_surfcrk_class(nullptr);
  check_all("new object");
  const std::vector<Face *> f = main_faces();
  ASSERT_EQ(f.size(), 1u);
  OdcObject made = 0;
  ASSERT_TRUE(sas_GetCrkGeoFace(f[0], &made));
  EXPECT_NE(made, 0u);
  EXPECT_NE(made, crk_);
  for (int lv = GEO; lv <= SRG; lv++) {
    SCOPED_TRACE(lv);
    const CodeCount k = codes_on(lv);
    EXPECT_EQ(k.e.at(258), 3);
    EXPECT_EQ(k.e.at(3), 1);
  }
  expect_round_trip("new object");
}

TEST_F(RedStdLine, ExtensionsTurningAtCornersAreCutOffTheNewFace)
{
  // An L-shaped prism; a quad crack on the side y = 0 from (1, 0) to (2, 0), extended round
  // the corners (2, 1) and (0, 0), which turn the two extensions opposite ways.
  build(CornerPrism{"L", {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 0});
  std::vector<float> quad = {1, 0, 0.5f, 2, 0, 0.5f, 1.8f, 0.4f, 0.5f, 1.2f, 0.4f, 0.5f};
  Tplgy_pts qv{4, quad.data()};
  Intrp_pts qp{0, 0, nullptr};
  ASSERT_EQ(red_a_crk(crk_, 1e-4f, PLAN_FACE, &qv, &qp), 1);
  red_setmodel(GEO_MODEL);
  auto seg = [&](size_t i, size_t j) {
    const float s6[6] = {pts_[i].x, pts_[i].y, pts_[i].z, pts_[j].x, pts_[j].y, pts_[j].z};
    return edge_at(GEO, s6);
  };
  // The old front from (1, 0) to (2, 0).
  int n = 0, closed = 0;
  Edge **chain = nullptr;
  Vertex *vb = nullptr, *ve = nullptr;
  Edge *any = nullptr;
  for (Edge *e : edges_of(GEO_MODEL))
    if (code_of(e) == 3)
      any = e;
  ASSERT_NE(any, nullptr);
  ASSERT_EQ(red_get_crkfront(any, &n, &chain, &vb, &ve, &closed), 1);
  std::vector<Edge *> front(chain, chain + n);
  utl_free(chain);
  if (vb != vert(2)) {
    std::reverse(front.begin(), front.end());
    std::swap(vb, ve);
  }
  ASSERT_EQ(vb, vert(2));
  std::vector<Edge *> e0 = {seg(2, 3), seg(3, 4)}, e1 = {seg(1, 0), seg(0, 6)};
  std::vector<float> nxyz = {1, 1, 0.5f, 0.5f, 1.5f, 0.5f, 0, 2, 0.5f};
  Intrp_pts np{2, 0, nxyz.data()};
  ASSERT_EQ(red_prpg_surfcrk(n, front.data(), vb, ve, 2, e0.data(), 2, e1.data(), &np), 1);
  check_all("turned");
  // The new face is cut between each old tip and its new tip: the quad, the middle face and the
  // two corners cut off, one crack with one front from (1, 1) to (0, 2).
  for (int lv = GEO; lv <= SRG; lv++) {
    SCOPED_TRACE(lv);
    const CodeCount k = codes_on(lv);
    EXPECT_EQ(k.f, (std::map<int, int>{{257, 4}, {4097, 4}}));
    EXPECT_EQ(k.e.at(3), 1);
    EXPECT_EQ(k.v.at(4), 2);
  }
  red_setmodel(GEO_MODEL);
  EXPECT_TRUE(sas_VtIsTip(vert(4)));
  EXPECT_TRUE(sas_VtIsTip(vert(6)));
  for (auto [i, j] : {std::pair<size_t, size_t>{2, 4}, {1, 6}}) {
    Edge *cut = seg(i, j);
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(sas_GetDCedge(cut), eSurf);
  }
  for (Face *f : main_faces())
    EXPECT_TRUE(sas_FaceIsPartOfCrkObj(f, crk_));
  expect_round_trip("turned");
}

} // namespace
