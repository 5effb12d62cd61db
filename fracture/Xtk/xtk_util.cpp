// Helpers shared by the widget classes: geometry requests, strings, text sizes and graphics
// contexts, resource conversion, pointer focus and PostScript output.
#include "Xtk/xtk_int.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include <X11/Xlibint.h> // close hooks of a display connection
#undef min
#undef max

#include "Utl/utl_mm.h"

int
xtk_request_size(Widget cur, Widget nw, Dimension width, Dimension height)
{
  // The old size goes back first because the toolkit compares a request with the size in the
  // record. With the wanted size already there, the request would look like no change and the
  // parent would not be asked.
  nw->core.width = cur->core.width;
  nw->core.height = cur->core.height;
  if (width == cur->core.width && height == cur->core.height)
    return 1;
  Dimension gw = 0, gh = 0;
  XtGeometryResult r = XtMakeResizeRequest(nw, width, height, &gw, &gh);
  if (r == XtGeometryNo)
    return 0;
  // Almost changes nothing and returns a compromise in gw and gh. Asking again for exactly that
  // size is how the compromise is accepted.
  if (r == XtGeometryAlmost)
    XtMakeResizeRequest(nw, gw, gh, nullptr, nullptr);
  return 1;
}

void
xtk_propagate_to_parent(Widget w, XEvent *event)
{
  Widget parent = XtParent(w);
  if (!parent || !XtIsRealized(parent))
    return;
  // The caller's event stays untouched. Only the window field changes in the copy, so pointer
  // positions still count from the child's corner.
  XEvent copy = *event;
  copy.xany.window = XtWindow(parent);
  XtDispatchEvent(&copy);
}

char *
xtk_strdup(const char *s)
{
  if (!s)
    return nullptr;
  size_t n = strlen(s);
  char *c = static_cast<char *>(utl_malloc(n + 1));
  memcpy(c, s, n + 1);
  return c;
}

int
xtk_text_width(XFontStruct *font, const char *s, int n)
{
  if (!font || !s || n <= 0)
    return 0;
  return XTextWidth(font, s, n);
}

void
xtk_free(void *p)
{
  if (p)
    utl_free(p);
}

XtGeometryResult
xtk_grant_geometry(Widget child, const XtWidgetGeometry *request)
{
  XtGeometryMask mode = request->request_mode;
  if (mode & XtCWQueryOnly)
    return XtGeometryYes;
  if (mode & CWX)
    child->core.x = request->x;
  if (mode & CWY)
    child->core.y = request->y;
  if (mode & CWWidth)
    child->core.width = request->width;
  if (mode & CWHeight)
    child->core.height = request->height;
  if (mode & CWBorderWidth)
    child->core.border_width = request->border_width;
  return XtGeometryYes;
}

int
xtk_lower_copy(const char *s, char *buf, size_t room)
{
  if (!s)
    return 0;
  size_t n = strlen(s);
  // A string as long as the room is refused because its terminator needs a place too: 7 characters
  // fit in a room of 8, and 8 do not. The loop runs to i == n and so copies the terminator.
  if (n >= room)
    return 0;
  for (size_t i = 0; i <= n; ++i)
    buf[i] = static_cast<char>(tolower(static_cast<unsigned char>(s[i])));
  return 1;
}

Boolean
xtk_cvt_store_int(XrmValue *to, int value)
{
  // Static because its address may be handed out below; the next conversion overwrites it.
  static int result;
  result = value;
  if (to->addr) {
    if (to->size < sizeof(int)) {
      to->size = sizeof(int);
      return False;
    }
    *reinterpret_cast<int *>(to->addr) = value;
  } else {
    to->addr = reinterpret_cast<XPointer>(&result);
  }
  to->size = sizeof(int);
  return True;
}

XtGeometryResult
xtk_answer_preferred(
    Widget w, int width, int height, XtWidgetGeometry *request, XtWidgetGeometry *answer)
{
  // The answer is filled before the decision, so an Almost reply already carries the preferred
  // size.
  answer->request_mode = CWWidth | CWHeight;
  answer->width = Dimension(width);
  answer->height = Dimension(height);
  if ((request->request_mode & (CWWidth | CWHeight)) == (CWWidth | CWHeight) &&
      request->width == width && request->height == height)
    return XtGeometryYes;
  if (width == w->core.width && height == w->core.height)
    return XtGeometryNo;
  return XtGeometryAlmost;
}

void
xtk_take_size(Widget w, int width, int height)
{
  // X does not accept windows of zero width or height, hence the lower limit of 1.
  Dimension nw = Dimension(width < 1 ? 1 : width), nh = Dimension(height < 1 ? 1 : height);
  if (!XtIsManaged(w) || !XtParent(w)) {
    w->core.width = nw;
    w->core.height = nh;
    return;
  }
  Dimension gw, gh;
  if (XtMakeResizeRequest(w, nw, nh, &gw, &gh) == XtGeometryAlmost)
    XtMakeResizeRequest(w, gw, gh, nullptr, nullptr);
}

GC
xtk_text_gc(Widget w, Pixel fg, XFontStruct *font)
{
  XGCValues v;
  XtGCMask mask = GCForeground;
  v.foreground = fg;
  if (font) {
    v.font = font->fid;
    mask |= GCFont;
  }
  // Widgets that ask for equal values can share one GC, so a caller must not change it and must
  // give it back with XtReleaseGC.
  return XtGetGC(w, mask, &v);
}

bool
xtk_pointer_focus(XEvent *event)
{
  return event && (event->type == FocusIn || event->type == FocusOut) &&
         event->xfocus.detail == NotifyPointer;
}

void
xtk_ps_string(FILE *file, const char *text)
{
  fputc('(', file);
  for (const char *p = text ? text : ""; *p; ++p) {
    if (*p == '(' || *p == ')' || *p == '\\')
      fputc('\\', file);
    fputc(*p, file);
  }
  fputc(')', file);
}

const char *
xtk_ps_font(Display *dpy, XFontStruct *font, long *size)
{
  const char *name = "Times-Roman";
  unsigned long v;
  if (font && XGetFontProperty(font, XInternAtom(dpy, "FAMILY_NAME", False), &v)) {
    char *family = XGetAtomName(dpy, Atom(v));
    if (family) {
      if (!strcmp(family, "Courier"))
        name = "Courier";
      else if (!strcmp(family, "Helvetica"))
        name = "Helvetica";
      else if (!strcmp(family, "New Century Schoolbook"))
        name = "NewCenturySchlbk-Roman";
      XFree(family);
    }
  }
  if (font && XGetFontProperty(font, XInternAtom(dpy, "POINT_SIZE", False), &v))
    *size = long(v);
  return name;
}

int
xtk_font_height(XFontStruct *font)
{
  return font ? font->max_bounds.ascent + font->max_bounds.descent : 0;
}

const char *
xtk_decade_format(double value)
{
  float v = float(value);
  if (!std::isfinite(v))
    return nullptr;
  // Truncation goes toward zero: 250 gives 2 and "%6.1f", 5 and 0.5 both give 0 and "%6.3f", and
  // 0.05 gives -1 and "%5.3f". Zero is handled apart because it has no logarithm.
  double m = v == 0.0f ? -2.0 : std::trunc(std::log10(std::fabs(double(v))));
  static const char *const formats[] = {"%6.4f", "%5.3f", "%6.3f", "%6.2f", "%6.1f", "%7.1f"};
  if (m < -2.0 || m > 3.0)
    return nullptr;
  return formats[int(m) + 2];
}

void
xtk_configure(Widget child, int x, int y, int width, int height)
{
  XtConfigureWidget(child, Position(x), Position(y), Dimension(std::max(width, 1)),
                    Dimension(std::max(height, 1)), 0);
}

namespace {

// One entry per display connection this module has asked to be told about.
struct CloseHooks {
  Display *dpy;
  std::vector<void (*)(Display *)> drops;
};

std::vector<CloseHooks> &
close_hooks()
{
  static std::vector<CloseHooks> hooks;
  return hooks;
}

int
display_closing(Display *dpy, XExtCodes *)
{
  auto &hooks = close_hooks();
  for (size_t i = 0; i < hooks.size(); ++i) {
    if (hooks[i].dpy != dpy)
      continue;
    // The callbacks are moved out and the entry is erased before the first one runs, so the list
    // no longer knows the display and a callback may change it without disturbing this loop.
    std::vector<void (*)(Display *)> drops = std::move(hooks[i].drops);
    hooks.erase(hooks.begin() + long(i));
    for (auto drop : drops)
      drop(dpy);
    break;
  }
  return 0;
}

} // namespace

void
xtk_on_display_close(Display *dpy, void (*drop)(Display *))
{
  if (!dpy || !drop)
    return;
  auto &hooks = close_hooks();
  for (auto &h : hooks)
    if (h.dpy == dpy) {
      if (std::find(h.drops.begin(), h.drops.end(), drop) == h.drops.end())
        h.drops.push_back(drop);
      return;
    }
  // Xlib ties close hooks to an extension number. This call reserves a number on the client side,
  // once for each display in the list; if that fails, nothing is registered.
  XExtCodes *codes = XAddExtension(dpy);
  if (!codes)
    return;
  XESetCloseDisplay(dpy, codes->extension, display_closing);
  hooks.push_back({dpy, {drop}});
}
