// Paste-up page: children placed in millimetres at the screen's true scale, outlined cell
// edges, and the page written as one PostScript page on portrait paper (a landscape sheet is
// turned onto it).
#include "Xtk/pasteup_int.h"

#include <X11/StringDefs.h>

#include "Xtk/button.h"
#include "Xtk/field.h"
#include "Xtk/label.h"
#include "Xtk/message.h"
#include "Xtk/scrollbox.h"
#include "Xtk/xyplot.h"

#include <cstdint>
#include <cstring>

namespace {

#define PUP(field) XtOffsetOf(VyxPasteupRec, pasteup.field)

XtResource resources[] = {
    {(char *)"vyxBackgroundColor", (char *)"VyxBackgroundColor", XtRPixel, sizeof(Pixel),
     XtOffsetOf(VyxPasteupRec, core.background_pixel), XtRString, (XtPointer) "#262626"},
    {(char *)"vyxWritingColor", (char *)"VyxWritingColor", XtRPixel, sizeof(Pixel),
     PUP(writing_color), XtRString, (XtPointer) "#ff7200"},
    {(char *)"vyxOrientation", (char *)"VyxOrientation", XtRInt, sizeof(int), PUP(orientation),
     XtRImmediate, (XtPointer)2},
    {(char *)"vyxLongDimension", (char *)"VyxLongDimension", XtRInt, sizeof(int), PUP(long_dim),
     XtRImmediate, (XtPointer)228},
    {(char *)"vyxShortDimension", (char *)"VyxShortDimension", XtRInt, sizeof(int), PUP(short_dim),
     XtRImmediate, (XtPointer)164},
};

XtResource constraint_resources[] = {
    {(char *)"vyxPasteupOutline", (char *)"VyxPasteupOutline", XtRInt, sizeof(int),
     XtOffsetOf(VyxPasteupConstraintRec, pasteup.outline), XtRImmediate, (XtPointer)0},
};

VyxPasteupPart &
pp(Widget w)
{
  return reinterpret_cast<VyxPasteupRec *>(w)->pasteup;
}

int
margin_of(Widget w)
{
  return reinterpret_cast<VyxPasteupRec *>(w)->form.margin;
}

VyxPasteupConstraintRec &
cons(Widget child)
{
  return *reinterpret_cast<VyxPasteupConstraintRec *>(child->core.constraints);
}

bool
is_pasteup(Widget w)
{
  return w && XtIsSubclass(w, vyxPasteupWidgetClass);
}

bool
is_page(Widget w)
{
  return !is_pasteup(XtParent(w));
}

template <class Fn>
void
each_child(Widget w, Fn fn)
{
  CompositeWidget c = reinterpret_cast<CompositeWidget>(w);
  for (Cardinal i = 0; i < c->composite.num_children; i++)
    fn(c->composite.children[i]);
}

void
hardcopy(Widget, XtPointer client, XtPointer)
{
  Widget page = static_cast<Widget>(client);
  Widget parent = XtParent(page);
  const char *typed =
      VyxFileBoxOutput(parent, "ps", nullptr, parent->core.width / 4, parent->core.height / 4);
  if (!typed || !*typed)
    return;
  const std::string name = xtk_pasteup_file_name(typed);
  FILE *fp = fopen(name.c_str(), "w");
  if (!fp) {
    printf("Cannot open hardcopy file name (%s)\n", name.c_str());
    const char *text[3] = {"Cannot open hardcopy file name", name.c_str(), nullptr};
    VyxBlockingAcknowledge(text, parent);
    return;
  }
  VyxPasteupPostscript(is_pasteup(parent) ? parent : page, fp);
  // A page cut short (a full disk) is not a hardcopy: say so.
  const bool written = !ferror(fp);
  if (fclose(fp) != 0 || !written) {
    printf("Cannot write hardcopy file (%s)\n", name.c_str());
    const char *text[3] = {"Cannot write hardcopy file", name.c_str(), nullptr};
    VyxBlockingAcknowledge(text, parent);
  }
}

void
dismiss(Widget, XtPointer client, XtPointer)
{
  Widget page = static_cast<Widget>(client);
  XtDestroyWidget(is_pasteup(XtParent(page)) ? XtParent(page) : page);
}

bool
is_portrait(const VyxPasteupPart &p)
{
  return p.orientation == 2;
}

// The buttons of a portrait page sit in the fixed cells from 221 mm down; a landscape sheet is
// not that high, so there they keep the same distance from the bottom of the sheet as on the
// default portrait page.
int
button_row(const VyxPasteupPart &p)
{
  return is_portrait(p) ? 221 : p.short_dim - (228 - 221);
}

Widget
page_button(Widget page, const char *name, const char *label, int x_cell, XtCallbackProc proc)
{
  Widget b = XtVaCreateManagedWidget(
      name, vyxButtonWidgetClass, page, "vyxLabel", label, "vyxFormX", x_cell, "vyxFormY",
      button_row(pp(page)), "vyxFormWidth", 21, "vyxFormHeight", 8, "vyxJustify", 2, nullptr);
  XtAddCallback(b, XtNcallback, proc, page);
  return b;
}

void
pasteup_initialize(Widget, Widget nw, ArgList, Cardinal *)
{
  VyxPasteupPart &p = pp(nw);
  Screen *s = XtScreen(nw);
  p.width_fact = float(WidthOfScreen(s)) / float(WidthMMOfScreen(s));
  p.height_fact = float(HeightOfScreen(s)) / float(HeightMMOfScreen(s));
  p.w_pix_to_points = 72.0f / (p.width_fact * 25.4f);
  p.h_pix_to_points = 72.0f / (p.height_fact * 25.4f);
  p.mm_to_points = 72.0f / 25.4f;
  if (is_page(nw)) {
    const bool portrait = is_portrait(p);
    const int across = portrait ? p.short_dim : p.long_dim;
    const int down = portrait ? p.long_dim : p.short_dim;
    const int margin = margin_of(nw);
    const int w = int(float(across) * p.width_fact + float(2 * margin));
    const int h = int(float(down) * p.height_fact + float(2 * margin));
    nw->core.width = Dimension(w > 0 ? w : 1);
    nw->core.height = Dimension(h > 0 ? h : 1);
  }
  XGCValues v;
  v.foreground = p.writing_color;
  v.background = nw->core.background_pixel;
  p.writing_GC = XtGetGC(nw, GCForeground | GCBackground, &v);
  if (is_page(nw)) {
    page_button(nw, "hardcopyButton", "Hardcopy", 1, hardcopy);
    page_button(nw, "dismissButton", "Dismiss", 21, dismiss);
  }
}

void
pasteup_destroy(Widget w)
{
  XtReleaseGC(w, pp(w).writing_GC);
}

void
pasteup_change_managed(Widget w)
{
  const VyxPasteupPart &p = pp(w);
  const int margin = margin_of(w);
  each_child(w, [&](Widget ch) {
    const VyxFormConstraintPart &c = cons(ch).form;
    if (c.x_cell == -1)
      return;
    const int x = int(float(c.x_cell) * p.width_fact + float(margin));
    const int y = int(float(c.y_cell) * p.height_fact + float(margin));
    const int wd = int(float(c.x_cell + c.width) * p.width_fact) - x;
    const int ht = int(float(c.y_cell + c.height) * p.height_fact) - y;
    XtConfigureWidget(ch, Position(x + 1), Position(y + 1), Dimension(wd > 0 ? wd : 1),
                      Dimension(ht > 0 ? ht : 1), 0);
  });
}

void
pasteup_expose(Widget w, XEvent *, Region)
{
  if (!XtIsRealized(w))
    return;
  const VyxPasteupPart &p = pp(w);
  Display *d = XtDisplay(w);
  const Window win = XtWindow(w);
  const int margin = margin_of(w);
  if (is_page(w)) {
    const bool portrait = is_portrait(p);
    const float across = float(portrait ? p.short_dim : p.long_dim) * p.width_fact;
    const float down = float(portrait ? p.long_dim : p.short_dim) * p.height_fact;
    XDrawRectangle(d, win, p.writing_GC, margin, margin, unsigned(across), unsigned(down));
  }
  each_child(w, [&](Widget ch) {
    const VyxFormConstraintPart &c = cons(ch).form;
    const int outline = cons(ch).pasteup.outline;
    if (!outline)
      return;
    const int x0 = int(float(c.x_cell) * p.width_fact + float(margin));
    const int x1 = int(float(c.x_cell + c.width) * p.width_fact + float(margin));
    const int y0 = int(float(c.y_cell) * p.height_fact + float(margin));
    const int y1 = int(float(c.y_cell + c.height) * p.height_fact + float(margin));
    if (outline & 1)
      XDrawLine(d, win, p.writing_GC, x0, y0, x1, y0);
    if (outline & 2)
      XDrawLine(d, win, p.writing_GC, x0, y1, x1, y1);
    if (outline & 4)
      XDrawLine(d, win, p.writing_GC, x0, y0, x0, y1);
    if (outline & 8)
      XDrawLine(d, win, p.writing_GC, x1, y0, x1, y1);
  });
}

// The form's own insertion grows its cell grid and asks to be resized to it; on a paste-up the
// cells are millimetres and the page keeps the size of its sheet.
void
pasteup_insert_child(Widget ch)
{
  Widget w = XtParent(ch);
  reinterpret_cast<CompositeWidgetClass>(constraintWidgetClass)->composite_class.insert_child(ch);
  if (XtIsSubclass(ch, vyxFieldWidgetClass)) {
    static const struct {
      const char *name;
      intptr_t dir;
    } moves[] = {{"vyxUpCallback", 1},    {"vyxDownCallback", 2}, {"vyxLeftCallback", 3},
                 {"vyxRightCallback", 4}, {"vyxTabCallback", 4},  {"vyxRtnCallback", 2}};
    for (const auto &m : moves)
      XtAddCallback(ch, m.name, xtk_form_move_cell, reinterpret_cast<XtPointer>(m.dir));
  }
  const XtTranslations t = reinterpret_cast<VyxPasteupRec *>(w)->form.aux_trans;
  if (t)
    XtAugmentTranslations(ch, t);
}

Boolean
pasteup_set_values(Widget, Widget, Widget, ArgList, Cardinal *)
{
  return False;
}

void
stroke(FILE *f, int xa, int ya, int xb, int yb)
{
  fprintf(f, "%d %d moveto\n", xa, ya);
  fprintf(f, "%d %d lineto\n", xb, yb);
  fprintf(f, "stroke\n");
}

} // namespace

std::string
xtk_pasteup_file_name(const char *name)
{
  std::string s = name ? name : "";
  if (s.size() < 3 || s.compare(s.size() - 3, 3, ".ps") != 0)
    s += ".ps";
  return s;
}

void
VyxPasteupPostscript(Widget w, FILE *file)
{
  if (!is_pasteup(w) || !file)
    return;
  const VyxPasteupPart &p = pp(w);
  const bool page = is_page(w);
  if (page) {
    fprintf(file, "%%!PS-Adobe-1.0\n");
    if (is_portrait(p)) {
      // Origin one inch from the left, ten inches up, y pointing down.
      fprintf(file, "72 720 translate\n");
    } else {
      // The sheet is turned a quarter to the left onto the paper: its top edge one inch from
      // the paper's left, its left edge one inch from the paper's bottom, y pointing down.
      fprintf(file, "72 72 translate\n");
      fprintf(file, "90 rotate\n");
    }
    fprintf(file, "1 -1 scale\n");
  }
  each_child(w, [&](Widget ch) {
    const VyxFormConstraintPart &c = cons(ch).form;
    const int x = int(float(c.x_cell) * p.mm_to_points);
    const int y = int(float(c.y_cell) * p.mm_to_points);
    const bool xy = XtIsSubclass(ch, vyxXYWidgetClass),
               label = XtIsSubclass(ch, vyxLabelWidgetClass),
               field = XtIsSubclass(ch, vyxFieldWidgetClass), panel = is_pasteup(ch);
    if (xy || label || field || panel) {
      fprintf(file, "gsave\n");
      fprintf(file, "%d %d translate\n", x, y);
      if (xy)
        VyxXYPostscript(ch, file, p.w_pix_to_points, p.h_pix_to_points);
      else if (label)
        VyxLabelPostscript(ch, file, p.w_pix_to_points, p.h_pix_to_points);
      else if (field)
        VyxFieldPostscript(ch, file, p.w_pix_to_points, p.h_pix_to_points);
      else
        VyxPasteupPostscript(ch, file);
      fprintf(file, "grestore\n");
    }
    const int outline = cons(ch).pasteup.outline;
    const int x1 = int(float(c.x_cell + c.width) * p.mm_to_points);
    const int y1 = int(float(c.y_cell + c.height) * p.mm_to_points);
    if (outline & 1)
      stroke(file, x, y, x1, y);
    if (outline & 2)
      stroke(file, x, y1, x1, y1);
    if (outline & 4)
      stroke(file, x, y, x, y1);
    if (outline & 8)
      stroke(file, x1, y, x1, y1);
  });
  if (page) {
    // The border of the sheet as it lies on the screen: short side across and long side down
    // when portrait, the other way round on a landscape sheet (which the paper shows turned).
    const int L = int(float(p.long_dim) * 72.0f / 25.4f);
    const int S = int(float(p.short_dim) * 72.0f / 25.4f);
    const int across = is_portrait(p) ? S : L, down = is_portrait(p) ? L : S;
    fprintf(file, "%d %d moveto\n", 0, 0);
    fprintf(file, "%d %d lineto\n", 0, down);
    fprintf(file, "%d %d lineto\n", across, down);
    fprintf(file, "%d %d lineto\n", across, 0);
    fprintf(file, "%d %d lineto\n", 0, 0);
    fprintf(file, "stroke\n");
    fprintf(file, "showpage\n");
  }
}

VyxPasteupClassRec vyxPasteupClassRec = {
    {
        /* superclass */ reinterpret_cast<WidgetClass>(&vyxFormClassRec),
        /* class_name */ (char *)"VyxPasteup",
        /* widget_size */ sizeof(VyxPasteupRec),
        /* class_initialize */ nullptr,
        /* class_part_initialize */ nullptr,
        /* class_inited */ False,
        /* initialize */ pasteup_initialize,
        /* initialize_hook */ nullptr,
        /* realize */ XtInheritRealize,
        /* actions */ nullptr,
        /* num_actions */ 0,
        /* resources */ resources,
        /* num_resources */ XtNumber(resources),
        /* xrm_class */ NULLQUARK,
        /* compress_motion */ True,
        /* compress_exposure */ XtExposeCompressMultiple,
        /* compress_enterleave */ True,
        /* visible_interest */ False,
        /* destroy */ pasteup_destroy,
        /* resize */ nullptr,
        /* expose */ pasteup_expose,
        /* set_values */ pasteup_set_values,
        /* set_values_hook */ nullptr,
        /* set_values_almost */ XtInheritSetValuesAlmost,
        /* get_values_hook */ nullptr,
        /* accept_focus */ XtInheritAcceptFocus,
        /* version */ XtVersion,
        /* callback_private */ nullptr,
        /* tm_table */ nullptr,
        /* query_geometry */ nullptr,
        /* display_accelerator */ XtInheritDisplayAccelerator,
        /* extension */ nullptr,
    },
    {
        /* geometry_manager */ XtInheritGeometryManager,
        /* change_managed */ pasteup_change_managed,
        /* insert_child */ pasteup_insert_child,
        /* delete_child */ XtInheritDeleteChild,
        /* extension */ nullptr,
    },
    {
        /* subresources */ constraint_resources,
        /* subresource_count */ XtNumber(constraint_resources),
        /* constraint_size */ sizeof(VyxPasteupConstraintRec),
        /* initialize */ nullptr,
        /* destroy */ nullptr,
        /* set_values */ nullptr,
        /* extension */ nullptr,
    },
    {0},
    {0},
};

WidgetClass vyxPasteupWidgetClass = reinterpret_cast<WidgetClass>(&vyxPasteupClassRec);
