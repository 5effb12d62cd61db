// The boundary shell of connectivity files: counts of every step, names and orders of the
// model items, the header forms, refused files, and the shell checked on its own terms.
#include "trn_mesh_check.h"

#include "Trn/zr_trn.h"
#include "Trn/zr_trn_shell.h"

#include "Utl/utl_mm.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

using namespace trntest;

namespace {

// The corners of a unit cube, and of its base square with an apex above and one below.
const char *kCubeNodes = "1 0 0 0\n2 1 0 0\n3 1 1 0\n4 0 1 0\n5 0 0 1\n6 1 0 1\n7 1 1 1\n8 0 1 1\n";
const char *kPyramidNodes = "1 0 0 0\n2 1 0 0\n3 1 1 0\n4 0 1 0\n5 0.5 0.5 1\n6 0.5 0.5 -1\n";
// Nodes 1 to 4 make a corner tetrahedron; node 5 lies beyond its slanted face 2 3 4, so a second
// tetrahedron can share that face.
const char *kTetNodes = "1 0 0 0\n2 1 0 0\n3 0 1 0\n4 0 0 1\n5 1 1 1\n";

// One mesh and the counts expected of it. Full faces are counted per element and unique faces are
// those left on the boundary; full edges are counted per unique face and unique edges once. Two
// tetrahedra on a face have 8 full faces, lose both copies of the shared one to keep 6, and so
// have 6 * 3 = 18 full edges and 9 unique ones.
struct StepCase {
  const char *what;
  std::string conn;
  // In a closed shell an edge belongs to two faces, so full_edges is twice unique_edges. These
  // sphere-like shells also keep nodes - edges + faces = 2, a quick check for a new case: 5 - 9 +
  // 6 for the two tetrahedra.
  int full_faces, unique_faces, full_edges, unique_edges, unique_nodes;
};

std::string
count_line(int n, const char *what)
{
  return std::to_string(n) + " " + what + " : \n";
}

// gtest builds a new fixture object for each test, so files with fixed relative names, such as the
// model script and "cube.fstr", do not meet those of another test.
class TrnShell : public ::testing::Test {
protected:
  InTempDir dir; // "tmp_conn.mod" lands in a directory of the test's own
};

TEST_F(TrnShell, StepCountsAndClosedShells)
{
  // The pyramids test a quadrilateral against triangles. Two tetrahedra cover the base: of 5 + 4 +
  // 4 = 13 faces, the base, its two triangles and both copies of the face between the tetrahedra
  // go, leaving 8. With one tetrahedron, the base and one triangle go from 9 faces and the
  // uncovered half comes in as a new triangle, again 8.
  const std::vector<StepCase> cases = {
      {"one tetrahedron",
       std::string("1 4\n1 4 1 2 3 4\n") + "1 0 0 0\n2 1 0 0\n3 0 1 0\n4 0 0 1\n", 4, 4, 12, 6, 4},
      {"two tetrahedra on a face", std::string("2 5\n1 4 1 2 3 4\n2 4 2 3 4 5\n") + kTetNodes, 8, 6,
       18, 9, 5},
      {"one brick", std::string("1 8\n1 8 1 4 3 2 5 8 7 6\n") + kCubeNodes, 6, 6, 24, 12, 8},
      {"pyramid on two tetrahedra",
       std::string("3 6\n1 5 1 4 3 2 5\n2 4 1 3 2 6\n3 4 1 4 3 6\n") + kPyramidNodes, 13, 8, 24, 12,
       6},
      {"pyramid on one tetrahedron",
       std::string("2 6\n1 5 1 4 3 2 5\n2 4 1 3 2 6\n") + kPyramidNodes, 9, 8, 24, 12, 6},
      {"ten-node tetrahedron",
       std::string("1 10 16\n1 10 1 11 2 12 3 13 14 15 16 4\n") +
           "1 0 0 0\n2 1 0 0\n3 0 1 0\n4 0 0 1\n" +
           "11 .5 0 0\n12 .5 .5 0\n13 0 .5 0\n14 0 0 .5\n15 .5 0 .5\n16 0 .5 .5\n",
       4, 4, 12, 6, 4},
  };
  for (const StepCase &c : cases) {
    SCOPED_TRACE(c.what);
    const ShellRun r = run_shell(c.conn);
    ASSERT_EQ(r.result, 1) << r.out;
    EXPECT_NE(r.out.find(count_line(c.full_faces, "Full Faces")), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(count_line(c.unique_faces, "Unique Faces")), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(count_line(c.full_edges, "Full Edges")), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(count_line(c.unique_edges, "Unique Edges")), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(count_line(c.unique_nodes, "Unique Nodes")), std::string::npos) << r.out;
    // The description below means something only once the stream has been decoded, hence the fatal
    // check.
    ASSERT_EQ(r.decoded, 1);
    EXPECT_EQ(r.desc.version, 300);
    EXPECT_EQ(r.desc.num_points, c.unique_nodes);
    EXPECT_EQ(r.desc.num_curves, c.unique_edges);
    EXPECT_EQ(r.desc.num_patches, c.unique_faces);
    EXPECT_EQ(r.read_back, 1);
    EXPECT_EQ(r.model_items, c.unique_nodes + c.unique_edges + c.unique_faces);
    for (const std::string &n : r.curve_names) {
      int a = 0, b = 0;
      ASSERT_EQ(std::sscanf(n.c_str(), "line_%d_%d", &a, &b), 2) << n;
      // With the smaller node first, an edge gets the same name from both faces that meet in it.
      EXPECT_LT(a, b) << n;
    }
    EXPECT_EQ(check_closed_shell(parse_conn(c.conn), faces_of(r)), "");
    EXPECT_NE(r.out.find("Finished writing tmp.conn.mod file : \n"), std::string::npos);
  }
}

TEST_F(TrnShell, PatchKindsNamesAndCornerOrders)
{
  const ShellRun tet =
      run_shell(std::string("1 4\n1 4 1 2 3 4\n") + "1 0 0 0\n2 1 0 0\n3 0 1 0\n4 0 0 1\n");
  // Three faces end in the fourth node, and the base 1_3_2 comes last with its nodes turned round.
  // The order is part of the expected result.
  EXPECT_EQ(tet.patch_names,
            (std::vector<std::string>{"face_1_2_4", "face_2_3_4", "face_3_1_4", "face_1_3_2"}));
  EXPECT_EQ(tet.patch_types, (std::vector<int>{0, 0, 0, 0}));
  // Points stand in the order in which the face names first mention them: 1, 2 and 4 from the
  // first face, then 3 from the second.
  EXPECT_EQ(tet.point_names, (std::vector<std::string>{"node_1", "node_2", "node_4", "node_3"}));
  // A triangle lists f0 f2 f1: face_1_2_4 as nodes 1, 4, 2.
  ASSERT_EQ(tet.patch_coords[0].size(), 3u);
  // Node 4 is the one with z = 1 and node 2 the one with x = 1, so these two checks fail if the
  // last two corners are exchanged.
  EXPECT_FLOAT_EQ(tet.patch_coords[0][1].z, 1.0f);
  EXPECT_FLOAT_EQ(tet.patch_coords[0][2].x, 1.0f);

  // A ten-node tetrahedron gives the faces of its corners.
  const ShellRun quad_tet = run_shell(std::string("1 10 16\n1 10 1 11 2 12 3 13 14 15 16 4\n") +
                                      "1 0 0 0\n2 1 0 0\n3 0 1 0\n4 0 0 1\n11 .5 0 0\n12 .5 .5 0\n"
                                      "13 0 .5 0\n14 0 0 .5\n15 .5 0 .5\n16 0 .5 .5\n");
  // The corners 1, 2, 3 and 4 stand at places 1, 3, 5 and 10 of the element line, among the
  // mid-edge nodes 11 to 16, so equal names show that the right places were picked.
  EXPECT_EQ(quad_tet.patch_names, tet.patch_names);

  // A quadrilateral (a, b, c, d) lists a, b, d, c.
  const ShellRun brick = run_shell(std::string("1 8\n1 8 1 4 3 2 5 8 7 6\n") + kCubeNodes);
  EXPECT_EQ(brick.patch_types, (std::vector<int>(6, 2)));
  ASSERT_EQ(brick.patch_names[0], "face_1_4_3_2");
  ASSERT_EQ(brick.patch_coords[0].size(), 4u);
  const float want[4][3] = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}}; // nodes 1, 4, 2, 3
  for (int k = 0; k < 4; ++k) {
    EXPECT_FLOAT_EQ(brick.patch_coords[0][k].x, want[k][0]);
    EXPECT_FLOAT_EQ(brick.patch_coords[0][k].y, want[k][1]);
  }

  // The uncovered half of a pyramid's base: nodes smallest, largest, middle.
  const ShellRun half = run_shell(std::string("2 6\n1 5 1 4 3 2 5\n2 4 1 3 2 6\n") + kPyramidNodes);
  // The tetrahedron covers 1 3 2 of the base 1 4 3 2. What is left has nodes 1, 3 and 4, named as
  // 1, 4, 3, and comes after the other faces.
  EXPECT_EQ(half.patch_names.back(), "face_1_4_3");
}

TEST_F(TrnShell, HeaderForms)
{
  const std::string shells = "1 0 0 0\n2 1 0 0\n3 1 1 0\n4 0 1 0\n5 2 0 0\n";
  const std::string two_tris = "1 3 1 2 3\n2 3 2 5 3\n";
  // Four values ending in 2: the shell branch (every element a face).
  const ShellRun flat = run_shell("2 5 5 2\n" + two_tris + shells);
  ASSERT_EQ(flat.result, 1) << flat.out;
  EXPECT_EQ(flat.desc.num_patches, 2);
  // The triangles 1 2 3 and 2 5 3 share the edge from 2 to 3, so their 6 full edges become 5.
  EXPECT_EQ(flat.desc.num_curves, 5);
  EXPECT_NE(flat.out.find("Full Edges of Faces : "), std::string::npos);
  // Ending in 3, or two values: the solid branch (triangles have no faces there).
  for (const char *head : {"2 5 5 3\n", "2 5\n"}) {
    const ShellRun solid = run_shell(head + two_tris + shells);
    EXPECT_EQ(solid.result, 1) << head;
    // A mesh without solid elements still succeeds here, with an empty shell; result 1 does not
    // promise patches.
    EXPECT_EQ(solid.desc.num_patches, 0) << head;
    EXPECT_NE(solid.out.find("Full Edges of Unique Faces : "), std::string::npos);
  }
  // Entered at the shell branch, a solid file goes to the solid one.
  const ShellRun handed =
      run_shell(std::string("1 8 8 3\n1 8 1 4 3 2 5 8 7 6\n") + kCubeNodes, true);
  // Six faces of the brick; the shell branch would have taken the element as a single face.
  EXPECT_EQ(handed.desc.num_patches, 6);
  // Fewer than two values: refused, nothing written.
  for (const char *text : {"7\n", "", "text\n"}) {
    const ShellRun none = run_shell(text);
    EXPECT_EQ(none.result, 0);
    EXPECT_TRUE(none.xdr.empty());
    EXPECT_NE(none.out.find("empty or unreadable connectivity file"), std::string::npos);
  }
}

TEST_F(TrnShell, NodeZeroIsAPoint)
{
  // The third header value is the highest node number, not the count: four nodes numbered from 0
  // give 3. Zero is thus a real node and cannot stand for "no node".
  const ShellRun r = run_shell("1 4 3\n1 4 0 1 2 3\n0 0 0 0\n1 1 0 0\n2 0 1 0\n3 0 0 1\n");
  ASSERT_EQ(r.result, 1) << r.out;
  EXPECT_EQ(r.desc.num_points, 4);
  EXPECT_EQ(r.point_names[0], "node_0");
}

TEST_F(TrnShell, BadFilesAreRefusedAndWriteNothing)
{
  const std::string tet_nodes = "1 0 0 0\n2 1 0 0\n3 0 1 0\n4 0 0 1\n";
  // Each text has one defect, and message is the part of the printed reason that names it. In
  // "face node without node line" the header rightly announces 3 node lines and allows numbers up
  // to 4, so the gap shows only when the boundary asks for node 4. The overlong line has 11 + 130
  // = 141 characters.
  const struct {
    const char *what;
    std::string text;
    const char *message;
  } cases[] = {
      {"node above max_node", "1 4 4\n1 4 1 2 3 9\n" + tet_nodes, "outside 0..4"},
      {"negative node", "1 4 4\n1 4 1 2 -3 4\n" + tet_nodes, "outside 0..4"},
      {"node line above max_node", "1 4 3\n1 4 1 2 3 4\n" + tet_nodes, "outside 0..3"},
      {"face node without node line", "1 3 4\n1 4 1 2 3 4\n1 0 0 0\n2 1 0 0\n3 0 1 0\n",
       "node 4 of the boundary has no node line"},
      {"too few element lines", "2 4\n1 4 1 2 3 4\n", "ends after 1 of 2 element lines"},
      {"too few node lines", "1 4\n1 4 1 2 3 4\n1 0 0 0\n", "ends after 1 of 4 node lines"},
      {"short element line", "1 4\n1 4 1 2 3\n" + tet_nodes, "lacks node 4 of 4"},
      {"node line without z", "1 4\n1 4 1 2 3 4\n1 0 0\n2 1 0 0\n3 0 1 0\n4 0 0 1\n",
       "three coordinates"},
      {"negative count", "-1 4\n", "negative count"},
      {"huge node number", "1 4 2000000000\n", "above the supported"},
      {"overlong line", "1 4\n1 4 1 2 3 4" + std::string(130, ' ') + "\n" + tet_nodes,
       "longer than 126"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    const ShellRun r = run_shell(c.text);
    EXPECT_EQ(r.result, 0);
    EXPECT_TRUE(r.xdr.empty());
    EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
  }
  // Checked once after the loop, since the cases run in the same directory.
  EXPECT_EQ(slurp("tmp_conn.mod"), "");
}

TEST_F(TrnShell, BrickScriptMatchesGoldenFile)
{
  const ShellRun r = run_shell(std::string("1 8\n1 8 1 4 3 2 5 8 7 6\n") + kCubeNodes);
  ASSERT_EQ(r.result, 1);
  const std::string golden = slurp(std::string(ZR_TRN_TEST_DATA) + "/brick_tmp_conn.mod");
  // Without this check an empty golden file would match an empty script.
  ASSERT_FALSE(golden.empty());
  EXPECT_EQ(slurp("tmp_conn.mod"), golden);
}

} // namespace

namespace {

// Path that scripted_file_box hands out. It is a global because TrnFileChooser is a plain function
// pointer with no room for caller data; empty plays a cancelled box.
std::string chosen_listing;

char *
scripted_file_box(const char *)
{
  if (chosen_listing.empty())
    return nullptr;
  // The caller frees the path, so it comes from utl_calloc; the extra zeroed byte ends the string.
  char *p = static_cast<char *>(utl_calloc(chosen_listing.size() + 1, 1));
  std::memcpy(p, chosen_listing.data(), chosen_listing.size());
  return p;
}

TEST_F(TrnShell, OldLayoutWithNodalStresses)
{
  // A brick in the old node order, and stresses of two of its nodes (xx yy zz xy yz zx).
  const std::string conn = std::string("1 8\n1 8 1 2 4 3 5 6 8 7\n") + kCubeNodes;
  {
    std::FILE *f = std::fopen("cube.fstr", "w");
    std::fputs("8\n1 1 2 3 4 5 6\n7 -1 -2 -3 -4 -5 -6\n", f);
    std::fclose(f);
  }
  chosen_listing = "cube.fstr";
  Trn_SetFileChooser(scripted_file_box);
  FILE *in = std::tmpfile();
  FILE *out = std::tmpfile();
  std::fputs(conn.c_str(), in);
  std::rewind(in);
  testing::internal::CaptureStdout();
  Trn_OldConnToShell(in, out);
  const std::string said = testing::internal::GetCapturedStdout();
  // The chooser outlives the call, so it is removed here. The second run below depends on that: it
  // must find no listing, although "cube.fstr" still lies in the directory.
  Trn_SetFileChooser(nullptr);
  chosen_listing.clear();
  // Trn_OldConnToShell returns nothing, so the write position of the stream is the sign that a
  // shell was written.
  EXPECT_GT(std::ftell(out), 0L);
  std::fclose(in);
  std::fclose(out);
  EXPECT_NE(said.find("Warning: if the file is not an old .conn file\n"), std::string::npos);
  EXPECT_NE(said.find("Saving stress to mrp file: cube.fstr_str.mrp\n"), std::string::npos);
  EXPECT_EQ(slurp("tmp_conn.mod"), ""); // no model script for the old layout
  const std::string mrp = slurp("cube.fstr_str.mrp");
  ASSERT_FALSE(mrp.empty()) << said;
  std::istringstream lines(mrp);
  std::string title, counts, elem;
  std::getline(lines, title);
  std::getline(lines, counts);
  std::getline(lines, elem);
  EXPECT_EQ(title, "%+ nodal stress results");
  EXPECT_EQ(counts, "1 8 6 0 0 0");
  // The old layout lists a layer row by row, the new one round its edge: a b c d becomes a c d b.
  // So 1 2 4 3 turns into 1 4 3 2, and 5 6 8 7 into 5 8 7 6.
  EXPECT_EQ(elem, "1 0 9 8 1 4 3 2 5 8 7 6");
  EXPECT_NE(mrp.find("\n20  21  22  23  24  25\n"), std::string::npos);
  // xx yy zz xy zx yz: the listing's last two exchanged; nodes without a line get zeros.
  EXPECT_NE(mrp.find("\n1  1                1                2                3                4"
                     "                6                5\n"),
            std::string::npos)
      << mrp;
  EXPECT_NE(mrp.find("\n2  1                0                0"), std::string::npos);

  // Without a listing the shell is still written.
  FILE *in2 = std::tmpfile();
  FILE *out2 = std::tmpfile();
  std::fputs(conn.c_str(), in2);
  std::rewind(in2);
  testing::internal::CaptureStdout();
  Trn_OldConnToShell(in2, out2);
  testing::internal::GetCapturedStdout();
  EXPECT_GT(std::ftell(out2), 0L);
  std::fclose(in2);
  std::fclose(out2);
}

} // namespace
