// Corner vertices of a new face.
#include <cstddef>

#include "Dgb/dgb_pattern.h"
#include "Dgb/dgb_value.h"
#include "Xtk/button.h"
#include "Xtk/field.h"
#include "Xtk/label.h"

namespace {

// The toggle box gets this list through an Arg and takes no length with it, so the closing nullptr
// has to stay.
const char *face_types[] = {"planar", "b_spline", "bezier", nullptr};
Arg type_args[] = {{"vyxToggleType", 0}, {"vyxOrientation", 1}, {"vyxList", (XtArgVal)face_types}};
int default_type = 1;
int default_corners = 4;

VyxDialogItem items[] = {
    {1, 1, 2, 1, "SPECIFY CORNER VERTICES", &vyxLabelWidgetClass, 0, nullptr, dgb_title_args, 1},
    {1, 2, 2, 1, "", &vyxTogBoxWidgetClass, offsetof(dgbPatch, face_type), (char *)&default_type,
     type_args, 3},
    {1, 3, 1, 1, "number of corners", &vyxLabelWidgetClass, 0, nullptr, dgb_label_args, 1},
    {2, 3, 1, 1, "", &vyxIntFieldWidgetClass, offsetof(dgbPatch, n_corners),
     (char *)&default_corners, dgb_field_args, 3},
};

DgbOnce once;

} // namespace

// Returns 1 with the face type and corner count stored in patch, or 0 with patch unchanged on
// Cancel or when the dialog cannot be made. The 4 is the length of items and must follow it.
int
DgbBlockingPatch(dgbPatch *patch)
{
  if (!dgb_once(once, "DB", items, 4, 100, 50))
    return 0;
  return dgb_run(once, reinterpret_cast<char *>(patch));
}
