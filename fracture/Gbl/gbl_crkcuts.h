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
/// Records the cuts of the model's subregion edges; the current level is kept.
void gbl_crk_record_cuts(GblCrkCuts *out);
/// After a growth step: every subregion edge now at its least cut whose ends are those of a
/// recorded edge off the crack fronts and mouths takes that edge's cut again. The current
/// level is kept.
void gbl_crk_restore_cuts(const GblCrkCuts *before);

#endif
