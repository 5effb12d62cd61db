// Killing edges and vertices and squeezing edges: the kill operators that every configuration
// of the kernel shares. Every refusal is decided before the first change.

#include "Red/red_kill.h"

#include "Red/red_adj.h"
#include "Red/red_edit_int.h"
#include "Red/red_inq.h"
#include "Red/red_shell.h"

#include <vector>

namespace {

template <class T>
void
put(T **out, T *value)
{
  if (out)
    *out = value;
}

int
face_occurrences(Edge *e)
{
  int n = 0;
  red_g_nfe(e, &n);
  return n;
}

int
edges_at(Vertex *v)
{
  int n = 0;
  red_g_nev(v, &n);
  return n;
}

bool
is_end(Edge *e, Vertex *v)
{
  Vertex *a = nullptr, *b = nullptr;
  red_g_ve(e, &a, &b);
  return v == a || v == b;
}

bool
only_use(const Vertexuse *vu)
{
  return vu->vu_next == vu || !vu->vu_next;
}

// Makes vu the lone vertex use of s.
void
make_lone(Vertexuse *vu, Shell *s, bool shell_entry)
{
  vu->upptr = SHELL;
  vu->up.vus_ptr = s;
  if (shell_entry) {
    if (s->downptr == FACEUSE)
      s->dwn.sfu_ptr = nullptr;
    s->downptr = VERTEXUSE;
    s->dwn.svu_ptr = vu;
  }
}

// The use of e that lies in the loop use lu, from the four uses of a two-occurrence edge.
Edgeuse *
use_in(Edge *e, Loopuse *lu)
{
  Edgeuse *x = e->eeu_ptr;
  for (int i = 0; i < 4 && x; i++) {
    if (x->upptr == LOOPUSE && x->up.eulu_ptr == lu)
      return x;
    x = i % 2 == 0 ? x->eueu_mate_ptr : x->eueu_radial_ptr;
  }
  return nullptr;
}

Loopuse *
use_on(Loop *l, Faceuse *fu)
{
  Loopuse *lu = l->llu_ptr;
  return lu->lufu_ptr == fu ? lu : lu->lulu_mate_ptr;
}

// Vertex loop at a vertex use: lu's down pointer is the vertex use, which lu owns.
void
make_vertex_loop(Loopuse *lu, Vertexuse *vu)
{
  lu->downptr = VERTEXUSE;
  lu->dwn.luvu_ptr = vu;
  vu->upptr = LOOPUSE;
  vu->up.vulu_ptr = lu;
}

int
kill_wire(Edge *e, Vertex *v, Loop **newl, Shell **news)
{
  Edgeuse *eu1 = e->eeu_ptr;
  Edgeuse *eu2 = eu1->eueu_mate_ptr;
  Vertexuse *vu1 = eu1->euvu_ptr;
  Vertexuse *vu2 = eu2->euvu_ptr;
  Vertex *p = vu1->vuv_ptr;
  Vertex *q = vu2->vuv_ptr;
  Shell *s = eu1->up.eus_ptr;
  if (v && v != p && v != q) {
    red_edit_refuse("NO_KE_ORIGVERT");
    return 0;
  }
  red_ring_take(s->dwn_seu_ptr, eu1, red_wire_next, red_wire_last);
  red_ring_take(s->dwn_seu_ptr, eu2, red_wire_next, red_wire_last);
  Vertexuse *alone = nullptr; ///< v's use, when v is left alone and the other end is not
  if (p == q) {
    red_vu_kill(vu2);
    if (only_use(vu1))
      make_lone(vu1, s, true);
    else
      red_vu_kill(vu1);
  } else {
    const bool lone1 = only_use(vu1), lone2 = only_use(vu2);
    if (v && lone1 != lone2 && (v == p ? lone1 : lone2))
      alone = v == p ? vu1 : vu2;
    for (Vertexuse *vu : {vu1, vu2}) {
      if (only_use(vu))
        make_lone(vu, s, false);
      else
        red_vu_kill(vu);
    }
  }
  red_edit_destroy({red_dead(EDGE, e), red_dead(EDGEUSE, eu1), red_dead(EDGEUSE, eu2)});
  put<Loop>(newl, nullptr);
  put<Shell>(news, nullptr);
  if (red_i_sameshell(p, q, s))
    return 1;

  Region *r = s->sr_ptr;
  if (alone) {
    // The lone end alone goes into the new shell; s keeps the rest with its rings as they were.
    Shell *n = red_edit_make<Shell>(SHELL);
    red_edit_attr(SHELL, n);
    red_ring_put(r->rs_ptr, n, red_s_next, red_s_last, true);
    n->sr_ptr = r;
    n->downptr = VERTEXUSE;
    n->dwn.svu_ptr = alone;
    alone->up.vus_ptr = n;
    put(news, n);
    return 1;
  }
  Shell *n = red_edit_make<Shell>(SHELL);
  red_edit_attr(SHELL, n);
  red_ring_put(r->rs_ptr, n, red_s_next, red_s_last, true);
  n->sr_ptr = r;
  if (v == p) {
    red_fill_shell_eufu(p, s, n);
    red_fill_shell_eufu(q, s, s);
  } else {
    red_fill_shell_eufu(p, s, s);
    red_fill_shell_eufu(q, s, n);
  }
  for (Shell *x : {s, n}) {
    if (x->downptr != VERTEXUSE && x->dwn.sfu_ptr)
      x->downptr = FACEUSE;
    else if (x->downptr != VERTEXUSE && x->dwn_seu_ptr)
      x->downptr = EDGEUSE;
  }
  for (Shell *x : {s, n}) {
    if (!red_shell_holds(x)) {
      red_ring_take(r->rs_ptr, x, red_s_next, red_s_last);
      red_edit_destroy({red_dead(SHELL, x)});
      if (x == n)
        n = nullptr;
    }
  }
  put(news, n);
  return 1;
}

int
split_loop(Edge *e, Face *f1, Loop *l1, Loop **newl)
{
  Loop *L = red_edit_make<Loop>(LOOP);
  Loopuse *nlu1 = red_edit_make<Loopuse>(LOOPUSE);
  Loopuse *nlu2 = red_edit_make<Loopuse>(LOOPUSE);
  red_edit_attr(LOOP, L);
  red_edit_attr(LOOPUSE, nlu1);
  red_edit_attr(LOOPUSE, nlu2);
  Faceuse *fu1 = f1->ffu_ptr;
  Faceuse *fu2 = fu1->fufu_mate_ptr;
  Loopuse *lu1 = use_on(l1, fu1);
  Loopuse *lu2 = lu1->lulu_mate_ptr;
  red_ring_put(fu1->fulu_ptr, nlu1, red_lu_next, red_lu_last, false);
  red_ring_put(fu2->fulu_ptr, nlu2, red_lu_next, red_lu_last, false);
  L->llu_ptr = nlu1;
  nlu1->lufu_ptr = fu1;
  nlu1->lulu_mate_ptr = nlu2;
  nlu1->lul_ptr = L;
  nlu2->lufu_ptr = fu2;
  nlu2->lulu_mate_ptr = nlu1;
  nlu2->lul_ptr = L;

  Edgeuse *eu1 = use_in(e, lu1);
  Edgeuse *eu2 = eu1->eueu_radial_ptr;
  Edgeuse *eu3 = eu2->eueu_mate_ptr;
  Edgeuse *eu4 = eu3->eueu_radial_ptr;
  Vertexuse *vu1 = eu1->euvu_ptr, *vu2 = eu2->euvu_ptr, *vu3 = eu3->euvu_ptr, *vu4 = eu4->euvu_ptr;
  Edgeuse *wing1 = eu1->bck.lueu_ccw, *wing2 = eu1->fwd.lueu_cw;
  Edgeuse *wing3 = eu2->bck.lueu_ccw, *wing4 = eu2->fwd.lueu_cw;

  if (wing4 == eu1) {
    make_vertex_loop(lu1, vu1);
    make_vertex_loop(lu2, vu3);
  } else {
    red_eu_join(wing1, wing4);
    red_eu_join(wing4->eueu_mate_ptr, wing1->eueu_mate_ptr);
    lu1->downptr = lu2->downptr = EDGEUSE;
    lu1->dwn.lueu_ptr = wing1;
    lu2->dwn.lueu_ptr = wing1->eueu_mate_ptr;
    red_lu_claim(lu1);
    red_lu_claim(lu2);
    red_vu_kill(vu1);
    red_vu_kill(vu3);
  }
  if (wing2 == eu2) {
    make_vertex_loop(nlu1, vu2);
    make_vertex_loop(nlu2, vu4);
  } else {
    red_eu_join(wing3, wing2);
    red_eu_join(wing2->eueu_mate_ptr, wing3->eueu_mate_ptr);
    nlu1->downptr = nlu2->downptr = EDGEUSE;
    nlu1->dwn.lueu_ptr = wing2;
    nlu2->dwn.lueu_ptr = wing2->eueu_mate_ptr;
    red_lu_claim(nlu1);
    red_lu_claim(nlu2);
    red_vu_kill(vu2);
    red_vu_kill(vu4);
  }
  red_edit_destroy({red_dead(EDGE, e), red_dead(EDGEUSE, eu1), red_dead(EDGEUSE, eu2),
                    red_dead(EDGEUSE, eu3), red_dead(EDGEUSE, eu4)});
  put(newl, L);
  return 1;
}

int
join_faces(Edge *e, Face *f1, Face *f2, Loop *l1, Loop *l2, Face *f_surv)
{
  if (f_surv && f_surv != f1 && f_surv != f2) {
    red_edit_refuse("NO_KE_ADAJSURV");
    return 0;
  }
  if (f_surv == f2) {
    std::swap(f1, f2);
    std::swap(l1, l2);
  }
  Faceuse *fu1 = f1->ffu_ptr;
  Faceuse *fu2 = fu1->fufu_mate_ptr;
  Loopuse *lu1 = use_on(l1, fu1);
  Loopuse *lu2 = lu1->lulu_mate_ptr;
  Edgeuse *eu1 = use_in(e, lu1);
  Edgeuse *eu2 = eu1->eueu_radial_ptr;
  Edgeuse *eu3 = eu2->eueu_mate_ptr;
  Edgeuse *eu4 = eu3->eueu_radial_ptr;
  // f2's side that faces fu1 across the edge: the face use of eu1's radial partner. It is the
  // one with fu1's orientation on a consistently oriented model, and the right one whatever
  // the orientations say.
  Loopuse *lu3 = eu2->up.eulu_ptr;
  Loopuse *lu4 = lu3->lulu_mate_ptr;
  Faceuse *fu3 = lu3->lufu_ptr;
  Faceuse *fu4 = fu3->fufu_mate_ptr;
  Vertexuse *vu1 = eu1->euvu_ptr, *vu2 = eu2->euvu_ptr, *vu3 = eu3->euvu_ptr, *vu4 = eu4->euvu_ptr;
  Vertex *p = vu1->vuv_ptr, *q = vu2->vuv_ptr;
  Edgeuse *wing1 = eu1->bck.lueu_ccw, *wing2 = eu1->fwd.lueu_cw;
  Edgeuse *wing3 = eu2->bck.lueu_ccw, *wing4 = eu2->fwd.lueu_cw;

  if (p == q && wing1 == eu1 && wing3 == eu2) {
    make_vertex_loop(lu1, vu1);
    make_vertex_loop(lu2, vu3);
    red_vu_kill(vu2);
    red_vu_kill(vu4);
  } else {
    if (p == q && (wing1 == eu1 || wing3 == eu2)) {
      if (wing1 == eu1) {
        red_eu_join(wing3, wing4);
        red_eu_join(wing4->eueu_mate_ptr, wing3->eueu_mate_ptr);
      } else {
        red_eu_join(wing1, wing2);
        red_eu_join(wing2->eueu_mate_ptr, wing1->eueu_mate_ptr);
      }
    } else {
      red_eu_join(wing1, wing4);
      red_eu_join(wing4->eueu_mate_ptr, wing1->eueu_mate_ptr);
      red_eu_join(wing3, wing2);
      red_eu_join(wing2->eueu_mate_ptr, wing3->eueu_mate_ptr);
    }
    lu1->downptr = lu2->downptr = EDGEUSE;
    lu1->dwn.lueu_ptr = wing1 == eu1 ? wing3 : wing1;
    lu2->dwn.lueu_ptr = lu1->dwn.lueu_ptr->eueu_mate_ptr;
    red_lu_claim(lu1);
    red_lu_claim(lu2);
    for (Vertexuse *vu : {vu1, vu2, vu3, vu4})
      red_vu_kill(vu);
  }
  red_ring_take(fu3->fulu_ptr, lu3, red_lu_next, red_lu_last);
  red_ring_take(fu4->fulu_ptr, lu4, red_lu_next, red_lu_last);
  red_edit_destroy({red_dead(LOOP, l2), red_dead(LOOPUSE, lu3), red_dead(LOOPUSE, lu4)});
  for (auto [from, to] : {std::pair{fu3, fu1}, std::pair{fu4, fu2}}) {
    Loopuse *w = from->fulu_ptr;
    if (!w)
      continue;
    Loopuse *x = w;
    do {
      x->lufu_ptr = to;
      // A loop keeps its use on its face's first face use.
      if (to == fu1)
        x->lul_ptr->llu_ptr = x;
      x = x->fulu_next;
    } while (x != w);
    red_ring_append(to->fulu_ptr, w, red_lu_next, red_lu_last);
    from->fulu_ptr = nullptr;
  }
  red_ring_take(fu3->fus_ptr->dwn.sfu_ptr, fu3, red_fu_next, red_fu_last);
  red_ring_take(fu4->fus_ptr->dwn.sfu_ptr, fu4, red_fu_next, red_fu_last);
  red_edit_destroy({red_dead(FACE, f2), red_dead(FACEUSE, fu3), red_dead(FACEUSE, fu4)});
  red_edit_destroy({red_dead(EDGE, e), red_dead(EDGEUSE, eu1), red_dead(EDGEUSE, eu2),
                    red_dead(EDGEUSE, eu3), red_dead(EDGEUSE, eu4)});
  return 1;
}

} // namespace

int
red_k_e(Edge *e, Vertex *v, Face *f_surv, Loop **newl, Shell **news)
{
  const int n = face_occurrences(e);
  if (n > 2) {
    red_edit_refuse("NON_KE_MANIF_F");
    return 0;
  }
  if (e->eeu_ptr->upptr == SHELL)
    return kill_wire(e, v, newl, news);
  if (n == 2) {
    Face *f1 = nullptr, *f2 = nullptr;
    Loop *l1 = nullptr, *l2 = nullptr;
    red_g_fmanife(e, UNSPECIFIED, nullptr, &f1, &f2, &l1, &l2);
    put<Loop>(newl, nullptr);
    put<Shell>(news, nullptr);
    if (f1 == f2)
      return split_loop(e, f1, l1, newl);
    return join_faces(e, f1, f2, l1, l2, f_surv);
  }
  Face *f = nullptr;
  Loop *l = nullptr;
  red_g_fe(e, nullptr, FIRST, &f, &l);
  int nl = 0;
  red_g_nlf(f, &nl);
  if (nl > 1) {
    red_edit_refuse("NOT_KEFLMS");
    return 0;
  }
  if (f == f_surv) {
    red_edit_refuse("CANNOT_KE_SURVF");
    return 0;
  }
  // The wire kill that follows would refuse a vertex that is not an end only after the face
  // is gone; it is tested here, before anything changes.
  if (v && !is_end(e, v)) {
    red_edit_refuse("NO_KE_ORIGVERT");
    return 0;
  }
  if (!red_k_f(f, UNSPECIFIED))
    return 0;
  return red_k_e(e, v, nullptr, newl, news);
}

// ---- Kill vertex ----

namespace {

// The faces that the kills of v's edges would merge, split or remove are followed as sets
// (with their loop counts), so that a lamina face that would have more than one loop by the
// time its edge is killed is refused before the first kill.
struct FaceSets {
  std::vector<Face *> face;
  std::vector<int> parent;
  std::vector<int> loops;
  std::vector<bool> dead;

  int find(Face *f)
  {
    for (size_t i = 0; i < face.size(); i++)
      if (face[i] == f)
        return root(static_cast<int>(i));
    int nl = 0;
    red_g_nlf(f, &nl);
    face.push_back(f);
    parent.push_back(static_cast<int>(face.size()) - 1);
    loops.push_back(nl);
    dead.push_back(false);
    return static_cast<int>(face.size()) - 1;
  }
  int root(int i)
  {
    while (parent[static_cast<size_t>(i)] != i)
      i = parent[static_cast<size_t>(i)];
    return i;
  }
};

const char *
vertex_refusal(const std::vector<Edge *> &edges)
{
  FaceSets sets;
  for (Edge *e : edges) {
    const int n = face_occurrences(e);
    if (n > 2)
      return "NON_KV_MANIF_F";
    Face *f1 = nullptr, *f2 = nullptr;
    if (n == 1) {
      Loop *l = nullptr;
      red_g_fe(e, nullptr, FIRST, &f1, &l);
    } else if (n == 2) {
      Loop *l1 = nullptr, *l2 = nullptr;
      red_g_fmanife(e, UNSPECIFIED, nullptr, &f1, &f2, &l1, &l2);
    } else {
      continue;
    }
    int a = sets.find(f1);
    int b = f2 ? sets.find(f2) : -1;
    // A face killed with an earlier lamina edge no longer counts on this edge.
    if (b >= 0 && sets.dead[static_cast<size_t>(b)])
      b = -1;
    if (sets.dead[static_cast<size_t>(a)]) {
      a = b;
      b = -1;
      f1 = f2;
    }
    if (a < 0)
      continue; // a wire edge by then
    const bool lamina = b < 0 && !(n == 2 && f2 == f1);
    if (lamina) {
      if (sets.loops[static_cast<size_t>(a)] > 1)
        return "NOT_KVEFLMS";
      if (!red_i_homogface(f1, nullptr))
        return "FOUND_KF_DANGLE";
      sets.dead[static_cast<size_t>(a)] = true;
    } else if (a == b) {
      sets.loops[static_cast<size_t>(a)] += 1; // the loop splits
    } else {
      sets.parent[static_cast<size_t>(b)] = a;
      sets.loops[static_cast<size_t>(a)] += sets.loops[static_cast<size_t>(b)] - 1;
    }
  }
  return nullptr;
}

// v is a vertex loop of a face: the loop goes, and the face with it when it has no other loop.
// Returns whether v went with its last use.
bool
kill_vertex_loop(Vertex *v, Face **f_surv)
{
  Loopuse *lu = v->vvu_ptr->up.vulu_ptr;
  Face *f = lu->lufu_ptr->fuf_ptr;
  Faceuse *fu1 = f->ffu_ptr->orientation == OUTSIDE ? f->ffu_ptr : f->ffu_ptr->fufu_mate_ptr;
  Faceuse *fu2 = fu1->fufu_mate_ptr;
  Loopuse *lu1 = lu->lufu_ptr == fu1 ? lu : lu->lulu_mate_ptr;
  Loopuse *lu2 = lu1->lulu_mate_ptr;
  Loop *l = lu1->lul_ptr;
  Vertexuse *vu1 = lu1->dwn.luvu_ptr;
  Vertexuse *vu2 = lu2->dwn.luvu_ptr;
  int nl = 0;
  red_g_nlf(f, &nl);
  red_vu_unlink(vu1);
  red_vu_unlink(vu2);
  Vertex *dead_v = v->vvu_ptr ? nullptr : v;
  red_edit_destroy({red_dead(VERTEX, dead_v), red_dead(VERTEXUSE, vu1), red_dead(VERTEXUSE, vu2)});
  if (nl > 1) {
    put(f_surv, f);
    red_ring_take(fu1->fulu_ptr, lu1, red_lu_next, red_lu_last);
    red_ring_take(fu2->fulu_ptr, lu2, red_lu_next, red_lu_last);
    red_edit_destroy({red_dead(LOOP, l), red_dead(LOOPUSE, lu1), red_dead(LOOPUSE, lu2)});
    return dead_v != nullptr;
  }
  Shell *s1 = fu1->fus_ptr, *s2 = fu2->fus_ptr;
  Region *r1 = s1->sr_ptr, *r2 = s2->sr_ptr;
  red_edit_destroy({red_dead(LOOP, l), red_dead(LOOPUSE, lu1), red_dead(LOOPUSE, lu2)});
  red_ring_take(s1->dwn.sfu_ptr, fu1, red_fu_next, red_fu_last);
  red_ring_take(s2->dwn.sfu_ptr, fu2, red_fu_next, red_fu_last);
  red_edit_destroy({red_dead(FACE, f), red_dead(FACEUSE, fu1), red_dead(FACEUSE, fu2)});
  // A shell that still holds something else stays; the inner region merges into the outer one.
  Shell *dead_s1 = nullptr, *dead_s2 = nullptr;
  if (s2 != s1) {
    red_ring_take(r2->rs_ptr, s2, red_s_next, red_s_last);
    if (r2 != r1 && r2->rs_ptr) {
      Shell *w = r2->rs_ptr;
      Shell *x = w;
      do {
        x->sr_ptr = r1;
        x = x->rs_next;
      } while (x != w);
      red_ring_append(r1->rs_ptr, w, red_s_next, red_s_last);
      r2->rs_ptr = nullptr;
    }
    if (red_shell_holds(s2)) {
      s2->sr_ptr = r1;
      red_ring_put(r1->rs_ptr, s2, red_s_next, red_s_last, false);
    } else {
      dead_s2 = s2;
    }
  }
  if (!red_shell_holds(s1)) {
    red_ring_take(r1->rs_ptr, s1, red_s_next, red_s_last);
    dead_s1 = s1;
  }
  red_edit_destroy({red_dead(SHELL, dead_s1), red_dead(SHELL, dead_s2)});
  if (r2 != r1) {
    Model *m = r2->rm_ptr;
    red_ring_take(m->mr_ptr, r2, red_r_next, red_r_last);
    red_edit_destroy({red_dead(REGION, r2)});
  }
  return dead_v != nullptr;
}

bool
has_edge_use(Vertex *v)
{
  Vertexuse *first = v->vvu_ptr;
  if (!first)
    return false;
  Vertexuse *x = first;
  do {
    if (x->upptr == EDGEUSE)
      return true;
    x = x->vu_next;
  } while (x != first);
  return false;
}

} // namespace

int
red_k_v(Vertex *v, Face **f_surv)
{
  put<Face>(f_surv, nullptr);
  if (has_edge_use(v)) {
    const int n = edges_at(v);
    std::vector<Edge *> edges(static_cast<size_t>(n), nullptr);
    red_g_evlist(v, edges.data(), n);
    if (const char *why = vertex_refusal(edges)) {
      red_edit_refuse(why);
      return 0;
    }
    for (Edge *e : edges)
      if (!red_k_e(e, v, nullptr, nullptr, nullptr))
        return 0;
  }
  // Killing the edges can leave v with more than one vertex loop (the tips of several dangling
  // edges); each goes, and v with the last.
  while (v->vvu_ptr && v->vvu_ptr->upptr == LOOPUSE)
    if (kill_vertex_loop(v, f_surv))
      return 1;
  Vertexuse *vu = v->vvu_ptr;
  if (vu && vu->upptr == SHELL) {
    Shell *s = vu->up.vus_ptr;
    Region *r = s->sr_ptr;
    red_edit_destroy({red_dead(VERTEX, v), red_dead(VERTEXUSE, vu)});
    red_ring_take(r->rs_ptr, s, red_s_next, red_s_last);
    red_edit_destroy({red_dead(SHELL, s)});
  } else if (!vu) {
    red_edit_destroy({red_dead(VERTEX, v)});
  }
  return 1;
}

// ---- Squeeze ----

namespace {

// Q's uses all become P's; the ring of Q follows P's (or becomes it).
void
move_uses(Vertex *q, Vertex *p)
{
  red_vu_reown(q, p);
  if (!q->vvu_ptr)
    return;
  if (!p->vvu_ptr)
    p->vvu_ptr = q->vvu_ptr;
  else
    red_ring_append(p->vvu_ptr, q->vvu_ptr, red_vu_next, red_vu_last);
  q->vvu_ptr = nullptr;
}

// Takes x out of its loop use's ring; an entry that was x moves to x's successor (or null).
void
take_from_loop(Edgeuse *x)
{
  Loopuse *lu = x->up.eulu_ptr;
  Edgeuse *nx = x->fwd.lueu_cw;
  Edgeuse *pv = x->bck.lueu_ccw;
  if (lu->dwn.lueu_ptr == x)
    lu->dwn.lueu_ptr = nx == x ? nullptr : nx;
  if (nx != x)
    red_eu_join(pv, nx);
}

int
squeeze_wire(Edge *e, Vertex *p)
{
  Edgeuse *eu1 = red_eu_tail(e->eeu_ptr) == p ? e->eeu_ptr : e->eeu_ptr->eueu_mate_ptr;
  Edgeuse *eu2 = eu1->eueu_mate_ptr;
  Vertexuse *vu1 = eu1->euvu_ptr, *vu2 = eu2->euvu_ptr;
  Vertex *q = vu2->vuv_ptr;
  Shell *s = eu1->up.eus_ptr;
  red_ring_take(s->dwn_seu_ptr, eu1, red_wire_next, red_wire_last);
  red_ring_take(s->dwn_seu_ptr, eu2, red_wire_next, red_wire_last);
  red_edit_destroy({red_dead(EDGE, e), red_dead(EDGEUSE, eu1), red_dead(EDGEUSE, eu2)});
  red_vu_kill(vu2);
  if (p == q) {
    if (only_use(vu1))
      make_lone(vu1, s, true);
    else
      red_vu_kill(vu1);
    return 1;
  }
  const bool alone = only_use(vu1);
  const bool q_used = q->vvu_ptr != nullptr;
  if (alone && !q_used) {
    make_lone(vu1, s, true);
  } else {
    red_vu_kill(vu1);
    move_uses(q, p);
  }
  red_edit_destroy({red_dead(VERTEX, q)});
  return 1;
}

void
squeeze_spike(Edge *e, Vertex *p, Vertex *q)
{
  Edgeuse *eu1 = red_eu_tail(e->eeu_ptr) == p ? e->eeu_ptr : e->eeu_ptr->eueu_radial_ptr;
  Edgeuse *eu2 = eu1->eueu_radial_ptr;
  Edgeuse *eu3 = eu2->eueu_mate_ptr;
  Edgeuse *eu4 = eu3->eueu_radial_ptr;
  Vertexuse *vu[4] = {eu1->euvu_ptr, eu2->euvu_ptr, eu3->euvu_ptr, eu4->euvu_ptr};
  // The spike out of each of the two loop uses: eu2 arrives at P, eu1 leaves it.
  for (auto [in, out] : {std::pair{eu2, eu1}, std::pair{eu4, eu3}}) {
    Loopuse *lu = out->up.eulu_ptr;
    Edgeuse *before = in->bck.lueu_ccw;
    Edgeuse *after = out->fwd.lueu_cw;
    if (before == out) {
      // The loop is the spike alone; it stays as a vertex loop at the tip.
      Vertexuse *tip = out == eu1 ? vu[0] : vu[2];
      make_vertex_loop(lu, tip);
      continue;
    }
    red_eu_join(before, after);
    if (lu->dwn.lueu_ptr == in || lu->dwn.lueu_ptr == out)
      lu->dwn.lueu_ptr = after;
  }
  for (int i = 0; i < 4; i++) {
    const bool kept = vu[i]->upptr == LOOPUSE;
    if (!kept)
      red_vu_unlink(vu[i]);
    else
      vu[i] = nullptr;
  }
  move_uses(q, p);
  red_edit_destroy({red_dead(EDGE, e), red_dead(EDGEUSE, eu1), red_dead(EDGEUSE, eu2),
                    red_dead(EDGEUSE, eu3), red_dead(EDGEUSE, eu4)});
  red_edit_destroy({red_dead(VERTEX, q), red_dead(VERTEXUSE, vu[0]), red_dead(VERTEXUSE, vu[1]),
                    red_dead(VERTEXUSE, vu[2]), red_dead(VERTEXUSE, vu[3])});
}

void
squeeze_face_edge(Edge *e, Vertex *p, Vertex *q, int n)
{
  Edgeuse *a = red_eu_tail(e->eeu_ptr) == p ? e->eeu_ptr : e->eeu_ptr->eueu_mate_ptr;
  for (int i = 0; i < n; i++) {
    Edgeuse *b = a->eueu_mate_ptr;
    Edgeuse *next = b->eueu_radial_ptr;
    Vertexuse *va = a->euvu_ptr, *vb = b->euvu_ptr;
    take_from_loop(a);
    take_from_loop(b);
    red_edit_destroy({red_dead(EDGEUSE, a), red_dead(EDGEUSE, b)});
    red_vu_kill(va);
    red_vu_kill(vb);
    a = next;
  }
  move_uses(q, p);
  red_edit_destroy({red_dead(EDGE, e), red_dead(VERTEX, q)});
}

} // namespace

int
red_esqueeze(Edge *e, Vertex *v, Vertex **v_surv)
{
  put<Vertex>(v_surv, nullptr);
  if (v && !is_end(e, v)) {
    red_edit_refuse("NO_EZ_ORIGVERT");
    return 0;
  }
  Vertex *a = nullptr, *b = nullptr;
  red_g_ve(e, &a, &b);
  Vertex *p = v ? v : red_eu_tail(e->eeu_ptr);
  Vertex *q = p == a ? b : a;
  if (e->eeu_ptr->upptr == SHELL) {
    squeeze_wire(e, p);
    put(v_surv, p);
    return 1;
  }
  const int n = face_occurrences(e);
  if (p == q) {
    if (n > 2) {
      red_edit_refuse("NON_EZ_MANIF_F");
      return 0;
    }
    Face *f1 = nullptr, *f2 = nullptr;
    Loop *l1 = nullptr, *l2 = nullptr;
    red_g_fmanife(e, UNSPECIFIED, nullptr, &f1, &f2, &l1, &l2);
    int eu1 = 0, nl1 = 0, eu2 = 0, nl2 = 0;
    red_face_counts(f1, &eu1, &nl1);
    red_face_counts(f2, &eu2, &nl2);
    Face *surv = eu1 >= 2 ? f1 : (eu2 >= 2 || nl2 >= 2) ? f2 : f1;
    if (!red_k_e(e, p, surv, nullptr, nullptr))
      return 0;
    put(v_surv, p);
    return 1;
  }
  if (edges_at(q) == 1) {
    Face *unused = nullptr;
    if (!red_k_v(q, &unused))
      return 0;
  } else if (edges_at(p) == 1) {
    squeeze_spike(e, p, q);
  } else {
    squeeze_face_edge(e, p, q, n);
  }
  put(v_surv, p);
  return 1;
}
