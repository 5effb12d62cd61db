// The crack-front subvolume builder on the unit cube with a through crack (both front ends on
// the surface) and with an embedded penny (a closed front): the tube's faces, tags and flags,
// its swept mesh of wedges and bricks, its deletion, the station counts and the refusals that
// leave the model as it was; and on cracks whose front edges share one crack face (a surface
// crack, an embedded crack of one or two faces), the faces cut behind every front edge.
#include "Gbl/gbl_crkfrtreg.h"
#include "Gbl/gbl_crkfrtreg_int.h"

#include "CrkObj/crk_threed.h"
#include "Elc/elc_defs.h"
#include "Gas/gas_crk.h"
#include "Gbl/gbl_autorun.h"
#include "Gbl/gbl_crkncl.h"
#include "Gbl/gbl_fem.h"
#include "Gbl/gbl_int.h"
#include "Gbl/gbl_msh.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Gbl/test/gbl_tul_fixture.h"
#include "Host/host_crk_dialogs.h"
#include "Msh/test/msh_vol_fixture.h"
#include "Odcp/odc_object.h"
#include "Red/red_addmanif.h"
#include "Red/red_adj.h"
#include "Red/red_collect.h"
#include "Red/test/red_check.h"
#include "Red/test/red_hier_fixture.h"
#include "Red/test/red_refined_fixture.h"
#include "Red/test/red_region_fixture.h"
#include "Sas/sas_config.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_sgquery.h"
#include "Utl/lst.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

class GblTubeBuild : public ::GblTul {
protected:
  // The crack classes read the cracks of a model file, as in the program.
  void SetUp() override
  {
    static bool started = false;
    if (!started) {
      gbl_vldrinit();
      started = true;
    }
    GblTul::SetUp();
    host_crk_dialogs_accept(1);
  }
  void TearDown() override
  {
    host_crk_dialogs_accept(1);
    GblTul::TearDown();
  }
};

// The first crack of the model and the first edge of its first front.
bool
first_front(OdcObject *crk, CrkObjEdgeDsc *dsc)
{
  if (gas_GetCRK(gas_GetFirst(), crk) != gasTrue)
    return false;
  Edge *e = nullptr;
  OdcSendMsg(*crk, "getFrontEdge", OdcPtrToArg(&e), 0, 0, 0, 0, 0);
  Vertex *t0 = nullptr, *t1 = nullptr;
  OdcSendMsg(*crk, "getTipVertices", 0, OdcPtrToArg(&t0), OdcPtrToArg(&t1), 0, 0, 0);
  *dsc = CrkObjEdgeDsc{long(*crk), e, t0};
  return e != nullptr;
}

// The penny of radius 0.2 at the centre of the unit cube, in the plane z = 0.5.
bool
penny_model()
{
  std::string text = gbl_tul_block_file(RedBlock::Cube);
  text.insert(text.rfind("END"),
              "penny 10\n0.5 0.5 0.5\n0.7 0.5 0.5\n0.5 0.7 0.5\n0.3 0.5 0.5\n0.5 0.3 0.5\n");
  std::string out;
  if (gbl_tul_read_geom(text, &out) != 1)
    return false;
  gbl_vldrcurr(CLR_EMPTY_DATABASE, 0, 0);
  return true;
}

// The GEO face on the plane coordinate[axis] = value whose vertex box holds the point.
Face *
geo_face_at(int axis, float value, GeoPoint at)
{
  for (Face *f : red_hier_faces(GEO_MODEL)) {
    int n = 0;
    red_g_nvf(f, &n);
    std::vector<Vertex *> v(static_cast<size_t>(n));
    red_g_vflist(f, v.data(), n);
    bool on = n > 0;
    GeoPoint lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    for (Vertex *x : v) {
      const GeoPoint p = gbl_vertex_xyz(x);
      const float c = axis == 0 ? p.x : axis == 1 ? p.y : p.z;
      on = on && std::fabs(c - value) < 1e-4f;
      lo = {std::fmin(lo.x, p.x), std::fmin(lo.y, p.y), std::fmin(lo.z, p.z)};
      hi = {std::fmax(hi.x, p.x), std::fmax(hi.y, p.y), std::fmax(hi.z, p.z)};
    }
    const float e = 1e-4f;
    if (on && at.x > lo.x - e && at.x < hi.x + e && at.y > lo.y - e && at.y < hi.y + e &&
        at.z > lo.z - e && at.z < hi.z + e)
      return f;
  }
  return nullptr;
}

int
edge_on(int axis, float value, GeoPoint p, GeoPoint q)
{
  red_setmodel(GEO_MODEL);
  Face *f = geo_face_at(axis, value, {(p.x + q.x) / 2, (p.y + q.y) / 2, (p.z + q.z) / 2});
  if (!f)
    return 0;
  Map_pnt ends[2] = {red_face_point(f, p.x, p.y, p.z, 1e-3f),
                     red_face_point(f, q.x, q.y, q.z, 1e-3f)};
  ends[0].face = ends[1].face = f;
  Edge *e = nullptr;
  Face *cut = nullptr;
  return red_a_ge(ends, &e, &cut);
}

// A through crack in the plane y = 0.5 of the unit cube from x = x0 to x = x1, cut into the top
// and the bottom: from the side x = 0 (x0 = 0) its mouth lies on that side and its one front is
// the straight edge x = x1, y = 0.5; inside, both of its straight sides are fronts.
bool
through_crack(float x0, float x1)
{
  std::string out;
  if (gbl_tul_read_geom(gbl_tul_block_file(RedBlock::Cube), &out) != 1)
    return false;
  gbl_vldrcurr(CLR_EMPTY_DATABASE, 0, 0);
  const GeoPoint m0{x0, 0.5f, 0}, m1{x0, 0.5f, 1}, t0{x1, 0.5f, 0}, t1{x1, 0.5f, 1};
  if ((x0 == 0 && edge_on(0, 0, m0, m1) != 1) || edge_on(2, 1, m1, t1) != 1 ||
      edge_on(2, 0, m0, t0) != 1)
    return false;
  Face *f = nullptr;
  std::vector<float> corners;
  for (const GeoPoint &p : {m0, t0, t1, m1})
    corners.insert(corners.end(), {p.x, p.y, p.z});
  if (red_plane_quad_add(GEO_MODEL, corners, &f) != 1 || !f)
    return false;
  FaceData fd{f, GEO};
  gblFaceCollection col{1, &fd};
  return gbl_new_3Dcrk(&col) == 1;
}

bool
through_model()
{
  return through_crack(0, 0.5f);
}

bool
centre_crack_model()
{
  return through_crack(0.3f, 0.7f);
}

intptr_t
geo_face_value(Face *f, Sas_message m)
{
  return reinterpret_cast<intptr_t>(sas_geo_face(m, red_hier_arg(f->a_ptr), 0, 0, 0));
}

// Geometry faces with the template flag and the crack's number.
int
tube_faces(int crk_num)
{
  int n = 0;
  for (Face *f : red_hier_faces(GEO_MODEL))
    n += geo_face_value(f, GET_TMPL) == 1 && geo_face_value(f, GET_CRKNUM) == crk_num;
  return n;
}

int
template_regions()
{
  int n = 0;
  for (Region *r : red_hier_regions(GEO_MODEL))
    n += r->a_ptr &&
         reinterpret_cast<intptr_t>(sas_geo_region(GET_TMPL, red_hier_arg(r->a_ptr), 0, 0, 0)) == 1;
  return n;
}

float
front_length(OdcObject crk)
{
  lstHandle l = nullptr;
  OdcSendMsg(crk, "getFrontELST", 0, OdcPtrToArg(&l), 0, 0, 0, 0);
  float sum = 0;
  for (lstPos p = l ? lstFIRST(l) : nullptr; p && p != lstEND(l); p = lstNEXT(l, p)) {
    lstPtr d = nullptr;
    lstRETRIEVE(l, p, &d);
    sum += segLength(*reinterpret_cast<Edge **>(d));
  }
  return sum;
}

int
front_edges(OdcObject crk)
{
  int n = 0;
  OdcSendMsg(crk, "getNumCrkFrntEdges", 0, OdcPtrToArg(&n), 0, 0, 0, 0);
  return n;
}

struct Sweep {
  int wedges = 0, bricks = 0, other = 0;
  std::string faults;
};

Sweep
swept_elements()
{
  Sweep s;
  for (Region *r : mshvol::inner_regions()) {
    if (!mshvol::volume_meshed(r))
      continue;
    const mshvol::VolumeReport rep = mshvol::check_volume(r);
    s.wedges += rep.wedges;
    s.bricks += rep.hexes;
    s.other += rep.elems - rep.wedges - rep.hexes;
    s.faults += rep.fault();
  }
  return s;
}

// Every front of either kind gets its tube: eight parallel faces per front edge with the
// crack's number and the template flag (and the sixteen disc faces inside a closed front), a
// template region, the front-region flag, and a sweep of eight wedges and eight bricks per
// station interval. Deleting the subvolume leaves a sound model without any of it.
TEST_F(GblTubeBuild, ThroughAndEmbeddedFrontsGetTheirTubes)
{
  struct Case {
    const char *name;
    bool (*build)();
    float radius;
    int chop;
    bool closed;
  };
  // A chop of k station intervals at each end stops the tube inside the solid, closed by two
  // discs of its own, as the closed front's tube is.
  const Case cases[] = {{"through", through_model, 0.1f, 0, false},
                        {"through chopped by 1", through_model, 0.05f, 1, false},
                        {"through chopped by 2", through_model, 0.05f, 2, false},
                        {"penny", penny_model, 0.04f, 0, true}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    ASSERT_TRUE(c.build());
    OdcObject crk = 0;
    CrkObjEdgeDsc dsc{};
    ASSERT_TRUE(first_front(&crk, &dsc));
    ASSERT_EQ(OdcSendMsg(crk, "closedFront", 0, 0, 0, 0, 0, 0), c.closed ? 1u : 0u);
    const int crk_num = int(reinterpret_cast<intptr_t>(
        sas_geo_edge(GET_CRKNUM, red_hier_arg(dsc.frt_edge->a_ptr), 0, 0, 0)));
    const int n_edges = front_edges(crk);
    const int stations = gbl_crkfrt_station_count(front_length(crk), c.radius);
    const size_t regions_before = red_hier_regions(GEO_MODEL).size();
    float r = c.radius;
    int n = 0, chop = c.chop;
    testing::internal::CaptureStdout();
    const int ok = gbl_add_crkfrtreg_auto(&dsc, &r, &n, &chop);
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_EQ(ok, 1) << out;
    EXPECT_EQ(r, c.radius) << "the caller's values are only read";
    EXPECT_EQ(chop, c.chop);
    const int intervals = stations - 1 - 2 * c.chop;
    EXPECT_EQ(red_check_report(), "");
    EXPECT_EQ(red_hier_report(), "");
    EXPECT_EQ(tube_faces(crk_num), 8 * n_edges + (c.closed || c.chop ? 16 : 0));
    EXPECT_GE(template_regions(), 1);
    EXPECT_GT(red_hier_regions(GEO_MODEL).size(), regions_before);
    EXPECT_EQ(OdcSendMsg(crk, "getFrontRegionFlag", 0, 0, 0, 0, 0, 0), 2u);
    const Sweep s = swept_elements();
    EXPECT_EQ(s.faults, "");
    EXPECT_EQ(s.wedges, 8 * intervals);
    EXPECT_EQ(s.bricks, 8 * intervals);
    EXPECT_EQ(s.other, 0);

    ASSERT_TRUE(first_front(&crk, &dsc));
    testing::internal::CaptureStdout();
    EXPECT_EQ(gbl_del_crkfrtreg(&dsc), 1);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(red_check_report(), "");
    EXPECT_EQ(red_hier_report(), "");
    EXPECT_EQ(tube_faces(crk_num), 0);
  }
}

// A surface crack whose whole crack is one face behind an open front of several edges, as a
// user draws it: the face is cut into a strip one tube radius deep behind the front and the
// strip cut across at the front vertices, so that every front edge has a four-sided face of its
// own on both crack sides; the tube is swept along the whole front, eight wedges and eight
// bricks per station interval; deleting it leaves a sound model.
TEST_F(GblTubeBuild, FrontEdgesSharingOneCrackFaceGetFacesOfTheirOwn)
{
  for (int sides : {3, 8}) {
    SCOPED_TRACE(std::to_string(sides) + " front edges");
    restart();
    std::string out;
    ASSERT_EQ(gbl_tul_read_geom(gbl_tul_surface_crack_file(5, sides), &out), 1) << out;
    gbl_vldrcurr(CLR_EMPTY_DATABASE, 0, 0);
    OdcObject crk = 0;
    CrkObjEdgeDsc dsc{};
    ASSERT_TRUE(first_front(&crk, &dsc));
    ASSERT_EQ(front_edges(crk), sides);
    const int crk_num = int(reinterpret_cast<intptr_t>(
        sas_geo_edge(GET_CRKNUM, red_hier_arg(dsc.frt_edge->a_ptr), 0, 0, 0)));
    float r = 0.2f;
    int n = 0, chop = 0;
    testing::internal::CaptureStdout();
    const int ok = gbl_add_crkfrtreg_auto(&dsc, &r, &n, &chop);
    out = testing::internal::GetCapturedStdout();
    ASSERT_EQ(ok, 1) << out;
    EXPECT_EQ(red_check_report(), "");
    EXPECT_EQ(red_hier_report(), "");
    lstHandle l = nullptr;
    OdcSendMsg(crk, "getFrontELST", 0, OdcPtrToArg(&l), 0, 0, 0, 0);
    int checked = 0;
    for (lstPos p = l ? lstFIRST(l) : nullptr; p && p != lstEND(l); p = lstNEXT(l, p)) {
      lstPtr d = nullptr;
      lstRETRIEVE(l, p, &d);
      Edge *e = *reinterpret_cast<Edge **>(d);
      int nf = 0;
      red_g_nfe(e, &nf);
      std::vector<Face *> around(static_cast<size_t>(nf));
      std::vector<Loop *> loops(around.size());
      Vertex *a = nullptr, *b = nullptr;
      red_g_ve(e, &a, &b);
      red_g_felist(e, a, around.data(), loops.data(), nf);
      int crack_faces = 0;
      for (Face *f : around) {
        const DSentity side = sas_GetDSface(f);
        if (side != sMain && side != sOther)
          continue;
        crack_faces++;
        int ne = 0;
        red_g_nef(f, &ne);
        EXPECT_EQ(ne, 4) << "crack side " << int(side);
      }
      EXPECT_EQ(crack_faces, 2);
      checked++;
    }
    EXPECT_EQ(checked, sides);
    EXPECT_EQ(tube_faces(crk_num), 8 * sides);
    const int intervals = ThreeDCrkData(crk)->sif_resp[0].n_sdv;
    EXPECT_GE(intervals, 3 * sides);
    const Sweep s = swept_elements();
    EXPECT_EQ(s.faults, "");
    EXPECT_EQ(s.wedges, 8 * intervals);
    EXPECT_EQ(s.bricks, 8 * intervals);
    EXPECT_EQ(s.other, 0);

    ASSERT_TRUE(first_front(&crk, &dsc));
    testing::internal::CaptureStdout();
    EXPECT_EQ(gbl_del_crkfrtreg(&dsc), 1);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(red_check_report(), "");
    EXPECT_EQ(red_hier_report(), "");
    EXPECT_EQ(tube_faces(crk_num), 0);
  }
}

// With no count asked for, a front of length 2r gets 5 stations (the least 4 intervals), one
// of 20r 25 (the most 24) and one of 10r 16.
TEST_F(GblTubeBuild, StationCountFollowsTheFrontLength)
{
  ASSERT_TRUE(through_model());
  OdcObject crk = 0;
  CrkObjEdgeDsc dsc{};
  ASSERT_TRUE(first_front(&crk, &dsc));
  const float L = front_length(crk);
  ASSERT_NEAR(L, 1.0f, 1e-5f);
  const struct {
    float r;
    int stations;
  } cases[] = {{L / 2, 5}, {L / 20, 25}, {L / 10, 16}, {L, 5}, {L / 40, 25}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.r);
    EXPECT_EQ(gbl_crkfrt_station_count(L, c.r), c.stations);
    GblTube t;
    t.crk = crk;
    t.radius = c.r;
    t.edges = {dsc.frt_edge};
    Vertex *v0 = nullptr, *v1 = nullptr;
    red_g_ve(dsc.frt_edge, &v0, &v1);
    t.verts = {v0, v1};
    ASSERT_EQ(gbl_PtsAroundFrnt(&t), 1);
    EXPECT_EQ(t.n, c.stations);
    ASSERT_EQ(t.rings.size(), size_t(c.stations));
    // Point 0 lies on the crack at r behind the front, point 4 ahead of it, point 2 above.
    const GeoPoint p = t.pts[0];
    const ring_pts &ring = t.rings[0];
    EXPECT_NEAR(ring.rpt[0].x, p.x - c.r, 1e-4f);
    EXPECT_NEAR(ring.rpt[0].y, 0.5f, 1e-4f);
    EXPECT_NEAR(ring.rpt[4].x, p.x + c.r, 1e-4f);
    EXPECT_NEAR(std::fabs(ring.rpt[2].y - 0.5f), c.r, 1e-4f);
  }
}

// Front elements longer than 1.3 tube radii are reported, once per front, and the tube is
// built all the same: on the through front of length 1 with a radius of 0.1, 8 stations give
// elements of 1/7 (over 0.13), 9 give 1/8 and the count from the length 1/15.
TEST_F(GblTubeBuild, LongFrontElementsAreReported)
{
  const struct {
    int stations;
    const char *warning; ///< "" for none
  } cases[] = {{8,
                "Warning: crack 0 front 0: front elements up to 0.143 long against a tube radius "
                "of 0.1: K from the M-integral will be poor; use more front elements or a "
                "larger tube.\n"},
               {9, ""},
               {0, ""}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.stations);
    restart();
    ASSERT_TRUE(through_model());
    OdcObject crk = 0;
    CrkObjEdgeDsc dsc{};
    ASSERT_TRUE(first_front(&crk, &dsc));
    float r = 0.1f;
    int n = c.stations, chop = 0;
    testing::internal::CaptureStdout();
    const int ok = gbl_add_crkfrtreg_auto(&dsc, &r, &n, &chop);
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_EQ(ok, 1) << out;
    const size_t at = out.find("Warning:");
    EXPECT_EQ(at == std::string::npos ? std::string() : out.substr(at), c.warning) << out;
    EXPECT_EQ(OdcSendMsg(crk, "getFrontRegionFlag", 0, 0, 0, 0, 0, 0), 2u);
  }
}

// A radius that reaches past the nearest face of the block is refused, and the model reads
// back exactly as it was before the first edit; so does a cancelled dialog, and a picked edge
// that is no front is refused with its message.
TEST_F(GblTubeBuild, RefusalsLeaveTheModelAsItWas)
{
  ASSERT_TRUE(through_model());
  OdcObject crk = 0;
  CrkObjEdgeDsc dsc{};
  ASSERT_TRUE(first_front(&crk, &dsc));
  const std::string before = red_hier_snapshot();
  float r = 0.7f;
  int n = 0, chop = 0;
  testing::internal::CaptureStdout();
  EXPECT_EQ(gbl_add_crkfrtreg_auto(&dsc, &r, &n, &chop), 0);
  testing::internal::GetCapturedStdout();
  EXPECT_TRUE(red_hier_snapshot() == before) << "the model changed";
  EXPECT_EQ(red_check_report(), "");
  int cracks = 0;
  gas_GetNumCRKs(&cracks);
  EXPECT_EQ(cracks, 1);
  // The crack object read back is a new one; its front still takes a tube.
  ASSERT_TRUE(first_front(&crk, &dsc));
  EXPECT_EQ(OdcSendMsg(crk, "getFrontRegionFlag", 0, 0, 0, 0, 0, 0), 0u);

  host_crk_dialogs_accept(0);
  testing::internal::CaptureStdout();
  EXPECT_EQ(gbl_add_crkfrtreg(&dsc), 0);
  testing::internal::GetCapturedStdout();
  EXPECT_TRUE(red_hier_snapshot() == before) << "a cancelled dialog changed the model";

  // Accepted with its start values: the radius is a fifth of the crack's tolerance.
  host_crk_dialogs_accept(1);
  const int calls = host_crk_dialog_calls();
  testing::internal::CaptureStdout();
  EXPECT_EQ(gbl_add_crkfrtreg(&dsc), 1);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(host_crk_dialog_calls(), calls + 1);
  ASSERT_TRUE(first_front(&crk, &dsc));
  EXPECT_EQ(OdcSendMsg(crk, "getFrontRegionFlag", 0, 0, 0, 0, 0, 0), 2u);
  EXPECT_EQ(red_check_report(), "");

  CrkObjEdgeDsc off = dsc;
  for (Edge *e : red_hier_edges(GEO_MODEL))
    if (sas_GetDCedge(e) != eFrntBdry)
      off.frt_edge = e;
  RedMessageLog log;
  EXPECT_EQ(gbl_add_crkfrtreg(&off), 0);
  EXPECT_TRUE(log.said("Edge is not a crack front"));
}

// The remeshing after growth builds the tube of every front that asks for one, meshes the rest
// of the solid in tetrahedra around it, and the finite-element model assembled from it holds
// eight quadratic wedges and eight quadratic bricks per element along the front.
TEST_F(GblTubeBuild, RemeshingBuildsTheTubeIntoTheFiniteElementModel)
{
  struct Case {
    const char *name;
    bool (*build)();
    float radius;
  };
  for (const Case &c : {Case{"through", through_model, 0.1f}, Case{"penny", penny_model, 0.04f},
                        Case{"two fronts", centre_crack_model, 0.1f}}) {
    SCOPED_TRACE(c.name);
    restart();
    ASSERT_TRUE(c.build());
    OdcObject crk = 0;
    CrkObjEdgeDsc dsc{};
    ASSERT_TRUE(first_front(&crk, &dsc));
    float radius = c.radius;
    OdcSendMsg(crk, "setFrontRegion", 1, OdcPtrToArg(&radius), 0, 0, 0, 0);
    int chop = 0;
    float st = 1.3f, sb = 0.8f, vt = 1.0f;
    testing::internal::CaptureStdout();
    const int ok = gbl_auto_Remesh_FEM(&chop, 0, &st, &sb, &vt, 0, 0);
    std::string out = testing::internal::GetCapturedStdout();
    ASSERT_EQ(ok, 1) << out;
    ASSERT_TRUE(first_front(&crk, &dsc));
    EXPECT_EQ(OdcSendMsg(crk, "getFrontRegionFlag", 0, 0, 0, 0, 0, 0), 2u);
    int tubes = 0;
    for (Region *r : red_hier_regions(GEO_MODEL))
      tubes += r->a_ptr && reinterpret_cast<intptr_t>(
                               sas_geo_region(GET_TMPL, red_hier_arg(r->a_ptr), 0, 0, 0)) == 1;
    EXPECT_EQ(tubes,
              c.build == penny_model ? 2 : int(OdcSendMsg(crk, "getNumFronts", 0, 0, 0, 0, 0, 0)));
    // The elements along the front: the segments of its subregion edges.
    int front_elems = 0;
    for (Edge *e : red_hier_edges(SRG_MODEL))
      if (sas_GetDCedge(e) == eFrntBdry)
        front_elems += int(
            reinterpret_cast<intptr_t>(sas_srg_edge(GET_NSEG_SE, red_hier_arg(e->a_ptr), 0, 0, 0)));
    EXPECT_GE(front_elems, 4);
    testing::internal::CaptureStdout();
    const int fem = gbl_fem_initialize(1, 0);
    out = testing::internal::GetCapturedStdout();
    ASSERT_EQ(fem, 1) << out;
    int w15 = 0, b20 = 0, tets = 0;
    for (int e = 0; e < gbl_fem.num_elems; e++) {
      const int t = gbl_fem.elem_table[e].elm_type;
      w15 += t == W15;
      b20 += t == B20;
      tets += t == T10;
    }
    EXPECT_EQ(w15, 8 * front_elems);
    EXPECT_EQ(b20, 8 * front_elems);
    EXPECT_GT(tets, 0);
    EXPECT_GT(gbl_fem.num_global_nodes, 0);
    gbl_fem_done();
  }
}

// The front of the first crack as the builder keeps it: its edges in order from the tip vertex
// and the vertices between them.
GblTube
front_tube(OdcObject crk, float radius)
{
  GblTube t;
  t.crk = crk;
  t.radius = radius;
  lstHandle l = nullptr;
  OdcSendMsg(crk, "getFrontELST", 0, OdcPtrToArg(&l), 0, 0, 0, 0);
  Vertex *cur = reinterpret_cast<Vertex *>(OdcSendMsg(crk, "getTipVertex", 0, 0, 0, 0, 0, 0));
  if (!cur) {
    Vertex *t1 = nullptr;
    OdcSendMsg(crk, "getTipVertices", 0, OdcPtrToArg(&cur), OdcPtrToArg(&t1), 0, 0, 0);
  }
  t.verts.push_back(cur);
  for (lstPos p = l ? lstFIRST(l) : nullptr; p && p != lstEND(l); p = lstNEXT(l, p)) {
    lstPtr d = nullptr;
    lstRETRIEVE(l, p, &d);
    Edge *e = *reinterpret_cast<Edge **>(d);
    Vertex *a = nullptr, *b = nullptr;
    red_g_ve(e, &a, &b);
    cur = a == cur ? b : a;
    t.edges.push_back(e);
    t.verts.push_back(cur);
  }
  return t;
}

// The crack face on one side of a front edge.
Face *
face_on_side(Edge *fe, DSentity side)
{
  int n = 0;
  red_g_nfe(fe, &n);
  std::vector<Face *> faces(static_cast<size_t>(n));
  std::vector<Loop *> loops(faces.size());
  Vertex *a = nullptr, *b = nullptr;
  red_g_ve(fe, &a, &b);
  red_g_felist(fe, a, faces.data(), loops.data(), n);
  for (Face *f : faces)
    if (sas_GetDSface(f) == side)
      return f;
  return nullptr;
}

// The edges of a face that touch vertex v, the front edge left out.
std::vector<Edge *>
sides_at(Face *f, Vertex *v, Edge *front)
{
  int n = 0;
  red_g_nef(f, &n);
  std::vector<Edge *> edges(static_cast<size_t>(n)), out;
  red_g_eflist(f, edges.data(), n);
  for (Edge *e : edges) {
    Vertex *a = nullptr, *b = nullptr;
    red_g_ve(e, &a, &b);
    if (e != front && (a == v || b == v))
      out.push_back(e);
  }
  return out;
}

// An embedded crack of radius 0.3 at the centre of the unit cube in the plane z = 0.5, a
// polygon of 16 sides drawn as one face or as two halves meeting along a diameter. The front
// of the two halves, taken from a vertex inside a half (its runs on the first face pass the
// front's first edge), gets a four-sided face behind every front edge on both crack sides and
// the kernel's checks pass; the front wholly on one face has no side edge to start from and is
// refused.
TEST_F(GblTubeBuild, ClosedFrontOnCrackFacesOfSeveralEdges)
{
  auto polygon = [](const char *name, int from, int to) {
    std::string rec = std::string(name) + " 7\n" + std::to_string(to - from + 1) + "\n";
    char buf[80];
    for (int i = from; i <= to; i++) {
      const double th = 2 * 3.14159265358979323846 * i / 16;
      std::snprintf(buf, sizeof buf, "%.7g %.7g 0.5\n", 0.5 + 0.3 * std::cos(th),
                    0.5 + 0.3 * std::sin(th));
      rec += buf;
    }
    return rec;
  };
  struct Case {
    const char *name;
    std::string records;
    int expect;
  };
  const Case cases[] = {{"two halves", polygon("upper", 0, 8) + polygon("lower", 8, 16), 1},
                        {"one face", polygon("disc", 0, 15), 0}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    std::string text = gbl_tul_block_file(RedBlock::Cube), out;
    text.insert(text.rfind("END"), c.records);
    ASSERT_EQ(gbl_tul_read_geom(text, &out), 1) << out;
    gbl_vldrcurr(CLR_EMPTY_DATABASE, 0, 0);
    OdcObject crk = 0;
    ASSERT_EQ(gas_GetCRK(gas_GetFirst(), &crk), gasTrue);
    ASSERT_EQ(OdcSendMsg(crk, "closedFront", 0, 0, 0, 0, 0, 0), 1u);
    GblTube t = front_tube(crk, 0.05f);
    ASSERT_EQ(t.edges.size(), 16u);
    ASSERT_EQ(t.verts.front(), t.verts.back());
    t.closed = true;
    // From the fourth front vertex on: inside a half whichever vertex the crack starts from.
    std::rotate(t.edges.begin(), t.edges.begin() + 3, t.edges.end());
    t.verts.pop_back();
    std::rotate(t.verts.begin(), t.verts.begin() + 3, t.verts.end());
    t.verts.push_back(t.verts.front());
    if (c.expect) {
      // The crack's first vertex is one of the halves' two common vertices or next to one.
      for (int turn = 0;
           turn < 16 && face_on_side(t.edges.front(), sMain) != face_on_side(t.edges.back(), sMain);
           turn++) {
        std::rotate(t.edges.begin(), t.edges.begin() + 1, t.edges.end());
        t.verts.pop_back();
        std::rotate(t.verts.begin(), t.verts.begin() + 1, t.verts.end());
        t.verts.push_back(t.verts.front());
      }
      ASSERT_EQ(face_on_side(t.edges.front(), sMain), face_on_side(t.edges.back(), sMain));
    }
    testing::internal::CaptureStdout();
    const int ok = gbl_crkncl_SplitCrkFaces(&t);
    out = testing::internal::GetCapturedStdout();
    ASSERT_EQ(ok, c.expect) << out;
    if (!c.expect) {
      EXPECT_NE(out.find("closed front on one crack face"), std::string::npos) << out;
      continue;
    }
    EXPECT_EQ(red_check_report(), "");
    EXPECT_EQ(red_hier_report(), "");
    for (size_t i = 0; i < t.edges.size(); i++)
      for (DSentity side : {sMain, sOther}) {
        Face *f = face_on_side(t.edges[i], side);
        ASSERT_NE(f, nullptr) << "front edge " << i;
        int ne = 0;
        red_g_nef(f, &ne);
        EXPECT_EQ(ne, 4) << "front edge " << i << " side " << int(side);
      }
  }
}

// A strip 0.02 wide cut along the penny's front (as a growth step shorter than the tube radius
// leaves one) is merged with the crack face behind it on both crack sides when the radius is
// longer than the strip, and left alone when it is not: the faces at the front are four-sided
// again, their side edges reach the radius, faces and side edges keep their mates, the kernel's
// checks pass, and the tube is built on the merged faces.
TEST_F(GblTubeBuild, ShortStripBehindTheFrontIsMergedWithTheFaceBehind)
{
  struct Case {
    float radius;
    bool merged;
  };
  for (const Case &c : {Case{0.04f, true}, Case{0.015f, false}}) {
    SCOPED_TRACE(c.radius);
    restart();
    ASSERT_TRUE(penny_model());
    OdcObject crk = 0;
    CrkObjEdgeDsc dsc{};
    ASSERT_TRUE(first_front(&crk, &dsc));
    GblTube strip = front_tube(crk, 0.02f);
    ASSERT_EQ(strip.edges.size(), 4u);
    testing::internal::CaptureStdout();
    ASSERT_EQ(gbl_crkncl_EdgeOnCrkFace(&strip), 1);
    testing::internal::GetCapturedStdout();
    const std::string before = red_hier_snapshot();
    GblTube t = front_tube(crk, c.radius);
    ASSERT_EQ(gbl_crkncl_MergeGrownStrips(&t), 1);
    if (!c.merged) {
      EXPECT_TRUE(red_hier_snapshot() == before) << "the model changed";
      continue;
    }
    for (size_t i = 0; i < t.edges.size(); i++) {
      SCOPED_TRACE("front edge " + std::to_string(i));
      Face *m = face_on_side(t.edges[i], sMain), *o = face_on_side(t.edges[i], sOther);
      ASSERT_NE(m, nullptr);
      ASSERT_NE(o, nullptr);
      EXPECT_EQ(sas_GetMateFace(m), o);
      EXPECT_EQ(sas_GetMateFace(o), m);
      int n = 0;
      red_g_nef(m, &n);
      EXPECT_EQ(n, 4);
      for (Vertex *v : {t.verts[i], t.verts[i + 1]}) {
        const std::vector<Edge *> a = sides_at(m, v, t.edges[i]), b = sides_at(o, v, t.edges[i]);
        ASSERT_EQ(a.size(), 1u);
        ASSERT_EQ(b.size(), 1u);
        // The side reaches through the annulus, 0.1 deep behind the front.
        EXPECT_NEAR(segLength(a[0]), 0.1f, 1e-3f);
        EXPECT_EQ(sas_GetMateEdge(a[0]), b[0]);
        EXPECT_EQ(sas_GetMateEdge(b[0]), a[0]);
      }
    }
    EXPECT_EQ(red_check_report(), "");
    EXPECT_EQ(red_hier_report(), "");
    float r = c.radius;
    int stations = 0, chop = 0;
    ASSERT_TRUE(first_front(&crk, &dsc));
    testing::internal::CaptureStdout();
    const int ok = gbl_add_crkfrtreg_auto(&dsc, &r, &stations, &chop);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(ok, 1) << out;
    EXPECT_GT(tube_faces(int(reinterpret_cast<intptr_t>(
                  sas_geo_edge(GET_CRKNUM, red_hier_arg(dsc.frt_edge->a_ptr), 0, 0, 0)))),
              0);
  }
}

int
no_collapsed_map(Map_pnt *, int *, int *, int *, Vertex **)
{
  return 0;
}

int
sweep_anyway(float *, int, Face **, int, Face **, int, Edge **, Region *, int)
{
  return 1;
}

// A collapsed mesh that fails is a failure of the build even when the sweep after it answers
// success, and the model reads back as it was.
TEST_F(GblTubeBuild, AnyFailedMeshFailsTheBuild)
{
  ASSERT_TRUE(through_model());
  OdcObject crk = 0;
  CrkObjEdgeDsc dsc{};
  ASSERT_TRUE(first_front(&crk, &dsc));
  const std::string before = red_hier_snapshot();
  const GblMesher saved = *gbl_mesher();
  gbl_mesher()->bimapcoll = no_collapsed_map;
  gbl_mesher()->sweep3d_crkfrt = sweep_anyway;
  float r = 0.1f;
  int n = 0, chop = 0;
  testing::internal::CaptureStdout();
  const int ok = gbl_add_crkfrtreg_auto(&dsc, &r, &n, &chop);
  testing::internal::GetCapturedStdout();
  *gbl_mesher() = saved;
  EXPECT_EQ(ok, 0);
  EXPECT_TRUE(red_hier_snapshot() == before) << "the model changed";
}

} // namespace
