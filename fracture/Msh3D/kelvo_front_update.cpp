// Element append, the front update around a new tetrahedron and the candidate heap with its
// solid-angle key.
#include "Msh3D/kelvo_front_update.h"

#include "Msh3D/kelvo_point_tree.h"
#include "Msh3D/kelvo_range_tree.h"
#include "Utl/utl_mm.h"

#include <cmath>
#include <cstddef>

namespace {

constinit Msh3DHeapState heap;

constexpr int kElemQuantum = 5000;  // element array growth, in tetrahedra
constexpr int kRangeQuantum = 5000; // adtreehash growth, in slots
constexpr double kPi = 3.141592653589793;

// The first front face at node `at` whose vertices run (p, q, r) in cyclic order.
Msh3DBdryFace
find_cyclic(Msh3DBdryNodeList node_list, int at, int p, int q, int r)
{
  // The three rotations are compared at once, without branches: which vertex matches is as
  // good as random from one face to the next.
  for (Msh3DAdjFace adj = node_list[at].faces; adj; adj = adj->next) {
    const int *v = adj->face->verts;
    const int v0 = v[0], v1 = v[1], v2 = v[2];
    if (((v0 == p) & (v1 == q) & (v2 == r)) | ((v1 == p) & (v2 == q) & (v0 == r)) |
        ((v2 == p) & (v0 == q) & (v1 == r)))
      return adj->face;
  }
  return nullptr;
}

// Takes face's adjacency record out of the faces list of node; no record: no change.
void
unlink_adj(Msh3DBdryNodeList node_list, int node, Msh3DBdryFace face)
{
  Msh3DAdjFace *link = &node_list[node].faces;
  while (*link) {
    Msh3DAdjFace adj = *link;
    if (adj->face == face) {
      *link = adj->next;
      Msh3DAdjFree(adj);
      return;
    }
    link = &adj->next;
  }
}

void
link_adj(Msh3DBdryNodeList node_list, int node, Msh3DBdryFace face)
{
  Msh3DAdjFace adj = Msh3DAdjFaceAlloc();
  adj->face = face;
  adj->next = node_list[node].faces;
  node_list[node].faces = adj;
}

// The range-tree slot of a face that leaves the front is cleared when it still names that
// face, so that a stale tree entry yields nothing rather than a record reused by a newer face.
void
clear_slot(Msh3DBdryFace face)
{
  Msh3DRunState &run = msh3d_run_state();
  int id = face->adtreeindx;
  if (run.adtreehash && id >= 0 && id < run.adtreesize && run.adtreehash[id] == face)
    run.adtreehash[id] = nullptr;
}

// The three side faces of the tetrahedron (face, n): each closes against an oppositely
// oriented front face or enters the front. cavity: also keep the cavity list, no tree work.
void
update_sides(Msh3DBdryFace face, Msh3DBdryNodeList node_list, int n, bool cavity)
{
  Msh3DRunState &run = msh3d_run_state();
  int a[3] = {face->verts[0], face->verts[1], face->verts[2]};
  for (int k = 0; k < 3; k++) {
    int ak = a[k], ak1 = a[(k + 1) % 3];
    Msh3DBdryFace mate = find_cyclic(node_list, ak1, ak1, ak, n);
    if (mate) {
      unlink_adj(node_list, ak1, mate);
      unlink_adj(node_list, ak, mate);
      unlink_adj(node_list, n, mate);
      if (cavity) {
        Msh3DPolyDelete(mate);
      } else {
        RemoveFromRangeTree(mate->min, mate->max, mate->adtreeindx);
      }
      clear_slot(mate);
      mate->rgn[0] = mate->rgn[1] = -1;
      Msh3DBdryDelete(mate);
      continue;
    }
    Msh3DBdryFace side = Msh3DPushBdryFace(node_list, ak, ak1, n, face->use, 1);
    side->rgn[0] = side->rgn[1] = -1;
    if (cavity) {
      Msh3DPushPolyFace(side);
    } else {
      if (run.adtreeindx >= run.adtreesize) {
        size_t slots = static_cast<size_t>(msh3d_grown_room(run.adtreesize, kRangeQuantum));
        run.adtreehash = static_cast<Msh3DBdryFace *>(
            utl_realloc(run.adtreehash, slots * sizeof(Msh3DBdryFace)));
        for (size_t i = static_cast<size_t>(run.adtreesize); i < slots; i++)
          run.adtreehash[i] = nullptr;
        run.adtreesize = static_cast<int>(slots);
      }
      side->adtreeindx = run.adtreeindx;
      AddToRangeTree(side->min, side->max, side->adtreeindx);
      run.adtreehash[run.adtreeindx] = side;
      run.adtreeindx++;
    }
    link_adj(node_list, ak1, side);
    link_adj(node_list, ak, side);
    link_adj(node_list, n, side);
  }
  for (int k = 0; k < 3; k++)
    unlink_adj(node_list, a[k], face);
}

} // namespace

Msh3DHeapState &
msh3d_heap_state(void)
{
  return heap;
}

// ---- Elements ----

void
Msh3DAddElem(int *num_elems, int **elements, Msh3DBdryFace face, int node_indx)
{
  Msh3DRunState &run = msh3d_run_state();
  if (run.num_elem_alloced == 0) {
    *elements = static_cast<int *>(utl_malloc(sizeof(int) * 4 * kElemQuantum));
    run.num_elem_alloced = kElemQuantum;
  } else if (*num_elems >= run.num_elem_alloced) {
    run.num_elem_alloced = msh3d_grown_room(run.num_elem_alloced, kElemQuantum);
    *elements = static_cast<int *>(
        utl_realloc(*elements, sizeof(int) * 4 * static_cast<size_t>(run.num_elem_alloced)));
  }
  int *e = *elements + 4 * static_cast<size_t>(*num_elems);
  e[0] = face->verts[0];
  e[1] = face->verts[1];
  e[2] = face->verts[2];
  e[3] = node_indx;
  (*num_elems)++;
}

// ---- Front update ----

void
Msh3DAddFaces(Msh3DBdryFace face, Msh3DBdryNodeList node_list, int node_indx, int * /*num_elems*/)
{
  int v[4] = {face->verts[0], face->verts[1], face->verts[2], node_indx};
  bool had[4];
  for (int i = 0; i < 4; i++)
    had[i] = node_list[v[i]].faces != nullptr;

  update_sides(face, node_list, node_indx, false);

  for (int i = 0; i < 3; i++) {
    Msh3DBdryNodeRec &node = node_list[v[i]];
    if (node.faces)
      continue;
    node.active_flag = 0;
    if (had[i])
      RemoveFromPointTree(node.coord, v[i]);
  }
  Msh3DBdryNodeRec &apex = node_list[node_indx];
  if (apex.faces) {
    apex.active_flag = 1;
    if (!had[3])
      AddToPointTree(apex.coord, node_indx);
  } else {
    apex.active_flag = 0;
    if (had[3])
      RemoveFromPointTree(apex.coord, node_indx);
  }
  // The base face is retired from the range tree: queries skip it from now on, while the
  // stale-tree test still counts it until the next rebuild. Its slot goes, because the record
  // is about to be reused.
  RetireFromRangeTree(face->min, face->max, face->adtreeindx);
  clear_slot(face);
  face->rgn[0] = face->rgn[1] = -1;
  Msh3DBdryFree(face);
}

void
Msh3DAddPolyFaces(Msh3DPolyFace /*poly*/,
                  Msh3DBdryFace face,
                  Msh3DBdryNodeList node_list,
                  int node_indx,
                  int * /*num_elems*/)
{
  update_sides(face, node_list, node_indx, true);
  for (int i = 0; i < 3; i++) {
    Msh3DBdryNodeRec &node = node_list[face->verts[i]];
    if (!node.faces)
      node.active_flag = 0;
  }
  node_list[node_indx].active_flag = node_list[node_indx].faces ? 1 : 0;
  face->rgn[0] = face->rgn[1] = -1;
  Msh3DPolyDelete(face);
  clear_slot(face);
  Msh3DBdryDelete(face);
}

// ---- Candidate heap: a binary min-heap whose root 0 has the one child 1 ----

void
Msh3DHeapInit(int size)
{
  if (size < 1)
    size = 1;
  if (!heap.the_heap || heap.alloced_size < size) {
    if (heap.the_heap)
      utl_free(heap.the_heap);
    heap.the_heap =
        static_cast<Msh3DHeap>(utl_malloc(sizeof(Msh3DHeapEntry) * static_cast<size_t>(size)));
    heap.alloced_size = size;
  }
  heap.heap_last = -1;
}

void
Msh3DHeapDelete(void)
{
  if (heap.the_heap)
    utl_free(heap.the_heap);
  heap.the_heap = nullptr;
  heap.alloced_size = 0;
  heap.heap_last = -1;
}

void
Msh3DHeapInsert(double value, int indx)
{
  if (heap.heap_last + 1 >= heap.alloced_size) {
    // More candidates than the caller announced: grow rather than write past the end.
    int size = heap.alloced_size < 16 ? 32 : 2 * heap.alloced_size;
    heap.the_heap = static_cast<Msh3DHeap>(
        utl_realloc(heap.the_heap, sizeof(Msh3DHeapEntry) * static_cast<size_t>(size)));
    heap.alloced_size = size;
  }
  Msh3DHeap h = heap.the_heap;
  int i = ++heap.heap_last;
  h[i].value = value;
  h[i].indx = indx;
  while (i > 0 && h[i].value < h[i / 2].value) {
    Msh3DHeapEntry tmp = h[i];
    h[i] = h[i / 2];
    h[i / 2] = tmp;
    i /= 2;
  }
}

int
Msh3DHeapExtract(double *value)
{
  if (heap.heap_last < 0)
    return -1;
  Msh3DHeap h = heap.the_heap;
  *value = h[0].value;
  int indx = h[0].indx;
  h[0] = h[heap.heap_last--];
  int i = 0;
  for (;;) {
    int child = i == 0 ? 1 : 2 * i;
    if (child > heap.heap_last)
      break;
    if (i > 0 && child + 1 <= heap.heap_last && h[child].value > h[child + 1].value)
      child++;
    if (!(h[child].value < h[i].value))
      break;
    Msh3DHeapEntry tmp = h[i];
    h[i] = h[child];
    h[child] = tmp;
    i = child;
  }
  return indx;
}

// ---- Solid angle ----
// The solid angle of a triangle seen from a point is the sum of the three dihedral angles of
// the trihedron at the point, less pi (spherical excess).

namespace {

void
sub(const double a[3], const double b[3], double out[3])
{
  for (int k = 0; k < 3; k++)
    out[k] = a[k] - b[k];
}

void
cross(const double a[3], const double b[3], double out[3])
{
  out[0] = a[1] * b[2] - a[2] * b[1];
  out[1] = a[2] * b[0] - a[0] * b[2];
  out[2] = a[0] * b[1] - a[1] * b[0];
}

double
dot(const double a[3], const double b[3])
{
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

double
norm(const double a[3])
{
  return std::sqrt(dot(a, a));
}

// Sum of the three corner terms for the corners p[0], p[1], p[2] seen from c; r1 runs from the
// point to the corner (outward) or back (inward), which leaves each term unchanged.
double
corner_sum(const double *const p[3], const double c[3], const double N[3], bool outward)
{
  double a[3], b[3], r1[3];
  sub(p[2], p[0], a);
  double sum = 0.0;
  for (int i = 0; i < 3; i++) {
    const double *pi = p[i], *pn = p[(i + 1) % 3];
    if (outward)
      sub(pi, c, r1);
    else
      sub(c, pi, r1);
    sub(pn, pi, b);
    sum += Msh3DHeapSolidEdge(a, b, r1, N);
    for (int k = 0; k < 3; k++)
      a[k] = -b[k];
  }
  return sum;
}

} // namespace

double
Msh3DHeapSolidEdge(const double a[3], const double b[3], const double r1[3], const double N[3])
{
  double n1[3], n2[3], ba[3];
  cross(a, r1, n1);
  cross(r1, b, n2);
  double len = norm(n1) * norm(n2);
  double s = len > 0.0 ? dot(n1, n2) / len : 1.0;
  if (s > 1.0)
    s = 1.0;
  if (s < -1.0)
    s = -1.0;
  double ang = std::acos(s);
  cross(b, a, ba);
  return dot(ba, N) > 0.0 ? kPi - ang : ang + kPi;
}

double
Msh3DHeapSolidAngle(
    Msh3DBdryFace face, Msh3DBdryNodeList node_list, int v0, int v1, int v2, int indx)
{
  const double *c = node_list[indx].coord;
  const double *p[3] = {node_list[v0].coord, node_list[v1].coord, node_list[v2].coord};
  double e1[3], e2[3], N[3];
  sub(p[1], p[0], e1);
  sub(p[2], p[0], e2);
  cross(e1, e2, N);
  double len = norm(N);
  double rlen = norm(face->r_x_s);
  if (len == 0.0 || rlen == 0.0)
    return 0.0; // a face of no area subtends nothing
  for (int k = 0; k < 3; k++)
    N[k] /= len;

  double e = std::sqrt(4.0 * face->area / 1.7320508076);
  double h = e * 3.6055512755 / 4.0;
  double d[3];
  sub(c, face->center, d);
  double dist = std::fabs(dot(d, face->r_x_s)) / rlen;
  if (h / 10.0 >= dist)
    return 0.0;

  double omega = corner_sum(p, c, N, true) - (3 - 2) * kPi;
  double r1[3];
  sub(p[2], c, r1);
  return dot(N, r1) > 0.0 ? -omega : omega;
}

double
Msh3DHeapSolidAngleTria(int v0, int v1, int v2, int indx)
{
  Msh3DBdryNodeList node_list = msh3d_run_state().node_list;
  const double *c = node_list[indx].coord;
  const double *p[3] = {node_list[v0].coord, node_list[v1].coord, node_list[v2].coord};
  double e1[3], e2[3], N[3];
  sub(p[1], p[0], e1);
  sub(p[2], p[1], e2);
  cross(e1, e2, N);
  double len = norm(N);
  if (len == 0.0)
    return 0.0;
  for (int k = 0; k < 3; k++)
    N[k] /= len;
  double omega = corner_sum(p, c, N, false) - kPi;
  double r[3];
  sub(c, p[2], r);
  return dot(N, r) > 0.0 ? -omega : omega;
}
