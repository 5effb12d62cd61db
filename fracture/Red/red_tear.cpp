// Tearing vertices, edges and faces. The solid modeler's kernel has no tear operators.

#include "Red/red_tear.h"

#include "Red/red_adj.h"
#include "Red/red_edit_int.h"
#include "Red/red_euler.h"
#include "Red/red_inq.h"
#include "Red/red_shell.h"

#include <array>
#include <tuple>
#include <vector>

namespace {

template <class T>
void
put(T **out, T *value)
{
  if (out)
    *out = value;
}

Region *
free_region()
{
  return reinterpret_cast<Region *>(red_g_b(FIRST, REGION));
}

// The loop use above a vertex use (vertex loop or edge tail in a loop), or null.
Loopuse *
loop_above(Vertexuse *vu)
{
  if (vu->upptr == LOOPUSE)
    return vu->up.vulu_ptr;
  if (vu->upptr == EDGEUSE && vu->up.vueu_ptr && vu->up.vueu_ptr->upptr == LOOPUSE)
    return vu->up.vueu_ptr->up.eulu_ptr;
  return nullptr;
}

} // namespace

int
red_tear_vertex(Vertex *v, Vertexuse **vu_lst, int n_vu_newv, Vertex **newv)
{
  int n_loop = 0, n_edge = 0, n = 0;
  if (Vertexuse *first = v->vvu_ptr) {
    Vertexuse *x = first;
    do {
      n++;
      n_loop += x->upptr == LOOPUSE;
      n_edge += x->upptr == EDGEUSE;
      x = x->vu_next;
    } while (x != first);
  }
  if (n == 0)
    return 0;
  if (n_edge == 0 && n_loop == 0) {
    Vertex *nv = red_edit_make<Vertex>(VERTEX);
    Vertexuse *nvu = red_edit_make<Vertexuse>(VERTEXUSE);
    Shell *ns = red_edit_make<Shell>(SHELL);
    red_edit_attr(VERTEX, nv);
    red_edit_attr(VERTEXUSE, nvu);
    red_edit_attr(SHELL, ns);
    Region *r = v->vvu_ptr->up.vus_ptr->sr_ptr;
    red_ring_put(r->rs_ptr, ns, red_s_next, red_s_last, true);
    ns->sr_ptr = r;
    ns->downptr = VERTEXUSE;
    ns->dwn.svu_ptr = nvu;
    nvu->vuv_ptr = nv;
    nvu->upptr = SHELL;
    nvu->up.vus_ptr = ns;
    nvu->vu_next = nvu->vu_last = nvu;
    nv->vvu_ptr = nvu;
    put(newv, nv);
    return 1;
  }
  if (n_edge > 0) {
    // Every listed use must be an edge tail of v, and at least one use must stay.
    if (n < 2 || n_vu_newv < 1 || n_vu_newv >= n)
      return 0;
    for (int i = 0; i < n_vu_newv; i++)
      if (!vu_lst[i] || vu_lst[i]->vuv_ptr != v || vu_lst[i]->upptr != EDGEUSE)
        return 0;
    Vertex *nv = red_edit_make<Vertex>(VERTEX);
    red_edit_attr(VERTEX, nv);
    for (int i = 0; i < n_vu_newv; i++) {
      Vertexuse *u = vu_lst[i];
      red_vu_unlink(u);
      u->vuv_ptr = nv;
      link_vu(u, nv, EDGEUSE, u->up.vueu_ptr->eue_ptr, nullptr);
    }
    put(newv, nv);
    Vertexuse *entry = v->vvu_ptr;
    Loopuse *lu = loop_above(entry);
    if (!lu)
      return 1;
    Shell *s1 = lu->lufu_ptr->fus_ptr;
    Shell *s2 = lu->lufu_ptr->fufu_mate_ptr->fus_ptr;
    if (red_i_sameshell(v, nv, s1) || red_i_sameshell(v, nv, s2))
      return 1;
    Shell *ns = red_edit_make<Shell>(SHELL);
    red_edit_attr(SHELL, ns);
    red_fill_shell_eufu(v, s1, s1);
    red_shell_settle(s1);
    ns->downptr = MODEL;
    red_fill_shell_eufu(nv, s1, ns);
    if (ns->downptr == FACEUSE || ns->downptr == EDGEUSE || ns->downptr == VERTEXUSE) {
      Region *fr = free_region();
      red_ring_put(fr->rs_ptr, ns, red_s_next, red_s_last, true);
      ns->sr_ptr = fr;
    } else {
      red_edit_destroy({red_dead(SHELL, ns)});
    }
    return 1;
  }
  // A vertex loop: a second one beside it, ahead of the face use's other loops.
  Vertex *nv = red_edit_make<Vertex>(VERTEX);
  Loop *l = red_edit_make<Loop>(LOOP);
  Vertexuse *nvu1 = red_edit_make<Vertexuse>(VERTEXUSE);
  Vertexuse *nvu2 = red_edit_make<Vertexuse>(VERTEXUSE);
  Loopuse *nlu1 = red_edit_make<Loopuse>(LOOPUSE);
  Loopuse *nlu2 = red_edit_make<Loopuse>(LOOPUSE);
  red_edit_attr(VERTEX, nv);
  red_edit_attr(LOOP, l);
  red_edit_attr(VERTEXUSE, nvu1);
  red_edit_attr(VERTEXUSE, nvu2);
  red_edit_attr(LOOPUSE, nlu1);
  red_edit_attr(LOOPUSE, nlu2);
  Faceuse *fu = v->vvu_ptr->up.vulu_ptr->lufu_ptr;
  Faceuse *fm = fu->fufu_mate_ptr;
  red_ring_put(fu->fulu_ptr, nlu1, red_lu_next, red_lu_last, true);
  red_ring_put(fm->fulu_ptr, nlu2, red_lu_next, red_lu_last, true);
  // A loop keeps its use on its face's first face use.
  l->llu_ptr = fu == fu->fuf_ptr->ffu_ptr ? nlu1 : nlu2;
  for (auto [lu, f, mate, vu] :
       {std::tuple{nlu1, fu, nlu2, nvu1}, std::tuple{nlu2, fm, nlu1, nvu2}}) {
    lu->lufu_ptr = f;
    lu->lulu_mate_ptr = mate;
    lu->lul_ptr = l;
    lu->downptr = VERTEXUSE;
    lu->dwn.luvu_ptr = vu;
    vu->vuv_ptr = nv;
    vu->upptr = LOOPUSE;
    vu->up.vulu_ptr = lu;
  }
  nvu1->vu_next = nvu1->vu_last = nvu2;
  nvu2->vu_next = nvu2->vu_last = nvu1;
  nv->vvu_ptr = nvu1;
  put(newv, nv);
  return 1;
}

// ---- Tear edge ----

namespace {

// The plan of a face-edge tear, worked out before anything changes so that every refusal
// comes first: the radial positions, the moved group and the uses that become the entries.
struct EdgeTearPlan {
  std::vector<Edgeuse *> L; ///< position i stands for L[i] and its mate
  int first = -1, last = -1;
  Edgeuse *e_entry = nullptr;
  Edgeuse *newe_entry = nullptr;
  // Radial closings (pairs joined as partners).
  std::vector<std::pair<Edgeuse *, Edgeuse *>> closings;
};

Edgeuse *
mate(Edgeuse *x)
{
  return x->eueu_mate_ptr;
}

int
find_last(const std::vector<Edgeuse *> &L, Edgeuse *x)
{
  int at = -1;
  for (size_t i = 0; i < L.size(); i++)
    if (L[i] == x || L[i] == mate(x))
      at = static_cast<int>(i);
  return at;
}

// The entry rule: the reference when its orientation matches the edge's former entry's,
// else its radial partner once the closings are made.
Edgeuse *
entry_from(Edgeuse *ref, Orient o, const EdgeTearPlan &plan)
{
  const bool match =
      (ref->orientation == SAME && o == SAME) || (ref->orientation == OPPOSITE && o != SAME);
  if (match)
    return ref;
  for (auto [x, y] : plan.closings) {
    if (x == ref)
      return y;
    if (y == ref)
      return x;
  }
  return ref->eueu_radial_ptr;
}

bool
plan_tear(Edge *e, Edgeuse *eu_f, Edgeuse **neu_lst, int n_eu, EdgeTearPlan *plan)
{
  int n = 0;
  red_g_nradial_eue(e, &n);
  const Orient o = e->eeu_ptr->orientation;
  std::vector<Edgeuse *> &L = plan->L;
  L.push_back(eu_f->eueu_radial_ptr);
  if (n < 3) {
    L.push_back(L[0]->eueu_radial_ptr);
    n = 2;
  } else {
    for (int i = 1; i < n; i++)
      L.push_back(mate(L[static_cast<size_t>(i - 1)])->eueu_radial_ptr);
  }
  if (n == 2) {
    plan->first = plan->last = 1;
    plan->closings = {{L[0], mate(L[0])}, {L[1], mate(L[1])}};
    const bool keep = L[0]->orientation == o;
    plan->e_entry = keep ? L[0] : mate(L[0]);
    plan->newe_entry = keep ? L[1] : mate(L[1]);
    return true;
  }
  if (!neu_lst || n_eu < 1 || !neu_lst[0] || !neu_lst[n_eu - 1])
    return false;
  const int first = find_last(L, neu_lst[0]);
  const int last = find_last(L, neu_lst[n_eu - 1]);
  // The moved group must be a run of positions that leaves e at least one.
  if (first < 0 || last < first || (first == 0 && last == n - 1))
    return false;
  plan->first = first;
  plan->last = last;
  auto at = [&](int i) { return L[static_cast<size_t>((i + n) % n)]; };
  // Each group is closed between its two open ends: the first position's use, whose partner
  // lay before the group, and the last position's mate, whose partner lay after it.
  plan->closings.push_back({at(first), mate(at(last))});
  plan->closings.push_back({at(last + 1), mate(at(first - 1))});
  plan->newe_entry = entry_from(at(first), o, *plan);
  Edgeuse *ref = first == 0 ? at(last + 1) : last == n - 1 ? at(0) : at(first - 1);
  plan->e_entry = entry_from(ref, o, *plan);
  return true;
}

// The shell of region k that holds the face use above the edge use, or null.
Shell *
shell_of_region(Region *k, Edgeuse *eu)
{
  Shell *want = red_eu_fu(eu) ? red_eu_fu(eu)->fus_ptr : nullptr;
  Shell *first = k->rs_ptr;
  if (!first || !want)
    return nullptr;
  Shell *s = first;
  do {
    if (s == want)
      return s;
    s = s->rs_next;
  } while (s != first);
  return nullptr;
}

int
shell_count(Region *r)
{
  int n = 0;
  red_g_nsr(r, &n);
  return n;
}

} // namespace

int
red_tear_edge(Edge *e,
              Face *f_st,
              Region *r1,
              Region *r2,
              Edgeuse **neu_lst,
              int n_eu_newe,
              Edge **newe,
              int *rkill_flag)
{
  Edgeuse *ref = e->eeu_ptr;
  Vertex *p = red_eu_tail(ref);
  Vertex *q = red_eu_tail(mate(ref));
  if (p == q)
    return 0;
  if (ref->upptr == SHELL) {
    Edge *ne = red_edit_make<Edge>(EDGE);
    Edgeuse *neu1 = red_edit_make<Edgeuse>(EDGEUSE);
    Edgeuse *neu2 = red_edit_make<Edgeuse>(EDGEUSE);
    Vertexuse *nvu1 = red_edit_make<Vertexuse>(VERTEXUSE);
    Vertexuse *nvu2 = red_edit_make<Vertexuse>(VERTEXUSE);
    red_edit_attr(EDGE, ne);
    red_edit_attr(VERTEXUSE, nvu1);
    red_edit_attr(VERTEXUSE, nvu2);
    red_edit_attr(EDGEUSE, neu1);
    red_edit_attr(EDGEUSE, neu2);
    Shell *s = ref->up.eus_ptr;
    for (auto [vu, v, eu] : {std::tuple{nvu1, p, neu1}, std::tuple{nvu2, q, neu2}}) {
      vu->vuv_ptr = v;
      vu->upptr = EDGEUSE;
      vu->up.vueu_ptr = eu;
    }
    neu1->eue_ptr = neu2->eue_ptr = ne;
    link_vu(nvu1, p, EDGEUSE, ne, nullptr);
    link_vu(nvu2, q, EDGEUSE, ne, nullptr);
    neu1->euvu_ptr = nvu1;
    neu1->eueu_mate_ptr = neu2;
    neu1->orientation = SAME;
    neu2->euvu_ptr = nvu2;
    neu2->eueu_mate_ptr = neu1;
    neu2->orientation = OPPOSITE;
    for (Edgeuse *x : {neu1, neu2}) {
      x->upptr = SHELL;
      x->up.eus_ptr = s;
      red_ring_put(s->dwn_seu_ptr, x, red_wire_next, red_wire_last, true);
    }
    ne->eeu_ptr = neu1;
    put(newe, ne);
    return 1;
  }

  Faceuse *fu_st = nullptr;
  for (Faceuse *x : {f_st->ffu_ptr, f_st->ffu_ptr->fufu_mate_ptr})
    if (!fu_st && x->fus_ptr && x->fus_ptr->sr_ptr == r1)
      fu_st = x;
  if (!fu_st)
    return 0;
  Edgeuse *eu_f = nullptr;
  {
    Edgeuse *x = ref;
    bool to_mate = true;
    do {
      if (x->upptr == LOOPUSE && x->up.eulu_ptr->lufu_ptr == fu_st)
        eu_f = x;
      x = to_mate ? mate(x) : x->eueu_radial_ptr;
      to_mate = !to_mate;
    } while (!eu_f && x && x != ref);
  }
  if (!eu_f)
    return 0;
  EdgeTearPlan plan;
  if (!plan_tear(e, eu_f, neu_lst, n_eu_newe, &plan))
    return 0;
  // The region tests come before the tear, on the entry use the tear will leave to e (face
  // uses keep their shells through the tear).
  Region *keep = nullptr, *gone = nullptr;
  Shell *s_keep = nullptr;
  if (r1 != r2) {
    const bool r2_free = r2 == free_region();
    keep = r2_free ? r2 : r1;
    gone = r2_free ? r1 : r2;
    // The kept region's shell at the edge: the entry use's side, or else the other side of
    // the same face, which is the one that faces the kept region when the entry faces the
    // region about to go.
    s_keep = shell_of_region(keep, plan.e_entry);
    if (!s_keep)
      s_keep = shell_of_region(keep, mate(plan.e_entry));
    // An entry on a face that bounds neither region (the start face is not the first face of
    // the edge): the kept region's shell at any other use around the edge.
    {
      Edgeuse *x = ref;
      bool to_mate = true;
      for (int k = 0; !s_keep && x && k < (1 << 16); k++) {
        s_keep = shell_of_region(keep, x);
        x = to_mate ? mate(x) : x->eueu_radial_ptr;
        to_mate = !to_mate;
        if (x == ref)
          break;
      }
    }
    if (!s_keep || shell_count(gone) > 1)
      return 0;
  }

  Edge *ne = red_edit_make<Edge>(EDGE);
  red_edit_attr(EDGE, ne);
  for (int i = plan.first; i <= plan.last; i++) {
    Edgeuse *x = plan.L[static_cast<size_t>(i)];
    x->eue_ptr = ne;
    mate(x)->eue_ptr = ne;
  }
  for (auto [x, y] : plan.closings) {
    x->eueu_radial_ptr = y;
    y->eueu_radial_ptr = x;
  }
  e->eeu_ptr = plan.e_entry;
  ne->eeu_ptr = plan.newe_entry;
  // Around three or more faces the moved uses' tails join the new edge's runs in the
  // vertices' rings (with two faces each edge keeps a run of one use at each end). All leave
  // their old runs first: a moved use still standing in the old edge's run would otherwise be
  // taken for the new edge's run, and the uses joined to it would split the old run.
  if (plan.L.size() > 2) {
    std::vector<Vertexuse *> moved;
    for (int i = plan.first; i <= plan.last; i++) {
      Edgeuse *x = plan.L[static_cast<size_t>(i)];
      for (Edgeuse *u : {x, mate(x)}) {
        moved.push_back(u->euvu_ptr);
        red_vu_unlink(u->euvu_ptr);
      }
    }
    for (Vertexuse *vu : moved)
      link_vu(vu, vu->vuv_ptr, EDGEUSE, ne, nullptr);
  }
  put(newe, ne);

  if (r1 != r2) {
    if (rkill_flag)
      *rkill_flag = keep == r2 ? 1 : 2;
    Shell *xs = gone->rs_ptr;
    if (xs) {
      if (xs->downptr == FACEUSE)
        xs->dwn.sfu_ptr = nullptr;
      Faceuse *start = s_keep->dwn.sfu_ptr;
      red_fill_shell_fu(start, s_keep);
      s_keep->downptr = FACEUSE;
      red_ring_take(gone->rs_ptr, xs, red_s_next, red_s_last);
      red_edit_destroy({red_dead(SHELL, xs)});
    }
    Model *m = gone->rm_ptr;
    red_ring_take(m->mr_ptr, gone, red_r_next, red_r_last);
    red_edit_destroy({red_dead(REGION, gone)});
  }
  return 1;
}

// ---- Tear face ----

int
red_tear_face(Face *f, Face **newf, Loop **newl, Shell **news, Region **newr)
{
  Faceuse *fu = f->ffu_ptr;
  if (fu->orientation != OUTSIDE && fu->orientation != SAME)
    fu = fu->fufu_mate_ptr;
  Loopuse *lu = fu->fulu_ptr;
  int nlu = 0;
  red_g_nlufu(fu, &nlu);
  if (nlu != 1 || lu->downptr != EDGEUSE)
    return 0;
  int neu = 0, nvu = 0;
  red_g_neulu(lu, &neu);
  red_g_nvulu(lu, &nvu);
  if (neu != nvu || neu < 1)
    return 0;
  if (f->ffu_ptr != fu) {
    f->ffu_ptr = fu;
    lu->lul_ptr->llu_ptr = lu; // a loop keeps its use on its face's first face use
  }
  Faceuse *fu_mate = fu->fufu_mate_ptr;
  Shell *s0 = fu->fus_ptr;
  const int n = neu;
  std::vector<Edgeuse *> U;
  std::vector<Vertex *> V;
  for (Edgeuse *x = lu->dwn.lueu_ptr; static_cast<int>(U.size()) < n; x = x->fwd.lueu_cw) {
    U.push_back(x);
    V.push_back(red_eu_tail(x));
  }

  Region *nr = red_edit_make<Region>(REGION);
  Shell *ns = red_edit_make<Shell>(SHELL);
  Face *nf = red_edit_make<Face>(FACE);
  Loop *nl = red_edit_make<Loop>(LOOP);
  Faceuse *nfu1 = red_edit_make<Faceuse>(FACEUSE);
  Faceuse *nfu2 = red_edit_make<Faceuse>(FACEUSE);
  Loopuse *nlu1 = red_edit_make<Loopuse>(LOOPUSE);
  Loopuse *nlu2 = red_edit_make<Loopuse>(LOOPUSE);
  red_edit_attr(REGION, nr);
  red_edit_attr(SHELL, ns);
  red_edit_attr(FACE, nf);
  red_edit_attr(LOOP, nl);
  red_edit_attr(FACEUSE, nfu1);
  red_edit_attr(FACEUSE, nfu2);
  red_edit_attr(LOOPUSE, nlu1);
  red_edit_attr(LOOPUSE, nlu2);

  Model *m = s0->sr_ptr->rm_ptr;
  red_ring_put(m->mr_ptr, nr, red_r_next, red_r_last, false);
  nr->rm_ptr = m;
  nr->rs_ptr = ns;
  ns->rs_next = ns->rs_last = ns;
  // nfu1 stands where fu stood in S0's ring, so that gluing the faces back restores the ring.
  red_fu_replace(s0->dwn.sfu_ptr, fu, nfu1);
  ns->sr_ptr = nr;
  ns->downptr = FACEUSE;
  ns->dwn.sfu_ptr = fu;
  fu->sfu_next = fu->sfu_last = fu;

  fu->fus_ptr = ns;
  fu->orientation = OUTSIDE;
  fu_mate->orientation = INSIDE;
  nfu1->fus_ptr = s0;
  nfu1->fufu_mate_ptr = nfu2;
  nfu1->fulu_ptr = nlu1;
  nfu1->orientation = INSIDE;
  nfu1->fuf_ptr = nf;
  nfu2->fus_ptr = ns;
  nfu2->fufu_mate_ptr = nfu1;
  nfu2->fulu_ptr = nlu2;
  nfu2->orientation = OUTSIDE;
  nfu2->fuf_ptr = nf;
  red_ring_put(ns->dwn.sfu_ptr, nfu2, red_fu_next, red_fu_last, true);
  nf->ffu_ptr = nfu2;
  nl->llu_ptr = nlu2;
  for (auto [x, owner, other] : {std::tuple{nlu1, nfu1, nlu2}, std::tuple{nlu2, nfu2, nlu1}}) {
    x->lufu_ptr = owner;
    x->lulu_mate_ptr = other;
    x->lul_ptr = nl;
    x->downptr = EDGEUSE;
    x->fulu_next = x->fulu_last = x;
  }

  std::vector<Edgeuse *> A(static_cast<size_t>(n)), B(static_cast<size_t>(n));
  for (int i = 0; i < n; i++) {
    const size_t k = static_cast<size_t>(i);
    Edgeuse *a = red_edit_make<Edgeuse>(EDGEUSE);
    Edgeuse *b = red_edit_make<Edgeuse>(EDGEUSE);
    Vertexuse *va = red_edit_make<Vertexuse>(VERTEXUSE);
    Vertexuse *vb = red_edit_make<Vertexuse>(VERTEXUSE);
    red_edit_attr(EDGEUSE, a);
    red_edit_attr(EDGEUSE, b);
    red_edit_attr(VERTEXUSE, va);
    red_edit_attr(VERTEXUSE, vb);
    Edgeuse *u = U[k];
    Edgeuse *r = u->eueu_radial_ptr;
    Edge *ek = u->eue_ptr;
    a->euvu_ptr = va;
    a->eueu_mate_ptr = b;
    a->eue_ptr = ek;
    a->orientation = u->orientation;
    a->upptr = LOOPUSE;
    a->up.eulu_ptr = nlu1;
    a->eueu_radial_ptr = r;
    b->euvu_ptr = vb;
    b->eueu_mate_ptr = a;
    b->eue_ptr = ek;
    b->orientation = mate(u)->orientation;
    b->upptr = LOOPUSE;
    b->up.eulu_ptr = nlu2;
    b->eueu_radial_ptr = u;
    u->eueu_radial_ptr = b;
    r->eueu_radial_ptr = a;
    for (auto [vu, v, eu] : {std::tuple{va, V[k], a}, std::tuple{vb, V[(k + 1) % V.size()], b}}) {
      vu->vuv_ptr = v;
      vu->upptr = EDGEUSE;
      vu->up.vueu_ptr = eu;
      link_vu(vu, v, EDGEUSE, ek, nullptr);
    }
    A[k] = a;
    B[k] = b;
  }
  for (size_t k = 0; k < A.size(); k++) {
    const size_t nx = (k + 1) % A.size();
    red_eu_join(A[k], A[nx]);
    red_eu_join(B[nx], B[k]);
  }
  nlu1->dwn.lueu_ptr = A[0];
  nlu2->dwn.lueu_ptr = B[0];
  put(newf, nf);
  put(newl, nl);
  put(news, ns);
  put(newr, nr);
  return 1;
}

// ---- Tear a chain of edges ----

namespace {

// One edge of a chain to tear: its ends in chain order, whether its entry use runs along the
// chain, and its four uses (eu1 leaves vt on the new face's side and moves to the copy; eu2 is
// its radial partner on the other face; eu3 and eu4 the mates of eu2 and eu1).
struct ChainEdge {
  Edge *e = nullptr;
  Vertex *vt = nullptr, *vp = nullptr;
  bool forward = true;
  Edgeuse *eu[4] = {};
};

Orient
mate_orient(Orient o)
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

Shell *
shell_above(Edgeuse *eu)
{
  Faceuse *fu = red_eu_fu(eu);
  return fu ? fu->fus_ptr : nullptr;
}

int
use_count(Vertex *v)
{
  int n = 0;
  red_g_nvuv(v, &n);
  return n;
}

// Walks the corners of w on eu1's side of the surface, from the corner where eu1 (running along
// the chain into w) arrives, through the faces on eu1's side of the chain. Gives the use that
// leaves w along `next` on that side (the next edge's eu1), or null when w is not the centre of
// one fan of faces whose corners hold all its uses.
Edgeuse *
next_along(Edgeuse *eu1, Vertex *w, Edge *next)
{
  const int n_uses = use_count(w);
  Edgeuse *found = nullptr;
  Edgeuse *y = eu1;
  int corners = 0;
  do {
    Edgeuse *out = y->fwd.lueu_cw;
    if (!out || out->upptr != LOOPUSE || red_eu_tail(out) != w)
      return nullptr;
    if (!found && out->eue_ptr == next)
      found = out;
    y = out->eueu_radial_ptr;
    if (++corners * 2 > n_uses || !y)
      return nullptr;
  } while (y != eu1);
  return corners * 2 == n_uses ? found : nullptr;
}

// Gives a use the vertex and links it next to the other uses of its edge there.
void
add_use(Vertexuse *vu, Vertex *v, Edge *e)
{
  vu->vuv_ptr = v;
  link_vu(vu, v, EDGEUSE, e, nullptr);
}

// Rebuilds the use ring of an inner vertex from the corners around it, starting at x: each
// corner gives x's tail use and the tail use of the mate of x's radial partner.
void
rebuild_ring(Vertex *v, Edgeuse *start)
{
  v->vvu_ptr = nullptr;
  Edgeuse *x = start;
  do {
    add_use(x->euvu_ptr, v, x->eue_ptr);
    add_use(x->eueu_radial_ptr->eueu_mate_ptr->euvu_ptr, v, x->eue_ptr);
    x = x->bck.lueu_ccw->eueu_radial_ptr;
  } while (x != start);
}

} // namespace

int
red_temfl(int n,
          Edge **e_list,
          Vertex *v_begin,
          Vertex *v_end,
          Edge **newe_list,
          Vertex **v_list,
          Vertex **newv_list,
          Orient newf_orient,
          Face **newf,
          Loop **newl)
{
  std::vector<Vertex *> inner(static_cast<size_t>(n > 1 ? n - 1 : 1), nullptr);
  Shell *s_first = nullptr, *s_other = nullptr;
  if (!red_i_manifechain(n, e_list, v_begin, v_end, inner.data(), newf_orient, &s_first, &s_other))
    return 0;

  // The rest of the plan, before anything changes: the chain must run from v_begin to v_end
  // through distinct vertices over distinct edges, each inner vertex must be the centre of a
  // single fan, and every edge must separate the two shells on the same sides.
  std::vector<Vertex *> path{v_begin};
  for (int i = 0; i + 1 < n; i++)
    path.push_back(inner[static_cast<size_t>(i)]);
  {
    Vertex *a = nullptr, *b = nullptr;
    red_g_ve(e_list[n - 1], &a, &b);
    Vertex *from = path.back();
    Vertex *to = a == from ? b : b == from ? a : nullptr;
    if (to != v_end || v_end == v_begin) {
      red_edit_refuse("WRNG_ITEMFL_ENDV");
      return 0;
    }
    path.push_back(v_end);
  }
  for (size_t i = 0; i < path.size(); i++)
    for (size_t j = i + 1; j < path.size(); j++)
      if (path[i] == path[j]) {
        red_edit_refuse("NOT_ITEMFL_CONCHAIN");
        return 0;
      }
  for (int i = 0; i < n; i++)
    for (int j = i + 1; j < n; j++)
      if (e_list[i] == e_list[j]) {
        red_edit_refuse("NOT_ITEMFL_CONCHAIN");
        return 0;
      }
  std::vector<ChainEdge> chain(static_cast<size_t>(n));
  for (int i = 0; i < n; i++) {
    ChainEdge &c = chain[static_cast<size_t>(i)];
    c.e = e_list[i];
    c.vt = path[static_cast<size_t>(i)];
    c.vp = path[static_cast<size_t>(i + 1)];
    Edgeuse *ref = c.e->eeu_ptr;
    c.forward = red_eu_tail(ref) == c.vt;
    Edgeuse *eu1 = nullptr;
    if (i == 0) {
      // The first edge fixes the side: that of its entry use unless the orientation asked for
      // is that of the other side (as the chain check chose s_first).
      Faceuse *rfu = red_eu_fu(ref);
      const bool entry_side = newf_orient == UNSPECIFIED || !rfu || rfu->orientation == newf_orient;
      if (entry_side)
        eu1 = c.forward ? ref : ref->eueu_radial_ptr;
      else
        eu1 = c.forward ? ref->eueu_mate_ptr->eueu_radial_ptr : ref->eueu_mate_ptr;
    } else {
      // Every later edge continues that side of the surface and of the chain around the inner
      // vertex between them.
      ChainEdge &prev = chain[static_cast<size_t>(i - 1)];
      eu1 = next_along(prev.eu[0], c.vt, c.e);
      if (!eu1) {
        red_edit_refuse("NOT_ITEMFL_MANIFE");
        return 0;
      }
    }
    c.eu[0] = eu1;
    c.eu[1] = eu1->eueu_radial_ptr;
    c.eu[2] = c.eu[1]->eueu_mate_ptr;
    c.eu[3] = eu1->eueu_mate_ptr;
    if (red_eu_tail(eu1) != c.vt || shell_above(eu1) != s_first ||
        shell_above(c.eu[3]) != s_other || shell_above(c.eu[1]) != s_first ||
        shell_above(c.eu[2]) != s_other) {
      red_edit_refuse("NOT_ITEMFL_SAMESHEL");
      return 0;
    }
  }
  Face *nf = red_edit_make<Face>(FACE);
  Loop *nl = red_edit_make<Loop>(LOOP);
  Faceuse *nfu1 = red_edit_make<Faceuse>(FACEUSE);
  Faceuse *nfu2 = red_edit_make<Faceuse>(FACEUSE);
  Loopuse *nlu1 = red_edit_make<Loopuse>(LOOPUSE);
  Loopuse *nlu2 = red_edit_make<Loopuse>(LOOPUSE);
  red_edit_attr(FACE, nf);
  red_edit_attr(LOOP, nl);
  red_edit_attr(FACEUSE, nfu1);
  red_edit_attr(FACEUSE, nfu2);
  red_edit_attr(LOOPUSE, nlu1);
  red_edit_attr(LOOPUSE, nlu2);
  const Orient mo = mate_orient(newf_orient);
  nf->ffu_ptr = nfu1;
  nl->llu_ptr = nlu1;
  for (auto [fu, s, other, lu, o] :
       {std::tuple{nfu1, s_first, nfu2, nlu1, mo == UNSPECIFIED ? UNSPECIFIED : newf_orient},
        std::tuple{nfu2, s_other, nfu1, nlu2, mo}}) {
    fu->fus_ptr = s;
    fu->fufu_mate_ptr = other;
    fu->fulu_ptr = lu;
    fu->orientation = o;
    fu->fuf_ptr = nf;
    red_ring_put(s->dwn.sfu_ptr, fu, red_fu_next, red_fu_last, true);
  }
  for (auto [lu, fu, other] : {std::tuple{nlu1, nfu1, nlu2}, std::tuple{nlu2, nfu2, nlu1}}) {
    lu->lufu_ptr = fu;
    lu->lulu_mate_ptr = other;
    lu->lul_ptr = nl;
    lu->downptr = EDGEUSE;
    lu->fulu_next = lu->fulu_last = lu;
  }

  std::vector<Edge *> copies(static_cast<size_t>(n));
  std::vector<Vertex *> vcopies(static_cast<size_t>(n > 1 ? n - 1 : 0));
  std::vector<std::array<Edgeuse *, 4>> k(static_cast<size_t>(n));
  for (int i = 0; i < n; i++) {
    const size_t at = static_cast<size_t>(i);
    ChainEdge &c = chain[at];
    Edge *fe = red_edit_make<Edge>(EDGE);
    red_edit_attr(EDGE, fe);
    copies[at] = fe;
    if (i + 1 < n) {
      vcopies[at] = red_edit_make<Vertex>(VERTEX);
      red_edit_attr(VERTEX, vcopies[at]);
    }
    Edgeuse *eu1 = c.eu[0], *eu2 = c.eu[1], *eu3 = c.eu[2], *eu4 = c.eu[3];
    for (Edgeuse *x : {eu1, eu3})
      red_vu_unlink(x->euvu_ptr);
    for (Edgeuse *x : {eu2, eu4})
      red_vu_unlink(x->euvu_ptr);
    std::array<Edgeuse *, 4> &kk = k[at];
    Vertexuse *q[4];
    for (Edgeuse *&x : kk)
      x = red_edit_make<Edgeuse>(EDGEUSE);
    for (Vertexuse *&x : q)
      x = red_edit_make<Vertexuse>(VERTEXUSE);
    for (Edgeuse *x : kk)
      red_edit_attr(EDGEUSE, x);
    for (Vertexuse *x : q)
      red_edit_attr(VERTEXUSE, x);
    if (i == 0) {
      nlu1->dwn.lueu_ptr = kk[0];
      nlu2->dwn.lueu_ptr = kk[3];
    }
    c.e->eeu_ptr = kk[0];
    if (eu1->orientation != UNSPECIFIED) {
      eu1->orientation = eu3->orientation = SAME;
      eu2->orientation = eu4->orientation = OPPOSITE;
    }
    fe->eeu_ptr = eu1;
    eu1->eue_ptr = eu4->eue_ptr = fe;
    const std::pair<Edgeuse *, Edgeuse *> radial[] = {
        {eu1, kk[1]}, {eu2, kk[0]}, {eu3, kk[3]}, {eu4, kk[2]}};
    for (auto [x, y] : radial) {
      x->eueu_radial_ptr = y;
      y->eueu_radial_ptr = x;
    }
    // k1 runs along the chain on the new face's first side, k2 back along the copy; k3 and k4
    // are their mates on the other side.
    const struct {
      Edgeuse *mate;
      Edge *e;
      Orient o;
      Loopuse *lu;
    } spec[4] = {{kk[3], c.e, SAME, nlu1},
                 {kk[2], fe, OPPOSITE, nlu1},
                 {kk[1], fe, SAME, nlu2},
                 {kk[0], c.e, OPPOSITE, nlu2}};
    for (int j = 0; j < 4; j++) {
      Edgeuse *x = kk[static_cast<size_t>(j)];
      x->euvu_ptr = q[j];
      x->eueu_mate_ptr = spec[j].mate;
      x->eue_ptr = spec[j].e;
      x->orientation = spec[j].o;
      x->upptr = LOOPUSE;
      x->up.eulu_ptr = spec[j].lu;
      q[j]->upptr = EDGEUSE;
      q[j]->up.vueu_ptr = x;
      q[j]->vuv_ptr = nullptr;
      q[j]->vu_next = q[j]->vu_last = nullptr;
    }
  }
  // nlu1: k1 of every edge along the chain, then k2 of every edge back; nlu2 runs k3 along the
  // copies and k4 back.
  std::vector<Edgeuse *> ring1, ring2;
  for (int i = 0; i < n; i++) {
    ring1.push_back(k[static_cast<size_t>(i)][0]);
    ring2.push_back(k[static_cast<size_t>(i)][2]);
  }
  for (int i = n - 1; i >= 0; i--) {
    ring1.push_back(k[static_cast<size_t>(i)][1]);
    ring2.push_back(k[static_cast<size_t>(i)][3]);
  }
  for (const std::vector<Edgeuse *> *r : {&ring1, &ring2})
    for (size_t j = 0; j < r->size(); j++)
      red_eu_join((*r)[j], (*r)[(j + 1) % r->size()]);

  // The end vertices keep their other uses and take those of the chain's ends on both edges.
  {
    ChainEdge &c0 = chain.front();
    std::array<Edgeuse *, 4> &k0 = k.front();
    add_use(k0[0]->euvu_ptr, v_begin, c0.e);
    add_use(c0.eu[2]->euvu_ptr, v_begin, c0.e);
    add_use(c0.eu[0]->euvu_ptr, v_begin, copies.front());
    add_use(k0[2]->euvu_ptr, v_begin, copies.front());
    ChainEdge &cl = chain.back();
    std::array<Edgeuse *, 4> &kl = k.back();
    add_use(cl.eu[1]->euvu_ptr, v_end, cl.e);
    add_use(kl[3]->euvu_ptr, v_end, cl.e);
    add_use(kl[1]->euvu_ptr, v_end, copies.back());
    add_use(cl.eu[3]->euvu_ptr, v_end, copies.back());
  }
  // Each inner vertex keeps the corners on the chain's side, its copy those on the copies'.
  for (int i = 0; i + 1 < n; i++) {
    const size_t at = static_cast<size_t>(i);
    rebuild_ring(inner[at], chain[at].e->eeu_ptr->eueu_radial_ptr);
    rebuild_ring(vcopies[at], copies[at]->eeu_ptr->eueu_radial_ptr);
  }
  // An edge whose entry ran against the chain keeps an entry that starts at the same end.
  for (int i = 0; i < n; i++) {
    const size_t at = static_cast<size_t>(i);
    if (!chain[at].forward) {
      chain[at].e->eeu_ptr = chain[at].e->eeu_ptr->eueu_radial_ptr;
      copies[at]->eeu_ptr = copies[at]->eeu_ptr->eueu_radial_ptr;
    }
  }
  for (int i = 0; i < n; i++) {
    const size_t at = static_cast<size_t>(i);
    if (newe_list)
      newe_list[i] = copies[at];
    if (i + 1 < n) {
      if (v_list)
        v_list[i] = inner[at];
      if (newv_list)
        newv_list[i] = vcopies[at];
    }
  }
  put(newf, nf);
  put(newl, nl);
  return 1;
}
