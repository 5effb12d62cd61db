// Labels, frames and the title bar.
#include <X11/IntrinsicP.h>

#include <X11/CompositeP.h>
#include <X11/CoreP.h>
#include <X11/StringDefs.h>

#include <algorithm>
#include <cstring>

#include "Utl/utl_mm.h"
#include "Xtk/command.h"
#include "Xtk/facet_int.h"
#include "Xtk/field_int.h"
#include "Xtk/label.h"
#include "Xtk/title_p.h"
#include "Xtk/xtk_int.h"

namespace {

struct LabelRec {
  CorePart core;
  struct {
    int margin;
    int justify;
    Pixel writing_color;
    char *text;
    XFontStruct *font;
    GC writing_GC;
    int room; // bytes of the text buffer
  } label;
};

struct FrameRec {
  CorePart core;
  CompositePart composite;
  struct {
    int margin, facet_width, shade_prcnt, relief;
    XtTranslations aux_trans;
    Vyx3DBorder border;
  } frame;
};

auto &
lp(Widget w)
{
  return reinterpret_cast<LabelRec *>(w)->label;
}

auto &
fp(Widget w)
{
  return reinterpret_cast<FrameRec *>(w)->frame;
}

auto &
ttl(Widget w)
{
  return reinterpret_cast<TitleRec *>(w)->title;
}

struct {
  VyxTitleMessageProc message;
} g_title;

#define RES(name, cls, type, rec, member, deftype, def)                                            \
  {                                                                                                \
    (char *)name, (char *)cls, (char *)type, sizeof(rec::member), XtOffsetOf(rec, member),         \
        (char *)deftype, (XtPointer)(def)                                                          \
  }

XtResource label_resources[] = {
    RES("vyxBackgroundColor",
        "VyxBackgroundColor",
        XtRPixel,
        LabelRec,
        core.background_pixel,
        XtRString,
        "#262626"),
    RES(XtNborderWidth, XtCBorderWidth, XtRDimension, LabelRec, core.border_width, XtRImmediate, 0),
    RES("vyxMargin", "VyxMargin", XtRInt, LabelRec, label.margin, XtRImmediate, 5),
    RES("vyxText", "VyxText", XtRString, LabelRec, label.text, XtRImmediate, nullptr),
    RES("vyxFont",
        "VyxFont",
        XtRFontStruct,
        LabelRec,
        label.font,
        XtRString,
        "*helvetica-medium-r-*-100*"),
    RES("vyxWritingColor",
        "VyxWritingColor",
        XtRPixel,
        LabelRec,
        label.writing_color,
        XtRString,
        "#ff7200"),
    RES("vyxJustify", "VyxJustify", XtRInt, LabelRec, label.justify, XtRImmediate, 0),
};

XtResource frame_resources[] = {
    RES("vyxBackgroundColor",
        "VyxBackgroundColor",
        XtRPixel,
        FrameRec,
        core.background_pixel,
        XtRString,
        "#262626"),
    RES("vyxMargin", "VyxMargin", XtRInt, FrameRec, frame.margin, XtRImmediate, 0),
    RES("vyxFacetWidth", "VyxFacetWidth", XtRInt, FrameRec, frame.facet_width, XtRImmediate, 2),
    RES("vyxShadePrcnt", "VyxShadePrcnt", XtRInt, FrameRec, frame.shade_prcnt, XtRImmediate, 15),
    RES("vyxRelief", "VyxRelief", XtRInt, FrameRec, frame.relief, XtRImmediate, 0),
    RES(XtNborderWidth, XtCBorderWidth, XtRDimension, FrameRec, core.border_width, XtRImmediate, 0),
    RES("vyxTranslations",
        "VyxTranslations",
        XtRPointer,
        FrameRec,
        frame.aux_trans,
        XtRImmediate,
        nullptr),
};

XtResource title_resources[] = {
    RES("vyxTitle", "VyxTitle", XtRString, TitleRec, title.title, XtRString, ""),
    RES("vyxTitleFont",
        "VyxTitleFont",
        XtRFontStruct,
        TitleRec,
        title.title_font,
        XtRString,
        "Fixed"),
};

// ---- label

int
label_text_width(Widget w)
{
  auto &l = lp(w);
  return l.text ? xtk_text_width(l.font, l.text, int(strlen(l.text))) : 0;
}

int
label_baseline(Widget w)
{
  XFontStruct *f = lp(w).font;
  int a = f ? f->max_bounds.ascent : 0, d = f ? f->max_bounds.descent : 0;
  return (a + d) / 2 + int(w->core.height) / 2 - d;
}

void
label_preferred(Widget w, int *pw, int *ph)
{
  auto &l = lp(w);
  XFontStruct *f = l.font;
  *pw = 2 * l.margin + label_text_width(w);
  *ph = (f ? f->max_bounds.ascent + f->max_bounds.descent : 0) + 2 * l.margin;
}

void
label_draw(Widget w)
{
  auto &l = lp(w);
  if (!XtIsRealized(w) || !l.text)
    return;
  int W = w->core.width, tw = label_text_width(w);
  int x = l.justify == 0 ? l.margin : l.justify == 1 ? W - tw - l.margin : W / 2 - tw / 2;
  XDrawString(XtDisplay(w), XtWindow(w), l.writing_GC, x, label_baseline(w), l.text,
              int(strlen(l.text)));
}

void
label_store(Widget w, const char *text)
{
  auto &l = lp(w);
  int need = int(strlen(text)) + 1;
  if (need > l.room || !l.text) {
    xtk_free(l.text);
    l.text = static_cast<char *>(utl_malloc(size_t(need)));
    l.room = need;
  }
  memmove(l.text, text, size_t(need));
}

// ---- frame

Widget
first_child(Widget w)
{
  CompositeWidget c = reinterpret_cast<CompositeWidget>(w);
  return c->composite.num_children ? c->composite.children[0] : nullptr;
}

int
frame_inset(Widget w)
{
  return fp(w).margin + fp(w).facet_width;
}

void
frame_layout(Widget w)
{
  Widget c = first_child(w);
  if (c)
    XtMoveWidget(c, Position(frame_inset(w)), Position(frame_inset(w)));
}

void
pass_translations(Widget w)
{
  XtTranslations t = fp(w).aux_trans;
  if (!t)
    return;
  CompositeWidget c = reinterpret_cast<CompositeWidget>(w);
  for (Cardinal i = 0; i < c->composite.num_children; ++i) {
    Widget ch = c->composite.children[i];
    XtAugmentTranslations(ch, t);
    // Forms and frames inside pass the translations on to their own children.
    XtVaSetValues(ch, "vyxTranslations", t, nullptr);
  }
}

// ---- title bar

const unsigned char logo_bits[] = {
    0x00, 0x00, 0x00, 0x00, 0xfe, 0xff, 0xff, 0x7f, 0x02, 0x00, 0x00, 0x40, 0x02, 0x00, 0x00, 0x40,
    0x02, 0x00, 0x00, 0x40, 0x02, 0xc0, 0x03, 0x40, 0x02, 0xe0, 0x07, 0x40, 0x02, 0xf0, 0x0f, 0x40,
    0x02, 0x38, 0x1c, 0x40, 0x02, 0x1c, 0x38, 0x40, 0x02, 0x0e, 0x70, 0x40, 0x02, 0x07, 0xe0, 0x40,
    0x82, 0x03, 0xc0, 0x41, 0xc2, 0x01, 0x80, 0x43, 0xe2, 0x00, 0x00, 0x47, 0x72, 0x00, 0x00, 0x4e,
    0x72, 0x80, 0x01, 0x4e, 0xe2, 0xc0, 0x03, 0x47, 0xc2, 0x61, 0x86, 0x43, 0x82, 0x33, 0xcc, 0x41,
    0x02, 0x1f, 0xf8, 0x40, 0x02, 0x0e, 0x70, 0x40, 0x02, 0x1c, 0x38, 0x40, 0x02, 0x38, 0x1c, 0x40,
    0x02, 0xf0, 0x0f, 0x40, 0x02, 0xe0, 0x07, 0x40, 0x02, 0xc0, 0x03, 0x40, 0x02, 0x00, 0x00, 0x40,
    0x02, 0x00, 0x00, 0x40, 0x02, 0x00, 0x00, 0x40, 0xfe, 0xff, 0xff, 0x7f, 0x00, 0x00, 0x00, 0x00,
};

struct LogoCache {
  Display *dpy;
  Pixmap pm;
};
LogoCache logo_cache;

void
drop_logo(Display *dpy)
{
  if (logo_cache.dpy == dpy)
    logo_cache = {};
}

/// The logo pixmap, made once per display connection and kept for every title bar on it.
Pixmap
logo_for(Widget w, Pixel fg)
{
  LogoCache &cache = logo_cache;
  if (cache.dpy != XtDisplay(w) || !cache.pm) {
    Display *dpy = XtDisplay(w);
    xtk_on_display_close(dpy, drop_logo);
    cache.dpy = dpy;
    cache.pm =
        XCreatePixmapFromBitmapData(dpy, RootWindow(dpy, DefaultScreen(dpy)),
                                    const_cast<char *>(reinterpret_cast<const char *>(logo_bits)),
                                    32, 32, fg, w->core.background_pixel, w->core.depth);
  }
  return cache.pm;
}

char info_1[] = "VELDRIX";
char info_2[] = "Workbench for three-dimensional fracture analysis";
char *info_lines[] = {info_1, info_2, nullptr};

constexpr int logo_size = 38;

} // namespace

extern "C" {

// ---- label methods

static void
label_initialize(Widget, Widget nw, ArgList, Cardinal *)
{
  auto &l = lp(nw);
  const char *t = l.text ? l.text : XtName(nw);
  l.text = nullptr;
  l.room = 0;
  label_store(nw, t);
  l.writing_GC = xtk_text_gc(nw, l.writing_color, l.font);
  int pw, ph;
  label_preferred(nw, &pw, &ph);
  if (nw->core.width == 0)
    nw->core.width = Dimension(std::max(pw, 1));
  if (nw->core.height == 0)
    nw->core.height = Dimension(std::max(ph, 1));
}

static void
label_destroy(Widget w)
{
  XtReleaseGC(w, lp(w).writing_GC);
  xtk_free(lp(w).text);
  lp(w).text = nullptr;
}

static void
label_expose(Widget w, XEvent *, Region)
{
  label_draw(w);
}

static Boolean
label_set_values(Widget cur, Widget, Widget nw, ArgList, Cardinal *)
{
  // A new text through the resources is copied like one given to VyxLabelSetText.
  if (lp(cur).text != lp(nw).text) {
    const char *t = lp(nw).text ? lp(nw).text : "";
    lp(nw).text = lp(cur).text;
    label_store(nw, t);
    return True;
  }
  return False;
}

static XtGeometryResult
label_query_geometry(Widget w, XtWidgetGeometry *request, XtWidgetGeometry *answer)
{
  int pw, ph;
  label_preferred(w, &pw, &ph);
  return xtk_answer_preferred(w, pw, ph, request, answer);
}

// ---- frame methods

static void
frame_initialize(Widget, Widget nw, ArgList, Cardinal *)
{
  auto &f = fp(nw);
  f.border = VyxGet3DBorder(nw, nw->core.background_pixel, f.shade_prcnt);
  XGCValues v;
  XGetGCValues(XtDisplay(nw), f.border->sunken_GC, GCForeground, &v);
  nw->core.background_pixel = v.foreground;
  frame_layout(nw);
  nw->core.width = 20;
  nw->core.height = 20;
  pass_translations(nw);
}

static void
frame_destroy(Widget w)
{
  VyxFree3DBorder(w, fp(w).border);
  fp(w).border = nullptr;
}

static void
frame_expose(Widget w, XEvent *, Region)
{
  if (!XtIsRealized(w))
    return;
  auto &f = fp(w);
  VyxFill3DRectangle(XtDisplay(w), XtWindow(w), f.border, 0, 0, w->core.width, w->core.height,
                     f.facet_width, f.relief);
}

static Boolean
frame_set_values(Widget cur, Widget, Widget nw, ArgList, Cardinal *)
{
  if (fp(cur).aux_trans != fp(nw).aux_trans)
    pass_translations(nw);
  return False;
}

static XtGeometryResult
frame_geometry_manager(Widget child, XtWidgetGeometry *request, XtWidgetGeometry *)
{
  Widget w = XtParent(child);
  XtGeometryMask m = request->request_mode & (CWX | CWY | CWWidth | CWHeight | CWBorderWidth);
  if (m != CWWidth && m != CWHeight)
    return XtGeometryNo;
  int inset = 2 * frame_inset(w);
  Dimension want_w = m == CWWidth ? Dimension(request->width + inset) : w->core.width;
  Dimension want_h = m == CWHeight ? Dimension(request->height + inset) : w->core.height;
  XtWidgetGeometry ask{}, reply{};
  ask.request_mode = CWWidth | CWHeight;
  ask.width = want_w;
  ask.height = want_h;
  XtGeometryResult r = XtMakeGeometryRequest(w, &ask, &reply);
  if (r == XtGeometryYes) {
    if (m == CWWidth)
      child->core.width = request->width;
    else
      child->core.height = request->height;
    return XtGeometryYes;
  }
  if (r == XtGeometryDone)
    return XtGeometryYes;
  return XtGeometryNo;
}

static void
frame_change_managed(Widget w)
{
  Widget c = first_child(w);
  if (!c)
    return;
  int inset = 2 * frame_inset(w);
  xtk_take_size(w, c->core.width + inset, c->core.height + inset);
  frame_layout(w);
}

static void
frame_insert_child(Widget child)
{
  Widget w = XtParent(child);
  reinterpret_cast<CompositeWidgetClass>(compositeWidgetClass)->composite_class.insert_child(child);
  frame_layout(w);
  if (fp(w).aux_trans)
    pass_translations(w);
}

// ---- title bar methods

static void
logo_pressed(Widget, XtPointer, XtPointer)
{
  if (g_title.message)
    g_title.message(info_lines, nullptr);
}

static void
title_initialize(Widget, Widget nw, ArgList, Cardinal *)
{
  auto &t = ttl(nw);
  FacetPart &facet = reinterpret_cast<TitleRec *>(nw)->facet;
  Pixmap logo = logo_for(nw, facet.writing_color);
  CopyTitle(t.title, &t.title);
  t.title_GC = nullptr;
  VyxTitleLayout(nw);
  Arg a[4];
  XtSetArg(a[0], XtNwidth, logo_size);
  XtSetArg(a[1], XtNheight, logo_size);
  XtSetArg(a[2], "vyxFacetWidth", 2);
  XtSetArg(a[3], "vyxPixmap", logo);
  t.logo = XtCreateWidget("logo", vyxCommandWidgetClass, nw, a, 4);
  XtAddCallback(t.logo, XtNcallback, logo_pressed, nullptr);
  XtManageChild(t.logo);
}

static void
title_destroy(Widget w)
{
  auto &t = ttl(w);
  xtk_free(t.title);
  t.title = nullptr;
  XtReleaseGC(w, t.title_GC);
}

static void
title_expose(Widget w, XEvent *event, Region region)
{
  if (!XtIsRealized(w))
    return;
  xtk_facet_redisplay(w, event, region);
  DrawTitle(w);
}

} // extern "C"

namespace {

struct LabelClassRec {
  CoreClassPart core_class;
  struct {
    int empty;
  } own;
};

struct FrameClassRec {
  CoreClassPart core_class;
  CompositeClassPart composite_class;
  struct {
    int empty;
  } own;
};

} // namespace

#define CORE_CLASS(super, name, size, init, res, nres, destroy, expose, setv, qg)                  \
  {                                                                                                \
    /* superclass */ reinterpret_cast<WidgetClass>(super), /* class_name */ (char *)name,          \
        /* widget_size */ sizeof(size), /* class_initialize */ nullptr,                            \
        /* class_part_initialize */ nullptr, /* class_inited */ False, /* initialize */ init,      \
        /* initialize_hook */ nullptr, /* realize */ XtInheritRealize, /* actions */ nullptr,      \
        /* num_actions */ 0, /* resources */ res, /* num_resources */ nres,                        \
        /* xrm_class */ NULLQUARK, /* compress_motion */ True,                                     \
        /* compress_exposure */ XtExposeCompressMultiple, /* compress_enterleave */ True,          \
        /* visible_interest */ False, /* destroy */ destroy, /* resize */ XtInheritResize,         \
        /* expose */ expose, /* set_values */ setv, /* set_values_hook */ nullptr,                 \
        /* set_values_almost */ XtInheritSetValuesAlmost, /* get_values_hook */ nullptr,           \
        /* accept_focus */ nullptr, /* version */ XtVersion, /* callback_private */ nullptr,       \
        /* tm_table */ nullptr, /* query_geometry */ qg,                                           \
        /* display_accelerator */ XtInheritDisplayAccelerator, /* extension */ nullptr             \
  }

static LabelClassRec vyxLabelClassRec = {CORE_CLASS(&widgetClassRec,
                                                    "VyxLabel",
                                                    LabelRec,
                                                    label_initialize,
                                                    label_resources,
                                                    XtNumber(label_resources),
                                                    label_destroy,
                                                    label_expose,
                                                    label_set_values,
                                                    label_query_geometry),
                                         {0}};

static FrameClassRec vyxFrameClassRec = {CORE_CLASS(&compositeClassRec,
                                                    "VyxFrame",
                                                    FrameRec,
                                                    frame_initialize,
                                                    frame_resources,
                                                    XtNumber(frame_resources),
                                                    frame_destroy,
                                                    frame_expose,
                                                    frame_set_values,
                                                    XtInheritQueryGeometry),
                                         {
                                             /* geometry_manager */ frame_geometry_manager,
                                             /* change_managed */ frame_change_managed,
                                             /* insert_child */ frame_insert_child,
                                             /* delete_child */ XtInheritDeleteChild,
                                             /* extension */ nullptr,
                                         },
                                         {0}};

TitleClassRec vyxTitleClassRec = {CORE_CLASS(&vyxCompClassRec,
                                             "VyxTitle",
                                             TitleRec,
                                             title_initialize,
                                             title_resources,
                                             XtNumber(title_resources),
                                             title_destroy,
                                             title_expose,
                                             nullptr,
                                             XtInheritQueryGeometry),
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
                                  {0}};

WidgetClass vyxLabelWidgetClass = reinterpret_cast<WidgetClass>(&vyxLabelClassRec);
WidgetClass vyxFrameWidgetClass = reinterpret_cast<WidgetClass>(&vyxFrameClassRec);
WidgetClass vyxTitleWidgetClass = reinterpret_cast<WidgetClass>(&vyxTitleClassRec);

void
VyxLabelSetText(Widget label, const char *text)
{
  label_store(label, text ? text : "");
  if (XtIsRealized(label)) {
    XClearWindow(XtDisplay(label), XtWindow(label));
    label_draw(label);
  }
}

void
VyxLabelPostscript(Widget label, FILE *file, double x_scale, double y_scale)
{
  auto &l = lp(label);
  if (!l.text || !file)
    return;
  int W = label->core.width;
  int tx = l.justify == 0 ? l.margin : l.justify == 1 ? W - l.margin : W / 2;
  xtk_text_postscript(XtDisplay(label), file, l.font, l.text, l.justify, tx, label_baseline(label),
                      x_scale, y_scale);
}

void
CopyTitle(const char *text, char **dest)
{
  if (!dest)
    return;
  *dest = text && *text ? xtk_strdup(text) : nullptr;
}

void
FreeTitle(char **dest)
{
  if (!dest)
    return;
  xtk_free(*dest);
  *dest = nullptr;
}

void
DrawTitle(Widget w)
{
  if (!w || !XtIsRealized(w))
    return;
  auto &t = ttl(w);
  if (t.title && t.title_GC)
    XDrawString(XtDisplay(w), XtWindow(w), t.title_GC, t.title_x, t.title_y, t.title,
                int(strlen(t.title)));
}

void
VyxTitleLayout(Widget w)
{
  auto &t = ttl(w);
  FacetPart &facet = reinterpret_cast<TitleRec *>(w)->facet;
  if (t.title_GC)
    XtReleaseGC(w, t.title_GC);
  t.title_GC = xtk_text_gc(w, facet.writing_color, t.title_font);
  int tw = t.title ? xtk_text_width(t.title_font, t.title, int(strlen(t.title))) : 0;
  int asc = t.title && t.title_font ? t.title_font->max_bounds.ascent : 0;
  w->core.width = Dimension(logo_size + tw + 2 * facet.facet_width + 12);
  w->core.height = logo_size;
  t.title_x = short(facet.facet_width + logo_size + 5);
  t.title_y = short(asc / 2 + logo_size / 2 - 5);
}

void
VyxTitleSetMessageHook(VyxTitleMessageProc proc)
{
  g_title.message = proc;
}
