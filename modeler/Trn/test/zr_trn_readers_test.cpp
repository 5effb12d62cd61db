// The mesh readers: ABAQUS decks and I-DEAS universal files, hand-made, written by Gmsh and
// written by other programs, each translated mesh checked as a closed boundary shell.
#include "trn_mesh_check.h"

#include "Trn/zr_trn.h"

#include "Utl/utl_mm.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace trntest;

namespace {

// The result starts at -1, which is neither the 1 the tests expect for a translated mesh nor the 0
// they expect for a refusal, so a run that never stored a result cannot pass as either.
struct ReaderRun {
  int result = -1;
  std::string conn; ///< what the reader wrote
  std::string out;  ///< its standard output
};

// Feeds the text to a reader through one temporary file and collects what it writes in another, so
// a test can state a whole deck as a string. The conn text is returned whatever the result is;
// this is how the refusal tests can check that nothing was written before the reader gave up.
ReaderRun
run_reader(TrnConnReader reader, const std::string &text)
{
  ReaderRun r;
  FILE *in = std::tmpfile();
  FILE *out = std::tmpfile();
  std::fwrite(text.data(), 1, text.size(), in);
  // The write left the position at the end of the file, so without the rewind the reader would see
  // an empty deck.
  std::rewind(in);
  // Text still buffered from earlier output must leave before the capture starts, otherwise it
  // would be counted as the reader's own.
  std::fflush(stdout);
  testing::internal::CaptureStdout();
  r.result = reader(in, out);
  std::fflush(stdout);
  r.out = testing::internal::GetCapturedStdout();
  // The stream was last used for writing and is read next; the C library requires a flush or a
  // repositioning between the two.
  std::fflush(out);
  std::rewind(out);
  // The character is kept in an int so that EOF stays distinct from a data byte of value 255.
  for (int c; (c = std::fgetc(out)) != EOF;)
    r.conn += static_cast<char>(c);
  std::fclose(in);
  std::fclose(out);
  return r;
}

// The unit cube: nodes 1 to 4 run round the base at z = 0, and 5 to 8 lie above them in the same
// order. Other tests append element blocks to this text, so it has to end with a line break.
const std::string kAbaqusNodes = "*NODE\n1, 0, 0, 0\n2, 1, 0, 0\n3, 1, 1, 0\n4, 0, 1, 0\n"
                                 "5, 0, 0, 1\n6, 1, 0, 1\n7, 1, 1, 1\n8, 0, 1, 1\n";

// The same two elements are given in both orders. A conn header holds the element count, the node
// count and the largest node label; a fourth number, 2, follows when the shell block comes last in
// the deck.
TEST(TrnAbaqus, ShellFlagFollowsTheLastElementKeyword)
{
  const std::string brick = "*ELEMENT, TYPE=C3D8R, ELSET=B\n1, 1, 2, 3, 4, 5, 6, 7, 8\n";
  const std::string quad = "*ELEMENT, TYPE=S4R, ELSET=S\n2, 1, 2, 3, 4\n";
  const ReaderRun solid_last = run_reader(Trn_AbaqusToConn, kAbaqusNodes + quad + brick);
  ASSERT_EQ(solid_last.result, 1) << solid_last.out;
  EXPECT_EQ(header_of(solid_last.conn), "2 8 8");
  const ReaderRun shell_last = run_reader(Trn_AbaqusToConn, kAbaqusNodes + brick + quad);
  EXPECT_EQ(header_of(shell_last.conn), "2 8 8 2");
  // The brick given as 1 2 3 4 5 6 7 8 is written with both of its rings turned round, 1 4 3 2 and
  // 5 8 7 6, while the quadrilateral on the next line keeps its order.
  EXPECT_NE(solid_last.conn.find("1 8 1 4 3 2 5 8 7 6\n"), std::string::npos);
  EXPECT_NE(solid_last.conn.find("2 4 1 2 3 4\n"), std::string::npos);
}

TEST(TrnAbaqus, NodeKeywordsAndShortNodeLines)
{
  const std::string deck = "*Heading\n** a comment\n*node, nset=a\n1, 0, 0, 0\n2, 1, 0\n"
                           "*Node\n3, 0, 1, 0\n4, 0, 0, 1\n"
                           "*Element, type=C3D4, elset=e\n1, 1, 2, 3, 4\n"
                           "*STEP\n*STATIC\n*NODE PRINT, NSET=a\nU\n*NODE FILE\nRF\n"
                           "*NODE OUTPUT\n7, 8, 9\n*END STEP\n";
  const ReaderRun r = run_reader(Trn_AbaqusToConn, deck);
  ASSERT_EQ(r.result, 1) << r.out;
  const ConnMesh m = parse_conn(r.conn);
  EXPECT_EQ(m.header, (std::vector<int>{1, 4, 4}));
  ASSERT_EQ(m.xyz.size(), 4u);
  // Node 2 is given with two coordinates, so its z has to come out as zero rather than as a
  // leftover of the previous line.
  EXPECT_EQ(m.xyz.at(2)[2], 0.0);
  EXPECT_EQ(m.xyz.at(2)[0], 1.0);
  // The tetrahedron on the three unit axes has volume 1/6; a wrong sign here would mean faces that
  // point inwards.
  EXPECT_NEAR(expect_closed_shell(r.conn), 1.0 / 6.0, 1e-15);
}

// Two ten-node tetrahedra share the face 2 3 4 together with its mid-side nodes 12, 16 and 15. The
// deck is given once with each element on one line and once with lines that end in a comma and go
// on in the next; both must give the same conn text.
TEST(TrnAbaqus, TenNodeTetrahedraOnOneLineOrContinued)
{
  const std::string nodes = "*NODE\n1,0,0,0\n2,1,0,0\n3,0,1,0\n4,0,0,1\n5,1,1,1\n"
                            "11,.5,0,0\n12,.5,.5,0\n13,0,.5,0\n14,0,0,.5\n15,.5,0,.5\n"
                            "16,0,.5,.5\n17,1,.5,.5\n18,.5,1,.5\n19,.5,.5,1\n";
  const std::string one_line = "*ELEMENT, TYPE=C3D10\n1, 1, 2, 3, 4, 11, 12, 13, 14, 15, 16\n"
                               "2, 2, 3, 4, 5, 12, 16, 15, 17, 18, 19\n";
  const std::string continued = "*ELEMENT, TYPE=C3D10\n1, 1, 2, 3, 4, 11, 12, 13,\n"
                                "14, 15, 16\n2, 2, 3, 4, 5, 12, 16, 15,\n17, 18, 19\n";
  const ReaderRun a = run_reader(Trn_AbaqusToConn, nodes + one_line);
  const ReaderRun b = run_reader(Trn_AbaqusToConn, nodes + continued);
  ASSERT_EQ(a.result, 1) << a.out;
  EXPECT_EQ(a.conn, b.conn);
  // There are 14 nodes, but their labels jump from 5 to 11 and end at 19, so the second and third
  // header numbers differ and show that labels are kept, not renumbered.
  EXPECT_EQ(header_of(a.conn), "2 14 19");
  // The number after the element label is 4, the count of corners, although ten nodes follow it.
  EXPECT_NE(a.conn.find("1 4 1 2 3 4 11 12 13 14 15 16\n"), std::string::npos);
  expect_closed_shell(a.conn);
}

// Each deck breaks one thing, and the reader must return 0, leave the output empty and name the
// cause. In the case cut short, the trailing comma promises more nodes, but a keyword comes next,
// so four of the eight are known.
TEST(TrnAbaqus, RefusedDecksWriteNothing)
{
  const struct {
    const char *what;
    std::string deck;
    const char *message;
  } cases[] = {
      {"unsupported solid", kAbaqusNodes + "*ELEMENT, TYPE=C3D15\n1, 1, 2, 3, 4, 5, 6, 7, 8\n",
       "element type C3D15 is not supported (1 data lines)"},
      {"only other types", kAbaqusNodes + "*ELEMENT, TYPE=T3D2\n1, 1, 2\n",
       "no element of a supported type (found T3D2)"},
      {"missing node", "*NODE\n1,0,0,0\n*ELEMENT,TYPE=C3D4\n1,1,2,3,4\n", "element 1 uses node 2"},
      {"element cut short", kAbaqusNodes + "*ELEMENT, TYPE=C3D8\n1, 1, 2, 3, 4,\n*END\n",
       "has 4 of 8 nodes"},
      {"bad node line", "*NODE\n1, x, 0, 0\n", "no node number and coordinates"},
      {"bad element value", kAbaqusNodes + "*ELEMENT, TYPE=C3D4\n1, 1, 2, 3, four\n",
       "unreadable element data"},
      {"empty deck", "", "no element of a supported type"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    const ReaderRun r = run_reader(Trn_AbaqusToConn, c.deck);
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(r.conn, "");
    // The message is searched for as a part of the output, so the reader may print other lines
    // around it.
    EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
  }
}

// Node and element counts of an ABAQUS deck counted line by line: data lines of *NODE blocks,
// and element starts (lines that do not continue a previous line) of *ELEMENT blocks.
std::pair<int, int>
count_abaqus(const std::string &text)
{
  std::istringstream in(text);
  std::string line, block;
  int nodes = 0, elems = 0;
  bool continues = false;
  while (std::getline(in, line)) {
    // The carriage return of a DOS line ending has to go first, because it would hide a trailing
    // comma and make a line of blanks look filled.
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    // Comments and blank lines are passed over without touching the state, so one of them between
    // two parts of an element does not break the continuation. After this test the line has at
    // least one non-blank character, which the later look at its last character needs.
    if (line.rfind("**", 0) == 0 || line.find_first_not_of(" ") == std::string::npos)
      continue;
    if (line[0] == '*') {
      std::string u = line;
      for (char &ch : u)
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
      // The keyword is taken up to the first comma, in capitals, and compared whole: *Node, nset=a
      // gives *NODE and counts, whereas *NODE PRINT stays different and does not.
      block = u.substr(0, u.find(','));
      continues = false;
      continue;
    }
    if (block == "*NODE")
      ++nodes;
    if (block == "*ELEMENT") {
      // The flag still describes the previous line here; it has to be used before it is set anew
      // below.
      elems += continues ? 0 : 1;
      const size_t last = line.find_last_not_of(" ");
      int values = 0;
      for (char ch : line)
        values += ch == ',';
      continues = line[last] == ',' && values < 10;
    }
  }
  return {nodes, elems};
}

// One box meshed with four element types, so node orders of linear and quadratic tetrahedra,
// bricks and wedges are each held to the same volume of 2. The header counts are compared with
// those of count_abaqus.
TEST(TrnAbaqus, GmshBoxesAreClosedShellsOfTheBoxVolume)
{
  for (const char *name : {"box_c3d4.inp", "box_c3d10.inp", "box_c3d8.inp", "box_c3d6.inp"}) {
    SCOPED_TRACE(name);
    const std::string deck = slurp(std::string(ZR_TRN_TEST_DATA) + "/gmsh/" + name);
    // A missing or unreadable data file should stop here, not show up later as a refused deck.
    ASSERT_FALSE(deck.empty());
    const ReaderRun r = run_reader(Trn_AbaqusToConn, deck);
    ASSERT_EQ(r.result, 1) << r.out;
    const ConnMesh m = parse_conn(r.conn);
    const auto [nodes, elems] = count_abaqus(deck);
    EXPECT_EQ(m.header[0], elems);
    EXPECT_EQ(m.header[1], nodes);
    EXPECT_NEAR(expect_closed_shell(r.conn), 2.0, 2e-12);
  }
}

// These files are optional, so the test is skipped when their folder is absent. An element count
// of 0 in the table marks a deck that must be refused, and for those the refusal text is checked
// instead of the counts.
TEST(TrnAbaqus, DecksOfOtherPrograms)
{
  if (!std::filesystem::exists(std::string(ZR_TRN_SHARED_DATA)))
    GTEST_SKIP() << "no files of other programs beside the checkout";
  // Counts from the folder's README; a refused deck names what it cannot take.
  const struct {
    const char *file;
    int nodes, elems; // 0 0: refused
    bool solid;
    const char *refusal;
  } cases[] = {
      {"beam8p.inp", 425, 256, true, ""},
      {"box_static.inp", 280, 129, true, ""},
      {"ccx_cantilever_ele_quad4.inp", 27, 16, false, ""},
      {"ccx_cantilever_ele_quad8.inp", 0, 0, false, "(found S8)"},
      {"gmsh3.inp", 0, 0, false, "(found CPS3, T3D2)"},
      {"unv2ccx_default.inp", 0, 0, false, "element type C3D15 is not supported"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.file);
    const std::string deck = slurp(std::string(ZR_TRN_SHARED_DATA) + "/abaqus/" + c.file);
    ASSERT_FALSE(deck.empty());
    const ReaderRun r = run_reader(Trn_AbaqusToConn, deck);
    if (c.elems == 0) {
      EXPECT_EQ(r.result, 0);
      EXPECT_EQ(r.conn, "");
      EXPECT_NE(r.out.find(c.refusal), std::string::npos) << r.out;
      continue;
    }
    ASSERT_EQ(r.result, 1) << r.out;
    const ConnMesh m = parse_conn(r.conn);
    EXPECT_EQ(m.header[0], c.elems);
    EXPECT_EQ(m.header[1], c.nodes);
    if (c.solid) {
      // The volumes are not known beforehand; a positive one still shows that the faces point
      // outwards.
      EXPECT_GT(expect_closed_shell(r.conn), 0.0);
    } else {
      // A surface mesh encloses nothing, so the closed shell check does not apply. Instead the
      // header must carry its fourth number, and the conn text is translated as a shell that has
      // to give one patch for each element.
      EXPECT_EQ(m.header.size(), 4u);
      const ShellRun s = run_shell(r.conn);
      EXPECT_EQ(s.result, 1) << s.out;
      EXPECT_EQ(s.desc.num_patches, c.elems);
    }
  }
}

// ---- I-DEAS universal files

std::string
unv_node(int label, const char *xyz)
{
  return std::to_string(label) + "         1         1        11\n" + xyz + "\n";
}

// The rod has an extra record before its node labels. A reader that did not step over it would
// take 0 1 1 for the nodes and lose its place in the records that follow. The rod and the triangle
// are reported but left out of the mesh, which leaves one brick.
TEST(TrnUniv, ExponentsLargeLabelsAndSkippedRecords)
{
  // A brick of large labels, after a dataset of no interest, a rod with its beam record and a
  // shell triangle; coordinates written with D exponents.
  const int b = 30001;
  std::string nodes;
  const char *xyz[8] = {"0.0D+00 0.0D+00 0.0D+00", "1.0D+00 0.0D+00 0.0D+00",
                        "1.0D+00 1.0D+00 0.0D+00", "0.0D+00 1.0D+00 0.0D+00",
                        "0.0D+00 0.0D+00 5.0D-01", "1.0D+00 0.0D+00 5.0D-01",
                        "1.0D+00 1.0D+00 5.0D-01", "0.0D+00 1.0D+00 5.0D-01"};
  for (int k = 0; k < 8; ++k)
    nodes += unv_node(b + k, xyz[k]);
  std::string ids;
  for (int k = 0; k < 8; ++k)
    ids += std::to_string(b + k) + " ";
  const std::string file = "    -1\n   164\n  1 SI\n  1.0 1.0 1.0\n    -1\n"
                           "    -1\n  2411\n" +
                           nodes +
                           "    -1\n"
                           "    -1\n  2412\n"
                           "  7 11 2 1 7 2\n  0 1 1\n  30001 30002\n"
                           "  8 41 2 1 7 3\n  30001 30002 30003\n"
                           "  20000 115 2 1 7 8\n" +
                           ids + "\n    -1\n";
  const ReaderRun r = run_reader(Trn_UnivToConn, file);
  ASSERT_EQ(r.result, 1) << r.out;
  const ConnMesh m = parse_conn(r.conn);
  // One element, eight nodes, and 30001 + 7 = 30008 as the largest label.
  EXPECT_EQ(m.header, (std::vector<int>{1, 8, 30008}));
  EXPECT_NE(r.conn.find("20000 8 30001 30004 30003 30002 30005 30008 30007 30006\n"),
            std::string::npos);
  EXPECT_EQ(m.xyz.at(30005)[2], 0.5);
  EXPECT_NE(r.out.find("Found element type 11\n"), std::string::npos);
  EXPECT_NE(r.out.find("Found element type 41\n"), std::string::npos);
  // The height is 5.0D-01, so the volume is 1 x 1 x 0.5; a parser that stopped at the D would read
  // a height of 5.
  EXPECT_NEAR(expect_closed_shell(r.conn), 0.5, 1e-15);
}

// The first three files end before the closing -1, each at a different depth: in a skipped
// dataset, between the two records of a node, and within the labels of an element. The last two
// are complete but hold no usable solid, one having a shell element alone and the other naming
// nodes that are never defined.
TEST(TrnUniv, TruncatedAndEmptyFilesAreRefused)
{
  const struct {
    const char *what;
    std::string text;
    const char *message;
  } cases[] = {
      {"inside another dataset", "    -1\n   164\n  1 SI\n", "ends inside dataset 164"},
      {"inside the nodes", "    -1\n  2411\n  1 1 1 11\n", "node 1 has no coordinate record"},
      {"inside an element", "    -1\n  2412\n  1 111 2 1 7 4\n  1 2\n",
       "element 1 lacks node 3 of 4"},
      {"no solids", "    -1\n  2412\n  1 41 2 1 7 3\n 1 2 3\n    -1\n", "no solid element"},
      {"element without nodes", "    -1\n  2412\n  1 111 2 1 7 4\n 1 2 3 4\n    -1\n",
       "element 1 uses node 1"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    const ReaderRun r = run_reader(Trn_UnivToConn, c.text);
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(r.conn, "");
    EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
  }
}

// Node count of dataset 2411 and the solid elements of dataset 2412, counted by the test.
std::pair<int, int>
count_unv(const std::string &text, int *solids_out)
{
  std::istringstream in(text);
  std::vector<std::vector<long>> recs;
  std::string line;
  int nodes = 0, solids = 0;
  int dataset = 0;
  bool after_delim = false;
  while (std::getline(in, line)) {
    std::istringstream l(line);
    std::vector<std::string> w;
    for (std::string s; l >> s;)
      w.push_back(s);
    if (w.size() == 1 && w[0] == "-1") {
      if (dataset)
        dataset = 0;
      else
        after_delim = true;
      continue;
    }
    if (after_delim) {
      dataset = std::stoi(w[0]);
      after_delim = false;
      continue;
    }
    // The label record of a node has four words and the coordinate record three, so the word count
    // tells them apart and each node is counted once.
    if (dataset == 2411 && w.size() == 4 && w[0].find('.') == std::string::npos)
      ++nodes;
    // An element record has six words, the second its type and the last its node count. The label
    // lines must then be skipped by number, not by look: the six labels of a six-node wedge would
    // pass for another element record. With eight labels to a line, (n + 7) / 8 gives 1 line for 8
    // nodes and 2 for 10; types 11 to 32 have one record more.
    if (dataset == 2412 && w.size() == 6) {
      const int type = std::stoi(w[1]), n = std::stoi(w[5]);
      const bool solid = (type == 111 && n == 4) || (type == 112 && n == 6) ||
                         (type == 113 && n == 15) || (type == 115 && n == 8) ||
                         (type == 116 && n == 20) || (type == 118 && n == 10);
      solids += solid;
      // skip the element's node lines (and a rod's or beam's record)
      for (int k = (type >= 11 && type <= 32 ? 1 : 0) + (n + 7) / 8; k > 0; --k)
        std::getline(in, line);
    }
  }
  *solids_out = solids;
  return {nodes, solids};
}

// A volume of 0 in the table means that the closed shell check is made but its volume is not
// compared. The counts come from count_unv, so they need no entry in the table.
TEST(TrnUniv, GmshBoxesAndFilesOfOtherPrograms)
{
  if (!std::filesystem::exists(std::string(ZR_TRN_SHARED_DATA)))
    GTEST_SKIP() << "no files of other programs beside the checkout";
  const struct {
    std::string path;
    bool refused;
    double volume; // 0: not known beforehand
  } cases[] = {
      {std::string(ZR_TRN_TEST_DATA) + "/gmsh/box_tet.unv", false, 2.0},
      {std::string(ZR_TRN_TEST_DATA) + "/gmsh/box_hex.unv", false, 2.0},
      {std::string(ZR_TRN_TEST_DATA) + "/gmsh/box_wedge.unv", false, 2.0},
      {std::string(ZR_TRN_SHARED_DATA) + "/unv/block_with_inlet_outlet.unv", false, 0},
      {std::string(ZR_TRN_SHARED_DATA) + "/unv/coarse_cylinder.unv", false, 0},
      {std::string(ZR_TRN_SHARED_DATA) + "/unv/groups_test.uff", false, 0},
      {std::string(ZR_TRN_SHARED_DATA) + "/unv/simple_cube.unv", false, 0},
      {std::string(ZR_TRN_SHARED_DATA) + "/unv/unv2ccx_default.unv", true, 0},
      {std::string(ZR_TRN_SHARED_DATA) + "/unv/unsupported_element_type.unv", true, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.path);
    const std::string text = slurp(c.path);
    ASSERT_FALSE(text.empty());
    const ReaderRun r = run_reader(Trn_UnivToConn, text);
    if (c.refused) {
      EXPECT_EQ(r.result, 0);
      EXPECT_EQ(r.conn, "");
      // The refused files fail for different reasons, and either message is accepted for both.
      EXPECT_TRUE(r.out.find("Found element type 110") != std::string::npos ||
                  r.out.find("is a mid-side node of element") != std::string::npos)
          << r.out;
      continue;
    }
    ASSERT_EQ(r.result, 1) << r.out;
    int solids = 0;
    const auto counts = count_unv(text, &solids);
    const ConnMesh m = parse_conn(r.conn);
    EXPECT_EQ(m.header[0], counts.second);
    EXPECT_EQ(m.header[1], counts.first);
    const double v = expect_closed_shell(r.conn);
    if (c.volume > 0) {
      EXPECT_NEAR(v, c.volume, 2e-12);
    }
  }
}

// One deck translates, one has a node but no elements, and one does not exist. Only the first may
// leave a conn file, and no partly written file may remain after the other two.
TEST(TrnReadToConnFile, RenamesOnlyWhatWasWrittenWhole)
{
  // The names below are relative and the final scan covers the current directory, so this object
  // has to live until the end of the test.
  InTempDir dir;
  {
    // The stream is a temporary that closes at the end of the statement, which puts the deck on
    // disk before the reader opens it.
    std::ofstream("good.inp") << kAbaqusNodes << "*ELEMENT, TYPE=C3D8\n1, 1, 2, 3, 4, 5, 6, 7, 8\n";
    std::ofstream("bad.inp") << "*NODE\n1, 0, 0, 0\n";
  }
  testing::internal::CaptureStdout();
  EXPECT_EQ(Trn_ReadToConnFile(Trn_AbaqusToConn, "good.inp", "good.inp.conn"), 1);
  EXPECT_EQ(Trn_ReadToConnFile(Trn_AbaqusToConn, "bad.inp", "bad.inp.conn"), 0);
  EXPECT_EQ(Trn_ReadToConnFile(Trn_AbaqusToConn, "none.inp", "none.inp.conn"), 0);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(header_of(slurp("good.inp.conn")), "1 8 8");
  EXPECT_FALSE(std::ifstream("bad.inp.conn").good());
  int left = 0;
  // Looks for names that go on after .conn with another dot, as a temporary name built from the
  // target would. The finished good.inp.conn has no dot after it and is not counted.
  for (const auto &e : std::filesystem::directory_iterator("."))
    left += e.path().filename().string().find(".conn.") != std::string::npos;
  EXPECT_EQ(left, 0);
}

} // namespace

// ---- DIANA and MARC

namespace {

const std::string kDianaNodes = "1 0 0 0\n2 1 0 0\n3 1 1 0\n4 0 1 0\n5 0 0 1\n6 1 0 1\n"
                                "7 1 1 1\n8 0 1 1\n";
// One twenty-node brick of the unit cube: corners at places 0 2 4 6 (bottom) and 12 14 16 18.
const std::string kDianaBrick = "CONNECTIVITY\n1 CHX60 1 11 2 12 3 13 4 14 15 16\n"
                                "17 18 5 19 6 20 7 21 8 22\n";

// The keyword is accepted short or long and in any of these letter cases. The mid-side nodes 11 to
// 22 have no coordinates in the deck, yet it translates: the brick is reduced to its eight
// corners, and the header shows 8 nodes with 8 as the largest label.
TEST(TrnDiana, CoordinateKeywordsAndTheBrick)
{
  for (const char *key : {"'COORDI'", "'COORDINATES'", "'coordinates'", "'Coordi'"}) {
    SCOPED_TRACE(key);
    const ReaderRun r = run_reader(Trn_DianaToConn, std::string(key) + "\n" + kDianaNodes +
                                                        "'ELEMENTS'\n" + kDianaBrick + "'END'\n");
    ASSERT_EQ(r.result, 1) << r.out;
    EXPECT_EQ(header_of(r.conn), "1 8 8");
    EXPECT_NE(r.conn.find("1 8 1 4 3 2 5 8 7 6\n"), std::string::npos);
    EXPECT_NE(r.out.find("Verify element node order\n"), std::string::npos);
    EXPECT_NEAR(expect_closed_shell(r.conn), 1.0, 1e-15);
  }
}

// One element of another type refuses the whole deck, even though a good brick precedes it. The
// second deck has the brick without coordinates and fails at its first corner.
TEST(TrnDiana, OtherElementTypesAndMissingNodesAreRefused)
{
  const ReaderRun other = run_reader(
      Trn_DianaToConn, "'COORDI'\n" + kDianaNodes + kDianaBrick +
                           "2 CTE30 1 2 3 4 5 6 7 8 9 10\n11 12 13 14 15 16 17 18 19 20\n");
  EXPECT_EQ(other.result, 0);
  EXPECT_EQ(other.conn, "");
  EXPECT_NE(other.out.find("Unknown element type (2).\n"), std::string::npos);
  EXPECT_NE(other.out.find("type CTE30 is not supported"), std::string::npos);
  const ReaderRun bare = run_reader(Trn_DianaToConn, kDianaBrick);
  EXPECT_EQ(bare.result, 0);
  EXPECT_NE(bare.out.find("uses node 1, which has no coordinates"), std::string::npos);
}

// A number may carry its exponent without a letter: 1.5-3 is 0.0015 and -1.5+2 is -150, so a sign
// after the digits starts an exponent while a leading one belongs to the number. The field length
// is passed separately, and the tolerance is relative because the values range from 0.0015 to
// 20000.
TEST(TrnMarc, FloatsCountsWithoutSizingAndRefusals)
{
  const struct {
    const char *field;
    double value;
  } floats[] = {{"1.5-3", 1.5e-3},  {"-1.5+2", -150.0}, {"   7.", 7.0},
                {"1.5E-3", 1.5e-3}, {"2.+4", 2e4},      {"-0.25", -0.25}};
  for (const auto &f : floats) {
    double v = -1;
    EXPECT_EQ(MarcFloat(f.field, static_cast<int>(std::strlen(f.field)), &v), 1) << f.field;
    EXPECT_NEAR(v, f.value, 1e-12 * std::fabs(f.value)) << f.field;
  }
  // Starts at 1 so that the checks show a blank field both returns 0 and sets the value to zero.
  double v = 1;
  EXPECT_EQ(MarcFloat("  ", 2, &v), 0);
  EXPECT_EQ(v, 0.0);

  // The second number of the block header, 8, is the node count. The node lines mix plain integers
  // with forms such as 1.+0, and without a SIZING line the counts have to come from the block
  // headers.
  const std::string coords = "COORDINATES\n3, 8, 0, 1\n1 0 0 0\n2 1.+0 0 0\n3 1. 1. 0\n"
                             "4 0 1. 0\n5 0 0 1.0+0\n6 1 0 1\n7 1 1 1\n8 0 1 1\n";
  const std::string conn = "CONNECTIVITY\n1 0 1\n1, 7, 1, 4, 3, 2, 5, 8, 7, 6\n";
  const ReaderRun r = run_reader(Trn_MarcToConn, "TITLE a brick\n" + coords + conn);
  ASSERT_EQ(r.result, 1) << r.out;
  EXPECT_EQ(header_of(r.conn), "1 8 8");
  EXPECT_NE(r.out.find("Verify node order\n"), std::string::npos);
  EXPECT_NEAR(expect_closed_shell(r.conn), 1.0, 1e-15);
  // SIZING counts win over the block headers.
  const ReaderRun sized =
      run_reader(Trn_MarcToConn, "SIZING, 0, 1, 8\n" + coords + "CONNECTIVITY\n5 0 1\n" +
                                     "1, 7, 1, 4, 3, 2, 5, 8, 7, 6\n");
  // The CONNECTIVITY header claims 5 elements and SIZING gives 1; output equal to the first run
  // shows that the reader did not wait for the other four.
  EXPECT_EQ(sized.conn, r.conn);

  const ReaderRun other = run_reader(Trn_MarcToConn, coords + "CONNECTIVITY\n1 0 1\n1 117 1 2\n");
  EXPECT_EQ(other.result, 0);
  EXPECT_EQ(other.conn, "");
  EXPECT_NE(other.out.find("Unknown element type (117).\n"), std::string::npos);
  // The header promises 9 nodes and the file ends after one.
  const ReaderRun short_block = run_reader(Trn_MarcToConn, "COORDINATES\n3 9 0 1\n1 0 0 0\n");
  EXPECT_EQ(short_block.result, 0);
  EXPECT_NE(short_block.out.find("ends after 1 of 9 node lines"), std::string::npos);
}

} // namespace

// ---- STI GEOM3D

namespace {

// The materials a scripted chooser answers, or a cancel when empty.
std::vector<int> sti_answer;

// Stands in for the user's choice of materials. A cancel returns 0 and leaves both outputs
// untouched; otherwise the list is allocated with utl_calloc and handed over to the caller, as
// nothing here frees it.
int
scripted_chooser(int *count, int **list)
{
  if (sti_answer.empty())
    return 0;
  *count = static_cast<int>(sti_answer.size());
  *list = static_cast<int *>(utl_calloc(sti_answer.size(), sizeof(int)));
  std::copy(sti_answer.begin(), sti_answer.end(), *list);
  return 1;
}

// A unit cube of material 1 whose places 0 1 3 4 make a right-handed frame (flavour 1), and one
// of material 2 beside it whose top lies below its base (flavour 2).
const std::string kSti = "title\nsubtitle\n1 2 16\nblocks\n1 2\nb1\nb2\nend of block\n"
                         "elements\n"
                         "1 1 0 0 8 1 2 3 4 5 6 7 8\n"
                         "2 2 0 0 8 9 10 11 12 13 14 15 16\n"
                         "nodes\n"
                         "1 0 0 0\n2 1 0 0\n3 1 1 0\n4 0 1 0\n5 0 0 1\n6 1 0 1\n7 1 1 1\n8 0 1 1\n"
                         "9 2 0 0\n10 3 0 0\n11 3 1 0\n12 2 1 0\n13 2 0 -1\n14 3 0 -1\n"
                         "15 3 1 -1\n16 2 1 -1\n";

// Installs the scripted chooser for one scope. The destructor removes it even when a failed ASSERT
// leaves the test early, so no answer leaks into a later run.
struct StiChooser {
  explicit StiChooser(std::vector<int> answer)
  {
    sti_answer = std::move(answer);
    Trn_SetStiMatChooser(scripted_chooser);
  }
  ~StiChooser()
  {
    Trn_SetStiMatChooser(nullptr);
    sti_answer.clear();
  }
};

// An answer of 0 takes both materials, 2 takes the second cube alone, and an empty answer cancels.
// The first cube has its rings turned round and the second is written as given, which brings both
// to the same handedness and a total volume of 2.
TEST(TrnSti, FlavoursAndMaterialChoices)
{
  {
    StiChooser all({0});
    const ReaderRun r = run_reader(Trn_StiToConn, kSti);
    ASSERT_EQ(r.result, 1) << r.out;
    EXPECT_EQ(header_of(r.conn), "2 16 16");
    EXPECT_NE(r.conn.find("\n1 8 1 4 3 2 5 8 7 6\n"), std::string::npos);
    EXPECT_NE(r.conn.find("\n2 8 9 10 11 12 13 14 15 16\n"), std::string::npos);
    EXPECT_NEAR(expect_closed_shell(r.conn), 2.0, 1e-15);
  }
  {
    StiChooser second({2});
    const ReaderRun r = run_reader(Trn_StiToConn, kSti);
    ASSERT_EQ(r.result, 1) << r.out;
    EXPECT_EQ(parse_conn(r.conn).elems.size(), 1u);
  }
  {
    StiChooser cancel({});
    const ReaderRun r = run_reader(Trn_StiToConn, kSti);
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(r.conn, "");
  }
  // The scopes above have ended and removed their choosers, so this run has none and must be
  // refused with a message of its own.
  const ReaderRun none = run_reader(Trn_StiToConn, kSti);
  EXPECT_EQ(none.result, 0);
  EXPECT_NE(none.out.find("no material chooser"), std::string::npos);
}

// The chooser is installed so that each refusal comes from the damage and not from the missing
// choice. Element 9 in a file that declares one element must be caught by its number, and the file
// cut short declares two elements but gives one.
TEST(TrnSti, DamagedFilesAreRefused)
{
  StiChooser all({0});
  const struct {
    const char *what;
    std::string text;
    const char *message;
  } cases[] = {
      {"element number above the count",
       "t\ns\n0 1 8\nblocks\nend\n9 1 0 0 8 1 2 3 4 5 6 7 8\nnodes\n", "outside 0..1"},
      {"missing node", "t\ns\n0 1 1\nblocks\nend\n1 1 0 0 8 1 2 3 4 5 6 7 8\nnodes\n1 0 0 0\n",
       "uses node 2"},
      {"cut short", "t\ns\n0 2 8\nblocks\nend\n1 1 0 0 8 1 2 3 4 5 6 7 8\n", "ends after 1 of 2"},
      {"no counts", "t\n", "counts line"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    const ReaderRun r = run_reader(Trn_StiToConn, c.text);
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(r.conn, "");
    EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
  }
}

} // namespace
