// The adapters from typed application functions, page hooks and predicates to the shapes of
// the records.
#include <gtest/gtest.h>

#include <string>

#include "Uik/uik_interp.h"

namespace {

struct Map_pnt {
  double x;
};
enum Kind : int { KindA = 0, KindB = 5 };

std::string seen;

int
typed(Map_pnt *p, int index, Kind k, const char *name)
{
  // std::to_string prints a double with six decimals, so 1.5 is expected back as "1.500000".
  seen = std::to_string(p->x) + " " + std::to_string(index) + " " + std::to_string(int(k)) + " " +
         name;
  return 3;
}

void
returns_nothing(Map_pnt *p)
{
  p->x += 1;
}

int no_args_calls = 0;
int
no_args(void)
{
  return ++no_args_calls;
}

long
wide(long v)
{
  // Shifting by 39 exposes a cut to 32 bits: 1 << 40 comes back as 2, but would give 0 if only the
  // low half arrived.
  return v >> 39;
}

TEST(UikAdapter, TypedFunctionsReceiveTheirArgumentsConverted)
{
  Map_pnt p{1.5};
  const char *name = "edge";
  Argument args[] = {reinterpret_cast<Argument>(&p), 7, Argument(KindB),
                     reinterpret_cast<Argument>(name)};
  CmdApplFunc f = uik_appl<typed>;
  EXPECT_EQ(f(args, 4), 3);
  EXPECT_EQ(seen, "1.500000 7 5 edge");
  // A void function has no answer to pass on, so the adapter returns 0 itself; the call shows in x
  // going from 1.5 to 2.5.
  EXPECT_EQ(uik_appl<returns_nothing>(args, 1), 0);
  EXPECT_EQ(p.x, 2.5);
  Argument big[] = {Argument(1) << 40};
  EXPECT_EQ(uik_appl<wide>(big, 1), 2) << "the whole word reaches the function";
}

TEST(UikAdapter, AFunctionOfNoParametersGetsNoneAndTooFewArgumentsCallNothing)
{
  no_args_calls = 0;
  Argument index[] = {4};
  EXPECT_EQ(uik_appl<no_args>(index, 1), 1) << "the popup index is dropped";
  EXPECT_EQ(uik_appl<no_args>(nullptr, 0), 2);
  seen.clear();
  // Two arguments for a function of four: the adapter returns before converting any, so typed does
  // not run and seen stays empty.
  Argument two[] = {0, 1};
  EXPECT_EQ(uik_appl<typed>(two, 2), 0);
  EXPECT_TRUE(seen.empty());
}

int avail_answer = 0;
int
pred(void)
{
  return avail_answer;
}
char
labelled(const char *label)
{
  // Answers 7, not 1, so that the test shows uik_avail reducing a non-zero answer to 1.
  return label[0] == 'y' ? 7 : 0;
}
int hook_calls = 0;
void
page(void)
{
  ++hook_calls;
}
void **hook_data = nullptr;
void
page_with_data(void **data)
{
  hook_data = data;
}

TEST(UikAdapter, HooksAndPredicatesTakeTheirArgumentOrNoneAndAnswerZeroOrOne)
{
  avail_answer = 2;
  EXPECT_EQ(uik_avail<pred>("x"), 1);
  avail_answer = 0;
  EXPECT_EQ(uik_avail<pred>("x"), 0);
  EXPECT_EQ(uik_avail<labelled>("yes"), 1);
  EXPECT_EQ(uik_avail<labelled>("no"), 0);
  void *slot = nullptr;
  uik_hook<page>(&slot);
  EXPECT_EQ(hook_calls, 1);
  uik_hook<page_with_data>(&slot);
  EXPECT_EQ(hook_data, &slot);
  EXPECT_EQ(uik_avail<UnAvail>("any"), 0);
  EXPECT_EQ(uik_appl<NoAction>(nullptr, 0), 0);
}

TEST(UikAdapter, TearDownOfTheFirstMenuEndsTheProgramWithStatusZero)
{
  void *data = nullptr;
  // gtest runs this statement in a child process, so the exit does not end the test run itself.
  EXPECT_EXIT(uik_hook<trdwn_initpage>(&data), ::testing::ExitedWithCode(0), "");
}

} // namespace
