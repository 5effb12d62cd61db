// The run and crack-growth parameter files, read line by line by key.

#include "Dgb/dgb_params.h"

#include "Err/err_pckg.h"
#include "Utl/utl_mm.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

namespace {

// ---- Reports ---------------------------------------------------------------------------------

void
report(const char *mnemonic, const std::string &text, const std::string &key)
{
  // A report does not stop the reading; the callers turn it into a false result, so one pass can
  // name several bad lines.
  const std::string line = text + " \"" + key + "\"";
  err_direct_error(ERR_INFORMATION, "DGB", mnemonic, line.c_str(), nullptr, nullptr, ERR_NO_PARAM);
}

// ---- Lines -----------------------------------------------------------------------------------

struct KeyLine {
  // "Solver: 2" is held as key "Solver" and value "2". used is set once a field or table claims
  // the line, and whatever is left unclaimed counts as unknown.
  std::string key;
  std::string value;
  bool used = false;
};

// The carriage return is included, so files with CR LF line ends read the same.
bool
blank(char c)
{
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

std::string
trim(const std::string &s)
{
  // b and e bound a half-open range; for a string of blanks only they meet at the end and the
  // result is empty.
  size_t b = 0, e = s.size();
  while (b < e && blank(s[b]))
    b++;
  while (e > b && blank(s[e - 1]))
    e--;
  return s.substr(b, e - b);
}

// The file's lines after the tag, each split into its key (without a trailing colon) and the
// rest of the line. Blank lines are skipped. False on a read error.
bool
read_key_lines(FILE *fp, std::string *tag, std::vector<KeyLine> *lines)
{
  if (!fp)
    return false;
  std::string line;
  bool have_tag = false;
  // c outlives the inner loop, so a last line without a newline is still handled before the outer
  // test sees EOF.
  for (int c = 0; c != EOF;) {
    line.clear();
    while ((c = fgetc(fp)) != EOF && c != '\n')
      line.push_back(static_cast<char>(c));
    const std::string t = trim(line);
    if (t.empty())
      continue;
    // The first line that is not blank goes to *tag and never becomes a key line.
    if (!have_tag) {
      *tag = t;
      have_tag = true;
      continue;
    }
    // The key ends at the first blank and the value keeps its inner blanks, so a path with spaces
    // survives. A blank is needed after the colon: "Solver:2" becomes the key "Solver:2" with an
    // empty value.
    size_t k = 0;
    while (k < t.size() && !blank(t[k]))
      k++;
    KeyLine kl;
    kl.key = t.substr(0, k);
    // Only one colon is dropped, which makes "Solver 2" and "Solver: 2" equal.
    if (!kl.key.empty() && kl.key.back() == ':')
      kl.key.pop_back();
    kl.value = trim(t.substr(k));
    lines->push_back(kl);
  }
  // fgetc returns EOF both at the end and on an error; ferror tells them apart.
  return !ferror(fp);
}

bool
parse_int(const std::string &s, int *out)
{
  // Without this test an empty value would pass as 0, because strtol then stops on the terminator.
  if (s.empty())
    return false;
  errno = 0;
  char *end = nullptr;
  const long v = strtol(s.c_str(), &end, 10);
  // errno catches what does not fit a long, the bounds what does not fit an int, and *end trailing
  // text such as "12abc".
  if (errno != 0 || *end != '\0' || v < INT_MIN || v > INT_MAX)
    return false;
  *out = static_cast<int>(v);
  return true;
}

bool
parse_float(const std::string &s, float *out)
{
  if (s.empty())
    return false;
  errno = 0;
  char *end = nullptr;
  const float v = strtof(s.c_str(), &end);
  // 1e60 overflows a float and sets errno; the finite test also refuses "inf" and "nan", which
  // strtof accepts as text.
  if (errno != 0 || *end != '\0' || !std::isfinite(v))
    return false;
  *out = v;
  return true;
}

// The copy belongs to the caller and comes from utl_malloc, matching the utl_free that read_field
// uses when it replaces a text.
char *
copy_text(const std::string &s)
{
  char *p = static_cast<char *>(utl_malloc(s.size() + 1));
  if (p)
    memcpy(p, s.c_str(), s.size() + 1);
  return p;
}

// ---- Fields ----------------------------------------------------------------------------------

enum class Kind { Int, Float, Text };

// at must point to an int, a float or a char * as kind says; the void pointer hides a mismatch
// from the compiler.
struct Field {
  const char *key;
  Kind kind;
  void *at;
  bool optional = false;
};

// Reads one field from the first line with its key; later lines with the same key are
// reported. False when the field is missing (and not optional) or its value is refused.
bool
read_field(std::vector<KeyLine> &lines, const Field &f)
{
  KeyLine *hit = nullptr;
  bool ok = true;
  for (KeyLine &l : lines) {
    if (l.key != f.key)
      continue;
    // The first line wins. With "Solver: 1" and "Solver: 3" the field becomes 1, yet the result is
    // false. The repeat is also marked used, so it is not reported again as unknown.
    if (hit) {
      report("PARAM_KEY_REPEATED", "Parameter file: repeated key ignored:", f.key);
      ok = false;
    } else {
      hit = &l;
    }
    l.used = true;
  }
  // A missing optional field leaves the target as it was, so the caller's present value serves as
  // the default.
  if (!hit) {
    if (f.optional)
      return ok;
    report("PARAM_KEY_MISSING", "Parameter file: no line for", f.key);
    return false;
  }
  // Each case stores only after its conversion succeeded, so a refused value leaves the old one in
  // place.
  switch (f.kind) {
  case Kind::Int: {
    int v = 0;
    if (!parse_int(hit->value, &v)) {
      report("PARAM_VALUE_BAD", "Parameter file: not an integer after", f.key);
      return false;
    }
    *static_cast<int *>(f.at) = v;
    break;
  }
  case Kind::Float: {
    float v = 0.0f;
    if (!parse_float(hit->value, &v)) {
      report("PARAM_VALUE_BAD", "Parameter file: not a number after", f.key);
      return false;
    }
    *static_cast<float *>(f.at) = v;
    break;
  }
  case Kind::Text: {
    char **s = static_cast<char **>(f.at);
    // The copy is made before the old text is freed, so a failed allocation keeps the old text. A
    // key with nothing after it gives an empty string, not an error.
    char *copy = copy_text(hit->value);
    if (!copy)
      return false;
    utl_free(*s);
    *s = copy;
    break;
  }
  }
  return ok;
}

bool
read_fields(std::vector<KeyLine> &lines, const Field *fields, int n)
{
  // The call stands left of &&, so the remaining fields are still read and reported after a
  // failure. Good fields are stored even when the result is false.
  bool ok = true;
  for (int i = 0; i < n; i++)
    ok = read_field(lines, fields[i]) && ok;
  return ok;
}

// Every line no field or table took is reported.
bool
report_unknown(const std::vector<KeyLine> &lines)
{
  // Meaningful only after all fields and tables have marked their lines; called earlier, it would
  // report valid keys.
  bool ok = true;
  for (const KeyLine &l : lines)
    if (!l.used) {
      report("PARAM_KEY_UNKNOWN", "Parameter file: unknown key", l.key);
      ok = false;
    }
  return ok;
}

// ---- Tables of the crack-growth file -----------------------------------------------------------

// A count line and its value lines. The values are parsed into vals (at most the bound plus
// one are kept); false when a value does not convert.
template <class T>
bool
collect_values(std::vector<KeyLine> &lines, const char *key, std::vector<T> *vals)
{
  // All lines with the key are taken in file order, which becomes the order of the array.
  bool ok = true;
  for (KeyLine &l : lines) {
    if (l.key != key)
      continue;
    l.used = true;
    T v{};
    bool parsed;
    // The parser is picked at compile time; a type other than int is read as a float.
    if constexpr (std::is_same_v<T, int>)
      parsed = parse_int(l.value, &v);
    else
      parsed = parse_float(l.value, &v);
    if (!parsed) {
      report("PARAM_VALUE_BAD", "Parameter file: not a number after", key);
      ok = false;
    } else if (static_cast<int>(vals->size()) <= DGB_MAX_TABLE_VALUES) {
      // One value beyond the bound is kept on purpose: a count within the bound can then never
      // match a file with too many lines, while the vector stays small.
      vals->push_back(v);
    }
  }
  return ok;
}

// The table is replaced when its count is in bounds and matches the number of value lines.
template <class T>
bool
read_table(std::vector<KeyLine> &lines,
           const char *count_key,
           const char *value_key,
           int *count,
           T **array)
{
  // The count goes into a local first, so the caller's count and array stay consistent if anything
  // below fails.
  int n = 0;
  const bool have_count = read_field(lines, Field{count_key, Kind::Int, &n});
  std::vector<T> vals;
  const bool values_ok = collect_values(lines, value_key, &vals);
  // Tested only after both reads, so a bad count and bad values are reported in the same pass.
  if (!have_count || !values_ok)
    return false;
  if (n < 0 || n > DGB_MAX_TABLE_VALUES) {
    report("PARAM_COUNT_BAD", "Parameter file: count out of bounds after", count_key);
    return false;
  }
  // A count of 3 followed by two value lines is refused, and the old table stays.
  if (static_cast<int>(vals.size()) != n) {
    report("PARAM_COUNT_BAD", "Parameter file: the number of value lines differs from", count_key);
    return false;
  }
  // At least one element, so that the table's first value always exists.
  const size_t room = static_cast<size_t>(n > 0 ? n : 1);
  T *fresh = static_cast<T *>(utl_calloc(room, sizeof(T)));
  if (!fresh)
    return false;
  for (int i = 0; i < n; i++)
    fresh[i] = vals[static_cast<size_t>(i)];
  // An emptied table keeps its former first value in the spare element. The old count must be
  // above 0 for that value to be a counted one.
  if (n == 0 && *array && *count > 0)
    fresh[0] = (*array)[0];
  // The old array is freed only now, since the lines above may still read from it. It must come
  // from the utl allocator, as the new one does.
  utl_free(*array);
  *array = fresh;
  *count = n;
  return true;
}

// Passing NULL for "%s" is undefined, so an unset text is written as an empty value, which reads
// back as an empty string.
const char *
text_or_empty(const char *s)
{
  return s ? s : "";
}

} // namespace

// ---- Solver file -------------------------------------------------------------------------------

void
dgb_write_tul_params(FILE *fp, const DgbRunTUL *run)
{
  // The tag comes first because the reader takes the first line as such. The keys below must match
  // the reader's table letter for letter, or the file is refused as having unknown and missing
  // keys.
  fprintf(fp, "TUL_Parameters\n");
  fprintf(fp, "Solver: %d\n", run->solv);
  fprintf(fp, "In_Memory: %d\n", run->core);
  fprintf(fp, "Linear_Elements: %d\n", run->quad);
  fprintf(fp, "Flex_Sets: %d\n", run->flex);
  fprintf(fp, "Conforming_Integration: %d\n", run->conform);
  fprintf(fp, "Stress_Output: %d\n", run->stress_out);
}

int
dgb_read_tul_params(FILE *fp, DgbRunTUL *run)
{
  std::string tag;
  std::vector<KeyLine> lines;
  if (!read_key_lines(fp, &tag, &lines))
    return 0;
  // All six keys are required, so a file lacking one gives 0, though the values found are stored.
  const Field fields[] = {
      {"Solver", Kind::Int, &run->solv},
      {"In_Memory", Kind::Int, &run->core},
      {"Linear_Elements", Kind::Int, &run->quad},
      {"Flex_Sets", Kind::Int, &run->flex},
      {"Conforming_Integration", Kind::Int, &run->conform},
      {"Stress_Output", Kind::Int, &run->stress_out},
  };
  // The number must follow the table: an entry beyond it would not be read, and its line would be
  // reported as unknown.
  bool ok = read_fields(lines, fields, 6);
  ok = report_unknown(lines) && ok;
  return ok ? 1 : 0;
}

// ---- Finite-element file
// -------------------------------------------------------------------------

void
dgb_write_fem_params(FILE *fp, const DgbRunFEM *fem, int all)
{
  fprintf(fp, "FEM_Parameters\n");
  fprintf(fp, "ANSYS_executable: %s\n", text_or_empty(fem->executable));
  fprintf(fp, "Product_license: %s\n", text_or_empty(fem->license));
  fprintf(fp, "Model: %s\n", text_or_empty(fem->model));
  fprintf(fp, "Memory: %d\n", fem->memory);
  fprintf(fp, "Database_memory: %d\n", fem->db_mem);
  fprintf(fp, "Write_material: %d\n", fem->out_mat);
  fprintf(fp, "Write_CS: %d\n", fem->out_cs);
  fprintf(fp, "Solver: %d\n", fem->solver);
  // The short form stops here. The six keys below are the ones the reader marks optional, so both
  // forms read back.
  if (!all)
    return;
  fprintf(fp, "Solver_tolerance: %g\n", static_cast<double>(fem->solver_tol));
  fprintf(fp, "Solver_kuse: %d\n", fem->solver_kuse);
  fprintf(fp, "Connect: %d\n", fem->connect);
  fprintf(fp, "Merge_tolerance: %g\n", static_cast<double>(fem->merge_tol));
  fprintf(fp, "Shape_check: %d\n", fem->shape_check);
  fprintf(fp, "File_option: %d\n", fem->file_option);
}

int
dgb_read_fem_params(FILE *fp, DgbRunFEM *fem)
{
  std::string tag;
  std::vector<KeyLine> lines;
  if (!read_key_lines(fp, &tag, &lines))
    return 0;
  // The entries marked true may be absent and then keep the values already in fem. The text
  // entries free the string they replace, so those pointers must hold utl memory.
  const Field fields[] = {
      {"ANSYS_executable", Kind::Text, &fem->executable},
      {"Product_license", Kind::Text, &fem->license},
      {"Model", Kind::Text, &fem->model},
      {"Memory", Kind::Int, &fem->memory},
      {"Database_memory", Kind::Int, &fem->db_mem},
      {"Write_material", Kind::Int, &fem->out_mat},
      {"Write_CS", Kind::Int, &fem->out_cs},
      {"Solver", Kind::Int, &fem->solver},
      {"Solver_tolerance", Kind::Float, &fem->solver_tol, true},
      {"Solver_kuse", Kind::Int, &fem->solver_kuse, true},
      {"Connect", Kind::Int, &fem->connect, true},
      {"Merge_tolerance", Kind::Float, &fem->merge_tol, true},
      {"Shape_check", Kind::Int, &fem->shape_check, true},
      {"File_option", Kind::Int, &fem->file_option, true},
  };
  bool ok = read_fields(lines, fields, 14);
  ok = report_unknown(lines) && ok;
  return ok ? 1 : 0;
}

// ---- Crack-growth file -------------------------------------------------------------------------

void
dgb_write_growth_params(FILE *fp, const DgbAutoProp *p)
{
  // Makes the widening to double, which variadic arguments undergo anyway, explicit.
  auto g = [](float v) { return static_cast<double>(v); };
  fprintf(fp, "Crack_Growth_Model_Parameters\n");
  fprintf(fp, "Current_Step: %d\n", p->cur_step);
  fprintf(fp, "Number_of_Steps: %d\n", p->num_steps);
  fprintf(fp, "SIF_Option: %d\n", p->sif_opt);
  fprintf(fp, "Number_of_Points: %d\n", p->num_geom_pts);
  fprintf(fp, "Plot_Ks: %d\n", p->plot);
  fprintf(fp, "Plot_Smooth_Ks: %d\n", p->plot_smooth);
  fprintf(fp, "Direction_Option: %d\n", p->dir_model);
  fprintf(fp, "Exponent: %g\n", g(p->power));
  fprintf(fp, "Extension_Option: %d\n", p->max_ext_opt);
  // Without an array the count is written as 0 whatever the record says, so that count and value
  // lines agree as read_table demands.
  const int n = p->max_ext_values ? p->n_max_values : 0;
  fprintf(fp, "Number_of_Extension_Values: %d\n", n);
  // The key is repeated for each value: two values give a count line of 2 and two
  // "Extension_Values:" lines.
  for (int i = 0; i < n; i++)
    fprintf(fp, "Extension_Values: %g\n", g(p->max_ext_values[i]));
  fprintf(fp, "Extension_Slope: %g\n", g(p->max_slope));
  fprintf(fp, "Polynomial_Type: %d\n", p->poly_type);
  fprintf(fp, "Polynomial_Order: %d\n", p->poly_order);
  fprintf(fp, "Save_Info: %d\n", p->save_info);
  fprintf(fp, "Element_Option: %d\n", p->num_elem_opt);
  // The element table follows the same rule, with integer values.
  const int m = p->num_elems ? p->n_elem_values : 0;
  fprintf(fp, "Number_of_Element_Values: %d\n", m);
  for (int i = 0; i < m; i++)
    fprintf(fp, "Element_Values: %d\n", p->num_elems[i]);
  fprintf(fp, "Element_Slope: %g\n", g(p->elem_slope));
  fprintf(fp, "Mesh_Transition_Factor: %g\n", g(p->transition));
  fprintf(fp, "Minimum_Extension: %g\n", g(p->min_extension));
  fprintf(fp, "Volume_Mesh_Method: %d\n", p->vol_mesh);
  fprintf(fp, "Surface_Mesh_Size: %d\n", p->surf_mesh_size);
  fprintf(fp, "Retain_Front_Edge_Division: %d\n", p->edge_division);
  fprintf(fp, "Surface_Mesh_Transition: %g\n", g(p->surf_trans));
  fprintf(fp, "Surface_Mesh_Boundary_Factor: %g\n", g(p->surf_bdry));
  fprintf(fp, "Volume_Mesh_Transition: %g\n", g(p->vol_mesh_trans));
  fprintf(fp, "End_Sifs_Option: %d\n", p->end_sifs_option);
}

int
dgb_read_growth_params(FILE *fp, DgbAutoProp *p)
{
  std::string tag;
  std::vector<KeyLine> lines;
  if (!read_key_lines(fp, &tag, &lines))
    return 0;
  // The count and value keys of the two tables are left out here because read_table claims them;
  // listed here, a repeated value key would be reported as an error.
  const Field fields[] = {
      {"Current_Step", Kind::Int, &p->cur_step},
      {"Number_of_Steps", Kind::Int, &p->num_steps},
      {"SIF_Option", Kind::Int, &p->sif_opt},
      {"Number_of_Points", Kind::Int, &p->num_geom_pts},
      {"Plot_Ks", Kind::Int, &p->plot},
      {"Plot_Smooth_Ks", Kind::Int, &p->plot_smooth},
      {"Direction_Option", Kind::Int, &p->dir_model},
      {"Exponent", Kind::Float, &p->power},
      {"Extension_Option", Kind::Int, &p->max_ext_opt},
      {"Extension_Slope", Kind::Float, &p->max_slope},
      {"Polynomial_Type", Kind::Int, &p->poly_type},
      {"Polynomial_Order", Kind::Int, &p->poly_order},
      {"Save_Info", Kind::Int, &p->save_info},
      {"Element_Option", Kind::Int, &p->num_elem_opt},
      {"Element_Slope", Kind::Float, &p->elem_slope},
      {"Mesh_Transition_Factor", Kind::Float, &p->transition},
      {"Minimum_Extension", Kind::Float, &p->min_extension},
      {"Volume_Mesh_Method", Kind::Int, &p->vol_mesh},
      {"Surface_Mesh_Size", Kind::Int, &p->surf_mesh_size},
      {"Retain_Front_Edge_Division", Kind::Int, &p->edge_division},
      {"Surface_Mesh_Transition", Kind::Float, &p->surf_trans},
      {"Surface_Mesh_Boundary_Factor", Kind::Float, &p->surf_bdry},
      {"Volume_Mesh_Transition", Kind::Float, &p->vol_mesh_trans},
      {"End_Sifs_Option", Kind::Int, &p->end_sifs_option},
  };
  // The length comes from the array itself, so a new entry needs no change here.
  bool ok = read_fields(lines, fields, static_cast<int>(sizeof fields / sizeof fields[0]));
  // The calls stand left of && so that both tables are read even when a field has failed. Each
  // table is replaced as a whole or left alone.
  ok = read_table(lines, "Number_of_Extension_Values", "Extension_Values", &p->n_max_values,
                  &p->max_ext_values) &&
       ok;
  ok = read_table(lines, "Number_of_Element_Values", "Element_Values", &p->n_elem_values,
                  &p->num_elems) &&
       ok;
  // Runs last, once the fields and both tables have claimed their lines.
  ok = report_unknown(lines) && ok;
  // 0 does not mean that p is unchanged: fields and tables that were accepted keep their new
  // values.
  return ok ? 1 : 0;
}
