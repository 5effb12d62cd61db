/*
 * Lays out the instance and class records behind the two widget classes. Parts stand in superclass
 * order, core, facet, list and then selector, so a selector record can also be read as a list
 * record. The list code casts widgets on that basis, and a part moved or inserted in one record
 * would break it.
 */
#ifndef XTK_LIST_INT_H
#define XTK_LIST_INT_H

// Records of the list and selector widget classes, shared by the module's files.

#include "Xtk/facet_int.h"
#include "Xtk/list.h"

struct ListPart {
  char *list_head;
  char **list;
  Dimension text_space;
  char *check_list;
  Dimension list_width, list_height;
  Position list_head_x, list_head_y;
  unsigned short list_nstr;
  Position list_string_x;
  // Text baseline of each entry; sized together with the list and filled by place.
  Position *list_string_y;
  Pixmap check_pmap;
};

typedef void (*VyxListProc)(Widget w);
#define VyxInheritListProc ((VyxListProc)_XtInherit)

struct ListClassPart {
  VyxListProc draw_list_head;
  VyxListProc draw_list;
};

struct ListClassRec {
  CoreClassPart core_class;
  FacetClassPart facet_class;
  ListClassPart list_class;
};

struct ListRec {
  CorePart core;
  FacetPart facet;
  ListPart list;
};

struct SelectorPart {
  XtCallbackList callbacks;
  Boolean highlighted;
  int last_highlit;
};

typedef void (*VyxSelectorItemProc)(Widget w, int item);
#define VyxInheritSelectorItemProc ((VyxSelectorItemProc)_XtInherit)

struct SelectorClassPart {
  VyxSelectorItemProc draw_high_item;
  VyxSelectorItemProc draw_lo_item;
};

struct SelectorClassRec {
  CoreClassPart core_class;
  FacetClassPart facet_class;
  ListClassPart list_class;
  SelectorClassPart selector_class;
};

struct SelectorRec {
  CorePart core;
  FacetPart facet;
  ListPart list;
  SelectorPart selector;
};

extern ListClassRec vyxListClassRec;
extern SelectorClassRec vyxSelectorClassRec;

#endif
