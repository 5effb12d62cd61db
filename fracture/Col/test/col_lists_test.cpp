// The list-choice collectors through the command interpreter: a choice finishes the collector
// at once and the command's next collector starts; a cancelled list, or "cancel" in the
// material and property selectors, quits the command before any later collector.
#include "Col/col_lists.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Col/test/col_recorder.h"
#include "Gas/gas_bc.h"
#include "Gas/gas_init.h"
#include "Gas/gas_mp.h"
#include "Gbl/test/gbl_sim_dialogs.h"
#include "Host/host_dialogs.h"
#include "Uik/uik_global.h"
#include "Uik/uik_interp.h"
#include "Utl/utl_mm.h"

namespace {

using Log = std::vector<std::string>;
using gst::script;

// Does nothing, like no_cancel below; the two fill the interrupt and cancel slots of the test
// command.
void
no_intr(UikIntrptFunc, UikIntrptFunc, UikIntrptFunc, void *, void **)
{}

void
no_cancel(void **)
{}

std::vector<int> received;

// The command's function. It copies the position while the command runs, since the records are
// released afterwards, and uses -99 for a null argument so that it cannot pass for a position,
// which counts from 1.
int
attach(int *position, rec::Result *)
{
  received.push_back(position ? *position : -99);
  return 1;
}

class ColLists : public ::testing::Test {
protected:
  void SetUp() override
  {
    // The whole global structure is saved by value and put back last in TearDown, after the open
    // roots are closed.
    saved_ = uikglobal;
    rec::reset();
    gst::reset();
    gas_init();
    host_selector_preset(nullptr);
    received.clear();
  }
  void TearDown() override
  {
    uik_test_close_roots();
    EXPECT_EQ(uik_test_active_command(), nullptr);
    host_selector_preset(nullptr);
    gst::reset();
    uikglobal = saved_;
  }
  // The command "choose, then pick": its picking collector's set-up shows in the log.
  void run(ColObj *list)
  {
    // The command and its arguments are locals, so the command must be over before this returns: a
    // cancelled list quits it, and otherwise the delivery below completes it.
    ColRec args[] = {{list, "Attach"}, {&b_, "faces"}};
    UikCommandRec cmd{{Command}, 2, uik_appl<attach>, no_intr, no_cancel, "attach", nullptr, args};
    UikInterpCmd(&cmd, nullptr, nullptr, 0);
    if (CmdFrame *f = uik_test_active_command())
      rec::deliver(static_cast<Collector>(f->collector[f->param_cur - 1]));
  }
  // Looks for a log line beginning with "setup B". Clear the log before each run, or an earlier
  // case's set-up would count.
  bool picker_started() const
  {
    for (const std::string &line : rec::log)
      if (line.rfind("setup B", 0) == 0)
        return true;
    return false;
  }
  UikGlobalStuff saved_{};
  ColObj b_ = rec::full("B");
};

TEST_F(ColLists, AChosenConditionStartsTheNextCollectorAndIsHandedOnAsItsPosition)
{
  for (const char *name : {"a", "b", "c"}) {
    int key = -1;
    gas_NewFaceBCs(name, 1, &key);
    gas_NewEdgeBCs(name, 1, &key);
    gas_NewVertBCs(name, 1, &key);
  }
  // The pick counts from 0 and the delivered position from 1, so pick 1 in a, b, c is "b" and
  // arrives as 2. Position 0 marks a case where nothing may arrive.
  struct {
    ColObj *collector;
    int pick; // 0-based in the scrolled list, -1 cancel
    int position;
  } const cases[] = {
      {&ColFbcList, 1, 2},  {&ColEbcList, 2, 3},  {&ColVbcList, 0, 1},
      {&ColFbcList, -1, 0}, {&ColEbcList, -1, 0}, {&ColVbcList, -1, 0},
  };
  // Read after the conditions are created, because those stay allocated throughout the cases.
  const unsigned allocs = get_alloc_cnt();
  for (const auto &c : cases) {
    SCOPED_TRACE(c.collector->print_name);
    rec::log.clear();
    received.clear();
    script.scroll = {c.pick};
    run(c.collector);
    EXPECT_EQ(script.scrolls.back(), Log({"a", "b", "c"}));
    EXPECT_EQ(picker_started(), c.position > 0);
    EXPECT_EQ(received, c.position > 0 ? std::vector<int>({c.position}) : std::vector<int>{});
  }
  EXPECT_EQ(get_alloc_cnt(), allocs) << "records and results released";
}

TEST_F(ColLists, CancelInTheMaterialAndPropertySelectorsQuitsEvenOnAnEmptyTable)
{
  struct {
    ColObj *collector;
    const char *entry;
    int position;
  } const cases[] = {
      {&ColMPList, "steel", 1},
      {&ColMPList, "cancel", 0},
      {&ColGPList, "geom_set_1", 1},
      {&ColGPList, "cancel", 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.entry);
    rec::log.clear();
    received.clear();
    // The selector is answered by the entry's text, and "cancel" is itself an entry of the list.
    host_selector_preset(c.entry);
    run(c.collector);
    EXPECT_EQ(picker_started(), c.position > 0);
    EXPECT_EQ(received, c.position > 0 ? std::vector<int>({c.position}) : std::vector<int>{});
  }
  // No material left: the selector still shows, with "cancel" alone.
  ASSERT_TRUE(gas_DeleteMPs(0));
  rec::log.clear();
  // Asks for an entry that the emptied table no longer offers. The command must quit, and received
  // is still empty from the last case, which was a cancel.
  host_selector_preset("steel");
  run(&ColMPList);
  EXPECT_STREQ(host_selector_last(), "cancel\n");
  EXPECT_FALSE(picker_started());
  EXPECT_TRUE(received.empty());
  EXPECT_EQ(std::string(ColGPList.prompt_string), "Specify Geometric Property Set.");
  EXPECT_EQ(ColGPList.type, CollectOnce);
}

} // namespace
