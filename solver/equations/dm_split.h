// The sparse/dense split behind the equation-system facade.
//
// Dofs and equations are numbered from 1. While collecting (state 0) every coefficient and
// right side goes into sparse matrices: these are the constraint rows. The switch factors the
// constraint matrix by Markowitz LU until no nonzero pivot is left; every pivot column's dof is
// eliminated and written as a particular value minus a combination of the remaining dofs. The
// remaining dofs and the non-pivot equations form the dense system of the dense manager (state
// 1); coefficients on eliminated dofs are expanded into the remaining ones. Retrieval (state 2)
// reads the dense solution back and recovers every dof.
#pragma once

struct DmSplit;

/// A new object in state 0 with three empty sparse matrices; the caller frees it with
/// DM_destroy. Memory exhaustion aborts the process.
DmSplit *DM_create(void);
void DM_destroy(DmSplit *dm);

/// The next dof (equation) number, from 1; after the switch a DM error and 0.
int DM_get_dof(DmSplit *dm);
int DM_get_eqn(DmSplit *dm);

/// Adds value to the coefficient of dof in equation eqn (state 0: constraint row; state 1:
/// dense row, expanded through the elimination; state 2: ignored).
void DM_add_to_coff(DmSplit *dm, int eqn, int dof, double value);
/// Adds values[i] to the coefficient of dofs[i] in eqns[i] for i = 0 .. count - 1 in turn, as
/// count calls of DM_add_to_coff would.
void
DM_add_to_coffs(DmSplit *dm, int count, const int *eqns, const int *dofs, const double *values);
/// Adds values[i + rows * j] to the coefficient of dofs[j] in eqns[i], column after column and
/// in each column row after row, as the calls of DM_add_to_coff in that order would.
void DM_add_to_block(
    DmSplit *dm, int rows, const int *eqns, int cols, const int *dofs, const double *values);
/// DM_add_to_block with the values of column j at values + ld * j (ld >= rows), taken column
/// after column; rows of any number.
void DM_add_to_panel(DmSplit *dm,
                     int rows,
                     const int *eqns,
                     int cols,
                     const int *dofs,
                     const double *values,
                     int ld);
/// Extracts now, once, the rows of the elimination matrix that dense coefficients on eliminated
/// dofs expand into. Afterwards, in dense mode and when the dense manager allows it
/// (mm_rows_apart), coefficients of distinct dense equations may arrive from several threads at
/// once. Returns what mm_rows_apart says (1 or 2) when they may, 0 otherwise (nothing is
/// extracted then).
int DM_prepare_concurrent_rows(DmSplit *dm);
/// A hint that dof's coefficient in eqn arrives soon (dense mode, rows prepared by
/// DM_prepare_concurrent_rows); changes nothing.
void DM_prefetch(const DmSplit *dm, int eqn, int dof);
/// Adds value to the right side of eqn (state 0: the constraint right side, the case ignored;
/// states 1 and 2: the given dense load case).
void DM_add_to_rhs(DmSplit *dm, int load_case, int eqn, double value);

/// Eliminates the constraints and sets up the dense system with max(2, ncases + 1) load cases
/// (0 collects the eliminated dofs' terms, 1 is the first load case). More than 250000 dofs or
/// equations ends the process with exit status 1000; unequal counts end the run by the error
/// halt.
void DM_switch_to_dense_mode(DmSplit *dm, int ncases);

/// Replaces the right side of eqn in load_case; only after a retrieval.
void DM_set_rhs(DmSplit *dm, int load_case, int eqn, double value);
/// Zeroes load cases 0 and 1 and the particular solution.
void DM_clear_rhs(DmSplit *dm);

/// The dense manager's solves, when the dense system is not empty.
void DM_factor(DmSplit *dm);
void DM_backsub(DmSplit *dm);
void DM_iterative_solve(DmSplit *dm, int scheme);

/// Recovers every dof's value in load_case; state 2 afterwards.
void DM_retrieve(DmSplit *dm, int load_case);
/// value = the retrieved value of dof; 0 (value untouched) for a dof out of range or before
/// the switch.
int DM_get_dof_value(DmSplit *dm, int dof, double *value);

/// The cluster of the dof at dense position i (1..dense size): centre = its dense id when that
/// is a multiple of 3 (list and count from identify_dofslist), -1 otherwise (count 0), -2 for
/// i beyond the dofs. list needs room for GM_DOFSLIST_CAPACITY ids.
void DM_get_connectivity(DmSplit *dm, int i, int *count, int *centre, int *list);

// Queries.

/// 0 collecting constraints, 1 dense mode, 2 solution retrieved.
int DM_state(const DmSplit *dm);
/// Eliminated dofs (pivots of the constraint factorization) and the dense order.
int DM_eliminated_count(const DmSplit *dm);
int DM_dense_size(const DmSplit *dm);
/// Dense id of a dof (equation) from the switch on; -1 when eliminated (a pivot), -2 out of
/// range or before the switch.
int DM_dense_dof_id(const DmSplit *dm, int dof);
int DM_dense_eqn_id(const DmSplit *dm, int eqn);
/// DM package errors reported so far.
int DM_error_count(const DmSplit *dm);
