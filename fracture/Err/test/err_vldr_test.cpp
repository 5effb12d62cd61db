/*
 * Checks the program's message table and the path of its reports up to the user interface. The
 * table tests read the array directly; the fixture tests need err_vldr to have filled the registry
 * and installed err_rpt, which happens once per process. A raised message then passes the
 * package's flags to err_rpt, which splits it into two lines for the hook in uikglobal, where a
 * recording hook keeps them for comparison. As that set-up is not repeated, the fixture puts
 * flags, routine and hook back after each test. The terminal case runs in child processes.
 */
#include "Err/err_vldr.h"

#include "Err/err_int.h"
#include "Err/err_pckg.h"
#include "Uik/uik_global.h"
#include "Utl/utl_echo.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The defaulted comparison lets whole vectors be compared, so a missing, extra or misplaced call
// fails the same check as a wrong text.
struct HookCall {
  MsgCode code;
  std::string text;
  bool operator==(const HookCall &) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// HookCall; otherwise a failure prints raw bytes.
void
PrintTo(const HookCall &c, std::ostream *os)
{
  *os << "{" << static_cast<int>(c.code) << ", \"" << c.text << "\"}";
}

std::vector<HookCall> g_calls;

void
record_hook(MsgCode code, const char *text)
{
  // The text has to be copied: err_rpt passes arrays on its own stack, which are gone once it
  // returns.
  g_calls.push_back({code, text});
}

void
exiting_hook(MsgCode, const char *)
{
  // Status 3 tells a call of the hook from a normal return and from an abort.
  _exit(3);
}

// Filled only while a test has installed record_report in place of err_rpt.
std::vector<std::string> g_reports;

void
record_report(const char *report)
{
  g_reports.emplace_back(report);
}

// err_vldr runs once per process, as at start-up; the registry holds nothing else here.
void
vldr_once()
{
  // err_vldr appends its registrations, so a second call would double the registry and upset the
  // size checks.
  static bool done = false;
  if (!done) {
    ASSERT_EQ(err_registry_size(), 0);
    err_vldr();
    done = true;
  }
}

class ErrVldr : public testing::Test {
protected:
  void SetUp() override
  {
    vldr_once();
    saved_hook_ = uikglobal.gbl_message;
    uikglobal.gbl_message = record_hook;
    g_calls.clear();
    g_reports.clear();
  }
  void TearDown() override
  {
    uikglobal.gbl_message = saved_hook_;
    // The same flags and routine that err_vldr sets; a test may have replaced them, and err_vldr
    // does not run again.
    err_report_control(1, 1, 1);
    err_user_action_routine(err_rpt);
    echo_file = nullptr;
  }
  UikGblMessage saved_hook_ = nullptr;
};

// The facility "RED" mnemonics in the order the program registers them.
constexpr const char *kRedOrder[] = {
    "WRNG_MK_DESC",        "WRNG_KL_DESC",       "WRNG_GB_TYPE",
    "WRNG_GB_MODTYPE",     "NOT_INITIALIZED",    "NO_SM_MODEL",
    "BAD_QUERY_LEVEL",     "NO_MRSFL_VU_R",      "NO_MEV_VU_R",
    "NO_ME_VU_R",          "NO_MF_OKDATA",       "NO_MMEV_VU_F",
    "NO_MMEV_EU_F",        "NO_MME_VU_F",        "NO_MME_EU_F",
    "NO_ES_ORIGVERT",      "NO_WING_EU_VU",      "FOUND_KF_DANGLE",
    "FOUND_KF_VULU",       "NOT_KFLMS",          "NON_KE_MANIF_F",
    "NO_KE_ORIGVERT",      "NO_KE_ADAJSURV",     "NOT_KEFLMS",
    "CANNOT_KE_SURVF",     "NON_KV_MANIF_F",     "NOT_KVEFLMS",
    "NO_EZ_ORIGVERT",      "NON_EZ_MANIF_F",     "NO_IVF_F_S",
    "NO_IEF_E_F",          "NO_IEL_CLOSELOOP",   "WRNG_IEL_EDGELIST",
    "WRNG_IEL_EDGEORIENT", "WRNG_IEL_E_F_LISTS", "NO_IEUFU_E_F",
    "NOT_ITEMFL_MANIFE",   "WRNG_ITEMFL_ENDV",   "NOT_ITEMFL_CONCHAIN",
    "NOT_ITEMFL_SAMESHEL", "EMPTY_MODEL",        "CROSS_CRKE_CHAIN",
    "DISCONT_CRKE_CHAIN",  "NO_FACE_FOUND",      "NOT_CHKEW_ONFACE",
    "SAME_CHKEW_POSITION", "NOT_CHKFW_SAMEREG",  "FND_CHKFW_SELFLOOP",
    "BAD_CHKFW_CONSTRNOR", "WIRE_AGEF_EDGE",     "BAD_AGEF_DATA",
    "EXIST_AMNFE_EDGE",    "NOT_AMNFE_SAMEFACE", "NO_AMNFE_SELFLOOP",
    "TOO_AMNFE_CLOSEEDGE", "LESS_AGL_3_EDGES",   "NOT_AGL_SAMEFACE",
    "NO_AGL_FACEFOUND",    "NO_AGL_FACECREATED", "MORE_DGF_ONE_LOOP",
    "FOUND_DGF_DANGEDGE",  "NOT_ON_SAME_SURF",   "SDM_AREA_DELETED",
    "SRG_AREA_DELETED",    "MSH_AREA_DELETED",   "FREE_REGION",
    "CANNOT_SPLIT_E",      "NO_DE_EDGEFOUND",    "CHILD_EDGE",
    "NON_MANIF_DE",        "NOT_ONSURF_DE",      "CRKFRNT_DE_EDGE",
    "CRKEDGE_DE_EDGE",     "NO_DV_VERTFOUND",    "CHILD_VERTEX",
    "CHILD_FACE",          "NOT_WHOLE_SURFACE",  "ON_SKIN",
    "NO_SDVE_EDGEFOUND",   "MIN_SDVE_SUBDIVSON", "NULL_FACEFNC_NORMAL",
    "NON_PLANAR_POLYGON",  "CORNER_ISNOT_VERT",  "WRNG_NUMB_TOPOL_PT",
    "CROSS_EDGE_CHAIN",    "DISCONT_EDGE_CHAIN", "LOOP_CRKEDGE_CHAIN",
    "NOT_A_CRK_EDGE",      "NOT_A_CRK_FRONT",    "NO_CRK_INTERACTION",
    "NONMANIF_CRKBDRYE",   "DIFF_ADJCRK_ORIENT", "ALL_CRKBDRY_EXIST",
    "ONE_CRKTOUCH_PT",     "NO_CONTIG_CRKBDRY",  "CORNCRK_REQ_4_EDGS",
    "CORNCRK_V_NOTFOUND",  "BAD_CORNCRK_V",      "BAD_CORNCRK_RADIUS",
    "BAD_INTRFC_VERT",     "BAD_BZIEINTRFC_E",
};

} // namespace

// The counts add up as 27 + 1 + 101 + 6 + 5 + 3 = 143. The index runs on across facilities, so
// each group must start right where the one before it ends.
TEST(ErrVldrTable, FacilitiesComeInOrderWithTheirCounts)
{
  const std::pair<std::string_view, int> runs[] = {{"GBL", 27}, {"SAS", 1}, {"RED", 101},
                                                   {"MSH", 6},  {"SPL", 5}, {"UTL", 3}};
  int at = 0;
  for (const auto &[facility, count] : runs)
    for (int i = 0; i < count; i++, at++)
      ASSERT_EQ(err_vldr_messages[at].facility, facility) << "entry " << at;
  EXPECT_EQ(at, err_vldr_message_count);
  EXPECT_EQ(err_vldr_message_count, 143);

  // Messages are raised by mnemonic alone and the first match wins, so a repeated name would hide
  // the later entry.
  std::set<std::string_view> distinct;
  for (const ErrVldrMessage &m : err_vldr_messages)
    distinct.insert(m.mnemonic);
  EXPECT_EQ(distinct.size(), 143u);

  // RED starts at index 28, after 27 GBL entries and one SAS entry, and ends at 128.
  ASSERT_EQ(std::size(kRedOrder), 101u);
  for (int i = 0; i < 101; i++)
    EXPECT_STREQ(err_vldr_messages[28 + i].mnemonic, kRedOrder[i]) << "RED entry " << i;
}

// Samples rows at the borders between facilities: 26 is the last of GBL, 27 the only one of SAS,
// 28 the first of RED. A lost or shifted row shows up here.
TEST(ErrVldrTable, EdgeRowsOfEveryFacility)
{
  struct Row {
    int index;
    const char *mnemonic;
    const char *text1;
    const char *text2;
  };
  const Row rows[] = {
      {0, "WRONG_MODEL", "gbl_map : cannot map point; the given hierarchical", "level is unknown."},
      {26, "CHK_BAD_BSPL_DATA", "gbl_chk : cannot generate b-spline interface;",
       "the given data is inconsistent."},
      {27, "FOUND_BEM_FREEF", "sas_bem : cannot renumber bem analysis data;",
       "a free face was found."},
      {28, "WRNG_MK_DESC", "red_make: do not know how to make descriptor of type [", "]"},
      {128, "BAD_BZIEINTRFC_E", "red_gensurf : Cannot generate bzier interface: a found boundary",
       "edge is too curve for this type of surface."},
      {129, "NOT_ONE_LOOP", "msh_add : Cannot mesh using mapping algorithm;",
       "there are more than one loop on region."},
      {139, "BAD_EVLCRV_PARAM", "spl_evl_crv : a bad evaluation parameter was encountered.",
       nullptr},
      {142, "NO_REALLOC_MEMORY", "utl_realloc : cannot allocate memory, check memory overlap.",
       nullptr},
  };
  for (const Row &r : rows) {
    SCOPED_TRACE(r.mnemonic);
    const ErrVldrMessage &m = err_vldr_messages[r.index];
    EXPECT_STREQ(m.mnemonic, r.mnemonic);
    EXPECT_STREQ(m.text1, r.text1);
    if (r.text2)
      EXPECT_STREQ(m.text2, r.text2);
    else
      EXPECT_EQ(m.text2, nullptr);
  }
}

// The two extra messages must follow the table, at indexes 143 and 144 of 145 entries.
TEST_F(ErrVldr, RegistersTheTableInOrder)
{
  // The program's table, then the two messages of the model-file layer.
  ASSERT_EQ(err_registry_size(), err_vldr_message_count + 2);
  for (int i = 0; i < err_vldr_message_count; i++) {
    const char *facility = nullptr, *mnemonic = nullptr;
    ASSERT_EQ(err_registry_entry(i, &facility, &mnemonic), 1);
    EXPECT_STREQ(facility, err_vldr_messages[i].facility) << "entry " << i;
    EXPECT_STREQ(mnemonic, err_vldr_messages[i].mnemonic) << "entry " << i;
  }
  const char *facility = nullptr, *mnemonic = nullptr;
  ASSERT_EQ(err_registry_entry(err_vldr_message_count, &facility, &mnemonic), 1);
  EXPECT_STREQ(facility, "GBL");
  EXPECT_STREQ(mnemonic, "FILE_OPEN_ERR");
  ASSERT_EQ(err_registry_entry(err_vldr_message_count + 1, &facility, &mnemonic), 1);
  EXPECT_STREQ(mnemonic, "FILE_DATA_ERR");
}

// record_report replaces err_rpt here because err_rpt would split the longer reports.
TEST_F(ErrVldr, RegisteredMessagesReportTheirTextsByteExact)
{
  err_user_action_routine(record_report);
  struct Case {
    const char *mnemonic;
    Sever severity;
    P_type type;
    int value;
    const char *expected;
  };
  // Two texts without a parameter meet with two blanks, as in "edges  is"; the third blank in "no
  // use" belongs to the stored texts. The number 11 brings its own blanks, which gives "[  11  ]
  // found ".
  const Case cases[] = {
      {"RDGEOM_BADTYPE", ERR_INFORMATION, ERR_INT_PARAM, 11,
       "GBL-I-RDGEOM_BADTYPE   gbl_readgeom : cannot read surface data. Bad surface type [  11  "
       "] found "},
      {"NON_EZ_MANIF_F", ERR_INFORMATION, ERR_NO_PARAM, 0,
       "RED-I-NON_EZ_MANIF_F   red_esqueze : cannot squeeze self-loop edge; a  non-manifold face "
       "would result. "},
      {"DISCONT_CRKE_CHAIN", ERR_INFORMATION, ERR_NO_PARAM, 0,
       "RED-I-DISCONT_CRKE_CHAIN   red_chk : The sequence of edges is discontinous.  "},
      {"NO_ME_VU_R", ERR_INFORMATION, ERR_NO_PARAM, 0,
       "RED-I-NO_ME_VU_R   red_m_e : cannot add edge, there is no   use of vertex on this "
       "region. "},
      {"FOUND_KF_VULU", ERR_INFORMATION, ERR_NO_PARAM, 0, "RED-I-FOUND_KF_VULU     "},
      {"LESS_AGL_3_EDGES", ERR_WARNING, ERR_NO_PARAM, 0,
       "RED-W-LESS_AGL_3_EDGES   red_a_genloop : Cannot add loop, number of edges  is less than "
       "three. "},
      {"NO_CALLOC_MEMORY", ERR_INFORMATION, ERR_NO_PARAM, 0,
       "UTL-I-NO_CALLOC_MEMORY   utl_calloc : cannot allocate memory, check memory overlap.  "},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.mnemonic);
    g_reports.clear();
    // The pointer is passed in each case; under ERR_NO_PARAM the type alone keeps the value out of
    // the report.
    Param p{.param_i = c.value};
    err_assert_error(c.severity, c.mnemonic, &p, c.type);
    ASSERT_EQ(g_reports.size(), 1u);
    EXPECT_EQ(g_reports[0], c.expected);
  }
}

// An unknown mnemonic gives one notice on the echo stream and no report, so the hook is not called
// either.
TEST_F(ErrVldr, UnregisteredMnemonicsOfOtherSubsystemsAreUnknown)
{
  FILE *f = tmpfile();
  ASSERT_NE(f, nullptr);
  echo_file = f;
  for (const char *m :
       {"NOT_SPTCRKF_CMNVTS", "FAIL_SPTCRKF", "NOT_SPTF_CMNVTS", "FAIL_SPTF", "MORE_THAN_ONE_CORN"})
    err_assert_error(ERR_INFORMATION, m, nullptr, ERR_NO_PARAM);
  echo_file = nullptr;
  std::string s;
  rewind(f);
  for (int c; (c = fgetc(f)) != EOF;)
    s.push_back(static_cast<char>(c));
  fclose(f);
  std::string expected;
  for (int i = 0; i < 5; i++)
    expected += "could not find the mnemonic\n";
  EXPECT_EQ(s, expected);
  EXPECT_TRUE(g_calls.empty());
}

struct SplitCase {
  const char *name;
  std::string report;
  MsgCode code;
  std::string first;
  std::string second;
};

// Calls err_rpt directly, so that texts of any shape can be tried. The code comes from the letter
// after the first dash: T gives Error, W gives Caution, anything else or no letter gives Info.
TEST_F(ErrVldr, ReportSplitsIntoTwoHookLines)
{
  // 83 characters. The first line takes indexes 0 to 78 and ends with "12", the blank at index 79
  // is dropped, and the second line is the remaining " ] ".
  const std::string mk =
      "RED-W-WRNG_MK_DESC   red_make: do not know how to make descriptor of type [  12  ] ";
  const std::string a80(80, 'a');
  const std::string b81 = std::string(79, 'b') + "X" + "c";
  // 10 + 69 characters stand before the Y, so the Y at index 79 is the one dropped, and the second
  // line keeps 79 of the 200 that follow.
  const std::string long_tail = "GBL-I-M   " + std::string(69, 'd') + "Y" + std::string(200, 'e');
  // The first break, at index 108, decides the split although it lies beyond the line limit. Each
  // side is then cut to 79.
  const std::string long_lines =
      "F-T-M   " + std::string(100, 'f') + "\n" + std::string(90, 'g') + "\nthird\n";
  const SplitCase cases[] = {
      {"warning of more than 80 characters", mk, Caution, mk.substr(0, 79), mk.substr(80)},
      {"line break", "RED-I-M   one\ntwo  ", Info, "RED-I-M   one", "two  "},
      {"lines cut at the break, further breaks kept", long_lines, Error, long_lines.substr(0, 79),
       (std::string(90, 'g') + "\nthird\n").substr(0, 79)},
      {"break in the first 80 with a short tail", "F-W-M   a\nb\nc", Caution, "F-W-M   a", "b\nc"},
      {"short information", "GBL-I-NO_FACE_HIT   t  ", Info, "GBL-I-NO_FACE_HIT   t  ", ""},
      {"exactly 80 characters shown whole", a80, Info, a80, ""},
      {"81 characters drop the 80th", b81, Info, std::string(79, 'b'), "c"},
      {"second line cut to 79", long_tail, Info, long_tail.substr(0, 79), std::string(79, 'e')},
      {"null facility", "-W-   a  ", Caution, "-W-   a  ", ""},
      {"no dash", "plain text", Info, "plain text", ""},
      {"dash at the end", "ends with-", Info, "ends with-", ""},
      {"empty report", "", Info, "", ""},
  };
  for (const SplitCase &c : cases) {
    SCOPED_TRACE(c.name);
    g_calls.clear();
    err_rpt(c.report.c_str());
    // err_rpt calls the hook twice with the same code, even when the second line is empty.
    const std::vector<HookCall> expected = {{c.code, c.first}, {c.code, c.second}};
    EXPECT_EQ(g_calls, expected);
  }
}

// Follows two messages along the whole path: the registry supplies the texts, and the default
// flags echo the report and call err_rpt. The echo carries the 83-character warning whole, while
// the hook gets it in two lines.
TEST_F(ErrVldr, WarningReachesTheMessageHookThroughTheFlags)
{
  FILE *f = tmpfile();
  ASSERT_NE(f, nullptr);
  echo_file = f;
  Param p{.param_i = 12};
  err_assert_error(ERR_WARNING, "WRNG_MK_DESC", &p, ERR_INT_PARAM);
  err_assert_error(ERR_INFORMATION, "NO_FACE_HIT", nullptr, ERR_NO_PARAM);
  echo_file = nullptr;
  std::string s;
  rewind(f);
  for (int c; (c = fgetc(f)) != EOF;)
    s.push_back(static_cast<char>(c));
  fclose(f);
  const std::string mk =
      "RED-W-WRNG_MK_DESC   red_make: do not know how to make descriptor of type [  12  ] ";
  // 69 characters, within the 80 that the first line can show, so the second line is empty.
  const std::string hit = "GBL-I-NO_FACE_HIT   gbl_map : cannot map point; no surface was hit.  ";
  EXPECT_EQ(s, "\n" + mk + "\n\n" + hit + "\n");
  const std::vector<HookCall> expected = {
      {Caution, mk.substr(0, 79)}, {Caution, mk.substr(80)}, {Info, hit}, {Info, ""}};
  EXPECT_EQ(g_calls, expected);
}

// err_rpt returns before its first call when the hook is null, so a report can be raised with no
// display attached.
TEST_F(ErrVldr, WithoutAMessageHookNothingIsShown)
{
  uikglobal.gbl_message = nullptr;
  err_rpt("GBL-I-M   t  ");
  EXPECT_TRUE(g_calls.empty());
}

TEST_F(ErrVldr, TerminalReportIsPrintedAndEndsTheProcessWithoutTheHookOrLog)
{
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Declared outside the if, because dir may point into this array until the end of the test.
  char tmpl[] = "/tmp/err_vldr_XXXXXX";
  // A re-executed child finds the parent's directory through the environment instead of making its
  // own.
  const char *dir = getenv("ERR_VLDR_TEST_DIR");
  if (!dir) {
    dir = mkdtemp(tmpl);
    ASSERT_NE(dir, nullptr);
    setenv("ERR_VLDR_TEST_DIR", dir, 1);
  }
  const std::string log = std::string(dir) + "/err_vldr.log";
  // This first child shows that the hook can be reached and ends the process with status 3. Only
  // then does SIGABRT in the second child prove that the hook was not called.
  EXPECT_EXIT(
      {
        if (chdir(dir) != 0)
          _exit(2);
        uikglobal.gbl_message = exiting_hook;
        echo_file = stderr;
        // Information is echoed and then reaches the hook, which ends this child.
        err_assert_error(ERR_INFORMATION, "NO_EDGE_HIT", nullptr, ERR_NO_PARAM);
        _exit(0);
      },
      testing::ExitedWithCode(3), "^\nGBL-I-NO_EDGE_HIT   ");
  // Terminal messages echo and abort, with neither the routine bit nor the log bit set. The log
  // name is relative and the file opens on the first logged report, so after the chdir a log would
  // appear in dir, where the parent looks for it.
  EXPECT_EXIT(
      {
        if (chdir(dir) != 0)
          _exit(2);
        uikglobal.gbl_message = exiting_hook;
        echo_file = stderr;
        Param p{.param_i = 10};
        err_assert_error(ERR_TERMINAL, "BAD_QUERY_LEVEL", &p, ERR_INT_PARAM);
        _exit(0);
      },
      testing::KilledBySignal(SIGABRT),
      "^\nRED-T-BAD_QUERY_LEVEL   red_q : Number of levels for query has exceeded.  10  Adjust "
      "'NumQLevs' parameter in module red_q. \n$");
  EXPECT_NE(access(log.c_str(), F_OK), 0) << "the log must not be written under these flags";
  rmdir(dir);
}
