/*
 * Checks the table of crack objects: registration under a tag and type, generated names, lookup by
 * tag, name, object and slot, and removal. The objects come from the helper test_crack_new, which
 * registers them, and are released by sending them "free", which also takes them out of the table.
 * Tags and names are reused after a release, so the expected values depend on the order in which
 * each test creates and frees its cracks. The last test covers a reset while objects are still
 * registered, including one that frees another.
 */
#include "Gas/gas_crk.h"

#include "Gas/gas_int.h"
#include "Gas/test/test_crack.h"
#include "gas_test_util.h"

#include <string>
#include <vector>

namespace {

using GasCrk = GasTest;

// The entry is used without a null check, so call this only with a tag known to be in the table.
gasCrkType
stored_type(gasTag tag)
{
  return gas_tb_at<gasCrk>(*gas_table_crk(), tag)->type;
}

// The message result carries the address of the object's name, hence the cast back to a pointer;
// the zeros fill the unused arguments.
const char *
name_of(OdcObject obj)
{
  return static_cast<const char *>(
      reinterpret_cast<void *>(OdcSendMsg(obj, "nameOf", 0, 0, 0, 0, 0, 0)));
}

TEST_F(GasCrk, ResetLeavesAnEmptyTableThatAnswersSilently)
{
  int n = -1;
  EXPECT_EQ(gas_GetNumCRKs(&n), 0);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(gas_GetFirst(), -1);
  EXPECT_EQ(gas_CrknumOfSlot(1), -1);
  // 77 is a marker: it must survive the three failed lookups, which print nothing either.
  OdcObject obj = 77;
  std::string out = stdout_of([&] {
    EXPECT_FALSE(gas_GetCRK(-1, &obj));
    EXPECT_FALSE(gas_GetCRK(0, &obj));
    EXPECT_FALSE(gas_GetCRK(3, &obj));
  });
  EXPECT_EQ(out, "");
  EXPECT_EQ(obj, 77u);
}

TEST_F(GasCrk, NewCracksRegisterByTagAndTypeUnderUniqueNames)
{
  OdcObject a = test_crack_new(gasThreeDCrack, nullptr);
  OdcObject b = test_crack_new(gasThreeDCrack, nullptr);
  // Numbers run per name root while tags run over the whole table, so the third crack has tag 2
  // but the name ShellCrack_0.
  OdcObject c = test_crack_new(gasShellCrack, nullptr);
  EXPECT_STREQ(name_of(a), "ThreeDCrack_0");
  EXPECT_STREQ(name_of(b), "ThreeDCrack_1");
  EXPECT_STREQ(name_of(c), "ShellCrack_0");

  int n;
  EXPECT_EQ(gas_GetNumCRKs(&n), 3);
  const struct {
    OdcObject obj;
    gasTag tag;
    gasCrkType type;
  } expected[] = {{a, 0, gasThreeDCrack}, {b, 1, gasThreeDCrack}, {c, 2, gasShellCrack}};
  for (const auto &e : expected) {
    EXPECT_EQ(gas_GetCRKtag(e.obj), e.tag);
    EXPECT_EQ(stored_type(e.tag), e.type);
    OdcObject got = 0;
    EXPECT_TRUE(gas_GetCRK(e.tag, &got));
    EXPECT_EQ(got, e.obj);
  }
  EXPECT_EQ(gas_GetCRKtag(c + 100), -1);

  OdcObject found = 0;
  EXPECT_TRUE(gas_GetCRKFromName("ThreeDCrack_1", &found));
  EXPECT_EQ(found, b);
  // Cleared so that the two failing lookups can be seen to leave it alone; otherwise it would
  // still hold b.
  found = 0;
  EXPECT_FALSE(gas_GetCRKFromName("ThreeDCrack_2", &found));
  EXPECT_FALSE(gas_GetCRKFromName(nullptr, &found));
  EXPECT_EQ(found, 0u);
}

TEST_F(GasCrk, UniqueNameTakesTheLowestFreeNumberOfItsRoot)
{
  // The first number not taken wins, whatever the order of creation: with SymCrack 0, 1 and 3
  // present the result is 2. Types outside the known range, 7 and -1, share one root and are
  // numbered in the same way.
  struct {
    std::vector<const char *> existing;
    int type;
    const char *name;
  } const cases[] = {
      {{}, 1, "ThreeDCrack_0"},
      {{"ThreeDCrack_0", "ThreeDCrack_2"}, 1, "ThreeDCrack_1"},
      {{"ThreeDCrack_1", "ThreeDCrack_0"}, 1, "ThreeDCrack_2"},
      {{"ThreeDCrack_0"}, 0, "ShellCrack_0"},
      {{"SurfCrack_0"}, 2, "SurfCrack_1"},
      {{}, 3, "InternCrack_0"},
      {{"SymCrack_0", "SymCrack_1", "SymCrack_3"}, 4, "SymCrack_2"},
      {{}, 7, "UnknownTypeOfCrack_0"},
      {{"UnknownTypeOfCrack_0"}, -1, "UnknownTypeOfCrack_1"},
  };
  for (const auto &c : cases) {
    // Each case needs an empty table, or names left by the case before would shift the numbers.
    gas_init();
    // The existing cracks are made with one type whatever their name says, so the expected results
    // show that the names decide, not the stored types.
    for (const char *name : c.existing)
      test_crack_new(gasThreeDCrack, name);
    EXPECT_STREQ(gas_UniqueCRKName(static_cast<gasCrkType>(c.type)), c.name) << c.name;
  }
}

TEST_F(GasCrk, FreeUnregistersAndAnUnknownObjectIsReported)
{
  OdcObject a = test_crack_new(gasSurfCrack, nullptr);
  OdcObject b = test_crack_new(gasSurfCrack, nullptr);
  // The message alone must unregister the crack; gas_RemoveCRK is not called for it here.
  OdcSendMsg(a, "free", 0, 0, 0, 0, 0, 0);
  int n;
  EXPECT_EQ(gas_GetNumCRKs(&n), 1);
  EXPECT_EQ(gas_GetFirst(), 1);
  EXPECT_EQ(gas_GetCRKtag(b), 1);
  // a is no longer registered, so its tag lookup gives -1, and that is the key the table reports.
  EXPECT_EQ(stdout_of([&] { gas_RemoveCRK(a); }), "tblDELETE: Invalid data with key of -1.\n");
  // The freed tag is handed out again.
  OdcObject c = test_crack_new(gasSurfCrack, nullptr);
  EXPECT_EQ(gas_GetCRKtag(c), 0);
  EXPECT_STREQ(name_of(c), "SurfCrack_0");
}

TEST_F(GasCrk, ByPositionAndIterationInTagOrder)
{
  OdcObject objs[3];
  for (auto &o : objs)
    o = test_crack_new(gasInternCrack, nullptr);
  OdcSendMsg(objs[0], "free", 0, 0, 0, 0, 0, 0); // tags 1 and 2 remain
  struct {
    int slot;
    // With tag 0 gone, slot 1 is tag 1 and slot 2 is tag 2. Slots 0, 3 and -4 are out of range and
    // fall back to the lowest tag, 1.
    gasTag tag;
  } const cases[] = {{1, 1}, {2, 2}, {0, 1}, {3, 1}, {-4, 1}};
  for (const auto &c : cases)
    EXPECT_EQ(gas_CrknumOfSlot(c.slot), c.tag) << c.slot;
  gasTag tag = gas_GetFirst();
  EXPECT_EQ(tag, 1);
  EXPECT_TRUE(gas_GetNext(&tag));
  EXPECT_EQ(tag, 2);
  // At the end the tag keeps its last value, so a loop must stop on the return value and not on
  // the tag.
  EXPECT_FALSE(gas_GetNext(&tag));
  EXPECT_EQ(tag, 2);
}

TEST_F(GasCrk, ResetFreesEveryObjectByMessage)
{
  OdcObject a = test_crack_new(gasThreeDCrack, nullptr);
  OdcObject b = test_crack_new(gasSymCrack, nullptr);
  OdcObject c = test_crack_new(gasShellCrack, nullptr);
  OdcObject d = test_crack_new(gasShellCrack, nullptr);
  // Freeing c frees d as well: the reset must skip d's slot rather than free it twice.
  test_crack_set_partner(c, d);
  // The counter is read first and compared as a difference, so frees made earlier do not matter.
  // Four means a, b, c and d went once each; a second free of d would make it five.
  int frees = test_crack_frees();
  // Empty output also shows that no removal during the reset hit a tag already out of use, which
  // would print a tblDELETE message.
  std::string out = stdout_of([] { gas_init(); });
  EXPECT_EQ(out, "");
  EXPECT_EQ(test_crack_frees() - frees, 4);
  for (OdcObject o : {a, b, c, d})
    EXPECT_EQ(OdcObjectInstance(o), nullptr);
  int n;
  EXPECT_EQ(gas_GetNumCRKs(&n), 0);
}

} // namespace
