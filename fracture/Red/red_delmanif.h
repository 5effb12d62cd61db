#ifndef RED_DELMANIF_H
#define RED_DELMANIF_H

// Deletion of the refinement that a level made inside a face of the level above. Until the
// areas can be taken apart, each answers 1 only when there is nothing to remove and reports
// otherwise (information "NO_AREA_DEL"), changing nothing.

#include "Red/red_defs.h"
#include "Red/red_hedit.h"

/// The SRG refinement drawn on an SDM face; 1 when nothing was there to remove.
int red_d_srgarea(Face *sdm_face);
/// The surface mesh written into an SDV face; 1 when nothing was there to remove.
int red_d_mesharea(Face *sdv_face);

#endif
