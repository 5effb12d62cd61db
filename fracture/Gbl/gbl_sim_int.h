#ifndef GBL_SIM_INT_H
#define GBL_SIM_INT_H

// Shared by the files of the simulation pages only.

#include <vector>

#include "Gas/gas_defs.h"
#include "Red/red_defs.h"

typedef struct _TdgSegRec *TdgSegment;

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

/// A retained display of a command and its Finish button.
struct GblSimDisplay {
  TdgSegment seg;
  void *finish;
};
/// Switches the display off, frees it and removes its Finish button, each only when present.
void gbl_sim_display_off(GblSimDisplay *d);
/// A new segment opened in the modelling window (null while one is open).
TdgSegment gbl_sim_display_open(void);
/// Closes the open segment and switches seg on.
void gbl_sim_display_show(TdgSegment seg);

/// The regions, faces and edges of the geometry level in ring order; the current level is
/// left as it was.
std::vector<Region *> gbl_sim_geo_regions(void);
std::vector<Face *> gbl_sim_geo_faces(void);
std::vector<Edge *> gbl_sim_geo_edges(void);

/// The geometric property of a geometry-level face; set it (no change mark).
int gbl_sim_face_gp(Face *f);
void gbl_sim_set_face_gp(Face *f, int key);

/// Whether the table of these walks holds key, asked without the slot table's message for a
/// free slot.
bool gbl_sim_in_use(int key, gasBoolean (*first)(int *), gasBoolean (*next)(int *));
/// Name of the material, spring or data table of key ("" for a key not in use), in a buffer
/// of each kind that the next call overwrites.
const char *gbl_sim_mp_name(int key);
const char *gbl_sim_spring_name(int key);
const char *gbl_sim_spdsheet_name(int key);
/// The active material settled on a base entry (see gbl_sim_SetMP); -1 for an empty table.
int gbl_sim_mp_active(void);
/// Key of the first base material, spring, data table; -1 for an empty table.
int gbl_sim_mp_first(void);
int gbl_sim_spring_first(void);
int gbl_sim_spdsheet_first(void);
/// Key of the material, spring, data table so named; the first key when none is.
int gbl_sim_mp_key_of(const char *name);
int gbl_sim_spring_key_of(const char *name);
int gbl_sim_spdsheet_key_of(const char *name);
/// A model changed by an attribute edit: offered for saving at the end and the analysis
/// tables rebuilt before the next deck.
void gbl_sim_changed(void);

#endif
