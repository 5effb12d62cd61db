/*
 * Checks the arithmetic behind scrolled lists, scroll bars and sheets against worked numbers and,
 * for paging and slider placement, against formulas swept over ranges of sizes. The extension
 * parser, the directory lister that takes the same kind of extension string, and the colour
 * database reader are checked too, mostly on temporary files. Cells, rows and columns count from
 * 1; pixels and percentages count from 0.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Xtk/scroll_int.h"

namespace {

using Names = std::vector<std::string>;

TEST(XtkScrollCalc, PagingFollowsTheClosedForm)
{
  // The worked case: 10 rows shown 4.
  std::vector<int> down = {1};
  for (int i = 0; i < 3; ++i)
    down.push_back(xtk_page_on(down.back(), 4, 10));
  EXPECT_EQ(down, (std::vector<int>{1, 4, 7, 7}));
  std::vector<int> up = {7};
  for (int i = 0; i < 2; ++i)
    up.push_back(xtk_page_back(up.back(), 4));
  EXPECT_EQ(up, (std::vector<int>{7, 4, 1}));
  // A page is n - 1 cells (one overlapping), clamped to the first and last first cell; with one
  // cell shown it is one cell.
  for (int total = 1; total <= 12; ++total)
    for (int n = 1; n <= total; ++n) {
      // The last first cell still fills the view: with 10 rows shown 4 it is 10 - 4 + 1 = 7, so
      // paging on from 7 stays there.
      int last = total - n + 1;
      for (int pos = 1; pos <= last; ++pos) {
        int page = n == 1 ? 1 : n - 1;
        EXPECT_EQ(xtk_page_on(pos, n, total), std::min(last, pos + page))
            << total << " " << n << " " << pos;
        EXPECT_EQ(xtk_page_back(pos, n), std::max(1, pos - page))
            << total << " " << n << " " << pos;
      }
    }
}

TEST(XtkScrollCalc, SliderSizesAndPositions)
{
  // Both results are whole percentages, rounded down: 2 of 5 cells give 40, and first cell 3 out
  // of a possible 1 to 4 gives 2 x 100 / 3 = 66. When more cells are shown than exist, the size is
  // cut to 100 and the position is 0.
  EXPECT_EQ(xtk_slider_size(2, 5), 40);
  EXPECT_EQ(xtk_slider_position(3, 2, 5), 66);
  EXPECT_EQ(xtk_slider_size(10, 300), 3);
  EXPECT_EQ(xtk_slider_position(1, 10, 300), 0);
  EXPECT_EQ(xtk_slider_size(5, 3), 100);
  EXPECT_EQ(xtk_slider_position(1, 5, 3), 0);
  EXPECT_EQ(xtk_slider_position(4, 2, 5), 100);

  // The slider stays inside the track between the arrows for every size and position.
  for (int length : {60, 100, 101, 257})
    for (int size = 1; size <= 100; size += 7)
      for (int pos = 0; pos <= 100; pos += 5) {
        int first, last;
        xtk_scrollbar_slider(length, 12, 2, size, pos, &first, &last);
        // The track is the length less both arrows, both facets and 2 more pixels. For 100 that is
        // 70, so a size of 40 covers 28 pixels: 15 to 43 at position 0, and 57 to 85 at position
        // 100.
        int track = length - 2 * 12 - 2 * 2 - 2;
        EXPECT_GE(first, 12 + 2) << length << " " << size << " " << pos;
        EXPECT_LE(last, 12 + 2 + 1 + track) << length << " " << size << " " << pos;
        EXPECT_NEAR(last - first, track * size / 100, 1);
      }
  int first, last;
  xtk_scrollbar_slider(100, 12, 2, 40, 0, &first, &last);
  EXPECT_EQ(first, 15);
  EXPECT_EQ(last, 43);
  xtk_scrollbar_slider(100, 12, 2, 40, 100, &first, &last);
  EXPECT_EQ(first, 57);
  EXPECT_EQ(last, 85);
}

TEST(XtkScrollCalc, PressRegionsAndDragSteps)
{
  // Bar of 100 with arrows of 12, facets of 2, slider 15..43.
  const struct {
    // Both end pixels of the slider, 15 and 43, count as slider. No case gives 2, because the
    // slider starts right behind region 1.
    int c, region;
  } cases[] = {{0, 1}, {14, 1}, {15, 3}, {43, 3}, {44, 4}, {85, 4}, {86, 5}, {99, 5}};
  for (auto &k : cases)
    EXPECT_EQ(xtk_scrollbar_region(k.c, 100, 12, 2, 15, 43), k.region) << k.c;
  // d x 100 / free, rounded half away from zero; nothing without free track.
  EXPECT_EQ(xtk_scrollbar_step(1, 3), 33);
  // 3 x 100 / 200 = 1.5 becomes 2 and its negative becomes -2, so equal drags forward and back
  // cancel out.
  EXPECT_EQ(xtk_scrollbar_step(3, 200), 2);
  EXPECT_EQ(xtk_scrollbar_step(-3, 200), -2);
  EXPECT_EQ(xtk_scrollbar_step(1, 201), 0);
  EXPECT_EQ(xtk_scrollbar_step(7, 0), 0);
}

TEST(XtkScrollCalc, ShowingABlock)
{
  // The arguments are the first cell shown, the number shown, the block's first cell and its
  // length. For a block below the view the new first cell is its end - shown + 1: 6 - 4 + 1 = 3,
  // and for cells 3 to 5, 5 - 4 + 1 = 2.
  EXPECT_EQ(xtk_show_block(1, 4, 2, 1), 1); // in view: nothing moves
  EXPECT_EQ(xtk_show_block(3, 4, 6, 1), 3);
  EXPECT_EQ(xtk_show_block(1, 4, 6, 1), 3); // below: becomes the last shown
  EXPECT_EQ(xtk_show_block(5, 4, 2, 1), 2); // above: becomes the first shown
  EXPECT_EQ(xtk_show_block(1, 4, 3, 3), 2); // a block of 3 cells from 3 ends at the last shown
}

TEST(XtkScrollCalc, SheetMovesWrapAroundTheGrid)
{
  // A grid of 3 rows and 2 columns.
  const struct {
    // Directions are 1 up, 2 down, 3 left and 4 right. Running off one end continues in the
    // neighbouring row or column, so down from 3, 1 gives 1, 2. With infinite set, down from the
    // last row or right from the last cell gives row 4, column 1 and append 1.
    int row, col, dir, infinite;
    int trow, tcol, append;
  } cases[] = {
      {2, 1, 2, 0, 3, 1, 0}, {3, 1, 2, 0, 1, 2, 0}, {3, 2, 2, 0, 1, 1, 0}, {3, 1, 2, 1, 4, 1, 1},
      {2, 1, 1, 0, 1, 1, 0}, {1, 2, 1, 0, 3, 1, 0}, {1, 1, 1, 0, 3, 2, 0}, {1, 1, 4, 0, 1, 2, 0},
      {2, 2, 4, 0, 3, 1, 0}, {3, 2, 4, 0, 1, 1, 0}, {3, 2, 4, 1, 4, 1, 1}, {2, 1, 3, 0, 1, 2, 0},
      {1, 1, 3, 0, 3, 2, 0}, {1, 2, 3, 1, 1, 1, 0},
  };
  for (auto &k : cases) {
    // Starting at -1 makes a move that leaves append unwritten fail even where 0 is expected.
    int r = 0, c = 0, a = -1;
    xtk_sheet_move(3, 2, k.row, k.col, k.dir, k.infinite, &r, &c, &a);
    EXPECT_EQ(r, k.trow) << k.row << "," << k.col << " dir " << k.dir;
    EXPECT_EQ(c, k.tcol) << k.row << "," << k.col << " dir " << k.dir;
    EXPECT_EQ(a, k.append) << k.row << "," << k.col << " dir " << k.dir;
  }
  EXPECT_EQ(xtk_scroll_into_view(1, 5, 4), 1);
  EXPECT_EQ(xtk_scroll_into_view(6, 5, 4), 5);
  EXPECT_EQ(xtk_scroll_into_view(9, 5, 4), 6);
  EXPECT_EQ(xtk_scroll_into_view(11, 1, 4), 8);
}

TEST(XtkScrollCalc, ExtensionLists)
{
  EXPECT_EQ(xtk_parse_extensions(nullptr), Names{});
  EXPECT_EQ(xtk_parse_extensions("ps,cam"), (Names{"ps", "cam"}));
  EXPECT_EQ(xtk_parse_extensions(".ps,*.cam"), (Names{"ps", "cam"}));
  EXPECT_EQ(xtk_parse_extensions("ps, cam"), (Names{"ps", " cam"}));
  EXPECT_EQ(xtk_parse_extensions("ps,"), (Names{"ps", ""}));
  std::string many;
  for (int i = 0; i < 50; ++i)
    many += "e" + std::to_string(i) + ",";
  // Without the limit of 39 there would be 51 entries: 50 names and the empty one after the
  // closing comma.
  EXPECT_EQ(xtk_parse_extensions(many.c_str()).size(), 39u);
}

class XtkDirectory : public ::testing::Test {
protected:
  void SetUp() override
  {
    snprintf(dir_, sizeof dir_, "/tmp/xtk_dir_%d_XXXXXX", int(getpid()));
    ASSERT_NE(mkdtemp(dir_), nullptr);
    // A.ps tells byte order from alphabetical order, and d.ps.cam shows that just the last
    // extension counts, since a list for ps leaves it out.
    for (const char *n : {"b.ps", "A.ps", "c.cam", "noext", "d.ps.cam", "x.txt"}) {
      std::string p = std::string(dir_) + "/" + n;
      FILE *f = fopen(p.c_str(), "w");
      ASSERT_NE(f, nullptr);
      fclose(f);
    }
    // Directories are listed like files.
    ASSERT_EQ(mkdir((std::string(dir_) + "/sub.ps").c_str(), 0755), 0);
  }
  void TearDown() override
  {
    std::string cmd_dir = dir_;
    for (const char *n : {"b.ps", "A.ps", "c.cam", "noext", "d.ps.cam", "x.txt"})
      unlink((cmd_dir + "/" + n).c_str());
    rmdir((cmd_dir + "/sub.ps").c_str());
    rmdir(dir_);
  }
  Names list(const char *ext)
  {
    Names n;
    EXPECT_EQ(xtk_list_directory(dir_, ext, &n), 1);
    return n;
  }
  char dir_[64];
};

TEST_F(XtkDirectory, ListsByExtensionInByteOrder)
{
  Names ps_cam = {"A.ps", "b.ps", "c.cam", "d.ps.cam", "sub.ps"};
  EXPECT_EQ(list("ps,cam"), ps_cam);
  EXPECT_EQ(list(".ps,*.cam"), ps_cam);
  // A blank after the comma belongs to the next extension, which then matches nothing.
  EXPECT_EQ(list("ps, cam"), (Names{"A.ps", "b.ps", "sub.ps"}));
  // A name matching two extensions appears once for each.
  EXPECT_EQ(list("ps,*.ps"), (Names{"A.ps", "A.ps", "b.ps", "b.ps", "sub.ps", "sub.ps"}));
  // When nothing matches, the list holds the single name default and the call still returns 1.
  EXPECT_EQ(list("zzz"), Names{"default"});
  EXPECT_EQ(list(nullptr),
            (Names{"A.ps", "b.ps", "c.cam", "d.ps.cam", "noext", "sub.ps", "x.txt"}));
  // A directory that cannot be opened returns 0 and also empties the caller's list.
  Names none = {"stale"};
  EXPECT_EQ(xtk_list_directory((std::string(dir_) + "/missing").c_str(), "ps", &none), 0);
  EXPECT_TRUE(none.empty());
}

TEST(XtkColorDb, SkipsCommentsAndRepeatsAndTrimsNames)
{
  char path[64];
  snprintf(path, sizeof path, "/tmp/xtk_rgb_%d.txt", int(getpid()));
  FILE *f = fopen(path, "w");
  ASSERT_NE(f, nullptr);
  // gray0 and NavyBlue are dropped because they repeat the colour just before them. Trailing
  // blanks and the carriage return are trimmed, the tab inside the last name stays, and that last
  // line counts without a newline.
  fputs("! a comment line\n"
        "  0   0   0\t\tblack\n"
        "  0   0   0\t\tgray0\n"
        "255 250 250\t\tsnow   \n"
        "no numbers here\n"
        "  0   0 128\t\tnavy blue\r\n"
        "  0   0 128\t\tNavyBlue\n"
        " 10  20  30 dark\tgreen",
        f);
  fclose(f);
  Names names;
  std::vector<int> rgb;
  ASSERT_EQ(xtk_read_color_db(path, &names, &rgb), 1);
  unlink(path);
  EXPECT_EQ(names, (Names{"Black", "Snow", "Navy blue", "Dark\tgreen"}));
  EXPECT_EQ(rgb, (std::vector<int>{0, 0, 0, 255, 250, 250, 0, 0, 128, 10, 20, 30}));
  EXPECT_EQ(xtk_read_color_db("/nonexistent/rgb.txt", &names, &rgb), 0);
}

TEST(XtkColorDb, ReadsTheInstalledDatabaseCleanly)
{
  const char *path = "/usr/share/X11/rgb.txt";
  if (access(path, R_OK) != 0)
    GTEST_SKIP() << "no colour database installed";
  Names names;
  std::vector<int> rgb;
  ASSERT_EQ(xtk_read_color_db(path, &names, &rgb), 1);
  ASSERT_GT(names.size(), 100u);
  ASSERT_EQ(rgb.size(), 3 * names.size());
  EXPECT_EQ(names[0], "Snow");
  for (size_t i = 0; i < names.size(); ++i) {
    const std::string &n = names[i];
    // Has to stop the test here, as front() and back() need a non-empty string.
    ASSERT_FALSE(n.empty());
    EXPECT_FALSE(isspace(static_cast<unsigned char>(n.front())) ||
                 isspace(static_cast<unsigned char>(n.back())))
        << "'" << n << "'";
    if (i > 0) {
      // Compares an entry with its direct predecessor, so a colour may come back later in the
      // list. For i = 0 the index 3 * i - 3 would wrap around.
      EXPECT_FALSE(rgb[3 * i] == rgb[3 * i - 3] && rgb[3 * i + 1] == rgb[3 * i - 2] &&
                   rgb[3 * i + 2] == rgb[3 * i - 1])
          << n;
    }
  }
}

} // namespace
