#ifndef COL_LISTS_H
#define COL_LISTS_H

// The collectors that choose one entry of a simulation table from a modal list before the rest
// of a command's arguments are picked: an edge, face or vertex condition, a material or a
// geometric property. The whole choice happens in the set-up; a cancelled list quits the
// command. The result is a heap int, the 1-based position of the entry in the table's list.

#include "Col/col_interp.h"

extern ColObj ColEbcList, ColFbcList, ColVbcList, ColMPList, ColGPList;

#endif
