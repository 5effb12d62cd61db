#ifndef GBL_AUTO_LOADCASE_H
#define GBL_AUTO_LOADCASE_H

// The pieces of the load-case propagation that stand alone: the names of the per-front result
// files of one step and load case, and the residual stress of a profile given against the depth
// below the crack mouth.

#include "Geo/geo_defs.h"

#include <string>
#include <vector>

/// The fracture data of a load-case run, one row per case depth (the growth uses the last).
struct FractureData {
  std::string prop_model;
  int num_data = 0;
  std::vector<float> case_depth, paris_c, paris_n, walker_c, walker_m, walker_n, frac_tough,
      delta_k_thresh, smax, flow_stress;
};

struct ResidStressData;

/// The residual stress and crack-face normal at every mesh vertex of the crack faces of every
/// solid crack, from the profile (num points of depth, ascending, and stress) against the
/// vertex's distance to the nearest point of the crack's mouth, however deep it lies (a crack
/// without a mouth gets 0); the record is filled from empty (its arrays owned by the caller's
/// vectors). 1.
int gbl_residual_stress_on_crack(int num,
                                 const float *depth,
                                 const float *stress,
                                 ResidStressData *out,
                                 std::vector<int> *vt_cnt,
                                 std::vector<float> *resid,
                                 std::vector<GeoPoint> *norm);
/// The factors of every front of every solid crack after the results of load case lc (from 0)
/// were imported, filed under the per-load-case names of the current step. At the first load
/// case the method of the whole step is settled: a crack without a front region, or a front
/// whose interaction integral cannot be computed there (no subvolume), makes every crack and
/// load case of the step use displacement correlation (one message). Each info file is removed
/// before it is written. 1 when every front was filed, 0 on the first failure.
int gbl_auto_KsForAllCrks(int lc, const char *base_name);
/// After all load cases: each front's extension over the sequence from its info files and the
/// last row of the fracture data, then the growth of every front that has extensions; 1 when
/// at least one front grew.
int gbl_auto_PropCrk_LoadCase(const char *base_name,
                              int num_load_cases,
                              const FractureData *frac,
                              int front_region);

/// The stem of the per-front result files of step `step` and load case index lc (from 0):
/// base "_STEP_" and the step (two digits at least), "_lc_" and lc + 1 (three digits at least),
/// then "_MInt" or "_DCor".
std::string gbl_auto_LoadCaseInfoName(const std::string &base, int step, int lc, int m_integral);

/// The stress of the profile at depth d: the first stress at or above the first depth, linear
/// between the two points that enclose d, 0 from the last depth on (and for an empty profile).
/// The depths ascend.
float gbl_residual_profile_stress(int num, const float *depth, const float *stress, double d);

#endif
