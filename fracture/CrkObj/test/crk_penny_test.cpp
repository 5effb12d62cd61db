// The meshed penny crack: the sampling chain, the mesh sample sets, the tolerance, the area and
// the front-point frames are checked against the disk.

#include "CrkObj/crk_sup.h"
#include "CrkObj/crk_threed.h"
#include "CrkObj/test/crk_penny_fixture.h"
#include "Red/red_adj.h"
#include "Sas/sas_fraccode.h"
#include "Utl/utl_mm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

namespace {

using namespace crk_penny;

constexpr int kSides = 48;

class CrkPenny : public CrkPennyFixture {
protected:
  void SetUp() override
  {
    build(CrkPennyShape{});
  }
};

TEST_F(CrkPenny, ToleranceAreaAndFrontElements)
{
  ASSERT_EQ(send(crk, "fillFrontLists"), 1);
  ASSERT_EQ(send(crk, "getNumFronts"), 1);
  EXPECT_EQ(send(crk, "closedFront", 0), 1);
  // The tolerance: the mean of the mesh edges leaving the front vertices, each counted from
  // every front end it has, or the shortest of them when the mean is more than three times it.
  auto expected = [&](bool *shortest_taken) {
    double sum = 0, shortest = 1e30;
    int count = 0;
    for (Edge *e : inner_edges) {
      Vertex *a, *b;
      red_g_ve(e, &a, &b);
      const float l = norm(sub(at(a), at(b)));
      for (Vertex *v : {a, b})
        if (sas_GetDCvt(v) == vFrntBdry) {
          sum += l;
          count++;
          shortest = std::min<double>(shortest, l);
        }
    }
    EXPECT_GT(count, 0);
    const double mean = sum / count;
    *shortest_taken = mean > 3 * shortest;
    return *shortest_taken ? shortest : mean;
  };
  bool short_taken = true;
  const double want = expected(&short_taken);
  EXPECT_FALSE(short_taken);
  ASSERT_EQ(send(crk, "setCrackTolerance"), 1);
  float tol = 0;
  ASSERT_EQ(send(crk, "getCrackTolerance", ptr(&tol)), 1);
  EXPECT_NEAR(tol, want, 1e-5);
  // One inner vertex drawn up to 2 % of its edge's length from the front: the shortest edge.
  {
    Vertex *a = nullptr, *b = nullptr;
    for (Edge *e : inner_edges) {
      red_g_ve(e, &a, &b);
      if (sas_GetDCvt(b) == vFrntBdry)
        std::swap(a, b);
      if (sas_GetDCvt(a) == vFrntBdry && sas_GetDCvt(b) != vFrntBdry)
        break;
    }
    ASSERT_EQ(sas_GetDCvt(a), vFrntBdry);
    ASSERT_NE(sas_GetDCvt(b), vFrntBdry);
    const GeoPoint pa = at(a), pb = at(b);
    GeoPoint moved{pa.x + 0.02f * (pb.x - pa.x), pa.y + 0.02f * (pb.y - pa.y),
                   pa.z + 0.02f * (pb.z - pa.z)};
    sas_vertex(SET_XYZ, reinterpret_cast<Sas_arg>(b->a_ptr), reinterpret_cast<Sas_arg>(&moved), 0,
               0);
    const double short_want = expected(&short_taken);
    EXPECT_TRUE(short_taken);
    ASSERT_EQ(send(crk, "setCrackTolerance"), 1);
    ASSERT_EQ(send(crk, "getCrackTolerance", ptr(&tol)), 1);
    EXPECT_NEAR(tol, short_want, 1e-6);
    EXPECT_NEAR(tol, 0.02 * norm(sub(pb, pa)), 1e-5);
    sas_vertex(SET_XYZ, reinterpret_cast<Sas_arg>(b->a_ptr), reinterpret_cast<Sas_arg>(&pb), 0, 0);
  }
  ASSERT_EQ(send(crk, "setNumCrkFrntElems"), 1);
  EXPECT_EQ(send(crk, "getNumCrkFrntElems"), static_cast<int>(front_edges.size()));
  EXPECT_EQ(static_cast<int>(front_edges.size()), 2 * kSides);
  ASSERT_EQ(send(crk, "setCrackArea"), 1);
  float area = 0;
  ASSERT_EQ(send(crk, "getCrackArea", ptr(&area)), 1);
  EXPECT_NEAR(area, M_PI * kRadius * kRadius, 0.01 * M_PI * kRadius * kRadius);
  // The mesh sample sets: the surface vertices next to the front, and the mesh front edges.
  ASSERT_EQ(static_cast<OdcObject>(OdcSendMsg(crk, "setMeshCdPoints", 0, 0, 0, 0, 0, 0)), crk);
  const ThreeDCrkPart *p = ThreeDCrkData(crk);
  EXPECT_EQ(p->num_edges, static_cast<int>(front_edges.size()));
  ASSERT_GT(p->num_verts, 0);
  red_setmodel(MSH_MODEL);
  for (int i = 0; i < p->num_verts; i++) {
    EXPECT_EQ(sas_GetDCvt(p->cd_verts[i]), vSurf);
    EXPECT_EQ(CheckCdVertex(p->cd_verts[i]), 5);
  }
  red_setmodel(GEO_MODEL);
}

TEST_F(CrkPenny, SamplePointsLieOneElementBehindTheFront)
{
  ASSERT_EQ(send(crk, "fillFrontLists"), 1);
  ASSERT_EQ(send(crk, "setCrackTolerance"), 1);
  float tol = 0;
  send(crk, "getCrackTolerance", ptr(&tol));
  ASSERT_GT(tol, 0);
  Edge **chain = nullptr;
  int nme = 0;
  ASSERT_EQ(GetCrkMeshCDEdges(crk, 0, &chain, &nme), 1);
  ASSERT_GT(nme, kSides);
  // Every chain edge lies inside the disk with both ends off the front.
  red_setmodel(MSH_MODEL);
  std::set<Edge *> distinct(chain, chain + nme);
  EXPECT_EQ(static_cast<int>(distinct.size()), nme);
  for (int i = 0; i < nme; i++) {
    Vertex *a, *b;
    red_g_ve(chain[i], &a, &b);
    EXPECT_EQ(sas_GetDCvt(a), vSurf);
    EXPECT_EQ(sas_GetDCvt(b), vSurf);
    EXPECT_LT(norm(at(a)), kRadius - 1e-3f);
  }
  red_setmodel(GEO_MODEL);
  int np = 0;
  std::vector<int> end_pos(kSides + 1);
  ASSERT_EQ(send(crk, "fillCrackFrontPoints", 0, ptr(&np), ptr(end_pos.data()), 0), 1);
  SifResp &r = ThreeDCrkData(crk)->sif_resp[0];
  int reversed = 0;
  for (int k = 0; k < np; k++) {
    LocBasis &b = r.loc_triad[k];
    EXPECT_LT(norm(sub(cross(b.e1, b.e2), b.e3)), 1e-6f) << k;
    GeoPoint pt = r.pt_list[k], sample{0, 0, 0};
    LocPoint cd{};
    float step = 1.1f * tol, t = tol;
    int steps = 1;
    reversed += IntersectMeshEdges(crk, &pt, r.edge_list[k], nme, chain, &t, &steps, &step, &sample,
                                   &cd, &b);
    ASSERT_EQ(steps, 1) << k;
    EXPECT_NEAR(step, norm(sub(sample, pt)), 1e-5f) << k;
    EXPECT_NEAR(sample.z, 0.0f, 1e-5f);
    EXPECT_LT(norm(sample), norm(pt));
    // The sample is the nearest crossing of the ray into the crack with a chain edge.
    const GeoPoint dir = sub(sample, pt);
    const GeoPoint far_end{pt.x + 20 * dir.x, pt.y + 20 * dir.y, pt.z + 20 * dir.z};
    GeoLine ray;
    GeoGenLine(&pt, &far_end, &ray);
    float nearest = 1e30f;
    red_setmodel(MSH_MODEL);
    for (int i = 0; i < nme; i++) {
      Vertex *va, *vb;
      red_g_ve(chain[i], &va, &vb);
      const GeoPoint pa = at(va), pb = at(vb);
      GeoLine seg;
      GeoGenLine(&pa, &pb, &seg);
      GeoPoint x;
      if (crk_lib_IntersectLines(&ray, &seg, tol, &x))
        nearest = std::min(nearest, norm(sub(x, pt)));
    }
    red_setmodel(GEO_MODEL);
    EXPECT_NEAR(step, nearest, 1e-5f) << k;
    // Behind the front by about one element.
    EXPECT_GT(step, 0.3f * tol) << k;
    EXPECT_LT(step, 3.0f * tol) << k;
    // A second sampling keeps the frame.
    LocBasis again = b;
    float step2 = 1.1f * tol;
    EXPECT_EQ(IntersectMeshEdges(crk, &pt, r.edge_list[k], nme, chain, &t, &steps, &step2, &sample,
                                 &cd, &again),
              0)
        << k;
    // After sampling e1 points ahead of the front: the outward radius, e3 the tangent.
    const GeoPoint radial{pt.x / norm(pt), pt.y / norm(pt), 0};
    EXPECT_GT(dot(b.e1, radial), 0.98f) << k;
    EXPECT_LT(norm(sub(cross(b.e1, b.e2), b.e3)), 1e-6f) << k;
  }
  // Walked one way round, the frames all come out pointing in or all pointing out.
  EXPECT_TRUE(reversed == 0 || reversed == np) << reversed;
  utl_free(chain);
}

} // namespace
