// The subregion page's hooks and commands run headless on the unit cube of all five levels:
// availability under the dangling flags of the levels above, vertices classified onto a face,
// an edge or a vertex, splits refused near an end where the unchecked service splits, the
// dangling-edge report of the tear-down, and edge edits undone by the services, the kernel and
// the links between the levels checked after every step.

#include <gtest/gtest.h>

// The topology kernel comes in with the pages: the X headers first, their region renamed.
#include "Gsw/gsw_tdg.h"

#include "Gbl/gbl_srgpage.h"

#include "Gbl/gbl_geopage.h"
#include "Gbl/gbl_int.h"
#include "Gbl/gbl_map.h"
#include "Gbl/gbl_srg.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Gbl/test/gbl_chk_fixture.h"
#include "Host/host_dialogs.h"
#include "Host/host_display.h"
#include "Red/red_adj.h"
#include "Red/test/red_check.h"
#include "Red/test/red_hier_fixture.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

class GblSrgPage : public GblModel {
protected:
  void SetUp() override
  {
    GblModel::SetUp();
    host_display = HostDisplayRecord{};
    gbl_vldrreset();
    model_loaded();
    build_box();
  }
  void TearDown() override
  {
    gbl_vldrreset();
    GblModel::TearDown();
  }
  static void model_loaded()
  {
    for (Gbl_message m : {CLR_EMPTY_DATABASE, CLR_OPEN_MODEL, CLR_GEO_DNGEDGES, CLR_GEO_DNGFACES,
                          CLR_SDM_DNGEDGES, CLR_SDM_DNGFACES, CLR_SRG_DNGEDGES})
      gbl_vldrcurr(m, 0, 0);
  }
  /// Vertex, edge and face counts of the five levels.
  std::string shape()
  {
    std::string s;
    for (int lv = GEO; lv <= MSH; lv++)
      for (Desc_type k : {VERTEX, EDGE, FACE})
        s += std::to_string(count(static_cast<Hchy_level>(lv), k)) + " ";
    return s;
  }
  /// The kernel of every level and the links between the levels.
  void all_sound(const char *step)
  {
    check(step);
    EXPECT_EQ(red_hier_report(), "") << step;
  }
  /// The subregion face on z = 0 that holds the point (x, y, 0) inside its vertices' box.
  static Face *bottom_at(float x, float y)
  {
    red_setmodel(SRG_MODEL);
    for (Face *f : red_hier_faces(SRG_MODEL)) {
      int n = 0;
      red_g_nvf(f, &n);
      std::vector<Vertex *> v(static_cast<size_t>(n), nullptr);
      red_g_vflist(f, v.data(), n);
      bool flat = n > 0;
      float lo[2] = {1e9f, 1e9f}, hi[2] = {-1e9f, -1e9f};
      for (Vertex *x : v) {
        const GeoPoint p = gbl_vertex_xyz(x);
        flat = flat && std::fabs(p.z) < 1e-5f;
        lo[0] = std::min(lo[0], p.x), hi[0] = std::max(hi[0], p.x);
        lo[1] = std::min(lo[1], p.y), hi[1] = std::max(hi[1], p.y);
      }
      if (flat && x >= lo[0] - 1e-5f && x <= hi[0] + 1e-5f && y >= lo[1] - 1e-5f &&
          y <= hi[1] + 1e-5f)
        return f;
    }
    return nullptr;
  }
  /// The subregion edge whose midpoint is nearest to the point.
  static Edge *srg_edge_at(float x, float y, float z)
  {
    red_setmodel(SRG_MODEL);
    Edge *best = nullptr;
    float d = 1e9f;
    const GeoPoint p{x, y, z};
    for (Edge *e : red_hier_edges(SRG_MODEL)) {
      Vertex *a = nullptr, *b = nullptr;
      red_g_ve(e, &a, &b);
      const GeoPoint pa = gbl_vertex_xyz(a), pb = gbl_vertex_xyz(b);
      const GeoPoint m{(pa.x + pb.x) / 2, (pa.y + pb.y) / 2, (pa.z + pb.z) / 2};
      if (GeoDist(&m, &p) < d) {
        d = GeoDist(&m, &p);
        best = e;
      }
    }
    return best;
  }
  /// The point at ratio t along the subregion edge, as the edge collector hands it over.
  static EdgPnt along(Edge *e, float t)
  {
    Vertex *v1 = nullptr, *v2 = nullptr;
    red_setmodel(SRG_MODEL);
    red_g_ve(e, &v1, &v2);
    const GeoPoint p = gbl_vertex_xyz(v1), q = gbl_vertex_xyz(v2);
    return EdgPnt{e, SRG, p.x + t * (q.x - p.x), p.y + t * (q.y - p.y), p.z + t * (q.z - p.z), t};
  }
  /// A pick on the subregion face at the point (the bottom face of the cube when f is null).
  static Map_pnt on(Face *f, float x, float y, float z)
  {
    if (!f)
      f = bottom_at(x, y);
    float tol = 1e-3f;
    GeoPoint p{x, y, z};
    Map_pnt m{};
    EXPECT_EQ(gbl_i_clstpt_face(SRG, &tol, f, &p, &m, 0), 1);
    m.c_tol = 1e-3f;
    return m;
  }
};

} // namespace

TEST_F(GblSrgPage, OptionsWaitForClosedUpperLevelsButAddVertex)
{
  // Every flag that closes the page, one at a time; "Add Vertex" answers to the geometry page's
  // predicate, which only the empty and the opening model close.
  struct Case {
    Gbl_message set, clear;
    int add_vertex;
  } cases[] = {
      {SET_EMPTY_DATABASE, CLR_EMPTY_DATABASE, 0}, {SET_OPEN_MODEL, CLR_OPEN_MODEL, 0},
      {SET_GEO_DNGEDGES, CLR_GEO_DNGEDGES, 1},     {SET_GEO_DNGFACES, CLR_GEO_DNGFACES, 1},
      {SET_SDM_DNGEDGES, CLR_SDM_DNGEDGES, 1},     {SET_SDM_DNGFACES, CLR_SDM_DNGFACES, 1},
  };
  EXPECT_EQ(gbl_avail_srgpage(), 1);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.set);
    gbl_vldrcurr(c.set, 0, 0);
    EXPECT_EQ(gbl_avail_srgpage(), 0);
    EXPECT_EQ(gbl_avail_geopage(), c.add_vertex);
    gbl_vldrcurr(c.clear, 0, 0);
    EXPECT_EQ(gbl_avail_srgpage(), 1);
  }
  // Its own dangling edges leave the page open: they are what it mends.
  gbl_vldrcurr(SET_SRG_DNGEDGES, 0, 0);
  EXPECT_EQ(gbl_avail_srgpage(), 1);
}

TEST_F(GblSrgPage, HooksMakeTheSubregionLevelCurrent)
{
  gbl_vldrcurr(SET_EMPTY_DATABASE, 0, 0);
  gbl_bldup_srgpage();
  EXPECT_NE(gbl_vldrcurr(GET_ACTIVE_PAGE, 0, 0), kGblSrgPage) << "nothing without a model";
  EXPECT_EQ(gbl_trdwn_srgpage(), 1);
  gbl_vldrcurr(CLR_EMPTY_DATABASE, 0, 0);
  gbl_bldup_srgpage();
  EXPECT_EQ(gbl_vldrcurr(GET_HCHY_LEVEL, 0, 0), SRG);
  EXPECT_EQ(gbl_vldrcurr(GET_SURFTYPE, 0, 0), SRG);
  EXPECT_EQ(gbl_vldrcurr(GET_ACTIVE_PAGE, 0, 0), kGblSrgPage);
  EXPECT_EQ(host_display.last_dspobj, 2);
  // The command hook keeps the levels while the page is active and restores them otherwise.
  gbl_vldrcurr(SET_HCHY_LEVEL, GEO, 0);
  gbl_bldup_srgcmd();
  EXPECT_EQ(gbl_vldrcurr(GET_HCHY_LEVEL, 0, 0), GEO);
  gbl_vldrcurr(SET_ACTIVE_PAGE, kGblGeoPage, 0);
  gbl_bldup_srgcmd();
  EXPECT_EQ(gbl_vldrcurr(GET_HCHY_LEVEL, 0, 0), SRG);
  EXPECT_EQ(gbl_vldrcurr(GET_ACTIVE_PAGE, 0, 0), kGblSrgPage);
  // The closed cube leaves the page without a report.
  gbl_vldrcurr(SET_SRG_DNGEDGES, 0, 0);
  EXPECT_EQ(gbl_trdwn_srgpage(), 1);
  EXPECT_EQ(gbl_vldrcurr(TST_SRG_DNGEDGES, 0, 0), 0);
  EXPECT_FALSE(said("NOT_HOMOGFACES")) << messages();
}

TEST_F(GblSrgPage, PointsBecomeSubregionVerticesByWhatTheyLieNear)
{
  const int geo_v = count(GEO, VERTEX), sdm_v = count(SDM, VERTEX);
  struct Case {
    float x, y;
    const char *told; ///< the message of the case, or null
    int vertices;     ///< subregion vertices more
    int edges;        ///< subregion edges more
  } cases[] = {
      {0.0004f, 0.0003f, "Vertex already exists. ", 0, 0},
      {0.5f, 0.0004f, "Splitting edge to add vertex. ", 1, 1},
      {0.3f, 0.6f, nullptr, 1, 0},
  };
  int vertices = count(SRG, VERTEX), edges = count(SRG, EDGE);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.x + 10 * c.y);
    clear_messages();
    Map_pnt p = on(nullptr, c.x, c.y, 0);
    ASSERT_EQ(gbl_add_sv(&p), 1) << messages();
    if (c.told) {
      EXPECT_TRUE(said(c.told)) << messages();
    }
    EXPECT_FALSE(said("NOT_HOMOGFACES")) << messages();
    all_sound("vertex");
    vertices += c.vertices;
    edges += c.edges;
    EXPECT_EQ(count(SRG, VERTEX), vertices);
    EXPECT_EQ(count(SRG, EDGE), edges);
    // A lone vertex in a face is no open outline on this level.
    EXPECT_EQ(gbl_vldrcurr(TST_SRG_DNGEDGES, 0, 0), 0);
  }
  // Nothing of the levels above changed.
  EXPECT_EQ(count(GEO, VERTEX), geo_v);
  EXPECT_EQ(count(SDM, VERTEX), sdm_v);
  // A found vertex moves the point onto it.
  Map_pnt near = on(nullptr, 0.0004f, 0.9997f, 0);
  ASSERT_EQ(gbl_add_sv(&near), 1) << messages();
  EXPECT_EQ(near.x, 0.0f);
  EXPECT_EQ(near.y, 1.0f);

  // "N vertex to Face" with only the face pick adds nothing.
  Map_pnt face_pick = on(nullptr, 0.5f, 0.5f, 0);
  gblPtCollection only_face{1, &face_pick};
  EXPECT_EQ(gbl_add_nsv(&only_face), 0);
  EXPECT_EQ(count(SRG, VERTEX), vertices);

  // An edge from the lone vertex to the boundary dangles: the flag is set, and leaving the page
  // reports it and keeps it set.
  std::vector<Map_pnt> spur = {on(nullptr, 0.3f, 0.6f, 0), on(nullptr, 0.0f, 0.6f, 0)};
  ASSERT_EQ(gbl_add_se(spur.data()), 1) << messages();
  all_sound("dangling edge");
  EXPECT_EQ(gbl_vldrcurr(TST_SRG_DNGEDGES, 0, 0), 1);
  clear_messages();
  gbl_vldrcurr(CLR_SRG_DNGEDGES, 0, 0);
  EXPECT_EQ(gbl_trdwn_srgpage(), 0);
  EXPECT_TRUE(said("NOT_HOMOGFACES")) << messages();
  EXPECT_EQ(gbl_vldrcurr(TST_SRG_DNGEDGES, 0, 0), 1);

  // A vertex added while the edge dangles says so and is still added.
  clear_messages();
  Map_pnt more = on(nullptr, 0.7f, 0.3f, 0);
  ASSERT_EQ(gbl_add_sv(&more), 1) << messages();
  EXPECT_TRUE(said("NOT_HOMOGFACES")) << messages();
  EXPECT_EQ(count(SRG, VERTEX), vertices + 2);

  // Deleting the edge closes the outlines again; the lone vertex left is deleted by its pick.
  EdgeData one{srg_edge_at(0.15f, 0.6f, 0), SRG};
  gblEdgeCollection spur_edge{1, &one};
  ASSERT_EQ(gbl_del_se(&spur_edge), 1) << messages();
  all_sound("dangling edge deleted");
  EXPECT_EQ(gbl_vldrcurr(TST_SRG_DNGEDGES, 0, 0), 0);
  auto vertex_at = [](GeoPoint at) -> Vertex * {
    red_setmodel(SRG_MODEL);
    for (Vertex *v : red_hier_vertices(SRG_MODEL)) {
      const GeoPoint q = gbl_vertex_xyz(v);
      if (GeoDist(&q, &at) < 1e-4f)
        return v;
    }
    return nullptr;
  };
  const GeoPoint at{0.7f, 0.3f, 0};
  Vertex *lone = vertex_at(at);
  ASSERT_NE(lone, nullptr);
  const int before = count(SRG, VERTEX);
  VtxPnt pick{lone, SRG, at.x, at.y, at.z};
  ASSERT_EQ(gbl_del_sv(&pick), 1) << messages();
  all_sound("lone vertex deleted");
  EXPECT_EQ(count(SRG, VERTEX), before - 1);
  EXPECT_EQ(vertex_at(at), nullptr);
  clear_messages();
  EXPECT_EQ(gbl_trdwn_srgpage(), 1);
  EXPECT_FALSE(said("NOT_HOMOGFACES")) << messages();
}

TEST_F(GblSrgPage, SplitsNearAnEndAreRefusedWhereTheServiceSplits)
{
  Edge *e = srg_edge_at(0.5f, 0, 0);
  ASSERT_NE(e, nullptr);
  const std::string start = shape();
  const int srg_e = count(SRG, EDGE), geo_e = count(GEO, EDGE);
  // A ten-thousandth of the length from either end: within the thousandth of the command.
  for (float t : {0.0001f, 0.9999f}) {
    SCOPED_TRACE(t);
    clear_messages();
    EdgPnt ep = along(e, t);
    EXPECT_EQ(gbl_spt_se(&ep), 0);
    EXPECT_TRUE(said("SPLIT_PT_CLS_V")) << messages();
    EXPECT_EQ(shape(), start);
    ASSERT_EQ(GblSptSe(&ep), 1) << messages();
    all_sound("split by the service");
    EXPECT_EQ(count(SRG, EDGE), srg_e + 1);
    ASSERT_EQ(gbl_unspt_se(&ep), 1) << messages();
    all_sound("joined");
    EXPECT_EQ(shape(), start);
  }
  // The middle splits through the command, and joins again.
  EdgPnt mid = along(e, 0.5f);
  ASSERT_EQ(gbl_spt_se(&mid), 1) << messages();
  all_sound("split in the middle");
  EXPECT_EQ(count(SRG, EDGE), srg_e + 1);
  EXPECT_EQ(count(GEO, EDGE), geo_e) << "the levels above are left alone";
  ASSERT_EQ(gbl_unspt_se(&mid), 1);
  all_sound("joined again");
  EXPECT_EQ(shape(), start);
}

TEST_F(GblSrgPage, AnEdgeIsSplitAtThePointsOfAFile)
{
  const std::string path = "/tmp/gbl_srgpage_pts_" + std::to_string(getpid()) + ".txt";
  FILE *out = std::fopen(path.c_str(), "w");
  ASSERT_NE(out, nullptr);
  std::fputs("0.25 0 0\n0.75 0 0\n0.0001 0 0\n", out);
  std::fclose(out);
  Edge *e = srg_edge_at(0.5f, 0, 0);
  ASSERT_NE(e, nullptr);
  const int srg_e = count(SRG, EDGE), geo_e = count(GEO, EDGE);
  host_prompt_preset(path.c_str());
  EdgPnt ep = along(e, 0.5f);
  clear_messages();
  EXPECT_EQ(gbl_add_nsv_edge(&ep), 1) << messages();
  host_prompt_preset(nullptr);
  unlink(path.c_str());
  // Two splits; the point next to the corner is refused as too close.
  EXPECT_EQ(count(SRG, EDGE), srg_e + 2);
  EXPECT_EQ(count(GEO, EDGE), geo_e) << "the levels above are left alone";
  EXPECT_TRUE(said("SPLIT_PT_CLS_V")) << messages();
  all_sound("splits from a file");
}

TEST_F(GblSrgPage, EdgeEditsAndTheirServicesUndoEachOther)
{
  const std::string start = shape();
  const int srg_e = count(SRG, EDGE), srg_f = count(SRG, FACE);
  auto line = [&] {
    std::vector<Map_pnt> pts = {on(nullptr, 0, 0.5f, 0), on(nullptr, 1, 0.5f, 0)};
    return pts;
  };
  // The command adds the edge across the face, the service removes it.
  std::vector<Map_pnt> pts = line();
  ASSERT_EQ(gbl_add_se(pts.data()), 1) << messages();
  all_sound("added by the command");
  EXPECT_EQ(count(SRG, FACE), srg_f + 1);
  EXPECT_EQ(gbl_vldrcurr(TST_SRG_DNGEDGES, 0, 0), 0) << "the face is cut in two closed outlines";
  const std::string cut = shape();
  Edge *e = srg_edge_at(0.5f, 0.5f, 0);
  ASSERT_NE(e, nullptr);
  ASSERT_EQ(GblDelSe(e), 1);
  all_sound("deleted by the service");
  EXPECT_EQ(shape(), start);

  // The service adds it again; the command splits it and the service joins it.
  pts = line();
  Edge *ne = nullptr;
  Face *nf = nullptr;
  ASSERT_EQ(GblAddSe(pts.data(), &ne, &nf), 1);
  all_sound("added by the service");
  ASSERT_NE(ne, nullptr);
  ASSERT_NE(nf, nullptr);
  EXPECT_EQ(shape(), cut);
  EdgPnt mid = along(ne, 0.5f);
  const int cut_e = count(SRG, EDGE);
  EXPECT_GT(cut_e, srg_e);
  ASSERT_EQ(gbl_spt_se(&mid), 1) << messages();
  all_sound("split");
  EXPECT_EQ(count(SRG, EDGE), cut_e + 1);
  ASSERT_EQ(GblUnsptSe(&mid), 1);
  all_sound("joined by the service");
  EXPECT_EQ(shape(), cut);

  // The command deletes the edge once though it was collected twice.
  Edge *again = srg_edge_at(0.5f, 0.5f, 0);
  EdgeData twice[2] = {{again, SRG}, {again, SRG}};
  gblEdgeCollection both{2, twice};
  clear_messages();
  EXPECT_EQ(gbl_del_se(&both), 1) << messages();
  all_sound("deleted by the command");
  EXPECT_FALSE(said("An edge could not be deleted. ")) << messages();
  EXPECT_EQ(shape(), start);
  EXPECT_EQ(gbl_vldrcurr(TST_SRG_DNGEDGES, 0, 0), 0);
}
