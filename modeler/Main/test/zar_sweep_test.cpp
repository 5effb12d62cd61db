// The sweep menu's commands without a display: sweeps and moves along vectors and about axes,
// mirrors, ellipse points, boundary and overlay curves of patches, and a closed box made from
// the menus alone.
#include <algorithm>
#include <fstream>
#include <sstream>

#include "Gobj/test/dat_reader.h"
#include "Main/test/zar_command_fixture.h"
#include "Main/zar_sweep.h"

int ZarSweep(int);
int ZarTranslate(int);
int ZarMirror(int);
int ZarGenerateCrv(int);
int ZarFaceBoundCrv(void);
int ZarFaceOverlayCrv(void);
int ZarDefinePatchByCorners(void);
int ZarWriteFSYSFile(int);

namespace {

const std::string kZeroAngle = "This is not a valid setting for a sweep about an / "
                               "axis because an angle of zero was indicated.";

class ZarSweepCmd : public ZarEdit {
protected:
  void SetUp() override
  {
    ZarEdit::SetUp();
    zar_sweep_reset();
  }
};

TEST(OrderCollection, PointsCurvesPatchesThenGroupsEachInInputOrder)
{
  const OdcObject m = every_kind_model();
  auto *list = reinterpret_cast<OdcObject *>(msg(m, "itemList"));
  std::vector<OdcObject> in;
  for (OdcObject *p = list; *p; ++p)
    in.push_back(*p);
  utl_free(list);
  in.push_back(m); // of no kind: left out
  std::vector<OdcObject> out(in.size(), 0);
  ASSERT_EQ(OrderCollection(in.data(), int(in.size()), out.data()), int(in.size()) - 2);
  // P1, L1, C1, A1, A2, A3, Q1 (no kind), S1, S2, S3, G1, P2.
  const std::vector<size_t> expect = {0, 11, 1, 2, 3, 4, 5, 7, 8, 9, 10};
  for (size_t i = 0; i < expect.size(); ++i)
    EXPECT_EQ(out[i], in[expect[i]]) << i;
  msg(m, "free");
}

TEST_F(ZarSweepCmd, CartesianSweepOfACurveAddsCopyLinesAndPatchAndSelectsTheCopy)
{
  const OdcObject c = line({0, 0, 0}, {1, 0, 0}, "c");
  select({c});
  zrt::translation = {0, 0, 1};
  ASSERT_EQ(ZarSweep(0), 1);
  EXPECT_EQ(counts(), (std::vector<int>{0, 4, 1}));
  EXPECT_EQ(mod_tbl[0].dirty, 1);
  ASSERT_EQ(selected().size(), 1u);
  const OdcObject copy = selected()[0];
  EXPECT_NE(copy, c);
  expect_near(at(copy, 0), {0, 0, 1}, 1e-6f);
  expect_near(at(copy, 1), {1, 0, 1}, 1e-6f);
  // The patch is bounded by the curve, its copy and the two lines joining their ends.
  const std::vector<OdcObject> curves = items(2);
  int joining = 0;
  for (OdcObject k : curves) {
    const GeoCoord a = at(k, 0), b = at(k, 1);
    if (std::fabs(a.x - b.x) < 1e-6f && std::fabs(std::fabs(a.z - b.z) - 1) < 1e-6f)
      ++joining;
  }
  EXPECT_EQ(joining, 2);
  int n = 0;
  GeoCoord corners[4];
  msg(items(3)[0], "corners", P(&n), P(corners));
  EXPECT_EQ(n, 4);
  // Index 2 is the menu's "Cancel"; a cancelled dialog changes nothing but the order.
  EXPECT_EQ(ZarSweep(2), 0);
  zrt::dialogs_accept = 0;
  mod_tbl[0].dirty = 0;
  EXPECT_EQ(ZarSweep(0), 1);
  EXPECT_EQ(counts(), (std::vector<int>{0, 4, 1}));
  EXPECT_EQ(mod_tbl[0].dirty, 0);
}

TEST_F(ZarSweepCmd, SweepsAboutAnAxisSkipPointsOnItAndRefuseAZeroAngle)
{
  const OdcObject on = point({0, 0, 2}, "on"), off = point({1, 0, 0}, "off");
  select({on});
  zrt::turn_axis = 2;
  zrt::turn_degrees = 90;
  ASSERT_EQ(ZarSweep(1), 1);
  EXPECT_EQ(counts(), (std::vector<int>{2, 0, 0}));
  EXPECT_EQ(selected(), std::vector<OdcObject>{on});
  // Off the axis: a quarter circle to the turned copy, which becomes the selection.
  select({off});
  ASSERT_EQ(ZarSweep(1), 1);
  EXPECT_EQ(counts(), (std::vector<int>{3, 1, 0}));
  ASSERT_EQ(selected().size(), 1u);
  expect_near(where(selected()[0]), {0, 1, 0}, 1e-6f);
  const OdcObject arc = items(2)[0];
  expect_near(at(arc, 0.5f), {float(std::sqrt(0.5)), float(std::sqrt(0.5)), 0}, 1e-4f);
  // The axis dialog opens with the last rotation; a zero angle is refused by both commands,
  // which still put the selection in order.
  const OdcObject c = line({2, 0, 0}, {3, 0, 0}, "c");
  select({c, off});
  zrt::turn_degrees = 0;
  for (int (*command)(int) : {ZarSweep, ZarTranslate}) {
    zrt::message_boxes.clear();
    mod_tbl[0].dirty = 0;
    ASSERT_EQ(command(1), 1);
    EXPECT_EQ(zrt::turn_shown, command == ZarSweep ? 90.0f : 0.0f);
    EXPECT_EQ(zrt::message_boxes, std::vector<std::string>{kZeroAngle});
    EXPECT_EQ(counts(), (std::vector<int>{3, 2, 0}));
    EXPECT_EQ(mod_tbl[0].dirty, 0);
    EXPECT_EQ(selected(), (std::vector<OdcObject>{off, c}));
  }
}

TEST_F(ZarSweepCmd, TranslationsMoveTheOrderedSelectionAndShareTheVector)
{
  const GeoCoord tri[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  const OdcObject patch = surface(OdcSendFactoryMsg(PlnPatchClass, "new", 3, P(tri), P("s"), 0, 0));
  const OdcObject p = point({5, 5, 5}, "p"), c = line({0, 0, 3}, {1, 0, 3}, "c");
  select({patch, p, c});
  zrt::translation = {1, 2, 3};
  ASSERT_EQ(ZarTranslate(0), 1);
  EXPECT_EQ(counts(), (std::vector<int>{1, 1, 1}));
  EXPECT_EQ(selected(), (std::vector<OdcObject>{p, c, patch}));
  expect_near(where(p), {6, 7, 8}, 1e-6f);
  expect_near(at(c, 1), {2, 2, 6}, 1e-6f);
  // The sweep's dialog offers the translate's vector and the translate's the sweep's.
  zrt::translation = {0, 0, 1};
  select({p});
  ASSERT_EQ(ZarSweep(0), 1);
  expect_near(zrt::coordinates_shown, {1, 2, 3}, 0);
  ASSERT_EQ(ZarTranslate(0), 1);
  expect_near(zrt::coordinates_shown, {0, 0, 1}, 0);
  // The copy at (6, 7, 9) moved to (6, 7, 10), then turned about the x axis by 90 degrees.
  zrt::turn_axis = 0;
  zrt::turn_degrees = 90;
  ASSERT_EQ(ZarTranslate(1), 1);
  expect_near(where(selected()[0]), {6, -10, 7}, 1e-5f);
}

TEST_F(ZarSweepCmd, MirrorsAddCopiesInThePlaneAndRememberTheAxis)
{
  const OdcObject p = point({1, 2, 3}, "p"), in_plane = point({3, 0, 0}, "q");
  select({in_plane, p});
  zrt::mirror_axis = 0;
  zrt::mirror_value = 3;
  ASSERT_EQ(ZarMirror(0), 1);
  EXPECT_EQ(zrt::mirror_shown, 0);
  EXPECT_EQ(counts(), (std::vector<int>{3, 0, 0}));
  ASSERT_EQ(selected().size(), 2u);
  EXPECT_EQ(selected()[0], in_plane); // wholly in the plane: no copy
  expect_near(where(selected()[1]), {5, 2, 3}, 1e-6f);
  zrt::mirror_axis = 2;
  zrt::mirror_value = -1;
  ASSERT_EQ(ZarMirror(0), 1);
  expect_near(where(selected()[1]), {5, 2, -5}, 1e-6f);
  zrt::dialogs_accept = 0;
  ASSERT_EQ(ZarMirror(0), 1);
  EXPECT_EQ(zrt::mirror_shown, 2);
  EXPECT_EQ(counts(), (std::vector<int>{5, 0, 0}));
}

TEST_F(ZarSweepCmd, DefaultEllipseAddsTwentyFourPointsOnTheUnitCircle)
{
  const OdcObject keep = point({5, 5, 5}, "keep");
  select({keep});
  ASSERT_EQ(ZarGenerateCrv(0), 1);
  EXPECT_EQ(std::vector<float>(zrt::ellipse_shown, zrt::ellipse_shown + 4),
            (std::vector<float>{24, 1, 1, 360}));
  const std::vector<OdcObject> pts = items(1);
  ASSERT_EQ(pts.size(), 25u);
  for (size_t i = 1; i < pts.size(); ++i) {
    const GeoCoord q = where(pts[i]);
    EXPECT_NEAR(std::hypot(q.x, q.y), 1.0, 1e-6) << i;
    EXPECT_EQ(q.z, 0.0f) << i;
  }
  EXPECT_EQ(mod_tbl[0].dirty, 0);
  EXPECT_EQ(selected(), std::vector<OdcObject>{keep});
  EXPECT_EQ(ZarGenerateCrv(1), 0);
  zrt::dialogs_accept = 0;
  EXPECT_EQ(ZarGenerateCrv(0), 1);
  EXPECT_EQ(items(1).size(), 25u);
}

TEST_F(ZarSweepCmd, BoundingCurvesOfFourAndThreeSidedPatches)
{
  std::vector<GeoCoord> grid;
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 4; ++i)
      grid.push_back({float(i), float(j), 0.1f * float(i * j)});
  const OdcObject quad =
      surface(OdcSendFactoryMsg(SplPatchClass, "new", 4, 3, P(grid.data()), P("q"), 0));
  const GeoCoord tri[3] = {{10, 0, 0}, {11, 0, 0}, {10, 1, 0}};
  const OdcObject flat = surface(OdcSendFactoryMsg(PlnPatchClass, "new", 3, P(tri), P("t"), 0, 0));
  struct Case {
    OdcObject patch;
    size_t curves;
  };
  for (const Case &k : {Case{quad, 4}, Case{flat, 3}}) {
    const int before = count("numberOfCurves");
    select({k.patch});
    mod_tbl[0].dirty = 0;
    ASSERT_EQ(ZarFaceBoundCrv(), 1);
    EXPECT_EQ(size_t(count("numberOfCurves") - before), k.curves);
    ASSERT_EQ(selected().size(), k.curves + 1);
    EXPECT_EQ(selected()[0], k.patch);
    EXPECT_EQ(mod_tbl[0].dirty, 1);
    // The curves join the patch's corners: each corner ends two of them.
    int n = 0;
    GeoCoord corners[4];
    msg(k.patch, "corners", P(&n), P(corners));
    ASSERT_EQ(size_t(n), k.curves);
    for (int c = 0; c < n; ++c) {
      int ends = 0;
      for (size_t i = 1; i <= k.curves; ++i)
        for (float u : {0.0f, 1.0f}) {
          const GeoCoord e = at(selected()[i], u);
          ends += std::fabs(e.x - corners[c].x) + std::fabs(e.y - corners[c].y) +
                      std::fabs(e.z - corners[c].z) <
                  1e-5f;
        }
      EXPECT_EQ(ends, 2) << c;
    }
  }
  // Asked again, the model's equal curves are selected and nothing is added.
  const int before = count("numberOfCurves");
  select({flat});
  ASSERT_EQ(ZarFaceBoundCrv(), 1);
  EXPECT_EQ(count("numberOfCurves"), before);
  EXPECT_EQ(selected_kinds(), (std::vector<int>{3, 2, 2, 2}));
}

TEST_F(ZarSweepCmd, OverlayOnAPlanarPatchIsALineBetweenTheTwoPoints)
{
  const GeoCoord sq[4] = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}};
  const OdcObject patch = surface(OdcSendFactoryMsg(PlnPatchClass, "new", 4, P(sq), P("s"), 0, 0));
  const OdcObject a = point({0.5f, 0.5f, 0}, "a"), b = point({1.5f, 1, 0}, "b");
  select({a, patch, b});
  ASSERT_EQ(ZarFaceOverlayCrv(), 1);
  EXPECT_EQ(counts(), (std::vector<int>{2, 1, 1}));
  ASSERT_EQ(selected().size(), 4u);
  const OdcObject made = selected()[3];
  EXPECT_NE(msg(made, "isKindOf", P(LineClass)), 0u);
  expect_near(at(made, 0), {0.5f, 0.5f, 0}, 1e-6f);
  expect_near(at(made, 1), {1.5f, 1, 0}, 1e-6f);
  EXPECT_EQ(mod_tbl[0].dirty, 1);
  // Anything but two points and a patch among three makes nothing.
  select({a, b});
  EXPECT_EQ(ZarFaceOverlayCrv(), 0);
  select({a, b, made});
  EXPECT_EQ(ZarFaceOverlayCrv(), 1);
  EXPECT_EQ(counts(), (std::vector<int>{2, 1, 1}));
}

TEST_F(ZarSweepCmd, OverlayOnACurvedPatchIsASplineWithItsPointsInTheModel)
{
  std::vector<GeoCoord> grid;
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i)
      grid.push_back({float(i), float(j), i == 1 ? 0.5f : 0.0f});
  const OdcObject patch =
      surface(OdcSendFactoryMsg(SplPatchClass, "new", 3, 3, P(grid.data()), P("arch"), 0));
  const OdcObject a = point({0, 1, 0}, "a"), b = point({2, 1, 0}, "b");
  double merge = 0.01;
  msg(g, "setAddTol", P(&merge));
  select({a, b, patch});
  ASSERT_EQ(ZarFaceOverlayCrv(), 1);
  ASSERT_GT(selected().size(), 4u);
  const OdcObject made = selected().back();
  EXPECT_NE(msg(made, "isKindOf", P(SplCrvClass)), 0u);
  expect_near(at(made, 0), {0, 1, 0}, 1e-4f);
  expect_near(at(made, 0.5f), {1, 1, 0.5f}, 1e-3f);
  expect_near(at(made, 1), {2, 1, 0}, 1e-4f);
  // The curve's points beyond the first are the model's, except the last, which lies on b:
  // every selected object is an item of the model.
  const std::vector<OdcObject> pts = items(1);
  EXPECT_EQ(pts.size(), selected().size() - 2); // a, b and the new points
  for (OdcObject o : selected())
    EXPECT_TRUE(std::find(pts.begin(), pts.end(), o) != pts.end() || o == patch || o == made)
        << name_of(o);
}

TEST_F(ZarSweepCmd, ABoxSweptFromOneFaceIsOneClosedRegionOfVolumeOne)
{
  OdcObject corner[4];
  const GeoCoord square[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  for (int i = 0; i < 4; ++i)
    corner[i] = point(square[i], ("P" + std::to_string(i)).c_str());
  select({corner[0], corner[3], corner[2], corner[1]});
  ASSERT_EQ(ZarDefinePatchByCorners(), 1);
  // The face with its corners and sides, as "Select All" picks them.
  ZarSelectClear(select_info);
  for (int kind : {3, 2, 1})
    for (OdcObject o : items(kind))
      ZarSelectAdd(select_info, o);
  EXPECT_EQ(selected_kinds().size(), 9u);
  zrt::translation = {0, 0, 1};
  ASSERT_EQ(ZarSweep(0), 1);
  EXPECT_EQ(counts(), (std::vector<int>{8, 12, 6}));
  const std::string base = ::testing::TempDir() + "zr_swept_box_" + std::to_string(getpid());
  zrt::file_answer = base.c_str();
  ASSERT_EQ(ZarWriteFSYSFile(0), 1);
  std::ifstream in(base + ".dat", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  std::remove((base + ".dat").c_str());
  DatFile read;
  std::string why;
  ASSERT_TRUE(dat_read(text.str(), &read, &why)) << why;
  ASSERT_EQ(read.faces.size(), 6u);
  // Every edge met once in each direction: each edge curve bounds two patches.
  EXPECT_TRUE(dat_one_closed_region(read, &why)) << why << text.str();
  double volume = 0.0;
  for (const DatFace &f : read.faces)
    for (size_t i = 1; i + 1 < f.loop.size(); ++i) {
      const GeoCoord &a = f.loop[0], &b = f.loop[i], &c = f.loop[i + 1];
      volume += (double(a.x) * (double(b.y) * c.z - double(b.z) * c.y) -
                 double(a.y) * (double(b.x) * c.z - double(b.z) * c.x) +
                 double(a.z) * (double(b.x) * c.y - double(b.y) * c.x)) /
                6.0;
    }
  // The blended sides put the corners within one float step (6e-8) of the cube's.
  EXPECT_NEAR(std::fabs(volume), 1.0, 1e-7);
  // The file the fracture program's tests and run read as this box.
  std::ifstream golden(std::string(ZR_GOBJ_TEST_DATA) + "/swept_box_solid.dat", std::ios::binary);
  std::stringstream expect;
  expect << golden.rdbuf();
  EXPECT_EQ(text.str(), expect.str());
}

} // namespace
