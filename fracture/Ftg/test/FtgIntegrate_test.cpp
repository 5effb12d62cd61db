/*
 * Checks the crack growth integrators against lives that can be worked out by hand. Helpers build
 * a K history, a Paris law and a spectrum, and the closed forms integrate dN = da / (C dK^n) for
 * the same crack. Constant amplitude runs come first, for the Paris, FNK and sinh laws, followed
 * by spectrum runs, where a one-cycle spectrum must give the constant amplitude life again. Other
 * cases pin down the outcomes: done, arrested, capped or refused, together with what is left in
 * the output arrays and written to echo_file.
 */
#include "Ftg/FtgIntegrate.h"

#include "Ftg/FtgMdb.h"
#include "Ftg/FtgPredict.h"
#include "Ftg/ftg_int.h"
#include "Utl/utl_echo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

struct History {
  std::vector<double> a, K;
  FtgKvsADataRec rec{};
  // Points the record at this object's own vectors on each call. A copied History therefore
  // becomes usable through its own get(), and the pointer returned is good only while the object
  // lives and its vectors are not resized.
  FtgKvsAData get()
  {
    rec.num_pts = int(a.size());
    rec.a = a.data();
    rec.K = K.data();
    return &rec;
  }
};

// Centre crack in a wide plate: K = S sqrt(pi a) at n points from a0 to a1 (m, MPa sqrt(m)).
History
centre_crack(double S, double a0, double a1, int n)
{
  // Both ends are included, so n must be at least 2 for the division by n - 1.
  History h;
  for (int i = 0; i < n; i++) {
    const double a = a0 + (a1 - a0) * i / (n - 1);
    h.a.push_back(a);
    h.K.push_back(S * std::sqrt(kPi * a));
  }
  return h;
}

History
linear(double k, double step, int n)
{
  // K = k a, starting at one step rather than at zero. With k = 30, step 0.5 and n = 4 the lengths
  // are 0.5, 1, 1.5, 2 and K is 15, 30, 45, 60.
  History h;
  for (int j = 1; j <= n; j++) {
    h.a.push_back(j * step);
    h.K.push_back(k * j * step);
  }
  return h;
}

// Paris life of the centre crack from a0 to a at range S (1 - R folded in).
double
centre_life(double C, double n, double S, double a0, double a)
{
  // With dK = F sqrt(a) the integrand is a^(-n/2) / (C F^n). For C = 1e-11, n = 3, S = 100 and a
  // from 0.001 to 0.01, F is 177.2 and the life is (31.62 - 10) / (5.568e-5 * 0.5), about 776634
  // cycles. At n = 2 the general form would divide zero by zero, hence the logarithm.
  const double F = S * std::sqrt(kPi);
  if (n == 2)
    return std::log(a / a0) / (C * F * F);
  const double e = 1 - n / 2;
  return (std::pow(a0, e) - std::pow(a, e)) / (C * std::pow(F, n) * (n / 2 - 1));
}

FtgParisDataRec
paris(double C, double n, double ys = 0)
{
  // The record stores floats, so 1e-11 is rounded here. Reference lives with tight tolerances use
  // double(p.C) to carry the same rounding.
  FtgParisDataRec p{};
  p.C = float(C);
  p.n = float(n);
  p.ys = float(ys);
  return p;
}

// n is the capacity on the way in and the number of recorded points on the way out, so it must be
// set again before reuse if a run shortened it. The arrays are filled with -1, which no curve
// contains, to reveal entries that were not written.
struct Out {
  std::vector<float> N, a;
  int n;
  explicit Out(int cap = 100) : N(size_t(cap), -1), a(size_t(cap), -1), n(cap) {}
};

// Everything the echo rule writes while f runs.
template <class F>
std::string
echoed(F f)
{
  // echo_file is global, so it is put back before the temporary file is read and closed. f has to
  // return normally, since an exception would leave the global pointing at tmp.
  FILE *old = echo_file;
  FILE *tmp = std::tmpfile();
  echo_file = tmp;
  f();
  echo_file = old;
  std::string s;
  std::rewind(tmp);
  for (int c; (c = std::fgetc(tmp)) != EOF;)
    s += char(c);
  std::fclose(tmp);
  return s;
}

// A spectrum of one block playing each (cycles, min, max) event once, in order.
FtgSpectrum
spectrum(const std::vector<std::pair<int, std::pair<float, float>>> &events)
{
  // The text gives the counts, then the block b as pairs of event number and repeats, then each
  // event's cycle count and name, and last one min and max line per cycle. Events of 1 and 1000
  // cycles thus give the pairs "1 1" and "2 1", the lines "1 e0" and "1000 e1", and 1001 load
  // lines. The caller frees the result with FtgFreeSpectrum.
  std::string t =
      "1 " + std::to_string(events.size()) + " 1\n1 1\n" + std::to_string(events.size()) + " b\n";
  for (size_t i = 0; i < events.size(); i++)
    t += std::to_string(i + 1) + " 1\n";
  for (size_t i = 0; i < events.size(); i++)
    t += std::to_string(events[i].first) + " e" + std::to_string(i) + "\n";
  for (auto &e : events)
    for (int c = 0; c < e.first; c++)
      t += std::to_string(e.second.first) + " " + std::to_string(e.second.second) + "\n";
  FILE *fp = fmemopen(t.data(), t.size(), "r");
  FtgSpectrum s = nullptr;
  EXPECT_EQ(FtgReadSpectrum(fp, &s), 1);
  std::fclose(fp);
  return s;
}

TEST(FtgIntegrate, ParisLinearHistoryMatchesClosedFormAtEveryPoint)
{
  // K = k a makes the life (a0^(1-n) - a^(1-n)) / (C k^n (n - 1)), about 8.93e6 cycles for n = 3
  // from 0.001 to 0.01. A straight history loses nothing to linear interpolation, which allows a
  // tolerance of 2e-4 here against 0.005 for the curved one.
  const double k = 1770, C = 1e-11;
  History h = linear(k, 0.001, 10);
  for (double n : {2.5, 3.0, 4.0})
    for (int steps : {1000, 1500, 4000}) {
      FtgParisDataRec p = paris(C, n);
      Out o;
      ASSERT_EQ(FtgConstantAmpParisLife(h.get(), nullptr, nullptr, 0, 0.001, &p, steps, &o.n,
                                        o.N.data(), o.a.data()),
                FTG_LIFE_DONE);
      // The number of steps exceeds the capacity in each run, so the curve is thinned to 100
      // points, and each of them must still carry the life of its own length.
      ASSERT_EQ(o.n, 100);
      EXPECT_EQ(o.N[0], 0);
      EXPECT_FLOAT_EQ(o.a[0], 0.001f);
      EXPECT_FLOAT_EQ(o.a[99], 0.01f) << "the curve ends at the final length";
      const double Cf = double(p.C);
      for (int i = 1; i < o.n; i++) {
        const double a = o.a[i];
        const double ref =
            (std::pow(0.001, 1 - n) - std::pow(a, 1 - n)) / (Cf * std::pow(k, n) * (n - 1));
        EXPECT_NEAR(o.N[i], ref, 2e-4 * ref) << "n " << n << " steps " << steps << " point " << i;
      }
    }
}

TEST(FtgIntegrate, ParisCentreCrackMatchesClosedForm)
{
  History h = centre_crack(100, 0.001, 0.01, 50);
  // A zero N_final means that only the closed form is compared. The two literal values guard
  // against a mistake in centre_life itself: for n = 2 it is ln(10) / (1e-11 * 31416), or 7.329e6.
  const struct {
    double n, N_final;
  } cases[] = {{3, 776634}, {2, 7.32936e6}, {3.5, 0}, {4, 0}};
  for (auto c : cases) {
    FtgParisDataRec p = paris(1e-11, c.n);
    Out o;
    ASSERT_EQ(FtgConstantAmpParisLife(h.get(), nullptr, nullptr, 0, 0.001, &p, 1000, &o.n,
                                      o.N.data(), o.a.data()),
              FTG_LIFE_DONE);
    // 1000 lengths have 999 gaps of 0.009 / 999. Recording every tenth length up to 980 fills
    // indices 0 to 98, and the final length takes index 99.
    ASSERT_EQ(o.n, 100);
    const double Cf = double(p.C);
    if (c.N_final > 0) {
      EXPECT_NEAR(o.N[99], c.N_final, 0.005 * c.N_final) << "n " << c.n;
    }
    for (int i = 1; i < o.n; i++) {
      const double ref = centre_life(Cf, c.n, 100, 0.001, o.a[i]);
      EXPECT_NEAR(o.N[i], ref, 0.005 * ref) << "n " << c.n << " point " << i;
    }
    // Visits 0, 10, ... 980 and the last one.
    EXPECT_NEAR(o.a[98], 0.001 + 980 * 0.009 / 999, 1e-7);
  }
}

TEST(FtgIntegrate, ConstantAmplitudeEdges)
{
  History h = centre_crack(100, 0.001, 0.01, 50);
  {
    // R = 1: no growth at the first visit is an arrest, never a zero life.
    FtgParisDataRec p = paris(1e-11, 3);
    // With R = 1 the minimum equals the maximum, so the range is zero. The start point is still
    // recorded, with N = 0.
    Out o;
    EXPECT_EQ(FtgConstantAmpParisLife(h.get(), nullptr, nullptr, 1, 0.001, &p, 1000, &o.n,
                                      o.N.data(), o.a.data()),
              FTG_LIFE_ARRESTED);
    ASSERT_EQ(o.n, 1);
    EXPECT_EQ(o.N[0], 0);
    EXPECT_FLOAT_EQ(o.a[0], 0.001f);
  }
  {
    // Starting at the final length: one point and no life to integrate, both schemes.
    FtgParisDataRec p = paris(1e-11, 3);
    FtgSpectrum sp = spectrum({{1, {0.0f, 1.0f}}});
    Out o, os;
    EXPECT_EQ(FtgConstantAmpParisLife(h.get(), nullptr, nullptr, 0, h.a.back(), &p, 1000, &o.n,
                                      o.N.data(), o.a.data()),
              FTG_LIFE_DONE);
    EXPECT_EQ(FtgSpectrumParisLife(h.get(), nullptr, nullptr, sp, h.a.back(), &p, 0, 0, 1e6, &os.n,
                                   os.N.data(), os.a.data()),
              FTG_LIFE_DONE);
    for (Out *x : {&o, &os}) {
      ASSERT_EQ(x->n, 1);
      EXPECT_EQ(x->N[0], 0);
      EXPECT_FLOAT_EQ(x->a[0], 0.01f);
    }
    FtgFreeSpectrum(sp);
  }
  // Unusable constants, lengths and capacities are refused before integrating.
  const struct {
    // In turn: a negative C, a zero exponent, a start beyond the last length 0.01, a negative
    // start, room for a single point, and a single step.
    double C, n, a0;
    int cap, steps;
  } bad[] = {{-1, 3, 0.001, 100, 1000}, {1e-11, 0, 0.001, 100, 1000}, {1e-11, 3, 0.02, 100, 1000},
             {1e-11, 3, -1, 100, 1000}, {1e-11, 3, 0.001, 1, 1000},   {1e-11, 3, 0.001, 100, 1}};
  for (auto b : bad) {
    FtgParisDataRec p = paris(b.C, b.n);
    Out o(100);
    // Only the stated capacity changes. The arrays keep 100 entries, so N[0] can be inspected
    // whatever the integrator does.
    o.n = b.cap;
    int r = 0;
    const std::string msg = echoed([&] {
      r = FtgConstantAmpParisLife(h.get(), nullptr, nullptr, 0, b.a0, &p, b.steps, &o.n, o.N.data(),
                                  o.a.data());
    });
    EXPECT_EQ(r, FTG_LIFE_REFUSED) << b.C << " " << b.n << " " << b.a0;
    EXPECT_EQ(o.N[0], -1) << "nothing recorded";
    // A message is required for each refusal except that of the single step, which may be silent.
    EXPECT_FALSE(msg.empty() && b.steps > 1);
  }
}

// 7075-T651 plate, L-T, from the US table.
FtgFNKPropsRec
us_row()
{
  FtgFNKPropsRec m{};
  // The material table is set up in ksi and in before the lookup. The K_Ic of 28.0 shows that the
  // code was found and that the row is in the units the tests below assume.
  FtgMdbMatInit(FTG_KSI_IN);
  FtgMdbGetMatProps("M7HB11AB1", &m);
  EXPECT_EQ(m.K_Ic, 28.0);
  return m;
}

TEST(FtgIntegrate, FnkConstantAmplitude)
{
  // ksi sqrt(in) against in.
  History h = centre_crack(10, 0.05, 1.0, 40);
  FtgFNKPropsRec m = us_row();
  double th = 0;
  int crit = -1;
  {
    // At a = 0.05 the maximum K is 3.96, and R = 0.9 leaves a range of only 0.396, below the
    // threshold. The run is refused before anything is recorded, but th is still set so that the
    // caller can report it.
    Out o;
    EXPECT_EQ(FtgConstantAmpFNKLife(h.get(), nullptr, nullptr, 0, 0.9, 0.05, &m, 0, 0.25, 1000,
                                    &o.n, o.N.data(), o.a.data(), &th, &crit),
              FTG_LIFE_REFUSED);
    double ref;
    ThresholdDK(0.05, 0.9, 0, &m, &ref);
    EXPECT_DOUBLE_EQ(th, ref);
    EXPECT_EQ(o.N[0], -1);
  }
  {
    // K = 10 sqrt(pi a) reaches K_Ic = 15 at a = 0.716 in, inside the history.
    m.K_Ic = 15;
    Out o;
    const std::string msg = echoed([&] {
      EXPECT_EQ(FtgConstantAmpFNKLife(h.get(), nullptr, nullptr, 0, 0, 0.05, &m, 0, 0.25, 1000,
                                      &o.n, o.N.data(), o.a.data(), &th, &crit),
                FTG_LIFE_DONE);
    });
    // crit tells an end at the critical K from one at the last history length, as both return
    // FTG_LIFE_DONE. The curve then ends near a_c = (15 / 10)^2 / pi = 0.716 instead of at 1.0.
    EXPECT_EQ(crit, 1);
    const double a_c = std::pow(15 / 10.0, 2) / kPi;
    m.K_Ic = 28;
    EXPECT_NEAR(o.a[o.n - 1], a_c, 2e-3);
    EXPECT_LT(o.a[o.n - 1], 1.0);
  }
  // p = q = 0, R = 0 and a large K_c: Paris with C (1 - A0)^n.
  m.p = 0, m.q = 0, m.K_Ic = 1e6;
  // With p = q = 0 the threshold and toughness factors of the growth law become 1. At R = 0 the
  // crack opening ratio is A[0], so the effective range is (1 - A[0]) dK, and its n-th power can
  // be folded into C.
  double A[4];
  ftg_closure_coefs(&m, A);
  const double C_eff = m.C * std::pow(1 - A[0], m.n);
  Out o;
  ASSERT_EQ(FtgConstantAmpFNKLife(h.get(), nullptr, nullptr, 0, 0, 0.05, &m, 0, 0.25, 1000, &o.n,
                                  o.N.data(), o.a.data(), &th, &crit),
            FTG_LIFE_DONE);
  EXPECT_EQ(crit, 0);
  ASSERT_EQ(o.n, 100);
  for (int i = 1; i < o.n; i++) {
    const double ref = centre_life(C_eff, m.n, 10, 0.05, o.a[i]);
    EXPECT_NEAR(o.N[i], ref, 0.005 * ref) << i;
  }
  // A loads factor of 2 is the life of the doubled history.
  FtgTransferDataRec twice{2, 0};
  History h2 = h;
  for (double &K : h2.K)
    K *= 2;
  Out o1, o2;
  ASSERT_EQ(FtgConstantAmpFNKLife(h.get(), nullptr, &twice, 0, 0, 0.05, &m, 0, 0.25, 1000, &o1.n,
                                  o1.N.data(), o1.a.data(), &th, &crit),
            FTG_LIFE_DONE);
  ASSERT_EQ(FtgConstantAmpFNKLife(h2.get(), nullptr, nullptr, 0, 0, 0.05, &m, 0, 0.25, 1000, &o2.n,
                                  o2.N.data(), o2.a.data(), &th, &crit),
            FTG_LIFE_DONE);
  EXPECT_NEAR(o1.N[99], o2.N[99], 1e-5 * o2.N[99]);
  // Doubling K divides the Paris life by 2^n, so a bound of 0.2 holds for exponents above about
  // 2.33.
  EXPECT_LT(o1.N[99], 0.2 * o.N[99]);
  // An unknown material (C = -1) is refused.
  m.C = -1;
  // o.n is still 100 from the earlier run, so the capacity is valid and the refusal is due to C.
  EXPECT_EQ(FtgConstantAmpFNKLife(h.get(), nullptr, nullptr, 0, 0, 0.05, &m, 0, 0.25, 1000, &o.n,
                                  o.N.data(), o.a.data(), &th, &crit),
            FTG_LIFE_REFUSED);
}

TEST(FtgIntegrate, SinhRefinesAndLookupOnlyNotifies)
{
  // A sinh(B x) with B small is A B x: Paris with n = A B and C = 10^(A B C + D).
  History h = centre_crack(100, 0.001, 0.01, 50);
  FtgSinhDataRec s{};
  s.A = 3e4, s.B = 1e-4, s.C = 0, s.D = -11;
  Out o;
  ASSERT_EQ(FtgConstantAmpSinhLife(h.get(), nullptr, nullptr, 0, 0.001, &s, 1000, &o.n, o.N.data(),
                                   o.a.data()),
            FTG_LIFE_DONE);
  ASSERT_EQ(o.n, 100);
  // 3e4 * 1e-4 gives n = 3. The argument of sinh stays near 1e-4 for ranges of 5.6 to 17.7, where
  // sinh(x) and x are practically equal, so the expected life is again 776634.
  const double n = double(s.A) * double(s.B);
  EXPECT_NEAR(o.N[99], centre_life(1e-11, n, 100, 0.001, 0.01), 0.005 * 776634);
  // K_c inside the history stops the curve at the last length.
  s.Kc = 15;
  Out oc;
  const std::string msg = echoed([&] {
    EXPECT_EQ(FtgConstantAmpSinhLife(h.get(), nullptr, nullptr, 0, 0.001, &s, 1000, &oc.n,
                                     oc.N.data(), oc.a.data()),
              FTG_LIFE_DONE);
  });
  // K reaches 15 at a = 0.15^2 / pi = 0.00716. Unlike the FNK curve, this one still has its last
  // point at 0.01, and its life is shorter because K_c is met before that length.
  EXPECT_FLOAT_EQ(oc.a[oc.n - 1], 0.01f);
  EXPECT_LT(oc.N[oc.n - 1], o.N[99]);

  FtgLookUpDataRec l{};
  Out ol;
  const std::string notice = echoed([&] {
    EXPECT_EQ(FtgConstantAmpLookUpLife(h.get(), nullptr, nullptr, 0, 0.001, &l, 1000, &ol.n,
                                       ol.N.data(), ol.a.data()),
              1);
  });
  EXPECT_EQ(notice, "Lookup table integration not implemented yet!\n"
                    "Need to redefine the lookup table spreadsheet\n"
                    "and define the integration scheme in FtgPredict\n");
  EXPECT_EQ(ol.N[0], -1);
}

TEST(FtgIntegrate, SpectrumOfOneCycleIsConstantAmplitude)
{
  History h = centre_crack(100, 0.001, 0.01, 50);
  FtgSpectrum sp = spectrum({{1, {0.0f, 1.0f}}});
  FtgParisDataRec p = paris(1e-11, 3);
  Out o;
  ASSERT_EQ(FtgSpectrumParisLife(h.get(), nullptr, nullptr, sp, 0.001, &p, 0, 0, 1e8, &o.n,
                                 o.N.data(), o.a.data()),
            FTG_LIFE_DONE);
  EXPECT_EQ(o.N[0], 0);
  EXPECT_FLOAT_EQ(o.a[0], 0.001f);
  EXPECT_LE(o.n, 100);
  EXPECT_NEAR(o.N[o.n - 1], 776634, 0.005 * 776634);
  for (int i = 1; i < o.n; i++) {
    // The last recorded length may lie past the end of the history, so the reference is held at
    // 0.01. The extra 2 cycles matter for early points, where half a percent of the life is less
    // than a whole cycle.
    const double ref = centre_life(double(p.C), 3, 100, 0.001, std::min(double(o.a[i]), 0.01));
    EXPECT_NEAR(o.N[i], ref, 0.005 * ref + 2) << i;
  }
  FtgFreeSpectrum(sp);
}

TEST(FtgIntegrate, SpectrumRetardationArrestAndCaps)
{
  History h = centre_crack(100, 0.001, 0.01, 50);
  FtgParisDataRec p = paris(1e-11, 3, 500);
  {
    // One overload then 1000 small cycles: slower with Willenborg.
    History h = centre_crack(100, 0.001, 0.0015, 20);
    // One pass is 1001 cycles, with the overload first so that it can slow the small cycles after
    // it. The Willenborg model needs the non-zero yield stress given to p above.
    FtgSpectrum sp = spectrum({{1, {0.0f, 1.8f}}, {1000, {0.0f, 1.0f}}});
    Out plain, retarded;
    ASSERT_EQ(FtgSpectrumParisLife(h.get(), nullptr, nullptr, sp, 0.001, &p, 0, 0, 1e8, &plain.n,
                                   plain.N.data(), plain.a.data()),
              FTG_LIFE_DONE);
    ASSERT_EQ(FtgSpectrumParisLife(h.get(), nullptr, nullptr, sp, 0.001, &p, 1, 0, 1e8, &retarded.n,
                                   retarded.N.data(), retarded.a.data()),
              FTG_LIFE_DONE);
    EXPECT_GT(retarded.N[retarded.n - 1], 1.2 * plain.N[plain.n - 1]);
    FtgFreeSpectrum(sp);
  }
  {
    // ys 50, an overload holding K = 30, then cycles to half of it: full arrest.
    History lin = linear(30, 0.5, 4);
    // The first event has min = max = 1: its range is zero, so it adds no growth, but it leaves a
    // peak K of 30 at a = 1. The following cycles peak at 15, and Willenborg takes off the missing
    // 30 - 15 = 15, which leaves an effective maximum of zero.
    FtgParisDataRec q = paris(1e-6, 3, 50);
    FtgSpectrum sp = spectrum({{1, {1.0f, 1.0f}}, {50, {0.0f, 0.5f}}});
    Out o;
    int r = 0;
    const std::string msg = echoed([&] {
      r = FtgSpectrumParisLife(lin.get(), nullptr, nullptr, sp, 1.0, &q, 1, 0, 1e6, &o.n,
                               o.N.data(), o.a.data());
    });
    EXPECT_EQ(r, FTG_LIFE_ARRESTED);
    EXPECT_NE(msg.find("arrested"), std::string::npos);
    // One pass is 51 cycles, so the arrest has to be noticed within two passes.
    EXPECT_LE(o.N[o.n - 1], 102);
    FtgFreeSpectrum(sp);
  }
  FtgFNKPropsRec m = us_row();
  History hk = centre_crack(10, 0.05, 1.0, 40);
  const struct {
    float mn, mx;
    double cap;
    int result;
  } cases[] = {
      {-1.0f, 0.0f, 1e6, FTG_LIFE_ARRESTED}, // purely compressive
      {0.0f, 0.05f, 1e6, FTG_LIFE_ARRESTED}, // below the threshold everywhere but at a0
      {0.0f, 1.0f, 500, FTG_LIFE_CAPPED},    // growing, but slower than the cap
  };
  for (auto c : cases) {
    FtgSpectrum sp = spectrum({{2, {c.mn, c.mx}}});
    Out o;
    double th;
    int crit, r = 0;
    // Arrest and cap both end a run before the history is used up, and both have to say so in the
    // echo. N at the last point must not exceed the cap.
    const std::string msg = echoed([&] {
      r = FtgSpectrumFNKLife(hk.get(), nullptr, nullptr, sp, 0, 0.05, &m, 0, 0.25, 0, 0, c.cap,
                             &o.n, o.N.data(), o.a.data(), &th, &crit);
    });
    EXPECT_EQ(r, c.result) << c.mn << " " << c.mx;
    EXPECT_FALSE(msg.empty());
    EXPECT_LE(o.N[o.n - 1], c.cap);
    FtgFreeSpectrum(sp);
  }
  {
    // Retarded FNK growth in psi equals that in ksi: the plastic zone takes ys in psi.
    FtgSpectrum sp = spectrum({{1, {0.0f, 2.0f}}, {200, {0.0f, 1.0f}}});
    // Only K is scaled and the unit argument changes from 0 to 1, while the material row stays in
    // ksi. The integrator has to convert the row itself for both runs to agree.
    History hp = hk;
    for (double &K : hp.K)
      K *= 1000;
    Out ksi, psi;
    double th;
    int crit;
    EXPECT_EQ(FtgSpectrumFNKLife(hk.get(), nullptr, nullptr, sp, 0, 0.05, &m, 0, 0.25, 1, 0, 5000,
                                 &ksi.n, ksi.N.data(), ksi.a.data(), &th, &crit),
              FTG_LIFE_CAPPED);
    EXPECT_EQ(FtgSpectrumFNKLife(hp.get(), nullptr, nullptr, sp, 1, 0.05, &m, 0, 0.25, 1, 0, 5000,
                                 &psi.n, psi.N.data(), psi.a.data(), &th, &crit),
              FTG_LIFE_CAPPED);
    Out plain;
    FtgSpectrumFNKLife(hk.get(), nullptr, nullptr, sp, 0, 0.05, &m, 0, 0.25, 0, 0, 5000, &plain.n,
                       plain.N.data(), plain.a.data(), &th, &crit);
    // These runs stop at 5000 cycles, so growth is judged by the length reached rather than by the
    // life. Retardation must shorten that length without stopping the crack.
    EXPECT_GT(ksi.a[ksi.n - 1], 0.05f);
    EXPECT_LT(ksi.a[ksi.n - 1], plain.a[plain.n - 1]) << "retarded";
    EXPECT_NEAR(psi.a[psi.n - 1], ksi.a[ksi.n - 1], 1e-6);
    FtgFreeSpectrum(sp);
  }
  FtgSpectrum sp = spectrum({{1, {0.0f, 1.0f}}});
  // m and p are spoiled only here, after the last run that needs them intact. Both spectrum
  // integrators must refuse a negative C, as the constant amplitude ones do.
  m.C = -1;
  Out o;
  double th;
  int crit;
  EXPECT_EQ(FtgSpectrumFNKLife(hk.get(), nullptr, nullptr, sp, 0, 0.05, &m, 0, 0.25, 0, 0, 1e6,
                               &o.n, o.N.data(), o.a.data(), &th, &crit),
            FTG_LIFE_REFUSED);
  p.C = -1;
  EXPECT_EQ(FtgSpectrumParisLife(h.get(), nullptr, nullptr, sp, 0.001, &p, 0, 0, 1e6, &o.n,
                                 o.N.data(), o.a.data()),
            FTG_LIFE_REFUSED);
  FtgFreeSpectrum(sp);
}

} // namespace
