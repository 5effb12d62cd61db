#ifndef RED_EDIT_INT_H
#define RED_EDIT_INT_H

// Shared by the editing operators of the kernel (kill, squeeze, make inside a face, tear and
// glue) only: making a descriptor with its attribute, destroying one, and the small ring edits
// on vertex uses and loop rings that every operator repeats.

#include "Err/err_pckg.h"
#include "Red/red_adj_int.h"
#include "Red/red_defs.h"

#include <initializer_list>
#include <utility>

/// A new descriptor of the kind (red_make); its attribute comes later through red_edit_attr,
/// so that a batch can be made first and instanced afterwards in the same order.
template <class T>
T *
red_edit_make(Desc_type kind)
{
  return reinterpret_cast<T *>(red_make(kind));
}

template <class T>
void
red_edit_attr(Desc_type kind, T *d)
{
  d->a_ptr = red_new_attr(kind, d);
}

/// One descriptor to release, with its kind.
struct RedDead {
  Desc_type kind;
  void *d;
  Attr_ptr a;
};

template <class T>
RedDead
red_dead(Desc_type kind, T *d)
{
  return RedDead{kind, d, d ? d->a_ptr : nullptr};
}

/// Destroys descriptors that die together: every attribute first, in the order given, then
/// every descriptor in the same order. Null entries are skipped.
inline void
red_edit_destroy(std::initializer_list<RedDead> dead)
{
  for (const RedDead &x : dead)
    if (x.d)
      red_del_attr(x.kind, x.a);
  for (const RedDead &x : dead)
    if (x.d)
      red_kill(x.kind, static_cast<char *>(x.d));
}

/// Removes a vertex use from its vertex's use ring (the entry moves on, or becomes null).
inline void
red_vu_unlink(Vertexuse *vu)
{
  Vertex *v = vu->vuv_ptr;
  if (v)
    red_ring_take(v->vvu_ptr, vu, red_vu_next, red_vu_last);
}

/// Removes a vertex use from its vertex and destroys it.
inline void
red_vu_kill(Vertexuse *vu)
{
  if (!vu)
    return;
  red_vu_unlink(vu);
  red_edit_destroy({red_dead(VERTEXUSE, vu)});
}

/// Gives every use of the vertex `from` the vertex `to`.
inline void
red_vu_reown(Vertex *from, Vertex *to)
{
  Vertexuse *first = from->vvu_ptr;
  if (!first)
    return;
  Vertexuse *x = first;
  do {
    x->vuv_ptr = to;
    x = x->vu_next;
  } while (x && x != first);
}

/// Every edge use of the loop use's ring gets the loop use as owner.
inline void
red_lu_claim(Loopuse *lu)
{
  if (!lu || lu->downptr != EDGEUSE || !lu->dwn.lueu_ptr)
    return;
  Edgeuse *first = lu->dwn.lueu_ptr;
  Edgeuse *x = first;
  do {
    x->upptr = LOOPUSE;
    x->up.eulu_ptr = lu;
    x = x->fwd.lueu_cw;
  } while (x && x != first);
}

/// Links x before y in a loop ring (x's successor is y).
inline void
red_eu_join(Edgeuse *x, Edgeuse *y)
{
  x->fwd.lueu_cw = y;
  y->bck.lueu_ccw = x;
}

/// x takes old's place in a shell's face-use ring (and its place as entry); old leaves the
/// ring with its links cleared. Used where one operator's new use stands in for another's, so
/// that the inverse operator can put the first back exactly where it stood.
inline void
red_fu_replace(Faceuse *&entry, Faceuse *old, Faceuse *x)
{
  if (old->sfu_next == old) {
    x->sfu_next = x->sfu_last = x;
  } else {
    x->sfu_next = old->sfu_next;
    x->sfu_last = old->sfu_last;
    old->sfu_last->sfu_next = x;
    old->sfu_next->sfu_last = x;
  }
  if (entry == old)
    entry = x;
  old->sfu_next = old->sfu_last = nullptr;
}

/// Number of edge uses over every loop of the face, and the number of loops.
inline void
red_face_counts(Face *f, int *n_eu, int *n_loops)
{
  int neu = 0, nl = 0;
  Faceuse *fu = f ? f->ffu_ptr : nullptr;
  Loopuse *first = fu ? fu->fulu_ptr : nullptr;
  if (first) {
    Loopuse *lu = first;
    do {
      nl++;
      if (lu->downptr == EDGEUSE && lu->dwn.lueu_ptr) {
        Edgeuse *e0 = lu->dwn.lueu_ptr;
        Edgeuse *x = e0;
        do {
          neu++;
          x = x->fwd.lueu_cw;
        } while (x && x != e0);
      }
      lu = lu->fulu_next;
    } while (lu && lu != first);
  }
  if (n_eu)
    *n_eu = neu;
  if (n_loops)
    *n_loops = nl;
}

/// A shell's face-use entry, or null when its down pointer says it keeps none.
inline Faceuse *
red_shell_fus(Shell *s)
{
  return s && s->downptr == FACEUSE ? s->dwn.sfu_ptr : nullptr;
}

/// Sets a shell's down pointer after its rings changed: face uses first, then wire uses; a
/// shell with neither keeps VERTEXUSE when it holds a lone vertex.
inline void
red_shell_settle(Shell *s)
{
  if (s->downptr == FACEUSE && s->dwn.sfu_ptr)
    return;
  if (s->downptr == VERTEXUSE && s->dwn.svu_ptr)
    return;
  if (s->downptr == FACEUSE)
    s->dwn.sfu_ptr = nullptr;
  s->downptr = EDGEUSE;
}

/// Whether the shell still holds anything: face uses, wire uses or a lone vertex.
inline bool
red_shell_holds(const Shell *s)
{
  return (s->downptr == FACEUSE && s->dwn.sfu_ptr) || (s->downptr == VERTEXUSE && s->dwn.svu_ptr) ||
         s->dwn_seu_ptr;
}

/// An information report of facility "RED" without parameter.
inline void
red_edit_refuse(const char *mnemonic)
{
  err_assert_error(ERR_INFORMATION, mnemonic, nullptr, ERR_NO_PARAM);
}

#endif
