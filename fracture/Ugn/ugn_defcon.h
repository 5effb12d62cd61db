#ifndef UGN_DEFCON_H
#define UGN_DEFCON_H

// The deformed-shape and contour window of the results page: the meshed model deformed by a
// magnification of the displacements and coloured by one response, with its Deformation,
// Contour and (for layered shells) Attribute menus. A window follows the results it was opened
// for and ignores every action that needs results once another results file was read.

#include <X11/Intrinsic.h>

#include "Ctr/ctr.h"
#include "Pos/pos.h"
#include "Tdg/tdg.h"
#include "Xtk/vyxtdg.h"

/// The deformation segments, in the order of the display-control list.
enum { UGN_DEF_SEGS = 5 };
/// A filter set: four words holding entries 1 to 64.
enum { UGN_SET_WORDS = 4, UGN_SET_ENTRIES = 64 };

typedef struct _defData {
  gswBoolean seg_on[UGN_DEF_SEGS]; ///< which deformation segment is shown
  TdgSegment seg[UGN_DEF_SEGS];
  float magfac; ///< magnification factor of the displacements
} defData;

typedef struct _conData {
  gswBoolean seg_valid; ///< the contour segment matches the current settings
  gswBoolean seg_on;
  TdgSegment seg;
  posResp resp_code;    ///< response shown, NO_RESP for none
  gswBoolean use_range; ///< a user range is in force
  float resp_range[2];  ///< user minimum and maximum
  float real_range[2];  ///< not used
} conData;

/// One window; made by UgnCreateDefConWidget, freed when the window goes.
typedef struct _widgetData {
  Widget dcw;                                ///< the window
  TdgCtxPtr ctx;                             ///< its drawing context
  char fname[80];                            ///< analysis file name current at opening
  int num_resp_chks;                         ///< entries of the response list
  int num_mp_chks, num_gp_chks, num_ly_chks; ///< entries of the attribute lists (named + 2)
  defData def_data;
  conData con_data;
  int con_code; ///< contour display mode 0 to 3
  int cur_chk;  ///< entry of the response list chosen
  int mask_mp_chk[UGN_SET_WORDS], mask_gp_chk[UGN_SET_WORDS], mask_ly_chk[UGN_SET_WORDS];
  Widget def_dialog, con_dialog;        ///< the display-control dialogs, made on first use
  VyxPulldownOptionRec attr_options[4]; ///< popups of the Attribute menu, {-1} ending them
  const char *const *resp_names;        ///< the response list (constant tables) and its check marks
  const posResp *resp_codes;
  Boolean *resp_chks;
  char **mp_names, **gp_names, **ly_names; ///< "cancel", the named entries, "all"; null-ended
  Boolean *mp_chks, *gp_chks, *ly_chks;
} widgetData;

/// Puts entry k (1 to 64) into the set: bit (k - 1) mod 32 of word (k - 1) / 16, the layout the
/// display's element filter reads. 0 with the set unchanged for an entry outside 1 to 64.
int ugn_SetAddEntry(int *set, int entry);
/// Opens a window for the current results with the magnification factor (0 for a null one);
/// null without a display.
widgetData *UgnCreateDefConWidget(float *magnification);
/// The menu handlers of the window (menu widget, the record, the XtVyxMenuData chosen).
void DefHandler(Widget menu, XtPointer data, XtPointer call_data);
void ConHandler(Widget menu, XtPointer data, XtPointer call_data);
void AttrHandler(Widget menu, XtPointer data, XtPointer call_data);
/// The "OK" buttons of the two display-control dialogs (client data: the record).
void DefDialogHandler(Widget button, XtPointer data, XtPointer call_data);
void ConDialogHandler(Widget button, XtPointer data, XtPointer call_data);
/// The window's destroy callback: its segments, lists, dialogs and record go.
void FreeWidgetData(Widget w, XtPointer data, XtPointer call_data);
/// The contour mode the next window starts with (the one chosen last; 3 at start).
int ugn_LastConCode(void);
/// Back to the start: the next window starts with contour mode 3.
void ugn_ResetDefCon(void);

#endif
