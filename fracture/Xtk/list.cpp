// Faceted read-only lists with check marks, and the selector.
#include <X11/StringDefs.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Utl/utl_mm.h"
#include "Xtk/list_int.h"
#include "Xtk/xtk_int.h"

namespace {

ListRec *
lw(Widget w)
{
  return reinterpret_cast<ListRec *>(w);
}

SelectorRec *
sw(Widget w)
{
  return reinterpret_cast<SelectorRec *>(w);
}

char default_entry[] = "Default List";
char *default_list[] = {default_entry, nullptr};

XtResource list_resources[] = {
    {(char *)"vyxListHead", (char *)"VyxListHead", XtRString, sizeof(char *),
     XtOffsetOf(ListRec, list.list_head), XtRImmediate, nullptr},
    {(char *)"vyxList", (char *)"VyxList", XtRPointer, sizeof(char **),
     XtOffsetOf(ListRec, list.list), XtRImmediate, (XtPointer)default_list},
    {(char *)"vyxTextSpace", (char *)"vyxTextSpace", XtRDimension, sizeof(Dimension),
     XtOffsetOf(ListRec, list.text_space), XtRImmediate, (XtPointer)1},
    {(char *)"vyxCheckList", (char *)"vyxCheckList", XtRPointer, sizeof(char *),
     XtOffsetOf(ListRec, list.check_list), XtRImmediate, nullptr},
};

XtResource selector_resources[] = {
    {XtNcallback, XtCCallback, XtRCallback, sizeof(XtCallbackList),
     XtOffsetOf(SelectorRec, selector.callbacks), XtRCallback, nullptr},
};

// Twelve rows of two bytes. The side of 12 also stands as a plain number in mark_room,
// make_check_pixmap and draw_list, so a mark of another size needs all three changed.
const unsigned char check_bits[] = {0x00, 0x00, 0x00, 0x08, 0x00, 0x0C, 0x00, 0x0E,
                                    0x01, 0x07, 0x83, 0x03, 0xC7, 0x01, 0xEE, 0x00,
                                    0x7C, 0x00, 0x38, 0x00, 0x10, 0x00, 0x00, 0x00};

int
ascent(Widget w)
{
  XFontStruct *f = lw(w)->facet.vyx_font;
  return f ? f->max_bounds.ascent : 0;
}

int
descent(Widget w)
{
  XFontStruct *f = lw(w)->facet.vyx_font;
  return f ? f->max_bounds.descent : 0;
}

// Width kept free left of the entries: 13 pixels with the default text_space of 1. It depends on
// the table being present, not on a mark being set.
int
mark_room(const ListPart &l)
{
  return l.check_list ? l.text_space + 12 : 0;
}

// Stops at 65535, the largest value list_nstr can hold, so the cast never wraps and a longer list
// is cut there. A null list counts as 0 entries.
unsigned short
count_entries(char **list)
{
  unsigned n = 0;
  while (list && list[n] && n < 65535)
    ++n;
  return static_cast<unsigned short>(n);
}

// The caller owns the array and its strings and returns them through free_entries with the same
// count. The extra slot keeps the request non-zero when n is 0.
char **
copy_entries(char **list, unsigned short n)
{
  auto **c = static_cast<char **>(utl_calloc(size_t(n) + 1, sizeof(char *)));
  for (unsigned i = 0; i < n; ++i)
    c[i] = xtk_strdup(list[i]);
  return c;
}

void
free_entries(char **list, unsigned short n)
{
  if (!list)
    return;
  for (unsigned i = 0; i < n; ++i)
    utl_free(list[i]);
  utl_free(list);
}

// Copies by count because a zero byte is an ordinary unmarked entry, not an end. A table that is
// given must therefore hold at least n bytes.
char *
copy_marks(const char *marks, unsigned short n)
{
  auto *c = static_cast<char *>(utl_calloc(size_t(n) + 1, 1));
  if (marks)
    memcpy(c, marks, n);
  return c;
}

// Stores the size of the contents without the border. The mark column widens entries but not the
// heading. With ascent 10, descent 3 and text_space 1, a heading and four entries are 5 * 14 = 70
// high.
void
measure(Widget w)
{
  ListPart &l = lw(w)->list;
  XFontStruct *f = lw(w)->facet.vyx_font;
  int c = mark_room(l);
  int width = l.list_head ? xtk_text_width(f, l.list_head, int(strlen(l.list_head))) : 0;
  for (unsigned i = 0; i < l.list_nstr; ++i)
    width = std::max(width, c + xtk_text_width(f, l.list[i], int(strlen(l.list[i]))));
  l.list_width = Dimension(width + 2);
  int rows = l.list_nstr + (l.list_head ? 1 : 0);
  l.list_height = Dimension(rows * (ascent(w) + descent(w) + l.text_space));
}

// Turns the current size into drawing positions, so it has to follow a change of size or entries;
// the drawing functions and entry_at only read its results.
void
place(Widget w)
{
  ListRec *r = lw(w);
  ListPart &l = r->list;
  FacetPart &fp = r->facet;
  VyxXtProc ci = xtk_facet_class(XtClass(w))->compute_internals;
  if (ci)
    ci(w, &fp);
  int head_w = l.list_head ? xtk_text_width(fp.vyx_font, l.list_head, int(strlen(l.list_head))) : 0;
  l.list_head_x = Position((int(w->core.width) - head_w + 1) / 2);
  l.list_head_y = Position(fp.i_y + l.text_space + ascent(w));
  l.list_string_x = Position(fp.i_x + l.text_space + mark_room(l) + 1);
  // Baselines are one pitch apart and a heading takes the first row. With i_y 3, text_space 1,
  // ascent 10 and descent 3 the pitch is 14: the heading sits at 14 and the entries at 28, 42 and
  // so on; without a heading they start at 14.
  int pitch = l.text_space + ascent(w) + descent(w);
  for (unsigned i = 0; i < l.list_nstr; ++i)
    l.list_string_y[i] =
        Position(fp.i_y + (l.text_space + ascent(w)) + int(i + (l.list_head ? 1 : 0)) * pitch);
}

// Returns early when the pixmap exists, so creation and list_set_values can both call it without
// losing the first one.
void
make_check_pixmap(Widget w)
{
  ListPart &l = lw(w)->list;
  if (!l.check_list || l.check_pmap)
    return;
  Display *dpy = XtDisplay(w);
  l.check_pmap = XCreatePixmapFromBitmapData(
      dpy, RootWindowOfScreen(XtScreen(w)),
      const_cast<char *>(reinterpret_cast<const char *>(check_bits)), 12, 12,
      lw(w)->facet.writing_color, w->core.background_pixel, w->core.depth);
}

// Adds text_space, the facet border and one pixel on both sides: 70 with text_space 1 and
// facet_width 2 becomes 70 + 2 * 4 = 78.
Dimension
outer(Dimension inner, const ListPart &l, const FacetPart &fp)
{
  return Dimension(inner + 2 * (l.text_space + fp.facet_width + 1));
}

// An empty heading draws nothing, although measure and place still give it a row.
void
draw_list_head(Widget w)
{
  ListPart &l = lw(w)->list;
  if (!XtIsRealized(w) || !l.list_head || !*l.list_head)
    return;
  XDrawString(XtDisplay(w), XtWindow(w), lw(w)->facet.writing_GC, l.list_head_x, l.list_head_y,
              l.list_head, int(strlen(l.list_head)));
}

void
draw_list(Widget w)
{
  ListPart &l = lw(w)->list;
  if (!XtIsRealized(w))
    return;
  Display *dpy = XtDisplay(w);
  for (unsigned i = 0; i < l.list_nstr; ++i) {
    XDrawString(dpy, XtWindow(w), lw(w)->facet.writing_GC, l.list_string_x, l.list_string_y[i],
                l.list[i], int(strlen(l.list[i])));
    // The mark goes into the column that mark_room reserved. Its top is 10 pixels above the
    // baseline, so the 12-pixel image ends just below it.
    if (l.check_list && l.check_list[i] && l.check_pmap)
      XCopyArea(dpy, l.check_pmap, XtWindow(w), lw(w)->facet.writing_GC, 0, 0, 12, 12,
                l.list_string_x - mark_room(l), l.list_string_y[i] - 10);
  }
}

// Entry whose text band holds y, or -1.
int
entry_at(Widget w, int y)
{
  // A band excludes its lower end. With ascent 10, descent 3 and baselines 28 and 42 the bands are
  // 18 to 30 and 32 to 44, so y = 31 falls in the text_space gap and gives -1.
  ListPart &l = lw(w)->list;
  for (unsigned i = 0; i < l.list_nstr; ++i)
    if (l.list_string_y[i] - ascent(w) <= y && y < l.list_string_y[i] + descent(w))
      return int(i);
  return -1;
}

// Outlines an entry one pixel outside its text band. Drawing and erasing share this geometry, so a
// second call with another GC covers the first frame exactly.
void
frame_item(Widget w, int item, GC gc)
{
  ListPart &l = lw(w)->list;
  if (!XtIsRealized(w) || item < 0 || item >= l.list_nstr)
    return;
  FacetPart &fp = lw(w)->facet;
  XDrawRectangle(XtDisplay(w), XtWindow(w), gc, fp.i_x + 1, l.list_string_y[item] - ascent(w) - 1,
                 unsigned(std::max(fp.i_w - 2, 1)), unsigned(ascent(w) + descent(w) + 2));
}

void
draw_high_item(Widget w, int item)
{
  frame_item(w, item, lw(w)->facet.writing_GC);
}

void
draw_lo_item(Widget w, int item)
{
  frame_item(w, item, lw(w)->facet.border->background_GC);
}

int
event_y(XEvent *e)
{
  switch (e->type) {
  case ButtonPress:
  case ButtonRelease:
    return e->xbutton.y;
  case MotionNotify:
    return e->xmotion.y;
  case EnterNotify:
  case LeaveNotify:
    return e->xcrossing.y;
  default:
    // Lies far above the window, so entry_at finds no entry for other event types.
    return -1000;
  }
}

extern "C" {

// The toolkit runs this for the list class and again for each class derived from it, superclass
// first, so sp already holds real functions when a slot is copied down. The list class itself is
// skipped because its superclass record has no list part.
static void
list_class_part_init(WidgetClass wc)
{
  if (wc == vyxListWidgetClass)
    return;
  auto *cp = reinterpret_cast<ListClassRec *>(wc);
  auto *sp = reinterpret_cast<ListClassRec *>(wc->core_class.superclass);
  if (cp->list_class.draw_list_head == VyxInheritListProc)
    cp->list_class.draw_list_head = sp->list_class.draw_list_head;
  if (cp->list_class.draw_list == VyxInheritListProc)
    cp->list_class.draw_list = sp->list_class.draw_list;
}

// On entry the part still holds the caller's pointers, which are swapped for owned copies. The
// order matters: the count sizes the other arrays, the mark table decides whether measure adds a
// column, and place needs the final size.
static void
list_initialize(Widget, Widget nw, ArgList, Cardinal *)
{
  ListPart &l = lw(nw)->list;
  FacetPart &fp = lw(nw)->facet;
  l.list_head = xtk_strdup(l.list_head);
  l.list_nstr = count_entries(l.list);
  l.list = copy_entries(l.list, l.list_nstr);
  l.list_string_y = static_cast<Position *>(utl_calloc(size_t(l.list_nstr) + 1, sizeof(Position)));
  // Cleared before make_check_pixmap, which takes a non-zero value for a finished pixmap.
  l.check_pmap = 0;
  if (l.check_list) {
    l.check_list = copy_marks(l.check_list, l.list_nstr);
    make_check_pixmap(nw);
  }
  measure(nw);
  if (nw->core.width == 0)
    nw->core.width = outer(l.list_width, l, fp);
  if (nw->core.height == 0)
    nw->core.height = outer(l.list_height, l, fp);
  place(nw);
}

static void
list_destroy(Widget w)
{
  ListPart &l = lw(w)->list;
  xtk_free(l.list_head);
  free_entries(l.list, l.list_nstr);
  xtk_free(l.check_list);
  utl_free(l.list_string_y);
  if (l.check_pmap)
    XFreePixmap(XtDisplay(w), l.check_pmap);
  l.list_head = nullptr;
  l.list = nullptr;
  l.check_list = nullptr;
  l.list_string_y = nullptr;
}

static void
list_resize(Widget w)
{
  place(w);
}

// The facet is redrawn first so that the text ends up on top. The text functions come from the
// widget's own class record, so a subclass can replace one, or set it to null to skip it.
static void
list_expose(Widget w, XEvent *event, Region region)
{
  xtk_facet_redisplay(w, event, region);
  auto *cp = reinterpret_cast<ListClassRec *>(XtClass(w));
  if (cp->list_class.draw_list_head)
    cp->list_class.draw_list_head(w);
  if (cp->list_class.draw_list)
    cp->list_class.draw_list(w);
}

// A changed pointer marks a resource as new; edits behind the same pointer are not noticed. cur
// holds the old owned copies and nw the values just set. Each new copy is made before the old one
// is freed.
static Boolean
list_set_values(Widget cur, Widget, Widget nw, ArgList, Cardinal *)
{
  ListPart &c = lw(cur)->list;
  ListPart &l = lw(nw)->list;
  bool changed = false;
  if (l.list_head != c.list_head) {
    l.list_head = xtk_strdup(l.list_head);
    xtk_free(c.list_head);
    changed = true;
  }
  // Decided before the list block, because that block may store its own table in l.check_list,
  // which would then pass for one handed in by the caller.
  bool new_marks = l.check_list != c.check_list;
  if (l.list != c.list) {
    unsigned short n = count_entries(l.list);
    l.list = copy_entries(l.list, n);
    free_entries(c.list, c.list_nstr);
    l.list_nstr = n;
    l.list_string_y =
        static_cast<Position *>(utl_realloc(c.list_string_y, (size_t(n) + 1) * sizeof(Position)));
    // Marks 1,0,1 become 1,0,1,0,0 for five new entries and 1,0 for two. When a new table came
    // along this is skipped, and the block below frees the old one instead.
    if (!new_marks && c.check_list) {
      // Marks follow the entries by position; entries beyond the old ones start unmarked.
      char *marks = copy_marks(nullptr, n);
      memcpy(marks, c.check_list, std::min(n, c.list_nstr));
      xtk_free(c.check_list);
      l.check_list = marks;
    }
    changed = true;
  }
  // Comes after the list block so that list_nstr is already the new count and the copy covers all
  // new entries.
  if (new_marks) {
    // A mark table handed in anew is copied like the one given at creation.
    l.check_list = l.check_list ? copy_marks(l.check_list, l.list_nstr) : nullptr;
    xtk_free(c.check_list);
    make_check_pixmap(nw);
    changed = true;
  }
  if (!changed)
    return False;
  measure(nw);
  FacetPart &fp = lw(nw)->facet;
  if (xtk_request_size(cur, nw, outer(l.list_width, l, fp), outer(l.list_height, l, fp)))
    place(nw);
  return True;
}

static void
selector_initialize(Widget, Widget nw, ArgList, Cardinal *)
{
  sw(nw)->selector.highlighted = False;
  sw(nw)->selector.last_highlit = -1;
}

// Asks the server to save what the window covers, then hands the changed attributes to the list's
// realize. That slot is read at run time, when class initialization has already replaced the
// inherit marker with a real function.
static void
selector_realize(Widget w, XtValueMask *mask, XSetWindowAttributes *attrs)
{
  *mask |= CWSaveUnder;
  attrs->save_under = True;
  vyxListClassRec.core_class.realize(w, mask, attrs);
}

static void
selector_destroy(Widget w)
{
  XtRemoveAllCallbacks(w, XtNcallback);
}

// Moves the frame to the entry under the pointer. Over a gap the last frame stays, and over the
// entry already framed nothing is drawn. The old frame is erased before the new one is drawn, as
// neighbouring outlines can cross.
static void
sel_highlight(Widget w, XEvent *event, String *, Cardinal *)
{
  SelectorPart &s = sw(w)->selector;
  s.highlighted = True;
  int item = entry_at(w, event_y(event));
  if (item < 0 || item == s.last_highlit)
    return;
  auto *cp = reinterpret_cast<SelectorClassRec *>(XtClass(w));
  if (s.last_highlit >= 0 && cp->selector_class.draw_lo_item)
    cp->selector_class.draw_lo_item(w, s.last_highlit);
  if (cp->selector_class.draw_high_item)
    cp->selector_class.draw_high_item(w, item);
  s.last_highlit = item;
}

// Erases the frame but forgets the entry only on a LeaveNotify, so that entering again over the
// same entry frames it anew.
static void
sel_unhighlight(Widget w, XEvent *event, String *, Cardinal *)
{
  SelectorPart &s = sw(w)->selector;
  s.highlighted = False;
  auto *cp = reinterpret_cast<SelectorClassRec *>(XtClass(w));
  if (s.last_highlit >= 0 && cp->selector_class.draw_lo_item)
    cp->selector_class.draw_lo_item(w, s.last_highlit);
  if (event && event->type == LeaveNotify)
    s.last_highlit = -1;
}

// The entry number itself travels as the call data, so entry 0 arrives as a null pointer. A
// release outside the entries calls nothing.
static void
sel_notify(Widget w, XEvent *event, String *, Cardinal *)
{
  int item = entry_at(w, event_y(event));
  if (item >= 0)
    XtCallCallbacks(w, XtNcallback, reinterpret_cast<XtPointer>(static_cast<long>(item)));
}

static void
sel_propagate(Widget w, XEvent *event, String *, Cardinal *)
{
  xtk_propagate_to_parent(w, event);
}

// client is the array in XtBlockingSelector: the first element ends its loop, the second holds the
// entry. The separate flag is needed because 0 is a valid entry.
static void
blocking_chosen(Widget, XtPointer client, XtPointer call)
{
  auto *result = static_cast<long *>(client);
  result[0] = 1;
  result[1] = reinterpret_cast<long>(call);
}

} // extern "C"

XtActionsRec selector_actions[] = {
    {(char *)"notify", sel_notify},
    {(char *)"propagate", sel_propagate},
    {(char *)"highlight", sel_highlight},
    {(char *)"unhighlight", sel_unhighlight},
};

const char selector_translations[] = "<Btn1Up>: notify()\n"
                                     "<Btn2Down>: propagate()\n"
                                     "<Btn3Down>: propagate()\n"
                                     "<Motion>: highlight()\n"
                                     "<EnterWindow>: highlight()\n"
                                     "<LeaveWindow>: unhighlight()";

} // namespace

ListClassRec vyxListClassRec = {
    {
        /* superclass */ reinterpret_cast<WidgetClass>(&facetClassRec),
        /* class_name */ (char *)"VyxList",
        /* widget_size */ sizeof(ListRec),
        /* class_initialize */ nullptr,
        /* class_part_initialize */ list_class_part_init,
        /* class_inited */ False,
        /* initialize */ list_initialize,
        /* initialize_hook */ nullptr,
        /* realize */ XtInheritRealize,
        /* actions */ nullptr,
        /* num_actions */ 0,
        /* resources */ list_resources,
        /* num_resources */ XtNumber(list_resources),
        /* xrm_class */ NULLQUARK,
        /* compress_motion */ True,
        /* compress_exposure */ XtExposeCompressMultiple,
        /* compress_enterleave */ True,
        /* visible_interest */ False,
        /* destroy */ list_destroy,
        /* resize */ list_resize,
        /* expose */ list_expose,
        /* set_values */ list_set_values,
        /* set_values_hook */ nullptr,
        /* set_values_almost */ XtInheritSetValuesAlmost,
        /* get_values_hook */ nullptr,
        /* accept_focus */ nullptr,
        /* version */ XtVersion,
        /* callback_private */ nullptr,
        /* tm_table */ nullptr,
        /* query_geometry */ nullptr,
        /* display_accelerator */ XtInheritDisplayAccelerator,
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
    {draw_list_head, draw_list},
};

// set_values and class_part_initialize are null because the toolkit chains both, so the list's
// versions run for a selector too. The inherited expose finds its drawing functions in this
// record, where list_class_part_init has filled them in.
SelectorClassRec vyxSelectorClassRec = {
    {
        /* superclass */ reinterpret_cast<WidgetClass>(&vyxListClassRec),
        /* class_name */ (char *)"VyxSelector",
        /* widget_size */ sizeof(SelectorRec),
        /* class_initialize */ nullptr,
        /* class_part_initialize */ nullptr,
        /* class_inited */ False,
        /* initialize */ selector_initialize,
        /* initialize_hook */ nullptr,
        /* realize */ selector_realize,
        /* actions */ selector_actions,
        /* num_actions */ XtNumber(selector_actions),
        /* resources */ selector_resources,
        /* num_resources */ XtNumber(selector_resources),
        /* xrm_class */ NULLQUARK,
        /* compress_motion */ True,
        /* compress_exposure */ XtExposeCompressMultiple,
        /* compress_enterleave */ True,
        /* visible_interest */ False,
        /* destroy */ selector_destroy,
        /* resize */ XtInheritResize,
        /* expose */ XtInheritExpose,
        /* set_values */ nullptr,
        /* set_values_hook */ nullptr,
        /* set_values_almost */ XtInheritSetValuesAlmost,
        /* get_values_hook */ nullptr,
        /* accept_focus */ nullptr,
        /* version */ XtVersion,
        /* callback_private */ nullptr,
        /* tm_table */ const_cast<char *>(selector_translations),
        /* query_geometry */ nullptr,
        /* display_accelerator */ XtInheritDisplayAccelerator,
        /* extension */ nullptr,
    },
    {
        /* draw_facets */ VyxInheritFacetProc,
        /* draw_background */ VyxInheritFacetProc,
        /* draw_border */ VyxInheritFacetProc,
        /* draw_high_border */ VyxInheritFacetProc,
        /* compute_internals */ VyxInheritFacetProc,
        /* draw_facet_area */ VyxInheritFacetAreaProc,
    },
    {VyxInheritListProc, VyxInheritListProc},
    {draw_high_item, draw_lo_item},
};

WidgetClass vyxListWidgetClass = reinterpret_cast<WidgetClass>(&vyxListClassRec);
WidgetClass vyxSelectorWidgetClass = reinterpret_cast<WidgetClass>(&vyxSelectorClassRec);

namespace {

bool
is_list(Widget w)
{
  return w && XtIsSubclass(w, vyxListWidgetClass);
}

} // namespace

// draw_list shows a mark for a non-zero value, so a change becomes visible at the next expose.
void
VyxListSetChk(Widget list, int item, int on_off)
{
  if (!is_list(list))
    return;
  ListPart &l = lw(list)->list;
  if (!l.check_list || item < 0 || item >= l.list_nstr)
    return;
  l.check_list[item] = static_cast<char>(on_off < 0 ? 0 : on_off);
}

int
VyxListGetChk(Widget list, int item)
{
  if (!is_list(list))
    return 0;
  ListPart &l = lw(list)->list;
  if (!l.check_list || item < 0 || item >= l.list_nstr)
    return 0;
  return l.check_list[item];
}

void
XtVyxSelectorSetPopupChk(Widget selector, int item, int on_off)
{
  VyxListSetChk(selector, item, on_off);
}

int
XtVyxSelectorGetPopupChk(Widget selector, int item)
{
  return VyxListGetChk(selector, item);
}

// Runs its own event loop until blocking_chosen sets the flag. Other events of the application
// context are dispatched meanwhile, so unrelated callbacks and timers can run before this returns.
int
XtBlockingSelector(Widget selector)
{
  if (!selector) {
    printf("XtBlockingDB : must specify a non-NULL widget");
    fflush(stdout);
    return 0;
  }
  if (!XtIsRealized(selector))
    XtRealizeWidget(selector);
  long result[2] = {0, 0};
  XtAddCallback(selector, XtNcallback, blocking_chosen, result);
  XtMapWidget(selector);
  XtAddGrab(selector, True, False);
  XtAppContext app = XtWidgetToApplicationContext(selector);
  while (!result[0]) {
    XEvent e;
    XtAppNextEvent(app, &e);
    XtDispatchEvent(&e);
  }
  XtRemoveGrab(selector);
  // result lives on this stack frame, so the callback that points to it must be gone before the
  // return.
  XtRemoveCallback(selector, XtNcallback, blocking_chosen, result);
  XtDestroyWidget(selector);
  return int(result[1]);
}
