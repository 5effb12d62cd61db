// The geometry page's commands run headless on the fixture models: vertices added, split and
// joined again; edges across faces deleted with one refused; faces merged and deleted once per
// surface; group membership kept for refused deletions; a crack deleted through its object;
// the information lines; the page's hooks.

#include <gtest/gtest.h>

// The topology kernel comes in with the page: the X headers first, their region renamed.
#include "Gsw/gsw_tdg.h"

#include "Gbl/gbl_geopage.h"

#include "Gas/gas_crk.h"
#include "Gas/gas_group.h"
#include "Gbl/gbl_chk.h"
#include "Gbl/gbl_fys.h"
#include "Gbl/gbl_geo.h"
#include "Gbl/gbl_geoadd.h"
#include "Gbl/gbl_group.h"
#include "Gbl/gbl_int.h"
#include "Gbl/gbl_map.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Gbl/test/gbl_chk_fixture.h"
#include "Host/host_dialogs.h"
#include "Host/host_display.h"
#include "Host/host_pending.h"
#include "Odcp/odc_object.h"
#include "Red/red_adj.h"
#include "Red/test/red_check.h"
#include "Red/test/red_hier_fixture.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_geomdesc.h"
#include "Spl/spl_defs.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

ODC_DECLARE_CLASS(DeletingCrack);

namespace {

// A crack class that records the front-list rebuilds and the deletions it is asked for.
struct DeletingCrackRec {
  OdcCorePart core;
};

int fills = 0, deletes = 0;
OdcReturnVal delete_answer = 1; ///< what "deleteCrack" answers

OdcReturnVal
dc_fill(ODC_METHOD_PARAMS)
{
  fills++;
  return 1;
}

OdcReturnVal
dc_delete(ODC_METHOD_PARAMS)
{
  deletes++;
  return delete_answer;
}

OdcReturnVal
dc_free(ODC_METHOD_PARAMS)
{
  gas_RemoveCRK(self);
  OdcSendSuper(self, &DeletingCrackClassRec, "free", 0, 0, 0, 0, 0);
  return 0;
}

OdcReturnVal
dc_new(ODC_METHOD_PARAMS)
{
  OdcObject obj = OdcSendSuper(self, &DeletingCrackFactoryRec, "new", 0, 0, 0, 0, 0);
  gas_AddCRK(gasThreeDCrack, obj);
  return obj;
}

const OdcSelEntry dc_sels[] = {
    {"fillFrontLists", dc_fill}, {"deleteCrack", dc_delete}, {"free", dc_free}};
const OdcSelEntry dc_factory_sels[] = {{"new", dc_new}};

} // namespace

ODC_DEFINE_CLASS(DeletingCrack,
                 "DeletingCrack",
                 OdcObject,
                 sizeof(DeletingCrackRec),
                 dc_sels,
                 std::size(dc_sels),
                 nullptr,
                 0,
                 dc_factory_sels,
                 std::size(dc_factory_sels));

namespace {

std::vector<std::vector<std::string>> boxes;

std::string
slurp(const std::string &path)
{
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

int
keep_box(const char *const *lines, const char *const *)
{
  std::vector<std::string> b;
  for (int i = 0; lines && lines[i]; i++)
    b.push_back(lines[i]);
  boxes.push_back(b);
  return 0;
}

class GblGeoPage : public GblModel {
protected:
  void SetUp() override
  {
    GblModel::SetUp();
    host_display = HostDisplayRecord{};
    host_dialog = HostDialogRecord{};
    host_dialog.message_hook = keep_box;
    boxes.clear();
    fills = deletes = 0;
    gbl_vldrcurr(CLR_EMPTY_DATABASE, 0, 0);
  }
  void TearDown() override
  {
    host_dialog = HostDialogRecord{};
    GblModel::TearDown();
  }
  EdgPnt along(Edge *e, float t)
  {
    Vertex *v1 = nullptr, *v2 = nullptr;
    red_g_ve(e, &v1, &v2);
    const GeoPoint p = gbl_vertex_xyz(v1), q = gbl_vertex_xyz(v2);
    return EdgPnt{e, GEO, p.x + t * (q.x - p.x), p.y + t * (q.y - p.y), p.z + t * (q.z - p.z), t};
  }
  Map_pnt on(Face *f, float x, float y, float z)
  {
    float tol = 1e-3f;
    GeoPoint p{x, y, z};
    Map_pnt m{};
    EXPECT_EQ(gbl_i_clstpt_face(GEO, &tol, f, &p, &m, 0), 1);
    m.c_tol = 1e-3f;
    m.vt = nullptr;
    return m;
  }
  /// An edge across the face whose centre is c, from a to b.
  Edge *across(GeoPoint c, GeoPoint a, GeoPoint b)
  {
    Face *f = geo_face_at(c.x, c.y, c.z);
    Map_pnt pts[2] = {on(f, a.x, a.y, a.z), on(f, b.x, b.y, b.z)};
    Edge *e = nullptr;
    Face *nf = nullptr;
    EXPECT_EQ(GblAddGe(pts, &e, &nf), 1) << messages();
    return e;
  }
  void all_sound(const char *step)
  {
    check(step);
    EXPECT_EQ(red_hier_report(), "") << step;
  }
  static groupHandle *group()
  {
    gasGroup g{};
    return gas_GetGroup(gbl_page_selection.active_group_num, &g) ? g.handle : nullptr;
  }
  template <class T> static bool in(T **list, int n, T *x)
  {
    for (int i = 0; i < n; i++)
      if (list[i] == x)
        return true;
    return false;
  }
};

} // namespace

TEST_F(GblGeoPage, VerticesAreAddedSplitAndJoinedAgain)
{
  build_box();
  const int v0 = count(GEO, VERTEX), e0 = count(GEO, EDGE);
  // A point at a vertex adds nothing.
  GeoPoint at_corner{0.00001f, 0, 0};
  gblTdPtCollection one{1, &at_corner};
  ASSERT_EQ(gbl_add_gvr(&one), 1);
  EXPECT_TRUE(said("Vertex already exists. ")) << messages();
  EXPECT_EQ(count(GEO, VERTEX), v0);

  // Split ratios near the ends are refused, the middle one splits.
  Edge *e = geo_edge_at(0.5f, 0, 0);
  for (float t : {0.02f, 0.98f}) {
    clear_messages();
    EdgPnt ep = along(e, t);
    Edge *ne = nullptr;
    Vertex *nv = nullptr;
    EXPECT_EQ(GblSptGe(&ep, &ne, &nv), 0) << t;
    EXPECT_TRUE(said("SPLIT_PT_CLS_V")) << t << messages();
  }
  EXPECT_EQ(count(GEO, VERTEX), v0);
  EdgPnt mid = along(e, 0.5f);
  Edge *ne = nullptr;
  Vertex *nv = nullptr;
  ASSERT_EQ(GblSptGe(&mid, &ne, &nv), 1);
  ASSERT_NE(nv, nullptr);
  ASSERT_NE(ne, nullptr);
  all_sound("split");
  EXPECT_EQ(count(GEO, VERTEX), v0 + 1);

  // Deleting the split vertex joins its edge again on every level.
  VtxPnt split{nv, GEO, 0.5f, 0, 0};
  ASSERT_EQ(gbl_del_gve(&split), 1);
  all_sound("join");
  EXPECT_EQ(count(GEO, VERTEX), v0);
  EXPECT_EQ(count(GEO, EDGE), e0);

  // "N vertex to Face" with only the face pick adds nothing.
  Map_pnt face_pick = on(geo_face_at(0.5f, 0.5f, 0), 0.5f, 0.5f, 0);
  gblPtCollection only_face{1, &face_pick};
  EXPECT_EQ(gbl_add_ngvf(&only_face), 0);
  EXPECT_EQ(count(GEO, VERTEX), v0);

  // A point in space on an edge splits that edge.
  clear_messages();
  GeoPoint on_edge{0, 0.25f, 0};
  gblTdPtCollection split_it{1, &on_edge};
  ASSERT_EQ(gbl_add_gvr(&split_it), 1);
  EXPECT_TRUE(said("Splitting edge to add vertex. ")) << messages();
  EXPECT_NE(geo_vertex_at(0, 0.25f, 0), nullptr);
  EXPECT_EQ(count(GEO, EDGE), e0 + 1);
  all_sound("vertex on an edge");
  // The flags follow the geometry's state: the box is still closed.
  EXPECT_EQ(gbl_vldrcurr(TST_GEO_DNGEDGES, 0, 0), 0);
  EXPECT_EQ(gbl_vldrcurr(TST_GEO_DNGFACES, 0, 0), 0);
}

TEST_F(GblGeoPage, SplittingAndJoiningACrackFrontEdgeRebuildsItsFrontLists)
{
  build_box();
  Edge *front = geo_edge_at(0.5f, 0, 0);
  const OdcObject crk = OdcSendFactoryMsg(DeletingCrackClass, "new", 0, 0, 0, 0, 0);
  sas_SetDCedge(front, eFrntBdry);
  sas_SetCrkGeoEdge(front, crk);
  EdgPnt ep = along(front, 0.5f);
  Edge *ne = nullptr;
  Vertex *nv = nullptr;
  ASSERT_EQ(GblSptGe(&ep, &ne, &nv), 1);
  EXPECT_EQ(fills, 1);
  EdgPnt join{front, GEO, 0, 0, 0, 0};
  EXPECT_EQ(gbl_unspt_ge(&join), 1);
  EXPECT_EQ(fills, 2);
  OdcSendMsg(crk, "free", 0, 0, 0, 0, 0, 0);
}

// Edges across faces deleted: a refused crack-front edge stays with its groups, the other edge
// of the collection goes, and so does its membership; the active group stays active.
TEST_F(GblGeoPage, ARefusedEdgeDeletionKeepsItsGroupsAndTheOthersGo)
{
  build_box();
  const int e0 = count(GEO, EDGE), f0 = count(GEO, FACE);
  Edge *a = across({0.5f, 0.5f, 0}, {0.3f, 0, 0}, {0.3f, 1, 0});
  Edge *b = across({0.5f, 0.5f, 1}, {0.3f, 0, 1}, {0.3f, 1, 1});
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  all_sound("edges across faces");
  gbl_new_group();
  const int active = gbl_page_selection.active_group_num;
  EdgeData both[2] = {{a, GEO}, {b, GEO}};
  gblEdgeCollection c{2, both};
  gbl_add_edge_group(&c);
  ASSERT_EQ(group()->num_edge, 2);
  sas_SetDCedge(a, eFrntBdry);
  clear_messages();
  EXPECT_EQ(gbl_del_ge(&c), 0);
  EXPECT_TRUE(said("An edge could not be deleted. ")) << messages();
  sas_SetDCedge(a, eNot);
  all_sound("one edge deleted");
  EXPECT_EQ(gbl_page_selection.active_group_num, active);
  ASSERT_NE(group(), nullptr);
  EXPECT_EQ(group()->num_edge, 1);
  EXPECT_TRUE(in(group()->edges, group()->num_edge, a));
  // The unrefused edge went with its face split (bottom face whole again).
  // The other edge went, and the vertices that cut the top face's edges with it.
  EXPECT_EQ(count(GEO, EDGE), e0 + 3);
  EXPECT_EQ(count(GEO, FACE), f0 + 1);
}

TEST_F(GblGeoPage, VertexDeletionStopsAtTheFirstRefusalAndKeepsItsGroups)
{
  build_box();
  EdgPnt mid = along(geo_edge_at(0.5f, 0, 0), 0.5f);
  Edge *ne = nullptr;
  Vertex *split = nullptr;
  ASSERT_EQ(GblSptGe(&mid, &ne, &split), 1);
  gbl_new_group();
  VtData v{split, GEO};
  gblVtCollection c{1, &v};
  gbl_add_vert_group(&c);
  ASSERT_EQ(group()->num_vert, 1);
  clear_messages();
  // A vertex between two edges is not deleted "from a Face".
  gbl_del_gv(&c);
  EXPECT_TRUE(said("A vertex could not be deleted. ")) << messages();
  EXPECT_EQ(group()->num_vert, 1);
  all_sound("refused vertex deletion");
  // Removed from its edge it goes, and leaves the group.
  VtxPnt vp{split, GEO, 0.5f, 0, 0};
  gbl_group_del_gv(&c);
  EXPECT_EQ(group()->num_vert, 0);
  ASSERT_EQ(gbl_del_gve(&vp), 1);
  all_sound("joined");
}

TEST_F(GblGeoPage, FacesAreMergedOnceAndDeletedOncePerSurface)
{
  build_box();
  const int f0 = count(GEO, FACE), r0 = count(GEO, REGION);
  // An edge across the bottom makes two faces of one surface; merging them undoes it.
  Edge *seam_edge = across({0.5f, 0.5f, 0}, {0.3f, 0, 0}, {0.3f, 1, 0});
  ASSERT_NE(seam_edge, nullptr);
  ASSERT_EQ(count(GEO, FACE), f0 + 1);
  EdgPnt seam = along(seam_edge, 0.5f);
  ASSERT_EQ(gbl_mrg_gf(&seam), 1) << messages();
  all_sound("merged");
  EXPECT_EQ(count(GEO, FACE), f0);

  // A face through the middle from a ring of edges: the box splits in two.
  const float h = 0.5f;
  std::vector<Edge *> ring = {
      across({0.5f, 0, h}, {0, 0, h}, {1, 0, h}), across({1, 0.5f, h}, {1, 0, h}, {1, 1, h}),
      across({0.5f, 1, h}, {1, 1, h}, {0, 1, h}), across({0, 0.5f, h}, {0, 1, h}, {0, 0, h})};
  std::vector<EdgeData> chain;
  for (Edge *e : ring) {
    ASSERT_NE(e, nullptr);
    chain.push_back({e, GEO});
  }
  std::vector<VtData> corners = {{geo_vertex_at(0, 0, h), GEO},
                                 {geo_vertex_at(1, 0, h), GEO},
                                 {geo_vertex_at(1, 1, h), GEO},
                                 {geo_vertex_at(0, 1, h), GEO}};
  CreateFaceDsc dsc{RegData{nullptr, GEO}, 4, chain.data(), geo_vertex_at(0, 0, h), 4,
                    corners.data(),        0};
  ASSERT_EQ(gbl_create_gf(&dsc), 1) << messages();
  all_sound("cut");
  ASSERT_EQ(count(GEO, REGION), r0 + 1);
  // The side edge of the cut now has three faces.
  EdgPnt three = along(ring[0], 0.5f);
  clear_messages();
  EXPECT_EQ(gbl_mrg_gf(&three), 0);
  EXPECT_TRUE(said("Can only merge two faces")) << messages();

  // The cut picked twice (one surface): deleted once, the regions join, the group loses it.
  Face *cut = geo_face_at(0.5f, 0.5f, h);
  gbl_new_group();
  FaceData twice[2] = {{cut, GEO}, {cut, GEO}};
  gblFaceCollection c{2, twice};
  gbl_add_face_group(&c);
  ASSERT_EQ(group()->num_face, 1);
  clear_messages();
  ASSERT_EQ(gbl_del_gfr(&c), 1) << messages();
  EXPECT_FALSE(said("A face could not be deleted. ")) << messages();
  all_sound("surface deleted");
  EXPECT_EQ(count(GEO, REGION), r0);
  EXPECT_EQ(group()->num_face, 0);
}

TEST_F(GblGeoPage, CrackEdgesAreNotMergedAndACrackIsDeletedByItsObject)
{
  build_box();
  Edge *crack_edge = geo_edge_at(0.5f, 0, 0);
  EdgPnt ep = along(crack_edge, 0.5f);
  sas_SetDSedge(crack_edge, sMain);
  clear_messages();
  EXPECT_EQ(gbl_mrg_gf(&ep), 0);
  EXPECT_TRUE(said("Delete crack before merging faces")) << messages();

  // An edge that is no front of a crack object: nothing, and nothing said.
  clear_messages();
  EXPECT_EQ(gbl_del_crk(&ep), 0);
  EXPECT_EQ(messages(), "");
  EXPECT_EQ(deletes, 0);
  const OdcObject crk = OdcSendFactoryMsg(DeletingCrackClass, "new", 0, 0, 0, 0, 0);
  sas_SetDCedge(crack_edge, eFrntBdry);
  sas_SetCrkGeoEdge(crack_edge, crk);
  gbl_new_group();
  EdgeData one{crack_edge, GEO};
  gblEdgeCollection c{1, &one};
  gbl_add_edge_group(&c);
  // A crack that is not deleted keeps its groups.
  delete_answer = 0;
  EXPECT_EQ(gbl_del_crk(&ep), 0);
  delete_answer = 1;
  EXPECT_EQ(deletes, 1);
  EXPECT_EQ(group()->num_edge, 1);
  EXPECT_EQ(gbl_del_crk(&ep), 1);
  EXPECT_EQ(deletes, 2);
  EXPECT_EQ(group()->num_edge, 0) << "the crack's edges leave the groups";
  sas_SetDCedge(crack_edge, eNot);
  sas_SetDSedge(crack_edge, sNot);
  OdcSendMsg(crk, "free", 0, 0, 0, 0, 0, 0);
}

TEST_F(GblGeoPage, InformationLinesHoldTheirWholeNumbers)
{
  build_box();
  Edge *x = geo_edge_at(0.5f, 0, 0), *y = geo_edge_at(0, 0.5f, 0), *far = geo_edge_at(0.5f, 1, 1);
  EdgPnt ex = along(x, 0.5f), ey = along(y, 0.5f), ef = along(far, 0.5f);
  EXPECT_EQ(gbl_geo_info_edges_angle(&ex, &ey), 1);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], std::vector<std::string>{
                          "Angle between edges at point (0.000000, 0.000000, 0.000000) is "
                          "90.000000\n"});
  // Edges that do not meet show nothing.
  EXPECT_EQ(gbl_geo_info_edges_angle(&ex, &ef), 1);
  EXPECT_EQ(boxes.size(), 1u);

  VtxPnt big{nullptr, GEO, 1234.56789f, -1234.56789f, 1234.56789f};
  gbl_geo_info_vt_coord(&big);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[1], (std::vector<std::string>{"Vertex coordinates are:\n",
                                                "1234.567871, -1234.567871, 1234.567871\n"}));
  VtxPnt a{nullptr, GEO, 0, 0, 0}, b{nullptr, GEO, 3, 4, 0};
  gbl_geo_info_vt_dist(&a, &b);
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[2], (std::vector<std::string>{"First point is at 0.000000, 0.000000, 0.000000\n",
                                                "Second point is at 3.000000, 4.000000, 0.000000\n",
                                                "Distance between points is 5.000000\n"}));
  // An angle line with four integer digits is longer than 80 characters, and whole.
  Map_pnt p{}, q{};
  p.x = 1234.5f;
  q.x = -1234.5f;
  gbl_geo_info_surfpt_dist(&p, &q);
  ASSERT_EQ(boxes.size(), 4u);
  EXPECT_EQ(boxes[3][2], "Distance between points is 2469.000000\n");
}

TEST_F(GblGeoPage, HooksSetTheGeometryLevelAndTheTearDownReports)
{
  gbl_vldrcurr(SET_EMPTY_DATABASE, 0, 0);
  EXPECT_EQ(gbl_avail_geopage(), 0);
  EXPECT_EQ(gbl_trdwn_geopage(), 1);
  build_box();
  gbl_vldrcurr(CLR_EMPTY_DATABASE, 0, 0);
  gbl_vldrcurr(SET_OPEN_MODEL, 0, 0);
  EXPECT_EQ(gbl_avail_geopage(), 0) << "a model being opened";
  gbl_vldrcurr(CLR_OPEN_MODEL, 0, 0);
  gbl_vldrcurr(SET_HCHY_LEVEL, SDM, 0);
  EXPECT_EQ(gbl_avail_geopage(), 1);
  EXPECT_EQ(gbl_vldrcurr(GET_HCHY_LEVEL, 0, 0), SDM) << "availability only answers";
  gbl_bldup_geopage();
  EXPECT_EQ(gbl_vldrcurr(GET_HCHY_LEVEL, 0, 0), GEO);
  EXPECT_EQ(gbl_vldrcurr(GET_ACTIVE_PAGE, 0, 0), kGblGeoPage);
  EXPECT_EQ(gbl_trdwn_geopage(), 1);
  // A lone vertex loop on a face is a dangling edge: reported, flag set.
  red_setmodel(GEO_MODEL);
  Map_pnt in_face = on(geo_face_at(0.5f, 0.5f, 0), 0.5f, 0.5f, 0);
  ASSERT_EQ(gbl_add_gvf(&in_face), 1);
  clear_messages();
  EXPECT_EQ(gbl_trdwn_geopage(), 0);
  EXPECT_TRUE(said("NOT_HOMOGFACES")) << messages();
  EXPECT_EQ(gbl_vldrcurr(TST_GEO_DNGEDGES, 0, 0), 1);
}

TEST_F(GblGeoPage, EdgeEndsAreAttachedByWhatTheyLieNear)
{
  build_box();
  const int e0 = count(GEO, EDGE);
  // A first point on an edge splits it and starts the new edge there.
  std::vector<Map_pnt> pts(2, Map_pnt{});
  const GeoPoint at[2] = {{0.5f, 0.00001f, 0.00001f}, {0.5f, 0.5f, 0.5f}};
  for (int i = 0; i < 2; i++) {
    pts[size_t(i)].f_type = GEO;
    pts[size_t(i)].x = at[i].x;
    pts[size_t(i)].y = at[i].y;
    pts[size_t(i)].z = at[i].z;
  }
  CreateEdgeDsc d{RegData{nullptr, GEO}, 2, pts.data()};
  clear_messages();
  ASSERT_EQ(gbl_create_ge(&d), 1) << messages();
  EXPECT_TRUE(said("Point near existing edge, but no vertex exists.")) << messages();
  EXPECT_TRUE(said("Automatically adding a vertex to the edge.")) << messages();
  all_sound("wire edge from an edge");
  EXPECT_NE(geo_vertex_at(0.5f, 0, 0), nullptr);
  // The split and the wire edge: two edges more; a wire edge dangles in the region.
  EXPECT_EQ(count(GEO, EDGE), e0 + 2);

  // Two points on one face make an edge on that face, not a wire edge.
  Face *bottom = geo_face_at(0.5f, 0.5f, 0);
  std::vector<Map_pnt> across_pts = {on(bottom, 0.3f, 0.3f, 0), on(bottom, 0.7f, 0.6f, 0)};
  CreateEdgeDsc a{RegData{nullptr, GEO}, 2, across_pts.data()};
  clear_messages();
  ASSERT_EQ(gbl_create_ge(&a), 1) << messages();
  EXPECT_TRUE(said("Point near existing face, but no vertex exists.")) << messages();
  all_sound("edge on a face");
  Edge *on_face = geo_edge_at(0.5f, 0.45f, 0);
  ASSERT_NE(on_face, nullptr);
  EXPECT_EQ(on_face->eeu_ptr->upptr, LOOPUSE);

  // The wire edge is deleted "from Region"; asked "from Face" it is refused.
  Edge *wire = geo_edge_at(0.5f, 0.25f, 0.25f);
  ASSERT_NE(wire, nullptr);
  ASSERT_EQ(wire->eeu_ptr->upptr, SHELL);
  EdgeData one{wire, GEO};
  gblEdgeCollection c{1, &one};
  EXPECT_EQ(gbl_del_ge(&c), 0);
  ASSERT_EQ(gbl_del_ger(&c), 1) << messages();
  all_sound("wire edge deleted");
}

TEST_F(GblGeoPage, APolylineThroughTheSolidDropsItsEndsOutside)
{
  build_box();
  const int e0 = count(GEO, EDGE);
  // Six points along x at y = z = 0.5: the first two and the last two lie outside.
  std::vector<Map_pnt> pts;
  for (float x : {-0.6f, -0.3f, 0.3f, 0.7f, 1.3f, 1.6f}) {
    Map_pnt m{};
    m.f_type = GEO;
    m.x = x;
    m.y = 0.5f;
    m.z = 0.5f;
    pts.push_back(m);
  }
  CreateEdgeDsc d{RegData{nullptr, GEO}, int(pts.size()), pts.data()};
  clear_messages();
  ASSERT_EQ(gbl_create_gefr(&d), 1) << messages();
  EXPECT_FALSE(said("No edge added to region")) << messages();
  all_sound("polyline");
  // One edge inside, ending on the two side faces at the path's crossings.
  EXPECT_GT(count(GEO, EDGE), e0);
  EXPECT_NE(geo_vertex_at(0, 0.5f, 0.5f), nullptr);
  EXPECT_NE(geo_vertex_at(1, 0.5f, 0.5f), nullptr);
}

// A run of edits on every kind leaves a model that passes the kernel's checks on all five
// levels, and whose model file written, read, written and read again writes the same bytes.
TEST_F(GblGeoPage, ARunOfEditsSurvivesTheModelFile)
{
  build_box();
  GeoPoint p{0, 0.25f, 0};
  gblTdPtCollection one{1, &p};
  ASSERT_EQ(gbl_add_gvr(&one), 1);
  ASSERT_NE(across({0.5f, 0.5f, 1}, {0.3f, 0, 1}, {0.3f, 1, 1}), nullptr);
  EdgPnt mid = along(geo_edge_at(1, 0.5f, 0), 0.5f);
  ASSERT_EQ(gbl_add_gve(&mid), 1);
  Map_pnt in_face = on(geo_face_at(0.5f, 0, 0.5f), 0.5f, 0, 0.5f);
  ASSERT_EQ(gbl_add_gvf(&in_face), 1);
  all_sound("edits");
  gbl_fys_set_date("29-DEC-2026 00:00:00");
  const std::string dir = "/tmp/gbl_geopage_" + std::to_string(getpid());
  ASSERT_EQ(mkdir(dir.c_str(), 0700), 0);
  for (int ascii : {0, 1}) {
    SCOPED_TRACE(ascii);
    const std::string a = dir + "/a.fys", b = dir + "/b.fys", c = dir + "/c.fys";
    ASSERT_EQ(gbl_write_fys(a.c_str(), "", ascii), 1);
    int vers[2] = {0, 0};
    gbl_vldrreset();
    ASSERT_EQ(gbl_read_fys(a.c_str(), vers, ascii), 1);
    EXPECT_EQ(red_check_report(), "");
    EXPECT_EQ(red_hier_report(), "");
    ASSERT_EQ(gbl_write_fys(b.c_str(), "", ascii), 1);
    gbl_vldrreset();
    ASSERT_EQ(gbl_read_fys(b.c_str(), vers, ascii), 1);
    ASSERT_EQ(gbl_write_fys(c.c_str(), "", ascii), 1);
    EXPECT_EQ(slurp(b), slurp(c));
    for (const std::string &f : {a, b, c}) {
      unlink(f.c_str());
      unlink((f + ".bck").c_str());
    }
  }
  gbl_fys_set_date(nullptr);
  rmdir(dir.c_str());
  EXPECT_NE(geo_vertex_at(0, 0.25f, 0), nullptr) << "the split vertex read back";
}

TEST_F(GblGeoPage, AnEdgeIsSplitAtThePointsOfAFileAndTheUnboundServicesRefuseSafely)
{
  build_box();
  const std::string path = "/tmp/gbl_geopage_pts_" + std::to_string(getpid()) + ".txt";
  FILE *out = std::fopen(path.c_str(), "w");
  ASSERT_NE(out, nullptr);
  std::fputs("0.25 0 0\n0.75 0 0\nnot a point\n0.5 0 0\n", out);
  std::fclose(out);
  const int v0 = count(GEO, VERTEX);
  host_prompt_preset(path.c_str());
  EdgPnt ep = along(geo_edge_at(0.5f, 0, 0), 0.5f);
  clear_messages();
  EXPECT_EQ(gbl_add_ngve(&ep), 1);
  host_prompt_preset(nullptr);
  unlink(path.c_str());
  EXPECT_TRUE(said("Error reading points from the file")) << messages();
  EXPECT_EQ(count(GEO, VERTEX), v0 + 2) << "the points before the bad line";
  all_sound("file splits");

  // An outer face is not torn; faces and edges are reversed in place.
  clear_messages();
  EXPECT_EQ(gbl_tear_gf(geo_face_at(0.5f, 0.5f, 1)), 0);
  EXPECT_TRUE(said("Failed tearing face")) << messages();
  FaceData top{geo_face_at(0.5f, 0.5f, 1), GEO};
  gblFaceCollection fc{1, &top};
  EXPECT_EQ(gbl_rev_face(&fc), 1) << messages();
  EXPECT_EQ(gbl_rev_face(&fc), 1) << messages();
  all_sound("reversed twice");
  gbl_geo_reg_bndbox();
  all_sound("boxes");
}

// An interior face from the four vertices of a section through the box, as the interface
// collector describes it: the region splits in two on every level.
TEST_F(GblGeoPage, AnInteriorFaceFromFourVerticesSplitsTheRegion)
{
  build_box();
  const float h = 0.5f;
  for (Edge *e :
       {across({0.5f, 0, h}, {0, 0, h}, {1, 0, h}), across({1, 0.5f, h}, {1, 0, h}, {1, 1, h}),
        across({0.5f, 1, h}, {1, 1, h}, {0, 1, h}), across({0, 0.5f, h}, {0, 1, h}, {0, 0, h})})
    ASSERT_NE(e, nullptr);
  int regions[5];
  for (int lv = GEO; lv <= MSH; lv++)
    regions[lv] = count(static_cast<Hchy_level>(lv), REGION);
  std::vector<Vertex *> vs = {geo_vertex_at(0, 0, h), geo_vertex_at(1, 0, h),
                              geo_vertex_at(1, 1, h), geo_vertex_at(0, 1, h)};
  std::vector<GeoPoint> pts;
  for (Vertex *v : vs)
    pts.push_back(gbl_vertex_xyz(v));
  std::vector<Edge *> es(4, nullptr);
  std::vector<int> found_v(4, 1), found_e(4, 0);
  std::vector<Intrp_pts> lines(4, Intrp_pts{0, 0, nullptr});
  IntrFcBdyDsc d{};
  d.f_type = GEO;
  d.n_verts = d.n_found_v = 4;
  d.v_list = vs.data();
  d.e_list = es.data();
  d.found_vert = found_v.data();
  d.found_edge = found_e.data();
  d.edpts_list = lines.data();
  ASSERT_EQ(gbl_chk_ecircuit(&d), 1);
  EXPECT_EQ(d.n_found_e, 4);
  ASSERT_EQ(gbl_chk_intrfacetype(&d, pts.data()), 1);
  ASSERT_EQ(d.n_corners, 4);
  std::vector<VtxPnt> corners;
  for (size_t i = 0; i < 4; i++)
    corners.push_back(VtxPnt{vs[i], GEO, pts[i].x, pts[i].y, pts[i].z});
  d.v_corners = corners.data();
  GeoPoint mid{0.5f, 0.5f, 0.25f};
  ASSERT_EQ(gbl_chk_region(GEO, &mid, &d.region), 1);
  ASSERT_EQ(gbl_add_gf(&d), 1) << messages();
  all_sound("interior face");
  for (int lv = GEO; lv <= MSH; lv++)
    EXPECT_EQ(count(static_cast<Hchy_level>(lv), REGION), regions[lv] + 1) << lv;
  EXPECT_EQ(gbl_vldrcurr(TST_GEO_DNGFACES, 0, 0), 0);

  // "face and edges": the face goes, the regions join again.
  FaceData cut{geo_face_at(0.5f, 0.5f, h), GEO};
  gblFaceCollection c{1, &cut};
  ASSERT_EQ(gbl_del_gf(&c), 1) << messages();
  all_sound("interior face deleted");
  for (int lv = GEO; lv <= MSH; lv++)
    EXPECT_EQ(count(static_cast<Hchy_level>(lv), REGION), regions[lv]) << lv;
}

namespace {

Map_pnt
inside(float x, float y, float z)
{
  Map_pnt m{};
  m.f_type = GEO;
  m.x = x;
  m.y = y;
  m.z = z;
  m.c_tol = 1e-3f;
  return m;
}

class GblGeoServices : public GblGeoPage {
protected:
  void SetUp() override
  {
    GblGeoPage::SetUp();
    saved_ctx_ = ctx;
  }
  void TearDown() override
  {
    ctx = saved_ctx_;
    GblGeoPage::TearDown();
  }
  /// The unit box without its top face: the top's four edges are left dangling.
  void open_box()
  {
    const std::vector<GblQuad> sides = {{0, 0, 0, 0, 1, 0, 1, 1, 0, 1, 0, 0},
                                        {0, 0, 0, 1, 0, 0, 1, 0, 1, 0, 0, 1},
                                        {0, 0, 0, 0, 0, 1, 0, 1, 1, 0, 1, 0},
                                        {1, 0, 0, 1, 1, 0, 1, 1, 1, 1, 0, 1},
                                        {0, 1, 0, 0, 1, 1, 1, 1, 1, 1, 1, 0}};
    for (const GblQuad &q : sides)
      ASSERT_EQ(add_face(q), 1);
  }
  /// A wire edge through the points inside the box (straight for two, a B-spline for more).
  Edge *wire(std::vector<Map_pnt> pts)
  {
    CreateEdgeDsc d{RegData{nullptr, GEO}, int(pts.size()), pts.data()};
    const int ok = pts.size() > 2 ? gbl_create_bsplge(&d) : gbl_create_ge(&d);
    EXPECT_EQ(ok, 1) << messages();
    GeoPoint mid{0, 0, 0};
    for (const Map_pnt &p : pts)
      mid = GeoPoint{mid.x + p.x / float(pts.size()), mid.y + p.y / float(pts.size()),
                     mid.z + p.z / float(pts.size())};
    return ok == 1 ? geo_edge_at(mid.x, mid.y, mid.z) : nullptr;
  }
  void levels(Desc_type kind, int out[5])
  {
    for (int lv = GEO; lv <= MSH; lv++)
      out[lv] = count(static_cast<Hchy_level>(lv), kind);
  }
  static std::pair<Vertex *, Vertex *> ends(Edge *e)
  {
    Vertex *a = nullptr, *b = nullptr;
    red_setmodel(GEO_MODEL);
    red_g_ve(e, &a, &b);
    return {a, b};
  }
  static const Spl_crv *curve(Edge *e)
  {
    auto *d = reinterpret_cast<Egeomdesc_attr *>(
        sas_edge(GET_E_GEOMDESC, reinterpret_cast<Sas_arg>(e->a_ptr), 0, 0, 0));
    return d ? reinterpret_cast<const Spl_crv *>(d->data) : nullptr;
  }
  TdgCtxPtr saved_ctx_ = nullptr;
};

TEST_F(GblGeoServices, AFaceSystemIsShownUntilFinish)
{
  build_box();
  Map_pnt top = on(geo_face_at(0.5f, 0.5f, 1), 0.5f, 0.5f, 1);
  Map_pnt side = on(geo_face_at(1, 0.5f, 0.5f), 1, 0.5f, 0.5f);
  // Without a modelling window, or without a face, nothing is drawn or set up.
  ctx = nullptr;
  EXPECT_EQ(gbl_norm_gf(&top), 0);
  static int window_stand_in = 0;
  ctx = reinterpret_cast<TdgCtxPtr>(&window_stand_in);
  Map_pnt no_face = top;
  no_face.face = nullptr;
  EXPECT_EQ(gbl_norm_gf(&no_face), 0);
  EXPECT_EQ(gbl_norm_gf(nullptr), 0);
  EXPECT_EQ(host_display.face_systems, 0);
  EXPECT_EQ(host_display.live_segments, 0);
  EXPECT_EQ(host_display.live_finish, 0);

  // Each display replaces the one before: one segment shown, one Finish button.
  for (Map_pnt *p : {&top, &side}) {
    ASSERT_EQ(gbl_norm_gf(p), 1);
    EXPECT_EQ(host_display.open, 0) << "the segment is closed";
    EXPECT_EQ(host_display.live_segments, 1);
    EXPECT_EQ(host_display.visible, 1);
    EXPECT_EQ(host_display.live_finish, 1);
  }
  EXPECT_EQ(host_display.face_systems, 2);
  // Finish takes the display and its button away.
  ASSERT_EQ(host_PressFinish(), 1);
  EXPECT_EQ(host_display.live_segments, 0);
  EXPECT_EQ(host_display.visible, 0);
  EXPECT_EQ(host_display.live_finish, 0);
  EXPECT_EQ(host_PressFinish(), 0) << "no button is left";
}

// An exterior face from the dangling edges of an open box, in clockwise order seen from
// outside, closes the solid on every level; a chain that does not start at its first vertex
// makes nothing.
TEST_F(GblGeoServices, AnExteriorFaceFromEdgesClosesAnOpenBox)
{
  open_box();
  Edge *open[8];
  EXPECT_EQ(gbl_chk_open_edges(open, 8), 4);
  int faces0[5], regions0[5];
  levels(FACE, faces0);
  levels(REGION, regions0);
  // Seen from above: (0, 0) -> (0, 1) -> (1, 1) -> (1, 0).
  std::vector<EdgeData> chain = {{geo_edge_at(0, 0.5f, 1), GEO},
                                 {geo_edge_at(0.5f, 1, 1), GEO},
                                 {geo_edge_at(1, 0.5f, 1), GEO},
                                 {geo_edge_at(0.5f, 0, 1), GEO}};
  std::vector<VtData> corners = {{geo_vertex_at(0, 0, 1), GEO},
                                 {geo_vertex_at(0, 1, 1), GEO},
                                 {geo_vertex_at(1, 1, 1), GEO},
                                 {geo_vertex_at(1, 0, 1), GEO}};
  for (const EdgeData &e : chain)
    ASSERT_NE(e.edge, nullptr);

  CreateFaceDsc wrong{RegData{nullptr, GEO}, 4, chain.data(), geo_vertex_at(1, 1, 1), 4,
                      corners.data(),        0};
  clear_messages();
  EXPECT_EQ(gbl_create_gf_ext(&wrong), 0);
  EXPECT_TRUE(said("Vertex list not consistent")) << messages();
  EXPECT_TRUE(said("Failed creating new face")) << messages();
  all_sound("refused chain");
  int faces1[5];
  levels(FACE, faces1);
  for (int lv = GEO; lv <= MSH; lv++)
    EXPECT_EQ(faces1[lv], faces0[lv]) << lv;

  CreateFaceDsc dsc{RegData{nullptr, GEO}, 4, chain.data(), geo_vertex_at(0, 0, 1), 4,
                    corners.data(),        0};
  clear_messages();
  ASSERT_EQ(gbl_create_gf_ext(&dsc), 1) << messages();
  all_sound("closed");
  int faces2[5], regions2[5];
  levels(FACE, faces2);
  levels(REGION, regions2);
  for (int lv = GEO; lv <= MSH; lv++) {
    EXPECT_EQ(faces2[lv], faces0[lv] + 1) << lv;
    EXPECT_EQ(regions2[lv], regions0[lv] + 1) << lv << ": the inside is a region of its own";
  }
  EXPECT_EQ(gbl_chk_open_edges(open, 8), 0) << "a closed solid";
  // The new top is used as the other outer faces are.
  Face *top = geo_face_at(0.5f, 0.5f, 1);
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->ffu_ptr->orientation, geo_face_at(0.5f, 0.5f, 0)->ffu_ptr->orientation);
}

// A vertex torn along one edge of a branch ring takes the whole ring with it; a vertex torn
// along an edge that does not reach it is refused and the model is left as it was.
TEST_F(GblGeoServices, AVertexIsTornAlongItsEdgesAndTheirBranchMates)
{
  build_box();
  Edge *e1 = wire({inside(0.2f, 0.5f, 0.5f), inside(0.5f, 0.5f, 0.5f)});
  Edge *e2 = wire({inside(0.5f, 0.5f, 0.5f), inside(0.8f, 0.5f, 0.5f)});
  Edge *e3 = wire({inside(0.5f, 0.5f, 0.5f), inside(0.5f, 0.8f, 0.5f)});
  ASSERT_TRUE(e1 && e2 && e3);
  all_sound("three wire edges");
  Vertex *b = geo_vertex_at(0.5f, 0.5f, 0.5f);
  ASSERT_NE(b, nullptr);
  for (Edge *e : {e1, e2, e3})
    ASSERT_TRUE(ends(e).first == b || ends(e).second == b);
  Edge *ring[2] = {e1, e2};
  sas_EdgeSetBranchMates(2, ring);
  int v0[5];
  levels(VERTEX, v0);

  Vertex *d = geo_vertex_at(0.5f, 0.8f, 0.5f);
  EdgeData far{e1, GEO};
  gblEdgeCollection not_at_d{1, &far};
  VtxPnt at_d{d, GEO, 0.5f, 0.8f, 0.5f};
  clear_messages();
  EXPECT_EQ(gbl_tear_gv(&at_d, &not_at_d), 0);
  EXPECT_TRUE(said("Failed tearing vertex")) << messages();
  all_sound("refused tear");
  int v1[5];
  levels(VERTEX, v1);
  for (int lv = GEO; lv <= MSH; lv++)
    EXPECT_EQ(v1[lv], v0[lv]) << lv;

  EdgeData picked{e1, GEO};
  gblEdgeCollection one{1, &picked};
  VtxPnt at_b{b, GEO, 0.5f, 0.5f, 0.5f};
  ASSERT_EQ(gbl_tear_gv(&at_b, &one), 1) << messages();
  all_sound("vertex torn");
  int v2[5];
  levels(VERTEX, v2);
  for (int lv = GEO; lv <= MSH; lv++)
    EXPECT_EQ(v2[lv], v0[lv] + 1) << lv;
  // The ring's two edges left b together for one new vertex; the third edge stays on b.
  auto shared = [](Edge *x, Edge *y) -> Vertex * {
    auto [a0, a1] = ends(x);
    auto [b0, b1] = ends(y);
    return a0 == b0 || a0 == b1 ? a0 : a1 == b0 || a1 == b1 ? a1 : nullptr;
  };
  Vertex *moved = shared(e1, e2);
  ASSERT_NE(moved, nullptr);
  EXPECT_NE(moved, b);
  EXPECT_TRUE(ends(e3).first == b || ends(e3).second == b);
  EXPECT_EQ(shared(e1, e3), nullptr);
  const GeoPoint p = gbl_vertex_xyz(moved);
  EXPECT_FLOAT_EQ(p.x, 0.5f);
  EXPECT_FLOAT_EQ(p.y, 0.5f);
  EXPECT_FLOAT_EQ(p.z, 0.5f);
}

TEST_F(GblGeoServices, AWireEdgeIsTornIntoACoincidentPair)
{
  build_box();
  Edge *e = wire({inside(0.2f, 0.4f, 0.5f), inside(0.8f, 0.4f, 0.5f)});
  ASSERT_NE(e, nullptr);
  int e0[5], v0[5];
  levels(EDGE, e0);
  levels(VERTEX, v0);
  EdgPnt ep = along(e, 0.5f);
  gblFaceCollection none{0, nullptr};
  ASSERT_EQ(gbl_tear_ge(&ep, &none), 1) << messages();
  all_sound("edge torn");
  int e1[5], v1[5];
  levels(EDGE, e1);
  levels(VERTEX, v1);
  for (int lv = GEO; lv <= MSH; lv++) {
    EXPECT_EQ(e1[lv], e0[lv] + 1) << lv;
    EXPECT_EQ(v1[lv], v0[lv]) << lv;
  }
  // Refusals: a face that is not at the edge (said, and nothing changes), nothing picked.
  EdgPnt box_edge = along(geo_edge_at(0.5f, 0, 0), 0.5f);
  FaceData far_face{geo_face_at(0.5f, 0.5f, 1), GEO};
  gblFaceCollection far{1, &far_face};
  clear_messages();
  EXPECT_EQ(gbl_tear_ge(&box_edge, &far), 0);
  EXPECT_TRUE(said("Failed tearing edge")) << messages();
  all_sound("refused edge tear");
  int e2[5];
  levels(EDGE, e2);
  for (int lv = GEO; lv <= MSH; lv++)
    EXPECT_EQ(e2[lv], e1[lv]) << lv;
  EdgPnt no_edge{};
  EXPECT_EQ(gbl_tear_ge(&no_edge, &none), 0);
  EXPECT_EQ(gbl_tear_ge(&ep, nullptr), 0);
}

// Reversal runs each picked edge's geometry the other way once: a B-spline edge's points are
// reversed (and back again), and the two pieces of a split edge picked together are joined and
// reversed as one edge, not reversed twice or read after the join freed one.
TEST_F(GblGeoServices, EdgesAreReversedOncePerEdgeWhateverPiecesArePicked)
{
  build_box();
  Edge *curved = wire({inside(0.2f, 0.3f, 0.3f), inside(0.4f, 0.5f, 0.4f), inside(0.6f, 0.6f, 0.5f),
                       inside(0.8f, 0.7f, 0.7f)});
  ASSERT_NE(curved, nullptr);
  const Spl_crv *c = curve(curved);
  ASSERT_NE(c, nullptr);
  ASSERT_GT(c->n, 0);
  const GeoPoint first = c->coords[0], last = c->coords[c->n];
  EdgeData one{curved, GEO};
  gblEdgeCollection col{1, &one};
  ASSERT_EQ(gbl_rev_edge(&col), 1) << messages();
  all_sound("reversed");
  c = curve(curved);
  EXPECT_FLOAT_EQ(c->coords[0].x, last.x);
  EXPECT_FLOAT_EQ(c->coords[c->n].x, first.x);
  ASSERT_EQ(gbl_rev_edge(&col), 1) << messages();
  c = curve(curved);
  EXPECT_FLOAT_EQ(c->coords[0].x, first.x);
  EXPECT_FLOAT_EQ(c->coords[c->n].z, last.z);
  all_sound("reversed back");

  // Both pieces of the split curve picked, the new piece first: the join keeps the second,
  // which is then not reversed again.
  const int e0 = count(GEO, EDGE);
  EdgPnt mid = along(curved, 0.5f);
  Edge *ne = nullptr;
  Vertex *nv = nullptr;
  ASSERT_EQ(GblSptGe(&mid, &ne, &nv), 1) << messages();
  ASSERT_EQ(count(GEO, EDGE), e0 + 1);
  EdgeData pieces[2] = {{ne, GEO}, {curved, GEO}};
  gblEdgeCollection both{2, pieces};
  EXPECT_EQ(gbl_rev_edge(&both), 1) << messages();
  all_sound("pieces reversed");
  ASSERT_EQ(count(GEO, EDGE), e0) << "the pieces are one edge again";
  c = curve(geo_edge_at(0.5f, 0.525f, 0.475f));
  ASSERT_NE(c, nullptr);
  EXPECT_NEAR(c->coords[0].x, last.x, 2e-3);
  EXPECT_NEAR(c->coords[c->n].x, first.x, 2e-3);

  // The two pieces of a split box edge, the first piece first: the join releases the second.
  const int e1 = count(GEO, EDGE);
  Edge *bottom = geo_edge_at(0.5f, 0, 0);
  EdgPnt half = along(bottom, 0.5f);
  ASSERT_EQ(GblSptGe(&half, &ne, &nv), 1);
  ASSERT_EQ(count(GEO, EDGE), e1 + 1);
  EdgeData sides[2] = {{bottom, GEO}, {ne, GEO}};
  gblEdgeCollection split{2, sides};
  EXPECT_EQ(gbl_rev_edge(&split), 1) << messages();
  all_sound("box edge pieces reversed");
  EXPECT_EQ(count(GEO, EDGE), e1);
}

} // namespace
