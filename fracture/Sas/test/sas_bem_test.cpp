// Boundary-element support: sub-domain numbering on a cut cube, the sub-domains and crack codes
// beside a mesh face, and the surface elements against analytic values.

#include "Sas/sas_bem.h"

#include "Elc/elc_defs.h"
#include "Red/red_adj.h"
#include "Red/test/red_build.h"
#include "Red/test/red_check.h"
#include "Sas/sas_init.h"
#include "Sas/test/sas_test_util.h"

#include <cmath>
#include <vector>

namespace {

void
no_check(const char *)
{}

// The free region's face uses point out of the model, their mates in.
void
orient_outside(Region *free_region)
{
  Shell *s = free_region->rs_ptr;
  Faceuse *fu0 = s->dwn.sfu_ptr, *fu = fu0;
  do {
    fu->orientation = OUTSIDE;
    fu->fufu_mate_ptr->orientation = INSIDE;
    fu = fu->sfu_next;
  } while (fu != fu0);
}

class SasBem : public SasTest {
protected:
  void SetUp() override
  {
    SasTest::SetUp();
    sas_init();
  }
};

// The cut cube at SDM and at MSH, the MSH regions linked up to the SDM ones through SDV and
// SRG region records of their own.
struct TwoLevels {
  RedFixture sdm, msh;
};

TwoLevels
two_levels(void)
{
  TwoLevels t;
  t.sdm = red_build_split_cube(SDM_MODEL, no_check);
  orient_outside(t.sdm.outside);
  t.msh = red_build_split_cube(MSH_MODEL, no_check);
  orient_outside(t.msh.outside);
  std::vector<Region *> sdm_regions = {t.sdm.outside, t.sdm.regions[0], t.sdm.regions[1]};
  std::vector<Region *> msh_regions = {t.msh.outside, t.msh.regions[0], t.msh.regions[1]};
  for (size_t i = 0; i < 3; i++) {
    Region *srg = new_region(), *sdv = new_region();
    send(sas_region, MAKE_SRG_REGION, srg->a_ptr);
    send(sas_region, MAKE_SDV_REGION, sdv->a_ptr);
    send(sas_srg_region, SET_S_D_PTR, srg->a_ptr, arg(sdm_regions[i]));
    send(sas_sdv_region, SET_V_S_PTR, sdv->a_ptr, arg(srg));
    send(sas_msh_region, SET_M_V_PTR, msh_regions[i]->a_ptr, arg(sdv));
  }
  return t;
}

int
domain(Region *r)
{
  return static_cast<int>(num(send(sas_sdm_region, GET_BEMDOMAIN_NUM, r->a_ptr)));
}

TEST_F(SasBem, InteriorSubdomainsAreNumberedInRingOrder)
{
  TwoLevels t = two_levels();
  send(sas_sdm_region, SET_BEMDOMAIN_NUM, t.sdm.outside->a_ptr, 7);
  red_setmodel(MSH_MODEL);
  EXPECT_EQ(sas_tul_NumbRegions(), 2);
  // The current model is kept.
  Model *m = nullptr;
  red_getcurrmodel(&m);
  EXPECT_EQ(m, t.msh.m);
  EXPECT_EQ(domain(t.sdm.outside), 0);
  EXPECT_EQ(domain(t.sdm.regions[0]), 1);
  EXPECT_EQ(domain(t.sdm.regions[1]), 2);

  // The bottom face lies between the exterior and the lower block, the middle face between the
  // two blocks; the numbers come in red_g_rf order.
  for (Face *f : {t.msh.f[0], t.msh.f[10]}) {
    Region *r1 = nullptr, *r2 = nullptr, *q1 = nullptr, *q2 = nullptr;
    red_g_rf(f, &q1, &q2);
    int n1 = -1, n2 = -1;
    EXPECT_EQ(sas_tul_face_reg(f, &n1, &n2, &r1, &r2), 1);
    EXPECT_EQ(r1, q1);
    EXPECT_EQ(r2, q2);
    auto expected = [&](Region *r) {
      return r == t.msh.outside ? 0 : r == t.msh.regions[0] ? 1 : 2;
    };
    EXPECT_EQ(n1, expected(r1));
    EXPECT_EQ(n2, expected(r2));
  }
}

// The codes of the edges met walking a use's first loop.
std::vector<int>
walk_codes(Faceuse *fu)
{
  Loopuse *lu = nullptr;
  red_g_lufu(fu, FIRST, &lu);
  int n = 0;
  red_g_neulu(lu, &n);
  std::vector<int> codes;
  Edgeuse *eu = nullptr;
  red_g_eulu(lu, FIRST, &eu);
  for (int i = 0; i < n; i++) {
    codes.push_back(static_cast<int>(num(send(sas_edge, GET_FRAC_CODE, eu->eue_ptr->a_ptr))));
    red_g_eulu(lu, NEXT, &eu);
  }
  return codes;
}

// Equal as cyclic sequences.
bool
same_cycle(const std::vector<int> &a, const std::vector<int> &b)
{
  if (a.size() != b.size())
    return false;
  for (size_t k = 0; k < a.size(); k++) {
    bool all = true;
    for (size_t i = 0; i < a.size() && all; i++)
      all = a[i] == b[(i + k) % b.size()];
    if (all)
      return true;
  }
  return false;
}

// Codes 1 to 4 on the four edges of a side face of the cube; the reference use on either side.
TEST_F(SasBem, EdgeCodesComeInOneDirectionWhicheverUseIsMetFirst)
{
  RedFixture c = red_build_cube(MSH_MODEL, no_check);
  orient_outside(c.outside);
  Face *f = c.f[1];
  Faceuse *inner =
      f->ffu_ptr->fus_ptr->sr_ptr == c.regions[0] ? f->ffu_ptr : f->ffu_ptr->fufu_mate_ptr;
  Loopuse *lu = nullptr;
  red_g_lufu(inner, FIRST, &lu);
  Edgeuse *eu = nullptr;
  red_g_eulu(lu, FIRST, &eu);
  for (int i = 0; i < 4; i++) {
    send(sas_edge, SET_FRAC_CODE, eu->eue_ptr->a_ptr, 0x0100 + i + 1);
    red_g_eulu(lu, NEXT, &eu);
  }
  send(sas_face, SET_FRAC_CODE, f->a_ptr, 0x1001);
  const std::vector<int> inner_walk = {0x0101, 0x0102, 0x0103, 0x0104};
  ASSERT_EQ(walk_codes(inner), inner_walk);

  for (bool ref_inside : {false, true}) {
    f->ffu_ptr = ref_inside ? inner : inner->fufu_mate_ptr;
    int codes[4] = {0, 0, 0, 0};
    DSentity side = sNot;
    ASSERT_EQ(sas_bem_GetElemEdgeFracCodes(f, codes, &side), 1);
    EXPECT_EQ(side, sOther);
    const std::vector<int> got(codes, codes + 4);
    // Always read from the interior use's loop: in walking order through the mate, reversed
    // when the reference use is the interior one.
    const std::vector<int> expected =
        ref_inside ? std::vector<int>{0x0104, 0x0103, 0x0102, 0x0101} : inner_walk;
    EXPECT_EQ(got, expected) << "reference use inside: " << ref_inside;
    // Either way the codes run against the reference use's own loop.
    std::vector<int> ref = walk_codes(f->ffu_ptr);
    std::vector<int> against(ref.rbegin(), ref.rend());
    EXPECT_TRUE(same_cycle(got, against)) << "reference use inside: " << ref_inside;
  }

  // With the exterior on both sides: 0 and nothing written.
  Faceuse *in_shell = c.regions[0]->rs_ptr->dwn.sfu_ptr;
  in_shell->orientation = OUTSIDE;
  int codes[4] = {9, 9, 9, 9};
  DSentity side = sMain;
  EXPECT_EQ(sas_bem_GetElemEdgeFracCodes(f, codes, &side), 0);
  EXPECT_EQ(codes[0], 9);
  EXPECT_EQ(side, sMain);
}

// Node coordinates of each element type in node order.
struct Element {
  int type;
  std::vector<BemElemPar> nodes;
};

const std::vector<Element> &
elements(void)
{
  static const std::vector<Element> table = {
      {T3, {{0, 0}, {0, 1}, {1, 0}}},
      {Q4, {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}}},
      {T6, {{0, 0}, {0, 0.5f}, {0, 1}, {0.5f, 0.5f}, {1, 0}, {0.5f, 0}}},
      {Q8, {{-1, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}}},
      {T6F, {{0, 0}, {0, 0.5f}, {0, 1}, {0.5f, 0.5f}, {1, 0}, {0.5f, 0}}},
      {Q8F, {{-1, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}}},
  };
  return table;
}

TEST_F(SasBem, ShapeFunctionsInterpolateAndDifferentiateExactly)
{
  const BemElemPar probes[] = {{0.1f, 0.2f}, {0.3f, 0.05f}, {-0.4f, 0.7f}, {0.25f, 0.25f}};
  for (const Element &el : elements()) {
    const size_t nn = el.nodes.size();
    float n[8], ds[8], dt[8];
    // Kronecker delta at the nodes.
    for (size_t j = 0; j < nn; j++) {
      ASSERT_EQ(sas_bem_ElemShape(el.type, &el.nodes[j], n, ds, dt), 1);
      for (size_t i = 0; i < nn; i++)
        EXPECT_NEAR(n[i], i == j ? 1.0f : 0.0f, 1e-6f) << el.type << " node " << j << " N" << i;
    }
    for (BemElemPar p : probes) {
      if (el.nodes.size() % 3 == 0 && p.s < 0)
        continue; // outside a triangle
      ASSERT_EQ(sas_bem_ElemShape(el.type, &p, n, ds, dt), 1);
      float sum = 0, sum_ds = 0, sum_dt = 0, s_rep = 0, t_rep = 0;
      for (size_t i = 0; i < nn; i++) {
        sum += n[i];
        sum_ds += ds[i];
        sum_dt += dt[i];
        s_rep += n[i] * el.nodes[i].s;
        t_rep += n[i] * el.nodes[i].t;
      }
      EXPECT_NEAR(sum, 1.0f, 1e-6f) << el.type;
      EXPECT_NEAR(sum_ds, 0.0f, 1e-6f) << el.type;
      EXPECT_NEAR(sum_dt, 0.0f, 1e-6f) << el.type;
      // The elements reproduce linear fields.
      EXPECT_NEAR(s_rep, p.s, 1e-6f) << el.type;
      EXPECT_NEAR(t_rep, p.t, 1e-6f) << el.type;
      // Derivatives against central differences.
      const float h = 1e-3f;
      float np[8], nm[8], d1[8], d2[8];
      BemElemPar a{p.s + h, p.t}, b{p.s - h, p.t};
      sas_bem_ElemShape(el.type, &a, np, d1, d2);
      sas_bem_ElemShape(el.type, &b, nm, d1, d2);
      for (size_t i = 0; i < nn; i++)
        EXPECT_NEAR(ds[i], (np[i] - nm[i]) / (2 * h), 2e-3f) << el.type << " dN" << i << "/ds";
      a = {p.s, p.t + h};
      b = {p.s, p.t - h};
      sas_bem_ElemShape(el.type, &a, np, d1, d2);
      sas_bem_ElemShape(el.type, &b, nm, d1, d2);
      for (size_t i = 0; i < nn; i++)
        EXPECT_NEAR(dt[i], (np[i] - nm[i]) / (2 * h), 2e-3f) << el.type << " dN" << i << "/dt";
    }
  }
  // The named values of the midside functions.
  float n[8], ds[8], dt[8];
  BemElemPar p{1, 0};
  sas_bem_ElemShape(Q8, &p, n, ds, dt);
  EXPECT_FLOAT_EQ(n[5], 1.0f);
  p = {0.5f, 0.5f};
  sas_bem_ElemShape(T6, &p, n, ds, dt);
  EXPECT_FLOAT_EQ(n[3], 1.0f);
  // Types without shape functions write nothing.
  for (int type : {0, 1, static_cast<int>(QT5), 9}) {
    n[0] = 42;
    EXPECT_EQ(sas_bem_ElemShape(type, &p, n, ds, dt), 0) << type;
    EXPECT_EQ(n[0], 42);
  }
}

TEST_F(SasBem, InverseMapFindsTheLocalCoordinates)
{
  // Q4 with nodal parameters equal to its node coordinates.
  std::vector<GeoSurfPar> q4 = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
  GeoSurfPar target{0.25f, -0.5f};
  BemElemPar out{9, 9};
  ASSERT_EQ(sas_bem_InvElemMap(Q4, &target, q4.data(), &out), 1);
  EXPECT_NEAR(out.s, 0.25f, 1e-3f);
  EXPECT_NEAR(out.t, -0.5f, 1e-3f);

  // A curved Q8 (nodal parameters of a non-linear field) and a T6: map a known point forward,
  // then invert.
  struct Case {
    int type;
    BemElemPar at;
  };
  for (Case k : {Case{Q8, {0.3f, -0.6f}}, Case{T6, {0.2f, 0.3f}}, Case{Q8F, {-0.7f, 0.1f}}}) {
    const Element *el = nullptr;
    for (const Element &e : elements())
      if (e.type == k.type)
        el = &e;
    ASSERT_NE(el, nullptr);
    std::vector<GeoSurfPar> nodal;
    for (BemElemPar q : el->nodes)
      nodal.push_back({2 * q.s + 0.1f * q.t * q.t, q.t + 0.2f * q.s * q.s});
    float n[8], ds[8], dt[8];
    sas_bem_ElemShape(k.type, &k.at, n, ds, dt);
    GeoSurfPar tgt{0, 0};
    for (size_t i = 0; i < nodal.size(); i++) {
      tgt.u += n[i] * nodal[i].u;
      tgt.v += n[i] * nodal[i].v;
    }
    ASSERT_EQ(sas_bem_InvElemMap(k.type, &tgt, nodal.data(), &out), 1) << k.type;
    EXPECT_NEAR(out.s, k.at.s, 2e-3f) << k.type;
    EXPECT_NEAR(out.t, k.at.t, 2e-3f) << k.type;
  }
}

TEST_F(SasBem, InverseMapRefusesWhatItCannotSolve)
{
  BemElemPar out{9, 9};
  // No shape functions: types 0, QT5 and above.
  std::vector<GeoSurfPar> q4 = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}, {0, 0}};
  GeoSurfPar target{0, 0};
  for (int type : {0, 1, static_cast<int>(QT5), 9})
    EXPECT_EQ(sas_bem_InvElemMap(type, &target, q4.data(), &out), 0) << type;
  // A collapsed element: every node at one parameter pair.
  std::vector<GeoSurfPar> flat(4, GeoSurfPar{0.5f, 0.5f});
  EXPECT_EQ(sas_bem_InvElemMap(Q4, &target, flat.data(), &out), 0);
  // A target the map never reaches (v = s^2 + t^2 = -1): the iteration is bounded.
  std::vector<GeoSurfPar> bowl;
  for (BemElemPar q : elements()[3].nodes)
    bowl.push_back({q.s, q.s * q.s + q.t * q.t});
  target = {0, -1};
  EXPECT_EQ(sas_bem_InvElemMap(Q8, &target, bowl.data(), &out), 0);
  EXPECT_EQ(out.s, 9);
  EXPECT_EQ(out.t, 9);
}

TEST_F(SasBem, SurfaceJacobianIsTheAreaScale)
{
  const GeoPoint square[4] = {{0, 0, 0}, {0, 2, 0}, {2, 2, 0}, {2, 0, 0}};
  float n[8], ds[8], dt[8];
  BemElemPar p{0, 0};
  sas_bem_ElemShape(Q4, &p, n, ds, dt);
  EXPECT_FLOAT_EQ(sas_bem_SurfJacobian(4, square, ds, dt), 1.0f);
  // A T3 of legs 3 and 4 in a tilted plane: twice its area, 12, everywhere.
  const GeoPoint tri[3] = {{0, 0, 0}, {0, 4, 4 * 0.75f}, {3, 0, 0}};
  p = {0.2f, 0.3f};
  sas_bem_ElemShape(T3, &p, n, ds, dt);
  EXPECT_NEAR(sas_bem_SurfJacobian(3, tri, ds, dt), 3 * 5, 1e-5f);
}

} // namespace
