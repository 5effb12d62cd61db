#ifndef XTK_REM_INT_H
#define XTK_REM_INT_H

// Records of the top-level layout manager widget class and of the rows and columns it places in,
// shared by the module's files.

#include <X11/IntrinsicP.h>

#include <X11/ConstrainP.h>

#include "Xtk/rem.h"

struct RemCol {
  RemCol *prev, *next;
  int used;
  unsigned x_min, x_max;
  Widget w;
};

struct RemRow {
  RemRow *prev, *next;
  RemCol *column, *last;
  int full;
  unsigned y_min, y_max;
};

struct RealEstMngrPart {
  Dimension xcur, xmax, ycur, ymax;
  Dimension fill;
  Dimension trash;
  RemRow *re_ptr, *re_last;
  Dimension large_start_x, large_start_y;
  Dimension large_x, large_y;
  Widget widget_being_moved, popup_shell;
  Widget popup_widget;
  RemNoticeProc popup_func;
  char *popup_data;
  GC drag_GC;
  Widget selected_widget;
  Cursor mv_cursor;
  XtTranslations mv_trans;
};

struct RealEstConstraintPart {
  unsigned long type_flg;
  RemEdge h_ref, h_side;
  short h_dist;
  RemEdge v_ref, v_side;
  short v_dist;
  RemEdge ah_ref, ah_side;
  short ah_dist;
  RemEdge av_ref, av_side;
  short av_dist;
  Dimension rel_x, rel_y, def_x, def_y, org_x, org_y;
};

struct RealEstMngrClassPart {
  XtPointer extension;
};

struct RealEstMngrClassRec {
  CoreClassPart core_class;
  CompositeClassPart composite_class;
  ConstraintClassPart constraint_class;
  RealEstMngrClassPart rem_class;
};

struct RealEstMngrRec {
  CorePart core;
  CompositePart composite;
  ConstraintPart constraint;
  RealEstMngrPart rem;
};

extern RealEstMngrClassRec realEstMngrClassRec;

/// The placement record of a child of the manager.
inline RealEstConstraintPart *
xtk_rem_constraints(Widget child)
{
  return reinterpret_cast<RealEstConstraintPart *>(child->core.constraints);
}

#endif
