// The model's condition (rotation or linear acceleration), the new-condition dialogs, the
// condition-set name and the window listing every condition.
#include <cstddef>
#include <cstdint>

#include <X11/StringDefs.h>

#include "Dgb/dgb_attr.h"
#include "Dgb/dgb_bc.h"
#include "Dgb/dgb_bc_int.h"
#include "Dgb/dgb_pattern.h"
#include "Dgb/dgb_services.h"
#include "Utl/utl_mm.h"
#include "Xtk/button.h"
#include "Xtk/field.h"
#include "Xtk/label.h"
#include "Xtk/scrollbox.h"

namespace {

// ---- model condition

const char *model_choices[] = {"none", "rotation", "linear acceleration", nullptr};
// The position in model_choices is the number kept in model_bc, so the order must stay 0 none, 1
// rotation, 2 linear acceleration. The closing null pointer ends the list.
Arg model_args[] = {
    {"vyxToggleType", 0}, {"vyxOrientation", 1}, {"vyxList", (XtArgVal)model_choices}};
// Items take their defaults by address, so each default is a variable of the field's own type: a
// char * for a text field, an int or a float for the others.
char *default_model_name = (char *)"model_bc";
// Serves twice: as choice 0, "none", of the toggle box, and as the initial layer count in the
// new-condition dialogs.
int default_none = 0;
float default_value = 0.0f;

#define MF(field) int(offsetof(dgbBCmodel, field))
// Each row starts with column, row, width and height in the dialog grid; {4, 6, 1, 1} is the y
// field of the rotation vector, fourth in row 6. MF ties a field to its member of dgbBCmodel.
// run_model fetches the set button as item 4 and the result-mesh button as item 21, counted from
// 0, so a row inserted before either of them means changing those numbers too.
VyxDialogItem model_items[] = {
    {2, 1, 4, 1, "MODEL BOUNDARY CONDITIONS", &vyxLabelWidgetClass, 0, nullptr, dgb_title_args, 1},
    {1, 2, 3, 1, "boundary condition name   ", &vyxLabelWidgetClass, 0, nullptr, dgb_label_args, 1},
    {4, 2, 3, 1, "", &vyxFieldWidgetClass, MF(name), (char *)&default_model_name, dgb_readonly_args,
     4},
    {1, 3, 3, 1, "BC Set: ", &vyxLabelWidgetClass, 0, nullptr, dgb_label_args, 1},
    {4, 3, 3, 1, "", &vyxButtonWidgetClass, 0, nullptr, dgb_button_args, 1},
    {1, 4, 6, 1, "", &vyxTogBoxWidgetClass, MF(model_bc), (char *)&default_none, model_args, 3},
    {1, 5, 6, 1, "Magnitude of Rotation Vector (Omega)", &vyxLabelWidgetClass, 0, nullptr,
     dgb_title_args, 1},
    {1, 6, 1, 1, "x = ", &vyxLabelWidgetClass, 0, nullptr, dgb_label_args, 1},
    {2, 6, 1, 1, "", &vyxFloatFieldWidgetClass, MF(x_rot), (char *)&default_value, dgb_field_args,
     3},
    {3, 6, 1, 1, "y = ", &vyxLabelWidgetClass, 0, nullptr, dgb_label_args, 1},
    {4, 6, 1, 1, "", &vyxFloatFieldWidgetClass, MF(y_rot), (char *)&default_value, dgb_field_args,
     3},
    {5, 6, 1, 1, "z = ", &vyxLabelWidgetClass, 0, nullptr, dgb_label_args, 1},
    {6, 6, 1, 1, "", &vyxFloatFieldWidgetClass, MF(z_rot), (char *)&default_value, dgb_field_args,
     3},
    {1, 7, 6, 1, "Magnitude of Linear Acceleration Vector (Gravity)", &vyxLabelWidgetClass, 0,
     nullptr, dgb_title_args, 1},
    {1, 8, 1, 1, "x = ", &vyxLabelWidgetClass, 0, nullptr, dgb_label_args, 1},
    {2, 8, 1, 1, "", &vyxFloatFieldWidgetClass, MF(x_acc), (char *)&default_value, dgb_field_args,
     3},
    {3, 8, 1, 1, "y = ", &vyxLabelWidgetClass, 0, nullptr, dgb_label_args, 1},
    {4, 8, 1, 1, "", &vyxFloatFieldWidgetClass, MF(y_acc), (char *)&default_value, dgb_field_args,
     3},
    {5, 8, 1, 1, "z = ", &vyxLabelWidgetClass, 0, nullptr, dgb_label_args, 1},
    {6, 8, 1, 1, "", &vyxFloatFieldWidgetClass, MF(z_acc), (char *)&default_value, dgb_field_args,
     3},
    {1, 9, 1, 1, "MRP BC:", &vyxLabelWidgetClass, 0, nullptr, dgb_label_args, 1},
    {2, 9, 2, 1, "", &vyxButtonWidgetClass, 0, nullptr, dgb_button_args, 1},
};
#undef MF
constexpr int num_model_items = int(sizeof model_items / sizeof model_items[0]);

// State of the one model dialog, shared by run_model and the button callbacks, which receive no
// record of their own. Of bc_db only bc_setid and mrp_num are filled; the other values stay in the
// widgets until Accept.
struct {
  dgbBCmodel bc_db;
  DgbBCModelUpdate up_func;
  char bc_set_name[DGB_BC_NAME_ROOM];
  Widget dialog, set_button, mrp_button;
} model;

// Ends the wait in run_model. The client value is the button's role, not the result: 0 (Accept)
// returns 1, and 1 (Cancel or Dismiss) returns 0.
void
model_buttons(Widget button, XtPointer client, XtPointer)
{
  VyxDialogBlockingReturn(XtParent(button), reinterpret_cast<intptr_t>(client) == 0 ? 1 : 0);
}

// The chosen key goes into the working copy, not into the caller's record, so that Cancel can
// still discard it.
void
BCSetCallback(Widget, XtPointer, XtPointer)
{
  dgb_bc_choose_set(model.set_button, &model.bc_db.bc_setid, model.bc_set_name);
}

void
model_mrp(Widget, XtPointer, XtPointer)
{
  dgb_bc_choose_mrp(model.mrp_button, &model.bc_db.mrp_num);
}

VyxButtonItem model_edit_buttons[] = {{"Accept", model_buttons, (char *)0},
                                      {"Cancel", model_buttons, (char *)1}};
// Dismiss carries the same client value as Cancel, so viewing ends with result 0.
VyxButtonItem model_view_buttons[] = {{"Dismiss", model_buttons, (char *)1}};

// Runs both the edit and the view dialog. The widgets are built for each call and closed at its
// end, while the two keys chosen through buttons travel in model.bc_db beside the fields. The
// state is static, so a second call must not start while one is still waiting.
int
run_model(dgbBCmodel *bc, DgbBCModelUpdate update, bool view)
{
  if (!bc)
    return 0;
  model.up_func = update;
  // These two keys belong to buttons rather than value fields, so they are carried over by hand
  // here and written back by hand after Accept.
  model.bc_db.mrp_num = bc->mrp_num;
  model.bc_db.bc_setid = bc->bc_setid;
  Widget frame = nullptr;
  model.dialog =
      dgb_make_dialog(&frame, "DB", model_items, num_model_items,
                      view ? model_view_buttons : model_edit_buttons, view ? 1 : 2, 150, 150);
  // A dialog that could not be built gives the same 0 as Cancel, with the record unchanged.
  if (!model.dialog)
    return 0;
  model.set_button = VyxDialogGetItemWidget(model.dialog, 4);
  model.mrp_button = VyxDialogGetItemWidget(model.dialog, 21);
  // In a view the set and result-mesh buttons get no callback, so they show their names but open
  // no selector.
  if (view) {
    dgb_freeze_values(model.dialog, model_items, num_model_items);
  } else {
    XtAddCallback(model.set_button, XtNcallback, BCSetCallback, nullptr);
    XtAddCallback(model.mrp_button, XtNcallback, model_mrp, nullptr);
  }
  // The button texts come from the working keys, so these calls must follow the copying of the
  // keys and the lookup of the button widgets.
  dgb_bc_set_label(model.set_button, model.bc_db.bc_setid, model.bc_set_name);
  dgb_bc_mrp_label(model.mrp_button, model.bc_db.mrp_num);
  VyxDialogSetValues(model.dialog, reinterpret_cast<char *>(bc));
  XtManageChild(frame);
  // Waits here until model_buttons hands over a result.
  int result = VyxDialogBlocking(model.dialog);
  if (!view && result == 1) {
    // The fields have to be read before dgb_close_frame takes the widgets away. This is the only
    // place where the caller's record is written.
    VyxDialogGetValues(model.dialog, reinterpret_cast<char *>(bc));
    bc->bc_setid = model.bc_db.bc_setid;
    bc->mrp_num = model.bc_db.mrp_num;
  }
  dgb_close_frame(frame);
  // The widgets belong to this call only; clearing the pointers keeps a stale one from being taken
  // for a live dialog.
  model.dialog = model.set_button = model.mrp_button = nullptr;
  return !view && result == 1 ? 1 : 0;
}

// ---- new conditions and the set name

char *default_name = (char *)"unknown";
char *default_set = (char *)"default BC set";

// Five rows shared by the edge, face and vertex dialogs: title, name label and field, layer label
// and field. The offsets are taken from Rec because the records differ: with 8-byte pointers and
// 4-byte ints num_layers lies at 8 in dgbBCedge but at 12 in dgbBCvt, where bc_setid comes first.
#define NEW_ITEMS(Rec, title)                                                                      \
  {                                                                                                \
    {1, 1, 4, 1, title, &vyxLabelWidgetClass, 0, nullptr, dgb_title_args, 1},                      \
        {1, 2, 2, 1, "boundary condition name", &vyxLabelWidgetClass, 0, nullptr, dgb_label_args,  \
         1},                                                                                       \
        {3,                                                                                        \
         2,                                                                                        \
         2,                                                                                        \
         1,                                                                                        \
         "",                                                                                       \
         &vyxFieldWidgetClass,                                                                     \
         int(offsetof(Rec, name)),                                                                 \
         (char *)&default_name,                                                                    \
         dgb_field_args,                                                                           \
         3},                                                                                       \
        {1, 3, 2, 1, "number of layers", &vyxLabelWidgetClass, 0, nullptr, dgb_label_args, 1},     \
    {                                                                                              \
      3, 3, 2, 1, "", &vyxIntFieldWidgetClass, int(offsetof(Rec, num_layers)),                     \
          (char *)&default_none, dgb_field_args, 3                                                 \
    }                                                                                              \
  }

VyxDialogItem new_edge_items[] = NEW_ITEMS(dgbBCedge, "NEW EDGE BOUNDARY CONDITION");
VyxDialogItem new_face_items[] = NEW_ITEMS(dgbBCface, "NEW FACE BOUNDARY CONDITION");
VyxDialogItem new_vert_items[] = NEW_ITEMS(dgbBCvt, "NEW VERTEX BOUNDARY CONDITION");
#undef NEW_ITEMS
// No row for layers, since dgbBCmodel has no num_layers; hence a count of 3 in
// DgbBlockingNewModelBC against 5 for the other kinds.
VyxDialogItem new_model_items[] = {
    {1, 1, 4, 1, "NEW MODEL BOUNDARY CONDITION", &vyxLabelWidgetClass, 0, nullptr, dgb_title_args,
     1},
    {1, 2, 2, 1, "boundary condition name", &vyxLabelWidgetClass, 0, nullptr, dgb_label_args, 1},
    {3, 2, 2, 1, "", &vyxFieldWidgetClass, int(offsetof(dgbBCmodel, name)),
     (char *)&default_model_name, dgb_field_args, 3},
};
VyxDialogItem set_items[] = {
    {1, 1, 3, 1, "BOUNDARY CONDITION SET", &vyxLabelWidgetClass, 0, nullptr, dgb_title_args, 1},
    {1, 2, 1, 1, "set name: ", &vyxLabelWidgetClass, 0, nullptr, dgb_label_args, 1},
    {2, 2, 2, 1, "", &vyxFieldWidgetClass, int(offsetof(dgbBCSet, name)), (char *)&default_set,
     dgb_field_args, 3},
};

// One holder for each dialog, because each has its own item table and record type; sharing one
// would mix up their widgets.
DgbOnce new_edge, new_face, new_vert, new_model;

// ---- the window listing every condition

Arg scroll_args[] = {{"vyxHasButtons", 0}, {"vyxHasEntry", 0}};
// Items 1 to 4 are the headings and items 5 to 8 the boxes below them, both in the order model,
// face, edge, vertex. DgbBCshow relies on these positions for its callbacks and its lists.
VyxDialogItem show_items[] = {
    {7, 1, 8, 1, "SHOW BOUNDARY CONDITIONS", &vyxLabelWidgetClass, 0, nullptr,
     dgb_centred_label_args, 1},
    {2, 2, 2, 1, "Model", &vyxLabelWidgetClass, 0, nullptr, dgb_centred_label_args, 1},
    {7, 2, 2, 1, "Face", &vyxLabelWidgetClass, 0, nullptr, dgb_centred_label_args, 1},
    {12, 2, 2, 1, "Edge", &vyxLabelWidgetClass, 0, nullptr, dgb_centred_label_args, 1},
    {17, 2, 2, 1, "Vertex", &vyxLabelWidgetClass, 0, nullptr, dgb_centred_label_args, 1},
    {1, 3, 5, 10, "", &vyxScrollboxWidgetClass, 0, nullptr, scroll_args, 2},
    {6, 3, 5, 10, "", &vyxScrollboxWidgetClass, 0, nullptr, scroll_args, 2},
    {11, 3, 5, 10, "", &vyxScrollboxWidgetClass, 0, nullptr, scroll_args, 2},
    {16, 3, 5, 10, "", &vyxScrollboxWidgetClass, 0, nullptr, scroll_args, 2},
};

// Frame and dialog of the listing window, kept between calls; both are null until it is first
// built and again after it is destroyed.
DgbOnce show;

// Turns the 0-based row of the callback into a 1-based number, leaving 0 free for "no row":
// position 0 gives 1, position 4 gives 5, and position -1 or a missing record gives 0.
int
chosen(XtPointer call)
{
  auto *r = static_cast<VyxScrollboxCallbackRec *>(call);
  return r && r->list_position >= 0 ? r->list_position + 1 : 0;
}

// Passes the row's number, not its text, so conditions of the same name are still told apart. The
// three callbacks below do the same for their kinds.
void
MbcScrollboxCallback(Widget, XtPointer, XtPointer call)
{
  if (int n = chosen(call))
    gbl_sim_BCShowModel(n);
}

void
FbcScrollboxCallback(Widget, XtPointer, XtPointer call)
{
  if (int n = chosen(call))
    gbl_sim_BCShowFace(n);
}

void
EbcScrollboxCallback(Widget, XtPointer, XtPointer call)
{
  if (int n = chosen(call))
    gbl_sim_BCShowEdge(n);
}

void
VbcScrollboxCallback(Widget, XtPointer, XtPointer call)
{
  if (int n = chosen(call))
    gbl_sim_BCShowVert(n);
}

// Only hides the window. The widgets stay, and the next DgbBCshow fills and shows them again.
void
show_cancel(Widget, XtPointer, XtPointer)
{
  if (show.frame)
    XtUnmanageChild(show.frame);
}

VyxButtonItem show_buttons[] = {{"Cancel", show_cancel, nullptr}};

// Fills one box from a getter that hands over a list of strings ending in a null pointer. This
// function owns the array and its strings and frees both; the end is found by the null pointer,
// not by count.
void
load_list(Widget box, void (*get)(char ***, int *))
{
  char **list = nullptr;
  int count = 0;
  get(&list, &count);
  static const char *no_entries[] = {nullptr};
  // With no list the box gets an array holding just the terminator, which clears names left from
  // an earlier showing.
  XtVaSetValues(box, "vyxList", list ? list : const_cast<char **>(no_entries), nullptr);
  // The box keeps its own copy.
  for (int i = 0; list && list[i]; ++i)
    utl_free(list[i]);
  utl_free(list);
}

} // namespace

int
DgbBlockingModelBC(dgbBCmodel *bc, DgbBCModelUpdate update)
{
  return run_model(bc, update, false);
}

int
DgbBlockingShowModelBC(dgbBCmodel *bc, DgbBCModelUpdate update)
{
  return run_model(bc, update, true);
}

int
DgbBlockingNewEdgeBC(dgbBCedge *bc)
{
  return dgb_run_kept(new_edge, new_edge_items, 5, 50, 50, bc);
}

int
DgbBlockingNewFaceBC(dgbBCface *bc)
{
  return dgb_run_kept(new_face, new_face_items, 5, 50, 50, bc);
}

int
DgbBlockingNewVertBC(dgbBCvt *bc)
{
  return dgb_run_kept(new_vert, new_vert_items, 5, 50, 50, bc);
}

int
DgbBlockingNewModelBC(dgbBCmodel *bc)
{
  return dgb_run_kept(new_model, new_model_items, 3, 150, 150, bc);
}

int
DgbBlockingBCSet(dgbBCSet *set)
{
  return dgb_run_per_call(set_items, 3, 50, 10, set);
}

void
DgbBCshow(void)
{
  // The window is built on the first call, or again after its frame was destroyed; otherwise the
  // existing one is reused.
  if (!show.dialog) {
    Widget frame = nullptr;
    Widget dialog = dgb_make_dialog(&frame, "BCshow", show_items, 9, show_buttons, 1, 150, 250);
    if (!dialog)
      return;
    // Stored only once the dialog exists, so a failed build leaves show empty and the next call
    // tries again.
    show.frame = frame;
    show.dialog = dialog;
    XtCallbackProc handlers[] = {MbcScrollboxCallback, FbcScrollboxCallback, EbcScrollboxCallback,
                                 VbcScrollboxCallback};
    // Handler i belongs to item 5 + i: i = 2 gives item 7, the edge box, and EbcScrollboxCallback.
    for (int i = 0; i < 4; ++i)
      XtAddCallback(VyxDialogGetItemWidget(dialog, 5 + i), XtNcallback, handlers[i], nullptr);
    VyxDialogButtonSensitivity(dialog, 0, 1);
    // Without this reset a later call would take the destroyed widgets for a live window.
    XtAddCallback(
        frame, XtNdestroyCallback,
        [](Widget, XtPointer, XtPointer) { show.frame = show.dialog = nullptr; }, nullptr);
  }
  // The lists are loaded on every call, not just after building, so showing the window again picks
  // up conditions added or removed since.
  load_list(VyxDialogGetItemWidget(show.dialog, 5), GetBCModelList);
  load_list(VyxDialogGetItemWidget(show.dialog, 6), GetBCFaceList);
  load_list(VyxDialogGetItemWidget(show.dialog, 7), GetBCEdgeList);
  load_list(VyxDialogGetItemWidget(show.dialog, 8), GetBCVertList);
  XtManageChild(show.frame);
  // XtWindow gives a usable window only for a realized widget. Raising brings forward a window
  // that was already open behind others.
  if (XtIsRealized(show.frame))
    XRaiseWindow(XtDisplay(show.frame), XtWindow(show.frame));
}
