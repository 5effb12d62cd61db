// Spring properties with their rigid-link and generalized-spring sub-dialogs, and the two-column
// data tables of the springs' curves.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include <X11/StringDefs.h>

#include "Dgb/dgb_attr.h"
#include "Dgb/dgb_pattern.h"
#include "Dgb/dgb_spring.h"
#include "Xtk/button.h"
#include "Xtk/field.h"
#include "Xtk/label.h"
#include "Xtk/spreadsheet.h"

namespace {

// The item tables take the address of a default, whatever its type. For a text field that is the
// address of the char pointer, hence the variable unknown instead of a bare literal.
int zero = 0;
char *unknown = (char *)"unknown";
float default_scale = 1000000.0f;

// The position in the list is the value kept in elem_type, and ElemTypeCallback branches on the
// same 0 and 1. Reordering the entries changes what stored records mean.
const char *type_choices[] = {"rigid link", "generalized spring", nullptr};
Arg type_args[] = {
    {"vyxToggleType", 0}, {"vyxOrientation", 1}, {"vyxList", (XtArgVal)type_choices}};
// The order is that of the codes in dgbSpring::spring_type, so "plastic i" is 3. The closing
// nullptr ends the list.
const char *behaviours[] = {"elastic i", "elastic all", "elastic none",
                            "plastic i", "plastic all", nullptr};
Arg behaviour_args[] = {
    {"vyxToggleType", 0}, {"vyxOrientation", 1}, {"vyxList", (XtArgVal)behaviours}};

#define SP(field) int(offsetof(dgbSpring, field))
VyxDialogItem spring_items[] = {
    {1, 1, 2, 1, "SPRING PROPERTIES", DGB_LABEL, 0, nullptr, dgb_title_args, 1},
    {1, 2, 1, 1, "spring name", DGB_LABEL, 0, nullptr, dgb_label_args, 1},
    {2, 2, 1, 1, "", DGB_FIELD, SP(name), (char *)&unknown, dgb_field_args, 3},
    {1, 3, 2, 1, "", DGB_BOX, SP(elem_type), (char *)&zero, type_args, 3},
};

VyxDialogItem link_items[] = {
    {1, 1, 2, 1, "RIGID LINK PROPERTIES", DGB_LABEL, 0, nullptr, dgb_title_args, 1},
    {1, 2, 1, 1, "element scale factor", DGB_LABEL, 0, nullptr, dgb_label_args, 1},
    {2, 2, 1, 1, "", DGB_FFIELD, SP(rg_scale), (char *)&default_scale, dgb_field_args, 3},
};

const char *dof_labels[6] = {"local x translation", "local y translation", "local z translation",
                             "local x rotation",    "local y rotation",    "local z rotation"};
// Lays out degree of freedom k on two rows: label and table name on row 2 + 2k, behaviour choice
// on row 3 + 2k. For k = 5 these are rows 12 and 13. The offsets step through table_name and
// spring_type by the size of one element.
#define DOF(k)                                                                                     \
  {2, 2 + 2 * k, 1, 1, dof_labels[k], DGB_LABEL, 0, nullptr, dgb_label_args, 1},                   \
      {3,                                                                                          \
       2 + 2 * k,                                                                                  \
       1,                                                                                          \
       1,                                                                                          \
       "",                                                                                         \
       DGB_FIELD,                                                                                  \
       SP(table_name) + k * int(sizeof(char *)),                                                   \
       (char *)&unknown,                                                                           \
       dgb_field_args,                                                                             \
       3},                                                                                         \
  {                                                                                                \
    1, 3 + 2 * k, 3, 1, "", DGB_BOX, SP(spring_type) + k *int(sizeof(int)), (char *)&zero,         \
        behaviour_args, 3                                                                          \
  }
VyxDialogItem general_items[] = {
    {1, 1, 3, 1, "GENERALIZED SPRING PROPERTIES", DGB_LABEL, 0, nullptr, dgb_title_args, 1},
    DOF(0),
    DOF(1),
    DOF(2),
    DOF(3),
    DOF(4),
    DOF(5),
};
#undef DOF
#undef SP
// One title and three items for each of the six degrees of freedom, 1 + 6 * 3 = 19.
// DgbBlockingGEN_Spring passes this count as a literal.
static_assert(sizeof general_items / sizeof general_items[0] == 19);

// Held at file scope, so both sub-dialogs keep their state between calls, unlike the spring dialog
// with its local DgbOnce.
DgbOnce link_once, general_once;

// Runs when a type is chosen in the spring dialog and opens the matching sub-dialog on the same
// record. Its result is dropped because an accepted sub-dialog has already written its own fields.
void
ElemTypeCallback(Widget, XtPointer client, XtPointer call)
{
  auto *spring = static_cast<dgbSpring *>(static_cast<void *>(client));
  int entry = int(reinterpret_cast<intptr_t>(call));
  if (entry == 0)
    DgbBlockingRG_Link(spring);
  else if (entry == 1)
    DgbBlockingGEN_Spring(spring);
}

// ---- data table

Arg sheet_args[] = {{"vyxCols", 2},       {"vyxRows", DGB_SPD_ROWS}, {"vyxColsShown", 2},
                    {"vyxRowsShown", 12}, {"vyxEditable", True},     {"vyxFieldSize", 10},
                    {"vyxFieldType", 2},  {"vyxInfiniteRows", False}};
// The sheet must stay the fourth item, since DgbBlockingSpdSheet fetches it by index 3.
VyxDialogItem sheet_items[] = {
    {2, 1, 4, 1, "TYPE IN OR MODIFY DATA", DGB_LABEL, 0, nullptr, dgb_title_args, 1},
    {2, 2, 2, 1, "data name", DGB_LABEL, 0, nullptr, dgb_label_args, 1},
    {4, 2, 2, 1, "", DGB_FIELD, int(offsetof(dgbSpdSheet, name)), (char *)&unknown, dgb_field_args,
     3},
    {1, 3, 6, 7, "", &vyxSpreadSheetWidgetClass, 0, nullptr, sheet_args, 8},
};

// Shared by the two button callbacks and the wait in DgbBlockingSpdSheet. Both buttons raise
// default_valid, which ends the wait, and default_accept tells which one it was. The flag is
// volatile because it changes inside callbacks while the waiting code watches it.
struct {
  volatile int default_valid;
  int default_accept;
} table;

void
DefaultAcceptCallback(Widget, XtPointer, XtPointer)
{
  table.default_valid = 1;
  table.default_accept = 1;
}

void
DefaultCancelCallback(Widget, XtPointer, XtPointer)
{
  table.default_valid = 1;
  table.default_accept = 0;
}

VyxButtonItem sheet_buttons[] = {{"Accept", DefaultAcceptCallback, nullptr},
                                 {"Cancel", DefaultCancelCallback, nullptr}};

} // namespace

int
DgbBlockingSpring(dgbSpring *spring)
{
  // A local DgbOnce gives a new dialog for each call. The callback added below is bound to this
  // spring, and on a kept dialog such callbacks would pile up with pointers to earlier records.
  DgbOnce once = {nullptr, nullptr};
  if (!spring || !dgb_once(once, "DB", spring_items, 4, 50, 50))
    return 0;
  // Loading the record calls no callback; only a choice of the user opens a sub-dialog.
  XtAddCallback(VyxDialogGetItemWidget(once.dialog, 3), XtNcallback, ElemTypeCallback,
                static_cast<XtPointer>(spring));
  int result = dgb_run(once, reinterpret_cast<char *>(spring));
  // Closing the frame ends the life of the callback that holds the spring pointer.
  dgb_close_frame(once.frame);
  return result;
}

int
DgbBlockingRG_Link(dgbSpring *spring)
{
  return dgb_run_kept(link_once, link_items, 3, 50, 50, spring);
}

int
DgbBlockingGEN_Spring(dgbSpring *spring)
{
  return dgb_run_kept(general_once, general_items, 19, 50, 50, spring);
}

int
DgbBlockingSpdSheet(dgbSpdSheet *sheet)
{
  if (!sheet)
    return 0;
  Widget frame = nullptr;
  // Built anew for each call, so the cells of an earlier table do not carry over into this one.
  Widget dialog = dgb_make_dialog(&frame, "DB", sheet_items, 4, sheet_buttons, 2, 70, 70);
  if (!dialog)
    return 0;
  VyxDialogSetValues(dialog, reinterpret_cast<char *>(sheet));
  XtManageChild(frame);
  Widget cells = VyxDialogGetItemWidget(dialog, 3);
  VyxSpreadSheetSetColLabel(cells, 1, "stress (force)");
  VyxSpreadSheetSetColLabel(cells, 2, "strain (displ.)");
  // Clamps the count to the twelve slots of the arrays: -3 becomes 0, 7 stays 7 and 15 becomes 12.
  int n = sheet->num_vals < 0 ? 0 : sheet->num_vals > DGB_SPD_ROWS ? DGB_SPD_ROWS : sheet->num_vals;
  dgb_put_float_pairs(cells, n, sheet->stress, sheet->strain);
  // Must be cleared before the wait. The struct is static, and the 1 left by the previous call's
  // button would otherwise count as an answer to this one.
  table.default_valid = 0;
  table.default_accept = 0;
  dgb_wait_flag(dialog, &table.default_valid, true);
  int result = 0;
  // Cancel skips the whole block, so the name, the pairs and num_vals stay as the caller gave
  // them.
  if (table.default_accept) {
    VyxDialogGetValues(dialog, reinterpret_cast<char *>(sheet));
    // k is the next free slot and moves on only for a row with both cells filled. With rows 1 and
    // 3 filled and row 2 half empty, row 3 lands in slot 1 and num_vals becomes 2. As k never
    // exceeds row - 1, the arrays are not overrun.
    int k = 0;
    for (int row = 1; row <= DGB_SPD_ROWS; ++row) {
      const char *a = VyxSpreadSheetGetText(cells, row, 1);
      const char *b = VyxSpreadSheetGetText(cells, row, 2);
      if (!dgb_filled(a) || !dgb_filled(b))
        continue;
      // A cell that does not start with a number leaves the slot as it was.
      sscanf(a, "%f", &sheet->stress[k]);
      sscanf(b, "%f", &sheet->strain[k]);
      ++k;
    }
    sheet->num_vals = k;
    result = 1;
  }
  // Comes last because the cells are read from widgets that belong to this frame.
  dgb_close_frame(frame);
  return result;
}
