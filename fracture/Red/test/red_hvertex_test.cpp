// Vertices added on a face or in a region on one level and carried down to the mesh level, on
// plain faces, refined faces and the two sides of a crack.

#include "Red/red_addmanif.h"

#include "Red/red_crk.h"
#include "Red/red_delmanif.h"
#include "Red/red_inq.h"
#include "Red/test/red_cracked_box.h"
#include "Sas/sas_fraccode.h"

#include <array>
#include <string>
#include <vector>

namespace {

using namespace red_hedit_test;

// The copies of v on the levels from lv down, v first.
std::vector<Vertex *>
chain_down(int lv, Vertex *v)
{
  std::vector<Vertex *> out{v};
  for (int l = lv; l < MSH && out.back(); l++)
    out.push_back(rh_child(l, VERTEX, out.back()));
  return out;
}

// Every copy of v below level lv stands at the same place and names its parent of kind VERTEX.
void
expect_chain(int lv, Vertex *v, float x, float y, float z)
{
  const std::vector<Vertex *> ch = chain_down(lv, v);
  ASSERT_EQ(ch.size(), static_cast<size_t>(MSH - lv + 1));
  for (size_t i = 0; i < ch.size(); i++) {
    const int l = lv + static_cast<int>(i);
    ASSERT_NE(ch[i], nullptr) << "level " << l;
    EXPECT_TRUE(at_point(xyz(ch[i]), x, y, z)) << "level " << l;
    if (i > 0) {
      EXPECT_EQ(rh_pkind(l, VERTEX, ch[i]), VERTEX) << "level " << l;
      EXPECT_EQ(rh_parent(l, VERTEX, ch[i]), reinterpret_cast<char *>(ch[i - 1]));
    }
  }
}

// Whether v has a use in a loop of f.
bool
on_face(Vertex *v, Face *f)
{
  Vertexuse *vu = nullptr;
  Edgeuse *eu = nullptr;
  Loopuse *lu = nullptr;
  Faceuse *fu = nullptr;
  return red_i_vf(v, f, &vu, &eu, &lu, &fu) == 1;
}

char *
p(const void *x)
{
  return reinterpret_cast<char *>(const_cast<void *>(x));
}

class RedHvertex : public RedCrackedBox {};

TEST_F(RedHvertex, GeoVertexOnARefinedFaceClearsItsSubdivisionAndReachesEveryLevel)
{
  refined();
  ASSERT_GT(edges_inside(GEO, rb_.bottom), 0);
  Map_pnt at = pt(rb_.bottom, 0.9f, 0.1f, 0);
  Vertex *v = nullptr;
  ASSERT_EQ(red_a_gv(FACE, GEO, &at, &v, p(rb_.bottom)), 1);
  check_all("vertex on the refined bottom");
  EXPECT_EQ(edges_inside(GEO, rb_.bottom), 0);
  expect_chain(GEO, v, 0.9f, 0.1f, 0);
  // The caller's point names the mesh face of the bottom.
  EXPECT_EQ(at.f_type, MSH);
  const std::vector<Vertex *> ch = chain_down(GEO, v);
  Face *f = rb_.bottom;
  for (int lv = GEO; lv < MSH; lv++)
    f = rh_child(lv, FACE, f);
  EXPECT_EQ(at.face, f);
  EXPECT_TRUE(on_face(ch[MSH], f));
}

TEST_F(RedHvertex, VertexAddedAndDeletedGivesTheModelBack)
{
  cube();
  const std::string before = red_hier_snapshot();
  Map_pnt at = pt(faces_[0], 0.3f, 0.6f, 0);
  Vertex *v = nullptr;
  ASSERT_EQ(red_a_gv(FACE, GEO, &at, &v, p(faces_[0])), 1);
  check_all("vertex on the bottom");
  for (int lv = GEO; lv <= MSH; lv++)
    EXPECT_EQ(verts_of(lv).size(), 9u) << lv;
  ASSERT_EQ(red_d_gv(v), 1);
  check_all("vertex deleted");
  EXPECT_EQ(red_text_diff(before, red_hier_snapshot()), "");
}

TEST_F(RedHvertex, RefusedKindsAndMissingLevelsMakeNothingBelow)
{
  cube();
  const std::array<int, RED_NUM_KINDS> before = red_kind_counts();
  Map_pnt at = pt(faces_[0], 0.3f, 0.6f, 0);
  Vertex *v = nullptr;
  EXPECT_EQ(red_a_gv(EDGE, GEO, &at, &v, p(faces_[0])), 0);
  EXPECT_EQ(red_a_dv(EDGE, SDM, &at, &v, p(faces_[0])), 0);
  EXPECT_EQ(red_a_hmv(VERTEX, MSH, &at, nullptr, p(faces_[0])), 0);
  EXPECT_EQ(v, nullptr);
  EXPECT_EQ(red_kind_counts(), before);
  // A GEO region whose SDM copy is gone: the GEO vertex is made and stays, nothing below.
  Region *cube_r = red_hier_regions(GEO_MODEL)[1];
  sas_geo_region(SET_G_D_PTR, a(cube_r->a_ptr), 0, 0, 0);
  Map_pnt in{};
  in.x = in.y = in.z = 0.5f;
  in.c_tol = 1e-3f;
  ASSERT_EQ(red_a_gv(REGION, GEO, &in, &v, p(cube_r)), 0);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(verts_of(GEO).size(), 9u);
  for (int lv = SDM; lv <= MSH; lv++)
    EXPECT_EQ(verts_of(lv).size(), 8u) << lv;
}

TEST_F(RedHvertex, VerticesInARegionAndOnAFaceRoundTripThroughTheModelFile)
{
  cube();
  Region *cube_r = red_hier_regions(GEO_MODEL)[1];
  Map_pnt in{};
  in.x = in.y = in.z = 0.5f;
  in.c_tol = 1e-3f;
  Vertex *v = nullptr;
  ASSERT_EQ(red_a_gv(REGION, GEO, &in, &v, p(cube_r)), 1);
  check_all("vertex in the cube");
  expect_chain(GEO, v, 0.5f, 0.5f, 0.5f);
  // Entries below GEO: their vertices have the face or region above as parent.
  Region *sdm_r = rh_child(GEO, REGION, cube_r);
  Region *srg_r = rh_child(SDM, REGION, sdm_r);
  Map_pnt in2 = in;
  in2.x = 0.25f;
  Vertex *w = nullptr;
  ASSERT_EQ(red_a_sv(REGION, SRG, &in2, &w, p(srg_r)), 1);
  EXPECT_EQ(rh_pkind(SRG, VERTEX, w), REGION);
  EXPECT_EQ(rh_parent(SRG, VERTEX, w), p(sdm_r));
  expect_chain(SRG, w, 0.25f, 0.5f, 0.5f);
  Face *sdm_top = rh_child(GEO, FACE, faces_[5]);
  Map_pnt top = pt(faces_[5], 0.4f, 0.7f, 1);
  Vertex *d = nullptr;
  ASSERT_EQ(red_a_dv(FACE, SDM, &top, &d, p(sdm_top)), 1);
  EXPECT_EQ(rh_pkind(SDM, VERTEX, d), FACE);
  EXPECT_EQ(rh_parent(SDM, VERTEX, d), p(faces_[5]));
  expect_chain(SDM, d, 0.4f, 0.7f, 1);
  check_all("entries below GEO");

  expect_round_trip("vertices");
}

TEST_F(RedHvertex, GeoVertexOnACrackFaceIsMadeOnBothSidesAndMatedOnEveryLevel)
{
  cracked();
  Map_pnt at = red_face_point(sq_, 1, 0.4f, 0.6f, 1e-3f);
  Vertex *v = nullptr;
  ASSERT_EQ(red_a_gv(FACE, GEO, &at, &v, p(sq_)), 1);
  check_all("vertex on the crack");
  red_setmodel(GEO_MODEL);
  Vertex *m = sas_GetMateVt(v);
  ASSERT_NE(m, nullptr);
  EXPECT_TRUE(on_face(m, copy_));
  const std::vector<Vertex *> a = chain_down(GEO, v), b = chain_down(GEO, m);
  expect_chain(GEO, v, 1, 0.4f, 0.6f);
  expect_chain(GEO, m, 1, 0.4f, 0.6f);
  for (int lv = GEO; lv <= MSH; lv++) {
    SCOPED_TRACE(lv);
    red_setmodel(model(lv));
    ASSERT_TRUE(a[lv] && b[lv]);
    EXPECT_NE(a[lv], b[lv]);
    EXPECT_EQ(sas_GetMateVt(a[lv]), b[lv]);
    EXPECT_EQ(sas_GetMateVt(b[lv]), a[lv]);
    EXPECT_EQ(sas_GetDSvt(a[lv]), sMain);
    EXPECT_EQ(sas_GetDSvt(b[lv]), sOther);
  }
}

TEST_F(RedHvertex, SdmVertexOnACrackFacePairsTheTwoSubdomainCopies)
{
  cracked();
  Face *sdm_sq = rh_child(GEO, FACE, sq_), *sdm_copy = rh_child(GEO, FACE, copy_);
  ASSERT_EQ(sas_GetMateFace(sdm_sq), sdm_copy);
  Map_pnt at = red_face_point(sq_, 1, 0.3f, 0.3f, 1e-3f);
  Vertex *v = nullptr;
  ASSERT_EQ(red_a_dv(FACE, SDM, &at, &v, p(sdm_sq)), 1);
  check_all("subdomain vertex on the crack");
  red_setmodel(SDM_MODEL);
  Vertex *m = sas_GetMateVt(v);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(sas_GetMateVt(m), v);
  EXPECT_EQ(sas_GetDSvt(v), sMain);
  EXPECT_EQ(sas_GetDSvt(m), sOther);
  EXPECT_EQ(sas_GetDCvt(v), vSurf);
  EXPECT_EQ(sas_GetDCvt(m), vSurf);
  EXPECT_EQ(rh_parent(SDM, VERTEX, v), p(sq_));
  EXPECT_EQ(rh_parent(SDM, VERTEX, m), p(copy_));
  expect_chain(SDM, m, 1, 0.3f, 0.3f);
}

TEST_F(RedHvertex, VertexOnASymmetricCrackFaceIsMadeOncePerLevel)
{
  cube();
  // A face on the symmetric side of a crack carries a code but has no mate.
  sas_face(SET_FRAC_CODE, a(faces_[0]->a_ptr), 1, 0, 0);
  ASSERT_TRUE(sas_FaceIsPartOfCrk(faces_[0]));
  ASSERT_FALSE(sas_FaceHasMate(faces_[0]));
  Map_pnt at = pt(faces_[0], 0.3f, 0.6f, 0);
  Vertex *v = nullptr;
  ASSERT_EQ(red_a_gv(FACE, GEO, &at, &v, p(faces_[0])), 1);
  check_all("vertex on the symmetric side");
  for (int lv = GEO; lv <= MSH; lv++)
    EXPECT_EQ(verts_of(lv).size(), 9u) << lv;
}

} // namespace
