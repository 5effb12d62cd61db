// The STAGS run dialog: load system, material, solution and fracture choices, each opening its
// sub-dialog at once, and the coupler file name.
#include "Dgb/dgb_runstags.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#include <X11/StringDefs.h>

#include "Dgb/dgb_attr.h"
#include "Dgb/dgb_pattern.h"
#include "Xtk/spreadsheet.h"

namespace {

// The item tables below store the addresses of these values, not copies, so they need static
// lifetime, and their types have to match the fields they go with: an int for a box or DGB_IFIELD,
// a float for DGB_FFIELD.
int zero = 0;
int one = 1;
int default_cpu = 2700;
int default_cuts = 20;
float default_factor = 0.01f;
float default_max_factor = 1.0f;
float default_angle = 6.0f;
float fzero = 0.0f;
char empty_text[] = "";
// A DGB_FIELD row takes the address of a char pointer, one level more than the number rows, so the
// table needs this variable and cannot point at the text itself.
char *empty = empty_text;

// The order of entries in these lists is part of the logic: PlasticCallback tests for index 1 of
// materials and SolutionCallback for indexes 1 and 2 of solutions. The closing nullptr ends each
// list, as no count is passed with it.
const char *load_systems[] = {"load system A", "load system B", nullptr};
const char *materials[] = {"elastic", "plastic", nullptr};
const char *solutions[] = {"linear", "geom-linear", "non-linear", nullptr};
const char *global_con[] = {"global constraints for whole model", nullptr};
const char *ctoa_box[] = {"crack tip opening angle criterion", nullptr};
const char *rivet_box[] = {"special rivet pattern for whole model", nullptr};
const char *pthrough_box[] = {"part through-layer crack for whole model", nullptr};
const char *corotations[] = {"corotational", "non-corotational", nullptr};
const char *rivet_opts[] = {"rigid link", "rigid spring", "least square", nullptr};
const char *free_fixed[] = {"free", "fixed", nullptr};

// Both macros expand to three Args, which is the 3 at the end of each box row in the item tables.
// The list goes in as an address, so the array has to outlive the widget.
#define RADIO(list)                                                                                \
  {                                                                                                \
    {"vyxToggleType", 0}, {"vyxOrientation", 1},                                                   \
    {                                                                                              \
      "vyxList", (XtArgVal)list                                                                    \
    }                                                                                              \
  }
// Differs from RADIO in the toggle type alone. Each list used with it has one entry, so the box
// acts as a single on/off switch.
#define CHECK(list)                                                                                \
  {                                                                                                \
    {"vyxToggleType", 1}, {"vyxOrientation", 1},                                                   \
    {                                                                                              \
      "vyxList", (XtArgVal)list                                                                    \
    }                                                                                              \
  }
Arg load_args[] = RADIO(load_systems);
Arg material_args[] = RADIO(materials);
Arg solution_args[] = RADIO(solutions);
Arg global_args[] = CHECK(global_con);
Arg ctoa_check_args[] = CHECK(ctoa_box);
Arg rivet_check_args[] = CHECK(rivet_box);
Arg pthrough_check_args[] = CHECK(pthrough_box);
Arg corotation_args[] = RADIO(corotations);
Arg rivet_args[] = RADIO(rivet_opts);
Arg fixity_args[] = RADIO(free_fixed);
#undef RADIO
#undef CHECK

// Ties an input row to its field by byte offset in DgbRunSTAGS, so the table is only valid for a
// record of that type.
#define ST(f) int(offsetof(DgbRunSTAGS, f))
// Row positions matter: DgbBlockingRunSTAGS hooks callbacks to items by zero-based index (material
// is 3, part-through is 9) and passes the row count 12. Inserting a row means changing both.
// Fields filled by the sub-dialogs have no row here, so reading this table back does not overwrite
// them.
VyxDialogItem main_items[] = {
    {1, 1, 2, 1, "WRITE CPLR/STAGS FILE COMMAND LINE", DGB_LABEL, 0, nullptr, dgb_title_args, 1},
    {1, 2, 2, 1, "", DGB_BOX, ST(load_system), (char *)&zero, load_args, 3},
    {1, 3, 2, 1, "Analysis Parameters", DGB_LABEL, 0, nullptr, dgb_title_args, 1},
    {1, 4, 2, 1, "", DGB_BOX, ST(material), (char *)&zero, material_args, 3},
    {1, 5, 2, 1, "", DGB_BOX, ST(solution), (char *)&zero, solution_args, 3},
    {1, 6, 2, 1, "", DGB_BOX, ST(global_contraint), (char *)&zero, global_args, 3},
    {1, 7, 2, 1, "Fracture Parameters", DGB_LABEL, 0, nullptr, dgb_title_args, 1},
    {1, 8, 2, 1, "", DGB_BOX, ST(CTOA_criterion), (char *)&zero, ctoa_check_args, 3},
    {1, 9, 2, 1, "", DGB_BOX, ST(rivet_pattern), (char *)&zero, rivet_check_args, 3},
    {1, 10, 2, 1, "", DGB_BOX, ST(part_through), (char *)&zero, pthrough_check_args, 3},
    {1, 11, 1, 1, "Filename", DGB_LABEL, 0, nullptr, dgb_label_args, 1},
    {2, 11, 1, 1, "", DGB_FIELD, ST(file_name), (char *)&empty, dgb_field_args, 3},
};
#undef ST

#define SO(f) int(offsetof(DgbSolution, f))
// DgbBlockingSolution passes the count 12 by hand; labels count as rows too.
VyxDialogItem solution_items[] = {
    {1, 1, 2, 1, "SOLUTION OPTIONS", DGB_LABEL, 0, nullptr, dgb_title_args, 1},
    {1, 2, 2, 1, "", DGB_BOX, SO(corotation), (char *)&zero, corotation_args, 3},
    {1, 3, 1, 1, "Starting Load Factor", DGB_LABEL, 0, nullptr, dgb_label_args, 1},
    {2, 3, 1, 1, "", DGB_FFIELD, SO(start_load_factor), (char *)&default_factor, dgb_field_args, 3},
    {1, 4, 1, 1, "Load Factor Increment", DGB_LABEL, 0, nullptr, dgb_label_args, 1},
    {2, 4, 1, 1, "", DGB_FFIELD, SO(load_factor_incre), (char *)&default_factor, dgb_field_args, 3},
    {1, 5, 1, 1, "Maximum Load Factor", DGB_LABEL, 0, nullptr, dgb_label_args, 1},
    {2, 5, 1, 1, "", DGB_FFIELD, SO(max_load_factor), (char *)&default_max_factor, dgb_field_args,
     3},
    {1, 6, 1, 1, "Limit of CPU Seconds", DGB_LABEL, 0, nullptr, dgb_label_args, 1},
    {2, 6, 1, 1, "", DGB_IFIELD, SO(cpu_time), (char *)&default_cpu, dgb_field_args, 3},
    {1, 7, 1, 1, "Limit of Step Cut", DGB_LABEL, 0, nullptr, dgb_label_args, 1},
    {2, 7, 1, 1, "", DGB_IFIELD, SO(step_cut), (char *)&default_cuts, dgb_field_args, 3},
};
#undef SO

VyxDialogItem ctoa_items[] = {
    {1, 1, 2, 1, "CTOA OPTIONS", DGB_LABEL, 0, nullptr, dgb_title_args, 1},
    {1, 2, 1, 1, "Crack Tip Opening Angle", DGB_LABEL, 0, nullptr, dgb_label_args, 1},
    {2, 2, 1, 1, "", DGB_FFIELD, int(offsetof(DgbCtoa, ctoa_angle)), (char *)&default_angle,
     dgb_field_args, 3},
    {1, 3, 1, 1, "Distance Behind Tip", DGB_LABEL, 0, nullptr, dgb_label_args, 1},
    {2, 3, 1, 1, "", DGB_FFIELD, int(offsetof(DgbCtoa, ctoa_distance)), (char *)&fzero,
     dgb_field_args, 3},
};

VyxDialogItem rivet_items[] = {
    {1, 1, 3, 1, "RIVET PATTERN OPTIONS", DGB_LABEL, 0, nullptr, dgb_title_args, 1},
    {1, 2, 3, 1, "", DGB_BOX, int(offsetof(DgbRivetPtn, rivet_ptn_opt)), (char *)&zero, rivet_args,
     3},
};

VyxDialogItem pthrough_items[] = {
    {1, 1, 2, 1, "PART-THROUGH CRACK OPTION", DGB_LABEL, 0, nullptr, dgb_title_args, 1},
    {1, 2, 1, 1, "The Layer With A Crack", DGB_LABEL, 0, nullptr, dgb_label_args, 1},
    {2, 2, 1, 1, "", DGB_IFIELD, int(offsetof(DgbPThrough, part_through_layer)), (char *)&one,
     dgb_field_args, 3},
};

// Makes two items, a label at the given row and its free/fixed box one row below, so entries in
// one column step by 2 rows. The k-th box maps to fixity[k]: with 4-byte ints, k = 4 lands 16
// bytes past the start of the array.
#define FIX(col, row, title, k)                                                                    \
  {col, row, 2, 1, title, DGB_LABEL, 0, nullptr, dgb_title_args, 1},                               \
  {                                                                                                \
    col, row + 1, 2, 1, "", DGB_BOX, int(offsetof(DgbFixity, fixity) + k * sizeof(int)),           \
        (char *)&zero, fixity_args, 3                                                              \
  }
// Translations fill column 1 and rotations column 4, each two columns wide, which leaves column 3
// as a gap under the five-column title. Indexes 0 to 2 are the displacements and 3 to 5 the
// rotations, the order that the record's fix array shares.
VyxDialogItem fixity_items[] = {
    {1, 1, 5, 1, "GLOBAL CONSTRAINTS FOR WHOLE MODEL", DGB_LABEL, 0, nullptr, dgb_title_args, 1},
    FIX(1, 2, "Dispacement X", 0),
    FIX(1, 4, "Dispacement Y", 1),
    FIX(1, 6, "Dispacement Z", 2),
    FIX(4, 2, "Rotation X", 3),
    FIX(4, 4, "Rotation Y", 4),
    FIX(4, 6, "Rotation Z", 5),
};
#undef FIX
// One title plus six FIX pairs gives 1 + 6 * 2 = 13, the count that DgbBlockingGlobalCon passes.
static_assert(sizeof fixity_items / sizeof fixity_items[0] == 13);

// The row count equals the capacity of the stress and strain arrays and the sheet may not grow, so
// a full sheet still fits the record.
Arg sheet_args[] = {{"vyxCols", 2},      {"vyxRows", DGB_STAGS_MAX_VALS},
                    {"vyxColsShown", 2}, {"vyxRowsShown", DGB_STAGS_MAX_VALS},
                    {"vyxEditable", 1},  {"vyxFieldSize", 10},
                    {"vyxFieldType", 2}, {"vyxInfiniteRows", 0}};
// The sheet row names no record field; DgbBlockingPlasticSpread moves the numbers in and out
// itself. Its index, 1, is used there to find the widget.
VyxDialogItem sheet_items[] = {
    {1, 1, 1, 1, "Stress/Strain Curve Data", DGB_LABEL, 0, nullptr, dgb_title_args, 1},
    {1, 2, 1, 8, "", &vyxSpreadSheetWidgetClass, 0, nullptr, sheet_args, 8},
};

// State shared between the blocking calls and the Xt callbacks, which get no record of their own.
// cur is null unless the main dialog is running, and the toggle callbacks then do nothing. done
// and accept serve the stress-strain sheet alone, and there is one pair, so one sheet can wait at
// a time.
struct {
  DgbOnce once;
  DgbRunSTAGS *cur; ///< the record of the running call
  volatile int done;
  int accept;
} stags = {{nullptr, nullptr}, nullptr, 0, 0};

// The client data carries the answer, 1 for Accept and 0 for Cancel. accept is stored before done,
// because done is what ends the wait.
void
sheet_button(Widget, XtPointer client, XtPointer)
{
  stags.accept = int(reinterpret_cast<intptr_t>(client));
  stags.done = 1;
}

VyxButtonItem sheet_buttons[] = {{"Accept", sheet_button, (char *)intptr_t(1)},
                                 {"Cancel", sheet_button, (char *)intptr_t(0)}};

// For the one-entry check boxes, whose callback runs on clearing as well as on ticking. The
// pressed index would be 0 both times, so the state has to be asked from the widget.
bool
ticked(Widget box)
{
  return VyxTogBoxSelected(box) != 0;
}

} // namespace

// Unlike the other sub-dialogs this one runs its own wait loop, since a sheet cannot be described
// by a record offset. A null argument or a failed build returns 0, the same as Cancel, and leaves
// the record untouched.
int
DgbBlockingPlasticSpread(DgbPlastic *plastic)
{
  if (!plastic)
    return 0;
  Widget frame = nullptr;
  Widget dialog = dgb_make_dialog(&frame, "DB", sheet_items, 2, sheet_buttons, 2, 300, 200);
  if (!dialog)
    return 0;
  Widget sheet = VyxDialogGetItemWidget(dialog, 1);
  VyxSpreadSheetSetColLabel(sheet, 1, "stress");
  VyxSpreadSheetSetColLabel(sheet, 2, "strain");
  // Clamps the count to the array size before it is used for reading: -3 becomes 0 and anything
  // above DGB_STAGS_MAX_VALS becomes that maximum.
  const int n = plastic->num_vals < 0                    ? 0
                : plastic->num_vals > DGB_STAGS_MAX_VALS ? DGB_STAGS_MAX_VALS
                                                         : plastic->num_vals;
  dgb_put_float_pairs(sheet, n, plastic->stress, plastic->strain);
  XtManageChild(frame);
  // The previous sheet left done at 1, so it has to be cleared before waiting or the wait would
  // see an old answer.
  stags.done = 0;
  stags.accept = 0;
  dgb_wait_flag(dialog, &stags.done, true);
  const int accepted = stags.accept;
  // The cells have to be read before dgb_close_frame below, while the sheet still exists. The
  // count is replaced too, so it can shrink when rows were emptied.
  if (accepted)
    plastic->num_vals = dgb_take_float_pairs(sheet, DGB_STAGS_MAX_VALS, DGB_STAGS_MAX_VALS,
                                             plastic->stress, plastic->strain);
  dgb_close_frame(frame);
  return accepted ? 1 : 0;
}

int
DgbBlockingSolution(DgbSolution *solution)
{
  return dgb_run_per_call(solution_items, 12, 250, 200, solution);
}

int
DgbBlockingCtoa(DgbCtoa *ctoa)
{
  return dgb_run_per_call(ctoa_items, 5, 250, 200, ctoa);
}

int
DgbBlockingRivetPtn(DgbRivetPtn *rivet)
{
  return dgb_run_per_call(rivet_items, 2, 250, 200, rivet);
}

int
DgbBlockingPThrough(DgbPThrough *layer)
{
  return dgb_run_per_call(pthrough_items, 3, 250, 200, layer);
}

int
DgbBlockingGlobalCon(DgbFixity *fixity)
{
  return dgb_run_per_call(fixity_items, 13, 250, 200, fixity);
}

// Acts on index 1, "plastic", only; going back to "elastic" leaves the stored curve as it was. The
// sheet edits a local copy, so Cancel changes nothing in the record.
void
PlasticCallback(Widget, XtPointer, XtPointer call)
{
  DgbRunSTAGS *r = stags.cur;
  if (!r || int(reinterpret_cast<intptr_t>(call)) != 1)
    return;
  DgbPlastic p = {};
  p.num_vals = r->num_vals < 0                    ? 0
               : r->num_vals > DGB_STAGS_MAX_VALS ? DGB_STAGS_MAX_VALS
                                                  : r->num_vals;
  memcpy(p.stress, r->stress, sizeof(float) * size_t(p.num_vals));
  memcpy(p.strain, r->strain, sizeof(float) * size_t(p.num_vals));
  if (DgbBlockingPlasticSpread(&p) != 1)
    return;
  // Only the accepted points are copied. If the curve goes from 5 points to 3, entries 3 and 4
  // keep their old numbers, so readers must stop at num_vals.
  r->num_vals = p.num_vals;
  memcpy(r->stress, p.stress, sizeof(float) * size_t(p.num_vals));
  memcpy(r->strain, p.strain, sizeof(float) * size_t(p.num_vals));
}

// Index 0, "linear", opens nothing. The options go through a local DgbSolution because the table's
// offsets are for that type, not for DgbRunSTAGS.
void
SolutionCallback(Widget, XtPointer, XtPointer call)
{
  DgbRunSTAGS *r = stags.cur;
  const int which = int(reinterpret_cast<intptr_t>(call));
  if (!r || (which != 1 && which != 2))
    return;
  // "geom-linear" (1) opens with corotation preset to 1 whatever the record holds, while
  // "non-linear" (2) starts from the stored choice. The user can still change it before Accept.
  DgbSolution s = {which == 1 ? 1 : r->corotation,
                   r->start_load_factor,
                   r->load_factor_incre,
                   r->max_load_factor,
                   r->cpu_time,
                   r->step_cut};
  if (DgbBlockingSolution(&s) != 1)
    return;
  r->corotation = s.corotation;
  r->start_load_factor = s.start_load_factor;
  r->load_factor_incre = s.load_factor_incre;
  r->max_load_factor = s.max_load_factor;
  r->cpu_time = s.cpu_time;
  r->step_cut = s.step_cut;
}

void
GlobalConCallback(Widget w, XtPointer, XtPointer)
{
  DgbRunSTAGS *r = stags.cur;
  if (!r || !ticked(w))
    return;
  DgbFixity f;
  // Copies all six ints, so f needs no initial value, and fix must hold at least six in the same
  // order as the dialog.
  memcpy(f.fixity, r->fix, sizeof f.fixity);
  if (DgbBlockingGlobalCon(&f) == 1)
    memcpy(r->fix, f.fixity, sizeof f.fixity);
}

// Clearing the box returns early and keeps the last angle and distance, which then show again when
// it is ticked the next time.
void
CtoaCallback(Widget w, XtPointer, XtPointer)
{
  DgbRunSTAGS *r = stags.cur;
  if (!r || !ticked(w))
    return;
  DgbCtoa c = {r->ctoa_angle, r->ctoa_distance};
  if (DgbBlockingCtoa(&c) != 1)
    return;
  r->ctoa_angle = c.ctoa_angle;
  r->ctoa_distance = c.ctoa_distance;
}

void
RivetPtnCallback(Widget w, XtPointer, XtPointer)
{
  DgbRunSTAGS *r = stags.cur;
  if (!r || !ticked(w))
    return;
  DgbRivetPtn p = {r->rivet_ptn_opt};
  if (DgbBlockingRivetPtn(&p) == 1)
    r->rivet_ptn_opt = p.rivet_ptn_opt;
}

void
PThroughCallback(Widget w, XtPointer, XtPointer)
{
  DgbRunSTAGS *r = stags.cur;
  if (!r || !ticked(w))
    return;
  DgbPThrough p = {r->part_through_layer};
  if (DgbBlockingPThrough(&p) == 1)
    r->part_through_layer = p.part_through_layer;
}

// The dialog is built on the first call and reused later, while the sub-dialogs are made anew each
// time.
int
DgbBlockingRunSTAGS(DgbRunSTAGS *run)
{
  if (!run)
    return 0;
  if (!stags.once.dialog) {
    if (!dgb_once(stags.once, "DB", main_items, 12, 250, 150))
      return 0;
    // Added only in the branch that builds the dialog. Adding them on each call would stack up
    // duplicates, and one press would open its sub-dialog several times.
    const struct {
      int item;
      XtCallbackProc proc;
    } hooks[] = {{3, PlasticCallback}, {4, SolutionCallback}, {5, GlobalConCallback},
                 {7, CtoaCallback},    {8, RivetPtnCallback}, {9, PThroughCallback}};
    for (const auto &h : hooks)
      XtAddCallback(VyxDialogGetItemWidget(stags.once.dialog, h.item), XtNcallback, h.proc,
                    nullptr);
  }
  // Set before dgb_run because the toggle callbacks fire while it runs and write straight into
  // this record. It is cleared afterwards so that no callback can reach a record the caller may
  // have freed.
  stags.cur = run;
  const int result = dgb_run(stags.once, reinterpret_cast<char *>(run));
  stags.cur = nullptr;
  return result;
}
