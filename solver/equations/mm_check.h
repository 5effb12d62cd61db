// A check of the direct solve: a known solution is multiplied by the assembled matrix before it
// is factored, the product is solved with the other right sides, and the answer is compared with
// the known one. A singular or nearly singular system (a body held by tractions alone, a
// degenerate element) factors without an exactly zero pivot, and its solutions are rounding
// noise scaled by 1e16; this check refuses them before any result is written.
//
// The known solution is scaled column by column by the inverse of the column's largest entry,
// and its error is measured in the same scale, so that the verdict does not change when the
// units of a kind of unknown do (tractions against displacements, a modulus of 2e11 against 1).
#pragma once

/// The known solution of order n: entry j is a value in [-1, -0.5] or [0.5, 1], the same in
/// every run, divided by colmax[j], the largest magnitude in column j (left unscaled where that
/// is 0).
void mm_check_vector(double *x, const double *colmax, int n);

/// Entry j of that solution, for a column whose largest magnitude is colmax.
double mm_check_entry(int j, double colmax);

/// The largest error of x against the known solution, each entry weighted by its column's
/// largest magnitude, relative to the largest weighted entry of the known solution; 1 when x
/// holds a value that is not finite.
double mm_check_error(const double *x, const double *colmax, int n);

/// Above this relative error the solve is refused: about a condition number of 1e10 after the
/// column scaling.
constexpr double kMmCheckTolerance = 1e-6;

/// Prints the error of the check solution; when it is above the tolerance, counts an error and
/// ends the run through the error halt. Answers the error.
double mm_check_verdict(const double *x, const double *colmax, int n);
