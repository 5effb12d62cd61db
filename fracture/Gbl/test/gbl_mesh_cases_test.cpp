// Meshing services on models of more than one region and on models read from geometry files:
// two regions meshed across their shared face, the clearing of every volume mesh but the
// exterior region's, an L-shaped block meshed face by face and filled with tetrahedra, and on
// the bundled penny the whole-mesh statistics against figures computed here from the mesh
// faces, and the correction pass, which leaves the crack faces as they were.

#include "Gbl/gbl_meshparams.h"
#include "Gbl/gbl_msh.h"
#include "Gbl/gbl_msh3d.h"
#include "Gbl/gbl_mshqual.h"
#include "Gbl/gbl_sbdv.h"
#include "Gbl/gbl_sdv.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Gbl/test/gbl_tul_fixture.h"
#include "Host/host_pending.h"
#include "Msh/test/msh_vol_fixture.h"
#include "Red/red_adj.h"
#include "Red/test/red_check.h"
#include "Red/test/red_edit_util.h"
#include "Red/test/red_hier_fixture.h"
#include "Red/test/red_region_fixture.h"
#include "Sas/sas_config.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_parent.h"
#include "Utl/utl_mm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

Sas_arg
a(const void *p)
{
  return reinterpret_cast<Sas_arg>(p);
}

GeoPoint
xyz(Vertex *v)
{
  GeoPoint p{};
  sas_vertex(GET_XYZ, a(v->a_ptr), a(&p), 0, 0);
  return p;
}

std::vector<Vertex *>
face_vertices(Face *f)
{
  int nv = 0;
  red_g_nvf(f, &nv);
  std::vector<Vertex *> v(size_t(std::max(nv, 0)), nullptr);
  if (nv > 0)
    red_g_vflist(f, v.data(), nv);
  return v;
}

void
all_levels_sound(const char *step)
{
  SCOPED_TRACE(step);
  EXPECT_EQ(red_check_report(), "");
  EXPECT_EQ(red_hier_report(), "");
}

int
domain_num(Region *r_sdm)
{
  return int(
      reinterpret_cast<intptr_t>(sas_sdm_region(GET_FEMDOMAIN_NUM, a(r_sdm->a_ptr), 0, 0, 0)));
}

class GblMeshRegions : public RedEdit {
protected:
  void SetUp() override
  {
    RedEdit::SetUp();
    RedEdit::reset();
    gblResetMeshParams();
    host_dialog = HostDialogRecord{};
    *gbl_mesher() = gbl_real_mesher();
  }
  void TearDown() override
  {
    host_dialog = HostDialogRecord{};
    gblResetMeshParams();
    RedEdit::TearDown();
  }
};

// The box of two halves with the square at x = 1 between them: surface-meshed by the automatic
// command, the square is one subregion face meshed once; volume-meshed, both regions' meshes
// use the same mesh vertices on it.
TEST_F(GblMeshRegions, SharedFaceIsMeshedOnceForBothRegions)
{
  struct Case {
    int elemtype; // 1 quadrilaterals, 0 triangles
    int segs;
  } cases[] = {{1, 2}, {0, 2}, {1, 3}};
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "element type " << c.elemtype << ", " << c.segs << " segments");
    RedEdit::reset();
    gblResetMeshParams();
    ASSERT_EQ(red_two_region_build(nullptr, nullptr, nullptr), 1);
    gbl_set_elemtype(c.elemtype);
    gbl_vldrcurr(SET_NUM_SEGS, c.segs, 0);
    gbl_sdv_all();
    EXPECT_EQ(gbl_msh_auto(), 0) << "no face left unmeshed";
    all_levels_sound("surface meshed");

    auto on_square = [](const std::vector<Vertex *> &vs) {
      bool on = !vs.empty();
      for (Vertex *v : vs)
        on = on && std::fabs(xyz(v).x - 1.0f) < 1e-5f;
      return on;
    };
    red_setmodel(SRG_MODEL);
    std::vector<Face *> squares;
    for (Face *f : red_hier_faces(SRG_MODEL))
      if (on_square(face_vertices(f)))
        squares.push_back(f);
    ASSERT_EQ(squares.size(), 1u) << "one subregion face between the regions";

    // Every mesh face on the square is a child of that face, and no two share their vertices.
    red_setmodel(MSH_MODEL);
    std::set<std::vector<Vertex *>> faces_on;
    for (Face *f : red_hier_faces(MSH_MODEL)) {
      std::vector<Vertex *> vs = face_vertices(f);
      if (!on_square(vs))
        continue;
      sasTopEntity e{};
      e.type = MODEL;
      sas_GetMshFaceParentEntity(f, SRG, &e);
      EXPECT_TRUE(e.type == FACE && e.top.f == squares[0]);
      std::sort(vs.begin(), vs.end());
      EXPECT_TRUE(faces_on.insert(vs).second) << "a mesh face made twice";
    }
    const size_t cells = size_t(c.segs * c.segs);
    EXPECT_EQ(faces_on.size(), c.elemtype == 1 ? cells : 2 * cells);
    std::set<int> square_ids;
    std::set<std::pair<long, long>> spots;
    for (Vertex *v : red_hier_vertices(MSH_MODEL)) {
      const GeoPoint p = xyz(v);
      if (std::fabs(p.x - 1.0f) > 1e-5f)
        continue;
      square_ids.insert(v->cnt);
      EXPECT_TRUE(spots.insert({std::lround(p.y * 1e4), std::lround(p.z * 1e4)}).second)
          << "two mesh vertices at " << p.y << " " << p.z;
    }
    EXPECT_EQ(square_ids.size(), size_t((c.segs + 1) * (c.segs + 1)));

    // Volume meshes of both regions, their nodes on the square the same mesh vertices.
    testing::internal::CaptureStdout();
    const int all = gbl_msh3d_automatic();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(all, 1);
    const std::vector<Region *> regions = mshvol::inner_regions();
    ASSERT_EQ(regions.size(), 2u);
    for (Region *r : regions) {
      const mshvol::VolumeReport rep = mshvol::check_volume(r);
      EXPECT_EQ(rep.fault(), "");
      EXPECT_EQ(rep.bad_jacobian, 0);
      EXPECT_NEAR(rep.volume, 1.0, 1e-4);
      mshMesh3dHandle m = mshvol::stored_mesh(r);
      ASSERT_NE(m, nullptr);
      std::set<int> ids;
      for (int i = 0; i < m->num_nodes; ++i)
        if (std::fabs(m->coo_nodes[i].x - 1.0) < 1e-5)
          ids.insert(m->coo_nodes[i].vt_cnt);
      EXPECT_EQ(ids, square_ids) << "the region's nodes on the shared face";
    }
    EXPECT_NE(domain_num(regions[0]), domain_num(regions[1]));
    all_levels_sound("volume meshed");
  }
}

// Clearing every volume mesh: after "Cancel" all stay; after "Ok" the three regions of the box
// of thirds lose theirs, and the exterior region, the first of the level, is not touched.
TEST_F(GblMeshRegions, ClearingAllVolumesSparesTheExteriorRegion)
{
  const int n[3] = {2, 2, 2};
  ASSERT_EQ(mshvol::build_meshed_block(RedBlock::Box3x1x1Thirds, n, 4), 1);
  testing::internal::CaptureStdout();
  const int all = gbl_msh3d_automatic();
  testing::internal::GetCapturedStdout();
  ASSERT_EQ(all, 1);
  const std::vector<Region *> inner = mshvol::inner_regions();
  ASSERT_EQ(inner.size(), 3u);
  for (Region *r : inner)
    ASSERT_NE(mshvol::stored_mesh(r), nullptr);
  // The exterior region carries a domain number no table entry has; clearing it would set -1.
  Region *outer = red_hier_regions(SDM_MODEL).at(0);
  red_setmodel(SDM_MODEL);
  sas_sdm_region(SET_FEMDOMAIN_NUM, a(outer->a_ptr), 77, 0, 0);
  const std::string before = red_hier_snapshot();

  host_dialog.answer = 1; // "Cancel"
  gbl_msh3d_autodelete();
  EXPECT_EQ(host_dialog.messages, 1) << "asked once";
  EXPECT_TRUE(red_hier_snapshot() == before) << "cancelled, yet the model changed";
  for (Region *r : inner) {
    EXPECT_TRUE(mshvol::volume_meshed(r));
    EXPECT_NE(mshvol::stored_mesh(r), nullptr);
  }

  host_dialog.answer = 0; // "Ok"
  gbl_msh3d_autodelete();
  for (Region *r : inner) {
    EXPECT_FALSE(mshvol::volume_meshed(r));
    EXPECT_EQ(mshvol::stored_mesh(r), nullptr);
    EXPECT_EQ(domain_num(r), -1);
  }
  EXPECT_EQ(domain_num(outer), 77) << "the exterior region was cleared";
  all_levels_sound("cleared");
  sas_sdm_region(SET_FEMDOMAIN_NUM, a(outer->a_ptr), -1, 0, 0);
  testing::internal::CaptureStdout();
  const int again = gbl_msh3d_automatic();
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(again, 1);
  for (Region *r : inner)
    EXPECT_EQ(mshvol::check_volume(r).fault(), "");
}

// ---- Models read from geometry files

class GblMeshRead : public GblTul {
protected:
  void SetUp() override
  {
    GblTul::SetUp();
    host_dialog = HostDialogRecord{};
    *gbl_mesher() = gbl_real_mesher();
    gblResetMeshParams();
  }
  void TearDown() override
  {
    host_dialog = HostDialogRecord{};
    gblResetMeshParams();
    GblTul::TearDown();
  }
  // The penny read, every subregion edge cut in segs and every face meshed free with
  // quadrilaterals (the crack faces too).
  static void free_meshed_penny(int segs)
  {
    const std::string text = gbl_tul_read(std::string(GBL_EXAMPLES_DIR) + "/penny.dat");
    ASSERT_FALSE(text.empty());
    std::string out;
    ASSERT_EQ(gbl_tul_read_geom(text, &out), 1) << out;
    gbl_vldrcurr(SET_NUM_SEGS, segs, 0);
    gbl_sdv_all();
    gbl_set_elemtype(1);
    std::vector<Map_pnt> picks;
    for (Face *f : red_hier_faces(SRG_MODEL)) {
      Map_pnt m{};
      m.face = f;
      m.f_type = SRG;
      m.c_tol = 1e-3f;
      picks.push_back(m);
    }
    gblPtCollection all = {int(picks.size()), picks.data()};
    testing::internal::CaptureStdout();
    gbl_msh_auto_ArbReg(&all);
    testing::internal::GetCapturedStdout();
  }
};

// The corners of the L-shaped block's L faces in the plane z = 0 and z = 1, in ring order.
constexpr float kLRing[6][2] = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};

// The geometry file of the L-shaped block [0, 2] x [0, 2] x [0, 1] without [1, 2] x [1, 2]:
// its bottom and top L faces of six sides and six rectangles.
std::string
l_block_file()
{
  std::vector<float> bottom, top;
  for (int k = 0; k < 6; k++)
    bottom.insert(bottom.end(), {kLRing[k][0], kLRing[k][1], 0.0f});
  for (int k = 5; k >= 0; k--)
    top.insert(top.end(), {kLRing[k][0], kLRing[k][1], 1.0f});
  std::string text =
      "0.0001\n" + gbl_tul_planar("bottom", 1, bottom) + gbl_tul_planar("top", 1, top);
  for (int k = 0; k < 6; k++) {
    const float *p = kLRing[k], *q = kLRing[(k + 1) % 6];
    text += gbl_tul_planar("side" + std::to_string(k), 1,
                           {p[0], p[1], 1, q[0], q[1], 1, q[0], q[1], 0, p[0], p[1], 0});
  }
  return text + "END -1\n";
}

// The L-shaped block [0, 2] x [0, 2] x [0, 1] without [1, 2] x [1, 2]: its two L faces of six
// sides and six rectangles, surface-meshed automatically by the automatic command and filled
// with tetrahedra; every element has positive Jacobians and the elements fill the volume 3.
TEST_F(GblMeshRead, LShapedBlockMeshedWithTetrahedra)
{
  const std::string text = l_block_file();
  for (int elemtype : {0, 1}) {
    SCOPED_TRACE(testing::Message() << "element type " << elemtype);
    restart();
    gblResetMeshParams();
    std::string out;
    ASSERT_EQ(gbl_tul_read_geom(text, &out), 1) << out;
    gbl_vldrcurr(SET_NUM_SEGS, 2, 0);
    gbl_sdv_all();
    gbl_set_elemtype(elemtype);
    testing::internal::CaptureStdout();
    const int left = gbl_msh_auto();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(left, 0) << "no face left unmeshed";
    all_levels_sound("surface meshed");
    int quads = 0;
    for (Face *f : red_hier_faces(MSH_MODEL)) {
      red_setmodel(MSH_MODEL);
      quads += face_vertices(f).size() == 4;
    }
    EXPECT_EQ(quads > 0, elemtype == 1);
    const std::vector<Region *> regions = mshvol::inner_regions();
    ASSERT_EQ(regions.size(), 1u);
    RegData reg{regions[0], SDM};
    testing::internal::CaptureStdout();
    gbl_msh3d_arbmesh(&reg);
    testing::internal::GetCapturedStdout();
    const mshvol::VolumeReport rep = mshvol::check_volume(regions[0]);
    EXPECT_EQ(rep.fault(), "");
    EXPECT_GT(rep.tets, 0);
    EXPECT_EQ(rep.hexes + rep.wedges, 0);
    EXPECT_EQ(rep.pyramids > 0, quads > 0) << "pyramids on the quadrilaterals";
    EXPECT_EQ(rep.bad_jacobian, 0);
    EXPECT_NEAR(rep.volume, 3.0, 1e-4);
    EXPECT_EQ(gbl_msh3d_automatic(), 1) << "nothing left to mesh";
    all_levels_sound("volume meshed");
  }
}

// The summed area of the mesh faces (each a fan from its first vertex): the surface's area when
// they cover it once, more when some fold over others.
double
mesh_area()
{
  double sum = 0;
  red_setmodel(MSH_MODEL);
  for (Face *f : red_hier_faces(MSH_MODEL)) {
    const std::vector<Vertex *> vs = face_vertices(f);
    for (size_t k = 1; k + 1 < vs.size(); k++) {
      const GeoPoint p = xyz(vs[0]), q = xyz(vs[k]), r = xyz(vs[k + 1]);
      const double u[3] = {q.x - p.x, q.y - p.y, q.z - p.z};
      const double w[3] = {r.x - p.x, r.y - p.y, r.z - p.z};
      sum += 0.5 * std::sqrt(std::pow(u[1] * w[2] - u[2] * w[1], 2) +
                             std::pow(u[2] * w[0] - u[0] * w[2], 2) +
                             std::pow(u[0] * w[1] - u[1] * w[0], 2));
    }
  }
  red_setmodel(SRG_MODEL);
  return sum;
}

// The L-shaped block meshed face by face: by bilinear mapping with given corners (an L face
// between its corners (2, 0), (2, 1), (1, 2) and (0, 2), its sides cut so that opposite sides
// of the map have two segments each; a rectangle between its four vertices), free with
// generated points, and automatically. Every level is sound and the mesh faces cover the
// surface of area 14 once; the mapped L faces have four quadrilaterals each.
TEST_F(GblMeshRead, LShapedBlockMeshedFaceByFace)
{
  // Segments of the ring's sides (the same at z = 0 and z = 1); the edges along z take one.
  const int ring_segs[6] = {1, 2, 1, 1, 2, 1};
  auto same_xy = [](const GeoPoint &p, const float *q) {
    return std::fabs(p.x - q[0]) < 1e-5f && std::fabs(p.y - q[1]) < 1e-5f;
  };
  for (int how = 0; how < 3; how++) {
    SCOPED_TRACE(testing::Message() << "method " << how);
    restart();
    gblResetMeshParams();
    std::string out;
    ASSERT_EQ(gbl_tul_read_geom(l_block_file(), &out), 1) << out;
    red_setmodel(SRG_MODEL);
    for (Edge *e : red_hier_edges(SRG_MODEL)) {
      Vertex *v1 = nullptr, *v2 = nullptr;
      red_g_ve(e, &v1, &v2);
      const GeoPoint p = xyz(v1), q = xyz(v2);
      int n = 1;
      for (int k = 0; k < 6; k++) {
        const float *r0 = kLRing[k], *r1 = kLRing[(k + 1) % 6];
        if ((same_xy(p, r0) && same_xy(q, r1)) || (same_xy(p, r1) && same_xy(q, r0)))
          n = ring_segs[k];
      }
      SbdvData req{reinterpret_cast<char *>(e), 0, 0, 1.0f, n, {1, 1}};
      GblSbdvCol col{1, &req};
      gbl_sdv_ve(&col);
      red_setmodel(SRG_MODEL);
    }
    gbl_set_elemtype(1);
    std::vector<Map_pnt> picks;
    for (Face *f : red_hier_faces(SRG_MODEL)) {
      Map_pnt m{};
      m.face = f;
      m.f_type = SRG;
      m.c_tol = 1e-3f;
      picks.push_back(m);
    }
    ASSERT_EQ(picks.size(), 8u);
    gblPtCollection all = {int(picks.size()), picks.data()};
    testing::internal::CaptureStdout();
    if (how == 0) {
      const float l_corners[4][2] = {{2, 0}, {2, 1}, {1, 2}, {0, 2}};
      for (Map_pnt &m : picks) {
        red_setmodel(SRG_MODEL);
        const std::vector<Vertex *> vs = face_vertices(m.face);
        std::vector<VtxPnt> corners;
        for (Vertex *v : vs) {
          const GeoPoint p = xyz(v);
          bool corner = vs.size() == 4;
          for (const float *c : l_corners)
            corner = corner || same_xy(p, c);
          if (corner)
            corners.push_back(VtxPnt{v, SRG, p.x, p.y, p.z});
        }
        ASSERT_EQ(corners.size(), 4u) << vs.size() << " vertices";
        EXPECT_EQ(gbl_msh_bimapcorn(&m, corners.data()), 1) << vs.size() << " vertices";
      }
    } else if (how == 1) {
      gbl_msh_auto_ArbReg(&all);
    } else {
      EXPECT_EQ(gbl_msh_auto(), 0);
    }
    testing::internal::GetCapturedStdout();
    all_levels_sound("meshed");
    EXPECT_NEAR(mesh_area(), 14.0, 1e-4);
    if (how == 0) {
      // 2 x 4 quadrilaterals on the L faces, and one per rectangle but two on the sides of
      // two segments.
      EXPECT_EQ(red_hier_faces(MSH_MODEL).size(), 8u + 4u + 2u * 2u);
    }
  }
}

// The subregion faces on a crack (either side), each with its interior mesh-vertex positions.
std::map<Face *, std::vector<GeoPoint>>
crack_interiors()
{
  std::map<Face *, std::vector<GeoPoint>> out;
  std::vector<Face *> faces = red_hier_faces(SRG_MODEL);
  for (Face *f : faces) {
    red_setmodel(SRG_MODEL);
    if (sas_GetDSface(f) == sNot)
      continue;
    int n = 0;
    Vertex **in = nullptr;
    gbl_msh_interior_vts_on_face(f, &n, &in);
    std::vector<GeoPoint> &pts = out[f];
    for (int i = 0; i < n; i++)
      pts.push_back(xyz(in[i]));
    utl_free(in);
  }
  return out;
}

int
bad_vertices(float cutoff)
{
  int bad = 0;
  for (Vertex *v : red_hier_vertices(MSH_MODEL)) {
    int nf = 0;
    Face **faces = nullptr;
    gbl_msh_quality_about_vt(cutoff, v, &nf, &faces, nullptr);
    utl_free(faces);
    bad += nf > 0;
  }
  return bad;
}

// Moves the first interior mesh vertex of the face most of the way to a neighbour.
void
squeeze_first_interior(Face *srg, float t)
{
  int n = 0;
  Vertex **in = nullptr;
  gbl_msh_interior_vts_on_face(srg, &n, &in);
  Vertex *v = n > 0 ? in[0] : nullptr;
  utl_free(in);
  ASSERT_NE(v, nullptr);
  red_setmodel(MSH_MODEL);
  Face *around = nullptr;
  red_g_fv(v, FIRST, &around);
  ASSERT_NE(around, nullptr);
  const std::vector<Vertex *> fv = face_vertices(around);
  Vertex *w = fv[0] == v ? fv[1] : fv[0];
  const GeoPoint p = xyz(v), q = xyz(w);
  GeoPoint m{p.x + t * (q.x - p.x), p.y + t * (q.y - p.y), p.z + t * (q.z - p.z)};
  sas_vertex(SET_XYZ, a(v->a_ptr), a(&m), 0, 0);
}

// The interior mesh-vertex positions of all main-side and of all other-side crack faces, as
// sorted lists: the two flanks of a crack hold the same points.
bool
sides_match()
{
  std::vector<std::array<float, 3>> side[3];
  for (const auto &[f, pts] : crack_interiors()) {
    red_setmodel(SRG_MODEL);
    const DSentity d = sas_GetDSface(f);
    if (d != sMain && d != sOther)
      continue;
    for (const GeoPoint &p : pts)
      side[d].push_back({p.x, p.y, p.z});
  }
  std::sort(side[sMain].begin(), side[sMain].end());
  std::sort(side[sOther].begin(), side[sOther].end());
  std::printf("crack flanks: %zu and %zu interior points\n", side[sMain].size(),
              side[sOther].size());
  return !side[sMain].empty() && side[sMain] == side[sOther];
}

bool
same_points(const std::vector<GeoPoint> &p, const std::vector<GeoPoint> &q)
{
  if (p.size() != q.size())
    return false;
  for (size_t i = 0; i < p.size(); i++)
    if (p[i].x != q[i].x || p[i].y != q[i].y || p[i].z != q[i].z)
      return false;
  return true;
}

TEST_F(GblMeshRead, CorrectionLeavesTheCrackFacesAlone)
{
  free_meshed_penny(4);
  EXPECT_TRUE(sides_match()) << "the crack's flanks differ as meshed";
  red_setmodel(SRG_MODEL);
  std::map<Face *, std::vector<GeoPoint>> crack = crack_interiors();
  ASSERT_GE(crack.size(), 2u) << "the penny's crack faces";
  // A bad vertex on a main-side crack face and on a face of the block.
  Face *main_side = nullptr, *plain = nullptr;
  for (const auto &[f, pts] : crack) {
    red_setmodel(SRG_MODEL);
    if (!main_side && sas_GetDSface(f) == sMain && !pts.empty())
      main_side = f;
  }
  for (Face *f : red_hier_faces(SRG_MODEL)) {
    red_setmodel(SRG_MODEL);
    int n = 0;
    Vertex **in = nullptr;
    gbl_msh_interior_vts_on_face(f, &n, &in);
    utl_free(in);
    if (!plain && sas_GetDSface(f) == sNot && n > 0)
      plain = f;
  }
  ASSERT_NE(main_side, nullptr);
  ASSERT_NE(plain, nullptr);
  squeeze_first_interior(main_side, 0.95f);
  squeeze_first_interior(plain, 0.95f);
  crack = crack_interiors();
  red_setmodel(SRG_MODEL);
  const float q_plain = gbl_msh_quality_one_face(plain);
  const int bad0 = bad_vertices(gbl_msh_rsd_cutoff());
  ASSERT_GT(bad0, 0);

  host_dialog.messages = 0;
  testing::internal::CaptureStdout();
  EXPECT_EQ(gbl_msh_correct(1), 1);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(host_dialog.messages, 0) << "the automatic pass asks nothing";
  const std::map<Face *, std::vector<GeoPoint>> after = crack_interiors();
  ASSERT_EQ(after.size(), crack.size());
  for (const auto &[f, pts] : crack)
    EXPECT_TRUE(same_points(after.at(f), pts)) << "a crack face's mesh changed";
  red_setmodel(SRG_MODEL);
  EXPECT_LE(gbl_msh_quality_one_face(plain), q_plain) << "the block's face got worse";
  EXPECT_LE(bad_vertices(gbl_msh_rsd_cutoff()), bad0);
  EXPECT_EQ(red_check_report(), "");

  // The pass after the question corrects the main sides too: the squeezed crack face is
  // meshed again, and the other side of the crack still matches its main side point for point.
  host_dialog.answer = 0;
  testing::internal::CaptureStdout();
  EXPECT_EQ(gbl_msh_auto_correct(), 1);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(host_dialog.messages, 1);
  const std::map<Face *, std::vector<GeoPoint>> asked = crack_interiors();
  EXPECT_FALSE(same_points(asked.at(main_side), crack.at(main_side)))
      << "the squeezed main side was not corrected";
  EXPECT_TRUE(sides_match()) << "the crack's flanks differ after the pass";
  EXPECT_EQ(red_check_report(), "");
}

// The printed statistics of the meshed penny against figures computed here from its mesh faces;
// a correction pass never leaves more bad vertices.
double
dist(const GeoPoint &p, const GeoPoint &q)
{
  return std::sqrt(double(p.x - q.x) * (p.x - q.x) + double(p.y - q.y) * (p.y - q.y) +
                   double(p.z - q.z) * (p.z - q.z));
}

// Twice the triangle's area.
double
twice_area(const GeoPoint &p, const GeoPoint &q, const GeoPoint &r)
{
  const double u[3] = {q.x - p.x, q.y - p.y, q.z - p.z}, w[3] = {r.x - p.x, r.y - p.y, r.z - p.z};
  const double c[3] = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2],
                       u[0] * w[1] - u[1] * w[0]};
  return std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
}

struct Figures {
  double lo = 1e30, hi = -1e30, sum = 0;
  int n = 0;
  void add(double v)
  {
    lo = std::min(lo, v);
    hi = std::max(hi, v);
    sum += v;
    n++;
  }
  double mean() const
  {
    return n ? sum / n : 0;
  }
};

double
printed(const std::string &out, const std::string &label)
{
  const size_t at = out.find(label + " = ");
  if (at == std::string::npos)
    return NAN;
  return std::atof(out.c_str() + at + label.size() + 3);
}

TEST_F(GblMeshRead, StatisticsAgreeWithTheMeshFaces)
{
  free_meshed_penny(4);
  // Bad vertices on the block's faces: the first interior vertex of each moved near a neighbour.
  for (Face *f : red_hier_faces(SRG_MODEL)) {
    red_setmodel(SRG_MODEL);
    int n = 0;
    Vertex **in = nullptr;
    gbl_msh_interior_vts_on_face(f, &n, &in);
    utl_free(in);
    if (sas_GetDSface(f) == sNot && n > 0)
      squeeze_first_interior(f, 0.9f);
  }
  Figures len, tri_area, tri_aspect, quad_area, quad_ratio;
  for (Face *f : red_hier_faces(MSH_MODEL)) {
    red_setmodel(MSH_MODEL);
    const std::vector<Vertex *> v = face_vertices(f);
    ASSERT_TRUE(v.size() == 3 || v.size() == 4) << v.size();
    std::vector<GeoPoint> p;
    for (Vertex *x : v)
      p.push_back(xyz(x));
    std::vector<double> side;
    for (size_t i = 0; i < p.size(); i++) {
      side.push_back(dist(p[i], p[(i + 1) % p.size()]));
      len.add(side.back());
    }
    if (p.size() == 3) {
      // Circumradius over inradius: a b c s / (4 K^2), K the area, s the half perimeter.
      const double k = twice_area(p[0], p[1], p[2]) / 2;
      const double s = (side[0] + side[1] + side[2]) / 2;
      tri_area.add(2 * k);
      tri_aspect.add(side[0] * side[1] * side[2] * s / (4 * k * k));
    } else {
      quad_area.add(2 * twice_area(p[0], p[1], p[2]));
      quad_ratio.add(*std::min_element(side.begin(), side.end()) /
                     *std::max_element(side.begin(), side.end()));
    }
  }
  ASSERT_GT(quad_area.n + tri_area.n, 100);
  testing::internal::CaptureStdout();
  EXPECT_EQ(gbl_msh_quality(1, gbl_msh_rsd_cutoff()), 1);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out.find("not meshed"), std::string::npos) << out;
  struct Row {
    const char *what;
    const Figures &f;
  } rows[] = {{"mesh edge length", len},
              {"triangle face area", tri_area},
              {"triangle face aspect ratio", tri_aspect},
              {"quad face area", quad_area},
              {"quad face aspect ratio", quad_ratio}};
  for (const Row &r : rows) {
    SCOPED_TRACE(r.what);
    const std::string w = r.what;
    if (r.f.n == 0) {
      EXPECT_EQ(out.find("minimum " + w), std::string::npos);
      continue;
    }
    const double tol = 1e-5 + 1e-4 * r.f.hi;
    EXPECT_NEAR(printed(out, "minimum " + w), r.f.lo, tol) << out;
    EXPECT_NEAR(printed(out, "maximum " + w), r.f.hi, tol);
    EXPECT_NEAR(printed(out, "avgerage " + w), r.f.mean(), tol);
    EXPECT_LE(r.f.lo, r.f.mean());
    EXPECT_LE(r.f.mean(), r.f.hi);
  }
  // Plausible for the penny: no edge longer than a side of the block, none of zero length; no
  // quadrilateral folded flat.
  EXPECT_LE(len.hi, 10.0);
  EXPECT_GT(len.lo, 1e-3);
  EXPECT_GT(quad_area.lo, 0.0);
  EXPECT_LE(quad_ratio.hi, 1.0);
  if (tri_aspect.n) {
    EXPECT_GE(tri_aspect.lo, 2.0 - 1e-4);
  }

  const int bad0 = bad_vertices(gbl_msh_rsd_cutoff());
  ASSERT_GT(bad0, 0);
  testing::internal::CaptureStdout();
  gbl_msh_correct(1);
  const int bad1 = bad_vertices(gbl_msh_rsd_cutoff());
  gbl_msh_correct(1);
  testing::internal::GetCapturedStdout();
  const int bad2 = bad_vertices(gbl_msh_rsd_cutoff());
  std::printf("penny: %d, %d, %d bad vertices before and after two passes\n", bad0, bad1, bad2);
  EXPECT_LE(bad1, bad0);
  EXPECT_LE(bad2, bad1);
  EXPECT_EQ(red_check_report(), "");
}

} // namespace
