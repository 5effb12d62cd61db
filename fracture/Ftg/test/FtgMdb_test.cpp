/*
 * Checks the string list and the materials database menus that fill it. A menu choice is an index
 * into the current list, and each choice replaces that list with the next level's entries behind a
 * "go back" entry, until the fourth choice completes a material code. That code then fetches
 * fourteen constants from the US or the metric table. The list and the selected table are shared
 * state, so tests begin by choosing a table or starting a new list.
 */
#include "Ftg/FtgMdb.h"

#include "Ftg/FtgStrList.h"
#include "Ftg/ftg_int.h"
#include "Utl/utl_echo.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Copies the current list up to its closing null, so that it can still be compared after a later
// choice has replaced the list.
std::vector<std::string>
list()
{
  std::vector<std::string> v;
  for (char **p = StrGetList(); p && *p; p++)
    v.push_back(*p);
  return v;
}

TEST(FtgStrList, GrowsKeepsNullAfterLastAndRestarts)
{
  StrNewList();
  for (int n : {1, 20, 21, 65}) {
    // Starting anew must drop the strings of the previous round, or index 0 would show an old
    // entry.
    StrNewList();
    for (int i = 0; i < n; i++)
      StrAddString(std::to_string(i).c_str());
    char **l = StrGetList();
    ASSERT_NE(l, nullptr);
    for (int i = 0; i < n; i++)
      EXPECT_EQ(l[i], std::to_string(i));
    EXPECT_EQ(l[n], nullptr);
  }
  StrNewList();
  // An emptied list is still a valid array, with the null in first place.
  EXPECT_EQ(StrGetList()[0], nullptr);
}

TEST(FtgMdb, NavigatesFourChoicesDownAndBackAtEachDepth)
{
  ASSERT_EQ(FtgMdbMatInit(1), 1);
  std::vector<std::string> top = list();
  // The user defined entry and the 17 classes of the US table.
  ASSERT_EQ(top.size(), 18u);
  EXPECT_EQ(top[0], " *** user defined *** ");
  EXPECT_EQ(top[10], " 1000-9000 SERIES ALUMINUM");
  EXPECT_EQ(top[17], " MISC. NON-FERROUS");

  // Class M is the tenth entry; group M7 the fourth of M; alloy M7HB; condition M7HB11AB1.
  const struct {
    const char *pick;
    int level, result;
    size_t list_size;
  } steps[] = {{" 1000-9000 SERIES ALUMINUM", 1, 0, 5},
               {" 7000 series", 2, 0, 28},
               {" 7075-T651 Al", 3, 0, 6},
               {"  Plt & sht; L-T; LA, DA", 4, 1, 1}};
  std::vector<std::vector<std::string>> seen{top};
  char code[11] = "";
  for (auto s : steps) {
    std::vector<std::string> cur = list();
    int opt = -1;
    // The search starts at 1 because entry 0 is not a material choice. The index found is the
    // option number to pass on.
    for (size_t i = 1; i < cur.size(); i++)
      if (cur[i] == s.pick)
        opt = int(i);
    ASSERT_GT(opt, 0) << s.pick;
    int level = -1;
    // The result stays 0 while choices remain and becomes 1 at the fourth, when code holds the
    // full material code and the list shrinks to the "go back" entry.
    EXPECT_EQ(FtgMdbProcessSelection(opt, &level, code), s.result) << s.pick;
    EXPECT_EQ(level, s.level);
    EXPECT_EQ(list().size(), s.list_size) << s.pick;
    EXPECT_EQ(list()[0], " *** go back *** ");
    seen.push_back(list());
  }
  EXPECT_STREQ(code, "M7HB11AB1");
  EXPECT_STREQ(FtgMatText(1), " 1000-9000 SERIES ALUMINUM");
  // Option 0 gives back the previous list at each depth.
  for (int d = 3; d >= 0; d--) {
    int level = -1;
    EXPECT_EQ(FtgMdbProcessSelection(0, &level, code), 0);
    EXPECT_EQ(level, d);
    EXPECT_EQ(list(), seen[size_t(d)]) << d;
  }
  int level = -1;
  // At the top there is nothing to go back to, so the level stays 0.
  EXPECT_EQ(FtgMdbProcessSelection(0, &level, code), 0);
  EXPECT_EQ(level, 0);
  EXPECT_EQ(FtgMdbProcessSelection(19, &level, code), -1) << "beyond the list";
}

TEST(FtgMdb, SetMaterialTexts)
{
  FtgMdbMatInit(0);
  ASSERT_EQ(FtgSetMaterial("M7HB11AB1"), 1);
  // Texts set from a code have no leading blanks, unlike those set by a menu choice.
  EXPECT_STREQ(FtgMatText(1), "1000-9000 SERIES ALUMINUM");
  EXPECT_STREQ(FtgMatText(2), "7000 series");
  EXPECT_STREQ(FtgMatText(3), "7075-T651 Al");
  EXPECT_STREQ(FtgMatText(4), "Plt & sht; L-T; LA, DA");
  EXPECT_EQ(list(), std::vector<std::string>{" *** go back *** "});
  int level;
  char code[11];
  // Setting a code leaves the menus as if all four choices had been made, so one step back lands
  // on level 3.
  EXPECT_EQ(FtgMdbProcessSelection(0, &level, code), 0);
  EXPECT_EQ(level, 3);
  EXPECT_EQ(list().size(), 6u);
  EXPECT_EQ(FtgSetMaterial("M7ZZ11AB1"), 0);
  EXPECT_EQ(FtgSetMaterial("X"), 0);
}

TEST(FtgMdb, ConstantsOfBothTables)
{
  // Unit codes 0 and 1 read the US table, 2 and 3 the metric one. The values follow the order of
  // the got array below.
  const struct {
    int units;
    const char *code;
    double v[14];
  } rows[] = {
      {0,
       "M7HB11AB1",
       {85.0, 76.0, 38.0, 28.0, 1.0, 1.0, .233E-7, 2.885, 0.5, 1.0, 2.0, 0.7, 1.9, 0.3}},
      {1,
       "M2EB11AB1",
       {68.0, 54.0, 48.0, 34.0, 1.0, 1.0, .922E-8, 3.353, 0.5, 1.0, 2.6, 0.7, 1.5, 0.3}},
      {0,
       "P3EA13AB1",
       {146.0, 138.0, 65.0, 50.0, 1.0, 0.5, .252E-8, 3.010, 0.25, 0.75, 3.5, 0.7, 2.5, 0.3}},
      {2,
       "M7HB11AB1",
       {586.1, 524.0, 1320.4, 972.9, 1.00, 1.00, 0.212E-10, 2.885, 0.50, 1.00, 69.5, 0.70, 1.9,
        0.3}},
      {3,
       "M2EB11AB1",
       {468.8, 372.3, 1667.9, 1181.4, 1.00, 1.00, 0.160E-11, 3.353, 0.50, 1.00, 90.3, 0.70, 1.5,
        0.3}},
  };
  for (auto &r : rows) {
    FtgMdbMatInit(r.units);
    FtgFNKPropsRec m{};
    FtgMdbGetMatProps(r.code, &m);
    const double got[14] = {m.uts, m.ys, m.K_Ie, m.K_Ic, m.A_k,  m.B_k,   m.C,
                            m.n,   m.p,  m.q,    m.DK_0, m.R_cl, m.alpha, m.S_ratio};
    for (int k = 0; k < 14; k++)
      EXPECT_DOUBLE_EQ(got[k], r.v[k]) << r.code << " units " << r.units << " value " << k;
    EXPECT_STREQ(m.mat_code, r.code);
  }
  // The metric table lacks the US-only titanium row; an unknown code changes only C.
  FtgMdbMatInit(2);
  FtgFNKPropsRec m{};
  // Values that an unknown code must leave as they are.
  m.uts = 5, m.n = 7;
  std::snprintf(m.mat_code, sizeof m.mat_code, "old");
  FtgMdbGetMatProps("P3EA13AB1", &m);
  EXPECT_EQ(m.C, -1);
  EXPECT_EQ(m.uts, 5);
  EXPECT_EQ(m.n, 7);
  EXPECT_STREQ(m.mat_code, "old");
  FtgMdbMatInit(0);
  FtgMdbGetMatProps("M7HB11AB9", &m);
  EXPECT_EQ(m.C, -1);
}

TEST(FtgMdb, TablesHoldTheHierarchyAndSelectByUnits)
{
  // Section sizes of the US table and every code's parent one level up.
  int count[6] = {0};
  int level = 0;
  std::vector<std::string> parents[6];
  // A line starting with '*' sets the level from its digit and one starting with a blank is
  // skipped. In other lines the code runs up to the first blank.
  for (int i = 0; mat_db_us[i]; i++) {
    const std::string l = mat_db_us[i];
    if (l[0] == '*') {
      level = l[1] - '0';
      continue;
    }
    if (l[0] == ' ')
      continue;
    const std::string code = l.substr(0, l.find(' '));
    count[level]++;
    parents[level].push_back(code);
    if (level >= 2 && level <= 4) {
      // A parent's code is a prefix of 1, 2 or 4 characters: M7HB11AB1 belongs to M7HB, that to
      // M7, and that to M.
      const size_t plen = level == 2 ? 1 : level == 3 ? 2 : 4;
      bool found = false;
      for (auto &p : parents[level - 1])
        found = found || p == code.substr(0, plen);
      EXPECT_TRUE(found) << code;
    }
  }
  EXPECT_EQ(count[1], 17);
  EXPECT_EQ(count[2], 44);
  EXPECT_EQ(count[3], 177);
  EXPECT_EQ(count[4], 360);
  EXPECT_EQ(count[5], 3);
  // Unit codes 2 and 3 select the metric table, which has no group F4.
  for (int u : {0, 1, 2, 3}) {
    FtgMdbMatInit(u);
    FtgSetMaterial("F");
    int lv;
    char code[11];
    FtgMdbProcessSelection(0, &lv, code);
    FtgMdbShowOptions(1, "F", code);
    // The sizes include the "go back" entry: two groups in the US table, one in the metric.
    EXPECT_EQ(list().size(), u >= 2 ? 2u : 3u) << u;
  }
}

TEST(FtgMdb, MissingLevelMarker)
{
  // A table with markers for levels 1 and 2 only, so looking below M7 finds no level 3.
  static const char *const broken[] = {"*1,", "M 1000-9000 SERIES ALUMINUM", "*2", "M7 7000 series",
                                       nullptr};
  ftg_mdb_select(broken);
  FILE *old = echo_file, *tmp = std::tmpfile();
  // The message goes to echo_file, which is pointed at a temporary file for this one call and
  // restored before anything is checked.
  echo_file = tmp;
  char code[11];
  EXPECT_EQ(FtgMdbShowOptions(2, "M7", code), -1);
  echo_file = old;
  std::rewind(tmp);
  char buf[100] = "";
  std::fgets(buf, sizeof buf, tmp);
  std::fclose(tmp);
  EXPECT_STREQ(buf, "Cannot Find Level (3) in the Materials Data Base\n");
  EXPECT_EQ(list(), std::vector<std::string>{" *** go back *** "});
  // Puts a complete table back in place of the broken one for whatever runs next.
  FtgMdbMatInit(0);
}

} // namespace
