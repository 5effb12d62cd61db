// Cavity polyhedra: the cavity list gathered around a face, the hole opened around a badly
// shaped tetrahedron, the table of deleted elements and the face predicates of back-tracking.
#include "Msh3D/kelvo_poly.h"

#include "Msh3D/kelvo_cavity_int.h"
#include "Msh3D/kelvo_check_volum.h"
#include "Msh3D/kelvo_intersect.h"
#include "Utl/utl_mm.h"

#include <algorithm>
#include <cassert>
#include <climits>
#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <vector>

namespace {

constinit Msh3DCavityState cavity;

// Mark tables of the node sets: a set owns one slot while it lives and tells its members by the
// slot's current stamp, so a new set costs no clearing.
struct MarkSlot {
  int *mark;
  int room;
  int stamp;
  bool busy;
};
constexpr int kSlots = 8;
constinit MarkSlot slots[kSlots] = {};

template <class T>
void
grow(T *&data, int &room, int need)
{
  if (need <= room)
    return;
  int next = room < 64 ? 64 : room;
  while (next < need)
    next = next > INT_MAX / 2 ? need : 2 * next;
  data = static_cast<T *>(utl_realloc(data, sizeof(T) * static_cast<size_t>(next)));
  room = next;
}

void
push_face(Msh3DPolyWork *w, Msh3DBdryFace f)
{
  grow(w->face_face, w->face_room, w->nface_face + 1);
  w->face_face[w->nface_face++] = f;
}

void
push_node(Msh3DPolyWork *w, int n)
{
  grow(w->face_node, w->node_room, w->nface_node + 1);
  w->face_node[w->nface_node++] = n;
}

bool
has_vertex(Msh3DBdryFace f, int v)
{
  return f->verts[0] == v || f->verts[1] == v || f->verts[2] == v;
}

// The vertex of f that is neither u nor w (−1 for a degenerate face).
int
third_vertex(Msh3DBdryFace f, int u, int w)
{
  for (int k = 0; k < 3; k++)
    if (f->verts[k] != u && f->verts[k] != w)
      return f->verts[k];
  return -1;
}

bool
all_in(const kelvo_cavity::NodeSet &set, const int v[3])
{
  return set.has(v[0]) && set.has(v[1]) && set.has(v[2]);
}

// Gives every cavity entry back to its pool and empties the list; the faces stay on the front.
void
empty_cavity()
{
  Msh3DRunState &run = msh3d_run_state();
  Msh3DPolyFace p = run.poly_stack;
  while (p) {
    Msh3DPolyFace next = p->next;
    Msh3DPolyFree(p);
    p = next;
  }
  run.poly_stack = run.poly_tail = run.poly_cursor = nullptr;
}

// Appends every front face, in front order, whose three vertices are in the set.
void
push_faces_within(const kelvo_cavity::NodeSet &set)
{
  for (Msh3DBdryFace f = msh3d_run_state().bdry_stack; f; f = f->next)
    if (all_in(set, f->verts))
      Msh3DPushPolyFace(f);
}

bool
in_cavity_list(const int v[3])
{
  for (Msh3DPolyFace p = msh3d_run_state().poly_stack; p; p = p->next)
    if (kelvo_cavity::same_vertices(p->face->verts, v))
      return true;
  return false;
}

const int *
element(const int *elems, int e)
{
  return elems + 4 * static_cast<size_t>(e);
}

bool
alive(const int *t)
{
  return t[0] >= 0 && t[1] >= 0 && t[2] >= 0 && t[3] >= 0;
}

} // namespace

// ---- Shared helpers ----

namespace kelvo_cavity {

void
IntList::push(int v)
{
  grow(data, room, count + 1);
  data[count++] = v;
}

void
IntList::release()
{
  if (data)
    utl_free(data);
  data = nullptr;
  count = room = 0;
}

NodeSet::NodeSet() : slot_(-1), stamp_(0), list_{nullptr, 0, 0}
{
  for (int i = 0; i < kSlots; i++) {
    if (slots[i].busy)
      continue;
    slot_ = i;
    break;
  }
  assert(slot_ >= 0 && "node sets nest deeper than the mark slots allow");
  MarkSlot &s = slots[slot_];
  s.busy = true;
  if (s.stamp == INT_MAX) {
    for (int i = 0; i < s.room; i++)
      s.mark[i] = 0;
    s.stamp = 0;
  }
  stamp_ = ++s.stamp;
}

NodeSet::~NodeSet()
{
  slots[slot_].busy = false;
  list_.release();
}

bool
NodeSet::has(int node) const
{
  const MarkSlot &s = slots[slot_];
  return node >= 0 && node < s.room && s.mark[node] == stamp_;
}

bool
NodeSet::add(int node)
{
  if (node < 0 || has(node))
    return false;
  MarkSlot &s = slots[slot_];
  if (node >= s.room) {
    int old = s.room;
    grow(s.mark, s.room, node + 1);
    for (int i = old; i < s.room; i++)
      s.mark[i] = 0;
  }
  s.mark[node] = stamp_;
  list_.push(node);
  return true;
}

namespace {

// The tetrahedra of each node. The tetrahedra there are when the index is first needed go
// into one array, node after node (node v's from first[v] to first[v + 1]), in a count and a
// fill, instead of a vector for each node grown one push at a time; those taken in later go
// into a vector of their node. A node's entries are those a push for each place of the node in
// each live tetrahedron taken in would give, in the same number.
struct ElemIndex {
  int depth = 0;
  bool built = false;
  int upto = 0; // slots below this one are indexed
  std::vector<size_t> first;
  std::vector<int> packed;
  std::vector<std::vector<int>> later;
};

ElemIndex elem_index;

bool
live_elem(const int *t)
{
  return t[0] >= 0 && t[1] >= 0 && t[2] >= 0 && t[3] >= 0;
}

// The entries of a node: its part of the packed array, then its later ones.
struct NodeTets {
  const int *packed, *packed_end;
  const std::vector<int> *later;

  size_t size() const
  {
    return static_cast<size_t>(packed_end - packed) + (later ? later->size() : 0);
  }
  template <class F> void each(F f) const
  {
    for (const int *j = packed; j != packed_end; j++)
      f(*j);
    if (later)
      for (int j : *later)
        f(j);
  }
};

// Brings the index up to elems[0, nelems): the slots from its mark on are taken in. The array
// may have moved since (it grows by reallocation): the index holds element numbers only.
void
elem_sync(const int *elems, int nelems)
{
  ElemIndex &x = elem_index;
  if (!x.built) {
    x.first.clear();
    x.packed.clear();
    x.later.clear();
    size_t nodes = 0;
    for (int j = 0; j < nelems; j++) {
      const int *t = elems + 4 * static_cast<size_t>(j);
      if (live_elem(t))
        for (int k = 0; k < 4; k++)
          nodes = std::max(nodes, static_cast<size_t>(t[k]) + 1);
    }
    x.first.assign(nodes + 1, 0);
    for (int j = 0; j < nelems; j++) {
      const int *t = elems + 4 * static_cast<size_t>(j);
      if (live_elem(t))
        for (int k = 0; k < 4; k++)
          x.first[static_cast<size_t>(t[k]) + 1]++;
    }
    for (size_t v = 0; v < nodes; v++)
      x.first[v + 1] += x.first[v];
    x.packed.resize(x.first[nodes]);
    std::vector<size_t> fill(x.first.begin(), x.first.end() - 1);
    for (int j = 0; j < nelems; j++) {
      const int *t = elems + 4 * static_cast<size_t>(j);
      if (live_elem(t))
        for (int k = 0; k < 4; k++)
          x.packed[fill[static_cast<size_t>(t[k])]++] = j;
    }
    x.built = true;
    x.upto = nelems > 0 ? nelems : 0;
    return;
  }
  if (nelems < x.upto)
    x.upto = nelems;
  for (int j = x.upto; j < nelems; j++) {
    const int *t = elems + 4 * static_cast<size_t>(j);
    if (!live_elem(t))
      continue;
    for (int k = 0; k < 4; k++) {
      size_t v = static_cast<size_t>(t[k]);
      if (v >= x.later.size())
        x.later.resize(std::max(v + 1, 2 * x.later.size()));
      x.later[v].push_back(j);
    }
  }
  x.upto = std::max(x.upto, nelems);
}

// Sorts and unifies the candidates in out, then keeps those that pass.
template <class Keep>
void
settle(IntList *out, Keep keep)
{
  std::sort(out->data, out->data + out->count);
  int n = 0;
  for (int i = 0; i < out->count; i++) {
    int j = out->data[i];
    if ((n > 0 && out->data[n - 1] == j) || !keep(j))
      continue;
    out->data[n++] = j;
  }
  out->count = n;
}

NodeTets
tets_of(int v)
{
  const ElemIndex &x = elem_index;
  NodeTets r{nullptr, nullptr, nullptr};
  if (v < 0)
    return r;
  const size_t u = static_cast<size_t>(v);
  if (u + 1 < x.first.size()) {
    r.packed = x.packed.data() + x.first[u];
    r.packed_end = x.packed.data() + x.first[u + 1];
  }
  if (u < x.later.size())
    r.later = &x.later[u];
  return r;
}

} // namespace

void
elem_scope_open()
{
  elem_index.depth++;
}

void
elem_scope_close()
{
  if (elem_index.depth > 0 && --elem_index.depth == 0) {
    std::vector<size_t>().swap(elem_index.first);
    std::vector<int>().swap(elem_index.packed);
    std::vector<std::vector<int>>().swap(elem_index.later);
    elem_index.built = false;
    elem_index.upto = 0;
  }
}

void
elems_cut(int nelems)
{
  if (elem_index.built && nelems < elem_index.upto)
    elem_index.upto = nelems < 0 ? 0 : nelems;
}

void
elems_holding(const int *elems, int nelems, const int *v, int n, IntList *out)
{
  out->count = 0;
  auto holds = [&](int j) {
    const int *t = elems + 4 * static_cast<size_t>(j);
    if (!live_elem(t))
      return false;
    for (int k = 0; k < n; k++)
      if (t[0] != v[k] && t[1] != v[k] && t[2] != v[k] && t[3] != v[k])
        return false;
    return true;
  };
  if (elem_index.depth == 0) {
    for (int j = 0; j < nelems; j++)
      if (holds(j))
        out->push(j);
    return;
  }
  elem_sync(elems, nelems);
  NodeTets shortest = tets_of(v[0]);
  for (int k = 1; k < n; k++)
    if (tets_of(v[k]).size() < shortest.size())
      shortest = tets_of(v[k]);
  shortest.each([&](int j) {
    if (j < nelems)
      out->push(j);
  });
  settle(out, holds);
}

void
elems_touching(const int *elems, int nelems, const NodeSet &set, IntList *out)
{
  out->count = 0;
  auto live_at = [&](int j) { return live_elem(elems + 4 * static_cast<size_t>(j)); };
  if (elem_index.depth == 0) {
    for (int j = 0; j < nelems; j++)
      if (live_at(j))
        out->push(j);
    return;
  }
  elem_sync(elems, nelems);
  for (int i = 0; i < set.count(); i++)
    tets_of(set.at(i)).each([&](int j) {
      if (j < nelems)
        out->push(j);
    });
  settle(out, [&](int j) {
    if (!live_at(j))
      return false;
    const int *t = elems + 4 * static_cast<size_t>(j);
    return set.has(t[0]) || set.has(t[1]) || set.has(t[2]) || set.has(t[3]);
  });
}

void
release_marks()
{
  for (MarkSlot &s : slots) {
    assert(!s.busy);
    if (s.mark)
      utl_free(s.mark);
    s = MarkSlot{};
  }
}

void
unlink_adj(int node, Msh3DBdryFace face)
{
  Msh3DAdjFace *link = &msh3d_run_state().node_list[node].faces;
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
link_adj(int node, Msh3DBdryFace face)
{
  Msh3DBdryNodeRec &rec = msh3d_run_state().node_list[node];
  Msh3DAdjFace adj = Msh3DAdjFaceAlloc();
  adj->face = face;
  adj->next = rec.faces;
  rec.faces = adj;
}

void
clear_slot(Msh3DBdryFace face)
{
  Msh3DRunState &run = msh3d_run_state();
  int id = face->adtreeindx;
  if (run.adtreehash && id >= 0 && id < run.adtreesize && run.adtreehash[id] == face)
    run.adtreehash[id] = nullptr;
}

void
retire_face(Msh3DBdryFace face)
{
  Msh3DBdryNodeList nodes = msh3d_run_state().node_list;
  for (int k = 0; k < 3; k++) {
    int v = face->verts[k];
    unlink_adj(v, face);
    if (!nodes[v].faces)
      nodes[v].active_flag = 0;
  }
  Msh3DPolyDelete(face);
  clear_slot(face);
  face->rgn[0] = face->rgn[1] = -1;
  Msh3DBdryDelete(face);
}

bool
in_shape_band(const int t[4], int step)
{
  Msh3DBdryNodeList nodes = msh3d_run_state().node_list;
  Msh3DBdryFaceRec base{};
  for (int k = 0; k < 3; k++)
    base.verts[k] = t[k];
  double vol = Msh3DVolum(&base, nodes, t[3]);
  double rms = Msh3DSrms(&base, nodes, t[3]);
  double shape = rms * rms * rms / vol;
  double tau = 30.0 + 5.0 * (step - 1);
  return 8.5 / tau < shape && shape < 8.5 * tau;
}

bool
same_vertices(const int a[3], const int b[3])
{
  int hits = 0;
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++)
      hits += a[i] == b[j];
  return hits == 3;
}

} // namespace kelvo_cavity

using kelvo_cavity::NodeSet;

// ---- State ----

Msh3DCavityState &
msh3d_cavity_state(void)
{
  return cavity;
}

void
msh3d_cavity_release(void)
{
  if (cavity.adj_elem_dele)
    utl_free(cavity.adj_elem_dele);
  cavity = Msh3DCavityState{};
  kelvo_cavity::release_marks();
}

void
msh3d_cavity_record(int elem, const int verts[4])
{
  grow(cavity.adj_elem_dele, cavity.adj_elem_room, cavity.num_elem_deleted + 1);
  Msh3DAdjElemRec &row = cavity.adj_elem_dele[cavity.num_elem_deleted++];
  row.next = nullptr;
  row.elem = elem;
  for (int k = 0; k < 4; k++)
    row.verts[k] = verts[k];
}

void
msh3d_poly_work_free(Msh3DPolyWork *work)
{
  if (work->face_face)
    utl_free(work->face_face);
  if (work->face_node)
    utl_free(work->face_node);
  *work = Msh3DPolyWork{};
}

// ---- Gathering the front around a face ----

// Depth-first over the nodes with an explicit stack (fronts can be far deeper than the call
// stack); a face is listed once, from its first vertex.
void
Msh3DFindPolyNodes(Msh3DBdryFace face, Msh3DPolyWork *work)
{
  Msh3DBdryNodeList nodes = msh3d_run_state().node_list;
  work->nface_face = work->nface_node = 0;
  NodeSet seen;
  kelvo_cavity::IntList stack{nullptr, 0, 0};
  for (int k = 0; k < 3; k++)
    if (seen.add(face->verts[k]))
      stack.push(face->verts[k]);
  while (stack.count > 0) {
    int m = stack.data[--stack.count];
    for (Msh3DAdjFace adj = nodes[m].faces; adj; adj = adj->next)
      for (int k = 0; k < 3; k++)
        if (seen.add(adj->face->verts[k]))
          stack.push(adj->face->verts[k]);
  }
  stack.release();
  for (int i = 0; i < seen.count(); i++) {
    int m = seen.at(i);
    push_node(work, m);
    for (Msh3DAdjFace adj = nodes[m].faces; adj; adj = adj->next)
      if (adj->face->verts[0] == m)
        push_face(work, adj->face);
  }
}

void
Msh3DRecoPolyNodes(Msh3DBdryFace face, Msh3DPolyWork *work)
{
  Msh3DFindPolyNodes(face, work);
}

void
Msh3DFindPolyBuild(Msh3DBdryFace face, Msh3DPolyWork *work)
{
  Msh3DRunState &run = msh3d_run_state();
  Msh3DBdryNodeList nodes = run.node_list;
  NodeSet set;
  for (int k = 0; k < 3; k++)
    set.add(face->verts[k]);

  // Across each edge of the seed: the neighbours join when the edge is manifold, coincident
  // pairs of faces not counted.
  for (int k = 0; k < 3; k++) {
    int u = face->verts[k], w = face->verts[(k + 1) % 3];
    int on_edge = 0;
    for (Msh3DAdjFace g = nodes[u].faces; g; g = g->next) {
      if (!has_vertex(g->face, w))
        continue;
      on_edge++;
      for (Msh3DAdjFace h = nodes[u].faces; h; h = h->next)
        if (h->face != g->face && has_vertex(h->face, w) &&
            kelvo_cavity::same_vertices(g->face->verts, h->face->verts))
          on_edge--;
    }
    if (on_edge > 2)
      continue;
    for (Msh3DAdjFace g = nodes[u].faces; g; g = g->next)
      if (has_vertex(g->face, w))
        set.add(third_vertex(g->face, u, w));
  }

  // Growth: a node joins when two or more of its faces already rest on the set.
  for (bool added = true; added;) {
    added = false;
    for (int i = 0; i < work->nface_node; i++) {
      int m = work->face_node[i];
      int resting = 0;
      for (Msh3DAdjFace g = nodes[m].faces; g; g = g->next) {
        const int *v = g->face->verts;
        bool rest = true;
        for (int k = 0; k < 3; k++)
          if (v[k] != m && !set.has(v[k]))
            rest = false;
        resting += rest;
      }
      if (resting > 1 && set.add(m))
        added = true;
    }
  }
  push_faces_within(set);

  // Closure: an edge that fewer than two cavity faces use brings in every front face on it.
  // A pass that brings in no node would rebuild the same cavity again (an open front), so the
  // closure stops there.
  kelvo_cavity::IntList edges{nullptr, 0, 0}; // triples: start, end, faces using it
  for (;;) {
    edges.count = 0;
    for (Msh3DPolyFace p = run.poly_stack; p; p = p->next) {
      for (int k = 0; k < 3; k++) {
        int u = p->face->verts[k], w = p->face->verts[(k + 1) % 3];
        int at = -1;
        for (int e = 0; e < edges.count; e += 3)
          if ((edges.data[e] == u && edges.data[e + 1] == w) ||
              (edges.data[e] == w && edges.data[e + 1] == u)) {
            at = e;
            break;
          }
        if (at >= 0) {
          edges.data[at + 2]++;
        } else {
          edges.push(u);
          edges.push(w);
          edges.push(1);
        }
      }
    }
    bool open = false, added = false;
    for (int e = 0; e < edges.count; e += 3) {
      if (edges.data[e + 2] >= 2)
        continue;
      open = true;
      int u = edges.data[e], w = edges.data[e + 1];
      for (Msh3DAdjFace g = nodes[u].faces; g; g = g->next)
        if (has_vertex(g->face, w))
          for (int k = 0; k < 3; k++)
            added |= set.add(g->face->verts[k]);
    }
    if (!open || !added)
      break;
    empty_cavity();
    push_faces_within(set);
  }
  edges.release();
}

void
Msh3DRecoPolyBuild(Msh3DBdryFace face, Msh3DPolyWork *work)
{
  Msh3DBdryNodeList nodes = msh3d_run_state().node_list;
  NodeSet set;
  for (int k = 0; k < 3; k++)
    set.add(face->verts[k]);
  for (bool added = true; added;) {
    added = false;
    for (int i = 0; i < work->nface_node; i++) {
      int m = work->face_node[i];
      for (Msh3DAdjFace g = nodes[m].faces; g; g = g->next) {
        const int *v = g->face->verts;
        bool rest = true;
        for (int k = 0; k < 3; k++)
          if (v[k] != m && !set.has(v[k]))
            rest = false;
        if (rest)
          for (int k = 0; k < 3; k++)
            added |= set.add(v[k]);
      }
    }
  }
  push_faces_within(set);
}

void
Msh3DFindPoly(Msh3DBdryFace face, Msh3DPolyWork *work, int /*shp*/)
{
  work->nface_face = work->nface_node = 0;
  Msh3DFindPolyNodes(face, work);
  Msh3DFindPolyBuild(face, work);
}

void
Msh3DRecoPoly(Msh3DBdryFace face, Msh3DPolyWork *work, int /*shp*/)
{
  work->nface_face = work->nface_node = 0;
  Msh3DRecoPolyNodes(face, work);
  Msh3DRecoPolyBuild(face, work);
}

void
Msh3DFindPolyOld(Msh3DBdryFace face, Msh3DPolyWork *work)
{
  Msh3DFindPolyNodes(face, work);
  for (int i = 0; i < work->nface_face; i++)
    Msh3DPushPolyFace(work->face_face[i]);
}

// ---- The cavity around a poor tetrahedron ----

int
Msh3DElemPoly(int ielem, int nelems, int *elems, int *nfaces, int *faces, int step)
{
  Msh3DRunState &run = msh3d_run_state();
  const int *t = element(elems, ielem);
  if (!alive(t))
    return 0;
  if (kelvo_cavity::in_shape_band(t, step))
    return 0;

  if (cavity.adj_elem_dele)
    utl_free(cavity.adj_elem_dele);
  cavity.adj_elem_dele = nullptr;
  cavity.adj_elem_room = 0;
  cavity.num_elem_deleted = cavity.num_elem_created = 0;
  cavity.elem_mark = nelems;
  run.tol_inters = 0.001;

  const int me[4] = {t[0], t[1], t[2], t[3]};
  auto shared = [&](const int *u, const NodeSet *set) {
    int n = 0;
    for (int k = 0; k < 4; k++)
      n +=
          set ? set->has(u[k]) : (u[k] == me[0] || u[k] == me[1] || u[k] == me[2] || u[k] == me[3]);
    return n;
  };

  // The poor element's own nodes belong to the cavity even where fewer than two neighbours
  // bring them in, so that the element itself is always among those deleted.
  // Every tetrahedron that shares nodes with a set holds one of them: the candidates come from
  // the tetrahedra of the set's nodes, in ascending order as a scan would meet them.
  NodeSet anodes;
  for (int k = 0; k < 4; k++)
    anodes.add(me[k]);
  kelvo_cavity::IntList cand{nullptr, 0, 0};
  kelvo_cavity::elems_touching(elems, nelems, anodes, &cand);
  for (int c = 0; c < cand.count; c++) {
    const int *u = element(elems, cand.data[c]);
    if (alive(u) && shared(u, nullptr) == 3)
      for (int k = 0; k < 4; k++)
        anodes.add(u[k]);
  }
  {
    NodeSet once, twice;
    kelvo_cavity::elems_touching(elems, nelems, anodes, &cand);
    for (int c = 0; c < cand.count; c++) {
      const int *u = element(elems, cand.data[c]);
      if (alive(u) && shared(u, &anodes) == 3)
        for (int k = 0; k < 4; k++)
          if (!once.add(u[k]))
            twice.add(u[k]);
    }
    for (int i = 0; i < twice.count(); i++)
      anodes.add(twice.at(i));
  }

  // Faces of the tetrahedra inside, normals into each; a face met twice is inside the hole.
  kelvo_cavity::IntList gone{nullptr, 0, 0};
  kelvo_cavity::IntList afaces{nullptr, 0, 0}; // flag, three nodes
  int open = 0;
  kelvo_cavity::elems_touching(elems, nelems, anodes, &cand);
  for (int ci = 0; ci < cand.count; ci++) {
    const int j = cand.data[ci];
    const int *u = element(elems, j);
    if (!alive(u) || shared(u, &anodes) != 4)
      continue;
    gone.push(j);
    const int a = u[0], b = u[1], c = u[2], d = u[3];
    const int tri[4][3] = {{a, b, c}, {a, d, b}, {a, c, d}, {b, d, c}};
    for (const auto &f : tri) {
      int at = -1;
      for (int i = 0; i < afaces.count; i += 4)
        if (kelvo_cavity::same_vertices(afaces.data + i + 1, f)) {
          at = i;
          break;
        }
      if (at >= 0) {
        if (afaces.data[at] == 1)
          open--;
        afaces.data[at] = 0;
      } else {
        afaces.push(1);
        for (int k = 0; k < 3; k++)
          afaces.push(f[k]);
        open++;
      }
    }
  }
  cand.release();
  // A hole that the caller's table cannot take is left closed.
  if (open > MSH3D_ELEM_POLY_FACES) {
    gone.release();
    afaces.release();
    return 0;
  }
  for (int i = 0; i < gone.count; i++) {
    int *u = elems + 4 * static_cast<size_t>(gone.data[i]);
    msh3d_cavity_record(gone.data[i], u);
    u[0] = u[1] = u[2] = u[3] = -1;
  }
  gone.release();

  NodeSet boundary;
  int n = 0;
  for (int i = 0; i < afaces.count; i += 4) {
    if (afaces.data[i] != 1)
      continue;
    for (int k = 0; k < 3; k++) {
      faces[3 * n + k] = afaces.data[i + 1 + k];
      boundary.add(afaces.data[i + 1 + k]);
    }
    n++;
  }
  afaces.release();
  for (int i = 0; i < anodes.count(); i++)
    run.node_list[anodes.at(i)].active_flag = boundary.has(anodes.at(i)) ? 1 : 0;
  *nfaces = n;
  return 1;
}

// ---- Whether a node sees the cavity ----

int
Msh3DCheckPoly(Msh3DBdryNodeList node_list,
               int node_indx,
               int /*debug*/,
               int /*print*/,
               int * /*elem*/,
               int /*nelem*/,
               Msh3DBdryFace *visi,
               int /*dsp*/)
{
  Msh3DRunState &run = msh3d_run_state();
  const bool report = *visi == nullptr;
  if (report)
    for (Msh3DPolyFace p = run.poly_stack; p; p = p->next)
      p->face->use = 0;

  const double *N = node_list[node_indx].coord;
  const int none[3] = {0, 0, 0};
  bool failed = false;
  int most = 0;
  Msh3DBdryFace worst = nullptr;
  for (Msh3DPolyFace p = run.poly_stack; p; p = p->next) {
    Msh3DBdryFace P = p->face;
    double side = 0.0;
    for (int k = 0; k < 3; k++)
      side += (N[k] - P->center[k]) * P->r_x_s[k];
    if (side <= 0.0) {
      if (!report)
        return 0;
      failed = true;
    }
    double bmin[3], bmax[3];
    for (int k = 0; k < 3; k++) {
      bmin[k] = std::fmin(P->min[k], N[k]);
      bmax[k] = std::fmax(P->max[k], N[k]);
    }
    for (Msh3DPolyFace q = run.poly_stack; q; q = q->next) {
      Msh3DBdryFace Q = q->face;
      if (Q == P)
        continue;
      bool meet = true;
      for (int k = 0; k < 3; k++)
        if (Q->max[k] < bmin[k] || bmax[k] < Q->min[k])
          meet = false;
      if (!meet)
        continue;
      const double *q0 = node_list[Q->verts[0]].coord, *q1 = node_list[Q->verts[1]].coord,
                   *q2 = node_list[Q->verts[2]].coord;
      double qn[3];
      msh3d::GeoCrossNorm(q0, q1, q2, qn);
      for (int k = 0; k < 3; k++) {
        const double *a = node_list[P->verts[k]].coord, *b = node_list[P->verts[(k + 1) % 3]].coord;
        double tn[3];
        msh3d::GeoCrossNorm(a, b, N, tn);
        if (Msh3DTmp7(1, qn, q0, q1, q2, none, tn, a, b, N, none))
          continue;
        if (!report)
          return 0;
        failed = true;
        Q->use++;
        if (!Msh3DBoundaryFace(Q, Q->verts) && Q->use > most) {
          most = Q->use;
          worst = Q;
        }
        break;
      }
    }
  }
  if (!failed)
    return 1;
  *visi = worst;
  return 0;
}

// ---- Repeated faces ----

void
Msh3DDelRepeatedFace(void)
{
  Msh3DRunState &run = msh3d_run_state();
  Msh3DBdryFace *removal = nullptr;
  int count = 0, room = 0;
  bool found = false;
  auto listed = [&](Msh3DBdryFace f) {
    for (int i = 0; i < count; i++)
      if (removal[i] == f)
        return true;
    return false;
  };
  for (Msh3DPolyFace p = run.poly_stack; p; p = p->next)
    for (Msh3DPolyFace q = p->next; q; q = q->next) {
      if (!Msh3DEqualFaces(p->face->verts, q->face->verts))
        continue;
      found = true;
      for (Msh3DBdryFace f : {p->face, q->face})
        if (!Msh3DBoundaryFace(f, f->verts) && !listed(f)) {
          grow(removal, room, count + 1);
          removal[count++] = f;
        }
    }
  if (!found) {
    if (removal)
      utl_free(removal);
    return;
  }

  Msh3DBdryFace seed = nullptr;
  for (Msh3DPolyFace p = run.poly_stack; p && !seed; p = p->next)
    if (!listed(p->face))
      seed = p->face;
  for (int i = 0; i < count; i++)
    kelvo_cavity::retire_face(removal[i]);
  if (removal)
    utl_free(removal);
  empty_cavity();
  // With every face removed there is nothing to rebuild from: the cavity stays empty.
  if (!seed)
    return;
  Msh3DPolyWork work;
  Msh3DRecoPoly(seed, &work, 1);
  msh3d_poly_work_free(&work);
}

// ---- Face predicates ----

int
Msh3DEqualFaces(const int face1[3], const int face2[3])
{
  return kelvo_cavity::same_vertices(face1, face2) ? 1 : 0;
}

// An input face with these vertices is listed at each of them, so the first vertex's list
// answers for all input nodes.
int
Msh3DBoundaryFace(Msh3DBdryFace /*face*/, const int verts[3])
{
  Msh3DRunState &run = msh3d_run_state();
  for (int k = 0; k < 3; k++)
    if (verts[k] < 0 || verts[k] >= run.nbdrynode)
      return 0;
  for (Msh3DAdjIniFace ini = run.node_list[verts[0]].ifaces; ini; ini = ini->next)
    if (kelvo_cavity::same_vertices(ini->verts, verts))
      return 1;
  return 0;
}

int
Msh3DNoElemFace(Msh3DBdryFace /*face*/, const int verts[3], const int *elem, int nelem)
{
  kelvo_cavity::IntList found{nullptr, 0, 0};
  kelvo_cavity::elems_holding(elem, nelem, verts, 3, &found);
  const int none = found.count == 0;
  found.release();
  return none;
}

int
Msh3DCreationFace(const int verts[3], const int *elem, int nelem)
{
  kelvo_cavity::IntList found{nullptr, 0, 0};
  kelvo_cavity::elems_holding(elem, nelem, verts, 3, &found);
  int made = 0;
  for (int i = 0; i < found.count && !made; i++) {
    const int *t = element(elem, found.data[i]);
    const int a = t[0], b = t[1], c = t[2], d = t[3];
    const int tri[4][3] = {{b, d, c}, {c, d, a}, {d, b, a}, {a, b, c}};
    for (const auto &f : tri) {
      if (kelvo_cavity::same_vertices(f, verts))
        continue;
      if (!in_cavity_list(f) && Msh3DBoundaryFace(nullptr, f)) {
        made = 1;
        break;
      }
    }
  }
  found.release();
  return made;
}

int
Msh3DVerifFace(const int verts[3], Msh3DBdryFace *face)
{
  for (Msh3DBdryFace f = msh3d_run_state().bdry_stack; f; f = f->next)
    if (kelvo_cavity::same_vertices(f->verts, verts)) {
      *face = f;
      return 1;
    }
  return 0;
}

void
Msh3DPushNode(Msh3DId *ids,
              double *coords,
              int *faces,
              int *count,
              int face_number,
              int node_index,
              int corner)
{
  for (int i = 0; i < *count; i++)
    if (ids[i].id == node_index) {
      faces[3 * face_number + corner] = ids[i].pos;
      return;
    }
  const double *c = msh3d_run_state().node_list[node_index].coord;
  for (int k = 0; k < 3; k++)
    coords[3 * *count + k] = c[k];
  ids[*count].id = node_index;
  ids[*count].pos = *count;
  faces[3 * face_number + corner] = *count;
  (*count)++;
}

int
Msh3DStarPoly(void)
{
  return 1;
}

int
Msh3DVisiPoly(void)
{
  return 1;
}
