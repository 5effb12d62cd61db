// The argument sets of the item widgets the value dialogs share.
#include "Dgb/dgb_pattern.h"

#include <X11/StringDefs.h>

#include "Xtk/field.h"
#include "Xtk/label.h"
#include "Xtk/xtk_host.h"

// The item tables pass these arrays with a hand-written count, 1 or 3, so a changed length must
// also be made in the header's extern and in each table that names the set.
Arg dgb_title_args[1] = {{"vyxJustify", 2}};
Arg dgb_label_args[1] = {{"vyxJustify", 1}};
Arg dgb_centred_label_args[1] = {{"vyxJustify", 2}};
Arg dgb_field_args[3] = {{"vyxEditable", 1}, {"vyxJustify", 1}, {"vyxInitialSize", 5}};
Arg dgb_wide_field_args[3] = {{"vyxEditable", 1}, {"vyxJustify", 1}, {"vyxInitialSize", 16}};
Arg dgb_file_field_args[3] = {{"vyxEditable", 1}, {"vyxJustify", 1}, {"vyxInitialSize", 10}};
Arg dgb_prompt_args[3] = {{"vyxJustify", 2}, {"vyxRelief", 2}, {"vyxEditable", 0}};
