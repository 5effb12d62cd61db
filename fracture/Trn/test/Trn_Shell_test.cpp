/*
 * Runs Trn_ConnToShell on small generated meshes and on solver decks, then checks the geometry
 * file it writes. Usually a TestMesh goes through convert, which builds the solver's structure,
 * writes the file into a temporary directory and reads it back as raw text, as parsed records and
 * as one region. Golden strings pin the exact text for a single element, while larger meshes are
 * judged by topology: face counts, closedness, orientation and names. Diagnostics go through the
 * global echo_file, so a test that inspects them must have its EchoCapture alive before the call.
 */
#include "Trn/Trn.h"
#include "geom_file_reader.h"
#include "trn_fem_fixture.h"
#include "trn_test_util.h"

#include "Utl/utl_echo.h"
#include "Utl/utl_mm.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>

namespace {

// Diagnostics of a call, taken from the echo file.
class EchoCapture {
public:
  // old_ is taken in the initialiser list, before echo_file is redirected, so the destructor can
  // put the earlier stream back.
  EchoCapture() : fp_(tmpfile()), old_(echo_file)
  {
    // The allocator announces its first arena once: let that happen before capturing.
    utl_free(utl_calloc(1, 1));
    echo_file = fp_;
  }
  // Restores the stream before closing the temporary one, so echo_file is not left pointing at a
  // closed file.
  ~EchoCapture()
  {
    echo_file = old_;
    fclose(fp_);
  }
  // Returns what was echoed since construction, not since the previous call. Reading runs to end
  // of file, so later output is appended after it.
  std::string text()
  {
    fflush(fp_);
    rewind(fp_);
    std::string s;
    char buf[256];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, fp_)) > 0)
      s.append(buf, n);
    return s;
  }

private:
  FILE *fp_;
  FILE *old_;
};

// ok is the converter's return value; file.ok is separate and tells whether the reader accepted
// the text.
struct Written {
  int ok = 0;
  std::string text;
  GeomFile file;
  GeomRegion region;
};

// Gathers the output while the temporary directory still exists; the result holds copies, so it
// outlives dir and fem. The directory listing is checked here, so every caller also tests that
// shell.dat is the one file left behind.
Written
convert(const TestMesh &m)
{
  TrnTempDir dir;
  TrnFem fem(m);
  Written w;
  const std::string name = dir.path("shell.dat");
  w.ok = Trn_ConnToShell(fem.get(), name.c_str());
  w.text = trn_read_file(name);
  w.file = geom_read_file(name);
  w.region = geom_region(w.file);
  EXPECT_EQ(dir.files(), std::vector<std::string>{"shell.dat"}) << "no temporary left";
  return w;
}

std::set<std::string>
names(const GeomFile &f)
{
  std::set<std::string> s;
  for (const GeomRecord &r : f.records)
    s.insert(r.name);
  return s;
}

TEST(TrnShell, OneHexahedronGoldenFileAndCounts)
{
  TestMesh m = trn_hex_block(1, 1, 1);
  m.cm = {0, 1, 2, 3, 4}; // the bottom face only: the side face 4 5 1 0 lacks node 5
  EchoCapture echo;
  const Written w = convert(m);
  ASSERT_EQ(w.ok, 1);
  // A kind 2 body is the spans nu and nv, the pair count, then the grid points with i running
  // fastest. The first record lists nodes 0 1 2 3; walking the border (0,0) (0,1) (1,1) (1,0)
  // gives 0 2 3 1, the loop in its name.
  const char *golden = "0.001000  Version_3\n"
                       "face_0_2_3_1\t2\t1\n1 1 0\n0 0 0\n1 0 0\n0 1 0\n1 1 0\n"
                       "face_4_0_1_5\t2\t0\n1 1 0\n0 0 1\n1 0 1\n0 0 0\n1 0 0\n"
                       "face_3_7_5_1\t2\t0\n1 1 0\n1 1 0\n1 0 0\n1 1 1\n1 0 1\n"
                       "face_2_6_7_3\t2\t0\n1 1 0\n0 1 0\n1 1 0\n0 1 1\n1 1 1\n"
                       "face_7_6_4_5\t2\t0\n1 1 0\n1 1 1\n1 0 1\n0 1 1\n0 0 1\n"
                       "face_6_2_0_4\t2\t0\n1 1 0\n0 1 1\n0 0 1\n0 1 0\n0 0 0\n"
                       "END  -1\n";
  EXPECT_EQ(w.text, golden);
  // 6 faces of 4 edges give 24, and sharing in pairs leaves 12; 12 edges of 2 ends give 24, and 8
  // corners remain.
  EXPECT_EQ(echo.text(), "Full Faces : \n6 Full Faces : \nUnique Faces : \n6 Unique Faces : \n"
                         "Full Edges of Unique Faces : \n24 Full Edges : \n"
                         "Unique Edges : \n12 Unique Edges : \n"
                         "Full Nodes of Unique Edges : \n24 Full Nodes : \n"
                         "Unique Nodes : \n8 Unique Nodes : \n");
  EXPECT_TRUE(w.region.closed());
  EXPECT_TRUE(w.region.oriented);
  EXPECT_EQ(w.file.records[0].retain, 1);
}

TEST(TrnShell, OneTetrahedronGoldenFile)
{
  const TestMesh tet{{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{4, {0, 1, 2, 3}}}};
  const Written w = convert(tet);
  ASSERT_EQ(w.ok, 1);
  // A kind 1 body is a point count and then the points in loop order. No component is set, so the
  // retain flag is 0 throughout.
  EXPECT_EQ(w.text, "0.001000  Version_3\n"
                    "face_0_3_1\t1\t0\n3\n0 0 0\n0 0 1\n1 0 0\n"
                    "face_1_3_2\t1\t0\n3\n1 0 0\n0 0 1\n0 1 0\n"
                    "face_2_3_0\t1\t0\n3\n0 1 0\n0 0 1\n0 0 0\n"
                    "face_0_1_2\t1\t0\n3\n0 0 0\n1 0 0\n0 1 0\n"
                    "END  -1\n");
  EXPECT_TRUE(w.region.closed());
  EXPECT_TRUE(w.region.oriented);
}

// Small meshes of every kind; each file reads back as one closed region.
TEST(TrnShell, SmallMeshesReadBackClosed)
{
  // A square base 0 1 2 3 at z = 0, a pyramid apex 4 above it, a point 5 below it.
  const std::vector<std::array<double, 3>> base = {{0, 0, 0}, {1, 0, 0},     {1, 1, 0},
                                                   {0, 1, 0}, {0.5, 0.5, 1}, {0.5, 0.5, -1}};
  TestMesh two_hex = trn_hex_block(2, 1, 1);
  // The base 0 1 2 3 meets the triangles 0 1 2 and 0 2 3, neither of which has the same node set.
  // With the base covered, 4 pyramid sides and 4 outer tetrahedron sides remain: 8 faces.
  TestMesh pyr_two_tets{base, {{5, {0, 1, 2, 3, 4}}, {4, {0, 1, 2, 5}}, {4, {0, 2, 3, 5}}}};
  // One triangle covers half of the base, so the other half, 0 2 3, must appear as a face of its
  // own: 4 pyramid sides, 3 tetrahedron sides and this one make 8.
  TestMesh pyr_one_tet{base, {{5, {0, 1, 2, 3, 4}}, {4, {0, 1, 2, 5}}}};
  TestMesh tets{base, {{4, {0, 1, 2, 5}}, {4, {0, 2, 3, 5}}}};
  TestMesh wedge_on_hex = trn_hex_block(1, 1, 1);
  wedge_on_hex.xyz.push_back({0, 0.5, 1.5});
  wedge_on_hex.xyz.push_back({1, 0.5, 1.5});
  // The wedge's quadrilateral 4 1 0 3 (positions) lies on the top of the hexahedron.
  wedge_on_hex.elems.push_back({6, {4, 6, 8, 5, 7, 9}});
  // Quadratic elements keep their corners; shell and plane elements add nothing.
  TestMesh hex20 = trn_hex_block(1, 1, 1);
  {
    // Mid-side places stay 0, which is a real node, so taking one of them for a corner would
    // change the faces and fail the checks.
    std::vector<int> n(20, 0);
    const int corners[8] = {0, 2, 4, 6, 12, 14, 16, 18};
    for (int k = 0; k < 8; k++)
      n[corners[k]] = hex20.elems[0].n[k];
    hex20.elems[0] = {20, n};
    hex20.elems.push_back({1, {0, 1, 2, 3}});
    hex20.elems.push_back({2, {4, 5, 6}});
  }
  TestMesh tet10{base, {{10, {0, 0, 1, 0, 2, 0, 0, 0, 0, 5}}}};
  // Corners of the quadratic wedge at 0 2 4 9 11 13, of the quadratic pyramid at 0 2 4 6 12.
  TestMesh wedge15 = wedge_on_hex;
  wedge15.elems.back() = {15, {4, 0, 6, 0, 8, 0, 0, 0, 0, 5, 0, 7, 0, 9, 0}};
  TestMesh pyr13{base, {{13, {0, 0, 1, 0, 2, 0, 3, 0, 0, 0, 0, 0, 4}}}};

  struct Case {
    const char *what;
    TestMesh mesh;
    int faces, triangles;
    // false skips the orientation check; it does not demand a misoriented result.
    bool oriented;
    std::vector<std::string> has; // names that must be written
  } cases[] = {
      {"two hexahedra sharing a face", two_hex, 10, 0, true, {}},
      {"pyramid on two tetrahedra", pyr_two_tets, 8, 8, false, {}},
      {"pyramid on one tetrahedron", pyr_one_tet, 8, 8, false, {"face_0_2_3"}},
      {"tetrahedra only", tets, 6, 6, true, {}},
      {"wedge on a hexahedron", wedge_on_hex, 9, 2, true, {}},
      {"quadratic hexahedron and shells", hex20, 6, 0, true, {"face_0_2_3_1"}},
      {"quadratic tetrahedron", tet10, 4, 4, true, {}},
      {"quadratic wedge on a hexahedron", wedge15, 9, 2, true, {}},
      {"quadratic pyramid", pyr13, 5, 4, true, {"face_0_3_2_1"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    const Written w = convert(c.mesh);
    ASSERT_EQ(w.ok, 1);
    ASSERT_TRUE(w.file.ok) << w.file.error;
    EXPECT_TRUE(w.file.version3);
    EXPECT_EQ(w.region.faces, c.faces);
    EXPECT_EQ(w.region.bad_edges, 0);
    EXPECT_TRUE(w.region.closed());
    // The independent count matches faces by identical node sets, so it cannot see two triangles
    // covering a pyramid base: for the pyramid on two tetrahedra it would give 11 against the 8
    // expected here.
    if (c.mesh.elems[0].type != 5) {
      EXPECT_EQ(w.region.faces, trn_count_unshared_faces(c.mesh));
    }
    if (c.oriented) {
      EXPECT_TRUE(w.region.oriented);
    }
    int tri = 0;
    for (const GeomRecord &r : w.file.records)
      tri += r.kind == 1;
    EXPECT_EQ(tri, c.triangles);
    const auto written = names(w.file);
    for (const std::string &n : c.has)
      EXPECT_TRUE(written.count(n)) << n;
    // Limited to type 5, because the quadratic pyramid stands alone and its base must be written.
    EXPECT_FALSE(written.count("face_0_3_2_1") && c.mesh.elems[0].type == 5)
        << "a covered base is not written";
  }
}

// Grid points of the mesh come back as the floats they were (nine significant digits).
TEST(TrnShell, CoordinatesKeepTheirDigits)
{
  // Near 1234.5678 adjacent floats are about 0.00012 apart, so the x step of 0.001234 keeps
  // neighbouring nodes distinct, while six significant digits would merge them.
  TestMesh m = trn_hex_block(1, 1, 1);
  for (auto &p : m.xyz)
    p = {1234.5678 + p[0] * 0.001234, -98765.4321 + p[1], 0.000123456789 * (1 + p[2])};
  const Written w = convert(m);
  ASSERT_TRUE(w.file.ok);
  // Mesh doubles are narrowed to float like the values read back, so the lookup is exact and needs
  // no tolerance.
  std::set<GeomPt> mesh;
  for (const auto &p : m.xyz)
    mesh.insert({float(p[0]), float(p[1]), float(p[2])});
  for (const GeomRecord &r : w.file.records)
    for (const GeomPt &p : r.points)
      EXPECT_TRUE(mesh.count(p)) << p[0] << " " << p[1] << " " << p[2];
  EXPECT_TRUE(w.region.closed());
}

// The bottom of two hexahedra replaced by one facet of 3 x 2 nodes, in either grid direction.
TEST(TrnShell, FacetReplacesTheFacesItCovers)
{
  auto node = [](int i, int j) { return trn_hex_node(2, 1, i, j, 0); };
  // Three rows along x, each with two nodes along y. Swapping the two columns, or exchanging rows
  // and columns, reverses the side the grid faces.
  const std::vector<std::vector<int>> grid = {
      {node(0, 0), node(0, 1)}, {node(1, 0), node(1, 1)}, {node(2, 0), node(2, 1)}};
  std::vector<std::vector<int>> mirrored = grid;
  for (auto &row : mirrored)
    std::swap(row[0], row[1]);
  std::vector<std::vector<int>> transposed(2, std::vector<int>(3));
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 2; j++)
      transposed[j][i] = grid[i][j];
  struct Case {
    const char *what;
    std::vector<std::vector<int>> ids;
    // dir is what the converter stores in the facet. With 1 the file has nu = rows - 1 and nv =
    // columns - 1; with 0 they are exchanged. The mirrored grid has 3 rows of 2 and dir 0, hence
    // nu 1 and nv 2.
    int dir, nu, nv;
  } cases[] = {{"along x", grid, 1, 2, 1},
               {"mirrored", mirrored, 0, 1, 2},
               {"transposed", transposed, 0, 2, 1}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    TestMesh m = trn_hex_block(2, 1, 1);
    m.facets = {c.ids};
    TrnTempDir dir;
    TrnFem fem(m);
    const std::string name = dir.path("facet.dat");
    ASSERT_EQ(Trn_ConnToShell(fem.get(), name.c_str()), 1);
    EXPECT_EQ(fem.get()->facet[0].dir, c.dir);
    const GeomFile f = geom_read_file(name);
    ASSERT_TRUE(f.ok) << f.error;
    // Two joined hexahedra have 10 outer faces; the facet takes away 2 and adds 1.
    ASSERT_EQ(f.records.size(), 9u);
    const GeomRecord &r = f.records.back();
    EXPECT_EQ(r.name, "replacement_0");
    EXPECT_EQ(r.kind, 2);
    EXPECT_EQ(r.retain, 0);
    EXPECT_EQ(r.nu, c.nu);
    EXPECT_EQ(r.nv, c.nv);
    EXPECT_EQ(r.points.size(), 6u);
    // Without these two midpoints the long border would be one edge matching neither of the
    // shorter side-face edges, and the region would not close.
    EXPECT_EQ(r.pairs.size(), 2u);
    EXPECT_EQ(r.loop.size(), 6u) << "the border points between the corners are vertices";
    const GeomRegion reg = geom_region(f);
    EXPECT_TRUE(reg.closed());
    EXPECT_TRUE(reg.oriented) << "the facet runs against its neighbours";
  }
}

// Larger blocks with some faces kept by the component: closed, Euler characteristic 2, and the
// retained faces exactly those whose nodes all belong to it.
TEST(TrnShell, BlocksAndRetainFlags)
{
  for (int n : {1, 2, 3, 5}) {
    SCOPED_TRACE(n);
    TestMesh m = trn_hex_block(n, n + 1, 2);
    for (int j = 0; j <= n + 1; j++)
      for (int i = 0; i <= n; i++)
        m.cm.push_back(trn_hex_node(n, n + 1, i, j, 0));
    m.cm.push_back(-1); // a component number that was not found in the deck
    const Written w = convert(m);
    ASSERT_TRUE(w.file.ok);
    // Half the outer faces are one n by n + 1 side, one n by 2 side and one n + 1 by 2 side. For n
    // = 1 that is 2 * (2 + 2 + 4) = 16.
    const int expect = 2 * (n * (n + 1) + 2 * n + 2 * (n + 1));
    EXPECT_EQ(w.region.faces, expect);
    EXPECT_TRUE(w.region.closed());
    EXPECT_TRUE(w.region.oriented);
    int vertices = 0;
    {
      std::set<GeomPt> v;
      for (const GeomRecord &r : w.file.records)
        v.insert(r.loop.begin(), r.loop.end());
      vertices = static_cast<int>(v.size());
    }
    // For n = 1: 18 vertices - 32 edges + 16 faces = 2.
    EXPECT_EQ(vertices - w.region.edges + w.region.faces, 2);
    int retained = 0;
    for (const GeomRecord &r : w.file.records) {
      // The component holds the nodes at z = 0, so a face is retained when its whole loop lies
      // there. The coordinates are small integers, which makes the comparison with 0 exact.
      bool bottom = true;
      for (const GeomPt &p : r.loop)
        bottom = bottom && p[2] == 0.0f;
      EXPECT_EQ(r.retain, bottom ? 1 : 0) << r.name;
      retained += r.retain;
    }
    EXPECT_EQ(retained, n * (n + 1));
  }
}

TEST(TrnShell, RealMeshesOfTheSolverTestDecks)
{
  for (const char *deck : {"beam8p.inp.gz", "beam20p.inp.gz", "beam10p.inp.gz"}) {
    SCOPED_TRACE(deck);
    const std::string path = std::string(TRN_DECK_EXAMPLES) + "/" + deck;
    // The skip returns from the test body, so decks after the absent one are not tried.
    if (!trn_file_exists(path))
      GTEST_SKIP() << path << " is not installed (scripts/setup.sh installs it)";
    bool ok = false;
    const TestMesh m = trn_read_inp(path, &ok);
    ASSERT_TRUE(ok);
    const Written w = convert(m);
    ASSERT_EQ(w.ok, 1);
    ASSERT_TRUE(w.file.ok) << w.file.error;
    // The deck reader yields types 8, 10 and 20, so no covered pyramid base can upset this count.
    EXPECT_EQ(w.region.faces, trn_count_unshared_faces(m));
    EXPECT_TRUE(w.region.closed())
        << w.region.bad_edges << " bad edges, " << w.region.parts << " parts";
    EXPECT_TRUE(w.region.oriented);
  }
}

TEST(TrnShell, UnwritableFileAndBadNodes)
{
  TestMesh m = trn_hex_block(1, 1, 1);
  {
    TrnFem fem(m);
    EchoCapture echo;
    EXPECT_EQ(Trn_ConnToShell(fem.get(), "/nonexistent-dir/shell.dat"), 0);
    EXPECT_NE(echo.text().find("Error opening file"), std::string::npos);
  }
  // An element naming a node outside the table, and a facet doing the same, are left out.
  m.elems.push_back({8, {0, 1, 2, 3, 4, 5, 6, 99}});
  m.facets = {{{0, 1}, {3, 77}}};
  // Taken before convert, whose TrnFem uses the same allocator and is destroyed on return, so the
  // final comparison covers the fixture as well as the converter.
  const unsigned before = get_alloc_cnt();
  EchoCapture echo;
  const Written w = convert(m);
  EXPECT_EQ(w.ok, 1);
  EXPECT_EQ(w.region.faces, 6);
  EXPECT_TRUE(w.region.closed());
  EXPECT_NE(echo.text().find("Invalid node id 99\n"), std::string::npos);
  EXPECT_EQ(get_alloc_cnt(), before) << "every work list is freed";
}

} // namespace
