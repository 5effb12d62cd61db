// Geometric primitives in single precision, and the double-precision segment and triangle tests.
#include "Geo/geo_defs.h"

#include <cmath>

namespace {

// Provides 3D vector, line, plane, polygon, rotation and small-matrix operations, in float on
// points and in double on plain arrays. The float half builds on the local helpers and reads one
// shared tolerance, which a caller may change and which then affects later plane, polygon and
// angle tests; the double half uses a fixed limit instead. Polygon queries map the vertices into
// the polygon's own u, v frame and count edge crossings there. Functions that can fail return a
// status, and several leave their outputs unset on failure, so check it before reading them.
struct GeoState {
  float tolerance;
};

GeoState geo_state = {1e-10f};

constexpr float deg_to_rad = static_cast<float>(0.017453292519943295);
constexpr float geo_pi = 3.1415927f;
// Fixed limit of the double-precision tests; GeoSetTolerance does not change it.
constexpr double dbl_tol = 1e-7;

GeoPoint
diff(const GeoPoint &a, const GeoPoint &b)
{
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}

GeoPoint
cross(const GeoPoint &a, const GeoPoint &b)
{
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float
dot(const GeoPoint &a, const GeoPoint &b)
{
  return a.x * b.x + a.y * b.y + a.z * b.z;
}

float
length(const GeoPoint &a)
{
  return std::sqrt(dot(a, a));
}

GeoPoint
scaled(const GeoPoint &a, float s)
{
  return {a.x * s, a.y * s, a.z * s};
}

// Has no guard: a zero vector is divided by 0 and comes back as NaN, so the length must be above
// 0.
GeoPoint
unit(const GeoPoint &a)
{
  float len = length(a);
  return {a.x / len, a.y / len, a.z / len};
}

// Compares by component with a strict less-than, so at a tolerance of 0 not even a zero vector
// counts as null.
bool
is_null(const GeoPoint &v, float tol)
{
  return std::fabs(v.x) < tol && std::fabs(v.y) < tol && std::fabs(v.z) < tol;
}

// Frame of a plane from its unit normal: the first of n × x, n × y, n × z that is not null at
// tol gives the u axis.
void
frame_from_normal(const GeoPoint &n, float tol, GeoNormPlane *np)
{
  GeoPoint u = cross(n, GeoPoint{1.0f, 0.0f, 0.0f});
  if (is_null(u, tol)) {
    // A normal along x has no cross product with x: n = (1,0,0) gets u = (0,0,1) here and v =
    // (0,-1,0) below.
    u = cross(n, GeoPoint{0.0f, 1.0f, 0.0f});
    if (is_null(u, tol))
      u = cross(n, GeoPoint{0.0f, 0.0f, 1.0f});
  }
  u = unit(u);
  np->n = n;
  np->u = u;
  np->v = cross(n, u);
}

// Polygon coordinates of a vertex in the polygon's own frame.
GeoSurfPar
poly_par(const GeoPoly &poly, const GeoPoint &p)
{
  // An offset of p along the polygon's normal drops out, since u and v lie in its plane.
  GeoPoint w = diff(p, poly.a);
  return {dot(w, poly.u), dot(w, poly.v)};
}

double
det3(const double a[3], const double b[3], const double c[3])
{
  return a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) +
         a[2] * (b[0] * c[1] - b[1] * c[0]);
}

bool
same_point(const double p[3], const double q[3])
{
  return std::fabs(p[0] - q[0]) < dbl_tol && std::fabs(p[1] - q[1]) < dbl_tol &&
         std::fabs(p[2] - q[2]) < dbl_tol;
}

bool
is_corner(const double p[3], const double a[3], const double b[3], const double c[3])
{
  return same_point(p, a) || same_point(p, b) || same_point(p, c);
}

// The three products n · unit((a − p) × (b − p)) ... that place p against the triangle's edges.
void
edge_products(const double n[3],
              const double a[3],
              const double b[3],
              const double c[3],
              const double p[3],
              double out[3])
{
  // For p in the triangle's plane and a unit n, a product is near 1 or -1 away from the edge's
  // line, because the cross product is normalised. Almost on the line it is too short to
  // normalise, and the product is near 0.
  double w[3];
  out[0] = GeoDot(n, GeoCrossNorm(p, a, b, w));
  out[1] = GeoDot(n, GeoCrossNorm(p, b, c, w));
  out[2] = GeoDot(n, GeoCrossNorm(p, c, a, w));
}

// Holds only when a, b, c run counter-clockwise seen from the tip of n; with the opposite normal
// an inside point gives three negative products.
bool
strictly_inside(
    const double n[3], const double a[3], const double b[3], const double c[3], const double p[3])
{
  double s[3];
  edge_products(n, a, b, c, p, s);
  return s[0] > 0.0 && s[1] > 0.0 && s[2] > 0.0;
}

// Cofactor inverse shared by the float and double forms: b is zeroed, and filled only when the
// determinant (expanded along the first row) is not exactly 0.
template <typename T>
GeoStatus
invert3(const T a[3][3], T b[3][3])
{
  // Working on a copy lets b be the same array as a.
  T m[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      m[i][j] = a[i][j];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      b[i][j] = 0;
  T c00 = m[1][1] * m[2][2] - m[1][2] * m[2][1];
  T c01 = m[1][2] * m[2][0] - m[1][0] * m[2][2];
  T c02 = m[1][0] * m[2][1] - m[1][1] * m[2][0];
  T det = m[0][0] * c00 + m[0][1] * c01 + m[0][2] * c02;
  if (det == 0)
    return GeoInvalid;
  // The cofactors of row 0 go into column 0, since the inverse is the transposed cofactor matrix
  // over the determinant.
  b[0][0] = c00 / det;
  b[1][0] = c01 / det;
  b[2][0] = c02 / det;
  b[0][1] = (m[0][2] * m[2][1] - m[0][1] * m[2][2]) / det;
  b[1][1] = (m[0][0] * m[2][2] - m[0][2] * m[2][0]) / det;
  b[2][1] = (m[0][1] * m[2][0] - m[0][0] * m[2][1]) / det;
  b[0][2] = (m[0][1] * m[1][2] - m[0][2] * m[1][1]) / det;
  b[1][2] = (m[0][2] * m[1][0] - m[0][0] * m[1][2]) / det;
  b[2][2] = (m[0][0] * m[1][1] - m[0][1] * m[1][0]) / det;
  return GeoValid;
}

} // namespace

// ---- Tolerance ----

void
GeoSetTolerance(float tol)
{
  // Stays in force for all later calls that read it; a caller that needs another value for one job
  // can save the old one with GeoGetTolerance and put it back.
  geo_state.tolerance = tol;
}

void
GeoGetTolerance(float *tol)
{
  *tol = geo_state.tolerance;
}

// ---- Vectors ----

float
GeoDotProd(const GeoPoint *in0, const GeoPoint *in1)
{
  return dot(*in0, *in1);
}

void
GeoCrossProd(const GeoPoint *in0, const GeoPoint *in1, GeoPoint *out)
{
  *out = cross(*in0, *in1);
}

// Gives the signed volume of the box spanned by a, b and c: positive when they are right-handed, 0
// when they are coplanar.
float
GeoTripleProd(const GeoPoint *a, const GeoPoint *b, const GeoPoint *c)
{
  return dot(cross(*a, *b), *c);
}

GeoPredicate
GeoNullVec(const GeoPoint *vec, const float *tol)
{
  return is_null(*vec, *tol) ? GeoTrue : GeoFalse;
}

float
GeoVecLen(const GeoPoint *vec)
{
  return length(*vec);
}

void
GeoVecNormalize(const GeoPoint *vec, GeoPoint *out)
{
  *out = unit(*vec);
}

float
GeoDist(const GeoPoint *p0, const GeoPoint *p1)
{
  return length(diff(*p0, *p1));
}

void
GeoDiffVec(const GeoPoint *in0, const GeoPoint *in1, GeoPoint *out)
{
  *out = diff(*in0, *in1);
}

void
GeoSumVec(const GeoPoint *in0, const GeoPoint *in1, GeoPoint *out)
{
  *out = GeoPoint{in0->x + in1->x, in0->y + in1->y, in0->z + in1->z};
}

void
GeoProdScalVec(const GeoPoint *in, const float *scal, GeoPoint *out)
{
  *out = scaled(*in, *scal);
}

void
GeoLinCombVec(
    const GeoPoint *in0, const float *c0, const GeoPoint *in1, const float *c1, GeoPoint *out)
{
  GeoVecLinComb(*c0, in0, *c1, in1, out);
}

void
GeoVecLinComb(float c0, const GeoPoint *in0, float c1, const GeoPoint *in1, GeoPoint *out)
{
  *out = GeoPoint{c0 * in0->x + c1 * in1->x, c0 * in0->y + c1 * in1->y, c0 * in0->z + c1 * in1->z};
}

// The count must be above 0, since the sums are divided by it.
void
GeoCentroid(const int *n, const GeoPoint *pts, GeoPoint *out)
{
  GeoPoint sum = {0.0f, 0.0f, 0.0f};
  for (int i = 0; i < *n; ++i) {
    sum.x += pts[i].x;
    sum.y += pts[i].y;
    sum.z += pts[i].z;
  }
  float cnt = static_cast<float>(*n);
  *out = GeoPoint{sum.x / cnt, sum.y / cnt, sum.z / cnt};
}

void
GeoDyadProd(const GeoPoint *a, const GeoPoint *b, float m[3][3])
{
  const float av[3] = {a->x, a->y, a->z};
  const float bv[3] = {b->x, b->y, b->z};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      m[i][j] = av[i] * bv[j];
}

void
GeoProdMatrVec(const float m[3][3], const GeoPoint *a, GeoPoint *out)
{
  // Taken before the write, so out may be the same point as a.
  GeoPoint in = *a;
  *out = GeoPoint{m[0][0] * in.x + m[0][1] * in.y + m[0][2] * in.z,
                  m[1][0] * in.x + m[1][1] * in.y + m[1][2] * in.z,
                  m[2][0] * in.x + m[2][1] * in.y + m[2][2] * in.z};
}

// ---- Lines and planes ----

void
GeoGenLine(const GeoPoint *p0, const GeoPoint *p1, GeoLine *line)
{
  // p0 is copied before line is written, so it may point into line. The direction keeps its
  // length, which puts t = 0 at p0 and t = 1 at p1.
  GeoPoint d = *p0;
  line->e = diff(*p1, *p0);
  line->d = d;
}

void
GeoEvalLine(const GeoPointPar *t, const GeoLine *line, GeoPoint *out)
{
  *out =
      GeoPoint{line->d.x + *t * line->e.x, line->d.y + *t * line->e.y, line->d.z + *t * line->e.z};
}

// b and c are plain differences, neither unit nor perpendicular, so u and v on this plane count in
// multiples of the two sides.
void
GeoGenPlane(const GeoPoint *p0, const GeoPoint *p1, const GeoPoint *p2, GeoPlane *plane)
{
  GeoPoint a = *p0;
  GeoPoint b = diff(*p1, *p0);
  GeoPoint c = diff(*p2, *p0);
  *plane = GeoPlane{a, b, c};
}

void
GeoEvalPlane(const GeoSurfPar *par, const GeoPlane *plane, GeoPoint *out)
{
  float u = par->u, v = par->v;
  *out = GeoPoint{plane->a.x + u * plane->b.x + v * plane->c.x,
                  plane->a.y + u * plane->b.y + v * plane->c.y,
                  plane->a.z + u * plane->b.z + v * plane->c.z};
}

void
GeoGenPlanEqn(const GeoPoint *p0, const GeoPoint *p1, const GeoPoint *p2, GeoPlanEqn *eqn)
{
  // The points must not be collinear, or the zero normal becomes NaN. (0,0,2), (1,0,2), (0,1,2)
  // give the equation 0, 0, 1, -2.
  GeoPoint n = unit(cross(diff(*p1, *p0), diff(*p2, *p0)));
  *eqn = GeoPlanEqn{n.x, n.y, n.z, -(n.x * p0->x + n.y * p0->y + n.z * p0->z)};
}

void
GeoPlanToNormPlan(const GeoPlane *plane, GeoNormPlane *norm_plane)
{
  // u follows b, n is perpendicular to b and c, and v = n × u replaces c by a unit vector in the
  // plane at right angles to u.
  GeoPoint u = unit(plane->b);
  GeoPoint n = unit(cross(u, plane->c));
  *norm_plane = GeoNormPlane{plane->a, u, cross(n, u), n};
}

void
GeoPtNormToParPlan(const GeoPoint *pt, const GeoPoint *normal, GeoNormPlane *norm_plane)
{
  GeoNormPlane np;
  np.a = *pt;
  frame_from_normal(unit(*normal), geo_state.tolerance, &np);
  *norm_plane = np;
}

void
GeoPlanEqnToParPlan(const GeoPlanEqn *eqn, GeoNormPlane *norm_plane)
{
  float tol = geo_state.tolerance;
  GeoNormPlane np;
  // Anchor the plane where it meets the first axis whose coefficient is above the tolerance, so
  // that the division is by a usable number: 0, 0, 2, -6 gives (0,0,3).
  if (std::fabs(eqn->a) > tol)
    np.a = GeoPoint{-eqn->d / eqn->a, 0.0f, 0.0f};
  else if (std::fabs(eqn->b) > tol)
    np.a = GeoPoint{0.0f, -eqn->d / eqn->b, 0.0f};
  else
    np.a = GeoPoint{0.0f, 0.0f, -eqn->d / eqn->c};
  // With d = 0 the scaled limit would be 0 and no vector would count as null, so the zero cross
  // product of a normal along an axis would go on to be normalised.
  float null_tol = eqn->d != 0.0f ? std::fabs(eqn->d) * tol : tol;
  frame_from_normal(unit(GeoPoint{eqn->a, eqn->b, eqn->c}), null_tol, &np);
  *norm_plane = np;
}

GeoPtTest
GeoSideofPlan(const GeoPlanEqn *eqn, const GeoPoint *pt)
{
  // This is the signed distance when a, b, c form a unit normal; with another length the tolerance
  // no longer measures distance.
  float s = eqn->a * pt->x + eqn->b * pt->y + eqn->c * pt->z + eqn->d;
  if (s > geo_state.tolerance)
    return GeoAbove;
  if (s < -geo_state.tolerance)
    return GeoBelow;
  return GeoOn;
}

GeoPredicate
GeoIsOnPlane(const GeoPoint *pt, const GeoNormPlane *norm_plane)
{
  GeoPoint w = diff(norm_plane->a, *pt);
  float dist = length(w);
  // At the anchor itself the ratio below would divide by 0.
  if (dist < geo_state.tolerance)
    return GeoTrue;
  // The ratio is the sine of the angle between the line to the anchor and the plane, so the
  // allowed offset grows with distance: 10 units away, anything under 0.1 passes.
  return std::fabs(dot(norm_plane->n, w)) / dist < 0.01f ? GeoTrue : GeoFalse;
}

// The sum p·b + q·c is the orthogonal projection when b and c are perpendicular unit vectors. A
// vector at right angles to both sides is refused, and out is then left unset.
GeoStatus
GeoProjVecPlane(const GeoPoint *vec, const GeoPlane *plane, GeoPoint *out)
{
  float p = dot(*vec, plane->b);
  float q = dot(*vec, plane->c);
  float tol = geo_state.tolerance;
  if (std::fabs(p) < tol && std::fabs(q) < tol)
    return GeoInvalid;
  GeoVecLinComb(p, &plane->b, q, &plane->c, out);
  return GeoValid;
}

// Solves d + t·e = a + u·b + v·c by dotting with cross products that each remove two of the
// unknowns. t, u and v are not limited, so the hit may lie beyond the line's two points or the
// plane's sides. The outputs are written only on success.
GeoStatus
GeoIntscLinePlane(
    const GeoLine *line, const GeoPlane *plane, GeoPoint *pt, GeoPointPar *t, GeoSurfPar *par)
{
  const GeoPoint &a = plane->a, &b = plane->b, &c = plane->c;
  const GeoPoint &d = line->d, &e = line->e;
  GeoPoint bc = cross(b, c);
  GeoPoint ce = cross(c, e);
  GeoPoint be = cross(b, e);
  // p, q and r are the same triple product up to sign and rounding; it goes to 0 as the line
  // becomes parallel to the plane.
  float p = dot(bc, e);
  float q = dot(ce, b);
  float r = dot(be, c);
  float lim = geo_state.tolerance * length(b);
  if (std::fabs(p) < lim || std::fabs(q) < lim || std::fabs(r) < lim)
    return GeoInvalid;
  float tt = (dot(bc, a) - dot(bc, d)) / p;
  float u = (dot(ce, d) - dot(ce, a)) / q;
  float v = (dot(be, d) - dot(be, a)) / r;
  GeoPoint hit = GeoPoint{d.x + tt * e.x, d.y + tt * e.y, d.z + tt * e.z};
  *pt = hit;
  *t = tt;
  *par = GeoSurfPar{u, v};
  return GeoValid;
}

// The matrix [e1 e2 e1×e2] (as columns) applied inverted to d2 − d1 gives (t1, −t2, t3).
GeoStatus
GeoPerpLine(const GeoLine *line1,
            const GeoLine *line2,
            GeoLine *line3,
            GeoPointPar *t1,
            GeoPointPar *t2,
            GeoPointPar *t3)
{
  const GeoPoint &e1 = line1->e, &e2 = line2->e;
  GeoPoint e3 = cross(e1, e2);
  const float m[3][3] = {{e1.x, e2.x, e3.x}, {e1.y, e2.y, e3.y}, {e1.z, e2.z, e3.z}};
  float inv[3][3];
  // Parallel lines make e3 null and the matrix singular, and the outputs then stay unset.
  if (GeoInvert3x3(m, inv) != GeoValid)
    return GeoInvalid;
  GeoPoint w = diff(line2->d, line1->d);
  GeoPoint s;
  GeoProdMatrVec(inv, &w, &s);
  GeoLine l3;
  // The new line starts at the foot on line1 and reaches line2 at t3; its direction keeps the
  // length of e1 × e2.
  l3.d = GeoPoint{line1->d.x + s.x * e1.x, line1->d.y + s.x * e1.y, line1->d.z + s.x * e1.z};
  l3.e = e3;
  *line3 = l3;
  *t1 = s.x;
  *t2 = -s.y;
  *t3 = s.z;
  return GeoValid;
}

void
GeoClstPtLine(const GeoLine *line, const GeoPoint *pt, GeoPoint *clst_pt, GeoPointPar *t)
{
  // t counts in lengths of e and is not limited to 0..1: with e = (4,0,0) from the origin, the
  // point (1,3,0) gives 4/16. A null e gives NaN.
  float tt = dot(diff(*pt, line->d), line->e) / dot(line->e, line->e);
  GeoPoint c;
  GeoEvalLine(&tt, line, &c);
  *clst_pt = c;
  *t = tt;
}

void
GeoClstPtNormPlane(const GeoNormPlane *norm_plane,
                   const GeoPoint *pt,
                   GeoPoint *clst_pt,
                   GeoSurfPar *par)
{
  const GeoNormPlane &np = *norm_plane;
  // Crossing with n removes the offset along the normal. When u, v, n are a right-handed unit
  // frame, the two products below equal the components of pt − a along u and v.
  GeoPoint wn = cross(diff(*pt, np.a), np.n);
  float u = -dot(wn, np.v);
  float v = dot(wn, np.u);
  *clst_pt = GeoPoint{np.a.x + u * np.u.x + v * np.v.x, np.a.y + u * np.u.y + v * np.v.y,
                      np.a.z + u * np.u.z + v * np.v.z};
  *par = GeoSurfPar{u, v};
}

float
GeoDistPtNormPlane(const GeoNormPlane *norm_plane, const GeoPoint *pt)
{
  // The distance has no sign, so points equally far on either side give the same answer.
  GeoPoint c;
  GeoSurfPar par;
  GeoClstPtNormPlane(norm_plane, pt, &c, &par);
  return GeoDist(pt, &c);
}

// Normal equations of the plane a·x + b·y + c·z = 1, summed and solved in double.
GeoStatus
GeoLstSqrPlanEqn(const int *n, const GeoPoint *pts, GeoPlanEqn *eqn)
{
  double sxx = 0, sxy = 0, sxz = 0, syy = 0, syz = 0, szz = 0, sx = 0, sy = 0, sz = 0;
  for (int i = 0; i < *n; ++i) {
    double x = pts[i].x, y = pts[i].y, z = pts[i].z;
    sxx += x * x;
    sxy += x * y;
    sxz += x * z;
    syy += y * y;
    syz += y * z;
    szz += z * z;
    sx += x;
    sy += y;
    sz += z;
  }
  const double m[3][3] = {{sxx, sxy, sxz}, {sxy, syy, syz}, {sxz, syz, szz}};
  double c00 = m[1][1] * m[2][2] - m[1][2] * m[2][1];
  double c01 = m[1][2] * m[2][0] - m[1][0] * m[2][2];
  double c02 = m[1][0] * m[2][1] - m[1][1] * m[2][0];
  double det = m[0][0] * c00 + m[0][1] * c01 + m[0][2] * c02;
  float tol = geo_state.tolerance;
  // A plane through the origin cannot be written with a right side of 1, and its points make the
  // matrix singular, as collinear points do. The first three consecutive points that form a corner
  // then give the plane, and the others are not fitted.
  if (std::fabs(det) < tol) {
    for (int i = 0; i < *n - 2; ++i) {
      GeoPoint d0 = diff(pts[i + 1], pts[i]);
      GeoPoint d1 = diff(pts[i + 2], pts[i + 1]);
      if (!is_null(cross(d0, d1), tol)) {
        GeoGenPlanEqn(&pts[i], &pts[i + 1], &pts[i + 2], eqn);
        return GeoValid;
      }
    }
    return GeoInvalid;
  }
  double inv[3][3];
  GeodInvert3x3(m, inv);
  double a = inv[0][0] * sx + inv[0][1] * sy + inv[0][2] * sz;
  double b = inv[1][0] * sx + inv[1][1] * sy + inv[1][2] * sz;
  double c = inv[2][0] * sx + inv[2][1] * sy + inv[2][2] * sz;
  // Dividing by the length makes the normal unit and turns the right side 1 into d = -1/len.
  // Points spread over z = 2 solve to c = 0.5, which gives 0, 0, 1, -2.
  double len = std::sqrt(a * a + b * b + c * c);
  *eqn = GeoPlanEqn{static_cast<float>(a / len), static_cast<float>(b / len),
                    static_cast<float>(c / len), static_cast<float>(-1.0 / len)};
  return GeoValid;
}

// ---- Polygons ----

GeoStatus
GeoPolyNormal(const int *n, const GeoPoint *verts, GeoPoint *normal)
{
  GeoPoint sum = {0.0f, 0.0f, 0.0f};
  // Sums a fan of triangles from vertex 0, each crossed in reverse order, so the normal points
  // away from a viewer who sees the vertices counter-clockwise. The unit square (0,0), (1,0),
  // (1,1), (0,1) sums to (0,0,-2), whose length is twice the area.
  for (int i = 2; i < *n; ++i) {
    GeoPoint c = cross(diff(verts[i], verts[0]), diff(verts[i - 1], verts[0]));
    sum.x += c.x;
    sum.y += c.y;
    sum.z += c.z;
  }
  // The test below is negated so that 0 / 0, from vertices that all coincide, is refused as well.
  float len = length(sum);
  // A zero first side gives an infinite ratio, which passes: the polygon may still have area.
  // A polygon without area still hands back its (tiny or zero) sum: callers that go on with a
  // degenerate quadrilateral use it as it is and must never read an unset vector.
  if (!(len / GeoDist(&verts[0], &verts[1]) > geo_state.tolerance)) {
    *normal = sum;
    return GeoInvalid;
  }
  *normal = scaled(sum, 1.0f / len);
  return GeoValid;
}

// Puts u along the side from vertex 0 to the last vertex, so these two must differ. The unit
// square taken counter-clockwise gets u = (0,1,0) and v = (1,0,0). A polygon without area leaves
// frame untouched.
GeoStatus
GeoGenPoly(const int *n, const GeoPoint *verts, GeoNormPlane *frame)
{
  GeoPoint normal;
  if (GeoPolyNormal(n, verts, &normal) != GeoValid)
    return GeoInvalid;
  frame->n = normal;
  frame->a = verts[0];
  frame->u = unit(diff(verts[*n - 1], verts[0]));
  frame->v = cross(frame->n, frame->u);
  return GeoValid;
}

// Tells whether a ray from par towards smaller u meets the edge. An edge owns its lower end but
// not its upper one, so a vertex where the boundary carries on upwards is counted once, and level
// edges do not count.
GeoPredicate
GeoIntscPolyLine(const GeoSurfPar *p0, const GeoSurfPar *p1, const GeoSurfPar *par)
{
  if (p0->v == p1->v)
    return GeoFalse;
  const GeoSurfPar &lo = p0->v < p1->v ? *p0 : *p1;
  const GeoSurfPar &hi = p0->v < p1->v ? *p1 : *p0;
  if (!(lo.v <= par->v && par->v < hi.v))
    return GeoFalse;
  if (lo.u == hi.u)
    return lo.u <= par->u ? GeoTrue : GeoFalse;
  // Multiplied out rather than divided, which keeps the sense because hi.v − lo.v is above 0: edge
  // (0,0)-(2,2) and par (1.5,1) give 2 <= 3, so the edge is met.
  return (par->v - lo.v) * (hi.u - lo.u) <= (par->u - lo.u) * (hi.v - lo.v) ? GeoTrue : GeoFalse;
}

// An odd number of crossings means inside. par must be in the polygon's own u, v frame. A point
// exactly on an edge may go either way, which is why callers here also ask GeoIsOnPolyBdry.
GeoPredicate
GeoIsInsidePoly(const GeoPoly *poly, const GeoSurfPar *par)
{
  int count = 0;
  for (int i = 0; i < poly->n_verts; ++i) {
    int j = (i + 1) % poly->n_verts;
    GeoSurfPar p0 = poly_par(*poly, poly->verts[i]);
    GeoSurfPar p1 = poly_par(*poly, poly->verts[j]);
    if (GeoIntscPolyLine(&p0, &p1, par) == GeoTrue)
      ++count;
  }
  return count % 2 == 1 ? GeoTrue : GeoFalse;
}

GeoPredicate
GeoIsOnPolyBdry(const GeoPoly *poly, const GeoPoint *pt)
{
  float tol = geo_state.tolerance;
  for (int i = 0; i < poly->n_verts; ++i) {
    int j = (i + 1) % poly->n_verts;
    GeoLine edge;
    GeoGenLine(&poly->verts[i], &poly->verts[j], &edge);
    GeoPoint c;
    GeoPointPar t;
    GeoClstPtLine(&edge, pt, &c, &t);
    // The limits on t keep the foot within the edge, since the carrier line goes on past both
    // vertices. A repeated vertex gives NaN for t, which fails the comparison, so that edge is
    // skipped.
    if (-tol < t && t < 1.0f + tol && GeoDist(pt, &c) < tol)
      return GeoTrue;
  }
  return GeoFalse;
}

GeoStatus
GeoIntscLinePoly(
    const GeoLine *line, const GeoPoly *poly, GeoPoint *pt, GeoPointPar *t, GeoSurfPar *par)
{
  // With the polygon's u and v as the plane's sides, uv comes back in the frame that
  // GeoIsInsidePoly expects.
  GeoPlane plane = {poly->a, poly->u, poly->v};
  // Results wait in locals until the hit is accepted, so a miss leaves the caller's values alone.
  GeoPoint hit;
  GeoPointPar tt;
  GeoSurfPar uv;
  if (GeoIntscLinePlane(line, &plane, &hit, &tt, &uv) != GeoValid)
    return GeoInvalid;
  if (GeoIsInsidePoly(poly, &uv) != GeoTrue && GeoIsOnPolyBdry(poly, &hit) != GeoTrue)
    return GeoInvalid;
  *pt = hit;
  *t = tt;
  *par = uv;
  return GeoValid;
}

GeoStatus
GeoClstPtPoly(const GeoPoly *poly, const GeoPoint *pt, GeoPoint *clst_pt, GeoSurfPar *par)
{
  // Copied because clst_pt may be the same point as pt. clst_pt and par are filled even when the
  // answer is GeoInvalid, with the nearest point of the whole plane.
  GeoPoint given = *pt;
  GeoClstPtNormPlane(poly, &given, clst_pt, par);
  if (GeoIsInsidePoly(poly, par) == GeoTrue || GeoIsOnPolyBdry(poly, &given) == GeoTrue)
    return GeoValid;
  return GeoInvalid;
}

// ---- Angles and rotations ----

void
GeoRotateX(const float *angle, const GeoPoint *in, GeoPoint *out)
{
  float rad = *angle * deg_to_rad;
  // A positive angle turns y towards z.
  float c = std::cos(rad), s = std::sin(rad);
  GeoPoint p = *in;
  *out = GeoPoint{p.x, p.y * c - p.z * s, p.y * s + p.z * c};
}

void
GeoRotateY(const float *angle, const GeoPoint *in, GeoPoint *out)
{
  float rad = *angle * deg_to_rad;
  // A positive angle turns x towards z: 90 degrees takes (1,0,0) to (0,0,1).
  float c = std::cos(rad), s = std::sin(rad);
  GeoPoint p = *in;
  *out = GeoPoint{p.x * c - p.z * s, p.y, p.x * s + p.z * c};
}

void
GeoRotateZ(const float *angle, const GeoPoint *in, GeoPoint *out)
{
  float rad = *angle * deg_to_rad;
  // A positive angle turns x towards y.
  float c = std::cos(rad), s = std::sin(rad);
  GeoPoint p = *in;
  *out = GeoPoint{p.x * c - p.y * s, p.x * s + p.y * c, p.z};
}

// Rodrigues' rotation matrix about the unit axis k.
void
GeoRotateAxis(const GeoPoint *axis, const float *angle, const GeoPoint *in, GeoPoint *out)
{
  // The axis may have any length but zero; the matrix below is a pure rotation only for a unit k.
  GeoPoint k = unit(*axis);
  float rad = *angle * deg_to_rad;
  float c = std::cos(rad), s = std::sin(rad), t = 1.0f - c;
  const float r[3][3] = {
      {k.x * k.x + c * (1.0f - k.x * k.x), k.x * k.y * t - k.z * s, k.x * k.z * t + k.y * s},
      {k.x * k.y * t + k.z * s, k.y * k.y + c * (1.0f - k.y * k.y), k.y * k.z * t - k.x * s},
      {k.x * k.z * t - k.y * s, k.y * k.z * t + k.x * s, k.z * k.z + c * (1.0f - k.z * k.z)}};
  GeoProdMatrVec(r, in, out);
}

// Returns radians from 0 up to 2π, measured from b to a counter-clockwise about line->e, and
// scales a and b to unit length in the caller's storage. About z, b = (1,0,0) and a = (0,1,0) give
// π/2; swapped, they give 3π/2. If either vector is zero the result is 0 and neither is changed.
float
GeoAngVecAboutLine(const GeoLine *line, GeoPoint *a, GeoPoint *b)
{
  if (length(*a) == 0.0f || length(*b) == 0.0f)
    return 0.0f;
  *a = unit(*a);
  *b = unit(*b);
  float c = dot(*b, *a);
  // Rounding can take the cosine past 1 or -1, where acos gives NaN.
  if (c > 1.0f)
    c = 1.0f;
  if (c < -1.0f)
    c = -1.0f;
  GeoPoint ba = cross(*b, *a);
  // Parallel vectors have no cross product to tell the side, so the sign of the cosine picks 0 or
  // π.
  if (is_null(ba, geo_state.tolerance))
    return c > 0.0f ? 0.0f : geo_pi;
  float ang = std::acos(c);
  return dot(line->e, ba) > 0.0f ? ang : 2.0f * geo_pi - ang;
}

float
GeoAngPtAboutLine(const GeoLine *line, const GeoPoint *p0, const GeoPoint *p1)
{
  GeoPoint f0, f1;
  GeoPointPar t;
  // Measuring from the feet leaves vectors perpendicular to the line, so the two points may sit at
  // different heights along it.
  GeoClstPtLine(line, p0, &f0, &t);
  GeoClstPtLine(line, p1, &f1, &t);
  GeoPoint a = diff(*p0, f0);
  GeoPoint b = diff(*p1, f1);
  return GeoAngVecAboutLine(line, &a, &b);
}

float
GeoAngPtAboutPt(const GeoPoint *pivot, const GeoPoint *p0, const GeoPoint *p1)
{
  GeoPoint a = diff(*p0, *pivot);
  GeoPoint b = diff(*p1, *pivot);
  GeoPoint ba = cross(b, a);
  if (is_null(ba, geo_state.tolerance))
    return dot(a, b) > 0.0f ? 0.0f : geo_pi;
  // With b × a itself as the axis the side test comes out positive, so the angle stays between 0
  // and π and does not tell a turn's direction.
  GeoLine axis = {*pivot, ba};
  return GeoAngVecAboutLine(&axis, &a, &b);
}

// ---- Small matrices and surface interpolation ----

GeoStatus
GeoInvert2x2(const float a[2][2], float b[2][2])
{
  // Read out first so that b may be the same array as a; a singular matrix leaves b all zero.
  float a00 = a[0][0], a01 = a[0][1], a10 = a[1][0], a11 = a[1][1];
  b[0][0] = b[0][1] = b[1][0] = b[1][1] = 0.0f;
  float det = a00 * a11 - a01 * a10;
  if (det == 0.0f)
    return GeoInvalid;
  b[0][0] = a11 / det;
  b[0][1] = -a01 / det;
  b[1][0] = -a10 / det;
  b[1][1] = a00 / det;
  return GeoValid;
}

GeoStatus
GeoInvert3x3(const float a[3][3], float b[3][3])
{
  return invert3<float>(a, b);
}

GeoStatus
GeodInvert3x3(const double a[3][3], double b[3][3])
{
  return invert3<double>(a, b);
}

void
GeoSurfInterp(const int *n, const float *shape, const GeoSurfPar *par, GeoSurfPar *out)
{
  // Summed in a local, so out may be one of the entries of par.
  GeoSurfPar sum = {0.0f, 0.0f};
  for (int i = 0; i < *n; ++i) {
    sum.u += shape[i] * par[i].u;
    sum.v += shape[i] * par[i].v;
  }
  *out = sum;
}

// Row 0 of jac holds the derivatives of u and v along s, row 1 those along t.
void
GeoSurfJacob(
    const int *n, const float *dn_ds, const float *dn_dt, const GeoSurfPar *par, float jac[2][2])
{
  float j00 = 0.0f, j01 = 0.0f, j10 = 0.0f, j11 = 0.0f;
  for (int i = 0; i < *n; ++i) {
    j00 += dn_ds[i] * par[i].u;
    j01 += dn_ds[i] * par[i].v;
    j10 += dn_dt[i] * par[i].u;
    j11 += dn_dt[i] * par[i].v;
  }
  jac[0][0] = j00;
  jac[0][1] = j01;
  jac[1][0] = j10;
  jac[1][1] = j11;
}

// ---- Double precision ----

double
GeoNorm(double v[3])
{
  double len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  // Too short to give a direction: v is left as it is, and the small return value tells the
  // caller.
  if (len > -dbl_tol && len < dbl_tol)
    return len;
  v[0] /= len;
  v[1] /= len;
  v[2] /= len;
  return len;
}

double
GeoDot(const double u[3], const double v[3])
{
  return u[0] * v[0] + u[1] * v[1] + u[2] * v[2];
}

// Crosses b − a with c − a, so n is normal to the triangle and its length is twice the area.
// Returning n lets the call stand inside GeoDot.
double *
GeoCross(const double a[3], const double b[3], const double c[3], double n[3])
{
  double ba[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
  double ca[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
  n[0] = ba[1] * ca[2] - ba[2] * ca[1];
  n[1] = ba[2] * ca[0] - ba[0] * ca[2];
  n[2] = ba[0] * ca[1] - ba[1] * ca[0];
  return n;
}

double *
GeoCrossNorm(const double a[3], const double b[3], const double c[3], double n[3])
{
  GeoCross(a, b, c, n);
  GeoNorm(n);
  return n;
}

// Closest points of the two carrier lines from the triple products of w = p2 − p1 with the unit
// directions and their cross product k; the segments must be coplanar.
int
GeoSegSegIntersect(
    const double p1[3], const double q1[3], const double p2[3], const double q2[3], double pt[3])
{
  double d1[3] = {q1[0] - p1[0], q1[1] - p1[1], q1[2] - p1[2]};
  double d2[3] = {q2[0] - p2[0], q2[1] - p2[1], q2[2] - p2[2]};
  // The lengths are kept because the directions become unit vectors, which makes t1 and t2
  // distances along the segments.
  double l1 = GeoNorm(d1);
  double l2 = GeoNorm(d2);
  double w[3] = {p2[0] - p1[0], p2[1] - p1[1], p2[2] - p1[2]};
  double k[3] = {d1[1] * d2[2] - d1[2] * d2[1], d1[2] * d2[0] - d1[0] * d2[2],
                 d1[0] * d2[1] - d1[1] * d2[0]};
  double k2 = GeoDot(k, k);
  // k2 is the squared sine of the angle between the unit directions, so angles under about 0.0003
  // radians count as parallel. Collinear segments that overlap therefore give 0 too.
  if (k2 < dbl_tol)
    return 0;
  double t1 = det3(w, d2, k) / k2;
  double t2 = det3(w, d1, k) / k2;
  // The limits are inclusive, so segments that touch at an end point count as meeting.
  if (t1 < 0.0 || t1 > l1 || t2 < 0.0 || t2 > l2)
    return 0;
  pt[0] = p1[0] + t1 * d1[0];
  pt[1] = p1[1] + t1 * d1[1];
  pt[2] = p1[2] + t1 * d1[2];
  return 1;
}

// Returns 1 when the segment keeps clear of the triangle and 0 when they meet. Touching at a
// corner is allowed, and so is a segment that ends on the plane and comes from one side. n is
// taken as the unit normal that matches the order of a, b, c.
int
GeoTriSegIntersect(int /*dir*/,
                   const double n[3],
                   const double a[3],
                   const double b[3],
                   const double c[3],
                   const double u[3],
                   const double v[3])
{
  double du = GeoDot(n, u) - GeoDot(n, a);
  double dv = GeoDot(n, v) - GeoDot(n, a);
  // For a segment in the triangle's plane, an end inside or an edge crossing away from the corners
  // is a hit. Running along an edge is not, since that edge is parallel and the others are met at
  // a corner or not at all.
  if (std::fabs(du) < dbl_tol && std::fabs(dv) < dbl_tol) {
    if (strictly_inside(n, a, b, c, u) && !is_corner(u, a, b, c))
      return 0;
    if (strictly_inside(n, a, b, c, v) && !is_corner(v, a, b, c))
      return 0;
    const double *edges[3][2] = {{a, b}, {b, c}, {c, a}};
    for (auto &edge : edges) {
      double p[3];
      if (GeoSegSegIntersect(u, v, edge[0], edge[1], p) && !is_corner(p, a, b, c))
        return 0;
    }
    return 1;
  }
  if (du * dv >= 0.0)
    return 1;
  // Signed heights 1 and -3 give t = 1/4, the share of the way from u to v at which the plane is
  // met. The heights differ in sign here, so the divisor is not 0.
  double t = du / (du - dv);
  double p[3] = {u[0] + t * (v[0] - u[0]), u[1] + t * (v[1] - u[1]), u[2] + t * (v[2] - u[2])};
  double s[3];
  edge_products(n, a, b, c, p, s);
  // Edges belong to the triangle here: a point on one has a product near 0, passes this test and
  // is a hit unless it is a corner.
  if (s[0] < -dbl_tol || s[1] < -dbl_tol || s[2] < -dbl_tol)
    return 1;
  return is_corner(p, a, b, c) ? 1 : 0;
}
