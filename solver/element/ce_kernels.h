#ifndef CE_KERNELS_H
#define CE_KERNELS_H

// Fundamental solutions of three-dimensional isotropic elasticity and of the potential problem,
// evaluated at integration points of the current element and accumulated, times weights and
// shape functions, into per-node kernel integrals. The material constants are those of the
// current domain (model/cd_domain.h). Arguments by address; nothing is allocated.
//
// x is the field point, y an integration point with unit normal n, r = y - x. Values per node,
// stored one node after the other:
//   U, P, M, V, V - D, H_l    9: (i, j) at i + 3 j (3 x 3 column-major, i the row)
//   D, S                      27: D_kij at j + 3 i + 9 k (k the density component)
//   G, H                      1;  grad G, grad H, E, F, G_l   3
//
// Accumulation routines: (x, count, nodes, ld, xyz[3 count], normals[3 count], weights[count],
// second, first, out1, out2). Shape value of node k at point p: first[k + p ld] (multiplies
// the kernel of out1) and second[k + p ld] (the kernel of out2). Each routine adds into its
// outputs; a routine with one output leaves the other alone (it may be null). More than
// CE_KERNEL_MAX_POINTS points end the run with exit status 100 (no caller passes so many).

constexpr int CE_KERNEL_MAX_POINTS = 1200;
/// Debug switch (base/tul_error.h) that lists the kernels of every far-field integration.
constexpr int CE_DEBUG_KERNELS = 20;

using CeAccumulate = void (*)(const double x[3],
                              const int *count,
                              const int *nodes,
                              const int *ld,
                              const double *xyz,
                              const double *normals,
                              const double *weights,
                              const double *second,
                              const double *first,
                              double *out1,
                              double *out2);

/// Doubles a register the integration loops take: 2, or by default the processor's widest of 8
/// (registers of eight), 4 (registers of four with fused products and sums) and 2. The
/// integrals agree to rounding whichever (the loops of 4 and 8 fuse products and sums), each
/// the same bits run after run; 2 asks for the narrow loops, 0 restores the default. Set it
/// while no integration runs.
void ce_set_register_width(int doubles);
int ce_register_width(void);

/// Time spent in two parts of the integration, summed over every thread since the last reset:
/// the kernel sums (evaluation of the kernels at the points and their weighted sums per node)
/// and the traction conversion of the tent integrals. Read and reset them while no
/// integration runs.
struct CePhaseTimes {
  double kernel_sums;
  double traction_conversion;
};
void ce_phase_times(CePhaseTimes *times);
void ce_reset_phase_times(void);

/// True for the accumulation routines whose first kernel multiplies the traction (U and P, D
/// and S): on an element with a singular front side (element/ce_singular.h) their first array
/// holds the traction shapes.
bool ce_traction_kernels(CeAccumulate integrand);
/// A far-field integrand: clears out1 and out2 and integrates over the far-field point set.
using CeFarIntegrand = void (*)(const double x[3], double *out1, double *out2);

/// U (out1, first array) and P (out2, second array).
void accumulate_uik_and_pik(const double x[3],
                            const int *count,
                            const int *nodes,
                            const int *ld,
                            const double *xyz,
                            const double *normals,
                            const double *weights,
                            const double *second,
                            const double *first,
                            double *out1,
                            double *out2);
/// D (out1) and S (out2).
void accumulate_dijk_and_sijk(const double x[3],
                              const int *count,
                              const int *nodes,
                              const int *ld,
                              const double *xyz,
                              const double *normals,
                              const double *weights,
                              const double *second,
                              const double *first,
                              double *out1,
                              double *out2);
/// G (out1) and H (out2).
void accumulate_g_and_h(const double x[3],
                        const int *count,
                        const int *nodes,
                        const int *ld,
                        const double *xyz,
                        const double *normals,
                        const double *weights,
                        const double *second,
                        const double *first,
                        double *out1,
                        double *out2);
/// grad G (out1) and grad H (out2), the gradients with respect to the field point.
void accumulate_del_g_and_h(const double x[3],
                            const int *count,
                            const int *nodes,
                            const int *ld,
                            const double *xyz,
                            const double *normals,
                            const double *weights,
                            const double *second,
                            const double *first,
                            double *out1,
                            double *out2);
/// E (out1) and F (out2), the thermal kernels of the displacement equation.
void accumulate_els_and_fls(const double x[3],
                            const int *count,
                            const int *nodes,
                            const int *ld,
                            const double *xyz,
                            const double *normals,
                            const double *weights,
                            const double *second,
                            const double *first,
                            double *out1,
                            double *out2);
/// M (out1) and V (out2), the thermal kernels of the traction equation.
void accumulate_mik_and_vik(const double x[3],
                            const int *count,
                            const int *nodes,
                            const int *ld,
                            const double *xyz,
                            const double *normals,
                            const double *weights,
                            const double *second,
                            const double *first,
                            double *out1,
                            double *out2);
/// V - beta D.n into out2 (second array); out1 is not touched.
void accumulate_vik_and_dijk(const double x[3],
                             const int *count,
                             const int *nodes,
                             const int *ld,
                             const double *xyz,
                             const double *normals,
                             const double *weights,
                             const double *second,
                             const double *first,
                             double *out1,
                             double *out2);
/// G_l, the rotation-load kernel of the displacement equation, into out1 (first array).
void accumulate_gls(const double x[3],
                    const int *count,
                    const int *nodes,
                    const int *ld,
                    const double *xyz,
                    const double *normals,
                    const double *weights,
                    const double *second,
                    const double *first,
                    double *out1,
                    double *out2);
/// H_l, the stress of the rotation load (the elastic stress of the G_l displacement), into
/// out1 (first array).
void accumulate_hls(const double x[3],
                    const int *count,
                    const int *nodes,
                    const int *ld,
                    const double *xyz,
                    const double *normals,
                    const double *weights,
                    const double *second,
                    const double *first,
                    double *out1,
                    double *out2);

/// D and S of one point y with unit normal n (27 values each), for integrands of the caller's
/// own.
void
ce_dijk_sijk_point(const double x[3], const double y[3], const double n[3], double *d, double *s);
/// D and S of count points at once (point p at y[3 p] with unit normal n[3 p]), component by
/// component: value i of point p at d[i ld + p] and s[i ld + p] (ld >= count). They agree with
/// ce_dijk_sijk_point to rounding.
void ce_dijk_sijk_points(
    const double x[3], int count, const double *y, const double *n, int ld, double *d, double *s);

// Far-field integrals over the current element's far-field point set (element/ce_geometry.h):
// both outputs (node count times the values per node) are cleared first; an output the
// matching accumulation routine does not write stays cleared.

void ce_far_pik(const double x[3], double *u, double *p);
void ce_far_sijk(const double x[3], double *d, double *s);
void ce_far_g_h(const double x[3], double *g, double *h);
void ce_far_del_g_h(const double x[3], double *grad_g, double *grad_h);
void ce_far_els_fls(const double x[3], double *e, double *f);
void ce_far_vik(const double x[3], double *m, double *v);
void ce_far_vik_dijk(const double x[3], double *unused, double *vd);
void ce_far_gls(const double x[3], double *gl, double *unused);
void ce_far_hls(const double x[3], double *hl, double *unused);

#endif
