#ifndef FTGREPORTS_H
#define FTGREPORTS_H

// The fatigue tool's one-page reports: the dialog choosing the kinds of its two panels, the
// chooser of one panel's kind, the page and the panels' generators.

#include <X11/Intrinsic.h>

#include "Ftg/FtgLife.h"
#include "Ftg/FtgRptData.h"

/// A panel generator: fills the panel (a paste-up of width x height millimetres) for the tool
/// record, with the kind's parameter.
typedef void (*FtgRptGenerator)(Widget panel, FtgData data, int param, int width, int height);

/// One report kind: its name in the chooser, its parameter, when the tool record offers it and
/// what fills its panel.
struct RptTableRec {
  const char *print_name;
  int param;
  int (*available)(FtgData);
  FtgRptGenerator generate;
};

/// The report dialog's state: its two display fields, the kind chosen for each panel (-1 for
/// none) and the tool record the page is built from.
struct FtgRptsData {
  Widget panel1_desc;
  Widget panel2_desc;
  int panel1_rpt;
  int panel2_rpt;
  FtgData ftg_data;
};

/// The kinds in their chooser order.
extern const RptTableRec reports_table[FTG_RPT_KINDS];

/// Button callback of the dialog: ends its modal loop with 1 ("Accept") or 0 ("Cancel"); for 1
/// the page is built.
void FtgReportsButtonHandler(Widget w, XtPointer client_data, XtPointer call_data);
/// The "Configure" button of panel 1 or 2 (client data): chooses the panel's kind.
void FtgSelectReportPanel(Widget w, XtPointer client_data, XtPointer call_data);
/// Builds and shows one page from the dialog's state; answers the page (NULL without display).
Widget FtgCreateReport(void);

void FtgKvsARpt(Widget panel, FtgData data, int param, int width, int height);
void FtgdadNRpt(Widget panel, FtgData data, int param, int width, int height);
void FtgLoadRpt(Widget panel, FtgData data, int param, int width, int height);
void FtgLifeRpt(Widget panel, FtgData data, int param, int width, int height);

/// The dialog's state, for tests and the chooser.
FtgRptsData *ftg_rpts_data(void);

#endif
