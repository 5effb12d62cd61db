#include "trn_test_util.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

TrnTempDir::TrnTempDir()
{
  const char *base = std::getenv("TMPDIR");
  std::string templ = std::string(base && *base ? base : "/tmp") + "/trn_test.XXXXXX";
  if (mkdtemp(templ.data()))
    dir_ = templ;
}

TrnTempDir::~TrnTempDir()
{
  for (const std::string &f : files())
    unlink(path(f).c_str());
  rmdir(dir_.c_str());
}

std::vector<std::string>
TrnTempDir::files() const
{
  std::vector<std::string> names;
  if (DIR *d = opendir(dir_.c_str())) {
    while (dirent *e = readdir(d))
      if (std::strcmp(e->d_name, ".") && std::strcmp(e->d_name, ".."))
        names.emplace_back(e->d_name);
    closedir(d);
  }
  std::sort(names.begin(), names.end());
  return names;
}

void
trn_write_file(const std::string &path, const std::string &text)
{
  FILE *fp = std::fopen(path.c_str(), "wb");
  if (!fp)
    return;
  std::fwrite(text.data(), 1, text.size(), fp);
  std::fclose(fp);
}

std::string
trn_read_file(const std::string &path, bool *ok)
{
  std::string text;
  FILE *fp = std::fopen(path.c_str(), "rb");
  if (ok)
    *ok = fp != nullptr;
  if (!fp)
    return text;
  char buf[4096];
  size_t n = 0;
  while ((n = std::fread(buf, 1, sizeof buf, fp)) > 0)
    text.append(buf, n);
  std::fclose(fp);
  return text;
}

bool
trn_file_exists(const std::string &path)
{
  struct stat st {};
  return stat(path.c_str(), &st) == 0;
}

std::string
trn_data(const std::string &name)
{
  return std::string(TRN_TEST_DATA) + "/" + name;
}

int
trn_open_fds()
{
  int n = 0;
  if (DIR *d = opendir("/proc/self/fd")) {
    while (dirent *e = readdir(d))
      if (e->d_name[0] != '.')
        ++n;
    closedir(d);
    --n; // the directory's own descriptor
  }
  return n;
}

std::vector<FfrLine>
trn_read_ffr(const std::string &path, int num_nodes, bool *ok)
{
  std::vector<FfrLine> lines;
  *ok = false;
  FILE *fp = std::fopen(path.c_str(), "r");
  if (!fp)
    return lines;
  char buf[256];
  bool good = true;
  while (good && std::fgets(buf, sizeof buf, fp)) {
    char kind[256];
    FfrLine l{};
    float v[3];
    const int got = std::sscanf(buf, "%255s %d %g %g %g", kind, &l.node, &v[0], &v[1], &v[2]);
    if (got < 2 || std::strlen(kind) != 1 || l.node < 0 || l.node >= num_nodes) {
      good = false;
      break;
    }
    l.kind = kind[0];
    // Every number after the node index, at full precision.
    const char *p = buf;
    for (int skip = 0; skip < 2; ++skip) {
      while (*p == ' ')
        ++p;
      while (*p && *p != ' ' && *p != '\n')
        ++p;
    }
    char *end = nullptr;
    for (double x = std::strtod(p, &end); end != p; x = std::strtod(p, &end)) {
      l.values.push_back(x);
      p = end;
    }
    lines.push_back(l);
  }
  std::fclose(fp);
  *ok = good;
  return lines;
}
