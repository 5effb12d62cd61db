#include "Pos/pos_query.h"

#include "Elc/elc_defs.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Pos/pos.h"
#include "Pos/pos_int.h"
#include "pos_ait_double.h"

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

std::vector<int>
codes_of(const posResp *c, int n)
{
  return std::vector<int>(c, c + n);
}

// Boundary-element model: two unit squares side by side at z = 0, a triangle below them
// sharing node 2, and the crack mate of the first square lifted to z = 0.5.
void
build_bem(AitDoubleModel &m)
{
  ait_double_build(m,
                   {{0, 0, 0},
                    {1, 0, 0},
                    {2, 0, 0},
                    {0, 1, 0},
                    {1, 1, 0},
                    {2, 1, 0},
                    {1, -1, 0},
                    {0, 0, .5f},
                    {1, 0, .5f},
                    {1, 1, .5f},
                    {0, 1, .5f}},
                   {{Q4, {1, 2, 5, 4}}, {Q4, {2, 3, 6, 5}}, {T3, {1, 7, 2}}, {Q4, {8, 9, 10, 11}}},
                   codes_of(posBEMNode_CODE, 3), codes_of(posBEMElem_CODE, 18), field);
  m.mate[1] = 4;
  m.mate[4] = 1;
  m.is_main[4] = 0;
  ait_double_activate(m, 0);
}

// Finite-element model: one unit cube.
void
build_fem(AitDoubleModel &m)
{
  ait_double_build(
      m, {{1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {1, 0, 1}, {0, 0, 0}, {0, 1, 0}, {0, 1, 1}, {0, 0, 1}},
      {{B8, {1, 2, 3, 4, 5, 6, 7, 8}}}, codes_of(posFEM_CODE, 18), {}, field);
  ait_double_activate(m, 1);
}

// Layered shell model: the square of layer 0 and its sibling of layer 1 at z = 0.1.
void
build_stags(AitDoubleModel &m, int type)
{
  const bool shell = type == 2;
  ait_double_build(m,
                   {{0, 0, 0},
                    {1, 0, 0},
                    {1, 1, 0},
                    {0, 1, 0},
                    {0, 0, .1f},
                    {1, 0, .1f},
                    {1, 1, .1f},
                    {0, 1, .1f}},
                   {{Q4, {1, 2, 3, 4}}, {Q4, {5, 6, 7, 8}}},
                   shell ? codes_of(posSTAGSNode_CODE, 6) : codes_of(posABAQUSNode_CODE, 12),
                   shell ? codes_of(posSTAGSElem_CODE, 14) : std::vector<int>{}, field);
  m.child_elem[1] = {1, 2};
  m.has_props[2] = 1;
  m.thick[2] = 0.5f;
  ait_double_activate(m, type);
}

class PosQuery : public ::testing::Test {
protected:
  void SetUp() override
  {
    elc_Init();
  }
  void TearDown() override
  {
    int none = -1;
    gbl_vldrcurr(SET_ANALTYPE, reinterpret_cast<intptr_t>(&none), 0);
    gbl_vldrcurr(CLR_AIT_VALID, 0, 0);
    aitElc = nullptr;
  }
  AitDoubleModel m;
  float val[25];
  int codes[25];
};

} // namespace

TEST_F(PosQuery, PointLayoutsOfEachAnalysisType)
{
  const GeoPoint pt{0.5f, 0.25f, 0.0f};
  {
    build_bem(m);
    ASSERT_EQ(pos_InterpPtVal(0, pt, nullptr, val, codes, 0), 1);
    for (int j = 0; j < 22; j++)
      EXPECT_EQ(codes[j], posBEM_CODE[j]) << j;
    EXPECT_EQ(codes[22], X_COORD);
    EXPECT_EQ(codes[23], Y_COORD);
    EXPECT_EQ(codes[24], Z_COORD);
    for (int j = 0; j < 3; j++)
      EXPECT_NEAR(val[j], field_at(.5f, .25f, 0, j + 1, 0), 1e-4);
    for (int j = 3; j < 20; j++)
      EXPECT_NEAR(val[j], field_at(.5f, .25f, 0, posBEM_CODE[j], 1), 1e-3) << j;
    EXPECT_NEAR(val[20], std::sqrt(val[0] * val[0] + val[1] * val[1] + val[2] * val[2]), 1e-4);
    EXPECT_FLOAT_EQ(val[21], 0);
    EXPECT_FLOAT_EQ(val[22], pt.x);
    EXPECT_FLOAT_EQ(val[23], pt.y);
    EXPECT_FLOAT_EQ(val[24], pt.z);

    // The mate face gives its own values with crack flag 2.
    ASSERT_EQ(pos_InterpPtVal(0, pt, nullptr, val, codes, 2), 1);
    EXPECT_NEAR(val[0], field_at(.5f, .25f, .5f, DISPL_X, 0), 1e-4);
    EXPECT_NEAR(val[3], field_at(.5f, .25f, .5f, TRACT_X, 4), 1e-3);
    EXPECT_FLOAT_EQ(val[24], pt.z);
  }
  {
    build_fem(m);
    const GeoPoint q{0.25f, 0.5f, 0.75f};
    ASSERT_EQ(pos_InterpPtVal(0, q, nullptr, val, codes, 0), 1);
    for (int j = 0; j < 18; j++) {
      EXPECT_EQ(codes[j], posFEM_CODE[j]);
      if (j != 16)
        EXPECT_NEAR(val[j], field_at(q.x, q.y, q.z, posFEM_CODE[j], 0), 1e-3) << j;
    }
    EXPECT_NEAR(val[16], std::sqrt(val[0] * val[0] + val[1] * val[1] + val[2] * val[2]), 1e-4);
  }
  {
    build_stags(m, 2);
    ASSERT_EQ(pos_InterpPtVal(1, pt, nullptr, val, codes, 0), 1);
    for (int j = 0; j < 20; j++)
      EXPECT_EQ(codes[j], posSTAGS_CODE[j]);
    // Layer 1 is the sibling at z = 0.1.
    EXPECT_NEAR(val[0], field_at(.5f, .25f, .1f, DISPL_X, 0), 1e-4);
    EXPECT_NEAR(val[6], field_at(.5f, .25f, .1f, RES_NUU, 2), 1e-3);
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
    build_stags(m, 4);
    ASSERT_EQ(pos_InterpPtVal(0, pt, nullptr, val, codes, 0), 1);
    for (int j = 0; j < 12; j++) {
      EXPECT_EQ(codes[j], posABAQUS_CODE[j]);
      EXPECT_NEAR(val[j], field_at(.5f, .25f, 0, posABAQUS_CODE[j], 0), 1e-3);
    }
  }
  // Outside every element.
  build_bem(m);
  EXPECT_EQ(pos_InterpPtVal(0, GeoPoint{5, 5, 5}, nullptr, val, codes, 0), 0);
}

TEST_F(PosQuery, WithoutValidTablesEveryQueryAnswersZero)
{
  build_bem(m);
  for (int type : {-1, 3, 7}) {
    ait_double_activate(m, type);
    if (type >= 0) // a type none of the four, tables valid
      gbl_vldrcurr(SET_AIT_VALID, 0, 0);
    float loc[3];
    EXPECT_EQ(pos_InterpPtVal(0, GeoPoint{.5f, .5f, 0}, nullptr, val, codes, 0), 0) << type;
    EXPECT_EQ(pos_ExtractElemNdVal(1, 2, 1, val, codes), 0) << type;
    EXPECT_EQ(pos_avg_node(
                  2, [](int) { return 0; }, loc, val, codes),
              0)
        << type;
  }
}

TEST_F(PosQuery, ElementNodeValuesAndAveragesAtANode)
{
  build_bem(m);
  ASSERT_EQ(pos_ExtractElemNdVal(2, 2, 0, val, codes), 1);
  for (int j = 0; j < 22; j++)
    EXPECT_EQ(codes[j], posBEM_CODE[j]);
  EXPECT_FLOAT_EQ(val[0], field_at(1, 0, 0, DISPL_X, 0));
  EXPECT_FLOAT_EQ(val[3], field_at(1, 0, 0, TRACT_X, 2));
  EXPECT_FLOAT_EQ(val[19], field_at(1, 0, 0, COD, 2));

  // Node 2 lies in elements 1, 2 and 3; element 3 is on a crack face, the only one that opens.
  for (int e : {1, 2})
    for (auto &row : m.elem_vals[e])
      row[16] = 0.0f;
  float sum[25] = {}, loc[3];
  ASSERT_EQ(pos_avg_node(
                2, [](int el) { return el == 3 ? 1 : 0; }, loc, sum, codes),
            1);
  EXPECT_FLOAT_EQ(loc[0], 1);
  EXPECT_NEAR(sum[3], (3 * field_at(1, 0, 0, TRACT_X, 0) + 100 * (1 + 2 + 3)) / 3, 1e-3);
  EXPECT_NEAR(sum[0], field_at(1, 0, 0, DISPL_X, 0), 1e-4);
  EXPECT_EQ(codes[19], COD);
  EXPECT_NEAR(sum[19], field_at(1, 0, 0, COD, 3), 1e-3);

  // Without crack-face elements the opening stays the sum.
  float sum2[25] = {};
  ASSERT_EQ(pos_avg_node(
                2, [](int) { return 0; }, loc, sum2, codes),
            1);
  EXPECT_NEAR(sum2[19], field_at(1, 0, 0, COD, 3), 1e-3);

  // A node no element touches answers zeros, not a division by zero.
  AitDoubleModel lone;
  ait_double_build(lone, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {5, 5, 5}}, {{T3, {1, 2, 3}}},
                   codes_of(posBEMNode_CODE, 3), codes_of(posBEMElem_CODE, 18), field);
  ait_double_activate(lone, 0);
  float z[25] = {};
  ASSERT_EQ(pos_avg_node(
                4, [](int) { return 0; }, loc, z, codes),
            1);
  for (float v : z)
    EXPECT_FLOAT_EQ(v, 0);
  EXPECT_FLOAT_EQ(loc[2], 5);
}

TEST_F(PosQuery, GreatestTensionOfBoundaryAndFiniteElementResults)
{
  build_bem(m);
  int node = -1, elem = -1;
  float s[6];
  pos_MaxTension(&node, &elem, s);
  // The largest SIGMA_1 is at the mate square's far corner (element 4, position 2).
  EXPECT_EQ(elem, 4);
  EXPECT_EQ(node, 2);
  EXPECT_FLOAT_EQ(s[0], field_at(1, 1, .5f, SIGMA_XX, 4));
  EXPECT_FLOAT_EQ(s[5], field_at(1, 1, .5f, SIGMA_YZ, 4));

  build_fem(m);
  pos_MaxTension(&node, &elem, s);
  EXPECT_EQ(node, 3); // (1, 1, 1)
  EXPECT_EQ(elem, 0);
  EXPECT_FLOAT_EQ(s[0], field_at(1, 1, 1, SIGMA_XX, 0));

  AitDoubleModel calm;
  ait_double_build(calm, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{T3, {1, 2, 3}}},
                   codes_of(posBEMNode_CODE, 3), codes_of(posBEMElem_CODE, 18),
                   [](const Elc3DVect &, int code, int) { return code == SIGMA_1 ? -1.0f : 1.0f; });
  ait_double_activate(calm, 0);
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
  build_bem(m);
  m.normal[2] = Ait3DVect{1, 0, 0};
  pos_ComputeNormalTraction();
  // TRACT_NORM is element-node value 15; the normal picks tz or tx.
  EXPECT_FLOAT_EQ(m.elem_vals[1][0][15], m.elem_vals[1][0][2]);
  EXPECT_FLOAT_EQ(m.elem_vals[2][1][15], m.elem_vals[2][1][0]);
  // Elements without a crack-face parent open by nothing.
  pos_ComputeCOD();
  for (int e = 1; e <= 4; e++)
    EXPECT_FLOAT_EQ(m.elem_vals[e][0][16], 0) << e;

  // Fibre stresses: zero eccentricity option keeps M, an eccentric layer shifts it by N e.
  build_stags(m, 2);
  const float res[9] = {10, 20, 0, 3, 4, 0, 0, 0, 0};
  float p[4] = {-1, -1, -1, -1};
  pos_TopBottomStress(1, res, p); // no shell properties: nothing written
  EXPECT_FLOAT_EQ(p[0], -1);
  pos_TopBottomStress(2, res, p);
  EXPECT_FLOAT_EQ(p[0], 10 / .5f + 6 * 3 / .25f);
  EXPECT_FLOAT_EQ(p[1], 10 / .5f - 6 * 3 / .25f);
  EXPECT_FLOAT_EQ(p[2], 20 / .5f + 6 * 4 / .25f);
  EXPECT_FLOAT_EQ(p[3], 20 / .5f - 6 * 4 / .25f);
  m.eccent_opt[2] = 1;
  m.rel_ecc[2] = 0.1f;
  pos_TopBottomStress(2, res, p);
  EXPECT_FLOAT_EQ(p[0], 10 / .5f + 6 * (3 - 10 * .1f) / .25f);

  m.has_props[1] = 1;
  ASSERT_EQ(pos_ComputeTopBottomStress(), 1);
  const auto &row = m.elem_vals[2][3];
  EXPECT_NEAR(row[9], (row[0] / .5f + 6 * (row[3] - row[0] * .1f) / .25f), 1e-2);
  EXPECT_NEAR(row[12], (row[1] / .5f - 6 * (row[4] - row[1] * .1f) / .25f), 1e-2);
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
  build_bem(m);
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
