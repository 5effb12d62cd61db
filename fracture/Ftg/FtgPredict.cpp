// Crack-growth-rate laws of the fatigue tool: threshold and toughness, the closure function,
// the FNK, Paris and Sinh rates, Willenborg retardation and an FNK material's rate curve.
#include "Ftg/FtgPredict.h"

#include <algorithm>

#include "Ftg/ftg_int.h"

#include <cmath>
#include <cstdio>

namespace {

// Computes how fast a crack grows per cycle from the range of stress intensity. The FNK rate first
// converts its inputs to the base units of the constants, takes toughness, threshold and closure
// from the helpers, and converts the result back. The curve functions call that same rate at
// log-spaced ranges between threshold and instability, at a crack length of 1.0, to get axis
// limits and plot points. In the rate laws the return value tells whether a result was written, so
// a rate of 0 with return 1 means no growth.
constexpr double kPi = 3.14159265358979323846;
constexpr double kKsiToPsi = 1000.0;
constexpr double kSqrtMmPerSqrtM = 31.6228; // MPa sqrt(mm) per MPa sqrt(m)
constexpr double kSqrtMPerSqrtMm = 0.0316228;

bool
known_units(int units)
{
  return units >= FTG_KSI_IN && units <= FTG_MPA_M;
}

// From base units to the units of the code.
double
k_out(double K, int units)
{
  if (units == FTG_PSI_IN)
    return K * kKsiToPsi;
  if (units == FTG_MPA_M)
    return K * kSqrtMPerSqrtMm;
  return K;
}

// log10 rule of the axis limits: the exponent e with 10^-e just below r.
int
decade(double r)
{
  // For r = 3e-7 the logarithm is about -6.52, so e is 6 + 1 = 7. For r = 50 it is about 1.7 and e
  // is -1, which stands for 10.
  const double l = std::log10(r);
  return l > 0 ? int(std::ceil(-l)) : int(std::floor(-l)) + 1;
}

struct Curve {
  double th, kc, step;
};

// The threshold, the instability range and the log step of the curve; false when empty.
bool
curve_span(FtgFNKMatProps props, int units, double R, double thickness, Curve &c)
{
  double K_c;
  if (!ThresholdDK(1.0, R, units, props, &c.th) || !CritToughness(thickness, units, 1, props, &K_c))
    return false;
  c.kc = (1 - R) * K_c;
  // The negated tests also reject NaN, and the logarithms below need both values positive.
  if (!(c.th > 0) || !(c.kc > c.th))
    return false;
  // A hundred equal steps in log10 put th at index 0 and kc at index 100, so 1 to 99 lie between
  // them. With th = 1 and kc = 100 the step is 0.02 and index 50 gives 10.
  c.step = (std::log10(c.kc) - std::log10(c.th)) / 100;
  return true;
}

double
inner_dk(const Curve &c, int i)
{
  return std::pow(10.0, std::log10(c.th) + i * c.step);
}

} // namespace

// Newman's crack-opening function, "A crack opening stress equation for fatigue crack growth",
// Int. J. Fracture 24, 1984.
void
ftg_closure_coefs(const FtgFNKPropsRec *m, double A[4])
{
  const double al = m->alpha, S = m->S_ratio;
  A[0] = (0.825 - 0.34 * al + 0.05 * al * al) * std::pow(std::cos(S * kPi / 2), 1 / al);
  A[1] = (0.415 - 0.071 * al) * S;
  // A[3] comes before A[2], which needs it. The four coefficients add up to 1, so the cubic
  // reaches f = 1 at R = 1.
  A[3] = 2 * A[0] + A[1] - 1;
  A[2] = 1 - A[0] - A[1] - A[3];
}

double
ftg_closure(const FtgFNKPropsRec *m, double R)
{
  double A[4];
  ftg_closure_coefs(m, A);
  if (R < 0)
    return A[0] + A[1] * R;
  const double f = A[0] + A[1] * R + A[2] * R * R + A[3] * R * R * R;
  return R > f ? R : f;
}

int
ThresholdDK(double a, double R, int units, FtgFNKMatProps props, double *DK_th)
{
  if (!props || !DK_th || !known_units(units))
    return 0;
  const bool metric = units == FTG_MPA_MM || units == FTG_MPA_M;
  const double a0 = metric ? 0.102 : 0.004;
  // The length must be in millimetres like a0 before the two are added below; DK_0 stays in base
  // units until k_out.
  if (units == FTG_MPA_M)
    a *= 1000;
  // Above R_cl the threshold keeps the value it has at R_cl. At R = 0 the arctangent is pi/4, and
  // the factor on DK_0 becomes 1.
  const double Rt = R <= props->R_cl ? R : props->R_cl;
  double th = props->DK_0 * (4 / kPi) * std::atan(1 - Rt);
  th *= std::sqrt(a / (a + a0));
  *DK_th = k_out(th, units);
  return 1;
}

int
CritToughness(double t, int units, int prob_type, FtgFNKMatProps props, double *K_c)
{
  if (!props || !K_c || !known_units(units))
    return 0;
  if (units == FTG_MPA_M)
    t *= 1000;
  double K = props->K_Ic;
  if (prob_type != 0) {
    // The toughness falls from K_Ic (1 + B_k) for a very thin part towards K_Ic for a thick one.
    // With K_Ic = 50 and ys = 100, t0 is 0.625; at t = 0.625 with A_k = B_k = 1 the result is 50
    // (1 + 0.368), about 68.4.
    const double r = props->K_Ic / props->ys;
    const double t0 = 2.5 * r * r;
    const double x = props->A_k * t / t0;
    K = props->K_Ic * (1 + props->B_k * std::exp(-x * x));
  }
  *K_c = k_out(K, units);
  return 1;
}

int
FtgFNKGrowthRate(double DK,
                 double a,
                 double R,
                 double t,
                 int units,
                 int prob_type,
                 FtgFNKMatProps props,
                 double *dadN)
{
  if (!props || !dadN || !known_units(units))
    return 0;
  *dadN = 0;
  if (!(DK > 0))
    return 1;
  // From here on everything is in base units, in which k_out changes nothing. The helpers must get
  // base and not units, or the lengths would be scaled twice.
  int base = units;
  if (units == FTG_PSI_IN) {
    DK /= kKsiToPsi;
    base = FTG_KSI_IN;
  } else if (units == FTG_MPA_M) {
    t *= 1000;
    a *= 1000;
    DK *= kSqrtMmPerSqrtM;
    base = FTG_MPA_MM;
  }
  double K_c, th;
  CritToughness(t, base, prob_type, props, &K_c);
  ThresholdDK(a, R, base, props, &th);
  if (th > DK)
    return 1;
  if (DK > K_c) {
    std::printf("delta K exceeds K_c - dadN not computed\n");
    return 1;
  }
  // R at or above 1 leaves no range; the terms below would divide by zero or take roots of
  // negative numbers.
  if (!(R < 1))
    return 1;
  const double f = ftg_closure(props, R);
  // crit falls to 0 as DK nears (1 - R) K_c, and thr does so as DK nears the threshold. Both are
  // raised to powers and crit stands in the denominator, hence the test that both are above 0.
  const double crit = 1 - DK / ((1 - R) * K_c);
  const double thr = 1 - th / DK;
  // Written so that a NaN (a closure of S_ratio >= 1) also gives no growth.
  if (!(crit > 0) || !(thr > 0) || !(1 - f > 0))
    return 1;
  double rate = props->C * std::pow(1 - f, props->n) * std::pow(DK, props->n) *
                std::pow(thr, props->p) / (std::pow(1 - R, props->n) * std::pow(crit, props->q));
  if (units == FTG_MPA_M)
    rate /= 1000;
  *dadN = rate;
  return 1;
}

int
FtgParisGrowthRate(double DK, FtgParisData paris, double *dadN)
{
  if (!paris || !dadN)
    return 0;
  *dadN = DK > 0 ? double(paris->C) * std::pow(DK, double(paris->n)) : 0.0;
  return 1;
}

int
FtgSinhGrowthRate(double DK, FtgSinhData s, double *dadN)
{
  if (!s || !dadN)
    return 0;
  *dadN = DK > 0
              ? std::pow(10.0,
                         double(s->A) * std::sinh(double(s->B) * (std::log10(DK) + double(s->C))) +
                             double(s->D))
              : 0.0;
  return 1;
}

int
FtgWillenborg(double Kmax,
              double Kmin,
              double a,
              double ys,
              int anal_type,
              double *a_recover,
              double *DK,
              double *R)
{
  if (!(ys > 0) || !a_recover || !DK || !R)
    return 0;
  const double c = anal_type == 1 ? 2.0 : 6.0;
  const double q = Kmax / ys;
  const double r_p = q * q / (c * kPi);
  double K_red;
  // A cycle whose plastic zone reaches past the stored end sets a new end and is not reduced. The
  // cycles must therefore come in load order, with the same *a_recover carried along.
  if (a + r_p > *a_recover) {
    *a_recover = a + r_p;
    K_red = 0;
  } else {
    // The root is the Kmax whose zone would just reach *a_recover. With ys = 100 and plane stress,
    // after a peak of 200 at the same a, a cycle from 50 to 150 gets K_red = 50 and counts as 0 to
    // 100.
    K_red = ys * std::sqrt(c * kPi * (*a_recover - a)) - Kmax;
  }
  double kmax = Kmax - K_red, kmin = Kmin - K_red;
  // Negative values are cut to 0, so a fully retarded cycle has no range; its ratio is then given
  // as 1 to avoid dividing by zero.
  if (kmax < 0)
    kmax = 0;
  if (kmin < 0)
    kmin = 0;
  *DK = kmax - kmin;
  *R = kmax == 0 ? 1.0 : kmin / kmax;
  return 1;
}

int
FtgFNKLimits(FtgFNKMatProps props,
             int units,
             double R,
             double thickness,
             float *x0,
             float *y0,
             float *x1,
             float *y1)
{
  Curve c;
  if (!x0 || !y0 || !x1 || !y1 || !curve_span(props, units, R, thickness, c))
    return 0;
  double r0, r1;
  FtgFNKGrowthRate(inner_dk(c, 1), 1.0, R, thickness, units, 1, props, &r0);
  FtgFNKGrowthRate(inner_dk(c, 99), 1.0, R, thickness, units, 1, props, &r1);
  if (!(r0 > 0) || !(r1 > 0) || !std::isfinite(r0) || !std::isfinite(r1))
    return 0;
  // r0 = 3e-7 gives e0 = 7 and a lower limit of 1e-7, but r0 = 1.5e-7 is less than twice that
  // power and moves the limit to 1e-8. r1 = 3e-4 gives e1 = 4 and an upper limit of 1e-3.
  const int e0 = decade(r0);
  const int e1 = decade(r1);
  *x0 = float(c.th);
  *x1 = float(c.kc);
  *y0 = float(std::pow(10.0, std::pow(10.0, e0) * r0 >= 2 ? -e0 : -(e0 + 1)));
  *y1 = float(std::pow(10.0, 1 - e1));
  return 1;
}

int
FtgFNKData(FtgFNKMatProps props,
           int units,
           double R,
           double thickness,
           double miny,
           double maxy,
           float *xdata,
           float *ydata,
           int *num_pts)
{
  Curve c;
  if (!xdata || !ydata || !num_pts || !curve_span(props, units, R, thickness, c))
    return 0;
  // The law has no usable rate at either end of the span, so the end points take the given axis
  // limits and the curve runs out to the edges of the plot.
  xdata[0] = float(c.th);
  ydata[0] = float(miny);
  for (int i = 1; i < 100; i++) {
    const double dk = inner_dk(c, i);
    double r;
    FtgFNKGrowthRate(dk, 1.0, R, thickness, units, 1, props, &r);
    xdata[i] = float(dk);
    ydata[i] = float(r);
  }
  xdata[100] = float(c.kc);
  ydata[100] = float(maxy);
  *num_pts = 101;
  return 1;
}

int
ftg_dadn_curves(
    FtgFNKMatProps props, int units, double thickness, float *x, float *y, int counts[2])
{
  if (!props || !x || !y || !counts)
    return 0;
  counts[0] = counts[1] = 0;
  const double R[2] = {0.0, props->R_cl};
  float lo = 0, hi = 0;
  int have = 0;
  // The limits of both curves are gathered before any point is made, because the end points of
  // each curve use the common lo and hi.
  for (double r : R) {
    float x0, y0, x1, y1;
    if (!FtgFNKLimits(props, units, r, thickness, &x0, &y0, &x1, &y1))
      continue;
    lo = have ? std::min(lo, y0) : y0;
    hi = have ? std::max(hi, y1) : y1;
    have = 1;
  }
  if (!have)
    return 0;
  for (int k = 0; k < 2; k++) {
    // counts[0] is still 0 for the first curve and its length for the second, which thus starts at
    // entry 101, or at 0 when the first is empty.
    const int at = counts[0];
    if (!FtgFNKData(props, units, R[k], thickness, lo, hi, x + at, y + at, &counts[k]))
      counts[k] = 0;
  }
  return counts[0] + counts[1];
}

const char *
ftg_dadn_label(int units, int axis)
{
  // The rows stand in the order of the unit codes 0 to 3, which index them directly.
  static const char *const labels[4][2] = {
      {"Stress Intensity Factor Range (ksi*sqrt(in))", "Crack Growth Rate (in/cycle)"},
      {"Stress Intensity Factor Range (psi*sqrt(in))", "Crack Growth Rate (in/cycle)"},
      {"Stress Intensity Factor Range (MPa*sqrt(mm))", "Crack Growth Rate (mm/cycle)"},
      {"Stress Intensity Factor Range (MPa*sqrt(m))", "Crack Growth Rate (m/cycle)"}};
  if (units < 0 || units > 3 || axis < 0 || axis > 1)
    return "";
  return labels[units][axis];
}
