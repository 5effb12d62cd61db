// Field-by-field comparison of the solvers' result files with tolerances instead of bytes.
//
//   tul_compare files <relative> <expected> <actual>
//       Compares two files of the same kind (solution or nodal stresses). Words and integers
//       (element numbers, node counts, record headers) must agree exactly and the files must
//       have the same lines and fields; a value agrees when it differs from the expected one
//       by at most <relative> times the largest magnitude of its field (the largest of all
//       values of the same record kind and column count) plus one unit in the last digit the
//       file writes (the files hold seven digits, so a change far below them may still round
//       the other way). Status 0 when they agree, 1 when not, 2 when a file cannot be read.
//   tul_compare golden <program> <deck> <golden base> [words...]
//       Runs the program with <words...> -file <deck> in the current directory and compares
//       its solution file with <golden base>.tulout at 1e-9 and its stress file with
//       <golden base>.con at 1e-8. The result files are found by their extension.
//   tul_compare regenerate <program> <deck> <golden base> [words...]
//       Runs the program as the golden mode does and makes its solution and stress files the
//       new <golden base>.tulout and <golden base>.con (each written beside the old one and
//       renamed over it), after printing how they compare with the old ones. A change of the
//       results beyond the tolerances (a mended integration, say) is taken into the golden files
//       this way, for all of them at once by building the target tul_regenerate_golden.
//   tul_compare selftest <solution file> <stress file>
//       Changes of the given files within and beyond the tolerances: those within pass, every
//       one beyond fails.

#include "tul_files.h"

#include <algorithm>
#include <filesystem>
#include <map>

namespace {

namespace fs = std::filesystem;

constexpr double SOLUTION_RELATIVE = 1e-9;
constexpr double STRESS_RELATIVE = 1e-8;

// One field of a line: its text, and for a written value its number and the unit of its last
// digit.
struct Field {
  std::string text;
  bool value = false;
  double number = 0.0, unit = 0.0;
};

struct Line {
  std::vector<Field> fields;
  std::string group; // record kind and number of values, the field a value belongs to
};

// A value written in E form (with or without the letter: "0.1000000-100"). false for anything
// else, integers included.
bool
parse_value(const std::string &s, double *number, double *unit)
{
  size_t i = 0;
  if (i < s.size() && (s[i] == '-' || s[i] == '+'))
    i++;
  const size_t digits_from = i;
  while (i < s.size() && isdigit(static_cast<unsigned char>(s[i])))
    i++;
  if (i == digits_from || i >= s.size() || s[i] != '.')
    return false;
  i++;
  const size_t fraction_from = i;
  while (i < s.size() && isdigit(static_cast<unsigned char>(s[i])))
    i++;
  const int fraction = static_cast<int>(i - fraction_from);
  int exponent = 0;
  if (i < s.size()) {
    if (s[i] == 'E' || s[i] == 'e')
      i++;
    if (i >= s.size() || (s[i] != '-' && s[i] != '+'))
      return false;
    const size_t sign = i++;
    const size_t exp_from = i;
    while (i < s.size() && isdigit(static_cast<unsigned char>(s[i])))
      i++;
    if (i != s.size() || i == exp_from || i - exp_from > 3)
      return false;
    exponent = atoi(s.c_str() + exp_from) * (s[sign] == '-' ? -1 : 1);
  }
  std::string plain = s.substr(0, fraction_from + static_cast<size_t>(fraction));
  *number = strtod(plain.c_str(), nullptr) * std::pow(10.0, exponent);
  *unit = std::pow(10.0, exponent - fraction);
  return std::isfinite(*number);
}

// The lines of a file as fields. A line of zeros only (" 0 0 0", a vector written as zero)
// holds values; any other integer is compared as text.
std::vector<Line>
tokenise(const std::vector<std::string> &lines)
{
  std::vector<Line> out;
  std::string kind;
  for (const std::string &text : lines) {
    Line line;
    size_t i = 0;
    while (i < text.size()) {
      while (i < text.size() && isspace(static_cast<unsigned char>(text[i])))
        i++;
      const size_t from = i;
      while (i < text.size() && !isspace(static_cast<unsigned char>(text[i])))
        i++;
      if (i > from) {
        Field f;
        f.text = text.substr(from, i - from);
        f.value = parse_value(f.text, &f.number, &f.unit);
        line.fields.push_back(f);
      }
    }
    const bool zeros =
        !line.fields.empty() && std::all_of(line.fields.begin(), line.fields.end(),
                                            [](const Field &f) { return f.text == "0"; });
    int values = 0;
    for (Field &f : line.fields) {
      if (zeros) {
        f.value = true;
        f.number = f.unit = 0.0;
      }
      values += f.value;
    }
    if (!line.fields.empty() && isalpha(static_cast<unsigned char>(line.fields[0].text[0])))
      kind = line.fields[0].text;
    line.group = kind + "/" + std::to_string(values);
    out.push_back(line);
  }
  return out;
}

// Compares actual with expected; prints what differs (the first few) and a summary line.
bool
compare_lines(const std::vector<std::string> &expected_text,
              const std::vector<std::string> &actual_text,
              double relative,
              const char *name,
              bool quiet)
{
  const std::vector<Line> expected = tokenise(expected_text), actual = tokenise(actual_text);
  int faults = 0;
  auto fault = [&](size_t line, const std::string &what) {
    if (!quiet && faults < 10)
      printf("%s:%zu: %s\n", name, line + 1, what.c_str());
    faults++;
  };
  if (expected.size() != actual.size())
    fault(std::min(expected.size(), actual.size()), "line count " + std::to_string(actual.size()) +
                                                        ", expected " +
                                                        std::to_string(expected.size()));
  const size_t lines = std::min(expected.size(), actual.size());
  std::map<std::string, double> largest;
  for (size_t i = 0; i < lines; i++)
    for (const Field &f : expected[i].fields)
      if (f.value)
        largest[expected[i].group] = std::max(largest[expected[i].group], std::fabs(f.number));
  double worst = 0.0; // the largest difference as a share of its tolerance
  size_t values = 0;
  for (size_t i = 0; i < lines; i++) {
    const Line &e = expected[i], &a = actual[i];
    if (e.fields.size() != a.fields.size() || e.group != a.group) {
      fault(i, "fields differ: [" + actual_text[i] + "], expected [" + expected_text[i] + "]");
      continue;
    }
    for (size_t j = 0; j < e.fields.size(); j++) {
      const Field &fe = e.fields[j], &fa = a.fields[j];
      if (!fe.value) {
        if (fe.text != fa.text)
          fault(i, "field " + std::to_string(j + 1) + " is " + fa.text + ", expected " + fe.text);
        continue;
      }
      values++;
      const double tolerance = relative * largest[e.group] + std::max(fe.unit, fa.unit);
      const double diff = std::fabs(fa.number - fe.number);
      if (tolerance > 0.0)
        worst = std::max(worst, diff / tolerance);
      if (!(diff <= tolerance)) {
        char text[256];
        snprintf(text, sizeof text,
                 "field %zu is %s, expected %s (difference %.3e, tolerance %.3e)", j + 1,
                 fa.text.c_str(), fe.text.c_str(), diff, tolerance);
        fault(i, text);
      }
    }
  }
  if (!quiet)
    printf("compare %s: %zu values, %d faults, largest difference %.3f of its tolerance\n", name,
           values, faults, worst);
  return faults == 0;
}

int
compare_files(double relative, const std::string &expected, const std::string &actual)
{
  std::vector<std::string> e, a;
  if (!read_lines(expected, e)) {
    printf("tul_compare: cannot read %s\n", expected.c_str());
    return 2;
  }
  if (!read_lines(actual, a)) {
    printf("tul_compare: cannot read %s\n", actual.c_str());
    return 2;
  }
  return compare_lines(e, a, relative, actual.c_str(), false) ? 0 : 1;
}

// The one file in the current directory with the extension.
std::string
result_file(const std::string &extension)
{
  std::string found;
  for (const auto &entry : fs::directory_iterator("."))
    if (entry.path().extension() == extension) {
      if (!found.empty())
        return "";
      found = entry.path().filename().string();
    }
  return found;
}

// Copies from into to through a temporary beside to, renamed over it once complete.
bool
replace_file(const std::string &from, const std::string &to)
{
  const std::string temporary = to + ".new";
  std::error_code ec;
  fs::copy_file(from, temporary, fs::copy_options::overwrite_existing, ec);
  if (!ec)
    fs::rename(temporary, to, ec);
  if (ec) {
    printf("tul_compare: %s not replaced: %s\n", to.c_str(), ec.message().c_str());
    fs::remove(temporary, ec);
    return false;
  }
  return true;
}

int
golden(int argc, char **argv, bool regenerate)
{
  std::vector<std::string> words = {argv[2]};
  for (int i = 5; i < argc; i++)
    words.push_back(argv[i]);
  words.push_back("-file");
  words.push_back(argv[3]);
  const int status = run_program(words, false);
  if (status != 0) {
    printf("tul_compare: %s exited with status %d\n", argv[2], status);
    return 1;
  }
  const std::string base = argv[4];
  const std::string sol = result_file(".tulout"), con = result_file(".con");
  if (sol.empty() || con.empty()) {
    printf("tul_compare: the run left no single solution and stress file\n");
    return 1;
  }
  const int a = compare_files(SOLUTION_RELATIVE, base + ".tulout", sol);
  const int b = compare_files(STRESS_RELATIVE, base + ".con", con);
  if (regenerate) {
    if (!replace_file(sol, base + ".tulout") || !replace_file(con, base + ".con"))
      return 1;
    printf("regenerated %s.tulout and %s.con\n", base.c_str(), base.c_str());
    return 0;
  }
  return a == 0 && b == 0 ? 0 : 1;
}

// Rewrites value j of line i to number, in the E form of the files.
void
set_value(std::vector<std::string> &lines, size_t i, size_t j, double number, int fraction)
{
  std::vector<Line> t = tokenise(lines);
  std::string out;
  for (size_t k = 0; k < t[i].fields.size(); k++) {
    std::string text = t[i].fields[k].text;
    if (k == j) {
      char field[64];
      snprintf(field, sizeof field, "%.*E", fraction, number);
      text = field;
    }
    out += "  " + text;
  }
  lines[i] = out;
}

// The line and field of the largest value of the first field (by group) of the file, and of the
// smallest value above a millionth of it and below nine tenths in the same group.
struct Spot {
  size_t line = 0, field = 0;
  double number = 0.0, unit = 0.0;
};

bool
spots(const std::vector<std::string> &lines, Spot *largest, Spot *small, std::string *group)
{
  std::vector<Line> t = tokenise(lines);
  *group = "";
  for (size_t i = 0; i < t.size() && group->empty(); i++)
    for (const Field &f : t[i].fields)
      if (f.value && f.number != 0.0)
        *group = t[i].group;
  if (group->empty())
    return false;
  double top = 0.0;
  for (size_t i = 0; i < t.size(); i++)
    for (size_t j = 0; j < t[i].fields.size(); j++)
      if (t[i].group == *group && t[i].fields[j].value && std::fabs(t[i].fields[j].number) > top) {
        top = std::fabs(t[i].fields[j].number);
        *largest = {i, j, t[i].fields[j].number, t[i].fields[j].unit};
      }
  double low = INFINITY;
  for (size_t i = 0; i < t.size(); i++)
    for (size_t j = 0; j < t[i].fields.size(); j++) {
      const double v = std::fabs(t[i].fields[j].number);
      if (t[i].group == *group && t[i].fields[j].value && v > 1e-6 * top && v < 0.9 * top &&
          v < low) {
        low = v;
        *small = {i, j, t[i].fields[j].number, t[i].fields[j].unit};
      }
    }
  return std::isfinite(low);
}

// Each case changes one copy of the file and says whether the comparison must still pass.
int
selftest_file(const std::string &path, double relative)
{
  std::vector<std::string> lines;
  if (!read_lines(path, lines)) {
    printf("tul_compare: cannot read %s\n", path.c_str());
    return 1;
  }
  Spot top, small;
  std::string group;
  if (!spots(lines, &top, &small, &group)) {
    printf("tul_compare: %s has no values to change\n", path.c_str());
    return 1;
  }
  const double max = std::fabs(top.number);
  struct Case {
    const char *what;
    bool passes;
    std::vector<std::string> lines;
  };
  std::vector<Case> cases;
  auto changed = [&](const Spot &s, double number, int fraction) {
    std::vector<std::string> l = lines;
    set_value(l, s.line, s.field, number, fraction);
    return l;
  };
  // The same values written with more digits compare equal; the largest value in its last
  // written digit is within, ten units of it is beyond.
  cases.push_back({"unchanged", true, lines});
  cases.push_back({"largest value rewritten with more digits", true, changed(top, top.number, 12)});
  cases.push_back({"largest value changed by a tenth of the tolerance", true,
                   changed(top, top.number * (1.0 + relative / 10), 12)});
  cases.push_back({"largest value changed by 1e-5 of itself", false,
                   changed(top, top.number * (1.0 + 1e-5), 12)});
  // A small value is held to the tolerance of the largest and its own last digit: a tenth of
  // the relative tolerance of the largest is within, twice it and three of its last digits
  // are beyond.
  cases.push_back({"small value changed by a tenth of the tolerance", true,
                   changed(small, small.number + 0.1 * relative * max, 15)});
  cases.push_back({"small value changed beyond the tolerance", false,
                   changed(small, small.number + 2 * relative * max + 3 * small.unit, 15)});
  cases.push_back({"sign of the largest value", false, changed(top, -top.number, 7)});
  {
    std::vector<std::string> l = lines;
    l.pop_back();
    cases.push_back({"last line missing", false, l});
  }
  {
    std::vector<std::string> l = lines;
    std::string &h = l[0];
    const size_t digit = h.find_first_of("123456789");
    if (digit != std::string::npos) {
      h[digit] = h[digit] == '9' ? '8' : static_cast<char>(h[digit] + 1);
      cases.push_back({"an integer of the first line changed", false, l});
    }
  }
  int wrong = 0;
  for (const Case &c : cases) {
    const bool passes = compare_lines(lines, c.lines, relative, path.c_str(), true);
    printf("selftest %s (%s): %s, %s\n", fs::path(path).filename().c_str(), c.what,
           passes ? "passes" : "fails", passes == c.passes ? "as it should" : "WRONG");
    wrong += passes != c.passes;
  }
  return wrong;
}

} // namespace

int
main(int argc, char **argv)
{
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "files" && argc == 5)
    return compare_files(atof(argv[2]), argv[3], argv[4]);
  if ((mode == "golden" || mode == "regenerate") && argc >= 5)
    return golden(argc, argv, mode == "regenerate");
  if (mode == "selftest" && argc == 4) {
    const int wrong =
        selftest_file(argv[2], SOLUTION_RELATIVE) + selftest_file(argv[3], STRESS_RELATIVE);
    printf("selftest: %s\n", wrong ? "WRONG" : "every case as it should");
    return wrong ? 1 : 0;
  }
  printf("usage: tul_compare files <relative> <expected> <actual>\n"
         "       tul_compare golden <program> <deck> <golden base> [words...]\n"
         "       tul_compare regenerate <program> <deck> <golden base> [words...]\n"
         "       tul_compare selftest <solution file> <stress file>\n");
  return 2;
}
