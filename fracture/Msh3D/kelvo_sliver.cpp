// Removal of slivers and other flat tetrahedra from a finished mesh by local reconnections and
// node moves, and then the same for the tetrahedra of the worst radius ratios.
#include "Msh3D/kelvo_sliver.h"

#include "Msh3D/kelvo_advn_frt3d.h"
#include "Msh3D/kelvo_tet_shape.h"
#include "Utl/utl_mm.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace {

using Tet = std::array<int, 4>;
using V3 = std::array<double, 3>;

constexpr double kPi = 3.14159265358979323846;
// Tetrahedra whose worst dihedral angle is below 10 degrees (or above 170) are worked on.
const double kPoorSin = std::sin(10.0 * kPi / 180.0);
constexpr int kRounds = 6;
constexpr int kMaxRing = 7;
// A change must raise the worst quality by this much, so that the rounds cannot cycle on
// rounding.
constexpr double kGain = 1e-6;
// After the slivers, the tetrahedra whose radius ratio is below kPoorRatio are worked on in as
// many as kRatioRounds rounds, and then those of the worst radius ratios, the worst first, as many
// times as that many rounds over the worst hundredth of the mesh would take.
constexpr double kPoorRatio = 0.3;
constexpr long kRatioRounds = 3;
// There a change makes no tetrahedron with a dihedral angle below 20 degrees (or above 160),
// nor below the least of the mesh when that is more, unless one that goes was as poor.
const double kKeepSin = std::sin(20.0 * kPi / 180.0);

inline V3
sub(const double *a, const double *b)
{
  return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

inline V3
cross(const V3 &a, const V3 &b)
{
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

inline double
dot(const V3 &a, const V3 &b)
{
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

inline double
norm(const V3 &a)
{
  return std::sqrt(dot(a, a));
}

// The quality by radius ratio of (P0, P1, P2, P3), with the smallest sine of its dihedral angles
// (as Msh3DTetSinQuality gives it, to rounding) in *sin_q: the radius ratio when that sine is at
// least kPoorSin, else the sine less one. The radius ratio is three times the inradius over the
// circumradius, 1 for the regular tetrahedron. The circumcentre lies at P0 + num / (12 V), num =
// |u|² (v × w) + |v|² (w × u) + |w|² (u × v) with u, v, w the edges from P0, so the circumradius
// is |num| / (2 × 6V); the inradius is 3V over the area.
double
ratio_quality(
    const double P0[3], const double P1[3], const double P2[3], const double P3[3], double *sin_q)
{
  const V3 e01 = sub(P1, P0), e02 = sub(P2, P0), e03 = sub(P3, P0);
  const V3 e12 = sub(P2, P1), e13 = sub(P3, P1), e23 = sub(P3, P2);
  const V3 uv = cross(e01, e02), vw = cross(e02, e03), wu = cross(e03, e01);
  const double v6 = dot(uv, e03);
  // The squares of twice the areas of the faces opposite each node.
  const double B0 = dot(cross(e12, e13), cross(e12, e13)), B1 = dot(vw, vw), B2 = dot(wu, wu),
               B3 = dot(uv, uv);
  if (!(B0 > 0 && B1 > 0 && B2 > 0 && B3 > 0)) {
    *sin_q = -1;
    return -2;
  }
  // The sine at an edge is v6 × length / (A × A) of the two faces on it (as in
  // Msh3DTetSinQuality), taken here from the squares.
  const double R0 = 1 / B0, R1 = 1 / B1, R2 = 1 / B2, R3 = 1 / B3;
  const double uu = dot(e01, e01), vv = dot(e02, e02), ww = dot(e03, e03);
  const double s2[6] = {uu * R2 * R3,
                        vv * R1 * R3,
                        ww * R1 * R2,
                        dot(e12, e12) * R0 * R3,
                        dot(e13, e13) * R0 * R2,
                        dot(e23, e23) * R0 * R1};
  double least = s2[0];
  for (double x : s2)
    least = std::min(least, x);
  *sin_q = v6 * std::sqrt(least);
  if (*sin_q < kPoorSin)
    return *sin_q - 1;
  V3 num;
  for (int k = 0; k < 3; k++)
    num[size_t(k)] = uu * vw[size_t(k)] + vv * wu[size_t(k)] + ww * uv[size_t(k)];
  // r_in = v6 / area2 (area2 twice the area), r_circ = |num| / (2 v6).
  const double den = (std::sqrt(B3) + std::sqrt(B2) + std::sqrt(B1) + std::sqrt(B0)) * norm(num);
  if (!(den > 0))
    return 0;
  return 6 * v6 * v6 / den;
}

// The mesh being improved: the tetrahedra, the tetrahedra of each node and their qualities.
// The qualities are the smallest sine of the dihedral angles; by_ratio, the radius ratio of a
// tetrahedron whose dihedral angles lie between 10 and 170 degrees, and for the others that
// sine less one, so that they rank below all the rest as before.
struct Work {
  Msh3DBdryNodeList nodes = nullptr;
  int bdr_nodes = 0;
  bool by_ratio = false;
  // By radius ratio, the least sine of the dihedral angles a change may make (see kKeepSin).
  double keep_sin = 0;
  std::vector<Tet> tets;
  std::vector<double> q;
  std::vector<std::vector<int>> ball;
  Msh3DSliverStats stats;

  const double *x(int n) const
  {
    return nodes[n].coord;
  }

  double quality_at(const double *P0, const double *P1, const double *P2, const double *P3) const
  {
    if (!by_ratio)
      return Msh3DTetSinQuality(P0, P1, P2, P3);
    double s;
    return ratio_quality(P0, P1, P2, P3, &s);
  }

  double quality(int a, int b, int c, int d) const
  {
    return quality_at(x(a), x(b), x(c), x(d));
  }

  void remove(int t)
  {
    for (int v : tets[size_t(t)]) {
      std::vector<int> &b = ball[size_t(v)];
      auto it = std::find(b.begin(), b.end(), t);
      if (it != b.end()) {
        *it = b.back();
        b.pop_back();
      }
    }
    tets[size_t(t)] = {-1, -1, -1, -1};
  }

  // Puts tetrahedron t into the place of a removed one when given (slot ≥ 0), else at the end.
  int add(const Tet &t, int slot)
  {
    int id = slot;
    if (id < 0) {
      id = int(tets.size());
      tets.push_back(t);
      q.push_back(0);
    } else {
      tets[size_t(id)] = t;
    }
    q[size_t(id)] = quality(t[0], t[1], t[2], t[3]);
    for (int v : t)
      ball[size_t(v)].push_back(id);
    return id;
  }

  bool has(const Tet &t, int v) const
  {
    return t[0] == v || t[1] == v || t[2] == v || t[3] == v;
  }

  // Whether some tetrahedron has the edge (a, b).
  bool edge_exists(int a, int b) const
  {
    for (int t : ball[size_t(a)])
      if (has(tets[size_t(t)], b))
        return true;
    return false;
  }
};

// The parity of the order of (a, b, c, d) within t: true when it is an even permutation of t.
bool
even_order(const Tet &t, int a, int b, int c, int d)
{
  int pos[4];
  const int want[4] = {a, b, c, d};
  for (int i = 0; i < 4; i++)
    for (int j = 0; j < 4; j++)
      if (t[size_t(j)] == want[i])
        pos[i] = j;
  int inv = 0;
  for (int i = 0; i < 4; i++)
    for (int j = i + 1; j < 4; j++)
      inv += pos[i] > pos[j];
  return inv % 2 == 0;
}

// A reconnection found for a poor tetrahedron: the tetrahedra it replaces and those it makes.
struct Change {
  std::vector<int> old_tets;
  std::vector<Tet> new_tets;
  double old_min = 0;
  double new_min = -2;
};

// The 2-3 swap of the face of t opposite its local node m, when the face is shared and the swap
// raises the worst quality of the two above need and above theirs by kGain.
bool
face_swap(const Work &w, int t, int m, double need, Change *c)
{
  const Tet &T = w.tets[size_t(t)];
  // TetFaces lists faces with their normals into the tetrahedron: (f0, f1, f2, apex) positive.
  static constexpr int kFaceOf[4] = {2, 3, 1, 0}; // TetFaces row of the face opposite node m
  const int *lf = TetFaces[kFaceOf[m]];
  const int f[3] = {T[size_t(lf[0])], T[size_t(lf[1])], T[size_t(lf[2])]};
  const int d = T[size_t(m)];
  int u = -1;
  for (int s : w.ball[size_t(f[0])])
    if (s != t && w.has(w.tets[size_t(s)], f[1]) && w.has(w.tets[size_t(s)], f[2])) {
      u = s;
      break;
    }
  if (u < 0)
    return false; // a boundary face
  const Tet &U = w.tets[size_t(u)];
  int e = -1;
  for (int v : U)
    if (v != f[0] && v != f[1] && v != f[2])
      e = v;
  if (e < 0 || e == d || w.edge_exists(d, e))
    return false;
  c->old_tets = {t, u};
  c->old_min = std::min(w.q[size_t(t)], w.q[size_t(u)]);
  need = std::max(need, c->old_min + kGain);
  c->new_tets.clear();
  c->new_min = 2;
  for (int k = 0; k < 3; k++) {
    Tet n = {f[k], f[(k + 1) % 3], e, d};
    c->new_min = std::min(c->new_min, w.quality(n[0], n[1], n[2], n[3]));
    if (!(c->new_min > need))
      return false;
    c->new_tets.push_back(n);
  }
  return true;
}

// Removal of the edge (a, b) of the tetrahedra round it, when they close a ring of three to
// kMaxRing: the ring's polygon triangulated so that the worst of the new tetrahedra is best, when
// that worst is above need and above the worst of the ring by kGain. A triangulation with a
// tetrahedron no better than that cannot be the one made, so such tetrahedra end the search of
// the triangles they are in.
bool
edge_removal(const Work &w, int a, int b, double need, Change *c)
{
  std::vector<int> round;
  for (int t : w.ball[size_t(a)])
    if (w.has(w.tets[size_t(t)], b))
      round.push_back(t);
  const int n = int(round.size());
  if (n < 3 || n > kMaxRing)
    return false;
  // Each tetrahedron (a, b, p, q), positive, links p to q; the links go once round the edge.
  int from[kMaxRing] = {}, to[kMaxRing] = {};
  for (int i = 0; i < n; i++) {
    const Tet &T = w.tets[size_t(round[size_t(i)])];
    int o[2], k = 0;
    for (int v : T)
      if (v != a && v != b)
        o[k++] = v;
    if (!even_order(T, a, b, o[0], o[1]))
      std::swap(o[0], o[1]);
    from[i] = o[0];
    to[i] = o[1];
  }
  int ring[kMaxRing];
  ring[0] = from[0];
  for (int i = 1; i <= n; i++) {
    int next = -1;
    for (int j = 0; j < n; j++)
      if (from[j] == ring[i - 1]) {
        next = to[j];
        break;
      }
    if (next < 0)
      return false; // the edge is on the boundary
    if (i == n) {
      if (next != ring[0])
        return false;
    } else {
      for (int j = 0; j < i; j++)
        if (ring[j] == next)
          return false;
      ring[i] = next;
    }
  }
  double old_min = 2;
  for (int t : round)
    old_min = std::min(old_min, w.q[size_t(t)]);
  need = std::max(need, old_min + kGain);
  // best[i][j]: the best worst quality of the polygon ring[i..j], -3 when it is no better than
  // need; the triangle (i, k, j) makes (ring i, ring k, ring j, b) and (ring i, ring j, ring k,
  // a).
  double best[kMaxRing][kMaxRing];
  int split[kMaxRing][kMaxRing] = {};
  for (int len = 2; len < n; len++)
    for (int i = 0; i + len < n; i++) {
      const int j = i + len;
      best[i][j] = -3;
      split[i][j] = -1;
      for (int k = i + 1; k < j; k++) {
        double v = 2;
        if (k > i + 1)
          v = std::min(v, best[i][k]);
        if (j > k + 1)
          v = std::min(v, best[k][j]);
        if (!(v > need))
          continue;
        v = std::min(v, w.quality(ring[i], ring[k], ring[j], b));
        if (!(v > need))
          continue;
        v = std::min(v, w.quality(ring[i], ring[j], ring[k], a));
        if (!(v > need))
          continue;
        if (v > best[i][j]) {
          best[i][j] = v;
          split[i][j] = k;
        }
      }
      // A diagonal that is already an edge elsewhere cannot be made (asked only of a polygon
      // that could be made, the dearer question).
      if (split[i][j] >= 0 && !(i == 0 && j == n - 1) && w.edge_exists(ring[i], ring[j])) {
        best[i][j] = -3;
        split[i][j] = -1;
      }
    }
  if (split[0][n - 1] < 0)
    return false;
  c->old_tets = round;
  c->old_min = old_min;
  c->new_min = best[0][n - 1];
  c->new_tets.clear();
  std::vector<std::pair<int, int>> todo = {{0, n - 1}};
  while (!todo.empty()) {
    auto [i, j] = todo.back();
    todo.pop_back();
    const int k = split[i][j];
    if (k < 0)
      return false;
    c->new_tets.push_back({ring[i], ring[k], ring[j], b});
    c->new_tets.push_back({ring[i], ring[j], ring[k], a});
    if (k > i + 1)
      todo.push_back({i, k});
    if (j > k + 1)
      todo.push_back({k, j});
  }
  return true;
}

// Makes the change; made, when given, receives the numbers of the tetrahedra it makes.
void
apply(Work &w, const Change &c, std::vector<int> *made = nullptr)
{
  std::vector<int> freed;
  for (int t : c.old_tets) {
    w.remove(t);
    freed.push_back(t);
  }
  for (size_t i = 0; i < c.new_tets.size(); i++) {
    const int id = w.add(c.new_tets[i], i < freed.size() ? freed[i] : -1);
    if (made)
      made->push_back(id);
  }
}

// The least sine of the dihedral angles among the tetrahedra given.
double
least_sin(const Work &w, const std::vector<Tet> &tets)
{
  double least = 2;
  for (const Tet &T : tets)
    least = std::min(least, Msh3DTetSinQuality(w.x(T[0]), w.x(T[1]), w.x(T[2]), w.x(T[3])));
  return least;
}

// Whether a change by radius ratio keeps the dihedral angles: its new tetrahedra are no worse
// in them than the lesser of those it replaces and keep_sin. Every change by the angles does.
bool
keeps_angles(const Work &w, const Change &c)
{
  if (!w.by_ratio)
    return true;
  std::vector<Tet> old;
  for (int t : c.old_tets)
    old.push_back(w.tets[size_t(t)]);
  return least_sin(w, c.new_tets) >= std::min(least_sin(w, old), w.keep_sin);
}

// The worst quality of the tetrahedra of node v with v placed at p, or as soon as the worst is no
// better than beat, a value no better than beat; by radius ratio, -3 when a dihedral angle's
// sine there falls below floor_sin. The tetrahedra are measured from the place *lead in the
// node's list on, round the list; *lead is left at the one that ended the measuring early, or
// else at the worst (the first in the list of the worst): the one likeliest to end it next time.
double
ball_quality(const Work &w, int v, const V3 &p, double floor_sin, double beat, size_t *lead)
{
  const double stop = std::max(beat, w.by_ratio ? -1.0 : 0.0);
  const std::vector<int> &ball = w.ball[size_t(v)];
  const size_t m = ball.size();
  double worst = 2;
  size_t worst_at = m;
  for (size_t n = 0, i = *lead < m ? *lead : 0; n < m; n++, i = i + 1 == m ? 0 : i + 1) {
    const Tet &T = w.tets[size_t(ball[i])];
    const double *P[4];
    for (int k = 0; k < 4; k++)
      P[k] = T[size_t(k)] == v ? p.data() : w.x(T[size_t(k)]);
    double s;
    const double qt = w.by_ratio ? ratio_quality(P[0], P[1], P[2], P[3], &s)
                                 : (s = Msh3DTetSinQuality(P[0], P[1], P[2], P[3]));
    if (w.by_ratio && s < floor_sin) {
      *lead = i;
      return -3;
    }
    if (qt < worst || (qt == worst && i < worst_at)) {
      worst = qt;
      worst_at = i;
    }
    if (worst <= stop) {
      *lead = i;
      return worst;
    }
  }
  *lead = worst_at;
  return worst;
}

// Moves a node the run created, in a few steps of decreasing length, to where the worst of its
// tetrahedra is best: along the axes, and towards and away from the face opposite it in its
// worst tetrahedron.
bool
move_node(Work &w, int v)
{
  if (v < w.bdr_nodes || w.ball[size_t(v)].empty())
    return false;
  double *X = w.nodes[v].coord;
  const V3 start = {X[0], X[1], X[2]};
  // The worst tetrahedron where the node is, in its list.
  size_t worst = 0;
  const double old = ball_quality(w, v, start, -2, -4, &worst);
  // By radius ratio, the tetrahedra round the node keep their angles as a change does.
  double floor_sin = -2;
  if (w.by_ratio) {
    std::vector<Tet> round;
    for (int t : w.ball[size_t(v)])
      round.push_back(w.tets[size_t(t)]);
    floor_sin = std::min(least_sin(w, round), w.keep_sin);
  }
  double h = 0;
  int edges = 0;
  for (int t : w.ball[size_t(v)])
    for (int u : w.tets[size_t(t)])
      if (u != v) {
        h += norm(sub(w.x(u), X));
        edges++;
      }
  h /= std::max(edges, 1);
  V3 at = start;
  double now = old;
  size_t lead = worst;
  // By radius ratio the steps end at 0.02 of the edge length: the two finer ones took a third of
  // the measures there and raised the worst radius ratios by nothing to speak of.
  static constexpr double kSteps[] = {0.2, 0.1, 0.05, 0.02, 0.01, 0.005};
  const int steps = w.by_ratio ? 4 : 6;
  for (int level = 0; level < steps; level++) {
    const double step = kSteps[level];
    for (int pass = 0; pass < 3; pass++) {
      // The direction from the face opposite v in its worst tetrahedron.
      std::array<V3, 8> dirs = {
          {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}, {}, {}}};
      size_t num_dirs = 6;
      {
        int o[3], k = 0;
        for (int u : w.tets[size_t(w.ball[size_t(v)][worst])])
          if (u != v)
            o[k++] = u;
        V3 nrm = cross(sub(w.x(o[1]), w.x(o[0])), sub(w.x(o[2]), w.x(o[0])));
        const double len = norm(nrm);
        if (len > 0) {
          for (double &e : nrm)
            e /= len;
          dirs[num_dirs++] = nrm;
          dirs[num_dirs++] = {-nrm[0], -nrm[1], -nrm[2]};
        }
      }
      V3 best_at = at;
      double best = now;
      size_t best_worst = worst;
      for (size_t i = 0; i < num_dirs; i++) {
        const V3 &d = dirs[i];
        const V3 p = {at[0] + step * h * d[0], at[1] + step * h * d[1], at[2] + step * h * d[2]};
        const double qp = ball_quality(w, v, p, floor_sin, best + kGain, &lead);
        if (qp > best + kGain) {
          // Measured in full: lead is at the worst there.
          best = qp;
          best_at = p;
          best_worst = lead;
        }
      }
      if (best_at == at)
        break;
      at = best_at;
      now = best;
      worst = best_worst;
    }
  }
  if (!(now > old + kGain))
    return false;
  for (int k = 0; k < 3; k++)
    X[k] = at[size_t(k)];
  for (int t : w.ball[size_t(v)]) {
    const Tet &T = w.tets[size_t(t)];
    w.q[size_t(t)] = w.quality(T[0], T[1], T[2], T[3]);
  }
  return true;
}

// Tries the reconnections of tetrahedron t and makes the best that raises the worst quality.
bool
improve_by_reconnection(Work &w, int t, std::vector<int> *made = nullptr)
{
  Change best, c;
  bool found = false;
  // A change is taken when it does better than the best one found so far.
  auto need = [&] { return found ? best.new_min : -4.0; };
  for (int m = 0; m < 4; m++)
    if (face_swap(w, t, m, need(), &c) && keeps_angles(w, c)) {
      best = c;
      found = true;
    }
  const Tet T = w.tets[size_t(t)];
  for (const auto &e : TetEdges)
    if (edge_removal(w, T[size_t(e[0])], T[size_t(e[1])], need(), &c) && keeps_angles(w, c)) {
      best = c;
      found = true;
    }
  if (!found)
    return false;
  if (best.old_tets.size() == 2 && best.new_tets.size() == 3)
    w.stats.face_swaps++;
  else
    w.stats.edge_removals++;
  apply(w, best, made);
  return true;
}

void
dihedral_figures(const Work &w, double *least, int *poor)
{
  // A tetrahedron whose smallest sine is at least that of 20 degrees has every dihedral angle
  // between 20 and 160 degrees: only the others are measured.
  static const double kMeasured = std::sin(20.0 * kPi / 180.0);
  *least = 20;
  *poor = 0;
  for (size_t e = 0; e < w.tets.size(); e++) {
    const Tet &T = w.tets[e];
    if (T[0] < 0 || Msh3DTetSinQuality(w.x(T[0]), w.x(T[1]), w.x(T[2]), w.x(T[3])) >= kMeasured)
      continue;
    double lo, hi;
    Msh3DTetDihedrals(w.x(T[0]), w.x(T[1]), w.x(T[2]), w.x(T[3]), &lo, &hi);
    *least = std::min(*least, lo);
    *poor += lo < 5 || hi > 170;
  }
}

// Reconnects tetrahedron t where that helps, else moves the first of its nodes that a move
// helps; false when neither does. With made, the tetrahedra the change makes or moves are
// appended to it.
bool
improve_tet(Work &w, int t, std::vector<int> *made)
{
  if (improve_by_reconnection(w, t, made))
    return true;
  const Tet T = w.tets[size_t(t)];
  for (int v : T)
    if (move_node(w, v)) {
      w.stats.node_moves++;
      if (made)
        made->insert(made->end(), w.ball[size_t(v)].begin(), w.ball[size_t(v)].end());
      return true;
    }
  return false;
}

// Rounds over the tetrahedra poor holds whose quality is below limit, the worst first: each
// is reconnected where that helps, else one of its nodes moves; the next round takes those still
// below the limit. Stops after rounds rounds or one that changed nothing.
void
improve_rounds(Work &w, std::vector<int> &poor, double limit, int rounds)
{
  for (int round = 0; round < rounds && !poor.empty(); round++) {
    w.stats.rounds++;
    // The worst first; ties by number, so that the run is the same each time.
    std::sort(poor.begin(), poor.end(), [&](int a, int b) {
      return w.q[size_t(a)] != w.q[size_t(b)] ? w.q[size_t(a)] < w.q[size_t(b)] : a < b;
    });
    bool changed = false;
    for (int t : poor) {
      if (w.tets[size_t(t)][0] < 0 || !(w.q[size_t(t)] < limit))
        continue;
      if (improve_tet(w, t, nullptr))
        changed = true;
    }
    if (!changed)
      break;
    poor.clear();
    for (size_t e = 0; e < w.tets.size(); e++)
      if (w.tets[e][0] >= 0 && w.q[e] < limit)
        poor.push_back(int(e));
  }
}

// The worst tetrahedra first, each taken again while a change still raises it: a heap of
// (quality, number), the least first and ties by number, so that the run is the same each time.
// A tetrahedron is reconnected where that helps, else one of its nodes moves; the tetrahedra a
// change makes or moves go back on the heap with their new qualities, one no change helps drops
// out. At most tries tetrahedra are taken, so the work is bounded by the size of the mesh.
void
improve_worst(Work &w, long tries)
{
  using Entry = std::pair<double, int>;
  std::vector<Entry> heap;
  for (size_t e = 0; e < w.tets.size(); e++)
    if (w.tets[e][0] >= 0)
      heap.push_back({w.q[e], int(e)});
  // Only the tries worst can come off the heap before the tries are spent.
  if (long(heap.size()) > tries) {
    std::nth_element(heap.begin(), heap.begin() + tries, heap.end());
    heap.resize(size_t(tries));
  }
  const auto later = std::greater<Entry>();
  std::make_heap(heap.begin(), heap.end(), later);
  std::vector<int> made;
  auto push = [&](int t) {
    heap.push_back({w.q[size_t(t)], t});
    std::push_heap(heap.begin(), heap.end(), later);
  };
  while (tries > 0 && !heap.empty()) {
    std::pop_heap(heap.begin(), heap.end(), later);
    const auto [q, t] = heap.back();
    heap.pop_back();
    // Gone, or changed since it was put on the heap (it is on it again with its new quality).
    if (w.tets[size_t(t)][0] < 0 || w.q[size_t(t)] != q)
      continue;
    tries--;
    made.clear();
    if (improve_tet(w, t, &made))
      for (int m : made)
        push(m);
  }
}

} // namespace

double
Msh3DTetSinQuality(const double P0[3], const double P1[3], const double P2[3], const double P3[3])
{
  const V3 e01 = sub(P1, P0), e02 = sub(P2, P0), e03 = sub(P3, P0);
  const V3 e12 = sub(P2, P1), e13 = sub(P3, P1), e23 = sub(P3, P2);
  const double v6 = dot(cross(e01, e02), e03);
  // Twice the area of the face opposite each node.
  const double A0 = norm(cross(e12, e13)), A1 = norm(cross(e02, e03));
  const double A2 = norm(cross(e01, e03)), A3 = norm(cross(e01, e02));
  if (!(A0 > 0 && A1 > 0 && A2 > 0 && A3 > 0))
    return -1;
  // The sine of the dihedral angle at an edge is 6V × length / (4 × area × area) of the two
  // faces on it, with the areas doubled here: v6 × length / (A × A).
  const double s[6] = {norm(e01) / (A2 * A3), norm(e02) / (A1 * A3), norm(e03) / (A1 * A2),
                       norm(e12) / (A0 * A3), norm(e13) / (A0 * A2), norm(e23) / (A0 * A1)};
  double least = s[0];
  for (double x : s)
    least = std::min(least, x);
  return v6 * least;
}

void
Msh3DTetDihedrals(const double P0[3],
                  const double P1[3],
                  const double P2[3],
                  const double P3[3],
                  double *lo,
                  double *hi)
{
  const double *P[4] = {P0, P1, P2, P3};
  *lo = 180;
  *hi = 0;
  for (const auto &e : TetEdges) {
    int k = 0, o[2];
    for (int i = 0; i < 4; i++)
      if (i != e[0] && i != e[1])
        o[k++] = i;
    V3 u = sub(P[e[1]], P[e[0]]);
    const double len = norm(u);
    for (double &c : u)
      c /= len;
    V3 a = sub(P[o[0]], P[e[0]]), b = sub(P[o[1]], P[e[0]]);
    const double da = dot(a, u), db = dot(b, u);
    for (int i = 0; i < 3; i++) {
      a[size_t(i)] -= da * u[size_t(i)];
      b[size_t(i)] -= db * u[size_t(i)];
    }
    const double c = std::clamp(dot(a, b) / (norm(a) * norm(b)), -1.0, 1.0);
    const double deg = std::acos(c) * 180.0 / kPi;
    *lo = std::min(*lo, deg);
    *hi = std::max(*hi, deg);
  }
}

int
Msh3DSliverRemoval(
    int num_nodes, int bdr_nodes, int *num_elems, int **elements, Msh3DSliverStats *stats)
{
  Msh3DRunState &run = msh3d_run_state();
  Work w;
  w.nodes = run.node_list;
  w.bdr_nodes = bdr_nodes;
  const int ne = *num_elems;
  w.tets.resize(size_t(ne));
  w.q.assign(size_t(ne), 0);
  std::vector<int> count(size_t(num_nodes), 0);
  for (int e = 0; e < ne; e++) {
    const int *t = *elements + 4 * size_t(e);
    w.tets[size_t(e)] = {t[0], t[1], t[2], t[3]};
    if (t[0] < 0)
      continue;
    for (int k = 0; k < 4; k++)
      count[size_t(t[k])]++;
  }
  // Only the poor tetrahedra are measured twice; the balls are made for every node, since a
  // reconnection reaches the neighbours of the poor ones.
  std::vector<int> poor;
  for (int e = 0; e < ne; e++) {
    const Tet &T = w.tets[size_t(e)];
    if (T[0] < 0)
      continue;
    w.q[size_t(e)] = w.quality(T[0], T[1], T[2], T[3]);
    if (w.q[size_t(e)] < kPoorSin)
      poor.push_back(e);
  }
  if (stats)
    dihedral_figures(w, &w.stats.min_dihedral_before, &w.stats.poor_before);
  w.ball.resize(size_t(num_nodes));
  for (int i = 0; i < num_nodes; i++)
    w.ball[size_t(i)].reserve(size_t(count[size_t(i)]) + 4);
  for (int e = 0; e < ne; e++) {
    const Tet &T = w.tets[size_t(e)];
    if (T[0] < 0)
      continue;
    for (int v : T)
      w.ball[size_t(v)].push_back(e);
  }
  improve_rounds(w, poor, kPoorSin, kRounds);
  // Then the worst by radius ratio: the same reconnections and moves, raising the least radius
  // ratio of those they replace and making no tetrahedron with a dihedral angle below 20 degrees
  // (or above 160), nor below the least of the mesh, unless one as poor goes. First rounds over
  // those below kPoorRatio, as over the slivers; then the worst first, as many times as rounds
  // over the worst hundredth of the mesh would take, or over those below kPoorRatio when they
  // are more.
  w.by_ratio = true;
  poor.clear();
  long live = 0;
  double least = 1;
  for (size_t e = 0; e < w.tets.size(); e++) {
    const Tet &T = w.tets[e];
    if (T[0] < 0)
      continue;
    double sin_q;
    w.q[e] = ratio_quality(w.x(T[0]), w.x(T[1]), w.x(T[2]), w.x(T[3]), &sin_q);
    least = std::min(least, sin_q);
    live++;
    if (w.q[e] < kPoorRatio)
      poor.push_back(int(e));
  }
  w.keep_sin = std::max(kKeepSin, least);
  const long below = long(poor.size());
  improve_rounds(w, poor, kPoorRatio, kRatioRounds);
  improve_worst(w, kRatioRounds * std::max(live / 100, below));
  // Back into the caller's array; tetrahedra made past its end are appended.
  const int total = int(w.tets.size());
  if (total > run.num_elem_alloced) {
    *elements = static_cast<int *>(utl_realloc(*elements, sizeof(int) * 4 * size_t(total)));
    run.num_elem_alloced = total;
  }
  for (int e = 0; e < total; e++)
    for (int k = 0; k < 4; k++)
      (*elements)[4 * size_t(e) + size_t(k)] = w.tets[size_t(e)][size_t(k)];
  *num_elems = total;
  if (stats) {
    dihedral_figures(w, &w.stats.min_dihedral_after, &w.stats.poor_after);
    *stats = w.stats;
  }
  return 1;
}
