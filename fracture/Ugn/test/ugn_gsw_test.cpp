// The display resources of the modelling window: the word converter on a table of texts, the
// resources read over the program's fallback lines, and the level numbering of the Model dialog.
#include <gtest/gtest.h>

#include "Ugn/ugn_gsw.h"

#include <string>
#include <vector>

#include "Xtk/test/xtest_host.h"

namespace {

// The flags stand in the order the converter writes them: vertices, edges, faces.
struct Case {
  const char *text;
  int v, e, f;
  const char *warned; ///< the word warned about, or nullptr
};

TEST(UgnGsw, TopFlagConverterTable)
{
  ASSERT_TRUE(xth::open(100, 100));
  const std::string long_word(40, 'x');
  // The table covers mixed case, tabs and repeated blanks as separators, and empty text. A comma
  // does not separate words, and an unknown word is warned about while the known ones beside it
  // still count.
  const Case cases[] = {
      {"Edges VERTS", 1, 1, 0, nullptr},
      {"\tfaces  edges\t", 0, 1, 1, nullptr},
      {"verts edges faces", 1, 1, 1, nullptr},
      {"", 0, 0, 0, nullptr},
      {"edges,verts", 0, 0, 0, "edges,verts"},
      {"edges Points", 0, 1, 0, "points"},
      {long_word.c_str(), 0, 0, 0, "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    XrmValue from{}, to{};
    from.addr = const_cast<char *>(c.text);
    xth::catch_warnings(true);
    CvtStringTogswTopFlag(nullptr, nullptr, &from, &to);
    std::vector<std::string> warned = xth::take_warnings();
    // Switched off before the assertions, since a failing ASSERT leaves the function at once.
    xth::catch_warnings(false);
    // Three ints of four bytes each.
    ASSERT_EQ(to.size, 12u);
    const int *flags = reinterpret_cast<const int *>(to.addr);
    EXPECT_EQ(flags[0], c.v);
    EXPECT_EQ(flags[1], c.e);
    EXPECT_EQ(flags[2], c.f);
    if (c.warned) {
      ASSERT_EQ(warned.size(), 1u);
      // A substring match, so the text around the word in the warning is free.
      EXPECT_NE(warned[0].find(c.warned), std::string::npos) << warned[0];
    } else {
      EXPECT_TRUE(warned.empty());
    }
  }
  // Without a source text the converter must leave the target address null.
  XrmValue from{}, to{};
  CvtStringTogswTopFlag(nullptr, nullptr, &from, &to);
  EXPECT_EQ(to.addr, nullptr);
  xth::close();
}

TEST(UgnGsw, LevelsAndModelDialogValue)
{
  EXPECT_EQ(GetDspObj(GEO), 0);
  EXPECT_EQ(GetDspObj(SDM), 1);
  EXPECT_EQ(GetDspObj(SRG), 2);
  EXPECT_EQ(GetDspObj(SDV), 3);
  EXPECT_EQ(GetDspObj(MSH), 4);
  // A value that is no level falls back to 0, the same answer as for GEO.
  EXPECT_EQ(GetDspObj(static_cast<Hchy_level>(7)), 0);
  const int saved = model_DB_data;
  SetDspObj(3);
  EXPECT_EQ(model_DB_data, 3);
  // 5 and -1 are out of range and must leave the 3 set before. The variable is global, hence the
  // saving and restoring.
  SetDspObj(5);
  SetDspObj(-1);
  EXPECT_EQ(model_DB_data, 3);
  model_DB_data = saved;
}

} // namespace
