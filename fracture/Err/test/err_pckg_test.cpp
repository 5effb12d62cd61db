/*
 * Checks the error package by what a raised message leaves behind: the exact report text, the echo
 * stream, the user routine's calls, the log file and the way the process ends. Fixture tests point
 * the echo at a temporary file and let the routine append to a shared vector, then compare both
 * after a raise. Nothing here empties the registry between them, hence the distinct mnemonics and
 * relative indexes. Checks of start-up defaults, the log file or an abort raise their messages
 * inside a death-test child, and the parent judges its exit status, standard error and files.
 */
#include "Err/err_pckg.h"

#include "Err/err_int.h"
#include "Utl/utl_echo.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Reports in call order. SetUp clears it, and the table-driven loops clear it again for each case,
// so that a size of 1 means exactly one call.
std::vector<std::string> g_reports;

void
record_report(const char *report)
{
  g_reports.emplace_back(report);
}

// Writes the report to standard error, where a death test's parent can see it.
void
stderr_routine(const char *report)
{
  // The wrapper tells the routine's output from an echo on the same stream and shows where the
  // report's trailing blanks end.
  fprintf(stderr, "ROUTINE<%s>", report);
}

// Ends the process with status 3: a death test that expects SIGABRT fails if this runs.
void
exiting_routine(const char *)
{
  _exit(3);
}

// Returns the whole file and deletes it, so that a following rmdir finds the directory empty. The
// "<missing>" result also serves as proof that no file was written.
std::string
read_file(const std::string &path)
{
  std::string s;
  FILE *f = fopen(path.c_str(), "rb");
  if (!f)
    return "<missing>";
  for (int c; (c = fgetc(f)) != EOF;)
    s.push_back(static_cast<char>(c));
  fclose(f);
  remove(path.c_str());
  return s;
}

// Returns void because ASSERT_NE leaves the function with a plain return.
void
write_file(const std::string &path, const char *text)
{
  FILE *f = fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  fputs(text, f);
  fclose(f);
}

// One directory per test process. A threadsafe death test runs the test again in a fresh
// process, which must find the same directory: the environment carries it over. Tests remove
// the directory when done, so a later test of the same process makes it again.
std::string
temp_dir()
{
  if (const char *d = getenv("ERR_PCKG_TEST_DIR")) {
    // In a child the directory usually exists already; mkdir then fails with EEXIST, which is
    // ignored.
    mkdir(d, 0700);
    return d;
  }
  char tmpl[] = "/tmp/err_pckg_XXXXXX";
  const char *d = mkdtemp(tmpl);
  if (!d)
    return "/tmp";
  setenv("ERR_PCKG_TEST_DIR", d, 1);
  return d;
}

// Captures the echo output in a temporary file and the user routine's reports in g_reports.
class ErrPckg : public testing::Test {
protected:
  void SetUp() override
  {
    echo_ = tmpfile();
    ASSERT_NE(echo_, nullptr);
    echo_file = echo_;
    print_echo = 1;
    g_reports.clear();
    err_user_action_routine(record_report);
    // 0x08 in each word sends reports to the routine only. With no abort bit, a terminal report
    // returns as well.
    err_report_control(0x08, 0x08, 0x08);
  }
  void TearDown() override
  {
    // Echo and routine (0x0a) for information and warnings, echo and both abort bits (0x32) for
    // terminal: the same behaviour the process tests expect as the default.
    err_report_control(0x0a, 0x0a, 0x32);
    err_user_action_routine(nullptr);
    echo_file = nullptr;
    fclose(echo_);
  }
  // Returns the output of the whole test so far. Reading up to EOF matters: C allows a write
  // directly after a read only if that read met end of file, and the next report is then appended.
  std::string echoed()
  {
    std::string s;
    rewind(echo_);
    for (int c; (c = fgetc(echo_)) != EOF;)
      s.push_back(static_cast<char>(c));
    return s;
  }
  FILE *echo_ = nullptr;
};

} // namespace

struct ReportCase {
  const char *name;
  Sever severity;
  const char *facility;
  const char *mnemonic;
  const char *text1;
  const char *text2;
  P_type type;
  Param value;
  const char *char_value; // parameter text for ERR_CHAR_PARAM, else unused
  std::string expected;
};

// The pattern is facility, severity letter and mnemonic joined by dashes, three blanks, then
// text1, the parameter and text2, each followed by one blank; a null text adds nothing. Numbers
// carry a blank on both sides of their own, so "a", -7, "b" gives "a  -7  b ". A missing parameter
// is an empty text whose blank stays, so "a" and "b" end up two blanks apart.
TEST_F(ErrPckg, DirectReportsAreByteExactForEveryParameterAndTextCombination)
{
  // 315 characters, to show that a text parameter is not cut. Declared before the table because
  // one row keeps its c_str() pointer.
  const std::string long_name = "/data/runs/" + std::string(300, 'f') + ".vdx";
  // The cast of 9 to P_type is well defined because the enum has int as its fixed underlying type.
  const ReportCase cases[] = {
      {"int parameter between two texts",
       ERR_WARNING,
       "RED",
       "WRNG_MK_DESC",
       "red_make: do not know how to make descriptor of type [",
       "]",
       ERR_INT_PARAM,
       {.param_i = 12},
       nullptr,
       "RED-W-WRNG_MK_DESC   red_make: do not know how to make descriptor of type [  12  ] "},
      {"negative int",
       ERR_INFORMATION,
       "GBL",
       "M",
       "a",
       "b",
       ERR_INT_PARAM,
       {.param_i = -7},
       nullptr,
       "GBL-I-M   a  -7  b "},
      {"float",
       ERR_INFORMATION,
       "SPL",
       "M",
       "t1",
       "t2",
       ERR_FLOAT_PARAM,
       {.param_f = 2.5f},
       nullptr,
       "SPL-I-M   t1  2.5  t2 "},
      {"double, %g form",
       ERR_TERMINAL,
       "SPL",
       "M",
       "t1",
       "t2",
       ERR_DOUBLE_PARAM,
       {.param_d = 1.0e-300},
       nullptr,
       "SPL-T-M   t1  1e-300  t2 "},
      {"double with six significant digits",
       ERR_WARNING,
       "F",
       "M",
       "x",
       nullptr,
       ERR_DOUBLE_PARAM,
       {.param_d = 3.14159265},
       nullptr,
       "F-W-M   x  3.14159  "},
      {"text parameter adds no blanks of its own",
       ERR_INFORMATION,
       "GBL",
       "M",
       "open :",
       "x",
       ERR_CHAR_PARAM,
       {},
       "file.dat",
       "GBL-I-M   open : file.dat x "},
      {"long text parameter comes out whole",
       ERR_INFORMATION,
       "GBL",
       "M",
       "open :",
       nullptr,
       ERR_CHAR_PARAM,
       {},
       long_name.c_str(),
       "GBL-I-M   open : " + long_name + " "},
      {"null text parameter",
       ERR_INFORMATION,
       "GBL",
       "M",
       "a",
       "b",
       ERR_CHAR_PARAM,
       {},
       nullptr,
       "GBL-I-M   a  b "},
      {"no parameter still adds its blank",
       ERR_INFORMATION,
       "RED",
       "M",
       "a",
       "b",
       ERR_NO_PARAM,
       {},
       nullptr,
       "RED-I-M   a  b "},
      {"unknown parameter type is the empty text",
       ERR_INFORMATION,
       "RED",
       "M",
       "a",
       "b",
       static_cast<P_type>(9),
       {.param_i = 4},
       nullptr,
       "RED-I-M   a  b "},
      {"null text2 ends with the parameter's blank",
       ERR_WARNING,
       "RED",
       "M",
       "a",
       nullptr,
       ERR_INT_PARAM,
       {.param_i = 5},
       nullptr,
       "RED-W-M   a  5  "},
      {"both texts null",
       ERR_TERMINAL,
       "RED",
       "M",
       nullptr,
       nullptr,
       ERR_INT_PARAM,
       {.param_i = 5},
       nullptr,
       "RED-T-M    5  "},
      {"both texts null, no parameter",
       ERR_INFORMATION,
       "RED",
       "M",
       nullptr,
       nullptr,
       ERR_NO_PARAM,
       {},
       nullptr,
       "RED-I-M    "},
      {"null facility and mnemonic",
       ERR_WARNING,
       nullptr,
       nullptr,
       "a",
       nullptr,
       ERR_NO_PARAM,
       {},
       nullptr,
       "-W-   a  "},
      {"line breaks stay",
       ERR_INFORMATION,
       "RED",
       "M",
       "one\ntwo",
       "three\n",
       ERR_NO_PARAM,
       {},
       nullptr,
       "RED-I-M   one\ntwo  three\n "},
  };
  for (const ReportCase &c : cases) {
    SCOPED_TRACE(c.name);
    g_reports.clear();
    Param p = c.value;
    Param *pp = &p;
    // A text parameter is passed as the address of its characters, not of a Param; a null
    // char_value therefore becomes a null parameter.
    if (c.type == ERR_CHAR_PARAM)
      pp = const_cast<Param *>(reinterpret_cast<const Param *>(c.char_value));
    err_direct_error(c.severity, c.facility, c.mnemonic, c.text1, c.text2, pp, c.type);
    ASSERT_EQ(g_reports.size(), 1u);
    EXPECT_EQ(g_reports[0], c.expected);
  }
}

// The type asks for a double but there is none to read, so the report must look as it does with
// ERR_NO_PARAM.
TEST_F(ErrPckg, NumericTypeWithoutParameterIsTheEmptyText)
{
  err_direct_error(ERR_INFORMATION, "F", "M", "a", "b", nullptr, ERR_DOUBLE_PARAM);
  ASSERT_EQ(g_reports.size(), 1u);
  EXPECT_EQ(g_reports[0], "F-I-M   a  b ");
}

// A raise by mnemonic gives the same layout as a direct one. With a null text2 the report ends in
// two blanks, one after text1 and one after the empty parameter.
TEST_F(ErrPckg, RegisteredMessageReportsItsFacilityAndTexts)
{
  // Static, because the registry keeps the pointer beyond this test.
  static const char t1[] = "red_make: do not know how to make descriptor of type [";
  err_register_error("RED", "PCKG_MK_DESC", t1, "]");
  err_register_error("GBL", "PCKG_ONE_TEXT", "gbl_map : no surface was hit.", nullptr);
  Param p{.param_i = 12};
  err_assert_error(ERR_WARNING, "PCKG_MK_DESC", &p, ERR_INT_PARAM);
  err_assert_error(ERR_INFORMATION, "PCKG_ONE_TEXT", nullptr, ERR_NO_PARAM);
  ASSERT_EQ(g_reports.size(), 2u);
  EXPECT_EQ(g_reports[0], std::string("RED-W-PCKG_MK_DESC   ") + t1 + "  12  ] ");
  EXPECT_EQ(g_reports[1], "GBL-I-PCKG_ONE_TEXT   gbl_map : no surface was hit.  ");
}

// The second PCKG_TWICE is stored too, but a raise by mnemonic reaches only the first.
TEST_F(ErrPckg, LookupTakesTheFirstRegistrationAndIsCaseSensitive)
{
  err_register_error("AAA", "PCKG_TWICE", "first", nullptr);
  err_register_error("BBB", "PCKG_TWICE", "second", nullptr);
  err_assert_error(ERR_INFORMATION, "PCKG_TWICE", nullptr, ERR_NO_PARAM);
  ASSERT_EQ(g_reports.size(), 1u);
  EXPECT_EQ(g_reports[0], "AAA-I-PCKG_TWICE   first  ");

  // Without an abort bit the process would survive a wrong match, and the echo and routine bits
  // would make that match visible in both checks below.
  err_report_control(0x0a, 0x0a, 0x0a);
  err_assert_error(ERR_TERMINAL, "pckg_twice", nullptr, ERR_NO_PARAM);
  err_assert_error(ERR_TERMINAL, nullptr, nullptr, ERR_NO_PARAM);
  EXPECT_EQ(g_reports.size(), 1u);
  EXPECT_EQ(echoed(), "could not find the mnemonic\ncould not find the mnemonic\n");
}

TEST_F(ErrPckg, RegistryGrowsPastItsBlocksAndKeepsOrder)
{
  // Earlier tests may have left entries, so positions count from the size found here.
  const int before = err_registry_size();
  std::vector<std::string> names, texts;
  for (int i = 0; i < 120; i++) {
    names.push_back("PCKG_GROW_" + std::to_string(i));
    texts.push_back("text of " + std::to_string(i));
  }
  for (int i = 0; i < 120; i++)
    err_register_error("GRW", names[i].c_str(), texts[i].c_str(), nullptr);
  ASSERT_EQ(err_registry_size(), before + 120);
  for (int i = 0; i < 120; i++) {
    const char *fac = nullptr, *mne = nullptr;
    ASSERT_EQ(err_registry_entry(before + i, &fac, &mne), 1);
    EXPECT_STREQ(fac, "GRW");
    EXPECT_EQ(mne, names[i]);
    err_assert_error(ERR_INFORMATION, names[i].c_str(), nullptr, ERR_NO_PARAM);
  }
  ASSERT_EQ(g_reports.size(), 120u);
  EXPECT_EQ(g_reports[0], "GRW-I-PCKG_GROW_0   text of 0  ");
  EXPECT_EQ(g_reports[119], "GRW-I-PCKG_GROW_119   text of 119  ");
  const char *untouched = "x";
  // An index equal to the size is the first one out of range: the call returns 0 and leaves both
  // output pointers alone.
  EXPECT_EQ(err_registry_entry(err_registry_size(), &untouched, &untouched), 0);
  EXPECT_STREQ(untouched, "x");
}

// The facility keeps 20 characters, so the X is lost. The mnemonic keeps 30: "PCKG_" plus 25
// letters just fits, while the 34-character name loses TAIL and is raised by its cut form.
TEST_F(ErrPckg, FacilityAndMnemonicAreCutToTheirFieldSizes)
{
  const std::string mne30 = "PCKG_" + std::string(25, 'L'); // 30 characters, kept whole
  const std::string mne34 = "PCKG_" + std::string(25, 'K') + "TAIL";
  err_register_error("FACILITY_OF_21_CHARSX", mne30.c_str(), "t", nullptr);
  err_register_error("F", mne34.c_str(), "u", nullptr);
  err_assert_error(ERR_INFORMATION, mne30.c_str(), nullptr, ERR_NO_PARAM);
  err_assert_error(ERR_INFORMATION, mne34.substr(0, 30).c_str(), nullptr, ERR_NO_PARAM);
  ASSERT_EQ(g_reports.size(), 2u);
  EXPECT_EQ(g_reports[0], "FACILITY_OF_21_CHARS-I-" + mne30 + "   t  ");
  EXPECT_EQ(g_reports[1], "F-I-" + mne34.substr(0, 30) + "   u  ");
}

struct RouteCase {
  unsigned flags;
  bool routine_installed;
  bool echoed;
  bool routine_called;
};

// The last row sets the routine bit with no routine installed: the echo must still appear.
TEST_F(ErrPckg, FlagsRouteToEchoAndUserRoutine)
{
  const RouteCase cases[] = {
      {0x00, true, false, false}, {0x02, true, true, false},  {0x08, true, false, true},
      {0x0a, true, true, true},   {0x0a, false, true, false},
  };
  const Sever severities[] = {ERR_INFORMATION, ERR_WARNING, ERR_TERMINAL};
  for (const RouteCase &c : cases) {
    for (int s = 0; s < 3; s++) {
      SCOPED_TRACE("flags " + std::to_string(c.flags) + " severity " + std::to_string(s));
      // Only the raised severity's word carries the flags under test.
      err_report_control(s == 0 ? c.flags : 0, s == 1 ? c.flags : 0, s == 2 ? c.flags : 0);
      err_user_action_routine(c.routine_installed ? record_report : nullptr);
      g_reports.clear();
      // The echo file grows from case to case, so its length before the raise marks where this
      // case's output begins.
      const size_t before = echoed().size();
      err_direct_error(severities[s], "F", "M", "t", nullptr, nullptr, ERR_NO_PARAM);
      EXPECT_EQ(echoed().substr(before),
                c.echoed ? "\nF-" + std::string(1, "IWT"[s]) + "-M   t  \n" : "");
      EXPECT_EQ(g_reports.size(), c.routine_called ? 1u : 0u);
    }
  }
}

// Bit 0x01 joins the defaults, so information gets 0x0b, which echoes and calls the routine. The
// plain 0 for warnings leaves them no action at all.
TEST_F(ErrPckg, ReportControlOneZeroOneJoinsDefaultsAndSilencesWarnings)
{
  err_report_control(1, 0, 1);
  err_direct_error(ERR_INFORMATION, "F", "M", "info", nullptr, nullptr, ERR_NO_PARAM);
  err_direct_error(ERR_WARNING, "F", "M", "warn", nullptr, nullptr, ERR_NO_PARAM);
  EXPECT_EQ(echoed(), "\nF-I-M   info  \n");
  ASSERT_EQ(g_reports.size(), 1u);
  EXPECT_EQ(g_reports[0], "F-I-M   info  ");

  // The threadsafe style starts the test program anew and runs this test from SetUp on, so the
  // statement has to replace the fixture's routine and echo file before it raises.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Terminal 0x33: printed, the routine is not called, the process ends.
  EXPECT_EXIT(
      {
        err_report_control(1, 0, 1);
        err_user_action_routine(exiting_routine);
        echo_file = stderr;
        err_direct_error(ERR_TERMINAL, "F", "M", "term", nullptr, nullptr, ERR_NO_PARAM);
        _exit(0);
      },
      testing::KilledBySignal(SIGABRT), "\nF-T-M   term  \n");
}

// print_echo gates only the echo: the flags ask for both, the file stays empty and the routine
// still gets its report.
TEST_F(ErrPckg, NoEchoLeavesOnlyTheRoutine)
{
  err_report_control(0x0a, 0x0a, 0x0a);
  print_echo = 0;
  err_direct_error(ERR_WARNING, "F", "M", "t", nullptr, nullptr, ERR_NO_PARAM);
  print_echo = 1;
  EXPECT_EQ(echoed(), "");
  EXPECT_EQ(g_reports.size(), 1u);
}

// The package state below (defaults, the log stream that is never closed) cannot be reset, so
// every case runs in a child process of its own.

TEST(ErrPckgProcess, DefaultsEchoAndCallTheRoutineForInformationAndWarnings)
{
  // No call sets the flags here, so the child shows those the package starts with. The anchored
  // pattern also fixes the order: a report is echoed before the routine gets it.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        echo_file = stderr;
        err_user_action_routine(stderr_routine);
        err_direct_error(ERR_INFORMATION, "F", "M", "i", nullptr, nullptr, ERR_NO_PARAM);
        err_direct_error(ERR_WARNING, "F", "M", "w", nullptr, nullptr, ERR_NO_PARAM);
        _exit(0);
      },
      testing::ExitedWithCode(0),
      "^\nF-I-M   i  \nROUTINE<F-I-M   i  >\nF-W-M   w  \nROUTINE<F-W-M   w  >$");
}

// A call of the routine would end the child with status 3 instead of SIGABRT, and the missing file
// shows that the log bit is not among the terminal defaults.
TEST(ErrPckgProcess, TerminalDefaultsPrintAndAbortWithoutRoutineOrLog)
{
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::string log = temp_dir() + "/term.log";
  EXPECT_EXIT(
      {
        echo_file = stderr;
        err_name_log_file(log.c_str());
        err_user_action_routine(exiting_routine);
        Param p{.param_i = 10};
        err_direct_error(ERR_TERMINAL, "RED", "BAD_QUERY_LEVEL",
                         "red_q : Number of levels for query has exceeded.", nullptr, &p,
                         ERR_INT_PARAM);
        _exit(0);
      },
      testing::KilledBySignal(SIGABRT),
      "^\nRED-T-BAD_QUERY_LEVEL   red_q : Number of levels for query has exceeded.  10  \n$");
  EXPECT_EQ(read_file(log), "<missing>");
  rmdir(temp_dir().c_str());
}

// The words are 0x18 and 0x28, one abort bit each plus the routine bit. The routine's output
// followed by SIGABRT shows that the routine runs before the abort.
TEST(ErrPckgProcess, EitherAbortBitEndsTheProcessAfterTheRoutine)
{
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (unsigned bit : {0x10u, 0x20u}) {
    SCOPED_TRACE(bit);
    EXPECT_EXIT(
        {
          err_report_control(bit | 0x08, 0, 0);
          err_user_action_routine(stderr_routine);
          err_direct_error(ERR_INFORMATION, "F", "M", "t", nullptr, nullptr, ERR_NO_PARAM);
          _exit(0);
        },
        testing::KilledBySignal(SIGABRT), "^ROUTINE<F-I-M   t  >$");
  }
}

// Opening the log on the first report truncates it, so the old line must be gone, while later
// reports continue the same file. Terminal has only the log bit and returns. Since _exit does not
// flush stdio buffers, the expected text also requires that reports have left the buffer by then.
TEST(ErrPckgProcess, FirstLoggedReportTruncatesTheLogThenReportsAppend)
{
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::string dir = temp_dir();
  const std::string log = dir + "/run.log";
  write_file(log, "old contents of an earlier run\n");
  EXPECT_EXIT(
      {
        err_report_control(0x04, 0x04, 0x04);
        err_name_log_file(log.c_str());
        err_direct_error(ERR_INFORMATION, "F", "M", "one", nullptr, nullptr, ERR_NO_PARAM);
        err_direct_error(ERR_WARNING, "F", "M", "two", nullptr, nullptr, ERR_NO_PARAM);
        err_direct_error(ERR_TERMINAL, "F", "M", "three", nullptr, nullptr, ERR_NO_PARAM);
        _exit(0);
      },
      testing::ExitedWithCode(0), "^$");
  EXPECT_EQ(read_file(log), "\nF-I-M   one  \n\nF-W-M   two  \n\nF-T-M   three  \n");
  rmdir(dir.c_str());
}

// 0x14 is the log bit plus one abort bit. An abort never returns, so the report has to be in the
// file before it; the empty pattern accepts any standard error.
TEST(ErrPckgProcess, LogIsWrittenBeforeTheProcessAborts)
{
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::string log = temp_dir() + "/abort.log";
  EXPECT_EXIT(
      {
        err_report_control(0, 0, 0x14);
        err_name_log_file(log.c_str());
        err_direct_error(ERR_TERMINAL, "F", "M", "last words", nullptr, nullptr, ERR_NO_PARAM);
        _exit(0);
      },
      testing::KilledBySignal(SIGABRT), "");
  EXPECT_EQ(read_file(log), "\nF-T-M   last words  \n");
  rmdir(temp_dir().c_str());
}

TEST(ErrPckgProcess, DefaultLogNameIsErrorLogAndNamesAreCutTo79Characters)
{
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::string dir = temp_dir();
  // Only the child changes directory, so the relative default name lands in the temporary
  // directory and the parent stays where it was. Status 2 marks a failed chdir.
  EXPECT_EXIT(
      {
        if (chdir(dir.c_str()) != 0)
          _exit(2);
        err_report_control(0x04, 0, 0);
        err_direct_error(ERR_INFORMATION, "F", "M", "t", nullptr, nullptr, ERR_NO_PARAM);
        _exit(0);
      },
      testing::ExitedWithCode(0), "^$");
  EXPECT_EQ(read_file(dir + "/error.log"), "\nF-I-M   t  \n");

  // Pads the path to 100 characters. The first 79 still name a file in the same directory, because
  // the cut falls among the n's.
  std::string name = dir + "/";
  name += std::string(100 - name.size(), 'n');
  EXPECT_EXIT(
      {
        err_report_control(0x04, 0, 0);
        err_name_log_file(name.c_str());
        err_direct_error(ERR_INFORMATION, "F", "M", "t", nullptr, nullptr, ERR_NO_PARAM);
        _exit(0);
      },
      testing::ExitedWithCode(0), "^$");
  EXPECT_EQ(read_file(name.substr(0, 79)), "\nF-I-M   t  \n");
  EXPECT_EQ(read_file(name), "<missing>");
  rmdir(dir.c_str());
}

// 0x0c asks for log and routine. The failed open leaves a notice even without the echo bit, and
// the routine's output after it shows that dispatch goes on.
TEST(ErrPckgProcess, LogThatCannotBeOpenedIsNotedAndOtherRoutesStillRun)
{
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        echo_file = stderr;
        err_report_control(0x0c, 0, 0);
        err_name_log_file("/nonexistent-directory/err.log");
        err_user_action_routine(stderr_routine);
        err_direct_error(ERR_INFORMATION, "F", "M", "t", nullptr, nullptr, ERR_NO_PARAM);
        _exit(0);
      },
      testing::ExitedWithCode(0),
      "^could not open the error log file /nonexistent-directory/err.log\nROUTINE<F-I-M   t  >$");
}
