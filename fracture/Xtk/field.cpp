// One-line text fields and the number fields.
#include <X11/StringDefs.h>
#include <X11/keysym.h>

#include <cstdint>

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "Utl/utl_mm.h"
#include "Xtk/field_int.h"
#include "Xtk/form.h"
#include "Xtk/form_int.h"
#include "Xtk/xtk_int.h"

namespace {

// Draws and edits one line of text, with float and integer variants that share the same record and
// most class methods. Key and button events reach the act_ functions through the translations;
// these change the text, cursor and selection, and redisplay then repaints the whole field. The
// number variants first build the text an edit would leave and go on to the common edit functions
// if it passes a check. The widget owns its text buffer, so tlen and alloced must change together
// with it. Redisplay also stores label_x, which char_at needs to turn a pointer position into a
// character index.
VyxFieldPart &
fd(Widget w)
{
  return reinterpret_cast<VyxFieldRec *>(w)->field;
}

#define FLD(member) XtOffsetOf(VyxFieldRec, field.member)
// Builds one callback resource entry whose list is empty unless the creator supplies one.
#define CB(name, cls, member)                                                                      \
  {                                                                                                \
    (char *)name, (char *)cls, XtRCallback, sizeof(XtCallbackList), FLD(member), XtRCallback,      \
        nullptr                                                                                    \
  }

// The vyxText value arrives as the caller's pointer; field_initialize and field_set_values swap it
// for a copy that the widget owns.
XtResource resources[] = {
    {(char *)"vyxBackgroundColor", (char *)"VyxBackgroundColor", XtRPixel, sizeof(Pixel),
     XtOffsetOf(VyxFieldRec, core.background_pixel), XtRString, (XtPointer) "#262626"},
    {XtNborderWidth, XtCBorderWidth, XtRDimension, sizeof(Dimension),
     XtOffsetOf(VyxFieldRec, core.border_width), XtRImmediate, (XtPointer)0},
    {(char *)"vyxMargin", (char *)"VyxMargin", XtRInt, sizeof(int), FLD(margin), XtRImmediate,
     (XtPointer)5},
    {(char *)"vyxFacetWidth", (char *)"VyxFacetWidth", XtRInt, sizeof(int), FLD(facet_width),
     XtRImmediate, (XtPointer)2},
    {(char *)"vyxShadePrcnt", (char *)"VyxShadePrcnt", XtRInt, sizeof(int), FLD(shade_prcnt),
     XtRImmediate, (XtPointer)15},
    {(char *)"vyxText", (char *)"VyxText", XtRString, sizeof(char *), FLD(text), XtRImmediate,
     nullptr},
    {(char *)"vyxJustify", (char *)"VyxJustify", XtRInt, sizeof(int), FLD(justify), XtRImmediate,
     (XtPointer)0},
    {(char *)"vyxRelief", (char *)"VyxRelief", XtRInt, sizeof(int), FLD(relief), XtRImmediate,
     (XtPointer)1},
    {(char *)"vyxFont", (char *)"VyxFont", XtRFontStruct, sizeof(XFontStruct *), FLD(font),
     XtRString, (XtPointer) "*helvetica-medium-r-*-100*"},
    {(char *)"vyxWritingColor", (char *)"VyxWritingColor", XtRPixel, sizeof(Pixel),
     FLD(writing_color), XtRString, (XtPointer) "#ff7200"},
    {(char *)"vyxEditable", (char *)"VyxEditable", XtRBool, sizeof(int), FLD(editable),
     XtRImmediate, (XtPointer)False},
    {(char *)"vyxInitialSize", (char *)"VyxInitialSize", XtRInt, sizeof(int), FLD(init_size),
     XtRImmediate, (XtPointer)10},
    CB("vyxUpCallback", "VyxUpCallback", up_callback),
    CB("vyxDownCallback", "VyxDownCallback", down_callback),
    CB("vyxLeftCallback", "VyxLeftCallback", left_callback),
    CB("vyxRightCallback", "VyxRightCallback", right_callback),
    CB("vyxTabCallback", "VyxTabCallback", tab_callback),
    CB("vyxRtnCallback", "VyxRtnCallback", rtn_callback),
    CB("vyxFocusCallback", "VyxFocusCallback", focus_callback),
    CB(XtNcallback, XtCCallback, callbacks),
};

// The general <Key> line comes last because Xt takes the first entry that matches; placed earlier
// it would swallow Delete, the arrows, Tab and Return. Tab shares moveRight and Return shares
// moveDown.
char translations[] =
    "<Btn1Down>:        btnDown() \n     <Btn1Motion>:      btnMotion() \n     "
    "<FocusIn>:\t\tfocusIn() \n     <FocusOut>:\tfocusOut() \n     <Key>Delete:       "
    "deleteChar() \n     <Key>BackSpace:    deleteChar() \n     <Key>Up:\t\tmoveUp() \n     "
    "<Key>Down:\t\tmoveDown() \n     <Key>Right:\tmoveRight() \n     <Key>Left:\t\tmoveLeft() "
    "\n     <Key>Tab:\t\tmoveRight() \n     <Key>Return:\tmoveDown() \n     "
    "<Key>:\t\tinsertChar()";

/// Time of the last single button-1 press in any field.
struct {
  Time last_press;
  // False at the start and after a double click, when last_press must not be compared.
  bool have_press;
} g_field;

// The comparison is strict: presses 299 ms apart make a double click, presses 300 ms apart do not.
constexpr Time double_click_ms = 300;

// Without a font both ascent and descent are 0, so size and baseline sums still work.
int
ascent(Widget w)
{
  return fd(w).font ? fd(w).font->max_bounds.ascent : 0;
}

int
descent(Widget w)
{
  return fd(w).font ? fd(w).font->max_bounds.descent : 0;
}

int
text_width(Widget w, int n)
{
  return xtk_text_width(fd(w).font, fd(w).text, n);
}

// An editable field is sized by init_size widths of "0", not by its text, so typing does not
// change the preferred size. With a "0" of 7 pixels and the default resources that is 7 * 10 + 10
// + 4 = 84. A read-only field fits its text, or five of the font's widest characters when it has
// none. The margin counts twice in the width but once in the height.
void
preferred(Widget w, int *pw, int *ph)
{
  VyxFieldPart &f = fd(w);
  if (f.editable)
    *pw = xtk_text_width(f.font, "0", 1) * f.init_size + 2 * f.margin + 2 * f.facet_width;
  else if (f.text)
    *pw = 2 * (f.facet_width + f.margin) + text_width(w, f.tlen);
  else
    *pw = 5 * (f.font ? f.font->max_bounds.width : 0) + 2 * f.facet_width;
  *ph = ascent(w) + descent(w) + 2 * f.facet_width + f.margin;
}

// Centres the line vertically. With ascent 11, descent 3 and height 24 the result is 7 + 12 - 3 =
// 16, so the text covers 5 to 19 with 5 pixels free on both sides.
int
baseline(Widget w)
{
  return (ascent(w) + descent(w)) / 2 + int(w->core.height) / 2 - descent(w);
}

void
redisplay(Widget w)
{
  // An unrealized widget has no window to draw in. Setters can therefore be called early; the
  // first expose paints the result.
  if (!XtIsRealized(w))
    return;
  VyxFieldPart &f = fd(w);
  Display *dpy = XtDisplay(w);
  int W = w->core.width, H = w->core.height;
  // Everything is drawn off screen and copied in one go, which avoids flicker. The pixmap needs
  // the window's depth, or XCopyArea would fail.
  Pixmap pm = XCreatePixmap(dpy, XtWindow(w), unsigned(W), unsigned(H), w->core.depth);
  VyxFill3DRectangle(dpy, pm, f.border, 0, 0, W, H, f.facet_width, f.relief);
  int tw = f.text ? text_width(w, f.tlen) : 0;
  // With width 100, text 40 wide, margin 5 and facet 2, label_x is 7 for justify 0, 53 for justify
  // 1 and 30 for other values.
  if (f.justify == 0)
    f.label_x = f.margin + f.facet_width;
  else if (f.justify == 1)
    f.label_x = W - tw - f.margin - f.facet_width;
  else
    f.label_x = W / 2 - tw / 2;
  int by = baseline(w);
  if (f.text && f.tlen > 0) {
    // A selected run is drawn in three pieces: the text before it, the run in the highlight GC
    // over a filled bar, and the text after it. The end is held to tlen so that no piece reads
    // past the text.
    if (f.editable && f.select_start >= 0 && f.select_start < f.select_end) {
      int s = f.select_start, e = std::min(f.select_end, f.tlen);
      int xs = f.label_x + text_width(w, s);
      int sw = xtk_text_width(f.font, f.text + s, e - s);
      XFillRectangle(dpy, pm, f.writing_GC, xs, by - ascent(w), unsigned(std::max(sw - 1, 0)),
                     unsigned(ascent(w) + descent(w)));
      XDrawString(dpy, pm, f.writing_GC, f.label_x, by, f.text, s);
      XDrawString(dpy, pm, f.highlight_GC, xs, by, f.text + s, e - s);
      XDrawString(dpy, pm, f.writing_GC, xs + sw, by, f.text + e, f.tlen - e);
    } else {
      XDrawString(dpy, pm, f.writing_GC, f.label_x, by, f.text, f.tlen);
    }
  }
  // A cursor_pos of -1 hides the cursor even while cursor_on is set; act_focus_out relies on this.
  // The shape is a 2-pixel stem with a 6-pixel bar at both ends.
  if (f.editable && f.cursor_on && f.cursor_pos != -1) {
    int x = f.label_x + text_width(w, std::min(f.cursor_pos, f.tlen));
    int h = ascent(w) + descent(w), top = H / 2 - h / 2;
    XFillRectangle(dpy, pm, f.writing_GC, x - 1, top, 2, unsigned(h));
    XFillRectangle(dpy, pm, f.writing_GC, x - 3, top, 6, 2);
    XFillRectangle(dpy, pm, f.writing_GC, x - 3, top + h - 2, 6, 2);
  }
  if (f.editable && f.border_on) {
    // XDrawRectangle covers one pixel more than the width and height it is given, hence W - 1 here
    // and W - 3 for the inner frame.
    XDrawRectangle(dpy, pm, f.writing_GC, 0, 0, unsigned(W - 1), unsigned(H - 1));
    XDrawRectangle(dpy, pm, f.writing_GC, 1, 1, unsigned(W - 3), unsigned(H - 3));
  }
  XCopyArea(dpy, pm, XtWindow(w), f.copy_GC, 0, 0, unsigned(W), unsigned(H), 0, 0);
  XFreePixmap(dpy, pm);
}

// Returns an insertion index from 0 to tlen, not the character hit: the left half of a character
// gives the place before it, the right half the place after. With label_x 7 and a first character
// 8 wide, pixel 10 gives 0 and pixel 12 gives 1. It depends on label_x from the last redisplay.
int
char_at(Widget w, int px)
{
  VyxFieldPart &f = fd(w);
  if (px < f.label_x)
    return 0;
  int x = f.label_x;
  for (int k = 0; k < f.tlen; ++k) {
    int cwid = xtk_text_width(f.font, f.text + k, 1);
    if (px < x + cwid)
      return px < x + cwid / 2 ? k : k + 1;
    x += cwid;
  }
  return f.tlen;
}

// With empty text this leaves the range 0 to 0, which has_selection does not count as a selection.
void
select_all(Widget w)
{
  VyxFieldPart &f = fd(w);
  f.select_anchor = f.select_start = 0;
  f.select_end = f.tlen;
  f.cursor_pos = 0;
}

// -1 marks all three as unset. 0 would not do, since it is a valid index.
void
clear_selection(VyxFieldPart &f)
{
  f.select_start = f.select_end = f.select_anchor = -1;
}

// Start and end form a half-open range: 1 and 3 select the characters at 1 and 2. A button press
// sets the anchor alone, so it selects nothing until the pointer moves.
bool
has_selection(const VyxFieldPart &f)
{
  return f.select_start >= 0 && f.select_start < f.select_end;
}

// Copies text, which must not be null, and leaves cursor and selection to the caller; both may lie
// beyond a shorter new text.
void
store_text(Widget w, const char *text)
{
  VyxFieldPart &f = fd(w);
  int n = int(strlen(text));
  // The buffer grows when needed and is never shrunk. A pointer into the field's own text always
  // fits, so it skips the free, and memmove copes with the overlap.
  if (n + 1 > f.alloced) {
    xtk_free(f.text);
    f.text = static_cast<char *>(utl_malloc(size_t(n) + 1));
    f.alloced = n + 1;
  }
  memmove(f.text, text, size_t(n) + 1);
  f.tlen = n;
}

/// The text an insertion or deletion would leave, in out (room bytes); false if it does not fit.
bool
text_after(Widget w, bool insert, int c, char *out, size_t room)
{
  VyxFieldPart &f = fd(w);
  std::string_view t(f.text ? f.text : "", size_t(f.tlen));
  std::string s(t);
  // The steps mirror VyxFieldInsertChar and VyxFieldDeleteChar and must stay in line with them, or
  // the text checked would differ from the text stored. For "1234" with 1 to 3 selected, inserting
  // 9 gives "194" and deleting gives "14".
  if (has_selection(f)) {
    int e = std::min(f.select_end, f.tlen);
    s.erase(size_t(f.select_start), size_t(e - f.select_start));
    if (insert)
      s.insert(size_t(f.select_start), 1, char(c));
  } else {
    // A cursor of -1 counts as 0: an insertion goes to the front and a deletion removes nothing.
    int pos = std::clamp(f.cursor_pos, 0, f.tlen);
    if (insert)
      s.insert(size_t(pos), 1, char(c));
    else if (pos > 0)
      s.erase(size_t(pos - 1), 1);
  }
  if (s.size() + 1 > room)
    return false;
  memcpy(out, s.c_str(), s.size() + 1);
  return true;
}

/// Integer text prefix: an optional minus, then digits.
bool
valid_int_text(const char *s)
{
  // Empty text and a lone minus pass, so a number can be cleared and built up from its first
  // character. A plus sign is refused.
  if (*s == '-')
    ++s;
  for (; *s; ++s)
    if (*s < '0' || *s > '9')
      return false;
  return true;
}

using Validator = bool (*)(const char *);

bool
valid_float(const char *s)
{
  return VyxFloatFieldValidText(s) != 0;
}

/// Applies an insertion (insert) or deletion only when the resulting text passes; else the bell.
void
checked_edit(Widget w, bool insert, int c, Validator ok)
{
  VyxFieldPart &f = fd(w);
  // One byte for a possible new character and one for the terminator, so a single edit always
  // fits.
  size_t room = size_t(f.tlen) + 2;
  std::string buf(room, '\0');
  // The trial text is built apart from the field, so a refusal leaves text, cursor and selection
  // as they were. In a float field "1.5e-3", deleting the e would leave "1.5-3", which is refused.
  if (!text_after(w, insert, c, buf.data(), room) || !ok(buf.c_str())) {
    XBell(XtDisplay(w), 0);
    return;
  }
  if (insert)
    VyxFieldInsertChar(w, c);
  else
    VyxFieldDeleteChar(w);
}

bool
is_shift(KeySym k)
{
  return k == XK_Shift_L || k == XK_Shift_R || k == XK_Shift_Lock || k == XK_Caps_Lock;
}

int
lookup(XEvent *event, KeySym *sym)
{
  char buf[4] = {};
  int n = XLookupString(&event->xkey, buf, 3, sym, nullptr);
  // The byte is returned as 0 to 255, so a character above 127 cannot be mistaken for -1, the
  // answer for a key that yields no text.
  return n > 0 ? static_cast<unsigned char>(buf[0]) : -1;
}

// The keysym travels as a number inside the call_data pointer; callbacks must cast it back and not
// follow it. It names the direction, not the key pressed: by the default translations Tab arrives
// as XK_Right and Return as XK_Down.
void
call_move(Widget w, const char *list, KeySym sym)
{
  if (!fd(w).editable)
    return;
  if (XtHasCallbacks(w, (char *)list) == XtCallbackHasSome)
    XtCallCallbacks(w, (char *)list, reinterpret_cast<XtPointer>(uintptr_t(sym)));
}

} // namespace

extern "C" {

static void
act_dbl_click(Widget w, XEvent *, String *, Cardinal *)
{
  if (!fd(w).editable)
    return;
  select_all(w);
  redisplay(w);
}

static void
act_btn_down(Widget w, XEvent *event, String *, Cardinal *)
{
  VyxFieldPart &f = fd(w);
  Time t = event->xbutton.time;
  // This test comes before the editable one, so the second press of a double click on a read-only
  // field does not run XtNcallback again.
  if (g_field.have_press && Time(t - g_field.last_press) < double_click_ms) {
    // A double click leaves the time as it was, so a third quick press is a single one again.
    g_field.have_press = false;
    act_dbl_click(w, event, nullptr, nullptr);
    return;
  }
  g_field.last_press = t;
  g_field.have_press = true;
  if (f.editable) {
    XSetInputFocus(XtDisplay(w), XtWindow(w), RevertToParent, CurrentTime);
    clear_selection(f);
    // The anchor stays at the pressed index while act_btn_motion moves the other end. Start and
    // end are still -1 from clear_selection, so a plain click only sets the cursor.
    f.select_anchor = f.cursor_pos = char_at(w, event->xbutton.x);
    f.cursor_on = 1;
    // A parent form is told which field now has the focus, since the press bypassed the form.
    Widget parent = XtParent(w);
    if (parent && XtIsSubclass(parent, vyxFormWidgetClass))
      VyxFormSetFocusWidget(parent, w);
  } else if (XtHasCallbacks(w, XtNcallback) == XtCallbackHasSome) {
    XtCallCallbacks(w, XtNcallback, nullptr);
  }
  redisplay(w);
}

static void
act_btn_motion(Widget w, XEvent *event, String *, Cardinal *)
{
  VyxFieldPart &f = fd(w);
  if (!f.editable)
    return;
  int p = char_at(w, event->xmotion.x);
  // The anchor divides the cases. With anchor 3, moving to 5 selects 3 to 5 and moving to 1
  // selects 1 to 3; coming back to 3 drops the selection but keeps the anchor, so the drag can go
  // on. An unchanged index returns without a repaint.
  if (p > f.select_anchor && p != f.select_end) {
    if (f.select_anchor == -1)
      f.select_anchor = f.select_start = f.select_end = p;
    else {
      f.select_start = f.select_anchor;
      f.select_end = p;
    }
  } else if (p < f.select_anchor && p != f.select_start) {
    f.select_start = std::max(p, 0);
    f.select_end = f.select_anchor;
  } else if (p == f.select_anchor && f.select_start != -1) {
    f.select_start = f.select_end = -1;
  } else {
    return;
  }
  f.cursor_pos = p;
  redisplay(w);
}

static void
act_focus_in(Widget w, XEvent *event, String *, Cardinal *)
{
  if (xtk_pointer_focus(event))
    return;
  VyxFieldPart &f = fd(w);
  // The flag is set for read-only fields too, though redisplay frames editable ones only.
  // VyxFieldHasFocus reports this same flag.
  f.border_on = 1;
  if (f.editable && XtHasCallbacks(w, (char *)"vyxFocusCallback") == XtCallbackHasSome)
    XtCallCallbacks(w, (char *)"vyxFocusCallback", w);
  redisplay(w);
}

static void
act_focus_out(Widget w, XEvent *event, String *, Cardinal *)
{
  if (xtk_pointer_focus(event))
    return;
  VyxFieldPart &f = fd(w);
  f.border_on = 0;
  if (f.select_anchor != -1 && f.select_start != -1) {
    clear_selection(f);
    f.cursor_pos = -1;
  } else {
    // Hides the cursor. Unless it is set again, the next insertion goes to the front of the text.
    f.cursor_pos = -1;
  }
  redisplay(w);
}

static void
act_delete(Widget w, XEvent *, String *, Cardinal *)
{
  if (fd(w).editable)
    VyxFieldDeleteChar(w);
}

static void
act_insert(Widget w, XEvent *event, String *, Cardinal *)
{
  if (!fd(w).editable)
    return;
  KeySym sym = NoSymbol;
  int c = lookup(event, &sym);
  // Delete and BackSpace are handled here as well, so they still delete if a translation sends
  // them to insertChar.
  if (sym == XK_Delete || sym == XK_BackSpace)
    VyxFieldDeleteChar(w);
  else if (is_shift(sym))
    return;
  else if (c >= 0)
    VyxFieldInsertChar(w, c);
}

static void
act_move_up(Widget w, XEvent *, String *, Cardinal *)
{
  call_move(w, "vyxUpCallback", XK_Up);
}

static void
act_move_down(Widget w, XEvent *, String *, Cardinal *)
{
  call_move(w, "vyxDownCallback", XK_Down);
}

static void
act_move_left(Widget w, XEvent *, String *, Cardinal *)
{
  call_move(w, "vyxLeftCallback", XK_Left);
}

static void
act_move_right(Widget w, XEvent *, String *, Cardinal *)
{
  call_move(w, "vyxRightCallback", XK_Right);
}

static void
act_float_insert(Widget w, XEvent *event, String *, Cardinal *)
{
  if (!fd(w).editable)
    return;
  KeySym sym = NoSymbol;
  int c = lookup(event, &sym);
  if (is_shift(sym))
    return;
  // Keypad digits are taken from the keysym, not from the looked-up text. The keysyms are
  // consecutive, so XK_KP_7 gives '0' + 7.
  if (sym >= XK_KP_0 && sym <= XK_KP_9)
    c = '0' + int(sym - XK_KP_0);
  else if (sym == XK_KP_Subtract)
    c = '-';
  else if (sym == XK_KP_Decimal)
    c = '.';
  // Screens out characters that no float text can hold; whether one fits at this place is left to
  // VyxFloatFieldValidText.
  bool accepted = c == '-' || c == '.' || (c >= '0' && c <= '9') || c == 'e' || c == 'E';
  if (!accepted) {
    XBell(XtDisplay(w), 0);
    return;
  }
  VyxFloatFieldInsertChar(w, c);
}

static void
act_float_delete(Widget w, XEvent *, String *, Cardinal *)
{
  if (fd(w).editable)
    VyxFloatFieldDeleteChar(w);
}

static void
act_int_insert(Widget w, XEvent *event, String *, Cardinal *)
{
  if (!fd(w).editable)
    return;
  KeySym sym = NoSymbol;
  int c = lookup(event, &sym);
  if (sym >= XK_KP_0 && sym <= XK_KP_9)
    c = '0' + int(sym - XK_KP_0);
  // A minus cannot be typed, though valid_int_text accepts one. A negative number set by the
  // program can thus still be edited: 3 typed at the end of "-12" gives "-123".
  if (c < '0' || c > '9') {
    XBell(XtDisplay(w), 0);
    return;
  }
  checked_edit(w, true, c, valid_int_text);
}

static void
act_int_delete(Widget w, XEvent *, String *, Cardinal *)
{
  if (fd(w).editable)
    checked_edit(w, false, 0, valid_int_text);
}

static void
field_initialize(Widget, Widget nw, ArgList, Cardinal *)
{
  VyxFieldPart &f = fd(nw);
  f.border = VyxGet3DBorder(nw, nw->core.background_pixel, f.shade_prcnt);
  if (f.text) {
    // f.text still points to the creator's string. Clearing it and alloced first makes store_text
    // allocate a new buffer and not free a string the widget does not own.
    const char *given = f.text;
    f.text = nullptr;
    f.alloced = 0;
    store_text(nw, given);
  } else {
    f.tlen = f.alloced = 0;
  }
  XGCValues v;
  v.foreground = f.writing_color;
  XtGCMask mask = GCForeground;
  // Without a font GCFont is left out of the mask, so the unset v.font is not read.
  if (f.font) {
    v.font = f.font->fid;
    mask |= GCFont;
  }
  f.writing_GC = XtGetGC(nw, mask, &v);
  f.highlight_GC = nullptr;
  if (f.editable) {
    // The highlight GC swaps the colours, so selected text appears in the background colour on a
    // bar of the writing colour.
    XGCValues h = v;
    h.foreground = nw->core.background_pixel;
    h.background = f.writing_color;
    f.highlight_GC = XtGetGC(nw, mask | GCBackground, &h);
  }
  XGCValues c;
  c.function = GXcopy;
  f.copy_GC = XtGetGC(nw, GCFunction, &c);
  clear_selection(f);
  f.cursor_pos = -1;
  f.cursor_on = f.border_on = 0;
  f.label_x = 0;
  f.time_id = 0;
  int pw, ph;
  preferred(nw, &pw, &ph);
  // A size given by the creator is kept; the preferred size fills in a side left at 0.
  if (nw->core.width == 0)
    nw->core.width = Dimension(std::max(pw, 1));
  if (nw->core.height == 0)
    nw->core.height = Dimension(std::max(ph, 1));
}

// Undoes field_initialize: XtGetGC hands out shared GCs, which must go back through XtReleaseGC
// and not be freed directly. Xt also calls this for the number fields, whose own destroy slot is
// empty.
static void
field_destroy(Widget w)
{
  VyxFieldPart &f = fd(w);
  VyxFree3DBorder(w, f.border);
  XtReleaseGC(w, f.writing_GC);
  XtReleaseGC(w, f.copy_GC);
  if (f.highlight_GC)
    XtReleaseGC(w, f.highlight_GC);
  xtk_free(f.text);
  f.text = nullptr;
  XtRemoveAllCallbacks(w, XtNcallback);
}

static void
field_expose(Widget w, XEvent *, Region)
{
  redisplay(w);
}

static Boolean
field_set_values(Widget cur, Widget, Widget nw, ArgList, Cardinal *)
{
  VyxFieldPart &o = fd(cur), &n = fd(nw);
  bool redraw = false;
  // The pointers are compared, not the characters, so passing the same address again is no change.
  if (o.text != n.text) {
    const char *given = n.text;
    // The old buffer belongs to the widget; the new pointer is the caller's.
    n.text = nullptr;
    n.alloced = 0;
    if (given)
      store_text(nw, given);
    else
      n.tlen = 0;
    // The old buffer is freed after the copy, because the given pointer may lead into it. Freeing
    // it first would leave store_text reading released memory.
    xtk_free(o.text);
    o.text = nullptr;
    if (n.editable)
      n.cursor_pos = n.tlen;
    clear_selection(n);
    redraw = true;
  }
  if (o.relief != n.relief || o.justify != n.justify)
    redraw = true;
  // True makes Xt clear the window and send an expose, so nothing is drawn here.
  return redraw ? True : False;
}

// False tells the caller that this field did not take the focus, as a read-only or unrealized one
// cannot. On success the whole text is selected, so the next character typed replaces it.
static Boolean
field_accept_focus(Widget w, Time *)
{
  if (!fd(w).editable || !XtIsRealized(w))
    return False;
  XSetInputFocus(XtDisplay(w), XtWindow(w), RevertToParent, CurrentTime);
  select_all(w);
  redisplay(w);
  return True;
}

static XtGeometryResult
field_query_geometry(Widget w, XtWidgetGeometry *request, XtWidgetGeometry *answer)
{
  int pw, ph;
  preferred(w, &pw, &ph);
  return xtk_answer_preferred(w, pw, ph, request, answer);
}

} // extern "C"

namespace {

// The names must match those in translations. dblClick is not bound there: act_btn_down calls its
// function directly, and the entry lets other translations name it.
XtActionsRec actions[] = {
    {(char *)"btnDown", act_btn_down},   {(char *)"btnMotion", act_btn_motion},
    {(char *)"dblClick", act_dbl_click}, {(char *)"focusIn", act_focus_in},
    {(char *)"focusOut", act_focus_out}, {(char *)"deleteChar", act_delete},
    {(char *)"insertChar", act_insert},  {(char *)"moveRight", act_move_right},
    {(char *)"moveLeft", act_move_left}, {(char *)"moveUp", act_move_up},
    {(char *)"moveDown", act_move_down},
};

// The number fields replace typing and, so that a deletion cannot leave a text that reads as
// another number, deleting as well.
XtActionsRec float_actions[] = {
    {(char *)"insertChar", act_float_insert},
    {(char *)"deleteChar", act_float_delete},
};

// Xt searches the widget's own class before its superclasses, so these two names replace the base
// actions while btnDown, moveUp and the rest are still found in the base table.
XtActionsRec int_actions[] = {
    {(char *)"insertChar", act_int_insert},
    {(char *)"deleteChar", act_int_delete},
};

} // namespace

// All three classes use the same instance size, so a subclass cannot add fields without changing
// this macro. The acts argument must be a real array, because XtNumber counts its elements. Motion
// events are not compressed, so a drag is followed event by event.
#define FIELD_CORE_CLASS(super, name, acts, init, res, nres, destroy, expose, setv, focus, tm, qg) \
  {                                                                                                \
    /* superclass */ reinterpret_cast<WidgetClass>(super), /* class_name */ (char *)name,          \
        /* widget_size */ sizeof(VyxFieldRec), /* class_initialize */ nullptr,                     \
        /* class_part_initialize */ nullptr, /* class_inited */ False, /* initialize */ init,      \
        /* initialize_hook */ nullptr, /* realize */ XtInheritRealize, /* actions */ acts,         \
        /* num_actions */ XtNumber(acts), /* resources */ res, /* num_resources */ nres,           \
        /* xrm_class */ NULLQUARK, /* compress_motion */ False, /* compress_exposure */ True,      \
        /* compress_enterleave */ True, /* visible_interest */ False, /* destroy */ destroy,       \
        /* resize */ nullptr, /* expose */ expose, /* set_values */ setv,                          \
        /* set_values_hook */ nullptr, /* set_values_almost */ XtInheritSetValuesAlmost,           \
        /* get_values_hook */ nullptr, /* accept_focus */ focus, /* version */ XtVersion,          \
        /* callback_private */ nullptr, /* tm_table */ tm, /* query_geometry */ qg,                \
        /* display_accelerator */ XtInheritDisplayAccelerator, /* extension */ nullptr             \
  }

VyxFieldClassRec vyxFieldClassRec = {FIELD_CORE_CLASS(&widgetClassRec,
                                                      "VyxField",
                                                      actions,
                                                      field_initialize,
                                                      resources,
                                                      XtNumber(resources),
                                                      field_destroy,
                                                      field_expose,
                                                      field_set_values,
                                                      field_accept_focus,
                                                      translations,
                                                      field_query_geometry),
                                     {0}};
// The null initialize, destroy and set_values slots do not switch off the base behaviour: Xt
// chains these methods through the superclasses. Expose, focus, translations and geometry are not
// chained and need the XtInherit values.
VyxFieldClassRec vyxFloatFieldClassRec = {FIELD_CORE_CLASS(&vyxFieldClassRec,
                                                           "VyxFloatField",
                                                           float_actions,
                                                           nullptr,
                                                           nullptr,
                                                           0,
                                                           nullptr,
                                                           XtInheritExpose,
                                                           nullptr,
                                                           XtInheritAcceptFocus,
                                                           XtInheritTranslations,
                                                           XtInheritQueryGeometry),
                                          {0}};
VyxFieldClassRec vyxIntFieldClassRec = {FIELD_CORE_CLASS(&vyxFieldClassRec,
                                                         "VyxIntField",
                                                         int_actions,
                                                         nullptr,
                                                         nullptr,
                                                         0,
                                                         nullptr,
                                                         XtInheritExpose,
                                                         nullptr,
                                                         XtInheritAcceptFocus,
                                                         XtInheritTranslations,
                                                         XtInheritQueryGeometry),
                                        {0}};

WidgetClass vyxFieldWidgetClass = reinterpret_cast<WidgetClass>(&vyxFieldClassRec);
WidgetClass vyxFloatFieldWidgetClass = reinterpret_cast<WidgetClass>(&vyxFloatFieldClassRec);
WidgetClass vyxIntFieldWidgetClass = reinterpret_cast<WidgetClass>(&vyxIntFieldClassRec);

// Null is ignored, so clearing a field takes an empty string. No validation is done here, not even
// for number fields.
void
VyxFieldSetText(Widget w, const char *text)
{
  if (!text)
    return;
  store_text(w, text);
  VyxFieldPart &f = fd(w);
  f.cursor_pos = f.tlen;
  clear_selection(f);
  redisplay(w);
}

// Returns the widget's own buffer, which may be null. The caller must not free it, and a later
// edit or set may replace it.
char *
VyxFieldGetText(Widget w)
{
  return fd(w).text;
}

int
VyxFieldHasFocus(Widget w)
{
  return fd(w).border_on;
}

void
VyxFieldInsertChar(Widget w, int c)
{
  VyxFieldPart &f = fd(w);
  // Other characters are dropped without a bell; the range ends at '}', so '~' is dropped too.
  if (c < ' ' || c > '}')
    return;
  // The deletion must come first: it puts the cursor at the start of the selection, where the new
  // character belongs.
  if (has_selection(f))
    VyxFieldDeleteChar(w);
  // Room is needed for the new character and the terminator: with tlen 9 and alloced 10 the buffer
  // grows to 20. The zeroed memory also serves as an empty string when there was no text.
  if (f.tlen + 1 >= f.alloced) {
    char *grown = static_cast<char *>(utl_calloc(size_t(f.alloced) + 10, 1));
    if (f.text)
      memcpy(grown, f.text, size_t(f.tlen) + 1);
    xtk_free(f.text);
    f.text = grown;
    f.alloced += 10;
  }
  if (f.cursor_pos < 0)
    f.cursor_pos = 0;
  if (f.cursor_pos > f.tlen)
    f.cursor_pos = f.tlen;
  // The extra byte carries the terminator along: inserting b at 1 in "ac" first shifts "c" and its
  // terminator, two bytes, to the right.
  memmove(f.text + f.cursor_pos + 1, f.text + f.cursor_pos, size_t(f.tlen - f.cursor_pos) + 1);
  f.text[f.cursor_pos] = char(c);
  ++f.cursor_pos;
  ++f.tlen;
  redisplay(w);
}

void
VyxFieldDeleteChar(Widget w)
{
  VyxFieldPart &f = fd(w);
  if (!f.text)
    return;
  if (has_selection(f)) {
    // For "abcd" with 1 to 3 selected, the tail "d" and its terminator move to index 1; the text
    // becomes "ad", tlen 2 and the cursor 1.
    int e = std::min(f.select_end, f.tlen);
    memmove(f.text + f.select_start, f.text + e, size_t(f.tlen - e) + 1);
    f.cursor_pos = f.select_start;
    f.tlen -= e - f.select_start;
    clear_selection(f);
  } else if (f.cursor_pos > 0) {
    int p = std::min(f.cursor_pos, f.tlen);
    memmove(f.text + p - 1, f.text + p, size_t(f.tlen - p) + 1);
    f.cursor_pos = p - 1;
    --f.tlen;
  }
  redisplay(w);
}

void
VyxFieldMinWidth(Widget w, int *width)
{
  int ph;
  preferred(w, width, &ph);
}

// Tighter than the preferred height, with no margin: ascent 11, descent 3 and facet 2 give 16.
void
VyxFieldMinHeight(Widget w, int *height)
{
  *height = ascent(w) + descent(w) + 2 * fd(w).facet_width - 2;
}

void
xtk_text_postscript(Display *dpy,
                    FILE *file,
                    XFontStruct *font,
                    const char *text,
                    int justify,
                    int tx,
                    int ty,
                    double x_scale,
                    double y_scale)
{
  long size = 120;
  const char *name = xtk_ps_font(dpy, font, &size);
  // The size is held in tenths, so 120 becomes 12.
  int pt = int(size / 10);
  fprintf(file, "/%s findfont\n", name);
  // The negative entry flips the glyphs vertically, so they stand upright where the page's y axis
  // runs downwards, as it does in X.
  fprintf(file, "[%d 0 0 -%d 0 0] makefont setfont\n", pt, pt);
  fprintf(file, "%d %d moveto\n", int(tx * x_scale), int(ty * y_scale));
  // The interpreter measures the text in the printing font: stringwidth leaves width and height,
  // pop drops the height, and the point moves back by the whole width, or by half of it when
  // centred. This uses up the string, so it is written again for show.
  if (justify == 1) {
    xtk_ps_string(file, text);
    fputs(" stringwidth pop neg 0 rmoveto\n", file);
  } else if (justify != 0) {
    xtk_ps_string(file, text);
    fputs(" stringwidth pop 2 div neg 0 rmoveto\n", file);
  }
  xtk_ps_string(file, text);
  fputs(" show\n", file);
}

void
VyxFieldPostscript(Widget w, FILE *file, double x_scale, double y_scale)
{
  VyxFieldPart &f = fd(w);
  if (!f.text || !file)
    return;
  int W = w->core.width;
  // The anchor is the left edge, right edge or middle, not label_x, because the printed text may
  // differ in width from the screen text.
  int tx = f.justify == 0   ? f.margin + f.facet_width
           : f.justify == 1 ? W - f.margin - f.facet_width
                            : W / 2;
  xtk_text_postscript(XtDisplay(w), file, f.font, f.text, f.justify, tx, baseline(w), x_scale,
                      y_scale);
}

// Accepts text that could still grow into a number, so "", "-", ".", "1e" and "1e-" all pass. A
// check for finished numbers would refuse the first keystrokes. For "-1.5e-3" the states run Int,
// Int, Frac, Frac, ExpStart, ExpDigits, ExpDigits.
int
VyxFloatFieldValidText(const char *text)
{
  enum { Start, Int, Frac, ExpStart, ExpDigits } s = Start;
  for (const char *p = text; *p; ++p) {
    char c = *p;
    bool digit = c >= '0' && c <= '9';
    switch (s) {
    case Start:
      // The minus leads to the same state as a digit, where another minus is refused.
      if (digit || c == '-')
        s = Int;
      else if (c == '.')
        s = Frac;
      else
        return 0;
      break;
    case Int:
      if (c == '.')
        s = Frac;
      else if (c == 'e' || c == 'E')
        s = ExpStart;
      else if (!digit)
        return 0;
      break;
    case Frac:
      if (c == 'e' || c == 'E')
        s = ExpStart;
      else if (!digit)
        return 0;
      break;
    case ExpStart:
      if (digit || c == '-')
        s = ExpDigits;
      else
        return 0;
      break;
    case ExpDigits:
      if (!digit)
        return 0;
      break;
    }
  }
  return 1;
}

void
VyxFloatFieldSetValue(Widget w, float *value)
{
  char buf[64], out[64];
  // Nine significant digits are enough to read the same float back; 0.1 shows as 0.100000001. The
  // width of 16 pads with blanks, which the loop removes.
  snprintf(buf, sizeof buf, "%16.9g", double(*value));
  size_t n = 0;
  for (const char *p = buf; *p; ++p)
    if (*p != ' ')
      out[n++] = *p;
  out[n] = 0;
  VyxFieldSetText(w, out);
}

// Leaves *value alone when the text holds no number, such as a lone "-", so the caller should set
// a default first.
void
VyxFloatFieldGetValue(Widget w, float *value)
{
  const char *t = fd(w).text;
  float v;
  if (t && sscanf(t, "%g", &v) == 1)
    *value = v;
}

// Checks the outcome, unlike VyxFieldInsertChar, which would put any printable character into a
// float field.
void
VyxFloatFieldInsertChar(Widget w, int c)
{
  checked_edit(w, true, c, valid_float);
}

void
VyxFloatFieldDeleteChar(Widget w)
{
  checked_edit(w, false, 0, valid_float);
}

void
VyxFloatFieldPostscript(Widget w, FILE *file)
{
  // With both scales 0 the moveto goes to 0 0, so the text is placed at the current origin
  // whatever the field's size.
  VyxFieldPostscript(w, file, 0, 0);
}

void
VyxIntFieldSetValue(Widget w, int value)
{
  char buf[32];
  snprintf(buf, sizeof buf, "%d", value);
  VyxFieldSetText(w, buf);
}

// Returns 0 for missing text or a lone "-", which the caller cannot tell from a real 0.
int
VyxIntFieldGetValue(Widget w)
{
  const char *t = fd(w).text;
  int v = 0;
  if (!t || sscanf(t, "%d", &v) != 1)
    return 0;
  return v;
}

void
VyxIntFieldPostscript(Widget w, FILE *file)
{
  VyxFieldPostscript(w, file, 0, 0);
}
