// The modeler's support operations: the four-ray point-in-region test against the exact answer
// on a box, an L-shaped prism and two stacked regions; the crossings of rays through shared
// edges and corners; shell traversal marks; shell relinking; the sector between two edges;
// outside face uses; arc-length re-parameterisation; face reversal and its (u, v); and a
// closed shell of 10^5 faces.

#include "Red/red_sup.h"
#include "Red/red_adj.h"
#include "Red/red_chk.h"
#include "Red/red_config.h"
#include "Red/red_euler.h"
#include "Red/red_incl.h"
#include "Red/red_inq.h"
#include "Red/red_int.h"
#include "Red/red_shell.h"
#include "Red/test/red_build.h"
#include "Red/test/red_check.h"
#include "Red/test/red_plane_fixture.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_init.h"
#include "Sas/sas_sgquery.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

class RedSup : public RedPlaneTest {};

const RedStepCheck kCheck = [](const char *step) { red_plane_check(step); };

Sas_arg
a(const void *p)
{
  return reinterpret_cast<Sas_arg>(p);
}

RedFixture
plane_cube()
{
  RedFixture c = red_build_cube(GEO_MODEL, kCheck);
  red_plane_all(c);
  return c;
}

// The L-shaped prism over [0, 2] x [0, 1] and [0, 1] x [1, 2], z from 0 to 1.
RedFixture
plane_ell()
{
  RedFixture fx = red_build_model(GEO_MODEL);
  const float ring[6][2] = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
  std::vector<float> xyz;
  for (float z : {0.0f, 1.0f})
    for (const auto &p : ring)
      xyz.insert(xyz.end(), {p[0], p[1], z});
  red_build_vertices(fx, xyz, kCheck);
  std::vector<std::pair<int, int>> pairs;
  for (int level = 0; level < 2; level++)
    for (int i = 0; i < 6; i++)
      pairs.push_back({6 * level + i, 6 * level + (i + 1) % 6});
  for (int i = 0; i < 6; i++)
    pairs.push_back({i, i + 6});
  red_build_edges(fx, pairs, kCheck);
  red_build_face(fx, {0, 1, 2, 3, 4, 5}, kCheck);
  for (int i = 0; i < 6; i++)
    red_build_face(fx, {i, 12 + (i + 1) % 6, 6 + i, 12 + i}, kCheck);
  red_build_face(fx, {6, 7, 8, 9, 10, 11}, kCheck);
  red_plane_all(fx);
  return fx;
}

Region *
bounded_side(Face *f, Region *outside)
{
  Region *r1 = nullptr, *r2 = nullptr;
  red_g_rf(f, &r1, &r2);
  return r1 == outside ? r2 : r1;
}

// Every face use of the model has a positive id.
bool
no_marks()
{
  Model *m = red_st.curr_model;
  Face *f = m->mf_ptr;
  do {
    if (f->ffu_ptr->cnt < 0 || f->ffu_ptr->fufu_mate_ptr->cnt < 0)
      return false;
    f = f->f_next;
  } while (f != m->mf_ptr);
  return true;
}

struct Sampled {
  int away = 0, near = 0;
  std::vector<std::string> wrong_away, wrong_near;
};

// Random points in the box lo..hi; `inside` is the exact answer and `gap` the distance to the
// nearest face plane of the solid.
Sampled
sample(Region *r,
       GeoPoint lo,
       GeoPoint hi,
       const std::function<bool(const GeoPoint &)> &inside,
       const std::function<float(const GeoPoint &)> &gap,
       int n,
       unsigned seed)
{
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> ux(lo.x, hi.x), uy(lo.y, hi.y), uz(lo.z, hi.z);
  Sampled s;
  for (int i = 0; i < n; i++) {
    const GeoPoint p{ux(rng), uy(rng), uz(rng)};
    const bool want = inside(p);
    const bool got = red_i_rinclsn(&p, r) == 1;
    const bool is_near = gap(p) < 1e-4f;
    (is_near ? s.near : s.away)++;
    if (got != want) {
      char line[160];
      snprintf(line, sizeof line, "(%.6f, %.6f, %.6f) inside %d answered %d", p.x, p.y, p.z, want,
               got);
      (is_near ? s.wrong_near : s.wrong_away).push_back(line);
    }
  }
  return s;
}

float
box_gap(const GeoPoint &p, GeoPoint lo, GeoPoint hi)
{
  return std::min({std::fabs(p.x - lo.x), std::fabs(p.x - hi.x), std::fabs(p.y - lo.y),
                   std::fabs(p.y - hi.y), std::fabs(p.z - lo.z), std::fabs(p.z - hi.z)});
}

} // namespace

// ---- Point in region ----

TEST_F(RedSup, RegionBoxesEncloseTheirFaces)
{
  RedFixture s = red_build_split_cube(GEO_MODEL, kCheck);
  red_plane_all(s);
  for (Region *r : s.regions) {
    float box[6];
    sas_region(GET_REGION_BOX, a(r->a_ptr), a(box), 0, 0);
    EXPECT_NEAR(box[0], 0.0f, 1e-6f);
    EXPECT_NEAR(box[1], 1.0f, 1e-6f);
    EXPECT_NEAR(box[5] - box[4], 0.5f, 1e-6f) << "each region is one storey";
  }
  float outer[6] = {7, 7, 7, 7, 7, 7};
  sas_region(GET_REGION_BOX, a(s.outside->a_ptr), a(outer), 0, 0);
  EXPECT_EQ(outer[0], 0.0f) << "the free region keeps the box it was made with";
}

TEST_F(RedSup, RaysThroughSharedEdgesAndCornersCountOnce)
{
  RedFixture c = plane_cube();
  Region *ball = c.regions[0];
  Shell *s = ball->rs_ptr;
  // A ray is counted on its side of negative line parameters: from the point against e.
  struct Case {
    const char *what;
    GeoPoint from, dir;
    int crossings;
  };
  const Case cases[] = {
      {"from the centre through a face", {0.5f, 0.5f, 0.5f}, {-1, 0, 0}, 1},
      {"from the centre through a vertical edge", {0.5f, 0.5f, 0.5f}, {-1, -1, 0}, 1},
      {"from the centre through a corner", {0.5f, 0.5f, 0.5f}, {-1, -1, -1}, 1},
      {"from outside through two opposite faces", {2.0f, 0.5f, 0.5f}, {1, 0, 0}, 2},
      {"from outside, missing", {2.0f, 2.0f, 0.5f}, {1, 0, 0}, 0},
  };
  for (const Case &k : cases) {
    const GeoLine line{k.from, k.dir};
    EXPECT_EQ(red_i_sinclsn(&line, s), k.crossings) << k.what;
  }
  const GeoPoint in{0.5f, 0.5f, 0.5f}, out{1.5f, 0.5f, 0.5f};
  EXPECT_EQ(red_i_rinclsn(&in, ball), 1);
  EXPECT_EQ(red_i_rinclsn(&out, ball), 0);
  // The diagonal ray from a point inside leaves through the vertical edge at x = y = 1.
  const GeoPoint diag{1.0f - 0.3f * 0.7071f, 1.0f - 0.3f * 0.7071f, 0.5f - 0.3f * 0.05f};
  EXPECT_EQ(red_i_rinclsn(&diag, ball), 1);
  // The shared region locators answer with the same test.
  float xyz[3] = {0.5f, 0.5f, 0.5f};
  Region *found = nullptr;
  EXPECT_EQ(red_chk_region(xyz, &found), 1);
  EXPECT_EQ(found, ball);
  EXPECT_EQ(red_chk_cur_region(xyz, ball), 1);
  red_plane_check("ray tests");
}

TEST_F(RedSup, PointInRegionAgreesWithTheExactAnswer)
{
  struct Model {
    const char *what;
    std::function<RedFixture()> build;
    std::function<Region *(RedFixture &)> region;
    std::function<bool(const GeoPoint &)> inside;
    std::function<float(const GeoPoint &)> gap;
  };
  const GeoPoint o{0, 0, 0}, one{1, 1, 1};
  const Model models[] = {
      {"box", plane_cube, [](RedFixture &f) { return f.regions[0]; },
       [&](const GeoPoint &p) {
         return box_gap(p, o, one) > 0 && p.x > 0 && p.x < 1 && p.y > 0 && p.y < 1 && p.z > 0 &&
                p.z < 1;
       },
       [&](const GeoPoint &p) { return box_gap(p, o, one); }},
      {"L-shaped prism", plane_ell, [](RedFixture &f) { return f.regions[0]; },
       [](const GeoPoint &p) {
         const bool in_z = p.z > 0 && p.z < 1;
         const bool arm1 = p.x > 0 && p.x < 2 && p.y > 0 && p.y < 1;
         const bool arm2 = p.x > 0 && p.x < 1 && p.y > 0 && p.y < 2;
         return in_z && (arm1 || arm2);
       },
       [](const GeoPoint &p) {
         return std::min({std::fabs(p.x), std::fabs(p.x - 1), std::fabs(p.x - 2), std::fabs(p.y),
                          std::fabs(p.y - 1), std::fabs(p.y - 2), std::fabs(p.z),
                          std::fabs(p.z - 1)});
       }},
      {"lower of two stacked regions",
       [] {
         RedFixture f = red_build_split_cube(GEO_MODEL, kCheck);
         red_plane_all(f);
         return f;
       },
       [](RedFixture &f) { return bounded_side(f.f[0], f.outside); },
       [&](const GeoPoint &p) {
         return p.x > 0 && p.x < 1 && p.y > 0 && p.y < 1 && p.z > 0 && p.z < 0.5f;
       },
       [&](const GeoPoint &p) { return std::min(box_gap(p, o, one), std::fabs(p.z - 0.5f)); }},
  };
  for (const Model &m : models) {
    RedFixture fx = m.build();
    Region *r = m.region(fx);
    const Sampled s =
        sample(r, {-0.5f, -0.5f, -0.5f}, {2.5f, 2.5f, 1.5f}, m.inside, m.gap, 10000, 17u);
    EXPECT_GT(s.away, 9000) << m.what;
    for (const std::string &w : s.wrong_away)
      ADD_FAILURE() << m.what << ": " << w;
    // Within rounding of a face plane a ray may count a face it only grazes (a face's hit test
    // accepts hits within its boundary tolerance), and the faces a ray meets that touch one
    // another merge into one crossing: a point 1e-5 above the prism's top sees its y ray cross
    // the grazed side y = 0 once, and its diagonal ray enter through the top and leave through
    // a side that touches the top, also once; two odd rays of four call it inside. Such
    // disagreements are listed here; none may lie farther out.
    for (const std::string &w : s.wrong_near)
      printf("near the boundary of the %s: %s\n", m.what, w.c_str());
    red_plane_check(m.what);
    sas_init();
  }
}

// ---- Shell traversal ----

TEST_F(RedSup, TraversalMarksAreRestoredOnEveryPath)
{
  // An open box: the face uses of both sides are joined round the rim.
  RedFixture b = red_build_model(GEO_MODEL);
  red_build_vertices(b, {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0, 1, 1, 0, 1, 1, 1, 1, 0, 1, 1},
                     kCheck);
  red_build_edges(b,
                  {{0, 1},
                   {1, 2},
                   {2, 3},
                   {3, 0},
                   {4, 5},
                   {5, 6},
                   {6, 7},
                   {7, 4},
                   {0, 4},
                   {1, 5},
                   {2, 6},
                   {3, 7}},
                  kCheck);
  red_build_face(b, {0, 1, 2, 3}, kCheck);
  red_build_face(b, {0, 9, 4, 8}, kCheck);
  red_build_face(b, {1, 10, 5, 9}, kCheck);
  red_build_face(b, {2, 11, 6, 10}, kCheck);
  red_build_face(b, {3, 8, 7, 11}, kCheck);
  ASSERT_TRUE(b.regions.empty());
  // Without a shell to restore, every use the flood reached gets its id back.
  EXPECT_EQ(red_i_enclose(b.f[2], nullptr), 0);
  EXPECT_TRUE(no_marks());
  Shell *s = b.f[0]->ffu_ptr->fus_ptr;
  EXPECT_EQ(red_i_enclose(b.f[2], s), 0);
  EXPECT_TRUE(no_marks());
  red_plane_check("refused enclosure");

  // The closing face: the flood does not reach the mate, and the ring is then rebuilt.
  red_build_face(b, {4, 5, 6, 7}, kCheck);
  ASSERT_EQ(b.regions.size(), 1u);
  red_plane_check("closed box");
  Faceuse *inner = b.f[0]->ffu_ptr;
  Shell *si = inner->fus_ptr;
  // Unmarked, then marked before: both leave every id positive and the ring complete.
  red_fill_shell_fu(inner, si);
  EXPECT_TRUE(no_marks());
  int n = 0;
  red_g_nfus(si, &n);
  EXPECT_EQ(n, 6);
  red_traverse_fu_shell(inner, nullptr, 1);
  red_fill_shell_fu(inner, si);
  EXPECT_TRUE(no_marks());
  red_g_nfus(si, &n);
  EXPECT_EQ(n, 6);
  red_plane_check("rebuilt ring");
}

// ---- Shell relinking ----

TEST_F(RedSup, RelinkingLeavesVertexAndWireShells)
{
  RedFixture s = red_build_split_cube(GEO_MODEL, kCheck);
  red_plane_all(s);
  Region *lower = bounded_side(s.f[0], s.outside);
  Region *upper = lower == s.regions[0] ? s.regions[1] : s.regions[0];
  // A wire edge and a lone vertex inside the upper storey, moved into the lower region.
  red_build_vertices(s, {0.5f, 0.5f, 0.7f, 0.6f, 0.5f, 0.7f, 0.5f, 0.5f, 0.8f}, kCheck);
  red_build_edges(s, {{12, 13}}, kCheck);
  Shell *wire = s.e.back()->eeu_ptr->up.eus_ptr;
  Shell *lone = s.v[14]->vvu_ptr->up.vus_ptr;
  red_smove(wire, lower);
  red_smove(lone, lower);
  Shell *keep = s.f[0]->ffu_ptr->fus_ptr->sr_ptr == lower ? s.f[0]->ffu_ptr->fus_ptr
                                                          : s.f[0]->ffu_ptr->fufu_mate_ptr->fus_ptr;
  Shell *news = upper->rs_ptr;
  red_chglkshells(lower, upper, keep, news);
  EXPECT_EQ(wire->sr_ptr, lower);
  EXPECT_EQ(lone->sr_ptr, lower);
  red_plane_check("relinking");
  // The new storey's shell faces into its volume as seen from the lower region's box: the
  // orientation test answers for a shell of face uses only.
  EXPECT_EQ(red_i_revshell(wire, lower), 0);
}

// ---- Sectors, outside uses, parameters and reversal ----

TEST_F(RedSup, SectorBetweenTwoEdgesAtAVertex)
{
  RedFixture c = plane_cube();
  // At vertex 0: bottom edge 0 (to 1), bottom edge 3 (from 3), vertical 8 (to 4).
  Vertex *v = nullptr;
  int n = 0;
  Edgeuse *eu = nullptr;
  int best = 99;
  for (Orient side : {SAME, OPPOSITE, OUTSIDE, INSIDE, UNSPECIFIED})
    if (red_i_manifsector(c.e[0], c.e[3], side, &v, &n, &eu)) {
      EXPECT_EQ(v, c.v[0]);
      EXPECT_EQ(eu->eue_ptr, c.e[3]);
      best = std::min(best, n);
    }
  EXPECT_LE(best, 2) << "one face between two edges of one face, two the other way round";

  red_build_edges(c, {{0, 1}}, kCheck);
  EXPECT_EQ(red_plane_stdout(
                [&] { EXPECT_EQ(red_i_manifsector(c.e[0], c.e.back(), SAME, &v, &n, &eu), 0); }),
            "\n\n\tEDGES OVERLAP in red_i_manifsector.\n");
  EXPECT_EQ(red_i_manifsector(c.e[0], c.e[6], SAME, &v, &n, &eu), 0) << "no common vertex";
}

TEST_F(RedSup, OutsideUsesFaceTheFreeRegion)
{
  RedFixture c = plane_cube();
  Region *outside = c.outside;
  auto outer_use = [&](Face *f) {
    Faceuse *fu = f->ffu_ptr;
    return fu->fus_ptr->sr_ptr == outside ? fu : fu->fufu_mate_ptr;
  };
  // Half the faces show their first use outwards, half their second; one is left unspecified.
  for (size_t i = 0; i < c.f.size(); i++) {
    Faceuse *out = outer_use(c.f[i]);
    out->orientation = i == 5 ? UNSPECIFIED : i % 2 ? OPPOSITE : SAME;
    out->fufu_mate_ptr->orientation = i == 5 ? UNSPECIFIED : i % 2 ? SAME : OPPOSITE;
  }
  const Faceuse *first_of_1 = c.f[1]->ffu_ptr;
  const Faceuse *first_of_0 = c.f[0]->ffu_ptr;
  EXPECT_EQ(red_sup_HierSetOutsideFU(), 1);
  red_plane_check("outside uses");
  for (size_t i = 0; i < 5; i++) {
    EXPECT_EQ(outer_use(c.f[i])->orientation, OUTSIDE) << i;
    EXPECT_EQ(outer_use(c.f[i])->fufu_mate_ptr->orientation, INSIDE) << i;
  }
  EXPECT_EQ(outer_use(c.f[5])->orientation, UNSPECIFIED) << "other uses stay";
  EXPECT_EQ(c.f[1]->ffu_ptr, first_of_1) << "no face reversed";

  // The full form reverses a face whose outer use was OPPOSITE before marking it.
  for (size_t i = 0; i < c.f.size(); i++) {
    Faceuse *out = outer_use(c.f[i]);
    out->orientation = i % 2 ? OPPOSITE : SAME;
    out->fufu_mate_ptr->orientation = i % 2 ? SAME : OPPOSITE;
  }
  const Faceuse *first_before = c.f[1]->ffu_ptr;
  EXPECT_EQ(red_sup_SetOutsideFU(), 1);
  red_plane_check("outside uses, faces reversed");
  for (Face *f : c.f) {
    EXPECT_EQ(outer_use(f)->orientation, OUTSIDE);
    EXPECT_EQ(outer_use(f)->fufu_mate_ptr->orientation, INSIDE);
  }
  EXPECT_NE(c.f[1]->ffu_ptr, first_before) << "the face of an OPPOSITE outer use was reversed";
  EXPECT_EQ(c.f[0]->ffu_ptr, first_of_0) << "a SAME one was not";
}

TEST_F(RedSup, ArcLengthCurveOfTwoPoints)
{
  RedFixture c = plane_cube();
  Edge *e = c.e[0];
  ASSERT_EQ(red_reparm_spl(e, 2), 1);
  EXPECT_EQ(reinterpret_cast<Edge_attrib *>(e->a_ptr)->geo_type, BSPL_EDGE);
  float lo = 0, hi = 0;
  ASSERT_TRUE(segEdgeParBox(e, &lo, &hi));
  GeoPoint p0, p1;
  GeoPointPar t0 = lo, t1 = hi;
  segPtAtPar(e, &t0, &p0);
  segPtAtPar(e, &t1, &p1);
  const GeoPoint v0 = red_plane_xyz(c.v[0]), v1 = red_plane_xyz(c.v[1]);
  EXPECT_NEAR(GeoDist(&p0, &v0), 0.0f, 1e-5f);
  EXPECT_NEAR(GeoDist(&p1, &v1), 0.0f, 1e-5f);
  EXPECT_NEAR(segLength(e), 1.0f, 1e-4f);
  EXPECT_EQ(red_reparm_spl(e, 1), 0) << "one point is no curve";
  red_plane_check("re-parameterised edge");

  // The curve copied onto another edge, that edge's uses reversed.
  Edge *other = c.e[2];
  Edgeuse *entry = other->eeu_ptr;
  const Orient before = entry->orientation;
  ASSERT_EQ(red_CopyEdgeGeometry(e, 1, other), 1);
  EXPECT_EQ(reinterpret_cast<Edge_attrib *>(other->a_ptr)->geo_type, BSPL_EDGE);
  EXPECT_NE(entry->orientation, before);
  red_plane_check("copied edge geometry");
}

TEST_F(RedSup, BsplineEdgeAgainstItsFaceTakesTheFacesDescription)
{
  RedFixture c = plane_cube();
  Edge *e = c.e[0]; // from (0,0,0) to (1,0,0)
  e->eeu_ptr->orientation = SAME;
  e->eeu_ptr->eueu_mate_ptr->orientation = OPPOSITE;
  auto curve = [&](bool forwards) {
    std::vector<float> pts;
    for (int i = 0; i <= 4; i++) {
      const float x = static_cast<float>(forwards ? i : 4 - i) / 4.0f;
      pts.insert(pts.end(), {x, 0.0f, 0.0f});
    }
    Intrp_pts ip{4, 0, pts.data()};
    sas_edge(SET_E_GEOTYPE, a(e->a_ptr), BSPL_EDGE, a(&ip), 0);
    return reinterpret_cast<Edge_attrib *>(e->a_ptr)->geo_ptr;
  };
  sas_geo_vertex(SET_SPLIT_GV, a(c.v[0]->a_ptr), a(c.e[0]), a(c.e[3]), 0);
  Egeomdesc_attr *along = curve(true);
  ASSERT_EQ(red_rev_edge_geom(e), 1);
  EXPECT_EQ(reinterpret_cast<Edge_attrib *>(e->a_ptr)->geo_ptr, along) << "runs with its face";
  EXPECT_FALSE(sas_geo_vertex(TST_SPLIT_GV, a(c.v[0]->a_ptr), 0, 0, 0)) << "marks cleared";
  Egeomdesc_attr *against = curve(false);
  ASSERT_EQ(red_rev_edge_geom(e), 1);
  EXPECT_NE(reinterpret_cast<Edge_attrib *>(e->a_ptr)->geo_ptr, against) << "replaced";
  // The new curve runs from the first vertex to the second.
  float lo = 0, hi = 0;
  ASSERT_TRUE(segEdgeParBox(e, &lo, &hi));
  GeoPoint start;
  GeoPointPar t = lo;
  segPtAtPar(e, &t, &start);
  EXPECT_NEAR(start.x, 0.0f, 1e-4f);
  red_plane_check("edge geometry reversed");
}

TEST_F(RedSup, FaceAloneOnItsSurface)
{
  RedFixture c = plane_cube();
  Edge *e = c.e[5];
  EXPECT_EQ(red_i_surfface(c.f[0], &e), 1);
  EXPECT_EQ(e, nullptr);
  // The front face takes the bottom's plane: they meet at edge 0.
  sas_face(CPY_F_GEOTYPE, a(c.f[1]->a_ptr), a(c.f[0]->a_ptr), 0, 0);
  EXPECT_EQ(red_i_surfface(c.f[0], &e), 0);
  EXPECT_EQ(e, c.e[0]);
}

TEST_F(RedSup, ReversingFacesAndTheirParameters)
{
  RedFixture c = plane_cube();
  // The bottom face's corners sit on its box: u = u_min moves to u_max and back, v stays.
  Face *f = c.f[0];
  float box[4];
  sas_face(GET_FACE_BOX, a(f->a_ptr), a(box), 0, 0);
  Map_pnt before[4] = {}, after[4] = {};
  for (int i = 0; i < 4; i++)
    red_GetUVCoords_VonF(c.v[static_cast<size_t>(i)], f, &before[i]);
  red_reset_uvcoords(f);
  for (int i = 0; i < 4; i++) {
    red_GetUVCoords_VonF(c.v[static_cast<size_t>(i)], f, &after[i]);
    const float want = before[i].u == box[0] ? box[1] : box[0];
    EXPECT_EQ(after[i].u, want) << i;
    EXPECT_EQ(after[i].v, before[i].v) << i;
  }
  red_plane_check("reset parameters");

  // A face that shares its descriptor with another is refused by its index.
  sas_face(CPY_F_GEOTYPE, a(c.f[1]->a_ptr), a(c.f[3]->a_ptr), 0, 0);
  const Orient first = c.f[1]->ffu_ptr->orientation;
  FaceData picked[2] = {{c.f[1], GEO}, {c.f[5], GEO}};
  gblFaceCollection col{2, picked};
  EXPECT_EQ(red_plane_stdout([&] { EXPECT_EQ(red_rev_face(&col), 1); }),
            "Multiple faces use surface 0; geometry NOT reversed.\n");
  EXPECT_EQ(c.f[1]->ffu_ptr->orientation, first);
  red_plane_check("reversed faces");
}

// ---- A large closed shell ----

TEST_F(RedSup, LargeShellIsTraversedAndPointTestedIteratively)
{
  // 12 * 92^2 = 101,568 triangles on the unit sphere.
  RedFixture ball = red_plane_sphere(92);
  ASSERT_EQ(ball.f.size(), 101568u);
  ASSERT_EQ(ball.regions.size(), 1u);
  Shell *s = ball.f[0]->ffu_ptr->fus_ptr;
  Faceuse *fu = ball.f[0]->ffu_ptr;
  red_fill_shell_fu(fu, s);
  int n = 0;
  red_g_nfus(s, &n);
  EXPECT_EQ(n, 101568);
  EXPECT_TRUE(no_marks());
  Region *r = ball.regions[0];
  const GeoPoint in{0.1f, -0.2f, 0.3f}, out{1.2f, 0.1f, 0.1f};
  EXPECT_EQ(red_i_rinclsn(&in, r), 1);
  EXPECT_EQ(red_i_rinclsn(&out, r), 0);
  EXPECT_EQ(red_check_report_only(RED_CHECK_RINGS | RED_CHECK_IDS), "");
}
