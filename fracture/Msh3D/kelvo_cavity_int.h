#ifndef KELVO_CAVITY_INT_H
#define KELVO_CAVITY_INT_H

// What the volume checks, the cavity polyhedra and the back-tracking share: growable integer
// lists and node sets, all on the program allocator. Cavities can reach any size, so none of
// these tables has a fixed room; they grow on demand and never fail (the allocator ends the
// process when memory runs out). Never included from another module.

#include "Msh3D/kelvo_advn_frt3d.h"

namespace kelvo_cavity {

/// A list of ints that grows by doubling. Start zeroed; release() frees it.
struct IntList {
  int *data;
  int count;
  int room;
  void push(int v);
  void release();
};

/// A set of node indices: insertion order in list, membership in O(1) through a mark table of
/// one of a few shared slots (taken on construction, given back on destruction, so sets nest).
class NodeSet {
public:
  NodeSet();
  ~NodeSet();
  NodeSet(const NodeSet &) = delete;
  NodeSet &operator=(const NodeSet &) = delete;
  bool has(int node) const;
  /// True when the node was not in the set yet.
  bool add(int node);
  int count() const
  {
    return list_.count;
  }
  int at(int i) const
  {
    return list_.data[i];
  }

private:
  int slot_;
  int stamp_;
  IntList list_;
};

/// Frees the mark tables of the node sets (none may be alive).
void release_marks();

// ---- The tetrahedra of each node ----
// While an element scope is open, the searches of the cavity code for the tetrahedra that hold
// given nodes walk the tetrahedra of one of those nodes instead of the whole element array. The
// index takes in the tetrahedra appended since its last use and follows an array that was cut
// back (elems_cut); it relies on the tetrahedra before its mark being changed only by deletion
// (all four entries −1) or by giving a slot back what it held when a search last saw it, which
// is all the cavity code does: it deletes only tetrahedra its searches found, and gives back
// only those. The answers are those of the scan: ascending element numbers, live tetrahedra.

/// Opens a scope (scopes nest; the index is built at the first search and dropped when the
/// outermost scope closes). Within a scope every search is over the one element array of the
/// run, which may move as it grows.
void elem_scope_open();
void elem_scope_close();
/// The live tetrahedra among elems[0, nelems) that hold every node of v (n of them, 1 to 4),
/// ascending, into out (cleared first). Without an open scope the whole array is scanned.
void elems_holding(const int *elems, int nelems, const int *v, int n, IntList *out);
/// The live tetrahedra that hold at least one node of the set, ascending, into out; with
/// scope, through the lists of the set's nodes, else by a scan (then every live tetrahedron).
void elems_touching(const int *elems, int nelems, const NodeSet &set, IntList *out);
/// The element array was cut back to nelems entries (later slots will hold new tetrahedra).
void elems_cut(int nelems);

/// Opens an element scope for its lifetime.
class ElemScope {
public:
  ElemScope()
  {
    elem_scope_open();
  }
  ~ElemScope()
  {
    elem_scope_close();
  }
  ElemScope(const ElemScope &) = delete;
  ElemScope &operator=(const ElemScope &) = delete;
};

// ---- Small helpers on the front ----

/// Takes face's record out of node's faces list (the record goes back to its pool).
void unlink_adj(int node, Msh3DBdryFace face);
/// Puts a record of face in front of node's faces list.
void link_adj(int node, Msh3DBdryFace face);
/// Clears face's slot in adtreehash when the slot still names it.
void clear_slot(Msh3DBdryFace face);
/// face leaves the faces lists of its vertices (a vertex left without faces gets active_flag 0),
/// the cavity list and the front; the record goes back to the pool.
void retire_face(Msh3DBdryFace face);
/// True when both int[3] triples hold the same three vertices.
bool same_vertices(const int a[3], const int b[3]);

/// Whether the live tetrahedron t has its rms³/volume inside the band of a reshaping step,
/// 8.5/τ .. 8.5·τ with τ = 30 + 5 (step − 1), which widens from step to step: such a
/// tetrahedron is left as it is.
bool in_shape_band(const int t[4], int step);

} // namespace kelvo_cavity

#endif
