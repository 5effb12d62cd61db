#ifndef GBL_SIM_INT_H
#define GBL_SIM_INT_H

// Shared by the files of the simulation pages only.

#include <vector>

#include "Gas/gas_defs.h"

/// A new NULL-terminated list of 32-byte copies of the names of the keys, with its count.
void
gbl_sim_name_list(const std::vector<int> &keys, const char *(*name)(int), char ***list, int *count);
/// Frees a NULL-terminated list of names and the list.
void gbl_sim_free_list(char **list);
/// The list's names in the modal scroll list: the chosen 1-based position, 0 when cancelled.
int gbl_sim_choose(void (*get)(char ***, int *));
/// A message box of one or two lines (second may be null) with one acknowledge button.
void gbl_sim_message(const char *first, const char *second);
/// A question with two buttons: 1 for the first, 0 for the second.
int gbl_sim_ask(const char *question, const char *yes, const char *no);
/// Keys of 1-based list positions, -1 outside the table.
int gbl_sim_model_key_at(int pos);
int gbl_sim_face_key_at(int pos);
int gbl_sim_edge_key_at(int pos);
int gbl_sim_vert_key_at(int pos);

/// Whether the table of these walks holds key, asked without the slot table's message for a
/// free slot.
bool gbl_sim_in_use(int key, gasBoolean (*first)(int *), gasBoolean (*next)(int *));
/// Name of the material of key ("" for a key not in use), in a buffer that
/// the next call overwrites.
const char *gbl_sim_mp_name(int key);
/// The active material settled on a base entry (see gbl_sim_SetMP); -1 for an empty table.
int gbl_sim_mp_active(void);
/// Key of the first base material; -1 for an empty table.
int gbl_sim_mp_first(void);
/// Key of the base material so named; the first key when none is.
int gbl_sim_mp_key_of(const char *name);

#endif
