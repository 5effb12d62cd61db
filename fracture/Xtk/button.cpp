// Push buttons, toggles, toggle boxes and the two-choice switch.
#include <X11/IntrinsicP.h>

#include <X11/CompositeP.h>
#include <X11/CoreP.h>
#include <X11/StringDefs.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "Utl/utl_mm.h"
#include "Xtk/button.h"
#include "Xtk/command.h"
#include "Xtk/facet.h"
#include "Xtk/xtk_int.h"

namespace {

// Xt fills the resource members of this part by offset, through the table below, before
// button_initialize runs. The border, the GCs, the press state and label_room are the widget's own
// and are set up in button_initialize.
struct ButtonPart {
  int margin;
  int facet_width;
  int shade_prcnt;
  char *label;
  Pixel writing_color;
  XFontStruct *font;
  Pixmap pixmap;
  XtCallbackList callbacks;
  Vyx3DBorder border;
  int in_button;
  int button_down;
  GC writing_GC, insense_GC;
  int label_room; // bytes of the label buffer
};

// CorePart must come first, because Xt and the w->core accesses here treat the same memory as a
// plain core widget. The button's own part follows it, in superclass order.
struct ButtonRec {
  CorePart core;
  ButtonPart button;
};

struct ToggleRec {
  CorePart core;
  struct {
    int margin, space, facet_width, shade_prcnt;
    Pixel writing_color;
    // Points at the caller's string until toggle_initialize replaces it with a private copy, which
    // toggle_destroy frees.
    char *text;
    XFontStruct *font;
    // An int on purpose: its resource is declared XtRBool, whose type Bool is an int, so the size
    // Xt copies matches the member.
    int selected;
    // 0 draws a diamond, 2 draws the pixmap with a frame, and other values draw a square.
    // toggle_initialize turns 2 into 1 when no pixmap was given.
    int type;
    // The toggle takes this pixmap over: toggle_destroy frees it, so the same pixmap must not be
    // given to two toggles or freed by its creator. The push button, in contrast, leaves its
    // pixmap to the caller.
    Pixmap pixmap;
    XtCallbackList callbacks;
    Vyx3DBorder border;
    GC writing_GC, highlight_GC;
    // Pixmap size as the X server reports it; both stay 0 unless the type is 2.
    int pwidth, pheight;
  } toggle;
};

struct TogBoxRec {
  CorePart core;
  CompositePart composite;
  struct {
    int margin, space, facet_width, shade_prcnt, relief;
    // Array of labels ended by a null pointer; box_initialize makes one toggle per entry and does
    // not look at the array again.
    char **list;
    // Index of the chosen toggle in a radio box. For other box types the state lives in the
    // toggles themselves and this member is not kept up to date.
    int selected;
    XFontStruct *font;
    // Handed on to the toggles as their drawing type, and it also sets the behaviour of the box: 0
    // means radio, see is_radio.
    int type;
    // 2 stacks the toggles in a column; other values put them in a row.
    int orientation;
    XtCallbackList callbacks;
    Vyx3DBorder border;
  } box;
};

struct BoolRec {
  CorePart core;
  CompositePart composite;
  struct {
    XtCallbackList callbacks;
    // 0 when the first half is chosen, 1 when the second is.
    int set;
    char *first_label, *second_label;
    Widget first, second;
    // Recorded once in bool_initialize, before the first layout overwrites the children's real
    // widths. Taking the ratio from the current widths instead would let rounding build up from
    // one resize to the next.
    Dimension first_width, second_width; // the halves' own widths, shared out in proportion
  } bool_;
};

ButtonPart &
bp(Widget w)
{
  return reinterpret_cast<ButtonRec *>(w)->button;
}

// The part is an unnamed struct, so the return type has to be deduced; the same goes for the two
// accessors below.
auto &
tp(Widget w)
{
  return reinterpret_cast<ToggleRec *>(w)->toggle;
}

auto &
xp(Widget w)
{
  return reinterpret_cast<TogBoxRec *>(w)->box;
}

auto &
op(Widget w)
{
  return reinterpret_cast<BoolRec *>(w)->bool_;
}

constexpr const char *default_font = "*helvetica-medium-r-*-100*";

// Size and offset are both taken from the member itself, so they cannot drift apart when a record
// changes. For XtRImmediate the default travels as the value inside the pointer; for XtRString it
// is text that Xt converts to the resource type. The char casts are there because Xt declares
// these fields as non-const strings.
#define RES(name, cls, type, rec, member, deftype, def)                                            \
  {                                                                                                \
    (char *)name, (char *)cls, (char *)type, sizeof(rec::member), XtOffsetOf(rec, member),         \
        (char *)deftype, (XtPointer)(def)                                                          \
  }

// A label left at null is replaced by the widget's name in button_initialize.
XtResource button_resources[] = {
    RES("vyxBackgroundColor",
        "VyxBackgroundColor",
        XtRPixel,
        ButtonRec,
        core.background_pixel,
        XtRString,
        "#262626"),
    RES(XtNborderWidth,
        XtCBorderWidth,
        XtRDimension,
        ButtonRec,
        core.border_width,
        XtRImmediate,
        0),
    RES("vyxMargin", "VyxMargin", XtRInt, ButtonRec, button.margin, XtRImmediate, 5),
    RES("vyxFacetWidth", "VyxFacetWidth", XtRInt, ButtonRec, button.facet_width, XtRImmediate, 2),
    RES("vyxShadePrcnt", "VyxShadePrcnt", XtRInt, ButtonRec, button.shade_prcnt, XtRImmediate, 15),
    RES("vyxLabel", "VyxLabel", XtRString, ButtonRec, button.label, XtRImmediate, nullptr),
    RES("vyxFont", "VyxFont", XtRFontStruct, ButtonRec, button.font, XtRString, default_font),
    RES("vyxWritingColor",
        "VyxWritingColor",
        XtRPixel,
        ButtonRec,
        button.writing_color,
        XtRString,
        "#ff7200"),
    RES(XtNcallback, XtCCallback, XtRCallback, ButtonRec, button.callbacks, XtRCallback, nullptr),
    RES("vyxPixmap", "VyxPixmap", XtRPixmap, ButtonRec, button.pixmap, XtRImmediate, 0),
};

XtResource toggle_resources[] = {
    RES("vyxBackgroundColor",
        "VyxBackgroundColor",
        XtRPixel,
        ToggleRec,
        core.background_pixel,
        XtRString,
        "#262626"),
    RES(XtNborderWidth,
        XtCBorderWidth,
        XtRDimension,
        ToggleRec,
        core.border_width,
        XtRImmediate,
        0),
    RES("vyxMargin", "VyxMargin", XtRInt, ToggleRec, toggle.margin, XtRImmediate, 5),
    RES("vyxSpace", "VyxSpace", XtRInt, ToggleRec, toggle.space, XtRImmediate, 5),
    RES("vyxFacetWidth", "VyxFacetWidth", XtRInt, ToggleRec, toggle.facet_width, XtRImmediate, 2),
    RES("vyxShadePrcnt", "VyxShadePrcnt", XtRInt, ToggleRec, toggle.shade_prcnt, XtRImmediate, 15),
    RES("vyxWritingColor",
        "VyxWritingColor",
        XtRPixel,
        ToggleRec,
        toggle.writing_color,
        XtRString,
        "#ff7200"),
    RES("vyxText", "VyxText", XtRString, ToggleRec, toggle.text, XtRImmediate, nullptr),
    RES("vyxFont", "VyxFont", XtRFontStruct, ToggleRec, toggle.font, XtRString, default_font),
    RES("vyxSelected", "VyxSelected", XtRBool, ToggleRec, toggle.selected, XtRImmediate, 0),
    RES("vyxToggleType", "VyxToggleType", XtRInt, ToggleRec, toggle.type, XtRImmediate, 1),
    RES("vyxPixmap", "VyxPixmap", XtRPixmap, ToggleRec, toggle.pixmap, XtRImmediate, 0),
    RES(XtNcallback, XtCCallback, XtRCallback, ToggleRec, toggle.callbacks, XtRCallback, nullptr),
};

// The list is an XtRPointer, so Xt stores just the pointer: the array must stay valid until the
// box has been created.
XtResource togbox_resources[] = {
    RES("vyxBackgroundColor",
        "VyxBackgroundColor",
        XtRPixel,
        TogBoxRec,
        core.background_pixel,
        XtRString,
        "#262626"),
    RES("vyxMargin", "VyxMargin", XtRInt, TogBoxRec, box.margin, XtRImmediate, 5),
    RES("vyxSpace", "VyxSpace", XtRInt, TogBoxRec, box.space, XtRImmediate, 0),
    RES("vyxFacetWidth", "VyxFacetWidth", XtRInt, TogBoxRec, box.facet_width, XtRImmediate, 0),
    RES("vyxShadePrcnt", "VyxShadePrcnt", XtRInt, TogBoxRec, box.shade_prcnt, XtRImmediate, 15),
    RES("vyxRelief", "VyxReleif", XtRInt, TogBoxRec, box.relief, XtRImmediate, 0),
    RES("vyxList", "VyxList", XtRPointer, TogBoxRec, box.list, XtRImmediate, nullptr),
    RES("vyxSelected", "VyxSelected", XtRInt, TogBoxRec, box.selected, XtRImmediate, 0),
    RES("vyxFont", "VyxFont", XtRFontStruct, TogBoxRec, box.font, XtRString, default_font),
    RES("vyxToggleType", "VyxToggleType", XtRInt, TogBoxRec, box.type, XtRImmediate, 0),
    RES("vyxOrientation", "VyxOrientation", XtRInt, TogBoxRec, box.orientation, XtRImmediate, 2),
    RES(XtNcallback, XtCCallback, XtRCallback, TogBoxRec, box.callbacks, XtRCallback, nullptr),
};

XtResource bool_resources[] = {
    RES(XtNborderWidth, XtCBorderWidth, XtRDimension, BoolRec, core.border_width, XtRImmediate, 0),
    RES(XtNcallback, XtCCallback, XtRCallback, BoolRec, bool_.callbacks, XtRCallback, nullptr),
    RES("vyxBoolSet", "VyxBoolSet", XtRInt, BoolRec, bool_.set, XtRImmediate, 0),
    RES("vyxBoolFirstLabel",
        "VyxBoolFirstLabel",
        XtRString,
        BoolRec,
        bool_.first_label,
        XtRString,
        "True"),
    RES("vyxBoolSecondLabel",
        "VyxBoolSecondLabel",
        XtRString,
        BoolRec,
        bool_.second_label,
        XtRString,
        "False"),
};

// Uses the font's maximum bounds, not those of a given string, so widgets with the same font get
// the same height whatever their text. Without a font the height is 0.
int
font_height(XFontStruct *f)
{
  return f ? f->max_bounds.ascent + f->max_bounds.descent : 0;
}

int
font_descent(XFontStruct *f)
{
  return f ? f->max_bounds.descent : 0;
}

int
str_width(XFontStruct *f, const char *s)
{
  return s ? xtk_text_width(f, s, int(strlen(s))) : 0;
}

// Holds the bitmap of a single display at a time; a null pm marks the cache as empty.
struct StippleCache {
  Display *dpy;
  Pixmap pm;
};
StippleCache stipple_cache;

// Empties the cache if it belongs to this display. Without this, a later connection that happens
// to get the same Display address would match and use a pixmap id that is no longer valid. The
// pixmap needs no explicit free, since the server drops a client's resources when its connection
// closes.
void
drop_stipple(Display *dpy)
{
  if (stipple_cache.dpy == dpy)
    stipple_cache = {};
}

/// The shared 50 % stipple of insensitive labels, made once per display connection.
Pixmap
stipple_for(Widget w)
{
  StippleCache &cache = stipple_cache;
  if (cache.dpy != XtDisplay(w) || !cache.pm) {
    // Registered before the cache is filled, so the entry is tied to the life of its display.
    xtk_on_display_close(XtDisplay(w), drop_stipple);
    static const unsigned char bits[32] = {0x55, 0x55, 0xAA, 0xAA, 0x55, 0x55, 0xAA, 0xAA,
                                           0x55, 0x55, 0xAA, 0xAA, 0x55, 0x55, 0xAA, 0xAA,
                                           0x55, 0x55, 0xAA, 0xAA, 0x55, 0x55, 0xAA, 0xAA,
                                           0x55, 0x55, 0xAA, 0xAA, 0x55, 0x55, 0xAA, 0xAA};
    cache.dpy = XtDisplay(w);
    // The root window serves as the drawable because this runs from button_initialize, when the
    // widget has no window yet. The result has depth 1, as a GC stipple must.
    cache.pm = XCreateBitmapFromData(XtDisplay(w), RootWindowOfScreen(XtScreen(w)),
                                     reinterpret_cast<const char *>(bits), 16, 16);
  }
  return cache.pm;
}

// ---- push button

void
button_preferred(Widget w, int *pw, int *ph)
{
  // The margin counts on both sides in the width but once in the height. With a facet of 2, a
  // margin of 5, a font 14 high and a label 40 wide, this gives 2 * (2 + 5) + 40 = 54 by 14 + 4 +
  // 5 = 23.
  ButtonPart &b = bp(w);
  *pw = 2 * (b.facet_width + b.margin) + str_width(b.font, b.label);
  *ph = font_height(b.font) + 2 * b.facet_width + b.margin;
}

// Fetches the GC for normal text from Xt's shared pool. It does not release an earlier one, so a
// caller that replaces the GC must do that first, as button_set_values does. GCs from XtGetGC are
// shared and must not be modified.
void
button_gc(Widget w)
{
  ButtonPart &b = bp(w);
  // Left uninitialised on purpose: Xt reads just the members named in the mask.
  XGCValues v;
  XtGCMask mask = GCForeground | GCBackground;
  v.foreground = b.writing_color;
  v.background = w->core.background_pixel;
  // Without a font the GCFont bit stays off, and the GC keeps the server's default font.
  if (b.font) {
    v.font = b.font->fid;
    mask |= GCFont;
  }
  b.writing_GC = XtGetGC(w, mask, &v);
}

void
button_redraw(Widget w)
{
  // Setters such as VyxButtonSetLabel may be called before the window exists. The new state is
  // then just stored, and the first expose paints it.
  if (!XtIsRealized(w))
    return;
  ButtonPart &b = bp(w);
  Display *dpy = XtDisplay(w);
  int W = w->core.width, H = w->core.height;
  // Comes first, so that the pixmap or the label ends up on top of the filled face.
  VyxFill3DRectangle(dpy, XtWindow(w), b.border, 0, 0, W, H, b.facet_width, b.button_down ? 1 : 0);
  // A pixmap takes precedence over the label. It is copied unscaled from its top left corner into
  // the area inside the facets: a 40 by 30 button with a facet of 2 shows 36 by 26 pixels of it at
  // (2, 2).
  if (b.pixmap) {
    int pw = W - 2 * b.facet_width, ph = H - 2 * b.facet_width;
    // Facets can use up a very small button; a negative size cast to unsigned would become a huge
    // copy.
    if (pw > 0 && ph > 0)
      XCopyArea(dpy, b.pixmap, XtWindow(w), b.writing_GC, 0, 0, unsigned(pw), unsigned(ph),
                b.facet_width, b.facet_width);
    return;
  }
  if (!b.label || !*b.label)
    return;
  int n = int(strlen(b.label));
  int tw = xtk_text_width(b.font, b.label, n);
  int x = W / 2 - tw / 2;
  // Baseline that centres the font's full height. With ascent 11, descent 3 and H = 24 it is 7 +
  // 12 - 3 = 16, so the text spans 5 to 19 and leaves 5 pixels above and below.
  int y = font_height(b.font) / 2 + H / 2 - font_descent(b.font);
  XDrawString(dpy, XtWindow(w), XtIsSensitive(w) ? b.writing_GC : b.insense_GC, x, y, b.label, n);
}

// ---- toggle

void
toggle_preferred(Widget w, int *pw, int *ph)
{
  // The indicator is a square as high as the font, or the pixmap plus 4 pixels each way for the
  // two nested frame lines that toggle_draw puts around it.
  auto &t = tp(w);
  int th = font_height(t.font), tw = str_width(t.font, t.text);
  if (t.type == 2 && t.pixmap) {
    *pw = 2 * t.margin + tw + t.space + t.pwidth + 4;
    *ph = 2 * t.margin + std::max(th, t.pheight + 4);
  } else {
    *pw = 2 * t.margin + tw + t.space + th;
    *ph = 2 * t.margin + th;
  }
}

// Draws text and indicator from the current state without clearing anything first, so the state
// change must be visible in what is drawn over the old picture.
void
toggle_draw(Widget w)
{
  if (!XtIsRealized(w))
    return;
  auto &t = tp(w);
  Display *dpy = XtDisplay(w);
  Window win = XtWindow(w);
  int H = w->core.height, th = font_height(t.font);
  bool pix = t.type == 2 && t.pixmap;
  // The text starts to the right of the indicator, whose place depends on whether a pixmap is
  // shown.
  int x = pix ? t.margin + t.pwidth + t.space + 2 : t.margin + th + t.space;
  int y = th / 2 + H / 2 - font_descent(t.font);
  if (t.text)
    XDrawString(dpy, win, t.writing_GC, x, y, t.text, int(strlen(t.text)));
  if (pix) {
    int py = H / 2 - t.pheight / 2;
    XCopyArea(dpy, t.pixmap, win, t.writing_GC, 0, 0, unsigned(t.pwidth), unsigned(t.pheight),
              t.margin + 2, py);
    // The frame is always drawn: in the writing colour when selected, in the background colour
    // otherwise. The second case is what wipes the frame of a toggle that has just been cleared.
    GC g = t.selected ? t.writing_GC : t.highlight_GC;
    // XDrawRectangle covers one pixel more than the size it is given. With a margin of 5 and a
    // pixmap 16 wide, the pixmap fills columns 7 to 22, the inner frame runs from 6 to 23 and the
    // outer from 5 to 24.
    XDrawRectangle(dpy, win, g, t.margin, py - 2, unsigned(t.pwidth + 3), unsigned(t.pheight + 3));
    XDrawRectangle(dpy, win, g, t.margin + 1, py - 1, unsigned(t.pwidth + 1),
                   unsigned(t.pheight + 1));
  } else if (t.type == 0) {
    // Left, bottom, right and top corner. For a font height of 14, a margin of 5 and H = 24 they
    // are (5, 12), (12, 19), (19, 12) and (12, 5).
    XPoint p[4] = {{short(t.margin), short(H / 2)},
                   {short(t.margin + th / 2), short(H / 2 + th / 2)},
                   {short(t.margin + th), short(H / 2)},
                   {short(t.margin + th / 2), short(H / 2 - th / 2)}};
    VyxFill3DDiamond(dpy, win, t.border, p, t.facet_width, t.selected ? 1 : 0);
  } else {
    // One pixel smaller on each side than the square that toggle_preferred reserves.
    VyxFill3DRectangle(dpy, win, t.border, t.margin + 1, H / 2 - th / 2 + 1, th - 2, th - 2,
                       t.facet_width, t.selected ? 1 : 0);
  }
}

// ---- toggle box

Cardinal
num_kids(Widget w)
{
  return reinterpret_cast<CompositeWidget>(w)->composite.num_children;
}

Widget
kid(Widget w, int i)
{
  return reinterpret_cast<CompositeWidget>(w)->composite.children[i];
}

// Type 0 is the exclusive kind, where choosing one toggle clears the previous one. In boxes of
// other types the toggles are independent.
bool
is_radio(Widget box)
{
  return xp(box).type == 0;
}

// Arranges the toggles by their preferred sizes and then asks for a box that just holds them. It
// runs from box_change_managed; box_resize_layout handles the opposite case, where the size of the
// box is given.
void
box_natural_layout(Widget w)
{
  auto &b = xp(w);
  int n = int(num_kids(w));
  // Inset of the first toggle from both edges.
  int x = b.facet_width + b.margin, y = x;
  if (n == 0)
    return;
  // Two passes are needed: the common width is known only after all toggles have been asked for
  // theirs.
  if (b.orientation == 2) {
    int widest = 0;
    for (int i = 0; i < n; ++i) {
      XtWidgetGeometry pref{};
      // A null request asks the child for its preferred size, which toggle_query_geometry
      // supplies.
      XtQueryGeometry(kid(w, i), nullptr, &pref);
      widest = std::max(widest, int(pref.width));
    }
    for (int i = 0; i < n; ++i) {
      Widget c = kid(w, i);
      // Gives the toggles one common width while each keeps its own height. The width is held at 1
      // or more because X does not accept windows of size zero.
      XtConfigureWidget(c, Position(x), Position(y), Dimension(std::max(widest, 1)), c->core.height,
                        0);
      y += c->core.height + b.space;
    }
    // After the loop y includes one space too many, which is taken off again. With an inset of 5,
    // a space of 2 and three toggles 14 high, y ends at 53 and the height is 53 + 5 - 2 = 56.
    xtk_take_size(w, 2 * x + widest, y + x - b.space);
  } else {
    // In a row the roles swap: a common height, with each toggle keeping its width.
    int tallest = 0;
    for (int i = 0; i < n; ++i) {
      XtWidgetGeometry pref{};
      XtQueryGeometry(kid(w, i), nullptr, &pref);
      tallest = std::max(tallest, int(pref.height));
    }
    int cx = x;
    for (int i = 0; i < n; ++i) {
      Widget c = kid(w, i);
      XtConfigureWidget(c, Position(cx), Position(y), c->core.width,
                        Dimension(std::max(tallest, 1)), 0);
      cx += c->core.width + b.space;
    }
    xtk_take_size(w, 2 * y + cx - b.space, 2 * y + tallest);
  }
}

// Fits the toggles into the size the box has been given. It starts from their current sizes, not
// their preferred ones, so a size set by an earlier pass carries over into the next.
void
box_resize_layout(Widget w)
{
  auto &b = xp(w);
  int n = int(num_kids(w));
  if (n == 0)
    return;
  int fw = b.facet_width, m = b.margin;
  int width = w->core.width, height = w->core.height;
  if (b.orientation == 2) {
    // W is the widest toggle, S the sum of the heights.
    int W = 0, S = 0;
    for (int i = 0; i < n; ++i) {
      W = std::max(W, int(kid(w, i)->core.width));
      S += kid(w, i)->core.height;
    }
    int x = width / 2 - W / 2;
    // The column is centred unless that would push it into the facet; then it is pinned one pixel
    // inside and narrowed. With width 50, W = 60 and a facet of 2, x would be -5, so x becomes 3
    // and W 44.
    if (x < fw + 1) {
      x = fw + 1;
      W = width - 2 * (fw + 1);
    }
    int y, gap;
    bool squeeze = false;
    // First choice: facets, margins and toggles all fit, and the rest goes between the toggles.
    // With height 100, facet 2, margin 5 and three toggles of 20, y is 7 and the gap (100 - 14 -
    // 60) / 2 = 13; the last toggle ends at 93, again 7 from the edge.
    if (2 * (fw + m) + S < height) {
      y = fw + m;
      // A single toggle has no gap between neighbours, so it is treated apart to avoid dividing by
      // zero. It stays at the top margin, and its gap has no effect.
      gap = n == 1 ? height - 2 * (fw + m) - S : (height - 2 * (fw + m) - S) / (n - 1);
    } else if (2 * fw + S < height) {
      // The margins no longer fit, so the room left is shared evenly, including the space above
      // and below. At height 70 the same three toggles get (70 - 60 - 4) / 4 = 1 pixel each,
      // starting at y = 3.
      gap = (height - S - 2 * fw) / (n + 1);
      y = fw + gap;
    } else {
      // Not even the bare toggles fit: they touch each other and are cut to equal heights.
      gap = 0;
      y = fw;
      squeeze = true;
    }
    // At height 50 with a facet of 2, three toggles get 46 / 3 = 15 pixels each and one pixel is
    // left over at the bottom. The early return for n == 0 keeps this division valid.
    int squeezed = (height - 2 * fw) / n;
    for (int i = 0; i < n; ++i) {
      Widget c = kid(w, i);
      int h = squeeze ? squeezed : c->core.height;
      XtConfigureWidget(c, Position(x), Position(y), Dimension(std::max(W, 1)),
                        Dimension(std::max(h, 1)), 0);
      y += h + gap;
    }
  } else {
    int S = 0, H = 0;
    for (int i = 0; i < n; ++i) {
      S += kid(w, i)->core.width;
      H = std::max(H, int(kid(w, i)->core.height));
    }
    int x, gap;
    if (2 * (fw + m) + S < width) {
      // Trial gap with the margins kept. It is used when it comes out smaller than the margin;
      // otherwise the toggles are spread evenly over the whole row.
      gap = n == 1 ? 0 : (width - S - 2 * (fw + m)) / (n - 1);
      if (gap < m) {
        // With width 80, facet 2, margin 5 and three toggles of 20, the trial gap is (80 - 60 -
        // 14) / 2 = 3, so the toggles start at 7, 30 and 53.
        x = fw + m;
      } else {
        // At width 100 the trial gap is 13, which is more than the margin, so it is recomputed as
        // (100 - 60 - 4) / 4 = 9 and the toggles start at 11, 40 and 69.
        gap = (width - S - 2 * fw) / (n + 1);
        x = fw + gap;
      }
    } else if (2 * fw + S < width) {
      gap = (width - S - 2 * fw) / (n + 1);
      x = fw + gap;
    } else {
      // Widths are not squeezed in a row, unlike heights in a column: toggles that do not fit run
      // past the right edge.
      gap = 0;
      x = fw;
    }
    int y = 0;
    // Toggles lower than the box are centred; otherwise they are all cut to the height of the box.
    if (H < height)
      y = height / 2 - H / 2;
    else
      H = height;
    for (int i = 0; i < n; ++i) {
      Widget c = kid(w, i);
      XtConfigureWidget(c, Position(x), Position(y), c->core.width, Dimension(std::max(H, 1)), 0);
      x += c->core.width + gap;
    }
  }
}

} // namespace

extern "C" {

// ---- push button methods and actions

static void
button_initialize(Widget, Widget nw, ArgList, Cardinal *)
{
  ButtonPart &b = bp(nw);
  // The border is derived from the background colour of this moment; after a change of colour
  // VyxButtonResetFacets has to rebuild it.
  b.border = VyxGet3DBorder(nw, nw->core.background_pixel, b.shade_prcnt);
  const char *label = b.label ? b.label : XtName(nw);
  // The resource points at the caller's string. The private copy lets VyxButtonSetLabel overwrite
  // it and button_destroy free it.
  b.label = xtk_strdup(label);
  // Counts the terminating zero, as does the comparison in VyxButtonSetLabel.
  b.label_room = int(strlen(label)) + 1;
  button_gc(nw);
  XGCValues v;
  // FillStippled makes XDrawString paint just the pixels where the stipple has a set bit, which
  // thins out the label of an insensitive button.
  XtGCMask mask = GCForeground | GCBackground | GCFillStyle | GCStipple;
  v.foreground = b.writing_color;
  v.background = nw->core.background_pixel;
  v.fill_style = FillStippled;
  v.stipple = stipple_for(nw);
  if (b.font) {
    v.font = b.font->fid;
    mask |= GCFont;
  }
  b.insense_GC = XtGetGC(nw, mask, &v);
  int pw, ph;
  button_preferred(nw, &pw, &ph);
  // A size given by the creator wins; zero means that none was given. Xt rejects widgets of size
  // zero, hence the minimum of 1.
  if (nw->core.width == 0)
    nw->core.width = Dimension(std::max(pw, 1));
  if (nw->core.height == 0)
    nw->core.height = Dimension(std::max(ph, 1));
  b.in_button = b.button_down = 0;
}

// Gives back what button_initialize acquired. The pixmap and the font came from outside and are
// left alone.
static void
button_destroy(Widget w)
{
  ButtonPart &b = bp(w);
  VyxFree3DBorder(w, b.border);
  XtReleaseGC(w, b.writing_GC);
  XtReleaseGC(w, b.insense_GC);
  xtk_free(b.label);
  b.label = nullptr;
  XtRemoveAllCallbacks(w, XtNcallback);
}

static void
button_expose(Widget w, XEvent *, Region)
{
  button_redraw(w);
}

static Boolean
button_set_values(Widget cur, Widget, Widget nw, ArgList, Cardinal *)
{
  Boolean redraw = False;
  // XtIsSensitive also takes the ancestors into account, while core.sensitive is the button's own
  // flag; a change in either asks for a redraw.
  if (XtIsSensitive(cur) != XtIsSensitive(nw) || cur->core.sensitive != nw->core.sensitive)
    redraw = True;
  if (bp(cur).font != bp(nw).font) {
    // The new record starts as a copy of the current one, so it still holds the GC made with the
    // old font. It must be released before button_gc overwrites it.
    XtReleaseGC(nw, bp(nw).writing_GC);
    button_gc(nw);
    redraw = True;
  }
  // On True, Xt clears the window and the resulting expose event leads to button_redraw; nothing
  // is drawn here.
  return redraw;
}

static XtGeometryResult
button_query_geometry(Widget w, XtWidgetGeometry *request, XtWidgetGeometry *answer)
{
  int pw, ph;
  button_preferred(w, &pw, &ph);
  return xtk_answer_preferred(w, pw, ph, request, answer);
}

static void
act_btn_down(Widget w, XEvent *, String *, Cardinal *)
{
  bp(w).button_down = 1;
  button_redraw(w);
}

// Ends a press and reports it, but only if the pointer is still inside, so the user can cancel by
// moving off the button before releasing. The redraw comes after the callbacks, so the button
// keeps its pressed look while they run.
static void
act_btn_up(Widget w, XEvent *event, String *, Cardinal *)
{
  ButtonPart &b = bp(w);
  b.button_down = 0;
  if (b.in_button == 1 && XtHasCallbacks(w, XtNcallback) == XtCallbackHasSome) {
    // Static, so the next release of any push button overwrites it: a callback must copy the
    // values it wants to keep.
    static VyxButtonCallbackRec rec;
    // Position as a fraction of the size, e.g. x = 30 in a button 120 wide gives 0.25. The event
    // is read as a button event without a check, so this action must be bound to button events.
    rec.x_norm = float(event->xbutton.x) / float(std::max<int>(w->core.width, 1));
    rec.y_norm = float(event->xbutton.y) / float(std::max<int>(w->core.height, 1));
    XtCallCallbacks(w, XtNcallback, &rec);
  }
  button_redraw(w);
}

// in_button follows the crossing events and is what act_btn_up tests at release.
static void
act_enter(Widget w, XEvent *, String *, Cardinal *)
{
  bp(w).in_button = 1;
}

static void
act_leave(Widget w, XEvent *, String *, Cardinal *)
{
  bp(w).in_button = 0;
}

// ---- toggle methods and actions

static void
toggle_initialize(Widget, Widget nw, ArgList, Cardinal *)
{
  auto &t = tp(nw);
  // Settled before anything depends on the type, since it decides which GC and border are created
  // below.
  if (t.type == 2 && !t.pixmap)
    t.type = 1;
  t.text = xtk_strdup(t.text ? t.text : XtName(nw));
  XGCValues v;
  XtGCMask mask = GCFunction | GCForeground;
  v.function = GXcopy;
  v.foreground = t.writing_color;
  if (t.font) {
    v.font = t.font->fid;
    mask |= GCFont;
  }
  t.writing_GC = XtGetGC(nw, mask, &v);
  t.highlight_GC = nullptr;
  t.border = nullptr;
  t.pwidth = t.pheight = 0;
  if (t.type == 2) {
    // Same GC values but in the background colour, so drawing the frame with it makes the frame
    // disappear.
    v.foreground = nw->core.background_pixel;
    t.highlight_GC = XtGetGC(nw, mask, &v);
    Window root;
    int x, y;
    unsigned pw = 0, ph = 0, bw, depth;
    // XGetGeometry returns zero on failure, and the size then stays 0 by 0. The size must be known
    // before toggle_preferred is called, which uses it.
    if (XGetGeometry(XtDisplay(nw), t.pixmap, &root, &x, &y, &pw, &ph, &bw, &depth)) {
      t.pwidth = int(pw);
      t.pheight = int(ph);
    }
  } else {
    t.border = VyxGet3DBorder(nw, nw->core.background_pixel, t.shade_prcnt);
  }
  int pw, ph;
  toggle_preferred(nw, &pw, &ph);
  if (nw->core.width == 0)
    nw->core.width = Dimension(std::max(pw, 1));
  if (nw->core.height == 0)
    nw->core.height = Dimension(std::max(ph, 1));
  // Keeps thin indicators recognisable: with a font 13 high the square is 11 pixels wide, so
  // facets of 4 would leave 3 in the middle, while facets of 2 leave 7.
  if (font_height(t.font) <= 13 && t.facet_width > 2)
    t.facet_width = 2;
}

static void
toggle_destroy(Widget w)
{
  auto &t = tp(w);
  xtk_free(t.text);
  t.text = nullptr;
  XtReleaseGC(w, t.writing_GC);
  VyxFree3DBorder(w, t.border);
  // Freed for any type, so a pixmap passed to a toggle that does not show it is taken over as
  // well.
  if (t.pixmap)
    XFreePixmap(XtDisplay(w), t.pixmap);
  if (t.highlight_GC)
    XtReleaseGC(w, t.highlight_GC);
  XtRemoveAllCallbacks(w, XtNcallback);
}

static void
toggle_expose(Widget w, XEvent *, Region)
{
  toggle_draw(w);
}

static XtGeometryResult
toggle_query_geometry(Widget w, XtWidgetGeometry *request, XtWidgetGeometry *answer)
{
  int pw, ph;
  toggle_preferred(w, &pw, &ph);
  return xtk_answer_preferred(w, pw, ph, request, answer);
}

// Flips the state first, so the callbacks receive the new value, passed as an integer in the call
// data pointer. Drawing comes last, so a correction made by a callback, such as box_toggle_pressed
// setting the toggle again, is what ends up on the screen.
static void
act_toggle_up(Widget w, XEvent *, String *, Cardinal *)
{
  auto &t = tp(w);
  t.selected = !t.selected;
  if (XtHasCallbacks(w, XtNcallback) == XtCallbackHasSome)
    XtCallCallbacks(w, XtNcallback, reinterpret_cast<XtPointer>(intptr_t(t.selected)));
  toggle_draw(w);
}

// ---- toggle box

static void
box_toggle_pressed(Widget t, XtPointer client, XtPointer)
{
  Widget box = XtParent(t);
  int i = int(reinterpret_cast<intptr_t>(client));
  auto &b = xp(box);
  // The toggle has already flipped itself in act_toggle_up. Pressing the chosen one has thus
  // turned it off, and it must be turned on again; a different one is already on, so just the
  // previous choice is cleared.
  if (is_radio(box)) {
    if (i == b.selected) {
      VyxToggleSelect(t, 1);
    } else {
      // The starting index comes from a resource and may lie outside the list, in which case there
      // is nothing to clear.
      if (b.selected >= 0 && b.selected < int(num_kids(box)))
        VyxToggleSelect(kid(box, b.selected), 0);
      b.selected = i;
    }
  }
  // Reports the index of the pressed toggle, not its new state, and does so for a repeated press
  // too. In a radio box the selection is already up to date here, so a callback can call
  // VyxTogBoxSelected.
  if (XtHasCallbacks(box, XtNcallback) == XtCallbackHasSome)
    XtCallCallbacks(box, XtNcallback, reinterpret_cast<XtPointer>(intptr_t(i)));
}

static void
box_initialize(Widget, Widget nw, ArgList, Cardinal *)
{
  auto &b = xp(nw);
  b.border = VyxGet3DBorder(nw, nw->core.background_pixel, b.shade_prcnt);
  // Toggles are created in list order, so the index handed to box_toggle_pressed is also the child
  // index that kid() expects.
  for (int i = 0; b.list && b.list[i]; ++i) {
    Arg a[5];
    Cardinal n = 0;
    // The counter is advanced in a separate statement because the XtSetArg macro may evaluate its
    // first argument twice.
    XtSetArg(a[n], "vyxMargin", 0);
    ++n;
    XtSetArg(a[n], "vyxText", b.list[i]);
    ++n;
    XtSetArg(a[n], "vyxFont", b.font);
    ++n;
    XtSetArg(a[n], "vyxToggleType", b.type);
    ++n;
    // A starting selection applies to radio boxes alone; in other boxes the toggles all begin
    // cleared, and VyxTogBoxSet can set them afterwards.
    XtSetArg(a[n], "vyxSelected", is_radio(nw) && i == b.selected ? 1 : 0);
    ++n;
    Widget t = XtCreateManagedWidget("", vyxToggleWidgetClass, nw, a, n);
    XtAddCallback(t, XtNcallback, box_toggle_pressed, reinterpret_cast<XtPointer>(intptr_t(i)));
  }
  // Just a valid starting size. Xt holds back change_managed until the box is realized, and
  // box_natural_layout then asks for the real one.
  if (nw->core.width == 0)
    nw->core.width = 1;
  if (nw->core.height == 0)
    nw->core.height = 1;
}

static void
box_destroy(Widget w)
{
  VyxFree3DBorder(w, xp(w).border);
  xp(w).border = nullptr;
  XtRemoveAllCallbacks(w, XtNcallback);
}

static void
box_resize(Widget w)
{
  box_resize_layout(w);
}

static void
box_expose(Widget w, XEvent *, Region)
{
  if (!XtIsRealized(w))
    return;
  auto &b = xp(w);
  VyxFill3DRectangle(XtDisplay(w), XtWindow(w), b.border, 0, 0, w->core.width, w->core.height,
                     b.facet_width, b.relief);
}

static XtGeometryResult
box_query_geometry(Widget w, XtWidgetGeometry *request, XtWidgetGeometry *answer)
{
  // The current size is given as the preferred one.
  return xtk_answer_preferred(w, w->core.width, w->core.height, request, answer);
}

// Turns down size requests made by the children. Both container classes here use it, so the sizes
// of the children are decided by the layout functions alone.
static XtGeometryResult
refuse_geometry(Widget, XtWidgetGeometry *, XtWidgetGeometry *)
{
  return XtGeometryNo;
}

static void
box_change_managed(Widget w)
{
  box_natural_layout(w);
}

// ---- two-choice switch

static void
bool_choose(Widget half, XtPointer client, XtPointer)
{
  Widget w = XtParent(half);
  auto &o = op(w);
  int k = int(reinterpret_cast<intptr_t>(client));
  // Pressing the half that is already chosen changes nothing and is not reported.
  if (k == o.set)
    return;
  // Updated before the callbacks run, so they see the new choice in the widget as well as in the
  // call data.
  o.set = k;
  XtVyxCommandUnset(k ? o.first : o.second);
  XtVyxCommandSet(k ? o.second : o.first);
  if (XtHasCallbacks(w, XtNcallback) == XtCallbackHasSome)
    XtCallCallbacks(w, XtNcallback, reinterpret_cast<XtPointer>(intptr_t(k)));
}

static void bool_layout(Widget w);

static void
bool_initialize(Widget, Widget nw, ArgList, Cardinal *)
{
  auto &o = op(nw);
  Widget half[2];
  const char *names[2] = {"first", "second"};
  const char *labels[2] = {o.first_label, o.second_label};
  for (int k = 0; k < 2; ++k) {
    Arg a[2];
    XtSetArg(a[0], "vyxLabel", labels[k]);
    // A half must not drop its set look after notifying, because that look shows the current
    // choice; bool_choose unsets it when the other half is pressed.
    XtSetArg(a[1], "vyxUnsetOnNotify", False);
    half[k] = XtCreateManagedWidget(names[k], vyxCommandWidgetClass, nw, a, 2);
    XtAddCallback(half[k], XtNcallback, bool_choose, reinterpret_cast<XtPointer>(intptr_t(k)));
  }
  o.first = half[0];
  o.second = half[1];
  // At least 1, so the sum that bool_layout divides by cannot be zero.
  o.first_width = std::max<Dimension>(o.first->core.width, 1);
  o.second_width = std::max<Dimension>(o.second->core.width, 1);
  if (nw->core.width == 0)
    nw->core.width = Dimension(o.first->core.width + o.second->core.width);
  if (nw->core.height == 0)
    nw->core.height = o.first->core.height;
  bool_layout(nw);
  XtVyxCommandSet(o.set ? o.second : o.first);
}

// The two halves share the whole cell side by side, each as wide as its label asks in
// proportion, both as high as the cell.
static void
bool_layout(Widget w)
{
  auto &o = op(w);
  // There is nothing to lay out until both halves exist.
  if (!o.first || !o.second)
    return;
  // A width of at least 2 leaves one pixel for each half and keeps the clamp range 1 to W - 1
  // valid.
  const int W = std::max<int>(w->core.width, 2), H = std::max<int>(w->core.height, 1);
  // With W = 200 and label widths of 30 and 50, the first half gets 200 * 30 / 80 = 75 and the
  // second the remaining 125. The product is taken in long because two 16-bit sizes multiplied can
  // exceed an int.
  int w1 = int(long(W) * o.first_width / (o.first_width + o.second_width));
  w1 = std::clamp(w1, 1, W - 1);
  XtConfigureWidget(o.first, 0, 0, Dimension(w1), Dimension(H), 0);
  // The second half takes the remainder instead of its own rounded share, so the two always fill W
  // exactly.
  XtConfigureWidget(o.second, Position(w1), 0, Dimension(W - w1), Dimension(H), 0);
}

static void
bool_resize(Widget w)
{
  bool_layout(w);
}

static void
bool_destroy(Widget w)
{
  XtRemoveAllCallbacks(w, XtNcallback);
}

// Lets a program move the choice through XtSetValues; the switch's callbacks are not called from
// here. It returns False because the change shows in the two halves, not in the switch's own
// window.
static Boolean
bool_set_values(Widget cur, Widget, Widget nw, ArgList, Cardinal *)
{
  auto &o = op(nw);
  if (op(cur).set != o.set) {
    XtVyxCommandUnset(o.set ? o.first : o.second);
    XtVyxCommandSet(o.set ? o.second : o.first);
  }
  return False;
}

// Does nothing: bool_initialize lays the halves out itself, and bool_resize does so from then on.
static void
bool_change_managed(Widget)
{}

} // extern "C"

namespace {

XtActionsRec button_actions[] = {
    {(char *)"btnDown", act_btn_down},
    {(char *)"btnUp", act_btn_up},
    {(char *)"enterWindow", act_enter},
    {(char *)"leaveWindow", act_leave},
};
// The crossing events are needed as well as the button events: without them in_button would stay 0
// and a release would never call the callbacks.
char button_translations[] = "<Btn1Down>:\tbtnDown()\n<Btn1Up>:\tbtnUp()\n"
                             "<EnterWindow>:\tenterWindow()\n<LeaveWindow>:\tleaveWindow()";

// The name btnUp is used by the push button too. Xt looks in the widget's own class first, so the
// two do not clash.
XtActionsRec toggle_actions[] = {{(char *)"btnUp", act_toggle_up}};
char toggle_translations[] = "<Btn1Up>:\tbtnUp()";

// Class records must repeat the parts of the superclass in order. The dummy member is there
// because a class part of its own cannot be an empty struct in C.
struct SimpleClassRec {
  CoreClassPart core_class;
  struct {
    int empty;
  } own;
};

// For containers the composite part has to follow the core part directly, since Xt reads the
// geometry and child methods from there.
struct CompClassRec {
  CoreClassPart core_class;
  CompositeClassPart composite_class;
  struct {
    int empty;
  } own;
};

} // namespace

// The initialisers are positional and must stay in the order of CoreClassPart.
// XtExposeCompressSeries merges a series of expose events into one call, which suits the expose
// methods here: they ignore the region and repaint everything.
#define CORE_CLASS(super, name, size, init, acts, nacts, res, nres, destroy, resize, expose, setv, \
                   tm, qg)                                                                         \
  {                                                                                                \
    /* superclass */ reinterpret_cast<WidgetClass>(super), /* class_name */ (char *)name,          \
        /* widget_size */ sizeof(size), /* class_initialize */ nullptr,                            \
        /* class_part_initialize */ nullptr, /* class_inited */ False, /* initialize */ init,      \
        /* initialize_hook */ nullptr, /* realize */ XtInheritRealize, /* actions */ acts,         \
        /* num_actions */ nacts, /* resources */ res, /* num_resources */ nres,                    \
        /* xrm_class */ NULLQUARK, /* compress_motion */ True,                                     \
        /* compress_exposure */ XtExposeCompressSeries, /* compress_enterleave */ True,            \
        /* visible_interest */ False, /* destroy */ destroy, /* resize */ resize,                  \
        /* expose */ expose, /* set_values */ setv, /* set_values_hook */ nullptr,                 \
        /* set_values_almost */ XtInheritSetValuesAlmost, /* get_values_hook */ nullptr,           \
        /* accept_focus */ nullptr, /* version */ XtVersion, /* callback_private */ nullptr,       \
        /* tm_table */ tm, /* query_geometry */ qg,                                                \
        /* display_accelerator */ XtInheritDisplayAccelerator, /* extension */ nullptr             \
  }

// No resize method is needed, because button_redraw works out all positions from the current size.
static SimpleClassRec vyxButtonClassRec = {CORE_CLASS(&widgetClassRec,
                                                      "VyxButton",
                                                      ButtonRec,
                                                      button_initialize,
                                                      button_actions,
                                                      XtNumber(button_actions),
                                                      button_resources,
                                                      XtNumber(button_resources),
                                                      button_destroy,
                                                      nullptr,
                                                      button_expose,
                                                      button_set_values,
                                                      button_translations,
                                                      button_query_geometry),
                                           {0}};

// There is no set_values method, so XtSetValues on the toggle's own resources stores the values
// without asking for a redraw. Use VyxToggleSelect to change the state visibly.
static SimpleClassRec vyxToggleClassRec = {CORE_CLASS(&widgetClassRec,
                                                      "VyxToggle",
                                                      ToggleRec,
                                                      toggle_initialize,
                                                      toggle_actions,
                                                      XtNumber(toggle_actions),
                                                      toggle_resources,
                                                      XtNumber(toggle_resources),
                                                      toggle_destroy,
                                                      nullptr,
                                                      toggle_expose,
                                                      nullptr,
                                                      toggle_translations,
                                                      toggle_query_geometry),
                                           {0}};

// The box has no actions or translations of its own: presses go to the toggles and reach the box
// through box_toggle_pressed.
static CompClassRec vyxTogBoxClassRec = {CORE_CLASS(&compositeClassRec,
                                                    "VyxTogBox",
                                                    TogBoxRec,
                                                    box_initialize,
                                                    nullptr,
                                                    0,
                                                    togbox_resources,
                                                    XtNumber(togbox_resources),
                                                    box_destroy,
                                                    box_resize,
                                                    box_expose,
                                                    nullptr,
                                                    nullptr,
                                                    box_query_geometry),
                                         {
                                             /* geometry_manager */ refuse_geometry,
                                             /* change_managed */ box_change_managed,
                                             /* insert_child */ XtInheritInsertChild,
                                             /* delete_child */ XtInheritDeleteChild,
                                             /* extension */ nullptr,
                                         },
                                         {0}};

// Without a query_geometry method, Xt reports the current size of the switch as its preferred one.
static CompClassRec vyxBoolClassRec = {CORE_CLASS(&compositeClassRec,
                                                  "VyxBool",
                                                  BoolRec,
                                                  bool_initialize,
                                                  nullptr,
                                                  0,
                                                  bool_resources,
                                                  XtNumber(bool_resources),
                                                  bool_destroy,
                                                  bool_resize,
                                                  XtInheritExpose,
                                                  bool_set_values,
                                                  nullptr,
                                                  nullptr),
                                       {
                                           /* geometry_manager */ refuse_geometry,
                                           /* change_managed */ bool_change_managed,
                                           /* insert_child */ XtInheritInsertChild,
                                           /* delete_child */ XtInheritDeleteChild,
                                           /* extension */ nullptr,
                                       },
                                       {0}};

WidgetClass vyxButtonWidgetClass = reinterpret_cast<WidgetClass>(&vyxButtonClassRec);
WidgetClass vyxToggleWidgetClass = reinterpret_cast<WidgetClass>(&vyxToggleClassRec);
WidgetClass vyxTogBoxWidgetClass = reinterpret_cast<WidgetClass>(&vyxTogBoxClassRec);
WidgetClass vyxBoolWidgetClass = reinterpret_cast<WidgetClass>(&vyxBoolClassRec);

void
VyxButtonSetLabel(Widget button, const char *text)
{
  // A null text counts as an empty label. The button keeps its size, whatever the length of the
  // new text.
  ButtonPart &b = bp(button);
  const char *t = text ? text : "";
  int need = int(strlen(t)) + 1;
  // The buffer grows when needed and never shrinks. After "Open" (5 bytes), "Close" needs 6 and
  // gets a new buffer, which "OK" then reuses. The old text is not carried over, as it is about to
  // be overwritten.
  if (need > b.label_room) {
    xtk_free(b.label);
    b.label = static_cast<char *>(utl_malloc(size_t(need)));
    b.label_room = need;
  }
  memcpy(b.label, t, size_t(need));
  button_redraw(button);
}

// To be called after the background colour or the shade percentage has changed, since the border
// keeps the colours it was made with.
void
VyxButtonResetFacets(Widget button)
{
  ButtonPart &b = bp(button);
  VyxFree3DBorder(button, b.border);
  b.border = VyxGet3DBorder(button, button->core.background_pixel, b.shade_prcnt);
  button_redraw(button);
}

// Sets the state without calling the callbacks, which is why box_toggle_pressed can use it without
// being called again itself. Before realization just the value is stored.
void
VyxToggleSelect(Widget toggle, int selected)
{
  tp(toggle).selected = selected;
  toggle_draw(toggle);
}

int
VyxToggleIsSelected(Widget toggle)
{
  return tp(toggle).selected;
}

// The meaning of the result depends on the type: the chosen index for a radio box, otherwise a bit
// mask. With toggles 0 and 2 on, the mask is 1 + 4 = 5.
int
VyxTogBoxSelected(Widget box)
{
  if (is_radio(box))
    return xp(box).selected;
  unsigned mask = 0;
  // The modulo keeps the shift within the width of the mask; from the 33rd toggle on, bits are
  // shared, so toggle 32 uses bit 0 again.
  for (Cardinal i = 0; i < num_kids(box); ++i)
    if (VyxToggleIsSelected(kid(box, int(i))))
      mask |= 1u << (i % 32);
  return int(mask);
}

// Takes the same kind of value that VyxTogBoxSelected returns. In a box of independent toggles, 5
// turns on toggles 0 and 2 and turns off the others below 32. The box's callbacks are not called.
void
VyxTogBoxSet(Widget box, int value)
{
  if (is_radio(box)) {
    VyxTogBoxChange(box, value, 1);
    return;
  }
  for (Cardinal i = 0; i < num_kids(box); ++i)
    VyxToggleSelect(kid(box, int(i)), (unsigned(value) >> (i % 32)) & 1u);
}

void
VyxTogBoxChange(Widget box, int item, int value)
{
  int n = int(num_kids(box));
  // Indexes outside the box are ignored, which also covers an empty box.
  if (item < 0 || item >= n)
    return;
  auto &b = xp(box);
  if (!is_radio(box)) {
    VyxToggleSelect(kid(box, item), value);
    return;
  }
  if (value) {
    // Clearing comes before setting, so choosing the toggle that is already chosen still leaves it
    // on.
    if (b.selected >= 0 && b.selected < n)
      VyxToggleSelect(kid(box, b.selected), 0);
    b.selected = item;
    VyxToggleSelect(kid(box, item), 1);
    return;
  }
  // Clearing a toggle that is not the chosen one leaves the selection as it is.
  if (item != b.selected) {
    VyxToggleSelect(kid(box, item), 0);
    return;
  }
  // A radio box always keeps one toggle set: with a single toggle, that one stays.
  if (n == 1)
    return;
  VyxToggleSelect(kid(box, item), 0);
  // The choice moves to the first other toggle: clearing 2 selects 0, and clearing 0 selects 1,
  // which exists because n is at least 2 here.
  b.selected = item == 0 ? 1 : 0;
  VyxToggleSelect(kid(box, b.selected), 1);
}
