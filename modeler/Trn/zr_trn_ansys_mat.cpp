// The temperature-dependent materials of an ANSYS archive file, written as one material file
// per material for the fracture program: MPTEMP and MPDATA tables brought onto one list of
// temperatures per material.
#include "Trn/zr_trn_ansys.h"
#include "Trn/zr_trn_int.h"

#include "Trn/Trn_Vect.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace zr_trn;

namespace {

// Gathers the MPDATA values of each property into slots, pairs a finished slot with a copy of the
// MPTEMP table then in effect, and writes the files only after the last record. A table that does
// not fit is therefore refused before any file exists. For each material write_materials merges
// the temperatures of its slots into one ordered list, and fill brings each property onto that
// list. kMissing marks a position without a value in temperature tables, slot data and the working
// values of fill.
constexpr double kMissing = 999999.0;
// The most temperatures that the fracture program's material file holds.
constexpr size_t kMaxTemps = 20;
// Positions beyond this in one MPTEMP or MPDATA table are refused.
constexpr int kMaxPositions = 1000;

// One property of one material against temperature.
struct MatTemp {
  int id = 0;
  std::string label;
  // The position reached by the latest record, counted from 1; 0 tells write_materials that no
  // slot is open.
  int num = 0; // values stored
  // Parallel by position; temp stays empty until the slot is complete.
  std::vector<double> temp, data;
};

constexpr const char *kLabels[] = {"EX",  "EY",  "EZ",  "NUXY", "NUYZ", "NUXZ", "GXY",
                                   "GYZ", "GXZ", "K1C", "DENS", "ALPX", "ALPY", "ALPZ",
                                   "KXX", "KYY", "KZZ", "C",    "ENTH"};

bool
known_label(const std::string &l)
{
  for (const char *k : kLabels)
    if (l == k)
      return true;
  return false;
}

std::string
commas_blank(std::string s)
{
  std::replace(s.begin(), s.end(), ',', ' ');
  return s;
}

// The values of a slot at the common temperatures: equal temperatures give their value, the
// rest is filled from the nearest values (constant beyond the ends, linear between).
std::vector<double>
fill(const MatTemp &s, const std::vector<double> &temps)
{
  // Values 10 at 0 and 20 at 100 on the list 0, 50, 100, 200 become 10, 15, 20, 20. Temperatures
  // can be compared exactly because the list holds copies of the slots' own numbers.
  std::vector<double> v(temps.size(), kMissing);
  for (size_t i = 0; i < temps.size(); ++i)
    for (int k = 0; k < s.num; ++k)
      if (s.temp[static_cast<size_t>(k)] == temps[i]) {
        v[i] = s.data[static_cast<size_t>(k)];
        break;
      }
  std::vector<size_t> present;
  for (size_t i = 0; i < v.size(); ++i)
    if (v[i] != kMissing)
      present.push_back(i);
  if (present.empty())
    return v;
  for (size_t i = 0; i < present.front(); ++i)
    v[i] = v[present.front()];
  for (size_t i = present.back() + 1; i < v.size(); ++i)
    v[i] = v[present.back()];
  for (size_t p = 0; p + 1 < present.size(); ++p) {
    const size_t a = present[p], b = present[p + 1];
    // The list has no duplicates, so the divisor is not 0.
    for (size_t i = a + 1; i < b; ++i)
      v[i] = v[a] + (temps[i] - temps[a]) * (v[b] - v[a]) / (temps[b] - temps[a]);
  }
  return v;
}

int
compare_temp(const void *a, const void *b)
{
  return CompareTemp(static_cast<const double *>(a), static_cast<const double *>(b));
}

bool
write_file(const std::string &name, const std::string &text)
{
  const std::string tmp = name + ".part";
  FILE *f = std::fopen(tmp.c_str(), "w");
  if (!f)
    return false;
  const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  // The close comes first in the test so that the file is closed even after a short write; the
  // rename runs only when both succeeded.
  if (std::fclose(f) != 0 || !ok || std::rename(tmp.c_str(), name.c_str()) != 0) {
    std::remove(tmp.c_str());
    return false;
  }
  return true;
}

} // namespace

int
ansys::write_materials(FILE *fdi, const std::string &base)
{
  std::vector<MatTemp> slots; // completed slots
  std::vector<int> mat_ids;
  MatTemp cur;
  int cur_len = 0;           // the count L of the current slot
  std::vector<double> temps; // the temperature table in effect
  bool temps_used = false;   // an MPDATA record has used the table since it was begun
  std::rewind(fdi);
  std::string raw;
  int line_no = 0;
  while (read_line(fdi, raw)) {
    ++line_no;
    // Coefficients of MP records are only counted for a message; no value from them reaches the
    // files.
    if (raw.rfind("MP ", 0) == 0 || raw.rfind("MP,", 0) == 0) {
      Scanner s(commas_blank(raw));
      std::string kw, label;
      int mat = 0;
      double c = 0;
      int coeffs = 0;
      if (s.next_word(kw) && s.next_word(label) && s.next_int(mat))
        while (s.next_double(c))
          ++coeffs;
      if (coeffs > 1)
        say("polynomial data?\n");
      continue;
    }
    const bool is_temp = raw.rfind("MPTEMP", 0) == 0, is_data = raw.rfind("MPDATA", 0) == 0;
    if (!is_temp && !is_data)
      continue;
    Scanner s(commas_blank(raw));
    std::string kw, tag, label;
    int len = 0, start = 0, mat = 0;
    if (!s.next_word(kw) || !s.next_word(tag)) {
      if (is_temp) // an MPTEMP record without values clears the table
        temps.clear();
      continue;
    }
    bool ok = s.next_int(len);
    // MPDATA carries label and material between the count and the start position, MPTEMP does not.
    if (is_data)
      ok = ok && s.next_word(label) && s.next_int(mat);
    ok = ok && s.next_int(start);
    std::vector<double> v;
    for (double x; v.size() < 3 && s.next_double(x);)
      v.push_back(x);
    // Count 4, start 4 and three values would reach position 6 and are refused, which keeps the
    // writes below inside their vectors.
    if (!ok || len < 1 || len > kMaxPositions || start < 1 ||
        start - 1 + static_cast<int>(v.size()) > len) {
      say("ANSYS file line %d: %s record outside its table, materials not written\n", line_no,
          kw.c_str());
      return 0;
    }
    if (is_temp) {
      // A table of more than three values comes in several records: start 4 extends it, whereas
      // start 1 after use by an MPDATA record begins a new one.
      if (start == 1 && temps_used) {
        temps.clear();
        temps_used = false;
      }
      if (temps.size() < static_cast<size_t>(len))
        temps.resize(static_cast<size_t>(len), kMissing);
      for (size_t k = 0; k < v.size(); ++k)
        temps[static_cast<size_t>(start - 1) + k] = v[k];
      continue;
    }
    // Another label or material opens a new slot and drops one that was not filled to its end.
    if (cur.num == 0 || cur.label != label || cur.id != mat) {
      cur = MatTemp{};
      cur.id = mat;
      cur.label = label;
      cur.data.assign(static_cast<size_t>(len), kMissing);
      cur_len = len;
    }
    if (len != cur_len) {
      say("ANSYS file line %d: MPDATA count %d against %d of its table\n", line_no, len, cur_len);
      return 0;
    }
    for (size_t k = 0; k < v.size(); ++k)
      cur.data[static_cast<size_t>(start - 1) + k] = v[k];
    cur.num = start - 1 + static_cast<int>(v.size());
    temps_used = true;
    // Entered at the first record, before the slot is complete, so the file numbers follow the
    // order of appearance.
    if (mat > 0 && std::find(mat_ids.begin(), mat_ids.end(), mat) == mat_ids.end())
      mat_ids.push_back(mat);
    if (cur.num >= cur_len) {
      // Only the first cur_len temperatures count, as the table may be longer; a gap among them
      // refuses all materials.
      if (temps.size() < static_cast<size_t>(cur_len) ||
          std::find(temps.begin(), temps.begin() + cur_len, kMissing) != temps.begin() + cur_len) {
        say("ANSYS file line %d: %s of material %d has no temperature for each of its %d "
            "values, materials not written\n",
            line_no, label.c_str(), mat, cur_len);
        return 0;
      }
      cur.temp.assign(temps.begin(), temps.begin() + cur_len);
      slots.push_back(cur);
      cur = MatTemp{};
    }
  }
  if (slots.empty())
    return 0;

  int written = 0;
  for (size_t k = 0; k < mat_ids.size(); ++k) {
    const int m = mat_ids[k];
    std::vector<double> temps_m;
    bool ortho = false;
    // Slots at 20, 100 and at 20, 200 give 20, 100, 200; a slot whose label is not written still
    // adds its temperatures.
    for (const MatTemp &s : slots)
      if (s.id == m) {
        ortho = ortho || s.label == "EY";
        for (int i = 0; i < s.num; ++i)
          if (std::find(temps_m.begin(), temps_m.end(), s.temp[static_cast<size_t>(i)]) ==
              temps_m.end())
            temps_m.push_back(s.temp[static_cast<size_t>(i)]);
      }
    // A material without a finished slot gets no file, and its number k + 1 is not given to
    // another.
    if (temps_m.empty())
      continue;
    // fill takes neighbours in the list as neighbours in temperature, hence the sort before it.
    std::qsort(temps_m.data(), temps_m.size(), sizeof(double), compare_temp);
    char name[4096];
    // Materials 5 and 2, met in that order, go to _mat_1 and _mat_2; the material's own number
    // stands inside the file.
    std::snprintf(name, sizeof name, "%s_mat_%d", base.c_str(), static_cast<int>(k) + 1);
    if (temps_m.size() > kMaxTemps) {
      say("material %d has %zu temperatures, more than the %zu a material file holds: %s not "
          "written\n",
          m, temps_m.size(), kMaxTemps, name);
      continue;
    }
    std::string text;
    appendf(text, "Material:  %d  mat_%d  %s\n", m, m, ortho ? "ORTHOLE" : "ISOLE");
    appendf(text, "TEMP %d \n", static_cast<int>(temps_m.size()));
    for (double t : temps_m)
      appendf(text, "%16.9g ", t);
    text += "\n";
    for (const MatTemp &s : slots) {
      if (s.id != m || !known_label(s.label))
        continue;
      const std::vector<double> v = fill(s, temps_m);
      appendf(text, "%s %d \n", s.label.c_str(), static_cast<int>(v.size()));
      for (double x : v)
        appendf(text, "%16.9g ", x);
      text += "\n";
    }
    say("Saving material %d to file: %s\n", static_cast<int>(k) + 1, name);
    // Files already written stay and are counted in the result.
    if (!write_file(name, text)) {
      say("cannot write %s; no further material file written\n", name);
      break;
    }
    ++written;
  }
  return written;
}
