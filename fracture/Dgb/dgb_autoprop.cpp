// The automatic crack propagation controls: the main dialog of steps with its sub-dialogs for
// the stress-intensity, propagation and remeshing options, the per-step tables of maximum
// extension and crack-front element counts, and the crack-growth parameter file.

// The crack records bring in the topology kernel, whose Region is not the X region.
#define Region XRegion
#include <X11/Intrinsic.h>
#undef Region

#include "Dgb/dgb_autoprop.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include <X11/StringDefs.h>

#include "CrkObj/crk_threed.h"
#include "Dgb/dgb_attr.h"
#include "Dgb/dgb_crk.h"
#include "Dgb/dgb_modal.h"
#include "Utl/utl_mm.h"
#include "Xtk/field.h"
#include "Xtk/spreadsheet.h"

namespace {

// Runs the modal dialogs that edit crack-growth settings. DgbBlockingAutoProp copies the caller's
// record into the single static ap.work, waits on a flag set by main_button, and copies back on
// Accept alone. The option buttons build small temporary records from that working copy, while the
// per-step tables travel separately: they are loaded from ap.work into ap.ext or ap.elems, changed
// by the table-kind callbacks, and stored again when the options dialog is accepted. Because all
// of this state is shared, only one main dialog can run at a time, and the options dialogs rely on
// the arrays it sets up.
int zero = 0;
float fzero = 0.0f;

// ---- Tables ----------------------------------------------------------------------------------

// A utl array of at least max(count, 1) values.
template <class T> struct Table {
  int count;
  T *values;
  // Meaningful for the linear kind; the other kinds leave it as it was.
  float slope;
};

// Asking for at least one element keeps the array non-null and its first slot addressable even for
// a count of 0. A null pointer makes this a plain allocation, which the first-call setup uses.
template <class T>
T *
grow(T *values, int count)
{
  return static_cast<T *>(utl_realloc(values, unsigned(std::max(count, 1)) * sizeof(T)));
}

// Makes a count usable before any copy: a null array counts as 0 whatever the count says, a count
// of -3 becomes 0, and anything above DGB_MAX_TABLE_VALUES is cut to it.
int
bounded(int count, const void *values)
{
  return values ? std::clamp(count, 0, DGB_MAX_TABLE_VALUES) : 0;
}

// The table takes the record's values (growing when smaller).
template <class T>
void
table_load(Table<T> &t, int n, const T *values, float slope)
{
  n = bounded(n, values);
  // Loading 3 values over a table of 5 keeps the buffer and lowers count to 3; loading 4 after
  // that reallocates, since count is now 3.
  if (n > t.count || !t.values)
    t.values = grow(t.values, n);
  t.count = n;
  if (n > 0)
    memcpy(t.values, values, sizeof(T) * size_t(n));
  t.slope = slope;
}

// The record takes the table; an empty table keeps one value, the record's first.
template <class T>
void
table_store(const Table<T> &t, int *n, T **values, float *slope)
{
  int count = t.count;
  // The test must see the record's old count, so *n is written only after the copy. Storing 4
  // values over a record of 2 first enlarges the array to 4.
  if (count > *n || !*values)
    *values = grow(*values, count);
  if (count == 0) {
    count = 1;
  } else {
    memcpy(*values, t.values, sizeof(T) * size_t(count));
  }
  *n = count;
  *slope = t.slope;
}

// The table becomes its first value alone.
template <class T>
void
table_single(Table<T> &t, T value)
{
  if (!t.values)
    t.values = grow(t.values, 1);
  t.values[0] = value;
  t.count = 1;
}

// ---- Module state ------------------------------------------------------------------------------

struct AutoPropState {
  DgbAutoProp work; ///< what the main dialog edits
  // Set once the four arrays exist; they are then reused by later calls and never freed here.
  bool have_arrays;
  // Scratch copies of the two tables while an options dialog is open. Cancelling that dialog
  // leaves the arrays in work unchanged, and the next opening loads over whatever was left here.
  Table<float> ext;
  Table<int> elems;
  // Written by a button callback while dgb_wait_flag watches it, hence volatile.
  volatile int done;
  int accept;
  // Separate from done because a table sheet runs while the main dialog is still waiting; sharing
  // one flag would end both waits.
  volatile int sheet_done;
  int sheet_accept;
  Widget steps, step; ///< the two step fields of the open main dialog
};
AutoPropState ap = {};

// ---- Value dialogs
// -------------------------------------------------------------------------------

#define LABEL(r, text)                                                                             \
  {                                                                                                \
    1, r, 1, 1, text, DGB_LABEL, 0, nullptr, dgb_label_args, 1                                     \
  }
// The offset tells the dialog where in the record the value lives, and the class must match the
// member's type: DGB_FFIELD for float, DGB_IFIELD for int. The default is passed by address, so it
// needs static storage.
#define VALUE(r, cls, rec, f, def)                                                                 \
  {                                                                                                \
    2, r, 1, 1, "", cls, int(offsetof(rec, f)), (char *)&def, dgb_field_args, 3                    \
  }
VyxDialogItem constant_float_items[] = {
    LABEL(1, "constant value"),
    VALUE(1, DGB_FFIELD, DgbConstantFloat, constant, fzero),
};
VyxDialogItem linear_float_items[] = {
    LABEL(1, "initial value"),
    VALUE(1, DGB_FFIELD, DgbLinearFloat, initial, fzero),
    LABEL(2, "linear slope"),
    VALUE(2, DGB_FFIELD, DgbLinearFloat, slope, fzero),
};
VyxDialogItem constant_int_items[] = {
    LABEL(1, "constant value"),
    VALUE(1, DGB_IFIELD, DgbConstantInt, constant, zero),
};
// The start value is an int but the slope is a float, so the two rows use different field classes
// and defaults.
VyxDialogItem linear_int_items[] = {
    LABEL(1, "initial value"),
    VALUE(1, DGB_IFIELD, DgbLinearInt, initial, zero),
    LABEL(2, "linear slope"),
    VALUE(2, DGB_FFIELD, DgbLinearInt, slope, fzero),
};
#undef LABEL
#undef VALUE

// The answer is stored before the flag is raised, so whoever sees sheet_done set also finds the
// matching sheet_accept.
void
sheet_button(Widget, XtPointer client, XtPointer)
{
  ap.sheet_accept = int(reinterpret_cast<intptr_t>(client));
  ap.sheet_done = 1;
}

VyxButtonItem sheet_buttons[] = {{"Accept", sheet_button, (char *)intptr_t(1)},
                                 {"Cancel", sheet_button, (char *)intptr_t(0)}};

// The one-column table; put writes a value's text, take reads one (false: the row is dropped).
template <class T, class Put, class Take>
int
user_table(int *count, T **values, const char *label, int size, int type, Put put, Take take)
{
  if (!count || !values)
    return 0;
  const int n = bounded(*count, *values);
  // Five spare rows follow the data, and the visible part depends on n: 3 values give 8 rows with
  // 4 shown, 10 give 15 with 11 shown, and 11 give 16 with 5 shown.
  Arg args[] = {{"vyxCols", 1},         {"vyxRows", n + 5},
                {"vyxColsShown", 1},    {"vyxRowsShown", n < 11 ? n + 1 : 5},
                {"vyxEditable", 1},     {"vyxInfiniteRows", 1},
                {"vyxFieldSize", size}, {"vyxFieldType", type}};
  VyxDialogItem items[] = {{1, 1, 1, 1, "", &vyxSpreadSheetWidgetClass, 0, nullptr, args, 8}};
  Widget frame = nullptr;
  Widget dialog = dgb_make_dialog(&frame, "DB", items, 1, sheet_buttons, 2, 100, 50);
  if (!dialog)
    return 0;
  Widget sheet = VyxDialogGetItemWidget(dialog, 0);
  VyxSpreadSheetSetColLabel(sheet, 1, label);
  for (int i = 0; i < n; ++i) {
    // Just enough for the widest float under %f: a sign, 39 digits, the point, 6 decimals and the
    // terminator make 48.
    char text[48];
    put(text, sizeof text, (*values)[i]);
    // Sheet cells are numbered from 1, the array from 0.
    VyxSpreadSheetSetText(sheet, i + 1, 1, text);
  }
  ap.sheet_done = ap.sheet_accept = 0;
  XtManageChild(frame);
  dgb_wait_flag(dialog, &ap.sheet_done, true);
  // Taken into a local before the shared flags are cleared for the next sheet.
  const int accepted = ap.sheet_accept;
  ap.sheet_done = ap.sheet_accept = 0;
  if (accepted) {
    const auto rows = dgb_full_rows(sheet, 0, 1);
    T *read = static_cast<T *>(utl_calloc(unsigned(std::max<size_t>(rows.size(), 1)), sizeof(T)));
    int k = 0;
    // k advances only when a row parses, so the slot of a rejected row is reused by the next one.
    // Rows "1.5", "abc" and "2" leave 1.5 and 2 with k = 2.
    for (const auto &row : rows)
      k += take(row[0], &read[k]) ? 1 : 0;
    // *count still holds the old size here and serves as the known capacity, so it must not be
    // updated before this test.
    if (k > *count || !*values)
      *values = grow(*values, k);
    if (k > 0)
      memcpy(*values, read, sizeof(T) * size_t(k));
    *count = k;
    utl_free(read);
  }
  dgb_close_frame(frame);
  return accepted ? 1 : 0;
}

// ---- Propagation and remeshing options -------------------------------------------------------

const char *directions[] = {"Sigma_Theta_Max", "Energy_Release_Rate", "Strain_Energy_Density",
                            "Planar", nullptr};
// The order is fixed by the case numbers in ext_kind, which receives the chosen position as call
// data. The null ends the list.
const char *ext_kinds[] = {"constant max_ext", "linear max_ext", "user defined max_ext", nullptr};
const char *save_info[] = {"save crack info", nullptr};
const char *poly_kinds[] = {"single polynomial", "piece-wise polynomial", nullptr};
// Positions match the cases of elem_kind; "default" comes first, so constant, linear and user
// defined sit one higher than in ext_kinds.
const char *elem_kinds[] = {"default", "constant", "linear", "user defined", nullptr};
#define RADIO(list)                                                                                \
  {                                                                                                \
    {"vyxToggleType", 0}, {"vyxOrientation", 1},                                                   \
    {                                                                                              \
      "vyxList", (XtArgVal)list                                                                    \
    }                                                                                              \
  }
Arg direction_args[] = RADIO(directions);
Arg ext_args[] = RADIO(ext_kinds);
Arg poly_args[] = RADIO(poly_kinds);
Arg elem_args[] = RADIO(elem_kinds);
#undef RADIO
Arg save_args[] = {{"vyxToggleType", 1}, {"vyxOrientation", 2}, {"vyxList", (XtArgVal)save_info}};

#define TITLE(c, r, w, text)                                                                       \
  {                                                                                                \
    c, r, w, 1, text, DGB_LABEL, 0, nullptr, dgb_title_args, 1                                     \
  }
#define LABEL(c, r, w, text)                                                                       \
  {                                                                                                \
    c, r, w, 1, text, DGB_LABEL, 0, nullptr, dgb_label_args, 1                                     \
  }
#define PR(f) int(offsetof(DgbPropOpt, f))
// Positions matter: DgbBlockingPropOptions passes 12 as the length and 5 as the index of the
// max_ext_opt box that gets the ext_kind callback. A row inserted before it shifts that index.
VyxDialogItem prop_items[] = {
    TITLE(1, 1, 4, "PROPAGATION OPTIONS"),
    {1, 2, 4, 1, "", DGB_BOX, PR(dir_model), (char *)&zero, direction_args, 3},
    TITLE(1, 3, 2, "extension = max_ext((K1^b)/MAX(K1^b))"),
    LABEL(3, 3, 1, "value for b"),
    {4, 3, 1, 1, "", DGB_FFIELD, PR(power), (char *)&fzero, dgb_field_args, 3},
    {1, 4, 3, 1, "", DGB_BOX, PR(max_ext_opt), (char *)&zero, ext_args, 3},
    {4, 4, 1, 1, "", DGB_BOX, PR(save_info), (char *)&zero, save_args, 3},
    {1, 5, 2, 1, "", DGB_BOX, PR(poly_type), (char *)&zero, poly_args, 3},
    LABEL(3, 5, 1, "polynomial order"),
    {4, 5, 1, 1, "", DGB_IFIELD, PR(poly_order), (char *)&zero, dgb_field_args, 3},
    LABEL(2, 6, 2, "minimum extension"),
    {4, 6, 1, 1, "", DGB_FFIELD, PR(min_extension), (char *)&fzero, dgb_field_args, 3},
};
#undef PR
#define RE(f) int(offsetof(DgbRemeshOpt, f))
// DgbBlockingRemesh counts on 6 rows with the num_elem_opt box at index 2.
VyxDialogItem remesh_items[] = {
    TITLE(1, 1, 4, "CRACK SURFACE REMESHING OPTIONS"),
    TITLE(1, 2, 4, "set number of crack front elements"),
    {1, 3, 4, 1, "", DGB_BOX, RE(num_elem_opt), (char *)&zero, elem_args, 3},
    TITLE(1, 4, 4, "set mesh transition (between 0.0 and 1.0)"),
    TITLE(1, 5, 3, "1.0 gives maximum refinement"),
    {4, 5, 1, 1, "", DGB_FFIELD, RE(transition), (char *)&fzero, dgb_field_args, 3},
};
#undef RE

// Runs as soon as a kind is picked, on top of the open options dialog. The current first value
// seeds the new dialog, and a cancelled one leaves the table as it was.
void
ext_kind(Widget, XtPointer, XtPointer call)
{
  Table<float> &t = ap.ext;
  const float first = t.values && t.count > 0 ? t.values[0] : 0.0f;
  switch (int(reinterpret_cast<intptr_t>(call))) {
  case 0: {
    DgbConstantFloat c = {first};
    if (DgbBlockingConstantFloat(&c) == 1)
      table_single(t, c.constant);
    break;
  }
  case 1: {
    DgbLinearFloat l = {first, t.slope};
    if (DgbBlockingLinearFloat(&l) == 1) {
      table_single(t, l.initial);
      t.slope = l.slope;
    }
    break;
  }
  case 2:
    // Works directly on the scratch table, so an accepted sheet changes both its count and its
    // pointer.
    DgbBlockingUserDefFloat(&t.count, &t.values);
    break;
  default:
    break;
  }
}

void
elem_kind(Widget, XtPointer, XtPointer call)
{
  Table<int> &t = ap.elems;
  const int first = t.values && t.count > 0 ? t.values[0] : 0;
  switch (int(reinterpret_cast<intptr_t>(call))) {
  case 0:
    // No dialog is needed: the table shrinks to its first value, or to a single 0 if it was empty.
    table_single(t, first);
    break;
  case 1: {
    DgbConstantInt c = {first};
    if (DgbBlockingConstantInt(&c) == 1)
      table_single(t, c.constant);
    break;
  }
  case 2: {
    DgbLinearInt l = {first, t.slope};
    if (DgbBlockingLinearInt(&l) == 1) {
      table_single(t, l.initial);
      t.slope = l.slope;
    }
    break;
  }
  case 3:
    DgbBlockingUserDefInt(&t.count, &t.values);
    break;
  default:
    break;
  }
}

// An options dialog made for this call, whose table-kind choice (item) opens the table dialogs.
int
run_options(VyxDialogItem *items, int num_items, int item, XtCallbackProc kind, void *record)
{
  DgbOnce once = {nullptr, nullptr};
  if (!record || !dgb_once(once, "DB", items, num_items, 100, 50))
    return 0;
  // Attached anew on each call because the dialog itself lives only for this call.
  XtAddCallback(VyxDialogGetItemWidget(once.dialog, item), XtNcallback, kind, nullptr);
  const int result = dgb_run(once, static_cast<char *>(record));
  dgb_close_frame(once.frame);
  return result;
}

// ---- Main dialog -----------------------------------------------------------------------------

void
take_record(DgbAutoProp *to, const DgbAutoProp *from)
{
  to->cur_step = from->cur_step;
  to->num_steps = from->num_steps;
  to->sif_opt = from->sif_opt;
  to->num_geom_pts = from->num_geom_pts;
  to->plot = from->plot;
  to->plot_smooth = from->plot_smooth;
  to->dir_model = from->dir_model;
  to->power = from->power;
  to->max_ext_opt = from->max_ext_opt;
  // The bounded count is stored first, then sizes both the reallocation and the copy. With a count
  // of 0 nothing is copied, but one slot remains allocated.
  to->n_max_values = bounded(from->n_max_values, from->max_ext_values);
  to->max_ext_values = grow(to->max_ext_values, to->n_max_values);
  if (to->n_max_values > 0)
    memcpy(to->max_ext_values, from->max_ext_values, sizeof(float) * size_t(to->n_max_values));
  to->max_slope = from->max_slope;
  to->poly_type = from->poly_type;
  to->poly_order = from->poly_order;
  to->save_info = from->save_info;
  to->num_elem_opt = from->num_elem_opt;
  to->n_elem_values = bounded(from->n_elem_values, from->num_elems);
  to->num_elems = grow(to->num_elems, to->n_elem_values);
  if (to->n_elem_values > 0)
    memcpy(to->num_elems, from->num_elems, sizeof(int) * size_t(to->n_elem_values));
  to->elem_slope = from->elem_slope;
  to->transition = from->transition;
  to->min_extension = from->min_extension;
  to->end_sifs_option = from->end_sifs_option;
}

// Blank or non-numeric text yields the fallback. sscanf stops at the first character that does not
// fit, so "7 steps" gives 7.
int
step_value(Widget field, int empty)
{
  const char *t = VyxFieldGetText(field);
  int v = empty;
  if (!dgb_filled(t) || sscanf(t, "%d", &v) != 1)
    return empty;
  return v;
}

// The two step fields have no record offset, so their values are carried by hand here and in
// read_steps. Both need ap.steps and ap.step set, that is, an open main dialog.
void
show_steps()
{
  VyxIntFieldSetValue(ap.steps, ap.work.num_steps);
  VyxIntFieldSetValue(ap.step, ap.work.cur_step);
}

void
read_steps()
{
  // A blank step count becomes 0, whereas a blank current step becomes 1.
  ap.work.num_steps = step_value(ap.steps, 0);
  ap.work.cur_step = step_value(ap.step, 1);
}

// Each options case fills a temporary record from work, runs its dialog and copies the members
// back only on a result of 1.
void
main_button(Widget, XtPointer client, XtPointer)
{
  DgbAutoProp &w = ap.work;
  switch (int(reinterpret_cast<intptr_t>(client))) {
  case 0: {
    DgbCrkOpt o = {w.sif_opt, w.num_geom_pts, w.plot, w.plot_smooth, 0, 0, w.end_sifs_option};
    if (DgbBlockingCrkSIFOpt(&o) == 1) {
      w.sif_opt = o.pt_opt;
      w.num_geom_pts = o.n_sdv;
      w.plot = o.plt;
      w.plot_smooth = o.pltsmooth;
      w.end_sifs_option = o.end_sifs_option;
    }
    break;
  }
  case 1: {
    // The table members are passed as 0 and null because DgbBlockingPropOptions moves the
    // extension table between work and ap.ext itself. Only the plain options come back through o.
    DgbPropOpt o = {w.dir_model, w.power,     w.max_ext_opt, 0,           nullptr,
                    0.0f,        w.poly_type, w.poly_order,  w.save_info, w.min_extension};
    if (DgbBlockingPropOptions(&o) == 1) {
      w.dir_model = o.dir_model;
      w.power = o.power;
      w.max_ext_opt = o.max_ext_opt;
      w.poly_type = o.poly_type;
      w.poly_order = o.poly_order;
      w.save_info = o.save_info;
      w.min_extension = o.min_extension;
    }
    break;
  }
  case 2: {
    DgbRemeshOpt o = {w.transition, w.num_elem_opt, 0, nullptr, 0.0f};
    if (DgbBlockingRemesh(&o) == 1) {
      w.transition = o.transition;
      w.num_elem_opt = o.num_elem_opt;
    }
    break;
  }
  case 3:
    dgb_modal_import([](FILE *fp) {
      dgb_read_growth_params(fp, &ap.work);
      // The file was read into work, so the fields must be refreshed, or the next read_steps would
      // put their old text back over the imported steps.
      show_steps();
      table_load(ap.ext, ap.work.n_max_values, ap.work.max_ext_values, ap.work.max_slope);
      ap.elems.slope = ap.work.elem_slope;
    });
    break;
  case 4:
    dgb_modal_export("The crack-growth parameter file could not be written:", [](FILE *fp) {
      // Text typed into the step fields reaches work only here and on Accept, so it must be
      // fetched before writing.
      read_steps();
      dgb_write_growth_params(fp, &ap.work);
    });
    break;
  case 5:
    // The answer goes in before done, which ends the wait in DgbBlockingAutoProp.
    ap.accept = 1;
    ap.done = 1;
    break;
  default:
    ap.accept = 0;
    ap.done = 1;
    break;
  }
}

// The client numbers are the cases of main_button; 6 falls to its default, which cancels.
VyxButtonItem main_buttons[] = {
    {"SIF's", main_button, (char *)intptr_t(0)},
    {"Propagation", main_button, (char *)intptr_t(1)},
    {"Remeshing", main_button, (char *)intptr_t(2)},
    {"Import", main_button, (char *)intptr_t(3)},
    {"Export", main_button, (char *)intptr_t(4)},
    {"Accept", main_button, (char *)intptr_t(5)},
    {"Cancel", main_button, (char *)intptr_t(6)},
};

// The step fields are at indexes 2 and 4, where DgbBlockingAutoProp looks them up.
VyxDialogItem main_items[] = {
    TITLE(1, 1, 6, "AUTOMATIC CRACK PROPAGATION CONTROL PARAMETERS"),
    LABEL(1, 3, 2, "number of propagation steps"),
    {3, 3, 1, 1, "", DGB_IFIELD, 0, nullptr, dgb_field_args, 3},
    LABEL(4, 3, 2, "current step number"),
    {6, 3, 1, 1, "", DGB_IFIELD, 0, nullptr, dgb_field_args, 3},
    LABEL(1, 4, 2, ""),
};
#undef TITLE
#undef LABEL

} // namespace

int
DgbBlockingConstantFloat(DgbConstantFloat *value)
{
  return dgb_run_per_call(constant_float_items, 2, 100, 50, value);
}

int
DgbBlockingLinearFloat(DgbLinearFloat *value)
{
  return dgb_run_per_call(linear_float_items, 4, 100, 50, value);
}

int
DgbBlockingConstantInt(DgbConstantInt *value)
{
  return dgb_run_per_call(constant_int_items, 2, 100, 50, value);
}

int
DgbBlockingLinearInt(DgbLinearInt *value)
{
  return dgb_run_per_call(linear_int_items, 4, 100, 50, value);
}

// The 2 and the 1 in the integer version are the sheet's field type, paired with matching print
// and parse functions. A value of 0.25 appears as 0.250000.
int
DgbBlockingUserDefFloat(int *count, float **values)
{
  return user_table(
      count, values, "maximum extension", 16, 2,
      [](char *text, size_t room, float v) { snprintf(text, room, "%f", double(v)); },
      [](const char *text, float *v) { return sscanf(text, "%f", v) == 1; });
}

int
DgbBlockingUserDefInt(int *count, int **values)
{
  return user_table(
      count, values, "number of elements", 20, 1,
      [](char *text, size_t room, int v) { snprintf(text, room, "%d", v); },
      [](const char *text, int *v) { return sscanf(text, "%d", v) == 1; });
}

// Loads the extension table from work before the dialog opens, since ext_kind seeds its
// sub-dialogs from it. On Accept the table goes straight into work; the plain options stay in opt
// for the caller to copy.
int
DgbBlockingPropOptions(DgbPropOpt *opt)
{
  DgbAutoProp &w = ap.work;
  table_load(ap.ext, w.n_max_values, w.max_ext_values, w.max_slope);
  if (run_options(prop_items, 12, 5, ext_kind, opt) != 1)
    return 0;
  table_store(ap.ext, &w.n_max_values, &w.max_ext_values, &w.max_slope);
  return 1;
}

// Same scheme as the propagation options, with the element-count table and elem_kind.
int
DgbBlockingRemesh(DgbRemeshOpt *opt)
{
  DgbAutoProp &w = ap.work;
  table_load(ap.elems, w.n_elem_values, w.num_elems, w.elem_slope);
  if (run_options(remesh_items, 6, 2, elem_kind, opt) != 1)
    return 0;
  table_store(ap.elems, &w.n_elem_values, &w.num_elems, &w.elem_slope);
  return 1;
}

int
DgbBlockingAutoProp(DgbAutoProp *prop)
{
  if (!prop)
    return 0;
  DgbAutoProp &w = ap.work;
  // take_record and table_load reallocate these arrays, so they are created once, with one slot
  // each.
  if (!ap.have_arrays) {
    w.max_ext_values = grow<float>(nullptr, 1);
    w.num_elems = grow<int>(nullptr, 1);
    ap.ext.values = grow<float>(nullptr, 1);
    ap.elems.values = grow<int>(nullptr, 1);
    ap.ext.count = ap.elems.count = 1;
    ap.have_arrays = true;
  }
  take_record(&w, prop);
  // These six are set on the working copy only. Export hands them to the writer with the rest of
  // work, but they never reach the caller's record.
  w.vol_mesh = 1;
  w.surf_mesh_size = 0;
  w.edge_division = 0;
  w.surf_trans = 1.3f;
  w.surf_bdry = 0.8f;
  w.vol_mesh_trans = 0.45f;

  Widget frame = nullptr;
  Widget dialog = dgb_make_dialog(&frame, "auto_prop", main_items, 6, main_buttons, 7, 100, 50);
  if (!dialog)
    return 0;
  // Must precede show_steps, which writes through these two pointers.
  ap.steps = VyxDialogGetItemWidget(dialog, 2);
  ap.step = VyxDialogGetItemWidget(dialog, 4);
  show_steps();
  // Cleared before the frame appears, since a flag left set would end the wait at once.
  ap.done = ap.accept = 0;
  XtManageChild(frame);
  dgb_wait_flag(dialog, &ap.done, true);
  const int accepted = ap.accept;
  ap.done = ap.accept = 0;
  if (accepted) {
    // The six meshing values and tot_steps are the caller's: take_record leaves them.
    read_steps();
    // The field texts must already be in work, and the frame still open for reading them, when the
    // caller's record is filled.
    take_record(prop, &w);
  }
  ap.steps = ap.step = nullptr;
  dgb_close_frame(frame);
  return accepted ? 1 : 0;
}
