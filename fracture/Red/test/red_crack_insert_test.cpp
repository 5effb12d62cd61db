// Cracks inserted from polygons: the crack faces built on one level (surface, loop and embedded
// cracks), and polygons located against the cube and inserted on all five levels, with every
// refusal leaving the model as it was.

#include "Red/red_crk.h"

#include "Gas/test/test_crack.h"
#include "Gbl/gbl_fys.h"
#include "Red/red_addmanif.h"
#include "Red/red_adj.h"
#include "Red/red_genops_int.h"
#include "Red/red_gluehier.h"
#include "Red/red_hedit.h"
#include "Red/red_hedit_int.h"
#include "Red/red_locate.h"
#include "Red/red_nmanif.h"
#include "Red/test/red_crack_fixture.h"
#include "Red/test/red_edit_util.h"
#include "Red/test/red_hedit_util.h"
#include "Red/test/red_hier_fixture.h"
#include "Red/test/red_region_fixture.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_geomdesc.h"
#include "Utl/utl_mm.h"

#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using namespace red_hedit_test;

int
code_of(Face *f)
{
  return static_cast<int>(
      reinterpret_cast<intptr_t>(sas_face(GET_FRAC_CODE, a(f->a_ptr), 0, 0, 0)));
}

int
loop_edges(Face *f)
{
  Loop *l = nullptr;
  red_g_lf(f, FIRST, &l);
  int n = 0;
  red_g_nel(l, &n);
  return n;
}

// Every crack entity with a mate of the level is its mate's mate.
void
expect_mutual_mates(int lv)
{
  rh_level(lv);
  for (Face *f : faces_of(lv))
    if (Face *m = sas_GetMateFace(f)) {
      EXPECT_EQ(sas_GetMateFace(m), f) << "level " << lv;
    }
  for (Edge *e : edges_of(model(lv)))
    if (Edge *m = sas_GetMateEdge(e)) {
      EXPECT_EQ(sas_GetMateEdge(m), e) << "level " << lv;
    }
  for (Vertex *v : verts_of(lv))
    if (Vertex *m = sas_GetMateVt(v)) {
      EXPECT_EQ(sas_GetMateVt(m), v) << "level " << lv;
    }
}

// Every corner use of the face carries the (u, v) of the map point at its vertex's position.
void
expect_corner_parameters(Face *f, Orient side, const std::vector<Map_pnt> &pts)
{
  Faceuse *fu = f->ffu_ptr->orientation == side ? f->ffu_ptr : f->ffu_ptr->fufu_mate_ptr;
  Loopuse *lu = fu->fulu_ptr;
  Vertexuse *vu = nullptr;
  int n = 0;
  red_g_nvul(lu->lul_ptr, &n);
  for (int i = 0; i < n; i++) {
    red_g_vulu(lu, i == 0 ? FIRST : NEXT, &vu);
    const GeoPoint p = xyz(vu->vuv_ptr);
    const GeoSurfPar uv = go_uv(vu);
    bool matched = false;
    for (const Map_pnt &m : pts)
      if (at_point(p, m.x, m.y, m.z)) {
        matched = true;
        EXPECT_NEAR(uv.u, m.u, 1e-6);
        EXPECT_NEAR(uv.v, m.v, 1e-6);
      }
    EXPECT_TRUE(matched) << p.x << " " << p.y << " " << p.z;
  }
}

Map_pnt
mp(float x, float y, float z)
{
  Map_pnt m{};
  m.x = x;
  m.y = y;
  m.z = z;
  m.u = x + 2 * z;
  m.v = y - z;
  return m;
}

// The ends of e ordered so that, walked from *a with orientation OUTSIDE, the face on the
// left is on the crack side `side` (sMain) or not (any other value).
void
ends_with_left_side(Edge *e, DSentity side, Vertex **a, Vertex **b)
{
  *a = start_of(e);
  *b = far_of(e);
  Face *rf = nullptr, *lf = nullptr;
  Loop *rl = nullptr, *ll = nullptr;
  red_g_fmanife(e, OUTSIDE, *a, &rf, &lf, &rl, &ll);
  if ((sas_GetDSface(lf) == sMain) != (side == sMain))
    std::swap(*a, *b);
}

// ---- Crack faces on one level ----

constexpr float kBottomFront[6] = {0, 0, 0, 1, 0, 0};

class RedCrackFaces : public RedEdit, public testing::WithParamInterface<int> {
protected:
  void SetUp() override
  {
    RedEdit::SetUp();
    ASSERT_EQ(red_block_build(RedBlock::Cube, nullptr, nullptr), 1);
    lv_ = GetParam();
    rh_level(lv_);
  }
  // A one-edge mouth on the edge ends a, b with one front edge back from b to a.
  int two_gon(Edge *e, Vertex *va, Vertex *vb, Face **f, Edge **front)
  {
    const GeoPoint pa = xyz(va), pb = xyz(vb);
    pts_ = {mp(pa.x, pa.y, pa.z), mp(pb.x, pb.y, pb.z)};
    return red_a_gensurfcrk(1, 1, &e, va, vb, pts_.data(), front, nullptr, f);
  }
  int lv_ = GEO;
  std::vector<Map_pnt> pts_;
  RedMessageLog log_;
};

TEST_P(RedCrackFaces, OneEdgeMouthWithOneFrontEdgeGivesTwoFacesOfTwoEdges)
{
  Edge *e = edge_at(lv_, kBottomFront);
  ASSERT_NE(e, nullptr);
  const size_t ne = edges_of(model(lv_)).size(), nv = verts_of(lv_).size();
  Vertex *va = start_of(e), *vb = far_of(e);
  Face *f = nullptr;
  Edge *front = nullptr;
  ASSERT_EQ(two_gon(e, va, vb, &f, &front), 1);
  check("two-gon");
  // The mouth copy and the front: no vertex copies.
  EXPECT_EQ(edges_of(model(lv_)).size(), ne + 2);
  EXPECT_EQ(verts_of(lv_).size(), nv);
  Face *mate = sas_GetMateFace(f);
  ASSERT_NE(mate, nullptr);
  EXPECT_EQ(loop_edges(f), 2);
  EXPECT_EQ(loop_edges(mate), 2);
  EXPECT_EQ(code_of(f), 257);
  EXPECT_EQ(code_of(mate), 4097);
  EXPECT_EQ(red_edge_test::code_of(e), 258);
  ASSERT_NE(sas_GetMateEdge(e), nullptr);
  EXPECT_EQ(red_edge_test::code_of(sas_GetMateEdge(e)), 4098);
  EXPECT_EQ(red_edge_test::code_of(front), 3);
  EXPECT_EQ(sas_GetDCvt(va), vMixedBdry);
  EXPECT_EQ(sas_GetDCvt(vb), vMixedBdry);
  expect_mutual_mates(lv_);
  // The front is shared by the pair; the mouth copy bounds the mate only.
  Vertex *fa = nullptr, *fb = nullptr;
  red_g_ve(front, &fa, &fb);
  EXPECT_EQ(fa, vb);
  EXPECT_EQ(fb, va);
  EXPECT_EQ(red_NumComEdgesOnFaces(f, mate), 1);
  expect_corner_parameters(f, OUTSIDE, pts_);
  expect_corner_parameters(mate, INSIDE, pts_);
}

TEST_P(RedCrackFaces, MouthOnAnEarlierFrontContinuesThatCrack)
{
  Edge *e = edge_at(lv_, kBottomFront);
  Face *f = nullptr;
  Edge *front = nullptr;
  ASSERT_EQ(two_gon(e, start_of(e), far_of(e), &f, &front), 1);
  // The new crack must continue the main side: start where its left face is the main face.
  Vertex *va = nullptr, *vb = nullptr;
  ends_with_left_side(front, sMain, &va, &vb);
  Face *g = nullptr;
  Edge *front2 = nullptr;
  ASSERT_EQ(two_gon(front, va, vb, &g, &front2), 1);
  check("continued");
  EXPECT_EQ(red_edge_test::code_of(va), 3);
  EXPECT_EQ(red_edge_test::code_of(vb), 3);
  EXPECT_EQ(red_edge_test::code_of(front), 257);
  ASSERT_NE(sas_GetMateEdge(front), nullptr);
  EXPECT_EQ(red_edge_test::code_of(sas_GetMateEdge(front)), 4097);
  EXPECT_EQ(red_edge_test::code_of(front2), 3);
  expect_mutual_mates(lv_);
}

TEST_P(RedCrackFaces, CrackedMouthOrWrongSideIsRefusedUnchanged)
{
  Edge *e = edge_at(lv_, kBottomFront);
  Face *f = nullptr;
  Edge *front = nullptr;
  ASSERT_EQ(two_gon(e, start_of(e), far_of(e), &f, &front), 1);
  Vertex *va = nullptr, *vb = nullptr;
  ends_with_left_side(front, sOther, &va, &vb);
  const std::string before = red_topology_text();
  struct Case {
    Edge *mouth;
    Vertex *a, *b;
    const char *tag;
  } cases[] = {{e, start_of(e), far_of(e), "RED-I-NO_CRK_INTERACTION"},
               {front, va, vb, "RED-I-DIFF_ADJCRK_ORIENT"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.tag);
    log_.clear();
    Face *g = nullptr;
    Edge *fr = nullptr;
    EXPECT_EQ(two_gon(c.mouth, c.a, c.b, &g, &fr), 0);
    EXPECT_TRUE(log_.has(c.tag));
    EXPECT_EQ(red_text_diff(before, red_topology_text()), "");
  }
}

TEST_P(RedCrackFaces, EmbeddedTriangleClosesAZeroVolumeRegion)
{
  Region *r = red_hier_regions(model(lv_))[1];
  const size_t nr = red_hier_regions(model(lv_)).size();
  std::vector<Map_pnt> pts = {mp(0.2f, 0.2f, 0.5f), mp(0.8f, 0.2f, 0.5f), mp(0.5f, 0.8f, 0.5f)};
  Edge *e[3] = {};
  Vertex *v[3] = {};
  Face *f = nullptr;
  Region *newr = nullptr;
  ASSERT_EQ(red_a_genintrcrk(3, pts.data(), r, e, v, &f, &newr), 1);
  check("embedded");
  ASSERT_NE(newr, nullptr);
  EXPECT_EQ(red_hier_regions(model(lv_)).size(), nr + 1);
  const CodeCount c = codes_on(lv_);
  EXPECT_EQ(c.f, (std::map<int, int>{{257, 1}, {4097, 1}}));
  EXPECT_EQ(c.e, (std::map<int, int>{{3, 3}}));
  EXPECT_EQ(c.v, (std::map<int, int>{{3, 3}}));
  Face *mate = sas_GetMateFace(f);
  ASSERT_NE(mate, nullptr);
  expect_mutual_mates(lv_);
  // Front edge i runs from front vertex i to i + 1, at the points' positions.
  for (int i = 0; i < 3; i++) {
    EXPECT_EQ(start_of(e[i]), v[i]);
    EXPECT_EQ(far_of(e[i]), v[(i + 1) % 3]);
    EXPECT_TRUE(at_point(xyz(v[i]), pts[i].x, pts[i].y, pts[i].z));
  }
  EXPECT_EQ(f->ffu_ptr->orientation, OUTSIDE);
  EXPECT_EQ(mate->ffu_ptr->orientation, OUTSIDE);
  expect_corner_parameters(f, OUTSIDE, pts);
  expect_corner_parameters(mate, INSIDE, pts);
}

// The loop crack's map points: column p the corners chain vertex p, p + 1, then the front
// vertices p + 1 and p, each chain vertex lifted by `lift` for its front vertex.
std::vector<Map_pnt>
loop_points(const std::vector<GeoPoint> &chain, int n, GeoPoint lift)
{
  std::vector<Map_pnt> c(static_cast<size_t>(4 * n));
  for (int p = 0; p < n; p++) {
    const GeoPoint a = chain[static_cast<size_t>(p)];
    const GeoPoint b = chain[static_cast<size_t>(p + 1) % chain.size()];
    c[static_cast<size_t>(p)] = mp(a.x, a.y, a.z);
    c[static_cast<size_t>(n + p)] = mp(b.x, b.y, b.z);
    c[static_cast<size_t>(2 * n + p)] = mp(b.x + lift.x, b.y + lift.y, b.z + lift.z);
    c[static_cast<size_t>(3 * n + p)] = mp(a.x + lift.x, a.y + lift.y, a.z + lift.z);
  }
  return c;
}

TEST_P(RedCrackFaces, OpenLoopCrackOnOneEdgeHasTipsAndAThreeEdgeFront)
{
  Edge *e = edge_at(lv_, kBottomFront);
  ASSERT_NE(e, nullptr);
  Edge *chain[1] = {e};
  Vertex *v[2] = {};
  Vertex *vb = nullptr, *ve = nullptr;
  int state = 0;
  ASSERT_EQ(red_chk_crkedgeloop(1, chain, v, &vb, &ve, &state), 1);
  ASSERT_EQ(state, 1);
  const std::vector<Map_pnt> pts = loop_points({xyz(v[0]), xyz(v[1])}, 1, GeoPoint{0, 0.3f, 0.3f});
  Edge *fr[1] = {}, *ecm[2] = {};
  Vertex *fv[2] = {}, *vm[1] = {};
  Face *f[1] = {};
  std::vector<Map_pnt> c = pts;
  ASSERT_EQ(red_a_genloopcrk(1, 1, chain, v, vb, ve, c.data(), fr, fv, f, ecm, vm), 1);
  check("open loop crack");
  const CodeCount k = codes_on(lv_);
  EXPECT_EQ(k.f, (std::map<int, int>{{257, 1}, {4097, 1}}));
  EXPECT_EQ(k.e, (std::map<int, int>{{3, 3}, {258, 1}, {4098, 1}}));
  EXPECT_EQ(k.v, (std::map<int, int>{{3, 2}, {4, 2}}));
  EXPECT_TRUE(sas_VtIsTip(v[0]));
  EXPECT_TRUE(sas_VtIsTip(v[1]));
  // The common front runs tip 0, front vertex 0, front vertex 1, tip 1.
  EXPECT_EQ(rh_other_end(ecm[0], v[0]), fv[0]);
  EXPECT_EQ(rh_other_end(fr[0], fv[0]), fv[1]);
  EXPECT_EQ(rh_other_end(ecm[1], v[1]), fv[1]);
  EXPECT_TRUE(at_point(xyz(fv[0]), 0, 0.3f, 0.3f));
  EXPECT_TRUE(at_point(xyz(fv[1]), 1, 0.3f, 0.3f));
  Face *mate = sas_GetMateFace(f[0]);
  ASSERT_NE(mate, nullptr);
  EXPECT_EQ(loop_edges(f[0]), 4);
  EXPECT_EQ(loop_edges(mate), 4);
  expect_mutual_mates(lv_);
  expect_corner_parameters(f[0], OUTSIDE, pts);
  expect_corner_parameters(mate, INSIDE, pts);
}

TEST_P(RedCrackFaces, OpenLoopCrackOnTwoEdgesTearsTheInnerVertex)
{
  constexpr float kBottomRight[6] = {1, 0, 0, 1, 1, 0};
  Edge *chain[2] = {edge_at(lv_, kBottomFront), edge_at(lv_, kBottomRight)};
  ASSERT_TRUE(chain[0] && chain[1]);
  Vertex *v[3] = {};
  Vertex *vb = nullptr, *ve = nullptr;
  int state = 0;
  ASSERT_EQ(red_chk_crkedgeloop(2, chain, v, &vb, &ve, &state), 1);
  ASSERT_EQ(state, 1);
  const std::vector<Map_pnt> pts =
      loop_points({xyz(v[0]), xyz(v[1]), xyz(v[2])}, 2, GeoPoint{0, 0, 0.3f});
  Edge *fr[2] = {}, *ecm[3] = {};
  Vertex *fv[3] = {}, *vm[2] = {};
  Face *f[2] = {};
  std::vector<Map_pnt> c = pts;
  ASSERT_EQ(red_a_genloopcrk(1, 2, chain, v, vb, ve, c.data(), fr, fv, f, ecm, vm), 1);
  check("open loop crack of two edges");
  const CodeCount k = codes_on(lv_);
  EXPECT_EQ(k.f, (std::map<int, int>{{257, 2}, {4097, 2}}));
  EXPECT_EQ(k.e, (std::map<int, int>{{3, 4}, {257, 1}, {258, 2}, {4097, 1}, {4098, 2}}));
  EXPECT_EQ(k.v, (std::map<int, int>{{3, 3}, {4, 2}, {258, 1}, {4098, 1}}));
  EXPECT_EQ(sas_GetMateVt(vm[1]), v[1]);
  expect_mutual_mates(lv_);
  for (int p = 0; p < 2; p++) {
    expect_corner_parameters(f[p], OUTSIDE, pts);
    expect_corner_parameters(sas_GetMateFace(f[p]), INSIDE, pts);
  }
}

TEST_P(RedCrackFaces, ClosedLoopCrackOnThreeEdgesHasAClosedFrontAndNoTips)
{
  // A triangle of edges drawn on the bottom face (on every level), the chain of the crack.
  rh_level(GEO);
  Face *bottom = nullptr;
  for (Face *f : faces_of(GEO)) {
    int n = 0;
    red_g_nvf(f, &n);
    std::vector<Vertex *> vs(static_cast<size_t>(n), nullptr);
    red_g_vflist(f, vs.data(), n);
    bool flat = n > 0;
    for (Vertex *x : vs)
      flat = flat && std::fabs(xyz(x).z) < 1e-5f;
    if (flat)
      bottom = f;
  }
  ASSERT_NE(bottom, nullptr);
  const float tri[3][3] = {{0.2f, 0.2f, 0}, {0.8f, 0.2f, 0}, {0.5f, 0.8f, 0}};
  for (int i = 0; i < 3; i++) {
    Map_pnt line[2] = {pt(bottom, tri[i][0], tri[i][1], tri[i][2]),
                       pt(bottom, tri[(i + 1) % 3][0], tri[(i + 1) % 3][1], tri[(i + 1) % 3][2])};
    Edge *ne = nullptr;
    Face *nf = nullptr;
    ASSERT_EQ(red_a_ge(line, &ne, &nf), 1);
    rh_level(GEO);
  }
  rh_level(lv_);
  std::vector<Edge *> chain;
  for (int i = 0; i < 3; i++) {
    const float seg[6] = {tri[i][0],           tri[i][1],           tri[i][2],
                          tri[(i + 1) % 3][0], tri[(i + 1) % 3][1], tri[(i + 1) % 3][2]};
    chain.push_back(edge_at(lv_, seg));
    ASSERT_NE(chain.back(), nullptr);
  }
  Vertex *v[4] = {};
  Vertex *vb = nullptr, *ve = nullptr;
  int state = 0;
  ASSERT_EQ(red_chk_crkedgeloop(3, chain.data(), v, &vb, &ve, &state), 1);
  ASSERT_EQ(state, 2);
  const std::vector<Map_pnt> pts =
      loop_points({xyz(v[0]), xyz(v[1]), xyz(v[2])}, 3, GeoPoint{0, 0, 0.3f});
  Edge *fr[3] = {}, *ecm[4] = {};
  Vertex *fv[4] = {}, *vm[3] = {};
  Face *f[3] = {};
  std::vector<Map_pnt> c = pts;
  ASSERT_EQ(red_a_genloopcrk(2, 3, chain.data(), v, vb, ve, c.data(), fr, fv, f, ecm, vm), 1);
  check("closed loop crack");
  const CodeCount k = codes_on(lv_);
  EXPECT_EQ(k.f, (std::map<int, int>{{257, 3}, {4097, 3}}));
  EXPECT_EQ(k.e, (std::map<int, int>{{3, 3}, {257, 3}, {258, 3}, {4097, 3}, {4098, 3}}));
  EXPECT_EQ(k.v, (std::map<int, int>{{3, 3}, {258, 3}, {4098, 3}}));
  for (int p = 0; p < 3; p++) {
    EXPECT_EQ(sas_GetMateVt(vm[p]), v[p]);
    EXPECT_TRUE(at_point(xyz(vm[p]), xyz(v[p]).x, xyz(v[p]).y, xyz(v[p]).z));
    EXPECT_EQ(rh_other_end(fr[p], fv[p]), fv[(p + 1) % 3]);
    EXPECT_EQ(loop_edges(f[p]), 4);
    expect_corner_parameters(f[p], OUTSIDE, pts);
    expect_corner_parameters(sas_GetMateFace(f[p]), INSIDE, pts);
  }
  expect_mutual_mates(lv_);
  int n = 0, closed = 0;
  Edge **front = nullptr;
  Vertex *b = nullptr, *e = nullptr;
  ASSERT_EQ(red_get_crkfront(fr[0], &n, &front, &b, &e, &closed), 1);
  EXPECT_EQ(n, 3);
  EXPECT_EQ(closed, 1);
  utl_free(front);
}

INSTANTIATE_TEST_SUITE_P(Levels, RedCrackFaces, testing::Values(int{GEO}, int{MSH}));

// ---- Polygons inserted on all five levels ----

// The GEO edge between two points, drawn across the face holding both.
int
draw_edge(Face *f, const float (&p)[6])
{
  Map_pnt line[2] = {pt(f, p[0], p[1], p[2]), pt(f, p[3], p[4], p[5])};
  Edge *e = nullptr;
  Face *nf = nullptr;
  return red_a_ge(line, &e, &nf);
}

constexpr float kDiagBottom[6] = {0, 0, 0, 1, 1, 0};
constexpr float kDiagSide[6] = {1, 1, 0, 1, 0, 1};
constexpr float kFront0[6] = {1, 0, 1, 0.6f, 0.3f, 0.3f};
constexpr float kFront1[6] = {0.6f, 0.3f, 0.3f, 0, 0, 0};
// In the plane x - y - z = 0, on the two diagonals (0,0,0)-(1,1,0) and (1,1,0)-(1,0,1).
const std::vector<float> kQuad = {0, 0, 0, 1, 1, 0, 1, 0, 1, 0.6f, 0.3f, 0.3f};
const std::vector<float> kTriangle = {0.2f, 0.2f, 0.5f, 0.8f, 0.2f, 0.5f, 0.5f, 0.8f, 0.5f};

class RedCrackInsert : public RedEdit {
protected:
  void SetUp() override
  {
    RedEdit::SetUp();
    crk_ = test_crack_new(gasThreeDCrack, nullptr);
  }
  // The cube with the two diagonals the surface quad runs along.
  void cube()
  {
    ASSERT_EQ(red_block_build(RedBlock::Cube, nullptr, nullptr), 1);
    Face *bottom = geo_face_where([](GeoPoint p) { return std::fabs(p.z) < 1e-5f; });
    Face *side = geo_face_where([](GeoPoint p) { return std::fabs(p.x - 1) < 1e-5f; });
    ASSERT_TRUE(bottom && side);
    ASSERT_EQ(draw_edge(bottom, kDiagBottom), 1);
    ASSERT_EQ(draw_edge(side, kDiagSide), 1);
    check_all("cube");
  }
  int crack(OdcObject obj, std::vector<float> corners)
  {
    Tplgy_pts vts{static_cast<int>(corners.size() / 3), corners.data()};
    Intrp_pts pts{0, 0, nullptr};
    return red_a_crk(obj, 1e-4f, PLAN_FACE, &vts, &pts);
  }
  OdcObject crk_ = 0;
  RedMessageLog log_;
};

TEST_F(RedCrackInsert, EmbeddedTriangleIsACrackOnAllFiveLevels)
{
  ASSERT_EQ(red_two_region_build(nullptr, nullptr, nullptr), 1);
  // The triangle lies in the right half of the box.
  std::vector<float> tri = kTriangle;
  for (size_t i = 0; i < tri.size(); i += 3)
    tri[i] += 1;
  red_setmodel(GEO_MODEL);
  float at[3] = {1.5f, 0.5f, 0.5f};
  Region *right = nullptr;
  ASSERT_EQ(red_chk_region(at, &right), 1);
  std::vector<size_t> regions;
  for (int lv = GEO; lv <= MSH; lv++)
    regions.push_back(red_hier_regions(model(lv)).size());
  ASSERT_EQ(crack(crk_, tri), 1);
  check_all("embedded");
  for (int lv = GEO; lv <= MSH; lv++) {
    SCOPED_TRACE(lv);
    EXPECT_EQ(red_hier_regions(model(lv)).size(), regions[static_cast<size_t>(lv)] + 1);
    const CodeCount c = codes_on(lv);
    EXPECT_EQ(c.f, (std::map<int, int>{{257, 1}, {4097, 1}}));
    EXPECT_EQ(c.e, (std::map<int, int>{{3, 3}}));
    EXPECT_EQ(c.v, (std::map<int, int>{{3, 3}}));
    expect_mutual_mates(lv);
  }
  red_setmodel(GEO_MODEL);
  Face *f = geo_face_where([](GeoPoint p) { return std::fabs(p.z - 0.5f) < 1e-5f; });
  ASSERT_NE(f, nullptr);
  if (sas_GetDSface(f) != sMain)
    f = sas_GetMateFace(f);
  ASSERT_EQ(sas_GetDSface(f), sMain);
  EXPECT_TRUE(sas_FaceIsPartOfCrkObj(f, crk_));
  EXPECT_TRUE(sas_FaceIsPartOfCrkObj(sas_GetMateFace(f), crk_));
  Region *r1 = nullptr, *r2 = nullptr;
  red_g_rf(f, &r1, &r2);
  EXPECT_TRUE(r1 == right || r2 == right);
  EXPECT_NE(r1, r2);
  for (Edge *e : edges_of(GEO_MODEL))
    if (red_edge_test::code_of(e) == 3) {
      EXPECT_TRUE(sas_EdgeIsPartOfCrkObj(e, crk_));
    }
}

TEST_F(RedCrackInsert, EmptyDatabaseGetsItsFiveLevelModelsFirst)
{
  ASSERT_TRUE(red_i_emptydb());
  ASSERT_EQ(crack(crk_, kTriangle), 1);
  check_all("embedded in nothing");
  for (int lv = GEO; lv <= MSH; lv++) {
    ASSERT_NE(red_hier_model(model(lv)), nullptr);
    EXPECT_EQ(codes_on(lv).e, (std::map<int, int>{{3, 3}}));
  }
}

TEST_F(RedCrackInsert, QuadOnTwoAdjacentEdgesIsASurfaceCrack)
{
  cube();
  ASSERT_EQ(crack(crk_, kQuad), 1);
  check_all("surface crack");
  for (int lv = GEO; lv <= MSH; lv++) {
    SCOPED_TRACE(lv);
    const CodeCount c = codes_on(lv);
    EXPECT_EQ(c.f, (std::map<int, int>{{257, 1}, {4097, 1}}));
    expect_mutual_mates(lv);
    if (lv > SRG)
      continue;
    EXPECT_EQ(c.e, (std::map<int, int>{{3, 2}, {258, 2}, {4098, 2}}));
    EXPECT_EQ(c.v, (std::map<int, int>{{3, 1}, {4, 2}, {258, 1}, {4098, 1}}));
  }
  red_setmodel(GEO_MODEL);
  for (const auto *p : {&kDiagBottom, &kDiagSide}) {
    Edge *e = edge_at(GEO, *p);
    ASSERT_NE(e, nullptr);
    if (sas_GetDSedge(e) != sMain)
      e = sas_GetMateEdge(e);
    EXPECT_TRUE(sas_EdgeIsPartOfCrkObj(e, crk_));
    EXPECT_TRUE(sas_EdgeIsPartOfCrkObj(sas_GetMateEdge(e), crk_));
  }
  EXPECT_TRUE(sas_VtIsTip(vertex_at(GEO, 0, 0, 0)));
  EXPECT_TRUE(sas_VtIsTip(vertex_at(GEO, 1, 0, 1)));
  for (const auto *p : {&kFront0, &kFront1}) {
    Edge *e = edge_at(GEO, *p);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(red_edge_test::code_of(e), 3);
    EXPECT_TRUE(sas_EdgeIsPartOfCrkObj(e, crk_));
  }
}

// The same quad numbered so that its mouth run ends at corner 0 (the polygon's last side is a
// mouth side) is the same surface crack.
TEST_F(RedCrackInsert, MouthRunEndingAtTheFirstCornerIsFound)
{
  cube();
  std::vector<float> turned(kQuad.begin() + 6, kQuad.end());
  turned.insert(turned.end(), kQuad.begin(), kQuad.begin() + 6);
  // Corners (1, 0, 1), (0.6, 0.3, 0.3), (0, 0, 0), (1, 1, 0): sides 2 and 3 are the mouth.
  ASSERT_EQ(crack(crk_, turned), 1);
  EXPECT_FALSE(log_.has("RED-I-NO_CONTIG_CRKBDRY"));
  check_all("surface crack, turned");
  for (int lv = GEO; lv <= SRG; lv++) {
    SCOPED_TRACE(lv);
    const CodeCount c = codes_on(lv);
    EXPECT_EQ(c.f, (std::map<int, int>{{257, 1}, {4097, 1}}));
    EXPECT_EQ(c.e, (std::map<int, int>{{3, 2}, {258, 2}, {4098, 2}}));
    EXPECT_EQ(c.v, (std::map<int, int>{{3, 1}, {4, 2}, {258, 1}, {4098, 1}}));
  }
  red_setmodel(GEO_MODEL);
  EXPECT_TRUE(sas_VtIsTip(vertex_at(GEO, 0, 0, 0)));
  EXPECT_TRUE(sas_VtIsTip(vertex_at(GEO, 1, 0, 1)));
}

// The (u, v) of v's corner use on the face f, from the use of f's first face use.
GeoSurfPar
uv_on(Vertex *v, Face *f)
{
  Vertexuse *vu = nullptr;
  red_chk_vuonface(v, f, &vu);
  return vu ? go_uv(vu) : GeoSurfPar{-9, -9};
}

TEST_F(RedCrackInsert, NewGeometryOfASurfaceCrackReachesItsMateFromTheMouthVertex)
{
  cube();
  ASSERT_EQ(crack(crk_, kQuad), 1);
  red_setmodel(GEO_MODEL);
  Face *f = nullptr;
  for (Face *g : faces_of(GEO))
    if (sas_GetDSface(g) == sMain)
      f = g;
  ASSERT_NE(f, nullptr);
  // The corners from the mated mouth vertex, in loop order.
  std::vector<Vertex *> loop(4, nullptr);
  red_g_vflist(f, loop.data(), 4);
  size_t first = 4;
  for (size_t i = 0; i < 4; i++)
    if (sas_GetDSvt(loop[i]) == sMain && sas_GetMateVt(loop[i]))
      first = i;
  ASSERT_LT(first, 4u);
  std::vector<float> corners;
  for (size_t k = 0; k < 4; k++) {
    const GeoPoint p = xyz(loop[(first + k) % 4]);
    corners.insert(corners.end(), {p.x, p.y, p.z});
  }
  Tplgy_pts vts{4, corners.data()};
  Intrp_pts none{0, 0, nullptr};
  Fgeomdesc_attr *old = rh_fdesc(f);
  ASSERT_EQ(red_set_gfdesc(f, loop[first], PLAN_FACE, &vts, &none), 1);
  check_all("new crack geometry");
  EXPECT_NE(rh_fdesc(f), old);
  EXPECT_NE(sas_face(TST_CRK_SURF, a(f->a_ptr), 0, 0, 0), nullptr);
  Face *m = sas_GetMateFace(f);
  for (int lv = GEO; lv <= MSH; lv++) {
    SCOPED_TRACE(lv);
    ASSERT_NE(f, nullptr);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(rh_fdesc(m), rh_fdesc(f));
    rh_level(lv);
    std::vector<Vertex *> vs(4, nullptr);
    red_g_vflist(f, vs.data(), 4);
    for (Vertex *v : vs) {
      Vertex *c = sas_GetDSvt(v) == sMain && sas_GetMateVt(v) ? sas_GetMateVt(v) : v;
      const GeoSurfPar p = uv_on(v, f), q = uv_on(c, m);
      EXPECT_GT(p.u, -1);
      EXPECT_NEAR(p.u, q.u, 1e-6);
      EXPECT_NEAR(p.v, q.v, 1e-6);
    }
    if (lv < MSH) {
      f = rh_child(lv, FACE, f);
      m = rh_child(lv, FACE, m);
    }
  }
}

TEST_F(RedCrackInsert, RefusalsLeaveTheFiveLevelsUnchanged)
{
  struct Case {
    int fixture; // 0 the cube with diagonals, 1 it with the surface quad, 2 the two-region box,
                 // 3 the cube with the embedded triangle
    std::vector<float> corners;
    const char *tag;
  };
  const std::vector<Case> cases = {
      {0, {0, 0, 0, 1, 1, 1, 0.5f, 0.2f, 0.5f}, "RED-I-ONE_CRKTOUCH_PT"},
      {0, {0, 0, 0, 1, 0, 0, 1, 1, 1, 0, 1, 1}, "RED-I-NO_CONTIG_CRKBDRY"},
      {0, {0, 0, 0, 1, 0, 0, 1, 1, 0}, "RED-I-ALL_CRKBDRY_EXIST"},
      {1, {1, 1, 0, 0.5f, 0.5f, 0.6f, 0.4f, 0.6f, 0.5f}, "RED-I-NO_CRK_INTERACTION"},
      {2, {1, 0, 0, 1, 1, 0, 0.5f, 0.5f, 0.5f}, "RED-I-NONMANIF_CRKBDRYE"},
      // An embedded polygon sticking out through the face x = 1, one wholly outside the
      // solid, and one crossing the embedded triangle in the plane z = 0.5.
      {0,
       {0.2f, 0.2f, 0.5f, 1.3f, 0.2f, 0.5f, 1.3f, 0.8f, 0.5f, 0.2f, 0.8f, 0.5f},
       "RED-I-CRK_CROSSES_FACE"},
      {0, {2, 2, 2, 3, 2, 2, 2, 3, 2}, "RED-I-CRK_OUTSIDE_SOLID"},
      {3, {0.3f, 0.5f, 0.3f, 0.7f, 0.5f, 0.3f, 0.5f, 0.5f, 0.8f}, "RED-I-CRK_CROSSES_FACE"},
      // A corner inside the face x = 1 (off its diagonal), and one inside the embedded
      // triangle: the front touches the face without crossing it.
      {0, {0.2f, 0.2f, 0.5f, 1, 0.7f, 0.6f, 0.2f, 0.8f, 0.5f}, "RED-I-CRK_ON_FACE"},
      {3, {0.5f, 0.4f, 0.5f, 0.5f, 0.3f, 0.9f, 0.5f, 0.6f, 0.9f}, "RED-I-CRK_ON_FACE"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.tag);
    reset();
    crk_ = test_crack_new(gasThreeDCrack, nullptr);
    if (c.fixture == 2) {
      ASSERT_EQ(red_two_region_build(nullptr, nullptr, nullptr), 1);
    } else {
      cube();
      if (c.fixture == 1) {
        ASSERT_EQ(crack(crk_, kQuad), 1);
      }
      if (c.fixture == 3) {
        ASSERT_EQ(crack(crk_, kTriangle), 1);
        crk_ = test_crack_new(gasThreeDCrack, nullptr);
      }
    }
    const std::string before = red_hier_snapshot(), topo = red_topology_text();
    log_.clear();
    EXPECT_EQ(crack(crk_, c.corners), 0);
    EXPECT_TRUE(log_.has(c.tag));
    EXPECT_EQ(red_text_diff(before, red_hier_snapshot()), "");
    EXPECT_EQ(red_text_diff(topo, red_topology_text()), "");
  }
}

// The unit cube whose side y = 0 holds the points (0.25, 0, 0.5) and (0.75, 0, 0.5): as one
// face, or as two faces meeting along z = 0.5 so that the stretch between the two points is
// an edge of the model.
std::vector<RedBlockFace>
cube_with_side(bool split)
{
  std::vector<RedBlockFace> box = red_block_faces(RedBlock::Cube);
  auto plane = [](std::vector<float> c) { return RedBlockFace{PLAN_FACE, std::move(c), {}, 0, 0}; };
  std::vector<RedBlockFace> out = {box[0]};
  if (split) {
    out.push_back(
        plane({0, 0, 0.5f, 0.25f, 0, 0.5f, 0.75f, 0, 0.5f, 1, 0, 0.5f, 1, 0, 0, 0, 0, 0}));
    out.push_back(
        plane({0, 0, 1, 1, 0, 1, 1, 0, 0.5f, 0.75f, 0, 0.5f, 0.25f, 0, 0.5f, 0, 0, 0.5f}));
  } else {
    out.push_back(plane({0, 0, 1, 1, 0, 1, 1, 0, 0.5f, 1, 0, 0, 0, 0, 0, 0, 0, 0.5f}));
  }
  out.push_back(plane({0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0.5f, 0, 0, 0}));
  out.push_back(plane({1, 0, 1, 1, 1, 1, 1, 1, 0, 1, 0, 0, 1, 0, 0.5f}));
  out.push_back(box[4]);
  out.push_back(box[5]);
  return out;
}

// A crack in the plane z = 0.5 whose mouth runs from (0.25, 0, 0.5) to (0.75, 0, 0.5) on the
// side y = 0: a surface crack where the mouth is an edge of the model; where the side is one
// face the mouth lies inside it, and the polygon is refused as an embedded crack touching a
// face, with the face and the first point on it, nothing changed.
TEST_F(RedCrackInsert, MouthInsideAFaceRefusedMouthOnAnEdgeInserted)
{
  const std::vector<float> mouth = {0.75f, 0,    0.5f, 0.6f,  0.2f, 0.5f,
                                    0.4f,  0.2f, 0.5f, 0.25f, 0,    0.5f};
  for (bool split : {false, true}) {
    SCOPED_TRACE(split ? "split side" : "one face");
    reset();
    crk_ = test_crack_new(gasThreeDCrack, nullptr);
    std::vector<Face *> faces;
    for (const RedBlockFace &bf : cube_with_side(split)) {
      Face *f = nullptr;
      ASSERT_EQ(red_block_add(bf, &f), 1);
      faces.push_back(f);
    }
    check_all("cube");
    const std::string before = red_hier_snapshot();
    log_.clear();
    red_crk_clear_fault();
    const int inserted = crack(crk_, mouth);
    const RedCrkFault *fault = red_crk_fault();
    if (split) {
      EXPECT_EQ(inserted, 1);
      EXPECT_EQ(fault->kind, RedCrkNoFault);
      check_all("surface crack");
      red_setmodel(GEO_MODEL);
      EXPECT_TRUE(sas_VtIsTip(vertex_at(GEO, 0.25f, 0, 0.5f)));
      EXPECT_TRUE(sas_VtIsTip(vertex_at(GEO, 0.75f, 0, 0.5f)));
      continue;
    }
    EXPECT_EQ(inserted, 0);
    EXPECT_TRUE(log_.has("RED-I-CRK_ON_FACE"));
    EXPECT_EQ(fault->kind, RedCrkOutside);
    EXPECT_EQ(fault->face, faces[1]);
    EXPECT_FLOAT_EQ(fault->at.x, 0.75f);
    EXPECT_FLOAT_EQ(fault->at.y, 0);
    EXPECT_EQ(red_text_diff(before, red_hier_snapshot()), "");
  }
}

TEST_F(RedCrackInsert, ContinuingAFrontTakesOverTheOtherObjectsCrack)
{
  cube();
  OdcObject first = test_crack_new(gasThreeDCrack, nullptr);
  ASSERT_EQ(crack(first, kQuad), 1);
  // A triangle across the front edge (1,0,1)-(0.6,0.3,0.3); only one direction keeps the
  // crack's main side on its left.
  const std::vector<float> ahead = {1, 0, 1, 0.6f, 0.3f, 0.3f, 0.9f, 0.05f, 0.45f};
  const std::vector<float> back = {0.6f, 0.3f, 0.3f, 1, 0, 1, 0.9f, 0.05f, 0.45f};
  const std::string before = red_hier_snapshot();
  log_.clear();
  const int frees = test_crack_frees();
  const int with_ahead = crack(crk_, ahead);
  const std::vector<float> &good = with_ahead ? ahead : back;
  const std::vector<float> &bad = with_ahead ? back : ahead;
  if (!with_ahead) {
    EXPECT_TRUE(log_.has("RED-I-DIFF_ADJCRK_ORIENT"));
    EXPECT_EQ(red_text_diff(before, red_hier_snapshot()), "");
    ASSERT_EQ(crack(crk_, good), 1);
  }
  check_all("continued");
  EXPECT_EQ(test_crack_frees(), frees + 1);
  red_setmodel(GEO_MODEL);
  int n_first = 0;
  for (Face *f : faces_of(GEO)) {
    n_first += sas_FaceIsPartOfCrkObj(f, first) ? 1 : 0;
    if (sas_FaceIsPartOfCrk(f)) {
      EXPECT_TRUE(sas_FaceIsPartOfCrkObj(f, crk_));
    }
  }
  EXPECT_EQ(n_first, 0);
  for (Edge *e : edges_of(GEO_MODEL))
    if (sas_EdgeIsPartOfCrk(e)) {
      EXPECT_TRUE(sas_EdgeIsPartOfCrkObj(e, crk_));
    }
  EXPECT_EQ(codes_on(GEO).f, (std::map<int, int>{{257, 2}, {4097, 2}}));
  // The front edge walked into is now inner crack surface.
  Edge *e = edge_at(GEO, kFront0);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(sas_GetDCedge(e), eSurf);
  // The other direction now meets that surface.
  reset();
  crk_ = test_crack_new(gasThreeDCrack, nullptr);
  cube();
  first = test_crack_new(gasThreeDCrack, nullptr);
  ASSERT_EQ(crack(first, kQuad), 1);
  const std::string again = red_hier_snapshot();
  log_.clear();
  EXPECT_EQ(crack(crk_, bad), 0);
  EXPECT_TRUE(log_.has("RED-I-DIFF_ADJCRK_ORIENT"));
  EXPECT_EQ(red_text_diff(again, red_hier_snapshot()), "");
}

TEST_F(RedCrackInsert, CrackFacePairIsSplitAndAFrontEdgeIsNoMergeEdge)
{
  cube();
  ASSERT_EQ(crack(crk_, kQuad), 1);
  red_setmodel(GEO_MODEL);
  Vertex *mouth = vertex_at(GEO, 1, 1, 0), *front = vertex_at(GEO, 0.6f, 0.3f, 0.3f);
  ASSERT_TRUE(mouth && front);
  if (sas_GetDSvt(mouth) != sMain)
    mouth = sas_GetMateVt(mouth);
  Face *f0 = nullptr, *f1 = nullptr;
  ASSERT_EQ(red_spt_crkf(mouth, front, &f0, &f1), 1);
  check_all("split");
  ASSERT_TRUE(f0 && f1);
  EXPECT_NE(f0, f1);
  red_setmodel(GEO_MODEL);
  for (int lv = GEO; lv <= MSH; lv++) {
    SCOPED_TRACE(lv);
    EXPECT_EQ(codes_on(lv).f, (std::map<int, int>{{257, 2}, {4097, 2}}));
    expect_mutual_mates(lv);
  }
  red_setmodel(GEO_MODEL);
  Edge *e = edge_at(GEO, kFront0);
  ASSERT_NE(e, nullptr);
  const std::string before = red_hier_snapshot();
  log_.clear();
  EXPECT_EQ(red_mrg_crkf(e), 0);
  EXPECT_TRUE(log_.has("RED-I-NOT_MRGF_CRKFE"));
  EXPECT_EQ(red_text_diff(before, red_hier_snapshot()), "");
  // Two vertices without a common face.
  log_.clear();
  EXPECT_EQ(red_spt_crkf(vertex_at(GEO, 0, 1, 1), front, &f0, &f1), 0);
  EXPECT_TRUE(log_.has("RED-I-NOT_SPTCRKF_CMNVTS"));
  EXPECT_EQ(red_text_diff(before, red_hier_snapshot()), "");

  // The two faces of each side merge again across the edge the split made.
  red_setmodel(GEO_MODEL);
  Edge *cut = edge_at(GEO, {1, 1, 0, 0.6f, 0.3f, 0.3f});
  ASSERT_NE(cut, nullptr);
  ASSERT_EQ(red_mrg_crkf(cut), 1);
  check_all("merge");
  red_setmodel(GEO_MODEL);
  EXPECT_EQ(edge_at(GEO, {1, 1, 0, 0.6f, 0.3f, 0.3f}), nullptr);
  for (int lv = GEO; lv <= MSH; lv++) {
    SCOPED_TRACE(lv);
    EXPECT_EQ(codes_on(lv).f, (std::map<int, int>{{257, 1}, {4097, 1}}));
    expect_mutual_mates(lv);
  }
}

// ---- The first milestone end to end ----

// Lines (ASCII) or bytes (binary) in which two files differ, beyond the two crack objects'
// handles; -1 for files of different lengths.
int
differing_units(const std::string &a, const std::string &b, int ascii)
{
  if (a.size() != b.size() && !ascii)
    return -1;
  int n = 0;
  if (!ascii) {
    for (size_t i = 0; i < a.size(); i++)
      n += a[i] != b[i];
    return n <= 8 ? 0 : n;
  }
  std::vector<std::string> la, lb;
  for (const std::string *s : {&a, &b}) {
    std::vector<std::string> &l = s == &a ? la : lb;
    size_t at = 0;
    while (at < s->size()) {
      const size_t nl = s->find('\n', at);
      l.push_back(s->substr(at, nl == std::string::npos ? std::string::npos : nl - at));
      at = nl == std::string::npos ? s->size() : nl + 1;
    }
  }
  if (la.size() != lb.size())
    return -1;
  for (size_t i = 0; i < la.size(); i++)
    n += la[i] != lb[i];
  return n <= 2 ? 0 : n;
}

TEST_F(RedCrackInsert, CrackedBlockRoundTripsByteForByteOnAllFiveLevels)
{
  Face *sq = nullptr, *p = nullptr, *q = nullptr;
  ASSERT_EQ(red_two_region_build(&sq, nullptr, check_all), 1);
  // A subregion edge of the left half in three segments.
  constexpr float kLeftEdge[6] = {0, 0, 0, 0, 1, 0};
  red_setmodel(SRG_MODEL);
  Edge *srg = edge_at(SRG, kLeftEdge);
  ASSERT_NE(srg, nullptr);
  float ratio = 1.0f;
  ASSERT_EQ(red_sdv_ve(srg, 3, &ratio, 0), 1);
  check_all("subdivided");
  // A polygon crack in the right half, and the two embedded cells of the square torn.
  std::vector<float> tri = kTriangle;
  for (size_t i = 0; i < tri.size(); i += 3)
    tri[i] += 1;
  ASSERT_EQ(crack(crk_, tri), 1);
  check_all("polygon crack");
  ASSERT_EQ(red_midsquare_cells(sq, &p, &q), 1);
  OdcObject torn = test_crack_new(gasThreeDCrack, nullptr);
  RedFaceCollection cells({p, q});
  ASSERT_EQ(red_ncl_crack(torn, &cells.col), 1);
  check_all("torn crack");
  for (int lv = GEO; lv <= MSH; lv++) {
    SCOPED_TRACE(lv);
    CodeCount c = codes_on(lv);
    EXPECT_EQ(c.f[257], 3);
    EXPECT_EQ(c.f[4097], 3);
    expect_mutual_mates(lv);
  }

  char tmpl[] = "/tmp/red_crkins_XXXXXX";
  const std::string dir = mkdtemp(tmpl);
  const std::string path = dir + "/m" + std::to_string(getpid());
  gbl_fys_set_date("Thu Jan  1 00:00:00 2026");
  const std::string snap = red_hier_snapshot(), topo = red_topology_text();
  // The crack table stores its objects' handles, which every session hands out afresh: apart
  // from those two entries the files of two sessions are the same, byte for byte.
  for (int ascii : {0, 1}) {
    SCOPED_TRACE(ascii);
    ASSERT_EQ(gbl_write_fys(path.c_str(), "cracked", ascii), 1);
    std::string written;
    for (int round = 0; round < 2; round++) {
      reset();
      test_crack_register_reader();
      int vers[2] = {0, 0};
      ASSERT_EQ(gbl_read_fys(path.c_str(), vers, ascii), 1);
      check_all("read");
      EXPECT_EQ(red_text_diff(snap, red_hier_snapshot()), "");
      EXPECT_EQ(red_text_diff(topo, red_topology_text()), "");
      ASSERT_EQ(gbl_write_fys(path.c_str(), "cracked", ascii), 1);
      if (round == 1) {
        EXPECT_EQ(differing_units(written, red_file_bytes(path), ascii), 0);
      }
      written = red_file_bytes(path);
      ASSERT_FALSE(written.empty());
    }
  }
  gbl_fys_set_date(nullptr);
  for (const std::string &f : {path, path + ".bck"})
    unlink(f.c_str());
  rmdir(dir.c_str());
}

} // namespace
