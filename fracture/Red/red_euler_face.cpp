// Make operators inside a face and the edge split, shared by every configuration of the
// kernel. A wing use is always looked for before anything is made, so that a wrong wing edge
// is a refusal and never a half-built edge.

#include "Red/red_euler_face.h"

#include "Red/red_adj.h"
#include "Red/red_edit_int.h"
#include "Red/red_euler.h"
#include "Red/red_inq.h"

#include <tuple>
#include <vector>

namespace {

// Writes a result through an optional output argument; a caller that doesn't want the value passes
// null and nothing is stored.
template <class T>
void
put(T **out, T *value)
{
  if (out)
    *out = value;
}

// Where a vertex stands on a face, on the side the caller asked for.
struct OnFace {
  // Belongs to the side red_i_vf found first. It is not carried along when lu, fu and eu are moved
  // to the mate side.
  Vertexuse *vu = nullptr;
  Edgeuse *eu = nullptr; ///< null: the vertex is a vertex loop of the face
  Loopuse *lu = nullptr;
  Faceuse *fu = nullptr;
};

// Takes whatever side red_i_vf reports and, if orient names the other one, steps to the mates of
// the loop use, face use and edge use. UNSPECIFIED keeps the side found. An edge use and its mate
// run in opposite directions, so after the step eu no longer starts at v. The operators below
// therefore test eu only for null, which tells an edge loop from a lone vertex.
bool
on_face(Vertex *v, Face *f, Orient orient, OnFace *at)
{
  if (!red_i_vf(v, f, &at->vu, &at->eu, &at->lu, &at->fu))
    return false;
  if (orient != UNSPECIFIED && at->fu->orientation != orient) {
    at->lu = at->lu->lulu_mate_ptr;
    at->fu = at->fu->fufu_mate_ptr;
    if (at->eu)
      at->eu = at->eu->eueu_mate_ptr;
  }
  return true;
}

// The other side of the same face.
void
to_mate_side(OnFace *at)
{
  at->lu = at->lu->lulu_mate_ptr;
  at->fu = at->fu->fufu_mate_ptr;
  if (at->eu)
    at->eu = at->eu->eueu_mate_ptr;
}

// UNSP names no wing edge, so the operators then skip the test that the edge lies on the face.
bool
wing_given(Direction dir)
{
  return dir == CW || dir == CCW;
}

// A new edge use in a loop use.
void
set_eu(Edgeuse *x, Vertexuse *tail, Edgeuse *mate, Edge *e, Orient o, Loopuse *lu, Edgeuse *radial)
{
  x->euvu_ptr = tail;
  x->eueu_mate_ptr = mate;
  x->eue_ptr = e;
  x->orientation = o;
  x->upptr = LOOPUSE;
  x->up.eulu_ptr = lu;
  x->eueu_radial_ptr = radial;
}

// A vertex use that is the tail of an edge use; link_vu places it in v's ring unless it is
// the vertex's first use.
void
tail_of(Vertexuse *vu, Vertex *v, Edgeuse *eu, bool link)
{
  // With link set, eu->eue_ptr must already hold the edge, since link_vu is given it to find the
  // right run; set_eu therefore comes before tail_of. Pass false for a vertex use that is already
  // in v's ring or whose ring is built by hand.
  vu->vuv_ptr = v;
  vu->upptr = EDGEUSE;
  vu->up.vueu_ptr = eu;
  if (link)
    link_vu(vu, v, EDGEUSE, eu->eue_ptr, nullptr);
}

// The use becomes its own successor and predecessor: a loop of one closed edge.
void
ring_of_one(Edgeuse *x)
{
  x->fwd.lueu_cw = x;
  x->bck.lueu_ccw = x;
}

// Also turns a vertex loop into an edge loop, because downptr says which member of dwn is valid.
void
loop_down(Loopuse *lu, Edgeuse *eu)
{
  lu->downptr = EDGEUSE;
  lu->dwn.lueu_ptr = eu;
}

} // namespace

// Finds the place at v where new edge uses go in: the returned use t starts at v, and insertion
// happens just before it. With CW, t itself lies on e; with any other direction, the use before t
// does. Example: in the loop AB, BC, CD, DA, both edge AB with CW at A and edge DA with CCW at A
// give the use AB. Returns null for a vertex loop; if several uses fit, the first from the loop's
// entry wins.
Edgeuse *
red_wing_eu(Vertex *v, Edge *e, Direction dir, Loopuse *lu)
{
  if (!lu || lu->downptr != EDGEUSE || !lu->dwn.lueu_ptr)
    return nullptr;
  Edgeuse *first = lu->dwn.lueu_ptr;
  Edgeuse *t = first;
  do {
    if (red_eu_tail(t) == v) {
      if (dir == CW ? t->eue_ptr == e : t->bck.lueu_ccw && t->bck.lueu_ccw->eue_ptr == e)
        return t;
    }
    t = t->fwd.lueu_cw;
  } while (t && t != first);
  return nullptr;
}

// Opens the loop at the wing use t and its mate loop at the same corner: pred is followed by eu1
// and eu2 by t, while on the other side t's mate is followed by eu3 and eu4 by the old successor.
// With m_ev equal to 1, eu1-eu2 and eu3-eu4 are joined too, so both rings are closed again with a
// spur in them. With 0, the caller must supply the missing links through another call or join.
// Callers test the wing first, since a refusal here reaches them only as a report, not as a return
// value.
void
link_wing(Vertex *v,
          Edge *e,
          Direction dir,
          Loopuse *lu,
          Edgeuse *eu1,
          Edgeuse *eu2,
          Edgeuse *eu3,
          Edgeuse *eu4,
          int m_ev)
{
  Edgeuse *t = red_wing_eu(v, e, dir, lu);
  if (!t) {
    red_edit_refuse("NO_WING_EU_VU");
    return;
  }
  Edgeuse *pred = t->bck.lueu_ccw;
  red_eu_join(pred, eu1);
  red_eu_join(eu2, t);
  Edgeuse *m = t->eueu_mate_ptr;
  // Read before m is joined to eu3, which replaces m's forward link.
  Edgeuse *succ = m->fwd.lueu_cw;
  red_eu_join(m, eu3);
  red_eu_join(eu4, succ);
  if (m_ev == 1) {
    red_eu_join(eu1, eu2);
    red_eu_join(eu3, eu4);
  }
}

// Builds a dangling edge from v into face f. Uses a (v to nv) and b (back) lie in the chosen loop
// use, c (v to nv) and d (back) in its mate. Mates are a-d and b-c, across the face; radial
// partners are a-b and c-d, since no other face meets the new edge. A vertex loop needs no wing
// use, as there is just one place to put the edge.
int
red_mm_ev(Vertex *v, Edge *e, Direction dir, Face *f, Orient orient, Edge **newe, Vertex **newv)
{
  OnFace at;
  if (!on_face(v, f, orient, &at)) {
    red_edit_refuse("NO_MMEV_VU_F");
    return 0;
  }
  if (wing_given(dir) && !red_i_ef(e, f, nullptr, nullptr, nullptr)) {
    red_edit_refuse("NO_MMEV_EU_F");
    return 0;
  }
  if (at.eu && !red_wing_eu(v, e, dir, at.lu)) {
    red_edit_refuse("NO_WING_EU_VU");
    return 0;
  }
  Edge *ne = red_edit_make<Edge>(EDGE);
  Vertex *nv = red_edit_make<Vertex>(VERTEX);
  Edgeuse *a = red_edit_make<Edgeuse>(EDGEUSE);
  Edgeuse *b = red_edit_make<Edgeuse>(EDGEUSE);
  Edgeuse *c = red_edit_make<Edgeuse>(EDGEUSE);
  Edgeuse *d = red_edit_make<Edgeuse>(EDGEUSE);
  Vertexuse *p = red_edit_make<Vertexuse>(VERTEXUSE);
  Vertexuse *q = red_edit_make<Vertexuse>(VERTEXUSE);
  red_edit_attr(EDGE, ne);
  red_edit_attr(VERTEX, nv);
  for (Edgeuse *x : {a, b, c, d})
    red_edit_attr(EDGEUSE, x);
  red_edit_attr(VERTEXUSE, p);
  red_edit_attr(VERTEXUSE, q);
  Loopuse *lu = at.lu;
  Loopuse *lm = lu->lulu_mate_ptr;
  ne->eeu_ptr = a;
  tail_of(p, nv, b, false);
  tail_of(q, nv, d, false);
  // The new vertex has no uses yet, so its ring of two is made by hand instead of through link_vu.
  p->vu_next = p->vu_last = q;
  q->vu_next = q->vu_last = p;
  nv->vvu_ptr = q;
  set_eu(a, nullptr, d, ne, SAME, lu, b);
  set_eu(b, p, c, ne, OPPOSITE, lu, a);
  set_eu(c, nullptr, b, ne, SAME, lm, d);
  set_eu(d, q, a, ne, OPPOSITE, lm, c);
  // v was a lone vertex loop. Its two vertex uses are already in v's ring, so they are handed to a
  // and c instead of being made anew, and each loop use becomes a ring of two: a, b and c, d.
  if (!at.eu) {
    Vertexuse *r = lu->dwn.luvu_ptr;
    Vertexuse *s = lm->dwn.luvu_ptr;
    tail_of(r, v, a, false);
    tail_of(s, v, c, false);
    a->euvu_ptr = r;
    c->euvu_ptr = s;
    loop_down(lu, a);
    loop_down(lm, c);
    red_eu_join(a, b);
    red_eu_join(b, a);
    red_eu_join(c, d);
    red_eu_join(d, c);
  } else {
    Vertexuse *r = red_edit_make<Vertexuse>(VERTEXUSE);
    Vertexuse *s = red_edit_make<Vertexuse>(VERTEXUSE);
    red_edit_attr(VERTEXUSE, r);
    red_edit_attr(VERTEXUSE, s);
    a->euvu_ptr = r;
    c->euvu_ptr = s;
    tail_of(r, v, a, true);
    tail_of(s, v, c, true);
    // The corner pred, t becomes pred, a, b, t, and on the mate side m, c, d, succ. The loop
    // entries still lie in their rings and need no change.
    link_wing(v, e, dir, lu, a, b, c, d, 1);
  }
  put(newe, ne);
  put(newv, nv);
  return 1;
}

namespace {

// The checks of red_mm_e, shared with red_mm_me: both vertices on the face, the wing edges
// on it, both uses on the same side, and every wing use there.
bool
mm_e_ready(Vertex *v1,
           Edge *e1,
           Direction dir1,
           Vertex *v2,
           Edge *e2,
           Direction dir2,
           Face *f,
           Orient orient,
           OnFace *at1,
           OnFace *at2,
           bool check_v1)
{
  // With check_v1 false, at1 is neither filled nor read; red_mm_me uses this when v1 is only the
  // start of a chain.
  if ((check_v1 && !on_face(v1, f, orient, at1)) || !on_face(v2, f, orient, at2)) {
    red_edit_refuse("NO_MME_VU_F");
    return false;
  }
  if ((check_v1 && wing_given(dir1) && e1 && !red_i_ef(e1, f, nullptr, nullptr, nullptr)) ||
      (wing_given(dir2) && e2 && !red_i_ef(e2, f, nullptr, nullptr, nullptr))) {
    red_edit_refuse("NO_MME_EU_F");
    return false;
  }
  // The new edge lies on one side of the face: v2's uses are taken on v1's side.
  if (check_v1 && at2->fu != at1->fu)
    to_mate_side(at2);
  // On the same side, one loop has one loop use, so v2's wing is looked up in the same ring that
  // v1's wing came from.
  const bool same_loop = check_v1 && at1->lu->lul_ptr == at2->lu->lul_ptr;
  if ((check_v1 && at1->eu && !red_wing_eu(v1, e1, dir1, at1->lu)) ||
      (at2->eu && !red_wing_eu(v2, e2, dir2, same_loop ? at1->lu : at2->lu))) {
    red_edit_refuse("NO_WING_EU_VU");
    return false;
  }
  return true;
}

} // namespace

// Joins v1 and v2 by an edge across f, with two outcomes. If both lie in the same loop, the loop
// is cut in two and a new face and loop are made. If they lie in different loops, the edge bridges
// them, v2's loop is deleted, and newf and newl receive null. As in red_mm_ev, a and c start at
// v1, b and d at v2, with mates a-d, b-c and radial partners a-b, c-d.
int
red_mm_e(Vertex *v1,
         Edge *e1,
         Direction dir1,
         Vertex *v2,
         Edge *e2,
         Direction dir2,
         Face *f,
         Orient orient,
         Edge **newe,
         Face **newf,
         Loop **newl)
{
  OnFace at1, at2;
  if (!mm_e_ready(v1, e1, dir1, v2, e2, dir2, f, orient, &at1, &at2, true))
    return 0;
  Loopuse *lu1 = at1.lu;
  Loopuse *lu2 = at2.lu;
  Faceuse *fu1 = at1.fu;
  const bool vloop1 = !at1.eu;
  const bool vloop2 = !at2.eu;

  Edge *ne = red_edit_make<Edge>(EDGE);
  Edgeuse *a = red_edit_make<Edgeuse>(EDGEUSE);
  Edgeuse *b = red_edit_make<Edgeuse>(EDGEUSE);
  Edgeuse *c = red_edit_make<Edgeuse>(EDGEUSE);
  Edgeuse *d = red_edit_make<Edgeuse>(EDGEUSE);
  red_edit_attr(EDGE, ne);
  for (Edgeuse *x : {a, b, c, d})
    red_edit_attr(EDGEUSE, x);
  ne->eeu_ptr = a;

  // The new face gets exactly one loop. Any further loops of f stay with f wherever they lie;
  // red_lmove can move them afterwards.
  if (lu1->lul_ptr == lu2->lul_ptr) {
    Face *nf = red_edit_make<Face>(FACE);
    Loop *nl = red_edit_make<Loop>(LOOP);
    Faceuse *g = red_edit_make<Faceuse>(FACEUSE);
    Faceuse *h = red_edit_make<Faceuse>(FACEUSE);
    Loopuse *m = red_edit_make<Loopuse>(LOOPUSE);
    Loopuse *n = red_edit_make<Loopuse>(LOOPUSE);
    red_edit_attr(FACE, nf);
    red_edit_attr(LOOP, nl);
    red_edit_attr(FACEUSE, g);
    red_edit_attr(FACEUSE, h);
    red_edit_attr(LOOPUSE, m);
    red_edit_attr(LOOPUSE, n);
    Loopuse *lm = lu1->lulu_mate_ptr;
    Faceuse *fm = fu1->fufu_mate_ptr;
    nf->ffu_ptr = g;
    nl->llu_ptr = m;
    // g joins the shell of fu1 and h that of fu1's mate. The two sides of a face can bound
    // different shells, so each ring is reached through its own face use.
    red_ring_put(fu1->fus_ptr->dwn.sfu_ptr, g, red_fu_next, red_fu_last, true);
    g->fus_ptr = fu1->fus_ptr;
    g->fufu_mate_ptr = h;
    g->fulu_ptr = m;
    g->orientation = fu1->orientation;
    g->fuf_ptr = nf;
    red_ring_put(fm->fus_ptr->dwn.sfu_ptr, h, red_fu_next, red_fu_last, true);
    h->fus_ptr = fm->fus_ptr;
    h->fufu_mate_ptr = g;
    h->fulu_ptr = n;
    h->orientation = fm->orientation;
    h->fuf_ptr = nf;
    for (auto [x, fu, mate] : {std::tuple{m, g, n}, std::tuple{n, h, m}}) {
      x->lufu_ptr = fu;
      x->lulu_mate_ptr = mate;
      x->lul_ptr = nl;
      x->downptr = EDGEUSE;
      x->fulu_next = x->fulu_last = x;
    }

    // A closed edge at one vertex. Here a goes to the new loop use m and b stays in lu1; on the
    // mate side d goes to n and c stays in lm.
    if (v1 == v2) {
      Vertexuse *ta = nullptr, *tc = nullptr;
      // A lone vertex has one use per side while the closed edge needs two, so the old pair serves
      // a and c and a new pair is made for b and d.
      if (vloop1) {
        ta = lu1->dwn.luvu_ptr;
        tc = lm->dwn.luvu_ptr;
      } else {
        ta = red_edit_make<Vertexuse>(VERTEXUSE);
        tc = red_edit_make<Vertexuse>(VERTEXUSE);
      }
      Vertexuse *tb = red_edit_make<Vertexuse>(VERTEXUSE);
      Vertexuse *td = red_edit_make<Vertexuse>(VERTEXUSE);
      if (!vloop1) {
        red_edit_attr(VERTEXUSE, ta);
        red_edit_attr(VERTEXUSE, tc);
      }
      red_edit_attr(VERTEXUSE, tb);
      red_edit_attr(VERTEXUSE, td);
      set_eu(a, ta, d, ne, SAME, m, b);
      set_eu(b, tb, c, ne, OPPOSITE, lu1, a);
      set_eu(c, tc, b, ne, SAME, lm, d);
      set_eu(d, td, a, ne, OPPOSITE, n, c);
      tail_of(ta, v1, a, !vloop1);
      tail_of(tc, v1, c, !vloop1);
      tail_of(tb, v1, b, true);
      tail_of(td, v1, d, true);
      m->dwn.lueu_ptr = a;
      n->dwn.lueu_ptr = d;
      // With no other edges around, the four uses form four separate loops of one use each.
      if (vloop1) {
        for (Edgeuse *x : {a, b, c, d})
          ring_of_one(x);
      } else {
        // The first call closes a spur: pred1, b, a, t1. The second cuts it at the other wing:
        // pred2 is followed by a, and b by t2, which leaves a, t1 ... pred2 as the new loop and b,
        // t2 ... pred1 as the old one. If both wings are the same edge with CW, the second call
        // finds a just before t, so a closes on itself and b runs on to t.
        link_wing(v1, e1, dir1, lu1, b, a, d, c, 1);
        link_wing(v1, e2, dir2, lu1, a, b, c, d, 0);
      }
      loop_down(lu1, b);
      loop_down(lm, c);
    } else {
      Vertexuse *ta = red_edit_make<Vertexuse>(VERTEXUSE);
      Vertexuse *tc = red_edit_make<Vertexuse>(VERTEXUSE);
      Vertexuse *tb = red_edit_make<Vertexuse>(VERTEXUSE);
      Vertexuse *td = red_edit_make<Vertexuse>(VERTEXUSE);
      for (Vertexuse *x : {ta, tc, tb, td})
        red_edit_attr(VERTEXUSE, x);
      // The piece that holds wing edge e1 becomes the new face. With CW, e1's use follows b, so
      // b's ring goes to m; otherwise it precedes a, and a's ring does.
      const bool cw = dir1 == CW;
      set_eu(a, ta, d, ne, SAME, cw ? lu1 : m, b);
      set_eu(b, tb, c, ne, OPPOSITE, cw ? m : lu1, a);
      set_eu(c, tc, b, ne, SAME, cw ? n : lm, d);
      set_eu(d, td, a, ne, OPPOSITE, cw ? lm : n, c);
      tail_of(ta, v1, a, true);
      tail_of(tc, v1, c, true);
      tail_of(tb, v2, b, true);
      tail_of(td, v2, d, true);
      m->dwn.lueu_ptr = cw ? b : a;
      n->dwn.lueu_ptr = cw ? c : d;
      // A spur is put in at v1 and then cut open at v2. Example: loop AB, BC, CD, DA, with v1 = A,
      // e1 = AB, v2 = C, e2 = CD, both CW. The first call gives DA, a, b, AB. The second puts b
      // after BC and CD after a. The old loop is then a, CD, DA, and the new face has b, AB, BC.
      // The second search walks from lu1's old entry, so the entries are set afterwards.
      link_wing(v1, e1, dir1, lu1, a, b, c, d, 1);
      link_wing(v2, e2, dir2, lu1, b, a, d, c, 0);
      loop_down(lu1, cw ? a : b);
      loop_down(lm, cw ? d : c);
    }
    // Old edge uses that passed into a new ring still name their former loop use as parent. The
    // claims come last, when each of the four loop uses has its entry in its own ring.
    red_lu_claim(m);
    red_lu_claim(n);
    red_lu_claim(lu1);
    red_lu_claim(lm);
    put(newe, ne);
    put(newf, nf);
    put(newl, nl);
    return 1;
  }

  // Two loops of the face: the edge joins them and v2's loop goes.
  Loopuse *lm1 = lu1->lulu_mate_ptr;
  Loopuse *lm2 = lu2->lulu_mate_ptr;
  Vertexuse *ta, *tc, *tb, *td;
  // A vertex loop gives up its vertex uses to the new edge, whichever end it stands at; they are
  // already linked, hence the !vloop flags passed to tail_of below.
  if (vloop1) {
    ta = lu1->dwn.luvu_ptr;
    tc = lm1->dwn.luvu_ptr;
  } else {
    ta = red_edit_make<Vertexuse>(VERTEXUSE);
    tc = red_edit_make<Vertexuse>(VERTEXUSE);
    red_edit_attr(VERTEXUSE, ta);
    red_edit_attr(VERTEXUSE, tc);
  }
  if (vloop2) {
    tb = lu2->dwn.luvu_ptr;
    td = lm2->dwn.luvu_ptr;
  } else {
    tb = red_edit_make<Vertexuse>(VERTEXUSE);
    td = red_edit_make<Vertexuse>(VERTEXUSE);
    red_edit_attr(VERTEXUSE, tb);
    red_edit_attr(VERTEXUSE, td);
  }
  set_eu(a, ta, d, ne, SAME, lu1, b);
  set_eu(b, tb, c, ne, OPPOSITE, lu1, a);
  set_eu(c, tc, b, ne, SAME, lm1, d);
  set_eu(d, td, a, ne, OPPOSITE, lm1, c);
  tail_of(ta, v1, a, !vloop1);
  tail_of(tc, v1, c, !vloop1);
  tail_of(tb, v2, b, !vloop2);
  tail_of(td, v2, d, !vloop2);
  // Each end supplies half of the links. The v1 end gives pred1, a and b, t1; the v2 end gives
  // pred2, b and a, t2. Together they form the single ring pred1, a, t2 ... pred2, b, t1. At a
  // lone vertex the turn is direct: b is followed by a at v1, or a by b at v2.
  if (vloop1) {
    red_eu_join(b, a);
    red_eu_join(d, c);
  } else {
    link_wing(v1, e1, dir1, lu1, a, b, c, d, 0);
  }
  if (vloop2) {
    red_eu_join(a, b);
    red_eu_join(c, d);
  } else {
    link_wing(v2, e2, dir2, lu2, b, a, d, c, 0);
  }
  loop_down(lu1, a);
  loop_down(lm1, d);
  Faceuse *fm = fu1->fufu_mate_ptr;
  // Both uses of v2's loop leave their face rings before they are killed, and the attribute
  // records go first because they are reached through the descriptors.
  red_ring_take(fu1->fulu_ptr, lu2, red_lu_next, red_lu_last);
  red_ring_take(fm->fulu_ptr, lm2, red_lu_next, red_lu_last);
  Loop *l2 = lu2->lul_ptr;
  red_del_attr(LOOP, l2->a_ptr);
  red_del_attr(LOOPUSE, lu2->a_ptr);
  red_del_attr(LOOPUSE, lm2->a_ptr);
  red_kill(LOOP, reinterpret_cast<char *>(l2));
  red_kill(LOOPUSE, reinterpret_cast<char *>(lm2));
  red_kill(LOOPUSE, reinterpret_cast<char *>(lu2));
  // Until these calls, the edge uses of v2's former loop still name the killed loop uses as
  // parent, so up.eulu_ptr must not be followed in between.
  red_lu_claim(lu1);
  red_lu_claim(lm1);
  put(newe, ne);
  put<Face>(newf, nullptr);
  put<Loop>(newl, nullptr);
  return 1;
}

// Grows a chain of n edges from v. Each step starts at the vertex just made, with the edge just
// made as its CW wing: the use leading back from that vertex lies on that edge, so the next spur
// goes in at the tip. newe and newv must each have room for n entries, because they are read back
// between steps. With n = 0 nothing is made and 1 is returned.
int
red_mm_mev(
    Vertex *v, Edge *e, Direction dir, Face *f, Orient orient, int n, Edge **newe, Vertex **newv)
{
  for (int i = 0; i < n; i++) {
    if (!red_mm_ev(v, e, dir, f, orient, &newe[i], &newv[i]))
      return 0;
    v = newv[i];
    e = newe[i];
    dir = CW;
  }
  return 1;
}

// Connects v1 to v2 by n edges and n - 1 new vertices: the first n - 1 edges grow as a spur and
// red_mm_e makes the last. With n = 3, newe gets three entries and newv two. With n below 1 it
// returns 0 without a report.
int
red_mm_me(Vertex *v1,
          Edge *e1,
          Direction dir1,
          Vertex *v2,
          Edge *e2,
          Direction dir2,
          Face *f,
          Orient orient,
          int n,
          Edge **newe,
          Vertex **newv,
          Face **newf,
          Loop **newl)
{
  if (n < 1)
    return 0;
  OnFace at1, at2;
  if (!mm_e_ready(v1, e1, dir1, v2, e2, dir2, f, orient, &at1, &at2, n <= 1))
    return 0;
  if (n > 1) {
    // The first step is the only one that can refuse; the wing at v2 is tested up front too.
    OnFace s1;
    if (!on_face(v1, f, orient, &s1)) {
      red_edit_refuse("NO_MMEV_VU_F");
      return 0;
    }
    // Without a requested orientation, the two lookups may have landed on opposite sides of the
    // face; v2 is brought to v1's side before its wing is tested.
    if (at2.fu != s1.fu)
      to_mate_side(&at2);
    if (at2.eu && !red_wing_eu(v2, e2, dir2, at2.lu)) {
      red_edit_refuse("NO_WING_EU_VU");
      return 0;
    }
  }
  Vertex *v = v1;
  Edge *e = e1;
  Direction dir = dir1;
  for (int i = 0; i + 1 < n; i++) {
    if (!red_mm_ev(v, e, dir, f, orient, &newe[i], &newv[i]))
      return 0;
    v = newv[i];
    e = newe[i];
    dir = CW;
  }
  // At the tip of a spur both directions find the same wing use, because the last edge lies both
  // before and after that corner. dir1 is kept because red_mm_e also uses it to choose the piece
  // for the new face: this way the piece holding e1 is chosen for any n, as with a single edge.
  const Direction last_dir = dir1 != UNSP ? dir1 : dir;
  return red_mm_e(v, e, last_dir, v2, e2, dir2, f, orient, &newe[n - 1], newf, newl);
}

// ---- Edge split ----

namespace {

// alt is returned unchecked, so the caller must pass a use that runs the other way, such as the
// mate or, on a dangling edge, the radial partner.
Edgeuse *
leaving(Edgeuse *x, Vertex *v, Edgeuse *alt)
{
  return red_eu_tail(x) == v ? x : alt;
}

} // namespace

// Splits e near v1, which is v or, when v is null, the tail of e's reference use. The new edge
// takes the stretch from v1 to the new vertex, and e keeps the stretch from there to its other
// end. Each old use leaving v1 hands its vertex use to a new use and gets a fresh one at the new
// vertex.
int
red_esplit(Edge *e, Vertex *v, Edge **newe, Vertex **newv)
{
  Vertex *ea = nullptr, *eb = nullptr;
  red_g_ve(e, &ea, &eb);
  if (v && v != ea && v != eb) {
    red_edit_refuse("NO_ES_ORIGVERT");
    return 0;
  }
  Edgeuse *ref = e->eeu_ptr;
  Vertex *v1 = v ? v : red_eu_tail(ref);
  // Lets the new edge's reference use run the same way as e's: a runs away from v1 and b towards
  // it.
  const bool ref_leaves = red_eu_tail(ref) == v1;

  // A wire edge hangs from a shell and has just two uses, mates of each other, so there are no
  // loop rings or radial links to mend.
  if (ref->upptr == SHELL) {
    Edge *ne = red_edit_make<Edge>(EDGE);
    Vertex *nv = red_edit_make<Vertex>(VERTEX);
    Edgeuse *a = red_edit_make<Edgeuse>(EDGEUSE);
    Edgeuse *b = red_edit_make<Edgeuse>(EDGEUSE);
    Vertexuse *p = red_edit_make<Vertexuse>(VERTEXUSE);
    Vertexuse *q = red_edit_make<Vertexuse>(VERTEXUSE);
    red_edit_attr(EDGE, ne);
    red_edit_attr(VERTEX, nv);
    red_edit_attr(EDGEUSE, a);
    red_edit_attr(EDGEUSE, b);
    red_edit_attr(VERTEXUSE, p);
    red_edit_attr(VERTEXUSE, q);
    Edgeuse *u1 = leaving(ref, v1, ref->eueu_mate_ptr);
    Edgeuse *u2 = u1->eueu_mate_ptr;
    Shell *s = u1->up.eus_ptr;
    ne->eeu_ptr = ref_leaves ? a : b;
    Vertexuse *old = u1->euvu_ptr;
    // v1's existing use now belongs to the new edge; v1's ring keeps its members.
    old->up.vueu_ptr = a;
    a->euvu_ptr = old;
    a->eueu_mate_ptr = b;
    a->eue_ptr = ne;
    a->orientation = u1->orientation;
    b->euvu_ptr = q;
    b->eueu_mate_ptr = a;
    b->eue_ptr = ne;
    b->orientation = u2->orientation;
    for (Edgeuse *x : {a, b}) {
      x->upptr = SHELL;
      x->up.eus_ptr = s;
      red_ring_put(s->dwn_seu_ptr, x, red_wire_next, red_wire_last, true);
    }
    u1->euvu_ptr = p;
    p->vuv_ptr = nv;
    p->upptr = EDGEUSE;
    p->up.vueu_ptr = u1;
    p->vu_next = p->vu_last = p;
    nv->vvu_ptr = p;
    tail_of(q, nv, b, true);
    put(newe, ne);
    put(newv, nv);
    return 1;
  }

  Edge *ne = red_edit_make<Edge>(EDGE);
  Vertex *nv = red_edit_make<Vertex>(VERTEX);
  red_edit_attr(EDGE, ne);
  red_edit_attr(VERTEX, nv);
  int nev = 0;
  red_g_nev(v1, &nev);
  if (nev == 1) {
    // v1 is the free end of a dangling edge: the new edge is the tip of the spike.
    Edgeuse *a = red_edit_make<Edgeuse>(EDGEUSE);
    Edgeuse *b = red_edit_make<Edgeuse>(EDGEUSE);
    Edgeuse *c = red_edit_make<Edgeuse>(EDGEUSE);
    Edgeuse *d = red_edit_make<Edgeuse>(EDGEUSE);
    Vertexuse *p = red_edit_make<Vertexuse>(VERTEXUSE);
    Vertexuse *q = red_edit_make<Vertexuse>(VERTEXUSE);
    Vertexuse *r = red_edit_make<Vertexuse>(VERTEXUSE);
    Vertexuse *s = red_edit_make<Vertexuse>(VERTEXUSE);
    for (Edgeuse *x : {a, b, c, d})
      red_edit_attr(EDGEUSE, x);
    for (Vertexuse *x : {p, q, r, s})
      red_edit_attr(VERTEXUSE, x);
    // On a dangling edge the radial partner is the use that runs back in the same loop. So u2
    // arrives at v1 and u1 leaves it, while u4 and u3 do the same in the mate loop.
    Edgeuse *u1 = leaving(ref, v1, ref->eueu_radial_ptr);
    Edgeuse *u2 = u1->eueu_radial_ptr;
    Edgeuse *u3 = u2->eueu_mate_ptr;
    Edgeuse *u4 = u1->eueu_mate_ptr;
    Loopuse *lu = u1->up.eulu_ptr;
    Loopuse *lm = u3->up.eulu_ptr;
    Vertexuse *t1 = u1->euvu_ptr;
    Vertexuse *t3 = u3->euvu_ptr;
    set_eu(a, t1, d, ne, u1->orientation, lu, b);
    set_eu(b, q, c, ne, u2->orientation, lu, a);
    set_eu(c, t3, b, ne, u3->orientation, lm, d);
    set_eu(d, s, a, ne, u4->orientation, lm, c);
    t1->up.vueu_ptr = a;
    t3->up.vueu_ptr = c;
    // The turn u2, u1 at the tip becomes u2, b, a, u1: out along e, on to v1 over the new edge,
    // and back. The mate loop likewise becomes u4, d, c, u3.
    red_eu_join(u2, b);
    red_eu_join(b, a);
    red_eu_join(a, u1);
    red_eu_join(u4, d);
    red_eu_join(d, c);
    red_eu_join(c, u3);
    ne->eeu_ptr = ref_leaves ? a : b;
    u1->euvu_ptr = p;
    u3->euvu_ptr = r;
    p->vuv_ptr = nv;
    p->upptr = EDGEUSE;
    p->up.vueu_ptr = u1;
    p->vu_next = p->vu_last = p;
    nv->vvu_ptr = p;
    tail_of(q, nv, b, true);
    r->vuv_ptr = nv;
    r->upptr = EDGEUSE;
    r->up.vueu_ptr = u3;
    link_vu(r, nv, EDGEUSE, e, nullptr);
    tail_of(s, nv, d, true);
    put(newe, ne);
    put(newv, nv);
    return 1;
  }

  // One face sheet at the edge: u1 leaves v1, u2 is its mate on the other side, and a and b are
  // the new uses on the same sides as u1 and u2.
  struct Pass {
    Edgeuse *u1, *u2, *a, *b;
  };
  std::vector<Pass> passes;
  Edgeuse *start = leaving(ref, v1, ref->eueu_mate_ptr);
  Edgeuse *u1 = start;
  // Going to the mate and then to its radial partner reverses direction twice, so each step lands
  // on a use that leaves v1 again, in the next sheet around the edge. An edge shared by two faces
  // gives two passes.
  do {
    passes.push_back(Pass{u1, u1->eueu_mate_ptr, nullptr, nullptr});
    u1 = u1->eueu_mate_ptr->eueu_radial_ptr;
  } while (u1 && u1 != start);
  for (Pass &x : passes) {
    Edgeuse *a = red_edit_make<Edgeuse>(EDGEUSE);
    Edgeuse *b = red_edit_make<Edgeuse>(EDGEUSE);
    Vertexuse *p = red_edit_make<Vertexuse>(VERTEXUSE);
    Vertexuse *q = red_edit_make<Vertexuse>(VERTEXUSE);
    red_edit_attr(EDGEUSE, a);
    red_edit_attr(EDGEUSE, b);
    red_edit_attr(VERTEXUSE, p);
    red_edit_attr(VERTEXUSE, q);
    x.a = a;
    x.b = b;
    Vertexuse *t = x.u1->euvu_ptr;
    // The radial partner may belong to a pass whose uses don't exist yet, so it stays null until
    // the last loop.
    set_eu(a, t, b, ne, x.u1->orientation, x.u1->up.eulu_ptr, nullptr);
    set_eu(b, q, a, ne, x.u2->orientation, x.u2->up.eulu_ptr, nullptr);
    t->up.vueu_ptr = a;
    // On u1's side a goes in before u1; on u2's side b goes in after u2. In both pairs the outer
    // neighbour is joined first, while the old link to it can still be read.
    red_eu_join(x.u1->bck.lueu_ccw, a);
    red_eu_join(a, x.u1);
    red_eu_join(b, x.u2->fwd.lueu_cw);
    red_eu_join(x.u2, b);
    // The first pass contains e's reference use, so its a or b becomes the new edge's reference.
    if (!ne->eeu_ptr)
      ne->eeu_ptr = ref_leaves ? a : b;
    x.u1->euvu_ptr = p;
    p->vuv_ptr = nv;
    p->upptr = EDGEUSE;
    p->up.vueu_ptr = x.u1;
    // The first use starts the new vertex's ring; later ones are placed by link_vu beside the uses
    // of the same edge.
    if (!nv->vvu_ptr) {
      p->vu_next = p->vu_last = p;
      nv->vvu_ptr = p;
    } else {
      link_vu(p, nv, EDGEUSE, e, nullptr);
    }
    tail_of(q, nv, b, true);
  }
  // The new use before a use leaving v1 faces the new use after that use's radial partner.
  auto before = [&](Edgeuse *u) -> Edgeuse * {
    for (const Pass &x : passes)
      if (x.u1 == u)
        return x.a;
    return nullptr;
  };
  auto after = [&](Edgeuse *u) -> Edgeuse * {
    for (const Pass &x : passes)
      if (x.u2 == u)
        return x.b;
    return nullptr;
  };
  // Copies e's radial order onto the new edge. With two passes 0 and 1, the partner of pass 0's u2
  // is pass 1's u1, so b of pass 0 pairs with a of pass 1, and b of pass 1 with a of pass 0. With
  // a single pass, a and b pair with each other.
  for (const Pass &x : passes) {
    x.a->eueu_radial_ptr = after(x.u1->eueu_radial_ptr);
    x.b->eueu_radial_ptr = before(x.u2->eueu_radial_ptr);
  }
  put(newe, ne);
  put(newv, nv);
  return 1;
}
