/*
 * Checks which elements the mask tests select and which lines and polygons the mesh pictures put
 * into a segment. Faces are turned into an analysis model, which some tests fill with a known
 * displacement field before a picture function draws it. The tests read the recorded vertices back
 * from the segment and compare counts or coordinates, calling fresh() between pictures so that
 * each is read alone. Messages are caught in a shared list, which the fixture empties before each
 * test.
 */
#include <gtest/gtest.h>

#include "Gsw/test/gsw_test_host.h"

#include "Ait/test/ait_fixture.h"
#include "Pos/test/pos_ait_fixture.h"

#include "Err/err_pckg.h"
#include "Err/err_vldr.h"
#include "Gas/gas_gp.h"
#include "Gas/gas_mp.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Gsw/gsw_Deform.h"
#include "Gsw/gsw_Primtvs.h"
#include "Pos/pos.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

using namespace gswt;

namespace {

// Displacement (x, y, 0) / 2 at every node.
float
field(const Elc3DVect &p, int code, int elem)
{
  // Only nodal values are non-zero; a call for an element gives 0.
  if (elem)
    return 0.0f;
  // Half the position, so a factor t takes x to x * (1 + t / 2), and likewise y: factor 0 changes
  // nothing and factor 2 doubles both.
  return code == DISPL_X ? p.x / 2 : code == DISPL_Y ? p.y / 2 : 0.0f;
}

std::vector<std::string> reports;

void
keep_report(const char *r)
{
  reports.emplace_back(r);
}

class GswDeform : public SegmentScene {
protected:
  void SetUp() override
  {
    SegmentScene::SetUp();
    elc_Init();
    reports.clear();
    err_report_control(0, ERR_USER_ROUTINE, ERR_USER_ROUTINE);
    // Messages go to keep_report from here on; TearDown puts err_rpt back so that later tests do
    // not write into this list.
    err_user_action_routine(keep_report);
  }
  void TearDown() override
  {
    err_user_action_routine(err_rpt);
    SegmentScene::TearDown();
  }
  // Two unit squares and a triangle below the first.
  void strip()
  {
    pos_fixture_faces({{0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0},
                       {1, 0, 0, 2, 0, 0, 2, 1, 0, 1, 1, 0},
                       {0, 0, 0, 1, -1, 0, 1, 0, 0}});
  }
  static void rebuild(int type)
  {
    AitSetGblAnalParams(0, type);
    gbl_vldrcurr(CLR_AIT_VALID, 0, 0);
    ASSERT_EQ(AitInitialize(aitGET), 1);
  }
  void results()
  {
    pos_fixture_fill(0, field);
    int type = 0;
    gbl_vldrcurr(SET_ANALTYPE, reinterpret_cast<intptr_t>(&type), 0);
    gbl_vldrcurr(SET_AIT_VALID, 0, 0);
  }
  // Joins the vertices of all vector records in the order they are listed, so the division into
  // records does not show in a comparison.
  std::vector<TdgVertex> drawn()
  {
    std::vector<TdgVertex> out;
    for (TdgXStructVect *v : vectors_of(seg))
      out.insert(out.end(), v->coords, v->coords + v->num_vert);
    return out;
  }
};

bool
same_points(const std::vector<TdgVertex> &a, const std::vector<TdgVertex> &b)
{
  if (a.size() != b.size())
    return false;
  for (size_t i = 0; i < a.size(); i++)
    if (a[i].x != b[i].x || a[i].y != b[i].y || a[i].z != b[i].z)
      return false;
  return true;
}

} // namespace

// Each mask word holds 16 places, alternately in its low and its high half: with n = slot - 1, or
// n = layer, the word is n / 16 and the bit n % 32. Slot 17 has n = 16, so word 1 bit 16; slot 33
// has n = 32, so word 2 bit 0. Slots 0 and 65 and layer 64 are out of range and not selected even
// with bits set.
TEST(GswMask, SlotAndLayerBits)
{
  const struct {
    int mask[4];
    int slot, layer; // -1: not asked
    bool selected;
  } cases[] = {
      {{1, 0, 0, 0}, 1, -1, true},         {{1 << 15, 0, 0, 0}, 16, -1, true},
      {{0, 1 << 16, 0, 0}, 17, -1, true},  {{0, 1 << 16, 0, 0}, 16, -1, false},
      {{0, 0, 1, 0}, 33, -1, true},        {{0, 0, 0, 1 << 16}, 49, -1, true},
      {{0, 0, 0, -1}, 65, -1, false},      {{-1, -1, -1, -1}, 0, -1, false},
      {{1, 0, 0, 0}, -1, 0, true},         {{0, 1 << 17, 0, 0}, -1, 17, true},
      {{0, 1 << 16, 0, 0}, -1, 17, false}, {{0, 1 << 16, 0, 0}, -1, 16, true},
      {{0, 0, 0, 1 << 31}, -1, 63, true},  {{-1, -1, -1, -1}, -1, 64, false},
  };
  for (const auto &c : cases) {
    // A row asks about a slot unless its slot is -1 and a layer is given; slot 0 therefore still
    // goes to gsw_SlotSelected.
    const int got = c.slot >= 0 || c.layer < 0 ? gsw_SlotSelected(c.mask, c.slot)
                                               : gsw_LayerSelected(c.mask, c.layer);
    EXPECT_EQ(got, c.selected ? 1 : 0) << "slot " << c.slot << " layer " << c.layer;
  }
}

TEST_F(GswDeform, MasksOfMaterialsPropertiesAndLayers)
{
  // Four squares: A with layers of materials 1 and 2, B of material 2, C of material 1 and D
  // with two layers of material 1.
  const std::vector<Face *> g = pos_fixture_faces({{0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0},
                                                   {1, 0, 0, 2, 0, 0, 2, 1, 0, 1, 1, 0},
                                                   {2, 0, 0, 3, 0, 0, 3, 1, 0, 2, 1, 0},
                                                   {3, 0, 0, 4, 0, 0, 4, 1, 0, 3, 1, 0}});
  gasMatProps m2{};
  gas_DefaultMP(&m2);
  int steel = -1, second = -1;
  gas_GetMPFromName("steel", &steel);
  gas_AddMPs(&m2, 0, nullptr, &second);
  // One row per face, one entry per layer; the 2 + 1 + 1 + 2 layers give the six elements expected
  // below.
  const std::vector<std::vector<int>> mats = {{steel, second}, {second}, {steel}, {steel, steel}};
  for (size_t f = 0; f < g.size(); f++) {
    std::vector<std::pair<float, int>> ly;
    for (size_t i = 0; i < mats[f].size(); i++)
      ly.emplace_back(0.1f * float(i), 0);
    const int key = give_layers(g[f], ly);
    for (size_t i = 0; i < mats[f].size(); i++) {
      gasLP lp{};
      // Read, change and write back, so the other fields of the layer keep their values.
      gas_GetGPs(key, int(i), &lp);
      lp.mp_num = mats[f][i];
      lp.thickness = 0.1f;
      gas_SetGPs(key, int(i), &lp);
    }
  }
  rebuild(0);
  int num = 0;
  AitGetNumElements(&num);
  ASSERT_EQ(num, 6);
  // What each element is: its material slot, property slot and layer.
  struct El {
    int mat, gp, layer;
  };
  std::vector<El> el(num + 1);
  std::set<int> mat_slots;
  for (int e = 1; e <= num; e++) {
    ASSERT_EQ(AitGetMatPropNum(e, &el[e].mat), 1);
    ASSERT_EQ(AitGetGeomPropNum(e, &el[e].gp), 1);
    el[e].layer = AitElemLayer(e);
    mat_slots.insert(el[e].mat);
  }
  ASSERT_EQ(mat_slots, (std::set<int>{1, 2}));
  // Slots count from 1 and layers from 0, so the same word 2 means material slot 2 in slot2 and
  // layer 1 in layer1.
  const int none[4] = {0, 0, 0, 0}, slot2[4] = {2, 0, 0, 0}, layer0[4] = {1, 0, 0, 0},
            layer1[4] = {2, 0, 0, 0};
  // Bit gp - 1 of the first word, which reaches slots 1 to 16 only.
  const int gp_of_a[4] = {1 << (el[1].gp - 1), 0, 0, 0};
  const int gp_a = el[1].gp;
  // An all-zero mask sets no condition. Material and layer masks together select an element that
  // meets either one, while property and layer masks together need both.
  const struct {
    const int *mp, *gp, *ly;
    std::function<bool(const El &)> want;
  } cases[] = {
      {none, none, none, [](const El &) { return true; }},
      {slot2, none, none, [](const El &x) { return x.mat == 2; }},
      {slot2, none, layer0, [](const El &x) { return x.mat == 2 || x.layer == 0; }},
      {none, none, layer1, [](const El &x) { return x.layer == 1; }},
      {none, gp_of_a, none, [gp_a](const El &x) { return x.gp == gp_a; }},
      {none, gp_of_a, layer1, [gp_a](const El &x) { return x.gp == gp_a && x.layer == 1; }},
  };
  for (size_t k = 0; k < std::size(cases); k++) {
    int shown = 0;
    for (int e = 1; e <= num; e++) {
      const int got =
          gsw_ChkElement(e, const_cast<int *>(cases[k].mp), const_cast<int *>(cases[k].gp),
                         const_cast<int *>(cases[k].ly));
      EXPECT_EQ(got, cases[k].want(el[e]) ? 1 : 0) << "case " << k << " element " << e;
      shown += got;
    }
    // Guards against a case that passes because it selects nothing.
    EXPECT_GT(shown, 0) << "case " << k;
  }
}

TEST_F(GswDeform, OutlinesSpringsAndTheFactorZeroPicture)
{
  strip();
  results();
  gsw_UndeformMesh(ctx, nullptr, nullptr, nullptr);
  // Each element draws one line per node: 4 + 4 + 3.
  const std::vector<TdgVertex> undeformed = drawn();
  EXPECT_EQ(undeformed.size(), 2u * 11u);
  fresh();
  float zero = 0;
  gsw_DeformMesh(ctx, &zero, nullptr, nullptr, nullptr);
  // Adding zero times the displacement brings in no rounding, so the positions must match exactly.
  EXPECT_TRUE(same_points(drawn(), undeformed));
  EXPECT_TRUE(reports.empty());

  fresh();
  gsw_UndeformBdryMesh(ctx);
  const std::vector<TdgVertex> bdry = drawn();
  EXPECT_FALSE(bdry.empty());
  fresh();
  gsw_DeformBdryMesh(ctx, &zero);
  EXPECT_TRUE(same_points(drawn(), bdry));

  // A factor of 2 doubles every position: the displacement is half the position.
  fresh();
  float two = 2;
  gsw_DeformMesh(ctx, &two, nullptr, nullptr, nullptr);
  const std::vector<TdgVertex> deformed = drawn();
  ASSERT_EQ(deformed.size(), undeformed.size());
  for (size_t i = 0; i < deformed.size(); i++) {
    EXPECT_FLOAT_EQ(deformed[i].x, 2 * undeformed[i].x);
    EXPECT_FLOAT_EQ(deformed[i].y, 2 * undeformed[i].y);
  }
  fresh();
  gsw_DeformSolidMesh(ctx, &two, nullptr, nullptr, nullptr);
  ASSERT_EQ(polygons_of(seg).size(), 3u);
  EXPECT_EQ(polygons_of(seg)[0]->num_vert + polygons_of(seg)[1]->num_vert +
                polygons_of(seg)[2]->num_vert,
            11);
}

TEST_F(GswDeform, SpringLinesOnlyInTheUndeformedPicture)
{
  // A square of two layers joined by adhesive: a spring from each upper corner node down.
  const std::vector<Face *> g = pos_fixture_faces({{0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0}});
  pos_fixture_layers(g[0], {{0, 0, 1}, {0.1f, 2, 0.5f}});
  results();
  int nodes = 0, springs = 0;
  AitGetNumNodes(&nodes);
  for (int nd = 1; nd <= nodes; nd++)
    springs += AitNodeRivetOpt(nd) == 3;
  ASSERT_EQ(springs, 4);
  gsw_UndeformMesh(ctx, nullptr, nullptr, nullptr);
  const std::vector<TdgXStructVect *> recs = vectors_of(seg);
  ASSERT_EQ(recs.size(), 2u);
  // Two layers of one four-sided element each give 8 outline lines, so 16 vertices. The 4 springs
  // follow in a record of their own with 8.
  EXPECT_EQ(recs[0]->num_vert, 2 * 8);
  EXPECT_EQ(recs[1]->num_vert, 2 * 4);
  fresh();
  float one = 1;
  gsw_DeformMesh(ctx, &one, nullptr, nullptr, nullptr);
  ASSERT_EQ(vectors_of(seg).size(), 1u);
  EXPECT_EQ(vectors_of(seg)[0]->num_vert, 2 * 8);
}

TEST_F(GswDeform, ElementsWithoutDisplacementsAreLeftOutAndCounted)
{
  strip();
  // Before any results: nothing drawn.
  rebuild(0);
  float one = 1;
  gsw_DeformMesh(ctx, &one, nullptr, nullptr, nullptr);
  EXPECT_TRUE(drawn().empty());
  // Drops whatever that first call reported, so the count at the end covers the two later pictures
  // only.
  reports.clear();

  // One node loses its values: the elements that hold it are left out, the others drawn,
  // and one message tells how many.
  results();
  // The node at (2, 0) is a corner of the second square only; leaving that out keeps 4 + 3 = 7
  // lines and two polygons.
  const int nd = pos_fixture_node(2, 0, 0);
  ASSERT_NE(nd, 0);
  float *saved = aitElc->node_resp[nd].resp_value;
  aitElc->node_resp[nd].resp_value = nullptr;
  fresh();
  gsw_DeformMesh(ctx, &one, nullptr, nullptr, nullptr);
  EXPECT_EQ(drawn().size(), 2u * 7u);
  fresh();
  gsw_DeformSolidMesh(ctx, &one, nullptr, nullptr, nullptr);
  EXPECT_EQ(polygons_of(seg).size(), 2u);
  // Put back before the assertion that could end the test early, so the model has its array again
  // at teardown.
  aitElc->node_resp[nd].resp_value = saved;
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_NE(reports[0].find(" 1 "), std::string::npos) << reports[0];
}
