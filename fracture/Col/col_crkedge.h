#ifndef COL_CRKEDGE_H
#define COL_CRKEDGE_H

// The crack front picked by the crack-front collectors, handed to every front command.

#include "Red/red_defs.h"

/// One heap record, owned and freed by the collector that made it.
struct CrkObjEdgeDsc {
  long crk_obj;    ///< handle (OdcObject) of the crack object that owns the front
  Edge *frt_edge;  ///< the picked front edge
  Vertex *frt_tip; ///< the front's tip vertex; null when the edge bounds an open crack surface
};

#endif
