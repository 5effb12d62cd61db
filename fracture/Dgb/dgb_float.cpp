// Float value dialog.
#include <cstddef>

#include "Dgb/dgb_pattern.h"
#include "Dgb/dgb_value.h"
#include "Xtk/field.h"

namespace {

// Asks for one float under a prompt taken from the caller's record. The prompt is therefore a
// field item bound to float_name, not a fixed label.
char *default_name = (char *)"Single Float Value";
float default_value = 0.0f;

VyxDialogItem items[] = {
    {1, 1, 1, 1, "", &vyxFieldWidgetClass, offsetof(dgbFloatValue, float_name),
     (char *)&default_name, dgb_prompt_args, 3},
    {1, 2, 1, 1, "", &vyxFloatFieldWidgetClass, offsetof(dgbFloatValue, float_value),
     (char *)&default_value, dgb_field_args, 3},
};

DgbOnce once;

} // namespace

int
DgbBlockingFloatValue(dgbFloatValue *value)
{
  if (!dgb_once(once, "DB", items, 2, 50, 50))
    return 0;
  // The offsets in items count bytes from this pointer, hence the cast to char.
  return dgb_run(once, reinterpret_cast<char *>(value));
}
