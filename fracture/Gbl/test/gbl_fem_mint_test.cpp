// The interaction-integral driver on FE models built by hand around a crack front: the imposed
// factors recovered, the frame pinned by the main crack side, the shapes of fronts, the end
// treatments and rings that are not whole.

#include "CrkObj/crk_sifs.h"
#include "Gbl/test/gbl_mint_ring.h"
#include "Utl/utl_mm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <vector>

namespace {

using gbl_mint_test::RingModel;

// Runs gbl_fem_mint_front on small ring models and compares the factors at each front node with
// the ones imposed on the model. Each test sets up a RingModel, builds it, installs it in the
// global gbl_fem, takes a front from it and passes that to run(), which returns one triple per
// front node. The FE model and its results mesh are global state, so the mesh is released before
// another model is installed, and TearDown clears both.
class GblFemMint : public testing::Test {
protected:
  void TearDown() override
  {
    gbl_fem_dsp_mrp_done();
    gbl_fem = GblFemModel{};
  }

  // Copies the modes out and frees the driver's array, so callers own only the returned vector. A
  // driver answer of 0 gives an empty vector; pass result to see the answer itself.
  static std::vector<std::array<double, 3>>
  run(const GblMintFront &f, int end_opt = 0, int *result = nullptr, int nrings = 2)
  {
    int n = 0;
    SifVec *s = nullptr;
    testing::internal::CaptureStdout();
    const int r = gbl_fem_mint_front(f, nrings, end_opt, &n, &s);
    testing::internal::GetCapturedStdout();
    if (result)
      *result = r;
    std::vector<std::array<double, 3>> out;
    for (int i = 0; r && i < n; i++)
      out.push_back({s[i].mode[0], s[i].mode[1], s[i].mode[2]});
    if (s)
      utl_free(s);
    return out;
  }
};

// One factor at a time is set to 1, so leakage between modes shows: for mode 1 the triple must be
// near (0, 1, 0), with one ring and with two.
TEST_F(GblFemMint, ImposedFieldsGiveTheirFactorsAtInteriorNodes)
{
  for (int rings = 1; rings <= 2; rings++)
    for (int mode = 0; mode < 3; mode++) {
      RingModel m;
      // The model's default has a nonzero first factor, so all three are cleared first.
      m.K[0] = m.K[1] = m.K[2] = 0;
      m.K[mode] = 1;
      m.build();
      m.install();
      const auto k = run(m.front(m.front_node.front()), 0, nullptr, rings);
      ASSERT_EQ(k.size(), size_t(m.n + 1)) << "mode " << mode;
      // The two end nodes are left out, since their values depend on the end treatment.
      for (size_t i = 1; i + 1 < k.size(); i++)
        for (int c = 0; c < 3; c++)
          EXPECT_NEAR(k[i][size_t(c)], c == mode ? 1.0 : 0.0, 0.02)
              << rings << " ring(s), mode " << mode << " node " << i << " factor " << c;
      gbl_fem_dsp_mrp_done();
    }
}

TEST_F(GblFemMint, FrameIsPinnedByTheMainSide)
{
  RingModel base;
  base.K[0] = 1, base.K[1] = 0.5, base.K[2] = -0.7;
  base.build();
  base.install();
  const auto k = run(base.front(base.front_node.front()));
  ASSERT_EQ(k.size(), size_t(base.n + 1));
  for (size_t i = 1; i + 1 < k.size(); i++) {
    EXPECT_NEAR(k[i][0], 1.0, 0.02);
    EXPECT_NEAR(k[i][1], 0.5, 0.02);
    EXPECT_NEAR(k[i][2], -0.7, 0.02);
  }
  // From the other tip: the same values in the other order.
  const auto back = run(base.front(base.front_node.back()));
  ASSERT_EQ(back.size(), k.size());
  for (size_t i = 0; i < k.size(); i++)
    for (int c = 0; c < 3; c++)
      EXPECT_NEAR(back[k.size() - 1 - i][size_t(c)], k[i][size_t(c)], 1e-5);
  // The other crack side as the main one: the frame turns about x.
  gbl_fem_dsp_mrp_done();
  RingModel sw;
  sw.K[0] = 1, sw.K[1] = 0.5, sw.K[2] = -0.7;
  sw.main_line = 8;
  sw.build();
  sw.install();
  // A half turn about x reverses y and z. The second factor follows y alone and changes sign, 0.5
  // to -0.5; the third follows both, so its signs cancel.
  const auto s = run(sw.front(sw.front_node.front()));
  ASSERT_EQ(s.size(), k.size());
  for (size_t i = 0; i < k.size(); i++) {
    EXPECT_NEAR(s[i][0], k[i][0], 1e-4);
    EXPECT_NEAR(s[i][1], -k[i][1], 1e-4);
    EXPECT_NEAR(s[i][2], k[i][2], 1e-4);
  }
}

TEST_F(GblFemMint, FrontShapesAndEndTreatments)
{
  // A closed front: one value per node, the start node first and last.
  {
    RingModel m;
    m.closed = true;
    m.n = 48;
    m.build();
    m.install();
    // 48 edges give 49 values.
    const auto k = run(m.front(-1), 2);
    ASSERT_EQ(k.size(), size_t(m.n + 1));
    for (size_t i = 1; i + 1 < k.size(); i++)
      EXPECT_NEAR(k[i][0], 1.0, 0.03) << i;
    gbl_fem_dsp_mrp_done();
  }
  // One edge: two values.
  {
    RingModel m;
    m.n = 1;
    m.build();
    m.install();
    EXPECT_EQ(run(m.front(m.front_node.front()), 2).size(), 2u);
    gbl_fem_dsp_mrp_done();
  }
  RingModel m;
  m.K[1] = 0.4;
  m.build();
  m.install();
  // On five nodes, option 0 is the reference, option 1 copies the neighbour's value to the end,
  // and option 2 extends the line through the next two: 0.42 and 0.40 would give 2 * 0.42 - 0.40 =
  // 0.44.
  const auto kept = run(m.front(m.front_node.front()), 0);
  const auto nb = run(m.front(m.front_node.front()), 1);
  const auto ex = run(m.front(m.front_node.front()), 2);
  ASSERT_EQ(kept.size(), 5u);
  ASSERT_EQ(nb.size(), 5u);
  ASSERT_EQ(ex.size(), 5u);
  for (int c = 0; c < 3; c++) {
    EXPECT_FLOAT_EQ(float(nb[0][size_t(c)]), float(kept[1][size_t(c)]));
    EXPECT_FLOAT_EQ(float(nb[4][size_t(c)]), float(kept[3][size_t(c)]));
    EXPECT_NEAR(ex[0][size_t(c)], 2 * kept[1][size_t(c)] - kept[2][size_t(c)], 1e-5);
    EXPECT_NEAR(ex[4][size_t(c)], 2 * kept[3][size_t(c)] - kept[2][size_t(c)], 1e-5);
  }
  // An end edge in other elements than wedges: its end node takes the next value.
  m.elems[size_t(m.rings[0][0])].elm_type = P13;
  // There is no second install: the test relies on the driver seeing the change made in m.elems.
  const auto cut = run(m.front(m.front_node.front()), 0);
  ASSERT_EQ(cut.size(), 5u);
  for (int c = 0; c < 3; c++)
    EXPECT_FLOAT_EQ(float(cut[0][size_t(c)]), float(cut[1][size_t(c)]));
}

TEST_F(GblFemMint, BrokenRingsFailWithoutReadingPastThem)
{
  struct Case {
    const char *what;
    void (*spoil)(RingModel &m, GblMintFront &f);
  };
  // The ring defects sit on the second and third of four edges, away from the ends, where a
  // spoiled end edge is tolerated as in the test above.
  const Case cases[] = {
      {"seven wedges", [](RingModel &, GblMintFront &f) { f.rings[1].pop_back(); }},
      {"a missing brick",
       [](RingModel &m, GblMintFront &) { m.elems[size_t(m.rings[2][0]) + 1].elm_type = T10; }},
      {"no main face",
       [](RingModel &, GblMintFront &f) {
         // With no face accepted as main, nothing pins the frame.
         f.main_face = [](int, const int *, int) { return false; };
       }},
      {"no results mesh", [](RingModel &, GblMintFront &) { gbl_fem_dsp_mrp_done(); }},
  };
  for (const Case &c : cases) {
    RingModel m;
    m.build();
    m.install();
    GblMintFront f = m.front(m.front_node.front());
    c.spoil(m, f);
    // Starting from -1 shows that the 0 came from the driver.
    int r = -1;
    EXPECT_TRUE(run(f, 1, &r).empty()) << c.what;
    EXPECT_EQ(r, 0) << c.what;
    gbl_fem_dsp_mrp_done();
  }
}

} // namespace
