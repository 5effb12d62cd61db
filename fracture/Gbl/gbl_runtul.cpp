// The solver run and the import of its results. Children are started with fork and execvp
// on an argument vector (no shell); the interactive run does not wait, but its children are
// collected by id without blocking, so that a caller waiting for its own child never takes
// one of them, and a collected child that failed is reported.
#include "Gbl/gbl_runtul.h"

#include "Ait/ait.h"
#include "Err/err_pckg.h"
#include "Gbl/gbl_tulio.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Gbl/gbl_vldrio.h"
#include "Pos/pos_query.h"
#include "Pos/pos_sup.h"
#include "Uik/uik_global.h"
#include "Utl/utl_echo.h"

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kMaxPending = 64;
constexpr int kProgramRoom = 64;

struct RunState {
  pid_t pending[kMaxPending];              ///< children of the interactive run not collected yet
  char program[kMaxPending][kProgramRoom]; ///< the program each of them runs
  int num_pending;
};
RunState run_state = {};

// The signals a waiting caller passes on to its solver's process group.
constexpr int kForwarded[] = {SIGINT, SIGTERM, SIGHUP};

// Who starts the child and the line that follows a failure to make or start it.
const char *child_caller = "gbl_runtul";
const char *child_exec_failed = "Failed trying to exec TUL from VELDRIX !";
const char *child_fork_failed = "Failed trying to fork TUL from VELDRIX !";

// The child being waited for and the last signal passed on to it; written by the handler,
// which may run on another thread of the program than the waiting one.
static_assert(std::atomic<int>::is_always_lock_free);
std::atomic<int> waited_child{0};
std::atomic<int> forwarded_signal{0};

extern "C" void
forward_to_solver(int sig)
{
  // The signal is noted before the child is looked at: a waiter that makes the child known
  // after this looks at the note and passes the signal on itself.
  forwarded_signal = sig;
  const pid_t child = static_cast<pid_t>(waited_child.load());
  if (child > 0)
    kill(-child, sig);
}

// The child's side of the start: a process group of its own, so that the caller's signals reach
// the solver and whatever it starts, and death with its parent, so that a killed caller leaves
// no solver renaming results behind it. A parent that died before the request took hold is seen
// through getppid().
void
start_child(char **words, pid_t parent)
{
  setpgid(0, 0);
  if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != parent)
    _exit(1);
  // A signal passed on before the exec, still held, must act as it will on the solver: the
  // caller's handler goes first (the exec would reset it, and keeps ignored signals ignored).
  for (int sig : kForwarded) {
    struct sigaction cur {};
    if (sigaction(sig, nullptr, &cur) == 0 && cur.sa_handler == forward_to_solver)
      std::signal(sig, SIG_DFL);
  }
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  execvp(words[0], words);
  const std::string what = std::string("execvp in ") + child_caller;
  perror(what.c_str());
  fprintf(stderr, "%s\n", child_exec_failed);
  fflush(stderr);
  _exit(1);
}

// fork and start_child; the forwarded signals are held from before the fork until the caller
// knows the child's id, so that none is lost or sent to a group that does not exist yet.
int
spawn(const std::vector<std::string> &argv, pid_t *pid, sigset_t *held)
{
  if (argv.empty())
    return 0;
  for (const std::string &w : argv)
    printf("%s ", w.c_str());
  printf("\n");
  // Nothing buffered may be written twice by the child.
  fflush(stdout);
  fflush(stderr);
  std::vector<char *> words;
  for (const std::string &w : argv)
    words.push_back(const_cast<char *>(w.c_str()));
  words.push_back(nullptr);
  sigset_t block;
  sigemptyset(&block);
  for (int sig : kForwarded)
    sigaddset(&block, sig);
  sigprocmask(SIG_BLOCK, &block, held);
  const pid_t parent = getpid();
  const pid_t child = fork();
  if (child < 0) {
    sigprocmask(SIG_SETMASK, held, nullptr);
    const std::string what = std::string("fork in ") + child_caller;
    perror(what.c_str());
    fprintf(stderr, "%s\n", child_fork_failed);
    return 0;
  }
  if (child == 0)
    start_child(words.data(), parent);
  // Both sides set the group, so that it exists whichever runs first.
  setpgid(child, child);
  *pid = child;
  return 1;
}

// The last path component split at dots, empty parts skipped; the directory part apart.
void
split_last_component(const std::string &name, std::string *dir, std::vector<std::string> *parts)
{
  const size_t slash = name.rfind('/');
  *dir = slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
  parts->clear();
  size_t at = 0;
  while (at <= base.size()) {
    const size_t dot = base.find('.', at);
    const std::string part =
        base.substr(at, dot == std::string::npos ? std::string::npos : dot - at);
    if (!part.empty())
      parts->push_back(part);
    if (dot == std::string::npos)
      break;
    at = dot + 1;
  }
}

// dir, then the first part and every later one up to the stop word, joined by dots; "" when no
// part is left.
std::string
name_before(const std::string &name, const char *stop, const char *extension)
{
  std::string dir;
  std::vector<std::string> parts;
  split_last_component(name, &dir, &parts);
  if (parts.empty())
    return std::string();
  std::string out = dir + parts[0];
  for (size_t i = 1; i < parts.size() && parts[i] != stop; i++)
    out += "." + parts[i];
  return out + extension;
}

void
remember_child(pid_t pid, const std::string &program)
{
  gbl_tul_reap();
  if (run_state.num_pending < kMaxPending) {
    snprintf(run_state.program[run_state.num_pending], kProgramRoom, "%s", program.c_str());
    run_state.pending[run_state.num_pending++] = pid;
  }
}

// How a collected child of the interactive run ended, when it failed: printed by the echo rule
// and shown on the message line, where the program has one.
void
report_end(const char *program, pid_t pid, int st)
{
  char text[160];
  if (WIFEXITED(st) && WEXITSTATUS(st) != 0)
    snprintf(text, sizeof text, "%s (process %ld) ended with status %d", program,
             static_cast<long>(pid), WEXITSTATUS(st));
  else if (WIFSIGNALED(st))
    snprintf(text, sizeof text, "%s (process %ld) was ended by signal %d", program,
             static_cast<long>(pid), WTERMSIG(st));
  else
    return;
  utl_echo_printf("%s\n", text);
  if (uikglobal.gbl_message)
    uikglobal.gbl_message(Error, text);
}

void
raise_ait_failure()
{
  err_direct_error(ERR_INFORMATION, "AIT.H", "AIT_NOSUCCESS", "A call to the AIT mechanism \n",
                   "was unsuccessful.", nullptr, ERR_NO_PARAM);
}

// ---- The solution file ----

constexpr int kWordRoom = 128;

enum class Word { end, quit, ues, pes, other };

// The next word; "UES" and "PES" may carry the element number right after them, which then
// goes to *elem with *has_elem set.
Word
next_word(FILE *fp, char word[kWordRoom], int *elem, bool *has_elem)
{
  *has_elem = false;
  if (fscanf(fp, "%127s", word) != 1)
    return Word::end;
  if (strcmp(word, "quit") == 0)
    return Word::quit;
  const bool u = strncmp(word, "UES", 3) == 0, p = strncmp(word, "PES", 3) == 0;
  if (!u && !p)
    return Word::other;
  const char *rest = word + 3;
  if (*rest) {
    // The solver's six-digit field leaves no blank before element numbers of six digits.
    const size_t n = strlen(rest);
    if (n > 9)
      return Word::other;
    for (size_t i = 0; i < n; i++)
      if (!isdigit(static_cast<unsigned char>(rest[i])))
        return Word::other;
    *elem = atoi(rest);
    *has_elem = true;
  }
  return u ? Word::ues : Word::pes;
}

int
kind_of_count(int n)
{
  switch (n) {
  case 3:
    return 0;
  case 4:
    return 1;
  case 6:
    return 2;
  case 8:
    return 3;
  default:
    return -1;
  }
}

// Element number and node count of a record whose keyword was read.
bool
record_head(FILE *fp, bool has_elem, int *elem, int *count)
{
  if (!has_elem && fscanf(fp, "%d ", elem) != 1)
    return false;
  return fscanf(fp, "%d ", count) == 1;
}

enum class Parse { ok, not_real, too_large };

// A real of the solver's files: the decimal and exponent forms, and the form the solver writes
// for an exponent of three digits, the "E" dropped as the Fortran edit descriptor drops it
// (0.8903662+299, 0.1000000-100). A value beyond the range of the stored results (single
// precision) is refused: it would be stored as an infinity.
Parse
parse_real(const char *text, double *value)
{
  char *end = nullptr, full[96];
  double v = strtod(text, &end);
  if (end == text)
    return Parse::not_real;
  if (*end == '+' || *end == '-') {
    for (const char *c = text; c < end; c++)
      if (!isdigit(static_cast<unsigned char>(*c)) && *c != '.' && *c != '+' && *c != '-')
        return Parse::not_real;
    const size_t digits = strlen(end + 1);
    if (digits < 1 || digits > 3)
      return Parse::not_real;
    for (size_t i = 1; i <= digits; i++)
      if (!isdigit(static_cast<unsigned char>(end[i])))
        return Parse::not_real;
    const int n = snprintf(full, sizeof full, "%.*se%s", static_cast<int>(end - text), text, end);
    if (n < 0 || n >= static_cast<int>(sizeof full))
      return Parse::not_real;
    v = strtod(full, &end);
  }
  if (*end != '\0' || std::isnan(v))
    return Parse::not_real;
  if (std::fabs(v) > FLT_MAX)
    return Parse::too_large;
  *value = v;
  return Parse::ok;
}

// The line of the file that holds the reading position (counted from 1).
long
line_at(FILE *fp)
{
  const long pos = ftell(fp);
  if (pos < 0)
    return 0;
  rewind(fp);
  long line = 1;
  for (long i = 0; i < pos; i++) {
    const int c = fgetc(fp);
    if (c == EOF)
      break;
    if (c == '\n')
      line++;
  }
  fseek(fp, pos, SEEK_SET);
  return line;
}

enum class Real { ok, end, bad };

// The next real of the file; a word that is not one is reported with its line by who.
Real
read_real(FILE *fp, double *value, const char *who)
{
  char word[64];
  if (fscanf(fp, "%63s", word) != 1)
    return Real::end;
  switch (parse_real(word, value)) {
  case Parse::ok:
    return Real::ok;
  case Parse::not_real:
    utl_echo_printf("%s: line %ld: \"%s\" is not a number\n", who, line_at(fp), word);
    break;
  case Parse::too_large:
    utl_echo_printf("%s: line %ld: %s is beyond the range of the results\n", who, line_at(fp),
                    word);
    break;
  }
  return Real::bad;
}

Real
read_triples(FILE *fp, int n, double v[8][3])
{
  for (int k = 0; k < n; k++)
    for (int i = 0; i < 3; i++) {
      const Real r = read_real(fp, &v[k][i], "gbl_readtul");
      if (r != Real::ok)
        return r;
    }
  return Real::ok;
}

void
unrecognised(const char *word)
{
  utl_echo_printf(" Unrecognized TUL input %s \n", word);
}

enum class Rec { end, ok, short_read, bad_count, bad_value };

// Reads on to the next record, reporting unrecognised words: its keyword, element number,
// node count and triples. end at "quit" or the end of the file.
Rec
next_record(FILE *fp, Word *key, int *elem, int *count, double v[8][3])
{
  char word[kWordRoom];
  for (;;) {
    bool has_elem = false;
    *key = next_word(fp, word, elem, &has_elem);
    if (*key == Word::end || *key == Word::quit)
      return Rec::end;
    if (*key == Word::other) {
      unrecognised(word);
      continue;
    }
    if (!record_head(fp, has_elem, elem, count))
      return Rec::short_read;
    if (kind_of_count(*count) < 0)
      return Rec::bad_count;
    switch (read_triples(fp, *count, v)) {
    case Real::ok:
      return Rec::ok;
    case Real::bad:
      return Rec::bad_value;
    case Real::end:
      break;
    }
    return Rec::short_read;
  }
}

} // namespace

std::string
gbl_tul_deck_name(const char *tul_file)
{
  return tul_file ? name_before(tul_file, "tul", ".tul") : std::string();
}

int
gbl_tul_argv(const DgbRunTUL *run, const char *deck, std::vector<std::string> *argv)
{
  argv->clear();
  const char *program = "tul_ooc_qr";
  const char *flag = nullptr;
  if (run->solv == 0 && run->core == 0) {
    program = "tul_inc_iter";
    flag = "-CGS";
  } else if (run->solv == 0 && run->core == 1) {
    program = "tul_ooc_iter";
    flag = "-CGS";
  } else if (run->solv == 1 && run->core == 0) {
    program = "tul_gauss";
  }
  argv->push_back(program);
  if (flag)
    argv->push_back(flag);
  if (run->flex == 1)
    argv->push_back("flex");
  if (run->quad == 1 || run->flex == 1)
    argv->push_back("quad");
  if (run->conform == 1)
    argv->push_back("nc");
  if (run->stress_out == 0)
    argv->push_back("nostress");
  argv->push_back("-file");
  argv->push_back(deck ? deck : "");
  return 1;
}

int
gbl_tul_spawn(const std::vector<std::string> &argv, pid_t *pid)
{
  sigset_t held;
  if (spawn(argv, pid, &held) != 1)
    return 0;
  sigprocmask(SIG_SETMASK, &held, nullptr);
  return 1;
}

int
gbl_tul_run_wait(const std::vector<std::string> &argv, int *status)
{
  *status = -1;
  forwarded_signal = 0;
  // An interactive run that has ended is collected now rather than left behind while this
  // caller waits.
  gbl_tul_reap();
  struct sigaction forward {
  }, old[std::size(kForwarded)];
  forward.sa_handler = forward_to_solver;
  sigemptyset(&forward.sa_mask);
  for (int sig : kForwarded)
    sigaddset(&forward.sa_mask, sig);
  sigset_t held;
  pid_t pid = -1;
  // The handlers are in place before the fork; the signals stay held until the child is known.
  sigset_t block;
  sigemptyset(&block);
  for (int sig : kForwarded)
    sigaddset(&block, sig);
  sigset_t before;
  sigprocmask(SIG_BLOCK, &block, &before);
  // A signal the caller ignores (a run under nohup) stays ignored, by both.
  for (size_t i = 0; i < std::size(kForwarded); i++)
    if (sigaction(kForwarded[i], nullptr, &old[i]) == 0 && old[i].sa_handler != SIG_IGN)
      sigaction(kForwarded[i], &forward, nullptr);
  const int started = spawn(argv, &pid, &held);
  if (started == 1) {
    waited_child = pid;
    // A signal taken meanwhile by another thread, before the child was known, still reaches it.
    if (const int sig = forwarded_signal.load())
      kill(-pid, sig);
  }
  sigprocmask(SIG_SETMASK, &before, nullptr);
  int st = 0;
  pid_t got = -1;
  if (started == 1)
    do {
      got = waitpid(pid, &st, 0);
    } while (got < 0 && errno == EINTR);
  sigprocmask(SIG_BLOCK, &block, nullptr);
  waited_child = 0;
  for (size_t i = 0; i < std::size(kForwarded); i++)
    sigaction(kForwarded[i], &old[i], nullptr);
  sigprocmask(SIG_SETMASK, &before, nullptr);
  gbl_tul_reap();
  if (started != 1 || got != pid)
    return 0;
  *status = st;
  return WIFEXITED(st) && WEXITSTATUS(st) == 0 && forwarded_signal == 0 ? 1 : 0;
}

int
gbl_child_run_wait(const std::vector<std::string> &argv,
                   int *status,
                   const char *caller,
                   const char *failed)
{
  const char *old_caller = child_caller, *old_exec = child_exec_failed,
             *old_fork = child_fork_failed;
  child_caller = caller;
  child_exec_failed = child_fork_failed = failed;
  const int r = gbl_tul_run_wait(argv, status);
  child_caller = old_caller;
  child_exec_failed = old_exec;
  child_fork_failed = old_fork;
  return r;
}

int
gbl_tul_interrupted(void)
{
  return forwarded_signal.load();
}

void
gbl_tul_honour_interrupt(void)
{
  const int sig = forwarded_signal.load();
  if (sig == 0 || batch_run)
    return;
  // What the program printed on its way out is not lost if the signal ends it.
  fflush(nullptr);
  raise(sig);
}

void
gbl_tul_reap(void)
{
  int kept = 0;
  for (int i = 0; i < run_state.num_pending; i++) {
    int st = 0;
    const pid_t pid = run_state.pending[i];
    pid_t got = -1;
    do {
      got = waitpid(pid, &st, WNOHANG);
    } while (got < 0 && errno == EINTR);
    if (got == 0) {
      if (kept != i)
        memcpy(run_state.program[kept], run_state.program[i], kProgramRoom);
      run_state.pending[kept++] = pid;
    } else if (got == pid) {
      report_end(run_state.program[i], pid, st);
    }
  }
  run_state.num_pending = kept;
}

int
gbl_tul_pending(void)
{
  return run_state.num_pending;
}

int
gbl_runTUL(const char *model_name)
{
  gbl_tul_reap();
  std::vector<char> file(GBL_FILE_NAME_ROOM, '\0');
  snprintf(file.data(), file.size(), "%s.tul", model_name ? model_name : "");
  DgbRunTUL run{file.data(), 1, 0, 0, 0, 0, 1};
  if (DgbBlockingRunTUL(&run) != 1)
    return 0;
  int none = -1;
  gbl_vldrcurr(SET_ANALTYPE, reinterpret_cast<intptr_t>(&none), 0);
  const std::string deck = gbl_tul_deck_name(run.tul_file);
  FILE *test = deck.empty() ? nullptr : fopen(deck.c_str(), "r");
  if (!test) {
    printf("Could not open .tul file %s \n", deck.c_str());
    printf("Write the .tul file first \n");
    return 0;
  }
  fclose(test);
  std::vector<std::string> argv;
  gbl_tul_argv(&run, deck.c_str(), &argv);
  pid_t pid = -1;
  if (gbl_tul_spawn(argv, &pid) != 1)
    return 0;
  remember_child(pid, argv[0]);
  return 1;
}

int
gbl_run_tul(void)
{
  if (gbl_vldrcurr(TST_EMPTY_DATABASE, 0, 0))
    return 0;
  return gbl_runTUL(gbl_get_cur_file_name()) == 1 ? 1 : 0;
}

int
gbl_check_quad_flag(FILE *fp, int *order)
{
  int largest = 0, smallest = 99;
  Word key = Word::end;
  int elem = 0, count = 0;
  double v[8][3];
  // A record the reader refuses ends the scan; the reader then reports it.
  while (next_record(fp, &key, &elem, &count, v) == Rec::ok) {
    if (count > largest)
      largest = count;
    if (count < smallest)
      smallest = count;
  }
  rewind(fp);
  const bool quadratic = largest == 6 || largest == 8;
  if (quadratic && (smallest == 3 || smallest == 4))
    return 0;
  *order = quadratic ? 1 : 0;
  return 1;
}

int
gbl_readtul(FILE *fp)
{
  for (;;) {
    Word key = Word::end;
    int elem = 0, count = 0;
    double v[8][3];
    switch (next_record(fp, &key, &elem, &count, v)) {
    case Rec::end:
      return 1;
    case Rec::short_read:
      utl_echo_printf("gbl_readtul: the .tulout file ends inside a record\n");
      return 0;
    case Rec::bad_count:
      utl_echo_printf("number of nodes incorrect in .tulout file\n");
      return 0;
    case Rec::bad_value:
      return 0;
    case Rec::ok:
      break;
    }
    const int kind = kind_of_count(count);
    int cnt = 0, conn[AIT_MAX_ELEM_NODES] = {};
    if (AitGetConnectivity(elem, &cnt, conn) != 1)
      return 0;
    // A record of another element shape belongs to another model.
    if (cnt != count) {
      utl_echo_printf("gbl_readtul: element %d has %d nodes, not %d\n", elem, cnt, count);
      return 0;
    }
    static constexpr int slots[3] = {0, 1, 2};
    for (int i = 0; i < cnt; i++) {
      const double *t = v[gbl_tul_stagger[kind][i]];
      const float values[3] = {static_cast<float>(t[0]), static_cast<float>(t[1]),
                               static_cast<float>(t[2])};
      const int st = key == Word::ues ? AitDefineNodeResponse(conn[i], 3, slots, values)
                                      : AitDefineElemResponse(elem, i, 3, slots, values);
      if (st != 1)
        return 0;
    }
  }
}

int
gbl_readtulStress(FILE *fp)
{
  static const char *const fn = "gbl_readtulStress";
  int num_elems = 0, skip[6];
  if (fscanf(fp, "%d %d %d", &num_elems, &skip[0], &skip[1]) != 3) {
    printf("ioFSCANF3 macro failed in %s().\n", fn);
    return 0;
  }
  if (fscanf(fp, "%d %d %d %d", &skip[2], &skip[3], &skip[4], &skip[5]) != 4) {
    printf("ioFSCANF4 macro failed in %s().\n", fn);
    return 0;
  }
  int ait_elems = 0;
  AitGetNumElements(&ait_elems);
  if (num_elems != ait_elems) {
    utl_echo_printf("gbl_readtulStress(): num_ait_elems != num_elems in con-file.\n");
    return 0;
  }
  for (int k = 0; k < num_elems; k++) {
    int elem = 0, count = 0;
    if (fscanf(fp, "%d %d", &elem, &count) != 2) {
      printf("ioFSCANF2 macro failed in %s().\n", fn);
      return 0;
    }
    const int kind = kind_of_count(count);
    if (kind < 0) {
      utl_echo_printf("number of nodes incorrect in .con file\n");
      return 0;
    }
    int cnt = 0, conn[AIT_MAX_ELEM_NODES] = {};
    if (AitGetConnectivity(elem, &cnt, conn) != 1 || cnt != count) {
      utl_echo_printf("gbl_readtulStress(): ait_nnodes != nnodes in con-file.\n");
      return 0;
    }
    aitMat mat = 0;
    float young = 0, poisson = 0, density = 0;
    AitGetTulMatPropNum(elem, &mat);
    AitGetMatProps(mat, &young, &poisson, &density);
    for (int j = 0; j < count; j++) {
      double x[3];
      for (double &c : x) {
        const Real r = read_real(fp, &c, "gbl_readtulStress()");
        if (r == Real::end)
          printf("ioFSCANF3 macro failed in %s().\n", fn);
        if (r != Real::ok)
          return 0;
      }
      float str[6];
      for (float &s : str) {
        double d = 0;
        const Real r = read_real(fp, &d, "gbl_readtulStress()");
        if (r == Real::end)
          printf("ioFSCANF1 macro failed in %s().\n", fn);
        if (r != Real::ok)
          return 0;
        s = static_cast<float>(d);
      }
      float prin[3], sed = 0, tau = 0, mises = 0;
      pos_PrincipalStress(str, prin);
      pos_StrainEnergyDensity(str, &young, &poisson, &sed);
      pos_TauMax(prin, &tau);
      pos_vonMisesStress(str, &mises);
      const float values[12] = {str[0],  str[1],  str[2],  str[3], str[4], str[5],
                                prin[2], prin[1], prin[0], sed,    tau,    mises};
      static constexpr int slots[12] = {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
      if (AitDefineElemResponse(elem, gbl_tul_cw_from_ccw[kind][j], 12, slots, values) != 1)
        return 0;
    }
  }
  return 1;
}

int
gbl_input_tul_file(const char *fname, FILE *fp)
{
  if (!fname || !fp)
    return 0;
  int order = 0;
  if (gbl_check_quad_flag(fp, &order) != 1)
    return 0;
  AitSetGblAnalParams(order, 0);
  gbl_vldrcurr(CLR_AIT_VALID, 0, 0);
  if (AitInitialize(aitSET) != 1) {
    raise_ait_failure();
    return 0;
  }
  if (gbl_readtul(fp) != 1)
    return 0;
  gbl_vldrcurr(SET_ANAL_FILENAME, reinterpret_cast<intptr_t>(fname), 0);
  int result = 1;
  const std::string con = name_before(fname, "tulout", ".con");
  FILE *sf = con.empty() ? nullptr : fopen(con.c_str(), "r");
  if (sf) {
    result = gbl_readtulStress(sf);
    fclose(sf);
  } else {
    utl_echo_printf("gbl_input_tul: Stress-file not found.\n");
  }
  pos_ComputeNormalTraction();
  pos_ComputeCOD();
  return result;
}

int
gbl_input_tul_withname(const char *base)
{
  if (!base)
    return 0;
  for (const char *ext : {".l.tulout", ".q.tulout"}) {
    const std::string name = std::string(base) + ext;
    if (FILE *fp = fopen(name.c_str(), "r")) {
      const int ok = gbl_input_tul_file(name.c_str(), fp);
      fclose(fp);
      return ok;
    }
  }
  return 0;
}

int
gbl_input_tul(void)
{
  if (uikglobal.gbl_message) {
    uikglobal.gbl_message(cLear, "");
    uikglobal.gbl_message(Info, "Read tulout file ");
  }
  // A run from the solver page that failed says so before its files are read.
  gbl_tul_reap();
  if (gbl_vldrcurr(TST_EMPTY_DATABASE, 0, 0))
    return 0;
  FILE *fp = nullptr;
  char fname[GBL_FILE_NAME_ROOM] = {};
  if (gbl_getopen_userfile("tulout", &fp, fname, 1) != 1 || !fp)
    return 0;
  const int ok = gbl_input_tul_file(fname, fp);
  gbl_close_userfile(fp);
  if (ok != 1) {
    int none = -1;
    gbl_vldrcurr(SET_ANALTYPE, reinterpret_cast<intptr_t>(&none), 0);
  }
  return ok;
}
