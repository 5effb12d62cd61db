// Helpers of the kernel, fan, tent and dispatch tests: a material, the rule tables, and
// elements made current from coordinates.
#pragma once

#include "geom_fixture.h"

#include "element/ce_projection.h"
#include "element/itab.h"
#include "model/cd_domain.h"

#include <cmath>

constexpr double kE = 2.5;
constexpr double kNu = 0.3;
constexpr double kRho = 2.0;
constexpr double kAlpha = 0.13;

/// The test material in region 1, with a rotation and gravity; start-up rule tables; the
/// tolerance of a model of size `largest`; an empty point set.
inline void
kernel_setup(double largest = 2.0)
{
  cd_init_properties();
  cd_install_props(1, kE, kNu, kRho, kAlpha);
  const double omega[3] = {0.3, -0.2, 1.1};
  cd_define_omega(omega);
  itab_define();
  set_tolerance(largest);
  ps_init();
}

/// Replaces the tables of the two-dimensional rules by rules precise enough for the
/// closed-surface identities: the fan with 24 by 24 plain rules everywhere (the far set of a
/// triangle is the 12-point rule whatever the order, too coarse for them).
inline void
precise_tables()
{
  const double any = -1.0;
  const int fan = 2, n = 24;
  for (int table : {3, 4, 11, 12, 21, 22}) {
    itab_init(&table);
    itab_add_rule(&table, &any, &fan, &n, &n);
  }
}

inline double
lame_mu()
{
  return kE / (2.0 * (1.0 + kNu));
}

inline double
lame_lambda()
{
  return 2.0 * lame_mu() * kNu / (1.0 - 2.0 * kNu);
}
