// Wall time, peak memory, equation count and the error against the closed form of each of the
// four solver programs on the same generated decks: the thick-walled sphere octant with 8-node
// elements at growing divisions, and the penny crack (crack plane as a symmetry plane). Each
// run goes through the program checks' drivers (tul_exact, tul_crack), which write the deck,
// start the program and compare its files; the figures are those of the whole run. The penny
// crack runs both as a symmetry-plane quarter and with coincident crack faces, the latter also
// with quarter-point elements on the crack only (quad_front).
//
//   bench_solver_programs [largest sphere divisions (default 6)] [work directory]
//                         [largest divisions for tul_ooc_qr (default: the same)]
//
// Ten divisions give about 10,700 equations; the out-of-core QR program takes far longer than
// the others there, hence its own limit.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

struct Outcome {
  int status = -1;
  double seconds = 0.0;
  long peak_kb = 0;
  int equations = 0;
  std::string error;
};

// Runs the words with standard output read back through a pipe.
Outcome
run(const std::vector<std::string> &words)
{
  Outcome o;
  int fd[2];
  if (pipe(fd) != 0)
    return o;
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(fd[1], 1);
    close(fd[0]);
    close(fd[1]);
    std::vector<char *> argv;
    for (const std::string &w : words)
      argv.push_back(const_cast<char *>(w.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(fd[1]);
  std::string text;
  char buf[65536];
  ssize_t k;
  while ((k = read(fd[0], buf, sizeof buf)) > 0)
    text.append(buf, static_cast<size_t>(k));
  close(fd[0]);
  int status = 0;
  struct rusage usage {};
  if (wait4(pid, &status, 0, &usage) < 0)
    return o;
  o.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  o.peak_kb = usage.ru_maxrss;
  o.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  const char *eq = strstr(text.c_str(), "Equations = ");
  if (eq)
    o.equations = atoi(eq + 12);
  // The checkers' result lines carry "largest relative error <value>".
  size_t at = 0;
  while ((at = text.find("largest relative error ", at)) != std::string::npos) {
    at = text.find_first_of("0123456789", at + 23);
    if (at == std::string::npos)
      break;
    o.error += (o.error.empty() ? "" : " ") + text.substr(at, text.find_first_of(" \n", at) - at);
  }
  return o;
}

} // namespace

int
main(int argc, char **argv)
{
  const int largest = argc > 1 ? atoi(argv[1]) : 6;
  std::string dir = argc > 2 ? argv[2] : "";
  const int largest_qr = argc > 3 ? atoi(argv[3]) : largest;
  if (dir.empty()) {
    char tmpl[] = "/tmp/bench_solver_programs.XXXXXX";
    if (!mkdtemp(tmpl))
      return 1;
    dir = tmpl;
  }
  if (chdir(dir.c_str()) != 0)
    return 1;
  const struct {
    const char *name, *path;
  } programs[] = {{"tul_gauss", TUL_GAUSS},
                  {"tul_ooc_qr", TUL_OOC_QR},
                  {"tul_inc_iter", TUL_INC_ITER},
                  {"tul_ooc_iter", TUL_OOC_ITER}};
  printf("%-14s %-16s %9s %10s %10s  %s\n", "program", "deck", "equations", "seconds", "peak MB",
         "errors against the closed form");
  for (int m = 2; m <= largest; m += (m < 6 ? 2 : 1)) {
    for (const auto &p : programs) {
      if (m > largest_qr && strcmp(p.name, "tul_ooc_qr") == 0)
        continue;
      const Outcome o = run({TUL_EXACT, "run", p.path, "sphere", "quad", std::to_string(m)});
      printf("%-14s sphere quad %-4d %9d %10.2f %10.1f  %s%s\n", p.name, m, o.equations, o.seconds,
             o.peak_kb / 1024.0, o.error.c_str(), o.status ? "  (failed)" : "");
      fflush(stdout);
    }
  }
  // The symmetry-plane quarter has no crack elements for quad_front to keep: only the pair
  // model runs with it (8-node elements on the crack faces, 4-node elsewhere).
  for (const char *problem : {"penny_sym", "penny_pair"})
    for (const char *order : {"linear", "quad", "quad_front"}) {
      const bool front = strcmp(order, "quad_front") == 0;
      if (front && strcmp(problem, "penny_pair") != 0)
        continue;
      for (const auto &p : programs) {
        // A K tolerance makes the checker report K_I from the quarter points.
        const char *tolerance = strcmp(order, "linear") != 0 ? "100:100" : "100";
        std::vector<std::string> words = {TUL_CRACK, "run", p.path, problem, front ? "quad" : order,
                                          tolerance};
        if (front)
          words.push_back(order);
        const Outcome o = run(words);
        printf("%-14s %-10s %-10s %9d %10.2f %10.1f  %s%s\n", p.name, problem, order, o.equations,
               o.seconds, o.peak_kb / 1024.0, o.error.c_str(), o.status ? "  (failed)" : "");
        fflush(stdout);
      }
    }
  return 0;
}
