#ifndef ZR_MODELS_H
#define ZR_MODELS_H

// The model table of the modeler: every model made or read in this run, known by its index
// (never reused), with the current model; the cut buffer and the radial-edge database that the
// menus' availability reads. A stand-in until the model table with its commands lands: it
// only appends, and a removed model stays in its slot.

#include "Host/zr_app.h"
#include "Host/zr_select.h"

/// The models, num_mods of them in mods_alloced slots; index -1 is no model.
extern ZarModel *mod_tbl;
extern int num_mods;
extern int mods_alloced;
/// The current model: made, read or whose window was selected last; -1 when none.
extern int focus_model;

/// Appends a model (its object and window) and makes it current: its index.
int zr_models_add(OdcObject geom, OdcObject window);
/// Frees the table's records (not the models); the table is empty again.
void zr_models_clear(void);

/// The objects held by the cut buffer.
struct _CutInfoRec {
  int num_objects;
  OdcObject *objects; ///< program allocator; the buffer owns them
};
typedef _CutInfoRec *CutInfo;
extern CutInfo cut_info;

/// The counts of the selection by kind; every pointer may be null. A null info gives zeros.
void ZarSelectGetNumbers(SelectInfo info, int *np, int *nc, int *ns, int *ng);

/// The radial-edge database of the run, 0 when none.
extern OdcObject radial_edge;

#endif
