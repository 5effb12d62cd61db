// Saving the model before the program ends.
#include <cstddef>

#include "Dgb/dgb_pattern.h"
#include "Dgb/dgb_value.h"
#include "Xtk/button.h"
#include "Xtk/label.h"

namespace {

// Asks whether to save a changed model before the program ends, and in which format. Two toggle
// boxes store their choices in the caller's record, and the function prepares the dialog once and
// then runs it.
const char *save_choices[] = {"no", "yes", nullptr};
const char *format_choices[] = {"binary (.fys)", "ascii (.afys)", nullptr};
Arg save_args[] = {
    {"vyxToggleType", 0}, {"vyxOrientation", 2}, {"vyxList", (XtArgVal)save_choices}};
Arg format_args[] = {
    {"vyxToggleType", 0}, {"vyxOrientation", 2}, {"vyxList", (XtArgVal)format_choices}};
// Shared by both boxes, where 0 means "no" for saving and binary for the format.
int default_choice = 0;

VyxDialogItem items[] = {
    {1, 1, 2, 1, "Changes were made to the database:", &vyxLabelWidgetClass, 0, nullptr,
     dgb_title_args, 1},
    {1, 2, 1, 1, "Save changes:", &vyxLabelWidgetClass, 0, nullptr, dgb_title_args, 1},
    {2, 2, 1, 1, "Save file as:", &vyxLabelWidgetClass, 0, nullptr, dgb_title_args, 1},
    {1, 3, 1, 2, "", &vyxTogBoxWidgetClass, offsetof(dgbEndVeldr, save_file),
     (char *)&default_choice, save_args, 3},
    {2, 3, 1, 2, "", &vyxTogBoxWidgetClass, offsetof(dgbEndVeldr, ascii), (char *)&default_choice,
     format_args, 3},
};

DgbOnce once;

} // namespace

int
DgbBlockingEndVeldr(dgbEndVeldr *end)
{
  // Returns 0 without showing anything if preparation fails, so a caller cannot tell this from a
  // Cancel.
  if (!dgb_once(once, "EndVeldr", items, 5, 50, 50))
    return 0;
  return dgb_run(once, reinterpret_cast<char *>(end));
}
