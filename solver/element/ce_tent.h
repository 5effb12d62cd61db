#ifndef CE_TENT_H
#define CE_TENT_H

// Singular parts of the kernel integrals when the field point lies on the current element.
// The fan integrates the kernels against regularised shape functions (element/ce_fan.h); the
// parts taken out (a kernel times a constant, and for S times a linear field) are found here
// without touching the singularity: the element is closed by a tent of flat triangles with a
// common apex off the surface, the kernels are integrated over the tent faces, and the
// closed-surface identities of a rigid (P) or linear (D, S) displacement field give the
// element's share. Arguments by address; nothing is allocated. The current element and the
// point set are as before on return.
//
// Per-node outputs are written (not added), values per node as in element/ce_kernels.h.

/// Tent vector t: s v when v . n >= 0, else -s v (s the element size); v itself when orient
/// is not 1.
void tent_vector_from_approach_vector(
    const int *orient, const double v[3], const double n[3], const double *size, double t[3]);

/// The 3 x 3 sum of the P integrals at x over the tent faces with apex x - t (faces whose edge
/// holds (u, v) are skipped).
void ce_pik_tent_integrals(const double uv[2], const double x[3], const double t[3], double sum[9]);
/// The same for the paired V - D kernel.
void ce_vik_tent_integrals(const double uv[2], const double x[3], const double t[3], double sum[9]);

/// Tent part of P at x = X(u, v): node k receives -N_k T with T the tent sum, plus I when
/// approach . n >= 0 and include is 1; mode 2: T = -I when second is 1 and include is not,
/// else 0. A zero approach (or one tangent to the surface) puts the apex along the normal,
/// pointed by a fixed rule, so coincident elements of opposite normals share it.
void ce_oriented_piks_tent_integrals(const double uv[2],
                                     const double x[3],
                                     const double approach[3],
                                     double *p,
                                     const int *include,
                                     const int *mode,
                                     const int *second);
/// Tent part of V: node k receives -N_k times the tent sum (0 in mode 2).
void ce_oriented_viks_tent_integrals(const double uv[2],
                                     const double x[3],
                                     const double approach[3],
                                     double *v,
                                     const int *include,
                                     const int *mode,
                                     const int *second);

/// The tent terms of D and S at X(u, v) in global axes: the tent shares d_tent, s_tent (less
/// the element's integral of the part of each node's linear field that the fan does not take
/// out) and the stress of each node's linear field d_lin, s_lin (27 per node each). A point on an
/// edge dumps the element and counts " tent integration on edge " for that edge, which is skipped.
void
ce_tent_integrals(const double uv[2], double *d_tent, double *s_tent, double *d_lin, double *s_lin);
/// D and S parts at X(u, v): linear-field term minus tent share when approach . n >= 0, else
/// minus the tent share.
void ce_oriented_tent_integrals(const double uv[2], const double approach[3], double *d, double *s);
/// The stress of each node's linear field at X(u, v), in the local frame there.
void ce_local_linear_stress(const double uv[2], double *d, double *s);
/// How often ce_oriented_tent_integrals met each side.
void ce_tent_side_counts(int *normal_side, int *other_side);

#endif
