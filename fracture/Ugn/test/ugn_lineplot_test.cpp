// The sharing of a line plot's samples among its lines, the samples taken along lines on a face
// of known results, the result windows' titles and results check, and the filter sets of the
// contour window, all without a display.
#include <gtest/gtest.h>

#include "Gsw/gsw_tdg.h"

#include "Ait/test/ait_fixture.h"
#include "Pos/test/pos_ait_fixture.h"

#include "Gbl/gbl_map.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Gsw/gsw_Deform.h"
#include "Pos/pos_sup.h"
#include "Ugn/ugn_defcon.h"
#include "Ugn/ugn_lineplot.h"
#include "Utl/utl_mm.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <set>
#include <string>
#include <vector>

namespace {

TEST(UgnLinePlot, SamplesAreSharedByLengthWithTwoForEveryLine)
{
  struct Case {
    const char *what;
    std::vector<float> lengths;
    std::vector<int> counts; // empty: refused
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Shares are 100 times length over total, truncated, with at least two each. For 0.001 and 1 the
  // first share is 0.0999, truncated to 0 and raised to 2, which leaves 98 for the other. Three
  // equal lines get 33 each, and the hundredth sample is not handed out. Fifty-one lines would
  // need 102 samples, so they are refused.
  const std::vector<Case> cases = {
      {"one line takes all", {2.5f}, {100}},
      {"lengths 3 and 1", {3, 1}, {75, 25}},
      {"a tenth of a percent beside one", {0.001f, 1}, {2, 98}},
      {"a short line between two long ones", {1, 0.001f, 1}, {49, 2, 49}},
      {"three equal lines keep the truncated shares", {1, 1, 1}, {33, 33, 33}},
      {"fifty equal lines take two each", std::vector<float>(50, 1.0f), std::vector<int>(50, 2)},
      {"fifty-one lines cannot each have two", std::vector<float>(51, 1.0f), {}},
      {"no length at all", {0, 0}, {}},
      {"a negative length", {1, -1}, {}},
      {"a length that is no number", {1, nan}, {}},
      {"no line", {}, {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // The spare entry gives the call a real buffer even when there is no line; it is removed
    // before the comparison.
    std::vector<int> got(c.lengths.size() + 1, -7);
    const int ok = ugn_LineSampleCounts(int(c.lengths.size()), c.lengths.data(), got.data());
    EXPECT_EQ(ok, c.counts.empty() ? 0 : 1);
    got.pop_back();
    if (c.counts.empty())
      continue;
    EXPECT_EQ(got, c.counts);
  }
}

// Boundary-element results on one face from x = 0 to 4: the stress x along x everywhere.
float
linear_field(const Elc3DVect &p, int code, int elem)
{
  // With elem set the stress SIGMA_XX equals x, otherwise the displacement DISPL_Y is x / 10;
  // every other code is zero. A sampled stress therefore tells directly at which x it was taken.
  if (elem)
    return code == SIGMA_XX ? p.x : 0.0f;
  return code == DISPL_Y ? p.x / 10 : 0.0f;
}

// Puts one rectangular face, 4 by 1 in the plane z = 0, with known results into the global state,
// and marks those results as boundary-element ones (type 0) under a file name.
class UgnSampling : public Ait {
protected:
  void SetUp() override
  {
    Ait::SetUp();
    elc_Init();
    face_ = pos_fixture_faces({{0, 0, 0, 4, 0, 0, 4, 1, 0, 0, 1, 0}})[0];
    pos_fixture_fill(0, linear_field);
    int type = 0;
    gbl_vldrcurr(SET_ANALTYPE, reinterpret_cast<intptr_t>(&type), 0);
    gbl_vldrcurr(SET_AIT_VALID, 0, 0);
    // Static, so that the pointer handed over stays valid after SetUp returns.
    static char name[] = "block.l.tulout";
    gbl_vldrcurr(SET_ANAL_FILENAME, reinterpret_cast<intptr_t>(name), 0);
  }
  // Finds the face point nearest to (x, y, 0) as a mapped point. The test fails here if the search
  // misses, but the point is returned anyway.
  Map_pnt at(float x, float y)
  {
    float tol = 1e-3f;
    GeoPoint p{x, y, 0};
    Map_pnt m{};
    EXPECT_EQ(gbl_i_clstpt_face(GEO, &tol, face_, &p, &m, 0), 1);
    return m;
  }
  /// A record with the lines as the window copies them, sampled.
  widgetNData *sample(const std::vector<Map_pnt> &ends)
  {
    // The zeroed record borrows the points of ends, which must stay alive while the record uses
    // them. The caller releases the record with utl_free.
    auto *d = static_cast<widgetNData *>(utl_calloc(1, sizeof(widgetNData)));
    d->num_pts = int(ends.size());
    d->resp_line = const_cast<Map_pnt *>(ends.data());
    GetPlotResponseData(d);
    return d;
  }
  static const float *row(const widgetNData *d, posResp code)
  {
    // Searches by code, so the tests do not depend on the order of the response rows; null when
    // the code is absent.
    for (int j = 0; j < UGN_LP_RESPONSES; j++)
      if (d->resp_codes[j] == code)
        return d->resp[j];
    return nullptr;
  }
  Face *face_ = nullptr;
};

TEST_F(UgnSampling, OneLineGivesAHundredSamplesFromZeroToOne)
{
  const std::vector<Map_pnt> ends = {at(0, 0.5f), at(4, 0.5f)};
  widgetNData *d = sample(ends);
  EXPECT_EQ(d->resp_computed, 1);
  ASSERT_EQ(d->num_data, 100);
  EXPECT_FLOAT_EQ(d->length[0], 0);
  EXPECT_FLOAT_EQ(d->length[99], 1);
  const float *s = row(d, SIGMA_XX);
  ASSERT_NE(s, nullptr);
  for (int i = 0; i < 100; i++) {
    // A hundred samples span 99 intervals, so sample i stands at i / 99. The line runs from x = 0
    // to 4, which makes the stress four times the abscissa.
    EXPECT_NEAR(d->length[i], i / 99.0, 1e-6) << i;
    EXPECT_NEAR(s[i], 4 * d->length[i], 1e-4) << i;
  }
  utl_free(d);
}

TEST_F(UgnSampling, LinesOfLengthsThreeAndOneShareThePlotInProportion)
{
  // Both lines carry the stress 4 s at abscissa s: the first runs x = 3 s, the second starts at
  // x = 3 where s = 0.75.
  const std::vector<Map_pnt> ends = {at(0, 0.5f), at(3, 0.5f), at(3, 0.25f), at(4, 0.25f)};
  widgetNData *d = sample(ends);
  ASSERT_EQ(d->num_data, 100);
  // The first line takes 75 samples, indices 0 to 74, and ends at 3 / 4 of the total length. Index
  // 75 is the second line's first sample at the same abscissa.
  EXPECT_NEAR(d->length[74], 0.75, 1e-6);
  EXPECT_NEAR(d->length[75], 0.75, 1e-6) << "the second line starts where the first ended";
  EXPECT_NEAR(d->length[99], 1, 1e-6);
  const float *s = row(d, SIGMA_XX);
  ASSERT_NE(s, nullptr);
  for (int i = 0; i < 100; i++)
    EXPECT_NEAR(s[i], 4 * d->length[i], 1e-4) << i;
  utl_free(d);
}

TEST_F(UgnSampling, AVeryShortLineStillGetsTwoSamples)
{
  // Lengths 0.001 and 1 make a total of 1.001, and the samples are shared 2 to 98.
  const std::vector<Map_pnt> ends = {at(1, 0.5f), at(1.001f, 0.5f), at(0, 0.25f), at(1, 0.25f)};
  widgetNData *d = sample(ends);
  ASSERT_EQ(d->num_data, 100);
  const float *s = row(d, SIGMA_XX);
  ASSERT_NE(s, nullptr);
  // The first line: two samples at x = 1 and 1.001, abscissae 0 and 0.001 / 1.001.
  EXPECT_NEAR(d->length[0], 0, 1e-7);
  EXPECT_NEAR(d->length[1], 0.001 / 1.001, 1e-6);
  EXPECT_NEAR(s[0], 1, 1e-4);
  EXPECT_NEAR(s[1], 1.001, 1e-4);
  // The second line: 98 samples from x = 0 to 1.
  EXPECT_NEAR(d->length[2], 0.001 / 1.001, 1e-6);
  // The abscissa equals that of sample 1, but the stress falls from 1.001 to 0 because the second
  // line starts again at x = 0.
  EXPECT_NEAR(s[2], 0, 1e-4);
  EXPECT_NEAR(d->length[99], 1, 1e-6);
  EXPECT_NEAR(s[99], 1, 1e-4);
  utl_free(d);
}

TEST_F(UgnSampling, LinesThatCannotBeSampledLeaveNoSamples)
{
  // A line without a face, and more lines than the plot can give two samples each.
  std::vector<Map_pnt> faceless = {at(0, 0.5f), at(1, 0.5f)};
  faceless[0].face = nullptr;
  widgetNData *d = sample(faceless);
  EXPECT_EQ(d->num_data, 0);
  // The record is marked as computed even though nothing could be sampled.
  EXPECT_EQ(d->resp_computed, 1);
  utl_free(d);
  std::vector<Map_pnt> many;
  // Fifty-one lines at two samples each would need 102, more than the hundred of the plot.
  for (int k = 0; k < 51; k++) {
    many.push_back(at(0, 0.5f));
    many.push_back(at(1, 0.5f));
  }
  d = sample(many);
  EXPECT_EQ(d->num_data, 0);
  utl_free(d);
}

TEST_F(UgnSampling, TitlesNameTheResponseAndTheAnalysis)
{
  struct Case {
    int type;
    const char *kind;
  };
  // The types -1 and 3 have no name and show question marks.
  for (const Case &c : {Case{0, "BEM"}, Case{1, "FEM"}, Case{2, "STAGS"}, Case{4, "ABAQUS"},
                        Case{-1, "???"}, Case{3, "???"}}) {
    int type = c.type;
    gbl_vldrcurr(SET_ANALTYPE, reinterpret_cast<intptr_t>(&type), 0);
    const std::string want = std::string("Contour   ") + pos_RespString(SIGMA_XX, posFalse) +
                             "  [" + c.kind + ": block.l.tulout]";
    EXPECT_EQ(std::string(ugn_TitleString("Contour", SIGMA_XX)), want) << c.type;
  }
}

TEST_F(UgnSampling, ResultsCheckFailsForOtherResultsAndWithoutResults)
{
  EXPECT_EQ(ugn_ReOK("block.l.tulout"), 1);
  EXPECT_EQ(ugn_ReOK(nullptr), 0);
  static char other[] = "block.q.tulout";
  // The check compares the given name with that of the current results, so changing the current
  // name turns the old one invalid and the new one valid.
  gbl_vldrcurr(SET_ANAL_FILENAME, reinterpret_cast<intptr_t>(other), 0);
  EXPECT_EQ(ugn_ReOK("block.l.tulout"), 0) << "another results file was read";
  EXPECT_EQ(ugn_ReOK("block.q.tulout"), 1);
  // Type -1 stands for no results; the check then fails even though the file name still matches.
  int none = -1;
  gbl_vldrcurr(SET_ANALTYPE, reinterpret_cast<intptr_t>(&none), 0);
  EXPECT_EQ(ugn_ReOK("block.q.tulout"), 0) << "no results loaded";
}

TEST(UgnDefCon, SetEntriesOneToSixtyFourTakeDistinctBitsTheFilterReads)
{
  std::set<std::pair<int, int>> bits;
  for (int k = 1; k <= UGN_SET_ENTRIES; k++) {
    // A fresh zeroed set for each entry, so whatever is set afterwards comes from this entry
    // alone.
    int set[UGN_SET_WORDS] = {};
    ASSERT_EQ(ugn_SetAddEntry(set, k), 1);
    int words = 0, word = -1, bit = -1;
    for (int w = 0; w < UGN_SET_WORDS; w++)
      if (set[w]) {
        words++;
        word = w;
        // The bit count is undefined for zero, so it is taken only inside the test for a non-zero
        // word.
        bit = __builtin_ctz(unsigned(set[w]));
        EXPECT_EQ(__builtin_popcount(unsigned(set[w])), 1) << k;
      }
    ASSERT_EQ(words, 1) << k;
    // insert reports false for a pair already present, which would mean that two entries share a
    // word and bit.
    EXPECT_TRUE(bits.insert({word, bit}).second) << "entry " << k << " shares a bit";
    // The display's filter finds exactly this entry in the set.
    for (int j = 1; j <= UGN_SET_ENTRIES; j++)
      EXPECT_EQ(gsw_SlotSelected(set, j), j == k ? 1 : 0) << k << " " << j;
  }
  int set[UGN_SET_WORDS] = {};
  // 0 and 65 lie just outside the range 1 to 64; they must be refused and leave the set all zero.
  EXPECT_EQ(ugn_SetAddEntry(set, 0), 0);
  EXPECT_EQ(ugn_SetAddEntry(set, 65), 0);
  for (int w : set)
    EXPECT_EQ(w, 0);
}

} // namespace
