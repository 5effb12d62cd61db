/*
 * Builds small models by message sends, has them print themselves as text, and checks that text in
 * two ways: byte for byte against a stored golden file, and by parsing it with dat_read and asking
 * dat_one_closed_region whether the faces close. The unit cube in kCube is the common material;
 * box() makes a model of it and dat_of() turns a model into text. The display test instead sends
 * to a recording window and counts the entries in the shared journal. Items added to a model are
 * freed with it, so an item is freed on its own only after it was taken out.
 */
#include "Gobj/BzaPatch.h"
#include "Gobj/Group.h"
#include "Gobj/SplPatch.h"
#include "Gobj/ZarObject.h"

#include "dat_reader.h"
#include "items.h"
#include "recording_window.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string
golden(const std::string &name)
{
  // Binary mode keeps the bytes as stored, so line ends count too. A file that cannot be opened
  // yields an empty string, which shows up in expect_golden as a difference in text.
  std::ifstream in(std::string(ZR_GOBJ_TEST_DATA) + "/" + name, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Compares with the golden file; a differing text is left beside the test run to look at.
void
expect_golden(const std::string &text, const std::string &name)
{
  const std::string want = golden(name);
  EXPECT_EQ(text, want) << name;
  if (text != want) {
    // The process id keeps test runs going on at the same time from overwriting each other's text.
    const std::string path = "/tmp/" + name + "." + std::to_string(getpid());
    std::ofstream(path, std::ios::binary) << text;
    ADD_FAILURE() << "the text written is in " << path;
  }
}

std::string
dat_of(OdcObject m, int mode)
{
  // written() supplies the FILE that the model prints to and answers what arrived there. Mode 0
  // writes the solid, mode 1 the thin shell.
  return written([&](FILE *f) { send(m, "printFSYSFile", P(f), mode); });
}

void
expect_one_closed_region(const std::string &text)
{
  DatFile file;
  std::string why;
  // A failed ASSERT leaves only this helper; the calling test goes on with its next line.
  ASSERT_TRUE(dat_read(text, &file, &why)) << why;
  EXPECT_FALSE(file.version3);
  EXPECT_TRUE(dat_one_closed_region(file, &why)) << why;
}

// The unit cube's faces, each loop counter-clockwise seen from outside.
const std::vector<std::vector<GeoCoord>> kCube = {
    {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}, // bottom
    {{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}}, // top
    {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}}, // front
    {{0, 1, 0}, {0, 1, 1}, {1, 1, 1}, {1, 1, 0}}, // back
    {{0, 0, 0}, {0, 0, 1}, {0, 1, 1}, {0, 1, 0}}, // left
    {{1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {1, 0, 1}}, // right
};
const char *const kFaceNames[] = {"bottom", "top", "front", "back", "left", "right"};

// Eight corner points, then the six planar faces.
OdcObject
box()
{
  const OdcObject m = new_model();
  for (int i = 0; i < 8; ++i) {
    const std::string name = "P" + std::to_string(i);
    // The bits of i are the coordinates, x lowest: i = 5 (binary 101) gives the corner (1, 0, 1).
    send(m, "addPoint", new_point({float(i & 1), float(i >> 1 & 1), float(i >> 2)}, name.c_str()));
  }
  for (int f = 0; f < 6; ++f)
    send(m, "addSurface", new_patch(kCube[size_t(f)], kFaceNames[f]));
  return m;
}

TEST(ZarFile, BoxAsSolidAndAsThinShell)
{
  const OdcObject m = box();
  const std::string solid = dat_of(m, 0);
  expect_golden(solid, "box_solid.dat");
  expect_one_closed_region(solid);
  const std::string shell = dat_of(m, 1);
  expect_golden(shell, "box_shell.dat");
  expect_one_closed_region(shell);
  DatFile file;
  std::string why;
  ASSERT_TRUE(dat_read(shell, &file, &why));
  ASSERT_EQ(file.faces.size(), 6u);
  // In shell mode the first face of the file has kind 1 and the other five have kind 4, though no
  // patch of the box was flagged interior.
  EXPECT_EQ(file.faces[0].kind, 1);
  for (size_t i = 1; i < 6; ++i)
    EXPECT_EQ(file.faces[i].kind, 4);
  // The reader's closure check sees a turned face and a missing one.
  const auto top = static_cast<OdcObject>(send(m, "getObject", P("top")));
  // Two neighbouring faces run their shared edge in opposite senses; the turned top runs its four
  // edges the same way as the sides do.
  send(top, "reverse");
  DatFile turned;
  ASSERT_TRUE(dat_read(dat_of(m, 0), &turned, &why));
  EXPECT_FALSE(dat_one_closed_region(turned, &why));
  // delete only takes the face out of the model; it is still a live object that the test has to
  // free.
  send(m, "delete", top);
  send(top, "free");
  DatFile open_box;
  ASSERT_TRUE(dat_read(dat_of(m, 0), &open_box, &why));
  EXPECT_FALSE(dat_one_closed_region(open_box, &why));
  send(m, "free");
}

// The bottom a spline patch, the top a Bezier triangle and a planar one, two sides in nested
// groups; a point and a curve of the model leave no trace.
TEST(ZarFile, SplineBezierAndGroupModel)
{
  const OdcObject m = new_model();
  std::vector<GeoCoord> grid;
  // Two rows of three points, x running fastest: (0, 0), (0.5, 0), (1, 0), then the same at y = 1.
  for (int j = 0; j < 2; ++j)
    for (int i = 0; i < 3; ++i)
      grid.push_back({float(i) / 2.0f, float(j), 0.0f});
  send(m, "addSurface",
       OdcSendFactoryMsg(SplPatchClass, "new", 3, 2, P(grid.data()), P("bottom"), 0));
  // front will lie one group deep and back two, so the writer has to go down both levels for the
  // solid to close.
  const OdcObject g = new_group(), inner = new_group();
  send(g, "add", new_patch(kCube[2], "front"));
  send(inner, "add", new_patch(kCube[3], "back"));
  send(g, "add", inner);
  send(m, "addGroup", g, 1);
  send(m, "addPoint", new_point({5, 5, 5}, "loose"));
  send(m, "addCurve", new_line({5, 5, 5}, {6, 6, 6}, "wire"));
  send(m, "addSurface", new_patch(kCube[4], "left"));
  send(m, "addSurface", new_patch(kCube[5], "right"));
  // Bezier points A + u X + v Y at the listed (u, v), so that 0, 3, 9 run A, A + Y, A + X.
  const GeoCoord A{0, 0, 1}, X{1, 1, 0}, Y{1, 0, 0};
  // v runs fastest and u + v stays within 1. Entry 5, (1/3, 1/3), gives A + X/3 + Y/3 = (2/3, 1/3,
  // 1).
  const float uv[10][2] = {{0, 0},
                           {0, 1.f / 3},
                           {0, 2.f / 3},
                           {0, 1},
                           {1.f / 3, 0},
                           {1.f / 3, 1.f / 3},
                           {1.f / 3, 2.f / 3},
                           {2.f / 3, 0},
                           {2.f / 3, 1.f / 3},
                           {1, 0}};
  GeoCoord bz[10];
  for (int k = 0; k < 10; ++k)
    bz[k] = {A.x + uv[k][0] * X.x + uv[k][1] * Y.x, A.y + uv[k][0] * X.y + uv[k][1] * Y.y,
             A.z + uv[k][0] * X.z + uv[k][1] * Y.z};
  send(m, "addSurface", OdcSendFactoryMsg(BzaPatchClass, "new", P(bz), P("top_a"), 0, 0, 0));
  // Its first edge, (0, 0, 1) to (1, 1, 1), is the diagonal that top_a runs from A + X back to A,
  // so the two triangles meet in opposite senses.
  send(m, "addSurface", new_patch({{0, 0, 1}, {1, 1, 1}, {0, 1, 1}}, "top_b"));
  const std::string text = dat_of(m, 0);
  expect_golden(text, "mixed_solid.dat");
  expect_one_closed_region(text);
  send(m, "free");
}

TEST(ZarFile, ToleranceLineIsTheLastPatchOrGroupClamped)
{
  struct Case {
    float last_side; ///< a planar patch's tolerance is 0.02 x its shortest side up to 1
    bool in_group;
    const char *line;
  } cases[] = {
      {0.01f, false, "  0.000199999995"},   // the single-precision 0.0002
      {1.0f, false, "   0.00100000005"},    // 0.02 is above the range: 0.001
      {0.0001f, false, "   0.00100000005"}, // 2e-6 is below it
      {0.01f, true, "  0.000199999995"},    // a group answers its smallest tolerance
  };
  for (const Case &c : cases) {
    const OdcObject m = new_model();
    // Its shortest side is 1, which gives 0.02 and so the line for 0.001. A line for 0.0002 can
    // therefore only come from the item added last.
    send(m, "addSurface", new_patch(kCube[0], "first"));
    // A right triangle with legs of last_side, so that is its shortest side: 0.01 gives 0.02 x
    // 0.01 = 0.0002.
    const OdcObject last =
        new_patch({{5, 0, 0}, {5 + c.last_side, 0, 0}, {5, c.last_side, 0}}, "x");
    if (c.in_group) {
      const OdcObject g = new_group();
      send(g, "add", last);
      send(m, "addGroup", g, 1);
    } else {
      send(m, "addSurface", last);
    }
    const std::string text = dat_of(m, 0);
    EXPECT_EQ(text.substr(0, text.find('\n')), c.line) << c.last_side;
    send(m, "free");
  }
  // No patch at all: the default tolerance and the end record.
  const OdcObject empty = new_model();
  send(empty, "addPoint", new_point({0, 0, 0}));
  send(empty, "addGroup", new_group(), 1);
  // The loose point and the empty group leave no record of their own.
  EXPECT_EQ(dat_of(empty, 0), "   0.00100000005\nEND   -1\n");
  send(empty, "free");
}

TEST(ZarFile, InteriorPatchesComeAfterAllExteriorOnesAndNamesAreCut)
{
  const OdcObject m = new_model();
  const std::string long_name(100, 'a');
  const OdcObject in0 = new_patch(kCube[0], "in0");
  send(in0, "setInteriorFlag", 1);
  // Added first although it is interior, so the order expected in the file differs from the order
  // of adding.
  send(m, "addSurface", in0);
  send(m, "addSurface", new_patch(kCube[1], long_name.c_str()));
  const std::string text = dat_of(m, 0);
  DatFile file;
  std::string why;
  ASSERT_TRUE(dat_read(text, &file, &why)) << why;
  ASSERT_EQ(file.faces.size(), 2u);
  EXPECT_EQ(file.faces[0].name, std::string(79, 'a'));
  EXPECT_EQ(file.faces[0].kind, 1);
  EXPECT_EQ(file.faces[1].name, "in0");
  EXPECT_EQ(file.faces[1].kind, 4);
  send(m, "free");
  // All interior: no exterior record, and the reader has no region for them.
  const OdcObject only = new_model();
  const OdcObject lone = new_patch(kCube[0], "lone");
  send(lone, "setInteriorFlag", 1);
  send(only, "addSurface", lone);
  DatFile f2;
  ASSERT_TRUE(dat_read(dat_of(only, 0), &f2, &why)) << why;
  EXPECT_FALSE(dat_one_closed_region(f2, &why));
  send(only, "free");
}

TEST(ZarFile, VectorFieldFileOfTheBox)
{
  const OdcObject m = box();
  // This triangle shares the edge from (0, 0, 0) to (1, 0, 0) with bottom and front, so three
  // faces meet there, and its tip at z = 3 belongs to no other face.
  const OdcObject stray = new_patch({{0, 0, 0}, {1, 0, 0}, {0.5f, 0.5f, 3}}, "stray");
  send(m, "addSurface", stray);
  const std::string text = written([&](FILE *f) { send(m, "printVecFldFile", P(f)); });
  expect_golden(text, "box.mrep");
  send(m, "free");
}

TEST(ZarFile, DisplayDrawsTheKindsOfTheFlags)
{
  const OdcObject m = new_model();
  send(m, "addPoint", new_point({0, 0, 0}));
  send(m, "addCurve", new_line({0, 0, 0}, {1, 0, 0}));
  EXPECT_EQ(static_cast<int>(send(m, "getDisplayType")), 0xffff);
  const OdcObject win = new_recording_window();
  struct Case {
    int flags;
    int points, vectors;
  } cases[] = {{GeoFlagPoints, 1, 0}, {GeoFlagCurves, 0, 1}, {GeoFlagPoints | GeoFlagCurves, 1, 1}};
  for (const Case &c : cases) {
    send(m, "setDisplayType", c.flags);
    // The journal is shared; emptying it after the flags are set makes the counts cover this
    // display alone.
    journal().clear();
    send(m, "display", win);
    int points = 0, vectors = 0;
    for (const Recorded &r : journal()) {
      // These count messages, not the points or vectors that a message carries.
      points += r.selector == "addPoints";
      vectors += r.selector == "addVectors";
    }
    EXPECT_EQ(points, c.points) << c.flags;
    EXPECT_EQ(vectors, c.vectors) << c.flags;
  }
  send(win, "free");
  send(m, "free");
}

} // namespace
