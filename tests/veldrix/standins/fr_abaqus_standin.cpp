// Test stand-in of the ABAQUS command (installed in the build's standins/bin as "abaqus.bat"):
// takes "interactive job=JOB -analysis", records its argument vector in JOB.argv, adapts JOB.inp
// to CalculiX (element lines wrapped at 16 items, STRI65 and S8R5 as S6 and S8R, a node set of
// all nodes printed with U and the reaction forces RF), runs "ccx -i JOB_ccx", and writes the displacements as the key-101
// records of the ASCII results file JOB.fil. FR_STANDIN_MODE selects "ccx" (the default), "zero"
// (a zero solution without CalculiX) or "fail:N" (exit N after recording the arguments).

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

const char *const kAllSet = "FRSTANDINALL";

std::string
upper(std::string s)
{
  for (char &c : s)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::string
trim(const std::string &s)
{
  size_t a = 0, b = s.size();
  while (a < b && std::isspace(static_cast<unsigned char>(s[a])))
    ++a;
  while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1])))
    --b;
  return s.substr(a, b - a);
}

std::vector<std::string>
split_items(const std::string &s)
{
  std::vector<std::string> items;
  std::string cur;
  for (char c : s) {
    if (c == ',') {
      items.push_back(trim(cur));
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!trim(cur).empty())
    items.push_back(trim(cur));
  return items;
}

bool
is_keyword(const std::string &line)
{
  return line.size() >= 1 && line[0] == '*' && (line.size() < 2 || line[1] != '*');
}

bool
is_comment(const std::string &line)
{
  return line.size() >= 2 && line[0] == '*' && line[1] == '*';
}

struct Deck {
  std::vector<std::string> out;
  std::vector<long> nodes;
  bool shells = false;
};

int
fail(const char *fmt, const std::string &what)
{
  std::fprintf(stderr, fmt, what.c_str());
  std::fputc('\n', stderr);
  return 2;
}

// Writes the element items wrapped at 16 items per line.
void
emit_items(Deck *d, const std::vector<std::string> &items)
{
  std::string line;
  for (size_t i = 0; i < items.size(); ++i) {
    line += items[i];
    const bool last = i + 1 == items.size();
    if (!last)
      line += ",";
    if ((i + 1) % 16 == 0 && !last) {
      d->out.push_back(line);
      line.clear();
    } else if (!last) {
      line += " ";
    }
  }
  if (!line.empty())
    d->out.push_back(line);
}

// Adapts the deck; 0, or 2 with a message for what CalculiX cannot take.
int
convert(const std::vector<std::string> &in, Deck *d)
{
  enum class Block { none, node, element, dload, commented, other } block = Block::none;
  std::vector<std::string> pending; // element items continued over lines
  bool set_written = false;
  auto flush_element = [&]() {
    if (!pending.empty())
      emit_items(d, pending);
    pending.clear();
  };
  for (const std::string &raw : in) {
    std::string line = raw;
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    if (is_comment(line) || trim(line).empty()) {
      if (block != Block::element || pending.empty())
        d->out.push_back(line);
      continue;
    }
    if (is_keyword(line)) {
      flush_element();
      const std::string key = upper(line);
      if (key.rfind("*STEP", 0) == 0 && !set_written) {
        d->out.push_back(std::string("*NSET, NSET=") + kAllSet);
        std::vector<std::string> ids;
        for (long n : d->nodes)
          ids.push_back(std::to_string(n));
        for (size_t i = 0; i < ids.size(); i += 16) {
          std::string l;
          for (size_t k = i; k < std::min(ids.size(), i + 16); ++k)
            l += ids[k] + (k + 1 < ids.size() ? ", " : "");
          while (!l.empty() && (l.back() == ' ' || l.back() == ','))
            l.pop_back();
          d->out.push_back(l);
        }
        set_written = true;
      }
      if (key.rfind("*END STEP", 0) == 0) {
        d->out.push_back(std::string("*NODE PRINT, NSET=") + kAllSet);
        d->out.push_back("U");
        d->out.push_back(std::string("*NODE PRINT, NSET=") + kAllSet + ", TOTALS=YES");
        d->out.push_back("RF");
      }
      if (key.rfind("*NODE PRINT", 0) == 0 || key.rfind("*NODE FILE", 0) == 0 ||
          key.rfind("*EL PRINT", 0) == 0 || key.rfind("*EL FILE", 0) == 0 ||
          key.rfind("*FILE FORMAT", 0) == 0) {
        // Output requests of the caller's own: CalculiX answers ours.
        block = Block::commented;
        d->out.push_back("**" + line);
        continue;
      }
      if (key == "*NODE" || key.rfind("*NODE,", 0) == 0) {
        block = Block::node;
      } else if (key.rfind("*ELEMENT", 0) == 0) {
        block = Block::element;
        std::string l = line;
        for (const auto &[from, to] : std::vector<std::pair<std::string, std::string>>{
                 {"STRI65", "S6"}, {"S8R5", "S8R"}}) {
          const std::string u = upper(l);
          const size_t at = u.find("TYPE=" + from);
          if (at != std::string::npos)
            l = l.substr(0, at) + "TYPE=" + to + l.substr(at + 5 + from.size());
        }
        const std::string u = upper(l);
        for (const char *s : {"TYPE=S3", "TYPE=S4", "TYPE=S6", "TYPE=S8"})
          if (u.find(s) != std::string::npos)
            d->shells = true;
        d->out.push_back(l);
        continue;
      } else if (key.rfind("*DLOAD", 0) == 0 || key.rfind("*DSLOAD", 0) == 0) {
        block = Block::dload;
      } else {
        block = Block::other;
      }
      d->out.push_back(line);
      continue;
    }
    // Data lines.
    if (block == Block::node) {
      const std::vector<std::string> items = split_items(line);
      if (!items.empty()) {
        char *end = nullptr;
        const long n = std::strtol(items[0].c_str(), &end, 10);
        if (end != items[0].c_str())
          d->nodes.push_back(n);
      }
      d->out.push_back(line);
    } else if (block == Block::element) {
      std::string l = trim(line);
      const bool continues = !l.empty() && l.back() == ',';
      const std::vector<std::string> items = split_items(l);
      pending.insert(pending.end(), items.begin(), items.end());
      if (!continues)
        flush_element();
    } else if (block == Block::dload) {
      if (upper(line).find("TRVEC") != std::string::npos)
        return fail("abaqus.bat: element traction cannot be resolved into nodal forces: %s",
                    line);
      d->out.push_back(line);
    } else if (block == Block::commented) {
      d->out.push_back("**" + line);
    } else {
      d->out.push_back(line);
    }
  }
  flush_element();
  return 0;
}

// The last displacement block of our node set in the CalculiX listing.
bool
read_dat(const std::string &name, std::map<long, std::vector<double>> *u)
{
  std::ifstream in(name);
  if (!in)
    return false;
  std::string line;
  const std::string head = std::string("displacements (vx,vy,vz) for set ") + kAllSet;
  bool any = false;
  while (std::getline(in, line)) {
    if (line.find(head) == std::string::npos)
      continue;
    any = true;
    u->clear();
    bool data = false;
    std::streampos mark = in.tellg();
    while (std::getline(in, line)) {
      long n = 0;
      double x = 0, y = 0, z = 0;
      if (std::sscanf(line.c_str(), "%ld %lf %lf %lf", &n, &x, &y, &z) == 4) {
        (*u)[n] = {x, y, z};
        data = true;
      } else if (trim(line).empty() && !data) {
        continue;
      } else {
        in.seekg(mark);
        break;
      }
      mark = in.tellg();
    }
  }
  return any;
}

std::string
int_field(long v)
{
  const std::string digits = std::to_string(v);
  char w[8];
  std::snprintf(w, sizeof w, "%2zu", digits.size());
  return "I" + std::string(w) + digits;
}

std::string
real_field(double v)
{
  char buf[40];
  std::snprintf(buf, sizeof buf, "%22.15E", v);
  for (char *c = buf; *c; ++c)
    if (*c == 'E')
      *c = 'D';
  return "D" + std::string(buf);
}

bool
write_fil(const std::string &name, const std::vector<long> &nodes,
          const std::map<long, std::vector<double>> &u, bool shells)
{
  std::string stream;
  for (long n : nodes) {
    std::vector<double> v = {0, 0, 0};
    const auto it = u.find(n);
    if (it != u.end())
      v = it->second;
    if (shells)
      v.resize(6, 0.0);
    std::string rec = "*" + int_field(long(v.size()) + 3) + int_field(101) + int_field(n);
    for (double x : v)
      rec += real_field(x);
    stream += rec;
  }
  FILE *fp = std::fopen(name.c_str(), "w");
  if (!fp)
    return false;
  bool ok = true;
  for (size_t i = 0; i < stream.size(); i += 80)
    ok = std::fprintf(fp, "%s\n", stream.substr(i, 80).c_str()) > 0 && ok;
  return std::fclose(fp) == 0 && ok;
}

// Runs ccx on job with its output in log; the child's exit status, or 127 when it could not run.
int
run_ccx(const std::string &job, const std::string &log)
{
  const pid_t pid = fork();
  if (pid < 0)
    return 127;
  if (pid == 0) {
    const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
      dup2(fd, STDOUT_FILENO);
      dup2(fd, STDERR_FILENO);
      close(fd);
    }
    std::vector<std::string> args = {"ccx", "-i", job};
    std::vector<char *> argv;
    for (std::string &a : args)
      argv.push_back(a.data());
    argv.push_back(nullptr);
    execvp("ccx", argv.data());
    _exit(127);
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR)
      return 127;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

} // namespace

int
main(int argc, char **argv)
{
  std::string job;
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], "job=", 4) == 0)
      job = argv[i] + 4;
  if (job.empty()) {
    std::fprintf(stderr, "abaqus.bat: usage: abaqus.bat interactive job=JOB -analysis\n");
    return 2;
  }
  {
    std::ofstream rec(job + ".argv");
    for (int i = 0; i < argc; ++i)
      rec << argv[i] << "\n";
  }
  const char *mode_env = std::getenv("FR_STANDIN_MODE");
  const std::string mode = mode_env && *mode_env ? mode_env : "ccx";
  if (mode.rfind("fail:", 0) == 0)
    return std::atoi(mode.c_str() + 5);
  std::ifstream in(job + ".inp");
  if (!in) {
    std::fprintf(stderr, "abaqus.bat: cannot read %s.inp\n", job.c_str());
    return 2;
  }
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);)
    lines.push_back(l);
  Deck deck;
  if (const int st = convert(lines, &deck))
    return st;
  std::map<long, std::vector<double>> u;
  if (mode == "zero")
    return write_fil(job + ".fil", deck.nodes, u, deck.shells) ? 0 : 2;
  if (mode != "ccx") {
    std::fprintf(stderr, "abaqus.bat: unknown FR_STANDIN_MODE %s\n", mode.c_str());
    return 2;
  }
  const std::string ccx_job = job + "_ccx";
  {
    std::ofstream out(ccx_job + ".inp");
    for (const std::string &l : deck.out)
      out << l << "\n";
    if (!out) {
      std::fprintf(stderr, "abaqus.bat: cannot write %s.inp\n", ccx_job.c_str());
      return 2;
    }
  }
  const int status = run_ccx(ccx_job, ccx_job + ".log");
  if (status != 0) {
    std::fprintf(stderr, "abaqus.bat: ccx ended with status %d (see %s.log)\n", status,
                 ccx_job.c_str());
    return status;
  }
  if (!read_dat(ccx_job + ".dat", &u)) {
    std::fprintf(stderr, "abaqus.bat: no displacements in %s.dat\n", ccx_job.c_str());
    return 2;
  }
  return write_fil(job + ".fil", deck.nodes, u, deck.shells) ? 0 : 2;
}
