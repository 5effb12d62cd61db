// tul_ooc_qr beside tul_gauss on the same decks, in one run: each program solves each deck the
// given number of times, the two taking turns. Printed per deck and program: the median and
// the spread (least to largest) of the wall time, of the assembly, of the solution (for
// tul_ooc_qr also the factorization, the time it waited for the coefficient file, and the
// file transfers beside the bytes moved and their rate), and the peak memory; then the ratio
// of the median wall times and the largest difference between the two programs' results as
// printed in the solution files (seven significant digits), relative to the largest result of
// the same kind. The machine's load averages are printed before and after.
//
//   bench_solver_ooc [-np N (default 8)] [-r repetitions (default 3)] [-mem MB] deck.tul ...
//
// Each deck is copied into the working directory's bench_solver_ooc/ (the programs write
// their results next to the deck) and solved with the flags "quad -np N -file".
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

struct Figures {
  int status = -1;
  double wall = 0, assembly = 0, solution = 0, factor = 0, wait = 0, io = 0, mb = 0, peak_mb = 0;
};

double
after(const std::string &text, const char *key)
{
  const size_t at = text.find(key);
  return at == std::string::npos ? NAN : atof(text.c_str() + at + strlen(key));
}

Figures
run(const std::vector<std::string> &words, const std::string &dir)
{
  Figures f;
  int fd[2];
  if (pipe(fd) != 0)
    return f;
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0)
      _exit(126);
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
  for (ssize_t k; (k = read(fd[0], buf, sizeof buf)) > 0;)
    text.append(buf, size_t(k));
  close(fd[0]);
  int status = 0;
  struct rusage usage {};
  if (wait4(pid, &status, 0, &usage) < 0)
    return f;
  f.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  f.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  f.peak_mb = double(usage.ru_maxrss) / 1024.0;
  f.assembly = after(text, " Assembly time = ");
  f.solution = after(text, " Solution time = ");
  f.factor = after(text, " QR times: factorization ");
  f.wait = after(text, "waiting for the file ");
  f.io = after(text, "file transfers ");
  const size_t at = text.find("file transfers ");
  if (at != std::string::npos) {
    const size_t for_at = text.find(" for ", at);
    if (for_at != std::string::npos)
      f.mb = atof(text.c_str() + for_at + 5);
  }
  return f;
}

std::string
spread(std::vector<double> v)
{
  v.erase(std::remove_if(v.begin(), v.end(), [](double x) { return std::isnan(x); }), v.end());
  if (v.empty())
    return "-";
  std::sort(v.begin(), v.end());
  char s[96];
  snprintf(s, sizeof s, "%.2f [%.2f-%.2f]", v[v.size() / 2], v.front(), v.back());
  return s;
}

double
median(std::vector<double> v)
{
  std::sort(v.begin(), v.end());
  return v.empty() ? NAN : v[v.size() / 2];
}

// The numbers of a result file by the section keyword they follow (UES, PES, ...).
std::map<std::string, std::vector<double>>
results(const std::string &path)
{
  std::map<std::string, std::vector<double>> by_kind;
  std::ifstream in(path);
  std::string line, kind = "?";
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string first;
    if (!(words >> first))
      continue;
    if (isalpha(static_cast<unsigned char>(first[0]))) {
      kind = first;
      continue;
    }
    std::istringstream all(line);
    for (double x; all >> x;)
      by_kind[kind].push_back(x);
  }
  return by_kind;
}

double
largest_difference(const std::string &a, const std::string &b, bool *same_shape)
{
  auto ra = results(a), rb = results(b);
  *same_shape = ra.size() == rb.size() && !ra.empty();
  double worst = 0;
  for (const auto &[kind, va] : ra) {
    auto it = rb.find(kind);
    if (it == rb.end() || it->second.size() != va.size()) {
      *same_shape = false;
      continue;
    }
    double scale = 0;
    for (double x : va)
      scale = std::max(scale, std::fabs(x));
    if (scale == 0)
      continue;
    for (size_t k = 0; k < va.size(); k++)
      worst = std::max(worst, std::fabs(va[k] - it->second[k]) / scale);
  }
  return worst;
}

bool
copy_file(const std::string &from, const std::string &to)
{
  std::ifstream in(from, std::ios::binary);
  std::ofstream out(to, std::ios::binary);
  out << in.rdbuf();
  return in.good() || in.eof() ? bool(out) : false;
}

void
print_load(const char *when)
{
  double load[3] = {0, 0, 0};
  getloadavg(load, 3);
  printf("machine load %s: %.1f %.1f %.1f (1, 5, 15 min) on %ld processors\n", when, load[0],
         load[1], load[2], sysconf(_SC_NPROCESSORS_ONLN));
}

} // namespace

int
main(int argc, char **argv)
{
  int np = 8, reps = 3, mem = 0;
  std::vector<std::string> decks;
  for (int i = 1; i < argc; i++) {
    if (!strcmp(argv[i], "-np") && i + 1 < argc)
      np = atoi(argv[++i]);
    else if (!strcmp(argv[i], "-r") && i + 1 < argc)
      reps = atoi(argv[++i]);
    else if (!strcmp(argv[i], "-mem") && i + 1 < argc)
      mem = atoi(argv[++i]);
    else
      decks.push_back(argv[i]);
  }
  if (decks.empty() || np < 1 || reps < 1) {
    fprintf(stderr, "usage: bench_solver_ooc [-np N] [-r repetitions] [-mem MB] deck.tul ...\n");
    return 1;
  }
  print_load("before");
  const std::string work = "bench_solver_ooc";
  mkdir(work.c_str(), 0777);
  const char *programs[2] = {TUL_GAUSS, TUL_OOC_QR};
  const char *names[2] = {"tul_gauss", "tul_ooc_qr"};
  int failures = 0;
  for (size_t d = 0; d < decks.size(); d++) {
    const std::string base = "deck" + std::to_string(d);
    std::string dirs[2];
    for (int p = 0; p < 2; p++) {
      dirs[p] = work + "/" + names[p];
      mkdir(dirs[p].c_str(), 0777);
      if (!copy_file(decks[d], dirs[p] + "/" + base + ".tul")) {
        fprintf(stderr, "cannot copy %s\n", decks[d].c_str());
        return 1;
      }
    }
    std::vector<Figures> figures[2];
    for (int r = 0; r < reps; r++)
      for (int p = 0; p < 2; p++) {
        std::vector<std::string> words = {programs[p], "quad", "-np", std::to_string(np)};
        if (mem > 0) {
          words.push_back("mem");
          words.push_back(std::to_string(mem));
        }
        words.push_back("-file");
        words.push_back(base + ".tul");
        figures[p].push_back(run(words, dirs[p]));
        if (figures[p].back().status != 0) {
          printf("%s failed on %s (status %d)\n", names[p], decks[d].c_str(),
                 figures[p].back().status);
          failures++;
        }
      }
    printf("\n%s, %d threads, %d runs each: median [least-largest] in s of the runs that ended "
           "with status 0, memory in MB\n",
           decks[d].c_str(), np, reps);
    printf("%-11s %-20s %-20s %-20s %-20s %-20s %-20s %-12s %s\n", "program", "wall", "assembly",
           "solution", "factorization", "waiting for file", "file transfers", "moved MB",
           "peak MB");
    for (int p = 0; p < 2; p++) {
      // A run that failed (killed, say) has no figures to give: only the others count.
      auto pick = [&](double Figures::*m) {
        std::vector<double> v;
        for (const Figures &f : figures[p])
          if (f.status == 0)
            v.push_back(f.*m);
        return v;
      };
      const double moved = median(pick(&Figures::mb));
      const double io = median(pick(&Figures::io));
      char rate[64] = "";
      if (p == 1 && io > 0)
        snprintf(rate, sizeof rate, " (%.0f MB/s)", moved / io);
      printf("%-11s %-20s %-20s %-20s %-20s %-20s %-20s %-12s %.0f\n", names[p],
             spread(pick(&Figures::wall)).c_str(), spread(pick(&Figures::assembly)).c_str(),
             spread(pick(&Figures::solution)).c_str(), spread(pick(&Figures::factor)).c_str(),
             spread(pick(&Figures::wait)).c_str(), spread(pick(&Figures::io)).c_str(),
             p == 1 ? (std::to_string(int(moved)) + rate).c_str() : "-",
             median(pick(&Figures::peak_mb)));
    }
    std::vector<double> w0, w1;
    for (int r = 0; r < reps; r++) {
      if (figures[0][size_t(r)].status == 0)
        w0.push_back(figures[0][size_t(r)].wall);
      if (figures[1][size_t(r)].status == 0)
        w1.push_back(figures[1][size_t(r)].wall);
    }
    bool same = false;
    const double diff = largest_difference(dirs[0] + "/" + base + ".q.tulout",
                                           dirs[1] + "/" + base + ".q.tulout", &same);
    printf("tul_ooc_qr / tul_gauss wall time (medians): %.2f; results %s, largest difference "
           "%.2e of the largest of a kind\n",
           median(w1) / median(w0), same ? "of the same shape" : "DIFFER IN SHAPE", diff);
  }
  print_load("after");
  return failures == 0 ? 0 : 1;
}
