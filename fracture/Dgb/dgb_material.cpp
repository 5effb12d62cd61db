// The material dialogs: the chooser of a new material's name and kind, one dialog per kind over
// its reference properties, and per kind a temperature table that edits the rows and exchanges
// them with material files. The four kinds share one implementation driven by a description
// of each kind's record.
#include <X11/StringDefs.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Dgb/dgb_MP.h"
#include "Dgb/dgb_matfile.h"
#include "Dgb/dgb_modal.h"
#include "Dgb/dgb_mpdialog.h"
#include "Dgb/dgb_services.h"
#include "Gas/gas_cs.h"
#include "Gbl/gbl_vldrio.h"
#include "Utl/utl_outfile.h"
#include "Xtk/button.h"
#include "Xtk/field.h"
#include "Xtk/label.h"
#include "Xtk/spreadsheet.h"

namespace {

// One input row of a kind dialog: its grid row, label, field offset in the property record and
// whether it is the text field of the hardening-curve name.
struct Input {
  int y;
  const char *label;
  size_t offset;
  bool text;
};

// Describes a number row: the false marks the field as a float, which build_items turns into a
// float field widget.
#define F(rec, y, label, f)                                                                        \
  {                                                                                                \
    y, label, offsetof(rec, f), false                                                              \
  }

constexpr Input le_iso_inputs[] = {
    F(dgbLEIsoMat, 2, "Young's modulus", young_modulus),
    F(dgbLEIsoMat, 3, "Poisson's ratio", poisson_ratio),
    F(dgbLEIsoMat, 5, "fracture toughness", fracture_toughness),
    F(dgbLEIsoMat, 6, "density", density),
    F(dgbLEIsoMat, 7, "thermal coefficient", alpha11),
    F(dgbLEIsoMat, 8, "thermal conductivity", therm_cond11),
    F(dgbLEIsoMat, 9, "specific heat", spec_heat),
    F(dgbLEIsoMat, 10, "temperature", ref_temp),
};

constexpr Input ep_iso_inputs[] = {
    F(dgbEPIsoMat, 2, "Young's modulus", young_modulus),
    F(dgbEPIsoMat, 3, "Poisson's ratio", poisson_ratio),
    F(dgbEPIsoMat, 4, "initial yield stress", sigma_eff),
    {5, "hardening curve", offsetof(dgbEPIsoMat, harden_name), true},
    F(dgbEPIsoMat, 7, "fracture toughness (kIc)", kIc),
    F(dgbEPIsoMat, 8, "critical CTOA", CTOAc),
    F(dgbEPIsoMat, 9, "initial critical CTOA", CTOAc_Init),
    F(dgbEPIsoMat, 11, "density", density),
    F(dgbEPIsoMat, 12, "thermal coefficient", alpha11),
    F(dgbEPIsoMat, 13, "thermal conductivity", therm_cond11),
    F(dgbEPIsoMat, 14, "specific heat", spec_heat),
    F(dgbEPIsoMat, 15, "temperature", ref_temp),
};

constexpr Input le_ortho_inputs[] = {
    F(dgbLEOrthoMat, 2, "Young's modulus 1", E11),
    F(dgbLEOrthoMat, 3, "Young's modulus 2", E22),
    F(dgbLEOrthoMat, 4, "Young's modulus 3", E33),
    F(dgbLEOrthoMat, 5, "shear modulus 12", G12),
    F(dgbLEOrthoMat, 6, "shear modulus 23", G23),
    F(dgbLEOrthoMat, 7, "shear modulus 31", G31),
    F(dgbLEOrthoMat, 8, "major Poisson's ratio 12", v12),
    F(dgbLEOrthoMat, 9, "major Poisson's ratio 23", v23),
    F(dgbLEOrthoMat, 10, "major Poisson's ratio 13", v13),
    F(dgbLEOrthoMat, 12, "fracture toughness kIc1", kIc1),
    F(dgbLEOrthoMat, 13, "fracture toughness kIc2", kIc2),
    F(dgbLEOrthoMat, 15, "density", density),
    F(dgbLEOrthoMat, 16, "thermal coefficient", alpha11),
    F(dgbLEOrthoMat, 17, "thermal conductivity", therm_cond11),
    F(dgbLEOrthoMat, 18, "specific heat", spec_heat),
    F(dgbLEOrthoMat, 19, "temperature", ref_temp),
};

constexpr Input ep_ortho_inputs[] = {
    F(dgbEPOrthoMat, 2, "Young's modulus 1", E11),
    F(dgbEPOrthoMat, 3, "Young's modulus 2", E22),
    F(dgbEPOrthoMat, 4, "Young's modulus 3", E33),
    F(dgbEPOrthoMat, 5, "shear modulus 12", G12),
    F(dgbEPOrthoMat, 6, "shear modulus 23", G23),
    F(dgbEPOrthoMat, 7, "shear modulus 31", G31),
    F(dgbEPOrthoMat, 8, "major Poisson's ratio 12", v12),
    F(dgbEPOrthoMat, 9, "major Poisson's ratio 23", v23),
    F(dgbEPOrthoMat, 10, "major Poisson's ratio 13", v13),
    F(dgbEPOrthoMat, 11, "initial yield stress", sigma_eff),
    {12, "hardening curve", offsetof(dgbEPOrthoMat, harden_name), true},
    F(dgbEPOrthoMat, 14, "fracture toughness kIc1", kIc1),
    F(dgbEPOrthoMat, 15, "fracture toughness kIc2", kIc2),
    F(dgbEPOrthoMat, 16, "critical CTOA (CTOAc1)", CTOAc1),
    F(dgbEPOrthoMat, 17, "critical CTOA (CTOAc2)", CTOAc2),
    F(dgbEPOrthoMat, 19, "density", density),
    F(dgbEPOrthoMat, 20, "thermal coefficient", alpha11),
    F(dgbEPOrthoMat, 21, "thermal conductivity", therm_cond11),
    F(dgbEPOrthoMat, 22, "specific heat", spec_heat),
    F(dgbEPOrthoMat, 23, "temperature", ref_temp),
};

#undef F

// Sheet columns of the tables: the field offsets in the property record, labelled with the
// keywords under which the material file keeps them.
#define C(rec, f) offsetof(rec, f)
// Columns and labels are matched by position, so the two arrays of a kind must keep the same
// length and order: entry 3 here is fracture_toughness, shown under "K1C". The temperature comes
// first for every kind.
constexpr size_t le_iso_cols[] = {C(dgbLEIsoMat, ref_temp),      C(dgbLEIsoMat, young_modulus),
                                  C(dgbLEIsoMat, poisson_ratio), C(dgbLEIsoMat, fracture_toughness),
                                  C(dgbLEIsoMat, density),       C(dgbLEIsoMat, alpha11),
                                  C(dgbLEIsoMat, therm_cond11),  C(dgbLEIsoMat, spec_heat)};
constexpr const char *le_iso_labels[] = {"TEMP", "EX", "NUXY", "K1C", "DENS", "ALPX", "KXX", "C"};
// The hardening curve name has no column, because the table code treats every cell as a float.
constexpr size_t ep_iso_cols[] = {
    C(dgbEPIsoMat, ref_temp),     C(dgbEPIsoMat, young_modulus), C(dgbEPIsoMat, poisson_ratio),
    C(dgbEPIsoMat, sigma_eff),    C(dgbEPIsoMat, kIc),           C(dgbEPIsoMat, CTOAc),
    C(dgbEPIsoMat, CTOAc_Init),   C(dgbEPIsoMat, density),       C(dgbEPIsoMat, alpha11),
    C(dgbEPIsoMat, therm_cond11), C(dgbEPIsoMat, spec_heat)};
constexpr const char *ep_iso_labels[] = {"TEMP",      "EX",   "NUXY", "YIELD", "K1C", "CTOA",
                                         "CTOA_INIT", "DENS", "ALPX", "KXX",   "C"};
constexpr size_t le_ortho_cols[] = {
    C(dgbLEOrthoMat, ref_temp), C(dgbLEOrthoMat, E11),     C(dgbLEOrthoMat, E22),
    C(dgbLEOrthoMat, E33),      C(dgbLEOrthoMat, G12),     C(dgbLEOrthoMat, G23),
    C(dgbLEOrthoMat, G31),      C(dgbLEOrthoMat, v12),     C(dgbLEOrthoMat, v23),
    C(dgbLEOrthoMat, v13),      C(dgbLEOrthoMat, kIc1),    C(dgbLEOrthoMat, kIc2),
    C(dgbLEOrthoMat, density),  C(dgbLEOrthoMat, alpha11), C(dgbLEOrthoMat, therm_cond11),
    C(dgbLEOrthoMat, spec_heat)};
constexpr const char *le_ortho_labels[] = {"TEMP", "EX",   "EY",   "EZ",   "GXY",  "GYZ",
                                           "GXZ",  "NUXY", "NUYZ", "NUXZ", "K1C1", "K1C2",
                                           "DENS", "ALPX", "KXX",  "C"};
// With 19 columns this is the widest table; read_row gathers a row in an array of 32 floats, which
// limits how many columns can be added.
constexpr size_t ep_ortho_cols[] = {
    C(dgbEPOrthoMat, ref_temp), C(dgbEPOrthoMat, E11),       C(dgbEPOrthoMat, E22),
    C(dgbEPOrthoMat, E33),      C(dgbEPOrthoMat, G12),       C(dgbEPOrthoMat, G23),
    C(dgbEPOrthoMat, G31),      C(dgbEPOrthoMat, v12),       C(dgbEPOrthoMat, v23),
    C(dgbEPOrthoMat, v13),      C(dgbEPOrthoMat, sigma_eff), C(dgbEPOrthoMat, kIc1),
    C(dgbEPOrthoMat, kIc2),     C(dgbEPOrthoMat, CTOAc1),    C(dgbEPOrthoMat, CTOAc2),
    C(dgbEPOrthoMat, density),  C(dgbEPOrthoMat, alpha11),   C(dgbEPOrthoMat, therm_cond11),
    C(dgbEPOrthoMat, spec_heat)};
constexpr const char *ep_ortho_labels[] = {
    "TEMP",  "EX",   "EY",   "EZ",    "GXY",   "GYZ",  "GXZ",  "NUXY", "NUYZ", "NUXZ",
    "YIELD", "K1C1", "K1C2", "CTOA1", "CTOA2", "DENS", "ALPX", "KXX",  "C"};
#undef C

// Marks an absent field. Zero could not serve, because it is a valid offset.
constexpr size_t kNoField = size_t(-1);

// Everything the shared code needs to know about one material kind. Two layouts are involved: the
// property record, which holds one set of values, and the kind's sub-record, which starts with
// such a set and adds the temperature rows, their count and, for the orthotropic kinds, a
// coordinate system number.
struct KindSpec {
  const char *title;
  const Input *inputs;
  int num_inputs;
  int coord_y; // row of "material coordinates", 0 for the isotropic kinds
  const size_t *cols;
  const char *const *col_labels;
  int num_cols;
  // Also the stride from one temperature row to the next.
  size_t rec_size;                    // of the property record
  size_t num_temp, temp_data, cs_num; // offsets in the kind's sub-record
  size_t sub_size;                    // of the kind's sub-record
};

// The offsets in the input tables are relative to the property record, yet the dialogs are given a
// pointer to the sub-record. This works only while ref_mat is its first member.
static_assert(offsetof(dgbLEIso, ref_mat) == 0 && offsetof(dgbEPIso, ref_mat) == 0 &&
              offsetof(dgbLEOrtho, ref_mat) == 0 && offsetof(dgbEPOrtho, ref_mat) == 0);

// Takes the array by reference, so the counts follow the tables at compile time and a plain
// pointer is rejected.
template <class T, size_t N>
constexpr int
count_of(const T (&)[N])
{
  return int(N);
}

// Indexed by the DGB_LE_ISO, DGB_EP_ISO, DGB_LE_ORTHO and DGB_EP_ORTHO constants, so the order
// must agree with them. The coordinate rows 20 and 24 lie just below the last inputs of their
// kinds, at rows 19 and 23.
const KindSpec specs[4] = {
    {"Elastic Isotropic Material", le_iso_inputs, count_of(le_iso_inputs), 0, le_iso_cols,
     le_iso_labels, count_of(le_iso_cols), sizeof(dgbLEIsoMat), offsetof(dgbLEIso, num_temp),
     offsetof(dgbLEIso, temp_data), kNoField, sizeof(dgbLEIso)},
    {"Elastic Plastic Isotropic Material", ep_iso_inputs, count_of(ep_iso_inputs), 0, ep_iso_cols,
     ep_iso_labels, count_of(ep_iso_cols), sizeof(dgbEPIsoMat), offsetof(dgbEPIso, num_temp),
     offsetof(dgbEPIso, temp_data), kNoField, sizeof(dgbEPIso)},
    {"Elastic Orthotropic Material", le_ortho_inputs, count_of(le_ortho_inputs), 20, le_ortho_cols,
     le_ortho_labels, count_of(le_ortho_cols), sizeof(dgbLEOrthoMat),
     offsetof(dgbLEOrtho, num_temp), offsetof(dgbLEOrtho, temp_data), offsetof(dgbLEOrtho, cs_num),
     sizeof(dgbLEOrtho)},
    {"Elastic Plastic Orthotropic Material", ep_ortho_inputs, count_of(ep_ortho_inputs), 24,
     ep_ortho_cols, ep_ortho_labels, count_of(ep_ortho_cols), sizeof(dgbEPOrthoMat),
     offsetof(dgbEPOrtho, num_temp), offsetof(dgbEPOrtho, temp_data), offsetof(dgbEPOrtho, cs_num),
     sizeof(dgbEPOrtho)},
};

// Fits the largest kind exactly: one title, a label and a field for each of the 20 elastic plastic
// orthotropic inputs, and a label and a button for the coordinates give 1 + 40 + 2 = 43. Another
// input there needs two more places.
constexpr int kMaxItems = 43;
// Room for a full table of any kind, on the condition that dgbEPOrthoMat remains the largest of
// the four property records.
constexpr size_t kRowRoom = sizeof(dgbEPOrthoMat) * DGB_MP_MAX_TEMP;

struct KindDialog {
  VyxDialogItem items[kMaxItems];
  // Doubles as the mark that the items have been built: 0 means not yet.
  int num_items;
  DgbOnce once;
  DgbOnce table;
  VyxDialogItem table_items[2];
};

// State shared by all the material dialogs. Button callbacks put their answer into one of the
// three flags, whose addresses are handed to dgb_modal_loop. The other fields are working copies,
// which let Cancel drop an edit without touching the caller's record.
struct MpState {
  DgbOnce chooser;
  int mp_cancel;       // chooser: 1 Cancel, 2..5 the kind + 2
  int cancel;          // kind dialogs: 2 Accept, 1 Cancel
  int temp_cancel;     // tables: 2 Accept, 1 Cancel, 0 after Import and Export
  KindDialog kinds[4]; // item tables built on first use
  int open_kind;       // kind of the open dialog
  char *open_rec;      // its sub-record, NULL while no kind dialog is open
  Widget ssheet;       // the sheet of the open table
  // Name and id of the material being edited, which the export writes to the file and the import
  // may replace.
  char local_name[DGB_MP_NAME_LEN + 1];
  int local_id;
  // The coordinate system picked so far; it reaches the record on the kind dialog's Accept.
  int cs_num;
  char cs_name[40];
  // Storage behind the name that DgbBlockingAddMP hands out, so that name lasts until the next
  // successful call overwrites it.
  char add_name[DGB_MP_NAME_LEN + 1];
  // The rows the open table edits: the record's rows change only on the table's Accept.
  alignas(dgbEPOrthoMat) unsigned char rows[kRowRoom];
  // Number of valid rows at the start of rows, at most DGB_MP_MAX_TEMP when filled by table_get or
  // run_table.
  int count;
};
MpState st = {};

float zero = 0.0f;
char unknown_text[] = "unknown";
char *unknown_default = unknown_text;

Arg field_args[] = {{"vyxEditable", True}, {"vyxJustify", 1}, {"vyxInitialSize", 8}};
Arg button_args[] = {{"vyxMargin", 5}};

bool
is_open(int kind)
{
  // The record has to be tested as well, since open_kind holds a valid kind number even when no
  // dialog is open.
  return st.open_rec && st.open_kind == kind;
}

int &
rec_int(char *rec, size_t offset)
{
  return *reinterpret_cast<int *>(rec + offset);
}

char *
rec_rows(char *rec, const KindSpec &k)
{
  char *p;
  // Copying the bytes of the pointer lets one function serve all four kinds, whose row pointers
  // have different types. The result may be null.
  memcpy(&p, rec + k.temp_data, sizeof p);
  return p;
}

float *
cell_field(const KindSpec &k, void *rows, int row, size_t offset)
{
  // Row 2 starts 2 * rec_size bytes after the first. With row 0, the same formula addresses a
  // single property record.
  return reinterpret_cast<float *>(static_cast<char *>(rows) + k.rec_size * size_t(row) + offset);
}

// ---- chooser ---------------------------------------------------------------------------------

void
choose_kind(Widget, XtPointer client, XtPointer)
{
  st.mp_cancel = int(reinterpret_cast<intptr_t>(client));
}

VyxDialogItem chooser_items[] = {
    {1, 1, 4, 1, "ADD MATERIAL PROPERTIES", &vyxLabelWidgetClass, 0, nullptr, dgb_title_args, 1},
    {1, 2, 2, 1, "material name", &vyxLabelWidgetClass, 0, nullptr, dgb_label_args, 1},
    {3, 2, 2, 1, "", &vyxFieldWidgetClass, offsetof(dgbMP, name), (char *)&unknown_default,
     field_args, 3},
};

// The codes are the material type plus 2, which leaves 1 for Cancel and 0 for no answer yet.
VyxButtonItem chooser_buttons[] = {
    {"Elast Iso", choose_kind, (char *)intptr_t(2)},
    {"Plast Iso", choose_kind, (char *)intptr_t(3)},
    {"Elast Ortho", choose_kind, (char *)intptr_t(4)},
    {"Plast Ortho", choose_kind, (char *)intptr_t(5)},
    {"Cancel", choose_kind, (char *)intptr_t(1)},
};

// ---- kind dialogs ----------------------------------------------------------------------------

void
set_cancel(Widget, XtPointer client, XtPointer)
{
  st.cancel = int(reinterpret_cast<intptr_t>(client));
}

void temperature(Widget, XtPointer, XtPointer);
void coord_sys(Widget, XtPointer, XtPointer);

// "Temperature" leaves st.cancel alone, so opening the table does not answer the kind dialog.
VyxButtonItem kind_buttons[] = {
    {"Temperature", temperature, nullptr},
    {"Accept", set_cancel, (char *)intptr_t(2)},
    {"Cancel", set_cancel, (char *)intptr_t(1)},
};

// Turns a kind's description into dialog items on first use; later calls return early because
// num_items is already set.
void
build_items(int kind)
{
  const KindSpec &k = specs[kind];
  KindDialog &d = st.kinds[kind];
  if (d.num_items)
    return;
  int n = 0;
  d.items[n++] = {1, 1, 2, 1, k.title, &vyxLabelWidgetClass, 0, nullptr, dgb_title_args, 1};
  for (int i = 0; i < k.num_inputs; i++) {
    const Input &in = k.inputs[i];
    d.items[n++] = {1, in.y, 1, 1, in.label, &vyxLabelWidgetClass, 0, nullptr, dgb_label_args, 1};
    // The widget class and the default must change together: a text field takes the address of a
    // char pointer, a number field that of a float.
    d.items[n++] = {2,
                    in.y,
                    1,
                    1,
                    "",
                    in.text ? &vyxFieldWidgetClass : &vyxFloatFieldWidgetClass,
                    int(in.offset),
                    in.text ? (char *)&unknown_default : (char *)&zero,
                    field_args,
                    3};
  }
  if (k.coord_y) {
    d.items[n++] = {1,       k.coord_y,      1, 1, "material coordinates", &vyxLabelWidgetClass, 0,
                    nullptr, dgb_label_args, 1};
    // Must stay the last item, because coord_button finds the button at num_items - 1.
    d.items[n++] = {2, k.coord_y, 1,           1, "coordinates", &vyxButtonWidgetClass,
                    0, nullptr,   button_args, 1};
  }
  d.num_items = n;
}

// Gives null for the isotropic kinds, which have no such button; the callers test for that. The
// kind's dialog must already exist.
Widget
coord_button(int kind)
{
  const KindDialog &d = st.kinds[kind];
  return specs[kind].coord_y ? VyxDialogGetItemWidget(d.once.dialog, d.num_items - 1) : nullptr;
}

void
show_cs(int kind)
{
  // Number 0 stands for the global system and is not looked up. If a lookup fails, the number
  // itself is shown, for example "coord sys 7".
  if (st.cs_num == 0)
    snprintf(st.cs_name, sizeof st.cs_name, "default global sys");
  else if (!gas_GetCSName_num(st.cs_num, st.cs_name))
    snprintf(st.cs_name, sizeof st.cs_name, "coord sys %d", st.cs_num);
  if (Widget b = coord_button(kind))
    VyxButtonSetLabel(b, st.cs_name);
}

void
coord_sys(Widget, XtPointer, XtPointer)
{
  if (!st.open_rec)
    return;
  // Starting from -1 lets an unanswered selection be told from a real key. Without a key or a name
  // for it, the present choice stays.
  int key = -1;
  gbl_sim_CSSelectEntry(&key);
  gasString32 name;
  if (key < 0 || !gas_GetCSName_num(key, name))
    return;
  st.cs_num = key;
  snprintf(st.cs_name, sizeof st.cs_name, "%s", name);
  if (Widget b = coord_button(st.open_kind))
    VyxButtonSetLabel(b, st.cs_name);
}

// Shared body of the four kind dialogs: shows the record, waits for Accept or Cancel, and copies
// the fields and coordinate system back on Accept. Returns 1 if accepted, and 0 on Cancel, a null
// record or a dialog that could not be made.
int
run_kind(int kind, char *rec)
{
  if (!rec)
    return 0;
  const KindSpec &k = specs[kind];
  KindDialog &d = st.kinds[kind];
  build_items(kind);
  if (!d.once.dialog) {
    if (!dgb_modal_once(d.once, "DB", d.items, d.num_items, kind_buttons, 3, 50, 50))
      return 0;
    // Attached here, within the first build, so that repeated calls do not add the callback again
    // and open the selection several times per click.
    if (Widget b = coord_button(kind))
      XtAddCallback(b, XtNcallback, coord_sys, nullptr);
  }
  // Loaded before the dialog appears, so the button shows the record's own system and not the one
  // left by an earlier material.
  if (k.cs_num != kNoField) {
    st.cs_num = rec_int(rec, k.cs_num);
    show_cs(kind);
  }
  VyxDialogSetValues(d.once.dialog, rec);
  // The callbacks find their record through st. Saving the outer values lets a kind dialog opened
  // while another is running hand back control correctly.
  const int outer_kind = st.open_kind;
  char *outer_rec = st.open_rec;
  st.open_kind = kind;
  st.open_rec = rec;
  const int flag = dgb_modal_loop(d.once.frame, d.once.dialog, &st.cancel);
  if (flag == 2) {
    VyxDialogGetValues(d.once.dialog, rec);
    if (k.cs_num != kNoField)
      rec_int(rec, k.cs_num) = st.cs_num;
  }
  // Back to the outer dialog's record, or to null if there was none, which makes the table
  // operations do nothing.
  st.open_kind = outer_kind;
  st.open_rec = outer_rec;
  return flag == 2 ? 1 : 0;
}

// ---- temperature tables ----------------------------------------------------------------------

bool
empty_cell(const char *t)
{
  if (!t)
    return true;
  while (*t == ' ')
    ++t;
  return *t == '\0';
}

/// The cell as a number: false for a text that is not wholly one (such as "-" or ".").
bool
cell_number(const char *t, float *v)
{
  char *end = nullptr;
  float x = strtof(t, &end);
  if (end == t)
    return false;
  // Trailing blanks are accepted: "1.5 " gives 1.5, while "1.5x" is refused because parsing stops
  // at the x. The target is written on success alone.
  while (*end == ' ')
    ++end;
  if (*end != '\0')
    return false;
  *v = x;
  return true;
}

// Empty means at least one blank cell, Bad a full row with a cell that is not a number, Read a row
// of numbers throughout.
enum class Row { Empty, Bad, Read };

/// Reads sheet row r into the property record at dst (NULL: only checks it).
Row
read_row(const KindSpec &k, Widget sheet, int r, void *dst)
{
  float v[32];
  // Blank cells are looked for first, so a row with both a blank and a bad cell counts as Empty
  // and is not reported.
  for (int c = 0; c < k.num_cols; c++)
    if (empty_cell(VyxSpreadSheetGetText(sheet, r, c + 1)))
      return Row::Empty;
  for (int c = 0; c < k.num_cols; c++)
    if (!cell_number(VyxSpreadSheetGetText(sheet, r, c + 1), &v[c]))
      return Row::Bad;
  // Stores after all cells have passed, so a refused row leaves dst unchanged.
  for (int c = 0; dst && c < k.num_cols; c++)
    *cell_field(k, dst, 0, k.cols[c]) = v[c];
  return Row::Read;
}

// Collects the usable sheet rows into st.rows without gaps. If rows 1 and 3 are complete and row 2
// is empty, row 3 lands at index 1 and the count becomes 2. Empty rows are skipped silently, and
// rows with bad cells are named in a message.
void
table_get(int kind)
{
  if (!is_open(kind) || !st.ssheet)
    return;
  const KindSpec &k = specs[kind];
  int rows = 0, cols = 0;
  VyxSpreadSheetGetSize(st.ssheet, &rows, &cols);
  int n = 0;
  char refused[160] = "";
  size_t used = 0;
  // Stops at DGB_MP_MAX_TEMP accepted rows, which is what st.rows has room for.
  for (int r = 1; r <= rows && n < DGB_MP_MAX_TEMP; r++) {
    Row got = read_row(k, st.ssheet, r, st.rows + k.rec_size * size_t(n));
    if (got == Row::Read)
      n++;
    else if (got == Row::Bad && used + 8 < sizeof refused)
      used += size_t(snprintf(refused + used, sizeof refused - used, " %d", r));
  }
  st.count = n;
  if (refused[0])
    dgb_modal_tell("Rows with a cell that is not a number were left out:", refused);
}

void
table_set(int kind)
{
  if (!is_open(kind) || !st.ssheet)
    return;
  const KindSpec &k = specs[kind];
  // Sorts the working rows themselves, so st.rows and the sheet have the same order afterwards.
  dgb_matfile_sort(kind, st.rows, st.count);
  // Without this, a shorter set would leave old rows standing below the new ones.
  VyxSpreadSheetClear(st.ssheet);
  char text[32];
  for (int r = 0; r < st.count; r++)
    for (int c = 0; c < k.num_cols; c++) {
      snprintf(text, sizeof text, "%g", double(*cell_field(k, st.rows, r, k.cols[c])));
      // The sheet counts rows and columns from 1, the working rows from 0.
      VyxSpreadSheetSetText(st.ssheet, r + 1, c + 1, text);
    }
}

// Copies the first table row into the reference fields of the kind dialog lying behind the table.
// It goes through a scratch copy, so the open record itself does not change.
void
table_refmat(int kind)
{
  if (!is_open(kind) || !st.ssheet)
    return;
  const KindSpec &k = specs[kind];
  Widget dialog = st.kinds[kind].once.dialog;
  // The kind dialog shows the reference properties; the record changes on its Accept only.
  alignas(dgbEPOrtho) char scratch[sizeof(dgbEPOrtho)];
  // The dialog delivers just the fields it shows, so the scratch starts as a full copy of the
  // sub-record. The current screen values are then laid over it, which keeps unsaved typing.
  memcpy(scratch, st.open_rec, k.sub_size);
  VyxDialogGetValues(dialog, scratch);
  int rows = 0, cols = 0;
  VyxSpreadSheetGetSize(st.ssheet, &rows, &cols);
  if (rows >= 1) {
    // The scratch can be passed as a property record because ref_mat lies at offset 0. An empty or
    // bad row changes nothing, and the fields are shown again as they were.
    Row got = read_row(k, st.ssheet, 1, scratch);
    if (got == Row::Bad)
      dgb_modal_tell("Row 1 holds a cell that is not a number.", nullptr);
  }
  VyxDialogSetValues(dialog, scratch);
}

void
table_export(int kind)
{
  // Zero means no answer, so the table stays open after the export.
  st.temp_cancel = 0;
  if (!is_open(kind))
    return;
  FILE *fp = nullptr;
  char name[GBL_FILE_NAME_ROOM];
  if (!gbl_getopen_outputfile(nullptr, &fp, name, 1))
    return;
  // Just the chosen name is needed from this call; the writing goes through utl_out_open below.
  gbl_close_userfile(fp);
  // Takes in what has been typed since the rows were loaded, so the file matches the sheet and not
  // the record.
  table_get(kind);
  const KindSpec &k = specs[kind];
  // The isotropic kinds write 0, as st.cs_num may still hold the number of an orthotropic
  // material.
  const int cs = k.cs_num != kNoField ? st.cs_num : 0;
  UtlOutFile out;
  int renamed = 0;
  bool ok = utl_out_open(name, &out) != 0;
  // A failed write is aborted and never committed. The commit can fail too, so success is known
  // only after it.
  if (ok && !dgb_matfile_write(out.fp, kind, st.local_id, st.local_name, cs, st.rows, st.count,
                               &renamed)) {
    utl_out_abort(&out);
    ok = false;
  }
  if (ok)
    ok = utl_out_commit(&out) != 0;
  if (!ok) {
    dgb_modal_tell("The material file could not be written:", name);
    return;
  }
  if (renamed) {
    dgb_modal_tell("The material name holds blanks: it was written with '_' in their place.",
                   nullptr);
  }
}

// Loads a material file into the working rows and shows them in the sheet. The open record keeps
// its rows until the table's Accept.
void
table_import(int kind)
{
  st.temp_cancel = 0;
  if (!is_open(kind))
    return;
  FILE *fp = nullptr;
  char name[GBL_FILE_NAME_ROOM];
  if (!gbl_getopen_userfile(nullptr, &fp, name, 1))
    return;
  const KindSpec &k = specs[kind];
  // Starts from the current number, so the button is relabelled below just when the reader
  // delivered another one.
  int cs = st.cs_num;
  dgb_matfile_read(fp, kind, &st.local_id, st.local_name, &cs, st.rows, &st.count);
  gbl_close_userfile(fp);
  if (k.cs_num != kNoField && cs != st.cs_num) {
    st.cs_num = cs;
    show_cs(kind);
  }
  table_set(kind);
}

void
set_temp_cancel(Widget, XtPointer client, XtPointer)
{
  st.temp_cancel = int(reinterpret_cast<intptr_t>(client));
}

void
table_button(Widget, XtPointer client, XtPointer)
{
  const int what = int(reinterpret_cast<intptr_t>(client));
  const int kind = st.open_kind;
  // The operations need an open kind dialog, whose kind also selects the table to work on.
  if (!st.open_rec)
    return;
  if (what == 0)
    table_import(kind);
  else if (what == 1)
    table_export(kind);
  else
    table_refmat(kind);
}

VyxButtonItem table_buttons[] = {
    {"Accept", set_temp_cancel, (char *)intptr_t(2)}, {"Import", table_button, (char *)intptr_t(0)},
    {"Export", table_button, (char *)intptr_t(1)},    {"RefMat", table_button, (char *)intptr_t(2)},
    {"Cancel", set_temp_cancel, (char *)intptr_t(1)},
};

Arg table_title_args[] = {{"vyxJustify", 2}};
// One argument list per kind, since the column count differs. Static storage keeps the lists in
// place after run_table returns.
Arg table_sheet_args[4][9];

// Opens the temperature table of the running kind dialog. The record's rows are copied to st.rows,
// edited in the sheet and copied back on Accept. That write goes straight to the open record, so a
// later Cancel in the kind dialog does not undo it.
void
run_table(int kind)
{
  if (!is_open(kind))
    return;
  const KindSpec &k = specs[kind];
  KindDialog &d = st.kinds[kind];
  if (!d.table.dialog) {
    Arg *a = table_sheet_args[kind];
    a[0] = {"vyxCols", k.num_cols};
    a[1] = {"vyxRows", DGB_MP_MAX_TEMP};
    a[2] = {"vyxColsShown", 6};
    a[3] = {"vyxRowsShown", 6};
    a[4] = {"vyxEditable", True};
    a[5] = {"vyxFieldSize", 12};
    a[6] = {"vyxFieldType", 2};
    a[7] = {"vyxInfiniteRows", False};
    d.table_items[0] = {1,
                        1,
                        9,
                        1,
                        "Temperature Dependent Material",
                        &vyxLabelWidgetClass,
                        0,
                        nullptr,
                        table_title_args,
                        1};
    d.table_items[1] = {1, 2, 9, 7, "sheet", &vyxSpreadSheetWidgetClass, 0, nullptr, a, 8};
    if (!dgb_modal_once(d.table, "DB", d.table_items, 2, table_buttons, 5, 100, 100))
      return;
    Widget sheet = VyxDialogGetItemWidget(d.table.dialog, 1);
    // The labels depend on the kind alone, so setting them at the first build is enough.
    for (int c = 0; c < k.num_cols; c++)
      VyxSpreadSheetSetColLabel(sheet, c + 1, k.col_labels[c]);
  }
  // Kept so that the sheet of an outer table, if there is one, is current again at the end.
  Widget outer_sheet = st.ssheet;
  st.ssheet = VyxDialogGetItemWidget(d.table.dialog, 1);
  char *rec = st.open_rec;
  const char *rows = rec_rows(rec, k);
  int n = rec_int(rec, k.num_temp);
  // A null row pointer or a count of 0 or less gives an empty table, and a larger count is cut to
  // DGB_MP_MAX_TEMP, the size of st.rows.
  st.count = rows && n > 0 ? (n > DGB_MP_MAX_TEMP ? DGB_MP_MAX_TEMP : n) : 0;
  if (st.count)
    memcpy(st.rows, rows, k.rec_size * size_t(st.count));
  table_set(kind);
  if (dgb_modal_loop(d.table.frame, d.table.dialog, &st.temp_cancel) == 2) {
    // Has to run before the copy, as the edits are still in the sheet's cells.
    table_get(kind);
    char *dst = rec_rows(rec, k);
    if (dst) {
      // More rows can come back than went in, so a record that supplies row storage must have room
      // for DGB_MP_MAX_TEMP rows. With null storage neither the rows nor the count are written.
      if (st.count)
        memcpy(dst, st.rows, k.rec_size * size_t(st.count));
      rec_int(rec, k.num_temp) = st.count;
    }
  }
  st.ssheet = outer_sheet;
}

void
temperature(Widget, XtPointer, XtPointer)
{
  if (st.open_rec)
    run_table(st.open_kind);
}

} // namespace

// Asks for the name and kind of a new material. On success the name and mat_type of mp are set; on
// Cancel or a failed build mp is left alone and 0 is returned.
int
DgbBlockingAddMP(dgbMP *mp)
{
  if (!mp || !dgb_modal_once(st.chooser, "DB", chooser_items, 3, chooser_buttons, 5, 50, 50))
    return 0;
  VyxDialogSetValues(st.chooser.dialog, reinterpret_cast<char *>(mp));
  const int flag = dgb_modal_loop(st.chooser.frame, st.chooser.dialog, &st.mp_cancel);
  if (flag < 2 || flag > 5)
    return 0;
  // The dialog writes into a copy, so the rest of mp cannot be changed by it.
  dgbMP back = *mp;
  VyxDialogGetValues(st.chooser.dialog, reinterpret_cast<char *>(&back));
  // Longer names are cut to DGB_MP_NAME_LEN characters, and a null name becomes an empty one.
  const size_t len = back.name ? strnlen(back.name, DGB_MP_NAME_LEN) : 0;
  memcpy(st.add_name, back.name ? back.name : "", len);
  st.add_name[len] = '\0';
  mp->name = st.add_name;
  // The button codes run from 2 to 5, the types from 0 to 3: "Plast Iso" sends 3 and gives type 1.
  mp->mat_type = flag - 2;
  return 1;
}

int
DgbBlockingEditMP(dgbMP *mp)
{
  if (!mp)
    return 0;
  const size_t len = mp->name ? strnlen(mp->name, DGB_MP_NAME_LEN) : 0;
  // Name and id are set aside first, because the dialogs below receive just the kind's sub-record
  // and an export needs both.
  memcpy(st.local_name, mp->name ? mp->name : "", len);
  st.local_name[len] = '\0';
  st.local_id = mp->id;
  return MatTypeCallback(mp->mat_type + 2, mp) ? 1 : 0;
}

// Opens the dialog for a button code of the chooser, not for a bare material type; hence the + 2
// in DgbBlockingEditMP. A code outside 2 to 5 returns 0.
int
MatTypeCallback(int code, dgbMP *mp)
{
  if (!mp)
    return 0;
  switch (code) {
  case 2:
    return DgbBlockingLE_ISO(&mp->le_iso);
  case 3:
    return DgbBlockingEP_ISO(&mp->ep_iso);
  case 4:
    return DgbBlockingLE_ORTHO(&mp->le_ortho);
  case 5:
    return DgbBlockingEP_ORTHO(&mp->ep_ortho);
  default:
    return 0;
  }
}

int
DgbBlockingLE_ISO(dgbLEIso *rec)
{
  return run_kind(DGB_LE_ISO, reinterpret_cast<char *>(rec));
}

int
DgbBlockingEP_ISO(dgbEPIso *rec)
{
  return run_kind(DGB_EP_ISO, reinterpret_cast<char *>(rec));
}

int
DgbBlockingLE_ORTHO(dgbLEOrtho *rec)
{
  return run_kind(DGB_LE_ORTHO, reinterpret_cast<char *>(rec));
}

int
DgbBlockingEP_ORTHO(dgbEPOrtho *rec)
{
  return run_kind(DGB_EP_ORTHO, reinterpret_cast<char *>(rec));
}

// The named operations of each kind's table.
#define KIND_OPS(Prefix, kind)                                                                     \
  void Prefix##Get(void)                                                                           \
  {                                                                                                \
    table_get(kind);                                                                               \
  }                                                                                                \
  void Prefix##Set(void)                                                                           \
  {                                                                                                \
    table_set(kind);                                                                               \
  }                                                                                                \
  void Prefix##RefMatCallback(Widget, XtPointer, XtPointer)                                        \
  {                                                                                                \
    table_refmat(kind);                                                                            \
  }                                                                                                \
  void Prefix##ExportCallback(Widget, XtPointer, XtPointer)                                        \
  {                                                                                                \
    table_export(kind);                                                                            \
  }                                                                                                \
  void Prefix##ImportCallback(Widget, XtPointer, XtPointer)                                        \
  {                                                                                                \
    table_import(kind);                                                                            \
  }                                                                                                \
  void Prefix##TempDataCallback(Widget, XtPointer, XtPointer)                                      \
  {                                                                                                \
    run_table(kind);                                                                               \
  }

// Creates six functions for each kind under its prefix, such as LeIsoGet, which calls
// table_get(DGB_LE_ISO). They act on the shared state, and unless a dialog of that same kind is
// open they neither read nor change any rows.
KIND_OPS(LeIso, DGB_LE_ISO)
KIND_OPS(EpIso, DGB_EP_ISO)
KIND_OPS(LeOrtho, DGB_LE_ORTHO)
KIND_OPS(EpOrtho, DGB_EP_ORTHO)

#undef KIND_OPS
