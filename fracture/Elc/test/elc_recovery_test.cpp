#include "Elc/elc_B20.h"
#include "Elc/elc_P13.h"
#include "Elc/elc_W15.h"
#include "Err/err_pckg.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

using StrainFn = int (*)(double, double, double, const DVec *, const DVec *, Tensor *);
using NodalFn = int (*)(const DVec *, const DVec *, Tensor *);
using SmoothFn = int (*)(const double *, double *);

struct Chain {
  const char *name;
  Mesh_type code;
  int nodes;
  StrainFn int_strain;
  NodalFn nodal_strain;
  SmoothFn smooth;
  const char *file_name;
  const char *open_text;
  const char *read_text;
};

const Chain kChains[] = {
    {"B20", B20, 20, IntStrainB20, NodalStrainB20, SmoothRespB20, "smooth_B20.dat",
     "elc_B20, SmoothRespB20:  can not open\n", "elc_B20, SmoothRespB20:  problem\n"},
    {"P13", P13, 13, IntStrainP13, NodalStrainP13, SmoothRespP13, "smooth_P13.dat",
     "elc_P13, SmoothRespP13:  can not open\n", "elc_P13, SmoothRespP13:  problem\n"},
};

// Node positions of the unit element of a class.
std::vector<DVec>
unit_nodes(Mesh_type code, int n)
{
  elc_Init();
  std::vector<DVec> x(20, DVec{0, 0, 0});
  for (int k = 0; k < n; k++)
    elem_class[code].nat_coord_at_node(k, &x[k].x, &x[k].y, &x[k].z);
  return x;
}

// The unit element moved by x -> M x + c, then every node jiggled: a curved, skewed element.
std::vector<DVec>
distorted_nodes(Mesh_type code, int n, unsigned seed)
{
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> jiggle(-0.08, 0.08);
  const double M[3][3] = {{1.3, 0.2, -0.1}, {0.1, 0.9, 0.3}, {-0.2, 0.1, 1.1}};
  std::vector<DVec> x = unit_nodes(code, n);
  for (int k = 0; k < n; k++) {
    double p[3] = {x[k].x, x[k].y, x[k].z}, q[3];
    for (int i = 0; i < 3; i++)
      q[i] = M[i][0] * p[0] + M[i][1] * p[1] + M[i][2] * p[2] + 0.5 * i + jiggle(gen);
    x[k] = {q[0], q[1], q[2]};
  }
  return x;
}

// u = A x + b at every node.
std::vector<DVec>
linear_field(const std::vector<DVec> &x, const double A[3][3])
{
  std::vector<DVec> u(x.size());
  for (size_t k = 0; k < x.size(); k++) {
    double p[3] = {x[k].x, x[k].y, x[k].z};
    double v[3];
    for (int i = 0; i < 3; i++)
      v[i] = A[i][0] * p[0] + A[i][1] * p[1] + A[i][2] * p[2] + 0.01 * (i + 1);
    u[k] = {v[0], v[1], v[2]};
  }
  return u;
}

const double kA[3][3] = {{0.011, -0.004, 0.007}, {0.003, -0.009, 0.002}, {-0.005, 0.006, 0.013}};

Tensor
strain_of_A()
{
  return {kA[0][0],           kA[1][1], kA[2][2], kA[0][1] + kA[1][0], kA[0][2] + kA[2][0],
          kA[1][2] + kA[2][1]};
}

void
expect_tensor(const Tensor &got, const Tensor &want, double tol)
{
  EXPECT_NEAR(got.xx, want.xx, tol);
  EXPECT_NEAR(got.yy, want.yy, tol);
  EXPECT_NEAR(got.zz, want.zz, tol);
  EXPECT_NEAR(got.xy, want.xy, tol);
  EXPECT_NEAR(got.xz, want.xz, tol);
  EXPECT_NEAR(got.yz, want.yz, tol);
}

// Linear extrapolation from the 2 x 2 x 2 Gauss points to the corners of their octants, as
// the file stores it (column after column): exact for every trilinear field.
std::vector<double>
extrapolation_matrix()
{
  elc_Init();
  double r[8], s[8], t[8], w[8];
  elem_class[B8].gauss_vals(8, r, s, t, w);
  const double same = (1.0 + std::sqrt(3.0)) / 2.0, other = (1.0 - std::sqrt(3.0)) / 2.0;
  std::vector<double> m(64);
  for (int p = 0; p < 8; p++)
    for (int j = 0; j < 8; j++) {
      double v = 1.0;
      for (auto *g : {r, s, t})
        v *= (g[p] > 0) == (g[j] > 0) ? same : other;
      m[p + 8 * j] = v;
    }
  return m;
}

void
write_numbers(const fs::path &file, const std::vector<double> &v)
{
  FILE *fp = fopen(file.c_str(), "w");
  ASSERT_NE(fp, nullptr);
  for (double x : v)
    fprintf(fp, "%.17e\n", x);
  fclose(fp);
}

// Runs the body inside a fresh temporary current directory and returns to the old one.
class InTempDir {
public:
  explicit InTempDir(const char *tag)
  {
    old_ = fs::current_path();
    dir_ = fs::temp_directory_path() / (std::string("elc_") + tag + "_" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    fs::current_path(dir_);
  }
  ~InTempDir()
  {
    leave();
  }
  // Back to the old directory, the temporary one removed. A death test's child calls it before
  // it exits, since exiting runs no destructor of the objects on the stack.
  void leave()
  {
    if (dir_.empty())
      return;
    fs::current_path(old_);
    fs::remove_all(dir_);
    dir_.clear();
  }
  const fs::path &dir() const
  {
    return dir_;
  }

private:
  fs::path old_, dir_;
};

TEST(ElcRecovery, PointStrainIsExactForALinearField)
{
  for (const auto &ch : kChains) {
    SCOPED_TRACE(ch.name);
    for (unsigned seed : {1u, 2u, 3u}) {
      auto x = distorted_nodes(ch.code, ch.nodes, seed);
      auto u = linear_field(x, kA);
      for (const auto &p : {std::array<double, 3>{0, 0, 0},
                            {0.5, -0.3, 0.8},
                            {-0.7, 0.9, -0.2},
                            {0.99, -0.99, 0.99}}) {
        Tensor e;
        ASSERT_EQ(ch.int_strain(p[0], p[1], p[2], u.data(), x.data(), &e), 1);
        expect_tensor(e, strain_of_A(), 1e-13);
      }
    }
  }
}

TEST(ElcRecovery, JacobianOfAnAffineBrickIsItsMatrix)
{
  // x = M (r, s, t) + c: row i of the Jacobian is d x / d(natural i), column j of M.
  const double M[3][3] = {{2.0, 0.5, 0.0}, {0.0, 1.5, -0.25}, {0.3, 0.0, 0.75}};
  auto x = unit_nodes(B20, 20);
  for (auto &p : x)
    p = {M[0][0] * p.x + M[0][1] * p.y + M[0][2] * p.z + 1.0,
         M[1][0] * p.x + M[1][1] * p.y + M[1][2] * p.z - 2.0,
         M[2][0] * p.x + M[2][1] * p.y + M[2][2] * p.z};
  double dr[20], ds[20], dt[20], jac[3][3];
  elem_class[B20].shape_func_deriv(0.3, -0.6, 0.1, dr, ds, dt);
  ASSERT_EQ(JacobianB20(dr, ds, dt, x.data(), jac), 1);
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++)
      EXPECT_NEAR(jac[i][j], M[j][i], 1e-14);
}

TEST(ElcRecovery, BMatrixLayoutAndSingularElements)
{
  auto x = distorted_nodes(P13, 13, 7u);
  double b[6][60];
  for (auto &row : b)
    for (double &v : row)
      v = 99.0;
  ASSERT_EQ(BMatrixP13(0.2, 0.1, -0.3, x.data(), b), 1);
  // The pyramid's work-space entries carry no columns.
  for (int k = 13; k < 20; k++)
    for (int i = 0; i < 6; i++)
      for (int col : {k, 20 + k, 40 + k})
        EXPECT_EQ(b[i][col], 0.0);
  // Normal rows see one displacement direction only.
  for (int k = 0; k < 20; k++) {
    EXPECT_EQ(b[0][20 + k], 0.0);
    EXPECT_EQ(b[1][k], 0.0);
    EXPECT_EQ(b[2][20 + k], 0.0);
    EXPECT_EQ(b[5][k], 0.0);
  }

  // The apex of a pyramid and a flattened brick have no strain: the chain says so.
  Tensor e = {1, 2, 3, 4, 5, 6};
  auto u = linear_field(x, kA);
  EXPECT_EQ(IntStrainP13(-1.0, 0.2, 0.3, u.data(), x.data(), &e), 0);
  EXPECT_EQ(e.xx, 1.0);
  std::vector<DVec> flat = unit_nodes(B20, 20);
  for (auto &p : flat)
    p.z = 0.0;
  EXPECT_EQ(BMatrixB20(0.1, 0.2, 0.3, flat.data(), b), 0);
  EXPECT_EQ(IntStrainB20(0.1, 0.2, 0.3, u.data(), flat.data(), &e), 0);
  EXPECT_EQ(e.yz, 6.0);
}

// The smoothing matrix is loaded once per process, so the whole life of the file is watched
// in a process of its own.
std::vector<std::string> reports;

void
record_report(const char *report)
{
  reports.emplace_back(report);
}

bool
contains(const std::string &s, const std::string &part)
{
  return s.find(part) != std::string::npos;
}

// Walks one chain through a missing, a short and a good file; the exit code counts failures.
[[noreturn]] void
smoothing_file_life(const Chain &ch)
{
  InTempDir tmp(ch.name);
  err_user_action_routine(record_report);
  err_report_control(ERR_USER_ROUTINE, ERR_USER_ROUTINE, ERR_USER_ROUTINE);
  int bad = 0;
  auto check = [&](bool ok, const char *what) {
    if (!ok) {
      fprintf(stderr, "failed: %s\n", what);
      bad++;
    }
  };
  double rgp[8] = {1, 2, 3, 4, 5, 6, 7, 8}, rnd[20];
  for (double &v : rnd)
    v = -1;

  check(ch.smooth(rgp, rnd) == 0, "missing file fails");
  check(reports.size() == 1, "one report");
  check(!reports.empty() && contains(reports[0], "ELC-I-FILE_OPEN_ERR") &&
            contains(reports[0], ch.open_text) &&
            contains(reports[0], "file with the smoothing data."),
        "open report text");
  check(rnd[0] == -1 && rnd[19] == -1, "nothing written");

  std::vector<double> m(64, 0.0);
  for (int p = 0; p < 8; p++)
    m[p + 8 * p] = 1.0; // identity: each corner takes its own Gauss point
  write_numbers(tmp.dir() / ch.file_name, std::vector<double>(m.begin(), m.end() - 1));
  check(ch.smooth(rgp, rnd) == 0, "short file fails");
  check(reports.size() == 2 && contains(reports[1], "ELC-I-FILE_OPEN_ERR") &&
            contains(reports[1], ch.read_text) &&
            contains(reports[1], "reading file with the smoothing data."),
        "short-file report text");
  check(rnd[0] == -1, "nothing written after a short read");

  write_numbers(tmp.dir() / ch.file_name, m);
  check(ch.smooth(rgp, rnd) == 1, "full file loads");
  const int corner[8] = {0, 2, 6, 4, 12, 14, 18, 16};
  for (int p = 0; p < 8; p++)
    check(rnd[corner[p]] == rgp[p], "corner value");
  check(rnd[1] == 1.5 && rnd[8] == 3.0 && rnd[19] == 6.0 && rnd[15] == 7.0, "mid-edge means");

  // Loaded once: a changed or vanished file no longer matters.
  write_numbers(tmp.dir() / ch.file_name, std::vector<double>(64, 5.0));
  check(ch.smooth(rgp, rnd) == 1 && rnd[0] == 1.0, "matrix kept");
  fs::remove(tmp.dir() / ch.file_name);
  check(ch.smooth(rgp, rnd) == 1 && rnd[4] == 4.0, "works without the file");
  check(reports.size() == 2, "no further reports");
  tmp.leave();
  std::exit(bad ? 1 : 0);
}

[[noreturn]] void
nodal_strain_without_file()
{
  InTempDir tmp("nofile");
  err_report_control(0, 0, 0);
  auto x = distorted_nodes(B20, 20, 4u);
  auto u = linear_field(x, kA);
  Tensor e[20];
  for (auto &v : e)
    v = {7, 7, 7, 7, 7, 7};
  bool ok = NodalStrainB20(u.data(), x.data(), e) == 0 && e[0].xx == 7 && e[19].yz == 7;
  tmp.leave();
  std::exit(ok ? 0 : 1);
}

TEST(ElcRecovery, SmoothingFileIsReportedUntilItCanBeRead)
{
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (const auto &ch : kChains) {
    SCOPED_TRACE(ch.name);
    EXPECT_EXIT(smoothing_file_life(ch), testing::ExitedWithCode(0), "");
  }
}

TEST(ElcRecovery, NodalStrainFailsWithoutTheSmoothingFile)
{
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(nodal_strain_without_file(), testing::ExitedWithCode(0), "");
}

TEST(ElcRecovery, NodalStrainOfALinearFieldIsItsStrainAtEveryNode)
{
  InTempDir tmp("nodal");
  auto m = extrapolation_matrix();
  for (const auto &ch : kChains)
    write_numbers(tmp.dir() / ch.file_name, m);
  for (const auto &ch : kChains) {
    SCOPED_TRACE(ch.name);
    auto x = distorted_nodes(ch.code, ch.nodes, 11u);
    auto u = linear_field(x, kA);
    Tensor e[20];
    ASSERT_EQ(ch.nodal_strain(u.data(), x.data(), e), 1);
    for (int k = 0; k < 20; k++)
      expect_tensor(e[k], strain_of_A(), 1e-12);
  }
}

TEST(ElcRecovery, NodalStrainOfAQuadraticFieldOnAStraightBrickIsExact)
{
  // On an affine brick a quadratic displacement has a strain linear in r, s, t, which the
  // extrapolation and the mid-edge means reproduce exactly at every node.
  InTempDir tmp("quadratic");
  write_numbers(tmp.dir() / "smooth_B20.dat", extrapolation_matrix());
  auto x = unit_nodes(B20, 20);
  for (auto &p : x)
    p = {2.0 * p.x + 0.3 * p.y, 1.5 * p.y - 0.2 * p.z, 0.1 * p.x + p.z};
  // u = (x^2, x y, z^2 + y): strain (2x, x, 2z, y, 0, 1).
  std::vector<DVec> u(20);
  for (int k = 0; k < 20; k++)
    u[k] = {x[k].x * x[k].x, x[k].x * x[k].y, x[k].z * x[k].z + x[k].y};
  Tensor e[20];
  ASSERT_EQ(NodalStrainB20(u.data(), x.data(), e), 1);
  for (int k = 0; k < 20; k++) {
    SCOPED_TRACE(k);
    expect_tensor(e[k], {2 * x[k].x, x[k].x, 2 * x[k].z, x[k].y, 0.0, 1.0}, 1e-12);
  }
}

TEST(ElcRecovery, StressIsDTimesStrain)
{
  // Isotropic D for E = 1000, nu = 0.25: lambda = 400, mu = 400.
  double D[6][6] = {};
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++)
      D[i][j] = i == j ? 1200.0 : 400.0;
  for (int i = 3; i < 6; i++)
    D[i][i] = 400.0;
  Tensor e[20], s[20];
  for (int k = 0; k < 20; k++)
    e[k] = {0.001 * k, 0.002, 0.0, 0.003, -0.001 * k, 0.0};
  for (auto fn : {NodalStressB20, NodalStressP13}) {
    ASSERT_EQ(fn(e, D, s), 1);
    for (int k = 0; k < 20; k++) {
      double tr = e[k].xx + e[k].yy + e[k].zz;
      expect_tensor(s[k],
                    {400 * tr + 800 * e[k].xx, 400 * tr + 800 * e[k].yy, 400 * tr + 800 * e[k].zz,
                     400 * e[k].xy, 400 * e[k].xz, 400 * e[k].yz},
                    1e-12);
    }
  }
}

TEST(ElcRecovery, WedgeChainIsNotAvailable)
{
  DVec x[20] = {}, u[20] = {};
  double jac[3][3] = {{5}}, b[6][60] = {{5}}, rgp[8] = {}, rnd[20] = {5};
  double D[6][6] = {};
  double d[20] = {};
  Tensor e = {5, 5, 5, 5, 5, 5}, n[20] = {{5, 5, 5, 5, 5, 5}};
  EXPECT_EQ(BMatrixW15(0, 0, 0, x, b), 0);
  EXPECT_EQ(JacobianW15(d, d, d, x, jac), 0);
  EXPECT_EQ(SmoothRespW15(rgp, rnd), 0);
  EXPECT_EQ(IntStrainW15(0, 0, 0, u, x, &e), 0);
  EXPECT_EQ(NodalStrainW15(u, x, n), 0);
  EXPECT_EQ(IntStressW15(&e, D, &e), 0);
  EXPECT_EQ(NodalStressW15(n, D, n), 0);
  EXPECT_EQ(jac[0][0], 5.0);
  EXPECT_EQ(b[0][0], 5.0);
  EXPECT_EQ(rnd[0], 5.0);
  EXPECT_EQ(e.xx, 5.0);
  EXPECT_EQ(n[0].xx, 5.0);
}

} // namespace
