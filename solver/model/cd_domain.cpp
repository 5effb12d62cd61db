// Region properties and the current-domain record: the regions' materials, the region the
// kernels read now, the body loads and the integration orders.
#include "model/cd_domain.h"

#include "base/tul_error.h"
#include "base/tul_threads.h"

#include <cmath>

namespace {

// Regions hold the entered materials. The domain holds the one material now installed, with its
// derived constants, plus gravity, omega and integration orders, which belong to no region.
struct DomainState {
  CdRegion regions[CD_MAX_REGIONS + 1]; // indexed by region number; entry 0 unused
  CdDomain domain;
  CdConstants constants;
};

// Each thread has its own copy, so the pointers handed out below refer to the calling thread's
// state and must not outlive that thread. Constant initialization leaves everything zero, so
// domain.region is 0 until a material is installed.
constinit thread_local DomainState g_dom = {};
TUL_THREAD_STATE(g_dom);

} // namespace

// The address stays the same when the region changes; the material values behind it are
// overwritten.
CdDomain *
cd_domain(void)
{
  return &g_dom.domain;
}

const CdConstants *
cd_constants(void)
{
  return &g_dom.constants;
}

// Null outside 1..CD_MAX_REGIONS. An entry in range is returned even when its defined flag is 0,
// so callers have to test the flag.
const CdRegion *
cd_region(int region)
{
  if (region < 1 || region > CD_MAX_REGIONS)
    return nullptr;
  return &g_dom.regions[region];
}

// Writable form of cd_region. An edit reaches the domain record only when cd_choose_region copies
// the entry again.
CdRegion *
cd_region_entry(int region)
{
  if (region < 1 || region > CD_MAX_REGIONS)
    return nullptr;
  return &g_dom.regions[region];
}

// Clears the defined flags but not the stored material values. The constants read through
// cd_constants are zero until this has run.
void
cd_init_properties(void)
{
  for (CdRegion &r : g_dom.regions)
    r.defined = 0;
  CdConstants &c = g_dom.constants;
  c.one = 1.0;
  c.pi = 4.0 * std::atan(1.0);
  c.two_pi = 2.0 * c.pi;
  c.zero = 0.0;
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++)
      c.delta[i][j] = (i == j) ? 1.0 : 0.0;
}

// Needs nu other than -1, 0.5 and 1, and E nonzero, since h is a divisor. Example: E = 2.5, nu =
// 0.25 gives mu = 1, lambda_mu = 2, lambda = 1 and h = 24 pi, so kernel[0] = 1/(12 pi), while
// kernel[7] and kernel[11] vanish because lambda equals mu.
void
material_param(double E, double nu, double kernel[12])
{
  const double one = 1.0;
  const double pi = 4.0 * std::atan(1.0);
  double mu = 0.5 * E / (nu + one);
  double lambda_mu = mu + 2.0 * mu * nu / (one - 2.0 * nu);
  double lambda = lambda_mu - mu;
  double h = 8.0 * pi * mu * (lambda + 2.0 * mu);
  double l = 2.0 * mu * mu / h;
  double m = 6.0 * mu * lambda_mu / h;
  kernel[0] = l;
  kernel[1] = m;
  kernel[2] = (lambda + 3.0 * mu) / h;
  kernel[3] = lambda_mu / h;
  kernel[4] = 2.0 * mu * l;
  kernel[5] = lambda * l;
  kernel[6] = 2.0 * mu * m / 3.0;
  kernel[7] = 2.0 * l * (lambda - mu);
  kernel[8] = mu * mu;
  kernel[9] = 4.0 * mu / h;
  kernel[10] = 2.0 * lambda / h;
  kernel[11] = 4.0 * (lambda - mu) / h;
}

// Overwrites only the material part of the domain; g, omega and the integration orders survive a
// region change. The arguments are not checked here and the region table is not updated.
void
cd_install_props(int region, double E, double nu, double rho, double alpha)
{
  CdDomain &d = g_dom.domain;
  const double pi = 4.0 * std::atan(1.0);
  material_param(E, nu, d.kernel);
  d.E = E;
  d.nu = nu;
  d.rho = rho;
  d.alpha = alpha;
  d.G = E / (2.0 * (1.0 + nu));
  d.p_coef = -1.0 / (8.0 * pi * (1.0 - nu));
  d.d_coef = 1.0 / (8.0 * pi * (1.0 - nu));
  d.s_coef = 1.0 / (4.0 * pi * (1.0 - nu));
  d.u_coef = 1.0 / (16.0 * pi * d.G * (1.0 - nu));
  for (double &c : d.laplace)
    c = 1.0 / (4.0 * pi);
  d.gik_coef = 1.0 / (8.0 * pi * d.G);
  // This is lambda / G, so C is the isotropic tensor with G factored out. For nu = 0.25 it is 1,
  // giving C[0][0][0][0] = 3 G and C[0][0][1][1] = C[0][1][0][1] = G.
  double lambda_p = 2.0 * nu / (1.0 - 2.0 * nu);
  auto delta = [](int a, int b) { return a == b ? 1.0 : 0.0; };
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++)
      for (int k = 0; k < 3; k++)
        for (int l = 0; l < 3; l++)
          d.C[i][j][k][l] = d.G * (lambda_p * delta(i, j) * delta(k, l) +
                                   delta(i, k) * delta(j, l) + delta(i, l) * delta(j, k));
  // cd_switch_to_region compares against this number to decide whether the installed constants can
  // stay.
  d.region = region;
}

// Copies from the table unconditionally, even for the current region, which is how changed
// properties take effect. Returns 0 and leaves the domain as it was when the region is out of
// range or undefined.
int
cd_choose_region(int region)
{
  if (!int_range_ok(region, 1, CD_MAX_REGIONS, "region", "cd_choose_region"))
    return 0;
  const CdRegion &r = g_dom.regions[region];
  if (!int_positive(r.defined, "region flag", "cd_choose_region"))
    return 0;
  cd_install_props(region, r.E, r.nu, r.rho, r.alpha);
  return 1;
}

// Cheap form for repeated calls: the current region is not recomputed. Region 0, the value before
// any installation, must not take this shortcut, so it goes on to the range check and fails there.
int
cd_switch_to_region(int region)
{
  if (region == g_dom.domain.region && region != 0)
    return 1;
  return cd_choose_region(region);
}

void
cd_region_properties(int region, double E, double nu)
{
  if (!int_range_ok(region, 1, CD_MAX_REGIONS, "region", "cd_region_properties"))
    return;
  // The kernel constants divide by E, 1 + nu and 1 - 2 nu: outside the range of an isotropic
  // elastic solid they are infinite or meaningless, so such constants are refused here.
  if (!(E > 0.0) || !(nu > -1.0 && nu < 0.5)) {
    // The conditions are written as negations so that a NaN in E or nu is refused too. The table
    // entry is still untouched at this point.
    mark_error_i("cd_region_properties: E must be positive and nu lie between -1 and 0.5 "
                 "in region",
                 region);
    return;
  }
  // Alpha and rho already stored for the region are kept, and the region becomes the current one.
  CdRegion &r = g_dom.regions[region];
  r.E = E;
  r.nu = nu;
  r.defined = 1;
  cd_choose_region(region);
  cd_show_properties();
}

// Call it after cd_region_properties: cd_choose_region installs only a defined region. As a side
// effect the region becomes current.
void
cd_region_alpha(int region, double alpha)
{
  if (!int_range_ok(region, 1, CD_MAX_REGIONS, "region", "cd_region_alpha"))
    return;
  g_dom.regions[region].alpha = alpha;
  cd_choose_region(region);
  cd_show_properties();
}

void
cd_region_rho(int region, double rho)
{
  if (!int_range_ok(region, 1, CD_MAX_REGIONS, "region", "cd_region_rho"))
    return;
  g_dom.regions[region].rho = rho;
}

void
cd_define_gravity(double g)
{
  g_dom.domain.g = g;
}

void
cd_define_omega(const double omega[3])
{
  for (int i = 0; i < 3; i++)
    g_dom.domain.omega[i] = omega[i];
}

// The first pair keeps a fixed 5 in its first place: n = 8 gives (5, 8), then (8, 8) for the
// remaining pairs.
void
cd_define_1d_integration(int n)
{
  CdDomain &d = g_dom.domain;
  d.integration[0][0] = 5;
  d.integration[0][1] = n;
  for (int k = 1; k < CD_INTEGRATION_PAIRS; k++) {
    d.integration[k][0] = n;
    d.integration[k][1] = n;
  }
}

void
cd_show_properties(void)
{
  const CdDomain &d = g_dom.domain;
  FILE *out = tul_output();
  fprintf(out, "  Material data for region %d\n", d.region);
  fprintf(out, " ELASTICITY CONSTANTS \n");
  const struct {
    const char *label;
    double value;
  } rows[] = {
      {"    nu   ", d.nu},     {"    E    ", d.E},        {"    G    ", d.G},
      {"    Uik  ", d.u_coef}, {"    Pik  ", d.p_coef},   {"    Dijk ", d.d_coef},
      {"    Sijk ", d.s_coef}, {"    Gik  ", d.gik_coef}, {"    alpha", d.alpha},
      {"    g    ", d.g},      {"    rho  ", d.rho},
  };
  for (const auto &r : rows) {
    // The labels of nine columns end in a blank except "alpha"; keep one blank before values.
    const char *gap = r.label[8] == ' ' ? "" : " ";
    fprintf(out, "%s%s%.10g\n", r.label, gap, r.value);
  }
  fprintf(out, "    omega %.10g %.10g %.10g\n", d.omega[0], d.omega[1], d.omega[2]);
  fprintf(out, " LAPLACE CONSTANTS \n");
  const char *laplace_labels[4] = {"    G        ", "    H        ", "    DEL G    ",
                                   "    H        "};
  for (int i = 0; i < 4; i++)
    fprintf(out, "%s%.10g\n", laplace_labels[i], d.laplace[i]);
  fprintf(out, " Constitutive matrix E(ij)(kl)\n");
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++) {
      // One printed row per (i, j), with (k, l) running across, makes a 9 x 9 table. Dividing by G
      // leaves numbers that depend on nu alone, so they fit the narrow format whatever the units
      // of E.
      for (int k = 0; k < 3; k++)
        for (int l = 0; l < 3; l++)
          fprintf(out, " %7.4f", d.C[i][j][k][l] / d.G);
      fputc('\n', out);
    }
}
