// The check of the direct solve against a known solution multiplied by the assembled matrix.
#include "equations/mm_check.h"

#include "base/tul_error.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace {

// A multiplicative hash of the index: entries of both signs and no pattern a mesh could follow.
double
known_entry(int i)
{
  uint32_t h = uint32_t(i + 1) * 2654435761u;
  h ^= h >> 15;
  h *= 2246822519u;
  h ^= h >> 13;
  double u = double(h & 0xffffff) / double(0x1000000); // [0, 1)
  return (h & 0x80000000u) ? -(0.5 + 0.5 * u) : 0.5 + 0.5 * u;
}

double
weight(double colmax)
{
  return colmax > 0.0 && std::isfinite(colmax) ? colmax : 1.0;
}

} // namespace

double
mm_check_entry(int j, double colmax)
{
  return known_entry(j) / weight(colmax);
}

void
mm_check_vector(double *x, const double *colmax, int n)
{
  for (int j = 0; j < n; j++)
    x[j] = mm_check_entry(j, colmax[j]);
}

double
mm_check_error(const double *x, const double *colmax, int n)
{
  double worst = 0.0, biggest = 0.0;
  for (int j = 0; j < n; j++) {
    if (!std::isfinite(x[j]))
      return 1.0;
    double w = weight(colmax[j]);
    double want = known_entry(j) / w;
    double d = std::fabs(x[j] - want) * w;
    if (d > worst)
      worst = d;
    if (std::fabs(want) * w > biggest)
      biggest = std::fabs(want) * w;
  }
  return biggest > 0.0 ? worst / biggest : 0.0;
}

double
mm_check_verdict(const double *x, const double *colmax, int n)
{
  double err = mm_check_error(x, colmax, n);
  FILE *out = tul_output();
  fprintf(out, "\n SOLUTION CHECK: relative error %.3e \n", err);
  fflush(out);
  if (!(err <= kMmCheckTolerance)) {
    mark_error_d("the dense system is singular to working precision: a known solution came "
                 "back with relative error ",
                 err);
    halt_if_errors();
  }
  return err;
}
