#ifndef UGN_LINEPLOT_H
#define UGN_LINEPLOT_H

// The result windows' shared title and results check, the surface line plot (one response
// against the normalized distance along lines drawn on faces) and the plain XY-plot window.

// The topology kernel comes in with the display: the X headers first, their region renamed.
#include "Gsw/gsw_tdg.h"

#include "Gbl/gbl_meshparams.h"
#include "Pos/pos.h"
#include "Red/red_pnts.h"
#include "Tdg/tdg.h"
#include "Xtk/tdgraphics.h"

/// Samples of one line plot, shared among all its lines, and the responses sampled at each.
enum { UGN_LP_SAMPLES = 100, UGN_LP_RESPONSES = 25 };
/// Most lines one plot shares its samples among: each line gets at least two.
enum { UGN_LP_MAX_LINES = UGN_LP_SAMPLES / 2 };

/// One line-plot window; made by UgnCreateNLinePlotWidget, freed when the window goes.
typedef struct _widgetNData {
  Widget lpw;                                   ///< the window
  char fname[80];                               ///< analysis file name current at opening
  posResp code;                                 ///< response plotted
  int num_data;                                 ///< samples held (0 until sampled, or on failure)
  float length[UGN_LP_SAMPLES];                 ///< abscissa of each sample, 0 to 1
  float resp[UGN_LP_RESPONSES][UGN_LP_SAMPLES]; ///< sampled values, one row per response
  posResp resp_codes[UGN_LP_RESPONSES];         ///< response of each row, -1 for none
  int resp_computed;                            ///< the samples were taken
  int num_pts;                                  ///< points of resp_line (two per line)
  Map_pnt *resp_line;                           ///< the lines' end points, the window's copy
  int num_resp_chks;                            ///< entries of the response list
  int cur_chk;                                  ///< entry chosen
  int layer;                                    ///< shell layer plotted, 0-based
  TdgSegment seg[2];                            ///< mesh edges and the lines
  const char *const *resp_names;                ///< the response list (constant tables)
  const posResp *resp_list_codes;
  Boolean *resp_chks; ///< check marks of the response popup
  char title[160];    ///< plot title and y label handed to the plot
  char ylabel[120];
  int plot_n; ///< the samples with a value, handed to the plot
  float plot_x[UGN_LP_SAMPLES], plot_y[UGN_LP_SAMPLES];
} widgetNData;

/// "<begin>   <short name of resp>  [<BEM|FEM|STAGS|ABAQUS|???>: <analysis file name>]" in one
/// static buffer that the next call overwrites; a long beginning is cut.
const char *ugn_TitleString(const char *begin, posResp resp);
/// 1 when results are loaded (analysis type not -1) and fname is the current analysis file
/// name, else 0 (also for a null fname).
int ugn_ReOK(const char *fname);

/// The samples of each of num_lines lines of the given chord lengths: at least 2 each, the
/// rest of UGN_LP_SAMPLES in proportion to the lengths (the longest lines give up what the short
/// ones take). 1; 0 with counts untouched for no line, more than UGN_LP_MAX_LINES lines, or a
/// length that is negative, not finite or a total of zero.
int ugn_LineSampleCounts(int num_lines, const float *lengths, int *counts);
/// Samples every response along the window's lines for its layer into length and resp; on a
/// failure (lines that cannot be shared, a line the sampler refuses) num_data is 0. Sets
/// resp_computed either way.
void GetPlotResponseData(widgetNData *data);
/// The line-plot window's "Data" menu: entry 0 ("Response value") with the chosen popup entry.
void LineHandler(Widget menu, XtPointer data, XtPointer call_data);
/// Opens a line-plot window for the lines (pairs of points, line k from entry 2k to 2k + 1;
/// copied) and the 0-based shell layer; null without a display or lines.
widgetNData *UgnCreateNLinePlotWidget(gblPtCollection *lines, int layer);

/// Opens an XY-plot window of n points titled main_title, with the subtitle as plot title and
/// the axis labels; the arrays and texts stay the caller's. Nothing without a display.
void SetupXYPlt(const char *main_title,
                const char *subtitle,
                const char *x_label,
                const char *y_label,
                int n,
                const float *x,
                const float *y);

/// The view of a result window: the model's centre and half size (1 for a model without a
/// size), perspective angle 30 degrees.
void ugn_ResultView(VyxTdgView *view);

/// The contour list (def_con 1) or line-plot list of an analysis type: names ended by a null
/// entry and their codes; 0 entries for a type without results.
int ugn_RespList(AnalType type, int def_con, const char *const **names, const posResp **codes);

#endif
