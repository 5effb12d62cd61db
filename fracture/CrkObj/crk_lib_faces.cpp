// Crack faces from loops of edges: the closed loops of an unordered edge set are found depth
// first, cut through the region until each is a three- or four-sided patch, and each becomes a
// new geometry-level face.

#include "CrkObj/crk_lib.h"
#include "CrkObj/crk_lib_faces_int.h"
#include "CrkObj/crk_sup.h"
#include "CrkObj/crk_sup_int.h"
#include "Gbl/gbl_collect.h"
#include "Gbl/gbl_geoadd.h"
#include "Gbl/gbl_map.h"
#include "Red/red_chk.h"
#include "Red/red_split.h"
#include "Sas/sas_geomdesc.h"
#include "Sas/sas_sgquery.h"
#include "Spl/spl_defs.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mm.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>

using namespace crksup;

namespace {

// Turns an unordered set of edges into crack faces. crk_lib_FaceFromEdges works in passes: it
// loads the edges into g_search, backtracks from a start edge to the shortest loops and gives them
// to crk_lib_BreakLoop, which answers 2 for a loop to keep, 1 for a cut made and 0 for failure.
// After a cut the new edges join the set and the search starts over; a pass without cuts sends its
// loops to crk_lib_CreateFace. The search state is shared by the whole process, so one search runs
// at a time, between crk_lib_StartLoopSearch and crk_lib_EndLoopSearch.
constexpr float corner_limit = 2.9670596f;     // 170 degrees: larger angles continue straight
constexpr float cut_corner_limit = 1.6580628f; // 95 degrees
// Radians summed over a whole control net, about 286 degrees.
constexpr float max_bend = 5.0f;
constexpr float half_pi = 1.570796327f;

// Both arrays have stack_size entries and are owned here, from crk_lib_StartLoopSearch until
// crk_lib_EndLoopSearch.
CrkLibLoopSearch g_search = {nullptr, nullptr, 0, 0};

// Angle at v between p0 and p1, measured without the geometric tolerance.
float
angle_about(Vertex *v, const GeoPoint &p0, const GeoPoint &p1)
{
  const GeoPoint pivot = xyz(v);
  float saved = 0;
  GeoGetTolerance(&saved);
  // The tolerance is a setting shared with other callers of the geometry routines, so the old
  // value goes back right after the call.
  GeoSetTolerance(1e-30f);
  const float a = GeoAngPtAboutPt(&pivot, &p0, &p1);
  GeoSetTolerance(saved);
  return a;
}

GeoPoint
near_end(Edge *e, Vertex *v)
{
  GeoPoint p{0, 0, 0};
  red_chk_GetClosePtCoords(e, v, &p);
  return p;
}

// Angle at v between the two edges, each taken at its point next to v.
float
angle_between(Vertex *v, Edge *a, Edge *b)
{
  return angle_about(v, near_end(a, v), near_end(b, v));
}

Geo_type
edge_geotype(Edge *e)
{
  // An edge without geometry counts as free, and the crossing and closest-edge tests below pass
  // over free edges.
  if (!e || !e->a_ptr)
    return FREE_GEOT;
  return static_cast<Geo_type>(
      reinterpret_cast<intptr_t>(sas_edge(GET_E_GEOTYPE, arg(e->a_ptr), 0, 0, 0)));
}

// Null for an edge that is not a B-spline; callers use that to branch to the straight-edge case.
Spl_crv *
edge_curve(Edge *e)
{
  if (edge_geotype(e) != BSPL_EDGE)
    return nullptr;
  auto *d = reinterpret_cast<Egeomdesc_attr *>(sas_edge(GET_E_GEOMDESC, arg(e->a_ptr), 0, 0, 0));
  return d ? reinterpret_cast<Spl_crv *>(d->data) : nullptr;
}

bool
is_crack_edge(Edge *e)
{
  return sas_EdgeIsPartOfCrk(e) != 0;
}

// The search entry of an edge, or null when it is not in the set; the pointer is good until the
// search ends.
LoopEdge *
candidate(Edge *e)
{
  for (int i = 0; i < g_search.stack_size; i++)
    if (g_search.l_edges[i].edge == e)
      return &g_search.l_edges[i];
  return nullptr;
}

// A skip list names the edges from which this candidate has already been entered, which keeps the
// search from taking the same step twice.
bool
holds(const LoopEdge &le, const Edge *e)
{
  return std::find(le.skip.begin(), le.skip.end(), e) != le.skip.end();
}

bool
touches(const LoopEdge &le, const Vertex *v)
{
  return le.v0 == v || le.v1 == v;
}

// Needed before another start edge is tried: entries left from the last search would block steps
// the new one has to take.
void
reset_skip_lists()
{
  for (int i = 0; i < g_search.stack_size; i++) {
    g_search.l_edges[i].skip.clear();
    g_search.l_edges[i].num_skip = 0;
  }
}

float
loop_length(const LoopOfEdges &l)
{
  float s = 0;
  for (float x : l.length)
    s += x;
  return s;
}

template <class T>
void
append_grown(int *count, int *cap, T ***array, T *item, int step)
{
  // A null array is allocated here even when the capacity says there is room: count 0, capacity 5
  // and step 10 give 15 slots.
  if (*count >= *cap || !*array) {
    *cap = std::max(*cap, *count) + step;
    *array = static_cast<T **>(utl_realloc(*array, sizeof(T *) * static_cast<size_t>(*cap)));
  }
  (*array)[(*count)++] = item;
}

Map_pnt
map_point(const GeoPoint &p, float tol, Vertex *v)
{
  Map_pnt m{};
  m.f_type = GEO;
  m.c_tol = tol;
  m.x = p.x;
  m.y = p.y;
  m.z = p.z;
  m.vt = v;
  return m;
}

// The bend of a B-spline edge's control net: the sum of the turning angles (the departures from
// a straight continuation) at its inner points.
float
net_bend(Spl_crv *crv)
{
  const int n = crv->n + 1;
  float sum = 0;
  // With crv->n = 7, n is 8 and k runs from 2 to 4, so turns are taken at points 3, 4 and 5. A
  // shorter net may have no inner turn and gives 0.
  for (int k = 2; k <= n - 4; k++) {
    const GeoPoint &a = crv->coords[k], &b = crv->coords[k + 1], &c = crv->coords[k + 2];
    float saved = 0;
    GeoGetTolerance(&saved);
    GeoSetTolerance(1e-30f);
    const float turn = 3.1415926f - GeoAngPtAboutPt(&b, &a, &c);
    GeoSetTolerance(saved);
    sum += std::fabs(turn);
  }
  return sum;
}

bool
bent(Edge *e)
{
  Spl_crv *crv = edge_curve(e);
  return crv && net_bend(crv) > max_bend;
}

bool
segments_meet(
    const GeoPoint &from, const GeoPoint &to, const GeoPoint &a, const GeoPoint &b, float tol)
{
  GeoLine seg{from, sub(to, from)};
  GeoLine bseg{a, sub(b, a)};
  GeoPoint at{0, 0, 0};
  return crk_lib_IntersectLines(&seg, &bseg, tol, &at) == 1;
}

// The loop edges other than those at the given positions.
std::vector<Edge *>
edges_except(const LoopOfEdges &l, std::initializer_list<int> positions)
{
  std::vector<Edge *> out;
  for (int j = 0; j < l.n_edges; j++)
    if (std::find(positions.begin(), positions.end(), j) == positions.end())
      out.push_back(l.edges[static_cast<size_t>(j)]);
  return out;
}

int
wrap(int i, int n)
{
  // The remainder of a negative number is negative in C++, hence the second step: wrap(-1, 5) is
  // (-1 + 5) % 5 = 4. n must be above 0.
  return ((i % n) + n) % n;
}

// Chooses the start edge of the next search: a crack edge met before the first edge that is not
// one takes precedence (the last such), else that first edge; with only crack edges, the last.
Edge *
choose_start(const std::vector<Edge *> &start)
{
  // An empty list gives null, which ends the search loop in crk_lib_FaceFromEdges.
  Edge *crack = nullptr;
  for (Edge *e : start) {
    if (!is_crack_edge(e))
      return crack ? crack : e;
    crack = e;
  }
  return crack;
}

struct SearchResult {
  bool have_best = false, have_second = false, have_later = false;
  LoopOfEdges best, second, later;
};

// Every loop through the start edge, keeping the shortest with an edge that is not a crack edge.
// The loop that was best before the best one is the second best. When the best was the first
// loop found there is none; paths longer than the best are cut off, so the loops found after it
// are as long as it, and the first of them stands in for the second best.
SearchResult
search_loops(Edge *s, float total)
{
  SearchResult r;
  LoopEdge *le = candidate(s);
  if (!le)
    return r;
  // A path that visits no vertex twice cannot exceed total, so this limit cuts nothing until a
  // first loop is found.
  float best_length = 2 * total;
  Vertex *first = le->v0;
  g_search.top_of_stack = 0;
  if (!crk_lib_PushOnStack(s, le->v1, le->length))
    return r;
  while (crk_lib_IsLoop(first, best_length)) {
    LoopOfEdges l;
    // The walk leaves first through s and must come back to it. With first put in front, vts has
    // one entry more than edges, vts[0] equals the last entry and edge j joins vts[j] and vts[j +
    // 1]; the cutting code relies on this.
    l.vts.push_back(first);
    l.n_vts = 1;
    crk_lib_UnloadStack(&l);
    const bool usable =
        std::any_of(l.edges.begin(), l.edges.end(), [](Edge *e) { return !is_crack_edge(e); });
    if (usable) {
      const float len = loop_length(l);
      // A shorter loop lowers the limit for the rest of the search. Lengths 10, 8, 8 give best 8
      // and second 10; lengths 10, 10 give the first as best and the other as second.
      if (!r.have_best || len < best_length) {
        if (r.have_best) {
          r.second = std::move(r.best);
          r.have_second = true;
        }
        r.best = std::move(l);
        r.have_best = true;
        r.have_later = false;
        best_length = len;
      } else if (!r.have_later || len < loop_length(r.later)) {
        r.later = std::move(l);
        r.have_later = true;
      }
    }
    if (!crk_lib_BackToLastFork())
      break;
  }
  if (!r.have_second && r.have_later) {
    r.second = std::move(r.later);
    r.have_second = true;
  }
  return r;
}

} // namespace

// ---- The loop search ----

CrkLibLoopSearch &
crk_lib_loop_search()
{
  return g_search;
}

int
crk_lib_StartLoopSearch(int n_edges, Edge **edges, float *total)
{
  // Releases any search still loaded, so starting twice leaks nothing. With no edges the state
  // stays empty and *total is not written.
  crk_lib_EndLoopSearch();
  if (n_edges < 1)
    return 0;
  g_search.l_edges = new LoopEdge[static_cast<size_t>(n_edges)];
  g_search.bt_stack = new LoopStack[static_cast<size_t>(n_edges)];
  g_search.stack_size = n_edges;
  g_search.top_of_stack = 0;
  float sum = 0;
  for (int i = 0; i < n_edges; i++) {
    LoopEdge &le = g_search.l_edges[i];
    le.edge = edges[i];
    ends(edges[i], &le.v0, &le.v1);
    le.length = segLength(edges[i]);
    le.skip.reserve(4);
    sum += le.length;
  }
  if (total)
    *total = sum;
  return 1;
}

void
crk_lib_EndLoopSearch()
{
  delete[] g_search.l_edges;
  delete[] g_search.bt_stack;
  g_search = {nullptr, nullptr, 0, 0};
}

// vt is the vertex the path reaches by going along edge, not the one it came from.
int
crk_lib_PushOnStack(Edge *edge, Vertex *vt, float length)
{
  if (g_search.top_of_stack >= g_search.stack_size)
    return 0;
  g_search.bt_stack[g_search.top_of_stack++] = LoopStack{edge, vt, length};
  return 1;
}

int
crk_lib_PopOffStack(Edge **edge, Vertex **vt)
{
  // The start edge at the bottom is never popped. What is handed back is the entry that becomes
  // the new top.
  if (g_search.top_of_stack < 2)
    return 0;
  g_search.top_of_stack--;
  const LoopStack &below = g_search.bt_stack[g_search.top_of_stack - 1];
  *edge = below.cur_edge;
  *vt = below.cur_vt;
  return 1;
}

namespace {

// The sense in which a loop turns at v from edge a into edge b: the normal of the two
// directions leaving v along them (zero where they are parallel).
GeoPoint
turn_normal(Vertex *v, Edge *a, Edge *b)
{
  const GeoPoint c = xyz(v);
  return cross(sub(near_end(a, v), c), sub(near_end(b, v), c));
}

} // namespace

// Pushes the best untried edge out of cur_vt and returns 1 when the path may go on. A path that is
// too long or meets itself also returns 0, but with the new edge left on the stack; crk_lib_IsLoop
// takes it off.
int
crk_lib_NextEdgeInLoop(Edge *cur_edge, Vertex *cur_vt, float best_length)
{
  // The loop's sense, from its first turn: among the candidates those that keep turning the
  // same way come first, so that a path through vertices where two edges leave at nearly the
  // same angle (the band between an old and a new crack front) closes around one cell instead
  // of zigzagging along the band. Without a first turn every candidate counts alike.
  GeoPoint sense{0, 0, 0};
  if (g_search.top_of_stack >= 2)
    sense = turn_normal(g_search.bt_stack[0].cur_vt, g_search.bt_stack[0].cur_edge,
                        g_search.bt_stack[1].cur_edge);
  LoopEdge *taken = nullptr;
  float smallest = 0;
  bool taken_agrees = false;
  for (int i = 0; i < g_search.stack_size; i++) {
    LoopEdge &le = g_search.l_edges[i];
    if (le.edge == cur_edge || !touches(le, cur_vt) || holds(le, cur_edge))
      continue;
    const float a = angle_between(cur_vt, cur_edge, le.edge);
    const bool agrees = dot(sense, turn_normal(cur_vt, cur_edge, le.edge)) >= 0;
    // A candidate that keeps the loop's sense beats one that does not, whatever the angles;
    // between two of the same kind the smaller angle wins.
    if (!taken || (agrees && !taken_agrees) || (agrees == taken_agrees && a < smallest)) {
      taken = &le;
      smallest = a;
      taken_agrees = agrees;
    }
  }
  if (!taken)
    return 0;
  // Recorded before the checks below, so a step that fails them is not tried again from the same
  // edge.
  taken->skip.push_back(cur_edge);
  taken->num_skip++;
  Vertex *next = taken->v0 == cur_vt ? taken->v1 : taken->v0;
  if (!crk_lib_PushOnStack(taken->edge, next, taken->length))
    return 0;
  float sum = 0;
  for (int k = 0; k < g_search.top_of_stack; k++) {
    sum += g_search.bt_stack[k].length;
    // The first vertex of the loop is not on the stack as a reached vertex, so coming back to it
    // is not mistaken for a repeat.
    if (k < g_search.top_of_stack - 1 && g_search.bt_stack[k].cur_vt == next)
      return 0;
  }
  // A path exactly as long as the best passes, which is how an equal loop can become the second
  // best.
  return sum > best_length ? 0 : 1;
}

int
crk_lib_IsLoop(Vertex *first_vt, float best_length)
{
  // Every step either pushes an edge it records in a skip list or pops one; the skip lists
  // bound the search, and the count of steps guards it.
  const long limit = 1000000L * std::max(1, g_search.stack_size);
  for (long step = 0; step < limit; step++) {
    if (g_search.top_of_stack < 1)
      return 0;
    const LoopStack top = g_search.bt_stack[g_search.top_of_stack - 1];
    if (top.cur_vt == first_vt)
      return 1;
    if (crk_lib_NextEdgeInLoop(top.cur_edge, top.cur_vt, best_length))
      continue;
    // The top is read again because a failed step may have pushed an edge. Clearing the entries
    // that name this edge lets the steps out of it be tried again when it is reached by another
    // route; its own list still blocks coming back from the edge below.
    const LoopStack now = g_search.bt_stack[g_search.top_of_stack - 1];
    crk_lib_ClearSkipEdges(now.cur_edge);
    Edge *e = nullptr;
    Vertex *v = nullptr;
    // Only the start edge is left: there are no more loops through it.
    if (!crk_lib_PopOffStack(&e, &v))
      return 0;
  }
  return 0;
}

// Uses the same candidate test as crk_lib_NextEdgeInLoop. The two must stay in step, or the search
// would back up to a vertex with nothing to push or miss one that has a way on.
int
crk_lib_OtherPath(Edge *edge, Vertex *vt)
{
  for (int i = 0; i < g_search.stack_size; i++) {
    const LoopEdge &le = g_search.l_edges[i];
    if (le.edge != edge && touches(le, vt) && !holds(le, edge))
      return 1;
  }
  return 0;
}

int
crk_lib_BackToLastFork()
{
  // Starts below the top, since the top edge has just closed a loop and has no way on.
  for (int k = g_search.top_of_stack - 2; k >= 0; k--) {
    const LoopStack &s = g_search.bt_stack[k];
    if (crk_lib_OtherPath(s.cur_edge, s.cur_vt)) {
      // The entry at the fork becomes the top, so the next step leaves from its vertex.
      g_search.top_of_stack = k + 1;
      return 1;
    }
    crk_lib_ClearSkipEdges(s.cur_edge);
  }
  return 0;
}

int
crk_lib_UnloadStack(LoopOfEdges *loop)
{
  // Appends to what the loop already holds, here the first vertex, and leaves the stack as it is
  // so that the search can go on from it.
  for (int k = 0; k < g_search.top_of_stack; k++) {
    const LoopStack &s = g_search.bt_stack[k];
    loop->edges.push_back(s.cur_edge);
    loop->length.push_back(s.length);
    loop->vts.push_back(s.cur_vt);
  }
  loop->n_edges = static_cast<int>(loop->edges.size());
  loop->n_vts = static_cast<int>(loop->vts.size());
  return 1;
}

int
crk_lib_ClearSkipEdges(Edge *edge)
{
  // Slots are blanked, not erased, so num_skip still counts them; a null slot matches no edge.
  for (int i = 0; i < g_search.stack_size; i++)
    for (Edge *&slot : g_search.l_edges[i].skip)
      if (slot == edge)
        slot = nullptr;
  return 1;
}

// ---- Segment tests ----

int
crk_lib_CrossEdges(GeoPoint *pt0, GeoPoint *pt1, int n_edges, Edge **edges, float *tol)
{
  // The result is 1 when nothing is in the way and 0 at the first edge met.
  for (int i = 0; i < n_edges; i++) {
    Edge *e = edges[i];
    if (Spl_crv *crv = edge_curve(e)) {
      const int n = crv->n + 1;
      // A B-spline is tested by the polygon of its inner control points, not by the curve itself.
      for (int k = 2; k + 1 <= n - 3; k++)
        if (segments_meet(*pt1, *pt0, crv->coords[k], crv->coords[k + 1], *tol))
          return 0;
    } else if (edge_geotype(e) == LINE_EDGE) {
      Vertex *a = nullptr, *b = nullptr;
      ends(e, &a, &b);
      if (segments_meet(*pt1, *pt0, near_end(e, a), near_end(e, b), *tol))
        return 0;
    }
  }
  return 1;
}

int
crk_lib_LineCloseToEdge(
    int pos0, int pos1, LoopOfEdges *loop, float *tol, GeoPoint *pt0, GeoPoint *pt1)
{
  const GeoPoint d = sub(*pt1, *pt0);
  const float dd = dot(d, d);
  // The result is 1 when the segment keeps clear of the loop's vertices; a segment of no length
  // counts as clear.
  if (dd <= 0)
    return 1;
  // Stops before the last entry, which repeats the first vertex. Callers must therefore pass
  // position 0, not n, for the closing vertex.
  for (int p = 0; p <= loop->n_vts - 2; p++) {
    if (p == pos0 || p == pos1)
      continue;
    const GeoPoint v = xyz(loop->vts[static_cast<size_t>(p)]);
    const float t = dot(sub(v, *pt0), d) / dd;
    // A vertex whose foot falls beyond either end of the segment is not compared.
    if (t < 0 || t > 1)
      continue;
    if (dist(v, add(*pt0, scale(d, t))) < 5 * *tol)
      return 0;
  }
  return 1;
}

// ---- Cutting loops ----

int
crk_lib_ClosestLoopEdge(LoopOfEdges *loop,
                        float *angles,
                        float corner_lim,
                        Vertex *corner,
                        int pos,
                        Region *reg,
                        float *tol,
                        EdgPnt *ept)
{
  (void)angles;
  (void)corner_lim;
  const int n = loop->n_edges;
  *ept = EdgPnt{};
  if (n < 1)
    return 0;
  // Edges pos - 1 and pos meet at the corner; their outer neighbours are left out too. With n = 6
  // and pos = 0 that drops 4, 5, 0 and 1 and leaves 2 and 3; a loop of four edges or fewer leaves
  // none, and the result is 0.
  const int left_out[4] = {wrap(pos - 2, n), wrap(pos - 1, n), wrap(pos, n), wrap(pos + 1, n)};
  GeoPoint c = xyz(corner);
  bool found = false;
  float best = 0;
  GeoPoint best_pt{0, 0, 0};
  Edge *best_edge = nullptr;
  for (int j = 0; j < n; j++) {
    if (std::find(std::begin(left_out), std::end(left_out), j) != std::end(left_out))
      continue;
    Edge *e = loop->edges[static_cast<size_t>(j)];
    GeoPoint p{0, 0, 0};
    float t = 0;
    if (Spl_crv *crv = edge_curve(e)) {
      GeoPointPar par = 0;
      GeoPoint tang{0, 0, 0};
      if (!spl_clst_pt_crv(crv, &c, &p, &par, &tang))
        continue;
      // Brings the curve parameter to 0..1, so that the end test below is the same for curves and
      // straight edges. The start knot depends on the end condition.
      const float lo = crv->bound_cond == FREE_END_NET ? crv->u[2] : crv->u[0];
      const float hi = crv->u[crv->n];
      if (hi <= lo)
        continue;
      t = (par - lo) / (hi - lo);
    } else if (edge_geotype(e) == LINE_EDGE) {
      const GeoPoint a = xyz(loop->vts[static_cast<size_t>(j)]);
      const GeoPoint d = sub(xyz(loop->vts[static_cast<size_t>(j + 1)]), a);
      const float dd = dot(d, d);
      if (dd <= 0)
        continue;
      t = dot(sub(c, a), d) / dd;
      p = add(a, scale(d, t));
    } else {
      continue;
    }
    // Points near an end would split off a sliver. Written as a negation, the test also drops a t
    // that is not a number.
    if (!(t > 0.025f && t <= 0.975f))
      continue;
    if (crk_lib_LineInReg(&c, &p, reg, tol) != 1)
      continue;
    // The two edges at the corner touch the start of the segment and edge j touches its end, so
    // these three would count as crossings.
    std::vector<Edge *> others = edges_except(*loop, {j, left_out[1], left_out[2]});
    if (!crk_lib_CrossEdges(&c, &p, static_cast<int>(others.size()), others.data(), tol))
      continue;
    if (!crk_lib_LineCloseToEdge(pos, pos, loop, tol, &c, &p))
      continue;
    const float dist_to = dist(c, p);
    if (!found || dist_to < best) {
      found = true;
      best = dist_to;
      best_pt = p;
      best_edge = e;
    }
  }
  if (!found)
    return 0;
  // The point found is mapped onto its edge again, which gives the edge point that the split in
  // crk_lib_BreakLoop needs.
  return gbl_i_clstpt_edge(GEO, tol, best_edge, &best_pt, ept, 0);
}

int
crk_lib_CutOffTriangle(LoopOfEdges *loop, float *angles, Region *reg, float *tol, Edge **new_edge)
{
  const int n = loop->n_edges;
  for (int i = 0; i < n; i++) {
    if (angles[i] > cut_corner_limit)
      continue;
    // The cut joins the far ends of the two edges that meet at corner i. A strongly bent edge on
    // either side rules the corner out.
    Edge *prev = loop->edges[static_cast<size_t>(wrap(i - 1, n))];
    Edge *next = loop->edges[static_cast<size_t>(i)];
    if (bent(prev) || bent(next))
      continue;
    // vts has n + 1 entries, so i + 1 needs no wrapping: with n = 5, corner 0 joins entries 4 and
    // 1, and corner 4 joins entries 3 and 5, the latter being vertex 0 again.
    const int before = wrap(i - 1, n), after = i + 1;
    Vertex *va = loop->vts[static_cast<size_t>(before)];
    Vertex *vb = loop->vts[static_cast<size_t>(after)];
    GeoPoint a = xyz(va), b = xyz(vb);
    if (crk_lib_LineInReg(&a, &b, reg, tol) != 1)
      continue;
    if (!crk_lib_CrossEdges(&a, &b, n, loop->edges.data(), tol) ||
        !crk_lib_LineCloseToEdge(before, after == n ? 0 : after, loop, tol, &a, &b))
      return 0;
    Map_pnt m0 = map_point(a, *tol, va), m1 = map_point(b, *tol, vb);
    return AddEdgeToRegion(tol, &m0, &m1, reg, new_edge);
  }
  return 0;
}

int
crk_lib_BreakLoop(float *tol, LoopOfEdges *loop, Region *reg, Edge **new_edge, Edge **split_edge)
{
  KeepLevel keep;
  set_level(GEO);
  const int n = loop->n_edges;
  // Indexing below needs the closing vertex at the end of vts.
  if (n < 1 || loop->n_vts < n + 1)
    return 0;
  std::vector<float> angles(static_cast<size_t>(n + 1));
  int n_corners = 0;
  for (int i = 0; i < n; i++) {
    // Angle i belongs to vertex i, between the edge that arrives there and the one that leaves.
    angles[static_cast<size_t>(i)] = angle_between(loop->vts[static_cast<size_t>(i)],
                                                   loop->edges[static_cast<size_t>(wrap(i - 1, n))],
                                                   loop->edges[static_cast<size_t>(i)]);
    if (angles[static_cast<size_t>(i)] <= corner_limit)
      n_corners++;
  }
  angles[static_cast<size_t>(n)] = angles[0];
  // Vertices above corner_limit do not count as corners, so six edges with two vertices at 175
  // degrees and four real corners are already a four-sided patch.
  if ((n_corners == 3 && n == 3) || (n_corners == 4 && n > 3))
    return 2;
  if (n_corners == 3 && n > 3) {
    if (crk_lib_CutOffTriangle(loop, angles.data(), reg, tol, new_edge))
      return 1;
    // Four edges with three corners that cannot be cut are still kept as a loop for the face
    // check; more edges than that are a failure.
    return n == 4 ? 2 : 0;
  }

  std::vector<EdgPnt> found(static_cast<size_t>(n));
  std::vector<char> has(static_cast<size_t>(n), 0);
  int n_found = 0, brk = -1;
  for (int i = 0; i < n; i++) {
    if (angles[static_cast<size_t>(i)] > corner_limit)
      continue;
    if (crk_lib_ClosestLoopEdge(loop, angles.data(), corner_limit,
                                loop->vts[static_cast<size_t>(i)], i, reg, tol,
                                &found[static_cast<size_t>(i)])) {
      has[static_cast<size_t>(i)] = 1;
      n_found++;
      // The last corner with a usable cut is the fallback when none passes the test for an even
      // division.
      brk = i;
    }
  }
  if (n_found > 1) {
    // The corner whose cut divides its angle most evenly, both halves below a right angle.
    float max_sum = 0, min_diff = 3.14f;
    for (int i = 0; i < n; i++) {
      if (!has[static_cast<size_t>(i)])
        continue;
      Vertex *v = loop->vts[static_cast<size_t>(i)];
      const EdgPnt &f = found[static_cast<size_t>(i)];
      const GeoPoint at{f.x, f.y, f.z};
      const float a0 =
          angle_about(v, at, near_end(loop->edges[static_cast<size_t>(wrap(i - 1, n))], v));
      const float a1 = angle_about(v, at, near_end(loop->edges[static_cast<size_t>(i)], v));
      // A later corner must be better in both respects: halves of 60 and 50 degrees have a larger
      // sum than 40 and 40 but a larger difference, so they do not replace them.
      if (a0 + a1 > max_sum && std::fabs(a0 - a1) < min_diff && std::fabs(a0) < half_pi &&
          std::fabs(a1) < half_pi) {
        max_sum = a0 + a1;
        min_diff = std::fabs(a0 - a1);
        brk = i;
      }
    }
  }
  if (brk < 0)
    return 0;
  EdgPnt at = found[static_cast<size_t>(brk)];
  Edge *piece = nullptr;
  Vertex *vsplit = nullptr;
  // The edge is split first because the cut has to end at a model vertex.
  if (red_spt_ge(&at, &piece, &vsplit) != 1 || !vsplit)
    return 0;
  set_level(GEO);
  *split_edge = piece;
  // *split_edge is set by now, so the caller learns of the split even if the new edge cannot be
  // added.
  Vertex *vc = loop->vts[static_cast<size_t>(brk)];
  Map_pnt m0 = map_point(xyz(vc), *tol, vc), m1 = map_point(xyz(vsplit), *tol, vsplit);
  return AddEdgeToRegion(tol, &m0, &m1, reg, new_edge) ? 1 : 0;
}

// ---- Faces ----

int
crk_lib_CreateFace(int n_edges, Edge **edges, Region *reg, Face **face)
{
  KeepLevel keep;
  set_level(GEO);
  if (n_edges < 1) {
    utl_echo_printf("crk_lib_CreateFace:  Edges do not form a face.\n");
    return 0;
  }
  std::vector<EdgeData> data(static_cast<size_t>(n_edges));
  for (int i = 0; i < n_edges; i++)
    data[static_cast<size_t>(i)] = EdgeData{edges[i], GEO};
  Vertex *v_begin = nullptr, *v_end = nullptr;
  if (!gbl_chk_face_edges(data.data(), n_edges, &v_begin, &v_end)) {
    utl_echo_printf("crk_lib_CreateFace:  Edges do not form a face.\n");
    return 0;
  }
  // Passed by address, so the region the check settles on is the one that goes into the
  // description of the face.
  Region *region = reg;
  if (!gbl_chk_reg_edges(data.data(), n_edges, &region)) {
    utl_echo_printf("crk_lib_CreateFace:  Edges not in same region.\n");
    return 0;
  }
  // The checks feed each other: the end vertices found above go into the corner check, and its
  // corner count into the patch check. Changing their order would pass on unset values.
  VtData corners[4] = {};
  int n_corners = 0;
  if (!gbl_chk_corners(n_edges, data.data(), corners, &n_corners, v_begin, v_end)) {
    utl_echo_printf("crk_lib_CreateFace:  Corners vertices not found.\n");
    return 0;
  }
  for (VtData &c : corners)
    c.v_type = GEO;
  int face_type = -1;
  if (!gbl_chk_patch(n_edges, data.data(), n_corners, &face_type)) {
    utl_echo_printf("crk_lib_CreateFace:  Incorrect patch geometry.\n");
    return 0;
  }
  CreateFaceDsc dsc{};
  dsc.reg = RegData{region, GEO};
  dsc.n_edges = n_edges;
  dsc.edges = data.data();
  dsc.v_begin = v_begin;
  dsc.n_corners = n_corners;
  dsc.corners = corners;
  dsc.face_type = face_type;
  Face *made = nullptr;
  if (GblCreateNewFace(&dsc, &made, 0) != 1 || !made) {
    utl_echo_printf("crk_lib_CreateFace:  Failed to add new face.\n");
    return 0;
  }
  *face = made;
  return 1;
}

int
crk_lib_FaceFromEdges(float *tol,
                      int n_edges,
                      Edge **edges,
                      Region *reg,
                      int *n_faces,
                      Face ***faces,
                      int *n_added,
                      Edge ***added)
{
  KeepLevel keep;
  set_level(GEO);
  // The counters hold capacities on entry and must be read before they are set to 0.
  int face_cap = *n_faces, added_cap = *n_added;
  *n_faces = 0;
  *n_added = 0;
  if (n_edges < 3) {
    utl_echo_printf("crk_lib_FaceFromEdges: Error adding face; %d edges\n", n_edges);
    return 0;
  }
  int n_front = 0;
  for (int i = 0; i < n_edges; i++)
    if (sas_GetDCedge(edges[i]) == eFrntBdry)
      n_front++;

  auto one_face = [&](int n, Edge **list) {
    Face *f = nullptr;
    if (!crk_lib_CreateFace(n, list, reg, &f))
      return 0;
    append_grown(n_faces, &face_cap, faces, f, 10);
    return 1;
  };
  // Three edges can form one patch at most, so they skip the search.
  if (n_edges == 3)
    return one_face(3, edges);
  // With a single front edge, a nonzero answer from red_chk_continchain makes one face of the
  // whole set without any search.
  if (n_front == 1) {
    std::vector<Edge *> chain(edges, edges + n_edges);
    Vertex *vb = nullptr, *ve = nullptr;
    if (red_chk_continchain(n_edges, chain.data(), &vb, &ve) != 0)
      return one_face(n_edges, edges);
  }

  // Each pass that cuts a loop adds at least one edge; a model that keeps asking for more cuts
  // than this is refused rather than searched for ever.
  const int max_passes = 4 * n_edges + 16;
  std::vector<Edge *> work(edges, edges + n_edges);
  std::vector<LoopOfEdges> finals;
  for (int pass = 0;; pass++) {
    if (pass >= max_passes)
      return 0;
    // Loops kept before a cut are thrown away with it, as the next pass searches the changed edge
    // set; no face is made until a pass needs no cut.
    finals.clear();
    // start loses edges as loops claim them, while work stays whole, so an edge used by one loop
    // can still close a neighbouring one.
    std::vector<Edge *> start = work;
    float total = 0;
    crk_lib_StartLoopSearch(static_cast<int>(work.size()), work.data(), &total);
    int result = 2;
    Edge *new_edge = nullptr, *split_edge = nullptr;
    while (Edge *s = choose_start(start)) {
      SearchResult found = search_loops(s, total);
      if (!found.have_best) {
        // An edge in no usable loop is dropped as a start and is not an error.
        start.erase(std::find(start.begin(), start.end(), s));
        reset_skip_lists();
        g_search.top_of_stack = 0;
        continue;
      }
      // A split made for a loop stays in the model whatever follows, so it is reported at once.
      auto break_loop = [&](LoopOfEdges *l) {
        Edge *split = nullptr;
        const int r = crk_lib_BreakLoop(tol, l, reg, &new_edge, &split);
        if (split) {
          append_grown(n_added, &added_cap, added, split, 5);
          split_edge = split;
        }
        return r;
      };
      LoopOfEdges *chosen = &found.best;
      // A loop of two edges is not offered for cutting and is kept as it is.
      int r = 2;
      if (found.best.n_edges > 2)
        r = break_loop(&found.best);
      // The second best loop gets its turn only when the best one can be neither kept nor cut.
      if (r == 0 && found.have_second && found.second.n_edges > 2) {
        chosen = &found.second;
        r = break_loop(&found.second);
      }
      if (r != 2) {
        result = r;
        break;
      }
      if (finals.size() >= work.size()) {
        crk_lib_EndLoopSearch();
        return 0;
      }
      // Both loops pass through s, so start shrinks each time and the search for this pass comes
      // to an end.
      for (Edge *e : chosen->edges)
        start.erase(std::remove(start.begin(), start.end(), e), start.end());
      finals.push_back(std::move(*chosen));
      reset_skip_lists();
      g_search.top_of_stack = 0;
    }
    crk_lib_EndLoopSearch();
    if (result == 0)
      return 0;
    if (result == 1) {
      std::vector<Edge *> front;
      if (new_edge)
        front.push_back(new_edge);
      if (split_edge)
        front.push_back(split_edge);
      // At the head of the list the new edges come first when choose_start picks the next start.
      work.insert(work.begin(), front.begin(), front.end());
      continue;
    }
    break;
  }
  if (finals.empty())
    return 0;
  // Every loop must become a face: a loop left open would leave a hole in the crack surface.
  int ok = 1;
  // The rest are still tried after a failure, and faces already made stay in the list.
  for (LoopOfEdges &l : finals)
    if (!one_face(l.n_edges, l.edges.data()))
      ok = 0;
  return ok;
}

namespace {

bool
shell_in(Shell *s, const Region *reg)
{
  return s && s->sr_ptr == reg;
}

// An edge belongs to the region when its first use is a wire use in one of its shells, or when
// it lies on a face one of whose two uses is in one of them.
bool
edge_in_region(Edge *e, Region *reg)
{
  Edgeuse *eu = e ? e->eeu_ptr : nullptr;
  if (!eu)
    return false;
  if (eu->upptr == SHELL)
    return shell_in(eu->up.eus_ptr, reg);
  if (eu->upptr != LOOPUSE || !eu->up.eulu_ptr)
    return false;
  Faceuse *fu = eu->up.eulu_ptr->lufu_ptr;
  return fu && (shell_in(fu->fus_ptr, reg) ||
                (fu->fufu_mate_ptr && shell_in(fu->fufu_mate_ptr->fus_ptr, reg)));
}

} // namespace

int
crk_lib_FaceFromEdgesInReg(
    float *tol, int n_edges, Edge **edges, int n_reg, Region **regs, int *n_faces, Face ***faces)
{
  std::vector<Edge *> all(edges, edges + std::max(0, n_edges));
  int cap = *n_faces, count = 0, errors = 0;
  for (int r = 0; r < n_reg; r++) {
    std::vector<Edge *> sel;
    for (Edge *e : all)
      if (edge_in_region(e, regs[r]))
        sel.push_back(e);
    // These are the capacities of the two arrays below and must match their allocation; the call
    // turns them into counts.
    int nf = 5, na = 5;
    Face **f = static_cast<Face **>(utl_calloc(static_cast<size_t>(nf), sizeof(Face *)));
    Edge **a = static_cast<Edge **>(utl_calloc(static_cast<size_t>(na), sizeof(Edge *)));
    // Fewer than three edges selected for a region also count as an error. Faces made before a
    // failure are still handed on.
    if (!crk_lib_FaceFromEdges(tol, static_cast<int>(sel.size()), sel.data(), regs[r], &nf, &f, &na,
                               &a))
      errors++;
    for (int i = 0; i < nf; i++)
      append_grown(&count, &cap, faces, f[i], 10);
    // Split edges join the set so that a later region which they also bound can select them.
    all.insert(all.end(), a, a + na);
    // Frees the lists alone; the faces and edges they point to belong to the model.
    utl_free(f);
    utl_free(a);
  }
  *n_faces = count;
  return errors == 0 ? 1 : 0;
}
