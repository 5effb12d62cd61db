#ifndef XTK_FACET_INT_H
#define XTK_FACET_INT_H

// Records of the faceted base class, shared by the widget classes of this module.
#include <X11/IntrinsicP.h>

#include <X11/CompositeP.h>
#include <X11/CoreP.h>

#include "Xtk/facet.h"

struct FacetPart {
  Pixel writing_color;
  Pixel highlight_color;
  int facet_width;
  int shade_prcnt;
  XFontStruct *vyx_font;
  int i_x, i_y, i_w, i_h;
  Vyx3DBorder border;
  VyxRelief relief;
  GC writing_GC;
  GC highlight_GC;
  GC border_GC;
  Boolean highlighted;
};

typedef void (*VyxXtProc)(Widget w, FacetPart *fp);
typedef void (*VyxFacetAreaProc)(Widget w,
                                 FacetPart *fp,
                                 int x,
                                 int y,
                                 int width,
                                 int height,
                                 GC top_left,
                                 GC bottom_right,
                                 GC writing);

// Slot values that take the superclass's operation at class-part initialization.
#define VyxInheritFacetProc     ((VyxXtProc)_XtInherit)
#define VyxInheritFacetAreaProc ((VyxFacetAreaProc)_XtInherit)

struct FacetClassPart {
  VyxXtProc draw_facets;
  VyxXtProc draw_background;
  VyxXtProc draw_border;
  VyxXtProc draw_high_border;
  VyxXtProc compute_internals;
  VyxFacetAreaProc draw_facet_area;
};

struct FacetClassRec {
  CoreClassPart core_class;
  FacetClassPart facet_class;
};

struct FacetRec {
  CorePart core;
  FacetPart facet;
};

struct VyxCompClassRec {
  CoreClassPart core_class;
  CompositeClassPart composite_class;
  FacetClassPart facet_class;
};

struct VyxCompRec {
  CorePart core;
  CompositePart composite;
  FacetPart facet;
};

extern FacetClassRec facetClassRec;
extern VyxCompClassRec vyxCompClassRec;

/// The faceted part of a widget of either variant.
FacetPart *xtk_facet_part(Widget w);
/// The faceted class part of a class of either variant.
FacetClassPart *xtk_facet_class(WidgetClass wc);

// Base operations, for subclasses that extend rather than replace them.
void xtk_facet_compute_internals(Widget w, FacetPart *fp);
void xtk_facet_redisplay(Widget w, XEvent *event, Region region);

#endif
