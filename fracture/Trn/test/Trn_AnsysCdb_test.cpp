#include "Trn/Trn_AnsysIo.h"
#include "Utl/test/echo_capture.h"
#include "trn_test_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>

namespace {

// Compares with a golden file of the fixture directory; TRN_UPDATE_GOLDEN=1 rewrites it.
void
expect_golden(const std::string &actual, const std::string &golden)
{
  if (const char *u = std::getenv("TRN_UPDATE_GOLDEN"); u && !std::strcmp(u, "1"))
    trn_write_file(trn_data(golden), actual);
  bool ok = false;
  const std::string want = trn_read_file(trn_data(golden), &ok);
  ASSERT_TRUE(ok) << golden;
  EXPECT_EQ(actual, want) << "deck differs from " << golden;
}

// Converts and answers the deck text ("" when no deck was written); checks that the converter
// leaves no descriptor open and no temporary behind.
std::string
convert(const TrnTempDir &dir,
        const std::string &fem,
        const std::string &sfem,
        int out_mat,
        int out_cs,
        int *result)
{
  const std::string cdb = dir.path("out.cdb");
  std::remove(cdb.c_str());
  const int fds = trn_open_fds();
  *result = ans_convert_fem_cdb(fem.empty() ? 0 : 1, fem.c_str(), sfem.empty() ? 0 : 1,
                                sfem.c_str(), 1, cdb.c_str(), out_mat, out_cs);
  EXPECT_EQ(trn_open_fds(), fds);
  for (const std::string &f : dir.files())
    EXPECT_EQ(f.find("out.cdb."), std::string::npos) << "temporary left: " << f;
  return trn_read_file(cdb);
}

TEST(TrnAnsysCdb, GoldenDecksOfHandWrittenFiles)
{
  struct Case {
    const char *fem, *sfem;
    int out_mat, out_cs;
    const char *golden;
  } cases[] = {
      {"kinds.fem", "", 0, 0, "kinds.cdb"},
      {"cube_tract.fem", "cube_shell.sfem", 2, -1, "cube_shell.cdb"},
      // A later call starts from an empty deck model: nothing of the shell file is left.
      {"cube_tract.fem", "", -1, -1, "cube_tract.cdb"},
  };
  TrnTempDir dir;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.golden);
    int result = 0;
    const std::string deck = convert(dir, trn_data(c.fem), *c.sfem ? trn_data(c.sfem) : "",
                                     c.out_mat, c.out_cs, &result);
    EXPECT_EQ(result, 1);
    expect_golden(deck, c.golden);
  }
}

// The cases the golden deck of every kind must show, checked line by line.
TEST(TrnAnsysCdb, DeckOfEveryKindShowsItsCases)
{
  TrnTempDir dir;
  int result = 0;
  const std::vector<std::string> deck =
      trn_lines(convert(dir, trn_data("kinds.fem"), "", 0, 0, &result));
  ASSERT_EQ(result, 1);
  const auto find = [&deck](const std::string &line) {
    for (size_t i = 0; i < deck.size(); ++i)
      if (deck[i] == line)
        return static_cast<int>(i);
    return -1;
  };
  const auto count_prefix = [&deck](const std::string &prefix) {
    int n = 0;
    for (const std::string &l : deck)
      n += l.compare(0, prefix.size(), prefix) == 0;
    return n;
  };
  // A repeated node, element, material and group number is dropped.
  EXPECT_GE(find("NUMOFF,NODE,20"), 0);
  EXPECT_GE(find("NUMOFF,ELEM,12"), 0);
  EXPECT_GE(find("NUMOFF,MAT,2"), 0);
  EXPECT_EQ(count_prefix("CMBLOCK"), 2);
  // Coordinates keep the 16 columns of their declared field.
  const int nb = find("(3i8,6e16.9)");
  ASSERT_GE(nb, 0);
  const std::string &n1 = deck[static_cast<size_t>(nb) + 1];
  ASSERT_EQ(n1.size(), 72u);
  EXPECT_FLOAT_EQ(std::strtof(n1.substr(24, 16).c_str(), nullptr), -123456.789f);
  EXPECT_FLOAT_EQ(std::strtof(n1.substr(40, 16).c_str(), nullptr), 2.5e6f);
  EXPECT_FLOAT_EQ(std::strtof(n1.substr(56, 16).c_str(), nullptr), 0.5f);
  // Tet1I (0 1 2 3) goes out as a, b, d, d, c, c, c, c on element type 1.
  const int eb = find("(19i7)");
  ASSERT_GE(eb, 0);
  EXPECT_EQ(deck[static_cast<size_t>(eb) + 1],
            "      3      1      1      1      0      0      0      0      8      0      1"
            "      1      2      4      4      3      3      3      3");
  // Brick1I (element 8 of the deck) face 0 is face 5 with the value negated; its face 1 keeps
  // its own pressure.
  const int sfe = find("SFE,8,5,PRES,1,R5.0");
  ASSERT_GE(sfe, 0);
  EXPECT_EQ(deck[static_cast<size_t>(sfe) + 1],
            "   -2.500000,   -2.500000,   -2.500000,   -2.500000");
  EXPECT_GE(find("SFE,8,3,PRES,1,R5.0"), 0);
  EXPECT_EQ(count_prefix("SFE,8,"), 2);
  // Node 4 (deck 5): x and z merge into two D cards; node 6: a normal and an axis.
  EXPECT_GE(find("D,       5,UX,               0, 0.0"), 0);
  EXPECT_GE(find("D,       5,UZ,            0.25, 0.0"), 0);
  EXPECT_EQ(count_prefix("D,       5,"), 2);
  EXPECT_GE(find("NANG,       6,               0,               0,               1"), 0);
  EXPECT_EQ(count_prefix("NANG,       7,"), 1);
  EXPECT_EQ(count_prefix("D,       7,"), 2);
  EXPECT_EQ(count_prefix("NANG,       9,"), 0); // a zero normal gives no NANG
  // "REFT" of the neutral file, and "Ref_temp", are written as TREF; a label outside the card
  // labels is not written.
  EXPECT_GE(find("MP, TREF, 3, 20"), 0);
  EXPECT_GE(find("MP, TREF, 4, 25"), 0);
  EXPECT_EQ(count_prefix("MP, KIC1"), 0);
  // 16 node ids: two full lines and an empty one.
  const int cm = find("CMBLOCK, top,NODE, 16");
  ASSERT_GE(cm, 0);
  EXPECT_EQ(deck[static_cast<size_t>(cm) + 2].size(), 80u);
  EXPECT_EQ(deck[static_cast<size_t>(cm) + 3].size(), 80u);
  EXPECT_EQ(deck[static_cast<size_t>(cm) + 4], "");
}

TEST(TrnAnsysCdb, NegativeOffsetsWriteNoMaterialsNorSystems)
{
  TrnTempDir dir;
  int result = 0;
  const std::string deck = convert(dir, trn_data("kinds.fem"), "", -1, -1, &result);
  ASSERT_EQ(result, 1);
  EXPECT_EQ(deck.find("\nMP,"), std::string::npos);
  EXPECT_EQ(deck.find("NUMOFF,MAT"), std::string::npos);
  EXPECT_EQ(deck.find("LOCAL"), std::string::npos);
  EXPECT_EQ(deck.find("CSYS"), std::string::npos);
  // Elements still carry their set number + 1.
  const std::vector<std::string> lines = trn_lines(deck);
  int eb = 0;
  while (lines[static_cast<size_t>(eb)] != "(19i7)")
    ++eb;
  EXPECT_EQ(lines[static_cast<size_t>(eb) + 1].substr(0, 7), "      1");
  EXPECT_EQ(lines[static_cast<size_t>(eb) + 2].substr(0, 7), "      2");
}

// A neutral file of one element with a traction on one face.
std::string
one_element_fem(const char *kind,
                const std::vector<std::array<double, 3>> &xyz,
                int face,
                const double t[3])
{
  char line[512];
  std::string s = "#CNT\n";
  s += std::to_string(xyz.size()) + " 1 0 0\n#ND\n";
  for (size_t i = 0; i < xyz.size(); ++i) {
    std::snprintf(line, sizeof line, "%zu %.9g %.9g %.9g\n", i, xyz[i][0], xyz[i][1], xyz[i][2]);
    s += line;
  }
  s += "#EL\n0 " + std::string(kind) + " 0 " + std::to_string(xyz.size()) + "\n";
  for (size_t i = 0; i < xyz.size(); ++i) {
    std::snprintf(line, sizeof line, "%10zu", i);
    s += line;
  }
  std::snprintf(line, sizeof line, "\n#PBC\nCT 1\n0 %d %g %g %g\n#END\n", face, t[0], t[1], t[2]);
  return s + line;
}

// Sum of the SFE values (first value of each card) and of the nodal forces of a deck.
void
deck_loads(const std::string &deck, double *sfe, int *nsfe, double force[3])
{
  *sfe = 0;
  *nsfe = 0;
  force[0] = force[1] = force[2] = 0;
  const std::vector<std::string> lines = trn_lines(deck);
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].rfind("SFE,", 0) == 0 && i + 1 < lines.size()) {
      *sfe += std::strtod(lines[i + 1].c_str(), nullptr);
      ++*nsfe;
    }
    int node = 0;
    char lab[3] = {};
    double v = 0;
    if (std::sscanf(lines[i].c_str(), "F,%d,F%c,%lg", &node, lab, &v) == 3)
      force[lab[0] - 'X'] += v;
  }
}

TEST(TrnAnsysCdb, TractionSplitsIntoNormalPressureAndTangentialForces)
{
  // Faces whose outward normal and area are known in closed form.
  struct Case {
    const char *kind;
    std::vector<std::array<double, 3>> xyz;
    int face;
    double normal[3];
    double area;
  } cases[] = {
      {"Tet1I", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, 0, {0, 0, -1}, 0.5},
      {"Tet2I",
       {{0, 0, 0},
        {1, 0, 0},
        {0, 1, 0},
        {0, 0, 1},
        {.5, 0, 0},
        {.5, .5, 0},
        {0, .5, 0},
        {0, 0, .5},
        {.5, 0, .5},
        {0, .5, .5}},
       0,
       {0, 0, -1},
       0.5},
      {"Wedge1I",
       {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 2}, {1, 0, 2}, {0, 1, 2}},
       0,
       {0, -1, 0},
       2.0},
      {"Pyramid1I", {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {1, 1, 1}}, 0, {0, 0, -1}, 4.0},
      {"Brick1I",
       {{0, 1, 0}, {0, 0, 0}, {0, 1, 1}, {0, 0, 1}, {1, 1, 0}, {1, 0, 0}, {1, 1, 1}, {1, 0, 1}},
       1,
       {1, 0, 0},
       1.0},
      {"SurfQuad1I", {{0, 0, 0}, {3, 0, 0}, {3, 1, 0}, {0, 1, 0}}, 0, {0, 0, 1}, 3.0},
  };
  const double t[3] = {1.0, 2.0, 3.0};
  TrnTempDir dir;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.kind);
    trn_write_file(dir.path("one.fem"), one_element_fem(c.kind, c.xyz, c.face, t));
    int result = 0;
    const std::string deck = convert(dir, dir.path("one.fem"), "", -1, -1, &result);
    ASSERT_EQ(result, 1);
    const double tn = t[0] * c.normal[0] + t[1] * c.normal[1] + t[2] * c.normal[2];
    double sfe = 0, f[3];
    int nsfe = 0;
    deck_loads(deck, &sfe, &nsfe, f);
    EXPECT_EQ(nsfe, 1);
    EXPECT_NEAR(sfe, -tn, 1e-5); // the deck's pressures push into the element
    for (int a = 0; a < 3; ++a)
      EXPECT_NEAR(f[a], (t[a] - tn * c.normal[a]) * c.area, 1e-5) << "component " << a;
    EXPECT_NE(deck.find("FCUM,ADD\n"), std::string::npos);
    EXPECT_NE(deck.find("FCUM,REPL\n"), std::string::npos);
  }
}

// The tangential part of a uniform traction on a quadratic face goes to the face's nodes as the
// integrals of its shape functions: on a six-node triangle the corners take nothing and the
// mid-side nodes a third of the force each; on an eight-node square the corners take -1/12
// and the mid-side nodes 1/3. Loaded at its corners alone such a face bends the elements
// under it.
TEST(TrnAnsysCdb, QuadraticFacesTakeTheirConsistentNodalForces)
{
  struct Case {
    const char *kind;
    std::vector<std::array<double, 3>> xyz;
    double area;
    std::vector<std::pair<int, double>> share; ///< neutral node, share of the force
  } cases[] = {
      {"Tet2I",
       {{0, 0, 0},
        {1, 0, 0},
        {0, 1, 0},
        {0, 0, 1},
        {.5, 0, 0},
        {.5, .5, 0},
        {0, .5, 0},
        {0, 0, .5},
        {.5, 0, .5},
        {0, .5, .5}},
       0.5,
       {{0, 0}, {1, 0}, {2, 0}, {4, 1.0 / 3}, {5, 1.0 / 3}, {6, 1.0 / 3}}},
      {"SurfQuad2I",
       {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {2, 2, 0}, {1, 2, 0}, {0, 2, 0}, {0, 1, 0}},
       4.0,
       {{0, -1.0 / 12},
        {2, -1.0 / 12},
        {4, -1.0 / 12},
        {6, -1.0 / 12},
        {1, 1.0 / 3},
        {3, 1.0 / 3},
        {5, 1.0 / 3},
        {7, 1.0 / 3}}},
  };
  const double t[3] = {1.0, 2.0, 3.0}, tt[3] = {1.0, 2.0, 0.0};
  TrnTempDir dir;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.kind);
    trn_write_file(dir.path("one.fem"), one_element_fem(c.kind, c.xyz, 0, t));
    int result = 0;
    const std::string deck = convert(dir, dir.path("one.fem"), "", -1, -1, &result);
    ASSERT_EQ(result, 1);
    std::map<int, std::array<double, 3>> at;
    for (const std::string &line : trn_lines(deck)) {
      int node = 0;
      char lab = 0;
      double v = 0;
      if (std::sscanf(line.c_str(), "F,%d,F%c,%lg", &node, &lab, &v) == 3)
        at[node - 1][size_t(lab - 'X')] += v;
    }
    double sum[3] = {0, 0, 0};
    for (const auto &n : at)
      for (int a = 0; a < 3; ++a)
        sum[a] += n.second[size_t(a)];
    for (const auto &[node, share] : c.share)
      for (int a = 0; a < 3; ++a)
        EXPECT_NEAR(at.count(node) ? at[node][size_t(a)] : 0.0, tt[a] * c.area * share, 1e-5)
            << "node " << node << " component " << a;
    // The whole force, within the six digits of the deck's values.
    for (int a = 0; a < 3; ++a)
      EXPECT_NEAR(sum[a], tt[a] * c.area, 1e-4) << "component " << a;
  }
}

TEST(TrnAnsysCdb, DamagedFilesAreRefused)
{
  const std::string cnt = "#CNT\n2 1 0 0\n";
  const std::string nodes = "#ND\n0 0 0 0\n1 1 0 0\n";
  const std::string tet = "#ND\n0 0 0 0\n1 1 0 0\n2 0 1 0\n3 0 0 1\n";
  const std::string tet_el = "#EL\n0 Tet1I 0 4\n         0         1         2         3\n";
  struct Case {
    const char *what;
    std::string text;
  } cases[] = {
      {"no counts", "#ND\n0 0 0 0\n"},
      {"node section cut short", cnt + "#ND\n0 0 0 0\n"},
      {"section ends early", cnt + "#ND\n0 0 0 0\n#EL\n"},
      {"node numbers out of order", cnt + "#ND\n1 0 0 0\n0 1 0 0\n"},
      {"unknown first kind", "#CNT\n4 1 0 0\n" + tet + "#EL\n0 Tet9 0 4\n0 1 2 3\n"},
      {"node count short of the kind", "#CNT\n4 1 0 0\n" + tet + "#EL\n0 Tet1I 0 3\n0 1 2\n"},
      {"node field not a number",
       "#CNT\n4 1 0 0\n" + tet + "#EL\n0 Tet1I 0 4\n         0         1         x         3\n"},
      {"element on a missing node",
       "#CNT\n4 1 0 0\n" + tet + "#EL\n0 Tet1I 0 4\n         0         1         2         9\n"},
      {"pressure on a missing element", "#CNT\n4 1 0 0\n" + tet + tet_el + "#PBC\nCP 1\n3 0 1\n"},
      {"face out of range", "#CNT\n4 1 0 0\n" + tet + tet_el + "#PBC\nCP 1\n0 4 1\n"},
      {"unknown pressure label", "#CNT\n4 1 0 0\n" + tet + tet_el + "#PBC\nCX 1\n0 0 1\n"},
      {"four constraints on a node", cnt + nodes + "#DBC\nD 4\n0 x 0\n0 y 0\n0 z 0\n0 n 0 0 1\n"},
      {"bad axis letter", cnt + nodes + "#DBC\nD 1\n0 q 0\n"},
      {"constraint on a missing node", cnt + nodes + "#DBC\nD 1\n5 x 0\n"},
      {"force on a missing node", cnt + nodes + "#FBC\nF 1\n5 x 1\n"},
      {"temperature beyond the nodes", cnt + nodes + "#TBF\nT 1\n99 1\n"},
      {"negative count", "#CNT\n-2 1 0 0\n"},
      {"line over 255 characters", cnt + "#ND\n0 0 0 0" + std::string(300, ' ') + "\n1 1 0 0\n"},
      {"group name over 31 characters",
       cnt + nodes + "#GRP\nnode " + std::string(32, 'g') + " 1\n         0\n"},
      {"group of a missing node", cnt + nodes + "#GRP\nnode g 1\n         7\n"},
      {"too many properties", "#CNT\n0 0 1 0\n#MP\n0 LEI 31 m\n"},
  };
  TrnTempDir dir;
  const std::string cdb = dir.path("out.cdb");
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    trn_write_file(dir.path("bad.fem"), c.text);
    trn_write_file(cdb, "older deck\n");
    const int fds = trn_open_fds();
    EXPECT_EQ(ans_convert_fem_cdb(1, dir.path("bad.fem").c_str(), 0, "", 1, cdb.c_str(), 0, 0), 0);
    EXPECT_EQ(trn_open_fds(), fds);
    EXPECT_EQ(trn_read_file(cdb), "older deck\n");
  }
  // A file that cannot be read and a deck that cannot be made.
  EXPECT_EQ(ans_convert_fem_cdb(1, dir.path("missing.fem").c_str(), 0, "", 1, cdb.c_str(), 0, 0),
            0);
  EXPECT_EQ(ans_convert_fem_cdb(1, trn_data("cube_tract.fem").c_str(), 0, "", 1,
                                dir.path("no/such/dir/out.cdb").c_str(), 0, 0),
            0);
  EXPECT_EQ(trn_read_file(cdb), "older deck\n");
  EXPECT_EQ(dir.files(), (std::vector<std::string>{"bad.fem", "out.cdb"}));
}

// ---------------------------------------------------------------------------------------------
// Meshes of another program: the cantilever decks of the CalculiX test examples.

TEST(TrnAnsysCdb, CantileverMeshesOfAnotherProgram)
{
  TrnTempDir dir;
  for (const TrnCantilever &c : kTrnCantilevers) {
    SCOPED_TRACE(c.deck);
    TrnAbqMesh m;
    std::string why;
    if (!trn_cantilever_mesh(c, &m, &why))
      GTEST_SKIP() << why;
    ASSERT_GT(m.elems.size(), 0u);
    const int nn = static_cast<int>(c.map.size());
    const std::map<int, int> index = trn_node_positions(m);

    const std::string fem = trn_fem_of_mesh(m, c, "");
    trn_write_file(dir.path("beam.fem"), fem);
    int result = 0;
    const std::vector<std::string> deck =
        trn_lines(convert(dir, dir.path("beam.fem"), "", -1, -1, &result));
    ASSERT_EQ(result, 1);

    // Every node with its coordinates, every element with the source's nodes in its order.
    size_t i = 0;
    while (i < deck.size() && deck[i] != "(3i8,6e16.9)")
      ++i;
    size_t nodes = 0;
    for (++i; i < deck.size() && deck[i].rfind("N,R5.3", 0) != 0; ++i, ++nodes) {
      ASSERT_LT(nodes, m.xyz.size());
      EXPECT_EQ(std::atoi(deck[i].substr(0, 8).c_str()), static_cast<int>(nodes) + 1);
      for (int a = 0; a < 3; ++a)
        EXPECT_FLOAT_EQ(std::strtof(deck[i].substr(24 + 16 * a, 16).c_str(), nullptr),
                        static_cast<float>(m.xyz[nodes][static_cast<size_t>(a)]));
    }
    EXPECT_EQ(nodes, m.xyz.size());
    while (i < deck.size() && deck[i] != "(19i7)")
      ++i;
    size_t elems = 0;
    for (++i; i < deck.size() && deck[i] != "-1"; ++i, ++elems) {
      std::string rec = deck[i];
      if (nn > 8)
        rec += deck[++i];
      ASSERT_EQ(rec.size(), static_cast<size_t>(7 * (11 + nn)));
      ASSERT_LT(elems, m.elems.size());
      EXPECT_EQ(std::atoi(rec.substr(7 * 8, 7).c_str()), nn);
      for (int j = 0; j < nn; ++j)
        EXPECT_EQ(std::atoi(rec.substr(static_cast<size_t>(7 * (11 + j)), 7).c_str()),
                  index.at(m.elems[elems][static_cast<size_t>(j)]) + 1);
    }
    EXPECT_EQ(elems, m.elems.size());
  }
}

} // namespace

namespace {

// A file cut after any of its lines is read to its end or refused, never past it.
TEST(TrnAnsysCdb, FileCutAfterAnyLineIsHandled)
{
  const std::string full = trn_read_file(trn_data("kinds.fem"));
  ASSERT_FALSE(full.empty());
  TrnTempDir dir;
  int refused = 0;
  for (size_t cut = full.find('\n'); cut != std::string::npos; cut = full.find('\n', cut + 1)) {
    trn_write_file(dir.path("cut.fem"), full.substr(0, cut + 1));
    int result = 0;
    convert(dir, dir.path("cut.fem"), "", 0, 0, &result);
    refused += result == 0;
  }
  // Only the whole file, with its end line, is read.
  EXPECT_EQ(refused, static_cast<int>(std::count(full.begin(), full.end(), '\n')) - 1);
}

// A file without its end line, or whose last section lacks records when the end line comes,
// is refused: its loads would be lost without a word.
TEST(TrnAnsysCdb, FileWithoutItsEndLineIsRefused)
{
  const std::string full = trn_read_file(trn_data("kinds.fem"));
  const size_t pbc = full.find("#PBC"), end = full.find("#END");
  const size_t last_disp = full.find("8 n 0.000000");
  ASSERT_NE(pbc, std::string::npos);
  ASSERT_NE(end, std::string::npos);
  ASSERT_NE(last_disp, std::string::npos);
  std::string one_short = full;
  one_short.erase(last_disp, full.find('\n', last_disp) + 1 - last_disp);
  struct Case {
    const char *what;
    std::string text;
    int result;
    const char *message;
  } cases[] = {
      {"whole file", full, 1, ""},
      {"lines after the end line are not read", full + "garbage\n", 1, ""},
      {"cut before the pressure section", full.substr(0, pbc), 0, "without its #END line"},
      {"cut inside the last displacement record", full.substr(0, last_disp + 30), 0,
       "without its #END line"},
      {"cut inside the end line", full.substr(0, end + 3), 0, "without its #END line"},
      {"end line missing", full.substr(0, end), 0, "without its #END line"},
      {"a displacement record short of the count", one_short, 0, "section ends before"},
  };
  TrnTempDir dir;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    trn_write_file(dir.path("cut.fem"), c.text);
    testecho::Capture cap;
    int result = 0;
    const std::string deck = convert(dir, dir.path("cut.fem"), "", 0, 0, &result);
    EXPECT_EQ(result, c.result) << cap.text();
    EXPECT_EQ(deck.empty(), c.result == 0);
    EXPECT_NE(cap.text().find(c.message), std::string::npos) << cap.text();
  }
}

} // namespace
