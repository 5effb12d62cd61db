// Times the IGES reader alone (every entity parsed, handed to a handler that keeps nothing) and
// the whole conversion into a model script, on a generated file of rational B-spline curves
// and surfaces, and prints entities per second and the peak resident memory.
#include "Iges/igeslib.h"
#include "Iges/igeszar.h"

#include "Utl/utl_echo.h"

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

double
seconds_since(std::chrono::steady_clock::time_point t0)
{
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Builds one record: the data padded or cut to width, the section letter, then the number
// right-aligned in seven columns. With width 72 that makes 80 columns. Longer data is cut without
// notice, so callers must split it first.
std::string
line(const std::string &data, char section, int seq, int width)
{
  std::string l = data;
  l.resize(size_t(width), ' ');
  char tail[16];
  std::snprintf(tail, sizeof tail, "%c%7d", section, seq);
  return l + tail + "\n";
}

// Parameter text split after delimiters into lines of 64 columns, entry number in 66-72.
void
put_params(std::string &p_sec, int &p_count, int de, const std::string &text, int *lines)
{
  *lines = 0;
  for (size_t i = 0; i < text.size();) {
    // Takes up to 64 characters, then moves the end back to just after the last delimiter so that
    // no number is split across lines. If the last comma of the window is at offset 60, n becomes
    // 61. This needs a delimiter in each window, which the short numbers written here provide.
    size_t n = std::min<size_t>(64, text.size() - i);
    if (i + n < text.size())
      n = text.find_last_of(",;", i + n - 1) + 1 - i;
    // One blank and seven digits fill the eight columns left between the text and the section
    // letter.
    char deb[16];
    std::snprintf(deb, sizeof deb, " %7d", de);
    std::string l = text.substr(i, n);
    l.resize(64, ' ');
    p_sec += line(l + deb, 'P', ++p_count, 72);
    ++*lines;
    i += n;
  }
}

// Nine significant digits without trailing zeros: 1.25 stays 1.25, and 10.0 becomes 10 without a
// point.
std::string
num(double v)
{
  char b[32];
  std::snprintf(b, sizeof b, "%.9g", v);
  return b;
}

// The directory and parameter sections grow together because each refers to the other: a directory
// entry names its first parameter line and their number, and each parameter line carries its
// entry's number.
std::string
generate(int curves, int surfaces)
{
  std::string d_sec, p_sec;
  int p_count = 0, d_count = 0;
  auto add = [&](int type, const std::string &params) {
    // Both numbers must be taken before put_params advances p_count. An entity uses two directory
    // lines, so de runs 1, 3, 5 and so on.
    const int de = d_count + 1, start = p_count + 1;
    int lines = 0;
    put_params(p_sec, p_count, de, std::to_string(type) + "," + params, &lines);
    char a[80], b[80];
    std::snprintf(a, sizeof a, "%8d%8d%8d%8d%8d%8d%8d%8d%8s", type, start, 0, 0, 0, 0, 0, 0,
                  "00000000");
    // Formatted only after put_params has run, since that call supplies the line count.
    std::snprintf(b, sizeof b, "%8d%8d%8d%8d%8d", type, 0, 0, lines, 0);
    d_sec += line(a, 'D', ++d_count, 72);
    d_sec += line(b, 'D', ++d_count, 72);
  };
  for (int c = 0; c < curves; ++c) {
    // A cubic of eight control points with weights other than 1, on a grid of curves.
    const double x0 = (c % 200) * 10.0, y0 = (c / 200) * 10.0;
    // Upper index 7 and degree 3, so eight control points need 7 + 3 + 2 = 12 knots. The third of
    // the four flags is 0, which marks the curve as rational.
    std::string p = "7,3,0,0,0,0,0.,0.,0.,0.,1.,2.,3.,4.,5.,5.,5.,5.,";
    for (int i = 0; i < 8; ++i)
      p += num(1.0 + 0.25 * (i % 3)) + ",";
    for (int i = 0; i < 8; ++i)
      p += num(x0 + i) + "," + num(y0 + (i % 2)) + "," + num(0.1 * i) + ",";
    // The parameter range must match the end knots, 0 and 5; the unit normal and the terminator
    // follow.
    p += "0.,5.,0.,0.,1.;";
    add(126, p);
  }
  for (int s = 0; s < surfaces; ++s) {
    const double x0 = (s % 50) * 10.0, y0 = (s / 50) * 10.0;
    // Six by six control points of degree 3 in both directions, hence ten knots each, 36 weights
    // and 36 points.
    std::string p = "5,5,3,3,0,0,0,0,0,";
    for (int r = 0; r < 2; ++r)
      p += "0.,0.,0.,0.,1.,2.,3.,3.,3.,3.,";
    for (int i = 0; i < 36; ++i)
      p += num(1.0 + 0.1 * (i % 4)) + ",";
    // The first direction runs fastest, as entity 128 orders its points.
    for (int j = 0; j < 6; ++j)
      for (int i = 0; i < 6; ++i)
        p += num(x0 + i) + "," + num(y0 + j) + "," + num(0.2 * ((i + j) % 3)) + ",";
    p += "0.,3.,0.,3.;";
    add(128, p);
  }
  // The two empty leading fields keep the default delimiters, comma and semicolon. Strings carry
  // their length before the H, so 9Hbench.igs must change its count along with its text.
  const std::string g = ",,5Hbench,9Hbench.igs,5Hbench,5Hbench,32,38,6,308,15,5Hbench,1.,2,"
                        "2HMM,1,0.01,8H20240101,1E-006,3000.,5Hbench,5Hbench,11,0,8H20240101;";
  std::string out = line("generated IGES file of rational B-splines", 'S', 1, 72);
  int g_count = 0;
  for (size_t i = 0; i < g.size(); i += 72)
    out += line(g.substr(i, 72), 'G', ++g_count, 72);
  out += d_sec + p_sec;
  // The closing record repeats the number of lines in each section, so it can be written only when
  // all are complete.
  char t[80];
  std::snprintf(t, sizeof t, "S%7dG%7dD%7dP%7d", 1, g_count, d_count, p_count);
  out += line(t, 'T', 1, 72);
  return out;
}

// Counts the entities really handed over, while the printed rates use the numbers requested.
long entities_seen = 0;

void
count_entity(int, void *, void *)
{
  ++entities_seen;
}

} // namespace

int
main(int argc, char **argv)
{
  const int curves = argc > 1 ? std::atoi(argv[1]) : 20000;
  const int surfaces = argc > 2 ? std::atoi(argv[2]) : 2000;
  print_echo = 0;
  const std::string text = generate(curves, surfaces);
  // The stream reads straight from text, which must stay alive and unchanged until it is closed.
  FILE *in = fmemopen(const_cast<char *>(text.data()), text.size(), "rb");
  const int entities = curves + surfaces;

  auto t0 = std::chrono::steady_clock::now();
  {
    igesFileData file{};
    char buf[kIgesLineLength] = {};
    IgesResetReader();
    IgesRegisterHandler(126, count_entity, nullptr);
    IgesRegisterHandler(128, count_entity, nullptr);
    // The first line is read ahead into buf; the same buffer then goes through the calls, which
    // follow the order of the sections in the file.
    IgesReadLine(in, buf);
    IgesReadStartLines(in, buf, &file);
    IgesReadGlobalLines(in, buf, &file);
    IgesReadDirectory(in, buf, &file);
    IgesProcessParameters(in, buf, &file);
    IgesFreeFileData(&file);
    IgesResetReader();
  }
  const double t_read = seconds_since(t0);
  // The conversion reads the same stream again from its beginning.
  std::rewind(in);
  // Output is discarded so that disk speed does not enter the time.
  FILE *out = std::fopen("/dev/null", "w");
  t0 = std::chrono::steady_clock::now();
  IgesToZar(in, out);
  const double t_conv = seconds_since(t0);
  std::fclose(out);
  std::fclose(in);
  rusage ru{};
  // The peak covers the whole process, including the generated text held in memory.
  getrusage(RUSAGE_SELF, &ru);
  std::printf("file: %d curves, %d surfaces, %zu bytes; %ld entities parsed\n", curves, surfaces,
              text.size(), entities_seen);
  std::printf("read:    %8.3f s  %10.0f entities/s\n", t_read, entities / t_read);
  std::printf("convert: %8.3f s  %10.0f entities/s (reading twice, sampling, model, script)\n",
              t_conv, entities / t_conv);
  std::printf("peak resident memory: %ld MB\n", ru.ru_maxrss / 1024);
  return 0;
}
