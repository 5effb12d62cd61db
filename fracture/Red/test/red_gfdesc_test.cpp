// Geometry faces given a surface of their own on every level: from given corners and net, and
// generated from the boundary.

#include "Red/red_nmanif.h"

#include "Red/red_addmanif.h"
#include "Red/red_adj.h"
#include "Red/red_genops.h"
#include "Red/red_inq.h"
#include "Red/red_locate.h"
#include "Red/red_split.h"
#include "Red/test/red_edit_util.h"
#include "Red/test/red_hier_fixture.h"
#include "Red/test/red_refined_fixture.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_geomdesc.h"

#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

Fgeomdesc_attr *
desc_of(Face *f)
{
  return reinterpret_cast<Fgeomdesc_attr *>(
      sas_face(GET_F_GEOMDESC, red_hier_arg(f->a_ptr), 0, 0, 0));
}

// The five copies of a GEO face (or vertex, edge).
template <class T>
std::vector<T *>
copies(Desc_type kind, T *geo)
{
  std::vector<T *> out{geo};
  for (int lv = GEO; lv < MSH; lv++)
    out.push_back(reinterpret_cast<T *>(
        red_lvl_child(static_cast<Hchy_level>(lv), kind, red_hier_ptr(out.back()))));
  return out;
}

// The GEO vertex a vertex of level lv stands for.
Vertex *
geo_vertex(int lv, Vertex *v)
{
  for (int l = lv; l > GEO && v; l--)
    v = reinterpret_cast<Vertex *>(
        red_lvl_parent(static_cast<Hchy_level>(l), VERTEX, red_hier_ptr(v)));
  return v;
}

// (u, v) of the corners of the face's first loop, keyed by the GEO vertex of each corner.
std::map<Vertex *, std::pair<float, float>>
corner_uv(int lv, Face *f)
{
  std::map<Vertex *, std::pair<float, float>> out;
  Loopuse *lu = f->ffu_ptr->fulu_ptr;
  Edgeuse *eu0 = lu->dwn.lueu_ptr, *eu = eu0;
  do {
    GeoSurfPar p{0, 0};
    sas_vertexuse(GET_UV, red_hier_arg(eu->euvu_ptr->a_ptr), red_hier_arg(&p), 0, 0);
    // Subdivision vertices stand for no GEO vertex.
    if (Vertex *g = geo_vertex(lv, eu->euvu_ptr->vuv_ptr))
      out[g] = {p.u, p.v};
    eu = eu->fwd.lueu_cw;
  } while (eu != eu0);
  return out;
}

// The face and its copies share one new descriptor of the type, and every copy's corners
// carry the GEO corners' (u, v) and the GEO face box.
void
expect_own_surface(Face *geo, Geo_type type)
{
  const std::vector<Face *> fc = copies(FACE, geo);
  Fgeomdesc_attr *d = desc_of(geo);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->geo_type, type);
  EXPECT_EQ(d->ref_cnt, 5);
  const auto uv = corner_uv(GEO, geo);
  float gb[4];
  sas_face(GET_FACE_BOX, red_hier_arg(geo->a_ptr), red_hier_arg(gb), 0, 0);
  for (int lv = SDM; lv <= MSH; lv++) {
    EXPECT_EQ(desc_of(fc[static_cast<size_t>(lv)]), d) << lv;
    EXPECT_EQ(corner_uv(lv, fc[static_cast<size_t>(lv)]), uv) << lv;
    float b[4];
    sas_face(GET_FACE_BOX, red_hier_arg(fc[static_cast<size_t>(lv)]->a_ptr), red_hier_arg(b), 0, 0);
    for (int k = 0; k < 4; k++)
      EXPECT_EQ(b[k], gb[k]) << lv;
  }
}

class RedGfdesc : public RedEdit {
protected:
  RedMessageLog log_;
};

TEST_F(RedGfdesc, ResetTakesAFaceOutOfASharedSurface)
{
  std::vector<Face *> outer;
  ASSERT_EQ(red_block_build(RedBlock::Box2x1x1Halves, &outer, red_edit_hier_check), 1);
  // The right bottom half takes the left one's plane on every level, as a face cut from it.
  Face *left = outer[0], *right = outer[5];
  const std::vector<Face *> lc = copies(FACE, left), rc = copies(FACE, right);
  for (size_t lv = 0; lv < 5; lv++)
    sas_face(CPY_F_GEOTYPE, red_hier_arg(rc[lv]->a_ptr), red_hier_arg(lc[lv]->a_ptr), 0, 0);
  Fgeomdesc_attr *shared = desc_of(left);
  ASSERT_EQ(shared->ref_cnt, 10);
  ASSERT_EQ(red_reset_gfdesc(right, nullptr, 4, 6), 1);
  red_edit_hier_check("reset");
  EXPECT_NE(desc_of(right), shared);
  EXPECT_EQ(shared->ref_cnt, 5);
  expect_own_surface(right, PLAN_FACE);
}

TEST_F(RedGfdesc, BowedSideMakesASplinePatchAndIsSubdividedAgain)
{
  std::vector<Face *> faces;
  ASSERT_EQ(red_block_build(RedBlock::Cube, &faces, red_edit_hier_check), 1);
  Face *top = faces[5];
  // One side of the top bows upward by a fifth of its length, through nine points.
  Loopuse *lu = top->ffu_ptr->fulu_ptr;
  Edge *side = lu->dwn.lueu_ptr->eue_ptr;
  Vertex *v1 = nullptr, *v2 = nullptr;
  red_g_ve(side, &v1, &v2);
  GeoPoint p1{0, 0, 0}, p2{0, 0, 0};
  sas_vertex(GET_XYZ, red_hier_arg(v1->a_ptr), red_hier_arg(&p1), 0, 0);
  sas_vertex(GET_XYZ, red_hier_arg(v2->a_ptr), red_hier_arg(&p2), 0, 0);
  std::vector<float> bow;
  const int n_bow = 8;
  for (int k = 0; k <= n_bow; k++) {
    const float t = static_cast<float>(k) / n_bow;
    bow.insert(bow.end(), {p1.x + t * (p2.x - p1.x), p1.y + t * (p2.y - p1.y),
                           1.0f + 0.2f * std::sin(3.14159265f * t)});
  }
  Intrp_pts ep{n_bow, 0, bow.data()};
  const std::vector<Edge *> ec = copies(EDGE, side);
  sas_edge(SET_E_GEOTYPE, red_hier_arg(side->a_ptr), BSPL_EDGE, red_hier_arg(&ep), 0);
  sas_edge(CPY_E_GEOTYPE, red_hier_arg(ec[1]->a_ptr), red_hier_arg(side->a_ptr), 0, 0);
  sas_edge(CPY_E_GEOTYPE, red_hier_arg(ec[2]->a_ptr), red_hier_arg(side->a_ptr), 0, 0);
  ASSERT_EQ(red_reset_gfdesc(top, nullptr, 4, 6), 1);
  red_edit_hier_check("reset");
  expect_own_surface(top, BSPL_FACE);
  // The bowed side's least subdivision, where above one segment, is in place again.
  Egeomdesc_attr *ed = reinterpret_cast<Egeomdesc_attr *>(
      sas_edge(GET_E_GEOMDESC, red_hier_arg(ec[2]->a_ptr), 0, 0, 0));
  ASSERT_NE(ed, nullptr);
  int n_min = 1;
  ed->geo_func->minsubdv_func(reinterpret_cast<Edge_attrib *>(ec[2]->a_ptr), &n_min);
  ASSERT_GT(n_min, 1);
  EXPECT_EQ(static_cast<int>(reinterpret_cast<intptr_t>(
                sas_srg_edge(GET_NSEG_SE, red_hier_arg(ec[2]->a_ptr), 0, 0, 0))),
            n_min);
}

TEST_F(RedGfdesc, SetGivesCornersAndNet)
{
  std::vector<Face *> faces;
  ASSERT_EQ(red_block_build(RedBlock::Cube, &faces, red_edit_hier_check), 1);
  // The top as the 3x3 B-spline patch of the curved-top block, its corners from the first one.
  RedBlockFace spec = red_block_faces(RedBlock::CubeBsplTop)[5];
  Tplgy_pts vts{4, spec.corners.data()};
  Intrp_pts net{spec.n, spec.m, spec.net.data()};
  GeoPoint first{spec.corners[0], spec.corners[1], spec.corners[2]};
  Vertex *v_first = nullptr;
  int found = 0;
  red_setmodel(GEO_MODEL);
  red_chk_verts(1e-4f, 1, &first, &v_first, &found);
  ASSERT_TRUE(found);
  ASSERT_EQ(red_set_gfdesc(faces[5], v_first, BSPL_FACE, &vts, &net), 1);
  red_edit_hier_check("set");
  expect_own_surface(faces[5], BSPL_FACE);
  // Each corner of the top sits at a corner of the patch's parameter box.
  float gb[4];
  sas_face(GET_FACE_BOX, red_hier_arg(faces[5]->a_ptr), red_hier_arg(gb), 0, 0);
  for (const auto &[v, uv] : corner_uv(GEO, faces[5])) {
    EXPECT_TRUE(uv.first == gb[0] || uv.first == gb[1]);
    EXPECT_TRUE(uv.second == gb[2] || uv.second == gb[3]);
  }
}

TEST_F(RedGfdesc, FacesThatCannotTakeAGeneratedSurfaceAreLeftAlone)
{
  std::vector<Face *> faces;
  ASSERT_EQ(red_block_build(RedBlock::Cube, &faces, red_edit_hier_check), 1);
  Face *top = faces[5];
  // A five-sided top: split one side, planar first (a plane of five corners), then with the new
  // vertex lifted off the plane (four corners wanted, five there).
  Edge *side = top->ffu_ptr->fulu_ptr->dwn.lueu_ptr->eue_ptr;
  Vertex *v1 = nullptr, *v2 = nullptr;
  red_g_ve(side, &v1, &v2);
  GeoPoint p1{0, 0, 0}, p2{0, 0, 0};
  sas_vertex(GET_XYZ, red_hier_arg(v1->a_ptr), red_hier_arg(&p1), 0, 0);
  sas_vertex(GET_XYZ, red_hier_arg(v2->a_ptr), red_hier_arg(&p2), 0, 0);
  EdgPnt ep{side, GEO, 0.5f * (p1.x + p2.x), 0.5f * (p1.y + p2.y), 0.5f * (p1.z + p2.z), 0.5f};
  Edge *ne = nullptr;
  Vertex *nv = nullptr;
  ASSERT_EQ(red_spt_ge(&ep, &ne, &nv), 1);
  ASSERT_EQ(red_reset_gfdesc(top, nullptr, 4, 6), 1);
  red_edit_hier_check("planar pentagon");
  expect_own_surface(top, PLAN_FACE);
  for (Vertex *v : copies(VERTEX, nv)) {
    GeoPoint up{ep.x, ep.y, 1.2f};
    sas_vertex(SET_XYZ, red_hier_arg(v->a_ptr), red_hier_arg(&up), 0, 0);
  }
  std::string snap = red_hier_snapshot();
  EXPECT_EQ(red_reset_gfdesc(top, nullptr, 4, 6), 0);
  EXPECT_EQ(red_text_diff(snap, red_hier_snapshot()), "");
  // A face with a hole (a loop vertex on the geometry level): neither operation touches it.
  Face *bottom = faces[0];
  Map_pnt m{};
  m.x = 0.5f;
  m.y = 0.5f;
  red_setmodel(GEO_MODEL);
  Vertex *lone = nullptr;
  ASSERT_EQ(red_add_vf(&m, &lone, bottom), 1);
  snap = red_hier_snapshot();
  EXPECT_EQ(red_reset_gfdesc(bottom, nullptr, 4, 6), 0);
  RedBlockFace spec = red_block_faces(RedBlock::Cube)[0];
  Tplgy_pts vts{4, spec.corners.data()};
  Intrp_pts none{0, 0, nullptr};
  EXPECT_EQ(red_set_gfdesc(bottom, v1, PLAN_FACE, &vts, &none), 0);
  EXPECT_EQ(red_text_diff(snap, red_hier_snapshot()), "");
}

// The GEO vertex at a position, or null.
Vertex *
geo_vertex_at(float x, float y, float z)
{
  for (Vertex *v : red_hier_vertices(GEO_MODEL)) {
    GeoPoint p{0, 0, 0};
    sas_vertex(GET_XYZ, red_hier_arg(v->a_ptr), red_hier_arg(&p), 0, 0);
    if (std::fabs(p.x - x) + std::fabs(p.y - y) + std::fabs(p.z - z) < 1e-6f)
      return v;
  }
  return nullptr;
}

TEST_F(RedGfdesc, SplitAlongADiagonalGivesBothHalvesASurfaceOfTheirOwn)
{
  std::vector<Face *> faces;
  ASSERT_EQ(red_block_build(RedBlock::Cube, &faces, red_edit_hier_check), 1);
  Vertex *a = geo_vertex_at(0, 0, 1), *b = geo_vertex_at(1, 1, 1);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  const size_t faces_before = red_hier_faces(GEO_MODEL).size();
  float line[6] = {0, 0, 1, 1, 1, 1};
  Intrp_pts pts{1, 0, line};
  ASSERT_EQ(red_spt_gfdesc(a, b, LINE_EDGE, &pts, 6, 4), 1);
  red_edit_hier_check("diagonal split");
  for (M_sub_type lv : {GEO_MODEL, SDM_MODEL, SRG_MODEL, SDV_MODEL, MSH_MODEL})
    EXPECT_EQ(red_hier_faces(lv).size(), faces_before + 1) << lv;
  // The two triangles of the top each carry a plane of their own on every level.
  Edge *diag = nullptr;
  red_setmodel(GEO_MODEL);
  for (Edge *e : red_hier_edges(GEO_MODEL)) {
    Vertex *v1 = nullptr, *v2 = nullptr;
    red_g_ve(e, &v1, &v2);
    if ((v1 == a && v2 == b) || (v1 == b && v2 == a))
      diag = e;
  }
  ASSERT_NE(diag, nullptr);
  Face *f0 = nullptr, *f1 = nullptr;
  ASSERT_EQ(red_i_manife(diag, &f0, &f1), 1);
  ASSERT_NE(f0, f1);
  expect_own_surface(f0, PLAN_FACE);
  expect_own_surface(f1, PLAN_FACE);
  EXPECT_NE(desc_of(f0), desc_of(f1));
  // The new edge's geometry is shared by its subdomain and subregion copies.
  const std::vector<Edge *> ec = copies(EDGE, diag);
  for (int lv = SDM; lv <= SRG; lv++)
    EXPECT_EQ(sas_edge(GET_E_GEOMDESC, red_hier_arg(ec[static_cast<size_t>(lv)]->a_ptr), 0, 0, 0),
              sas_edge(GET_E_GEOMDESC, red_hier_arg(diag->a_ptr), 0, 0, 0))
        << lv;
}

TEST_F(RedGfdesc, SplitRefusalsReportAndChangeNothing)
{
  std::vector<Face *> faces;
  ASSERT_EQ(red_block_build(RedBlock::Cube, &faces, red_edit_hier_check), 1);
  float line[6] = {0, 0, 0, 1, 1, 1};
  Intrp_pts pts{1, 0, line};
  // Opposite corners of the cube share no face.
  std::string snap = red_hier_snapshot();
  EXPECT_EQ(red_spt_gfdesc(geo_vertex_at(0, 0, 0), geo_vertex_at(1, 1, 1), LINE_EDGE, &pts, 6, 4),
            0);
  EXPECT_TRUE(log_.has("RED-I-NOT_SPTF_CMNVTS"));
  EXPECT_EQ(red_text_diff(snap, red_hier_snapshot()), "");

  // An edge from a corner to a loose vertex inside the bottom leaves one face on both of its
  // sides: reported, and the face keeps its surface.
  Face *bottom = faces[0];
  Map_pnt at = red_face_point(bottom, 0.3f, 0.6f, 0, 1e-3f);
  Vertex *loose = nullptr;
  ASSERT_EQ(red_a_gv(FACE, GEO, &at, &loose, reinterpret_cast<char *>(bottom)), 1);
  red_edit_hier_check("loose vertex");
  Fgeomdesc_attr *before = desc_of(bottom);
  const int faces_before = static_cast<int>(red_hier_faces(GEO_MODEL).size());
  float spur[6] = {0, 0, 0, 0.3f, 0.6f, 0};
  Intrp_pts spur_pts{1, 0, spur};
  log_.clear();
  EXPECT_EQ(red_spt_gfdesc(geo_vertex_at(0, 0, 0), loose, LINE_EDGE, &spur_pts, 6, 4), 0);
  EXPECT_TRUE(log_.has("RED-I-FAIL_SPTF"));
  red_edit_hier_check("spur");
  EXPECT_EQ(desc_of(bottom), before);
  EXPECT_EQ(static_cast<int>(red_hier_faces(GEO_MODEL).size()), faces_before);
}

} // namespace
