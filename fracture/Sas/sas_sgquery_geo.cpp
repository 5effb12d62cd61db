// The geometric queries that read the geometry descriptors and geometry-level records of the
// fracture program directly. The modeler's single-level configuration has its own forms of
// these (its descriptors hold their operations inline, its tolerances differ).

#include "Sas/sas_sgquery.h"

#include "Red/red_adj.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_geomdesc.h"
#include "Sas/sas_int.h"
#include "Spl/spl_defs.h"
#include "Utl/utl_mm.h"

#include <cmath>
#include <initializer_list>
#include <limits>

namespace {

// Absolute limit on a single vector component, not relative to the length of the vector.
constexpr float kSmall = 1e-6f;

// Gives null for a null edge and for an edge without an attribute, so callers need only one test.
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

// Gives the descriptor only if it also has its function table. Callers may therefore read geo_func
// without a test, but still have to test the single function they want, as a kind of geometry may
// lack it.
Egeomdesc_attr *
edesc(Edge *e)
{
  Edge_attrib *a = eatt(e);
  return a && a->geo_ptr && a->geo_ptr->geo_func ? a->geo_ptr : nullptr;
}
Fgeomdesc_attr *
fdesc(Face *f)
{
  Face_attrib *a = fatt(f);
  return a && a->geo_ptr && a->geo_ptr->geo_func ? a->geo_ptr : nullptr;
}

// The type is tested before the cast because data has a different layout for each kind of
// geometry.
Spl_crv *
curve_of(Edge *e)
{
  Egeomdesc_attr *d = edesc(e);
  return d && d->geo_type == BSPL_EDGE ? reinterpret_cast<Spl_crv *>(d->data) : nullptr;
}

// Presents an array of points as the rows of three floats that the spline evaluators take. This
// holds only while GeoPoint consists of exactly x, y and z as consecutive floats.
float (*rows(GeoPoint *p))[3]
{
  return reinterpret_cast<float(*)[3]>(p);
}

// Works component by component and does not rescale: (0.6, 5e-7, 0.8) becomes (0.6, 0, 0.8).
void
clear_small(GeoPoint *p)
{
  for (float *c : {&p->x, &p->y, &p->z})
    if (std::fabs(*c) < kSmall)
      *c = 0.0f;
}

// A zero vector comes back as it is, which avoids the division by zero; callers can thus receive a
// vector that is not of unit length. Otherwise (3, 0, 4) gives (0.6, 0, 0.8).
GeoPoint
unit(GeoPoint p)
{
  const float len = GeoVecLen(&p);
  return len > 0.0f ? GeoPoint{p.x / len, p.y / len, p.z / len} : p;
}

// The order of the arguments sets the sign. The systems below use n3 × n1 for n2, which makes them
// right-handed.
GeoPoint
cross(const GeoPoint &a, const GeoPoint &b)
{
  GeoPoint c;
  GeoCrossProd(&a, &b, &c);
  return c;
}

// The geometry-level record's opposite flag; false without such a record.
template <class Attr, class Handler>
bool
opposite(Attr *a, Handler h)
{
  return a && a->sub_type == 1 && a->data && sas_n(h(GET_OPPOSITE, sas_a(a), 0, 0, 0)) != 0;
}

} // namespace

// ---- Edges ----

int
segEdgeParBox(Edge *e, float *lo, float *hi)
{
  // On a 0 result lo and hi keep what the caller put there, so callers set defaults first.
  Egeomdesc_attr *d = edesc(e);
  if (!d)
    return 0;
  if (d->geo_type == LINE_EDGE) {
    *lo = 0.0f;
    *hi = 1.0f;
    return 1;
  }
  // The upper end is knot u[n] in either case; the lower end is u[2] for a FREE_END_NET curve and
  // u[0] for the others.
  if (Spl_crv *c = curve_of(e)) {
    *lo = c->bound_cond == FREE_END_NET ? c->u[2] : c->u[0];
    *hi = c->u[c->n];
    return 1;
  }
  return 0;
}

sgBool
segOpposite(Edge *e)
{
  return opposite(eatt(e), sas_geo_edge) ? sgTrue : sgFalse;
}

float
segLength(Edge *e)
{
  // Also 0 when the geometry has no length function. The tolerances below are fractions of this
  // length, so they become 0 as well.
  Egeomdesc_attr *d = edesc(e);
  return d && d->geo_func->len_func ? d->geo_func->len_func(eatt(e)) : 0.0f;
}

void
segPtAtPar(Edge *e, GeoPointPar *t, GeoPoint *pt)
{
  Egeomdesc_attr *d = edesc(e);
  if (!d)
    return;
  if (d->geo_type == LINE_EDGE) {
    // segLineEndPts skips a vertex without an attribute, and such an end then counts as the
    // origin. The parameter is not clamped: from (0, 0, 0) to (4, 0, 0), 0.25 gives (1, 0, 0) and
    // 1.5 gives (6, 0, 0).
    GeoPoint p0{0, 0, 0}, p1{0, 0, 0};
    segLineEndPts(e, &p0, &p1);
    *pt = GeoPoint{p0.x + *t * (p1.x - p0.x), p0.y + *t * (p1.y - p0.y), p0.z + *t * (p1.z - p0.z)};
  } else if (Spl_crv *c = curve_of(e)) {
    // The evaluator takes its scalars by address, so it gets local copies and the curve's own
    // fields stay out of its reach.
    Spl_bdy_cond bc = c->bound_cond;
    int n = c->n;
    float u = *t, val[3];
    if (spl_evl_crv(&bc, &u, c->u, rows(c->coords), &n, val))
      *pt = GeoPoint{val[0], val[1], val[2]};
  }
}

void
segUnitTanAtPar(Edge *e, GeoPointPar *t, GeoPoint *tan)
{
  Egeomdesc_attr *d = edesc(e);
  if (!d)
    return;
  // The tangent of a line does not depend on the parameter. It runs from the first vertex to the
  // second, and coinciding ends give the zero vector.
  if (d->geo_type == LINE_EDGE) {
    GeoPoint p0{0, 0, 0}, p1{0, 0, 0};
    segLineEndPts(e, &p0, &p1);
    *tan = unit(GeoPoint{p1.x - p0.x, p1.y - p0.y, p1.z - p0.z});
  } else if (Spl_crv *c = curve_of(e)) {
    Spl_bdy_cond bc = c->bound_cond;
    int n = c->n;
    float u = *t, val[3], d1[3], d2[3];
    if (!spl_evl_crv_der(&bc, &u, c->u, rows(c->coords), &n, val, d1, d2))
      return;
    GeoPoint g{d1[0], d1[1], d1[2]};
    // Small components are removed from the raw derivative before it is scaled, so the limit
    // depends on the curve's parametrization: (2, 1e-7, 0) becomes (1, 0, 0), but a derivative
    // with all components below the limit ends as zero.
    clear_small(&g);
    *tan = unit(g);
  }
}

sgBool
segRatioAtPt(Edge *e, GeoPoint *pt, float *ratio)
{
  Egeomdesc_attr *d = edesc(e);
  if (!d || !d->geo_func->proxmty_func)
    return sgFalse;
  // An edge of length 20 accepts points up to 2 away. The function gets the tolerance and the
  // point by address, hence the local copies, and the tangent it also delivers is dropped.
  float tol = 0.1f * segLength(e);
  GeoPoint copy = *pt, tang{0, 0, 0};
  float r = 0.0f;
  if (!d->geo_func->proxmty_func(&tol, eatt(e), &copy, &r, &tang))
    return sgFalse;
  *ratio = r;
  return sgTrue;
}

// Takes the edge point to the parameters of the edge's first face, builds the face's local system
// there and combines its normal with the edge tangent. The output is zeroed first, so each early
// return leaves nine zeros.
void
segLocalSys(Edge *e, GeoPointPar *t, sgCoordSys *sys)
{
  *sys = sgCoordSys{{0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
  if (!e || !e->eeu_ptr || e->eeu_ptr->upptr != LOOPUSE)
    return;
  Face *f = nullptr;
  Loop *l = nullptr;
  // The face lookup has to run in the geometry model, whatever model the caller has set. The pop
  // comes before the test of f, so the early return also leaves the caller's model in place.
  redPushModel();
  red_setmodel(GEO_MODEL);
  red_g_fe(e, nullptr, FIRST, &f, &l);
  redPopModel();
  if (!f)
    return;
  GeoPoint p{0, 0, 0};
  segPtAtPar(e, t, &p);
  // An edge of length 10 may lie up to 0.5 off the face surface.
  float tol = 0.05f * segLength(e);
  GeoSurfPar par{0, 0};
  if (!sgClstParToPt(f, &p, &par, &tol))
    return;
  sgCoordSys fs{{0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
  sgLocalSys(f, &par, &fs);
  GeoPoint tan{0, 0, 0};
  segUnitTanAtPar(e, t, &tan);
  // The turn has to come before the cross product, so that n2 changes sign together with n1 and
  // the system stays right-handed.
  if (segOpposite(e))
    tan = GeoPoint{-tan.x, -tan.y, -tan.z};
  sys->n3 = fs.n3;
  sys->n1 = tan;
  sys->n2 = unit(cross(sys->n3, sys->n1));
}

// ---- Faces ----

sgBool
sgOpposite(Face *f)
{
  return opposite(fatt(f), sas_geo_face) ? sgTrue : sgFalse;
}

float
sgLength(Face *f)
{
  Fgeomdesc_attr *d = fdesc(f);
  // The box holds minimum and maximum by turns for x, y and z. Extents of 3, 4 and 12 give a
  // length of 13.
  float b[6] = {0, 0, 0, 0, 0, 0};
  if (!d || !d->geo_func->bndbox_func || !d->geo_func->bndbox_func(fatt(f), b))
    return 0.0f;
  const float dx = b[1] - b[0], dy = b[3] - b[2], dz = b[5] - b[4];
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

void
sgPtAtPar(Face *f, GeoSurfPar *par, GeoPoint *pt)
{
  Fgeomdesc_attr *d = fdesc(f);
  if (!d || !d->geo_func->eval_func)
    return;
  // Map_pnt carries data both ways: face and parameters go in, coordinates come out. The last two
  // arguments ask for the point alone; sasAvgNormAtVt passes 1 and a vector to get the normal too.
  Map_pnt mp{};
  mp.face = f;
  mp.u = par->u;
  mp.v = par->v;
  if (d->geo_func->eval_func(d, &mp, 0, nullptr))
    *pt = GeoPoint{mp.x, mp.y, mp.z};
}

sgBool
sgClstParToPt(Face *f, GeoPoint *pt, GeoSurfPar *par, float *tol)
{
  Fgeomdesc_attr *d = fdesc(f);
  if (!d || !d->geo_func->proxmty_func)
    return sgFalse;
  Map_pnt mp{};
  mp.face = f;
  mp.x = pt->x;
  mp.y = pt->y;
  mp.z = pt->z;
  // The tolerance is read here, so this form needs a valid tol. It is written back only for the
  // answer 2, which marks a point accepted with a widened tolerance; par changes only on success.
  mp.c_tol = *tol;
  const int answer = d->geo_func->proxmty_func(d, &mp);
  if (answer == 0)
    return sgFalse;
  par->u = mp.u;
  par->v = mp.v;
  if (answer == 2)
    *tol = mp.c_tol;
  return sgTrue;
}

void
sgUnitTriadAtPar(Face *f, GeoSurfPar *par, sgCoordSys *sys)
{
  Fgeomdesc_attr *d = fdesc(f);
  if (!d || !d->data)
    return;
  float u = par->u, v = par->v, val[3], du[3], dv[3], nrm[3];
  int ok = 0;
  // A plane has the same axes at all parameters, so they are copied as stored, without the removal
  // of small components done for splines.
  if (d->geo_type == PLAN_FACE) {
    const GeoPoly *poly = reinterpret_cast<const GeoPoly *>(d->data);
    sys->n1 = poly->u;
    sys->n2 = poly->v;
    sys->n3 = poly->n;
    return;
  }
  if (d->geo_type == BSPL_FACE) {
    Spl_qua *q = reinterpret_cast<Spl_qua *>(d->data);
    Spl_bdy_cond bc = q->bound_cond;
    int n = q->n, m = q->m;
    ok = spl_evl_qua_jac(&bc, &u, &v, q->u, q->v, rows(q->coords), &n, &m, val, du, dv, nrm);
  } else if (d->geo_type == BZIE_FACE) {
    Spl_tri *tri = reinterpret_cast<Spl_tri *>(d->data);
    ok = spl_evl_tri_jac(&u, &v, rows(tri->coords), val, du, dv, nrm);
  } else {
    return;
  }
  // sys is not touched until the evaluation has succeeded, so a failure leaves the caller's values
  // whole.
  if (!ok)
    return;
  // du and dv keep their raw lengths, which depend on the parametrization. A caller that needs
  // unit axes has to scale them, as sgUnitTriadAtPt does.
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
  int ne = 0;
  red_g_nef(f, &ne);
  float shortest = std::numeric_limits<float>::max();
  if (ne > 0) {
    // The list starts zeroed, so entries that are not filled in stay null and are skipped in the
    // loop.
    Edge **list = static_cast<Edge **>(utl_calloc(static_cast<size_t>(ne), sizeof(Edge *)));
    red_g_eflist(f, list, ne);
    for (int i = 0; i < ne; i++)
      if (list[i])
        shortest = std::fmin(shortest, segLength(list[i]));
    utl_free(list);
  }
  // Without edges the starting maximum would remain and make the tolerance huge; 0 replaces it.
  // With edges of 4, 2 and 6 the shortest is 2 and the tolerance 0.1.
  if (ne <= 0)
    shortest = 0.0f;
  float tol = 0.05f * shortest;
  GeoSurfPar par{0, 0};
  if (!sgClstParToPt(f, pt, &par, &tol))
    return sgFalse;
  sgCoordSys t = *sys;
  sgUnitTriadAtPar(f, &par, &t);
  // n1 is scaled first because n2 is built from it. The spline derivative dv is thus replaced by
  // an axis perpendicular to n3 and n1.
  t.n1 = unit(t.n1);
  t.n2 = unit(cross(t.n3, t.n1));
  *sys = t;
  return sgTrue;
}

void
sgLocalSys(Face *f, GeoSurfPar *par, sgCoordSys *sys)
{
  sgCoordSys t{{0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
  sgUnitTriadAtPar(f, par, &t);
  // The normal is turned before it serves as the rotation axis, so on an opposite face the same
  // angle turns n1 the other way round when seen from the surface's own normal.
  GeoPoint n = t.n3;
  if (sgOpposite(f))
    n = GeoPoint{-n.x, -n.y, -n.z};
  float angle = 0.0f;
  Face_attrib *a = fatt(f);
  // The angle is asked for only when a geometry-level record is there; otherwise it stays 0 and n1
  // keeps its direction.
  if (a && a->sub_type == GEO_FACE && a->data)
    sas_geo_face(GET_ROTANG, sas_a(a), sas_a(&angle), 0, 0);
  const GeoPoint axis = unit(n);
  GeoPoint n1;
  GeoRotateAxis(&axis, &angle, &t.n1, &n1);
  sys->n3 = n;
  sys->n1 = unit(n1);
  sys->n2 = unit(cross(sys->n3, sys->n1));
}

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
    // Only crack faces of the main or symmetric side count, and they need an evaluator and a face
    // use from which to reach the loop.
    const DSentity side = sas_GetDSface(f);
    Fgeomdesc_attr *d = fdesc(f);
    if ((side != sMain && side != sSymm) || !d || !d->geo_func->eval_func || !f->ffu_ptr)
      continue;
    Loopuse *lu = f->ffu_ptr->fulu_ptr;
    if (!lu)
      continue;
    // The vertex's use on the face's first loop; the loop's first use when it is not there.
    Vertexuse *vu = nullptr, *first = nullptr;
    // A loop is either a single vertex use or a ring of edge uses, and downptr tells which member
    // of dwn is valid.
    if (lu->downptr == VERTEXUSE) {
      vu = first = lu->dwn.luvu_ptr;
    } else if (lu->dwn.lueu_ptr) {
      Edgeuse *eu0 = lu->dwn.lueu_ptr, *eu = eu0;
      first = eu0->euvu_ptr;
      // Stops the walk after 1L << 24 = 16777216 steps, in case the ring does not lead back to its
      // first edge use.
      long guard = 0;
      do {
        if (eu->euvu_ptr && eu->euvu_ptr->vuv_ptr == v) {
          vu = eu->euvu_ptr;
          break;
        }
        eu = eu->fwd.lueu_cw;
      } while (eu && eu != eu0 && ++guard < (1L << 24));
    }
    if (!vu)
      vu = first;
    if (!vu || !vu->a_ptr)
      continue;
    // The parameters are read from the vertex use and not from the vertex, because one vertex has
    // different parameters on each face that it touches.
    GeoSurfPar uv{0, 0};
    sas_vertexuse(GET_UV, sas_a(vu->a_ptr), sas_a(&uv), 0, 0);
    Map_pnt mp{};
    mp.face = f;
    mp.u = uv.u;
    mp.v = uv.v;
    GeoPoint n{0, 0, 0};
    d->geo_func->eval_func(d, &mp, 1, &n);
    n = unit(n);
    // k counts the faces used so far, not those visited, so skipped faces do not weigh in the
    // mean. Normals (0, 0, 1) and (1, 0, 0) give (0.5, 0, 0.5): the mean is not scaled back to
    // unit length.
    const float kk = static_cast<float>(k);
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
