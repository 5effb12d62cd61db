// The modeler's selection panel and collection list.
#include "Dgb/zr_dgb.h"

#include <X11/StringDefs.h>

#include <cstddef>
#include <cstdio>

#include "Ugn/ugn_choosers.h"
#include "Xtk/button.h"
#include "Xtk/dialog.h"
#include "Xtk/label.h"
#include "Xtk/rem.h"
#include "Xtk/xtk_host.h"

namespace {

char s_points[] = "Points", s_curves[] = "Curves", s_surfaces[] = "Surfaces",
     s_normals[] = "Normals", s_groups[] = "Groups", s_wire[] = "Wireframe", s_solid[] = "Solid",
     s_whole[] = "Whole", s_centroid[] = "Centroid";
// The position in the list decides the bit: Groups is entry 3 here, bit 8, but entry 4 in the
// DISPLAY list, bit 16, because Normals comes before it.
char *select_choices[] = {s_points, s_curves, s_surfaces, s_groups, nullptr};
char *display_choices[] = {s_points, s_curves, s_surfaces, s_normals, s_groups, nullptr};
char *solid_choices[] = {s_wire, s_solid, nullptr};
char *pick_choices[] = {s_whole, s_centroid, nullptr};

Arg label_args[] = {{"vyxJustify", 2}};
// vyxToggleType 1 is used for the two boxes where several buttons can be on together; the two
// either/or boxes below use 0.
Arg select_args[] = {{"vyxToggleType", 1},
                     {"vyxFacetWidth", 0},
                     {"vyxOrientation", 2},
                     {"vyxList", reinterpret_cast<XtArgVal>(select_choices)}};
Arg display_args[] = {{"vyxToggleType", 1},
                      {"vyxFacetWidth", 0},
                      {"vyxOrientation", 2},
                      {"vyxList", reinterpret_cast<XtArgVal>(display_choices)}};
Arg solid_args[] = {{"vyxToggleType", 0},
                    {"vyxFacetWidth", 0},
                    {"vyxOrientation", 1},
                    {"vyxList", reinterpret_cast<XtArgVal>(solid_choices)}};
Arg pick_args[] = {{"vyxToggleType", 0},
                   {"vyxFacetWidth", 0},
                   {"vyxOrientation", 1},
                   {"vyxList", reinterpret_cast<XtArgVal>(pick_choices)}};

// -1 has all bits set, so the default turns on each button of a box however many it has. For the
// either/or boxes the 0 of off means the first choice.
int all_on = -1;
int off = 0;

#define SF(field) int(offsetof(SelectorDialog, field))
// The positions in this table are used as numbers elsewhere: MakeSelectDgb hangs the callbacks on
// items 3 and 4.
VyxDialogItem select_items[] = {
    {1, 1, 1, 1, "SELECT:", &vyxLabelWidgetClass, 0, nullptr, label_args, 1},
    {1, 2, 1, 5, "", &vyxTogBoxWidgetClass, SF(select), reinterpret_cast<char *>(&all_on),
     select_args, 4},
    {2, 1, 1, 1, "DISPLAY:", &vyxLabelWidgetClass, 0, nullptr, label_args, 1},
    {2, 2, 1, 5, "", &vyxTogBoxWidgetClass, SF(display), reinterpret_cast<char *>(&all_on),
     display_args, 4},
    {1, 7, 2, 1, "", &vyxTogBoxWidgetClass, SF(solid), reinterpret_cast<char *>(&off), solid_args,
     4},
    {1, 8, 2, 1, "", &vyxTogBoxWidgetClass, SF(pick), reinterpret_cast<char *>(&off), pick_args, 4},
};
#undef SF

/// A button table without rows: the panel has no button row.
VyxButtonItem no_buttons[1] = {{nullptr, nullptr, nullptr}};

// Both are null until the panel is made and again after it is destroyed, and the functions below
// test them for that.
struct {
  Widget frame, dialog;
} panel;

// Reads all four boxes afresh from the widgets, so no copy can go stale. Without a panel the
// record stays all zeros.
SelectorDialog
values()
{
  SelectorDialog v{};
  if (panel.dialog)
    VyxDialogGetValues(panel.dialog, reinterpret_cast<char *>(&v));
  return v;
}

// Runs when the frame is destroyed. Without it the pointers would dangle, and MakeSelectDgb would
// return a dead frame where it should build a new one.
void
forget(Widget, XtPointer, XtPointer)
{
  panel.frame = panel.dialog = nullptr;
}

// The collection list.
constexpr int kLineLength = 80;
char line_text[4][kLineLength + 1];
// The entries point at fixed buffers, so rewriting line_text changes the lines without touching
// this array; the null marks its end.
char *lines[5] = {line_text[0], line_text[1], line_text[2], line_text[3], nullptr};
// Non-null while the list is on display; it is passed by address to the calls that set up, modify
// and cancel the list.
void *list_handle = nullptr;
char list_title[] = "Current Collection:";

} // namespace

Widget
MakeSelectDgb(XtCallbackProc display_cb,
              XtPointer display_data,
              XtCallbackProc wire_cb,
              XtPointer wire_data)
{
  // Callbacks and data passed in a later call are ignored; those of the call that made the panel
  // stay.
  if (panel.frame)
    return panel.frame;
  if (!toplevel)
    return nullptr;
  // The frame is created unmanaged and stays hidden until ShowSelectDgb manages it. The dialog
  // inside is managed at once, so showing the frame shows both.
  panel.frame =
      XtVaCreateWidget("", vyxFrameWidgetClass, toplevel, "appHorizRef", int(RemRight),
                       "appHorizSide", int(RemRight), "appHorizDist", 175, "appVertRef",
                       int(RemTop), "appVertSide", int(RemTop), "appVertDist", 125, nullptr);
  panel.dialog = XtVaCreateManagedWidget(
      "select", vyxDialogWidgetClass, panel.frame, "vyxDialogItems", select_items,
      "vyxDialogNumItems", int(XtNumber(select_items)), "vyxButtonItems", no_buttons,
      "vyxButtonNumItems", 0, "vyxSpace", 1, "vyxMargin", 10, nullptr);
  XtAddCallback(panel.frame, XtNdestroyCallback, forget, nullptr);
  if (display_cb)
    XtAddCallback(VyxDialogGetItemWidget(panel.dialog, 3), XtNcallback, display_cb, display_data);
  if (wire_cb)
    XtAddCallback(VyxDialogGetItemWidget(panel.dialog, 4), XtNcallback, wire_cb, wire_data);
  return panel.frame;
}

void
ShowSelectDgb(void)
{
  if (panel.frame)
    XtManageChild(panel.frame);
}

void
HideSelectDgb(void)
{
  if (panel.frame)
    XtUnmanageChild(panel.frame);
}

int
SelectDgbValue(void)
{
  const int s = values().select;
  // Keeps points, curves and surfaces and moves groups from 8 to 16, where the DISPLAY mask has it
  // too: 15 becomes 7 + 16 = 23, and 8 alone becomes 16.
  return (s & 7) | ((s & 8) ? 16 : 0);
}

int
DisplayDgbValue(void)
{
  return values().display;
}

int
WireframeDgbValue(void)
{
  return values().solid;
}

int
PickDgbValue(void)
{
  return values().pick;
}

void
SetDisplayDgbValue(int value)
{
  if (!panel.dialog)
    return;
  // Setting values writes the whole record, so the other three boxes are read first; starting from
  // zeros would clear the SELECT choices and reset the other two.
  SelectorDialog v = values();
  v.display = value;
  VyxDialogSetValues(panel.dialog, reinterpret_cast<char *>(&v));
}

void
BuildCollectorList(int np, int nc, int ns, int ng)
{
  const char *const formats[4] = {"Points: %d", "Curves: %d", "Patches: %d", "Groups: %d"};
  const int n[4] = {np, nc, ns, ng};
  // snprintf cuts at the buffer size and always ends the text, so no number can run over a line.
  for (int i = 0; i < 4; ++i)
    std::snprintf(line_text[i], sizeof line_text[i], formats[i], n[i]);
}

void
DisplayCollectorList(void)
{
  SetupList(-150, -150, list_title, lines, &list_handle);
}

void
UpdateCollectorList(int np, int nc, int ns, int ng)
{
  // The text is updated even when no list is shown, so a later DisplayCollectorList starts with
  // the current numbers.
  BuildCollectorList(np, nc, ns, ng);
  if (list_handle)
    ModifyList(lines, &list_handle);
}

void
RemoveCollectorList(void)
{
  if (list_handle)
    CancelList(&list_handle);
  // Cleared here so that a second removal does nothing and updates stop addressing a list that is
  // gone.
  list_handle = nullptr;
}

char **
zr_collector_lines(void)
{
  // This is the live array, not a copy: the next build or update changes the texts it points to.
  return lines;
}
