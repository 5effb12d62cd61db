// The surface line plot, the plain XY-plot window and the title and results check that the
// result windows share.
// The topology kernel comes in with the display: the X headers first, their region renamed.
#include "Gsw/gsw_tdg.h"

#include "Ugn/ugn_lineplot.h"

#include <X11/StringDefs.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "Gbl/gbl_map.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Gsw/gsw_CoreDisp.h"
#include "Gsw/gsw_Hilight.h"
#include "Pos/pos_query.h"
#include "Pos/pos_sup.h"
#include "Red/red_locate.h"
#include "Uik/uik_global.h"
#include "Utl/utl_mm.h"
#include "Xtk/command.h"
#include "Xtk/rem.h"
#include "Xtk/vyxtdg.h"

namespace {

// Samples responses along lines on the model surface and plots them against distance, beside a
// view of the mesh with the lines drawn on it. UgnCreateNLinePlotWidget copies the end points into
// a record, GetPlotResponseData fills it with samples, and plot_points and plot_texts prepare what
// the widget shows. LineHandler repeats the last two steps when another response is picked. The
// record lives as long as its window and is released by the destroy callback. The title, results
// check, view and response list functions work without such a record.
constexpr const char *kLineWindow = "Surface N_LinePlot Window";
constexpr const char *kLineTitle = "Surface N_Line Plot";
constexpr const char *kXLabel = "Normalized distance along line";
constexpr const char *kXYWindow = "xYPlot";
constexpr Dimension kLineWidth = 800, kLineHeight = 440;
constexpr Dimension kXYWidth = 512, kXYHeight = 480;
constexpr int kCascadeSelectable = 12, kCascade = 4;
constexpr float kPerspective = 30.0f;
constexpr AnalType kSTAGS = 2;

char *
text(const char *s)
{
  return const_cast<char *>(s);
}

AnalType
analysis_type()
{
  // Stays -1 when the query sets nothing, which ugn_ReOK takes as no results.
  int type = -1;
  gbl_vldrcurr(GET_ANALTYPE, reinterpret_cast<intptr_t>(&type), 0);
  return type;
}

void
analysis_file(char *name)
{
  // The buffer must hold 80 bytes. It is emptied first so that a query that writes nothing leaves
  // an empty name, and byte 79 is closed afterwards.
  name[0] = '\0';
  gbl_vldrcurr(GET_ANAL_FILENAME, reinterpret_cast<intptr_t>(name), 0);
  name[79] = '\0';
}

float
chord(const Map_pnt &a, const Map_pnt &b)
{
  const double dx = double(b.x) - a.x, dy = double(b.y) - a.y, dz = double(b.z) - a.z;
  return float(std::sqrt(dx * dx + dy * dy + dz * dz));
}

/// The row of values of the response, the first row when none holds it.
const float *
values_of(const widgetNData *d, posResp code)
{
  for (int j = 0; j < UGN_LP_RESPONSES; j++)
    if (d->resp_codes[j] == code)
      return d->resp[j];
  // After failed sampling no row carries a code, but num_data is then 0, so nothing is read from
  // this row.
  return d->resp[0];
}

/// The points handed to the plot: the samples of the plotted response that have a value (a
/// sample off the mesh has none, and the plot scales its axes by all the points it gets).
void
plot_points(widgetNData *d)
{
  const float *y = values_of(d, d->code);
  d->plot_n = 0;
  for (int i = 0; i < d->num_data; i++)
    if (std::isfinite(y[i]) && std::isfinite(d->length[i])) {
      // Kept samples are packed: with values 5, NaN, 7 plot_n becomes 2 and the two finite points
      // are neighbours in the plot.
      d->plot_x[d->plot_n] = d->length[i];
      d->plot_y[d->plot_n] = y[i];
      d->plot_n++;
    }
}

/// The y label and plot title of the plotted response.
void
plot_texts(widgetNData *d)
{
  // The label comes first because both forms of the title reuse it. Layers count from 0 in the
  // record and from 1 in the title.
  std::snprintf(d->ylabel, sizeof d->ylabel, "%s", pos_RespString(d->code, posTrue));
  if (analysis_type() == kSTAGS)
    std::snprintf(d->title, sizeof d->title, "%s (layer: %d)", d->ylabel, d->layer + 1);
  else
    std::snprintf(d->title, sizeof d->title, "%s along surface line", d->ylabel);
}

void
free_line_plot(Widget w, XtPointer client, XtPointer)
{
  auto *d = static_cast<widgetNData *>(client);
  if (!d)
    return;
  // The segments belong to the drawing context, so they are freed through it while the record that
  // names them still exists. The response names and codes are constant tables and stay.
  TdgCtxPtr ctx = XtGetTdgCtx(w);
  for (TdgSegment &s : d->seg)
    if (ctx && s)
      TdgFreeSegment(ctx, s);
  utl_free(d->resp_line);
  utl_free(d->resp_chks);
  utl_free(d);
}

void
close_window(Widget grip, XtPointer, XtPointer)
{
  // Only starts the destruction of the window; for a line plot the record then goes in
  // free_line_plot.
  VyxTdgDestroy(grip);
}

/// The mesh edges and the lines drawn along their faces, each in a shown segment of its own.
void
draw_lines(widgetNData *d, TdgCtxPtr ctx)
{
  d->seg[0] = TdgOpenSegment(ctx, nullptr);
  gsw_GenerateCoreView(ctx, MSH, gswEDGE);
  TdgCloseSegment(ctx);
  TdgOnSegment(ctx, d->seg[0]);
  d->seg[1] = TdgOpenSegment(ctx, nullptr);
  for (int k = 0; k + 1 < d->num_pts; k += 2) {
    int n = 0;
    GeoPoint *pts = nullptr;
    // Returns the points of the line mapped onto the faces in an array that must be freed here,
    // even when it has too few points to draw.
    gbl_map_line(&d->resp_line[k], &n, &pts);
    if (pts && n > 1) {
      auto *v = static_cast<TdgVertex *>(utl_malloc(sizeof(TdgVertex) * size_t(n)));
      for (int i = 0; i < n; i++)
        v[i] = TdgVertex{pts[i].x, pts[i].y, pts[i].z};
      gsw_HilightSegs(ctx, n, v);
      utl_free(v);
    }
    utl_free(pts);
  }
  // Marks the start of the first line, the end from which the plot measures its distances.
  TdgVertex start{d->resp_line[0].x, d->resp_line[0].y, d->resp_line[0].z};
  gsw_HilightPts(ctx, 1, &start);
  TdgCloseSegment(ctx);
  TdgOnSegment(ctx, d->seg[1]);
}

} // namespace

const char *
ugn_TitleString(const char *begin, posResp resp)
{
  // One static buffer serves all callers, so a title is valid only until the next call.
  static char title[256];
  const char *kind = "???";
  switch (analysis_type()) {
  case 0:
    kind = "BEM";
    break;
  case 1:
    kind = "FEM";
    break;
  case 2:
    kind = "STAGS";
    break;
  case 4:
    kind = "ABAQUS";
    break;
  default:
    break;
  }
  char file[80];
  analysis_file(file);
  std::snprintf(title, sizeof title, "%s   %s  [%s: %s]", begin ? begin : "",
                pos_RespString(resp, posFalse), kind, file);
  return title;
}

int
ugn_ReOK(const char *fname)
{
  if (!fname || analysis_type() == -1)
    return 0;
  char file[80];
  analysis_file(file);
  // Compares the name kept at opening with the current one, so a window made for another results
  // file gets 0.
  return std::strncmp(fname, file, sizeof file) == 0 ? 1 : 0;
}

void
ugn_ResultView(VyxTdgView *view)
{
  *view = VyxTdgView{};
  red_chk_modelsize(view->center, &view->half_space);
  // Written as a negated test so that NaN fails as well as zero and negative sizes; infinity is
  // caught separately. The view then gets a half space of 1.
  if (!(view->half_space > 0) || !std::isfinite(view->half_space))
    view->half_space = 1.0f;
  view->pers_angle = kPerspective;
}

int
ugn_RespList(AnalType type, int def_con, const char *const **names, const posResp **codes)
{
  // The tables have no row for type 3, so type 4 uses row 3. Any other type leaves null lists and
  // a count of 0.
  int row = -1;
  switch (type) {
  case 0:
  case 1:
  case 2:
    row = type;
    break;
  case 4:
    row = 3;
    break;
  default:
    break;
  }
  *names = nullptr;
  *codes = nullptr;
  if (row < 0)
    return 0;
  const posRespDesc &desc = def_con ? posRespDefCon[row] : posRespLP[row];
  *names = desc.responses;
  *codes = desc.resp_code;
  // The name list ends with a null, which is not counted; the codes run parallel to it.
  int n = 0;
  while (desc.responses[n])
    n++;
  return n;
}

int
ugn_LineSampleCounts(int num_lines, const float *lengths, int *counts)
{
  if (num_lines < 1 || num_lines > UGN_LP_MAX_LINES || !lengths || !counts)
    return 0;
  double total = 0;
  for (int k = 0; k < num_lines; k++) {
    // A line of zero length is accepted as long as the total is positive; a negative or non-finite
    // length rejects the whole set.
    if (!std::isfinite(lengths[k]) || lengths[k] < 0)
      return 0;
    total += lengths[k];
  }
  if (!(total > 0))
    return 0;
  // Counts are worked out here first, so the caller's array is untouched on failure.
  int n[UGN_LP_MAX_LINES];
  int sum = 0;
  for (int k = 0; k < num_lines; k++) {
    // The share by length, truncated; the small allowance keeps an exact share (one line, or 3
    // of 4) from rounding down by one.
    n[k] = int(std::floor(double(UGN_LP_SAMPLES) * lengths[k] / total + 1e-9));
    // Each line needs both of its ends. Truncated shares can add up to less than UGN_LP_SAMPLES,
    // and the rest is not handed out.
    if (n[k] < 2)
      n[k] = 2;
    sum += n[k];
  }
  // What the short lines took beyond their share comes from the lines holding the most.
  while (sum > UGN_LP_SAMPLES) {
    // With 100 samples, lengths 99, 1 and 0 would start as 99, 2 and 2, and three steps bring them
    // to 96, 2 and 2. No line falls below 2 provided UGN_LP_SAMPLES is at least twice
    // UGN_LP_MAX_LINES, so change those constants together.
    int most = 0;
    for (int k = 1; k < num_lines; k++)
      if (n[k] > n[most])
        most = k;
    n[most]--;
    sum--;
  }
  for (int k = 0; k < num_lines; k++)
    counts[k] = n[k];
  return 1;
}

void
GetPlotResponseData(widgetNData *d)
{
  d->num_data = 0;
  // Set before the sampling is tried, so a failure also counts as computed and LineHandler does
  // not try again.
  d->resp_computed = 1;
  for (posResp &c : d->resp_codes)
    c = NO_RESP;
  const int num_lines = d->num_pts / 2;
  float lengths[UGN_LP_MAX_LINES] = {};
  int counts[UGN_LP_MAX_LINES] = {};
  // This test must precede the loops below, because lengths and counts have room for
  // UGN_LP_MAX_LINES entries only.
  if (num_lines > UGN_LP_MAX_LINES) {
    char msg[100];
    std::snprintf(msg, sizeof msg, "At most %d lines share one plot; %d were given",
                  UGN_LP_MAX_LINES, num_lines);
    if (uikglobal.gbl_message)
      uikglobal.gbl_message(Caution, msg);
    return;
  }
  for (int k = 0; k < num_lines; k++)
    lengths[k] = chord(d->resp_line[2 * k], d->resp_line[2 * k + 1]);
  if (!ugn_LineSampleCounts(num_lines, lengths, counts))
    return;
  double total = 0;
  for (int k = 0; k < num_lines; k++)
    total += lengths[k];
  int c = 0;
  double before = 0;
  for (int k = 0; k < num_lines; k++) {
    float x[UGN_LP_SAMPLES];
    float y[UGN_LP_RESPONSES][UGN_LP_SAMPLES];
    int codes[UGN_LP_RESPONSES];
    for (int &code : codes)
      code = NO_RESP;
    // The call takes one less than the number of samples read back. If one line fails, the samples
    // of the lines before it are dropped too.
    if (!PosLinePlotData(&d->resp_line[2 * k], counts[k] - 1, d->layer, x, y, codes)) {
      d->num_data = 0;
      return;
    }
    for (int i = 0; i < counts[k] && c + i < UGN_LP_SAMPLES; i++) {
      // Turns the fraction along this line into a fraction of all lines laid end to end. For
      // lengths 3 and 1, the middle of the second line lies at (0.5 * 1 + 3) / 4 = 0.875.
      d->length[c + i] = float((x[i] * lengths[k] + before) / total);
      for (int j = 0; j < UGN_LP_RESPONSES; j++)
        d->resp[j][c + i] = y[j][i];
    }
    // Each line replaces the codes of the one before, so the rows are labelled by the last line
    // and must have the same order for all of them.
    for (int j = 0; j < UGN_LP_RESPONSES; j++)
      d->resp_codes[j] = codes[j];
    c += counts[k];
    before += lengths[k];
  }
  d->num_data = c < UGN_LP_SAMPLES ? c : UGN_LP_SAMPLES;
}

void
LineHandler(Widget menu, XtPointer client, XtPointer call_data)
{
  auto *d = static_cast<widgetNData *>(client);
  const auto *choice = static_cast<const XtVyxMenuData *>(call_data);
  // The stored samples belong to the results the window was opened for, so nothing changes once
  // another file is current.
  if (!d || !choice || choice->men_but != 0 || !ugn_ReOK(d->fname))
    return;
  const int entry = choice->pop_but;
  if (entry < 0 || entry >= d->num_resp_chks || entry == d->cur_chk)
    return;
  // The old mark is cleared while cur_chk still names it; the new one is set next.
  XtVyxMenuSetPopupChk(menu, 0, d->cur_chk, 0);
  XtVyxMenuSetPopupChk(menu, 0, entry, 1);
  d->cur_chk = entry;
  d->code = d->resp_list_codes[entry];
  // An entry without a response takes the check mark but leaves the plot and title as they were.
  if (d->code == NO_RESP)
    return;
  XtVaSetValues(d->lpw, "vyxLabel", ugn_TitleString(kLineTitle, d->code), nullptr);
  // One sampling run covers all response rows, so a new choice normally just selects another row.
  if (!d->resp_computed)
    GetPlotResponseData(d);
  plot_texts(d);
  plot_points(d);
  // plot_x and plot_y keep their addresses from one response to the next, so vyxNewPlotData has to
  // announce that their contents changed.
  XtVaSetValues(d->lpw, "vyxTitle", d->title, "vyxYLabel", d->ylabel, "vyxXYNumPoints", d->plot_n,
                "vyxXValues", d->plot_x, "vyxYValues", d->plot_y, "vyxNewPlotData", True, nullptr);
}

widgetNData *
UgnCreateNLinePlotWidget(gblPtCollection *lines, int layer)
{
  if (!toplevel || !lines || lines->num_pts < 2 || !lines->pt_data)
    return nullptr;
  auto *d = static_cast<widgetNData *>(utl_calloc(1, sizeof(widgetNData)));
  d->num_pts = lines->num_pts;
  // The record keeps its own copy of the points, so it does not depend on the caller's collection
  // afterwards.
  d->resp_line = static_cast<Map_pnt *>(utl_malloc(sizeof(Map_pnt) * size_t(d->num_pts)));
  std::memcpy(d->resp_line, lines->pt_data, sizeof(Map_pnt) * size_t(d->num_pts));
  analysis_file(d->fname);
  d->cur_chk = 0;
  d->code = DISPL_X;
  d->layer = layer;
  for (posResp &c : d->resp_codes)
    c = NO_RESP;
  d->num_resp_chks = ugn_RespList(analysis_type(), 0, &d->resp_names, &d->resp_list_codes);
  // The extra element keeps the array from having size zero when there are no responses.
  d->resp_chks = static_cast<Boolean *>(utl_calloc(size_t(d->num_resp_chks) + 1, sizeof(Boolean)));
  if (d->num_resp_chks > 0) {
    d->resp_chks[0] = True;
    // The first entry of the list replaces the DISPL_X set above, so the check mark and the
    // plotted response agree.
    d->code = d->resp_list_codes[0];
  }

  // Must run before plot_points, which filters the samples stored here.
  GetPlotResponseData(d);

  VyxTdgView view{};
  ugn_ResultView(&view);
  plot_texts(d);
  plot_points(d);
  d->lpw = XtVaCreateManagedWidget(kLineWindow, vyxTdgWidgetClass, toplevel, "type",
                                   kCascadeSelectable, XtNwidth, kLineWidth, XtNheight, kLineHeight,
                                   "vyxTdgView", &view, "vyxHasXYPlot", True, "vyxTitle", d->title,
                                   "vyxXLabel", kXLabel, "vyxYLabel", d->ylabel, "vyxXYNumPoints",
                                   d->plot_n, "vyxXValues", d->plot_x, "vyxYValues", d->plot_y,
                                   "vyxLabel", ugn_TitleString(kLineTitle, d->code), nullptr);
  // From here on the window owns the record: the returned pointer is valid only until the widget
  // is destroyed.
  XtAddCallback(d->lpw, XtNdestroyCallback, free_line_plot, d);
  VyxTdgAddDestroyCallback(d->lpw, close_window, nullptr);
  static char response_value[] = "Response value";
  static char *data_strings[] = {response_value, nullptr};
  VyxPulldownOptionRec popup[] = {{0, const_cast<char **>(d->resp_names), d->resp_chks},
                                  {-1, nullptr, nullptr}};
  if (d->num_resp_chks > 0)
    VyxTdgAddMenu(d->lpw, "Data", LineHandler, reinterpret_cast<char *>(d), data_strings, popup);

  // Without a context the segments stay null from the zeroed allocation, and free_line_plot skips
  // them.
  if (TdgCtxPtr ctx = XtGetTdgCtx(d->lpw))
    draw_lines(d, ctx);
  return d;
}

void
SetupXYPlt(const char *main_title,
           const char *subtitle,
           const char *x_label,
           const char *y_label,
           int n,
           const float *x,
           const float *y)
{
  if (!toplevel)
    return;
  // This window has no record behind it, so closing it needs no cleanup of its own. A negative
  // point count is passed on as 0.
  Widget w = XtVaCreateManagedWidget(
      kXYWindow, vyxTdgWidgetClass, toplevel, "type", kCascade, XtNwidth, kXYWidth, XtNheight,
      kXYHeight, "vyxHasXYPlot", True, "vyxHasGraphics", False, "vyxLabel", text(main_title),
      "vyxXYNumPoints", n > 0 ? n : 0, "vyxXValues", const_cast<float *>(x), "vyxYValues",
      const_cast<float *>(y), "vyxTitle", text(subtitle), "vyxXLabel", text(x_label), "vyxYLabel",
      text(y_label), nullptr);
  VyxTdgAddDestroyCallback(w, close_window, nullptr);
}
