/*
 * Lays out the class and instance records that Xt allocates and fills, each beginning with its
 * Core part so that generic widget pointers can be cast to it.
 */
#ifndef XTK_TDGRAPHICS_INT_H
#define XTK_TDGRAPHICS_INT_H

// Records of the drawing-area widget class.
#include <X11/IntrinsicP.h>

#include <X11/CoreP.h>

#include "Xtk/tdgraphics.h"

typedef void (*TdgStubProc)(void);
// Marker for a method slot that a subclass leaves to its superclass; class_part_initialize
// compares against it.
#define XtInheritTdgStubProc ((TdgStubProc)_XtInherit)

typedef struct {
  TdgStubProc change_cursor;
  TdgStubProc scroll_cursor;
  TdgStubProc get_pick_vector;
} TdGraphicsClassPart;

typedef struct _TdGraphicsClassRec {
  CoreClassPart core_class;
  TdGraphicsClassPart tdgraphics_class;
} TdGraphicsClassRec;

typedef struct {
  // Holds the widget's own copy after initialize, not the caller's pointer.
  VyxTdgViewPtr view;
  XtCallbackList callbacks;
  int pick_box;
  XtCallbackList btndown_callback, btn3_callback, btn3drag_callback, btn2_callback,
      btn2drag_callback, pick_callback, pick_box_callback;
  TdgVertex fixed_camera, fixed_reference, fixed_up_vector;
  float fixed_back, fixed_front, fixed_fov;
  int armed;
  int data[3];
  Cursor *cursor_list;
  Cardinal num_cursor, cur_cursor;
  char *pick_data;
  TdgCtxPtr tdg_ctx;
  char *dial_stuff;
  GC rubber_GC;
} TdGraphicsPart;

typedef struct _TdGraphicsRec {
  CorePart core;
  TdGraphicsPart tdgraphics;
} TdGraphicsRec;

extern TdGraphicsClassRec tdGraphicsClassRec;

#endif
