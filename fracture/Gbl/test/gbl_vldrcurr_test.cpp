#include "Gbl/gbl_vldrcurr.h"

#include "Err/err_pckg.h"
#include "Gas/gas_mp.h"
#include "Gbl/gbl_int.h"
#include "Uik/uik_global.h"
#include "Utl/utl_echo.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

// Calls counted by the display stand-ins this test program links.
extern int gsw_init_double_calls;
extern int gsw_reset_double_calls;

namespace {

std::vector<std::string> g_reports;

void
record_report(const char *report)
{
  g_reports.emplace_back(report);
}

int
send(int code, intptr_t arg1 = 0, intptr_t arg2 = 0)
{
  return gbl_vldrcurr(static_cast<Gbl_message>(code), arg1, arg2);
}

template <typename T>
intptr_t
ptr(T *p)
{
  return reinterpret_cast<intptr_t>(p);
}

// Everything the dispatcher lets a caller read, by the code (and index) that reads it.
using Snapshot = std::map<std::string, std::string>;

Snapshot
snapshot()
{
  Snapshot s;
  for (int code :
       {1, 4, 7, 11, 14, 17, 21, 23, 41, 44, 61, 64, 81, 101, 107, 109, 121, 123, 142, 144})
    s[std::to_string(code)] = std::to_string(send(code));
  for (int i = 0; i < 7; ++i)
    s["9/" + std::to_string(i)] = std::to_string(send(GET_DSPOBJ_AGE, i));
  int seg[2] = {-7, -7};
  send(GET_SEG_SIZES, ptr(seg));
  s["103"] = std::to_string(seg[0]) + "," + std::to_string(seg[1]);
  float len = -7.0f;
  send(GET_LEN_SEGS, ptr(&len));
  s["105"] = std::to_string(len);
  int anal = -7;
  send(GET_ANALTYPE, ptr(&anal));
  s["141"] = std::to_string(anal);
  char name[80];
  send(GET_ANAL_FILENAME, ptr(name));
  s["146"] = name;
  return s;
}

// The keys in which two snapshots differ.
std::set<std::string>
changed(const Snapshot &a, const Snapshot &b)
{
  std::set<std::string> out;
  for (const auto &[k, v] : a)
    if (b.at(k) != v)
      out.insert(k);
  return out;
}

struct FlagRow {
  int set, tst, clr;
  int reset_value;
};

// Flags whose test answers the flag itself; the dangling-face tests are covered apart.
constexpr FlagRow kFlags[] = {
    {0, 1, 2, 1},    {3, 4, 5, 1},    {10, 11, 12, 0}, {13, 14, 15, 0},
    {16, 17, 18, 0}, {40, 41, 42, 0}, {60, 61, 62, 0}, {80, 81, 82, 0},
};

struct ValueRow {
  int set, get;
  int reset_value;
};

constexpr ValueRow kValues[] = {
    {6, 7, 0},     {20, 21, 0},   {22, 23, 0},   {100, 101, 4}, {106, 107, 0},
    {108, 109, 0}, {120, 121, 3}, {122, 123, 4}, {143, 144, 0},
};

// Codes served with pointer or index arguments, tested one by one below.
constexpr int kOtherCodes[] = {8,   9,   43,  44,  45,  63,  64,  65, 102,
                               103, 104, 105, 140, 141, 142, 145, 146};

std::set<int>
valid_codes()
{
  std::set<int> v(std::begin(kOtherCodes), std::end(kOtherCodes));
  for (const FlagRow &r : kFlags)
    v.insert({r.set, r.tst, r.clr});
  for (const ValueRow &r : kValues)
    v.insert({r.set, r.get});
  return v;
}

std::string
invalid_report(int code)
{
  return "GBL-I-INVALID_MESSAGE_ERR   gbl_vldrcurr : invalid message   " + std::to_string(code) +
         "  message:  ";
}

class GblVldrcurr : public ::testing::Test {
protected:
  void SetUp() override
  {
    print_echo = 0;
    err_user_action_routine(record_report);
    gbl_vldrreset();
    g_reports.clear();
  }
  void TearDown() override
  {
    print_echo = 1;
  }
};

TEST_F(GblVldrcurr, EveryUnassignedCodeIsReportedAndChangesNothing)
{
  const std::set<int> valid = valid_codes();
  ASSERT_EQ(valid.size(), 59u);
  int invalid = 0;
  for (int code = -3; code <= 300; ++code) {
    if (valid.count(code))
      continue;
    ++invalid;
    const Snapshot before = snapshot();
    g_reports.clear();
    EXPECT_EQ(send(code, 1, 1), 0) << code;
    ASSERT_EQ(g_reports.size(), 1u) << code;
    EXPECT_EQ(g_reports[0], invalid_report(code));
    EXPECT_EQ(snapshot(), before) << code;
  }
  EXPECT_EQ(invalid, 304 - 59);
  g_reports.clear();
  send(INT32_MIN);
  ASSERT_EQ(g_reports.size(), 1u);
  EXPECT_EQ(g_reports[0], invalid_report(INT32_MIN));
}

TEST_F(GblVldrcurr, InvalidMessageReportReadsAsRegistered)
{
  send(19);
  send(LAST_GBL_MESSG);
  ASSERT_EQ(g_reports.size(), 2u);
  EXPECT_EQ(g_reports[0], "GBL-I-INVALID_MESSAGE_ERR   gbl_vldrcurr : invalid message   19  "
                          "message:  ");
  EXPECT_EQ(g_reports[1], "GBL-I-INVALID_MESSAGE_ERR   gbl_vldrcurr : invalid message   147  "
                          "message:  ");
}

TEST_F(GblVldrcurr, ValidCodesMakeNoReport)
{
  for (int code : valid_codes()) {
    int buf[20] = {};
    send(code, code == 8 || code == 9 ? 0 : ptr(buf));
  }
  EXPECT_TRUE(g_reports.empty());
}

TEST_F(GblVldrcurr, FlagsSetTestAndClearOnlyThemselves)
{
  for (const FlagRow &r : kFlags) {
    SCOPED_TRACE(r.set);
    gbl_vldrreset();
    EXPECT_EQ(send(r.tst), r.reset_value);
    send(r.clr);
    const Snapshot cleared = snapshot();
    EXPECT_EQ(send(r.set, 5, 5), 1);
    EXPECT_EQ(send(r.tst), 1);
    EXPECT_EQ(changed(cleared, snapshot()), std::set<std::string>{std::to_string(r.tst)});
    EXPECT_EQ(send(r.set), 1); // setting twice keeps 1
    EXPECT_EQ(send(r.tst), 1);
    EXPECT_EQ(send(r.clr, 5, 5), 1);
    EXPECT_EQ(send(r.tst), 0);
    EXPECT_EQ(snapshot(), cleared);
  }
}

TEST_F(GblVldrcurr, ValuesKeepTheFirstArgumentOnly)
{
  for (const ValueRow &r : kValues) {
    SCOPED_TRACE(r.set);
    EXPECT_EQ(send(r.get), r.reset_value);
    const Snapshot before = snapshot();
    EXPECT_EQ(send(r.set, 17, 99), 1);
    EXPECT_EQ(send(r.get, 99, 99), 17);
    EXPECT_EQ(changed(before, snapshot()), std::set<std::string>{std::to_string(r.get)});
    EXPECT_EQ(send(r.set, -1), 1);
    EXPECT_EQ(send(r.get), -1);
  }
}

TEST_F(GblVldrcurr, ChangesInvalidateTheAnalysisTablesForGood)
{
  send(SET_AIT_VALID);
  ASSERT_EQ(send(TST_AIT_VALID), 1);
  send(SET_CHANGES_MADE);
  EXPECT_EQ(send(TST_AIT_VALID), 0);
  EXPECT_EQ(send(TST_CHANGES_MADE), 1);
  send(CLR_CHANGES_MADE);
  EXPECT_EQ(send(TST_AIT_VALID), 0);
  send(SET_AIT_VALID);
  send(CLR_CHANGES_MADE);
  EXPECT_EQ(send(TST_AIT_VALID), 1);
}

TEST_F(GblVldrcurr, DanglingFacesCountOnlyInSolidModels)
{
  struct Row {
    int set, tst, clr;
  };
  for (Row r : {Row{SET_GEO_DNGFACES, TST_GEO_DNGFACES, CLR_GEO_DNGFACES},
                Row{SET_SDM_DNGFACES, TST_SDM_DNGFACES, CLR_SDM_DNGFACES}}) {
    gbl_vldrreset();
    EXPECT_EQ(send(r.tst), 0);
    EXPECT_EQ(send(r.set), 1);
    EXPECT_EQ(send(r.tst), 1);
    send(SET_SHELL_TOPOLOGY);
    EXPECT_EQ(send(r.tst), 0);
    send(CLR_SHELL_TOPOLOGY);
    EXPECT_EQ(send(r.tst), 1); // the flag itself survived
    send(SET_SHELL_TOPOLOGY);
    EXPECT_EQ(send(r.clr), 1);
    send(CLR_SHELL_TOPOLOGY);
    EXPECT_EQ(send(r.tst), 0);
  }
}

TEST_F(GblVldrcurr, DisplayAgesAreKeptPerObject)
{
  for (int i = 0; i < 7; ++i)
    EXPECT_EQ(send(GET_DSPOBJ_AGE, i), 0);
  EXPECT_EQ(send(SET_DSPOBJ_AGE, 3, 1), 1);
  EXPECT_EQ(send(SET_DSPOBJ_AGE, 6, 1), 1);
  for (int i = 0; i < 7; ++i)
    EXPECT_EQ(send(GET_DSPOBJ_AGE, i), i == 3 || i == 6) << i;
  const Snapshot before = snapshot();
  EXPECT_EQ(send(SET_DSPOBJ_AGE, 7, 1), 0);
  EXPECT_EQ(send(SET_DSPOBJ_AGE, -1, 1), 0);
  EXPECT_EQ(send(GET_DSPOBJ_AGE, 7), 0);
  EXPECT_EQ(snapshot(), before);
  gbl_vldrreset();
  EXPECT_EQ(send(GET_DSPOBJ_AGE, 3), 0);
}

TEST_F(GblVldrcurr, PointerArgumentsCarryTheValues)
{
  int seg[2] = {2, 5};
  EXPECT_EQ(send(SET_SEG_SIZES, ptr(seg)), 1);
  int got[2] = {};
  EXPECT_EQ(send(GET_SEG_SIZES, ptr(got)), 1);
  EXPECT_EQ(got[0], 2);
  EXPECT_EQ(got[1], 5);

  float len = 0.25f;
  EXPECT_EQ(send(SET_LEN_SEGS, ptr(&len)), 1);
  float len_got = 0;
  EXPECT_EQ(send(GET_LEN_SEGS, ptr(&len_got)), 1);
  EXPECT_EQ(len_got, 0.25f);

  // A null pointer is refused without a report and without a change.
  const Snapshot before = snapshot();
  for (int code : {102, 103, 104, 105, 140, 141, 145, 146})
    EXPECT_EQ(send(code, 0), 0) << code;
  EXPECT_EQ(snapshot(), before);
  EXPECT_TRUE(g_reports.empty());
}

TEST_F(GblVldrcurr, AnalysisTypeDecidesWhetherResultsExist)
{
  struct Row {
    int type, avail;
  };
  for (Row r : {Row{-1, 0}, Row{0, 1}, Row{1, 1}, Row{2, 1}, Row{3, 0}, Row{4, 1}, Row{5, 0}}) {
    int t = r.type;
    EXPECT_EQ(send(SET_ANALTYPE, ptr(&t)), 1);
    int got = -99;
    EXPECT_EQ(send(GET_ANALTYPE, ptr(&got)), 1);
    EXPECT_EQ(got, r.type);
    EXPECT_EQ(send(TST_ANALRESULTS_AVAIL), r.avail) << r.type;
  }
}

TEST_F(GblVldrcurr, AnalysisFileNameKeepsAtMost79Characters)
{
  struct Row {
    size_t given, kept;
  };
  for (Row r : {Row{0, 0}, Row{1, 1}, Row{78, 78}, Row{79, 79}, Row{80, 79}, Row{100, 79}}) {
    std::string name;
    for (size_t i = 0; i < r.given; ++i)
      name += static_cast<char>('a' + i % 26);
    EXPECT_EQ(send(SET_ANAL_FILENAME, ptr(name.c_str())), 1);
    char got[80];
    memset(got, 'x', sizeof got);
    EXPECT_EQ(send(GET_ANAL_FILENAME, ptr(got)), 1);
    EXPECT_EQ(std::string(got), name.substr(0, r.kept)) << r.given;
  }
}

TEST_F(GblVldrcurr, ResetRestoresEveryDefault)
{
  const Snapshot fresh = snapshot();
  EXPECT_EQ(fresh.at("1"), "1");   // empty database
  EXPECT_EQ(fresh.at("4"), "1");   // open model
  EXPECT_EQ(fresh.at("7"), "0");   // InitPage
  EXPECT_EQ(fresh.at("101"), "4"); // segments
  EXPECT_EQ(fresh.at("121"), "3"); // Q4
  EXPECT_EQ(fresh.at("123"), "4"); // optimum diagonal
  EXPECT_EQ(fresh.at("105"), std::to_string(1.0f));
  EXPECT_EQ(fresh.at("103"), "1,1");
  EXPECT_EQ(fresh.at("141"), "-1");
  EXPECT_EQ(fresh.at("142"), "0");
  EXPECT_EQ(fresh.at("146"), "NoResultsFile");
  EXPECT_EQ(gbl_page_selection.active_group_num, -1);
  EXPECT_EQ(gbl_page_selection.active_cohsurf_num, -1);

  // Change every item, then reset.
  for (const FlagRow &r : kFlags)
    send(r.set);
  send(CLR_EMPTY_DATABASE);
  send(CLR_OPEN_MODEL);
  send(SET_GEO_DNGFACES);
  send(SET_SDM_DNGFACES);
  for (const ValueRow &r : kValues)
    send(r.set, 9);
  for (int i = 0; i < 7; ++i)
    send(SET_DSPOBJ_AGE, i, 1);
  int seg[2] = {3, 4};
  send(SET_SEG_SIZES, ptr(seg));
  float len = 2.5f;
  send(SET_LEN_SEGS, ptr(&len));
  int anal = 0;
  send(SET_ANALTYPE, ptr(&anal));
  send(SET_ANAL_FILENAME, ptr("job7"));
  gbl_page_selection.active_group_num = 2;
  gbl_page_selection.active_cohsurf_num = 0;
  // Everything but the dangling-face tests, which the shell flag now masks.
  EXPECT_EQ(changed(fresh, snapshot()).size(), fresh.size() - 2);
  send(CLR_SHELL_TOPOLOGY);

  gbl_vldrreset();
  EXPECT_EQ(snapshot(), fresh);
  EXPECT_EQ(gbl_page_selection.active_group_num, -1);
  EXPECT_EQ(gbl_page_selection.active_cohsurf_num, -1);
}

int g_hook_calls = 0;
char g_hook_text[200];

void
record_hook(MsgCode, const char *text)
{
  if (g_hook_calls++ == 0)
    snprintf(g_hook_text, sizeof g_hook_text, "%s", text);
}

// A reset starts from empty simulation tables: the material table holds its default again.
TEST_F(GblVldrcurr, ResetRestoresTheSimulationTables)
{
  gbl_vldrreset();
  ASSERT_TRUE(gas_DeleteMPs(0));
  gasMatProps mat{};
  gas_DefaultMP(&mat);
  int key = -1;
  gas_AddMPs(&mat, 0, nullptr, &key);
  gbl_vldrreset();
  int num = -1;
  ASSERT_TRUE(gas_GetNumMPs(&num));
  EXPECT_EQ(num, 1);
  gasMatProps steel{};
  ASSERT_TRUE(gas_GetMPs(0, &steel));
  EXPECT_STREQ(steel.name, "steel");
}

// gbl_vldrinit registers the program's messages, which no later test can undo: a process of
// its own.
TEST(GblVldrinit, RegistersTheMessagesAndResets)
{
  EXPECT_EXIT(
      {
        print_echo = 0;
        send(CLR_EMPTY_DATABASE);
        // Counted from here: the tests before this one in the process start and reset too.
        const int init0 = gsw_init_double_calls;
        const int reset0 = gsw_reset_double_calls;
        g_hook_calls = 0;
        gbl_vldrinit();
        uikglobal.gbl_message = record_hook;
        err_assert_error(ERR_INFORMATION, "NO_FACE_HIT", nullptr, ERR_NO_PARAM);
        const bool registered =
            g_hook_calls == 2 && strstr(g_hook_text, "GBL-I-NO_FACE_HIT") == g_hook_text;
        const bool reset = send(TST_EMPTY_DATABASE) == 1 && send(GET_NUM_SEGS) == 4;
        // The model display starts once and is reset with the model.
        const bool display =
            gsw_init_double_calls - init0 == 1 && gsw_reset_double_calls - reset0 == 1;
        gbl_vldrreset();
        const bool again =
            gsw_init_double_calls - init0 == 1 && gsw_reset_double_calls - reset0 == 2;
        _exit(registered && reset && display && again ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

} // namespace
