#ifndef ZR_PENDING_H
#define ZR_PENDING_H

// What the menus read of the work that has not landed yet: the radial-edge database of the
// run (none until its commands are built).
#include "Odcp/odc_defs.h"

/// The radial-edge database of the run, 0 when none.
extern OdcObject radial_edge;

#endif
