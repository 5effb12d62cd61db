#ifndef FTGTOOL_H
#define FTGTOOL_H

// The fatigue-life tool window: its nine settings with their configuration and parameter
// dialogs, the history and life plots, and the callbacks of their buttons. Every dialog it
// opens is modal; the window itself stays open beside the program's main window.

#include <X11/Intrinsic.h>

#include "Ftg/FtgLife.h"
#include "Ftg/FtgOpen.h"

/// The record of one configuration dialog; made on first use and kept for the run.
struct FtgConfigDataRec {
  Widget frame;
  Widget db;
  FtgData data;
};
typedef FtgConfigDataRec *FtgConfigData;

/// Client data of a choice button: 0 for Cancel, 1.. for the choices in item order.
struct FtgButtonDataRec {
  int button;
  FtgConfigData conf_data;
};
typedef FtgButtonDataRec *FtgButtonData;

/// "Cancel": hides the tool window.
void FtgCancel(Widget w, XtPointer client_data, XtPointer call_data);
/// "Fatigue Life" (client data the FtgData): computes the life and shows its plot, or says why
/// there is none.
void FtgComputeLife(Widget w, XtPointer client_data, XtPointer call_data);
/// Modal plot of num points with "File" (writes "%g\t%g" lines to a named file) and "Dismiss";
/// the arrays stay the caller's. 1 when dismissed, 0 without a display.
int FtgBlockingXYPlot(int num, float *x_vals, float *y_vals, const char *x_lab, const char *y_lab);
void XYPlotButton(Widget w, XtPointer client_data, XtPointer call_data);

/// Configure buttons of the window (client data the FtgData).
void FtgConfigUnits(Widget w, XtPointer client_data, XtPointer call_data);
void FtgConfigHistory(Widget w, XtPointer client_data, XtPointer call_data);
void FtgConfigSIFTrans(Widget w, XtPointer client_data, XtPointer call_data);
void FtgConfigGrowth(Widget w, XtPointer client_data, XtPointer call_data);
void FtgConfigRetard(Widget w, XtPointer client_data, XtPointer call_data);
void FtgConfigLoads(Widget w, XtPointer client_data, XtPointer call_data);
void FtgConfigTrans(Widget w, XtPointer client_data, XtPointer call_data);
void FtgConfigFlaw(Widget w, XtPointer client_data, XtPointer call_data);
void FtgConfigThick(Widget w, XtPointer client_data, XtPointer call_data);
/// Choice buttons of the configuration dialogs (client data an FtgButtonData).
void FtgConfigUnitsHandler(Widget w, XtPointer client_data, XtPointer call_data);
void FtgConfigHistHandler(Widget w, XtPointer client_data, XtPointer call_data);
void FtgConfigGrowthHandler(Widget w, XtPointer client_data, XtPointer call_data);
void FtgConfigRetardHandler(Widget w, XtPointer client_data, XtPointer call_data);
void FtgConfigLoadsHandler(Widget w, XtPointer client_data, XtPointer call_data);
void FtgConfigFlawHandler(Widget w, XtPointer client_data, XtPointer call_data);

/// Modal plot of a K history in the units' labels: 1 "Use Data", 0 "Discard" (or no display).
int FtgBlockingHistPlot(FtgKvsAData hist, int units);
void HistPlotButton(Widget w, XtPointer client_data, XtPointer call_data);

/// Parameter dialogs over the record's sub-records (which must exist): 1 on "Accept" with the
/// values stored, 0 on "Cancel" with the record unchanged.
int FtgSIFTransDB(FtgData data);
int FtgParisDB(FtgData data);
int FtgSinhDB(FtgData data);
int FtgLookUpDB(FtgData data);
int FtgConstAmpDB(FtgData data);
int FtgLinTransDB(FtgData data);
int FtgInitialFlawDB(FtgData data);
int FtgThicknessDB(FtgData data);

/// The material browser, the spectrum editor and the report window. Until they exist each
/// says "not built yet" in a message box; the first two answer 0 and change nothing.
int FtgBlockingMatData(int units, double thickness, FtgFNKMatProps props);
int FtgBlockingDefSpectrum(FtgSpectrum *spectrum, char *name);
void FtgReports(Widget w, XtPointer client_data, XtPointer call_data);

#endif
