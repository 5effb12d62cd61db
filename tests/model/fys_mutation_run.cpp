// Single mutations of a saved model file, binary and ASCII: a bit flipped, a 32-bit word (or a
// number) overwritten, a word (or a number) deleted, each somewhere after the header. Every
// damaged file is read in a child under an alarm; a file read with success must keep the
// kernel's invariants (rings, mates, radial cycles, ids), link its five levels as the undamaged
// model does (or differ only by one-way links to live entities, like those the model holds),
// and save again. The counts per form and kind are printed; a file read as good
// whose topology fails, a crash or a hang fails the run.

#include "Gbl/test/gbl_fys_fixture.h"

#include "Err/err_pckg.h"
#include "Gbl/gbl_fys.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Red/test/red_check.h"
#include "Red/test/red_hier_fixture.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr size_t kBody = 546; // header and marker line

enum Outcome : int {
  Refused,
  ReadSound,
  ReadUnchanged,
  ReadRelinked,
  ReadBroken,
  Silent,
  Hung,
  Crashed,
  kOutcomes
};
constexpr const char *kOutcomeNames[kOutcomes] = {
    "refused",     "read sound",       "read as saved", "read relinked",
    "read broken", "refused silently", "hung",          "crashed"};
enum Kind : int { BitFlip, Overwrite, Deletion, kKinds };
constexpr const char *kKindNames[kKinds] = {"bit flips", "word overwrites", "word deletions"};

// A child's exit status says its outcome, above what a sanitizer or an exit(1) could give.
constexpr int kStatusBase = 40;

// What the links between the levels of the undamaged model report: the fixture's model leaves
// some entities without children, so a damaged file must report exactly this, nothing new.
std::string g_levels_of_good;

void
to_stdout(const char *report)
{
  std::printf("%s\n", report);
}

// The lines of a report, sorted.
std::vector<std::string>
lines_of(const std::string &report)
{
  std::vector<std::string> v;
  size_t at = 0;
  for (size_t nl; (nl = report.find('\n', at)) != std::string::npos; at = nl + 1)
    v.push_back(report.substr(at, nl - at));
  if (at < report.size())
    v.push_back(report.substr(at));
  std::sort(v.begin(), v.end());
  return v;
}

// The links between the levels differ from the undamaged model's only where a link the model
// left empty now names a live entity of the right kind on the next level, which the entity
// there does not name back. The fixture's own model holds such one-way links (its GEO faces
// name SDM faces that name no parent), so nothing in the file tells this damage from a link
// the saver wrote; every other difference (a link lost, one to a killed entity) is damage.
bool
only_relinked(const std::string &levels)
{
  const std::vector<std::string> good = lines_of(g_levels_of_good), now = lines_of(levels);
  std::vector<std::string> lost, gained;
  std::set_difference(good.begin(), good.end(), now.begin(), now.end(), std::back_inserter(lost));
  std::set_difference(now.begin(), now.end(), good.begin(), good.end(), std::back_inserter(gained));
  if (lost.size() != gained.size())
    return false;
  for (const std::string &line : lost) {
    std::string want;
    if (line.rfind("no parent: ", 0) == 0)
      want = "parent's child differs: " + line.substr(11);
    else if (line.rfind("no child: ", 0) == 0)
      want = "child's parent differs: " + line.substr(10);
    else
      return false;
    if (std::find(gained.begin(), gained.end(), want) == gained.end())
      return false;
  }
  return true;
}

Outcome
read_in_child(const std::string &file, int ascii, const std::string &dir, const std::string &good)
{
  const std::string out = dir + "/child.out", again = dir + "/again";
  std::fflush(stdout);
  const pid_t pid = fork();
  if (pid == 0) {
    alarm(30);
    if (!std::freopen(out.c_str(), "w", stdout))
      _exit(kStatusBase + Crashed);
    err_user_action_routine(to_stdout);
    gbl_vldrreset();
    int vers[2];
    if (gbl_read_fys(file.c_str(), vers, ascii)) {
      const std::string levels = red_hier_report();
      const bool kept = red_check_report().empty() && gbl_write_fys(again.c_str(), "", ascii) == 1;
      if (!kept || (levels != g_levels_of_good && !only_relinked(levels)))
        _exit(kStatusBase + ReadBroken);
      if (levels != g_levels_of_good)
        _exit(kStatusBase + ReadRelinked);
      // The same model saved again under the test's date and title: the damage changed nothing.
      _exit(kStatusBase + ReadSound);
    }
    std::fflush(stdout);
    _exit(kStatusBase + (std::ftell(stdout) > 0 ? Refused : Silent));
  }
  int status = 0;
  waitpid(pid, &status, 0);
  unlink(out.c_str());
  unlink((again + ".bck").c_str());
  Outcome o = Crashed;
  if (WIFSIGNALED(status))
    o = WTERMSIG(status) == SIGALRM ? Hung : Crashed;
  else if (WIFEXITED(status) && WEXITSTATUS(status) >= kStatusBase &&
           WEXITSTATUS(status) < kStatusBase + kOutcomes)
    o = static_cast<Outcome>(WEXITSTATUS(status) - kStatusBase);
  const std::string saved = o == ReadSound ? gbl_fys_slurp(again) : std::string();
  if (o == ReadSound && saved.size() > kBody && saved.substr(kBody) == good.substr(kBody))
    o = ReadUnchanged;
  unlink(again.c_str());
  return o;
}

// The positions of the numbers of the ASCII form after the header.
std::vector<std::pair<size_t, size_t>>
tokens(const std::string &good)
{
  std::vector<std::pair<size_t, size_t>> t;
  for (size_t i = kBody; i < good.size(); i++)
    if (!std::isspace(static_cast<unsigned char>(good[i])) &&
        std::isspace(static_cast<unsigned char>(good[i - 1]))) {
      size_t j = i;
      while (j < good.size() && !std::isspace(static_cast<unsigned char>(good[j])))
        j++;
      t.push_back({i, j - i});
    }
  return t;
}

std::string
mutated(const std::string &good,
        int ascii,
        Kind kind,
        std::mt19937 &rng,
        const std::vector<std::pair<size_t, size_t>> &toks)
{
  std::string bad = good;
  auto pick = [&rng](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); };
  if (kind == BitFlip) {
    const size_t at = kBody + pick(good.size() - kBody);
    bad[at] = char(bad[at] ^ (1 << pick(8)));
  } else if (!ascii) {
    const size_t words = (good.size() - kBody) / 4;
    const size_t at = kBody + 4 * pick(words);
    if (kind == Overwrite) {
      const uint32_t v = uint32_t(rng());
      for (int b = 0; b < 4; b++)
        bad[at + size_t(b)] = char((v >> (8 * b)) & 0xff);
    } else {
      bad.erase(at, 4);
    }
  } else {
    const auto [at, len] = toks[pick(toks.size())];
    if (kind == Overwrite)
      bad.replace(at, len, std::to_string(std::uniform_int_distribution<int>(-5, 200)(rng)));
    else
      bad.erase(at, len + 1);
  }
  return bad;
}

class FysMutationRun : public GblFysTest {};

// FYS_EXPLAIN names a file (FYS_ASCII=1 for the ASCII form) read here with what the checks say.
TEST_F(FysMutationRun, Explain)
{
  const char *file = std::getenv("FYS_EXPLAIN");
  if (!file)
    GTEST_SKIP();
  int vers[2];
  const int ascii = std::getenv("FYS_ASCII") ? 1 : 0;
  err_user_action_routine(to_stdout);
  const int ok = gbl_read_fys(file, vers, ascii);
  std::printf("read %d\ntopology: %s\nlevels: %s\n", ok, ok ? red_check_report().c_str() : "",
              ok ? red_hier_report().c_str() : "");
}

TEST_F(FysMutationRun, NoDamagedFileReadsAsGoodWithBrokenTopology)
{
  int per_kind = 100;
  if (const char *env = std::getenv("FYS_MUTATIONS"))
    per_kind = std::atoi(env);
  unsigned seed = 20311229u;
  if (const char *env = std::getenv("FYS_SEED"))
    seed = unsigned(std::strtoul(env, nullptr, 10));
  for (int ascii : {0, 1}) {
    gbl_vldrreset();
    gbl_fys_build_model(check);
    const std::string f = path(ascii ? "good.afys" : "good.fys");
    ASSERT_EQ(gbl_write_fys(f.c_str(), "damage", ascii), 1);
    const std::string good = gbl_fys_slurp(f);
    gbl_vldrreset();
    int vers[2];
    ASSERT_EQ(gbl_read_fys(f.c_str(), vers, ascii), 1);
    ASSERT_EQ(red_check_report(), "");
    g_levels_of_good = red_hier_report();
    ASSERT_GT(good.size(), kBody + 64);
    if (const char *keep = std::getenv("FYS_KEEP"))
      gbl_fys_spit(std::string(keep) + ".good." + std::to_string(ascii), good);
    const auto toks = tokens(good);
    std::mt19937 rng(seed + unsigned(ascii));
    for (int k = 0; k < kKinds; k++) {
      int tally[kOutcomes] = {};
      for (int i = 0; i < per_kind; i++) {
        const std::string bad = mutated(good, ascii, Kind(k), rng, toks);
        gbl_fys_spit(path("damaged"), bad);
        const Outcome o = read_in_child(path("damaged"), ascii, dir_, good);
        tally[o]++;
        if (o == ReadBroken || o == Hung || o == Crashed) {
          if (const char *keep = std::getenv("FYS_KEEP"))
            gbl_fys_spit(std::string(keep) + "." + std::to_string(ascii) + "." + std::to_string(k) +
                             "." + std::to_string(i),
                         bad);
          ADD_FAILURE() << (ascii ? "ascii " : "binary ") << kKindNames[k] << " " << i << ": "
                        << kOutcomeNames[o];
        }
      }
      std::printf("%s, %d %s:", ascii ? "ascii" : "binary", per_kind, kKindNames[k]);
      for (int o = 0; o < kOutcomes; o++)
        std::printf(" %d %s%s", tally[o], kOutcomeNames[o], o + 1 < kOutcomes ? "," : "\n");
    }
  }
}

} // namespace
