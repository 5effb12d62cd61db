#ifndef XTK_TITLE_P_H
#define XTK_TITLE_P_H

// The title bar's instance and class records and the procedures a subclass of it reuses: a
// subclass record names vyxTitleClassRec as its superclass, and its own initialize replaces
// the text or font through CopyTitle and VyxTitleLayout.
#include <X11/IntrinsicP.h>

#include <X11/CompositeP.h>
#include <X11/CoreP.h>

#include "Xtk/facet_int.h"

struct VyxTitlePart {
  XFontStruct *title_font;
  char *title; ///< owned by the widget; null for no title
  GC title_GC;
  short title_x, title_y;
  Widget logo;
};

struct TitleRec {
  CorePart core;
  CompositePart composite;
  FacetPart facet;
  VyxTitlePart title;
};

struct TitleClassRec {
  CoreClassPart core_class;
  CompositeClassPart composite_class;
  FacetClassPart facet_class;
  struct {
    int placeholder;
  } title_class;
};

extern TitleClassRec vyxTitleClassRec;

/// An empty or missing text leaves no title (*dest null); otherwise a copy the widget owns.
void CopyTitle(const char *text, char **dest);
/// Releases a text made by CopyTitle and sets *dest null.
void FreeTitle(char **dest);
/// Draws the title text with the title font; nothing before realisation or without a title.
void DrawTitle(Widget w);
/// Makes the title's graphics context for its font again (releasing the old one) and sets the
/// widget's size and the text position for the logo, the text and the facets.
void VyxTitleLayout(Widget w);

#endif
