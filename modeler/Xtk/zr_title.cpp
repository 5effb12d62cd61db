// The modeler's title bar: a subclass of the shared title bar with resources of its own for
// the text and the font.
#include "Xtk/zr_title.h"

#include <X11/StringDefs.h>

#include "Xtk/title_p.h"

namespace {

struct ZarTitlePart {
  char *zar_title;
  XFontStruct *zar_font;
};

struct ZarTitleRec {
  CorePart core;
  CompositePart composite;
  FacetPart facet;
  VyxTitlePart title;
  ZarTitlePart zar;
};

struct ZarTitleClassRec {
  CoreClassPart core_class;
  CompositeClassPart composite_class;
  FacetClassPart facet_class;
  struct {
    int placeholder;
  } title_class;
  struct {
    int placeholder;
  } zar_title_class;
};

XtResource zar_title_resources[] = {
    {const_cast<char *>("vyxZarTitle"), const_cast<char *>("VyxZarTitle"),
     const_cast<char *>(XtRString), sizeof(char *), XtOffsetOf(ZarTitleRec, zar.zar_title),
     const_cast<char *>(XtRString), const_cast<char *>("")},
    {const_cast<char *>("vyxZarTitleFont"), const_cast<char *>("VyxZarTitleFont"),
     const_cast<char *>(XtRFontStruct), sizeof(XFontStruct *),
     XtOffsetOf(ZarTitleRec, zar.zar_font), const_cast<char *>(XtRString),
     const_cast<char *>("Fixed")},
};

// The shared title's initialize has run: the text and font become this class's own.
void
zar_title_initialize(Widget, Widget nw, ArgList, Cardinal *)
{
  auto *w = reinterpret_cast<ZarTitleRec *>(nw);
  FreeTitle(&w->title.title);
  CopyTitle(w->zar.zar_title, &w->title.title);
  // The resource string belongs to the resource database, the copy to the widget.
  w->zar.zar_title = w->title.title;
  if (w->zar.zar_font)
    w->title.title_font = w->zar.zar_font;
  VyxTitleLayout(nw);
}

void
zar_title_redisplay(Widget w, XEvent *event, Region region)
{
  if (!XtIsRealized(w))
    return;
  if (vyxCompClassRec.core_class.expose)
    vyxCompClassRec.core_class.expose(w, event, region);
  DrawTitle(w);
}

} // namespace

static ZarTitleClassRec vyxZarTitleClassRec = {
    {
        /* superclass */ reinterpret_cast<WidgetClass>(&vyxTitleClassRec),
        /* class_name */ const_cast<char *>("VyxZarTitle"),
        /* widget_size */ sizeof(ZarTitleRec),
        /* class_initialize */ nullptr,
        /* class_part_initialize */ nullptr,
        /* class_inited */ False,
        /* initialize */ zar_title_initialize,
        /* initialize_hook */ nullptr,
        /* realize */ XtInheritRealize,
        /* actions */ nullptr,
        /* num_actions */ 0,
        /* resources */ zar_title_resources,
        /* num_resources */ XtNumber(zar_title_resources),
        /* xrm_class */ NULLQUARK,
        /* compress_motion */ True,
        /* compress_exposure */ XtExposeCompressMultiple,
        /* compress_enterleave */ True,
        /* visible_interest */ False,
        /* destroy */ nullptr,
        /* resize */ XtInheritResize,
        /* expose */ zar_title_redisplay,
        /* set_values */ nullptr,
        /* set_values_hook */ nullptr,
        /* set_values_almost */ XtInheritSetValuesAlmost,
        /* get_values_hook */ nullptr,
        /* accept_focus */ nullptr,
        /* version */ XtVersion,
        /* callback_private */ nullptr,
        /* tm_table */ nullptr,
        /* query_geometry */ XtInheritQueryGeometry,
        /* display_accelerator */ XtInheritDisplayAccelerator,
        /* extension */ nullptr,
    },
    {
        /* geometry_manager */ XtInheritGeometryManager,
        /* change_managed */ XtInheritChangeManaged,
        /* insert_child */ XtInheritInsertChild,
        /* delete_child */ XtInheritDeleteChild,
        /* extension */ nullptr,
    },
    {
        /* draw_facets */ VyxInheritFacetProc,
        /* draw_background */ VyxInheritFacetProc,
        /* draw_border */ VyxInheritFacetProc,
        /* draw_high_border */ VyxInheritFacetProc,
        /* compute_internals */ VyxInheritFacetProc,
        /* draw_facet_area */ nullptr,
    },
    {0},
    {0},
};

WidgetClass vyxZarTitleWidgetClass = reinterpret_cast<WidgetClass>(&vyxZarTitleClassRec);
