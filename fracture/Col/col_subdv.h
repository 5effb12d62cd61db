#ifndef COL_SUBDV_H
#define COL_SUBDV_H

// The edge subdivision collector: edges picked one at a time, each with a snapshot of the
// subdivision options of the program state, previewed as they are picked, handed over as one
// GblSbdvCol (Gbl/gbl_sdv.h) when Finish is pressed.

#include "Col/col_interp.h"

extern ColObj SubdvEdges;

#endif
