#ifndef GBL_SIM_INT_H
#define GBL_SIM_INT_H

// Shared by the files of the simulation pages only.

#include <vector>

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

#endif
