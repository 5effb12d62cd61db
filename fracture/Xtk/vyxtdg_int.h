/*
 * Lays out the instance and class records of the graphics window on top of the toolkit's Core and
 * Composite parts. One instance block holds the window's resources, its child widgets, its
 * menu-bar entries and the sizes and positions kept for the title bar and menu row, so code given
 * the widget can reach them with a cast.
 */
#ifndef XTK_VYXTDG_INT_H
#define XTK_VYXTDG_INT_H

// Records of the graphics-window widget class.
#include <X11/IntrinsicP.h>

#include <X11/CompositeP.h>
#include <X11/CoreP.h>

#include "Xtk/facet.h"
#include "Xtk/vyxtdg.h"

typedef struct {
  VyxTdgViewPtr view;
  XtCallbackList select_callback;
  int pick_box;
  XtCallbackList pick_callback, pick_box_callback, btn3_drag_callback, btn2_drag_callback;
  int facet_width, shade_prcnt;
  Pixel writing_color;
  int space;
  XFontStruct *font;
  char *label;
  int has_close, has_resize, has_axis, axis_up, has_contour, has_view_menu, has_xy_plot,
      has_graphics;
  int num_con, num_vals;
  char *con_vals, *con_colors;
  int new_contour_data, new_plot_data;
  XtTranslations aux_trans;
  Vyx3DBorder border;
  GC writing_GC;
  Widget tdg_widget, close_grip, resize_grip, axis_grip, axis, contour, xy_plot;
  int num_pulldowns, cur_pulldown;
  VyxTdgPulldown *pulldown;
  int selected;
  char *tdg_ctx, *dial_stuff;
  TdgCameraAtts camera;
  int label_height, label_x, label_y, label_width;
  int int_facet_width;
  int menu_y, menu_height;
  int num_points;
  float *x_values, *y_values;
  char *title, *xlabel, *ylabel;
  // The grip pictures of this window, and the popup lists and check flags handed to each menu
  // (kept for the menus' lifetime).
  Pixmap grip_pixmaps[3];
  // These three tables have room for a full menu bar, so an index into them must stay below
  // VYX_TDG_MAX_PULLDOWNS (10).
  char **menu_strings[VYX_TDG_MAX_PULLDOWNS];
  char ***menu_popups[VYX_TDG_MAX_PULLDOWNS];
  Boolean *menu_chks[VYX_TDG_MAX_PULLDOWNS];
} VyxTdgPart;

typedef struct _VyxTdgRec {
  // The toolkit casts a widget to its Core and Composite records, so these two parts must stay
  // first and in this order.
  CorePart core;
  CompositePart composite;
  VyxTdgPart tdg;
} VyxTdgRec;

typedef struct {
  int dummy;
} VyxTdgClassPart;

typedef struct _VyxTdgClassRec {
  CoreClassPart core_class;
  CompositeClassPart composite_class;
  VyxTdgClassPart tdg_class;
} VyxTdgClassRec;

extern VyxTdgClassRec vyxTdgClassRec;

#endif
