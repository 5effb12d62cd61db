#ifndef FTGTOOL_H
#define FTGTOOL_H

// The fatigue-life tool window: its nine settings with their configuration and parameter
// dialogs, the history and life plots, and the callbacks of their buttons. Every dialog it
// opens is modal; the window itself stays open beside the program's main window.

#include <X11/Intrinsic.h>

#include "Ftg/FtgLife.h"
#include "Ftg/FtgMatFile.h"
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

/// State of the material browser for one opening.
struct FtgMatDataRec {
  Widget scroll;            ///< the option list
  Widget db;                ///< the browser dialog
  Widget desc[4];           ///< the entries chosen on levels 0 to 3
  Widget props[14];         ///< the 14 constants in record order
  Widget abb;               ///< frame of the abbreviation list, null until shown in this opening
  int mats_level;           ///< level of the option list, 0 to 4 (material reached)
  int props_displayed;      ///< 1 while a material's constants are shown
  char mat_code[11];        ///< the code last reached, or "UserDefine"
  FtgFNKMatProps mat_props; ///< the caller's record, written while browsing
};
typedef FtgMatDataRec *FtgMatData;

/// The modal material browser over the built-in database (metric table for units 2 and 3):
/// 1 on "Use Data" with the material in props, 0 on "Discard". props is written while
/// browsing whatever the result, so callers pass a scratch copy.
int FtgBlockingMatData(int units, double thickness, FtgFNKMatProps props);
/// Modal dialog of a user-defined material: 1 on "Accept" with the fields stored, 0 on
/// "Cancel" with the record unchanged.
int FtgBlockingMatProps(FtgFNKUserMat record);
void FtgDisplayMatProps(FtgFNKPropsRec record, Widget *fields);
void FtgClearMatProps(Widget *fields);
void ScrollboxCallback(Widget w, XtPointer client_data, XtPointer call_data);
void UseButtonCallback(Widget w, XtPointer client_data, XtPointer call_data);
void PlotButtonCallback(Widget w, XtPointer client_data, XtPointer call_data);
void AbbButtonCallback(Widget w, XtPointer client_data, XtPointer call_data);
void DisButtonCallback(Widget w, XtPointer client_data, XtPointer call_data);
void AbbDismissCallback(Widget w, XtPointer client_data, XtPointer call_data);
void ImportCallback(Widget w, XtPointer client_data, XtPointer call_data);
void ExportCallback(Widget w, XtPointer client_data, XtPointer call_data);
void AcceptCallback(Widget w, XtPointer client_data, XtPointer call_data);
void CancelCallback(Widget w, XtPointer client_data, XtPointer call_data);
/// Modal log-log plot of the rate curves at R = 0 and R = R_cl of the shown material, with
/// "File" ("%g\t%g" lines) and "Dismiss"; 1 when dismissed, 0 without a display.
int FtgBlockingdadNPlot(FtgMatData data, int units, double thickness, Widget parent);
void DadNPlotButton(Widget w, XtPointer client_data, XtPointer call_data);

/// The modal spectrum editor over a spectrum of its own that it keeps between openings. 1:
/// *spectrum is a new copy of the edited spectrum that the caller owns (free it with
/// FtgFreeSpectrum) and name (80 characters) its name; 0: discarded, nothing stored.
int FtgBlockingDefSpectrum(FtgSpectrum *spectrum, char *name);
/// The report window. Until it exists it says "not built yet" in a message box.
void FtgReports(Widget w, XtPointer client_data, XtPointer call_data);

#endif
