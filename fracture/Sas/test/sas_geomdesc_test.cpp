// Geometry descriptors: making, sharing and releasing, the face ring, boundary edges, step
// sizes, crack surfaces, file conversion, and the geometry requests of faces and edges.

#include "Sas/test/sas_test_util.h"

#include "Gsw/gsw_DspFunc.h"
#include "Sas/sas_geomdesc.h"
#include "Spl/spl_defs.h"

#include <unistd.h>

#include <string>
#include <vector>

namespace {

// The descriptor ring and the crack-surface flag are shared by all descriptors and do not belong
// to any single one. They are reset on both sides of each test, so that the order of the tests
// does not matter.
class SasGeomdesc : public SasTest {
protected:
  void SetUp() override
  {
    SasTest::SetUp();
    sas_surf_reset();
    sas_init_geomfunc();
  }
  void TearDown() override
  {
    // The ring is reset while the base fixture is still up, in the reverse order of SetUp.
    sas_surf_reset();
    SasTest::TearDown();
  }
};

// Corners of the unit square in the z = 0 plane, counter-clockwise seen from +z.
float square[12] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};

Fgeomdesc_attr *
plane(void)
{
  // Corners go in the vertex argument and the interpolation argument stays 0. The new descriptor
  // has one holder, the caller, and becomes the head of the ring.
  Tplgy_pts vts{4, square};
  return reinterpret_cast<Fgeomdesc_attr *>(sas_geomdesc(INSTANCE, PLAN_FACE, 0, arg(&vts), 0));
}

// A grid of (np+1)·(mp+1) points (i, j, 0.1·i·j), the first index fastest.
std::vector<float>
grid(int np, int mp)
{
  // Point (i, j) starts at float 3·((np+1)·j + i). For grid(3, 2) there are 12 points, and the
  // last one, (3, 2), has z = 0.6, so the grid is not flat.
  std::vector<float> p;
  for (int j = 0; j <= mp; j++)
    for (int i = 0; i <= np; i++) {
      p.push_back(static_cast<float>(i));
      p.push_back(static_cast<float>(j));
      p.push_back(0.1f * static_cast<float>(i * j));
    }
  return p;
}

Fgeomdesc_attr *
patch(std::vector<float> &pts, int np, int mp)
{
  const float x = static_cast<float>(np), y = static_cast<float>(mp);
  // The corners repeat the grid's own corner points in order around the patch. For a 5 by 3 grid
  // the third one is (5, 3, 1.5).
  float corners[12] = {0, 0, 0, x, 0, 0, x, y, 0.1f * x * y, 0, y, 0};
  // The counts are intervals, not points: np = 5 stands for six points in a row. The struct only
  // refers to the vector's storage, so pts has to outlive the call.
  Intrp_pts ip{np, mp, pts.data()};
  Tplgy_pts vts{4, corners};
  return reinterpret_cast<Fgeomdesc_attr *>(
      sas_geomdesc(INSTANCE, BSPL_FACE, arg(&ip), arg(&vts), 0));
}

// The ten points of a flat triangle at the thirds of its grid: u-degree i, v-degree j at
// index B(i) + j, B = 0, 4, 7, 9.
std::vector<float>
triangle_points(void)
{
  // The rows get shorter by one point each, 4 + 3 + 2 + 1. For example i = 2, j = 1 is stored at 7
  // + 1 = 8 and holds (2/3, 1/3, 0).
  std::vector<float> p;
  for (int i = 0; i <= 3; i++)
    for (int j = 0; j <= 3 - i; j++) {
      p.push_back(static_cast<float>(i) / 3);
      p.push_back(static_cast<float>(j) / 3);
      p.push_back(0);
    }
  return p;
}

Fgeomdesc_attr *
triangle(std::vector<float> &pts)
{
  Intrp_pts ip{3, 3, pts.data()};
  return reinterpret_cast<Fgeomdesc_attr *>(sas_geomdesc(INSTANCE, BZIE_FACE, arg(&ip), 0, 0));
}

// Three points with a bend at the middle one, passed below as two intervals.
float line3[9] = {0, 0, 0, 1, 1, 0, 2, 0, 0};

Egeomdesc_attr *
curve(void)
{
  Intrp_pts ip{2, 0, line3};
  return reinterpret_cast<Egeomdesc_attr *>(sas_geomdesc(INSTANCE, BSPL_EDGE, arg(&ip), 0, 0));
}

char *
ch(const void *p)
{
  // Requests answer with char pointers, so descriptors are cast to that type for comparison.
  // Ownership does not change.
  return reinterpret_cast<char *>(const_cast<void *>(p));
}

int
elements(const void *block, int size)
{
  // The size comes from the attribute store, so the block must have been allocated there. The
  // caller supplies the size of one element, and a remainder would be dropped by the division.
  return att_query_size(ch(block)) / size;
}

std::vector<Fgeomdesc_attr *>
ring_walk(void)
{
  std::vector<Fgeomdesc_attr *> seen;
  // FIRST also sets the position that NEXT moves on from, so a walk disturbs any position a caller
  // was relying on. On an empty ring it gives null and the result is an empty vector.
  char *first = sas_g_surf(FIRST);
  for (char *d = first; d;) {
    seen.push_back(reinterpret_cast<Fgeomdesc_attr *>(d));
    d = sas_g_surf(NEXT);
    // A sound ring ends the walk when it comes back to its first member. The size limit ends it
    // after 11 entries if the links never lead back there, so a broken ring fails a comparison and
    // does not hang the test.
    if (d == first || seen.size() > 10)
      break;
  }
  return seen;
}

TEST_F(SasGeomdesc, RingRunsFromTheNewestAndRoundAgain)
{
  testing::internal::CaptureStdout();
  EXPECT_EQ(sas_g_surf(FIRST), nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "dll_query : empty list\n");

  // The three are made from left to right, so c is the newest and heads the ring. NEXT goes
  // towards older ones and wraps from a back to c.
  Fgeomdesc_attr *a = plane(), *b = plane(), *c = plane();
  EXPECT_EQ(sas_g_surf(FIRST), ch(c));
  EXPECT_EQ(sas_g_surf(NEXT), ch(b));
  EXPECT_EQ(sas_g_surf(NEXT), ch(a));
  EXPECT_EQ(sas_g_surf(NEXT), ch(c));
  // LAST moves the position to the oldest, and PREVIOUS steps from there towards the newer ones.
  EXPECT_EQ(sas_g_surf(LAST), ch(a));
  EXPECT_EQ(sas_g_surf(PREVIOUS), ch(b));

  // Releasing the middle one closes the ring around it; releasing all empties it.
  sas_geomdesc(DELETE, arg(b), 0, 0, 0);
  // The last query had left the position on b, the descriptor just released. The walk starts
  // afresh with FIRST and so does not depend on it.
  EXPECT_EQ(ring_walk(), (std::vector<Fgeomdesc_attr *>{c, a}));
  sas_geomdesc(DELETE, arg(c), 0, 0, 0);
  EXPECT_EQ(ring_walk(), (std::vector<Fgeomdesc_attr *>{a}));
  sas_geomdesc(DELETE, arg(a), 0, 0, 0);
  testing::internal::CaptureStdout();
  EXPECT_EQ(sas_g_surf(NEXT), nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "dll_query : empty list\n");
  // The polygon and vertex blocks have to go with their descriptors for the count to reach 0.
  EXPECT_EQ(block_count(), 0);
}

TEST_F(SasGeomdesc, SharedDescriptorsLiveUntilTheirLastHolderLetsGo)
{
  Fgeomdesc_attr *f = plane();
  EXPECT_EQ(f->ref_cnt, 1);
  // Copying hands back the same address with one more holder; no second descriptor enters the
  // ring. The first DELETE only lowers the count from 2 to 1.
  EXPECT_EQ(sas_geomdesc(CPY_GEOMDESC, arg(f), 0, 0, 0), ch(f));
  EXPECT_EQ(f->ref_cnt, 2);
  sas_geomdesc(DELETE, arg(f), 0, 0, 0);
  EXPECT_EQ(f->ref_cnt, 1);
  EXPECT_EQ(sas_g_surf(FIRST), ch(f));

  // An edge descriptor is shared through the reference counts of its blocks: descriptor,
  // curve and the curve's two arrays.
  Egeomdesc_attr *e = curve();
  // The count includes the plane, which is still held by one. Copying and releasing the edge once
  // must bring it back to exactly this number, and reading n afterwards shows that the curve
  // itself is still there.
  const int with_curve = block_count();
  sas_geomdesc(CPY_GEOMDESC, arg(e), 0, 0, 0);
  sas_geomdesc(DELETE, arg(e), 0, 0, 0);
  EXPECT_EQ(block_count(), with_curve);
  EXPECT_EQ(reinterpret_cast<Spl_crv *>(e->data)->n, 4);
  sas_geomdesc(DELETE, arg(e), 0, 0, 0);
  sas_geomdesc(DELETE, arg(f), 0, 0, 0);
  EXPECT_EQ(block_count(), 0);

  // A null descriptor is accepted by these three requests and answered with null, so callers
  // without geometry need no test of their own.
  EXPECT_EQ(sas_geomdesc(DELETE, 0, 0, 0, 0), nullptr);
  EXPECT_EQ(sas_geomdesc(CPY_GEOMDESC, 0, 0, 0, 0), nullptr);
  EXPECT_EQ(sas_geomdesc(GET_GEOMDESC_DATA, 0, 0, 0, 0), nullptr);
}

TEST_F(SasGeomdesc, DescriptorsOfEachKindHoldTheirGeometry)
{
  Fgeomdesc_attr *p = plane();
  EXPECT_EQ(p->geo_type, PLAN_FACE);
  EXPECT_EQ(p->geo_func, &planeface_func);
  EXPECT_EQ(p->level, 0);
  EXPECT_EQ(p->crk_flag, 0);
  GeoPoly *poly = reinterpret_cast<GeoPoly *>(sas_geomdesc(GET_GEOMDESC_DATA, arg(p), 0, 0, 0));
  ASSERT_EQ(poly->n_verts, 4);
  // The vertices are copied, so the caller's array need not outlive the descriptor.
  EXPECT_NE(reinterpret_cast<float *>(poly->verts), square);
  EXPECT_EQ(poly->verts[2].x, 1.0f);
  EXPECT_EQ(poly->verts[2].y, 1.0f);
  // Squaring the component accepts a unit normal pointing either way along z.
  EXPECT_FLOAT_EQ(poly->n.z * poly->n.z, 1.0f);

  std::vector<float> g = grid(5, 3);
  Fgeomdesc_attr *q = patch(g, 5, 3);
  Spl_qua *qua = reinterpret_cast<Spl_qua *>(q->data);
  EXPECT_EQ(q->geo_func, &bsplineface_func);
  EXPECT_EQ(qua->bound_cond, FREE_END_NET);
  // Both counts are the number of intervals plus 2: 5 gives 7 and 3 gives 5. The knot arrays have
  // n + 3 = 10 and m + 3 = 8 entries, and the coordinate block has room for 10 · 8 = 80 points.
  EXPECT_EQ(qua->n, 7);
  EXPECT_EQ(qua->m, 5);
  EXPECT_EQ(elements(qua->u, sizeof(float)), 10);
  EXPECT_EQ(elements(qua->v, sizeof(float)), 8);
  EXPECT_EQ(elements(qua->coords, sizeof(GeoPoint)), 80);

  std::vector<float> t = triangle_points();
  Fgeomdesc_attr *b = triangle(t);
  float step = 0;
  // A triangle has one step size, here the 1/3 of its grid, so a single float receives it. A patch
  // writes two.
  sas_geomdesc(GET_STEPSIZE, arg(b), arg(&step), 0, 0);
  EXPECT_EQ(step, 0.33333334f);
  EXPECT_EQ(b->geo_func, &bezierface_func);

  Egeomdesc_attr *c = curve();
  sas_geomdesc(GET_STEPSIZE, arg(c), arg(&step), 0, 0);
  EXPECT_EQ(step, 1.0f);
  EXPECT_EQ(c->geo_func, &bsplineedge_func);
  Spl_crv *crv = reinterpret_cast<Spl_crv *>(sas_geomdesc(GET_GEOMDESC_DATA, arg(c), 0, 0, 0));
  // Two intervals give n = 4, hence 4 + 3 = 7 knots and 4 + 1 = 5 points.
  EXPECT_EQ(elements(crv->u, sizeof(float)), 7);
  EXPECT_EQ(elements(crv->coords, sizeof(GeoPoint)), 5);

  Egeomdesc_attr *l =
      reinterpret_cast<Egeomdesc_attr *>(sas_geomdesc(INSTANCE, LINE_EDGE, 0, 0, 0));
  EXPECT_EQ(l->geo_func, &lineedge_func);
  // A straight edge has a descriptor and a function table but no data block.
  EXPECT_EQ(sas_geomdesc(GET_GEOMDESC_DATA, arg(l), 0, 0, 0), nullptr);

  // Nothing is made for no geometry, an unknown kind, or points that are missing.
  const int before = block_count();
  Tplgy_pts two{2, square};
  Intrp_pts none{0, 0, nullptr};
  EXPECT_EQ(sas_geomdesc(INSTANCE, FREE_GEOT, 0, 0, 0), nullptr);
  EXPECT_EQ(sas_geomdesc(INSTANCE, 6, 0, 0, 0), nullptr);
  EXPECT_EQ(sas_geomdesc(INSTANCE, PLAN_FACE, 0, arg(&two), 0), nullptr);
  EXPECT_EQ(sas_geomdesc(INSTANCE, BSPL_FACE, arg(&none), 0, 0), nullptr);
  EXPECT_EQ(sas_geomdesc(INSTANCE, BSPL_EDGE, 0, 0, 0), nullptr);
  EXPECT_EQ(block_count(), before);
}

TEST_F(SasGeomdesc, PatchThroughAGridEvaluatesOntoItsPoints)
{
  std::vector<float> g = grid(3, 2);
  Fgeomdesc_attr *q = patch(g, 3, 2);
  Spl_qua *qua = reinterpret_cast<Spl_qua *>(q->data);
  // The knots were scaled by the step sizes: grid point (i, j) sits at (i·su, j·sv).
  for (int j = 0; j <= 2; j++)
    for (int i = 0; i <= 3; i++) {
      Map_pnt m = {};
      m.u = static_cast<float>(i) * qua->step_size_u;
      // The parameter of a grid point is its index times the step size, so the test reads the step
      // sizes from the patch and does not assume 1.
      m.v = static_cast<float>(j) * qua->step_size_v;
      GeoPoint normal;
      // The position is written into the Map_pnt next to its parameters, while the normal goes to
      // a separate array. The answer is 1 for the one point passed.
      ASSERT_EQ(q->geo_func->eval_func(q, &m, 1, &normal), 1);
      // A row has np + 1 = 4 points, so (2, 1) begins at float 18 and is (2, 1, 0.2). The
      // tolerance allows for rounding in the fitted spline.
      const float *p = &g[3 * (4 * j + i)];
      EXPECT_NEAR(m.x, p[0], 1e-4) << i << "," << j;
      EXPECT_NEAR(m.y, p[1], 1e-4) << i << "," << j;
      EXPECT_NEAR(m.z, p[2], 1e-4) << i << "," << j;
    }
}

TEST_F(SasGeomdesc, BoundaryEdgesFollowTheirSurface)
{
  std::vector<float> g = grid(5, 3);
  Fgeomdesc_attr *q = patch(g, 5, 3); // n 7, m 5
  std::vector<float> t = triangle_points();
  Fgeomdesc_attr *b = triangle(t);
  Fgeomdesc_attr *p = plane();
  struct Case {
    Fgeomdesc_attr *face;
    int side;
    int knots, points;
  };
  // On the patch, sides 0 and 2 run along the second direction and take m + 3 = 8 knots and m + 1
  // = 6 points; sides 1 and 3 take n + 3 = 10 and n + 1 = 8. The triangle has only three sides,
  // each with four points.
  const Case cases[] = {{q, 0, 8, 6}, {q, 1, 10, 8}, {q, 2, 8, 6}, {q, 3, 10, 8},
                        {b, 0, 4, 4}, {b, 1, 4, 4},  {b, 2, 4, 4}};
  for (const Case &c : cases) {
    Egeomdesc_attr *e =
        reinterpret_cast<Egeomdesc_attr *>(sas_geomdesc(INST_BDRY_EDGE, arg(c.face), c.side, 0, 0));
    ASSERT_NE(e, nullptr);
    // Boundaries of both surface kinds become spline edges, so code that handles edges needs no
    // case for triangles.
    EXPECT_EQ(e->geo_type, BSPL_EDGE);
    EXPECT_EQ(e->geo_func, &bsplineedge_func);
    Spl_crv *crv = reinterpret_cast<Spl_crv *>(e->data);
    EXPECT_EQ(elements(crv->u, sizeof(float)), c.knots) << c.side;
    EXPECT_EQ(elements(crv->coords, sizeof(GeoPoint)), c.points) << c.side;
    sas_geomdesc(DELETE, arg(e), 0, 0, 0);
  }
  // The first boundary of the patch starts at its first grid point.
  Egeomdesc_attr *e0 =
      reinterpret_cast<Egeomdesc_attr *>(sas_geomdesc(INST_BDRY_EDGE, arg(q), 0, 0, 0));
  Spl_crv *crv = reinterpret_cast<Spl_crv *>(e0->data);
  GeoPoint start;
  // The curve is evaluated at its third knot, not its first; that is where it has to meet the grid
  // point (0, 0, 0).
  float u0 = crv->u[2];
  // Everything is passed by address. The casts rely on GeoPoint being three floats in a row, both
  // for reading the coordinates and for writing the result from start.x onwards.
  ASSERT_EQ(spl_evl_crv(&crv->bound_cond, &u0, crv->u, reinterpret_cast<float(*)[3]>(crv->coords),
                        &crv->n, &start.x),
            1);
  EXPECT_NEAR(start.x, 0.0f, 1e-4);
  EXPECT_NEAR(start.y, 0.0f, 1e-4);

  Egeomdesc_attr *line =
      reinterpret_cast<Egeomdesc_attr *>(sas_geomdesc(INST_BDRY_EDGE, arg(p), 2, 0, 0));
  // Sides of a plane are straight, so the new edge descriptor needs no curve data.
  EXPECT_EQ(line->geo_type, LINE_EDGE);
  EXPECT_EQ(line->data, nullptr);

  // A boundary the surface does not have, or no surface, gives no descriptor.
  EXPECT_EQ(sas_geomdesc(INST_BDRY_EDGE, arg(b), 3, 0, 0), nullptr);
  // Valid sides are 0 to 3 for a patch and 0 to 2 for a triangle, and a negative side is refused
  // too. The last check passes an edge descriptor, which cannot stand in for a surface.
  EXPECT_EQ(sas_geomdesc(INST_BDRY_EDGE, arg(q), 4, 0, 0), nullptr);
  EXPECT_EQ(sas_geomdesc(INST_BDRY_EDGE, arg(q), -1, 0, 0), nullptr);
  EXPECT_EQ(sas_geomdesc(INST_BDRY_EDGE, 0, 0, 0, 0), nullptr);
  EXPECT_EQ(sas_geomdesc(INST_BDRY_EDGE, arg(line), 0, 0, 0), nullptr);
}

TEST_F(SasGeomdesc, StepSizesAndCrackSurfaceFlags)
{
  std::vector<float> g = grid(3, 2);
  Fgeomdesc_attr *q = patch(g, 3, 2);
  const float set[2] = {0.25f, 0.5f};
  float got[2] = {-1, -1};
  sas_geomdesc(SET_STEPSIZE, arg(q), arg(set), 0, 0);
  sas_geomdesc(GET_STEPSIZE, arg(q), arg(got), 0, 0);
  EXPECT_EQ(got[0], 0.25f);
  EXPECT_EQ(got[1], 0.5f);
  Fgeomdesc_attr *p = plane();
  // Neither a plane nor a null descriptor writes to the output, so the -1 stays. A caller has to
  // set its variable before asking.
  got[0] = -1;
  sas_geomdesc(SET_STEPSIZE, arg(p), arg(set), 0, 0);
  sas_geomdesc(GET_STEPSIZE, arg(p), arg(got), 0, 0);
  sas_geomdesc(GET_STEPSIZE, 0, arg(got), 0, 0);
  EXPECT_EQ(got[0], -1.0f);

  EXPECT_EQ(sas_chk_crksurf(), 0);
  // Without a descriptor the request raises only the common flag; the plane's own flag is still 0
  // afterwards.
  sas_geomdesc(SET_CRK_SURF, 0, 0, 0, 0);
  EXPECT_EQ(sas_chk_crksurf(), 1);
  EXPECT_EQ(num(sas_geomdesc(TST_CRK_SURF, arg(p), 0, 0, 0)), 0);
  sas_geomdesc(SET_CRK_SURF, arg(p), 0, 0, 0);
  EXPECT_EQ(num(sas_geomdesc(TST_CRK_SURF, arg(p), 0, 0, 0)), 1);
  // Clearing works on the descriptor's own flag alone, and the common flag stays up.
  sas_geomdesc(CLR_CRK_SURF, arg(p), 0, 0, 0);
  EXPECT_EQ(num(sas_geomdesc(TST_CRK_SURF, arg(p), 0, 0, 0)), 0);
  EXPECT_EQ(sas_chk_crksurf(), 1); // only a reset clears it
  Egeomdesc_attr *c = curve();
  // An edge descriptor takes no crack mark: the request is accepted but the test still answers 0.
  sas_geomdesc(SET_CRK_SURF, arg(c), 0, 0, 0);
  EXPECT_EQ(num(sas_geomdesc(TST_CRK_SURF, arg(c), 0, 0, 0)), 0);
  sas_surf_reset();
  EXPECT_EQ(sas_chk_crksurf(), 0);
}

// Sends a conversion request to every descriptor and geometry block of the store.
void
convert_all(Sas_message msg, Io_type io)
{
  // Marks count up from 1 without gaps and the first one without a block ends the loop, so
  // att_mark must have run beforehand. Blocks made after it have no mark and would be missed.
  for (int mark = 1; char *block = att_get_address(mark); mark++) {
    int type = 0;
    att_query_type(block, &type);
    // The range test depends on the geometry block types being numbered next to each other, with
    // these two at the ends.
    if (type >= F_GEOM_DESC_ATTR && type <= SPL_CRV_ATTR)
      sas_geomdesc(msg, arg(block), type, io, 0);
  }
}

TEST_F(SasGeomdesc, FileConversionRestoresLinksAndTablesAfterARead)
{
  Fgeomdesc_attr *a = plane();
  std::vector<float> g = grid(3, 2);
  Fgeomdesc_attr *q = patch(g, 3, 2);
  std::vector<float> t = triangle_points();
  Fgeomdesc_attr *b = triangle(t);
  Egeomdesc_attr *c = curve();
  sas_geomdesc(SET_CRK_SURF, arg(q), 0, 0, 0);
  GeoPoly *poly = reinterpret_cast<GeoPoly *>(a->data);
  // The addresses are saved now because CTXT_FREE overwrites the fields that hold them.
  GeoPoint *verts = poly->verts;
  Spl_qua *qua = reinterpret_cast<Spl_qua *>(q->data);
  float *knots_v = qua->v;
  Spl_crv *crv = reinterpret_cast<Spl_crv *>(c->data);
  GeoPoint *crv_coords = crv->coords;

  // Marks have to be given out before the conversion, which replaces each pointer by the mark of
  // its block. Until CTXT_FULL has run, the links are numbers and the ring must not be walked.
  att_mark();
  convert_all(CTXT_FREE, DOING_OUTPUT);
  // The surfaces were made in the order a, q, b, so the ring runs b, q, a. From a, next therefore
  // wraps to b and last is q; the curve c is not in the ring.
  EXPECT_EQ(reinterpret_cast<intptr_t>(a->next), att_get_mark(ch(b)));
  EXPECT_EQ(reinterpret_cast<intptr_t>(a->last), att_get_mark(ch(q)));
  EXPECT_EQ(reinterpret_cast<intptr_t>(a->data), att_get_mark(ch(poly)));
  EXPECT_EQ(reinterpret_cast<intptr_t>(poly->verts), att_get_mark(ch(verts)));
  EXPECT_EQ(reinterpret_cast<intptr_t>(qua->v), att_get_mark(ch(knots_v)));
  EXPECT_EQ(reinterpret_cast<intptr_t>(crv->coords), att_get_mark(ch(crv_coords)));

  // After writing: the addresses come back and the tables stay as they are.
  a->geo_func = nullptr;
  convert_all(CTXT_FULL, DOING_OUTPUT);
  EXPECT_EQ(a->next, b);
  EXPECT_EQ(a->last, q);
  EXPECT_EQ(poly->verts, verts);
  EXPECT_EQ(crv->coords, crv_coords);
  // The table pointer was set to null before the conversion as a probe: had the output direction
  // refilled it, it would not be null here.
  EXPECT_EQ(a->geo_func, nullptr);
  EXPECT_EQ(sas_g_surf(FIRST), ch(b));

  // After reading (from a reset ring): tables from the kinds, the ring whole again and the
  // crack-surface flag back.
  a->geo_func = nullptr;
  q->geo_func = nullptr;
  c->geo_func = nullptr;
  att_mark();
  convert_all(CTXT_FREE, DOING_OUTPUT);
  // The reset has to come between the two conversions. It drops the old head and the common flag,
  // as at the start of a fresh run, so whatever is found afterwards was rebuilt by the input
  // conversion.
  sas_surf_reset();
  convert_all(CTXT_FULL, DOING_INPUT);
  EXPECT_EQ(a->geo_func, &planeface_func);
  EXPECT_EQ(q->geo_func, &bsplineface_func);
  EXPECT_EQ(b->geo_func, &bezierface_func);
  EXPECT_EQ(c->geo_func, &bsplineedge_func);
  EXPECT_EQ(qua->v, knots_v);
  EXPECT_EQ(ring_walk().size(), 3u);
  // The mark on q was kept in its own block, and converting q for input raises the common flag
  // again.
  EXPECT_EQ(sas_chk_crksurf(), 1);
}

void
on_stderr(Sas_message msg)
{
  // Death tests match only what the dying process writes to stderr, while this message goes to
  // stdout. The redirection takes place in the child process, so the parent's stdout is not
  // affected.
  dup2(STDERR_FILENO, STDOUT_FILENO);
  sas_geomdesc(msg, 0, 0, 0, 0);
}

TEST_F(SasGeomdesc, UnansweredRequestAborts)
{
  EXPECT_DEATH(on_stderr(GET_XYZ), "Invalid message passed to class : sas_geomdesc \n");
}

// ---- The geometry requests of faces and edges ----

using SasGeometryRequests = SasGeomdesc;

TEST_F(SasGeometryRequests, FacesMakeShareAndReleaseTheirSurface)
{
  Face *f = new_face(), *g = new_face();
  Tplgy_pts vts{4, square};
  send(sas_face, SET_F_GEOTYPE, f->a_ptr, PLAN_FACE, 0, arg(&vts));
  EXPECT_EQ(num(send(sas_face, GET_F_GEOTYPE, f->a_ptr)), PLAN_FACE);
  Fgeomdesc_attr *d = reinterpret_cast<Fgeomdesc_attr *>(send(sas_face, GET_F_GEOMDESC, f->a_ptr));
  ASSERT_NE(d, nullptr);
  // Function pointers are compared as plain addresses, so their declared types need not agree.
  EXPECT_EQ(reinterpret_cast<void *>(gen<Face_attrib>(f)->dsp_func),
            reinterpret_cast<void *>(gsw_dsp_planarface));

  // The receiver is the face that gets the surface, and the argument is the record of the one that
  // has it. Both then hold the same descriptor, and deleting f gives back only f's share.
  send(sas_face, CPY_F_GEOTYPE, g->a_ptr, arg(f->a_ptr));
  EXPECT_EQ(send(sas_face, GET_F_GEOMDESC, g->a_ptr), ch(d));
  EXPECT_EQ(d->ref_cnt, 2);
  send(sas_face, DELETE, f->a_ptr);
  EXPECT_EQ(d->ref_cnt, 1);

  // The display surface and evaluation of the face's surface come from its table.
  EXPECT_EQ(d->geo_func->dsp_func, gsw_dsp_plansurf);
  Map_pnt m = {};
  m.u = 0.5f;
  m.v = 0.25f;
  GeoPoint normal;
  d->geo_func->eval_func(d, &m, 1, &normal);
  GeoPoly *poly = reinterpret_cast<GeoPoly *>(d->data);
  // A plane maps (u, v) to a + u·U + v·V, with a and the two direction vectors kept in its
  // polygon. The normal is the same everywhere and is compared exactly.
  EXPECT_FLOAT_EQ(m.x, poly->a.x + 0.5f * poly->u.x + 0.25f * poly->v.x);
  EXPECT_FLOAT_EQ(m.y, poly->a.y + 0.5f * poly->u.y + 0.25f * poly->v.y);
  EXPECT_EQ(normal.z, poly->n.z);

  const float steps[2] = {2, 3};
  float got[2] = {};
  send(sas_face, SET_STEPSIZE, g->a_ptr, arg(steps)); // a plane keeps none
  send(sas_face, GET_STEPSIZE, g->a_ptr, arg(got));
  // The steps 2 and 3 are not stored, and the query leaves the array at its initial zeros.
  EXPECT_EQ(got[0], 0.0f);
  send(sas_face, DELETE, g->a_ptr);
  // g was the last holder, so descriptor, polygon and vertices go together with the face's own
  // records.
  EXPECT_EQ(block_count(), 0);
  EXPECT_EQ(sas_g_surf(LAST), nullptr);
}

TEST_F(SasGeometryRequests, CrackFacesShareTheirSurfaceAndMarkIt)
{
  Face *f = new_face(), *g = new_face();
  // The pairing has to come first: the surface set on f is then given to g as well, as a second
  // holder of one descriptor.
  crack_pair(sas_face, f->a_ptr, g->a_ptr, f, g, 1);
  Tplgy_pts vts{4, square};
  send(sas_face, SET_F_GEOTYPE, f->a_ptr, PLAN_FACE, 0, arg(&vts));
  Fgeomdesc_attr *d = gen<Face_attrib>(f)->geo_ptr;
  EXPECT_EQ(gen<Face_attrib>(g)->geo_ptr, d);
  EXPECT_EQ(d->ref_cnt, 2);
  // Raising a crack face to the GEO level marks its surface. The mate reports the mark without a
  // request of its own because it looks at the same descriptor.
  send(sas_face, MAKE_GEO_FACE, f->a_ptr);
  EXPECT_EQ(d->crk_flag, 1);
  EXPECT_EQ(num(send(sas_face, TST_CRK_SURF, g->a_ptr)), 1);
  EXPECT_EQ(sas_chk_crksurf(), 1);
  send(sas_face, DELETE, f->a_ptr);
  send(sas_face, DELETE, g->a_ptr);
  EXPECT_EQ(block_count(), 0);
}

TEST_F(SasGeometryRequests, EdgesTakeBoundaryCurvesAndFittedCurves)
{
  Face *f = new_face();
  std::vector<float> pts = grid(3, 2);
  // The third corner's z is 0.1 · 3 · 2 = 0.6, the height of the last grid point.
  float corners[12] = {0, 0, 0, 3, 0, 0, 3, 2, 0.6f, 0, 2, 0};
  Intrp_pts ip{3, 2, pts.data()};
  Tplgy_pts vts{4, corners};
  send(sas_face, SET_F_GEOTYPE, f->a_ptr, BSPL_FACE, arg(&ip), arg(&vts));
  EXPECT_EQ(reinterpret_cast<void *>(gen<Face_attrib>(f)->dsp_func),
            reinterpret_cast<void *>(gsw_dsp_splquaface));

  Edge *e = new_edge(), *k = new_edge(), *l = new_edge();
  // The surface is named by the face's record, followed by the side. Side 1 runs along the three
  // intervals, so n is 5 and the curve gets 5 + 1 = 6 points.
  send(sas_edge, SET_BDRY_EDGE, e->a_ptr, arg(f->a_ptr), 1);
  EXPECT_EQ(num(send(sas_edge, GET_E_GEOTYPE, e->a_ptr)), BSPL_EDGE);
  Egeomdesc_attr *d = reinterpret_cast<Egeomdesc_attr *>(send(sas_edge, GET_E_GEOMDESC, e->a_ptr));
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(elements(reinterpret_cast<Spl_crv *>(d->data)->coords, sizeof(GeoPoint)), 6);

  Intrp_pts line{2, 0, line3};
  send(sas_edge, SET_E_GEOTYPE, k->a_ptr, BSPL_EDGE, arg(&line));
  send(sas_edge, CPY_E_GEOTYPE, l->a_ptr, arg(k->a_ptr));
  EXPECT_EQ(gen<Edge_attrib>(l)->geo_ptr, gen<Edge_attrib>(k)->geo_ptr);
  float step = 0;
  send(sas_edge, GET_STEPSIZE, l->a_ptr, arg(&step));
  EXPECT_EQ(step, 1.0f);
  // Changing k to a straight edge releases k's hold on the curve only. The edge l shares that
  // curve and can still read it, as the check of n shows.
  send(sas_edge, SET_E_GEOTYPE, k->a_ptr, LINE_EDGE, 0); // gives its share up
  EXPECT_EQ(num(send(sas_edge, GET_E_GEOTYPE, k->a_ptr)), LINE_EDGE);
  EXPECT_EQ(reinterpret_cast<Spl_crv *>(gen<Edge_attrib>(l)->geo_ptr->data)->n, 4);

  for (Edge *x : {e, k, l})
    send(sas_edge, DELETE, x->a_ptr);
  send(sas_face, DELETE, f->a_ptr);
  EXPECT_EQ(block_count(), 0);
}

// ---- Crack edges on the geometry level ----

Model *
model_at(Sas_message make)
{
  // The new model becomes the current one, and red_make then places entities in it. Edges meant
  // for a model must be made before the next call of this function.
  Model *m = reinterpret_cast<Model *>(red_make(MODEL));
  m->a_ptr = sas_model(INSTANCE, arg(m), 0, 0, 0);
  sas_model(make, arg(m->a_ptr), 0, 0, 0);
  return m;
}

TEST_F(SasGeomdesc, CrackEdgesOfTheGeometryLevelAreFoundWithoutLeavingTheCurrentLevel)
{
  struct Case {
    int code;
    int found;
  };
  // Only the exact codes 0x0102 and 0x0002 in this table count as crack edges. The low byte alone
  // does not decide: 0x1002 ends in the same 02 and is not found.
  const Case cases[] = {{0x0102, 1}, {0x0002, 1}, {0x1002, 0}, {0x0103, 0}, {0, 0}};
  for (const Case &c : cases) {
    // Entities, attributes and the ring with its flag are kept separately, so all three are
    // emptied before each case; otherwise an edge or flag from the case before could be found.
    red_mm_delete();
    att_mm_delete();
    sas_surf_reset();
    model_at(MAKE_GEO_MODEL);
    for (int i = 0; i < 3; i++) {
      Edge *e = reinterpret_cast<Edge *>(red_make(EDGE));
      e->a_ptr = sas_edge(INSTANCE, arg(e), 0, 0, 0);
      // The code under test sits on the middle edge, between two edges that do not count, so the
      // search has to go past the first one.
      send(sas_edge, SET_FRAC_CODE, e->a_ptr, i == 1 ? c.code : 0x0101);
    }
    // From here on the SDV model is current and holds no edges. A hit can come only from the
    // geometry model, and the current model must still be this one after the search.
    Model *sdv = model_at(MAKE_SDV_MODEL);
    EXPECT_EQ(sas_chk_crksexist(), c.found) << std::hex << c.code;
    Model *now = nullptr;
    red_getcurrmodel(&now);
    EXPECT_EQ(now, sdv);
  }
  // Without a geometry model nothing is found, whatever the current model holds.
  red_mm_delete();
  att_mm_delete();
  model_at(MAKE_SDV_MODEL);
  Edge *e = reinterpret_cast<Edge *>(red_make(EDGE));
  e->a_ptr = sas_edge(INSTANCE, arg(e), 0, 0, 0);
  // This code counted as a crack edge above, but here the edge belongs to the SDV model, which is
  // not searched.
  send(sas_edge, SET_FRAC_CODE, e->a_ptr, 0x0102);
  testing::internal::CaptureStdout();
  EXPECT_EQ(sas_chk_crksexist(), 0);
  testing::internal::GetCapturedStdout();

  // The common flag alone is enough for a positive answer, even without a geometry model.
  sas_geomdesc(SET_CRK_SURF, 0, 0, 0, 0);
  EXPECT_EQ(sas_chk_crksexist(), 1);
}

} // namespace
