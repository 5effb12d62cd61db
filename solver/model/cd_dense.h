// Dense collocation rows: for every collocation point and every element bounding the point's
// region, the element's kernel integrals times its shape functions become coefficients of the
// element's displacement and traction dofs in the point's three equations. Displacement points
// (type 0) carry the displacement equation (U, P), traction points (type 1) the traction
// equation (D, S contracted with the point's normal). The facade must be in dense mode.
#pragma once

/// Displacement rows; tent 1 adds the free term by interpolation as well.
void cd_build_dense_part(int tent);
/// Traction rows.
void cd_build_dense_tract(void);
/// Free term of the points of type by interpolation of the element's own dofs.
void cd_add_weighted_dof(int type);
/// Free term of the points of type with free-term mode 2 from their body sums.
void cd_add_body_sums(int type);
/// scale K (3 x 3, column-major) onto node position (0-based) of element in eqns: kind 'S'
/// on the displacement dofs, 'D' on the traction dofs.
void cd_insert_coffs(
    char kind, double scale, const double k[9], int element, int position, const int eqns[3]);
/// Debug switch (base/tul_error.h) that lists the sums of init_temp_iks after every point of
/// the traction pass lying on its source element.
constexpr int CD_DEBUG_TEMP_IKS = 31;
/// Clears the per-node sums of the D and S blocks that cd_insert_coffs adds (nodes 0..7).
void init_temp_iks(void);
/// Prints the sums of the first nodes nodes.
void show_temp_iks(int nodes);
/// The 3 x 3 sum of kind 'D' or 'S' at node position (0-based).
const double *cd_temp_iks(char kind, int position);
/// Thermal right sides of the displacement and traction rows.
void cd_add_thermal_u_terms(void);
void new_add_thermal_p_parts(int tent);
void cd_add_thermal_left_term(void);
/// 1 when some defined region has a positive thermal expansion.
int cd_thermal_load_present(void);
/// The 3 x 3 body sum of element's point (1-based), column-major.
const double *cd_body_sum(int element, int point);

/// Threads of the two kernel passes: the dense back end's thread setting (the BLAS threads),
/// unless cd_set_assembly_threads gave a count; 1 runs the passes on the calling thread.
/// With more, that many threads integrate while the calling thread inserts, in the order of
/// one thread, so the coefficients do not depend on the count.
int cd_assembly_threads(void);
/// threads > 0 fixes the count; 0 follows the dense back end again.
void cd_set_assembly_threads(int threads);

/// Seconds spent in the kernel passes since the last reset: integration and insertion of
/// coefficients, each per thread that does it (the mean over those threads), and wall time.
struct CdAssemblyTimes {
  double integration;
  double insertion;
  double wall;
  int threads; ///< threads of the last pass
};
void cd_assembly_times(CdAssemblyTimes *times);
void cd_reset_assembly_times(void);
