// The job file of the headless fracture run: its keywords and values checked and read into the
// job record, its defaults, and the paths it names.
#include "Host/host_job.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <sstream>

namespace {

// A value written as text, checked whole: "1e3x", "nan" and "inf" are refused.
bool
to_double(const std::string &word, double *out)
{
  if (word.empty())
    return false;
  char *end = nullptr;
  errno = 0;
  const double v = std::strtod(word.c_str(), &end);
  // The three tests catch different input: errno a number out of range such as "1e999", the end
  // pointer trailing text, and isfinite the words "inf" and "nan", which strtod accepts without an
  // error. *out is written only on success.
  if (errno != 0 || end != word.c_str() + word.size() || !std::isfinite(v))
    return false;
  *out = v;
  return true;
}

// The limit lies just under the largest float, about 3.4e38, so the cast cannot overflow. A tiny
// value can still become 0: "mesh_size 1e-50" passes here and is then refused by the caller's test
// for > 0.
bool
to_float(const std::string &word, float *out)
{
  double v = 0;
  if (!to_double(word, &v) || std::fabs(v) > 3.0e38)
    return false;
  *out = static_cast<float>(v);
  return true;
}

// Accepts decimal integers from lo to hi, both included. "12.5" is refused because strtol stops at
// the point, short of the end of the word.
bool
to_int(const std::string &word, long lo, long hi, int *out)
{
  if (word.empty())
    return false;
  char *end = nullptr;
  errno = 0;
  const long v = std::strtol(word.c_str(), &end, 10);
  if (errno != 0 || end != word.c_str() + word.size() || v < lo || v > hi)
    return false;
  *out = static_cast<int>(v);
  return true;
}

// The index of word in the names, or -1.
int
choice(const std::string &word, std::initializer_list<const char *> names)
{
  int i = 0;
  for (const char *n : names) {
    if (word == n)
      return i;
    i++;
  }
  return -1;
}

// One component of a condition: "u=<value>" a displacement, "t=<value>" a load.
bool
component(const std::string &word, int *motion, float *value)
{
  if (word.size() < 3 || word[1] != '=' || (word[0] != 'u' && word[0] != 't'))
    return false;
  if (!to_float(word.substr(2), value))
    return false;
  *motion = word[0] == 'u';
  return true;
}

// The state of one parse. It fills its own job, so a refused file may leave half-set values here,
// such as a -1 from choice, without reaching the caller's record.
struct Parser {
  HostJob job;
  std::set<std::string> seen;
  std::string error;
  int line = 0;

  // Returns false so that a check can record its message and leave in one statement.
  bool fail(const std::string &why)
  {
    error = "line " + std::to_string(line) + ": " + why;
    return false;
  }

  bool keyword(const std::string &key, const std::vector<std::string> &v);
};

// The number of values each keyword takes; bc may be given any number of times.
struct Keyword {
  const char *name;
  // The least number of values. For most keywords it is also the exact number; material and
  // extension may take more, as keyword() works out.
  size_t values;
};
constexpr Keyword kKeywords[] = {{"geometry", 1},  {"element", 1},         {"order", 1},
                                 {"mesh_size", 1}, {"crack_mesh_size", 1}, {"front_size", 1},
                                 {"bc", 7},        {"sif_points", 1},      {"sif_location", 1},
                                 {"sif_ends", 1},  {"max_da", 1},          {"exponent", 1},
                                 {"min_ext", 1},   {"direction", 1},       {"edge_division", 1},
                                 {"save_info", 1}, {"ki_exact", 1},        {"overwrite", 1},
                                 {"material", 2},  {"extension", 1},       {"steps", 1}};

// Checks one line in a fixed order: known keyword, number of values, repetition, then the values
// themselves. The first failing check supplies the message, and the later code relies on the
// earlier checks.
bool
Parser::keyword(const std::string &key, const std::vector<std::string> &v)
{
  const Keyword *k = nullptr;
  for (const Keyword &c : kKeywords)
    if (key == c.name)
      k = &c;
  if (!k)
    return fail("unknown keyword \"" + key + "\"");
  // The values of a law follow its name; a material may add its fracture toughness.
  size_t most = k->values;
  // The count includes the law's name: k1c has four numbers after it, keff five. Another name gets
  // 1, so a misspelt law standing alone reaches the choice below and is reported as a bad value.
  if (key == "extension" && !v.empty())
    most = v[0] == "k1c" ? 5 : v[0] == "keff" ? 6 : 1;
  if (key == "material")
    most = 3;
  if (key == "extension" && v.size() > 1 && v.size() < most)
    return fail("missing value for \"" + key + " " + v[0] + "\"");
  if (v.size() < k->values)
    return fail("missing value for \"" + key + "\"");
  if (v.size() > most)
    return fail("too many values for \"" + key + "\"");
  if (key == "extension" && v.size() < most)
    return fail("missing value for \"" + key + " " + v[0] + "\"");
  // insert reports whether the key was new. bc is left out because each of its lines adds a
  // condition.
  if (key != "bc" && !seen.insert(key).second)
    return fail("\"" + key + "\" given twice");
  // The first value exists here: every keyword in the table needs at least one, and the count has
  // been checked.
  const std::string &w = v[0];
  auto bad = [&]() { return fail("bad value \"" + w + "\" for \"" + key + "\""); };
  int i = 0;
  if (key == "geometry") {
    job.geometry = w;
  } else if (key == "element") {
    if ((i = choice(w, {"tri", "quad"})) < 0)
      return bad();
    job.elem_kind = i == 0 ? 3 : 4;
  } else if (key == "order") {
    if ((i = choice(w, {"linear", "quadratic"})) < 0)
      return bad();
    job.quad = i;
  } else if (key == "mesh_size") {
    if (!to_float(w, &job.mesh_size) || !(job.mesh_size > 0))
      return bad();
  } else if (key == "crack_mesh_size") {
    if (!to_float(w, &job.crack_mesh_size) || !(job.crack_mesh_size > 0))
      return bad();
  } else if (key == "front_size") {
    if (!to_float(w, &job.front_size) || !(job.front_size > 0))
      return bad();
  } else if (key == "bc") {
    HostBc bc{};
    // Kept so that a later message about this condition can still name its line.
    bc.line = line;
    if ((i = choice(w, {"face", "edge", "vertex"})) < 0)
      return bad();
    bc.entity = i == 0 ? HostBcFace : i == 1 ? HostBcEdge : HostBcVertex;
    for (int c = 0; c < 3; c++)
      if (!to_float(v[size_t(1 + c)], &bc.at[c]))
        return fail("bad coordinate \"" + v[size_t(1 + c)] + "\" for \"bc\"");
    // Values 1 to 3 are the point and 4 to 6 the components for x, y and z. "bc face 0 0 1 u=0 t=0
    // t=5" holds the first axis at 0, and loads the second with 0 and the third with 5.
    for (int c = 0; c < 3; c++)
      if (!component(v[size_t(4 + c)], &bc.motion[c], &bc.value[c]))
        return fail("bad component \"" + v[size_t(4 + c)] +
                    "\" for \"bc\" (u=<value> or t=<value>)");
    job.bcs.push_back(bc);
  } else if (key == "sif_points") {
    if (!to_int(w, 1, 1000, &job.sif.n_sdv))
      return bad();
  } else if (key == "sif_location") {
    if ((job.sif.pt_opt = choice(w, {"geometry", "mesh"})) < 0)
      return bad();
  } else if (key == "sif_ends") {
    if ((job.sif.end_sifs_option = choice(w, {"retain", "ignore", "smooth"})) < 0)
      return bad();
  } else if (key == "max_da") {
    // Zero is accepted, being also the default; only a negative step is refused.
    if (!to_float(w, &job.ext.max_da) || job.ext.max_da < 0)
      return bad();
  } else if (key == "exponent") {
    if (!to_float(w, &job.ext.pow_b))
      return bad();
  } else if (key == "min_ext") {
    if (!to_float(w, &job.ext.min_ext))
      return bad();
  } else if (key == "direction") {
    if ((job.dir_model = choice(w, {"sigma_max", "g_max", "s_min", "planar", "tian"})) < 0)
      return bad();
  } else if (key == "edge_division") {
    if ((job.edge_division = choice(w, {"auto", "retain"})) < 0)
      return bad();
  } else if (key == "save_info") {
    if ((job.save_info = choice(w, {"no", "yes"})) < 0)
      return bad();
  } else if (key == "ki_exact") {
    if (!to_double(w, &job.ki_exact))
      return bad();
    job.has_exact = 1;
  } else if (key == "material") {
    for (size_t c = 0; c < v.size(); c++) {
      float x = 0;
      // The upper limit applies to the second value alone. "material 200000 0.3" is complete; a
      // third number adds the toughness and sets has_kic.
      if (!to_float(v[c], &x) || !(x > 0) || (c == 1 && !(x < 0.5f)))
        return fail("bad value \"" + v[c] + "\" for \"material\" (E > 0, 0 < nu < 0.5, K1c > 0)");
      (c == 0 ? job.young : c == 1 ? job.poisson : job.kic) = x;
    }
    job.has_material = 1;
    job.has_kic = v.size() == 3;
  } else if (key == "extension") {
    if ((job.ext_law = choice(w, {"power", "k1c", "keff"})) < 0)
      return bad();
    // Slot 0 stands for the law's name and stays unused, so that x[c] belongs to v[c]. For "power"
    // the loop has nothing to read, and the values come from max_da, exponent and min_ext.
    std::vector<float> x(v.size(), 0.0f);
    for (size_t c = 1; c < v.size(); c++)
      if (!to_float(v[c], &x[c]))
        return fail("bad value \"" + v[c] + "\" for \"extension " + w + "\"");
    if (job.ext_law == 1) {
      job.k1c = DgbCrkExtK1c{x[1], x[2], x[3], x[4]};
      if (!(job.k1c.ext_a > 0) || !(job.k1c.mul_c > 0))
        return fail("\"extension k1c\" needs an extension > 0 and a multiplier > 0");
    } else if (job.ext_law == 2) {
      job.keff = DgbCrkExtKEff{x[1], x[2], x[3], x[4], x[5]};
      if (!(job.keff.max_da > 0) || job.keff.F2 < 0 || job.keff.F3 < 0)
        return fail("\"extension keff\" needs max_da > 0 and F2, F3 >= 0");
    }
  } else if (key == "overwrite") {
    if ((job.overwrite = choice(w, {"no", "yes"})) < 0)
      return bad();
  } else if (key == "steps") {
    // The least accepted value is 1, so steps is 0 only when the job has no such line.
    if (!to_int(w, 1, kHostJobMaxSteps, &job.steps))
      return bad();
  }
  return true;
}

} // namespace

void
host_job_defaults(HostJob *job)
{
  *job = HostJob{};
  job->dir.assign(1, '.');
  job->elem_kind = 3;
  job->quad = 0;
  job->mesh_size = 0;
  job->crack_mesh_size = 0;
  job->front_size = 0;
  // The options of an automatic propagation step: geometry points, no plots, the history
  // saved, the end values replaced by their neighbours'.
  job->sif = DgbCrkOpt{0, 24, 0, 0, 0, 1, 1};
  job->ext = DgbCrkExtPOW{0.0f, 2.0f, 0.0f};
  job->ext_law = 0;
  // These laws' defaults do not have to pass the checks in keyword(): an "extension k1c" or
  // "extension keff" line replaces all the values of its law.
  job->k1c = DgbCrkExtK1c{0.0f, 1.0f, 1.0f, 0.0f};
  job->keff = DgbCrkExtKEff{0.0f, 2.0f, 1.0f, 1.0f, 0.0f};
  job->has_material = 0;
  job->young = 0;
  job->poisson = 0;
  job->has_kic = 0;
  job->kic = 0;
  job->dir_model = 0;
  job->edge_division = 0;
  job->save_info = 1;
  job->has_exact = 0;
  job->ki_exact = 0;
  job->overwrite = 0;
  job->steps = 0;
}

// Reads line by line and stops at the first fault. Defaults go in first, so a keyword that is
// absent keeps its default; geometry is the only one that must be given.
int
host_job_parse(const char *path, const std::string &text, HostJob *job, std::string *error)
{
  Parser p;
  host_job_defaults(&p.job);
  const std::string file = path ? path : "";
  // Splits the path into directory and name: "jobs/plate.v2.job" gives dir "jobs" and name
  // "plate.v2", "/a.job" gives dir "/". A leading dot is no extension, so ".job" keeps its whole
  // name.
  const size_t slash = file.rfind('/');
  const std::string base = slash == std::string::npos ? file : file.substr(slash + 1);
  if (slash != std::string::npos)
    p.job.dir = slash == 0 ? "/" : file.substr(0, slash);
  const size_t dot = base.rfind('.');
  p.job.name = dot == std::string::npos || dot == 0 ? base : base.substr(0, dot);
  std::istringstream in(text);
  std::string raw;
  while (std::getline(in, raw)) {
    // Counted before blank and comment lines are skipped, so messages match the line numbers of an
    // editor.
    p.line++;
    // A NUL would end every value and name at it when handed on as C text.
    if (raw.find('\0') != std::string::npos) {
      p.fail("a NUL byte in the line");
      *error = p.error;
      return 0;
    }
    // A "#" cuts the line wherever it stands, even inside a word: "geometry a#b" names the file
    // "a". Words are split at white space, so a value cannot contain a space.
    const size_t hash = raw.find('#');
    std::istringstream words(hash == std::string::npos ? raw : raw.substr(0, hash));
    std::string key, w;
    if (!(words >> key))
      continue;
    std::vector<std::string> values;
    while (words >> w)
      values.push_back(w);
    if (!p.keyword(key, values)) {
      *error = p.error;
      return 0;
    }
  }
  p.line = 0;
  // Reached with an empty name when the path is null, empty or ends in a slash.
  if (p.job.name.empty()) {
    *error = "the job file has no name";
    return 0;
  }
  if (p.job.geometry.empty()) {
    *error = "no \"geometry\" line";
    return 0;
  }
  *job = p.job;
  return 1;
}

int
host_job_read(const char *path, HostJob *job, std::string *error)
{
  if (!path) {
    *error = "cannot open (null)";
    return 0;
  }
  // Opened without waiting, so that a pipe under the name is refused instead of hung on, and
  // read no further than a job can be long, so that a device is refused instead of filling
  // memory.
  const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    *error = std::string("cannot open ") + path + ": " + std::strerror(errno);
    return 0;
  }
  struct stat st {};
  // The check is made on the open descriptor, so it concerns the very file that is read below.
  // Should fstat fail, st is still all zero and the message says "not a regular file".
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    *error =
        std::string(path) + (S_ISDIR(st.st_mode) ? " is a directory" : " is not a regular file");
    return 0;
  }
  // Only builds the message; the caller closes the descriptor first.
  auto too_long = [&]() {
    *error = std::string(path) + " is longer than " + std::to_string(kHostJobMaxBytes) +
             " bytes, more than a job file holds";
    return 0;
  };
  if (st.st_size > kHostJobMaxBytes) {
    close(fd);
    return too_long();
  }
  std::string text;
  char buf[4096];
  bool failed = false;
  for (;;) {
    const ssize_t n = read(fd, buf, sizeof buf);
    // A signal that interrupts read is not a failure, so the read is tried again.
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0) {
      failed = true;
      break;
    }
    if (n == 0)
      break;
    text.append(buf, size_t(n));
    // The size is tested again while reading because the file may grow after fstat. Exactly
    // kHostJobMaxBytes bytes are still accepted.
    if (text.size() > size_t(kHostJobMaxBytes)) {
      close(fd);
      return too_long();
    }
  }
  close(fd);
  if (failed) {
    *error = std::string("cannot read ") + path;
    return 0;
  }
  return host_job_parse(path, text, job, error);
}

std::string
host_job_path(const HostJob *job, const std::string &file)
{
  if (!file.empty() && file[0] == '/')
    return file;
  if (job->dir == ".")
    return file;
  // The root directory already ends in a slash: "/" and "a.geo" give "/a.geo", while "jobs" and
  // "a.geo" give "jobs/a.geo".
  return job->dir + (job->dir == "/" ? "" : "/") + file;
}
