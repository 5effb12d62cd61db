#ifndef GAS_RIVET_H
#define GAS_RIVET_H

// The rivet-orientation table: reference points that orient the rivet pattern of a face
// (the face keeps the key).

#include "Gas/gas_defs.h"

struct gasRivet_ort {
  gasString32 name;
  int rivet_ort;      ///< 1 when defined; only defined orientations are stored
  float rivet_ref[9]; ///< three points: far end of the edge parallel to the rows, the corner
                      ///< where it meets the perpendicular edge, far end of that edge
};

/// Empties the table; it starts without entries.
void gas_InitRivet_orts(void);
/// A defined entry (rivet_ort not 0): marks the model changed, adds a copy and stores its key;
/// otherwise stores -1 and adds nothing.
void gas_AddRivet_orts(gasRivet_ort *entry, int *key);
/// A copy of the entry of key; gasFalse for -1 (silently) or, with the slot table's message,
/// for another key not in use.
gasBoolean gas_GetRivet_orts(int key, gasRivet_ort *entry);

#endif
