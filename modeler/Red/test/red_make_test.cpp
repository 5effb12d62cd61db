// The modeler's single-level kernel: making, killing and iterating descriptors, the face maker
// with its `last` flag, killing a face between two shells, and the reset of the database.

#include "Err/err_vldr.h"
#include "Red/red_adj.h"
#include "Red/red_config.h"
#include "Red/red_euler.h"
#include "Red/red_euler_face.h"
#include "Red/red_int.h"
#include "Red/red_kill.h"
#include "Red/test/red_build.h"
#include "Red/test/red_check.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_init.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Whatever f prints to standard output comes back as a string. Expectations inside f still count
// towards the test, but the text of one that fails is printed into the captured string as well.
// The framework allows one capture at a time, so f must not call this again.
template <class F>
std::string
stdout_of(F f)
{
  testing::internal::CaptureStdout();
  f();
  return testing::internal::GetCapturedStdout();
}

// The database is global, so it is reset both before and after each test: a test starts empty
// whatever ran earlier and leaves nothing for the next. The static flag keeps err_vldr to one call
// per process, however many tests run.
class RedMake : public testing::Test {
protected:
  void SetUp() override
  {
    static bool registered = false;
    if (!registered) {
      err_vldr();
      registered = true;
    }
    sas_init();
  }
  void TearDown() override
  {
    sas_init();
  }
};

// Passed to the builders and called by hand between steps. The expectation is not fatal, so a
// broken step is named and the test carries on.
const RedStepCheck kCheck = [](const char *step) {
  EXPECT_EQ(red_check_report(), "") << "after " << step;
};

// A model of the geometry level made as the modeler's database makes it: the model, its free
// region, and MAKE_GEO_MODEL on its record.
Model *
geo_model()
{
  Model *m = nullptr;
  Region *r = nullptr;
  red_m_mr(&m, &r);
  // Has to follow red_m_mr, which supplies the record in a_ptr. Without this call the model can be
  // iterated but a query for its regions is refused.
  sas_model(MAKE_GEO_MODEL, reinterpret_cast<Sas_arg>(m->a_ptr), 0, 0, 0);
  return m;
}

// T must be the descriptor struct that belongs to type, as the cast checks nothing. Calls are not
// independent: NEXT and PREVIOUS continue from the position that earlier calls for the same type
// left.
template <class T>
T *
step(Query_type q, Desc_type type)
{
  return reinterpret_cast<T *>(red_g_b(q, type));
}

// Counts round the closed ring until it is back at the head, so the outer region is included: a
// closed cube in empty space gives 2. A model with no region gives 0.
int
count_regions(Model *m)
{
  int n = 0;
  Region *r = m->mr_ptr;
  if (!r)
    return 0;
  do {
    ++n;
    r = r->mr_next;
  } while (r != m->mr_ptr);
  return n;
}

// The wire edge uses in the shell's ring.
int
count_wires(const Shell *s)
{
  // One wire edge puts two uses in the ring, so two wire edges count as 4. A shell without wires
  // has a null head and gives 0.
  int n = 0;
  if (Edgeuse *w = s->dwn_seu_ptr) {
    Edgeuse *x = w;
    do {
      ++n;
      x = x->fwd.seu_next;
    } while (x != w);
  }
  return n;
}

TEST_F(RedMake, IterationWithoutAModelSaysSoForEveryType)
{
  for (Desc_type type : {MODEL, REGION, FACE, EDGE, VERTEX, SHELL}) {
    // The whole output is compared, so a second message would fail. SHELL gets this message too,
    // although with a model present it is refused as a wrong type: the empty database is noticed
    // first.
    const std::string out = stdout_of([type] { EXPECT_EQ(red_g_b(FIRST, type), nullptr); });
    EXPECT_EQ(out, "No entities in radial-edge database.\n") << type;
  }
}

TEST_F(RedMake, IterationTableOverTheRings)
{
  Model *m = geo_model();
  EXPECT_EQ(step<Model>(FIRST, MODEL), m);
  EXPECT_EQ(step<Model>(NEXT, MODEL), m); // a ring of one
  EXPECT_EQ(step<Model>(PREVIOUS, MODEL), m);
  // Once a model exists, an empty face ring is reported by the list query instead of the message
  // for an empty database.
  EXPECT_EQ(stdout_of([] { EXPECT_EQ(red_g_b(FIRST, FACE), nullptr); }),
            "dll_query : empty list\n");
  EXPECT_NE(stdout_of([] { EXPECT_EQ(red_g_b(FIRST, SHELL), nullptr); }).find("RED-W-WRNG_GB_TYPE"),
            std::string::npos);

  // Wire edges: the ring holds the newest edge first.
  Shell *s = nullptr;
  Vertex *v0 = nullptr, *v1 = nullptr, *v2 = nullptr;
  red_m_sv(m->mr_ptr, &s, &v0);
  Edge *e0 = nullptr, *e1 = nullptr;
  red_m_ev(v0, m->mr_ptr, &e0, &v1);
  red_m_ev(v1, m->mr_ptr, &e1, &v2);
  EXPECT_EQ(step<Edge>(NEXT, EDGE), e1) << "null cursor, NEXT: the first";
  EXPECT_EQ(step<Edge>(NEXT, EDGE), e0);
  EXPECT_EQ(step<Edge>(NEXT, EDGE), e1) << "after the last, the first again";
  red_kill(EDGE, nullptr); // nothing to forget
  Edge *first = step<Edge>(FIRST, EDGE);
  EXPECT_EQ(first, e1);
  EXPECT_EQ(step<Edge>(LAST, EDGE), e0);
  EXPECT_EQ(red_check_report(), "");
}

// Needs an edge position that no earlier call has moved, hence a model of its own. The ring is e1,
// e0, so the last edge is the older one.
TEST_F(RedMake, PreviousWithANullCursorGivesTheLastEdge)
{
  Model *m = geo_model();
  Shell *s = nullptr;
  Vertex *v0 = nullptr, *v1 = nullptr, *v2 = nullptr;
  red_m_sv(m->mr_ptr, &s, &v0);
  Edge *e0 = nullptr, *e1 = nullptr;
  red_m_ev(v0, m->mr_ptr, &e0, &v1);
  red_m_ev(v1, m->mr_ptr, &e1, &v2);
  EXPECT_EQ(step<Edge>(PREVIOUS, EDGE), e0);
}

// A new model goes in at the head of the ring and becomes current. The ring is second, first, and
// the second NEXT wraps round to the head.
TEST_F(RedMake, TheSecondModelIsTheHeadAndCurrent)
{
  Model *first = geo_model();
  Model *second = geo_model();
  Model *cm = nullptr;
  red_getcurrmodel(&cm);
  EXPECT_EQ(cm, second);
  EXPECT_EQ(red_st.head.model, second);
  EXPECT_EQ(step<Model>(FIRST, MODEL), second);
  EXPECT_EQ(step<Model>(NEXT, MODEL), first);
  EXPECT_EQ(step<Model>(NEXT, MODEL), second);
}

TEST_F(RedMake, AModelWithoutGeometryRecordIsRefusedByKind)
{
  Model *m = nullptr;
  Region *r = nullptr;
  red_m_mr(&m, &r); // no MAKE_GEO_MODEL: its record answers 0
  EXPECT_EQ(step<Model>(FIRST, MODEL), m);
  EXPECT_NE(
      stdout_of([] { EXPECT_EQ(red_g_b(FIRST, REGION), nullptr); }).find("RED-W-WRNG_GB_MODTYPE"),
      std::string::npos);
}

TEST_F(RedMake, UnknownKindsAreRefusedWithTheirWarnings)
{
  geo_model();
  EXPECT_NE(stdout_of([] {
              EXPECT_EQ(red_make(static_cast<Desc_type>(11)), nullptr);
            }).find("RED-W-WRNG_MK_DESC"),
            std::string::npos);
  Model *m = nullptr;
  red_getcurrmodel(&m);
  // The descriptor passed is a live model, so only the kind can cause the refusal; the closing
  // check shows the model was left intact.
  EXPECT_NE(stdout_of([m] {
              red_kill(static_cast<Desc_type>(12), reinterpret_cast<char *>(m));
            }).find("RED-W-WRNG_KL_DESC"),
            std::string::npos);
  EXPECT_EQ(red_check_report(), "");
}

TEST_F(RedMake, ANewFaceIsFirstInTheRing)
{
  RedFixture fx = red_build_cube(GEO_MODEL, kCheck);
  ASSERT_EQ(fx.f.size(), 6u);
  EXPECT_EQ(step<Face>(FIRST, FACE), fx.f.back());
}

// The cube face by face through the face maker: `last` 0 never makes a region, `last` 1 on the
// face that closes the cube makes exactly one, with its shell.
struct LastCase {
  // Value of the flag for the sixth face; the five before it get 0.
  int last_on_closing;
  // Regions expected at the end, the outer one included.
  size_t regions;
};

class RedMakeLast : public RedMake, public testing::WithParamInterface<LastCase> {};

TEST_P(RedMakeLast, OnlyTheLastFaceIsTestedForARegion)
{
  RedFixture fx = red_build_model(GEO_MODEL);
  // Vertices 0 to 3 are the bottom corners and 4 to 7 the top ones above them. Edges 0 to 3 then
  // run round the bottom, 4 to 7 round the top, and 8 to 11 are the uprights.
  red_build_vertices(fx, {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0, 1, 1, 0, 1, 1, 1, 1, 0, 1, 1},
                     kCheck);
  red_build_edges(fx,
                  {{0, 1},
                   {1, 2},
                   {2, 3},
                   {3, 0},
                   {4, 5},
                   {5, 6},
                   {6, 7},
                   {7, 4},
                   {0, 4},
                   {1, 5},
                   {2, 6},
                   {3, 7}},
                  kCheck);
  // Each row lists edge indices in boundary order. Row {0, 9, 4, 8} walks vertices 0, 1, 5, 4 and
  // back to 0.
  const std::vector<std::vector<int>> faces = {{0, 1, 2, 3},   {0, 9, 4, 8},  {1, 10, 5, 9},
                                               {2, 11, 6, 10}, {3, 8, 7, 11}, {4, 5, 6, 7}};
  Region *made = nullptr;
  Shell *made_s = nullptr;
  for (size_t k = 0; k < faces.size(); k++) {
    std::vector<Edge *> el;
    // Runs parallel to el, giving for each edge a face already there, or null. For the second
    // face, edge 0 already has the bottom face while 9, 4 and 8 are still bare.
    std::vector<Face *> fl;
    for (int i : faces[k]) {
      el.push_back(fx.e[static_cast<size_t>(i)]);
      Face *f = nullptr;
      red_g_fefirst(el.back(), nullptr, &f);
      fl.push_back(f);
    }
    std::vector<Orient> fo(el.size(), UNSPECIFIED), eo(el.size(), UNSPECIFIED);
    Face *f = nullptr;
    Loop *l = nullptr;
    Region *r = nullptr;
    Shell *s = nullptr;
    const int last = k + 1 == faces.size() ? GetParam().last_on_closing : 0;
    ASSERT_EQ(red_m_f(static_cast<int>(el.size()), el.data(), fl.data(), fo.data(), eo.data(),
                      UNSPECIFIED, &f, &l, &r, &s, last),
              1);
    if (k + 1 < faces.size()) {
      EXPECT_EQ(r, nullptr) << "face " << k;
    }
    // Overwritten on each pass, so after the loop these hold what the closing face returned.
    made = r;
    made_s = s;
    kCheck("face");
  }
  EXPECT_EQ(made != nullptr, GetParam().regions == 2);
  EXPECT_EQ(made_s != nullptr, GetParam().regions == 2);
  EXPECT_EQ(static_cast<size_t>(count_regions(fx.m)), GetParam().regions);
  if (made) {
    EXPECT_EQ(made->rs_ptr, made_s);
    EXPECT_EQ(made_s->sr_ptr, made);
    // In a ring of two this also shows that the outer region is still the head.
    EXPECT_EQ(fx.m->mr_ptr->mr_last, made) << "linked at the end of the region list";
  }
}

INSTANTIATE_TEST_SUITE_P(Cube, RedMakeLast, testing::Values(LastCase{0, 1}, LastCase{1, 2}));

// The three edges form an open chain from vertex 0 to vertex 3, so they bound no face. The maker
// must return 0 and leave both f and the model's face list null.
TEST_F(RedMake, RefusedFaceChangesNothing)
{
  RedFixture fx = red_build_model(GEO_MODEL);
  red_build_vertices(fx, {0, 0, 0, 1, 0, 0, 1, 1, 0, 5, 5, 5}, kCheck);
  red_build_edges(fx, {{0, 1}, {1, 2}, {2, 3}}, kCheck);
  std::vector<Edge *> el = fx.e;
  std::vector<Face *> fl(3, nullptr);
  std::vector<Orient> o(3, UNSPECIFIED);
  Face *f = nullptr;
  const std::string out = stdout_of([&] {
    EXPECT_EQ(red_m_f(3, el.data(), fl.data(), o.data(), o.data(), UNSPECIFIED, &f, nullptr,
                      nullptr, nullptr, 1),
              0);
  });
  EXPECT_NE(out.find("NO_MF_OKDATA"), std::string::npos) << out;
  EXPECT_EQ(f, nullptr);
  EXPECT_EQ(fx.m->mf_ptr, nullptr);
  EXPECT_EQ(red_check_report(), "");
}

// Killing the face between the two regions of the split cube merges their shells; the wire
// edge uses of the second shell all end in the first, whether the first had some or not.
class RedMakeKill : public RedMake, public testing::WithParamInterface<bool> {};

TEST_P(RedMakeKill, KillingAFaceBetweenTwoShellsLosesNoWireEdgeUse)
{
  const bool first_has_wires = GetParam();
  RedFixture fx = red_build_split_cube(GEO_MODEL, kCheck);
  ASSERT_EQ(fx.regions.size(), 2u);
  Face *middle = fx.f[10];
  // Both shells are read from the two sides of the face before it is killed, since the face cannot
  // be followed afterwards.
  Shell *s1 = middle->ffu_ptr->fus_ptr;
  Shell *s2 = middle->ffu_ptr->fufu_mate_ptr->fus_ptr;
  ASSERT_NE(s1, s2);
  Edge *e = nullptr;
  Vertex *v = nullptr;
  ASSERT_EQ(red_m_ev(fx.v[4], s2->sr_ptr, &e, &v), 1);
  ASSERT_EQ(red_m_ev(fx.v[6], s2->sr_ptr, &e, &v), 1);
  if (first_has_wires) {
    ASSERT_EQ(red_m_ev(fx.v[5], s1->sr_ptr, &e, &v), 1);
  }
  kCheck("wires");
  ASSERT_EQ(count_wires(s2), 4);
  ASSERT_EQ(count_wires(s1), first_has_wires ? 2 : 0);

  ASSERT_EQ(red_k_f(middle, UNSPECIFIED), 1);
  EXPECT_EQ(red_check_report(), "");
  EXPECT_EQ(count_regions(fx.m), 2);
  // The first shell survives with the sum of both rings: 2 + 4 = 6, or 0 + 4 = 4 when it had no
  // wires.
  EXPECT_EQ(count_wires(s1), first_has_wires ? 6 : 4);
  // Moved uses must point up at the surviving shell, not at the one merged away. The step turns x
  // null on returning to the head, which ends the walk after one round.
  for (Edgeuse *w = s1->dwn_seu_ptr, *x = w; x;
       x = x->fwd.seu_next == w ? nullptr : x->fwd.seu_next)
    EXPECT_EQ(x->up.eus_ptr, s1);
}

INSTANTIATE_TEST_SUITE_P(FirstShell, RedMakeKill, testing::Bool());

// The modeler's face killer does not refuse a face with a dangling edge.
TEST_F(RedMake, AFaceWithADanglingEdgeIsKilled)
{
  RedFixture fx = red_build_cube(GEO_MODEL, kCheck);
  Face *top = fx.f[5];
  Edge *e = nullptr;
  Vertex *v = nullptr;
  Edge *dangle = nullptr;
  // A dangling edge inside the top face: from a corner of its loop to a new vertex.
  ASSERT_EQ(red_mm_ev(fx.v[4], fx.e[4], CW, top, UNSPECIFIED, &dangle, &v), 1);
  (void)e;
  kCheck("dangle");
  EXPECT_EQ(red_k_f(top, UNSPECIFIED), 1);
  EXPECT_EQ(red_check_report(), "");
}

// The second reset runs on a database that is already empty. The fixture depends on this, as one
// test's TearDown is followed directly by the next one's SetUp.
TEST_F(RedMake, ResettingTwiceLeavesAnEmptyDatabase)
{
  red_build_cube(GEO_MODEL, kCheck);
  EXPECT_EQ(red_i_emptydb(), 0);
  sas_init();
  sas_init();
  EXPECT_EQ(red_i_emptydb(), 1);
  EXPECT_EQ(red_st.head.model, nullptr);
  EXPECT_EQ(stdout_of([] { red_g_b(FIRST, MODEL); }), "No entities in radial-edge database.\n");
}

} // namespace
