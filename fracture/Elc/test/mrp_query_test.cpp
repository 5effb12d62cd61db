/*
 * Checks that a mesh saved to a file and loaded again answers point queries bit for bit like the
 * mesh it came from, then pins down the small lookup, naming, message and line-reading helpers.
 * The round trip starts from a raw mesh whose connectivity holds node numbers, turns it into bytes
 * in both forms, and only then hashes it and builds its tree. Each copy read back goes through the
 * same two steps and receives the same pseudo-random points, so results can be compared by
 * position.
 */
#include "Elc/elc_sup.h"
#include "Elc/mrp.h"
#include "Elc/test/elc_mixed_mesh.h"
#include "Gas/gas_mrp.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Pos/pos.h"
#include "Utl/utl_mm.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The mixed mesh with node numbers back in its connectivity and values at the element nodes
// as well, as a file holds it.
elcHandle *
raw_mesh(uint32_t seed)
{
  elc_test::MixedMeshOptions opt;
  opt.n = 3;
  opt.seed = seed;
  elcHandle *m = elc_test::mixed_mesh(opt);
  m->num_fvs_per_elem = 2;
  m->elem_resp_code = static_cast<int *>(utl_calloc(2, sizeof(int)));
  m->elem_resp_code[0] = SIGMA_XX;
  m->elem_resp_code[1] = SIGMA_YY;
  m->elem_resp = static_cast<elcElemResp *>(utl_calloc(m->num_elems, sizeof(elcElemResp)));
  for (int e = 0; e < m->num_elems; e++) {
    elcElemInfo &ei = m->elem_info[e];
    elcElemResp &r = m->elem_resp[e];
    r.elem_num = ei.elem_num;
    r.num_nodes = ei.num_nodes;
    r.real_resp = 1;
    r.resp_value = static_cast<float **>(utl_calloc(ei.num_nodes, sizeof(float *)));
    for (int k = 0; k < ei.num_nodes; k++) {
      r.resp_value[k] = static_cast<float *>(utl_calloc(2, sizeof(float)));
      r.resp_value[k][0] = 0.5f * e + k;
      r.resp_value[k][1] = m->node_info[ei.connectivity[k]].coords.z * 3 - e;
      // Replaces the node index with the node's number. This has to follow the coordinate lookup
      // above, which still uses the entry as an index into node_info.
      ei.connectivity[k] = m->node_info[ei.connectivity[k]].node_num;
    }
    ei.min = ei.max = {0, 0, 0};
  }
  m->tol = 0.05f;
  return m;
}

struct QueryResult {
  int found;
  float fval[5];
};

std::vector<QueryResult>
run_queries(elcHandle *m, uint32_t seed, int n)
{
  std::vector<QueryResult> out;
  uint32_t s = seed;
  for (int q = 0; q < n; q++) {
    float p[3];
    for (float &v : p) {
      // One xorshift step. The seed must be nonzero, since zero maps to itself and would make all
      // points equal.
      s ^= s << 13;
      s ^= s >> 17;
      s ^= s << 5;
      // The remainder runs from 0 to 99999, so coordinates go from -0.2 to just under 3.2; a
      // remainder of 50000 gives 1.5.
      v = -0.2f + 3.4f * static_cast<float>(s % 100000) / 100000.0f;
    }
    QueryResult r{};
    // Passed by address, so each query gets a fresh copy and starts from the mesh's own tolerance.
    float tol = m->tol;
    r.found = mrpQuery(m, {p[0], p[1], p[2]}, &tol, r.fval, 0, q % 2);
    out.push_back(r);
  }
  return out;
}

std::string
written(elcHandle *m, int ascii)
{
  FILE *fp = tmpfile();
  EXPECT_EQ(mrpWrite(fp, ascii, m), 1);
  std::string bytes;
  rewind(fp);
  // An int keeps EOF distinct from a data byte of 0xFF, which binary output may contain.
  for (int c; (c = fgetc(fp)) != EOF;)
    bytes.push_back(static_cast<char>(c));
  fclose(fp);
  return bytes;
}

elcHandle *
read_back(const std::string &bytes, int ascii)
{
  FILE *fp = tmpfile();
  fwrite(bytes.data(), 1, bytes.size(), fp);
  rewind(fp);
  elcHandle *m = nullptr;
  EXPECT_EQ(mrpRead(fp, ascii, &m), 1);
  fclose(fp);
  return m;
}

class MrpQuery : public testing::Test {
protected:
  void SetUp() override
  {
    utl_free(utl_malloc(1));
    elc_Init();
    gbl_vldrcurr(CLR_SHELL_TOPOLOGY, 0, 0);
  }
};

} // namespace

TEST_F(MrpQuery, AMeshReadBackAnswersQueriesAsTheOriginal)
{
  elcHandle *orig = raw_mesh(99);
  // Both forms are taken before hashing, so the bytes describe the raw mesh.
  const std::string bin = written(orig, 0), text = written(orig, 1);
  ASSERT_EQ(gas_HashMRP(&orig), gasTrue);
  gas_KDTreeMRP(orig);
  const std::vector<QueryResult> want = run_queries(orig, 31, 1000);
  int found = 0;
  for (const QueryResult &r : want)
    found += r.found;
  // Guards against an empty success: if few points were found, hardly any values would be compared
  // below.
  EXPECT_GT(found, 600);
  for (int ascii : {0, 1}) {
    SCOPED_TRACE(ascii ? "ascii" : "binary");
    elcHandle *back = read_back(ascii ? text : bin, ascii);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->tol, 0.05f);
    ASSERT_EQ(gas_HashMRP(&back), gasTrue);
    gas_KDTreeMRP(back);
    const std::vector<QueryResult> got = run_queries(back, 31, 1000);
    for (size_t q = 0; q < want.size(); q++) {
      ASSERT_EQ(got[q].found, want[q].found) << q;
      if (want[q].found) {
        // Compares bits rather than values, so even 0.0 against -0.0 counts as a difference.
        EXPECT_EQ(std::memcmp(got[q].fval, want[q].fval, sizeof want[q].fval), 0) << q;
      }
    }
    mrpFreeRep(back);
  }
  mrpFreeRep(orig);
}

TEST_F(MrpQuery, CodesIndicesNamesAndMessages)
{
  elcHandle *m = raw_mesh(5);
  m->num_fvs_per_node = 3;
  for (int k = 0; k < 3; k++)
    m->node_resp_code[k] = DISPL_X + k;
  m->elem_resp_code[0] = SIGMA_XX;
  m->elem_resp_code[1] = SIGMA_YY;
  int codes[5] = {};
  ASSERT_EQ(mrpRespCodes(m, codes), 5);
  // Node codes come first, then element codes, in the order they are stored.
  const int want[5] = {1, 2, 3, 20, 21};
  for (int k = 0; k < 5; k++)
    EXPECT_EQ(codes[k], want[k]);

  int idx = -1;
  const int last = m->num_elems - 1;
  ASSERT_EQ(mrpElemIndex(m, m->elem_info[last].elem_num, &idx), 1);
  EXPECT_EQ(idx, last);
  // A sentinel: a failed lookup must leave the caller's index as it was.
  idx = -7;
  EXPECT_EQ(mrpElemIndex(m, 999999, &idx), 0);
  EXPECT_EQ(idx, -7);

  double disp[3] = {9, 9, 9};
  int real = -1;
  // With the real flag cleared, the node's coordinates come back in place of the 9s, and the flag
  // is passed on as 0.
  m->node_resp[2].real_resp = 0;
  mrpNodeDisp(m, 2, disp, &real);
  EXPECT_EQ(real, 0);
  EXPECT_EQ(disp[0], m->node_info[2].coords.x);
  EXPECT_EQ(disp[2], m->node_info[2].coords.z);
  mrpFreeRep(m);

  struct Name {
    const char *name;
    int code;
  } names[] = {
      {"SIGMA_XX", 20},  {"TEMPERATURE", 200},       {"NO_RESP", -1}, {"B20", 10}, {"T4", 18},
      {"NO_ELEMENT", 0}, {"bogus", MRP_UNKNOWN_CODE}};
  for (const Name &n : names)
    EXPECT_EQ(string_to_code(n.name), n.code) << n.name;

  testing::internal::CaptureStdout();
  EXPECT_EQ(mrpError("mrpRead", "bad header"), 0);
  EXPECT_EQ(
      testing::internal::GetCapturedStdout(),
      "\nError occurred in mrp-package, routine: mrpRead().\n\tFailing message: bad header.\n");

  FILE *fp = tmpfile();
  // Blank lines and lines starting with # are passed over, while returned lines keep their
  // newline; the end of the file gives 0.
  fputs("\n# comment\n\nfirst line\n#x\nsecond\n", fp);
  rewind(fp);
  char buf[64];
  ASSERT_NE(_getline(buf, sizeof buf, fp), 0);
  EXPECT_STREQ(buf, "first line\n");
  ASSERT_NE(_getline(buf, sizeof buf, fp), 0);
  EXPECT_STREQ(buf, "second\n");
  EXPECT_EQ(_getline(buf, sizeof buf, fp), 0);
  fclose(fp);
}
