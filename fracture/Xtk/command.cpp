// Faceted command buttons.
#include <X11/StringDefs.h>

#include <cstring>

#include "Utl/utl_mm.h"
#include "Xtk/command_int.h"
#include "Xtk/list.h"
#include "Xtk/rem.h"
#include "Xtk/xtk_int.h"

namespace {

// A plain cast with no class check: w must be a command button or of a class derived from it. The
// public functions at the end test this with is_command first; the class methods and actions rely
// on the toolkit to pass the right widget.
CommandRec *
cw(Widget w)
{
  return reinterpret_cast<CommandRec *>(w);
}

#define CMD(field) XtOffsetOf(CommandRec, command.field)

// Pointer values land in the record as given. command_initialize replaces the label with a private
// copy, while vyxPopupList and vyxPopupTitle stay the caller's pointers. A null label stands for
// the widget's name.
XtResource resources[] = {
    {(char *)"vyxLabel", (char *)"VyxLabel", XtRString, sizeof(char *), CMD(label), XtRImmediate,
     nullptr},
    {(char *)"vyxJustify", (char *)"VyxJustify", XtRJustify, sizeof(XtJustify), CMD(justify),
     XtRImmediate, (XtPointer)VyxJustifyCenter},
    {(char *)"vyxTextSpace", (char *)"vyxTextSpace", XtRDimension, sizeof(Dimension),
     CMD(text_space), XtRImmediate, (XtPointer)1},
    {XtNcallback, XtCCallback, XtRCallback, sizeof(XtCallbackList), CMD(callbacks), XtRCallback,
     nullptr},
    {(char *)"vyxBeforeList", (char *)"VyxBeforeList", XtRCallback, sizeof(XtCallbackList),
     CMD(before_list), XtRCallback, nullptr},
    {(char *)"vyxUnsetOnNotify", (char *)"VyxUnsetOnNotify", XtRInt, sizeof(int),
     CMD(unset_on_notify), XtRImmediate, (XtPointer)1},
    {(char *)"vyxPopupTitle", (char *)"VyxPopupTitle", XtRString, sizeof(char *), CMD(popup_title),
     XtRImmediate, nullptr},
    {(char *)"vyxPopupList", (char *)"VyxPopupList", XtRPointer, sizeof(char **), CMD(popup_list),
     XtRImmediate, nullptr},
    {(char *)"vyxPopupChks", (char *)"VyxPopupChks", XtRBoolean, sizeof(Boolean), CMD(popup_checks),
     XtRImmediate, (XtPointer)False},
    {(char *)"vyxInsensitiveColor", (char *)"VyxInsensitiveColor", XtRPixel, sizeof(Pixel),
     CMD(insensitive_color), XtRString, (XtPointer) "#007F7F"},
    {(char *)"vyxPixmap", (char *)"VyxPixmap", XtRPixmap, sizeof(Pixmap), CMD(pixmap), XtRImmediate,
     (XtPointer)0},
};

// The label is either the name string held by the toolkit or a private copy made with xtk_strdup.
// Comparing pointers tells them apart, so that destruction frees only the copy.
bool
owns_label(Widget w)
{
  return cw(w)->command.label && cw(w)->command.label != XtName(w);
}

// Must run after each change of label or font and before place_label, which reads the width and
// height set here. Without a font the height is 0; without a label the length is 0 and label_with
// draws nothing.
void
measure_label(Widget w)
{
  CommandPart &c = cw(w)->command;
  XFontStruct *f = cw(w)->facet.vyx_font;
  c.label_len = c.label ? int(strlen(c.label)) : 0;
  c.label_height = f ? f->max_bounds.ascent + f->max_bounds.descent : 0;
  c.label_width = xtk_text_width(f, c.label, c.label_len);
}

// Turns the justification into a drawing position. With i_x 3, i_w 94 and a label 40 wide,
// centring gives 3 + (94 - 40) / 2 = 30; right justification with a text space of 1 gives 3 + 94 -
// 40 - 1 = 56.
void
place_label(Widget w)
{
  CommandRec *r = cw(w);
  CommandPart &c = r->command;
  FacetPart &fp = r->facet;
  // The interior i_x, i_y, i_w, i_h is read below, so the class's compute_internals has to run
  // first. Taking it from the widget's own class lets a subclass shape its interior differently.
  VyxXtProc ci = xtk_facet_class(XtClass(w))->compute_internals;
  if (ci)
    ci(w, &fp);
  int x;
  if (c.justify == VyxJustifyLeft)
    x = fp.i_x + c.text_space;
  else if (c.justify == VyxJustifyRight)
    x = fp.i_x + fp.i_w - c.label_width - c.text_space;
  else
    x = fp.i_x + (fp.i_w - c.label_width) / 2;
  // A label wider than the interior can give a negative start: 3 + (30 - 60) / 2 = -12 becomes 0,
  // so the text is cut at its end and its beginning stays visible.
  c.label_x = x < 0 ? 0 : x;
  // XDrawString wants the baseline, not the top of the text, hence the descent is taken off. With
  // i_y 3, i_h 20, label height 13 and descent 3 the baseline is 3 + 34 / 2 - 3 = 17.
  int desc = fp.vyx_font ? fp.vyx_font->max_bounds.descent : 0;
  c.label_y = fp.i_y + (fp.i_h + c.label_height + 1) / 2 - desc;
}

// XtGetGC hands out a shared, read-only GC: never change it, and give it back with XtReleaseGC, as
// command_destroy does. The font goes into the mask only when there is one; otherwise the GC keeps
// the server's default.
GC
insensitive_gc(Widget w)
{
  XGCValues v;
  XtGCMask mask = GCForeground;
  v.foreground = cw(w)->command.insensitive_color;
  if (cw(w)->facet.vyx_font) {
    v.font = cw(w)->facet.vyx_font->fid;
    mask |= GCFont;
  }
  return XtGetGC(w, mask, &v);
}

// Copies from the pixmap's top left corner without scaling, so a larger pixmap is cropped. With a
// facet width of 2, a 100 by 30 button takes 94 by 24 pixels, placed at (3, 3).
void
copy_pixmap(Widget w)
{
  CommandRec *r = cw(w);
  int fw = r->facet.facet_width;
  int pw = int(w->core.width) - 2 * fw - 2, ph = int(w->core.height) - 2 * fw - 2;
  // A button smaller than its facets has no room inside; without this return the negative size
  // would turn into a huge unsigned one in the call below.
  if (pw <= 0 || ph <= 0)
    return;
  XCopyArea(XtDisplay(w), r->command.pixmap, XtWindow(w), r->facet.writing_GC, 0, 0, unsigned(pw),
            unsigned(ph), fw + 1, fw + 1);
}

void
label_with(Widget w, GC gc)
{
  CommandPart &c = cw(w)->command;
  if (c.label_len > 0)
    XDrawString(XtDisplay(w), XtWindow(w), gc, c.label_x, c.label_y, c.label, c.label_len);
}

// Default draw_label method, reached through the class record on exposure. An unrealized widget
// has no window yet, so the call does nothing and the first exposure paints the label.
void
draw_label(Widget w)
{
  if (XtIsRealized(w))
    label_with(w, cw(w)->facet.writing_GC);
}

void
draw_insensitive_label(Widget w)
{
  if (XtIsRealized(w))
    label_with(w, cw(w)->command.insensitive_GC);
}

// The rectangle is inset by one pixel on each side, leaving the outermost ring to the border
// methods. Relief 1 is the set look, 0 the unset one.
void
look(Widget w, VyxRelief relief)
{
  CommandRec *r = cw(w);
  VyxFill3DRectangle(XtDisplay(w), XtWindow(w), r->facet.border, 1, 1, int(w->core.width) - 2,
                     int(w->core.height) - 2, r->facet.facet_width, relief);
}

// Default look of a set button. The relief goes down first because the pixmap or label is painted
// over it; the label uses highlight_GC here instead of writing_GC.
void
draw_set_button(Widget w)
{
  if (!XtIsRealized(w))
    return;
  look(w, 1);
  if (cw(w)->command.pixmap)
    copy_pixmap(w);
  else
    label_with(w, cw(w)->facet.highlight_GC);
}

// XtClass returns the widget's real class, so a subclass's methods are found here, not just those
// of the command class.
CommandClassPart *
command_class(Widget w)
{
  return &reinterpret_cast<CommandClassRec *>(XtClass(w))->command_class;
}

// Counterpart of draw_set_button, but called directly and not through a class method: a subclass's
// draw_label has no part in this repaint, only in those made on exposure.
void
draw_unset(Widget w)
{
  if (!XtIsRealized(w))
    return;
  look(w, 0);
  if (cw(w)->command.pixmap)
    copy_pixmap(w);
  else if (XtIsSensitive(w))
    label_with(w, cw(w)->facet.writing_GC);
  else
    label_with(w, cw(w)->command.insensitive_GC);
}

void
draw_border_now(Widget w)
{
  FacetPart &fp = cw(w)->facet;
  FacetClassPart *fc = xtk_facet_class(XtClass(w));
  VyxXtProc b = fp.highlighted ? fc->draw_high_border : fc->draw_border;
  if (b)
    b(w, &fp);
}

extern "C" {

// Returning False tells the toolkit that the conversion failed. Case does not matter, since the
// word is lowered before the comparisons, but abbreviations do not match.
static Boolean
cvt_string_to_justify(Display *, XrmValue *, Cardinal *, XrmValue *from, XrmValue *to, XtPointer *)
{
  // The converter stores a plain int while the resource is declared with sizeof(XtJustify), so the
  // two sizes must agree.
  static_assert(sizeof(XtJustify) == sizeof(int));
  char low[1000];
  if (!xtk_lower_copy(static_cast<const char *>(from->addr), low, sizeof low))
    return False;
  if (!strcmp(low, "left"))
    return xtk_cvt_store_int(to, VyxJustifyLeft);
  if (!strcmp(low, "center"))
    return xtk_cvt_store_int(to, VyxJustifyCenter);
  if (!strcmp(low, "right"))
    return xtk_cvt_store_int(to, VyxJustifyRight);
  return False;
}

static void
command_class_initialize()
{
  XtSetTypeConverter(XtRString, XtRJustify, cvt_string_to_justify, nullptr, 0, XtCacheNone,
                     nullptr);
}

// The toolkit runs this for the command class and again for each subclass, superclass first, so
// the entries copied from the superclass are already resolved. The command class itself must
// return early: its superclass record has no command part to read.
static void
command_class_part_init(WidgetClass wc)
{
  if (wc == vyxCommandWidgetClass)
    return;
  auto *cp = &reinterpret_cast<CommandClassRec *>(wc)->command_class;
  auto *sp = &reinterpret_cast<CommandClassRec *>(wc->core_class.superclass)->command_class;
  if (cp->draw_label == VyxInheritCommandProc)
    cp->draw_label = sp->draw_label;
  if (cp->draw_insensitive_label == VyxInheritCommandProc)
    cp->draw_insensitive_label = sp->draw_insensitive_label;
  if (cp->draw_set_button == VyxInheritCommandProc)
    cp->draw_set_button = sp->draw_set_button;
}

// Callback of the popup list; client is the button that opened it. The button's callbacks receive
// the list's call data unchanged, whereas a plain press reports null. They run only if the button
// is still set, so the unset has to come last.
static void
popup_chosen(Widget, XtPointer client, XtPointer call)
{
  Widget w = static_cast<Widget>(client);
  CommandPart &c = cw(w)->command;
  XtSetSensitive(w, True);
  VyxRemPopdown(c.popup_widget);
  if (c.set && c.callbacks)
    XtCallCallbacks(w, XtNcallback, call);
  XtVyxCommandUnhighlight(w);
  if (c.unset_on_notify == 1)
    XtVyxCommandUnset(w);
}

// The popup list is a child of the layout manager, not of the button: when a whole tree goes,
// the toolkit may free it before the button. Its destroy callback clears the button's reference.
static void
popup_gone(Widget, XtPointer client, XtPointer)
{
  cw(static_cast<Widget>(client))->command.popup_widget = nullptr;
}

// The order matters: the label is measured before the default size is derived from it, and placed
// only once the size is final.
static void
command_initialize(Widget, Widget nw, ArgList, Cardinal *)
{
  CommandPart &c = cw(nw)->command;
  FacetPart &fp = cw(nw)->facet;
  c.set = False;
  c.label = c.label ? xtk_strdup(c.label) : const_cast<char *>(XtName(nw));
  measure_label(nw);
  c.insensitive_GC = insensitive_gc(nw);
  // Room on both sides for text space, facet and the one-pixel ring. With text space 1 and facet
  // width 2 this is 2 * (1 + 2 + 1) = 8, so a label of 40 by 13 gives a button of 48 by 21. A size
  // given by the creator is kept.
  int pad = 2 * (c.text_space + fp.facet_width + 1);
  if (nw->core.width == 0)
    nw->core.width = Dimension(c.label_width + pad);
  if (nw->core.height == 0)
    nw->core.height = Dimension(c.label_height + pad);
  c.popup_widget = nullptr;
  if (c.popup_list) {
    // The list ends with a null pointer. The check marks get one zeroed byte per entry plus one
    // more: three entries give four bytes, none of them marked.
    int n = 0;
    while (c.popup_list[n])
      ++n;
    char *marks = c.popup_checks == 1 ? static_cast<char *>(utl_calloc(size_t(n) + 1, 1)) : nullptr;
    // Three slots cover the most that can be set below: list, title and marks. A further argument
    // needs a larger array.
    Arg a[3];
    Cardinal na = 0;
    XtSetArg(a[na], "vyxList", c.popup_list);
    ++na;
    if (c.popup_title) {
      XtSetArg(a[na], "vyxListHead", c.popup_title);
      ++na;
    }
    if (marks) {
      XtSetArg(a[na], "vyxCheckList", marks);
      ++na;
    }
    c.popup_widget = VyxRemCreatePopupChild(nw, "select", vyxSelectorWidgetClass, a, na);
    xtk_free(marks);
    if (c.popup_widget) {
      // The button travels as client data, which is how both callbacks find it. command_destroy
      // has to remove them with the same function and data pair, or they would later be called
      // with a freed button.
      XtAddCallback(c.popup_widget, XtNcallback, popup_chosen, nw);
      XtAddCallback(c.popup_widget, XtNdestroyCallback, popup_gone, nw);
    }
  }
  place_label(nw);
}

// The popup reference is cleared and both callbacks are taken off before the popup is destroyed,
// so nothing the popup does while going away can reach this record.
static void
command_destroy(Widget w)
{
  CommandPart &c = cw(w)->command;
  if (owns_label(w))
    utl_free(c.label);
  c.label = nullptr;
  XtReleaseGC(w, c.insensitive_GC);
  XtRemoveAllCallbacks(w, XtNcallback);
  XtRemoveAllCallbacks(w, (char *)"vyxBeforeList");
  // A popup still there is the button's own: it no longer reports to the button, and goes with
  // it unless it is already on its way out with the rest of the tree.
  if (Widget p = c.popup_widget) {
    c.popup_widget = nullptr;
    XtRemoveCallback(p, XtNdestroyCallback, popup_gone, w);
    XtRemoveCallback(p, XtNcallback, popup_chosen, w);
    if (!p->core.being_destroyed)
      XtDestroyWidget(p);
  }
}

// Only the label position depends on the size; painting is left to the exposure.
static void
command_resize(Widget w)
{
  place_label(w);
}

// Paints from back to front: facets, then content, then border. A pixmap takes the place of the
// label in every state. An insensitive button shows the insensitive label even while it is set.
static void
command_expose(Widget w, XEvent *, Region)
{
  if (!XtIsRealized(w))
    return;
  CommandPart &c = cw(w)->command;
  FacetPart &fp = cw(w)->facet;
  FacetClassPart *fc = xtk_facet_class(XtClass(w));
  CommandClassPart *cc = command_class(w);
  if (fc->draw_facets)
    fc->draw_facets(w, &fp);
  if (XtIsSensitive(w)) {
    if (c.pixmap)
      copy_pixmap(w);
    else if (c.set && cc->draw_set_button)
      cc->draw_set_button(w);
    else {
      if (fc->draw_background)
        fc->draw_background(w, &fp);
      if (cc->draw_label)
        cc->draw_label(w);
    }
  } else {
    if (c.pixmap)
      copy_pixmap(w);
    else {
      if (fc->draw_background)
        fc->draw_background(w, &fp);
      if (cc->draw_insensitive_label)
        cc->draw_insensitive_label(w);
    }
  }
  draw_border_now(w);
}

static Boolean
command_set_values(Widget cur, Widget, Widget nw, ArgList, Cardinal *)
{
  CommandPart &o = cw(cur)->command;
  CommandPart &c = cw(nw)->command;
  Boolean redraw = False;
  if (!c.label)
    c.label = const_cast<char *>(XtName(nw));
  // Comparing pointers is enough: the stored label is the widget's own copy or its name, so a
  // caller's buffer differs from it even when the text is the same.
  if (c.label != o.label) {
    // The new text is copied before the old copy is freed, since the new pointer may point into
    // the old text.
    if (c.label != XtName(nw))
      c.label = xtk_strdup(c.label);
    if (o.label && o.label != XtName(nw))
      utl_free(o.label);
    measure_label(nw);
    place_label(nw);
    redraw = True;
  }
  // Setting the width to 0 asks for a size that fits the label again. The label is placed a second
  // time only if the request succeeds, because its position depends on the size obtained.
  if (nw->core.width == 0) {
    if (xtk_request_size(cur, nw, Dimension(c.label_width + 2 * c.text_space),
                         Dimension(c.label_height + 2 * c.text_space))) {
      place_label(nw);
      redraw = True;
    }
  }
  // XtIsSensitive also takes the ancestors into account, and the label's colour depends on it.
  if (XtIsSensitive(nw) != XtIsSensitive(cur) || nw->core.sensitive != cur->core.sensitive)
    redraw = True;
  return redraw;
}

// The before-list callbacks run ahead of the popup, so they can still adjust it, for instance its
// check marks.
static void
act_set(Widget w, XEvent *event, String *, Cardinal *)
{
  CommandPart &c = cw(w)->command;
  XtVyxCommandSet(w);
  XtCallCallbackList(w, c.before_list, nullptr);
  // Only button events carry the pointer's root coordinates at which the list is placed; started
  // by another event, the action sets the button but opens no list.
  if (c.popup_widget && event && (event->type == ButtonPress || event->type == ButtonRelease)) {
    c.popup_widget->core.x = Position(event->xbutton.x_root);
    c.popup_widget->core.y = Position(event->xbutton.y_root);
    VyxRemPopup(c.popup_widget, 1);
  }
}

// Reports only a button that is set, so a release without an earlier press calls nothing. With
// vyxUnsetOnNotify other than 1 the button stays set until XtVyxCommandUnset is called.
static void
act_notify(Widget w, XEvent *, String *, Cardinal *)
{
  CommandPart &c = cw(w)->command;
  if (!XtIsSensitive(w))
    return;
  if (c.set && c.callbacks)
    XtCallCallbacks(w, XtNcallback, nullptr);
  if (c.unset_on_notify == 1)
    XtVyxCommandUnset(w);
}

static void
act_highlight(Widget w, XEvent *, String *, Cardinal *)
{
  XtVyxCommandHighlight(w);
}

static void
act_unhighlight(Widget w, XEvent *, String *, Cardinal *)
{
  XtVyxCommandUnhighlight(w);
}

static void
act_propagate(Widget w, XEvent *event, String *, Cardinal *)
{
  xtk_propagate_to_parent(w, event);
}

} // extern "C"

XtActionsRec actions[] = {
    {(char *)"set", act_set},
    {(char *)"notify", act_notify},
    {(char *)"highlight", act_highlight},
    {(char *)"unhighlight", act_unhighlight},
    {(char *)"propagate", act_propagate},
};

// Leaving the window removes only the highlight, not the set state. The server keeps sending
// events to the pressed window until the release, so a release outside the button still reports.
const char translations[] = "<Btn1Down>: set()\n"
                            "<Btn1Up>: notify() unhighlight()\n"
                            "<Btn2Down>: propagate()\n"
                            "<EnterWindow>: highlight()\n"
                            "<LeaveWindow>: unhighlight()";

} // namespace

// The initialisers are positional and must keep the order of the structures. Merging exposures
// loses nothing, because command_expose repaints the whole button and ignores the region. The
// facet entries are inherited, the last three are the defaults for subclasses.
CommandClassRec vyxCommandClassRec = {
    {
        /* superclass */ reinterpret_cast<WidgetClass>(&facetClassRec),
        /* class_name */ (char *)"VyxCommand",
        /* widget_size */ sizeof(CommandRec),
        /* class_initialize */ command_class_initialize,
        /* class_part_initialize */ command_class_part_init,
        /* class_inited */ False,
        /* initialize */ command_initialize,
        /* initialize_hook */ nullptr,
        /* realize */ XtInheritRealize,
        /* actions */ actions,
        /* num_actions */ XtNumber(actions),
        /* resources */ resources,
        /* num_resources */ XtNumber(resources),
        /* xrm_class */ NULLQUARK,
        /* compress_motion */ False,
        /* compress_exposure */ XtExposeCompressMultiple,
        /* compress_enterleave */ True,
        /* visible_interest */ False,
        /* destroy */ command_destroy,
        /* resize */ command_resize,
        /* expose */ command_expose,
        /* set_values */ command_set_values,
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
    },
    {
        /* draw_facets */ VyxInheritFacetProc,
        /* draw_background */ VyxInheritFacetProc,
        /* draw_border */ VyxInheritFacetProc,
        /* draw_high_border */ VyxInheritFacetProc,
        /* compute_internals */ VyxInheritFacetProc,
        /* draw_facet_area */ VyxInheritFacetAreaProc,
    },
    {draw_label, draw_insensitive_label, draw_set_button},
};

WidgetClass vyxCommandWidgetClass = reinterpret_cast<WidgetClass>(&vyxCommandClassRec);

namespace {

// Lets the public functions ignore null and widgets of other classes, whose records cw would
// misread.
bool
is_command(Widget w)
{
  return w && XtIsSubclass(w, vyxCommandWidgetClass);
}

} // namespace

// Changes state and look without calling any callback. The state is stored even before the widget
// is realized, and the first exposure then shows it.
void
XtVyxCommandSet(Widget w)
{
  if (!is_command(w))
    return;
  cw(w)->command.set = True;
  if (XtIsRealized(w)) {
    CommandClassPart *cc = command_class(w);
    if (cc->draw_set_button)
      cc->draw_set_button(w);
  }
}

void
XtVyxCommandUnset(Widget w)
{
  if (!is_command(w))
    return;
  cw(w)->command.set = False;
  draw_unset(w);
}

// The flag is kept so that later exposures choose the same border; only the border is repainted
// now.
void
XtVyxCommandHighlight(Widget w)
{
  if (!is_command(w))
    return;
  cw(w)->facet.highlighted = True;
  if (XtIsRealized(w))
    draw_border_now(w);
}

void
XtVyxCommandUnhighlight(Widget w)
{
  if (!is_command(w))
    return;
  cw(w)->facet.highlighted = False;
  if (XtIsRealized(w))
    draw_border_now(w);
}

// Returns 1 once the request has been passed to the list. Testing popup_widget also covers a list
// destroyed ahead of the button, since popup_gone clears it.
int
XtVyxCommandSetPopupChk(Widget w, int pop_item, int on_off)
{
  if (!is_command(w) || !cw(w)->command.popup_widget)
    return 0;
  XtVyxSelectorSetPopupChk(cw(w)->command.popup_widget, pop_item, on_off);
  return 1;
}

int
XtVyxCommandGetPopupChk(Widget w, int pop_item)
{
  if (!is_command(w) || !cw(w)->command.popup_widget)
    return 0;
  return XtVyxSelectorGetPopupChk(cw(w)->command.popup_widget, pop_item);
}
