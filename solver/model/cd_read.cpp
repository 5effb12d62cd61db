// The reader of the model command file: keywords, value lines, elements, members and
// flexibility sets, with every error reported and counted.
#include "model/cd_read.h"

#include "base/tul_error.h"
#include "model/cd_domain.h"
#include "model/cd_mesh.h"
#include "model/cd_nodal.h"
#include "model/fs_flex.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include <algorithm>

namespace {

// The line buffer holds 255 bytes: a line of up to 253 characters arrives whole with its line
// end, a longer one in pieces of 254 characters, each piece counting as a line.
constexpr int LINE_BUFFER = 255;
constexpr int NAME_WORD = 79;
constexpr int MAX_VALUES = 10;

enum class Record : int {
  clear_domain,
  region_properties,
  define_properties,
  define_gravity,
  region_rho,
  define_omega,
  define_node,
  define_element,
  element_regions,
  cf_edge,
  simple_bc,
  finish_domain,
  region_alpha,
  fix_phi,
  linear_phi_field,
  xyz_bc,
  change_mem_size,
  flex_set,
  named_flex_set,
  named_component_flex_set,
  load_flex_set,
  flex_cracks,
  flex_crack_components,
};

struct Keyword {
  const char *word;
  Record record;
};

// Tested in this order; the first keyword that begins a line wins.
constexpr Keyword keywords[] = {
    {"cd_clear_domain", Record::clear_domain},
    {"cd_region_properties", Record::region_properties},
    {"cd_define_properties", Record::define_properties},
    {"cd_define_gravity", Record::define_gravity},
    {"cd_region_rho", Record::region_rho},
    {"cd_define_omega", Record::define_omega},
    {"cd_define_node", Record::define_node},
    {"cd_define_element", Record::define_element},
    {"cd_element_regions", Record::element_regions},
    {"cd_cf_edge", Record::cf_edge},
    {"cd_simple_bc", Record::simple_bc},
    {"cd_finish_domain", Record::finish_domain},
    {"cd_region_alpha", Record::region_alpha},
    {"cd_fix_phi", Record::fix_phi},
    {"cd_linear_phi_field", Record::linear_phi_field},
    {"cd_xyz_bc", Record::xyz_bc},
    {"cd_change_mem_size", Record::change_mem_size},
    {"cd_flex_set", Record::flex_set},
    {"cd_named_flex_set", Record::named_flex_set},
    {"cd_named_component_flex_set", Record::named_component_flex_set},
    {"cd_load_flex_set", Record::load_flex_set},
    {"cd_flex_cracks", Record::flex_cracks},
    {"cd_flex_crack_components", Record::flex_crack_components},
};

struct Reader {
  FILE *in;
  int line_number;
  char line[LINE_BUFFER];
  bool pushed_back;    // line holds a line to be read again
  const char *keyword; // keyword of the record being read, for messages
  int element_last;
  int node_last;
  int skipped;      // lines that are no record, reported and skipped
  bool in_unknown;  // the last line skipped looked like the keyword of a record not known
  bool piece;       // the line is the continuation of a longer line
  bool open_line;   // the last piece read had no line end
  bool finished;    // a "cd_finish_domain" record was read
  bool read_failed; // the stream reported an error: the end of the file was not reached
};

bool
next_line(Reader &r)
{
  if (r.pushed_back) {
    r.pushed_back = false;
    return true;
  }
  if (!fgets(r.line, LINE_BUFFER, r.in)) {
    if (ferror(r.in))
      r.read_failed = true;
    return false;
  }
  r.line_number++;
  r.piece = r.open_line;
  size_t n = strlen(r.line);
  r.open_line = !(n > 0 && r.line[n - 1] == '\n');
  if (!r.open_line)
    r.line[--n] = '\0';
  return true;
}

const Keyword *
keyword_of(const char *line)
{
  for (const Keyword &k : keywords)
    if (strncmp(line, k.word, strlen(k.word)) == 0)
      return &k;
  return nullptr;
}

void
report(const Reader &r, const char *what, const char *detail)
{
  char text[LINE_BUFFER + 128];
  snprintf(text, sizeof text, "%s record, line %d: %s%s", r.keyword, r.line_number, what, detail);
  mark_error_s(text);
}

// Values of one data line: blank-separated numbers (commas too where a record asks).
struct Values {
  int count;
  char token[MAX_VALUES][LINE_BUFFER];
};

void
split(const char *line, bool commas, Values *v)
{
  v->count = 0;
  const char *p = line;
  auto is_sep = [commas](char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f' || (commas && c == ',');
  };
  while (*p && v->count < MAX_VALUES) {
    while (*p && is_sep(*p))
      p++;
    if (!*p)
      break;
    size_t n = 0;
    while (p[n] && !is_sep(p[n]))
      n++;
    memcpy(v->token[v->count], p, n);
    v->token[v->count][n] = '\0';
    v->count++;
    p += n;
  }
}

bool
to_int(const char *s, int *value)
{
  errno = 0;
  char *end;
  long x = strtol(s, &end, 10);
  if (end == s || *end != '\0' || errno == ERANGE || x < INT_MIN || x > INT_MAX)
    return false;
  *value = static_cast<int>(x);
  return true;
}

bool
to_real(const char *s, double *value)
{
  errno = 0;
  char *end;
  double x = strtod(s, &end);
  if (end == s || *end != '\0' || errno == ERANGE || !std::isfinite(x))
    return false;
  *value = x;
  return true;
}

// Reads the record's data line and converts its leading values by the pattern ('i' integer,
// 'r' real); the rest of the line is ignored. A missing line, too few values or a value that
// is no number is reported, and the record is then ignored.
bool
data_line(Reader &r, const char *pattern, int *ints, double *reals, bool commas)
{
  if (!next_line(r)) {
    report(r, "data line missing at the end of the file", "");
    return false;
  }
  Values v;
  split(r.line, commas, &v);
  int needed = static_cast<int>(strlen(pattern));
  if (v.count < needed) {
    char detail[64];
    snprintf(detail, sizeof detail, "%d values needed, %d found", needed, v.count);
    report(r, "too few values in the data line: ", detail);
    return false;
  }
  int ni = 0, nr = 0;
  for (int i = 0; i < needed; i++) {
    bool ok =
        pattern[i] == 'i' ? to_int(v.token[i], &ints[ni++]) : to_real(v.token[i], &reals[nr++]);
    if (!ok) {
      report(r, pattern[i] == 'i' ? "not an integer: " : "not a number: ", v.token[i]);
      return false;
    }
  }
  return true;
}

void
read_element(Reader &r)
{
  if (!next_line(r)) {
    report(r, "data line missing at the end of the file", "");
    return;
  }
  Values v;
  split(r.line, false, &v);
  int values[MAX_VALUES];
  int have = 0;
  for (; have < v.count && to_int(v.token[have], &values[have]); have++) {
  }
  if (have < 2) {
    report(r, "the data line needs an element number and a node count", "");
    return;
  }
  int element = values[0];
  int n = values[1];
  r.element_last = element;
  int wanted = (n >= 1 && n <= CD_MAX_ELEMENT_NODES) ? n : 0;
  if (have < 2 + wanted) {
    char detail[64];
    snprintf(detail, sizeof detail, "%d node numbers needed, %d found", wanted, have - 2);
    report(r, "too few node numbers in the data line: ", detail);
    return;
  }
  cd_define_element(element, n, values + 2);
}

// Reads the member lines of a flexibility set up to a line whose node or element is 0, or to
// the end of the file. A keyword line also ends the list (it is reported and then read as a
// record); any other line that is no member is reported and skipped.
void
read_members(Reader &r, int set, bool load)
{
  while (next_line(r)) {
    Values v;
    split(r.line, false, &v);
    int node, element;
    double value = 0.0;
    bool ok = v.count >= (load ? 3 : 2) && to_int(v.token[0], &node) &&
              to_int(v.token[1], &element) && (!load || to_real(v.token[2], &value));
    if (!ok) {
      if (keyword_of(r.line)) {
        report(r, "member list not ended by a 0 line", "");
        r.pushed_back = true;
        return;
      }
      report(r, "not a member line: ", r.line);
      continue;
    }
    if (node == 0 || element == 0)
      return;
    if (load)
      fs_add_to_load_flex_set(set, node, element, value);
    else
      fs_add_to_flex_set(set, node, element);
  }
}

void
read_flex_set(Reader &r, int kind, bool named, bool load)
{
  char name[NAME_WORD + 1] = "noname";
  if (named) {
    if (!next_line(r)) {
      report(r, "name line missing at the end of the file", "");
      return;
    }
    Values v;
    split(r.line, false, &v);
    name[0] = '\0';
    if (v.count > 0) {
      size_t n = strnlen(v.token[0], NAME_WORD);
      memcpy(name, v.token[0], n);
      name[n] = '\0';
    }
  }
  int set;
  fs_new_flex_set(&set, kind, name, static_cast<int>(strlen(name)));
  read_members(r, set, load);
}

void
read_record(Reader &r, Record record)
{
  int iv[MAX_VALUES];
  double rv[MAX_VALUES];
  FILE *out = tul_output();
  switch (record) {
  case Record::clear_domain:
    if (data_line(r, "i", iv, rv, false))
      cd_clear_domain(iv[0]);
    break;
  case Record::region_properties:
  case Record::define_properties:
    if (data_line(r, "irr", iv, rv, false))
      cd_region_properties(iv[0], rv[0], rv[1]);
    break;
  case Record::define_gravity:
    if (data_line(r, "r", iv, rv, false))
      cd_define_gravity(rv[0]);
    break;
  case Record::region_rho:
    if (data_line(r, "ir", iv, rv, false))
      cd_region_rho(iv[0], rv[0]);
    break;
  case Record::define_omega:
    if (data_line(r, "rrr", iv, rv, false))
      cd_define_omega(rv);
    break;
  case Record::define_node:
    if (data_line(r, "irrr", iv, rv, false)) {
      r.node_last = iv[0];
      cd_define_node(iv[0], rv);
    }
    break;
  case Record::define_element:
    read_element(r);
    break;
  case Record::element_regions:
    // The element number of the record is not used: the regions belong to the element
    // defined last.
    if (data_line(r, "iii", iv, rv, false))
      cd_element_regions(r.element_last, iv[1], iv[2]);
    break;
  case Record::cf_edge:
    if (!next_line(r))
      report(r, "data line missing at the end of the file", "");
    break;
  case Record::simple_bc:
    if (data_line(r, "iiiir", iv, rv, false))
      cd_simple_bc(r.element_last, iv[1], iv[2], iv[3], rv[0]);
    break;
  case Record::finish_domain: {
    r.finished = true;
    int errors;
    cd_finish_domain(&errors);
    cd_stat();
    fprintf(out, "%d elements, %d nodes\n", r.element_last, r.node_last);
    fprintf(out, "cd_finish_domain returns errors = %d\n", errors);
    {
      // Nodes numbered up to the highest that no element uses: a deck that lost an element
      // record, or numbers with gaps.
      const CdModel *m = cd_model();
      int orphans = 0;
      for (int node = 1; node <= m->node_count; node++)
        if (!node_in_use(node))
          orphans++;
      if (orphans > 0)
        fprintf(out, "%d of %d nodes belong to no element\n", orphans, m->node_count);
    }
    break;
  }
  case Record::region_alpha:
    if (data_line(r, "ir", iv, rv, false))
      cd_region_alpha(iv[0], rv[0]);
    break;
  case Record::fix_phi:
    if (data_line(r, "r", iv, rv, false))
      cd_fix_phi(rv[0]);
    break;
  case Record::linear_phi_field:
    if (data_line(r, "rrrrr", iv, rv, true))
      cd_linear_phi_field(rv[0], rv[1], rv + 2);
    break;
  case Record::xyz_bc:
    if (data_line(r, "iiiiiirrr", iv, rv, false))
      cd_xyz_bc(iv[0], iv[1], iv + 3, rv);
    break;
  case Record::change_mem_size:
    if (data_line(r, "i", iv, rv, false))
      cd_model()->mem_size_record = iv[0];
    break;
  case Record::flex_set:
    read_flex_set(r, 1, false, false);
    break;
  case Record::named_flex_set:
    read_flex_set(r, 1, true, false);
    break;
  case Record::named_component_flex_set:
    read_flex_set(r, 2, true, false);
    break;
  case Record::load_flex_set:
    read_flex_set(r, 1, true, true);
    break;
  case Record::flex_cracks:
    cd_flex_cracks(1);
    break;
  case Record::flex_crack_components:
    cd_flex_cracks(2);
    break;
  }
}

} // namespace

namespace {

// A line the reader skips without a word: a blank line, or a comment, whose first character
// other than a blank is no letter, digit, sign or point ("# ...", "$ ...", "! ..."). A line
// that looks like a keyword or a data line but is neither is reported.
bool
silent_line(const char *line)
{
  while (*line == ' ' || *line == '\t' || *line == '\r')
    line++;
  const unsigned char c = static_cast<unsigned char>(*line);
  return c == '\0' || !(isalnum(c) || c == '+' || c == '-' || c == '.' || c == '_');
}

// Differs from word (over word's length) only in the case of letters or by at most two edits.
bool
near_keyword(const char *line, const char *word)
{
  const size_t n = strlen(word);
  const size_t m = strcspn(line, " \t\r");
  if (m == n && strncasecmp(line, word, n) == 0)
    return true;
  if (m + 2 < n || m > n + 2 || m > 40)
    return false;
  // Edit distance, capped, over the first word of the line.
  int d[42][42];
  for (size_t i = 0; i <= m; i++)
    d[i][0] = static_cast<int>(i);
  for (size_t j = 0; j <= n; j++)
    d[0][j] = static_cast<int>(j);
  for (size_t i = 1; i <= m; i++)
    for (size_t j = 1; j <= n; j++) {
      const int same = tolower(static_cast<unsigned char>(line[i - 1])) == word[j - 1] ? 0 : 1;
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + same});
    }
  return d[m][n] <= 2;
}

// A skipped line that is a damaged record, not a record this reader does not know: a keyword
// in the wrong case or misspelt, or a data line outside any record (its keyword line lost).
// These change the model the deck describes, so they are counted errors.
void
skipped_line(Reader &r)
{
  const char *p = r.line;
  while (*p == ' ' || *p == '\t')
    p++;
  if (isalpha(static_cast<unsigned char>(*p)) || *p == '_') {
    // A keyword counts only from the line's first character; one moved off it would drop its
    // record as unknown and skip its data lines.
    if (p != r.line && !r.piece && keyword_of(p)) {
      mark_error_i("a keyword indented by blanks on line", r.line_number);
      r.in_unknown = true;
      return;
    }
    for (const Keyword &k : keywords)
      if (!r.piece && near_keyword(p, k.word)) {
        mark_error_i(p == r.line ? "a keyword in the wrong case or misspelt on line"
                                 : "a keyword indented by blanks on line",
                     r.line_number);
        r.in_unknown = true;
        return;
      }
    // The keyword of a record this reader does not know: its data lines follow.
    r.in_unknown = true;
    return;
  }
  if (!r.in_unknown && !r.piece)
    mark_error_i("a data line outside any record on line", r.line_number);
}

} // namespace

namespace {
bool g_deck_finished = false;
} // namespace

int
cd_deck_finished(void)
{
  return g_deck_finished ? 1 : 0;
}

int
read_tul_file(FILE *stream)
{
  Reader r = {};
  r.in = stream;
  FILE *out = tul_output();
  while (next_line(r)) {
    const Keyword *k = keyword_of(r.line);
    if (!k) {
      // Not a record: skipped, as the format allows, but never silently, since a misspelt or
      // capitalised keyword drops its whole record.
      if (!silent_line(r.line)) {
        r.skipped++;
        fprintf(out, "line %d: not a record, skipped\n", r.line_number);
        skipped_line(r);
      }
      continue;
    }
    r.in_unknown = false;
    r.keyword = k->word;
    read_record(r, k->record);
  }
  if (r.skipped > 0)
    fprintf(out, "%d lines of the command file are not records and were skipped\n", r.skipped);
  if (r.read_failed) {
    g_deck_finished = r.finished;
    mark_error_s("the command file could not be read to its end");
    return 0;
  }
  g_deck_finished = r.finished;
  return 1;
}
