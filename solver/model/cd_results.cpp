// The solution file and the nodal stress file of a run in their fixed-column layouts, the
// collocation-point dumps, and the reading of a solution file.
#include "model/cd_results.h"

#include "base/tul_error.h"
#include "model/cd_colloc.h"
#include "model/cd_mesh.h"
#include "model/cd_nodal.h"
#include "model/cd_points.h"
#include "model/ce_element.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int line_size = 512;

bool
put(FILE *file, const char *text)
{
  return fputs(text, file) >= 0;
}

// Fields of the stress file: 14 columns, 6 digits.
bool
put_field6(FILE *file, double value)
{
  char field[32];
  cd_format_e(value, 14, 6, field);
  return put(file, field);
}

bool
stress_record(FILE *file, int element)
{
  int count = 0;
  double points[CD_MAX_ELEMENT_NODES][3];
  double sigma[CD_MAX_ELEMENT_NODES][9];
  const bool have = cd_nodal_stress(element, cd_stress_region(element), &count, points, sigma);
  if (!have) {
    count = cd_model()->node_counts[element];
    for (int k = 0; k < count; k++) {
      for (int i = 0; i < 3; i++)
        points[k][i] = cd_model()->xyz[cd_model()->nodes[element][k]][i];
      for (int i = 0; i < 9; i++)
        sigma[k][i] = 0.0;
    }
  }
  cd_choose_element(element);
  int n = 0, order[CE_MAX_NODES];
  ce_query_cw_integral_order(&n, order);
  if (n != count)
    n = 0;
  if (fprintf(file, "%4d%2d\n", element, count) < 0)
    return false;
  for (int i = 0; i < n; i++) {
    const int k = order[i] - 1;
    bool ok = put(file, " ");
    for (int a = 0; a < 3; a++)
      ok = ok && put_field6(file, points[k][a]);
    ok = ok && put(file, "\n   ");
    const double *s = sigma[k];
    const double six[6] = {s[0], s[4], s[8], s[3], s[6], s[7]};
    for (double v : six)
      ok = ok && put_field6(file, v);
    if (!ok || !put(file, "\n"))
      return false;
  }
  return true;
}

// The file name without a trailing NUL beyond length (callers give the stored length).
bool
copy_name(const char *name, int length, char *out, size_t size)
{
  size_t n = strnlen(name, static_cast<size_t>(length < 0 ? 0 : length));
  if (n + 1 > size)
    return false;
  memcpy(out, name, n);
  out[n] = '\0';
  return true;
}

bool
blank_line(const char *line)
{
  for (const char *p = line; *p; p++)
    if (*p != ' ' && *p != '\t' && *p != '\n' && *p != '\r')
      return false;
  return true;
}

// An integer field of fixed columns; false when it holds no number.
bool
int_field(const char *line, int start, int width, int *value)
{
  char text[16];
  const size_t len = strlen(line);
  if (static_cast<size_t>(start) >= len)
    return false;
  size_t n = std::min(static_cast<size_t>(width), len - static_cast<size_t>(start));
  memcpy(text, line + start, n);
  text[n] = '\0';
  char *end;
  errno = 0;
  long v = strtol(text, &end, 10);
  if (end == text || errno != 0)
    return false;
  while (*end == ' ' || *end == '\n' || *end == '\r')
    end++;
  if (*end != '\0')
    return false;
  *value = static_cast<int>(v);
  return true;
}

// A real field of a vector line: the decimal and exponent forms, and the form of a three-digit
// exponent without the "E" (0.8903662+299) that cd_format_e writes. false for other text.
bool
real_field(const char *text, double *value)
{
  char *end = nullptr, full[96];
  double v = strtod(text, &end);
  if (end == text)
    return false;
  if (*end == '+' || *end == '-') {
    for (const char *c = text; c < end; c++)
      if (!isdigit(static_cast<unsigned char>(*c)) && *c != '.' && *c != '+' && *c != '-')
        return false;
    const size_t digits = strlen(end + 1);
    if (digits < 1 || digits > 3)
      return false;
    for (size_t i = 1; i <= digits; i++)
      if (!isdigit(static_cast<unsigned char>(end[i])))
        return false;
    const int n = snprintf(full, sizeof full, "%.*se%s", static_cast<int>(end - text), text, end);
    if (n < 0 || n >= static_cast<int>(sizeof full))
      return false;
    v = strtod(full, &end);
  }
  if (*end != '\0' || !std::isfinite(v))
    return false;
  *value = v;
  return true;
}

// The three reals that begin a vector line.
bool
vector_line(const char *line, double v[3])
{
  char words[3][64];
  if (sscanf(line, "%63s %63s %63s", words[0], words[1], words[2]) != 3)
    return false;
  for (int i = 0; i < 3; i++)
    if (!real_field(words[i], &v[i]))
      return false;
  return true;
}

} // namespace

void
cd_format_e(double value, int width, int digits, char *out)
{
  char mantissa[32];
  int exponent = 0;
  if (value == 0.0 || !std::isfinite(value)) {
    mantissa[0] = '0';
    memset(mantissa + 1, '0', static_cast<size_t>(digits - 1));
    mantissa[digits] = '\0';
  } else {
    char text[48];
    snprintf(text, sizeof text, "%.*e", digits - 1, std::fabs(value));
    // text is d.ddd...e+XX: the digits without the point, then the exponent one higher.
    mantissa[0] = text[0];
    memcpy(mantissa + 1, text + 2, static_cast<size_t>(digits - 1));
    mantissa[digits] = '\0';
    exponent = atoi(strchr(text, 'e') + 1) + 1;
  }
  char field[64];
  const char *sign = value < 0.0 ? "-" : "";
  if (std::abs(exponent) <= 99)
    snprintf(field, sizeof field, "%s0.%sE%c%02d", sign, mantissa, exponent < 0 ? '-' : '+',
             std::abs(exponent));
  else
    snprintf(field, sizeof field, "%s0.%s%c%03d", sign, mantissa, exponent < 0 ? '-' : '+',
             std::abs(exponent));
  const int n = static_cast<int>(strlen(field));
  if (n > width) {
    memset(out, '*', static_cast<size_t>(width));
    out[width] = '\0';
    return;
  }
  snprintf(out, static_cast<size_t>(width) + 1, "%*s", width, field);
}

int
v3_write(FILE *file, double v[3])
{
  if (v[0] == 0.0 && v[1] == 0.0 && v[2] == 0.0)
    return put(file, " 0 0 0\n");
  bool ok = put(file, " ");
  for (int i = 0; i < 3; i++) {
    if (std::fabs(v[i]) < 1e-15)
      v[i] = 0.0;
    char field[32];
    cd_format_e(v[i], 14, 7, field);
    ok = ok && put(file, " ") && put(file, field);
  }
  return ok && put(file, "\n");
}

int
cd_dump_solution(FILE *file)
{
  CdModel *m = cd_model();
  for (int e = 1; e <= m->element_count; e++) {
    if (m->active[e] != 1)
      continue;
    const int n = m->type_code[e] / 10;
    if (fprintf(file, " UES%6d%3d\n", e, n) < 0)
      return 0;
    for (int k = 0; k < n; k++)
      if (!v3_write(file, m->u[e][k]))
        return 0;
    if (fprintf(file, " PES%6d%3d\n", e, n) < 0)
      return 0;
    for (int k = 0; k < n; k++)
      if (!v3_write(file, m->t[e][k]))
        return 0;
  }
  return 1;
}

int
cd_dump_linear_solution(FILE *file)
{
  CdModel *m = cd_model();
  for (int e = 1; e <= m->element_count; e++) {
    if (m->active[e] != 1)
      continue;
    int n = m->type_code[e] / 10;
    if (n == 6 || n == 8)
      n /= 2;
    if (fprintf(file, " UES%6d%3d\n", e, n) < 0)
      return 0;
    for (int k = 0; k < n; k++)
      if (!v3_write(file, m->u[e][k]))
        return 0;
    if (fprintf(file, " PES%6d%3d\n", e, n) < 0)
      return 0;
    for (int k = 0; k < n; k++)
      if (!v3_write(file, m->t[e][k]))
        return 0;
  }
  return 1;
}

int
cd_dump_nodal_stress(FILE *file)
{
  const CdModel *m = cd_model();
  int count = 0;
  for (int e = 1; e <= m->element_count; e++)
    if (element_in_use(e))
      count++;
  if (fprintf(file, "%4d%4d%4d%4d%4d%4d%4d\n", count, 2, 2, 9, 1, 2, 3) < 0)
    return 0;
  for (int e = 1; e <= m->element_count; e++)
    if (element_in_use(e) && !stress_record(file, e))
      return 0;
  return 1;
}

int
cd_dump_linear_nodal_stress(FILE *file)
{
  const CdModel *m = cd_model();
  int count = 0;
  for (int e = 1; e <= m->element_count; e++)
    if (element_in_use(e) && (m->node_counts[e] == 3 || m->node_counts[e] == 4))
      count++;
  if (fprintf(file, "%4d%4d%4d%4d%4d%4d%4d\n", count, 2, 2, 9, 1, 2, 3) < 0)
    return 0;
  for (int e = 1; e <= m->element_count; e++)
    if (element_in_use(e) && (m->node_counts[e] == 3 || m->node_counts[e] == 4) &&
        !stress_record(file, e))
      return 0;
  return 1;
}

int
cd_dump_collocation_pts(FILE *file)
{
  const CdModel *m = cd_model();
  const CdColloc *c = cd_colloc();
  for (int e = 1; e <= m->element_count; e++)
    for (int p = 0; p < c->count[e]; p++)
      if (fprintf(file, "%6d%3d%7d%3d%3d %14.6E %14.6E %14.6E\n", e, p + 1, c->node[e][p],
                  c->type[e][p], c->region[e][p], c->xyz[e][p][0], c->xyz[e][p][1],
                  c->xyz[e][p][2]) < 0)
        return 0;
  return 1;
}

namespace {

// One point line: the index in 6 columns, then the values each in 14 columns of E form.
int
point_line(FILE *file, int index, const double *values, int count, int digits)
{
  if (fprintf(file, "%6d", index) < 0)
    return 0;
  for (int i = 0; i < count; i++) {
    char field[32];
    cd_format_e(values[i], 14, digits, field);
    if (fprintf(file, "%s", field) < 0)
      return 0;
  }
  return fprintf(file, "\n") >= 0;
}

// Index, position and the six stress components s11 s22 s33 s12 s13 s23.
int
stress_line(FILE *file, int index, const double x[3], const double s[9])
{
  const double row[9] = {x[0], x[1], x[2], s[0], s[4], s[8], s[3], s[6], s[7]};
  return point_line(file, index, row, 9, 6);
}

} // namespace

int
cd_dump_stresses(FILE *file, int count, const double (*points)[3], const double (*sigma)[9])
{
  for (int i = 0; i < count; i++)
    if (!stress_line(file, i + 1, points[i], sigma[i]))
      return 0;
  return 1;
}

int
cd_dump_stress_at_points(FILE *file, int count, const double (*points)[3], int region)
{
  for (int i = 0; i < count; i++) {
    double sigma[1][9];
    if (!cd_stress_at_points(1, points + i, region, sigma))
      return 0;
    if (!stress_line(file, i + 1, points[i], sigma[0]))
      return 0;
  }
  return 1;
}

int
cd_dump_disp_at_points(FILE *file, int count, const double (*points)[3], int region)
{
  for (int i = 0; i < count; i++) {
    double u[1][3];
    if (!cd_disp_at_points(1, points + i, region, u))
      return 0;
    const double row[6] = {points[i][0], points[i][1], points[i][2], u[0][0], u[0][1], u[0][2]};
    if (!point_line(file, i + 1, row, 6, 7))
      return 0;
  }
  return 1;
}

int
cd_read_solution(FILE *file)
{
  const CdModel *m = cd_model();
  char line[line_size];
  while (fgets(line, sizeof line, file)) {
    if (blank_line(line))
      continue;
    char keyword[4] = {};
    int element = 0, n = 0;
    const size_t len = strlen(line);
    if (len >= 4)
      memcpy(keyword, line + 1, 3);
    if (len < 4 || !int_field(line, 4, 6, &element) || !int_field(line, 10, 3, &n) || n < 1 ||
        n > CD_MAX_ELEMENT_NODES) {
      mark_error_s("cd_read_solution: malformed record header");
      return 0;
    }
    const bool ues = strcmp(keyword, "UES") == 0;
    const bool pes = strcmp(keyword, "PES") == 0;
    if (!ues && !pes)
      mark_error_i("cd_read_solution keyword ???", element);
    else if (!int_range_ok(element, 1, m->element_count, "element", "cd_read_solution"))
      return 0;
    for (int k = 1; k <= n; k++) {
      double v[3];
      if (!fgets(line, sizeof line, file) || !vector_line(line, v)) {
        mark_error_i("cd_read_solution: short record of element", element);
        return 0;
      }
      if (ues)
        cd_define_displacement(element, k, v);
      else if (pes)
        cd_define_traction(element, k, v);
    }
  }
  return ferror(file) ? 0 : 1;
}

namespace {

const char solution_open[] = " Error opening output file ";
const char solution_write[] = " Error writing output file ";
const char stress_open[] = " Error opening stress output file ";
const char stress_write[] = " Error writing stress output file ";

int
error_count()
{
  int count = 0;
  get_error_count(&count);
  return count;
}

// A writer fails when it meets a counted error (a stress that cannot be evaluated, say): the
// file would hold records the run does not vouch for.
bool
write_clean(int (*writer)(FILE *), FILE *file)
{
  const int before = error_count();
  const bool ok = writer(file) != 0;
  return ok && error_count() == before;
}

} // namespace

int
cd_result_open(CdResultFile *r, const char *name, const char *open_message)
{
  r->file = nullptr;
  r->in_place = false;
  r->temp[0] = '\0';
  if (!copy_name(name, static_cast<int>(strlen(name)), r->target, sizeof r->target)) {
    fprintf(tul_output(), "%s%s\n", open_message, name);
    return 0;
  }
  struct stat st;
  if (stat(r->target, &st) == 0) {
    if (!S_ISREG(st.st_mode)) {
      // A directory is refused when it is opened; a device is written in place.
      r->in_place = true;
    } else {
      // Replace the file a symbolic link names, not the link.
      char resolved[PATH_MAX];
      if (realpath(r->target, resolved) && strlen(resolved) < sizeof r->target)
        strcpy(r->target, resolved);
    }
  }
  if (r->in_place) {
    r->file = fopen(r->target, "w");
  } else {
    snprintf(r->temp, sizeof r->temp, "%s.tmpXXXXXX", r->target);
    const int fd = mkstemp(r->temp);
    if (fd >= 0) {
      // The new file gets the permissions a plain creation would give it.
      const mode_t mask = umask(0);
      umask(mask);
      fchmod(fd, 0666 & ~mask);
      r->file = fdopen(fd, "w");
      if (!r->file) {
        close(fd);
        unlink(r->temp);
      }
    }
    if (!r->file)
      r->temp[0] = '\0';
  }
  if (!r->file) {
    fprintf(tul_output(), "%s%s\n", open_message, name);
    return 0;
  }
  return 1;
}

int
cd_result_close(CdResultFile *r, bool written, const char *write_message)
{
  bool ok = written && fflush(r->file) == 0 && ferror(r->file) == 0;
  if (ok && !r->in_place)
    ok = fsync(fileno(r->file)) == 0;
  ok = fclose(r->file) == 0 && ok;
  r->file = nullptr;
  if (!ok) {
    cd_result_discard(r);
    fprintf(tul_output(), "%s%s\n", write_message, r->target);
    return 0;
  }
  return 1;
}

int
cd_result_commit(CdResultFile *r, const char *write_message)
{
  if (r->in_place)
    return 1;
  if (rename(r->temp, r->target) != 0) {
    cd_result_discard(r);
    fprintf(tul_output(), "%s%s\n", write_message, r->target);
    return 0;
  }
  r->temp[0] = '\0';
  return 1;
}

void
cd_result_discard(CdResultFile *r)
{
  if (r->file) {
    fclose(r->file);
    r->file = nullptr;
  }
  if (r->temp[0])
    unlink(r->temp);
  r->temp[0] = '\0';
}

namespace {

int
dump_one(const char *name,
         int length,
         int (*writer)(FILE *),
         const char *open_message,
         const char *write_message)
{
  char path[4096];
  if (!copy_name(name, length, path, sizeof path)) {
    fprintf(tul_output(), "%s%s\n", open_message, name);
    return 0;
  }
  CdResultFile r;
  if (!cd_result_open(&r, path, open_message))
    return 0;
  if (!cd_result_close(&r, write_clean(writer, r.file), write_message))
    return 0;
  return cd_result_commit(&r, write_message);
}

} // namespace

int
cd_dump_solution_wrapper(const char *name, int length)
{
  return dump_one(name, length, cd_dump_solution, solution_open, solution_write);
}

int
cd_dump_nodal_stress_wrapper(const char *name, int length)
{
  return dump_one(name, length, cd_dump_nodal_stress, stress_open, stress_write);
}

int
cd_dump_results(const char *solution_name, const char *stress_name)
{
  CdResultFile sol, con;
  if (!cd_result_open(&sol, solution_name, solution_open))
    return 0;
  if (!cd_result_close(&sol, write_clean(cd_dump_solution, sol.file), solution_write))
    return 0;
  if (stress_name) {
    if (!cd_result_open(&con, stress_name, stress_open)) {
      cd_result_discard(&sol);
      return 0;
    }
    if (!cd_result_close(&con, write_clean(cd_dump_nodal_stress, con.file), stress_write)) {
      cd_result_discard(&sol);
      return 0;
    }
  }
  if (!cd_result_commit(&sol, solution_write)) {
    if (stress_name)
      cd_result_discard(&con);
    return 0;
  }
  return stress_name ? cd_result_commit(&con, stress_write) : 1;
}

int
read_dts(const char *name)
{
  FILE *file = fopen(name, "r");
  if (!file) {
    fprintf(tul_output(), " Error opening solution file %s\n", name);
    return 0;
  }
  const int ok = cd_read_solution(file);
  fclose(file);
  if (!ok)
    fprintf(tul_output(), " Error reading solution file %s\n", name);
  return ok;
}
