// The subdomain page's commands run headless on models read from geometry files: the hooks and
// the availability that the geometry level's flags gate; the tear-down report, silent for the
// dangling faces of a shell; which dangling flags a face and a vertex update; deletions that
// leave the groups alone and go on or stop at a refusal; splits and joins of subdomain edges;
// a face from a chain of subdomain edges that cuts the box on the subdomain level while the
// geometry level's topology stays as it was; and the services no option binds.

#include <gtest/gtest.h>

// The topology kernel comes in with the page: the X headers first, their region renamed.
#include "Gsw/gsw_tdg.h"

#include "Gbl/gbl_sdmpage.h"

#include "Gas/gas_group.h"
#include "Gbl/gbl_chk.h"
#include "Gbl/gbl_geopage.h"
#include "Gbl/gbl_group.h"
#include "Gbl/gbl_int.h"
#include "Gbl/gbl_map.h"
#include "Gbl/gbl_readgeom.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Gbl/test/gbl_chk_fixture.h"
#include "Host/host_dialogs.h"
#include "Host/host_display.h"
#include "Red/red_adj.h"
#include "Red/test/red_edit_util.h"
#include "Red/test/red_hier_fixture.h"
#include "Sas/sas_fraccode.h"

#include <unistd.h>

#include <cstdio>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

/// The records of the geometry level in the ASCII topology section, without the attribute
/// marks (which count the blocks of every level): one line per descriptor, kind first.
std::string
geo_topology()
{
  std::set<int> ids[RED_NUM_KINDS];
  Model *m = red_hier_model(GEO_MODEL);
  if (!m)
    return "<no geometry level>";
  ids[MODEL].insert(m->cnt);
  for (Region *r : red_hier_regions(GEO_MODEL)) {
    ids[REGION].insert(r->cnt);
    for (Shell *s = r->rs_ptr; s;) {
      ids[SHELL].insert(s->cnt);
      s = s->rs_next;
      if (s == r->rs_ptr)
        break;
    }
  }
  for (Face *f : red_hier_faces(GEO_MODEL)) {
    ids[FACE].insert(f->cnt);
    if (Faceuse *fu = f->ffu_ptr) {
      ids[FACEUSE].insert(fu->cnt);
      if (fu->fufu_mate_ptr)
        ids[FACEUSE].insert(fu->fufu_mate_ptr->cnt);
    }
  }
  for (Loop *l = m->ml_ptr; l;) {
    ids[LOOP].insert(l->cnt);
    if (Loopuse *lu = l->llu_ptr) {
      ids[LOOPUSE].insert(lu->cnt);
      if (lu->lulu_mate_ptr)
        ids[LOOPUSE].insert(lu->lulu_mate_ptr->cnt);
    }
    l = l->l_next;
    if (l == m->ml_ptr)
      break;
  }
  for (Edge *e : red_hier_edges(GEO_MODEL)) {
    ids[EDGE].insert(e->cnt);
    std::vector<Edgeuse *> todo{e->eeu_ptr};
    while (!todo.empty()) {
      Edgeuse *eu = todo.back();
      todo.pop_back();
      if (!eu || !ids[EDGEUSE].insert(eu->cnt).second)
        continue;
      todo.push_back(eu->eueu_mate_ptr);
      if (eu->upptr == LOOPUSE)
        todo.push_back(eu->eueu_radial_ptr);
    }
  }
  for (Vertex *v : red_hier_vertices(GEO_MODEL)) {
    ids[VERTEX].insert(v->cnt);
    for (Vertexuse *vu = v->vvu_ptr; vu;) {
      ids[VERTEXUSE].insert(vu->cnt);
      vu = vu->vu_next;
      if (vu == v->vvu_ptr)
        break;
    }
  }
  // The field of the attribute mark in each kind's record.
  static const int mark_at[RED_NUM_KINDS] = {8, 5, 4, 4, 4, 4, 4, 8, 6, 4, 4};
  std::istringstream in(red_topology_text());
  std::string line, out;
  int kind = -1;
  bool header = true;
  while (std::getline(in, line)) {
    if (line.empty()) {
      header = false;
      kind = -1;
      continue;
    }
    if (header)
      continue;
    std::istringstream words(line);
    std::vector<int> f;
    int x = 0;
    while (words >> x)
      f.push_back(x);
    if (kind < 0) {
      kind = f.empty() ? -1 : f[0];
      continue;
    }
    if (kind >= RED_NUM_KINDS || f.size() < 2 || !ids[kind].count(f[1]))
      continue;
    out += std::to_string(kind) + ":";
    for (size_t i = 1; i < f.size(); i++)
      if (int(i) - 1 != mark_at[kind])
        (out += ' ') += std::to_string(f[i]);
    out += "\n";
  }
  return out;
}

class GblSdmPage : public GblModel {
protected:
  void SetUp() override
  {
    GblModel::SetUp();
    host_display = HostDisplayRecord{};
  }
  void TearDown() override
  {
    gbl_trdwn_sdmpage();
    GblModel::TearDown();
  }

  /// Reads the fixture model with no group at all; the shell flag as the reading command sets
  /// it.
  void load(const char *name)
  {
    const std::string path = std::string(GBL_GEOM_DIR) + "/" + name;
    FILE *fd = std::fopen(path.c_str(), "rb");
    ASSERT_NE(fd, nullptr) << path;
    const int ok = gbl_readgeom(fd);
    std::fclose(fd);
    ASSERT_EQ(ok, 1) << path << ": " << gbl_readgeom_fault();
    gbl_vldrcurr(CLR_EMPTY_DATABASE, 0, 0);
    gbl_vldrcurr(CLR_OPEN_MODEL, 0, 0);
    gbl_vldrcurr(gbl_chk_closemodel() == 1 ? CLR_SHELL_TOPOLOGY : SET_SHELL_TOPOLOGY, 0, 0);
    gas_InitGroup();
    gbl_page_selection.active_group_num = -1;
    gbl_bldup_sdmpage();
    red_setmodel(SDM_MODEL);
  }

  static GeoPoint xyz(Vertex *v)
  {
    return gbl_vertex_xyz(v);
  }
  static float d2(GeoPoint p, float x, float y, float z)
  {
    return (p.x - x) * (p.x - x) + (p.y - y) * (p.y - y) + (p.z - z) * (p.z - z);
  }
  static GeoPoint mid(Edge *e)
  {
    Vertex *a = nullptr, *b = nullptr;
    red_g_ve(e, &a, &b);
    const GeoPoint p = xyz(a), q = xyz(b);
    return GeoPoint{(p.x + q.x) / 2, (p.y + q.y) / 2, (p.z + q.z) / 2};
  }
  static GeoPoint centroid(Face *f)
  {
    int n = 0;
    red_g_nvf(f, &n);
    std::vector<Vertex *> v(static_cast<size_t>(n));
    red_g_vflist(f, v.data(), n);
    GeoPoint c{0, 0, 0};
    for (Vertex *x : v) {
      const GeoPoint p = xyz(x);
      c.x += p.x / float(n);
      c.y += p.y / float(n);
      c.z += p.z / float(n);
    }
    return c;
  }
  template <class T>
  static T *nearest(const std::vector<T *> &all, GeoPoint (*where)(T *), float x, float y, float z)
  {
    T *best = nullptr;
    float bd = 1e30f;
    for (T *t : all) {
      const float d = d2(where(t), x, y, z);
      if (d < bd) {
        bd = d;
        best = t;
      }
    }
    return best;
  }
  static Face *sdm_face_at(float x, float y, float z)
  {
    return nearest(red_hier_faces(SDM_MODEL), centroid, x, y, z);
  }
  static Edge *sdm_edge_at(float x, float y, float z)
  {
    return nearest(red_hier_edges(SDM_MODEL), mid, x, y, z);
  }
  static Vertex *sdm_vertex_at(float x, float y, float z)
  {
    return nearest(red_hier_vertices(SDM_MODEL), xyz, x, y, z);
  }
  /// The point of the subdomain face nearest to (x, y, z).
  static Map_pnt on(Face *f, float x, float y, float z)
  {
    float tol = 1e-3f;
    GeoPoint p{x, y, z};
    Map_pnt m{};
    EXPECT_EQ(gbl_i_clstpt_face(SDM, &tol, f, &p, &m, 0), 1) << x << " " << y << " " << z;
    m.c_tol = 1e-3f;
    m.vt = nullptr;
    return m;
  }
  /// The point at t along the subdomain edge from its first vertex.
  static EdgPnt along(Edge *e, float t)
  {
    Vertex *v1 = nullptr, *v2 = nullptr;
    red_g_ve(e, &v1, &v2);
    const GeoPoint p = xyz(v1), q = xyz(v2);
    return EdgPnt{e, SDM, p.x + t * (q.x - p.x), p.y + t * (q.y - p.y), p.z + t * (q.z - p.z), t};
  }
  /// The subdomain edge across the face whose centre is c, from a to b.
  Edge *across(GeoPoint c, GeoPoint a, GeoPoint b)
  {
    Face *f = sdm_face_at(c.x, c.y, c.z);
    Map_pnt pts[2] = {on(f, a.x, a.y, a.z), on(f, b.x, b.y, b.z)};
    Edge *e = nullptr;
    Face *nf = nullptr;
    EXPECT_EQ(GblAddDe(pts, &e, &nf), 1) << messages();
    return e;
  }
  /// The four vertical subdomain edges of the unit box split at height h.
  void split_verticals(float h)
  {
    for (GeoPoint c :
         {GeoPoint{0, 0, 0.5f}, GeoPoint{1, 0, 0.5f}, GeoPoint{1, 1, 0.5f}, GeoPoint{0, 1, 0.5f}}) {
      Edge *e = sdm_edge_at(c.x, c.y, c.z);
      ASSERT_NE(e, nullptr);
      Vertex *v1 = nullptr, *v2 = nullptr;
      red_g_ve(e, &v1, &v2);
      const float z0 = xyz(v1).z;
      EdgPnt ep = along(e, z0 < 0.5f ? h : 1 - h);
      ASSERT_EQ(gbl_spt_de(&ep), 1) << messages();
    }
  }
  static int flag(Gbl_message m)
  {
    return gbl_vldrcurr(m, 0, 0);
  }
  void all_sound(const char *step)
  {
    check(step);
    EXPECT_EQ(red_hier_report(), "") << step;
  }
  int regions(M_sub_type level)
  {
    return int(red_hier_regions(level).size());
  }
};

TEST_F(GblSdmPage, HooksSetTheSubdomainLevelAndTheGeometryFlagsGateThePage)
{
  gbl_vldrcurr(SET_EMPTY_DATABASE, 0, 0);
  EXPECT_EQ(gbl_avail_sdmpage(), 0);
  EXPECT_EQ(gbl_trdwn_sdmpage(), 1);
  gbl_vldrcurr(SET_HCHY_LEVEL, GEO, 0);
  gbl_bldup_sdmpage();
  EXPECT_EQ(flag(GET_HCHY_LEVEL), GEO) << "an empty model changes nothing";

  load("box.dat");
  EXPECT_EQ(flag(GET_HCHY_LEVEL), SDM);
  EXPECT_EQ(flag(GET_SURFTYPE), SDM);
  EXPECT_EQ(flag(GET_ACTIVE_PAGE), kGblSdmPage);
  EXPECT_EQ(host_display.last_dspobj, 1);
  EXPECT_EQ(gbl_avail_sdmpage(), 1);
  gbl_vldrcurr(SET_OPEN_MODEL, 0, 0);
  EXPECT_EQ(gbl_avail_sdmpage(), 0) << "a model being opened";
  gbl_vldrcurr(CLR_OPEN_MODEL, 0, 0);

  // A command entered from another page makes the subdomain level current again.
  gbl_vldrcurr(SET_ACTIVE_PAGE, kGblGeoPage, 0);
  gbl_vldrcurr(SET_HCHY_LEVEL, GEO, 0);
  gbl_bldup_sdmcmd();
  EXPECT_EQ(flag(GET_HCHY_LEVEL), SDM);
  EXPECT_EQ(flag(GET_ACTIVE_PAGE), kGblSdmPage);

  // A lone geometry vertex on a face is a dangling geometry edge: every option of the page
  // but "Add Vertex" (which the geometry page's predicate gates) is unavailable until it goes.
  red_setmodel(GEO_MODEL);
  Face *top = geo_face_at(0.5f, 0.5f, 1);
  float tol = 1e-3f;
  GeoPoint p{0.5f, 0.5f, 1};
  Map_pnt m{};
  ASSERT_EQ(gbl_i_clstpt_face(GEO, &tol, top, &p, &m, 0), 1);
  ASSERT_EQ(gbl_add_gvf(&m), 1) << messages();
  EXPECT_EQ(flag(TST_GEO_DNGEDGES), 1);
  EXPECT_EQ(gbl_avail_sdmpage(), 0);
  EXPECT_EQ(gbl_avail_geopage(), 1);
  VtData lone{geo_vertex_at(0.5f, 0.5f, 1), GEO};
  gblVtCollection c{1, &lone};
  ASSERT_EQ(gbl_del_gv(&c), 1) << messages();
  EXPECT_EQ(flag(TST_GEO_DNGEDGES), 0);
  EXPECT_EQ(gbl_avail_sdmpage(), 1);
  // The dangling-face flag of the geometry level gates it the same way.
  gbl_vldrcurr(SET_GEO_DNGFACES, 0, 0);
  EXPECT_EQ(gbl_avail_sdmpage(), 0);
  gbl_vldrcurr(CLR_GEO_DNGFACES, 0, 0);
  // The page's own flags do not.
  gbl_vldrcurr(SET_SDM_DNGEDGES, 0, 0);
  gbl_vldrcurr(SET_SDM_DNGFACES, 0, 0);
  EXPECT_EQ(gbl_avail_sdmpage(), 1);
}

// The tear-down on a box with a dangling subdomain edge, and on a plate (a dangling face) as a
// shell and as a solid: flags set, and a report for all but the dangling faces of the shell.
TEST_F(GblSdmPage, TheTearDownReportsExceptTheDanglingFacesOfAShell)
{
  struct Case {
    const char *file;
    bool lone_vertex; ///< a subdomain vertex alone on a face first
    bool shell;
    int status;
    const char *report;
    int sdm_edges, srg_edges, sdm_faces; ///< the flags after the tear-down
  };
  const Case cases[] = {
      {"box.dat", true, false, 0, "NOT_HOMOGFACES", 1, 0, 0},
      {"box.dat", false, false, 1, nullptr, 0, 0, 0},
      {"shell_plate.dat", false, true, 1, nullptr, 0, 0, 1},
      {"shell_plate.dat", false, false, 0, "NOT_HOMOGREGNS", 0, 0, 1},
  };
  for (const Case &k : cases) {
    SCOPED_TRACE(std::string(k.file) + (k.shell ? " shell" : "") +
                 (k.lone_vertex ? " vertex" : ""));
    reset();
    load(k.file);
    gbl_vldrcurr(k.shell ? SET_SHELL_TOPOLOGY : CLR_SHELL_TOPOLOGY, 0, 0);
    // Flags that the tear-down must set or clear, all set the other way first.
    gbl_vldrcurr(k.sdm_edges ? CLR_SDM_DNGEDGES : SET_SDM_DNGEDGES, 0, 0);
    gbl_vldrcurr(SET_SRG_DNGEDGES, 0, 0);
    gbl_vldrcurr(k.sdm_faces ? CLR_SDM_DNGFACES : SET_SDM_DNGFACES, 0, 0);
    if (k.lone_vertex) {
      Map_pnt pt = on(sdm_face_at(0.5f, 0.5f, 1), 0.5f, 0.5f, 1);
      ASSERT_EQ(gbl_add_dv(&pt), 1) << messages();
      // The subregion level was not checked: its flag stays as it was.
      gbl_vldrcurr(CLR_SRG_DNGEDGES, 0, 0);
    }
    clear_messages();
    gbl_vldrcurr(SET_HCHY_LEVEL, SDM, 0);
    red_setmodel(SDM_MODEL);
    EXPECT_EQ(gbl_trdwn_sdmpage(), k.status);
    if (k.report)
      EXPECT_TRUE(said(k.report)) << messages();
    else
      EXPECT_EQ(messages(), "");
    EXPECT_EQ(gbl_current_model(), red_hier_model(SDM_MODEL)) << "the caller's level kept";
    EXPECT_EQ(flag(TST_SDM_DNGEDGES), k.sdm_edges);
    EXPECT_EQ(flag(TST_SRG_DNGEDGES), k.srg_edges);
    // A shell answers 0 to the dangling-face test; the flag shows once it is a solid again.
    gbl_vldrcurr(CLR_SHELL_TOPOLOGY, 0, 0);
    EXPECT_EQ(flag(TST_SDM_DNGFACES), k.sdm_faces);
  }
}

TEST_F(GblSdmPage, AFaceFromVerticesUpdatesBothFlagsAndAVertexOnlyTheDanglingFaceFlag)
{
  load("box.dat");
  const std::string geo = geo_topology();
  const int sdm_regions = regions(SDM_MODEL), geo_regions = regions(GEO_MODEL);
  split_verticals(0.5f);
  all_sound("splits");
  std::vector<Vertex *> ring = {sdm_vertex_at(0, 0, 0.5f), sdm_vertex_at(1, 0, 0.5f),
                                sdm_vertex_at(1, 1, 0.5f), sdm_vertex_at(0, 1, 0.5f)};
  for (Vertex *v : ring)
    ASSERT_LT(d2(xyz(v), xyz(v).x, xyz(v).y, 0.5f), 1e-8f);

  // The face closes two subdomains: both flags, set before, are cleared.
  gbl_vldrcurr(SET_SDM_DNGEDGES, 0, 0);
  gbl_vldrcurr(SET_SDM_DNGFACES, 0, 0);
  std::vector<int> found_v(4, 1), found_e(4, 0);
  std::vector<VtxPnt> corners;
  for (Vertex *v : ring)
    corners.push_back(VtxPnt{v, SDM, xyz(v).x, xyz(v).y, xyz(v).z});
  IntrFcBdyDsc dsc{};
  dsc.f_type = SDM;
  dsc.geo_type = 1;
  dsc.n_verts = dsc.n_corners = dsc.n_found_v = 4;
  dsc.n_found_e = 0;
  dsc.v_list = ring.data();
  std::vector<Edge *> no_edges(4, nullptr);
  dsc.e_list = no_edges.data();
  dsc.found_vert = found_v.data();
  dsc.found_edge = found_e.data();
  dsc.v_corners = corners.data();
  ASSERT_EQ(gbl_add_dfv(&dsc), 1) << messages();
  all_sound("face from vertices");
  EXPECT_EQ(flag(TST_SDM_DNGEDGES), 0);
  EXPECT_EQ(flag(TST_SDM_DNGFACES), 0);
  EXPECT_EQ(regions(SDM_MODEL), sdm_regions + 1);
  EXPECT_EQ(regions(GEO_MODEL), geo_regions);
  EXPECT_EQ(red_text_diff(geo, geo_topology()), "");

  // A lone vertex on the top face makes the faces inhomogeneous, yet only the dangling-face
  // flag follows the vertex.
  gbl_vldrcurr(CLR_SDM_DNGEDGES, 0, 0);
  gbl_vldrcurr(SET_SDM_DNGFACES, 0, 0);
  Map_pnt pt = on(sdm_face_at(0.5f, 0.5f, 1), 0.4f, 0.6f, 1);
  ASSERT_EQ(gbl_add_dv(&pt), 1) << messages();
  EXPECT_EQ(flag(TST_SDM_DNGFACES), 0);
  EXPECT_EQ(flag(TST_SDM_DNGEDGES), 0);
  EXPECT_EQ(gbl_chk_homogfaces(SDM), 0);
  all_sound("vertex");
  // "N vertex to Face": the first entry only chose the face; one pick alone adds nothing.
  const int vertices = count(SDM, VERTEX);
  std::vector<Map_pnt> picks = {on(sdm_face_at(0.5f, 0.5f, 0), 0.5f, 0.5f, 0),
                                on(sdm_face_at(0.5f, 0.5f, 0), 0.3f, 0.6f, 0)};
  gblPtCollection only_face{1, picks.data()};
  EXPECT_EQ(gbl_add_ndv(&only_face), 0);
  EXPECT_EQ(count(SDM, VERTEX), vertices);
  gblPtCollection face_and_one{2, picks.data()};
  ASSERT_EQ(gbl_add_ndv(&face_and_one), 1) << messages();
  EXPECT_EQ(count(SDM, VERTEX), vertices + 1);
  VtData second{sdm_vertex_at(0.3f, 0.6f, 0), SDM};
  gblVtCollection gone{1, &second};
  ASSERT_EQ(gbl_del_dv(&gone), 1) << messages();
  // Deleting it runs the dangling-edge update: clear again.
  gbl_vldrcurr(SET_SDM_DNGEDGES, 0, 0);
  VtData v{sdm_vertex_at(0.4f, 0.6f, 1), SDM};
  gblVtCollection c{1, &v};
  ASSERT_EQ(gbl_del_dv(&c), 1) << messages();
  EXPECT_EQ(flag(TST_SDM_DNGEDGES), 0);
  all_sound("vertex deleted");
  EXPECT_EQ(red_text_diff(geo, geo_topology()), "");
}

// Deletions on the subdomain level: groups (of geometry entities) are never touched; a refused
// vertex stops the vertex deletion, a refused edge does not stop the edge deletion.
TEST_F(GblSdmPage, DeletionsLeaveEveryGroupUnchanged)
{
  load("box.dat");
  red_setmodel(GEO_MODEL);
  gbl_new_group();
  Face *top = geo_face_at(0.5f, 0.5f, 1);
  FaceData fd{top, GEO};
  EdgeData ed[2] = {{geo_edge_at(0.5f, 0, 1), GEO}, {geo_edge_at(0, 0.5f, 1), GEO}};
  VtData vd{geo_vertex_at(0, 0, 1), GEO};
  gblFaceCollection fc{1, &fd};
  gblEdgeCollection ec{2, ed};
  gblVtCollection vc{1, &vd};
  gbl_add_face_group(&fc);
  gbl_add_edge_group(&ec);
  gbl_add_vert_group(&vc);
  auto group_text = [] {
    gasGroup g{};
    if (!gas_GetGroup(gbl_page_selection.active_group_num, &g) || !g.handle)
      return std::string("<none>");
    std::string s;
    for (int i = 0; i < g.handle->num_face; i++)
      (s += 'F') += std::to_string(g.handle->faces[i]->cnt);
    for (int i = 0; i < g.handle->num_edge; i++)
      (s += 'E') += std::to_string(g.handle->edges[i]->cnt);
    for (int i = 0; i < g.handle->num_vert; i++)
      (s += 'V') += std::to_string(g.handle->verts[i]->cnt);
    return s;
  };
  const std::string before = group_text();
  ASSERT_EQ(before.substr(0, 1), "F");
  const int sdm_v0 = count(SDM, VERTEX), sdm_e0 = count(SDM, EDGE);

  // An edge across the top and a lone vertex beside it, on the subdomain level.
  red_setmodel(SDM_MODEL);
  Edge *cut = across({0.5f, 0.5f, 1}, {0.3f, 0, 1}, {0.3f, 1, 1});
  ASSERT_NE(cut, nullptr);
  Map_pnt pt = on(sdm_face_at(0.8f, 0.5f, 1), 0.8f, 0.5f, 1);
  ASSERT_EQ(gbl_add_dv(&pt), 1) << messages();
  all_sound("added");

  // The subdomain copy of a geometry edge is refused; the loop goes on to the edge added.
  EdgeData sdm_edges[2] = {{sdm_edge_at(1, 0.5f, 1), SDM}, {cut, SDM}};
  gblEdgeCollection sec{2, sdm_edges};
  clear_messages();
  EXPECT_EQ(gbl_del_de(&sec), 0);
  EXPECT_TRUE(said("An edge could not be deleted. ")) << messages();
  EXPECT_LE(cut->cnt, 0) << "the added edge went";
  all_sound("edges deleted");
  EXPECT_EQ(group_text(), before);

  // The copy of a geometry corner is refused and stops the deletion: the lone vertex after it
  // stays until it is asked for alone.
  Vertex *lone = sdm_vertex_at(0.8f, 0.5f, 1);
  VtData sdm_vts[2] = {{sdm_vertex_at(0, 0, 1), SDM}, {lone, SDM}};
  gblVtCollection svc{2, sdm_vts};
  clear_messages();
  EXPECT_EQ(gbl_del_dv(&svc), 0);
  EXPECT_TRUE(said("A vertex could not be deleted. ")) << messages();
  EXPECT_GT(lone->cnt, 0);
  gblVtCollection just_lone{1, &sdm_vts[1]};
  EXPECT_EQ(gbl_del_dv(&just_lone), 1) << messages();
  all_sound("vertex deleted");
  EXPECT_EQ(group_text(), before);
  // The vertices that split the top's edges for the added edge went with it.
  EXPECT_EQ(count(SDM, EDGE), sdm_e0);
  EXPECT_EQ(count(SDM, VERTEX), sdm_v0);
}

TEST_F(GblSdmPage, EdgesAreSplitAndJoinedOnTheSubdomainLevelOnly)
{
  load("box.dat");
  const std::string geo = geo_topology();
  const int v0 = count(SDM, VERTEX), e0 = count(SDM, EDGE);
  Edge *e = sdm_edge_at(0.5f, 0, 0);
  // A thousandth of the length from an end: the command refuses, the service splits.
  EdgPnt near_end = along(e, 0.0005f);
  clear_messages();
  EXPECT_EQ(gbl_spt_de(&near_end), 0);
  EXPECT_TRUE(said("SPLIT_PT_CLS_V")) << messages();
  EXPECT_EQ(count(SDM, VERTEX), v0);
  ASSERT_EQ(GblSptDe(&near_end), 1) << messages();
  all_sound("split near the end");
  EXPECT_EQ(count(SDM, VERTEX), v0 + 1);
  EdgPnt whole{sdm_edge_at(0.5f, 0, 0), SDM, 0, 0, 0, 0};
  ASSERT_EQ(GblUnsptDe(&whole), 1) << messages();
  all_sound("joined");
  EXPECT_EQ(count(SDM, VERTEX), v0);
  EXPECT_EQ(count(SDM, EDGE), e0);

  // The command's split and join at the middle, each rebuilding the subdomain display.
  host_display = HostDisplayRecord{};
  EdgPnt middle = along(sdm_edge_at(0.5f, 0, 0), 0.5f);
  ASSERT_EQ(gbl_spt_de(&middle), 1) << messages();
  EXPECT_EQ(count(SDM, EDGE), e0 + 1);
  EXPECT_EQ(count(SRG, EDGE), count(SDM, EDGE)) << "carried down";
  EdgPnt half{sdm_edge_at(0.25f, 0, 0), SDM, 0, 0, 0, 0};
  ASSERT_EQ(gbl_unspt_de(&half), 1) << messages();
  EXPECT_EQ(host_display.dspobj_builds, 2);
  EXPECT_EQ(host_display.last_dspobj, 1);
  EXPECT_EQ(count(SDM, EDGE), e0);

  // A vertex asked for near an edge splits it; near a vertex it is that vertex.
  struct Case {
    GeoPoint at;
    const char *said;
    int vertices;
  };
  const Case cases[] = {
      {{0.5f, 0.00001f, 0}, "Splitting edge to add vertex. ", v0 + 1},
      {{0.00001f, 0.00001f, 0}, "Vertex already exists. ", v0 + 1},
  };
  for (const Case &k : cases) {
    SCOPED_TRACE(k.said);
    Map_pnt pt = on(sdm_face_at(0.5f, 0.5f, 0), k.at.x, k.at.y, k.at.z);
    clear_messages();
    ASSERT_EQ(gbl_add_dv(&pt), 1) << messages();
    EXPECT_TRUE(said(k.said)) << messages();
    EXPECT_EQ(count(SDM, VERTEX), k.vertices);
    all_sound(k.said);
  }
  EXPECT_EQ(red_text_diff(geo, geo_topology()), "");
}

// Four subdomain edges across the sides of the box at half height and the face from their
// chain: the box is two subdomains (and two regions on every level below), the geometry level's
// topology as it was; deleting the face joins them again.
TEST_F(GblSdmPage, AFaceFromEdgesCutsTheBoxOnTheSubdomainLevelOnly)
{
  load("box.dat");
  const std::string geo = geo_topology();
  int before[5];
  for (int lv = GEO; lv <= MSH; lv++)
    before[lv] = regions(static_cast<M_sub_type>(lv + 1));
  const float h = 0.5f;
  split_verticals(h);
  std::vector<Edge *> ring = {
      across({0.5f, 0, h}, {0, 0, h}, {1, 0, h}), across({1, 0.5f, h}, {1, 0, h}, {1, 1, h}),
      across({0.5f, 1, h}, {1, 1, h}, {0, 1, h}), across({0, 0.5f, h}, {0, 1, h}, {0, 0, h})};
  std::vector<EdgeData> chain;
  for (Edge *e : ring) {
    ASSERT_NE(e, nullptr);
    chain.push_back({e, SDM});
  }
  all_sound("ring");
  std::vector<VtData> corners = {{sdm_vertex_at(0, 0, h), SDM},
                                 {sdm_vertex_at(1, 0, h), SDM},
                                 {sdm_vertex_at(1, 1, h), SDM},
                                 {sdm_vertex_at(0, 1, h), SDM}};

  // A chain whose second edge does not continue the first is refused and changes nothing.
  std::vector<EdgeData> broken = {chain[0], chain[2], chain[1], chain[3]};
  CreateFaceDsc bad{RegData{nullptr, SDM}, 4, broken.data(), corners[0].vt, 4, corners.data(), 0};
  const std::string all_levels = red_hier_snapshot();
  clear_messages();
  EXPECT_EQ(gbl_add_dfe(&bad), 0);
  EXPECT_TRUE(said("Vertex list not consistent")) << messages();
  EXPECT_TRUE(said("Failed creating new face")) << messages();
  EXPECT_EQ(red_text_diff(all_levels, red_hier_snapshot()), "");

  // Started at the second corner: the slots turn so that the first corner leads.
  std::vector<EdgeData> from_second = {chain[1], chain[2], chain[3], chain[0]};
  CreateFaceDsc dsc{RegData{nullptr, SDM}, 4, from_second.data(), corners[1].vt, 4,
                    corners.data(),        0};
  gbl_vldrcurr(SET_SDM_DNGFACES, 0, 0);
  ASSERT_EQ(gbl_add_dfe(&dsc), 1) << messages();
  all_sound("cut");
  EXPECT_EQ(flag(TST_SDM_DNGFACES), 0);
  EXPECT_EQ(regions(GEO_MODEL), before[GEO]);
  for (int lv = SDM; lv <= MSH; lv++)
    EXPECT_EQ(regions(static_cast<M_sub_type>(lv + 1)), before[lv] + 1) << lv;
  EXPECT_EQ(red_text_diff(geo, geo_topology()), "");

  // The cut face picked and deleted: one subdomain again.
  Map_pnt pick = on(sdm_face_at(0.5f, 0.5f, h), 0.5f, 0.5f, h);
  ASSERT_EQ(gbl_del_df(&pick), 1) << messages();
  all_sound("cut deleted");
  EXPECT_EQ(regions(SDM_MODEL), before[SDM]);
  EXPECT_EQ(red_text_diff(geo, geo_topology()), "");
  // A face of the geometry's boundary is refused and nothing changes.
  Map_pnt side = on(sdm_face_at(0.5f, 0.5f, 0), 0.5f, 0.5f, 0);
  const std::string kept = red_hier_snapshot();
  EXPECT_EQ(gbl_del_df(&side), 0);
  EXPECT_EQ(red_text_diff(kept, red_hier_snapshot()), "");
}

TEST_F(GblSdmPage, TheUnboundServicesMakeSubdomainEdges)
{
  load("box.dat");
  const std::string geo = geo_topology();
  // Two points on one face: an edge across it.
  Face *bottom = sdm_face_at(0.5f, 0.5f, 0);
  std::vector<Map_pnt> on_face = {on(bottom, 0.3f, 0.3f, 0), on(bottom, 0.7f, 0.6f, 0)};
  CreateEdgeDsc a{RegData{nullptr, SDM}, 2, on_face.data()};
  float tol = 1e-4f;
  Edge *e = nullptr;
  clear_messages();
  ASSERT_EQ(GblSdmCreateNewEdge(&a, &tol, &e), 1) << messages();
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->eeu_ptr->upptr, LOOPUSE);
  EXPECT_TRUE(said("Point near existing face, but no vertex exists.")) << messages();
  all_sound("edge on a face");
  // Its two vertices are joined by it: the service hands it back rather than a second edge.
  Vertex *v0 = sdm_vertex_at(0.3f, 0.3f, 0), *v1 = sdm_vertex_at(0.7f, 0.6f, 0);
  Edge *found = nullptr;
  EXPECT_EQ(gbl_sdm_EdgeBtwnVtsOnFace(v1, v0, &found), 1);
  EXPECT_EQ(found, e);
  const int edges = count(SDM, EDGE);
  Edge *again = nullptr;
  ASSERT_EQ(gbl_sdm_EdgeOnFace(v0, v1, &tol, &again), 1);
  EXPECT_EQ(again, e);
  EXPECT_EQ(count(SDM, EDGE), edges);
  // Between one of them and a corner of the same face a new edge is made across it.
  Vertex *corner = sdm_vertex_at(1, 1, 0);
  ASSERT_EQ(gbl_sdm_EdgeBtwnVtsOnFace(v1, corner, &found), 0);
  ASSERT_EQ(gbl_sdm_EdgeOnFace(v1, corner, &tol, &again), 1) << messages();
  EXPECT_EQ(count(SDM, EDGE), edges + 1);
  all_sound("edge to a corner");
  // Vertices of no common face: nothing.
  EXPECT_EQ(gbl_sdm_EdgeOnFace(v0, sdm_vertex_at(1, 1, 1), &tol, &again), 0);

  // A wire edge through the inside of the box, from a point on an edge (which is split).
  std::vector<Map_pnt> inside(2, Map_pnt{});
  const GeoPoint at[2] = {{0.5f, 0.00001f, 1}, {0.5f, 0.5f, 0.5f}};
  for (int i = 0; i < 2; i++) {
    inside[size_t(i)].f_type = SDM;
    inside[size_t(i)].x = at[i].x;
    inside[size_t(i)].y = at[i].y;
    inside[size_t(i)].z = at[i].z;
  }
  CreateEdgeDsc w{RegData{nullptr, SDM}, 2, inside.data()};
  clear_messages();
  Edge *wire = nullptr;
  ASSERT_EQ(GblSdmCreateNewEdge(&w, &tol, &wire), 1) << messages();
  EXPECT_TRUE(said("Automatically adding a vertex to the edge.")) << messages();
  ASSERT_NE(wire, nullptr);
  EXPECT_EQ(wire->eeu_ptr->upptr, SHELL);
  all_sound("wire edge");
  EXPECT_EQ(red_text_diff(geo, geo_topology()), "");
  // End points closer than the tolerance: refused.
  std::vector<Map_pnt> close = {inside[1], inside[1]};
  CreateEdgeDsc c{RegData{nullptr, SDM}, 2, close.data()};
  clear_messages();
  EXPECT_EQ(GblSdmCreateNewEdge(&c, &tol, &wire), 0);
  EXPECT_TRUE(said("End points too close together - no edge added")) << messages();
}

TEST_F(GblSdmPage, AnEdgeIsSplitAtThePointsOfAFileAndTheNormalShowsUntilFinish)
{
  load("box.dat");
  const std::string path = "/tmp/gbl_sdmpage_pts_" + std::to_string(getpid()) + ".txt";
  FILE *out = std::fopen(path.c_str(), "w");
  ASSERT_NE(out, nullptr);
  std::fputs("0.25 0 0\n0.75 0 0\n0.0001 0 0\n", out);
  std::fclose(out);
  const std::string geo = geo_topology();
  const int v0 = count(SDM, VERTEX);
  host_prompt_preset(path.c_str());
  EdgPnt ep = along(sdm_edge_at(0.5f, 0, 0), 0.5f);
  clear_messages();
  EXPECT_EQ(gbl_add_ndv_edge(&ep), 1) << messages();
  host_prompt_preset(nullptr);
  unlink(path.c_str());
  // Two splits; the point at the corner is refused as too close.
  EXPECT_EQ(count(SDM, VERTEX), v0 + 2);
  EXPECT_TRUE(said("SPLIT_PT_CLS_V")) << messages();
  all_sound("splits from a file");
  EXPECT_EQ(red_text_diff(geo, geo_topology()), "");

  // The normal of a face: one segment shown with a Finish button, which removes both.
  int window = 0;
  TdgCtxPtr saved = ctx;
  ctx = reinterpret_cast<TdgCtxPtr>(&window);
  Map_pnt pick = on(sdm_face_at(0.5f, 0.5f, 1), 0.5f, 0.5f, 1);
  ASSERT_EQ(gbl_norm_df(&pick), 1);
  ASSERT_EQ(gbl_norm_df(&pick), 1) << "a second normal replaces the first";
  EXPECT_EQ(host_display.live_segments, 1);
  EXPECT_EQ(host_display.visible, 1);
  EXPECT_EQ(host_display.live_finish, 1);
  EXPECT_EQ(host_PressFinish(), 1);
  EXPECT_EQ(host_display.live_segments, 0);
  EXPECT_EQ(host_display.live_finish, 0);
  // The page's tear-down takes a shown normal away too.
  ASSERT_EQ(gbl_norm_df(&pick), 1);
  gbl_trdwn_sdmpage();
  EXPECT_EQ(host_display.live_segments, 0);
  EXPECT_EQ(host_display.live_finish, 0);
  ctx = saved;
}

// An end of a new subdomain edge at a vertex with a crack mate stays at that vertex, and the
// pair is printed.
TEST_F(GblSdmPage, AnEdgeEndingAtACrackMateVertexKeepsThatVertex)
{
  load("cracked_box.dat");
  Vertex *paired = nullptr;
  for (Vertex *v : red_hier_vertices(SDM_MODEL))
    if (!paired && sas_VtHasMate(v) && sas_GetMateVt(v))
      paired = v;
  ASSERT_NE(paired, nullptr) << "a subdomain vertex of the crack mouth";
  const GeoPoint at = xyz(paired);
  std::vector<Map_pnt> pts(2, Map_pnt{});
  const GeoPoint ends[2] = {{0.5f, 0.75f, 0.75f}, at};
  for (int i = 0; i < 2; i++) {
    pts[size_t(i)].f_type = SDM;
    pts[size_t(i)].x = ends[i].x;
    pts[size_t(i)].y = ends[i].y;
    pts[size_t(i)].z = ends[i].z;
  }
  CreateEdgeDsc d{RegData{nullptr, SDM}, 2, pts.data()};
  float tol = 1e-4f;
  Edge *e = nullptr;
  testing::internal::CaptureStdout();
  const int ok = GblSdmCreateNewEdge(&d, &tol, &e);
  const std::string out = testing::internal::GetCapturedStdout();
  ASSERT_EQ(ok, 1) << messages();
  // The vertex the point was found at, of the pair at that place, is the end.
  int cnt = 0, mate_cnt = 0;
  const size_t at_line = out.find("SDM mate vertex found: ");
  ASSERT_NE(at_line, std::string::npos) << out;
  ASSERT_EQ(std::sscanf(out.c_str() + at_line, "SDM mate vertex found: cnt=%d and mate_cnt=%d",
                        &cnt, &mate_cnt),
            2)
      << out;
  const std::set<int> pair = {paired->cnt, sas_GetMateVt(paired)->cnt};
  EXPECT_EQ(pair, (std::set<int>{cnt, mate_cnt}));
  Vertex *v0 = nullptr, *v1 = nullptr;
  red_g_ve(e, &v0, &v1);
  EXPECT_TRUE(v0->cnt == cnt || v1->cnt == cnt);
  EXPECT_FALSE(v0->cnt == mate_cnt || v1->cnt == mate_cnt);
  all_sound("edge to a mate vertex");
}

} // namespace
