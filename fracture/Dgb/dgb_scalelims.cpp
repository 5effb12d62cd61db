// Range of the contour levels.
#include <cstddef>

#include "Dgb/dgb_pattern.h"
#include "Dgb/dgb_value.h"
#include "Xtk/field.h"
#include "Xtk/label.h"

namespace {

float default_limit = 0.0f;

// Each field row carries the offset of its member in DgbScaleLimits, so the record can be handed
// over as a plain char pointer.
VyxDialogItem items[] = {
    {1, 1, 2, 1, "CONTOUR LEVELS RANGE", &vyxLabelWidgetClass, 0, nullptr, dgb_title_args, 1},
    {1, 2, 1, 1, "lower limit", &vyxLabelWidgetClass, 0, nullptr, dgb_label_args, 1},
    {2, 2, 1, 1, "", &vyxFloatFieldWidgetClass, offsetof(DgbScaleLimits, lower),
     (char *)&default_limit, dgb_field_args, 3},
    {1, 3, 1, 1, "upper limit", &vyxLabelWidgetClass, 0, nullptr, dgb_label_args, 1},
    {2, 3, 1, 1, "", &vyxFloatFieldWidgetClass, offsetof(DgbScaleLimits, upper),
     (char *)&default_limit, dgb_field_args, 3},
};

DgbOnce once;

} // namespace

int
DgbBlockingScaleLimits(DgbScaleLimits *limits)
{
  // The 5 is the length of items and must follow it. On failure limits is not touched.
  if (!dgb_once(once, "DB", items, 5, 100, 50))
    return 0;
  return dgb_run(once, reinterpret_cast<char *>(limits));
}
