/*
 * Runs label, frame and title bar widgets on a test display and compares their geometry, pixels
 * and PostScript with values computed from the font each widget reports. The fixture opens and
 * closes the display around every test, and the tests create their widgets under the global
 * toplevel and pump events before they read sizes or pixels. The title bar test also installs a
 * message hook that notes its calls in file-level variables.
 */
#include <gtest/gtest.h>

#include <X11/IntrinsicP.h>
#include <X11/StringDefs.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "Xtk/form.h"
#include "Xtk/label.h"
#include "Xtk/test/xtest_host.h"

namespace {

class Labels : public ::testing::Test {
protected:
  void SetUp() override
  {
    ASSERT_TRUE(xth::open(600, 400));
  }
  void TearDown() override
  {
    // The hook belongs to no widget, so it is cleared after every test; otherwise fake_message
    // would stay installed for the tests that follow.
    VyxTitleSetMessageHook(nullptr);
    xth::close();
  }
};

XFontStruct *
font_of(Widget w)
{
  XFontStruct *f = nullptr;
  XtVaGetValues(w, "vyxFont", &f, nullptr);
  return f;
}

TEST_F(Labels, LabelShowsItsNameAndKeepsItsSize)
{
  Widget l =
      XtVaCreateManagedWidget("Radius", vyxLabelWidgetClass, toplevel, "x", 10, "y", 10, nullptr);
  xth::pump();
  XFontStruct *f = font_of(l);
  ASSERT_NE(f, nullptr);
  // No text resource is given, so the widget's name is the text, with 5 pixels on either side.
  EXPECT_EQ(l->core.width, 2 * 5 + XTextWidth(f, "Radius", 6));
  EXPECT_EQ(l->core.height, f->max_bounds.ascent + f->max_bounds.descent + 2 * 5);
  XRectangle before{};
  ASSERT_GT(xth::count(xth::capture(l), 0xff7200, &before), 0);
  EXPECT_GE(before.x, 5);

  Dimension w = l->core.width;
  VyxLabelSetText(l, "Radius of the inner circle");
  xth::pump();
  EXPECT_EQ(l->core.width, w);
  XRectangle after{};
  ASSERT_GT(xth::count(xth::capture(l), 0xff7200, &after), 0);
  EXPECT_EQ(after.x + after.width, int(w)) << "the longer text is clipped at the edge";
  VyxLabelSetText(l, "R");
  xth::pump();
  XRectangle shorter{};
  ASSERT_GT(xth::count(xth::capture(l), 0xff7200, &shorter), 0);
  EXPECT_LT(shorter.width, before.width) << "the old text is cleared";
}

TEST_F(Labels, LabelPostscriptUsesTheMargin)
{
  // The name holds a parenthesis because PostScript strings are delimited by them: it has to come
  // out as a\(b.
  Widget l = XtVaCreateManagedWidget("a(b", vyxLabelWidgetClass, toplevel, "vyxJustify", 1, "width",
                                     80, "height", 20, nullptr);
  char *buf = nullptr;
  size_t len = 0;
  FILE *f = open_memstream(&buf, &len);
  VyxLabelPostscript(l, f, 2.0, 1.0);
  // open_memstream sets buf and len only on a flush or close, so the stream is closed before they
  // are read. The buffer then belongs to the test, which frees it.
  fclose(f);
  XFontStruct *font = font_of(l);
  // Baseline of a line centred in the 20 pixel height, at vertical scale 1. Across, the scale is
  // 2, so the right margin lies at 2 * (80 - 5) = 150 and the text is moved back by its own width.
  int ty = (font->max_bounds.ascent + font->max_bounds.descent) / 2 + 10 - font->max_bounds.descent;
  std::string expect = "/Helvetica findfont\n[10 0 0 -10 0 0] makefont setfont\n" +
                       std::to_string(2 * (80 - 5)) + " " + std::to_string(ty) +
                       " moveto\n(a\\(b) stringwidth pop neg 0 rmoveto\n(a\\(b) show\n";
  EXPECT_EQ(std::string(buf, len), expect);
  free(buf);
}

TEST_F(Labels, FrameWrapsItsChildAndForwardsOneSidedRequests)
{
  // The frame is managed only after its child exists, so it takes its size from the child: 200 + 2
  // * 2 = 204 by 104.
  Widget fr = XtVaCreateWidget("frame", vyxFrameWidgetClass, toplevel, "x", 20, "y", 20, nullptr);
  Widget c = XtVaCreateManagedWidget("inner", vyxLabelWidgetClass, fr, "width", 200, "height", 100,
                                     nullptr);
  XtManageChild(fr);
  xth::pump();
  EXPECT_EQ(fr->core.width, 204);
  EXPECT_EQ(fr->core.height, 104);
  EXPECT_EQ(c->core.x, 2);
  EXPECT_EQ(c->core.y, 2);

  XtWidgetGeometry both{}, reply{};
  both.request_mode = CWWidth | CWHeight;
  both.width = 250;
  both.height = 120;
  // Width and height asked for together are refused, and the frame must keep its size.
  EXPECT_EQ(XtMakeGeometryRequest(c, &both, &reply), XtGeometryNo);
  EXPECT_EQ(fr->core.width, 204);

  XtWidgetGeometry wide{};
  wide.request_mode = CWWidth;
  wide.width = 250;
  EXPECT_EQ(XtMakeGeometryRequest(c, &wide, &reply), XtGeometryYes);
  EXPECT_EQ(c->core.width, 250);
  // The frame grows along with the child, 250 + 4 = 254, and its height stays as it was.
  EXPECT_EQ(fr->core.width, 254);
  EXPECT_EQ(fr->core.height, 104);

  // Inside a form, which refuses every request, the frame refuses too.
  Widget form = XtVaCreateWidget("form", vyxFormWidgetClass, toplevel, "x", 300, nullptr);
  Widget fr2 = XtVaCreateManagedWidget("frame2", vyxFrameWidgetClass, form, "vyxFormX", 1,
                                       "vyxFormY", 1, nullptr);
  Widget c2 = XtVaCreateManagedWidget("inner2", vyxLabelWidgetClass, fr2, nullptr);
  XtManageChild(form);
  xth::pump();
  Dimension w2 = c2->core.width;
  // wide still asks for the width alone, so this refusal comes from the form and not from the rule
  // against two-sided requests.
  wide.width = Dimension(w2 + 30);
  EXPECT_EQ(XtMakeGeometryRequest(c2, &wide, &reply), XtGeometryNo);
  EXPECT_EQ(c2->core.width, w2);
}

int message_calls = 0;
std::string first_line;

// Replaces the message box during a test: it counts the call and keeps the first line, taking a
// null or empty line array as an empty string. It returns at once, so a click on the logo does not
// block.
int
fake_message(const char *const *lines, const char *const *labels)
{
  ++message_calls;
  first_line = lines && lines[0] ? lines[0] : "";
  return labels ? -1 : 0;
}

TEST_F(Labels, EmptyTitleBarShowsTheLogoOnly)
{
  message_calls = 0;
  VyxTitleSetMessageHook(fake_message);
  Widget t =
      XtVaCreateManagedWidget("title", vyxTitleWidgetClass, toplevel, "x", 0, "y", 0, nullptr);
  xth::pump();
  EXPECT_EQ(t->core.width, 54);
  EXPECT_EQ(t->core.height, 38);
  Widget logo = XtNameToWidget(t, "logo");
  ASSERT_NE(logo, nullptr);
  EXPECT_EQ(logo->core.width, 38);
  xth::click(logo, 19, 19);
  xth::pump();
  EXPECT_EQ(message_calls, 1);
  EXPECT_FALSE(first_line.empty());

  Widget named = XtVaCreateManagedWidget("title2", vyxTitleWidgetClass, toplevel, "x", 0, "y", 100,
                                         "vyxTitle", "Fracture", nullptr);
  XFontStruct *tf = nullptr;
  XtVaGetValues(named, "vyxTitleFont", &tf, nullptr);
  ASSERT_NE(tf, nullptr);
  // A title adds exactly its text width to the 54 pixels of the empty bar.
  EXPECT_EQ(named->core.width, 54 + XTextWidth(tf, "Fracture", 8));
}

} // namespace
