#include "model/cd_read.h"

#include "base/tul_error.h"
#include "model/cd_domain.h"
#include "model/cd_mesh.h"
#include "model/cd_nodal.h"
#include "model/fs_flex.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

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
};

bool
next_line(Reader &r)
{
  if (r.pushed_back) {
    r.pushed_back = false;
    return true;
  }
  if (!fgets(r.line, LINE_BUFFER, r.in))
    return false;
  r.line_number++;
  size_t n = strlen(r.line);
  if (n > 0 && r.line[n - 1] == '\n')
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
    int errors;
    cd_finish_domain(&errors);
    cd_stat();
    fprintf(out, "%d elements, %d nodes\n", r.element_last, r.node_last);
    fprintf(out, "cd_finish_domain returns errors = %d\n", errors);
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

int
read_tul_file(FILE *stream)
{
  Reader r = {};
  r.in = stream;
  while (next_line(r)) {
    const Keyword *k = keyword_of(r.line);
    if (!k)
      continue;
    r.keyword = k->word;
    read_record(r, k->record);
  }
  return 1;
}
