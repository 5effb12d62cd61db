// The modeler's modal dialogs: axis rotation, equal-centre arc point, mirror plane, segment
// count, tolerance, ellipse with its sketch, and the STI GEOM3D material list.
#include "Dgb/zr_dgb.h"

#include <X11/StringDefs.h>

#include <cstddef>
#include <cstdio>
#include <iterator>

#include "Dgb/dgb_pattern.h"
#include "Utl/utl_mm.h"
#include "Xtk/button.h"
#include "Xtk/diagram.h"
#include "Xtk/field.h"
#include "Xtk/label.h"
#include "Xtk/spreadsheet.h"
#include "Xtk/xtk_host.h"

namespace {

// The item tables below point at these argument arrays and give their lengths as plain numbers (1
// and 3 in the macros), so an entry added here needs the number there changed too.
Arg label_args[] = {{"vyxJustify", 2}};
Arg field_args[] = {{"vyxEditable", 1}, {"vyxJustify", 1}, {"vyxInitialSize", 16}};
// Differs from field_args only in vyxEditable 0: the field shows its value but takes no typing.
Arg shown_args[] = {{"vyxEditable", 0}, {"vyxJustify", 1}, {"vyxInitialSize", 16}};

// A label holds no value of the record, so its offset is 0 and it has no default.
#define LABEL(x, y, w, h, text)                                                                    \
  {                                                                                                \
    x, y, w, h, text, &vyxLabelWidgetClass, 0, nullptr, label_args, 1                              \
  }
// off is the byte offset of a float within the caller's record, and def points to the default
// value or is null. The dialog reads and writes the record through such offsets, so the field
// there must really be a float.
#define FLOAT(x, y, off, def)                                                                      \
  {                                                                                                \
    x, y, 1, 1, "", &vyxFloatFieldWidgetClass, int(off), def, field_args, 3                        \
  }
#define SHOWN(x, y, off)                                                                           \
  {                                                                                                \
    x, y, 1, 1, "", &vyxFloatFieldWidgetClass, int(off), nullptr, shown_args, 3                    \
  }

// --- Axis rotation.
char s_x_axis[] = "x axis", s_y_axis[] = "y axis", s_z_axis[] = "z axis",
     s_arbitrary[] = "arbitrary";
// The position in this list is the number stored in the record: "x axis" is 0 and "arbitrary" 3,
// as DgbAxisRotate::axis expects. The closing null ends the list.
char *axis_choices[] = {s_x_axis, s_y_axis, s_z_axis, s_arbitrary, nullptr};
Arg axis_args[] = {{"vyxToggleType", 0},
                   {"vyxFacetWidth", 0},
                   {"vyxOrientation", 1},
                   {"vyxList", reinterpret_cast<XtArgVal>(axis_choices)}};
#define AR(f) offsetof(DgbAxisRotate, f)
// Widgets are looked up by their position in this table, so an item inserted in the middle shifts
// the numbers used by callers such as the tests (5 for the axis box, 17 for the last field).
VyxDialogItem axis_items[] = {
    LABEL(1, 1, 4, 1, "ROTATE ABOUT AN AXIS"),
    LABEL(1, 2, 2, 1, "Amount of Rotation"),
    FLOAT(3, 2, AR(amount), nullptr),
    LABEL(4, 2, 1, 1, "degrees"),
    LABEL(1, 3, 1, 1, "axis"),
    {2, 3, 3, 1, "", &vyxTogBoxWidgetClass, int(AR(axis)), nullptr, axis_args, 4},
    LABEL(1, 4, 1, 1, "arbitrary axis"),
    LABEL(2, 4, 1, 1, "x"),
    LABEL(3, 4, 1, 1, "y"),
    LABEL(4, 4, 1, 1, "z"),
    LABEL(1, 5, 1, 1, "point 1"),
    FLOAT(2, 5, AR(pt1) + offsetof(GeoPoint, x), nullptr),
    FLOAT(3, 5, AR(pt1) + offsetof(GeoPoint, y), nullptr),
    FLOAT(4, 5, AR(pt1) + offsetof(GeoPoint, z), nullptr),
    LABEL(1, 6, 1, 1, "point 2"),
    FLOAT(2, 6, AR(pt2) + offsetof(GeoPoint, x), nullptr),
    FLOAT(3, 6, AR(pt2) + offsetof(GeoPoint, y), nullptr),
    FLOAT(4, 6, AR(pt2) + offsetof(GeoPoint, z), nullptr),
};
#undef AR
// Catches an item added or lost by accident, which would shift those positions.
static_assert(std::size(axis_items) == 18);
// Keeps the dialog between calls; it is made on first use and found here afterwards.
DgbOnce axis_once;

// --- Equal centre.
char s_point1[] = "point 1", s_point2[] = "point 2", s_point3[] = "point 3";
// Position 0, 1 or 2 goes straight into DgbEqualCenter::point, so the order must match coord0,
// coord1 and coord2.
char *point_choices[] = {s_point1, s_point2, s_point3, nullptr};
Arg point_args[] = {{"vyxToggleType", 0},
                    {"vyxFacetWidth", 0},
                    {"vyxOrientation", 2},
                    {"vyxList", reinterpret_cast<XtArgVal>(point_choices)}};
// Adds the place of a coordinate within its point to the place of the point within the record:
// EC(coord1, z) is the start of coord1 plus the offset of z.
#define EC(f, c) (offsetof(DgbEqualCenter, f) + offsetof(GeoPoint, c))
// The toggle box starts at row 4 and is three rows high, which puts its buttons beside the
// coordinate rows 4, 5 and 6. The coordinates are for reading; the choice of point is the one
// value the user can change.
VyxDialogItem centre_items[] = {
    LABEL(1, 1, 4, 1, "Select the point to be used"),
    LABEL(1, 2, 4, 1, "as the center of the circular arc"),
    LABEL(1, 3, 1, 1, "points"),
    LABEL(2, 3, 1, 1, "x"),
    LABEL(3, 3, 1, 1, "y"),
    LABEL(4, 3, 1, 1, "z"),
    {1, 4, 1, 3, "", &vyxTogBoxWidgetClass, int(offsetof(DgbEqualCenter, point)), nullptr,
     point_args, 4},
    SHOWN(2, 4, EC(coord0, x)),
    SHOWN(3, 4, EC(coord0, y)),
    SHOWN(4, 4, EC(coord0, z)),
    SHOWN(2, 5, EC(coord1, x)),
    SHOWN(3, 5, EC(coord1, y)),
    SHOWN(4, 5, EC(coord1, z)),
    SHOWN(2, 6, EC(coord2, x)),
    SHOWN(3, 6, EC(coord2, y)),
    SHOWN(4, 6, EC(coord2, z)),
};
#undef EC
static_assert(std::size(centre_items) == 16);
DgbOnce centre_once;

// --- Mirror plane: the dialog edits a record of its own with the three coordinates.
struct DgbMirrorLoc {
  // Same numbering as DgbMirror::axis: 0, 1 and 2 pick x, y and z below.
  int axis;
  float x, y, z;
};
char s_xeq[] = "x = ", s_yeq[] = "y = ", s_zeq[] = "z = ";
char *mirror_choices[] = {s_xeq, s_yeq, s_zeq, nullptr};
Arg mirror_args[] = {{"vyxToggleType", 0},
                     {"vyxFacetWidth", 0},
                     {"vyxOrientation", 2},
                     {"vyxList", reinterpret_cast<XtArgVal>(mirror_choices)}};
// The box covers rows 2 to 4, so "x = ", "y = " and "z = " stand in front of their own fields.
VyxDialogItem mirror_items[] = {
    LABEL(1, 1, 2, 1, "MIRROR PLANE"),
    {1, 2, 1, 3, "", &vyxTogBoxWidgetClass, int(offsetof(DgbMirrorLoc, axis)), nullptr, mirror_args,
     4},
    FLOAT(2, 2, offsetof(DgbMirrorLoc, x), nullptr),
    FLOAT(2, 3, offsetof(DgbMirrorLoc, y), nullptr),
    FLOAT(2, 4, offsetof(DgbMirrorLoc, z), nullptr),
};
DgbOnce mirror_once;

// --- Segment count.
Arg int_args[] = {{"vyxEditable", 1}, {"vyxJustify", 1}, {"vyxInitialSize", 16}};
// The record of this dialog is the caller's int itself, hence offset 0 for the number field.
VyxDialogItem seg_items[] = {
    LABEL(1, 1, 2, 1, "Number of Segments"),
    LABEL(1, 2, 1, 1, "Number"),
    {2, 2, 1, 1, "", &vyxIntFieldWidgetClass, 0, nullptr, int_args, 3},
};
DgbOnce seg_once;

// --- Tolerance.
Arg name_args[] = {{"vyxJustify", 1}, {"vyxRelief", 2}};
// The name is a pointer within the record, so its default is handed over as the address of a
// pointer, not as the text. It points at a literal and must not be written through.
char *default_tol_name = const_cast<char *>("tolerance");
float default_tol = 0.001f;
// The name sits in a plain text field; DgbBlockingtolerance makes sure the caller's pointer
// survives the run.
VyxDialogItem tol_items[] = {
    LABEL(1, 1, 2, 1, "TOLERANCE"),
    {1, 2, 1, 1, "", &vyxFieldWidgetClass, int(offsetof(DgbTolerance, tol_name)),
     reinterpret_cast<char *>(&default_tol_name), name_args, 2},
    FLOAT(2, 2, offsetof(DgbTolerance, tol_value), reinterpret_cast<char *>(&default_tol)),
};
DgbOnce tol_once;

// --- Ellipse: the sketch of a, b and the sweep angle c in the unit square.
VyxVector ellipse_vectors[30];
char s_a[] = "a", s_b[] = "b", s_c[] = "c", s_x[] = "x", s_y[] = "y", s_o[] = "o";
// Positions are in the same unit square as the vectors. The count of 9 is repeated in diagram_args
// and has to follow any change here.
VyxString ellipse_strings[9] = {
    {0.50f, 0.02f, s_a, 4}, {0.02f, 0.45f, s_b, 4}, {0.30f, 0.22f, s_c, 4},
    {0.97f, 0.08f, s_x, 4}, {0.08f, 0.97f, s_y, 4}, {0.85f, 0.10f, s_o, 4},
    {0.10f, 0.60f, s_o, 4}, {0.10f, 0.10f, s_o, 4}, {0.63f, 0.52f, s_o, 4},
};
VyxScaleRec ellipse_scale = {0.0f, 1.0f, 0.0f, 1.0f};
// The diagram gets the address of ellipse_vectors, which is all zeros until sketch_ellipse fills
// it; so the sketch is computed before the dialog is made.
Arg diagram_args[] = {{"vyxVectorList", reinterpret_cast<XtArgVal>(ellipse_vectors)},
                      {"vyxNumVectors", 30},
                      {"vyxStringList", reinterpret_cast<XtArgVal>(ellipse_strings)},
                      {"vyxNumStrings", 9},
                      {"vyxScale", reinterpret_cast<XtArgVal>(&ellipse_scale)}};
// The table points at these variables, so they must be of the type the field edits: int for the
// point count, float for a, b and the angle.
int default_num_pts = 8;
float default_one = 1.0f, default_ninety = 90.0f;
// Item 0 is the diagram, over columns 1 and 2 and rows 1 to 5, with the labels and fields to its
// right in columns 3 and 4.
VyxDialogItem ellipse_items[] = {
    {1, 1, 2, 5, "", &vyxDiagramWidgetClass, 0, nullptr, diagram_args, 5},
    LABEL(3, 1, 1, 1, "Num Points"),
    {4, 1, 1, 1, "", &vyxIntFieldWidgetClass, int(offsetof(DgbEllipse, num_pts)),
     reinterpret_cast<char *>(&default_num_pts), int_args, 3},
    LABEL(3, 2, 1, 1, "a"),
    FLOAT(4, 2, offsetof(DgbEllipse, a), reinterpret_cast<char *>(&default_one)),
    LABEL(3, 3, 1, 1, "b"),
    FLOAT(4, 3, offsetof(DgbEllipse, b), reinterpret_cast<char *>(&default_one)),
    LABEL(3, 4, 1, 1, "c (deg)"),
    FLOAT(4, 4, offsetof(DgbEllipse, c_deg), reinterpret_cast<char *>(&default_ninety)),
};
DgbOnce ellipse_once;

/// The sketch: both axes, a quarter ellipse of 13 segments, the radius to the arc's end and
/// a small arc of 14 segments marking the angle.
void
sketch_ellipse()
{
  // The sketch is fixed and does not follow the typed a, b or angle, so computing it once is
  // enough.
  static bool done = false;
  if (done)
    return;
  done = true;
  // n runs through the array without a bounds check: 2 + 13 + 1 + 14 is exactly 30. Changing a
  // segment count means changing the array size and vyxNumVectors as well.
  int n = 0;
  ellipse_vectors[n++] = {0.05f, 0.05f, 0.95f, 0.05f};
  ellipse_vectors[n++] = {0.05f, 0.05f, 0.05f, 0.95f};
  // The origin is 0.05 in from the corner, so the arc runs from (0.85, 0.05) to (0.05, 0.60), near
  // two of the "o" labels.
  const float ox = 0.05f, oy = 0.05f, ra = 0.8f, rb = 0.55f, pi = 3.14159265f;
  for (int i = 0; i < 13; ++i) {
    // The end of one piece and the start of the next come from the same expression, so the pieces
    // join without gaps.
    const float t0 = pi / 2 * float(i) / 13, t1 = pi / 2 * float(i + 1) / 13;
    ellipse_vectors[n++] = {ox + ra * __builtin_cosf(t0), oy + rb * __builtin_sinf(t0),
                            ox + ra * __builtin_cosf(t1), oy + rb * __builtin_sinf(t1)};
  }
  // The radius ends on the ellipse at parameter pi/4: 0.05 + 0.8 * 0.707 is about 0.616 and 0.05 +
  // 0.55 * 0.707 about 0.439.
  const float end = pi / 4;
  ellipse_vectors[n++] = {ox, oy, ox + ra * __builtin_cosf(end), oy + rb * __builtin_sinf(end)};
  const float r = 0.18f;
  for (int i = 0; i < 14; ++i) {
    const float t0 = end * float(i) / 14, t1 = end * float(i + 1) / 14;
    ellipse_vectors[n++] = {ox + r * __builtin_cosf(t0), oy + r * __builtin_sinf(t0),
                            ox + r * __builtin_cosf(t1), oy + r * __builtin_sinf(t1)};
  }
}

// --- STI GEOM3D material list.
Arg sheet_args[] = {{"vyxCols", 1},      {"vyxRows", 10},       {"vyxColsShown", 1},
                    {"vyxRowsShown", 5}, {"vyxEditable", 1},    {"vyxFieldSize", 8},
                    {"vyxFieldType", 1}, {"vyxInfiniteRows", 1}};
// The sheet has offset 0 but no record behind it: its cells are read one by one after the loop
// ends.
VyxDialogItem sti_items[] = {
    LABEL(1, 1, 9, 1, "STI GEOM3D Material List"),
    {1, 2, 9, 7, "", &vyxSpreadSheetWidgetClass, 0, nullptr, sheet_args, 8},
};
DgbOnce sti_once;
// Holds the list last handed out; it is freed when the dialog is next opened, even if that run is
// cancelled.
int *sti_list = nullptr;

// Takes the item count from the array type, so a table and its length cannot disagree. It needs
// the array itself, not a pointer to it.
template <size_t N>
Widget
once(DgbOnce &o, const char *name, VyxDialogItem (&items)[N], int x, int y)
{
  return dgb_once(o, name, items, int(N), x, y);
}

} // namespace

int
DgbBlockingAxisRotate(DgbAxisRotate *rec)
{
  // A null record returns before a dialog is made. The result 0 therefore covers a missing record
  // and a dialog that could not be made as well as "Cancel".
  if (!rec || !once(axis_once, "axisDB", axis_items, 250, 150))
    return 0;
  return dgb_run(axis_once, reinterpret_cast<char *>(rec));
}

int
DgbBlockingEqualCenter(DgbEqualCenter *rec)
{
  if (!rec || !once(centre_once, "equalCenterDB", centre_items, 250, 150))
    return 0;
  return dgb_run(centre_once, reinterpret_cast<char *>(rec));
}

int
DgbBlockingMirrorPlane(DgbMirror *rec)
{
  if (!rec || !once(mirror_once, "mirrorDB", mirror_items, 250, 150))
    return 0;
  // The caller's axis is preselected, but its old value is not shown: the local record starts with
  // zeros and is a fresh one in each call.
  DgbMirrorLoc loc{rec->axis, 0.0f, 0.0f, 0.0f};
  if (!dgb_run(mirror_once, reinterpret_cast<char *>(&loc)))
    return 0;
  // The axis picks the field below, where anything but 0 or 1 would be taken as z, so a value
  // outside 0 to 2 is refused and the record stays as it was.
  if (loc.axis < 0 || loc.axis > 2)
    return 0;
  rec->axis = loc.axis;
  // With axis 1 and the fields 4, 7.5 and 0 the value is 7.5; the other two fields are dropped.
  rec->value = loc.axis == 0 ? loc.x : loc.axis == 1 ? loc.y : loc.z;
  return 1;
}

int
DgbBlockingNumberSegments(int *count)
{
  if (!count || !once(seg_once, "segDB", seg_items, 250, 150))
    return 0;
  return dgb_run(seg_once, reinterpret_cast<char *>(count));
}

int
DgbBlockingtolerance(DgbTolerance *rec)
{
  if (!rec || !once(tol_once, "DB", tol_items, 50, 50))
    return 0;
  // The name beside the value is shown, never edited: the caller's text stays the caller's.
  char *name = rec->tol_name;
  const int ok = dgb_run(tol_once, reinterpret_cast<char *>(rec));
  // Put back after either result, so that a pointer stored into the record during the run cannot
  // replace the caller's.
  rec->tol_name = name;
  return ok;
}

int
DgbBlockingEllipse(DgbEllipse *rec)
{
  sketch_ellipse();
  if (!rec || !once(ellipse_once, "ellipseDB", ellipse_items, 250, 150))
    return 0;
  return dgb_run(ellipse_once, reinterpret_cast<char *>(rec));
}

// Works without dgb_run, because the result is a list of unknown length and not a record of fixed
// offsets. It shows the frame, blocks, hides the frame and then collects the cells.
int
DgbBlockingSTIMatList(int *count, int **list)
{
  if (!count || !list)
    return 0;
  // Has to be read before once(), after which a new dialog could no longer be told from a kept
  // one.
  const bool first = sti_once.dialog == nullptr;
  Widget dialog = once(sti_once, "DB", sti_items, 100, 200);
  if (!dialog)
    return 0;
  Widget sheet = VyxDialogGetItemWidget(dialog, 1);
  if (first)
    VyxSpreadSheetSetColLabel(sheet, 1, "number");
  else {
    // From here on the list given out by the previous call is invalid. The pointer is nulled
    // because a "Cancel" returns without setting it again, and the next call would otherwise free
    // it twice.
    utl_free(sti_list);
    sti_list = nullptr;
    VyxSpreadSheetClear(sheet);
  }
  XtManageChild(sti_once.frame);
  const int result = VyxDialogBlocking(dialog);
  // The frame is hidden before the result is looked at, so it goes away on both buttons.
  XtUnmanageChild(sti_once.frame);
  if (result != 1)
    return 0;
  int rows = 0, cols = 0;
  // The size is asked after the loop, since the sheet is set up with vyxInfiniteRows and may have
  // more than its first 10 rows by now.
  VyxSpreadSheetGetSize(sheet, &rows, &cols);
  // One int per row is enough for any outcome, as a row adds at most one number; with no rows a
  // single int is still allocated.
  sti_list = static_cast<int *>(utl_calloc(size_t(rows > 0 ? rows : 1), sizeof(int)));
  int n = 0;
  for (int row = 1; row <= rows; ++row) {
    const char *text = VyxSpreadSheetGetText(sheet, row, 1);
    int v = 0;
    // Blank rows and text that does not start with a number are skipped. Rows 2, 5 and 6 holding
    // 12, 3 and 40 give n = 3 and the list 12, 3, 40.
    if (text && std::sscanf(text, "%d", &v) == 1)
      sti_list[n++] = v;
  }
  *count = n;
  *list = sti_list;
  // A sheet left empty is still an accepted one: the result is 1 with a count of 0.
  return 1;
}
