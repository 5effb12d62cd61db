// Branch-mate rings of edges and vertices: the copies of an edge or vertex where more than two
// crack surfaces meet, linked through their generic records.

#include "Red/red_adj.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_int.h"
#include "Utl/utl_mm.h"

#include <cstddef>

namespace {

// Keeps each ring as two links in the generic record of every member, one to the next member and
// one to the first. The templates do the work once for edges and vertices, with Ring choosing the
// handler that receives the requests, and the public functions below are thin wrappers over them.
// Gathering and linking are separate steps: collect lists the copies without changing a link, and
// make_ring writes the links from such a list. Queries start at the stored first member, so they
// give the same answer from whichever member they are asked.
template <class D> struct Ring;
template <> struct Ring<Edge> {
  static constexpr Sas_handler handler = sas_edge;
};
template <> struct Ring<Vertex> {
  static constexpr Sas_handler handler = sas_vertex;
};

template <class D>
D *
ask(D *d, Sas_message msg)
{
  // An entity without a generic record reads as having no link, so the callers need no check of
  // their own.
  if (!d || !d->a_ptr)
    return nullptr;
  return reinterpret_cast<D *>(Ring<D>::handler(msg, sas_a(d->a_ptr), 0, 0, 0));
}

template <class D>
void
tell(D *d, Sas_message msg, D *value)
{
  if (d && d->a_ptr)
    Ring<D>::handler(msg, sas_a(d->a_ptr), sas_a(value), 0, 0);
}

template <class D>
D *
first_of(D *d)
{
  return ask(d, GET_BRANCH_MATE_FST);
}

template <class D>
D *
next_of(D *d)
{
  return ask(d, GET_BRANCH_MATE_PTR);
}

// A ring walk runs from the first member along the next links until it returns to the first
// member or meets null. Rings hold a handful of copies; the cap only ends a walk through a ring
// that an edit left closing on another member, which would otherwise never end.
constexpr int kMaxRingWalk = 1 << 20;

template <class D>
int
count_ring(D *d)
{
  D *first = first_of(d);
  if (!first)
    return 0;
  int n = 0;
  D *m = first;
  do {
    ++n;
    m = next_of(m);
  } while (m && m != first && n < kMaxRingWalk);
  return n;
}

template <class D>
bool
listed(D *const *list, int n, const D *d)
{
  for (int i = 0; i < n; i++)
    if (list[i] == d)
      return true;
  return false;
}

// On entry *count is the capacity of *list, on return the number of entries. The list needs room
// for d, new_d and the crack mate before the first grow, and may be reallocated, so the caller
// must go on with the returned pointer.
template <class D>
void
collect(D *d, D *new_d, int *count, D ***list)
{
  int capacity = *count;
  D **l = *list;
  int n = 0;
  l[n++] = d;
  if (new_d)
    l[n++] = new_d;
  D *mate = ask(d, GET_CRK_MATE);
  if (mate && !listed(l, n, mate))
    l[n++] = mate;
  auto grow = [&]() {
    if (n >= capacity) {
      capacity += 2;
      l = static_cast<D **>(utl_realloc(l, static_cast<size_t>(capacity) * sizeof(D *)));
    }
  };
  // Each pass of the loop adds at most one entry, so one free slot must exist beforehand: with
  // capacity 3 and three entries, this makes room for 5.
  grow();
  D *first = first_of(d);
  int steps = 0;
  for (D *m = first; m; ++steps) {
    if (!listed(l, n, m))
      l[n++] = m;
    grow();
    m = next_of(m);
    if (m == first || steps >= kMaxRingWalk)
      break;
  }
  *count = n;
  *list = l;
}

template <class D>
sasBoolean
make_ring(int n, D **list)
{
  if (n < 1 || !list)
    return 0;
  for (int i = 0; i < n; i++) {
    tell<D>(list[i], SET_MATE, nullptr);
    // The modulo closes the ring: for three entries the links run 0 to 1, 1 to 2 and 2 to 0. A
    // single entry links to itself and counts as a ring of one.
    tell(list[i], SET_BRANCH_MATE_PTR, list[(i + 1) % n]);
    tell(list[i], SET_BRANCH_MATE_FST, list[0]);
  }
  return 1;
}

// The first member of d's ring that is in the face's list.
template <class D>
D *
ring_member_in(D *d, D *const *on_face, int n)
{
  D *first = first_of(d);
  int steps = 0;
  for (D *m = first; m; ++steps) {
    if (listed(on_face, n, m))
      return m;
    m = next_of(m);
    if (m == first || steps >= kMaxRingWalk)
      break;
  }
  return nullptr;
}

} // namespace

// ---- Edges ----

sasBoolean
sas_EdgeHasBranchMate(Edge *e)
{
  return first_of(e) != nullptr;
}
sasBoolean
sas_EdgeIsFirstBranch(Edge *e)
{
  // Without the test of e, a null edge would compare equal to its null first member and pass as
  // first.
  return e && first_of(e) == e;
}
Edge *
sas_GetFirstBranchEdge(Edge *e)
{
  return first_of(e);
}
Edge *
sas_GetNextBranchEdge(Edge *e)
{
  return next_of(e);
}
// Clears only the links of e itself; the other members keep theirs until sas_EdgeSetBranchMates
// links them anew.
void
sas_RemoveBranchEdge(Edge *e)
{
  tell<Edge>(e, SET_BRANCH_MATE_PTR, nullptr);
  tell<Edge>(e, SET_BRANCH_MATE_FST, nullptr);
}
int
sas_NumEdgeBranchMates(Edge *e)
{
  return count_ring(e);
}
void
sas_EdgeGetBranchMates(Edge *e, Edge *new_e, int *count, Edge ***list)
{
  collect(e, new_e, count, list);
}
sasBoolean
sas_EdgeSetBranchMates(int n, Edge **list)
{
  return make_ring(n, list);
}

// The search follows ring order from the first member, so another copy can be returned even when e
// itself lies on the face.
Edge *
sas_GetBranchEdgeOnFace(Edge *e, Face *f)
{
  if (!first_of(e) || !f)
    return nullptr;
  int n = 0;
  red_g_nef(f, &n);
  if (n < 1)
    return nullptr;
  Edge **on_face = static_cast<Edge **>(utl_malloc(static_cast<size_t>(n) * sizeof(Edge *)));
  red_g_eflist(f, on_face, n);
  Edge *found = ring_member_in(e, on_face, n);
  utl_free(on_face);
  return found;
}

// ---- Vertices ----

sasBoolean
sas_VtHasBranchMate(Vertex *v)
{
  return first_of(v) != nullptr;
}
sasBoolean
sas_VtIsFirstBranch(Vertex *v)
{
  return v && first_of(v) == v;
}
Vertex *
sas_GetFirstBranchVt(Vertex *v)
{
  return first_of(v);
}
Vertex *
sas_GetNextBranchVt(Vertex *v)
{
  return next_of(v);
}
void
sas_RemoveBranchVt(Vertex *v)
{
  tell<Vertex>(v, SET_BRANCH_MATE_PTR, nullptr);
  tell<Vertex>(v, SET_BRANCH_MATE_FST, nullptr);
}
int
sas_NumVtBranchMates(Vertex *v)
{
  return count_ring(v);
}
void
sas_VtGetBranchMates(Vertex *v, Vertex *new_v, int *count, Vertex ***list)
{
  collect(v, new_v, count, list);
}
sasBoolean
sas_VtSetBranchMates(int n, Vertex **list)
{
  return make_ring(n, list);
}

// A vertex outside any ring falls back on its crack mate; then the order of the face's list
// decides between v and the mate.
Vertex *
sas_GetBranchVtOnFace(Vertex *v, Face *f)
{
  const bool in_ring = first_of(v) != nullptr;
  if (!f || (!in_ring && !sas_VtHasMate(v)))
    return nullptr;
  int n = 0;
  red_g_nvf(f, &n);
  if (n < 1)
    return nullptr;
  Vertex **on_face = static_cast<Vertex **>(utl_malloc(static_cast<size_t>(n) * sizeof(Vertex *)));
  red_g_vflist(f, on_face, n);
  Vertex *found = nullptr;
  if (in_ring) {
    found = ring_member_in(v, on_face, n);
  } else {
    const Vertex *mate = sas_GetMateVt(v);
    for (int i = 0; i < n && !found; i++)
      if (on_face[i] == v || on_face[i] == mate)
        found = on_face[i];
  }
  utl_free(on_face);
  return found;
}
