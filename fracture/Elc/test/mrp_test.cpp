/*
 * Pins down the mesh file format by comparing exact bytes, reading hand-built files, and writing,
 * reading and writing again. A small mesh with known values is the usual starting point; it is
 * turned into a byte string, sometimes altered at a computed offset, and read through a temporary
 * file. Further tests cover the older layout, entries left out of the output, damaged input and a
 * device that refuses writes. Several tests capture standard output, because the messages of the
 * reader and writer, or their silence, are part of what is expected.
 */
#include "Elc/mrp.h"

#include "Utl/utl_mm.h"

#include "Utl/test/byte_image.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

using testbytes::Bin;
using testbytes::bytes_of;
using testbytes::file_of;

// The allocator announces its first arena on standard output: let that happen before any test
// captures what the record functions print.
class ArenaEnvironment : public testing::Environment {
public:
  void SetUp() override
  {
    utl_free(utl_malloc(1));
  }
};

// Registration happens during static initialisation, before the tests run; GoogleTest takes
// ownership of the object and deletes it.
testing::Environment *const arena_env = testing::AddGlobalTestEnvironment(new ArenaEnvironment);

// A small raw mesh: a Q4 and a T3 over five nodes, two values a node, one an element node,
// one crack element.
elcHandle *
small_mesh(float tol)
{
  auto *m = static_cast<elcHandle *>(utl_calloc(1, sizeof(elcHandle)));
  m->tol = tol;
  m->num_nodes = 5;
  m->node_info = static_cast<elcNodeInfo *>(utl_calloc(5, sizeof(elcNodeInfo)));
  const float xy[5][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {2, 0.5f}};
  // Numbers start at 101 so that a node number can never pass for an index from 0 to 4.
  for (int i = 0; i < 5; i++)
    m->node_info[i] = {101 + i, {xy[i][0], xy[i][1], 0.25f * i}};
  m->num_fvs_per_node = 2;
  m->node_resp_code = static_cast<int *>(utl_calloc(2, sizeof(int)));
  m->node_resp_code[0] = 1;
  m->node_resp_code[1] = 2;
  m->node_resp = static_cast<elcNodeResp *>(utl_calloc(5, sizeof(elcNodeResp)));
  for (int i = 0; i < 5; i++) {
    m->node_resp[i].node_num = 101 + i;
    m->node_resp[i].real_resp = i % 2;
    m->node_resp[i].resp_value = static_cast<float *>(utl_calloc(2, sizeof(float)));
    m->node_resp[i].resp_value[0] = 0.5f * i;
    m->node_resp[i].resp_value[1] = -1.0f * i;
  }
  m->num_elems = 2;
  m->elem_info = static_cast<elcElemInfo *>(utl_calloc(2, sizeof(elcElemInfo)));
  const int q4[4] = {101, 102, 103, 104}, t3[3] = {102, 105, 103};
  // The struct holds number, type, material and node count in that order; the file puts the
  // material before the type.
  m->elem_info[0] = {7, Q4, 3, 4, static_cast<int *>(utl_calloc(4, sizeof(int))), {}, {}};
  std::memcpy(m->elem_info[0].connectivity, q4, sizeof q4);
  m->elem_info[1] = {9, T3, 1, 3, static_cast<int *>(utl_calloc(3, sizeof(int))), {}, {}};
  std::memcpy(m->elem_info[1].connectivity, t3, sizeof t3);
  m->num_fvs_per_elem = 1;
  m->elem_resp_code = static_cast<int *>(utl_calloc(1, sizeof(int)));
  m->elem_resp_code[0] = 20;
  m->elem_resp = static_cast<elcElemResp *>(utl_calloc(2, sizeof(elcElemResp)));
  for (int e = 0; e < 2; e++) {
    elcElemResp &r = m->elem_resp[e];
    r.elem_num = m->elem_info[e].elem_num;
    r.num_nodes = m->elem_info[e].num_nodes;
    r.real_resp = 1;
    r.resp_value = static_cast<float **>(utl_calloc(r.num_nodes, sizeof(float *)));
    for (int j = 0; j < r.num_nodes; j++) {
      r.resp_value[j] = static_cast<float *>(utl_calloc(1, sizeof(float)));
      // Each value tells its element and node: element 1, node 2 holds 12.
      r.resp_value[j][0] = 10.0f * e + j;
    }
  }
  m->num_crk_elems = 1;
  m->crk_elems = static_cast<int *>(utl_calloc(1, sizeof(int)));
  m->crk_elem_flags = static_cast<int *>(utl_calloc(1, sizeof(int)));
  // This is an index into elem_info, not an element number: 1 means the T3 numbered 9.
  m->crk_elems[0] = 1;
  m->crk_elem_flags[0] = 3;
  m->extrapolate = 1;
  return m;
}

std::string
written(elcHandle *m, int ascii)
{
  FILE *fp = tmpfile();
  EXPECT_EQ(mrpWrite(fp, ascii, m), 1);
  std::string s = bytes_of(fp);
  fclose(fp);
  return s;
}

// Returns the reader's status unchecked so that failures can be tested too. A failed read can
// still leave a mesh in *m, which the caller has to free.
int
read_bytes(const std::string &bytes, int ascii, elcHandle **m, bool old = false)
{
  FILE *fp = file_of(bytes);
  int ok = old ? mrpRead_vers_2_1(fp, ascii, m) : mrpRead(fp, ascii, m);
  fclose(fp);
  return ok;
}

// The counts are asserted first because the loops index both meshes by the counts of a. A failed
// ASSERT leaves only this helper, not the calling test. Both meshes need node_resp and elem_resp,
// which are read without a null check.
void
expect_same_mesh(const elcHandle *a, const elcHandle *b)
{
  ASSERT_EQ(a->num_nodes, b->num_nodes);
  ASSERT_EQ(a->num_elems, b->num_elems);
  ASSERT_EQ(a->num_fvs_per_node, b->num_fvs_per_node);
  ASSERT_EQ(a->num_fvs_per_elem, b->num_fvs_per_elem);
  ASSERT_EQ(a->num_crk_elems, b->num_crk_elems);
  EXPECT_EQ(a->extrapolate, b->extrapolate);
  EXPECT_FLOAT_EQ(a->tol, b->tol);
  for (int i = 0; i < a->num_nodes; i++) {
    EXPECT_EQ(a->node_info[i].node_num, b->node_info[i].node_num);
    EXPECT_FLOAT_EQ(a->node_info[i].coords.z, b->node_info[i].coords.z);
    EXPECT_EQ(a->node_resp[i].real_resp, b->node_resp[i].real_resp);
    for (int k = 0; k < a->num_fvs_per_node; k++)
      EXPECT_FLOAT_EQ(a->node_resp[i].resp_value[k], b->node_resp[i].resp_value[k]);
  }
  for (int e = 0; e < a->num_elems; e++) {
    EXPECT_EQ(a->elem_info[e].elem_type, b->elem_info[e].elem_type);
    EXPECT_EQ(a->elem_info[e].mat_num, b->elem_info[e].mat_num);
    ASSERT_EQ(a->elem_info[e].num_nodes, b->elem_info[e].num_nodes);
    for (int k = 0; k < a->elem_info[e].num_nodes; k++) {
      EXPECT_EQ(a->elem_info[e].connectivity[k], b->elem_info[e].connectivity[k]);
      EXPECT_FLOAT_EQ(a->elem_resp[e].resp_value[k][0], b->elem_resp[e].resp_value[k][0]);
    }
  }
  for (int c = 0; c < a->num_crk_elems; c++) {
    EXPECT_EQ(a->crk_elems[c], b->crk_elems[c]);
    EXPECT_EQ(a->crk_elem_flags[c], b->crk_elem_flags[c]);
  }
}

} // namespace

TEST(Mrp, BinaryLayoutIsFieldByFieldLittleEndian)
{
  auto *m = static_cast<elcHandle *>(utl_calloc(1, sizeof(elcHandle)));
  m->tol = 0.5f;
  m->num_nodes = 1;
  m->node_info = static_cast<elcNodeInfo *>(utl_calloc(1, sizeof(elcNodeInfo)));
  m->node_info[0] = {4, {1.0f, 2.0f, 3.0f}};
  m->num_elems = 1;
  m->elem_info = static_cast<elcElemInfo *>(utl_calloc(1, sizeof(elcElemInfo)));
  m->elem_info[0] = {8, L2, 2, 1, static_cast<int *>(utl_calloc(1, sizeof(int))), {}, {}};
  m->elem_info[0].connectivity[0] = 4;
  Bin expect;
  // The header text is followed by six integers: elements, nodes, values per node, values per
  // element, and two more that are zero here. With no values and no crack elements, the file ends
  // after the node record.
  expect.text("%+ Creator: mrpWrite() [tol=0.500000]").i(1).i(1).i(0).i(0).i(0).i(0);
  expect.i(8).i(2).i(L2).i(1).i(4); // element number, material, type, nodes, connectivity
  expect.i(4).f(1).f(2).f(3);
  std::string got = written(m, 0);
  EXPECT_EQ(got, expect.s);
  // ASCII: the same values, one a line.
  EXPECT_EQ(written(m, 1), "%+ Creator: mrpWrite() [tol=0.500000]\n1\n1\n0\n0\n0\n0\n8\n2\n1\n1\n"
                           "4\n4\n1.00000000e+00\n2.00000000e+00\n3.00000000e+00\n");
  mrpFreeRep(m);
}

TEST(Mrp, WriteReadWriteIsByteIdenticalInBothForms)
{
  for (int ascii : {0, 1}) {
    elcHandle *m = small_mesh(0.001f);
    const std::string first = written(m, ascii);
    elcHandle *back = nullptr;
    testing::internal::CaptureStdout();
    ASSERT_EQ(read_bytes(first, ascii, &back), 1) << ascii;
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_FLOAT_EQ(back->tol, 0.001f);
    // Reading builds neither the hash nor the tree; a caller who needs them makes them afterwards.
    EXPECT_EQ(back->hash_created, 0);
    EXPECT_EQ(back->kdtree_created, 0);
    expect_same_mesh(m, back);
    // Writing the copy again also covers what expect_same_mesh skips, such as the x and y
    // coordinates.
    EXPECT_EQ(written(back, ascii), first);
    mrpFreeRep(back);
    mrpFreeRep(m);
  }
}

TEST(Mrp, MeshWithoutNodesWritesCountsOnlyAndDoesNotReadBack)
{
  auto *m = static_cast<elcHandle *>(utl_calloc(1, sizeof(elcHandle)));
  std::string s = written(m, 0);
  // A four-byte length, 37 header characters and six four-byte integers make 65 bytes.
  EXPECT_EQ(s.size(), 4 + strlen("%+ Creator: mrpWrite() [tol=0.000000]") + 6 * 4);
  elcHandle *back = nullptr;
  EXPECT_EQ(read_bytes(s, 0, &back), 0);
  // The read fails but still hands back a handle, so it has to be freed.
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->node_info, nullptr);
  mrpFreeRep(back);
  mrpFreeRep(m);
}

TEST(Mrp, HeadersDecideAcceptanceAndTolerance)
{
  struct Case {
    std::string header;
    int ok;
    float tol;
  } cases[] = {
      {"%+ nodal stress results", 1, 0},
      {"%+", 1, 0},
      {"%+ Creator: mrpWrite() [tol=0.250000]", 1, 0.25f},
      {"%+ [", 1, 0},
      {"+% upside down", 0, 0},
      {"", 0, 0},
  };
  for (const Case &c : cases) {
    Bin b;
    // The smallest useful body: one element numbered 1 with the single node 5, then that node at
    // the origin. The third count asks for one value per node.
    b.text(c.header).i(1).i(1).i(1).i(0).i(0).i(0).i(1).i(0).i(L2).i(1).i(5).i(5).f(0).f(0).f(0);
    // Response code 1, then the record of node 5: its number, its real flag and the value 2.5.
    b.i(1).i(5).i(1).f(2.5f);
    elcHandle *m = nullptr;
    EXPECT_EQ(read_bytes(b.s, 0, &m), c.ok) << c.header;
    if (c.ok) {
      EXPECT_FLOAT_EQ(m->tol, c.tol) << c.header;
    }
    mrpFreeRep(m);
  }
}

TEST(Mrp, ValuesOnlyAtElementNodesAndNoValuesAtAll)
{
  Bin b;
  b.text("%+").i(1).i(1).i(0).i(3).i(0).i(0);
  b.i(1).i(0).i(L2).i(1).i(5);
  b.i(5).f(0).f(0).f(0);
  // The codes stand once, ahead of all records, whereas the old layout repeats them in each one.
  b.i(20).i(21).i(22);
  b.i(1).i(1).i(1).f(1).f(2).f(3);
  elcHandle *m = nullptr;
  testing::internal::CaptureStdout();
  ASSERT_EQ(read_bytes(b.s, 0, &m), 1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  // A count of zero node values means no node response array is allocated.
  EXPECT_EQ(m->node_resp, nullptr);
  EXPECT_EQ(m->elem_resp_code[2], 22);
  EXPECT_FLOAT_EQ(m->elem_resp[0].resp_value[0][2], 3);
  mrpFreeRep(m);

  Bin none;
  none.text("%+").i(1).i(1).i(0).i(0).i(0).i(0).i(1).i(0).i(L2).i(1).i(5).i(5).f(0).f(0).f(0);
  testing::internal::CaptureStdout();
  // m still holds the address freed above, so this call relies on mrpRead overwriting the handle
  // without looking at it.
  EXPECT_EQ(read_bytes(none.s, 0, &m), 1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "MRP has no response data or field values!\n");
  mrpFreeRep(m);
}

TEST(Mrp, OldLayoutRepeatsCodesAndHasNoCrackSection)
{
  Bin b;
  // Only four counts here: one element, two nodes, two values per node, one per element. The crack
  // count and the extrapolate flag are absent and must come out as 0.
  b.text("%+ Creator: mrpWrite() [tol=0.100000]").i(1).i(2).i(2).i(1);
  b.i(3).i(4).i(L2).i(2).i(11).i(12);
  b.i(11).f(0).f(0).f(0).i(12).f(1).f(0).f(0);
  // Node records: number, real flag, then code and value pairs.
  b.i(11).i(1).i(1).f(0.5f).i(2).f(0.25f);
  // Codes 4 and 5 differ from the 1 and 2 of the first record, so the checks below can tell which
  // record's codes were kept.
  b.i(12).i(0).i(4).f(1.5f).i(5).f(1.25f);
  // Element records: number, nodes, the codes, then the values.
  b.i(3).i(2).i(20).f(7).f(8);
  elcHandle *m = nullptr;
  testing::internal::CaptureStdout();
  ASSERT_EQ(read_bytes(b.s, 0, &m, true), 1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_FLOAT_EQ(m->tol, 0.1f);
  EXPECT_EQ(m->num_crk_elems, 0);
  EXPECT_EQ(m->extrapolate, 0);
  EXPECT_EQ(m->node_resp_code[0], 4); // the last record's codes stand
  EXPECT_EQ(m->node_resp_code[1], 5);
  EXPECT_FLOAT_EQ(m->node_resp[1].resp_value[1], 1.25f);
  EXPECT_EQ(m->elem_resp_code[0], 20);
  // Old element records carry no real flag, so the reader has to supply 1.
  EXPECT_EQ(m->elem_resp[0].real_resp, 1);
  EXPECT_FLOAT_EQ(m->elem_resp[0].resp_value[1][0], 8);
  mrpFreeRep(m);
}

TEST(Mrp, EntriesNumberedMinusOneAreLeftOutConsistently)
{
  elcHandle *m = small_mesh(0);
  m->elem_info[0].elem_num = -1; // the crack element (index 1) becomes index 0
  // Node 105 drops out although the T3 still names it in its connectivity; the read is expected to
  // succeed all the same.
  m->node_info[4].node_num = -1;
  elcHandle *back = nullptr;
  ASSERT_EQ(read_bytes(written(m, 0), 0, &back), 1);
  EXPECT_EQ(back->num_elems, 1);
  EXPECT_EQ(back->num_nodes, 4);
  EXPECT_EQ(back->elem_info[0].elem_num, 9);
  // The response of element 0 still carries number 7, so leaving it out has to follow elem_info
  // rather than the response's own number.
  EXPECT_EQ(back->elem_resp[0].elem_num, 9);
  EXPECT_EQ(back->node_resp[3].node_num, 104);
  ASSERT_EQ(back->num_crk_elems, 1);
  EXPECT_EQ(back->crk_elems[0], 0);
  EXPECT_EQ(back->crk_elem_flags[0], 3);
  mrpFreeRep(back);
  mrpFreeRep(m);
}

TEST(Mrp, BadFilesFailTheRead)
{
  elcHandle *m = small_mesh(0);
  const std::string good = written(m, 0);
  mrpFreeRep(m);
  const size_t counts = 4 + strlen("%+ Creator: mrpWrite() [tol=0.000000]");
  // Returns a copy of the good file with four bytes at the given offset replaced, lowest byte
  // first. The cast to unsigned keeps the shifts well defined for -2.
  auto with_int = [&](size_t at, int v) {
    std::string s = good;
    for (int k = 0; k < 4; k++)
      s[at + k] = static_cast<char>(static_cast<uint32_t>(v) >> (8 * k));
    return s;
  };
  // Skips the six four-byte counts. Within an element record the number is at +0, the material at
  // +4, the type at +8 and the node count at +12.
  const size_t elem0 = counts + 24;
  // Each case spoils one thing in an otherwise good file. The last eight bytes are the crack
  // element's index and flag, so writing 2 there points past the two elements, whose indices are 0
  // and 1.
  struct Case {
    const char *what;
    std::string bytes;
  } cases[] = {
      {"cut short", good.substr(0, good.size() - 3)},
      {"no elements", with_int(counts, 0)},
      {"negative node count", with_int(counts + 4, -2)},
      {"too many node values", with_int(counts + 8, 16)},
      {"more elements than the file holds", with_int(counts, 1 << 28)},
      {"element type out of range", with_int(elem0 + 8, 20)},
      {"element of 28 nodes", with_int(elem0 + 12, 28)},
      {"crack element out of range", with_int(good.size() - 8, 2)},
      {"header longer than 80", with_int(0, 81)},
  };
  for (const Case &c : cases) {
    elcHandle *back = nullptr;
    testing::internal::CaptureStdout();
    EXPECT_EQ(read_bytes(c.bytes, 0, &back), 0) << c.what;
    std::string out = testing::internal::GetCapturedStdout();
    // Only the truncated file has its message fixed; the other cases just have to fail. The
    // std::string makes this compare text instead of pointers.
    if (std::string(c.what) == "cut short") {
      EXPECT_EQ(out, "ioREAD macro failed in mrpRead().\n");
    }
    mrpFreeRep(back);
  }
  // An ASCII header line of more than 79 characters.
  elcHandle *back = nullptr;
  // Two characters and 80 more give a line of 82, with no length in front as the binary form has.
  EXPECT_EQ(read_bytes("%+" + std::string(80, 'x') + "\n1\n1\n0\n0\n0\n0\n", 1, &back), 0);
  mrpFreeRep(back);
}

TEST(Mrp, FailedWriteIsReported)
{
  // On Linux this device opens normally but fails writes for lack of space. The mesh is small
  // enough to fit in a usual stdio buffer, so the error appears only on flushing, which mrpWrite
  // must do before it reports success.
  FILE *full = fopen("/dev/full", "w");
  if (!full)
    GTEST_SKIP() << "no /dev/full";
  elcHandle *m = small_mesh(0);
  testing::internal::CaptureStdout();
  EXPECT_EQ(mrpWrite(full, 0, m), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "ioWRITE macro failed in mrpWrite().\n");
  fclose(full);
  mrpFreeRep(m);
}
