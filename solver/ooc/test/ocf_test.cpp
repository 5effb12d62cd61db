/*
 * Exercises the coefficient file and its insertion cache on real files in temporary directories.
 * The fixture tests redirect solver output to a sink and share one teardown, which resets the
 * module's global state so that the next test can open a file again. Tests of fatal errors run
 * their body in a child process, since success there means that the process ends. Expected
 * contents are held in memory and compared with what is read back, mostly through the public
 * calls, with the raw descriptor used to check the layout or to damage the file.
 */
#include "ooc/ocf_cache.h"
#include "ooc/ocf_file.h"
#include "ooc/ocf_int.h"

#include "base/tul_error.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// A fresh directory, removed with everything in it at the end of the test.
struct ScratchDir {
  std::string path;
  ScratchDir()
  {
    // mkdtemp replaces the X characters in place, so the template has to be a writable array.
    char tmpl[] = "/tmp/ocf_test.XXXXXX";
    path = mkdtemp(tmpl);
  }
  ~ScratchDir()
  {
    // rmdir only removes an empty directory, so the entries go first; they are unlinked as plain
    // files or links, not as subdirectories.
    for (const std::string &name : entries())
      unlink((path + "/" + name).c_str());
    rmdir(path.c_str());
  }
  std::vector<std::string> entries() const
  {
    std::vector<std::string> names;
    DIR *d = opendir(path.c_str());
    while (dirent *e = readdir(d)) {
      std::string name = e->d_name;
      if (name != "." && name != "..")
        names.push_back(name);
    }
    closedir(d);
    // readdir gives no fixed order; sorting lets two listings be compared directly.
    std::sort(names.begin(), names.end());
    return names;
  }
};

std::string
file_text(const std::string &path)
{
  std::string text;
  FILE *f = fopen(path.c_str(), "rb");
  // A missing file yields a text that fails the comparison readably.
  if (!f)
    return "<missing>";
  int c;
  while ((c = fgetc(f)) != EOF)
    text.push_back(static_cast<char>(c));
  fclose(f);
  return text;
}

void
put_text(const std::string &path, const char *text)
{
  FILE *f = fopen(path.c_str(), "wb");
  fputs(text, f);
  fclose(f);
}

// Keeps the solver's messages out of the test log; closes the file whatever the test did.
struct OcfFixture : ::testing::Test {
  FILE *sink = nullptr;
  void SetUp() override
  {
    sink = tmpfile();
    tul_set_output(sink);
  }
  // Works whether or not the test opened a file or a cache, since both calls accept the idle
  // state. The output is detached before the sink is closed, so the solver is not left with a
  // closed stream.
  void TearDown() override
  {
    ocf_cache_release();
    ocf_close();
    ocf_set_directory(nullptr);
    tul_set_output(nullptr);
    fclose(sink);
  }
  // Reading to the end leaves the position there, so later messages are appended.
  std::string printed()
  {
    fflush(sink);
    std::string text;
    rewind(sink);
    int c;
    while ((c = fgetc(sink)) != EOF)
      text.push_back(static_cast<char>(c));
    return text;
  }
};

using OcfFile = OcfFixture;
using OcfCache = OcfFixture;

TEST_F(OcfFile, StartsZeroedAndKeepsColumnsWhereTheyWereWritten)
{
  const int n = 7;
  std::vector<double> zeros(size_t(n) * 3, 0.0);
  ocf_open(n, zeros.data(), 3);
  EXPECT_EQ(printed(), "Zeroing out coefficient file\nDone with zeroing\n");

  // Starts at -1 so that the zeros found afterwards must have come from the file.
  std::vector<double> all(size_t(n) * n, -1.0);
  ocf_read_columns(0, n, all.data());
  EXPECT_TRUE(std::all_of(all.begin(), all.end(), [](double v) { return v == 0.0; }));

  std::vector<double> two(size_t(n) * 2);
  for (size_t k = 0; k < two.size(); k++)
    two[k] = double(k) + 0.5;
  ocf_write_columns(4, 2, two.data());
  ocf_read_columns(0, n, all.data());
  for (int j = 0; j < n; j++)
    for (int i = 0; i < n; i++) {
      // Entry (2, 5) is two[(5 - 4) * 7 + 2] = two[9], which holds 9.5; the raw read below finds
      // it at byte 296.
      double want = (j == 4 || j == 5) ? two[size_t(j - 4) * n + i] : 0.0;
      ASSERT_EQ(all[size_t(j) * n + i], want) << i << "," << j;
    }

  // The layout is plain: entry (i, j) at byte (j * n + i) * 8.
  double v = 0;
  ASSERT_EQ(pread(ocf_descriptor(), &v, 8, (5 * n + 2) * 8), 8);
  EXPECT_EQ(v, two[size_t(n) + 2]);

  OcfTraffic t{};
  ocf_get_traffic(&t);
  EXPECT_EQ(t.write_calls, 3 + 1); // zeroing in widths 3, 3, 1; then one write
  // That is 392 bytes of zeros plus 112 for the two columns. The direct pread bypasses the module
  // and is not counted.
  EXPECT_EQ(t.write_bytes, int64_t(n) * n * 8 + 2 * n * 8);
  EXPECT_EQ(t.read_calls, 2);
  EXPECT_EQ(t.read_bytes, 2 * int64_t(n) * n * 8);
}

TEST_F(OcfFile, LeavesNothingBehindAndNeverTouchesAnOldCoefDat)
{
  // A regular file and a link under the old fixed name must both survive untouched.
  for (bool as_link : {false, true}) {
    SCOPED_TRACE(as_link ? "symlink" : "regular file");
    ScratchDir dir;
    std::string deck = dir.path + "/model.tul";
    put_text(deck, "deck\n");
    std::string target = dir.path + "/precious";
    put_text(target, "keep me\n");
    if (as_link)
      ASSERT_EQ(symlink(target.c_str(), (dir.path + "/coef.dat").c_str()), 0);
    else
      put_text(dir.path + "/coef.dat", "old coefficients\n");
    // Taken before the file is opened, so any name left by the module would show up as a
    // difference.
    std::vector<std::string> before = dir.entries();

    ocf_set_directory(deck.c_str());
    std::vector<double> zeros(4, 0.0);
    ocf_open(4, zeros.data(), 1);
    // rfind from position 0 can only match at the start, which makes it a prefix test.
    EXPECT_EQ(std::string(ocf_path()).rfind(dir.path + "/coef.", 0), 0u) << ocf_path();
    EXPECT_NE(std::string(ocf_path()), dir.path + "/coef.dat");
    std::vector<double> col = {1, 2, 3, 4};
    ocf_write_columns(2, 1, col.data());
    EXPECT_EQ(dir.entries(), before); // already unlinked while in use
    ocf_close();

    EXPECT_EQ(dir.entries(), before);
    EXPECT_EQ(file_text(target), "keep me\n");
    if (!as_link) {
      EXPECT_EQ(file_text(dir.path + "/coef.dat"), "old coefficients\n");
    }
  }
}

TEST_F(OcfFile, TwoRunsInOneDirectoryKeepTheirOwnMatrices)
{
  ScratchDir dir;
  std::string deck = dir.path + "/model.tul";
  ocf_set_directory(deck.c_str());
  std::vector<double> zeros(3, 0.0), mine = {1, 2, 3}, theirs = {7, 8, 9};
  ocf_open(3, zeros.data(), 1);
  ocf_write_columns(1, 1, mine.data());

  // The child inherits its own copy of the descriptor and of the module state, so closing there
  // leaves the parent's matrix open.
  pid_t child = fork();
  if (child == 0) {
    ocf_close(); // the child's copy only; then it starts its own run
    ocf_open(3, zeros.data(), 1);
    ocf_write_columns(1, 1, theirs.data());
    std::vector<double> back(3);
    ocf_read_columns(1, 1, back.data());
    // _exit skips the exit handlers and the stream flushing inherited from the parent. Status 3
    // marks a mismatch.
    _exit(back == theirs ? 0 : 3);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);

  std::vector<double> back(3);
  ocf_read_columns(1, 1, back.data());
  EXPECT_EQ(back, mine);
  EXPECT_TRUE(dir.entries().empty());
}

TEST_F(OcfFile, FallsBackToTmpdirWhenTheDeckDirectoryRefuses)
{
  ScratchDir tmp;
  const char *old = getenv("TMPDIR");
  // Copied because setenv may invalidate the pointer getenv returned.
  std::string saved = old ? old : "";
  setenv("TMPDIR", tmp.path.c_str(), 1);
  ocf_set_directory("/nonexistent-ocf-dir/model.tul");
  std::vector<double> zeros(2, 0.0);
  ocf_open(2, zeros.data(), 1);
  EXPECT_EQ(std::string(ocf_path()).rfind(tmp.path + "/coef.", 0), 0u) << ocf_path();
  EXPECT_TRUE(tmp.entries().empty());
  if (old)
    setenv("TMPDIR", saved.c_str(), 1);
  else
    unsetenv("TMPDIR");
}

// The environment and directory changes happen in the child of EXPECT_EXIT and do not reach later
// tests.
TEST(OcfFileDeath, EndsTheRunWhenNoDirectoryTakesTheFile)
{
  EXPECT_EXIT(
      {
        setenv("TMPDIR", "/nonexistent-ocf-tmp", 1);
        ocf_set_directory("/nonexistent-ocf-dir/model.tul");
        double zero = 0.0;
        ocf_open(1, &zero, 1);
      },
      ::testing::ExitedWithCode(1), "");
}

void
open_under_a_small_file_size_limit()
{
  // Exceeding the limit raises SIGXFSZ, which would kill the process; when it is ignored, pwrite
  // reports an error instead.
  signal(SIGXFSZ, SIG_IGN);
  rlimit lim{};
  lim.rlim_cur = lim.rlim_max = 4096;
  setrlimit(RLIMIT_FSIZE, &lim);
  std::vector<double> zeros(100, 0.0);
  // Columns take 800 bytes, so five fit in 4096. The sixth can place only 96 bytes, and the retry
  // for the rest fails.
  ocf_open(100, zeros.data(), 1); // 80000 bytes do not fit under the limit
}

TEST(OcfFileDeath, AShortWriteHaltsTheRun)
{
  EXPECT_EXIT(open_under_a_small_file_size_limit(), ::testing::ExitedWithCode(1),
              "HALTING DUE TO ERRORS");
}

TEST(OcfFileDeath, AShortReadHaltsTheRun)
{
  EXPECT_EXIT(
      {
        std::vector<double> zeros(10, 0.0);
        ocf_open(10, zeros.data(), 1);
        if (ftruncate(ocf_descriptor(), 100) != 0)
          _exit(7);
        ocf_read_columns(5, 1, zeros.data());
      },
      ::testing::ExitedWithCode(1), "HALTING DUE TO ERRORS");
}

// Dyadic values keep every sum exact, so the order in which entries are applied cannot matter.
TEST_F(OcfCache, RandomInsertionsWithDuplicatesEqualAnInCoreSum)
{
  struct Case {
    int n, width, capacity;
  };
  // In turn: a last group of one column (13 = 3 * 4 + 1) with frequent flushes, groups of a single
  // column, one group with a flush before nearly every insertion, and a cache that its 324
  // insertions never fill.
  for (Case c : {Case{13, 4, 7}, Case{13, 1, 52}, Case{5, 5, 1}, Case{9, 2, 1000}}) {
    SCOPED_TRACE(testing::Message() << c.n << " " << c.width << " " << c.capacity);
    ASSERT_EQ(ocf_cache_init(c.n, c.width, c.capacity), 1);
    // The group buffer is still all zero after ocf_cache_init, so it can serve as the zeros here;
    // the cache must therefore be set up first.
    ocf_open(c.n, ocf_cache_buffer(), c.width);
    std::vector<double> want(size_t(c.n) * c.n, 0.0);
    std::mt19937 rng(c.n * 31 + c.width);
    // Four insertions per matrix entry on average make duplicates certain, and the fixed seed
    // makes a failure repeatable.
    for (int k = 0; k < 4 * c.n * c.n; k++) {
      int i = int(rng() % c.n), j = int(rng() % c.n);
      // Multiples of 1/8 from -4 to 3.875.
      double v = double(int(rng() % 64) - 32) / 8.0;
      want[size_t(j) * c.n + i] += v;
      ocf_cache_insert(i, j, v);
    }
    ocf_cache_flush();
    EXPECT_EQ(ocf_cache_fill(), 0);
    std::vector<double> got(want.size());
    ocf_read_columns(0, c.n, got.data());
    EXPECT_EQ(got, want);
    // ocf_cache_init and ocf_open both assert an idle state, so each case has to clean up before
    // the next.
    ocf_cache_release();
    ocf_close();
  }
}

TEST_F(OcfCache, AFullCacheFlushesOnlyAtTheNextInsertion)
{
  ASSERT_EQ(ocf_cache_init(4, 2, 3), 1);
  ocf_open(4, ocf_cache_buffer(), 2);
  ocf_cache_insert(0, 0, 1.0);
  ocf_cache_insert(0, 0, 2.0);
  ocf_cache_insert(3, 3, 4.0);
  EXPECT_EQ(ocf_cache_fill(), 3);
  OcfTraffic before{};
  ocf_get_traffic(&before);
  std::vector<double> col(4);
  ocf_read_columns(0, 1, col.data());
  EXPECT_EQ(col[0], 0.0); // nothing applied yet

  // The fourth insertion finds all 3 places taken: the flush adds 1 + 2 to entry (0, 0) and 4 to
  // entry (3, 3), then 8 is queued alone.
  ocf_cache_insert(1, 2, 8.0);
  EXPECT_EQ(ocf_cache_fill(), 1);
  OcfTraffic after{};
  ocf_get_traffic(&after);
  EXPECT_EQ(after.write_calls - before.write_calls, 2); // both touched groups, once each
  ocf_read_columns(0, 1, col.data());
  EXPECT_EQ(col[0], 3.0);
  ocf_read_columns(3, 1, col.data());
  EXPECT_EQ(col[3], 4.0);
  // Column 2 shares its group with column 3 and was rewritten by the flush, but the 8 was queued
  // only afterwards.
  ocf_read_columns(2, 1, col.data());
  EXPECT_EQ(col[1], 0.0); // still waiting in the cache
}

} // namespace
