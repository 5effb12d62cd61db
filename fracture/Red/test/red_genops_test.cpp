// Edits of one level on the mesh level of a cube built on all five levels: loops of points,
// edges between two points, wire edges, splits, merges and deletions.

#include "Red/red_genops.h"
#include "Red/red_addmanif.h"
#include "Red/red_adj.h"
#include "Red/red_chk.h"
#include "Red/red_inq.h"
#include "Red/red_locate.h"
#include "Red/test/red_build.h"
#include "Red/test/red_edit_util.h"
#include "Red/test/red_hier_fixture.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_geomdesc.h"
#include "Utl/utl_mm.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

Sas_arg
a(const void *p)
{
  return reinterpret_cast<Sas_arg>(p);
}

GeoSurfPar
uv_of(const Vertexuse *vu)
{
  GeoSurfPar p{-1, -1};
  if (vu && vu->a_ptr)
    sas_vertexuse(GET_UV, a(vu->a_ptr), a(&p), 0, 0);
  return p;
}

class RedGenops : public RedEdit {
protected:
  void SetUp() override
  {
    RedEdit::SetUp();
    ASSERT_EQ(red_block_build(RedBlock::Cube, &geo_, nullptr), 1);
    // The mesh copy of the bottom face z = 0 is the face worked in.
    char *x = reinterpret_cast<char *>(geo_[0]);
    for (int lv = GEO; lv < MSH; lv++)
      x = red_lvl_child(static_cast<Hchy_level>(lv), FACE, x);
    bottom_ = reinterpret_cast<Face *>(x);
    red_setmodel(MSH_MODEL);
    log_.clear();
  }

  /// A point of the bottom face at (x, y, 0), its (u, v) from the face geometry.
  Map_pnt pick(float x, float y)
  {
    return pick_on(bottom_, x, y, 0);
  }
  /// A point of the mesh face f at (x, y, z), its (u, v) from the face geometry.
  static Map_pnt pick_on(Face *f, float x, float y, float z)
  {
    Map_pnt p{};
    p.face = f;
    p.f_type = MSH;
    p.c_tol = 1e-4f;
    p.mu_tol = p.mv_tol = 1e-4f;
    p.x = x;
    p.y = y;
    p.z = z;
    auto *d = reinterpret_cast<Fgeomdesc_attr *>(sas_face(GET_F_GEOMDESC, a(f->a_ptr), 0, 0, 0));
    EXPECT_EQ(d->geo_func->proxmty_func(d, &p), 1);
    return p;
  }
  int count(Desc_type k)
  {
    return red_kind_counts()[static_cast<size_t>(k)];
  }
  /// The vertex of the bottom face at (x, y, 0), or null.
  Vertex *vertex_at(float x, float y)
  {
    Map_pnt p = pick(x, y);
    Vertex *v = nullptr;
    int found = 0;
    red_chk_mapverts(1, &p, &v, &found);
    return found ? v : nullptr;
  }
  /// red_a_manife between two points of the bottom face.
  struct Added {
    int ok = 0;
    Edge *e = nullptr;
    Orient dir = UNSPECIFIED;
    Vertex *v[2] = {nullptr, nullptr};
    int found[2] = {0, 0};
    Face *in = nullptr, *cut = nullptr;
  };
  Added manife(Map_pnt p0, Map_pnt p1)
  {
    Added r;
    Map_pnt pts[2] = {p0, p1};
    r.ok = red_a_manife(pts, &r.e, &r.dir, r.found, r.v, &r.in, &r.cut);
    return r;
  }

  std::vector<Face *> geo_;
  Face *bottom_ = nullptr;
  RedMessageLog log_;
};

struct Loop4 {
  std::vector<Map_pnt> p;
  std::vector<Edge *> e;
  std::vector<Vertex *> v, bdry;
  std::vector<int> fe, fv;
  explicit Loop4(std::vector<Map_pnt> pts)
      : p(std::move(pts)), e(p.size()), v(p.size()), bdry(p.size()), fe(p.size()), fv(p.size())
  {}
};

// A list with room for five faces, as the mesh-face insertion gives it.
struct FaceList {
  Red_face_list l{static_cast<Face **>(utl_calloc(5, sizeof(Face *))), 5};
  ~FaceList()
  {
    utl_free(l.f);
  }
};

int
add_loop(Loop4 &lp, FaceList &fl, int *nc, Face **newf)
{
  return red_a_genloop(static_cast<int>(lp.p.size()), lp.p.data(), lp.bdry.data(), lp.e.data(),
                       lp.fe.data(), lp.v.data(), lp.fv.data(), &fl.l, nc, newf);
}

TEST_F(RedGenops, LoopOfFourNewPointsCutsOneFaceOutAndExistingLoopMakesNothing)
{
  const int nf = count(FACE), ne = count(EDGE), nv = count(VERTEX);
  Loop4 lp({pick(0.25f, 0.25f), pick(0.75f, 0.25f), pick(0.75f, 0.75f), pick(0.25f, 0.75f)});
  FaceList fl;
  int nc = -1;
  Face *inner = nullptr;
  ASSERT_EQ(add_loop(lp, fl, &nc, &inner), 1);
  check("loop");
  EXPECT_EQ(nc, 1);
  EXPECT_EQ(fl.l.f[0], bottom_);
  ASSERT_NE(inner, nullptr);
  EXPECT_NE(inner, bottom_);
  EXPECT_EQ(count(FACE), nf + 1);
  EXPECT_EQ(count(EDGE), ne + 4);
  EXPECT_EQ(count(VERTEX), nv + 4);
  for (int i = 0; i < 4; i++) {
    EXPECT_EQ(lp.fv[static_cast<size_t>(i)], 0);
    EXPECT_EQ(lp.bdry[static_cast<size_t>(i)], lp.v[static_cast<size_t>(i)]);
  }
  // Every corner of the loop carries its point's (u, v) on both faces.
  for (int i = 0; i < 4; i++) {
    Vertex *v = lp.v[static_cast<size_t>(i)];
    Vertexuse *vu = v->vvu_ptr;
    int uses = 0;
    do {
      const GeoSurfPar q = uv_of(vu);
      EXPECT_NEAR(q.u, lp.p[static_cast<size_t>(i)].u, 1e-6);
      EXPECT_NEAR(q.v, lp.p[static_cast<size_t>(i)].v, 1e-6);
      uses++;
      vu = vu->vu_next;
    } while (vu != v->vvu_ptr);
    EXPECT_EQ(uses, 4);
  }

  // The same loop again: all corners and sides exist. The cut face takes the bottom's
  // surface, as the edit carried down the levels gives it.
  sas_face(CPY_F_GEOTYPE, a(inner->a_ptr), a(bottom_->a_ptr), 0, 0);
  const std::string snap = red_hier_snapshot();
  Loop4 again({lp.p[0], lp.p[1], lp.p[2], lp.p[3]});
  for (Map_pnt &q : again.p)
    q.vt = nullptr;
  FaceList fl2;
  Face *same = nullptr;
  ASSERT_EQ(add_loop(again, fl2, &nc, &same), 1);
  EXPECT_EQ(nc, 1);
  EXPECT_NE(same, nullptr);
  EXPECT_EQ(red_text_diff(snap, red_hier_snapshot()), "");
  check("existing loop");
}

TEST_F(RedGenops, LoopTouchingTwoBoundaryVerticesClosesTwice)
{
  Loop4 lp({pick(0, 0), pick(0.5f, 0.25f), pick(1, 0), pick(0.5f, 0.75f)});
  FaceList fl;
  int nc = 0;
  Face *newf = nullptr;
  ASSERT_EQ(add_loop(lp, fl, &nc, &newf), 1);
  check("loop");
  EXPECT_EQ(nc, 2);
  EXPECT_EQ(fl.l.f[0], bottom_);
  EXPECT_EQ(lp.fv[0], 1);
  EXPECT_EQ(lp.fv[2], 1);
}

TEST_F(RedGenops, LoopOfTwoPointsWarnsAndMakesNothing)
{
  const std::string snap = red_hier_snapshot();
  Loop4 lp({pick(0.25f, 0.25f), pick(0.75f, 0.25f)});
  FaceList fl;
  int nc = -1;
  Face *newf = nullptr;
  EXPECT_EQ(add_loop(lp, fl, &nc, &newf), 0);
  EXPECT_TRUE(log_.has("RED-W-LESS_AGL_3_EDGES"));
  EXPECT_EQ(nc, 0);
  EXPECT_EQ(red_text_diff(snap, red_hier_snapshot()), "");
}

TEST_F(RedGenops, FailureOnLastClosingEdgeTakesEverythingBack)
{
  // Corner 3 is the cube's vertex at (1, 1, 0), named by the caller; corner 2 is a new point
  // at the same place, so the wing search of the closing edge finds no direction.
  Map_pnt corner = pick(1, 1);
  Vertex *v = nullptr;
  int found = 0;
  red_chk_mapverts(1, &corner, &v, &found);
  ASSERT_EQ(found, 1);
  float box[4];
  sas_face(GET_FACE_BOX, a(bottom_->a_ptr), a(box), 0, 0);
  const std::string snap = red_hier_snapshot();
  const std::string topo = red_topology_text();
  Loop4 lp({pick(0.25f, 0.25f), pick(0.75f, 0.25f), corner, corner});
  lp.p[2].vt = v; // named, but flagged new: not mapped
  lp.fv[2] = 0;
  lp.bdry[3] = v;
  FaceList fl;
  int nc = 0;
  Face *newf = nullptr;
  EXPECT_EQ(add_loop(lp, fl, &nc, &newf), 0);
  check("taken back");
  EXPECT_EQ(nc, 1);
  EXPECT_EQ(fl.l.f[0], bottom_);
  EXPECT_EQ(red_text_diff(snap, red_hier_snapshot()), "");
  float after[4];
  sas_face(GET_FACE_BOX, a(bottom_->a_ptr), a(after), 0, 0);
  for (int k = 0; k < 4; k++)
    EXPECT_EQ(after[k], box[k]);
}

TEST_F(RedGenops, LoopClosingMoreThanFiveTimesGrowsTheFaceList)
{
  // Six loop vertices on a circle, joined by a loop whose every side is a closing edge.
  std::vector<Map_pnt> pts;
  std::vector<Vertex *> vs;
  for (int i = 0; i < 6; i++) {
    const float t = static_cast<float>(i) * 3.14159265f / 3.0f;
    Map_pnt p = pick(0.5f + 0.3f * std::cos(t), 0.5f + 0.3f * std::sin(t));
    Vertex *v = nullptr;
    ASSERT_EQ(red_add_vf(&p, &v, bottom_), 1);
    check("loop vertex");
    pts.push_back(p);
    vs.push_back(v);
  }
  Loop4 lp(pts);
  FaceList fl;
  int nc = 0;
  Face *newf = nullptr;
  ASSERT_EQ(add_loop(lp, fl, &nc, &newf), 1);
  check("hexagon");
  EXPECT_EQ(nc, 6);
  EXPECT_GE(fl.l.cap, 6);
  for (int i = 0; i < 6; i++)
    EXPECT_EQ(lp.v[static_cast<size_t>(i)], vs[static_cast<size_t>(i)]);
}

Edge *
edge_between(Vertex *a0, Vertex *a1)
{
  Edge *e = nullptr;
  int n = 0;
  Face *f = nullptr;
  red_chk_ev(a0, a1, &e, &n, &f);
  return e;
}

int
ecode(Edge *e)
{
  return static_cast<int>(
      reinterpret_cast<intptr_t>(sas_edge(GET_FRAC_CODE, a(e->a_ptr), 0, 0, 0)));
}
int
vcode(Vertex *v)
{
  return static_cast<int>(
      reinterpret_cast<intptr_t>(sas_vertex(GET_FRAC_CODE, a(v->a_ptr), 0, 0, 0)));
}
int
fcode(Face *f)
{
  return static_cast<int>(
      reinterpret_cast<intptr_t>(sas_face(GET_FRAC_CODE, a(f->a_ptr), 0, 0, 0)));
}

int
loops_of(Face *f)
{
  int n = 0;
  red_g_nlf(f, &n);
  return n;
}

// The uses of v on face f.
std::vector<Vertexuse *>
uses_on(Vertex *v, Face *f)
{
  std::vector<Vertexuse *> out;
  Vertexuse *vu = v->vvu_ptr;
  do {
    Loopuse *lu = vu->upptr == LOOPUSE ? vu->up.vulu_ptr
                  : vu->upptr == EDGEUSE && vu->up.vueu_ptr->upptr == LOOPUSE
                      ? vu->up.vueu_ptr->up.eulu_ptr
                      : nullptr;
    if (lu && lu->lufu_ptr->fuf_ptr == f)
      out.push_back(vu);
    vu = vu->vu_next;
  } while (vu && vu != v->vvu_ptr);
  return out;
}

TEST_F(RedGenops, EdgeRefusalsComeInOrderAndChangeNothing)
{
  const std::string snap = red_hier_snapshot();
  // Within point 1's tolerances.
  Map_pnt p = pick(0.5f, 0.5f), q = p;
  q.u += 0.5f * q.mu_tol;
  Added r = manife(p, q);
  EXPECT_EQ(r.ok, 0);
  EXPECT_TRUE(log_.has("RED-I-NO_AMNFE_SELFLOOP"));
  // Both points on one vertex.
  log_.clear();
  {
    Map_pnt pts[2] = {pick(0, 0), pick(0.3f, 0.3f)};
    Vertex *v0 = vertex_at(0, 0);
    Vertex *vs[2] = {v0, v0};
    int found[2] = {1, 1};
    Edge *e = nullptr;
    Orient dir;
    Face *in = nullptr, *cut = nullptr;
    EXPECT_EQ(red_a_manife(pts, &e, &dir, found, vs, &in, &cut), 0);
    EXPECT_TRUE(log_.has("RED-I-NO_AMNFE_SELFLOOP"));
  }
  // Two corners joined by an edge: that edge is handed back.
  log_.clear();
  r = manife(pick(0, 0), pick(1, 0));
  EXPECT_EQ(r.ok, 0);
  EXPECT_TRUE(log_.has("RED-I-EXIST_AMNFE_EDGE"));
  EXPECT_EQ(r.e, edge_between(vertex_at(0, 0), vertex_at(1, 0)));
  // A vertex of another face.
  log_.clear();
  {
    Map_pnt pts[2] = {pick(0.5f, 0.5f), pick(0.2f, 0.2f)};
    Vertex *vs[2] = {nullptr, nullptr};
    int found[2] = {0, 0};
    // The top corner (0, 0, 1) on the mesh level.
    red_setmodel(MSH_MODEL);
    GeoPoint top{0, 0, 1};
    red_chk_verts(1e-4f, 1, &top, &vs[1], &found[1]);
    ASSERT_EQ(found[1], 1);
    Edge *e = nullptr;
    Orient dir;
    Face *in = nullptr, *cut = nullptr;
    EXPECT_EQ(red_a_manife(pts, &e, &dir, found, vs, &in, &cut), 0);
    EXPECT_TRUE(log_.has("RED-I-NOT_AMNFE_SAMEFACE"));
  }
  EXPECT_EQ(red_text_diff(snap, red_hier_snapshot()), "");

  // A new end too close to the edge y = 0; after splitting that edge there, the same call
  // succeeds on the split vertex.
  log_.clear();
  const Map_pnt near = pick(0.5f, 0.00005f);
  r = manife(pick(0.5f, 0.5f), near);
  EXPECT_EQ(r.ok, 0);
  EXPECT_TRUE(log_.has("RED-I-TOO_AMNFE_CLOSEEDGE"));
  EXPECT_EQ(red_text_diff(snap, red_hier_snapshot()), "");
  Vertex *o = vertex_at(0, 0);
  Edge *bottom_edge = edge_between(o, vertex_at(1, 0));
  float mid[3] = {0.5f, 0, 0};
  Edge *ne = nullptr;
  Vertex *nv = nullptr;
  ASSERT_EQ(red_genesplit(bottom_edge, o, mid, 0.5f, &ne, &nv), 1);
  check("split");
  r = manife(pick(0.5f, 0.5f), near);
  ASSERT_EQ(r.ok, 1);
  check("edge to split vertex");
  EXPECT_EQ(r.v[1], nv);
  EXPECT_EQ(r.found[1], 1);
  EXPECT_EQ(r.dir, OPPOSITE);
}

TEST_F(RedGenops, DanglingEdgeAndEdgeFromAVertexShareRecordsAtTheirEnds)
{
  const int loops = loops_of(bottom_), ne = count(EDGE), nv = count(VERTEX);
  Added r = manife(pick(0.3f, 0.3f), pick(0.6f, 0.6f));
  ASSERT_EQ(r.ok, 1);
  check("dangling");
  EXPECT_EQ(r.dir, SAME);
  EXPECT_EQ(r.cut, nullptr);
  EXPECT_EQ(r.in, bottom_);
  EXPECT_EQ(loops_of(bottom_), loops + 1);
  EXPECT_EQ(count(EDGE), ne + 1);
  EXPECT_EQ(count(VERTEX), nv + 2);

  // From a new point to the corner (0, 1): made from point 1.
  Vertex *corner = vertex_at(0, 1);
  const std::vector<Vertexuse *> before = uses_on(corner, bottom_);
  ASSERT_EQ(before.size(), 2u);
  Attr_ptr corner_rec = before[0]->a_ptr;
  const Map_pnt p0 = pick(0.2f, 0.7f);
  r = manife(p0, pick(0, 1));
  ASSERT_EQ(r.ok, 1);
  check("edge from corner");
  EXPECT_EQ(r.dir, OPPOSITE);
  EXPECT_EQ(r.v[1], corner);
  // The corner's new uses share the record the corner already had next to the edge; the new
  // end's two uses share one record with the point's (u, v).
  const std::vector<Vertexuse *> at_corner = uses_on(corner, bottom_);
  EXPECT_EQ(at_corner.size(), 4u);
  for (Vertexuse *vu : at_corner)
    EXPECT_EQ(vu->a_ptr, corner_rec);
  const std::vector<Vertexuse *> at_new = uses_on(r.v[0], bottom_);
  ASSERT_EQ(at_new.size(), 2u);
  EXPECT_EQ(at_new[0]->a_ptr, at_new[1]->a_ptr);
  EXPECT_NEAR(uv_of(at_new[0]).u, p0.u, 1e-6);
  EXPECT_NEAR(uv_of(at_new[0]).v, p0.v, 1e-6);

  // Joining that dangling loop to the outer loop: no face cut off, one loop fewer.
  const int loops2 = loops_of(bottom_);
  r = manife(pick(1, 0), pick(0.3f, 0.3f));
  ASSERT_EQ(r.ok, 1);
  check("loops joined");
  EXPECT_EQ(r.cut, nullptr);
  EXPECT_EQ(loops_of(bottom_), loops2 - 1);

  // The chain of dangling edges left in the face is removed tip by tip.
  ASSERT_EQ(red_homogface(bottom_), 1);
  check("clean");
  EXPECT_EQ(count(EDGE), ne);
  EXPECT_EQ(count(VERTEX), nv);
  EXPECT_EQ(loops_of(bottom_), loops);
}

TEST_F(RedGenops, CutFaceGetsFreshBoxesAndTheInnerLoopOnItsSide)
{
  // Split vertices at x = 0.5 on y = 0 and y = 1, a loop vertex at (0.8, 0.5), then the cut.
  float m0[3] = {0.5f, 0, 0}, m1[3] = {0.5f, 1, 0};
  Edge *ne = nullptr;
  Vertex *s0 = nullptr, *s1 = nullptr;
  ASSERT_EQ(red_genesplit(edge_between(vertex_at(0, 0), vertex_at(1, 0)), vertex_at(0, 0), m0, 0.5f,
                          &ne, &s0),
            1);
  ASSERT_EQ(red_genesplit(edge_between(vertex_at(0, 1), vertex_at(1, 1)), vertex_at(0, 1), m1, 0.5f,
                          &ne, &s1),
            1);
  Map_pnt lp = pick(0.8f, 0.5f);
  Vertex *lv = nullptr;
  ASSERT_EQ(red_add_vf(&lp, &lv, bottom_), 1);
  check("prepared");
  Added r = manife(pick(0.5f, 0), pick(0.5f, 1));
  ASSERT_EQ(r.ok, 1);
  check("cut");
  ASSERT_NE(r.cut, nullptr);
  EXPECT_EQ(r.in, bottom_);
  // Each half spans half of the u range and all of v; the loop vertex goes with the half
  // whose box holds its parameters.
  Face *right_half = nullptr;
  float lows[2];
  int k = 0;
  for (Face *f : {bottom_, r.cut}) {
    float b[4];
    sas_face(GET_FACE_BOX, a(f->a_ptr), a(b), 0, 0);
    EXPECT_NEAR(b[1] - b[0], 0.5f, 1e-5f);
    EXPECT_NEAR(b[3] - b[2], 1.0f, 1e-5f);
    lows[k++] = b[0];
    if (b[0] <= lp.u && lp.u <= b[1])
      right_half = f;
  }
  EXPECT_NEAR(std::fabs(lows[0] - lows[1]), 0.5f, 1e-5f);
  ASSERT_NE(right_half, nullptr);
  EXPECT_EQ(uses_on(lv, right_half).size(), 2u);
  EXPECT_EQ(loops_of(right_half), 2);

  // Deleting the cut edge merges the halves back: a face went.
  int deleted = -1;
  ASSERT_EQ(red_d_genev(r.e, bottom_, &deleted), 1);
  check("merged");
  EXPECT_EQ(deleted, 1);
}

TEST_F(RedGenops, SymmetricSideGivesEveryNewEntityCodeOne)
{
  sas_face(SET_FRAC_CODE, a(bottom_->a_ptr), 1, 0, 0);
  Added r = manife(pick(0, 0), pick(1, 1));
  ASSERT_EQ(r.ok, 1);
  check("cut");
  ASSERT_NE(r.cut, nullptr);
  EXPECT_EQ(ecode(r.e), 1);
  EXPECT_EQ(fcode(r.cut), 1);
  sas_face(CPY_F_GEOTYPE, a(r.cut->a_ptr), a(bottom_->a_ptr), 0, 0);
  r = manife(pick(0.6f, 0.2f), pick(0.8f, 0.3f));
  ASSERT_EQ(r.ok, 1);
  check("dangling");
  EXPECT_EQ(vcode(r.v[0]), 1);
  EXPECT_EQ(vcode(r.v[1]), 1);
  EXPECT_EQ(ecode(r.e), 1);
}

TEST_F(RedGenops, WireEdgeCarriesParametersAlongItAndSplitsAtTheRatio)
{
  // Five points from (2, 0, 0) to (2, 4, 0), away from the cube, and the same reversed.
  for (int origin_end = 0; origin_end < 2; origin_end++) {
    GeoPoint p[5];
    for (int i = 0; i < 5; i++)
      p[i] = GeoPoint{2.0f + origin_end, static_cast<float>(i), 0};
    int found[2] = {0, 0};
    Vertex *v0 = nullptr, *v1 = nullptr;
    Edge *e = nullptr;
    ASSERT_EQ(red_a_nmanif_e(MSH, red_hier_model(MSH_MODEL)->mr_ptr, found, 5, p, &v0, &v1, &e), 1);
    check("wire");
    EXPECT_FLOAT_EQ(uv_of(e->eeu_ptr->euvu_ptr).u, 0);
    EXPECT_FLOAT_EQ(uv_of(e->eeu_ptr->eueu_mate_ptr->euvu_ptr).u, 4);
    float at[3] = {2.0f + origin_end, 2, 0};
    Edge *ne = nullptr;
    Vertex *nv = nullptr;
    ASSERT_EQ(red_genesplit(e, origin_end ? v1 : v0, at, 0.5f, &ne, &nv), 1);
    check("wire split");
    int uses = 0;
    Vertexuse *vu = nv->vvu_ptr;
    do {
      EXPECT_FLOAT_EQ(uv_of(vu).u, 2);
      uses++;
      vu = vu->vu_next;
    } while (vu != nv->vvu_ptr);
    EXPECT_EQ(uses, 2);
    // Merged back, then removed: the ends stay as lone vertices.
    ASSERT_EQ(red_genemerge(ne, origin_end ? v1 : v0), 1);
    check("wire merge");
    ASSERT_EQ(red_del_nm_e(e), 1);
    check("wire removed");
    EXPECT_EQ(v0->vvu_ptr->upptr, SHELL);
    EXPECT_EQ(v1->vvu_ptr->upptr, SHELL);
    EXPECT_EQ(red_set_shvt_parcoords(v0), 1);
  }
}

TEST_F(RedGenops, SplitGivesInterpolatedParametersPerSurface)
{
  // Between the bottom and the face y = 0: each face its own record.
  Vertex *c0 = vertex_at(0, 0), *c1 = vertex_at(1, 0);
  Edge *e = edge_between(c0, c1);
  Face *fa = nullptr, *fb = nullptr;
  ASSERT_EQ(red_i_manife(e, &fa, &fb), 1);
  Face *side = fa == bottom_ ? fb : fa;
  const GeoSurfPar s0 = uv_of(uses_on(c0, side)[0]), s1 = uv_of(uses_on(c1, side)[0]);
  const GeoSurfPar b0 = uv_of(uses_on(c0, bottom_)[0]), b1 = uv_of(uses_on(c1, bottom_)[0]);
  float at2[3] = {0.25f, 0, 0};
  Edge *ne = nullptr;
  Vertex *nv = nullptr;
  ASSERT_EQ(red_genesplit(e, c0, at2, 0.25f, &ne, &nv), 1);
  check("split between surfaces");
  const std::vector<Vertexuse *> on_b = uses_on(nv, bottom_), on_s = uses_on(nv, side);
  ASSERT_EQ(on_b.size(), 2u);
  ASSERT_EQ(on_s.size(), 2u);
  EXPECT_EQ(on_b[0]->a_ptr, on_b[1]->a_ptr);
  EXPECT_EQ(on_s[0]->a_ptr, on_s[1]->a_ptr);
  EXPECT_NE(on_b[0]->a_ptr, on_s[0]->a_ptr);
  EXPECT_NEAR(uv_of(on_b[0]).u, 0.75f * b0.u + 0.25f * b1.u, 1e-6);
  EXPECT_NEAR(uv_of(on_b[0]).v, 0.75f * b0.v + 0.25f * b1.v, 1e-6);
  EXPECT_NEAR(uv_of(on_s[0]).u, 0.75f * s0.u + 0.25f * s1.u, 1e-6);
  EXPECT_NEAR(uv_of(on_s[0]).v, 0.75f * s0.v + 0.25f * s1.v, 1e-6);

  // Merged back across the split vertex: the neighbour's end takes (0, 0)'s parameters.
  ASSERT_EQ(red_genemerge(ne, c0), 1);
  check("merge");
  for (Face *face : {bottom_, side}) {
    const std::vector<Vertexuse *> u = uses_on(c0, face);
    for (Vertexuse *x : u)
      EXPECT_EQ(uv_of(x).u, uv_of(u[0]).u);
  }
  EXPECT_EQ(edge_between(c0, c1), e);
  // Between two faces of one surface: the cut edge from (0, 0) to (1, 1) with the cut face
  // on the bottom's surface, split a quarter of the way from (0, 0).
  Added r = manife(pick(0, 0), pick(1, 1));
  ASSERT_EQ(r.ok, 1);
  sas_face(CPY_F_GEOTYPE, a(r.cut->a_ptr), a(bottom_->a_ptr), 0, 0);
  const Map_pnt o = pick(0, 0), f = pick(1, 1);
  float at[3] = {0.25f, 0.25f, 0};
  ASSERT_EQ(red_genesplit(r.e, vertex_at(0, 0), at, 0.25f, &ne, &nv), 1);
  check("split on one surface");
  Vertexuse *vu = nv->vvu_ptr;
  int uses = 0;
  do {
    EXPECT_EQ(vu->a_ptr, nv->vvu_ptr->a_ptr);
    EXPECT_NEAR(uv_of(vu).u, 0.75f * o.u + 0.25f * f.u, 1e-6);
    EXPECT_NEAR(uv_of(vu).v, 0.75f * o.v + 0.25f * f.v, 1e-6);
    uses++;
    vu = vu->vu_next;
  } while (vu != nv->vvu_ptr);
  EXPECT_EQ(uses, 4);
}

TEST_F(RedGenops, SplitCopiesFrontAndSurfaceCodesOnly)
{
  struct Case {
    int code;
    bool no_crk;
    int split_edge, new_edge, new_vertex;
  } cases[] = {{3, false, 3, 3, 3}, {0, false, 0, 0, 0}, {4, false, 4, 0, 0}, {3, true, 3, 0, 0}};
  float x = 0.1f;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.code);
    Vertex *c0 = vertex_at(0, 0);
    Edge *e = edge_between(c0, vertex_at(0, 1));
    sas_edge(SET_FRAC_CODE, a(e->a_ptr), c.code, 0, 0);
    float at[3] = {0, x, 0};
    Edge *ne = nullptr;
    Vertex *nv = nullptr;
    ASSERT_EQ(c.no_crk ? red_genesplitNoCrk(e, c0, at, 0.5f, &ne, &nv)
                       : red_genesplit(e, c0, at, 0.5f, &ne, &nv),
              1);
    check("split");
    EXPECT_EQ(ecode(e), c.split_edge);
    EXPECT_EQ(ecode(ne), c.new_edge);
    EXPECT_EQ(vcode(nv), c.new_vertex);
    // Put the edge back whole for the next case.
    ASSERT_EQ(red_genemerge(ne, c0), 1);
    sas_edge(SET_FRAC_CODE, a(e->a_ptr), 0, 0, 0);
    check("merge");
    x += 0.1f;
  }
}

TEST_F(RedGenops, MergeAtAVertexOfThreeEdgesIsRefusedUnchanged)
{
  const std::string snap = red_hier_snapshot();
  Edge *e = edge_between(vertex_at(0, 0), vertex_at(1, 0));
  EXPECT_EQ(red_genemerge(e, vertex_at(1, 0)), 0);
  EXPECT_EQ(red_text_diff(snap, red_hier_snapshot()), "");
}

TEST_F(RedGenops, FaceParametersSetTwiceKeepOneRecordPerCornerAndFollowTheSide)
{
  Vertex *v0 = vertex_at(0, 0);
  std::vector<Map_pnt> c(4);
  for (int i = 0; i < 4; i++) {
    c[static_cast<size_t>(i)].u = 10.0f + i;
    c[static_cast<size_t>(i)].v = 20.0f + i;
  }
  const Orient side = bottom_->ffu_ptr->orientation;
  const Orient other = bottom_->ffu_ptr->fufu_mate_ptr->orientation;
  for (int pass = 0; pass < 2; pass++) {
    ASSERT_EQ(red_set_fparcoords(bottom_, side, v0, 4, c.data()), 1);
    check("parameters");
  }
  // From the first face use: corner i is i steps along its loop from (0, 0).
  Edgeuse *eu = nullptr;
  ASSERT_EQ(red_i_vf(v0, bottom_, nullptr, &eu, nullptr, nullptr), 1);
  if (eu->up.eulu_ptr->lufu_ptr->orientation != side)
    eu = eu->eueu_mate_ptr->fwd.lueu_cw;
  std::vector<Vertex *> order;
  for (int i = 0; i < 4; i++) {
    EXPECT_FLOAT_EQ(uv_of(eu->euvu_ptr).u, 10.0f + i);
    const std::vector<Vertexuse *> u = uses_on(eu->euvu_ptr->vuv_ptr, bottom_);
    ASSERT_EQ(u.size(), 2u);
    EXPECT_EQ(u[0]->a_ptr, u[1]->a_ptr);
    order.push_back(eu->euvu_ptr->vuv_ptr);
    eu = eu->fwd.lueu_cw;
  }
  // From the other side the corners come in the opposite order.
  ASSERT_EQ(red_set_fparcoords(bottom_, other, v0, 4, c.data()), 1);
  check("parameters from the other side");
  for (int i = 0; i < 4; i++) {
    Vertex *v = order[static_cast<size_t>((4 - i) % 4)];
    EXPECT_FLOAT_EQ(uv_of(uses_on(v, bottom_)[0]).u, 10.0f + i);
  }
  // A vertex with edges is not a lone vertex of a shell.
  const std::string snap = red_hier_snapshot();
  EXPECT_EQ(red_set_shvt_parcoords(v0), 0);
  EXPECT_EQ(red_text_diff(snap, red_hier_snapshot()), "");
}

TEST_F(RedGenops, BridgeDeletionOpensALoopAndFaceDeletionKeepsOrDropsItsEdges)
{
  Added r = manife(pick(0.3f, 0.3f), pick(0.6f, 0.6f));
  ASSERT_EQ(r.ok, 1);
  Added bridge = manife(pick(0, 0), pick(0.3f, 0.3f));
  ASSERT_EQ(bridge.ok, 1);
  const int loops = loops_of(bottom_);
  int deleted = -1;
  ASSERT_EQ(red_d_genev(bridge.e, bottom_, &deleted), 1);
  check("bridge deleted");
  EXPECT_EQ(deleted, 0);
  EXPECT_EQ(loops_of(bottom_), loops + 1);
  // A face with two loops, or with a dangling edge, is not deleted.
  log_.clear();
  EXPECT_EQ(red_d_genf(bottom_, 0), 0);
  EXPECT_TRUE(log_.has("RED-I-MORE_DGF_ONE_LOOP"));
}

TEST_F(RedGenops, ElementFaceIsFoundOrMadeInsideTheRegion)
{
  int nr = 0;
  Region *inside = nullptr;
  red_chk_num_regions(&nr, &inside);
  ASSERT_EQ(nr, 1);
  GeoPoint cntrd{0.5f, 0.5f, 0.5f};
  std::vector<Edge *> e(4);
  std::vector<Vertex *> v(4);
  std::vector<int> fe(4), fv(4);
  Face *f = bottom_;
  Region *r = inside;
  // The bottom face exists already.
  GeoPoint sq[4] = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};
  const std::string snap = red_hier_snapshot();
  ASSERT_EQ(red_a_genelemf(1e-4f, &cntrd, 4, sq, inside, e.data(), fe.data(), v.data(), fv.data(),
                           &f, &r),
            1);
  EXPECT_EQ(f, nullptr);
  EXPECT_EQ(r, nullptr);
  EXPECT_EQ(red_text_diff(snap, red_hier_snapshot()), "");
  // A triangle through the cube on two of its corners' diagonal.
  GeoPoint tri[3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 1}};
  const int nf = count(FACE), ne = count(EDGE);
  ASSERT_EQ(red_a_genelemf(1e-4f, &cntrd, 3, tri, inside, e.data(), fe.data(), v.data(), fv.data(),
                           &f, &r),
            1);
  check("element face");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->ffu_ptr->orientation, SAME);
  EXPECT_EQ(count(FACE), nf + 1);
  EXPECT_EQ(count(EDGE), ne + 2);
  EXPECT_EQ(fe[0], 1);
  EXPECT_EQ(fe[1], 0);
  EXPECT_EQ(fv[0] + fv[1] + fv[2], 3);
}

TEST_F(RedGenops, LoneVerticesTakeTheirParameters)
{
  Map_pnt p = pick(0.5f, 0.5f);
  Vertex *v = nullptr;
  ASSERT_EQ(red_add_vf(&p, &v, bottom_), 1);
  check("loop vertex");
  ASSERT_EQ(v->vvu_ptr->upptr, LOOPUSE);
  EXPECT_EQ(v->vvu_ptr->a_ptr, v->vvu_ptr->vu_next->a_ptr);
  EXPECT_FLOAT_EQ(uv_of(v->vvu_ptr).u, p.u);
  EXPECT_FLOAT_EQ(uv_of(v->vvu_ptr).v, p.v);
  EXPECT_EQ(red_set_lpvt_parcoords(vertex_at(0, 0), GeoSurfPar{1, 1}), 0);
  ASSERT_EQ(red_del_v(v), 1);
  check("loop vertex killed");

  Map_pnt q{};
  q.x = 3;
  Vertex *w = nullptr;
  ASSERT_EQ(red_add_vr(&q, &w, red_hier_model(MSH_MODEL)->mr_ptr), 1);
  check("shell vertex");
  ASSERT_EQ(w->vvu_ptr->upptr, SHELL);
  EXPECT_FLOAT_EQ(uv_of(w->vvu_ptr).u, 0);
  EXPECT_FLOAT_EQ(uv_of(w->vvu_ptr).v, 0);
  ASSERT_EQ(red_del_v(w), 1);
  check("shell vertex killed");
}

TEST_F(RedGenops, SectorAroundACornerMovesOntoANewVertex)
{
  // At the corner (0, 0, 0), from e1 on x = 0 to e2 on y = 0: on the bottom's side the sector
  // is the two upright faces, the bottom survives. Every face at the corner then runs through
  // the new vertex, and the corner is left alone in a loop of the bottom.
  Vertex *c = vertex_at(0, 0);
  Edge *e1 = edge_between(c, vertex_at(0, 1)), *e2 = edge_between(c, vertex_at(1, 0));
  const int nf = count(FACE), ne = count(EDGE);
  Vertex *nv = nullptr;
  ASSERT_EQ(red_tv_manifsector(e1, e2, bottom_, bottom_->ffu_ptr->orientation, bottom_, &nv), 1);
  check("sector");
  ASSERT_NE(nv, nullptr);
  EXPECT_NE(nv, c);
  EXPECT_EQ(count(FACE), nf);
  EXPECT_EQ(count(EDGE), ne);
  int n_nv = 0, n_c = 0, f_nv = 0;
  red_g_nev(nv, &n_nv);
  red_g_nev(c, &n_c);
  red_g_nfv(nv, &f_nv);
  EXPECT_EQ(n_nv, 3);
  EXPECT_EQ(f_nv, 3);
  EXPECT_EQ(n_c, 0);
  ASSERT_EQ(c->vvu_ptr->upptr, LOOPUSE);
  EXPECT_EQ(c->vvu_ptr->up.vulu_ptr->lufu_ptr->fuf_ptr, bottom_);
  Vertex *a0 = nullptr, *a1 = nullptr;
  red_g_ve(e1, &a0, &a1);
  EXPECT_TRUE(a0 == nv || a1 == nv);
}

// Main-side crack entities go to the crack forms, which refuse a crack side that has no mate
// side to edit in step.
TEST_F(RedGenops, CrackSideEditsWithoutMatesAnswerZeroAndChangeNothing)
{
  constexpr int kMainSurface = 0x0101, kOtherSurface = 0x1001;
  Vertex *c0 = vertex_at(0, 0), *c1 = vertex_at(1, 0);
  Edge *e = edge_between(c0, c1);
  const Map_pnt p0 = pick(0.3f, 0.3f), p1 = pick(0.6f, 0.6f);
  auto refused = [&](const char *what, const std::function<int()> &edit) {
    SCOPED_TRACE(what);
    const std::string snap = red_hier_snapshot();
    EXPECT_EQ(edit(), 0);
    EXPECT_EQ(red_text_diff(snap, red_hier_snapshot()), "");
  };
  for (int side : {kMainSurface, kOtherSurface}) {
    sas_face(SET_FRAC_CODE, a(bottom_->a_ptr), side, 0, 0);
    refused("edge in a crack face", [&] { return manife(p0, p1).ok; });
    refused("loop in a crack face", [&] {
      Loop4 lp({pick(0.25f, 0.25f), pick(0.75f, 0.25f), pick(0.75f, 0.75f)});
      FaceList fl;
      int nc = 0;
      Face *nf = nullptr;
      return add_loop(lp, fl, &nc, &nf);
    });
  }
  sas_face(SET_FRAC_CODE, a(bottom_->a_ptr), 0, 0, 0);
  sas_edge(SET_FRAC_CODE, a(e->a_ptr), kMainSurface, 0, 0);
  refused("split of a crack edge", [&] {
    float at[3] = {0.5f, 0, 0};
    Edge *ne = nullptr;
    Vertex *nv = nullptr;
    return red_genesplit(e, c0, at, 0.5f, &ne, &nv);
  });
  refused("merge of a crack edge", [&] { return red_genemerge(e, c0); });
  refused("deletion of a crack edge", [&] {
    int deleted = 0;
    return red_d_genev(e, bottom_, &deleted);
  });
  sas_vertex(SET_FRAC_CODE, a(c0->a_ptr), kMainSurface, 0, 0);
  refused("deletion of a crack vertex", [&] {
    Face *f = nullptr;
    return red_d_genv(c0, &f);
  });
}

// The middle square z = 0.5 of the cube, on edges drawn round the four sides first, splits the
// region in two.
TEST_F(RedGenops, InterfaceFaceOnExistingEdgesSplitsTheRegion)
{
  int nr = 0;
  Region *inside = nullptr;
  red_chk_num_regions(&nr, &inside);
  const float xy[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  std::vector<Vertex *> mid(4);
  for (int i = 0; i < 4; i++) {
    GeoPoint lo{xy[i][0], xy[i][1], 0}, hi{xy[i][0], xy[i][1], 1};
    Vertex *a0 = nullptr, *a1 = nullptr;
    int f0 = 0, f1 = 0;
    red_chk_verts(1e-4f, 1, &lo, &a0, &f0);
    red_chk_verts(1e-4f, 1, &hi, &a1, &f1);
    ASSERT_TRUE(f0 && f1);
    float at[3] = {xy[i][0], xy[i][1], 0.5f};
    Edge *ne = nullptr;
    ASSERT_EQ(red_genesplit(edge_between(a0, a1), a0, at, 0.5f, &ne, &mid[static_cast<size_t>(i)]),
              1);
  }
  std::vector<Edge *> ring(4);
  for (int i = 0; i < 4; i++) {
    Vertex *p = mid[static_cast<size_t>(i)], *q = mid[static_cast<size_t>((i + 1) % 4)];
    Face *side = nullptr;
    ASSERT_EQ(red_chk_cmnface(p, q, &side), 1);
    Map_pnt pts[2] = {pick_on(side, xy[i][0], xy[i][1], 0.5f),
                      pick_on(side, xy[(i + 1) % 4][0], xy[(i + 1) % 4][1], 0.5f)};
    Vertex *vs[2] = {p, q};
    int found[2] = {1, 1};
    Orient dir;
    Face *in = nullptr, *cut = nullptr;
    ASSERT_EQ(red_a_manife(pts, &ring[static_cast<size_t>(i)], &dir, found, vs, &in, &cut), 1);
    ASSERT_NE(cut, nullptr);
    sas_face(CPY_F_GEOTYPE, a(cut->a_ptr), a(in->a_ptr), 0, 0);
    check("side cut");
  }
  std::vector<Map_pnt> c(4);
  for (int i = 0; i < 4; i++) {
    c[static_cast<size_t>(i)].x = xy[i][0];
    c[static_cast<size_t>(i)].y = xy[i][1];
    c[static_cast<size_t>(i)].z = 0.5f;
    c[static_cast<size_t>(i)].c_tol = 1e-4f;
  }
  float normal[3] = {0, 0, 1};
  std::vector<Edge *> e(4);
  std::vector<Vertex *> v(4);
  std::vector<int> fe(4), fv(4);
  Face *f = nullptr;
  Region *newr = nullptr;
  Shell *constsh = nullptr, *news = nullptr;
  ASSERT_EQ(red_a_genf(4, c.data(), inside, normal, e.data(), fe.data(), v.data(), fv.data(), &f,
                       &newr, &constsh, &news, 0, ring.data(), mid.data()),
            1);
  check("interface face");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->ffu_ptr->orientation, SAME);
  EXPECT_NE(newr, nullptr);
  EXPECT_NE(constsh, nullptr);
  for (int i = 0; i < 4; i++) {
    EXPECT_EQ(e[static_cast<size_t>(i)], ring[static_cast<size_t>(i)]);
    EXPECT_EQ(fv[static_cast<size_t>(i)], 1);
  }
  Region *r1 = nullptr, *r2 = nullptr;
  red_g_rf(f, &r1, &r2);
  EXPECT_NE(r1, r2);
}

// A face alone in a model: its edges bound nothing else.
TEST_F(RedGenops, DeletingALoneFaceRemovesOrKeepsItsBoundary)
{
  for (int flag = 0; flag < 2; flag++) {
    reset();
    Face *f = nullptr;
    ASSERT_EQ(red_block_add(red_block_faces(RedBlock::Cube)[0], &f), 1);
    red_setmodel(GEO_MODEL);
    ASSERT_EQ(red_d_genf(f, flag), 1);
    check("face deleted");
    Model *m = red_hier_model(GEO_MODEL);
    EXPECT_EQ(m->mf_ptr, nullptr);
    if (flag == 0) {
      EXPECT_EQ(m->me_ptr, nullptr);
      EXPECT_EQ(m->mv_ptr, nullptr);
    } else {
      int n = 0;
      for (Edge *e = m->me_ptr; e; e = e->e_next == m->me_ptr ? nullptr : e->e_next) {
        EXPECT_EQ(e->eeu_ptr->upptr, SHELL);
        n++;
      }
      EXPECT_EQ(n, 4);
    }
  }
}

// An edge of three faces cannot be killed: the removal answers the kill's refusal.
TEST(RedGenopsWire, RefusedKillIsReportedAsFailure)
{
  RedEdit::reset();
  RedFixture fx = red_build_split_cube(GEO_MODEL, [](const char *) {});
  // Edge 4 of the middle ring bounds two side faces and the middle face.
  int nf = 0;
  red_g_nfe(fx.e[4], &nf);
  ASSERT_EQ(nf, 3);
  EXPECT_EQ(red_del_nm_e(fx.e[4]), 0);
  RedEdit::check("refused");
  RedEdit::reset();
}

} // namespace
