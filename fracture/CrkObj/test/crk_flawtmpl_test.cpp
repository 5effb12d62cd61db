// GoogleTest comes before the X headers, whose macros clash with its names.
#include <gtest/gtest.h>

#include "CrkObj/crk_flawtmpl.h"
#include "CrkObj/test/crk_flaw_count.h"
#include "CrkObj/test/crk_flawtmpl_cases.h"

#include <cmath>
#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "Utl/utl_mm.h"
#include "Xtk/button.h"
#include "Xtk/field.h"
#include "Xtk/label.h"

namespace {

using Template = CrkTestTemplate;
const auto &templates = crk_test_templates;

// The records are the program's own: every test leaves them, and the objects, as it found them.
class CrkFlawTmpl : public ::testing::Test {
protected:
  void SetUp() override
  {
    for (const Template &t : templates) {
      saved_.emplace_back(t.obj->dialog_data, t.obj->dialog_data + t.record_size);
      ASSERT_EQ(t.obj->points, nullptr) << t.name;
    }
  }
  void TearDown() override
  {
    for (size_t i = 0; i < std::size(templates); i++) {
      templates[i].obj->arb_crack_free_points(templates[i].obj);
      std::memcpy(templates[i].obj->dialog_data, saved_[i].data(), saved_[i].size());
    }
  }
  std::vector<std::vector<char>> saved_;
};

TEST_F(CrkFlawTmpl, EachTemplateBuildsItsDescriptionFromItsDefaultRecord)
{
  struct Expect {
    int type, points, edges, interior;
  };
  // Defaults: 16 points; 24 (two faces, 36); toggle 1 (64); 16 points over 90 degrees;
  // 8 points; 12 (6 per quarter); toggle 1 (64 per ring).
  const Expect expect[] = {{1, 3, 3, 14}, {2, 4, 5, 32}, {3, 5, 8, 56},  {4, 3, 3, 14},
                           {5, 4, 4, 6},  {6, 6, 8, 8},  {7, 8, 12, 112}};
  for (size_t i = 0; i < std::size(templates); i++) {
    const Template &t = templates[i];
    const ArbCrackPointDesc d = t.obj->arb_crack_points(t.obj);
    ASSERT_NE(d, nullptr) << t.name;
    EXPECT_EQ(t.obj->points, d) << t.name;
    EXPECT_EQ(d->type, expect[i].type) << t.name;
    EXPECT_EQ(d->num_ctrl_pts, expect[i].points) << t.name;
    EXPECT_EQ(d->num_ctrl_edges, expect[i].edges) << t.name;
    EXPECT_EQ(crk_test_total_interior(*d), expect[i].interior) << t.name;
    // Every front edge has the spline of the default "bsp".
    for (int k = 0; k < d->num_ctrl_edges; k++) {
      if (d->ctrl_edges[k].num_intr_pts > 0) {
        EXPECT_EQ(d->ctrl_edges[k].edge_type, CRK_EDGE_CURVE) << t.name << " edge " << k;
      }
    }
  }
}

TEST_F(CrkFlawTmpl, BuildingAgainReplacesTheDescriptionAndFreeingGivesBackEveryBlock)
{
  for (const Template &t : templates) {
    const unsigned int before = get_alloc_cnt();
    ASSERT_NE(t.obj->arb_crack_points(t.obj), nullptr) << t.name;
    const unsigned int built = get_alloc_cnt();
    EXPECT_GT(built, before) << t.name;
    ASSERT_NE(t.obj->arb_crack_points(t.obj), nullptr) << t.name;
    EXPECT_EQ(get_alloc_cnt(), built) << t.name;
    t.obj->arb_crack_free_points(t.obj);
    EXPECT_EQ(t.obj->points, nullptr) << t.name;
    EXPECT_EQ(get_alloc_cnt(), before) << t.name;
    t.obj->arb_crack_free_points(t.obj);
    EXPECT_EQ(get_alloc_cnt(), before) << t.name;
  }
}

// The record's curve-fit index reaches the front as the degree its label names, where the
// edge has the points that degree needs.
TEST_F(CrkFlawTmpl, CurveFitIndexOfTheRecordGivesTheDegree)
{
  struct Case {
    ArbCrack obj;
    int *fit;
    int types[4]; // for "bsp", "p2", "p3", "p4"
  };
  const Case cases[] = {
      {arbQrtrEllipse,
       &reinterpret_cast<ArbQrtrRec *>(arbQrtrEllipse->dialog_data)->fit,
       {0, 2, 3, 4}},
      {arbHalfEllipse,
       &reinterpret_cast<ArbHalfRec *>(arbHalfEllipse->dialog_data)->fit,
       {0, 2, 3, 4}},
      {arbPartEllipse,
       &reinterpret_cast<ArbPartRec *>(arbPartEllipse->dialog_data)->fit,
       {0, 2, 3, 4}},
      {arbThrough, &reinterpret_cast<ArbThroughRec *>(arbThrough->dialog_data)->fit, {0, 2, 3, 4}},
      // Six points on each quarter: too few for the quartic.
      {arbExtHalfEllipse,
       &reinterpret_cast<ArbExtRec *>(arbExtHalfEllipse->dialog_data)->fit,
       {0, 2, 3, 0}},
  };
  for (const Case &c : cases)
    for (int index = 0; index < 4; index++) {
      *c.fit = index;
      const ArbCrackPointDesc d = c.obj->arb_crack_points(c.obj);
      ASSERT_NE(d, nullptr);
      int curved = 0;
      for (int k = 0; k < d->num_ctrl_edges; k++)
        if (d->ctrl_edges[k].num_intr_pts > 0) {
          EXPECT_EQ(d->ctrl_edges[k].edge_type, c.types[index]) << d->type << " " << index;
          curved++;
        }
      EXPECT_GT(curved, 0);
    }
}

TEST_F(CrkFlawTmpl, HalfEllipseChoosesFacesAndPointsFromItsRecord)
{
  auto &r = *reinterpret_cast<ArbHalfRec *>(arbHalfEllipse->dialog_data);
  struct Case {
    float a, b;
    int num_pts, ctrl_pts, interior;
  };
  // Interior points: two arcs of h points less their ends, less one per extra face.
  for (const Case &c :
       {Case{1, 1, 35, 4, 32}, Case{1, 1, 36, 4, 124}, Case{2, 1, 1, 4, 32}, Case{1, 2, 10, 4, 32},
        Case{1, 4, 24, 8, 58}, Case{1, 4, 64, 8, 122}, Case{1, 25, 10, 12, 120}}) {
    r.a = c.a;
    r.b = c.b;
    r.num_pts = c.num_pts;
    const ArbCrackPointDesc d = arbHalfEllipse->arb_crack_points(arbHalfEllipse);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->num_ctrl_pts, c.ctrl_pts) << c.b << " " << c.num_pts;
    EXPECT_EQ(crk_test_total_interior(*d), c.interior) << c.b << " " << c.num_pts;
  }
}

TEST_F(CrkFlawTmpl, ToggleIndexPicksThePointCountOfFullEllipseAndDonut)
{
  auto &full = *reinterpret_cast<ArbFullRec *>(arbFullEllipse->dialog_data);
  auto &donut = *reinterpret_cast<ArbDonutRec *>(arbDonut->dialog_data);
  donut.a = 1.0f;
  donut.b = 2.0f;
  donut.c = 1.0f;
  donut.d = 2.0f;
  for (const auto &[index, per_arc] : {std::pair{0, 7}, std::pair{1, 14}, std::pair{2, 30}}) {
    full.num_pts = donut.num_pts = index;
    const ArbCrackPointDesc f = arbFullEllipse->arb_crack_points(arbFullEllipse);
    const ArbCrackPointDesc d = arbDonut->arb_crack_points(arbDonut);
    for (int k = 4; k < 8; k++)
      EXPECT_EQ(f->ctrl_edges[k].num_intr_pts, per_arc) << index;
    for (int k = 4; k < 12; k++)
      EXPECT_EQ(d->ctrl_edges[k].num_intr_pts, per_arc) << index;
  }
  donut.inner = 1;
  const ArbCrackPointDesc d = arbDonut->arb_crack_points(arbDonut);
  for (int i = 0; i < 8; i++)
    EXPECT_EQ(d->ctrl_pts[i].location, i < 4 ? 1 : 0);
}

TEST_F(CrkFlawTmpl, PartialEllipseRefusesAnAngleOutsideAFullTurn)
{
  auto &r = *reinterpret_cast<ArbPartRec *>(arbPartEllipse->dialog_data);
  for (const float c : {-1.0f, 360.5f, std::nanf("")}) {
    r.c = 90.0f;
    ASSERT_NE(arbPartEllipse->arb_crack_points(arbPartEllipse), nullptr);
    const unsigned int before = get_alloc_cnt();
    r.c = c;
    testing::internal::CaptureStdout();
    EXPECT_EQ(arbPartEllipse->arb_crack_points(arbPartEllipse), nullptr) << c;
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Angle must be between 0 and 360 degrees.\n");
    EXPECT_EQ(arbPartEllipse->points, nullptr) << c;
    EXPECT_LT(get_alloc_cnt(), before) << c; // the earlier description was released
  }
  for (const float c : {0.0f, 360.0f}) {
    r.c = c;
    testing::internal::CaptureStdout();
    EXPECT_NE(arbPartEllipse->arb_crack_points(arbPartEllipse), nullptr) << c;
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << c;
  }
}

TEST_F(CrkFlawTmpl, WidgetArgsHoldTheTableWithoutAButtonRow)
{
  for (const Template &t : templates) {
    ASSERT_EQ(t.obj->num_args, 6) << t.name;
    const Arg *a = t.obj->widget_args;
    const char *names[] = {"vyxDialogItems",    "vyxDialogNumItems", "vyxButtonItems",
                           "vyxButtonNumItems", "vyxSpace",          "vyxMargin"};
    for (int i = 0; i < 6; i++)
      EXPECT_STREQ(a[i].name, names[i]) << t.name;
    EXPECT_EQ(a[0].value, XtArgVal(t.obj->dialog));
    EXPECT_EQ(a[1].value, t.obj->num_ditems);
    EXPECT_EQ(a[2].value, -1);
    EXPECT_EQ(a[3].value, 0);
    EXPECT_EQ(a[4].value, 1);
    EXPECT_EQ(a[5].value, 0);
    const VyxScaleRec &s = *t.obj->scale;
    EXPECT_EQ(s.min_x, 0.0f);
    EXPECT_EQ(s.max_x, 1.0f);
    EXPECT_EQ(s.min_y, 0.0f);
    EXPECT_EQ(s.max_y, 1.0f);
  }
}

// The pictures: their counts, every point in the unit square, every label anchored at 4 and
// one "o" per control point of the shape's layout.
TEST_F(CrkFlawTmpl, PicturesDrawEachShapeInTheUnitSquare)
{
  struct Expect {
    int vectors, strings, marks;
  };
  const Expect expect[] = {{11, 7, 3},  {20, 8, 4},  {38, 9, 5}, {30, 9, 4},
                           {26, 11, 4}, {20, 12, 6}, {30, 14, 8}};
  for (size_t i = 0; i < std::size(templates); i++) {
    const ArbCrackObject &o = *templates[i].obj;
    const char *name = templates[i].name;
    EXPECT_EQ(o.num_vectors, expect[i].vectors) << name;
    EXPECT_EQ(o.num_strings, expect[i].strings) << name;
    for (int k = 0; k < o.num_vectors; k++) {
      const VyxVector &v = o.vectors[k];
      for (float c : {v.x0, v.y0, v.x1, v.y1}) {
        EXPECT_GE(c, 0.0f) << name << " " << k;
        EXPECT_LE(c, 1.0f) << name << " " << k;
      }
    }
    int marks = 0;
    for (int k = 0; k < o.num_strings; k++) {
      EXPECT_EQ(o.strings[k].location, 4) << name;
      marks += std::strcmp(o.strings[k].string, "o") == 0;
    }
    EXPECT_EQ(marks, expect[i].marks) << name;
  }
  // The quarter ellipse's arc runs from (0.6667, 0.3889) to (0.2222, 0.6111) in nine pieces
  // that join end to end.
  const VyxVector *arc = arbQrtrEllipse->vectors + 2;
  EXPECT_NEAR(arc[0].x0, 0.6667, 1e-4);
  EXPECT_NEAR(arc[0].y0, 0.3889, 1e-4);
  EXPECT_NEAR(arc[8].x1, 0.2222, 1e-4);
  EXPECT_NEAR(arc[8].y1, 0.6111, 1e-4);
  for (int k = 1; k < 9; k++) {
    EXPECT_EQ(arc[k].x0, arc[k - 1].x1);
    EXPECT_EQ(arc[k].y0, arc[k - 1].y1);
  }
  // The through crack's front passes through (0.5, 0.7222) half way.
  EXPECT_NEAR(arbThrough->vectors[15].x1, 0.5, 1e-4);
  EXPECT_NEAR(arbThrough->vectors[15].y1, 0.7222, 1e-4);
}

// The item tables, row by row.
enum Kind { kLabel, kInt, kFloat, kFit, kCount, kRing };

struct Row {
  int x, y, w, h;
  Kind kind;
  const char *name; // label text, or the entry of a ring toggle
  size_t offset;
  double def;
};

// Every record but the donut's starts with num_pts, a and b at the same places.
static_assert(offsetof(ArbHalfRec, b) == offsetof(ArbQrtrRec, b) &&
              offsetof(ArbFullRec, b) == offsetof(ArbQrtrRec, b) &&
              offsetof(ArbPartRec, b) == offsetof(ArbQrtrRec, b) &&
              offsetof(ArbThroughRec, b) == offsetof(ArbQrtrRec, b) &&
              offsetof(ArbExtRec, b) == offsetof(ArbQrtrRec, b));

std::vector<Row>
expected_rows(int type)
{
  auto lab = [](int x, int y, const char *t) { return Row{x, y, 1, 1, kLabel, t, 0, 0}; };
  auto flt = [](int x, int y, size_t off, double d) { return Row{x, y, 1, 1, kFloat, "", off, d}; };
  auto box = [](int x, int y, Kind k, const char *t, size_t off, double d) {
    return Row{x, y, 2, 1, k, t, off, d};
  };
  // "Num Points" with its field in row 1, then a and b in rows 2 and 3.
  auto points_a_b = [&](double points) {
    return std::vector<Row>{
        lab(3, 1, "Num Points"), Row{4, 1, 1, 1, kInt, "", offsetof(ArbQrtrRec, num_pts), points},
        lab(3, 2, "a"),          flt(4, 2, offsetof(ArbQrtrRec, a), 1.0),
        lab(3, 3, "b"),          flt(4, 3, offsetof(ArbQrtrRec, b), 1.0)};
  };
  auto then = [](std::vector<Row> rows, std::initializer_list<Row> more) {
    rows.insert(rows.end(), more);
    return rows;
  };
  switch (type) {
  case 1:
  case 2:
    return then(points_a_b(type == 1 ? 16 : 24),
                {lab(3, 4, "Curve fit:"), box(3, 5, kFit, "", offsetof(ArbQrtrRec, fit), 0)});
  case 3:
    return {lab(3, 1, "Num Points"), box(3, 2, kCount, "", offsetof(ArbFullRec, num_pts), 1),
            lab(3, 4, "a"),          flt(4, 4, offsetof(ArbFullRec, a), 1.0),
            lab(3, 5, "b"),          flt(4, 5, offsetof(ArbFullRec, b), 1.0)};
  case 4:
    return then(points_a_b(16),
                {lab(3, 4, "c (deg)"), flt(4, 4, offsetof(ArbPartRec, c), 90.0),
                 lab(3, 5, "Curve fit:"), box(3, 6, kFit, "", offsetof(ArbPartRec, fit), 0)});
  case 5:
    return then(points_a_b(8),
                {lab(3, 4, "c"), flt(4, 4, offsetof(ArbThroughRec, c), 1.0), lab(3, 5, "d"),
                 flt(4, 5, offsetof(ArbThroughRec, d), 1.0), lab(2, 6, "Curve fit:"),
                 box(3, 6, kFit, "", offsetof(ArbThroughRec, fit), 0)});
  case 6:
    return then(points_a_b(12),
                {lab(3, 4, "c"), flt(4, 4, offsetof(ArbExtRec, c), 1.0), lab(3, 5, "Curve fit:"),
                 box(3, 6, kFit, "", offsetof(ArbExtRec, fit), 0)});
  default:
    return {box(3, 1, kCount, "", offsetof(ArbDonutRec, num_pts), 1),
            lab(3, 2, "a"),
            flt(4, 2, offsetof(ArbDonutRec, a), 1.0),
            lab(3, 3, "b"),
            flt(4, 3, offsetof(ArbDonutRec, b), 1.0),
            lab(3, 4, "c"),
            flt(4, 4, offsetof(ArbDonutRec, c), 1.0),
            lab(3, 5, "d"),
            flt(4, 5, offsetof(ArbDonutRec, d), 1.0),
            box(1, 6, kRing, "inner edges on surface", offsetof(ArbDonutRec, inner), 0),
            box(3, 6, kRing, "outer edges on surface", offsetof(ArbDonutRec, outer), 0)};
  }
}

XtArgVal
arg(const VyxDialogItem &item, const char *name)
{
  for (int i = 0; i < item.num_args; i++)
    if (std::strcmp(item.widget_args[i].name, name) == 0)
      return item.widget_args[i].value;
  ADD_FAILURE() << "no argument " << name;
  return 0;
}

std::vector<std::string>
list_of(const VyxDialogItem &item)
{
  std::vector<std::string> entries;
  const auto *list = reinterpret_cast<const char *const *>(arg(item, "vyxList"));
  for (int i = 0; list && list[i] && i < 8; i++)
    entries.emplace_back(list[i]);
  return entries;
}

TEST_F(CrkFlawTmpl, ItemTablesHaveTheRowsOfEachShape)
{
  for (int type = 1; type <= 7; type++) {
    const ArbCrackObject &o = *templates[type - 1].obj;
    const std::vector<Row> rows = expected_rows(type);
    const std::string shape = templates[type - 1].name;
    ASSERT_EQ(o.num_ditems, int(rows.size()) + 1) << shape;

    const VyxDialogItem &pic = o.dialog[0];
    EXPECT_EQ(pic.x, 1);
    EXPECT_EQ(pic.y, 1);
    EXPECT_EQ(pic.width, 2);
    EXPECT_EQ(pic.height, 5);
    EXPECT_EQ(pic.widget_class, &vyxDiagramWidgetClass) << shape;
    ASSERT_EQ(pic.num_args, 5) << shape;
    EXPECT_EQ(arg(pic, "vyxVectorList"), XtArgVal(o.vectors));
    EXPECT_EQ(arg(pic, "vyxNumVectors"), o.num_vectors);
    EXPECT_EQ(arg(pic, "vyxStringList"), XtArgVal(o.strings));
    EXPECT_EQ(arg(pic, "vyxNumStrings"), o.num_strings);
    EXPECT_EQ(arg(pic, "vyxScale"), XtArgVal(o.scale));

    for (size_t i = 0; i < rows.size(); i++) {
      const Row &r = rows[i];
      const VyxDialogItem &item = o.dialog[i + 1];
      const std::string what = shape + " row " + std::to_string(i + 1);
      EXPECT_EQ(item.x, r.x) << what;
      EXPECT_EQ(item.y, r.y) << what;
      EXPECT_EQ(item.width, r.w) << what;
      EXPECT_EQ(item.height, r.h) << what;
      switch (r.kind) {
      case kLabel:
        EXPECT_STREQ(item.name, r.name) << what;
        EXPECT_EQ(item.widget_class, &vyxLabelWidgetClass) << what;
        ASSERT_EQ(item.num_args, 1) << what;
        EXPECT_EQ(arg(item, "vyxJustify"), 2) << what;
        continue;
      case kInt:
      case kFloat:
        EXPECT_EQ(item.widget_class,
                  r.kind == kInt ? &vyxIntFieldWidgetClass : &vyxFloatFieldWidgetClass)
            << what;
        ASSERT_EQ(item.num_args, 3) << what;
        EXPECT_EQ(arg(item, "vyxEditable"), 1) << what;
        EXPECT_EQ(arg(item, "vyxJustify"), 1) << what;
        EXPECT_EQ(arg(item, "vyxInitialSize"), 10) << what;
        break;
      case kFit:
      case kCount:
      case kRing:
        EXPECT_EQ(item.widget_class, &vyxTogBoxWidgetClass) << what;
        ASSERT_EQ(item.num_args, 3) << what;
        EXPECT_EQ(arg(item, "vyxToggleType"), r.kind == kRing ? 1 : 0) << what;
        EXPECT_EQ(arg(item, "vyxOrientation"), r.kind == kRing ? 2 : 1) << what;
        if (r.kind == kFit)
          EXPECT_EQ(list_of(item), (std::vector<std::string>{"bsp", "p2", "p3", "p4"})) << what;
        else if (r.kind == kCount)
          EXPECT_EQ(list_of(item), (std::vector<std::string>{"36", "64", "128"})) << what;
        else
          EXPECT_EQ(list_of(item), std::vector<std::string>{r.name}) << what;
        break;
      }
      EXPECT_STREQ(item.name, "") << what;
      EXPECT_EQ(item.offset, int(r.offset)) << what;
      ASSERT_NE(item.default_value, nullptr) << what;
      const double def = r.kind == kFloat ? double(*reinterpret_cast<float *>(item.default_value))
                                          : double(*reinterpret_cast<int *>(item.default_value));
      EXPECT_EQ(def, r.def) << what;
      // The record starts with the table's default.
      const char *field = o.dialog_data + r.offset;
      const double start = r.kind == kFloat ? double(*reinterpret_cast<const float *>(field))
                                            : double(*reinterpret_cast<const int *>(field));
      EXPECT_EQ(start, r.def) << what;
    }
  }
}

} // namespace
