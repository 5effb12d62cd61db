// Child nodes of unconnected faces beside connected ones, and the element data of volume-mesh
// regions.
#include "Ait/ait.h"
#include "Ait/ait_int.h"

#include "Ait/test/ait_fixture.h"

#include "Elc/elc_defs.h"
#include "Red/test/red_hier_fixture.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// The node of the element that sits on the mesh vertex at (x, y, z).
aitNode
node_at(aitElem e, float x, float y, float z)
{
  for (int k : conn(e)) {
    Ait3DVect p{};
    AitGetCoord(k, &p);
    if (std::fabs(p.x - x) < 1e-5f && std::fabs(p.y - y) < 1e-5f && std::fabs(p.z - z) < 1e-5f)
      return k;
  }
  return 0;
}

// The element on the mesh face below a geometry face.
aitElem
elem_of(Face *geo)
{
  int ne = 0;
  AitGetNumElements(&ne);
  for (aitElem e = 1; e <= ne; e++)
    if (AitGetElemParentFace(e) == geo && AitElemLayer(e) == 0)
      return e;
  return 0;
}

TEST_F(Ait, UnconnectedFaceBesideAConnectedOne)
{
  // The connected face G: three layers at offsets 0, 0.2, 0.4. The unconnected face F of one
  // layer at offset 0.2 shares the edge x = 1 with it, in its plane or standing upright on it.
  struct Case {
    const char *what;
    bool upright;
  };
  for (const Case &cs : {Case{"in the plane", false}, Case{"at a right angle", true}}) {
    SCOPED_TRACE(cs.what);
    gbl_vldrreset();
    Face *G = add_square(0, 0, 1);
    give_layers(G, {{0.0f, 0}, {0.2f, 1}, {0.4f, 1}});
    Face *F = nullptr;
    RedBlockFace bf{PLAN_FACE, {1, 0, 0, 2, 0, 0, 2, 1, 0, 1, 1, 0}, {}, 0, 0};
    if (cs.upright)
      bf.corners = {1, 0, 0, 1, 0, 1, 1, 1, 1, 1, 1, 0};
    ASSERT_EQ(red_block_add(bf, &F), 1);
    give_layers(F, {{0.2f, 0}});
    rebuild(0);
    const aitElem ef = elem_of(F), eg = elem_of(G);
    ASSERT_NE(ef, 0);
    ASSERT_NE(eg, 0);
    long count = 0;
    aitNodeMapping *nt = AitNodeTable(&count);
    float want = 0.2f; // in the plane: F's own layer-0 offset
    if (cs.upright) {
      // At a right angle: the layer on F's side of G's normal, the largest offset when F lies
      // on its positive side.
      Ait3DVect n{};
      ASSERT_EQ(AitGetElemNormal(eg, node_at(eg, 1, 0, 0), &n), 1);
      want = n.z > 0 ? 0.4f : 0.0f;
    }
    for (float y : {0.0f, 1.0f}) {
      const aitNode k = node_at(ef, 1, y, 0);
      ASSERT_NE(k, 0) << y;
      EXPECT_EQ(nt[k].num_layers, 3);
      EXPECT_FLOAT_EQ(nt[k].eccent, want) << y;
    }
  }
}

// A stand-in element class for one region type: it records the request and delivers a block
// of the given size.
int block_size = 0;
bool refuse = false;
ElcFlag last_flag = 0;
Vertexuse fake_vus[20];

int
deliver(Region *, ElcFlag *flag, ElcDataBlock *data)
{
  last_flag = *flag;
  if (refuse)
    return 0;
  data->num_vals = block_size;
  for (int k = 0; k < block_size; k++) {
    if (data->gblnum)
      data->gblnum[k] = 100 + k;
    if (data->vu)
      data->vu[k] = &fake_vus[k];
  }
  return 1;
}

class AitRegions : public Ait {
protected:
  void SetUp() override
  {
    Ait::SetUp();
    elc_Init();
    saved = elem_class[B20];
    elem_class[B20].get_data = deliver;
    refuse = false;
  }
  void TearDown() override
  {
    elem_class[B20] = saved;
    Ait::TearDown();
  }
  ElementClass saved{};
};

TEST_F(AitRegions, ElementDataOfVolumeRegions)
{
  ASSERT_EQ(red_block_build(RedBlock::Cube, nullptr, nullptr), 1);
  Model *m = red_hier_model(MSH_MODEL);
  Region *inside = m->mr_ptr->mr_next;
  ASSERT_NE(inside, m->mr_ptr);
  sas_msh_region(SET_M_R_TYPE, a(inside->a_ptr), B20, 0, 0);
  block_size = 8;
  int numbers[20] = {}, cnt = -1;
  ASSERT_EQ(AitGetRegionNodeNumbers(0, inside, 20, &cnt, numbers), 1);
  EXPECT_EQ(last_flag, 9u);
  EXPECT_EQ(cnt, 8);
  EXPECT_EQ(numbers[7], 107);
  ASSERT_EQ(AitGetRegionNodeNumbers(1, inside, 20, &cnt, numbers), 1);
  EXPECT_EQ(last_flag, 8u);
  EXPECT_EQ(AitGetRegionNodeNumbers(1, inside, 4, &cnt, numbers), 4);
  EXPECT_EQ(cnt, 8);
  Vertexuse *vus[20] = {};
  cnt = 20;
  ASSERT_EQ(AitGetRegionVertexuses(inside, &cnt, vus), 1);
  EXPECT_EQ(last_flag, 129u);
  EXPECT_EQ(cnt, 8);
  EXPECT_EQ(vus[2], &fake_vus[2]);
  cnt = 5;
  EXPECT_EQ(AitGetRegionVertexuses(inside, &cnt, vus), 4);
  // The value counts of the regions: flag 1 those on geometry faces, 2 all, others none.
  for (int size : {3, 18}) {
    block_size = size;
    for (auto [flag, want] : {std::pair{1, size}, std::pair{2, size}, std::pair{0, 0}}) {
      int total = -1;
      ASSERT_EQ(AitCountTotalRespVals(flag, &total), 1);
      EXPECT_EQ(total, want) << flag;
    }
    EXPECT_EQ(last_flag, 1u);
  }
  // A region without an evaluable type counts nothing and gives no element data.
  sas_msh_region(SET_M_R_TYPE, a(inside->a_ptr), NO_ELEMENT, 0, 0);
  int total = -1;
  ASSERT_EQ(AitCountTotalRespVals(2, &total), 1);
  EXPECT_EQ(total, 0);
  EXPECT_EQ(AitGetRegionNodeNumbers(0, inside, 20, &cnt, numbers), 0);
  // A class that refuses is reported and counts nothing.
  sas_msh_region(SET_M_R_TYPE, a(inside->a_ptr), B20, 0, 0);
  refuse = true;
  RedMessageLog log;
  ASSERT_EQ(AitCountTotalRespVals(2, &total), 1);
  EXPECT_EQ(total, 0);
  EXPECT_EQ(AitGetRegionNodeNumbers(0, inside, 20, &cnt, numbers), 0);
  EXPECT_TRUE(log.has("ELC_NOSUCCESS") || log.has("was unsuccessful."));
}

} // namespace
