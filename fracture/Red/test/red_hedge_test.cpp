// Edges added and deleted on every level and carried down, mesh faces, and the deletion of what
// a level drew inside a face of the level above.

#include "Red/red_addmanif.h"
#include "Red/red_delmanif.h"

#include "Gbl/gbl_fys.h"
#include "Red/red_adj.h"
#include "Red/red_genops.h"
#include "Red/red_incl.h"
#include "Red/red_inq.h"
#include "Red/red_locate.h"
#include "Red/red_subdiv.h"
#include "Red/test/red_edge_edit_util.h"
#include "Red/test/red_edit_util.h"
#include "Red/test/red_hedit_util.h"
#include "Red/test/red_hier_fixture.h"
#include "Red/test/red_refined_fixture.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_geomdesc.h"
#include "Utl/utl_mm.h"

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace red_hedit_test;

template <class T>
T *
below(int lv, Desc_type kind, T *x)
{
  return rh_child(lv, kind, x);
}

// The GEO edge whose ends lie at p and q.
Edge *
geo_edge_between(GeoPoint p, GeoPoint q)
{
  auto near = [](GeoPoint x, GeoPoint y) {
    return std::fabs(x.x - y.x) + std::fabs(x.y - y.y) + std::fabs(x.z - y.z) < 1e-5f;
  };
  for (Edge *e : edges_of(GEO_MODEL)) {
    const GeoPoint s = xyz(start_of(e)), f = xyz(far_of(e));
    if ((near(s, p) && near(f, q)) || (near(s, q) && near(f, p)))
      return e;
  }
  return nullptr;
}

class RedHedge : public RedLevelEdit {};

TEST_F(RedHedge, RefinedBlockIsBuiltThroughTheLevelEdits)
{
  refined();
  const std::string plain = red_hier_shape();
  // Four Q4 elements under the quarter, sixteen under the top, both faces marked meshed.
  for (auto [sdv, n] : {std::pair{rb_.quarter, 4}, std::pair{rb_.top_sdv, 16}}) {
    int q4 = 0;
    for (Face *f : faces_of(MSH))
      if (above(MSH, f) == reinterpret_cast<char *>(sdv)) {
        EXPECT_EQ(elem_type(f), Q4);
        q4++;
      }
    EXPECT_EQ(q4, n);
    EXPECT_TRUE(meshed(sdv));
  }
  // The bottom: two SDM faces under it, the SRG edge across the half x < 0.5.
  EXPECT_EQ(faces_under(GEO, rb_.bottom).size(), 2u);
  EXPECT_EQ(edges_inside(GEO, rb_.bottom), 1);
  Face *half = red_level_face_at(SDM, rb_.bottom, 0.25f, 0.25f, 0);
  ASSERT_NE(half, nullptr);
  EXPECT_EQ(edges_inside(SDM, half), 1);
  EXPECT_EQ(faces_under(SDM, half).size(), 2u);
  EXPECT_NE(plain, "");
}

TEST_F(RedHedge, ElementOfExistingSidesOnlyGetsItsAttributes)
{
  cube();
  float one = 1.0f;
  red_sdv_all(2, &one, 1);
  Face *b = faces_[0];
  Face *sdv = red_level_face_at(SDV, b, 0.5f, 0.5f, 0);
  ASSERT_NE(sdv, nullptr);
  const float cell[4][3] = {{0, 0, 0}, {0.5f, 0, 0}, {0.5f, 0.5f, 0}, {0, 0.5f, 0}};
  // Three of the four elements of a 2 x 2 mesh; the fourth is then a hole of existing sides.
  const float offs[3][2] = {{0, 0}, {0.5f, 0}, {0, 0.5f}};
  for (const auto &o : offs) {
    float c[4][3];
    for (int k = 0; k < 4; k++)
      c[k][0] = cell[k][0] + o[0], c[k][1] = cell[k][1] + o[1], c[k][2] = 0;
    ASSERT_EQ(red_write_quads(sdv, b, c, 1), 1);
    check_all("element");
  }
  const size_t n_edges = edges_of(MSH_MODEL).size(), n_faces = faces_of(MSH).size();
  Face *hole = red_level_face_at(MSH, b, 0.75f, 0.75f, 0);
  ASSERT_NE(hole, nullptr);
  // A hole its neighbours left untyped.
  sas_msh_face(SET_M_F_TYPE, a(hole->a_ptr), NO_ELEMENT, 0, 0);
  const float last[4][3] = {{0.5f, 0.5f, 0}, {1, 0.5f, 0}, {1, 1, 0}, {0.5f, 1, 0}};
  ASSERT_EQ(red_write_quads(sdv, b, last, 1), 1);
  check_all("last element");
  EXPECT_EQ(edges_of(MSH_MODEL).size(), n_edges);
  EXPECT_EQ(faces_of(MSH).size(), n_faces);
  EXPECT_EQ(elem_type(hole), Q4);
  EXPECT_EQ(above(MSH, hole), reinterpret_cast<char *>(sdv));
}

TEST_F(RedHedge, MeshEdgeInsideAnElementTypesBothFaces)
{
  refined();
  // The element at the top's corner (0, 0, 1), cut along its diagonal.
  Map_pnt d[2] = {pt(rb_.top, 0, 0, 1), pt(rb_.top, 0.25f, 0.25f, 1)};
  ASSERT_EQ(red_a_me(d), 1);
  check_all("mesh edge");
  Face *t0 = red_level_face_at(MSH, rb_.top, 0.15f, 0.05f, 1);
  Face *t1 = red_level_face_at(MSH, rb_.top, 0.05f, 0.15f, 1);
  ASSERT_TRUE(t0 && t1 && t0 != t1);
  EXPECT_EQ(elem_type(t0), T3);
  EXPECT_EQ(elem_type(t1), T3);
  EXPECT_TRUE(meshed(rb_.top_sdv));
  // And taken out again: one Q4 there.
  Edge *diag = nullptr;
  for (Edge *e : edges_of(MSH_MODEL)) {
    const GeoPoint s = xyz(start_of(e)), f = xyz(far_of(e));
    if (std::fabs(s.x - s.y) < 1e-5f && std::fabs(f.x - f.y) < 1e-5f && s.z == 1 && f.z == 1 &&
        std::fabs(s.x + f.x - 0.25f) < 1e-5f)
      diag = e;
  }
  ASSERT_NE(diag, nullptr);
  ASSERT_EQ(red_d_me(diag), 1);
  check_all("mesh edge deleted");
  EXPECT_EQ(elem_type(red_level_face_at(MSH, rb_.top, 0.1f, 0.1f, 1)), Q4);
}

TEST_F(RedHedge, GeoEdgeAcrossAFaceCutsItOnEveryLevel)
{
  cube();
  Face *side = faces_[1]; // y = 0
  sas_geo_face(SET_CRKNUM, a(side->a_ptr), 7, 0, 0);
  const size_t faces_before = faces_of(GEO).size();
  // Both ends lie on edges of the face: those are split on every level first.
  Map_pnt p[2] = {pt(side, 0.5f, 0, 0), pt(side, 0.5f, 0, 1)};
  Edge *e = nullptr;
  Face *nf = nullptr;
  ASSERT_EQ(red_a_ge(p, &e, &nf), 1);
  check_all("geo edge");
  ASSERT_NE(nf, nullptr);
  for (int lv = GEO; lv <= MSH; lv++) {
    EXPECT_EQ(faces_of(lv).size(), faces_before + 1) << lv;
    EXPECT_EQ(edges_of(model(lv)).size(), 12u + 3u) << lv;
    EXPECT_EQ(verts_of(lv).size(), 8u + 2u) << lv;
  }
  // The copies: linked level to level, one face geometry, one edge geometry down to SRG.
  Edge *ec = e;
  Face *fc = nf, *cc = side;
  auto fgeo = [](Face *f) { return sas_face(GET_F_GEOMDESC, a(f->a_ptr), 0, 0, 0); };
  for (int lv = GEO; lv < MSH; lv++) {
    Edge *en = below(lv, EDGE, ec);
    Face *fn = below(lv, FACE, fc), *cn = below(lv, FACE, cc);
    ASSERT_TRUE(en && fn && cn) << lv;
    EXPECT_EQ(above(lv + 1, en), reinterpret_cast<char *>(ec));
    EXPECT_EQ(above(lv + 1, fn), reinterpret_cast<char *>(fc));
    EXPECT_EQ(fgeo(fn), fgeo(nf));
    EXPECT_EQ(fgeo(cn), fgeo(nf));
    if (lv + 1 <= SRG) {
      EXPECT_EQ(desc_of(en), desc_of(e));
    }
    ec = en, fc = fn, cc = cn;
  }
  EXPECT_EQ(fgeo(nf), fgeo(side));
  EXPECT_EQ(reinterpret_cast<intptr_t>(sas_geo_edge(GET_CRKNUM, a(e->a_ptr), 0, 0, 0)), 7);
  EXPECT_EQ(reinterpret_cast<intptr_t>(sas_geo_face(GET_CRKNUM, a(nf->a_ptr), 0, 0, 0)), 7);
  // The edge runs from point 0 to point 1 and ends at the split vertices.
  EXPECT_NEAR(xyz(start_of(e)).z, 0, 1e-6);
  EXPECT_NEAR(xyz(far_of(e)).z, 1, 1e-6);
  EXPECT_TRUE(sas_geo_vertex(TST_SPLIT_GV, a(start_of(e)->a_ptr), 0, 0, 0));
  EXPECT_TRUE(sas_geo_vertex(TST_SPLIT_GV, a(far_of(e)->a_ptr), 0, 0, 0));
  // The new SRG edge has its minimum subdivision.
  EXPECT_EQ(nseg(below(SDM, EDGE, below(GEO, EDGE, e))), 1);
}

TEST_F(RedHedge, RatioAlongAnEdgeFromEitherEnd)
{
  reset();
  std::vector<Face *> faces;
  ASSERT_EQ(red_block_build(RedBlock::Box2x1x1, &faces, nullptr), 1);
  Face *side = faces[1]; // y = 0: two units along x, one along z
  red_setmodel(GEO_MODEL);
  struct Case {
    GeoPoint from, to, at;
    float want;
  };
  const Case cases[] = {{{0, 0, 0}, {2, 0, 0}, {0.5f, 0, 0}, 0.25f},
                        {{2, 0, 0}, {0, 0, 0}, {0.5f, 0, 0}, 0.75f},
                        {{0, 0, 0}, {0, 0, 1}, {0, 0, 0.25f}, 0.25f},
                        {{0, 0, 1}, {0, 0, 0}, {0, 0, 0.25f}, 0.75f}};
  for (const Case &c : cases) {
    Edge *e = geo_edge_between(c.from, c.to);
    ASSERT_NE(e, nullptr);
    Vertex *tail =
        std::fabs(xyz(start_of(e)).x - c.from.x) + std::fabs(xyz(start_of(e)).z - c.from.z) < 1e-5f
            ? start_of(e)
            : far_of(e);
    Map_pnt p = pt(side, c.at.x, c.at.y, c.at.z);
    float r = -1;
    ASSERT_EQ(red_chk_ratiouv(e, tail, &p, &r), 1);
    EXPECT_NEAR(r, c.want, 1e-6);
  }
  // No use on a face of another geometry: 0.
  Edge *top_edge = geo_edge_between({0, 1, 1}, {2, 1, 1});
  ASSERT_NE(top_edge, nullptr);
  Map_pnt p = pt(side, 0.5f, 0, 0);
  float r = -1;
  EXPECT_EQ(red_chk_ratiouv(top_edge, nullptr, &p, &r), 0);
}

TEST_F(RedHedge, RefusedEdgesKeepTheRefinement)
{
  refined();
  const std::string before = red_hier_snapshot();
  struct Case {
    const char *tag;
    Map_pnt p0, p1;
    int (*add)(Map_pnt *, Edge **, Face **);
  };
  Map_pnt other = pt(rb_.top, 0.5f, 0.5f, 1);
  const Case cases[] = {
      {"NOT_ON_SAME_SURF", pt(rb_.bottom, 0.25f, 0.25f, 0), other, red_a_ge},
      {"NO_AMNFE_SELFLOOP", pt(rb_.bottom, 0.25f, 0.25f, 0), pt(rb_.bottom, 0.2502f, 0.25f, 0),
       red_a_ge},
      {"NO_AMNFE_SELFLOOP", pt(rb_.bottom, 0.75f, 0.25f, 0), pt(rb_.bottom, 0.75f, 0.2502f, 0),
       red_a_de},
      {"NO_AMNFE_SELFLOOP", pt(rb_.top, 0.3f, 0.3f, 1), pt(rb_.top, 0.3f, 0.3002f, 1), red_a_se},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.tag);
    log_.clear();
    Map_pnt p[2] = {c.p0, c.p1};
    Edge *e = nullptr;
    Face *f = nullptr;
    EXPECT_EQ(c.add(p, &e, &f), 0);
    EXPECT_TRUE(log_.has(c.tag));
    EXPECT_EQ(red_text_diff(before, red_hier_snapshot()), "");
  }
  // Two picked vertices on one vertex are a self-loop too.
  red_setmodel(GEO_MODEL);
  Map_pnt p[2] = {pt(rb_.bottom, 0, 0, 0), pt(rb_.bottom, 0, 0, 0)};
  Vertex *v = nullptr;
  int found = 0;
  red_chk_mapverts(1, &p[0], &v, &found);
  ASSERT_EQ(found, 1);
  p[0].vt = p[1].vt = v;
  Edge *e = nullptr;
  Face *f = nullptr;
  log_.clear();
  EXPECT_EQ(red_a_ge(p, &e, &f), 0);
  EXPECT_TRUE(log_.has("NO_AMNFE_SELFLOOP"));
  EXPECT_EQ(red_text_diff(before, red_hier_snapshot()), "");
}

TEST_F(RedHedge, PickedVerticesNarrowThePointTolerances)
{
  struct Case {
    int (*add)(Map_pnt *, Edge **, Face **);
    float mu, mv; // tolerances of point 1 afterwards, before any halving
    float halve;
  };
  // From (0, 0) to (1, 0) in the bottom's parameters, whichever way its frame runs: the
  // tolerance across the edge becomes 0 on GEO, stays that of point 0 on SDM.
  for (int lv = GEO; lv <= SDM; lv++) {
    SCOPED_TRACE(lv);
    cube();
    Face *b = faces_[0];
    red_setmodel(static_cast<M_sub_type>(lv + 1));
    Map_pnt p[2] = {pt(b, 0, 0, 0), pt(b, 1, 0, 0)};
    for (Map_pnt &q : p) {
      int found = 0;
      red_chk_mapverts(1, &q, &q.vt, &found);
      ASSERT_EQ(found, 1);
    }
    const float du = std::fabs(p[0].u - p[1].u), dv = std::fabs(p[0].v - p[1].v);
    const float tol0 = p[0].mu_tol;
    // The vertices are joined by a cube edge already: refused, but after the narrowing.
    Edge *e = nullptr;
    Face *f = nullptr;
    EXPECT_EQ((lv == GEO ? red_a_ge : red_a_de)(p, &e, &f), 0);
    const float across = lv == GEO ? 0.0f : tol0;
    EXPECT_FLOAT_EQ(p[1].mu_tol, du < dv ? across : std::fmin(tol0, 0.1f * du));
    EXPECT_FLOAT_EQ(p[1].mv_tol, dv < du ? across : std::fmin(tol0, 0.1f * dv));
  }
}

TEST_F(RedHedge, SubregionEdgeHalvesBothTolerances)
{
  cube();
  Face *b = faces_[0];
  Map_pnt p[2] = {pt(b, 0.25f, 0.25f, 0), pt(b, 0.75f, 0.75f, 0)};
  const Map_pnt was[2] = {p[0], p[1]};
  Edge *e = nullptr;
  Face *f = nullptr;
  ASSERT_EQ(red_a_se(p, &e, &f), 1);
  check_all("subregion edge");
  for (int i = 0; i < 2; i++) {
    EXPECT_FLOAT_EQ(p[i].c_tol, was[i].c_tol / 2);
    EXPECT_FLOAT_EQ(p[i].mu_tol, was[i].mu_tol / 2);
    EXPECT_FLOAT_EQ(p[i].mv_tol, was[i].mv_tol / 2);
  }
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(f, nullptr); // a dangling edge inside the face
  EXPECT_EQ(red_lvl_parent_kind(SRG, EDGE, reinterpret_cast<char *>(e)), FACE);
}

// The GEO part of an edit done by hand (an edge drawn on GEO only), so that the copy down meets
// what the levels below hold.
Edge *
geo_only_edge(Map_pnt *p, Vertex **v, int *found, Face **cf, Face **nf)
{
  red_setmodel(GEO_MODEL);
  Edge *e = nullptr;
  Orient dir = SAME;
  if (red_a_manife(p, &e, &dir, found, v, cf, nf) != 1)
    return nullptr;
  if (dir == OPPOSITE)
    red_chg_edgedir(e);
  auto *d =
      reinterpret_cast<Fgeomdesc_attr *>(sas_face(GET_F_GEOMDESC, a(p[0].face->a_ptr), 0, 0, 0));
  Geo_type type = FREE_GEOT;
  Intrp_pts pts{0, 0, nullptr};
  d->geo_func->edgedesc_func(d, p, &type, &pts);
  sas_edge(SET_E_GEOTYPE, a(e->a_ptr), type, a(&pts), 0);
  utl_free(pts.points);
  sas_edge(MAKE_GEO_EDGE, a(e->a_ptr), 0, 0, 0);
  for (int i = 0; i < 2; i++)
    if (!found[i])
      sas_vertex(MAKE_GEO_VERTEX, a(v[i]->a_ptr), 0, 0, 0);
  return e;
}

TEST_F(RedHedge, CopyRefusedBelowIsRetriedAfterTheAreaThere)
{
  refined();
  // Across the SRG edge y = 0.5 of the half x < 0.5: the SRG copy is refused until the
  // subregion area is deleted.
  Map_pnt p[2] = {pt(rb_.bottom, 0.25f, 0.25f, 0), pt(rb_.bottom, 0.25f, 0.75f, 0)};
  Vertex *v[2] = {};
  int found[2] = {0, 0};
  Face *cf = nullptr, *nf = nullptr;
  Edge *e = geo_only_edge(p, v, found, &cf, &nf);
  ASSERT_NE(e, nullptr);
  log_.clear();
  ASSERT_EQ(red_a_hde(p, v, found, e, cf, nf), 1);
  EXPECT_TRUE(log_.has("SRG_AREA_DELETED"));
  check_all("retried copy");
  // The subregion edge y = 0.5 went; the new one is the copy of the SDM edge.
  Face *half = red_level_face_at(SDM, rb_.bottom, 0.1f, 0.1f, 0);
  EXPECT_EQ(edges_inside(SDM, half), 0);

  // Into the meshed top: the mesh goes first.
  Map_pnt q[2] = {pt(rb_.top, 0.3f, 0.3f, 1), pt(rb_.top, 0.6f, 0.6f, 1)};
  Vertex *w[2] = {};
  int fw[2] = {0, 0};
  e = geo_only_edge(q, w, fw, &cf, &nf);
  ASSERT_NE(e, nullptr);
  log_.clear();
  ASSERT_EQ(red_a_hde(q, w, fw, e, cf, nf), 1);
  EXPECT_TRUE(log_.has("MSH_AREA_DELETED"));
  check_all("copied into a meshed face");
  EXPECT_FALSE(meshed(rb_.top_sdv));
  EXPECT_EQ(edges_inside(SDV, rb_.top_sdv), 0);
}

TEST_F(RedHedge, FaceCutMovesTheFarSideEntitiesUnderTheNewFace)
{
  cube();
  Face *b = faces_[0];
  // SDM edges x = 0.25 and x = 0.75, the strips beyond them cut at y = 0.6 and y = 0.4.
  const float lines[4][4] = {
      {0.25f, 0, 0.25f, 1}, {0, 0.6f, 0.25f, 0.6f}, {0.75f, 0, 0.75f, 1}, {0.75f, 0.4f, 1, 0.4f}};
  for (const auto &l : lines) {
    Map_pnt d[2] = {pt(b, l[0], l[1], 0), pt(b, l[2], l[3], 0)};
    Edge *e = nullptr;
    Face *f = nullptr;
    ASSERT_EQ(red_a_de(d, &e, &f), 1);
  }
  check_all("subdomain faces");
  Face *middle = red_level_face_at(SDM, b, 0.5f, 0.5f, 0);
  ASSERT_NE(middle, nullptr);
  // The GEO face cut along its diagonal on GEO only, then the SDM entities re-parented.
  red_setmodel(GEO_MODEL);
  Map_pnt g[2] = {pt(b, 0, 0, 0), pt(b, 1, 1, 0)};
  Vertex *v[2] = {};
  int found[2] = {0, 0};
  Face *cf = nullptr, *nf = nullptr;
  ASSERT_NE(geo_only_edge(g, v, found, &cf, &nf), nullptr);
  ASSERT_NE(nf, nullptr);
  red_chg_hierptraddgeof(cf, nf, middle);
  Map_pnt probe = pt(b, 0.2f, 0.8f, 0);
  Face *upper = red_i_finclsn(&probe, nf) ? nf : cf;
  Face *lower = upper == nf ? cf : nf;
  auto want = [&](float x, float y) { return reinterpret_cast<char *>(x < y ? upper : lower); };
  int faces = 0, edges = 0, verts = 0;
  auto under_b = [&](void *x) {
    char *p = red_lvl_parent(SDM, FACE, reinterpret_cast<char *>(x));
    return p == reinterpret_cast<char *>(cf) || p == reinterpret_cast<char *>(nf);
  };
  for (Face *x : faces_of(SDM)) {
    if (x == middle || !under_b(x))
      continue;
    // The mean of the face's corners.
    Edgeuse *e0 = x->ffu_ptr->fulu_ptr->dwn.lueu_ptr;
    float sx = 0, sy = 0;
    int n = 0;
    for (Edgeuse *eu = e0; eu; eu = eu->fwd.lueu_cw == e0 ? nullptr : eu->fwd.lueu_cw, n++) {
      sx += xyz(eu->euvu_ptr->vuv_ptr).x;
      sy += xyz(eu->euvu_ptr->vuv_ptr).y;
    }
    EXPECT_EQ(above(SDM, x), want(sx / n, sy / n));
    faces++;
  }
  for (Edge *x : edges_of(SDM_MODEL))
    if (red_lvl_parent_kind(SDM, EDGE, reinterpret_cast<char *>(x)) == FACE) {
      const GeoPoint s0 = xyz(start_of(x)), s1 = xyz(far_of(x));
      EXPECT_EQ(above(SDM, x), want((s0.x + s1.x) / 2, (s0.y + s1.y) / 2));
      edges++;
    }
  for (Vertex *x : verts_of(SDM))
    if (red_lvl_parent_kind(SDM, VERTEX, reinterpret_cast<char *>(x)) == FACE) {
      EXPECT_EQ(red_lvl_parent(SDM, VERTEX, reinterpret_cast<char *>(x)), want(xyz(x).x, xyz(x).y));
      verts++;
    }
  EXPECT_EQ(faces, 4);
  EXPECT_EQ(edges, 6);
  EXPECT_EQ(verts, 2);
  EXPECT_EQ(above(SDM, middle), reinterpret_cast<char *>(b));
}

} // namespace
