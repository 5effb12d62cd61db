#ifndef FITTED_RULES_H
#define FITTED_RULES_H

// Fitted rules for nearly singular one-dimensional integrals along a ray of length 1: with
// r = sqrt(rho^2 + x^2), x in [0, 1], each generator returns a rule whose points and
// weights were fitted at 200 tabulated rho from 2^(-127/8) to 512 and are interpolated in
// ln rho; the weights are ready to multiply the plain integrand (the weight function's powers
// of r are folded in). rho below the first row is treated as the first row's rho; above the
// last row the last row's points are used with the true rho's scaling.
//
// Every generator takes (order, rho, flag out, x out, w out, count out) and writes count
// points into x and w (at most 5). flag is the interpolation status: 0 between rows, 1 at or
// below the first row, 2 at or above the last row. An order outside its range is a counted
// range error: 0, count 0.
//
//   generator           rule integrates            orders  exact for F(x) =
//   getpg0q_divr        int_0^1 F dx               1..4    x^m / r,     m <= 2n - 1
//   getpgq_divr5        int_0^1 F dx               1..4    x^m / r^5,   m <= 2n - 1
//   getpgq_sdivrrr      int_0^1 x F dx             1..4    x^m / r^3,   m <= 2n - 1
//   getpgq_sdivr5       int_0^1 x F dx             1..4    x^m / r^5,   m <= 2n - 1
//   getpgq_sdivr7       int_0^1 x F dx             1..5    x^m / r^7,   m <= 2n - 1
//   getpg0q_divr5       int_0^1 F dx, x = 0 kept   1..5    x^m / r^5,   m <= 2n - 2
//   getpg0q_sdivrrr     int_0^1 x F dx, x = 0 kept 1..5    x^m / r^3,   m <= 2n - 2
//   getpg0qdivrr        int_0^1 F dx, x = 0 kept   1..5    x^m / r^2,   m <= 2n - 2
//   getpg0qdivrrrr      int_0^1 F dx, x = 0 kept   1..5    x^m / r^4,   m <= 2n - 2
//   getpg0qdivrrrrrr    int_0^1 F dx, x = 0 kept   1..5    x^m / r^6,   m <= 2n - 2
// The rules that keep x = 0 put it last.

int getpg0q_divr(const int *order, const double *rho, int *flag, double *x, double *w, int *count);
int getpgq_divr5(const int *order, const double *rho, int *flag, double *x, double *w, int *count);
int
getpgq_sdivrrr(const int *order, const double *rho, int *flag, double *x, double *w, int *count);
int getpgq_sdivr5(const int *order, const double *rho, int *flag, double *x, double *w, int *count);
int getpgq_sdivr7(const int *order, const double *rho, int *flag, double *x, double *w, int *count);
int getpg0q_divr5(const int *order, const double *rho, int *flag, double *x, double *w, int *count);
int
getpg0q_sdivrrr(const int *order, const double *rho, int *flag, double *x, double *w, int *count);
int getpg0qdivrr(const int *order, const double *rho, int *flag, double *x, double *w, int *count);
int
getpg0qdivrrrr(const int *order, const double *rho, int *flag, double *x, double *w, int *count);
int
getpg0qdivrrrrrr(const int *order, const double *rho, int *flag, double *x, double *w, int *count);

// ---- interpolation ---------------------------------------------------------------------------
// One interpolation state (the weights of up to 4 rows, the first row and the number of rows)
// is shared by these routines and replaced by every compute_weights.

// compute_weights: interpolation weights for value over the ascending table[rows]
// (equally_spaced non-zero for a uniform spacing). mode 3: 4-point Lagrange weights except in
// the first and last interval, which get linear ones; mode 1: linear weights. status: 0
// inside, 1 at or below the first row, 2 at or above the last (weight 1 on that row).

/// Any mode but 1 and 3, or rows < 1: " INTERP ERROR ", status -2, no weights, 0.
int compute_weights(const double *value,
                    const double *table,
                    const int *rows,
                    const int *equally_spaced,
                    const int *mode,
                    int *status);
/// value = sum of the current weights times column[row] over the current rows.
void apply_weights(const double *column, double *value);
/// values[c] = apply_weights of column c for c < ncols; columns lie ld doubles apart.
void apply_weight_to_arrays(const double *columns, const int *ncols, const int *ld, double *values);
/// The current weights (4 doubles) and rows (4 ints, 0-based), and how many are in use.
void ntrpget(double *weights, int *rows, int *used);
/// The interpolated abscissae and normalised weights of the n-point rule of table set `set`
/// (the sets of the fitted-rule tables) at ln rho; status as compute_weights. 0 for a bad set
/// or order.
int
pggetpts(const double *lnrho, const int *set, const int *order, double *x, double *a, int *status);

#endif
