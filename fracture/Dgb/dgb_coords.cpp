// Coordinates of a point.
#include <cstddef>

#include "Dgb/dgb_pattern.h"
#include "Dgb/dgb_value.h"
#include "Xtk/field.h"
#include "Xtk/label.h"

namespace {

// Shared default of all three coordinate fields, passed by address.
float default_coordinate = 1.0f;

// Each field is tied by offset to x, y or z of DgbCoordinates, so its row must name the member its
// label announces. The row count, 7, is repeated in the dgb_once call.
VyxDialogItem items[] = {
    {1, 1, 6, 1, "VIEW / EDIT  GLOBAL COORDINATES", &vyxLabelWidgetClass, 0, nullptr,
     dgb_title_args, 1},
    {1, 2, 1, 1, "x coordinate", &vyxLabelWidgetClass, 0, nullptr, dgb_label_args, 1},
    {2, 2, 1, 1, "", &vyxFloatFieldWidgetClass, offsetof(DgbCoordinates, x),
     (char *)&default_coordinate, dgb_wide_field_args, 3},
    {3, 2, 1, 1, "y coordinate", &vyxLabelWidgetClass, 0, nullptr, dgb_label_args, 1},
    {4, 2, 1, 1, "", &vyxFloatFieldWidgetClass, offsetof(DgbCoordinates, y),
     (char *)&default_coordinate, dgb_wide_field_args, 3},
    {5, 2, 1, 1, "z coordinate", &vyxLabelWidgetClass, 0, nullptr, dgb_label_args, 1},
    {6, 2, 1, 1, "", &vyxFloatFieldWidgetClass, offsetof(DgbCoordinates, z),
     (char *)&default_coordinate, dgb_wide_field_args, 3},
};

DgbOnce once;

} // namespace

int
DgbBlockingCoordinates(DgbCoordinates *coords)
{
  // The dialog must be set up before dgb_run can use it; if that fails the result is 0 and coords
  // is not passed on.
  if (!dgb_once(once, "DB", items, 7, 100, 50))
    return 0;
  return dgb_run(once, reinterpret_cast<char *>(coords));
}
