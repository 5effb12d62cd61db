/*
 * Lays out the instance and class records by the toolkit's subclassing rule: core part first, then
 * facet, then command, so that a pointer to either record also serves as one to its superclass.
 */
#ifndef XTK_COMMAND_INT_H
#define XTK_COMMAND_INT_H

// Records of the command button widget class, shared by the module's files.

#include "Xtk/command.h"
#include "Xtk/facet_int.h"

struct CommandPart {
  // The widget's name or a private copy; only the copy is freed.
  char *label;
  XtJustify justify;
  Dimension text_space;
  XtCallbackList callbacks;
  XtCallbackList before_list;
  char *popup_title;
  char **popup_list;
  Boolean popup_checks;
  int unset_on_notify;
  Pixel insensitive_color;
  Pixmap pixmap;
  Boolean set;
  GC insensitive_GC;
  int label_len, label_x, label_y, label_width, label_height;
  Widget popup_widget;
};

typedef void (*VyxCommandProc)(Widget w);
// Marks a method slot to be filled from the superclass.
#define VyxInheritCommandProc ((VyxCommandProc)_XtInherit)

struct CommandClassPart {
  VyxCommandProc draw_label;
  VyxCommandProc draw_insensitive_label;
  VyxCommandProc draw_set_button;
};

struct CommandClassRec {
  CoreClassPart core_class;
  FacetClassPart facet_class;
  CommandClassPart command_class;
};

struct CommandRec {
  CorePart core;
  FacetPart facet;
  CommandPart command;
};

extern CommandClassRec vyxCommandClassRec;

#endif
