// Mapped faces on five-level blocks whose SRG edges are re-subdivided to each case's counts:
// the boundary checks, the generators and the commands, checked by the face mesh checker.

#include "Msh/msh_mapped.h"
#include "Gas/gas_msh.h"
#include "Msh/msh_face.h"
#include "Msh/msh_int.h"
#include "Msh/msh_loops.h"
#include "Msh/test/msh_face_check.h"
#include "Msh/test/msh_slit_fixture.h"
#include "Red/red_addmanif.h"
#include "Red/red_adj.h"
#include "Red/red_hedit.h"
#include "Red/red_inq.h"
#include "Red/red_subdiv.h"
#include "Red/test/red_edit_util.h"
#include "Red/test/red_hier_fixture.h"
#include "Red/test/red_refined_fixture.h"
#include "Sas/sas_config.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_parent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <set>
#include <vector>

using namespace mshcheck;

namespace {

struct TopFace {
  Face *srg = nullptr;
  std::vector<Vertex *> corners; ///< in loop order
  std::vector<Edge *> edges;     ///< edge i from corner i to corner i + 1
};

// The top face with its edges cut into counts[i] segments.
TopFace
top_with_counts(const std::vector<int> &counts)
{
  TopFace t;
  MshSlitFace s;
  RedEdit::reset();
  EXPECT_EQ(msh_slit_build(RedBlock::Cube, 2, false, &s), 1);
  t.srg = s.srg;
  std::vector<Loop *> loops = msh_loops_from_outer(s.srg);
  EXPECT_EQ(loops.size(), 1u);
  for (Vertexuse *vu : msh_loop_uses(loops[0])) {
    t.corners.push_back(vu->vuv_ptr);
    t.edges.push_back(vu->up.vueu_ptr->eue_ptr);
  }
  EXPECT_EQ(t.edges.size(), 4u);
  float one = 1.0f;
  for (size_t i = 0; i < counts.size() && i < t.edges.size(); ++i)
    EXPECT_EQ(red_sdv_ve(t.edges[i], counts[i], &one, 0), 1);
  return t;
}

class MshMapped : public RedEdit {};

} // namespace

TEST_F(MshMapped, FourSidedChecksTable)
{
  struct Case {
    std::vector<int> counts;
    int bimap, transmap, fine;
  } cases[] = {
      {{4, 6, 4, 6}, 1, 0, -1}, {{4, 6, 5, 6}, 0, 0, -1}, {{8, 3, 4, 3}, 0, 1, 0},
      {{4, 3, 4, 3}, 1, 0, -1}, {{3, 4, 3, 8}, 0, 1, 3},  {{2, 5, 4, 5}, 0, 1, 2},
      {{3, 6, 3, 3}, 0, 1, 1},  {{3, 7, 3, 3}, 0, 0, -1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.counts[0] << "," << c.counts[1] << "," << c.counts[2] << "," << c.counts[3]);
    TopFace t = top_with_counts(c.counts);
    int n_seg[4] = {0, 0, 0, 0}, kind = 4, loft = 9, dir = 9, five = 5, fine = -1;
    float ratio = 9;
    EXPECT_EQ(msh_chk_bimap(t.srg, t.corners.data(), n_seg, &kind, &loft, &dir, &ratio), c.bimap);
    EXPECT_EQ(std::vector<int>(n_seg, n_seg + 4), c.counts);
    EXPECT_EQ(loft, 0);
    EXPECT_EQ(msh_chk_transmap(t.srg, t.corners.data(), n_seg, &five, &fine), c.transmap);
    if (c.transmap) {
      EXPECT_EQ(fine, c.fine);
    }
    // Starting at another corner rotates the sides.
    Vertex *rot[4] = {t.corners[1], t.corners[2], t.corners[3], t.corners[0]};
    msh_chk_bimap(t.srg, rot, n_seg, &kind, &loft, &dir, &ratio);
    EXPECT_EQ(n_seg[0], c.counts[1]);
    EXPECT_EQ(n_seg[3], c.counts[0]);
  }
}

// Three corners of the four: the side over the skipped corner sums two edges.
TEST_F(MshMapped, ThreeSidedChecksPickTheApex)
{
  struct Case {
    std::vector<int> counts; // edges 0..3; corners 0, 1, 2, side 2 = edges 2 + 3
    int trimap, coll, apex;  // apex: index of the corner that becomes first
  } cases[] = {
      {{3, 5, 1, 2}, 0, 1, 0}, {{5, 3, 1, 2}, 0, 1, 2},  {{3, 3, 2, 2}, 0, 1, 1},
      {{4, 4, 2, 2}, 1, 1, 0}, {{2, 3, 3, 1}, 0, 0, -1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.counts[0] << "," << c.counts[1] << "," << c.counts[2] + c.counts[3]);
    TopFace t = top_with_counts(c.counts);
    int n_seg[3] = {0, 0, 0}, kind = 3, loft = 9;
    float ratio = 9;
    Vertex *v[3] = {t.corners[0], t.corners[1], t.corners[2]};
    EXPECT_EQ(msh_chk_trimap(t.srg, v, n_seg, &kind), c.trimap);
    EXPECT_EQ(msh_chk_bimapcoll(t.srg, v, n_seg, &kind, &loft, &ratio), c.coll);
    if (c.coll) {
      EXPECT_EQ(v[0], t.corners[size_t(c.apex)]);
      EXPECT_EQ(n_seg[0], n_seg[2]) << "the apex sits between the equal sides";
    } else {
      EXPECT_EQ(v[0], t.corners[0]) << "refused: nothing reordered";
    }
  }
}

TEST_F(MshMapped, CornerOffTheLoopIsRefused)
{
  TopFace t = top_with_counts({2, 2, 2, 2});
  int n_seg[4] = {7, 7, 7, 7}, kind = 4, loft, dir;
  float ratio;
  Vertex *v[4] = {t.corners[0], t.corners[2], t.corners[1], t.corners[3]};
  EXPECT_EQ(msh_chk_bimap(t.srg, v, n_seg, &kind, &loft, &dir, &ratio), 0) << "out of order";
  EXPECT_EQ(n_seg[0], 7) << "counts written only on success";
}

// The bilinear map on the SDV level: elements and new interior vertices against the formulas,
// the face flagged meshed (quadratic quadrilaterals leave the cell centres out); a second run
// replaces the first mesh.
TEST_F(MshMapped, BilinearMapMeshesTheSubdivisionFace)
{
  struct Case {
    int kind, opt, elems, new_vertices;
  } cases[] = {{4, 0, 6 * 4, 5 * 3}, {3, 3, 2 * 6 * 4, 5 * 3}, {8, 0, 6 * 4 / 4, 5 * 3 - 6}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.kind);
    TopFace t = top_with_counts({6, 4, 6, 4});
    Face *sdv = reinterpret_cast<Face *>(
        sas_srg_face(GET_S_V_PTR, reinterpret_cast<Sas_arg>(t.srg->a_ptr), 0, 0, 0));
    ASSERT_NE(sdv, nullptr);
    msh_set_face_tolerances(t.srg);
    int n_seg[4], kind = c.kind, opt = c.opt, loft, dir;
    float ratio;
    ASSERT_EQ(msh_chk_bimap(t.srg, t.corners.data(), n_seg, &kind, &loft, &dir, &ratio), 1);
    const size_t faces0 = red_hier_faces(MSH_MODEL).size();
    const size_t verts0 = red_hier_vertices(MSH_MODEL).size();
    for (int run = 0; run < 2; ++run) {
      ASSERT_EQ(msh_sdv_bimap(t.srg, t.corners.data(), n_seg, &loft, &dir, &ratio, &kind, &opt), 1);
      EXPECT_EQ(red_hier_faces(MSH_MODEL).size() - faces0 + 1, size_t(c.elems)) << run;
      EXPECT_EQ(red_hier_vertices(MSH_MODEL).size() - verts0, size_t(c.new_vertices)) << run;
      EXPECT_NE(sas_sdv_face(TST_MESH_FLAG, reinterpret_cast<Sas_arg>(sdv->a_ptr), 0, 0, 0),
                nullptr);
    }
    check("bilinear map");
  }
}

namespace {

Sas_arg
a(const void *p)
{
  return reinterpret_cast<Sas_arg>(p);
}

intptr_t
mesh_class(Face *srg)
{
  return reinterpret_cast<intptr_t>(sas_srg_face(GET_MESH_CLASS, a(srg->a_ptr), 0, 0, 0));
}

bool
flagged(Face *srg)
{
  return sas_sdv_face(TST_MESH_FLAG, a(sdv_of(srg)->a_ptr), 0, 0, 0) != nullptr;
}

// The face's loop: corners and the edge from each to the next.
TopFace
face_loop(Face *srg)
{
  TopFace t;
  t.srg = srg;
  for (Vertexuse *vu : msh_loop_uses(msh_loops_from_outer(srg).at(0))) {
    t.corners.push_back(vu->vuv_ptr);
    t.edges.push_back(vu->up.vueu_ptr->eue_ptr);
  }
  return t;
}

void
set_counts(TopFace &t, const std::vector<int> &counts)
{
  float one = 1.0f;
  for (size_t i = 0; i < counts.size() && i < t.edges.size(); ++i)
    EXPECT_EQ(red_sdv_ve(t.edges[i], counts[i], &one, 0), 1);
}

// The planar end x = 0 of the wedge, (0,0,0), (0,0,1), (0,1,0), its edges cut to the counts.
struct WedgeEnd {
  std::vector<Face *> geo;
  TopFace end;
};

WedgeEnd
wedge_end_with_counts(const std::vector<int> &counts)
{
  WedgeEnd w;
  RedEdit::reset();
  EXPECT_EQ(red_block_build(RedBlock::WedgeBezierEnd, &w.geo, nullptr), 1);
  float one = 1.0f;
  red_sdv_all(2, &one, 1);
  Face *srg = red_level_face_at(SRG, w.geo.at(3), 0.0f, 0.25f, 0.25f);
  EXPECT_NE(srg, nullptr);
  w.end = face_loop(srg);
  EXPECT_EQ(w.end.corners.size(), 3u);
  set_counts(w.end, counts);
  return w;
}

// A pick on an SRG face at a model point with tolerances a hundred times the face's.
Map_pnt
pick_on(Face *srg, Face *geo, float x, float y, float z)
{
  float tol = 0;
  msh_get_tolerance(srg, &tol);
  Map_pnt p = red_face_point(geo, x, y, z, 100 * tol);
  p.face = srg;
  p.f_type = SRG;
  return p;
}

// Elements of the face by their node count.
std::vector<int>
by_nodes(Face *sdv)
{
  std::vector<int> n(9, 0);
  red_setmodel(MSH_MODEL);
  for (Face *f : mesh_faces(sdv)) {
    size_t k = 0;
    for (Loop *l : msh_loops_from_outer(f))
      k += msh_loop_uses(l).size();
    ++n[std::min<size_t>(k, 8)];
  }
  return n;
}

// The SDM region of the block (not the outside) with a volume mesh and its SDV region flagged.
struct VolumeMesh {
  Region *sdm = nullptr;
  int key = -1;
  bool in_place() const
  {
    mshMesh3dHandle m = nullptr;
    const intptr_t fem =
        reinterpret_cast<intptr_t>(sas_sdm_region(GET_FEMDOMAIN_NUM, a(sdm->a_ptr), 0, 0, 0));
    return gas_GetMSH(key, &m) == gasTrue && fem == key;
  }
};

VolumeMesh
give_volume_mesh()
{
  VolumeMesh v;
  v.sdm = red_hier_regions(SDM_MODEL).at(1);
  gas_AddMSH(gasFalse, "vol", mshNewRep(4, 1), &v.key);
  sas_sdm_region(SET_FEMDOMAIN_NUM, a(v.sdm->a_ptr), reinterpret_cast<Sas_arg>(intptr_t{v.key}), 0,
                 0);
  auto *srg = reinterpret_cast<Region *>(sas_sdm_region(GET_D_S_PTR, a(v.sdm->a_ptr), 0, 0, 0));
  auto *sdv = reinterpret_cast<Region *>(sas_srg_region(GET_S_V_PTR, a(srg->a_ptr), 0, 0, 0));
  sas_sdv_region(SET_MESH_FLAG, a(sdv->a_ptr), 0, 0, 0);
  return v;
}

} // namespace

// Every generator through its command, over the element kinds and diagonal options: element
// counts against closed forms, the mesh class, and the checker's verdict on the face (clockwise
// elements covering the face's area, each boundary segment used once, interior sides twice).
TEST_F(MshMapped, CommandsMeshFacesToTheClosedForms)
{
  enum Gen { Bi, Trans, Tri, Coll };
  struct Case {
    Gen gen;
    std::vector<int> counts;
    int kind, opt;
    int elems, five_node; ///< closed forms
  } cases[] = {
      {Bi, {4, 6, 4, 6}, 4, 0, 4 * 6, 0},
      {Bi, {4, 6, 4, 6}, 3, 1, 2 * 4 * 6, 0},
      {Bi, {4, 6, 4, 6}, 3, 2, 48, 0},
      {Bi, {4, 6, 4, 6}, 3, 3, 48, 0},
      {Bi, {3, 5, 3, 5}, 3, 4, 2 * 15, 0},
      {Bi, {4, 6, 4, 6}, 6, 3, 4 * 6 / 2, 0},
      {Bi, {4, 6, 4, 6}, 8, 0, 4 * 6 / 4, 0},
      {Bi, {1, 1, 1, 1}, 4, 0, 1, 0},
      {Bi, {8, 8, 8, 8}, 8, 0, 16, 0},
      {Trans, {8, 3, 4, 3}, 5, 0, 3 * 4, 4},
      {Trans, {2, 6, 2, 3}, 5, 0, 2 * 3, 3},
      {Tri, {4, 4, 4}, 3, 0, 16, 0},
      {Tri, {4, 4, 4}, 4, 0, 4 * 5 / 2, 0},
      {Tri, {2, 2, 2}, 4, 0, 3, 0},
      {Tri, {4, 4, 4}, 6, 0, 16 / 4, 0},
      {Tri, {6, 6, 6}, 8, 0, 3 * 4 / 2, 0},
      {Tri, {1, 1, 1}, 3, 0, 1, 0},
      {Coll, {3, 5, 3}, 4, 0, 5 * 3, 0},
      {Coll, {3, 5, 3}, 3, 1, 5 * (2 * 3 - 1), 0},
      {Coll, {4, 4, 4}, 3, 4, 4 * 7, 0},
      {Coll, {4, 6, 4}, 6, 0, 6 * 3 / 2, 0},
      {Coll, {4, 6, 4}, 8, 0, 6 * 4 / 4, 0},
      {Coll, {5, 2, 2}, 4, 0, 5 * 2, 0},
  };
  const int classes[] = {1, 4, 2, 3};
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "generator " << c.gen << " kind " << c.kind << " option " << c.opt << " counts "
                 << c.counts[0] << "," << c.counts[1] << "," << c.counts[2]);
    Face *srg = nullptr, *geo = nullptr;
    Map_pnt p;
    double area;
    if (c.gen == Bi || c.gen == Trans) {
      TopFace t = top_with_counts(c.counts);
      srg = t.srg;
      geo = red_hier_faces(GEO_MODEL).at(5);
      p = pick_on(srg, geo, 0.5f, 0.5f, 1.0f);
      area = 1.0;
    } else {
      WedgeEnd w = wedge_end_with_counts(c.counts);
      srg = w.end.srg;
      geo = w.geo[3];
      p = pick_on(srg, geo, 0.0f, 0.25f, 0.25f);
      area = 0.5;
    }
    int flag = 0, kind = c.kind, opt = c.opt;
    Vertex *corners[4] = {nullptr, nullptr, nullptr, nullptr};
    int ok = 0;
    switch (c.gen) {
    case Bi:
      ok = msh_srg_bimap(&p, &flag, &kind, &opt, corners);
      break;
    case Trans:
      ok = msh_srg_transmap(&p, &flag, &kind, corners);
      break;
    case Tri:
      ok = msh_srg_trimap(&p, &flag, &kind, corners);
      break;
    case Coll:
      ok = msh_srg_bimapcoll(&p, &flag, &kind, &opt, corners);
      break;
    }
    ASSERT_EQ(ok, 1);
    check("mapped command");
    EXPECT_EQ(mesh_class(srg), classes[c.gen]);
    EXPECT_TRUE(flagged(srg));
    Face *sdv = sdv_of(srg);
    const MeshReport r = check_mesh(sdv, geo);
    EXPECT_EQ(r.elems, c.elems);
    EXPECT_EQ(r.wrong_turn, 0);
    EXPECT_EQ(r.more, 0);
    int boundary = 0;
    for (int n : c.counts)
      boundary += n;
    EXPECT_EQ(r.once, boundary);
    EXPECT_NEAR(r.area, area, 1e-4);
    EXPECT_LT(r.off_face, 1e-4);
    EXPECT_EQ(by_nodes(sdv)[5], c.five_node);
  }
}

// Straight-sided input: the interior vertices of the maps lie where the closed form puts them
// (the unit square's grid; the triangle's barycentric grid).
TEST_F(MshMapped, InteriorNodesOfStraightFacesAreExact)
{
  {
    TopFace t = top_with_counts({4, 2, 4, 2});
    Map_pnt p = pick_on(t.srg, red_hier_faces(GEO_MODEL).at(5), 0.5f, 0.5f, 1.0f);
    int flag = 0, kind = 4, opt = 0;
    Vertex *corners[4] = {};
    ASSERT_EQ(msh_srg_bimap(&p, &flag, &kind, &opt, corners), 1);
    std::set<std::pair<int, int>> grid;
    red_setmodel(MSH_MODEL);
    for (Face *f : mesh_faces(sdv_of(t.srg)))
      for (Loop *l : msh_loops_from_outer(f))
        for (Vertexuse *vu : msh_loop_uses(l)) {
          const GeoPoint q = xyz_of(vu->vuv_ptr);
          EXPECT_NEAR(q.x * 4, std::round(q.x * 4), 1e-4);
          EXPECT_NEAR(q.y * 4, std::round(q.y * 4), 1e-4);
          grid.insert({int(std::lround(q.x * 4)), int(std::lround(q.y * 4))});
        }
    EXPECT_EQ(grid.size(), 5u * 3u) << "every point of the 4 x 2 grid on the face";
  }
  {
    WedgeEnd w = wedge_end_with_counts({4, 4, 4});
    Map_pnt p = pick_on(w.end.srg, w.geo[3], 0.0f, 0.25f, 0.25f);
    int flag = 0, kind = 3;
    Vertex *corners[3] = {};
    ASSERT_EQ(msh_srg_trimap(&p, &flag, &kind, corners), 1);
    std::set<std::pair<int, int>> grid;
    red_setmodel(MSH_MODEL);
    for (Face *f : mesh_faces(sdv_of(w.end.srg)))
      for (Loop *l : msh_loops_from_outer(f))
        for (Vertexuse *vu : msh_loop_uses(l)) {
          const GeoPoint q = xyz_of(vu->vuv_ptr);
          EXPECT_NEAR(q.x, 0.0f, 1e-5);
          EXPECT_NEAR(q.y * 4, std::round(q.y * 4), 1e-4);
          EXPECT_NEAR(q.z * 4, std::round(q.z * 4), 1e-4);
          grid.insert({int(std::lround(q.y * 4)), int(std::lround(q.z * 4))});
        }
    EXPECT_EQ(grid.size(), 15u) << "the 5 + 4 + 3 + 2 + 1 points of the triangle";
  }
}

// 3, 5, 3 meshed collapsed: the five triangles meet at the corner between the two sides of 3.
TEST_F(MshMapped, CollapsedApexIsTheCornerBetweenTheEqualSides)
{
  for (int rot = 0; rot < 3; ++rot) {
    std::vector<int> counts = {3, 5, 3};
    std::rotate(counts.begin(), counts.begin() + rot, counts.end());
    WedgeEnd w = wedge_end_with_counts(counts);
    // Corner i starts edge i: the apex starts the side after the two of 3.
    Vertex *apex = w.end.corners[size_t((3 - rot) % 3)];
    Map_pnt p = pick_on(w.end.srg, w.geo[3], 0.0f, 0.25f, 0.25f);
    int flag = 0, kind = 4, opt = 0;
    Vertex *corners[3] = {};
    ASSERT_EQ(msh_srg_bimapcoll(&p, &flag, &kind, &opt, corners), 1) << rot;
    const GeoPoint at = xyz_of(apex);
    int triangles = 0;
    red_setmodel(MSH_MODEL);
    for (Face *f : mesh_faces(sdv_of(w.end.srg))) {
      std::vector<Vertexuse *> vus = msh_loop_uses(msh_loops_from_outer(f).at(0));
      if (vus.size() != 3)
        continue;
      ++triangles;
      bool has_apex = false;
      for (Vertexuse *vu : vus) {
        const GeoPoint q = xyz_of(vu->vuv_ptr);
        has_apex = has_apex || std::fabs(q.y - at.y) + std::fabs(q.z - at.z) < 1e-5f;
      }
      EXPECT_TRUE(has_apex) << rot;
    }
    EXPECT_EQ(triangles, 5) << rot;
  }
}

// Refused commands raise their reason and change nothing: the face stays unmeshed, without
// flag or class, and the volume mesh beside it stays. An accepted one clears that volume mesh.
TEST_F(MshMapped, RefusedCommandsLeaveFaceAndVolumeMeshes)
{
  enum What { GivenCorners, AutoCorners, ThreeOfFour, OffLoop, Accepted };
  struct Case {
    What what;
    std::vector<int> counts;
    const char *tag;
  } cases[] = {
      {GivenCorners, {4, 6, 5, 6}, "WRNG_BDRY_DATA"},
      {AutoCorners, {4, 6, 5, 6}, "CANT_FIND_CORNERS"},
      {ThreeOfFour, {2, 2, 2, 2}, "WRNG_NUMB_CORNERS"},
      {OffLoop, {2, 2, 2, 2}, "CORNER_NOT_ON_LOOP"},
      {Accepted, {4, 6, 4, 6}, nullptr},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    TopFace t = top_with_counts(c.counts);
    Face *geo = red_hier_faces(GEO_MODEL).at(5);
    const VolumeMesh vol = give_volume_mesh();
    const std::string before = red_hier_shape();
    RedMessageLog log;
    Map_pnt p = pick_on(t.srg, geo, 0.5f, 0.5f, 1.0f);
    int flag = 1, kind = 4, opt = 0;
    Vertex *corners[4] = {t.corners[0], t.corners[1], t.corners[2], t.corners[3]};
    int ok = -1;
    if (c.what == AutoCorners)
      flag = 0;
    if (c.what == ThreeOfFour) {
      flag = 0;
      ok = msh_srg_trimap(&p, &flag, &kind, corners);
    } else {
      if (c.what == OffLoop) {
        for (Vertex *v : red_hier_vertices(SRG_MODEL))
          if (!red_i_vl(v, msh_loops_from_outer(t.srg)[0]))
            corners[2] = v;
        ASSERT_NE(corners[2], t.corners[2]);
      }
      ok = msh_srg_bimap(&p, &flag, &kind, &opt, corners);
    }
    if (!c.tag) {
      EXPECT_EQ(ok, 1);
      EXPECT_FALSE(vol.in_place()) << "a new face mesh clears the volume mesh beside it";
      continue;
    }
    EXPECT_EQ(ok, 0);
    EXPECT_TRUE(log.has(c.tag));
    EXPECT_TRUE(vol.in_place());
    EXPECT_FALSE(flagged(t.srg));
    EXPECT_EQ(mesh_class(t.srg), 0);
    EXPECT_EQ(red_text_diff(before, red_hier_shape()), "");
    check("refused command");
  }
}

// An element the kernel refuses halfway through the face (a boundary node moved far off the
// face drags one row of interior nodes off it): the elements written are taken out again, and
// face, flag, class and volume mesh are as before.
TEST_F(MshMapped, RefusedElementLeavesTheFaceAsItWas)
{
  for (int node : {1, 4}) {
    SCOPED_TRACE(node);
    TopFace t = top_with_counts({6, 2, 6, 2});
    Face *geo = red_hier_faces(GEO_MODEL).at(5);
    Face *sdv = sdv_of(t.srg);
    const VolumeMesh vol = give_volume_mesh();
    // The SDV boundary use `node` steps from the first corner's twin along side 0.
    red_setmodel(SDV_MODEL);
    Vertex *start =
        reinterpret_cast<Vertex *>(sas_srg_vertex(GET_S_V_PTR, a(t.corners[0]->a_ptr), 0, 0, 0));
    std::vector<Vertexuse *> uses = msh_loop_uses(msh_loops_from_outer(sdv).at(0));
    size_t first = 0;
    while (uses[first]->vuv_ptr != start)
      ++first;
    Vertexuse *moved = uses[(first + size_t(node)) % uses.size()];
    GeoSurfPar far{40.0f, 40.0f};
    sas_vertexuse(SET_UV, a(moved->a_ptr), a(&far), 0, 0);
    const std::string before = red_hier_shape();
    Map_pnt p = pick_on(t.srg, geo, 0.5f, 0.5f, 1.0f);
    int flag = 1, kind = 4, opt = 0;
    Vertex *corners[4] = {t.corners[0], t.corners[1], t.corners[2], t.corners[3]};
    EXPECT_EQ(msh_srg_bimap(&p, &flag, &kind, &opt, corners), 0);
    EXPECT_FALSE(flagged(t.srg));
    EXPECT_EQ(mesh_class(t.srg), 0);
    EXPECT_TRUE(mesh_faces(sdv).size() <= 1u);
    EXPECT_TRUE(vol.in_place());
    EXPECT_EQ(red_text_diff(before, red_hier_shape()), "");
    check("refused element");
  }
}

// A picked corner off the loop: a main-side crack corner gives way to its mate on the loop, a
// corner in a branch ring to the ring's member on it; a mate off the loop too is refused.
TEST_F(MshMapped, CrackAndBranchCornersAreReplacedByTheirMates)
{
  for (int variant = 0; variant < 3; ++variant) {
    SCOPED_TRACE(variant);
    TopFace t = top_with_counts({2, 3, 2, 3});
    std::vector<Vertex *> off;
    for (Vertex *v : red_hier_vertices(SRG_MODEL))
      if (!red_i_vl(v, msh_loops_from_outer(t.srg)[0]))
        off.push_back(v);
    ASSERT_GE(off.size(), 2u);
    Vertex *picked = off[0];
    if (variant == 1) {
      Vertex *ring[2] = {picked, t.corners[1]};
      sas_VtSetBranchMates(2, ring);
    } else {
      sas_SetDSvt(picked, sMain);
      sas_SetMateVt(picked, variant == 0 ? t.corners[1] : off[1]);
    }
    Map_pnt p = pick_on(t.srg, red_hier_faces(GEO_MODEL).at(5), 0.5f, 0.5f, 1.0f);
    int flag = 1, kind = 4, opt = 0;
    Vertex *corners[4] = {t.corners[0], picked, t.corners[2], t.corners[3]};
    RedMessageLog log;
    const int ok = msh_srg_bimap(&p, &flag, &kind, &opt, corners);
    if (variant == 2) {
      EXPECT_EQ(ok, 0);
      EXPECT_TRUE(log.has("CORNER_NOT_ON_LOOP"));
      EXPECT_EQ(corners[1], picked);
      continue;
    }
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(corners[1], t.corners[1]) << "the caller's array names the mate";
    EXPECT_EQ(check_mesh(sdv_of(t.srg), red_hier_faces(GEO_MODEL).at(5)).elems, 2 * 3);
  }
}

// Automatic corners on the L-shaped part of the top (an SRG edge path (0.5,0)-(0.5,0.5)-(1,0.5)):
// six vertices; equal counts give the quadruple of right angles and report the face not
// convex; counts with no two vertices half the perimeter apart give none.
TEST_F(MshMapped, AutomaticCornersOnASixVertexFace)
{
  struct Case {
    std::vector<int> counts; ///< from (0,0): edges to (0.5,0), (0.5,0.5), (1,0.5), (1,1), (0,1)
    int found, convex;       ///< an odd perimeter is refused before the angles are looked at
  } cases[] = {{{2, 2, 2, 2, 2, 2}, 1, 0}, {{1, 1, 1, 1, 1, 7}, 0, 0}, {{1, 1, 1, 1, 1, 2}, 0, 1}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.counts[5]);
    reset();
    std::vector<Face *> faces;
    ASSERT_EQ(red_block_build(RedBlock::Cube, &faces, nullptr), 1);
    Face *top = faces[5];
    const float path[3][2] = {{0.5f, 0.0f}, {0.5f, 0.5f}, {1.0f, 0.5f}};
    for (int i = 0; i < 2; ++i) {
      Map_pnt q[2] = {red_face_point(top, path[i][0], path[i][1], 1, 1e-3f),
                      red_face_point(top, path[i + 1][0], path[i + 1][1], 1, 1e-3f)};
      Edge *e = nullptr;
      Face *f = nullptr;
      ASSERT_EQ(red_a_se(q, &e, &f), 1);
    }
    float one = 1.0f;
    red_sdv_all(1, &one, 1);
    Face *srg = red_level_face_at(SRG, top, 0.2f, 0.8f, 1.0f);
    ASSERT_NE(srg, nullptr);
    red_setmodel(SRG_MODEL);
    TopFace t = face_loop(srg);
    ASSERT_EQ(t.corners.size(), 6u);
    // Rotate the table to the loop's own start.
    size_t origin = 0;
    while (origin < 6 && (std::fabs(xyz_of(t.corners[origin]).x) > 1e-5f ||
                          std::fabs(xyz_of(t.corners[origin]).y) > 1e-5f))
      ++origin;
    ASSERT_LT(origin, 6u);
    // The path from (0,0) may run either way round.
    const bool forward = std::fabs(xyz_of(t.corners[(origin + 1) % 6]).x - 0.5f) < 1e-5f;
    for (size_t i = 0; i < 6; ++i) {
      const size_t k = forward ? (origin + i) % 6 : (origin + 6 - 1 - i) % 6;
      float w = 1.0f;
      ASSERT_EQ(red_sdv_ve(t.edges[k], c.counts[i], &w, 0), 1);
    }
    Vertex *corners[4] = {};
    int convex = 1;
    EXPECT_EQ(msh_autcorn_bimap(srg, corners, &convex), c.found);
    EXPECT_EQ(convex, c.convex) << "the corner at (0.5, 0.5) is reflex";
    if (!c.found)
      continue;
    std::set<std::pair<float, float>> got;
    for (Vertex *v : corners)
      got.insert({xyz_of(v).x, xyz_of(v).y});
    const std::set<std::pair<float, float>> want = {{0, 0}, {0.5f, 0}, {1, 0.5f}, {1, 1}};
    EXPECT_EQ(got, want);
    int n_seg[4], kind = 4, loft, dir;
    float ratio;
    EXPECT_EQ(msh_chk_bimap(srg, corners, n_seg, &kind, &loft, &dir, &ratio), 1);
  }
}

// The half-perimeter walk and the angle at a corner, against hand values.
TEST_F(MshMapped, HalfLoopAndCornerAngle)
{
  // Vertices at perimeter positions 0, 2, 3, 4, 6, 7 of 10.
  const int e[6] = {2, 1, 1, 2, 1, 3};
  EXPECT_EQ(msh_sdvhalfloop(0, 6, e, 10), -1);
  EXPECT_EQ(msh_sdvhalfloop(1, 6, e, 10), 5);
  EXPECT_EQ(msh_sdvhalfloop(2, 6, e, 10), -1);
  EXPECT_EQ(msh_sdvhalfloop(5, 6, e, 10), 1) << "round past the loop's start";
  const float p[2] = {0, 0}, c[2] = {0, 1}, q[2] = {1, 1}, r[2] = {-1, 1};
  EXPECT_NEAR(msh_parang(p, c, q), M_PI / 2, 1e-6) << "clockwise turn: inner right angle";
  EXPECT_NEAR(msh_parang(p, c, r), 3 * M_PI / 2, 1e-6);
  EXPECT_NEAR(msh_parang(c, c, q), M_PI, 1e-6) << "a repeated point counts as direction 0";
  const float angles[4] = {1.5f, 1.6f, 3.0f, 1.57f};
  int best[4] = {0, 1, 2, 3};
  const int cand[4] = {0, 1, 3, 3};
  EXPECT_EQ(msh_bimapcornopt(cand, best, angles), 1) << "the better candidate replaces the best";
  EXPECT_EQ(best[2], 3);
  const int worse[4] = {2, 2, 2, 2};
  EXPECT_EQ(msh_bimapcornopt(worse, best, angles), 1);
  int bad[4] = {2, 0, 1, 3};
  EXPECT_EQ(msh_bimapcornopt(bad, bad, angles), 0) << "an angle above 2.967 in the best";
}

// The crack-front straightening: on a 2 x 2 mesh the centre vertex (four faces) lies between a
// crack-front vertex and a vertex on a template-marked crack-surface edge; it moves to their
// midpoint, and so does its crack mate.
TEST_F(MshMapped, CrackFrontFaceIsStraightened)
{
  TopFace t = top_with_counts({2, 2, 2, 2});
  Face *geo = red_hier_faces(GEO_MODEL).at(5);
  Map_pnt p = pick_on(t.srg, geo, 0.5f, 0.5f, 1.0f);
  int flag = 1, kind = 4, opt = 0;
  Vertex *corners[4] = {t.corners[0], t.corners[1], t.corners[2], t.corners[3]};
  ASSERT_EQ(msh_srg_bimap(&p, &flag, &kind, &opt, corners), 1);
  red_setmodel(MSH_MODEL);
  Vertex *centre = nullptr;
  std::vector<Vertex *> mids;
  for (Vertex *v : red_hier_vertices(MSH_MODEL)) {
    const GeoPoint q = xyz_of(v);
    if (std::fabs(q.z - 1) > 1e-5f)
      continue;
    if (std::fabs(q.x - 0.5f) < 1e-5f && std::fabs(q.y - 0.5f) < 1e-5f)
      centre = v;
    else if (std::fabs(q.x - 0.5f) < 1e-5f || std::fabs(q.y - 0.5f) < 1e-5f)
      mids.push_back(v);
  }
  ASSERT_NE(centre, nullptr);
  ASSERT_EQ(mids.size(), 4u);
  // The mid vertex at y = 0 is the front; the one at y = 1 lies on the top's edge y = 1.
  Vertex *front = nullptr, *back = nullptr;
  for (Vertex *v : mids) {
    if (std::fabs(xyz_of(v).y) < 1e-5f)
      front = v;
    if (std::fabs(xyz_of(v).y - 1) < 1e-5f)
      back = v;
  }
  ASSERT_TRUE(front && back);
  sas_SetDCvt(front, vFrntBdry);
  sasTopEntity up{};
  up.type = MODEL;
  sas_GetMshVtParentEntity(back, GEO, &up);
  ASSERT_EQ(up.type, EDGE);
  sas_SetDCedge(up.top.e, eSurf);
  sas_geo_edge(SET_TMPL, a(up.top.e->a_ptr), reinterpret_cast<Sas_arg>(intptr_t{1}), 0, 0);
  // The centre off its place, with a mate (an off-face vertex standing in for the torn copy).
  Vertex *mate = nullptr;
  for (Vertex *v : red_hier_vertices(MSH_MODEL))
    if (xyz_of(v).z < 1e-5f)
      mate = v;
  ASSERT_NE(mate, nullptr);
  sas_SetMateVt(centre, mate);
  const GeoPoint off = {0.3f, 0.6f, 1.0f};
  sas_vertex(SET_XYZ, a(centre->a_ptr), a(&off), 0, 0);
  msh_smooth_blinear(t.srg);
  for (Vertex *v : {centre, mate}) {
    const GeoPoint q = xyz_of(v);
    EXPECT_NEAR(q.x, 0.5f, 1e-6);
    EXPECT_NEAR(q.y, 0.5f, 1e-6);
    EXPECT_NEAR(q.z, 1.0f, 1e-6);
  }
  // The other mid vertices (three faces each) are left alone.
  for (Vertex *v : mids) {
    const GeoPoint q = xyz_of(v);
    EXPECT_TRUE(std::fabs(q.x - 0.5f) < 1e-6f || std::fabs(q.y - 0.5f) < 1e-6f);
  }
}
