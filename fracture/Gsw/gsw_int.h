#ifndef GSW_INT_H
#define GSW_INT_H

// What the sources of the model display share: the segment records of the level views, the
// features and the default segment.
#include "Gsw/gsw_CoreDisp.h"

/// Core segment 3 * level + kind (0..14); feature segment 0..3; the default segment.
const gswSegData *gsw_core_seg(int index);
const gswSegData *gsw_feature_seg(int index);
const gswSegData *gsw_default_seg(void);

#endif
