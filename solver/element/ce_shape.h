#ifndef CE_SHAPE_H
#define CE_SHAPE_H

// Shape functions of the four element types and of the collapsed triangles, at one point and
// vectorised over many points. Arguments by address; nothing is allocated.
//
// Types: 1 T3 and 3 T6 on the triangle u, v >= 0, u + v <= 1 (w = 1 - u - v); 2 Q4 and 4 Q8
// (serendipity) on the square -1 <= u, v <= 1. Corner nodes first, then the mid-side nodes
// (node orders and parametric positions as in the element-kind tables of model/ce_element.h).
// The collapsed forms (t3c, t6c) evaluate a triangle on the square -1 <= s, t <= 1 through the
// quadrilateral of the same order whose side s = -1 is collapsed into triangle node 1; their
// derivatives are taken with respect to s and t.
//
// Vectorised routines: point p has its (u, v) at uv[p stride], uv[p stride + 1]; the values
// of node k at point p go to out[k + p ld] (one column of nodal values per point).

// ---- one point -------------------------------------------------------------------------------

void shape_3_lin(const double uv[2], double n[3], double nu[3], double nv[3]);
void shape_4_lin(const double uv[2], double n[4], double nu[4], double nv[4]);
void shape_6_qua(const double uv[2], double n[6], double nu[6], double nv[6]);
void shape_8_qua(const double uv[2], double n[8], double nu[8], double nv[8]);
/// The collapsed 6-node triangle at (s, t), derivatives with respect to s and t.
void shape_6_qua_coll(const double st[2], double n[6], double ns[6], double nt[6]);

// ---- many points: values ---------------------------------------------------------------------

void eval_t3(const int *count, const double *uv, const int *stride, const int *ld, double *n);
void eval_q4(const int *count, const double *uv, const int *stride, const int *ld, double *n);
void eval_t6(const int *count, const double *uv, const int *stride, const int *ld, double *n);
void eval_q8(const int *count, const double *uv, const int *stride, const int *ld, double *n);
void eval_t3c(const int *count, const double *st, const int *stride, const int *ld, double *n);
void eval_t6c(const int *count, const double *st, const int *stride, const int *ld, double *n);

// ---- many points: first derivatives ----------------------------------------------------------

void deval_t3(
    const int *count, const double *uv, const int *stride, const int *ld, double *nu, double *nv);
void deval_q4(
    const int *count, const double *uv, const int *stride, const int *ld, double *nu, double *nv);
void deval_t6(
    const int *count, const double *uv, const int *stride, const int *ld, double *nu, double *nv);
void deval_q8(
    const int *count, const double *uv, const int *stride, const int *ld, double *nu, double *nv);
void deval_t3c(
    const int *count, const double *st, const int *stride, const int *ld, double *ns, double *nt);
void deval_t6c(
    const int *count, const double *st, const int *stride, const int *ld, double *ns, double *nt);

// ---- many points: second derivatives (uu, vv, uv) --------------------------------------------

void ddeval_t3(const int *count,
               const double *uv,
               const int *stride,
               const int *ld,
               double *nuu,
               double *nvv,
               double *nuv);
void ddeval_q4(const int *count,
               const double *uv,
               const int *stride,
               const int *ld,
               double *nuu,
               double *nvv,
               double *nuv);
void ddeval_t6(const int *count,
               const double *uv,
               const int *stride,
               const int *ld,
               double *nuu,
               double *nvv,
               double *nuv);
void ddeval_q8(const int *count,
               const double *uv,
               const int *stride,
               const int *ld,
               double *nuu,
               double *nvv,
               double *nuv);

// ---- dispatch on the type --------------------------------------------------------------------

/// Values of type 1..4; any other type is a counted range error ("element type"), 0, no output.
int vec_eval_element(const int *type,
                     const int *count,
                     const double *uv,
                     const int *stride,
                     const int *ld,
                     double *n);
/// First derivatives of type 1..4; any other type as vec_eval_element.
int vec_eval_element_tangents(const int *type,
                              const int *count,
                              const double *uv,
                              const int *stride,
                              const int *ld,
                              double *nu,
                              double *nv);
/// Second derivatives of type 1..4; any other type as vec_eval_element.
int vec_eval_element_second(const int *type,
                            const int *count,
                            const double *uv,
                            const int *stride,
                            const int *ld,
                            double *nuu,
                            double *nvv,
                            double *nuv);

#endif
