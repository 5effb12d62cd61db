// Edits of one level on the mesh level of a cube built on all five levels: loops of points,
// edges between two points, wire edges, splits, merges and deletions.

#include "Red/red_addmanif.h"
#include "Red/red_adj.h"
#include "Red/red_genops.h"
#include "Red/red_inq.h"
#include "Red/red_locate.h"
#include "Red/test/red_edit_util.h"
#include "Red/test/red_hier_fixture.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_geomdesc.h"
#include "Uik/uik_global.h"
#include "Utl/utl_mm.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

Sas_arg
a(const void *p)
{
  return reinterpret_cast<Sas_arg>(p);
}

std::vector<std::string> g_messages;

void
record(MsgCode, const char *text)
{
  g_messages.emplace_back(text);
}

bool
reported(const std::string &tag)
{
  for (const std::string &m : g_messages)
    if (m.find(tag) != std::string::npos)
      return true;
  return false;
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
    g_messages.clear();
    saved_ = uikglobal.gbl_message;
    uikglobal.gbl_message = record;
    ASSERT_EQ(red_block_build(RedBlock::Cube, &geo_, nullptr), 1);
    // The mesh copy of the bottom face z = 0 is the face worked in.
    char *x = reinterpret_cast<char *>(geo_[0]);
    for (int lv = GEO; lv < MSH; lv++)
      x = red_lvl_child(static_cast<Hchy_level>(lv), FACE, x);
    bottom_ = reinterpret_cast<Face *>(x);
    red_setmodel(MSH_MODEL);
    g_messages.clear();
  }
  void TearDown() override
  {
    uikglobal.gbl_message = saved_;
    RedEdit::TearDown();
  }

  /// A point of the bottom face at (x, y, 0), its (u, v) from the face geometry.
  Map_pnt pick(float x, float y)
  {
    Map_pnt p{};
    p.face = bottom_;
    p.f_type = MSH;
    p.c_tol = 1e-4f;
    p.mu_tol = p.mv_tol = 1e-4f;
    p.x = x;
    p.y = y;
    p.z = 0;
    auto *d = reinterpret_cast<Fgeomdesc_attr *>(
        sas_face(GET_F_GEOMDESC, a(bottom_->a_ptr), 0, 0, 0));
    EXPECT_EQ(d->geo_func->proxmty_func(d, &p), 1);
    return p;
  }
  int count(Desc_type k) { return red_kind_counts()[static_cast<size_t>(k)]; }

  std::vector<Face *> geo_;
  Face *bottom_ = nullptr;
  decltype(uikglobal.gbl_message) saved_ = nullptr;
};

struct Loop4 {
  std::vector<Map_pnt> p;
  std::vector<Edge *> e;
  std::vector<Vertex *> v, bdry;
  std::vector<int> fe, fv;
  explicit Loop4(std::vector<Map_pnt> pts)
      : p(std::move(pts)), e(p.size()), v(p.size()), bdry(p.size()), fe(p.size()), fv(p.size())
  {
  }
};

// A list with room for five faces, as the mesh-face insertion gives it.
struct FaceList {
  Red_face_list l{static_cast<Face **>(utl_calloc(5, sizeof(Face *))), 5};
  ~FaceList() { utl_free(l.f); }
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
  EXPECT_TRUE(reported("RED-W-LESS_AGL_3_EDGES"));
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

} // namespace
