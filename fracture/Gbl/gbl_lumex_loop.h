#ifndef GBL_LUMEX_LOOP_H
#define GBL_LUMEX_LOOP_H

// Crack propagation with ANSYS over a sequence of load cases: per step the model saved and read
// back, residual stresses on the crack faces, the fixed nodes and the load cases' forces, the
// neutral FE file and the ANSYS deck, the command file that solves every load case, ANSYS in a
// child, each load case's results imported with its factors filed, the growth over the whole
// sequence and the remesh ladder; with the restarts from results on disk and by remeshing.

#include "Dgb/dgb_params.h"
#include "Gbl/gbl_auto_loadcase.h"
#include "Gbl/gbl_fem_loadcase.h"

#include <cstdio>
#include <string>
#include <vector>

/// The job of a load-case run, as the lumex mode hands it on.
struct GblLumexJob {
  int mint = 1;         ///< 0 displacement correlation, 1 M-integral, 2 both
  int front_region = 1; ///< 1: the cracks keep front subvolumes
  std::vector<float> resid_stress, resid_depth;
  std::vector<LoadCaseData> load_cases;
  const FractureData *frac = nullptr;
  std::string base_name;          ///< "" for the current model name
  std::vector<std::string> extns; ///< scratch extensions deleted after each step
};

/// Writes the ANSYS command file of step `step` of the loop base `base` (job title `title`)
/// for the load cases' forces (one list per case; none: a single analysis), the shell flag and
/// the settings: file option 0 the full file, 1 the macro call (its force files are written by
/// gbl_auto_WriteLumexForces), others the header only. 1, or 0 when a write failed.
int gbl_auto_WriteLumexAcf(FILE *fp,
                           const std::string &base,
                           int step,
                           const std::string &title,
                           const std::vector<std::vector<NodalForce>> &forces,
                           const DgbRunFEM &fem,
                           int shell_flag);
/// The force file of one load case for file option 1: "F,<node + 1>,FX,<value>" and so on.
int gbl_auto_WriteLumexForces(FILE *fp, const std::vector<NodalForce> &forces);

/// The load-case propagation loop from auto_prop.cur_step to auto_prop.tot_steps; the reading
/// of the final model (nonzero) on success, 0 on every failure with its message.
int gbl_auto_RunLumex(const GblLumexJob &job);
/// One growth step from the analysis results of step auto_prop.cur_step on disk, then the
/// remesh; nonzero on success ("Ready to analyse step <n + 1>"), 0 on failure.
int gbl_auto_GrowOneLumex(const GblLumexJob &job);
/// The stored model of step auto_prop.cur_step remeshed where its FE model cannot be assembled;
/// nonzero on success, 0 on failure.
int gbl_auto_MeshLumex(const std::string &base_name, int mint, int front_region);

#endif
