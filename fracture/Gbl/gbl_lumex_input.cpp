// The reader of the lumex input file: sections in any order, each optional, ":END" last;
// lines of at most 254 characters, "!" comments, words split at blanks and tabs.
#include "Gbl/gbl_lumex_input.h"

#include "Gbl/gbl_fem_loadcase.h"
#include "Utl/parse.h"
#include "Utl/utl_echo.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

/// Largest count a section header may give (load cases, forces, cracks, facets, values).
constexpr long kMaxCount = 1000000;
// Largest grid size or node count of a facet. At the limit a grid facet lists 10001 * 10001 =
// 100020001 node ids, which still fits a 32-bit long.
constexpr long kMaxGrid = 10000;

/// The file as lines with one line of look-ahead given back.
class Lines {
public:
  // The file is borrowed: it is read from its current position and not closed here.
  explicit Lines(FILE *fp) : fp_(fp) {}
  /// The next line (break removed); false at the end of the file or after a refusal (*failed).
  bool next(std::string *line)
  {
    if (failed_)
      return false;
    // A line given back was counted when it was first read, so it is returned without raising
    // number_ and messages keep naming the right line.
    if (back_) {
      back_ = false;
      *line = last_;
      return true;
    }
    std::string l;
    int c = 0;
    // Tells an empty line from the end of the file: a lone line break sets it, and so does a last
    // line without a break. The end is reported when not one character could be read.
    bool any = false;
    while ((c = std::fgetc(fp_)) != EOF) {
      any = true;
      if (c == '\n')
        break;
      l.push_back(char(c));
    }
    if (!any)
      return false;
    number_++;
    // Dropped before the length test, so a file with carriage return and line feed breaks has the
    // same limit as one with plain line feeds.
    if (!l.empty() && l.back() == '\r')
      l.pop_back();
    if (int(l.size()) > kGblLumexLineMax) {
      utl_echo_printf("Lumex input line %d is longer than %d characters\n", number_,
                      kGblLumexLineMax);
      failed_ = true;
      return false;
    }
    last_ = l;
    *line = l;
    return true;
  }
  // Makes the next call of next() return the latest line again. The look-ahead is one line deep,
  // so a reader may give back the line it has just taken but none before it.
  void give_back()
  {
    back_ = true;
  }
  int number() const
  {
    return number_;
  }
  // Tells a refusal, whose message has normally been printed, from a plain end of the file. The
  // readers test it before printing, so that one faulty line does not give two messages.
  bool failed() const
  {
    return failed_;
  }
  // Stops the reading for good: from here on next() returns false, so the loops of the section
  // readers and of gbl_lumex_read run out by themselves.
  void fail()
  {
    failed_ = true;
  }

private:
  FILE *fp_;
  std::string last_;
  bool back_ = false;
  bool failed_ = false;
  // Number of the latest line taken from the file, counted from 1; 0 before the first.
  int number_ = 0;
};

/// The words of line; false (the reading stopped, reported) when the splitter refuses it.
bool
words_of(Lines &in, const std::string &line, std::vector<std::string> *words)
{
  // Cleared before the split, so a refused line does not leave the words of an earlier one behind.
  words->clear();
  int argc = 0;
  char **argv = nullptr;
  if (!SplitString(line.c_str(), &argc, &argv)) {
    utl_echo_printf("Lumex input line %d cannot be split into words (unbalanced braces)\n",
                    in.number());
    in.fail();
    return false;
  }
  // The words are copied into strings, which lets the splitter's list be freed right here.
  for (int i = 0; i < argc; i++)
    words->emplace_back(argv[i]);
  FreeArgList(argv);
  return true;
}

// A test of the beginning only: text after the prefix does not matter, and a line shorter than the
// prefix does not match.
bool
starts(const std::string &line, const char *prefix)
{
  return line.compare(0, std::strlen(prefix), prefix) == 0;
}

// The whole word must be one decimal number in the range of long: "12" is taken, "12.5", "12a" and
// an empty word are refused. On refusal *v keeps its value, which lets callers preset a default.
bool
to_long(const std::string &w, long *v)
{
  char *end = nullptr;
  errno = 0;
  const long r = std::strtol(w.c_str(), &end, 10);
  if (end == w.c_str() || *end || errno)
    return false;
  *v = r;
  return true;
}

// Works as to_long does, for numbers with a fraction or exponent. The words "inf" and "nan" are
// accepted by strtof and are refused here by the isfinite test; a refusal leaves *v as it was.
bool
to_float(const std::string &w, float *v)
{
  char *end = nullptr;
  errno = 0;
  const float r = std::strtof(w.c_str(), &end);
  if (end == w.c_str() || *end || errno || !std::isfinite(r))
    return false;
  *v = r;
  return true;
}

/// The next line that is neither empty nor a comment; false at the end.
bool
content_line(Lines &in, std::string *line)
{
  // A comment needs its "!" in the first column. A line of blanks alone counts as content, so
  // callers must be ready for a list without words.
  while (in.next(line))
    if (!line->empty() && (*line)[0] != '!')
      return true;
  return false;
}

/// A count from word k of the next content line, from 0 to most; false after a message.
bool
read_count(Lines &in,
           const char *section,
           const char *what,
           long most,
           long *n,
           bool negative_is_none = false)
{
  std::string line;
  std::vector<std::string> w;
  bool ok = content_line(in, &line) && words_of(in, line, &w) && !w.empty() && to_long(w[0], n);
  // With negative_is_none a count of -3 is read as 0; without it the same count is refused below.
  if (ok && *n < 0 && negative_is_none)
    *n = 0;
  // !ok has to be tested first, since *n has been written by this call only when ok is true.
  if (!ok || *n < 0 || *n > most) {
    if (!in.failed())
      utl_echo_printf("%s - %s: INVALID COUNT (line %d)\n", section, what, in.number());
    in.fail();
    return false;
  }
  return true;
}

/// Numbers in free format from the following lines until count of them are read.
bool
read_numbers(Lines &in, const char *section, long count, std::vector<long> *out)
{
  out->clear();
  std::string line;
  std::vector<std::string> w;
  // Lines are used up whole, so out can end with more than count numbers: asked for 2, a line "3 4
  // 5" gives three, and the next call starts on the line after it. Callers index from the front
  // and ignore the surplus.
  while (long(out->size()) < count) {
    if (!content_line(in, &line) || !words_of(in, line, &w)) {
      if (!in.failed())
        utl_echo_printf("%s: the file ends inside a list of %ld numbers\n", section, count);
      in.fail();
      return false;
    }
    for (const std::string &word : w) {
      long v = 0;
      if (!to_long(word, &v)) {
        utl_echo_printf("%s: \"%s\" on line %d is no whole number\n", section, word.c_str(),
                        in.number());
        in.fail();
        return false;
      }
      out->push_back(v);
    }
  }
  return true;
}

// Gathers free text until an empty line, which is used up, or a line starting with ":", which is
// given back because it opens the next section. Lines starting with "!" belong to the text here
// and are echoed like the rest.
bool
read_description(Lines &in, GblLumexInput *d)
{
  std::string line;
  while (in.next(&line)) {
    if (line.empty() || line[0] == ':') {
      if (!line.empty())
        in.give_back();
      break;
    }
    d->echo += line + "\n";
    utl_echo_printf("%s\n", line.c_str());
  }
  d->echo += "\n";
  utl_echo_printf("\n");
  return !in.failed();
}

bool
read_fe_model(Lines &in, GblLumexInput *d)
{
  std::string line;
  std::vector<std::string> w;
  for (std::string *target : {&d->global_model, &d->local_model}) {
    // The two model names are taken by position, the global one first. The end of the file is not
    // a failure at this point, because gbl_lumex_read itself refuses a file without ":END".
    if (!content_line(in, &line) || !words_of(in, line, &w))
      return !in.failed();
    if (!w.empty())
      *target = w[0];
  }
  while (in.next(&line)) {
    if (starts(line, "Jobname:")) {
      if (!words_of(in, line, &w))
        return false;
      // The first job name stays; later ones are read and ignored.
      if (w.size() > 1 && d->job.empty())
        d->job = w[1];
    } else if (starts(line, "Component:")) {
      if (!words_of(in, line, &w))
        return false;
      long n = 0;
      if (w.size() < 2 || !to_long(w[1], &n) || n < 0 || n > kMaxCount) {
        utl_echo_printf(":FE_MODEL - Component: INVALID COUNT (line %d)\n", in.number());
        in.fail();
        return false;
      }
      for (long k = 0; k < n; k++) {
        if (!content_line(in, &line) || !words_of(in, line, &w))
          return false;
        if (!w.empty())
          d->components.push_back(w[0]);
      }
    } else {
      // Anything else, an empty line included, ends the section. It goes back so that
      // gbl_lumex_read can see a section header in it.
      in.give_back();
      break;
    }
  }
  return !in.failed();
}

// Reads the number of load cases and then, for each, a header with its id and force count followed
// by one line per nodal force. A second section of this kind adds its cases to those already
// stored.
bool
read_load_cases(Lines &in, GblLumexInput *d)
{
  long n = 0;
  if (!read_count(in, ":LOAD_CASES", "Number", kMaxCount, &n))
    return false;
  std::string line;
  std::vector<std::string> w;
  for (long k = 0; k < n; k++) {
    // Empty lines and lines that begin with a blank or tab are passed over, so the header of a
    // load case must start in the first column.
    do {
      if (!in.next(&line)) {
        utl_echo_printf(":LOAD_CASES: the file ends before load case %ld\n", k + 1);
        in.fail();
        return false;
      }
    } while (line.empty() || line[0] == ' ' || line[0] == '\t' || line[0] == '\r');
    if (!words_of(in, line, &w))
      return false;
    long id = 0, m = -1;
    if (w.empty() || !to_long(w[0], &id)) {
      utl_echo_printf(":LOAD_CASES - Load case: INVALID DATA (line %d)\n", in.number());
      in.fail();
      return false;
    }
    // The force count may stand behind the id, as in "7 120", or on a line of its own after "7".
    if (w.size() < 2) {
      if (!read_count(in, ":LOAD_CASES", "Nodal forces", kMaxCount, &m))
        return false;
    } else if (!to_long(w[1], &m) || m < 0 || m > kMaxCount) {
      utl_echo_printf(":LOAD_CASES - Nodal forces: INVALID COUNT (line %d)\n", in.number());
      in.fail();
      return false;
    }
    std::vector<NodeForceData> forces;
    for (long j = 0; j < m; j++) {
      if (!content_line(in, &line) || !words_of(in, line, &w)) {
        if (!in.failed())
          utl_echo_printf(":LOAD_CASES: the file ends inside load case %ld\n", id);
        in.fail();
        return false;
      }
      // A line without a node number and three finite components still takes its place, with node
      // -1 and zero force, so the stored count stays equal to m.
      NodeForceData f{-1, -1, {0, 0, 0}};
      long node = 0;
      float v[3] = {0, 0, 0};
      // The components go to v first and are copied once all have been read, so a line that is
      // good only in part leaves no mixed record.
      if (w.size() >= 4 && to_long(w[0], &node) && node >= 0 && node <= INT32_MAX &&
          to_float(w[1], &v[0]) && to_float(w[2], &v[1]) && to_float(w[3], &v[2])) {
        f.node_id = int(node);
        for (int c = 0; c < 3; c++)
          f.force[c] = v[c];
      }
      forces.push_back(f);
    }
    d->force_store.push_back(std::move(forces));
    // The count comes from the stored vector because forces has just been moved from. The pointer
    // stays null until all cases are in.
    d->load_cases.push_back(LoadCaseData{int(id), int(d->force_store.back().size()), nullptr});
  }
  // The two vectors grow together, so index k means the same case in both. Setting the pointers
  // after the last insertion keeps them clear of any reallocation, and starting at 0 covers cases
  // of an earlier section too. A case without forces keeps a null pointer.
  for (size_t k = 0; k < d->load_cases.size(); k++)
    d->load_cases[k].forces = d->force_store[k].empty() ? nullptr : d->force_store[k].data();
  return true;
}

// The first two content lines are taken by position, and their second words give the model name
// and the number n of case depths. The depth row follows, then keyed rows in any order with n
// values each.
bool
read_fracture_data(Lines &in, GblLumexInput *d)
{
  std::string line;
  std::vector<std::string> w;
  FractureData &f = d->frac;
  if (!content_line(in, &line) || !words_of(in, line, &w))
    return !in.failed();
  // Cut to 31 characters; a line with a single word gives an empty name.
  f.prop_model = w.size() > 1 ? w[1].substr(0, 31) : "";
  long n = 0;
  if (!content_line(in, &line) || !words_of(in, line, &w))
    return !in.failed();
  if (w.size() < 2 || !to_long(w[1], &n) || n < 1 || n > kMaxCount) {
    utl_echo_printf(":FRACTURE_DATA - Case_depth: NO DATA\n");
    in.fail();
    return false;
  }
  f.num_data = int(n);
  // Takes the n numbers behind the first word of the current line. A row that is too short or
  // holds an unreadable word leaves n zeros, so the table keeps its length: with n = 3, "Paris_c:
  // 1 2" gives false and 0, 0, 0.
  auto values = [&](std::vector<float> *out) {
    out->assign(size_t(n), 0.0f);
    if (long(w.size()) < n + 1)
      return false;
    for (long k = 0; k < n; k++)
      if (!to_float(w[size_t(k) + 1], &(*out)[size_t(k)])) {
        out->assign(size_t(n), 0.0f);
        return false;
      }
    return true;
  };
  // Every table gets n zeros first, so a key absent from the file still has as many entries as
  // num_data says.
  for (std::vector<float> *v : {&f.paris_c, &f.paris_n, &f.walker_c, &f.walker_m, &f.walker_n,
                                &f.frac_tough, &f.delta_k_thresh, &f.smax, &f.flow_stress})
    v->assign(size_t(n), 0.0f);
  if (!content_line(in, &line) || !words_of(in, line, &w))
    return !in.failed();
  // The result is not needed: a row that cannot be read leaves n zero depths and the reading goes
  // on.
  values(&f.case_depth);
  const std::pair<const char *, std::vector<float> *> keys[] = {
      {"Paris_c:", &f.paris_c},
      {"Paris_n:", &f.paris_n},
      {"Walker_C:", &f.walker_c},
      {"Walker_m:", &f.walker_m},
      {"Walker_n:", &f.walker_n},
      {"Fracture_toughness:", &f.frac_tough},
      {"Delta_k_threshold:", &f.delta_k_thresh},
      {"Smax:", &f.smax},
      {"Flow_stress:", &f.flow_stress}};
  while (in.next(&line)) {
    if (!words_of(in, line, &w))
      return false;
    std::vector<float> *target = nullptr;
    for (const auto &[key, vec] : keys)
      if (!w.empty() && w[0] == key)
        target = vec;
    // An unknown key, an empty line or a row without n numbers ends the section. The line goes
    // back to gbl_lumex_read, which passes over lines that match no section header.
    if (!target || !values(target)) {
      if (target)
        target->assign(size_t(n), 0.0f);
      in.give_back();
      break;
    }
  }
  return !in.failed();
}

bool
read_residual(Lines &in, GblLumexInput *d)
{
  long k = 0;
  // A negative count means no profile and is not an error in this section.
  if (!read_count(in, ":RESIDUAL_STRESS", "Number", kMaxCount, &k, true))
    return false;
  std::string line;
  std::vector<std::string> w;
  for (long i = 0; i < k; i++) {
    if (!content_line(in, &line) || !words_of(in, line, &w)) {
      if (!in.failed())
        utl_echo_printf(":RESIDUAL_STRESS: the file ends inside the profile\n");
      in.fail();
      return false;
    }
    float depth = 1.0e32f, stress = 0;
    // The depth may already have been read when the stress fails, so both are set again. Such a
    // row stays in the profile as depth 1.0e32 with stress 0, and the profile keeps k rows.
    if (w.size() < 2 || !to_float(w[0], &depth) || !to_float(w[1], &stress)) {
      depth = 1.0e32f;
      stress = 0;
    }
    d->resid_depth.push_back(depth);
    d->resid_stress.push_back(stress);
  }
  return true;
}

// Number of lengths that must follow a crack shape. 0 marks a word that is no shape, which
// read_cracks uses to pass over lines until one is found. The spelling must match exactly,
// capitals included.
int
sizes_of(const std::string &shape)
{
  if (shape == "HalfEllipse" || shape == "QrtrEllipse" || shape == "FullEllipse")
    return 2;
  if (shape == "PartEllipse" || shape == "ExtHalfEllipse")
    return 3;
  if (shape == "ThroughCrk")
    return 4;
  return 0;
}

/// Up to three numbers of the next line into v (the rest left as they are).
bool
up_to_three(Lines &in, float *v)
{
  std::string line;
  std::vector<std::string> w;
  if (!content_line(in, &line) || !words_of(in, line, &w))
    return !in.failed();
  // An unreadable word leaves its own entry alone and the others are still taken: "1 x 3" sets
  // v[0] and v[2]. Words after the third are ignored.
  for (size_t k = 0; k < w.size() && k < 3; k++)
    to_float(w[k], &v[k]);
  return true;
}

bool
read_cracks(Lines &in, GblLumexInput *d)
{
  long c = 0;
  if (!read_count(in, ":INITIAL_CRACK", "Number", kMaxCount, &c))
    return false;
  std::string line;
  std::vector<std::string> w;
  for (long k = 0; k < c; k++) {
    ArbCrackInfo info{};
    info.front_region = 1;
    std::string shape;
    while (shape.empty()) {
      if (!in.next(&line)) {
        if (!in.failed())
          utl_echo_printf(":INITIAL_CRACK: the file ends before the shape of crack %ld\n", k + 1);
        in.fail();
        return false;
      }
      if (!words_of(in, line, &w))
        return false;
      if (!w.empty() && sizes_of(w[0]) > 0)
        shape = w[0];
    }
    std::snprintf(info.crack_type, sizeof info.crack_type, "%s", shape.c_str());
    const int ns = sizes_of(shape);
    // All lengths stand on one line and must be positive. A PartEllipse takes three, so "1 2" is
    // refused, while a fourth number on the line would be ignored.
    bool sizes_ok = content_line(in, &line) && words_of(in, line, &w) && int(w.size()) >= ns;
    for (int s = 0; sizes_ok && s < ns; s++)
      sizes_ok = to_float(w[size_t(s)], &info.crk_len[s]) && info.crk_len[s] > 0;
    if (!sizes_ok) {
      if (!in.failed())
        utl_echo_printf(":INITIAL_CRACK - %s: INVALID DATA\n", shape.c_str());
      in.fail();
      return false;
    }
    while (in.next(&line)) {
      if (!words_of(in, line, &w))
        return false;
      // The Front_ keys match only with a readable number behind them. Without one the line
      // reaches the last branch and ends the block of this crack like any unknown word.
      const std::string key = w.empty() ? "" : w[0];
      long iv = 0;
      float fv = 0;
      if (key == "Translation:") {
        if (!up_to_three(in, info.trans))
          return false;
      } else if (key == "Rotation:") {
        long r = 0;
        if (w.size() < 2 || !to_long(w[1], &r) || r < 0) {
          utl_echo_printf(":INITIAL_CRACK - Rotation: INVALID DATA\n");
          in.fail();
          return false;
        }
        if (r > 3) {
          utl_echo_printf(":INITIAL_CRACK - Rotation: TOO MANY ROTATIONS\n");
          in.fail();
          return false;
        }
        // Rotation and Euler_Rotation share rot_deg, and this flag tells how its angles are meant;
        // when a block gives both, the later one decides.
        info.euler_rot = 0;
        for (long j = 0; j < r; j++) {
          if (!content_line(in, &line) || !words_of(in, line, &w)) {
            if (!in.failed())
              utl_echo_printf(":INITIAL_CRACK - Rotation: NO DATA\n");
            in.fail();
            return false;
          }
          const std::string axis = w.empty() ? "" : w[0];
          // The axes are numbered x 0, y 1 and z 2; any other word is taken as x.
          info.rot_axis[j] = axis == "y" ? 1 : axis == "z" ? 2 : 0;
          if (w.size() > 1)
            to_float(w[1], &info.rot_deg[j]);
        }
      } else if (key == "Euler_Rotation:") {
        info.euler_rot = 1;
        if (!up_to_three(in, info.rot_deg))
          return false;
      } else if (key == "Front_Points:" && w.size() > 1 && to_long(w[1], &iv)) {
        info.num_pts = int(iv);
      } else if (key == "Front_Fit:" && w.size() > 1 && to_long(w[1], &iv)) {
        info.crv_fit = int(iv);
      } else if (key == "Front_Region:" && w.size() > 1 && to_long(w[1], &iv)) {
        info.front_region = int(iv);
      } else if (key == "Front_Radius:" && w.size() > 1 && to_float(w[1], &fv)) {
        info.front_radius = fv < 0 ? 0 : fv;
      } else {
        // The line that ends a block is used up, but after the last crack it may start a
        // section.
        if (k == c - 1)
          in.give_back();
        break;
      }
    }
    d->cracks.push_back(info);
    // Kept after each crack, so the values of the last one remain. read_propagation takes the
    // radius as its default extension.
    d->front_region_last = info.front_region;
    d->front_radius_last = info.front_radius;
    if (in.failed())
      return false;
  }
  return true;
}

bool
read_propagation(Lines &in, GblLumexInput *d)
{
  DgbAutoProp &p = d->prop;
  // The record starts afresh, so a repeated section does not inherit values from the one before.
  // The presets that follow hold for each key the file leaves out.
  p = DgbAutoProp{};
  p.cur_step = 1;
  p.num_steps = 1;
  d->mint = 1;
  p.num_geom_pts = 24;
  p.power = 1.0f;
  p.n_max_values = 1;
  p.n_elem_values = 1;
  p.transition = 1.0f;
  p.surf_trans = 1.3f;
  p.surf_bdry = 0.8f;
  p.vol_mesh_trans = 0.45f;
  p.save_info = 3;
  p.vol_mesh = 1;
  p.end_sifs_option = 1;
  // One extension value equal to the front radius of the last crack read so far, so the crack
  // section has to come first for its radius to count.
  d->ext_values = {d->front_radius_last};
  d->elem_values = {24};
  d->has_prop = true;
  std::string line;
  std::vector<std::string> w;
  // Changes *out only when a readable number follows the key; otherwise the preset stays. float_of
  // does the same for fractions.
  auto int_of = [&](int *out) {
    long v = 0;
    if (w.size() > 1 && to_long(w[1], &v))
      *out = int(v);
  };
  auto float_of = [&](float *out) {
    float v = 0;
    if (w.size() > 1 && to_float(w[1], &v))
      *out = v;
  };
  while (in.next(&line)) {
    // Empty lines and comments may stand between the keys; the section ends at the first line
    // whose key is not known.
    if (line.empty() || line[0] == '!')
      continue;
    if (!words_of(in, line, &w))
      return false;
    const std::string key = w.empty() ? "" : w[0];
    if (key == "Current_Step:") {
      int_of(&p.cur_step);
    } else if (key == "Number_of_Steps:") {
      int_of(&p.num_steps);
    } else if (key == "Compute_MIntegral:") {
      int_of(&d->mint);
    } else if (key == "DC_SIF_Option:") {
      int_of(&p.sif_opt);
    } else if (key == "Number_of_Points:") {
      int_of(&p.num_geom_pts);
    } else if (key == "Direction_Option:") {
      int_of(&p.dir_model);
    } else if (key == "Extension_Exponent:") {
      float_of(&p.power);
    } else if (key == "PerStep_Extension_Option:") {
      int_of(&p.max_ext_opt);
    } else if (key == "Number_of_Extension_Values:" || key == "Number_of_Element_Values:") {
      const bool ext = key == "Number_of_Extension_Values:";
      long n = 0;
      // Only the upper limit is refused here. A count of 0 or below passes, reads no lines and
      // selects the default table further down.
      if (w.size() < 2 || !to_long(w[1], &n) || n > DGB_MAX_TABLE_VALUES) {
        utl_echo_printf(":CRACK_PROPAGATION_CONTROL - %s INVALID COUNT (line %d)\n", key.c_str(),
                        in.number());
        in.fail();
        return false;
      }
      std::vector<float> vals;
      for (long k = 0; k < n; k++) {
        // Each value is the second word of its own line, and the first word is not looked at: "1
        // 0.25" gives 0.25.
        if (!content_line(in, &line) || !words_of(in, line, &w) || w.size() < 2) {
          if (!in.failed())
            utl_echo_printf(":CRACK_PROPAGATION_CONTROL - %s NO DATA (line %d)\n", key.c_str(),
                            in.number());
          in.fail();
          return false;
        }
        float v = 0;
        if (!to_float(w[1], &v)) {
          utl_echo_printf(":CRACK_PROPAGATION_CONTROL - %s INVALID DATA (line %d)\n", key.c_str(),
                          in.number());
          in.fail();
          return false;
        }
        vals.push_back(v);
      }
      if (ext) {
        if (n < 1) {
          d->ext_values = {d->front_radius_last};
          p.max_ext_opt = 0;
        } else {
          d->ext_values = vals;
        }
        p.n_max_values = int(d->ext_values.size());
        // The slope is the rise from the first to the last value spread over the steps: 0.1 to 0.5
        // in 4 steps gives 0.1. A single value or zero steps gives 1.0 and avoids the division.
        // The option and the number of steps are used as read so far, so their lines must stand
        // above this list.
        if (p.max_ext_opt == 1)
          p.max_slope = d->ext_values.size() > 1 && p.num_steps != 0
                            ? (d->ext_values.back() - d->ext_values.front()) / float(p.num_steps)
                            : 1.0f;
      } else {
        if (n < 1) {
          d->elem_values = {24};
          p.num_elem_opt = 0;
        } else {
          d->elem_values.clear();
          // The values were read as fractions and lose the part after the point: 24.7 becomes 24.
          for (float v : vals)
            d->elem_values.push_back(int(v));
        }
        p.n_elem_values = int(d->elem_values.size());
        // Option 2 here is option 1 in the file, since PerStep_Element_Option is stored one
        // higher. It must likewise stand above the list to take effect.
        if (p.num_elem_opt == 2)
          p.elem_slope = d->elem_values.size() > 1 && p.num_steps != 0
                             ? float((d->elem_values.back() - d->elem_values.front()) / p.num_steps)
                             : 1.0f;
      }
    } else if (key == "Polynomial_Type:") {
      int_of(&p.poly_type);
      // Keeps the type within -1 to 1, with different ends: 2 becomes 0, while -5 becomes -1.
      p.poly_type = p.poly_type > 1 ? 0 : p.poly_type < -1 ? -1 : p.poly_type;
    } else if (key == "Polynomial_Order:") {
      int_of(&p.poly_order);
      p.poly_order = p.poly_order < 0 ? 0 : p.poly_order;
    } else if (key == "PerStep_Element_Option:") {
      int v = 0;
      int_of(&v);
      // Stored one above the number in the file, 0 as 1 and 1 as 2, which leaves 0 for a negative
      // number. A key without a readable number counts as 0 and is stored as 1.
      p.num_elem_opt = v < 0 ? 0 : v + 1;
    } else if (key == "Crack_Mesh_Transition:") {
      float_of(&p.transition);
      p.transition = p.transition > 0 ? p.transition : 1.0f;
    } else if (key == "Surface_Mesh_Refinement:") {
      // Both start from zero, so a line that gives just the first factor sets the second one back
      // to 0.8 instead of keeping an earlier value.
      float a = 0, b = 0;
      if (w.size() > 1)
        to_float(w[1], &a);
      if (w.size() > 2)
        to_float(w[2], &b);
      p.surf_trans = a > 0 ? a : 1.3f;
      p.surf_bdry = b > 0 ? b : 0.8f;
    } else if (key == "Volume_Mesh_Refinement:") {
      float v = 0;
      float_of(&v);
      p.vol_mesh_trans = v > 0 ? v : 0.4f;
    } else if (key == "Save_Info:") {
      int_of(&p.save_info);
    } else if (key == "Minimum_Extension:") {
      float_of(&p.min_extension);
    } else if (key == "Volume_Mesh_Method:") {
      int_of(&p.vol_mesh);
    } else if (key == "Surface_Mesh_Size:") {
      int_of(&p.surf_mesh_size);
    } else if (key == "Retain_Front_Edge_Division:") {
      int_of(&p.edge_division);
    } else if (key == "End_Sifs_Option:") {
      int v = 0;
      int_of(&v);
      // Stored one above the number in the file; the preset of 1 thus equals a 0 in the file.
      p.end_sifs_option = v + 1;
    } else {
      in.give_back();
      break;
    }
  }
  // Added up after the loop because the two keys may come in either order: current step 3 with 5
  // steps gives 8.
  p.tot_steps = p.cur_step + p.num_steps;
  return !in.failed();
}

bool
read_ansys(Lines &in, GblLumexInput *d)
{
  DgbRunFEM &a = d->ansys;
  a = DgbRunFEM{};
  a.solver_tol = 1.0e-8f;
  a.solver_kuse = 1;
  a.processors = 1;
  a.bits = 32;
  a.merge_tol = 0.0001f;
  // There is a global model to connect to when one is named and differs from the local one. The
  // names are those read so far, so the model section must come before this one. A Connect_to line
  // can still replace the connect option set from this.
  const bool global = !d->global_model.empty() && d->global_model != d->local_model;
  a.connect = global ? 2 : 0;
  d->model = global ? d->global_model : "";
  d->has_ansys = true;
  std::string line;
  std::vector<std::string> w;
  // The flag is raised only when a number was read, so a key with an unreadable value still counts
  // as not given in gbl_lumex_check.
  auto int_of = [&](int *out, bool *set = nullptr) {
    long v = 0;
    if (w.size() > 1 && to_long(w[1], &v)) {
      *out = int(v);
      if (set)
        *set = true;
    }
  };
  while (in.next(&line)) {
    if (line.empty() || line[0] == '!')
      continue;
    // Handled before the line is split, because a path may contain blanks. The key is 11
    // characters long, so the search for a quote starts right behind it. With two quotes the text
    // between the first and the last is taken; otherwise everything from position 12, one
    // separator after the colon.
    if (starts(line, "Executable:")) {
      const size_t q1 = line.find('"', 11), q2 = line.rfind('"');
      if (q1 != std::string::npos && q2 != std::string::npos && q2 > q1)
        d->executable = line.substr(q1 + 1, q2 - q1 - 1);
      else
        d->executable = line.size() > 12 ? line.substr(12) : "";
      // An empty path counts as not given.
      d->set_executable = !d->executable.empty();
      utl_echo_printf("ANSYS: %s\n", d->executable.c_str());
      continue;
    }
    if (!words_of(in, line, &w))
      return false;
    const std::string key = w.empty() ? "" : w[0];
    if (key == "License:") {
      if (w.size() > 1) {
        d->license = w[1];
        d->set_license = true;
      }
    } else if (key == "Total_memory:") {
      int_of(&a.memory);
    } else if (key == "Database_memory:") {
      int_of(&a.db_mem);
    } else if (key == "Solver:") {
      // Compared by its beginning and in capitals; any other name leaves the solver as it was.
      if (w.size() > 1)
        a.solver = starts(w[1], "PCG")      ? 0
                   : starts(w[1], "SPARSE") ? 1
                   : starts(w[1], "FRONT")  ? 2
                                            : a.solver;
    } else if (key == "Solver_tolerance:") {
      float v = 0;
      if (w.size() > 1 && to_float(w[1], &v))
        a.solver_tol = v;
    } else if (key == "Solver_kuse:") {
      int_of(&a.solver_kuse);
    } else if (key == "NProcessors:") {
      int_of(&a.processors);
    } else if (key == "NBits:") {
      int_of(&a.bits);
    } else if (key == "Element_shape_check:") {
      int_of(&a.shape_check, &d->set_shape_check);
    } else if (key == "Connect_to:") {
      int_of(&a.connect);
    } else if (key == "Node_merge_tolerance:") {
      float v = 0;
      if (w.size() > 1 && to_float(w[1], &v))
        a.merge_tol = v;
    } else if (key == "Write_material:") {
      int_of(&a.out_mat, &d->set_out_mat);
    } else if (key == "Write_coordinate_system:") {
      int_of(&a.out_cs, &d->set_out_cs);
    } else if (key == "Ansys_File_Option:") {
      int_of(&a.file_option, &d->set_file_option);
    } else if (key == "Delete_files:") {
      long n = 0;
      if (w.size() < 2 || !to_long(w[1], &n) || n < 0 || n > 1000) {
        utl_echo_printf(":ANSYS_SETTING - Delete_files: INVALID COUNT (line %d)\n", in.number());
        in.fail();
        return false;
      }
      // A repeated key replaces the earlier list instead of adding to it.
      d->delete_exts.clear();
      for (long k = 0; k < n; k++) {
        if (!content_line(in, &line) || !words_of(in, line, &w) || w.empty()) {
          if (!in.failed())
            utl_echo_printf(":ANSYS_SETTING - Delete_files: NO DATA (line %d)\n", in.number());
          in.fail();
          return false;
        }
        d->delete_exts.push_back(w[0]);
      }
      // Raised also for a count of 0, which is how a file states that nothing is to be deleted and
      // still passes gbl_lumex_check.
      d->set_delete = true;
    } else {
      in.give_back();
      break;
    }
  }
  return !in.failed();
}

bool
read_facets(Lines &in, GblLumexInput *d)
{
  long f = 0;
  if (!read_count(in, ":FACET_MERGING", "Number", kMaxCount, &f))
    return false;
  std::string line;
  std::vector<std::string> w;
  for (long k = 0; k < f; k++) {
    long type = 0;
    // Lines are passed over until one has a whole number as its second word; that number is the
    // facet type.
    for (;;) {
      if (!in.next(&line)) {
        if (!in.failed())
          utl_echo_printf(":FACET_MERGING: the file ends before facet %ld\n", k + 1);
        in.fail();
        return false;
      }
      if (!words_of(in, line, &w))
        return false;
      if (w.size() >= 2 && to_long(w[1], &type))
        break;
    }
    FacetInfo fi{};
    std::vector<long> dims;
    // Type 2 is a grid given by two sizes. Types 1 and 3 are one row of nodes given by their
    // number and are stored with n = 0, so that the same loops fill all three.
    if (type == 2) {
      if (!read_numbers(in, ":FACET_MERGING", 2, &dims))
        return false;
      if (dims[0] < 1 || dims[1] < 1 || dims[0] > kMaxGrid || dims[1] > kMaxGrid) {
        utl_echo_printf(":FACET_MERGING: facet %ld has no grid size from 1 to %ld\n", k + 1,
                        kMaxGrid);
        in.fail();
        return false;
      }
      fi.m = int(dims[0]);
      fi.n = int(dims[1]);
    } else if (type == 1 || type == 3) {
      if (!read_numbers(in, ":FACET_MERGING", 1, &dims))
        return false;
      if (dims[0] < 1 || dims[0] > kMaxGrid) {
        utl_echo_printf(":FACET_MERGING: facet %ld has no node count from 1 to %ld\n", k + 1,
                        kMaxGrid);
        in.fail();
        return false;
      }
      fi.m = int(dims[0]);
      fi.n = 0;
    } else {
      utl_echo_printf("Invalid surf type: %d\n", int(type));
      in.fail();
      return false;
    }
    // A grid of m by n cells has m + 1 nodes in a row and n + 1 rows: m = 2 and n = 1 need 3 * 2 =
    // 6 ids. The other types have a single row of m ids.
    const long cols = type == 2 ? fi.m + 1 : fi.m;
    std::vector<long> ids;
    if (!read_numbers(in, ":FACET_MERGING", long(fi.n + 1) * cols, &ids))
      return false;
    // Allocated after all ids have been read, so a refusal above leaves nothing to free. The facet
    // list takes over the rows and the row table, and the destructor of the input hands them back.
    fi.node_ids = new int *[size_t(fi.n + 1)];
    for (int r = 0; r <= fi.n; r++) {
      fi.node_ids[r] = new int[size_t(cols)];
      // The ids stand row after row in the file: with 3 columns, row 1 and column 2 take the id at
      // index 5.
      for (long c = 0; c < cols; c++)
        fi.node_ids[r][c] = int(ids[size_t(r * cols + c)]);
    }
    d->facets.push_back(fi);
  }
  return true;
}

// Moves past the list without keeping it. Words are counted, four to an entry, and not checked to
// be numbers: a count of 2 uses up lines until 8 words have gone by.
bool
read_nodal_list(Lines &in)
{
  long k = 0;
  if (!read_count(in, ":NODAL_LIST", "Number", kMaxCount, &k))
    return false;
  std::string line;
  std::vector<std::string> w;
  long seen = 0;
  while (seen < 4 * k) {
    if (!content_line(in, &line) || !words_of(in, line, &w)) {
      if (!in.failed())
        utl_echo_printf(":NODAL_LIST: the file ends inside the list\n");
      in.fail();
      return false;
    }
    seen += long(w.size());
  }
  return true;
}

} // namespace

// The node tables of the facets are plain arrays from new, which the vector would not release by
// itself.
GblLumexInput::~GblLumexInput()
{
  gbl_fem_free_facets(&facets);
}

// Hands each section header to its reader, which returns with the next unread line waiting, until
// ":END". Lines that match no header are passed over. On 0 the input holds whatever had been read
// up to the refusal, and the pointers into its tables have not been set.
int
gbl_lumex_read(FILE *fp, GblLumexInput *d)
{
  Lines in(fp);
  std::string line;
  bool ended = false;
  while (in.next(&line)) {
    if (line.empty() || line[0] == '!')
      continue;
    bool ok = true;
    if (starts(line, ":END")) {
      ended = true;
      break;
    }
    if (starts(line, ":DESCRIPTION"))
      ok = read_description(in, d);
    else if (starts(line, ":FE_MODEL"))
      ok = read_fe_model(in, d);
    else if (starts(line, ":LOAD_CASES"))
      ok = read_load_cases(in, d);
    else if (starts(line, ":FRACTURE_DATA"))
      ok = read_fracture_data(in, d);
    else if (starts(line, ":RESIDUAL_STRESS"))
      ok = read_residual(in, d);
    else if (starts(line, ":INITIAL_CRACK"))
      ok = read_cracks(in, d);
    else if (starts(line, ":CRACK_PROPAGATION_CONTROL"))
      ok = read_propagation(in, d);
    else if (starts(line, ":ANSYS_SETTING"))
      ok = read_ansys(in, d);
    else if (starts(line, ":FACET_MERGING"))
      ok = read_facets(in, d);
    else if (starts(line, ":NODAL_LIST"))
      ok = read_nodal_list(in);
    if (!ok || in.failed())
      return 0;
  }
  // A line refused by next() ends the loop just as the end of the file does, so this test must
  // come before the message about the missing ":END".
  if (in.failed())
    return 0;
  if (!ended) {
    utl_echo_printf("The lumex input file ends before \":END\" (line %d)\n", in.number());
    return 0;
  }
  // The tables and texts of the records point into the strings and vectors of the input.
  d->prop.max_ext_values = d->ext_values.empty() ? nullptr : d->ext_values.data();
  // These pointers hold as long as the input stays in place and its vectors and strings are not
  // changed; a copied or moved input would need them set again.
  d->prop.num_elems = d->elem_values.empty() ? nullptr : d->elem_values.data();
  d->ansys.executable = d->executable.data();
  d->ansys.license = d->license.data();
  d->ansys.model = d->model.data();
  return 1;
}

// To be called after gbl_lumex_read has returned 1. It looks at the flags of what was given, not
// at the values, and stops at the first gap, so one run reports one missing entry.
int
gbl_lumex_check(const GblLumexInput &d)
{
  if (!d.has_prop) {
    utl_echo_printf(":CRACK_PROPAGATION_CONTROL: NOT GIVEN\n");
    return 0;
  }
  if (!d.has_ansys) {
    utl_echo_printf(":ANSYS_SETTING: NOT GIVEN\n");
    return 0;
  }
  // The settings that a file has to state itself; keys such as NBits or Node_merge_tolerance are
  // not asked for because read_ansys presets them.
  const std::pair<bool, const char *> keys[] = {{d.set_executable, "Executable"},
                                                {d.set_license, "License"},
                                                {d.set_shape_check, "Element_shape_check"},
                                                {d.set_out_mat, "Write_material"},
                                                {d.set_out_cs, "Write_coordinate_system"},
                                                {d.set_file_option, "Ansys_File_Option"},
                                                {d.set_delete, "Delete_files"}};
  for (const auto &[set, key] : keys)
    if (!set) {
      utl_echo_printf(":ANSYS_SETTING - %s: NOT GIVEN\n", key);
      return 0;
    }
  return 1;
}
