#ifndef ZR_PICKBOX_H
#define ZR_PICKBOX_H

// The records and callback types of the model window's picks.
#include "Tdg/tdg.h"

/// The eight corners of a rubber-band pick: front (near) lower-left, lower-right, upper-right,
/// upper-left, then the back (far) corners in the same order.
struct PickBoxRec {
  TdgVertex fll, flr, fur, ful;
  TdgVertex bll, blr, bur, bul;
};

typedef void (*LocTdgDataCallback)(void *data);
typedef void (*LocTdgPickCallback)(void *data, TdgPickVector *pick, int shift, int control);
typedef void (*LocTdgPickBoxCallback)(void *data, PickBoxRec *box, int shift, int control);
typedef void (*LocTdgMenuCallback)(void *data, int option);

#endif
