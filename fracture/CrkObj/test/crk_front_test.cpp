// Crack fronts built from crack codes set directly on small geometry-level crack faces: the
// front lists and their stable start tips, the subdivision into front points, the frames at
// the points and their sense, and the intersections of curves and chords with a cube.

#include "CrkObj/crk_int.h"
#include "CrkObj/crk_sup.h"
#include "CrkObj/crk_sup_int.h"
#include "CrkObj/crk_threed.h"
#include "CrkObj/test/crk_lamina_fixture.h"
#include "CrkObj/test/crk_send.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Host/host_display.h"
#include "Red/red_addmanif.h"
#include "Red/red_adj.h"
#include "Red/red_split.h"
#include "Red/test/red_build.h"
#include "Red/test/red_check.h"
#include "Red/test/red_hier_fixture.h"
#include "Red/test/red_query_fixture.h"
#include "Red/test/red_refined_fixture.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_geomdesc.h"
#include "Utl/utl_mm.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

using crk_test::ptr;
using crk_test::send;

OdcObject
new_crack()
{
  return OdcSendFactoryMsg(ThreeDCrkClass, "new", 1, 0, 0, 0, 0);
}

GeoPoint
pos(Vertex *v)
{
  return red_q_xyz(v);
}

float
dist(const GeoPoint &a, const GeoPoint &b)
{
  return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) +
                   (a.z - b.z) * (a.z - b.z));
}

GeoPoint
cross(const GeoPoint &a, const GeoPoint &b)
{
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float
dot(const GeoPoint &a, const GeoPoint &b)
{
  return a.x * b.x + a.y * b.y + a.z * b.z;
}

template <class T>
std::vector<T>
items(lstHandle l)
{
  std::vector<T> out;
  for (lstPos p = lstFIRST(l); p != lstEND(l); p = lstNEXT(l, p)) {
    lstPtr d = nullptr;
    lstRETRIEVE(l, p, &d);
    out.push_back(*reinterpret_cast<T *>(d));
  }
  return out;
}

// The vertices of the geometry level in the kernel's order.
std::vector<Vertex *>
kernel_vertices()
{
  return red_hier_vertices(GEO_MODEL);
}

class CrkFront : public testing::Test {
protected:
  void SetUp() override
  {
    gbl_vldrreset();
    crk_SetClasses();
  }
  void TearDown() override
  {
    gbl_vldrreset();
  }

  struct Front {
    std::vector<Vertex *> v;
    std::vector<Edge *> e;
  };
  static std::vector<Front> fronts(OdcObject crk)
  {
    std::vector<Front> out;
    const int n = send(crk, "getNumFronts");
    for (int i = 0; i < n; i++) {
      lstHandle vl = nullptr, el = nullptr;
      send(crk, "getFrontVLST", i, ptr(&vl));
      send(crk, "getFrontELST", i, ptr(&el));
      out.push_back({items<Vertex *>(vl), items<Edge *>(el)});
    }
    return out;
  }
  // The edges of a front must chain: edge k joins vertex k to vertex k + 1.
  static void expect_chain(const Front &f)
  {
    ASSERT_EQ(f.v.size(), f.e.size() + 1);
    for (size_t k = 0; k < f.e.size(); k++) {
      Vertex *a, *b;
      red_g_ve(f.e[k], &a, &b);
      EXPECT_TRUE((a == f.v[k] && b == f.v[k + 1]) || (b == f.v[k] && a == f.v[k + 1])) << k;
    }
  }
};

Vertex *
first_of(const std::vector<Vertex *> &order, const std::vector<Vertex *> &among)
{
  for (Vertex *v : order)
    for (Vertex *w : among)
      if (v == w)
        return v;
  return nullptr;
}

TEST_F(CrkFront, FrontsOfTheCrackFixtures)
{
  struct Case {
    const char *name;
    LaminaShape shape;
    int fronts;
    bool closed;
    std::vector<int> tips; ///< candidate start vertices
  };
  LaminaShape surface_quad{{{0, 0}, {1, 0}, {1, 1}, {0, 1}}, "offf", "", ""};
  LaminaShape through{{{0, 0}, {1, 0}, {1, 1}, {0, 1}}, "ofof", "", ""};
  LaminaShape branch{{{0, 0}, {1, 0}, {2, 1}, {1, 2}, {0, 1}}, "ffoff", "", "b"};
  LaminaShape open_only{{{0, 0}, {1, 0}, {1, 1}}, "ooo", "", ""};
  const Case cases[] = {
      {"embedded triangle", lamina_polygon(3, 1), 1, true, {0, 1, 2}},
      {"penny", lamina_polygon(12, 1), 1, true, {}},
      {"surface quad", surface_quad, 1, false, {0, 1}},
      {"through crack", through, 2, false, {0, 1, 2, 3}},
      {"branch", branch, 2, false, {0, 2, 3}},
      {"open boundary only", open_only, 0, false, {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    gbl_vldrreset();
    Lamina l = lamina_build(c.shape);
    ASSERT_EQ(send(l.crk, "fillFrontLists"), 1);
    const std::vector<Front> fr = fronts(l.crk);
    ASSERT_EQ(static_cast<int>(fr.size()), c.fronts);
    const std::vector<Vertex *> order = kernel_vertices();
    size_t front_edges = 0;
    for (size_t i = 0; i < fr.size(); i++) {
      expect_chain(fr[i]);
      front_edges += fr[i].e.size();
      EXPECT_EQ(send(l.crk, "closedFront", static_cast<OdcArg>(i)), c.closed ? 1 : 0);
      EXPECT_EQ(reinterpret_cast<Vertex *>(
                    OdcSendMsg(l.crk, "getTipVertex", static_cast<OdcArg>(i), 0, 0, 0, 0, 0)),
                fr[i].v.front());
      EXPECT_EQ(reinterpret_cast<Edge *>(
                    OdcSendMsg(l.crk, "getTipEdge", static_cast<OdcArg>(i), 0, 0, 0, 0, 0)),
                fr[i].e.front());
    }
    // Every front edge lies on exactly one front.
    size_t coded = 0;
    for (size_t i = 0; i < c.shape.edges.size(); i++)
      coded += c.shape.edges[i] == 'f';
    EXPECT_EQ(front_edges, coded);
    if (c.closed) {
      // The first front vertex in the kernel's order starts a closed front.
      std::vector<Vertex *> all(l.v.begin(), l.v.end());
      EXPECT_EQ(fr[0].v.front(), first_of(order, all));
      EXPECT_EQ(fr[0].v.back(), fr[0].v.front());
      EXPECT_EQ(fr[0].e.size(), l.v.size());
      float mouth = -1;
      EXPECT_EQ(send(l.crk, "crackMouthLength", ptr(&mouth)), 1);
      EXPECT_EQ(mouth, 0.0f);
    } else if (c.fronts > 0) {
      // The first front starts at the tip that comes first in the kernel's order.
      std::vector<Vertex *> tips;
      for (int t : c.tips)
        tips.push_back(l.v[static_cast<size_t>(t)]);
      EXPECT_EQ(fr[0].v.front(), first_of(order, tips));
    }
  }
}

TEST_F(CrkFront, FrontQueriesAndTheirMessages)
{
  Lamina l = lamina_build({{{0, 0}, {1, 0}, {3, 0}, {3, 1}, {0, 1}}, "fffoo", "", ""});
  ASSERT_EQ(send(l.crk, "fillFrontLists"), 1);
  ASSERT_EQ(send(l.crk, "getNumFronts"), 1);
  int frt = -1;
  EXPECT_EQ(send(l.crk, "getFrontFromEdge", ptr(l.e[1]), ptr(&frt)), 1);
  EXPECT_EQ(frt, 0);
  EXPECT_EQ(send(l.crk, "getFrontFromVert", ptr(l.v[2]), ptr(&frt)), 1);
  testing::internal::CaptureStdout();
  EXPECT_EQ(send(l.crk, "getFrontFromEdge", ptr(l.e[4]), ptr(&frt)), 0);
  EXPECT_EQ(send(l.crk, "crackFrontLength", ptr(l.e[4]), 0, 0), 0);
  const std::string said = testing::internal::GetCapturedStdout();
  EXPECT_NE(said.find("Edge not found on crack front\n"), std::string::npos);
  EXPECT_NE(said.find("ThreeDCrkEdge:GetFrontFromEdge -> edge not found on crack front."),
            std::string::npos);
  float len = 0, total = 0, mouth = 0;
  EXPECT_EQ(send(l.crk, "crackFrontLength", ptr(l.e[0]), ptr(&len), ptr(&frt)), 1);
  EXPECT_NEAR(len, 4.0f, 1e-5);
  EXPECT_EQ(send(l.crk, "totalFrontLength", ptr(&total)), 1);
  EXPECT_NEAR(total, 4.0f, 1e-5);
  EXPECT_EQ(send(l.crk, "crackMouthLength", ptr(&mouth)), 1);
  EXPECT_NEAR(mouth, dist(pos(l.v[0]), pos(l.v[3])), 1e-5);
  Vertex *b = nullptr, *e = nullptr, *other = nullptr;
  EXPECT_EQ(send(l.crk, "getTipVertices", 0, ptr(&b), ptr(&e)), 1);
  EXPECT_EQ(GetVertexAtOtherEnd(l.crk, b, &other), 1);
  EXPECT_EQ(other, e);
  EXPECT_EQ(GetVertexAtOtherEnd(l.crk, l.v[1], &other), 0);
  Region *reg = nullptr;
  EXPECT_EQ(send(l.crk, "getCrackType", ptr(&reg)), 2);
  Edge *first = nullptr;
  EXPECT_EQ(send(l.crk, "getFrontEdge", ptr(&first)), 1);
  EXPECT_EQ(first, items<Edge *>(ThreeDCrkData(l.crk)->fronts[0].frontELST).front());
}

TEST_F(CrkFront, FrontsKeepTheirStartTipAcrossARebuild)
{
  LaminaShape through{{{0, 0}, {1, 0}, {1, 1}, {0, 1}}, "ofof", "", ""};
  Lamina l = lamina_build(through);
  ASSERT_EQ(send(l.crk, "fillFrontLists"), 1);
  ASSERT_EQ(send(l.crk, "getNumFronts"), 2);
  ThreeDCrkPart *p = ThreeDCrkData(l.crk);
  // Restart both fronts from their other end, as after a growth step that reversed the walk.
  std::vector<Vertex *> want;
  for (int j = 0; j < 2; j++) {
    const std::vector<Vertex *> vl = items<Vertex *>(p->fronts[j].frontVLST);
    const std::vector<Edge *> el = items<Edge *>(p->fronts[j].frontELST);
    ASSERT_EQ(send(l.crk, "setTipVertex", j, ptr(el.back()), ptr(vl.back())), 1);
    want.push_back(vl.back());
  }
  ASSERT_EQ(send(l.crk, "fillFrontLists"), 1);
  ASSERT_EQ(send(l.crk, "getNumFronts"), 2);
  for (int j = 0; j < 2; j++) {
    EXPECT_EQ(p->end_bdry_vt[j], want[static_cast<size_t>(j)]) << j;
    EXPECT_EQ(items<Vertex *>(p->fronts[j].frontVLST).front(), want[static_cast<size_t>(j)]);
  }
  // A rebuild that changes the front count restarts nothing.
  sas_SetDCedge(l.e[1], eOpenBdry);
  ASSERT_EQ(send(l.crk, "fillFrontLists"), 1);
  EXPECT_EQ(send(l.crk, "getNumFronts"), 1);
  EXPECT_EQ(p->alloc_fronts, 4);
  for (int j = 1; j < p->alloc_fronts; j++)
    EXPECT_EQ(p->fronts[j].frontVLST, nullptr);
}

// Points of front 0 of a lamina walked from vertex 0, against the closed form: evenly spaced
// along every edge, the edge's own points in walking order whatever its direction.
TEST_F(CrkFront, SubdivisionFollowsTheEdgeLengths)
{
  struct Case {
    const char *name;
    LaminaShape shape;
    int n_sdv;
    int n_front;
    std::vector<int> end_pos;
  };
  const Case cases[] = {
      {"1, 2, 3", {{{0, 0}, {1, 0}, {1, 2}, {4, 2}}, "fffo", "", ""}, 12, 3, {0, 3, 7, 13}},
      {"1, 2, 3 with the middle edge backwards",
       {{{0, 0}, {1, 0}, {1, 2}, {4, 2}}, "fffo", ".r", ""},
       12,
       3,
       {0, 3, 7, 13}},
      {"1, 1, 8", {{{0, 0}, {1, 0}, {1, 1}, {9, 1}}, "fffo", "", ""}, 24, 3, {0, 3, 6, 25}},
      {"very short edge",
       {{{0, 0}, {0.01f, 0}, {0.01f, 5}, {5, 5}}, "fffo", "", ""},
       10,
       3,
       {0, 3, 8, 13}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    gbl_vldrreset();
    Lamina l = lamina_build(c.shape);
    const Subdivision s = lamina_subdivide(l, c.n_sdv);
    const std::vector<int> got(s.end_pos.begin(), s.end_pos.begin() + c.n_front + 1);
    EXPECT_EQ(got, c.end_pos);
    EXPECT_EQ(s.n_pts, c.end_pos.back() + 1);
    const SifResp &r = ThreeDCrkData(l.crk)->sif_resp[0];
    ASSERT_EQ(r.n_sdv, c.end_pos.back());
    // Closed form: point j of edge i at the fraction j / nseg from vertex i to vertex i + 1.
    for (int i = 0; i < c.n_front; i++) {
      const GeoPoint a = pos(l.v[static_cast<size_t>(i)]), b = pos(l.v[static_cast<size_t>(i + 1)]);
      const int k0 = c.end_pos[static_cast<size_t>(i)], k1 = c.end_pos[static_cast<size_t>(i + 1)];
      for (int k = k0; k <= k1; k++) {
        const float t = static_cast<float>(k - k0) / static_cast<float>(k1 - k0);
        const GeoPoint want{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), 0};
        EXPECT_LT(dist(r.pt_list[k], want), 1e-5f) << "point " << k;
        if (k > k0) {
          EXPECT_EQ(r.edge_list[k], l.e[static_cast<size_t>(i)]) << "point " << k;
        }
      }
    }
    EXPECT_EQ(r.edge_list[0], l.e[0]);
  }
}

TEST_F(CrkFront, TangentsAndFramesAlongAnOpenAndAClosedFront)
{
  // Open front: interior tangents are the normalised sums of their two chords, the ends the
  // end chords; the second-to-last point included.
  Lamina l = lamina_build({{{0, 0}, {1, 0}, {1, 2}, {4, 2}}, "fffo", "", ""});
  const Subdivision s = lamina_subdivide(l, 12);
  const SifResp &r = ThreeDCrkData(l.crk)->sif_resp[0];
  const int n = s.n_pts;
  for (int i = 0; i < n; i++) {
    const LocBasis &b = r.loc_triad[i];
    const GeoPoint c = cross(b.e1, b.e2);
    EXPECT_LT(dist(c, b.e3), 1e-6f) << i;
    EXPECT_NEAR(std::fabs(b.e2.z), 1.0f, 1e-6);
    const GeoPoint lo = r.pt_list[i > 0 ? i - 1 : 0], hi = r.pt_list[i + 1 < n ? i + 1 : i];
    GeoPoint want{hi.x - lo.x, hi.y - lo.y, 0};
    if (i > 0 && i + 1 < n) {
      const GeoPoint p = r.pt_list[i];
      const GeoPoint c1{p.x - lo.x, p.y - lo.y, 0}, c2{hi.x - p.x, hi.y - p.y, 0};
      want = {c1.x + c2.x, c1.y + c2.y, 0};
    }
    const float len = std::sqrt(dot(want, want));
    EXPECT_NEAR(dot(b.e3, want) / len, 1.0f, 1e-5) << i;
  }

  // Closed front (a 12-gon penny): the first and last point coincide and share one tangent;
  // at the vertices e1 is radial.
  gbl_vldrreset();
  Lamina p = lamina_build(lamina_polygon(12, 2));
  ASSERT_EQ(send(p.crk, "fillFrontLists"), 1);
  ThreeDCrkData(p.crk)->tolerance = 0.01f;
  int np = 0;
  std::vector<int> end_pos(13);
  ASSERT_EQ(send(p.crk, "fillCrackFrontPoints", 0, ptr(&np), ptr(end_pos.data()), 1), 1);
  const SifResp &q = ThreeDCrkData(p.crk)->sif_resp[0];
  EXPECT_EQ(np, 37);
  EXPECT_LT(dist(q.pt_list[0], q.pt_list[np - 1]), 1e-6f);
  EXPECT_LT(dist(q.loc_triad[0].e3, q.loc_triad[np - 1].e3), 1e-6f);
  for (int k : end_pos) {
    const GeoPoint pt = q.pt_list[k];
    const GeoPoint radial{pt.x / 2, pt.y / 2, 0};
    EXPECT_NEAR(std::fabs(dot(q.loc_triad[k].e1, radial)), 1.0f, 1e-4) << k;
    EXPECT_NEAR(dot(q.loc_triad[k].e3, radial), 0.0f, 1e-4) << k;
  }
}

TEST_F(CrkFront, SampleSideAndSubVolumeFramesTurnTogether)
{
  Lamina p = lamina_build(lamina_polygon(12, 2));
  ASSERT_EQ(send(p.crk, "fillFrontLists"), 1);
  ThreeDCrkData(p.crk)->tolerance = 0.01f;
  int np = 0;
  std::vector<int> end_pos(13);
  ASSERT_EQ(send(p.crk, "fillCrackFrontPoints", 0, ptr(&np), ptr(end_pos.data()), 0), 1);
  SifResp &q = ThreeDCrkData(p.crk)->sif_resp[0];
  // The sub-volume frames point into the crack: e1 inward, right-handed.
  float d = 0.2f;
  GeoPoint *pts = nullptr;
  LocBasis *tri = nullptr;
  ASSERT_EQ(send(p.crk, "getSubVolumePts", ptr(q.edge_list[0]), ptr(&d), ptr(&pts), ptr(&tri)), 1);
  EXPECT_EQ(pts, q.pt_list);
  EXPECT_EQ(tri, q.loc_triad);
  for (int k = 0; k < np; k++) {
    const GeoPoint pt = q.pt_list[k];
    const GeoPoint inward{-pt.x / 2, -pt.y / 2, 0};
    EXPECT_GT(dot(tri[k].e1, inward), 0.9f) << k;
    EXPECT_LT(dist(cross(tri[k].e1, tri[k].e2), tri[k].e3), 1e-6f) << k;
  }
  // A frame pointing into the crack is turned once to point ahead of the front; the second
  // call keeps it. Without analysis results no opening is read: no step is counted.
  for (int k : {0, 5, 17}) {
    LocBasis b = tri[k];
    const LocBasis before = b;
    GeoPoint pt = q.pt_list[k], sample{0, 0, 0};
    LocPoint cd{};
    float tol = 0.01f, step = 0.1f;
    int steps = 1;
    EXPECT_EQ(TakeStepOnFace(p.crk, &pt, q.edge_list[k], &tol, &steps, &step, &sample, &cd, &b), 1)
        << k;
    EXPECT_LT(dist(b.e1, GeoPoint{-before.e1.x, -before.e1.y, -before.e1.z}), 1e-7f);
    EXPECT_LT(dist(b.e3, GeoPoint{-before.e3.x, -before.e3.y, -before.e3.z}), 1e-7f);
    EXPECT_LT(dist(b.e2, before.e2), 1e-7f);
    step = 0.1f;
    EXPECT_EQ(TakeStepOnFace(p.crk, &pt, q.edge_list[k], &tol, &steps, &step, &sample, &cd, &b), 0)
        << k;
    EXPECT_EQ(steps, 0);
  }
}

TEST_F(CrkFront, SubdivisionCountsAndUniqueEdges)
{
  Lamina l = lamina_build({{{0, 0}, {1, 0}, {1, 2}, {4, 2}}, "fffo", "", ""});
  ASSERT_EQ(send(l.crk, "fillFrontLists"), 1);
  testing::internal::CaptureStdout();
  ThreeDCrkData(l.crk)->crk_options->n_sdv = 0;
  int n = 0;
  std::vector<int> end_pos(4);
  EXPECT_EQ(send(l.crk, "fillCrackFrontPoints", 0, ptr(&n), ptr(end_pos.data()), 0), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "ThreeDCrk:FillCrackFrontPoints -> number of subdivisions is 0\n");
  // setNumSubdvPts gives the front arrays; setSubdvPts copies n + 1 points and frames back.
  ASSERT_EQ(static_cast<OdcObject>(OdcSendMsg(l.crk, "setNumSubdvPts", ptr(l.e[1]), 4, 0, 0, 0, 0)),
            l.crk);
  EXPECT_EQ(send(l.crk, "getNumSubdvPts", ptr(l.e[1])), 4);
  std::vector<GeoPoint> pts(5);
  std::vector<LocBasis> tri(5);
  for (int i = 0; i < 5; i++) {
    pts[static_cast<size_t>(i)] = {static_cast<float>(i), 1, 2};
    tri[static_cast<size_t>(i)].e1 = {1, static_cast<float>(i), 0};
  }
  EXPECT_EQ(send(l.crk, "setSubdvPts", ptr(l.e[1]), ptr(pts.data()), ptr(tri.data())), 1);
  std::vector<GeoPoint> back(5);
  std::vector<LocBasis> tback(5);
  EXPECT_EQ(send(l.crk, "getSubdvPts", ptr(l.e[1]), ptr(back.data()), ptr(tback.data())), 1);
  for (int i = 0; i < 5; i++) {
    EXPECT_EQ(back[static_cast<size_t>(i)].x, static_cast<float>(i));
    EXPECT_EQ(tback[static_cast<size_t>(i)].e1.y, static_cast<float>(i));
  }
  Edge *list[] = {l.e[0], l.e[0], l.e[1], l.e[0], l.e[2], l.e[2]};
  Edge *out[3] = {};
  int ne = 3;
  EXPECT_EQ(GetUniqueFrontEdges(list, 6, out, &ne), 1);
  EXPECT_EQ(ne, 3);
  EXPECT_EQ(out[2], l.e[2]);
  ne = 2;
  EXPECT_EQ(GetUniqueFrontEdges(list, 6, out, &ne), 0);
  EXPECT_LE(ne, 2);
}

// Two unit squares at z = 0 side by side, sharing the edge x = 1 (edge 1, from vertex 1 to 2):
// f[0] over x 0..1 (edges 0-3), f[1] over x 1..2 (edges 4-6 and 1).
RedFixture
two_squares()
{
  RedFixture fx = red_build_model(GEO_MODEL);
  auto none = [](const char *) {};
  red_build_vertices(fx, {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 2, 0, 0, 2, 1, 0}, none);
  red_build_edges(fx, {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {1, 4}, {4, 5}, {5, 2}}, none);
  EXPECT_EQ(red_build_face(fx, {0, 1, 2, 3}, none), 1);
  EXPECT_EQ(red_build_face(fx, {4, 5, 6, 1}, none), 1);
  return fx;
}

// A new crack whose faces are the given plane faces.
OdcObject
crack_on(std::initializer_list<Face *> faces)
{
  const OdcObject crk = new_crack();
  for (Face *f : faces) {
    red_q_plane_face(f);
    sas_SetCrkGeoFace(f, crk);
    sas_SetDCface(f, fSurf);
    sas_SetDSface(f, sMain);
  }
  return crk;
}

TEST_F(CrkFront, PointsOnNeighbouringCrackFaces)
{
  // Two crack faces side by side at z = 0: A over x 0..1, B over x 1..2, sharing x = 1.
  RedFixture fx = two_squares();
  ASSERT_EQ(fx.f.size(), 2u);
  Face *a = fx.f[0], *b = fx.f[1];
  const OdcObject crk = crack_on({a, b});
  float tol = 0.01f, step = 0;
  GeoPoint pt{1, 0.5f, 0};
  Face *face = a;
  GeoPoint q = pt;
  EXPECT_EQ(PtOnAnyCrkSurface(crk, &pt, &tol, &step, &face, nullptr, &q), 1);
  EXPECT_EQ(face, b);
  q = GeoPoint{0.5f, 0.5f, 0};
  face = a;
  EXPECT_EQ(PtOnAnyCrkSurface(crk, &pt, &tol, &step, &face, nullptr, &q), 1);
  EXPECT_EQ(face, a);
  q = GeoPoint{0.5f, 0.5f, 1};
  EXPECT_EQ(PtOnAnyCrkSurface(crk, &pt, &tol, &step, &face, nullptr, &q), 0);
  // PtOnCrkSurface moves a point onto the face and measures it from pt.
  GeoPoint origin{0.5f, 0.5f, 0}, off{0.5f, 0.2f, 0.005f};
  face = a;
  EXPECT_EQ(PtOnCrkSurface(crk, &origin, &tol, &step, &face, &off), 1);
  EXPECT_NEAR(off.z, 0.0f, 1e-6);
  EXPECT_NEAR(step, 0.3f, 1e-5);
  GeoPoint outside{1.5f, 0.5f, 0};
  EXPECT_EQ(PtOnCrkSurface(crk, &origin, &tol, &step, &face, &outside), 0);
  EXPECT_EQ(outside.x, 1.5f);
  // The chord circle in the plane normal to the front: the given face first, else the other
  // crack faces, the face finally hit named.
  LocBasis basis{{1, 0, 0}, {0, 0, 1}, {0, -1, 0}};
  struct Case {
    GeoPoint centre;
    Face *given, *want;
    float want_x;
  };
  const Case cases[] = {{{1.05f, 0.5f, 0.3f}, a, a, 0.65f}, {{1.65f, 0.5f, 0.3f}, a, b, 1.25f}};
  for (const Case &c : cases) {
    GeoPoint centre = c.centre, hit{0, 0, 0};
    float r = 0.5f;
    face = c.given;
    ASSERT_EQ(IntsctCrkSurf(crk, &centre, &tol, &r, &face, &basis, &hit), 1);
    EXPECT_EQ(face, c.want);
    EXPECT_NEAR(hit.z, 0.0f, 1e-6);
    EXPECT_NEAR(hit.x, c.want_x, 0.05f);
    EXPECT_NEAR(r, dist(hit, centre), 1e-5);
  }
  GeoPoint high{0.5f, 0.5f, 2}, hit{0, 0, 0};
  float r = 0.5f;
  face = a;
  EXPECT_EQ(IntsctCrkSurf(crk, &high, &tol, &r, &face, &basis, &hit), 0);
}

TEST_F(CrkFront, SampleGuessOnTheFaceBesideTheFront)
{
  // Crack faces A (x 0..1) and B (x 1..2) at z = 0 with their fronts along y = 0; the front
  // point (1, 0, 0) is the end of the edge they share. A guess on that edge is not taken by A,
  // and the guess ahead of the front is put back onto the point itself: no opening can be read
  // there, and the guess comes from B. A guess over B alone comes from B, the frame pointing
  // into the crack or ahead of the front.
  RedFixture fx = two_squares();
  ASSERT_EQ(fx.f.size(), 2u);
  Face *a = fx.f[0], *b = fx.f[1];
  const OdcObject crk = crack_on({a, b});
  struct Case {
    const char *what;
    GeoPoint e1;
    Face *want;
    GeoPoint at;
  };
  const float s = 0.1f, c = 0.2f / std::sqrt(1.04f), n = 1 / std::sqrt(1.04f);
  const Case cases[] = {
      {"into the crack along the shared edge", {0, 1, 0}, b, {1, s, 0}},
      {"ahead of the front along the shared edge", {0, -1, 0}, b, {1, s, 0}},
      {"into the crack over the neighbouring face", {c, n, 0}, b, {1 + s * c, s * n, 0}},
      {"ahead of the front under the neighbouring face", {-c, -n, 0}, b, {1 + s * c, s * n, 0}},
  };
  for (const Case &k : cases) {
    LocBasis t{k.e1, {0, 0, 1}, cross(k.e1, GeoPoint{0, 0, 1})};
    GeoPoint pt{1, 0, 0}, guess{9, 9, 9};
    float tol = 0.01f, step = s;
    Face *face = a;
    const bool got = crksup::sample_guess(crk, &pt, &tol, &step, &face, &t, &guess);
    ASSERT_TRUE(got) << k.what;
    EXPECT_EQ(face, k.want) << k.what;
    EXPECT_LT(dist(guess, k.at), 1e-5f) << k.what;
    EXPECT_NEAR(step, dist(guess, pt), 1e-5f) << k.what;
  }
}

TEST_F(CrkFront, EdgesAndFacesAroundTips)
{
  // A crack face A over x 0..1 whose edge x = 1 is its front, beside a face B of the solid.
  RedFixture fx = two_squares();
  ASSERT_EQ(fx.f.size(), 2u);
  const OdcObject crk = new_crack();
  for (Face *f : fx.f)
    red_q_plane_face(f);
  sas_SetCrkGeoFace(fx.f[0], crk);
  sas_SetDCface(fx.f[0], fSurf);
  sas_SetDSface(fx.f[0], sMain);
  for (int i = 0; i < 4; i++) {
    sas_SetCrkGeoEdge(fx.e[static_cast<size_t>(i)], crk);
    sas_SetDCedge(fx.e[static_cast<size_t>(i)], i == 1 ? eFrntBdry : eOpenBdry);
    sas_SetDCvt(fx.v[static_cast<size_t>(i)], i == 1 || i == 2 ? vMixedBdry : vOpenBdry);
  }
  ASSERT_EQ(send(crk, "fillFrontLists"), 1);
  ASSERT_EQ(send(crk, "getNumFronts"), 1);
  int n = 0;
  EXPECT_EQ(GetNumFacesAboutTips(crk, 0, &n), 1);
  EXPECT_EQ(n, 4);
  Face *faces[4] = {};
  EXPECT_EQ(GetFacesAboutTips(crk, 0, &n, faces), 1);
  ASSERT_EQ(n, 1);
  EXPECT_EQ(faces[0], fx.f[1]);
  Edge *e = nullptr;
  EXPECT_EQ(EdgesBtwnTips(fx.v[1], fx.v[2], &e), 1);
  EXPECT_EQ(e, fx.e[1]);
  EXPECT_EQ(EdgesBtwnTips(fx.v[0], fx.v[2], &e), 0);
  EXPECT_EQ(e, fx.e[1]);
  Face *f = nullptr;
  EXPECT_EQ(VertsOnSameFace(fx.v[0], fx.v[4], &f), 0);
  EXPECT_EQ(VertsOnSameFace(fx.v[0], fx.v[2], &f), 1);
  EXPECT_EQ(f, fx.f[0]);
  // Vertex 0 to vertex 4 along y = 0: through vertex 1, in order.
  Edge **run = nullptr;
  int ne = 0;
  ASSERT_EQ(EdgesBtwnVts(nullptr, fx.v[0], fx.v[4], &run, &ne), 1);
  ASSERT_EQ(ne, 2);
  EXPECT_EQ(run[0], fx.e[0]);
  EXPECT_EQ(run[1], fx.e[4]);
  utl_free(run);
  run = nullptr;
  ne = 0;
  EXPECT_EQ(EdgesBtwnVts(nullptr, fx.v[0], fx.v[5], &run, &ne), 0);
  EXPECT_EQ(ne, 0);
  utl_free(run);
}

TEST_F(CrkFront, CrackTypeFromTheRegionsBesideTheFirstFace)
{
  RedFixture fx = red_build_split_cube(GEO_MODEL, [](const char *) {});
  ASSERT_EQ(fx.f.size(), 11u);
  const OdcObject none = new_crack(), inner = new_crack(), outer = new_crack();
  sas_SetCrkGeoFace(fx.f[10], inner);
  sas_SetCrkGeoFace(fx.f[0], outer);
  for (Face *f : {fx.f[10], fx.f[0]}) {
    sas_SetDCface(f, fSurf);
    sas_SetDSface(f, sMain);
  }
  Region *reg = nullptr;
  EXPECT_EQ(send(none, "getCrackType", ptr(&reg)), 1);
  EXPECT_EQ(reg, fx.outside);
  Region *r1 = nullptr, *r2 = nullptr;
  red_g_rf(fx.f[10], &r1, &r2);
  EXPECT_EQ(send(inner, "getCrackType", ptr(&reg)), 3);
  EXPECT_EQ(reg, r1);
  EXPECT_NE(reg, fx.outside);
  EXPECT_EQ(send(outer, "getCrackType", ptr(&reg)), 2);
  EXPECT_EQ(reg, fx.outside);
}

TEST_F(CrkFront, SegmentIntersection)
{
  struct Case {
    GeoPoint a0, a1, b0, b1;
    float tol;
    int want;
    GeoPoint at;
  };
  const Case cases[] = {
      {{0, 0, 0}, {2, 0, 0}, {1, -1, 0}, {1, 1, 0}, 1e-4f, 1, {1, 0, 0}},
      {{0, 0, 0}, {2, 0, 0}, {1, -1, 0.05f}, {1, 1, 0.05f}, 1e-4f, 0, {}},
      {{0, 0, 0}, {2, 0, 0}, {1, -1, 0.05f}, {1, 1, 0.05f}, 0.1f, 1, {1, 0, 0}},
      {{0, 0, 0}, {2, 0, 0}, {3, -1, 0}, {3, 1, 0}, 1e-4f, 0, {}},
      {{0, 0, 0}, {2, 0, 0}, {1, 0.5f, 0}, {1, 1, 0}, 1e-4f, 0, {}},
      {{0, 0, 0}, {2, 0, 0}, {0, 1, 0}, {2, 1, 0}, 1e-4f, 0, {}},
  };
  for (const Case &c : cases) {
    GeoLine s, b;
    GeoGenLine(&c.a0, &c.a1, &s);
    GeoGenLine(&c.b0, &c.b1, &b);
    GeoPoint out{9, 9, 9};
    EXPECT_EQ(crk_lib_IntersectLines(&s, &b, c.tol, &out), c.want);
    if (c.want) {
      EXPECT_LT(dist(out, c.at), 1e-5f);
    }
  }
}

// ---- Curves and chords against the unit cube ----

class CrkCube : public testing::Test {
protected:
  void SetUp() override
  {
    gbl_vldrreset();
    crk_SetClasses();
    ASSERT_EQ(red_block_build(RedBlock::Cube, &faces, nullptr), 1);
    red_setmodel(GEO_MODEL);
  }
  void TearDown() override
  {
    gbl_vldrreset();
  }
  Face *face_at(float x, float y, float z)
  {
    for (Face *f : faces) {
      int n = 0;
      red_g_nvf(f, &n);
      std::vector<Vertex *> v(static_cast<size_t>(n));
      red_g_vflist(f, v.data(), n);
      GeoPoint c{0, 0, 0};
      for (Vertex *w : v) {
        const GeoPoint p = pos(w);
        c = {c.x + p.x / n, c.y + p.y / n, c.z + p.z / n};
      }
      if (dist(c, GeoPoint{x, y, z}) < 1e-4f)
        return f;
    }
    return nullptr;
  }
  std::vector<Face *> faces;
};

float
solve_x(const std::vector<GeoPoint> &c, float x, float lo, float hi)
{
  for (int i = 0; i < 60; i++) {
    const float m = (lo + hi) / 2;
    GeoPoint p;
    EvaluatePoly(static_cast<int>(c.size()) - 1, c.data(), &m, &p);
    (p.x < x ? lo : hi) = m;
  }
  return (lo + hi) / 2;
}

TEST_F(CrkCube, CubicCrossingAFaceConverges)
{
  // x = 0.2 + u + 0.3 u^3 leaves the cube through x = 1 near u = 0.68, between two marches.
  std::vector<GeoPoint> c = {{0.2f, 0.5f, 0.5f}, {1, 0, 0}, {0, 0.2f, 0}, {0.3f, -0.1f, 0.1f}};
  float tol = 1e-4f, sp = 0.5f, fp = 1.0f, par = -1;
  Map_pnt pt{};
  ASSERT_EQ(PolyIntsctSurfAtPar(GEO, 3, c.data(), &tol, &sp, &fp, 1, &pt, &par, 0, nullptr), 1);
  const float u = solve_x(c, 1.0f, 0.5f, 1.0f);
  EXPECT_NEAR(par, u, 1e-3);
  GeoPoint on;
  EvaluatePoly(3, c.data(), &par, &on);
  EXPECT_LT(dist(on, GeoPoint{pt.x, pt.y, pt.z}), 10 * tol);
  EXPECT_NEAR(pt.x, 1.0f, 1e-5);
  EXPECT_EQ(pt.face, face_at(1, 0.5f, 0.5f));
  // From the other end (downwards from fp) the same crossing is found.
  ASSERT_EQ(PolyIntsctSurfAtPar(GEO, 3, c.data(), &tol, &sp, &fp, 0, &pt, &par, 0, nullptr), 1);
  EXPECT_NEAR(par, u, 1e-3);
}

TEST_F(CrkCube, AMissWidensTheWindowOnItsHalf)
{
  // A short straight curve inside the cube meets no face.
  std::vector<GeoPoint> c = {{0.5f, 0.5f, 0.5f}, {0.1f, 0, 0}};
  struct Case {
    float sp, fp;
    int end_flag;
    float want_par;
  };
  const Case cases[] = {{0.2f, 0.4f, 0, 0.5f}, {0.05f, 0.1f, 0, 0.2f}, {0.6f, 0.8f, 1, 1.2f}};
  for (const Case &k : cases) {
    float tol = 1e-4f, sp = k.sp, fp = k.fp, par = -1;
    Map_pnt pt{};
    testing::internal::CaptureStdout();
    EXPECT_EQ(
        PolyIntsctSurfAtPar(GEO, 1, c.data(), &tol, &sp, &fp, k.end_flag, &pt, &par, 0, nullptr),
        0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Polynomial did not intersect a surface.\n");
    EXPECT_NEAR(par, k.want_par, 1e-6);
  }
}

TEST_F(CrkCube, AFaceListRestrictsTheAcceptedHits)
{
  // The line x = -0.5 + 2u enters through x = 0 at u = 0.25 and leaves through x = 1 at 0.75.
  std::vector<GeoPoint> c = {{-0.5f, 0.4f, 0.6f}, {2, 0, 0}};
  float tol = 1e-4f, sp = 0, fp = 1, par = -1;
  Map_pnt pt{};
  ASSERT_EQ(PolyIntsctSurfAtPar(GEO, 1, c.data(), &tol, &sp, &fp, 1, &pt, &par, 0, nullptr), 1);
  EXPECT_NEAR(par, 0.25f, 1e-3);
  EXPECT_EQ(pt.face, face_at(0, 0.5f, 0.5f));
  Face *only = face_at(1, 0.5f, 0.5f);
  ASSERT_NE(only, nullptr);
  ASSERT_EQ(PolyIntsctSurfAtPar(GEO, 1, c.data(), &tol, &sp, &fp, 1, &pt, &par, 1, &only), 1);
  EXPECT_NEAR(par, 0.75f, 1e-3);
  EXPECT_EQ(pt.face, only);
  EXPECT_NEAR(pt.x, 1.0f, 1e-5);
}

TEST_F(CrkCube, HermiteIntervalMeetsTheFace)
{
  // One straight interval of length 1 from (0.5, 0.5, 0.5) to (1.5, 0.5, 0.5).
  double xc[4] = {0.5, 1, 1.5, 1}, yc[4] = {0.5, 0, 0.5, 0}, zc[4] = {0.5, 0, 0.5, 0};
  float len[1] = {1};
  HermPoly hp{1, xc, yc, zc, len};
  float tol = 1e-4f, sp = 0, fp = 1;
  Map_pnt pt{};
  ASSERT_EQ(HermIntsctSurfAtPar(GEO, 0, &hp, &tol, &sp, &fp, &pt), 1);
  EXPECT_NEAR(pt.x, 1.0f, 1e-5);
  EXPECT_NEAR(pt.y, 0.5f, 1e-5);
}

TEST_F(CrkCube, ChordCircleAtAnEdgeTakesTheFaceAhead)
{
  struct Case {
    GeoPoint e1, e3;
    GeoPoint face_centre;
  };
  const Case cases[] = {{{1, 0, 0}, {0, 0, 1}, {1, 0.5f, 0.5f}},
                        {{0, 0, 1}, {1, 0, 0}, {0.5f, 0.5f, 1}}};
  for (const Case &c : cases) {
    LocBasis b{c.e1, cross(c.e3, c.e1), c.e3};
    GeoPoint pt{1, 0.5f, 1};
    float step = 0.1f;
    Map_pnt hit{};
    ASSERT_EQ(IntsctAnySurf(&pt, &step, &b, &hit), 1);
    EXPECT_EQ(hit.face, face_at(c.face_centre.x, c.face_centre.y, c.face_centre.z));
    EXPECT_NEAR(dist(GeoPoint{hit.x, hit.y, hit.z}, pt), step, 0.02f);
  }
  // A point deep inside reaches no face.
  GeoPoint mid{0.5f, 0.5f, 0.5f};
  LocBasis b{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  float step = 0.1f;
  Map_pnt hit{};
  EXPECT_EQ(IntsctAnySurf(&mid, &step, &b, &hit), 0);
}

} // namespace

// An edge across a face between two of its corners, and its refusal where none can be made.
TEST_F(CrkCube, EdgeAcrossAFaceBetweenTwoCorners)
{
  Face *top = face_at(0.5f, 0.5f, 1);
  ASSERT_NE(top, nullptr);
  int n = 0;
  red_g_nvf(top, &n);
  ASSERT_EQ(n, 4);
  std::vector<Vertex *> v(4);
  red_g_vflist(top, v.data(), n);
  // Opposite corners of the square: the diagonal is not an edge yet.
  Vertex *a = v[0], *b = v[2];
  Edge *none = nullptr;
  ASSERT_EQ(EdgesBtwnTips(a, b, &none), 0);
  float tol = 1e-3f;
  Edge *e = nullptr;
  ASSERT_EQ(AddEdgeOnFace(a, b, top, &tol, &e), 1);
  ASSERT_NE(e, nullptr);
  EXPECT_TRUE(crksup::has_end(e, a) && crksup::has_end(e, b));
  EXPECT_EQ(red_check_report(), "");
  // The face is split along the new edge, which now joins the two corners.
  Edge *found = nullptr;
  EXPECT_EQ(EdgesBtwnTips(a, b, &found), 1);
  EXPECT_EQ(found, e);
  // A vertex off the face: no edge, with the message, and the model unchanged.
  Face *bottom = face_at(0.5f, 0.5f, 0);
  ASSERT_NE(bottom, nullptr);
  std::vector<Vertex *> w(4);
  red_g_vflist(bottom, w.data(), 4);
  Edge *refused = nullptr;
  testing::internal::CaptureStdout();
  EXPECT_EQ(AddEdgeOnFace(a, w[0], top, &tol, &refused), 0);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("CreateTipEdge:  Error adding edge."),
            std::string::npos);
  EXPECT_EQ(red_check_report(), "");
}

// The nearest point on the front edges of each opening vertex, and the refusal of a vertex
// that is gone.
TEST_F(CrkCube, NearestFrontPointOfEachOpeningVertex)
{
  std::vector<Edge *> top;
  for (Edge *e : crksup::level_edges()) {
    Vertex *a = nullptr, *b = nullptr;
    crksup::ends(e, &a, &b);
    if (pos(a).z > 0.5f && pos(b).z > 0.5f)
      top.push_back(e);
  }
  ASSERT_EQ(top.size(), 4u);
  std::vector<Vertex *> low;
  for (Vertex *v : crksup::level_vertices())
    if (pos(v).z < 0.5f)
      low.push_back(v);
  ASSERT_EQ(low.size(), 4u);
  std::vector<GeoPoint> at(4);
  std::vector<Edge *> on(4);
  std::vector<float> d(4);
  ASSERT_EQ(GetCrkFrontPoints(4, low.data(), 4, top.data(), at.data(), on.data(), d.data()), 4);
  for (size_t i = 0; i < 4; i++) {
    const GeoPoint p = pos(low[i]);
    EXPECT_LT(dist(at[i], GeoPoint{p.x, p.y, 1}), 1e-6f) << i;
    EXPECT_FLOAT_EQ(d[i], 1.0f) << i;
    EXPECT_NE(on[i], nullptr);
  }
  low[2] = nullptr;
  EXPECT_EQ(GetCrkFrontPoints(4, low.data(), 4, top.data(), at.data(), on.data(), d.data()), 0);
}

// The refinement under every edge at a corner, split on the subdomain and subregion levels, is
// squeezed out again, and the model is the one before the splits; the edges of the corner can
// be highlighted as a list.
TEST_F(CrkCube, RefinementUnderTheEdgesOfAVertexIsSqueezedOut)
{
  Face *top = face_at(0.5f, 0.5f, 1);
  ASSERT_NE(top, nullptr);
  std::vector<Vertex *> v(4);
  red_g_vflist(top, v.data(), 4);
  Vertex *tip = v[0];
  const std::string before = red_hier_shape();
  const std::vector<Edge *> at_tip = crksup::edges_at(tip);
  ASSERT_EQ(at_tip.size(), 3u);
  for (size_t i = 0; i < at_tip.size(); i++) {
    const Hchy_level lv = i == 1 ? SRG : SDM;
    Edge *x = at_tip[i];
    for (int l = GEO; l < lv; l++)
      x = reinterpret_cast<Edge *>(
          red_lvl_child(static_cast<Hchy_level>(l), EDGE, reinterpret_cast<char *>(x)));
    ASSERT_NE(x, nullptr);
    Vertex *a = nullptr, *b = nullptr;
    red_g_ve(x, &a, &b);
    const GeoPoint p = pos(a), q = pos(b);
    EdgPnt ep{x, lv, (p.x + q.x) / 2, (p.y + q.y) / 2, (p.z + q.z) / 2, 0.5f};
    ASSERT_EQ(lv == SDM ? red_spt_de(&ep) : red_spt_se(&ep), 1) << i;
  }
  red_setmodel(GEO_MODEL);
  EXPECT_EQ(red_check_report(), "");
  EXPECT_FALSE(red_hier_shape() == before);

  ASSERT_EQ(SqzEdgesOnTip(tip), 1);
  EXPECT_EQ(red_check_report(), "");
  EXPECT_TRUE(red_hier_shape() == before);
  // Nothing left to squeeze: still 1, still the same model.
  ASSERT_EQ(SqzEdgesOnTip(tip), 1);
  EXPECT_TRUE(red_hier_shape() == before);

  lstHandle edges = nullptr;
  lstINIT(&edges, sizeof(Edge *));
  const int shown = host_display.hilite_edges;
  HiliteEdgeLST(edges);
  EXPECT_EQ(host_display.hilite_edges, shown);
  for (Edge *e : crksup::edges_at(tip))
    crksup::list_append(edges, e);
  HiliteEdgeLST(edges);
  EXPECT_EQ(host_display.hilite_edges, shown + 3);
  lstFREE(&edges);
}
