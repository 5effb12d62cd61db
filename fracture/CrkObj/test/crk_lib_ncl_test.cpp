#include "CrkObj/crk_lib.h"
#include "CrkObj/crk_lib_ncl_int.h"

#include "CrkObj/crk_sup.h"
#include "CrkObj/crk_threed.h"
#include "Gas/gas_crk.h"
#include "Gbl/gbl_chk.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Red/red_adj.h"
#include "Red/red_crk.h"
#include "Red/red_edgefunc.h"
#include "Red/red_facefunc.h"
#include "Red/test/red_check.h"
#include "Red/test/red_edit_util.h"
#include "Red/test/red_hier_fixture.h"
#include "Red/test/red_region_fixture.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_geomdesc.h"
#include "Utl/test/echo_capture.h"
#include "Utl/utl_mm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

GeoPoint
at(Vertex *v)
{
  GeoPoint p{0, 0, 0};
  sas_vertex(GET_XYZ, red_hier_arg(v->a_ptr), red_hier_arg(&p), 0, 0);
  return p;
}

std::vector<std::string>
crack_names()
{
  std::vector<std::string> out;
  for (gasTag t = gas_GetFirst(); t >= 0;) {
    OdcObject c = 0;
    if (gas_GetCRK(t, &c) && c)
      out.push_back(static_cast<const char *>(
          OdcArgToPtr(static_cast<OdcArg>(OdcSendMsg(c, "nameOf", 0, 0, 0, 0, 0, 0)))));
    if (!gas_GetNext(&t))
      break;
  }
  return out;
}

// The boundary of the face's first loop as points in loop order, every edge sampled at 16
// segments.
std::vector<GeoPoint>
boundary(Face *f)
{
  std::vector<GeoPoint> out;
  Loopuse *lu = f->ffu_ptr->fulu_ptr;
  int n = 0;
  red_g_neulu(lu, &n);
  Edgeuse *eu = nullptr;
  for (int i = 0; i < n; i++) {
    red_g_eulu(lu, i == 0 ? FIRST : NEXT, &eu);
    Edge *e = eu->eue_ptr;
    Vertex *tail = eu->euvu_ptr->vuv_ptr;
    out.push_back(at(tail));
    auto *d = reinterpret_cast<Egeomdesc_attr *>(
        sas_edge(GET_E_GEOMDESC, red_hier_arg(e->a_ptr), 0, 0, 0));
    std::vector<GeoPoint> inner(15);
    if (!d || !d->geo_func || !d->geo_func->subdvd_func ||
        d->geo_func->subdvd_func(reinterpret_cast<Edge_attrib *>(e->a_ptr), 16, 0, 1.0f,
                                 inner.data()) != 1)
      continue;
    // The points run from the tail of the use, whichever way the geometry is stored.
    auto far = [](GeoPoint a, GeoPoint b) { return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z); };
    if (far(inner.front(), at(tail)) > far(inner.back(), at(tail)))
      std::reverse(inner.begin(), inner.end());
    out.insert(out.end(), inner.begin(), inner.end());
  }
  return out;
}

// Area in the plane z = const of a closed polygon.
float
xy_area(const std::vector<GeoPoint> &p)
{
  double a = 0;
  for (size_t i = 0; i < p.size(); i++) {
    const GeoPoint &u = p[i], &v = p[(i + 1) % p.size()];
    a += double(u.x) * v.y - double(v.x) * u.y;
  }
  return static_cast<float>(std::fabs(a) / 2);
}

// The current flaw from a template moved by shift, placed as the flaw library places it.
void
load_flaw(ArbCrackPointDesc d, GeoPoint shift)
{
  int axis[3] = {0, 1, 2};
  float angle[3] = {0, 0, 0}, trans[3] = {shift.x, shift.y, shift.z};
  ArbPlaceTemplate(d, axis, angle, 0, trans);
  crk_lib_FillGlobalData(d);
  ArbFreeCrackPointDesc(d);
}

class CrkNcl : public testing::Test {
protected:
  void SetUp() override
  {
    gbl_vldrreset();
    crk_SetClasses();
  }
  void TearDown() override
  {
    crk_ncl_fail_at(CRK_NCL_NO_STEP);
    crk_lib_DiscardFlaw();
    gbl_vldrreset();
  }
  static void check(const char *step)
  {
    EXPECT_EQ(red_check_report(), "") << "after " << step;
  }
  void build_cube()
  {
    ASSERT_EQ(red_block_build(RedBlock::Cube, nullptr, check), 1);
  }
};

TEST(CrkNclTolerance, HalfTheClosestPairCappedByTheModelAndFloored)
{
  struct Case {
    float gap, half, tol, region_tol;
  };
  const Case cases[] = {
      {2.0f, 500.0f, 1.0f, 0.1f}, {2.0f, 50.0f, 0.5f, 0.05f}, {1e-6f, 500.0f, 1e-5f, 1e-5f}};
  for (const Case &c : cases) {
    // Three points, the closest pair gap apart, the others farther.
    const GeoPoint pts[3] = {{0, 0, 0}, {c.gap, 0, 0}, {0, 3 * c.gap + 1, 0}};
    const float d = crk_ncl_min_distance(3, pts, c.half);
    EXPECT_FLOAT_EQ(d, c.gap);
    const float tol = crk_ncl_tolerance(d, c.half);
    EXPECT_FLOAT_EQ(tol, c.tol) << c.gap << " " << c.half;
    EXPECT_FLOAT_EQ(crk_ncl_region_tolerance(tol), c.region_tol);
  }
  // Coincident points do not count; the search starts at twice the half size.
  const GeoPoint same[2] = {{1, 1, 1}, {1, 1, 1}};
  EXPECT_FLOAT_EQ(crk_ncl_min_distance(2, same, 50.0f), 100.0f);
}

TEST(CrkNclTolerance, BoundBoxOfThePoints)
{
  const GeoPoint pts[3] = {{1, -2, 3}, {-1, 5, 0}, {0, 0, 7}};
  float box[6];
  EXPECT_EQ(crk_lib_BoundBox(3, const_cast<GeoPoint *>(pts), box), 1);
  const float want[6] = {-1, 1, -2, 5, 0, 7};
  for (int i = 0; i < 6; i++)
    EXPECT_FLOAT_EQ(box[i], want[i]) << i;
}

TEST(CrkNclTrim, AtMostOnePointOutsideStaysAtEachEnd)
{
  Region out_reg{}, in_reg{};
  Region *out = &out_reg, *in = &in_reg;
  struct Case {
    std::vector<Region *> regs;
    int first, last;
  };
  const Case cases[] = {
      {{out, out, out, in, in, in, in, in}, 2, 7}, // the third, next to the solid, stays
      {{in, in, in, in, in, out, out, out}, 0, 5},
      {{out, out, in, in, in, in, out, out}, 1, 6},
      {{out, out, out, out}, 2, 2}, // never past the middle
      {{in, in}, 0, 1},
  };
  for (const Case &c : cases) {
    std::vector<Reg_pnt> run(c.regs.size(), Reg_pnt{});
    for (size_t i = 0; i < run.size(); i++)
      run[i].reg = c.regs[i];
    int first = -1, last = -1;
    crk_ncl_trim_run(static_cast<int>(run.size()), run.data(), out, &first, &last);
    EXPECT_EQ(first, c.first) << c.regs.size();
    EXPECT_EQ(last, c.last) << c.regs.size();
  }
}

// A straight front across the interfaces of the two-region box and of the three-region box:
// one interior edge in each region, in order along the line, each ending on an interface.
TEST_F(CrkNcl, StraightFrontCrossingInterfacesGivesOneEdgeInEachRegionInOrder)
{
  for (const int n_reg : {2, 3}) {
    SCOPED_TRACE(n_reg);
    gbl_vldrreset();
    if (n_reg == 2) {
      Face *square = nullptr;
      ASSERT_EQ(red_two_region_build(&square, nullptr, check), 1);
    } else {
      Face *squares[2] = {};
      ASSERT_EQ(red_three_region_build(squares, check), 1);
    }
    red_setmodel(GEO_MODEL);
    // The run as the insertion hands it over: ends in the two end regions, lengthened to twice
    // the region count, the slots between for the crossings.
    float tol = 0.005f;
    const int n_run = 2 * n_reg;
    std::vector<Reg_pnt> run(n_run, Reg_pnt{});
    const float x_end = n_reg - 0.1f;
    const GeoPoint ends[2] = {{0.1f, 0.4f, 0.6f}, {x_end, 0.4f, 0.6f}};
    for (int i = 0; i < 2; i++) {
      Reg_pnt &r = run[i == 0 ? 0 : n_run - 1];
      GeoPoint p = ends[i];
      ASSERT_EQ(gbl_chk_region(GEO, &p, &r.reg), 1);
      r.pt.f_type = GEO;
      r.pt.c_tol = tol;
      r.pt.x = p.x;
      r.pt.y = p.y;
      r.pt.z = p.z;
    }
    ASSERT_NE(run[0].reg, run[n_run - 1].reg);
    for (int i = 1; i < n_run - 1; i++)
      run[i] = run[0];
    ASSERT_EQ(crk_lib_IntersectFront(1, n_run, run.data(), n_reg, &tol, 1, 2.0f), 1);
    int n_edges = 0;
    EXPECT_EQ(crk_lib_NumInternEdge(n_run, run.data(), &n_edges), 1);
    ASSERT_EQ(n_edges, n_reg);
    std::vector<Edge *> edges(n_reg, nullptr);
    Map_pnt p0{}, p1{};
    ASSERT_EQ(crk_lib_AddInternEdge(n_run, run.data(), &tol, &n_edges, edges.data(), &p0, &p1), 1);
    ASSERT_EQ(n_edges, n_reg);
    EXPECT_NEAR(p0.x, 0.1f, 1e-4);
    EXPECT_NEAR(p1.x, x_end, 1e-4);
    std::vector<Region *> regs(n_reg, nullptr);
    for (int i = 0; i < n_reg; i++) {
      Vertex *a = nullptr, *b = nullptr;
      red_g_ve(edges[i], &a, &b);
      const float x0 = std::min(at(a).x, at(b).x), x1 = std::max(at(a).x, at(b).x);
      EXPECT_NEAR(x0, i == 0 ? 0.1f : float(i), 1e-4) << i;
      EXPECT_NEAR(x1, i == n_reg - 1 ? x_end : float(i + 1), 1e-4) << i;
      ASSERT_EQ(edges[i]->eeu_ptr->upptr, SHELL);
      regs[i] = edges[i]->eeu_ptr->up.eus_ptr->sr_ptr;
    }
    EXPECT_EQ(regs[0], run[0].reg);
    EXPECT_EQ(regs[n_reg - 1], run[n_run - 1].reg);
    if (n_reg == 3) {
      EXPECT_NE(regs[1], regs[0]);
      EXPECT_NE(regs[1], regs[2]);
    }
    check("interior edges");
    EXPECT_EQ(red_hier_report(), "");
  }
}

TEST_F(CrkNcl, RunEndsInsideTheSolidStayInsideAndEdgeTypeFiveIsRefused)
{
  build_cube();
  red_setmodel(GEO_MODEL);
  GeoPoint line[2] = {{0.3f, 0.5f, 0.5f}, {0.7f, 0.5f, 0.5f}};
  float tol = 0.005f, rtol = crk_ncl_region_tolerance(tol);
  Reg_pnt run[2];
  int n_reg = 0;
  gbl_chk_PtsInSameReg(GEO, 2, line, &rtol, run, &n_reg, 0);
  Reg_pnt keep[2] = {run[0], run[1]};
  EXPECT_EQ(crk_lib_IntersectFront(5, 2, run, n_reg, &tol, 1, 0.4f), 0);
  EXPECT_EQ(crk_lib_IntersectFront(6, 2, run, 2, &tol, 1, 0.4f), 0);
  // Both ends are marked for the surface but no face lies near them: a wire edge inside.
  ASSERT_EQ(crk_lib_IntersectFront(1, 2, keep, n_reg, &tol, 1, 0.4f), 1);
  EXPECT_EQ(keep[0].pt.face, crk_ncl_surface_end());
  EXPECT_EQ(keep[1].pt.face, crk_ncl_surface_end());
  int n = 0;
  crk_lib_NumInternEdge(2, keep, &n);
  ASSERT_EQ(n, 1);
  Edge *e = nullptr;
  Map_pnt p0{}, p1{};
  ASSERT_EQ(crk_lib_AddInternEdge(2, keep, &tol, &n, &e, &p0, &p1), 1);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->eeu_ptr->upptr, SHELL);
  EXPECT_NEAR(p0.x, 0.3f, 1e-5);
  EXPECT_NEAR(p1.x, 0.7f, 1e-5);
  check("wire edge");
}

// A corner, a surface and an embedded flaw in the unit cube, and embedded flaws across the
// interface of the two-region box and across both interfaces of the three-region box: one
// crack each, with one front (open, open, closed, closed, closed), crack faces of three or four
// sides whose normals agree, each face in the region it lies in, the area of the flaw, and a model
// every check of the kernel and of the levels passes.
TEST_F(CrkNcl, StandardFlawsBecomeOneCrackWithTheirFrontsAndArea)
{
  struct Case {
    const char *name;
    ArbCrackPointDesc (*make)();
    GeoPoint at;
    float area;
    int closed;
    int regions = 1; ///< of the box and of the faces
  };
  const Case cases[] = {
      {"corner",
       [] { return QrtrEllipsePoints(0.3f, 0.2f, 36, 0); },
       {0, 0, 0.5f},
       float(M_PI * 0.3 * 0.2 / 4),
       0},
      {"surface",
       [] { return HalfEllipsePoints(0.2f, 0.3f, 2, 36, 0); },
       {0.5f, 0, 0.5f},
       float(M_PI * 0.2 * 0.3 / 2),
       0},
      {"embedded",
       [] { return FullEllipsePoints(0.2f, 0.1f, 36, 0); },
       {0.5f, 0.5f, 0.5f},
       float(M_PI * 0.2 * 0.1),
       1},
      // The interface at x = 1 cuts the ellipse between its centre and its near end.
      {"across the interface",
       [] { return FullEllipsePoints(0.2f, 0.3f, 36, 0); },
       {1.1f, 0.5f, 0.5f},
       float(M_PI * 0.2 * 0.3),
       1,
       2},
      {"across two interfaces",
       [] { return FullEllipsePoints(0.3f, 0.7f, 36, 0); },
       {1.5f, 0.5f, 0.5f},
       float(M_PI * 0.3 * 0.7),
       1,
       3},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    gbl_vldrreset();
    crk_SetClasses();
    if (c.regions == 3)
      ASSERT_EQ(red_three_region_build(nullptr, check), 1);
    else if (c.regions == 2)
      ASSERT_EQ(red_two_region_build(nullptr, nullptr, check), 1);
    else
      build_cube();
    crk_lib_DiscardFlaw();
    load_flaw(c.make(), c.at);
    int before = 0;
    gas_GetNumCRKs(&before);
    ASSERT_EQ(crk_lib_Nucleate(), 1);
    int after = 0;
    gas_GetNumCRKs(&after);
    ASSERT_EQ(after, before + 1);
    OdcObject crk = 0;
    ASSERT_TRUE(gas_GetCRKFromName("ThreeDCrack_0", &crk));
    EXPECT_EQ(OdcSendMsg(crk, "getNumFronts", 0, 0, 0, 0, 0, 0), 1);
    EXPECT_EQ(OdcSendMsg(crk, "closedFront", 0, 0, 0, 0, 0, 0), c.closed);
    int nf = 0;
    red_NumCrackFaces(crk, &nf);
    ASSERT_GT(nf, 0);
    std::vector<Face *> faces(static_cast<size_t>(nf));
    ASSERT_EQ(red_GetCrackFaces(crk, nf, faces.data()), 1);
    float area = 0;
    int up = 0;
    std::vector<Region *> solids;
    for (Face *f : faces) {
      int ne = 0;
      red_g_nel(f->ffu_ptr->fulu_ptr->lul_ptr, &ne);
      EXPECT_TRUE(ne == 3 || ne == 4) << ne;
      const std::vector<GeoPoint> outline = boundary(f);
      area += xy_area(outline);
      // One side of the face bounds the solid region found below its middle (the other the
      // crack's own region).
      GeoPoint mid{0, 0, 0.25f};
      for (const GeoPoint &p : outline) {
        mid.x += p.x / static_cast<float>(outline.size());
        mid.y += p.y / static_cast<float>(outline.size());
      }
      Region *below = nullptr;
      ASSERT_EQ(gbl_chk_region(GEO, &mid, &below), 1);
      Region *r1 = nullptr, *r2 = nullptr;
      red_g_rf(f, &r1, &r2);
      EXPECT_TRUE(below == r1 || below == r2) << mid.x << " " << mid.y;
      if (std::find(solids.begin(), solids.end(), below) == solids.end())
        solids.push_back(below);
      auto *d = reinterpret_cast<Fgeomdesc_attr *>(
          sas_face(GET_F_GEOMDESC, red_hier_arg(f->a_ptr), 0, 0, 0));
      GeoPoint n{0, 0, 0};
      ASSERT_TRUE(d && d->geo_func && d->geo_func->facenorm_func);
      d->geo_func->facenorm_func(reinterpret_cast<Face_attrib *>(f->a_ptr), &n);
      up += n.z > 0 ? 1 : -1;
    }
    EXPECT_EQ(std::abs(up), nf);
    EXPECT_EQ(solids.size(), static_cast<size_t>(c.regions));
    EXPECT_NEAR(area, c.area, 0.02f * c.area);
    check(c.name);
    EXPECT_EQ(red_hier_report(), "");
  }
}

// Every refusal answers 0 with its message and leaves the model, the crack table and the
// flaw's records as they were: a flaw outside the solid, a control edge that cannot be run
// through it (after the others were made), and failures at the face step and at the crack's
// initiation, the latter two also for a flaw whose mouth is traced across a model face. The
// topology section comes back byte for byte, also where edges and vertices on a model face were
// taken back; across the interface of two regions the kernel numbers the regions' shells anew,
// and the five levels come back entity for entity (positions, parameters, codes, links).
TEST_F(CrkNcl, RefusedInsertionLeavesTheModelAndTheCrackTableAsTheyWere)
{
  struct Case {
    const char *name;
    bool surface;
    GeoPoint at;
    int bad_edge; ///< control edge given an edge type of no curve, or -1
    CrkNclStep step;
    const char *message;
    bool same_ids;
    bool two_regions = false;
  };
  const Case cases[] = {
      {"outside", false, {5, 5, 5}, -1, CRK_NCL_NO_STEP, "Interior crack edge not added.", true},
      {"untrimmable",
       false,
       {0.5f, 0.5f, 0.5f},
       7,
       CRK_NCL_NO_STEP,
       "Interior crack edge not added.",
       true},
      {"faces", false, {0.5f, 0.5f, 0.5f}, -1, CRK_NCL_FACE_STEP, "Crack faces not made.", true},
      {"surface faces",
       true,
       {0.5f, 0, 0.5f},
       -1,
       CRK_NCL_FACE_STEP,
       "Crack faces not made.",
       true},
      {"surface initiate",
       true,
       {0.5f, 0, 0.5f},
       -1,
       CRK_NCL_INITIATE_STEP,
       "Crack not initiated.",
       true},
      // Across the interface of the two-region box: every step up to the crack made.
      {"two regions initiate",
       false,
       {1.1f, 0.5f, 0.5f},
       -1,
       CRK_NCL_INITIATE_STEP,
       "Crack not initiated.",
       false,
       true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    gbl_vldrreset();
    crk_SetClasses();
    if (c.two_regions)
      ASSERT_EQ(red_two_region_build(nullptr, nullptr, check), 1);
    else
      build_cube();
    ASSERT_NE(OdcSendFactoryMsg(ThreeDCrkClass, "new", 1, 0, 0, 0, 0), 0u);
    const std::string topo = red_topology_text(), snap = red_hier_snapshot();
    const auto counts = red_kind_counts();
    const std::vector<std::string> names = crack_names();
    crk_lib_DiscardFlaw();
    load_flaw(c.surface       ? HalfEllipsePoints(0.2f, 0.3f, 2, 36, 0)
              : c.two_regions ? FullEllipsePoints(0.2f, 0.3f, 36, 0)
                              : FullEllipsePoints(0.2f, 0.1f, 36, 0),
              c.at);
    CrkLibFlaw &fl = crk_lib_flaw();
    if (c.bad_edge >= 0)
      fl.edge_lib[c.bad_edge].edge_type = 5;
    std::vector<GeoPoint> coords;
    for (int i = 0; i < fl.nctrl_pts; i++)
      coords.push_back(fl.ctrl_pts[i].coord);
    crk_ncl_fail_at(c.step);
    testecho::Capture echo;
    EXPECT_EQ(crk_lib_Nucleate(), 0);
    EXPECT_NE(echo.text().find(std::string("crk_lib_Nucleate: ") + c.message), std::string::npos)
        << echo.text();
    if (c.same_ids) {
      EXPECT_EQ(red_text_diff(topo, red_topology_text()).substr(0, 600), "");
    }
    EXPECT_EQ(red_text_diff(snap, red_hier_snapshot()).substr(0, 600), "");
    EXPECT_EQ(counts, red_kind_counts());
    EXPECT_EQ(crack_names(), names);
    check(c.name);
    EXPECT_EQ(red_hier_report(), "");
    for (int i = 0; i < fl.nlib_edges; i++)
      EXPECT_EQ(fl.edge_lib[i].num_edges, 0);
    for (int i = 0; i < fl.nctrl_pts; i++) {
      EXPECT_EQ(fl.ctrl_pts[i].vt, nullptr);
      EXPECT_EQ(fl.ctrl_pts[i].coord.x, coords[static_cast<size_t>(i)].x);
    }
  }
}

// The batch path: a batch flaw record is built, placed and inserted; made to fail at the face
// step it leaves the model and the crack table as they were, else it gives one crack with the
// record's front region.
TEST_F(CrkNcl, BatchFlawIsInsertedWholeOrNotAtAll)
{
  ArbCrackInfo info{};
  std::snprintf(info.crack_type, sizeof info.crack_type, "%s", "FullEllipse");
  info.crk_len[0] = 0.2f;
  info.crk_len[1] = 0.1f;
  for (int i = 0; i < 3; i++) {
    info.trans[i] = 0.5f;
    info.rot_axis[i] = i;
  }
  info.num_pts = 36;
  info.front_region = 1;
  info.front_radius = 0.05f;
  for (CrkNclStep step : {CRK_NCL_FACE_STEP, CRK_NCL_NO_STEP}) {
    SCOPED_TRACE(step);
    gbl_vldrreset();
    crk_SetClasses();
    build_cube();
    const std::string topo = red_topology_text();
    const std::vector<std::string> names = crack_names();
    crk_ncl_fail_at(step);
    testecho::Capture echo;
    const int r = crk_lib_CreateFlaw(&info);
    if (step == CRK_NCL_FACE_STEP) {
      EXPECT_EQ(r, 0);
      EXPECT_NE(echo.text().find("crk_lib_Nucleate: Crack faces not made."), std::string::npos);
      EXPECT_EQ(red_text_diff(topo, red_topology_text()).substr(0, 600), "");
      EXPECT_EQ(crack_names(), names);
    } else {
      ASSERT_EQ(r, 1);
      ASSERT_EQ(crack_names().size(), names.size() + 1);
      OdcObject crk = 0;
      ASSERT_TRUE(gas_GetCRKFromName(crack_names().back().c_str(), &crk));
      int flag = 0;
      float radius = 0;
      EXPECT_EQ(
          OdcSendMsg(crk, "getFrontRegion", OdcPtrToArg(&flag), OdcPtrToArg(&radius), 0, 0, 0, 0),
          1);
      EXPECT_EQ(flag, 1);
      EXPECT_FLOAT_EQ(radius, 0.05f);
      EXPECT_EQ(OdcSendMsg(crk, "closedFront", 0, 0, 0, 0, 0, 0), 1);
    }
    check("batch flaw");
    EXPECT_EQ(red_hier_report(), "");
  }
}

} // namespace
