// Whole solves through the run frame, then values inside the body from the solved boundary:
// the thick-walled sphere of the program checks against Lame's closed form.
#include "main/tul_args.h"
#include "main/tul_run.h"

#include "base/tul_error.h"
#include "element/ce_dispatch.h"
#include "element/ce_geometry.h"
#include "equations/gm_facade.h"
#include "equations/mm_manager.h"
#include "model/cd_bodyload.h"
#include "model/cd_colloc.h"
#include "model/cd_domain.h"
#include "model/cd_mesh.h"
#include "model/cd_nodal.h"
#include "model/cd_points.h"
#include "model/cd_queries.h"
#include "model/cd_results.h"
#include "model/ce_element.h"
#include "tests/solver/exact/tul_crack_decks.h"
#include "tests/solver/exact/tul_decks.h"
#include "vec/tul_vec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#include <unistd.h>

namespace {

// The decks made, with the result files the solver writes beside them, are removed when the
// process ends.
struct ScratchFiles {
  std::set<std::string> bases; // deck names without ".tul"
  ~ScratchFiles()
  {
    for (const std::string &b : bases)
      for (const char *ext : {".tul", ".q.con", ".q.tulout"})
        std::remove((b + ext).c_str());
  }
};
ScratchFiles scratch_files;

// Each test runs in a process of its own, possibly beside the others: decks and their result
// files carry the process id so that no two runs share a file.
std::string
scratch_deck(const std::string &name)
{
  const std::string base =
      std::string(::testing::TempDir()) + name + "_" + std::to_string(getpid());
  scratch_files.bases.insert(base);
  return base + ".tul";
}

// Runs the program phases on the deck file with the words (program name first) and "-file";
// solver output goes to a scratch stream.
void
run_deck(const std::string &deck, std::vector<std::string> words)
{
  words.push_back("-file");
  words.push_back(deck);
  std::vector<const char *> argv;
  for (const std::string &w : words)
    argv.push_back(w.c_str());
  TulArgs args;
  tul_default_args(&args);
  ASSERT_EQ(parse_args(static_cast<int>(argv.size()), argv.data(), &args), 1);
  FILE *out = tmpfile();
  tul_set_output(out);
  initialize_tul();
  const int ok = process_commands(&args);
  tul_set_output(nullptr);
  fclose(out);
  ASSERT_EQ(ok, 1);
}

// Writes the mesh's deck and solves it.
void
solve_deck(const Mesh &mesh, const std::string &name, std::vector<std::string> words)
{
  const std::string deck = scratch_deck(name);
  ASSERT_TRUE(write_deck(mesh, deck.c_str()));
  run_deck(deck, words);
}

int
error_count_now()
{
  int n = 0;
  get_error_count(&n);
  return n;
}

double
radial(const double v[3], const double n[3])
{
  return v[0] * n[0] + v[1] * n[1] + v[2] * n[2];
}

// sigma (9 values, symmetric) contracted with a and b.
double
contract(const double s[9], const double a[3], const double b[3])
{
  double r = 0.0;
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++)
      r += a[i] * s[i + 3 * j] * b[j];
  return r;
}

class TulPoints : public ::testing::Test {
protected:
  static void SetUpTestSuite()
  {
    solve_deck(sphere_mesh(3, true), "lame", {"tul_gauss", "quad"});
  }
};

TEST_F(TulPoints, LameSphereInsideAgreesWithTheClosedForm)
{
  // Radii 1.2, 1.5, 1.8 along three directions inside the octant.
  const double dirs[3][3] = {{0.6, 0.64, 0.48}, {0.2, 0.3, 0.93}, {0.9, 0.3, 0.316}};
  double points[9][3];
  int k = 0;
  for (double r : {1.2, 1.5, 1.8})
    for (const auto &d : dirs) {
      const double len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
      for (int a = 0; a < 3; a++)
        points[k][a] = r * d[a] / len;
      k++;
    }
  double u[9][3], sigma[9][9];
  ASSERT_EQ(cd_disp_at_points(9, points, 1, u), 1);
  ASSERT_EQ(cd_stress_at_points(9, points, 1, sigma), 1);
  for (int i = 0; i < 9; i++) {
    const Vec x{points[i][0], points[i][1], points[i][2]};
    const Exact e = sphere_exact(x);
    const Vec n = unit(x);
    const double nn[3] = {n.x, n.y, n.z};
    const Vec t1v = unit(cross(n, Vec{0, 0, 1}));
    const double t1[3] = {t1v.x, t1v.y, t1v.z};
    const double ur = norm(e.u);
    const double srr = contract(&e.sigma[0][0], nn, nn), stt = contract(&e.sigma[0][0], t1, t1);
    const double r = norm(x);
    EXPECT_NEAR(radial(u[i], nn), ur, 0.01 * ur) << "r = " << r;
    EXPECT_NEAR(contract(sigma[i], nn, nn), srr, 0.01 * std::fabs(srr)) << "r = " << r;
    EXPECT_NEAR(contract(sigma[i], t1, t1), stt, 0.01 * std::fabs(stt)) << "r = " << r;
    // No shear between the radial and hoop directions.
    EXPECT_NEAR(contract(sigma[i], nn, t1), 0.0, 0.01 * std::fabs(stt)) << "r = " << r;
  }
}

// Near the boundary: displacements at nodes moved a tenth of their approach vector inside,
// the traction on a sphere r = 1.5, the surface stresses at the collocation points of an inner
// element and the dumps of both point queries.
TEST_F(TulPoints, NodesCollocationPointsAndDumps)
{
  const CdModel *m = cd_model();
  int inner = 0, outer = 0;
  for (int node = 1; node <= m->node_count && (!inner || !outer); node++) {
    const Vec x{m->xyz[node][0], m->xyz[node][1], m->xyz[node][2]};
    if (x.x > 0.2 && x.y > 0.2 && x.z > 0.2) {
      if (std::fabs(norm(x) - inner_radius) < 1e-9 && !inner)
        inner = node;
      if (std::fabs(norm(x) - outer_radius) < 1e-9 && !outer)
        outer = node;
    }
  }
  ASSERT_TRUE(inner && outer);
  const int nodes[2] = {inner, outer};
  double u[2][3];
  ASSERT_EQ(cd_u_at_nodes(2, nodes, 0.1, u), 1);
  for (int i = 0; i < 2; i++) {
    const double *x = m->xyz[nodes[i]];
    const Vec xv{x[0], x[1], x[2]};
    const Vec n = unit(xv);
    const double nn[3] = {n.x, n.y, n.z};
    // The moved point lies within a tenth of an edge of the node, radially inward or outward.
    const double ur_node = norm(sphere_exact(xv).u);
    EXPECT_NEAR(radial(u[i], nn), ur_node, 0.03 * ur_node) << "node " << nodes[i];
  }
  int unused_node = 0;
  EXPECT_EQ(cd_u_at_nodes(1, &unused_node, 0.1, u), 0);
  // The solves of this binary share the run's error count: no test here may add to it.
  EXPECT_EQ(error_count_now(), 0);

  const double p[1][3] = {{0.9, 0.9, 0.6}}; // r = 1.4142...
  const Vec pv{p[0][0], p[0][1], p[0][2]};
  const Vec nv = unit(pv);
  const double normal[1][3] = {{nv.x, nv.y, nv.z}};
  double up[1][3], t[1][3];
  ASSERT_EQ(cd_ut_at_points(1, p, normal, 1, up, t), 1);
  const Exact e = sphere_exact(pv);
  double srr = 0.0;
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++)
      srr += normal[0][i] * e.sigma[i][j] * normal[0][j];
  for (int a = 0; a < 3; a++)
    EXPECT_NEAR(t[0][a], srr * normal[0][a], 0.01 * std::fabs(srr));

  // Element 1 lies on the inner surface: its points show the hoop stress of r = 1.
  int count = 0;
  double cp[16][3], cs[16][9];
  ASSERT_EQ(cd_colloc_stresses(1, &count, cp, cs), 1);
  EXPECT_EQ(count, cd_colloc()->count[1]);
  const double hoop = sphere_exact({inner_radius, 0, 0}).sigma[1][1];
  for (int i = 0; i < count; i++) {
    const Vec n = unit(Vec{cp[i][0], cp[i][1], cp[i][2]});
    const double nn[3] = {n.x, n.y, n.z};
    double trace = cs[i][0] + cs[i][4] + cs[i][8];
    EXPECT_NEAR(trace - contract(cs[i], nn, nn), 2.0 * hoop, 0.03 * hoop) << "point " << i;
  }
  EXPECT_EQ(cd_colloc_stresses(0, &count, cp, cs), 0);

  // The dumps print what the queries give, a line per point.
  char line[256];
  FILE *f = tmpfile();
  ASSERT_EQ(cd_dump_disp_at_points(f, 1, p, 1), 1);
  ASSERT_EQ(cd_dump_stress_at_points(f, 1, p, 1), 1);
  rewind(f);
  ASSERT_TRUE(fgets(line, sizeof line, f));
  double v[6];
  int index;
  ASSERT_EQ(
      sscanf(line, "%d %lf %lf %lf %lf %lf %lf", &index, v, v + 1, v + 2, v + 3, v + 4, v + 5), 7);
  EXPECT_EQ(index, 1);
  for (int a = 0; a < 3; a++)
    EXPECT_NEAR(v[3 + a], up[0][a], 1e-7 * norm(e.u));
  ASSERT_TRUE(fgets(line, sizeof line, f));
  EXPECT_EQ(strlen(line), 6u + 9u * 14u + 1u);
  fclose(f);

  // The sphere has no coincident points; the query of the nearest point finds the node's own.
  EXPECT_EQ(print_colloc_type(), 0);
  int pe = 0, pp = 0;
  double dist = -1.0;
  ASSERT_EQ(cd_nearest_colloc_to_node(inner, &pe, &pp, &dist), 1);
  EXPECT_LT(dist, 1e-12);
  EXPECT_EQ(cd_colloc()->node[pe][pp - 1], inner);
  EXPECT_EQ(cd_bi(1, p, nullptr, up, nullptr, CD_BI_DISPLACEMENT, nullptr, nullptr, 41), 0);
}

TEST(TulPointsSigns, FirstRunningSumAboveTheThreshold)
{
  const double cases[][4] = {{0, 0, 0, 0},
                             {1e-7, -2e-6, 0, -1},
                             {0, 5e-7, 6e-7, 1},
                             {-1, 2, 0, -1},
                             {1e-7, 1e-7, -1e-7, 0}};
  for (const auto &c : cases)
    EXPECT_EQ(vect_sign(c), static_cast<int>(c[3]));
}

// A cube heated by dT on its three symmetry planes and free elsewhere expands without
// stress: inside, u = alpha dT x and sigma = 0, which needs the thermal corrections of the
// point evaluation.
// Solves the stress-free cube with the extra records placed before the end of the model.
void
solve_cube_with(const std::string &name, const std::string &records, int divisions = 2)
{
  Mesh mesh = cube_mesh(divisions, true);
  for (Element &e : mesh.elements)
    for (auto &v : e.values)
      v[0] = v[1] = v[2] = 0.0;
  const std::string deck = scratch_deck(name);
  ASSERT_TRUE(write_deck(mesh, deck.c_str()));
  std::vector<std::string> lines;
  {
    FILE *f = fopen(deck.c_str(), "r");
    ASSERT_TRUE(f);
    char line[512];
    while (fgets(line, sizeof line, f))
      lines.push_back(line);
    fclose(f);
  }
  FILE *f = fopen(deck.c_str(), "w");
  for (const std::string &l : lines) {
    if (l == "cd_finish_domain\n")
      fputs(records.c_str(), f);
    fputs(l.c_str(), f);
  }
  fclose(f);
  run_deck(deck, {"tul_gauss", "quad"});
}

TEST(TulPointsHeated, FreeCubeExpandsWithoutStress)
{
  constexpr double alpha = 1e-3, dT = 10.0;
  char records[128];
  snprintf(records, sizeof records, "cd_region_alpha\n1 %.17g\ncd_fix_phi\n%.17g\n", alpha, dT);
  solve_cube_with("heated", records);
  const double points[3][3] = {{0.5, 0.5, 0.5}, {1.0, 1.4, 0.3}, {1.7, 0.6, 1.2}};
  double u[3][3], sigma[3][9], phi[3];
  ASSERT_EQ(cd_bi_at_points(3, points, 1, u, sigma, phi), 1);
  const double scale = young * alpha * dT;
  for (int i = 0; i < 3; i++) {
    EXPECT_NEAR(phi[i], dT, 1e-3 * dT) << i;
    for (int a = 0; a < 3; a++)
      EXPECT_NEAR(u[i][a], alpha * dT * points[i][a], 1e-3 * alpha * dT * cube_side) << i;
    for (int k = 0; k < 9; k++)
      EXPECT_NEAR(sigma[i][k], 0.0, 1e-3 * scale) << i << " " << k;
  }
  // Without a potential output the stress still takes the temperature's own part.
  double sigma_only[3][9];
  ASSERT_EQ(cd_stress_at_points(3, points, 1, sigma_only), 1);
  for (int i = 0; i < 3; i++)
    for (int k = 0; k < 9; k++)
      EXPECT_NEAR(sigma_only[i][k], sigma[i][k], 1e-9 * scale);
}

// A linear potential (no thermal expansion) is reproduced inside with its gradient.
TEST(TulPointsHeated, LinearPotentialInside)
{
  solve_cube_with("potential", "cd_linear_phi_field\n10 2 1 -0.5 0.25\n");
  const double points[3][3] = {{0.5, 0.5, 0.5}, {1.0, 1.4, 0.3}, {1.7, 0.6, 1.2}};
  double phi[3], grad[3][3];
  ASSERT_EQ(cd_phi_at_points(3, points, 1, phi, grad), 1);
  const double g[3] = {2.0, -1.0, 0.5};
  for (int i = 0; i < 3; i++) {
    const double exact = 10.0 + g[0] * points[i][0] + g[1] * points[i][1] + g[2] * points[i][2];
    EXPECT_NEAR(phi[i], exact, 1e-3 * 10.0) << i;
    for (int a = 0; a < 3; a++)
      EXPECT_NEAR(grad[i][a], g[a], 1e-3 * 2.0) << i << " " << a;
  }
}

// The rotation particular solution at the current element's point uv, the traction on the
// element's normal there; at node position (1-based) of the current element.
void
particular_at(const double uv[2], double u[3], double t[3])
{
  double x[3], xu[3], xv[3], n[CE_MAX_NODES], nu[CE_MAX_NODES], nv[CE_MAX_NODES], frame[9];
  ce_uv_to_q(uv, x, xu, xv, n, nu, nv, frame);
  rotate_field(uv, frame, u, t);
}

void
particular_at_node(int position, double u[3], double t[3])
{
  double uv[2];
  ce_uv_of_node(&position, uv);
  particular_at(uv, u, t);
}

// The centrifugal load's volume integral over the body, carried to the boundary by the rotation
// kernels, against the particular solution of the rotating body: at every displacement point x,
// c u_p + int T u_p - int U t_p = int over the body of U b, which the G_l integrals give. Then
// the two rotation right-side routines put minus those sums into the rows.
TEST(TulPointsRotation, RotationKernelsGiveTheVolumeIntegralOfTheCentrifugalLoad)
{
  solve_cube_with("spinning", "cd_region_rho\n1 1\ncd_define_omega\n0 0 10\n");
  const CdModel *m = cd_model();
  const CdColloc *c = cd_colloc();
  double largest = 0.0, worst = 0.0, total_b = 0.0;
  int points = 0;
  for (int r = 1; r <= m->element_count; r++) {
    if (m->active[r] <= 0)
      continue;
    for (int p = 0; p < c->count[r]; p++) {
      if (c->type[r][p] != 0)
        continue;
      ASSERT_EQ(cd_choose_region(c->region[r][p]), 1);
      double a[3] = {0, 0, 0}, b[3] = {0, 0, 0}, body[9] = {};
      for (int q = 1; q <= m->element_count; q++) {
        int s = 0;
        if (m->active[q] <= 0 || !colloc_element_check(p + 1, r, 0, q, &s))
          continue;
        ASSERT_EQ(cd_choose_element(q), 1);
        const int nq = m->node_counts[q];
        double up[CE_MAX_NODES][3], tp[CE_MAX_NODES][3];
        for (int j = 0; j < nq; j++)
          particular_at_node(j + 1, up[j], tp[j]);
        // As the dense rows are built: the tent gives the free term on the point's own
        // surface.
        const int tent = c->free_term[r][p] == 1 ? 1 : 0, include = 0, mode = c->placement[r][p],
                  second = q == r ? 1 : 0;
        double u[9 * CE_MAX_NODES], pk[9 * CE_MAX_NODES], gl[3 * CE_MAX_NODES];
        ce_piks_with_tent(c->xyz[r][p], c->signed_normal[r][p], &tent, &include, &mode, &second, u,
                          pk);
        ce_gl(c->xyz[r][p], gl);
        for (int j = 0; j < nq; j++)
          for (int i = 0; i < 3; i++) {
            for (int k = 0; k < 3; k++) {
              a[i] += s * (pk[9 * j + i + 3 * k] * up[j][k] - u[9 * j + i + 3 * k] * tp[j][k]);
              body[i + 3 * k] += s * pk[9 * j + i + 3 * k];
            }
            b[i] += s * gl[3 * j + i];
          }
      }
      if (c->free_term[r][p] == 2) {
        // The free term of a point without the tent: minus the sum of the T integrals (a rigid
        // motion gives no traction).
        ASSERT_EQ(cd_choose_element(r), 1);
        double ux[3], tx[3];
        particular_at(c->uv[r][p], ux, tx);
        for (int i = 0; i < 3; i++)
          for (int k = 0; k < 3; k++)
            a[i] -= body[i + 3 * k] * ux[k];
      }
      for (int i = 0; i < 3; i++) {
        largest = std::fmax(largest, std::fabs(b[i]));
        worst = std::fmax(worst, std::fabs(a[i] - b[i]));
        total_b += b[i];
      }
      points++;
    }
  }
  ASSERT_GT(points, 0);
  ASSERT_GT(largest, 0.0);
  // A cube of two quadratic elements a side: the particular solution is cubic.
  EXPECT_LT(worst, 2e-3 * largest) << worst << " of " << largest;

  // The displacement rows receive minus the sums (load case 1, cleared first); no point of a
  // body without cracks carries a traction equation, so the traction terms add nothing.
  gm_clear_rhs(1);
  cd_add_rotation_u_terms();
  cd_add_rotation_p_terms();
  // Each point's three equations are rows of the dense system, and there are no others.
  double rows = 0.0, value = 0.0;
  for (int j = 0; j < 3 * points; j++) {
    ASSERT_EQ(mm_get_dof_value(1, j, &value), 1);
    rows += value;
  }
  EXPECT_NEAR(rows, -total_b, 1e-9 * largest * points);
  EXPECT_EQ(error_count_now(), 0);
}

// The same on coincident crack faces, whose points on the second face carry the traction
// equation (the coincident-face penny crack of the program checks in two sectors, spinning
// about its axis): there the load's volume integral of the traction kernel, carried to the
// boundary by the H_l kernels, equals what the traction rows make of the particular solution,
// int S u_p - int D t_p plus the free term on t_p. The offset points of the front's two end
// nodes lie a thousandth of a front element's width from the front, where the quarter-point
// map is over a hundred times shorter across the front than along it: their own element's
// fan and the tent face on the front side hold a kernel peak of that width at the foot of the
// apex, and the graded rules that resolve it bring them within 8 % (the rules of the rest
// missed it by a factor of nine). Then the two right-side routines put minus the sums into
// the rows.
TEST(TulPointsRotation, TractionRowsOfACrackGetTheRotationTerms)
{
  const CrackDeck d = penny_deck(true, true, 2);
  const std::string deck = scratch_deck("spinning_pair");
  ASSERT_TRUE(write_deck(d.mesh, deck.c_str()));
  std::vector<std::string> lines;
  {
    FILE *f = fopen(deck.c_str(), "r");
    ASSERT_TRUE(f);
    char line[512];
    while (fgets(line, sizeof line, f))
      lines.push_back(line);
    fclose(f);
  }
  FILE *f = fopen(deck.c_str(), "w");
  ASSERT_TRUE(f);
  for (const std::string &l : lines) {
    if (l == "cd_finish_domain\n")
      fputs("cd_region_rho\n1 1\ncd_define_omega\n0 0 10\n", f);
    fputs(l.c_str(), f);
  }
  fclose(f);
  run_deck(deck, {"tul_gauss", "quad"});

  const CdModel *m = cd_model();
  const CdColloc *c = cd_colloc();
  double largest = 0.0, worst = 0.0, worst_end = 0.0, total_t = 0.0;
  int points = 0, traction_points = 0, end_points = 0;
  for (int r = 1; r <= m->element_count; r++) {
    if (m->active[r] <= 0)
      continue;
    for (int p = 0; p < c->count[r]; p++) {
      points++;
      ASSERT_EQ(cd_choose_region(c->region[r][p]), 1);
      if (c->type[r][p] != 1)
        continue;
      const double *sn = c->signed_normal[r][p];
      double a[3] = {0, 0, 0}, b[3] = {0, 0, 0};
      const bool front_end = m->crack_type[c->node[r][p]] == 1;
      for (int q = 1; q <= m->element_count; q++) {
        int s = 0;
        if (m->active[q] <= 0 || !colloc_element_check(p + 1, r, 1, q, &s))
          continue;
        ASSERT_EQ(cd_choose_element(q), 1);
        const int nq = m->node_counts[q];
        double up[CE_MAX_NODES][3], tp[CE_MAX_NODES][3];
        for (int j = 0; j < nq; j++)
          particular_at_node(j + 1, up[j], tp[j]);
        double dk[27 * CE_MAX_NODES], sk[27 * CE_MAX_NODES], hl[9 * CE_MAX_NODES];
        ce_sijks(c->xyz[r][p], sn, dk, sk);
        ce_hl(c->xyz[r][p], hl);
        for (int j = 0; j < nq; j++) {
          double ks[9], kd[9], hn[3];
          m3_sijkxj(sk + 27 * j, sn, ks);
          m3_sijkxj(dk + 27 * j, sn, kd);
          m3_ax(hl + 9 * j, c->normal[r][p], hn);
          for (int i = 0; i < 3; i++) {
            for (int k = 0; k < 3; k++)
              a[i] += s * (ks[i + 3 * k] * up[j][k] - kd[i + 3 * k] * tp[j][k]);
            b[i] += s * hn[i];
          }
        }
      }
      // The free term on the point's own traction.
      ASSERT_EQ(cd_choose_element(r), 1);
      double ux[3], tx[3];
      particular_at(c->uv[r][p], ux, tx);
      const double o = region_orientation(c->region[r][p], r);
      for (int i = 0; i < 3; i++) {
        a[i] += o * tx[i];
        total_t += b[i];
        if (front_end) {
          worst_end = std::fmax(worst_end, std::fabs(a[i] - b[i]));
          continue;
        }
        largest = std::fmax(largest, std::fabs(b[i]));
        worst = std::fmax(worst, std::fabs(a[i] - b[i]));
      }
      traction_points += front_end ? 0 : 1;
      end_points += front_end ? 1 : 0;
    }
  }
  ASSERT_GT(traction_points, 0);
  ASSERT_GT(largest, 0.0);
  EXPECT_LT(worst, 2e-2 * largest) << worst << " of " << largest;
  ASSERT_EQ(end_points, 2);
  EXPECT_LT(worst_end, 8e-2 * largest) << worst_end << " of " << largest;

  // Points of one node share their equations: the dense rows are the distinct ones.
  std::set<int> equations;
  for (int r = 1; r <= m->element_count; r++)
    for (int p = 0; m->active[r] > 0 && p < c->count[r]; p++)
      equations.insert(c->eqns[r][p], c->eqns[r][p] + 3);
  const int dense = static_cast<int>(equations.size());
  gm_clear_rhs(1);
  cd_add_rotation_p_terms();
  double rows = 0.0, value = 0.0;
  for (int j = 0; j < dense; j++) {
    ASSERT_EQ(mm_get_dof_value(1, j, &value), 1);
    rows += value;
  }
  EXPECT_NEAR(rows, -total_t, 1e-9 * largest * points);
  EXPECT_EQ(error_count_now(), 0);
}

} // namespace
