#ifndef XTK_FIELD_INT_H
#define XTK_FIELD_INT_H

// Records of the text field widget classes, shared by the module's files.

#include <X11/IntrinsicP.h>

#include <X11/CoreP.h>

#include "Xtk/facet.h"
#include "Xtk/field.h"

struct VyxFieldPart {
  int margin;
  int facet_width;
  int shade_prcnt;
  int relief;
  int justify;
  char *text;
  Pixel writing_color;
  XFontStruct *font;
  int editable;
  int init_size;
  XtCallbackList up_callback, down_callback, left_callback, right_callback;
  XtCallbackList tab_callback, rtn_callback, focus_callback;
  XtCallbackList callbacks;
  Vyx3DBorder border;
  int label_x;
  int tlen;
  int alloced;
  GC writing_GC, highlight_GC, copy_GC;
  int select_start, select_end, select_anchor;
  int cursor_pos;
  int cursor_on;
  int border_on;
  XtIntervalId time_id;
};

struct VyxFieldClassPart {
  int empty;
};

struct VyxFieldClassRec {
  CoreClassPart core_class;
  VyxFieldClassPart field_class;
};

struct VyxFieldRec {
  CorePart core;
  VyxFieldPart field;
};

/// Writes the PostScript of a one-line text: the font from the X font's family and point size,
/// a moveto at (tx, ty) scaled, the justification (0 left, 1 right, else centred), then show.
void xtk_text_postscript(Display *dpy,
                         FILE *file,
                         XFontStruct *font,
                         const char *text,
                         int justify,
                         int tx,
                         int ty,
                         double x_scale,
                         double y_scale);

extern VyxFieldClassRec vyxFieldClassRec;
extern VyxFieldClassRec vyxFloatFieldClassRec;
extern VyxFieldClassRec vyxIntFieldClassRec;

#endif
