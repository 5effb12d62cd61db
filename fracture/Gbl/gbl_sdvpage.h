#ifndef GBL_SDVPAGE_H
#define GBL_SDVPAGE_H

// The edge subdivision page: its hooks, the data box of the active subdivision options, the
// option commands fed by the keypad and the dialogs, the display of one edge's subdivision and
// the subdivision of collected edges into one segment each.

#include "Gbl/gbl_sdv.h"
#include "Red/red_pnts.h"

/// The active page code of the subdivision page.
constexpr int kGblSdvPage = 5;

/// Build-up: with a model, shows the subdivision level and makes the page, the subregion level
/// and surface type current; opens the data box in any case.
void gbl_bldup_sdvpage(void);
/// Tear-down: closes the data box; 1.
int gbl_trdwn_sdvpage(void);
/// 1 with a model that is not being opened and no dangling-entity flag set, else 0.
int gbl_avail_sdvpage(void);
/// Whether a meshing page (subdivision, surfaces, volumes, mesh construction) may open: a model
/// is read and is not an open model, and no level has dangling edges or faces.
int gbl_mesh_pages_avail(void);
/// Before every command of the page: the subdivision level shown, the page's levels current.
void gbl_bldup_sdvcmd(void);

/// Rebuilds the seven lines of the data box from the program state (each cut at the end of its
/// line); the null-terminated list, owned by the page.
char **gbl_bldmsg_sdv(void);

/// The number of segments from the keypad value truncated toward zero; below 1: 0 and nothing
/// changes. Else subdivision by number; 1.
int gbl_set_numsdvs(float *value);
/// The segment length from its dialog: a value <= 0 accepted gives 0 and nothing changes;
/// otherwise (a cancel keeps the length) subdivision by length without bias; 1.
int gbl_set_lensdvs(void);
/// First and last segment sizes from the two keypad values truncated; either below 1: 0.
int gbl_set_sdvratio(float *first, float *last);
/// Both sizes become larger / smaller (integer division); subdivision by number.
int gbl_unit_sdvratio(void);
/// First 1, last the larger size; subdivision by number.
int gbl_1n_sdvratio(void);
/// Swaps the first and the last size; subdivision by number.
int gbl_revert_sdvratio(void);
/// The subdivision dialog over the options; Accept stores the option and the bias, and the
/// length, number and sizes where they are positive. 1 on Accept, else 0.
int gbl_sdv_db(void);
/// Shows the picked edge's segment count and ratio in a message dialog.
int gbl_sdv_get_cur(EdgPnt *edge);
/// Subdivides every collected edge into one segment; redraws when any edge changed.
void gbl_1sdv_ve(GblSbdvCol *data);
/// Ascending order of two floats, for sorting.
int CompareUCoord(float *a, float *b);

#endif
