#ifndef DGB_PATTERN_H
#define DGB_PATTERN_H

// What the dialog families of this module share: the dialog made once and kept, the run over a
// record, and the argument sets of the item widgets.
#include <X11/Intrinsic.h>

#include "Xtk/dialog.h"

/// A dialog made on first use and kept hidden between uses (the widget set's pattern).
using DgbOnce = VyxDialogOnce;

/// Makes the frame at (x, y) under toplevel and the dialog in it, once; NULL without toplevel.
inline Widget
dgb_once(DgbOnce &once, const char *name, VyxDialogItem *items, int num_items, int x, int y)
{
  return VyxDialogOnceMake(&once, name, items, num_items, x, y);
}

/// Loads the record, shows the dialog and runs its loop; on Accept reads the record back and
/// returns 1; else 0 with the record unchanged.
inline int
dgb_run(DgbOnce &once, char *record)
{
  return VyxDialogOnceRun(&once, record);
}

// Argument sets of the item widgets.
extern Arg dgb_title_args[1];
extern Arg dgb_label_args[1];
extern Arg dgb_centred_label_args[1];
extern Arg dgb_field_args[3];
extern Arg dgb_wide_field_args[3];
extern Arg dgb_file_field_args[3];
extern Arg dgb_prompt_args[3];

#endif
