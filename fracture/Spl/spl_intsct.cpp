// Searches on curves and patches (line and patch, point and patch, plane and curve, point and
// curve), straightness, least-squares planes and boxes of nets, and the side curves of patches.
//
// The searches are damped Newton iterations: every step solves the 3 × 3 linear system of the
// Jacobian, snaps the new parameters onto the ends of their range, pulls a step that leaves the
// range back by halving it, and gives up after 81 steps unless the last ones have settled.
#include "Spl/spl_defs.h"

#include "Spl/spl_int.h"

#include <cmath>

namespace {

constexpr int max_free_steps = 80; // steps that may end the search by converging
constexpr float tri_tol = 9.0e-5f;
constexpr float tri_late_tol = 0.0005f;
constexpr float crv_tol = 5.0e-5f;

GeoPoint
sub(const GeoPoint &a, const GeoPoint &b)
{
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}

GeoPoint
cross(const GeoPoint &a, const GeoPoint &b)
{
  GeoPoint c;
  GeoCrossProd(&a, &b, &c);
  return c;
}

GeoPoint
unit(const GeoPoint &a)
{
  GeoPoint u;
  GeoVecNormalize(&a, &u);
  return u;
}

GeoPoint
neg(const GeoPoint &a)
{
  return {-a.x, -a.y, -a.z};
}

// Determinant of the matrix whose rows are the unit vectors of a, b and c.
float
unit_det(const GeoPoint &a, const GeoPoint &b, const GeoPoint &c)
{
  GeoPoint ua = unit(a), ub = unit(b), uc = unit(c);
  return GeoTripleProd(&ub, &uc, &ua);
}

// Newton step δ = J⁻¹·F for the Jacobian J with the given columns; false when J is singular.
bool
newton_step(
    const GeoPoint &c0, const GeoPoint &c1, const GeoPoint &c2, const GeoPoint &f, float delta[3])
{
  const float rows[3][3] = {{c0.x, c0.y, c0.z}, {c1.x, c1.y, c1.z}, {c2.x, c2.y, c2.z}};
  float inv[3][3];
  if (GeoInvert3x3(rows, inv) != GeoValid)
    return false;
  // The matrix of rows is Jᵀ, so J⁻¹ is the transpose of its inverse.
  const float fv[3] = {f.x, f.y, f.z};
  for (int k = 0; k < 3; ++k)
    delta[k] = inv[0][k] * fv[0] + inv[1][k] * fv[1] + inv[2][k] * fv[2];
  return true;
}

bool
inside(float x, float lo, float hi)
{
  return x >= lo && x <= hi;
}

// A new value within band of an end of the range (open interval) is put on that end.
void
snap_band(float *x, float lo, float hi, float band)
{
  if (std::fabs(*x - lo) < band)
    *x = lo;
  if (std::fabs(*x - hi) < band)
    *x = hi;
}

enum class Fix { None, Pulled, Rescued, Failed };

// Brings a new value that left [lo, hi] back: onto the end it crossed when the value tested
// (the new one, or with on_current the one the step started from) lies within |0.001·δ| of an
// end; else by halving the step, down to 1/512; last, onto an end within tol of it.
//
// For a closest point (on_current) a step that even at 1/512 leaves the range is clamped to the
// end it crossed: the constrained closest point lies on that end, and a current value between
// |0.001·δ| and |δ|/512 away from it would otherwise fail a search that has an answer.
Fix
correct_range(float cur, float delta, float *nv, float lo, float hi, float tol, bool on_current)
{
  if (inside(*nv, lo, hi))
    return Fix::None;
  float near = std::fabs(0.001f * delta);
  float probe = on_current ? cur : *nv;
  if (std::fabs(probe - lo) < near || std::fabs(probe - hi) < near) {
    *nv = *nv < lo ? lo : hi;
    return Fix::Pulled;
  }
  for (float f = 0.5f; f >= 0.001f; f *= 0.5f) {
    *nv = cur - f * delta;
    if (inside(*nv, lo, hi))
      return Fix::Pulled;
  }
  if (std::fabs(*nv - lo) < tol) {
    *nv = lo;
    return Fix::Rescued;
  }
  if (std::fabs(*nv - hi) < tol) {
    *nv = hi;
    return Fix::Rescued;
  }
  if (on_current && (*nv < lo || *nv > hi)) {
    *nv = *nv < lo ? lo : hi;
    return Fix::Rescued;
  }
  return Fix::Failed;
}

// Halves a step that leaves the triangle u + v ≤ 1, each value clamped to [0, 1]; false when
// even 1/512 of it leaves the triangle.
bool
triangle_rule(float u, float v, float du, float dv, float *nu, float *nv)
{
  if (!(*nu + *nv > 1.0f))
    return true;
  for (float f = 0.5f; f >= 0.001f; f *= 0.5f) {
    *nu = std::fmin(std::fmax(u - f * du, 0.0f), 1.0f);
    *nv = std::fmin(std::fmax(v - f * dv, 0.0f), 1.0f);
    if (!(*nu + *nv > 1.0f))
      return true;
  }
  return false;
}

// Damping of an oscillation after the last step: a large step that nearly undoes the one
// before it is replaced by the mean of the two values.
void
damp(float *cur, float *nv, float delta, float prev_delta, float tol)
{
  if (delta > tol && delta + prev_delta < tol) {
    float mean = (*cur + *nv) / 2.0f;
    *cur = mean;
    *nv = mean;
  }
}

bool
within(float a, float b, float tol)
{
  return std::fabs(a - b) <= tol;
}

bool
eval_qua(Spl_qua *q, float *u, float *v, GeoPoint *s, GeoPoint *su, GeoPoint *sv)
{
  GeoPoint nrm;
  return spl_evl_qua_jac(&q->bound_cond, u, v, q->u, q->v, spl::triples(q->coords), &q->n, &q->m,
                         &s->x, &su->x, &sv->x, &nrm.x) == 1;
}

bool
eval_tri(Spl_tri *t, float *u, float *v, GeoPoint *s, GeoPoint *su, GeoPoint *sv)
{
  GeoPoint nrm;
  return spl_evl_tri_jac(u, v, spl::triples(t->coords), &s->x, &su->x, &sv->x, &nrm.x) == 1;
}

bool
eval_crv(Spl_crv *c, float *t, GeoPoint *p, GeoPoint *d1, GeoPoint *d2)
{
  return spl_evl_crv_der(&c->bound_cond, t, c->u, spl::triples(c->coords), &c->n, &p->x, &d1->x,
                         &d2->x) == 1;
}

bool
eval_crv_point(Spl_crv *c, float t, GeoPoint *p)
{
  return spl_evl_crv(&c->bound_cond, &t, c->u, spl::triples(c->coords), &c->n, &p->x) == 1;
}

// Start of a curve search from the chord parameter s: the nearer end outside [0, 1].
float
chord_start(float s, float lo, float hi)
{
  if (s < 0.0f)
    return lo;
  if (s > 1.0f)
    return hi;
  return lo + s * (hi - lo);
}

// Which quantity a triangle search solves for besides (u, v): the line parameter, or the
// offset along the normal, which is dropped.
struct TriSearch {
  const GeoLine *line; // null for the closest point
  const GeoPoint *target;
};

// The shared iteration of the two triangle searches.
int
tri_search(
    const TriSearch &job, Spl_tri *tri, GeoPoint *pt, GeoPointPar *par_line, GeoSurfPar *par_surf)
{
  const bool is_line = job.line != nullptr;
  float nu = 1.0f / 3.0f, nv = 1.0f / 3.0f, nt = 0.0f;
  float du = 0.0f, dv = 0.0f;
  GeoPoint s, su, sv;
  for (int step = 1;; ++step) {
    float u = nu, v = nv, t = nt;
    float pdu = du, pdv = dv;
    if (!eval_tri(tri, &u, &v, &s, &su, &sv))
      return 0;
    GeoPoint f, third;
    if (is_line) {
      GeoPoint on;
      float back = -t;
      GeoEvalLine(&back, job.line, &on);
      f = sub(s, on);
      third = job.line->e;
    } else {
      f = sub(s, *job.target);
      third = cross(su, sv);
    }
    float delta[3];
    if (!newton_step(su, sv, third, f, delta))
      return 0;
    du = delta[0];
    dv = delta[1];
    nu = u - du;
    nv = v - dv;
    if (is_line)
      nt = t - delta[2];
    snap_band(&nu, 0.0f, 1.0f, tri_tol);
    snap_band(&nv, 0.0f, 1.0f, tri_tol);
    if (correct_range(u, du, &nu, 0.0f, 1.0f, tri_tol, !is_line) == Fix::Failed ||
        correct_range(v, dv, &nv, 0.0f, 1.0f, tri_tol, !is_line) == Fix::Failed)
      return 0;
    auto finish = [&](float ru, float rv, float rt) {
      *pt = s;
      *par_surf = GeoSurfPar{ru, rv};
      if (is_line)
        *par_line = -rt;
      return 1;
    };
    if (!triangle_rule(u, v, du, dv, &nu, &nv)) {
      if (within(u, nu, tri_late_tol) && within(v, nv, tri_late_tol) && inside(nu, 0.0f, 1.0f) &&
          inside(nv, 0.0f, 1.0f))
        return finish(nu, nv, nt);
      return 0;
    }
    if (step <= max_free_steps) {
      if (within(u, nu, tri_tol) && within(v, nv, tri_tol) && (!is_line || within(t, nt, tri_tol)))
        return finish(u, v, t);
      continue;
    }
    damp(&u, &nu, du, pdu, tri_late_tol);
    damp(&v, &nv, dv, pdv, tri_late_tol);
    if (within(u, nu, tri_late_tol) && within(v, nv, tri_late_tol) && inside(nu, 0.0f, 1.0f) &&
        inside(nv, 0.0f, 1.0f))
      return finish(nu, nv, nt);
    return 0;
  }
}

} // namespace

int
spl_intsct_line_qua(
    GeoLine *line, Spl_qua *qua, GeoPoint *pt, GeoPointPar *par_line, GeoSurfPar *par_surf)
{
  float ulo, uhi, vlo, vhi;
  spl::range(qua->bound_cond, qua->u, qua->n, &ulo, &uhi);
  spl::range(qua->bound_cond, qua->v, qua->m, &vlo, &vhi);
  const float utol = (uhi - ulo) * 5.0e-5f, vtol = (vhi - vlo) * 5.0e-5f, ttol = 0.001f;
  const GeoPoint e = line->e;

  // A line running nearly parallel to the patch at its middle starts from the corner that
  // its direction points away from.
  GeoPoint s{}, su{}, sv{};
  float um = (ulo + uhi) / 2.0f, vm = (vlo + vhi) / 2.0f;
  eval_qua(qua, &um, &vm, &s, &su, &sv);
  float nu = (ulo + uhi) / 2.0f, nv = (vlo + vhi) / 2.0f, nt = 0.0f;
  if (std::fabs(unit_det(su, sv, e)) < 0.1f) {
    nu = GeoDotProd(&su, &e) > 0.0f ? ulo : uhi;
    nv = GeoDotProd(&sv, &e) > 0.0f ? vlo : vhi;
  }

  float du = 0.0f, dv = 0.0f;
  for (int step = 1;; ++step) {
    bool corrected = false;
    float u = nu, v = nv, t = nt;
    float pdu = du, pdv = dv;
    if (!eval_qua(qua, &u, &v, &s, &su, &sv))
      return 0;
    GeoPoint on;
    float back = -t;
    GeoEvalLine(&back, line, &on);
    float delta[3];
    if (!newton_step(su, sv, e, sub(s, on), delta))
      return 0;
    du = delta[0];
    dv = delta[1];
    nu = u - du;
    nv = v - dv;
    nt = t - delta[2];
    snap_band(&nu, ulo, uhi, utol);
    snap_band(&nv, vlo, vhi, vtol);
    for (int dir = 0; dir < 2; ++dir) {
      Fix fix = dir == 0 ? correct_range(u, du, &nu, ulo, uhi, utol, false)
                         : correct_range(v, dv, &nv, vlo, vhi, vtol, false);
      if (fix == Fix::Failed)
        return 0;
      if (fix == Fix::Pulled)
        corrected = true;
      else if (fix == Fix::Rescued)
        corrected = false;
    }
    if (step <= max_free_steps) {
      if (!corrected && within(u, nu, utol) && within(v, nv, vtol) && within(t, nt, ttol)) {
        *pt = s;
        *par_surf = GeoSurfPar{u, v};
        *par_line = -t;
        return 1;
      }
      continue;
    }
    damp(&u, &nu, du, pdu, utol);
    damp(&v, &nv, dv, pdv, vtol);
    if (!(within(u, nu, 10.0f * utol) && within(v, nv, 10.0f * vtol) &&
          within(t, nt, 10.0f * ttol)))
      return 0;
    *pt = s;
    *par_surf = GeoSurfPar{nu, nv};
    *par_line = -nt;
    return 1;
  }
}

int
spl_clst_pt_qua(Spl_qua *qua, GeoPoint *pt, GeoPoint *clst_pt, GeoSurfPar *par_surf)
{
  float ulo, uhi, vlo, vhi;
  spl::range(qua->bound_cond, qua->u, qua->n, &ulo, &uhi);
  spl::range(qua->bound_cond, qua->v, qua->m, &vlo, &vhi);
  const float utol = (uhi - ulo) * 5.0e-5f, vtol = (vhi - vlo) * 5.0e-5f;
  const GeoPoint target = *pt;
  float nu = (ulo + uhi) / 2.0f, nv = (vlo + vhi) / 2.0f;
  float du = 0.0f, dv = 0.0f;
  GeoPoint s, su, sv;
  for (int step = 1;; ++step) {
    float u = nu, v = nv;
    float pdu = du, pdv = dv;
    if (!eval_qua(qua, &u, &v, &s, &su, &sv))
      return 0;
    float delta[3];
    if (!newton_step(su, sv, cross(su, sv), sub(s, target), delta))
      return 0;
    du = delta[0];
    dv = delta[1];
    nu = u - du;
    nv = v - dv;
    snap_band(&nu, ulo, uhi, utol);
    snap_band(&nv, vlo, vhi, vtol);
    if (correct_range(u, du, &nu, ulo, uhi, utol, true) == Fix::Failed ||
        correct_range(v, dv, &nv, vlo, vhi, vtol, true) == Fix::Failed)
      return 0;
    if (step <= max_free_steps) {
      if (within(u, nu, utol) && within(v, nv, vtol)) {
        *clst_pt = s;
        *par_surf = GeoSurfPar{u, v};
        return 1;
      }
      continue;
    }
    damp(&u, &nu, du, pdu, utol);
    damp(&v, &nv, dv, pdv, vtol);
    if (!(within(u, nu, 20.0f * utol) && within(v, nv, 20.0f * vtol)))
      return 0;
    *clst_pt = s;
    *par_surf = GeoSurfPar{nu, nv};
    return 1;
  }
}

int
spl_intsct_line_tri(
    GeoLine *line, Spl_tri *tri, GeoPoint *pt, GeoPointPar *par_line, GeoSurfPar *par_surf)
{
  return tri_search(TriSearch{line, nullptr}, tri, pt, par_line, par_surf);
}

int
spl_clst_pt_tri(Spl_tri *tri, GeoPoint *pt, GeoPoint *clst_pt, GeoSurfPar *par_surf)
{
  const GeoPoint target = *pt;
  GeoPointPar unused = 0.0f;
  return tri_search(TriSearch{nullptr, &target}, tri, clst_pt, &unused, par_surf);
}

int
spl_intsct_plan_crv(
    GeoPlane *plane, Spl_crv *crv, GeoPoint *pt, GeoPointPar *par_crv, GeoSurfPar *par_plan)
{
  float tlo, thi;
  spl::range(crv->bound_cond, crv->u, crv->n, &tlo, &thi);

  // Start where the chord crosses the plane; a chord parallel to it starts at the middle.
  GeoPoint c0{}, c1{};
  eval_crv_point(crv, tlo, &c0);
  eval_crv_point(crv, thi, &c1);
  GeoLine chord;
  GeoGenLine(&c0, &c1, &chord);
  GeoPoint hit;
  GeoPointPar s;
  GeoSurfPar hit_par;
  if (GeoIntscLinePlane(&chord, plane, &hit, &s, &hit_par) != GeoValid)
    s = 0.5f;
  float nt = chord_start(s, tlo, thi);
  GeoPoint c{}, d1{}, d2{};
  eval_crv(crv, &nt, &c, &d1, &d2);
  if (std::fabs(unit_det(plane->b, plane->c, neg(d1))) < 0.1f)
    nt = nt == tlo ? thi : tlo;

  float nu = 0.0f, nv = 0.0f;
  for (int step = 1;; ++step) {
    float u = nu, v = nv, t = nt;
    GeoSurfPar uv = {u, v};
    GeoPoint on;
    GeoEvalPlane(&uv, plane, &on);
    if (!eval_crv(crv, &t, &c, &d1, &d2))
      return 0;
    float delta[3];
    if (!newton_step(plane->b, plane->c, neg(d1), sub(on, c), delta))
      return 0;
    nu = u - delta[0];
    nv = v - delta[1];
    nt = t - delta[2];
    snap_band(&nt, tlo, thi, crv_tol);
    if (!inside(nt, tlo, thi)) {
      float near = std::fabs(0.001f * delta[2]);
      if (std::fabs(nt - tlo) < near) {
        nt = tlo;
      } else if (std::fabs(nt - thi) < near) {
        nt = thi;
      } else {
        float f = 0.5f;
        for (; f >= 0.001f; f *= 0.5f) {
          nt = t - f * delta[2];
          if (inside(nt, tlo, thi))
            break;
        }
        if (f < 0.001f)
          return 0;
      }
    }
    float tol = step <= max_free_steps ? crv_tol : 0.0005f;
    if (within(u, nu, tol) && within(v, nv, tol) && within(t, nt, tol)) {
      *pt = c;
      *par_crv = t;
      *par_plan = uv;
      return 1;
    }
    if (step > max_free_steps)
      return 0;
  }
}

int
spl_clst_pt_crv(
    Spl_crv *crv, GeoPoint *pt, GeoPoint *clst_pt, GeoPointPar *par_crv, GeoPoint *tang_dir)
{
  float tlo, thi;
  spl::range(crv->bound_cond, crv->u, crv->n, &tlo, &thi);
  GeoPoint c0{}, c1{};
  eval_crv_point(crv, tlo, &c0);
  eval_crv_point(crv, thi, &c1);
  if (c0.x == c1.x && c0.y == c1.y && c0.z == c1.z)
    return 0;
  const GeoPoint target = *pt;
  GeoLine chord;
  GeoGenLine(&c0, &c1, &chord);
  GeoPoint foot;
  GeoPointPar s;
  GeoClstPtLine(&chord, &target, &foot, &s);
  const float tol = (thi - tlo) * 5.0e-5f;
  float nt = chord_start(s, tlo, thi);
  float d = 0.0f;
  GeoPoint c, d1, d2;
  for (int step = 1;; ++step) {
    float t = nt;
    float pd = d;
    if (!eval_crv(crv, &t, &c, &d1, &d2))
      return 0;
    GeoPoint dist = sub(c, target);
    d = GeoDotProd(&dist, &d1) / (GeoDotProd(&d1, &d1) + GeoDotProd(&dist, &d2));
    nt = t - d;
    snap_band(&nt, tlo, thi, tol);
    if (correct_range(t, d, &nt, tlo, thi, tol, true) == Fix::Failed)
      return 0;
    if (step <= max_free_steps) {
      if (within(nt, t, tol)) {
        *clst_pt = c;
        *par_crv = t;
        *tang_dir = unit(d1);
        return 1;
      }
      continue;
    }
    damp(&t, &nt, d, pd, tol);
    if (!(within(nt, t, 10.0f * tol) && inside(nt, tlo, thi)))
      return 0;
    *clst_pt = c;
    *par_crv = nt;
    *tang_dir = unit(d1);
    return 1;
  }
}

int
spl_i_strght_crv(Spl_crv *crv, float *offset)
{
  int spans = crv->bound_cond == FREE_END_NET ? crv->n - 2 : crv->n;
  if (spans <= 1)
    return 1;
  float tlo, thi;
  spl::range(crv->bound_cond, crv->u, crv->n, &tlo, &thi);
  GeoPoint c0, c1;
  if (!eval_crv_point(crv, tlo, &c0) || !eval_crv_point(crv, thi, &c1))
    return 0;
  float chord_len = GeoDist(&c0, &c1);
  if (chord_len < 5.0e-7f)
    return 0;
  GeoLine chord;
  GeoGenLine(&c0, &c1, &chord);
  float limit = std::fabs(*offset) * chord_len;
  for (int i = 1; i <= spans - 1; ++i) {
    float t = tlo + (static_cast<float>(i) / static_cast<float>(spans)) * (thi - tlo);
    GeoPoint p, foot;
    GeoPointPar s;
    if (!eval_crv_point(crv, t, &p))
      return 0;
    GeoClstPtLine(&chord, &p, &foot, &s);
    if (GeoDist(&p, &foot) > limit)
      return 0;
  }
  return 1;
}

namespace {

// Fits the plane of the points and turns its normal towards orient (when that is not null).
int
oriented_plane(int count, const GeoPoint *pts, const GeoPoint &orient, GeoNormPlane *plane)
{
  GeoPlanEqn eqn;
  if (GeoLstSqrPlanEqn(&count, pts, &eqn) != GeoValid)
    return 0;
  GeoPoint nrm = {eqn.a, eqn.b, eqn.c};
  if (GeoVecLen(&orient) > 0.0f && GeoDotProd(&orient, &nrm) < 0.0f)
    eqn = GeoPlanEqn{-eqn.a, -eqn.b, -eqn.c, -eqn.d};
  GeoPlanEqnToParPlan(&eqn, plane);
  return 1;
}

void
box_of(int count, const GeoPoint *pts, float *box)
{
  box[0] = box[1] = pts[0].x;
  box[2] = box[3] = pts[0].y;
  box[4] = box[5] = pts[0].z;
  for (int i = 1; i < count; ++i) {
    box[0] = std::fmin(box[0], pts[i].x);
    box[1] = std::fmax(box[1], pts[i].x);
    box[2] = std::fmin(box[2], pts[i].y);
    box[3] = std::fmax(box[3], pts[i].y);
    box[4] = std::fmin(box[4], pts[i].z);
    box[5] = std::fmax(box[5], pts[i].z);
  }
}

} // namespace

int
spl_get_qua_lstsqrplane(int *n, int *m, GeoPoint *pts, GeoNormPlane *plane)
{
  const int w = *n + 1;
  const int k = static_cast<int>(0.75f * static_cast<float>(*m));
  GeoPoint along_u = sub(pts[*n], pts[0]);
  GeoPoint along_v = sub(pts[w * k], pts[0]);
  return oriented_plane(w * (*m + 1), pts, cross(along_u, along_v), plane);
}

int
spl_get_tri_lstsqrplane(GeoPoint *pts, GeoNormPlane *plane)
{
  return oriented_plane(10, pts, cross(sub(pts[9], pts[0]), sub(pts[3], pts[0])), plane);
}

void
spl_get_qua_bndbox(int *n, int *m, GeoPoint *pts, float *bndbox)
{
  box_of((*n + 1) * (*m + 1), pts, bndbox);
}

void
spl_get_tri_bndbox(GeoPoint *pts, float *bndbox)
{
  box_of(10, pts, bndbox);
}

void
spl_get_qua_bdy(Spl_qua *qua, int side, Spl_crv *crv)
{
  if (side < 0 || side > 3)
    return;
  const bool free_end = qua->bound_cond == FREE_END_NET;
  const int o = free_end ? 1 : 0;
  const int n = qua->n, m = qua->m, w = n + 1;
  const bool along_v = side == 0 || side == 2;
  const int cnt = along_v ? m : n;
  const float *knots = along_v ? qua->v : qua->u;
  const int last = free_end ? cnt + 2 : cnt;
  crv->bound_cond = qua->bound_cond;
  crv->n = cnt;
  crv->step_size = along_v ? qua->step_size_v : qua->step_size_u;
  for (int k = 0; k <= last; ++k)
    crv->u[k] = side < 2 ? knots[k] : knots[cnt] - knots[last - k];
  for (int k = 0; k <= cnt; ++k) {
    switch (side) {
    case 0:
      crv->coords[k] = qua->coords[w * k + o];
      break;
    case 1:
      crv->coords[k] = qua->coords[w * (m - o) + k];
      break;
    case 2:
      crv->coords[k] = qua->coords[w * (m - k) + (n - o)];
      break;
    default:
      crv->coords[k] = qua->coords[w * o + (n - k)];
      break;
    }
  }
}

void
spl_get_tri_bdy(Spl_tri *tri, int side, Spl_crv *crv)
{
  static constexpr int sides[3][4] = {{0, 1, 2, 3}, {3, 6, 8, 9}, {9, 7, 4, 0}};
  if (side < 0 || side > 2)
    return;
  crv->bound_cond = MULTIPLE_END_NET;
  crv->n = 3;
  crv->u[0] = 0.0f;
  crv->u[1] = 0.0f;
  crv->u[2] = 3.0f;
  crv->u[3] = 3.0f;
  for (int k = 0; k < 4; ++k)
    crv->coords[k] = tri->coords[sides[side][k]];
  crv->step_size = side == 0 ? 3.0f * tri->step_size : tri->step_size;
}
