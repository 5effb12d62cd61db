#ifndef GBL_AUTOCLOCK_H
#define GBL_AUTOCLOCK_H

// The clocks of the steps of the automatic propagation loop with a finite-element program:
// per step the seconds of its assembly, files, analysis run, import, interaction integral,
// growth and remesh, kept for the last loop run. The loop starts and ends each step; the
// stages inside a step (the interaction integral of the growth) add their own time.

#include <vector>

/// The clocks of one step of the loop.
enum GblAutoFemClock : int {
  GblAutoFemAssembly,  ///< the finite-element model assembled from the mesh
  GblAutoFemFiles,     ///< the step model saved and read back, the FE file, deck, command file
  GblAutoFemRun,       ///< the analysis program
  GblAutoFemImport,    ///< its results translated and read in
  GblAutoFemMIntegral, ///< the interaction integral of every front
  GblAutoFemGrowth,    ///< extensions, new fronts and growth, the interaction integral left out
  GblAutoFemRemesh,    ///< the remesh ladder and the crack-face conditions
  GblAutoFemClockCount
};
/// The seconds of one step by clock.
struct GblAutoFemTimes {
  int step;
  double seconds[GblAutoFemClockCount];
};
/// The name a clock is shown with.
const char *gbl_auto_fem_clock_name(GblAutoFemClock c);
/// The clocks of every step the last loop began, in order.
const std::vector<GblAutoFemTimes> &gbl_auto_fem_times(void);
/// Empties the record: a loop is starting.
void gbl_auto_fem_times_clear(void);
/// A step begins: its clocks are counted from now on.
void gbl_auto_fem_step_begin(int step);
/// The running step ends: its clocks are kept (the loop prints nothing: its output stays
/// the same from run to run; a benchmark prints them).
void gbl_auto_fem_step_end(void);
/// Adds seconds to a clock of the running step; nothing outside a step. The interaction
/// integral reports itself: its time leaves the growth clock.
void gbl_auto_fem_clock_add(GblAutoFemClock c, double seconds);

#endif
