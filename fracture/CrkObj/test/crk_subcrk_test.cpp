// The surface, internal and symmetry-plane crack classes and the point class: what "new" makes
// of each, the initiators on prisms and cubes with the fronts they leave, a symmetry crack
// defined from faces, edges and front edges, deleted and kept, refusing to grow, and saved and
// read back with its class; the point's location, script line and marker.

#include "CrkObj/crk_subcrk.h"
#include "CrkObj/crk_int.h"
#include "CrkObj/crk_point.h"
#include "CrkObj/test/crk_send.h"
#include "Gas/gas_crk.h"
#include "Gbl/gbl_collect.h"
#include "Gbl/gbl_fys.h"
#include "Gbl/test/gbl_fys_crack.h"
#include "Host/host_display.h"
#include "Red/red_crk.h"
#include "Red/red_stdcrk.h"
#include "Red/test/red_hedit_util.h"
#include "Red/test/red_prism_fixture.h"
#include "Sas/sas_fraccode.h"
#include "Utl/test/echo_capture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using crk_test::ptr;
using crk_test::send;
using namespace red_hedit_test;

std::string
name_of(OdcObject c)
{
  return static_cast<const char *>(
      OdcArgToPtr(static_cast<OdcArg>(OdcSendMsg(c, "nameOf", 0, 0, 0, 0, 0, 0))));
}

OdcClass
class_of(OdcObject c)
{
  return static_cast<OdcCorePart *>(OdcObjectInstance(c))->klass;
}

OdcObject
make(OdcClass cls)
{
  return OdcSendFactoryMsg(cls, "new", 0, 0, 0, 0, 0);
}

// The fronts of a crack: per front its closedness, edge count and first vertex.
struct FrontShape {
  bool closed;
  int edges;
  Vertex *start;
};

std::vector<FrontShape>
fronts_of(OdcObject crk)
{
  std::vector<FrontShape> out;
  const int n = send(crk, "getNumFronts");
  for (int i = 0; i < n; i++) {
    int edges = 0;
    Vertex *b = nullptr, *e = nullptr;
    send(crk, "getNumCrkFrntEdges", i, ptr(&edges));
    send(crk, "getTipVertices", i, ptr(&b), ptr(&e));
    out.push_back({send(crk, "closedFront", i) == 1, edges, b});
  }
  return out;
}

class CrkSubCrk : public RedLevelEdit {
protected:
  void SetUp() override
  {
    RedLevelEdit::SetUp();
    crk_SetClasses();
  }
  void fresh()
  {
    reset();
    crk_SetClasses();
  }
  // The prism over the square with the corner B = (1, 0) and mid-side points on its two sides
  // at B: A (0, 0), M1 (0.5, 0), B, M2 (1, 0.5), C (1, 1), then (0, 1); points at z = 0.5.
  void prism()
  {
    fresh();
    for (const RedBlockFace &f :
         red_prism_faces({{0, 0}, {0.5f, 0}, {1, 0}, {1, 0.5f}, {1, 1}, {0, 1}})) {
      Face *gf = nullptr;
      ASSERT_EQ(red_block_add(f, &gf), 1);
    }
    check_all("prism");
  }
  Vertex *prism_vertex(int i)
  {
    static constexpr float kPoly[6][2] = {{0, 0}, {0.5f, 0}, {1, 0}, {1, 0.5f}, {1, 1}, {0, 1}};
    red_setmodel(GEO_MODEL);
    return vertex_at(GEO, kPoly[i][0], kPoly[i][1], 0.5f);
  }
  // The crack description of the line over n edges from prism point `from`.
  CrkNclDsc line(int from, int n)
  {
    edges_.clear();
    inner_.clear();
    for (int i = from; i < from + n; i++) {
      const GeoPoint p = xyz(prism_vertex(i)), q = xyz(prism_vertex(i + 1));
      const float seg[6] = {p.x, p.y, p.z, q.x, q.y, q.z};
      red_setmodel(GEO_MODEL);
      edges_.push_back(edge_at(GEO, seg));
      if (i > from)
        inner_.push_back(prism_vertex(i));
    }
    CrkNclDsc d{};
    d.n_crke = n;
    d.e_list = edges_.data();
    d.v_list = inner_.data();
    d.v_begin.vertex = prism_vertex(from);
    d.v_end.vertex = prism_vertex(from + n);
    return d;
  }
  // The unit cube; faces_[0] is its bottom, z = 0.
  void classes_cube()
  {
    cube();
    crk_SetClasses();
  }
  std::vector<Edge *> edges_;
  std::vector<Vertex *> inner_;
};

TEST_F(CrkSubCrk, NewMakesThreeDimensionalCracksAndKeepsTheSymmetricKind)
{
  struct Case {
    OdcClass cls;
    int type;
    const char *name;
  };
  const Case cases[] = {{SurfCrkClass, 1, "ThreeDCrack_0"},
                        {InternCrkClass, 1, "ThreeDCrack_1"},
                        {SymCrkClass, 4, "SymCrack_0"},
                        {SymCrkClass, 4, "SymCrack_1"},
                        {SurfCrkClass, 1, "ThreeDCrack_2"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const OdcObject crk = make(c.cls);
    ASSERT_NE(crk, 0u);
    EXPECT_EQ(class_of(crk), c.cls);
    EXPECT_EQ(send(crk, "typeOf"), c.type);
    EXPECT_EQ(name_of(crk), c.name);
    OdcObject found = 0;
    EXPECT_EQ(gas_GetCRKFromName(c.name, &found), gasTrue);
    EXPECT_EQ(found, crk);
    // The three-dimensional part is there and empty.
    const ThreeDCrkPart *p = ThreeDCrkData(crk);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->num_fronts, 0);
    EXPECT_EQ(p->crk_options->n_sdv, 24);
  }
  // A freed crack's number is the lowest free one again.
  OdcObject first = 0;
  ASSERT_EQ(gas_GetCRKFromName("SymCrack_0", &first), gasTrue);
  send(first, "free");
  EXPECT_EQ(name_of(make(SymCrkClass)), "SymCrack_0");
  int n = 0;
  EXPECT_EQ(gas_GetNumCRKs(&n), 5);
}

// Part-through and corner cracks on the line at mid-height of the prism, a surface-loop crack
// along three sides of a square drawn on the cube's bottom, and an embedded penny in the cube.
TEST_F(CrkSubCrk, InitiatorsLeaveOneFrontEach)
{
  // Part-through on M1, B, M2, C with corners B and M2; its front from C back to M1.
  prism();
  CrkNclDsc d = line(1, 3);
  std::vector<float> through = {1, 1, 0.5f, 0.6f, 0.75f, 0.5f, 0.4f, 0.35f, 0.5f, 0.5f, 0, 0.5f};
  Intrp_pts through_pts{3, 0, through.data()};
  Vertex *corners[2] = {inner_[0], inner_[1]};
  OdcObject crk = make(SurfCrkClass);
  ASSERT_EQ(send(crk, "initiatePartThru", ptr(&d), ptr(corners), ptr(&through_pts)), 1);
  check_all("part-through");
  std::vector<FrontShape> f = fronts_of(crk);
  ASSERT_EQ(f.size(), 1u);
  EXPECT_FALSE(f[0].closed);
  EXPECT_EQ(f[0].edges, 1);
  EXPECT_EQ(f[0].start, d.v_begin.vertex);
  EXPECT_EQ(send(crk, "isCrackValid"), 1);

  // Corners in the wrong order along the line: nothing is made, the crack has no front.
  prism();
  d = line(1, 3);
  Vertex *reversed[2] = {inner_[1], inner_[0]};
  crk = make(SurfCrkClass);
  EXPECT_EQ(send(crk, "initiatePartThru", ptr(&d), ptr(reversed), ptr(&through_pts)), 0);
  EXPECT_TRUE(fronts_of(crk).empty());
  EXPECT_EQ(send(crk, "isCrackValid"), 0);

  // Corner crack on A, M1, B, M2, C about B: an arc of radius 1 from C's side round to A's.
  prism();
  d = line(0, 4);
  std::vector<float> arc;
  for (int k = 0; k <= 24; k++) {
    const double t = M_PI / 2 * (1 + k / 24.0);
    arc.insert(arc.end(),
               {static_cast<float>(1 + std::cos(t)), static_cast<float>(std::sin(t)), 0.5f});
  }
  Intrp_pts arc_pts{24, 0, arc.data()};
  crk = make(SurfCrkClass);
  ASSERT_EQ(send(crk, "initiatePennySurf", ptr(&d), ptr(inner_[1]), ptr(&arc_pts)), 1);
  check_all("corner");
  f = fronts_of(crk);
  ASSERT_EQ(f.size(), 1u);
  EXPECT_FALSE(f[0].closed);
  EXPECT_EQ(f[0].start, d.v_begin.vertex);

  // Surface loop on three sides of the square (0.2, 0.2) - (0.8, 0.8) on the bottom, lifted 0.3.
  classes_cube();
  Face *bottom = faces_[0];
  const float sq[4][2] = {{0.2f, 0.2f}, {0.8f, 0.2f}, {0.8f, 0.8f}, {0.2f, 0.8f}};
  for (int i = 0; i < 3; i++) {
    Map_pnt seg[2] = {pt(bottom, sq[i][0], sq[i][1], 0), pt(bottom, sq[i + 1][0], sq[i + 1][1], 0)};
    Edge *ne = nullptr;
    Face *nf = nullptr;
    ASSERT_EQ(red_a_ge(seg, &ne, &nf), 1);
    red_setmodel(GEO_MODEL);
  }
  std::vector<Edge *> chain;
  for (int i = 0; i < 3; i++) {
    const float seg[6] = {sq[i][0], sq[i][1], 0, sq[i + 1][0], sq[i + 1][1], 0};
    chain.push_back(edge_at(GEO, seg));
  }
  // One front point over each chain vertex, in the order the chain check gives them.
  std::vector<Edge *> probe = chain;
  std::vector<Vertex *> v(4, nullptr);
  Vertex *vb = nullptr, *ve = nullptr;
  int state = 0;
  ASSERT_EQ(red_chk_crkedgeloop(3, probe.data(), v.data(), &vb, &ve, &state), 1);
  ASSERT_EQ(state, 1);
  std::vector<float> lifted;
  for (Vertex *x : v)
    lifted.insert(lifted.end(), {xyz(x).x, xyz(x).y, 0.3f});
  Intrp_pts lifted_pts{3, 0, lifted.data()};
  CrkNclDsc loop{};
  loop.n_crke = 3;
  loop.e_list = chain.data();
  std::vector<Vertex *> loop_v(4, nullptr);
  loop.v_list = loop_v.data();
  crk = make(SurfCrkClass);
  ASSERT_EQ(send(crk, "initiateSurfLoop", ptr(&loop), ptr(&lifted_pts)), 1);
  check_all("surface loop");
  f = fronts_of(crk);
  ASSERT_EQ(f.size(), 1u);
  // From one end of the chain up to its front point, along the three lifted edges and down to
  // the other end.
  EXPECT_FALSE(f[0].closed);
  EXPECT_EQ(f[0].edges, 5);
  EXPECT_TRUE(f[0].start == v.front() || f[0].start == v.back());

  // Embedded penny about the cube's centre.
  classes_cube();
  GeoPoint centre{0.5f, 0.5f, 0.5f};
  GeoPoint rim[4] = {
      {0.8f, 0.5f, 0.5f}, {0.5f, 0.8f, 0.5f}, {0.2f, 0.5f, 0.5f}, {0.5f, 0.2f, 0.5f}};
  const double tol = 1e-4;
  crk = make(InternCrkClass);
  ASSERT_EQ(send(crk, "initiatePennyIntern", ptr(&tol), ptr(&centre), ptr(rim)), 1);
  check_all("penny");
  f = fronts_of(crk);
  ASSERT_EQ(f.size(), 1u);
  EXPECT_TRUE(f[0].closed);
  EXPECT_EQ(f[0].edges, 4);
  EXPECT_EQ(send(crk, "isCrackValid"), 1);
}

// A surface crack extended from front edges of no crack gets a new object of the surface-crack
// class (installed with the crack classes).
TEST_F(CrkSubCrk, ExtensionOfAnUncrackedFrontMakesASurfaceCrack)
{
  prism();
  line(1, 3); // M1, B, M2, C
  Edge *old_front = edges_[1], *ext0 = edges_[0], *ext1 = edges_[2];
  std::vector<float> fxyz = {0.5f, 0, 0.5f, 0.6f, 0.6f, 0.5f, 1, 1, 0.5f};
  Intrp_pts fp{2, 0, fxyz.data()};
  ASSERT_EQ(red_prpg_bsplsurfcrk(1, &old_front, inner_[0], inner_[1], prism_vertex(1),
                                 prism_vertex(4), 1, &ext0, 1, &ext1, &fp, inner_[0], inner_[1]),
            1);
  check_all("extension");
  OdcObject made = 0;
  ASSERT_EQ(gas_GetCRK(gas_GetFirst(), &made), gasTrue);
  EXPECT_EQ(class_of(made), SurfCrkClass);
  EXPECT_EQ(name_of(made), "ThreeDCrack_0");
}

class CrkSymCrk : public CrkSubCrk {
protected:
  // The cube, and a symmetry crack on its bottom with the given mouth and front edges (indices
  // into the bottom's sides from (0, 0, 0): (0,0)-(1,0), (1,0)-(1,1), (1,1)-(0,1), (0,1)-(0,0)).
  int define(const std::vector<int> &mouth, const std::vector<int> &front, bool faces)
  {
    classes_cube();
    static constexpr float kSides[4][6] = {
        {0, 0, 0, 1, 0, 0}, {1, 0, 0, 1, 1, 0}, {1, 1, 0, 0, 1, 0}, {0, 1, 0, 0, 0, 0}};
    auto collect = [](const std::vector<int> &idx) {
      std::vector<EdgeData> out;
      red_setmodel(GEO_MODEL);
      for (int i : idx)
        out.push_back({edge_at(GEO, kSides[i]), GEO});
      return out;
    };
    mouth_ = collect(mouth);
    front_ = collect(front);
    bottom_ = faces_[0];
    FaceData fd{bottom_, GEO};
    gblFaceCollection fc{faces ? 1 : 0, &fd};
    gblEdgeCollection mc{static_cast<int>(mouth_.size()), mouth_.data()};
    gblEdgeCollection frc{static_cast<int>(front_.size()), front_.data()};
    crk_ = make(SymCrkClass);
    return send(crk_, "initiate", ptr(&fc), ptr(&mc), ptr(&frc));
  }
  OdcObject crk_ = 0;
  Face *bottom_ = nullptr;
  std::vector<EdgeData> mouth_, front_;
};

TEST_F(CrkSymCrk, InitiateDefinesWhatWasCollectedInOrder)
{
  // A mouth side and a front of three sides: one open front.
  ASSERT_EQ(define({3}, {0, 1, 2}, true), 1);
  check_all("symmetry crack");
  std::vector<FrontShape> f = fronts_of(crk_);
  ASSERT_EQ(f.size(), 1u);
  EXPECT_FALSE(f[0].closed);
  EXPECT_EQ(f[0].edges, 3);
  red_setmodel(GEO_MODEL);
  EXPECT_TRUE(sas_FaceIsPartOfCrkObj(bottom_, crk_));
  EXPECT_EQ(sas_GetDCedge(mouth_[0].edge), eOpenBdry);
  EXPECT_EQ(send(crk_, "isCrackValid"), 1);

  // Faces alone: coded, without a front.
  ASSERT_EQ(define({}, {}, true), 1);
  check_all("faces only");
  red_setmodel(GEO_MODEL);
  EXPECT_TRUE(sas_FaceIsPartOfCrkObj(bottom_, crk_));
  EXPECT_EQ(send(crk_, "getNumFronts"), 0);

  // A closed mouth is refused before the front and the faces are defined.
  log_.clear();
  EXPECT_EQ(define({0, 1, 2, 3}, {0}, true), 0);
  EXPECT_TRUE(log_.has("LOOP_CRKEDGE_CHAIN"));
  red_setmodel(GEO_MODEL);
  EXPECT_FALSE(sas_FaceIsPartOfCrkObj(bottom_, crk_));
  EXPECT_EQ(sas_GetDCedge(front_[0].edge), eNot);
}

TEST_F(CrkSymCrk, DeletionRemovesTheCodesAndKeepsTheObject)
{
  ASSERT_EQ(define({3}, {0, 1, 2}, true), 1);
  ASSERT_EQ(send(crk_, "deleteCrack", ptr(front_[0].edge)), 1);
  check_all("deleted");
  red_setmodel(GEO_MODEL);
  EXPECT_FALSE(sas_FaceIsPartOfCrkObj(bottom_, crk_));
  for (const EdgeData &e : front_)
    EXPECT_EQ(sas_GetDCedge(e.edge), eNot);
  EXPECT_EQ(send(crk_, "isCrackValid"), 0);
  EXPECT_EQ(send(crk_, "typeOf"), 4);
  OdcObject found = 0;
  EXPECT_EQ(gas_GetCRKFromName("SymCrack_0", &found), gasTrue);
  EXPECT_EQ(found, crk_);
  // Without an edge nothing is deleted.
  EXPECT_EQ(send(crk_, "deleteCrack", 0), 0);
}

TEST_F(CrkSymCrk, GrowthAndMergeAreRefusedAndTheCrackStaysAsItWas)
{
  ASSERT_EQ(define({3}, {0, 1, 2}, true), 1);
  struct Case {
    const char *selector, *message;
  };
  const Case cases[] = {
      {"propagateFront", "SymCrk: Unable to propagate symmetry crack.\n"},
      {"showNewFront", "SymCrk: Unable to show new front for symmetry crack.\n"},
      {"growCrack", "SymCrk: Unable to grow symmetry crack.\n"},
      {"tearMoreFaces", "SymCrk: Unable to tear more faces for symmetry crack.\n"},
      {"merge", "SymCrk: Unable to merge symmetry cracks together.\n"},
  };
  const std::string before = red_hier_snapshot();
  OdcObject other = make(SymCrkClass);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.selector);
    testecho::Capture out;
    EXPECT_EQ(send(crk_, c.selector, other, 0, 0, 0), 0);
    EXPECT_EQ(out.text(), c.message);
  }
  EXPECT_EQ(red_text_diff(before, red_hier_snapshot()), "");
  EXPECT_EQ(fronts_of(crk_).size(), 1u);
}

// Saved and read back, a symmetry crack is one again, with its front; a surface crack comes back
// as a three-dimensional crack.
TEST_F(CrkSymCrk, SavedAndReadBackWithItsClass)
{
  char tmpl[] = "/tmp/crk_subcrk_XXXXXX";
  const std::string dir = mkdtemp(tmpl);
  const std::string path = dir + "/m";
  for (int ascii : {0, 1}) {
    SCOPED_TRACE(ascii);
    ASSERT_EQ(define({3}, {0, 1, 2}, true), 1);
    make(SurfCrkClass);
    ASSERT_EQ(gbl_write_fys(path.c_str(), "sym", ascii), 1);
    fresh();
    int vers[2] = {0, 0};
    ASSERT_EQ(gbl_read_fys(path.c_str(), vers, ascii), 1);
    check_all("read");
    OdcObject sym = 0, three = 0;
    ASSERT_EQ(gas_GetCRKFromName("SymCrack_0", &sym), gasTrue);
    ASSERT_EQ(gas_GetCRKFromName("ThreeDCrack_0", &three), gasTrue);
    EXPECT_EQ(class_of(sym), SymCrkClass);
    EXPECT_EQ(send(sym, "typeOf"), 4);
    EXPECT_EQ(class_of(three), ThreeDCrkClass);
    EXPECT_EQ(send(three, "typeOf"), 1);
    const std::vector<FrontShape> f = fronts_of(sym);
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].edges, 3);
    testecho::Capture out;
    EXPECT_EQ(send(sym, "growCrack"), 0);
    // A record that cannot be written fails the save.
    FILE *ro = std::fopen(path.c_str(), "rb");
    ASSERT_NE(ro, nullptr);
    EXPECT_EQ(send(sym, "write", ptr(ro), ascii), 0);
    std::fclose(ro);
  }
  for (const std::string &f : {path, path + ".bck"})
    unlink(f.c_str());
  rmdir(dir.c_str());
}

// A symmetric crack beside a three-dimensional one, through the model file in both forms:
// the same cracks with the same fronts vertex by vertex, the third write the first.
TEST_F(CrkSymCrk, SymmetricAndThreeDCracksRoundTripTheModelFile)
{
  ASSERT_EQ(define({3}, {0, 1, 2}, true), 1);
  make(SurfCrkClass);
  gbl_fys_crack::expect_crack_round_trip("sym");
}

TEST(CrkPoint, LocationScriptAndMarker)
{
  const GeoPoint at{1, 2.5f, 0};
  const OdcObject p = OdcSendFactoryMsg(PointClass, "new", ptr(&at), ptr("P1"), 0, 0, 0);
  ASSERT_NE(p, 0u);
  GeoPoint got{-1, -1, -1};
  EXPECT_EQ(OdcSendMsg(p, "location", ptr(&got), 0, 0, 0, 0, 0), p);
  EXPECT_EQ(got.x, 1.0f);
  EXPECT_EQ(got.y, 2.5f);
  EXPECT_EQ(got.z, 0.0f);
  EXPECT_STREQ(static_cast<const char *>(
                   OdcArgToPtr(static_cast<OdcArg>(OdcSendMsg(p, "name", 0, 0, 0, 0, 0, 0)))),
               "P1");

  FILE *fd = std::tmpfile();
  ASSERT_NE(fd, nullptr);
  EXPECT_EQ(OdcSendMsg(p, "script", ptr(fd), 0, 0, 0, 0, 0), p);
  std::rewind(fd);
  char line[80] = {};
  ASSERT_NE(std::fgets(line, sizeof line, fd), nullptr);
  EXPECT_STREQ(line, "define point P1 = { 1 2.5 0 }\n");
  EXPECT_EQ(std::fgetc(fd), EOF);
  std::fclose(fd);

  const int calls = host_display.hilite_calls, pts = host_display.hilite_pts;
  EXPECT_EQ(OdcSendMsg(p, "display", 0, 0, 0, 0, 0, 0), p);
  EXPECT_EQ(host_display.hilite_calls, calls + 1);
  EXPECT_EQ(host_display.hilite_pts, pts + 1);
  OdcSendMsg(p, "free", 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(OdcObjectInstance(p), nullptr);
  // Without a name there is no point.
  EXPECT_EQ(OdcSendFactoryMsg(PointClass, "new", ptr(&at), 0, 0, 0, 0), 0u);
}

} // namespace
