/*
 * Runs word lists through the command line parser and compares the resulting settings and the
 * printed text with tables of cases. A helper parses each line from fresh defaults with an emptied
 * base name, because that name lives in state shared by the whole process. The output names are
 * built from the same state, so they are checked right after the parse that filled it. A separate
 * table drives the base name function directly.
 */
#include "main/tul_args.h"

#include "base/tul_error.h"
#include "main/tul_run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Sends the solver output to a temporary file during the parse, so that error lines and usage text
// come back as the returned string while ok receives the parser's result.
std::string
captured_parse(const std::vector<std::string> &words, TulArgs *args, int *ok)
{
  std::vector<const char *> argv = {"tul_gauss"};
  for (const std::string &w : words)
    argv.push_back(w.c_str());
  tul_default_args(args);
  // The parser writes this shared name just for a file flag; without clearing it, a case lacking
  // one would see the base name of the case before it.
  tul_names()->in_tul[0] = '\0';
  FILE *f = tmpfile();
  tul_set_output(f);
  *ok = parse_args(static_cast<int>(argv.size()), argv.data(), args);
  // The stream must stop being the solver output before it is closed below.
  tul_set_output(nullptr);
  std::string text;
  rewind(f);
  for (int c; (c = fgetc(f)) != EOF;)
    text.push_back(static_cast<char>(c));
  fclose(f);
  return text;
}

TEST(TulArgs, Defaults)
{
  TulArgs a;
  tul_default_args(&a);
  EXPECT_EQ(a.num_blocks, 24);
  EXPECT_EQ(a.num_procs, 0);
  EXPECT_EQ(a.it_choice, 0);
  EXPECT_EQ(a.suffix, 'l');
  EXPECT_EQ(a.element_order, 101);
  EXPECT_EQ(a.mem_size, 0);
  EXPECT_EQ(a.compatiblity, 110);
  EXPECT_EQ(a.solution, 105);
  EXPECT_EQ(a.stress_output, 1);
  EXPECT_EQ(a.crack_elements, 0);
  EXPECT_STREQ(a.user, "");
  EXPECT_STREQ(a.tul_file, "");
}

TEST(TulArgs, FlagTable)
{
  // The member values repeat the parser's defaults, so a case states just the settings its words
  // change.
  struct Expect {
    int order = 101;
    char suffix = 'l';
    int solution = 105;
    int it = 0;
    int compat = 110;
    int stress = 1;
    int mem = 0;
    int procs = 0;
    int blocks = 24;
    const char *user = "";
    const char *file = "";
    const char *out_tul = ".l.tulout";
  };
  auto e = [](auto f) {
    Expect x;
    f(x);
    return x;
  };
  // Order matters: "dump linear" ends with suffix l because linear writes it last, while "linear
  // dump" ends with e. In "np 4 parallel_init 8" the second flag takes no value, and 8 matches no
  // flag. In "mem quad" the value word reads as 0 and is not taken as a flag, since quad stands
  // above mem in the table.
  const struct {
    std::vector<std::string> words;
    Expect want;
  } cases[] = {
      {{"-file", "model.tul"}, e([](Expect &x) {
         x.file = "model.tul";
         x.out_tul = "model.l.tulout";
       })},
      {{"quad", "-file", "m.tul"}, e([](Expect &x) {
         x.order = 102, x.suffix = 'q', x.file = "m.tul", x.out_tul = "m.q.tulout";
       })},
      {{"-quad_front"},
       e([](Expect &x) { x.order = 103, x.suffix = 'q', x.out_tul = ".q.tulout"; })},
      {{"quad", "-linear"}, e([](Expect &) {})},
      {{"dump", "linear"}, e([](Expect &x) { x.solution = 104; })},
      {{"linear", "dump"},
       e([](Expect &x) { x.solution = 104, x.suffix = 'e', x.out_tul = ".q.tulout"; })},
      {{"dumpq"}, e([](Expect &x) { x.solution = 104, x.suffix = 'f', x.out_tul = ".q.tulout"; })},
      {{"flex"}, e([](Expect &x) { x.solution = 106, x.suffix = 'q', x.out_tul = ".q.tulout"; })},
      {{"-flexload"},
       e([](Expect &x) { x.solution = 107, x.suffix = 'q', x.out_tul = ".q.tulout"; })},
      {{"compflex"},
       e([](Expect &x) { x.solution = 108, x.suffix = 'q', x.out_tul = ".q.tulout"; })},
      {{"BiCG"}, e([](Expect &x) { x.it = 2; })},
      {{"CGNR"}, e([](Expect &x) { x.it = 1; })},
      {{"-CGS"}, e([](Expect &x) { x.it = 3; })},
      {{"GMRES"}, e([](Expect &x) { x.it = 4; })},
      {{"QMR"}, e([](Expect &x) { x.it = 5; })},
      {{"TFQMR", "cgs"}, e([](Expect &x) { x.it = 6; })},
      {{"nc", "nostress"}, e([](Expect &x) { x.compat = 111, x.stress = 0; })},
      {{"mem", "32", "-file", "m.tul"},
       e([](Expect &x) { x.mem = 32, x.file = "m.tul", x.out_tul = "m.l.tulout"; })},
      {{"-fast", "--quad", "QUAD"}, e([](Expect &) {})},
      {{"np", "4", "parallel_init", "8"}, e([](Expect &x) { x.procs = 4; })},
      {{"parallel_init", "8", "block_init", "3"}, e([](Expect &x) { x.procs = 8, x.blocks = 3; })},
      // A value word is compared with the flags after the one that took it: "user" takes
      // "file", which then takes the next word as its name.
      {{"user", "file", "run.tul"},
       e([](Expect &x) { x.user = "file", x.file = "run.tul", x.out_tul = "run.l.tulout"; })},
      {{"mem", "quad"}, e([](Expect &) {})},
  };
  for (const auto &c : cases) {
    std::string line;
    for (const std::string &w : c.words)
      line += w + " ";
    TulArgs a;
    int ok = -1;
    std::string text = captured_parse(c.words, &a, &ok);
    EXPECT_EQ(ok, 1) << line;
    EXPECT_EQ(text, "") << line;
    const Expect &w = c.want;
    EXPECT_EQ(a.element_order, w.order) << line;
    EXPECT_EQ(a.suffix, w.suffix) << line;
    EXPECT_EQ(a.solution, w.solution) << line;
    EXPECT_EQ(a.it_choice, w.it) << line;
    EXPECT_EQ(a.compatiblity, w.compat) << line;
    EXPECT_EQ(a.stress_output, w.stress) << line;
    EXPECT_EQ(a.mem_size, w.mem) << line;
    EXPECT_EQ(a.num_procs, w.procs) << line;
    EXPECT_EQ(a.num_blocks, w.blocks) << line;
    EXPECT_STREQ(a.user, w.user) << line;
    EXPECT_STREQ(a.tul_file, w.file) << line;
    // Must follow the parse, which left the base name in the shared names; suffixes e and f are
    // expected to give the same .q. part as q.
    tul_output_names(&a);
    EXPECT_STREQ(tul_names()->out_tul, w.out_tul) << line;
  }
}

TEST(TulArgs, BaseNames)
{
  // A tul piece is dropped anywhere after the first, so a.tul.b gives a.b; runs of dots shrink to
  // one, outer dots vanish, and dots in the directory part stay.
  const struct {
    const char *file;
    const char *base;
  } cases[] = {
      {"model.tul", "model"},
      {"run.2.tul", "run.2"},
      {"a.tul.b", "a.b"},
      {"/home/x/m_STEP_3.tul", "/home/x/m_STEP_3"},
      {"./m.tul", "./m"},
      {"../x/m.tul", "../x/m"},
      {"run.tul.d/m.tul", "run.tul.d/m"},
      {"a..b...tul.", "a.b"},
      {".hidden.tul", "hidden"},
      {"m.tulx", "m.tulx"},
      {"tul", "tul"},
      {"dir/", "dir/"},
      {"", ""},
  };
  for (const auto &c : cases) {
    char base[TUL_NAME_FIELD];
    ASSERT_EQ(tul_base_name(c.file, base, sizeof base), 1) << c.file;
    EXPECT_STREQ(base, c.base) << c.file;
  }
  // Six bytes hold five characters and the terminator: abcdef is refused, abcde just fits.
  char small[6];
  EXPECT_EQ(tul_base_name("abcdef.tul", small, sizeof small), 0);
  EXPECT_EQ(tul_base_name("abcde.tul", small, sizeof small), 1);
  EXPECT_STREQ(small, "abcde");
}

TEST(TulArgs, RefusedLinesPrintTheUsage)
{
  // Lengths 159 and 79 are the longest accepted, 160 and 80 the shortest refused.
  const std::string file159(159, 'f'), file160(160, 'f'), word79(79, 'u'), word80(80, 'u');
  const struct {
    std::vector<std::string> words;
    int ok;
    const char *first_line;
  } cases[] = {
      {{}, 0, " \n"},
      {{"help"}, 0, " \n"},
      {{"-file", "m.tul", "-help", "-quad"}, 0, " \n"},
      {{"-file"}, 0, " ERROR: file needs a value\n"},
      {{"quad", "mem"}, 0, " ERROR: mem needs a value\n"},
      {{"-file", file160}, 0, " ERROR: file name is longer than 159 characters\n"},
      {{"user", word80}, 0, " ERROR: user value is longer than 79 characters\n"},
      {{"ucci", word80}, 0, " ERROR: ucci value is longer than 79 characters\n"},
      {{"-file", file159, "user", word79, "ucci", word79}, 1, ""},
      {{"np", "2", "parallel_init"}, 1, ""},
  };
  for (const auto &c : cases) {
    TulArgs a;
    int ok = -1;
    std::string text = captured_parse(c.words, &a, &ok);
    EXPECT_EQ(ok, c.ok) << c.words.size();
    // A successful parse prints nothing: find gives npos, npos + 1 wraps to 0, and the empty
    // substring equals the empty first_line.
    EXPECT_EQ(text.substr(0, text.find('\n') + 1), c.first_line) << c.words.size();
    if (!c.ok) {
      // The last two usage lines show that the help text was printed to its end, also after an
      // error line.
      EXPECT_NE(text.find(" TFQMR -> transpose free quasi-minimum residual \n \n"),
                std::string::npos);
    }
  }
}

} // namespace
