// Mesh lines and box corners on surface-meshed blocks, and the face-use list.

#include "Msh/msh_addvol.h"
#include "Msh/msh_int.h"
#include "Msh/test/msh_vol_fixture.h"
#include "Red/test/red_edit_util.h"
#include "Sas/sas_config.h"
#include "Sas/sas_defs.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

using namespace mshvol;

namespace {

std::array<float, 3>
at(Vertex *v)
{
  GeoPoint p{0, 0, 0};
  sas_vertex(GET_XYZ, red_hier_arg(v->a_ptr), red_hier_arg(&p), 0, 0);
  return {p.x, p.y, p.z};
}

class MshLines : public RedEdit {};

// The eight corners in box order, whichever corner comes first: 0 1 2 3 one face, s = 3 - 0,
// t = 1 - 0, u = 4 - 0 a right-handed frame of box edges, the rest at the sums.
TEST_F(MshLines, CornersComeInBoxOrder)
{
  const int n[3] = {2, 3, 4};
  ASSERT_EQ(build_meshed_block(RedBlock::Box2x1x1, n, 4), 1);
  Region *r = inner_regions().at(0);
  Vertex *c[8];
  ASSERT_EQ(g_corners(r, c), 1);
  for (int first = 0; first < 8; ++first) {
    Vertex *in[8];
    for (int i = 0; i < 8; ++i)
      in[i] = c[(first + i) % 8];
    Vertex *out[8];
    ASSERT_EQ(ReorderCorners(r, in, out), 1) << first;
    EXPECT_EQ(out[0], c[first]);
    std::array<std::array<float, 3>, 8> p;
    for (int i = 0; i < 8; ++i)
      p[size_t(i)] = at(out[i]);
    float s[3], t[3], u[3];
    for (int d = 0; d < 3; ++d) {
      s[d] = p[3][size_t(d)] - p[0][size_t(d)];
      t[d] = p[1][size_t(d)] - p[0][size_t(d)];
      u[d] = p[4][size_t(d)] - p[0][size_t(d)];
    }
    const float triple = (s[1] * t[2] - s[2] * t[1]) * u[0] + (s[2] * t[0] - s[0] * t[2]) * u[1] +
                         (s[0] * t[1] - s[1] * t[0]) * u[2];
    EXPECT_NEAR(std::fabs(triple), 2.0f, 1e-5f) << first << ": three box edges at corner 0";
    EXPECT_GT(triple, 0) << first << ": right-handed";
    const float want[8][3] = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0},
                              {0, 0, 1}, {0, 1, 1}, {1, 1, 1}, {1, 0, 1}};
    for (int i = 0; i < 8; ++i)
      for (int d = 0; d < 3; ++d)
        EXPECT_NEAR(p[size_t(i)][size_t(d)],
                    p[0][size_t(d)] + want[i][0] * s[d] + want[i][1] * t[d] + want[i][2] * u[d],
                    1e-5f)
            << first << " corner " << i;
  }
}

// A walk along a box edge reaches the next corner and turns there; a line that meets no target
// comes back to its start; g_lineofverts with one vertex gives the start; of lines of equal
// length the first is taken.
TEST_F(MshLines, LinesRunAlongBoxEdgesAndTurnAtCorners)
{
  const int n[3] = {2, 2, 2};
  ASSERT_EQ(build_meshed_block(RedBlock::Cube, n, 4), 1);
  Region *r = inner_regions().at(0);
  Vertex *c[8];
  ASSERT_EQ(g_corners(r, c), 1);
  ASSERT_EQ(ReorderCorners(r, c, c), 1);
  Edgeuse *deu = nullptr;
  ASSERT_EQ(g_directed_eu(r, c[0], c[3], &deu), 1);
  int nv = 0;
  ASSERT_EQ(g_nvts(r, c[0], c[3], &nv), 1);
  EXPECT_EQ(nv, 3);
  Vertex *line[6];
  ASSERT_EQ(g_lineofverts(deu, 6, line), 1);
  EXPECT_EQ(line[0], msh_vol_mesh_vertex(c[0]));
  EXPECT_EQ(line[2], msh_vol_mesh_vertex(c[3]));
  // Past corner 3 the line runs on along another box edge from it.
  const auto p3 = at(line[2]), p4 = at(line[4]);
  int differ = 0;
  for (int d = 0; d < 3; ++d)
    differ += std::fabs(p3[size_t(d)] - p4[size_t(d)]) > 1e-5f;
  EXPECT_EQ(differ, 1) << "the line turned onto a box edge";
  EXPECT_TRUE(at(line[4]) == at(msh_vol_mesh_vertex(c[2])) ||
              at(line[4]) == at(msh_vol_mesh_vertex(c[7])));
  Vertex *one[1] = {nullptr};
  ASSERT_EQ(g_lineofverts(deu, 1, one), 1);
  EXPECT_EQ(one[0], line[0]);

  // No line from corner 0 passes the centre of the top face: every walk comes back.
  Vertex *centre = nullptr;
  for (Vertex *v : red_hier_vertices(MSH_MODEL)) {
    const auto p = at(v);
    if (std::fabs(p[0] - 0.5f) < 1e-5f && std::fabs(p[1] - 0.5f) < 1e-5f &&
        std::fabs(p[2] - 1) < 1e-5f)
      centre = v;
  }
  ASSERT_NE(centre, nullptr);
  Edgeuse *three[3];
  ASSERT_EQ(g_3eu_aboutvert(r, msh_vol_mesh_vertex(c[0]), three), 1);
  for (Edgeuse *u : three) {
    Edgeuse *f = nullptr;
    Vertex *v = nullptr;
    EXPECT_EQ(trav_to_v_inlist(u, &centre, 1, &f, &v), 0);
  }
  // The opposite corner of the face 0 1 2 3 lies as far along the line through 1 as along the
  // line through 3: the first of the uses that reach it is taken.
  ASSERT_EQ(g_directed_eu(r, c[0], c[2], &deu), 1);
  Edgeuse *first_reaching = nullptr;
  for (Edgeuse *u : three) {
    Edgeuse *f = nullptr;
    Vertex *v = nullptr;
    Vertex *target = msh_vol_mesh_vertex(c[2]);
    Edgeuse *w = u;
    int steps = 0;
    while (steps < 4 && msh_vol_eu_end(w) != target && g_nexteuinline(w, &w))
      ++steps;
    if (steps == 3 && msh_vol_eu_end(w) == target && !first_reaching)
      first_reaching = u;
    (void)f;
    (void)v;
  }
  EXPECT_EQ(deu, first_reaching);
  EXPECT_EQ(g_nvts(r, c[0], c[2], &nv), 1);
  EXPECT_EQ(nv, 5);
}

// A wedge has six corner-like vertices: g_corners fails, s_corners takes the six.
TEST_F(MshLines, AWedgeHasSixCorners)
{
  const int n[3] = {2, 2, 2};
  ASSERT_EQ(build_meshed_block(RedBlock::WedgeBezierEnd, n, 4), 1);
  Region *r = inner_regions().at(0);
  Vertex *c[8];
  EXPECT_EQ(g_corners(r, c), 0);
  int found = 0;
  EXPECT_EQ(s_corners(r, c, &found), 1);
  EXPECT_EQ(found, 6);
}

TEST(MshFaceUseList, KeepsEachAddressOnceAndGrowsByFifty)
{
  msh_list_init();
  static char cells[120];
  msh_list_addifnotin(&cells[0]);
  msh_list_addifnotin(&cells[0]);
  char **list = nullptr;
  int len = 0;
  msh_list_get(&list, &len);
  EXPECT_EQ(len, 1);
  for (int i = 1; i < 51; ++i)
    msh_list_addifnotin(&cells[i]);
  msh_list_addifnotin(&cells[7]);
  msh_list_get(&list, &len);
  ASSERT_EQ(len, 51);
  for (int i = 0; i < 51; ++i)
    EXPECT_EQ(list[i], &cells[i]);
  msh_list_free();
  msh_list_get(&list, &len);
  EXPECT_EQ(list, nullptr);
  EXPECT_EQ(len, 0);
}

} // namespace

namespace {

// The older corner finders: from the cube's topology, and the wedge's six corners by its
// triangles and by walks; partners share y and z, the ends x.
TEST_F(MshLines, OlderCornerFindersAgreeWithTheGeometry)
{
  const int n[3] = {2, 2, 2};
  ASSERT_EQ(build_meshed_block(RedBlock::Cube, n, 4), 1);
  Region *r = inner_regions().at(0);
  Vertex *c[8];
  ASSERT_EQ(g_corners_old(r, c), 1);
  for (int i = 0; i < 4; ++i) {
    const auto p = at(c[i]), q = at(c[i + 4]), nxt = at(c[(i + 1) % 4]);
    float d = 0, e = 0;
    for (int k = 0; k < 3; ++k) {
      d += std::fabs(p[size_t(k)] - q[size_t(k)]);
      e += std::fabs(p[size_t(k)] - nxt[size_t(k)]);
    }
    EXPECT_NEAR(d, 1.0f, 1e-5f) << i << ": joined by a box edge";
    EXPECT_NEAR(e, 1.0f, 1e-5f) << i << ": the first face's loop";
  }

  for (int segments : {1, 2}) {
    const int w[3] = {segments, segments, segments};
    ASSERT_EQ(build_meshed_block(RedBlock::WedgeBezierEnd, w, 4), 1);
    r = inner_regions().at(0);
    Vertex *six[8];
    int found = 0;
    ASSERT_EQ(s_corners(r, six, &found), 1);
    Vertex *out[6];
    auto check = [&](const char *what) {
      for (int i = 0; i < 3; ++i) {
        const auto p = at(out[i]), q = at(out[i + 3]), first = at(out[0]);
        EXPECT_NEAR(p[0], first[0], 1e-5f) << what << i;
        EXPECT_NEAR(p[1], q[1], 1e-5f) << what << i;
        EXPECT_NEAR(p[2], q[2], 1e-5f) << what << i;
        EXPECT_NEAR(std::fabs(p[0] - q[0]), 1.0f, 1e-5f) << what << i;
      }
    };
    ASSERT_EQ(ReorderCorners6old(r, six, out), 1) << segments;
    EXPECT_EQ(out[0], six[0]);
    check("by walks ");
    // Only a wedge of single triangles at its ends has exactly two triangular faces.
    if (ReorderCorners6(r, six, out) == 1)
      check("by triangles ");
    else
      EXPECT_EQ(segments, 2);
  }
}

} // namespace
