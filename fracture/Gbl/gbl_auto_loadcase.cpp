// The names of the per-front result files of the load-case runs and the residual-stress
// profile against depth.
#include "Gbl/gbl_auto_loadcase.h"

#include <cstdio>

std::string
gbl_auto_LoadCaseInfoName(const std::string &base, int step, int lc, int m_integral)
{
  char buf[64];
  std::snprintf(buf, sizeof buf, "_STEP_%02d_lc_%03d_%s", step, lc + 1,
                m_integral ? "MInt" : "DCor");
  return base + buf;
}

float
gbl_residual_profile_stress(int num, const float *depth, const float *stress, double d)
{
  if (num < 1 || !depth || !stress)
    return 0;
  if (d <= depth[0])
    return stress[0];
  for (int i = 0; i + 1 < num; i++)
    if (d >= depth[i] && d < depth[i + 1]) {
      const double span = double(depth[i + 1]) - double(depth[i]);
      const double t = span > 0 ? (d - depth[i]) / span : 0;
      return float(stress[i] + t * (double(stress[i + 1]) - stress[i]));
    }
  return 0;
}
