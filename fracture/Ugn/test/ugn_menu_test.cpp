// The menu interpreter with synthetic menu records realized as menu widgets on a virtual
// display: the order of its hooks, the label cache, occupied options, bind lists, closing a
// tree of menus, and when availability is evaluated again.
#include <gtest/gtest.h>

#include <X11/IntrinsicP.h>

#include <X11/CompositeP.h>
#include <X11/StringDefs.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "Col/test/col_recorder.h"
#include "Ugn/ugn_hooks.h"
#include "Xtk/rem.h"
#include "Xtk/test/xtest_host.h"

namespace {

using Log = std::vector<std::string>;

// Menu names by realize record, so that an availability update names its menu.
std::map<void *, std::string> realized;

// With build set, the frame arrives as data and gives the menu's name. A later update is named by
// looking up its record instead, so a record must have been built through this function before it
// is updated.
void
logged_realize(char **strings,
               char *avail,
               void **realize_data,
               UikClsterActionProc action,
               void *data,
               unsigned sub_opt_flag,
               char ***sub_opt_list,
               int build)
{
  if (build) {
    std::string name =
        static_cast<ClsterFrame *>(static_cast<GenericFrame *>(data))->cluster->print_name;
    rec::log.push_back("realize " + name + " build=1");
    MenuRealize(strings, avail, realize_data, action, data, sub_opt_flag, sub_opt_list, build);
    // MenuRealize stores the record pointer that serves as the key, so the name can be entered
    // only after that call.
    realized[*realize_data] = name;
  } else {
    rec::log.push_back("realize " + realized[*realize_data] + " build=0");
    MenuRealize(strings, avail, realize_data, action, data, sub_opt_flag, sub_opt_list, build);
  }
}

// The record pointer is the key, so the name is logged and erased before MenuDestroy gets the
// record. A leftover entry could give the old name to a later record at the same address.
void
logged_destroy(void **realize_data)
{
  rec::log.push_back("destroy " + realized[*realize_data]);
  realized.erase(*realize_data);
  MenuDestroy(realize_data);
}

const char *const kNames[] = {"Root Menu", "Level 2", "Level 3", "Level 4"};
template <int I>
void
buildup(void **)
{
  rec::log.push_back(std::string("buildup ") + kNames[I]);
}
template <int I>
void
teardown(void **)
{
  rec::log.push_back(std::string("teardown ") + kNames[I]);
}

// Availability by option label; a label without an entry counts as available. With
// answers["Direct"] = 0 the Direct option is refused while Run still gets 1.
std::map<std::string, int> answers;
int
answer(const char *label)
{
  rec::log.push_back(std::string("avail ") + label);
  auto a = answers.find(label);
  return a == answers.end() ? 1 : a->second;
}

// The four functions differ in signature on purpose: one takes a collected result, one takes
// nothing and two take the index of a dynamic value. uik_appl wraps each of them into the one type
// a command record holds.
int
appl_run(rec::Result *r)
{
  rec::log.push_back("appl run " + r->name);
  return 1;
}
int
appl_direct(void)
{
  rec::log.push_back("appl direct");
  return 1;
}
int
appl_dyn_a(int index)
{
  rec::log.push_back("appl A index=" + std::to_string(index));
  return 1;
}
int
appl_dyn_b(int index)
{
  rec::log.push_back("appl B index=" + std::to_string(index));
  return 1;
}

// Run has to wait for this argument, so a test can hold the command in the collecting state until
// it calls rec::deliver. The dynamic argument below needs no delivery, so Alpha and Beta run as
// soon as they are chosen.
ColObj collect_a = rec::full("A");
ColDynamicRec dyn = {{DynamicValue}};
ColRec run_args[] = {{&collect_a, "Run it"}};
ColRec dyn_args[] = {{&dyn, nullptr}};

// Every command gets the real interrupt hooks, which is why a collecting command puts a
// "commandInterupt" widget under toplevel. n must be the number of entries in args, and is 0 where
// args is null.
UikCommandRec
command(const char *name, const ColRec *args, unsigned n, CmdApplFunc f)
{
  return UikCommandRec{{Command}, n, f, SetupIntrpts, CancelIntrpts, name, nullptr, args};
}

// It has neither arguments nor a function. Picking the title therefore logs no "appl" line, yet it
// counts as a command that ran and brings a new round of availability.
UikCommandRec title_cmd = command(" TITLE ", nullptr, 0, nullptr);
UikCommandRec run_cmd = command("Run", run_args, 1, uik_appl<appl_run>);
UikCommandRec direct_cmd = command("Direct", nullptr, 0, uik_appl<appl_direct>);
UikCommandRec dyn_a_cmd = command("Alpha", dyn_args, 1, uik_appl<appl_dyn_a>);
UikCommandRec dyn_b_cmd = command("Beta", dyn_args, 1, uik_appl<appl_dyn_b>);
UikCommandRec cancel_cmd = command("Cancel", nullptr, 0, uik_appl<NoAction>);

// The position in this array is the sub-option number in the menu's callback data: 0 is Alpha, 1
// is Beta, 2 is Cancel, and 3 is already past the end.
UikObject choose_bindings[] = {&dyn_a_cmd, &dyn_b_cmd, &cancel_cmd};
UikBindListRec choose_bind = {{BindList}, choose_bindings, 3};
char alpha[] = "alpha", beta[] = "beta", cancel[] = "cancel";
// These are the popup's labels, in the same order as choose_bindings and ended by a null pointer.
// A new binding needs its label at the same place here.
char *choose_sub[] = {alpha, beta, cancel, nullptr};

UikOptionRec title_opt = {&title_cmd, nullptr, " TITLE ", nullptr, nullptr};
UikOptionRec return_opt = {&Return, nullptr, "return", nullptr, nullptr};

// id picks the name and both page hooks and must lie in 0 to 3, as the arrays are not range
// checked. n must match the length of opts, because find() walks the slots by that count.
UikClusterRec
menu(int id, UikOptionRec *const *opts, unsigned n)
{
  static const UikPageHook ups[] = {buildup<0>, buildup<1>, buildup<2>, buildup<3>};
  static const UikPageHook downs[] = {teardown<0>, teardown<1>, teardown<2>, teardown<3>};
  return UikClusterRec{
      {Cluster}, n,          ups[id], downs[id], logged_realize, logged_destroy, nullptr,
      nullptr,   kNames[id], nullptr, opts};
}

// The menus are defined deepest first, since each option that opens a menu takes the address of a
// record declared above it.
UikOptionRec *level4_opts[] = {&title_opt, &return_opt};
UikClusterRec level4 = menu(3, level4_opts, 2);
UikOptionRec to_level4 = {&level4, nullptr, "Level4", nullptr, nullptr};
UikOptionRec collect_opt = {&run_cmd, nullptr, "Collect", nullptr, nullptr};
UikOptionRec *level3_opts[] = {&title_opt, &to_level4, &collect_opt, &return_opt};
UikClusterRec level3 = menu(2, level3_opts, 4);
UikOptionRec to_level3 = {&level3, nullptr, "Level3", nullptr, nullptr};
UikOptionRec *level2_opts[] = {&title_opt, &to_level3, &return_opt};
UikClusterRec level2 = menu(1, level2_opts, 3);

UikOptionRec to_level2 = {&level2, nullptr, "Level2", nullptr, nullptr};
// Run and Direct are the two options with an availability function, so a round of evaluation logs
// exactly "avail Run" and "avail Direct", in option order.
UikOptionRec run_opt = {&run_cmd, uik_avail<answer>, "Run", nullptr, nullptr};
UikOptionRec direct_opt = {&direct_cmd, uik_avail<answer>, "Direct", nullptr, nullptr};
UikOptionRec choose_opt = {&choose_bind, nullptr, "Choose", nullptr, choose_sub};
// An option's index here is also its slot in the open frame and its button in the widget: 1 opens
// Level 2, 2 is Run, 3 is Direct and 4 is Choose. Inserting an option shifts the numbers used in
// all the tests below.
UikOptionRec *root_opts[] = {&title_opt, &to_level2, &run_opt, &direct_opt, &choose_opt};
UikClusterRec root = menu(0, root_opts, 5);

class UgnMenu : public ::testing::Test {
protected:
  void SetUp() override
  {
    // Saved before the assertion that can end SetUp early, because TearDown runs even then and
    // writes saved_ back.
    saved_ = uikglobal;
    ASSERT_TRUE(xth::open(1200, 900));
    rec::reset();
    uikglobal.gbl_message = GblMessage;
    uikglobal.gbl_error = GblError;
    answers.clear();
    UikSetDynamicAvailChecks(1);
  }
  void TearDown() override
  {
    // Open menus and commands are closed while the display still exists, since their destroy hooks
    // work on widgets. The globals go back last.
    uik_test_close_roots();
    UikSetDynamicAvailChecks(0);
    xth::close();
    uikglobal = saved_;
  }
  static ClsterFrame *open_root()
  {
    EXPECT_EQ(UikInterpClster(&root, nullptr, nullptr), 1);
    int n = 0;
    // The newest root is the last in the list, so this is the frame just opened.
    return uik_test_roots(&n)[n - 1];
  }
  // The open menu frame of a record, found by the menu's name below the roots.
  static ClsterFrame *find(ClsterFrame *f, const char *name)
  {
    // Depth-first search that tests the frame itself before its slots. A slot can be empty or hold
    // a command frame, so the type is checked before the cast to a menu frame.
    if (std::string(f->cluster->print_name) == name)
      return f;
    for (unsigned i = 0; i < f->cluster->num_opts; ++i)
      if (f->slots[i] && f->slots[i]->type == Cluster)
        if (ClsterFrame *g = find(static_cast<ClsterFrame *>(f->slots[i]), name))
          return g;
    return nullptr;
  }
  static ClsterFrame *frame(const char *name)
  {
    int n = 0;
    ClsterFrame *const *roots = uik_test_roots(&n);
    for (int i = 0; i < n; ++i)
      if (ClsterFrame *f = find(roots[i], name))
        return f;
    return nullptr;
  }
  static Widget widget(ClsterFrame *f)
  {
    // The cast holds because logged_realize hands realize_data straight to MenuRealize, which
    // stores its own record there.
    return static_cast<MenuRealizeRec *>(f->realize_data)->menu;
  }
  static Widget button(ClsterFrame *f, unsigned i)
  {
    return xth::nth_child(widget(f), i);
  }
  static void pick(ClsterFrame *f, unsigned option)
  {
    xth::click(button(f, option), 5, 5);
    xth::pump();
  }
  static Collector current()
  {
    // param_cur counts from 1, so while the first argument is collected it is 1 and the collector
    // is at index 0. A command must be active when this is called.
    CmdFrame *c = uik_test_active_command();
    return static_cast<Collector>(c->collector[c->param_cur - 1]);
  }
  UikGlobalStuff saved_{};
};

TEST_F(UgnMenu, OpeningEvaluatesBuildsUpAndRealizesAndTheLabelsAreCached)
{
  ClsterFrame *r = open_root();
  // Availability comes first, so that the menu is realized with its unavailable options already
  // known, and the buildup hook runs before the widget is made.
  EXPECT_EQ(rec::log,
            (Log{"avail Run", "avail Direct", "buildup Root Menu", "realize Root Menu build=1"}));
  Widget m = widget(r);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(XtParent(m), toplevel);
  EXPECT_TRUE(XtIsManaged(m));
  EXPECT_EQ(xth::get_strings(m, "vyxMenuStrings"),
            (Log{" TITLE ", "Level2", "Run", "Direct", "Choose"}));
  unsigned long type = 0;
  XtVaGetValues(m, "type", &type, nullptr);
  EXPECT_EQ(type, 2u) << "packed as the layout manager packs menus";

  pick(r, 1);
  ClsterFrame *l2 = frame("Level 2");
  ASSERT_NE(l2, nullptr);
  EXPECT_EQ(r->slots[1], l2);
  EXPECT_EQ(l2->parent, r);
  // The links go both ways: the parent's slot holds the child, and the child keeps the address of
  // that slot, through which the slot can be emptied on closing.
  EXPECT_EQ(l2->childptr, &r->slots[1]);
  char **labels = level2.opt_strings;
  ASSERT_NE(labels, nullptr);
  pick(l2, 2); // return
  EXPECT_EQ(r->slots[1], nullptr);
  pick(r, 1);
  // Pointers are compared, not texts: an array rebuilt with equal labels would most likely sit at
  // another address and fail here.
  EXPECT_EQ(level2.opt_strings, labels) << "the second opening reuses the label array";
}

TEST_F(UgnMenu, PickingAnOccupiedOptionShowsTheErrorAndTheCommandGoesOnCollecting)
{
  ClsterFrame *r = open_root();
  pick(r, 2);
  CmdFrame *c = uik_test_active_command();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(r->slots[2], c);
  ASSERT_NE(XtNameToWidget(toplevel, "commandInterupt"), nullptr);

  xth::watchdog(10);
  std::vector<std::string> shown;
  // The click on the error box is scheduled before the pick, because the pick does not come back
  // until the box is acknowledged. The watchdog keeps a box that never appears from hanging the
  // run.
  xth::at(300, [&] {
    Widget box = XtNameToWidget(toplevel, "acknowledge");
    ASSERT_NE(box, nullptr);
    shown = xth::get_strings(box, "vyxText");
    xth::click(xth::nth_child(box, 0), 5, 5);
  });
  pick(r, 2);
  xth::clear_watchdog();
  EXPECT_EQ(shown, Log{"This menu is already active"});
  EXPECT_EQ(uik_test_active_command(), c);
  EXPECT_EQ(c->param_cur, 1u) << "still collecting its first argument";

  pick(r, 1);
  testing::internal::CaptureStdout();
  // The pick before has put Level 2 in slot 1. Opening a menu directly on the occupied slot is
  // refused with 0 and a line on stdout, without the error box that a pick by the user gets.
  EXPECT_EQ(UikInterpClster(&level2, r, &r->slots[1]), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Bad command childptr\n");

  // The one argument completes the command: its function runs, its slot is emptied, and the menu
  // is updated in place with build=0.
  rec::deliver(current());
  EXPECT_EQ(r->slots[2], nullptr);
  EXPECT_NE(std::find(rec::log.begin(), rec::log.end(), "appl run A"), rec::log.end());
  EXPECT_EQ(rec::log.back(), "realize Root Menu build=0");
}

TEST_F(UgnMenu, BindListEntryStartsItsCommandWithSubOptionZero)
{
  ClsterFrame *r = open_root();
  rec::log.clear();
  // Option 4 with sub-option 1 reaches choose_bindings[1], Beta. The function still sees index 0,
  // so the entry number chooses the command but is not handed on as its dynamic value.
  XtVyxMenuData d{4, 1};
  XtCallCallbacks(widget(r), XtNcallback, &d);
  EXPECT_EQ(std::count(rec::log.begin(), rec::log.end(), "appl B index=0"), 1);
  d = {4, 2}; // cancel
  XtCallCallbacks(widget(r), XtNcallback, &d);
  d = {4, 3}; // past the list: nothing
  XtCallCallbacks(widget(r), XtNcallback, &d);
  EXPECT_EQ(r->slots[4], nullptr);
  d = {4, 0};
  XtCallCallbacks(widget(r), XtNcallback, &d);
  EXPECT_EQ(std::count(rec::log.begin(), rec::log.end(), "appl A index=0"), 1);
  // Still one: the cancel entry, the number past the list and Alpha have not run Beta again.
  EXPECT_EQ(std::count(rec::log.begin(), rec::log.end(), "appl B index=0"), 1);

  // The popup list at its button.
  Widget choose = button(r, 4);
  xth::move_to(choose, 10, 5);
  xth::press(1);
  xth::release(1);
  xth::pump();
  Widget sel = XtNameToWidget(toplevel, "select");
  ASSERT_NE(sel, nullptr);
  xth::screenshot(xth::capture(toplevel), "menu_with_popup");
  XtVyxPopdown(sel);
  xth::pump();
}

TEST_F(UgnMenu, ReturnInAThirdLevelMenuClosesItsTreeDeepestFirstAndFreesTheSlot)
{
  ClsterFrame *r = open_root();
  pick(r, 1);
  ClsterFrame *l2 = frame("Level 2");
  pick(l2, 1);
  ClsterFrame *l3 = frame("Level 3");
  pick(l3, 1);
  pick(l3, 2); // a command collecting from the third level
  ASSERT_NE(frame("Level 4"), nullptr);
  ASSERT_NE(uik_test_active_command(), nullptr);
  // The widgets are noted now because their frames are gone after the return.
  Widget w3 = widget(l3), w4 = widget(frame("Level 4"));
  rec::log.clear();

  pick(l3, 3); // return
  // Slots close in order and each subtree before its owner: slot 1 holds Level 4, slot 2 the
  // collecting command, and Level 3 itself goes last. The command had received nothing, hence
  // picks=0.
  EXPECT_EQ(rec::log, (Log{"teardown Level 4", "destroy Level 4", "off_prompt A",
                           "disarm A picks=0", "teardown Level 3", "destroy Level 3"}));
  EXPECT_EQ(l2->slots[1], nullptr);
  EXPECT_EQ(uik_test_active_command(), nullptr);
  EXPECT_EQ(XtNameToWidget(toplevel, "commandInterupt"), nullptr);
  // The old widget pointers are compared with toplevel's children and never followed, as the
  // widgets may already be freed.
  for (Widget w : {w3, w4})
    for (Cardinal i = 0; i < reinterpret_cast<CompositeWidget>(toplevel)->composite.num_children;
         ++i)
      EXPECT_NE(reinterpret_cast<CompositeWidget>(toplevel)->composite.children[i], w);

  rec::log.clear();
  pick(l2, 1);
  // No "avail" lines appear, since none of the options of Level 3 has an availability function.
  EXPECT_EQ(rec::log, (Log{"buildup Level 3", "realize Level 3 build=1"}));
}

TEST_F(UgnMenu, AvailabilityIsEvaluatedAgainOnlyAfterACommandThatRan)
{
  answers["Direct"] = 0;
  ClsterFrame *r = open_root();
  xth::pump();
  const uint32_t grey = 0x007F7F;
  EXPECT_FALSE(XtIsSensitive(button(r, 3)));
  EXPECT_GT(xth::count(xth::capture(button(r, 3)), grey), 0);
  // Run is the control: the grey must come from the unavailable state and not from the normal look
  // of a button.
  EXPECT_EQ(xth::count(xth::capture(button(r, 2)), grey), 0);
  xth::screenshot(xth::capture(widget(r)), "menu_unavailable_option");

  // Counts one label, so one round of evaluation adds one. The count starts from the last time the
  // log was cleared.
  auto evaluated = [] { return std::count(rec::log.begin(), rec::log.end(), "avail Direct"); };
  rec::log.clear();
  pick(r, 1);                // a menu opens
  pick(frame("Level 2"), 2); // and closes
  pick(r, 2);
  UikCmdQuit(uik_test_active_command()); // a command quits
  EXPECT_EQ(evaluated(), 0);

  pick(r, 2);
  // The answer changes while Run is still collecting. Direct becomes sensitive only through the
  // round that follows the delivery.
  answers["Direct"] = 1;
  rec::deliver(current()); // a command runs its function
  EXPECT_EQ(evaluated(), 1);
  EXPECT_NE(std::find(rec::log.begin(), rec::log.end(), "realize Root Menu build=0"),
            rec::log.end());
  xth::pump();
  EXPECT_TRUE(XtIsSensitive(button(r, 3)));
  EXPECT_EQ(xth::count(xth::capture(button(r, 3)), grey), 0);

  rec::log.clear();
  pick(r, 0); // the title only evaluates again
  EXPECT_EQ(rec::log, (Log{"avail Run", "avail Direct", "realize Root Menu build=0"}));
  pick(r, 3);
  // The title pick left three lines, at 0 to 2, so the function of Direct must be the next one, at
  // index 3. Had Direct stayed unavailable, there would be no such line.
  EXPECT_EQ(rec::log[3], "appl direct");
}

} // namespace
