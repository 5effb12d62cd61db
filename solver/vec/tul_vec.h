#ifndef TUL_VEC_H
#define TUL_VEC_H

// Small vector, 3 x 3 matrix and third-order tensor routines of the solver.
//
// Every argument is passed by address, scalars and counts included; results go through the
// output arguments. Storage:
//   3-vector  3 doubles (x, y, z); 2-vector 2 doubles.
//   3 x 3     9 doubles column by column: entry (i, j), 1-based, at (i - 1) + 3 (j - 1).
//   tensor    27 doubles: S(i, j, k), 1-based, at (i - 1) + 3 (j - 1) + 9 (k - 1).
//   arrays of n matrices or tensors lie contiguously, 9 or 27 doubles each.
// Sums are accumulated in long double and stored as doubles. Unless a routine says otherwise,
// an output may be the same array as an input of the same shape (the fixed-size 3 x 3 and
// tensor routines form their result before storing it).

// ---- 3 x 3 matrices --------------------------------------------------------------------------

void m3_zero(double *a);
void m3_zero_n(double *a, const int *n);
void m3_transpose(const double *a, double *b);                                    ///< B = A^T
void m3_ab(const double *a, const double *b, double *c);                          ///< C = A B
void m3_abt(const double *a, const double *b, double *c);                         ///< C = A B^T
void m3_abat(const double *a, const double *b, double *c);                        ///< C = A B A^T
void m3_ax(const double *a, const double *x, double *y);                          ///< y = A x
void m3_atx(const double *a, const double *x, double *y);                         ///< y = A^T x
void m3_a_xmy(const double *a, const double *x, const double *y, double *z);      ///< z = A (x - y)
void m3_x_plus_aty(const double *x, const double *a, const double *y, double *z); ///< z = x + A^T y
/// z = x + s A y
void m3_x_plus_say(const double *x, const double *s, const double *a, const double *y, double *z);
void m3_accumulate_sa(const double *s, const double *a, double *m); ///< M += s A
void m3_acc_sa(const double *s, const double *a, double *m);        ///< M += s A
/// M_k += s A_k for the n matrices of A and M.
void m3_accumulate_nsa(const int *n, const double *s, const double *a, double *m);
void m3_acc_si(const double *s, double *m);                 ///< M += s I
void m3_sum_n(const double *a, const int *n, double *s);    ///< S = sum of the n A_k (n <= 0: 0)
void m3_scale(const double *s, const double *a, double *b); ///< B = s A
void m3_scale_over(const double *s, double *a);             ///< A = s A
void m3_2norm(const double *a, double *r);                  ///< r = sqrt(sum of squared entries)
/// Row i of B = column j of A (i, j 1-based, 1..3). B must not be A.
void m3_copy_col_to_row(const double *a, const int *j, double *b, const int *i);

// ---- 3-vectors -------------------------------------------------------------------------------

void v3_zero(double *v);
void v3_copy(const double *x, double *y);
void i3_copy(const int *a, int *b);
void v3_sum(const double *x, const double *y, double *z);   ///< z = x + y
void v3_sub(const double *x, const double *y, double *z);   ///< z = x - y
void v3_scale(const double *s, const double *x, double *y); ///< y = s x
/// z = s x + t y
void v3_sx_plus_ty(const double *s, const double *x, const double *t, const double *y, double *z);
void v3_accumulate_sx(const double *s, const double *x, double *y); ///< y += s x
/// w = sum of c_k v_k over the n 3-vectors of v (n <= 0: w = 0). w must not lie inside v.
void v3_lincomb(const double *v, const double *c, const int *n, double *w);
void v3_dot(const double *x, const double *y, double *r);
void v3_length(const double *x, double *r);
void v3_dist(const double *x, const double *y, double *r);  ///< r = |x - y|
void v3_dist2(const double *x, const double *y, double *r); ///< r = |x - y|^2
/// d = x - y, r = |d|, r2 = |d|^2.
void v3_sub_length(const double *x, const double *y, double *d, double *r, double *r2);
void v3_unit(const double *x, double *u); ///< u = x / |x|; the zero vector gives the zero vector
void v3_cross_len(const double *x, const double *y, double *z, double *r); ///< z = x X y, r = |z|
/// u = (x X y) / |x X y|; no test for a zero length (the caller makes sure it is not).
void v3_cross_unit(const double *x, const double *y, double *u);
void v3_absdiff(const double *x, const double *y, double *z); ///< z_i = |x_i - y_i|
void v3_update_abs_range(const double *x, double *r);         ///< r = max(r, |x_1|, |x_2|, |x_3|)
void v3_update_extrema(const double *x, double *lo, double *hi);
/// t = ((p - a).(b - a)) / |b - a|^2 held to 0..1, q = a + t (b - a); a segment of zero length
/// gives t = 0 and q = a.
void project_point_to_line_segment(
    const double *p, const double *a, const double *b, double *q, double *t);
/// For each k < n: u_k = x_k X y_k, r_k = |u_k|; then every u_k is divided by its r_k (no test
/// for zero lengths). u and r receive n entries; u must not overlap x or y.
void vec_v3_cross_unit_len(const int *n, const double *x, const double *y, double *u, double *r);
/// w_j = sum over k < m of c[k + j stride] V_k for j < n (V: m 3-vectors, w: n 3-vectors).
void vec_v3_lincomb(
    const int *n, const double *v, const double *c, const int *stride, const int *m, double *w);

// ---- tensors and general matrices ------------------------------------------------------------

void m3_sijkxj(const double *s, const double *x, double *m); ///< M(i, k) = sum_j S(i, j, k) x_j
/// T(i, j, k) = sum Q(a, i) Q(b, j) Q(c, k) S(a, b, c) for each of the n tensors.
void m3_nsijkq(const int *n, const double *s, const double *q, double *t);
void m3_sijk_zeron(double *s, const int *n);                                 ///< 27 n doubles = 0
void m3_sijkl_sa(const int *n, const double *s, const double *a, double *t); ///< T = s S, 27 n
/// C = s A + t B over 27 n doubles.
void m3_sijkl_sa_plus_tb(
    const int *n, const double *s, const double *a, const double *t, const double *b, double *c);
void m3_accumulate_nssijk(const int *n, const double *s, const double *a, double *t); ///< T += s S
void m3_sum_sijkl(const int *n, const double *s, double *t); ///< T = sum of the n tensors
/// C (m x n) = A B^T, A m x k, B n x k, all column by column with leading dimensions lda, ldb,
/// ldc. C must not overlap A or B.
void m_abt(const double *a,
           const double *b,
           double *c,
           const int *lda,
           const int *ldb,
           const int *ldc,
           const int *m,
           const int *k,
           const int *n);
/// C (l x n) = A (l x m) B (m x n), column by column with leading dimensions l, m and l.
/// C must not overlap A or B.
void mmult(const double *a, const double *b, double *c, const int *l, const int *n, const int *m);

// ---- 2-vectors and arrays --------------------------------------------------------------------

void v2_zero(double *v);
void v2_copy(const double *x, double *y);
void v2_sub(const double *x, const double *y, double *z);   ///< z = x - y
void v2_cross(const double *x, const double *y, double *r); ///< r = x_1 y_2 - x_2 y_1
void v2_dsq(const double *x, const double *y, double *r);   ///< r = |x - y|^2
void v2_x_plus_sy(const double *x, const double *s, const double *y, double *z); ///< z = x + s y
/// z = s x + t y
void v2_sx_plus_ty(const double *s, const double *x, const double *t, const double *y, double *z);
void fclr(double *a, const int *n); ///< n doubles = 0 (n <= 0: nothing)
void iclr(int *a, const int *n);    ///< n ints = 0 (n <= 0: nothing)

#endif
