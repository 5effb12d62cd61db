// The NASTRAN and PATRAN readers: field numbers, coordinate systems, element cards and packets
// on hand-made decks, boxes written by Gmsh and decks written by other programs.
#include "trn_mesh_check.h"

#include "Trn/zr_trn.h"

#include "Elc/mrp.h"

#include <filesystem>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

using namespace trntest;

namespace {

// Result of one reader run, the same shape for NASTRAN and PATRAN.
struct ReaderRun {
  int result = -1;
  std::string conn; ///< what the reader wrote
  std::string out;  ///< its standard output
};

// Runs either reader on a deck held in memory. Both streams are temporary, so the test needs no
// deck on disk.
ReaderRun
run_reader(TrnConnReader reader, const std::string &text)
{
  ReaderRun r;
  FILE *in = std::tmpfile();
  FILE *out = std::tmpfile();
  std::fwrite(text.data(), 1, text.size(), in);
  // Needed between writing and reading the same stream, and it puts the reader at the first card.
  std::rewind(in);
  std::fflush(stdout);
  testing::internal::CaptureStdout();
  r.result = reader(in, out);
  std::fflush(stdout);
  // Ends the capture before the written mesh is read back, so r.out holds what was printed since
  // the capture began.
  r.out = testing::internal::GetCapturedStdout();
  std::fflush(out);
  std::rewind(out);
  for (int c; (c = std::fgetc(out)) != EOF;)
    r.conn += static_cast<char>(c);
  std::fclose(in);
  std::fclose(out);
  return r;
}

// Fits the three-argument translator to the two-argument form that run_reader() takes. The deck
// has no name here; the stress listing test calls the translator directly because it needs one.
int
nastran(FILE *in, FILE *out)
{
  return Trn_NastranToConn(in, out, nullptr);
}

// A small-field card: every field padded to eight columns.
std::string
card(const std::vector<std::string> &fields)
{
  std::string s;
  // Cuts each field to eight characters, then pads it to eight: {"GRID", "1"} gives GRID and four
  // blanks, then 1. A longer field loses its tail without notice, so values must fit.
  for (const std::string &f : fields) {
    std::string g = f.substr(0, 8);
    g.resize(8, ' ');
    s += g;
  }
  // Trailing blanks are dropped, so the last field may be shorter than eight columns and the
  // readers meet short lines. Leading blanks stay, which is what marks a continuation card made
  // with an empty first field.
  while (!s.empty() && s.back() == ' ')
    s.pop_back();
  return s + "\n";
}

// Four grid points of a unit tetrahedron and its CTETRA card.
const std::string kTet =
    card({"GRID", "1", "", "0.", "0.", "0."}) + card({"GRID", "2", "", "1.", "0.", "0."}) +
    card({"GRID", "3", "", "0.", "1.", "0."}) + card({"GRID", "4", "", "0.", "0.", "1."}) +
    card({"CTETRA", "1", "1", "1", "2", "3", "4"});

// Unit-cube grid points 1-8 (bottom counter-clockwise, then top).
std::string
cube_grids()
{
  const double p[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                          {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
  std::string s;
  for (int k = 0; k < 8; ++k) {
    char x[3][16];
    // "%g." turns 1 into "1.", a real number with its decimal point. This works for whole numbers
    // only: 0.5 would become "0.5.".
    for (int c = 0; c < 3; ++c)
      std::snprintf(x[c], sizeof x[c], "%g.", p[k][c]);
    s += card({"GRID", std::to_string(k + 1), "", x[0], x[1], x[2]});
  }
  return s;
}

TEST(TrnNastran, FieldNumbers)
{
  // A sign after the digits starts an exponent without a letter: "1.5-3" is 0.0015 and "2.+4" is
  // 20000. D is taken like E, and a blank field is a valid 0. The refused fields are an exponent
  // sign with no digits, a second point, a blank between two numbers, a doubled sign and letters.
  const struct {
    const char *field;
    int ok;
    double value;
  } cases[] = {
      {"  1.5-3 ", 1, 1.5e-3},      {" -1.5+2 ", 1, -150}, {"      7.", 1, 7},
      {"1.5E-3  ", 1, 1.5e-3},      {"2.+4    ", 1, 2e4},  {"1.5E3   ", 1, 1500},
      {"-2.5D+01", 1, -25},         {"        ", 1, 0},    {"0.00E+00", 1, 0},
      {"-5.000000000E+01", 1, -50}, {"abc     ", 0, 0},    {"1.5-    ", 0, 0},
      {"1..2    ", 0, 0},           {"1.0 2.0 ", 0, 0},    {"+-1.    ", 0, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.field);
    // Starts at -99 so that a value left untouched shows up: refused fields must set it to 0 as
    // well.
    double v = -99;
    EXPECT_EQ(NasFloat(c.field, static_cast<int>(std::strlen(c.field)), &v), c.ok);
    // The tolerance is relative, so where 0 is expected it is 0 and the value must be exact.
    EXPECT_NEAR(v, c.value, 1e-12 * std::fabs(c.value));
  }
  // Starts at -1, so a blank field has to store 0 to pass.
  int i = -1;
  EXPECT_EQ(NasInt("      12", 8, &i), 1);
  EXPECT_EQ(i, 12);
  EXPECT_EQ(NasInt("        ", 8, &i), 1);
  EXPECT_EQ(i, 0);
  EXPECT_EQ(NasInt("  12x   ", 8, &i), 0);
  // Only the field's own columns are read.
  EXPECT_EQ(NasInt("       3456", 8, &i), 1);
  // The field is seven blanks and then 3456; with a width of 8 only the 3 lies inside it.
  EXPECT_EQ(i, 3);
}

// The basic coordinates of grid 5 as the reader writes them.
std::array<double, 3>
grid5(const ReaderRun &r)
{
  const ConnMesh m = parse_conn(r.conn);
  const auto it = m.xyz.find(5);
  // NaN for a missing grid point makes each EXPECT_NEAR fail, so its absence cannot pass for a
  // coordinate.
  return it == m.xyz.end() ? std::array<double, 3>{NAN, NAN, NAN} : it->second;
}

TEST(TrnNastran, CoordinateSystems)
{
  // Sine and cosine of 45 degrees.
  const double s = std::sqrt(0.5);
  // A CORD2R card gives the system's number, the system it is based on, its origin and a point on
  // its z axis; the continuation gives a point in its xz plane. Grid 5 is (1, 2, 3) in each case.
  // Turned about z, the local x axis is basic y and local y is basic -x, so the point lands at
  // (-2, 1, 3). In "on another system" the origins add up to (10, 5, 0), giving (11, 7, 3).
  const struct {
    const char *what;
    std::string systems;
    std::string grid; // the CP and coordinates of grid 5
    std::array<double, 3> expect;
  } cases[] = {
      {"shifted",
       card({"CORD2R", "1", "", "10.", "0.", "0.", "10.", "0.", "1."}) +
           card({"", "11.", "0.", "0."}),
       "1",
       {11, 2, 3}},
      {"turned about z",
       card({"CORD2R", "1", "", "0.", "0.", "0.", "0.", "0.", "1."}) +
           card({"+", "0.", "1.", "0."}),
       "1",
       {-2, 1, 3}},
      {"turned about x by 45",
       card({"CORD2R", "1", "", "0.", "0.", "0.", "0.", "-1.", "1."}) +
           card({"", "1.", "0.", "0."}),
       "1",
       {1, -s, 5 * s}},
      {"on another system",
       card({"CORD2R", "2", "1", "0.", "5.", "0.", "0.", "5.", "1."}) +
           card({"", "1.", "5.", "0."}) +
           card({"CORD2R", "1", "", "10.", "0.", "0.", "10.", "0.", "1."}) +
           card({"", "11.", "0.", "0."}),
       "2",
       {11, 7, 3}},
      {"on a cylindrical system",
       card({"CORD2R", "2", "1", "0.", "90.", "0.", "0.", "90.", "1."}) +
           card({"", "1.", "90.", "0."}) +
           card({"CORD2C", "1", "", "0.", "0.", "0.", "0.", "0.", "1."}) +
           card({"", "1.", "0.", "0."}),
       "2",
       {-2, 1, 3}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    // Systems come before the grid points here, but system 2 may precede the system 1 it rests on,
    // so the reader cannot resolve a system as its card is read.
    const std::string deck = c.systems + kTet + card({"GRID", "5", c.grid, "1.", "2.", "3."});
    const ReaderRun r = run_reader(nastran, deck);
    ASSERT_EQ(r.result, 1) << r.out;
    const auto p = grid5(r);
    for (int k = 0; k < 3; ++k)
      EXPECT_NEAR(p[k], c.expect[k], 1e-12) << k;
  }
  // Cylindrical: radius 2, 90 degrees, height 1, in a system equal to the basic one and in
  // one moved to (1, 1, 1) with its axis along basic x.
  const struct {
    std::string system;
    std::array<double, 3> expect;
  } cyl[] = {
      {card({"CORD2C", "3", "", "0.", "0.", "0.", "0.", "0.", "1."}) + card({"", "1.", "0.", "0."}),
       {0, 2, 1}},
      {card({"CORD2C", "3", "", "1.", "1.", "1.", "2.", "1.", "1."}) + card({"", "1.", "1.", "2."}),
       {2, -1, 1}},
  };
  for (const auto &c : cyl) {
    const std::string deck = c.system + kTet + card({"GRID", "5", "3", "2.", "90.", "1."});
    const ReaderRun r = run_reader(nastran, deck);
    ASSERT_EQ(r.result, 1) << r.out;
    const auto p = grid5(r);
    for (int k = 0; k < 3; ++k)
      EXPECT_NEAR(p[k], c.expect[k], 1e-12) << k;
  }
}

TEST(TrnNastran, RefusedDecksWriteNothing)
{
  // Most decks add one bad card to the sound tetrahedron of kTet, so the refusal can come from
  // that card alone. The message is compared in part, and where it names a card, system or grid
  // point the number must match too.
  const struct {
    const char *what;
    std::string deck;
    const char *message;
  } cases[] = {
      {"undefined system", kTet + card({"GRID", "5", "7", "1.", "2.", "3."}),
       "coordinate system 7 is not defined"},
      {"spherical system",
       card({"CORD2S", "7", "", "0.", "0.", "0.", "0.", "0.", "1."}) +
           card({"", "1.", "0.", "0."}) + kTet + card({"GRID", "5", "7", "1.", "2.", "3."}),
       "coordinate system 7 (spherical) is not supported"},
      {"system on grid points",
       card({"CORD1R", "7", "1", "2", "3"}) + kTet + card({"GRID", "5", "7", "1.", "2.", "3."}),
       "(defined on grid points) is not supported"},
      {"systems on each other",
       card({"CORD2R", "1", "2", "0.", "0.", "0.", "0.", "0.", "1."}) +
           card({"", "1.", "0.", "0."}) +
           card({"CORD2R", "2", "1", "0.", "0.", "0.", "0.", "0.", "1."}) +
           card({"", "1.", "0.", "0."}) + kTet + card({"GRID", "5", "1", "1.", "2.", "3."}),
       "is defined on itself"},
      {"collinear points",
       card({"CORD2R", "1", "", "0.", "0.", "0.", "0.", "0.", "1."}) +
           card({"", "0.", "0.", "2."}) + kTet + card({"GRID", "5", "1", "1.", "2.", "3."}),
       "collinear"},
      {"no element",
       card({"GRID", "1", "", "0.", "0.", "0."}) + card({"CQUAD4", "1", "1", "1", "1", "1", "1"}),
       "no CTETRA, CPENTA or CHEXA element found"},
      {"unknown node", kTet + card({"CTETRA", "2", "1", "1", "2", "3", "9"}), "uses grid point 9"},
      {"grid twice", kTet + card({"GRID", "4", "", "0.", "0.", "1."}),
       "grid point 4 defined twice"},
      {"unreadable coordinate", card({"GRID", "9", "", "0.", "x", "0."}) + kTet,
       "unreadable coordinate \"x       \""},
      {"free-field grid", kTet + "GRID,5,,1.,2.,3.\n", "free-field GRID cards are not supported"},
      {"free-field element", kTet + "CTETRA,2,1,1,2,3,4\n", "CTETRA cards (free field)"},
      {"large-field element", kTet + "CHEXA*  2\n", "CHEXA cards (large field)"},
      {"27-node hexahedron",
       cube_grids() + card({"CHEXA", "1", "1", "1", "2", "3", "4", "5", "6"}) +
           card({"", "7", "8", "9", "10", "11", "12", "13", "14"}) +
           card({"", "15", "16", "17", "18", "19", "20", "21", "22"}) +
           card({"", "23", "24", "25", "26", "27"}),
       "CHEXA 1 with 27 nodes is not supported"},
      {"pyramid card", kTet + card({"CPYRAM", "2", "1", "1", "2", "3", "4", "4"}),
       "CPYRAM cards are not supported"},
      {"five-node tetrahedron", kTet + card({"CTETRA", "2", "1", "1", "2", "3", "4", "4"}),
       "CTETRA 2 with 5 nodes"},
      {"brick collapsed to a wedge",
       cube_grids() + card({"CHEXA", "1", "1", "1", "2", "3", "4", "5", "6"}) +
           card({"", "6", "8"}),
       "collapsed brick forms wedge - not handled yet"},
      {"GRID* without continuation", kTet + "GRID*   5               0               1.0\n",
       "GRID* card without its continuation"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    const ReaderRun r = run_reader(nastran, c.deck);
    EXPECT_EQ(r.result, 0);
    // Nothing may be written even when sound elements come before the bad card.
    EXPECT_EQ(r.conn, "");
    EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
  }
}

TEST(TrnNastran, ElementCards)
{
  // Four-node tetrahedra on one line each, one ten-node tetrahedron with a continuation, a
  // pyramid written as a collapsed brick, a wedge and a brick; shells and comments between.
  std::string deck = "$ hand-made\n" + cube_grids();
  // Grid points 9 to 14 serve as mid-side nodes. They share one place because this test compares
  // numbering and not shape.
  for (int k = 9; k <= 14; ++k)
    deck += card({"GRID", std::to_string(k), "", "0.5", "0.5", "0.5"});
  // Several card styles in one deck: blank and named continuations, a lower-case name, and a
  // continuation mark at the end of a card. CHEXA 15 repeats node 5 four times over a square base,
  // which makes it the pyramid 1 4 3 2 5.
  deck += card({"CTETRA", "11", "1", "1", "2", "4", "5"}) +
          card({"CTETRA", "12", "1", "2", "3", "4", "7"}) +
          card({"CQUAD4", "13", "1", "1", "2", "3", "4"}) +
          card({"CTETRA", "14", "1", "1", "2", "4", "5", "9", "10"}) +
          card({"+C1", "11", "12", "13", "14"}) +
          card({"CHEXA", "15", "1", "1", "2", "3", "4", "5", "5"}) + "+C2     5       5\n" +
          card({"cpenta", "16", "1", "1", "2", "3", "5", "6", "7"}) +
          "CHEXA   17      1       1       2       3       4       5       6       +C3\n"
          "+C3     7       8\n";
  const ReaderRun r = run_reader(nastran, deck);
  ASSERT_EQ(r.result, 1) << r.out;
  // Splits the output into lines, so that order and content are compared line by line.
  std::istringstream lines(r.conn);
  std::vector<std::string> got;
  for (std::string l; std::getline(lines, l);)
    got.push_back(l);
  // Header 6 14 14: six solids, the CQUAD4 not counted. Four-node tetrahedra keep their node
  // order, while wedges, bricks and the pyramid's base are turned round. The ten-node tetrahedron
  // goes round its base with corners and mid-side nodes in turn, 1 9 2 10 4 11, then the three
  // mid-side nodes on the way up, 12 13 14, and the apex 5.
  const std::vector<std::string> want = {
      "6 14 14",        "11 4 1 2 4 5",     "12 4 2 3 4 7",        "14 10 1 9 2 10 4 11 12 13 14 5",
      "15 5 1 4 3 2 5", "16 6 1 3 2 5 7 6", "17 8 1 4 3 2 5 8 7 6"};
  // Must hold before the loop indexes got by the positions of want.
  ASSERT_GE(got.size(), want.size());
  for (size_t k = 0; k < want.size(); ++k)
    EXPECT_EQ(got[k], want[k]);
  // One header, six elements and 14 node lines, with nothing after them.
  EXPECT_EQ(got.size(), 7u + 14u);
  // The same deck read twice gives the same file.
  EXPECT_EQ(run_reader(nastran, deck).conn, r.conn);
}

TEST(TrnNastran, SingleElementsAreClosedOutwardShells)
{
  InTempDir dir;
  const std::string grids = cube_grids();
  // Volumes follow from the unit cube: the wedge is half of it, and the pyramid has a base of area
  // 1 and height 1, hence 1/3. The pyramid is a brick whose upper four nodes are all grid point 7.
  const struct {
    const char *what;
    std::string deck;
    double volume;
  } cases[] = {
      {"tetrahedron", kTet, 1.0 / 6},
      {"brick",
       grids + card({"CHEXA", "1", "1", "1", "2", "3", "4", "5", "6"}) + card({"", "7", "8"}), 1},
      {"wedge", grids + card({"CPENTA", "1", "1", "1", "2", "3", "5", "6", "7"}), 0.5},
      {"pyramid",
       grids + card({"CHEXA", "1", "1", "1", "2", "3", "4", "7", "7"}) + card({"", "7", "7"}),
       1.0 / 3},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    const ReaderRun r = run_reader(nastran, c.deck);
    ASSERT_EQ(r.result, 1) << r.out;
    EXPECT_NEAR(expect_closed_shell(r.conn), c.volume, 1e-12);
  }
}

// Grid points and solid elements of a deck, counted from its card names alone.
std::pair<int, int>
count_nastran(const std::string &text)
{
  // Counts without using the reader, so the comparison with its header is independent. Matching
  // the start of a line takes large-field names such as GRID* as well and passes over continuation
  // lines, which begin with another mark or a blank.
  std::istringstream in(text);
  int nodes = 0, elems = 0;
  for (std::string l; std::getline(in, l);) {
    if (l.rfind("GRID", 0) == 0)
      ++nodes;
    if (l.rfind("CTETRA", 0) == 0 || l.rfind("CPENTA", 0) == 0 || l.rfind("CHEXA", 0) == 0)
      ++elems;
  }
  return {nodes, elems};
}

TEST(TrnNastran, GmshBoxesAndDecksOfOtherPrograms)
{
  // The skip covers the Gmsh boxes too, since all decks go through one loop.
  if (!std::filesystem::exists(std::string(ZR_TRN_SHARED_DATA)))
    GTEST_SKIP() << "no files of other programs beside the checkout";
  InTempDir dir;
  const std::string gmsh = std::string(ZR_TRN_TEST_DATA) + "/gmsh/";
  const std::string shared = std::string(ZR_TRN_SHARED_DATA) + "/nastran/";
  const struct {
    std::string path;
    double volume; // 0: not known beforehand; -1: refused
  } cases[] = {
      {gmsh + "box_tet_small.bdf", 2.0}, {gmsh + "box_tet10_large.bdf", 2.0},
      {gmsh + "box_hex_large.bdf", 2.0}, {gmsh + "box_wedge_small.bdf", 2.0},
      {shared + "solid_bending.bdf", 0}, {shared + "fsi.bdf", 0},
      {shared + "ogs.bdf", -1},          {shared + "plate.bdf", -1},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.path);
    const std::string text = slurp(c.path);
    ASSERT_FALSE(text.empty());
    const ReaderRun r = run_reader(nastran, text);
    // A negative volume marks a deck with no solid element. The continue is needed because the
    // checks below expect a translated mesh.
    if (c.volume < 0) {
      EXPECT_EQ(r.result, 0);
      EXPECT_EQ(r.conn, "");
      EXPECT_NE(r.out.find("no CTETRA, CPENTA or CHEXA element found"), std::string::npos);
      continue;
    }
    ASSERT_EQ(r.result, 1) << r.out;
    const auto [nodes, elems] = count_nastran(text);
    const ConnMesh m = parse_conn(r.conn);
    // Holds when each solid card and each grid point of the deck reaches the output, so a dropped
    // card shows up as a difference in count.
    EXPECT_EQ(m.header[0], elems);
    EXPECT_EQ(m.header[1], nodes);
    const double v = expect_closed_shell(r.conn);
    // A known volume is compared by value; for the others a positive volume is the most that can
    // be asked.
    if (c.volume > 0)
      EXPECT_NEAR(v, c.volume, 1e-9);
    else
      EXPECT_GT(v, 0);
  }
}

// PATRAN neutral-file packets.
std::string
header(int type, int id, int iv, int kc, int n1 = 0)
{
  char b[128];
  // Fixed columns: the packet type takes two, and the eight numbers after it take eight each. `kc`
  // is the number of cards that follow the header, which the reader relies on to step over packets
  // it does not use.
  std::snprintf(b, sizeof b, "%2d%8d%8d%8d%8d%8d%8d%8d%8d\n", type, id, iv, kc, n1, 0, 0, 0, 0);
  return b;
}
// A node packet: the header announces two cards, the three coordinates in 16 columns each and a
// card of flags. The two have to stay in step with the 2 passed to header().
std::string
pat_node(int id, double x, double y, double z)
{
  char b[128];
  std::snprintf(b, sizeof b, "%16.9E%16.9E%16.9E\n", x, y, z);
  return header(1, id, 0, 2) + b + "1G       6       0       0  000000\n";
}
// An element packet of shape `iv`. `n1` is a number of extra values, written as cards of zeros
// after the nodes. `kc` is left at -1 for a correct card count; a test passes its own to make the
// header wrong.
std::string
pat_elem(int id, int iv, const std::vector<int> &nodes, int n1 = 0, int kc = -1)
{
  const int n = static_cast<int>(nodes.size());
  // One property card, ten nodes to a card and five values to a card, both rounded up. For 15
  // nodes and n1 = 7 that is 2 + 2 + 1 = 5 cards.
  if (kc < 0)
    kc = (n + 9) / 10 + (n1 + 4) / 5 + 1;
  char b[128];
  std::snprintf(b, sizeof b, "%8d%8d%8d%8d%16.9E%16.9E%16.9E\n", n, 0, 3, 0, 0.0, 0.0, 0.0);
  std::string s = header(2, id, iv, kc, n1) + b;
  // Writes ten nodes to a line, and a shorter last line when n is no multiple of ten; the number
  // of lines matches the count above.
  for (int k = 0; k < n; k += 10) {
    for (int j = k; j < n && j < k + 10; ++j) {
      std::snprintf(b, sizeof b, "%8d", nodes[static_cast<size_t>(j)]);
      s += b;
    }
    s += "\n";
  }
  // The same rounding as in kc, so the zero cards written agree with the header.
  for (int k = 0; k < (n1 + 4) / 5; ++k)
    s += " 0.000000000E+00 0.000000000E+00 0.000000000E+00 0.000000000E+00 0.000000000E+00\n";
  return s;
}
// The two opening packets, each with one card. Their numbers stay the same for all files, even for
// the four-node one that must translate, so the reader cannot depend on them for the mesh size.
std::string
pat_start()
{
  return header(25, 0, 0, 1) + "hand-made neutral file\n" + header(26, 0, 0, 1) +
         "   20       2       0       1       0       0       0       0       0\n";
}
// Unit-cube nodes 1-8 and mid-side nodes 9-20 (their places do not matter to the shell).
std::string
pat_cube()
{
  const double p[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                          {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
  std::string s;
  for (int k = 0; k < 8; ++k)
    s += pat_node(k + 1, p[k][0], p[k][1], p[k][2]);
  // Nodes 9 to 20 share one point: a shell that used them in place of the corners would not have
  // the expected volume.
  for (int k = 9; k <= 20; ++k)
    s += pat_node(k, 0.5, 0.5, 0.5);
  return s;
}
// Numbers 1 to n in order. With pat_cube() the first eight are the corners of the hexahedron, and
// the rest are its mid-side nodes.
std::vector<int>
upto(int n)
{
  std::vector<int> v;
  for (int k = 1; k <= n; ++k)
    v.push_back(k);
  return v;
}

TEST(TrnPatran, ElementsOfEveryNodeCount)
{
  InTempDir dir;
  const std::vector<int> tet = {1, 2, 4, 5};
  std::vector<int> tet10 = tet;
  for (int k = 9; k <= 14; ++k)
    tet10.push_back(k);
  // Quadratic wedges and hexahedra are reduced to their 6 and 8 corners, while the ten-node
  // tetrahedron keeps all ten nodes in the order also expected from the NASTRAN reader. The
  // nonzero n1 values add cards that must be passed over before the next packet.
  const struct {
    const char *what;
    int iv;
    std::vector<int> nodes;
    int n1;
    const char *line;
    double volume;
  } cases[] = {
      {"tetrahedron", 5, tet, 0, "1 4 1 2 4 5", 1.0 / 6},
      {"ten-node tetrahedron", 5, tet10, 2, "1 10 1 9 2 10 4 11 12 13 14 5", 1.0 / 6},
      {"wedge", 7, {1, 2, 3, 5, 6, 7}, 0, "1 6 1 3 2 5 7 6", 0.5},
      {"fifteen-node wedge",
       7,
       {1, 2, 3, 5, 6, 7, 9, 10, 11, 12, 13, 14, 15, 16, 17},
       7,
       "1 6 1 3 2 5 7 6",
       0.5},
      {"hexahedron", 8, upto(8), 0, "1 8 1 4 3 2 5 8 7 6", 1},
      {"twenty-node hexahedron", 8, upto(20), 1, "1 8 1 4 3 2 5 8 7 6", 1},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    // A quadrilateral shell before the solid is read and left out.
    const std::string file = pat_start() + pat_cube() + pat_elem(7, 4, {1, 2, 3, 4}) +
                             pat_elem(8, c.iv, c.nodes, c.n1) + header(99, 0, 0, 1);
    const ReaderRun r = run_reader(Trn_PatranToConn, file);
    ASSERT_EQ(r.result, 1) << r.out;
    // One element, although the file has two, and all 20 nodes, although the solid may use four.
    EXPECT_EQ(header_of(r.conn), "1 20 20");
    EXPECT_NE(r.conn.find(std::string("\n") + c.line + "\n"), std::string::npos) << r.conn;
    // The shell left out is reported with its shape number and not dropped silently.
    EXPECT_NE(r.out.find("1 elements of shape 4 (no solid) left out"), std::string::npos);
    EXPECT_NEAR(expect_closed_shell(r.conn), c.volume, 1e-12);
    EXPECT_EQ(run_reader(Trn_PatranToConn, file).conn, r.conn);
  }
}

TEST(TrnPatran, PacketsAndRefusals)
{
  // Reals that run together in their columns, packets of other kinds skipped by their card
  // counts, and nodes after them.
  const std::string nodes_run_together = header(1, 1, 0, 2) +
                                         "-1.000000000E+001.0000000000E+002.5000000000E+00\n" +
                                         "1G       6       0       0  000000\n";
  // The two cards of the type 3 packet hold no numbers; they pass because they are skipped by
  // count and not parsed.
  std::string file = pat_start() + nodes_run_together + header(3, 1, 0, 2) + "x\ny\n";
  // The comparisons become 0 or 1 as coordinates, placing node 2 at (1, 0, 0), node 3 at (0, 1, 0)
  // and node 4 at (0, 0, 1).
  for (int k = 2; k <= 4; ++k)
    file += pat_node(k, k == 2, k == 3, k == 4);
  file += pat_elem(1, 5, {1, 2, 3, 4}) + header(99, 0, 0, 1);
  const ReaderRun r = run_reader(Trn_PatranToConn, file);
  ASSERT_EQ(r.result, 1) << r.out;
  const ConnMesh m = parse_conn(r.conn);
  EXPECT_EQ(m.header, (std::vector<int>{1, 4, 4}));
  // The three numbers fill their 16 columns with no blank between them, so splitting at blanks
  // would not give -1, 1 and 2.5.
  EXPECT_EQ(m.xyz.at(1), (std::array<double, 3>{-1, 1, 2.5}));

  const std::string base = pat_start() + pat_cube();
  // Card counts are checked before the content is used: eight nodes need one property card and one
  // node card, so a header with 3 is refused with 2 expected. Other cases cut the file short,
  // inside an element packet or within a packet that is being skipped.
  const struct {
    const char *what;
    std::string file;
    const char *message;
  } cases[] = {
      {"27-node hexahedron",
       base + pat_elem(1, 8, upto(20)) +
           pat_elem(2, 8,
                    [] {
                      // Twenty nodes plus node 1 seven times make 27 entries that all exist, so
                      // the refusal concerns the count and not an unknown node.
                      std::vector<int> v = upto(20);
                      for (int k = 0; k < 7; ++k)
                        v.push_back(1);
                      return v;
                    }()),
       "Invalid element type with 27 nodes"},
      {"shape against node count", base + pat_elem(1, 5, upto(8)),
       "Invalid element type with 8 nodes"},
      {"wrong card count", base + pat_elem(1, 8, upto(8), 0, 3),
       "element packet 1 with 3 cards (2 expected)"},
      {"node packet card count", pat_start() + header(1, 1, 0, 3) + "\n\n\n",
       "node packet 1 with 3 cards (2 expected)"},
      {"ends inside a packet", base + header(2, 1, 8, 2) + "       8       0       1       0\n",
       "ends inside the packet of line"},
      {"unknown node", base + pat_elem(1, 5, {1, 2, 3, 40}), "uses node 40"},
      {"node twice", base + pat_node(3, 0, 0, 0) + pat_elem(1, 5, {1, 2, 3, 4}),
       "node 3 given twice"},
      {"unreadable coordinate",
       pat_start() + header(1, 1, 0, 2) + "zz\n\n" + pat_elem(1, 5, {1, 2, 3, 4}),
       "unreadable coordinates of node 1"},
      {"only shells", base + pat_elem(1, 4, {1, 2, 3, 4}), "no tetrahedron, wedge or hexahedron"},
      {"skipped packet past the end", base + header(6, 1, 0, 9) + "x\n", "runs past the end"},
      {"no header", base + "garbage\n", "no packet header"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    const ReaderRun rr = run_reader(Trn_PatranToConn, c.file);
    EXPECT_EQ(rr.result, 0);
    // The 27-node case has a sound hexahedron ahead of the bad one, and still nothing may be
    // written.
    EXPECT_EQ(rr.conn, "");
    EXPECT_NE(rr.out.find(c.message), std::string::npos) << rr.out;
  }
}

TEST(TrnNastran, StressListingBesideTheDeck)
{
  InTempDir dir;
  // A ten-node tetrahedron with stresses at its corners only: each mid-side node takes the
  // mean of the corners of its edge. Nodes in the listing beyond the mesh are reported.
  std::string deck = kTet;
  // Swaps the four-node card for a ten-node one on the same corners, grid points 5 to 10 being its
  // mid-side nodes. The search text must equal the card in kTet: if it were not found, replace()
  // would throw.
  deck.replace(deck.find(card({"CTETRA", "1", "1", "1", "2", "3", "4"})),
               card({"CTETRA", "1", "1", "1", "2", "3", "4"}).size(),
               card({"CTETRA", "1", "1", "1", "2", "3", "4", "5", "6"}) +
                   card({"", "7", "8", "9", "10"}));
  // One place for all six mid-side points is enough, because their stresses are averaged from
  // corner values and not from positions.
  for (int k = 5; k <= 10; ++k)
    deck += card({"GRID", std::to_string(k), "", "0.5", "0.5", "0.5"});
  {
    // This test needs real files: the listing is found by adding .str to the deck's name.
    FILE *f = std::fopen("t.bdf", "w");
    ASSERT_NE(f, nullptr);
    std::fputs(deck.c_str(), f);
    std::fclose(f);
    f = std::fopen("t.bdf.str", "w");
    ASSERT_NE(f, nullptr);
    std::fputs("  NODE    SX     SY     SZ     SXY    SYZ    SXZ\n", f);
    // Corner n gets SX = 10n, SYZ = n and SXZ = -n, so each corner differs and a mixed-up column
    // changes the result.
    for (int n = 1; n <= 4; ++n)
      std::fprintf(f, "%d %d 0 0 0 %d %d\n", n, 10 * n, n, -n);
    // Node 99 lies beyond the mesh; it must draw the message about differing node numbers without
    // stopping the translation.
    std::fputs("99 1 1 1 1 1 1\n", f);
    std::fclose(f);
  }
  FILE *in = std::fopen("t.bdf", "r");
  FILE *out = std::tmpfile();
  std::fflush(stdout);
  testing::internal::CaptureStdout();
  // The name passed here ties the run to its listing, and the stress file is named after it as
  // well.
  const int result = Trn_NastranToConn(in, out, "t.bdf");
  std::fflush(stdout);
  const std::string said = testing::internal::GetCapturedStdout();
  std::fclose(in);
  std::fclose(out);
  ASSERT_EQ(result, 1) << said;
  EXPECT_NE(said.find("Opening t.bdf.str for stress results\n"), std::string::npos) << said;
  EXPECT_NE(said.find("Maximum node id's differ in .cdb and .str files"), std::string::npos);
  // The mid-side nodes have no line in the listing, but they receive averages and so may not be
  // reported as missing.
  EXPECT_EQ(said.find("missing stress values"), std::string::npos);
  FILE *f = std::fopen("t.bdf_res_str.mrp", "r");
  ASSERT_NE(f, nullptr) << said;
  // mrpRead() fills this pointer, and mrpFreeRep() at the end releases what it refers to.
  elcHandle *m = nullptr;
  ASSERT_EQ(mrpRead(f, 1, &m), 1);
  std::fclose(f);
  EXPECT_EQ(m->num_elems, 1);
  EXPECT_EQ(m->elem_info[0].elem_type, T10);
  EXPECT_EQ(m->num_nodes, 10);
  // Mid-side nodes G5 (1-2) .. G10 (3-4).
  const int edge[6][2] = {{1, 2}, {2, 3}, {3, 1}, {1, 4}, {2, 4}, {3, 4}};
  // The expected values follow from node_num and not from i, so the order of the nodes in the file
  // does not matter.
  for (int i = 0; i < m->num_nodes; ++i) {
    const elcNodeResp &r = m->node_resp[i];
    const int n = r.node_num;
    // Averaged nodes must carry the same mark as the corners that were read.
    EXPECT_EQ(r.real_resp, 1) << n;
    // Corners keep their listed value; a mid-side node n looks up its edge at n - 5. G5 lies
    // between 1 and 2, so its SX is 5 * (1 + 2) = 15, the mean of 10 and 20, and its SXZ is -1.5.
    const double sx = n <= 4 ? 10.0 * n : 5.0 * (edge[n - 5][0] + edge[n - 5][1]);
    const double sxz = n <= 4 ? -n : -0.5 * (edge[n - 5][0] + edge[n - 5][1]);
    EXPECT_FLOAT_EQ(r.resp_value[0], static_cast<float>(sx)) << n;
    // SXZ is the sixth stress column of the listing but sits at index 4 in the response, ahead of
    // SYZ's place in the listing order. The opposite signs given to SYZ and SXZ would expose a
    // swap.
    EXPECT_FLOAT_EQ(r.resp_value[4], static_cast<float>(sxz)) << n;
  }
  mrpFreeRep(m);
}

} // namespace
