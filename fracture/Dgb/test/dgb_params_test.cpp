// The run and crack-growth parameter files: exact output, round trips, and what a damaged or
// hand-edited file does to the record.

#include "Dgb/dgb_params.h"

#include "Err/err_vldr.h"
#include "Uik/uik_global.h"
#include "Utl/utl_mm.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Message texts caught by log_message. The list is global, so SetUp empties it, and a test that
// loops over damaged inputs clears it again for each one.
std::vector<std::string> g_log;

void
log_message(MsgCode, const char *text)
{
  // A std::string must not be built from a null pointer, so a null text is logged as an empty
  // entry and g_log still stops being empty.
  g_log.emplace_back(text ? text : "");
}

class DgbParams : public ::testing::Test {
protected:
  // The comma expression sits in the initializer of a static, so err_vldr() runs once per process,
  // at the first SetUp and before the hook is replaced.
  void SetUp() override
  {
    // Reports reach the program's message hook.
    static const bool routed = (err_vldr(), true);
    (void)routed;
    g_log.clear();
    // The old hook is saved before it is overwritten; TearDown puts it back, so log_message stays
    // installed only while a test runs.
    saved_ = uikglobal.gbl_message;
    uikglobal.gbl_message = log_message;
  }
  void TearDown() override
  {
    uikglobal.gbl_message = saved_;
  }

  // Whether a report names the mnemonic and the key.
  static bool reported(const char *mnemonic, const char *key)
  {
    // Both parts must stand in the same entry. The key is searched with its quotes, so a longer
    // key that merely contains it does not match.
    for (const std::string &l : g_log)
      if (l.find(mnemonic) != std::string::npos &&
          l.find(std::string("\"") + key + "\"") != std::string::npos)
        return true;
    return false;
  }

  UikGblMessage saved_ = nullptr;
};

// The text a writer makes.
template <class W>
std::string
written(W write)
{
  // tmpfile() opens an unnamed file for update that disappears at fclose, so the tests leave
  // nothing behind and cannot collide over a name.
  FILE *f = tmpfile();
  write(f);
  std::string s;
  // C requires a repositioning call between writing and reading one update stream; without it the
  // loop below would also start at the end of the text.
  rewind(f);
  // The character is held as an int because EOF must stay distinct from the byte 0xFF.
  for (int c; (c = fgetc(f)) != EOF;)
    s.push_back(static_cast<char>(c));
  fclose(f);
  return s;
}

// A stream holding the text.
FILE *
stream_of(const std::string &text)
{
  FILE *f = tmpfile();
  fputs(text.c_str(), f);
  rewind(f);
  return f;
}

// Passes on the reader's own result, 1 or 0 in these tests, and leaves whatever it stored in rec.
// The reader's type is deduced, so one helper serves all three record kinds.
template <class R, class T>
int
read_text(R read, const std::string &text, T *rec)
{
  FILE *f = stream_of(text);
  const int ok = read(f, rec);
  fclose(f);
  return ok;
}

// A file that cannot be opened yields an empty string, so comparing it with written text fails as
// an ordinary mismatch.
std::string
file_text(const std::string &path)
{
  FILE *f = fopen(path.c_str(), "r");
  std::string s;
  if (!f)
    return s;
  for (int c; (c = fgetc(f)) != EOF;)
    s.push_back(static_cast<char>(c));
  fclose(f);
  return s;
}

// Changes the first occurrence only and returns the text as it was when from does not occur. The
// string is taken by value, so the caller's text can be reused for the next case.
std::string
replaced(std::string s, const std::string &from, const std::string &to)
{
  const size_t at = s.find(from);
  if (at != std::string::npos)
    s.replace(at, from.size(), to);
  return s;
}

// The copy comes from utl_malloc because the record's strings are released with utl_free, which a
// literal could not be. The extra byte holds the terminator.
char *
owned(const char *s)
{
  char *p = static_cast<char *>(utl_malloc(strlen(s) + 1));
  strcpy(p, s);
  return p;
}

// Releases the three strings only; the record itself lives on the test's stack.
void
free_fem(DgbRunFEM *f)
{
  utl_free(f->executable);
  utl_free(f->license);
  utl_free(f->model);
}

TEST_F(DgbParams, SolverFileIsExactAndReadsBackByKey)
{
  // A writable array, since tul_file is a plain char pointer and a string literal does not convert
  // to one.
  char deck[] = "model.tul";
  DgbRunTUL on{deck, 1, 1, 1, 1, 1, 1};
  const std::string text = written([&](FILE *f) { dgb_write_tul_params(f, &on); });
  EXPECT_EQ(text, file_text(DGB_GOLDEN_DIR "/tul_params_all_on.txt"));

  // Everything starts at null or 0, so each 1 found afterwards came from the file, and tul_file
  // staying null shows that the deck name is not read from it.
  DgbRunTUL back{nullptr, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(read_text(dgb_read_tul_params, text, &back), 1);
  EXPECT_EQ(back.tul_file, nullptr);
  for (int v : {back.solv, back.core, back.quad, back.flex, back.conform, back.stress_out})
    EXPECT_EQ(v, 1);
  EXPECT_TRUE(g_log.empty());

  // Lines in another order, with CR LF ends and blank lines, read the same.
  DgbRunTUL shuffled{nullptr, 0, 0, 0, 0, 0, 0};
  const std::string moved =
      "TUL_Parameters\r\n\r\nStress_Output: 1\r\nSolver: 1\r\nIn_Memory: 1\r\n"
      "Linear_Elements: 1\r\nFlex_Sets: 1\r\nConforming_Integration: 1\r\n";
  EXPECT_EQ(read_text(dgb_read_tul_params, moved, &shuffled), 1);
  EXPECT_EQ(shuffled.stress_out, 1);
  EXPECT_EQ(shuffled.solv, 1);
}

TEST_F(DgbParams, DamagedSolverFilesReportAndKeepTheirFields)
{
  DgbRunTUL on{nullptr, 1, 1, 1, 1, 1, 1};
  const std::string text = written([&](FILE *f) { dgb_write_tul_params(f, &on); });
  // One damage per case. key is the word the report must quote, so for the misspelt line it is
  // "Solvr", while kept points to the member that the correct key would have filled.
  struct Case {
    const char *what;
    std::string text;
    const char *mnemonic, *key;
    int DgbRunTUL::*kept;
  } cases[] = {
      {"last line missing", replaced(text, "Stress_Output: 1\n", ""), "PARAM_KEY_MISSING",
       "Stress_Output", &DgbRunTUL::stress_out},
      {"key misspelt", replaced(text, "Solver:", "Solvr:"), "PARAM_KEY_UNKNOWN", "Solvr",
       &DgbRunTUL::solv},
      {"value not a number", replaced(text, "Flex_Sets: 1", "Flex_Sets: yes"), "PARAM_VALUE_BAD",
       "Flex_Sets", &DgbRunTUL::flex},
      {"value with a tail", replaced(text, "In_Memory: 1", "In_Memory: 1 2"), "PARAM_VALUE_BAD",
       "In_Memory", &DgbRunTUL::core},
      {"value missing", replaced(text, "Linear_Elements: 1", "Linear_Elements:"), "PARAM_VALUE_BAD",
       "Linear_Elements", &DgbRunTUL::quad},
  };
  for (const Case &c : cases) {
    g_log.clear();
    // 7 is neither the 1 in the file nor a zero default, so a field still holding 7 was not
    // touched by the reader.
    DgbRunTUL rec{nullptr, 7, 7, 7, 7, 7, 7};
    // One bad line makes the whole read return 0, yet the good lines are stored all the same.
    EXPECT_EQ(read_text(dgb_read_tul_params, c.text, &rec), 0) << c.what;
    EXPECT_TRUE(reported(c.mnemonic, c.key)) << c.what;
    EXPECT_EQ(rec.*c.kept, 7) << c.what;
    // Every other field was read.
    int ones = 0;
    for (int v : {rec.solv, rec.core, rec.quad, rec.flex, rec.conform, rec.stress_out})
      ones += v == 1;
    // Six flags less the kept one: five were overwritten with 1, and the kept 7 does not count.
    EXPECT_EQ(ones, 5) << c.what;
  }
}

TEST_F(DgbParams, FiniteElementFileRoundTripsWithPathsHoldingBlanks)
{
  DgbRunFEM fem{};
  fem.executable = owned("/opt/fe solver/bin/run fe");
  fem.license = owned("struct");
  fem.model = owned("wing box.cdb");
  fem.memory = 2048;
  fem.db_mem = 512;
  fem.out_mat = 1;
  fem.out_cs = 0;
  fem.solver = 2;
  const std::string text = written([&](FILE *f) { dgb_write_fem_params(f, &fem, 0); });
  EXPECT_EQ(text.substr(0, text.find('\n')), "FEM_Parameters");
  EXPECT_NE(text.find("\nANSYS_executable: /opt/fe solver/bin/run fe\n"), std::string::npos);

  // The batch-only values stay as the reader had them when the file lacks them.
  DgbRunFEM back{};
  // Values no line of this file carries; they must come through the read unchanged, so a reader
  // that clears the record first would fail here.
  back.solver_tol = 1e-8f;
  back.file_option = 3;
  EXPECT_EQ(read_text(dgb_read_fem_params, text, &back), 1);
  EXPECT_STREQ(back.executable, fem.executable);
  EXPECT_STREQ(back.model, "wing box.cdb");
  EXPECT_EQ(back.memory, 2048);
  EXPECT_EQ(back.db_mem, 512);
  EXPECT_EQ(back.out_mat, 1);
  EXPECT_EQ(back.solver, 2);
  EXPECT_EQ(back.solver_tol, 1e-8f);
  EXPECT_EQ(back.file_option, 3);
  // Writing the record again compares all the fields of the short form at once, including those
  // without a check of their own.
  EXPECT_EQ(written([&](FILE *f) { dgb_write_fem_params(f, &back, 0); }), text);
  EXPECT_TRUE(g_log.empty());

  // With them written, all fourteen come back, byte-identical the second time.
  fem.solver_tol = 2.5e-7f;
  fem.solver_kuse = -1;
  fem.connect = 1;
  fem.merge_tol = 1e-4f;
  fem.shape_check = 1;
  fem.file_option = 2;
  const std::string all = written([&](FILE *f) { dgb_write_fem_params(f, &fem, 1); });
  // back still holds 1e-8 and 3 from the first half, so the new values prove that the longer file
  // overwrites fields already set.
  EXPECT_EQ(read_text(dgb_read_fem_params, all, &back), 1);
  EXPECT_EQ(back.solver_tol, 2.5e-7f);
  EXPECT_EQ(back.solver_kuse, -1);
  EXPECT_EQ(written([&](FILE *f) { dgb_write_fem_params(f, &back, 1); }), all);
  free_fem(&fem);
  free_fem(&back);
}

// Every value set here is nonzero, so a field the reader skips shows up as 0 in a cleared record.
// The caller owns the two tables and releases them with free_prop.
DgbAutoProp
sample_prop()
{
  DgbAutoProp p{};
  p.num_steps = 12;
  p.cur_step = 3;
  p.tot_steps = 40;
  p.sif_opt = 1;
  p.num_geom_pts = 21;
  p.plot = 1;
  p.dir_model = 2;
  p.power = 2.5f;
  p.max_ext_opt = 2;
  p.n_max_values = 3;
  p.max_ext_values = static_cast<float *>(utl_calloc(3, sizeof(float)));
  p.max_ext_values[0] = 0.05f;
  p.max_ext_values[1] = 0.125f;
  // Printed with six fixed decimals this would become 0.000000, so it tests that the writer keeps
  // significant digits.
  p.max_ext_values[2] = 1e-7f;
  p.max_slope = -0.01f;
  p.poly_type = 1;
  p.poly_order = 3;
  p.save_info = 1;
  p.transition = 0.75f;
  p.num_elem_opt = 3;
  p.n_elem_values = 2;
  p.num_elems = static_cast<int *>(utl_calloc(2, sizeof(int)));
  p.num_elems[0] = 10;
  p.num_elems[1] = 14;
  p.elem_slope = 0.5f;
  p.min_extension = 2e-7f;
  p.vol_mesh = 1;
  p.surf_trans = 1.3f;
  p.surf_bdry = 0.8f;
  p.vol_mesh_trans = 0.45f;
  p.end_sifs_option = 2;
  return p;
}

void
free_prop(DgbAutoProp *p)
{
  utl_free(p->max_ext_values);
  utl_free(p->num_elems);
}

// The keys of a file's lines, in order.
std::vector<std::string>
keys_of(const std::string &text)
{
  // A key runs up to the first blank and so keeps its colon, as in "Current_Step:". The title line
  // has no blank and is taken whole.
  std::vector<std::string> keys;
  size_t at = 0;
  while (at < text.size()) {
    const size_t end = text.find('\n', at);
    const std::string line = text.substr(at, end - at);
    keys.push_back(line.substr(0, line.find(' ')));
    // A last line without a newline ends the loop, and a final newline adds no empty key.
    at = end == std::string::npos ? text.size() : end + 1;
  }
  return keys;
}

TEST_F(DgbParams, CrackGrowthFileRoundTripsEveryField)
{
  DgbAutoProp p = sample_prop();
  const std::string text = written([&](FILE *f) { dgb_write_growth_params(f, &p); });
  const std::vector<std::string> keys = keys_of(text);
  // One title line, three extension values and two element counts, as sample_prop sets them, leave
  // 26 other lines: 32 in all. It is an ASSERT because fixed positions are indexed next.
  ASSERT_EQ(keys.size(), 1u + 26u + 3u + 2u);
  EXPECT_EQ(keys[0], "Crack_Growth_Model_Parameters");
  EXPECT_EQ(keys[1], "Current_Step:");
  EXPECT_EQ(keys[10], "Number_of_Extension_Values:");
  for (int i = 11; i < 14; i++)
    EXPECT_EQ(keys[static_cast<size_t>(i)], "Extension_Values:");
  EXPECT_EQ(keys[14], "Extension_Slope:");
  // Small values keep their digits.
  EXPECT_NE(text.find("\nExtension_Values: 1e-07\n"), std::string::npos);
  EXPECT_NE(text.find("\nMinimum_Extension: 2e-07\n"), std::string::npos);

  DgbAutoProp back{};
  EXPECT_EQ(read_text(dgb_read_growth_params, text, &back), 1);
  EXPECT_TRUE(g_log.empty());
  EXPECT_EQ(back.n_max_values, 3);
  EXPECT_EQ(back.max_ext_values[2], 1e-7f);
  EXPECT_EQ(back.n_elem_values, 2);
  EXPECT_EQ(back.num_elems[1], 14);
  EXPECT_EQ(back.min_extension, 2e-7f);
  EXPECT_EQ(back.tot_steps, 0); // not in the file
  back.tot_steps = p.tot_steps;
  EXPECT_EQ(written([&](FILE *f) { dgb_write_growth_params(f, &back); }), text);
  free_prop(&p);
  free_prop(&back);
}

TEST_F(DgbParams, BadTableCountsAreRefusedBeforeAnythingIsAllocated)
{
  DgbAutoProp p = sample_prop();
  const std::string text = written([&](FILE *f) { dgb_write_growth_params(f, &p); });
  // 1000000000 fits an int but far exceeds the three value lines that follow; 99999999999 is
  // beyond 2147483647 and does not fit at all.
  struct Case {
    const char *what;
    std::string text;
  } cases[] = {
      {"negative count",
       replaced(text, "Number_of_Extension_Values: 3", "Number_of_Extension_Values: -1")},
      {"huge count",
       replaced(text, "Number_of_Extension_Values: 3", "Number_of_Extension_Values: 1000000000")},
      {"one value line short", replaced(text, "Extension_Values: 0.125\n", "")},
      {"count past int",
       replaced(text, "Number_of_Extension_Values: 3", "Number_of_Extension_Values: 99999999999")},
  };
  for (const Case &c : cases) {
    g_log.clear();
    DgbAutoProp rec = sample_prop();
    float *before = rec.max_ext_values;
    // The file says 0.05 here, so 9 tells an untouched table from one that was filled in place.
    rec.max_ext_values[0] = 9.0f;
    EXPECT_EQ(read_text(dgb_read_growth_params, c.text, &rec), 0) << c.what;
    EXPECT_FALSE(g_log.empty()) << c.what;
    // The same pointer, count and first value together show that the old table was neither
    // replaced nor partly overwritten.
    EXPECT_EQ(rec.max_ext_values, before) << c.what;
    EXPECT_EQ(rec.n_max_values, 3) << c.what;
    EXPECT_EQ(rec.max_ext_values[0], 9.0f) << c.what;
    // The element table and the other fields were read.
    EXPECT_EQ(rec.num_elems[1], 14) << c.what;
    EXPECT_EQ(rec.end_sifs_option, 2) << c.what;
    free_prop(&rec);
  }
  // An empty table keeps one element holding the old first value.
  DgbAutoProp rec = sample_prop();
  std::string none =
      replaced(text, "Number_of_Extension_Values: 3", "Number_of_Extension_Values: 0");
  // Each pattern includes the value and the newline, so it cannot hit the count line, which also
  // contains "Extension_Values: 0" but ends right after it.
  for (const char *v :
       {"Extension_Values: 0.05\n", "Extension_Values: 0.125\n", "Extension_Values: 1e-07\n"})
    none = replaced(none, v, "");
  EXPECT_EQ(read_text(dgb_read_growth_params, none, &rec), 1);
  EXPECT_EQ(rec.n_max_values, 0);
  ASSERT_NE(rec.max_ext_values, nullptr);
  EXPECT_EQ(rec.max_ext_values[0], 0.05f);
  free_prop(&rec);
  free_prop(&p);
}

} // namespace
