#ifndef DGB_BCNAMES_H
#define DGB_BCNAMES_H

// The result-mesh table as the condition dialogs show it, without the X headers (their Region
// clashes with the element library's).

/// "no MRP" for -1, the file name of the result mesh of that key, or "unknown" for a key not
/// in use.
const char *dgb_bc_mrp_text(int mrp_num);
/// Key of the slot-th (1-based) result mesh: 1, or 0 for a slot out of range.
int dgb_bc_mrp_key(int slot, int *key);

#endif
