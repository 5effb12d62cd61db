/*
 * Tests the growth of a crack front over a sequence of load cases, using result files written on
 * the spot. A Front describes one file, put() writes it under the name the library itself builds,
 * and run() or run_kept() then calls the extension routine on those files. The tests compare moved
 * points, largest stress intensity factors, printed text and allocation counts with values worked
 * out by hand. Tests that look at the returned arrays use run_kept(), whose copies expect_move()
 * reads; those that look for lost storage use run(). Later tests call the file readers, the kink
 * angle and the closure factor directly.
 */
#include "CrkObj/crk_loadcase.h"

#include "CrkObj/crk_kink.h"
#include "Utl/utl_mm.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

// One front of a result file as the SIF code writes it.
struct Front {
  std::vector<GeoPoint> pts;
  GeoPoint e1{1, 0, 0}, e2{0, 1, 0}, e3{0, 0, 1}; // the same basis at every point
  std::vector<double> KI, KII;
  // Compared with the block keys, such as "MISIF"; empty leaves the file complete.
  std::string omit;     // a block left out
  // Written as it stands, so it can be text that is no number; the rows still follow pts.
  std::string count;    // the first line, when not the point count
  // -1 writes one line per point.
  int short_block = -1; // MISIF holds this many lines only
};

// Builds one point per K_I value at (p, p/2, 1), so front({1.0, 0.5}) has points (0, 0, 1) and (1,
// 0.5, 1). These survive printing with six decimals exactly. An empty KII stands for zeros;
// otherwise it must be as long as KI, since the writer indexes both by point.
Front
front(const std::vector<double> &KI, const std::vector<double> &KII = {})
{
  Front f;
  for (size_t p = 0; p < KI.size(); p++)
    f.pts.push_back({float(p), 0.5f * float(p), 1.0f});
  f.KI = KI;
  f.KII = KII.empty() ? std::vector<double>(KI.size(), 0.0) : KII;
  return f;
}

void
write_info(const std::string &path, const Front &f)
{
  FILE *fp = std::fopen(path.c_str(), "w");
  // A fatal assertion returns from the enclosing function, which therefore has to be void. It does
  // not stop the caller.
  ASSERT_NE(fp, nullptr) << path;
  const size_t n = f.pts.size();
  // A replaced count does not change the rows below: with "2000000000" and three points the file
  // still holds three rows per block.
  std::fprintf(fp, "%s\n", f.count.empty() ? std::to_string(n).c_str() : f.count.c_str());
  // A crack name longer than a line buffer.
  std::fprintf(fp, "\n# %s", std::string(200, 'c').c_str());
  std::fprintf(fp, "\n#\tcrack_front:  %d", 0);
  std::fprintf(fp, "\n#\tcrack front length:  %f", 1.0);
  std::fprintf(fp, "\n#\tcrack surface area:  %f\n#\tcrack volume:  %f", 2.0, 0.0);
  // Writes key line, title, rows and end marker. The marker has no newline of its own, so the next
  // block starts with one. An omitted block returns before anything is printed and leaves no stray
  // marker.
  auto block = [&](const char *key, const char *title, auto line) {
    if (f.omit == key)
      return;
    std::fprintf(fp, "\n\n-1 %s\n%s\n", key, title);
    size_t rows = n;
    // With short_block = 2 and three points, "-1 END" stands where the third factor belongs. Its
    // -1 is itself a number, so a reader that merely scans for a number would take it as K_I.
    if (f.short_block >= 0 && std::string(key) == "MISIF")
      rows = size_t(f.short_block);
    for (size_t p = 0; p < rows; p++)
      line(p);
    std::fprintf(fp, "-1 END");
  };
  const GeoPoint &a = f.e1, &b = f.e2, &c = f.e3;
  block("FRTCOORD", "# Crack Front Coordinates (x, y, z)",
        [&](size_t p) { std::fprintf(fp, "  %f\t%f\t%f\n", f.pts[p].x, f.pts[p].y, f.pts[p].z); });
  block("LOCBASIS", "# Local Crack Front Coordinate System (e1, e2, e3)", [&](size_t) {
    std::fprintf(fp, "  %f %f %f\t%f %f %f\t%f %f %f \n", a.x, a.y, a.z, b.x, b.y, b.z, c.x, c.y,
                 c.z);
  });
  block("CRKDISPL", "# Crack Displacements (csd, cod, ctd)",
        [&](size_t) { std::fprintf(fp, "  %g\t%g\t%g\n", 0.0, 1e-3, 0.0); });
  block("MISIF", "# Mode I Stress Intensity Factor",
        [&](size_t p) { std::fprintf(fp, "  %g\n", f.KI[p]); });
  block("MIISIF", "# Mode II Stress Intensity Factor",
        [&](size_t p) { std::fprintf(fp, "  %g\n", f.KII[p]); });
  block("MIIISIF", "# Mode III Stress Intensity Factor",
        [&](size_t) { std::fprintf(fp, "  %g\n", 0.0); });
  // Runs from 0 to 1: three points give 0, 0.5 and 1. A single point gives 0 instead of dividing
  // by zero.
  block("FRTDIST", "# Normalized Distance Along Front",
        [&](size_t p) { std::fprintf(fp, "  %f\n", n > 1 ? double(p) / double(n - 1) : 0.0); });
  block("TEMPERATURE", "# Temperatures", [&](size_t) { std::fprintf(fp, "  %f\n", 20.0); });
  // Ends the line of the last end marker.
  std::fprintf(fp, "\n");
  std::fclose(fp);
}

// The starting values are sentinels: after a refused call n is still -7 and pts still null if the
// routine wrote nothing. After a successful run() or run_kept() the pointers refer to released
// storage and must not be read.
struct Result {
  int ok = -1;
  int n = -7;
  GeoPoint *pts = nullptr;
  float *K1 = nullptr, *K2 = nullptr;
  std::string out;
  // Growth of the allocation count over one run, taken after the returned arrays are released.
  unsigned leaked = 0;
};

// Result files of a temporary directory for front 1 of crack 3 at step 7.
class CrkLoadCase : public testing::Test {
protected:
  void SetUp() override
  {
    // Doing this first keeps the announcement out of the captured text, which the tests compare
    // exactly.
    utl_free(utl_calloc(1, 1)); // the first arena is announced on standard output
    // mkdtemp replaces the X characters in place, so this must be a writable array and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/crk_lc_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    base_ = dir_ + "/m";
  }
  void TearDown() override
  {
    // The files go first because rmdir removes empty directories only. A name listed twice, or
    // removed by a test already, just makes remove fail, which is ignored.
    for (const std::string &f : files_)
      std::remove(f.c_str());
    rmdir(dir_.c_str());
  }

  // Uses the library's own naming function, so files land where the routine looks for them; the
  // format is pinned separately by FileNamesPadTheStepAndTheLoadCase. Crack 3 and front 1 match
  // the calls in run() and run_kept().
  std::string name(int lc, const char *method, int step = 7)
  {
    char buf[512];
    crk_lc_info_name(buf, sizeof buf, base_.c_str(), step, lc, method, 3, 1);
    return buf;
  }
  // Writing the same load case and method again replaces the earlier file.
  void put(int lc, const Front &f, const char *method = "MInt")
  {
    files_.push_back(name(lc, method));
    write_info(files_.back(), f);
  }

  Result
  run(int num_lc, float max_ext = 0.5f, float paris_n = 3.0f, float sm = 0.0f, float flow = 1.0f)
  {
    Result r;
    // Taken before the call, so that storage a failing run does not release shows up in leaked.
    const unsigned base = get_alloc_cnt();
    testing::internal::CaptureStdout();
    r.ok = crk_ext_load_case(base_.c_str(), 7, 3, 1, num_lc, 1, max_ext, paris_n, 1e-3f, sm, flow,
                             &r.n, &r.pts, &r.K1, &r.K2);
    r.out = testing::internal::GetCapturedStdout();
    if (r.ok == 1) {
      utl_free(r.pts);
      utl_free(r.K1);
      utl_free(r.K2);
    }
    r.leaked = get_alloc_cnt() - base;
    return r;
  }

  // Runs and keeps copies of the returned arrays (the originals are released at once).
  Result run_kept(int num_lc, float max_ext = 0.5f, float paris_n = 3.0f)
  {
    Result r;
    testing::internal::CaptureStdout();
    r.ok = crk_ext_load_case(base_.c_str(), 7, 3, 1, num_lc, 1, max_ext, paris_n, 1e-3f, 0.0f, 1.0f,
                             &r.n, &r.pts, &r.K1, &r.K2);
    r.out = testing::internal::GetCapturedStdout();
    if (r.ok == 1) {
      // The copies must be made before the release below. After a failed run the members keep the
      // values of the previous one, so tests assert ok before reading them.
      pts_.assign(r.pts, r.pts + r.n);
      k1_.assign(r.K1, r.K1 + r.n);
      k2_.assign(r.K2, r.K2 + r.n);
      utl_free(r.pts);
      utl_free(r.K1);
      utl_free(r.K2);
    }
    return r;
  }

  // Distance moved by point p along the unit vector d, and the part across it.
  void expect_move(const Front &f, int p, const GeoPoint &d, double along)
  {
    // Needs a preceding successful run_kept() that returned more than p points.
    const GeoPoint &o = f.pts[size_t(p)], &q = pts_[size_t(p)];
    const double v[3] = {double(q.x) - o.x, double(q.y) - o.y, double(q.z) - o.z};
    // The projection is a length only because d is a unit vector.
    const double dot = v[0] * d.x + v[1] * d.y + v[2] * d.z;
    // The part across follows from Pythagoras. Rounding can make the difference slightly negative
    // for a move exactly along d, hence the clamp at zero before the root.
    const double across =
        std::sqrt(std::fmax(0.0, v[0] * v[0] + v[1] * v[1] + v[2] * v[2] - dot * dot));
    EXPECT_NEAR(dot, along, 2e-6) << "point " << p;
    EXPECT_NEAR(across, 0.0, 2e-6) << "point " << p;
  }

  std::string dir_, base_;
  std::vector<std::string> files_;
  std::vector<GeoPoint> pts_;
  std::vector<float> k1_, k2_;
};

TEST_F(CrkLoadCase, FileNamesPadTheStepAndTheLoadCase)
{
  struct Case {
    int step, lc;
    const char *want;
  } cases[] = {
      {7, 1, "b_STEP_07_lc_001_MInt_crk_3_frt_1.info"},
      {7, 9, "b_STEP_07_lc_009_MInt_crk_3_frt_1.info"},
      {7, 10, "b_STEP_07_lc_010_MInt_crk_3_frt_1.info"},
      {12, 99, "b_STEP_12_lc_099_MInt_crk_3_frt_1.info"},
      {0, 100, "b_STEP_00_lc_100_MInt_crk_3_frt_1.info"},
      {123, 1234, "b_STEP_123_lc_1234_MInt_crk_3_frt_1.info"},
  };
  for (const Case &c : cases) {
    char buf[128];
    // The return value is the length of the name without its terminator.
    EXPECT_EQ(crk_lc_info_name(buf, sizeof buf, "b", c.step, c.lc, "MInt", 3, 1),
              int(std::string(c.want).size()));
    EXPECT_STREQ(buf, c.want);
  }
  // Eight bytes hold seven characters and the terminator, yet the full length of 38 is returned,
  // which lets a caller detect truncation. Load cases count from 1, so 0 gives -1.
  char small[8];
  EXPECT_EQ(crk_lc_info_name(small, sizeof small, "b", 7, 9, "DCor", 3, 1), 38);
  EXPECT_STREQ(small, "b_STEP_");
  EXPECT_EQ(crk_lc_info_name(small, sizeof small, "b", 7, 0, "DCor", 3, 1), -1);
}

TEST_F(CrkLoadCase, PureModeOneMovesAlongE1ByThePowerOfTheKRatio)
{
  // e1 tilted out of the axes; the largest K_I moves max_ext, the others (K ratio)^n of it.
  Front f = front({1.0, 0.5, 0.25});
  // A tilted, right-handed basis (e3 = e1 x e2) shows mixed-up components that the default axes
  // could hide.
  f.e1 = {0.6f, 0.8f, 0.0f};
  f.e2 = {0.0f, 0.0f, 1.0f};
  f.e3 = {0.8f, -0.6f, 0.0f};
  put(1, f);
  const Result r = run_kept(1, 0.5f, 3.0f);
  ASSERT_EQ(r.ok, 1) << r.out;
  EXPECT_EQ(r.out, "");
  ASSERT_EQ(r.n, 3);
  expect_move(f, 0, f.e1, 0.5);
  // The exponent is 3: half the largest K_I gives 0.5^3 = 1/8 of 0.5, and a quarter gives 1/64 of
  // it.
  expect_move(f, 1, f.e1, 0.5 / 8.0);
  expect_move(f, 2, f.e1, 0.5 / 64.0);
  EXPECT_FLOAT_EQ(k1_[1], 0.5f);
  EXPECT_FLOAT_EQ(k2_[1], 0.0f);
}

TEST_F(CrkLoadCase, OnlyRisesAboveTheOpeningLevelGrowTheCrack)
{
  // Smax = 0 gives K_op = 0.255 K_max. Over the three load cases:
  //   point 0 rises to 1 once: growth 1 (the unit below);
  //   point 1 rises to 1, falls to 0.5 (nothing), rises 0.3 to 0.8 above K_op: 1.3;
  //   point 2 rises twice below K_op (nothing), then 0.8 to 1: 0.8;
  //   point 3 never has K_I above 0: it stays.
  put(1, front({1.0, 1.0, 0.1, 0.0}));
  put(2, front({1.0, 0.5, 0.2, -1.0}));
  put(3, front({1.0, 0.8, 1.0, -0.5}));
  const Result r = run_kept(3, 0.65f);
  ASSERT_EQ(r.ok, 1) << r.out;
  ASSERT_EQ(r.n, 4);
  // Supplies only the starting points and e1; its factors are not used.
  const Front f = front({0, 0, 0, 0});
  // Point 1 has the largest growth, 1.3, and so moves the full 0.65. One unit is then 0.65 / 1.3 =
  // 0.5: point 0 moves 0.5 and point 2 moves 0.8 * 0.5 = 0.4.
  expect_move(f, 0, f.e1, 0.65 / 1.3);
  expect_move(f, 1, f.e1, 0.65);
  expect_move(f, 2, f.e1, 0.65 * 0.8 / 1.3);
  expect_move(f, 3, f.e1, 0.0);
  // The largest K_I of each point over the three load cases.
  const float want_k1[4] = {1.0f, 1.0f, 1.0f, 0.0f};
  for (int p = 0; p < 4; p++) {
    EXPECT_FLOAT_EQ(k1_[size_t(p)], want_k1[p]) << p;
    EXPECT_FLOAT_EQ(k2_[size_t(p)], 0.0f) << p;
  }
}

TEST_F(CrkLoadCase, MixedModeTurnsByTheKinkAngle)
{
  // K_II = +1 and -1 at K_I = 1 turn by -/+ 2 atan(1/2), whose cosine is 0.6: the second
  // takes the other root of the criterion. The K_II maximum starts from 0.
  put(1, front({1.0, 1.0}, {1.0, -1.0}));
  const Result r = run_kept(1, 0.5f);
  ASSERT_EQ(r.ok, 1) << r.out;
  const Front f = front({0, 0});
  // With tan(a/2) = 1/2 the cosine is (1 - 1/4) / (1 + 1/4) = 0.6 and the sine 0.8. A positive
  // K_II turns the front towards -e2. Both points have the same K_I and both move the full
  // distance.
  expect_move(f, 0, {0.6f, -0.8f, 0.0f}, 0.5);
  expect_move(f, 1, {0.6f, 0.8f, 0.0f}, 0.5);
  EXPECT_FLOAT_EQ(k2_[0], 1.0f);
  EXPECT_FLOAT_EQ(k2_[1], 0.0f);
}

TEST_F(CrkLoadCase, KinkAngleFollowsTheHoopStressCriterion)
{
  // Where the first root lies within 1.22 rad, and wherever K_II < 0 (other root), the angle is
  // the maximum hoop stress angle; for a nearly pure mode II with K_II > 0 the other root
  // (opposite sign) is taken.
  struct Case {
    double KI, KII;
  } hoop[] = {{1, 0.5}, {1, 2}, {1, -0.3}, {1, -10}, {0.2, 1}, {0.05, -1}};
  for (const Case &c : hoop) {
    double KI = c.KI, KII = c.KII;
    // The routine takes a table of row pointers, one per load case; here each table is a single
    // row with a single value.
    const double *ki = &KI, *kii = &KII;
    double ex, ey, k1, k2;
    FindExtension(1.0, 2.0, 3.0, 1.0, 0.0, 1, 0, &ki, &kii, &ex, &ey, &k1, &k2);
    // atan2 gives radians while MaxHoopStressAngle gives degrees.
    EXPECT_NEAR(std::atan2(ey, ex) * 180.0 / kPi, MaxHoopStressAngle(KI, KII), 1e-6)
        << KI << " " << KII;
  }
  double KI = 0.01, KII = 1.0;
  const double *ki = &KI, *kii = &KII;
  double ex, ey, k1, k2;
  FindExtension(1.0, 2.0, 3.0, 1.0, 0.0, 1, 0, &ki, &kii, &ex, &ey, &k1, &k2);
  // With K_II = 1 the first root is 2 atan(-0.7046) = -1.228 rad, just past the 1.22 limit, so the
  // other one, 2 atan(0.7096) = 1.234 rad, is expected.
  const double other = 2.0 * std::atan(0.25 * std::sqrt(KI * KI + 8.0) + 0.25 * KI);
  EXPECT_NEAR(std::atan2(ey, ex), other, 1e-9);
  EXPECT_GT(other, 1.22);
  // kii still points at KII, so this changes the input of the next call. Without K_II the
  // direction must be exactly straight ahead, with no rounding left in ey.
  KII = 0.0;
  FindExtension(1.0, 2.0, 3.0, 1.0, 0.0, 1, 0, &ki, &kii, &ex, &ey, &k1, &k2);
  EXPECT_EQ(ey, 0.0);
  EXPECT_GT(ex, 0.0);
}

TEST_F(CrkLoadCase, ClosureFactorOfThePlasticityModel)
{
  // The expected values are 1 - A cos(90 degrees * ratio)^(1/alpha), with A = 0.255 for alpha 3
  // and 0.535 for alpha 1. A ratio of 1/3 gives cos 30 = sqrt(3)/2, 1/2 gives sqrt(0.5) and 2/3
  // gives 0.5.
  struct Case {
    double alpha, ratio, want;
  } cases[] = {
      {3.0, 0.0, 0.745},
      {3.0, 1.0 / 3.0, 1.0 - 0.255 * std::cbrt(std::sqrt(3.0) / 2.0)},
      {3.0, 0.5, 1.0 - 0.255 * std::cbrt(std::sqrt(0.5))},
      {3.0, 2.0 / 3.0, 1.0 - 0.255 * std::cbrt(0.5)},
      {1.0, 0.0, 1.0 - 0.535},
  };
  for (const Case &c : cases) {
    // The ratio is that of the third argument to the second; the common scale of 2 must cancel.
    EXPECT_NEAR(ComputeKopFactor(c.alpha, 2.0, 2.0 * c.ratio), c.want, 1e-9) << c.ratio;
  }
}

TEST_F(CrkLoadCase, MIntFilesComeBeforeDCorFiles)
{
  // Both kinds for load case 1: the MInt one is read (point 0 has the larger K_I there).
  put(1, front({1.0, 0.5}), "MInt");
  put(1, front({0.5, 1.0}), "DCor");
  const Front f = front({0, 0});
  Result r = run_kept(1, 0.5f);
  ASSERT_EQ(r.ok, 1) << r.out;
  // Had the DCor file been read, point 0 would have moved only 0.5 / 8.
  expect_move(f, 0, f.e1, 0.5);
  EXPECT_EQ(r.out, "");

  // Load case 2 only as DCor: each reader says so and takes it.
  put(2, front({0.5, 2.0}), "DCor");
  r = run_kept(2, 0.5f);
  ASSERT_EQ(r.ok, 1) << r.out;
  EXPECT_EQ(r.out,
            "Error opening info file: " + name(2, "MInt") + "; try " + name(2, "DCor") + "\n");
  EXPECT_FLOAT_EQ(k1_[1], 2.0f);

  // Load case 1 is opened twice, once for the crack geometry and once for its factors, so its
  // fallback is reported twice in slightly different words. Load case 2 is opened for its factors
  // alone.
  std::remove(name(1, "MInt").c_str());
  r = run_kept(2, 0.5f);
  ASSERT_EQ(r.ok, 1) << r.out;
  const std::string try1 = name(1, "MInt") + "; try " + name(1, "DCor") + "\n";
  EXPECT_EQ(r.out, "Error opening file: " + try1 + "Error opening info file: " + try1 +
                       "Error opening info file: " + name(2, "MInt") + "; try " + name(2, "DCor") +
                       "\n");
  // Both DCor files give point 0 a K_I of 0.5; the 1.0 of the removed MInt file must be gone.
  EXPECT_FLOAT_EQ(k1_[0], 0.5f);
}

TEST_F(CrkLoadCase, LaterFilesMayHoldMorePoints)
{
  put(1, front({1.0, 0.5}));
  // The first file fixes the number of points, so the third value, 9.0, must neither be returned
  // nor scale the growth. A later file with fewer points is refused, as the failure cases below
  // show.
  put(2, front({1.0, 0.5, 9.0}));
  const Result r = run_kept(2, 0.5f);
  ASSERT_EQ(r.ok, 1) << r.out;
  ASSERT_EQ(r.n, 2);
  EXPECT_FLOAT_EQ(k1_[0], 1.0f);
}

TEST_F(CrkLoadCase, FailuresSayWhyAndLeaveNothingBehind)
{
  // The last line printed by every failure below; the more specific messages come before it.
  const std::string fail = "ComputeSequenceLoadExtensions: returns false\n";
  auto sifs = [&](int lc) {
    return "Error reading SIFs from file: " + name(lc, "MInt") + "\nError building K tables\n" +
           fail;
  };
  auto tried = [&](int lc) { return name(lc, "MInt") + "; try " + name(lc, "DCor") + "\n"; };
  const std::string crack = "Error reading crack info file\n" + fail;
  const Front good = front({1.0, 0.8, 0.6});
  // Edits a copy, so that one case cannot alter the files of another.
  auto with = [&](auto edit) {
    Front f = good;
    edit(f);
    return f;
  };
  const Front closed = front({0.0, -1.0, 0.0});
  struct Case {
    const char *what;
    std::vector<std::optional<Front>> files; // load cases 1 to 3; none: no file
    std::string want;
  };
  // The geometry comes from load case 1 and the factors from every file, so the place of a defect
  // decides the message: a bad count in file 1 ends in the crack message, one in file 2 in the SIF
  // message naming that file.
  const Case cases[] = {
      {"missing SIF block",
       {good, with([](Front &f) { f.omit = "MIIISIF"; }), good},
       "MIIISIF not found in info file\n" + sifs(2)},
      {"missing crack block",
       {with([](Front &f) { f.omit = "FRTDIST"; }), good, good},
       "FRTDIST not found in info file\n" + crack},
      {"missing basis",
       {with([](Front &f) { f.omit = "LOCBASIS"; }), good, good},
       "LOCBASIS not found in info file\n" + crack},
      {"fewer points", {good, good, front({1.0, 0.8})}, sifs(3)},
      {"short block", {good, with([](Front &f) { f.short_block = 2; }), good}, sifs(2)},
      {"zero count", {with([](Front &f) { f.count = "0"; }), good, good}, crack},
      {"negative count", {with([](Front &f) { f.count = "-3"; }), good, good}, crack},
      {"word count", {with([](Front &f) { f.count = "three"; }), good, good}, crack},
      {"count beyond the file",
       {with([](Front &f) { f.count = "2000000000"; }), good, good},
       crack},
      {"count with a tail", {good, with([](Front &f) { f.count = "3 x"; }), good}, sifs(2)},
      {"no K_I above 0", {closed, closed, closed}, "Maximum extension is 0\n" + fail},
      {"no later file",
       {good, good, std::nullopt},
       "Error opening info file: " + tried(3) + "Error opening file: " + name(3, "DCor") +
           "\nError building K tables\n" + fail},
      {"no first file",
       {std::nullopt, good, good},
       "Error opening file: " + tried(1) + "Error opening file: " + name(1, "DCor") + "\n" + fail},
  };
  for (const Case &c : cases) {
    for (int lc = 1; lc <= 3; lc++) {
      // Clears the previous case's file; otherwise an entry without a file would find the old one.
      // No DCor file is written in this test, so the fallback fails too.
      std::remove(name(lc, "MInt").c_str());
      if (c.files[size_t(lc - 1)])
        put(lc, *c.files[size_t(lc - 1)]);
    }
    const Result r = run(3);
    EXPECT_EQ(r.ok, 0) << c.what;
    // The outputs must still hold the sentinels set by Result.
    EXPECT_EQ(r.n, -7) << c.what;
    EXPECT_EQ(r.pts, nullptr) << c.what;
    EXPECT_EQ(r.out, c.want) << c.what;
    EXPECT_EQ(r.leaked, 0u) << c.what;
  }

  // Smax at the flow stress leaves the closure factor undefined: refused, not NaN points.
  for (int lc = 1; lc <= 3; lc++)
    put(lc, good);
  Result r = run(3, 0.5f, 3.0f, 1.0f, 1.0f);
  EXPECT_EQ(r.ok, 0);
  EXPECT_EQ(r.out, "Extension is not a finite number\n" + fail);
  EXPECT_EQ(r.leaked, 0u);
  r = run(0);
  EXPECT_EQ(r.ok, 0);
  EXPECT_EQ(r.out, fail);
  // The same files succeed with a proper stress ratio, and all storage comes back.
  r = run(3, 0.5f, 3.0f, 0.5f, 1.0f);
  EXPECT_EQ(r.ok, 1) << r.out;
  EXPECT_EQ(r.n, 3);
  EXPECT_EQ(r.leaked, 0u);
}

TEST_F(CrkLoadCase, ReadersLeaveTheirOutputsUntouchedOnFailure)
{
  put(1, front({1.0, 0.5}));
  FILE *fp = std::fopen(name(1, "MInt").c_str(), "r");
  ASSERT_NE(fp, nullptr);
  CrkLcCrackData d{};
  ASSERT_EQ(ReadCrackData(fp, &d), 1);
  EXPECT_EQ(d.n, 2);
  EXPECT_DOUBLE_EQ(d.basis[0], -1.0); // e1 negated
  // The arrays are flat. The basis has nine values per point, e1 first, so index 4 is the y
  // component of e2; pts has three, so index 3 is the x of point 1.
  EXPECT_DOUBLE_EQ(d.basis[4], 1.0);
  EXPECT_DOUBLE_EQ(d.dist[1], 1.0);
  EXPECT_DOUBLE_EQ(d.pts[3], 1.0);
  FreeCrackData(&d);
  // The previous read has moved the stream on, and the next one has to start at the point count.
  std::rewind(fp);
  // The 7s reveal whether a refused read has touched KI.
  double KI[3] = {7, 7, 7}, KII[3], KIII[3];
  EXPECT_EQ(ReadSifs(fp, 3, KI, KII, KIII), 0); // the file holds 2
  EXPECT_EQ(KI[0], 7.0);
  std::rewind(fp);
  ASSERT_EQ(ReadSifs(fp, 2, KI, KII, KIII), 1);
  EXPECT_EQ(KI[1], 0.5);
  std::fclose(fp);

  const char *mint[2] = {"/nonexistent/a", "/nonexistent/b"};
  const std::string real = name(1, "MInt");
  const char *both[2] = {real.c_str(), "/nonexistent/b"};
  CrkLcKtables t{};
  testing::internal::CaptureStdout();
  // The result is minus the index of the load case that failed, counted from 0, so 0 here reports
  // a failure at the first one.
  EXPECT_EQ(BuildKtables(2, mint, mint, 2, &t), 0);  // load case 0
  // The first file is read before the second fails, yet the table must still come back empty.
  EXPECT_EQ(BuildKtables(2, both, both, 2, &t), -1); // load case 1
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(t.KI, nullptr);
}

} // namespace
