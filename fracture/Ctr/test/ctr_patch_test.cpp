/*
 * Checks the patches ConMakePatches builds, before any banding or drawing. Four squares meeting at
 * the origin carry their element number as stress, which makes both plain and averaged values
 * predictable. Each test fills or clears the results, builds patches and compares their vertices
 * and values with the field.
 */
#include <gtest/gtest.h>

#include "Ait/test/ait_fixture.h"
#include "Pos/test/pos_ait_fixture.h"

#include "Ctr/ctr.h"
#include "Elc/elc_defs.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Utl/utl_mm.h"

#include <cstdint>

namespace {

// Boundary-element results over four unit squares around the origin: every element node of
// element e holds the stress e, every node the displacement (x, 2y, 0) / 10.
float
field(const Elc3DVect &p, int code, int elem)
{
  if (elem)
    return code == SIGMA_XX ? static_cast<float>(elem) : 0.0f;
  switch (code) {
  case DISPL_X:
    return p.x / 10;
  case DISPL_Y:
    return p.y / 5;
  default:
    return 0.0f;
  }
}

// Owns the current patch list and frees it at the end, so the tests need not release what make()
// built.
class CtrPatch : public Ait {
protected:
  void SetUp() override
  {
    Ait::SetUp();
    elc_Init();
    pos_fixture_faces({{-1, -1, 0, 0, -1, 0, 0, 0, 0, -1, 0, 0},
                       {0, -1, 0, 1, -1, 0, 1, 0, 0, 0, 0, 0},
                       {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0},
                       {-1, 0, 0, 0, 0, 0, 0, 1, 0, -1, 1, 0}});
  }
  void results()
  {
    pos_fixture_fill(0, field);
    activate(0);
  }
  static void activate(int type)
  {
    // Selects the analysis type that smoothed_value asks for; without a type it knows, smoothing
    // would give 0.
    gbl_vldrcurr(SET_ANALTYPE, reinterpret_cast<intptr_t>(&type), 0);
    gbl_vldrcurr(SET_AIT_VALID, 0, 0);
  }
  void make(gswBoolean smooth, gswBoolean deformed, float mag)
  {
    // The call below overwrites the pointer, so the previous list must be freed first.
    if (patches)
      utl_free(patches);
    patches = nullptr;
    ASSERT_EQ(
        ConMakePatches(smooth, SIGMA_XX, deformed, &mag, nullptr, nullptr, nullptr, &patches, &n),
        1);
    ASSERT_EQ(n, 4);
  }
  void TearDown() override
  {
    if (patches)
      utl_free(patches);
    Ait::TearDown();
  }
  ConPatch *patches = nullptr;
  int n = 0;
};

} // namespace

TEST_F(CtrPatch, ElementValuesAndSmoothedValuesAtNodes)
{
  results();
  make(gswFalse, gswFalse, 0);
  for (int i = 0; i < n; i++) {
    ASSERT_EQ(patches[i].vcnt, 4u);
    EXPECT_EQ(patches[i].type, NO_ELEMENT);
    for (unsigned j = 0; j < 4; j++)
      EXPECT_FLOAT_EQ(patches[i].value[j], static_cast<float>(i + 1));
  }
  // The origin is shared by the four elements of values 1 to 4: 2.5 in every patch.
  make(gswTrue, gswFalse, 0);
  for (int i = 0; i < n; i++) {
    int at_origin = 0;
    for (unsigned j = 0; j < 4; j++)
      if (patches[i].vert[j].x == 0 && patches[i].vert[j].y == 0) {
        at_origin++;
        EXPECT_FLOAT_EQ(patches[i].value[j], 2.5f);
      }
    // Guards against a loop that never meets the origin and so would pass without checking a
    // value.
    EXPECT_EQ(at_origin, 1);
  }
}

TEST_F(CtrPatch, DeformedPatchesMoveByTheMagnifiedDisplacement)
{
  results();
  make(gswFalse, gswFalse, 0);
  // A copy is needed because the next make() frees the list it came from.
  std::vector<ConPatch> flat(patches, patches + n);
  make(gswFalse, gswTrue, 2);
  for (int i = 0; i < n; i++)
    for (unsigned j = 0; j < 4; j++) {
      const GeoPoint &p = flat[i].vert[j], &q = patches[i].vert[j];
      // For x = 1 the result is 1 + 2 * 0.1 = 1.2. In y the displacement is twice as large, so y =
      // 1 moves to 1.4.
      EXPECT_FLOAT_EQ(q.x, p.x + 2 * p.x / 10);
      EXPECT_FLOAT_EQ(q.y, p.y + 2 * p.y / 5);
      EXPECT_FLOAT_EQ(q.z, p.z);
    }
}

TEST_F(CtrPatch, WithoutResponsesNoDeformedPatches)
{
  rebuild(0);
  activate(0);
  float mag = 1;
  ConPatch *p = nullptr;
  // A start value no successful call would produce, which shows that failure leaves the count
  // untouched.
  int count = -1;
  EXPECT_EQ(
      ConMakePatches(gswFalse, SIGMA_XX, gswTrue, &mag, nullptr, nullptr, nullptr, &p, &count), 0);
  EXPECT_EQ(p, nullptr);
  EXPECT_EQ(count, -1);
  // Undeformed patches need no responses: every value is 0.
  ASSERT_EQ(
      ConMakePatches(gswFalse, SIGMA_XX, gswFalse, &mag, nullptr, nullptr, nullptr, &p, &count), 1);
  EXPECT_EQ(count, 4);
  EXPECT_FLOAT_EQ(p[0].value[0], 0);
  utl_free(p);
}
