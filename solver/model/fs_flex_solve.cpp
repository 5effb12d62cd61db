// The flexibility sets in the equation system and the two flexibility run modes. Kept apart
// from the set bookkeeping, which needs neither the equation system nor a dense back end.
#include "base/tul_error.h"
#include "element/ce_geometry.h"
#include "equations/gm_facade.h"
#include "model/cd_colloc.h"
#include "model/cd_mesh.h"
#include "model/cd_nodal.h"
#include "model/cd_results.h"
#include "model/ce_element.h"
#include "model/fs_flex.h"

#include <cstdio>

namespace {

int
set_count(void)
{
  int cursor, set, count = 0;
  fs_init_flex_set_loop(&cursor);
  while (fs_next_flex_set(&cursor, &set))
    count++;
  return count;
}

} // namespace

void
cd_allocate_flex_dofs_eqns(void)
{
  int cursor, set;
  fs_init_flex_set_loop(&cursor);
  while (fs_next_flex_set(&cursor, &set)) {
    int dim = fs_get_flex_set_dim(set);
    int eqns[3] = {0, 0, 0}, dofs[3] = {0, 0, 0};
    for (int i = 0; i < dim; i++) {
      gm_get_dof(&dofs[i]);
      gm_get_eqn(&eqns[i]);
    }
    fs_set_flex_ids(set, eqns, dofs);
  }
}

void
cd_add_flex_delta_coefficients(int *ncases, void (*add_coefficient)(int eqn, int dof, double value))
{
  const CdModel *m = cd_model();
  const CdColloc *c = cd_colloc();
  int count = 1;
  int cursor, set, dim;
  int eqns[3], dofs[3];
  fs_init_flex_set_loop(&cursor);
  while (fs_next_flex_set_data(&cursor, &set, eqns, dofs, &dim)) {
    count += dim;
    int member, use, node, e, k;
    fs_init_flex_member_loop(&member, set);
    while (fs_next_flex_member_data(&member, &use, &node, &e, &k)) {
      if (m->traction_sector[use] != use)
        continue;
      int side = c->bc_side[use];
      double factor = 0.0;
      if ((side != 1 && side != 2) || !fs_member_factor(set, use, &factor))
        continue;
      if (!cd_choose_element(e))
        continue;
      double uv[2], xyz[3], normal[3], jac;
      ce_uv_of_node(&k, uv);
      ce_uv_to_cartesian(uv, xyz, normal, &jac);
      double f = -factor;
      for (int a = 1; a <= 3; a++) {
        if (!fixed_traction_code(m->bc_code[e][k - 1][a - 1]))
          continue;
        int eqn = c->eqn[e][k - 1][(side - 1) * 3 + a - 1];
        double na = normal[a - 1] * f;
        if (dim == 1)
          add_coefficient(eqn, dofs[0], na);
        else
          add_coefficient(eqn, dofs[a - 1], na >= 0.0 ? 1.0 : -1.0);
      }
    }
  }
  *ncases = count;
}

void
cd_build_flex_delta_eqns(void (*add_coefficient)(int eqn, int dof, double value))
{
  int cursor, set, dim;
  int eqns[3], dofs[3];
  fs_init_flex_set_loop(&cursor);
  while (fs_next_flex_set_data(&cursor, &set, eqns, dofs, &dim))
    for (int i = 0; i < dim; i++)
      add_coefficient(eqns[i], dofs[i], 1.0);
}

void
cd_adjust_flex_rhs(int set,
                   int axis,
                   int load_case,
                   double value,
                   void (*add_rhs)(int load_case, int eqn, double value))
{
  int eqns[3], dofs[3];
  int dim = fs_get_flex_ids(set, eqns, dofs);
  if (dim == 0)
    return;
  if (axis < 1 || axis > dim) {
    mark_error_i(" Flex axis out of range for set ", set);
    return;
  }
  add_rhs(load_case, eqns[axis - 1], value);
}

void
cd_solve_flex(int set, int axis, int load_case)
{
  fprintf(tul_output(), " Solving flex set %d axis %d\n", set, axis);
  cd_adjust_flex_rhs(set, axis, load_case, 1.0, gm_add_to_rhs);
}

namespace {

// A unit-load response is read back from its own load case once the base case is written and
// the particular solution cleared: the prescribed values of the eliminated dofs belong to the
// base load, and only load case 1 adds body loads and unscales the region properties.
void
retrieve_unit_response(int load_case)
{
  cd_retrieve(load_case);
  cd_average_nodal_u(1);
}

void
retrieve_base(void)
{
  cd_retrieve(1);
  cd_dump_dof_range();
  cd_average_nodal_u(1);
}

// Every amplitude's unit load goes into its own case, so that one back-substitution (or the
// iteration over all cases) solves them all.
void
set_all_unit_loads(int first_axis_only)
{
  int cursor, set;
  fs_init_flex_set_loop(&cursor);
  while (fs_next_flex_set(&cursor, &set)) {
    int dim = first_axis_only ? 1 : fs_get_flex_set_dim(set);
    for (int i = 1; i <= dim; i++)
      cd_solve_flex(set, i, cd_flex_case(set, i));
  }
}

} // namespace

int
cd_factor_and_solve_all_flex(const char *file_name)
{
  // The unit loads are in place before the factorization, so that the iterative programs,
  // which solve every case there, see them too.
  set_all_unit_loads(0);
  cd_factor();
  cd_backsub();
  halt_if_errors();
  // Written to a temporary beside the file, which it replaces only when complete.
  CdResultFile result;
  if (!cd_result_open(&result, file_name, " Error opening output file ")) {
    mark_error();
    return 0;
  }
  FILE *file = result.file;
  fprintf(file, "BEGIN BASE_SOLUTION\n");
  retrieve_base();
  int ok = cd_dump_solution(file);
  fprintf(file, "END BASE_SOLUTION\n");
  fprintf(file, "BEGIN FLEX_MATRIX\n");
  gm_clear_rhs(1);
  const int sets = set_count();
  for (int set = 1; set <= sets && ok; set++) {
    int dim = fs_get_flex_set_dim(set);
    for (int i = 1; i <= dim && ok; i++) {
      retrieve_unit_response(cd_flex_case(set, i));
      fprintf(file, "BEGIN FLEX_SOLUTION \n");
      fprintf(file, "%s\n", dim == 1 ? "cd_named_flex_set" : "cd_named_component_flex_set");
      fprintf(file, "%40s\n", fs_get_flex_name(set));
      if (dim == 3)
        fprintf(file, "%5d\n", i);
      int member, use, node, element, position;
      fs_init_flex_member_loop(&member, set);
      while (fs_next_flex_member_data(&member, &use, &node, &element, &position))
        fprintf(file, "  %5d%5d\n", node, element);
      fprintf(file, "  %5d%5d\n", 0, 0);
      ok = cd_dump_solution(file);
      fprintf(file, "END FLEX_SOLUTION\n");
    }
  }
  fprintf(file, "END FLEX_MATRIX\n");
  ok = cd_result_close(&result, ok != 0, " Error writing output file ") &&
       cd_result_commit(&result, " Error writing output file ");
  if (!ok)
    mark_error();
  return ok;
}

int
cd_factor_and_solve_flexloads(const char *solution_name, const char *stress_name)
{
  FILE *out = tul_output();
  fprintf(out, "cd_factor_and_solve_flexloads...............\n");
  // The result files are created only once the solve has succeeded: a halted or failed solve
  // leaves none behind.
  set_all_unit_loads(1);
  cd_factor();
  cd_backsub();
  halt_if_errors();
  // Both files are written to temporaries and replace their predecessors together, once both
  // are complete.
  CdResultFile sol_file, con_file;
  if (!cd_result_open(&sol_file, solution_name, " Error opening output file ")) {
    mark_error();
    return 0;
  }
  if (!cd_result_open(&con_file, stress_name, " Error opening stress output file ")) {
    cd_result_discard(&sol_file);
    mark_error();
    return 0;
  }
  FILE *sol = sol_file.file, *con = con_file.file;
  retrieve_base();
  fprintf(sol, "BEGIN BASE_SOLUTION\n");
  int sol_ok = cd_dump_solution(sol);
  fprintf(sol, "END BASE_SOLUTION\n");
  int con_ok = cd_dump_nodal_stress(con);
  gm_clear_rhs(1);
  const int sets = set_count();
  for (int set = 1; set <= sets && sol_ok && con_ok; set++) {
    retrieve_unit_response(cd_flex_case(set, 1));
    fprintf(sol, "BEGIN FLEX_SOLUTION %5d\n", set);
    sol_ok = cd_dump_solution(sol);
    fprintf(sol, "END FLEX_SOLUTION%5d\n", set);
    fprintf(con, "BEGIN FLEX_SOLUTION %5d\n", set);
    con_ok = cd_dump_nodal_stress(con);
    fprintf(con, "END FLEX_SOLUTION%5d\n", set);
  }
  sol_ok = cd_result_close(&sol_file, sol_ok != 0, " Error writing output file ");
  con_ok = cd_result_close(&con_file, con_ok != 0, " Error writing stress output file ");
  bool ok = sol_ok && con_ok;
  if (!ok) {
    cd_result_discard(&sol_file);
    cd_result_discard(&con_file);
  }
  ok = ok && cd_result_commit(&sol_file, " Error writing output file ");
  if (!ok)
    cd_result_discard(&con_file);
  ok = ok && cd_result_commit(&con_file, " Error writing stress output file ");
  if (!ok)
    mark_error();
  return ok;
}
