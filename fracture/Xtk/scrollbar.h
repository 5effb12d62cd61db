#ifndef XTK_SCROLLBAR_H
#define XTK_SCROLLBAR_H

// Faceted scrollbar with auto-repeat, and the scrolled form that shows part of a cell-grid form
// through a paged box with the scrollbars it needs.
#include <X11/Intrinsic.h>

extern WidgetClass vyxScrollbarWidgetClass;
extern WidgetClass vyxScrollFormWidgetClass;

/// Call data of a scrollbar's "callback": the region pressed (1 first arrow, 2 track before the
/// slider, 3 slider, 4 track after it, 5 second arrow) and the position in percent. One static
/// record, overwritten by the next report of any scrollbar.
typedef struct {
  int mouse_region;
  int scroll_position;
} VyxScrollbarCallbackRec;

/// Stores slider size and position (percent), places the slider and redraws; calls nothing.
void VyxScrollbarSetSlider(Widget sb, int size_prcnt, int position_prcnt);
/// The same for the position alone.
void VyxScrollbarSetPos(Widget sb, int position_prcnt);

/// The paged box under which the caller creates the form it then sets as "vyxFormWidget".
Widget VyxScrollFormParent(Widget sf);
/// Slider positions for a view whose first cell is (row, col), 1-based; only for a direction
/// whose cells are not all shown.
void VyxScrollFormSetSliders(Widget sf, int col, int row);

#endif
