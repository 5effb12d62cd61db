// The choice dialogs of the fatigue tool's settings (units, history source, growth law,
// retardation, loads, initial flaw) and the history plot that accepts or discards a history.
#include "Ftg/FtgTool.h"
#include "Ftg/ftg_ui_int.h"

#include <X11/StringDefs.h>

#include "Ftg/FtgHistory.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mm.h"
#include "Xtk/button.h"
#include "Xtk/dialog.h"
#include "Xtk/label.h"
#include "Xtk/scrollbox.h"
#include "Xtk/xtk_host.h"
#include "Xtk/xyplot.h"

#include <cstdio>
#include <cstring>

namespace {

// Returns the record p points to, allocating one first when p is null, so a record that exists
// keeps its values. Since p is a reference, the allocation lands in the caller's own field, and a
// caller can ignore the result and go on using that field.
template <class T>
T *
make(T *&p)
{
  if (!p)
    p = static_cast<T *>(utl_calloc(1, sizeof(T)));
  return p;
}

// One choice dialog. rec stays null until the dialog is first opened and is then kept for later
// openings. The one handler serves Cancel and the choices alike, and num must match the length of
// labels.
struct ChoiceDialog {
  FtgConfigData rec;
  XtCallbackProc handler;
  const char *const *labels;
  int num;
};

const char *const units_labels[] = {"ksi - in", "psi - in", "MPa - mm", "MPa - m"};
const char *const hist_labels[] = {"Use Current Model Data", "Read From File"};
const char *const growth_labels[] = {"Forman-Newman-de Koning", "Paris", "Sinh", "Lookup Table"};
const char *const retard_labels[] = {"Willenborg", "no retardation"};
const char *const loads_labels[] = {"Constant Amplitude", "Spectrum Loading"};
const char *const flaw_labels[] = {"From History Data", "Specify Initial Size"};

// The position of a label fixes what its button means: label k is wired to button slot k + 1, and
// the handlers branch on that number. "Paris" is label 1 of growth_labels, for instance, so it
// arrives as case 2 in FtgConfigGrowthHandler. Reordering a label table means changing its handler
// too.
ChoiceDialog units_dlg = {nullptr, FtgConfigUnitsHandler, units_labels, 4};
ChoiceDialog hist_dlg = {nullptr, FtgConfigHistHandler, hist_labels, 2};
ChoiceDialog growth_dlg = {nullptr, FtgConfigGrowthHandler, growth_labels, 4};
ChoiceDialog retard_dlg = {nullptr, FtgConfigRetardHandler, retard_labels, 2};
ChoiceDialog loads_dlg = {nullptr, FtgConfigLoadsHandler, loads_labels, 2};
ChoiceDialog flaw_dlg = {nullptr, FtgConfigFlawHandler, flaw_labels, 2};

// Builds the dialog when it has no widgets (first use, or after the display was closed).
bool
build_choice(ChoiceDialog &c, FtgData d)
{
  if (!c.rec)
    c.rec = static_cast<FtgConfigData>(utl_malloc(sizeof(FtgConfigDataRec)));
  // Set on every opening, ahead of the early return, because the widgets are reused while the tool
  // record is whichever one the caller passed this time.
  c.rec->data = d;
  if (c.rec->frame)
    return true;
  if (!ftg_make_frame(&c.rec->frame, &c.rec->db, 0, 0))
    return false;
  // Four is the largest num among the dialogs above; a longer label table needs a larger array
  // here.
  VyxDialogItem items[4];
  for (int k = 0; k < c.num; k++)
    items[k] =
        VyxDialogItem{1, k + 1, 1, 1, c.labels[k], &vyxButtonWidgetClass, 0, nullptr, nullptr, 0};
  // Cancel uses slot 0, which leaves slots 1 to num for the choices wired below.
  VyxButtonItem cancel[1] = {{"Cancel", c.handler, reinterpret_cast<char *>(&ftg_button_data[0])}};
  c.rec->db = XtVaCreateManagedWidget(
      "", vyxDialogWidgetClass, c.rec->frame, "vyxDialogItems", items, "vyxDialogNumItems", c.num,
      "vyxButtonItems", cancel, "vyxButtonNumItems", 1, "vyxSpace", 1, "vyxMargin", 5, nullptr);
  for (int k = 0; k < c.num; k++)
    XtAddCallback(VyxDialogGetItemWidget(c.rec->db, k), XtNcallback, c.handler,
                  &ftg_button_data[k + 1]);
  return true;
}

// Opens a choice dialog and returns at once; the answer comes later through the dialog's handler.
// Nothing is shown if the tool record is null or the widgets cannot be built.
void
show_choice(ChoiceDialog &c, XtPointer client_data)
{
  FtgData d = static_cast<FtgData>(client_data);
  if (!d || !build_choice(c, d))
    return;
  // All choice dialogs share these button slots, so they are pointed at this dialog's record
  // before it appears. chosen() later finds through them both the frame to hide and the tool
  // record to change.
  for (FtgButtonDataRec &b : ftg_button_data)
    b.conf_data = c.rec;
  // Item 0 is "Use Current Model Data". Its sensitivity is set on each opening, since the widgets
  // outlive a change in whether model data is available.
  if (&c == &hist_dlg)
    VyxDialogItemSensitivity(c.rec->db, 0, d->current_data_avail == 1);
  ftg_place_at_pointer(c.rec->frame);
  XtManageChild(c.rec->frame);
  // XRaiseWindow needs an X window, and a widget has one only once it is realized.
  if (XtIsRealized(c.rec->frame))
    XRaiseWindow(XtDisplay(c.rec->frame), XtWindow(c.rec->frame));
}

// Hides the choice dialog; its record's tool record, or null for Cancel.
FtgData
chosen(XtPointer client_data, int *button)
{
  FtgButtonData b = static_cast<FtgButtonData>(client_data);
  // This return leaves *button unset, so a caller must test the returned record before it reads
  // the number.
  if (!b || !b->conf_data)
    return nullptr;
  // The frame is hidden before the button is judged, so Cancel closes the dialog as well.
  if (b->conf_data->frame)
    XtUnmanageChild(b->conf_data->frame);
  *button = b->button;
  return b->button == 0 ? nullptr : b->conf_data->data;
}

// Last step of the handlers whose setting can affect whether Compute is offered: it shows the new
// text and then has the button's state worked out again.
void
shown(FtgData d, FtgWidget field, const char *text)
{
  ftg_show(field, text);
  ftg_update_compute_button(d);
}

void
show_all(FtgData d)
{
  ftg_show(d->units_widget, d->units_print);
  ftg_show(d->hist_widget, d->hist_print);
  ftg_show(d->hist_trans_widget, d->hist_trans_print);
  ftg_show(d->growth_widget, d->growth_print);
  ftg_show(d->retard_widget, d->retard_print);
  ftg_show(d->loads_widget, d->loads_print);
  ftg_show(d->trans_widget, d->trans_print);
  ftg_show(d->flaw_widget, d->flaw_print);
  ftg_show(d->thick_widget, d->thick_print);
}

// Leaves the tool with no history. The arrays are freed before the record that holds their
// pointers, and h is a reference, so the reset to null reaches d->file_data itself. model_data is
// not touched, so the model's history can still be chosen later.
void
drop_history(FtgData d)
{
  FtgKvsAData &h = d->file_data;
  if (h) {
    if (h->a)
      utl_free(h->a);
    if (h->K)
      utl_free(h->K);
    utl_free(h);
    h = nullptr;
  }
  d->hist_data = 0;
  std::snprintf(d->hist_print, sizeof d->hist_print, "none specified");
}

// The tool computes with file_data; the model's own copy is kept apart so that choosing the
// model history after a file shows and uses the model's points.
void
restore_model_history(FtgData d)
{
  // Without model points the working history is left as it is.
  FtgKvsAData m = d->model_data;
  if (!m || m->num_pts < 1)
    return;
  // An existing working record is reused, but its arrays are replaced because their size follows
  // the old point count.
  FtgKvsAData h = make(d->file_data);
  if (h->a)
    utl_free(h->a);
  if (h->K)
    utl_free(h->K);
  h->a = static_cast<double *>(utl_calloc(size_t(m->num_pts), sizeof(double)));
  h->K = static_cast<double *>(utl_calloc(size_t(m->num_pts), sizeof(double)));
  std::memcpy(h->a, m->a, size_t(m->num_pts) * sizeof(double));
  std::memcpy(h->K, m->K, size_t(m->num_pts) * sizeof(double));
  h->num_pts = m->num_pts;
  // These points come from the model, so the name of a file read earlier must not stay with them.
  h->file[0] = '\0';
}

// Returns -1 if no file was picked or it could not be opened, with the tool record still
// unchanged; 0 if the file was read but gave no pairs or its plot was not accepted; 1 if its
// history is now in use. FtgConfigHistHandler drops the history on 0 and keeps the earlier one on
// -1.
int
history_from_file(FtgData d)
{
  int x = 0, y = 0;
  if (d->frame) {
    Dimension w = 0, h = 0;
    XtVaGetValues(static_cast<Widget>(d->frame), XtNwidth, &w, XtNheight, &h, nullptr);
    // A tool window 800 wide and 600 high gives x = 200 and y = 150; without a frame both stay 0.
    x = w / 4;
    y = h / 4;
  }
  const char *name = VyxFileBoxInput(toplevel, ".hst", x, y);
  if (!name || !name[0])
    return -1;
  FILE *fp = std::fopen(name, "r");
  if (!fp) {
    utl_echo_printf("Cannot open history file (%s)\n", name);
    return -1;
  }
  char kept[80];
  std::snprintf(kept, sizeof kept, "%s", name);
  const int pairs = FtgReadHistory(fp, d);
  std::fclose(fp);
  // The name is stored before the pair count is looked at, so FtgReadHistory must leave a record
  // in file_data even when it returns 0.
  std::snprintf(d->file_data->file, sizeof d->file_data->file, "%s", kept);
  // The header's settings take effect at once, whatever becomes of the data.
  show_all(d);
  if (!pairs) {
    utl_echo_printf("History file %s holds no crack length and K pair\n", kept);
    return 0;
  }
  if (!FtgBlockingHistPlot(d->file_data, d->units))
    return 0;
  // hist_data tells the source: 0 for none, 1 for the model, 2 for a file.
  d->hist_data = 2;
  // The prefix has 14 characters and the name is cut to 45, so the text never exceeds 59
  // characters plus its terminator.
  std::snprintf(d->hist_print, sizeof d->hist_print, "History File: %.45s", kept);
  return 1;
}

// The history plot's dialog, for its buttons.
Widget hist_plot_db = nullptr;

} // namespace

// Callback that only opens the dialog, with the tool record as client_data. The setting changes
// later, in FtgConfigUnitsHandler; the other choice openers below are paired with their handlers
// in the same way.
void
FtgConfigUnits(Widget, XtPointer client_data, XtPointer)
{
  show_choice(units_dlg, client_data);
}

void
FtgConfigHistory(Widget, XtPointer client_data, XtPointer)
{
  show_choice(hist_dlg, client_data);
}

void
FtgConfigGrowth(Widget, XtPointer client_data, XtPointer)
{
  show_choice(growth_dlg, client_data);
}

void
FtgConfigRetard(Widget, XtPointer client_data, XtPointer)
{
  show_choice(retard_dlg, client_data);
}

void
FtgConfigLoads(Widget, XtPointer client_data, XtPointer)
{
  show_choice(loads_dlg, client_data);
}

void
FtgConfigFlaw(Widget, XtPointer client_data, XtPointer)
{
  show_choice(flaw_dlg, client_data);
}

// Unlike the choice openers, this one waits for the dialog to end and stores the result itself.
// The record is made first because FtgSIFTransDB refuses to run without one. A factor of 1.5 and
// an offset of 2 are shown as "effective K = 1.5 * K + 2"; on Cancel the shown text stays.
void
FtgConfigSIFTrans(Widget, XtPointer client_data, XtPointer)
{
  FtgData d = static_cast<FtgData>(client_data);
  if (!d || !make(d->hist_trans_data) || !FtgSIFTransDB(d))
    return;
  std::snprintf(d->hist_trans_print, sizeof d->hist_trans_print, "effective K = %g * K + %g",
                double(d->hist_trans_data->factor), double(d->hist_trans_data->offset));
  ftg_show(d->hist_trans_widget, d->hist_trans_print);
}

// The same sequence as FtgConfigSIFTrans, but for the load transfer held in trans_data.
void
FtgConfigTrans(Widget, XtPointer client_data, XtPointer)
{
  FtgData d = static_cast<FtgData>(client_data);
  if (!d || !make(d->trans_data) || !FtgLinTransDB(d))
    return;
  std::snprintf(d->trans_print, sizeof d->trans_print, "effective S = %g * S + %g",
                double(d->trans_data->factor), double(d->trans_data->offset));
  ftg_show(d->trans_widget, d->trans_print);
}

// No record has to be made here, since the thickness is a field of the tool record itself.
void
FtgConfigThick(Widget, XtPointer client_data, XtPointer)
{
  FtgData d = static_cast<FtgData>(client_data);
  if (!d || !FtgThicknessDB(d))
    return;
  std::snprintf(d->thick_print, sizeof d->thick_print, "thickness: %g", double(d->thickness));
  ftg_show(d->thick_widget, d->thick_print);
}

// Button 3 stores units = 2, "MPa - mm". FtgBlockingHistPlot indexes its axis labels with the same
// number, so both tables must keep one order.
void
FtgConfigUnitsHandler(Widget, XtPointer client_data, XtPointer)
{
  int b;
  FtgData d = chosen(client_data, &b);
  if (!d || b < 1 || b > 4)
    return;
  // The stored history, constants and sizes are taken in the new units as they stand.
  d->units = b - 1;
  std::snprintf(d->units_print, sizeof d->units_print, "%s", units_labels[b - 1]);
  ftg_show(d->units_widget, d->units_print);
}

void
FtgConfigHistHandler(Widget, XtPointer client_data, XtPointer)
{
  int b;
  FtgData d = chosen(client_data, &b);
  if (!d)
    return;
  if (b == 1) {
    restore_model_history(d);
    // The model's points count as chosen only once the user accepts their plot. Discarding it, or
    // having no points, drops the working copy.
    if (d->file_data && d->file_data->num_pts > 0 && FtgBlockingHistPlot(d->file_data, d->units)) {
      d->hist_data = 1;
      std::snprintf(d->hist_print, sizeof d->hist_print, "Current Model Data");
    } else {
      drop_history(d);
    }
  } else if (b == 2) {
    const int r = history_from_file(d);
    // Nothing was read, so the earlier history and its text remain in force.
    if (r < 0)
      return;
    if (r == 0)
      drop_history(d);
  } else {
    return;
  }
  shown(d, d->hist_widget, d->hist_print);
}

void
FtgConfigGrowthHandler(Widget, XtPointer client_data, XtPointer)
{
  int b;
  FtgData d = chosen(client_data, &b);
  if (!d)
    return;
  switch (b) {
  case 1: {
    // The FNK constants are edited in a copy. Leaving the dialog without accepting therefore
    // changes neither the stored constants nor the growth law, and a first record is made only on
    // acceptance.
    FtgFNKPropsRec work = d->fnk_data ? *d->fnk_data : FtgFNKPropsRec{};
    if (!FtgBlockingMatData(d->units, d->thickness, &work))
      return;
    *make(d->fnk_data) = work;
    d->growth_model = FTG_GROWTH_FNK;
    std::snprintf(d->growth_print, sizeof d->growth_print, "FNK: %.114s", d->fnk_data->name);
    break;
  }
  case 2:
    // FtgParisDB needs an existing record to load its fields from. The record remains after a
    // Cancel, but growth_model moves to Paris only on Accept.
    make(d->paris_data);
    if (!FtgParisDB(d))
      return;
    d->growth_model = FTG_GROWTH_PARIS;
    std::snprintf(d->growth_print, sizeof d->growth_print, "Paris: C = %g, n = %g : %s",
                  double(d->paris_data->C), double(d->paris_data->n), d->paris_data->material);
    break;
  case 3:
    make(d->sinh_data);
    if (!FtgSinhDB(d))
      return;
    d->growth_model = FTG_GROWTH_SINH;
    std::snprintf(d->growth_print, sizeof d->growth_print, "Sinh: A = %g, B = %g : %s",
                  double(d->sinh_data->A), double(d->sinh_data->B), d->sinh_data->material);
    break;
  case 4:
    make(d->lookup_data);
    FtgLookUpDB(d);
    d->growth_model = FTG_GROWTH_LOOKUP;
    std::snprintf(d->growth_print, sizeof d->growth_print, "Lookup Table: ... ");
    break;
  default:
    return;
  }
  shown(d, d->growth_widget, d->growth_print);
}

void
FtgConfigRetardHandler(Widget, XtPointer client_data, XtPointer)
{
  int b;
  FtgData d = chosen(client_data, &b);
  if (!d || (b != 1 && b != 2))
    return;
  // Stored as 1 for Willenborg and 0 for none. With 1, FtgLifeCompute asks for a yield stress
  // above zero before it runs the Paris law on a spectrum.
  d->retard_model = b == 1;
  std::snprintf(d->retard_print, sizeof d->retard_print, "%s",
                b == 1 ? "Willenborg" : "no retardation");
  shown(d, d->retard_widget, d->retard_print);
}

void
FtgConfigLoadsHandler(Widget, XtPointer client_data, XtPointer)
{
  int b;
  FtgData d = chosen(client_data, &b);
  if (!d)
    return;
  if (b == 1) {
    // The dialog writes const_R on Accept only, so a Cancel keeps both the old ratio and the old
    // loads model.
    if (!FtgConstAmpDB(d))
      return;
    d->loads_model = 1;
    std::snprintf(d->loads_print, sizeof d->loads_print, "Constant Amplitude: R=%g",
                  double(d->const_R));
  } else if (b == 2) {
    FtgSpectrum edited = nullptr;
    char name[80] = "";
    // Any other result, or a null spectrum, leaves the current loading in place.
    if (FtgBlockingDefSpectrum(&edited, name) != 1 || !edited)
      return;
    // The editor keeps its own spectrum and hands over a copy that the tool now owns.
    FtgSpectLdData sd = make(d->spect_data);
    // The tool owns the spectrum it held, so that one is released before its pointer is
    // overwritten.
    FtgFreeSpectrum(sd->spectrum);
    sd->spectrum = edited;
    name[sizeof name - 1] = '\0';
    std::snprintf(sd->name, sizeof sd->name, "%s", name);
    d->loads_model = 2;
    // 18 characters of prefix and at most 41 of the name give no more than 59.
    std::snprintf(d->loads_print, sizeof d->loads_print, "Spectrum Loading: %.41s", sd->name);
  } else {
    return;
  }
  shown(d, d->loads_widget, d->loads_print);
}

void
FtgConfigFlawHandler(Widget, XtPointer client_data, XtPointer)
{
  int b;
  FtgData d = chosen(client_data, &b);
  if (!d)
    return;
  if (b == 1) {
    // With flag 0 FtgLifeCompute starts from the first crack length of the history, and with 1
    // from init_flaw_size. If the history starts at 0.1 and the size is 0.25, the first choice
    // starts at 0.1 and the second at 0.25.
    d->flaw_flag = 0;
    std::snprintf(d->flaw_print, sizeof d->flaw_print, "from history data");
  } else if (b == 2) {
    if (!FtgInitialFlawDB(d))
      return;
    d->flaw_flag = 1;
    std::snprintf(d->flaw_print, sizeof d->flaw_print, "Initial Flaw Size: %g",
                  double(d->init_flaw_size));
  } else {
    return;
  }
  shown(d, d->flaw_widget, d->flaw_print);
}

// Plots the history and waits for the user's verdict: 1 for "Use Data", 0 for anything else,
// including a missing toplevel or history. It changes nothing in the history; acting on the
// verdict is left to the caller.
int
FtgBlockingHistPlot(FtgKvsAData hist, int units)
{
  if (!toplevel || !hist)
    return 0;
  static const char *const x_labels[4] = {"Crack Length (in)", "Crack Length (in)",
                                          "Crack Length (mm)", "Crack Length (m)"};
  static const char *const y_labels[4] = {
      "Stress Intensity Factor (ksi*sqrt(in))", "Stress Intensity Factor (psi*sqrt(in))",
      "Stress Intensity Factor (MPa*sqrt(mm))", "Stress Intensity Factor (MPa*sqrt(m))"};
  // Units outside 0 to 3 fall back to the first label pair, which keeps the index inside both
  // tables.
  const int u = units >= 0 && units < 4 ? units : 0;
  // The verdict travels as the button's client_data: non-null means use, null means discard.
  // HistPlotButton turns it back into 1 or 0.
  static VyxButtonItem buttons[2] = {{"Use Data", HistPlotButton, reinterpret_cast<char *>(1)},
                                     {"Discard", HistPlotButton, reinterpret_cast<char *>(0)}};
  Arg xy_args[9] = {{"vyxDoubles", 1},
                    {"vyxTitle", XtArgVal("Stress Intensity Factor History")},
                    {"vyxXLabel", XtArgVal(x_labels[u])},
                    {"vyxYLabel", XtArgVal(y_labels[u])},
                    {"vyxXValues", XtArgVal(hist->a)},
                    {"vyxYValues", XtArgVal(hist->K)},
                    {"vyxXYNumPoints", hist->num_pts},
                    {XtNwidth, 500},
                    {XtNheight, 450}};
  VyxDialogItem item[1] = {{1, 1, 1, 1, "", &vyxXYWidgetClass, 0, nullptr, xy_args, 9}};
  Widget frame = XtVaCreateWidget("", vyxFrameWidgetClass, toplevel, XtNx, 50, XtNy, 50, nullptr);
  Widget db = XtVaCreateManagedWidget(
      "ftgHistPlot", vyxDialogWidgetClass, frame, "vyxDialogItems", item, "vyxDialogNumItems", 1,
      "vyxButtonItems", buttons, "vyxButtonNumItems", 2, "vyxSpace", 10, "vyxMargin", 10, nullptr);
  // The previous dialog is put back after the wait, so if a plot is opened while another is
  // waiting, the outer one gets its buttons back when the inner one ends.
  Widget outer = hist_plot_db;
  hist_plot_db = db;
  XtManageChild(frame);
  const int result = VyxDialogBlocking(db);
  hist_plot_db = outer;
  // The widgets are built anew for each call, as their labels and points belong to this history
  // alone.
  XtDestroyWidget(frame);
  return result == 1 ? 1 : 0;
}

void
HistPlotButton(Widget, XtPointer client_data, XtPointer)
{
  // Outside a running plot hist_plot_db is null and the press is ignored.
  if (hist_plot_db)
    VyxDialogBlockingReturn(hist_plot_db, client_data ? 1 : 0);
}
