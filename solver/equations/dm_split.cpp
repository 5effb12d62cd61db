// The sparse/dense split behind the equation-system facade: dofs and equations paired, the
// constraint rows eliminated with threshold pivoting, and the dense remainder handed on.
#include "equations/dm_split.h"

#include "base/tul_error.h"
#include "equations/gm_assembly.h"
#include "equations/gm_facade.h"
#include "equations/mm_manager.h"
#include "equations/sp_matrix.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr int equation_limit = 250000;
constexpr int equation_limit_status = 1000;
constexpr double pivot_threshold = 0.01;
// Pivots below this fraction of the largest constraint coefficient count as zero.
constexpr double noise_pivot = 1e-10;

} // namespace

struct DmSplit {
  SpMatrix *constraints; // rows equations, columns dofs; factored in place at the switch
  SpMatrix *rhs;         // column 1: the constraint right sides
  SpMatrix *elimination; // (e, d): coefficient of remaining dof d in eliminated dof e
  int eqn_count;
  int dof_count;
  int eliminated;
  int dense_size;
  int transformation_case;
  int first_case;
  int map_size; // the arrays below hold index 0..map_size
  int *eqn_map; // dense equation id, -1 for a pivot equation
  int *dof_map; // dense unknown id, -1 for an eliminated dof
  double *particular;
  double *solution;
  double *work;
  double *work2;
  int *packed_cols;
  double *packed_vals;
  // Rows of the elimination matrix as the dense coefficients use them, each extracted on its
  // first use: the dense column of every entry (-1 for an eliminated dof) and its value.
  int *row_at;   // per dof: 1 + first entry in the pool; 0 before the first use
  int *row_size; // per dof: entries
  int *pool_cols;
  double *pool_vals;
  size_t pool_used;
  size_t pool_room;
  int state;
  int errors;
};

namespace {

// Every array of the object: a failure here cannot be recovered from.
void *
dm_alloc(size_t bytes)
{
  void *p = calloc(1, bytes < 20 ? 20 : bytes);
  if (!p) {
    fprintf(stderr, " DM package: out of memory for %zu bytes\n", bytes);
    abort();
  }
  return p;
}

SpMatrix *
new_matrix()
{
  int error = 0;
  SpMatrix *m = spCreate(0, 0, &error);
  if (!m) {
    fprintf(stderr, " DM package: cannot create a sparse matrix (error %d)\n", error);
    abort();
  }
  return m;
}

[[gnu::format(printf, 2, 3)]] void
dm_error(DmSplit *dm, const char *format, ...)
{
  FILE *out = tul_output();
  fprintf(out, "\n  ######################################");
  fprintf(out, "\n  ###### DM package error ERROR: ");
  va_list args;
  va_start(args, format);
  vfprintf(out, format, args);
  va_end(args);
  fprintf(out, "\n  #####################################\n");
  dm->errors++;
}

// A constraint coefficient that cannot be stored would silently change the system.
double *
element_or_halt(DmSplit *dm, SpMatrix *m, int row, int col)
{
  double *v = spGetElement(m, row, col);
  if (!v) {
    dm_error(dm, "no memory for the sparse element %d %d", row, col);
    mark_error();
    halt_if_errors();
  }
  return v;
}

bool
numbers_ok(DmSplit *dm, const char *routine, int eqn, int dof)
{
  int eqns = dm->state == 0 ? dm->eqn_count : std::min(dm->eqn_count, dm->map_size);
  int dofs = dm->state == 0 ? dm->dof_count : std::min(dm->dof_count, dm->map_size);
  if (eqn >= 1 && eqn <= eqns && dof >= 1 && dof <= dofs)
    return true;
  dm_error(dm, "%s: equation %d or dof %d outside the system", routine, eqn, dof);
  return false;
}

bool
equation_ok(DmSplit *dm, const char *routine, int eqn)
{
  int eqns = dm->state == 0 ? dm->eqn_count : std::min(dm->eqn_count, dm->map_size);
  if (eqn >= 1 && eqn <= eqns)
    return true;
  dm_error(dm, "%s: equation %d outside the system", routine, eqn);
  return false;
}

// Gives every remaining dof the dense id of its own collocation equation, so that the dense
// matrix carries each unknown's equation on its diagonal. Two dofs claiming one id keep the
// first claimer there; each later one takes the highest free id of the claimed id's triple
// (the node's three ids), or failing that a free id anywhere, so that no two dofs ever share
// a dense column.
void
pair_dofs_with_equations(DmSplit *dm)
{
  int n = dm->dense_size;
  int *claim = static_cast<int *>(dm_alloc(sizeof(int) * size_t(n + 1)));
  int *conflict = static_cast<int *>(dm_alloc(sizeof(int) * size_t(n + 1)));
  int conflicts = 0;
  int size = spGetSize(dm->constraints);
  for (int l = dm->eliminated + 1; l <= size; l++) {
    int d = spExternalColumn(dm->constraints, l);
    int e = 0;
    int id = -1;
    if (identify_equation(d, dm->eqn_map, &e) && e >= 1 && e <= dm->eqn_count)
      id = dm->eqn_map[e];
    if (id < 0) {
      fprintf(tul_output(), "Error: stop now. %d,%d,%d\n", l, d, e);
      mark_error();
      halt_if_errors();
    }
    dm->dof_map[d] = id;
    if (claim[id] == 0)
      claim[id] = d;
    else
      conflict[conflicts++] = d;
  }
  std::stable_sort(conflict, conflict + conflicts,
                   [dm](int a, int b) { return dm->dof_map[a] < dm->dof_map[b]; });
  int unresolved = 0;
  for (int c = 0; c < conflicts; c++) {
    int d = conflict[c];
    int base = dm->dof_map[d] / 3 * 3;
    int free_id = -1;
    for (int id = base; id < base + 3 && id < n; id++)
      if (claim[id] == 0)
        free_id = id;
    if (free_id >= 0) {
      dm->dof_map[d] = free_id;
      claim[free_id] = d;
    } else {
      conflict[unresolved++] = d;
    }
  }
  for (int c = 0, id = 0; c < unresolved; c++) {
    while (claim[id] != 0)
      id++;
    dm->dof_map[conflict[c]] = id;
    claim[id] = conflict[c];
  }
  free(claim);
  free(conflict);
}

// Row dof of the elimination matrix with dense columns, extracted once and kept: the rows do
// not change after the switch.
void
elimination_row(DmSplit *dm, int dof, const int **cols, const double **vals, int *count)
{
  if (dm->row_at[dof] == 0) {
    int n = 0;
    spExtractPackedRow(dm->elimination, dof, dm->packed_cols, dm->packed_vals, &n);
    if (dm->pool_used + size_t(n) > dm->pool_room) {
      size_t room = std::max(dm->pool_room * 2, dm->pool_used + size_t(n) + 1024);
      auto *c = static_cast<int *>(realloc(dm->pool_cols, sizeof(int) * room));
      auto *v = static_cast<double *>(realloc(dm->pool_vals, sizeof(double) * room));
      if (!c || !v) {
        fprintf(stderr, " DM package: out of memory for %zu row entries\n", room);
        abort();
      }
      dm->pool_cols = c;
      dm->pool_vals = v;
      dm->pool_room = room;
    }
    for (int k = 0; k < n; k++) {
      dm->pool_cols[dm->pool_used + size_t(k)] = dm->dof_map[dm->packed_cols[k]];
      dm->pool_vals[dm->pool_used + size_t(k)] = dm->packed_vals[k];
    }
    dm->row_at[dof] = static_cast<int>(dm->pool_used) + 1;
    dm->row_size[dof] = n;
    dm->pool_used += size_t(n);
  }
  *cols = dm->pool_cols + (dm->row_at[dof] - 1);
  *vals = dm->pool_vals + (dm->row_at[dof] - 1);
  *count = dm->row_size[dof];
}

} // namespace

DmSplit *
DM_create(void)
{
  auto *dm = static_cast<DmSplit *>(dm_alloc(sizeof(DmSplit)));
  dm->constraints = new_matrix();
  dm->rhs = new_matrix();
  dm->elimination = new_matrix();
  return dm;
}

void
DM_destroy(DmSplit *dm)
{
  if (!dm)
    return;
  spDestroy(dm->constraints);
  spDestroy(dm->rhs);
  spDestroy(dm->elimination);
  free(dm->eqn_map);
  free(dm->dof_map);
  free(dm->particular);
  free(dm->solution);
  free(dm->work);
  free(dm->work2);
  free(dm->packed_cols);
  free(dm->packed_vals);
  free(dm->row_at);
  free(dm->row_size);
  free(dm->pool_cols);
  free(dm->pool_vals);
  free(dm);
}

// The maps are sized at the switch: a number handed out later could never take part in the
// system, and the loops over all dofs would run past the maps.
int
DM_get_dof(DmSplit *dm)
{
  if (dm->state != 0) {
    dm_error(dm, "DM_get_dof after the switch to dense mode");
    return 0;
  }
  return ++dm->dof_count;
}

int
DM_get_eqn(DmSplit *dm)
{
  if (dm->state != 0) {
    dm_error(dm, "DM_get_eqn after the switch to dense mode");
    return 0;
  }
  return ++dm->eqn_count;
}

void
DM_add_to_coff(DmSplit *dm, int eqn, int dof, double value)
{
  if (dm->state == 2)
    return;
  if (!numbers_ok(dm, "DM_add_to_coff", eqn, dof))
    return;
  if (dm->state == 0) {
    *element_or_halt(dm, dm->constraints, eqn, dof) += value;
    return;
  }
  int row = dm->eqn_map[eqn];
  if (row == -1) {
    dm_error(dm, "DM_add_to_coff for eliminated equation %d", eqn);
    return;
  }
  if (dm->dof_map[dof] >= 0) {
    mm_add_to_coefficient(row, dm->dof_map[dof], value);
    return;
  }
  // An eliminated dof is the particular value minus its row of the elimination matrix.
  const int *cols;
  const double *vals;
  int n = 0;
  elimination_row(dm, dof, &cols, &vals, &n);
  for (int k = 0; k < n; k++) {
    double v = -value * vals[k];
    if (v == 0.0)
      continue;
    int col = cols[k];
    if (col < 0) {
      fprintf(tul_output(), " coefficient of eliminated column? %d %d %d \n", eqn, dof, k);
      continue;
    }
    mm_add_to_coefficient(row, col, v);
  }
  mm_add_to_case(dm->transformation_case, row, -value * dm->particular[dof]);
}

void
DM_add_to_coffs(DmSplit *dm, int count, const int *eqns, const int *dofs, const double *values)
{
  int order = 0;
  double *a = dm->state == 1 ? mm_columns(&order) : nullptr;
  if (!a) {
    for (int i = 0; i < count; i++)
      DM_add_to_coff(dm, eqns[i], dofs[i], values[i]);
    return;
  }
  // The dense matrix in memory: the additions of DM_add_to_coff without a call per entry;
  // anything out of the ordinary takes DM_add_to_coff itself, with its messages.
  double *rhs = mm_case_values(dm->transformation_case);
  const int eqn_end = std::min(dm->eqn_count, dm->map_size);
  const int dof_end = std::min(dm->dof_count, dm->map_size);
  for (int i = 0; i < count; i++) {
    const int eqn = eqns[i], dof = dofs[i];
    const int row = eqn >= 1 && eqn <= eqn_end ? dm->eqn_map[eqn] : -1;
    if (row < 0 || row >= order || dof < 1 || dof > dof_end) {
      DM_add_to_coff(dm, eqn, dof, values[i]);
      continue;
    }
    const int col = dm->dof_map[dof];
    if (col >= 0 && col < order) {
      a[size_t(col) * size_t(order) + size_t(row)] += values[i];
      continue;
    }
    if (col >= 0) {
      mm_add_to_coefficient(row, col, values[i]);
      continue;
    }
    const double value = values[i];
    const int *cols;
    const double *vals;
    int n = 0;
    elimination_row(dm, dof, &cols, &vals, &n);
    for (int k = 0; k < n; k++) {
      const double v = -value * vals[k];
      if (v == 0.0)
        continue;
      const int c = cols[k];
      if (c < 0) {
        fprintf(tul_output(), " coefficient of eliminated column? %d %d %d \n", eqn, dof, k);
        continue;
      }
      if (c < order)
        a[size_t(c) * size_t(order) + size_t(row)] += v;
      else
        mm_add_to_coefficient(row, c, v);
    }
    if (rhs)
      rhs[row] += -value * dm->particular[dof];
    else
      mm_add_to_case(dm->transformation_case, row, -value * dm->particular[dof]);
  }
}

namespace {

// Coefficients resolved to dense entries on their way to a manager without an in-core matrix:
// handed over in one batch per block, in the order they were resolved.
struct StagedCoefficients {
  std::vector<int> rows, cols;
  std::vector<double> values;
  void add(int row, int col, double value)
  {
    rows.push_back(row);
    cols.push_back(col);
    values.push_back(value);
  }
  void hand_over()
  {
    if (!rows.empty())
      mm_add_to_coefficients(int(rows.size()), rows.data(), cols.data(), values.data());
    rows.clear();
    cols.clear();
    values.clear();
  }
};

thread_local StagedCoefficients t_staged;

// The additions of DM_add_to_coff for a panel of resolved rows (dense ids row[0..rows-1] below
// order, the values of column j at values + ld * j), staged for a manager without an in-core
// matrix: column after column and in each column row after row, as entry by entry.
void
stage_panel_resolved(DmSplit *dm,
                     int rows,
                     const int *eqns,
                     const int *row,
                     int cols,
                     const int *dofs,
                     const double *values,
                     int ld,
                     int order,
                     StagedCoefficients &staged)
{
  const int dof_end = std::min(dm->dof_count, dm->map_size);
  double *rhs = mm_case_values(dm->transformation_case);
  for (int j = 0; j < cols; j++) {
    const int dof = dofs[j];
    const double *v = values + size_t(ld) * size_t(j);
    if (dof < 1 || dof > dof_end) {
      for (int i = 0; i < rows; i++)
        DM_add_to_coff(dm, eqns[i], dof, v[i]);
      continue;
    }
    const int col = dm->dof_map[dof];
    if (col >= 0 && col < order) {
      for (int i = 0; i < rows; i++)
        staged.add(row[i], col, v[i]);
      continue;
    }
    if (col >= 0) {
      for (int i = 0; i < rows; i++)
        mm_add_to_coefficient(row[i], col, v[i]);
      continue;
    }
    const int *into;
    const double *by;
    int n = 0;
    elimination_row(dm, dof, &into, &by, &n);
    const double particular = dm->particular[dof];
    for (int i = 0; i < rows; i++) {
      const double value = v[i];
      for (int k = 0; k < n; k++) {
        const double e = -value * by[k];
        if (e == 0.0)
          continue;
        const int c = into[k];
        if (c < 0) {
          fprintf(tul_output(), " coefficient of eliminated column? %d %d %d \n", eqns[i], dof, k);
          continue;
        }
        if (c < order)
          staged.add(row[i], c, e);
        else
          mm_add_to_coefficient(row[i], c, e);
      }
      if (rhs)
        rhs[row[i]] += -value * particular;
      else
        mm_add_to_case(dm->transformation_case, row[i], -value * particular);
    }
  }
}

} // namespace

void
DM_add_to_block(
    DmSplit *dm, int rows, const int *eqns, int cols, const int *dofs, const double *values)
{
  DM_add_to_panel(dm, rows, eqns, cols, dofs, values, rows);
}

void
DM_add_to_panel(
    DmSplit *dm, int rows, const int *eqns, int cols, const int *dofs, const double *values, int ld)
{
  int order = 0;
  double *a = dm->state == 1 && rows > 0 ? mm_columns(&order) : nullptr;
  // Without an in-core matrix the entries are resolved alike and handed over in one batch.
  const bool staged = !a && dm->state == 1 && rows > 0 && (order = mm_order()) > 0;
  const int eqn_end = std::min(dm->eqn_count, dm->map_size);
  const int dof_end = std::min(dm->dof_count, dm->map_size);
  // The rows resolved once for the panel; a panel whose rows are not all dense rows of the
  // matrix takes DM_add_to_coff entry by entry, with its messages.
  thread_local std::vector<int> row_of;
  bool resolved = a || staged;
  if (resolved)
    row_of.resize(size_t(rows));
  for (int i = 0; resolved && i < rows; i++) {
    row_of[size_t(i)] = eqns[i] >= 1 && eqns[i] <= eqn_end ? dm->eqn_map[eqns[i]] : -1;
    if (row_of[size_t(i)] < 0 || row_of[size_t(i)] >= order)
      resolved = false;
  }
  if (!resolved) {
    for (int j = 0; j < cols; j++)
      for (int i = 0; i < rows; i++)
        DM_add_to_coff(dm, eqns[i], dofs[j], values[i + size_t(ld) * size_t(j)]);
    return;
  }
  const int *row = row_of.data();
  if (!a) {
    // The panel's entries reach the manager together, in the order resolved; only the error
    // paths (a dof outside the system, a column beyond the order) report on the way.
    StagedCoefficients &staged_entries = t_staged;
    stage_panel_resolved(dm, rows, eqns, row, cols, dofs, values, ld, order, staged_entries);
    staged_entries.hand_over();
    return;
  }
  // Each column resolved once and taken down its rows, so that the panel's additions run
  // along the matrix's columns in memory.
  double *rhs = mm_case_values(dm->transformation_case);
  for (int j = 0; j < cols; j++) {
    const int dof = dofs[j];
    const double *v = values + size_t(ld) * size_t(j);
    if (dof < 1 || dof > dof_end) {
      for (int i = 0; i < rows; i++)
        DM_add_to_coff(dm, eqns[i], dof, v[i]);
      continue;
    }
    const int col = dm->dof_map[dof];
    if (col >= 0 && col < order) {
      double *column = a + size_t(col) * size_t(order);
      for (int i = 0; i < rows; i++)
        column[row[i]] += v[i];
      continue;
    }
    if (col >= 0) {
      for (int i = 0; i < rows; i++)
        mm_add_to_coefficient(row[i], col, v[i]);
      continue;
    }
    const int *into;
    const double *by;
    int n = 0;
    elimination_row(dm, dof, &into, &by, &n);
    const double particular = dm->particular[dof];
    for (int k = 0; k < n; k++) {
      const int c = into[k];
      if (c < 0) {
        for (int i = 0; i < rows; i++)
          if (-v[i] * by[k] != 0.0)
            fprintf(tul_output(), " coefficient of eliminated column? %d %d %d \n", eqns[i], dof,
                    k);
        continue;
      }
      if (c < order) {
        double *column = a + size_t(c) * size_t(order);
        for (int i = 0; i < rows; i++)
          column[row[i]] += -v[i] * by[k];
      } else {
        for (int i = 0; i < rows; i++)
          if (-v[i] * by[k] != 0.0)
            mm_add_to_coefficient(row[i], c, -v[i] * by[k]);
      }
    }
    for (int i = 0; i < rows; i++) {
      if (rhs)
        rhs[row[i]] += -v[i] * particular;
      else
        mm_add_to_case(dm->transformation_case, row[i], -v[i] * particular);
    }
  }
}

int
DM_prepare_concurrent_rows(DmSplit *dm)
{
  const int apart = dm->state == 1 ? mm_rows_apart() : 0;
  if (apart == 0)
    return 0;
  const int *cols;
  const double *vals;
  int n;
  for (int d = 1; d <= dm->dof_count && d <= dm->map_size; d++)
    if (dm->dof_map[d] < 0)
      elimination_row(dm, d, &cols, &vals, &n);
  return apart;
}

void
DM_prefetch(const DmSplit *dm, int eqn, int dof)
{
  if (dm->state != 1 || eqn < 1 || eqn > dm->eqn_count || eqn > dm->map_size || dof < 1 ||
      dof > dm->dof_count || dof > dm->map_size)
    return;
  const int row = dm->eqn_map[eqn];
  if (row < 0)
    return;
  if (dm->dof_map[dof] >= 0) {
    mm_prefetch_coefficient(row, dm->dof_map[dof]);
    return;
  }
  if (dm->row_at[dof] == 0)
    return;
  const int *cols = dm->pool_cols + (dm->row_at[dof] - 1);
  for (int k = 0; k < dm->row_size[dof]; k++)
    if (cols[k] >= 0)
      mm_prefetch_coefficient(row, cols[k]);
}

void
DM_add_to_rhs(DmSplit *dm, int load_case, int eqn, double value)
{
  if (!equation_ok(dm, "DM_add_to_rhs", eqn))
    return;
  if (dm->state == 0) {
    *element_or_halt(dm, dm->rhs, eqn, 1) += value;
    return;
  }
  int row = dm->eqn_map[eqn];
  if (row == -1) {
    dm_error(dm, "DM_add_to_rhs for eliminated equation %d", eqn);
    return;
  }
  mm_add_to_case(load_case, row, value);
}

void
DM_switch_to_dense_mode(DmSplit *dm, int ncases)
{
  FILE *out = tul_output();
  if (dm->state != 0) {
    dm_error(dm, "DM_switch_to_dense_mode: already in dense mode");
    return;
  }
  if (dm->dof_count > equation_limit || dm->eqn_count > equation_limit) {
    fprintf(out, " ERROR: equation limit exceeded in DM_switch_to_dense_mode %d %d %d\n",
            equation_limit, dm->eqn_count, dm->dof_count);
    fflush(out);
    exit(equation_limit_status);
  }
  // Unknowns and equations are paired one to one; with unequal counts some dense equations
  // would have no map entry or no row, and the dense system would be wrong or singular.
  if (dm->dof_count != dm->eqn_count) {
    dm_error(dm, "DM_switch_to_dense_mode: %d equations for %d dofs", dm->eqn_count, dm->dof_count);
    mark_error();
    halt_if_errors();
  }
  const int n = std::max(dm->eqn_count, dm->dof_count);
  dm->map_size = n;
  dm->work = static_cast<double *>(dm_alloc(sizeof(double) * size_t(n + 1) + 80));
  dm->work2 = static_cast<double *>(dm_alloc(sizeof(double) * size_t(n + 1) + 80));

  // The diagonal makes the constraint matrix square; rows beyond the constraints stay zero.
  for (int i = 1; i <= dm->dof_count; i++) {
    element_or_halt(dm, dm->constraints, i, i);
    element_or_halt(dm, dm->rhs, i, i);
    element_or_halt(dm, dm->elimination, i, i);
  }
  SpMatrix *c = dm->constraints;
  // Constraint coefficients are unit normals, tangents and plain factors: an entry of the order
  // of rounding against the largest is noise of the coordinates (a normal's component that
  // should be 0), never a pivot, or the elimination would carry its reciprocal into the dense
  // system.
  double largest = 0.0;
  {
    std::vector<int> cols(static_cast<size_t>(n) + 1);
    std::vector<double> vals(static_cast<size_t>(n) + 1);
    for (int i = 1; i <= dm->dof_count; i++) {
      int count = 0;
      spExtractPackedRow(c, i, cols.data(), vals.data(), &count);
      for (int k = 0; k < count; k++)
        largest = std::max(largest, std::fabs(vals[k]));
    }
  }
  int status = spOrderAndFactor(c, nullptr, pivot_threshold, noise_pivot * largest, 0);
  fprintf(out, " Factoring status %d \n", status);
  if (status >= SP_NO_MEMORY) {
    dm_error(dm, "DM_switch_to_dense_mode: no memory to factor the constraints");
    mark_error();
    halt_if_errors();
  }
  if (status == SP_ZERO_DIAG || status == SP_SINGULAR) {
    fprintf(out, "\n ******* Sparse Factorization Results ******* \n");
    int row = 0, col = 0;
    spWhereSingular(c, &row, &col);
    fprintf(out, "       Singular location: %d %d \n", row, col);
    fprintf(out, "       Pivot positions    %4d %4d \n", spInternalRow(c, row),
            spInternalColumn(c, col));
    fprintf(out, "       Equations to eliminate %4d  \n", spFactoredSteps(c));
  }
  const int g = spFactoredSteps(c);
  const int size = spGetSize(c);
  assert(size == dm->dof_count && size == dm->eqn_count);
  dm->eliminated = g;
  dm->dense_size = dm->dof_count - g;
  dm->particular = static_cast<double *>(dm_alloc(sizeof(double) * size_t(n + 1)));
  dm->solution = static_cast<double *>(dm_alloc(sizeof(double) * size_t(n + 1)));
  dm->packed_cols = static_cast<int *>(dm_alloc(sizeof(int) * size_t(n + 1)));
  dm->packed_vals = static_cast<double *>(dm_alloc(sizeof(double) * size_t(n + 1)));
  dm->row_at = static_cast<int *>(dm_alloc(sizeof(int) * size_t(n + 1)));
  dm->row_size = static_cast<int *>(dm_alloc(sizeof(int) * size_t(n + 1)));

  // Column d of the elimination matrix: the remaining dof d's column of the constraints
  // carried back through the leading block of U. Only the entries the column reaches are
  // computed (the same numbers as a full back-substitution).
  fprintf(out, "  ***** CONSTRUCTING SPARSE INVERSION ****** \n");
  for (int k = g + 1; k <= size; k++) {
    int d = spExternalColumn(c, k);
    int count = 0;
    spSolveColumnSubmatrix(c, g, d, dm->work, dm->packed_cols, &count);
    for (int t = 0; t < count; t++) {
      int e = dm->packed_cols[t];
      if (e <= dm->eqn_count)
        *element_or_halt(dm, dm->elimination, e, d) += dm->work[e];
      dm->work[e] = 0.0;
    }
  }
  spExtractColumnEntries(dm->rhs, 1, dm->work);
  spSolveSubmatrix(g, 1, 1, c, dm->work, dm->particular);

  fprintf(out, " Allocating row/col pointers: %d \n", dm->dof_count);
  dm->eqn_map = static_cast<int *>(dm_alloc(sizeof(int) * size_t(n + 1)));
  dm->dof_map = static_cast<int *>(dm_alloc(sizeof(int) * size_t(n + 1)));
  mm_start_setup();
  mm_get_case(&dm->transformation_case);
  mm_get_case(&dm->first_case);
  for (int k = 2; k <= ncases; k++) {
    int id;
    mm_get_case(&id);
  }

  int *rows = dm->packed_cols;
  int nrows = 0;
  for (int p = g + 1; p <= size; p++)
    rows[nrows++] = spExternalRow(c, p);
  sh_srt(nrows, rows);
  for (int p = 1; p <= g; p++)
    dm->dof_map[spExternalColumn(c, p)] = -1;
  for (int p = g + 1; p <= size; p++)
    mm_get_dof_id(&dm->dof_map[spExternalColumn(c, p)]);
  for (int p = 1; p <= g; p++)
    dm->eqn_map[spExternalRow(c, p)] = -1;
  for (int r = 0; r < nrows; r++)
    mm_get_eqn_id(&dm->eqn_map[rows[r]]);
  // Flexibility amplitudes pair with their own delta equations as well: the iterative back
  // ends' node-cluster preconditioner needs every dense unknown on its equation.
  pair_dofs_with_equations(dm);

  mm_finish_setup();
  dm->state = 1;
  fprintf(out, " --------------------------------------\n");
  fprintf(out, " Sparse System  %4d  \n", g);
  fprintf(out, "  Dense System  %4d  \n", dm->dense_size);
  fprintf(out, " --------------------------------------\n");
  fflush(out);
}

void
DM_set_rhs(DmSplit *dm, int load_case, int eqn, double value)
{
  if (dm->state != 2) {
    dm_error(dm, "DM_set_rhs: cannot SET right side ");
    return;
  }
  if (!equation_ok(dm, "DM_set_rhs", eqn))
    return;
  int row = dm->eqn_map[eqn];
  if (row == -1) {
    dm_error(dm, "DM_set_rhs for eliminated equation");
    return;
  }
  mm_set_case(load_case, row, value);
}

void
DM_clear_rhs(DmSplit *dm)
{
  if (dm->state == 0)
    return;
  mm_clear_case(dm->transformation_case);
  mm_clear_case(dm->first_case);
  for (int i = 1; i <= dm->eqn_count && i <= dm->map_size; i++)
    dm->particular[i] = 0.0;
}

void
DM_factor(DmSplit *dm)
{
  if (dm->dense_size > 0)
    mm_factor();
}

void
DM_backsub(DmSplit *dm)
{
  if (dm->dense_size > 0)
    mm_backsub();
}

void
DM_iterative_solve(DmSplit *dm, int scheme)
{
  if (dm->dense_size > 0)
    mm_solve(scheme);
}

void
DM_retrieve(DmSplit *dm, int load_case)
{
  if (dm->state == 0)
    return;
  const int dofs = dm->dof_count;
  for (int i = 1; i <= dofs; i++)
    if (dm->dof_map[i] >= 0) {
      double v = 0.0;
      mm_get_dof_value(load_case, dm->dof_map[i], &v);
      dm->solution[i] = v;
    }
  for (int i = 0; i <= dm->map_size; i++)
    dm->work[i] = 0.0;
  for (int i = 1; i <= dofs; i++)
    if (dm->dof_map[i] >= 0)
      spAddScaledColumn(dm->elimination, i, dm->solution[i], dm->work);
  for (int i = 1; i <= dofs; i++)
    if (dm->dof_map[i] < 0)
      dm->solution[i] = dm->particular[i] - dm->work[i];
  dm->state = 2;
}

int
DM_get_dof_value(DmSplit *dm, int dof, double *value)
{
  if (dm->state == 0 || dof < 1 || dof > dm->dof_count || dof > dm->map_size)
    return 0;
  *value = dm->solution[dof];
  return 1;
}

void
DM_get_connectivity(DmSplit *dm, int i, int *count, int *centre, int *list)
{
  *count = 0;
  int p = dm->eliminated + i;
  if (dm->state == 0 || i < 1 || p > dm->dof_count) {
    *centre = -2;
    return;
  }
  int d = spExternalColumn(dm->constraints, p);
  int id = dm->dof_map[d];
  if (id % 3 != 0) {
    *centre = -1;
    return;
  }
  identify_dofslist(d, dm->dof_map, count, list);
  *centre = id;
}

int
DM_state(const DmSplit *dm)
{
  return dm->state;
}

int
DM_eliminated_count(const DmSplit *dm)
{
  return dm->eliminated;
}

int
DM_dense_size(const DmSplit *dm)
{
  return dm->dense_size;
}

int
DM_dense_dof_id(const DmSplit *dm, int dof)
{
  if (dm->state == 0 || dof < 1 || dof > dm->dof_count || dof > dm->map_size)
    return -2;
  return dm->dof_map[dof];
}

int
DM_dense_eqn_id(const DmSplit *dm, int eqn)
{
  if (dm->state == 0 || eqn < 1 || eqn > dm->eqn_count || eqn > dm->map_size)
    return -2;
  return dm->eqn_map[eqn];
}

int
DM_error_count(const DmSplit *dm)
{
  return dm->errors;
}
