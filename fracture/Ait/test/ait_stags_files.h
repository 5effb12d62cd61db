#ifndef AIT_STAGS_FILES_H
#define AIT_STAGS_FILES_H

// Test support of the STAGS coupler writers: text written to a scratch stream, whole files,
// the comparison with golden files that masks the clock tag and dates, the run record as the
// STAGS command fills it, and the count of open streams.

#include "Dgb/dgb_stags_rec.h"

#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace ait_stags_test {

/// What f writes into a scratch stream.
template <class F>
inline std::string
with(F f)
{
  FILE *fp = std::tmpfile();
  if (!fp)
    return {};
  f(fp);
  std::fflush(fp);
  std::rewind(fp);
  std::string out;
  char buf[4096];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, fp)) > 0;)
    out.append(buf, n);
  std::fclose(fp);
  return out;
}

inline std::vector<std::string>
lines_of(const std::string &text)
{
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);)
    out.push_back(l);
  return out;
}

/// The file's text; empty when it cannot be read.
inline std::string
slurp(const std::string &path)
{
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline bool
exists(const std::string &path)
{
  return access(path.c_str(), F_OK) == 0;
}

/// The line after "InfoBEGIN" (the clock tag) becomes "<tag>".
inline std::string
masked(const std::string &text)
{
  std::vector<std::string> l = lines_of(text);
  std::string out;
  for (size_t i = 0; i < l.size(); i++)
    out += (i > 0 && l[i - 1] == "InfoBEGIN" ? std::string("<tag>") : l[i]) + "\n";
  return out;
}

/// Open file descriptors of the process.
inline int
open_fds()
{
  int n = 0;
  if (DIR *d = opendir("/proc/self/fd")) {
    while (readdir(d))
      n++;
    closedir(d);
  }
  return n;
}

/// The run record as the STAGS command fills it before its dialog.
inline DgbRunSTAGS
default_run()
{
  DgbRunSTAGS r{};
  r.start_load_factor = 0.005f;
  r.load_factor_incre = 0.01f;
  r.max_load_factor = 1.0f;
  r.step_cut = 40;
  r.ctoa_angle = 6.0f;
  r.part_through_layer = 1;
  return r;
}

} // namespace ait_stags_test

#endif
