// Element extraction from a residual cavity: tetrahedra cut off at convex vertices, at convex
// edges, or over a face with a new node, and the front updates that go with them.
#include "Msh3D/kelvo_elem_ext3d.h"

#include "Msh3D/kelvo_cavity_int.h"
#include "Msh3D/kelvo_front_update.h"
#include "Utl/utl_mm.h"

#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <initializer_list>

namespace {

// Each pass makes any number of vertex cuts but at most one edge or face cut, so this also caps
// the edge and face cuts of one call at 1000.
constexpr int kPassLimit = 1000;
// Number of trial heights over a face: level k puts the node at the full height divided by k, so
// the trials run from the full height down to a fifth of it.
constexpr int kFaceLevels = 5;

// CheckCase1 and CheckCase2 read this instead of taking a parameter. A loop over front faces must
// therefore set it from the current face's area before calling them, or they judge by the previous
// face's size.
double tol = 0.0; // coplanarity tolerance of the face being tested against

void
vsub(const double *a, const double *b, double *c)
{
  for (int k = 0; k < 3; k++)
    c[k] = a[k] - b[k];
}
// The output must not share storage with a or b: c[0] is written before a[0] and b[0] are last
// read.
void
vcross(const double *a, const double *b, double *c)
{
  c[0] = a[1] * b[2] - a[2] * b[1];
  c[1] = a[2] * b[0] - a[0] * b[2];
  c[2] = a[0] * b[1] - a[1] * b[0];
}
double
vdot(const double *a, const double *b)
{
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}
double
vlen(const double *a)
{
  return std::sqrt(vdot(a, a));
}

const double *
P(Msh3DBdryNodeList nl, int v)
{
  return nl[v].coord;
}

bool
has(Msh3DBdryFace f, int v)
{
  return f->verts[0] == v || f->verts[1] == v || f->verts[2] == v;
}

// True when (p, q) is an edge of f in this direction.
bool
directed_edge(Msh3DBdryFace f, int p, int q)
{
  for (int k = 0; k < 3; k++)
    if (f->verts[k] == p && f->verts[(k + 1) % 3] == q)
      return true;
  return false;
}

// The first vertex of f that is neither a nor b, which is the opposite vertex when (a, b) is an
// edge of f. It gives −1 when f has no other vertex.
int
third(Msh3DBdryFace f, int a, int b)
{
  for (int k = 0; k < 3; k++)
    if (f->verts[k] != a && f->verts[k] != b)
      return f->verts[k];
  return -1;
}

// A scratch face record with the geometry the tests read.
void
scratch_face(Msh3DBdryNodeList nl, int a, int b, int c, Msh3DBdryFaceRec *f)
{
  *f = Msh3DBdryFaceRec{};
  f->verts[0] = a;
  f->verts[1] = b;
  f->verts[2] = c;
  vsub(P(nl, b), P(nl, a), f->r);
  vsub(P(nl, c), P(nl, a), f->s);
  vcross(f->r, f->s, f->r_x_s);
  // Plane constant: r_x_s · x − rs_dot_v1 is twice the area times the signed distance of x from
  // the plane, positive on the side r_x_s points to.
  f->rs_dot_v1 = vdot(f->r_x_s, P(nl, a));
  f->area = vlen(f->r_x_s) / 2;
  Msh3DFaceUnitNormal(f, P(nl, a));
  for (int k = 0; k < 3; k++) {
    f->center[k] = (P(nl, a)[k] + P(nl, b)[k] + P(nl, c)[k]) / 3;
    f->min[k] = std::fmin(P(nl, a)[k], std::fmin(P(nl, b)[k], P(nl, c)[k]));
    f->max[k] = std::fmax(P(nl, a)[k], std::fmax(P(nl, b)[k], P(nl, c)[k]));
  }
}

// Boxes that merely touch count as meeting, so a face sharing just a node or a border with the
// region still gets the exact tests.
bool
boxes_meet(Msh3DBdryFace f, const double lo[3], const double hi[3])
{
  for (int k = 0; k < 3; k++)
    if (f->max[k] < lo[k] || f->min[k] > hi[k])
      return false;
  return true;
}

// Six times the signed volume of (a, b, c, d).
double
vol6(Msh3DBdryNodeList nl, int a, int b, int c, int d)
{
  // Positive when d lies on the side that (b − a) × (c − a) points to. For the origin and the unit
  // points on x, y and z it gives 1, for a volume of 1/6.
  double r[3], s[3], t[3], n[3];
  vsub(P(nl, b), P(nl, a), r);
  vsub(P(nl, c), P(nl, a), s);
  vsub(P(nl, d), P(nl, a), t);
  vcross(r, s, n);
  return vdot(n, t);
}

Msh3DBdryFace
new_face(Msh3DBdryNodeList nl, int a, int b, int c)
{
  Msh3DBdryFace f = Msh3DPushBdryFace(nl, a, b, c, 0, 1);
  f->rgn[0] = f->rgn[1] = -1;
  kelvo_cavity::link_adj(a, f);
  kelvo_cavity::link_adj(b, f);
  kelvo_cavity::link_adj(c, f);
  return f;
}

// The face leaves its nodes' lists and the front.
void
drop_face(Msh3DBdryFace f)
{
  for (int k = 0; k < 3; k++)
    kelvo_cavity::unlink_adj(f->verts[k], f);
  // The slot is cleared and the nodes unlinked while the record is still valid; the delete has to
  // come last because both steps read f.
  kelvo_cavity::clear_slot(f);
  Msh3DBdryDelete(f);
}

// The element (a, b, c, x), appended through a face record of the C library's allocator.
void
append_elem(int *nelems, int **elems, int a, int b, int c, int x)
{
  auto *rec = static_cast<Msh3DBdryFaceRec *>(std::malloc(sizeof(Msh3DBdryFaceRec)));
  if (!rec)
    return;
  // Msh3DAddElem reads nothing of the record but its three vertices, so the other fields can stay
  // unset.
  rec->verts[0] = a;
  rec->verts[1] = b;
  rec->verts[2] = c;
  Msh3DAddElem(nelems, elems, rec, x);
  std::free(rec);
}

int
front_faces()
{
  int n = 0;
  for (Msh3DBdryFace f = msh3d_run_state().bdry_stack; f; f = f->next)
    n++;
  return n;
}

int
VValid(int /*v*/, Msh3DAdjFace /*adj*/)
{
  return 1;
}

// Testing one edge is enough at a vertex with three faces: the sign EConvex looks at is that of
// the triple product of the three edge directions at v, which is the same for each of the edges.
// The search starts at adj->next so that f1 is not paired with itself.
int
VConvex(int v, Msh3DAdjFace adj, Msh3DBdryNodeList nl)
{
  Msh3DBdryFace f1 = adj->face;
  int vj = -1;
  for (int k = 0; k < 3; k++)
    if (f1->verts[k] == v)
      vj = f1->verts[(k + 1) % 3];
  for (Msh3DAdjFace a = adj->next; a; a = a->next)
    if (has(a->face, vj))
      return EConvex(v, vj, f1, a->face, nl);
  return 0;
}

void
InsNewNodeFindNode(Msh3DBdryFace g, int debug, double node[3])
{
  // e is the side of the equilateral triangle with the face's area, and h is about 0.9 e. An area
  // of 1.732 gives e = 2 and h ≈ 1.80, so level 5 places the node about 0.36 above the centre.
  double e = std::sqrt(4.0 * g->area / 1.7320508075688772);
  double h = e * 3.605551275463989 / 4.0;
  double l = vlen(g->r_x_s);
  for (int k = 0; k < 3; k++)
    node[k] = g->center[k] + (l > 0 ? (h / debug) * g->r_x_s[k] / l : 0.0);
}

// Finds the neighbour across the edge (fid, sid) by intersecting the two nodes' face lists. The
// first shared face other than face decides: it is returned if its third vertex lies on or in
// front of face's plane, and otherwise the result is null without looking further.
Msh3DBdryFace
InsNewNodeFindFace(Msh3DBdryFace face, Msh3DBdryNodeList nl, int fid, int sid)
{
  for (Msh3DAdjFace f = nl[fid].faces; f; f = f->next) {
    if (f->face == face)
      continue;
    for (Msh3DAdjFace s = nl[sid].faces; s; s = s->next) {
      if (s->face != f->face)
        continue;
      int t = third(f->face, fid, sid);
      double d[3];
      vsub(P(nl, t), face->center, d);
      return vdot(d, face->r_x_s) >= 0 ? f->face : nullptr;
    }
  }
  return nullptr;
}

// Averages the face's own ideal point with those of the neighbours that rise on its front side, so
// in a corner the node suits several faces at once. With one such neighbour the node is the
// midpoint of two points. The result is 1 only if the average still lies strictly in front of
// face.
int
InsNewNode(Msh3DBdryFace face, Msh3DBdryNodeList nl, int *n, int debug, int *a)
{
  double sum[3], p[3];
  InsNewNodeFindNode(face, debug, sum);
  int count = 1;
  for (int k = 0; k < 3; k++) {
    Msh3DBdryFace g = InsNewNodeFindFace(face, nl, face->verts[k], face->verts[(k + 1) % 3]);
    if (!g)
      continue;
    InsNewNodeFindNode(g, debug, p);
    for (int c = 0; c < 3; c++)
      sum[c] += p[c];
    count++;
  }
  // *a is 1 until the first trial opens a slot and 2 afterwards. Later trials overwrite that same
  // slot, so a whole search raises the node counters once.
  if (*a == 1) {
    *a = 2;
    (*n)++;
    msh3d_run_state().nintnode++;
  }
  Msh3DBdryNodeRec &rec = nl[*n - 1];
  for (int c = 0; c < 3; c++)
    rec.coord[c] = sum[c] / count;
  rec.active_flag = 1;
  rec.faces = nullptr;
  rec.ifaces = nullptr;
  rec.elems = nullptr;
  rec.real_id = msh3d_run_state().int_offset + *n - 1;
  double d[3];
  vsub(rec.coord, face->center, d);
  return vdot(d, face->r_x_s) > 0 ? 1 : 0;
}

int
CheckEdgeValidity(Msh3DBdryNodeList nl, int vi, int vj, int v1, int v2)
{
  // vi, vj: the new edge (C, D); v1, v2: the edge (A, B) it replaces.
  double lo[3], hi[3];
  const int pts[4] = {vi, vj, v1, v2};
  for (int k = 0; k < 3; k++) {
    lo[k] = hi[k] = P(nl, vi)[k];
    for (int p : pts) {
      lo[k] = std::fmin(lo[k], P(nl, p)[k]);
      hi[k] = std::fmax(hi[k], P(nl, p)[k]);
    }
  }
  const double tol_factor = msh3d_run_state().tol_factor;
  for (Msh3DBdryFace g = msh3d_run_state().bdry_stack; g; g = g->next) {
    if (!boxes_meet(g, lo, hi))
      continue;
    tol = g->area * tol_factor;
    // The results steer what follows: 0 rejects the edge and 1 skips this face. With 2 the segment
    // meets the face's plane only at the shared node, so just the face tests remain. With 3 no
    // node is shared and the general crossing test is needed first.
    int t = CheckCase1(g, nl, vi, vj);
    if (t == 0)
      return 0;
    if (t == 1)
      continue;
    if (t == 3 && !CheckCase2(g, nl, vi, vj))
      return 0;
    // These are the two faces Msh3DCrt2FDelE would create, with the same vertex order. Testing the
    // front face's edges against them catches a face that pokes through without being hit by the
    // new edge.
    Msh3DBdryFaceRec s1, s2;
    scratch_face(nl, v1, vj, vi, &s1);
    scratch_face(nl, v2, vi, vj, &s2);
    for (int k = 0; k < 3; k++) {
      int a = g->verts[k], b = g->verts[(k + 1) % 3];
      if (!CheckCase2(&s1, nl, a, b) || !CheckCase2(&s2, nl, a, b))
        return 0;
    }
  }
  return 1;
}

int
CheckFaceValidity(Msh3DBdryNodeList nl, Msh3DBdryFace face, int node, int /*debug*/)
{
  double lo[3], hi[3];
  for (int k = 0; k < 3; k++) {
    lo[k] = std::fmin(face->min[k], P(nl, node)[k]);
    hi[k] = std::fmax(face->max[k], P(nl, node)[k]);
  }
  const double tol_factor = msh3d_run_state().tol_factor;
  for (Msh3DBdryFace g = msh3d_run_state().bdry_stack; g; g = g->next) {
    if (g == face || !boxes_meet(g, lo, hi))
      continue;
    tol = g->area * tol_factor;
    // First direction: the three new edges from the node to the base corners against the front
    // face g.
    for (int r = 0; r < 3; r++) {
      int w = face->verts[r];
      if (directed_edge(g, node, w))
        continue;
      int t = CheckCase1(g, nl, node, w);
      if (t == 0)
        return 0;
      if (t != 1 && !CheckCase2(g, nl, node, w))
        return 0;
    }
    // Second direction: the edges of g against the three side faces that would be created. tol
    // still holds the value taken from g here.
    for (int r = 0; r < 3; r++) {
      Msh3DBdryFaceRec s;
      scratch_face(nl, face->verts[r], face->verts[(r + 1) % 3], node, &s);
      for (int k = 0; k < 3; k++) {
        int a = g->verts[k], b = g->verts[(k + 1) % 3];
        if (directed_edge(&s, a, b))
          continue;
        int t = CheckCase1(&s, nl, a, b);
        if (t == 0)
          return 0;
        if (t != 1 && !CheckCase2(&s, nl, a, b))
          return 0;
      }
    }
    if (!CheckCase3(g, face, nl, node))
      return 0;
  }
  return 1;
}

int
EValid(int v1, int v2, Msh3DBdryFace f1, Msh3DBdryFace f2, Msh3DBdryNodeList nl)
{
  // C == D means both faces have the same three nodes, so there is no new edge to draw.
  int C = third(f1, v1, v2), D = third(f2, v1, v2);
  if (C < 0 || D < 0 || C == D)
    return 0;
  return CheckEdgeValidity(nl, C, D, v1, v2) != 0;
}

int
FValid(int v1, Msh3DBdryFace f1, Msh3DBdryNodeList nl, int debug)
{
  return CheckFaceValidity(nl, f1, v1, debug);
}

} // namespace

int
EConvex(int vi, int vj, Msh3DBdryFace f1, Msh3DBdryFace f2, Msh3DBdryNodeList nl)
{
  double c[3], d[3];
  // With r_x_s pointing into the cavity, the cross product of the normals runs against the edge
  // when it is convex. Edge (0,0,0)–(1,0,0) with normals z for f1 and y for f2 gives x = −1, and
  // with an f1 area of 0.5 the limit is −0.00005, so the result is 1. Coplanar faces give 0 and
  // are refused.
  vcross(f1->r_x_s, f2->r_x_s, c);
  vsub(P(nl, vj), P(nl, vi), d);
  double x = vdot(c, d);
  double t = f1->area * 0.0001;
  return x <= -t ? 1 : 0;
}

int
CheckCase1(Msh3DBdryFace F, Msh3DBdryNodeList nl, int a, int b)
{
  int k1 = -1;
  for (int k = 0; k < 3 && k1 < 0; k++)
    if (F->verts[k] == a || F->verts[k] == b)
      k1 = k;
  if (k1 < 0)
    return 3;
  // c1 is the shared node and c0 the other end of the segment. If both ends belong to F, t runs
  // along an edge of F, one cross product below vanishes and the result is 1.
  int c1 = F->verts[k1], c0 = c1 == a ? b : a;
  int c2 = F->verts[(k1 + 1) % 3], c3 = F->verts[(k1 + 2) % 3];
  if (!(std::fabs(vdot(F->r_x_s, P(nl, c0)) - F->rs_dot_v1) < tol))
    return 2;
  double r[3], s[3], t[3], sxt[3], rxt[3], rxs[3];
  vsub(P(nl, c2), P(nl, c1), r);
  vsub(P(nl, c3), P(nl, c1), s);
  vsub(P(nl, c0), P(nl, c1), t);
  vcross(s, t, sxt);
  vcross(r, t, rxt);
  vcross(r, s, rxs);
  // In the plane, the segment enters the face only if t lies between r and s. For r = (1,0,0), s =
  // (0,1,0), t = (1,1,0) the product is −1 and the next test gives 1, so it cuts. For t =
  // (−1,−1,0) the product is also −1, but the next test gives −1: t points away from the face and
  // is clear.
  if (vdot(sxt, rxt) >= -tol)
    return 1;
  return vdot(rxt, rxs) < -tol ? 1 : 0;
}

int
CheckCase2(Msh3DBdryFace F, Msh3DBdryNodeList nl, int a, int b)
{
  double d1 = vdot(F->r_x_s, P(nl, a)) - F->rs_dot_v1;
  double d2 = vdot(F->r_x_s, P(nl, b)) - F->rs_dot_v1;
  // A segment that touches the plane at one end does not cross it, whatever the tolerance.
  if (d1 * d2 > -tol || d1 * d2 == 0.0)
    return 1;
  const double tf = msh3d_run_state().tol_factor;
  double d[3], w0[3], sd[3], rd[3];
  vsub(P(nl, b), P(nl, a), d);
  vsub(P(nl, a), P(nl, F->verts[0]), w0);
  vcross(F->s, d, sd);
  vcross(F->r, d, rd);
  // u, v and w are the barycentric weights of the point where the segment meets the plane. The
  // denominators are not zero because the ends lie on opposite sides. A segment from (0.25, 0.25,
  // −1) to (0.25, 0.25, 1) through the triangle (0,0), (1,0), (0,1) gives 0.25, 0.25 and 0.5, so
  // it crosses.
  double u = vdot(sd, w0) / vdot(sd, F->r);
  double v = vdot(rd, w0) / vdot(rd, F->s);
  double w = 1 - u - v;
  for (double x : {u, v, w})
    if (x > 1 + tf || x < -tf)
      return 1;
  return 0;
}

int
CheckCase3(Msh3DBdryFace F, Msh3DBdryFace B, Msh3DBdryNodeList nl, int node)
{
  // Neighbours that InsNewNode counts into the average are exempt, since the node is meant to sit
  // near them.
  for (int k = 0; k < 3; k++)
    if (InsNewNodeFindFace(B, nl, B->verts[k], B->verts[(k + 1) % 3]) == F)
      return 1;
  double e = std::sqrt(4.0 * F->area / 1.7320508075688772);
  double a = e * 3.605551275463989 / 4.0 / 10.0;
  double l = vlen(F->r_x_s);
  if (!(l > 0))
    return 1;
  double d[3];
  vsub(P(nl, node), F->center, d);
  double h = vdot(d, F->r_x_s) / l;
  if (std::fabs(h) > a)
    return 1;
  double p[3];
  // p is the foot of the node on F's plane; the signs of its barycentric weights tell whether it
  // falls inside F, beyond an edge or beyond a corner.
  for (int k = 0; k < 3; k++)
    p[k] = P(nl, node)[k] - h * F->r_x_s[k] / l;
  const double *c1 = P(nl, F->verts[0]), *c2 = P(nl, F->verts[1]), *c3 = P(nl, F->verts[2]);
  auto coord = [&](const double *x, const double *y) {
    double u[3], v[3], n[3];
    vsub(x, p, u);
    vsub(y, p, v);
    vcross(u, v, n);
    double m = vlen(n) / (2 * F->area);
    return vdot(n, F->r_x_s) >= 0 ? m : -m;
  };
  double l1 = coord(c2, c3), l2 = coord(c3, c1), l3 = 1 - l1 - l2;
  int neg = (l1 < 0) + (l2 < 0) + (l3 < 0);
  if (neg == 1) {
    const double *ea = l1 < 0 ? c2 : l2 < 0 ? c3 : c1;
    const double *eb = l1 < 0 ? c3 : l2 < 0 ? c1 : c2;
    double lam = l1 < 0 ? l1 : l2 < 0 ? l2 : l3, ed[3];
    vsub(eb, ea, ed);
    // Twice the area times the weight, divided by the edge length, is the foot's distance from
    // that edge. In the triangle (0,0), (1,0), (0,1) the foot (0.5, −0.2) has weight −0.2, hence
    // distance 0.2; the limit there is about 0.097, so the node is far enough away.
    return 2 * F->area * std::fabs(lam) / vlen(ed) > a ? 1 : 0;
  }
  if (neg == 2) {
    const double *corner = l3 >= 0 ? c3 : l2 >= 0 ? c2 : c1;
    double dc[3];
    vsub(P(nl, node), corner, dc);
    return vlen(dc) > a ? 1 : 0;
  }
  return 0;
}

// A and B keep the order in which the first face runs on from vertex i, and C is the vertex of the
// second face that is not on the first. The caller's element orientation relies on this order.
int
ExtractVert(int nnodes, Msh3DBdryNodeList nl, int *v1, int *v2, int *v3)
{
  for (int i = 0; i < nnodes; i++) {
    if (nl[i].active_flag == 0 || nl[i].active_flag == 2)
      continue;
    int count = 0;
    for (Msh3DAdjFace a = nl[i].faces; a; a = a->next)
      count++;
    if (count != 3 || !VConvex(i, nl[i].faces, nl) || !VValid(i, nl[i].faces))
      continue;
    Msh3DBdryFace f = nl[i].faces->face, g = nl[i].faces->next->face;
    int k = f->verts[0] == i ? 0 : f->verts[1] == i ? 1 : 2;
    int A = f->verts[(k + 1) % 3], B = f->verts[(k + 2) % 3];
    int C = -1;
    for (int j = 0; j < 3; j++)
      if (g->verts[j] != i && g->verts[j] != A && g->verts[j] != B)
        C = g->verts[j];
    if (C < 0)
      continue;
    *v1 = A;
    *v2 = B;
    *v3 = C;
    return i;
  }
  return -1;
}

int
ExtractEdge(Msh3DBdryNodeList nl, Msh3DBdryFace *f1, Msh3DBdryFace *f2, int *v1, int *v2)
{
  for (Msh3DBdryFace a = msh3d_run_state().bdry_stack; a; a = a->next)
    for (int k = 0; k < 3; k++) {
      int vi = a->verts[k], vj = a->verts[(k + 1) % 3];
      // Neighbouring faces run their common edge in opposite directions, so this takes each edge
      // from one side only. Face (4, 7, 2) offers 4→7 and 2→4, while 7→2 is left to the neighbour
      // that runs it as 2→7.
      if (!(vi < vj))
        continue;
      Msh3DBdryFace b = nullptr;
      for (Msh3DAdjFace adj = nl[vi].faces; adj && !b; adj = adj->next)
        if (directed_edge(adj->face, vj, vi))
          b = adj->face;
      if (!b || !EConvex(vi, vj, a, b, nl) || !EValid(vi, vj, a, b, nl))
        continue;
      *f1 = a;
      *f2 = b;
      *v1 = vi;
      *v2 = vj;
      return 1;
    }
  return 0;
}

int
ExtractFace(Msh3DBdryNodeList nl, Msh3DBdryFace *f1, int *v1, int *num_nodes)
{
  // Shared by every trial of this call, so that all faces and heights reuse one node slot. The
  // table needs room for that slot beforehand, because InsNewNode writes to it without checking.
  int alloc = 1;
  for (Msh3DBdryFace f = msh3d_run_state().bdry_stack; f; f = f->next)
    for (int k = 1; k <= kFaceLevels; k++)
      if (InsNewNode(f, nl, num_nodes, k, &alloc) && FValid(*num_nodes - 1, f, nl, k)) {
        *f1 = f;
        *v1 = *num_nodes - 1;
        return 1;
      }
  // No position fits: the slot opened for the trials goes back.
  if (alloc == 2) {
    (*num_nodes)--;
    msh3d_run_state().nintnode--;
  }
  return 0;
}

Msh3DBdryFace
Msh3DCrt1FDelV(Msh3DBdryNodeList nl, int v, int v1, int v2, int v3)
{
  // The limit is checked before anything is dropped, so a null result leaves the front as it was.
  int count = 0;
  for (Msh3DAdjFace a = nl[v].faces; a; a = a->next)
    if (++count > 4)
      return nullptr;
  // The faces at v leave every list, v's own included, so that no list names a dead face.
  while (nl[v].faces)
    drop_face(nl[v].faces->face);
  nl[v].active_flag = 0;
  Msh3DRunState &run = msh3d_run_state();
  // One face left means the front was a single tetrahedron: that face already closes the element,
  // and pushing its counterpart would leave two faces back to back.
  if (run.bdry_stack && !run.bdry_stack->next)
    return run.bdry_stack;
  return new_face(nl, v1, v2, v3);
}

Msh3DBdryFace
Msh3DCrt2FDelE(Msh3DBdryNodeList nl, Msh3DBdryFace f1, Msh3DBdryFace f2, int v1, int v2)
{
  int C = third(f1, v1, v2), D = third(f2, v1, v2);
  // The new faces are pushed before the old ones are deleted, so f1 and f2 stay readable until
  // then. The vertex order (v1, D, C) lets the caller form the element (v1, C, D, v2).
  Msh3DBdryFace first = new_face(nl, v1, D, C);
  new_face(nl, v2, C, D);
  drop_face(f1);
  drop_face(f2);
  return first;
}

Msh3DBdryFace
Msh3DCrt3FDelF(Msh3DBdryNodeList nl, Msh3DBdryFace f1, int node_indx, int *ni_indx)
{
  int A = f1->verts[0], B = f1->verts[1], C = f1->verts[2];
  Msh3DBdryFace first = new_face(nl, A, B, node_indx);
  new_face(nl, B, C, node_indx);
  new_face(nl, C, A, node_indx);
  drop_face(f1);
  *ni_indx = C;
  return first;
}

int
Msh3DDecomPoly(int *nnodes, int *nelems, int **elems, int /*gdb*/)
{
  Msh3DRunState &run = msh3d_run_state();
  for (int pass = 0; pass < kPassLimit && run.bdry_stack; pass++) {
    for (;;) {
      int A, B, C;
      // Read again for each cut, since the node table may have moved when it grew in an earlier
      // pass.
      Msh3DBdryNodeList nl = run.node_list;
      int X = ExtractVert(*nnodes, nl, &A, &B, &C);
      if (X < 0)
        break;
      // The element is (A, C, B, X): the new face (A, B, C) turned towards X. An element that
      // would not be positive is refused before the front is touched.
      if (!(vol6(nl, A, C, B, X) > 0))
        return 0;
      // Must be counted before the update, which removes three of the faces. Four faces mean that
      // this cut finishes the cavity.
      bool last = front_faces() == 4;
      Msh3DBdryFace F = Msh3DCrt1FDelV(nl, X, A, B, C);
      if (!F)
        return 0;
      if (last) {
        // The one face left already points into the element.
        append_elem(nelems, elems, F->verts[0], F->verts[1], F->verts[2], X);
        drop_face(F);
        break;
      }
      append_elem(nelems, elems, F->verts[0], F->verts[2], F->verts[1], X);
      if (!run.bdry_stack)
        break;
    }
    if (!run.bdry_stack)
      break;
    Msh3DBdryFace f1, f2;
    int A, B;
    if (ExtractEdge(run.node_list, &f1, &f2, &A, &B)) {
      int C = third(f1, A, B), D = third(f2, A, B);
      // C lies on f1 and D on f2, so this is the volume of the very element appended below.
      // Checking it here keeps a refused cut from altering the front.
      if (!(vol6(run.node_list, A, C, D, B) > 0))
        return 0;
      Msh3DBdryFace F = Msh3DCrt2FDelE(run.node_list, f1, f2, A, B);
      append_elem(nelems, elems, F->verts[0], F->verts[2], F->verts[1], B);
      continue;
    }
    // Growing comes before ExtractFace because the trial node goes straight into the table. With
    // 99 nodes and room for 100 it already grows. The call may move the table, so older pointers
    // into it must not be used afterwards.
    if (*nnodes + 1 >= run.node_alloc) {
      run.node_alloc = msh3d_grown_room(run.node_alloc, run.node_quantum);
      run.node_list = static_cast<Msh3DBdryNodeRec *>(utl_realloc(
          run.node_list, sizeof(Msh3DBdryNodeRec) * static_cast<size_t>(run.node_alloc)));
    }
    int node;
    // No cut of any kind is possible. Elements appended so far stay in the array, and the faces
    // left stay on the front.
    if (!ExtractFace(run.node_list, &f1, &node, nnodes))
      return 0;
    int ni;
    Msh3DBdryFace F = Msh3DCrt3FDelF(run.node_list, f1, node, &ni);
    // The returned face is (A, B, node) and ni is the third base corner, so the element is (A,
    // node, B, C). Its sign matches that of (A, B, C, node), which is positive because InsNewNode
    // accepts only nodes in front of the face.
    append_elem(nelems, elems, F->verts[0], F->verts[2], F->verts[1], ni);
  }
  // Faces still on the front after the last pass mean the cavity was not filled.
  return run.bdry_stack ? 0 : 1;
}
