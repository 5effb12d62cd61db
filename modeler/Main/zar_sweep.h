#ifndef ZR_MAIN_ZAR_SWEEP_H
#define ZR_MAIN_ZAR_SWEEP_H

// The order in which the sweep menu's commands hand the selection to the model, and the
// values its dialogs remember from one use to the next.
#include "Odcp/odc_defs.h"

/// Copies the objects into out (room for count) points first, then curves, patches and groups,
/// each kind in input order; objects of no kind are left out. The number copied.
int OrderCollection(const OdcObject *objects, int count, OdcObject *out);
/// The vector, the rotation and the mirror plane the dialogs offer go back to zeros.
void zar_sweep_reset(void);

#endif
