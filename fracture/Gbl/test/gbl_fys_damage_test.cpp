// Damaged model files and failed saves. Every damaged file is read in a child process with an
// alarm: it must be refused with a message, or read into a model that keeps the kernel's
// invariants and saves again; a crash, a hang or a broken model that reads with success fails
// the test. Saves onto things that are no regular file are refused, and a save that fails
// leaves the model file and its backup as they were.

#include "Gbl/gbl_fys.h"
#include "Gbl/test/gbl_fys_fixture.h"

#include "Err/err_pckg.h"
#include "Err/err_vldr.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Red/red_defs.h"
#include "Red/test/red_check.h"
#include "Sas/sas_defs.h"
#include "Utl/utlfile.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr size_t kBody = 546; // header and marker line
constexpr int kFields[11] = {9, 6, 8, 5, 5, 5, 5, 9, 9, 11, 7};

int32_t
word(const std::string &b, size_t at)
{
  uint32_t u = 0;
  for (int i = 0; i < 4; i++)
    u |= static_cast<uint32_t>(static_cast<unsigned char>(b[at + i])) << (8 * i);
  return static_cast<int32_t>(u);
}

void
set_word(std::string &b, size_t at, int32_t v)
{
  for (int i = 0; i < 4; i++)
    b[at + i] = static_cast<char>(static_cast<uint32_t>(v) >> (8 * i));
}

// The binary topology section: where its headers and records lie.
struct Topology {
  size_t end = 0;                        // byte after the section
  size_t header[11] = {};                // offset of each pool header
  std::vector<std::vector<size_t>> recs; // per kind, offset of each record's field count
  int max_id = 0;
};

Topology
parse_topology(const std::string &b)
{
  Topology t;
  size_t at = kBody + 4;
  int used[11];
  for (int k = 0; k < 11; k++, at += 16) {
    t.header[k] = at;
    used[k] = word(b, at + 8);
    t.max_id = std::max(t.max_id, word(b, at + 4));
  }
  t.recs.resize(11);
  for (int k = 0; k < 11; k++) {
    at += 4;
    for (int r = 0; r < used[k]; r++) {
      t.recs[k].push_back(at);
      at += 4 * (1 + static_cast<size_t>(kFields[k]));
    }
  }
  t.end = at;
  return t;
}

// The offset of field f (0 the id) of record r of kind k.
size_t
field_at(const Topology &t, int k, int r, int f)
{
  return t.recs[k][static_cast<size_t>(r)] + 4 + 4 * static_cast<size_t>(f);
}

// What became of one damaged file.
enum Outcome {
  READ_CONSISTENT = 10, // read, keeps every invariant and saves again
  READ_BROKEN = 11,     // read with success but broken: the fault this guards against
  REFUSED = 12,         // refused with a message
  REFUSED_SILENTLY = 13,
  HUNG = 14,
  CRASHED = 15
};

struct ChildRun {
  Outcome outcome;
  std::string out; // what the child printed
};

std::string g_message_file;

void
report_to_stdout(const char *report)
{
  printf("%s\n", report);
}

// Reads the file in a child with an alarm; the child's printing goes to a file.
ChildRun
read_in_child(const std::string &file, int ascii, const std::string &dir)
{
  const std::string out = dir + "/child.out", again = dir + "/again";
  fflush(stdout);
  const pid_t pid = fork();
  if (pid == 0) {
    alarm(20);
    if (!freopen(out.c_str(), "w", stdout))
      _exit(CRASHED);
    err_user_action_routine(report_to_stdout);
    gbl_vldrreset();
    int vers[2];
    const int ok = gbl_read_fys(file.c_str(), vers, ascii);
    if (ok) {
      const bool sound = red_check_report().empty() && gbl_write_fys(again.c_str(), "", ascii) == 1;
      fflush(stdout);
      _exit(sound ? READ_CONSISTENT : READ_BROKEN);
    }
    fflush(stdout);
    const bool said = ftell(stdout) > 0;
    _exit(said ? REFUSED : REFUSED_SILENTLY);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ChildRun run{CRASHED, gbl_fys_slurp(out)};
  if (WIFSIGNALED(status))
    run.outcome = WTERMSIG(status) == SIGALRM ? HUNG : CRASHED;
  else if (WIFEXITED(status) && WEXITSTATUS(status) >= READ_CONSISTENT &&
           WEXITSTATUS(status) <= REFUSED_SILENTLY)
    run.outcome = static_cast<Outcome>(WEXITSTATUS(status));
  unlink(out.c_str());
  unlink(again.c_str());
  unlink((again + ".bck").c_str());
  return run;
}

// The seeded mutations: a link set to another valid id, a kind changed, a link zeroed, numbers
// deleted and duplicated, truncations and stray bytes.
class Mutator {
public:
  Mutator(const std::string &good, int ascii, unsigned seed)
      : good_(good), ascii_(ascii), rng_(seed)
  {
    if (ascii) {
      for (size_t i = kBody; i < good.size(); i++)
        if ((isdigit(static_cast<unsigned char>(good[i])) || good[i] == '-') &&
            (i == kBody || isspace(static_cast<unsigned char>(good[i - 1])))) {
          size_t j = i + 1;
          while (j < good.size() && !isspace(static_cast<unsigned char>(good[j])))
            j++;
          tokens_.push_back({i, j - i});
        }
      max_id_ = 60;
    } else {
      topo_ = parse_topology(good);
      max_id_ = topo_.max_id;
    }
  }

  std::string next(std::string *what)
  {
    std::string b = good_;
    return ascii_ ? text(b, what) : binary(b, what);
  }

private:
  const std::string &good_;
  int ascii_;
  std::mt19937 rng_;
  Topology topo_;
  std::vector<std::pair<size_t, size_t>> tokens_;
  int max_id_ = 0;

  int pick(int lo, int hi)
  {
    return std::uniform_int_distribution<int>(lo, hi)(rng_);
  }

  // A word of the topology section's records, whose value passes the test.
  template <class Test> size_t topology_word(const std::string &b, Test test)
  {
    const size_t first = topo_.header[0], words = (topo_.end - first) / 4;
    for (int tries = 0; tries < 200; tries++) {
      const size_t at = first + 4 * static_cast<size_t>(pick(0, static_cast<int>(words) - 1));
      if (test(word(b, at)))
        return at;
    }
    return first;
  }

  std::string binary(std::string &b, std::string *what)
  {
    switch (pick(0, 6)) {
    case 0: {
      const size_t at = topology_word(b, [&](int32_t v) { return v >= 1 && v <= max_id_; });
      set_word(b, at, pick(1, max_id_));
      *what = "link to another id";
      break;
    }
    case 1: {
      const size_t at = topology_word(b, [](int32_t v) { return v >= 0 && v <= 10; });
      set_word(b, at, pick(0, 10));
      *what = "kind changed";
      break;
    }
    case 2: {
      const size_t at = topology_word(b, [](int32_t v) { return v != 0; });
      set_word(b, at, 0);
      *what = "link zeroed";
      break;
    }
    case 3:
      b.resize(static_cast<size_t>(pick(0, static_cast<int>(b.size()) - 1)));
      *what = "truncated";
      break;
    case 4: {
      const size_t at =
          static_cast<size_t>(pick(static_cast<int>(kBody), static_cast<int>(b.size()) - 1));
      b[at] = static_cast<char>(pick(0, 255));
      *what = "stray byte";
      break;
    }
    case 5: {
      const size_t at =
          kBody + 4 * static_cast<size_t>(pick(0, static_cast<int>((b.size() - kBody) / 4) - 1));
      b.insert(at, b.substr(at, 4));
      *what = "word duplicated";
      break;
    }
    default: {
      const size_t at =
          kBody + 4 * static_cast<size_t>(pick(0, static_cast<int>((b.size() - kBody) / 4) - 1));
      b.erase(at, 4);
      *what = "word deleted";
      break;
    }
    }
    return b;
  }

  std::string text(std::string &b, std::string *what)
  {
    const auto &tok = tokens_[static_cast<size_t>(pick(0, static_cast<int>(tokens_.size()) - 1))];
    const std::string number = b.substr(tok.first, tok.second);
    switch (pick(0, 5)) {
    case 0:
      b.replace(tok.first, tok.second, std::to_string(pick(1, max_id_)));
      *what = "number changed";
      break;
    case 1:
      b.replace(tok.first, tok.second, std::to_string(pick(0, 10)));
      *what = "kind changed";
      break;
    case 2:
      b.replace(tok.first, tok.second, "0");
      *what = "number zeroed";
      break;
    case 3:
      b.erase(tok.first, tok.second);
      *what = "number deleted";
      break;
    case 4:
      b.insert(tok.first, number + (pick(0, 1) ? " " : "\n"));
      *what = "number duplicated";
      break;
    default:
      b.resize(static_cast<size_t>(pick(0, static_cast<int>(b.size()) - 1)));
      *what = "truncated";
      break;
    }
    return b;
  }
};

class GblFysDamage : public GblFysTest {
protected:
  // The model saved in the form; its bytes.
  std::string saved(int ascii)
  {
    gbl_vldrreset();
    gbl_fys_build_model(check);
    const std::string f = path(ascii ? "good.afys" : "good.fys");
    EXPECT_EQ(gbl_write_fys(f.c_str(), "damage", ascii), 1);
    return gbl_fys_slurp(f);
  }

  // Runs n mutations of each form; returns the tally of outcomes.
  std::map<Outcome, int> mutate(int n, unsigned seed)
  {
    std::map<Outcome, int> tally;
    for (int ascii : {0, 1}) {
      const std::string good = saved(ascii);
      Mutator m(good, ascii, seed + static_cast<unsigned>(ascii));
      const std::string file = path("damaged");
      for (int i = 0; i < n; i++) {
        std::string what;
        const std::string bad = m.next(&what);
        gbl_fys_spit(file, bad);
        const ChildRun run = read_in_child(file, ascii, dir_);
        tally[run.outcome]++;
        if (run.outcome != READ_CONSISTENT && run.outcome != REFUSED) {
          // GBL_DAMAGE_KEEP names a file that keeps the first failing input for a closer look.
          if (const char *keep = getenv("GBL_DAMAGE_KEEP"))
            gbl_fys_spit(keep, bad);
          ADD_FAILURE() << (ascii ? "ascii" : "binary") << " mutation " << i << " (" << what
                        << ") gave outcome " << run.outcome << "\n"
                        << run.out.substr(0, 2000);
          return tally;
        }
      }
    }
    return tally;
  }
};

// Targeted damage of the binary topology section, each refused naming what is wrong.
TEST_F(GblFysDamage, StructuralDamageIsRefusedNamingTheRecord)
{
  const std::string good = saved(0);
  const Topology t = parse_topology(good);
  ASSERT_GT(t.recs[9].size(), 4u);
  ASSERT_GT(t.recs[3].size(), 2u);
  // Kinds: 2 shell, 3 face, 7 face use, 8 loop use, 9 edge use, 10 vertex use.
  const int32_t face2 = word(good, field_at(t, 3, 2, 0));
  const int32_t eu1 = word(good, field_at(t, 9, 1, 0));
  struct Case {
    const char *what;
    std::function<void(std::string &)> damage;
    const char *message;
  } cases[] = {
      {"used count above the ids issued",
       [&](std::string &b) { set_word(b, t.header[5] + 8, word(b, t.header[5] + 4) + 1); },
       "pool header"},
      {"field count of a record", [&](std::string &b) { set_word(b, t.recs[6][0], 6); },
       "field count"},
      {"id given twice",
       [&](std::string &b) { set_word(b, field_at(t, 3, 1, 0), word(b, field_at(t, 3, 0, 0))); },
       "FACE record"},
      {"shell down kind a face", [&](std::string &b) { set_word(b, field_at(t, 2, 0, 5), 3); },
       "SHELL record"},
      {"loop use down kind a loop use",
       [&](std::string &b) { set_word(b, field_at(t, 8, 0, 7), 8); }, "LOOPUSE record"},
      {"edge use up kind a face use", [&](std::string &b) { set_word(b, field_at(t, 9, 0, 6), 7); },
       "EDGEUSE record"},
      {"vertex use up kind a vertex",
       [&](std::string &b) { set_word(b, field_at(t, 10, 0, 5), 6); }, "VERTEXUSE record"},
      {"face ring link zeroed", [&](std::string &b) { set_word(b, field_at(t, 3, 0, 1), 0); },
       "face ring"},
      {"face ring short-cut into a cycle",
       [&](std::string &b) { set_word(b, field_at(t, 3, 0, 1), face2); },
       "damaged topology section"},
      {"edge-use ring closed on itself",
       [&](std::string &b) { set_word(b, field_at(t, 9, 0, 8), eu1); }, "damaged topology section"},
      {"edge use its own mate", [&](std::string &b) { set_word(b, field_at(t, 9, 1, 2), eu1); },
       "edge use"},
      {"link to an id no record fills",
       [&](std::string &b) {
         set_word(b, t.header[3] + 4, word(b, t.header[3] + 4) + 1);
         set_word(b, field_at(t, 3, 0, 1), word(b, t.header[3] + 4));
       },
       "free descriptor"},
      {"truncated in the records", [&](std::string &b) { b.resize(t.recs[9][2] + 6); }, "ioREAD"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    std::string bad = good;
    c.damage(bad);
    gbl_fys_spit(path("bad"), bad);
    const ChildRun run = read_in_child(path("bad"), 0, dir_);
    EXPECT_EQ(run.outcome, REFUSED) << run.out;
    EXPECT_NE(run.out.find(c.message), std::string::npos) << run.out;
  }
  // Nothing of a refused file stays in memory.
  std::string bad = good;
  set_word(bad, field_at(t, 9, 0, 6), 7);
  gbl_fys_spit(path("bad"), bad);
  gbl_vldrreset();
  int vers[2];
  testing::internal::CaptureStdout();
  EXPECT_EQ(gbl_read_fys(path("bad").c_str(), vers, 0), 0);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(red_i_emptydb(), 1);
}

// In the ASCII form a value of the simulation tables deleted or added on its line fails the
// read instead of shifting the values after it; so does a value added to or taken from a
// record line of the topology section.
TEST_F(GblFysDamage, AsciiTableValuesStandOneALine)
{
  const std::string good = saved(1);
  // The last value of the file (the last group record's): a value added after it on its line
  // would otherwise be left over unread, and the file would read as if whole.
  ASSERT_EQ(good.back(), '\n');
  const size_t at = good.rfind('\n', good.size() - 2) + 1, end = good.size() - 1;
  const std::string value = good.substr(at, end - at);
  ASSERT_FALSE(value.empty());
  struct Case {
    const char *what;
    std::string bytes;
  } cases[] = {
      {"value duplicated on its line", good.substr(0, at) + value + " " + value + good.substr(end)},
      {"value deleted from its line", good.substr(0, at) + good.substr(end)},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    gbl_fys_spit(path("bad"), c.bytes);
    const ChildRun run = read_in_child(path("bad"), 1, dir_);
    EXPECT_EQ(run.outcome, REFUSED) << run.out;
  }
  // The topology section holds a record a line: the first model record with a value added,
  // and with one taken away, is refused where its line ends.
  const size_t model = good.find("\n\n0\n") + 4, model_end = good.find('\n', model);
  ASSERT_EQ(good.compare(model, 2, "9 "), 0);
  const std::string topology_cases[] = {good.substr(0, model_end) + "0 " + good.substr(model_end),
                                        good.substr(0, good.rfind(' ', model_end - 2)) +
                                            good.substr(model_end - 1)};
  for (const std::string &bytes : topology_cases) {
    gbl_fys_spit(path("bad"), bytes);
    const ChildRun run = read_in_child(path("bad"), 1, dir_);
    EXPECT_EQ(run.outcome, REFUSED) << run.out;
    EXPECT_NE(run.out.find("ioFSCANF1 macro failed in red_read_data()"), std::string::npos)
        << run.out;
  }
  gbl_fys_spit(path("bad"), good);
  EXPECT_EQ(read_in_child(path("bad"), 1, dir_).outcome, READ_CONSISTENT);
}

// Seeded mutations of both forms: refused with a message, or read into a sound model.
// GBL_DAMAGE_MUTATIONS sets the number of mutations (the long run makes 10,000) and
// GBL_DAMAGE_SEED the seed.
TEST_F(GblFysDamage, MutatedFilesAreRefusedOrReadSound)
{
  int n = 150;
  if (const char *env = getenv("GBL_DAMAGE_MUTATIONS"))
    n = atoi(env) / 2;
  const auto t0 = std::chrono::steady_clock::now();
  unsigned seed = 20310108u;
  if (const char *env = getenv("GBL_DAMAGE_SEED"))
    seed = static_cast<unsigned>(strtoul(env, nullptr, 10));
  const std::map<Outcome, int> tally = mutate(n, seed);
  const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  printf("%d mutations in %.1f s: %d refused with a message, %d read sound, %d other\n", 2 * n,
         secs, tally.count(REFUSED) ? tally.at(REFUSED) : 0,
         tally.count(READ_CONSISTENT) ? tally.at(READ_CONSISTENT) : 0,
         2 * n - (tally.count(REFUSED) ? tally.at(REFUSED) : 0) -
             (tally.count(READ_CONSISTENT) ? tally.at(READ_CONSISTENT) : 0));
}

// Single bit flips of the binary form that leave the topology closed but unlink an entity from
// the record of its level (an attribute number turned into another one's): refused naming the
// entity, where they used to be read and to fail at the first use of that record.
TEST_F(GblFysDamage, EntityWithoutTheRecordOfItsLevelIsRefused)
{
  const std::string good = saved(0);
  struct Case {
    size_t at;
    unsigned char before, bit;
    const char *message;
  } cases[] = {{45274, 070, 0x80, "edge 40 of level 1 has no record of its level"},
               {37688, 0, 0x80, "vertex 36 of level 2 has no record of its level"},
               {30665, 0, 0x01, "vertex 18 of level 5 has no record of its level"},
               {29605, 0, 0x01, "face 32 of level 5 has no record of its level"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.message);
    ASSERT_LT(c.at, good.size());
    ASSERT_EQ(static_cast<unsigned char>(good[c.at]), c.before) << "the model's layout changed";
    std::string bad = good;
    bad[c.at] = static_cast<char>(bad[c.at] ^ c.bit);
    gbl_fys_spit(path("bad"), bad);
    const ChildRun run = read_in_child(path("bad"), 0, dir_);
    EXPECT_EQ(run.outcome, REFUSED) << run.out;
    EXPECT_NE(run.out.find(std::string("damaged model: ") + c.message), std::string::npos)
        << run.out;
  }
}

// Single words of the attribute section that the topology and the records of the levels do not
// show: a link to the next level turned into an id the file does not hold (it used to become
// an empty link), the kind of a parent link turned into no kind (its raw number used to be
// taken for an address), and the level of a model turned into none or into another model's.
// Each is refused saying what it names.
TEST_F(GblFysDamage, AttributeLinksAndLevelsThatNameNothingAreRefused)
{
  struct Case {
    int ascii;
    std::function<bool(std::string &)> damage;
    const char *message;
  } cases[] = {
      {0,
       [](std::string &b) {
         return word(b, 42382) == 6 && (set_word(b, 42382, -1540230694), true);
       },
       "an attribute record names region -1540230694, which the file does not hold there"},
      {0, [](std::string &b) { return b[29636] == 0 && (b[29636] = 2, true); },
       "an attribute record names entity 39 as one of kind 131075, which it cannot hold"},
      {0,
       [](std::string &b) {
         return word(b, 29266) == 3 && (set_word(b, 29266, -1517636302), true);
       },
       "an attribute record names entity 36 as one of kind -1517636302, which it cannot hold"},
      {0,
       [](std::string &b) {
         return word(b, 35098) == 3 && (set_word(b, 35098, -1188139344), true);
       },
       "model 3 names level -1188139344, which is none of the five"},
      {0, [](std::string &b) { return word(b, 35098) == 3 && (set_word(b, 35098, 2), true); },
       "model 4 names level 2, which another model holds"},
      {1,
       [](std::string &b) {
         const size_t at = b.find("\n13 12 1 272\n6\n");
         return at != std::string::npos && (b.replace(at + 13, 1, "9999"), true);
       },
       "an attribute record names region 9999, which the file does not hold there"},
      {1,
       [](std::string &b) {
         const size_t at = b.find("\n0 12 1 46\n5\n");
         return at != std::string::npos && (b.replace(at + 11, 1, "152"), true);
       },
       "model 1 names level 152, which is none of the five"},
  };
  const std::string good[2] = {saved(0), saved(1)};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.message);
    std::string bad = good[c.ascii];
    ASSERT_TRUE(c.damage(bad)) << "the model's layout changed";
    gbl_fys_spit(path("bad"), bad);
    const ChildRun run = read_in_child(path("bad"), c.ascii, dir_);
    EXPECT_EQ(run.outcome, REFUSED) << run.out;
    EXPECT_NE(run.out.find(std::string("gbl_read_fys(): damaged model: ") + c.message),
              std::string::npos)
        << run.out;
  }
}

// Files that are no model files at all.
TEST_F(GblFysDamage, EmptyFilesDirectoriesAndPipesAreRefusedSayingSo)
{
  gbl_fys_spit(path("empty"), "");
  ASSERT_EQ(mkfifo(path("fifo").c_str(), 0600), 0);
  struct Case {
    std::string file;
    const char *message;
  } cases[] = {{path("empty"), "is empty"},
               {dir_, "is a directory"},
               {path("fifo"), "is not a regular file"},
               {path("huge"), "more than this machine's memory"}};
  // A sparse file one byte longer than the memory can hold: refused before a byte is read.
  {
    const int fd = open(path("huge").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(ftruncate(fd, off_t(UtlFileReadLimit()) + 1), 0);
    close(fd);
  }
  for (const Case &c : cases) {
    SCOPED_TRACE(c.file);
    const ChildRun run = read_in_child(c.file, 0, dir_);
    EXPECT_EQ(run.outcome, REFUSED) << run.out;
    EXPECT_NE(run.out.find(c.message), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("version 0"), std::string::npos) << run.out;
  }
  // A version-1 file is refused with its line ended.
  std::string v1 = saved(0);
  v1.replace(203, 5, "01.05");
  gbl_fys_spit(path("v1"), v1);
  const ChildRun run = read_in_child(path("v1"), 0, dir_);
  EXPECT_EQ(run.outcome, REFUSED);
  EXPECT_NE(run.out.find("Cannot restart from Version 0 or 1 files.\n"), std::string::npos)
      << run.out;
}

// A save onto a link to a device, onto a pipe or onto a directory is refused at once.
TEST_F(GblFysDamage, SavesOntoDevicesPipesAndDirectoriesAreRefused)
{
  gbl_fys_build_model(check);
  ASSERT_EQ(symlink("/dev/zero", path("zero").c_str()), 0);
  ASSERT_EQ(mkfifo(path("fifo").c_str(), 0600), 0);
  ASSERT_EQ(mkdir(path("dir").c_str(), 0700), 0);
  for (const char *n : {"zero", "fifo", "dir"}) {
    SCOPED_TRACE(n);
    const std::string file = path(n);
    fflush(stdout);
    const pid_t pid = fork();
    if (pid == 0) {
      alarm(10);
      if (!freopen("/dev/null", "w", stdout))
        _exit(3);
      _exit(gbl_write_fys(file.c_str(), "", 0) == 0 ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    struct stat st;
    EXPECT_NE(stat((file + ".bck").c_str(), &st), 0) << "no backup is made of it";
  }
  // A link to a model file stays a link, and the file it names is replaced.
  ASSERT_EQ(gbl_write_fys(path("real").c_str(), "one", 0), 1);
  const std::string first = gbl_fys_slurp(path("real"));
  ASSERT_EQ(symlink("real", path("link").c_str()), 0);
  ASSERT_EQ(gbl_write_fys(path("link").c_str(), "two", 0), 1);
  struct stat st;
  ASSERT_EQ(lstat(path("link").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_FALSE(gbl_fys_slurp(path("real")) == first);
  EXPECT_TRUE(gbl_fys_slurp(path("link.bck")) == first);
}

// A save that fails for want of room leaves the model file and its backup byte-identical:
// on a small file system where one can be mounted, else with a file-size limit that lets the
// backup through but not the larger new file.
TEST_F(GblFysDamage, FailedSaveKeepsTheFileAndItsBackup)
{
  for (const bool on_tmpfs : {false, true}) {
    SCOPED_TRACE(on_tmpfs ? "full file system" : "file-size limit");
    const std::string room = path(on_tmpfs ? "tmpfs" : "limit");
    ASSERT_EQ(mkdir(room.c_str(), 0700), 0);
    if (on_tmpfs && mount("tmpfs", room.c_str(), "tmpfs", 0, "size=256k") != 0) {
      printf("no file system can be mounted here: the limit stands for it\n");
      continue;
    }
    const std::string file = room + "/model.fys", bck = file + ".bck";
    gbl_vldrreset();
    gbl_fys_build_model(check);
    ASSERT_EQ(gbl_write_fys(file.c_str(), "first", 0), 1);
    ASSERT_EQ(gbl_write_fys(file.c_str(), "second", 0), 1);
    const std::string before = gbl_fys_slurp(file), before_bck = gbl_fys_slurp(bck);
    ASSERT_FALSE(before_bck.empty());
    ASSERT_FALSE(before == before_bck);
    // A larger model: two more levels.
    red_build_cube(SDV_MODEL, check);
    red_build_cube(SDM_MODEL, check);
    if (on_tmpfs) {
      // Fill the file system, then free room for the backup and a page or two, not for the
      // larger file.
      const std::string filler = room + "/filler";
      const int fd = open(filler.c_str(), O_WRONLY | O_CREAT, 0600);
      ASSERT_GE(fd, 0);
      const std::string page(4096, 'x');
      off_t size = 0;
      while (write(fd, page.data(), page.size()) == static_cast<ssize_t>(page.size()))
        size += static_cast<off_t>(page.size());
      const off_t free_up = static_cast<off_t>(before.size()) + 8192;
      ASSERT_EQ(ftruncate(fd, size > free_up ? size - free_up : 0), 0);
      close(fd);
    }
    fflush(stdout);
    const pid_t pid = fork();
    if (pid == 0) {
      alarm(20);
      if (!freopen("/dev/null", "w", stdout))
        _exit(3);
      if (!on_tmpfs) {
        // The backup (the size of the old file) fits under the limit, the new file does not.
        signal(SIGXFSZ, SIG_IGN);
        const rlim_t limit = static_cast<rlim_t>(before.size()) + 16;
        struct rlimit rl = {limit, limit};
        setrlimit(RLIMIT_FSIZE, &rl);
      }
      _exit(gbl_write_fys(file.c_str(), "third", 0) == 0 ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the save must fail and say so; status " << status;
    EXPECT_TRUE(gbl_fys_slurp(file) == before) << "the model file changed";
    EXPECT_TRUE(gbl_fys_slurp(bck) == before_bck) << "the backup changed";
    if (on_tmpfs)
      umount(room.c_str());
  }
}

} // namespace
