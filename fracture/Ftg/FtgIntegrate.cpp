// Life integration of the fatigue tool: constant-amplitude lives by the FNK, Paris, Sinh and
// look-up laws, and crack growth cycle by cycle under a spectrum.
#include "Ftg/FtgIntegrate.h"

#include "Ftg/FtgPredict.h"
#include "Ftg/hermite.h"
#include "Utl/utl_echo.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

// What the integrators said about the last computation, for the tool to show the user.
struct NoteState {
  char text[640];
  size_t len;
};
// One buffer serves all integrators. Each calls reset_note before its checks, so the text,
// refusals included, belongs to the latest call only.
NoteState notes = {};

void
reset_note()
{
  notes.text[0] = '\0';
  notes.len = 0;
}

// Echoes a diagnostic and keeps it (as far as it fits) for FtgLifeMessage.
__attribute__((format(printf, 1, 2))) void
note(const char *fmt, ...)
{
  char piece[256];
  va_list ap;
  va_start(ap, fmt);
  std::vsnprintf(piece, sizeof piece, fmt, ap);
  va_end(ap);
  // The finished text goes through "%s" because it may itself contain a percent sign, as the Sinh
  // message does.
  utl_echo_printf("%s", piece);
  const size_t room = sizeof notes.text - notes.len;
  if (room > 1) {
    std::snprintf(notes.text + notes.len, room, "%s", piece);
    // Counts what was really stored, not the full piece. With 600 characters held, room is 40, so
    // a piece of 100 adds 39 and len becomes 639; room is then 1 and later pieces are only echoed.
    notes.len += std::min(std::strlen(piece), room - 1);
  }
}

// Sinh passes double the step count each time; beyond this many the last pass is kept.
constexpr int kMaxSinhPasses = 12;
// Largest relative change of life between two passes. From 100000 to 100400 cycles the change is
// 400 / 100400, about 0.004, and the doubling stops.
constexpr double kSinhTol = 0.005;

// An absent transfer leaves x unchanged. K goes through the history transfer first, then the load
// transfer: with 2 * K + 1 and then 3 * S + 0, a K of 10 becomes 21 and then 63.
double
apply(FtgTransferData t, double x)
{
  return t ? double(t->factor) * x + double(t->offset) : x;
}

// The caller's curve arrays: the last slot is kept for the final point, so the curve always
// ends where the integration ended.
struct Curve {
  int cap, n;
  float *cycles, *length;
  void put(double N, double a)
  {
    if (n < cap) {
      cycles[n] = float(N);
      length[n] = float(a);
      n++;
    }
  }
  bool room() const
  {
    // Stays one short of the capacity. With cap 10 it turns false at n = 9, and the tenth slot
    // remains for put_last.
    return n < cap - 1;
  }
  // The final point, unless it repeats the last one recorded.
  void put_last(double N, double a)
  {
    // Compared as floats, the form in which points are stored. Two doubles that differ only beyond
    // float precision would otherwise leave a repeated point.
    if (n == 0 || cycles[n - 1] != float(N) || length[n - 1] != float(a))
      put(N, a);
  }
};

// Shared checks of every integrator; false with a message.
bool
usable(const char *who,
       FtgKvsAData hist,
       double a0,
       const int *num_pts,
       const float *c,
       const float *l)
{
  if (!hist || hist->num_pts < 1 || !hist->a || !hist->K) {
    note("%s: no stress intensity history\n", who);
    return false;
  }
  // Two slots are the minimum because both schemes divide by the capacity less one.
  if (!num_pts || !c || !l || *num_pts < 2) {
    note("%s: no room for the life curve\n", who);
    return false;
  }
  const double a_last = hist->a[hist->num_pts - 1];
  // Written as a negated range so that a NaN length is refused too. The last history entry is
  // taken as the largest length.
  if (!(a0 >= 0 && a0 <= a_last)) {
    note("%s: initial length %g outside the history (0 to %g)\n", who, a0, a_last);
    return false;
  }
  return true;
}

bool
law_constants(const char *who, double C, double n)
{
  // The negated comparisons reject NaN along with zero and negative values; the finite tests add
  // infinity.
  if (!(C > 0) || !(n > 0) || !std::isfinite(C) || !std::isfinite(n)) {
    note("%s: growth constants C = %g, n = %g unusable (unknown material?)\n", who, C, n);
    return false;
  }
  return true;
}

enum LawStep { LAW_GROW, LAW_CRITICAL };

// The constant-amplitude scheme. law(a, K) gives the rate for the curve value K at a, or reports
// the critical value. A visit without growth ends the curve there as an arrest.
template <class Law>
int
ca_run(const char *who,
       HermiteData h,
       double a0,
       double a_end,
       int num_steps,
       Curve &out,
       double *N_end,
       Law law)
{
  double N = 0;
  *N_end = 0;
  // Starting at or beyond the final length gives one point at zero cycles and counts as done. It
  // also keeps the step below positive.
  if (a0 >= a_end) {
    out.put(0, a0);
    return FTG_LIFE_DONE;
  }
  // num_steps counts the stations, so there is one interval fewer; callers refuse values below 2.
  // From 1 to 2 with 11 stations the step is 0.1, and a capacity of 6 gives stride 11 / 5 = 2:
  // stations 0, 2, 4, 6 and 8 are recorded, and the last by put_last.
  const double step = (a_end - a0) / (num_steps - 1);
  int stride = num_steps / (out.cap - 1);
  if (stride < 1)
    stride = 1;
  double K = 0, prev_g = 0, prev_a = a0, a = a0;
  int result = FTG_LIFE_DONE;
  const int last = num_steps - 1;
  for (int i = 0; i <= last; i++) {
    // The last station takes a_end itself, so rounding in i * step cannot carry it past the end of
    // the curve.
    a = i == last ? a_end : a0 + i * step;
    double y;
    // K keeps the value of the previous station when the interpolation gives none.
    if (HermiteFindY(h, a, &y) == 0)
      K = y;
    double rate = 0;
    // The curve is drawn on to the final length, but N stays at the sum up to the previous
    // station. The result remains FTG_LIFE_DONE.
    if (law(a, K, &rate) == LAW_CRITICAL) {
      a = a_end;
      break;
    }
    if (!std::isfinite(rate) || !std::isfinite(K)) {
      note("%s: no finite growth rate at a = %g\n", who, a);
      // Steps back to the last good station, so the final point pairs N with the length it was
      // summed for.
      a = prev_a;
      result = FTG_LIFE_FAILED;
      break;
    }
    // Must come before the reciprocal below, which a zero rate would make infinite.
    if (rate <= 0) {
      note("%s: crack arrested at a = %g after %g cycles\n", who, a, N);
      result = FTG_LIFE_ARRESTED;
      break;
    }
    const double g = 1 / rate;
    // Trapezoidal rule on cycles per unit length; the first station has no interval behind it.
    // Rates of 0.001 and 0.002 over 0.1 give (1000 + 500) / 2 * 0.1 = 75 cycles.
    if (i > 0)
      N += (g + prev_g) / 2 * (a - prev_a);
    prev_g = g;
    prev_a = a;
    if (i % stride == 0 && i != last && out.room())
      out.put(N, a);
  }
  out.put_last(N, a);
  *N_end = N;
  return result;
}

// Threshold check and final length of the FNK integrators, with both transfers applied.
int
fnk_prepare(const char *who,
            HermiteData h,
            FtgKvsAData hist,
            FtgTransferData ktr,
            FtgTransferData str,
            int units,
            double R,
            double a0,
            FtgFNKMatProps m,
            int prob_type,
            double thickness,
            double *th,
            double *K_c,
            double *a_end,
            int *critical)
{
  double K0;
  if (!ThresholdDK(a0, R, units, m, th) || !CritToughness(thickness, units, prob_type, m, K_c) ||
      HermiteFindY(h, a0, &K0) != 0) {
    note("%s: unknown unit code %d\n", who, units);
    return FTG_LIFE_REFUSED;
  }
  // Refuses without a message; the caller hands the threshold back instead. A range exactly equal
  // to the threshold passes here, but the laws need more than the threshold to grow.
  if (*th > (1 - R) * apply(str, apply(ktr, K0)))
    return FTG_LIFE_REFUSED;
  const double a_last = hist->a[hist->num_pts - 1];
  const double K_end = apply(str, apply(ktr, hist->K[hist->num_pts - 1]));
  *critical = 0;
  *a_end = a_last;
  // K_c above the transferred K at the end of the history means no critical length is set, and the
  // curve may run to the last entry.
  if (*K_c > K_end)
    return FTG_LIFE_DONE;
  *critical = 1;
  const double fk = ktr ? ktr->factor : 1, ok = ktr ? ktr->offset : 0;
  const double fs = str ? str->factor : 1, os = str ? str->offset : 0;
  // A zero factor makes the transferred K the same at every length, so there is nothing to invert.
  // The zero final length makes ca_run return the starting point alone.
  if (fk == 0 || fs == 0) {
    *a_end = 0;
    return FTG_LIFE_DONE;
  }
  double x;
  // Undoes the transfers in reverse order, load first. With 2 * K + 1, 3 * S + 0 and K_c = 63 this
  // is 63 / 3 = 21, less 1 is 20, and 20 / 2 = 10, looked up on the untransferred curve. If no
  // length is found, a_end stays at the end of the history.
  if (HermiteFindX(h, ((*K_c - os) / fs - ok) / fk, &x) == 0)
    *a_end = x;
  return FTG_LIFE_DONE;
}

// Frees the interpolation on every way out of an integrator. It must not be copied, since each
// copy would free the same handle.
struct HermiteGuard {
  HermiteData h;
  ~HermiteGuard()
  {
    HermiteFree(h);
  }
};

} // namespace

int
FtgConstantAmpFNKLife(FtgKvsAData hist,
                      FtgTransferData hist_trans,
                      FtgTransferData trans,
                      int units,
                      double R,
                      double initial_length,
                      FtgFNKMatProps props,
                      int prob_type,
                      double thickness,
                      int num_steps,
                      int *num_pts,
                      float *cycles,
                      float *length,
                      double *threshold,
                      int *critical)
{
  reset_note();
  const char *who = "FtgConstantAmpFNKLife";
  // The order matters: the pointer tests stand before law_constants, which reads through props.
  if (!usable(who, hist, initial_length, num_pts, cycles, length) || !props || !threshold ||
      !critical || !law_constants(who, props->C, props->n) || num_steps < 2)
    return FTG_LIFE_REFUSED;
  HermiteGuard g{HermiteInit(hist->num_pts, hist->a, hist->K)};
  if (!g.h)
    return FTG_LIFE_REFUSED;
  double th = 0, K_c = 0, a_end = 0;
  int crit;
  // The threshold goes back to the caller on this refusal as well, so that it can be shown beside
  // the range that fell short.
  if (fnk_prepare(who, g.h, hist, hist_trans, trans, units, R, initial_length, props, prob_type,
                  thickness, &th, &K_c, &a_end, &crit) != FTG_LIFE_DONE) {
    *threshold = th;
    return FTG_LIFE_REFUSED;
  }
  Curve out{*num_pts, 0, cycles, length};
  double N;
  const int res = ca_run(who, g.h, initial_length, a_end, num_steps, out, &N,
                         [&](double a, double K, double *rate) {
                           const double Kt = apply(trans, apply(hist_trans, K));
                           if (K_c > 0 && Kt >= K_c) {
                             std::printf("K exceeds K_c\n");
                             return LAW_CRITICAL;
                           }
                           const double dK = (1 - R) * Kt;
                           *rate = 0;
                           // At or below the threshold the rate stays zero, which ca_run takes as
                           // an arrest.
                           if (dK > th)
                             FtgFNKGrowthRate(dK, a, R, thickness, units, prob_type, props, rate);
                           return LAW_GROW;
                         });
  *num_pts = out.n;
  *critical = crit;
  *threshold = th;
  return res;
}

int
FtgConstantAmpParisLife(FtgKvsAData hist,
                        FtgTransferData hist_trans,
                        FtgTransferData trans,
                        double R,
                        double initial_length,
                        FtgParisData paris,
                        int num_steps,
                        int *num_pts,
                        float *cycles,
                        float *length)
{
  reset_note();
  const char *who = "FtgConstantAmpParisLife";
  if (!usable(who, hist, initial_length, num_pts, cycles, length) || !paris ||
      !law_constants(who, paris->C, paris->n) || num_steps < 2)
    return FTG_LIFE_REFUSED;
  HermiteGuard g{HermiteInit(hist->num_pts, hist->a, hist->K)};
  if (!g.h)
    return FTG_LIFE_REFUSED;
  Curve out{*num_pts, 0, cycles, length};
  double N;
  // This law has no toughness limit, so the integration aims at the end of the history and never
  // reports a critical value.
  const double a_end = hist->a[hist->num_pts - 1];
  const int res = ca_run(
      who, g.h, initial_length, a_end, num_steps, out, &N, [&](double, double K, double *rate) {
        FtgParisGrowthRate((1 - R) * apply(trans, apply(hist_trans, K)), paris, rate);
        return LAW_GROW;
      });
  *num_pts = out.n;
  return res;
}

int
FtgConstantAmpSinhLife(FtgKvsAData hist,
                       FtgTransferData hist_trans,
                       FtgTransferData trans,
                       double R,
                       double initial_length,
                       FtgSinhData sinh_data,
                       int num_steps,
                       int *num_pts,
                       float *cycles,
                       float *length)
{
  reset_note();
  const char *who = "FtgConstantAmpSinhLife";
  if (!usable(who, hist, initial_length, num_pts, cycles, length) || !sinh_data || num_steps < 2)
    return FTG_LIFE_REFUSED;
  HermiteGuard g{HermiteInit(hist->num_pts, hist->a, hist->K)};
  if (!g.h)
    return FTG_LIFE_REFUSED;
  const double a_end = hist->a[hist->num_pts - 1];
  const double Kc = sinh_data->Kc;
  auto law = [&](double, double K, double *rate) {
    const double Kt = apply(trans, apply(hist_trans, K));
    // A Kc of zero or less switches the check off.
    if (Kc > 0 && Kt >= Kc) {
      std::printf("K exceeds K_c\n");
      return LAW_CRITICAL;
    }
    FtgSinhGrowthRate((1 - R) * Kt, sinh_data, rate);
    return LAW_GROW;
  };
  // Starting from zero makes the first pass a change of 100 %, so a positive finished life is
  // never accepted without a second pass to compare it with.
  double N_prev = 0, N = 0;
  int res = FTG_LIFE_DONE;
  Curve out{*num_pts, 0, cycles, length};
  for (int pass = 1;; pass++) {
    // Each pass writes the curve from the start again, so the arrays hold the last pass only.
    out.n = 0;
    res = ca_run(who, g.h, initial_length, a_end, num_steps, out, &N, law);
    // A failure or an arrest is final and is not refined. N is tested for zero before it serves as
    // the divisor.
    if (res != FTG_LIFE_DONE || N == 0 || std::fabs(N - N_prev) / N <= kSinhTol)
      break;
    // The limit on num_steps keeps the doubling within int: at most 2^29 is doubled, to 2^30. From
    // 100 steps the twelfth pass would use 204800.
    if (pass == kMaxSinhPasses || num_steps > (1 << 29)) {
      note("%s: life still changing by %g %% after %d passes\n", who,
           100 * std::fabs(N - N_prev) / N, pass);
      break;
    }
    N_prev = N;
    num_steps *= 2;
  }
  *num_pts = out.n;
  return res;
}

int
FtgConstantAmpLookUpLife(FtgKvsAData,
                         FtgTransferData,
                         FtgTransferData,
                         double,
                         double,
                         FtgLookUpData,
                         int,
                         int *,
                         float *,
                         float *)
{
  reset_note();
  note("Lookup table integration not implemented yet!\n");
  note("Need to redefine the lookup table spreadsheet\n");
  note("and define the integration scheme in FtgPredict\n");
  return 1;
}

namespace {

struct EvalGuard {
  FtgSpectEvalHandle h;
  ~EvalGuard()
  {
    FtgSpectEvalFree(h);
  }
};

// The spectrum scheme, one step per load cycle. law(a, dK, R) gives the rate of one cycle;
// crit is K_c of the Kmax check (0 for none). A full pass of the spectrum without growth ends
// the curve as an arrest; max_cycles caps the count.
template <class Law>
int
spectrum_run(const char *who,
             HermiteData h,
             FtgKvsAData hist,
             FtgTransferData ktr,
             FtgTransferData str,
             FtgSpectrum spect,
             double a0,
             int retard_model,
             int anal_type,
             double ys,
             double crit,
             double max_cycles,
             Curve &out,
             int *critical,
             Law law)
{
  EvalGuard it{FtgSpectEvalInit(spect)};
  const double a_last = hist->a[hist->num_pts - 1];
  double a = a0, N = 0, a_rec = 0, K_raw = 0;
  // Gives K_raw a value at the starting length, which later cycles fall back on when their own
  // lookup fails.
  HermiteFindY(h, a0, &K_raw);
  // Points are spread by length, not by cycles. From 1 to 2 with capacity 11 the marks stand at
  // 1.1, 1.2 and so on.
  const double spacing = (a_last - a0) / (out.cap - 1);
  double mark = a0 + spacing;
  out.put(0, a0);
  const long long pass_len = FtgSpectCountCycles(spect);
  long long in_pass = 0;
  double a_pass = a;
  int res = FTG_LIFE_DONE;
  *critical = 0;
  while (a < a_last) {
    // Tested before the cycle is applied, so a cap of 1000 allows exactly 1000 cycles.
    if (N >= max_cycles) {
      note("%s: stopped at the cap of %g cycles, a = %g\n", who, max_cycles, a);
      res = FTG_LIFE_CAPPED;
      break;
    }
    float mn, mx;
    FtgEvalFlags flags;
    FtgSpectEvalNextCycle(it.h, &mn, &mx, &flags);
    // Here the load transfer acts on the spectrum's minimum and maximum and the history transfer
    // on K, and the results are multiplied. Loads of 0.5 and 2 with K = 10 give Kmin 5 and Kmax
    // 20, so dK is 15 and R is 0.25.
    const double smin = apply(str, mn), smax = apply(str, mx);
    double y;
    if (HermiteFindY(h, a, &y) == 0)
      K_raw = y;
    const double K = apply(ktr, K_raw);
    const double Kmax = smax * K, Kmin = smin * K;
    // Checked before growth, so the cycle that reaches K_c is not counted in N, and the curve
    // closes at the end of the history.
    if (crit > 0 && Kmax >= crit) {
      std::printf("Kmax exceeds K_c\n");
      a = a_last;
      *critical = 1;
      break;
    }
    double rate = 0;
    // A cycle that never opens the crack (maximum at or below zero) grows nothing.
    if (Kmax > 0) {
      double dK = Kmax - Kmin, R = Kmin / Kmax;
      // a_rec is handed over by address and lives outside the loop, so what one cycle leaves in it
      // is there for the next. dK and R are passed the same way, and law() uses them as they come
      // back.
      if (retard_model == 1)
        FtgWillenborg(Kmax, Kmin, a, ys, anal_type, &a_rec, &dK, &R);
      rate = law(a, dK, R);
    }
    // Tested before a and N change, so after a failure the curve ends at the last good state.
    if (!std::isfinite(rate) || !std::isfinite(K) || !std::isfinite(a + rate)) {
      note("%s: no finite growth rate at a = %g after %g cycles\n", who, a, N);
      res = FTG_LIFE_FAILED;
      break;
    }
    a += rate;
    N += 1;
    // The mark moves one spacing per recorded point. When one cycle jumps several marks, the
    // following cycles record until the mark has caught up.
    if (a >= mark && out.room()) {
      out.put(N, a);
      mark += spacing;
    }
    if (pass_len > 0 && ++in_pass >= pass_len) {
      // Exact equality is intended: growth too small to change a in double precision counts as
      // none. Without this test such a run would go on to the cycle cap.
      if (a == a_pass) {
        note("%s: crack arrested at a = %g after %g cycles\n", who, a, N);
        res = FTG_LIFE_ARRESTED;
        break;
      }
      a_pass = a;
      in_pass = 0;
    }
  }
  out.put_last(N, a);
  return res;
}

bool
spectrum_usable(const char *who, FtgSpectrum spect, int retard_model, double ys, double max_cycles)
{
  // spectrum_run detects an arrest by counting whole passes, so a pass must hold at least one
  // cycle.
  if (FtgSpectCountCycles(spect) < 1) {
    note("%s: the spectrum holds no load cycle\n", who);
    return false;
  }
  // The yield stress is required only when Willenborg retardation is on.
  if (retard_model == 1 && !(ys > 0)) {
    note("%s: retardation needs a yield stress above 0\n", who);
    return false;
  }
  if (!(max_cycles > 0)) {
    note("%s: no cycle cap given\n", who);
    return false;
  }
  return true;
}

} // namespace

int
FtgSpectrumParisLife(FtgKvsAData hist,
                     FtgTransferData hist_trans,
                     FtgTransferData trans,
                     FtgSpectrum spect,
                     double initial_length,
                     FtgParisData paris,
                     int retard_model,
                     int anal_type,
                     double max_cycles,
                     int *num_pts,
                     float *cycles,
                     float *length)
{
  reset_note();
  const char *who = "FtgSpectrumParisLife";
  // paris is tested before paris->C and paris->ys are read, so the order of these conditions must
  // stay.
  if (!usable(who, hist, initial_length, num_pts, cycles, length) || !paris ||
      !law_constants(who, paris->C, paris->n) ||
      !spectrum_usable(who, spect, retard_model, paris->ys, max_cycles))
    return FTG_LIFE_REFUSED;
  HermiteGuard g{HermiteInit(hist->num_pts, hist->a, hist->K)};
  if (!g.h)
    return FTG_LIFE_REFUSED;
  Curve out{*num_pts, 0, cycles, length};
  int crit;
  // The zero passed for crit turns the Kmax check off, so the local crit is only a place for the
  // output and is not returned.
  const int res =
      spectrum_run(who, g.h, hist, hist_trans, trans, spect, initial_length, retard_model,
                   anal_type, paris->ys, 0, max_cycles, out, &crit, [&](double, double dK, double) {
                     double rate = 0;
                     FtgParisGrowthRate(dK, paris, &rate);
                     return rate;
                   });
  *num_pts = out.n;
  return res;
}

int
FtgSpectrumFNKLife(FtgKvsAData hist,
                   FtgTransferData hist_trans,
                   FtgTransferData trans,
                   FtgSpectrum spect,
                   int units,
                   double initial_length,
                   FtgFNKMatProps props,
                   int prob_type,
                   double thickness,
                   int retard_model,
                   int anal_type,
                   double max_cycles,
                   int *num_pts,
                   float *cycles,
                   float *length,
                   double *threshold,
                   int *critical)
{
  reset_note();
  const char *who = "FtgSpectrumFNKLife";
  if (!usable(who, hist, initial_length, num_pts, cycles, length) || !props || !threshold ||
      !critical || !law_constants(who, props->C, props->n))
    return FTG_LIFE_REFUSED;
  // The table's yield stress is in ksi; under psi the plastic zone needs it in psi.
  const double ys = units == FTG_PSI_IN ? props->ys * 1000 : props->ys;
  if (!spectrum_usable(who, spect, retard_model, ys, max_cycles))
    return FTG_LIFE_REFUSED;
  HermiteGuard g{HermiteInit(hist->num_pts, hist->a, hist->K)};
  if (!g.h)
    return FTG_LIFE_REFUSED;
  double th = 0, K_c = 0, a_end = 0;
  int crit;
  // Called with R = 0, so the whole K at the starting length is held against the threshold. The
  // a_end and crit it yields are not used: spectrum_run checks the Kmax of each cycle against K_c
  // and sets *critical itself.
  if (fnk_prepare(who, g.h, hist, hist_trans, trans, units, 0.0, initial_length, props, prob_type,
                  thickness, &th, &K_c, &a_end, &crit) != FTG_LIFE_DONE) {
    *threshold = th;
    return FTG_LIFE_REFUSED;
  }
  Curve out{*num_pts, 0, cycles, length};
  const int res = spectrum_run(
      who, g.h, hist, hist_trans, trans, spect, initial_length, retard_model, anal_type, ys, K_c,
      max_cycles, out, critical, [&](double a, double dK, double R) {
        double rate = 0;
        // th is the value found at the initial length with R = 0, and it stays the same for every
        // cycle. Ranges at or below it add no growth.
        if (dK > th)
          FtgFNKGrowthRate(dK, a, R, thickness, units, prob_type, props, &rate);
        return rate;
      });
  *num_pts = out.n;
  *threshold = th;
  return res;
}

const char *
FtgLifeMessage(void)
{
  // Hands out the shared buffer itself, so the next integrator call changes the text behind a
  // pointer kept from here.
  return notes.text;
}
