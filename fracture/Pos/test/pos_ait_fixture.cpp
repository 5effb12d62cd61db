/*
 * Builds small models through the modelling and analysis calls themselves and fills their response
 * rows from a field. Faces come first, then layers, mates or crack sides, and then the fill, which
 * initialises the analysis tables from that model. The lookups and slot functions read those
 * tables through aitElc, so they belong after the fill. Failures are reported as test failures.
 */
#include "pos_ait_fixture.h"

#include "Ait/test/ait_fixture.h"

#include "Gas/gas_gp.h"
#include "Gbl/gbl_vldrcurr.h"

#include <cmath>
#include <cstdint>

// Results keep the order of the corner lists. EXPECT does not stop the loop, so a face that could
// not be added still takes its place in the result.
std::vector<Face *>
pos_fixture_faces(const std::vector<std::vector<float>> &corners)
{
  std::vector<Face *> out;
  for (const std::vector<float> &c : corners) {
    Face *f = nullptr;
    EXPECT_EQ(red_block_add(RedBlockFace{PLAN_FACE, c, {}, 0, 0}, &f), 1);
    out.push_back(f);
  }
  return out;
}

void
pos_fixture_layers(Face *geo, const std::vector<std::vector<float>> &layers)
{
  std::vector<std::pair<float, int>> ly;
  for (const std::vector<float> &l : layers)
    ly.emplace_back(l[0], static_cast<int>(l[1]));
  // give_layers takes offset and connection but no thickness, so the loop below reads each layer
  // back, changes the thickness and stores it with its other values kept.
  const int key = give_layers(geo, ly);
  for (size_t i = 0; i < layers.size(); i++) {
    gasLP lp{};
    EXPECT_EQ(gas_GetGPs(key, static_cast<int>(i), &lp), gasTrue);
    lp.thickness = layers[i][2];
    EXPECT_EQ(gas_SetGPs(key, static_cast<int>(i), &lp), gasTrue);
  }
}

namespace {

void
mate_below(Face *geo_main, Face *geo_other, bool geo_sides)
{
  AitMatedSquares sq;
  sq.geo_a = geo_main;
  sq.geo_b = geo_other;
  sq.fa = ait_msh_face_of(geo_main);
  sq.fb = ait_msh_face_of(geo_other);
  // ASSERT leaves this helper alone; the caller carries on with its next statement.
  ASSERT_TRUE(sq.fa && sq.fb);
  ait_mate_faces(sq, geo_sides);
}

} // namespace

void
pos_fixture_mate(Face *geo_main, Face *geo_other)
{
  mate_below(geo_main, geo_other, false);
}

void
pos_fixture_crack_pair(Face *geo_main, Face *geo_other)
{
  mate_below(geo_main, geo_other, true);
  // Set in both directions, so either face leads to the other.
  sas_SetMateFace(geo_main, geo_other);
  sas_SetMateFace(geo_other, geo_main);
}

void
pos_fixture_crack_side(Face *geo, DSentity side)
{
  Face *msh = ait_msh_face_of(geo);
  ASSERT_NE(msh, nullptr);
  // Geometry and mesh face get the same codes, so a query at either level sees the same side.
  for (Face *f : {geo, msh}) {
    sas_SetDCface(f, fSurf);
    sas_SetDSface(f, side);
  }
}

void
pos_fixture_fill(int anal_type, const PosField &field)
{
  AitSetGblAnalParams(0, anal_type);
  gbl_vldrcurr(CLR_AIT_VALID, 0, 0);
  ASSERT_EQ(AitInitialize(aitSET), 1);
  const int nv = aitElc->num_fvs_per_node, ev = aitElc->num_fvs_per_elem;
  // The identity list 0, 1, 2 and so on, long enough for node and element rows alike; value k goes
  // into slot k.
  std::vector<int> slots(std::max(nv, ev));
  for (size_t k = 0; k < slots.size(); k++)
    slots[k] = static_cast<int>(k);
  std::vector<float> row;
  for (int nd = 1; nd <= aitElc->num_nodes; nd++) {
    row.clear();
    for (int k = 0; k < nv; k++)
      row.push_back(field(aitElc->node_info[nd].coords, aitElc->node_resp_code[k], 0));
    ASSERT_EQ(AitDefineNodeResponse(nd, nv, slots.data(), row.data()), 1);
  }
  // Skipped when the analysis type stores no element values.
  for (int e = 1; ev > 0 && e <= aitElc->num_elems; e++) {
    const elcElemInfo &ei = aitElc->elem_info[e];
    for (int j = 0; j < ei.num_nodes; j++) {
      row.clear();
      for (int k = 0; k < ev; k++)
        row.push_back(
            field(aitElc->node_info[ei.connectivity[j]].coords, aitElc->elem_resp_code[k], e));
      ASSERT_EQ(AitDefineElemResponse(e, j, ev, slots.data(), row.data()), 1);
    }
  }
}

// Averages the corner nodes only, leaving out further nodes of the element. A unit square sums to
// (2, 2) over 4 corners, giving (0.5, 0.5). The layer test separates elements stacked at one
// centroid.
int
pos_fixture_elem(float x, float y, float z, int layer)
{
  for (int e = 1; aitElc && e <= aitElc->num_elems; e++) {
    const elcElemInfo &ei = aitElc->elem_info[e];
    int corners = ei.num_nodes;
    AitGetFaceNumNodes(AitGetMSHFace(e), &corners);
    Ait3DVect c{0, 0, 0};
    for (int j = 0; j < corners; j++) {
      Ait3DVect p{};
      AitGetCoord(ei.connectivity[j], &p);
      c = {c.x + p.x, c.y + p.y, c.z + p.z};
    }
    const float n = static_cast<float>(corners);
    if (AitElemLayer(e) == layer && std::fabs(c.x / n - x) < 1e-5f &&
        std::fabs(c.y / n - y) < 1e-5f && std::fabs(c.z / n - z) < 1e-5f)
      return e;
  }
  return 0;
}

// Where nodes coincide, as on two crack sides, the lowest number is returned.
int
pos_fixture_node(float x, float y, float z)
{
  for (int nd = 1; aitElc && nd <= aitElc->num_nodes; nd++) {
    const Elc3DVect &c = aitElc->node_info[nd].coords;
    if (std::fabs(c.x - x) < 1e-5f && std::fabs(c.y - y) < 1e-5f && std::fabs(c.z - z) < 1e-5f)
      return nd;
  }
  return 0;
}

void
pos_fixture_set_elem_slot(int elem, int k, float value)
{
  for (int j = 0; j < aitElc->elem_info[elem].num_nodes; j++)
    AitDefineElemResponse(elem, j, 1, &k, &value);
}

float
pos_fixture_elem_value(int elem, int elem_node, int k)
{
  float *v = nullptr;
  int *c = nullptr;
  EXPECT_EQ(AitGetElemResponse(elem, elem_node, &v, &c), 1);
  // NAN compares unequal to everything, so a missing row also fails the caller's comparison.
  return v ? v[k] : NAN;
}
