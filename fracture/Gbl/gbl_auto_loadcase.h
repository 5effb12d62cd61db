#ifndef GBL_AUTO_LOADCASE_H
#define GBL_AUTO_LOADCASE_H

// The pieces of the load-case propagation that stand alone: the names of the per-front result
// files of one step and load case, and the residual stress of a profile given against the depth
// below the crack mouth.

#include <string>
#include <vector>

/// The fracture data of a load-case run, one row per case depth (the growth uses the last).
struct FractureData {
  std::string prop_model;
  int num_data = 0;
  std::vector<float> case_depth, paris_c, paris_n, walker_c, walker_m, walker_n, frac_tough,
      delta_k_thresh, smax, flow_stress;
};

/// The stem of the per-front result files of step `step` and load case index lc (from 0):
/// base "_STEP_" and the step (two digits at least), "_lc_" and lc + 1 (three digits at least),
/// then "_MInt" or "_DCor".
std::string gbl_auto_LoadCaseInfoName(const std::string &base, int step, int lc, int m_integral);

/// The stress of the profile at depth d: the first stress at or above the first depth, linear
/// between the two points that enclose d, 0 from the last depth on (and for an empty profile).
/// The depths ascend.
float gbl_residual_profile_stress(int num, const float *depth, const float *stress, double d);

#endif
