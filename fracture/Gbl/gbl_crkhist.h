#ifndef GBL_CRKHIST_H
#define GBL_CRKHIST_H

// The crack page's history of stress intensity factors (the largest K_I against the crack
// area, K_I along a user path, the mode-II check, the curve of the load-case batch mode), the
// curve handed to the fatigue tool, the per-front result file, and the crack measures. Each
// command answers 1 on success and 0 on a failure or refusal.

#include "Col/col_crkedge.h"
#include "Gbl/gbl_map.h"

/// A history curve: crack length or advance (x_a) against K (y_K), n_pts points.
struct SIFHist {
  int n_pts;
  float *x_a;
  float *y_K;
};

/// The curve of the last history plot; it reaches the fatigue tool only while avail is set.
struct GblSifHistState {
  SIFHist sif_hist;
  int sif_hist_avail;
};
/// The one history state of the program (read only outside this module's history commands).
const GblSifHistState &gbl_sif_hist_state(void);
/// Frees the curve and clears its count and available flag; the program reset calls it.
void gbl_clear_sif_hist(void);

int gbl_sif_hist_maxKvsArea(CrkObjEdgeDsc *dsc);
/// picks[0] the front edge, picks[1] and picks[2] the two ends of the screen path.
int gbl_sif_hist_userPath(Pick_pnt *picks);
int gbl_sif_hist_SIF_error(CrkObjEdgeDsc *dsc);
/// The mid-front K_I of every step against the distance from the previous step's middle
/// point, without a plot: *num values in the state's arrays (*Ki, *da); 0 without history.
int gbl_sif_hist_auto(CrkObjEdgeDsc *dsc, int *num, float **Ki, float **da);
/// Opens the fatigue tool with the last curve; 1.
int gbl_fatig_life(void);

/// The per-front result file of the picked front, named after the current model.
int gbl_file_crk_info(CrkObjEdgeDsc *dsc);
int gbl_crk_name(CrkObjEdgeDsc *dsc);
int gbl_crk_area(CrkObjEdgeDsc *dsc);
int gbl_crk_volume(CrkObjEdgeDsc *dsc);
int gbl_crk_frtlen(CrkObjEdgeDsc *dsc);

#endif
