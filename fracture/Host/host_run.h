#ifndef HOST_RUN_H
#define HOST_RUN_H

// The headless fracture run of one job: read the geometry, mesh every face, attach the
// conditions, build the analysis tables, write the deck, solve it with tul_gauss in a child,
// import the results, compute the stress intensity factors along every front, grow every front
// by one step and save the grown model. Every stage that fails ends the run with its own exit
// status (HostExit); no stage after a failed one writes anything. Files are written next to
// the job file under the step names; the inputs are only read.

#include "Host/host_job.h"

#include <vector>

/// Exit statuses of fr_run: 0 success, one per failing stage.
enum HostExit : int {
  HostExitOk = 0,
  HostExitUsage = 1,      ///< bad command line
  HostExitJob = 2,        ///< job file missing or refused
  HostExitRead = 3,       ///< geometry file
  HostExitMesh = 4,       ///< face meshing
  HostExitConditions = 5, ///< boundary conditions
  HostExitTables = 6,     ///< analysis tables
  HostExitDeck = 7,       ///< solver deck
  HostExitSolverStart = 8,
  HostExitSolverStatus = 9,
  HostExitImport = 10,
  HostExitSifs = 11,
  HostExitGrowth = 12,
  HostExitSave = 13,
  HostExitSummary = 14, ///< the summary could not be written to standard output
};

/// The timed stages, in run order.
enum HostStage : int {
  HostStageRead,
  HostStageMesh,
  HostStageConditions,
  HostStageTables,
  HostStageDeck,
  HostStageSolve,
  HostStageImport,
  HostStageSifs,
  HostStageGrowth,
  HostStageSave,
  HostStageCount
};

/// What a run measured and counted; filled as far as the run got.
struct HostRunReport {
  double seconds[HostStageCount]; ///< wall time per stage
  int nodes;                      ///< analysis nodes
  int elements;                   ///< boundary elements
  int fronts;                     ///< crack fronts taking part
  int solver_status;              ///< the solver's exit status (-1 when it did not run)
  float young, poisson;           ///< the solid's material
};

/// "read", "mesh", ... for a stage; "" outside the table.
const char *host_stage_name(int stage);
/// Runs the job on a freshly reset program state (batch flag set); the exit status. Messages
/// of a failure go to standard error, the summary to standard output. report may be null.
int host_run_job(const HostJob *job, HostRunReport *report);
/// Reads the job file and runs it: HostExitJob when it cannot be read or is refused.
int host_run_file(const char *job_path, HostRunReport *report);
/// 1 when an executable regular file of that name lies in a directory of the search path.
int host_on_path(const char *program);

/// Every vertex of the first row behind a front inside a crack face mapped into rows along it
/// (four sides, one of them front) set front_size behind its front vertex along the front's
/// normal in the crack's plane, on both faces of the crack: the step of the run's meshing that
/// follows the automatic meshing when the job gives a front size.
void host_hold_first_rows(double front_size);

/// The points of one front, in order along it, whose K_I, K_II or K_III stands off the line
/// through the two points before it and off the line through the two after it (one of them at
/// an end) by more than three tenths of the typical size of K on the front (the median of |K|
/// over its points), or is not finite: factors that no smooth field gives between neighbours,
/// read where the solution beside the front is not sound. Points with r = 0 (no opening was
/// read there) are left out, as judges and as judged; a front of fewer than five such points
/// is not judged.
std::vector<int> host_scattered_points(const std::vector<float> &ki,
                                       const std::vector<float> &kii,
                                       const std::vector<float> &kiii,
                                       const std::vector<float> &r);

#endif
