// Edge subdivision: by number or by length, with the end ratios and the bias pictured.
#include <cstddef>

#include "Dgb/dgb_pattern.h"
#include "Dgb/dgb_value.h"
#include "Xtk/button.h"
#include "Xtk/field.h"
#include "Xtk/label.h"

namespace {

// The position in the list is the stored sdv_opt: 0 by number, 1 by length.
const char *options[] = {"by number ", "by length", nullptr};
// The position is the stored bias, in the same order as the two pictures above the choice in
// items.
const char *biases[] = {"veldrix style", "center bias", nullptr};
Arg option_args[] = {{"vyxToggleType", 0}, {"vyxOrientation", 1}, {"vyxList", (XtArgVal)options}};
Arg bias_args[] = {{"vyxToggleType", 0}, {"vyxOrientation", 1}, {"vyxList", (XtArgVal)biases}};
// Preselects "by length", with a length of 1.0. The count of 4 and the ratios of 1 are the
// defaults of the by-number fields.
int default_option = 1;
int default_bias = 0;
int default_count = 4;
int default_ratio = 1;
float default_length = 1.0f;

// The pictures are plain label text. Row 3 shows segments changing from one end to the other, bias
// 0, and row 4 shows them changing towards the centre, bias 1. Row 9 shows the equal segments that
// go with the length field. Fields sit in column 3 because their labels span two columns.
VyxDialogItem items[] = {
    {1, 1, 3, 1, "EDGE SUBDIVISION DATA", &vyxLabelWidgetClass, 0, nullptr, dgb_title_args, 1},
    {1, 2, 1, 1, "Subdivide:", &vyxLabelWidgetClass, 0, nullptr, dgb_label_args, 1},
    {2, 2, 2, 1, "", &vyxTogBoxWidgetClass, offsetof(DgbSubDiv, sdv_opt), (char *)&default_option,
     option_args, 3},
    {1, 3, 3, 1, "o----L1----o------o-----o-L2-o", &vyxLabelWidgetClass, 0, nullptr, dgb_label_args,
     1},
    {1, 4, 3, 1, "o------o----o--oL1o----o--L2--o", &vyxLabelWidgetClass, 0, nullptr,
     dgb_label_args, 1},
    {1, 5, 3, 1, "", &vyxTogBoxWidgetClass, offsetof(DgbSubDiv, bias), (char *)&default_bias,
     bias_args, 3},
    {1, 6, 2, 1, "number of subdivisions", &vyxLabelWidgetClass, 0, nullptr, dgb_label_args, 1},
    {3, 6, 1, 1, "", &vyxIntFieldWidgetClass, offsetof(DgbSubDiv, n_sdv), (char *)&default_count,
     dgb_field_args, 3},
    {1, 7, 2, 1, "first segment (L1)", &vyxLabelWidgetClass, 0, nullptr, dgb_label_args, 1},
    {3, 7, 1, 1, "", &vyxIntFieldWidgetClass, offsetof(DgbSubDiv, ratio_first),
     (char *)&default_ratio, dgb_field_args, 3},
    {1, 8, 2, 1, "last segment (L2)", &vyxLabelWidgetClass, 0, nullptr, dgb_label_args, 1},
    {3, 8, 1, 1, "", &vyxIntFieldWidgetClass, offsetof(DgbSubDiv, ratio_last),
     (char *)&default_ratio, dgb_field_args, 3},
    {1, 9, 3, 1, "o------o------o------o------o", &vyxLabelWidgetClass, 0, nullptr, dgb_label_args,
     1},
    {1, 10, 2, 1, "actual length of subdivisions", &vyxLabelWidgetClass, 0, nullptr, dgb_label_args,
     1},
    {3, 10, 1, 1, "", &vyxFloatFieldWidgetClass, offsetof(DgbSubDiv, len_sdv),
     (char *)&default_length, dgb_field_args, 3},
};

// At file scope, so the dialog state is kept from one call to the next.
DgbOnce once;

} // namespace

int
DgbBlockingSubDiv(DgbSubDiv *subdiv)
{
  // The 15 must match the number of rows in items. On failure the result is 0, as for Cancel, and
  // subdiv is not touched.
  if (!dgb_once(once, "DB", items, 15, 100, 50))
    return 0;
  return dgb_run(once, reinterpret_cast<char *>(subdiv));
}
