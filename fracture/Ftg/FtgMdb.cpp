// The built-in fatigue material database at work: level-by-level navigation, selection by code,
// material texts and the loading of a material's constants.
#include "Ftg/FtgMdb.h"

#include "Ftg/FtgStrList.h"
#include "Ftg/ftg_int.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mm.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Walks a table of text lines in which a line such as "*3" opens the section of level 3 and the
// entries below it start with a code. One state record, made on first use, holds the table, the
// path of chosen codes and the current list. A selection updates that path and then rebuilds the
// list from entries whose codes begin with the chosen one, until depth 4 leads to a material. The
// lookup of constants reads the level 5 section directly and leaves the path alone.
MdbData mdb_state = nullptr;

const char kUserDefined[] = " *** user defined *** ";
const char kGoBack[] = " *** go back *** ";

bool
is_marker(const char *line, int level)
{
  return line[0] == '*' && line[1] == char('0' + level);
}

// The code of a line: up to its first blank, at most 11 characters.
void
code_of(const char *line, char code[12])
{
  int n = 0;
  while (n < 11 && line[n] && line[n] != ' ')
    n++;
  std::memcpy(code, line, size_t(n));
  code[n] = '\0';
}

void
copy_text(char *dst, size_t size, const char *src)
{
  std::snprintf(dst, size, "%s", src);
}

// Index of the marker line of level, searched from `from` on and then from the start; -1.
int
find_marker(const char *const *db, int level, int from)
{
  for (int pass = 0; pass < 2; pass++) {
    for (int i = pass ? 0 : from; db[i]; i++)
      if (is_marker(db[i], level))
        return i;
    if (from == 0)
      break;
  }
  return -1;
}

MdbData
state()
{
  if (!mdb_state)
    ftg_mdb_select(mat_db_us);
  return mdb_state;
}

// Text of a line from offset on, or "" for a shorter line.
const char *
text_at(const char *line, size_t offset)
{
  return std::strlen(line) > offset ? line + offset : "";
}

// The values of one line into out; false when a value is missing or not a number.
bool
read_values(const char *pos, double *out, int count)
{
  for (int k = 0; k < count; k++) {
    // A null position means the line ended after the previous value, so a short line fails here,
    // while the last value needs no comma behind it.
    if (!pos)
      return false;
    char value[40];
    pos = GetMatVal(pos, value);
    char *end;
    out[k] = std::strtod(value, &end);
    if (end == value)
      return false;
  }
  return true;
}

} // namespace

void
ftg_mdb_select(const char *const *db)
{
  if (!mdb_state)
    mdb_state = static_cast<MdbData>(utl_calloc(1, sizeof(MdbDataRec_)));
  // The record is reused for a new table. Clearing it drops the path, the list and the cached
  // marker lines, which are indexes into the old table.
  std::memset(mdb_state, 0, sizeof *mdb_state);
  mdb_state->db = db;
}

int
FtgMdbMatInit(int units)
{
  ftg_mdb_select(units == FTG_MPA_MM || units == FTG_MPA_M ? mat_db_metric : mat_db_us);
  char mat_code[11];
  FtgMdbShowOptions(0, "", mat_code);
  return 1;
}

int
FtgMdbShowOptions(int level, const char *prefix, char *mat_code)
{
  MdbData s = state();
  if (level < 0 || level > 4 || !prefix)
    return -1;
  StrNewList();
  StrAddString(level == 0 ? kUserDefined : kGoBack);
  s->num_codes = 0;
  int m = s->db_pts[level];
  // The cached line is used only if it still is the right marker, and 0 counts as not found.
  // Otherwise the search starts at the marker of the depth above.
  if (m <= 0 || !is_marker(s->db[m], level + 1))
    m = find_marker(s->db, level + 1, level > 0 ? s->db_pts[level - 1] : 0);
  if (m < 0) {
    utl_echo_printf("Cannot Find Level (%d)", level + 1);
    utl_echo_printf(" in the Materials Data Base\n");
    return -1;
  }
  s->db_pts[level] = m;
  const size_t plen = std::strlen(prefix);
  for (int i = m + 1; s->db[i]; i++) {
    const char *line = s->db[i];
    if (line[0] == '*') {
      // The marker that ends this section is noted as a guess for the next depth; the test above
      // rejects it there if it belongs to another level.
      if (level + 1 < 5)
        s->db_pts[level + 1] = i;
      break;
    }
    if (std::strncmp(line, prefix, plen) != 0)
      continue;
    char code[12];
    code_of(line, code);
    if (level == 4) {
      if (mat_code)
        copy_text(mat_code, 11, code);
      return 1;
    }
    // Entries past the thirtieth are left out of both the arrays and the string list, which keeps
    // option k in step with codes[k - 1].
    if (s->num_codes < 30) {
      copy_text(s->codes[s->num_codes], 12, code);
      copy_text(s->labels[s->num_codes], 120, line + std::strlen(code));
      StrAddString(s->labels[s->num_codes]);
      s->num_codes++;
    }
  }
  return 0;
}

int
FtgMdbProcessSelection(int option, int *level, char *mat_code)
{
  MdbData s = state();
  int d;
  if (option == 0) {
    // Going back needs no new code: level_codes[d] still holds the earlier choice at that depth,
    // and the list is rebuilt from it.
    d = s->cur_level > 0 ? s->cur_level - 1 : 0;
  } else if (option >= 1 && option <= s->num_codes) {
    d = s->cur_level < 4 ? s->cur_level + 1 : 4;
    char code[12], label[120];
    copy_text(code, sizeof code, s->codes[option - 1]);
    copy_text(label, sizeof label, s->labels[option - 1]);
    copy_text(s->level_codes[d], 12, code);
    copy_text(s->level_labels[d], 120, label);
  } else {
    return -1;
  }
  s->cur_level = d;
  if (level)
    *level = d;
  char prefix[12];
  copy_text(prefix, sizeof prefix, s->level_codes[d]);
  return FtgMdbShowOptions(d, d == 0 ? "" : prefix, mat_code);
}

int
FtgSetMaterial(const char *code)
{
  MdbData s = state();
  if (!code)
    return 0;
  static const size_t lens[5] = {0, 1, 2, 4, 0};
  static const size_t text_offset[5] = {0, 2, 3, 5, 11};
  const size_t clen = std::strlen(code);
  int from = 0;
  for (int L = 1; L <= 4; L++) {
    const int m = find_marker(s->db, L, from);
    if (m < 0)
      return 0;
    from = m;
    // The first 1, 2 and 4 characters choose the entries of levels 1 to 3, and the whole code must
    // then begin a level 4 entry. ABCDEF goes through A, AB and ABCD; a code shorter than four
    // characters fails.
    const size_t len = L == 4 ? clen : lens[L];
    if (len == 0 || clen < len)
      return 0;
    bool found = false;
    for (int i = m + 1; s->db[i] && s->db[i][0] != '*'; i++) {
      char line_code[12];
      code_of(s->db[i], line_code);
      const bool match =
          L == 4 ? std::strncmp(line_code, code, len) == 0
                 : std::strlen(line_code) == len && std::strncmp(line_code, code, len) == 0;
      if (match) {
        copy_text(s->level_codes[L], 12, line_code);
        copy_text(s->level_labels[L], 120, text_at(s->db[i], text_offset[L]));
        found = true;
        break;
      }
    }
    if (!found)
      return 0;
  }
  StrNewList();
  StrAddString(kGoBack);
  // With no entries, option 0 is the only one accepted next; it goes to depth 3 and lists again
  // from the codes set above.
  s->num_codes = 0;
  s->cur_level = 4;
  return 1;
}

const char *
FtgMatText(int depth)
{
  if (!mdb_state || depth < 0 || depth > 4)
    return "";
  return mdb_state->level_labels[depth];
}

void
FtgMdbGetMatProps(const char *code, FtgFNKMatProps props)
{
  if (!props)
    return;
  MdbData s = state();
  const int m = code ? find_marker(s->db, 5, 0) : -1;
  for (int i = m < 0 ? 0 : m + 1; m >= 0 && s->db[i]; i++) {
    char line_code[12];
    code_of(s->db[i], line_code);
    if (std::strcmp(line_code, code) != 0)
      continue;
    double v[14];
    // A material takes two lines, six values behind the code and eight on the next. They are
    // gathered in v first, so a bad line changes nothing in props but C.
    if (s->db[i + 1] && read_values(s->db[i] + std::strlen(line_code), v, 6) &&
        read_values(s->db[i + 1], v + 6, 8)) {
      double *dst[14] = {&props->uts,  &props->ys,   &props->K_Ie,  &props->K_Ic,   &props->A_k,
                         &props->B_k,  &props->C,    &props->n,     &props->p,      &props->q,
                         &props->DK_0, &props->R_cl, &props->alpha, &props->S_ratio};
      for (int k = 0; k < 14; k++)
        *dst[k] = v[k];
      copy_text(props->mat_code, sizeof props->mat_code, line_code);
      return;
    }
    break;
  }
  props->C = -1;
}

int
FtgMdbHasMaterial(const char *code)
{
  if (!code || !code[0])
    return 0;
  // mat_code starts empty and is filled only after a complete load, so comparing it with a
  // non-empty code tells whether the material was found.
  FtgFNKPropsRec p = {};
  FtgMdbGetMatProps(code, &p);
  return std::strcmp(p.mat_code, code) == 0;
}

const char *
GetMatVal(const char *pos, char *value)
{
  while (*pos == ' ' || *pos == '\t')
    pos++;
  int n = 0;
  while (*pos && *pos != ',') {
    // Characters past the 39th are not stored but still passed over, so the answer lies behind the
    // comma even for a long value.
    if (n < 39)
      value[n++] = *pos;
    pos++;
  }
  while (n > 0 && (value[n - 1] == ' ' || value[n - 1] == '\t'))
    n--;
  value[n] = '\0';
  return *pos == ',' ? pos + 1 : nullptr;
}
