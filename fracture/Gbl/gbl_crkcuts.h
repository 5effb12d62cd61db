#ifndef GBL_CRKCUTS_H
#define GBL_CRKCUTS_H

// The cuts of the subregion edges kept through a growth step, which cuts the crack faces'
// edges anew: the edges it leaves in place take their cuts again.

#include "Geo/geo_defs.h"
#include "Odcp/odc_defs.h"

#include <vector>

/// The cut of every subregion edge of the model, by the points of its ends, taken before a
/// growth step (which cuts the crack faces' edges anew).
struct GblCrkCut {
  GeoPoint a, b;
  int n;
  float ratio;
  int minsubdv;
  bool at_tip; ///< an end on a crack front or a crack mouth
};
struct GblCrkCuts {
  std::vector<GblCrkCut> cuts;
};
/// The mean width of the first row of the crack's faces along its fronts: the first segment
/// of each subregion edge of its main faces that leaves a front; 0 without such an edge. The
/// current level is kept.
float gbl_crk_first_row(OdcObject crk);
/// Records the cuts of the model's subregion edges; the current level is kept.
void gbl_crk_record_cuts(GblCrkCuts *out);
/// After a growth step: every subregion edge now at its least cut whose ends are those of a
/// recorded edge off the crack fronts and mouths takes that edge's cut again. The current
/// level is kept.
void gbl_crk_restore_cuts(const GblCrkCuts *before);
/// After the growth of a front by hand, which leaves the faces it touched to the user's
/// subdivision: the crack faces' edges that lay on the front or ended on it before and lie off
/// it now take their recorded cuts again, and each four-sided face of the crack between the old
/// front and the new takes the old front's count along the new front and cuts its two sides
/// alike into segments near first_row (the width of the front's first row before growth; no
/// side is cut when it is not positive), so that the grown strip is meshed in rows of the
/// front's own size. Edges the growth left cut stay as they are. The current level is kept.
void gbl_crk_cut_grown_strip(const GblCrkCuts *before, OdcObject crk, float first_row);

#endif
