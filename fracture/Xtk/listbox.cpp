// Scrolling list box with a selected entry, click and double-click reports, a pointer frame
// and a colour mode that paints each visible row in the colour of its entry.
#include <X11/IntrinsicP.h>

#include <X11/CoreP.h>
#include <X11/StringDefs.h>

#include <algorithm>
#include <cstring>

#include "Utl/utl_mm.h"
#include "Xtk/facet.h"
#include "Xtk/list.h"
#include "Xtk/xtk_int.h"

namespace {

struct ListboxPart {
  int facet_width, shade_prcnt;
  Pixel writing_color;
  int margin;
  int list_pos;
  // Used in place: the array and its strings must stay valid until another list is set or the
  // widget is gone, since redraw reads them.
  char **list;
  int num_shown;
  int str_length;
  int active_select;
  // Entry number in the whole list, -1 for none.
  int selected;
  int color_select;
  // Three ints per entry: red, green and blue. This too is the caller's storage.
  int *color_list;
  XFontStruct *font;
  XtCallbackList callbacks, ptr_callback;
  Vyx3DBorder border;
  GC writing_GC, highlight_GC, copy_GC;
  int list_len;
  int text_space;
  int item_size;
  int start, finish;
  // Framed row counted from the top of the view, not an entry number; -1 when none is framed.
  int active_entry;
  Pixel *color_pixels;
  GC color_GC;
  // Colour mode: color_count writable cells in color_pixels; on a visual without writable
  // cells, ro_count read-only colours in ro_pixels, allocated afresh at each redraw.
  int color_count;
  Pixel *ro_pixels;
  int ro_count;
};

struct ListboxRec {
  CorePart core;
  ListboxPart lb;
};

struct ListboxClassRec {
  CoreClassPart core_class;
};

ListboxRec *
lbw(Widget w)
{
  return reinterpret_cast<ListboxRec *>(w);
}

#define LB(field) XtOffsetOf(ListboxRec, lb.field)

// "vyxList" is a char** list set from code; typed as a pointer so that a line in a resource
// file cannot be taken for a list.
XtResource resources[] = {
    {(char *)"vyxFacetWidth", (char *)"VyxFacetWidth", XtRInt, sizeof(int), LB(facet_width),
     XtRImmediate, (XtPointer)2},
    {(char *)"vyxBackgroundColor", (char *)"VyxBackgroundColor", XtRPixel, sizeof(Pixel),
     XtOffsetOf(ListboxRec, core.background_pixel), XtRString, (XtPointer) "#262626"},
    {(char *)"vyxShadePrcnt", (char *)"VyxShadePrcnt", XtRInt, sizeof(int), LB(shade_prcnt),
     XtRImmediate, (XtPointer)15},
    {(char *)"vyxWritingColor", (char *)"VyxWritingColor", XtRPixel, sizeof(Pixel),
     LB(writing_color), XtRString, (XtPointer) "#ff7200"},
    {(char *)"vyxMargin", (char *)"VyxMargin", XtRInt, sizeof(int), LB(margin), XtRImmediate,
     (XtPointer)5},
    {(char *)"vyxListPosition", (char *)"VyxListPosition", XtRInt, sizeof(int), LB(list_pos),
     XtRImmediate, (XtPointer)0},
    {(char *)"vyxList", (char *)"VyxList", XtRPointer, sizeof(char **), LB(list), XtRImmediate,
     nullptr},
    {(char *)"vyxNumShown", (char *)"VyxNumShown", XtRInt, sizeof(int), LB(num_shown), XtRImmediate,
     (XtPointer)10},
    {(char *)"vyxStrLength", (char *)"VyxStrLength", XtRInt, sizeof(int), LB(str_length),
     XtRImmediate, (XtPointer)0},
    {(char *)"vyxActiveSelect", (char *)"VyxActiveSelect", XtRBool, sizeof(int), LB(active_select),
     XtRImmediate, (XtPointer)1},
    {(char *)"vyxSelected", (char *)"VyxSelected", XtRInt, sizeof(int), LB(selected), XtRImmediate,
     (XtPointer)-1},
    {(char *)"vyxFont", (char *)"VyxFont", XtRFontStruct, sizeof(XFontStruct *), LB(font),
     XtRString, (XtPointer) "*helvetica-medium-r-*-100*"},
    {XtNcallback, XtCCallback, XtRCallback, sizeof(XtCallbackList), LB(callbacks), XtRCallback,
     nullptr},
    {(char *)"ptrCallback", (char *)"PtrCallback", XtRCallback, sizeof(XtCallbackList),
     LB(ptr_callback), XtRCallback, nullptr},
    {(char *)"vyxColorSelector", (char *)"VyxColorSelector", XtRBool, sizeof(int), LB(color_select),
     XtRImmediate, (XtPointer)0},
    {(char *)"vyxColorList", (char *)"VyxColorList", XtRPointer, sizeof(int *), LB(color_list),
     XtRImmediate, nullptr},
};

const char digits[] =
    "1234567890123456789012345678901234567890123456789012345678901234567890123456789";

// Time of the last single click, for the whole process.
Time last_click;

int
ascent(const ListboxPart &l)
{
  return l.font ? l.font->max_bounds.ascent : 0;
}

int
descent(const ListboxPart &l)
{
  return l.font ? l.font->max_bounds.descent : 0;
}

int
count_entries(char **list)
{
  int n = 0;
  while (list && list[n])
    ++n;
  return n;
}

// The widest entry decides, with a lower limit of 10 pixels, or of str_length digits when that is
// set along with a list. Only lb_initialize asks, so a list set later leaves the width alone.
int
text_block_width(const ListboxPart &l)
{
  int base = 10;
  if (l.str_length >= 1 && l.list)
    base = xtk_text_width(l.font, digits, std::min(l.str_length, 80));
  int widest = 0;
  for (int i = 0; i < l.list_len; ++i)
    widest = std::max(widest, xtk_text_width(l.font, l.list[i], int(strlen(l.list[i]))));
  return std::max(widest, base);
}

// The two GCs have their colours swapped: writing_GC also fills the bar of the selected row, and
// highlight_GC writes the text on it. Both come from XtGetGC and are shared, so they must not be
// altered.
void
make_text_gcs(Widget w)
{
  ListboxPart &l = lbw(w)->lb;
  XGCValues v;
  XtGCMask mask = GCForeground | GCBackground;
  if (l.font) {
    v.font = l.font->fid;
    mask |= GCFont;
  }
  v.foreground = l.writing_color;
  v.background = w->core.background_pixel;
  l.writing_GC = XtGetGC(w, mask, &v);
  v.foreground = w->core.background_pixel;
  v.background = l.writing_color;
  l.highlight_GC = XtGetGC(w, mask, &v);
}

// Gives the colours back to the colormap and frees their table.
void
free_pixels(Widget w, Pixel *&pixels, int &count)
{
  if (pixels && count > 0)
    XFreeColors(XtDisplay(w), w->core.colormap, pixels, count, 0);
  xtk_free(pixels);
  // The caller's fields are reset through the references, so a repeated call does nothing.
  pixels = nullptr;
  count = 0;
}

void
free_read_only(Widget w)
{
  free_pixels(w, lbw(w)->lb.ro_pixels, lbw(w)->lb.ro_count);
}

void
release_cells(Widget w)
{
  free_read_only(w);
  free_pixels(w, lbw(w)->lb.color_pixels, lbw(w)->lb.color_count);
}

// Writable cells, one per visible row; where the visual has none, rows get read-only colours.
void
alloc_cells(Widget w)
{
  ListboxPart &l = lbw(w)->lb;
  // The old cells go back before new ones are asked for, so the colormap needs room for one set
  // only.
  release_cells(w);
  int n = std::max(l.num_shown, 0);
  if (n == 0)
    return;
  auto *px = static_cast<Pixel *>(utl_calloc(size_t(n), sizeof(Pixel)));
  // Gives all n cells or none. On failure color_pixels stays null, which sends redraw and
  // row_color to the read-only colours.
  if (XAllocColorCells(XtDisplay(w), w->core.colormap, False, nullptr, 0, px, unsigned(n))) {
    l.color_pixels = px;
    l.color_count = n;
  } else {
    utl_free(px);
  }
}

// The pixel of row j showing entry i in colour mode.
Pixel
row_color(Widget w, int i, int j)
{
  ListboxPart &l = lbw(w)->lb;
  XColor c;
  // The factor takes 0 to 255 to the 16-bit range of X: 128 becomes 32768 and 255 becomes 65280,
  // while 256 would wrap to 0 in the cast.
  c.red = static_cast<unsigned short>(l.color_list[3 * i] * 256);
  c.green = static_cast<unsigned short>(l.color_list[3 * i + 1] * 256);
  c.blue = static_cast<unsigned short>(l.color_list[3 * i + 2] * 256);
  c.flags = DoRed | DoGreen | DoBlue;
  // A cell belongs to a row, not to an entry: after scrolling, the same cell is stored with the
  // colour of the entry now shown there.
  if (l.color_pixels && j < l.color_count) {
    c.pixel = l.color_pixels[j];
    XStoreColor(XtDisplay(w), w->core.colormap, &c);
    return c.pixel;
  }
  // Each success is recorded, since free_read_only must hand back exactly what was allocated. If
  // this fails too, the row takes the background colour.
  if (l.ro_pixels && j < l.num_shown && XAllocColor(XtDisplay(w), w->core.colormap, &c)) {
    l.ro_pixels[l.ro_count++] = c.pixel;
    return c.pixel;
  }
  return w->core.background_pixel;
}

// Turns a window y into an entry number. With facet_width 2, margin 5, text_space 3, item_size 16
// and list_pos 4, y = 40 gives (40 + 1 - 5 - 2) / 16 = 2 and so entry 6. Points above the first
// row count as row 0.
int
row_for_click(const ListboxPart &l, int y)
{
  if (l.item_size <= 0)
    return -1;
  int r = std::max(0, y + l.text_space / 2 - l.margin - l.facet_width) / l.item_size;
  int entry = r + l.list_pos;
  return entry >= l.list_len ? -1 : entry;
}

// Uses the geometry of row_for_click, but the result is a row of the view without list_pos added,
// as frame_row needs it.
int
row_for_frame(const ListboxPart &l, int y)
{
  if (l.item_size <= 0)
    return -1;
  int r = std::max(0, y - (l.facet_width + l.margin - l.text_space / 2)) / l.item_size;
  return r >= l.list_len ? -1 : r;
}

// A row of -1 is ignored, so callers can pass active_entry unchecked. The top edge agrees with
// row_for_frame: with the numbers at row_for_click, row 2 starts at 2 + 5 - 1 + 32 = 38.
void
frame_row(Widget w, int r, GC gc)
{
  ListboxPart &l = lbw(w)->lb;
  if (!XtIsRealized(w) || r < 0)
    return;
  XDrawRectangle(XtDisplay(w), XtWindow(w), gc, 0,
                 l.facet_width + l.margin - l.text_space / 2 + r * l.item_size,
                 unsigned(std::max(1, int(w->core.width) - 2 * l.facet_width)),
                 unsigned(l.item_size));
}

// Paints everything into a pixmap and copies it to the window in one step, which avoids flicker.
// List, position and selection are read afresh on each call, so changing those fields and calling
// this is enough to show them.
void
redraw(Widget w)
{
  ListboxPart &l = lbw(w)->lb;
  if (!XtIsRealized(w) || w->core.width == 0 || w->core.height == 0)
    return;
  Display *dpy = XtDisplay(w);
  Pixmap pm = XCreatePixmap(dpy, XtWindow(w), w->core.width, w->core.height, w->core.depth);
  VyxFill3DRectangle(dpy, pm, l.border, 0, 0, w->core.width, w->core.height, l.facet_width, 1);
  // Picks the visible range without touching list_pos. For 20 entries and 8 rows, position 5 shows
  // 5 to 12, while 15 is too near the end and shows 12 to 19. An empty list gives 0 to -1, so the
  // loop does not run.
  if (l.list_len <= l.num_shown) {
    l.start = 0;
    l.finish = l.list_len - 1;
  } else if (l.list_pos <= l.list_len - l.num_shown) {
    l.start = l.list_pos;
    l.finish = l.list_pos + l.num_shown - 1;
  } else {
    l.start = l.list_len - l.num_shown;
    l.finish = l.list_len - 1;
  }
  const int x = l.facet_width + l.margin;
  const int band_w = std::max(1, int(w->core.width) - 2 * l.facet_width);
  const bool colours = l.color_select && l.color_list && l.color_GC;
  // The colours of the previous redraw go back first, as row_color allocates one for each row
  // again.
  if (colours && !l.color_pixels) {
    free_read_only(w);
    l.ro_pixels = static_cast<Pixel *>(utl_calloc(size_t(std::max(1, l.num_shown)), sizeof(Pixel)));
  }
  for (int i = l.start, j = 0; i <= l.finish; ++i, ++j) {
    int base = l.facet_width + l.margin + ascent(l) + j * l.item_size;
    const char *s = l.list[i];
    if (colours) {
      // Colour mode does not show the selection. The band is one pixel shorter than a row, which
      // leaves a thin line between neighbours.
      XSetForeground(dpy, l.color_GC, row_color(w, i, j));
      XFillRectangle(dpy, pm, l.color_GC, l.facet_width, base - ascent(l) - l.text_space / 2 + 1,
                     unsigned(band_w), unsigned(std::max(1, l.item_size - 1)));
      if (*s)
        XDrawString(dpy, pm, l.writing_GC, x, base, s, int(strlen(s)));
    } else if (i == l.selected) {
      XFillRectangle(dpy, pm, l.writing_GC, l.facet_width, base - ascent(l) - l.text_space / 2,
                     unsigned(band_w), unsigned(std::max(1, l.item_size)));
      if (*s)
        XDrawString(dpy, pm, l.highlight_GC, x, base, s, int(strlen(s)));
    } else if (*s) {
      XDrawString(dpy, pm, l.writing_GC, x, base, s, int(strlen(s)));
    }
  }
  XCopyArea(dpy, pm, XtWindow(w), l.copy_GC, 0, 0, w->core.width, w->core.height, 0, 0);
  XFreePixmap(dpy, pm);
}

// Reports through callbacks rather than ptr_callback, and only for a real entry; a click past the
// end just clears the selection. redraw comes last, so it shows what the callbacks changed.
void
double_click(Widget w, XEvent *event)
{
  ListboxPart &l = lbw(w)->lb;
  if (!l.active_select)
    return;
  l.selected = row_for_click(l, event->xbutton.y);
  if (l.selected != -1)
    XtCallCallbackList(w, l.callbacks, reinterpret_cast<XtPointer>(static_cast<long>(l.selected)));
  redraw(w);
}

extern "C" {

// Moves the frame from row to row. The old one is painted over in the border's sunken GC before
// the new one is drawn, since outlines of adjoining rows share a line.
static void
lb_motion(Widget w, XtPointer, XEvent *event, Boolean *)
{
  ListboxPart &l = lbw(w)->lb;
  if (!l.active_select || event->type != MotionNotify)
    return;
  int r = row_for_frame(l, event->xmotion.y);
  if (r < 0 || r == l.active_entry)
    return;
  frame_row(w, l.active_entry, l.border->sunken_GC);
  frame_row(w, r, l.writing_GC);
  l.active_entry = r;
}

static void
lb_btn_down(Widget w, XEvent *event, String *, Cardinal *)
{
  ListboxPart &l = lbw(w)->lb;
  if (!l.active_select || event->type != ButtonPress)
    return;
  Time t = event->xbutton.time;
  // X event times are in milliseconds. A double click does not move last_click, so after a single
  // click at 1000 a press at 1200 is a double click, and one at 1350 is single again, being 350
  // later.
  if (t - last_click > 299) {
    last_click = t;
    l.selected = row_for_click(l, event->xbutton.y);
    // Misses are reported too, as -1.
    XtCallCallbackList(w, l.ptr_callback,
                       reinterpret_cast<XtPointer>(static_cast<long>(l.selected)));
    redraw(w);
  } else {
    double_click(w, event);
  }
}

static void
lb_dbl_click(Widget w, XEvent *event, String *, Cardinal *)
{
  if (event->type == ButtonPress || event->type == ButtonRelease)
    double_click(w, event);
}

static void
lb_highlight(Widget w, XEvent *event, String *, Cardinal *)
{
  ListboxPart &l = lbw(w)->lb;
  if (!l.active_select || event->type != EnterNotify)
    return;
  int r = row_for_frame(l, event->xcrossing.y);
  if (r < 0)
    return;
  frame_row(w, r, l.writing_GC);
  l.active_entry = r;
}

// Resetting active_entry lets lb_motion draw the frame again even over the same row.
static void
lb_unhighlight(Widget w, XEvent *, String *, Cardinal *)
{
  ListboxPart &l = lbw(w)->lb;
  if (!l.active_select)
    return;
  frame_row(w, l.active_entry, l.border->sunken_GC);
  l.active_entry = -1;
}

// The steps build on each other: the font gives item_size, item_size and the height can give
// num_shown, and alloc_cells takes its number of cells from num_shown.
static void
lb_initialize(Widget, Widget nw, ArgList, Cardinal *)
{
  ListboxPart &l = lbw(nw)->lb;
  l.border = VyxGet3DBorder(nw, nw->core.background_pixel, l.shade_prcnt);
  make_text_gcs(nw);
  l.copy_GC = XtGetGC(nw, 0, nullptr);
  // The gap between rows equals the descent, so ascent 10 and descent 3 give rows of 16.
  l.text_space = descent(l);
  l.item_size = ascent(l) + descent(l) + l.text_space;
  l.list_len = count_entries(l.list);
  int text_w = text_block_width(l);
  // A num_shown of 0 asks for the rows that fit: height 200 with facet_width 2 and margin 5 gives
  // (200 - 4 - 5) / 16 = 11.
  if (l.num_shown == 0 && l.item_size > 0)
    l.num_shown = (int(nw->core.height) - 2 * l.facet_width - l.margin) / l.item_size;
  if (nw->core.width == 0)
    nw->core.width = Dimension(2 * (l.facet_width + l.margin) + text_w);
  // The reverse case: ten rows of 16 need 160 + 4 + 10 = 174, from which lb_resize gets ten rows
  // back.
  if (nw->core.height == 0)
    nw->core.height =
        Dimension(std::max(1, l.item_size * l.num_shown + 2 * l.facet_width + 2 * l.margin));
  l.active_entry = -1;
  l.start = l.finish = 0;
  // Must be empty before alloc_cells, which starts by releasing what these fields describe.
  l.color_pixels = nullptr;
  l.color_count = 0;
  l.ro_pixels = nullptr;
  l.ro_count = 0;
  l.color_GC = nullptr;
  XtAddEventHandler(nw, PointerMotionMask, False, lb_motion, nullptr);
  if (l.color_select) {
    alloc_cells(nw);
    // A GC of its own, since redraw changes the foreground for each row and GCs from XtGetGC are
    // shared.
    l.color_GC = XCreateGC(XtDisplay(nw), RootWindowOfScreen(XtScreen(nw)), 0, nullptr);
  }
  if (!l.active_select)
    XtRemoveAllCallbacks(nw, XtNcallback);
}

static void
lb_destroy(Widget w)
{
  ListboxPart &l = lbw(w)->lb;
  release_cells(w);
  if (l.color_GC)
    XFreeGC(XtDisplay(w), l.color_GC);
  VyxFree3DBorder(w, l.border);
  l.border = nullptr;
  XtReleaseGC(w, l.writing_GC);
  XtReleaseGC(w, l.highlight_GC);
  XtReleaseGC(w, l.copy_GC);
  XtRemoveAllCallbacks(w, XtNcallback);
  XtRemoveAllCallbacks(w, (char *)"ptrCallback");
  XtRemoveEventHandler(w, PointerMotionMask, False, lb_motion, nullptr);
}

// Only the height decides the number of rows. list_pos is kept, as redraw copes with a position
// too near the end. Colour cells are renewed when the number changes because there is one per row.
static void
lb_resize(Widget w)
{
  ListboxPart &l = lbw(w)->lb;
  if (l.item_size <= 0)
    return;
  int n = (int(w->core.height) - 2 * l.facet_width - l.margin) / l.item_size;
  bool changed = n != l.num_shown;
  l.num_shown = n;
  if (l.color_select && changed)
    alloc_cells(w);
}

static void
lb_expose(Widget w, XEvent *, Region)
{
  redraw(w);
}

// Returning True makes the toolkit expose the widget again, which also shows a list edited in
// place.
static Boolean
lb_set_values(Widget cur, Widget, Widget nw, ArgList, Cardinal *)
{
  ListboxPart &c = lbw(cur)->lb;
  ListboxPart &l = lbw(nw)->lb;
  int n = count_entries(l.list);
  // A new pointer or length puts the view back at the top, even if the same call set
  // vyxListPosition. The selection is left as it is.
  if (l.list != c.list || n != c.list_len) {
    l.list_len = n;
    l.list_pos = 0;
  }
  // The text colours must show when they change after creation (the message area sets them).
  if (l.writing_color != c.writing_color ||
      nw->core.background_pixel != cur->core.background_pixel) {
    XtReleaseGC(nw, c.writing_GC);
    XtReleaseGC(nw, c.highlight_GC);
    make_text_gcs(nw);
  }
  return True;
}

} // extern "C"

XtActionsRec actions[] = {
    {(char *)"btnDown", lb_btn_down},        {(char *)"dblClick", lb_dbl_click},
    {(char *)"btn2Click", lb_dbl_click},     {(char *)"highlight", lb_highlight},
    {(char *)"unhighlight", lb_unhighlight},
};

const char translations[] = "<Btn1Down>: btnDown()\n"
                            "<Btn1Up>(2): dblClick()\n"
                            "<Btn2Up>: btn2Click()\n"
                            "<EnterWindow>: highlight()\n"
                            "<LeaveWindow>: unhighlight()";

ListboxClassRec listbox_class = {{
    /* superclass */ reinterpret_cast<WidgetClass>(&widgetClassRec),
    /* class_name */ (char *)"VyxListbox",
    /* widget_size */ sizeof(ListboxRec),
    /* class_initialize */ nullptr,
    /* class_part_initialize */ nullptr,
    /* class_inited */ False,
    /* initialize */ lb_initialize,
    /* initialize_hook */ nullptr,
    /* realize */ XtInheritRealize,
    /* actions */ actions,
    /* num_actions */ XtNumber(actions),
    /* resources */ resources,
    /* num_resources */ XtNumber(resources),
    /* xrm_class */ NULLQUARK,
    /* compress_motion */ True,
    /* compress_exposure */ XtExposeCompressMultiple,
    /* compress_enterleave */ True,
    /* visible_interest */ False,
    /* destroy */ lb_destroy,
    /* resize */ lb_resize,
    /* expose */ lb_expose,
    /* set_values */ lb_set_values,
    /* set_values_hook */ nullptr,
    /* set_values_almost */ XtInheritSetValuesAlmost,
    /* get_values_hook */ nullptr,
    /* accept_focus */ nullptr,
    /* version */ XtVersion,
    /* callback_private */ nullptr,
    /* tm_table */ const_cast<char *>(translations),
    /* query_geometry */ nullptr,
    /* display_accelerator */ XtInheritDisplayAccelerator,
    /* extension */ nullptr,
}};

// False for null and for other widget classes; the public functions below then do nothing and
// leave their output untouched.
bool
is_listbox(Widget w)
{
  return w && XtIsSubclass(w, vyxListboxWidgetClass);
}

// Does not check pos, so callers must keep it in range. It redraws only on a change but reports
// the position either way.
void
move_to(Widget w, int pos, int *out)
{
  ListboxPart &l = lbw(w)->lb;
  if (pos != l.list_pos) {
    l.list_pos = pos;
    redraw(w);
  }
  if (out)
    *out = l.list_pos;
}

} // namespace

WidgetClass vyxListboxWidgetClass = reinterpret_cast<WidgetClass>(&listbox_class);

void
VyxListboxNumShown(Widget w, int *num)
{
  if (is_listbox(w) && num)
    *num = lbw(w)->lb.num_shown;
}

void
VyxListboxPosition(Widget w, int *pos)
{
  if (is_listbox(w) && pos)
    *pos = lbw(w)->lb.list_pos;
}

void
VyxListboxGetSelected(Widget w, int *item)
{
  if (is_listbox(w) && item)
    *item = lbw(w)->lb.selected;
}

void
VyxListboxScrollUp(Widget w, int *pos)
{
  if (!is_listbox(w))
    return;
  ListboxPart &l = lbw(w)->lb;
  move_to(w, l.list_pos > 0 ? l.list_pos - 1 : l.list_pos, pos);
}

void
VyxListboxScrollDown(Widget w, int *pos)
{
  if (!is_listbox(w))
    return;
  ListboxPart &l = lbw(w)->lb;
  // The view stops at list_len - num_shown, 12 for 20 entries and 8 rows. When all entries fit,
  // position 0 stays.
  move_to(w, l.list_pos <= l.list_len - l.num_shown - 1 ? l.list_pos + 1 : l.list_pos, pos);
}

void
VyxListboxPageUp(Widget w, int *pos)
{
  if (!is_listbox(w))
    return;
  ListboxPart &l = lbw(w)->lb;
  int p = l.list_pos;
  // One row of the old page stays in view: with 8 rows, 12 goes to 5, and 5 goes to 0.
  if (p > 0)
    p = p < l.num_shown - 1 ? 0 : p - l.num_shown + 1;
  move_to(w, p, pos);
}

void
VyxListboxPageDown(Widget w, int *pos)
{
  if (!is_listbox(w))
    return;
  ListboxPart &l = lbw(w)->lb;
  int p = l.list_pos;
  // With 20 entries and 8 rows, 0 goes to 7; from 7 the step would reach 14 and is cut to 12.
  if (p <= l.list_len - l.num_shown - 1)
    p = std::min(l.list_len - l.num_shown, p + l.num_shown - 1);
  move_to(w, p, pos);
}

void
VyxListboxSetPosition(Widget w, int pos)
{
  if (!is_listbox(w))
    return;
  ListboxPart &l = lbw(w)->lb;
  // The inner max keeps the upper bound from dropping below 0 for a short list, which std::clamp
  // does not allow.
  move_to(w, std::clamp(pos, 0, std::max(0, l.list_len - l.num_shown)), nullptr);
}
