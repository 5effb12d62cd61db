/*
 * Drives the object layer through real message sends and checks both the answers and the tables
 * behind them: handles, method cache, interned strings and permanent memory. Small classes are
 * built from static selector and item tables; their factories make instances, which the tests
 * reach by handle through thin send helpers. Error reports either land in two globals, when the
 * receiver is a Recorder, or end a child process in the death tests. The tables live as long as
 * the process, so tests compare against handles and codes they obtained themselves, and the check
 * of the very first handles runs in a fresh process.
 */
#include "Odcp/odc_int.h"
#include "Odcp/odc_object.h"

#include "Utl/utl_echo.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

// Test classes:
//   Probe    (Object)  items "count", "peer", "label"; "ping" = 100 + count; factory "new"(count)
//   Recorder (Probe)   records "error" texts instead of ending; "ping" = 200 + Probe's "ping"
//   Doc      (Object)  "writeTo" / factory "readFrom" for the file selectors
//   CollA, CollB       records at multiples of 256, so equal selectors share a cache slot

ODC_DECLARE_CLASS(Probe);
// Declared ahead of the method bodies because those name the class and factory records
// (ProbeFactoryRec, RecorderClassRec) before the definitions further down.
ODC_DECLARE_CLASS(Recorder);
ODC_DECLARE_CLASS(Doc);

namespace {

// The core part has to stay first: the layer finds an object's class pointer at the start of the
// instance, which is why "&classPointer" yields the same address as the instance itself.
struct ProbeRec {
  OdcCorePart core;
  int count;
  OdcObject peer;
  char label[16];
};

// The Probe part comes first, so probe() and the inherited item offsets work unchanged on a
// Recorder.
struct RecorderRec {
  ProbeRec probe;
  double extra[4]; // makes the subclass larger than its superclass
};

// Text of the last recorded report, cut to 511 characters. It keeps its old content until
// overwritten, so a test that compares it must know a new report arrived.
char g_error[512];
// Reports since the last reset; a test sets it to 0 before the sends it counts.
int g_errors;

// Turns a handle into its record without checking the class, so it suits Probe, Recorder and Doc,
// which share this layout at the start. A handle whose object was freed gives null, and the
// pointer must not be used after the object is gone.
ProbeRec *
probe(OdcObject obj)
{
  return static_cast<ProbeRec *>(OdcObjectInstance(obj));
}

// Sends with the six argument slots zeroed, so a method that reads an argument sees 0 or null.
OdcReturnVal
send0(OdcObject obj, OdcMsg msg)
{
  return OdcSendMsg(obj, msg, 0, 0, 0, 0, 0, 0);
}

OdcReturnVal
send1(OdcObject obj, OdcMsg msg, OdcArg a1)
{
  return OdcSendMsg(obj, msg, a1, 0, 0, 0, 0, 0);
}

// The count travels as the first argument to Probe's factory "new", which stores it after the
// instance exists.
OdcObject
new_probe(int count)
{
  return OdcSendFactoryMsg(ProbeClass, "new", count, 0, 0, 0, 0);
}

// Recorder has no factory methods of its own, so this runs probe_new with the Recorder factory as
// receiver.
OdcObject
new_recorder(int count)
{
  return OdcSendFactoryMsg(RecorderClass, "new", count, 0, 0, 0, 0);
}

OdcReturnVal
probe_ping(ODC_METHOD_PARAMS)
{
  return 100 + probe(self)->count;
}

OdcReturnVal
probe_count(ODC_METHOD_PARAMS)
{
  return static_cast<OdcReturnVal>(probe(self)->count);
}

// The super send begins the search above Probe's factory, reaching the root "new", while self
// stays the factory that received the message. That is how a Recorder gets its own class and size
// here. Naming the receiver's own factory record instead would make a Recorder find probe_new
// again and recurse.
OdcReturnVal
probe_new(ODC_METHOD_PARAMS)
{
  OdcObject obj = OdcSendSuper(self, &ProbeFactoryRec, "new", 0, 0, 0, 0, 0);
  probe(obj)->count = static_cast<int>(a1);
  return obj;
}

// Overrides the root "error", which ends the process. Returning 0 lets the failed send come back
// to the test with result 0.
OdcReturnVal
recorder_error(ODC_METHOD_PARAMS)
{
  std::snprintf(g_error, sizeof g_error, "%s", static_cast<const char *>(OdcArgToPtr(a1)));
  ++g_errors;
  return 0;
}

// The class passed is the one that owns this method, not the receiver's class, so the search goes
// on at Probe. With count 5: 200 + (100 + 5) = 305.
OdcReturnVal
recorder_ping(ODC_METHOD_PARAMS)
{
  return 200 + OdcSendSuper(self, &RecorderClassRec, "ping", 0, 0, 0, 0, 0);
}

// Two lines, the count and then the label, in the form doc_read_from expects. The result is 1 when
// something was written and 0 on an output error.
OdcReturnVal
doc_write_to(ODC_METHOD_PARAMS)
{
  auto *file = static_cast<FILE *>(OdcArgToPtr(a1));
  return std::fprintf(file, "%d\n%s\n", probe(self)->count, probe(self)->label) > 0;
}

// Here self is the factory, so "new" makes an instance of whichever class was asked. The width 15
// leaves room for the terminator in the 16-byte label, and %s stops at white space, so only labels
// without spaces survive a round trip. A short or malformed file frees the half-filled object and
// gives 0.
OdcReturnVal
doc_read_from(ODC_METHOD_PARAMS)
{
  auto *file = static_cast<FILE *>(OdcArgToPtr(a1));
  OdcObject obj = send0(self, "new");
  if (std::fscanf(file, "%d %15s", &probe(obj)->count, probe(obj)->label) != 2) {
    send0(obj, "free");
    return 0;
  }
  return obj;
}

// "count" is both a selector, answering the value, and an instance item, whose address is asked
// for as "&count"; the two are looked up in different tables.
const OdcSelEntry probe_sels[] = {{"ping", probe_ping}, {"count", probe_count}};
// Offsets count from the start of the whole instance, core part included, so the table also fits
// Doc, which reuses the record.
const OdcInstItem probe_items[] = {{"count", offsetof(ProbeRec, count)},
                                   {"peer", offsetof(ProbeRec, peer)},
                                   {"label", offsetof(ProbeRec, label)}};
const OdcSelEntry probe_factory_sels[] = {{"new", probe_new}};

const OdcSelEntry recorder_sels[] = {{"error", recorder_error}, {"ping", recorder_ping}};

const OdcSelEntry doc_sels[] = {{"writeTo", doc_write_to}};
const OdcSelEntry doc_factory_sels[] = {{"readFrom", doc_read_from}};

OdcReturnVal
coll_a_ping(ODC_METHOD_PARAMS)
{
  return 'A';
}

OdcReturnVal
coll_b_ping(ODC_METHOD_PARAMS)
{
  return 'B';
}

// Both tables use the same selector text and therefore the same code; only the class decides which
// method answers.
const OdcSelEntry coll_a_sels[] = {{"collPing", coll_a_ping}};
const OdcSelEntry coll_b_sels[] = {{"collPing", coll_b_ping}};

// The alignment makes the low address bits of both records equal, so class and code lead to the
// same cache slot. constinit has the compiler reject the record if it could not be built before
// any code runs.
alignas(256) constinit OdcClassRec coll_a_class = OdcClassRecord(&OdcObjectFactoryRec,
                                                                 &OdcObjectClassRec,
                                                                 "CollA",
                                                                 sizeof(OdcObjectRec),
                                                                 coll_a_sels,
                                                                 std::size(coll_a_sels),
                                                                 nullptr,
                                                                 0);
alignas(256) constinit OdcClassRec coll_b_class = OdcClassRecord(&OdcObjectFactoryRec,
                                                                 &OdcObjectClassRec,
                                                                 "CollB",
                                                                 sizeof(OdcObjectRec),
                                                                 coll_b_sels,
                                                                 std::size(coll_b_sels),
                                                                 nullptr,
                                                                 0);

// Makes an instance without the factory: the class pointer is set by hand, since a bare object has
// none and would not answer sends. The tests release these with OdcFreeObject.
OdcObject
new_instance_of(OdcClass klass)
{
  OdcObject obj = OdcNewObject(sizeof(OdcObjectRec));
  static_cast<OdcObjectRec *>(OdcObjectInstance(obj))->klass = klass;
  return obj;
}

// The process id keeps test runs that share a temporary directory from using each other's files.
std::string
temp_path(const char *stem)
{
  return testing::TempDir() + stem + "_" + std::to_string(getpid());
}

} // namespace

// Stands outside the unnamed namespace to match the declaration at the top. The sizes are taken
// from the tables, so adding a selector or an item needs no change here.
ODC_DEFINE_CLASS(Probe,
                 "Probe",
                 OdcObject,
                 sizeof(ProbeRec),
                 probe_sels,
                 std::size(probe_sels),
                 probe_items,
                 std::size(probe_items),
                 probe_factory_sels,
                 std::size(probe_factory_sels));
// Null tables with length 0 mean that the items and the factory "new" are found by going up to
// Probe.
ODC_DEFINE_CLASS(Recorder,
                 "Recorder",
                 Probe,
                 sizeof(RecorderRec),
                 recorder_sels,
                 std::size(recorder_sels),
                 nullptr,
                 0,
                 nullptr,
                 0);
// Doc borrows Probe's record and items but descends from Object, so it does not answer "ping" and
// a Recorder is not a kind of Doc.
ODC_DEFINE_CLASS(Doc,
                 "Doc",
                 OdcObject,
                 sizeof(ProbeRec),
                 doc_sels,
                 std::size(doc_sels),
                 probe_items,
                 std::size(probe_items),
                 doc_factory_sels,
                 std::size(doc_factory_sels));

// --- Sending

TEST(OdcSend, FactoryNewMakesZeroFilledInstanceOfTheReceivingClass)
{
  OdcObject p = new_probe(7);
  ASSERT_NE(p, 0u);
  EXPECT_EQ(send0(p, "class"), OdcPtrToRet(ProbeClass));
  EXPECT_STREQ(reinterpret_cast<const char *>(send0(p, "name")), "Probe");
  EXPECT_EQ(send0(p, "ping"), 107u);
  // Only count was set by the factory, so the other items show what a new instance holds by
  // itself.
  EXPECT_EQ(probe(p)->peer, 0u);
  EXPECT_EQ(probe(p)->label[0], '\0');

  // Recorder inherits Probe's factory "new", which must size the instance for Recorder.
  OdcObject r = new_recorder(3);
  auto *rec = static_cast<RecorderRec *>(OdcObjectInstance(r));
  EXPECT_EQ(rec->probe.core.klass, RecorderClass);
  EXPECT_EQ(rec->probe.count, 3);
  // Writes the last element of the part Recorder adds, well beyond a Probe's size; the duplicate
  // must show 0.0 in the same place, proving that contents are not copied.
  rec->extra[3] = 1.5;

  // "duplicate": same class, fresh zero-filled instance.
  OdcObject d = send0(r, "duplicate");
  EXPECT_NE(d, r);
  EXPECT_EQ(send0(d, "class"), OdcPtrToRet(RecorderClass));
  EXPECT_EQ(probe(d)->count, 0);
  EXPECT_EQ(static_cast<RecorderRec *>(OdcObjectInstance(d))->extra[3], 0.0);

  for (OdcObject obj : {p, r, d}) {
    // After "free" the handle resolves to null, and the call itself answers 0.
    EXPECT_EQ(send0(obj, "free"), 0u);
    EXPECT_EQ(OdcObjectInstance(obj), nullptr);
  }
}

TEST(OdcSend, RootQueriesFollowTheClassChain)
{
  OdcObject r = new_recorder(1);
  OdcObject other = new_probe(1);
  struct Case {
    OdcMsg msg;
    OdcArg arg;
    OdcReturnVal expected;
  } cases[] = {
      {"isKindOf", OdcPtrToArg(RecorderClass), 1},
      {"isKindOf", OdcPtrToArg(ProbeClass), 1},
      {"isKindOf", OdcPtrToArg(OdcObjectClass), 1},
      {"isKindOf", OdcPtrToArg(DocClass), 0},
      {"isMemberOf", OdcPtrToArg(RecorderClass), 1},
      {"isMemberOf", OdcPtrToArg(ProbeClass), 0},
      {"respondsTo", OdcPtrToArg("ping"), 1},
      {"respondsTo", OdcPtrToArg("count"), 1},       // from Probe
      {"respondsTo", OdcPtrToArg("writeToFile"), 1}, // from Object
      {"respondsTo", OdcPtrToArg("readFrom"), 0},    // a factory selector
      {"respondsTo", OdcPtrToArg("never-interned selector 1"), 0},
      {"isSame", static_cast<OdcArg>(r), 1},
      {"isSame", static_cast<OdcArg>(other), 0},
      {"notSame", static_cast<OdcArg>(other), 1},
      {"size", 0, 0},
      {"info", OdcPtrToArg("text"), 0},
  };
  for (const Case &c : cases)
    EXPECT_EQ(send1(r, c.msg, c.arg), c.expected) << c.msg;
  // Asking "respondsTo" with an unknown text must not add that text to the string table, or mere
  // questions would make it grow.
  EXPECT_EQ(OdcFetchScode("never-interned selector 1"), 0u);
  send0(r, "free");
  send0(other, "free");
}

TEST(OdcSend, SuperSendStartsAboveTheGivenClass)
{
  OdcObject r = new_recorder(5);
  EXPECT_EQ(send0(r, "ping"), 305u); // 200 + Probe's 100 + 5
  // Leaving out Recorder's own method gives Probe's answer alone, 100 + 5.
  EXPECT_EQ(OdcSendSuper(r, &RecorderClassRec, "ping", 0, 0, 0, 0, 0), 105u);
  // With no class to start above, the send gives plain 0.
  EXPECT_EQ(OdcSendSuper(r, nullptr, "ping", 0, 0, 0, 0, 0), 0u);

  // "Object" has no superclass: the receiver does not recognise the selector.
  g_errors = 0;
  EXPECT_EQ(OdcSendSuper(r, &OdcObjectClassRec, "ping", 0, 0, 0, 0, 0), 0u);
  EXPECT_EQ(g_errors, 1);
  EXPECT_STREQ(g_error, "Recorders do not know how to \"ping\" \n");
  // Probe's super is "Object", which has no "ping".
  EXPECT_EQ(OdcSendSuper(r, &ProbeClassRec, "ping", 0, 0, 0, 0, 0), 0u);
  EXPECT_EQ(g_errors, 2);
  send0(r, "free");
}

TEST(OdcSend, FactoryMessageEntersClassAndFactoryChainsOnce)
{
  OdcObject r = new_recorder(0);
  OdcClass records[] = {&RecorderClassRec,   &ProbeClassRec,   &OdcObjectClassRec,
                        &RecorderFactoryRec, &ProbeFactoryRec, &OdcObjectFactoryRec};
  // Filled after the first recorder was made, because sending to the factory is what enters the
  // six records into the object table. The handles are kept to be compared after a second send.
  OdcObject handles[std::size(records)];
  for (size_t i = 0; i < std::size(records); ++i) {
    ASSERT_EQ(OdcGetObject(records[i], &handles[i]), 1) << records[i]->name;
    EXPECT_EQ(OdcObjectInstance(handles[i]), records[i]);
  }
  // The class handle is answered by the factory, which is an "Object" itself.
  EXPECT_STREQ(reinterpret_cast<const char *>(send0(handles[0], "name")), "Recorder Factory");
  // A class record is static storage, not an allocated instance: "free" answers 0 but must leave
  // the handle pointing at the record.
  EXPECT_EQ(send0(handles[0], "free"), 0u);
  EXPECT_EQ(OdcObjectInstance(handles[0]), &RecorderClassRec);

  // A second factory send must find the records already entered; entering them again would give
  // them new handles.
  OdcObject r2 = new_recorder(0);
  for (size_t i = 0; i < std::size(records); ++i) {
    OdcObject again = 0;
    ASSERT_EQ(OdcGetObject(records[i], &again), 1);
    EXPECT_EQ(again, handles[i]);
  }
  EXPECT_EQ(OdcSendFactoryMsg(nullptr, "new", 0, 0, 0, 0, 0), 0u);
  send0(r, "free");
  send0(r2, "free");
}

TEST(OdcSend, FactoryReadMakesInstanceAndSetsOk)
{
  OdcBool ok = 0;
  // The address of ok is the third argument. The root "read" still makes an instance with null
  // passed for the others, and sets ok to 1.
  OdcObject d = OdcSendFactoryMsg(DocClass, "read", 0, 0, OdcPtrToArg(&ok), 0, 0);
  EXPECT_EQ(ok, 1u);
  EXPECT_EQ(send0(d, "class"), OdcPtrToRet(DocClass));
  send0(d, "free");
}

TEST(OdcSend, NoObjectGivesZeroAndReportsNothing)
{
  OdcObject freed = new_probe(1);
  send0(freed, "free");
  // No class pointer is set, so no method can be found for this object; it also cannot answer
  // "free" and is released through the table at the end.
  OdcObject classless = OdcNewObject(sizeof(ProbeRec));
  // The last handle, 2 to the power 30, lies far beyond the table and checks the range test made
  // before a slot is read.
  OdcObject targets[] = {0, freed, classless, 1u << 30};
  testing::internal::CaptureStdout();
  for (OdcObject t : targets) {
    EXPECT_EQ(send0(t, "ping"), 0u) << t;
    EXPECT_EQ(send0(t, "no such selector at all"), 0u) << t;
    EXPECT_EQ(send0(t, "&count"), 0u) << t;
    EXPECT_EQ(OdcSendSuper(t, &RecorderClassRec, "ping", 0, 0, 0, 0, 0), 0u) << t;
  }
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  OdcFreeObject(classless);
}

// --- Method cache

TEST(OdcCache, CollidingClassesEvictEachOtherAndStillAnswer)
{
  OdcObject a = new_instance_of(&coll_a_class);
  OdcObject b = new_instance_of(&coll_b_class);
  OdcScode scode = OdcStringToScode("collPing");
  unsigned slot = odc_cache_slot(&coll_a_class, scode);
  ASSERT_EQ(slot, odc_cache_slot(&coll_b_class, scode));
  // Each send overwrites the slot the other class just filled. From the second round on, the first
  // send meets an entry with the right code but the wrong class, so a cache that compared codes
  // alone would answer 'B' for the first object.
  for (int round = 0; round < 3; ++round) {
    EXPECT_EQ(send0(a, "collPing"), OdcReturnVal('A'));
    EXPECT_EQ(odc_state.method_cache[slot].klass, &coll_a_class);
    EXPECT_EQ(send0(b, "collPing"), OdcReturnVal('B'));
    EXPECT_EQ(odc_state.method_cache[slot].klass, &coll_b_class);
  }
  OdcFreeObject(a);
  OdcFreeObject(b);
}

TEST(OdcCache, InheritedSelectorIsCachedUnderTheSubclass)
{
  OdcObject r = new_recorder(0);
  EXPECT_EQ(send1(r, "isSame", static_cast<OdcArg>(r)), 1u);
  OdcScode scode = OdcFetchScode("isSame");
  // The entry is filed under the receiver's class although the method lives in Object, so the next
  // send to a Recorder need not climb the chain again.
  const CacheEntry &e = odc_state.method_cache[odc_cache_slot(RecorderClass, scode)];
  EXPECT_EQ(e.klass, RecorderClass);
  EXPECT_EQ(e.scode, scode);
  EXPECT_EQ(e.method, odc_find_method(OdcObjectClass, scode));
  // The cached entry answers the next send as well.
  EXPECT_EQ(send1(r, "isSame", static_cast<OdcArg>(r) + 1), 0u);
  send0(r, "free");
}

// --- Interned strings

TEST(OdcIntern, SameStringSameCodeAndCodesMapBack)
{
  OdcScode a = OdcStringToScode("intern test alpha");
  EXPECT_NE(a, 0u);
  EXPECT_EQ(OdcStringToScode("intern test alpha"), a);
  EXPECT_EQ(OdcFetchScode("intern test alpha"), a);
  EXPECT_STREQ(OdcScodeToString(a), "intern test alpha");

  // Equal signatures (97 * 27 + 60 == 98 * 27 + 33) must still give distinct codes.
  ASSERT_EQ(odc_signature("a<", 2), odc_signature("b!", 2));
  OdcScode x = OdcStringToScode("a<");
  OdcScode y = OdcStringToScode("b!");
  EXPECT_NE(x, y);
  EXPECT_STREQ(OdcScodeToString(x), "a<");
  EXPECT_STREQ(OdcScodeToString(y), "b!");

  // A prefix of an interned string is another string.
  EXPECT_EQ(OdcFetchScode("intern test alph"), 0u);
  EXPECT_EQ(OdcFetchScode(nullptr), 0u);
  EXPECT_EQ(OdcStringToScode(nullptr), 0u);

  // A unique code uses up a number without any text, so the string interned next gets u + 1. That
  // holds only if its text is new to the process; a known text would return its older code.
  OdcScode u = OdcUniqueScode();
  EXPECT_EQ(OdcScodeToString(u), nullptr);
  EXPECT_EQ(OdcStringToScode("intern test after unique"), u + 1);
  EXPECT_EQ(OdcScodeToString(0), nullptr);
  // nextScode is the first number not handed out yet, so it and anything above must give null
  // rather than read past the assigned codes.
  EXPECT_EQ(OdcScodeToString(odc_state.nextScode), nullptr);
  EXPECT_EQ(OdcScodeToString(odc_state.nextScode + 5000), nullptr);
}

TEST(OdcIntern, ManyStringsGrowTheTableAndStayDistinct)
{
  OdcScode first = 0;
  char name[32];
  // The codes must run on without gaps from whatever the first one is, whichever strings other
  // tests interned before.
  for (int i = 0; i < 2000; ++i) {
    std::snprintf(name, sizeof name, "grow-%d", i);
    OdcScode s = OdcStringToScode(name);
    if (i == 0)
      first = s;
    EXPECT_EQ(s, first + static_cast<OdcScode>(i));
  }
  // Looks back at a sample, 0, 97, 194 up to 1940, after the growth, to see that earlier codes
  // still lead to their text.
  for (int i = 0; i < 2000; i += 97) {
    std::snprintf(name, sizeof name, "grow-%d", i);
    EXPECT_STREQ(OdcScodeToString(first + static_cast<OdcScode>(i)), name);
  }
}

// Each step multiplies by 27 and adds the character as a signed value, modulo 2^32; the chain is
// the remainder by 1024. For "ab": 97 * 27 + 98 = 2717, chain 669. For "\x80\x01": -3456 + 1 =
// -3455, which wraps to 0xFFFFF281, chain 0x281.
TEST(OdcIntern, SignatureUsesSignedCharsWithUnsignedWrap)
{
  struct Case {
    const char *s;
    Signature sig;
    unsigned chain;
  } cases[] = {
      {"", 0, 0},
      {"a", 97, 97},
      {"ab", 97 * 27 + 98, (97 * 27 + 98) % 1024},
      {"\xff", 0xFFFFFFFFu, 1023},      // signed char -1
      {"\x80\x01", 0xFFFFF281u, 0x281}, // -128 * 27 + 1
      {"zzzzzzzzzz", 0, 0},             // filled below: wraps past 2^32
  };
  // Reducing in 64 bits after each step gives the same value as 32-bit wrap-around, by a route
  // independent of the code under test.
  uint64_t h = 0;
  for (int i = 0; i < 10; ++i)
    h = (h * 27 + 'z') % (uint64_t(1) << 32);
  // Index 5 is the row of z's; moving rows in the table means changing it here too.
  cases[5].sig = Signature(h);
  cases[5].chain = unsigned(h % 1024);
  for (const Case &c : cases) {
    EXPECT_EQ(odc_signature(c.s, std::strlen(c.s)), c.sig) << c.s;
    EXPECT_EQ(odc_chain_of(c.sig), c.chain) << c.s;
  }
  OdcScode s = OdcStringToScode("caf\xe9");
  EXPECT_STREQ(OdcScodeToString(s), "caf\xe9");
}

// --- Failures reported through "error"

TEST(OdcErrors, NeverInternedSelectorReachesDoesNotRecognizeAtOnce)
{
  OdcObject r = new_recorder(0);
  g_errors = 0;
  // The unknown text must reach the report as written even though it has no code, and the failed
  // send must not give it one.
  EXPECT_EQ(send0(r, "a selector nobody ever interned"), 0u);
  EXPECT_EQ(g_errors, 1);
  EXPECT_STREQ(g_error, "Recorders do not know how to \"a selector nobody ever interned\" \n");
  EXPECT_EQ(OdcFetchScode("a selector nobody ever interned"), 0u);

  // Interned (as a factory selector) but not answered by the instance chain.
  g_errors = 0;
  EXPECT_EQ(send0(r, "readFromFile"), 0u);
  EXPECT_EQ(g_errors, 1);
  EXPECT_STREQ(g_error, "Recorders do not know how to \"readFromFile\" \n");
  send0(r, "free");
}

TEST(OdcErrors, RootErrorTexts)
{
  OdcObject r = new_recorder(0);
  struct Case {
    OdcMsg msg;
    const char *arg;
    const char *text;
  } cases[] = {
      {"hash", nullptr, "A subclass is responsible for implementing : hash"},
      {"compare", nullptr, "A subclass is responsible for implementing : compare"},
      {"writeTo", nullptr, "A subclass is responsible for implementing : writeTo"},
      {"notEqual", nullptr, "A subclass is responsible for implementing : isEqual"},
      {"subclassResponsibility", "xyz", "A subclass is responsible for implementing : xyz"},
      {"notImplemented", "reshape", "reshape is not implemented yet for class Recorder"},
      {"doesNotRecognize", "jump", "Recorders do not know how to \"jump\" \n"},
  };
  for (const Case &c : cases) {
    g_errors = 0;
    // Clears the old text so that a send which reports nothing cannot match what an earlier case
    // left behind.
    g_error[0] = '\0';
    send1(r, c.msg, OdcPtrToArg(c.arg));
    EXPECT_EQ(g_errors, 1) << c.msg;
    EXPECT_STREQ(g_error, c.text) << c.msg;
  }
  // "notEqual" negates what "isEqual" gave back (0 after the recorded report).
  EXPECT_EQ(send0(r, "notEqual"), 1u);
  send0(r, "free");
}

// Probe keeps the root "error", so a report ends the process with status 1. The patterns end in
// one newline more than the text, as "error" adds its own; the "do not know how" texts already
// carry one, hence two.
TEST(OdcErrorsDeathTest, ErrorReportsTheTextAndEndsTheProcess)
{
  OdcObject p = new_probe(0);
  struct Case {
    OdcMsg msg;
    const char *arg;
    const char *pattern;
  } cases[] = {
      {"zap", nullptr, "^Probes do not know how to \"zap\" \n\n$"},
      {"hash", nullptr, "^A subclass is responsible for implementing : hash\n$"},
      {"notImplemented", "grow", "^grow is not implemented yet for class Probe\n$"},
      {"error", "plain text", "^plain text\n$"},
  };
  for (const Case &c : cases) {
    // The child sends its echo output to stderr because that is the stream a death test matches.
    // Should the send return, the exit with 0 makes the case fail. The parent's echo_file stays as
    // it was.
    EXPECT_EXIT(
        {
          echo_file = stderr;
          send1(p, c.msg, OdcPtrToArg(c.arg));
          std::exit(0);
        },
        testing::ExitedWithCode(1), c.pattern)
        << c.msg;
  }
  // A factory selector sent to a class that lacks it.
  EXPECT_EXIT(
      {
        echo_file = stderr;
        OdcSendFactoryMsg(ProbeClass, "fly", 0, 0, 0, 0, 0);
        std::exit(0);
      },
      testing::ExitedWithCode(1), "^Probe Factorys do not know how to \"fly\" \n\n$");
  send0(p, "free");
}

// --- Object table

TEST(OdcTable, FreedHandlesComeBackLastFreedFirst)
{
  OdcObject mine[10];
  for (OdcObject &h : mine)
    h = OdcNewObject(sizeof(OdcObjectRec));
  // Slot 6 is freed before slot 8, so 8 comes back first. Both return under their old numbers,
  // which leaves mine[] listing ten live handles.
  OdcFreeObject(mine[6]);
  OdcFreeObject(mine[8]);
  EXPECT_EQ(OdcNewObject(sizeof(OdcObjectRec)), mine[8]);
  EXPECT_EQ(OdcNewObject(sizeof(OdcObjectRec)), mine[6]);

  // Freeing a free slot changes nothing: the handle is not handed out twice.
  OdcFreeObject(mine[2]);
  // A second free must not link the slot into the free list twice, or two later objects would
  // share one handle.
  OdcFreeObject(mine[2]);
  OdcRemoveFromOTB(mine[2]);
  OdcFreeObject(0);
  EXPECT_EQ(OdcNewObject(sizeof(OdcObjectRec)), mine[2]);
  // Taken right after the slot came back: a duplicate free-list entry would show up here as the
  // same handle.
  OdcObject next = OdcNewObject(sizeof(OdcObjectRec));
  EXPECT_NE(next, mine[2]);
  OdcFreeObject(next);
  // mine[2], mine[6] and mine[8] were handed out again under the same numbers, so this loop
  // releases each object once.
  for (OdcObject h : mine)
    OdcFreeObject(h);
}

TEST(OdcTable, GetObjectFindsUsedSlotsOnly)
{
  OdcObject h = OdcNewObject(sizeof(ProbeRec));
  void *address = OdcObjectInstance(h);
  // A recognisable start value; after the failed search below, found must still hold the earlier
  // handle, so callers have to look at the return value.
  OdcObject found = 12345;
  ASSERT_EQ(OdcGetObject(address, &found), 1);
  EXPECT_EQ(found, h);
  int local = 0;
  EXPECT_EQ(OdcGetObject(&local, &found), 0);
  EXPECT_EQ(found, h);
  OdcFreeObject(h);
}

namespace {

// Runs in a fresh process: the first handles are 1, 2, ... and the 500th entry grows the table.
[[noreturn]] void
fill_first_table()
{
  // Each check exits with its own status, 2 to 6, so a failing run tells which one broke. A table
  // already in use would shift the numbers expected below.
  if (odc_state.started)
    std::exit(2);
  // Indexed by handle; element 0 stays unused because handle 0 means no object.
  OdcObject handles[501];
  for (int i = 1; i <= 500; ++i) {
    handles[i] = OdcNewObject(sizeof(ProbeRec));
    ProbeRec *rec = probe(handles[i]);
    // Set by hand because a factory send would enter class records into the table, and those would
    // take some of the handles counted here.
    rec->core.klass = ProbeClass;
    rec->count = i;
    if (handles[i] != OdcObject(i))
      std::exit(3);
    // After 499 objects, slots 1 to 499 of a table of 500 are taken and slot 0 is reserved, so
    // nothing is free and the size has not changed yet.
    if (i == 499 && (odc_state.alloc_OTB != 500 || odc_state.first_free_slot != 0))
      std::exit(4);
  }
  // The 500th object needs slot 500, just past the old end: the table grows by 500 to 1000 and the
  // next free slot is 501.
  if (odc_state.alloc_OTB != 1000 || odc_state.first_free_slot != 501)
    std::exit(5);
  for (int i = 1; i <= 500; ++i)
    if (send0(handles[i], "count") != OdcReturnVal(i))
      std::exit(6);
  std::exit(0);
}

} // namespace

TEST(OdcTableDeathTest, FiveHundredthObjectGrowsTheTableAndKeepsHandles)
{
  // Re-executing the binary gives the child a table nobody has used yet.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(fill_first_table(), testing::ExitedWithCode(0), "");
}

TEST(OdcTable, GrowthKeepsEveryHandleValid)
{
  // Relative to whatever the table holds: fill it until it must grow, then check all.
  OdcInitObjectTable();
  // The table is set up beforehand so that the first old size read in the loop is a real one, not
  // that of an unused table.
  std::vector<OdcObject> mine;
  OdcObject old_size = 0;
  do {
    old_size = odc_state.alloc_OTB;
    mine.push_back(new_probe(static_cast<int>(mine.size())));
  } while (odc_state.alloc_OTB == old_size);
  EXPECT_EQ(odc_state.alloc_OTB, old_size + 500);
  // The object that forced the growth takes the first added slot, whose index equals the old size.
  EXPECT_EQ(mine.back(), old_size);
  // Each object was given its own index as count, so a handle that led to another instance after
  // the growth would answer the wrong number.
  for (size_t i = 0; i < mine.size(); ++i)
    ASSERT_EQ(send0(mine[i], "count"), OdcReturnVal(i));
  for (OdcObject h : mine)
    send0(h, "free");
}

// --- Instance references

TEST(OdcReference, PathsOfInstanceItems)
{
  OdcObject a = new_recorder(1);
  OdcObject b = new_probe(2);
  OdcObject c = new_probe(3);
  // Links a to b and b to c, leaving c's peer empty. "&peer.peer.label" thus steps from a to b to
  // c and gives the address of c's label, not its value.
  probe(a)->peer = b;
  probe(b)->peer = c;
  struct Case {
    const char *ref;
    const void *address;
  } cases[] = {
      {"&count", &probe(a)->count},      {"&label", probe(a)->label},
      {"&classPointer", probe(a)},     // item of "Object"
      {"&..count.", &probe(a)->count}, // empty names are skipped
      {"&peer.count", &probe(b)->count}, {"&peer.peer.label", probe(c)->label},
  };
  for (const Case &k : cases)
    EXPECT_EQ(send0(a, k.ref), OdcPtrToRet(k.address)) << k.ref;

  // A step through an item that holds no object gives null without a report.
  g_errors = 0;
  // The third step meets c's empty peer, so the walk stops with 0 before "count" is looked up.
  EXPECT_EQ(send0(a, "&peer.peer.peer.count"), 0u);
  EXPECT_EQ(g_errors, 0);

  // Through a super send the first name is looked up from the superclass on.
  EXPECT_EQ(OdcSendSuper(a, &RecorderClassRec, "&count", 0, 0, 0, 0, 0),
            OdcPtrToRet(&probe(a)->count));
  for (OdcObject h : {a, b, c})
    send0(h, "free");
}

TEST(OdcReference, UnknownOrMalformedPathsAreNotRecognized)
{
  OdcObject a = new_recorder(1);
  OdcObject b = new_probe(2);
  probe(a)->peer = b;
  // With 80 characters the name is one too long, and the whole reference is reported, "&"
  // included. A well-formed name that no class has is reported alone, without the "&".
  std::string long_name = "&" + std::string(80, 'n');
  std::string deep = "&count";
  // Makes 51 names in a row, which is reported as a whole like the other malformed references
  // rather than by its failing name.
  for (int i = 0; i < 50; ++i)
    deep += ".count";
  struct Case {
    std::string ref;
    std::string text;
  } cases[] = {
      {"&nosuch", "Recorders do not know how to \"nosuch\" \n"},
      // The name is missing in the second object's chain; the report goes to the target.
      {"&peer.extra", "Recorders do not know how to \"extra\" \n"},
      {"&", "Recorders do not know how to \"&\" \n"},
      {"&...", "Recorders do not know how to \"&...\" \n"},
      {long_name, "Recorders do not know how to \"" + long_name + "\" \n"},
      {deep, "Recorders do not know how to \"" + deep + "\" \n"},
  };
  for (const Case &k : cases) {
    g_errors = 0;
    EXPECT_EQ(send0(a, k.ref.c_str()), 0u) << k.ref;
    EXPECT_EQ(g_errors, 1) << k.ref;
    EXPECT_EQ(std::string(g_error), k.text) << k.ref;
  }
  // A name of 79 characters is accepted (and found in no class).
  g_errors = 0;
  // The boundary case: 79 characters are still looked up, which shows in the report by the missing
  // "&".
  std::string longest = "&" + std::string(79, 'n');
  send0(a, longest.c_str());
  EXPECT_STREQ(g_error, ("Recorders do not know how to \"" + longest.substr(1) + "\" \n").c_str());
  send0(a, "free");
  send0(b, "free");
}

// --- File selectors

TEST(OdcFile, WriteToFileAndReadFromFileRoundTrip)
{
  std::string path = temp_path("odcp_doc");
  OdcObject d = OdcSendFactoryMsg(DocClass, "new", 0, 0, 0, 0, 0);
  probe(d)->count = 42;
  std::strcpy(probe(d)->label, "crack_7");
  EXPECT_EQ(send1(d, "writeToFile", OdcPtrToArg(path.c_str())), d);

  // The message goes to the class, so the object read back is a new one made by doc_read_from, not
  // the one written.
  OdcObject back =
      OdcSendFactoryMsg(DocClass, "readFromFile", OdcPtrToArg(path.c_str()), 0, 0, 0, 0);
  ASSERT_NE(back, 0u);
  EXPECT_NE(back, d);
  EXPECT_EQ(send0(back, "class"), OdcPtrToRet(DocClass));
  EXPECT_EQ(probe(back)->count, 42);
  EXPECT_STREQ(probe(back)->label, "crack_7");

  // Writing again empties the file first.
  probe(d)->count = 1;
  // Chosen shorter than the first contents: 4 bytes against 11, so anything left of the old text
  // would show up in the comparison.
  std::strcpy(probe(d)->label, "x");
  send1(d, "writeToFile", OdcPtrToArg(path.c_str()));
  FILE *f = std::fopen(path.c_str(), "r");
  ASSERT_NE(f, nullptr);
  char buf[64] = {};
  size_t n = std::fread(buf, 1, sizeof buf - 1, f);
  std::fclose(f);
  EXPECT_EQ(std::string(buf, n), "1\nx\n");

  std::remove(path.c_str());
  send0(d, "free");
  send0(back, "free");
}

TEST(OdcFile, UnopenableFilesPrintTheLineAndFail)
{
  // The directory in this path does not exist, so opening fails for writing as well as for
  // reading.
  std::string missing = temp_path("odcp_no_such_dir") + "/doc";
  OdcObject d = OdcSendFactoryMsg(DocClass, "new", 0, 0, 0, 0, 0);
  testing::internal::CaptureStdout();
  // "writeToFile" answers its receiver whether or not the file could be opened, so the result does
  // not tell success; "readFromFile" does, by answering 0.
  EXPECT_EQ(send1(d, "writeToFile", OdcPtrToArg(missing.c_str())), d);
  EXPECT_EQ(OdcSendFactoryMsg(DocClass, "readFromFile", OdcPtrToArg(missing.c_str()), 0, 0, 0, 0),
            0u);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error opening and writing to file " + missing +
                                                        " \n" + "Cannot open and read from file " +
                                                        missing + " \n");
  EXPECT_EQ(send1(d, "openFile", OdcPtrToArg(missing.c_str())), 0u);
  // Closing a null file is accepted, so the result of a failed "openFile" can be passed on.
  EXPECT_EQ(send1(d, "closeFile", 0), d);
  send0(d, "free");
}

// --- Permanent memory

TEST(OdcPerm, PiecesAreRoundedToEightAndCutInOrder)
{
  char *big = static_cast<char *>(OdcPermAlloc(9000)); // larger than a chunk: a chunk of its own
  std::memset(big, 1, 9000);
  // 1 byte takes up 8 and 13 take up 16, so these pieces start at distances 0, 8 and 24 within one
  // chunk.
  char *p1 = static_cast<char *>(OdcPermAlloc(1)); // a fresh chunk
  char *p2 = static_cast<char *>(OdcPermAlloc(13));
  char *p3 = static_cast<char *>(OdcPermAlloc(8));
  EXPECT_EQ(p2 - p1, 8);
  EXPECT_EQ(p3 - p2, 16);
  for (char *p : {big, p1, p2, p3})
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 8, 0u);
  // The last of the 13 bytes asked for, which nobody has written: pieces arrive zero-filled.
  EXPECT_EQ(p2[12], 0);

  char src[] = "abcdefgh";
  // The source comes first, then the destination. The five bytes "abcde" land on positions 2 to 6;
  // a plain forward loop would read bytes it had already overwritten and leave "abababah".
  OdcByteCopy(src, src + 2, 5); // overlapping
  EXPECT_STREQ(src, "ababcdeh");
}
