#ifndef ZR_IGES_TEST_FIXTURE_H
#define ZR_IGES_TEST_FIXTURE_H

// Small IGES files written by hand for the tests: sections laid out in 80 columns from a
// global text and a list of entities, and the capture of what the reader hands over.

#include "Iges/igeslib.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace igestest {

struct Entity {
  int type;
  std::string params; ///< the parameter text after the type, ending in ";"
  int form = 0;
  int matrix = 0; ///< DE of the matrix, 0 for none
  int status = 0; ///< the status field as its eight digits read as a number
};

inline std::string
line(const std::string &data, char section, int seq, int width = 72)
{
  std::string l = data;
  l.resize(size_t(width), ' ');
  char tail[16];
  std::snprintf(tail, sizeof tail, "%c%7d", section, seq);
  return l + tail;
}

inline std::string
field8(int v)
{
  char b[16];
  std::snprintf(b, sizeof b, "%8d", v);
  return b;
}

/// A whole file: start text, global text (split into 72-column lines), the entities.
inline std::string
iges_text(const std::vector<Entity> &ents,
          const std::string &global = ",,4Htest,8Hfile.igs,4Hsyst,4Hprep,32,38,6,308,15,"
                                      "4Hprod,1.,2,2HMM,1,0.01,8H20240101,0.001,100.,"
                                      "4Hauth,3Horg,11,0,8H20240101;",
          const std::string &start = "hand-made test file",
          const char *eol = "\n")
{
  std::vector<std::string> s_lines{line(start, 'S', 1)};
  std::vector<std::string> g_lines;
  for (size_t i = 0; i < global.size(); i += 72)
    g_lines.push_back(line(global.substr(i, 72), 'G', int(g_lines.size()) + 1));
  std::vector<std::string> d_lines, p_lines;
  for (size_t e = 0; e < ents.size(); ++e) {
    const int de = int(2 * e + 1);
    std::string text = std::to_string(ents[e].type) + "," + ents[e].params;
    std::vector<std::string> chunks;
    // Lines break after a delimiter: a number never runs over a line end.
    for (size_t i = 0; i < text.size();) {
      size_t n = std::min<size_t>(64, text.size() - i);
      if (i + n < text.size()) {
        const size_t cut = text.find_last_of(",;", i + n - 1);
        if (cut != std::string::npos && cut >= i)
          n = cut + 1 - i;
      }
      chunks.push_back(text.substr(i, n));
      i += n;
    }
    const int pstart = int(p_lines.size()) + 1;
    for (const std::string &c : chunks) {
      char deb[16];
      std::snprintf(deb, sizeof deb, " %7d", de);
      std::string l = c;
      l.resize(64, ' ');
      p_lines.push_back(line(l + deb, 'P', int(p_lines.size()) + 1));
    }
    char status[16];
    std::snprintf(status, sizeof status, "%08d", ents[e].status);
    d_lines.push_back(line(field8(ents[e].type) + field8(pstart) + field8(0) + field8(0) +
                               field8(0) + field8(0) + field8(ents[e].matrix) + field8(0) + status,
                           'D', de));
    d_lines.push_back(line(field8(ents[e].type) + field8(0) + field8(0) +
                               field8(int(chunks.size())) + field8(ents[e].form),
                           'D', de + 1));
  }
  std::string out;
  for (auto *v : {&s_lines, &g_lines, &d_lines, &p_lines})
    for (const std::string &l : *v)
      out += l + eol;
  char t[80];
  std::snprintf(t, sizeof t, "S%7dG%7dD%7dP%7d", int(s_lines.size()), int(g_lines.size()),
                int(d_lines.size()), int(p_lines.size()));
  out += line(t, 'T', 1) + eol;
  return out;
}

/// A stream holding text (closed by the caller).
inline FILE *
stream_of(const std::string &text)
{
  FILE *f = std::tmpfile();
  std::fwrite(text.data(), 1, text.size(), f);
  std::rewind(f);
  return f;
}

/// Reads a whole stream with the current registrations; the file record for inspection.
inline void
read_all(FILE *f, igesFileData *file)
{
  char buf[kIgesLineLength] = {};
  *file = igesFileData{};
  if (IgesReadLine(f, buf) == -1)
    return;
  IgesReadStartLines(f, buf, file);
  IgesReadGlobalLines(f, buf, file);
  IgesReadDirectory(f, buf, file);
  IgesProcessParameters(f, buf, file);
}

} // namespace igestest

#endif
