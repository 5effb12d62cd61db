// Name dialog.
#include <cstddef>

#include "Dgb/dgb_pattern.h"
#include "Dgb/dgb_value.h"
#include "Xtk/field.h"

namespace {

// Asks for a name in a blocking dialog of two text fields, made on the first call and reused
// afterwards.
char *default_prompt = (char *)"No Name";
char *default_name = (char *)"none";

VyxDialogItem items[] = {
    {1, 1, 1, 1, "", &vyxFieldWidgetClass, offsetof(dgbName, dialog_name), (char *)&default_prompt,
     dgb_prompt_args, 3},
    {1, 2, 1, 1, "", &vyxFieldWidgetClass, offsetof(dgbName, name), (char *)&default_name,
     dgb_field_args, 3},
};

DgbOnce once;

} // namespace

int
DgbBlockingName(dgbName *name)
{
  if (!dgb_once(once, "DB", items, 2, 100, 100))
    return 0;
  // The items address their members by offsetof, so the record is passed as plain bytes.
  return dgb_run(once, reinterpret_cast<char *>(name));
}
