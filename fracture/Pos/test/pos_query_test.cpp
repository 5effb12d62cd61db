#include "Pos/pos_query.h"

#include "Elc/elc_defs.h"
#include "Gas/gas_gp.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Pos/pos.h"
#include "Pos/pos_int.h"
#include "Sas/sas_sgquery.h"
#include "pos_ait_fixture.h"

#include "Ait/test/ait_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// A linear field: exact under every element's interpolation; element-node values carry their
// element's number times 100 so that averages show which elements were counted.
float
field(const Elc3DVect &p, int code, int elem)
{
  return static_cast<float>(code) + p.x + 2 * p.y + 3 * p.z + 100.0f * elem;
}

float
field_at(float x, float y, float z, int code, int elem)
{
  return field(Elc3DVect{x, y, z}, code, elem);
}

// Boundary-element model: two unit squares side by side at z = 0, a triangle below them
// sharing the corner (1, 0, 0), and the crack mate of the first square lifted to z = 0.5.
struct Bem {
  int sq1 = 0, sq2 = 0, tri = 0, mate = 0;
};
Bem
build_bem()
{
  const std::vector<Face *> g = pos_fixture_faces({{0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0},
                                                   {1, 0, 0, 2, 0, 0, 2, 1, 0, 1, 1, 0},
                                                   {0, 0, 0, 1, -1, 0, 1, 0, 0},
                                                   {0, 0, .5f, 1, 0, .5f, 1, 1, .5f, 0, 1, .5f}});
  pos_fixture_mate(g[0], g[3]);
  pos_fixture_fill(0, field);
  Bem b;
  b.sq1 = pos_fixture_elem(.5f, .5f, 0, 0);
  b.sq2 = pos_fixture_elem(1.5f, .5f, 0, 0);
  b.tri = pos_fixture_elem(2 / 3.0f, -1 / 3.0f, 0, 0);
  b.mate = pos_fixture_elem(.5f, .5f, .5f, 0);
  EXPECT_TRUE(b.sq1 && b.sq2 && b.tri && b.mate);
  return b;
}

// Finite-element values on the unit cube's surface.
void
build_fem()
{
  ASSERT_EQ(red_block_build(RedBlock::Cube, nullptr, nullptr), 1);
  pos_fixture_fill(1, field);
}

// Layered shell model: a unit square with a second layer of thickness 0.5, joined to the
// first, at offset 0.1. The z of the second layer's nodes and its element.
struct Layered {
  float z1 = 0;
  int layer1 = 0;
};
Layered
build_stags(int type)
{
  const std::vector<Face *> g = pos_fixture_faces({{0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0}});
  pos_fixture_layers(g[0], {{0, 0, 1}, {.1f, 1, .5f}});
  pos_fixture_fill(type, field);
  Layered s;
  s.layer1 = pos_fixture_elem(.5f, .5f, 0, 1);
  EXPECT_NE(s.layer1, 0);
  s.z1 = aitElc->node_info[aitElc->elem_info[s.layer1].connectivity[0]].coords.z;
  EXPECT_NEAR(std::fabs(s.z1), .1f, 1e-6);
  return s;
}

// Marks the tables as of the analysis type (-1: none, and not valid).
void
activate(int anal_type)
{
  gbl_vldrcurr(SET_ANALTYPE, reinterpret_cast<intptr_t>(&anal_type), 0);
  gbl_vldrcurr(anal_type < 0 ? CLR_AIT_VALID : SET_AIT_VALID, 0, 0);
}

class PosQuery : public Ait {
protected:
  void SetUp() override
  {
    Ait::SetUp();
    elc_Init();
  }
  float val[25];
  int codes[25];
};

} // namespace

TEST_F(PosQuery, PointLayoutsOfEachAnalysisType)
{
  const GeoPoint pt{0.5f, 0.25f, 0.0f};
  {
    const Bem b = build_bem();
    ASSERT_EQ(pos_InterpPtVal(0, pt, nullptr, val, codes, 0), 1);
    for (int j = 0; j < 22; j++)
      EXPECT_EQ(codes[j], posBEM_CODE[j]) << j;
    EXPECT_EQ(codes[22], X_COORD);
    EXPECT_EQ(codes[23], Y_COORD);
    EXPECT_EQ(codes[24], Z_COORD);
    for (int j = 0; j < 3; j++)
      EXPECT_NEAR(val[j], field_at(.5f, .25f, 0, j + 1, 0), 1e-4);
    for (int j = 3; j < 20; j++)
      EXPECT_NEAR(val[j], field_at(.5f, .25f, 0, posBEM_CODE[j], b.sq1), 1e-3) << j;
    EXPECT_NEAR(val[20], std::sqrt(val[0] * val[0] + val[1] * val[1] + val[2] * val[2]), 1e-4);
    EXPECT_FLOAT_EQ(val[21], 0);
    EXPECT_FLOAT_EQ(val[22], pt.x);
    EXPECT_FLOAT_EQ(val[23], pt.y);
    EXPECT_FLOAT_EQ(val[24], pt.z);

    // The mate face gives its own values with crack flag 2.
    ASSERT_EQ(pos_InterpPtVal(0, pt, nullptr, val, codes, 2), 1);
    EXPECT_NEAR(val[0], field_at(.5f, .25f, .5f, DISPL_X, 0), 1e-4);
    EXPECT_NEAR(val[3], field_at(.5f, .25f, .5f, TRACT_X, b.mate), 1e-3);
    EXPECT_FLOAT_EQ(val[24], pt.z);
  }
  {
    gbl_vldrreset();
    build_fem();
    const GeoPoint q{0.25f, 0.5f, 1.0f};
    ASSERT_EQ(pos_InterpPtVal(0, q, nullptr, val, codes, 0), 1);
    for (int j = 0; j < 18; j++) {
      EXPECT_EQ(codes[j], posFEM_CODE[j]);
      if (j != 16) {
        EXPECT_NEAR(val[j], field_at(q.x, q.y, q.z, posFEM_CODE[j], 0), 1e-3) << j;
      }
    }
    EXPECT_NEAR(val[16], std::sqrt(val[0] * val[0] + val[1] * val[1] + val[2] * val[2]), 1e-4);
  }
  {
    gbl_vldrreset();
    const Layered s = build_stags(2);
    ASSERT_EQ(pos_InterpPtVal(1, pt, nullptr, val, codes, 0), 1);
    for (int j = 0; j < 20; j++)
      EXPECT_EQ(codes[j], posSTAGS_CODE[j]);
    // Layer 1 has nodes of its own at its offset.
    EXPECT_NEAR(val[0], field_at(.5f, .25f, s.z1, DISPL_X, 0), 1e-4);
    EXPECT_NEAR(val[6], field_at(.5f, .25f, s.z1, RES_NUU, s.layer1), 1e-3);
    const float t = 0.5f, n = val[6], mm = val[9];
    EXPECT_NEAR(val[15], n / t + 6 * mm / (t * t), 1e-2);
    EXPECT_NEAR(val[16], n / t - 6 * mm / (t * t), 1e-2);
    EXPECT_FLOAT_EQ(val[19], 0);

    for (float &v : val)
      v = 7.0f;
    EXPECT_EQ(pos_InterpPtVal(5, pt, nullptr, val, codes, 0), 0);
    for (int j = 0; j < 20; j++)
      EXPECT_FLOAT_EQ(val[j], 0) << j;
  }
  {
    gbl_vldrreset();
    build_stags(4);
    ASSERT_EQ(pos_InterpPtVal(0, pt, nullptr, val, codes, 0), 1);
    for (int j = 0; j < 12; j++) {
      EXPECT_EQ(codes[j], posABAQUS_CODE[j]);
      EXPECT_NEAR(val[j], field_at(.5f, .25f, 0, posABAQUS_CODE[j], 0), 1e-3);
    }
  }
  // Outside every element.
  gbl_vldrreset();
  build_bem();
  EXPECT_EQ(pos_InterpPtVal(0, GeoPoint{5, 5, 5}, nullptr, val, codes, 0), 0);
}

TEST_F(PosQuery, WithoutValidTablesEveryQueryAnswersZero)
{
  build_bem();
  for (int type : {-1, 3, 7}) {
    activate(type); // a type none of the four keeps the tables valid
    float loc[3];
    EXPECT_EQ(pos_InterpPtVal(0, GeoPoint{.5f, .5f, 0}, nullptr, val, codes, 0), 0) << type;
    EXPECT_EQ(pos_ExtractElemNdVal(1, 2, 1, val, codes), 0) << type;
    EXPECT_EQ(pos_avg_node(
                  2, [](int) { return 0; }, loc, val, codes),
              0)
        << type;
  }
}

int crack_elem = 0;

TEST_F(PosQuery, ElementNodeValuesAndAveragesAtANode)
{
  const Bem b = build_bem();
  const int nd = pos_fixture_node(1, 0, 0);
  ASSERT_NE(nd, 0);
  ASSERT_EQ(pos_ExtractElemNdVal(b.sq2, nd, AitGetElemNodeNum(b.sq2, nd), val, codes), 1);
  for (int j = 0; j < 22; j++)
    EXPECT_EQ(codes[j], posBEM_CODE[j]);
  EXPECT_FLOAT_EQ(val[0], field_at(1, 0, 0, DISPL_X, 0));
  EXPECT_FLOAT_EQ(val[3], field_at(1, 0, 0, TRACT_X, b.sq2));
  EXPECT_FLOAT_EQ(val[19], field_at(1, 0, 0, COD, b.sq2));

  // The corner (1, 0, 0) lies in both squares and the triangle; the triangle is taken for a
  // crack face, the only one that opens.
  for (int e : {b.sq1, b.sq2})
    pos_fixture_set_elem_slot(e, 16, 0.0f);
  crack_elem = b.tri;
  float sum[25] = {}, loc[3];
  ASSERT_EQ(pos_avg_node(
                nd, [](int el) { return el == crack_elem ? 1 : 0; }, loc, sum, codes),
            1);
  EXPECT_FLOAT_EQ(loc[0], 1);
  EXPECT_NEAR(sum[3], (3 * field_at(1, 0, 0, TRACT_X, 0) + 100 * (b.sq1 + b.sq2 + b.tri)) / 3,
              1e-3);
  EXPECT_NEAR(sum[0], field_at(1, 0, 0, DISPL_X, 0), 1e-4);
  EXPECT_EQ(codes[19], COD);
  EXPECT_NEAR(sum[19], field_at(1, 0, 0, COD, b.tri), 1e-3);

  // Without crack-face elements the opening stays the sum.
  float sum2[25] = {};
  ASSERT_EQ(pos_avg_node(
                nd, [](int) { return 0; }, loc, sum2, codes),
            1);
  EXPECT_NEAR(sum2[19], field_at(1, 0, 0, COD, b.tri), 1e-3);
}

TEST_F(PosQuery, GreatestTensionOfBoundaryAndFiniteElementResults)
{
  const Bem b = build_bem();
  // Values of position alone: the largest SIGMA_1 is at the mate square's far corner.
  pos_fixture_fill(0, [](const Elc3DVect &p, int code, int) { return field(p, code, 0); });
  int node = -1, elem = -1;
  float s[6];
  pos_MaxTension(&node, &elem, s);
  EXPECT_EQ(elem, b.mate);
  EXPECT_EQ(node, AitGetElemNodeNum(b.mate, pos_fixture_node(1, 1, .5f)));
  EXPECT_FLOAT_EQ(s[0], field_at(1, 1, .5f, SIGMA_XX, 0));
  EXPECT_FLOAT_EQ(s[5], field_at(1, 1, .5f, SIGMA_YZ, 0));

  gbl_vldrreset();
  build_fem();
  pos_MaxTension(&node, &elem, s);
  EXPECT_EQ(node, pos_fixture_node(1, 1, 1));
  EXPECT_EQ(elem, 0);
  EXPECT_FLOAT_EQ(s[0], field_at(1, 1, 1, SIGMA_XX, 0));

  gbl_vldrreset();
  pos_fixture_faces({{0, 0, 0, 1, 0, 0, 0, 1, 0}});
  pos_fixture_fill(0,
                   [](const Elc3DVect &, int code, int) { return code == SIGMA_1 ? -1.0f : 1.0f; });
  testing::internal::CaptureStdout();
  pos_MaxTension(&node, &elem, s);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "Maximum tension is 0.0\nPossibly no stress data available!\n");
  EXPECT_EQ(node, 0);
  EXPECT_EQ(elem, 0);
  for (float v : s)
    EXPECT_FLOAT_EQ(v, 0);
}

TEST_F(PosQuery, DerivedValuesOverTheModel)
{
  // The normal traction picks the traction along each cube face's normal.
  ASSERT_EQ(red_block_build(RedBlock::Cube, nullptr, nullptr), 1);
  pos_fixture_fill(0, field);
  pos_ComputeNormalTraction();
  for (int e = 1; e <= 6; e++) {
    const elcElemInfo &ei = aitElc->elem_info[e];
    const Elc3DVect &p0 = aitElc->node_info[ei.connectivity[0]].coords,
                    &p2 = aitElc->node_info[ei.connectivity[2]].coords;
    const int axis = p0.x == p2.x ? 0 : p0.y == p2.y ? 1 : 2;
    for (int j = 0; j < 4; j++)
      EXPECT_FLOAT_EQ(std::fabs(pos_fixture_elem_value(e, j, 15)),
                      std::fabs(pos_fixture_elem_value(e, j, axis)))
          << e << " " << j;
  }
  // Elements without a crack-face parent open by nothing.
  gbl_vldrreset();
  const Bem b = build_bem();
  pos_ComputeCOD();
  for (int e : {b.sq1, b.sq2, b.tri, b.mate})
    EXPECT_FLOAT_EQ(pos_fixture_elem_value(e, 0, 16), 0) << e;

  // Fibre stresses: a layer joined to the one below keeps M, an unjoined eccentric layer shifts
  // it by N e.
  gbl_vldrreset();
  const std::vector<Face *> g = pos_fixture_faces(
      {{0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0}, {3, 0, 0, 4, 0, 0, 4, 1, 0, 3, 1, 0}});
  pos_fixture_layers(g[0], {{0, 0, 1}, {.1f, 1, .5f}});
  pos_fixture_layers(g[1], {{0, 0, 1}, {.1f, 0, .5f}});
  pos_fixture_fill(2, field);
  const int joined = pos_fixture_elem(.5f, .5f, 0, 1), loose = pos_fixture_elem(3.5f, .5f, 0, 1);
  ASSERT_TRUE(joined && loose);
  const float res[9] = {10, 20, 0, 3, 4, 0, 0, 0, 0};
  float p[4] = {-1, -1, -1, -1};
  const int key = static_cast<int>(
      reinterpret_cast<intptr_t>(sas_geo_face(GET_GPNUM, a(g[0]->a_ptr), 0, 0, 0)));
  gas_SetGPNumLayers(key, 1); // the layer's properties gone: nothing written
  pos_TopBottomStress(joined, res, p);
  EXPECT_FLOAT_EQ(p[0], -1);
  gas_SetGPNumLayers(key, 2);
  pos_TopBottomStress(joined, res, p);
  EXPECT_FLOAT_EQ(p[0], 10 / .5f + 6 * 3 / .25f);
  EXPECT_FLOAT_EQ(p[1], 10 / .5f - 6 * 3 / .25f);
  EXPECT_FLOAT_EQ(p[2], 20 / .5f + 6 * 4 / .25f);
  EXPECT_FLOAT_EQ(p[3], 20 / .5f - 6 * 4 / .25f);
  ASSERT_EQ(AitElemEccentOpt(loose), 1);
  pos_TopBottomStress(loose, res, p);
  EXPECT_FLOAT_EQ(p[0], 10 / .5f + 6 * (3 - 10 * .1f) / .25f);

  ASSERT_EQ(pos_ComputeTopBottomStress(), 1);
  auto v = [loose](int k) { return pos_fixture_elem_value(loose, 3, k); };
  EXPECT_NEAR(v(9), (v(0) / .5f + 6 * (v(3) - v(0) * .1f) / .25f), 1e-2);
  EXPECT_NEAR(v(12), (v(1) / .5f - 6 * (v(4) - v(1) * .1f) / .25f), 1e-2);
}

namespace {

// The plane z = 0 with u, v as x, y; points beyond x = 2 have no geometry.
int
plane_eval(void *, float u, float v, GeoPoint *pt)
{
  if (u > 2.0f)
    return 0;
  *pt = GeoPoint{u, v, 0};
  return 1;
}

} // namespace

TEST_F(PosQuery, LinePlotSamplesEvenlyAndMarksMissingSamples)
{
  build_bem();
  float x[100], y[25][100];
  int codes25[25];
  const float uv0[2] = {0, 0.5f}, uv1[2] = {2, 0.5f};
  ASSERT_EQ(pos_line_samples(plane_eval, nullptr, uv0, uv1, 4, 0, x, y, codes25), 1);
  const float expect_x[] = {0, 0.25f, 0.5f, 0.75f, 1};
  for (int i = 0; i <= 4; i++) {
    EXPECT_FLOAT_EQ(x[i], expect_x[i]);
    EXPECT_NEAR(y[0][i], field_at(0.5f * i, 0.5f, 0, DISPL_X, 0), 1e-4) << i;
    EXPECT_FLOAT_EQ(y[22][i], 0.5f * i);
  }
  EXPECT_EQ(codes25[22], X_COORD);

  // The last two samples lie off the model (x = 3) and off the face (x = 4).
  const float far[2] = {4, 0.5f};
  ASSERT_EQ(pos_line_samples(plane_eval, nullptr, uv0, far, 4, 0, x, y, codes25), 1);
  EXPECT_FALSE(std::isnan(y[0][2]));
  for (int i : {3, 4})
    for (int j = 0; j < 25; j++)
      EXPECT_TRUE(std::isnan(y[j][i])) << i << " " << j;

  // The rows hold 100 samples: 99 subdivisions at most.
  EXPECT_EQ(pos_line_samples(plane_eval, nullptr, uv0, uv1, 99, 0, x, y, codes25), 1);
  EXPECT_FLOAT_EQ(x[99], 1);
  EXPECT_EQ(pos_line_samples(plane_eval, nullptr, uv0, uv1, 100, 0, x, y, codes25), 0);
  EXPECT_EQ(pos_line_samples(plane_eval, nullptr, uv0, uv1, 0, 0, x, y, codes25), 0);
}

namespace {

// The unit normal of a geometry face at a point: crack openings are measured along it.
GeoPoint
face_normal(Face *geo, GeoPoint pt)
{
  sgCoordSys t{};
  EXPECT_EQ(sgUnitTriadAtPt(geo, &pt, &t), sgTrue);
  EXPECT_NEAR(t.n3.x * t.n3.x + t.n3.y * t.n3.y + t.n3.z * t.n3.z, 1, 1e-5);
  return t.n3;
}

// A linear opening, exact under every element's interpolation.
float
opening(float x, float y)
{
  return 0.01f + 0.02f * x + 0.03f * y;
}

// Displacements made of a motion in the crack plane (n lies along z), a motion along n and,
// where other_side holds, the opening along n and a slip in the plane on top. The node values
// are the displacements; element-node values 0.
PosField
crack_field(GeoPoint n, float normal_share, bool (*other_side)(const Elc3DVect &))
{
  return [=](const Elc3DVect &p, int code, int elem) {
    if (elem != 0 || code < DISPL_X || code > DISPL_Z)
      return 0.0f;
    const int k = code - DISPL_X;
    const float nk = k == 0 ? n.x : k == 1 ? n.y : n.z;
    const float in_plane[3] = {0.1f * p.x + 0.02f, -0.2f * p.y, 0};
    float u = in_plane[k] + normal_share * opening(p.x, p.y) * nk;
    if (other_side && other_side(p))
      u += opening(p.x, p.y) * nk + (k == 1 ? 0.3f * p.x : 0.0f);
    return u;
  };
}

constexpr float kGap = 0.02f;
bool
above(const Elc3DVect &p)
{
  return p.z > kGap / 2;
}

constexpr int kCodSlot = 16; // COD among the boundary-element element-node values

} // namespace

TEST_F(PosQuery, CrackOpeningsOfPairsSymmetricSidesAndUnmatedFaces)
{
  const std::vector<float> square = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
  {
    // A crack pair with the other side a little above the main side (the sides of a crack
    // coincide, but faces added at one place would share their vertices): the opening field
    // comes back at every node and at points inside, whichever side's element is asked. The
    // other side's nodes are asked where they lie on the crack, the main side's plane.
    const std::vector<Face *> g =
        pos_fixture_faces({square, {0, 0, kGap, 1, 0, kGap, 1, 1, kGap, 0, 1, kGap}});
    pos_fixture_crack_pair(g[0], g[1]);
    const GeoPoint n = face_normal(g[0], GeoPoint{.5f, .5f, 0});
    ASSERT_NEAR(std::fabs(n.z), 1, 1e-6);
    pos_fixture_fill(0, crack_field(n, 0.4f, above));
    pos_ComputeCOD();
    const int main_el = pos_fixture_elem(.5f, .5f, 0, 0),
              other_el = pos_fixture_elem(.5f, .5f, kGap, 0);
    ASSERT_TRUE(main_el && other_el);
    for (int j = 0; j < 4; j++) {
      const Elc3DVect &x = aitElc->node_info[aitElc->elem_info[main_el].connectivity[j]].coords;
      EXPECT_NEAR(pos_fixture_elem_value(main_el, j, kCodSlot), opening(x.x, x.y), 1e-5) << j;
      const Elc3DVect &y = aitElc->node_info[aitElc->elem_info[other_el].connectivity[j]].coords;
      float cod = -1;
      pos_InterpCrkDispl(&aitElc->elem_info[other_el], other_el, GeoPoint{y.x, y.y, 0}, &cod);
      EXPECT_NEAR(cod, opening(y.x, y.y), 1e-5) << j;
    }
    for (int e : {main_el, other_el}) {
      float cod = -1;
      pos_InterpCrkDispl(&aitElc->elem_info[e], e, GeoPoint{.3f, .6f, 0}, &cod);
      EXPECT_NEAR(cod, opening(.3f, .6f), 1e-5) << e;
    }
  }
  {
    // The single side of a crack on a symmetry plane opens by twice its normal motion.
    gbl_vldrreset();
    const std::vector<Face *> g = pos_fixture_faces({square});
    pos_fixture_crack_side(g[0], sSymm);
    const GeoPoint n = face_normal(g[0], GeoPoint{.5f, .5f, 0});
    ASSERT_NEAR(std::fabs(n.z), 1, 1e-6);
    pos_fixture_fill(0, crack_field(n, 0.5f, nullptr));
    pos_ComputeCOD();
    const int e = pos_fixture_elem(.5f, .5f, 0, 0);
    ASSERT_NE(e, 0);
    for (int j = 0; j < 4; j++) {
      const Elc3DVect &x = aitElc->node_info[aitElc->elem_info[e].connectivity[j]].coords;
      EXPECT_NEAR(pos_fixture_elem_value(e, j, kCodSlot), opening(x.x, x.y), 1e-5) << j;
    }
    float cod = -1;
    pos_InterpCrkDispl(&aitElc->elem_info[e], e, GeoPoint{.7f, .2f, 0}, &cod);
    EXPECT_NEAR(cod, opening(.7f, .2f), 1e-5);
  }
  {
    // A crack face without a mate does not open, whatever its motion.
    gbl_vldrreset();
    const std::vector<Face *> g = pos_fixture_faces({square});
    pos_fixture_crack_side(g[0], sMain);
    pos_fixture_fill(0, crack_field(GeoPoint{0, 0, 1}, 0.5f, nullptr));
    pos_ComputeCOD();
    const int e = pos_fixture_elem(.5f, .5f, 0, 0);
    for (int j = 0; j < 4; j++)
      EXPECT_FLOAT_EQ(pos_fixture_elem_value(e, j, kCodSlot), 0) << j;
  }
}

namespace {

// A layer stack with an eccentric neighbour: the unit squares g0 at x, y in [0, 1] and g2 above
// it at y in [1, 2], each with a second layer of thickness 0.5 joined to the first at offset
// 0.1, and g1 at x in [1, 2] with one layer at that offset, so that its element is joined to
// the second layer's nodes of the stack along x = 1. Elements of each face on layers 0 and 1
// (0 where there is none) and the z of the second layer's nodes.
struct Stack {
  std::vector<Face *> g;
  int el[3][2] = {};
  float z1 = 0;
};
Stack
build_stack()
{
  Stack s;
  s.g = pos_fixture_faces({{0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0},
                           {1, 0, 0, 2, 0, 0, 2, 1, 0, 1, 1, 0},
                           {0, 1, 0, 1, 1, 0, 1, 2, 0, 0, 2, 0}});
  pos_fixture_layers(s.g[0], {{0, 0, 1}, {.1f, 1, .5f}});
  pos_fixture_layers(s.g[1], {{.1f, 0, 1}});
  pos_fixture_layers(s.g[2], {{0, 0, 1}, {.1f, 1, .5f}});
  pos_fixture_fill(2, field);
  for (int e = 1; e <= aitElc->num_elems; e++)
    if (AitElemLayer(e) == 1)
      s.z1 = aitElc->node_info[aitElc->elem_info[e].connectivity[0]].coords.z;
  EXPECT_NEAR(std::fabs(s.z1), .1f, 1e-6);
  for (int ly : {0, 1}) {
    s.el[0][ly] = pos_fixture_elem(.5f, .5f, 0, ly);
    s.el[2][ly] = pos_fixture_elem(.5f, 1.5f, 0, ly);
  }
  s.el[1][0] = pos_fixture_elem(1.5f, .5f, 0, 0);
  for (int f = 0; f < 3; f++)
    for (int ly = 0; ly < (f == 1 ? 1 : 2); ly++)
      EXPECT_NE(s.el[f][ly], 0) << f << " " << ly;
  return s;
}

// The mesh vertex whose node lies at the position.
Vertex *
msh_vertex_at(float x, float y, float z)
{
  const int nd = pos_fixture_node(x, y, z);
  for (Vertex *v : msh_vertices())
    if (vnum(v) == nd)
      return v;
  ADD_FAILURE() << "no mesh vertex at " << x << " " << y << " " << z;
  return nullptr;
}

// Shell values at a position: node values, then the mean of the elements' element-node values.
void
expect_shell_values(
    const float *val, const int *codes, float x, float y, float z, const std::vector<int> &elems)
{
  float mean = 0;
  for (int e : elems)
    mean += 100.0f * static_cast<float>(e) / static_cast<float>(elems.size());
  for (int j = 0; j < 20; j++) {
    EXPECT_EQ(codes[j], posSTAGS_CODE[j]) << j;
    EXPECT_NEAR(val[j], field_at(x, y, z, posSTAGS_CODE[j], 0) + (j >= 6 ? mean : 0), 1e-3) << j;
  }
}

} // namespace

TEST_F(PosQuery, AveragesAtANodeTakeTheElementsThatHoldIt)
{
  const Stack s = build_stack();
  float val[25] = {}, loc[3];
  GeoPoint at;
  int nd = 0;
  // Along x = 1 the eccentric neighbour holds the stack's second-layer nodes, not the vertex's
  // node, and is passed over.
  ASSERT_EQ(pos_AvgNodeData(msh_vertex_at(1, 0, 0), &at, &nd, val, codes), 1);
  EXPECT_EQ(nd, pos_fixture_node(1, 0, 0));
  EXPECT_FLOAT_EQ(at.x, 1);
  EXPECT_FLOAT_EQ(at.z, 0);
  expect_shell_values(val, codes, 1, 0, 0, {s.el[0][0]});
  float val2[25] = {};
  ASSERT_EQ(pos_AvgNodeData(msh_vertex_at(1, 1, 0), &at, &nd, val2, codes), 1);
  expect_shell_values(val2, codes, 1, 1, 0, {s.el[0][0], s.el[2][0]});

  // A second-layer node: the neighbour holds it at (1, 0); the corner (0, 0) lies in no
  // element about it (they are of the first layer), which gives zeros and 0.
  float val3[25] = {};
  ASSERT_EQ(pos_avg_node(
                pos_fixture_node(1, 0, s.z1), [](int) { return 0; }, loc, val3, codes),
            1);
  expect_shell_values(val3, codes, 1, 0, s.z1, {s.el[1][0]});
  float val4[25];
  for (float &v : val4)
    v = 7.0f;
  EXPECT_EQ(pos_avg_node(
                pos_fixture_node(0, 0, s.z1), [](int) { return 0; }, loc, val4, codes),
            0);
  for (float v : val4)
    EXPECT_FLOAT_EQ(v, 0);
}

TEST_F(PosQuery, LayerValuesAndLayerCountsOfALayerStack)
{
  const Stack s = build_stack();
  GeoPoint at;
  int nd = 0, el = 0, num = -1;
  {
    // Averages on each layer at the corner (1, 1) of all three faces: the layer's node and the
    // elements of that layer; a layer the stack does not have counts nothing.
    float val[25] = {};
    ASSERT_EQ(pos_AvgNodeData_STAGS(msh_vertex_at(1, 1, 0), 1, &at, &nd, &num, val, codes), 1);
    EXPECT_EQ(nd, pos_fixture_node(1, 1, s.z1));
    EXPECT_EQ(num, 2);
    EXPECT_NEAR(at.z, s.z1, 1e-6);
    expect_shell_values(val, codes, 1, 1, s.z1, {s.el[0][1], s.el[2][1]});
    float val0[25] = {};
    ASSERT_EQ(pos_AvgNodeData_STAGS(msh_vertex_at(1, 1, 0), 0, &at, &nd, &num, val0, codes), 1);
    EXPECT_EQ(nd, pos_fixture_node(1, 1, 0));
    EXPECT_EQ(num, 2);
    expect_shell_values(val0, codes, 1, 1, 0, {s.el[0][0], s.el[2][0]});
    float none[25] = {};
    ASSERT_EQ(pos_AvgNodeData_STAGS(msh_vertex_at(1, 1, 0), 3, &at, &nd, &num, none, codes), 1);
    EXPECT_EQ(num, 0);
    for (float v : none)
      EXPECT_FLOAT_EQ(v, 0);
  }
  {
    // One element node: the picked face's element on the layer at the stack's node it holds.
    Face *m0 = ait_msh_face_of(s.g[0]), *m1 = ait_msh_face_of(s.g[1]);
    ASSERT_TRUE(m0 && m1);
    Vertex *v = msh_vertex_at(1, 0, 0);
    float val[25] = {};
    ASSERT_EQ(pos_ElemNodeData(m0, v, 1, &at, &nd, &el, val, codes), 1);
    EXPECT_EQ(el, s.el[0][1]);
    EXPECT_EQ(nd, pos_fixture_node(1, 0, s.z1));
    EXPECT_NEAR(at.z, s.z1, 1e-6);
    expect_shell_values(val, codes, 1, 0, s.z1, {s.el[0][1]});
    ASSERT_EQ(pos_ElemNodeData(m0, v, 0, &at, &nd, &el, val, codes), 1);
    EXPECT_EQ(el, s.el[0][0]);
    EXPECT_EQ(nd, pos_fixture_node(1, 0, 0));
    expect_shell_values(val, codes, 1, 0, 0, {s.el[0][0]});
    // The eccentric neighbour's element is joined to the second layer's node.
    ASSERT_EQ(pos_ElemNodeData(m1, v, 0, &at, &nd, &el, val, codes), 1);
    EXPECT_EQ(el, s.el[1][0]);
    EXPECT_EQ(nd, pos_fixture_node(1, 0, s.z1));
    expect_shell_values(val, codes, 1, 0, s.z1, {s.el[1][0]});
    EXPECT_EQ(pos_ElemNodeData(m1, v, 1, &at, &nd, &el, val, codes), 0);

    EXPECT_EQ(pos_ElemNdNumLayers(m0), 2);
    EXPECT_EQ(pos_ElemNdNumLayers(m1), 1);
  }
  EXPECT_EQ(pos_NdNumLayers(msh_vertex_at(0, 0, 0)), 2);
  EXPECT_EQ(pos_NdNumLayers(msh_vertex_at(2, 0, 0)), 1);
  Map_pnt mp{};
  mp.face = s.g[0];
  EXPECT_EQ(pos_SurfPointNumLayers(&mp), 2);
  EXPECT_EQ(pos_SurfPointConnOpt(&mp), 1);
  mp.face = s.g[1];
  EXPECT_EQ(pos_SurfPointNumLayers(&mp), 1);
  EXPECT_EQ(pos_SurfPointConnOpt(&mp), 0);

  // The largest count over the geometry level, the current level kept.
  red_setmodel(MSH_MODEL);
  EXPECT_EQ(pos_MaxLayersInModel(), 2);
  Model *m = nullptr;
  red_getcurrmodel(&m);
  EXPECT_EQ(m, red_hier_model(MSH_MODEL));
}

TEST_F(PosQuery, AverageAtAVertexTakesTheOpeningOfItsCrackFaces)
{
  // Two squares and a triangle about the corner (1, 0, 0), the triangle's face part of a crack.
  const std::vector<Face *> g = pos_fixture_faces({{0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0},
                                                   {1, 0, 0, 2, 0, 0, 2, 1, 0, 1, 1, 0},
                                                   {0, 0, 0, 1, -1, 0, 1, 0, 0}});
  pos_fixture_crack_side(g[2], sMain);
  pos_fixture_fill(0, field);
  const int sq1 = pos_fixture_elem(.5f, .5f, 0, 0), sq2 = pos_fixture_elem(1.5f, .5f, 0, 0),
            tri = pos_fixture_elem(2 / 3.0f, -1 / 3.0f, 0, 0);
  ASSERT_TRUE(sq1 && sq2 && tri);
  for (int e : {sq1, sq2})
    pos_fixture_set_elem_slot(e, kCodSlot, 0.0f); // as computed for faces off the crack
  float sum[25] = {};
  GeoPoint at;
  int nd = 0;
  ASSERT_EQ(pos_AvgNodeData(msh_vertex_at(1, 0, 0), &at, &nd, sum, codes), 1);
  EXPECT_EQ(nd, pos_fixture_node(1, 0, 0));
  for (int j = 3; j < 19; j++)
    EXPECT_NEAR(sum[j], field_at(1, 0, 0, posBEM_CODE[j], 0) + 100.0f * (sq1 + sq2 + tri) / 3.0f,
                1e-3)
        << j;
  EXPECT_EQ(codes[19], COD);
  EXPECT_NEAR(sum[19], field_at(1, 0, 0, COD, tri), 1e-3);
}
