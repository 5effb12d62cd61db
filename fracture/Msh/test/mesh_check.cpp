/*
 * Supplies polygonal test regions and judges meshes made for them. A region's loops are cut into
 * short directed edges, a mesher's output is copied into plain vectors, and the check compares the
 * two, returning an empty string on success or a text for the first failure found. The pieces
 * share one numbering: mesh nodes must start with the boundary points in subdivision order,
 * followed by the isolated points, with added nodes after them. Loops must keep the region on
 * their left, since the area, edge direction and corner tests all rely on it.
 */
#include "mesh_check.h"

#include <cmath>
#include <map>
#include <sstream>

namespace meshtest {

namespace {

// Twice the signed area of triangle o, a, b: positive when the turn is counter-clockwise, zero
// when the points are collinear.
double
cross(P o, P a, P b)
{
  return (a.u - o.u) * (b.v - o.v) - (a.v - o.v) * (b.u - o.u);
}

// Result lies in [0, 2 pi): from (0, 1) to (1, 0) the difference is -pi/2, which becomes 3 pi/2.
double
ccw_angle(P from, P to)
{
  double a = std::atan2(to.v, to.u) - std::atan2(from.v, from.u);
  while (a < 0)
    a += 2 * M_PI;
  // Adding a full turn to a tiny negative angle can round to exactly 2 pi; this brings it back to
  // 0.
  while (a >= 2 * M_PI)
    a -= 2 * M_PI;
  return a;
}

// True only if each segment's ends lie strictly on opposite sides of the other. Shared end points
// and collinear overlaps give products near zero and do not count, so neighbouring edges pass.
bool
proper_cross(P a, P b, P c, P d)
{
  const double s0 = cross(a, b, c), s1 = cross(a, b, d), t0 = cross(c, d, a), t1 = cross(c, d, b);
  const double eps = 1e-9;
  return ((s0 > eps && s1 < -eps) || (s0 < -eps && s1 > eps)) &&
         ((t0 > eps && t1 < -eps) || (t0 < -eps && t1 > eps));
}

std::string
at(int e)
{
  return "element " + std::to_string(e) + ": ";
}

} // namespace

Boundary
subdivide(const Region &r, double h)
{
  Boundary b;
  for (const auto &loop : r.loops) {
    const int first = static_cast<int>(b.pts.size());
    const size_t n = loop.size();
    for (size_t i = 0; i < n; ++i) {
      const P a = loop[i], c = loop[(i + 1) % n];
      // The small subtraction keeps rounding noise from adding a piece when the length is a whole
      // multiple of h.
      int pieces = static_cast<int>(std::ceil(std::hypot(c.u - a.u, c.v - a.v) / h - 1e-9));
      if (pieces < 1)
        pieces = 1;
      // An even count on each side makes every loop even: length 1 with h 0.4 gives 3, then 4. It
      // also means at least two pieces, so a two-point slit never yields an edge and its reverse
      // between the same two points.
      if (pieces % 2)
        ++pieces;
      // Stops short of the far corner, which the next side adds as its own start. A corner listed
      // twice in a loop thus becomes two points with different numbers.
      for (int k = 0; k < pieces; ++k) {
        const double t = static_cast<double>(k) / pieces;
        b.pts.push_back({a.u + t * (c.u - a.u), a.v + t * (c.v - a.v)});
      }
      // Shoelace sum: clockwise holes subtract, so a 2 by 2 square with a unit hole gives 3, and
      // the two sides of a slit cancel.
      b.area += 0.5 * (a.u * c.v - c.u * a.v);
    }
    const int last = static_cast<int>(b.pts.size());
    for (int k = first; k < last; ++k) {
      const int nx = k + 1 < last ? k + 1 : first;
      b.edges.emplace_back(k, nx);
    }
  }
  b.prev.assign(b.pts.size(), -1);
  b.next.assign(b.pts.size(), -1);
  for (auto [a, c] : b.edges) {
    b.next[a] = c;
    b.prev[c] = a;
  }
  return b;
}

Mesh
from_output(const mshMesh &m)
{
  Mesh out;
  for (int i = 0; i < m.num_nodes; ++i)
    out.nodes.push_back({m.nodal_coord[i].u, m.nodal_coord[i].v});
  for (int e = 0; e < m.num_elems; ++e)
    out.elems.emplace_back(m.elemconn[e].nodenum, m.elemconn[e].nodenum + m.elemconn[e].num_nodes);
  return out;
}

// Expects b to come from subdividing r. The order matters: node indices are range-checked before
// any coordinate is read through them.
std::string
check(const Region &r, const Boundary &b, const Mesh &m, double rel_tol, int max_nodes_per_elem)
{
  const int nb = static_cast<int>(b.pts.size());
  const int ni = static_cast<int>(r.isolated.size());
  if (static_cast<int>(m.nodes.size()) < nb + ni)
    return "fewer nodes than boundary and isolated points";
  // Points kept at their places (float precision).
  for (int k = 0; k < nb + ni; ++k) {
    const P want = k < nb ? b.pts[k] : r.isolated[k - nb];
    if (std::fabs(m.nodes[k].u - want.u) > 1e-5 || std::fabs(m.nodes[k].v - want.v) > 1e-5)
      return "point " + std::to_string(k) + " moved";
  }
  std::vector<int> used(m.nodes.size(), 0);
  std::map<std::pair<int, int>, int> directed;
  double area = 0.0;
  for (size_t e = 0; e < m.elems.size(); ++e) {
    const auto &el = m.elems[e];
    const int n = static_cast<int>(el.size());
    if (n < 3 || n > max_nodes_per_elem)
      return at(e) + std::to_string(n) + " nodes";
    for (int k : el)
      if (k < 0 || k >= static_cast<int>(m.nodes.size()))
        return at(e) + "node out of range";
    double a = 0.0;
    for (int i = 0; i < n; ++i) {
      const P p = m.nodes[el[i]], q = m.nodes[el[(i + 1) % n]];
      a += 0.5 * (p.u * q.v - q.u * p.v);
      ++directed[{el[i], el[(i + 1) % n]}];
      ++used[el[i]];
    }
    // Written as a negation so that a NaN area is refused too.
    if (!(a > 0.0))
      return at(e) + "not counter-clockwise";
    if (n == 4) {
      const P q0 = m.nodes[el[0]], q1 = m.nodes[el[1]], q2 = m.nodes[el[2]], q3 = m.nodes[el[3]];
      if (proper_cross(q0, q1, q2, q3) || proper_cross(q1, q2, q3, q0))
        return at(e) + "self-intersecting";
      // One diagonal must cut the quadrilateral into two counter-clockwise triangles. A convex one
      // passes both ways; with a reflex corner only the diagonal through that corner works.
      const bool split1 = cross(q0, q1, q3) > 0 && cross(q1, q2, q3) > 0;
      const bool split2 = cross(q0, q1, q2) > 0 && cross(q2, q3, q0) > 0;
      if (!split1 && !split2)
        return at(e) + "quadrilateral folded";
    }
    area += a;
  }
  if (std::fabs(area - b.area) > rel_tol * std::fabs(b.area)) {
    std::ostringstream s;
    s << "area " << area << " instead of " << b.area;
    return s.str();
  }
  for (int k = 0; k < nb + ni; ++k)
    if (!used[k])
      return "point " + std::to_string(k) + " unused";
  for (size_t k = 0; k < m.nodes.size(); ++k)
    if (!used[k])
      return "node " + std::to_string(k) + " unused";
  // Edges: boundary ones once in their direction, never reversed; inner ones twice.
  std::map<std::pair<int, int>, bool> is_bdry;
  for (auto e : b.edges)
    is_bdry[e] = true;
  for (auto e : b.edges) {
    if (directed[e] != 1)
      return "boundary edge " + std::to_string(e.first) + "-" + std::to_string(e.second) +
             " used " + std::to_string(directed[e]) + " times";
    if (directed.count({e.second, e.first}) && directed[{e.second, e.first}] != 0)
      return "boundary edge used against its direction";
  }
  for (auto [e, count] : directed) {
    if (count == 0 || is_bdry.count(e))
      continue;
    // Counter-clockwise neighbours walk a shared edge in opposite directions, so a repeated
    // direction means overlapping or inconsistently turned elements.
    if (count != 1)
      return "directed edge used twice";
    auto rev = directed.find({e.second, e.first});
    if (rev == directed.end() || rev->second != 1)
      return "inner edge " + std::to_string(e.first) + "-" + std::to_string(e.second) +
             " has no partner";
  }
  // Corners at boundary points lie inside the region's wedge there.
  for (size_t e = 0; e < m.elems.size(); ++e) {
    const auto &el = m.elems[e];
    const int n = static_cast<int>(el.size());
    for (int i = 0; i < n; ++i) {
      const int k = el[i];
      if (k >= nb)
        continue;
      const P c = m.nodes[k];
      auto dir = [&](P q) { return P{q.u - c.u, q.v - c.v}; };
      // With the region on the left, its interior sweeps counter-clockwise from the next boundary
      // point to the previous one; at the square's corner (0, 0) that is 0 to pi/2.
      const P dn = dir(m.nodes[b.next[k]]), dp = dir(m.nodes[b.prev[k]]);
      double wedge = ccw_angle(dn, dp);
      // At a slit's tip both neighbours lie in the same direction, and the region surrounds the
      // point completely.
      if (wedge < 1e-9)
        wedge = 2 * M_PI;
      const double a = ccw_angle(dn, dir(m.nodes[el[(i + 1) % n]]));
      double z = ccw_angle(dn, dir(m.nodes[el[(i + n - 1) % n]]));
      const double eps = 1e-4;
      // An edge along dn may measure just under a full turn through rounding; it counts as 0.
      const double a1 = a > 2 * M_PI - eps ? 0.0 : a;
      if (z < eps && a1 > eps) // the sector's end lies along dn: a full turn, not none
        z += 2 * M_PI;
      if (a1 > wedge + eps || z > wedge + eps || z < a1 - eps)
        return at(e) + "corner at boundary point " + std::to_string(k) + " outside the region";
    }
  }
  // No element edge crosses the boundary (the boundary as the mesh holds it, in floats).
  for (size_t e = 0; e < m.elems.size(); ++e) {
    const auto &el = m.elems[e];
    for (size_t i = 0; i < el.size(); ++i) {
      const P p = m.nodes[el[i]], q = m.nodes[el[(i + 1) % el.size()]];
      for (auto [s, t] : b.edges)
        if (proper_cross(p, q, m.nodes[s], m.nodes[t]))
          return at(e) + "edge crosses the boundary";
    }
  }
  return "";
}

// Outer loops run counter-clockwise and holes clockwise, as the signed area and the corner test
// require.
std::vector<Region>
regions()
{
  std::vector<Region> out;
  out.push_back({"square", {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}}, {}, {}});
  out.push_back({"ell", {{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}}, {}, {}});
  out.push_back({"concave star",
                 {{{0, 0}, {1, 0.4}, {2, 0}, {1.6, 1}, {2, 2}, {1, 1.6}, {0, 2}, {0.4, 1}}},
                 {},
                 {}});
  out.push_back(
      {"hole",
       {{{0, 0}, {2, 0}, {2, 2}, {0, 2}}, {{0.5, 0.5}, {0.5, 1.5}, {1.5, 1.5}, {1.5, 0.5}}},
       {},
       {}});
  std::vector<P> disk;
  for (int k = 0; k < 8; ++k) // clockwise octagon
    disk.push_back({2.2 + 0.4 * std::cos(-k * M_PI / 4), 0.8 + 0.4 * std::sin(-k * M_PI / 4)});
  out.push_back(
      {"two holes",
       {{{0, 0}, {3, 0}, {3, 2}, {0, 2}}, {{0.5, 0.5}, {0.5, 1.5}, {1.3, 1.5}, {1.3, 0.5}}, disk},
       {},
       {}});
  // The cut runs from (1, 0) up to (1, 1) and back, so its two sides get separate points and share
  // only the tip.
  out.push_back({"edge slit", {{{0, 0}, {1, 0}, {1, 1}, {1, 0}, {2, 0}, {2, 2}, {0, 2}}}, {}, {}});
  out.push_back({"inner slit", {{{0, 0}, {2, 0}, {2, 2}, {0, 2}}, {{0.5, 1}, {1.5, 1}}}, {}, {}});
  out.push_back(
      {"isolated points", {{{0, 0}, {2, 0}, {2, 1}, {0, 1}}}, {{0.55, 0.45}, {1.37, 0.61}}, {}});
  out.push_back({"given points",
                 {{{0, 0}, {2, 0}, {2, 1}, {0, 1}}},
                 {},
                 {{0.3, 0.3}, {1.0, 0.5}, {1.71, 0.62}}});
  return out;
}

} // namespace meshtest
