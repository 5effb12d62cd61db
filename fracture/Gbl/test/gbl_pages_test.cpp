// The option commands of the subdivision and surface meshing pages and their data boxes, run
// headless (no list window is opened while the batch flag is set).
#include <gtest/gtest.h>

// The topology kernel comes in with the pages: the X headers first, their region renamed.
#include "Gsw/gsw_tdg.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "Gbl/gbl_msh.h"
#include "Gbl/gbl_mshsurfpage.h"
#include "Gbl/gbl_sdvpage.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Utl/utl_echo.h"

namespace {

// The options live in program-wide state behind gbl_vldrcurr, so it is reset before and after each
// test; the tests rely on the defaults this gives. The batch flag is put back to the value it had.
class GblPages : public testing::Test {
protected:
  void SetUp() override
  {
    saved_batch_ = batch_run;
    batch_run = 1;
    gbl_vldrreset();
  }
  void TearDown() override
  {
    gbl_vldrreset();
    batch_run = saved_batch_;
  }
  static void sizes(int *first, int *last)
  {
    // The message interface takes integers, so the array travels as its address and the call fills
    // both entries.
    int s[2] = {0, 0};
    gbl_vldrcurr(GET_SEG_SIZES, reinterpret_cast<intptr_t>(s), 0);
    *first = s[0];
    *last = s[1];
  }
  static void set_sizes(int first, int last)
  {
    int s[2] = {first, last};
    gbl_vldrcurr(SET_SEG_SIZES, reinterpret_cast<intptr_t>(s), 0);
  }
  int saved_batch_ = 0;
};

TEST_F(GblPages, KeypadValuesAreTruncatedAndValuesBelowOneRefused)
{
  float v = 3.7f;
  EXPECT_EQ(gbl_set_numsdvs(&v), 1);
  EXPECT_EQ(gbl_vldrcurr(GET_NUM_SEGS, 0, 0), 3);
  EXPECT_STREQ(gbl_bldmsg_sdv()[2], "Number of Subdivisions = 3");
  // Values that truncate to 0, negative ones and one too large for an int are all refused, and the
  // 3 set before must survive each refusal.
  for (float bad : {0.9f, 0.0f, -2.0f, 1e20f}) {
    v = bad;
    EXPECT_EQ(gbl_set_numsdvs(&v), 0) << bad;
    EXPECT_EQ(gbl_vldrcurr(GET_NUM_SEGS, 0, 0), 3) << bad;
  }
  // Both sizes must be at least 1: 0.5 for the last refuses the pair, though 2.9 alone would do.
  // With 5.2 the pair is stored as 2 and 5.
  float first = 2.9f, last = 0.5f;
  EXPECT_EQ(gbl_set_sdvratio(&first, &last), 0);
  last = 5.2f;
  EXPECT_EQ(gbl_set_sdvratio(&first, &last), 1);
  int f = 0, l = 0;
  sizes(&f, &l);
  EXPECT_EQ(f, 2);
  EXPECT_EQ(l, 5);
}

TEST_F(GblPages, RatioCommandsOnTheSegmentSizes)
{
  int f = 0, l = 0;
  // The commands build on each other's result, so their order matters: 2 and 7 become 3 and 3,
  // then 1 and 3, and the revert swaps these to 3 and 1.
  set_sizes(2, 7);
  // Set away from 0 so that the check below can see the unit command put it back.
  gbl_vldrcurr(SET_SDV_OPT, 1, 0);
  gbl_unit_sdvratio();
  sizes(&f, &l);
  EXPECT_EQ(f, 3);
  EXPECT_EQ(l, 3);
  EXPECT_EQ(gbl_vldrcurr(GET_SDV_OPT, 0, 0), 0) << "back to subdivision by number";
  gbl_1n_sdvratio();
  sizes(&f, &l);
  EXPECT_EQ(f, 1);
  EXPECT_EQ(l, 3);
  gbl_revert_sdvratio();
  sizes(&f, &l);
  EXPECT_EQ(f, 3);
  EXPECT_EQ(l, 1);
  char **lines = gbl_bldmsg_sdv();
  EXPECT_STREQ(lines[3], "Ratio between segments:");
  EXPECT_STREQ(lines[4], "First segment = 3");
  EXPECT_STREQ(lines[5], "Last segment  = 1");
}

TEST_F(GblPages, SubdivisionDataBoxShowsTheOptionsAndCutsLongNumbersAtTheLineEnd)
{
  // Right after the reset, so these are the defaults. A null pointer after the seven lines ends
  // the list.
  char **lines = gbl_bldmsg_sdv();
  EXPECT_STREQ(lines[0], "Subdivide into Number of Segments");
  EXPECT_STREQ(lines[1], "Length of Subdivisions = 1.000000");
  EXPECT_STREQ(lines[2], "Number of Subdivisions = 4");
  EXPECT_STREQ(lines[6], "");
  EXPECT_EQ(lines[7], nullptr);
  // With six decimals this number has 38 digits before the point, so the whole text would take 70
  // characters. The line holds 50 including the terminating null, which leaves 49.
  float len = 3.0e37f;
  gbl_vldrcurr(SET_LEN_SEGS, reinterpret_cast<intptr_t>(&len), 0);
  gbl_vldrcurr(SET_SDV_OPT, 1, 0);
  gbl_vldrcurr(SET_SDV_BIAS, 2, 0);
  lines = gbl_bldmsg_sdv();
  EXPECT_STREQ(lines[0], "Subdivide using Segment Length");
  EXPECT_EQ(std::strlen(lines[1]), 49u) << "cut at the end of its 50-character line";
  // Only the leading digit is compared, since a float cannot hold 3.0e37 exactly and the later
  // digits differ from zero.
  EXPECT_EQ(std::string(lines[1]).rfind("Length of Subdivisions = 3", 0), 0u);
  EXPECT_STREQ(lines[6], "Ansys style subdivision ratio");
  gbl_vldrcurr(SET_SDV_BIAS, 1, 0);
  EXPECT_STREQ(gbl_bldmsg_sdv()[6], "Center biased subdivision ratio");
}

TEST_F(GblPages, MeshingDataBoxFollowsTheElementTypeAndIgnoresTheCancelEntries)
{
  gbl_bldup_mshsurfpage();
  gbl_set_elemtype(1);
  char **lines = gbl_bldmsg_msh();
  EXPECT_STREQ(lines[0], "Element type for surface meshing:");
  EXPECT_STREQ(lines[1], "   4-noded quads    ");
  // For quadrilaterals the diagonal lines are blanked, not dropped, so the box keeps five lines
  // before its null pointer.
  for (int i = 2; i <= 4; i++)
    EXPECT_STREQ(lines[i], "   ") << i;
  EXPECT_EQ(lines[5], nullptr);
  gbl_set_elemtype(0);
  gbl_set_diagopt(2);
  lines = gbl_bldmsg_msh();
  EXPECT_STREQ(lines[1], "   3-noded triangles");
  EXPECT_STREQ(lines[2], "Diagonal option for bi-linear ");
  EXPECT_STREQ(lines[3], "mapping with triangular elements:");
  EXPECT_STREQ(lines[4], "   Union Jack");
  // The cancel entries change neither the state nor the box.
  gbl_set_elemtype(2);
  gbl_set_diagopt(4);
  // The stored values are not the entry numbers: element entry 0 reads back as 2 and diagonal
  // entry 2 as 3.
  EXPECT_EQ(gbl_vldrcurr(GET_ELEM_TYPE, 0, 0), 2);
  EXPECT_EQ(gbl_vldrcurr(GET_DIAG_OPT, 0, 0), 3);
  EXPECT_STREQ(gbl_bldmsg_msh()[4], "   Union Jack");
  EXPECT_EQ(gbl_trdwn_mshsurfpage(), 1);
}

TEST_F(GblPages, PagesAreUnavailableWithoutAModelOrWithADanglingFlag)
{
  // The reset state already counts as having no model, so both pages refuse before any flag is
  // touched.
  EXPECT_EQ(gbl_avail_sdvpage(), 0);
  EXPECT_EQ(gbl_avail_mshsurfpage(), 0);
  // A model read and checked: nothing open, no dangling entity on any level.
  for (Gbl_message m : {CLR_EMPTY_DATABASE, CLR_OPEN_MODEL, CLR_GEO_DNGEDGES, CLR_GEO_DNGFACES,
                        CLR_SDM_DNGEDGES, CLR_SDM_DNGFACES, CLR_SRG_DNGEDGES})
    gbl_vldrcurr(m, 0, 0);
  EXPECT_EQ(gbl_avail_sdvpage(), 1);
  EXPECT_EQ(gbl_avail_mshsurfpage(), 1);
  // One dangling flag is enough to close both pages, with every other condition still met.
  gbl_vldrcurr(SET_SRG_DNGEDGES, 0, 0);
  EXPECT_EQ(gbl_avail_sdvpage(), 0);
  EXPECT_EQ(gbl_avail_mshsurfpage(), 0);
}

} // namespace
