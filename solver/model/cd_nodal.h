// Element-node results (displacement, traction, potential, normal flux): setting them,
// smoothing the displacements over the uses of a node, the range report, and the stress
// tensor at the nodes of an element computed on the surface. Matrices are 3 x 3 column-major;
// a displacement gradient G has G(m, j) = du_m/dx_j at m + 3 j (0-based).
#pragma once

/// One element node's vector (element 1..count, position 1..8 checked; nothing on failure).
void cd_define_displacement(int element, int position, const double u[3]);
void cd_define_traction(int element, int position, const double t[3]);
void cd_define_uniform_displacement(int element, const double u[3]);
void cd_define_uniform_traction(int element, const double t[3]);
/// The same vector for every use of node.
void cd_define_nodal_displacement(int node, const double u[3]);
/// The displacement of the node's first use (zero when it has none).
void cd_get_nodal_displacement(int node, double u[3]);
void cd_zero_all_tractions(void);
void cd_zero_all_displacements(void);
/// phi = p + s g . x at every element node and q = s (n . g) per element; prints a banner.
void cd_linear_phi_field(double p, double s, const double g[3]);

/// Every use of a node gets the mean displacement of its uses (of its crack-element uses when
/// mode is not 0 and it has some); prints the largest change per axis.
void cd_average_nodal_u(int mode);
/// Prints the smallest and largest displacement and traction component per axis.
void cd_dump_dof_range(void);
/// 1 when every displacement and traction of every active element node is finite; otherwise
/// the first non-finite unknown (element, position, node, quantity, component) is reported as
/// a counted error and the result is 0.
int cd_check_finite_solution(void);

/// t = lambda tr(G) n + mu (G + G^T) n with the current region's constants.
void cd_linear_traction(const double g[9], const double n[3], double t[3]);
/// Column p of sigma = cd_linear_traction(G, e_p).
void cd_linear_stress_tensor(const double g[9], double sigma[9]);
/// The gradient G at a point from the shape table (N, dN/ds1, dN/ds2 columns of ld), the
/// frame R (e1, e2, n), the nodal displacements and tractions and the potential there.
void apply_bmnks_cmnks_phi(int count,
                           int ld,
                           const double *table,
                           const double frame[9],
                           const double (*u)[3],
                           const double (*t)[3],
                           double phi,
                           double g[9]);
/// Stress (9 values, column-major) at every node position of element for region; count =
/// the node count, points the node positions. 0 when the element or region cannot be chosen.
int
cd_nodal_stress(int element, int region, int *count, double (*points)[3], double (*stresses)[9]);
/// The surface stress at (u, v) of element, which must be current, with the current region's
/// constants; point receives the position.
void cd_surface_stress(int element, const double uv[2], double point[3], double sigma[9]);
/// The region whose stresses an element's nodes show: side A's, or side B's when side A is
/// the exterior.
int cd_stress_region(int element);

// Kernel contractions with element e's current values (blocks per node as element/ce_kernels.h).
void cd_uikpk_pikuk(int element, const double *u, const double *p, double r[3]);
void cd_dijkpk_sijkuk(int element, const double *d, const double *s, double r[9]);
void cd_gp_hu(int element, const double *g, const double *h, double *r);
void cd_del_gp_hu(int element, const double *a, const double *b, double r[3]);
void cd_mijq_vijt(int element, const double *m, const double *v, double r[9]);

// Test fields and model edits (no caller in a run).
/// values: for every element with nodes in number order and each of its positions, the
/// displacement and then the traction (six values).
void cd_define_disp_and_traction(const double *values);
/// Every node (and element centroid) moved by v.
void cd_translate(const double v[3]);
/// Every node x becomes x0 + s M x; the element centroids are recomputed.
void cd_linear_map(const double x0[3], double s, const double map[9]);
/// Nodal displacement x0 + s M x at every element node and, on every element, the uniform
/// traction of the gradient s M on its normal (side A's region constants).
void cd_linear_displacement_field(const double x0[3], double s, const double gradient[9]);
/// A strictly smaller value replaces min (with its index), a strictly larger one max.
void
update_min_max(double value, int index, double *min, int *min_index, double *max, int *max_index);
