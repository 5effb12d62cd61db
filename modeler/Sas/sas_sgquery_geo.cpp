// The modeler's geometric queries on its faces and edges: parameter ranges, points, tangents,
// triads and local frames through the operations the geometry descriptors hold; nothing is
// ever opposite, and the closest-point tolerances come from the entity's own size.

#include "Sas/sas_sgquery.h"

#include "Red/red_adj.h"
#include "Sas/sas_int.h"
#include "Spl/spl_defs.h"
#include "Utl/utl_mm.h"

#include <cmath>
#include <cstdio>
#include <initializer_list>

namespace {

// An absolute limit, not one relative to the vector's length: a component of 9e-7 becomes zero,
// one of exactly 1e-6 stays.
constexpr float kSmall = 1e-6f;

Edge_attrib *
eatt(Edge *e)
{
  return e ? reinterpret_cast<Edge_attrib *>(e->a_ptr) : nullptr;
}
Face_attrib *
fatt(Face *f)
{
  return f ? reinterpret_cast<Face_attrib *>(f->a_ptr) : nullptr;
}
// Folds three cases into one null: no edge, no attribute record, or no geometry on it. The queries
// below therefore test only this result before they use an operation.
Egeomdesc_attr *
edesc(Edge *e)
{
  Edge_attrib *a = eatt(e);
  return a ? a->geo_ptr : nullptr;
}
Fgeomdesc_attr *
fdesc(Face *f)
{
  Face_attrib *a = fatt(f);
  return a ? a->geo_ptr : nullptr;
}

// The spline routines want rows of three floats. This view of the points holds only as long as a
// GeoPoint is exactly x, y and z without padding.
float (*rows(GeoPoint *p))[3]
{
  return reinterpret_cast<float(*)[3]>(p);
}

void
clear_small(GeoPoint *p)
{
  for (float *c : {&p->x, &p->y, &p->z})
    if (std::fabs(*c) < kSmall)
      *c = 0.0f;
}

// A vector of length zero comes back unchanged instead of being divided by zero, so a result may
// have length 0 and not 1.
GeoPoint
unit(GeoPoint p)
{
  const float len = GeoVecLen(&p);
  return len > 0.0f ? GeoPoint{p.x / len, p.y / len, p.z / len} : p;
}

GeoPoint
cross(const GeoPoint &a, const GeoPoint &b)
{
  GeoPoint c;
  GeoCrossProd(&a, &b, &c);
  return c;
}

void
bad_type(const char *query)
{
  printf("%s(): invalid geo_type.\n", query);
}

} // namespace

// ---- Edges ----

int
segEdgeParBox(Edge *e, float *lo, float *hi)
{
  Egeomdesc_attr *d = edesc(e);
  if (d && d->geo_type == LINE_EDGE) {
    *lo = 0.0f;
    *hi = 1.0f;
    return 1;
  }
  if (d && d->geo_type == BSPL_EDGE && d->data) {
    // With a free-end net the curve starts at knot 2, otherwise at knot 0; both end at knot n. For
    // a free-end net of size 6 the range is u[2] to u[6].
    const Spl_crv *c = reinterpret_cast<const Spl_crv *>(d->data);
    *lo = c->bound_cond == FREE_END_NET ? c->u[2] : c->u[0];
    *hi = c->u[c->n];
    return 1;
  }
  bad_type("segEdgeParBox");
  return 0;
}

sgBool
segOpposite(Edge *)
{
  return sgFalse;
}

// An edge without a length operation has length 0, which also makes the search tolerance in
// segRatioAtPt() zero.
float
segLength(Edge *e)
{
  Egeomdesc_attr *d = edesc(e);
  return d && d->len_func ? d->len_func(eatt(e)) : 0.0f;
}

// On a line t runs from 0 to 1 and is not clamped: between x = 0 and x = 2, t = 0.25 gives x =
// 0.5. If the kind is unknown or the spline evaluation fails, the caller's point stays as it was.
void
segPtAtPar(Edge *e, GeoPointPar *t, GeoPoint *pt)
{
  Egeomdesc_attr *d = edesc(e);
  if (d && d->geo_type == LINE_EDGE) {
    GeoPoint p0{0, 0, 0}, p1{0, 0, 0};
    segLineEndPts(e, &p0, &p1);
    *pt = GeoPoint{p0.x + *t * (p1.x - p0.x), p0.y + *t * (p1.y - p0.y), p0.z + *t * (p1.z - p0.z)};
  } else if (d && d->geo_type == BSPL_EDGE && d->data) {
    Spl_crv *c = reinterpret_cast<Spl_crv *>(d->data);
    // The library takes its scalars by address, so it is given copies and the curve record itself
    // is not exposed to it.
    Spl_bdy_cond bc = c->bound_cond;
    int n = c->n;
    float u = *t, val[3];
    if (spl_evl_crv(&bc, &u, c->u, rows(c->coords), &n, val))
      *pt = GeoPoint{val[0], val[1], val[2]};
  } else {
    bad_type("segPtAtPar");
  }
}

void
segUnitTanAtPar(Edge *e, GeoPointPar *t, GeoPoint *tan)
{
  Egeomdesc_attr *d = edesc(e);
  if (d && d->geo_type == LINE_EDGE) {
    GeoPoint p0{0, 0, 0}, p1{0, 0, 0};
    segLineEndPts(e, &p0, &p1);
    *tan = unit(GeoPoint{p1.x - p0.x, p1.y - p0.y, p1.z - p0.z});
  } else if (d && d->geo_type == BSPL_EDGE && d->data) {
    Spl_crv *c = reinterpret_cast<Spl_crv *>(d->data);
    Spl_bdy_cond bc = c->bound_cond;
    int n = c->n;
    float u = *t, val[3], d1[3], d2[3];
    if (!spl_evl_crv_der(&bc, &u, c->u, rows(c->coords), &n, val, d1, d2))
      return;
    GeoPoint g{d1[0], d1[1], d1[2]};
    // Rounding noise goes before the vector is scaled to length 1; afterwards the division could
    // lift it above the limit.
    clear_small(&g);
    *tan = unit(g);
  } else {
    bad_type("segUnitTanAtPar");
  }
}

sgBool
segRatioAtPt(Edge *e, GeoPoint *pt, float *ratio)
{
  Egeomdesc_attr *d = edesc(e);
  if (!d || !d->proxmty_func)
    return sgFalse;
  // The search reaches a tenth of the edge's length: 0.2 for an edge of length 2.
  float tol = 0.1f * segLength(e);
  GeoPoint copy = *pt, tang{0, 0, 0};
  float r = 0.0f;
  if (!d->proxmty_func(&tol, eatt(e), &copy, &r, &tang))
    return sgFalse;
  *ratio = r;
  return sgTrue;
}

// The frame is zeroed first, so each early return leaves three zero vectors by which a caller can
// see that there is none. Otherwise n3 is the normal of the first face at the edge, n1 the edge's
// tangent and n2 their cross product.
void
segLocalSys(Edge *e, GeoPointPar *t, sgCoordSys *sys)
{
  *sys = sgCoordSys{{0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
  if (!e || !e->eeu_ptr || e->eeu_ptr->upptr == SHELL)
    return;
  Face *f = nullptr;
  Loop *l = nullptr;
  red_g_fe(e, nullptr, FIRST, &f, &l);
  if (!f)
    return;
  GeoPoint p{0, 0, 0};
  segPtAtPar(e, t, &p);
  GeoSurfPar par{0, 0};
  if (!sgClstParToPt(f, &p, &par, nullptr))
    return;
  sgCoordSys fs{{0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
  sgLocalSys(f, &par, &fs);
  GeoPoint tan{0, 0, 0};
  segUnitTanAtPar(e, t, &tan);
  sys->n3 = fs.n3;
  sys->n1 = tan;
  sys->n2 = unit(cross(sys->n3, sys->n1));
}

// ---- Faces ----

sgBool
sgOpposite(Face *)
{
  return sgFalse;
}

// Measures a face by the diagonal of its bounding box, with b holding the low and high value of
// each axis in turn. A unit square gives about 1.414.
float
sgLength(Face *f)
{
  Fgeomdesc_attr *d = fdesc(f);
  float b[6] = {0, 0, 0, 0, 0, 0};
  if (!d || !d->bndbox_func)
    return 0.0f;
  d->bndbox_func(fatt(f), b);
  const float dx = b[1] - b[0], dy = b[3] - b[2], dz = b[5] - b[4];
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

void
sgPtAtPar(Face *f, GeoSurfPar *par, GeoPoint *pt)
{
  Fgeomdesc_attr *d = fdesc(f);
  if (!d || !d->eval_func)
    return;
  Map_pnt mp{};
  mp.face = f;
  mp.u = par->u;
  mp.v = par->v;
  // The evaluation reads face, u and v from mp and puts the position into the same record. The
  // last two arguments ask for no normal; sasAvgNormAtVt() passes 1 and a vector to get one.
  if (d->eval_func(d, &mp, 0, nullptr))
    *pt = GeoPoint{mp.x, mp.y, mp.z};
}

sgBool
sgClstParToPt(Face *f, GeoPoint *pt, GeoSurfPar *par, float *)
{
  Fgeomdesc_attr *d = fdesc(f);
  if (!d || !d->proxmty_func)
    return sgFalse;
  Map_pnt mp{};
  mp.face = f;
  mp.x = pt->x;
  mp.y = pt->y;
  mp.z = pt->z;
  // Points farther off than 3 % of the face's diagonal are not found: a diagonal of 5 gives a
  // tolerance of 0.15.
  mp.c_tol = 0.03f * sgLength(f);
  if (!d->proxmty_func(d, &mp))
    return sgFalse;
  par->u = mp.u;
  par->v = mp.v;
  return sgTrue;
}

void
sgUnitTriadAtPar(Face *f, GeoSurfPar *par, sgCoordSys *sys)
{
  Fgeomdesc_attr *d = fdesc(f);
  // A descriptor without data is treated as FREE_GEOT and ends in the default case, so the cases
  // below may use data without testing it.
  const Geo_type type = d && d->data ? d->geo_type : FREE_GEOT;
  float u = par->u, v = par->v, val[3], du[3], dv[3], nrm[3];
  int ok = 0;
  switch (type) {
  case PLAN_FACE: {
    const GeoPoly *poly = reinterpret_cast<const GeoPoly *>(d->data);
    sys->n1 = poly->u;
    sys->n2 = poly->v;
    sys->n3 = poly->n;
    return;
  }
  case BSPL_FACE: {
    Spl_qua *q = reinterpret_cast<Spl_qua *>(d->data);
    Spl_bdy_cond bc = q->bound_cond;
    int n = q->n, m = q->m;
    ok = spl_evl_qua_jac(&bc, &u, &v, q->u, q->v, rows(q->coords), &n, &m, val, du, dv, nrm);
    break;
  }
  case BZIE_FACE:
    ok = spl_evl_tri_jac(&u, &v, rows(reinterpret_cast<Spl_tri *>(d->data)->coords), val, du, dv,
                         nrm);
    break;
  default:
    bad_type("sgUnitTriadAtPar");
    return;
  }
  if (!ok)
    return;
  // These are the raw derivatives by u and v, neither scaled to length 1 nor at right angles to
  // each other. sgUnitTriadAtPt() and sgLocalSys() put that right for their own results.
  sys->n1 = GeoPoint{du[0], du[1], du[2]};
  sys->n2 = GeoPoint{dv[0], dv[1], dv[2]};
  sys->n3 = GeoPoint{nrm[0], nrm[1], nrm[2]};
  clear_small(&sys->n1);
  clear_small(&sys->n2);
  clear_small(&sys->n3);
}

sgBool
sgUnitTriadAtPt(Face *f, GeoPoint *pt, sgCoordSys *sys)
{
  GeoSurfPar par{0, 0};
  if (!sgClstParToPt(f, pt, &par, nullptr))
    return sgFalse;
  sgCoordSys t = *sys;
  sgUnitTriadAtPar(f, &par, &t);
  t.n1 = unit(t.n1);
  // The v derivative need not stand at right angles to n1, so n2 is built anew from n3 and n1.
  t.n2 = unit(cross(t.n3, t.n1));
  *sys = t;
  return sgTrue;
}

void
sgLocalSys(Face *f, GeoSurfPar *par, sgCoordSys *sys)
{
  sgCoordSys t{{0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
  sgUnitTriadAtPar(f, par, &t);
  float angle = 0.0f;
  Face_attrib *a = fatt(f);
  if (a && a->data)
    sas_geo_face(GET_ROTANG, sas_a(a), sas_a(&angle), 0, 0);
  GeoPoint n1;
  // The turn about the normal comes before n2 is formed, so that n2 follows the turned n1. Without
  // a geometry record on the face the angle stays 0.
  GeoRotateAxis(&t.n3, &angle, &t.n1, &n1);
  sys->n3 = t.n3;
  sys->n1 = unit(n1);
  sys->n2 = unit(cross(sys->n3, sys->n1));
}

// Returns the number of faces that took part and writes the normal only if there was at least one.
// Each face is evaluated at the uv that its own use of the vertex holds.
int
sasAvgNormAtVt(Vertex *v, GeoPoint *normal)
{
  int nf = 0;
  red_g_nfv(v, &nf);
  if (nf <= 0)
    return 0;
  Face **faces = static_cast<Face **>(utl_calloc(static_cast<size_t>(nf), sizeof(Face *)));
  red_g_fvlist(v, faces, nf);
  int k = 0;
  GeoPoint mean{0, 0, 0};
  for (int i = 0; i < nf; i++) {
    Face *f = faces[i];
    Fgeomdesc_attr *d = fdesc(f);
    if (!f || !f->a_ptr || !d || !d->eval_func || !f->ffu_ptr || !f->ffu_ptr->fulu_ptr)
      continue;
    if (sas_n(sas_face(TST_MAIN_CRKSIDE, sas_a(f->a_ptr), 0, 0, 0)) == 0)
      continue;
    Loopuse *lu = f->ffu_ptr->fulu_ptr;
    Vertexuse *vu = nullptr;
    if (lu->downptr == VERTEXUSE) {
      vu = lu->dwn.luvu_ptr;
    } else if (lu->dwn.lueu_ptr) {
      Edgeuse *eu0 = lu->dwn.lueu_ptr, *eu = eu0;
      // Bounds the walk around the loop, so a ring that never returns to its start cannot hang the
      // query.
      long guard = 0;
      do {
        if (eu->euvu_ptr && eu->euvu_ptr->vuv_ptr == v) {
          vu = eu->euvu_ptr;
          break;
        }
        eu = eu->fwd.lueu_cw;
      } while (eu && eu != eu0 && ++guard < (1L << 24));
    }
    if (!vu || !vu->a_ptr || vu->vuv_ptr != v)
      continue;
    GeoSurfPar uv{0, 0};
    sas_vertexuse(GET_UV, sas_a(vu->a_ptr), sas_a(&uv), 0, 0);
    Map_pnt mp{};
    mp.face = f;
    mp.u = uv.u;
    mp.v = uv.v;
    GeoPoint n{0, 0, 0};
    d->eval_func(d, &mp, 1, &n);
    n = unit(n);
    const float kk = static_cast<float>(k);
    // A running mean in which each face weighs the same: (1,0,0) followed by (0,1,0) gives
    // (0.5,0.5,0). The mean is not scaled back to length 1.
    mean = k == 0 ? n
                  : GeoPoint{(mean.x * kk + n.x) / (kk + 1), (mean.y * kk + n.y) / (kk + 1),
                             (mean.z * kk + n.z) / (kk + 1)};
    k++;
  }
  utl_free(faces);
  if (k > 0)
    *normal = mean;
  return k;
}
