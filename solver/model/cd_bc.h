// Boundary-condition rows A u + B t = c of one element node, the traction scale that brings
// traction dofs to the size of displacement dofs, and the small table of local coordinate
// systems. Matrices are 3 x 3 column-major (entry (i, j), 0-based, at i + 3 j).
//
// Codes per axis: 3 displacement prescribed; 4, 5, 6 traction prescribed (6 marks a
// flexibility set); 8 on axis 1 symmetry in the local normal frame; 9 on axis 1 elastic
// support with stiffness value(2). Any other code is a counted " Unknown bc ".
#pragma once

constexpr int CD_MAX_SYSTEMS = 4;

/// A, B, c of the element node (the element is made current); B holds 1 / traction scale.
void bc_coefficients(int element,
                     int position,
                     const int codes[3],
                     const double values[3],
                     double a[9],
                     double b[9],
                     double c[3]);
/// bc_coefficients, then the nonzero entries of the axes passing filter into the facade:
/// coefficients of the dofs in eqns and c in case 1.
void bc_install(int element,
                int position,
                int (*filter)(int code),
                const int codes[3],
                const int eqns[3],
                const int dofs_u[3],
                const int dofs_t[3],
                const double values[3]);
void bc_pass_matrix_coefficients(const int codes[3],
                                 int (*filter)(int code),
                                 const double m[9],
                                 const int eqns[3],
                                 const int dofs[3]);
void bc_pass_rhs_coefficients(const int codes[3],
                              int (*filter)(int code),
                              const double c[3],
                              const int eqns[3]);
/// c -= A u_p + B t_p.
void rotate_bc(
    const double a[9], const double b[9], const double up[3], const double tp[3], double c[3]);
/// Same traction sector: normals within 0.98, equal codes and equal prescribed values (each
/// within 1e-8; opposite values are different conditions).
int bc_same_bc(int element1,
               int position1,
               const double normal1[3],
               const int codes1[3],
               const double values1[3],
               int element2,
               int position2,
               const double normal2[3],
               const int codes2[3],
               const double values2[3]);
/// | |a| - |b| | <= 1e-8.
int same_user_real8(double a, double b);
/// Two uses of the node with normals within 0.98 prescribe a displacement on one and a traction
/// on the other on the same axis.
int crack_f(int node);

/// The scale D / Eh (model diameter over the harmonic mean of the defined regions' E); E and
/// rho of every defined region are multiplied by it. No defined region: reported, scale 1.
void determine_traction_scale(void);
/// Undoes the scaling of the region properties once; later calls do nothing.
void unscale_properties(void);
/// 1 while the region properties hold the scaled E and rho.
int cd_properties_scaled(void);
/// The traction scale for the rank test: set and read without touching the regions.
void cd_set_traction_scale(double scale);
double cd_traction_scale(void);

/// Every origin 0, every frame the identity.
void sys_init(void);
void cd_define_sys_normal(int system, const double origin[3], const double normal[3]);
/// Rows a, b, n of Q: n = v / |v|, b = unit(n x h), a = unit(b x n) with h the axis least
/// aligned with v.
void q_perp_to_z(const double v[3], double q[9]);
/// From system from to system to (0: global axes).
void cd_map_point(int from, int to, const double x[3], double y[3]);
void cd_map_vec(int from, int to, const double x[3], double y[3]);
void cd_dump_systems(int unit);
