// The load-spectrum editor window of the fatigue tool: the block schedule, event schedule and
// cycle sheets over the editor's own spectrum, the plot of the loading, and reading, saving,
// loading the standard sequence, clearing and dismissing.
#include "Ftg/FtgTool.h"
#include "Ftg/ftg_ui_int.h"

#include <X11/StringDefs.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "Ftg/FtgLoadHistory.h"

#include "Ftg/FtgLoadEdit.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mm.h"
#include "Utl/utl_outfile.h"
#include "Xtk/button.h"
#include "Xtk/dialog.h"
#include "Xtk/field.h"
#include "Xtk/label.h"
#include "Xtk/message.h"
#include "Xtk/scrollbox.h"
#include "Xtk/spreadsheet.h"
#include "Xtk/xtk_host.h"
#include "Xtk/xyplot.h"

// Runs a modal editor over one file-wide state whose spectrum outlives the window. The sheets show
// a chain of selections: the selected block row decides which event schedule is shown, and the
// selected event row which cycles. A typed cell reaches the spectrum when the user moves to
// another cell or presses a button, since those callbacks first call commit_cell, which compares
// the text with the one remembered on entry. Reading, loading and clearing replace the spectrum
// and rebuild the view through InitSpect. Dismissing ends the blocking call, which hands the
// caller a copy.
void MoveCell(Widget w, XtPointer client_data, XtPointer call_data);
void ChangePlot(Widget w, XtPointer client_data, XtPointer call_data);
void FtgDefSpectRead(Widget w, XtPointer client_data, XtPointer call_data);
void FtgDefSpectWrite(Widget w, XtPointer client_data, XtPointer call_data);
void FtgDefTURBISTAN(Widget w, XtPointer client_data, XtPointer call_data);
void FtgDefClearSpectrum(Widget w, XtPointer client_data, XtPointer call_data);
void FtgDefSpectDismiss(Widget w, XtPointer client_data, XtPointer call_data);

namespace {

// The editor's state; its spectrum (in `edit`) is its own and lives between openings.
struct FtgSpectDataRec {
  // Valid while the dialog is up; FtgBlockingDefSpectrum nulls these handles after destroying the
  // frame.
  Widget blk_sht, event_sht, cycle_sht, spect_plot, event_lab, cycle_lab, db, frame, name_field;
  char name[80];
  FtgLoadEditRec edit; // spectrum, selection and dirty flag
  // Length of both cycles and loads, which are replaced together; a plot may use fewer points than
  // this.
  int num_allocated;
  float *cycles;
  float *loads;
  // View shown: 0 spectrum, 1 block, 2 event, the same codes that ftg_load_edit_plot takes.
  int plot_type;
  // The cell the user is in and the text it held on entry. A null old_sht means no cell, and
  // commit_cell then does nothing.
  Widget old_sht;
  int old_row, old_col;
  // Tells a cell that had no text at all from one that held an empty string, which old_text alone
  // cannot.
  int old_null;
  std::string old_text;
};

// The callbacks work on this one object and ignore their client data, so one editor can be open at
// a time.
FtgSpectDataRec def_spect;

XtPointer
client()
{
  return reinterpret_cast<XtPointer>(&def_spect);
}

Arg label_args[1] = {{"vyxJustify", 2}};
Arg right_args[1] = {{"vyxJustify", 1}};
Arg name_args[2] = {{"vyxEditable", 0}, {"vyxJustify", 2}};
#define SHEET_ARGS(type, size)                                                                     \
  {                                                                                                \
    {"vyxRows", 10}, {"vyxCols", 2}, {"vyxRowsShown", 5}, {"vyxColsShown", 2}, {"vyxEditable", 1}, \
        {"vyxInfiniteRows", 1}, {"vyxFieldType", type},                                            \
    {                                                                                              \
      "vyxFieldSize", size                                                                         \
    }                                                                                              \
  }
Arg blk_args[8] = SHEET_ARGS(1, -1);
Arg event_args[8] = SHEET_ARGS(1, -1);
// Cells of 12 characters leave the second column of the cycle sheet out of view in the
// dialog's grid: the cycle sheet takes the default cell size as the other two.
Arg cycle_args[8] = SHEET_ARGS(2, -1);
#undef SHEET_ARGS
// The order gives the view codes: ChangePlot takes the index of the chosen label as plot_type.
const char *view_labels[4] = {"Spectrum", "Block", "Event", nullptr};
Arg toggle_args[4] = {{"vyxToggleType", 0},
                      {"vyxOrientation", 2},
                      {"vyxFacetWidth", 0},
                      {"vyxList", XtArgVal(view_labels)}};
// Two points on the zero line for creating the plot widget; InitSpect replaces them before the
// window is shown.
float first_x[2] = {0.0f, 1.0f};
float first_y[2] = {0.0f, 0.0f};
Arg plot_args[7] = {{"vyxTitle", XtArgVal("Load Spectrum")},
                    {"vyxXLabel", XtArgVal("Cycles")},
                    {"vyxYLabel", XtArgVal("Load")},
                    {"vyxNoPreferedSize", 1},
                    {"vyxXValues", XtArgVal(first_x)},
                    {"vyxYValues", XtArgVal(first_y)},
                    {"vyxXYNumPoints", 2}};

// FtgBlockingDefSpectrum fetches widgets by their index in this table: sheets 1, 3 and 5, titles 2
// and 4, toggle box 7, plot 8 and name field 10. An item inserted in between shifts those numbers.
VyxDialogItem spect_items[11] = {
    {1, 2, 4, 1, "Spectrum Block Schedule", &vyxLabelWidgetClass, 0, nullptr, label_args, 1},
    {1, 3, 4, 4, "", &vyxSpreadSheetWidgetClass, 0, nullptr, blk_args, 8},
    {5, 2, 4, 1, "Event Schedule: Block [1]", &vyxLabelWidgetClass, 0, nullptr, label_args, 1},
    {5, 3, 4, 4, "", &vyxSpreadSheetWidgetClass, 0, nullptr, event_args, 8},
    {9, 2, 4, 1, "Cycles: Event [1]", &vyxLabelWidgetClass, 0, nullptr, label_args, 1},
    {9, 3, 4, 4, "", &vyxSpreadSheetWidgetClass, 0, nullptr, cycle_args, 8},
    {1, 7, 2, 1, "Plot View:", &vyxLabelWidgetClass, 0, nullptr, label_args, 1},
    {1, 8, 2, 3, "", &vyxTogBoxWidgetClass, 0, nullptr, toggle_args, 4},
    {3, 7, 10, 5, "", &vyxXYWidgetClass, 0, nullptr, plot_args, 7},
    {5, 1, 2, 1, "Spectrum Name:", &vyxLabelWidgetClass, 0, nullptr, right_args, 1},
    {7, 1, 2, 1, "", &vyxFieldWidgetClass, 0, nullptr, name_args, 2},
};

VyxButtonItem spect_buttons[5] = {
    {"Read Spectrum", FtgDefSpectRead, reinterpret_cast<char *>(&def_spect)},
    {"Save Spectrum", FtgDefSpectWrite, reinterpret_cast<char *>(&def_spect)},
    {"Load TURBISTAN", FtgDefTURBISTAN, reinterpret_cast<char *>(&def_spect)},
    {"Clear All", FtgDefClearSpectrum, reinterpret_cast<char *>(&def_spect)},
    {"Dismiss", FtgDefSpectDismiss, reinterpret_cast<char *>(&def_spect)},
};

FtgSpectrum
spect()
{
  return def_spect.edit.spectrum;
}

// Ids are positions from 1 in block_list. A schedule row may name an id outside it, 0 for instance
// in a row that was skipped, so ids are tested before they are used as an index or a selection.
int
valid_block(int b)
{
  return spect() && b >= 1 && b <= spect()->num_blocks;
}

int
valid_event(int e)
{
  return spect() && e >= 1 && e <= spect()->num_events;
}

void
set_text(Widget sheet, int row, int col, int v)
{
  char t[32];
  std::snprintf(t, sizeof t, "%d", v);
  VyxSpreadSheetSetText(sheet, row, col, t);
}

// Writes the schedule rows and selects the block of row 1. Rows beyond the schedule are not
// emptied, so a caller showing a shorter schedule has to clear the sheet first.
void
FillBlockSchedule(void)
{
  FtgSpectrum s = spect();
  def_spect.edit.cur_block = 0;
  if (!s || s->schedule_size < 1)
    return;
  for (int r = 1; r <= s->schedule_size; r++) {
    set_text(def_spect.blk_sht, r, 1, s->block_schedule[r - 1].block_id);
    set_text(def_spect.blk_sht, r, 2, s->block_schedule[r - 1].repeat_count);
  }
  VyxSpreadSheetHighlightRow(def_spect.blk_sht, 1);
  const int b = s->block_schedule[0].block_id;
  // With three blocks, a first row naming block 7 selects nothing, and the event and cycle titles
  // then show [-].
  def_spect.edit.cur_block = valid_block(b) ? b : 0;
}

void
FillEventSchedule(int b)
{
  // No block means no event either: cur_event is dropped here so that a following
  // FillCycleSchedule shows [-] as well.
  if (b == 0) {
    VyxLabelSetText(def_spect.event_lab, "Event Schedule: Block [-]");
    def_spect.edit.cur_event = 0;
    return;
  }
  char title[64];
  std::snprintf(title, sizeof title, "Event Schedule: Block [%d]", b);
  VyxLabelSetText(def_spect.event_lab, title);
  if (!valid_block(b))
    return;
  const FtgBlock &blk = spect()->block_list[b - 1];
  if (blk.schedule_size < 1)
    return;
  for (int r = 1; r <= blk.schedule_size; r++) {
    set_text(def_spect.event_sht, r, 1, blk.event_schedule[r - 1].event_id);
    set_text(def_spect.event_sht, r, 2, blk.event_schedule[r - 1].repeat_count);
  }
  // The first row becomes the selected event, which callers then pass on to FillCycleSchedule; the
  // order of the two calls matters.
  VyxSpreadSheetHighlightRow(def_spect.event_sht, 1);
  const int e = blk.event_schedule[0].event_id;
  def_spect.edit.cur_event = valid_event(e) ? e : 0;
}

void
FillCycleSchedule(int b, int e)
{
  if (e == 0) {
    VyxLabelSetText(def_spect.cycle_lab, "Cycles: Event [-]");
    return;
  }
  char title[64];
  std::snprintf(title, sizeof title, "Cycles: Event [%d]", e);
  VyxLabelSetText(def_spect.cycle_lab, title);
  if (b == 0 || !valid_event(e))
    return;
  const FtgEvent &ev = spect()->event_list[e - 1];
  // An event of 150 cycles shows its first 99; the others stay in the spectrum and in the plot.
  const int n = ftg_load_edit_cycle_rows(ev.num_cycles);
  for (int r = 1; r <= n; r++) {
    char t[32];
    std::snprintf(t, sizeof t, "%g", double(ev.min_values[r - 1]));
    VyxSpreadSheetSetText(def_spect.cycle_sht, r, 1, t);
    std::snprintf(t, sizeof t, "%g", double(ev.max_values[r - 1]));
    VyxSpreadSheetSetText(def_spect.cycle_sht, r, 2, t);
  }
}

// Must follow a change of the buffers: ftg_load_edit_plot frees the old arrays when it needs
// longer ones, so the widget has to be given the new addresses.
void
show_points(int n)
{
  XtVaSetValues(def_spect.spect_plot, "vyxXValues", def_spect.cycles, "vyxYValues", def_spect.loads,
                "vyxXYNumPoints", n, nullptr);
}

// A view without cycles keeps the points the plot has.
void
FtgUpdatePlot(void)
{
  const int n = ftg_load_edit_plot(&def_spect.edit, def_spect.plot_type, &def_spect.cycles,
                                   &def_spect.loads, &def_spect.num_allocated);
  if (n > 0)
    show_points(n);
}

void
release_buffers(void)
{
  if (def_spect.cycles)
    utl_free(def_spect.cycles);
  if (def_spect.loads)
    utl_free(def_spect.loads);
  def_spect.cycles = def_spect.loads = nullptr;
  def_spect.num_allocated = 0;
}

void
empty_plot(void)
{
  // Three points are needed, but at least ten are allocated; longer buffers left by an earlier
  // plot are reused.
  if (def_spect.num_allocated < 10 || !def_spect.cycles || !def_spect.loads) {
    release_buffers();
    def_spect.cycles = static_cast<float *>(utl_calloc(10, sizeof(float)));
    def_spect.loads = static_cast<float *>(utl_calloc(10, sizeof(float)));
    def_spect.num_allocated = 10;
  }
  const float x[3] = {0.0f, 0.5f, 1.0f};
  for (int i = 0; i < 3; i++) {
    def_spect.cycles[i] = x[i];
    def_spect.loads[i] = 0.0f;
  }
  show_points(3);
}

void
forget_cell(void)
{
  def_spect.old_sht = nullptr;
  def_spect.old_row = def_spect.old_col = 0;
  def_spect.old_null = 1;
  def_spect.old_text.clear();
}

void
InitSpect(void)
{
  // Comes first because the remembered cell belongs to the old contents: its text must not be
  // applied later to the new spectrum.
  forget_cell();
  def_spect.edit.cur_block = def_spect.edit.cur_event = 0;
  def_spect.edit.dirty = 0;
  // The fill functions write the rows they have and no more, so what a longer schedule left behind
  // has to go first.
  VyxSpreadSheetClear(def_spect.blk_sht);
  VyxSpreadSheetClear(def_spect.event_sht);
  VyxSpreadSheetClear(def_spect.cycle_sht);
  if (spect()) {
    // This order is needed: the block fill sets cur_block, the event fill uses it and sets
    // cur_event, and the cycle fill uses both.
    FillBlockSchedule();
    FillEventSchedule(def_spect.edit.cur_block);
    FillCycleSchedule(def_spect.edit.cur_block, def_spect.edit.cur_event);
    // The whole spectrum is drawn whatever the view, so that the plot holds points of this
    // spectrum even if the chosen block or event has none.
    const int n = ftg_load_edit_plot(&def_spect.edit, 0, &def_spect.cycles, &def_spect.loads,
                                     &def_spect.num_allocated);
    if (n > 0)
      show_points(n);
    else
      empty_plot();
    // The plot shows the view the toggle box names: a block or an event view is of the new
    // selection (the whole spectrum stays shown when that view has no cycles).
    if (def_spect.plot_type != 0)
      FtgUpdatePlot();
  } else {
    def_spect.edit.spectrum = ftg_load_edit_new();
    VyxLabelSetText(def_spect.event_lab, "Event Schedule: Block [-]");
    VyxLabelSetText(def_spect.cycle_lab, "Cycles: Event [-]");
    empty_plot();
    // FtgDefSpectDismiss compares against this exact name to see that the spectrum never got a
    // file or a title.
    std::snprintf(def_spect.name, sizeof def_spect.name, "Untitled");
  }
  VyxFieldSetText(def_spect.name_field, def_spect.name);
}

// A widget that is neither of the first two counts as the cycle sheet, so this is meant for the
// three sheets alone.
int
sheet_kind(Widget sheet)
{
  return sheet == def_spect.blk_sht     ? FTG_BLOCK_SHEET
         : sheet == def_spect.event_sht ? FTG_EVENT_SHEET
                                        : FTG_CYCLE_SHEET;
}

// Applies the cell the user is in when its text changed since it was entered, and keeps its
// present text as the entered one so that it is applied once.
void
commit_cell(void)
{
  Widget sheet = def_spect.old_sht;
  if (!sheet)
    return;
  const char *now = VyxSpreadSheetGetText(sheet, def_spect.old_row, def_spect.old_col);
  const int kind = sheet_kind(sheet);
  // In the two schedules column 2 is the repeat count, and an empty one makes a newly typed id run
  // once. For the cycle sheet column 2 is the maximum, and the flag is not used.
  const char *repeat = VyxSpreadSheetGetText(sheet, def_spect.old_row, 2);
  const int repeat_empty = !repeat || !repeat[0];
  FtgSpectrum s = spect();
  // Counted before the edit, because applying it can create block 1 or event 1, which the sheets
  // do not show yet.
  const int had_blocks = s ? s->num_blocks : 0;
  const int had_events = s ? s->num_events : 0;
  if (ftg_load_edit_leave_cell(
          &def_spect.edit, kind, def_spect.old_row, def_spect.old_col, def_spect.old_null,
          def_spect.old_null ? nullptr : def_spect.old_text.c_str(), now, repeat_empty)) {
    s = spect();
    // An event or cycle typed into an empty spectrum has made block 1 with schedule row (1, 1), so
    // that row is written into the block sheet. A block edit needs no refill, as its row was typed
    // there.
    if (kind != FTG_BLOCK_SHEET && had_blocks == 0 && s->num_blocks > 0)
      FillBlockSchedule();
    // The first cycle typed has made event 1 in the selected block; filling the event sheet shows
    // its row and selects it.
    if (kind == FTG_CYCLE_SHEET && had_events == 0 && s->num_events > 0) {
      FillEventSchedule(def_spect.edit.cur_block);
      // The title only: the cells of the sheet the user types in hold what was typed.
      char title[64];
      std::snprintf(title, sizeof title, "Cycles: Event [%d]", def_spect.edit.cur_event);
      VyxLabelSetText(def_spect.cycle_lab, title);
    }
    FtgUpdatePlot();
  }
  // The present text becomes the entered one, so a button pressed next, with the user still in
  // this cell, finds no change and does not set dirty again.
  def_spect.old_null = !now;
  def_spect.old_text = now ? now : "";
}

// Gives 0 for a missing, empty or unreadable id, which valid_block and valid_event turn down.
int
read_id(Widget sheet, int row)
{
  const char *t = VyxSpreadSheetGetText(sheet, row, 1);
  int v = 0;
  if (!t || std::sscanf(t, "%d", &v) != 1)
    return 0;
  return v;
}

// Returns 1 after the file was committed, and 0 when no name was chosen or a step failed;
// FtgDefSpectDismiss keeps the editor open on 0. dirty and the name change on success alone, so a
// failed save still counts as unsaved.
int
SaveFile(void)
{
  const char *chosen = BlockingFileBoxOutput(".fsf", "");
  if (!chosen || !chosen[0])
    return 0;
  char file[1024];
  ftg_load_edit_file_name(chosen, file, sizeof file);
  UtlOutFile out;
  if (!utl_out_open(file, &out)) {
    char line[1100];
    std::snprintf(line, sizeof line, "Could not open file (%s)\n", file);
    const char *lines[1] = {line};
    ftg_acknowledge(lines, 1);
    return 0;
  }
  if (!FtgWriteSpectrum(out.fp, spect())) {
    // A half-written output is aborted, not committed.
    utl_out_abort(&out);
    char line[1100];
    std::snprintf(line, sizeof line, "Could not write file (%s)\n", file);
    const char *lines[1] = {line};
    ftg_acknowledge(lines, 1);
    return 0;
  }
  // The commit can fail after a good write, and that too leaves the spectrum unsaved.
  if (!utl_out_commit(&out)) {
    char line[1100];
    std::snprintf(line, sizeof line, "Could not write file (%s)\n", file);
    const char *lines[1] = {line};
    ftg_acknowledge(lines, 1);
    return 0;
  }
  def_spect.edit.dirty = 0;
  std::snprintf(def_spect.name, sizeof def_spect.name, "%.79s", file);
  VyxFieldSetText(def_spect.name_field, def_spect.name);
  return 1;
}

void
discard(void)
{
  FtgFreeSpectrum(def_spect.edit.spectrum);
  // The null makes InitSpect start a new "Untitled" spectrum at the next opening. The return value
  // 0 makes FtgBlockingDefSpectrum report that there is no spectrum.
  def_spect.edit.spectrum = nullptr;
  def_spect.name[0] = '\0';
  VyxDialogBlockingReturn(def_spect.db, 0);
}

} // namespace

void
MoveCell(Widget, XtPointer, XtPointer call_data)
{
  auto *m = static_cast<VyxSpreadShtMoveCell>(call_data);
  if (!m || !def_spect.db)
    return;
  // The old cell is applied before the new one is recorded over it, and before ids are checked:
  // typing block 2 in row 1 and moving to the Repeat cell creates block 2 first, so valid_block(2)
  // holds below.
  commit_cell();
  const char *t = VyxSpreadSheetGetText(m->spread_sheet, m->row, m->col);
  def_spect.old_sht = m->spread_sheet;
  def_spect.old_row = m->row;
  def_spect.old_col = m->col;
  def_spect.old_null = !t;
  def_spect.old_text = t ? t : "";
  if (m->spread_sheet == def_spect.blk_sht) {
    VyxSpreadSheetHighlightRow(def_spect.blk_sht, m->row);
    const int b = read_id(def_spect.blk_sht, m->row);
    // Compared before cur_block is changed. Moving from block 1 to a row naming block 2 empties
    // both dependent sheets, while moving between the two columns of one row leaves them filled.
    if (b != def_spect.edit.cur_block) {
      VyxSpreadSheetClear(def_spect.event_sht);
      VyxSpreadSheetClear(def_spect.cycle_sht);
    }
    // An unknown or empty id gives 0, and the two fills then show [-] and drop the selected event.
    def_spect.edit.cur_block = valid_block(b) ? b : 0;
    FillEventSchedule(def_spect.edit.cur_block);
    FillCycleSchedule(def_spect.edit.cur_block, def_spect.edit.cur_event);
  } else if (m->spread_sheet == def_spect.event_sht) {
    VyxSpreadSheetHighlightRow(def_spect.event_sht, m->row);
    const int e = read_id(def_spect.event_sht, m->row);
    // A different event empties the cycle sheet, since the new event may have fewer rows than the
    // old one.
    if (e != def_spect.edit.cur_event)
      VyxSpreadSheetClear(def_spect.cycle_sht);
    def_spect.edit.cur_event = valid_event(e) ? e : 0;
    FillCycleSchedule(def_spect.edit.cur_block, def_spect.edit.cur_event);
  }
  // The spectrum view does not depend on the selection, and commit_cell has already redrawn it if
  // the cell changed.
  if (def_spect.plot_type != 0)
    FtgUpdatePlot();
}

void
ChangePlot(Widget, XtPointer, XtPointer call_data)
{
  const int view = int(reinterpret_cast<intptr_t>(call_data));
  // Choosing the present view again does nothing. Otherwise the view is stored even when it has no
  // cycles, so later edits and moves draw it once it has some.
  if (view < 0 || view > 2 || view == def_spect.plot_type)
    return;
  def_spect.plot_type = view;
  FtgUpdatePlot();
}

void
FtgDefSpectRead(Widget, XtPointer, XtPointer)
{
  commit_cell();
  const char *chosen = VyxFileBoxInput(toplevel, ".fsf", 100, 100);
  if (!chosen || !chosen[0])
    return;
  const std::string file = chosen;
  std::FILE *fp = std::fopen(file.c_str(), "r");
  if (!fp) {
    char line[1100];
    std::snprintf(line, sizeof line, "Could not open file (%s)\n", file.c_str());
    const char *lines[1] = {line};
    ftg_acknowledge(lines, 1);
    return;
  }
  // Read into a separate pointer: the editor's spectrum is replaced after a good read, and a
  // failed one leaves it, its name and its selection alone.
  FtgSpectrum read = nullptr;
  const int ok = FtgReadSpectrum(fp, &read);
  std::fclose(fp);
  if (!ok) {
    utl_echo_printf("Error reading Spectrum (%s)\n", file.c_str());
    return;
  }
  FtgFreeSpectrum(def_spect.edit.spectrum);
  def_spect.edit.spectrum = read;
  // Set before InitSpect, which writes the name into the field.
  std::snprintf(def_spect.name, sizeof def_spect.name, "%.79s", file.c_str());
  InitSpect();
}

void
FtgDefSpectWrite(Widget, XtPointer, XtPointer)
{
  commit_cell();
  SaveFile();
}

void
FtgDefTURBISTAN(Widget, XtPointer, XtPointer)
{
  commit_cell();
  FtgSpectrum t = nullptr;
  if (!FtgTURBISTANSpectrum(&t) || !t)
    return; // the editor stays as it was
  FtgFreeSpectrum(def_spect.edit.spectrum);
  def_spect.edit.spectrum = t;
  std::snprintf(def_spect.name, sizeof def_spect.name, "TURBISTAN");
  InitSpect();
}

void
FtgDefClearSpectrum(Widget, XtPointer, XtPointer)
{
  commit_cell();
  FtgFreeSpectrum(def_spect.edit.spectrum);
  // The null is what makes InitSpect allocate an empty spectrum and name it "Untitled".
  def_spect.edit.spectrum = nullptr;
  InitSpect();
}

void
FtgDefSpectDismiss(Widget, XtPointer, XtPointer)
{
  commit_cell();
  // Counted after commit_cell, so a cycle typed just before pressing the button is included.
  if (FtgSpectCountCycles(spect()) > 0) {
    // Nothing was edited since the last read, load or save, so the editor closes without a
    // question.
    if (!def_spect.edit.dirty) {
      VyxDialogBlockingReturn(def_spect.db, 1);
      return;
    }
    const char *lines[3] = {"Do you wish to save and retain the",
                            "the current load spectrum information", nullptr};
    const char *labels[4] = {"Save", "Discard", "Cancel", nullptr};
    // The result is taken as the index of the label: 0 saves, 1 discards, and anything else
    // returns to the editor. A save that fails or is called off leaves it open too.
    const int b = VyxBlockingMessage(lines, labels, toplevel);
    if (b == 0) {
      if (SaveFile())
        VyxDialogBlockingReturn(def_spect.db, 1);
    } else if (b == 1) {
      discard();
    }
    return;
  }
  const char *lines[3] = {"There are no load cycles defined in this",
                          "spectrum.  Do you wish to continue?", nullptr};
  const char *labels[4] = {"Continue", "Discard", "Cancel", nullptr};
  const int b = VyxBlockingMessage(lines, labels, toplevel);
  if (b == 0) {
    // An empty spectrum is accepted as it stands if it is unedited and has a name of its own, as
    // one read from a file has. An "Untitled" or edited one has to be saved first, and the editor
    // stays open if that fails.
    if ((!def_spect.edit.dirty && std::strcmp(def_spect.name, "Untitled") != 0) || SaveFile())
      VyxDialogBlockingReturn(def_spect.db, 1);
  } else if (b == 1) {
    discard();
  }
}

// Blocks until the editor is dismissed. On 1 the caller owns the new spectrum in *spectrum, whose
// former value is overwritten and not freed here; on 0 both arguments are left alone. name needs
// room for 80 characters.
int
FtgBlockingDefSpectrum(FtgSpectrum *spectrum, char *name)
{
  if (!toplevel || !spectrum || !name)
    return 0;
  def_spect.frame =
      XtVaCreateWidget("", vyxFrameWidgetClass, toplevel, XtNx, 50, XtNy, 50, nullptr);
  def_spect.db = XtVaCreateManagedWidget("ftgDefSpectrum", vyxDialogWidgetClass, def_spect.frame,
                                         "vyxDialogItems", spect_items, "vyxDialogNumItems", 11,
                                         "vyxButtonItems", spect_buttons, "vyxButtonNumItems", 5,
                                         "vyxSpace", 10, "vyxMargin", 10, nullptr);
  def_spect.blk_sht = VyxDialogGetItemWidget(def_spect.db, 1);
  def_spect.event_lab = VyxDialogGetItemWidget(def_spect.db, 2);
  def_spect.event_sht = VyxDialogGetItemWidget(def_spect.db, 3);
  def_spect.cycle_lab = VyxDialogGetItemWidget(def_spect.db, 4);
  def_spect.cycle_sht = VyxDialogGetItemWidget(def_spect.db, 5);
  def_spect.spect_plot = VyxDialogGetItemWidget(def_spect.db, 8);
  def_spect.name_field = VyxDialogGetItemWidget(def_spect.db, 10);
  const char *labels[3][2] = {{"Block ID", "Repeat"}, {"Event ID", "Repeat"}, {"min", "max"}};
  Widget sheets[3] = {def_spect.blk_sht, def_spect.event_sht, def_spect.cycle_sht};
  for (int k = 0; k < 3; k++) {
    VyxSpreadSheetSetColLabel(sheets[k], 1, labels[k][0]);
    VyxSpreadSheetSetColLabel(sheets[k], 2, labels[k][1]);
    XtAddCallback(sheets[k], "vyxMoveCell", MoveCell, client());
  }
  XtAddCallback(VyxDialogGetItemWidget(def_spect.db, 7), XtNcallback, ChangePlot, client());
  // Each opening starts with the whole spectrum, whatever view was chosen last time.
  def_spect.plot_type = 0;
  release_buffers();
  InitSpect();
  XtManageChild(def_spect.frame);
  // 1 comes from a dismissal that keeps the spectrum, 0 from discard.
  const int valid = VyxDialogBlocking(def_spect.db);
  // The remembered sheet is about to be destroyed and must not be read by a later commit_cell.
  forget_cell();
  XtDestroyWidget(def_spect.frame);
  def_spect.frame = def_spect.db = nullptr;
  def_spect.blk_sht = def_spect.event_sht = def_spect.cycle_sht = nullptr;
  def_spect.spect_plot = def_spect.event_lab = def_spect.cycle_lab = nullptr;
  def_spect.name_field = nullptr;
  // The plot widget was given the addresses of these arrays, so they are released after its frame
  // is destroyed.
  release_buffers();
  if (valid != 1 || !def_spect.edit.spectrum)
    return 0;
  // The caller gets a spectrum of its own; the editor keeps and edits its copy.
  *spectrum = FtgCopySpectrum(def_spect.edit.spectrum);
  std::snprintf(name, 80, "%.79s", def_spect.name);
  return 1;
}
