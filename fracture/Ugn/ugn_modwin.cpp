// The modelling window's own menus: the Model dialog that chooses the displayed level and the
// Display pulldown with the Features dialog, the redraw and the marker size.
// The topology kernel comes in with the display: the X headers first, their region renamed.
#define Region XRegion
#include <X11/IntrinsicP.h>
#include <X11/StringDefs.h>
#undef Region

#include "Ugn/ugn_gsw.h"

#include <cstddef>

#include "Gsw/gsw_CoreDisp.h"
#include "Gsw/gsw_GenDisp.h"
#include "Gsw/gsw_Primtvs.h"
#include "Ugn/ugn_hooks.h"
#include "Xtk/button.h"
#include "Xtk/command.h"
#include "Xtk/dialog.h"
#include "Xtk/vyxtdg.h"

// Lets the user pick the model level shown and which of its features are drawn.
// MakeModelingWindowMenus hooks both menus to a graphics window; the Display entries either
// rebuild the picture or open the Features dialog. That dialog is filled from the current view
// through disp_DB_data, one bit per toggle, and its OK button reads the bits back and applies them
// to the view. One dialog is kept and reused until its widget is destroyed.
int disp_DB_data = 0;

namespace {

const char *model_choices[] = {
    "Geometry", "Volume Decomposition", "Surface Decomposition", "Edge Decomposition", "Mesh",
    nullptr};
Arg model_args[] = {
    {"vyxToggleType", 0}, {"vyxOrientation", 2}, {"vyxList", (XtArgVal)model_choices}};
int model_default = 0;
VyxDialogItem model_items[] = {
    {1, 1, 1, 1, "", &vyxTogBoxWidgetClass, 0, (char *)&model_default, model_args, 3},
};

// The order fixes the bits of disp_DB_data, from vertices at bit 0 to FE mesh at bit 6. Moving an
// entry needs the same change in show_features and DispDialogHandler.
const char *feature_choices[] = {"vertices",    "edges",       "faces",   "crack verts",
                                 "crack edges", "crack faces", "FE mesh", nullptr};
Arg feature_args[] = {
    {"vyxToggleType", 1}, {"vyxOrientation", 2}, {"vyxList", (XtArgVal)feature_choices}};
int feature_default = 0;
VyxDialogItem feature_items[] = {
    {1, 1, 1, 1, "", &vyxTogBoxWidgetClass, 0, (char *)&feature_default, feature_args, 3},
};

char features[] = "Features", redraw[] = "Redraw Screen", bigger[] = "Bigger Vertices",
     smaller[] = "Smaller Vertices";
// An entry's position is the men_but that DisplayHandler switches on.
char *display_entries[] = {features, redraw, bigger, smaller, nullptr};

Widget features_dialog = nullptr;

int
bit(int set, int n)
{
  return (set >> n) & 1;
}

void
rebuild()
{
  gsw_BuildDisplayableObject(GetDspObj(gsw_QueryCoreViewModel()));
  gsw_BuildDisplayableObject(5);
  gsw_BuildDisplayableObject(6);
}

void
features_gone(Widget, XtPointer, XtPointer)
{
  // The dialog dies with its window; with the pointer cleared, the next opening makes a new one
  // instead of using a dead widget.
  features_dialog = nullptr;
}

void
show_features(Widget window)
{
  const Hchy_level level = gsw_QueryCoreViewModel();
  int v = 0, e = 0, f = 0;
  gsw_QueryCoreView(level, &v, &e, &f);
  int crk_faces = 0, crk_edges = 0, crk_verts = 0, fe_mesh = 0;
  gsw_QueryFeatureView(0, &crk_faces);
  gsw_QueryFeatureView(1, &crk_edges);
  gsw_QueryFeatureView(2, &crk_verts);
  gsw_QueryFeatureView(3, &fe_mesh);
  // Vertices, faces and the FE mesh shown give 1 + 4 + 64 = 69. Crack view numbers run against the
  // bits: crack faces are view 0 but bit 5, crack vertices view 2 but bit 3.
  disp_DB_data = (v ? 1 : 0) | (e ? 2 : 0) | (f ? 4 : 0) | (crk_verts ? 8 : 0) |
                 (crk_edges ? 16 : 0) | (crk_faces ? 32 : 0) | (fe_mesh ? 64 : 0);
  if (!features_dialog) {
    static VyxButtonItem ok[] = {{"OK", DispDialogHandler, nullptr}};
    // Managed but left unmapped, so that it can be moved and given its values before XMapWindow
    // shows it.
    features_dialog =
        XtVaCreateWidget("dialog", vyxDialogWidgetClass, window, "vyxDialogItems", feature_items,
                         "vyxDialogNumItems", 1, "vyxButtonItems", ok, "vyxButtonNumItems", 1,
                         XtNmappedWhenManaged, False, nullptr);
    XtAddCallback(features_dialog, XtNdestroyCallback, features_gone, nullptr);
    XtManageChild(features_dialog);
  }
  // At the pointer: the pointer's root position less the window's origin on the root.
  Display *d = XtDisplay(window);
  Window root, child;
  int rx = 0, ry = 0, wx = 0, wy = 0, ox = 0, oy = 0;
  unsigned mask = 0;
  if (XtIsRealized(window)) {
    XQueryPointer(d, XtWindow(window), &root, &child, &rx, &ry, &wx, &wy, &mask);
    XTranslateCoordinates(d, XtWindow(window), DefaultRootWindow(d), 0, 0, &ox, &oy, &child);
    // A pointer at root (500, 300) over a window whose origin is at (200, 100) puts the dialog at
    // (300, 200).
    XtMoveWidget(features_dialog, Position(rx - ox), Position(ry - oy));
  }
  VyxDialogSetValues(features_dialog, reinterpret_cast<char *>(&disp_DB_data));
  if (XtIsRealized(features_dialog)) {
    XRaiseWindow(d, XtWindow(features_dialog));
    XMapWindow(d, XtWindow(features_dialog));
  }
}

} // namespace

void
ModelHandler(Widget, XtPointer, XtPointer)
{
  // Values 0 to 4 match the entries of model_choices; another value updates no level, but object 5
  // is still rebuilt.
  if (model_DB_data >= 0 && model_DB_data <= 4)
    gsw_UpdateDisplayableObject(model_DB_data);
  gsw_BuildDisplayableObject(5);
}

void
DisplayHandler(Widget w, XtPointer, XtPointer call_data)
{
  auto *d = static_cast<XtVyxMenuData *>(call_data);
  if (!d)
    return;
  // The handler is called with the menu; the dialog belongs to the graphics window above it.
  Widget window = w;
  while (window && !XtIsSubclass(window, vyxTdgWidgetClass))
    window = XtParent(window);
  switch (d->men_but) {
  case 0:
    if (window)
      show_features(window);
    break;
  case 1:
    rebuild();
    break;
  case 2:
    gsw_increase_marker_size();
    rebuild();
    break;
  case 3:
    gsw_decrease_marker_size();
    rebuild();
    break;
  default:
    break;
  }
}

void
DispDialogHandler(Widget, XtPointer, XtPointer)
{
  if (!features_dialog)
    return;
  VyxDialogGetValues(features_dialog, reinterpret_cast<char *>(&disp_DB_data));
  // Unmapped rather than destroyed, so show_features can refill and map the same dialog again.
  if (XtIsRealized(features_dialog))
    XUnmapWindow(XtDisplay(features_dialog), XtWindow(features_dialog));
  // The level is queried anew, so the toggles go to the level current at OK, even if they were
  // filled from another.
  const Hchy_level level = gsw_QueryCoreViewModel();
  gsw_AlterCoreView(level, bit(disp_DB_data, 0), bit(disp_DB_data, 1), bit(disp_DB_data, 2));
  gsw_PresentCoreView(level, 1);
  gsw_AlterFeatureView(0, bit(disp_DB_data, 5));
  gsw_AlterFeatureView(1, bit(disp_DB_data, 4));
  gsw_AlterFeatureView(2, bit(disp_DB_data, 3));
  // View 3 is built on each OK, even with its bit off, before it is switched. Presenting comes
  // last, to take in all four settings.
  gsw_BuildFeatureView(3);
  gsw_AlterFeatureView(3, bit(disp_DB_data, 6));
  gsw_PresentFeatureView();
}

void
MakeModelingWindowMenus(Widget window)
{
  VyxTdgAddDialog(window, "Model", ModelHandler, nullptr, model_items, 1,
                  reinterpret_cast<char *>(&model_DB_data));
  VyxTdgAddMenu(window, "Display", DisplayHandler, nullptr, display_entries, nullptr);
}
