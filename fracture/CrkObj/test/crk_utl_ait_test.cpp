// The opening at a point, at the nodes of a crack mesh face and the face's area and opening
// volume from boundary-element results held by the analysis interface.
#include "CrkObj/crk_utl.h"

#include "Ait/test/ait_fixture.h"
#include "Elc/elc_defs.h"
#include "Elc/elc_sup.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Gbl/test/gbl_fys_fixture.h"
#include "Pos/pos.h"
#include "Pos/test/pos_ait_fixture.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_fraccode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// Displacements linear on each face; the other face lies a little above, at z = kGap (within
// the mesh tolerance, as the two faces of a crack lie on one another), so that the jump across
// the crack is the field's change over that height: (0.002, 0.005, -0.003 + 0.005 x).
constexpr float kGap = 0.005f;

float
field(const Elc3DVect &p, int code, int)
{
  const float z = p.z * (0.5f / kGap);
  switch (code) {
  case DISPL_X:
    return 0.01f + 0.002f * p.x + 0.004f * z;
  case DISPL_Y:
    return -0.003f * p.y + 0.01f * z;
  case DISPL_Z:
    return 0.002f * p.x - 0.006f * z + 0.01f * p.x * z;
  default:
    return 0.0f;
  }
}

GeoPoint
jump_at(float x)
{
  return {0.002f, 0.005f, -0.003f + 0.005f * x};
}

// e1 along x, e2 the face normal z, e3 = e1 x e2 = -y.
const LocBasis kFrame{{1, 0, 0}, {0, 0, 1}, {0, -1, 0}};

class CrkUtlAit : public Ait {
protected:
  void SetUp() override
  {
    Ait::SetUp();
    elc_Init();
    elc_SetMateElemFunc(AitGetMateElements);
  }
  // The unit square at z = 0 and its crack mate at z = mate_z, running the other way round as
  // the two faces of a crack do.
  void build(float mate_z = kGap)
  {
    geo_ = pos_fixture_faces({{0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0},
                              {0, 0, mate_z, 0, 1, mate_z, 1, 1, mate_z, 1, 0, mate_z}});
    pos_fixture_mate(geo_[0], geo_[1]);
    // The fixture mates the corners in loop order; on a crack the two loops run opposite ways,
    // so each corner is mated with the one at its place.
    Face *fa = ait_msh_face_of(geo_[0]), *fb = ait_msh_face_of(geo_[1]);
    ASSERT_TRUE(fa && fb);
    std::vector<Vertex *> va, vb;
    std::vector<Edge *> ea, eb;
    loop_of(fa, &va, &ea);
    loop_of(fb, &vb, &eb);
    for (Vertex *v : va)
      for (Vertex *w : vb) {
        const GeoPoint p = gbl_fys_xyz(v), q = gbl_fys_xyz(w);
        if (std::fabs(p.x - q.x) < 1e-6f && std::fabs(p.y - q.y) < 1e-6f) {
          sas_SetMateVt(v, w);
          sas_SetMateVt(w, v);
        }
      }
    sas_SetDCface(geo_[0], fSurf);
    sas_SetDCface(geo_[1], fSurf);
    pos_fixture_fill(0, field);
    int bem = 0;
    gbl_vldrcurr(SET_ANALTYPE, reinterpret_cast<intptr_t>(&bem), 0);
    main_ = ait_msh_face_of(geo_[0]);
    ASSERT_NE(main_, nullptr);
  }
  std::vector<Face *> geo_;
  Face *main_ = nullptr;
};

TEST_F(CrkUtlAit, OpeningAtAPointIsExactAndThePointMovesOntoTheMesh)
{
  build();
  for (GeoPoint p : {GeoPoint{0.3f, 0.6f, 0.004f}, GeoPoint{0.85f, 0.1f, -0.003f}}) {
    LocPoint cd{9, 9, 9};
    GeoPoint q = p;
    ASSERT_EQ(Crk_GetPointCds(main_, &q, &kFrame, &cd), 1);
    EXPECT_NEAR(q.z, 0.0f, 1e-6f);
    EXPECT_NEAR(q.x, p.x, 1e-6f);
    const GeoPoint j = jump_at(p.x);
    EXPECT_NEAR(cd.u, j.x, 1e-5f);
    EXPECT_NEAR(cd.v, j.z, 1e-5f);
    EXPECT_NEAR(cd.w, -j.y, 1e-5f);
  }
}

TEST_F(CrkUtlAit, AMateThatDoesNotHoldThePointGivesNoOpening)
{
  // The mate lies apart from the main face: its closest point to a point of the main face is
  // somewhere else, so that no opening can be read there (the point fails, to be repaired).
  build(0.5f);
  GeoPoint q{0.3f, 0.6f, 0.0f};
  LocPoint cd{9, 9, 9};
  EXPECT_EQ(Crk_GetPointCds_Ait(main_, &q, &kFrame, &cd), 0);
  EXPECT_EQ(cd.u, 0.0f);
  EXPECT_EQ(cd.v, 0.0f);
  EXPECT_EQ(cd.w, 0.0f);
}

TEST_F(CrkUtlAit, SymmetryPlaneFaceKeepsTheSignOfItsOpening)
{
  build();
  sas_SetDSface(main_, sSymm);
  GeoPoint q{0.5f, 0.5f, 0};
  LocPoint cd{9, 9, 9};
  ASSERT_EQ(Crk_GetPointCds_Ait(main_, &q, &kFrame, &cd), 1);
  // The face moves along +e2 (out of the solid): a closing, negative opening.
  const float dz = field({0.5f, 0.5f, 0}, DISPL_Z, 0);
  EXPECT_NEAR(cd.v, -2.0f * dz, 1e-6f);
  EXPECT_EQ(cd.u, 0.0f);
  EXPECT_EQ(cd.w, 0.0f);
}

TEST_F(CrkUtlAit, NodalOpeningsAreaAndVolumeOfACrackMeshFace)
{
  build();
  float cod[8] = {};
  ASSERT_EQ(Crk_GetNodalCod(main_, cod), 1);
  const auto elem = static_cast<aitElem>(reinterpret_cast<intptr_t>(
      sas_msh_face(GET_BEMELEM_NUM, reinterpret_cast<Sas_arg>(main_->a_ptr), 0, 0, 0)));
  int n = 0, nodes[8] = {};
  ASSERT_EQ(AitGetConnectivity(elem, &n, nodes), 1);
  for (int i = 0; i < n; i++) {
    Ait3DVect x{}, nv{};
    ASSERT_EQ(AitGetCoord(nodes[i], &x), 1);
    ASSERT_EQ(AitGetElemNormal(elem, nodes[i], &nv), 1);
    const float nz = nv.z / std::sqrt(nv.x * nv.x + nv.y * nv.y + nv.z * nv.z);
    EXPECT_NEAR(cod[i], jump_at(x.x).z * nz, 1e-6f) << "node " << i;
  }
  EXPECT_NEAR(Crk_Area_Volume(main_, 0), 1.0f, 1e-6f);
  // The opening -0.003 + 0.005 x over the unit square along the face normal.
  Ait3DVect nv{};
  ASSERT_EQ(AitGetElemNormal(elem, nodes[0], &nv), 1);
  EXPECT_NEAR(Crk_Area_Volume(main_, 1), (nv.z > 0 ? 1 : -1) * -0.0005f, 1e-7f);
  // A face on no crack has neither.
  sas_SetDCface(geo_[0], fNot);
  EXPECT_EQ(Crk_Area_Volume(main_, 0), 0.0f);
}

} // namespace
