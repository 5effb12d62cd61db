// Geometric properties of layered shell regions, stepped layer by layer, and a new set's name.
#include <cstddef>
#include <cstdint>

#include <X11/StringDefs.h>

#include "Dgb/dgb_attr.h"
#include "Dgb/dgb_csys.h"
#include "Dgb/dgb_pattern.h"
#include "Xtk/button.h"
#include "Xtk/field.h"
#include "Xtk/label.h"

namespace {

// Runs a modal dialog over one layer of a shell region's geometric property record, and a second,
// smaller dialog that takes a new set's name and layer count. The item tables bind widgets to
// dgbGP fields by byte offset, so the dialog calls move values between the screen and a record
// passed as plain bytes. DgbBlockingGP stores the layer position and the update function in the
// shared gp state, then blocks. While it blocks, DgbGPButtons steps through the layers using that
// state or ends the wait with a result. The main dialog is built once and kept until its frame is
// destroyed.
int zero = 0;
float f_zero = 0.0f;
// A pointer rather than an array, because the items pass the address of their default: the text
// fields get the address of a char pointer, just as the number fields get that of an int or a
// float.
char *unknown = (char *)"unknown";

const char *geo_choices[] = {"plane stress", "plane strain", nullptr};
const char *conn_choices[] = {"share same node", "rivet", "rivet plus adhesive", nullptr};
Arg geo_args[] = {{"vyxToggleType", 0}, {"vyxOrientation", 1}, {"vyxList", (XtArgVal)geo_choices}};
Arg conn_args[] = {
    {"vyxToggleType", 0}, {"vyxOrientation", 1}, {"vyxList", (XtArgVal)conn_choices}};

#define GP(field) int(offsetof(dgbGP, field))
// The widget class of an entry has to suit the type of the field at its offset: DGB_IFIELD goes
// with int, DGB_FFIELD with float and DGB_FIELD with text. Labels bind no field and carry offset 0
// with a null default.
VyxDialogItem gp_items[] = {
    {1, 1, 4, 1, "GEOMETRIC PROPERTIES", DGB_LABEL, 0, nullptr, dgb_title_args, 1},
    {1, 2, 2, 1, "geometry property name", DGB_LABEL, 0, nullptr, dgb_label_args, 1},
    {3, 2, 1, 1, "", DGB_FIELD, GP(name), (char *)&unknown, dgb_readonly_l_args, 4},
    {1, 3, 1, 1, "number of layers", DGB_LABEL, 0, nullptr, dgb_label_args, 1},
    {2, 3, 1, 1, "", DGB_IFIELD, GP(num_layers), (char *)&zero, dgb_readonly_l_args, 4},
    {3, 3, 1, 1, "layer number", DGB_LABEL, 0, nullptr, dgb_label_args, 1},
    {4, 3, 1, 1, "", DGB_IFIELD, GP(layer_num), (char *)&zero, dgb_readonly_l_args, 4},
    {1, 4, 4, 1, "Single Layer Information", DGB_LABEL, 0, nullptr, dgb_title_args, 1},
    {2, 5, 2, 1, "", DGB_BOX, GP(geo_type), (char *)&zero, geo_args, 3},
    {1, 6, 2, 1, "layer thickness", DGB_LABEL, 0, nullptr, dgb_label_args, 1},
    {3, 6, 1, 1, "", DGB_FFIELD, GP(thick), (char *)&f_zero, dgb_field_args, 3},
    {1, 7, 2, 1, "eccentricity", DGB_LABEL, 0, nullptr, dgb_label_args, 1},
    {3, 7, 1, 1, "", DGB_FFIELD, GP(lay_offset), (char *)&f_zero, dgb_field_args, 3},
    {1, 8, 2, 1, "material property name", DGB_LABEL, 0, nullptr, dgb_label_args, 1},
    {3, 8, 1, 1, "", DGB_FIELD, GP(mp_name), (char *)&unknown, dgb_field_args, 3},
    {1, 10, 4, 1, "(CONNECT TO LOWER LAYER BASED ON ECCETRICITY)", DGB_LABEL, 0, nullptr,
     dgb_title_args, 1},
    {1, 11, 4, 1, "", DGB_BOX, GP(conn_low_layer), (char *)&zero, conn_args, 3},
    {2, 12, 2, 1, "rivet property name", DGB_LABEL, 0, nullptr, dgb_label_args, 1},
    {4, 12, 1, 1, "", DGB_FIELD, GP(low_rp_name), (char *)&unknown, dgb_field_args, 3},
    {2, 13, 2, 1, "adhesive property name (unit area)", DGB_LABEL, 0, nullptr, dgb_label_args, 1},
    {4, 13, 1, 1, "", DGB_FIELD, GP(low_adh_name), (char *)&unknown, dgb_field_args, 3},
    {1, 14, 3, 1, "distance from orientated parallel edge to first rivet row", DGB_LABEL, 0,
     nullptr, dgb_label_args, 1},
    {4, 14, 1, 1, "", DGB_FFIELD, GP(dist_paral), (char *)&f_zero, dgb_field_args, 3},
    {1, 15, 3, 1, "distance from orientated perpendicular edge to first rivet row", DGB_LABEL, 0,
     nullptr, dgb_label_args, 1},
    {4, 15, 1, 1, "", DGB_FFIELD, GP(dist_perpen), (char *)&f_zero, dgb_field_args, 3},
    {1, 16, 1, 1, "number of rivet rows", DGB_LABEL, 0, nullptr, dgb_label_args, 1},
    {2, 16, 1, 1, "", DGB_IFIELD, GP(num_rivet_rows), (char *)&zero, dgb_field_args, 3},
    {3, 16, 1, 1, "row spacing", DGB_LABEL, 0, nullptr, dgb_label_args, 1},
    {4, 16, 1, 1, "", DGB_FFIELD, GP(space_row), (char *)&f_zero, dgb_field_args, 3},
    {1, 17, 1, 1, "rivets in each row", DGB_LABEL, 0, nullptr, dgb_label_args, 1},
    {2, 17, 1, 1, "", DGB_IFIELD, GP(rivets_each_row), (char *)&zero, dgb_field_args, 3},
    {3, 17, 1, 1, "column spacing", DGB_LABEL, 0, nullptr, dgb_label_args, 1},
    {4, 17, 1, 1, "", DGB_FFIELD, GP(space_column), (char *)&f_zero, dgb_field_args, 3},
};
// Guards the literal 33 passed to dgb_make_dialog; adding or removing an item means changing both.
static_assert(sizeof gp_items / sizeof gp_items[0] == 33);

VyxDialogItem new_items[] = {
    {1, 1, 2, 1, "NEW GEOMETRIC PROPERTY SET", DGB_LABEL, 0, nullptr, dgb_title_args, 1},
    {1, 2, 1, 1, "geometry property name", DGB_LABEL, 0, nullptr, dgb_label_args, 1},
    {2, 2, 1, 1, "", DGB_FIELD, GP(name), (char *)&unknown, dgb_field_args, 3},
    {1, 3, 1, 1, "number of layers", DGB_LABEL, 0, nullptr, dgb_label_args, 1},
    {2, 3, 1, 1, "", DGB_IFIELD, GP(num_layers), (char *)&zero, dgb_field_args, 3},
};
#undef GP

struct {
  // The current layer, counted from 0, and the number of layers.
  int cl, nl;
  DgbGPUpdate up_func;
  // Carries the values across a step, so the caller's record stays untouched until Accept.
  dgbGP work;
  Widget frame, dialog;
} gp;

DgbOnce new_once;

void
DgbGPButtons(Widget button, XtPointer client, XtPointer)
{
  Widget dialog = XtParent(button);
  int which = int(reinterpret_cast<intptr_t>(client));
  // Accept ends the blocking call with 1 and Cancel with 0; the codes 1 and 2 go on to the layer
  // step.
  if (which == 0 || which == 3) {
    VyxDialogBlockingReturn(dialog, which == 0 ? 1 : 0);
    return;
  }
  if (!dgb_step_layer(dialog, which, &gp.cl, gp.nl))
    return;
  // By now gp.cl may already name the new layer, while the widgets still show the values from
  // before the step. The update function gets both, and what it leaves in gp.work is shown next.
  VyxDialogGetValues(dialog, reinterpret_cast<char *>(&gp.work));
  if (gp.up_func)
    gp.up_func(&gp.work, gp.cl);
  VyxDialogSetValues(dialog, reinterpret_cast<char *>(&gp.work));
}

VyxButtonItem gp_buttons[] = {{"Accept", DgbGPButtons, (char *)0},
                              {"Prev Layer", DgbGPButtons, (char *)1},
                              {"Next Layer", DgbGPButtons, (char *)2},
                              {"Cancel", DgbGPButtons, (char *)3}};

void
forget(Widget, XtPointer, XtPointer)
{
  // Clearing both pointers makes the next DgbBlockingGP build a new dialog instead of using
  // destroyed widgets.
  gp.frame = gp.dialog = nullptr;
}

} // namespace

int
DgbBlockingGP(dgbGP *record, int layer, int num_layers, DgbGPUpdate update)
{
  if (!record)
    return 0;
  gp.cl = layer;
  gp.nl = num_layers;
  gp.up_func = update;
  if (!gp.dialog) {
    gp.dialog = dgb_make_dialog(&gp.frame, "DB", gp_items, 33, gp_buttons, 4, 50, 50);
    if (!gp.dialog)
      return 0;
    XtAddCallback(gp.frame, XtNdestroyCallback, forget, nullptr);
  }
  VyxDialogSetValues(gp.dialog, reinterpret_cast<char *>(record));
  // With 3 layers, layer 0 disables "Prev Layer" and layer 2 disables "Next Layer", since 2 + 1
  // equals 3.
  VyxDialogButtonSensitivity(gp.dialog, 1, gp.cl != 0);
  VyxDialogButtonSensitivity(gp.dialog, 2, gp.cl + 1 != gp.nl);
  XtManageChild(gp.frame);
  int result = VyxDialogBlocking(gp.dialog);
  // Copies the fields of the layer shown at Accept; after Cancel the record keeps its former
  // contents.
  if (result == 1)
    VyxDialogGetValues(gp.dialog, reinterpret_cast<char *>(record));
  XtUnmanageChild(gp.frame);
  return result == 1 ? 1 : 0;
}

int
DgbBlockingNewGP(dgbGP *record)
{
  return dgb_run_kept(new_once, new_items, 5, 50, 50, record);
}
