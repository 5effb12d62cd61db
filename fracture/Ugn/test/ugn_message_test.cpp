// The message area in its three colours, batch silence, the error box and the interrupt menu
// on a virtual display.
#include <gtest/gtest.h>

#include <X11/IntrinsicP.h>

#include <X11/CompositeP.h>
#include <X11/StringDefs.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Col/test/col_recorder.h"
#include "Ugn/ugn_hooks.h"
#include "Utl/utl_echo.h"
#include "Xtk/test/xtest_host.h"

namespace {

using Lines = std::vector<std::string>;

class UgnMessage : public ::testing::Test {
protected:
  void SetUp() override
  {
    // Saved before the assertion so that TearDown has something to restore even when the display
    // does not open.
    saved_ = uikglobal;
    ASSERT_TRUE(xth::open(1200, 900));
    uikglobal.gbl_message = GblMessage;
    uikglobal.gbl_error = GblError;
  }
  void TearDown() override
  {
    // The batch test sets this flag and an assertion there can return early, so it is reset here
    // for the tests that follow.
    batch_run = 0;
    xth::close();
    // Must be checked before the globals are restored, because the assignment below overwrites
    // message_private.
    EXPECT_EQ(uikglobal.message_private, nullptr) << "the area goes with the manager";
    uikglobal = saved_;
  }
  static Widget area()
  {
    // Null until the first message, so scroll(), colour() and lines() may be called only after one
    // has been shown.
    return static_cast<Widget>(uikglobal.message_private);
  }
  static Widget scroll()
  {
    return XtNameToWidget(area(), "listscroll");
  }
  // The colour is one resource of the whole list, not one for each line. The pixel value depends
  // on the display, so it is turned into RGB before it is compared.
  static uint32_t colour()
  {
    Pixel p = 0;
    XtVaGetValues(scroll(), "vyxWritingColor", &p, nullptr);
    return xth::rgb_of(p);
  }
  static xth::Capture lines()
  {
    // Captures the list box alone, so that pixels of the surrounding frame do not enter the colour
    // counts.
    return xth::capture(XtNameToWidget(scroll(), "listbox"));
  }
  UikGlobalStuff saved_{};
};

TEST_F(UgnMessage, FirstMessageMakesTheAreaAtTheLowerLeftCorner)
{
  EXPECT_EQ(XtNameToWidget(toplevel, "frame"), nullptr);
  uikglobal.gbl_message(Info, "Begin");
  xth::pump();
  Widget f = area();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(XtParent(f), toplevel);
  EXPECT_TRUE(XtIsManaged(f));
  EXPECT_EQ(f->core.x, 10);
  // An X window's height leaves out its border, so the border counts twice. In a toplevel 900 high
  // the outer lower edge lies at 890.
  EXPECT_EQ(f->core.y + f->core.height + 2 * f->core.border_width, toplevel->core.height - 10);
  EXPECT_EQ(xth::get_strings(scroll(), "vyxList"), Lines{"Begin"});
  uikglobal.gbl_message(Info, "again");
  EXPECT_EQ(area(), f) << "one area for the whole run";
}

TEST_F(UgnMessage, TheLastCodeColoursEveryLineAndClearEmptiesTheArea)
{
  for (const char *t : {"one", "two", "three"})
    uikglobal.gbl_message(Caution, t);
  xth::pump();
  EXPECT_EQ(xth::get_strings(scroll(), "vyxList"), (Lines{"one", "two", "three"}));
  // The resource shows what was set and the pixel counts show what was drawn. Both are checked,
  // since a list could take the new colour without redrawing its old lines.
  EXPECT_EQ(colour(), 0xFF7200u);
  xth::Capture c = lines();
  EXPECT_GT(xth::count(c, 0xFF7200), 0);
  EXPECT_EQ(xth::count(c, 0x007722), 0);
  xth::screenshot(xth::capture(area()), "message_area_caution");

  uikglobal.gbl_message(Info, "four");
  xth::pump();
  EXPECT_EQ(xth::get_strings(scroll(), "vyxList"), (Lines{"one", "two", "three", "four"}));
  EXPECT_EQ(colour(), 0x007722u);
  c = lines();
  EXPECT_GT(xth::count(c, 0x007722), 0);
  EXPECT_EQ(xth::count(c, 0xFF7200), 0) << "all four lines turn green";
  xth::screenshot(xth::capture(area()), "message_area_info");

  // Without the clear the four earlier lines would still stand above the two error lines.
  uikglobal.gbl_message(cLear, "");
  uikglobal.gbl_message(Error, "failed");
  uikglobal.gbl_message(Error, "second line of it");
  xth::pump();
  EXPECT_EQ(xth::get_strings(scroll(), "vyxList"), (Lines{"failed", "second line of it"}));
  EXPECT_EQ(colour(), 0x770000u);
  EXPECT_GT(xth::count(lines(), 0x770000), 0);
  xth::screenshot(xth::capture(area()), "message_area_error");

  uikglobal.gbl_message(cLear, "");
  xth::pump();
  EXPECT_TRUE(xth::get_strings(scroll(), "vyxList").empty());
  EXPECT_EQ(colour(), 0x007722u) << "cLear takes the information colour";
  EXPECT_EQ(xth::count(lines(), 0x770000), 0);

  // The list grows past its first room of five.
  for (int i = 0; i < 12; ++i)
    uikglobal.gbl_message(Info, std::to_string(i).c_str());
  // Twelve messages arrive after the clear, and none may be lost while the list makes room.
  EXPECT_EQ(xth::get_strings(scroll(), "vyxList").size(), 12u);
}

TEST_F(UgnMessage, InABatchRunNoWidgetIsMadeAndTheTextIsEchoed)
{
  batch_run = 1;
  FILE *f = tmpfile();
  ASSERT_NE(f, nullptr);
  echo_file = f;
  uikglobal.gbl_message(Caution, "quietly");
  uikglobal.gbl_message(cLear, "");
  // The echo file is detached before it is read and closed, so that no later message writes to a
  // closed file.
  echo_file = nullptr;
  xth::pump();
  EXPECT_EQ(area(), nullptr);
  EXPECT_EQ(XtNameToWidget(toplevel, "frame"), nullptr);
  std::string s;
  rewind(f);
  for (int ch; (ch = fgetc(f)) != EOF;)
    s += char(ch);
  fclose(f);
  // Each message is echoed with a newline. The clear has an empty text and adds a bare newline,
  // hence two at the end.
  EXPECT_EQ(s, "quietly\n\n");
}

TEST_F(UgnMessage, ErrorHookShowsItsOwnTextUntilAcknowledged)
{
  xth::move_to(toplevel, 400, 300);
  xth::watchdog(10);
  std::vector<std::string> shown;
  // Scheduled ahead, because gbl_error returns only once the box has been acknowledged. The box is
  // gone after that, so its text is read in here, just before the click.
  xth::at(300, [&] {
    Widget box = XtNameToWidget(toplevel, "acknowledge");
    ASSERT_NE(box, nullptr);
    xth::screenshot(xth::capture(toplevel), "error_box");
    shown = xth::get_strings(box, "vyxText");
    xth::click(xth::nth_child(box, 0), 5, 5);
  });
  uikglobal.gbl_error("ignored text");
  xth::clear_watchdog();
  EXPECT_EQ(XtNameToWidget(toplevel, "acknowledge"), nullptr);
  EXPECT_EQ(shown, Lines{"This menu is already active"}) << "the hook's own text is not shown";
}

struct Quits {
  std::vector<void *> rubout, quit, help;
};
// The hooks are plain function pointers and their lambdas cannot capture, so they reach the test's
// local record through this pointer.
Quits *quits = nullptr;

TEST_F(UgnMessage, InterruptMenuStandsAtItsPlaceAndQuitLeavesItUntilCancelled)
{
  Quits q;
  quits = &q;
  // Only its address matters: each hook must get back the very pointer that was given to
  // SetupIntrpts.
  int frame_stand_in = 0;
  void *intrpt = nullptr;
  SetupIntrpts([](void *d) { quits->rubout.push_back(d); },
               [](void *d) { quits->quit.push_back(d); }, [](void *d) { quits->help.push_back(d); },
               &frame_stand_in, &intrpt);
  ASSERT_NE(intrpt, nullptr);
  xth::pump();
  Widget m = XtNameToWidget(toplevel, "commandInterupt");
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(static_cast<IntrptStuff *>(intrpt)->intrpt_menu, m);
  EXPECT_TRUE(XtIsManaged(m));
  // In a toplevel of 1200 by 900 this puts the menu at 776, 800.
  EXPECT_EQ(m->core.x, toplevel->core.width - 424);
  EXPECT_EQ(m->core.y, toplevel->core.height - 100);
  EXPECT_EQ(xth::get_strings(m, "vyxMenuStrings"), (Lines{"Rubout", "Quit", "Help"}));

  // Quit is clicked first, so the two clicks after it also show that the menu still works. Taking
  // it down is left to whoever holds the handle, through CancelIntrpts.
  xth::click(xth::nth_child(m, 1), 5, 5);
  xth::click(xth::nth_child(m, 0), 5, 5);
  xth::click(xth::nth_child(m, 2), 5, 5);
  EXPECT_EQ(q.quit, std::vector<void *>{&frame_stand_in});
  EXPECT_EQ(q.rubout, std::vector<void *>{&frame_stand_in});
  EXPECT_EQ(q.help, std::vector<void *>{&frame_stand_in});
  EXPECT_EQ(XtNameToWidget(toplevel, "commandInterupt"), m) << "Quit alone leaves the menu";

  CancelIntrpts(&intrpt);
  xth::pump();
  EXPECT_EQ(intrpt, nullptr);
  EXPECT_EQ(XtNameToWidget(toplevel, "commandInterupt"), nullptr);
  // q ends with the test, so the pointer to it must not outlive it.
  quits = nullptr;
}

TEST_F(UgnMessage, QuitOfTheInterruptMenuQuitsTheCollectingCommand)
{
  rec::reset();
  uikglobal.gbl_message = GblMessage;
  ColObj a = rec::full("Pick Vertex");
  ColRec args[] = {{&a, "Select the vertex"}};
  UikCommandRec cmd{{Command},    1,       nullptr, SetupIntrpts, CancelIntrpts,
                    "Add Vertex", nullptr, args};
  // The command has no parent menu and no slot, which is why both pointers are null. Its records
  // are local, so it must be over before the test returns; the click on Quit sees to that.
  UikInterpCmd(&cmd, nullptr, nullptr, 0);
  ASSERT_NE(uik_test_active_command(), nullptr);
  uikglobal.gbl_message(Info, "Select the vertex");
  xth::pump();
  Widget m = XtNameToWidget(toplevel, "commandInterupt");
  ASSERT_NE(m, nullptr);
  xth::screenshot(xth::capture(toplevel), "interrupt_menu_collecting");
  Widget f = area();
  // The menu is placed from the right edge and the area from the left, so a wider message area or
  // a narrower toplevel could make them meet.
  EXPECT_LT(f->core.x + f->core.width, m->core.x) << "the menu stands clear of the message area";
  xth::click(xth::nth_child(m, 1), 5, 5);
  xth::pump();
  EXPECT_EQ(uik_test_active_command(), nullptr);
  EXPECT_EQ(XtNameToWidget(toplevel, "commandInterupt"), nullptr);
  // Quitting disarms the collector, and picks=0 shows that nothing had been delivered to it.
  EXPECT_EQ(rec::log.back(), "disarm Pick Vertex picks=0");
}

} // namespace

namespace {

// At file level because the callback handed to GblConfirm captures nothing.
std::vector<int> confirmed;

TEST_F(UgnMessage, ConfirmationsQueueBehindOneNoticeAndRunOldestFirst)
{
  // A confirmation keeps the data pointer until a later click, so the numbers are static and stay
  // valid however the test ends.
  static int first = 1, second = 2;
  auto run = [](void *d) { confirmed.push_back(*static_cast<int *>(d)); };
  confirmed.clear();
  xth::move_to(toplevel, 300, 300);
  GblConfirm(run, &first);
  xth::pump();
  Widget notice = XtNameToWidget(toplevel, "RealEstPopupWidget");
  ASSERT_NE(notice, nullptr);
  auto label = [&] {
    char *l = nullptr;
    XtVaGetValues(notice, "vyxLabel", &l, nullptr);
    return std::string(l ? l : "");
  };
  EXPECT_EQ(label(), "Confirm");
  GblConfirm(run, &second);
  xth::pump();
  // The second request changes the label of the notice already up, and its callback waits behind
  // the first.
  EXPECT_EQ(label(), "There is an outstanding confirm, confirm this command first");

  xth::click(notice, 5, 5);
  xth::pump();
  // One click confirms one request, the oldest. The second callback has not run yet.
  EXPECT_EQ(confirmed, std::vector<int>{1});
  EXPECT_EQ(label(), "Confirm") << "up again for the one still waiting";
  xth::click(notice, 5, 5);
  xth::pump();
  EXPECT_EQ(confirmed, (std::vector<int>{1, 2}));
  // The notice is kept and only unmapped when the queue is empty, so the X server is asked for its
  // state; looking the widget up by name would not tell.
  XWindowAttributes a;
  XGetWindowAttributes(xth::display(), XtWindow(notice), &a);
  EXPECT_EQ(a.map_state, IsUnmapped) << "nothing left to confirm";
}

TEST_F(UgnMessage, HelpSwitchTurnsHelpModeOnAndOff)
{
  uikglobal.global_help_flag = 0;
  GblHelp();
  xth::pump();
  Widget sw = XtNameToWidget(toplevel, "GlobalHelp");
  ASSERT_NE(sw, nullptr);
  // Button 1 turns help mode on and button 0 turns it off, matching the value the flag takes.
  xth::click(xth::nth_child(sw, 1), 5, 5);
  xth::pump();
  EXPECT_EQ(uikglobal.global_help_flag, 1);
  xth::click(xth::nth_child(sw, 0), 5, 5);
  xth::pump();
  EXPECT_EQ(uikglobal.global_help_flag, 0);
}

} // namespace
