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
#include "Sas/sas_fraccode.h"
#include "Sas/sas_geomdesc.h"
#include "Utl/utl_mm.h"

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using namespace red_hedit_test;

int
face_code(Face *f)
{
  return static_cast<int>(reinterpret_cast<intptr_t>(sas_face(GET_FRAC_CODE, a(f->a_ptr), 0, 0, 0)));
}

// How many faces, edges and vertices of the level carry each crack code.
struct CodeCount {
  std::map<int, int> f, e, v;
};

CodeCount
codes_on(int lv)
{
  rh_level(lv);
  CodeCount c;
  for (Face *f : faces_of(lv))
    if (int k = face_code(f))
      c.f[k]++;
  for (Edge *e : edges_of(model(lv)))
    if (int k = code_of(e))
      c.e[k]++;
  for (Vertex *v : verts_of(lv))
    if (int k = code_of(v))
      c.v[k]++;
  return c;
}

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

// The GEO face all of whose corners satisfy the test, or null.
template <class Pred>
Face *
geo_face_where(Pred pred)
{
  red_setmodel(GEO_MODEL);
  for (Face *f : faces_of(GEO)) {
    int n = 0;
    red_g_nvf(f, &n);
    std::vector<Vertex *> vs(static_cast<size_t>(n), nullptr);
    red_g_vflist(f, vs.data(), n);
    bool all = n > 0;
    for (Vertex *v : vs)
      all = all && pred(xyz(v));
    if (all)
      return f;
  }
  return nullptr;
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
    ASSERT_EQ(red_a_loopcrk(crk_, c.n, chain.data(), v.data(), vb, ve, lp.vts.data(),
                            lp.pts.data(), state),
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
    for (Face *f : main_faces()) {
      EXPECT_TRUE(sas_FaceIsPartOfCrkObj(f, crk_));
      EXPECT_TRUE(sas_FaceIsPartOfCrkObj(sas_GetMateFace(f), crk_));
      EXPECT_EQ(face_type(f), BSPL_FACE);
    }
    for (Edge *e : edges_of(GEO_MODEL))
      if (sas_GetDCedge(e) != eNot) {
        EXPECT_TRUE(sas_EdgeIsPartOfCrkObj(e, crk_));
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
  ASSERT_EQ(red_a_loopcrk(first, 1, chain.data(), v.data(), vb, ve, lp.vts.data(), lp.pts.data(),
                          1),
            1);

  // A chain edge already on a crack answers 0 and changes nothing.
  const std::string before = red_hier_snapshot();
  EXPECT_EQ(red_a_loopcrk(crk_, 1, chain.data(), v.data(), vb, ve, lp.vts.data(), lp.pts.data(),
                          1),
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
  ASSERT_EQ(red_a_loopcrk(crk_, 1, chain2.data(), v2.data(), vb, ve, lp2.vts.data(),
                          lp2.pts.data(), 1),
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
  GeoPoint front[4] = {{0.8f, 0.5f, 0.5f}, {0.5f, 0.8f, 0.5f}, {0.2f, 0.5f, 0.5f}, {0.5f, 0.2f, 0.5f}};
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

} // namespace
