#ifndef ZR_MAIN_ZAR_SELECT_H
#define ZR_MAIN_ZAR_SELECT_H

// The selection (objects picked in one model window, counted by kind, drawn highlighted in a
// segment of its own) and the cut buffer (objects taken out of a model or copied, which it
// owns), one of each per process.

#include "Odcp/odc_defs.h"

struct _SelectInfoRec {
  int num_alloced;     ///< room in selected; 10 at creation, grows by 10
  int num_selected;    ///< objects in selected
  OdcObject *selected; ///< in selection order; not their owner
  int select_model;    ///< model-table index, -1 at creation
  int num_point, num_curve, num_surface, num_group; ///< counts by kind; kind 0 in none
  int segment;                                      ///< highlight segment, -1 when none is drawn
};
typedef _SelectInfoRec *SelectInfo;

struct _CutInfoRec {
  int num_alloced; ///< 10 at creation, grows by 10
  int num_cut;
  OdcObject *cut; ///< the buffer owns them
};
typedef _CutInfoRec *CutInfo;

struct _ZarObjList {
  int number;
  OdcObject *list;
};
typedef _ZarObjList *ZarObjList;

/// The selection and the cut buffer of the process (usable before start-up makes its own).
extern SelectInfo select_info;
extern CutInfo cut_info;
/// Where the selection shows its four counts: the collection list, set at start-up; null
/// shows them nowhere.
extern void (*zar_select_show_counts)(int np, int nc, int ns, int ng);

SelectInfo ZarSelectInit(void);
/// Appends (also an object already selected) and counts it by kind.
void ZarSelectAdd(SelectInfo info, OdcObject object);
/// Appends only when the object is not selected yet.
void ZarSelectAddOnlyOnce(SelectInfo info, OdcObject object);
/// Removes a selected object (later ones move up), appends an unselected one.
void ZarSelectAddExclusive(SelectInfo info, OdcObject object);
/// Empties the selection; its model, highlight segment and the objects are left alone.
void ZarSelectClear(SelectInfo info);
int ZarSelectGet(SelectInfo info, OdcObject **array);
/// A model other than the selection's empties the selection first.
void ZarSelectSetModel(SelectInfo info, int model);
int ZarSelectGetModel(SelectInfo info);
/// The counts by kind; every pointer may be null, a null info gives zeros.
void ZarSelectGetNumbers(SelectInfo info, int *np, int *nc, int *ns, int *ng);
void ZarSelectPrint(SelectInfo info);
/// Draws the highlight of the selection in the focus window; removes it.
void ZarSelectDisplay(SelectInfo info);
void ZarSelectOffDisplay(SelectInfo info);
/// The selection becomes exactly the listed objects of the current model, highlighted.
void ZarSelectSome(ZarObjList list);

CutInfo ZarCutInit(void);
void ZarCutAdd(CutInfo info, OdcObject object);
/// Frees every object of the buffer and empties it.
void ZarCutClear(CutInfo info);
int ZarCutGet(CutInfo info, OdcObject **array);
void ZarCutPrint(CutInfo info);

#endif
