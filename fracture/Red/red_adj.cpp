// Adjacency iterators and their count forms, with one cursor per query level for the
// iterators that keep their own position.

#include "Red/red_adj.h"

#include "Red/red_adj_int.h"
#include "Red/red_inq.h"
#include "Red/red_int.h"

namespace {

// Number of query depths that have their own cursors. An iterator nested inside a walk of the same
// kind keeps its place only if it runs at another red_st.curqlev.
constexpr int kQLevels = 10;

// One row per iterator, so different iterators can be interleaved at one level, while two walks of
// the same iterator there would move each other's cursor.
struct AdjCursors {
  Edgeuse *eufe[kQLevels];
  Loopuse *lulf[kQLevels];
  Edgeuse *euvul[kQLevels];
  Edgeuse *euvl[kQLevels];
  Edgeuse *euvlu[kQLevels];
  Edgeuse *euel[kQLevels];
  Vertexuse *vuev[kQLevels];
  Edgeuse *euev[kQLevels];
  Vertexuse *vufv[kQLevels];
  Faceuse *fufs[kQLevels];
  Vertexuse *vurv[kQLevels];
  Vertexuse *vusv[kQLevels];
  Vertexuse *vulv[kQLevels];
  bool lastcall_mate_ptr; ///< the toggle of red_g_eue
  Region *rv_entry;       ///< the region entry remembered by red_g_rv
};
AdjCursors adj = {};

// A level of 10 or more uses slot 0, which keeps the index inside the arrays.
unsigned
lev()
{
  return red_st.curqlev < kQLevels ? red_st.curqlev : 0;
}

// Ring accessors.
Loopuse *
lu_next(Loopuse *x)
{
  return x->fulu_next;
}
Loopuse *
lu_last(Loopuse *x)
{
  return x->fulu_last;
}
// Follows the loop links. Wire uses of a shell are chained through seu_next and seu_last of the
// same fwd and bck fields, so this accessor and eu_last suit only uses that belong to a loop.
Edgeuse *
eu_next(Edgeuse *x)
{
  return x->fwd.lueu_cw;
}
Edgeuse *
eu_last(Edgeuse *x)
{
  return x->bck.lueu_ccw;
}
Vertexuse *
vu_next(Vertexuse *x)
{
  return x->vu_next;
}
Vertexuse *
vu_last(Vertexuse *x)
{
  return x->vu_last;
}
Shell *
s_next(Shell *x)
{
  return x->rs_next;
}
Shell *
s_last(Shell *x)
{
  return x->rs_last;
}
Faceuse *
fu_next(Faceuse *x)
{
  return x->sfu_next;
}
Faceuse *
fu_last(Faceuse *x)
{
  return x->sfu_last;
}
Region *
r_next(Region *x)
{
  return x->mr_next;
}
Region *
r_last(Region *x)
{
  return x->mr_last;
}

// Pairs the entity with the position it was found at. Different positions can yield the same
// entity, such as an edge that a loop passes twice, so the entity alone would not show whether a
// walk has come round.
template <class T>
RedStep
at(const T *result, const void *cursor)
{
  return RedStep{result, cursor};
}

bool
backward(Query_type q)
{
  return q == LAST || q == PREVIOUS;
}

// Null both for no loop use and for a loop that consists of a single vertex, which has no edge
// uses to step over.
Edgeuse *
edge_entry(Loopuse *lu)
{
  return lu && lu->downptr == EDGEUSE ? lu->dwn.lueu_ptr : nullptr;
}

bool
vertex_loop(const Loopuse *lu)
{
  return lu && lu->downptr == VERTEXUSE;
}

// Steps a level cursor over the edge uses of a loop use.
Edgeuse *
step_loop_eu(Loopuse *lu, Edgeuse *&cursor, Query_type q)
{
  // cursor is a reference to the level's slot, so the step is remembered for the next call.
  cursor = red_ring_step(edge_entry(lu), cursor, q, eu_next, eu_last);
  return cursor;
}

// ---- What a vertex use yields to the iterators at a vertex ----

Face *
use_face(Vertexuse *vu)
{
  // A vertex use hangs either directly from a loop use, for a single-vertex loop, or from an edge
  // use, through which the face use is reached. Under a shell it has no face.
  Faceuse *fu = nullptr;
  if (vu->upptr == LOOPUSE)
    fu = vu->up.vulu_ptr->lufu_ptr;
  else if (vu->upptr == EDGEUSE)
    fu = red_eu_fu(vu->up.vueu_ptr);
  // A face has a use on each side; dropping these two orientations reports it from one side only.
  // The null makes vertex_scan go on to the next use.
  if (!fu || fu->orientation == OPPOSITE || fu->orientation == INSIDE)
    return nullptr;
  return fu->fuf_ptr;
}

Loop *
use_loop(Vertexuse *vu)
{
  if (vu->upptr == LOOPUSE)
    return vu->up.vulu_ptr->lul_ptr;
  if (vu->upptr == EDGEUSE) {
    Loopuse *lu = red_eu_lu(vu->up.vueu_ptr);
    return lu ? lu->lul_ptr : nullptr;
  }
  return nullptr;
}

Shell *
use_shell(Vertexuse *vu)
{
  switch (vu->upptr) {
  case SHELL:
    return vu->up.vus_ptr;
  case LOOPUSE:
    return vu->up.vulu_ptr->lufu_ptr ? vu->up.vulu_ptr->lufu_ptr->fus_ptr : nullptr;
  case EDGEUSE: {
    Edgeuse *eu = vu->up.vueu_ptr;
    // A wire edge use belongs to the shell itself. Other edge uses reach their shell through the
    // face use.
    if (eu->upptr == SHELL)
      return eu->up.eus_ptr;
    Faceuse *fu = red_eu_fu(eu);
    return fu ? fu->fus_ptr : nullptr;
  }
  default:
    return nullptr;
  }
}

Region *
use_region(Vertexuse *vu)
{
  Shell *s = use_shell(vu);
  return s ? s->sr_ptr : nullptr;
}

// Steps the cursor by the step rule and scans on, in the step's direction, to the first use
// that yields; a full turn without a yield gives null.
template <class T, class Yield>
T *
vertex_scan(Vertex *v, Vertexuse *&cursor, Query_type q, Yield yield, bool lone_is_null)
{
  // On success the cursor stays on the use that yielded, so the next NEXT begins just after it.
  cursor = red_ring_step(v->vvu_ptr, cursor, q, vu_next, vu_last);
  if (!cursor)
    return nullptr;
  // Only the face iterator asks for this. The shell and region iterators must still see a lone
  // vertex, whose single link leads to its shell.
  if (lone_is_null && cursor->upptr == SHELL)
    return nullptr;
  Vertexuse *start = cursor;
  // The test comes after the move, so the starting use is examined too and a ring of one use ends
  // after one pass.
  do {
    if (T *x = yield(cursor))
      return x;
    cursor = backward(q) ? cursor->vu_last : cursor->vu_next;
  } while (cursor && cursor != start);
  return nullptr;
}

// The distinct count of the iterators at a vertex: FIRST, then NEXT as often as the vertex has
// uses less one.
template <class T, class Iter>
void
vertex_distinct(Vertex *v, Iter iter, RedDistinct<T> &seen)
{
  T *x = nullptr;
  iter(v, FIRST, &x);
  // FIRST already scans the whole ring, so a null here means that no use yields anything.
  if (!x)
    return;
  seen.add(x);
  int nvu = 0;
  red_g_nvuv(v, &nvu);
  // Each NEXT advances by at least one use, so uses less one steps cover the ring: 6 uses take
  // FIRST and 5 NEXT. Steps that skip uses may come round again, and the repeats are dropped by
  // seen.
  for (int i = 1; i < nvu; i++) {
    x = nullptr;
    iter(v, NEXT, &x);
    if (x)
      seen.add(x);
  }
}

} // namespace

// ---- Faces and loops ----

void
red_g_lf(Face *f, Query_type q_type, Loop **l)
{
  // The place in the ring is kept in the slot, not in *l, which is output only. Counting with
  // red_g_nlf at the same level moves this slot and disturbs a walk in progress.
  Loopuse *&c = adj.lulf[lev()];
  Loopuse *entry = f && f->ffu_ptr ? f->ffu_ptr->fulu_ptr : nullptr;
  c = red_ring_step(entry, c, q_type, lu_next, lu_last);
  *l = c ? c->lul_ptr : nullptr;
}

void
red_g_nlf(Face *f, int *n)
{
  *n = red_count_walk([&](Query_type q) {
    Loop *l = nullptr;
    red_g_lf(f, q, &l);
    return at(l, adj.lulf[lev()]);
  });
}

// Here the caller's *lu is the cursor: start it at null and hand back the last result for NEXT or
// PREVIOUS. Such walks can be nested without changing the query level.
void
red_g_lufu(Faceuse *fu, Query_type q_type, Loopuse **lu)
{
  *lu = red_ring_step(fu ? fu->fulu_ptr : nullptr, *lu, q_type, lu_next, lu_last);
}

void
red_g_nlufu(Faceuse *fu, int *n)
{
  Loopuse *lu = nullptr;
  *n = red_count_walk([&](Query_type q) {
    red_g_lufu(fu, q, &lu);
    return at(lu, lu);
  });
}

void
red_g_eulu(Loopuse *lu, Query_type q_type, Edgeuse **eu)
{
  // A single-vertex loop has no edge uses, so it yields null and red_g_neulu has nothing to count.
  if (!lu || lu->downptr != EDGEUSE) {
    *eu = nullptr;
    return;
  }
  *eu = red_ring_step(lu->dwn.lueu_ptr, *eu, q_type, eu_next, eu_last);
}

void
red_g_neulu(Loopuse *lu, int *n)
{
  Edgeuse *eu = nullptr;
  *n = red_count_walk([&](Query_type q) {
    red_g_eulu(lu, q, &eu);
    return at(eu, eu);
  });
}

// Goes through the loop's one stored use, so the edge uses all come from the same side of the
// face.
void
red_g_eul(Loop *l, Query_type q_type, Edgeuse **eu)
{
  red_g_eulu(l ? l->llu_ptr : nullptr, q_type, eu);
}

void
red_g_neul(Loop *l, int *n)
{
  red_g_neulu(l ? l->llu_ptr : nullptr, n);
}

// Yields one edge per edge use: an edge that the loop runs along twice is returned twice.
void
red_g_el(Loop *l, Query_type q_type, Edge **e)
{
  Loopuse *lu = l ? l->llu_ptr : nullptr;
  if (!lu || vertex_loop(lu)) {
    *e = nullptr;
    return;
  }
  Edgeuse *c = step_loop_eu(lu, adj.euel[lev()], q_type);
  *e = c ? c->eue_ptr : nullptr;
}

void
red_g_nel(Loop *l, int *n)
{
  *n = red_count_walk([&](Query_type q) {
    Edge *e = nullptr;
    red_g_el(l, q, &e);
    return at(e, adj.euel[lev()]);
  });
}

void
red_g_vulu(Loopuse *lu, Query_type q_type, Vertexuse **vu)
{
  if (!lu) {
    *vu = nullptr;
    return;
  }
  // The one vertex use is returned for every query type and the cursor slot is left as it was. A
  // caller has to detect the end by the repeated result, as no null follows.
  if (vertex_loop(lu)) {
    *vu = lu->dwn.luvu_ptr;
    return;
  }
  Edgeuse *c = step_loop_eu(lu, adj.euvul[lev()], q_type);
  *vu = c ? c->euvu_ptr : nullptr;
}

void
red_g_nvulu(Loopuse *lu, int *n)
{
  *n = red_count_walk([&](Query_type q) {
    Vertexuse *vu = nullptr;
    red_g_vulu(lu, q, &vu);
    // For a single-vertex loop the slot does not move and may hold a place from an earlier walk,
    // so the vertex use itself stands in as the position.
    return at(vu, vertex_loop(lu) ? static_cast<const void *>(vu) : adj.euvul[lev()]);
  });
}

void
red_g_vul(Loop *l, Query_type q_type, Vertexuse **vu)
{
  red_g_vulu(l ? l->llu_ptr : nullptr, q_type, vu);
}

void
red_g_nvul(Loop *l, int *n)
{
  red_g_nvulu(l ? l->llu_ptr : nullptr, n);
}

namespace {

// Shared by the loop and loop-use iterators, which pass different cursors. Each edge use
// contributes the vertex at its tail, so a closed loop of 4 edges gives 4 vertices, none of them
// repeated for the closing edge.
void
vertices_of(Loopuse *lu, Edgeuse *&cursor, Query_type q_type, Vertex **v)
{
  if (!lu) {
    *v = nullptr;
    return;
  }
  if (vertex_loop(lu)) {
    *v = lu->dwn.luvu_ptr ? lu->dwn.luvu_ptr->vuv_ptr : nullptr;
    return;
  }
  Edgeuse *c = step_loop_eu(lu, cursor, q_type);
  *v = red_eu_tail(c);
}

int
count_vertices(Loopuse *lu, Edgeuse *(&cursors)[kQLevels])
{
  return red_count_walk([&](Query_type q) {
    Vertex *v = nullptr;
    vertices_of(lu, cursors[lev()], q, &v);
    // Same choice as in red_g_nvulu: the slot is meaningless as a position when the loop is a
    // single vertex.
    return at(v, vertex_loop(lu) ? static_cast<const void *>(v) : cursors[lev()]);
  });
}

} // namespace

void
red_g_vl(Loop *l, Query_type q_type, Vertex **v)
{
  vertices_of(l ? l->llu_ptr : nullptr, adj.euvl[lev()], q_type, v);
}

void
red_g_nvl(Loop *l, int *n)
{
  *n = count_vertices(l ? l->llu_ptr : nullptr, adj.euvl);
}

// Uses the euvlu slots while red_g_vl uses euvl, so a walk over a loop and one over a loop use can
// run side by side.
void
red_g_vlu(Loopuse *lu, Query_type q_type, Vertex **v)
{
  vertices_of(lu, adj.euvlu[lev()], q_type, v);
}

void
red_g_nvlu(Loopuse *lu, int *n)
{
  *n = count_vertices(lu, adj.euvlu);
}

namespace {

// Calls per_loop for every loop of the face, from FIRST by NEXT until a null loop or the first
// loop comes back.
template <class F>
void
each_loop(Face *f, F per_loop)
{
  Loop *first = nullptr;
  red_g_lf(f, FIRST, &first);
  Loop *l = first;
  // Bounds the walk in case the ring never returns to its first loop.
  long guard = red_walk_limit();
  while (l && guard-- > 0) {
    // per_loop must leave the lulf slot of this level alone, or the NEXT below would continue from
    // the wrong loop. The two callers count with red_g_nel and red_g_nvl, which move other slots.
    per_loop(l);
    red_g_lf(f, NEXT, &l);
    if (l == first)
      break;
  }
}

} // namespace

// Adds up the loops, so an outer loop of 4 edges and a hole of 3 give 7. An edge that occurs in
// two loops of the face is counted in both.
void
red_g_nef(Face *f, int *n)
{
  int sum = 0;
  each_loop(f, [&](Loop *l) {
    int k = 0;
    red_g_nel(l, &k);
    sum += k;
  });
  *n = sum;
}

// As with edges, a vertex shared by two loops of the face counts once for each.
void
red_g_nvf(Face *f, int *n)
{
  int sum = 0;
  each_loop(f, [&](Loop *l) {
    int k = 0;
    red_g_nvl(l, &k);
    sum += k;
  });
  *n = sum;
}

// ---- At a vertex ----

void
red_g_vuv(Vertex *v, Query_type q_type, Vertexuse **vu)
{
  *vu = red_ring_step(v ? v->vvu_ptr : nullptr, *vu, q_type, vu_next, vu_last);
}

void
red_g_nvuv(Vertex *v, int *n)
{
  Vertexuse *vu = nullptr;
  *n = red_count_walk([&](Query_type q) {
    red_g_vuv(v, q, &vu);
    return at(vu, vu);
  });
}

void
red_g_ev(Vertex *v, Query_type q_type, Edge **e)
{
  Vertexuse *&c = adj.vuev[lev()];
  *e = nullptr;
  c = red_ring_step(v ? v->vvu_ptr : nullptr, c, q_type, vu_next, vu_last);
  if (!c)
    return;
  const bool back = backward(q_type);
  auto step = [back](Vertexuse *x) { return back ? x->vu_last : x->vu_next; };
  Vertexuse *start = c;
  // Skips uses that belong to no edge. If a full turn finds none, the cursor goes back to where it
  // began and *e stays null.
  while (c->upptr != EDGEUSE) {
    c = step(c);
    if (!c || c == start) {
      c = start;
      return;
    }
  }
  Edgeuse *eu = c->up.vueu_ptr;
  *e = eu->eue_ptr;
  // A wire use is not followed by the run skipping below, so the cursor stays on it.
  if (eu->upptr != LOOPUSE)
    return;
  // Move over the run of this edge's uses, so that the next step starts after it.
  for (;;) {
    Vertexuse *nx = step(c);
    // With uses A, A, B, B, FIRST returns A and leaves the cursor on the second A, so NEXT starts
    // at B. The test against start keeps a ring that holds a single edge from being circled
    // forever.
    if (!nx || nx == start || nx->upptr != EDGEUSE || nx->up.vueu_ptr->eue_ptr != *e)
      break;
    c = nx;
  }
}

// Goes over the raw vertex uses instead of calling red_g_ev, because the uses of one edge can lie
// in separate runs and would then be met again. The walk's cursor is local, so a red_g_ev walk is
// not disturbed.
void
red_g_nev(Vertex *v, int *n)
{
  RedDistinct<Edge> seen;
  Vertexuse *vu = nullptr;
  red_count_walk([&](Query_type q) {
    red_g_vuv(v, q, &vu);
    if (vu && vu->upptr == EDGEUSE)
      seen.add(vu->up.vueu_ptr->eue_ptr);
    return at(vu, vu);
  });
  *n = static_cast<int>(seen.items.size());
}

void
red_g_emanifv(Vertex *v, Query_type q_type, Edge **e, Orient f_orient)
{
  Edgeuse *&c = adj.euev[lev()];
  *e = nullptr;
  // Needs an edge use at the vertex's entry and, below, a face on it; with a lone vertex or a wire
  // edge there the result is null.
  if (!v || !v->vvu_ptr || v->vvu_ptr->upptr != EDGEUSE)
    return;
  Edgeuse *start = v->vvu_ptr->up.vueu_ptr;
  Faceuse *fu = red_eu_fu(start);
  if (!fu)
    return;
  // Changes to a use on the requested side. Mate and then radial is the same double step with
  // which red_g_fe moves round an edge.
  if (f_orient != UNSPECIFIED && fu->orientation != f_orient && start->eueu_mate_ptr)
    start = start->eueu_mate_ptr->eueu_radial_ptr;
  if (!start)
    return;
  auto radial_fwd = [](Edgeuse *x) {
    return x && x->eueu_radial_ptr ? x->eueu_radial_ptr->fwd.lueu_cw : nullptr;
  };
  switch (q_type) {
  case FIRST:
    c = start;
    break;
  case LAST:
    c = radial_fwd(start);
    break;
  case NEXT:
    // NEXT goes to the neighbouring edge in the loop and then crosses to the adjacent face;
    // PREVIOUS undoes this by crossing first and then moving along the loop the other way. This
    // orders the edges round the vertex only where the surface is manifold.
    c = c ? (c->bck.lueu_ccw ? c->bck.lueu_ccw->eueu_radial_ptr : nullptr) : start;
    break;
  case PREVIOUS:
    c = c ? radial_fwd(c) : radial_fwd(start);
    break;
  // Any other query type leaves the cursor in place and reports its edge again.
  default:
    break;
  }
  *e = c ? c->eue_ptr : nullptr;
}

void
red_g_fv(Vertex *v, Query_type q_type, Face **f)
{
  *f = v ? vertex_scan<Face>(v, adj.vufv[lev()], q_type, use_face, true) : nullptr;
}

// Restarts the vufv slot with FIRST, so calling it in the middle of a red_g_fv walk at the same
// level loses that walk's place.
void
red_g_nfv(Vertex *v, int *n)
{
  RedDistinct<Face> seen;
  vertex_distinct<Face>(v, red_g_fv, seen);
  *n = static_cast<int>(seen.items.size());
}

void
red_g_lv(Vertex *v, Query_type q_type, Loop **l)
{
  *l = v ? vertex_scan<Loop>(v, adj.vulv[lev()], q_type, use_loop, false) : nullptr;
}

void
red_g_nlv(Vertex *v, int *n)
{
  RedDistinct<Loop> seen;
  vertex_distinct<Loop>(v, red_g_lv, seen);
  *n = static_cast<int>(seen.items.size());
}

void
red_g_sv(Vertex *v, Query_type q_type, Shell **s)
{
  *s = v ? vertex_scan<Shell>(v, adj.vusv[lev()], q_type, use_shell, false) : nullptr;
}

void
red_g_nsv(Vertex *v, int *n)
{
  RedDistinct<Shell> seen;
  vertex_distinct<Shell>(v, red_g_sv, seen);
  *n = static_cast<int>(seen.items.size());
}

// Reaches regions through the vertex's uses, so its work depends on the vertex, whereas red_g_rv
// tests the regions of the whole model.
void
red_g_rv_new(Vertex *v, Query_type q_type, Region **r)
{
  *r = v ? vertex_scan<Region>(v, adj.vurv[lev()], q_type, use_region, false) : nullptr;
}

void
red_g_nrv_new(Vertex *v, int *n)
{
  RedDistinct<Region> seen;
  vertex_distinct<Region>(v, red_g_rv_new, seen);
  *n = static_cast<int>(seen.items.size());
}

void
red_g_rv(Vertex *v, Query_type q_type, Region **r_t)
{
  Model *cm = red_st.curr_model;
  // The entry is taken at FIRST and kept, so later steps stay in the region list they began in
  // even if the current model changes. It is held once for all query levels.
  if (q_type == FIRST || !adj.rv_entry)
    adj.rv_entry = cm ? cm->mr_ptr : nullptr;
  Region *c = red_ring_step(adj.rv_entry, *r_t, q_type, r_next, r_last);
  Region *start = c;
  const bool back = backward(q_type);
  // Tests regions in the step's direction until one contains v; coming back to start means that
  // none does.
  while (c) {
    if (red_i_vr(v, c, nullptr, nullptr, nullptr, nullptr, nullptr)) {
      *r_t = c;
      return;
    }
    c = back ? c->mr_last : c->mr_next;
    if (c == start)
      break;
  }
  *r_t = nullptr;
}

void
red_g_nrv(Vertex *v, int *n)
{
  Region *r = nullptr;
  *n = red_count_walk([&](Query_type q) {
    red_g_rv(v, q, &r);
    return at(r, r);
  });
}

// ---- Around an edge ----

void
red_g_fe(Edge *e, Vertex *tail_v, Query_type q_type, Face **f, Loop **l)
{
  *f = nullptr;
  *l = nullptr;
  // A wire edge has no faces: both outputs are null and the cursor is not touched.
  if (!red_face_edge(e))
    return;
  Edgeuse *&c = adj.eufe[lev()];
  Edgeuse *first = e->eeu_ptr;
  // Starts from the use whose tail is tail_v, so the faces are turned through as seen from that
  // end of the edge.
  if (tail_v && red_eu_tail(first) != tail_v)
    first = first->eueu_mate_ptr;
  // Radial and then mate is the inverse of the mate and then radial step taken by NEXT, so
  // PREVIOUS returns to the use just left. From first it gives LAST.
  auto radial_mate = [](Edgeuse *x) {
    return x && x->eueu_radial_ptr ? x->eueu_radial_ptr->eueu_mate_ptr : nullptr;
  };
  switch (q_type) {
  case FIRST:
    c = first;
    break;
  case LAST:
    c = radial_mate(first);
    break;
  case NEXT:
    c = c ? (c->eueu_mate_ptr ? c->eueu_mate_ptr->eueu_radial_ptr : nullptr) : first;
    break;
  default:
    c = c ? radial_mate(c) : radial_mate(first);
    break;
  }
  if (Loopuse *lu = red_eu_lu(c)) {
    *l = lu->lul_ptr;
    *f = lu->lufu_ptr ? lu->lufu_ptr->fuf_ptr : nullptr;
  }
}

// Counts places round the edge, so a face that meets the edge twice counts twice; red_g_nfe_unique
// counts it once. The limit ends the loop if the ring does not close.
void
red_g_nfe(Edge *e, int *n)
{
  *n = 0;
  if (!red_face_edge(e))
    return;
  Edgeuse *start = e->eeu_ptr;
  Edgeuse *eu = start;
  int k = 0;
  const long limit = red_walk_limit();
  do {
    k++;
    eu = eu->eueu_mate_ptr ? eu->eueu_mate_ptr->eueu_radial_ptr : nullptr;
  } while (eu && eu != start && k < limit);
  *n = k;
}

void
red_g_eue(Edge *e, Query_type q_type, Edgeuse **eu_t)
{
  if (!e || !e->eeu_ptr)
    return;
  // A wire edge has just its use and the mate, so NEXT alternates between the two. Backward
  // queries leave *eu_t unchanged.
  if (!red_face_edge(e)) {
    if (q_type == FIRST)
      *eu_t = e->eeu_ptr;
    else if (q_type == NEXT)
      *eu_t = *eu_t ? (*eu_t)->eueu_mate_ptr : e->eeu_ptr;
    return;
  }
  switch (q_type) {
  case FIRST:
    *eu_t = e->eeu_ptr;
    adj.lastcall_mate_ptr = true;
    break;
  case NEXT:
    if (!*eu_t) {
      *eu_t = e->eeu_ptr;
      adj.lastcall_mate_ptr = true;
    } else if (adj.lastcall_mate_ptr) {
      *eu_t = (*eu_t)->eueu_radial_ptr;
      adj.lastcall_mate_ptr = false;
    } else {
      *eu_t = (*eu_t)->eueu_mate_ptr;
      adj.lastcall_mate_ptr = true;
    }
    break;
  // The toggle records only the forward direction, so backward steps on a face edge give null.
  case LAST:
  case PREVIOUS:
    *eu_t = nullptr;
    break;
  default:
    break;
  }
}

void
red_g_neue(Edge *e, int *n)
{
  Edgeuse *eu = nullptr;
  *n = red_count_walk([&](Query_type q) {
    red_g_eue(e, q, &eu);
    return at(eu, eu);
  });
}

// Takes the mate and radial steps together, so it visits every second use of the red_g_eue order:
// 2 of the 4 uses for an edge with two faces. It needs no toggle, since *eu holds the whole
// position.
void
red_g_radial_eue(Edge *e, Query_type q_type, Edgeuse **eu)
{
  if (q_type == FIRST)
    *eu = e ? e->eeu_ptr : nullptr;
  else if (q_type == NEXT)
    *eu = *eu && (*eu)->eueu_mate_ptr ? (*eu)->eueu_mate_ptr->eueu_radial_ptr : nullptr;
  else
    *eu = nullptr;
}

void
red_g_nradial_eue(Edge *e, int *n)
{
  Edgeuse *eu = nullptr;
  *n = red_count_walk([&](Query_type q) {
    red_g_radial_eue(e, q, &eu);
    return at(eu, eu);
  });
}

// Walks the uses on both sides of each face and lets seen drop the repeats.
int
red_g_nfe_unique(Edge *e)
{
  if (!red_face_edge(e))
    return 0;
  RedDistinct<Face> seen;
  Edgeuse *eu = nullptr;
  red_count_walk([&](Query_type q) {
    red_g_eue(e, q, &eu);
    if (Face *f = red_eu_face(eu))
      seen.add(f);
    return at(eu, eu);
  });
  return static_cast<int>(seen.items.size());
}

namespace {

void
regions_around(Edge *e, RedDistinct<Region> &seen)
{
  // The distinct count sets the size of both lists. It is 0 for a wire edge, so no region is
  // reported for one.
  const int nf = red_g_nfe_unique(e);
  if (nf <= 0)
    return;
  std::vector<Face *> faces(static_cast<size_t>(nf), nullptr);
  std::vector<Loop *> loops(static_cast<size_t>(nf), nullptr);
  red_g_felist(e, nullptr, faces.data(), loops.data(), nf);
  for (Face *f : faces) {
    if (!f)
      continue;
    Region *r1 = nullptr, *r2 = nullptr;
    red_g_rf(f, &r1, &r2);
    // A face with the same region on both sides adds it only once.
    if (r1)
      seen.add(r1);
    if (r2)
      seen.add(r2);
  }
}

} // namespace

void
red_g_nre(Edge *e, int *n)
{
  RedDistinct<Region> seen;
  regions_around(e, seen);
  *n = static_cast<int>(seen.items.size());
}

// Looks only at the edge's first use and its radial neighbour, so it describes an edge where two
// faces meet; further faces round the edge are not reported.
void
red_g_fmanife(Edge *e,
              Orient orient,
              Vertex *tail_v,
              Face **right_f,
              Face **left_f,
              Loop **right_l,
              Loop **left_l)
{
  *right_f = *left_f = nullptr;
  *right_l = *left_l = nullptr;
  if (!e || !e->eeu_ptr)
    return;
  Edgeuse *first = e->eeu_ptr;
  Faceuse *fu = red_eu_fu(first);
  // The mate lies on the other side of the same face, which is how the requested orientation is
  // reached.
  if (orient != UNSPECIFIED && fu && fu->orientation != orient && first->eueu_mate_ptr)
    first = first->eueu_mate_ptr;
  Edgeuse *left = first->eueu_radial_ptr;
  if (Loopuse *lu = red_eu_lu(first)) {
    *right_l = lu->lul_ptr;
    *right_f = red_eu_face(first);
  }
  if (Loopuse *lu = red_eu_lu(left)) {
    *left_l = lu->lul_ptr;
    *left_f = red_eu_face(left);
  }
  // Seen from the opposite end of the edge, right and left trade places, so faces and loops are
  // swapped together.
  if (tail_v && red_eu_tail(first) != tail_v) {
    Face *tf = *right_f;
    *right_f = *left_f;
    *left_f = tf;
    Loop *tl = *right_l;
    *right_l = *left_l;
    *left_l = tl;
  }
}

// The order follows the edge's stored first use: v1 is its tail and v2 the tail of its mate.
// add_wire depends on this order when it lays its points along the edge.
void
red_g_ve(Edge *e, Vertex **v1, Vertex **v2)
{
  Edgeuse *eu = e ? e->eeu_ptr : nullptr;
  *v1 = red_eu_tail(eu);
  *v2 = eu ? red_eu_tail(eu->eueu_mate_ptr) : nullptr;
}

void
red_g_vue(Edge *e, Vertexuse **vu1, Vertexuse **vu2)
{
  Edgeuse *eu = e ? e->eeu_ptr : nullptr;
  *vu1 = eu ? eu->euvu_ptr : nullptr;
  *vu2 = eu && eu->eueu_mate_ptr ? eu->eueu_mate_ptr->euvu_ptr : nullptr;
}

// ---- Regions, shells and faces ----

void
red_g_sr(Region *r, Query_type q_type, Shell **s)
{
  *s = red_ring_step(r ? r->rs_ptr : nullptr, *s, q_type, s_next, s_last);
}

void
red_g_nsr(Region *r, int *n)
{
  Shell *s = nullptr;
  *n = red_count_walk([&](Query_type q) {
    red_g_sr(r, q, &s);
    return at(s, s);
  });
}

void
red_g_fus(Shell *s, Query_type q_type, Faceuse **fu)
{
  if (!s || s->downptr != FACEUSE) {
    *fu = nullptr;
    return;
  }
  *fu = red_ring_step(s->dwn.sfu_ptr, *fu, q_type, fu_next, fu_last);
}

void
red_g_nfus(Shell *s, int *n)
{
  Faceuse *fu = nullptr;
  *n = red_count_walk([&](Query_type q) {
    red_g_fus(s, q, &fu);
    return at(fu, fu);
  });
}

void
red_g_eus(Shell *s, Query_type q_type, Edgeuse **eu)
{
  // Wire uses have their own entry, separate from downptr, so a shell can hold faces and wire
  // edges at once.
  if (!s || !s->dwn_seu_ptr) {
    *eu = nullptr;
    return;
  }
  auto wnext = [](Edgeuse *x) { return x->fwd.seu_next; };
  auto wlast = [](Edgeuse *x) { return x->bck.seu_last; };
  Edgeuse *c = red_ring_step(s->dwn_seu_ptr, *eu, q_type, wnext, wlast);
  // Only wire uses count; a step that lands elsewhere goes on in the same direction.
  Edgeuse *start = c;
  // A full turn without a wire use gives null instead of circling on.
  while (c && c->upptr != SHELL) {
    c = backward(q_type) ? c->bck.seu_last : c->fwd.seu_next;
    if (c == start) {
      c = nullptr;
      break;
    }
  }
  *eu = c;
}

void
red_g_neus(Shell *s, int *n)
{
  Edgeuse *eu = nullptr;
  *n = red_count_walk([&](Query_type q) {
    red_g_eus(s, q, &eu);
    return at(eu, eu);
  });
}

// Yields one face per face use, so a face with both sides in this shell appears twice.
void
red_g_fs(Shell *s, Query_type q_type, Face **f)
{
  Faceuse *&c = adj.fufs[lev()];
  if (!s || s->downptr != FACEUSE) {
    *f = nullptr;
    return;
  }
  c = red_ring_step(s->dwn.sfu_ptr, c, q_type, fu_next, fu_last);
  *f = c ? c->fuf_ptr : nullptr;
}

void
red_g_nfs(Shell *s, int *n)
{
  *n = red_count_walk([&](Query_type q) {
    Face *f = nullptr;
    red_g_fs(s, q, &f);
    return at(f, adj.fufs[lev()]);
  });
}

void
red_g_fslist(Shell *s, Face **f_list, int n)
{
  std::vector<Face *> seen;
  red_count_walk([&](Query_type q) {
    Face *f = nullptr;
    red_g_fs(s, q, &f);
    // Every step is stored, including the closing one, so 5 face uses leave 6 entries before the
    // last is removed.
    seen.push_back(f);
    return at(f, adj.fufs[lev()]);
  });
  // The last step is the one that ended the walk.
  if (!seen.empty())
    seen.pop_back();
  // Writes no more than n entries and leaves the rest alone: with 5 faces and n of 8, the last
  // three slots keep their old contents.
  for (int i = 0; i < n && i < static_cast<int>(seen.size()); i++)
    f_list[i] = seen[static_cast<size_t>(i)];
}

// s1 is the shell on the side of the face's stored use, s2 the one on its mate's side; they are
// equal when both sides face the same shell.
void
red_g_sf(Face *f, Shell **s1, Shell **s2)
{
  Faceuse *fu = f ? f->ffu_ptr : nullptr;
  *s1 = fu ? fu->fus_ptr : nullptr;
  *s2 = fu && fu->fufu_mate_ptr ? fu->fufu_mate_ptr->fus_ptr : nullptr;
}

// Keeps the order of red_g_sf, so r1 and r2 belong to the same sides as s1 and s2.
void
red_g_rf(Face *f, Region **r1, Region **r2)
{
  Shell *s1 = nullptr, *s2 = nullptr;
  red_g_sf(f, &s1, &s2);
  *r1 = s1 ? s1->sr_ptr : nullptr;
  *r2 = s2 ? s2->sr_ptr : nullptr;
}
