#include "Msh/mesh_qtree.h"

#include "Msh/mesh_geom.h"
#include "Utl/utl_mm.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using Pts = std::vector<std::pair<float, float>>;

// A rectangle of w x h with boundary points one unit apart, counter-clockwise, plus user
// points after them; the triangulator is set up on the same boundary for the region test.
struct Rect {
  tblHandle vt = nullptr;
  lstHandle bdry = nullptr;
  int nb = 0;
  Rect(int w, int h, const Pts &user = {}, float shrink_last = 0.0f)
  {
    tblINIT(&vt, sizeof(mshVtTBEntry), 64);
    Pts b;
    for (int i = 0; i < w; ++i)
      b.push_back({float(i), 0.0f});
    for (int j = 0; j < h; ++j)
      b.push_back({float(w), float(j)});
    for (int i = w; i > 0; --i)
      b.push_back({float(i), float(h)});
    for (int j = h; j > 0; --j)
      b.push_back({0.0f, float(j)});
    if (shrink_last > 0.0f) // an extra point just before the first one
      b.push_back({0.0f, shrink_last});
    for (auto [u, v] : b)
      add(u, v, MSH_PT_FIXED_BDRY);
    nb = static_cast<int>(b.size());
    for (auto [u, v] : user)
      add(u, v, MSH_PT_INTERIOR);
    lstINIT(&bdry, sizeof(mshEdge));
    for (int k = 0; k < nb; ++k) {
      mshEdge e = {k, (k + 1) % nb};
      lstINSERT(bdry, reinterpret_cast<lstPtr>(&e), lstEND(bdry));
    }
    mgmInit(vt, bdry, nb, 1.5f, 2.0f, mshFalse, nullptr, mshFalse);
    mqtInit(bdry, vt, user.empty() ? mshFalse : mshTrue, nb);
  }
  ~Rect()
  {
    mgmFree();
    lstFREE(&bdry);
    tblFREE(&vt);
  }
  void add(float u, float v, int kind)
  {
    mshVtTBEntry e = {{u, v, nullptr, kind}};
    tblKey k;
    tblADD(vt, reinterpret_cast<tblPtr>(&e), &k);
  }
  Pts run(float ref, float bdry_f, int corners, int *ok = nullptr)
  {
    int count = -1;
    const int before = tblSIZE(vt);
    const int r = mqtInteriorPts(&ref, &bdry_f, 1, corners, mshFalse, &count, mshFalse);
    if (ok)
      *ok = r;
    Pts out;
    if (!r)
      return out;
    EXPECT_EQ(tblSIZE(vt), before + count);
    for (int k = before; k < tblSIZE(vt); ++k) {
      tblPtr d;
      tblGET(vt, k, &d);
      const mshPt &p = reinterpret_cast<mshVtTBEntry *>(d)->vt;
      EXPECT_EQ(p.vt, nullptr);
      EXPECT_EQ(p.m_type_msh, MSH_PT_INTERIOR);
      out.push_back({p.u, p.v});
    }
    return out;
  }
};

} // namespace

TEST(MeshQtree, SquareCornersAndCentresInLeafOrder)
{
  {
    Rect r(4, 4);
    EXPECT_EQ(r.run(1.0f, 0.7f, 1),
              (Pts{{1, 3}, {2, 3}, {1, 2}, {2, 2}, {3, 3}, {3, 2}, {1, 1}, {2, 1}, {3, 1}}));
  }
  {
    Rect r(4, 4);
    EXPECT_EQ(r.run(1.0f, 0.7f, 0), (Pts{{1.5f, 2.5f}, {2.5f, 2.5f}, {1.5f, 1.5f}, {2.5f, 1.5f}}));
  }
}

TEST(MeshQtree, RectangleKeepsPointsFarEnoughFromTheBoundary)
{
  {
    Rect r(8, 2);
    EXPECT_EQ(r.run(1.0f, 0.7f, 1), (Pts{{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}}));
  }
  {
    Rect r(8, 2);
    EXPECT_TRUE(r.run(2.0f, 0.7f, 1).empty());
  }
}

TEST(MeshQtree, UserPointsExcludeAutomaticOnesNearby)
{
  // (2, 2) is within 0.001 of a corner point, (1.0015, 3) is not.
  Rect r(4, 4, {{2.0005f, 1.9995f}, {1.0015f, 3.0f}});
  EXPECT_EQ(r.run(1.0f, 0.7f, 1),
            (Pts{{1, 3}, {2, 3}, {1, 2}, {3, 3}, {3, 2}, {1, 1}, {2, 1}, {3, 1}}));
}

TEST(MeshQtree, ShortEdgeFailsAndReleasesTheTree)
{
  // The frees of the program allocator are counted: a tree released on failure counts its
  // cells. The same short edge once placed first (a one-cell tree) and once after a long
  // edge that divided the tree deeply must differ by the cells of the deeper tree.
  auto failing_frees = [](bool short_first) {
    tblHandle vt;
    tblINIT(&vt, sizeof(mshVtTBEntry), 8);
    const std::pair<float, float> pts[3] = {{0, 0}, {4, 0}, {4, 0.0000005f}};
    for (auto [u, v] : pts) {
      mshVtTBEntry e = {{u, v, nullptr, 1}};
      tblKey k;
      tblADD(vt, reinterpret_cast<tblPtr>(&e), &k);
    }
    lstHandle bdry;
    lstINIT(&bdry, sizeof(mshEdge));
    const mshEdge lng = {0, 1}, shrt = {1, 2};
    lstINSERT(bdry, reinterpret_cast<lstPtr>(const_cast<mshEdge *>(short_first ? &shrt : &lng)),
              lstEND(bdry));
    lstINSERT(bdry, reinterpret_cast<lstPtr>(const_cast<mshEdge *>(short_first ? &lng : &shrt)),
              lstEND(bdry));
    mgmInit(vt, bdry, 3, 1.5f, 2.0f, mshFalse, nullptr, mshFalse);
    mqtInit(bdry, vt, mshFalse, 3);
    const unsigned before = get_alloc_cnt();
    float ref = 0.01f, bf = 0.7f;
    int count = -7;
    EXPECT_EQ(mqtInteriorPts(&ref, &bf, 1, 0, mshFalse, &count, mshFalse), 0);
    EXPECT_EQ(count, -7);
    const unsigned frees = before - get_alloc_cnt();
    EXPECT_EQ(tblSIZE(vt), 3);
    mgmFree();
    lstFREE(&bdry);
    tblFREE(&vt);
    return frees;
  };
  const unsigned one_cell = failing_frees(true), deep = failing_frees(false);
  EXPECT_GE(one_cell, 1u);
  EXPECT_GE(deep, one_cell + 4 * 8); // at least eight levels of four cells each
}

// A factor that passes as positive but asks for cells of nothing (4.8e-8 of an edge, where a
// retry that shrinks it without a floor ends) fails at the bounds of depth and cell count
// instead of refining until memory runs out.
TEST(MeshQtree, RefinementBoundedByDepthAndCells)
{
  for (float ref : {4.8e-8f, 1e-4f}) {
    SCOPED_TRACE(ref);
    Rect r(4, 4);
    int ok = -1;
    EXPECT_TRUE(r.run(ref, 0.7f, 1, &ok).empty());
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(tblSIZE(r.vt), r.nb) << "no point appended";
  }
  // Fine but within the bounds: 1/64 of an edge.
  Rect r(4, 4);
  int ok = -1;
  EXPECT_FALSE(r.run(1.0f / 64, 0.7f, 0, &ok).empty());
  EXPECT_EQ(ok, 1);
}
