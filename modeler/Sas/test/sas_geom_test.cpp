// The modeler's geometry: descriptors holding the operations of their kind, the face ring and
// its release, boundary-edge descriptors, the geometric queries against the spline library's
// own evaluation, and the modeler's own forms of the pick, edge-use, new-edge and plane-fit
// operations, on hand-made records and on a cube built through the shared operators.

#include "Att/att_mm.h"
#include "Err/err_vldr.h"
#include "Red/red_adj.h"
#include "Red/red_edgefunc.h"
#include "Red/red_facefunc.h"
#include "Red/red_file.h"
#include "Red/test/red_build.h"
#include "Red/test/red_check.h"
#include "Red/test/red_geo_fixture.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_geomdesc.h"
#include "Sas/sas_init.h"
#include "Sas/sas_sgquery.h"
#include "Spl/spl_defs.h"
#include "Utl/utl_mm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

// The attribute handlers take addresses and plain numbers through the same integer-like argument
// type, so each pointer in these tests passes through this cast.
Sas_arg
arg(const void *p)
{
  return reinterpret_cast<Sas_arg>(p);
}

// Runs f while standard output is held back and returns the text. Checks inside f still count, so
// a call's result and its message can be tested together.
template <class F>
std::string
stdout_of(F f)
{
  testing::internal::CaptureStdout();
  f();
  return testing::internal::GetCapturedStdout();
}

class SasGeom : public testing::Test {
protected:
  void SetUp() override
  {
    // A static local outlives the single fixture objects, of which gtest makes one for each test,
    // so err_vldr() runs once in the process however many tests follow.
    static bool registered = false;
    if (!registered) {
      err_vldr();
      registered = true;
    }
    // Starting afresh before each test matters because the descriptor ring and the crack count are
    // shared state: several tests expect an empty ring or a count of 0 at their first line.
    sas_init();
  }
  void TearDown() override
  {
    sas_init();
  }
};

// The builders call this after each of their steps. An empty report means the topology is
// consistent, and the step's name in the message tells where it first was not.
const RedStepCheck kCheck = [](const char *step) {
  EXPECT_EQ(red_check_report(), "") << "after " << step;
};

// Points of an (np + 1) × (mp + 1) grid over [0, np] × [0, mp] on a gentle bump.
std::vector<float>
bump_grid(int np, int mp)
{
  // The index i runs fastest, so point (i, j) begins at float 3 * (j * (np + 1) + i). With np = 3,
  // point (2, 1) begins at 3 * (4 + 2) = 18.
  std::vector<float> pts;
  for (int j = 0; j <= mp; ++j)
    for (int i = 0; i <= np; ++i) {
      const float x = static_cast<float>(i), y = static_cast<float>(j);
      pts.insert(pts.end(), {x, y, 0.1f * std::sin(x) * std::cos(y)});
    }
  return pts;
}

// Makes a spline face descriptor through the grid. np and mp are the last indexes of the grid, not
// its point counts, so pts must hold (np + 1) * (mp + 1) points; the four corners go round the
// rectangle in order.
Fgeomdesc_attr *
patch(int np, int mp, std::vector<float> &pts)
{
  const float x = static_cast<float>(np), y = static_cast<float>(mp);
  float corners[12] = {0, 0, 0, x, 0, 0, x, y, 0, 0, y, 0};
  Intrp_pts ip{np, mp, pts.data()};
  Tplgy_pts vts{4, corners};
  return reinterpret_cast<Fgeomdesc_attr *>(
      sas_geomdesc(INSTANCE, BSPL_FACE, arg(&ip), arg(&vts), 0));
}

// A plane needs no interpolation points, so that argument is 0 and the four corners alone define
// it.
Fgeomdesc_attr *
square(float side)
{
  float corners[12] = {0, 0, 0, side, 0, 0, side, side, 0, 0, side, 0};
  Tplgy_pts vts{4, corners};
  return reinterpret_cast<Fgeomdesc_attr *>(sas_geomdesc(INSTANCE, PLAN_FACE, 0, arg(&vts), 0));
}

// The ten points of a flat triangle at the thirds of its grid.
std::vector<float>
flat_triangle()
{
  // Row r has 4 - r points, which makes 4 + 3 + 2 + 1 = 10. The x value follows the row and the y
  // value the place in it: row 1, place 2 is (1/3, 2/3, 0).
  std::vector<float> pts;
  for (int r = 0; r <= 3; ++r)
    for (int k = 0; k <= 3 - r; ++k)
      pts.insert(pts.end(), {static_cast<float>(r) / 3.0f, static_cast<float>(k) / 3.0f, 0.0f});
  return pts;
}

int
ring_size()
{
  int n = 0;
  char *first = sas_g_surf(FIRST);
  for (char *d = first; d; d = sas_g_surf(NEXT)) {
    ++n;
    if (sas_g_surf(PREVIOUS) != d || sas_g_surf(NEXT) == first)
      break;
  }
  return n;
}

// The cube of the shared fixture with a planar descriptor on every face (its four corners)
// and a line descriptor on every edge, and the face boxes the planes give.
RedFixture
geometric_cube()
{
  RedFixture fx = red_build_cube(GEO_MODEL, kCheck);
  for (Edge *e : fx.e)
    sas_edge(SET_E_GEOTYPE, arg(e->a_ptr), LINE_EDGE, 0, 0);
  for (Face *f : fx.f) {
    int nv = 0;
    // The number of vertices is asked for first because red_g_vflist() fills an array that the
    // caller has sized.
    red_g_nvf(f, &nv);
    std::vector<Vertex *> vs(static_cast<size_t>(nv));
    red_g_vflist(f, vs.data(), nv);
    std::vector<float> xyz;
    for (Vertex *v : vs) {
      GeoPoint p;
      sas_vertex(GET_XYZ, arg(v->a_ptr), arg(&p), 0, 0);
      xyz.insert(xyz.end(), {p.x, p.y, p.z});
    }
    Tplgy_pts vts{nv, xyz.data()};
    // The corners are passed in the order in which the face lists its vertices, so the polygon
    // follows the face's own loop.
    sas_face(SET_F_GEOTYPE, arg(f->a_ptr), PLAN_FACE, 0, arg(&vts));
    const float box[4] = {-1, 1, -1, 1};
    sas_face(SET_FACE_BOX, arg(f->a_ptr), arg(box), 0, 0);
    kCheck("a face given its plane");
  }
  return fx;
}

GeoPoint
xyz(Vertex *v)
{
  GeoPoint p;
  sas_vertex(GET_XYZ, arg(v->a_ptr), arg(&p), 0, 0);
  return p;
}

} // namespace

// ---- Descriptors ----

TEST_F(SasGeom, TwoFacesShareAPlaneUntilTheLastLetsGo)
{
  EXPECT_EQ(sas_geomdesc(INSTANCE, FREE_GEOT, 0, 0, 0), nullptr);
  EXPECT_EQ(stdout_of([] { EXPECT_EQ(sas_g_surf(FIRST), nullptr); }), "dll_query : empty list\n");
  Fgeomdesc_attr *d = square(1.0f);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(sas_geomdesc(INSTANCE, 0, 0, 0, 0), nullptr) << "type 0 makes nothing";
  // A copy request makes no second record: it returns the same address and raises ref_cnt from 1
  // to 2. The first DELETE below only lowers the count, and the second takes the descriptor off
  // the ring.
  EXPECT_EQ(sas_geomdesc(CPY_GEOMDESC, arg(d), 0, 0, 0), reinterpret_cast<char *>(d));
  EXPECT_EQ(d->ref_cnt, 2);
  sas_geomdesc(DELETE, arg(d), 0, 0, 0);
  EXPECT_EQ(d->ref_cnt, 1);
  EXPECT_EQ(sas_g_surf(FIRST), reinterpret_cast<char *>(d));
  EXPECT_EQ(ring_size(), 1);
  sas_geomdesc(DELETE, arg(d), 0, 0, 0);
  EXPECT_EQ(stdout_of([] { EXPECT_EQ(sas_g_surf(FIRST), nullptr); }), "dll_query : empty list\n");
}

TEST_F(SasGeom, EachKindHoldsItsOwnOperations)
{
  std::vector<float> grid = bump_grid(3, 2), ten = flat_triangle();
  Fgeomdesc_attr *plane = square(2.0f), *bspl = patch(3, 2, grid);
  Intrp_pts tri_pts{3, 0, ten.data()};
  auto *bzie =
      reinterpret_cast<Fgeomdesc_attr *>(sas_geomdesc(INSTANCE, BZIE_FACE, arg(&tri_pts), 0, 0));
  auto *line = reinterpret_cast<Egeomdesc_attr *>(sas_geomdesc(INSTANCE, LINE_EDGE, 0, 0, 0));
  ASSERT_TRUE(plane && bspl && bzie && line);
  // The expected operations of one kind of face. Comparing addresses shows that INSTANCE chose by
  // geo_type, without running the geometry.
  struct Row {
    Fgeomdesc_attr *d;
    Sas_f_eval_op eval;
    Sas_f_proxmty_op prox;
    Sas_f_edgedesc_op edgedesc;
    Sas_f_reverse_op reverse;
  } rows[] = {
      {plane, red_evalplan, red_i_planprox, red_planedgedesc, red_reverseplan},
      {bspl, red_evalbspl, red_i_bsplprox, red_bspledgedesc, red_reversebspl},
      {bzie, red_evalbzie, red_i_bzieprox, red_bzieedgedesc, red_reversebzie},
  };
  for (const Row &r : rows) {
    SCOPED_TRACE(r.d->geo_type);
    EXPECT_EQ(r.d->eval_func, r.eval);
    EXPECT_EQ(r.d->proxmty_func, r.prox);
    EXPECT_EQ(r.d->edgedesc_func, r.edgedesc);
    EXPECT_EQ(r.d->reverse_func, r.reverse);
    EXPECT_NE(r.d->bndbox_func, nullptr);
    // Called with nothing but nulls, so this passes only if the operation answers 0 without
    // looking at its arguments. The plane intersection on the next line is held to the same.
    EXPECT_EQ(r.d->split_func(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(r.d->intsctplan_func(nullptr, nullptr, nullptr), 0);
    // The reverse operation alone comes back on request.
    r.d->reverse_func = nullptr;
    // The field was set to null just before, so the address found afterwards can only come from
    // this request.
    sas_geomdesc(SET_REVFUNC, arg(r.d), 0, 0, 0);
    EXPECT_EQ(r.d->reverse_func, r.reverse);
  }
  EXPECT_EQ(line->hit_func, red_hittestline);
  EXPECT_EQ(line->len_func, red_linelen);
  line->reverse_func = nullptr;
  sas_geomdesc(SET_REVFUNC, arg(line), 0, 0, 0);
  EXPECT_EQ(line->reverse_func, red_reverseline);
  for (char *d : {reinterpret_cast<char *>(plane), reinterpret_cast<char *>(bspl),
                  reinterpret_cast<char *>(bzie), reinterpret_cast<char *>(line)})
    sas_geomdesc(DELETE, arg(d), 0, 0, 0);
}

TEST_F(SasGeom, BoundaryEdgesOfAPatchTakeTheNetSizeOfTheirSide)
{
  // A grid with last indexes 4 and 3 gives a net of 6 by 5, each size being the last index plus 2.
  // The two sizes differ on purpose, so that an edge made for the wrong side is noticed.
  std::vector<float> grid = bump_grid(4, 3); // net sizes 6 × 5
  Fgeomdesc_attr *d = patch(4, 3, grid);
  const Spl_qua *qua = reinterpret_cast<const Spl_qua *>(d->data);
  ASSERT_EQ(qua->n, 6);
  ASSERT_EQ(qua->m, 5);
  for (int side : {0, 1}) {
    auto *e = reinterpret_cast<Egeomdesc_attr *>(sas_geomdesc(INST_BDRY_EDGE, arg(d), side, 0, 0));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->geo_type, BSPL_EDGE);
    EXPECT_EQ(e->hit_func, red_hittestsple);
    // Side 0 runs along v and takes m = 5, side 1 runs along u and takes n = 6.
    EXPECT_EQ(reinterpret_cast<const Spl_crv *>(e->data)->n, side == 0 ? 5 : 6);
    sas_geomdesc(DELETE, arg(e), 0, 0, 0);
  }
  sas_geomdesc(DELETE, arg(d), 0, 0, 0);
}

TEST_F(SasGeom, ACrackSurfaceMarkOnNothingStillCounts)
{
  EXPECT_EQ(sas_chk_crksexist(), 0);
  // The descriptor argument is 0, so the count must rise without any record to mark.
  sas_geomdesc(SET_CRK_SURF, 0, 0, 0, 0);
  EXPECT_EQ(sas_chk_crksexist(), 1);
}

// ---- Queries ----

TEST_F(SasGeom, EdgeParameterRangesAndTheWireEdgeFrame)
{
  RedFixture fx = red_build_model(GEO_MODEL);
  red_build_vertices(fx, {0, 0, 0, 1, 0, 0, 2, 1, 0}, kCheck);
  // The vertices are given as runs of three coordinates and the edges as pairs of vertex indexes.
  // No face is built, so both edges are wire edges, which the frame query further down depends on.
  red_build_edges(fx, {{0, 1}, {1, 2}}, kCheck);
  Edge *line = fx.e[0], *spline = fx.e[1];
  sas_edge(SET_E_GEOTYPE, arg(line->a_ptr), LINE_EDGE, 0, 0);
  std::vector<float> pts = {1, 0, 0, 1.2f, 0.3f, 0, 1.5f, 0.6f, 0, 1.8f, 0.8f, 0, 2, 1, 0};
  // Five points are announced by their last index, 4, and the second index is 0 because a curve
  // has one direction only. The net size that results is 4 + 2 = 6.
  Intrp_pts ip{4, 0, pts.data()};
  sas_edge(SET_E_GEOTYPE, arg(spline->a_ptr), BSPL_EDGE, arg(&ip), 0);
  // Starting at -1, outside both expected ranges, shows that the query really wrote its results.
  float lo = -1, hi = -1;
  EXPECT_EQ(segEdgeParBox(line, &lo, &hi), 1);
  EXPECT_EQ(lo, 0.0f);
  EXPECT_EQ(hi, 1.0f);
  auto *e_att = reinterpret_cast<Edge_attrib *>(spline->a_ptr);
  const Spl_crv *crv = reinterpret_cast<const Spl_crv *>(e_att->geo_ptr->data);
  ASSERT_EQ(crv->n, 6);
  EXPECT_EQ(segEdgeParBox(spline, &lo, &hi), 1);
  EXPECT_EQ(lo, crv->u[2]);
  EXPECT_EQ(hi, crv->u[6]);

  // The curve point at random parameters is the spline library's.
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> at(lo, hi);
  for (int k = 0; k < 20; ++k) {
    float t = at(rng), val[3];
    Spl_bdy_cond bc = crv->bound_cond;
    int n = crv->n;
    ASSERT_TRUE(spl_evl_crv(&bc, &t, crv->u, reinterpret_cast<float(*)[3]>(crv->coords), &n, val));
    GeoPoint p{0, 0, 0};
    segPtAtPar(spline, &t, &p);
    EXPECT_NEAR(p.x, val[0], 1e-6f);
    EXPECT_NEAR(p.y, val[1], 1e-6f);
    float ratio = -1;
    EXPECT_EQ(segRatioAtPt(spline, &p, &ratio), sgTrue);
    // The ratio is a share of the parameter range and not the parameter itself: it is 0 at lo and
    // 1 at hi, whatever knots the curve has.
    EXPECT_NEAR(ratio, (t - lo) / (hi - lo), 1e-3f);
  }

  // The frame starts with ones, so the zero lengths below prove that segLocalSys() cleared it
  // before it turned back.
  sgCoordSys sys{{1, 1, 1}, {1, 1, 1}, {1, 1, 1}};
  float t = 0.5f;
  segLocalSys(line, &t, &sys);
  for (const GeoPoint &g : {sys.n1, sys.n2, sys.n3})
    EXPECT_EQ(GeoVecLen(&g), 0.0f) << "a wire edge has no frame";

  // A kind of edge the queries do not know is reported.
  e_att->geo_ptr->geo_type = FREE_GEOT;
  EXPECT_EQ(stdout_of([&] { EXPECT_EQ(segEdgeParBox(spline, &lo, &hi), 0); }),
            "segEdgeParBox(): invalid geo_type.\n");
  // The kind is put back, so the descriptor matches its data again before TearDown() runs.
  e_att->geo_ptr->geo_type = BSPL_EDGE;
}

TEST_F(SasGeom, PatchQueriesAgreeWithTheSplineLibrary)
{
  RedFixture fx = red_build_model(GEO_MODEL);
  red_build_vertices(fx, {0, 0, 0, 4, 0, 0, 4, 3, 0, 0, 3, 0}, kCheck);
  red_build_edges(fx, {{0, 1}, {1, 2}, {2, 3}, {3, 0}}, kCheck);
  ASSERT_EQ(red_build_face(fx, {0, 1, 2, 3}, kCheck), 1);
  Face *f = fx.f[0];
  std::vector<float> grid = bump_grid(4, 3);
  float corners[12] = {0, 0, 0, 4, 0, 0, 4, 3, 0, 0, 3, 0};
  Intrp_pts ip{4, 3, grid.data()};
  Tplgy_pts vts{4, corners};
  sas_face(SET_F_GEOTYPE, arg(f->a_ptr), BSPL_FACE, arg(&ip), arg(&vts));
  auto *d = reinterpret_cast<Fgeomdesc_attr *>(sas_face(GET_F_GEOMDESC, arg(f->a_ptr), 0, 0, 0));
  Spl_qua *qua = reinterpret_cast<Spl_qua *>(d->data);
  // The usable range begins at the third knot and ends at knot n in u or m in v, the same rule
  // that segEdgeParBox() follows for a curve with free ends.
  const float u0 = qua->u[2], u1 = qua->u[qua->n], v0 = qua->v[2], v1 = qua->v[qua->m];
  const float box[4] = {u0, u1, v0, v1};
  // The face's own parameter box is set to the range of the patch, so that it agrees with the
  // surface before the queries are made.
  sas_face(SET_FACE_BOX, arg(f->a_ptr), arg(box), 0, 0);

  std::mt19937 rng(11);
  std::uniform_real_distribution<float> uu(u0, u1), vv(v0, v1);
  for (int k = 0; k < 20; ++k) {
    float u = uu(rng), v = vv(rng), val[3], du[3], dv[3], nrm[3];
    Spl_bdy_cond bc = qua->bound_cond;
    int n = qua->n, m = qua->m;
    ASSERT_TRUE(spl_evl_qua_jac(&bc, &u, &v, qua->u, qua->v,
                                reinterpret_cast<float(*)[3]>(qua->coords), &n, &m, val, du, dv,
                                nrm));
    GeoSurfPar par{u, v};
    GeoPoint p{0, 0, 0};
    sgPtAtPar(f, &par, &p);
    EXPECT_NEAR(p.x, val[0], 1e-5f);
    EXPECT_NEAR(p.z, val[2], 1e-5f);
    sgCoordSys tri{};
    sgUnitTriadAtPar(f, &par, &tri);
    // The query clears components below 1e-6, so the expected value is cleared in the same way: a
    // library value of -4e-7 must come back as 0.
    EXPECT_NEAR(tri.n3.z, std::fabs(nrm[2]) < 1e-6f ? 0.0f : nrm[2], 1e-6f);
    EXPECT_NEAR(tri.n1.x, std::fabs(du[0]) < 1e-6f ? 0.0f : du[0], 1e-6f);
    // The closest parameters of a surface point lead back to it.
    GeoSurfPar found{-1, -1};
    // Starting at -1 shows that both parameters are written. The test then compares points in
    // space and not parameters, so it asks that the found place lies on the same spot of the
    // surface.
    ASSERT_EQ(sgClstParToPt(f, &p, &found, nullptr), sgTrue);
    GeoPoint back{0, 0, 0};
    sgPtAtPar(f, &found, &back);
    EXPECT_NEAR(GeoDist(&back, &p), 0.0f, 1e-3f);
    // The local frame without a rotation angle: n1 the unit u tangent, n3 the normal.
    sgCoordSys frame{};
    sgLocalSys(f, &par, &frame);
    EXPECT_NEAR(GeoDotProd(&frame.n1, &frame.n3), 0.0f, 1e-3f);
    EXPECT_NEAR(GeoVecLen(&frame.n2), 1.0f, 1e-5f);
  }
  // Beyond 3 % of the box diagonal from the surface nothing is found.
  const float diag = sgLength(f);
  // Makes sure that the measure used for the two distances below is of the patch's real size: the
  // 4 by 3 rectangle alone has a diagonal of 5.
  ASSERT_GT(diag, 4.0f);
  GeoSurfPar mid{0.5f * (u0 + u1), 0.5f * (v0 + v1)};
  GeoPoint on{0, 0, 0};
  sgPtAtPar(f, &mid, &on);
  // The search tolerance is 0.03 of the diagonal, so the two points are placed on either side of
  // it at 0.02 and 0.04. The bump is gentle, so a shift in z is close to the true distance from
  // the surface.
  GeoPoint near_pt{on.x, on.y, on.z + 0.02f * diag}, far_pt{on.x, on.y, on.z + 0.04f * diag};
  GeoSurfPar par{};
  EXPECT_EQ(sgClstParToPt(f, &near_pt, &par, nullptr), sgTrue);
  EXPECT_EQ(sgClstParToPt(f, &far_pt, &par, nullptr), sgFalse);
  GeoPoint normal{0, 0, 0};
  EXPECT_EQ(sasAvgNormAtVt(fx.v[0], &normal), 0) << "no face is on the main side of a crack";
  EXPECT_EQ(GeoVecLen(&normal), 0.0f) << "and the normal is not written";
}

TEST_F(SasGeom, TriangleQueriesAgreeWithTheSplineLibrary)
{
  RedFixture fx = red_build_model(GEO_MODEL);
  red_build_vertices(fx, {0, 0, 0, 1, 0, 0, 0, 1, 0}, kCheck);
  red_build_edges(fx, {{0, 1}, {1, 2}, {2, 0}}, kCheck);
  ASSERT_EQ(red_build_face(fx, {0, 1, 2}, kCheck), 1);
  Face *f = fx.f[0];
  std::vector<float> ten = flat_triangle();
  // Lifts the flat points onto z = 0.2xy, which makes the normal vary over the face. The point
  // (1/3, 2/3) gets z = 0.2 * 2/9, about 0.044.
  for (size_t i = 0; i < ten.size(); i += 3)
    ten[i + 2] = 0.2f * ten[i] * ten[i + 1];
  Intrp_pts ip{3, 0, ten.data()};
  sas_face(SET_F_GEOTYPE, arg(f->a_ptr), BZIE_FACE, arg(&ip), 0);
  const float box[4] = {0, 1, 0, 1};
  sas_face(SET_FACE_BOX, arg(f->a_ptr), arg(box), 0, 0);
  auto *d = reinterpret_cast<Fgeomdesc_attr *>(sas_face(GET_F_GEOMDESC, arg(f->a_ptr), 0, 0, 0));
  ASSERT_NE(d, nullptr);
  Spl_tri *tri = reinterpret_cast<Spl_tri *>(d->data);
  std::mt19937 rng(5);
  // With u and v both at most 0.45 their sum stays at or below 0.9, so each drawn point lies
  // inside the triangle and clear of its sides.
  std::uniform_real_distribution<float> at(0.05f, 0.45f);
  for (int k = 0; k < 20; ++k) {
    float u = at(rng), v = at(rng), val[3], du[3], dv[3], nrm[3];
    ASSERT_TRUE(
        spl_evl_tri_jac(&u, &v, reinterpret_cast<float(*)[3]>(tri->coords), val, du, dv, nrm));
    GeoSurfPar par{u, v};
    GeoPoint p{0, 0, 0};
    sgPtAtPar(f, &par, &p);
    EXPECT_NEAR(p.z, val[2], 1e-6f);
    sgCoordSys sys{};
    sgUnitTriadAtPar(f, &par, &sys);
    EXPECT_NEAR(sys.n2.y, std::fabs(dv[1]) < 1e-6f ? 0.0f : dv[1], 1e-6f);
    GeoSurfPar found{-1, -1};
    ASSERT_EQ(sgClstParToPt(f, &p, &found, nullptr), sgTrue);
    EXPECT_NEAR(found.u, u, 1e-3f);
    EXPECT_NEAR(found.v, v, 1e-3f);
    sgCoordSys at_pt{};
    // This query goes from the point to the parameters and then to the triad. Unlike the raw triad
    // above, its n1 has length 1 and its n2 is at right angles to the normal.
    ASSERT_EQ(sgUnitTriadAtPt(f, &p, &at_pt), sgTrue);
    EXPECT_NEAR(GeoVecLen(&at_pt.n1), 1.0f, 1e-5f);
    EXPECT_NEAR(GeoDotProd(&at_pt.n2, &at_pt.n3), 0.0f, 1e-4f);
  }
}

// ---- Operations of the modeler's own form ----

TEST_F(SasGeom, AStraightPickCountsOnlyBetweenTheEnds)
{
  RedFixture fx = red_build_model(GEO_MODEL);
  red_build_vertices(fx, {0, 0, 0, 2, 0, 0}, kCheck);
  red_build_edges(fx, {{0, 1}}, kCheck);
  Edge *e = fx.e[0];
  sas_edge(SET_E_GEOTYPE, arg(e->a_ptr), LINE_EDGE, 0, 0);
  auto *att = reinterpret_cast<Edge_attrib *>(e->a_ptr);
  const float tol[2] = {0.01f, 0.01f};
  struct Case {
    float foot;
    // foot is a share of the edge, whose length is 2: -0.005 puts the pick 0.01 before the first
    // end. Exactly 0 and 1 still count, so the ends belong to the edge, and the tolerance does not
    // extend it.
    int hit;
  } cases[] = {{-0.005f, 0}, {0.0f, 1}, {0.5f, 1}, {1.0f, 1}, {1.005f, 0}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.foot);
    // The pick crosses above the edge at z = 0.001, which is within the tolerance of 0.01. It runs
    // from y = -1 to y = 1 and so passes the edge at half its own length, hence t = 0.5.
    const GeoPoint p0{2 * c.foot, -1, 0.001f}, p1{2 * c.foot, 1, 0.001f};
    GeoLine pick;
    GeoGenLine(&p0, &p1, &pick);
    GeoPointPar t = -1;
    GeoPoint clst{9, 9, 9};
    float ratio = -1;
    EXPECT_EQ(att->geo_ptr->hit_func(att, &pick, tol, &t, &clst, &ratio), c.hit);
    if (c.hit) {
      EXPECT_NEAR(ratio, c.foot, 1e-5f);
      EXPECT_NEAR(clst.x, 2 * c.foot, 1e-5f);
      EXPECT_NEAR(t, 0.5f, 1e-5f);
    }
  }
}

TEST_F(SasGeom, EdgeUseProximityInParameterSpace)
{
  RedFixture fx = red_build_model(GEO_MODEL);
  red_build_vertices(fx, {0, 0, 0, 1, 0, 0}, kCheck);
  red_build_edges(fx, {{0, 1}}, kCheck);
  Edgeuse *eu = fx.e[0]->eeu_ptr;
  // An edge use holds one end and its mate the other. Either vertex use may still be without an
  // attribute record, and set_ends() needs one on both.
  for (Vertexuse *vu : {eu->euvu_ptr, eu->eueu_mate_ptr->euvu_ptr})
    if (!vu->a_ptr)
      vu->a_ptr = sas_vertexuse(INSTANCE, arg(vu), 0, 0, 0);
  auto set_ends = [&](GeoSurfPar a, GeoSurfPar b) {
    sas_vertexuse(SET_UV, arg(eu->euvu_ptr->a_ptr), arg(&a), 0, 0);
    sas_vertexuse(SET_UV, arg(eu->eueu_mate_ptr->euvu_ptr->a_ptr), arg(&b), 0, 0);
  };
  struct Case {
    const char *what;
    GeoSurfPar a, b, at;
    int near;
    // The tolerance is 0.02 throughout. On the diagonal, (0.6, 0.59) goes to its foot (0.595,
    // 0.595), while (0.6, 0.5) is about 0.071 off the line and is refused with its parameters
    // unchanged. (1.015, 0.995) has its foot at 1.005, just past the end, and is still accepted
    // there.
    float u, v;
  } cases[] = {
      {"level segment: v snaps to the ends' v",
       {0, 0.5f},
       {1, 0.5f},
       {0.3f, 0.505f},
       1,
       0.3f,
       0.5f},
      {"outside the box", {0, 0.5f}, {1, 0.5f}, {0.3f, 0.53f}, 0, 0.3f, 0.53f},
      {"upright segment: u snaps", {0.5f, 0}, {0.5f, 1}, {0.51f, 0.4f}, 1, 0.5f, 0.4f},
      {"diagonal: projected onto the line", {0, 0}, {1, 1}, {0.6f, 0.59f}, 1, 0.595f, 0.595f},
      {"diagonal: outside the band", {0, 0}, {1, 1}, {0.6f, 0.5f}, 0, 0.6f, 0.5f},
      {"diagonal: projected beyond the end", {0, 0}, {1, 1}, {1.015f, 0.995f}, 1, 1.005f, 1.005f},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // The ends are rewritten for each case, so one edge use serves for all the segments and no
    // case depends on the one before.
    set_ends(c.a, c.b);
    Map_pnt mp{};
    mp.u = c.at.u;
    mp.v = c.at.v;
    mp.mu_tol = mp.mv_tol = 0.02f;
    EXPECT_EQ(red_eu_proxmty(eu, &mp), c.near);
    EXPECT_NEAR(mp.u, c.u, 1e-5f);
    EXPECT_NEAR(mp.v, c.v, 1e-5f);
  }
  // Ends 1e-7 apart in v are no level segment: the band test decides and the point moves
  // onto the line, not to either end's v.
  set_ends({0, 0.5f}, {1, 0.5f + 1e-7f});
  // The point lies 0.005 above a line that is almost level, so its foot stays at u = 0.5 to within
  // the wider tolerance given below.
  Map_pnt mp{};
  mp.u = 0.5f;
  mp.v = 0.505f;
  mp.mu_tol = mp.mv_tol = 0.02f;
  EXPECT_EQ(red_eu_proxmty(eu, &mp), 1);
  EXPECT_NEAR(mp.v, 0.5f, 1e-5f);
  EXPECT_NEAR(mp.u, 0.5f, 1e-3f);
}

TEST_F(SasGeom, NewEdgePointListsAcrossATriangleAndAPatch)
{
  std::vector<float> ten = flat_triangle();
  Intrp_pts tri_pts{3, 0, ten.data()};
  auto *bzie =
      reinterpret_cast<Fgeomdesc_attr *>(sas_geomdesc(INSTANCE, BZIE_FACE, arg(&tri_pts), 0, 0));
  Map_pnt ends[2] = {};
  ends[0].u = 0.2f;
  ends[0].v = 0.3f;
  ends[1].u = 0.3f;
  ends[1].v = 0.3f;
  Geo_type type = FREE_GEOT;
  Intrp_pts out{};
  // The operation takes two places on the face and answers with the kind of edge to make and the
  // points for it. It allocates the points, and the caller must release them.
  ASSERT_EQ(bzie->edgedesc_func(bzie, ends, &type, &out), 1);
  EXPECT_EQ(type, BSPL_EDGE);
  EXPECT_EQ(out.n, 2) << "one segment, doubled";
  // Released before out is filled again for the patch; the second call overwrites the address.
  utl_free(out.points);

  std::vector<float> grid = bump_grid(3, 2);
  Fgeomdesc_attr *bspl = patch(3, 2, grid);
  const Spl_qua *qua = reinterpret_cast<const Spl_qua *>(bspl->data);
  GeoSurfPar step;
  // The step size follows from the patch's knots, so the expected number of segments is worked out
  // from the same source and not written down as a constant.
  GetStepSizeFromKnots(qua->u, qua->v, &step);
  ends[0].u = qua->u[2];
  ends[0].v = qua->v[2];
  ends[1].u = qua->u[qua->n];
  ends[1].v = qua->v[2];
  ASSERT_EQ(bspl->edgedesc_func(bspl, ends, &type, &out), 1);
  // The range is divided by the step and rounded up, then doubled: a range of 2.5 steps gives k =
  // 3 and out.n = 6. As out.n is the last index, the loop below reads out.n + 1 points.
  const int k = static_cast<int>(std::ceil((ends[1].u - ends[0].u) / step.u));
  EXPECT_EQ(out.n, 2 * k);
  for (int i = 0; i <= out.n; ++i)
    EXPECT_NEAR(out.points[3 * i + 1], 0.0f, 1e-4f) << "along the v = 0 side";
  utl_free(out.points);
  sas_geomdesc(DELETE, arg(bzie), 0, 0, 0);
  sas_geomdesc(DELETE, arg(bspl), 0, 0, 0);
}

TEST_F(SasGeom, ConstructionNormalOfAFlatNetIsItsFittedPlanes)
{
  std::vector<float> flat;
  for (int j = 0; j <= 2; ++j)
    for (int i = 0; i <= 3; ++i)
      flat.insert(flat.end(), {static_cast<float>(i), static_cast<float>(j), 1.0f});
  Intrp_pts ip{3, 2, flat.data()};
  GeoPoint n{0, 0, 0};
  // No face is passed, so the normal has to come from the net's points alone. Its sign is left
  // open, which is why the check takes the absolute value of z.
  EXPECT_EQ(red_constrnormbspl(nullptr, &ip, &n), 1);
  EXPECT_NEAR(std::fabs(n.z), 1.0f, 1e-5f);
  EXPECT_NEAR(GeoVecLen(&n), 1.0f, 1e-5f);
}

TEST_F(SasGeom, FittedPlaneOfAFlatRectangle)
{
  RedFixture fx = red_build_model(GEO_MODEL);
  red_build_vertices(fx, {0, 0, 2, 3, 0, 2, 3, 1, 2, 0, 1, 2}, kCheck);
  red_build_edges(fx, {{0, 1}, {1, 2}, {2, 3}, {3, 0}}, kCheck);
  ASSERT_EQ(red_build_face(fx, {0, 1, 2, 3}, kCheck), 1);
  Face *f = fx.f[0];
  float corners[12] = {0, 0, 2, 3, 0, 2, 3, 1, 2, 0, 1, 2};
  Tplgy_pts vts{4, corners};
  sas_face(SET_F_GEOTYPE, arg(f->a_ptr), PLAN_FACE, 0, arg(&vts));
  const float box[4] = {0, 3, 0, 1};
  sas_face(SET_FACE_BOX, arg(f->a_ptr), arg(box), 0, 0);
  sgCoordSys frame{};
  GeoSurfPar centre{1.5f, 0.5f};
  // The frame of the face at its centre serves as the reference for the direction of the fitted
  // normal.
  sgLocalSys(f, &centre, &frame);
  GeoNormPlane plane{};
  ASSERT_EQ(red_lst_sqr_plane(f, &plane), 1);
  // A product of 1, not merely of size 1, is asked for: the fitted normal must point to the same
  // side as the face's own.
  EXPECT_NEAR(GeoDotProd(&plane.n, &frame.n3), 1.0f, 1e-5f) << "normal along the face's";
  EXPECT_NEAR(plane.a.z, 2.0f, 1e-5f);
  // u runs from the (u_min, v_min) corner towards the (u_max, v_min) one.
  auto *desc = reinterpret_cast<Fgeomdesc_attr *>(sas_face(GET_F_GEOMDESC, arg(f->a_ptr), 0, 0, 0));
  const GeoPoly *poly = reinterpret_cast<const GeoPoly *>(desc->data);
  EXPECT_NEAR(GeoDotProd(&plane.u, &poly->u), 1.0f, 1e-5f);
  EXPECT_NEAR(GeoVecLen(&plane.v), 1.0f, 1e-5f);
}

// ---- Through the shared operators ----

// The twelve operations of a face descriptor and the nine of an edge descriptor, as addresses.
std::vector<const void *>
face_ops(const Fgeomdesc_attr *d)
{
  return {reinterpret_cast<const void *>(d->maptol_func),
          reinterpret_cast<const void *>(d->bndbox_func),
          reinterpret_cast<const void *>(d->intsctline_func),
          reinterpret_cast<const void *>(d->eval_func),
          reinterpret_cast<const void *>(d->proxmty_func),
          reinterpret_cast<const void *>(d->hit_func),
          reinterpret_cast<const void *>(d->edgedesc_func),
          reinterpret_cast<const void *>(d->facenorm_func),
          reinterpret_cast<const void *>(d->intsctplan_func),
          reinterpret_cast<const void *>(d->split_func),
          reinterpret_cast<const void *>(d->squeeze_func),
          reinterpret_cast<const void *>(d->reverse_func)};
}
// The order of the list has no meaning of its own, but the lists taken before and after a read are
// compared place by place, so a new operation must be added here and in clear_ops() alike.
std::vector<const void *>
edge_ops(const Egeomdesc_attr *d)
{
  return {reinterpret_cast<const void *>(d->hit_func),
          reinterpret_cast<const void *>(d->proxmty_func),
          reinterpret_cast<const void *>(d->split_func),
          reinterpret_cast<const void *>(d->squeeze_func),
          reinterpret_cast<const void *>(d->intsctplan_func),
          reinterpret_cast<const void *>(d->minsubdv_func),
          reinterpret_cast<const void *>(d->subdvd_func),
          reinterpret_cast<const void *>(d->len_func),
          reinterpret_cast<const void *>(d->reverse_func)};
}
// Must clear the same twelve fields that face_ops() lists: after the write the test expects a list
// of twelve nulls.
void
clear_ops(Fgeomdesc_attr *d)
{
  d->maptol_func = nullptr;
  d->bndbox_func = nullptr;
  d->intsctline_func = nullptr;
  d->eval_func = nullptr;
  d->proxmty_func = nullptr;
  d->hit_func = nullptr;
  d->edgedesc_func = nullptr;
  d->facenorm_func = nullptr;
  d->intsctplan_func = nullptr;
  d->split_func = nullptr;
  d->squeeze_func = nullptr;
  d->reverse_func = nullptr;
}
// The edge form of the same step, with the nine operations that edge_ops() lists.
void
clear_ops(Egeomdesc_attr *d)
{
  d->hit_func = nullptr;
  d->proxmty_func = nullptr;
  d->split_func = nullptr;
  d->squeeze_func = nullptr;
  d->intsctplan_func = nullptr;
  d->minsubdv_func = nullptr;
  d->subdvd_func = nullptr;
  d->len_func = nullptr;
  d->reverse_func = nullptr;
}

Fgeomdesc_attr *
face_desc(Face *f)
{
  return reinterpret_cast<Fgeomdesc_attr *>(sas_face(GET_F_GEOMDESC, arg(f->a_ptr), 0, 0, 0));
}
Egeomdesc_attr *
edge_desc(Edge *e)
{
  return reinterpret_cast<Egeomdesc_attr *>(sas_edge(GET_E_GEOMDESC, arg(e->a_ptr), 0, 0, 0));
}

// What a model's geometry answers: each face's point at its parameter centre, each edge's
// length and mid-range point.
std::vector<float>
answers()
{
  // Three floats for each face and then four for each edge, in the order the model lists them. Two
  // results can thus be compared as a whole, as long as the read keeps that order.
  std::vector<float> out;
  for (Face *f : geo_faces()) {
    GeoSurfPar c{0, 0};
    sgParCenter(f, &c);
    GeoPoint p{0, 0, 0};
    sgPtAtPar(f, &c, &p);
    out.insert(out.end(), {p.x, p.y, p.z});
  }
  for (Edge *e : geo_edges()) {
    float lo = 0, hi = 0;
    segEdgeParBox(e, &lo, &hi);
    // The middle is taken from the edge's own range, since a spline edge need not run from 0 to 1.
    GeoPointPar t = 0.5f * (lo + hi);
    GeoPoint p{0, 0, 0};
    segPtAtPar(e, &t, &p);
    out.insert(out.end(), {segLength(e), p.x, p.y, p.z});
  }
  return out;
}

TEST_F(SasGeom, AModelReadBackHasEachDescriptorsOperationsInstalledAgain)
{
  struct Case {
    const char *what;
    std::vector<GeoFace> faces;
  };
  const Case cases[] = {
      {"cube of planes", geo_box(0, 1, 0, 1, 0, 1)},
      {"spline cylinder", geo_cylinder(4, 1, 2, 2, 4)},
      {"Bezier tetrahedron", geo_tetrahedron()},
  };
  for (const Case &c : cases)
    for (int ascii : {0, 1}) {
      SCOPED_TRACE(std::string(c.what) + (ascii ? ", text" : ", binary"));
      // Drops the model of the round before, so each form of the file starts from an empty state.
      sas_init();
      ASSERT_TRUE(geo_build(c.faces, nullptr));
      // Taken while the operations are still in place: the queries run through them and would find
      // nothing to call once they are cleared below.
      const std::vector<float> before = answers();
      std::vector<std::vector<const void *>> fops, eops;
      for (Face *f : geo_faces())
        fops.push_back(face_ops(face_desc(f)));
      for (Edge *e : geo_edges())
        eops.push_back(edge_ops(edge_desc(e)));
      // The file keeps no addresses of operations: only the read can bring them back.
      for (Face *f : geo_faces())
        clear_ops(face_desc(f));
      for (Edge *e : geo_edges())
        clear_ops(edge_desc(e));
      FILE *fp = std::tmpfile();
      ASSERT_NE(fp, nullptr);
      // The attributes are marked before anything is written, and the topology goes into the file
      // ahead of them. The read further down takes the two parts in the same order.
      att_mark();
      ASSERT_EQ(red_mem_write(fp, ascii), 1);
      ASSERT_EQ(att_write(fp, ascii), 1);
      // The descriptors in memory were cleared before the write and must still be empty after it.
      // Otherwise the later comparison could pass on addresses that the read did not bring.
      EXPECT_EQ(face_ops(face_desc(geo_faces()[0])), std::vector<const void *>(12, nullptr))
          << "writing installs nothing";
      std::rewind(fp);
      // The model in memory is dropped before the file is read, so what is compared afterwards
      // comes from the file. red_set_atts() runs last, once both topology and attributes are
      // there.
      sas_init();
      ASSERT_EQ(red_mem_read(fp, ascii), 1);
      ASSERT_EQ(att_read(fp, ascii), 1);
      ASSERT_EQ(red_set_atts(), 1);
      std::fclose(fp);
      kCheck("read back");
      ASSERT_EQ(geo_faces().size(), fops.size());
      ASSERT_EQ(geo_edges().size(), eops.size());
      // Compared index by index, which also requires the read to list the faces in the order they
      // had before.
      for (std::size_t i = 0; i < fops.size(); i++) {
        Fgeomdesc_attr *d = face_desc(geo_faces()[i]);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(face_ops(d), fops[i]) << "face " << i;
      }
      for (std::size_t i = 0; i < eops.size(); i++) {
        Egeomdesc_attr *d = edge_desc(geo_edges()[i]);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(edge_ops(d), eops[i]) << "edge " << i;
      }
      // The ring of face descriptors is whole again: every face's descriptor once.
      std::vector<char *> ring;
      char *first = sas_g_surf(FIRST);
      for (char *d = first; d;) {
        ring.push_back(d);
        // The walk ends when it is back at the first descriptor. The size limit stops a ring that
        // never closes after one entry too many, and the comparison below then fails instead of
        // the test hanging.
        d = sas_g_surf(NEXT);
        if (d == first || ring.size() > fops.size())
          break;
      }
      std::vector<char *> descs;
      for (Face *f : geo_faces())
        descs.push_back(reinterpret_cast<char *>(face_desc(f)));
      // The ring's order need not be that of the faces, so both lists are sorted. Equality then
      // means that each face's descriptor is present once and that no other one is.
      std::sort(ring.begin(), ring.end());
      std::sort(descs.begin(), descs.end());
      EXPECT_EQ(ring, descs);
      // The floats are compared exactly, in the text form as well, so writing a number as text
      // must not lose any of its digits.
      EXPECT_EQ(answers(), before);
    }
}

TEST_F(SasGeom, ACubeOfPlanesAnswersItsQueriesWithoutAnUnansweredRequest)
{
  RedFixture fx = geometric_cube();
  for (Face *f : fx.f) {
    auto *att = reinterpret_cast<Face_attrib *>(f->a_ptr);
    ASSERT_NE(att->geo_ptr, nullptr);
    GeoPoint normal{0, 0, 0};
    // The operation is called through the descriptor, as the program's own queries do, so a
    // missing or wrong entry would show here.
    EXPECT_EQ(att->geo_ptr->facenorm_func(att, &normal), 1);
    EXPECT_NEAR(GeoVecLen(&normal), 1.0f, 1e-5f);
    EXPECT_NEAR(sgLength(f), std::sqrt(2.0f), 1e-5f) << "a unit square's diagonal";
  }
  for (Edge *e : fx.e) {
    EXPECT_NEAR(segLength(e), 1.0f, 1e-6f);
    Vertex *a = nullptr, *b = nullptr;
    red_g_ve(e, &a, &b);
    GeoPoint pa = xyz(a), pb = xyz(b),
             mid{0.5f * (pa.x + pb.x), 0.5f * (pa.y + pb.y), 0.5f * (pa.z + pb.z)};
    float ratio = -1;
    // The middle of a straight edge must be found at ratio 0.5 whichever of its two ends comes
    // first.
    EXPECT_EQ(segRatioAtPt(e, &mid, &ratio), sgTrue);
    EXPECT_NEAR(ratio, 0.5f, 1e-5f);
    // A face at the edge gives it a frame: the tangent and the face's normal.
    sgCoordSys sys{};
    float t = 0.5f;
    // The same query that gave zero vectors for a wire edge finds a face here. It passes through
    // the face's closest-point search, so it also needs the edge's point to lie on the plane.
    segLocalSys(e, &t, &sys);
    EXPECT_NEAR(GeoVecLen(&sys.n1), 1.0f, 1e-5f);
    EXPECT_NEAR(GeoVecLen(&sys.n3), 1.0f, 1e-5f);
    EXPECT_NEAR(GeoDotProd(&sys.n1, &sys.n3), 0.0f, 1e-5f);
  }
  EXPECT_EQ(sas_chk_crksexist(), 0);

  // A face or an edge asked to set its reverse operation again sets that one only.
  auto *f_att = reinterpret_cast<Face_attrib *>(fx.f[0]->a_ptr);
  auto *e_att = reinterpret_cast<Edge_attrib *>(fx.e[0]->a_ptr);
  f_att->geo_ptr->reverse_func = nullptr;
  // eval_func is cleared too, as is len_func on the edge, so the checks can tell a request that
  // sets the reverse operation alone from one that installs the whole set again.
  f_att->geo_ptr->eval_func = nullptr;
  e_att->geo_ptr->reverse_func = nullptr;
  e_att->geo_ptr->len_func = nullptr;
  sas_face(SET_REVFUNC, arg(f_att), 0, 0, 0);
  sas_edge(SET_REVFUNC, arg(e_att), 0, 0, 0);
  EXPECT_EQ(f_att->geo_ptr->reverse_func, red_reverseplan);
  EXPECT_EQ(f_att->geo_ptr->eval_func, nullptr);
  EXPECT_EQ(e_att->geo_ptr->reverse_func, red_reverseline);
  EXPECT_EQ(e_att->geo_ptr->len_func, nullptr);
  // Changing descriptors and running queries must leave the topology as it was, which this last
  // check confirms.
  kCheck("the queries");
}
