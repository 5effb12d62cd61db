// Per-layer condition dialogs of edges, faces and vertices: edit and view, stepping through the
// layers with the caller's update function, and the set, result-mesh and system selectors.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include <X11/StringDefs.h>

#include "Dgb/dgb_attr.h"
#include "Dgb/dgb_bc.h"
#include "Dgb/dgb_bc_int.h"
#include "Dgb/dgb_pattern.h"
#include "Dgb/dgb_services.h"
#include "Gas/gas_bc.h"
#include "Gas/gas_cs.h"
#include "Xtk/button.h"
#include "Xtk/field.h"
#include "Xtk/label.h"

// Edits or views the boundary conditions of an edge, face or vertex, one layer at a time, with one
// engine for all three record types. Tables of field offsets and texts, indexed by kind, let run
// build the dialog and move values without knowing the record's type. A static state per kind
// holds a working copy of the record; selector callbacks write to it directly, and layer steps
// pass it to the caller's update function. The caller's record changes only when an edit dialog is
// accepted. As state is per kind, two dialogs of the same kind cannot be open together.
void
dgb_bc_set_label(Widget button, int bc_setid, char *buffer)
{
  gasBCSet set;
  if (gas_GetBCSet(bc_setid, &set))
    snprintf(buffer, DGB_BC_NAME_ROOM, "%s", set.name);
  else
    snprintf(buffer, DGB_BC_NAME_ROOM, "%s", "unknown");
  VyxButtonSetLabel(button, buffer);
}

void
dgb_bc_mrp_label(Widget button, int mrp_num)
{
  VyxButtonSetLabel(button, dgb_bc_mrp_text(mrp_num));
}

// The -1 survives if nothing is chosen, and any negative key returns 0 with the id, buffer and
// button unchanged.
int
dgb_bc_choose_set(Widget button, int *bc_setid, char *buffer)
{
  int key = -1;
  gbl_sim_select_BCSet(&key);
  if (key < 0)
    return 0;
  *bc_setid = key;
  dgb_bc_set_label(button, *bc_setid, buffer);
  return 1;
}

// The selector answers with a position counted from 1, which dgb_bc_mrp_key turns into the stored
// key. Nothing changes if no entry is picked or the position has no key.
int
dgb_bc_choose_mrp(Widget button, int *mrp_num)
{
  int p = 0, key = -1;
  gbl_sim_MRPSelectEntry(&p);
  if (p < 1 || !dgb_bc_mrp_key(p, &key))
    return 0;
  *mrp_num = key;
  dgb_bc_mrp_label(button, key);
  return 1;
}

namespace {

// Indexes layouts, texts and states, so their entries must keep this order. NUM_KINDS doubles as
// "no such dialog".
enum Kind { EDGE, FACE, VERT, NUM_KINDS };

/// Offsets of the fields the dialogs address, per record type.
struct Layout {
  int name, layer_num, global_local, cs_num, bc_setid, mrp_num, pairs; // mrp_num -1: none
  size_t size;
};

// The mrp offset is a parameter because the vertex layout is built without one and passes -1.
template <class R>
constexpr Layout
layout_of(int mrp)
{
  return {int(offsetof(R, name)),         int(offsetof(R, layer_num)),
          int(offsetof(R, global_local)), int(offsetof(R, cs_num)),
          int(offsetof(R, bc_setid)),     mrp,
          int(offsetof(R, disp_trac0)),   sizeof(R)};
}

// The six pairs are laid out alike in every record.
static_assert(offsetof(dgbBCedge, unif5) - offsetof(dgbBCedge, disp_trac0) == 11 * 4);
// Twelve consecutive 4-byte members put the last one 44 bytes after the first, which is what the
// 8-byte stride in build_items assumes: choice i at 8i, value i at 8i + 4.
static_assert(offsetof(dgbBCvt, unif5) - offsetof(dgbBCvt, disp_trac0) == 11 * 4);

const Layout layouts[NUM_KINDS] = {layout_of<dgbBCedge>(int(offsetof(dgbBCedge, mrp_num))),
                                   layout_of<dgbBCface>(int(offsetof(dgbBCface, mrp_num))),
                                   layout_of<dgbBCvt>(-1)};

struct KindText {
  const char *title, *name_label, *local;
  const char *comp[3];
  int x, y; // frame position
};

const KindText texts[NUM_KINDS] = {
    {"BOUNDARY CONDITIONS FOR AN EDGE",
     "BC Name: ",
     "edge local",
     {"x (global or user Cartesian [green]) or n (edge local [red])",
      "y (global or user Cartesian [blue]) or u (edge local [green])",
      "z (global or user Cartesian [red]) or v (edge local [blue])"},
     50,
     10},
    {"BOUNDARY CONDITIONS FOR A FACE",
     " BC Name: ",
     "surface local",
     {"x (global or user Cartesian [green]) or n (surface local [red])",
      "y (global or user Cartesian [blue]) or u (surface local [green])",
      "z (global or user Cartesian [red]) or v (surface local [blue])"},
     50,
     50},
    {"BOUNDARY CONDITIONS FOR A VERTEX",
     " BC Name: ",
     "point local",
     {"x (global or user or local Cartesian [green])",
      "y (global or user or local Cartesian [blue])",
      "z (global or user or local Cartesian [red])"},
     50,
     50},
};

// The exact need of an edge or face: 10 fixed rows, 2 for the result mesh and 15 for the
// components. A vertex uses 25. A further row in build_items needs a larger value here, as row
// does not check.
constexpr int max_rows = 27;

const char *dt_choices[] = {"displacement", "traction", nullptr};
const char *rm_choices[] = {"rotation", "moment", nullptr};
Arg dt_args[] = {{"vyxToggleType", 0}, {"vyxOrientation", 1}, {"vyxList", (XtArgVal)dt_choices}};
Arg rm_args[] = {{"vyxToggleType", 0}, {"vyxOrientation", 1}, {"vyxList", (XtArgVal)rm_choices}};

// The default for a string item is the address of the pointer, not the text itself.
char *default_name = (char *)"unknown";
int default_zero = 0;
int default_one = 1;
float default_value = 0.0f;

/// What one kind's dialogs keep between the calls of their callbacks.
struct BcState {
  VyxDialogItem items[max_rows];
  int num_items;
  const char *coord_choices[4];
  Arg coord_args[3];
  int set_row, mrp_row; // mrp_row -1 without the result-mesh button
  // Only the member of the state's own kind is used; work returns its bytes.
  union {
    dgbBCedge edge;
    dgbBCface face;
    dgbBCvt vert;
  } bc_db;
  int cl, nl;
  DgbBCEdgeUpdate edge_up;
  DgbBCFaceUpdate face_up;
  DgbBCVertUpdate vert_up;
  char cs_name[DGB_BC_NAME_ROOM];
  char bc_set_name[DGB_BC_NAME_ROOM];
  // Set by run; DgbBCButtons then skips reading the fields back when stepping.
  bool view;
  Widget frame, dialog, set_button, mrp_button, coord_box, coord_label;
};

BcState states[NUM_KINDS];

void
row(BcState &s,
    int x,
    int y,
    int w,
    int h,
    const char *name,
    WidgetClass *wc,
    int offset,
    void *def,
    Arg *args,
    int num_args)
{
  s.items[s.num_items++] = {x, y, w, h, name, wc, offset, static_cast<char *>(def), args, num_args};
}

/// The kind's item table, filled on first use.
void
build_items(Kind k)
{
  BcState &s = states[k];
  if (s.num_items)
    return;
  const Layout &L = layouts[k];
  const KindText &t = texts[k];
  // The positions are the values of global_local: 0 global, 1 local, 2 user defined, as
  // show_system tests them.
  s.coord_choices[0] = "global Cartesian";
  s.coord_choices[1] = t.local;
  s.coord_choices[2] = "user defined";
  s.coord_choices[3] = nullptr;
  s.coord_args[0] = {"vyxToggleType", 0};
  s.coord_args[1] = {"vyxOrientation", 1};
  s.coord_args[2] = {"vyxList", (XtArgVal)s.coord_choices};
  WidgetClass *label = &vyxLabelWidgetClass, *field = &vyxFieldWidgetClass;
  WidgetClass *ifield = &vyxIntFieldWidgetClass, *ffield = &vyxFloatFieldWidgetClass;
  WidgetClass *box = &vyxTogBoxWidgetClass, *button = &vyxButtonWidgetClass;
  row(s, 1, 1, 6, 1, t.title, label, 0, nullptr, dgb_title_args, 1);
  row(s, 1, 2, 1, 1, t.name_label, label, 0, nullptr, dgb_label_args, 1);
  row(s, 2, 2, 2, 1, "", field, L.name, &default_name, dgb_readonly_args, 4);
  row(s, 4, 2, 1, 1, "Layer: ", label, 0, nullptr, dgb_label_args, 1);
  row(s, 5, 2, 2, 1, "", ifield, L.layer_num, &default_zero, dgb_readonly_args, 4);
  row(s, 1, 3, 1, 1, "Coord Sys: ", label, 0, nullptr, dgb_label_args, 1);
  row(s, 2, 3, 2, 1, "", label, 0, nullptr, dgb_sunken_args, 2);
  row(s, 4, 3, 3, 1, "", box, L.global_local, &default_zero, s.coord_args, 3);
  row(s, 1, 4, 1, 1, "BC Set: ", label, 0, nullptr, dgb_label_args, 1);
  // Recorded before the row is added, so it is the button's own index and not that of the label
  // before it.
  s.set_row = s.num_items;
  row(s, 2, 4, 2, 1, "", button, 0, nullptr, dgb_button_args, 1);
  s.mrp_row = -1;
  if (L.mrp_num >= 0) {
    row(s, 4, 4, 1, 1, "MRP BC:", label, 0, nullptr, dgb_label_args, 1);
    s.mrp_row = s.num_items;
    row(s, 5, 4, 2, 1, "", button, 0, nullptr, dgb_button_args, 1);
  }
  // For i = 4 the choice lies at pairs + 32 and its value at pairs + 36.
  auto dt = [&](int i) { return L.pairs + 8 * i; };
  auto unif = [&](int i) { return L.pairs + 8 * i + 4; };
  // Each component takes two grid rows, a title and its controls: titles on 5, 7 and 9, controls
  // on 6, 8 and 10.
  for (int i = 0; i < 3; ++i) {
    row(s, 1, 5 + 2 * i, 6, 1, t.comp[i], label, 0, nullptr, dgb_title_args, 1);
    row(s, 1, 6 + 2 * i, 2, 1, "", box, dt(i), &default_one, dt_args, 3);
    row(s, 3, 6 + 2 * i, 1, 1, "", ffield, unif(i), &default_value, dgb_field_args, 3);
  }
  // Pairs 3 to 5 are the rotation or moment of the same components, placed to the right on rows 6,
  // 8 and 10.
  for (int i = 3; i < 6; ++i) {
    row(s, 4, 6 + 2 * (i - 3), 2, 1, "", box, dt(i), &default_one, rm_args, 3);
    row(s, 6, 6 + 2 * (i - 3), 1, 1, "", ffield, unif(i), &default_value, dgb_field_args, 3);
  }
}

char *
work(Kind k)
{
  return reinterpret_cast<char *>(&states[k].bc_db);
}

// Copying bytes reads an int at a run-time offset without needing the record's type.
int
get_int(Kind k, int offset)
{
  int v;
  std::memcpy(&v, work(k) + offset, sizeof v);
  return v;
}

void
put_int(Kind k, int offset, int v)
{
  std::memcpy(work(k) + offset, &v, sizeof v);
}

// A system number counts only with choice 2. Choice 1 shows the local text, and everything else,
// including choice 2 with number -1, shows the global text.
void
show_system(BcState &s, Kind k)
{
  const Layout &L = layouts[k];
  int gl = get_int(k, L.global_local), cs = get_int(k, L.cs_num);
  if (gl == 2 && cs != -1) {
    if (!gas_GetCSName_num(cs, s.cs_name))
      snprintf(s.cs_name, sizeof s.cs_name, "%s", "unknown");
  } else {
    snprintf(s.cs_name, sizeof s.cs_name, "%s",
             gl == 1 ? "default local sys" : "default global sys");
  }
  VyxLabelSetText(s.coord_label, s.cs_name);
}

/// The set, result mesh and system of the working record on their button and label.
void
show_choices(BcState &s, Kind k)
{
  const Layout &L = layouts[k];
  dgb_bc_set_label(s.set_button, get_int(k, L.bc_setid), s.bc_set_name);
  if (s.mrp_button)
    dgb_bc_mrp_label(s.mrp_button, get_int(k, L.mrp_num));
  show_system(s, k);
}

// Finds which state owns a dialog. run clears the pointers on closing, so a finished dialog no
// longer matches.
Kind
kind_of_dialog(Widget dialog)
{
  for (int k = 0; k < NUM_KINDS; ++k)
    if (states[k].dialog == dialog)
      return Kind(k);
  return NUM_KINDS;
}

// Hands over the working record, typed for its kind, and the current layer. Without an update
// function this does nothing, so a layer step then shows the same values again.
void
call_update(Kind k)
{
  BcState &s = states[k];
  if (k == EDGE && s.edge_up)
    s.edge_up(&s.bc_db.edge, s.cl);
  else if (k == FACE && s.face_up)
    s.face_up(&s.bc_db.face, s.cl);
  else if (k == VERT && s.vert_up)
    s.vert_up(&s.bc_db.vert, s.cl);
}

// Accept and the closing button end VyxDialogBlocking with 1 or 0. A layer step reads the fields
// into the working record, calls the update function and shows what that left there; in any other
// order the edits would be lost or the old layer displayed.
void
DgbBCButtons(Widget button, XtPointer client, XtPointer)
{
  Widget dialog = XtParent(button);
  Kind k = kind_of_dialog(dialog);
  if (k == NUM_KINDS)
    return;
  BcState &s = states[k];
  int which = int(reinterpret_cast<intptr_t>(client));
  if (which == 0 || which == 3) {
    VyxDialogBlockingReturn(dialog, which == 0 ? 1 : 0);
    return;
  }
  // The layer number goes in by address, so call_update further down works with the number as it
  // stands after the step.
  if (!dgb_step_layer(dialog, which, &s.cl, s.nl))
    return;
  // A view dialog hands back what it loaded, so the update function only loads.
  if (!s.view) {
    // The name cannot be edited: the update function keeps getting the one it loaded, never
    // the dialog's copy, which the next read replaces.
    char *name;
    std::memcpy(&name, work(k) + layouts[k].name, sizeof name);
    VyxDialogGetValues(dialog, work(k));
    std::memcpy(work(k) + layouts[k].name, &name, sizeof name);
  }
  call_update(k);
  VyxDialogSetValues(dialog, work(k));
  // The set, result mesh and system name are not dialog values, so VyxDialogSetValues does not
  // refresh them.
  show_choices(s, k);
}

// The choice goes into the working record at once but reaches the caller's only on Accept, when
// run copies the id across.
void
LoadCaseCallback(Widget, XtPointer client, XtPointer)
{
  Kind k = Kind(reinterpret_cast<intptr_t>(client));
  BcState &s = states[k];
  int id = get_int(k, layouts[k].bc_setid);
  if (dgb_bc_choose_set(s.set_button, &id, s.bc_set_name))
    put_int(k, layouts[k].bc_setid, id);
}

// Attached only when the kind has a result-mesh button, so the offset is never -1 here.
void
MRPCallback(Widget, XtPointer client, XtPointer)
{
  Kind k = Kind(reinterpret_cast<intptr_t>(client));
  BcState &s = states[k];
  int key = get_int(k, layouts[k].mrp_num);
  if (dgb_bc_choose_mrp(s.mrp_button, &key))
    put_int(k, layouts[k].mrp_num, key);
}

void
CoordSysCallback(Widget box, XtPointer client, XtPointer call)
{
  // The box sits one level deeper than a push button, hence two steps up to the dialog, where
  // DgbBCButtons takes one.
  Kind k = kind_of_dialog(XtParent(XtParent(box)));
  if (k == NUM_KINDS)
    return;
  BcState &s = states[k];
  Widget label = static_cast<Widget>(client);
  int choice = int(reinterpret_cast<intptr_t>(call));
  // Only the label changes: cs_num keeps its old number, which show_system ignores unless the
  // choice is 2.
  if (choice == 1 || choice == 0) {
    snprintf(s.cs_name, sizeof s.cs_name, "%s",
             choice == 1 ? "default local sys" : "default global sys");
    VyxLabelSetText(label, s.cs_name);
    return;
  }
  if (choice != 2)
    return;
  int key = -1;
  gbl_sim_CSSelectEntry(&key);
  // No system was picked, so the number and the label stay as they are.
  if (key < 0)
    return;
  put_int(k, layouts[k].cs_num, key);
  if (gas_GetCSName_num(key, s.cs_name))
    VyxLabelSetText(label, s.cs_name);
}

// The client numbers are codes for DgbBCButtons, and the table positions are used by run, which
// greys out buttons 1 and 2.
VyxButtonItem edit_buttons[] = {{"Accept", DgbBCButtons, (char *)0},
                                {"Prev Layer", DgbBCButtons, (char *)1},
                                {"Next Layer", DgbBCButtons, (char *)2},
                                {"Cancel", DgbBCButtons, (char *)3}};
// Dismiss sends 3, the code of Cancel, so viewing ends with 0. The layer buttons keep positions 1
// and 2 as in the edit table.
VyxButtonItem view_buttons[] = {{"Dismiss", DgbBCButtons, (char *)3},
                                {"Prev Layer", DgbBCButtons, (char *)1},
                                {"Next Layer", DgbBCButtons, (char *)2}};

// Opens the dialog on a copy of the record and blocks until it is closed. Returns 1 only for an
// accepted edit; a view, a null record or a dialog that cannot be made gives 0.
int
run(Kind k, char *record, int layer, int num_layers, bool view)
{
  if (!record)
    return 0;
  build_items(k);
  BcState &s = states[k];
  const Layout &L = layouts[k];
  s.cl = layer;
  s.nl = num_layers;
  s.view = view;
  // The update function and the selectors work on this copy, so Cancel leaves the caller's record
  // as it was.
  std::memcpy(work(k), record, L.size);
  s.dialog =
      dgb_make_dialog(&s.frame, "DB", s.items, s.num_items, view ? view_buttons : edit_buttons,
                      view ? 3 : 4, texts[k].x, texts[k].y);
  if (!s.dialog)
    return 0;
  s.coord_label = VyxDialogGetItemWidget(s.dialog, 6);
  s.coord_box = VyxDialogGetItemWidget(s.dialog, 7);
  s.set_button = VyxDialogGetItemWidget(s.dialog, s.set_row);
  s.mrp_button = s.mrp_row >= 0 ? VyxDialogGetItemWidget(s.dialog, s.mrp_row) : nullptr;
  XtPointer kind = reinterpret_cast<XtPointer>(intptr_t(k));
  if (!view) {
    XtAddCallback(s.set_button, XtNcallback, LoadCaseCallback, kind);
    if (s.mrp_button)
      XtAddCallback(s.mrp_button, XtNcallback, MRPCallback, kind);
    // The label travels as client data; the kind is found from the widget tree instead.
    XtAddCallback(s.coord_box, XtNcallback, CoordSysCallback, s.coord_label);
  } else {
    dgb_freeze_values(s.dialog, s.items, s.num_items);
  }
  show_choices(s, k);
  VyxDialogSetValues(s.dialog, record);
  // With 3 layers numbered from 0, layer 0 disables Prev and layer 2 disables Next (2 + 1 = 3). A
  // single layer disables both.
  VyxDialogButtonSensitivity(s.dialog, 1, s.cl != 0);
  VyxDialogButtonSensitivity(s.dialog, 2, s.cl + 1 != s.nl);
  XtManageChild(s.frame);
  int result = VyxDialogBlocking(s.dialog);
  if (!view && result == 1) {
    // The record receives the fields as shown at Accept, so after stepping they belong to the
    // layer then displayed, not to the one the call began with.
    VyxDialogGetValues(s.dialog, record);
    // These numbers have no dialog item of their own; the callbacks and the update function keep
    // them in the working record, so they are copied separately.
    std::memcpy(record + L.cs_num, work(k) + L.cs_num, sizeof(int));
    std::memcpy(record + L.bc_setid, work(k) + L.bc_setid, sizeof(int));
    if (L.mrp_num >= 0)
      std::memcpy(record + L.mrp_num, work(k) + L.mrp_num, sizeof(int));
  }
  dgb_close_frame(s.frame);
  // The state outlives the dialog, so its widget pointers are cleared to keep kind_of_dialog from
  // matching a closed one.
  s.frame = s.dialog = s.set_button = s.mrp_button = s.coord_box = s.coord_label = nullptr;
  return !view && result == 1 ? 1 : 0;
}

} // namespace

// The update function is stored first because callbacks can use it as soon as run shows the
// dialog. It may be null.
int
DgbBlockingEdgeBC(dgbBCedge *bc, int layer, int num_layers, DgbBCEdgeUpdate update)
{
  states[EDGE].edge_up = update;
  return run(EDGE, reinterpret_cast<char *>(bc), layer, num_layers, false);
}

int
DgbBlockingFaceBC(dgbBCface *bc, int layer, int num_layers, DgbBCFaceUpdate update)
{
  states[FACE].face_up = update;
  return run(FACE, reinterpret_cast<char *>(bc), layer, num_layers, false);
}

int
DgbBlockingVertBC(dgbBCvt *bc, int layer, int num_layers, DgbBCVertUpdate update)
{
  states[VERT].vert_up = update;
  return run(VERT, reinterpret_cast<char *>(bc), layer, num_layers, false);
}

// Runs in view mode: the fields are frozen, no selector callbacks are attached, the record is left
// unchanged and the result is 0.
int
DgbBlockingShowEdgeBC(dgbBCedge *bc, int layer, int num_layers, DgbBCEdgeUpdate update)
{
  states[EDGE].edge_up = update;
  return run(EDGE, reinterpret_cast<char *>(bc), layer, num_layers, true);
}

int
DgbBlockingShowFaceBC(dgbBCface *bc, int layer, int num_layers, DgbBCFaceUpdate update)
{
  states[FACE].face_up = update;
  return run(FACE, reinterpret_cast<char *>(bc), layer, num_layers, true);
}

int
DgbBlockingShowVertBC(dgbBCvt *bc, int layer, int num_layers, DgbBCVertUpdate update)
{
  states[VERT].vert_up = update;
  return run(VERT, reinterpret_cast<char *>(bc), layer, num_layers, true);
}
