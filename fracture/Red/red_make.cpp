// Making, killing and iterating single descriptors in the five-level configuration, and the
// face maker of that configuration: every make and kill marks the program state, and the
// iteration keeps one cursor per kind and level.

#include "Err/err_pckg.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Red/red_defs.h"
#include "Red/red_int.h"
#include "Red/red_adj.h"
#include "Red/red_adj_int.h"
#include "Red/red_euler.h"
#include "Red/red_inq.h"
#include "Red/red_locate_scope.h"
#include "Red/red_shell.h"

#include <cstdio>
#include <vector>

namespace {

constexpr int kLevels = 6;
RedCursors &cur = red_st.cur;

// Ring helpers over the next/last members of one kind.
template <class T, T *T::*Next, T *T::*Last>
void
ring_insert(T *&entry, T *x)
{
  if (!entry) {
    x->*Next = x;
    x->*Last = x;
  } else {
    T *last = entry->*Last;
    x->*Next = entry;
    x->*Last = last;
    last->*Next = x;
    entry->*Last = x;
  }
  entry = x;
}

template <class T, T *T::*Next, T *T::*Last>
void
ring_remove(T **entry, T *x)
{
  T *next = x->*Next;
  T *last = x->*Last;
  if (entry && *entry == x)
    *entry = next == x || !next ? nullptr : next;
  if (next && last && next != x) {
    last->*Next = next;
    next->*Last = last;
  }
  x->*Next = nullptr;
  x->*Last = nullptr;
}

template <class T, T *T::*Next, T *T::*Last>
T *
ring_step(T *entry, T *&cursor, Query_type q)
{
  if (!entry) {
    cursor = nullptr;
    fputs("dll_query : empty list\n", stdout);
    return nullptr;
  }
  switch (q) {
  case FIRST:
    cursor = entry;
    break;
  case LAST:
    cursor = entry->*Last;
    break;
  case NEXT:
    cursor = cursor ? cursor->*Next : entry;
    break;
  case PREVIOUS:
    cursor = cursor ? cursor->*Last : entry->*Last;
    break;
  default:
    break;
  }
  return cursor;
}

void
kind_warning(const char *mnemonic, int value)
{
  Param p;
  p.param_i = value;
  err_assert_error(ERR_WARNING, mnemonic, &p, ERR_INT_PARAM);
}

void
notify_changed(bool made)
{
  int none = -1;
  gbl_vldrcurr(SET_ANALTYPE, reinterpret_cast<intptr_t>(&none), 0);
  if (made)
    gbl_vldrcurr(CLR_AIT_VALID, 0, 0);
  gbl_vldrcurr(SET_CHANGES_MADE, 0, 0);
}

// A killed descriptor must not stay under a cursor: the next step from it would walk freed
// storage.
template <class T>
void
forget_cursor(T *(&cursors)[kLevels], T *x)
{
  for (T *&c : cursors)
    if (c == x)
      c = nullptr;
}

} // namespace

char *
red_make(Desc_type type)
{
  notify_changed(true);
  if (!red_valid_kind(type)) {
    kind_warning("WRNG_MK_DESC", type);
    return nullptr;
  }
  Model *cm = red_st.curr_model;
  const bool in_model_ring = type == FACE || type == LOOP || type == EDGE || type == VERTEX;
  if (in_model_ring && !cm)
    return nullptr;
  char *d = red_desc_alloc(type);
  switch (type) {
  case MODEL: {
    Model *m = reinterpret_cast<Model *>(d);
    ring_insert<Model, &Model::m_next, &Model::m_last>(red_st.head.model, m);
    red_st.curr_model = m;
    break;
  }
  case FACE:
    ring_insert<Face, &Face::f_next, &Face::f_last>(cm->mf_ptr, reinterpret_cast<Face *>(d));
    red_scope_face_made(cm, reinterpret_cast<Face *>(d));
    break;
  case LOOP:
    ring_insert<Loop, &Loop::l_next, &Loop::l_last>(cm->ml_ptr, reinterpret_cast<Loop *>(d));
    break;
  case EDGE:
    ring_insert<Edge, &Edge::e_next, &Edge::e_last>(cm->me_ptr, reinterpret_cast<Edge *>(d));
    break;
  case VERTEX:
    ring_insert<Vertex, &Vertex::v_next, &Vertex::v_last>(cm->mv_ptr,
                                                          reinterpret_cast<Vertex *>(d));
    break;
  default:
    break;
  }
  return d;
}

void
red_kill(Desc_type type, char *addr)
{
  notify_changed(false);
  if (!red_valid_kind(type)) {
    kind_warning("WRNG_KL_DESC", type);
    return;
  }
  if (!addr)
    return;
  Model *cm = red_st.curr_model;
  switch (type) {
  case MODEL: {
    Model *m = reinterpret_cast<Model *>(addr);
    red_scope_model_gone(m);
    ring_remove<Model, &Model::m_next, &Model::m_last>(&red_st.head.model, m);
    if (cur.m == m)
      cur.m = nullptr;
    // A current model that is freed would be read again by the next operation.
    if (red_st.curr_model == m)
      red_st.curr_model = nullptr;
    break;
  }
  case REGION:
    forget_cursor(cur.r, reinterpret_cast<Region *>(addr));
    break;
  case FACE:
    red_scope_face_killed(cm, reinterpret_cast<Face *>(addr));
    ring_remove<Face, &Face::f_next, &Face::f_last>(cm ? &cm->mf_ptr : nullptr,
                                                    reinterpret_cast<Face *>(addr));
    forget_cursor(cur.f, reinterpret_cast<Face *>(addr));
    break;
  case LOOP:
    ring_remove<Loop, &Loop::l_next, &Loop::l_last>(cm ? &cm->ml_ptr : nullptr,
                                                    reinterpret_cast<Loop *>(addr));
    break;
  case EDGE:
    ring_remove<Edge, &Edge::e_next, &Edge::e_last>(cm ? &cm->me_ptr : nullptr,
                                                    reinterpret_cast<Edge *>(addr));
    forget_cursor(cur.e, reinterpret_cast<Edge *>(addr));
    break;
  case VERTEX:
    ring_remove<Vertex, &Vertex::v_next, &Vertex::v_last>(cm ? &cm->mv_ptr : nullptr,
                                                          reinterpret_cast<Vertex *>(addr));
    forget_cursor(cur.v, reinterpret_cast<Vertex *>(addr));
    break;
  default:
    break;
  }
  red_desc_free(type, addr);
}

char *
red_g_b(Query_type q_type, Desc_type type)
{
  if (type == MODEL)
    return reinterpret_cast<char *>(
        ring_step<Model, &Model::m_next, &Model::m_last>(red_st.head.model, cur.m, q_type));
  if (type != REGION && type != FACE && type != EDGE && type != VERTEX) {
    kind_warning("WRNG_GB_TYPE", type);
    return nullptr;
  }
  Model *cm = red_st.curr_model;
  const int level = red_model_level(cm);
  if (!cm || level < GEO_MODEL || level > MSH_MODEL) {
    kind_warning("WRNG_GB_MODTYPE", level);
    return nullptr;
  }
  switch (type) {
  case REGION:
    return reinterpret_cast<char *>(
        ring_step<Region, &Region::mr_next, &Region::mr_last>(cm->mr_ptr, cur.r[level], q_type));
  case FACE:
    return reinterpret_cast<char *>(
        ring_step<Face, &Face::f_next, &Face::f_last>(cm->mf_ptr, cur.f[level], q_type));
  case EDGE:
    return reinterpret_cast<char *>(
        ring_step<Edge, &Edge::e_next, &Edge::e_last>(cm->me_ptr, cur.e[level], q_type));
  default:
    return reinterpret_cast<char *>(
        ring_step<Vertex, &Vertex::v_next, &Vertex::v_last>(cm->mv_ptr, cur.v[level], q_type));
  }
}

// ---- The face maker of the five-level configuration ----

namespace {

Orient
partner_of(Orient o)
{
  switch (o) {
  case SAME:
    return OPPOSITE;
  case OPPOSITE:
    return SAME;
  case INSIDE:
    return OUTSIDE;
  case OUTSIDE:
    return INSIDE;
  default:
    return UNSPECIFIED;
  }
}

template <class T>
T *
make_desc(Desc_type kind)
{
  T *d = reinterpret_cast<T *>(red_make(kind));
  return d;
}

template <class T>
void
give_attr(Desc_type kind, T *d)
{
  d->a_ptr = red_new_attr(kind, d);
}

} // namespace

int
red_m_f(int n,
        Edge **e_list,
        Face **f_list,
        Orient *f_orients,
        Orient *e_orients,
        Orient newf_orient,
        Face **newf,
        Loop **newl,
        Region **newr,
        Shell **news)
{
  Vertex *v_first = nullptr;
  Shell *s = nullptr;
  if (!red_i_el(n, e_list, f_list, f_orients, e_orients, &v_first, &s) || !s) {
    err_assert_error(ERR_INFORMATION, "NO_MF_OKDATA", nullptr, ERR_NO_PARAM);
    return 0;
  }
  Face *f = make_desc<Face>(FACE);
  Loop *l = make_desc<Loop>(LOOP);
  Faceuse *fu1 = make_desc<Faceuse>(FACEUSE);
  Faceuse *fu2 = make_desc<Faceuse>(FACEUSE);
  Loopuse *lu1 = make_desc<Loopuse>(LOOPUSE);
  Loopuse *lu2 = make_desc<Loopuse>(LOOPUSE);
  give_attr(FACE, f);
  give_attr(LOOP, l);
  give_attr(FACEUSE, fu1);
  give_attr(FACEUSE, fu2);
  give_attr(LOOPUSE, lu1);
  give_attr(LOOPUSE, lu2);

  f->ffu_ptr = fu1;
  l->llu_ptr = lu1;
  const Orient o2 = partner_of(newf_orient);
  fu1->orientation = o2 == UNSPECIFIED ? UNSPECIFIED : newf_orient;
  fu2->orientation = o2;
  fu1->fufu_mate_ptr = fu2;
  fu1->fulu_ptr = lu1;
  fu1->fuf_ptr = f;
  fu2->fufu_mate_ptr = fu1;
  fu2->fulu_ptr = lu2;
  fu2->fuf_ptr = f;
  lu1->fulu_next = lu1->fulu_last = lu1;
  lu2->fulu_next = lu2->fulu_last = lu2;

  std::vector<Edgeuse *> a(static_cast<size_t>(n)), b(static_cast<size_t>(n));
  Vertex *vp = v_first;
  for (int i = 0; i < n; i++) {
    Edge *e = e_list[i];
    Vertex *ea = nullptr, *eb = nullptr;
    red_g_ve(e, &ea, &eb);
    Vertex *vt = ea == vp ? eb : ea;
    Edgeuse *ai, *bi;
    if (red_face_edge(e)) {
      ai = make_desc<Edgeuse>(EDGEUSE);
      bi = make_desc<Edgeuse>(EDGEUSE);
      Vertexuse *va = make_desc<Vertexuse>(VERTEXUSE);
      Vertexuse *vb = make_desc<Vertexuse>(VERTEXUSE);
      give_attr(EDGEUSE, ai);
      give_attr(EDGEUSE, bi);
      give_attr(VERTEXUSE, va);
      give_attr(VERTEXUSE, vb);
      Edgeuse *t = nullptr;
      red_i_eufu(vt, e, f_list[i], f_orients ? f_orients[i] : UNSPECIFIED,
                 e_orients ? e_orients[i] : UNSPECIFIED, &t, nullptr, nullptr);
      Edgeuse *tr = t->eueu_radial_ptr;
      ai->euvu_ptr = va;
      ai->eueu_mate_ptr = bi;
      ai->eue_ptr = e;
      ai->orientation = tr->orientation;
      ai->eueu_radial_ptr = t;
      bi->euvu_ptr = vb;
      bi->eueu_mate_ptr = ai;
      bi->eue_ptr = e;
      bi->orientation = t->orientation;
      bi->eueu_radial_ptr = tr;
      t->eueu_radial_ptr = ai;
      tr->eueu_radial_ptr = bi;
      va->vuv_ptr = vp;
      va->upptr = EDGEUSE;
      va->up.vueu_ptr = ai;
      vb->vuv_ptr = vt;
      vb->upptr = EDGEUSE;
      vb->up.vueu_ptr = bi;
      link_vu(va, vp, EDGEUSE, e, nullptr);
      link_vu(vb, vt, EDGEUSE, e, nullptr);
    } else {
      Edgeuse *w1 = e->eeu_ptr;
      Edgeuse *w2 = w1->eueu_mate_ptr;
      Shell *ws = w1->up.eus_ptr;
      red_ring_take(ws->dwn_seu_ptr, w1, red_wire_next, red_wire_last);
      red_ring_take(ws->dwn_seu_ptr, w2, red_wire_next, red_wire_last);
      ai = red_eu_tail(w1) == vp ? w1 : w2;
      bi = ai == w1 ? w2 : w1;
      ai->eueu_radial_ptr = bi;
      bi->eueu_radial_ptr = ai;
    }
    ai->upptr = LOOPUSE;
    ai->up.eulu_ptr = lu1;
    bi->upptr = LOOPUSE;
    bi->up.eulu_ptr = lu2;
    a[static_cast<size_t>(i)] = ai;
    b[static_cast<size_t>(i)] = bi;
    vp = vt;
  }
  for (int i = 0; i < n; i++) {
    Edgeuse *ai = a[static_cast<size_t>(i)];
    Edgeuse *an = a[static_cast<size_t>((i + 1) % n)];
    ai->fwd.lueu_cw = an;
    an->bck.lueu_ccw = ai;
    Edgeuse *bi = b[static_cast<size_t>(i)];
    Edgeuse *bn = b[static_cast<size_t>((i + 1) % n)];
    bn->fwd.lueu_cw = bi;
    bi->bck.lueu_ccw = bn;
  }
  lu1->lufu_ptr = fu1;
  lu1->lulu_mate_ptr = lu2;
  lu1->lul_ptr = l;
  lu1->downptr = EDGEUSE;
  lu1->dwn.lueu_ptr = a[0];
  lu2->lufu_ptr = fu2;
  lu2->lulu_mate_ptr = lu1;
  lu2->lul_ptr = l;
  lu2->downptr = EDGEUSE;
  lu2->dwn.lueu_ptr = b[0];

  Region *nr = nullptr;
  Shell *ns = nullptr;
  if (!red_i_enclose(f, s, 0)) {
    if (s->downptr != FACEUSE)
      s->dwn.sfu_ptr = nullptr;
    s->downptr = FACEUSE;
    for (Faceuse *fu : {fu1, fu2}) {
      red_ring_put(s->dwn.sfu_ptr, fu, red_fu_next, red_fu_last, true);
      fu->fus_ptr = s;
    }
  } else {
    nr = make_desc<Region>(REGION);
    ns = make_desc<Shell>(SHELL);
    give_attr(REGION, nr);
    give_attr(SHELL, ns);
    Model *m = s->sr_ptr->rm_ptr;
    red_ring_put(m->mr_ptr, nr, red_r_next, red_r_last, false);
    nr->rm_ptr = m;
    nr->rs_ptr = ns;
    ns->rs_next = ns->rs_last = ns;
    ns->sr_ptr = nr;
    ns->downptr = FACEUSE;
    ns->dwn.sfu_ptr = fu2;
    s->downptr = FACEUSE;
    s->dwn.sfu_ptr = fu1;
    red_fill_shell_fu(fu1, s);
    red_fill_shell_fu(fu2, ns);
  }
  if (newf)
    *newf = f;
  if (newl)
    *newl = l;
  if (newr)
    *newr = nr;
  if (news)
    *news = ns;
  return 1;
}
