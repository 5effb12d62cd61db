// The user material file of the material browser: writing and reading its 14 lines.
#include "Ftg/FtgMatFile.h"

#include <cstdlib>
#include <cstring>

// Turns fourteen material constants into text lines and back, with a float array between the file
// and the material record. The names here and the member pointers below are parallel tables: entry
// k of both belongs to line k, so a change of order must be made in both. Reading does not look at
// the name, which makes a line's place its only link to a constant.
const char *const ftg_user_mat_names[14] = {"uts",  "ys",   "K_Ie",  "K_Ic",   "A_k",
                                            "B_k",  "C",    "n",     "p",      "q",
                                            "DK_0", "R_cl", "alpha", "S_ratio"};

namespace {

double FtgFNKPropsRec::*const members[14] = {
    &FtgFNKPropsRec::uts,   &FtgFNKPropsRec::ys,     &FtgFNKPropsRec::K_Ie, &FtgFNKPropsRec::K_Ic,
    &FtgFNKPropsRec::A_k,   &FtgFNKPropsRec::B_k,    &FtgFNKPropsRec::C,    &FtgFNKPropsRec::n,
    &FtgFNKPropsRec::p,     &FtgFNKPropsRec::q,      &FtgFNKPropsRec::DK_0, &FtgFNKPropsRec::R_cl,
    &FtgFNKPropsRec::alpha, &FtgFNKPropsRec::S_ratio};

} // namespace

int
ftg_user_mat_write(std::FILE *fp, const float values[14])
{
  if (!fp || !values)
    return 0;
  for (int k = 0; k < 14; k++)
    if (std::fprintf(fp, "%s: %g\n", ftg_user_mat_names[k], double(values[k])) < 0)
      return 0;
  return 1;
}

int
ftg_user_mat_line_value(const char *line, float *value)
{
  if (!line || !value)
    return 0;
  char piece[79];
  std::snprintf(piece, sizeof piece, "%s", line);
  const size_t len = std::strcspn(piece, "\r\n");
  piece[len] = '\0';
  const char *colon = std::strchr(piece, ':');
  const char *start;
  // For "K_Ic: 50" the colon is at index 4 and parsing starts behind it. A colon at index 10 or
  // later is ignored, and the value is then taken from index 10 on.
  if (colon && colon - piece < 10) {
    start = colon + 1;
    while (*start == ' ' || *start == '\t')
      start++;
  } else if (len > 10) {
    start = piece + 10;
  } else {
    return 0;
  }
  char *end = nullptr;
  const double v = std::strtod(start, &end);
  // strtod leaves end at start when it converts nothing; *value then keeps its old content.
  if (end == start)
    return 0;
  *value = float(v);
  return 1;
}

int
ftg_user_mat_read(std::FILE *fp, float values[14], int got[14])
{
  if (!fp || !values || !got)
    return 0;
  int lines = 0;
  char buf[256];
  for (int k = 0; k < 14; k++) {
    if (!std::fgets(buf, sizeof buf, fp))
      break;
    // A line longer than the buffer is one line: its rest is dropped.
    if (!std::strchr(buf, '\n')) {
      int c;
      while ((c = std::fgetc(fp)) != EOF && c != '\n') {
      }
    }
    lines++;
    float v;
    if (ftg_user_mat_line_value(buf, &v)) {
      values[k] = v;
      // The flag is set but not cleared here, so a caller must zero got first to tell entries just
      // read from old ones.
      got[k] = 1;
    }
  }
  return lines;
}

void
ftg_user_mat_from_props(const FtgFNKPropsRec *props, float values[14])
{
  for (int k = 0; k < 14; k++)
    values[k] = float(props->*members[k]);
}

void
ftg_user_mat_to_props(const float values[14], FtgFNKPropsRec *props)
{
  for (int k = 0; k < 14; k++)
    props->*members[k] = double(values[k]);
}
