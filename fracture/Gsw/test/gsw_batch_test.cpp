// Batch mode in a process of its own: no display, and every display operation returns at once.
#include <gtest/gtest.h>

#include "Gsw/gsw_tdg.h"

#include "Gbl/gbl_vldrcurr.h"
#include "Gsw/gsw_CoreDisp.h"
#include "Gsw/gsw_DspFunc.h"
#include "Gsw/gsw_GenDisp.h"
#include "Gsw/gsw_Hilight.h"
#include "Gsw/gsw_Primtvs.h"
#include "Gsw/test/gsw_test_host.h"
#include "Red/test/red_hier_fixture.h"
#include "Utl/utl_echo.h"

#include <cstdlib>

using namespace gswt;

namespace {

// Sets batch_run for each test and clears it afterwards, so that later tests do not inherit it.
// DISPLAY is unset, so no display can be found through the environment.
class GswBatch : public RedEdit {
protected:
  void SetUp() override
  {
    RedEdit::SetUp();
    unsetenv("DISPLAY");
    batch_run = 1;
    tdg_reset_library();
    // A context without a widget: whatever reached the graphics library would show in it.
    ctx = tdg_new_ctx(nullptr);
  }
  void TearDown() override
  {
    TdgDestroyCtx(ctx);
    ctx = nullptr;
    batch_run = 0;
    RedEdit::TearDown();
  }
};

int
references(TdgCtxPtr c)
{
  int n = 0;
  for (TdgXStructNode *r = tdg_structures(c); r; r = r->next)
    n++;
  return n;
}

// Counts the nodes inside each referenced structure, one level below the references counted above.
int
records(TdgCtxPtr c)
{
  int n = 0;
  for (TdgXStructNode *r = tdg_structures(c); r; r = r->next)
    for (TdgXStructNode *p = reinterpret_cast<TdgXStructRef *>(r)->structure; p; p = p->next)
      n++;
  return n;
}

TEST_F(GswBatch, EveryOperationReturnsAtOnce)
{
  std::vector<Face *> faces;
  ASSERT_EQ(red_block_build(RedBlock::Cube, &faces, check), 1);
  gbl_vldrcurr(CLR_EMPTY_DATABASE, 0, 0);
  // Baseline for the comparison at the end: neither count may change, whatever is called in
  // between.
  const int refs = references(ctx), recs = records(ctx);

  gsw_Init();
  gsw_Reset();
  int v, e, f;
  gsw_QueryCoreView(SDV, &v, &e, &f); // the flags are still set
  // Packs three flags into one number: 110 means vertices 1, edges 1, faces 0.
  EXPECT_EQ(v * 100 + e * 10 + f, 110);
  gsw_BuildDisplayableObject(0);
  gsw_UpdateDisplayableObject(3);
  gsw_BuildDisplayableObject(5);
  // The indices run past the five level views 0 to 4; each age must still be 0 after the builds
  // above.
  for (int i = 0; i <= 6; i++)
    EXPECT_EQ(gbl_vldrcurr(GET_DSPOBJ_AGE, i, 0), 0) << i;
  gsw_SetColor(HILITE_POINT, "red");
  gsw_open_defseg();
  EXPECT_EQ(gsw_tst_defsegopen(), 0);
  Vertex *vl[1] = {red_hier_vertices(GEO_MODEL)[0]};
  gsw_hilite_vts(1, vl);
  gsw_hilite_face(faces[0]);
  gsw_hilite_region(SDM, red_hier_regions(SDM_MODEL)[1]);
  TdgVertex p[2] = {{0, 0, 0}, {1, 1, 1}};
  gsw_HilightSegs(ctx, 2, p);
  // With batch_run set the open returns before allocating, so gsw_point and the close find no
  // buffer.
  gsw_open_vecbuff(ctx);
  gsw_point(&p[0]);
  gsw_close_vecbuff();
  gsw_polygon(ctx, DEFAULT_POLYGON, 2, p, nullptr);
  const GeoPoint tri[4] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  gsw_DisplayTriad(tri);
  gsw_close_defseg();
  gsw_flush_defseg();
  gsw_ResetDefaultSegment();
  gsw_Reset();
  EXPECT_EQ(references(ctx), refs);
  EXPECT_EQ(records(ctx), recs);
  EXPECT_EQ(shown_dspobj, -1);
}

} // namespace
