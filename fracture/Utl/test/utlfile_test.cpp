/*
 * Checks the listing of the working directory against real files. The fixture moves the process
 * into an empty temporary directory, the tests create files there by relative name, and the
 * recorded names let the teardown empty and remove it. Expected lists end in "cancel", which the
 * returned count includes.
 */
#include "Utl/utlfile.h"

#include "Utl/utl_echo.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// A fresh directory made the working directory for one test; the old one comes back after.
class UtlFile : public ::testing::Test {
protected:
  void SetUp() override
  {
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    old_dir_ = cwd;
    // mkdtemp overwrites the six X characters in place, so it needs a writable string, which
    // afterwards holds the real path.
    std::string tmpl = ::testing::TempDir() + "utlfile_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    ASSERT_EQ(chdir(dir_.c_str()), 0);
  }
  void TearDown() override
  {
    // Leaves the directory before it is removed; the deletions below use full paths because
    // relative names no longer reach it.
    ASSERT_EQ(chdir(old_dir_.c_str()), 0);
    // The directory holds only what the test made.
    for (const std::string &f : made_)
      std::remove((dir_ + "/" + f).c_str());
    for (const std::string &d : dirs_)
      rmdir((dir_ + "/" + d).c_str());
    rmdir(dir_.c_str());
  }
  void touch(const std::string &name)
  {
    std::ofstream(name) << "x";
    made_.push_back(name);
  }
  void make_dir(const std::string &name)
  {
    ASSERT_EQ(mkdir(name.c_str(), 0700), 0);
    dirs_.push_back(name);
  }

  std::string old_dir_, dir_;
  std::vector<std::string> made_, dirs_;
};

// The names of a list up to its null pointer.
std::vector<std::string>
names_of(char **list)
{
  std::vector<std::string> out;
  for (char **p = list; *p; ++p)
    out.emplace_back(*p);
  return out;
}

TEST_F(UtlFile, MatchingFilesInNameOrderWithoutTheExtensionThenCancel)
{
  touch("b.rsp.1.cplr");
  touch("a.rsp.2.cplr");
  touch("c.rsp.1.txt");                // other extension
  touch("notes.cplr");                 // other name
  touch(".h.rsp.1.cplr");              // hidden, as a shell would hide it
  touch("semi;colon $(x).rsp.3.cplr"); // listed as it stands: no shell sees it
  make_dir("d.rsp.1.cplr");            // not a file

  // Starts at a value no listing can return, so the check of 4 (three files and "cancel") proves
  // that num was written.
  int num = -1;
  char **list = UtlFileListNew("*.rsp.*", "cplr", &num);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(names_of(list),
            (std::vector<std::string>{"a.rsp.2", "b.rsp.1", "semi;colon $(x).rsp.3", "cancel"}));
  EXPECT_EQ(num, 4);
  UtlFileListFree(list);

  // The first argument has no effect: the pattern becomes "*.cplr", which adds notes.cplr but
  // still leaves out the hidden file.
  list = UtlFileList("ignored", "cplr", &num);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(names_of(list), (std::vector<std::string>{"a.rsp.2", "b.rsp.1", "notes",
                                                      "semi;colon $(x).rsp.3", "cancel"}));
  EXPECT_EQ(num, 5);
  UtlFileListFree(list);
}

// Names sort by character, not by number: at the first difference '1' comes before '2', so run 10
// precedes run 2.
TEST_F(UtlFile, TwoMatchingFilesGiveThreeEntries)
{
  touch("run.rsp.2.cplr");
  touch("run.rsp.10.cplr");
  int num = 0;
  char **list = UtlFileListNew("*.rsp.*", "cplr", &num);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(names_of(list), (std::vector<std::string>{"run.rsp.10", "run.rsp.2", "cancel"}));
  EXPECT_EQ(num, 3);
  UtlFileListFree(list);
}

TEST_F(UtlFile, NoMatchGivesOnlyCancel)
{
  touch("model.vld");
  int num = 0;
  char **list = UtlFileListNew("*.rsp.*", "cplr", &num);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(names_of(list), (std::vector<std::string>{"cancel"}));
  EXPECT_EQ(num, 1);
  UtlFileListFree(list);
  // A null pattern returns before num is written, so the 7 must survive.
  int untouched = 7;
  EXPECT_EQ(UtlFileListNew(nullptr, "cplr", &untouched), nullptr);
  EXPECT_EQ(untouched, 7);
}

TEST_F(UtlFile, NamesOverTheLimitAreSkippedWithAMessage)
{
  // The limit counts the extension: 73 + 5 = 78 is still listed, 74 + 5 = 79 is not.
  const std::string at_limit = std::string(73, 'k') + ".cplr";   // 78 characters
  const std::string over_limit = std::string(74, 'o') + ".cplr"; // 79 characters
  touch(at_limit);
  touch(over_limit);

  const std::string log = dir_ + "/echo.log";
  // echo_file is shared by the whole program, so it is put back before the list is checked; a
  // failing assertion there returns early and would otherwise leave it pointing at a closed
  // stream.
  FILE *saved = echo_file;
  echo_file = std::fopen(log.c_str(), "w");
  ASSERT_NE(echo_file, nullptr);
  made_.push_back("echo.log");
  int num = 0;
  char **list = UtlFileList(nullptr, "cplr", &num);
  std::fclose(echo_file);
  echo_file = saved;

  ASSERT_NE(list, nullptr);
  EXPECT_EQ(names_of(list), (std::vector<std::string>{std::string(73, 'k'), "cancel"}));
  EXPECT_EQ(num, 2);
  UtlFileListFree(list);
  std::ifstream in(log);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(),
            "File name " + over_limit + " is longer than 78 characters and is not listed\n");
}

} // namespace
