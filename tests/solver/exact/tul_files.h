// Reading the solvers' result files for the program checks: whole files as lines, the solution
// records ("UES"/"PES") and nodal stress records of a range of lines, field-by-field
// comparison, and starting a solver with an argument vector. Each program includes it once.
#pragma once

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

[[maybe_unused]] bool
read_lines(const std::string &path, std::vector<std::string> &lines)
{
  lines.clear();
  FILE *f = fopen(path.c_str(), "r");
  if (!f)
    return false;
  std::string line;
  int c;
  while ((c = fgetc(f)) != EOF) {
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else {
      line.push_back(static_cast<char>(c));
    }
  }
  if (!line.empty())
    lines.push_back(line);
  fclose(f);
  return true;
}

/// The values of solution records, in file order: displacements and tractions apart.
struct SolutionValues {
  std::vector<double> u, t;
};

// Solution records of lines [begin, end): a header " UES e n" or " PES e n" and n lines of three
// values each. false for anything else.
[[maybe_unused]] bool
parse_solution(const std::vector<std::string> &lines, size_t begin, size_t end, SolutionValues &out)
{
  out = {};
  size_t i = begin;
  while (i < end) {
    char key[4] = {};
    int e = 0, n = 0;
    if (sscanf(lines[i].c_str(), " %3s%d%d", key, &e, &n) != 3 || n < 1 || n > 8 ||
        (strcmp(key, "UES") != 0 && strcmp(key, "PES") != 0))
      return false;
    std::vector<double> &to = key[0] == 'U' ? out.u : out.t;
    for (int k = 1; k <= n; k++) {
      double v[3];
      if (i + k >= end || sscanf(lines[i + k].c_str(), "%lf %lf %lf", v, v + 1, v + 2) != 3)
        return false;
      to.insert(to.end(), v, v + 3);
    }
    i += n + 1;
  }
  return !out.u.empty() && out.u.size() == out.t.size();
}

// Nodal stress records of lines [begin, end): the count line, then per element "e n" and n
// nodes of three coordinates and six stresses. The stresses, in file order.
[[maybe_unused]] bool
parse_stresses(const std::vector<std::string> &lines,
               size_t begin,
               size_t end,
               std::vector<double> &out)
{
  out.clear();
  std::string text;
  for (size_t i = begin; i < end; i++)
    text += lines[i] + "\n";
  const char *p = text.c_str();
  char *next = nullptr;
  auto number = [&](double *v) {
    *v = strtod(p, &next);
    if (next == p)
      return false;
    p = next;
    return true;
  };
  double header[7];
  for (double &h : header)
    if (!number(&h))
      return false;
  const int count = static_cast<int>(header[0]);
  for (int r = 0; r < count; r++) {
    double e, n;
    if (!number(&e) || !number(&n) || n < 1 || n > 8)
      return false;
    for (int k = 0; k < static_cast<int>(n); k++)
      for (int j = 0; j < 9; j++) {
        double v;
        if (!number(&v))
          return false;
        if (j >= 3)
          out.push_back(v);
      }
  }
  while (*p == ' ' || *p == '\n')
    p++;
  return count > 0 && *p == '\0';
}

/// The largest difference of two equally long fields relative to the largest magnitude of the
/// reference; infinity when their lengths differ.
[[maybe_unused]] double
relative_difference(const std::vector<double> &a, const std::vector<double> &reference)
{
  if (a.size() != reference.size() || a.empty())
    return INFINITY;
  double largest = 0.0, diff = 0.0;
  for (size_t i = 0; i < a.size(); i++) {
    largest = std::fmax(largest, std::fabs(reference[i]));
    diff = std::fmax(diff, std::fabs(a[i] - reference[i]));
  }
  return largest > 0.0 ? diff / largest : diff;
}

[[maybe_unused]] std::vector<double>
difference(const std::vector<double> &a, const std::vector<double> &b)
{
  std::vector<double> d(a.size() == b.size() ? a.size() : 0);
  for (size_t i = 0; i < d.size(); i++)
    d[i] = a[i] - b[i];
  return d;
}

/// Runs words[0] with the words as its argument vector; its exit status, -1 when it did not
/// exit normally. With quiet the program's standard output goes to /dev/null.
[[maybe_unused]] int
run_program(const std::vector<std::string> &words, bool quiet)
{
  std::vector<char *> argv;
  for (const std::string &w : words)
    argv.push_back(const_cast<char *>(w.c_str()));
  argv.push_back(nullptr);
  fflush(stdout);
  pid_t pid = fork();
  if (pid < 0)
    return -1;
  if (pid == 0) {
    if (quiet && !freopen("/dev/null", "w", stdout))
      _exit(126);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  if (waitpid(pid, &status, 0) < 0)
    return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace
