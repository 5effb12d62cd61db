/*
 * Exercises the keyed table through its calls and, where layout matters, its fields: key
 * assignment and reuse, iteration, copying, and the binary and ASCII file forms. Small helpers
 * turn the status and out-parameter calls into plain values, so a test reads as a sequence of keys
 * and contents. File tests pass through strings: write_table renders a table to bytes, a test
 * compares, cuts or patches them, and read_table feeds them to another table. The Tbl fixture owns
 * one handle, which a test must set up with tblINIT before use, and TblFile runs its tests once
 * per file form. The expected keys rest on free slots being reused last freed first.
 */
#include "Utl/tbl.h"

#include "Att/AttIo.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

// An entry shaped like those of the simulation tables: a handle held live in memory, a name,
// a count and three floats.
struct Entry {
  // Eight bytes in memory but four in a binary file, so the fields after it sit four bytes lower
  // there: name at 4 instead of 8, count at 36 instead of 40.
  void *handle;
  char name[32];
  int count;
  float vals[3];
};

// Each row holds type, offset, element count and element size, and the empty row ends the list.
// The last item starts at 44 and takes 12 bytes, so the described extent is 56, equal to
// sizeof(Entry).
const AttItemDesc kEntryDesc[] = {{ATT_ITEM_PTRINT, offsetof(Entry, handle), 1, 8},
                                  {ATT_ITEM_STRING, offsetof(Entry, name), 1, 32},
                                  {ATT_ITEM_INT, offsetof(Entry, count), 1, 4},
                                  {ATT_ITEM_FLOATV3, offsetof(Entry, vals), 1, 12},
                                  {}};

// The same entry before its floats were added.
struct OldEntry {
  void *handle;
  char name[32];
  int count;
};

// The last item ends at byte 44, which the table rounds up to 48 in memory. In a binary file the
// narrower handle brings the same record down to 40.
const AttItemDesc kOldEntryDesc[] = {{ATT_ITEM_PTRINT, offsetof(OldEntry, handle), 1, 8},
                                     {ATT_ITEM_STRING, offsetof(OldEntry, name), 1, 32},
                                     {ATT_ITEM_INT, offsetof(OldEntry, count), 1, 4},
                                     {}};

// For a nonzero v the three floats differ from each other (1 gives 1, 2, -1), so swapped or
// shifted components show up. A name longer than 31 characters is cut to fit.
Entry
entry(const char *name, int count, float v = 0)
{
  // Zeroing the whole record first makes the unused name bytes predictable, which the
  // byte-for-byte file comparisons need.
  Entry e{};
  e.handle = &e; // a live address: meaningless in a file
  snprintf(e.name, sizeof e.name, "%s", name);
  e.count = count;
  e.vals[0] = v;
  e.vals[1] = 2 * v;
  e.vals[2] = -v;
  return e;
}

// Passes the address of its own parameter, which is gone after the return, so it relies on tblADD
// copying the bytes into the table.
tblKey
add(tblHandle t, int v)
{
  // No test expects the key -99, so an add that leaves the key unset shows up as a mismatch.
  tblKey key = -99;
  EXPECT_EQ(tblADD(t, reinterpret_cast<tblPtr>(&v), &key), tblTrue);
  return key;
}

// Nothing here checks the table's entry size: the table must have been set up for sizeof(Entry)
// bytes, so the argument type has to match the tblINIT call.
tblKey
add(tblHandle t, Entry e)
{
  tblKey key = -99;
  EXPECT_EQ(tblADD(t, reinterpret_cast<tblPtr>(&e), &key), tblTrue);
  return key;
}

// Returns -1 for a key that is not in use. That stays unambiguous only while the tests store no
// negative values.
int
value_at(tblHandle t, tblKey key)
{
  tblPtr p = nullptr;
  if (!tblGET(t, key, &p))
    return -1;
  // Table data comes back as a char pointer; copying the bytes out avoids depending on its
  // alignment or reading it as another type.
  int v;
  memcpy(&v, p, sizeof v);
  return v;
}

// The key must be in use: EXPECT_EQ records a failure but does not stop, and the pointer is
// dereferenced next. Use the reference before changing the table, since it refers to storage the
// table handed out.
const Entry &
entry_at(tblHandle t, tblKey key)
{
  tblPtr p = nullptr;
  EXPECT_EQ(tblGET(t, key, &p), tblTrue);
  return *reinterpret_cast<const Entry *>(p);
}

// Collects the keys in the order of iteration. k is both result and cursor: tblNEXT continues from
// the key the previous call stored, so it must not be altered in the loop.
std::vector<tblKey>
keys(tblHandle t)
{
  std::vector<tblKey> out;
  tblPtr p;
  tblKey k;
  for (tblBoolean more = tblFIRST(t, &p, &k); more; more = tblNEXT(t, &p, &k))
    out.push_back(k);
  return out;
}

std::string
file_bytes(FILE *fp)
{
  // A stream open for update needs a flush or a reposition between writing and reading.
  fflush(fp);
  rewind(fp);
  std::string s;
  // An int, not a char, so that a data byte of 0xff is not mistaken for EOF; binary tables can
  // contain any byte.
  int c;
  while ((c = getc(fp)) != EOF)
    s += static_cast<char>(c);
  return s;
}

// The descriptor must describe the entries t really holds; the default suits tables of Entry, and
// a table of OldEntry has to pass its own.
std::string
write_table(tblHandle t, tblBoolean ascii, const AttItemDesc *desc = kEntryDesc)
{
  FILE *fp = tmpfile();
  EXPECT_EQ(tblWRITE(fp, t, ascii, desc), tblTrue);
  std::string s = file_bytes(fp);
  fclose(fp);
  return s;
}

// Returns the status instead of checking it, because many callers expect the read to fail. The
// table must already be set up, and its former contents do not survive the read.
tblBoolean
read_table(const std::string &bytes,
           tblHandle t,
           tblBoolean ascii,
           const AttItemDesc *desc = kEntryDesc)
{
  FILE *fp = tmpfile();
  fwrite(bytes.data(), 1, bytes.size(), fp);
  rewind(fp);
  const tblBoolean r = tblREAD(fp, t, ascii, desc);
  fclose(fp);
  return r;
}

// Each test gets a fresh fixture object. The release sits in TearDown so that it also happens when
// an ASSERT leaves the test body early.
class Tbl : public ::testing::Test {
protected:
  void TearDown() override
  {
    tblFREE(&t);
  }
  tblHandle t = nullptr;
};

TEST_F(Tbl, KeysGrowAndReuseTheSlotFreedLast)
{
  // One slot to start with and one per growth step, so three adds end at exactly three slots.
  tblINIT(&t, sizeof(int), 1);
  EXPECT_EQ(t->cur_alloc, 1);
  EXPECT_EQ(add(t, 10), 0);
  EXPECT_EQ(add(t, 11), 1);
  EXPECT_EQ(add(t, 12), 2);
  EXPECT_EQ(t->cur_alloc, 3); // grown twice by one slot
  EXPECT_EQ(tblDELETE(t, 1), tblTrue);
  EXPECT_EQ(add(t, 21), 1);
  // Freed in the order 0, 2, so the next two adds must return 2 and then 0.
  EXPECT_EQ(tblDELETE(t, 0), tblTrue);
  EXPECT_EQ(tblDELETE(t, 2), tblTrue);
  EXPECT_EQ(add(t, 32), 2);
  EXPECT_EQ(add(t, 30), 0);
  EXPECT_EQ(value_at(t, 0), 30);
  EXPECT_EQ(value_at(t, 1), 21);
  EXPECT_EQ(value_at(t, 2), 32);
  EXPECT_EQ(tblSIZE(t), 3);
}

// Room made at once hands out the keys the growth step by step would: the free slots first
// (the one freed last first), then the new ones in ascending order; no growth until it is used.
TEST_F(Tbl, ReserveGrowsOnceAndKeepsTheKeyOrder)
{
  tblINIT(&t, sizeof(int), 1);
  for (int v : {10, 11, 12, 13})
    add(t, v);
  // Frees 1 and then 3, which makes the free chain 3, 1. The reserve to nine slots must queue 4 to
  // 8 behind it, not in front.
  EXPECT_EQ(tblDELETE(t, 1), tblTrue);
  EXPECT_EQ(tblDELETE(t, 3), tblTrue);
  tblRESERVE(t, 9);
  EXPECT_EQ(t->cur_alloc, 9);
  tblRESERVE(t, 5); // never shrinks
  EXPECT_EQ(t->cur_alloc, 9);
  std::vector<tblKey> got;
  for (int v = 0; v < 7; ++v)
    got.push_back(add(t, 100 + v));
  EXPECT_EQ(got, (std::vector<tblKey>{3, 1, 4, 5, 6, 7, 8}));
  EXPECT_EQ(t->cur_alloc, 9);
  // The seventh add, with value 106, took the last reserved slot. The next one has to grow the
  // table by its step of one, giving key 9 and ten slots.
  EXPECT_EQ(value_at(t, 8), 106);
  EXPECT_EQ(add(t, 200), 9);
  EXPECT_EQ(t->cur_alloc, 10);
}

TEST_F(Tbl, SizesRoundToEightAndNewSlotsAreZero)
{
  // An entry size of 5 becomes 8, and a growth step of 0 is raised to 1, without which the table
  // could not grow.
  tblINIT(&t, 5, 0);
  EXPECT_EQ(t->entry_size, 8);
  EXPECT_EQ(t->alloc_size, 1);
  const char bytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  tblKey k;
  tblADD(t, const_cast<tblPtr>(bytes), &k);
  // Five bytes of the caller's record are copied; the rounding is zero.
  EXPECT_EQ(std::string(t->data_list, 8), std::string("\1\2\3\4\5\0\0\0", 8));
  tblADD(t, const_cast<tblPtr>(bytes), &k);
  tblDELETE(t, 1);
  // Whatever a deleted slot held, the slots a growth adds start at zero.
  for (int i = 0; i < 20; ++i)
    tblADD(t, nullptr, &k);
  // Starts at 2 because slots 0 and 1 held the caller's bytes. The null records of the loop above
  // take slot 1 first and then new slots, whose contents nobody has written.
  for (int s = 2; s < t->cur_alloc; ++s)
    for (int b = 0; b < 8; ++b)
      ASSERT_EQ(t->data_list[s * 8 + b], 0) << s;
}

TEST_F(Tbl, InvalidKeysAreReportedAndChangeNothing)
{
  tblINIT(&t, sizeof(int), 4);
  add(t, 1);
  add(t, 2);
  tblDELETE(t, 0);
  const int stale = 99;
  // With four slots and key 0 deleted, these are a freed key, a negative one, the first key past
  // the end and one far beyond it.
  for (tblKey key : {0L, -1L, 4L, 1000L}) {
    // A marker that is never dereferenced; a failed tblGET must leave the caller's pointer as it
    // was.
    tblPtr p = reinterpret_cast<tblPtr>(0x1);
    testing::internal::CaptureStdout();
    EXPECT_EQ(tblGET(t, key, &p), tblFalse);
    EXPECT_EQ(tblREPLACE(t, const_cast<tblPtr>(reinterpret_cast<const char *>(&stale)), key),
              tblFalse);
    EXPECT_EQ(tblDELETE(t, key), tblFalse);
    // tblVALIDKEY only answers: the expected output below has three messages for four calls.
    EXPECT_EQ(tblVALIDKEY(t, key), tblFalse);
    const std::string k = std::to_string(key);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "tblGET: Invalid data with key of " + k + ".\ntblREPLACE: Invalid key of " + k +
                  ".\ntblDELETE: Invalid data with key of " + k + ".\n");
    EXPECT_EQ(p, reinterpret_cast<tblPtr>(0x1));
  }
  EXPECT_EQ(tblSIZE(t), 1);
  EXPECT_EQ(value_at(t, 1), 2);
  EXPECT_EQ(add(t, 3), 0); // the free chain is intact
  EXPECT_EQ(add(t, 4), 2);
}

TEST_F(Tbl, IterationRunsByAscendingKey)
{
  tblINIT(&t, sizeof(int), 2);
  tblPtr p;
  tblKey k = 5;
  // On an empty table the cursor must keep its old value, here 5, instead of being cleared.
  EXPECT_EQ(tblFIRST(t, &p, &k), tblFalse);
  EXPECT_EQ(k, 5);
  for (int i = 0; i < 6; ++i)
    add(t, i);
  tblDELETE(t, 0);
  tblDELETE(t, 3);
  tblDELETE(t, 5);
  EXPECT_EQ(keys(t), (std::vector<tblKey>{1, 2, 4}));
  // Stepping past the highest used key also leaves the cursor alone, so it still names the last
  // entry.
  k = 4;
  EXPECT_EQ(tblNEXT(t, &p, &k), tblFalse);
  EXPECT_EQ(k, 4);
  // tblNEXT looks for the next used key above the cursor, which itself need not be valid: from -7
  // it skips the deleted key 0 and finds 1.
  k = -7;
  ASSERT_EQ(tblNEXT(t, &p, &k), tblTrue);
  EXPECT_EQ(k, 1);
}

// Random adds and deletes against a model: keys stay put, the next key is the one freed last.
TEST_F(Tbl, KeysStayStableAcrossDeletionsAndGrowth)
{
  tblINIT(&t, sizeof(int), 3);
  // An ordered map, so walking it at the end gives the ascending keys that iteration should
  // produce.
  std::map<tblKey, int> model;
  std::vector<tblKey> freed; // most recent last
  tblKey high = -1;
  // The fixed seed makes every run repeat the same sequence, so a reported step can be reproduced.
  std::mt19937 rng(7);
  for (int step = 0; step < 4000; ++step) {
    if (step % 97 == 0) // room made ahead changes no key
      tblRESERVE(t, t->cur_alloc + static_cast<int>(rng() % 40));
    // About two steps in three add and the rest delete, so the table keeps growing while freed
    // keys pile up and are reused. An empty model forces an add, since there is nothing to delete.
    if (model.empty() || rng() % 3 != 0) {
      // A freed key has to come back before a new one, and a new one is one above the highest key
      // handed out so far.
      const tblKey expected = !freed.empty() ? freed.back() : high + 1;
      const tblKey k = add(t, step);
      ASSERT_EQ(k, expected) << step;
      if (!freed.empty())
        freed.pop_back();
      else
        high = k;
      model[k] = step;
    } else {
      auto it = model.begin();
      std::advance(it, rng() % model.size());
      ASSERT_EQ(tblDELETE(t, it->first), tblTrue);
      freed.push_back(it->first);
      model.erase(it);
    }
  }
  ASSERT_EQ(tblSIZE(t), static_cast<int>(model.size()));
  std::vector<tblKey> expected_keys;
  for (const auto &[k, v] : model) {
    expected_keys.push_back(k);
    ASSERT_EQ(value_at(t, k), v);
  }
  EXPECT_EQ(keys(t), expected_keys);
}

TEST_F(Tbl, CopyAndClear)
{
  tblINIT(&t, sizeof(int), 2);
  add(t, 1);
  add(t, 2);
  add(t, 3);
  // Deleting before the copy gives the free chain something to carry over; the copy must then hand
  // out key 1 on its own, with the original unaffected.
  tblDELETE(t, 1);
  tblHandle c = nullptr;
  ASSERT_EQ(tblCOPY(t, &c), tblTrue);
  EXPECT_EQ(add(c, 9), 1); // the copied chain
  EXPECT_EQ(tblVALIDKEY(t, 1), tblFalse);
  EXPECT_EQ(value_at(c, 2), 3);
  // Clearing returns the table to its initial two slots, even though the third add had grown it,
  // and keys start again at 0.
  tblCLEAR(c);
  EXPECT_EQ(c->cur_alloc, 2);
  EXPECT_EQ(tblSIZE(c), 0);
  EXPECT_EQ(add(c, 5), 0);
  EXPECT_EQ(tblSIZE(t), 2);
  tblFREE(&c);
  EXPECT_EQ(c, nullptr);
  // The first call has set the handle to null, and releasing a null handle must be harmless.
  tblFREE(&c);
}

TEST(TblDesc, RecordSizeIsTheInMemoryExtent)
{
  struct PtrLast {
    int a;
    void *p;
  };
  const AttItemDesc ptr_last[] = {
      {ATT_ITEM_INT, 0, 1, 4}, {ATT_ITEM_PTRINT, offsetof(PtrLast, p), 1, 8}, {}};
  const AttItemDesc five_ints[] = {{ATT_ITEM_INT, 0, 5, 4}, {}};
  struct Row {
    const AttItemDesc *desc;
    int size;
  };
  // The extents 56, 44, 16 and 20 become 56, 48, 16 and 24: the end of the last item, rounded up
  // to a multiple of eight.
  for (Row r :
       {Row{kEntryDesc, 56}, Row{kOldEntryDesc, 48}, Row{ptr_last, 16}, Row{five_ints, 24}}) {
    int size = -1;
    EXPECT_EQ(tblGetDescSize(r.desc, &size), tblTrue);
    EXPECT_EQ(size, r.size);
  }
}

// A table of five slots with two in use, the others free in a chain 3, 0, 4.
void
two_of_five(tblHandle *t)
{
  tblINIT(t, sizeof(Entry), 5);
  // The value i + 0.5f and its double are exact in binary floating point, so later tests can
  // compare them with plain equality.
  for (int i = 0; i < 5; ++i)
    add(*t, entry(("e" + std::to_string(i)).c_str(), i, i + 0.5f));
  // Each delete puts its slot at the head of the chain, so 4, 0, 3 in this order leave 3 -> 0 ->
  // 4.
  tblDELETE(*t, 4);
  tblDELETE(*t, 0);
  tblDELETE(*t, 3);
}

class TblFile : public Tbl, public ::testing::WithParamInterface<tblBoolean> {};

TEST_P(TblFile, RoundTripKeepsKeysChainAndEntries)
{
  const tblBoolean ascii = GetParam();
  two_of_five(&t);
  const std::string first = write_table(t, ascii);

  // The target differs in growth step and already holds an entry, so the checks prove that the
  // file replaces both.
  tblHandle r = nullptr;
  tblINIT(&r, sizeof(Entry), 1);
  add(r, entry("stale", 1));
  ASSERT_EQ(read_table(first, r, ascii), tblTrue);
  EXPECT_EQ(r->alloc_size, 5);
  EXPECT_EQ(r->entry_size, 56);
  EXPECT_EQ(r->cur_alloc, 5);
  EXPECT_EQ(keys(r), (std::vector<tblKey>{1, 2}));
  for (tblKey k : {1, 2}) {
    const Entry &e = entry_at(r, k);
    EXPECT_EQ(e.name, "e" + std::to_string(k));
    EXPECT_EQ(e.count, k);
    EXPECT_EQ(e.vals[1], 2 * (k + 0.5f));
    EXPECT_EQ(e.handle, nullptr); // a live address is not carried
  }
  // Writing the table read back must give the same bytes, which covers header, links and entries
  // at once.
  EXPECT_EQ(write_table(r, ascii), first);
  // The adds walk the restored chain 3, 0, 4 and only then grow the table to key 5.
  EXPECT_EQ(add(r, entry("x", 0)), 3);
  EXPECT_EQ(add(r, entry("y", 0)), 0);
  EXPECT_EQ(add(r, entry("z", 0)), 4);
  EXPECT_EQ(add(r, entry("w", 0)), 5);
  tblFREE(&r);
}

TEST_P(TblFile, EveryTruncationFailsAndLeavesAnEmptyTable)
{
  const tblBoolean ascii = GetParam();
  two_of_five(&t);
  const std::string file = write_table(t, ascii);
  tblHandle r = nullptr;
  tblINIT(&r, sizeof(Entry), 2);
  // n runs from an empty file to one that lacks just its last byte, which in the ASCII form is
  // only the final newline.
  for (size_t n = 0; n < file.size(); ++n) {
    // An entry is put in before each read, so the size of 0 afterwards shows that a failed read
    // clears the table; the add below then shows that it is still usable.
    add(r, entry("before", 1));
    testing::internal::CaptureStdout();
    const tblBoolean ok = read_table(file.substr(0, n), r, ascii);
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_EQ(ok, tblFalse) << n;
    EXPECT_FALSE(out.empty()) << n;
    ASSERT_EQ(tblSIZE(r), 0) << n;
    EXPECT_EQ(add(r, entry("after", 2)), 0) << n;
    tblCLEAR(r);
  }
  tblFREE(&r);
}

TEST_P(TblFile, EveryShortWriteFails)
{
  const tblBoolean ascii = GetParam();
  two_of_five(&t);
  const std::string file = write_table(t, ascii);
  std::vector<char> room(file.size() + 1);
  for (size_t n = 0; n < file.size(); ++n) {
    // The stream accepts n bytes, always fewer than the table needs.
    FILE *fp = fmemopen(room.data(), n, "w");
    ASSERT_NE(fp, nullptr);
    // Without a buffer, a write that hits the limit fails at once instead of at fclose, after
    // tblWRITE has already returned.
    setvbuf(fp, nullptr, _IONBF, 0);
    testing::internal::CaptureStdout();
    const tblBoolean ok = tblWRITE(fp, t, ascii, kEntryDesc);
    const std::string out = testing::internal::GetCapturedStdout();
    fclose(fp);
    ASSERT_EQ(ok, tblFalse) << n;
    EXPECT_FALSE(out.empty()) << n;
  }
}

INSTANTIATE_TEST_SUITE_P(BothForms,
                         TblFile,
                         ::testing::Values(tblFalse, tblTrue),
                         [](const ::testing::TestParamInfo<tblBoolean> &i) {
                           return i.param ? std::string("Ascii") : std::string("Binary");
                         });

TEST_F(Tbl, BinaryLayoutIsThatOfThe32BitRecord)
{
  tblINIT(&t, sizeof(Entry), 2);
  add(t, entry("ab", 7, 1.0f));
  add(t, entry("c", 8));
  tblDELETE(t, 1);
  const std::string file = write_table(t, tblFalse);
  // Header, two entries of 56 bytes (52 of image and 4 of padding), two links.
  ASSERT_EQ(file.size(), 20u + 2 * 56 + 2 * 4);
  // Growth step 2, entry size 56, two slots, one in use, first free slot 1.
  const int32_t header[5] = {2, 56, 2, 1, 1};
  EXPECT_EQ(memcmp(file.data(), header, sizeof header), 0);
  const unsigned char first[56] = {
      0,   0,   0,    0,                                                 // handle: a placeholder
      'a', 'b', 0,    0,    0, 0, 0, 0,    0, 0, 0,    0,    0, 0, 0, 0, // name at 4
      0,   0,   0,    0,    0, 0, 0, 0,    0, 0, 0,    0,    0, 0, 0, 0, //
      7,   0,   0,    0,                                                 // count at 36
      0,   0,   0x80, 0x3f, 0, 0, 0, 0x40, 0, 0, 0x80, 0xbf,             // vals at 40
      0,   0,   0,    0,                                                 // padding
  };
  EXPECT_EQ(memcmp(file.data() + 20, first, sizeof first), 0);
  EXPECT_EQ(file.substr(20 + 56 + 4, 2), std::string("c\0", 2)); // a free slot keeps its bytes
  // One link per slot: -2 marks a slot in use and -1 ends the free chain. A free slot with a
  // successor would hold that slot's number.
  const int32_t links[2] = {-2, -1};
  EXPECT_EQ(memcmp(file.data() + 20 + 112, links, sizeof links), 0);
}

TEST_F(Tbl, AsciiLayoutHasTheFreeListBeforeTheUsedEntries)
{
  tblINIT(&t, sizeof(Entry), 2);
  add(t, entry("c", 8));
  add(t, entry("ab", 7, 1.0f));
  tblDELETE(t, 0);
  // Header 2, 56, 2, 1, 0, then the links of both slots. Only the used entry follows: a 0 for the
  // handle, the name as its length 2 and the character codes 97 and 98, the count and the floats.
  EXPECT_EQ(write_table(t, tblTrue), "2\n56\n2\n1\n0\n"
                                     "-1\n-2\n"
                                     "0\n2\n97\n98\n7\n"
                                     "1.00000000e+00\n2.00000000e+00\n-1.00000000e+00\n");
}

TEST_F(Tbl, AnOlderBinaryEntryIsWidenedWithZeros)
{
  tblINIT(&t, sizeof(OldEntry), 1);
  OldEntry old{nullptr, "old", 41};
  tblKey k;
  tblADD(t, reinterpret_cast<tblPtr>(&old), &k);
  tblADD(t, reinterpret_cast<tblPtr>(&old), &k);
  const std::string file = write_table(t, tblFalse, kOldEntryDesc);
  ASSERT_EQ(file.substr(4, 4), std::string("\x28\0\0\0", 4)); // stored entries of 40 bytes

  tblHandle r = nullptr;
  tblINIT(&r, 8, 1); // smaller than the record: raised to the descriptor's size
  // Reads with the newer descriptor: the stored 40 bytes end before the floats, which must come
  // out as zero.
  ASSERT_EQ(read_table(file, r, tblFalse), tblTrue);
  EXPECT_EQ(r->entry_size, 56);
  for (tblKey key : {0, 1}) {
    const Entry &e = entry_at(r, key);
    EXPECT_STREQ(e.name, "old");
    EXPECT_EQ(e.count, 41);
    EXPECT_EQ(e.vals[0], 0.0f);
    EXPECT_EQ(e.vals[2], 0.0f);
  }
  tblFREE(&r);
}

TEST_F(Tbl, ImpossibleBinaryTablesAreRefused)
{
  two_of_five(&t);
  const std::string file = write_table(t, tblFalse);
  // The links follow the 20-byte header and five entries of 56 bytes, and the link of slot s is at
  // links + 4 * s.
  const size_t links = 20 + 5 * 56;
  struct Row {
    size_t offset;
    int32_t value;
    const char *message;
  };
  // Each row overwrites one 32-bit number of a valid file. Six slots, for example, would need 20 +
  // 6 * 56 + 6 * 4 = 380 bytes where the file has 320. An entry size of 44 passes that check, but
  // the floats at 40 to 52 no longer fit.
  const Row rows[] = {
      {0, 0, "invalid table"},              // alloc size
      {4, -8, "invalid table"},             // entry size
      {4, 0x7ffffff8, "invalid table"},     // entry size beyond the file
      {8, -1, "invalid table"},             // slots
      {8, 0x7fffffff, "invalid table"},     // slots beyond the file
      {8, 6, "invalid table"},              // one slot more than stored
      {12, 6, "invalid table"},             // more used than slots
      {12, -1, "invalid table"},            //
      {16, 5, "invalid table"},             // first free beyond the slots
      {16, -2, "invalid table"},            //
      {12, 3, "invalid free list"},         // used count disagrees with the list
      {16, 1, "invalid free list"},         // chain starts on a used slot
      {links + 0, 3, "invalid free list"},  // 3 -> 0 -> 3: a cycle
      {links + 0, 7, "invalid free list"},  // beyond the slots
      {links + 0, -3, "invalid free list"}, //
      {links + 16, 2, "invalid free list"}, // chain through a used slot
      {4, 44, "Could not convert type 10"}, // an entry cut inside its floats
  };
  tblHandle r = nullptr;
  tblINIT(&r, sizeof(Entry), 1);
  for (const Row &row : rows) {
    std::string bad = file;
    memcpy(&bad[row.offset], &row.value, 4);
    testing::internal::CaptureStdout();
    EXPECT_EQ(read_table(bad, r, tblFalse), tblFalse) << row.offset << " " << row.value;
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find(row.message), std::string::npos) << row.offset << ": " << out;
    EXPECT_EQ(tblSIZE(r), 0);
  }
  tblFREE(&r);
}

TEST_F(Tbl, ImpossibleAsciiTablesAreRefused)
{
  two_of_five(&t);
  const std::string file = write_table(t, tblTrue);
  // The header and free list lines, then the entries.
  ASSERT_EQ(file.substr(0, 24), "5\n56\n5\n2\n3\n4\n-2\n-2\n0\n-1\n");
  // The 24 characters cut off are the five header lines (11 characters) and the five links (13).
  const std::string entries = file.substr(24);
  struct Row {
    std::string text;
    const char *message;
  };
  // A name of 33 characters, one more than the 32-byte array holds.
  const std::string name33 = "33\n" + [] {
    std::string s;
    for (int i = 0; i < 33; ++i)
      s += "97\n";
    return s;
  }();
  // In turn: more slots than the text can hold, slot 3 linked to itself, slot 4 linked to used
  // slot 1, a link that is not a number, and an entry whose name is too long. The last row writes
  // its own handle line and skips the one in entries.
  const Row rows[] = {
      {"5\n56\n999999\n2\n3\n" + file.substr(11), "invalid table"},
      {"5\n56\n5\n2\n3\n4\n-2\n-2\n3\n-1\n" + entries, "invalid free list"},
      {"5\n56\n5\n2\n3\n4\n-2\n-2\n0\n1\n" + entries, "invalid free list"},
      {"5\n56\n5\n2\n3\n4\n-2\n-2\n0\nx\n" + entries, "ioFSCANF1 macro failed in tblREAD()."},
      {"5\n56\n5\n2\n3\n4\n-2\n-2\n0\n-1\n0\n" + name33 + entries.substr(entries.find("\n") + 1),
       "AttCvtStringToASCII %d : fscanf error"},
  };
  tblHandle r = nullptr;
  tblINIT(&r, sizeof(Entry), 1);
  for (const Row &row : rows) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(read_table(row.text, r, tblTrue), tblFalse);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find(row.message), std::string::npos) << out;
    EXPECT_EQ(tblSIZE(r), 0);
  }
  tblFREE(&r);
}

TEST_F(Tbl, DescriptorsMustFitTheEntries)
{
  tblINIT(&t, sizeof(int), 1);
  // Entries of 4 bytes are rounded to 8, far less than the 56 that kEntryDesc describes.
  add(t, 1);
  FILE *fp = tmpfile();
  testing::internal::CaptureStdout();
  EXPECT_EQ(tblWRITE(fp, t, tblFalse, kEntryDesc), tblFalse);
  EXPECT_EQ(tblWRITE(fp, t, tblTrue, nullptr), tblFalse);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("tblWRITE: the descriptor does not fit entries of 8 bytes."),
            std::string::npos);
  EXPECT_NE(out.find(" Skipping null descriptor !!"), std::string::npos);
  fclose(fp);
}

} // namespace
