// Crack-tip templates on a mesh-level face with a slit, built with the kernel's operators and
// crack codes set directly; elements and vertex lookups go to the stand-ins.

#include "Msh/msh_cracks.h"
#include "Msh/test/msh_face_double.h"
#include "Red/red_incl.h"
#include "Red/test/red_build.h"
#include "Red/test/red_check.h"
#include "Red/test/red_edit_util.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_fraccode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>
#include <vector>

namespace {

void
set_uv(Vertex *v, float u, float w)
{
  const GeoSurfPar p{u, w};
  Vertexuse *first = v->vvu_ptr, *x = first;
  do {
    if (!x->a_ptr)
      x->a_ptr = sas_vertexuse(INSTANCE, 0, 0, 0, 0);
    sas_vertexuse(SET_UV, reinterpret_cast<Sas_arg>(x->a_ptr), reinterpret_cast<Sas_arg>(&p), 0, 0);
    x = x->vu_next;
  } while (x != first);
}

// A face given as one loop of points (clockwise in u, v; z = 0) on the mesh level; the
// vertices come back in loop order.
struct LoopFace {
  RedFixture fx;
  Face *f = nullptr;
  std::vector<Vertex *> v;
};

LoopFace
build_loop(const std::vector<std::pair<float, float>> &pts)
{
  LoopFace lf;
  lf.fx = red_build_model(MSH_MODEL);
  std::vector<float> xyz;
  for (auto &p : pts) {
    xyz.push_back(p.first);
    xyz.push_back(p.second);
    xyz.push_back(0.0f);
  }
  auto none = [](const char *) {};
  red_build_vertices(lf.fx, xyz, none);
  const int n = static_cast<int>(pts.size());
  std::vector<std::pair<int, int>> pairs;
  std::vector<int> loop;
  for (int i = 0; i < n; ++i) {
    pairs.push_back({i, (i + 1) % n});
    loop.push_back(i);
  }
  red_build_edges(lf.fx, pairs, none);
  EXPECT_EQ(red_build_face(lf.fx, loop, none), 1);
  lf.f = lf.fx.f.back();
  lf.v = lf.fx.v;
  for (int i = 0; i < n; ++i)
    set_uv(lf.v[static_cast<size_t>(i)], pts[static_cast<size_t>(i)].first,
           pts[static_cast<size_t>(i)].second);
  return lf;
}

void
code(Vertex *v, DCvt c)
{
  sas_SetDCvt(v, c);
  sas_SetDSvt(v, c == vNot ? sNot : sMain);
}

// The square [-4, 4]^2 with an edge slit from (-4, 0) to the tip at (0, 0), flank vertices at
// x = -4 .. -1 on each side. Loop (clockwise): the lower flank towards the tip, the tip, the
// upper flank back, then the corners (-4, 4), (4, 4), (4, -4), (-4, -4).
struct Slit : LoopFace {
  Vertex *tip = nullptr;
  std::vector<Vertex *> lower, upper; ///< first, second, ... vertex before / after the tip
};

Slit
build_slit()
{
  std::vector<std::pair<float, float>> pts = {{-4, 0}, {-3, 0}, {-2, 0}, {-1, 0}, {0, 0},
                                              {-1, 0}, {-2, 0}, {-3, 0}, {-4, 0}, {-4, 4},
                                              {4, 4},  {4, -4}, {-4, -4}};
  Slit s;
  static_cast<LoopFace &>(s) = build_loop(pts);
  s.tip = s.v[4];
  for (int i = 0; i < 4; ++i) {
    s.lower.push_back(s.v[static_cast<size_t>(3 - i)]);
    s.upper.push_back(s.v[static_cast<size_t>(5 + i)]);
  }
  code(s.tip, vMixedBdry);
  for (size_t i = 0; i < 4; ++i) {
    code(s.lower[i], vOpenBdry);
    code(s.upper[i], vOpenBdry);
  }
  return s;
}

double
signed_area(const RecordedElem &e)
{
  double a = 0;
  for (int i = 0; i < e.n; ++i) {
    const int j = (i + 1) % e.n;
    a += e.uv[i][0] * e.uv[j][1] - e.uv[j][0] * e.uv[i][1];
  }
  return 0.5 * a;
}

class MshCracks : public RedEdit {
protected:
  void SetUp() override
  {
    RedEdit::SetUp();
    face_double = FaceDouble{};
  }
  int add(Face *f, bool quad, int layers, int tips, std::vector<Vertex *> *movable)
  {
    movable->assign(static_cast<size_t>(tips > 0 ? tips : 1) * MSH_MAX_TMPL_BDRY_VTS, nullptr);
    int n = -1;
    const int r = AddTemplates(f, quad ? mdbTrue : mdbFalse, layers, tips, movable->data(), &n);
    movable->resize(static_cast<size_t>(n > 0 ? n : 0));
    return r;
  }
};

TEST_F(MshCracks, SlitFixtureIsAValidFaceWithOneTip)
{
  Slit s = build_slit();
  EXPECT_EQ(red_check_report(), "");
  ASSERT_TRUE(red_i_cwloop(s.f->ffu_ptr->fulu_ptr->lul_ptr, s.f));
  mdbBoolean found = mdbFalse;
  int n = -1;
  CheckTemplates(s.f, &found, &n);
  EXPECT_EQ(found, mdbTrue);
  EXPECT_EQ(n, 1);
  code(s.tip, vOpenBdry);
  CheckTemplates(s.f, &found, &n);
  EXPECT_EQ(found, mdbFalse);
  EXPECT_EQ(n, 0);
}

// Along a straight slit of unit segments a full quadrilateral template covers the square of
// side 2(n + 1) around the tip; every element reaches insertion turned clockwise.
TEST_F(MshCracks, FullQuadTemplatesCountsAndCover)
{
  const struct {
    int layers, elems, movable, side;
  } cases[] = {{0, 16, 15, 2}, {1, 16, 15, 2}, {2, 36, 23, 3}, {3, 64, 31, 4}, {7, 64, 31, 4}};
  for (const auto &c : cases) {
    reset();
    face_double = FaceDouble{};
    Slit s = build_slit();
    std::vector<Vertex *> mv;
    ASSERT_EQ(add(s.f, true, c.layers, 1, &mv), 1) << c.layers;
    EXPECT_EQ(static_cast<int>(face_double.elems.size()), c.elems) << c.layers;
    EXPECT_EQ(static_cast<int>(mv.size()), c.movable) << c.layers;
    double area = 0;
    for (const RecordedElem &e : face_double.elems) {
      EXPECT_EQ(e.n, 4);
      EXPECT_LT(signed_area(e), 0.0) << c.layers;
      area -= signed_area(e);
    }
    EXPECT_NEAR(area, 4.0 * c.side * c.side, 1e-4) << c.layers;
    // The movable ring vertices are distinct and none is a flank or the tip.
    std::set<Vertex *> distinct(mv.begin(), mv.end());
    EXPECT_EQ(distinct.size(), mv.size());
    EXPECT_FALSE(distinct.count(s.tip));
  }
}

// Node order reaches insertion reversed: the first element is the cell just above the slit
// behind the tip, listed (upper flank, tip, (0, 1), (-1, 1)) and handed on from its last node.
TEST_F(MshCracks, ElementsReachInsertionReversed)
{
  Slit s = build_slit();
  std::vector<Vertex *> mv;
  ASSERT_EQ(add(s.f, true, 1, 1, &mv), 1);
  const RecordedElem &e = face_double.elems.at(0);
  const float want[4][2] = {{-1, 1}, {0, 1}, {0, 0}, {-1, 0}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(e.uv[i][0], want[i][0], 1e-6) << i;
    EXPECT_NEAR(e.uv[i][1], want[i][1], 1e-6) << i;
  }
  EXPECT_EQ(e.vts[0], nullptr);
  EXPECT_EQ(e.vts[1], nullptr);
  EXPECT_EQ(e.vts[2], s.tip);
  EXPECT_EQ(e.vts[3], s.upper[0]);
  // The cell below the slit takes the lower copy.
  const RecordedElem &b = face_double.elems.at(2);
  bool lower = false, upper = false;
  for (int i = 0; i < 4; ++i) {
    lower = lower || b.vts[i] == s.lower[0];
    upper = upper || b.vts[i] == s.upper[0];
  }
  EXPECT_TRUE(lower);
  EXPECT_FALSE(upper);
}

// Half and triangular templates: the kind follows the crack codes beside the tip (the bottom
// half when both sides leave the crack) and the counts do not depend on the layers.
TEST_F(MshCracks, HalfAndTriangularTemplates)
{
  enum Uncracked { None, Before, After, Both };
  const struct {
    bool quad;
    Uncracked side;
    int elems, movable;
    bool bottom;
  } cases[] = {{true, Before, 8, 8, false},   {true, After, 8, 8, true},
               {true, Both, 8, 8, true},      {false, None, 32, 0, false},
               {false, Before, 16, 0, false}, {false, After, 16, 0, true}};
  for (const auto &c : cases)
    for (int layers : {1, 3}) {
      reset();
      face_double = FaceDouble{};
      Slit s = build_slit();
      if (c.side == Before || c.side == Both)
        code(s.lower[1], vNot);
      if (c.side == After || c.side == Both)
        code(s.upper[1], vNot);
      face_double.known = s.v;
      std::vector<Vertex *> mv;
      ASSERT_EQ(add(s.f, c.quad, layers, 1, &mv), 1);
      EXPECT_EQ(static_cast<int>(face_double.elems.size()), c.elems) << c.side << layers;
      EXPECT_EQ(static_cast<int>(mv.size()), c.movable) << c.side << layers;
      // A half template uses the two vertices of the other side as its front; the second of
      // them is one of the movable vertices of a quadrilateral half.
      std::set<Vertex *> used;
      for (const RecordedElem &e : face_double.elems)
        for (int i = 0; i < e.n; ++i)
          used.insert(e.vts[i]);
      if (c.side != None) {
        Vertex *front2 = c.bottom ? s.upper[1] : s.lower[1];
        EXPECT_TRUE(used.count(c.bottom ? s.upper[0] : s.lower[0])) << c.side;
        EXPECT_TRUE(used.count(front2)) << c.side;
        EXPECT_FALSE(used.count(c.bottom ? s.lower[2] : s.upper[2])) << c.side;
        // (The slit's two second vertices coincide: the lookup may answer with either.)
        if (c.quad) {
          EXPECT_EQ(std::count(mv.begin(), mv.end(), s.lower[1]) +
                        std::count(mv.begin(), mv.end(), s.upper[1]),
                    1)
              << c.side;
        }
      }
    }
}

TEST_F(MshCracks, TriangleInnerNodesLieAtFirstSegmentLength)
{
  Slit s = build_slit();
  std::vector<Vertex *> mv;
  ASSERT_EQ(add(s.f, false, 1, 1, &mv), 1);
  ASSERT_GE(face_double.elems.size(), 8u);
  // The fan around the tip: each triangle (tip, a, b) reversed to (b, a, tip).
  for (int i = 0; i < 8; ++i) {
    const RecordedElem &e = face_double.elems[static_cast<size_t>(i)];
    ASSERT_EQ(e.n, 3);
    EXPECT_NEAR(e.uv[2][0], 0.0f, 1e-6);
    for (int k = 0; k < 2; ++k)
      EXPECT_NEAR(std::hypot(e.uv[k][0], e.uv[k][1]), 1.0, 1e-5) << i;
  }
}

// Refusals add nothing: too few loop vertices beside a tip for the layers, more than twenty
// tips in a loop, and two tips whose templates overlap.
TEST_F(MshCracks, RefusedInputsEmitNothing)
{
  {
    Slit s = build_slit();
    std::vector<Vertex *> mv;
    // 13 vertices hold three layers, not a loop of five.
    reset();
    LoopFace small = build_loop({{-1, 0}, {0, 0}, {-1, 0}, {-1, 1}, {1, 1}});
    code(small.v[1], vMixedBdry);
    code(small.v[0], vOpenBdry);
    code(small.v[2], vOpenBdry);
    EXPECT_EQ(add(small.f, true, 3, 1, &mv), 0);
    EXPECT_TRUE(face_double.elems.empty());
  }
  {
    reset();
    face_double = FaceDouble{};
    // 63 points on a circle (clockwise), every third a tip: 21 tips.
    std::vector<std::pair<float, float>> pts;
    for (int i = 0; i < 63; ++i) {
      const double a = -2.0 * M_PI * i / 63.0;
      pts.push_back({static_cast<float>(10 * std::cos(a)), static_cast<float>(10 * std::sin(a))});
    }
    LoopFace c = build_loop(pts);
    for (int i = 0; i < 63; i += 3)
      code(c.v[static_cast<size_t>(i)], vMixedBdry);
    mdbBoolean found;
    int n = 0;
    CheckTemplates(c.f, &found, &n);
    EXPECT_EQ(n, 21);
    std::vector<Vertex *> mv;
    EXPECT_EQ(add(c.f, true, 1, n, &mv), 0);
    EXPECT_TRUE(face_double.elems.empty());
    // Two tips of that circle three vertices apart: their templates overlap.
    for (int i = 0; i < 63; ++i)
      code(c.v[static_cast<size_t>(i)], i == 0 || i == 3 ? vMixedBdry : vNot);
    EXPECT_EQ(add(c.f, true, 1, 2, &mv), 0);
    EXPECT_TRUE(face_double.elems.empty());
    // Far apart they do not.
    code(c.v[3], vNot);
    code(c.v[30], vMixedBdry);
    EXPECT_EQ(add(c.f, true, 1, 2, &mv), 1);
    EXPECT_EQ(face_double.elems.size(), 16u);
  }
}

TEST_F(MshCracks, FailuresMidwayReportZero)
{
  Slit s = build_slit();
  std::vector<Vertex *> mv;
  face_double.fail_at = 5;
  EXPECT_EQ(add(s.f, true, 2, 1, &mv), 0);
  EXPECT_EQ(face_double.elems.size(), 5u);
  face_double = FaceDouble{};
  face_double.find_fails = true;
  EXPECT_EQ(add(s.f, true, 1, 1, &mv), 0);
  EXPECT_EQ(face_double.elems.size(), 16u);
}

TEST_F(MshCracks, SmoothingAcrossTemplatesRefusesQuadraticAndMovesNothingUnlisted)
{
  Slit s = build_slit();
  std::vector<Vertex *> mv;
  ASSERT_EQ(add(s.f, false, 1, 1, &mv), 1);
  ASSERT_TRUE(mv.empty());
  mshPt nodes[8] = {};
  mshElemConn quad8 = {0, 8, {0, 1, 2, 3, 4, 5, 6, 7}};
  mshMesh m8 = {8, 1, nodes, &quad8};
  EXPECT_EQ(SmoothTemplateBdrys(m8, mv.data(), 0), 0);
  mshMesh empty = {0, 0, nodes, &quad8};
  SmoothTemplateBdrys(empty, mv.data(), 0);
  EXPECT_TRUE(face_double.moved.empty());
}

} // namespace
