// Operations over any element class: closest points on an edge, a surface or in a solid, natural
// coordinates at a node, centroid, interpolation, Jacobians, B matrices and traction to force.
#include "Elc/elc_sup.h"

#include "Elc/elc_int.h"
#include "Elc/mrp.h"
#include "Pos/pos.h"
#include "Utl/utl_mm.h"

#include <cmath>
#include <cstdio>
#include <cstring>

// Closest points are found by Newton iterations on the squared distance (lines, surfaces) or
// on the mapping itself (solids), in double precision over the float node coordinates. Step
// lengths are bounded in natural coordinates so that an iteration that starts far from the
// answer cannot jump across an element; after a number of steps, or after the first step that
// leaves the element, the surface iteration drops its curvature terms.

namespace {

constexpr double kMaxStepSize = 0.15;
constexpr int kMaxSteps = 30;
constexpr int kDropThreshold = 20;
constexpr double kNear = 0.0001;
constexpr int kNaturalIters = 40;
constexpr int kMaxNodes = 20;

// One element gathered for an iteration: its class, node count and node coordinates.
struct Elem {
  const ElementClass *cls;
  int n;
  double x[kMaxNodes][3];
  double tol; // diagonal of the box of the nodes
};

// Gathers element idx; 0 for an index, type, node count or node index the mesh cannot hold.
int
gather(const elcHandle *elc, int idx, Elem *e)
{
  if (!elc || idx < 0 || idx >= elc::elem_entries(elc))
    return 0;
  const elcElemInfo &info = elc->elem_info[idx];
  if (info.elem_type <= NO_ELEMENT || info.elem_type >= 20)
    return 0;
  const ElementClass *cls = &elem_class[info.elem_type];
  if (!cls->num_nodes || info.num_nodes < 1 || info.num_nodes > kMaxNodes ||
      info.num_nodes != cls->num_nodes() || !info.connectivity)
    return 0;
  e->cls = cls;
  e->n = info.num_nodes;
  const int nodes = elc::node_entries(elc);
  double lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
  for (int i = 0; i < e->n; i++) {
    const int k = info.connectivity[i];
    if (k < 0 || k >= nodes)
      return 0;
    const Elc3DVect &c = elc->node_info[k].coords;
    const double p[3] = {c.x, c.y, c.z};
    for (int a = 0; a < 3; a++) {
      e->x[i][a] = p[a];
      if (i == 0 || p[a] < lo[a])
        lo[a] = p[a];
      if (i == 0 || p[a] > hi[a])
        hi[a] = p[a];
    }
  }
  e->tol = std::sqrt((hi[0] - lo[0]) * (hi[0] - lo[0]) + (hi[1] - lo[1]) * (hi[1] - lo[1]) +
                     (hi[2] - lo[2]) * (hi[2] - lo[2]));
  // All nodes at one place: no map to iterate on.
  return e->tol > 0 ? 1 : 0;
}

// Position and derivatives of the map at (r, s, t), up to order `order` (0, 1 or 2).
struct Eval {
  double X[3], Xr[3], Xs[3], Xt[3], Xrr[3], Xss[3], Xrs[3];
};

void
evaluate(const ElementClass *cls,
         int n,
         const double (*x)[3],
         double r,
         double s,
         double t,
         int order,
         Eval *ev)
{
  double N[kMaxNodes] = {}, dr[kMaxNodes] = {}, ds[kMaxNodes] = {}, dt[kMaxNodes] = {};
  double drr[kMaxNodes] = {}, dss[kMaxNodes] = {}, dtt[kMaxNodes] = {};
  double drs[kMaxNodes] = {}, drt[kMaxNodes] = {}, dst[kMaxNodes] = {};
  cls->shape_func(r, s, t, N);
  if (order >= 1)
    cls->shape_func_deriv(r, s, t, dr, ds, dt);
  if (order >= 2)
    cls->shape_func_2nd_deriv(r, s, t, drr, dss, dtt, drs, drt, dst);
  std::memset(ev, 0, sizeof *ev);
  for (int i = 0; i < n; i++)
    for (int a = 0; a < 3; a++) {
      ev->X[a] += N[i] * x[i][a];
      ev->Xr[a] += dr[i] * x[i][a];
      ev->Xs[a] += ds[i] * x[i][a];
      ev->Xt[a] += dt[i] * x[i][a];
      ev->Xrr[a] += drr[i] * x[i][a];
      ev->Xss[a] += dss[i] * x[i][a];
      ev->Xrs[a] += drs[i] * x[i][a];
    }
}

double
dot3(const double *a, const double *b)
{
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

GeoPoint
to_point(const double *x)
{
  return {static_cast<float>(x[0]), static_cast<float>(x[1]), static_cast<float>(x[2])};
}

NatCoord
to_nat(double r, double s, double t)
{
  return {static_cast<float>(r), static_cast<float>(s), static_cast<float>(t)};
}

// x(r, s, t) of an element.
void
position(const Elem &e, const double r[3], double X[3])
{
  double N[kMaxNodes] = {};
  e.cls->shape_func(r[0], r[1], r[2], N);
  for (int a = 0; a < 3; a++) {
    X[a] = 0;
    for (int i = 0; i < e.n; i++)
      X[a] += N[i] * e.x[i][a];
  }
}

// Inverse map of a solid: Newton on x(r, s, t) = point. 1 with the coordinates reached (also
// when the iterations run out) and the position there; 0 when the Jacobian is singular or
// inverted at the start, so that the element gives no answer. A full step that lands where
// the Jacobian is singular or inverted (past the apex of a pyramid, say) is halved from the
// coordinates it started at, within the same budget of iterations.
int
natural(const Elem &e, const double *point, double nat[3], double X[3])
{
  const double toler = 1e-5 * e.tol;
  double r[3] = {0.3333, 0.3333, 0.0};
  double from[3] = {0, 0, 0}, step[3] = {0, 0, 0};
  bool have_step = false;
  for (int it = 0; it < kNaturalIters; it++) {
    double dr[kMaxNodes] = {}, ds[kMaxNodes] = {}, dt[kMaxNodes] = {};
    position(e, r, X);
    e.cls->shape_func_deriv(r[0], r[1], r[2], dr, ds, dt);
    double jac[3][3], det, inv[3][3];
    elc_Jacobian(e.n, e.x, dr, ds, dt, jac);
    elc_DET_Jacobian(jac, &det);
    if (!(det > 0)) {
      if (!have_step)
        return 0;
      for (int i = 0; i < 3; i++) {
        step[i] *= 0.5;
        r[i] = from[i] + step[i];
      }
      continue;
    }
    elc_INV_Jacobian(jac, det, inv);
    bool converged = true;
    for (int i = 0; i < 3; i++) {
      double d = 0;
      for (int b = 0; b < 3; b++)
        d += inv[b][i] * (X[b] - point[b]);
      from[i] = r[i];
      step[i] = -d;
      if (std::fabs(d) > toler)
        converged = false;
    }
    have_step = true;
    for (int i = 0; i < 3; i++)
      r[i] = from[i] + step[i];
    if (converged)
      break;
  }
  // The position belongs to the coordinates returned.
  position(e, r, X);
  std::memcpy(nat, r, sizeof r);
  return 1;
}

// Node test shared by surfaces and solids: 4 with the node and its natural coordinates when
// the query point lies on a node (squared distance within toler), else 0.
int
node_test(const Elem &e, const double *q, double toler, GeoPoint *clst, NatCoord *natclst)
{
  for (int i = 0; i < e.n; i++) {
    const float d[3] = {static_cast<float>(e.x[i][0] - q[0]), static_cast<float>(e.x[i][1] - q[1]),
                        static_cast<float>(e.x[i][2] - q[2])};
    if (d[0] * d[0] + d[1] * d[1] + d[2] * d[2] > toler)
      continue;
    if (NaturalAtNode(e.cls, i, natclst)) {
      *clst = to_point(e.x[i]);
      return 4;
    }
    double nat[3], X[3];
    if (!natural(e, q, nat, X))
      return 0;
    *clst = to_point(X);
    *natclst = to_nat(nat[0], nat[1], nat[2]);
    return 4;
  }
  return 0;
}

// The surface iteration, shared by the surface elements and the faces of solids. Ends with
// status 1 (residual within toler), 2 (step converged or no descent direction) or 0 (steps
// exhausted, or a second exit from the element); nat and X receive the last coordinates.
// Quadrilaterals start at their centre, triangles at their centroid. The Newton matrix of the
// squared distance (first-order terms plus curvature times residual) is used only where it is
// positive definite; elsewhere (far from the answer on a curved or distorted element, or on the
// quarter-point elements round a crack tip) the step is the Gauss-Newton one of the first-order
// terms, which always descends while the tangents are independent.
struct SurfOptions {
  bool snap_triangle; // a coordinate just below 0 becomes 0
  bool det_test;      // a non-positive determinant ends the iteration
  bool exit_is_failure;
};

int
surface_iteration(const ElementClass *cls,
                  int n,
                  const double (*x)[3],
                  const double *q,
                  double toler,
                  const SurfOptions &opt,
                  double nat[2],
                  double X[3])
{
  // (-0.5, -0.5) lies in the square of the quadrilaterals only.
  const bool quad = cls->nat_coord_inside(-0.5, -0.5, 0.0) != 0;
  double r = quad ? 0.0 : 1.0 / 3.0, s = r;
  bool linear_mode = false;
  Eval ev;
  for (int step = 1;; step++) {
    evaluate(cls, n, x, r, s, 0.0, 2, &ev);
    std::memcpy(X, ev.X, sizeof ev.X);
    nat[0] = r;
    nat[1] = s;
    if (step > kMaxSteps)
      return 0;
    if (step > kDropThreshold)
      linear_mode = true;
    const double U[3] = {ev.X[0] - q[0], ev.X[1] - q[1], ev.X[2] - q[2]};
    if (std::fabs(U[0]) <= toler && std::fabs(U[1]) <= toler && std::fabs(U[2]) <= toler)
      return 1;
    const double G[2] = {dot3(ev.Xr, U), dot3(ev.Xs, U)};
    double J[2][2] = {{dot3(ev.Xr, ev.Xr), dot3(ev.Xr, ev.Xs)},
                      {dot3(ev.Xr, ev.Xs), dot3(ev.Xs, ev.Xs)}};
    if (!linear_mode) {
      const double C[2][2] = {{J[0][0] + dot3(ev.Xrr, U), J[0][1] + dot3(ev.Xrs, U)},
                              {J[1][0] + dot3(ev.Xrs, U), J[1][1] + dot3(ev.Xss, U)}};
      const bool dominant =
          !(std::fabs(C[0][0]) < std::fabs(C[0][1]) || std::fabs(C[1][1]) < std::fabs(C[0][1]));
      const bool definite = C[0][0] > 0 && C[0][0] * C[1][1] - C[0][1] * C[1][0] > 0;
      if (dominant && definite)
        std::memcpy(J, C, sizeof J);
    }
    // Only a map whose tangents are parallel here leaves no direction to go.
    if (opt.det_test && !(J[0][0] * J[1][1] - J[0][1] * J[1][0] > 0))
      return 2;
    double inv[2][2];
    Invert2x2(J, inv);
    double dr = -(inv[0][0] * G[0] + inv[0][1] * G[1]);
    double ds = -(inv[1][0] * G[0] + inv[1][1] * G[1]);
    const double len = std::sqrt(dr * dr + ds * ds);
    if (len > kMaxStepSize) {
      dr *= kMaxStepSize / len;
      ds *= kMaxStepSize / len;
    }
    double nr = r + dr, ns = s + ds;
    if (opt.snap_triangle) {
      if (nr >= -0.01 && nr < 0)
        nr = 0;
      if (ns >= -0.01 && ns < 0)
        ns = 0;
    }
    if (!cls->nat_coord_inside(nr, ns, 0.0)) {
      if (linear_mode) {
        if (opt.exit_is_failure)
          return 0;
        nat[0] = nr;
        nat[1] = ns;
        return 2;
      }
      linear_mode = true;
    }
    const bool moved = std::fabs(nr - r) > kNear || std::fabs(ns - s) > kNear;
    r = nr;
    s = ns;
    if (!moved) {
      // The closest point is the one at the coordinates returned.
      evaluate(cls, n, x, r, s, 0.0, 0, &ev);
      std::memcpy(X, ev.X, sizeof ev.X);
      nat[0] = r;
      nat[1] = s;
      return 2;
    }
  }
}

// Nearest point on the faces of a solid whose nodes all carry real values; 0 when no face
// qualifies.
int
find_nearest_face(const elcHandle *elc, int idx, const Elem &e, const double *q, double best[3])
{
  if (!e.cls->num_faces || !e.cls->face_map || !elc->node_resp)
    return 0;
  const ElcFaceDesc *faces = nullptr;
  const int nf = e.cls->num_faces();
  if (nf < 1 || !e.cls->face_map(&faces) || !faces)
    return 0;
  const int *conn = elc->elem_info[idx].connectivity;
  const double toler = 1e-5 * e.tol;
  double best_d = 1e26;
  int qualified = 0;
  for (int f = 0; f < nf; f++) {
    const ElcFaceDesc &fd = faces[f];
    if (fd.nnode != 3 && fd.nnode != 4)
      continue;
    bool real = true;
    double fx[4][3];
    for (int k = 0; k < fd.nnode; k++) {
      if (fd.nodes[k] < 0 || fd.nodes[k] >= e.n || !elc->node_resp[conn[fd.nodes[k]]].real_resp)
        real = false;
      else
        std::memcpy(fx[k], e.x[fd.nodes[k]], sizeof fx[k]);
    }
    if (!real)
      continue;
    qualified = 1;
    const ElementClass *fc = fd.nnode == 4 ? &elc_Q4 : &elc_T3;
    double nat[2], X[3];
    surface_iteration(fc, fd.nnode, fx, q, toler, {false, false, false}, nat, X);
    const double d = std::sqrt((X[0] - q[0]) * (X[0] - q[0]) + (X[1] - q[1]) * (X[1] - q[1]) +
                               (X[2] - q[2]) * (X[2] - q[2]));
    if (!(d < best_d))
      continue;
    // A point that the iteration left beyond an edge of the face moves to the nearest point of
    // such an edge. n points into the element (second, first, third corner).
    const DblCoord b{fx[0][0] - fx[1][0], fx[0][1] - fx[1][1], fx[0][2] - fx[1][2]};
    const DblCoord c{fx[2][0] - fx[1][0], fx[2][1] - fx[1][1], fx[2][2] - fx[1][2]};
    DblCoord n;
    CrossProd(&b, &c, &n);
    const double nlen = VecLen(&n);
    double P[3] = {X[0], X[1], X[2]};
    if (nlen > 0) {
      double edge_best = -1;
      for (int k = 0; k < fd.nnode; k++) {
        const double *a = fx[k], *z = fx[(k + 1) % fd.nnode];
        const DblCoord ed{z[0] - a[0], z[1] - a[1], z[2] - a[2]};
        const DblCoord w{X[0] - a[0], X[1] - a[1], X[2] - a[2]};
        DblCoord cr;
        CrossProd(&ed, &w, &cr);
        if (!(DotProd(&cr, &n) > 0))
          continue;
        const double ee = DotProd(&ed, &ed);
        if (!(ee > 0))
          continue;
        const DblCoord wq{q[0] - a[0], q[1] - a[1], q[2] - a[2]};
        double t = DotProd(&ed, &wq) / ee;
        t = t < 0 ? 0 : (t > 1 ? 1 : t);
        const double E[3] = {a[0] + t * ed.x, a[1] + t * ed.y, a[2] + t * ed.z};
        const double de = std::sqrt((E[0] - q[0]) * (E[0] - q[0]) + (E[1] - q[1]) * (E[1] - q[1]) +
                                    (E[2] - q[2]) * (E[2] - q[2]));
        if (edge_best < 0 || de < edge_best) {
          edge_best = de;
          std::memcpy(P, E, sizeof P);
        }
      }
    }
    const double dp = std::sqrt((P[0] - q[0]) * (P[0] - q[0]) + (P[1] - q[1]) * (P[1] - q[1]) +
                                (P[2] - q[2]) * (P[2] - q[2]));
    if (dp < best_d) {
      best_d = dp;
      std::memcpy(best, P, sizeof P);
    }
  }
  return qualified;
}

} // namespace

namespace elc {

int
one_based(const elcHandle *elc)
{
  return elc && !elc->hash_created && elc->num_elems > 0 && elc->elem_info &&
                 elc->elem_info[0].elem_type == NO_ELEMENT && elc->elem_info[0].num_nodes == 0
             ? 1
             : 0;
}

int
elem_entries(const elcHandle *elc)
{
  if (!elc || !elc->elem_info || elc->num_elems < 1)
    return 0;
  return elc->num_elems + one_based(elc);
}

int
node_entries(const elcHandle *elc)
{
  if (!elc || !elc->node_info || elc->num_nodes < 1)
    return 0;
  return elc->num_nodes + one_based(elc);
}

} // namespace elc

// ---- Closest points ----

int
ClosestPointOnEdge(
    elcHandle *elc, int elem_offset, GeoPoint query, GeoPoint *clst, NatCoord *natclst)
{
  Elem e;
  if (!gather(elc, elem_offset, &e))
    return 0;
  const double q[3] = {query.x, query.y, query.z};
  const double toler = 1e-5 * e.tol;
  double r = 0.5;
  bool linear_mode = false;
  Eval ev;
  for (int step = 1;; step++) {
    if (step > kMaxSteps)
      return 0;
    if (step > kDropThreshold)
      linear_mode = true;
    evaluate(e.cls, e.n, e.x, r, 0.0, 0.0, 2, &ev);
    const double U[3] = {ev.X[0] - q[0], ev.X[1] - q[1], ev.X[2] - q[2]};
    if (std::fabs(U[0]) <= toler && std::fabs(U[1]) <= toler && std::fabs(U[2]) <= toler)
      break;
    const double g = dot3(ev.Xr, U);
    const double gp = dot3(ev.Xr, ev.Xr) + dot3(ev.Xrr, U);
    double dr = gp != 0 ? -g / gp : 0.0;
    if (std::fabs(dr) > kMaxStepSize)
      dr = dr > 0 ? kMaxStepSize : -kMaxStepSize;
    const double nr = r + dr;
    if (!e.cls->nat_coord_inside(nr, 0.0, 0.0)) {
      if (linear_mode)
        break;
      linear_mode = true;
    }
    const bool moved = std::fabs(nr - r) > kNear;
    if (!moved) {
      *clst = to_point(ev.X);
      *natclst = to_nat(nr, 0, 0);
      return 1;
    }
    r = nr;
  }
  *clst = to_point(ev.X);
  *natclst = to_nat(r, 0, 0);
  return 1;
}

int
ClosestPointOnElement(
    elcHandle *elc, int elem_offset, GeoPoint query, GeoPoint *clst, NatCoord *natclst)
{
  Elem e;
  if (!gather(elc, elem_offset, &e))
    return 0;
  const double q[3] = {query.x, query.y, query.z};
  const double toler = 1e-6 * e.tol;
  if (const int at_node = node_test(e, q, toler, clst, natclst))
    return at_node;
  const Mesh_type type = elc->elem_info[elem_offset].elem_type;
  double nat[2], X[3];
  const int status =
      surface_iteration(e.cls, e.n, e.x, q, toler, {type == T3 || type == T6, true, true}, nat, X);
  if (status == 0)
    return 0;
  *clst = to_point(X);
  *natclst = to_nat(nat[0], nat[1], 0);
  return status;
}

int
ClosestPointInElement(
    elcHandle *elc, int elem_offset, GeoPoint query, GeoPoint *clst, NatCoord *natclst)
{
  Elem e;
  if (!gather(elc, elem_offset, &e))
    return 0;
  const double q[3] = {query.x, query.y, query.z};
  if (const int at_node = node_test(e, q, 1e-6 * e.tol, clst, natclst))
    return at_node;
  double nat[3], X[3];
  if (!elc->extrapolate) {
    if (!natural(e, q, nat, X))
      return 0;
    if (e.cls->nat_coord_inside(nat[0], nat[1], nat[2])) {
      *clst = to_point(X);
      *natclst = to_nat(nat[0], nat[1], nat[2]);
      return 1;
    }
  }
  double face_pt[3];
  if (!find_nearest_face(elc, elem_offset, e, q, face_pt))
    return 0;
  if (!natural(e, face_pt, nat, X))
    return 0;
  for (double v : nat)
    if (!(v > -1.05 && v < 1.05))
      return 0;
  *clst = to_point(face_pt);
  *natclst = to_nat(nat[0], nat[1], nat[2]);
  return 3;
}

// ---- Interpolation and Jacobians ----

int
NaturalAtNode(const ElementClass *cls, int node, NatCoord *natclst)
{
  double r, s, t;
  if (!cls || !cls->nat_coord_at_node(node, &r, &s, &t))
    return 0;
  *natclst = to_nat(r, s, t);
  return 1;
}

int
elc_ElementCentroid(int n_nodes, const GeoPoint *coords, GeoPoint *centroid)
{
  if (n_nodes < 1)
    return 1;
  double s[3] = {0, 0, 0};
  for (int i = 0; i < n_nodes; i++) {
    s[0] += coords[i].x;
    s[1] += coords[i].y;
    s[2] += coords[i].z;
  }
  centroid->x += static_cast<float>(s[0] / n_nodes);
  centroid->y += static_cast<float>(s[1] / n_nodes);
  centroid->z += static_cast<float>(s[2] / n_nodes);
  return 1;
}

void
elc_Interpolate(
    int n_nodes, const double (*node_values)[25], const double *shape, int n_values, double *value)
{
  for (int j = 0; j < n_values; j++)
    value[j] = 0;
  for (int i = 0; i < n_nodes; i++)
    for (int j = 0; j < n_values; j++)
      value[j] += shape[i] * node_values[i][j];
}

void
elc_Jacobian(int n_nodes,
             const double (*node_coords)[3],
             const double *dr,
             const double *ds,
             const double *dt,
             double jacob[3][3])
{
  std::memset(jacob, 0, 9 * sizeof(double));
  for (int i = 0; i < n_nodes; i++)
    for (int a = 0; a < 3; a++) {
      jacob[0][a] += dr[i] * node_coords[i][a];
      jacob[1][a] += ds[i] * node_coords[i][a];
      jacob[2][a] += dt[i] * node_coords[i][a];
    }
}

void
elc_DET_Jacobian(const double j[3][3], double *jac_det)
{
  *jac_det = j[0][0] * (j[1][1] * j[2][2] - j[1][2] * j[2][1]) -
             j[0][1] * (j[1][0] * j[2][2] - j[1][2] * j[2][0]) +
             j[0][2] * (j[1][0] * j[2][1] - j[1][1] * j[2][0]);
}

void
elc_INV_Jacobian(const double j[3][3], double det, double inv[3][3])
{
  inv[0][0] = (j[1][1] * j[2][2] - j[1][2] * j[2][1]) / det;
  inv[0][1] = (j[0][2] * j[2][1] - j[0][1] * j[2][2]) / det;
  inv[0][2] = (j[0][1] * j[1][2] - j[0][2] * j[1][1]) / det;
  inv[1][0] = (j[1][2] * j[2][0] - j[1][0] * j[2][2]) / det;
  inv[1][1] = (j[0][0] * j[2][2] - j[0][2] * j[2][0]) / det;
  inv[1][2] = (j[0][2] * j[1][0] - j[0][0] * j[1][2]) / det;
  inv[2][0] = (j[1][0] * j[2][1] - j[1][1] * j[2][0]) / det;
  inv[2][1] = (j[0][1] * j[2][0] - j[0][0] * j[2][1]) / det;
  inv[2][2] = (j[0][0] * j[1][1] - j[0][1] * j[1][0]) / det;
}

void
elc_SurfaceJacobianFactor(const double jac[3][3], double *factor)
{
  const DblCoord a{jac[0][0], jac[0][1], jac[0][2]}, b{jac[1][0], jac[1][1], jac[1][2]};
  DblCoord c;
  CrossProd(&a, &b, &c);
  *factor = VecLen(&c);
}

void
elc_BMatrix(int n_nodes, const double (*deriv)[3], const double inv_jac[3][3], double bmat[3][4])
{
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < n_nodes && j < 4; j++) {
      bmat[i][j] = 0;
      for (int k = 0; k < 3; k++)
        bmat[i][j] += inv_jac[i][k] * deriv[j][k];
    }
}

// ---- Tractions to nodal forces ----

int
elc_sup_traction_to_force(elcHandle *mrp)
{
  int first = -1;
  for (int i = 0; mrp && mrp->node_resp_code && i < mrp->num_fvs_per_node - 2; i++)
    if (mrp->node_resp_code[i] == TRACT_X && mrp->node_resp_code[i + 1] == TRACT_Y &&
        mrp->node_resp_code[i + 2] == TRACT_Z) {
      first = i;
      break;
    }
  if (first < 0 || !mrp->node_resp) {
    printf("elc_sup_traction_to_force: traction components not defined\n");
    return 0;
  }
  const int old_n = mrp->num_fvs_per_node, new_n = old_n + 3;
  int *codes = static_cast<int *>(utl_calloc(new_n, sizeof(int)));
  std::memcpy(codes, mrp->node_resp_code, old_n * sizeof(int));
  codes[old_n] = FORCE_X;
  codes[old_n + 1] = FORCE_Y;
  codes[old_n + 2] = FORCE_Z;
  utl_free(mrp->node_resp_code);
  mrp->node_resp_code = codes;
  for (int k = 0; k < mrp->num_nodes; k++) {
    float *v = static_cast<float *>(utl_calloc(new_n, sizeof(float)));
    if (mrp->node_resp[k].resp_value) {
      std::memcpy(v, mrp->node_resp[k].resp_value, old_n * sizeof(float));
      utl_free(mrp->node_resp[k].resp_value);
    }
    mrp->node_resp[k].resp_value = v;
  }
  mrp->num_fvs_per_node = new_n;

  for (int el = 0; el < mrp->num_elems; el++) {
    const elcElemInfo &info = mrp->elem_info[el];
    Elem e;
    if ((info.elem_type != T3 && info.elem_type != Q4) || !gather(mrp, el, &e)) {
      printf("elc_sup_integrate_traction: unhandled element type\n");
      continue;
    }
    double gr[4], gs[4], gt[4], w[4];
    if (!e.cls->gauss_vals(4, gr, gs, gt, w))
      continue;
    double f[4][3] = {};
    for (int p = 0; p < 4; p++) {
      double N[kMaxNodes] = {}, dr[kMaxNodes] = {}, ds[kMaxNodes] = {}, dt[kMaxNodes] = {};
      e.cls->shape_func(gr[p], gs[p], gt[p], N);
      e.cls->shape_func_deriv(gr[p], gs[p], gt[p], dr, ds, dt);
      double jac[3][3], factor;
      elc_Jacobian(e.n, e.x, dr, ds, dt, jac);
      elc_SurfaceJacobianFactor(jac, &factor);
      double t[3] = {0, 0, 0};
      for (int j = 0; j < e.n; j++)
        for (int a = 0; a < 3; a++)
          t[a] += N[j] * mrp->node_resp[info.connectivity[j]].resp_value[first + a];
      for (int j = 0; j < e.n; j++)
        for (int a = 0; a < 3; a++)
          f[j][a] += w[p] * t[a] * N[j] * factor;
    }
    for (int j = 0; j < e.n; j++)
      for (int a = 0; a < 3; a++)
        mrp->node_resp[info.connectivity[j]].resp_value[old_n + a] += static_cast<float>(f[j][a]);
  }
  return 1;
}

// ---- Vector operations ----

double
DotProd(const DblCoord *a, const DblCoord *b)
{
  return a->x * b->x + a->y * b->y + a->z * b->z;
}

void
CrossProd(const DblCoord *a, const DblCoord *b, DblCoord *out)
{
  const DblCoord c{a->y * b->z - a->z * b->y, a->z * b->x - a->x * b->z, a->x * b->y - a->y * b->x};
  *out = c;
}

double
TripleProd(const DblCoord *a, const DblCoord *b, const DblCoord *c)
{
  DblCoord ab;
  CrossProd(a, b, &ab);
  return DotProd(&ab, c);
}

int
NullVec(const DblCoord *v, const double *tolerance)
{
  return std::fabs(v->x) < *tolerance && std::fabs(v->y) < *tolerance &&
                 std::fabs(v->z) < *tolerance
             ? 1
             : 0;
}

double
VecLen(const DblCoord *v)
{
  return std::sqrt(DotProd(v, v));
}

void
VecNormalize(const DblCoord *v, DblCoord *out)
{
  const double l = VecLen(v);
  *out = {v->x / l, v->y / l, v->z / l};
}

double
Dist(const DblCoord *a, const DblCoord *b)
{
  DblCoord d;
  DiffVec(a, b, &d);
  return VecLen(&d);
}

void
DiffVec(const DblCoord *a, const DblCoord *b, DblCoord *out)
{
  *out = {a->x - b->x, a->y - b->y, a->z - b->z};
}

void
SumVec(const DblCoord *a, const DblCoord *b, DblCoord *out)
{
  *out = {a->x + b->x, a->y + b->y, a->z + b->z};
}

void
ProdScalVec(const DblCoord *v, const double *csi, DblCoord *out)
{
  *out = {v->x * *csi, v->y * *csi, v->z * *csi};
}

void
LinCombVec(
    const DblCoord *a, const double *csi0, const DblCoord *b, const double *csi1, DblCoord *out)
{
  VecLinComb(*csi0, a, *csi1, b, out);
}

void
VecLinComb(double csi0, const DblCoord *a, double csi1, const DblCoord *b, DblCoord *out)
{
  *out = {csi0 * a->x + csi1 * b->x, csi0 * a->y + csi1 * b->y, csi0 * a->z + csi1 * b->z};
}

int
Invert2x2(const double a[2][2], double b[2][2])
{
  b[0][0] = b[0][1] = b[1][0] = b[1][1] = 0;
  const double det = a[0][0] * a[1][1] - a[0][1] * a[1][0];
  if (det == 0)
    return 0;
  b[0][0] = a[1][1] / det;
  b[0][1] = -a[0][1] / det;
  b[1][0] = -a[1][0] / det;
  b[1][1] = a[0][0] / det;
  return 1;
}
