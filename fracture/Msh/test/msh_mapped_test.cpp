// Boundary checks of mapped faces on the top face of a five-level block whose four SRG edges
// are re-subdivided to each case's counts.

#include "Msh/msh_int.h"
#include "Msh/msh_loops.h"
#include "Msh/msh_mapped.h"
#include "Msh/test/msh_slit_fixture.h"
#include "Red/red_hedit.h"
#include "Red/test/red_edit_util.h"
#include "Red/test/red_hier_fixture.h"
#include "Sas/sas_config.h"
#include "Sas/sas_defs.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct TopFace {
  Face *srg = nullptr;
  std::vector<Vertex *> corners; ///< in loop order
  std::vector<Edge *> edges;     ///< edge i from corner i to corner i + 1
};

// The top face with its edges cut into counts[i] segments.
TopFace
top_with_counts(const std::vector<int> &counts)
{
  TopFace t;
  MshSlitFace s;
  RedEdit::reset();
  EXPECT_EQ(msh_slit_build(RedBlock::Cube, 2, false, &s), 1);
  t.srg = s.srg;
  std::vector<Loop *> loops = msh_loops_from_outer(s.srg);
  EXPECT_EQ(loops.size(), 1u);
  for (Vertexuse *vu : msh_loop_uses(loops[0])) {
    t.corners.push_back(vu->vuv_ptr);
    t.edges.push_back(vu->up.vueu_ptr->eue_ptr);
  }
  EXPECT_EQ(t.edges.size(), 4u);
  float one = 1.0f;
  for (size_t i = 0; i < counts.size() && i < t.edges.size(); ++i)
    EXPECT_EQ(red_sdv_ve(t.edges[i], counts[i], &one, 0), 1);
  return t;
}

class MshMapped : public RedEdit {};

} // namespace

TEST_F(MshMapped, FourSidedChecksTable)
{
  struct Case {
    std::vector<int> counts;
    int bimap, transmap, fine;
  } cases[] = {
      {{4, 6, 4, 6}, 1, 0, -1}, {{4, 6, 5, 6}, 0, 0, -1}, {{8, 3, 4, 3}, 0, 1, 0},
      {{4, 3, 4, 3}, 1, 0, -1}, {{3, 4, 3, 8}, 0, 1, 3},  {{2, 5, 4, 5}, 0, 1, 2},
      {{3, 6, 3, 3}, 0, 1, 1},  {{3, 7, 3, 3}, 0, 0, -1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.counts[0] << "," << c.counts[1] << "," << c.counts[2]
                                    << "," << c.counts[3]);
    TopFace t = top_with_counts(c.counts);
    int n_seg[4] = {0, 0, 0, 0}, kind = 4, loft = 9, dir = 9, five = 5, fine = -1;
    float ratio = 9;
    EXPECT_EQ(msh_chk_bimap(t.srg, t.corners.data(), n_seg, &kind, &loft, &dir, &ratio),
              c.bimap);
    EXPECT_EQ(std::vector<int>(n_seg, n_seg + 4), c.counts);
    EXPECT_EQ(loft, 0);
    EXPECT_EQ(msh_chk_transmap(t.srg, t.corners.data(), n_seg, &five, &fine), c.transmap);
    if (c.transmap) {
      EXPECT_EQ(fine, c.fine);
    }
    // Starting at another corner rotates the sides.
    Vertex *rot[4] = {t.corners[1], t.corners[2], t.corners[3], t.corners[0]};
    msh_chk_bimap(t.srg, rot, n_seg, &kind, &loft, &dir, &ratio);
    EXPECT_EQ(n_seg[0], c.counts[1]);
    EXPECT_EQ(n_seg[3], c.counts[0]);
  }
}

// Three corners of the four: the side over the skipped corner sums two edges.
TEST_F(MshMapped, ThreeSidedChecksPickTheApex)
{
  struct Case {
    std::vector<int> counts; // edges 0..3; corners 0, 1, 2, side 2 = edges 2 + 3
    int trimap, coll, apex;  // apex: index of the corner that becomes first
  } cases[] = {
      {{3, 5, 1, 2}, 0, 1, 0},
      {{5, 3, 1, 2}, 0, 1, 2},
      {{3, 3, 2, 2}, 0, 1, 1},
      {{4, 4, 2, 2}, 1, 1, 0},
      {{2, 3, 3, 1}, 0, 0, -1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.counts[0] << "," << c.counts[1] << ","
                                    << c.counts[2] + c.counts[3]);
    TopFace t = top_with_counts(c.counts);
    int n_seg[3] = {0, 0, 0}, kind = 3, loft = 9;
    float ratio = 9;
    Vertex *v[3] = {t.corners[0], t.corners[1], t.corners[2]};
    EXPECT_EQ(msh_chk_trimap(t.srg, v, n_seg, &kind), c.trimap);
    EXPECT_EQ(msh_chk_bimapcoll(t.srg, v, n_seg, &kind, &loft, &ratio), c.coll);
    if (c.coll) {
      EXPECT_EQ(v[0], t.corners[size_t(c.apex)]);
      EXPECT_EQ(n_seg[0], n_seg[2]) << "the apex sits between the equal sides";
    } else {
      EXPECT_EQ(v[0], t.corners[0]) << "refused: nothing reordered";
    }
  }
}

TEST_F(MshMapped, CornerOffTheLoopIsRefused)
{
  TopFace t = top_with_counts({2, 2, 2, 2});
  int n_seg[4] = {7, 7, 7, 7}, kind = 4, loft, dir;
  float ratio;
  Vertex *v[4] = {t.corners[0], t.corners[2], t.corners[1], t.corners[3]};
  EXPECT_EQ(msh_chk_bimap(t.srg, v, n_seg, &kind, &loft, &dir, &ratio), 0) << "out of order";
  EXPECT_EQ(n_seg[0], 7) << "counts written only on success";
}

// The bilinear map on the SDV level: elements and new interior vertices against the formulas,
// the face flagged meshed (quadratic quadrilaterals leave the cell centres out); a second run
// replaces the first mesh.
TEST_F(MshMapped, BilinearMapMeshesTheSubdivisionFace)
{
  struct Case {
    int kind, opt, elems, new_vertices;
  } cases[] = {{4, 0, 6 * 4, 5 * 3}, {3, 3, 2 * 6 * 4, 5 * 3}, {8, 0, 6 * 4 / 4, 5 * 3 - 6}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.kind);
    TopFace t = top_with_counts({6, 4, 6, 4});
    Face *sdv = reinterpret_cast<Face *>(
        sas_srg_face(GET_S_V_PTR, reinterpret_cast<Sas_arg>(t.srg->a_ptr), 0, 0, 0));
    ASSERT_NE(sdv, nullptr);
    msh_set_face_tolerances(t.srg);
    int n_seg[4], kind = c.kind, opt = c.opt, loft, dir;
    float ratio;
    ASSERT_EQ(msh_chk_bimap(t.srg, t.corners.data(), n_seg, &kind, &loft, &dir, &ratio), 1);
    const size_t faces0 = red_hier_faces(MSH_MODEL).size();
    const size_t verts0 = red_hier_vertices(MSH_MODEL).size();
    for (int run = 0; run < 2; ++run) {
      ASSERT_EQ(msh_sdv_bimap(t.srg, t.corners.data(), n_seg, &loft, &dir, &ratio, &kind, &opt),
                1);
      EXPECT_EQ(red_hier_faces(MSH_MODEL).size() - faces0 + 1, size_t(c.elems)) << run;
      EXPECT_EQ(red_hier_vertices(MSH_MODEL).size() - verts0, size_t(c.new_vertices)) << run;
      EXPECT_NE(sas_sdv_face(TST_MESH_FLAG, reinterpret_cast<Sas_arg>(sdv->a_ptr), 0, 0, 0),
                nullptr);
    }
    check("bilinear map");
  }
}
