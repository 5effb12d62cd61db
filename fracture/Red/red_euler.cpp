// The make operators that every configuration of the kernel shares, the linking of vertex uses
// and the moves of loops and shells.

#include "Red/red_euler.h"

#include "Err/err_pckg.h"
#include "Red/red_adj_int.h"
#include "Red/red_inq.h"

#include <tuple>

namespace {

template <class T>
T *
make(Desc_type kind)
{
  return reinterpret_cast<T *>(red_make(kind));
}

template <class T>
void
give_attr(Desc_type kind, T *d)
{
  d->a_ptr = red_new_attr(kind, d);
}

template <class T>
void
put(T **out, T *value)
{
  if (out)
    *out = value;
}

void
info(const char *mnemonic)
{
  err_assert_error(ERR_INFORMATION, mnemonic, nullptr, ERR_NO_PARAM);
}

// What a use is grouped by in its vertex's ring: its edge, its loop, or itself.
const void *
parent_of(const Vertexuse *vu)
{
  if (vu->upptr == EDGEUSE && vu->up.vueu_ptr)
    return vu->up.vueu_ptr->eue_ptr;
  if (vu->upptr == LOOPUSE && vu->up.vulu_ptr)
    return vu->up.vulu_ptr->lul_ptr;
  return vu;
}

// Inserts x right after `after` in a vertex's use ring.
void
insert_after(Vertexuse *after, Vertexuse *x)
{
  Vertexuse *nx = after->vu_next;
  x->vu_last = after;
  x->vu_next = nx;
  after->vu_next = x;
  nx->vu_last = x;
}

bool
lone(const Vertexuse *vu)
{
  return vu && vu->upptr == SHELL;
}

Faceuse *&
fu_entry(Shell *s)
{
  // A shell whose down pointer is not FACEUSE keeps no face-use ring in dwn.
  if (s->downptr != FACEUSE)
    s->dwn.sfu_ptr = nullptr;
  return s->dwn.sfu_ptr;
}

} // namespace

void
link_vu(Vertexuse *newvu, Vertex *v_parent, Desc_type vu_type, Edge *e_parent, Loop *l_parent)
{
  Vertexuse *entry = v_parent->vvu_ptr;
  if (!entry) {
    newvu->vu_next = newvu->vu_last = newvu;
    v_parent->vvu_ptr = newvu;
    return;
  }
  if (entry->upptr == SHELL) {
    insert_after(entry, newvu);
    return;
  }
  const void *parent = vu_type == EDGEUSE ? static_cast<const void *>(e_parent)
                                          : static_cast<const void *>(l_parent);
  auto same = [&](const Vertexuse *u) {
    if (vu_type == EDGEUSE)
      return u->upptr == EDGEUSE && u->up.vueu_ptr && u->up.vueu_ptr->eue_ptr == e_parent;
    return u->upptr == LOOPUSE && u->up.vulu_ptr && u->up.vulu_ptr->lul_ptr == l_parent;
  };
  Vertexuse *found = nullptr;
  Vertexuse *u = entry;
  do {
    if (same(u)) {
      found = u;
      break;
    }
    u = u->vu_next;
  } while (u != entry);
  // The run to join: that of the same parent when one exists, else that of the entry.
  Vertexuse *run = found ? found : entry;
  const void *run_parent = found ? parent : parent_of(entry);
  Vertexuse *last = run;
  while (last->vu_next != run && last->vu_next != entry && parent_of(last->vu_next) == run_parent)
    last = last->vu_next;
  insert_after(last, newvu);
  v_parent->vvu_ptr = newvu->vu_next;
}

int
red_m_mr(Model **newm, Region **newr)
{
  Model *m = make<Model>(MODEL);
  Region *r = make<Region>(REGION);
  give_attr(MODEL, m);
  give_attr(REGION, r);
  m->mr_ptr = r;
  r->rm_ptr = m;
  r->mr_next = r->mr_last = r;
  put(newm, m);
  put(newr, r);
  return 1;
}

int
red_m_sv(Region *r, Shell **news, Vertex **newv)
{
  Shell *s = make<Shell>(SHELL);
  Vertex *v = make<Vertex>(VERTEX);
  Vertexuse *vu = make<Vertexuse>(VERTEXUSE);
  give_attr(SHELL, s);
  give_attr(VERTEX, v);
  give_attr(VERTEXUSE, vu);
  red_ring_put(r->rs_ptr, s, red_s_next, red_s_last, true);
  s->sr_ptr = r;
  s->downptr = VERTEXUSE;
  s->dwn.svu_ptr = vu;
  v->vvu_ptr = vu;
  vu->vu_next = vu->vu_last = vu;
  vu->vuv_ptr = v;
  vu->upptr = SHELL;
  vu->up.vus_ptr = s;
  put(news, s);
  put(newv, v);
  return 1;
}

int
red_m_rsfl(Vertex *v, Region *r, Region **newr, Shell **news, Face **newf, Loop **newl)
{
  Vertexuse *vu = nullptr;
  Shell *s = nullptr;
  if (!red_i_vr(v, r, &vu, nullptr, nullptr, nullptr, &s)) {
    info("NO_MRSFL_VU_R");
    return 0;
  }
  Region *nr = make<Region>(REGION);
  Shell *ns = make<Shell>(SHELL);
  Face *f = make<Face>(FACE);
  Loop *l = make<Loop>(LOOP);
  Vertexuse *vu1 = make<Vertexuse>(VERTEXUSE);
  Faceuse *fu1 = make<Faceuse>(FACEUSE);
  Faceuse *fu2 = make<Faceuse>(FACEUSE);
  Loopuse *lu1 = make<Loopuse>(LOOPUSE);
  Loopuse *lu2 = make<Loopuse>(LOOPUSE);
  give_attr(REGION, nr);
  give_attr(SHELL, ns);
  give_attr(FACE, f);
  give_attr(LOOP, l);
  give_attr(VERTEXUSE, vu1);
  give_attr(FACEUSE, fu1);
  give_attr(FACEUSE, fu2);
  give_attr(LOOPUSE, lu1);
  give_attr(LOOPUSE, lu2);

  Model *m = r->rm_ptr;
  red_ring_put(m->mr_ptr, nr, red_r_next, red_r_last, true);
  nr->rm_ptr = m;
  nr->rs_ptr = ns;
  ns->rs_next = ns->rs_last = ns;
  ns->sr_ptr = nr;
  ns->downptr = FACEUSE;
  ns->dwn.sfu_ptr = fu1;

  f->ffu_ptr = fu1;
  l->llu_ptr = lu1;
  fu1->sfu_next = fu1->sfu_last = fu1;
  fu1->fus_ptr = ns;
  fu1->fufu_mate_ptr = fu2;
  fu1->fulu_ptr = lu1;
  fu1->orientation = INSIDE;
  fu1->fuf_ptr = f;
  lu1->fulu_next = lu1->fulu_last = lu1;
  lu1->lufu_ptr = fu1;
  lu1->lulu_mate_ptr = lu2;
  lu1->lul_ptr = l;
  lu1->downptr = VERTEXUSE;
  lu1->dwn.luvu_ptr = vu1;
  vu1->vuv_ptr = v;
  vu1->upptr = LOOPUSE;
  vu1->up.vulu_ptr = lu1;

  fu2->fus_ptr = s;
  fu2->fufu_mate_ptr = fu1;
  fu2->fulu_ptr = lu2;
  fu2->orientation = OUTSIDE;
  fu2->fuf_ptr = f;
  lu2->fulu_next = lu2->fulu_last = lu2;
  lu2->lufu_ptr = fu2;
  lu2->lulu_mate_ptr = lu1;
  lu2->lul_ptr = l;
  lu2->downptr = VERTEXUSE;
  if (lone(vu)) {
    fu2->sfu_next = fu2->sfu_last = fu2;
    s->downptr = FACEUSE;
    s->dwn.sfu_ptr = fu2;
    lu2->dwn.luvu_ptr = vu;
    vu->upptr = LOOPUSE;
    vu->up.vulu_ptr = lu2;
    link_vu(vu1, v, LOOPUSE, nullptr, l);
  } else {
    Vertexuse *vu2 = make<Vertexuse>(VERTEXUSE);
    give_attr(VERTEXUSE, vu2);
    lu2->dwn.luvu_ptr = vu2;
    red_ring_put(fu_entry(s), fu2, red_fu_next, red_fu_last, true);
    vu2->vuv_ptr = v;
    vu2->upptr = LOOPUSE;
    vu2->up.vulu_ptr = lu2;
    link_vu(vu1, v, LOOPUSE, nullptr, l);
    link_vu(vu2, v, LOOPUSE, nullptr, l);
    s->downptr = FACEUSE;
  }
  put(newr, nr);
  put(news, ns);
  put(newf, f);
  put(newl, l);
  return 1;
}

int
red_m_vl(Face *f, Vertex **newv, Loop **newl)
{
  Vertex *v = make<Vertex>(VERTEX);
  Loop *l = make<Loop>(LOOP);
  Vertexuse *vu1 = make<Vertexuse>(VERTEXUSE);
  Vertexuse *vu2 = make<Vertexuse>(VERTEXUSE);
  Loopuse *lu1 = make<Loopuse>(LOOPUSE);
  Loopuse *lu2 = make<Loopuse>(LOOPUSE);
  give_attr(VERTEX, v);
  give_attr(LOOP, l);
  give_attr(VERTEXUSE, vu1);
  give_attr(VERTEXUSE, vu2);
  give_attr(LOOPUSE, lu1);
  give_attr(LOOPUSE, lu2);
  Faceuse *fu1 = f->ffu_ptr;
  Faceuse *fu2 = fu1->fufu_mate_ptr;
  l->llu_ptr = lu1;
  for (auto [lu, fu, mate, vu] : {std::tuple{lu1, fu1, lu2, vu1}, std::tuple{lu2, fu2, lu1, vu2}}) {
    lu->lufu_ptr = fu;
    lu->lulu_mate_ptr = mate;
    lu->lul_ptr = l;
    lu->downptr = VERTEXUSE;
    lu->dwn.luvu_ptr = vu;
    red_ring_put(fu->fulu_ptr, lu, red_lu_next, red_lu_last, false);
    vu->vuv_ptr = v;
    vu->upptr = LOOPUSE;
    vu->up.vulu_ptr = lu;
  }
  vu1->vu_next = vu1->vu_last = vu2;
  vu2->vu_next = vu2->vu_last = vu1;
  v->vvu_ptr = vu2;
  put(newv, v);
  put(newl, l);
  return 1;
}

int
red_m_ev(Vertex *v, Region *r, Edge **newe, Vertex **newv)
{
  Vertexuse *vu = nullptr;
  Shell *s = nullptr;
  if (!red_i_vr(v, r, &vu, nullptr, nullptr, nullptr, &s)) {
    info("NO_MEV_VU_R");
    return 0;
  }
  Edge *e = make<Edge>(EDGE);
  Vertex *nv = make<Vertex>(VERTEX);
  Edgeuse *eu1 = make<Edgeuse>(EDGEUSE);
  Edgeuse *eu2 = make<Edgeuse>(EDGEUSE);
  Vertexuse *vu1 = make<Vertexuse>(VERTEXUSE);
  give_attr(EDGE, e);
  give_attr(VERTEX, nv);
  give_attr(EDGEUSE, eu1);
  give_attr(EDGEUSE, eu2);
  give_attr(VERTEXUSE, vu1);
  Vertexuse *u0 = vu;
  if (lone(vu)) {
    s->dwn.svu_ptr = nullptr;
    s->downptr = EDGEUSE;
  } else {
    u0 = make<Vertexuse>(VERTEXUSE);
    give_attr(VERTEXUSE, u0);
    link_vu(u0, v, EDGEUSE, e, nullptr);
  }
  e->eeu_ptr = eu1;
  nv->vvu_ptr = vu1;
  vu1->vu_next = vu1->vu_last = vu1;
  u0->vuv_ptr = v;
  u0->upptr = EDGEUSE;
  u0->up.vueu_ptr = eu1;
  vu1->vuv_ptr = nv;
  vu1->upptr = EDGEUSE;
  vu1->up.vueu_ptr = eu2;
  eu1->euvu_ptr = u0;
  eu1->eueu_mate_ptr = eu2;
  eu1->eue_ptr = e;
  eu1->orientation = SAME;
  eu2->euvu_ptr = vu1;
  eu2->eueu_mate_ptr = eu1;
  eu2->eue_ptr = e;
  eu2->orientation = OPPOSITE;
  for (Edgeuse *eu : {eu1, eu2}) {
    eu->upptr = SHELL;
    eu->up.eus_ptr = s;
    red_ring_put(s->dwn_seu_ptr, eu, red_wire_next, red_wire_last, true);
  }
  put(newe, e);
  put(newv, nv);
  return 1;
}

int
red_m_e(Vertex *v1, Vertex *v2, Region *r, Edge **newe)
{
  Vertexuse *vu1 = nullptr, *vu2 = nullptr;
  Shell *s1 = nullptr, *s2 = nullptr;
  if (!red_i_vr(v1, r, &vu1, nullptr, nullptr, nullptr, &s1) ||
      !red_i_vr(v2, r, &vu2, nullptr, nullptr, nullptr, &s2)) {
    info("NO_ME_VU_R");
    return 0;
  }
  Edge *e = make<Edge>(EDGE);
  Edgeuse *eu1 = make<Edgeuse>(EDGEUSE);
  Edgeuse *eu2 = make<Edgeuse>(EDGEUSE);
  give_attr(EDGE, e);
  give_attr(EDGEUSE, eu1);
  give_attr(EDGEUSE, eu2);
  const bool self_lone = v1 == v2 && lone(vu1);
  Vertexuse *u1 = vu1;
  if (!lone(vu1)) {
    u1 = make<Vertexuse>(VERTEXUSE);
    give_attr(VERTEXUSE, u1);
    link_vu(u1, v1, EDGEUSE, e, nullptr);
  }
  Vertexuse *u2 = vu2;
  if (!lone(vu2) || v1 == v2) {
    u2 = make<Vertexuse>(VERTEXUSE);
    give_attr(VERTEXUSE, u2);
    link_vu(u2, v2, EDGEUSE, e, nullptr);
  }
  const bool s1_faces = s1->downptr == FACEUSE && s1->dwn.sfu_ptr;
  const bool s2_faces = s2->downptr == FACEUSE && s2->dwn.sfu_ptr;
  e->eeu_ptr = eu1;
  u1->vuv_ptr = v1;
  u1->upptr = EDGEUSE;
  u1->up.vueu_ptr = eu1;
  u2->vuv_ptr = v2;
  u2->upptr = EDGEUSE;
  u2->up.vueu_ptr = eu2;
  eu1->euvu_ptr = u1;
  eu1->eueu_mate_ptr = eu2;
  eu1->orientation = SAME;
  eu2->euvu_ptr = u2;
  eu2->eueu_mate_ptr = eu1;
  eu2->orientation = OPPOSITE;
  for (Edgeuse *eu : {eu1, eu2}) {
    eu->eue_ptr = e;
    eu->upptr = SHELL;
    eu->up.eus_ptr = s1;
    red_ring_put(s1->dwn_seu_ptr, eu, red_wire_next, red_wire_last, true);
  }
  if (s1 == s2) {
    if (self_lone) {
      s1->downptr = EDGEUSE;
      s1->dwn.svu_ptr = nullptr;
    }
  } else {
    if (Edgeuse *w = s2->dwn_seu_ptr) {
      Edgeuse *x = w;
      do {
        x->up.eus_ptr = s1;
        x = x->fwd.seu_next;
      } while (x && x != w);
      red_ring_append(s1->dwn_seu_ptr, w, red_wire_next, red_wire_last);
    }
    if (!s1_faces)
      s1->dwn.sfu_ptr = nullptr;
    if (s2_faces) {
      Faceuse *w = s2->dwn.sfu_ptr;
      Faceuse *x = w;
      do {
        x->fus_ptr = s1;
        x = x->sfu_next;
      } while (x && x != w);
      red_ring_append(s1->dwn.sfu_ptr, w, red_fu_next, red_fu_last);
    }
    s1->downptr = s1_faces || s2_faces ? FACEUSE : EDGEUSE;
    red_ring_take(r->rs_ptr, s2, red_s_next, red_s_last);
    red_del_attr(SHELL, s2->a_ptr);
    red_kill(SHELL, reinterpret_cast<char *>(s2));
  }
  put(newe, e);
  return 1;
}

void
red_lmove(Loop *l, Face *f)
{
  Loopuse *lu = l->llu_ptr;
  Faceuse *old = lu->lufu_ptr;
  Faceuse *to = f->ffu_ptr;
  Loopuse *mlu = lu->lulu_mate_ptr;
  Faceuse *old_mate = mlu ? mlu->lufu_ptr : nullptr;
  Faceuse *to_mate = to->fufu_mate_ptr;
  red_ring_take(old->fulu_ptr, lu, red_lu_next, red_lu_last);
  lu->lufu_ptr = to;
  red_ring_put(to->fulu_ptr, lu, red_lu_next, red_lu_last, true);
  if (mlu && old_mate && to_mate) {
    red_ring_take(old_mate->fulu_ptr, mlu, red_lu_next, red_lu_last);
    mlu->lufu_ptr = to_mate;
    red_ring_put(to_mate->fulu_ptr, mlu, red_lu_next, red_lu_last, true);
  }
}

void
red_smove(Shell *s, Region *r)
{
  if (s->sr_ptr)
    red_ring_take(s->sr_ptr->rs_ptr, s, red_s_next, red_s_last);
  s->sr_ptr = r;
  red_ring_put(r->rs_ptr, s, red_s_next, red_s_last, true);
}
