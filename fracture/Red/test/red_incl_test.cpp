// Inclusion tests and relinking: points in loops, faces with holes, near the boundary, in
// regions by rays; crack pairs and shared edges in the ray count; loops and shells moving to
// the half of a split that holds them.

#include "Red/red_incl.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Red/red_adj.h"
#include "Red/red_euler.h"
#include "Red/red_locate.h"
#include "Red/test/red_crack_fixture.h"
#include "Red/test/red_query_fixture.h"
#include "Sas/sas_defs.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

class RedIncl : public RedQueryTest {
protected:
  // A lamina square face in the free region over [x0, x1] × [y0, y1] at z = 0, its loop
  // running (x0,y0) (x1,y0) (x1,y1) (x0,y1), or the other way round; (u, v) = (x, y).
  Face *square(RedFixture &fx, float x0, float y0, float x1, float y1, bool reversed = false)
  {
    const int b = static_cast<int>(fx.v.size());
    red_build_vertices(fx, {x0, y0, 0, x1, y0, 0, x1, y1, 0, x0, y1, 0}, check);
    const int k = static_cast<int>(fx.e.size());
    red_build_edges(fx, {{b, b + 1}, {b + 1, b + 2}, {b + 2, b + 3}, {b + 3, b}}, check);
    std::vector<int> loop = {k, k + 1, k + 2, k + 3};
    if (reversed)
      loop = {k + 3, k + 2, k + 1, k};
    EXPECT_EQ(red_build_face(fx, loop, check), 1);
    Face *f = fx.f.back();
    red_q_plane_face(f, xy);
    return f;
  }
  static GeoSurfPar xy(const GeoPoint &p)
  {
    return GeoSurfPar{p.x, p.y};
  }
  // A cube of side `size` with its lowest corner at o, built as red_build_cube builds its cube.
  void cube_into(RedFixture &fx, GeoPoint o, float size)
  {
    const int b = static_cast<int>(fx.v.size());
    const float x = o.x, y = o.y, z = o.z, X = o.x + size, Y = o.y + size, Z = o.z + size;
    red_build_vertices(fx, {x, y, z, X, y, z, X, Y, z, x, Y, z, x, y, Z, X, y, Z, X, Y, Z, x, Y, Z},
                       check);
    std::vector<std::pair<int, int>> pairs = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                              {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    for (auto &p : pairs)
      p = {p.first + b, p.second + b};
    const int k = static_cast<int>(fx.e.size());
    red_build_edges(fx, pairs, check);
    for (std::vector<int> loop : std::vector<std::vector<int>>{{0, 1, 2, 3},
                                                               {0, 9, 4, 8},
                                                               {1, 10, 5, 9},
                                                               {2, 11, 6, 10},
                                                               {3, 8, 7, 11},
                                                               {4, 5, 6, 7}}) {
      for (int &i : loop)
        i += k;
      red_build_face(fx, loop, check);
    }
  }
  // The shell of the free region that holds a use of f.
  static Shell *outer_shell(Face *f)
  {
    for (Faceuse *fu : {f->ffu_ptr, f->ffu_ptr->fufu_mate_ptr})
      if (fu->fus_ptr->sr_ptr->rm_ptr->mr_ptr == fu->fus_ptr->sr_ptr)
        return fu->fus_ptr;
    return nullptr;
  }
  static Loop *first_loop(Face *f)
  {
    return f->ffu_ptr->fulu_ptr->lul_ptr;
  }
  static int n_loops(Face *f)
  {
    int n = 0;
    red_g_nlf(f, &n);
    return n;
  }
  static bool has_loop(Face *f, Loop *l)
  {
    Loopuse *lu0 = f->ffu_ptr->fulu_ptr, *lu = lu0;
    do {
      if (lu->lul_ptr == l)
        return true;
      lu = lu->fulu_next;
    } while (lu != lu0);
    return false;
  }
};

TEST_F(RedIncl, FaceWithAHoleCountsCrossingsByParity)
{
  RedFixture fx = red_build_model(GEO_MODEL);
  Face *outer = square(fx, 0, 0, 4, 4);
  Loop *outer_loop = first_loop(outer);
  Face *inner = square(fx, 1, 1, 2, 2);
  Loop *hole = first_loop(inner);
  red_lmove(hole, outer);
  ASSERT_EQ(n_loops(outer), 2);
  struct Case {
    float u, v;
    int inside;
  } cases[] = {
      {0.5f, 0.5f, 1},
      {3, 3, 1},
      {1.5f, 1.5f, 0},
      {5, 1, 0},
      {-1, 1.5f, 0},
      // A ray through the vertex (0, 4)... only touching: no crossing there.
      {2, 4, 0},
      // On the hole's level: the hole's two vertical sides are both crossed.
      {3, 1.5f, 1},
  };
  for (const Case &c : cases) {
    Map_pnt p = red_q_map(outer, c.u, c.v, 0.01f);
    EXPECT_EQ(red_i_finclsn(&p, outer), c.inside) << c.u << " " << c.v;
  }
  Map_pnt in_hole = red_q_map(outer, 1.5f, 1.5f, 0.01f);
  EXPECT_EQ(red_i_linclsn(&in_hole, hole), 1);
  EXPECT_EQ(red_i_linclsn(&in_hole, outer_loop), 1);
}

TEST_F(RedIncl, PointNearTheBoundaryMovesOntoTheEdge)
{
  RedFixture fx = red_build_model(GEO_MODEL);
  Face *f = square(fx, 0, 0, 2, 2);
  Map_pnt p = red_q_map(f, 1.0f, 2.05f, 0.1f);
  Edgeuse *eu = nullptr;
  ASSERT_NE(red_i_proxfbdry(&p, f, &eu), 0);
  ASSERT_NE(eu, nullptr);
  EXPECT_FLOAT_EQ(p.v, 2.0f);
  EXPECT_FLOAT_EQ(p.u, 1.0f);
  Map_pnt far = red_q_map(f, 1.0f, 1.0f, 0.1f);
  Edgeuse *none = reinterpret_cast<Edgeuse *>(&far);
  EXPECT_EQ(red_i_proxfbdry(&far, f, &none), 0);
  EXPECT_EQ(none, reinterpret_cast<Edgeuse *>(&far)) << "untouched when nothing is near";
  EXPECT_FLOAT_EQ(far.u, 1.0f);
}

TEST_F(RedIncl, ClockwiseLoopByTheSignedAreaInTheParameterPlane)
{
  RedFixture fx = red_build_model(GEO_MODEL);
  Face *f = square(fx, 0, 0, 1, 1);
  Loop *l = first_loop(f);
  // The loop runs (0,0) (1,0) (1,1) (0,1) on one use: counter-clockwise with (u, v) = (x, y).
  // Which use is the loop's entry decides the direction; its mirror image must disagree.
  red_q_set_uv(f, xy);
  const int a = red_i_cwloop(l, f);
  red_q_set_uv(f, [](const GeoPoint &p) { return GeoSurfPar{-p.x, p.y}; });
  const int b = red_i_cwloop(l, f);
  EXPECT_NE(a, b);
  red_q_set_uv(f, [](const GeoPoint &p) { return GeoSurfPar{p.x + p.y, p.x + p.y}; });
  EXPECT_EQ(red_i_cwloop(l, f), 0) << "a loop without area";
}

TEST_F(RedIncl, HolesFollowTheNewLoopByItsOrientation)
{
  for (bool reversed : {false, true}) {
    SetUp();
    RedFixture fx = red_build_model(GEO_MODEL);
    Face *outer = square(fx, 0, 0, 8, 8);
    Loop *outer_loop = first_loop(outer);
    Face *h1 = square(fx, 1, 1, 2, 2);
    Face *h2 = square(fx, 6, 6, 7, 7);
    Loop *in_loop = first_loop(h1), *out_loop = first_loop(h2);
    red_lmove(in_loop, outer);
    red_lmove(out_loop, outer);
    Face *cut = square(fx, 0.5f, 0.5f, 3, 3, reversed);
    Loop *newl = first_loop(cut);
    const int cw = red_i_cwloop(newl, outer);
    red_chglkloops(outer, cut, outer_loop, newl);
    // Clockwise: the loop it encloses (odd crossings) goes; else those it does not enclose.
    EXPECT_EQ(has_loop(cut, in_loop), cw == 1) << "reversed " << reversed;
    EXPECT_EQ(has_loop(cut, out_loop), cw == 0) << "reversed " << reversed;
    EXPECT_TRUE(has_loop(outer, outer_loop));
    check("relink");
    TearDown();
  }
}

TEST_F(RedIncl, CrackMatesAndAdjacentFacesCountOnce)
{
  RedCrackPair cp = red_build_crack_pair(GEO_MODEL, true, check);
  RedFixture cube = red_build_cube(GEO_MODEL, check);
  // Crack pair plus an unrelated face: only the unrelated one is left.
  Face *list[3] = {cp.main_f, cube.f[0], cp.other_f};
  EXPECT_EQ(red_sup_SetCrkFacesNull(3, list), 1);
  EXPECT_EQ(list[0], nullptr);
  EXPECT_EQ(list[1], cube.f[0]);
  EXPECT_EQ(list[2], nullptr);
  // Bottom, top, front, bottom again: the front (sharing an edge) and the repeated bottom go.
  Face *faces[4] = {cube.f[0], cube.f[5], cube.f[1], cube.f[0]};
  EXPECT_EQ(red_sup_SetAdjFacesNull(0, faces[0], 4, faces), 1);
  EXPECT_EQ(faces[0], cube.f[0]);
  EXPECT_EQ(faces[1], cube.f[5]);
  EXPECT_EQ(faces[2], nullptr);
  EXPECT_EQ(faces[3], nullptr);
  EXPECT_EQ(red_sup_IsFaceAdj(cube.f[0], cube.f[5]), 0);
  EXPECT_EQ(red_sup_IsFaceAdj(cube.f[2], cube.f[1]), 1);
}

TEST_F(RedIncl, PointsInAndOutOfACubeRegion)
{
  RedFixture fx = red_build_cube(GEO_MODEL, check);
  red_q_plane_all(fx);
  ASSERT_EQ(fx.regions.size(), 1u);
  Region *r = fx.regions[0];
  const GeoPoint inside[] = {{0.5f, 0.5f, 0.5f}, {0.1f, 0.2f, 0.9f}, {0.93f, 0.41f, 0.07f}};
  for (const GeoPoint &p : inside)
    EXPECT_EQ(red_i_rinclsn(&p, r), 1) << p.x << " " << p.y << " " << p.z;
  // Below-left of the cube no ray meets it; far above it and close beside it rays enter one
  // face and leave through another, often a neighbour of the first: two crossings each.
  const GeoPoint outside[] = {{-1, -1, -1},        {0.5f, 0.5f, 3},       {0.5f, 0.5f, 1.05f},
                              {0.3f, 0.7f, 1.01f}, {1.02f, 0.47f, 0.53f}, {0.4f, 1.1f, 0.2f},
                              {1.1f, 1.1f, 1.1f}};
  for (const GeoPoint &p : outside)
    EXPECT_EQ(red_i_rinclsn(&p, r), 0) << p.x << " " << p.y << " " << p.z;
  // A ray from the centre leaves through exactly one face of the region's shell.
  const GeoLine ray{{0.5f, 0.5f, 0.5f}, {0.1f, 0.2f, 1.0f}};
  EXPECT_EQ(red_i_sinclsn(&ray, r->rs_ptr), 1);
  const GeoLine through{{0.5f, 0.5f, 3.0f}, {0.0f, 0.0f, 1.0f}};
  Shell *outer = fx.outside->rs_ptr;
  EXPECT_EQ(red_i_sinclsn(&through, outer), 2);
}

// Points just beside a face of the cube, level with its centre: several of the 27 rays leave
// exactly through an edge of the far side, where the two faces' hits round to either side of
// their common edge. Each such ray must still count its exit once.
TEST_F(RedIncl, RaysLeavingExactlyThroughAnEdgeStillCountTheExit)
{
  RedFixture fx = red_build_cube(GEO_MODEL, check);
  red_q_plane_all(fx);
  Region *r = fx.regions[0];
  const GeoPoint beside[] = {{1.02f, 0.5f, 0.5f},  {0.5f, 1.02f, 0.5f},  {0.5f, 0.5f, 1.02f},
                             {-0.02f, 0.5f, 0.5f}, {0.5f, -0.02f, 0.5f}, {0.5f, 0.5f, -0.02f}};
  for (const GeoPoint &p : beside)
    EXPECT_EQ(red_i_rinclsn(&p, r), 0) << p.x << " " << p.y << " " << p.z;
  // From (1.02, 0.5, 0.5) a ray with equal y and z components leaves through y = z = 0 after
  // entering through x = 1: two crossings, whichever way the exit rounds.
  Shell *s = r->rs_ptr;
  float comp[3];
  float c = 1.0f;
  for (float &x : comp) {
    x = c;
    c -= 0.333f;
  }
  int through_edge = 0;
  for (float lx : comp)
    for (float lyz : comp) {
      const float exit_x = 1.02f - 0.5f * lx / lyz;
      if (exit_x < 0.0f || exit_x > 1.0f)
        continue;
      through_edge++;
      const GeoLine ray{{1.02f, 0.5f, 0.5f}, {lx, lyz, lyz}};
      EXPECT_EQ(red_i_sinclsn(&ray, s), 2) << lx << " " << lyz;
    }
  EXPECT_EQ(through_edge, 8);
}

// The apex of a square pyramid joins four side faces, of which opposite ones share no edge: a
// ray through it still crosses once, and a ray along an apex edge too.
TEST_F(RedIncl, RayThroughAVertexOfFourFacesCrossesOnce)
{
  RedFixture fx = red_build_model(GEO_MODEL);
  red_build_vertices(fx, {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 0.5f, 0.5f, 1}, check);
  red_build_edges(fx, {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {0, 4}, {1, 4}, {2, 4}, {3, 4}}, check);
  for (const std::vector<int> &loop :
       std::vector<std::vector<int>>{{0, 1, 2, 3}, {0, 5, 4}, {1, 6, 5}, {2, 7, 6}, {3, 4, 7}})
    ASSERT_EQ(red_build_face(fx, loop, check), 1);
  red_q_plane_all(fx);
  ASSERT_EQ(fx.regions.size(), 1u);
  Region *r = fx.regions[0];
  Shell *s = r->rs_ptr;
  const GeoLine up{{0.5f, 0.5f, 0.3f}, {0.0f, 0.0f, -1.0f}};
  EXPECT_EQ(red_i_sinclsn(&up, s), 1) << "out through the apex";
  const GeoLine below{{0.5f, 0.5f, -0.5f}, {0.0f, 0.0f, -1.0f}};
  EXPECT_EQ(red_i_sinclsn(&below, s), 2) << "in through the base, out through the apex";
  const GeoPoint in{0.5f, 0.5f, 0.3f}, out{0.5f, 0.5f, -0.5f};
  EXPECT_EQ(red_i_rinclsn(&in, r), 1);
  EXPECT_EQ(red_i_rinclsn(&out, r), 0);
}

TEST_F(RedIncl, ShellCrossingsOfNeighbouringFacesAndThroughEdges)
{
  RedFixture fx = red_build_cube(GEO_MODEL, check);
  red_q_plane_all(fx);
  Shell *s = fx.regions[0]->rs_ptr;
  // Rays run from the origin towards decreasing parameters.
  struct Case {
    GeoLine ray;
    int crossings;
    const char *what;
  } cases[] = {
      {{{0.5f, 0.5f, 1.1f}, {0.334f, 0.667f, 1.0f}}, 2, "in through the top, out through y = 0"},
      {{{0.5f, 0.5f, 1.1f}, {1.0f, 1.0f, 1.0f}}, 2, "in through the top, out through x = y = 0"},
      {{{0.5f, 0.5f, 1.1f}, {0.0f, -0.5f, 1.1f}},
       2,
       "in through the top, out through y = 1, z = 0"},
      {{{1.2f, 0.5f, 0.5f}, {1.0f, 0.1f, 0.9f}}, 2, "in through x = 1, out through the bottom"},
      // Both faces on the edge (all three at the corner) meet these rays: one crossing.
      {{{0.5f, 0.5f, 0.5f}, {0.0f, -1.0f, -1.0f}}, 1, "out through the edge y = z = 1"},
      {{{0.5f, 0.5f, 0.5f}, {1.0f, -1.0f, -1.0f}}, 1, "out through the corner (0, 1, 1)"},
      {{{0.5f, 0.5f, 0.5f}, {0.2f, 0.3f, 1.0f}}, 1, "out through the bottom"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(red_i_sinclsn(&c.ray, s), c.crossings) << c.what;
}

TEST_F(RedIncl, ShellOrientationAndRelinkingIntoTheEnclosingRegion)
{
  // A small cube floating inside a big one, both built in the free region: the small cube's
  // outer shell is left in the free region although it lies inside the big cube's region.
  RedFixture fx = red_build_model(GEO_MODEL);
  // The relinking ray runs along the diagonal from a corner of the small cube; offsets that
  // differ on every axis keep it off the big cube's edges and corners.
  cube_into(fx, {0, 0, 0}, 4);
  Region *rb = fx.regions.back();
  cube_into(fx, {1.0f, 1.4f, 2.3f}, 1);
  Region *rs = fx.regions.back();
  red_q_plane_all(fx);
  red_set_regbndbox(GEO);
  Shell *big_in = rb->rs_ptr, *small_in = rs->rs_ptr;
  Shell *big_out = outer_shell(fx.f[0]), *small_out = outer_shell(fx.f[6]);
  ASSERT_NE(big_out, small_out);
  // The shell bounding a region faces into it; the outer skin faces away from what it holds.
  EXPECT_EQ(red_i_revshell(big_in, rb), 1);
  EXPECT_EQ(red_i_revshell(small_in, rs), 1);
  EXPECT_EQ(red_i_revshell(big_out, rb), 0);
  red_chglkshells(fx.outside, rb, big_out, big_in);
  EXPECT_EQ(small_out->sr_ptr, rb);
  EXPECT_EQ(big_out->sr_ptr, fx.outside);
  check("shells relinked");
}

// Points at round coordinates lie where rays from them graze edges and corners of the
// boundary. Such rays take no part in the vote, so every grid point off the boundary is
// classified exactly: inside exactly one region of a split cube, inside or outside a cube and
// an L-shaped block, and random points agree with the exact answer too.
class RedInclGrid : public RedIncl {
protected:
  // Calls f at every point (x0 + i h, y0 + j h, z0 + k h) of an n × n × n grid.
  template <class F> static void grid(float x0, float y0, float z0, float h, int n, F f)
  {
    for (int i = 0; i < n; i++)
      for (int j = 0; j < n; j++)
        for (int k = 0; k < n; k++)
          f(GeoPoint{x0 + i * h, y0 + j * h, z0 + k * h});
  }
  // The region red_chk_region finds, null for the free region.
  static Region *located(const GeoPoint &p)
  {
    float c[3] = {p.x, p.y, p.z};
    Region *r = nullptr;
    return red_chk_region(c, &r) ? r : nullptr;
  }
  // The L-shaped prism over (0,0) (2,0) (2,1) (1,1) (1,2) (0,2), z 0..1.
  RedFixture l_block()
  {
    RedFixture fx = red_build_model(GEO_MODEL);
    const float xy[6][2] = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    std::vector<float> xyz;
    for (float z : {0.0f, 1.0f})
      for (const auto &c : xy)
        xyz.insert(xyz.end(), {c[0], c[1], z});
    red_build_vertices(fx, xyz, check);
    std::vector<std::pair<int, int>> pairs;
    for (int i = 0; i < 6; i++)
      pairs.push_back({i, (i + 1) % 6}); // bottom, edges 0-5
    for (int i = 0; i < 6; i++)
      pairs.push_back({6 + i, 6 + (i + 1) % 6}); // top, edges 6-11
    for (int i = 0; i < 6; i++)
      pairs.push_back({i, 6 + i}); // uprights, edges 12-17
    red_build_edges(fx, pairs, check);
    EXPECT_EQ(red_build_face(fx, {0, 1, 2, 3, 4, 5}, check), 1);
    for (int i = 0; i < 6; i++)
      EXPECT_EQ(red_build_face(fx, {i, 12 + (i + 1) % 6, 6 + i, 12 + i}, check), 1);
    EXPECT_EQ(red_build_face(fx, {6, 7, 8, 9, 10, 11}, check), 1);
    red_q_plane_all(fx);
    return fx;
  }
};

TEST_F(RedInclGrid, SplitCubeGridPointsLieInExactlyOneRegion)
{
  RedFixture fx = red_build_split_cube(GEO_MODEL, check);
  red_q_plane_all(fx);
  ASSERT_EQ(fx.regions.size(), 2u);
  red_set_regbndbox(GEO);
  // The lower half is the region whose box ends at z = 0.5.
  float box[6];
  sas_region(GET_REGION_BOX, reinterpret_cast<Sas_arg>(fx.regions[0]->a_ptr),
             reinterpret_cast<Sas_arg>(box), 0, 0);
  ASSERT_TRUE(box[5] == 0.5f || box[4] == 0.5f);
  Region *lower = box[5] == 0.5f ? fx.regions[0] : fx.regions[1];
  Region *upper = lower == fx.regions[0] ? fx.regions[1] : fx.regions[0];
  int points = 0;
  grid(0.125f, 0.125f, 0.125f, 0.125f, 7, [&](const GeoPoint &p) {
    if (p.z == 0.5f)
      return;
    points++;
    Region *want = p.z < 0.5f ? lower : upper;
    Region *other = want == lower ? upper : lower;
    EXPECT_EQ(red_i_rinclsn(&p, want), 1) << p.x << " " << p.y << " " << p.z;
    EXPECT_EQ(red_i_rinclsn(&p, other), 0) << p.x << " " << p.y << " " << p.z;
    EXPECT_EQ(located(p), want) << p.x << " " << p.y << " " << p.z;
  });
  EXPECT_EQ(points, 294);
}

TEST_F(RedInclGrid, CubeAndLBlockGridPointsInsideAndOutside)
{
  struct Body {
    const char *what;
    bool l_shape;
  } bodies[] = {{"unit cube", false}, {"L-shaped block", true}};
  for (const Body &b : bodies) {
    SCOPED_TRACE(b.what);
    gbl_vldrreset();
    RedFixture fx = b.l_shape ? l_block() : red_build_cube(GEO_MODEL, check);
    if (!b.l_shape)
      red_q_plane_all(fx);
    ASSERT_EQ(fx.regions.size(), 1u);
    Region *r = fx.regions[0];
    red_set_regbndbox(GEO);
    const float hi = b.l_shape ? 2.0f : 1.0f;
    auto inside = [&](const GeoPoint &p) {
      const bool in_xy =
          b.l_shape ? (p.x > 0 && p.y > 0 && ((p.x < 2 && p.y < 1) || (p.x < 1 && p.y < 2)))
                    : (p.x > 0 && p.x < 1 && p.y > 0 && p.y < 1);
      return in_xy && p.z > 0 && p.z < 1;
    };
    auto on_boundary = [&](const GeoPoint &p) {
      const float eps = 1e-3f;
      for (float dx : {-eps, eps})
        for (float dy : {-eps, eps})
          for (float dz : {-eps, eps})
            if (inside(GeoPoint{p.x + dx, p.y + dy, p.z + dz}) != inside(p))
              return true;
      return false;
    };
    int in = 0, out = 0;
    const int n = static_cast<int>((hi + 1.0f) / 0.25f) + 1;
    grid(-0.5f, -0.5f, -0.5f, 0.25f, n, [&](const GeoPoint &p) {
      if (on_boundary(p))
        return;
      const bool want = inside(p);
      (want ? in : out)++;
      EXPECT_EQ(red_i_rinclsn(&p, r), want ? 1 : 0) << p.x << " " << p.y << " " << p.z;
      EXPECT_EQ(located(p), want ? r : nullptr) << p.x << " " << p.y << " " << p.z;
    });
    EXPECT_GT(in, 0);
    EXPECT_GT(out, 0);
    // Random points, away from the boundary by more than the rounding.
    std::srand(7);
    for (int k = 0; k < 300; k++) {
      auto rnd = [&] { return -0.5f + (hi + 1.0f) * static_cast<float>(std::rand()) / RAND_MAX; };
      const GeoPoint p{rnd(), rnd(), std::fmod(rnd(), 2.0f)};
      if (on_boundary(p))
        continue;
      EXPECT_EQ(red_i_rinclsn(&p, r), inside(p) ? 1 : 0) << p.x << " " << p.y << " " << p.z;
    }
  }
}

} // namespace
