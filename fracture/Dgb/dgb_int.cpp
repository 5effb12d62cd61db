// Integer value dialog.
#include <cstddef>

#include "Dgb/dgb_pattern.h"
#include "Dgb/dgb_value.h"
#include "Xtk/field.h"

namespace {

// Shows a small dialog with a text field for the value's name and an integer field, both bound to
// the caller's dgbIntValue; it returns 0 if the dialog cannot be set up.
char *default_name = (char *)"Single Integer Value";
int default_value = 0;

VyxDialogItem items[] = {
    {1, 1, 3, 1, "", &vyxFieldWidgetClass, offsetof(dgbIntValue, int_name), (char *)&default_name,
     dgb_prompt_args, 3},
    {4, 1, 1, 1, "", &vyxIntFieldWidgetClass, offsetof(dgbIntValue, int_value),
     (char *)&default_value, dgb_field_args, 3},
};

DgbOnce once;

} // namespace

int
DgbBlockingIntValue(dgbIntValue *value)
{
  if (!dgb_once(once, "DB", items, 2, 50, 50))
    return 0;
  return dgb_run(once, reinterpret_cast<char *>(value));
}
