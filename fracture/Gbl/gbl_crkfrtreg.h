#ifndef GBL_CRKFRTREG_H
#define GBL_CRKFRTREG_H

// The crack-front subvolume: a tube of solid at a fixed radius around one front of a
// three-dimensional crack (eight faces parallel to the front, an octagon at every front vertex,
// a disc of eight sectors at each end), a region of its own on the geometry level, tagged with
// the crack and the template flag, subdivided and on request meshed by the crack-front sweep.

#include "Col/col_crkedge.h"
#include "Red/red_defs.h"

/// The "Add Front Region" command: refuses an edge that is not a crack front ("Edge is not a
/// crack front"), ignores shell, symmetry-plane and type-5 cracks (0 without a message), and
/// otherwise builds the subvolume with the parameters of the "CRACK FRONT REGION" dialog.
/// 1 when it was built.
int gbl_add_crkfrtreg(CrkObjEdgeDsc *dsc);
/// The builder. *radius > 0 is used as given (the dialog does not open), *nsdv replaces the
/// station count along the front (0: computed from the front's length) and *chop > 0 cuts that
/// many station intervals off each end of an open front; the three values are only read. The
/// model is saved to a temporary model file before the first edit and read back when a later
/// step fails, so a failure leaves the model as it was (the crack objects are then new ones).
/// Non-zero when built.
int gbl_add_crkfrtreg_auto(CrkObjEdgeDsc *dsc, float *radius, int *nsdv, int *chop);
/// The first region of the current level, other than the outer region and crack regions, with
/// an edge use on one of the edges while that edge is a crack front. 1 with *region, else 0
/// with a null region.
int gbl_crkfrt_region(int n_edges, Edge **edges, Region **region);

#endif
