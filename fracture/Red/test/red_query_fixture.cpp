/*
 * Turns the purely topological fixture models into ones with geometry, and resets the global
 * program state around each test. A face is given its plane first, from the corners of its first
 * loop; that plane then supplies the parameters of its vertex uses, whose extent becomes the face
 * box. Vertices must have positions before any of this runs, as everything is derived from them.
 */
#include "Red/test/red_query_fixture.h"

#include "Err/err_vldr.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Red/test/red_check.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_geomdesc.h"

#include <algorithm>
#include <vector>

namespace {

Sas_arg
a(const void *p)
{
  return reinterpret_cast<Sas_arg>(p);
}

template <class Fn>
void
each_vu(Face *f, Fn fn)
{
  // Both uses of the face are walked, because each side has vertex uses of its own.
  for (Faceuse *fu : {f->ffu_ptr, f->ffu_ptr->fufu_mate_ptr}) {
    Loopuse *lu0 = fu->fulu_ptr, *lu = lu0;
    do {
      // A loop may be a single vertex, which has no ring of edge uses to follow.
      if (lu->downptr == VERTEXUSE) {
        fn(lu->dwn.luvu_ptr);
      } else {
        Edgeuse *eu0 = lu->dwn.lueu_ptr, *eu = eu0;
        do {
          fn(eu->euvu_ptr);
          eu = eu->fwd.lueu_cw;
        } while (eu != eu0);
      }
      lu = lu->fulu_next;
    } while (lu != lu0);
  }
}

} // namespace

void
RedQueryTest::SetUp()
{
  // The static flag limits err_vldr to one call per process, while the reset below runs for every
  // test.
  static bool registered = false;
  if (!registered) {
    err_vldr();
    registered = true;
  }
  gbl_vldrreset();
}

void
RedQueryTest::TearDown()
{
  gbl_vldrreset();
}

void
RedQueryTest::check(const char *step)
{
  EXPECT_EQ(red_check_report(), "") << "after " << step;
}

GeoPoint
red_q_xyz(Vertex *v)
{
  GeoPoint p{0, 0, 0};
  sas_vertex(GET_XYZ, a(v->a_ptr), a(&p), 0, 0);
  return p;
}

void
red_q_set_uv(Face *f, const RedUvMap &uv_of)
{
  // The box starts inside out, so the first point sets all four bounds.
  float box[4] = {1e30f, -1e30f, 1e30f, -1e30f};
  each_vu(f, [&](Vertexuse *vu) {
    if (!vu->a_ptr)
      vu->a_ptr = sas_vertexuse(INSTANCE, a(vu), 0, 0, 0);
    const GeoSurfPar uv = uv_of(red_q_xyz(vu->vuv_ptr));
    sas_vertexuse(SET_UV, a(vu->a_ptr), a(&uv), 0, 0);
    box[0] = std::min(box[0], uv.u);
    box[1] = std::max(box[1], uv.u);
    box[2] = std::min(box[2], uv.v);
    box[3] = std::max(box[3], uv.v);
  });
  sas_face(SET_FACE_BOX, a(f->a_ptr), a(box), 0, 0);
}

void
red_q_plane_face(Face *f, const RedUvMap &uv_of)
{
  std::vector<GeoPoint> corners;
  Loopuse *lu = f->ffu_ptr->fulu_ptr;
  Edgeuse *eu0 = lu->dwn.lueu_ptr, *eu = eu0;
  do {
    corners.push_back(red_q_xyz(eu->euvu_ptr->vuv_ptr));
    Edge *e = eu->eue_ptr;
    // An edge shared by two faces is made a line by the first and skipped by the second; geometry
    // set earlier is kept.
    if (reinterpret_cast<Edge_attrib *>(e->a_ptr)->geo_type == FREE_GEOT) {
      Intrp_pts none{1, 0, nullptr};
      sas_edge(SET_E_GEOTYPE, a(e->a_ptr), LINE_EDGE, a(&none), 0);
    }
    eu = eu->fwd.lueu_cw;
  } while (eu != eu0);
  // A face use's loop runs counter-clockwise seen from the side it faces, and the plane's
  // normal is taken from the side its corners run clockwise: the corners go in reverse, so
  // that the plane's normal is the side the first face use faces.
  std::reverse(corners.begin(), corners.end());
  Tplgy_pts tp{static_cast<int>(corners.size()), reinterpret_cast<float *>(corners.data())};
  Intrp_pts ip{0, 0, nullptr};
  sas_face(SET_F_GEOTYPE, a(f->a_ptr), PLAN_FACE, a(&ip), a(&tp));
  const GeoPoly *poly =
      reinterpret_cast<const GeoPoly *>(reinterpret_cast<Face_attrib *>(f->a_ptr)->geo_ptr->data);
  // The lambda holds a copy of the plane, so it does not depend on the descriptor staying in
  // place.
  const GeoNormPlane frame = *poly;
  red_q_set_uv(f, uv_of ? uv_of : RedUvMap([frame](const GeoPoint &p) {
                 GeoPoint clst;
                 GeoSurfPar par;
                 GeoClstPtNormPlane(&frame, &p, &clst, &par);
                 return par;
               }));
}

void
red_q_plane_all(RedFixture &fx)
{
  for (Face *f : fx.f)
    red_q_plane_face(f);
}

Map_pnt
red_q_map(Face *f, float u, float v, float tol)
{
  Map_pnt p{};
  p.face = f;
  p.f_type = GEO;
  p.c_tol = tol;
  p.mu_tol = tol;
  p.mv_tol = tol;
  p.u = u;
  p.v = v;
  return p;
}
