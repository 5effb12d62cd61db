#ifndef RED_ADJ_INT_H
#define RED_ADJ_INT_H

// Shared by the adjacency queries of the kernel only: the step rule over a ring, the walk that
// counts results until the first one comes back, and small scratch sets of distinct entities.

#include "Red/red_int.h"

#include <cstdio>
#include <vector>

/// The step rule over a ring with an entry: FIRST the entry, LAST its last, NEXT the cursor's
/// next (the entry for a null cursor), PREVIOUS the cursor's last (the entry's last); any
/// other step keeps the cursor. An empty ring prints "dll_query : empty list" and gives null.
template <class T, class Next, class Last>
T *
red_ring_step(T *entry, T *cursor, Query_type q, Next next, Last last)
{
  if (!entry) {
    fputs("dll_query : empty list\n", stdout);
    return nullptr;
  }
  switch (q) {
  case FIRST:
    return entry;
  case LAST:
    return last(entry);
  case NEXT:
    return cursor ? next(cursor) : entry;
  case PREVIOUS:
    return cursor ? last(cursor) : last(entry);
  default:
    return cursor;
  }
}

/// A walk's step: the result and the position it came from (its cursor), so that a walk can
/// stop after one full turn even when its results never repeat the first.
struct RedStep {
  const void *result;
  const void *cursor;
};

/// Walks FIRST, then NEXT until the first result comes back, a step gives null, or the cursor
/// is back where it started; returns the number of results seen. The bound guards a damaged
/// ring that never comes back to its start.
template <class Step>
int
red_count_walk(Step step)
{
  const RedStep first = step(FIRST);
  if (!first.result)
    return 0;
  int n = 1;
  for (long guard = red_walk_limit(); guard > 0; guard--) {
    const RedStep s = step(NEXT);
    if (!s.result || s.result == first.result || s.cursor == first.cursor)
      break;
    n++;
  }
  return n;
}

/// Distinct entities in the order they were first met.
template <class T> struct RedDistinct {
  std::vector<T *> items;
  bool add(T *x)
  {
    for (T *y : items)
      if (y == x)
        return false;
    items.push_back(x);
    return true;
  }
  bool has(T *x) const
  {
    for (T *y : items)
      if (y == x)
        return true;
    return false;
  }
};

/// The face and loop above an edge use in a loop use; null for a wire use.
inline Loopuse *
red_eu_lu(const Edgeuse *eu)
{
  return eu && eu->upptr == LOOPUSE ? eu->up.eulu_ptr : nullptr;
}
inline Faceuse *
red_eu_fu(const Edgeuse *eu)
{
  Loopuse *lu = red_eu_lu(eu);
  return lu ? lu->lufu_ptr : nullptr;
}
inline Face *
red_eu_face(const Edgeuse *eu)
{
  Faceuse *fu = red_eu_fu(eu);
  return fu ? fu->fuf_ptr : nullptr;
}
/// The tail vertex of an edge use.
inline Vertex *
red_eu_tail(const Edgeuse *eu)
{
  return eu && eu->euvu_ptr ? eu->euvu_ptr->vuv_ptr : nullptr;
}
/// Whether the edge is used by a face (its reference use lies in a loop use).
inline bool
red_face_edge(const Edge *e)
{
  return e && e->eeu_ptr && e->eeu_ptr->upptr == LOOPUSE;
}

// ---- Ring edits (next/last members given as accessors returning references) ----

/// Inserts x before the entry; as_head makes x the entry. An empty ring becomes a ring of one.
template <class T, class Next, class Last>
void
red_ring_put(T *&entry, T *x, Next next, Last last, bool as_head)
{
  if (!entry) {
    next(x) = x;
    last(x) = x;
    entry = x;
    return;
  }
  T *tail = last(entry);
  next(x) = entry;
  last(x) = tail;
  next(tail) = x;
  last(entry) = x;
  if (as_head)
    entry = x;
}

/// Unlinks x; the entry moves to x's next, or becomes null when x was alone.
template <class T, class Next, class Last>
void
red_ring_take(T *&entry, T *x, Next next, Last last)
{
  T *nx = next(x);
  T *ls = last(x);
  if (entry == x)
    entry = nx == x || !nx ? nullptr : nx;
  if (nx && ls && nx != x) {
    next(ls) = nx;
    last(nx) = ls;
  }
  next(x) = nullptr;
  last(x) = nullptr;
}

/// Puts ring b's members, in order, behind ring a's last member; a ring b without members
/// changes nothing, an empty ring a takes b's entry.
template <class T, class Next, class Last>
void
red_ring_append(T *&a, T *b, Next next, Last last)
{
  if (!b)
    return;
  if (!a) {
    a = b;
    return;
  }
  T *a_last = last(a);
  T *b_last = last(b);
  next(a_last) = b;
  last(b) = a_last;
  next(b_last) = a;
  last(a) = b_last;
}

// Accessors of the kernel's rings.
inline Shell *&
red_s_next(Shell *x)
{
  return x->rs_next;
}
inline Shell *&
red_s_last(Shell *x)
{
  return x->rs_last;
}
inline Region *&
red_r_next(Region *x)
{
  return x->mr_next;
}
inline Region *&
red_r_last(Region *x)
{
  return x->mr_last;
}
inline Faceuse *&
red_fu_next(Faceuse *x)
{
  return x->sfu_next;
}
inline Faceuse *&
red_fu_last(Faceuse *x)
{
  return x->sfu_last;
}
inline Loopuse *&
red_lu_next(Loopuse *x)
{
  return x->fulu_next;
}
inline Loopuse *&
red_lu_last(Loopuse *x)
{
  return x->fulu_last;
}
inline Edgeuse *&
red_wire_next(Edgeuse *x)
{
  return x->fwd.seu_next;
}
inline Edgeuse *&
red_wire_last(Edgeuse *x)
{
  return x->bck.seu_last;
}
inline Vertexuse *&
red_vu_next(Vertexuse *x)
{
  return x->vu_next;
}
inline Vertexuse *&
red_vu_last(Vertexuse *x)
{
  return x->vu_last;
}

/// The attribute record of a new descriptor from the kernel's instance hook (none when no
/// hook is installed).
inline Attr_ptr
red_new_attr(Desc_type kind, void *desc)
{
  return att_instance ? att_instance(kind, static_cast<char *>(desc)) : nullptr;
}
/// Releases a descriptor's attribute record through the delete hook.
inline void
red_del_attr(Desc_type kind, Attr_ptr a)
{
  if (att_delete)
    att_delete(kind, a);
}

#endif
