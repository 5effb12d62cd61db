// The pyramid layer: every quadrilateral of a region's boundary gets a pyramid whose apex lies a
// little inside, so that the tetrahedral mesher sees the pyramid's four side triangles instead.

#include "Msh/msh_addvol.h"

#include "Geo/geo_defs.h"
#include "Msh3D/kelvo_sliver.h"
#include "Utl/utl_echo.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

using D3 = std::array<double, 3>;

// Apex offsets as fractions of the base's diagonal, tried in this order from tallest to flattest;
// the minus sign puts the apex against the face normal. A diagonal of 2 gives heights of 0.2,
// 0.06, 0.02 and 0.002.
constexpr float height_factor[4] = {-0.1f, -0.03f, -0.01f, -0.001f};
constexpr int num_factor = 4;
// An absolute distance per coordinate, not scaled to the model. It decides both which corners
// count as the same and how far the bounding boxes are padded in triangles_meet.
constexpr double corner_tol = 1e-7;

D3
coords(const elcNodeInfo *nodes, int i)
{
  return {nodes[i].coords.x, nodes[i].coords.y, nodes[i].coords.z};
}

bool
near_point(const D3 &p, const D3 &q)
{
  return std::fabs(p[0] - q[0]) < corner_tol && std::fabs(p[1] - q[1]) < corner_tol &&
         std::fabs(p[2] - q[2]) < corner_tol;
}

D3
sub(const D3 &a, const D3 &b)
{
  return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

D3
cross(const D3 &a, const D3 &b)
{
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

double
dot(const D3 &a, const D3 &b)
{
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// Six times the signed volume of tetrahedron abcd: positive when d lies on the side that the
// right-hand normal of abc points to. For a at the origin, b = (1,0,0), c = (0,1,0) and d =
// (0,0,1) it is 1.
double
orient(const D3 &a, const D3 &b, const D3 &c, const D3 &d)
{
  return dot(cross(sub(b, a), sub(c, a)), sub(d, a));
}

// Robust enough test of two triangles that may share corners (by position): 1 when they
// meet anywhere but at their shared corners and along a shared edge. Non-coplanar pairs are
// decided by where each side of one crosses the plane of the other; coplanar pairs by side
// crossings and corners inside, in the plane of the larger normal components.
struct Tri {
  D3 p[3];
};

bool
shared(const D3 &x, const Tri &t)
{
  return near_point(x, t.p[0]) || near_point(x, t.p[1]) || near_point(x, t.p[2]);
}

// Whether point x of the plane of t lies in t (closed), by the signs of the edge products
// along the normal n.
bool
in_triangle(const D3 &x, const Tri &t, const D3 &n, double eps)
{
  for (int k = 0; k < 3; ++k) {
    const D3 &a = t.p[k], &b = t.p[(k + 1) % 3];
    if (dot(cross(sub(b, a), sub(x, a)), n) < -eps)
      return false;
  }
  return true;
}

bool
in_triangle_strict(const D3 &x, const Tri &t, const D3 &n, double eps)
{
  for (int k = 0; k < 3; ++k) {
    const D3 &a = t.p[k], &b = t.p[(k + 1) % 3];
    // A point on an edge gives a product of zero and so is not inside; mere contact with the
    // border is no overlap here, unlike in in_triangle.
    if (dot(cross(sub(b, a), sub(x, a)), n) <= eps)
      return false;
  }
  return true;
}

// Proper crossing of two coplanar segments (interiors cross at one point), along normal n.
bool
segments_cross(const D3 &a, const D3 &b, const D3 &c, const D3 &d, const D3 &n, double eps)
{
  // d1 and d2 tell on which sides of line ab the points c and d lie, d3 and d4 the same for a and
  // b about line cd. Segments that only touch, or share an end, have a product near zero and fail
  // both sign patterns.
  const double d1 = dot(cross(sub(b, a), sub(c, a)), n), d2 = dot(cross(sub(b, a), sub(d, a)), n);
  const double d3 = dot(cross(sub(d, c), sub(a, c)), n), d4 = dot(cross(sub(d, c), sub(b, c)), n);
  return ((d1 > eps && d2 < -eps) || (d1 < -eps && d2 > eps)) &&
         ((d3 > eps && d4 < -eps) || (d3 < -eps && d4 > eps));
}

bool
coplanar_overlap(const Tri &a, const Tri &b, const D3 &n, double eps)
{
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      if (segments_cross(a.p[i], a.p[(i + 1) % 3], b.p[j], b.p[(j + 1) % 3], n, eps))
        return true;
  for (int i = 0; i < 3; ++i) {
    if (!shared(a.p[i], b) && in_triangle_strict(a.p[i], b, n, eps))
      return true;
    if (!shared(b.p[i], a) && in_triangle_strict(b.p[i], a, n, eps))
      return true;
  }
  // Same corners, or sharing an edge with the third corners on the same side.
  int common = 0;
  for (const D3 &x : a.p)
    common += shared(x, b);
  // Triangles with the same three corners have no side crossing and no unshared corner inside the
  // other, so the tests above miss them; they are counted as meeting.
  if (common == 3)
    return true;
  // e gets the two shared corners, fa and fb the third corner of each triangle. The two products
  // have equal signs when fa and fb lie on the same side of the common edge, which means overlap;
  // with opposite signs the triangles are plain neighbours.
  if (common == 2) {
    const D3 *e[2], *fa = nullptr, *fb = nullptr;
    int k = 0;
    for (const D3 &x : a.p)
      if (shared(x, b))
        e[k++] = &x;
      else
        fa = &x;
    for (const D3 &x : b.p)
      if (!shared(x, a))
        fb = &x;
    const D3 edge = sub(*e[1], *e[0]);
    return dot(cross(edge, sub(*fa, *e[0])), n) * dot(cross(edge, sub(*fb, *e[0])), n) > 0;
  }
  return false;
}

// Whether a side of s meets t other than at a shared corner.
bool
side_meets(const Tri &s, const Tri &t, double eps_vol, double eps_len2)
{
  const D3 n = cross(sub(t.p[1], t.p[0]), sub(t.p[2], t.p[0]));
  for (int k = 0; k < 3; ++k) {
    const D3 &u = s.p[k], &v = s.p[(k + 1) % 3];
    const double du = orient(t.p[0], t.p[1], t.p[2], u), dv = orient(t.p[0], t.p[1], t.p[2], v);
    // Both ends clearly on the same side of the plane of t, so this side cannot reach it.
    if ((du > eps_vol && dv > eps_vol) || (du < -eps_vol && dv < -eps_vol))
      continue;
    if (std::fabs(du) <= eps_vol && std::fabs(dv) <= eps_vol)
      continue; // coplanar sides are left to the coplanar test
    D3 x;
    // An end lying in the plane is taken as it is, not interpolated, so that the corner comparison
    // below sees its exact coordinates.
    if (std::fabs(du) <= eps_vol)
      x = u;
    else if (std::fabs(dv) <= eps_vol)
      x = v;
    else {
      // Here du and dv have opposite signs, so the divisor is not zero and w lies between 0 and 1.
      // With du = 3 and dv = -1, w is 0.75: the crossing is three quarters of the way from u to v.
      const double w = du / (du - dv);
      x = {u[0] + w * (v[0] - u[0]), u[1] + w * (v[1] - u[1]), u[2] + w * (v[2] - u[2])};
    }
    // Contact is excused only at a corner that both triangles have. A side of s running through a
    // corner of t that s lacks is still tested and counts as meeting.
    if (shared(x, t) && shared(x, s))
      continue;
    // The edge products carry the length of n as a factor because n is not normalised, so the
    // tolerance is multiplied by it too.
    if (in_triangle(x, t, n, eps_len2 * std::sqrt(dot(n, n))))
      return true;
  }
  return false;
}

bool
triangles_meet(const Tri &a, const Tri &b)
{
  // The longest squared side of both triangles sets the scale of the tolerances, so they follow
  // the size of the mesh.
  double len2 = 0;
  for (const Tri *t : {&a, &b})
    for (int k = 0; k < 3; ++k) {
      const D3 e = sub(t->p[(k + 1) % 3], t->p[k]);
      len2 = std::max(len2, dot(e, e));
    }
  for (int i = 0; i < 3; ++i) {
    D3 lo = a.p[0], hi = a.p[0];
    for (const D3 &x : a.p) {
      lo[size_t(i)] = std::min(lo[size_t(i)], x[size_t(i)]);
      hi[size_t(i)] = std::max(hi[size_t(i)], x[size_t(i)]);
    }
    double blo = b.p[0][size_t(i)], bhi = blo;
    for (const D3 &x : b.p) {
      blo = std::min(blo, x[size_t(i)]);
      bhi = std::max(bhi, x[size_t(i)]);
    }
    // Boxes apart on one axis settle the pair cheaply. The padding by corner_tol keeps pairs whose
    // corners coincide only within tolerance from being dropped here.
    if (blo > hi[size_t(i)] + corner_tol || lo[size_t(i)] > bhi + corner_tol)
      return false;
  }
  // eps_vol grows with the cube of the length and eps_len2 with its square, to match the volumes
  // and areas they are compared with. A longest side of 10 gives 1e-7 and 1e-8.
  const double eps_vol = 1e-10 * len2 * std::sqrt(len2), eps_len2 = 1e-10 * len2;
  const D3 na = cross(sub(a.p[1], a.p[0]), sub(a.p[2], a.p[0]));
  const D3 nb = cross(sub(b.p[1], b.p[0]), sub(b.p[2], b.p[0]));
  bool flat = true;
  for (const D3 &x : b.p)
    flat = flat && std::fabs(orient(a.p[0], a.p[1], a.p[2], x)) <= eps_vol;
  // The larger normal is used because that of a thin triangle has a poorly determined direction,
  // or none at all when its area is zero.
  if (flat)
    return coplanar_overlap(a, b, dot(na, na) > dot(nb, nb) ? na : nb, eps_len2);
  return side_meets(a, b, eps_vol, eps_len2) || side_meets(b, a, eps_vol, eps_len2);
}

Tri
tri_of(const elcNodeInfo *nodes, int i0, int i1, int i2)
{
  return Tri{{coords(nodes, i0), coords(nodes, i1), coords(nodes, i2)}};
}

// Whether face f shares a corner (index or position) with base corners t0, t1 of a side.
bool
skipped_by_corner_rule(const elcElemInfo &f, const elcNodeInfo *nodes, int t0, int t1)
{
  // Positions are compared as well as indices, so separate nodes lying at the same place also
  // count as shared. The apex of the side plays no part in the rule.
  const D3 p0 = coords(nodes, t0), p1 = coords(nodes, t1);
  for (int k = 0; k < f.num_nodes; ++k) {
    const int i = f.connectivity[k];
    if (i == t0 || i == t1 || near_point(coords(nodes, i), p0) || near_point(coords(nodes, i), p1))
      return true;
  }
  return false;
}

// The faces the corner rule leaves out, and the sides of the pyramids placed so far: a side
// triangle of a new pyramid may meet them only at shared corners or along a shared edge.
bool
side_is_free(const Tri &side,
             int t0,
             int t1,
             const elcNodeInfo *nodes,
             int num_elems,
             const elcElemInfo *elems,
             int num_sides,
             const elcElemInfo *sides)
{
  for (int f = 0; f < num_elems; ++f) {
    const elcElemInfo &e = elems[f];
    // Faces without a base corner in common are left to pyramid_face_intersect. The two tests
    // complement each other, so a change to the corner rule must reach both or some faces go
    // untested.
    if (!skipped_by_corner_rule(e, nodes, t0, t1))
      continue;
    const int *c = e.connectivity;
    if (triangles_meet(side, tri_of(nodes, c[0], c[1], c[2])))
      return false;
    // A quadrilateral is tested as two triangles split along its 0-2 diagonal, as in
    // pyramid_face_intersect.
    if (e.num_nodes == 4 && triangles_meet(side, tri_of(nodes, c[0], c[2], c[3])))
      return false;
  }
  // Only pyramids already accepted are in this list, so the result depends on the order of the
  // faces: earlier pyramids take space that later ones must avoid.
  for (int k = 0; k < num_sides; ++k) {
    const int *c = sides[k].connectivity;
    if (triangles_meet(side, tri_of(nodes, c[0], c[1], c[2])))
      return false;
  }
  return true;
}

} // namespace

// Returns 1 when the triangles are clear of each other and 0 when they meet, the opposite sense to
// triangles_meet. After the box test the sides of each triangle are tried against the other, since
// either one may be the one that pierces.
int
face_face_intersect(int dir,
                    const double *a,
                    const double *b,
                    const double *c,
                    const double *u,
                    const double *v,
                    const double *w)
{
  for (int i = 0; i < 3; ++i) {
    const double lo1 = std::min({a[i], b[i], c[i]}), hi1 = std::max({a[i], b[i], c[i]});
    const double lo2 = std::min({u[i], v[i], w[i]}), hi2 = std::max({u[i], v[i], w[i]});
    // The comparison is strict, so boxes that just touch go on to the full test.
    if (lo1 > hi2 || lo2 > hi1)
      return 1;
  }
  double m[3], q[3];
  GeoCrossNorm(a, b, c, m);
  GeoCrossNorm(u, v, w, q);
  const double *uvw[3] = {u, v, w}, *abc[3] = {a, b, c};
  for (int k = 0; k < 3; ++k)
    if (GeoTriSegIntersect(dir, m, a, b, c, uvw[k], uvw[(k + 1) % 3]) == 0)
      return 0;
  for (int k = 0; k < 3; ++k)
    if (GeoTriSegIntersect(-dir, q, u, v, w, abc[k], abc[(k + 1) % 3]) == 0)
      return 0;
  return 1;
}

// Tests a single side triangle, given by the first three nodes of test_pyramid, and returns 1 when
// it is clear. The faces in elems index into pyramid_nodes, so that array must already hold the
// boundary nodes under their old numbers as well as the trial apex.
int
pyramid_face_intersect(elcElemInfo test_pyramid,
                       int /*num_pyramid_nodes*/,
                       elcNodeInfo *pyramid_nodes,
                       int num_elems,
                       elcElemInfo *elems,
                       int /*num_pyramid_elems*/,
                       elcElemInfo * /*pyramid_elems*/)
{
  const int t0 = test_pyramid.connectivity[0], t1 = test_pyramid.connectivity[1],
            t2 = test_pyramid.connectivity[2];
  const D3 a = coords(pyramid_nodes, t0), b = coords(pyramid_nodes, t1),
           c = coords(pyramid_nodes, t2);
  for (int f = 0; f < num_elems; ++f) {
    const elcElemInfo &e = elems[f];
    if (skipped_by_corner_rule(e, pyramid_nodes, t0, t1))
      continue;
    D3 u[4];
    for (int k = 0; k < e.num_nodes && k < 4; ++k)
      u[k] = coords(pyramid_nodes, e.connectivity[k]);
    if (face_face_intersect(1, a.data(), b.data(), c.data(), u[0].data(), u[1].data(),
                            u[2].data()) == 0)
      return 0;
    if (e.num_nodes == 4 && face_face_intersect(1, a.data(), b.data(), c.data(), u[0].data(),
                                                u[2].data(), u[3].data()) == 0)
      return 0;
  }
  return 1;
}

// The caller supplies the room: pyramid_nodes for num_nodes plus one per quadrilateral,
// pyramid_elems and face_to_replace for one per quadrilateral, and pyr_tri_face for four. Returns
// 0 at the first quadrilateral where no height fits; the counts then cover only the pyramids
// placed before it.
int
msh3d_pyramids(int num_nodes,
               int num_elems,
               elcNodeInfo *nodes,
               elcElemInfo *elems,
               elcNodeInfo *pyramid_nodes,
               elcElemInfo *pyramid_elems,
               elcElemInfo *pyr_tri_face,
               int *face_to_replace,
               int *num_pyr_node,
               int *num_pyr_elem,
               int *num_pyr_face,
               int pyr_flag)
{
  // A node on a triangular face lets its quadrilaterals' pyramids start lower.
  std::vector<char> on_triangle(size_t(num_nodes > 0 ? num_nodes : 0), 0);
  for (int f = 0; f < num_elems; ++f)
    if (elems[f].num_nodes == 3)
      for (int k = 0; k < 3; ++k)
        on_triangle[size_t(elems[f].connectivity[k])] = 1;
  // The boundary nodes keep their indices and apexes are appended after them, so the connectivity
  // in elems is valid for both arrays.
  for (int i = 0; i < num_nodes; ++i)
    pyramid_nodes[i] = nodes[i];
  *num_pyr_node = num_nodes;
  *num_pyr_elem = 0;
  *num_pyr_face = 0;
  int side_conn[4][4];
  elcElemInfo side[4];
  for (int k = 0; k < 4; ++k) {
    side[k] = elcElemInfo{};
    side[k].num_nodes = 3;
    // side[k] points at side_conn[k], so writing the trial corners there below updates the
    // elements passed to the test without further copying.
    side[k].connectivity = side_conn[k];
  }
  for (int i = 0; i < num_elems; ++i) {
    if (elems[i].num_nodes != 4)
      continue;
    const int *c = elems[i].connectivity;
    face_to_replace[*num_pyr_elem] = i;
    // Index of the first height tried. Starting at 1 leaves out the tallest: with a diagonal of 1
    // the first apex lies 0.03 deep instead of 0.1.
    int s = pyr_flag == 1 ? 1 : 0;
    for (int k = 0; k < 4; ++k)
      if (on_triangle[size_t(c[k])])
        s = 1;
    GeoPoint p[4];
    for (int k = 0; k < 4; ++k)
      p[k] = GeoPoint{nodes[c[k]].coords.x, nodes[c[k]].coords.y, nodes[c[k]].coords.z};
    GeoPoint centre, n, diag;
    const int four = 4;
    GeoCentroid(&four, p, &centre);
    GeoPolyNormal(&four, p, &n);
    GeoDiffVec(&p[0], &p[2], &diag);
    const float d = GeoVecLen(&diag);
    // The next free node slot. Each trial height overwrites it, and it becomes a real node only
    // when *num_pyr_node is raised after success.
    const int apex = *num_pyr_node;
    bool placed = false;
    for (int k = s; k < num_factor && !placed; ++k) {
      const float h = d * height_factor[k];
      pyramid_nodes[apex].node_num = apex;
      pyramid_nodes[apex].coords =
          Elc3DVect{centre.x + h * n.x, centre.y + h * n.y, centre.z + h * n.z};
      // Assumed to fit until one of the four sides fails; a failure ends the side loop and lets
      // the next, flatter height be tried.
      placed = true;
      for (int e = 0; e < 4 && placed; ++e) {
        side_conn[e][0] = c[e];
        side_conn[e][1] = c[(e + 1) % 4];
        side_conn[e][2] = apex;
        // Both tests read the apex from pyramid_nodes, so its coordinates must be written before
        // this point.
        placed =
            pyramid_face_intersect(side[e], apex + 1, pyramid_nodes, num_elems, elems,
                                   *num_pyr_elem, pyramid_elems) == 1 &&
            side_is_free(tri_of(pyramid_nodes, c[e], c[(e + 1) % 4], apex), c[e], c[(e + 1) % 4],
                         pyramid_nodes, num_elems, elems, *num_pyr_face, pyr_tri_face);
      }
    }
    if (!placed) {
      utl_echo_printf("pyramid intersects other mesh faces\n");
      return 0;
    }
    for (int e = 0; e < 4; ++e) {
      // The sides run along the base edges in the same direction as the face they replace. The
      // connectivity arrays of the output elements must already have room, three entries here and
      // five for a pyramid, because they are filled in place.
      elcElemInfo &t = pyr_tri_face[*num_pyr_face + e];
      t.num_nodes = 3;
      t.connectivity[0] = c[e];
      t.connectivity[1] = c[(e + 1) % 4];
      t.connectivity[2] = apex;
    }
    *num_pyr_face += 4;
    elcElemInfo &pyr = pyramid_elems[*num_pyr_elem];
    pyr.num_nodes = 5;
    // The base is listed the other way round from the face: corners 4 5 6 7 are stored as 4 7 6 5,
    // followed by the apex.
    pyr.connectivity[0] = c[0];
    pyr.connectivity[1] = c[3];
    pyr.connectivity[2] = c[2];
    pyr.connectivity[3] = c[1];
    pyr.connectivity[4] = apex;
    ++*num_pyr_elem;
    ++*num_pyr_node;
  }
  return 1;
}

namespace {

// The least dihedral angle (degrees) of the tetrahedra of ball with node v at p; -1 when one of
// them loses the sign of its volume it had as given (sign).
double
ball_least_dihedral(const double *xyz,
                    const int *tets,
                    const std::vector<int> &ball,
                    const std::vector<double> &sign,
                    int v,
                    const D3 &p)
{
  double least = 180;
  for (size_t i = 0; i < ball.size(); ++i) {
    const int *t = tets + 4 * size_t(ball[i]);
    D3 q[4];
    // The trial position stands in for v without xyz being changed, so a rejected trial needs no
    // undoing.
    for (int k = 0; k < 4; ++k)
      q[k] = t[k] == v ? p : D3{xyz[3 * t[k]], xyz[3 * t[k] + 1], xyz[3 * t[k] + 2]};
    // Written as a negated test so that a flat tetrahedron, with volume zero, is refused along
    // with an inverted one.
    if (!(orient(q[0], q[1], q[2], q[3]) * sign[i] > 0))
      return -1;
    double lo = 0, hi = 0;
    Msh3DTetDihedrals(q[0].data(), q[1].data(), q[2].data(), q[3].data(), &lo, &hi);
    least = std::min(least, lo);
  }
  return least;
}

} // namespace

// Moves apexes away from their bases where a flat tetrahedron hangs on them, and returns how many
// moved. Only coordinates in xyz change. Indices count from zero, with five per pyramid, the apex
// last, and four per tetrahedron.
int
msh3d_raise_sliver_apexes(int num_nodes,
                          double *xyz,
                          int num_pyramids,
                          const int *pyramids,
                          int num_tets,
                          const int *tets)
{
  // kSliver is in degrees; kTop is the greatest apex height as a fraction of the base's diagonal.
  constexpr double kSliver = 5, kTop = 0.1;
  constexpr int kSteps = 16;
  // The tetrahedra of each apex.
  std::vector<int> apex_of(size_t(num_nodes > 0 ? num_nodes : 0), -1);
  for (int p = 0; p < num_pyramids; ++p) {
    const int a = pyramids[5 * p + 4];
    if (a >= 0 && a < num_nodes)
      apex_of[size_t(a)] = p;
  }
  std::vector<std::vector<int>> balls(size_t(num_pyramids > 0 ? num_pyramids : 0));
  for (int e = 0; e < num_tets; ++e)
    for (int k = 0; k < 4; ++k) {
      const int v = tets[4 * e + k];
      // A tetrahedron joining the apexes of two pyramids is entered in both balls, since moving
      // either apex changes it.
      if (v >= 0 && v < num_nodes && apex_of[size_t(v)] >= 0)
        balls[size_t(apex_of[size_t(v)])].push_back(e);
    }
  auto at = [&](int i) { return D3{xyz[3 * i], xyz[3 * i + 1], xyz[3 * i + 2]}; };
  int moved = 0;
  // Moves are written to xyz at once, so later pyramids are judged with the new positions of
  // earlier apexes; the signs are therefore taken afresh for each ball.
  for (int p = 0; p < num_pyramids; ++p) {
    const std::vector<int> &ball = balls[size_t(p)];
    const int *c = pyramids + 5 * p;
    const int a = c[4];
    if (ball.empty() || a < 0 || a >= num_nodes)
      continue;
    const D3 apex = at(a);
    std::vector<double> sign(ball.size());
    for (size_t i = 0; i < ball.size(); ++i) {
      const int *t = tets + 4 * size_t(ball[i]);
      sign[i] = orient(at(t[0]), at(t[1]), at(t[2]), at(t[3])) > 0 ? 1 : -1;
    }
    const double now = ball_least_dihedral(xyz, tets, ball, sign, a, apex);
    // Only balls with an angle under 5 degrees are worked on. One that already holds a flat
    // tetrahedron gives -1 and is left alone too.
    if (!(now >= 0 && now < kSliver))
      continue;
    // The axis: from the base's centre through the apex; the pyramid keeps its orientation on
    // both splits of its base.
    D3 centre{0, 0, 0};
    for (int k = 0; k < 4; ++k)
      for (int d = 0; d < 3; ++d)
        centre[size_t(d)] += xyz[3 * c[k] + d] / 4;
    const D3 axis = sub(apex, centre);
    const double h0 = std::sqrt(dot(axis, axis));
    const D3 diag = sub(at(c[0]), at(c[2]));
    const double top = kTop * std::sqrt(dot(diag, diag));
    // An apex lying on the base's centre gives no direction to move in, and one already at or
    // above the top height is not lowered.
    if (!(h0 > 0) || !(top > h0))
      continue;
    // The four corners need not lie in one plane, so the apex's side is recorded for both ways of
    // splitting the base. A trial must keep all four signs; if one of them is zero here, no trial
    // passes and the apex stays.
    const double base_sign[2] = {orient(at(c[0]), at(c[1]), at(c[2]), apex),
                                 orient(at(c[0]), at(c[2]), at(c[3]), apex)};
    const double alt_sign[2] = {orient(at(c[1]), at(c[2]), at(c[3]), apex),
                                orient(at(c[1]), at(c[3]), at(c[0]), apex)};
    D3 best_at = apex;
    double best = now;
    for (int k = 1; k <= kSteps; ++k) {
      // Evenly spaced heights above h0, ending exactly at top. From h0 = 0.02 to top = 0.2 the
      // step is 0.01125, so the first trial is at 0.03125.
      const double h = h0 + (top - h0) * k / kSteps;
      D3 q;
      for (int d = 0; d < 3; ++d)
        q[size_t(d)] = centre[size_t(d)] + axis[size_t(d)] * (h / h0);
      if (!(orient(at(c[0]), at(c[1]), at(c[2]), q) * base_sign[0] > 0 &&
            orient(at(c[0]), at(c[2]), at(c[3]), q) * base_sign[1] > 0 &&
            orient(at(c[1]), at(c[2]), at(c[3]), q) * alt_sign[0] > 0 &&
            orient(at(c[1]), at(c[3]), at(c[0]), q) * alt_sign[1] > 0))
        continue;
      const double least = ball_least_dihedral(xyz, tets, ball, sign, a, q);
      // A trial must beat the best by a small margin, so among equal results the lowest height, or
      // the present position, is kept. An inverted ball returns -1 and can never win.
      if (least > best + 1e-9) {
        best = least;
        best_at = q;
      }
    }
    // Exact comparison is enough, because best_at is a plain copy of apex unless a trial replaced
    // it.
    if (best_at == apex)
      continue;
    for (int d = 0; d < 3; ++d)
      xyz[3 * a + d] = best_at[size_t(d)];
    ++moved;
  }
  return moved;
}
