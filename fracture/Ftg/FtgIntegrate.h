#ifndef FTGINTEGRATE_H
#define FTGINTEGRATE_H

// Life integration: crack length against load cycles from a K history, a growth law and a
// loading. Constant amplitude integrates dN = da / (da/dN) with the trapezoidal rule over
// num_steps equal steps; spectrum loading grows the crack cycle by cycle. The curve goes to the
// caller's arrays: *num_pts is their capacity on entry (at least 2) and the count on return.

#include "Ftg/FtgLife.h"

/// Results of the integrators.
enum FtgLifeResult : int {
  FTG_LIFE_REFUSED = -1, ///< below threshold at the initial length, or unusable input
  FTG_LIFE_FAILED = 0,   ///< a non-finite crack length, K or rate; the curve ends before it
  FTG_LIFE_DONE = 1,     ///< the final (or critical) length was reached
  FTG_LIFE_ARRESTED = 2, ///< the crack stopped growing; the curve ends at the arrest
  FTG_LIFE_CAPPED = 3    ///< the cycle cap was reached first
};

/// FNK law, constant amplitude. FTG_LIFE_REFUSED with *threshold set when the range at the
/// initial length is below it; *critical is 1 when the curve ends at the critical length.
int FtgConstantAmpFNKLife(FtgKvsAData hist,
                          FtgTransferData hist_trans,
                          FtgTransferData trans,
                          int units,
                          double R,
                          double initial_length,
                          FtgFNKMatProps props,
                          int prob_type,
                          double thickness,
                          int num_steps,
                          int *num_pts,
                          float *cycles,
                          float *length,
                          double *threshold,
                          int *critical);
int FtgConstantAmpParisLife(FtgKvsAData hist,
                            FtgTransferData hist_trans,
                            FtgTransferData trans,
                            double R,
                            double initial_length,
                            FtgParisData paris,
                            int num_steps,
                            int *num_pts,
                            float *cycles,
                            float *length);
/// Repeats the integration with doubled step counts until the life changes by at most 0.5 %.
int FtgConstantAmpSinhLife(FtgKvsAData hist,
                           FtgTransferData hist_trans,
                           FtgTransferData trans,
                           double R,
                           double initial_length,
                           FtgSinhData sinh_data,
                           int num_steps,
                           int *num_pts,
                           float *cycles,
                           float *length);
/// No integration exists for a lookup table: prints a notice, leaves the curve, answers 1.
int FtgConstantAmpLookUpLife(FtgKvsAData hist,
                             FtgTransferData hist_trans,
                             FtgTransferData trans,
                             double R,
                             double initial_length,
                             FtgLookUpData lookup,
                             int num_steps,
                             int *num_pts,
                             float *cycles,
                             float *length);
/// Paris law through the repeated spectrum, optionally with Willenborg retardation
/// (retard_model 1, the Paris record's ys); stops after max_cycles cycles (> 0).
int FtgSpectrumParisLife(FtgKvsAData hist,
                         FtgTransferData hist_trans,
                         FtgTransferData trans,
                         FtgSpectrum spect,
                         double initial_length,
                         FtgParisData paris,
                         int retard_model,
                         int anal_type,
                         double max_cycles,
                         int *num_pts,
                         float *cycles,
                         float *length);
/// FNK law through the repeated spectrum; the threshold check uses R = 0 at the initial
/// length. *critical is 1 when a cycle's Kmax reached K_c.
int FtgSpectrumFNKLife(FtgKvsAData hist,
                       FtgTransferData hist_trans,
                       FtgTransferData trans,
                       FtgSpectrum spect,
                       int units,
                       double initial_length,
                       FtgFNKMatProps props,
                       int prob_type,
                       double thickness,
                       int retard_model,
                       int anal_type,
                       double max_cycles,
                       int *num_pts,
                       float *cycles,
                       float *length,
                       double *threshold,
                       int *critical);

/// The diagnostics the last integrator call wrote by the echo rule, one line each, "" when it
/// wrote none; valid until the next integrator call.
const char *FtgLifeMessage(void);

#endif
