// Kernel integrations per second over one 8-node element (size 1, gently curved) for field
// points far from it, near it and on it, with the start-up rule tables.
//
// Usage: bench_solver_kernels [seconds per case]
#include "base/tul_error.h"
#include "element/ce_dispatch.h"
#include "element/ce_geometry.h"
#include "element/ce_projection.h"
#include "element/itab.h"
#include "model/cd_domain.h"
#include "model/cd_mesh.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

// Corners come first, going round the square, then the mid-side nodes, each between corner k and
// the next. Only the mid-side nodes are raised, by 0.05, which gives the element its curve.
const double coords[8][3] = {{0, 0, 0},      {1, 0, 0},      {1, 1, 0},      {0, 1, 0},
                             {0.5, 0, 0.05}, {1, 0.5, 0.05}, {0.5, 1, 0.05}, {0, 0.5, 0.05}};

void
set_up()
{
  // Neither the kernel calls nor ce_uv_to_xyz is told which element to use, so they rely on the
  // state left here; set_up must run before both.
  cd_init_properties();
  cd_install_props(1, 2.1e5, 0.3, 0.0, 0.0);
  itab_define();
  double largest = 2.0, tol = 0.0;
  cd_setup_geometric_tol(&largest, &tol);
  // The tolerance worked out from the size 2.0 comes back in tol and has to be put into the model
  // by hand.
  cd_model()->tolerance = tol;
  ps_init();
  const int element = 1, order = 4, count = 8, type = 4;
  const int nodes[8] = {0, 1, 2, 3, 4, 5, 6, 7};
  ce_setup_element(&element, nodes, coords, &order, &count, &type);
}

using Call = void (*)(const double *x);

void
call_up(const double *x)
{
  // The results are overwritten by each call and not read; only the time counts.
  static double u[72], p[72];
  const double approach[3] = {0, 0, -1};
  const int tent = 1, include = 1, mode = 0, second = 0;
  ce_piks_with_tent(x, approach, &tent, &include, &mode, &second, u, p);
}

void
call_ds(const double *x)
{
  static double d[216], s[216];
  const double approach[3] = {0, 0, -1};
  ce_sijks(x, approach, d, s);
}

void
measure(const char *label, Call call, const double x[3], double seconds)
{
  using clock = std::chrono::steady_clock;
  const auto start = clock::now();
  long n = 0;
  double elapsed = 0.0;
  // The clock is read once per 16 calls, so its own cost hardly enters the rate. The test comes
  // last, so even a limit of 0 seconds gives one batch, and a run may overshoot by up to a batch.
  do {
    for (int i = 0; i < 16; i++)
      call(x);
    n += 16;
    elapsed = std::chrono::duration<double>(clock::now() - start).count();
  } while (elapsed < seconds);
  int table, code, o1, o2;
  // This asks for the rule of the latest integration, which stands for the whole loop because each
  // call had the same point.
  ce_last_rule(&table, &code, &o1, &o2);
  std::printf("%-34s table %2d code %3d orders %2d %2d  %12.0f integrations/s\n", label, table,
              code, o1, o2, n / elapsed);
}

} // namespace

int
main(int argc, char **argv)
{
  const double seconds = argc > 1 ? std::atof(argv[1]) : 1.0;
  std::FILE *quiet = std::tmpfile();
  set_up();
  const double far[3] = {0.4, 0.6, 5.0}, mid[3] = {0.4, 0.6, 1.5}, near[3] = {0.4, 0.6, 0.3};
  const double close[3] = {0.4, 0.6, 0.1};
  double on[3];
  // With parameters from -1 to 1 these give x = (1 - 0.2) / 2 = 0.4 and y = (1 + 0.2) / 2 = 0.6,
  // the same as the other points. Mapping them through the element puts the point on the curved
  // surface.
  const double uv[2] = {-0.2, 0.2};
  ce_uv_to_xyz(uv, on);
  std::printf("element: 8-node quadrilateral, size 1; heights of the field point above the element "
              "centre\n");
  struct Case {
    const char *label;
    Call call;
    const double *x;
  };
  const Case cases[] = {
      {"U,P far   (height 5)", call_up, far},        {"U,P far   (height 1.5)", call_up, mid},
      {"U,P near  (height 0.3)", call_up, near},     {"U,P near  (height 0.1)", call_up, close},
      {"U,P singular (on, with tent)", call_up, on}, {"D,S far   (height 5)", call_ds, far},
      {"D,S far   (height 1.5)", call_ds, mid},      {"D,S near  (height 0.3)", call_ds, near},
      {"D,S near  (height 0.1)", call_ds, close},    {"D,S singular (on, with tents)", call_ds, on},
  };
  for (const Case &c : cases) {
    // The warm-up keeps any first-call work out of the timed loop.
    tul_set_output(quiet);
    // Warm-up, then the timed loop (solver messages go to the scratch stream).
    c.call(c.x);
    tul_set_output(nullptr);
    std::fflush(stdout);
    tul_set_output(quiet);
    measure(c.label, c.call, c.x, seconds);
    // Output is taken off the scratch stream after each case, so nothing still points to it when
    // it is closed below.
    tul_set_output(nullptr);
  }
  std::fclose(quiet);
  return 0;
}
