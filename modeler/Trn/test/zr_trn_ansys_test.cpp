// The ANSYS archive reader: layouts chosen by content, degenerate bricks, orientations, surface
// meshes, refusals, and decks written by other programs checked as closed shells.
#include "trn_mesh_check.h"

#include "Trn/zr_trn.h"
#include "Trn/zr_trn_ansys.h"

#include <filesystem>
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

using namespace trntest;

namespace {

// What one run leaves behind: the return value, the connectivity text and the printed messages.
struct AnsysRun {
  int result = -1;
  std::string conn, out;
};

// Feeds a deck held in memory to the translator through temporary streams, then reads the
// connectivity stream back into a string. `path` is a name for the translator, not a file opened
// here.
AnsysRun
run_ansys(const std::string &text, const char *path = "part.cdb")
{
  AnsysRun r;
  FILE *in = std::tmpfile();
  FILE *out = std::tmpfile();
  std::fwrite(text.data(), 1, text.size(), in);
  std::rewind(in);
  std::fflush(stdout);
  // Capture spans the translator call alone, with a flush on either side: the first keeps earlier
  // text out, the second brings buffered messages in before the capture ends.
  testing::internal::CaptureStdout();
  r.result = Trn_AnsysToConn(in, out, path);
  std::fflush(stdout);
  r.out = testing::internal::GetCapturedStdout();
  // The translator has just written this stream; the rewind both flushes it and allows reading
  // from its start.
  std::rewind(out);
  // c is an int so that EOF stays distinct from every byte value.
  for (int c; (c = std::fgetc(out)) != EOF;)
    r.conn += static_cast<char>(c);
  std::fclose(in);
  std::fclose(out);
  return r;
}

// Looks for a whole line, not a part of one. The newline put in front lets the first line match
// too, and keeps "1 4 1 2 4 5" from being found inside "11 4 1 2 4 5". The line sought must end
// with a newline in the text.
bool
has_line(const std::string &text, const std::string &line)
{
  return ("\n" + text).find("\n" + line + "\n") != std::string::npos;
}

// A unit cube's corners 1..8 (4 above 1), an apex 9 over the base, and node 10 far off.
const char *kNblock = "NBLOCK,6,SOLID\n(3i8,6e16.9)\n"
                      "       8       0       0 0.0 1.0 1.0\n"
                      "       1       0       0 0.0 0.0 0.0\n"
                      "       2       0       0 1.0 0.0 0.0\n"
                      "       3       0       0 1.0 1.0 0.0\n"
                      "       4       0       0 0.0 1.0 0.0\n"
                      "       5       0       0 0.0 0.0 1.0\n"
                      "       6       0       0 1.0 0.0 1.0\n"
                      "       7       0       0 1.0 1.0 1.0\n"
                      "       9       0       0 0.5 0.5 1.0\n"
                      "      10       0       0 1.0 2.0\n"
                      "N,R5.3,LOC,       -1,\n";

// Joins first line, element type declaration, node block and element block into one deck. `et` may
// span several lines, and `records` must end with a newline so that the closing -1 stands alone.
std::string
deck(const char *first, const char *et, const std::string &records)
{
  return std::string(first) + "\n" + et + "\n" + kNblock + "EBLOCK,19,SOLID\n(19i8)\n" + records +
         "      -1\n";
}

// One EBLOCK record of type set 1: eleven leading fields with the node count ninth and the element
// number last, then the nodes. The ninth node starts a second line, so 20 nodes are split into 8
// and 12. `count` is written as given and is not compared with the list.
std::string
record(int num, int count, const std::vector<int> &nodes)
{
  std::string s = "1 1 1 1 0 0 0 0 " + std::to_string(count) + " 0 " + std::to_string(num);
  for (size_t k = 0; k < nodes.size(); ++k)
    s += (k == 8 ? "\n" : " ") + std::to_string(nodes[k]);
  return s + "\n";
}

TEST(TrnAnsys, BaseNames)
{
  using zr_trn::ansys::base_name;
  // The .cdb goes even from the middle of a name, other dots stay, and so does a directory; a name
  // without .cdb comes back unchanged.
  EXPECT_EQ(base_name("part.cdb"), "part");
  EXPECT_EQ(base_name("run.b.cdb"), "run.b");
  EXPECT_EQ(base_name("a.cdb.x"), "a.x");
  EXPECT_EQ(base_name("dir/model"), "dir/model");
}

TEST(TrnAnsys, DegenerateBricksAndOrientations)
{
  // Expected lines hold element number, node count and nodes. Brick 1 2 3 4 5 6 7 8 comes out as 1
  // 4 3 2 5 8 7 6, both faces turned round, and its mirrored form gives the same line. Repeated
  // nodes decide the shape: 1 2 4 4 5 6 8 8 has six different nodes and becomes the wedge 1 4 2 5
  // 8 6.
  const struct {
    const char *what;
    std::string rec;
    const char *line; // as written to the connectivity file
    const char *counts;
  } cases[] = {
      {"brick", record(1, 8, {1, 2, 3, 4, 5, 6, 7, 8}), "1 8 1 4 3 2 5 8 7 6",
       "1 bricks, 0 wedges, 0 tetrahedra, 0 pyramids"},
      {"mirrored brick", record(1, 8, {1, 4, 3, 2, 5, 8, 7, 6}), "1 8 1 4 3 2 5 8 7 6",
       "1 bricks, 0 wedges, 0 tetrahedra, 0 pyramids"},
      {"I J K K M N O O: wedge", record(2, 8, {1, 2, 4, 4, 5, 6, 8, 8}), "2 6 1 4 2 5 8 6",
       "0 bricks, 1 wedges, 0 tetrahedra, 0 pyramids"},
      {"I J K K M M M M: tetrahedron", record(3, 8, {1, 2, 4, 4, 5, 5, 5, 5}), "3 4 1 2 4 5",
       "0 bricks, 0 wedges, 1 tetrahedra, 0 pyramids"},
      {"mirrored tetrahedron", record(3, 8, {1, 4, 2, 2, 5, 5, 5, 5}), "3 4 1 2 4 5",
       "0 bricks, 0 wedges, 1 tetrahedra, 0 pyramids"},
      {"I J K L M M M M: pyramid", record(4, 8, {1, 2, 3, 4, 9, 9, 9, 9}), "4 5 1 4 3 2 9",
       "0 bricks, 0 wedges, 0 tetrahedra, 1 pyramids"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    const AnsysRun r = run_ansys(deck("/COM,ANSYS RELEASE 12.1", "ET,1,45", c.rec));
    ASSERT_EQ(r.result, 1) << r.out;
    EXPECT_TRUE(has_line(r.conn, c.line)) << r.conn;
    EXPECT_NE(r.out.find(c.counts), std::string::npos) << r.out;
    // Element count, node count, highest node number, then 3 for a solid mesh. All ten nodes are
    // written, including those the element does not use.
    EXPECT_EQ(header_of(r.conn), "1 10 10 3");
    expect_closed_shell(r.conn);
  }
}

TEST(TrnAnsys, LayoutsAndReleaseLines)
{
  // The earlier layout: plain N and EN records with no element type. It is accepted below for
  // release 5.3 or a first line without a release, and refused for 5.4 and 12.1.
  const std::string earlier = "N,1,0,0,0\nN,2,1,0,0\nN,3,0,1,0\nN,4,0,0,1\nEN,1,1,2,3,4\n";
  const struct {
    const char *first;
    bool translated;
  } lines[] = {{"/COM,ANSYS RELEASE  5.3", true},
               {"/COM,something else", true},
               {"/COM,ANSYS RELEASE 12.1", false},
               {"/COM,ANSYS RELEASE  5.4", false}};
  for (const auto &l : lines) {
    SCOPED_TRACE(l.first);
    const AnsysRun r = run_ansys(std::string(l.first) + "\n" + earlier);
    EXPECT_EQ(r.result, l.translated ? 1 : 0) << r.out;
    if (l.translated) {
      // The header expected for the earlier layout has three numbers, without the fourth one that
      // block decks get.
      EXPECT_EQ(header_of(r.conn), "1 4 4");
      EXPECT_TRUE(has_line(r.conn, "1 4 1 2 3 4"));
    }
  }
  // Blocks are read by the later translation whatever the first line names.
  for (const char *first :
       {"/COM,ANSYS RELEASE 2022 R1", "/COM,ANSYS RELEASE    BUILD 19.5", "/PREP7"}) {
    SCOPED_TRACE(first);
    const AnsysRun r = run_ansys(deck(first, "ET,1,185", record(1, 8, {1, 2, 3, 4, 5, 6, 7, 8})));
    EXPECT_EQ(r.result, 1) << r.out;
  }
  // Single element records of the later layout.
  const AnsysRun single = run_ansys(std::string("/COM,ANSYS RELEASE 12.1\nET,1,45\n") + kNblock +
                                    "EN,R5.3,ATTR,       8,       1,       1,       1,       9\n"
                                    "EN,R5.3,NODE,       1,       2,       3,       4,       5,"
                                    "       6,       7,       8\n");
  ASSERT_EQ(single.result, 1) << single.out;
  // Number 9 is the last field of the ATTR record and the count 8 its first. The nodes come from
  // the NODE record and are turned round like those of a block brick.
  EXPECT_TRUE(has_line(single.conn, "9 8 1 4 3 2 5 8 7 6")) << single.conn;
  // The type is declared by a block here, 1 standing for type set 1 and 185 for its element type,
  // in place of an ET line.
  const AnsysRun etblock = run_ansys(deck("/PREP7", "ETBLOCK,1,1\n(2i9)\n        1       185\n-1",
                                          record(1, 8, {1, 2, 3, 4, 5, 6, 7, 8})));
  EXPECT_EQ(etblock.result, 1) << etblock.out;
}

TEST(TrnAnsys, NodesQuadraticTetrahedraAndSurfaceMeshes)
{
  // The corners 1 2 4 4 5 5 5 5 form a tetrahedron, and the other twelve entries are mid-side
  // nodes. Nodes 11 to 16 are absent from the node block, yet the deck must translate: the
  // mid-side nodes are dropped, not looked up.
  const AnsysRun r = run_ansys(
      deck("/PREP7", "ET,1,186",
           record(7, 20, {1, 2, 4, 4, 5, 5, 5, 5, 11, 12, 4, 13, 5, 5, 5, 5, 14, 15, 16, 16})));
  ASSERT_EQ(r.result, 1) << r.out;
  EXPECT_TRUE(has_line(r.conn, "7 4 1 2 4 5")) << r.conn;
  // Node lines in increasing number; a block line of two coordinates has z = 0.
  const ConnMesh m = parse_conn(r.conn);
  EXPECT_EQ(m.xyz.at(10), (std::array<double, 3>{1, 2, 0}));
  // The node block lists node 8 first, so this order shows that the output is sorted.
  EXPECT_LT(r.conn.find("\n1 0 0 0\n"), r.conn.find("\n8 0 1 1\n"));

  // Without solids the surface elements are the mesh and the header ends in 2. The repeated last
  // node in 5 6 7 7 makes a triangle, and both elements come out turned round.
  const AnsysRun flat =
      run_ansys(deck("/PREP7", "ET,1,63", record(1, 4, {1, 2, 3, 4}) + record(2, 4, {5, 6, 7, 7})));
  ASSERT_EQ(flat.result, 1) << flat.out;
  EXPECT_EQ(header_of(flat.conn), "2 10 10 2");
  EXPECT_TRUE(has_line(flat.conn, "1 4 1 4 3 2"));
  EXPECT_TRUE(has_line(flat.conn, "2 3 5 7 6"));
  EXPECT_NE(flat.out.find("1 triangles, 1 quadrilaterals"), std::string::npos);
  // Beside solids, surface elements are left out.
  const AnsysRun both =
      run_ansys(deck("/PREP7", "ET,1,45\nET,2,63",
                     record(1, 8, {1, 2, 3, 4, 5, 6, 7, 8}) + "1 2 1 1 0 0 0 0 4 0 2 1 2 3 4\n"));
  EXPECT_EQ(header_of(both.conn), "1 10 10 3");
}

TEST(TrnAnsys, RefusedDecksWriteNothing)
{
  // Each deck has one defect. In the second, record() writes type set 1 while the deck declares
  // set 2; in the fourth, the record is sound but its element type is refused.
  const struct {
    const char *what;
    std::string text;
    const char *message;
  } cases[] = {
      {"node 0", deck("/PREP7", "ET,1,45", record(5, 8, {1, 2, 3, 0, 5, 6, 7, 8})),
       "collapsed element 5"},
      {"undeclared type set", deck("/PREP7", "ET,2,45", record(1, 8, {1, 2, 3, 4, 5, 6, 7, 8})),
       "type set 1, which no ET record declares"},
      {"missing node", deck("/PREP7", "ET,1,45", record(1, 8, {1, 2, 3, 4, 5, 6, 7, 99})),
       "uses node 99"},
      {"other element type", deck("/PREP7", "ET,1,181", record(1, 4, {1, 2, 3, 4})),
       "zar does not translate element type (181)"},
      {"old layout of another release", "/COM\nN,R5.3,LOC,1,0,0,0,0,0\n",
       "Incorrect version number or node format"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    const AnsysRun r = run_ansys(c.text);
    EXPECT_EQ(r.result, 0);
    // Empty output means that the check comes before the first write, so a refusal leaves no
    // partial mesh.
    EXPECT_EQ(r.conn, "");
    EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
  }
}

TEST(TrnAnsys, DecksOfOtherPrograms)
{
  if (!std::filesystem::exists(std::string(ZR_TRN_SHARED_DATA)))
    GTEST_SKIP() << "no files of other programs beside the checkout";
  InTempDir here; // the beam's material file is written beside its name
  const std::string dir = std::string(ZR_TRN_SHARED_DATA) + "/ansys-cdb/";
  // The deck text is read from the shared directory, but the bare name is passed on, so the
  // material file goes to the current directory and not beside the shared deck.
  const AnsysRun beam = run_ansys(slurp(dir + "HexBeam.cdb"), "HexBeam.cdb");
  ASSERT_EQ(beam.result, 1) << beam.out;
  EXPECT_NE(beam.out.find("40 bricks, 0 wedges, 0 tetrahedra, 0 pyramids"), std::string::npos);
  EXPECT_GT(expect_closed_shell(beam.conn), 0.0);

  const AnsysRun cells = run_ansys(slurp(dir + "all_solid_cells.cdb"), "all_solid_cells.cdb");
  ASSERT_EQ(cells.result, 1) << cells.out;
  EXPECT_NE(cells.out.find("1 bricks, 1 wedges, 1 tetrahedra, 1 pyramids"), std::string::npos)
      << cells.out;
  // Each element on its own bounds a closed shell of positive volume.
  const ConnMesh m = parse_conn(cells.conn);
  // Builds a mesh text for each element alone. The element is renumbered 1, while all nodes are
  // kept with their numbers; the header therefore repeats the full node count and takes the
  // highest number from the last key of the ordered map.
  for (const auto &e : m.elems) {
    std::string one =
        "1 " + std::to_string(m.xyz.size()) + " " + std::to_string(m.xyz.rbegin()->first) + "\n1";
    for (int v : e)
      one += " " + std::to_string(v);
    one += "\n";
    for (const auto &[n, x] : m.xyz)
      one += std::to_string(n) + " " + std::to_string(x[0]) + " " + std::to_string(x[1]) + " " +
             std::to_string(x[2]) + "\n";
    EXPECT_GT(expect_closed_shell(one), 0.0);
  }

  // The full translation refuses this deck for its element type; the materials test reads the same
  // deck through write_materials() instead.
  const AnsysRun shells = run_ansys(slurp(dir + "hypermesh.cdb"), "hypermesh.cdb");
  EXPECT_EQ(shells.result, 0);
  EXPECT_EQ(shells.conn, "");
  EXPECT_NE(shells.out.find("element type (181)"), std::string::npos) << shells.out;
}

} // namespace
