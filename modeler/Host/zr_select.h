#ifndef ZR_SELECT_H
#define ZR_SELECT_H

// The selection of a headless modeler run: the one selection record of the process and the
// append the model classes call. The stand-in only records what it is given: the objects in
// order, with no kind counts and no collection list to update.

#include "Odcp/odc_defs.h"

/// The objects a command picked or made, in selection order; not their owner.
struct _SelectInfoRec {
  int num_alloced;     ///< room in selected; grows by 10
  int num_selected;    ///< objects in selected
  OdcObject *selected; ///< program allocator
  int select_model;    ///< model-table index, -1 at start
  int num_point, num_curve, num_surface, num_group;
  int segment; ///< highlight segment, -1 when none is drawn
};
typedef _SelectInfoRec *SelectInfo;

/// The selection of the process.
extern SelectInfo select_info;

/// Appends obj to the selection (also when it is there already); a null info is ignored.
void ZarSelectAdd(SelectInfo info, OdcObject obj);

#endif
