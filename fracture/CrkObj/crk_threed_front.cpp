// The front and front-point methods of the three-dimensional crack: fronts built from the crack
// codes of the geometry level, the front queries, front points with their frames, lengths,
// area, volume and tolerance, and the mesh sample sets.

#include "CrkObj/crk_int.h"
#include "CrkObj/crk_sup.h"
#include "CrkObj/crk_sup_int.h"
#include "CrkObj/crk_threed.h"
#include "CrkObj/crk_utl.h"
#include "Gbl/gbl_map.h"
#include "Gsw/gsw_Hilight.h"
#include "Odcp/odc_object.h"
#include "Sas/sas_sgquery.h"
#include "Uik/uik_global.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mm.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

using namespace crksup;

namespace {

ThreeDCrkPart *
part(OdcObject o)
{
  return ThreeDCrkData(o);
}

// The index must be below both num_fronts and alloc_fronts, and a null part fails first, so
// callers can pass the result of part() without checking it themselves.
bool
valid_front(const ThreeDCrkPart *p, int frt)
{
  return p && frt >= 0 && frt < p->num_fronts && frt < p->alloc_fronts;
}

// Nulling both handles makes a second call harmless, which matters because FillFrontLists runs
// this over all allocated slots, filled or not.
void
free_lists(FrontLST &f)
{
  if (f.frontVLST)
    lstFREE(&f.frontVLST);
  if (f.frontELST)
    lstFREE(&f.frontELST);
  f.frontVLST = f.frontELST = nullptr;
}

// Overwrites the handles without releasing them, so the slot's lists must be null on entry, either
// from free_lists or because the slot is new.
void
new_lists(FrontLST &f)
{
  lstINIT(&f.frontVLST, sizeof(Vertex *));
  lstINIT(&f.frontELST, sizeof(Edge *));
}

// Moves the array to a new block of new_n entries. The first old_n are copied and the rest stay as
// utl_calloc returned them. Any pointer or reference into the old block is dead afterwards, so
// callers take their FrontLST reference after growing.
template <class T>
void
grow(T *&arr, int old_n, int new_n)
{
  auto *n = static_cast<T *>(utl_calloc(new_n, sizeof(T)));
  if (arr && old_n > 0)
    std::memcpy(static_cast<void *>(n), arr, sizeof(T) * static_cast<size_t>(old_n));
  if (arr)
    utl_free(arr);
  arr = n;
}

// The four per-front arrays share one index, so they grow together and never shrink. alloc_fronts
// changes last because the grow calls still need the old count to know how much to copy.
void
grow_slots(ThreeDCrkPart *p, int n)
{
  if (n <= p->alloc_fronts)
    return;
  grow(p->end_bdry_vt, p->alloc_fronts, n);
  grow(p->end_bdry_edge, p->alloc_fronts, n);
  grow(p->fronts, p->alloc_fronts, n);
  grow(p->sif_resp, p->alloc_fronts, n);
  p->alloc_fronts = n;
}

// Copies the list entries into a vector, so the result survives a later change of the list. The
// slot index is not checked here.
std::vector<Vertex *>
front_verts(const ThreeDCrkPart *p, int frt)
{
  return list_items<Vertex *>(p->fronts[frt].frontVLST);
}

std::vector<Edge *>
front_edges_of(const ThreeDCrkPart *p, int frt)
{
  return list_items<Edge *>(p->fronts[frt].frontELST);
}

// The vertex itself or a neighbour across an edge that is not a front edge is an old tip.
bool
near_old_tip(Vertex *v, const std::vector<Vertex *> &old)
{
  // Compares pointers only: an entry of old is never followed, so it may name a vertex that has
  // left the model. Front edges are excluded from the neighbour test, so a tip that moved one edge
  // along the crack's other edges still matches, while the next vertex along the front does not.
  if (!v)
    return false;
  if (std::find(old.begin(), old.end(), v) != old.end())
    return true;
  for (Edge *e : edges_at(v))
    if (sas_GetDCedge(e) != eFrntBdry &&
        std::find(old.begin(), old.end(), other_end(e, v)) != old.end())
      return true;
  return false;
}

// Returns -1 when the edge is on no front. getFrontFromEdge leaves its output alone on failure and
// already reports the miss, so callers here just return 0.
int
front_of_edge(OdcObject self, Edge *edge)
{
  int frt = -1;
  if (!OdcSendMsg(self, "getFrontFromEdge", OdcPtrToArg(edge), OdcPtrToArg(&frt), 0, 0, 0, 0))
    return -1;
  return frt;
}

} // namespace

// Rebuilds the fronts in three stages: fronts that start at a tip, then closed loops, then a check
// that open fronts still run from their former end. Stored response arrays are dropped on the way,
// so points and stress intensity factors must be computed again afterwards.
OdcReturnVal
FillFrontLists(ODC_METHOD_PARAMS)
{
  ThreeDCrkPart *p = part(self);
  if (!p)
    return 0;
  // The level is set to GEO and not restored in this method, so a caller working at another level
  // has to set its own again.
  set_level(GEO);
  // The former start tips are saved before the slots are overwritten. Null entries are kept too,
  // so that old.size() is the former front count that is compared with k near the end.
  std::vector<Vertex *> old;
  for (int i = 0; i < p->num_fronts && i < p->alloc_fronts; i++)
    old.push_back(p->end_bdry_vt[i]);
  // Runs over the allocated slots rather than the used ones, so a slot left over from a time with
  // more fronts is emptied as well.
  for (int i = 0; i < p->alloc_fronts; i++) {
    free_lists(p->fronts[i]);
    if (p->sif_resp[i].n_sdv != 0)
      FreeSifResp(self, i);
  }
  const std::vector<Vertex *> verts = level_vertices();
  std::vector<Vertex *> tips;
  // A tip is a crack vertex coded vMixedBdry or vBranch. Plain vFrntBdry vertices are left for the
  // closed-loop stage.
  for (Vertex *v : verts)
    if (sas_VtIsPartOfCrkObj(v, self) &&
        (sas_GetDCvt(v) == vMixedBdry || sas_GetDCvt(v) == vBranch))
      tips.push_back(v);
  // Answers the first matching edge in the order of edges_at, or null. For a closed loop this
  // choice fixes the direction in which the front is walked.
  auto crack_edge_at = [&](Vertex *v, DCedge cat) -> Edge * {
    for (Edge *e : edges_at(v))
      if (sas_EdgeIsPartOfCrkObj(e, self) && sas_GetDCedge(e) == cat)
        return e;
    return nullptr;
  };
  int k = 0;
  if (!tips.empty()) {
    // One candidate per pair of tip and front edge, because several fronts can leave a branch
    // vertex. An open front therefore shows up twice, once from each end.
    std::vector<std::pair<Vertex *, Edge *>> cand;
    for (Vertex *t : tips)
      for (Edge *e : edges_at(t))
        if (sas_EdgeIsPartOfCrkObj(e, self) && sas_GetDCedge(e) == eFrntBdry)
          cand.push_back({t, e});
    // The candidate count is an upper bound for the fronts found here, so growing once up front
    // keeps the references into the slots valid during the loop.
    grow_slots(p, static_cast<int>(cand.size()));
    for (auto &c : cand) {
      p->end_bdry_vt[k] = c.first;
      p->end_bdry_edge[k] = c.second;
      FrontLST &f = p->fronts[k];
      new_lists(f);
      FillFrontLST(self, c.first, c.second, f.frontVLST, f.frontELST);
      const std::vector<Edge *> mine = list_items<Edge *>(f.frontELST);
      // A candidate that shares an edge with an accepted front is the same front walked from its
      // other end. With one front between tips A and B there are two candidates: A fills slot 0
      // and k becomes 1, then B fills slot 1, shares its edges with slot 0 and is discarded, so k
      // stays 1.
      bool seen = false;
      for (int j = 0; j < k && !seen; j++)
        for (Edge *e : front_edges_of(p, j))
          if (std::find(mine.begin(), mine.end(), e) != mine.end()) {
            seen = true;
            break;
          }
      if (seen) {
        free_lists(f);
        p->end_bdry_vt[k] = nullptr;
        p->end_bdry_edge[k] = nullptr;
        // k is not advanced, so the next candidate reuses the emptied slot and the accepted fronts
        // stay contiguous from 0.
        continue;
      }
      k++;
    }
  }
  // Every closed loop of front edges that no tip starts is a front of its own (a donut flaw has
  // two). A closed front starts again where it started before when that vertex is still on it,
  // so that a split of one of its edges does not move the start of its points; the loops
  // without such a vertex follow in the order of the level's vertices.
  std::vector<Vertex *> taken;
  for (int j = 0; j < k; j++)
    for (Vertex *v : front_verts(p, j))
      taken.push_back(v);
  // is_taken uses a binary search, so this vector must stay sorted; the insertions further down go
  // in at the upper bound for that reason.
  std::sort(taken.begin(), taken.end());
  auto is_taken = [&](Vertex *v) { return std::binary_search(taken.begin(), taken.end(), v); };
  // A former start may point to a vertex that no longer exists, so it is looked up among the
  // level's vertices before anything is asked about it. It then appears twice in starts, which
  // does no harm: once its loop is walked, the vertex is taken.
  std::vector<Vertex *> starts;
  for (Vertex *v : old)
    if (v && std::find(verts.begin(), verts.end(), v) != verts.end())
      starts.push_back(v);
  for (Vertex *v : verts)
    starts.push_back(v);
  for (Vertex *start : starts) {
    // Skips vertices of fronts already found, so a loop is walked once even though each of its
    // vertices is a possible start. For a flaw with two loops, the first start takes one loop and
    // the next free vertex starts the other.
    if (!sas_VtIsPartOfCrkObj(start, self) || sas_GetDCvt(start) != vFrntBdry || is_taken(start))
      continue;
    Edge *first = crack_edge_at(start, eFrntBdry);
    if (!first)
      continue;
    grow_slots(p, k + 1);
    p->end_bdry_vt[k] = start;
    p->end_bdry_edge[k] = first;
    FrontLST &f = p->fronts[k];
    new_lists(f);
    FillFrontLST(self, start, first, f.frontVLST, f.frontELST);
    for (Vertex *v : front_verts(p, k))
      taken.insert(std::upper_bound(taken.begin(), taken.end(), v), v);
    k++;
  }
  // Without any front, slot 0 still records an open boundary vertex and an open edge of the crack,
  // if there is one. num_fronts stays 0, so valid_front rejects the slot and the tip queries do
  // not return it.
  if (k == 0) {
    Vertex *open = nullptr;
    for (Vertex *v : verts)
      if (sas_VtIsPartOfCrkObj(v, self) && sas_GetDCvt(v) == vOpenBdry) {
        open = v;
        break;
      }
    if (open) {
      grow_slots(p, 1);
      p->end_bdry_vt[0] = open;
      p->end_bdry_edge[0] = crack_edge_at(open, eOpenBdry);
    }
  }
  p->num_fronts = k;
  // Keeps the direction of open fronts stable across a rebuild, but only if the number of fronts
  // has not changed. Suppose a front ran from A to B and the rebuild starts it at B: B is not near
  // an old start, A is, so the front is walked again from A. The match is against any old start,
  // not just the one of the same slot.
  if (k > 0 && k == static_cast<int>(old.size()))
    for (int j = 0; j < k; j++) {
      const std::vector<Vertex *> vl = front_verts(p, j);
      if (vl.empty() || near_old_tip(p->end_bdry_vt[j], old))
        continue;
      // On a closed front both ends are the same vertex, so the second test fails like the first
      // and the front is left as it is.
      Vertex *other = vl.front() == p->end_bdry_vt[j] ? vl.back() : vl.front();
      if (!near_old_tip(other, old))
        continue;
      // The restart walks the same front back: its first edge is the front edge at the other
      // end that belongs to this front (at a branch vertex another front's edge comes first).
      const std::vector<Edge *> el = front_edges_of(p, j);
      Edge *first = nullptr;
      for (Edge *e : edges_at(other))
        if (sas_GetDCedge(e) == eFrntBdry && std::find(el.begin(), el.end(), e) != el.end()) {
          first = e;
          break;
        }
      if (!first)
        continue;
      p->end_bdry_vt[j] = other;
      p->end_bdry_edge[j] = first;
      FillFrontLST(self, other, first, p->fronts[j].frontVLST, p->fronts[j].frontELST);
    }
  return 1;
}

OdcReturnVal
GetNumFronts(ODC_METHOD_PARAMS)
{
  ThreeDCrkPart *p = part(self);
  return p ? static_cast<OdcReturnVal>(p->num_fronts) : 0;
}

OdcReturnVal
GetTipVertex(ODC_METHOD_PARAMS)
{
  ThreeDCrkPart *p = part(self);
  const int frt = static_cast<int>(a1);
  if (!valid_front(p, frt))
    return 0;
  Vertex *v = p->end_bdry_vt[frt];
  // The stored tip is checked against the current crack codes, because the topology can change
  // between two calls of FillFrontLists. A tip that has left the crack is answered as null.
  if (!v || !sas_VtIsPartOfCrkObj(v, self) || sas_GetDCvt(v) == vNot)
    return 0;
  return reinterpret_cast<OdcReturnVal>(v);
}

OdcReturnVal
SetTipVertex(ODC_METHOD_PARAMS)
{
  ThreeDCrkPart *p = part(self);
  const int frt = static_cast<int>(a1);
  auto *edge = static_cast<Edge *>(OdcArgToPtr(a2));
  auto *vt = static_cast<Vertex *>(OdcArgToPtr(a3));
  if (!valid_front(p, frt))
    return 0;
  // An unchanged vertex returns before the edge is looked at, so passing a different edge at the
  // same vertex does not turn the front round.
  if (p->end_bdry_vt[frt] == vt)
    return 1;
  p->end_bdry_vt[frt] = vt;
  p->end_bdry_edge[frt] = edge;
  FrontLST &f = p->fronts[frt];
  if (!f.frontVLST)
    new_lists(f);
  // Only the lists are walked again. Response arrays of the slot still describe the former order
  // of points until FillCrackFrontPoints replaces them.
  FillFrontLST(self, vt, edge, f.frontVLST, f.frontELST);
  return 1;
}

OdcReturnVal
GetTipEdge(ODC_METHOD_PARAMS)
{
  ThreeDCrkPart *p = part(self);
  const int frt = static_cast<int>(a1);
  if (!valid_front(p, frt))
    return 0;
  Edge *e = p->end_bdry_edge[frt];
  // Requires a front edge, so an edge whose code has changed since the walk gives null even though
  // the slot still holds it.
  if (!e || !sas_EdgeIsPartOfCrkObj(e, self) || sas_GetDCedge(e) != eFrntBdry)
    return 0;
  return reinterpret_cast<OdcReturnVal>(e);
}

// The list queries answer the handle; a front index out of range gives a null list.
OdcReturnVal
GetFrontVLST(ODC_METHOD_PARAMS)
{
  ThreeDCrkPart *p = part(self);
  auto *out = static_cast<lstHandle *>(OdcArgToPtr(a2));
  // The handle is the crack's own list, not a copy. FillFrontLists releases it, so callers must
  // fetch it again after a rebuild.
  if (out)
    *out = valid_front(p, static_cast<int>(a1)) ? p->fronts[a1].frontVLST : nullptr;
  return self;
}

OdcReturnVal
GetFrontELST(ODC_METHOD_PARAMS)
{
  ThreeDCrkPart *p = part(self);
  auto *out = static_cast<lstHandle *>(OdcArgToPtr(a2));
  if (out)
    *out = valid_front(p, static_cast<int>(a1)) ? p->fronts[a1].frontELST : nullptr;
  return self;
}

OdcReturnVal
GetNumCrkFrntEdges(ODC_METHOD_PARAMS)
{
  ThreeDCrkPart *p = part(self);
  auto *out = static_cast<int *>(OdcArgToPtr(a2));
  if (out) {
    // A bad index and a front without a list both count as 0 edges.
    lstHandle l = valid_front(p, static_cast<int>(a1)) ? p->fronts[a1].frontELST : nullptr;
    *out = l ? lstSIZE(l) : 0;
  }
  return self;
}

OdcReturnVal
GetFrontFromEdge(ODC_METHOD_PARAMS)
{
  ThreeDCrkPart *p = part(self);
  auto *edge = static_cast<Edge *>(OdcArgToPtr(a1));
  auto *frt = static_cast<int *>(OdcArgToPtr(a2));
  // Slots without a start tip are skipped. On failure *frt keeps the caller's value, so the return
  // value has to be tested or the variable preset, as front_of_edge does.
  for (int i = 0; p && i < p->num_fronts && i < p->alloc_fronts; i++) {
    if (!p->end_bdry_vt[i])
      continue;
    const std::vector<Edge *> el = front_edges_of(p, i);
    if (std::find(el.begin(), el.end(), edge) != el.end()) {
      if (frt)
        *frt = i;
      return 1;
    }
  }
  uikglobal.gbl_message(Info, "Edge not found on crack front\n");
  utl_echo_printf("ThreeDCrkEdge:GetFrontFromEdge -> edge not found on crack front.\n");
  return 0;
}

OdcReturnVal
GetFrontFromVert(ODC_METHOD_PARAMS)
{
  ThreeDCrkPart *p = part(self);
  auto *vert = static_cast<Vertex *>(OdcArgToPtr(a1));
  auto *frt = static_cast<int *>(OdcArgToPtr(a2));
  // A branch vertex can lie on several fronts; the lowest front index is the one answered.
  for (int i = 0; p && i < p->num_fronts && i < p->alloc_fronts; i++) {
    if (!p->end_bdry_vt[i])
      continue;
    const std::vector<Vertex *> vl = front_verts(p, i);
    if (std::find(vl.begin(), vl.end(), vert) != vl.end()) {
      if (frt)
        *frt = i;
      return 1;
    }
  }
  uikglobal.gbl_message(Info, "Vertex not found on crack front\n");
  utl_echo_printf("ThreeDCrkEdge:GetFrontFromVert -> vertex not found on crack front.\n");
  return 0;
}

OdcReturnVal
GetFrontEdge(ODC_METHOD_PARAMS)
{
  ThreeDCrkPart *p = part(self);
  auto *edge = static_cast<Edge **>(OdcArgToPtr(a1));
  // Finds the first edge of the first front that has any. Such an edge is enough to name a front
  // to the methods that take an edge.
  for (int i = 0; p && i < p->num_fronts && i < p->alloc_fronts; i++) {
    if (!p->end_bdry_vt[i])
      continue;
    const std::vector<Edge *> el = front_edges_of(p, i);
    if (!el.empty()) {
      if (edge)
        *edge = el.front();
      return 1;
    }
  }
  if (edge)
    *edge = nullptr;
  uikglobal.gbl_message(Info, "No crack front edges\n");
  utl_echo_printf("ThreeDCrkEdge:GetFrontEdge -> no crack front edges.\n");
  return 0;
}

OdcReturnVal
GetTipVertices(ODC_METHOD_PARAMS)
{
  ThreeDCrkPart *p = part(self);
  auto *vb = static_cast<Vertex **>(OdcArgToPtr(a2));
  auto *ve = static_cast<Vertex **>(OdcArgToPtr(a3));
  // A bad index still returns 1 and reports itself through null vertices. On a closed front both
  // outputs are the same vertex.
  const std::vector<Vertex *> vl = valid_front(p, static_cast<int>(a1))
                                       ? front_verts(p, static_cast<int>(a1))
                                       : std::vector<Vertex *>{};
  if (vb)
    *vb = vl.empty() ? nullptr : vl.front();
  if (ve)
    *ve = vl.empty() ? nullptr : vl.back();
  return 1;
}

OdcReturnVal
ClosedFront(ODC_METHOD_PARAMS)
{
  ThreeDCrkPart *p = part(self);
  if (!valid_front(p, static_cast<int>(a1)))
    return 0;
  const std::vector<Vertex *> vl = front_verts(p, static_cast<int>(a1));
  // The size test is needed because a list with a single vertex also has equal ends.
  return vl.size() > 1 && vl.front() == vl.back() ? 1 : 0;
}

// Classifies the crack by the first of its faces in level order: 3 when neither side of that face
// is the model's mr_ptr region, 2 when at least one side is, 1 when the crack has no face. The
// region output is the first side's region for 3 and the mr_ptr region otherwise. The level is
// left at GEO.
OdcReturnVal
GetCrackType(ODC_METHOD_PARAMS)
{
  auto *reg = static_cast<Region **>(OdcArgToPtr(a1));
  set_level(GEO);
  Model *m = nullptr;
  red_getcurrmodel(&m);
  Region *r0 = m ? m->mr_ptr : nullptr;
  Face *first = nullptr;
  for (Face *f : level_faces())
    if (sas_FaceIsPartOfCrkObj(f, self)) {
      first = f;
      break;
    }
  if (first) {
    Region *r1 = nullptr, *r2 = nullptr;
    red_g_rf(first, &r1, &r2);
    if (r1 != r0 && r2 != r0) {
      if (reg)
        *reg = r1;
      return 3;
    }
    if (reg)
      *reg = r0;
    return 2;
  }
  if (reg)
    *reg = r0;
  return 1;
}

OdcReturnVal
GetCrkFaceFromPt(ODC_METHOD_PARAMS)
{
  auto *pt = static_cast<GeoPoint *>(OdcArgToPtr(a1));
  auto *edge = static_cast<Edge *>(OdcArgToPtr(a2));
  auto *map_tol = static_cast<float *>(OdcArgToPtr(a3));
  auto *crk_face = static_cast<Face **>(OdcArgToPtr(a4));
  if (!crk_face)
    return 0;
  *crk_face = nullptr;
  // The faces on the edge are tried first, since that needs neither the point nor the tolerance.
  // The search by distance is reached only when no edge is given or none of its faces belongs to
  // this crack.
  if (edge)
    for (Face *f : faces_on(edge))
      if (crack_face(f, self)) {
        *crk_face = f;
        return 1;
      }
  if (!pt || !map_tol)
    return 0;
  Face *list[20];
  // On entry len is the capacity of list; the loop below then uses it as the number of faces
  // found.
  int len = 20;
  GeoPoint q = *pt;
  if (gbl_clstpt_allgeofaces(map_tol, &q, list, &len))
    for (int i = 0; i < len; i++)
      if (crack_face(list[i], self)) {
        *crk_face = list[i];
        return 1;
      }
  return 0;
}

// Builds the points of one front and a local frame at each: subdivide the edges, take e3 from the
// front tangent and e2 from the crack face normal, then let GetSurfVector complete the frame. The
// order matters, since each step uses checked results of the one before. A failure after the
// allocation leaves the arrays in the slot, and the next call releases them first.
OdcReturnVal
FillCrackFrontPoints(ODC_METHOD_PARAMS)
{
  ThreeDCrkPart *p = part(self);
  const int frt = static_cast<int>(a1);
  auto *num_pts = static_cast<int *>(OdcArgToPtr(a2));
  auto *end_pos = static_cast<int *>(OdcArgToPtr(a3));
  const int hilite = static_cast<int>(a4);
  if (!valid_front(p, frt) || !num_pts || !end_pos)
    return 0;
  if (p->sif_resp[frt].n_sdv != 0)
    FreeSifResp(self, frt);
  // The requested count comes from the crack's options, which are common to its fronts, not from
  // the slot that was just freed.
  int n = p->crk_options ? p->crk_options->n_sdv : 0;
  if (n <= 0) {
    utl_echo_printf("ThreeDCrk:FillCrackFrontPoints -> number of subdivisions is 0\n");
    return 0;
  }
  FrontLST &f = p->fronts[frt];
  const int n_edges = f.frontELST ? lstSIZE(f.frontELST) : 0;
  if (n_edges == 0)
    return 0;
  std::vector<int> nseg(static_cast<size_t>(n_edges));
  int max_nseg = 0;
  // n goes in as the requested number of subdivisions and is passed by address, so the value read
  // afterwards is the one that counts. If it comes back as 12, the front gets 13 points, and both
  // the arrays and *num_pts are sized from that.
  GetNumSubdivisions(self, f.frontVLST, f.frontELST, n_edges, nseg.data(), &max_nseg, &n);
  *num_pts = n + 1;
  if (!AllocSifResp(self, frt, n))
    return 0;
  SifResp &r = p->sif_resp[frt];
  std::vector<GeoPoint> tang(static_cast<size_t>(n + 1));
  if (!SubdivideFront(self, frt, f.frontVLST, f.frontELST, max_nseg, nseg.data(), tang.data(),
                      r.pt_list, r.edge_list, end_pos))
    return 0;
  // Marking the first two points shows where the front starts and which way it runs.
  if (hilite) {
    TdgVertex two[2] = {{r.pt_list[0].x, r.pt_list[0].y, r.pt_list[0].z},
                        {r.pt_list[1].x, r.pt_list[1].y, r.pt_list[1].z}};
    gsw_hilite_pts(2, two);
    std::vector<Edge *> uniq(static_cast<size_t>(n + 1));
    int nu = n + 1;
    if (GetUniqueFrontEdges(r.edge_list, n + 1, uniq.data(), &nu) && nu > 0)
      gsw_hilite_edges(nu, uniq.data());
  }
  if (!Crk_ChkNullTang(n + 1, r.pt_list, tang.data()))
    return 0;
  // The tolerance is computed on first need and then kept in the part, so later calls reuse it
  // until setCrackTolerance is sent again.
  float tol = p->tolerance;
  if (tol <= 0) {
    OdcSendMsg(self, "setCrackTolerance", 0, 0, 0, 0, 0, 0);
    tol = p->tolerance;
  }
  // Every point needs a crack face for its normal; one miss abandons the whole front, after
  // marking the point if highlighting is on.
  for (int i = 0; i <= n; i++) {
    Face *face = nullptr;
    if (!OdcSendMsg(self, "getCrkFaceFromPt", OdcPtrToArg(&r.pt_list[i]),
                    OdcPtrToArg(r.edge_list[i]), OdcPtrToArg(&tol), OdcPtrToArg(&face), 0, 0) ||
        !face) {
      if (hilite) {
        TdgVertex one{r.pt_list[i].x, r.pt_list[i].y, r.pt_list[i].z};
        gsw_hilite_pts(1, &one);
      }
      return 0;
    }
    sgCoordSys sys{};
    // A failed triad leaves a zero normal instead of returning here, so that Crk_ChkNullNormal
    // sees the complete set of points.
    if (!sgUnitTriadAtPt(face, &r.pt_list[i], &sys))
      sys.n3 = GeoPoint{0, 0, 0};
    r.loc_triad[i].e2 = sys.n3;
    r.loc_triad[i].e3 = tang[static_cast<size_t>(i)];
  }
  if (!Crk_ChkNullNormal(n + 1, r.pt_list, r.loc_triad))
    return 0;
  for (int i = 0; i <= n; i++)
    GetSurfVector(&r.loc_triad[i]);
  return 1;
}

OdcReturnVal
SetNumSubdvPts(ODC_METHOD_PARAMS)
{
  ThreeDCrkPart *p = part(self);
  const int n_sdv = static_cast<int>(a2);
  const int frt = front_of_edge(self, static_cast<Edge *>(OdcArgToPtr(a1)));
  if (!p || frt < 0 || n_sdv < 0)
    return 0;
  // AllocSifResp does not release what the slot holds, so the old arrays must go first. The new
  // entries are zero until points are filled in or set.
  if (p->sif_resp[frt].n_sdv > 0)
    FreeSifResp(self, frt);
  AllocSifResp(self, frt, n_sdv);
  // The count is also stored as the crack's option, so the next FillCrackFrontPoints uses it for
  // whichever front it is asked for.
  p->crk_options->n_sdv = n_sdv;
  return self;
}

OdcReturnVal
GetNumSubdvPts(ODC_METHOD_PARAMS)
{
  ThreeDCrkPart *p = part(self);
  const int frt = front_of_edge(self, static_cast<Edge *>(OdcArgToPtr(a1)));
  // 0 can mean either that the front has no points yet or that the edge is on no front.
  return p && frt >= 0 ? static_cast<OdcReturnVal>(p->sif_resp[frt].n_sdv) : 0;
}

OdcReturnVal
GetSubdvPts(ODC_METHOD_PARAMS)
{
  ThreeDCrkPart *p = part(self);
  const int frt = front_of_edge(self, static_cast<Edge *>(OdcArgToPtr(a1)));
  auto *pts = static_cast<GeoPoint *>(OdcArgToPtr(a2));
  auto *triad = static_cast<LocBasis *>(OdcArgToPtr(a3));
  if (!p || frt < 0)
    return 0;
  const SifResp &r = p->sif_resp[frt];
  // A front without points still returns 1 and leaves the buffers untouched, so ask for the count
  // first. With a count of 8 each buffer must hold 9 entries.
  if (r.n_sdv <= 0 || !r.pt_list)
    return 1;
  const size_t n = static_cast<size_t>(r.n_sdv) + 1;
  if (pts)
    std::memcpy(pts, r.pt_list, n * sizeof(GeoPoint));
  if (triad)
    std::memcpy(triad, r.loc_triad, n * sizeof(LocBasis));
  return 1;
}

OdcReturnVal
SetSubdvPts(ODC_METHOD_PARAMS)
{
  ThreeDCrkPart *p = part(self);
  const int frt = front_of_edge(self, static_cast<Edge *>(OdcArgToPtr(a1)));
  auto *pts = static_cast<const GeoPoint *>(OdcArgToPtr(a2));
  auto *triad = static_cast<const LocBasis *>(OdcArgToPtr(a3));
  if (!p || frt < 0 || p->crk_options->n_sdv < 1)
    return 0;
  SifResp &r = p->sif_resp[frt];
  // Never past the front's own arrays, whatever the option says.
  const int n = std::min(p->crk_options->n_sdv, r.n_sdv);
  if (n < 1 || !r.pt_list)
    return 0;
  if (pts)
    std::memcpy(r.pt_list, pts, (static_cast<size_t>(n) + 1) * sizeof(GeoPoint));
  if (triad)
    std::memcpy(r.loc_triad, triad, (static_cast<size_t>(n) + 1) * sizeof(LocBasis));
  return 1;
}

// Makes e1 point from the front onto the crack surface and hands out the stored points and frames.
// It needs the points of FillCrackFrontPoints. The output pointers refer to the slot's own arrays
// and die with them.
OdcReturnVal
GetSubVolumePts(ODC_METHOD_PARAMS)
{
  ThreeDCrkPart *p = part(self);
  auto *edge = static_cast<Edge *>(OdcArgToPtr(a1));
  auto *dist_in = static_cast<float *>(OdcArgToPtr(a2));
  auto *rpts = static_cast<GeoPoint **>(OdcArgToPtr(a3));
  auto *rtriad = static_cast<LocBasis **>(OdcArgToPtr(a4));
  if (!p || !dist_in)
    return 0;
  // Both lengths scale with the given distance: for 1.0 the probe point lies 0.5 away from the
  // front and the tolerance is 0.1.
  float tol = *dist_in / 10, step = *dist_in / 2;
  const int frt = front_of_edge(self, edge);
  if (frt < 0)
    return 0;
  SifResp &r = p->sif_resp[frt];
  const int npts = r.pt_list ? r.n_sdv + 1 : 0;
  bool found = false;
  // The first two points are not used as probes, so a front with fewer than three points ends in
  // the error return. The first point that gives an answer decides for the whole front.
  for (int i = 2; !found && i < npts; i++) {
    Face *face = nullptr;
    if (!OdcSendMsg(self, "getCrkFaceFromPt", OdcPtrToArg(&r.pt_list[i]),
                    OdcPtrToArg(r.edge_list[i]), OdcPtrToArg(&tol), OdcPtrToArg(&face), 0, 0) ||
        !face)
      continue;
    GeoPoint &pt = r.pt_list[i];
    GeoPoint q = add(pt, scale(r.loc_triad[i].e1, step));
    if (PtOnCrkSurface(self, &pt, &tol, &step, &face, &q)) {
      found = true;
      break;
    }
    q = sub(pt, scale(r.loc_triad[i].e1, step));
    if (PtOnCrkSurface(self, &pt, &tol, &step, &face, &q)) {
      found = true;
      // The probe hit on the negative side, so e1 is reversed at every point and e3 is recomputed
      // as e1 x e2 to keep the frames right-handed. This changes the stored frames, and later
      // readers of loc_triad see the reversed axes while the order of the points stays the same.
      for (int j = 0; j < npts; j++) {
        LocBasis &b = r.loc_triad[j];
        b.e1 = scale(b.e1, -1);
        b.e3 = unit(cross(b.e1, b.e2));
      }
    }
  }
  if (!found) {
    std::printf("error getting crack surface vector\n");
    std::fflush(stdout);
    return 0;
  }
  if (rpts)
    *rpts = r.pt_list;
  if (rtriad)
    *rtriad = r.loc_triad;
  return 1;
}

OdcReturnVal
SetMeshCdPoints(ODC_METHOD_PARAMS)
{
  ThreeDCrkPart *p = part(self);
  if (!p)
    return 0;
  // The push and the pop at the end keep the caller's model level; a new return between them would
  // have to pop as well.
  redPushModel();
  set_level(MSH);
  if (p->num_verts != 0 || p->cd_verts || p->front_edges) {
    if (p->cd_verts)
      utl_free(p->cd_verts);
    if (p->front_edges)
      utl_free(p->front_edges);
    p->cd_verts = nullptr;
    p->front_edges = nullptr;
    p->num_verts = p->num_edges = 0;
  }
  // First pass: counts the mesh vertices and edges that lie on this crack, to size the arrays. The
  // tests here must admit at least what GetCdVertices and GetCrkFrontMeshEdges store, or those
  // calls would run past the end.
  int nv = 0, ne = 0;
  for (Vertex *v : level_vertices()) {
    const sasTopEntity t = geo_parent(v);
    const DCvt c = sas_GetDCvt(v);
    if (parent_in_crack(t, self) &&
        (main_or_symm(sas_GetDSvt(v)) || c == vFrntBdry || c == vMixedBdry))
      nv++;
  }
  for (Edge *e : level_edges()) {
    const sasTopEntity t = geo_parent(e);
    if ((t.type == EDGE || t.type == FACE) && parent_in_crack(t, self) &&
        (main_or_symm(sas_GetDSedge(e)) || sas_GetDCedge(e) == eFrntBdry))
      ne++;
  }
  // At least one entry is allocated, so a crack without mesh samples still gets arrays of its own
  // and counts of 0.
  p->cd_verts = static_cast<Vertex **>(utl_calloc(nv > 0 ? nv : 1, sizeof(Vertex *)));
  p->front_edges = static_cast<Edge **>(utl_calloc(ne > 0 ? ne : 1, sizeof(Edge *)));
  p->num_verts = nv;
  p->num_edges = ne;
  GetCdVertices(self, &p->num_verts, p->cd_verts);
  GetCrkFrontMeshEdges(self, &p->num_edges, p->front_edges);
  redPopModel();
  return self;
}

namespace {

// Adds Crk_Area_Volume over the crack's main mesh faces: mode 0 for the area, 1 for the opening
// volume. Summing in double keeps small faces from being lost against a large total before the
// result is narrowed to float.
float
main_face_sum(OdcObject self, int mode)
{
  redPushModel();
  lstHandle faces = nullptr;
  lstINIT(&faces, sizeof(Face *));
  FillMainFaceLST(self, MSH, faces);
  set_level(MSH);
  double sum = 0;
  for (Face *f : list_items<Face *>(faces))
    sum += Crk_Area_Volume(f, mode);
  lstFREE(&faces);
  redPopModel();
  return static_cast<float>(sum);
}

// *a1 = the float field of the part; 1, or 0 without a part or an out pointer.
OdcReturnVal
copy_out(OdcObject self, OdcArg a1, float ThreeDCrkPart::*field)
{
  ThreeDCrkPart *p = part(self);
  auto *out = static_cast<float *>(OdcArgToPtr(a1));
  // The field is the value stored by the last matching set message; nothing is recomputed, so
  // after a change of the mesh that message has to be sent again.
  if (!p || !out)
    return 0;
  *out = p->*field;
  return 1;
}

} // namespace

OdcReturnVal
SetCrackArea(ODC_METHOD_PARAMS)
{
  ThreeDCrkPart *p = part(self);
  if (!p)
    return 0;
  p->area = main_face_sum(self, 0);
  return 1;
}

OdcReturnVal
GetCrackArea(ODC_METHOD_PARAMS)
{
  return copy_out(self, a1, &ThreeDCrkPart::area);
}

OdcReturnVal
SetCrackVolume(ODC_METHOD_PARAMS)
{
  ThreeDCrkPart *p = part(self);
  if (!p)
    return 0;
  p->volume = main_face_sum(self, 1);
  return 1;
}

OdcReturnVal
GetCrackVolume(ODC_METHOD_PARAMS)
{
  return copy_out(self, a1, &ThreeDCrkPart::volume);
}

OdcReturnVal
SetCrackTolerance(ODC_METHOD_PARAMS)
{
  ThreeDCrkPart *p = part(self);
  if (!p)
    return 0;
  // The tolerance is the average front element length, which ties the point-to-face search to the
  // size of the mesh at the front.
  AvgCrkFrntElemLength(self, &p->tolerance);
  return 1;
}

OdcReturnVal
GetCrackTolerance(ODC_METHOD_PARAMS)
{
  return copy_out(self, a1, &ThreeDCrkPart::tolerance);
}

OdcReturnVal
SetNumCrkFrntElems(ODC_METHOD_PARAMS)
{
  ThreeDCrkPart *p = part(self);
  if (!p)
    return 0;
  NumCrkFrntElems(self, &p->num_front_elems);
  return 1;
}

OdcReturnVal
GetNumCrkFrntElems(ODC_METHOD_PARAMS)
{
  ThreeDCrkPart *p = part(self);
  return p ? static_cast<OdcReturnVal>(p->num_front_elems) : 0;
}

OdcReturnVal
CrackFrontLength(ODC_METHOD_PARAMS)
{
  ThreeDCrkPart *p = part(self);
  auto *length = static_cast<float *>(OdcArgToPtr(a2));
  auto *frt_num = static_cast<int *>(OdcArgToPtr(a3));
  // Any edge of the front will do to name it; the length is that of the whole front, not of the
  // edge.
  const int frt = front_of_edge(self, static_cast<Edge *>(OdcArgToPtr(a1)));
  if (!p || frt < 0)
    return 0;
  float len = 0;
  FrontLength(p->fronts[frt].frontELST, &len);
  if (length)
    *length = len;
  if (frt_num)
    *frt_num = frt;
  return 1;
}

OdcReturnVal
TotalFrontLength(ODC_METHOD_PARAMS)
{
  ThreeDCrkPart *p = part(self);
  auto *total = static_cast<float *>(OdcArgToPtr(a1));
  if (!p || !total)
    return 0;
  float sum = 0;
  for (int i = 0; i < p->num_fronts && i < p->alloc_fronts; i++) {
    if (!p->end_bdry_vt[i])
      continue;
    // A front with a start tip but no edge list has not been walked, so the total would be
    // incomplete; the method returns 0 and leaves *total unchanged.
    if (!p->fronts[i].frontELST)
      return 0;
    float len = 0;
    FrontLength(p->fronts[i].frontELST, &len);
    sum += len;
  }
  *total = sum;
  return 1;
}

OdcReturnVal
CrackMouthLength(ODC_METHOD_PARAMS)
{
  ThreeDCrkPart *p = part(self);
  auto *mlen = static_cast<float *>(OdcArgToPtr(a1));
  if (!p || !mlen)
    return 0;
  // Measures the straight distance between the two ends of front 0, not the path along the
  // surface: ends at (0,0,0) and (3,4,0) give 5 however long the front is. A closed front or a
  // crack without fronts gives 0, still with return value 1.
  const std::vector<Vertex *> vl = valid_front(p, 0) ? front_verts(p, 0) : std::vector<Vertex *>{};
  *mlen = vl.size() > 1 && vl.front() != vl.back() ? dist(xyz(vl.front()), xyz(vl.back())) : 0;
  return 1;
}
