#ifndef DGB_ATTR_H
#define DGB_ATTR_H

// What the attribute dialogs (conditions, systems, properties, springs, choosers) share: dialogs
// with their own button rows, made per call or once, the end of a per-call dialog, and the
// argument sets of their items.
#include <X11/Intrinsic.h>

#include <vector>

#include "Dgb/dgb_pattern.h"
#include "Xtk/button.h"
#include "Xtk/dialog.h"
#include "Xtk/field.h"
#include "Xtk/label.h"

// The item classes, as the tables name them.
inline WidgetClass *const DGB_LABEL = &vyxLabelWidgetClass;
inline WidgetClass *const DGB_FIELD = &vyxFieldWidgetClass;
inline WidgetClass *const DGB_IFIELD = &vyxIntFieldWidgetClass;
inline WidgetClass *const DGB_FFIELD = &vyxFloatFieldWidgetClass;
inline WidgetClass *const DGB_BOX = &vyxTogBoxWidgetClass;

/// A frame at (x, y) under toplevel with a dialog in it ("vyxSpace" 1, "vyxMargin" 10); buttons
/// NULL gives the default Accept and Cancel. The frame is left unmanaged; NULL without toplevel.
Widget dgb_make_dialog(Widget *frame,
                       const char *name,
                       VyxDialogItem *items,
                       int num_items,
                       VyxButtonItem *buttons,
                       int num_buttons,
                       int x,
                       int y);
/// The record run through a dialog made once and kept (dgb_once, dgb_run), or made for this
/// call and destroyed on return; default buttons. 0 for a NULL record.
int dgb_run_kept(DgbOnce &once, VyxDialogItem *items, int num_items, int x, int y, void *record);
int dgb_run_per_call(VyxDialogItem *items, int num_items, int x, int y, void *record);
/// A text that is neither NULL nor empty.
bool dgb_filled(const char *text);
/// Unmaps the frame, handles the events already queued (so that the unmapping is drawn before
/// the caller goes on) and destroys it.
void dgb_close_frame(Widget frame);
/// Dispatches events until *flag differs from 0 under a grab on w (exclusive or not).
void dgb_wait_flag(Widget w, const volatile int *flag, bool exclusive);
/// "Prev Layer" (which 1) or "Next Layer" (which 2, buttons 1 and 2 of the row): moves *cl
/// within 0..nl-1 and switches both buttons' sensitivity; 0 when nothing moved.
int dgb_step_layer(Widget dialog, int which, int *cl, int nl);
/// The texts of sheet rows 1..last (last below 1: every row) whose first cols cells all hold
/// text, in row order; the pointers are the cells' own buffers.
std::vector<std::vector<const char *>> dgb_full_rows(Widget sheet, int last, int cols);
/// Rows 1..n of a two-column sheet filled with "%f" of a[i] and b[i].
void dgb_put_float_pairs(Widget sheet, int n, const float *a, const float *b);
/// The rows 1..last whose two cells both hold text and read as numbers, closed up into a and b
/// (at most max pairs); their number.
int dgb_take_float_pairs(Widget sheet, int last, int max, float *a, float *b);
/// Every toggle box and editable field of the table made insensitive.
void dgb_freeze_values(Widget dialog, const VyxDialogItem *items, int num_items);

// Argument sets.
extern Arg dgb_readonly_args[4];   ///< read-only field, centred, flat
extern Arg dgb_readonly_l_args[4]; ///< read-only field, left, raised
extern Arg dgb_sunken_args[2];     ///< sunken centred label
extern Arg dgb_button_args[1];     ///< push button, margin 5

#endif
