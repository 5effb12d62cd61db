#include "Xtk/xtk_int.h"

#include <cstring>

#include "Utl/utl_mm.h"

int
xtk_request_size(Widget cur, Widget nw, Dimension width, Dimension height)
{
  nw->core.width = cur->core.width;
  nw->core.height = cur->core.height;
  if (width == cur->core.width && height == cur->core.height)
    return 1;
  Dimension gw = 0, gh = 0;
  XtGeometryResult r = XtMakeResizeRequest(nw, width, height, &gw, &gh);
  if (r == XtGeometryNo)
    return 0;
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
