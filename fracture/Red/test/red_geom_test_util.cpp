/*
 * Builds small hand-linked pieces of topology and geometry, so that the geometry operations can be
 * tested without the make operators. A vertex gets its attribute from the sas_ requests, line_edge
 * joins two vertices through a pair of edge uses, and spline_edge, uv_segment and face all start
 * from line_edge. The surface builders fill a descriptor by hand and point it at one of the
 * operation tables below; attach then ties it to a face. Elements and arrays belong to the
 * fixture, and TearDown releases them, so a test must not free them itself.
 */
#include "Red/test/red_geom_test_util.h"

#include "Red/red_gensurf.h"
#include "Sas/sas_defs.h"
#include "Utl/utl_mm.h"

#include <functional>

// The operation tables are filled by position, so their entries have to follow the member order of
// the table type. Two entries with the same signature could be swapped without an error from the
// compiler.
Egeomfunc test_line_ops = {red_hittestline, red_i_lineprox,     red_splitline,
                           red_squeezeline, red_intsctplanline, red_lineminsubdv,
                           red_subdvdline,  red_linelen,        red_reverseline};
Egeomfunc test_spline_ops = {red_hittestsple, red_i_spleprox,     red_splitsple,
                             red_squeezesple, red_intsctplansple, red_spleminsubdv,
                             red_subdvdsple,  red_splelen,        red_reversesple};
// The first slot is null in the three face tables, so a test must not call through it.
Fgeomfunc test_plane_ops = {
    nullptr,        red_planmaptol,  red_planbox,      red_intsctlineplan, red_evalplan,
    red_i_planprox, red_hittestplan, red_planedgedesc, red_planfacenorm,   red_intsctplanplan,
    red_splitplan,  red_squeezeplan, red_reverseplan};
Fgeomfunc test_bspl_ops = {
    nullptr,        red_bsplmaptol,  red_bsplbox,      red_intsctlinebspl, red_evalbspl,
    red_i_bsplprox, red_hittestbspl, red_bspledgedesc, red_bsplfacenorm,   red_intsctplanbspl,
    red_splitbspl,  red_squeezebspl, red_reversebspl};
Fgeomfunc test_bezier_ops = {
    nullptr,        red_bziemaptol,  red_bziebox,      red_intsctlinebzie, red_evalbzie,
    red_i_bzieprox, red_hittestbzie, red_bzieedgedesc, red_bziefacenorm,   red_intsctplanbzie,
    red_splitbzie,  red_squeezebzie, red_reversebzie};

namespace {

Sas_arg
a(const void *p)
{
  return reinterpret_cast<Sas_arg>(p);
}

} // namespace

// i counts points and not floats: point 2 is read from floats 6 to 8. The caller keeps i within
// the list.
GeoPoint
list_pt(const Intrp_pts &pts, int i)
{
  return GeoPoint{pts.points[3 * i], pts.points[3 * i + 1], pts.points[3 * i + 2]};
}

void
free_list(Intrp_pts *pts)
{
  if (pts->points)
    utl_free(pts->points);
  pts->points = nullptr;
}

void
GeomTest::SetUp()
{
  RedTest::SetUp();
}

void
GeomTest::TearDown()
{
  // The arrays go before the elements and descriptors that point to them, so a deleter must not
  // read an array. The base fixture is taken down last.
  for (float *p : lists_)
    utl_free(p);
  lists_.clear();
  for (auto &d : deleters_)
    d();
  deleters_.clear();
  RedTest::TearDown();
}

Vertex *
GeomTest::vertex(GeoPoint p)
{
  Vertex *v = make<Vertex>();
  v->a_ptr = sas_vertex(INSTANCE, a(v), 0, 0, 0);
  sas_vertex(SET_XYZ, a(v->a_ptr), a(&p), 0, 0);
  return v;
}

Vertexuse *
GeomTest::vertexuse(Vertex *v, GeoSurfPar uv)
{
  Vertexuse *vu = make<Vertexuse>();
  vu->vuv_ptr = v;
  vu->a_ptr = sas_vertexuse(INSTANCE, a(vu), 0, 0, 0);
  sas_vertexuse(SET_UV, a(vu->a_ptr), a(&uv), 0, 0);
  vu->vu_next = vu->vu_last = vu;
  if (!v->vvu_ptr) {
    v->vvu_ptr = vu;
  } else {
    // Appends the new use at the end of the vertex's ring, just before the first. Adding B and
    // then C to A gives A, B, C and back to A, while v->vvu_ptr stays at A.
    Vertexuse *first = v->vvu_ptr, *last = first->vu_last;
    vu->vu_next = first;
    vu->vu_last = last;
    last->vu_next = vu;
    first->vu_last = vu;
  }
  return vu;
}

Edge *
GeomTest::line_edge(Vertex *va, Vertex *vb)
{
  Edge *e = make<Edge>();
  Edgeuse *eu = make<Edgeuse>(), *mate = make<Edgeuse>();
  eu->euvu_ptr = vertexuse(va, {0, 0});
  mate->euvu_ptr = vertexuse(vb, {0, 0});
  // upptr says which member of the union up is valid, so the two are set together.
  eu->euvu_ptr->upptr = mate->euvu_ptr->upptr = EDGEUSE;
  eu->euvu_ptr->up.vueu_ptr = eu;
  mate->euvu_ptr->up.vueu_ptr = mate;
  eu->eueu_mate_ptr = mate;
  mate->eueu_mate_ptr = eu;
  eu->eue_ptr = mate->eue_ptr = e;
  // The edge points to the use that starts at va, which fixes its direction from va to vb.
  // spline_edge, uv_segment and face rely on this.
  e->eeu_ptr = eu;
  e->a_ptr = sas_edge(INSTANCE, a(e), 0, 0, 0);
  auto *desc = make<Egeomdesc_attr>();
  *desc = Egeomdesc_attr{LINE_EDGE, &test_line_ops, nullptr};
  eatt(e)->geo_ptr = desc;
  eatt(e)->geo_type = LINE_EDGE;
  return e;
}

Edge *
GeomTest::spline_edge(Vertex *va, Vertex *vb, const std::vector<GeoPoint> &pts)
{
  Edge *e = line_edge(va, vb);
  // np counts segments. Three points give np = 2, which needs np + 3 = 5 control points and np + 5
  // = 7 knots, and crv->n = 4 is the index of the last control point.
  int np = static_cast<int>(pts.size()) - 1;
  auto *crv = make<Spl_crv>();
  crv->bound_cond = FREE_END_NET;
  crv->n = np + 2;
  crv->u = reinterpret_cast<float *>(keep(static_cast<float *>(utl_calloc(np + 5, sizeof(float)))));
  crv->coords = reinterpret_cast<GeoPoint *>(
      keep(static_cast<float *>(utl_calloc(3 * (np + 3), sizeof(float)))));
  crv->step_size = 1.0f;
  std::vector<GeoPoint> copy = pts;
  spl_get_crv_net(&np, reinterpret_cast<float(*)[3]>(copy.data()), crv->u,
                  reinterpret_cast<float(*)[3]>(crv->coords));
  eatt(e)->geo_ptr->geo_type = BSPL_EDGE;
  eatt(e)->geo_ptr->geo_func = &test_spline_ops;
  eatt(e)->geo_ptr->data = reinterpret_cast<char *>(crv);
  eatt(e)->geo_type = BSPL_EDGE;
  return e;
}

// An edge use running from p to q in parameter space. The two positions in space are fillers, and
// line_edge leaves the parameters at (0, 0), so they are set afterwards.
Edgeuse *
GeomTest::uv_segment(GeoSurfPar p, GeoSurfPar q)
{
  Vertex *va = vertex({0, 0, 0}), *vb = vertex({1, 0, 0});
  Edge *e = line_edge(va, vb);
  sas_vertexuse(SET_UV, a(e->eeu_ptr->euvu_ptr->a_ptr), a(&p), 0, 0);
  sas_vertexuse(SET_UV, a(e->eeu_ptr->eueu_mate_ptr->euvu_ptr->a_ptr), a(&q), 0, 0);
  return e->eeu_ptr;
}

TestFace
GeomTest::face(const std::vector<GeoPoint> &pts, const std::vector<GeoSurfPar> &uv)
{
  TestFace tf;
  const int n = static_cast<int>(pts.size());
  tf.f = make<Face>();
  Faceuse *fu = make<Faceuse>();
  Loopuse *lu = make<Loopuse>();
  tf.f->ffu_ptr = fu;
  fu->fuf_ptr = tf.f;
  fu->fulu_ptr = lu;
  lu->lufu_ptr = fu;
  lu->fulu_next = lu->fulu_last = lu;
  lu->downptr = EDGEUSE;
  for (int i = 0; i < n; ++i)
    tf.verts.push_back(vertex(pts[static_cast<size_t>(i)]));
  for (int i = 0; i < n; ++i) {
    const int j = (i + 1) % n;
    Edge *e = line_edge(tf.verts[static_cast<size_t>(i)], tf.verts[static_cast<size_t>(j)]);
    // A corner has two uses, the start of its own edge and the mate of the edge before it. Both
    // get the corner's parameters, so uv needs as many entries as pts.
    sas_vertexuse(SET_UV, a(e->eeu_ptr->euvu_ptr->a_ptr), a(&uv[static_cast<size_t>(i)]), 0, 0);
    sas_vertexuse(SET_UV, a(e->eeu_ptr->eueu_mate_ptr->euvu_ptr->a_ptr),
                  a(&uv[static_cast<size_t>(j)]), 0, 0);
    e->eeu_ptr->upptr = LOOPUSE;
    e->eeu_ptr->up.eulu_ptr = lu;
    tf.edges.push_back(e);
    tf.eus.push_back(e->eeu_ptr);
  }
  for (int i = 0; i < n; ++i) {
    Edgeuse *eu = tf.eus[static_cast<size_t>(i)];
    eu->fwd.lueu_cw = tf.eus[static_cast<size_t>((i + 1) % n)];
    eu->bck.lueu_ccw = tf.eus[static_cast<size_t>((i + n - 1) % n)];
  }
  lu->dwn.lueu_ptr = tf.eus[0];
  tf.f->a_ptr = sas_face(INSTANCE, a(tf.f), 0, 0, 0);
  return tf;
}

Fgeomdesc_attr *
GeomTest::plane_desc(const std::vector<GeoPoint> &verts)
{
  auto *poly = make<GeoPoly>();
  int n = static_cast<int>(verts.size());
  GeoNormPlane frame{};
  GeoGenPoly(&n, verts.data(), &frame);
  // The assignment copies just the plane part of the polygon. The vertex count and a separate copy
  // of the vertices are filled in after it.
  static_cast<GeoNormPlane &>(*poly) = frame;
  poly->n_verts = n;
  poly->verts =
      reinterpret_cast<GeoPoint *>(keep(static_cast<float *>(utl_calloc(3 * n, sizeof(float)))));
  std::copy(verts.begin(), verts.end(), poly->verts);
  auto *d = make<Fgeomdesc_attr>();
  d->geo_type = PLAN_FACE;
  d->geo_func = &test_plane_ops;
  d->ref_cnt = 1;
  d->data = reinterpret_cast<char *>(poly);
  return d;
}

Fgeomdesc_attr *
GeomTest::bspl_desc(int np, int mp, const std::vector<GeoPoint> &grid)
{
  auto *qua = make<Spl_qua>();
  qua->bound_cond = FREE_END_NET;
  // With np = 4 and mp = 2 the grid has 5 · 3 = 15 points, the net 7 · 5 = 35 control points, and
  // the knot arrays 9 and 7 values.
  qua->u = keep(static_cast<float *>(utl_calloc(np + 5, sizeof(float))));
  qua->v = keep(static_cast<float *>(utl_calloc(mp + 5, sizeof(float))));
  qua->coords = reinterpret_cast<GeoPoint *>(
      keep(static_cast<float *>(utl_calloc(3 * (np + 3) * (mp + 3), sizeof(float)))));
  std::vector<GeoPoint> copy = grid;
  spl_get_qua_net(&np, &mp, reinterpret_cast<float(*)[3]>(copy.data()), qua->u, qua->v,
                  reinterpret_cast<float(*)[3]>(qua->coords));
  qua->n = np + 2;
  qua->m = mp + 2;
  Intrp_pts ip{np, mp, reinterpret_cast<float *>(copy.data())};
  // Runs after spl_get_qua_net, because it rescales in place the knots made there. It takes the
  // segment counts np and mp, not the larger qua->n and qua->m.
  red_gen_bsplknotscaling(nullptr, &ip, qua->u, qua->v, &qua->step_size_u, &qua->step_size_v);
  auto *d = make<Fgeomdesc_attr>();
  d->geo_type = BSPL_FACE;
  d->geo_func = &test_bspl_ops;
  d->ref_cnt = 1;
  d->data = reinterpret_cast<char *>(qua);
  return d;
}

Fgeomdesc_attr *
GeomTest::bezier_desc(const std::vector<GeoPoint> &ten)
{
  auto *tri = make<Spl_tri>();
  tri->coords =
      reinterpret_cast<GeoPoint *>(keep(static_cast<float *>(utl_calloc(30, sizeof(float)))));
  std::vector<GeoPoint> copy = ten;
  spl_get_tri_net(reinterpret_cast<float(*)[3]>(copy.data()),
                  reinterpret_cast<float(*)[3]>(tri->coords));
  // Four points along a side make three segments, hence a step of one third.
  tri->step_size = 1.0f / 3.0f;
  auto *d = make<Fgeomdesc_attr>();
  d->geo_type = BZIE_FACE;
  d->geo_func = &test_bezier_ops;
  d->ref_cnt = 1;
  d->data = reinterpret_cast<char *>(tri);
  return d;
}

// The limits have to be in the surface's own parameters, which for a B-spline are its scaled
// knots. The type is stored in the attribute as well as in the descriptor.
void
GeomTest::attach(TestFace &tf, Fgeomdesc_attr *desc, float u0, float u1, float v0, float v1)
{
  Face_attrib *att = tf.att();
  att->geo_ptr = desc;
  att->geo_type = desc->geo_type;
  att->u_min = u0;
  att->u_max = u1;
  att->v_min = v0;
  att->v_max = v1;
}
