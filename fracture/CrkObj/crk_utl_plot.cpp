// The stress intensity plot along a front, through the XY plot of the host.

#include "CrkObj/crk_fit.h"
#include "CrkObj/crk_utl.h"
#include "Host/host_pending.h"

#include <cstdio>
#include <vector>

// Draws one curve of K against normalised distance for one mode of one crack front. A mode outside
// 1 to 3 returns before the table of mode names is indexed, so nothing is plotted. The title
// states the number of points only for geometry points, and a null crack name is shown as an empty
// one.
int
Crk_PlotKs(int smooth,
           int mode,
           int n_pts,
           const float *k_values,
           const float *norm_dist,
           const char *crk_name,
           int frt_num,
           int point_location)
{
  static const char *const kModes[3] = {" Mode I", " Mode II", " Mode III"};
  if (mode < 1 || mode > 3)
    return 0;
  char subtitle[80];
  std::snprintf(subtitle, sizeof subtitle, "%s%s Stress Intensity Factors", kModes[mode - 1],
                smooth ? " - Smoothed" : "");
  char title[140];
  if (point_location)
    std::snprintf(title, sizeof title, "%s  (Crack Front #%d) mesh nodes ",
                  crk_name ? crk_name : "", frt_num);
  else
    std::snprintf(title, sizeof title, "%s  (Crack Front #%d) %d geometry points ",
                  crk_name ? crk_name : "", frt_num, n_pts);
  const char *x_label = "Normalized Distance Along Crack Front";
  const char *y_label = "Stress Intensity Factor";
  if (smooth && n_pts > 0) {
    // Linear3PtRunAvg smooths the array it is given, so it works on a copy and k_values stays as
    // it came.
    std::vector<float> copy(k_values, k_values + n_pts);
    Linear3PtRunAvg(n_pts, norm_dist, copy.data());
    SetupXYPlt(title, subtitle, x_label, y_label, n_pts, norm_dist, copy.data());
  } else {
    SetupXYPlt(title, subtitle, x_label, y_label, n_pts, norm_dist, k_values);
  }
  return 1;
}
