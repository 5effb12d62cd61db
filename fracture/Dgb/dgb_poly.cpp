// The curve fit of a new crack front and its user-defined piece-wise polynomial. The fit runs
// under a non-exclusive grab: its Calculate and Zoom Out draw into the modelling window, which
// must keep redrawing meanwhile.

// The crack records bring in the topology kernel, whose Region is not the X region.
#define Region XRegion
#include <X11/Intrinsic.h>
#undef Region

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include <X11/StringDefs.h>

#include "Dgb/dgb_attr.h"
#include "Dgb/dgb_crk.h"
#include "Dgb/dgb_modal.h"
#include "Dgb/dgb_services.h"
#include "Utl/utl_mm.h"
#include "Vsp/dial.h"
#include "Xtk/label.h"
#include "Xtk/spreadsheet.h"

namespace {

// The item tables keep the addresses of these defaults, cast to char *, so they need static
// storage.
int zero = 0;
int one = 1;
int default_order = 3;

const char *fit_kinds[] = {"single", "piecewise", "user defined", nullptr};
const char *use_fit[] = {"use curve-fit points", nullptr};
const char *divisions[] = {"automatically resubdivide", "retain edge subdivisions", nullptr};
Arg kind_args[] = {{"vyxToggleType", 0}, {"vyxOrientation", 1}, {"vyxList", (XtArgVal)fit_kinds}};
Arg use_args[] = {{"vyxToggleType", 1}, {"vyxOrientation", 1}, {"vyxList", (XtArgVal)use_fit}};
Arg division_args[] = {
    {"vyxToggleType", 0}, {"vyxOrientation", 1}, {"vyxList", (XtArgVal)divisions}};

#define PO(f) int(offsetof(DgbPoly, f))
// Position matters here: DgbBlockingPoly hooks fit_kind to item 1, the kind box, and passes the
// lengths 6 and 5 of this table and fit_buttons by hand.
VyxDialogItem fit_items[] = {
    {1, 1, 2, 1, "FIT CURVE TO NEW CRACK FRONT", DGB_LABEL, 0, nullptr, dgb_title_args, 1},
    {1, 2, 2, 1, "", DGB_BOX, PO(poly_type), (char *)&zero, kind_args, 3},
    {1, 3, 1, 1, "single/piecewise order", DGB_LABEL, 0, nullptr, dgb_label_args, 1},
    {2, 3, 1, 1, "", DGB_IFIELD, PO(fixed_order), (char *)&default_order, dgb_field_args, 3},
    {1, 4, 2, 1, "", DGB_BOX, PO(use_fit), (char *)&one, use_args, 3},
    {1, 5, 2, 1, "", DGB_BOX, PO(edge_division), (char *)&zero, division_args, 3},
};
#undef PO

Arg sheet_args[] = {{"vyxCols", 2},      {"vyxRows", 10},       {"vyxColsShown", 2},
                    {"vyxRowsShown", 5}, {"vyxEditable", 1},    {"vyxFieldSize", 8},
                    {"vyxFieldType", 1}, {"vyxInfiniteRows", 1}};
// DgbBlockingUserDefinedPoly writes the point total into item 2, which starts blank, and finds the
// sheet as item 3, so a new row must not shift them.
VyxDialogItem user_items[] = {
    {2, 1, 4, 1, "USER DEFINED PIECEWISE POLYNOMIAL", DGB_LABEL, 0, nullptr, dgb_title_args, 1},
    {1, 2, 2, 1, "total number of points", DGB_LABEL, 0, nullptr, dgb_title_args, 1},
    {3, 2, 2, 1, "", DGB_LABEL, 0, nullptr, dgb_title_args, 1},
    {1, 3, 6, 7, "", &vyxSpreadSheetWidgetClass, 0, nullptr, sheet_args, 8},
};

// The pieces collected by the last Accept of the user-defined polynomial, and their sum of
// point counts, which the curve fit's Accept checks.
struct {
  DgbOnce fit, user;
  // Set only while DgbBlockingPoly is running; the button and toggle callbacks reach the caller's
  // record through it.
  DgbPoly *cur;
  // 0 keeps the dialog waiting, 1 is Cancel and 2 is Accept; user_flag uses the same 1 and 2.
  int fit_flag;
  int user_flag;
  int count, room;
  int *pts, *orders;
  int sum;
} poly = {{nullptr, nullptr}, {nullptr, nullptr}, nullptr, 0, 0, 0, 0, nullptr, nullptr, 0};

// One callback serves all five buttons, told apart by client data 0 to 4. Calculate, Save and Zoom
// Out leave the flag at 0, so the dialog stays up. The first two read the fields into the caller's
// record before the helper uses it, so that record can change without an Accept.
void
fit_pressed(Widget, XtPointer client, XtPointer)
{
  DgbPoly *p = poly.cur;
  Widget dialog = poly.fit.dialog;
  switch (int(reinterpret_cast<intptr_t>(client))) {
  case 0:
    poly.fit_flag = 0;
    VyxDialogGetValues(dialog, reinterpret_cast<char *>(p));
    gbl_prg_crk_front_helper(p);
    break;
  case 1:
    poly.fit_flag = 0;
    VyxDialogGetValues(dialog, reinterpret_cast<char *>(p));
    gbl_save_crk_front_helper(p);
    break;
  case 2:
    poly.fit_flag = 0;
    DialZoomOut();
    break;
  case 3:
    poly.fit_flag = 2;
    break;
  default:
    poly.fit_flag = 1;
    break;
  }
}

VyxButtonItem fit_buttons[] = {
    {"Calculate", fit_pressed, (char *)intptr_t(0)}, {"Save", fit_pressed, (char *)intptr_t(1)},
    {"Zoom Out", fit_pressed, (char *)intptr_t(2)},  {"Accept", fit_pressed, (char *)intptr_t(3)},
    {"Cancel", fit_pressed, (char *)intptr_t(4)},
};

// Stores the kind as soon as it is toggled and, for 2, opens the user-defined table on top of the
// fit dialog. The call data is the toggle's index itself, not a pointer to it.
void
fit_kind(Widget, XtPointer, XtPointer call)
{
  DgbPoly *p = poly.cur;
  const int which = int(reinterpret_cast<intptr_t>(call));
  if (!p || which < 0 || which > 2)
    return;
  p->poly_type = which;
  if (which == 2)
    DgbBlockingUserDefinedPoly(&p->user_poly);
}

// Rebuilds the piece list from the sheet. Rows 4/3 and 6/2 give count 2 and sum 10, the sum being
// of points, not orders.
void
collect(Widget sheet)
{
  poly.count = 0;
  poly.sum = 0;
  for (const auto &row : dgb_full_rows(sheet, 0, 2)) {
    int n = 0, order = 0;
    // A row is dropped unless both cells begin with an integer; %d stops at the first other
    // character, so "3.5" counts as 3.
    if (sscanf(row[0], "%d", &n) != 1 || sscanf(row[1], "%d", &order) != 1)
      continue;
    // Room goes 0, 8, 16 and so on, both arrays growing together so that one index serves them.
    if (poly.count == poly.room) {
      poly.room = poly.room ? 2 * poly.room : 8;
      poly.pts = static_cast<int *>(utl_realloc(poly.pts, unsigned(poly.room * sizeof(int))));
      poly.orders = static_cast<int *>(utl_realloc(poly.orders, unsigned(poly.room * sizeof(int))));
    }
    poly.pts[poly.count] = n;
    poly.orders[poly.count] = order;
    poly.sum += n;
    ++poly.count;
  }
}

void
user_pressed(Widget, XtPointer client, XtPointer)
{
  // The sheet is read only on Accept, before the flag is set that ends the wait.
  if (int(reinterpret_cast<intptr_t>(client)) == 2)
    collect(VyxDialogGetItemWidget(poly.user.dialog, 3));
  poly.user_flag = int(reinterpret_cast<intptr_t>(client));
}

VyxButtonItem user_buttons[] = {{"Accept", user_pressed, (char *)intptr_t(2)},
                                {"Cancel", user_pressed, (char *)intptr_t(1)}};

} // namespace

// Edits the piece table in user: returns 1 after Accept, or 0 with user untouched on Cancel, a
// null argument or a dialog that cannot be made.
int
DgbBlockingUserDefinedPoly(dgbUserPoly *user)
{
  if (!user)
    return 0;
  if (!poly.user.dialog) {
    if (!dgb_modal_once(poly.user, "DB", user_items, 4, user_buttons, 2, 250, 250))
      return 0;
  } else {
    // The dialog outlives each use, so the pieces collected last time are dropped here; nulling
    // the pointers and room lets collect start again from an empty list.
    utl_free(poly.pts);
    utl_free(poly.orders);
    poly.pts = poly.orders = nullptr;
    poly.count = poly.room = 0;
  }
  Widget dialog = poly.user.dialog;
  char text[24];
  snprintf(text, sizeof text, "%d", user->num_points);
  VyxLabelSetText(VyxDialogGetItemWidget(dialog, 2), text);
  Widget sheet = VyxDialogGetItemWidget(dialog, 3);
  VyxSpreadSheetSetColLabel(sheet, 1, "num_pts");
  VyxSpreadSheetSetColLabel(sheet, 2, "order");
  // Sheet rows and columns count from 1, so piece 0 fills row 1. A record lacking either array
  // loads no rows.
  for (int i = 0; user->num_pts && user->order && i < user->num_pieces; ++i) {
    snprintf(text, sizeof text, "%d", user->num_pts[i]);
    VyxSpreadSheetSetText(sheet, i + 1, 1, text);
    snprintf(text, sizeof text, "%d", user->order[i]);
    VyxSpreadSheetSetText(sheet, i + 1, 2, text);
  }
  if (dgb_modal_loop(poly.user.frame, dialog, &poly.user_flag) != 2)
    return 0;
  // The record's arrays only grow, so that a shorter table never reallocates them.
  if (!user->num_pts || !user->order || user->num_pieces < poly.count) {
    // At least one int is requested, so an empty table never asks for a zero-size block.
    const unsigned bytes = unsigned((poly.count > 0 ? poly.count : 1) * sizeof(int));
    user->num_pts = static_cast<int *>(utl_realloc(user->num_pts, bytes));
    user->order = static_cast<int *>(utl_realloc(user->order, bytes));
  }
  user->num_pieces = poly.count;
  // With no rows collected poly.pts and poly.orders may be null, so the copy is skipped.
  if (poly.count > 0) {
    memcpy(user->num_pts, poly.pts, sizeof(int) * size_t(poly.count));
    memcpy(user->order, poly.orders, sizeof(int) * size_t(poly.count));
  }
  return 1;
}

// Loads p into the dialog, waits for a button, and on Accept reads p back and checks a
// user-defined fit. A return of 0 does not mean p is unchanged: Calculate, Save and the kind
// toggle write to it earlier, and a failed check comes after the read.
int
DgbBlockingPoly(DgbPoly *p)
{
  if (!p)
    return 0;
  if (!poly.fit.dialog) {
    if (!dgb_modal_once(poly.fit, "DB", fit_items, 6, fit_buttons, 5, 250, 250))
      return 0;
    // Added only when the dialog is made; adding it on every call would stack callbacks and open
    // the user table several times per toggle.
    XtAddCallback(VyxDialogGetItemWidget(poly.fit.dialog, 1), XtNcallback, fit_kind, nullptr);
  }
  // Must precede the wait, since fit_pressed hands this pointer to the helpers.
  poly.cur = p;
  Widget dialog = poly.fit.dialog;
  VyxDialogSetValues(dialog, reinterpret_cast<char *>(p));
  poly.fit_flag = 0;
  XtManageChild(poly.fit.frame);
  dgb_wait_flag(dialog, &poly.fit_flag, false);
  XtUnmanageChild(poly.fit.frame);
  poly.cur = nullptr;
  if (poly.fit_flag != 2)
    return 0;
  VyxDialogGetValues(dialog, reinterpret_cast<char *>(p));
  // Only kind 2 is checked. With num_points 12, pieces of 4 and 6 points sum to 10, so the
  // mismatch is printed and the fit refused.
  if (p->poly_type != 2 || p->user_poly.num_points == poly.sum)
    return 1;
  printf("Number of user defined points (%d) is inconsistent with\n", poly.sum);
  printf(" number of crack front subdivisions (%d) \n", p->user_poly.num_points);
  fflush(stdout);
  return 0;
}
