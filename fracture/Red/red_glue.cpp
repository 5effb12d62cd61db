// Gluing vertices, edges and faces. The solid modeler's kernel has no glue operators.

#include "Red/red_glue.h"

#include "Red/red_adj.h"
#include "Red/red_edit_int.h"
#include "Red/red_euler.h"
#include "Red/red_shell.h"

#include <vector>

namespace {

// A caller that does not want a result passes null and the store is skipped; set_flag treats the
// kill flag the same way.
template <class T>
void
put(T **out, T *value)
{
  if (out)
    *out = value;
}

void
set_flag(int *flag, int v)
{
  if (flag)
    *flag = v;
}

std::vector<Region *>
regions_of(Vertex *v)
{
  int n = 0;
  red_g_nrv_new(v, &n);
  std::vector<Region *> r(static_cast<size_t>(n), nullptr);
  if (n > 0)
    red_g_rvlist(v, r.data(), n);
  return r;
}

std::vector<Shell *>
shells_of(Vertex *v)
{
  int n = 0;
  red_g_nsv(v, &n);
  std::vector<Shell *> s(static_cast<size_t>(n), nullptr);
  if (n > 0)
    red_g_svlist(v, s.data(), n);
  return s;
}

// Ranks a vertex by the strongest of its uses: one edge use settles the answer at once, a vertex
// loop comes next, and SHELL is left for a vertex with neither. LOOPUSE and SHELL can only be
// answered after the full ring walk, since an edge use may still follow. The vertex must have at
// least one use.
Desc_type
use_class(Vertex *v)
{
  bool loop = false;
  Vertexuse *first = v->vvu_ptr;
  Vertexuse *x = first;
  do {
    if (x->upptr == EDGEUSE)
      return EDGEUSE;
    loop = loop || x->upptr == LOOPUSE;
    x = x->vu_next;
  } while (x != first);
  return loop ? LOOPUSE : SHELL;
}

// Expects a vertex that use_class calls SHELL, because the owner is read through up.vus_ptr. The
// vertex was all its shell held, so the shell leaves the region's ring and goes too.
void
kill_lone(Vertex *v)
{
  Vertexuse *vu = v->vvu_ptr;
  Shell *s = vu->up.vus_ptr;
  red_edit_destroy({red_dead(VERTEX, v), red_dead(VERTEXUSE, vu)});
  red_ring_take(s->sr_ptr->rs_ptr, s, red_s_next, red_s_last);
  red_edit_destroy({red_dead(SHELL, s)});
}

// v's vertex loop goes with v (its two vertex uses are v's only uses).
void
kill_vloop(Vertex *v)
{
  Loopuse *lu = v->vvu_ptr->up.vulu_ptr;
  Loopuse *lm = lu->lulu_mate_ptr;
  Vertexuse *vu1 = lu->dwn.luvu_ptr, *vu2 = lm->dwn.luvu_ptr;
  red_edit_destroy({red_dead(VERTEX, v), red_dead(VERTEXUSE, vu1), red_dead(VERTEXUSE, vu2)});
  // The loop is read from lu while lu still exists. Both loop uses leave the rings of their face
  // uses before anything is destroyed, so no ring is left pointing at a dead entry.
  Loop *l = lu->lul_ptr;
  red_ring_take(lu->lufu_ptr->fulu_ptr, lu, red_lu_next, red_lu_last);
  red_ring_take(lm->lufu_ptr->fulu_ptr, lm, red_lu_next, red_lu_last);
  red_edit_destroy({red_dead(LOOP, l), red_dead(LOOPUSE, lu), red_dead(LOOPUSE, lm)});
}

// Every use of b, in ring order, becomes a new entry of a's ring; b goes.
void
move_all_uses(Vertex *b, Vertex *a)
{
  // The ring is copied first because each take and put rewrites vu_next, which would lead a live
  // walk from b's ring into a's.
  std::vector<Vertexuse *> uses;
  Vertexuse *first = b->vvu_ptr;
  Vertexuse *x = first;
  do {
    uses.push_back(x);
    x = x->vu_next;
  } while (x != first);
  for (Vertexuse *u : uses) {
    red_ring_take(b->vvu_ptr, u, red_vu_next, red_vu_last);
    red_ring_put(a->vvu_ptr, u, red_vu_next, red_vu_last, true);
    u->vuv_ptr = a;
  }
  red_edit_destroy({red_dead(VERTEX, b)});
}

} // namespace

// Picks a region both vertices touch, then acts on whether they already share a shell. Without a
// shared shell, a lone vertex simply disappears, or else the two shells are fused into one; with a
// shared shell, only a vertex loop is dropped or the uses are moved. Each refusal comes before the
// first change, which is what keeps the model intact on 0.
int
red_glue_vertex(Vertex *v1, Vertex *v2, int *flag)
{
  Vertex *a = v1, *b = v2;
  if (!a || !b || a == b || !a->vvu_ptr || !b->vvu_ptr)
    return 0;
  const std::vector<Region *> ra = regions_of(a), rb = regions_of(b);
  Region *common = nullptr;
  for (Region *r : ra) {
    for (Region *x : rb)
      if (x == r)
        common = r;
    if (common)
      break;
  }
  if (!common)
    return 0;
  const std::vector<Shell *> sa = shells_of(a), sb = shells_of(b);
  Shell *s_r1 = nullptr, *s_r2 = nullptr;
  bool shared = false;
  for (Shell *s : sa) {
    if (s->sr_ptr == common)
      s_r1 = s;
    for (Shell *t : sb)
      shared = shared || s == t;
  }
  for (Shell *s : sb)
    if (s->sr_ptr == common)
      s_r2 = s;
  const Desc_type ca = use_class(a), cb = use_class(b);
  if (!shared) {
    // v2 is tested first, so when both vertices are lone, v2 goes and the flag is 2.
    if (cb == SHELL) {
      kill_lone(b);
      set_flag(flag, 2);
    } else if (ca == SHELL) {
      kill_lone(a);
      set_flag(flag, 1);
    } else {
      move_all_uses(b, a);
      set_flag(flag, 2);
      if (Faceuse *w = red_shell_fus(s_r2)) {
        std::vector<Faceuse *> fus;
        Faceuse *x = w;
        do {
          fus.push_back(x);
          x = x->sfu_next;
        } while (x != w);
        // A shell without face uses is tagged otherwise, so its entry is cleared before the tag
        // changes; the first red_ring_put then starts a new face-use ring.
        if (s_r1->downptr != FACEUSE) {
          s_r1->dwn.sfu_ptr = nullptr;
          s_r1->downptr = FACEUSE;
        }
        for (Faceuse *fu : fus) {
          red_ring_take(s_r2->dwn.sfu_ptr, fu, red_fu_next, red_fu_last);
          red_ring_put(s_r1->dwn.sfu_ptr, fu, red_fu_next, red_fu_last, true);
          fu->fus_ptr = s_r1;
        }
      }
      // Wire edge uses hang on their own ring. The loop takes the current entry until the ring is
      // empty, so it needs no copy, unlike the face uses above.
      while (Edgeuse *eu = s_r2->dwn_seu_ptr) {
        red_ring_take(s_r2->dwn_seu_ptr, eu, red_wire_next, red_wire_last);
        red_ring_put(s_r1->dwn_seu_ptr, eu, red_wire_next, red_wire_last, true);
        eu->up.eus_ptr = s_r1;
      }
      red_fill_shell_eufu(a, s_r1, s_r1);
      red_shell_settle(s_r1);
      red_ring_take(common->rs_ptr, s_r2, red_s_next, red_s_last);
      red_edit_destroy({red_dead(SHELL, s_r2)});
    }
    return 1;
  }
  // Inside one shell no shell has to go. Two vertex loops, or edges at v1 and a loop at v2, lose
  // v2 (flag 2); a loop at v1 and edges at v2 lose v1 (flag 1); with edges at both, v2's uses move
  // to v1.
  if (cb == LOOPUSE) {
    kill_vloop(b);
    set_flag(flag, 2);
  } else if (ca == LOOPUSE && cb == EDGEUSE) {
    kill_vloop(a);
    set_flag(flag, 1);
  } else if (ca == EDGEUSE && cb == EDGEUSE) {
    move_all_uses(b, a);
    set_flag(flag, 2);
  } else {
    return 0;
  }
  return 1;
}

// ---- Glue edges ----

namespace {

int
loops_of(Face *f)
{
  int n = 0;
  red_g_nlf(f, &n);
  return n;
}

// Goes round the edge by alternating mate and radial steps until it meets the use lying in the
// first loop on f's first side. With two faces at the edge there are four uses, and the fourth
// step is back at the start. The answer is null when that loop does not use the edge.
Edgeuse *
use_in_first_loop(Edge *e, Face *f)
{
  Loopuse *lu = f->ffu_ptr->fulu_ptr;
  Edgeuse *x = e->eeu_ptr;
  Edgeuse *start = x;
  bool to_mate = true;
  do {
    if (x->upptr == LOOPUSE && x->up.eulu_ptr == lu)
      return x;
    x = to_mate ? x->eueu_mate_ptr : x->eueu_radial_ptr;
    to_mate = !to_mate;
  } while (x && x != start);
  return nullptr;
}

std::vector<Faceuse *>
face_uses(Shell *s)
{
  std::vector<Faceuse *> out;
  Faceuse *w = red_shell_fus(s);
  if (!w)
    return out;
  Faceuse *x = w;
  do {
    out.push_back(x);
    x = x->sfu_next;
  } while (x != w);
  return out;
}

} // namespace

// Splices the whole fan of uses around e2 into the radial order of e1, between eu_start and its
// radial partner, then checks whether this has cut the shell in two. The end vertices must already
// be the same, so red_glue_vertex comes first wherever the ends are still separate.
int
red_glue_edge(Edge *e1, Edge *e2, Face *f1, Face *f2, Region **new_reg, int *flag)
{
  put<Region>(new_reg, nullptr);
  if (!e1 || !e2 || e1 == e2 || !f1 || !f2 || loops_of(f1) != 1 || loops_of(f2) != 1)
    return 0;
  Shell *s = f1->ffu_ptr->fus_ptr;
  if (f2->ffu_ptr->fus_ptr != s)
    return 0;
  Region *r = s->sr_ptr;
  Model *m = r->rm_ptr;
  // Taken before the splice and still valid after it, as gluing edges destroys no face use.
  const std::vector<Faceuse *> list = face_uses(s);
  Vertex *a1 = nullptr, *b1 = nullptr, *a2 = nullptr, *b2 = nullptr;
  red_g_ve(e1, &a1, &b1);
  red_g_ve(e2, &a2, &b2);
  if (!((a1 == a2 || a1 == b2) && (b1 == a2 || b1 == b2)))
    return 0;
  if (e1->eeu_ptr->upptr != LOOPUSE || e2->eeu_ptr->upptr != LOOPUSE)
    return 0;
  Edgeuse *eu_start = use_in_first_loop(e1, f1);
  Edgeuse *el0 = use_in_first_loop(e2, f2);
  if (!eu_start || !el0)
    return 0;
  // Radial partners run opposite ways; a first use of e2 that runs the way eu_start does
  // belongs to the side of f2 that cannot lie next to f1's first side.
  if (red_eu_tail(eu_start) == red_eu_tail(el0))
    return 0;
  Edgeuse *eu_end = eu_start->eueu_radial_ptr;
  int len = 0;
  red_g_neue(e2, &len);
  // Lists e2's uses in radial order, starting at el0 and ending at the use whose radial partner
  // was el0. For len = 4 the loop runs once (3 < 4) and adds two uses to the first two; for len =
  // 2 it does not run.
  std::vector<Edgeuse *> el{el0, el0->eueu_mate_ptr};
  for (int k = 1; 2 * k + 1 < len; k++) {
    el.push_back(el.back()->eueu_radial_ptr);
    el.push_back(el.back()->eueu_mate_ptr);
  }
  for (Edgeuse *x : el)
    x->eue_ptr = e1;
  // Orientations are relative to the surviving edge: when e2 ran the other way its uses'
  // labels turn over. The tails stay, since the loops fix which way each use runs.
  if (eu_start->orientation == el0->orientation) {
    for (Edgeuse *x : el)
      x->orientation = x->orientation == SAME       ? OPPOSITE
                       : x->orientation == OPPOSITE ? SAME
                                                    : x->orientation;
  }
  // The fan is closed at both ends: el0 meets eu_start and the last use meets eu_start's former
  // partner. Two uses of e1 and four of e2 thus become one cycle of six.
  eu_start->eueu_radial_ptr = el0;
  el0->eueu_radial_ptr = eu_start;
  eu_end->eueu_radial_ptr = el.back();
  el.back()->eueu_radial_ptr = eu_end;
  // e2's uses join e1's runs in the rings of the two vertices. All of them leave their rings
  // first: relabelled already, one still in e2's old run would be taken for e1's run.
  for (Edgeuse *x : el)
    red_vu_unlink(x->euvu_ptr);
  for (Edgeuse *x : el)
    link_vu(x->euvu_ptr, x->euvu_ptr->vuv_ptr, EDGEUSE, e1, nullptr);
  red_edit_destroy({red_dead(EDGE, e2)});
  set_flag(flag, 2);

  // Marks what can still be reached from f1's first side; a reached face use has a negative cnt.
  // If every face use of the shell is marked, the shell is still in one piece and the second
  // traversal only takes the marks off again.
  Faceuse *from = f1->ffu_ptr;
  red_traverse_fu_shell(from, nullptr, 1, 0);
  bool all = true;
  for (Faceuse *fu : list)
    all = all && fu->cnt < 0;
  if (all) {
    red_traverse_fu_shell(from, nullptr, 0, 0);
    return 1;
  }
  std::vector<Faceuse *> moved;
  moved.reserve(10);
  for (Faceuse *fu : list)
    if (fu->cnt < 0)
      moved.push_back(fu);
  // The marks are cleared before the face uses change shell. What was reached from f1 goes to the
  // new region, and the rest stays in the old one.
  red_traverse_fu_shell(moved.front(), nullptr, 0, 0);
  Region *nr = red_edit_make<Region>(REGION);
  Shell *t = red_edit_make<Shell>(SHELL);
  red_edit_attr(REGION, nr);
  red_edit_attr(SHELL, t);
  red_ring_put(m->mr_ptr, nr, red_r_next, red_r_last, false);
  nr->rm_ptr = m;
  nr->rs_ptr = t;
  t->rs_next = t->rs_last = t;
  t->sr_ptr = nr;
  t->downptr = FACEUSE;
  for (Faceuse *fu : moved) {
    red_ring_take(s->dwn.sfu_ptr, fu, red_fu_next, red_fu_last);
    red_ring_put(t->dwn.sfu_ptr, fu, red_fu_next, red_fu_last, true);
    fu->fus_ptr = t;
  }
  red_shell_settle(s);
  put(new_reg, nr);
  return 1;
}

// ---- Glue faces ----

int
red_glue_face(Face *f1, Face *f2, int *flag)
{
  // The edges must already be common to both faces, so red_glue_edge has to be done around the
  // loop first. Up to the last refusal the code only reads; f1 is always the survivor.
  if (!f1 || !f2 || f1 == f2 || loops_of(f1) != 1 || loops_of(f2) != 1)
    return 0;
  Faceuse *fu1 = f1->ffu_ptr;
  Faceuse *fu2 = f2->ffu_ptr;
  Shell *s = fu1->fus_ptr;
  if (fu2->fus_ptr != s)
    return 0;
  Loopuse *lu2 = fu2->fulu_ptr;
  if (lu2->downptr != EDGEUSE || fu1->fulu_ptr->downptr != EDGEUSE)
    return 0;
  std::vector<Edgeuse *> uses;
  {
    Edgeuse *w = lu2->dwn.lueu_ptr;
    Edgeuse *x = w;
    do {
      uses.push_back(x);
      x = x->fwd.lueu_cw;
    } while (x != w);
  }
  for (Edgeuse *eu : uses) {
    bool found = false;
    Edgeuse *w = fu1->fulu_ptr->dwn.lueu_ptr;
    Edgeuse *x = w;
    do {
      found = found || x->eue_ptr == eu->eue_ptr;
      x = x->fwd.lueu_cw;
    } while (x != w);
    if (!found)
      return 0;
  }
  // The region between the two faces holds just their first face uses.
  if (face_uses(s).size() != 2)
    return 0;
  Region *r = s->sr_ptr;
  Model *m = r->rm_ptr;
  Faceuse *fu2m = fu2->fufu_mate_ptr;
  Shell *s_far = fu2m->fus_ptr;
  Loopuse *lu2m = lu2->lulu_mate_ptr;
  Loop *l2 = lu2->lul_ptr;
  // Each edge loses f2's two uses, and their outer radial partners ra and rb are joined. Where
  // only f1 and f2 meet at an edge, its four uses drop to two and the two uses of f1 become each
  // other's radial partners.
  for (Edgeuse *eu : uses) {
    Edgeuse *mt = eu->eueu_mate_ptr;
    Edge *e = eu->eue_ptr;
    Edgeuse *ra = eu->eueu_radial_ptr;
    Edgeuse *rb = mt->eueu_radial_ptr;
    ra->eueu_radial_ptr = rb;
    rb->eueu_radial_ptr = ra;
    // The edge's first use may be one of the two about to go, so its orientation is read
    // beforehand and a remaining use with the same label takes over, keeping the edge's direction.
    const Orient want = e->eeu_ptr->orientation == SAME ? SAME : OPPOSITE;
    e->eeu_ptr = ra->orientation == want ? ra : rb;
    red_vu_kill(eu->euvu_ptr);
    red_vu_kill(mt->euvu_ptr);
    red_edit_destroy({red_dead(EDGEUSE, eu), red_dead(EDGEUSE, mt)});
  }
  red_ring_take(fu2->fulu_ptr, lu2, red_lu_next, red_lu_last);
  red_ring_take(fu2m->fulu_ptr, lu2m, red_lu_next, red_lu_last);
  red_edit_destroy({red_dead(LOOP, l2), red_dead(LOOPUSE, lu2), red_dead(LOOPUSE, lu2m)});
  // With both face uses gone the shell between the faces is empty, which is why it and its region
  // can be destroyed at the end.
  red_ring_take(s->dwn.sfu_ptr, fu1, red_fu_next, red_fu_last);
  red_ring_take(s->dwn.sfu_ptr, fu2, red_fu_next, red_fu_last);
  // fu1 takes fu2m's place in the far shell's ring (and as its entry when fu2m was), which
  // puts it back where it stood before the face was torn.
  red_fu_replace(s_far->dwn.sfu_ptr, fu2m, fu1);
  red_edit_destroy({red_dead(FACE, f2), red_dead(FACEUSE, fu2), red_dead(FACEUSE, fu2m)});
  set_flag(flag, 2);
  // fu1 is still f1's first use but now borders the region beyond f2, and the labels of the pair
  // are set to match.
  fu1->fus_ptr = s_far;
  fu1->orientation = SAME;
  fu1->fufu_mate_ptr->orientation = OPPOSITE;
  red_ring_take(r->rs_ptr, s, red_s_next, red_s_last);
  red_edit_destroy({red_dead(SHELL, s)});
  red_ring_take(m->mr_ptr, r, red_r_next, red_r_last);
  red_edit_destroy({red_dead(REGION, r)});
  return 1;
}
