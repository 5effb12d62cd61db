// Wing edges and faces, right and left faces on a surface, sides of a face, manifold sectors
// and the choice of crack copies, on a lamina square, the split cube and crack pairs.

#include "Red/red_wing.h"
#include "Red/red_adj.h"
#include "Red/red_euler.h"
#include "Red/test/red_crack_fixture.h"
#include "Red/test/red_query_fixture.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_fraccode.h"

namespace {

class RedWing : public RedQueryTest {
protected:
  static GeoSurfPar xy(const GeoPoint &p)
  {
    return GeoSurfPar{p.x, p.y};
  }
  // The use of v on the face use fu (the tail of one of its loop's edge uses).
  static Edgeuse *leaving(Faceuse *fu, Vertex *v)
  {
    Edgeuse *eu0 = fu->fulu_ptr->dwn.lueu_ptr, *eu = eu0;
    do {
      if (eu->euvu_ptr->vuv_ptr == v)
        return eu;
      eu = eu->fwd.lueu_cw;
    } while (eu != eu0);
    return nullptr;
  }
};

TEST_F(RedWing, WingEdgeAtACornerOfTheSquare)
{
  RedFixture fx = red_build_square(GEO_MODEL, check);
  Face *f = fx.f[0];
  red_q_plane_face(f, xy);
  Vertex *v0 = fx.v[0];
  for (Faceuse *fu : {f->ffu_ptr, f->ffu_ptr->fufu_mate_ptr}) {
    Edgeuse *out = leaving(fu, v0);
    ASSERT_NE(out, nullptr);
    Map_pnt m = red_q_map(f, 0.5f, 0.5f, 0.01f);
    for (Direction dir : {CW, CCW}) {
      Edge *e = nullptr;
      Edgeuse *eu = nullptr;
      Loop *l = nullptr;
      ASSERT_EQ(red_chk_ewing(v0, f, fu->orientation, dir, &m, &e, &eu, &l), 1);
      Edgeuse *want = dir == CW ? out : out->bck.lueu_ccw;
      EXPECT_EQ(eu, want) << "dir " << dir;
      EXPECT_EQ(e, want->eue_ptr);
      EXPECT_EQ(l, f->ffu_ptr->fulu_ptr->lul_ptr);
    }
  }
  // No use of the face has this orientation: 1, nothing found.
  Map_pnt m = red_q_map(f, 0.5f, 0.5f, 0.01f);
  Edge *e = nullptr;
  Edgeuse *eu = nullptr;
  Loop *l = nullptr;
  EXPECT_EQ(red_chk_ewing(v0, f, INSIDE, CW, &m, &e, &eu, &l), 1);
  EXPECT_EQ(eu, nullptr);
  // Too close to the vertex, and a vertex not on the face.
  Map_pnt at = red_q_map(f, 0.000001f, 0, 0.01f);
  EXPECT_EQ(red_chk_ewing(v0, f, SAME, CW, &at, &e, &eu, &l), 0);
  Shell *s = nullptr;
  Vertex *lone = nullptr;
  ASSERT_EQ(red_m_sv(fx.outside, &s, &lone), 1);
  EXPECT_EQ(red_chk_ewing(lone, f, SAME, CW, &m, &e, &eu, &l), 0);
  // A lone vertex loop of the face has no wing, only its loop.
  Vertex *vl = nullptr;
  Loop *newl = nullptr;
  ASSERT_EQ(red_m_vl(f, &vl, &newl), 1);
  l = nullptr;
  EXPECT_EQ(red_chk_ewing(vl, f, SAME, CW, &m, &e, &eu, &l), 1);
  EXPECT_EQ(l, newl);
  EXPECT_EQ(e, nullptr);
}

TEST_F(RedWing, WingFaceInTheFanOfThreeFacesByConstructionNormal)
{
  RedFixture fx = red_build_split_cube(GEO_MODEL, check);
  red_q_plane_all(fx);
  ASSERT_EQ(fx.regions.size(), 2u);
  Edge *e = fx.e[4]; // (0,0,0.5) to (1,0,0.5): lower front, upper front and middle faces
  Vertex *tail = fx.v[4];
  Region *lower = nullptr;
  for (Region *r : fx.regions) { // the region that the bottom face bounds
    Faceuse *fu = fx.f[0]->ffu_ptr;
    if (fu->fus_ptr->sr_ptr == r || fu->fufu_mate_ptr->fus_ptr->sr_ptr == r)
      lower = r;
  }
  ASSERT_NE(lower, nullptr);
  for (int k = 0; k < 2; k++) {
    float n[3] = {0, k ? -1.0f : 1.0f, k ? -1.0f : 1.0f};
    Face *f = nullptr;
    Orient side = UNSPECIFIED;
    Shell *s = nullptr;
    ASSERT_EQ(red_chk_fwing(e, tail, n, lower, &f, &side, &s), 1);
    EXPECT_TRUE(f == fx.f[1] || f == fx.f[10]) << "a face bounding the lower region";
    EXPECT_EQ(s->sr_ptr, lower);
  }
  float along[3] = {1, 0, 0};
  Face *f = nullptr;
  Orient side;
  Shell *s = nullptr;
  EXPECT_EQ(red_chk_fwing(e, tail, along, lower, &f, &side, &s), 0);
  float n[3] = {0, 1, 1};
  EXPECT_EQ(red_chk_fwing(fx.e[0], fx.v[0], n,
                          fx.regions[0] == lower ? fx.regions[1] : fx.regions[0], &f, &side, &s),
            0)
      << "the bottom edge does not reach the upper region";
  // A wire edge of a shell of the region.
  Edge *wire = nullptr;
  Vertex *nv = nullptr;
  ASSERT_EQ(red_m_ev(fx.v[0], fx.outside, &wire, &nv), 1);
  ASSERT_EQ(red_chk_fwing(wire, fx.v[0], n, fx.outside, &f, &side, &s), 1);
  EXPECT_EQ(side, UNSPECIFIED);
  EXPECT_EQ(s, wire->eeu_ptr->up.eus_ptr);
  EXPECT_EQ(f, nullptr);
}

TEST_F(RedWing, RightAndLeftFacesSidesAndSectors)
{
  RedFixture fx = red_build_square(GEO_MODEL, check);
  Face *f = fx.f[0];
  red_q_plane_face(f, xy);
  Edge *e0 = fx.e[0];
  Face *rf, *lf;
  Loop *rl, *ll;
  ASSERT_EQ(red_chk_surffe(e0, f, SAME, fx.v[0], &rf, &lf, &rl, &ll), 1);
  const bool right_from_v0 = rf == f;
  ASSERT_EQ(red_chk_surffe(e0, f, SAME, fx.v[1], &rf, &lf, &rl, &ll), 1);
  EXPECT_EQ(rf == f, !right_from_v0) << "the other end turns right into left";
  EXPECT_EQ(lf == f, right_from_v0);
  ASSERT_EQ(red_chk_surffe(e0, f, SAME, nullptr, &rf, &lf, &rl, &ll), 1);
  EXPECT_EQ(rf, f);
  EXPECT_EQ(lf, nullptr);

  Faceuse *above = nullptr, *below = nullptr, *on = f->ffu_ptr;
  const GeoPoint up{0.5f, 0.5f, 1}, down{0.5f, 0.5f, -1}, level{0.5f, 0.5f, 0};
  ASSERT_EQ(red_chk_fuptside(&up, f, &above), 1);
  ASSERT_EQ(red_chk_fuptside(&down, f, &below), 1);
  EXPECT_NE(above, below);
  EXPECT_EQ(above->fufu_mate_ptr, below);
  EXPECT_EQ(red_chk_fuptside(&level, f, &on), 0);
  EXPECT_EQ(on, nullptr);

  // e0 (v0 v1) and e3 (v3 v0) meet at v0 within the one face.
  Edge *e3 = fx.e[3];
  Vertex *common = nullptr;
  int n = 0;
  Edgeuse *eu = nullptr;
  int sides = 0;
  for (Orient o : {SAME, OPPOSITE})
    if (red_i_manifsector(e0, e3, f, o, &common, &n, &eu)) {
      sides++;
      EXPECT_EQ(common, fx.v[0]);
      EXPECT_EQ(n, 1);
      EXPECT_EQ(eu->eue_ptr, e0);
    }
  EXPECT_GE(sides, 1);
  EXPECT_EQ(red_i_manifsector(e0, e0, f, SAME, &common, &n, &eu), 0) << "same two ends";
  EXPECT_EQ(red_i_manifsector(e0, fx.e[2], f, SAME, &common, &n, &eu), 0) << "no common end";
  Edge *e1 = nullptr, *e2 = nullptr;
  Face *f1 = nullptr;
  Orient side = UNSPECIFIED;
  ASSERT_EQ(red_chk_manifsector(e0, fx.e[1], e3, &e1, &e2, &f1, &side), 1);
  EXPECT_EQ(e1, e0);
  EXPECT_EQ(e2, e3);
  EXPECT_EQ(f1, f);
}

TEST_F(RedWing, SectorSweepStopsAfterAFullTurn)
{
  RedFixture fx = red_build_tetrahedron(GEO_MODEL, check);
  Edge *wire = nullptr;
  Vertex *nv = nullptr;
  ASSERT_EQ(red_m_ev(fx.v[0], fx.outside, &wire, &nv), 1);
  Vertex *common = nullptr;
  int n = 0;
  Edgeuse *eu = nullptr;
  for (Orient o : {UNSPECIFIED, SAME, OPPOSITE})
    EXPECT_EQ(red_i_manifsector(fx.e[0], wire, nullptr, o, &common, &n, &eu), 0);
  // Faces without orientation are refused by the boundary form.
  Edge *e1, *e2;
  Face *f1;
  Orient side;
  EXPECT_EQ(red_chk_manifsector(fx.e[0], fx.e[2], fx.e[3], &e1, &e2, &f1, &side), 0);
}

TEST_F(RedWing, CrackCopiesOfVerticesAndEdges)
{
  RedCrackPair cp = red_build_crack_pair(GEO_MODEL, true, check);
  // Each vertex is mated with the copy at the same point.
  ASSERT_EQ(cp.main_v.size(), cp.other_v.size());
  for (size_t i = 0; i < cp.main_v.size(); i++) {
    GeoPoint pm{}, po{};
    sas_vertex(GET_XYZ, reinterpret_cast<intptr_t>(cp.main_v[i]->a_ptr),
               reinterpret_cast<intptr_t>(&pm), 0, 0);
    sas_vertex(GET_XYZ, reinterpret_cast<intptr_t>(cp.other_v[i]->a_ptr),
               reinterpret_cast<intptr_t>(&po), 0, 0);
    EXPECT_TRUE(pm.x == po.x && pm.y == po.y && pm.z == po.z) << i;
  }
  // Each edge is mated with the copy between the same two points.
  const size_t n = cp.other_v.size();
  for (size_t i = 0; i < n; i++) {
    const Edgeuse *eu = cp.other_e[i]->eeu_ptr;
    const Vertex *a = eu->euvu_ptr->vuv_ptr, *b = eu->eueu_mate_ptr->euvu_ptr->vuv_ptr;
    const Vertex *c = cp.other_v[i], *d = cp.other_v[(i + 1) % n];
    EXPECT_TRUE((a == c && b == d) || (a == d && b == c)) << i;
  }
  red_q_plane_face(cp.main_f, xy);
  red_q_plane_face(cp.other_f, xy);
  Map_pnt m = red_q_map(cp.other_f, 0.5f, 0.5f, 0.01f);
  // The main vertex is not on the other face, its mate is: the mate is chosen.
  Vertex *v = cp.main_v[0];
  EXPECT_EQ(red_chk_vcrkside(&v, cp.other_f, &m), 1);
  EXPECT_EQ(v, cp.other_v[0]);
  v = cp.main_v[0];
  EXPECT_EQ(red_chk_vcrkside(&v, cp.main_f, &m), 1);
  EXPECT_EQ(v, cp.main_v[0]);

  // An open crack boundary edge finds its right face across on the copy.
  sas_SetDCedge(cp.main_e[0], eOpenBdry);
  int found = 0;
  for (Orient o :
       {cp.other_f->ffu_ptr->orientation, cp.other_f->ffu_ptr->fufu_mate_ptr->orientation}) {
    Edge *e = cp.main_e[0];
    Vertex *tail = cp.main_v[0];
    Face *rf = nullptr;
    Loop *rl = nullptr;
    if (red_chk_ecrkside(&e, cp.other_f, o, &tail, &rf, &rl)) {
      found++;
      EXPECT_EQ(e, cp.other_e[0]);
      EXPECT_EQ(tail, cp.other_v[0]);
      EXPECT_EQ(rf, cp.other_f);
    }
  }
  EXPECT_EQ(found, 1) << "one side of the copy has it on the right";
}

TEST_F(RedWing, MeshCrackSideWithoutNodeNormalsIsUndecided)
{
  RedCrackPair cp = red_build_crack_pair(MSH_MODEL, true, check);
  const GeoPoint above{0.5f, 0.5f, 1};
  Vertex *v = cp.main_v[0];
  EXPECT_EQ(red_chk_vmshcrkside(&above, &v), 0);
  EXPECT_EQ(v, cp.main_v[0]);
  Face *f = cp.main_f;
  EXPECT_EQ(red_chk_fmshcrkside(&above, &f), 0);
  EXPECT_EQ(f, cp.main_f);
  // Without crack faces around it the vertex stays as it is.
  SetUp();
  RedFixture fx = red_build_cube(MSH_MODEL, check);
  v = fx.v[0];
  EXPECT_EQ(red_chk_vmshcrkside(&above, &v), 1);
  EXPECT_EQ(v, fx.v[0]);
}

} // namespace
