#ifndef GBL_CRKGROW_H
#define GBL_CRKGROW_H

// The crack page's new fronts and growth: new front points from the SIFs, from an increment
// file or a point file, and the growth of one front or of all fronts. Each command answers 1
// on success, 0 on a failure or refusal, and leaves the current model level as it found it.

#include "Col/col_crkedge.h"
#include "Dgb/dgb_crk.h"
#include "Odcp/odc_defs.h"

int gbl_get_new_front(CrkObjEdgeDsc *dsc);
/// New points for every front with one maximum extension, scaled by the largest K_I of all
/// fronts; refused when a front has no SIFs or no front has a positive K_I.
int gbl_get_new_front_all(void);
/// Increments per front point from a user file (the count, then one value a point); the count
/// must be the front's number of points. The file is checked whole before the front is touched.
int gbl_read_crack_inc(CrkObjEdgeDsc *dsc);
/// New front points from a user file (the count n of 2 or more, the maximum extension, then n
/// points x y z); the front gets n - 1 subdivisions. Checked whole first.
int gbl_read_crack_pts(CrkObjEdgeDsc *dsc);
/// Grows the picked front; dsc->frt_edge is replaced by the front edge at the tip.
int gbl_prg_crk_front(CrkObjEdgeDsc *dsc);
int gbl_prg_all_crks(void);

/// The fit dialog's "Calculate": previews the fit of the front being grown.
void gbl_prg_crk_front_helper(DgbPoly *poly);
/// The fit dialog's "Save": writes the fitted front as a ".fit" file; 0 when cancelled or not
/// written.
int gbl_save_crk_front_helper(DgbPoly *poly);

/// The crack and front edge whose fit the dialog shows (0 and null before the first growth).
OdcObject gbl_crk_show_obj(void);
Edge *gbl_crk_show_edge(void);

#endif
