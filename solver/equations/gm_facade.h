// The equation-system facade: the only way the assembly and the driver reach the equations.
//
// The facade holds one sparse/dense split object at a time (dm_split.h). Dofs and equations are
// numbered from 1; a "case" is a dense load-case id (0 collects the terms of eliminated dofs,
// 1 is the first load case). Constraint rows come first (gm_add_to_coff and gm_add_to_rhs
// before gm_triangularize), the dense collocation rows after it.
#pragma once

struct DmSplit;

/// Replaces the facade's object by a fresh one in state 0 (the previous one is freed).
void gm_init(void);
/// The facade's current object (null before gm_init); the facade owns it.
DmSplit *gm_object(void);
/// Nothing; the driver calls it at start-up.
void gm_mm_announcement(void);

/// The next dof (equation) number, from 1, also stored in *dof (*eqn); after gm_triangularize
/// a DM error and 0, which every later call refuses.
int gm_get_dof(int *dof);
int gm_get_eqn(int *eqn);

/// Adds value to the coefficient of dof in equation eqn, routed by the state.
void gm_add_to_coff(int eqn, int dof, double value);
/// Adds values[i] to (eqns[i], dofs[i]) for i = 0 .. count - 1 in turn, as count calls of
/// gm_add_to_coff would.
void gm_add_to_coffs(int count, const int *eqns, const int *dofs, const double *values);
/// Adds values[i + rows * j] to (eqns[i], dofs[j]), column after column and in each column row
/// after row, as the calls of gm_add_to_coff in that order would.
void gm_add_to_block(int rows, const int *eqns, int cols, const int *dofs, const double *values);
/// gm_add_to_block with the values of column j at values + ld * j (ld >= rows); rows of any
/// number.
void
gm_add_to_panel(int rows, const int *eqns, int cols, const int *dofs, const double *values, int ld);
/// Adds value to the right side of eqn in load_case, routed by the state.
void gm_add_to_rhs(int load_case, int eqn, double value);

/// The switch to dense mode: eliminates the constraints, sets up the dense system with
/// max(2, ncases + 1) load cases. More than 250000 dofs or equations ends the run (status 1000);
/// as many equations as dofs are needed, else the run ends by the error halt.
void gm_triangularize(int ncases);
/// Nothing; called right after the switch.
void gm_assign_dofs_and_equations(void);
void gm_pass_closed_coefficients(void);

/// Replaces the right side of eqn in load_case; allowed only after gm_retrieve.
void gm_set_rhs(int load_case, int eqn, double value);
/// Clears load cases 0 and 1 and the particular solution (load_case is ignored).
void gm_clear_rhs(int load_case);

/// Factor, back-substitute, or both, with the program's dense back end.
void gm_factor(void);
void gm_backsub(void);
void gm_solve(void);
/// Solves the dense system by the given iterative scheme (the direct back ends factor).
void gm_iterative_solve(int scheme);

/// Recovers the values of all dofs in load_case.
void gm_retrieve(int load_case);
/// value = the retrieved value of dof (load_case is ignored); 0 and value untouched for a dof
/// out of range or before the switch.
int gm_get_dof_value(int load_case, int dof, double *value);

/// Cluster query of the preconditioner for dense position i = 1..dense size (see
/// DM_get_connectivity); list needs room for GM_DOFSLIST_CAPACITY ids.
void get_connectivity(int i, int *count, int *centre, int *list);

/// Sorts a[0..n-1] ascending by Shell's method with halved gaps.
void sh_srt(int n, int *a);
