/*
 * Checks the response-code tables against one another, and the texts pos_RespString returns
 * against those expected. Two tests deal with the texts: one goes through the code table and a set
 * of sample codes, the other shows what a later call does to an earlier result. The other two go
 * through the descriptor rows and the index tables that place a code inside a row. Name lists end
 * in a null pointer, so their lengths are counted, and names are turned back into codes through
 * resp_code_table.
 */
#include "Pos/pos_sup.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

namespace {

int
list_length(const char *const *names)
{
  int n = 0;
  while (names[n])
    n++;
  return n;
}

int
code_of(const char *name)
{
  for (const PosRespCodeTable &row : resp_code_table)
    if (std::strcmp(row.resp, name) == 0)
      return row.resp_code;
  // ADD_FAILURE records the failure without leaving the function, so a value must still be
  // returned.
  ADD_FAILURE() << "no code named " << name;
  return -999;
}

} // namespace

TEST(PosSup, EveryCodeHasItsTextsAndOtherCodesReadBad)
{
  // Short texts equal the names except for the two the table renames; long texts are
  // checked through a sample, and every code must have one distinct from the bad-code text.
  ASSERT_EQ(num_resp_code_table, 62);
  std::set<int> codes;
  for (const PosRespCodeTable &row : resp_code_table) {
    // The second member is false when the code is already in the set, so a duplicate code is
    // reported with its name.
    EXPECT_TRUE(codes.insert(row.resp_code).second) << row.resp;
    std::string expect = row.resp;
    if (row.resp_code == VON_MISES)
      expect = "vonMises";
    else if (row.resp_code == TEMPERATURE)
      expect = "TEMP";
    else if (row.resp_code == ALL_RESP)
      expect = "Bad response code given";
    EXPECT_EQ(pos_RespString(row.resp_code, posFalse), expect);
    const std::string long_text = pos_RespString(row.resp_code, posTrue);
    EXPECT_FALSE(long_text.empty());
    if (row.resp_code != ALL_RESP) {
      EXPECT_NE(long_text, "Bad response code given") << row.resp;
    }
  }
  // Valid codes have gaps: 0 and 16 read bad while 41, 47, 105 and 200 have texts, and -1 has a
  // text of its own.
  struct Case {
    int code;
    const char *short_text, *long_text;
  } cases[] = {
      {-1, "NO_RESP", "No response code given"},
      {0, "Bad response code given", "Bad response code given"},
      {16, "Bad response code given", "Bad response code given"},
      {999, "Bad response code given", "Bad response code given"},
      {47, "vonMises", "von Mises Stress"},
      {200, "TEMP", "Temperature"},
      {41, "TRACT_SHEAR_PARL", "Component of surface traction parallel with line"},
      {105, "USUM", "Sum of Displacement"},
  };
  for (const Case &c : cases) {
    EXPECT_STREQ(pos_RespString(c.code, posFalse), c.short_text) << c.code;
    EXPECT_STREQ(pos_RespString(c.code, posTrue), c.long_text) << c.code;
  }
  for (int i = 0; i < 62; i++)
    EXPECT_STREQ(resp_code_list[i], resp_code_table[i].resp);
  // The name list has one entry more than the table, the closing null.
  EXPECT_EQ(resp_code_list[62], nullptr);
}

TEST(PosSup, TheTextIsReplacedByTheNextCall)
{
  const char *first = pos_RespString(DISPL_X, posFalse);
  const char *second = pos_RespString(COD, posTrue);
  // On char pointers EXPECT_EQ compares addresses: both calls return the same buffer, so a caller
  // needing two texts must copy the first.
  EXPECT_EQ(first, second);
  EXPECT_STREQ(first, "Normal displacement on crack surface");
}

TEST(PosTables, ListsCodesAndDescriptorRowsAgree)
{
  const posRespDesc *tables[] = {posRespData, posRespDefCon, posRespLP, posNodeRespData,
                                 posElemRespData};
  // Rows 3 and 4 both have type 4, so a row number is not an analysis type.
  const int types[5] = {0, 1, 2, 4, 4};
  for (const posRespDesc *t : tables) {
    for (int row = 0; row < 5; row++) {
      EXPECT_EQ(t[row].anal_type, types[row]);
      const int len = list_length(t[row].responses);
      // A row counts at most its list: the point layouts leave out the trailing names.
      EXPECT_LE(t[row].num_responses, len);
      // Runs over the whole list rather than num_responses, so the codes of the trailing names are
      // checked too.
      for (int i = 0; i < len; i++)
        EXPECT_EQ(t[row].resp_code[i], code_of(t[row].responses[i])) << t[row].responses[i];
    }
    EXPECT_EQ(t[4].num_responses, t[3].num_responses);
    EXPECT_EQ(t[4].responses, t[3].responses);
    EXPECT_EQ(t[4].resp_code, t[3].resp_code);
  }
  struct Len {
    const char *const *names;
    int n;
  } lens[] = {{posBEM, 25},    {posBEMDefCon, 22},  {posBEMNode, 3},   {posBEMElem, 18},
              {posFEM, 18},    {posSTAGS, 20},      {posSTAGSNode, 6}, {posSTAGSElem, 14},
              {posABAQUS, 13}, {posABAQUSNode, 13}, {posABAQUSElem, 1}};
  for (const Len &l : lens)
    EXPECT_EQ(list_length(l.names), l.n);
  // Rows whose count is the whole list.
  EXPECT_EQ(posRespLP[0].num_responses, list_length(posRespLP[0].responses));
  EXPECT_EQ(posRespDefCon[0].num_responses, list_length(posRespDefCon[0].responses));
  for (int row = 0; row < 3; row++)
    EXPECT_EQ(posNodeRespData[row].num_responses, list_length(posNodeRespData[row].responses));
  for (int row = 0; row < 5; row++) {
    EXPECT_EQ(posNumNodeResp[row].num_resp, posNodeRespData[row].num_responses);
    EXPECT_EQ(posNumElemResp[row].num_resp, posElemRespData[row].num_responses);
    EXPECT_EQ(posNumNodeResp[row].anal_type, types[row]);
  }
}

TEST(PosTables, IndexTablesPointInsideTheirLayouts)
{
  // The index tables carry no length of their own, so their sizes are given here, by row.
  const int counts[5] = {24, 17, 19, 12, 12};
  for (int row = 0; row < 5; row++) {
    ASSERT_EQ(posNodeRespIndex[row].anal_type, posRespData[row].anal_type);
    const posRespDesc &lp = posRespLP[row];
    std::set<int> listed(lp.resp_code, lp.resp_code + list_length(lp.responses));
    std::set<int> seen;
    for (int i = 0; i < counts[row]; i++) {
      const PosRespCodeIndex &p = posNodeRespIndex[row].resp_index[i];
      EXPECT_TRUE(seen.insert(p.resp_code).second);
      EXPECT_TRUE(listed.count(p.resp_code)) << row << " " << p.resp_code;
      EXPECT_GE(p.index, 0);
      EXPECT_LT(p.index, posRespData[row].num_responses) << row << " " << p.resp_code;
    }
  }
  EXPECT_EQ(posNodeRespIndex[3].resp_index, posNodeRespIndex[4].resp_index);
  // Stored node values first, then the element-node values from position 0 again.
  EXPECT_EQ(posBEMRespIndex[3].resp_code, TRACT_X);
  EXPECT_EQ(posBEMRespIndex[3].index, 0);
  // The restart falls at entry 6, the length of posSTAGSNode, as it falls at entry 3 for the three
  // names of posBEMNode.
  EXPECT_EQ(posSTAGSRespIndex[6].resp_code, RES_NUU);
  EXPECT_EQ(posSTAGSRespIndex[6].index, 0);
}
