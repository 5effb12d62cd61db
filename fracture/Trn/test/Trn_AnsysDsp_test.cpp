#include "Trn/Trn_AnsysIo.h"
#include "Utl/utl_mm.h"
#include "trn_test_util.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace {

void
expect_golden(const std::string &actual, const std::string &golden)
{
  if (const char *u = std::getenv("TRN_UPDATE_GOLDEN"); u && !std::strcmp(u, "1"))
    trn_write_file(trn_data(golden), actual);
  bool ok = false;
  EXPECT_EQ(actual, trn_read_file(trn_data(golden), &ok)) << golden;
  EXPECT_TRUE(ok) << golden;
}

int
convert(const std::string &dsp,
        const std::string &tmp,
        const std::string &str,
        const std::string &ffr)
{
  const int fds = trn_open_fds();
  const int r = ans_convert_results(dsp.empty() ? 0 : 1, dsp.c_str(), tmp.empty() ? 0 : 1,
                                    tmp.c_str(), str.empty() ? 0 : 1, str.c_str(), 1, ffr.c_str());
  EXPECT_EQ(trn_open_fds(), fds);
  return r;
}

TEST(TrnAnsysDsp, ListingsBecomeResultLines)
{
  struct Case {
    const char *dsp, *tmp, *str, *golden;
    int nodes; // node count of the model the results are read into
  } cases[] = {
      // Two pages with a header each; temperatures under BFETEMP; stresses with YZ, XZ swapped.
      {"disp_pages.lis", "temp.lis", "stress.lis", "pages.ffr", 6},
      // Node 7 has no line and node 3 prints its values against each other.
      {"disp_gap.lis", "", "", "gap.ffr", 8},
  };
  TrnTempDir dir;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.golden);
    const std::string ffr = dir.path("out.ffr");
    ASSERT_EQ(
        convert(trn_data(c.dsp), *c.tmp ? trn_data(c.tmp) : "", *c.str ? trn_data(c.str) : "", ffr),
        1);
    expect_golden(trn_read_file(ffr), c.golden);
    bool ok = false;
    const std::vector<FfrLine> lines = trn_read_ffr(ffr, c.nodes, &ok);
    EXPECT_TRUE(ok);
    EXPECT_FALSE(lines.empty());
  }
}

TEST(TrnAnsysDsp, ValuesReadBackAsListed)
{
  TrnTempDir dir;
  const std::string ffr = dir.path("out.ffr");
  ASSERT_EQ(convert(trn_data("disp_pages.lis"), trn_data("temp.lis"), trn_data("stress.lis"), ffr),
            1);
  bool ok = false;
  const std::vector<FfrLine> l = trn_read_ffr(ffr, 6, &ok);
  ASSERT_TRUE(ok);
  // Displacements of nodes 1..6 once each (ids 0..5), then temperatures, then stresses.
  ASSERT_EQ(l.size(), 6u + 3u + 3u);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(l[static_cast<size_t>(i)].kind, 'D');
    EXPECT_EQ(l[static_cast<size_t>(i)].node, i);
    ASSERT_EQ(l[static_cast<size_t>(i)].values.size(), 3u);
    EXPECT_DOUBLE_EQ(l[static_cast<size_t>(i)].values[0], 1e-3 * (i + 1));
    EXPECT_DOUBLE_EQ(l[static_cast<size_t>(i)].values[1], -2e-4 * (i + 1));
  }
  EXPECT_EQ(l[6].kind, 'T');
  EXPECT_EQ(l[8].node, 3);
  EXPECT_DOUBLE_EQ(l[8].values[0], -12.25);
  EXPECT_EQ(l[9].kind, 'S');
  EXPECT_EQ(l[9].values, (std::vector<double>{1, 2, 3, 4, 6, 5}));
  EXPECT_EQ(l[11].values, (std::vector<double>{150, 250, 350, 450, 650, 550}));

  ASSERT_EQ(convert(trn_data("disp_gap.lis"), "", "", ffr), 1);
  const std::vector<FfrLine> g = trn_read_ffr(ffr, 8, &ok);
  ASSERT_TRUE(ok);
  ASSERT_EQ(g.size(), 7u);
  EXPECT_EQ(g[2].values, (std::vector<double>{1.0, -2.0, 3.0}));
  for (const FfrLine &x : g)
    EXPECT_NE(x.node, 6);
  EXPECT_EQ(g[6].node, 7);
}

TEST(TrnAnsysDsp, NoDisplacementsOrNoOutputAnswerZero)
{
  TrnTempDir dir;
  const std::string ffr = dir.path("out.ffr");
  trn_write_file(dir.path("nohead.lis"), "    NODE       UY\n       1   1.0 2.0 3.0\n");
  // No block headed NODE UX; a listing that cannot be opened; the flag of the listing off.
  EXPECT_EQ(convert(dir.path("nohead.lis"), trn_data("temp.lis"), "", ffr), 0);
  EXPECT_EQ(convert(dir.path("missing.lis"), "", "", ffr), 0);
  EXPECT_EQ(convert("", "", trn_data("stress.lis"), ffr), 0);
  EXPECT_FALSE(trn_file_exists(ffr));
  // A results file that cannot be made is a failure, not the older file of that name.
  EXPECT_EQ(convert(trn_data("disp_pages.lis"), "", "", dir.path("no/dir/out.ffr")), 0);
  EXPECT_EQ(dir.files(), std::vector<std::string>{"nohead.lis"});
}

TEST(TrnAnsysDsp, ReadersSizeByTheLargestNode)
{
  TrnTempDir dir;
  trn_write_file(dir.path("d.lis"), "NODE UX UY UZ\n 3 1 2 3\n 1 4 5 6\n 3 7 8 9\n 2 0 0 0\n");
  FILE *fp = std::fopen(dir.path("d.lis").c_str(), "r");
  ASSERT_NE(fp, nullptr);
  int n = -1;
  double *v = nullptr;
  int *ids = nullptr;
  ASSERT_EQ(read_ansys_disp(fp, &n, &v, &ids), 1);
  std::fclose(fp);
  // Three entries and one spare: the fourth line (a node printed twice) lands in the spare,
  // which is never written.
  EXPECT_EQ(n, 3);
  EXPECT_EQ(ids[0], 2);
  EXPECT_EQ(ids[1], 0);
  EXPECT_EQ(ids[2], 2);
  EXPECT_EQ(ids[3], 1);
  EXPECT_EQ(v[6], 7.0);
  FILE *out = std::tmpfile();
  ASSERT_EQ(write_fem_results(out, n, v, ids, 0, nullptr, nullptr, 0, nullptr, nullptr), 1);
  EXPECT_EQ(std::ftell(out), 3 * static_cast<long>(std::strlen("D  2 ")) + 3 * 3 * 23);
  std::fclose(out);
  utl_free(v);
  utl_free(ids);

  // A huge node number sizes nothing beyond the lines that can fill entries.
  trn_write_file(dir.path("big.lis"), "NODE UX UY UZ\n 2000000000 1 2 3\n");
  fp = std::fopen(dir.path("big.lis").c_str(), "r");
  ASSERT_NE(fp, nullptr);
  ASSERT_EQ(read_ansys_disp(fp, &n, &v, &ids), 1);
  std::fclose(fp);
  EXPECT_EQ(n, 1);
  EXPECT_EQ(ids[0], 1999999999);
  EXPECT_EQ(ids[1], -1);
  utl_free(v);
  utl_free(ids);
}

} // namespace
