// The kernel operations both configurations share, run on geometry-level fixtures: this source
// is compiled into a test program of each configuration, so the same expectations hold for
// the fracture program's kernel and the solid modeler's. The checker runs after every step.

#include "Err/err_vldr.h"
#include "Red/red_adj.h"
#include "Red/red_euler.h"
#include "Red/red_euler_face.h"
#include "Red/red_inq.h"
#include "Red/red_kill.h"
#include "Red/red_shell.h"
#include "Red/test/red_build.h"
#include "Red/test/red_check.h"
#include "Sas/sas_init.h"

#include <gtest/gtest.h>

#include <array>

namespace {

class RedContract : public testing::Test {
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

const RedStepCheck kCheck = [](const char *step) {
  EXPECT_EQ(red_check_report(), "") << "after " << step;
};

template <class T, T *T::*Next>
int
ring_size(T *entry)
{
  int n = 0;
  if (T *x = entry)
    do {
      ++n;
      x = x->*Next;
    } while (x != entry);
  return n;
}

// Regions, faces, edges and vertices of the model.
std::array<int, 4>
counts(const Model *m)
{
  return {ring_size<Region, &Region::mr_next>(m->mr_ptr), ring_size<Face, &Face::f_next>(m->mf_ptr),
          ring_size<Edge, &Edge::e_next>(m->me_ptr), ring_size<Vertex, &Vertex::v_next>(m->mv_ptr)};
}

int
nfe(Edge *e)
{
  int n = 0;
  red_g_nfe(e, &n);
  return n;
}

int
nev(Vertex *v)
{
  int n = 0;
  red_g_nev(v, &n);
  return n;
}

int
nlf(Face *f)
{
  int n = 0;
  red_g_nlf(f, &n);
  return n;
}

TEST_F(RedContract, CubeAdjacencyAndInquiries)
{
  RedFixture fx = red_build_cube(GEO_MODEL, kCheck);
  EXPECT_EQ(counts(fx.m), (std::array<int, 4>{2, 6, 12, 8}));
  ASSERT_EQ(fx.regions.size(), 1u);
  for (Edge *e : fx.e) {
    EXPECT_EQ(nfe(e), 2);
    Face *f0 = nullptr, *f1 = nullptr;
    EXPECT_EQ(red_i_manife(e, &f0, &f1), 1);
    EXPECT_NE(f0, f1);
  }
  for (Vertex *v : fx.v)
    EXPECT_EQ(nev(v), 3);
  for (Face *f : fx.f) {
    EXPECT_EQ(nlf(f), 1);
    EXPECT_EQ(red_i_homogface(f, nullptr), 1);
    Region *r1 = nullptr, *r2 = nullptr;
    red_g_rf(f, &r1, &r2);
    EXPECT_TRUE((r1 == fx.outside && r2 == fx.regions[0]) ||
                (r2 == fx.outside && r1 == fx.regions[0]));
  }
  Edgeuse *eu = nullptr;
  EXPECT_EQ(red_i_ef(fx.e[0], fx.f[0], &eu, nullptr, nullptr), 1);
  EXPECT_EQ(red_i_ef(fx.e[4], fx.f[0], &eu, nullptr, nullptr), 0)
      << "the top edge is not on the bottom";
  Vertex *a = nullptr, *b = nullptr;
  red_g_ve(fx.e[10], &a, &b);
  EXPECT_TRUE((a == fx.v[2] && b == fx.v[6]) || (a == fx.v[6] && b == fx.v[2]));
}

TEST_F(RedContract, ShellTraversalSeparatesWhatIsNotConnected)
{
  RedFixture fx = red_build_cube(GEO_MODEL, kCheck);
  Shell *inner = fx.regions[0]->rs_ptr;
  EXPECT_EQ(red_i_sameshell(fx.v[0], fx.v[6], inner), 1);
  red_build_vertices(fx, {5, 5, 5}, kCheck);
  Shell *outer = fx.f[0]->ffu_ptr->fus_ptr == inner ? fx.f[0]->ffu_ptr->fufu_mate_ptr->fus_ptr
                                                    : fx.f[0]->ffu_ptr->fus_ptr;
  EXPECT_EQ(red_i_sameshell(fx.v[0], fx.v[8], outer), 0);
  EXPECT_EQ(counts(fx.m), (std::array<int, 4>{2, 6, 12, 9}));
}

TEST_F(RedContract, TwoRegionBoxMergesWhenItsMiddleFaceIsKilled)
{
  RedFixture fx = red_build_split_cube(GEO_MODEL, kCheck);
  EXPECT_EQ(counts(fx.m), (std::array<int, 4>{3, 11, 20, 12}));
  Face *middle = fx.f[10];
  Region *r1 = nullptr, *r2 = nullptr;
  red_g_rf(middle, &r1, &r2);
  EXPECT_NE(r1, r2);
  EXPECT_NE(r1, fx.outside);
  EXPECT_NE(r2, fx.outside);
  for (int i : {4, 5, 6, 7})
    EXPECT_EQ(nfe(fx.e[static_cast<size_t>(i)]), 3);
  ASSERT_EQ(red_k_f(middle, UNSPECIFIED), 1);
  kCheck("kill the middle face");
  EXPECT_EQ(counts(fx.m), (std::array<int, 4>{2, 10, 20, 12}));
  for (int i : {4, 5, 6, 7})
    EXPECT_EQ(nfe(fx.e[static_cast<size_t>(i)]), 2);
}

TEST_F(RedContract, FaceWithAHoleKeepsBothLoops)
{
  RedFixture fx = red_build_cube(GEO_MODEL, kCheck);
  Vertex *v = nullptr;
  Loop *l = nullptr;
  ASSERT_EQ(red_m_vl(fx.f[5], &v, &l), 1);
  kCheck("vertex loop");
  EXPECT_EQ(nlf(fx.f[5]), 2);
  EXPECT_EQ(counts(fx.m), (std::array<int, 4>{2, 6, 12, 9}));
  EXPECT_EQ(nev(v), 0) << "a vertex loop has no edge";
}

TEST_F(RedContract, SplitEdgeAndSqueezeItBack)
{
  RedFixture fx = red_build_cube(GEO_MODEL, kCheck);
  Edge *newe = nullptr;
  Vertex *newv = nullptr;
  ASSERT_EQ(red_esplit(fx.e[0], fx.v[0], &newe, &newv), 1);
  kCheck("split");
  EXPECT_EQ(counts(fx.m), (std::array<int, 4>{2, 6, 13, 9}));
  EXPECT_EQ(nev(newv), 2);
  EXPECT_EQ(nfe(newe), 2);
  EXPECT_EQ(nfe(fx.e[0]), 2);
  Vertex *surv = nullptr;
  ASSERT_EQ(red_esqueeze(newe, newv, &surv), 1);
  kCheck("squeeze");
  EXPECT_EQ(counts(fx.m), (std::array<int, 4>{2, 6, 12, 8}));
}

TEST_F(RedContract, EdgeAcrossAFaceSplitsItAndKillingItJoinsAgain)
{
  RedFixture fx = red_build_cube(GEO_MODEL, kCheck);
  Edge *e = nullptr;
  Face *nf = nullptr;
  Loop *nl = nullptr;
  ASSERT_EQ(
      red_mm_e(fx.v[4], fx.e[4], CW, fx.v[6], fx.e[6], CW, fx.f[5], UNSPECIFIED, &e, &nf, &nl), 1);
  kCheck("diagonal");
  ASSERT_NE(nf, nullptr);
  EXPECT_EQ(counts(fx.m), (std::array<int, 4>{2, 7, 13, 8}));
  EXPECT_EQ(nfe(e), 2);
  ASSERT_EQ(red_k_e(e, nullptr, nullptr, nullptr, nullptr), 1);
  kCheck("kill the diagonal");
  EXPECT_EQ(counts(fx.m), (std::array<int, 4>{2, 6, 12, 8}));
}

TEST_F(RedContract, KillingAVertexTakesItsEdges)
{
  RedFixture fx = red_build_tetrahedron(GEO_MODEL, kCheck);
  EXPECT_EQ(counts(fx.m), (std::array<int, 4>{2, 4, 6, 4}));
  Face *surv = nullptr;
  ASSERT_EQ(red_k_v(fx.v[3], &surv), 1);
  kCheck("kill a vertex");
  EXPECT_EQ(counts(fx.m)[2], 3);
  EXPECT_EQ(counts(fx.m)[3], 3);
}

} // namespace
