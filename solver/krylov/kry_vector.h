// Vector kernels of the Krylov schemes, each over n entries. Output vectors may be the same
// array as an input only where the operation is written in place (y = y - t and the like).
#pragma once

/// x . y
double dot_product(int n, const double *x, const double *y);
/// ||x||_2
double vect_mag(int n, const double *x);
/// The largest |x_i|; 0 for n < 1.
double infty_norm(int n, const double *x);
/// z = x / ||x||_2 and ||x||_2 returned; a zero x leaves z = x (zero) and returns 0.
double unit_vect(int n, const double *x, double *z);
/// y = x
void equate(int n, double *y, const double *x);
/// x = 0
void zero_out(int n, double *x);
/// y = t - y
void ytmy(int n, double *y, const double *t);
/// y = y - t
void yymt(int n, double *y, const double *t);
/// y = y + t
void yypt(int n, double *y, const double *t);
/// y = b t
void ybt(int n, double *y, double b, const double *t);
/// t = b t
void tbt(int n, double *t, double b);
/// t = b t + y
void ttbpy(int n, double *t, double b, const double *y);
/// z = b t + y
void ztbpy(int n, double *z, const double *t, double b, const double *y);
/// t = t + b y
void ttpby(int n, double *t, double b, const double *y);
/// t = t - b y
void ttmby(int n, double *t, double b, const double *y);
/// z = y + b t
void ztpby(int n, double *z, const double *y, double b, const double *t);
/// z = y - b t
void ztmby(int n, double *z, const double *y, double b, const double *t);
