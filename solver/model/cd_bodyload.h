// Particular solutions of the gravity and rotation body loads, and the small elastic
// operators that turn nodal displacements and tractions on a surface into a traction or a
// stress at a point. Material constants are those of the current region (model/cd_domain.h).
//
// Matrices are column-major. Displacement gradients are 9-vectors g(m, j) = du_m/dx_j in the
// order (1,1), (2,1), (3,1), (1,2), ..., (3,3). A shape table holds three columns of ld
// doubles: N_k, dN_k/ds1, dN_k/ds2 for node k, the derivatives along the tangents e1, e2 of
// the local frame (element/ce_geometry.h); nodal vectors and normals are in that frame.
// A frame is 9 doubles, e1, e2, e3 one after the other; e3 is the normal.
#pragma once

/// Gravity particular solution at node position of element (made current): displacement u
/// and traction t = (0, 0, rho g z n_z) of the stress field sigma_zz = rho g z. 0 when the
/// element cannot be made current (nothing written).
int gravity_field(int element, int position, double u[3], double t[3]);
/// Rotation particular solution at the current element's point (u, v); the traction is on the
/// plane of the frame's normal. A zero rotation vector gives zero fields.
void rotate_field(const double uv[2], const double frame[9], double u[3], double t[3]);
/// rotate_field at node position of element, with the normal averaged over the uses of the
/// node in the traction sector of element's use. 0 when an element cannot be made current or
/// the node has no use by the element (nothing written).
int rotate_post(double u[3], double t[3], int position, int element);

/// P (3 x 9): the traction on the plane of normal n of a displacement gradient,
/// t_l = lambda n_l div u + mu (du_l/dx_j + du_j/dx_l) n_j.
void cd_form_plmn(const double n[3], double p[27]);
/// B (9 x 3): the gradient of a local nodal displacement w with tangential derivatives q w and
/// s w and no traction: rows (.,1) = q w, rows (.,2) = s w, (1,3) = -q w_3, (2,3) = -s w_3,
/// (3,3) = -r (q w_1 + s w_2).
void form_bmnk(double r, double q, double s, double b[27]);
/// Per node k < count: A_k = P(n) B_k (traction of the node's displacement) into a[9 k] and
/// T_k (traction of the node's traction) into t[9 k]; t(n) = sum of A_k w_k + T_k t_k.
void cd_pbc_traction_conversion(
    const double n[3], const double *table, int ld, int count, double *a, double *t);
/// Per node k, 27 values each: d[27 k + r + 3 (p - 1) + 9 (c - 1)] = T_k(r, c) and s[...] =
/// -A_k(r, c) on the plane of normal e_p, so the stress is sum of d . t_k - s . w_k.
void cd_linear_sigmaijk(const double *table, int ld, int count, double *d, double *s);
/// Per node k, 27 values each: u_part = K A_k and t_part = K T_k for the 9 x 3 block K.
void cd_pbcdijk_coffs(const double n[3],
                      const double *table,
                      int ld,
                      int count,
                      const double k[27],
                      double *u_part,
                      double *t_part);
/// M (27 x 3) = sum over the face's nodes j of S_j x_j^T (face_xyz[3 j], face_s[27 j]), read
/// as 9 x 9; per node k, 27 values each: u_part = M B_k, t_part = M C_k.
void cd_bcysijk_coffs(const double *table,
                      int ld,
                      int count,
                      const double *face_xyz,
                      int face_count,
                      const double *face_s,
                      double *u_part,
                      double *t_part);
/// Prints message (its first message_length characters), the norm and the sum of the count
/// 27-value blocks when the sum's norm exceeds 1e-10.
void sijkl_checksum(const char *message, const double *blocks, int count, int message_length);
/// B and C (9 x 3 each) of the last node of the table: C holds N / mu at (1,3) and (2,3) of
/// columns 1 and 2 and N / (lambda + 2 mu) at (3,3) of column 3.
void form_bmnks_cmnks(const double *table, int ld, int count, double b[27], double c[27]);
/// Stress intensity factors of a crack-opening displacement at distance r from the front.
void cod_k(double cod1, double cod2, double cod3, double r, double *k1, double *k2, double *k3);
