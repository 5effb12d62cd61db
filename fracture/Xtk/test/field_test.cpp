/*
 * Drives text fields and their number variants with synthetic key and button events, then checks
 * the text, cursor and selection they end up with, partly by looking into the private widget
 * record. Refused input is noticed by counting the server's bells on a second connection. Tests
 * that click with the real pointer wait 350 ms first, because a click can pair up with an earlier
 * one in another field. The last test compares PostScript output as text and then, where
 * Ghostscript is installed, runs it.
 */
#include <gtest/gtest.h>

#include <X11/IntrinsicP.h>
#include <X11/StringDefs.h>
#include <X11/XKBlib.h>
#include <X11/keysym.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "Xtk/field.h"
#include "Xtk/field_int.h"
#include "Xtk/test/xtest_host.h"

namespace {

// Also used on the number fields, which works as long as their records begin with the layout of
// VyxFieldRec.
VyxFieldPart &
part(Widget w)
{
  return reinterpret_cast<VyxFieldRec *>(w)->field;
}

/// Counts the bells the server rings, through a connection of its own.
class BellCounter {
public:
  BellCounter()
  {
    int op, ev, err, maj = XkbMajorVersion, min = XkbMinorVersion;
    dpy_ = XkbOpenDisplay(nullptr, &ev, &err, &maj, &min, nullptr);
    if (dpy_) {
      event_base_ = ev;
      (void)op;
      XkbSelectEvents(dpy_, XkbUseCoreKbd, XkbBellNotifyMask, XkbBellNotifyMask);
      // The selection must reach the server before a bell rings, or that bell is not reported
      // here.
      XSync(dpy_, False);
    }
  }
  ~BellCounter()
  {
    if (dpy_)
      XCloseDisplay(dpy_);
  }
  bool ok() const
  {
    return dpy_ != nullptr;
  }
  // Returns the rings since the previous call and empties the queue, so a test calls it once
  // beforehand to drop earlier ones. The order of the syncs matters: the first makes the server
  // process the widgets' bell requests, the second fetches the resulting events.
  int take()
  {
    XSync(xth::display(), False);
    XSync(dpy_, False);
    int n = 0;
    while (XPending(dpy_)) {
      XEvent e;
      XNextEvent(dpy_, &e);
      // XKB events share one event code. Bells are the one kind selected, so the code is enough to
      // recognise them.
      if (e.type == event_base_)
        ++n;
    }
    return n;
  }

private:
  Display *dpy_ = nullptr;
  int event_base_ = 0;
};

class Field : public ::testing::Test {
protected:
  void SetUp() override
  {
    ASSERT_TRUE(xth::open(600, 400));
  }
  void TearDown() override
  {
    xth::close();
  }

  Widget field(WidgetClass wc, const char *text, bool editable = true, int justify = 0)
  {
    Widget w =
        XtVaCreateManagedWidget("f", wc, toplevel, "x", 20, "y", 20 + 40 * n_++, "vyxEditable",
                                editable, "vyxJustify", justify, "vyxInitialSize", 12, nullptr);
    if (text)
      VyxFieldSetText(w, text);
    xth::pump();
    return w;
  }

  /// Presses a key with shift held when the character needs it on the keyboard.
  static void type_char(char c)
  {
    if (c == '-' || c == '.') {
      KeySym k = c == '-' ? XK_minus : XK_period;
      xth::key(k, true);
      xth::key(k, false);
      return;
    }
    // A sym of 0 means that no shift is needed. For '}' the order is shift down, brace down, brace
    // up, shift up.
    KeySym sym = c == '}' ? XK_braceright : c == '~' ? XK_asciitilde : c == '+' ? XK_plus : 0;
    if (!sym) {
      xth::type(std::string(1, c).c_str());
      return;
    }
    xth::key(XK_Shift_L, true);
    xth::key(sym, true);
    xth::key(sym, false);
    xth::key(XK_Shift_L, false);
  }

  static void type_text(const char *s)
  {
    for (; *s; ++s)
      type_char(*s);
    xth::pump();
  }

  int n_ = 0;
};

TEST_F(Field, EditsByKeyboardAndPointer)
{
  struct Case {
    const char *name;
    const char *initial;
    enum { ClickEnd, ClickStart, SelectAll } where;
    const char *keys; // '\b' is BackSpace
    const char *result;
  } cases[] = {
      {"insert behind the text", "ab", Case::ClickEnd, "c", "abc"},
      {"typing replaces the selection", "abc", Case::SelectAll, "xy", "xy"},
      {"backspace at 0 does nothing", "abc", Case::ClickStart, "\b", "abc"},
      {"backspace at the end", "abc", Case::ClickEnd, "\b\b", "a"},
      {"brace accepted, tilde refused", "a", Case::ClickEnd, "}~", "a}"},
      {"insert at 0", "bc", Case::ClickStart, "a", "abc"},
  };
  for (const Case &c : cases) {
    Widget w = field(vyxFieldWidgetClass, c.initial);
    // Near the right edge and beyond these short texts, so a click there puts the cursor behind
    // the last character.
    int right = w->core.width - 3;
    if (c.where == Case::SelectAll) {
      Time t = CurrentTime;
      ASSERT_TRUE(XtCallAcceptFocus(w, &t));
      xth::pump();
    } else {
      xth::pump_for(350); // no double click with an earlier field
      xth::click(w, c.where == Case::ClickEnd ? right : 1, 5);
      xth::pump();
      EXPECT_EQ(part(w).cursor_pos, c.where == Case::ClickEnd ? int(strlen(c.initial)) : 0)
          << c.name;
    }
    for (const char *k = c.keys; *k; ++k) {
      if (*k == '\b') {
        xth::key(XK_BackSpace, true);
        xth::key(XK_BackSpace, false);
      } else {
        type_char(*k);
      }
    }
    xth::pump();
    EXPECT_STREQ(VyxFieldGetText(w), c.result) << c.name;
    EXPECT_EQ(part(w).tlen, int(strlen(c.result))) << c.name;
    XtDestroyWidget(w);
    xth::pump();
  }
}

// The validator judges text that is still being typed, so it accepts what can yet grow into a
// number, such as "1e-". A minus may stand at the start or right after the e, a point may not
// follow the exponent, and a plus is refused.
TEST_F(Field, NumberPrefixValidator)
{
  for (const char *ok : {"", "-", ".", "1e", "1e-", "1.5e-3", "-.5", "12", "1E5", "3."})
    EXPECT_TRUE(VyxFloatFieldValidText(ok)) << ok;
  for (const char *bad : {"1..", "1e-+", "+", "2-", "1e5.", "e", "1e--", "--1", "1x"})
    EXPECT_FALSE(VyxFloatFieldValidText(bad)) << bad;
}

// One refused key gives one ring. The three keys of "e-3" each leave a valid prefix behind "1.5"
// and stay silent.
TEST_F(Field, FloatFieldRefusesKeysWithTheBell)
{
  BellCounter bells;
  ASSERT_TRUE(bells.ok());
  struct Case {
    const char *initial;
    const char *keys;
    const char *result;
    int rings;
  } cases[] = {
      {"1.", ".", "1.", 1}, {"1e-", "-", "1e-", 1},      {"2", "+", "2", 1},
      {"2", "-", "2", 1},   {"1.5", "e-3", "1.5e-3", 0}, {"7", "x", "7", 1},
  };
  for (const Case &c : cases) {
    Widget w = field(vyxFloatFieldWidgetClass, c.initial);
    xth::pump_for(350);
    xth::click(w, w->core.width - 3, 5);
    bells.take();
    type_text(c.keys);
    EXPECT_STREQ(VyxFieldGetText(w), c.result) << c.initial << " + " << c.keys;
    EXPECT_EQ(bells.take(), c.rings) << c.initial << " + " << c.keys;
    XtDestroyWidget(w);
  }
}

TEST_F(Field, NumberFieldsValidateDeletionsToo)
{
  BellCounter bells;
  ASSERT_TRUE(bells.ok());
  Widget w = field(vyxFloatFieldWidgetClass, "1e-5");
  xth::pump_for(350);
  // Cursor behind the "e": deleting it would leave "1-5", which reads as 1.
  XFontStruct *font = part(w).font;
  // label_x is where the text starts, so adding the width of "1e" in the field's own font lands
  // just before the minus.
  xth::click(w, part(w).label_x + XTextWidth(font, "1e", 2), 5);
  ASSERT_EQ(part(w).cursor_pos, 2);
  bells.take();
  xth::key(XK_BackSpace, true);
  xth::key(XK_BackSpace, false);
  EXPECT_STREQ(VyxFieldGetText(w), "1e-5");
  EXPECT_EQ(bells.take(), 1);
  // Deleting the "5" is fine.
  xth::pump_for(350);
  xth::click(w, w->core.width - 3, 5);
  xth::key(XK_BackSpace, true);
  xth::key(XK_BackSpace, false);
  EXPECT_STREQ(VyxFieldGetText(w), "1e-");
  EXPECT_EQ(bells.take(), 0);

  Widget n = field(vyxIntFieldWidgetClass, "12");
  xth::pump_for(350);
  xth::click(n, n->core.width - 3, 5);
  // The '3' is taken. The 'a' is no digit and the '-' is not at the start, which makes two rings.
  type_text("3a-");
  EXPECT_STREQ(VyxFieldGetText(n), "123");
  EXPECT_EQ(bells.take(), 2);
  EXPECT_EQ(VyxIntFieldGetValue(n), 123);
}

TEST_F(Field, NumberValuesRoundTrip)
{
  Widget f = field(vyxFloatFieldWidgetClass, nullptr);
  float v = 0.1f;
  VyxFloatFieldSetValue(f, &v);
  EXPECT_STREQ(VyxFieldGetText(f), "0.100000001");
  float back = 0;
  VyxFloatFieldGetValue(f, &back);
  EXPECT_EQ(back, 0.1f);
  VyxFieldSetText(f, "");
  // 7 is a marker: without a number in the text the getter leaves the caller's variable alone. The
  // int getter below returns 0 instead.
  back = 7;
  VyxFloatFieldGetValue(f, &back);
  EXPECT_EQ(back, 7);
  VyxFieldSetText(f, "-");
  VyxFloatFieldGetValue(f, &back);
  EXPECT_EQ(back, 7);

  Widget i = field(vyxIntFieldWidgetClass, nullptr);
  for (int x : {0, -42, 2147483647}) {
    VyxIntFieldSetValue(i, x);
    EXPECT_EQ(VyxIntFieldGetValue(i), x);
  }
  VyxFieldSetText(i, "");
  EXPECT_EQ(VyxIntFieldGetValue(i), 0);
}

TEST_F(Field, DoubleClickIsUnder300Ms)
{
  Widget w = field(vyxFieldWidgetClass, "hello");
  // Explicit time stamps make the limit exact: 299 ms apart selects all five characters, 300 ms
  // apart leaves -1 for no selection. The long gaps keep the pairs from joining up.
  const Time base = 5000000;
  xth::send_button(w, ButtonPress, 1, 3, 5, base);
  xth::send_button(w, ButtonPress, 1, 3, 5, base + 299);
  EXPECT_EQ(part(w).select_start, 0);
  EXPECT_EQ(part(w).select_end, 5);

  xth::send_button(w, ButtonPress, 1, 3, 5, base + 10000);
  xth::send_button(w, ButtonPress, 1, 3, 5, base + 10300);
  EXPECT_EQ(part(w).select_start, -1);
  EXPECT_EQ(part(w).select_end, -1);

  // A quick click in another field selects all there.
  Widget other = field(vyxFieldWidgetClass, "xyz");
  xth::send_button(w, ButtonPress, 1, 3, 5, base + 20000);
  // This is the first click in this field, so the time of the last click must be shared between
  // fields.
  xth::send_button(other, ButtonPress, 1, 3, 5, base + 20100);
  EXPECT_EQ(part(other).select_end, 3);
}

// buf and len are final once the stream is closed, so they are read after fclose(). The caller of
// open_memstream() frees the buffer.
std::string
postscript_of(Widget w)
{
  char *buf = nullptr;
  size_t len = 0;
  FILE *f = open_memstream(&buf, &len);
  VyxFieldPostscript(w, f, 1.0, 1.0);
  fclose(f);
  std::string s(buf, len);
  free(buf);
  return s;
}

TEST_F(Field, PostscriptLinesAndEscapes)
{
  const char *text = "a(b)c\\";
  const char *esc = "(a\\(b\\)c\\\\)";
  Widget probe = field(vyxFieldWidgetClass, text, false);
  XFontStruct *font = part(probe).font;
  int asc = font->max_bounds.ascent, desc = font->max_bounds.descent;
  // The negative vertical size flips the glyphs, which cancels the "1 -1 scale" put on the page
  // below and leaves them upright.
  std::string head = "/Helvetica findfont\n[10 0 0 -10 0 0] makefont setfont\n";
  // For right-aligned (1) and centred (2) text the string is measured first, and the pen then
  // moves left by its full or half width.
  struct Case {
    int justify;
    const char *tail;
  } cases[] = {{0, ""},
               {1, " stringwidth pop neg 0 rmoveto\n"},
               {2, " stringwidth pop 2 div neg 0 rmoveto\n"}};
  std::string page = "%!PS\n";
  for (const Case &c : cases) {
    Widget w = field(vyxFieldWidgetClass, text, false, c.justify);
    int W = w->core.width, H = w->core.height;
    // 5 is the margin and 2 the facet width. Centred text is anchored at half the width instead.
    int tx = c.justify == 0 ? 5 + 2 : c.justify == 1 ? W - 5 - 2 : W / 2;
    // The halves are truncated separately: with asc 10, desc 3 and H 23 this is 6 + 11 - 3 = 14.
    int ty = (asc + desc) / 2 + H / 2 - desc;
    std::string expect = head + std::to_string(tx) + " " + std::to_string(ty) + " moveto\n";
    if (*c.tail)
      expect += std::string(esc) + c.tail;
    expect += std::string(esc) + " show\n";
    std::string got = postscript_of(w);
    EXPECT_EQ(got, expect) << "justify " << c.justify;
    page += "gsave 100 " + std::to_string(100 + 50 * c.justify) + " translate 1 -1 scale\n" + got +
            "grestore\n";
  }
  EXPECT_EQ(postscript_of(field(vyxFieldWidgetClass, nullptr, false)), "");
  page += "showpage\n";

  if (access("/usr/bin/gs", X_OK) != 0)
    GTEST_SKIP() << "no ghostscript to render the page";
  char path[] = "/tmp/field_ps_XXXXXX";
  int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(write(fd, page.data(), page.size()), ssize_t(page.size()));
  close(fd);
  // The nullpage device interprets the page without producing output, so the exit status tells
  // whether the PostScript ran without an error.
  std::string cmd = std::string("/usr/bin/gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=nullpage ") +
                    path + " > /dev/null 2>&1";
  EXPECT_EQ(system(cmd.c_str()), 0);
  unlink(path);
}

} // namespace
