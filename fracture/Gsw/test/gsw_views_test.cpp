#include <gtest/gtest.h>

#include "Gsw/test/gsw_test_host.h"

#include "Gas/gas_msh.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Gsw/gsw_CoreDisp.h"
#include "Gsw/gsw_GenDisp.h"
#include "Gsw/gsw_Hilight.h"
#include "Gsw/gsw_Primtvs.h"
#include "Gsw/gsw_int.h"
#include "Red/test/red_crack_fixture.h"
#include "Red/test/red_hier_fixture.h"
#include "Sas/sas_fraccode.h"

#include <vector>

using namespace gswt;

namespace {

constexpr uint32_t kBackground = 0x000000, kVectRgb = 0xf29902, kGreen = 0x00ff00;
constexpr int kMarker = 24; // vertices of one point marker

TdgSegment
core(Hchy_level level, gswTopType kind)
{
  return gsw_core_seg(3 * int(level) + int(kind))->handle;
}

int
age(int obj)
{
  return gbl_vldrcurr(GET_DSPOBJ_AGE, obj, 0);
}

// Which of the fifteen core segments are on, as a bit set (bit 3 * level + kind).
int
core_on()
{
  int bits = 0;
  for (int i = 0; i < 15; i++)
    if (seg_on(gsw_core_seg(i)->handle))
      bits |= 1 << i;
  return bits;
}

constexpr int
bit(Hchy_level level, gswTopType kind)
{
  return 1 << (3 * int(level) + int(kind));
}

bool
near_colour(const xth::Capture &s, int x, int y, uint32_t rgb)
{
  return xth::count(s, rgb, nullptr, x - 1, y - 1, 3, 3) > 0;
}

bool
reddish(uint32_t c)
{
  const int r = int(c >> 16), g = int((c >> 8) & 0xff), b = int(c & 0xff);
  return r > g + 0x20 && r > b + 0x20;
}

class GswViews : public Scene {
protected:
  void SetUp() override
  {
    Scene::SetUp();
    gsw_SetDefaultColors();
    build_block(int(RedBlock::Cube));
    display_reset();
  }
};

TEST_F(GswViews, ResetFlagsAndFirstUpdateBuildTheEdgeViewOnly)
{
  int v, e, f;
  gsw_QueryCoreView(GEO, &v, &e, &f);
  EXPECT_EQ(v * 100 + e * 10 + f, 10);
  gsw_QueryCoreView(SDV, &v, &e, &f);
  EXPECT_EQ(v * 100 + e * 10 + f, 110);
  gsw_QueryCoreView(Hchy_level(7), &v, &e, &f);
  EXPECT_EQ(v * 100 + e * 10 + f, 10);
  gsw_AlterCoreView(Hchy_level(-3), 1, 1, 1); // an out-of-range level is GEO
  gsw_QueryCoreView(GEO, &v, &e, &f);
  EXPECT_EQ(v * 100 + e * 10 + f, 111);
  display_reset();

  gsw_UpdateDisplayableObject(0);
  EXPECT_EQ(core_on(), bit(GEO, gswEDGE));
  EXPECT_EQ(age(0), NEW);
  EXPECT_EQ(shown_dspobj, 0);
  // Twelve edges in one record; vertices and faces of GEO never built.
  ASSERT_EQ(vectors_of(core(GEO, gswEDGE)).size(), 1u);
  EXPECT_EQ(vector_vertices(core(GEO, gswEDGE)), 24);
  EXPECT_TRUE(vectors_of(core(GEO, gswVERTEX)).empty());
  EXPECT_TRUE(polygons_of(core(GEO, gswFACE)).empty());

  // Fresh and current: presenting again redraws nothing.
  const long traversals = tdg_traversal_count();
  gsw_UpdateDisplayableObject(0);
  EXPECT_EQ(tdg_traversal_count(), traversals);

  gsw_UpdateDisplayableObject(3);
  EXPECT_EQ(core_on(), bit(SDV, gswEDGE) | bit(SDV, gswVERTEX));
  EXPECT_EQ(vector_vertices(core(SDV, gswVERTEX)), 8 * kMarker);
  EXPECT_EQ(vector_vertices(core(SDV, gswEDGE)), 24);
  EXPECT_EQ(gsw_QueryCoreViewModel(), SDV);
  // Screenshots of every level with all three kinds, seen from the side.
  look_from({2.6f, -1.6f, 2.8f}, {0.5f, 0.5f, 0.5f});
  for (Hchy_level l : {GEO, SDM, SRG, SDV, MSH}) {
    gsw_AlterCoreView(l, 1, 1, 1);
    gsw_UpdateDisplayableObject(int(l));
    xth::screenshot(shot(), (std::string("gsw_cube_level") + char('0' + int(l))).c_str());
  }
}

TEST_F(GswViews, PresentRedrawsOnlyWhenForcedOrAnotherLevel)
{
  gsw_UpdateDisplayableObject(2);
  long t = tdg_traversal_count();
  gsw_PresentCoreView(SRG, 0);
  EXPECT_EQ(tdg_traversal_count(), t);
  gsw_PresentCoreView(SRG, 1);
  EXPECT_GT(tdg_traversal_count(), t); // switched off and on again
  EXPECT_EQ(core_on(), bit(SRG, gswEDGE));
  t = tdg_traversal_count();
  gsw_PresentCoreView(GEO, 0);
  EXPECT_GT(tdg_traversal_count(), t);
  EXPECT_EQ(gsw_QueryCoreViewModel(), GEO);
  EXPECT_EQ(core_on(), bit(GEO, gswEDGE)); // built when the reset switched GEO edges on

  // An empty database: nothing is presented and the presented level stays.
  gbl_vldrcurr(SET_EMPTY_DATABASE, 0, 0);
  gsw_PresentCoreView(MSH, 1);
  gsw_UpdateDisplayableObject(4);
  EXPECT_EQ(gsw_QueryCoreViewModel(), GEO);
  EXPECT_EQ(age(4), OLD);
}

TEST_F(GswViews, SwitchingAKindOnBuildsItAtOnceAndShowsNothing)
{
  gsw_UpdateDisplayableObject(0);
  gsw_AlterCoreView(SRG, 1, 1, 0);
  EXPECT_EQ(vector_vertices(core(SRG, gswVERTEX)), 8 * kMarker);
  EXPECT_TRUE(polygons_of(core(SRG, gswFACE)).empty());
  EXPECT_EQ(core_on(), bit(GEO, gswEDGE));
  gsw_UpdateDisplayableObject(2);
  EXPECT_EQ(core_on(), bit(SRG, gswEDGE) | bit(SRG, gswVERTEX));
  // A flag cleared takes effect at the next presentation.
  gsw_AlterCoreView(SRG, 0, 1, 0);
  EXPECT_EQ(core_on(), bit(SRG, gswEDGE) | bit(SRG, gswVERTEX));
  gsw_PresentCoreView(SRG, 1);
  EXPECT_EQ(core_on(), bit(SRG, gswEDGE));
}

TEST_F(GswViews, BuildMarksTheLevelsBelowStaleAndRebuildsOnlyItsOwn)
{
  for (int i = 0; i <= 6; i++)
    gsw_UpdateDisplayableObject(i);
  for (int i = 0; i <= 6; i++)
    EXPECT_EQ(age(i), NEW) << i;
  // Move a vertex on SRG and on SDV: only the rebuilt view sees it.
  Vertex *srg_v = red_hier_vertices(SRG_MODEL)[0], *sdv_v = red_hier_vertices(SDV_MODEL)[0];
  GeoPoint far = {7, 7, 7};
  sas_vertex(SET_XYZ, red_hier_arg(srg_v->a_ptr), red_hier_arg(&far), 0, 0);
  sas_vertex(SET_XYZ, red_hier_arg(sdv_v->a_ptr), red_hier_arg(&far), 0, 0);
  auto shows_far = [](TdgSegment s) {
    for (TdgXStructVect *v : vectors_of(s))
      for (int i = 0; i < v->num_vert; i++)
        if (v->coords[i].x == 7)
          return true;
    return false;
  };
  gsw_BuildDisplayableObject(2);
  const int ages[7] = {NEW, NEW, NEW, OLD, OLD, NEW, NEW};
  for (int i = 0; i <= 6; i++)
    EXPECT_EQ(age(i), ages[i]) << i;
  EXPECT_TRUE(shows_far(core(SRG, gswEDGE)));
  EXPECT_FALSE(shows_far(core(SDV, gswEDGE)));
  gsw_UpdateDisplayableObject(3);
  EXPECT_TRUE(shows_far(core(SDV, gswEDGE)));
  EXPECT_EQ(age(3), NEW);
}

TEST_F(GswViews, OtherCrackSideAndLaterBranchMatesNeverAppear)
{
  fresh_model();
  RedCrackPair cp = red_build_crack_pair(GEO_MODEL, true, check);
  gbl_vldrcurr(CLR_EMPTY_DATABASE, 0, 0);
  // Two main-side edges and two main-side vertices made one branch-mate ring each.
  Edge *ring_e[2] = {cp.main_e[0], cp.main_e[1]};
  Vertex *ring_v[2] = {cp.main_v[0], cp.main_v[1]};
  sas_EdgeSetBranchMates(2, ring_e);
  sas_VtSetBranchMates(2, ring_v);
  display_reset();
  gsw_AlterCoreView(GEO, 1, 1, 1);
  gsw_UpdateDisplayableObject(0);
  EXPECT_EQ(vector_vertices(core(GEO, gswEDGE)), 2 * 3);
  EXPECT_EQ(vector_vertices(core(GEO, gswVERTEX)), 3 * kMarker);
  EXPECT_EQ(polygons_of(core(GEO, gswFACE)).size(), 1u);
  // Of the eight edges the other side's four and the ring's second member are left out.
  std::vector<GeoPoint> hidden_mid;
  for (TdgXStructVect *v : vectors_of(core(GEO, gswEDGE)))
    for (int i = 0; i + 1 < v->num_vert; i += 2)
      hidden_mid.push_back({(v->coords[i].x + v->coords[i + 1].x) / 2,
                            (v->coords[i].y + v->coords[i + 1].y) / 2, 0});
  const GeoPoint m1 = xyz_of(cp.main_v[1]), m2 = xyz_of(cp.main_v[2]);
  for (const GeoPoint &m : hidden_mid)
    EXPECT_FALSE(m.x == (m1.x + m2.x) / 2 && m.y == (m1.y + m2.y) / 2);
}

TEST_F(GswViews, CrackFeaturesAndVolumeMeshAreBuiltByTheirObjects)
{
  // No crack surface: building the crack object leaves its segments empty.
  gsw_UpdateDisplayableObject(0);
  gsw_BuildDisplayableObject(5);
  for (int f = 0; f <= 2; f++)
    EXPECT_TRUE(vectors_of(gsw_feature_seg(f)->handle).empty() &&
                polygons_of(gsw_feature_seg(f)->handle).empty());
  EXPECT_EQ(age(5), NEW);

  // The bottom face (z = 0) a crack surface with open-boundary main-side edges.
  Face *bottom = face_at_z(faces, 0);
  ASSERT_NE(bottom, nullptr);
  sas_face(SET_CRK_SURF, red_hier_arg(bottom->a_ptr), 0, 0, 0);
  {
    Edgeuse *eu = bottom->ffu_ptr->fulu_ptr->dwn.lueu_ptr, *first = eu;
    do {
      sas_SetDCedge(eu->eue_ptr, eOpenBdry);
      sas_SetDSedge(eu->eue_ptr, sMain);
      eu = eu->fwd.lueu_cw;
    } while (eu && eu != first);
  }
  gsw_SetColor(CRKFACES_COLOR, "rgb:ff/00/00");
  gsw_BuildDisplayableObject(5);
  ASSERT_EQ(polygons_of(gsw_feature_seg(0)->handle).size(), 1u);
  EXPECT_EQ(polygons_of(gsw_feature_seg(0)->handle)[0]->color_tdg.r, 1.0f);
  EXPECT_EQ(vector_vertices(gsw_feature_seg(1)->handle), 8);
  EXPECT_EQ(vectors_of(gsw_feature_seg(1)->handle)[0]->color_tdg.g, 1.0f); // white
  EXPECT_TRUE(vectors_of(gsw_feature_seg(3)->handle).empty());
  // Crack faces and edges shown, crack vertices and the mesh not (the fallback flags).
  EXPECT_TRUE(seg_on(gsw_feature_seg(0)->handle) && seg_on(gsw_feature_seg(1)->handle));
  EXPECT_FALSE(seg_on(gsw_feature_seg(3)->handle));

  // The same face made the symmetric side: its loops are drawn as polygons instead.
  sas_SetDCface(bottom, fSurf);
  sas_SetDSface(bottom, sSymm);
  gsw_BuildDisplayableObject(5);
  ASSERT_EQ(polygons_of(gsw_feature_seg(0)->handle).size(), 1u);
  EXPECT_EQ(polygons_of(gsw_feature_seg(0)->handle)[0]->num_vert, 4);

  // A hexahedron and a ten-node element under the finite-element domain of the SDM region.
  mshMesh3dHandle mesh = mshNewRep(18, 2);
  for (int i = 0; i < 18; i++)
    mesh->coo_nodes[i] = {i, -1, float(i % 2), float((i / 2) % 2), float(i / 4)};
  mesh->con_elems[0].num_nodes = 8;
  mesh->con_elems[1].num_nodes = 10;
  for (int i = 0; i < 8; i++)
    mesh->con_elems[0].vec_nodes[i] = i;
  for (int i = 0; i < 10; i++)
    mesh->con_elems[1].vec_nodes[i] = 8 + i;
  int key = -1;
  gas_AddMSH(gasFalse, "cube", mesh, &key);
  gbl_vldrcurr(CLR_EMPTY_DATABASE, 0, 0);
  std::vector<Region *> sdm = red_hier_regions(SDM_MODEL);
  ASSERT_GE(sdm.size(), 2u);
  for (size_t i = 1; i < sdm.size(); i++)
    sas_sdm_region(SET_FEMDOMAIN_NUM, red_hier_arg(sdm[i]->a_ptr), key, 0, 0);
  gsw_AlterFeatureView(3, 1);
  gsw_UpdateDisplayableObject(6);
  EXPECT_EQ(vector_vertices(gsw_feature_seg(3)->handle), 24);
  EXPECT_TRUE(seg_on(gsw_feature_seg(3)->handle));
  // Building the crack object again does not touch the mesh.
  TdgXStructVect *mesh_rec = vectors_of(gsw_feature_seg(3)->handle)[0];
  gsw_BuildDisplayableObject(5);
  EXPECT_EQ(vectors_of(gsw_feature_seg(3)->handle)[0], mesh_rec);
  EXPECT_EQ(age(6), NEW);
}

TEST_F(GswViews, CrackVerticesFollowThePresentedLevel)
{
  // A tip on GEO and one on SRG at another place.
  Vertex *geo = red_hier_vertices(GEO_MODEL)[0], *srg = nullptr;
  const GeoPoint g = xyz_of(geo);
  for (Vertex *v : red_hier_vertices(SRG_MODEL)) {
    const GeoPoint p = xyz_of(v);
    if (!srg && (p.x != g.x || p.y != g.y || p.z != g.z))
      srg = v;
  }
  ASSERT_NE(srg, nullptr);
  sas_SetDCvt(geo, vMixedBdry);
  sas_SetDCvt(srg, vMixedBdry);
  sas_face(SET_CRK_SURF, red_hier_arg(face_at_z(faces, 0)->a_ptr), 0, 0, 0);
  gsw_AlterFeatureView(2, 1);
  auto marker_centre = [] {
    const auto recs = vectors_of(gsw_feature_seg(2)->handle);
    EXPECT_EQ(recs.size(), 1u);
    EXPECT_EQ(recs.empty() ? 0 : recs[0]->num_vert, kMarker);
    GeoPoint c = {0, 0, 0};
    for (int i = 0; !recs.empty() && i < recs[0]->num_vert; i++) {
      c.x += recs[0]->coords[i].x / kMarker;
      c.y += recs[0]->coords[i].y / kMarker;
      c.z += recs[0]->coords[i].z / kMarker;
    }
    return c;
  };
  for (Hchy_level level : {GEO, SRG}) {
    gsw_UpdateDisplayableObject(int(level));
    gsw_BuildDisplayableObject(5);
    const GeoPoint want = xyz_of(level == GEO ? geo : srg), got = marker_centre();
    EXPECT_NEAR(got.x, want.x, 1e-5) << level;
    EXPECT_NEAR(got.y, want.y, 1e-5) << level;
    EXPECT_NEAR(got.z, want.z, 1e-5) << level;
    EXPECT_TRUE(seg_on(gsw_feature_seg(2)->handle));
  }
}

TEST_F(GswViews, PixelsShowEdgesFacesCrackFacesAndHighlights)
{
  gsw_AlterCoreView(GEO, 0, 1, 1);
  gsw_UpdateDisplayableObject(0);
  int x, y;
  xth::Capture s = shot();
  // An edge of the top, and the top face inside it.
  pixel_of({0.5f, 0, 1}, &x, &y);
  EXPECT_TRUE(near_colour(s, x, y, kVectRgb));
  pixel_of({0.5f, 0.5f, 1}, &x, &y);
  const uint32_t face = s.at(x, y);
  EXPECT_NE(face, kBackground);
  EXPECT_FALSE(reddish(face));

  // The bottom a crack surface in red: hidden behind the top, shown without it.
  Face *bottom = face_at_z(faces, 0);
  ASSERT_NE(bottom, nullptr);
  sas_face(SET_CRK_SURF, red_hier_arg(bottom->a_ptr), 0, 0, 0);
  gsw_SetColor(CRKFACES_COLOR, "rgb:ff/00/00");
  // Feature segments lie over the level view: the crack face shows through the top.
  gsw_UpdateDisplayableObject(5);
  s = shot();
  EXPECT_TRUE(reddish(s.at(x, y))) << std::hex << s.at(x, y);
  xth::screenshot(s, "gsw_cracked_geo");
  gsw_AlterFeatureView(0, 0);
  gsw_UpdateDisplayableObject(5);
  EXPECT_EQ(shot().at(x, y), face);
  gsw_AlterFeatureView(0, 1);
  gsw_UpdateDisplayableObject(5);
  look_from({2.6f, -1.6f, 2.8f}, {0.5f, 0.5f, 0.5f});
  for (DspObj n : {3, 4}) {
    gsw_AlterCoreView(Hchy_level(n), 1, 1, 1);
    gsw_UpdateDisplayableObject(n);
    xth::screenshot(shot(), n == 3 ? "gsw_cracked_sdv" : "gsw_cracked_msh");
  }
  look_from({0.5f, 0.5f, 4.0f}, {0.5f, 0.5f, 0.5f});

  // A highlight across the middle, in the default segment.
  gsw_open_defseg();
  TdgVertex line[2] = {{0.2f, 0.5f, 1}, {0.8f, 0.5f, 1}};
  gsw_HilightSegs(ctx, 2, line);
  gsw_close_defseg();
  s = shot();
  EXPECT_TRUE(near_colour(s, x, y, kGreen));
  gsw_clr_defseg();
  s = shot();
  EXPECT_FALSE(near_colour(s, x, y, kGreen));
}

TEST_F(GswViews, DefaultSegmentOpensOnceClearsOpenAndResetsClean)
{
  gsw_UpdateDisplayableObject(0);
  gsw_open_defseg();
  TdgSegment first = gsw_default_seg()->handle;
  TdgVertex p = {0.5f, 0.5f, 1};
  gsw_hilite_pts(1, &p);
  gsw_open_defseg();
  EXPECT_EQ(gsw_default_seg()->handle, first);
  EXPECT_EQ(gsw_tst_defsegopen(), 1);
  EXPECT_TRUE(vectors_of(first).empty()); // opened again: emptied
  gsw_close_defseg();
  EXPECT_TRUE(seg_on(first));
  EXPECT_EQ(gsw_tst_defsegopen(), 0);

  // Clearing hides it and keeps an open segment open: drawing goes on into it.
  gsw_open_defseg();
  gsw_clr_defseg();
  EXPECT_EQ(gsw_tst_defsegopen(), 1);
  gsw_hilite_pts(1, &p);
  EXPECT_EQ(vector_vertices(first), kMarker);

  // A flush leaves the segment open again; a program reset then closes it before freeing it,
  // and the next primitive goes to the context's own default segment.
  gsw_flush_defseg();
  EXPECT_EQ(gsw_tst_defsegopen(), 1);
  display_reset();
  EXPECT_EQ(gsw_tst_defsegopen(), 0);
  EXPECT_EQ(gsw_default_seg()->handle, nullptr);
  gsw_hilite_pts(1, &p);
  EXPECT_EQ(vector_vertices(core(GEO, gswEDGE)), 24);
  gsw_open_defseg();
  gsw_hilite_pts(1, &p);
  gsw_close_defseg();
  EXPECT_EQ(vector_vertices(gsw_default_seg()->handle), kMarker);
}

TEST_F(GswViews, NearerPolygonWinsWhicheverIsDrawnFirst)
{
  gsw_SetColor(CRKFACES_COLOR, "rgb:ff/00/00");
  gsw_SetColor(HILITE_POLYGON, "rgb:00/00/ff");
  TdgVertex low[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  TdgVertex high[4] = {{0.25f, 0.25f, 1}, {0.75f, 0.25f, 1}, {0.75f, 0.75f, 1}, {0.25f, 0.75f, 1}};
  int x, y, hx, hy;
  pixel_of({0.5f, 0.5f, 1}, &x, &y);
  pixel_of({0.1f, 0.1f, 0}, &hx, &hy);
  for (bool far_first : {true, false}) {
    gsw_open_defseg();
    for (int k = 0; k < 2; k++) {
      const bool far = (k == 0) == far_first;
      gsw_set_colormode(far ? CRKFACES_COLOR : HILITE_POLYGON);
      gsw_polygon(ctx, DEFAULT_POLYGON, 4, far ? low : high, nullptr);
    }
    gsw_set_colormode(DEFAULT_COLOR);
    gsw_close_defseg();
    const xth::Capture s = shot();
    const uint32_t c = s.at(x, y);
    EXPECT_GT(c & 0xff, c >> 16) << far_first; // blue over red in the middle
    EXPECT_TRUE(reddish(s.at(hx, hy))) << far_first;
  }
}

} // namespace
