// Which crack information goes to a file, and the file's name.
#include <cstddef>

#include "Dgb/dgb_pattern.h"
#include "Dgb/dgb_value.h"
#include "Xtk/button.h"
#include "Xtk/field.h"
#include "Xtk/label.h"

namespace {

// Lets the user choose which crack data to save and under what file name, with all input going
// through one table of dialog items. Each editable item names a byte offset in DgbCrkFile, so the
// table ties the widgets straight to the caller's record. The function first prepares the dialog
// through the shared once object and then runs it on that record.
const char *columns[] = {"old front point coordinates",
                         "local coordinate system",
                         "crack displacements",
                         "displacement_point coordinates",
                         "mode I stress intensity factor",
                         "mode II stress intensity factor",
                         "mode III stress intensity factor",
                         "distance along old crack front",
                         "crack extension direction",
                         "crack extension amount",
                         "new front point coordinates",
                         "fitted front point coordinates",
                         "Temperatures",
                         "Young's modulus",
                         "Poisson's ratio",
                         "crack extension angle",
                         nullptr};
// No entry count is passed with the list, so the nullptr that ends columns has to stay last.
Arg column_args[] = {{"vyxToggleType", 1},
                     {"vyxOrientation", 2},
                     {"vyxList", (XtArgVal)columns},
                     {"vyxFacetWidth", 0}};
int default_mask = 0;

VyxDialogItem items[] = {
    {1, 1, 5, 1, "SAVE CRACK INFORMATION TO FILE", &vyxLabelWidgetClass, 0, nullptr, dgb_title_args,
     1},
    {1, 2, 1, 1, "file name", &vyxLabelWidgetClass, 0, nullptr, dgb_centred_label_args, 1},
    {2, 2, 4, 1, "", &vyxFieldWidgetClass, offsetof(DgbCrkFile, file_name), nullptr,
     dgb_file_field_args, 3},
    {1, 3, 5, 11, "", &vyxTogBoxWidgetClass, offsetof(DgbCrkFile, save_data), (char *)&default_mask,
     column_args, 4},
};

DgbOnce once;

} // namespace

int
DgbBlockingCrkFile(DgbCrkFile *crk)
{
  // A failed preparation returns 0, which the caller sees as a Cancel. The 4 must match the rows
  // of items.
  if (!dgb_once(once, "DB", items, 4, 250, 150))
    return 0;
  return dgb_run(once, reinterpret_cast<char *>(crk));
}
