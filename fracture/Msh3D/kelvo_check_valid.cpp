// Ideal points of a front face and the validity tests of a candidate node against the front,
// the range tree and the octree box.
#include "Msh3D/kelvo_check_valid.h"

#include "Msh3D/kelvo_bdry_oct3d.h"
#include "Msh3D/kelvo_intersect.h"
#include "Msh3D/kelvo_range_tree.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// Side of the equilateral triangle of a given area, and the height of the regular tetrahedron
// on it; the constants are the roots of 3 and 13 to ten decimals.
constexpr double kSqrt3 = 1.7320508076;
constexpr double kSqrt13 = 3.6055512755;
constexpr double kMinArea = 1e-9;

double
ideal_height(double area)
{
  double h = std::sqrt(4.0 * area / kSqrt3);
  return h * kSqrt13 / 4.0;
}

double
dot(const double a[3], const double b[3])
{
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

void
cross(const double a[3], const double b[3], double out[3])
{
  out[0] = a[1] * b[2] - a[2] * b[1];
  out[1] = a[2] * b[0] - a[0] * b[2];
  out[2] = a[0] * b[1] - a[1] * b[0];
}

void
sub(const double a[3], const double b[3], double out[3])
{
  for (int k = 0; k < 3; k++)
    out[k] = a[k] - b[k];
}

double
len(const double a[3])
{
  return std::sqrt(dot(a, a));
}

// Area of the triangle (p, q, r): |(q − p) × (r − p)| / 2.
double
tri_area(const double p[3], const double q[3], const double r[3])
{
  double u[3], v[3], n[3];
  sub(q, p, u);
  sub(r, p, v);
  cross(u, v, n);
  return len(n) / 2.0;
}

// centre + dist × unit normal; the centre alone when the face has no normal.
void
offset_point(Msh3DBdryFace face, double dist, double node[3])
{
  double l = len(face->r_x_s);
  for (int k = 0; k < 3; k++)
    node[k] = face->center[k] + (l > 0.0 ? dist * face->r_x_s[k] / l : 0.0);
}

bool
boxes_meet(const double amin[3], const double amax[3], const double bmin[3], const double bmax[3])
{
  return !((amax[0] < bmin[0]) | (bmax[0] < amin[0]) | (amax[1] < bmin[1]) | (bmax[1] < amin[1]) |
           (amax[2] < bmin[2]) | (bmax[2] < amin[2]));
}

// Signed barycentric weight of Q against the edge (p, q): the area of (p, q, Q) over the face
// area, positive when that triangle turns like the face.
double
weight(const double p[3], const double q[3], const double Q[3], Msh3DBdryFace face)
{
  double u[3], v[3], n[3];
  sub(p, Q, u);
  sub(q, Q, v);
  cross(u, v, n);
  double w = len(n) / 2.0 / face->area;
  return dot(n, face->r_x_s) > 0.0 ? w : -w;
}

// How far ahead the crossing tests fetch the table slots of the faces found, their records
// and their corners.
constexpr int kAheadSlot = 12;
constexpr int kAheadRecord = 6;
constexpr int kAheadCorners = 3;

void
prefetch_slot(int id)
{
  const Msh3DRunState &run = msh3d_run_state();
  if (id >= 0 && id < run.adtreeindx && id < run.adtreesize)
    __builtin_prefetch(run.adtreehash + id);
}

// The fields the tests read, from the vertices to the centre, lie together in the record.
void
prefetch_face(Msh3DBdryFace g)
{
  if (!g)
    return;
  const char *first = reinterpret_cast<const char *>(g->verts);
  const char *last = reinterpret_cast<const char *>(g->center + 3) - 1;
  for (const char *p = first; p < last; p += 64)
    __builtin_prefetch(p);
  __builtin_prefetch(last);
}

void
prefetch_corners(Msh3DBdryFace g, Msh3DBdryNodeList node_list)
{
  if (!g)
    return;
  for (int k = 0; k < 3; k++)
    __builtin_prefetch(node_list[g->verts[k]].coord);
}

// Calls f(i, adj) for the entries of the faces lists of the first Lists vertices of face, until
// f returns false (then false). The lists are walked side by side: each step waits for records
// somewhere in memory, and the walks wait together instead of one after the other.
template <int Lists, class F>
bool
each_vertex_face(Msh3DBdryFace face, Msh3DBdryNodeList node_list, F f)
{
  Msh3DAdjFace at[Lists];
  for (int i = 0; i < Lists; i++)
    at[i] = node_list[face->verts[i]].faces;
  for (bool more = true; more;) {
    more = false;
    for (int i = 0; i < Lists; i++) {
      Msh3DAdjFace adj = at[i];
      if (!adj)
        continue;
      at[i] = adj->next;
      more = true;
      if (!f(i, adj))
        return false;
    }
  }
  return true;
}

// Whether g has the edge from face's corner i to the next one, either way round; then its third
// vertex, and whether it runs the edge the way face does.
bool
on_edge(Msh3DBdryFace face, int i, Msh3DBdryFace g, int *third, bool *same_way)
{
  const int va = face->verts[i], vb = face->verts[i == 2 ? 0 : i + 1];
  const int *v = g->verts;
  *third = -1;
  for (int s = 0; s < 3; s++)
    if (v[s] == va && (v[(s + 1) % 3] == vb || v[(s + 2) % 3] == vb)) {
      *same_way = v[(s + 1) % 3] == vb;
      *third = *same_way ? v[(s + 2) % 3] : v[(s + 1) % 3];
    }
  return *third >= 0;
}

// The corner test for the front face g met at face's corner i: false when g lies on the edge
// from that corner and its third vertex shows the node.
bool
corner_clear(Msh3DBdryFace face, Msh3DBdryNodeList node_list, int node_indx, int i, Msh3DBdryFace g)
{
  int third;
  bool same_way;
  if (g == face || !on_edge(face, i, g, &third, &same_way) || third == node_indx)
    return true;
  const double *O = node_list[face->verts[i == 0 ? 2 : i - 1]].coord;
  const double *V = node_list[third].coord;
  if (V[0] == O[0] && V[1] == O[1] && V[2] == O[2])
    return true;
  return !msh3d::PtInsideElement(face, node_indx, V);
}

// The wedge test for the front face g met at face's corner i, for a node in front of face.
bool
wedge_clear(Msh3DBdryFace face, Msh3DBdryNodeList node_list, int node_indx, int i, Msh3DBdryFace g)
{
  int third;
  bool same_way;
  if (g == face || !on_edge(face, i, g, &third, &same_way))
    return true;
  if (third == node_indx) {
    // The face (vb, va, N) is the new side face's mate and closes with it; the face (va, vb, N)
    // is that side face itself, with its element already on this side.
    return !same_way;
  }
  const int *fv = face->verts;
  const double *A = node_list[fv[i]].coord, *B = node_list[fv[(i + 1) % 3]].coord,
               *C = node_list[fv[(i + 2) % 3]].coord, *N = node_list[node_indx].coord;
  const double *G = node_list[third].coord;
  // Only a face that rises on the normal side of face can lie between it and N, whose angle
  // about the edge is below a half turn.
  if (msh3d::GeoOrientSign(A, B, C, G) <= 0)
    return true;
  const int c_side = msh3d::GeoOrientSign(A, B, G, C);
  const int node_side = msh3d::GeoOrientSign(A, B, G, N);
  return !(c_side != 0 && node_side == -c_side);
}

bool
in_front(Msh3DBdryFace face, Msh3DBdryNodeList node_list, int node_indx)
{
  const int *fv = face->verts;
  return msh3d::GeoOrientSign(node_list[fv[0]].coord, node_list[fv[1]].coord,
                              node_list[fv[2]].coord, node_list[node_indx].coord) > 0;
}

} // namespace

void
Msh3DTreeNode(Msh3DBdryFace face, int debug, double node[3])
{
  double tree_center[3];
  int tree_level = 0;
  double size = Msh3DOptimalNodes(face->center, tree_center, &tree_level);
  offset_point(face, debug != 0 ? size / debug : size, node);
}

void
Msh3DFindNode(Msh3DBdryFace face, int debug, double node[3])
{
  double dist = ideal_height(face->area);
  offset_point(face, debug != 0 ? dist / debug : dist, node);
}

int
Msh3DCheckValid(Msh3DBdryFace face,
                Msh3DBdryNodeList node_list,
                int node_indx,
                int node_bdry,
                int debug,
                int /*print*/,
                int * /*elem*/,
                int /*nelem*/)
{
  Msh3DRunState &run = msh3d_run_state();
  const double *N = node_list[node_indx].coord;
  double bmin[3], bmax[3];
  for (int k = 0; k < 3; k++) {
    bmin[k] = std::fmin(face->min[k], N[k]);
    bmax[k] = std::fmax(face->max[k], N[k]);
  }

  const double *fv[3] = {node_list[face->verts[0]].coord, node_list[face->verts[1]].coord,
                         node_list[face->verts[2]].coord};
  // Corners of the new tetrahedron; new face k is (k, k + 1, 3) with the unit normal side_n[k].
  const double *T[4] = {fv[0], fv[1], fv[2], N};
  double side_n[3][3], side_off[3];
  for (int k = 0; k < 3; k++) {
    msh3d::GeoCrossNorm(fv[k], fv[(k + 1) % 3], N, side_n[k]);
    side_off[k] = msh3d::GeoDot(side_n[k], fv[k]);
  }
  const double eps = run.tol_inters, zero = msh3d::GeoNormZero();

  // Whether g passes the crossing tests against the new tetrahedron and keeps its clearance.
  auto passes = [&](Msh3DBdryFace g) {
    const double *A = node_list[g->verts[0]].coord, *B = node_list[g->verts[1]].coord,
                 *C = node_list[g->verts[2]].coord;
    const double *G[3] = {A, B, C};
    // g's plane as GeoCrossNorm of its corners gives it, kept in the record.
    const double *gn = g->unit_n;
    // The triangle test of the new faces against g (their edges against g, then g's edges
    // against each), with the plane distances of the corners taken once: an edge that stays on
    // one side of a plane is settled by them alone, exactly as the segment test would settle it.
    double ga = g->unit_na, dT[4];
    for (int i = 0; i < 4; i++)
      dT[i] = msh3d::GeoPlaneDist(gn, ga, T[i]);
    // The six edges of the new tetrahedron against g: each edge to the apex bounds two new
    // faces but is tested once, from its base corner to the apex.
    static constexpr int kEdges[6][2] = {{0, 1}, {1, 2}, {2, 0}, {0, 3}, {1, 3}, {2, 3}};
    for (int j = 0; j < 6; j++) {
      double du = dT[kEdges[j][0]], dv = dT[kEdges[j][1]];
      if (!msh3d::GeoTriSegApart(du, dv, eps) &&
          msh3d::GeoTriSegIntersectD(gn, A, B, C, T[kEdges[j][0]], T[kEdges[j][1]], du, dv, eps,
                                     zero) == 0)
        return false;
    }
    for (int k = 0; k < 3; k++) {
      const int k1 = k == 2 ? 0 : k + 1;
      double dG[3];
      for (int j = 0; j < 3; j++)
        dG[j] = msh3d::GeoPlaneDist(side_n[k], side_off[k], G[j]);
      for (int j = 0; j < 3; j++) {
        const int j1 = j == 2 ? 0 : j + 1;
        if (!msh3d::GeoTriSegApart(dG[j], dG[j1], eps) &&
            msh3d::GeoTriSegIntersectD(side_n[k], fv[k], fv[k1], N, G[j], G[j1], dG[j], dG[j1], eps,
                                       zero) == 0)
          return false;
      }
    }
    return Msh3DTmp3(g, face, node_list, node_indx, debug) != 0;
  };
  // The nine comparisons are all made, without branches: which vertices match is as good as
  // random from one face to the next.
  const int f0 = face->verts[0], f1 = face->verts[1], f2 = face->verts[2];
  auto edge_neighbour = [=](Msh3DBdryFace g) {
    int shared = 0;
    for (int a = 0; a < 3; a++) {
      const int v = g->verts[a];
      shared += (v == f0) | (v == f1) | (v == f2);
    }
    return shared >= 2;
  };
  // A front face that shares an edge with face refuses the node in about half of the calls, all
  // the other faces together in a few per cent. Those faces are on the faces lists of face's
  // first two corners (each holds one of them), and they are tested before the tree is asked,
  // which a refusal then spares. Every front face but face is in the tree, so the query would
  // find each of them: the answer is the same, since every face found must pass.
  // The lists' records and the faces they name lie anywhere in memory: the lists are walked
  // first, each face fetched as it is met, and the faces looked at once all are on their way.
  static std::vector<Msh3DBdryFace> around, sharing;
  around.clear();
  sharing.clear();
  each_vertex_face<2>(face, node_list, [&](int, Msh3DAdjFace adj) {
    __builtin_prefetch(adj->face);
    around.push_back(adj->face);
    return true;
  });
  for (Msh3DBdryFace g : around)
    if (g != face && edge_neighbour(g) &&
        std::find(sharing.begin(), sharing.end(), g) == sharing.end())
      sharing.push_back(g);
  for (Msh3DBdryFace g : sharing)
    if (boxes_meet(g->min, g->max, bmin, bmax) && !passes(g))
      return 0;

  int hits = 0;
  // The near query is enough: every face found is tested against the box below.
  int *ids = QueryRangeTreeNear(bmin, bmax, &hits);
  auto face_of = [&](int h) -> Msh3DBdryFace {
    int id = ids[h];
    return id < 0 || id >= run.adtreeindx || id >= run.adtreesize ? nullptr : run.adtreehash[id];
  };
  // The faces found lie anywhere in memory once the front has moved on, and most of the time
  // here went into waiting for them: their table slots and records are fetched a few faces
  // ahead, their corners a little later, when the record is at hand.
  for (int h = 0; h < hits && h < kAheadSlot; h++)
    prefetch_slot(ids[h]);
  for (int h = 0; h < hits && h < kAheadRecord; h++)
    prefetch_face(face_of(h));
  bool ok = true;
  for (int h = 0; h < hits && ok; h++) {
    if (h + kAheadSlot < hits)
      prefetch_slot(ids[h + kAheadSlot]);
    if (h + kAheadRecord < hits)
      prefetch_face(face_of(h + kAheadRecord));
    if (h + kAheadCorners < hits)
      prefetch_corners(face_of(h + kAheadCorners), node_list);
    Msh3DBdryFace g = face_of(h);
    if (!g || g == face || !boxes_meet(g->min, g->max, bmin, bmax))
      continue;
    if (!edge_neighbour(g) || std::find(sharing.begin(), sharing.end(), g) == sharing.end())
      ok = passes(g);
  }
  if (!ok) {
    QueryCleanRangeTree();
    return 0;
  }
  QueryCleanRangeTree();

  // The corner and wedge tests look at the faces on face's edges, which are those of sharing:
  // each face is on the faces list of both ends of the edge it shares.
  for (Msh3DBdryFace g : sharing)
    for (int i = 0; i < 3; i++)
      if (!corner_clear(face, node_list, node_indx, i, g))
        return 0;
  if (in_front(face, node_list, node_indx))
    for (Msh3DBdryFace g : sharing)
      for (int i = 0; i < 3; i++)
        if (!wedge_clear(face, node_list, node_indx, i, g))
          return 0;
  if (run.kelvo_version == 0 && !Msh3DTmp9(face, node_list, node_indx, node_bdry))
    return 0;
  if (!Msh3DTmp10(face, node_list, node_indx))
    return 0;
  return 1;
}

int
Msh3DCheckTrans(Msh3DBdryFace face,
                Msh3DBdryNodeList node_list,
                int node_indx,
                int /*node_bdry*/,
                int /*debug*/,
                int print,
                int * /*elem*/,
                int /*nelem*/)
{
  if (face->use != 0)
    return 1;
  const double *N = node_list[node_indx].coord;
  const double *A = node_list[face->verts[0]].coord, *B = node_list[face->verts[1]].coord,
               *C = node_list[face->verts[2]].coord;
  double max_new = std::fmax(tri_area(B, A, N), std::fmax(tri_area(C, B, N), tri_area(A, C, N)));
  // The largest area of the faces at the node only grows along the list: once it passes a fifth
  // of max_new, the test passes whatever the rest of the list holds.
  double max_adj = 0.0;
  if (!(max_new > 5.0 * max_adj))
    return 1;
  for (Msh3DAdjFace adj = node_list[node_indx].faces; adj; adj = adj->next) {
    max_adj = std::fmax(max_adj, adj->face->area);
    if (!(max_new > 5.0 * max_adj))
      return 1;
  }
  if (print) {
    std::printf("Transition problem:");
    std::printf("Face=%d\t%d\t%d\tNode=%d\n", face->verts[0], face->verts[1], face->verts[2],
                node_indx);
    if (node_indx < msh3d_run_state().nbdrynode)
      std::printf("Node candidate on the original boundary");
  }
  return 0;
}

int
Msh3DCheckInbox(Msh3DBdryFace /*face*/, Msh3DBdryNodeList node_list, int node_indx)
{
  const Msh3DOctState &oct = msh3d_oct_state();
  const double *p = node_list[node_indx].coord;
  for (int k = 0; k < 3; k++)
    if (!(p[k] >= oct.gmin[k] && p[k] <= oct.gmax[k]))
      return 0;
  return 1;
}

namespace {

bool
sees_center(Msh3DBdryFace face, Msh3DBdryNodeList node_list, int node)
{
  for (Msh3DAdjIniFace ini = node_list[node].ifaces; ini; ini = ini->next)
    if (!msh3d::PtAboveHalfPlane(ini->verts[0], ini->r_x_s, face->center))
      return false;
  return true;
}

} // namespace

int
Msh3DDetNode(Msh3DBdryFace face, Msh3DBdryNodeList node_list, int node_indx, int next_indx)
{
  if (sees_center(face, node_list, node_indx))
    return node_indx;
  if (sees_center(face, node_list, next_indx))
    return next_indx;
  return -1;
}

// ---- Sub-tests ----

double
Msh3DClearance(double area)
{
  return ideal_height(area) / 5.0;
}

int
Msh3DTmp3(Msh3DBdryFace face,
          Msh3DBdryFace /*bface*/,
          Msh3DBdryNodeList node_list,
          int node_indx,
          int debug)
{
  if (debug == -1)
    return 1;
  double tau = face->clearance, own[3];
  const double *nhat = face->unit_n;
  if (!(tau > 0.0)) {
    double l = len(face->r_x_s);
    if (!(l > 0.0) || !(face->area > 0.0))
      return 1; // a face without extent keeps no clearance
    tau = Msh3DClearance(face->area);
    for (int k = 0; k < 3; k++)
      own[k] = face->r_x_s[k] / l;
    nhat = own;
  }
  const double *N = node_list[node_indx].coord;
  double d[3];
  sub(N, face->center, d);
  double h = dot(d, nhat);
  if (std::fabs(h) > tau)
    return 1;

  double Q[3];
  for (int k = 0; k < 3; k++)
    Q[k] = N[k] - h * nhat[k];
  const double *A = node_list[face->verts[0]].coord, *B = node_list[face->verts[1]].coord,
               *C = node_list[face->verts[2]].coord;
  double a = weight(B, C, Q, face);
  double b = weight(C, A, Q, face);
  double c = 1.0 - a - b;
  int negative = (a < 0.0) + (b < 0.0) + (c < 0.0);
  if (negative == 1) {
    const double *p = a < 0.0 ? B : b < 0.0 ? C : A;
    const double *q = a < 0.0 ? C : b < 0.0 ? A : B;
    double w = a < 0.0 ? a : b < 0.0 ? b : c;
    double e[3];
    sub(q, p, e);
    double el = len(e);
    return el > 0.0 && 2.0 * face->area / el * std::fabs(w) > tau ? 1 : 0;
  }
  if (negative == 2) {
    const double *v = a < 0.0 && b < 0.0 ? C : a < 0.0 && c < 0.0 ? B : A;
    double e[3];
    sub(N, v, e);
    return len(e) > tau ? 1 : 0;
  }
  return 0;
}

// Where the front touches itself along an edge of F, more than one front face shares that
// edge, and any of them may lie wholly inside the new tetrahedron: such a face crosses none of
// the new faces, so the crossing tests cannot see it, and only its third vertex shows it.
// Every face on the edge is therefore looked at, not just the first one met.
int
Msh3DTmp4(Msh3DBdryFace face, int node_indx)
{
  Msh3DBdryNodeList node_list = msh3d_run_state().node_list;
  // Any face that shows the node refuses it, so the order of the faces is free.
  bool clear = each_vertex_face<3>(face, node_list, [&](int i, Msh3DAdjFace adj) {
    return corner_clear(face, node_list, node_indx, i, adj->face);
  });
  return clear ? 1 : 0;
}

int
Msh3DTmp9(Msh3DBdryFace face, Msh3DBdryNodeList /*node_list*/, int node_indx, int node_bdry)
{
  if (face->use != 0 || node_indx >= node_bdry)
    return 1;
  for (int k = 0; k < 3; k++)
    if (face->verts[k] >= node_bdry)
      return 1;
  return 0;
}

int
Msh3DTmp10(Msh3DBdryFace face, Msh3DBdryNodeList node_list, int node_indx)
{
  const double *N = node_list[node_indx].coord;
  const double *A = node_list[face->verts[0]].coord, *B = node_list[face->verts[1]].coord,
               *C = node_list[face->verts[2]].coord;
  const double *tri[3][2] = {{A, B}, {A, C}, {B, C}};
  for (auto &t : tri) {
    double area = tri_area(N, t[0], t[1]);
    if (area > -kMinArea && area < kMinArea)
      return 0;
  }
  return 1;
}

// Around an edge of face the volume still to mesh is a wedge from face, on its normal side, to
// the next front face on that edge; beyond that face lies meshed space or the outside. A node
// there makes a tetrahedron that overlaps the elements behind that face (and may give one of
// its faces a third element). When the apex lies within the intersection tolerance of face's
// plane, every crossing test meets such a face only at a shared corner or inside its tolerance
// slab and counts it as apart, so the side of the node is decided here by exact signs. A front
// face that already is one of the new side faces, with the same orientation, has its element
// on the side of the new one and is refused outright.
int
Msh3DCheckWedge(Msh3DBdryFace face, Msh3DBdryNodeList node_list, int node_indx)
{
  if (!in_front(face, node_list, node_indx))
    return 1; // not in front of face: left to the other tests
  for (int i = 0; i < 3; i++)
    for (Msh3DAdjFace adj = node_list[face->verts[i]].faces; adj; adj = adj->next)
      if (!wedge_clear(face, node_list, node_indx, i, adj->face))
        return 0;
  return 1;
}
