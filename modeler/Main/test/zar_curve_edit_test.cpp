// The curve commands of the modify menu without a display: merging chains, splitting at a
// point and into equal pieces, cutting with a plane, and the list commands; none of them
// touches what the user had cut before.
#include "Main/zar_curve_edit.h"
#include "Main/test/zar_command_fixture.h"

int ZarMergeCrv(void);
int ZarSplitCrvInSegments(void);
int ZarSplitCrvAtPoint(void);
int ZarCutCurveWithPlane(void);
int ZarCut(void);
int ZarPaste(void);

namespace {

const char *const kInvalid = "Invalid collection of edges to merge./n";

// Kept at namespace scope so that the plain function record can reach it; it outlives a test,
// hence the clear in SetUp.
std::vector<std::string> hook_lines;
void
record(MsgCode code, const char *text)
{
  // Code and text are joined by a blank, so code 3 with an empty text is kept as "3 " with the
  // blank at its end.
  hook_lines.push_back(std::to_string(int(code)) + " " + text);
}

class ZarCurveEdit : public ZarEdit {
protected:
  void SetUp() override
  {
    // The base goes first, because line, select and ZarCut below work on the model, selection and
    // cut buffer it creates. TearDown runs the other way round.
    ZarEdit::SetUp();
    zar_curve_edit_reset();
    hook_lines.clear();
    saved_hook_ = uikglobal.gbl_message;
    uikglobal.gbl_message = record;
    // What the user cut before the command: it must still be there to paste afterwards.
    select({line({50, 50, 50}, {51, 50, 50}, "cut_before")});
    // Cutting takes the line out of the model again, so a test starts with no curves: one new line
    // then counts as {0, 1, 0}.
    EXPECT_EQ(ZarCut(), 1);
  }
  void TearDown() override
  {
    uikglobal.gbl_message = saved_hook_;
    ZarEdit::TearDown();
  }
  /// The curve cut in SetUp pastes back as a copy at its place.
  void expect_cut_buffer_kept()
  {
    // A failed ASSERT leaves this helper but not the calling test. The paste also adds a curve and
    // changes the selection, so tests call this as their last step.
    ASSERT_EQ(cut_info->num_cut, 1);
    const int curves = count("numberOfCurves");
    ZarSelectClear(select_info);
    ASSERT_EQ(ZarPaste(), 1);
    EXPECT_EQ(count("numberOfCurves"), curves + 1);
    ASSERT_EQ(selected().size(), 1u);
    expect_near(at(selected()[0], 0), {50, 50, 50}, 0);
  }
  static int segments(OdcObject curve)
  {
    return int(msg(curve, "getNumSegments"));
  }
  UikGblMessage saved_hook_ = nullptr;
};

TEST_F(ZarCurveEdit, ThreeCurvesInARowMergeInAnyOrderAndOrientation)
{
  // Two splines of several segments and a line between them: 1 + 10 + 1 + 10 points.
  const std::vector<GeoCoord> a = {{0, 0, 0}, {1, 0.2f, 0}, {2, 0, 0}};
  // Together a, b and c run from x = 0 to 2, 2 to 3 and 3 to 6, so the merged curve must span 6.
  const std::vector<GeoCoord> c = {{3, 0, 0}, {4, 0.5f, 0}, {5, 0, 0}, {6, 0, 0}};
  const GeoCoord b0{2, 0, 0}, b1{3, 0, 0};
  struct Case {
    int order[3]; ///< selection order of a, b, c
    bool flip[3]; ///< curve runs backwards
  };
  // The second case, for instance, selects c, a, b with a and c drawn backwards, so neither the
  // order nor the direction of the selection leads along the chain.
  const Case cases[] = {
      {{0, 1, 2}, {false, false, false}},
      {{2, 0, 1}, {true, false, true}},
      {{1, 2, 0}, {false, true, false}},
      {{1, 0, 2}, {true, true, true}},
  };
  int k = 0;
  for (const Case &cs : cases) {
    SCOPED_TRACE(k);
    auto reversed = [](const std::vector<GeoCoord> &v) {
      return std::vector<GeoCoord>(v.rbegin(), v.rend());
    };
    // The trace above takes k before it is raised here, so trace and names agree: case 0 makes a0,
    // b0 and c0.
    const std::string tag = std::to_string(k++);
    OdcObject made[3] = {spline(cs.flip[0] ? reversed(a) : a, ("a" + tag).c_str()),
                         cs.flip[1] ? line(b1, b0, ("b" + tag).c_str())
                                    : line(b0, b1, ("b" + tag).c_str()),
                         spline(cs.flip[2] ? reversed(c) : c, ("c" + tag).c_str())};
    select({made[cs.order[0]], made[cs.order[1]], made[cs.order[2]]});
    const int before = count("numberOfCurves");
    // Building the curves may have marked the model, so the flag is cleared to tie the 1 expected
    // below to the merge.
    mod_tbl[0].dirty = 0;
    std::string out;
    int ran = 0;
    out = echo_of([&] { ran = ZarMergeCrv(); });
    ASSERT_EQ(ran, 1) << out;
    // Three curves go and one comes in, hence two fewer.
    EXPECT_EQ(count("numberOfCurves"), before - 2);
    EXPECT_TRUE(selected().empty());
    EXPECT_EQ(mod_tbl[0].dirty, 1);
    // Kind 2 covers lines and splines; the new curve is the last of them in the model's order.
    const OdcObject merged = items(2).back();
    // The 22 points counted above are joined by 21 segments.
    EXPECT_EQ(segments(merged), 21);
    const GeoCoord s = at(merged, 0), e = at(merged, 1);
    // The direction of the result is left open: running 0 to 6 or 6 to 0 both give a span of 6
    // with the smaller end at 0.
    EXPECT_NEAR(std::fabs(e.x - s.x), 6.0f, 1e-5f);
    EXPECT_NEAR(std::min(s.x, e.x), 0.0f, 1e-5f);
    // The next case is built on the same coordinates, so the result has to go. It leaves the model
    // before it is freed, so that the model does not list a dead object.
    msg(g, "delete", merged);
    msg(merged, "free");
  }
  expect_cut_buffer_kept();
}

TEST_F(ZarCurveEdit, LoopsStarsAndGapsAreNoChainToMerge)
{
  struct Case {
    const char *what;
    std::vector<std::pair<GeoCoord, GeoCoord>> lines;
    // 1 if the lines must join, 0 if they must be refused; also the value expected in the dirty
    // flag.
    int merged;
  };
  // The touch tolerance is 0.01 x min(0.1, shortest chord): 0.001 for unit lines.
  const Case cases[] = {
      {"closed loop", {{{0, 0, 0}, {1, 0, 0}}, {{1, 0, 0}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, 0}}}, 0},
      {"three at a point",
       {{{0, 0, 0}, {1, 0, 0}}, {{0, 0, 0}, {0, 1, 0}}, {{0, 0, 0}, {0, 0, 1}}},
       0},
      {"gap above", {{{0, 0, 0}, {1, 0, 0}}, {{1.0015f, 0, 0}, {2, 0, 0}}}, 0},
      {"gap within", {{{0, 0, 0}, {1, 0, 0}}, {{1.0005f, 0, 0}, {2, 0, 0}}}, 1},
      {"chain and a loop",
       {{{0, 0, 0}, {1, 0, 0}},
        {{1, 0, 0}, {2, 0, 0}},
        {{5, 0, 0}, {6, 0, 0}},
        {{6, 0, 0}, {5, 1, 0}},
        {{5, 1, 0}, {5, 0, 0}}},
       0},
  };
  int k = 0;
  float shift = 0.0f; // every case apart from the others
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    ZarSelectClear(select_info);
    // The first case lies 10 up in y, the second 20, and so on. Lines of a refused case stay in
    // the model, and this keeps their ends away from later ones.
    shift += 10.0f;
    // The pair is copied, since the cases are const and the shift is meant for this round's lines
    // alone.
    for (auto [p, q] : c.lines) {
      p.y += shift;
      q.y += shift;
      ZarSelectAdd(select_info, line(p, q, ("l" + std::to_string(k++)).c_str()));
    }
    const int before = count("numberOfCurves");
    mod_tbl[0].dirty = 0;
    const std::string out = echo_of([] { ZarMergeCrv(); });
    EXPECT_EQ(out == kInvalid, !c.merged) << out;
    // A merge of two lines leaves before - 2 + 1 curves, a refusal leaves the count as it was.
    EXPECT_EQ(count("numberOfCurves"), c.merged ? before - int(c.lines.size()) + 1 : before);
    EXPECT_EQ(mod_tbl[0].dirty, c.merged);
  }
  expect_cut_buffer_kept();
}

TEST_F(ZarCurveEdit, EqualSegmentsMakeFivePointPiecesAndRefuseCountsBelowOne)
{
  const OdcObject c = line({0, 0, 0}, {3, 0, 0}, "c");
  select({c});
  // Zero and a negative count must both be refused with one message, leaving the model and the
  // selection as they were.
  for (int bad : {0, -2}) {
    zrt::segments = bad;
    // Emptied for each count, so that the comparison below sees the box of this round and no
    // earlier one.
    zrt::message_boxes.clear();
    EXPECT_EQ(ZarSplitCrvInSegments(), 0);
    EXPECT_EQ(zrt::message_boxes,
              std::vector<std::string>{"The number of segments must be at least 1."});
    EXPECT_EQ(counts(), (std::vector<int>{0, 1, 0}));
    EXPECT_EQ(selected(), std::vector<OdcObject>{c});
  }
  EXPECT_EQ(zrt::segments_shown, 3); // a refused count is not offered again
  // Accepts what the dialog offers, which is still 3 after the two refusals.
  zrt::segments = zrt::kAsShown;
  ASSERT_EQ(ZarSplitCrvInSegments(), 1);
  // Cutting into n pieces needs n - 1 points between them: 3 curves and 2 points.
  EXPECT_EQ(counts(), (std::vector<int>{2, 3, 0}));
  EXPECT_TRUE(selected().empty());
  EXPECT_EQ(mod_tbl[0].dirty, 1);
  const std::vector<OdcObject> pieces = items(2);
  ASSERT_EQ(pieces.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    // Five points make four segments. Piece i runs from x = i to i + 1, so the pieces also keep
    // the order and direction of the line.
    EXPECT_EQ(segments(pieces[i]), 4) << i;
    expect_near(at(pieces[i], 0), {float(i), 0, 0}, 1e-5f);
    expect_near(at(pieces[i], 1), {float(i) + 1, 0, 0}, 1e-5f);
  }
  const std::vector<OdcObject> pts = items(1);
  expect_near(where(pts[0]), {1, 0, 0}, 1e-5f);
  expect_near(where(pts[1]), {2, 0, 0}, 1e-5f);
  // The next use offers 3; one piece replaces a curve by a five-point spline and no point.
  select({pieces[1]});
  zrt::segments = 1;
  ASSERT_EQ(ZarSplitCrvInSegments(), 1);
  EXPECT_EQ(zrt::segments_shown, 3);
  // One curve went and one came, so the totals match those of the first split.
  EXPECT_EQ(counts(), (std::vector<int>{2, 3, 0}));
  // Nothing is selected and the dialog is declined, yet it comes up first and shows 1, the count
  // accepted last.
  select({});
  zrt::dialogs_accept = 0;
  EXPECT_EQ(ZarSplitCrvInSegments(), 0);
  EXPECT_EQ(zrt::segments_shown, 1);
  expect_cut_buffer_kept();
}

TEST_F(ZarCurveEdit, SplitAtTheDefaultPointHalvesTheCurve)
{
  const OdcObject c = spline({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}, "arch");
  select({c});
  // Takes the point the dialog proposes instead of a typed one; for this arch that is its middle
  // point (1, 1, 0).
  zrt::coordinates_as_shown = 1;
  ASSERT_EQ(ZarSplitCrvAtPoint(), 1);
  expect_near(zrt::coordinates_shown, {1, 1, 0}, 1e-5f);
  EXPECT_EQ(counts(), (std::vector<int>{1, 2, 0}));
  // The selection passes from the curve to the new point.
  ASSERT_EQ(selected().size(), 1u);
  expect_near(where(selected()[0]), {1, 1, 0}, 1e-4f);
  const std::vector<OdcObject> pieces = items(2);
  ASSERT_EQ(pieces.size(), 2u);
  for (OdcObject p : pieces)
    EXPECT_EQ(segments(p), 2);
  expect_near(at(pieces[0], 0), {0, 0, 0}, 1e-5f);
  expect_near(at(pieces[0], 1), {1, 1, 0}, 1e-4f);
  expect_near(at(pieces[1], 1), {2, 0, 0}, 1e-5f);
  // The pieces are mirror images: the split lies halfway along.
  expect_near(at(pieces[0], 0.5f), {2 - at(pieces[1], 0.5f).x, at(pieces[1], 0.5f).y, 0}, 1e-3f);
  EXPECT_EQ(mod_tbl[0].dirty, 1);
  // Two objects, or a point, are no curve to split.
  select({pieces[0], pieces[1]});
  // The refusal also empties the selection, so the next step has to select again.
  EXPECT_EQ(echo_of([] { ZarSplitCrvAtPoint(); }), "Only one edge can be split at a point.\n");
  EXPECT_TRUE(selected().empty());
  // A point at an end leaves nothing to split off.
  select({pieces[0]});
  zrt::coordinates_as_shown = 0;
  // With the proposed point switched off, this is the answer the dialog gets: the very start of
  // pieces[0].
  zrt::translation = {0, 0, 0};
  EXPECT_EQ(ZarSplitCrvAtPoint(), 0);
  EXPECT_EQ(counts(), (std::vector<int>{1, 2, 0}));
  expect_cut_buffer_kept();
}

TEST_F(ZarCurveEdit, APlaneCutsEveryCrossingCurveAndSelectsTheNewPoints)
{
  // At x = 1, a is at y = 0 and b, which climbs from y = 1 to 3, is at y = 2; away starts at x = 5
  // and is not met.
  const OdcObject a = line({0, 0, 0}, {2, 0, 0}, "a"), b = line({0, 1, 0}, {2, 3, 0}, "b");
  const OdcObject away = line({5, 0, 0}, {6, 0, 0}, "away");
  select({a, b, away});
  zrt::typed_points = {{1, 0, 0}, {1, 1, 0}, {1, 0, 1}}; // the plane x = 1
  // The return value is checked inside the lambda, as echo_of hands back the printed text.
  std::string out = echo_of([] { EXPECT_EQ(ZarCutCurveWithPlane(), 1); });
  EXPECT_NE(out.find("Intersection point is  1.000000  0.000000  0.000000\n"), std::string::npos)
      << out;
  EXPECT_NE(out.find("Intersection point is  1.000000  2.000000  0.000000\n"), std::string::npos)
      << out;
  // Compares the whole list, so an extra message or another order fails too: first an empty text
  // with code 3, then the prompt.
  EXPECT_EQ(hook_lines,
            (std::vector<std::string>{"3 ", "0 Define cutting plane using three points."}));
  // Of three curves two are split, which makes five, with one new point for each crossing.
  EXPECT_EQ(counts(), (std::vector<int>{2, 5, 0}));
  // Kind 1 is a point; the points come in the order in which their curves were selected.
  ASSERT_EQ(selected_kinds(), (std::vector<int>{1, 1}));
  expect_near(where(selected()[0]), {1, 0, 0}, 1e-4f);
  expect_near(where(selected()[1]), {1, 2, 0}, 1e-4f);
  EXPECT_EQ(mod_tbl[0].dirty, 1);
  // No curve crosses: the model is still marked changed; two points make no plane.
  select({away});
  mod_tbl[0].dirty = 0;
  echo_of([] { ZarCutCurveWithPlane(); });
  EXPECT_EQ(mod_tbl[0].dirty, 1);
  EXPECT_EQ(counts(), (std::vector<int>{2, 5, 0}));
  zrt::typed_points = {{1, 0, 0}, {1, 1, 0}};
  // The run before left the flag at 1, so it is cleared again to show that a refused plane changes
  // nothing.
  mod_tbl[0].dirty = 0;
  select({away});
  EXPECT_EQ(ZarCutCurveWithPlane(), 0);
  EXPECT_EQ(mod_tbl[0].dirty, 0);
  EXPECT_EQ(selected(), std::vector<OdcObject>{away});
  expect_cut_buffer_kept();
}

TEST_F(ZarCurveEdit, ListCommandsFitCrossAndSpan)
{
  OdcObject pts[3] = {point({0, 0, -1}, "p0"), point({0, 0, 0.5f}, "p1"), point({0, 0, 2}, "p2")};
  // Both lists share one array and differ in their count, so few holds just p0.
  _ZarObjList few{1, pts}, three{3, pts};
  float order = 1.0f;
  EXPECT_EQ(echo_of([&] { ZarDefinePoly(&order, &few); }), "Must specify at least two points\n");
  // An order of 3 is the first one too high for three points. NaN makes every ordered comparison
  // false, so a check that looks for bad values with < or >= alone would let it pass.
  for (float bad : {0.0f, -3.0f, 3.0f, std::nanf("")}) {
    EXPECT_EQ(echo_of([&] { ZarDefinePoly(&bad, &three); }),
              "The order must be at least 1 and below the number of points\n");
    EXPECT_EQ(count("numberOfCurves"), 0);
  }
  ZarDefinePoly(&order, &three);
  ASSERT_EQ(count("numberOfCurves"), 1);
  const std::vector<OdcObject> curves = items(0);
  ASSERT_EQ(curves.size(), 1u); // a polynomial curve is of no selection kind
  OdcObject poly = curves[0];
  // The points lie on one straight line, so a fit of order 1 can meet them and must end at p2.
  expect_near(at(poly, 1), {0, 0, 2}, 1e-4f);
  // Two squares at z = 0 and z = 1, both crossed by the curve on its way from z = -1 to 2.
  const GeoCoord low[4] = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
  const GeoCoord high[4] = {{-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}};
  OdcObject patches[2] = {
      surface(OdcSendFactoryMsg(PlnPatchClass, "new", 4, P(low), P("lo"), 0, 0)),
      surface(OdcSendFactoryMsg(PlnPatchClass, "new", 4, P(high), P("hi"), 0, 0))};
  // one, two and none share the patches array too; just the counts tell them apart.
  _ZarObjList crv{1, &poly}, one{1, patches}, two{2, patches}, none{0, patches};
  // The patches place crossings to within some 0.02 of the chord.
  ZarIntersect(&crv, &one);
  // Three points were built above and the crossing adds the fourth.
  ASSERT_EQ(items(1).size(), 4u);
  expect_near(where(items(1).back()), {0, 0, 0}, 0.02f);
  // Each call breaks one rule at a time: no surface with a valid curve, then two objects in the
  // curve's place.
  EXPECT_EQ(echo_of([&] { ZarSpanningCrv(&crv, &none); }), "Must specify one or two surfaces\n");
  EXPECT_EQ(echo_of([&] { ZarSpanningCrv(&two, &two); }), "Must specify one curve\n");
  echo_of([&] { ZarSpanningCrv(&crv, &two); });
  // Two surfaces give two more points, at places 4 and 5 of the list, in the order of the
  // surfaces.
  ASSERT_EQ(items(1).size(), 6u);
  expect_near(where(items(1)[4]), {0, 0, 0}, 0.02f);
  expect_near(where(items(1)[5]), {0, 0, 1}, 0.02f);
  // The spanning curve is again of kind 0 and comes after the fitted one; it runs from the first
  // crossing to the second.
  ASSERT_EQ(items(0).size(), 2u);
  expect_near(at(items(0)[1], 0), where(items(1)[4]), 1e-4f);
  expect_near(at(items(0)[1], 1), where(items(1)[5]), 1e-4f);
}

} // namespace
