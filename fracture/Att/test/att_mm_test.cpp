/*
 * Exercises the attribute block store: allocation, holder counts, marks, and sections written and
 * read in binary and ASCII form. The callbacks play the client program: they give a type's layout
 * and memory size, swap a node's pointer for a mark before writing, and turn the mark back into an
 * address afterwards. The fixture registers them and empties the store around its tests. Most
 * tests build a few blocks, mark them, write them to a stream, and then check bytes, blocks or
 * messages on standard output. Blocks must be marked before a write.
 */
#include "Att/att_mm.h"

#include "Utl/utl_echo.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Test record types: a node that points at another block, a block of generic floats whose
// descriptor follows its size, and a record whose layout grows between two program versions.
constexpr int kNode = 1;
// A generic block has no fixed size, so desc_rtn derives its layout from the size it is given.
constexpr int kGeneric = 40;
constexpr int kGrown = 5;

// With 8-byte pointers a node takes 32 bytes in memory because of padding, but 20 in a section: 4
// for id, 4 for the mark and 12 for w.
struct Node {
  int id;
  char *other; // another block, a mark in the file
  float w[3];
};

// Each row gives item kind, offset, count and bytes per item in memory; the zeroed last row ends
// the table. The pointer takes 8 bytes here but is stored as a 4-byte integer.
const AttItemDesc kNodeDesc[] = {{ATT_ITEM_INT, offsetof(Node, id), 1, 4},
                                 {ATT_ITEM_PTRINT, offsetof(Node, other), 1, 8},
                                 {ATT_ITEM_FLOATV3, offsetof(Node, w), 1, 12},
                                 {}};

struct GrownV1 {
  int a;
  float b;
};

// Keeps a and b first, as in GrownV1, so that only c and d lie beyond the data of an old block.
struct GrownV2 {
  int a;
  float b;
  void *c;
  int d;
};

const AttItemDesc kGrownV1Desc[] = {
    {ATT_ITEM_INT, offsetof(GrownV1, a), 1, 4}, {ATT_ITEM_FLOAT, offsetof(GrownV1, b), 1, 4}, {}};
const AttItemDesc kGrownV2Desc[] = {{ATT_ITEM_INT, offsetof(GrownV2, a), 1, 4},
                                    {ATT_ITEM_FLOAT, offsetof(GrownV2, b), 1, 4},
                                    {ATT_ITEM_PTRINT, offsetof(GrownV2, c), 1, 8},
                                    {ATT_ITEM_INT, offsetof(GrownV2, d), 1, 4},
                                    {}};

// Read by both desc_rtn and bsize_rtn, so the descriptor and the size of kGrown change together.
bool g_grown_v2 = false;
// Filled by in_rtn in call order. The flag is 1 when a write gives the pointers back and 0 when a
// read has loaded the block.
std::vector<std::pair<int, int>> g_in_calls; // (type, flag)

void
desc_rtn(int type, int size, const AttItemDesc **desc)
{
  // Static because the table is handed out by address and must outlive the call. Element 1 stays
  // zeroed as the end row; element 0 is overwritten by the next generic request.
  static AttItemDesc generic[2];
  switch (type) {
  case kNode:
    *desc = kNodeDesc;
    return;
  case kGrown:
    *desc = g_grown_v2 ? kGrownV2Desc : kGrownV1Desc;
    return;
  case kGeneric:
    // 24 bytes give 6 floats. 26 bytes also give 6, leaving 2 bytes outside the layout, which the
    // binary header test relies on.
    generic[0] = {ATT_ITEM_FLOAT, 0, size / 4, 4};
    *desc = generic;
    return;
  default:
    *desc = nullptr;
  }
}

int
bsize_rtn(int type)
{
  switch (type) {
  case kNode:
    return sizeof(Node);
  case kGrown:
    return g_grown_v2 ? sizeof(GrownV2) : sizeof(GrownV1);
  // Generic blocks end up here too: with 0 as the answer, such a block keeps the size found in the
  // section.
  default:
    return 0;
  }
}

void
out_rtn(int type, char *data)
{
  if (type != kNode)
    return;
  Node *n = reinterpret_cast<Node *>(data);
  // The mark sits in the pointer field itself, so the link is unusable until in_rtn has run. A
  // null link becomes 0; in the model of build_model, b's link to a becomes 4.
  n->other = reinterpret_cast<char *>(static_cast<intptr_t>(att_get_mark(n->other)));
}

void
in_rtn(int type, char *data, int flag)
{
  g_in_calls.push_back({type, flag});
  if (type != kNode)
    return;
  Node *n = reinterpret_cast<Node *>(data);
  n->other = att_get_address(static_cast<int>(reinterpret_cast<intptr_t>(n->other)));
}

Node *
as_node(char *p)
{
  return reinterpret_cast<Node *>(p);
}

// Every block in ring order, through the marks.
std::vector<char *>
ring()
{
  // This renumbers the whole store, so calling ring changes the marks. They start at 1 without
  // gaps, hence the first null address ends the loop.
  att_mark();
  std::vector<char *> out;
  for (int m = 1; char *p = att_get_address(m); ++m)
    out.push_back(p);
  return out;
}

std::string
file_bytes(FILE *fp)
{
  fflush(fp);
  rewind(fp);
  std::string s;
  // An int, so that a 0xff byte, as in a stored -4, is not taken for EOF.
  int c;
  while ((c = getc(fp)) != EOF)
    s += static_cast<char>(c);
  return s;
}

FILE *
file_of(const std::string &bytes)
{
  FILE *fp = tmpfile();
  fwrite(bytes.data(), 1, bytes.size(), fp);
  rewind(fp);
  return fp;
}

std::string
write_section(int ascii, int *ok = nullptr)
{
  // att_write refuses unmarked blocks, so marks are renewed to cover those allocated since the
  // last marking.
  att_mark();
  FILE *fp = tmpfile();
  const int r = att_write(fp, ascii);
  if (ok)
    *ok = r;
  std::string s = file_bytes(fp);
  fclose(fp);
  return s;
}

int
read_section(const std::string &bytes, int ascii)
{
  FILE *fp = file_of(bytes);
  const int r = att_read(fp, ascii);
  fclose(fp);
  return r;
}

// The store is shared by the whole process, so it is emptied before and after each test. The
// callbacks are registered every time because one test replaces the descriptor routine with null.
class AttMm : public ::testing::Test {
protected:
  void SetUp() override
  {
    att_mm_delete();
    att_register_io(in_rtn, out_rtn);
    att_register_bsize(bsize_rtn);
    att_register_desc(desc_rtn);
    g_grown_v2 = false;
    g_in_calls.clear();
  }
  void TearDown() override
  {
    att_mm_delete();
  }

  // A, B and C linked as A -> C, B -> A, C -> nothing, and a block of six floats.
  void build_model()
  {
    // Allocation order fixes the marks, newest first: g gets 1, c 2, b 3 and a 4.
    a = att_alloc(kNode, sizeof(Node));
    b = att_alloc(kNode, sizeof(Node));
    c = att_alloc(kNode, sizeof(Node));
    g = att_alloc(kGeneric, 24);
    *as_node(a) = {1, c, {1.5f, 2.5f, 3.5f}};
    *as_node(b) = {2, a, {-1, 0, 1}};
    *as_node(c) = {3, nullptr, {0.1f, 0.2f, 0.3f}};
    for (int i = 0; i < 6; ++i)
      reinterpret_cast<float *>(g)[i] = i * 0.5f;
    // A second holder, on top of the one from att_alloc, lets the round trip show that the count
    // is stored.
    att_inc_ref(a);
  }

  char *a = nullptr, *b = nullptr, *c = nullptr, *g = nullptr;
};

TEST_F(AttMm, MarksRunNewestFirst)
{
  a = att_alloc(kNode, sizeof(Node));
  b = att_alloc(kNode, sizeof(Node));
  c = att_alloc(kNode, sizeof(Node));
  att_mark();
  EXPECT_EQ(att_get_mark(c), 1);
  EXPECT_EQ(att_get_mark(b), 2);
  EXPECT_EQ(att_get_mark(a), 3);
  EXPECT_EQ(att_get_address(1), c);
  EXPECT_EQ(att_get_address(3), a);
  // With three blocks the valid marks are 1 to 3, so 0, 4 and -1 give null. A null address has
  // mark 0 in turn, which lets null links survive a round trip.
  EXPECT_EQ(att_get_address(0), nullptr);
  EXPECT_EQ(att_get_address(4), nullptr);
  EXPECT_EQ(att_get_address(-1), nullptr);
  EXPECT_EQ(att_get_mark(nullptr), 0);
  int type = -1;
  EXPECT_EQ(att_query_type(b, &type), 1);
  EXPECT_EQ(type, kNode);
  EXPECT_EQ(att_query_size(b), static_cast<int>(sizeof(Node)));
}

TEST_F(AttMm, TheMarkTableIsBuiltInRingOrderWhenMissing)
{
  a = att_alloc(kNode, sizeof(Node));
  b = att_alloc(kNode, sizeof(Node));
  EXPECT_EQ(att_get_address(1), b);
  EXPECT_EQ(att_get_address(2), a);
  EXPECT_EQ(att_get_mark(b), 0); // the marks themselves are not touched
}

TEST_F(AttMm, HoldersKeepABlockAlive)
{
  a = att_alloc(kNode, sizeof(Node));
  b = att_alloc(kNode, sizeof(Node));
  // The allocation counts as one holder, so this makes two: the first att_free leaves one, the
  // second removes the block.
  att_inc_ref(a);
  att_free(a);
  EXPECT_EQ(ring(), (std::vector<char *>{b, a}));
  att_free(a);
  EXPECT_EQ(ring(), (std::vector<char *>{b}));
  // Freeing the newest moves the ring's entry to the next block.
  c = att_alloc(kNode, sizeof(Node));
  att_free(c);
  EXPECT_EQ(ring(), (std::vector<char *>{b}));
  att_free(b);
  EXPECT_TRUE(ring().empty());
}

TEST_F(AttMm, ZeroSizeMakesNothing)
{
  EXPECT_EQ(att_alloc(kNode, 0), nullptr);
  EXPECT_TRUE(ring().empty());
}

TEST_F(AttMm, BlocksComeZeroFilled)
{
  a = att_alloc(kGeneric, 64);
  for (int i = 0; i < 64; ++i)
    ASSERT_EQ(a[i], 0);
}

TEST_F(AttMm, DeleteForgetsEverything)
{
  build_model();
  att_mm_delete();
  EXPECT_TRUE(ring().empty());
  EXPECT_EQ(att_get_address(1), nullptr);
}

// Section round trips, in both forms.
class AttMmSection : public AttMm, public ::testing::WithParamInterface<int> {};

TEST_P(AttMmSection, WriteReadWriteIsByteIdentical)
{
  const int ascii = GetParam();
  build_model();
  const std::vector<char *> before = ring();
  ASSERT_EQ(before, (std::vector<char *>{g, c, b, a}));
  int ok = 0;
  const std::string first = write_section(ascii, &ok);
  ASSERT_EQ(ok, 1);
  // Writing gave the pointers back.
  EXPECT_EQ(as_node(b)->other, a);
  // After the bytes are out, in_rtn runs with flag 1 on the blocks in ring order to turn their
  // marks back into addresses.
  EXPECT_EQ(g_in_calls,
            (std::vector<std::pair<int, int>>{{kGeneric, 1}, {kNode, 1}, {kNode, 1}, {kNode, 1}}));
  g_in_calls.clear();

  // The read replaces the blocks in the store, so four remain rather than eight, and a, b, c and g
  // are stale from here on.
  ASSERT_EQ(read_section(first, ascii), 1);
  EXPECT_EQ(g_in_calls,
            (std::vector<std::pair<int, int>>{{kGeneric, 0}, {kNode, 0}, {kNode, 0}, {kNode, 0}}));
  const std::vector<char *> after = ring();
  ASSERT_EQ(after.size(), 4u);
  char *g2 = after[0], *c2 = after[1], *b2 = after[2], *a2 = after[3];
  int type;
  att_query_type(g2, &type);
  EXPECT_EQ(type, kGeneric);
  EXPECT_EQ(att_query_size(g2), 24);
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(reinterpret_cast<float *>(g2)[i], i * 0.5f);
  EXPECT_EQ(as_node(a2)->id, 1);
  EXPECT_EQ(as_node(a2)->other, c2);
  EXPECT_EQ(as_node(b2)->other, a2);
  EXPECT_EQ(as_node(c2)->other, nullptr);
  // Exact comparison holds in ASCII too: 9 significant digits are printed, enough to recover a
  // finite float.
  EXPECT_EQ(as_node(c2)->w[1], 0.2f);
  // Holders came back: a was held twice.
  att_free(a2);
  EXPECT_EQ(ring().size(), 4u);
  // Puts the second holder back; otherwise a's header would say 1 instead of 2 and the bytes would
  // differ.
  att_inc_ref(a2);

  EXPECT_EQ(write_section(ascii), first);
}

INSTANTIATE_TEST_SUITE_P(BothForms,
                         AttMmSection,
                         ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int> &i) {
                           return i.param ? std::string("Ascii") : std::string("Binary");
                         });

// An ASCII header holds type, size, holders and mark. The newer block b comes first with mark 1.
// Node a shows 20, its stored size and not its memory size, and its link appears as 1, the mark of
// b.
TEST_F(AttMm, AsciiSectionLayout)
{
  a = att_alloc(kNode, sizeof(Node));
  b = att_alloc(kGrown, sizeof(GrownV1));
  *as_node(a) = {7, b, {1, 2, 3}};
  *reinterpret_cast<GrownV1 *>(b) = {-4, 0.5f};
  EXPECT_EQ(write_section(1), "No. of Att Blks: 2\n"
                              "5 8 1 1\n"
                              "-4\n5.00000000e-01\n"
                              "1 20 1 2\n"
                              "7\n1\n1.00000000e+00\n2.00000000e+00\n3.00000000e+00\n");
}

// The expected bytes are little-endian: -4 is fc ff ff ff and 0.5f is 00 00 00 3f. Nothing
// separates the values, so the section takes 4 + 28 + 40 = 72 bytes.
TEST_F(AttMm, BinarySectionLayout)
{
  a = att_alloc(kNode, sizeof(Node));
  b = att_alloc(kGrown, sizeof(GrownV1));
  *as_node(a) = {7, b, {1, 2, 3}};
  *reinterpret_cast<GrownV1 *>(b) = {-4, 0.5f};
  // clang-format off
  const unsigned char expected[] = {
      2, 0, 0, 0,                                                   // two blocks
      8, 0, 0, 0,  1, 0, 0, 0,  5, 0, 0, 0,  8, 0, 0, 0,  1, 0, 0, 0, // size, holders, type,
      0xfc, 0xff, 0xff, 0xff,  0, 0, 0, 0x3f,                       // size, mark; a, b
      20, 0, 0, 0,  1, 0, 0, 0,  1, 0, 0, 0,  20, 0, 0, 0,  2, 0, 0, 0,
      7, 0, 0, 0,  1, 0, 0, 0,                                      // id, mark of the other
      0, 0, 0x80, 0x3f,  0, 0, 0, 0x40,  0, 0, 0x40, 0x40,          // w
  };
  // clang-format on
  EXPECT_EQ(write_section(0),
            std::string(reinterpret_cast<const char *>(expected), sizeof expected));
}

TEST_P(AttMmSection, AGrownTypeReadsOldBlocksWithZeroTails)
{
  const int ascii = GetParam();
  b = att_alloc(kGrown, sizeof(GrownV1));
  *reinterpret_cast<GrownV1 *>(b) = {11, 2.5f};
  const std::string old_file = write_section(ascii);
  // Switching layouts between write and read plays a newer program: the header says 8 bytes,
  // bsize_rtn now answers 24, and the fields the old section lacks must come out zero.
  g_grown_v2 = true;
  ASSERT_EQ(read_section(old_file, ascii), 1);
  const std::vector<char *> blocks = ring();
  ASSERT_EQ(blocks.size(), 1u);
  ASSERT_EQ(att_query_size(blocks[0]), static_cast<int>(sizeof(GrownV2)));
  const GrownV2 *r = reinterpret_cast<const GrownV2 *>(blocks[0]);
  EXPECT_EQ(r->a, 11);
  EXPECT_EQ(r->b, 2.5f);
  EXPECT_EQ(r->c, nullptr);
  EXPECT_EQ(r->d, 0);
}

TEST_P(AttMmSection, EveryTruncationFailsAndLeavesTheStoreEmpty)
{
  const int ascii = GetParam();
  build_model();
  // The section is held in memory, so later rounds do not depend on the store, which the first
  // failed read has emptied.
  const std::string file = write_section(ascii);
  // Even the last line end counts: a value cut by the end of the file may be cut short.
  for (size_t n = 0; n < file.size(); ++n) {
    testing::internal::CaptureStdout();
    const int r = read_section(file.substr(0, n), ascii);
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_EQ(r, 0) << n;
    EXPECT_FALSE(out.empty()) << n;
    EXPECT_TRUE(ring().empty()) << n;
  }
}

TEST_F(AttMm, ImpossibleBinaryHeadersAreRefused)
{
  build_model();
  const std::string file = write_section(0);
  // The first block is the generic one: count at 0, then size, holders, type, size, mark.
  struct Row {
    size_t offset;
    int32_t value;
    const char *message;
  };
  // Each row spoils one field. The section has 168 bytes, while 100 blocks would need 2000 for
  // headers alone. Size 26 exceeds the 24 bytes covered by 6 floats. Mark 2 is wrong because the
  // first block must carry 1, and desc_rtn has no layout for type 77.
  const Row rows[] = {
      {0, -1, "invalid number of blocks -1"},
      {0, 0x7fffffff, "invalid number of blocks 2147483647"},
      {0, 100, "invalid number of blocks 100"},
      {4, 0x7ffffff0, "cannot hold"},
      {4, -8, "invalid header of block 1"},
      {4, 26, "more than its layout"},
      {8, 0, "invalid header of block 1"},
      {12, -3, "invalid header of block 1"},
      {20, 2, "invalid header of block 1"},
      {12, 77, "Skipping null descriptor"},
  };
  for (const Row &r : rows) {
    std::string bad = file;
    memcpy(&bad[r.offset], &r.value, 4);
    testing::internal::CaptureStdout();
    EXPECT_EQ(read_section(bad, 0), 0) << r.offset << " " << r.value;
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find(r.message), std::string::npos) << out;
    EXPECT_TRUE(ring().empty());
  }
}

TEST_F(AttMm, ImpossibleAsciiHeadersAreRefused)
{
  build_model();
  const std::string file = write_section(1);
  // Pins the 28 characters that each row replaces; with a head of another length, substr(28) would
  // cut at the wrong place.
  ASSERT_EQ(file.substr(0, 28), "No. of Att Blks: 4\n40 24 1 1");
  struct Row {
    const char *head;
    const char *message;
  };
  // 2400000000 exceeds an int and fails while parsing, whereas 240000000 parses and is refused
  // because the file has too few bytes for it.
  const Row rows[] = {
      {"No. of Att Blks: 99999999\n40 24 1 1", "invalid number of blocks 99999999"},
      {"No. of Att Blks: -4\n40 24 1 1", "invalid number of blocks -4"},
      {"No. of Att Blocks: 4\n40 24 1 1", "ioFSCANF1 macro failed in att_read()."},
      {"No. of Att Blks: 4\n40 24 0 1", "invalid header of block 1"},
      {"No. of Att Blks: 4\n40 24 1 9", "invalid header of block 1"},
      {"No. of Att Blks: 4\n40 24x 1 1", "ioFSCANF4 macro failed in att_read()."},
      {"No. of Att Blks: 4\n40 2400000000 1 1", "ioFSCANF4 macro failed in att_read()."},
      {"No. of Att Blks: 4\n40 240000000 1 1", "cannot hold"},
  };
  for (const Row &r : rows) {
    const std::string bad = r.head + file.substr(28);
    testing::internal::CaptureStdout();
    EXPECT_EQ(read_section(bad, 1), 0) << r.head;
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find(r.message), std::string::npos) << r.head << ": " << out;
    EXPECT_TRUE(ring().empty());
  }
}

TEST_P(AttMmSection, EveryShortWriteFailsAndGivesThePointersBack)
{
  const int ascii = GetParam();
  build_model();
  const std::string file = write_section(ascii);
  std::vector<char> room(file.size() + 1);
  for (size_t n = 0; n < file.size(); ++n) {
    // The stream has room for n bytes, so over the loop the write breaks off at each position in
    // the section.
    FILE *fp = fmemopen(room.data(), n, "w");
    ASSERT_NE(fp, nullptr);
    // Without buffering, the lack of room shows up inside att_write instead of at fclose.
    setvbuf(fp, nullptr, _IONBF, 0);
    testing::internal::CaptureStdout();
    // The marks set by write_section still hold, since no block has been added or freed.
    const int r = att_write(fp, ascii);
    const std::string out = testing::internal::GetCapturedStdout();
    fclose(fp);
    ASSERT_EQ(r, 0) << n;
    EXPECT_TRUE(out.find("macro failed in att_write()") != std::string::npos ||
                out.find("printf error") != std::string::npos)
        << n << ": " << out;
    ASSERT_EQ(as_node(b)->other, a) << n;
    ASSERT_EQ(as_node(a)->other, c) << n;
  }
}

TEST_F(AttMm, AFullDiskFailsTheWrite)
{
  build_model();
  att_mark();
  // Writes to this Linux device fail for lack of space. The section is smaller than a usual stdio
  // buffer, so a 0 result also shows that att_write does not leave bytes unflushed.
  FILE *full = fopen("/dev/full", "w");
  ASSERT_NE(full, nullptr);
  for (int ascii : {0, 1}) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(att_write(full, ascii), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find(ascii ? "ioFPRINTF1 macro failed in att_write()."
                             : "ioWRITE macro failed in att_write()."),
              std::string::npos)
        << out;
    // A stream's error flag stays set until cleared, and the ASCII pass must fail on its own
    // account.
    clearerr(full);
  }
  fclose(full);
}

TEST_F(AttMm, BlocksMustBeMarkedBeforeWriting)
{
  build_model();
  att_mark();
  // Allocated after att_mark, so its mark is still 0 while the four older blocks have theirs.
  char *late = att_alloc(kNode, sizeof(Node));
  FILE *fp = tmpfile();
  testing::internal::CaptureStdout();
  EXPECT_EQ(att_write(fp, 0), 0);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("att_mark must run first"),
            std::string::npos);
  fclose(fp);
  att_free(late);
}

TEST_F(AttMm, ABlockWithDataNeedsItsDescriptor)
{
  att_alloc(99, 8);
  for (int ascii : {0, 1}) {
    testing::internal::CaptureStdout();
    int ok = 1;
    write_section(ascii, &ok);
    EXPECT_EQ(ok, 0);
    EXPECT_NE(testing::internal::GetCapturedStdout().find(" Skipping null descriptor !!"),
              std::string::npos);
  }
  att_mm_delete();
  // Having no descriptor routine must fail the write too, even for a type with a known layout.
  att_register_desc(nullptr);
  att_alloc(kNode, sizeof(Node));
  int ok = 1;
  testing::internal::CaptureStdout();
  write_section(0, &ok);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(ok, 0);
}

// An address without a block header ends the process; its message goes to standard output,
// which the child sends to standard error for the check.
TEST(AttMmDeathTest, AnAddressThatIsNotABlockAborts)
{
  // The address lies 64 bytes into the array, leaving zeroed bytes in front of it where a block
  // header would be.
  alignas(8) static char fake[128] = {};
  char *bogus = fake + 64;
  EXPECT_DEATH(
      {
        dup2(2, 1);
        att_inc_ref(bogus);
      },
      "Invalid attribute address");
  EXPECT_DEATH(
      {
        dup2(2, 1);
        att_free(bogus);
      },
      "Invalid attribute address");
  EXPECT_DEATH(
      {
        dup2(2, 1);
        att_query_size(bogus);
      },
      "Invalid attribute address");
  EXPECT_DEATH(
      {
        dup2(2, 1);
        att_get_mark(bogus);
      },
      "Invalid attribute address");
  // att_free treats null as a bad address, unlike att_get_mark, which answers 0 for it.
  EXPECT_DEATH(
      {
        dup2(2, 1);
        att_free(nullptr);
      },
      "Invalid attribute address");
}

} // namespace
