// The command interpreter over scenario tables of recording collectors: immediate arguments,
// set-up answers, Rubout, Quit, Help, refused records, title options, and what the typed
// application functions receive.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Col/test/col_recorder.h"
#include "Uik/uik_global.h"
#include "Uik/uik_interp.h"
#include "Utl/utl_mm.h"

namespace {

using Log = std::vector<std::string>;

struct Intr {
  UikIntrptFunc rubout, quit, help;
  void *data;
};

void
setup_intr(UikIntrptFunc r, UikIntrptFunc q, UikIntrptFunc h, void *d, void **intrpt_data)
{
  rec::log.push_back("setup_intrpts");
  *intrpt_data = new Intr{r, q, h, d};
}

void
cancel_intr(void **intrpt_data)
{
  rec::log.push_back("cancel_intrpts");
  delete static_cast<Intr *>(*intrpt_data);
  *intrpt_data = nullptr;
}

// The frame of the command under test, to compare what the function receives.
CmdFrame *running = nullptr;

std::string
said(const rec::Result *r)
{
  return r->name + ":" + std::to_string(r->picks);
}

// Each typed function checks that argument k is the record collector k built.
bool
is_collected(unsigned k, const void *p)
{
  // The accessor still answers here, because last_started is cleared only when the frame is freed,
  // which is after the application function returns.
  auto *c = static_cast<Collector>(uik_test_active_command()->collector[k]);
  return c->argument == reinterpret_cast<Argument>(p);
}

int
appl_dyn(int index)
{
  rec::log.push_back("appl index=" + std::to_string(index));
  return 1;
}

int
appl_one(rec::Result *a)
{
  EXPECT_TRUE(is_collected(0, a));
  rec::log.push_back("appl " + said(a));
  return 1;
}

int
appl_three(rec::Result *a, rec::Result *b, rec::Result *c)
{
  EXPECT_TRUE(is_collected(0, a) && is_collected(1, b) && is_collected(2, c));
  rec::log.push_back("appl " + said(a) + " " + said(b) + " " + said(c));
  return 1;
}

int fixed_value = 42;

// Covers each kind of argument in one call: collected records at 0, 3 and 4, a fixed address at 1
// and the popup index at 2. Only the collected ones have an instance to compare with.
int
appl_mix(rec::Result *a, int *fixed, int index, rec::Result *once, rec::Result *b)
{
  EXPECT_TRUE(is_collected(0, a) && is_collected(3, once) && is_collected(4, b));
  rec::log.push_back("appl " + said(a) + " fixed=" + std::to_string(*fixed) +
                     " index=" + std::to_string(index) + " " + said(once) + " " + said(b));
  return 1;
}

int
appl_none(void)
{
  rec::log.push_back("appl none");
  return 0;
}

int avail_calls = 0;
int
counted(void)
{
  ++avail_calls;
  return 1;
}

std::vector<std::string> errors;
void
error_hook(const char *text)
{
  errors.push_back(text);
}

class UikCmdTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    // uikglobal is process-wide, so the whole struct is copied here and put back in TearDown; a
    // hook set by one test does not reach the next.
    saved_ = uikglobal;
    rec::reset();
    uikglobal.gbl_error = error_hook;
    errors.clear();
    avail_calls = 0;
    running = nullptr;
    UikSetDynamicAvailChecks(1);
    allocs_ = get_alloc_cnt();
  }
  void TearDown() override
  {
    uik_test_close_roots();
    EXPECT_EQ(uik_test_active_command(), nullptr);
    EXPECT_EQ(get_alloc_cnt(), allocs_) << "frames, instances and entries all released";
    UikSetDynamicAvailChecks(0);
    // Help leaves its stream open in uikglobal; it is closed before the saved copy overwrites the
    // pointer to it.
    if (uikglobal.help_fd)
      fclose(uikglobal.help_fd);
    uikglobal = saved_;
  }

  // The record keeps only a pointer to args, and the frame only a pointer to the record, so both
  // must outlive the running command.
  UikCommandRec command(const char *name, const ColRec *args, unsigned n, CmdApplFunc f)
  {
    return UikCommandRec{{Command}, n, f, setup_intr, cancel_intr, name, nullptr, args};
  }
  // Starts the command without a parent. The result is null when the command ended inside the
  // call, because freeing the frame clears the accessor's pointer.
  CmdFrame *start(UikCommandRec &cmd, unsigned sub_option = 0)
  {
    UikInterpCmd(&cmd, nullptr, nullptr, sub_option);
    running = uik_test_active_command();
    return running;
  }
  // Closes the menus the test opened and forgets their label caches.
  static void close_menus(std::initializer_list<UikClusterRec *> menus)
  {
    // The frames point at menu records local to the test body, so they are closed here, before
    // those go out of scope; TearDown would be too late. The label cache belongs to the record,
    // not the frame, and is freed separately to keep the allocation count even.
    uik_test_close_roots();
    for (UikClusterRec *m : menus) {
      utl_free(m->opt_strings);
      m->opt_strings = nullptr;
    }
  }
  // param_cur counts from 1, hence the minus one. Valid only while an interactive argument is
  // being collected: at 0 the index would wrap, and a fixed or popup entry is no Collector
  // instance.
  static Collector current(CmdFrame *f)
  {
    return static_cast<Collector>(f->collector[f->param_cur - 1]);
  }

  UikGlobalStuff saved_{};
  unsigned allocs_ = 0;
  ColObj a_ = rec::full("A"), b_ = rec::full("B"), c_ = rec::full("C");
  ColObj once_ = rec::full("O", CollectOnce);
  ColFixedRec fixed_{{FixedValue}, &fixed_value};
  ColDynamicRec dyn_{{DynamicValue}};
};

TEST_F(UikCmdTest, PopupIndexOnlyCommandCallsAtOnceWithoutTheInterruptMenu)
{
  // The popup index 4 goes in as sub_option and comes back as argument 0. With no interactive
  // argument the interrupt menu is not set up, so the log holds the call alone.
  ColRec args[] = {{&dyn_, nullptr}};
  UikCommandRec cmd = command("Element Type", args, 1, uik_appl<appl_dyn>);
  EXPECT_EQ(start(cmd, 4), nullptr) << "done inside the pick";
  EXPECT_EQ(rec::log, (Log{"appl index=4"}));
}

TEST_F(UikCmdTest, SetUpFinishedDeliversWithoutAnEventAndGivingUpQuits)
{
  ColRec args[] = {{&a_, "first"}};
  UikCommandRec cmd = command("One", args, 1, uik_appl<appl_one>);

  // Status 0 means the collector finished during set-up, so its value is delivered without an
  // event. The expected log also fixes the order: interrupts cancelled, function called, then the
  // record destroyed, since the function still reads it.
  rec::setup_status["A"] = 0;
  EXPECT_EQ(start(cmd), nullptr);
  EXPECT_EQ(rec::log, (Log{"setup_intrpts", "msg 3 ", "prompt A first", "setup A status=1",
                           "contin A", "off_prompt A", "echo A", "cancel_intrpts", "appl A:0",
                           "destroy A", "off_echo A"}));

  rec::log.clear();
  rec::setup_status["A"] = -1;
  EXPECT_EQ(start(cmd), nullptr);
  EXPECT_EQ(rec::log, (Log{"setup_intrpts", "msg 3 ", "prompt A first", "setup A status=1",
                           "cancel_intrpts", "off_prompt A", "disarm A picks=0"}));
}

TEST_F(UikCmdTest, RuboutRestartsOrStepsBackToThePreviousCollectableArgument)
{
  struct Case {
    const char *what;
    int picks_on_second; // picks the second interactive argument holds at Rubout
    Log after;           // the log from the Rubout on
    std::string appl;    // what the function receives once both are collected again
  };
  const Case cases[] = {
      {"nothing collected: back to the first", 0,
       Log{"off_prompt B", "disarm B picks=0", "destroy A", "off_echo A", "msg 3 ", "prompt A -",
           "setup A status=1"},
       "appl A:5 B:0"},
      {"something collected: the second starts again", 2,
       Log{"off_prompt B", "disarm B picks=2", "msg 3 ", "prompt B -", "setup B status=1"},
       "appl A:1 B:0"},
  };
  ColRec args[] = {{&a_, nullptr}, {&b_, nullptr}};
  for (const Case &k : cases) {
    SCOPED_TRACE(k.what);
    rec::log.clear();
    UikCommandRec cmd = command("Two", args, 2, uik_appl<appl_three>);
    // appl_three takes three records, so its adapter would answer 0 for two arguments without
    // calling it. This function reads the raw argument words instead.
    cmd.appl_func = [](const Argument *v, int n) {
      EXPECT_EQ(n, 2);
      EXPECT_TRUE(is_collected(0, reinterpret_cast<void *>(v[0])));
      rec::log.push_back("appl " + said(reinterpret_cast<rec::Result *>(v[0])) + " " +
                         said(reinterpret_cast<rec::Result *>(v[1])));
      return 1;
    };
    CmdFrame *f = start(cmd);
    rec::pick(current(f));
    rec::deliver(current(f));
    for (int i = 0; i < k.picks_on_second; ++i)
      rec::pick(current(f));
    rec::log.clear();
    UikCmdRubout(f);
    EXPECT_EQ(rec::log, k.after);
    // Runs only in the first case, where Rubout went back to A: the new A gets five picks, giving
    // "A:5". In the second case A keeps its single pick from before and B restarts at 0.
    for (int i = 0; k.picks_on_second == 0 && i < 5; ++i)
      rec::pick(current(f));
    while (uik_test_active_command())
      rec::deliver(current(f));
    // Four entries follow the call, a destroy and an off_echo for A and for B, so the call is
    // fifth from the end.
    EXPECT_EQ(rec::log[rec::log.size() - 5], k.appl);
  }
}

TEST_F(UikCmdTest, RuboutOnTheFirstArgumentRestartsItAndSkipsNoFinishedCheck)
{
  ColRec args[] = {{&a_, "p"}};
  UikCommandRec cmd = command("One", args, 1, uik_appl<appl_one>);
  CmdFrame *f = start(cmd);
  rec::log.clear();
  // After Rubout a collector that could finish during its set-up waits for the user.
  rec::setup_status["A"] = 0;
  UikCmdRubout(f);
  EXPECT_EQ(rec::log,
            (Log{"off_prompt A", "disarm A picks=0", "msg 3 ", "prompt A p", "setup A status=1"}));
  EXPECT_EQ(uik_test_active_command(), f);
  rec::deliver(current(f));
  EXPECT_EQ(uik_test_active_command(), nullptr);
}

TEST_F(UikCmdTest, RuboutStepsBackOverFixedPopupAndCollectOnceArguments)
{
  ColRec args[] = {
      {&a_, nullptr}, {&fixed_, nullptr}, {&dyn_, nullptr}, {&once_, nullptr}, {&b_, nullptr}};
  UikCommandRec cmd = command("Mixed", args, 5, uik_appl<appl_mix>);
  rec::setup_status["O"] = 0; // a modal chooser answered during its set-up
  CmdFrame *f = start(cmd, 3);
  rec::deliver(current(f));
  ASSERT_EQ(f->param_cur, 5u) << "fixed, popup index and the chooser taken at once";
  rec::log.clear();
  UikCmdRubout(f);
  // The walk back passes over O, the popup index and the fixed value to reach A. Both A and O are
  // destroyed, because they will be collected again; the other two have no instance to release.
  EXPECT_EQ(rec::log, (Log{"off_prompt B", "disarm B picks=0", "destroy A", "off_echo A",
                           "destroy O", "off_echo O", "msg 3 ", "prompt A -", "setup A status=1"}));
  EXPECT_EQ(f->param_cur, 1u);
  rec::pick(current(f));
  rec::deliver(current(f));
  EXPECT_EQ(f->param_cur, 5u);
  rec::pick(current(f));
  rec::deliver(current(f));
  EXPECT_NE(std::find(rec::log.begin(), rec::log.end(), "appl A:1 fixed=42 index=3 O:0 B:1"),
            rec::log.end());
}

TEST_F(UikCmdTest, QuitAfterTwoOfThreeReleasesBothAndTheOptionOpensAgainAtOnce)
{
  ColRec args[] = {{&a_, nullptr}, {&b_, nullptr}, {&c_, nullptr}};
  UikCommandRec cmd = command("Three", args, 3, uik_appl<appl_three>);
  UikCommandRec title = command(" TITLE ", nullptr, 0, nullptr);
  UikOptionRec o0{&title, nullptr, " TITLE ", nullptr, nullptr};
  UikOptionRec o1{&cmd, uik_avail<counted>, "three", nullptr, nullptr};
  UikOptionRec *opts[] = {&o0, &o1};
  UikClusterRec menu{{Cluster}, 2,       nullptr, nullptr, nullptr, nullptr,
                     nullptr,   nullptr, "Menu",  nullptr, opts};
  ASSERT_EQ(UikInterpClster(&menu, nullptr, nullptr), 1);
  int n = 0;
  // The call fills n before the index n - 1 is read, because a subscript evaluates the array
  // expression first; the last root is the menu just opened.
  ClsterFrame *m = uik_test_roots(&n)[n - 1];
  unsigned before = get_alloc_cnt();

  UikClsterAction(1, m, 0);
  CmdFrame *f = running = uik_test_active_command();
  ASSERT_EQ(m->slots[1], f);
  rec::deliver(current(f));
  rec::deliver(current(f));
  rec::log.clear();
  avail_calls = 0;
  UikCmdQuit(f);
  EXPECT_EQ(rec::log, (Log{"cancel_intrpts", "off_prompt C", "disarm C picks=0", "destroy A",
                           "off_echo A", "destroy B", "off_echo B"}));
  EXPECT_EQ(avail_calls, 0) << "no availability after Quit";
  EXPECT_EQ(m->slots[1], nullptr);
  EXPECT_EQ(get_alloc_cnt(), before);

  // Picking an option whose slot is occupied reports an error, so the empty errors list shows that
  // Quit cleared the slot.
  UikClsterAction(1, m, 0);
  EXPECT_TRUE(errors.empty());
  ASSERT_NE(uik_test_active_command(), nullptr);
  running = uik_test_active_command();
  for (int i = 0; i < 3; ++i)
    rec::deliver(current(running));
  // The one call comes from UikAvailCheck at the end of UikCmdConfirmed; o1 alone has this
  // predicate.
  EXPECT_EQ(avail_calls, 1) << "availability again after the function ran";
  EXPECT_EQ(m->slots[1], nullptr);

  // The title: no function, no argument; only the availability.
  rec::log.clear();
  // A command with no arguments goes straight to UikCmdConfirmed: no interrupt set-up, no
  // function, and one more availability pass, hence 2.
  UikClsterAction(0, m, 0);
  EXPECT_TRUE(rec::log.empty());
  EXPECT_EQ(avail_calls, 2);
  close_menus({&menu});
}

TEST_F(UikCmdTest, SecondPickOfACollectingOptionShowsTheErrorAndLeavesItCollecting)
{
  ColRec args[] = {{&a_, nullptr}};
  UikCommandRec cmd = command("One", args, 1, uik_appl<appl_one>);
  UikOptionRec o0{&cmd, nullptr, "one", nullptr, nullptr};
  UikOptionRec *opts[] = {&o0};
  UikClusterRec menu{{Cluster}, 1,       nullptr, nullptr, nullptr, nullptr,
                     nullptr,   nullptr, "Menu",  nullptr, opts};
  UikInterpClster(&menu, nullptr, nullptr);
  int n = 0;
  ClsterFrame *m = uik_test_roots(&n)[n - 1];
  UikClsterAction(0, m, 0);
  CmdFrame *f = uik_test_active_command();
  UikClsterAction(0, m, 0);
  EXPECT_EQ(errors, (std::vector<std::string>{"Option is already active"}));
  EXPECT_EQ(uik_test_active_command(), f);

  testing::internal::CaptureStdout();
  // Calls the interpreter directly with the occupied slot instead of through UikClsterAction. It
  // must refuse before allocating a frame and leave the slot pointing at f.
  UikInterpCmd(&cmd, m, &m->slots[0], 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Bad command childptr\n");
  EXPECT_EQ(m->slots[0], f);
  running = f;
  rec::deliver(current(f));
  EXPECT_EQ(m->slots[0], nullptr);
  close_menus({&menu});
}

TEST_F(UikCmdTest, RecordOfEightArgumentsIsRefusedWithAMessageAndCallsNothing)
{
  ColRec args[8];
  for (ColRec &r : args)
    r = {&a_, nullptr};
  UikCommandRec cmd = command("Eight", args, 8, uik_appl<appl_none>);
  // Eight exceeds kUikMaxArgs, so the refusal comes before a frame exists. The single log entry,
  // with code 2 for Error, shows that neither the interrupts nor a collector were set up.
  EXPECT_EQ(start(cmd), nullptr);
  ASSERT_EQ(rec::log.size(), 1u);
  EXPECT_EQ(rec::log[0], "msg 2 The command \"Eight\" has 8 arguments, more than 7: not started");
}

TEST_F(UikCmdTest, HelpAppendsTheChainToTheHelpFileAndTheCommandKeepsWaiting)
{
  char dir[] = "/tmp/uik_help_XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  char old[4096];
  ASSERT_NE(getcwd(old, sizeof old), nullptr);
  // The help file is opened by a relative name, so the test moves to its own directory and returns
  // to the old one at the end.
  ASSERT_EQ(chdir(dir), 0);
  {
    FILE *f = fopen("sys$output", "w");
    fputs("earlier\n", f);
    fclose(f);
  }

  ColRec args[] = {{&a_, nullptr}, {&b_, nullptr}};
  UikCommandRec cmd = command("Two", args, 2, uik_appl<appl_three>);
  cmd.help_text = "two help";
  UikOptionRec o0{&cmd, nullptr, "two", nullptr, nullptr};
  UikOptionRec *opts[] = {&o0};
  UikClusterRec sub{{Cluster}, 1,       nullptr,    nullptr,    nullptr, nullptr,
                    nullptr,   nullptr, "Sub Menu", "sub help", opts};
  UikOptionRec top0{&sub, nullptr, "sub", nullptr, nullptr};
  UikOptionRec *top_opts[] = {&top0};
  UikClusterRec top{{Cluster}, 1,       nullptr,    nullptr, nullptr, nullptr,
                    nullptr,   nullptr, "Top Menu", nullptr, top_opts};
  UikInterpClster(&top, nullptr, nullptr);
  int n = 0;
  ClsterFrame *t = uik_test_roots(&n)[n - 1];
  // Each pick opens from the frame before it, giving the parent chain command, Sub Menu, Top Menu
  // that the help text walks.
  UikClsterAction(0, t, 0);
  auto *s = static_cast<ClsterFrame *>(t->slots[0]);
  UikClsterAction(0, s, 0);
  CmdFrame *f = uik_test_active_command();
  ASSERT_NE(f, nullptr);
  rec::deliver(current(f));
  UikCmdHelp(f);
  UikCmdHelp(f);
  EXPECT_EQ(uik_test_active_command(), f);
  EXPECT_EQ(f->param_cur, 2u);

  std::string text;
  FILE *in = fopen("sys$output", "r");
  ASSERT_NE(in, nullptr);
  for (int ch; (ch = fgetc(in)) != EOF;)
    text += char(ch);
  fclose(in);
  // One help request, from the collector outward to the root menu. Top Menu has a null help_text,
  // printed as an empty string, so its heading is followed by four line breaks.
  const std::string once = "\nYour are in the B\n\nB help"
                           "\nThis collector was called to get argument number 2 of the Two\n\n"
                           "two help\n\n"
                           "This was called by the Sub Menu\n\nsub help\n\n"
                           "This was called by the Top Menu\n\n\n\n";
  EXPECT_EQ(text, "earlier\n" + once + once);
  close_menus({&top, &sub});

  ASSERT_EQ(chdir(old), 0);
  std::remove((std::string(dir) + "/sys$output").c_str());
  rmdir(dir);
}

} // namespace

namespace {

TEST_F(UikCmdTest, MenuHelpIsWrittenOnlyInHelpMode)
{
  FILE *f = tmpfile();
  ASSERT_NE(f, nullptr);
  // The stream set here receives the menu help; TearDown closes it, so the test does not.
  uikglobal.help_fd = f;
  UikCommandRec title = command(" TITLE ", nullptr, 0, nullptr);
  UikOptionRec o0{&title, nullptr, " TITLE ", nullptr, nullptr};
  UikOptionRec o1{&Return, nullptr, "return", "closes it", nullptr};
  UikOptionRec *opts[] = {&o0, &o1};
  UikClusterRec menu{{Cluster}, 2,       nullptr,    nullptr,      nullptr, nullptr,
                     nullptr,   nullptr, "Sub Menu", "about it\n", opts};
  UikInterpClster(&menu, nullptr, nullptr);
  int n = 0;
  ClsterFrame *m = uik_test_roots(&n)[n - 1];
  UikClsterHelp(m);
  EXPECT_EQ(ftell(f), 0) << "not in help mode";
  uikglobal.global_help_flag = 1;
  UikClsterHelp(m);
  std::string s;
  rewind(f);
  for (int ch; (ch = fgetc(f)) != EOF;)
    s += char(ch);
  // Each option gives its label, a line break, its help and two more line breaks; the title has no
  // help, so three breaks follow its label.
  EXPECT_EQ(s, "This is the Sub Menu\n\nabout it\nThe available options are: \n\n"
               " TITLE \n\n\nreturn\ncloses it\n\n");
  close_menus({&menu});
}

} // namespace
