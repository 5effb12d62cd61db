// The information commands and the display switches without a display: the distance and angle
// messages, point information, curves sampled into a file or into new points of the model.
#include "Main/test/command_fixture.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "Main/zar_info.h"

// Runs the information and display commands on a small model, with their dialogs and message boxes
// replaced by variables in zrt. A test adds objects, selects them in a chosen order, sets the
// answers in zrt, calls the command, and then compares its return value with what zrt recorded and
// what the model or the output file now holds. The segment count accepted last carries over from
// one call to the next, so the fixture calls zar_info_reset before and after each test.
int ZarShowVertices(void);
int ZarCartesianDistance(void);
int ZarAngleBtwnPts(void);
int ZarEvaluateCrv(int index);
int ZarVertexOn(void);
int ZarVertexOff(void);
int ZarEdgeOn(void);
int ZarEdgeOff(void);
int ZarPatchOn(void);
int ZarPatchOff(void);

ODC_DECLARE_CLASS(Line);

namespace {

// Builds on CommandTest, whose SetUp has to run first and whose TearDown runs last. One new model
// is in focus and is also made the model of the selection, so the objects added through point and
// line belong to the model the commands look at.
class ZarInfo : public zrt::CommandTest {
protected:
  void SetUp() override
  {
    CommandTest::SetUp();
    zar_info_reset();
    model_ = new_model_in_focus();
    select_info->select_model = model_;
  }
  void TearDown() override
  {
    zar_info_reset();
    CommandTest::TearDown();
  }
  OdcObject point(GeoCoord p, const char *name)
  {
    return add_point(model_, p, name);
  }
  OdcObject line(GeoCoord a, GeoCoord b, const char *name)
  {
    // The end points are passed as addresses of the by-value parameters, which exist only until
    // this function returns.
    const OdcObject l = OdcSendFactoryMsg(LineClass, "new", P(&a), P(&b), P(name), 0, 0);
    msg(mod_tbl[model_].geom, "addCurve", l);
    return l;
  }
  // Replaces the selection and keeps the order of the list. The order matters to the commands: the
  // angle is measured at the first object.
  void select(std::initializer_list<OdcObject> objects)
  {
    ZarSelectClear(select_info);
    for (OdcObject o : objects)
      ZarSelectAdd(select_info, o);
  }
  /// The number after the prefix of the only message box, and that box's text.
  static double shown_number(const std::string &prefix)
  {
    // These are non-fatal checks, so the function goes on after a failure; the test for an empty
    // list then keeps back() from being called on nothing. atof stops at the first character that
    // is not part of the number, so a trailing unit does no harm.
    EXPECT_EQ(zrt::message_boxes.size(), 1u);
    if (zrt::message_boxes.empty())
      return -1;
    const std::string &box = zrt::message_boxes.back();
    EXPECT_EQ(box.rfind(prefix, 0), 0u) << box;
    return std::atof(box.c_str() + prefix.size());
  }
  std::vector<GeoCoord> points_of_model() const
  {
    std::vector<GeoCoord> out;
    // Only items of kind 1 that have a sample count as points, and their first sample is their
    // position.
    for (const ItemView &v : items_of(mod_tbl[model_].geom))
      if (v.kind == 1 && !v.samples.empty())
        out.push_back(v.samples[0]);
    return out;
  }

  int model_ = -1;
};

TEST_F(ZarInfo, DistanceInAFieldOfSixteenAndTheAngleAtTheFirstPoint)
{
  const OdcObject o = point({0, 0, 0}, "o"), a = point({3, 4, 0}, "a");
  select({o, a});
  EXPECT_EQ(ZarCartesianDistance(), 1);
  ASSERT_EQ(zrt::message_boxes.size(), 1u);
  // A 3-4-5 triangle gives distance 5, right-aligned in 16 characters: 15 spaces and the digit.
  EXPECT_EQ(zrt::message_boxes[0], "Cartesian Distance is : " + std::string(15, ' ') + "5");

  const OdcObject x = point({1, 0, 0}, "x"), y = point({0, 1, 0}, "y");
  const struct {
    std::initializer_list<OdcObject> order;
    double degrees;
  } angles[] = {{{o, x, y}, 90}, {{x, o, y}, 45}, {{y, x, o}, 45}};
  // At o the directions to x and y are perpendicular, giving 90 degrees. At x they are (-1,0) and
  // (-1,1), giving 45, and y mirrors that.
  for (const auto &c : angles) {
    zrt::message_boxes.clear();
    select(c.order);
    EXPECT_EQ(ZarAngleBtwnPts(), 1);
    EXPECT_NEAR(shown_number("Angle is : "), c.degrees, 1e-5);
    // The number takes a field of 16 characters, and " degrees" adds 8.
    EXPECT_EQ(zrt::message_boxes.back().size(), std::string("Angle is : ").size() + 16 + 8);
    EXPECT_EQ(zrt::message_boxes.back().substr(zrt::message_boxes.back().size() - 8), " degrees");
  }
  // Only three selected objects make an angle.
  zrt::message_boxes.clear();
  select({o, x, y, a});
  EXPECT_EQ(ZarAngleBtwnPts(), 0);
  EXPECT_TRUE(zrt::message_boxes.empty());
}

TEST_F(ZarInfo, PointInformationShowsTheFirstPointAndChangesNothing)
{
  const OdcObject l = line({0, 0, 0}, {1, 0, 0}, "l");
  const OdcObject p = point({1.5f, -2, 7}, "p");
  point({9, 9, 9}, "q");
  // The line comes first in the selection, so the command has to pass over it to reach p; q is in
  // the model but not selected.
  select({l, p});
  zrt::translation = {4, 4, 4};
  const auto before = items_of(mod_tbl[model_].geom);
  EXPECT_EQ(ZarShowVertices(), 1);
  EXPECT_EQ(zrt::coordinates_shown.x, 1.5f);
  EXPECT_EQ(zrt::coordinates_shown.y, -2.0f);
  EXPECT_EQ(zrt::coordinates_shown.z, 7.0f);
  // With a tolerance of 0 the items must match exactly, so the translation set above must not
  // reach the model.
  expect_same_items(items_of(mod_tbl[model_].geom), before, 0);
}

TEST_F(ZarInfo, CurvesSampledIntoAFile)
{
  const OdcObject l = line({0, 0, 0}, {2, 0, 0}, "l");
  select({l});
  const std::string out = dir_ + "samples.txt";
  // zrt keeps only the pointer, so out has to outlive the calls that read it.
  zrt::file_answer = out.c_str();
  EXPECT_EQ(ZarEvaluateCrv(0), 1);
  // The first offer is 2 segments, which on a line from x = 0 to x = 2 gives three samples, at 0,
  // 1 and 2.
  EXPECT_EQ(zrt::segments_offered, (std::vector<int>{2}));
  char expected[256];
  std::snprintf(expected, sizeof expected,
                "%16.9g %16.9g %16.9g\n%16.9g %16.9g %16.9g\n"
                "%16.9g %16.9g %16.9g\n",
                0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 2.0, 0.0, 0.0);
  EXPECT_EQ(zrt::slurp(out), expected);
  // The count accepted last is offered next; 4 segments give five lines.
  zrt::segments = 4;
  // This call is still offered 2 and answers 4; only the next one is offered 4 and accepts it as
  // shown. That makes the offers 2, 2, 4.
  EXPECT_EQ(ZarEvaluateCrv(0), 1);
  zrt::segments = zrt::kAsShown;
  EXPECT_EQ(ZarEvaluateCrv(0), 1);
  EXPECT_EQ(zrt::segments_offered, (std::vector<int>{2, 2, 4}));
  const std::string five = zrt::slurp(out);
  EXPECT_EQ(std::count(five.begin(), five.end(), '\n'), 5);
  // Counts below one are refused before anything is written; cancel and a file that cannot be
  // opened write nothing either.
  for (int n : {0, -2}) {
    // The file from the calls above is deleted first, otherwise its presence would say nothing
    // about the refused count.
    std::remove(out.c_str());
    zrt::message_boxes.clear();
    zrt::segments = n;
    EXPECT_EQ(ZarEvaluateCrv(0), 0);
    EXPECT_FALSE(std::filesystem::exists(out));
    EXPECT_EQ(zrt::message_boxes.size(), 1u);
    EXPECT_EQ(zrt::segments_offered.back(), 4) << "a refused count is not offered again";
  }
  zrt::segments = zrt::kAsShown;
  zrt::file_answer = nullptr;
  EXPECT_EQ(ZarEvaluateCrv(0), 0);
  EXPECT_FALSE(std::filesystem::exists(out));
  zrt::file_answer = "/nonexistent-dir/x.txt";
  testing::internal::CaptureStdout();
  // A file that cannot be opened is reported on standard output and the command still returns 1,
  // while a cancelled file box returns 0.
  EXPECT_EQ(ZarEvaluateCrv(0), 1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Could not open the file /nonexistent-dir/x.txt\n");
  EXPECT_EQ(ZarEvaluateCrv(2), 0) << "the Cancel entry";
}

TEST_F(ZarInfo, CurvesSampledIntoPointsOnceEach)
{
  const OdcObject a = line({0, 0, 0}, {2, 0, 0}, "a");
  const OdcObject b = line({0, 1, 0}, {0, 3, 0}, "b");
  select({a, b});
  zrt::keep_shown_points = true;
  EXPECT_EQ(ZarEvaluateCrv(1), 1);
  EXPECT_EQ(zrt::segments_offered.size(), 2u) << "one count per curve";
  // Two curves of 2 segments each give 3 points per curve, 6 in all.
  EXPECT_EQ(points_of_model().size(), 6u);
  EXPECT_EQ(mod_tbl[model_].dirty, 1);
  // The same points accepted again are within the add tolerance of the first: none is added.
  EXPECT_EQ(ZarEvaluateCrv(1), 1);
  EXPECT_EQ(points_of_model().size(), 6u);
  // Points typed in the dialog replace the samples; a cancel adds nothing.
  zrt::keep_shown_points = false;
  zrt::typed_points = {{5, 5, 5}};
  select({a});
  EXPECT_EQ(ZarEvaluateCrv(1), 1);
  EXPECT_EQ(zrt::shown_points.size(), 3u);
  EXPECT_EQ(zrt::shown_points[1].x, 1.0f);
  zrt::dialogs_accept = 0;
  EXPECT_EQ(ZarEvaluateCrv(1), 0);
  const std::vector<GeoCoord> pts = points_of_model();
  // The 6 sampled points plus the typed (5,5,5) make 7; the cancelled call added none.
  ASSERT_EQ(pts.size(), 7u);
  EXPECT_EQ(pts.back().x, 5.0f);
}

TEST_F(ZarInfo, DisplaySwitchesSetAndClearTheirBit)
{
  const OdcObject geom = mod_tbl[model_].geom;
  // The steps show the bits: vertices 1, edges 2 and patches 4. The start value 22 is 16 + 4 + 2,
  // so vertices are off; switching them on gives 23, and edges off then gives 21. The repeated
  // last step shows that a switch sets its bit and does not toggle it.
  msg(geom, "setDisplayType", 22);
  const struct {
    int (*command)(void);
    int type;
  } steps[] = {{ZarVertexOn, 23}, {ZarEdgeOff, 21}, {ZarPatchOff, 17}, {ZarVertexOff, 16},
               {ZarPatchOn, 20},  {ZarEdgeOn, 22},  {ZarEdgeOn, 22}};
  for (const auto &s : steps) {
    EXPECT_EQ(s.command(), 1);
    EXPECT_EQ(int(msg(geom, "getDisplayType")), s.type);
  }
  EXPECT_EQ(ZarOffVertices(), 1);
  // Unlike ZarVertexOff, this command does more than clear one bit: from 22 only the edge bit, 2,
  // is left.
  EXPECT_EQ(int(msg(geom, "getDisplayType")), 2);
}

} // namespace
