// The patch and node commands of the modify menu without a display: merging patches along a
// shared side, congruent curve ends, nearest and duplicate nodes, and the patch flags.
#include "Main/zar_surf_edit.h"
#include "Main/test/zar_command_fixture.h"

int ZarDefinePatchByCorners(void);
int ZarMergeFace(void);
int ZarCongruentEdges(void);
int ZarNearestNodes(void);
int ZarDeleteDuplicateNodes(void);
int ZarReversePatch(void);
int ZarInteriorPatch(void);
int ZarExteriorPatch(void);

namespace {

// ZarEdit sets up the model and the stubbed dialogs. The commands under test also keep values from
// one call to the next, such as the tolerance they offer, so each test begins with its own reset.
class ZarSurfEdit : public ZarEdit {
protected:
  void SetUp() override
  {
    ZarEdit::SetUp();
    zar_surf_edit_reset();
  }
  /// A patch by corners through the points of the model, in that order.
  OdcObject quad(std::initializer_list<OdcObject> corners)
  {
    // Counted first because the model may already hold patches; only the growth by one is checked.
    const int before = count("numberOfSurfaces");
    ZarSelectClear(select_info);
    for (OdcObject c : corners)
      ZarSelectAdd(select_info, c);
    // The ASSERT macros return without a value, so they cannot stand in a function that returns an
    // object. A failure here is recorded and the helper goes on.
    EXPECT_EQ(ZarDefinePatchByCorners(), 1);
    EXPECT_EQ(count("numberOfSurfaces"), before + 1);
    // Kind 3 is the patches. The command adds its patch at the end of the list, so the last one is
    // the new one.
    return items(3).back();
  }
  // The "normal" message has two argument forms: a spline patch takes u and v before the output, a
  // planar one the output alone. The spline is asked at its middle, (0.5, 0.5), so values taken
  // before and after a reversal compare the same spot.
  static GeoCoord normal(OdcObject patch)
  {
    GeoCoord n{0, 0, 0};
    float u = 0.5f, v = 0.5f;
    if (msg(patch, "isKindOf", P(SplPatchClass)))
      msg(patch, "normal", P(&u), P(&v), P(&n));
    else
      msg(patch, "normal", P(&n));
    return n;
  }
};

TEST_F(ZarSurfEdit, TwoPatchesOfAGridMergeIntoOneWithTwoCurvesOnEachLongSide)
{
  // Three columns by two rows: the remainder gives x and the integer quotient y, so p[4] is (1, 1)
  // and p[5] is (2, 1).
  OdcObject p[6];
  for (int i = 0; i < 6; ++i)
    p[i] = point({float(i % 3), float(i / 3), 0}, ("g" + std::to_string(i)).c_str());
  // Both patches run round in the same sense and share the side from p[1] to p[4]; the left one
  // passes it upwards, the right one downwards as its closing side.
  const OdcObject left = quad({p[0], p[1], p[4], p[3]});
  const OdcObject right = quad({p[1], p[2], p[5], p[4]});
  const std::vector<int> before = counts();
  select({left, right});
  zrt::message_boxes.clear();
  ASSERT_EQ(ZarMergeFace(), 1);
  EXPECT_TRUE(zrt::message_boxes.empty());
  EXPECT_EQ(counts(), (std::vector<int>{before[0], before[1], 3})); // the two stay
  // The merged patch replaces the two in the selection, which is how the test gets hold of it.
  ASSERT_EQ(selected().size(), 1u);
  const OdcObject merged = selected()[0];
  EXPECT_NE(merged, left);
  EXPECT_NE(merged, right);
  EXPECT_EQ(mod_tbl[0].dirty, 1);
  // Its corners are the grid's four outer points; it passes through the shared side's middle.
  int n = 0;
  GeoCoord corners[4];
  msg(merged, "corners", P(&n), P(corners));
  ASSERT_EQ(n, 4);
  // The order of the corners is left open. A middle point of the grid, at x = 1, would fail here.
  for (const GeoCoord &c : corners)
    EXPECT_TRUE((std::fabs(c.x) < 1e-5f || std::fabs(c.x - 2) < 1e-5f) &&
                (std::fabs(c.y) < 1e-5f || std::fabs(c.y - 1) < 1e-5f))
        << c.x << " " << c.y;
  // Two curves on each long side: the grid's middle points are vertices of the patch.
  int extra = 0;
  int *pairs = nullptr;
  msg(merged, "returnExtraPoints", P(&extra), P(&pairs));
  // One for each end of the shared side: p[1] at (1, 0) and p[4] at (1, 1) now lie inside the long
  // sides.
  EXPECT_EQ(extra, 2);
}

TEST_F(ZarSurfEdit, PatchesMergeOnlyAlongAWholeSharedSide)
{
  OdcObject p[7];
  // The first square spans 0 to 1 and the second 1 to 2 in both directions, so p[2] at (1, 1) is
  // all they have in common.
  const GeoCoord at[7] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                          {2, 1, 0}, {2, 2, 0}, {1, 2, 0}};
  for (int i = 0; i < 7; ++i)
    p[i] = point(at[i], ("c" + std::to_string(i)).c_str());
  const OdcObject a = quad({p[0], p[1], p[2], p[3]});
  const OdcObject corner_only = quad({p[2], p[4], p[5], p[6]});
  select({a, corner_only});
  zrt::message_boxes.clear();
  EXPECT_EQ(ZarMergeFace(), 0);
  EXPECT_EQ(zrt::message_boxes, std::vector<std::string>{"Patches cannot be merged."});
  EXPECT_EQ(selected(), (std::vector<OdcObject>{a, corner_only}));
  // A triangle beside the square: nothing, and silently.
  const OdcObject tip = point({0.5f, -1, 0}, "tip");
  // The triangle has the whole side from p[0] to p[1] in common with the square, so a missing
  // shared side is not what stops this merge.
  const OdcObject tri = quad({p[0], tip, p[1]});
  const int surfaces = count("numberOfSurfaces");
  select({a, tri});
  zrt::message_boxes.clear();
  EXPECT_EQ(ZarMergeFace(), 0);
  EXPECT_TRUE(zrt::message_boxes.empty());
  EXPECT_EQ(count("numberOfSurfaces"), surfaces);
  EXPECT_EQ(selected(), (std::vector<OdcObject>{a, tri}));
}

TEST_F(ZarSurfEdit, NearestNodesThenDuplicateNodesMergeTheThirdIntoTheFirst)
{
  // The distances are 1 from first to second, 0.5 from first to third and about 1.118 from second
  // to third, so the closest pair is unique.
  const OdcObject first = point({0, 0, 0}, "n0"), second = point({1, 0, 0}, "n1");
  const OdcObject third = point({0, 0.5f, 0}, "n2");
  // The curve starts where the third point lies, so merging that point away has to move this end.
  const OdcObject c = line({0, 0.5f, 0}, {0, 3, 0}, "to_third");
  ASSERT_EQ(ZarNearestNodes(), 1);
  char shown[32];
  // The number is right-aligned in 16 columns, so the expected text is formatted the same way
  // instead of being spelled out with its 13 spaces.
  std::snprintf(shown, sizeof shown, "%16.9g", 0.5);
  EXPECT_EQ(zrt::message_boxes,
            std::vector<std::string>{std::string("Closest pair of nodes is : ") + shown +
                                     " / Closest nodes will be hilighted."});
  EXPECT_EQ(selected(), (std::vector<OdcObject>{first, third}));
  zrt::message_boxes.clear();
  ASSERT_EQ(ZarDeleteDuplicateNodes(), 1);
  // The offer follows from the nearest-node result: slightly more than 0.5, so the closest pair
  // falls within it while the points 1 apart do not.
  EXPECT_FLOAT_EQ(zrt::tolerance_shown, 0.501f);
  EXPECT_EQ(zrt::tolerance_text, "tolerance for nodal equivalence");
  EXPECT_EQ(zrt::message_boxes,
            std::vector<std::string>{"Curves attached to 'equal' nodes are hilighted. / "
                                     "Patches using these curves might need to be recreated."});
  // Of an equal pair the earlier point stays: first and second remain and the third is gone.
  ASSERT_EQ(items(1).size(), 2u);
  EXPECT_EQ(items(1)[0], first);
  expect_near(at(c, 0), {0, 0, 0}, 1e-6f); // the curve moved onto the kept point
  EXPECT_EQ(selected(), std::vector<OdcObject>{c});
  EXPECT_EQ(mod_tbl[0].dirty, 1);
  // The accepted value is offered next; a model of one point has no pair.
  zrt::tolerance = 0.25f;
  // Two calls are needed, since the first accepts 0.25 and only the dialog of the second can show
  // it. The remaining points are 1 apart, so neither call merges anything.
  ASSERT_EQ(ZarDeleteDuplicateNodes(), 1);
  ASSERT_EQ(ZarDeleteDuplicateNodes(), 1);
  EXPECT_FLOAT_EQ(zrt::tolerance_shown, 0.25f);
  // Taken out of the model before it is freed, so that the model never lists a freed object.
  msg(g, "delete", second);
  msg(second, "free");
  zrt::message_boxes.clear();
  EXPECT_EQ(ZarNearestNodes(), 0);
  EXPECT_TRUE(zrt::message_boxes.empty());
}

TEST_F(ZarSurfEdit, CongruentEdgesPullTheNearerEndsOntoThePoint)
{
  const OdcObject hub = point({0, 0, 0}, "hub");
  // The near end of a is at parameter 0 and that of b at parameter 1, so both ends of a curve are
  // covered.
  const OdcObject a = line({0.01f, 0, 0}, {1, 0, 0}, "a"), b = line({0, 1, 0}, {0, 0.02f, 0}, "b");
  // The point stands between the curves: the command has to find it by kind, not by its place in
  // the selection.
  select({a, hub, b});
  ASSERT_EQ(ZarCongruentEdges(), 1);
  // A tolerance of 0: the near ends take the point's exact coordinates, and the far ends must not
  // move at all.
  expect_near(at(a, 0), {0, 0, 0}, 0);
  expect_near(at(a, 1), {1, 0, 0}, 0);
  expect_near(at(b, 1), {0, 0, 0}, 0);
  expect_near(at(b, 0), {0, 1, 0}, 0);
  EXPECT_TRUE(selected().empty());
  EXPECT_EQ(mod_tbl[0].dirty, 1);
}

TEST_F(ZarSurfEdit, PatchFlagsChangeOnlyTheSelectedPatches)
{
  const GeoCoord sq[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  const OdcObject flat = surface(OdcSendFactoryMsg(PlnPatchClass, "new", 4, P(sq), P("f"), 0, 0));
  std::vector<GeoCoord> grid;
  for (int j = 0; j < 2; ++j)
    for (int i = 0; i < 2; ++i)
      grid.push_back({float(i), float(j), 2});
  const OdcObject spl =
      surface(OdcSendFactoryMsg(SplPatchClass, "new", 2, 2, P(grid.data()), P("s"), 0));
  const OdcObject c = line({0, 0, 5}, {1, 0, 5}, "c");
  // The curve is selected along with the patch to show that it is passed over; the spline patch is
  // left out and must keep its flag.
  select({c, flat});
  ASSERT_EQ(ZarInteriorPatch(), 1);
  EXPECT_EQ(msg(flat, "getInteriorFlag"), 1u);
  EXPECT_EQ(msg(spl, "getInteriorFlag"), 0u);
  EXPECT_EQ(mod_tbl[0].dirty, 1);
  // Nothing is selected again, so this also relies on the previous command leaving the selection
  // alone.
  ASSERT_EQ(ZarExteriorPatch(), 1);
  EXPECT_EQ(msg(flat, "getInteriorFlag"), 0u);
  // Reversing turns the normal; twice restores it.
  select({flat, spl});
  const GeoCoord n0 = normal(flat), m0 = normal(spl);
  ASSERT_EQ(ZarReversePatch(), 1);
  expect_near(normal(flat), {-n0.x, -n0.y, -n0.z}, 1e-6f);
  expect_near(normal(spl), {-m0.x, -m0.y, -m0.z}, 1e-6f);
  ASSERT_EQ(ZarReversePatch(), 1);
  expect_near(normal(flat), n0, 1e-6f);
  expect_near(normal(spl), m0, 1e-6f);
  // The drawn mark alone: the normal stays.
  const int mark = int(msg(flat, "getNormal"));
  // "getNormal" returns the drawn mark, unlike "normal", which returns the vector. Only a change
  // of the mark is checked, not its value.
  ASSERT_EQ(ZarReversePatchColor(), 1);
  EXPECT_NE(int(msg(flat, "getNormal")), mark);
  expect_near(normal(flat), n0, 1e-6f);
  // Only a curve: nothing is marked changed.
  select({c});
  // The earlier commands set the flag, so it is cleared first. The command still returns 1 when it
  // finds no patch to reverse.
  mod_tbl[0].dirty = 0;
  ASSERT_EQ(ZarReversePatch(), 1);
  EXPECT_EQ(mod_tbl[0].dirty, 0);
}

} // namespace
