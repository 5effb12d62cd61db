// The collector interpreter with recording prototypes: the order of every operation at
// instantiation, delivery, destruction, disarming and help, and the release of every instance.
#include "Col/col_interp.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Col/test/col_recorder.h"
#include "Uik/uik_global.h"
#include "Utl/utl_mm.h"

namespace {

using Log = std::vector<std::string>;

// Collects what client receives. The fixture holds one per test, so results from several
// collectors in the same test pile up in delivery order.
struct Delivered {
  std::vector<Argument> results;
};

// Stands in for the command that waits on a collector. The argument is cast to rec::Result without
// a check, so whatever a test delivers must be one, even when the prototype is built by hand.
void
client(Argument a, void *data)
{
  auto *d = static_cast<Delivered *>(data);
  d->results.push_back(a);
  rec::log.push_back("client " + reinterpret_cast<rec::Result *>(a)->name);
}

// Reaches the interpreter's private entry of a running instance. A prototype's interp_private
// stays null, so pass the collector that ColInterp returned, not the ColObj given to it.
ColDynEntry *
entry(Collector c)
{
  return static_cast<ColDynEntry *>(c->interp_private);
}

class ColInterpTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    saved_message_ = uikglobal.gbl_message;
    rec::reset();
    // The baseline is read after the reset, so whatever the reset allocates or frees stays out of
    // the comparison in TearDown. A test that neither destroys nor disarms its root collector
    // fails there.
    allocs_ = get_alloc_cnt();
  }
  void TearDown() override
  {
    EXPECT_EQ(get_alloc_cnt(), allocs_) << "every instance, entry and children array released";
    uikglobal.gbl_message = saved_message_;
  }
  UikGblMessage saved_message_ = nullptr;
  unsigned allocs_ = 0;
  Delivered delivered_;
};

TEST_F(ColInterpTest, InstantiationClearsPromptsSetsStatusThenSetsUpAndDeliveryOrdersItsSteps)
{
  ColObj a = rec::full("A");
  Collector c = ColInterp(&a, nullptr, client, &delivered_, "command prompt");
  // "msg 3 " is the cleared message line, sent with empty text. The recorder notes the status
  // inside set-up, so status=1 proves it was already set when set-up began.
  EXPECT_EQ(rec::log, (Log{"msg 3 ", "prompt A command prompt", "setup A status=1"}));
  EXPECT_EQ(entry(c)->active, 1);
  EXPECT_EQ(entry(c)->collector, c);
  EXPECT_EQ(entry(c)->interp_closure.func, ColInterpContin);
  EXPECT_EQ(entry(c)->interp_closure.data, c);
  EXPECT_EQ(a.interp_private, nullptr) << "the prototype is never changed";
  EXPECT_EQ(a.arg_data, nullptr);

  rec::log.clear();
  rec::pick(c);
  rec::deliver(c);
  EXPECT_EQ(rec::log, (Log{"pick A", "contin A", "off_prompt A", "echo A", "client A"}));
  ASSERT_EQ(delivered_.results.size(), 1u);
  EXPECT_EQ(c->argument, delivered_.results[0]) << "the argument is stored before the steps";
  EXPECT_EQ(entry(c)->active, 0) << "inactive before the client closure";
  EXPECT_EQ(reinterpret_cast<rec::Result *>(c->argument)->picks, 1);

  rec::log.clear();
  ColInterpDestroy(c, nullptr);
  EXPECT_EQ(rec::log, (Log{"destroy A", "off_echo A"})) << "destroy before off_echo";
}

TEST_F(ColInterpTest, StatusSetDuringSetUpIsLeftForTheCaller)
{
  ColObj a = rec::full("A");
  // Disarming releases the instance each time, so the same prototype can start again with the next
  // status. Nothing was picked, hence the answer 0 in all three rounds.
  for (int status : {0, -1, 1}) {
    rec::setup_status["A"] = status;
    Collector c = ColInterp(&a, nullptr, client, &delivered_, nullptr);
    EXPECT_EQ(collector_status, status);
    EXPECT_EQ(ColInterpDisarm(c), 0);
  }
}

TEST_F(ColInterpTest, PrototypeWithOnlySetUpWorksAndShowsEchoesAndFreesNothing)
{
  // A lambda assigned to a plain function pointer cannot capture, so set-up hands its closure and
  // call count out through statics. The count is zeroed below because statics outlive a single run
  // of the test.
  static ColClosure *closure = nullptr;
  static int setups = 0;
  setups = 0;
  ColObj bare{};
  bare.type = Collectable;
  bare.setup_func = [](ColContinFunc contin, ColClosure *c, void **arg_data, Collector) {
    EXPECT_EQ(contin, nullptr);
    EXPECT_EQ(*arg_data, nullptr);
    closure = c;
    ++setups;
  };
  Collector c = ColInterp(&bare, nullptr, client, &delivered_, "ignored");
  EXPECT_EQ(setups, 1);
  EXPECT_EQ(rec::log, (Log{"msg 3 "})) << "only the interpreter's own clearing";
  ColFinish(c); // no col_contin: nothing
  EXPECT_TRUE(delivered_.results.empty());
  rec::Result r{"bare", 0};
  // Delivers as a collector's own code would, by calling the closure that set-up was given. With
  // no contin, echo or off_prompt in the prototype, the client is still reached and the entry goes
  // inactive.
  closure->func(reinterpret_cast<Argument>(&r), closure->data);
  ASSERT_EQ(delivered_.results.size(), 1u);
  EXPECT_EQ(entry(c)->active, 0);
  ColInterpDestroy(c, nullptr);

  Collector again = ColInterp(&bare, nullptr, client, &delivered_, nullptr);
  EXPECT_EQ(ColInterpDisarm(again), 0) << "no disarm operation answers 0";
}

// A composite R whose set-up starts C, whose set-up starts G; D delivered earlier under R.
struct Tree {
  ColObj r = rec::full("R"), d = rec::full("D"), c = rec::full("C"), g = rec::full("G");
  Collector root = nullptr;
};

TEST_F(ColInterpTest, DisarmOfAThreeLevelCompositeAnswersForTheLowestActiveInstance)
{
  for (int picks : {0, 2}) {
    SCOPED_TRACE(picks);
    rec::reset();
    Tree t;
    // Must be set before R is started, because R's set-up looks up its child here and starts D by
    // itself. The instance is then fetched with rec::child.
    rec::child_of["R"] = &t.d;
    t.root = ColInterp(&t.r, nullptr, client, &delivered_, nullptr);
    rec::deliver(rec::child(t.root)); // D delivers to R
    Collector c = ColInterp(&t.c, t.root, client, &delivered_, nullptr);
    rec::child_of["C"] = &t.g;
    // C's set-up ran before G was its child prototype: start G by hand as C's child.
    Collector g = ColInterp(&t.g, c, client, &delivered_, nullptr);
    for (int i = 0; i < picks; ++i)
      rec::pick(g);
    char found = 0;
    // The search passes over D, which has already delivered, and goes down from R through the
    // waiting C to G.
    EXPECT_EQ(FindLowestActiveCol(t.root, &found), g);
    EXPECT_EQ(found, 1);

    rec::log.clear();
    // Only the lowest active instance decides the answer: with no picks in G it is 0, with two
    // picks it is 1, although R reports one pick in both rounds.
    EXPECT_EQ(ColInterpDisarm(t.root), picks > 0 ? 1 : 0);
    EXPECT_EQ(rec::log, (Log{"off_prompt R", "destroy D", "off_echo D", "destroy C (waiting)",
                             "disarm R picks=1", "disarm G picks=" + std::to_string(picks)}));
  }
}

TEST_F(ColInterpTest, FindLowestActiveStopsAtAnInactiveInstanceOrASetFlag)
{
  ColObj a = rec::full("A");
  Collector c = ColInterp(&a, nullptr, client, &delivered_, nullptr);
  // The flag goes in already set, which ends the search at the instance passed in. It is cleared
  // before the second call so that an untouched 0 can be told from a set one.
  char found = 1;
  EXPECT_EQ(FindLowestActiveCol(c, &found), c);
  rec::deliver(c);
  found = 0;
  EXPECT_EQ(FindLowestActiveCol(c, &found), c);
  EXPECT_EQ(found, 0) << "an inactive instance is returned without setting the flag";
  ColInterpDestroy(c, nullptr);
}

TEST_F(ColInterpTest, DestroyWithASpareKeepsItAndFreesItsChildrenDeepestFirst)
{
  ColObj r = rec::full("R"), a = rec::full("A"), a1 = rec::full("A1"), b = rec::full("B");
  Collector root = ColInterp(&r, nullptr, client, &delivered_, nullptr);
  Collector ca = ColInterp(&a, root, client, &delivered_, nullptr);
  Collector ca1 = ColInterp(&a1, ca, client, &delivered_, nullptr);
  Collector cb = ColInterp(&b, root, client, &delivered_, nullptr);
  // Children deliver before their parents, and each instance has delivered by the end, so every
  // destroy in the logs below is followed by its off_echo.
  for (Collector c : {ca1, ca, cb, root})
    rec::deliver(c);

  rec::log.clear();
  // The spare survives but its subtree does not: A1 goes first, then B, and R last. The spare is
  // left without children and needs its own destroy afterwards.
  ColInterpDestroy(root, ca);
  EXPECT_EQ(rec::log, (Log{"destroy A1", "off_echo A1", "destroy B", "off_echo B", "destroy R",
                           "off_echo R"}));
  EXPECT_EQ(entry(ca)->num_children, 0);
  rec::log.clear();
  ColInterpDestroy(ca, nullptr);
  EXPECT_EQ(rec::log, (Log{"destroy A", "off_echo A"}));
}

TEST_F(ColInterpTest, ChildrenArrayGrowsPastFive)
{
  ColObj r = rec::full("R"), k = rec::full("K");
  Collector root = ColInterp(&r, nullptr, client, &delivered_, nullptr);
  std::vector<Collector> kids;
  for (int i = 0; i < 12; ++i)
    kids.push_back(ColInterp(&k, root, client, &delivered_, nullptr));
  EXPECT_EQ(entry(root)->num_children, 12);
  // Room for 15 with 12 children fits growth in steps of five: 5, 10, 15. The loop below checks
  // that growing kept the earlier entries and their order.
  EXPECT_EQ(entry(root)->num_alloc, 15);
  for (int i = 0; i < 12; ++i)
    EXPECT_EQ(entry(root)->children[i], kids[size_t(i)]);
  for (Collector c : kids)
    rec::deliver(c);
  ColInterpDestroy(root, nullptr);
}

TEST_F(ColInterpTest, HelpOfACompositeWritesTheInnermostFirst)
{
  ColObj r = rec::full("R"), c = rec::full("C"), g = rec::full("G"), d = rec::full("D");
  Collector root = ColInterp(&r, nullptr, client, &delivered_, nullptr);
  Collector cd = ColInterp(&d, root, client, &delivered_, nullptr);
  // D has delivered and is no longer active, so it must not show up in the help text, which
  // follows only the waiting chain G, C, R.
  rec::deliver(cd);
  Collector cc = ColInterp(&c, root, client, &delivered_, nullptr);
  ColInterp(&g, cc, client, &delivered_, nullptr);

  FILE *f = tmpfile();
  ASSERT_NE(f, nullptr);
  ColInterpHelp(root, f);
  std::string s;
  // A stream that was just written must be repositioned before it is read.
  rewind(f);
  for (int ch; (ch = fgetc(f)) != EOF;)
    s += char(ch);
  fclose(f);
  EXPECT_EQ(s, "\nYour are in the G\n\nG help"
               "\nWhich was called by the C\n\nC help"
               "\nWhich was called by the R\n\nR help");
  ColInterpDisarm(root);
}

TEST_F(ColInterpTest, PlainRecordsOffEchoAndQuitOfASubCollector)
{
  int value = 7;
  ColFixedRec fixed{{FixedValue}, &value};
  ColDynamicRec dyn{{DynamicValue}};
  ColObj once = rec::full("O", CollectOnce);
  EXPECT_EQ(ColGetType(&fixed), FixedValue);
  EXPECT_EQ(ColGetType(&dyn), DynamicValue);
  EXPECT_EQ(ColGetType(&once), CollectOnce);
  EXPECT_EQ(ColFixedValue(&fixed), &value);
  EXPECT_EQ(ColFixedValue(&dyn), nullptr);
  EXPECT_EQ(ColCollectable(&once), 0);
  ColObj a = rec::full("A");
  EXPECT_EQ(ColCollectable(&a), 1);

  ColObj r = rec::full("R");
  Collector root = ColInterp(&r, nullptr, client, &delivered_, nullptr);
  Collector done = ColInterp(&a, root, client, &delivered_, nullptr);
  rec::deliver(done);
  Collector waiting = ColInterp(&once, root, client, &delivered_, nullptr);
  // A sub-collector has no command to quit: nothing happens.
  ColQuit(waiting);
  rec::log.clear();
  // Only A has delivered, so only A has an echo to withdraw. Both echo pointers of that instance
  // are then cleared, which is why the later disarm logs "destroy A" without a second off_echo.
  ColInterpOffEcho(root);
  EXPECT_EQ(rec::log, (Log{"off_echo A"}));
  EXPECT_EQ(done->off_echo, nullptr);
  EXPECT_EQ(done->echo, nullptr);
  rec::log.clear();
  ColInterpDisarm(root);
  EXPECT_EQ(rec::log, (Log{"off_prompt R", "destroy A", "disarm R picks=0", "disarm O picks=0"}))
      << "the withdrawn echo is not withdrawn again";
}

} // namespace
