// Front lists, lengths and subdivision of a crack, the crack-opening sample points behind a
// front, and the vertex, edge and face queries around tips.

#include "CrkObj/crk_sup.h"
#include "CrkObj/crk_sup_int.h"
#include "CrkObj/crk_utl.h"
#include "Odcp/odc_object.h"
#include "Red/red_chk.h"
#include "Red/red_hedit.h"
#include "Sas/sas_geomdesc.h"
#include "Sas/sas_sgquery.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mm.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>

using namespace crksup;

namespace {

bool
front_edge(Edge *e)
{
  return sas_GetDCedge(e) == eFrntBdry;
}

// The walks along a front end at these two categories. A vertex of category vFrntBdry is in the
// middle of a front and is passed through.
bool
tip_or_branch(Vertex *v)
{
  const DCvt c = sas_GetDCvt(v);
  return c == vMixedBdry || c == vBranch;
}

bool
front_vertex(Vertex *v)
{
  const DCvt c = sas_GetDCvt(v);
  return c == vFrntBdry || c == vMixedBdry || c == vBranch;
}

// Null when the edge is null, has no attribute or has no geometry, so SubdivideFront can refuse
// such an edge instead of following a null pointer.
Egeomfunc *
edge_ops(Edge *e)
{
  auto *att = e && e->a_ptr ? reinterpret_cast<Edge_attrib *>(e->a_ptr) : nullptr;
  return att && att->geo_ptr ? att->geo_ptr->geo_func : nullptr;
}

} // namespace

// ---- Front lists and lengths ----

int
FillFrontLST(
    OdcObject crk_obj, Vertex *v_end, Edge *e_end, lstHandle frontVLST, lstHandle frontELST)
{
  KeepLevel keep;
  set_level(GEO);
  lstCLEAR(frontVLST);
  lstCLEAR(frontELST);
  list_append(frontVLST, v_end);
  list_append(frontELST, e_end);
  Vertex *cur = other_end(e_end, v_end);
  list_append(frontVLST, cur);
  Edge *prev = e_end;
  // Every edge is taken once: a walk that would come back onto its own chain stops there.
  std::set<Edge *> taken{e_end};
  while (cur && cur != v_end && !tip_or_branch(cur)) {
    Edge *next = nullptr;
    for (Edge *e : edges_at(cur))
      if (e != prev && sas_EdgeIsPartOfCrkObj(e, crk_obj) && front_edge(e)) {
        next = e;
        break;
      }
    if (!next || taken.count(next))
      break;
    taken.insert(next);
    cur = other_end(next, cur);
    list_append(frontVLST, cur);
    list_append(frontELST, next);
    prev = next;
  }
  return 1;
}

int
FrontLength(lstHandle frontELST, float *length)
{
  float sum = 0;
  for (Edge *e : list_items<Edge *>(frontELST))
    sum += segLength(e);
  *length = sum;
  return 1;
}

// Averages the mesh edges that leave the front of the crack across its main or symmetry side;
// edges along the front are left out. An edge with both ends on the front is met from each end and
// counts twice. With no such edge the length is 0.
int
AvgCrkFrntElemLength(OdcObject obj, float *length)
{
  KeepLevel keep;
  set_level(MSH);
  double sum = 0;
  int count = 0;
  float shortest = 1e30f;
  for (Vertex *v : level_vertices()) {
    if (!front_vertex(v) || !parent_in_crack(geo_parent(v), obj))
      continue;
    for (Edge *e : edges_at(v)) {
      if (front_edge(e) || !main_or_symm(sas_GetDSedge(e)) || !parent_in_crack(geo_parent(e), obj))
        continue;
      Vertex *a, *b;
      ends(e, &a, &b);
      const float len = dist(xyz(a), xyz(b));
      sum += len;
      count++;
      shortest = std::min(shortest, len);
    }
  }
  float mean = count > 0 ? static_cast<float>(sum / count) : 0.0f;
  // A few long edges must not hide a fine mesh. Lengths 1, 1 and 10 give mean 4, above 3 times the
  // shortest, so the result is 1; lengths 1, 1 and 4 give mean 2, which stands.
  if (count > 0 && mean > 3 * shortest)
    mean = shortest;
  *length = mean;
  return 1;
}

int
NumCrkFrntElems(OdcObject obj, int *num_front_elems)
{
  KeepLevel keep;
  set_level(MSH);
  int n = 0;
  for (Edge *e : level_edges()) {
    if (!front_edge(e))
      continue;
    const sasTopEntity p = geo_parent(e);
    // The parent must be a geometry edge. GetCrkFrontMeshEdges also takes front edges whose parent
    // is a face, so its list can be longer than this count.
    if (p.type == EDGE && parent_in_crack(p, obj))
      n++;
  }
  *num_front_elems = n;
  return 1;
}

// Follows the front from one tip or branch vertex to the next. It returns 0 and leaves v_other
// untouched when v_end is not such a vertex of this crack, when the front breaks off, or when the
// walk comes back to v_end or onto an edge already taken.
int
GetVertexAtOtherEnd(OdcObject obj, Vertex *v_end, Vertex **v_other)
{
  auto is_tip = [&](Vertex *v) { return sas_VtIsPartOfCrkObj(v, obj) && tip_or_branch(v); };
  if (!v_end || !is_tip(v_end))
    return 0;
  auto first_front = [&](Vertex *v, Edge *skip) -> Edge * {
    for (Edge *e : edges_at(v))
      if (e != skip && front_edge(e) && sas_EdgeIsPartOfCrkObj(e, obj))
        return e;
    return nullptr;
  };
  Edge *e = first_front(v_end, nullptr);
  if (!e)
    return 0;
  Vertex *cur = other_end(e, v_end);
  std::set<Edge *> taken{e};
  while (cur && !is_tip(cur)) {
    if (cur == v_end)
      return 0;
    Edge *n = first_front(cur, e);
    if (!n || !has_end(n, cur) || taken.count(n))
      return 0;
    taken.insert(n);
    cur = other_end(n, cur);
    e = n;
  }
  if (!cur || cur == v_end)
    return 0;
  *v_other = cur;
  return 1;
}

// Shares a wanted number of segments among the front edges by length. n_sdv is the wanted total on
// entry and the total really given on return, which can differ through rounding and the minimum of
// 3 per edge. At most n_edges entries of edge_nseg are written.
int
GetNumSubdivisions(OdcObject,
                   lstHandle,
                   lstHandle frontELST,
                   int n_edges,
                   int *edge_nseg,
                   int *max_nseg,
                   int *n_sdv)
{
  set_level(GEO);
  const std::vector<Edge *> edges = list_items<Edge *>(frontELST);
  const int n = std::min(n_edges, static_cast<int>(edges.size()));
  double total = 0;
  for (int i = 0; i < n; i++)
    total += segLength(edges[static_cast<size_t>(i)]);
  const double h = *n_sdv > 0 ? total / *n_sdv : 0;
  int sum = 0, mx = 0;
  for (int i = 0; i < n; i++) {
    const double len = segLength(edges[static_cast<size_t>(i)]);
    // Rounds to the nearest whole number of segments. Edges of length 10, 4 and 1 with 15 wanted
    // give h = 1 and counts 10, 4 and 1; the last is raised to 3, so n_sdv returns 17 and max_nseg
    // 10. A wanted total of 0 or less gives 3 on every edge.
    int k = h > 0 ? static_cast<int>(std::floor(len / h + 0.5)) : 0;
    if (k <= 2)
      k = 3;
    edge_nseg[i] = k;
    sum += k;
    mx = std::max(mx, k);
  }
  *max_nseg = mx;
  *n_sdv = sum;
  return 1;
}

// Turns the lists of FillFrontLST and the counts of GetNumSubdivisions into one run of points with
// their edges and tangents. The three output lists need room for the sum of edge_nseg plus one,
// and end_pos for one entry more than there are edges. Counts 3 and 4 give 8 points and end_pos 0,
// 3, 7. A result of 0 after the walk has begun leaves the outputs partly filled.
int
SubdivideFront(OdcObject obj,
               int frt,
               lstHandle frontVLST,
               lstHandle frontELST,
               int max_nseg,
               int *edge_nseg,
               GeoPoint *tang_list,
               GeoPoint *pt_list,
               Edge **edge_list,
               int *end_pos)
{
  const int closed = static_cast<int>(OdcSendMsg(obj, "closedFront", frt, 0, 0, 0, 0, 0));
  // Set after the message, so that the walk runs on the geometry level whatever level the handler
  // left behind.
  set_level(GEO);
  const std::vector<Vertex *> verts = list_items<Vertex *>(frontVLST);
  const std::vector<Edge *> edges = list_items<Edge *>(frontELST);
  if (verts.empty() || edges.empty())
    return 0;
  std::vector<GeoPoint> inner(static_cast<size_t>(max_nseg > 1 ? max_nseg : 1));
  int np = 0;
  pt_list[np] = xyz(verts[0]);
  edge_list[np] = edges[0];
  np++;
  end_pos[0] = 0;
  Vertex *head = verts[0];
  for (size_t i = 0; i < edges.size(); i++) {
    Edge *e = edges[i];
    Vertex *v1, *v2;
    ends(e, &v1, &v2);
    // The edges must form a connected chain in list order: head is the vertex reached so far, and
    // an edge whose first vertex is not head is taken as running from its second vertex to its
    // first.
    const bool forward = v1 == head;
    head = forward ? v2 : v1;
    const int nseg = edge_nseg[i];
    const int k = nseg - 1;
    if (k > 0) {
      if (static_cast<int>(inner.size()) < k)
        inner.resize(static_cast<size_t>(k));
      Egeomfunc *ops = edge_ops(e);
      if (!ops || !ops->subdvd_func ||
          ops->subdvd_func(reinterpret_cast<Edge_attrib *>(e->a_ptr), nseg, 0, 1.0f,
                           inner.data()) != 1)
        return 0;
      // The points run from the edge's first vertex to its second, whatever way its geometry
      // is stored.
      const GeoPoint p1 = xyz(v1), p2 = xyz(v2);
      // Both ends have to agree before the order is turned. With p1 at 0, p2 at 4 and points 3, 2,
      // 1, the first point is farther from p1 (3 against 1) and the last farther from p2 (3
      // against 1), so they become 1, 2, 3. A single inner point, or an edge whose two ends
      // coincide, is left as it is.
      if (dist(inner[0], p1) > dist(inner[static_cast<size_t>(k - 1)], p1) &&
          dist(inner[static_cast<size_t>(k - 1)], p2) > dist(inner[0], p2))
        std::reverse(inner.begin(), inner.begin() + k);
      for (int j = 0; j < k; j++) {
        // The inner points now run from v1 to v2, so an edge walked the other way is read from the
        // back to keep pt_list in walking order.
        pt_list[np] = inner[static_cast<size_t>(forward ? j : k - 1 - j)];
        edge_list[np] = e;
        np++;
      }
    }
    pt_list[np] = xyz(head);
    // A vertex between two edges carries the edge that arrives at it, not the one that leaves; the
    // very first point carries the first edge.
    edge_list[np] = e;
    end_pos[i + 1] = np;
    np++;
  }
  const int n = np;
  // The two chords are added before scaling to unit length, so the tangent points from the
  // previous point to the next and the longer chord weighs more.
  for (int r = 1; r + 1 < n; r++)
    tang_list[r] = unit(add(sub(pt_list[r], pt_list[r - 1]), sub(pt_list[r + 1], pt_list[r])));
  if (n >= 2) {
    if (closed) {
      // First and last point are the same place on a closed front, so both get one tangent, made
      // from the first and the last chord; otherwise the direction would jump at the seam.
      const GeoPoint t =
          unit(add(sub(pt_list[1], pt_list[0]), sub(pt_list[n - 1], pt_list[n - 2])));
      tang_list[0] = t;
      tang_list[n - 1] = t;
    } else {
      tang_list[0] = unit(sub(pt_list[1], pt_list[0]));
      tang_list[n - 1] = unit(sub(pt_list[n - 1], pt_list[n - 2]));
    }
  }
  return 1;
}

// Copies the edges in order of first appearance, dropping repeats. n_edges is the room of
// frt_edges on entry and the number stored on return. The result is 0 when a further new edge
// finds no room; repeats met when the array is full do no harm.
int
GetUniqueFrontEdges(Edge **e_list, int num, Edge **frt_edges, int *n_edges)
{
  const int room = *n_edges;
  int n = 0;
  for (int i = 0; i < num; i++) {
    Edge *e = e_list[i];
    if (std::find(frt_edges, frt_edges + n, e) != frt_edges + n)
      continue;
    if (n >= room) {
      *n_edges = n;
      return 0;
    }
    frt_edges[n++] = e;
  }
  *n_edges = n;
  return 1;
}

// e2 and e3 must be set beforehand. Their order fixes the sign: e2 along y and e3 along z give e1
// along x.
void
GetSurfVector(LocBasis *triad)
{
  triad->e1 = unit(cross(triad->e2, triad->e3));
}

int
FillMainFaceLST(OdcObject crk_obj, Hchy_level level, lstHandle faceLST)
{
  KeepLevel keep;
  lstCLEAR(faceLST);
  set_level(level);
  for (Face *f : level_faces()) {
    const sasTopEntity p = geo_parent(f);
    if (p.type != FACE || !p.top.f || !sas_FaceIsPartOfCrkObj(p.top.f, crk_obj))
      continue;
    // A face without a side of its own takes the side of its geometry parent.
    const DSentity side = sas_GetDSface(f);
    if (main_or_symm(side != sNot ? side : sas_GetDSface(p.top.f)))
      list_append(faceLST, f);
  }
  return 1;
}

// Stops at the first edge that red_sqz_hge does not accept; edges squeezed before it stay
// squeezed.
int
SqzEdgesOnTip(Vertex *v)
{
  set_level(GEO);
  for (Edge *e : edges_at(v)) {
    if (red_sqz_hge(e) != 1)
      return 0;
    // The level is set again after each squeeze, so the next one starts on the geometry level too.
    set_level(GEO);
  }
  return 1;
}

// ---- Crack-opening sample points ----

namespace {

// Unlike front_vertex, this leaves branch vertices out.
bool
cat_front_or_tip(Vertex *v)
{
  const DCvt c = sas_GetDCvt(v);
  return c == vFrntBdry || c == vMixedBdry;
}

// Growing edge array that may start on a caller's block. When full it moves to a new block with 10
// more places and frees the old one through utl_free, so the caller's block must come from the
// matching allocator, and its old pointer is invalid after growth.
struct Chain {
  Edge **edges;
  int count, room;
  void add(Edge *e)
  {
    if (count >= room) {
      const int nroom = room + 10;
      auto *n = static_cast<Edge **>(utl_calloc(nroom, sizeof(Edge *)));
      if (edges && count > 0)
        std::memcpy(n, edges, sizeof(Edge *) * static_cast<size_t>(count));
      if (edges)
        utl_free(edges);
      edges = n;
      room = nroom;
    }
    edges[count++] = e;
  }
};

} // namespace

// Finds how the row of edges behind the front goes on across one crack face. The face must touch
// the front, and the edge must leave start_vt without touching prev_vt or the front. next_edge is
// written only when the result is 1.
int
crk_sup_CrackFrontFace(Face *face, Vertex *prev_vt, Vertex *start_vt, Edge **next_edge)
{
  if (!face || sas_GetDCface(face) == fNot)
    return 0;
  auto near_front = [](Vertex *v) {
    const DCvt c = sas_GetDCvt(v);
    return c == vFrntBdry || c == vMixedBdry || c == vBranch;
  };
  const std::vector<Edge *> edges = edges_of(face);
  bool touches = false;
  for (Edge *e : edges) {
    Vertex *a, *b;
    ends(e, &a, &b);
    touches = touches || near_front(a) || near_front(b);
  }
  if (!touches)
    return 0;
  for (Edge *e : edges) {
    Vertex *a, *b;
    ends(e, &a, &b);
    if ((a == start_vt || b == start_vt) && a != prev_vt && b != prev_vt && !near_front(a) &&
        !near_front(b)) {
      *next_edge = e;
      return 1;
    }
  }
  return 0;
}

// Collects the row of mesh edges one element behind the front, starting beside its first vertex. A
// non-null mesh_edges is an array with room for nme edges, which may be replaced by a larger one,
// so the caller must go on with the pointer returned. On failure nme is 0 and the array is still
// handed back.
int
GetCrkMeshCDEdges(OdcObject crk_obj, int frt, Edge ***mesh_edges, int *nme)
{
  KeepLevel keep;
  Chain chain{*mesh_edges, 0, *mesh_edges ? *nme : 0};
  lstHandle vlst = nullptr;
  OdcSendMsg(crk_obj, "getFrontVLST", frt, OdcPtrToArg(&vlst), 0, 0, 0, 0);
  const std::vector<Vertex *> verts = list_items<Vertex *>(vlst);
  auto fail = [&]() {
    *mesh_edges = chain.edges;
    *nme = 0;
    return 0;
  };
  if (verts.size() < 2)
    return fail();
  Vertex *t = verts[0], *nx = verts[1];
  // Points from the second front vertex back to the first, against the direction of the walk.
  const GeoPoint F = sub(xyz(t), xyz(nx));
  Vertex *mv = mesh_vertex_of(t);
  set_level(MSH);
  if (!mv)
    return fail();
  Vertex *start = nullptr, *prev = nullptr;
  Face *first_face = nullptr;
  for (Face *f : faces_at(mv)) {
    const sasTopEntity p = geo_parent(f);
    if (p.type != FACE || !crack_face(p.top.f, crk_obj))
      continue;
    for (Edge *e : edges_of(f)) {
      Vertex *a, *b;
      ends(e, &a, &b);
      if (cat_front_or_tip(a) || cat_front_or_tip(b))
        continue;
      chain.add(e);
      // start is the end from which the walk goes on. An end on the open boundary is the outer
      // one, so the other is taken. Otherwise F decides: for a front from x = 0 to x = 1, F is
      // along -x; with a at x = 0 and b at x = 0.5 the product is positive and start is b.
      if (sas_GetDCvt(a) == vOpenBdry)
        start = b;
      else if (sas_GetDCvt(b) == vOpenBdry)
        start = a;
      else
        start = dot(F, sub(xyz(a), xyz(b))) > 0 ? b : a;
      prev = start == a ? b : a;
      break;
    }
    // The face has no edge clear of the front. An edge leaving the front vertex then supplies the
    // starting point, by preference one on the open boundary; it is not itself added to the chain.
    if (!start) {
      Edge *pick = nullptr;
      for (int pass = 0; pass < 2 && !pick; pass++)
        for (Edge *e : edges_at(mv)) {
          const sasTopEntity pe = geo_parent(e);
          if (!parent_in_crack(pe, crk_obj) || !main_or_symm(sas_GetDSedge(e)))
            continue;
          if (pass == 0 ? sas_GetDCedge(e) == eOpenBdry : !front_edge(e)) {
            pick = e;
            break;
          }
        }
      if (pick) {
        Vertex *a, *b;
        ends(pick, &a, &b);
        start = front_vertex(a) ? b : a;
        prev = start == a ? b : a;
      }
    }
    if (start) {
      first_face = f;
      break;
    }
  }
  if (!start)
    return fail();
  Vertex *first_vt = start;
  // One turn round the front at most: every chain edge is new.
  std::set<Edge *> taken(chain.edges, chain.edges + chain.count);
  for (;;) {
    Edge *next = nullptr;
    Face *next_face = nullptr;
    for (Edge *e : edges_at(start)) {
      for (Face *f : faces_on(e))
        if (crk_sup_CrackFrontFace(f, prev, start, &next)) {
          next_face = f;
          break;
        }
      if (next_face)
        break;
    }
    // Besides running out of faces, the walk ends on returning to the face it began with or to a
    // known edge, which closes a row around a closed front.
    if (!next_face || next_face == first_face || taken.count(next))
      break;
    taken.insert(next);
    chain.add(next);
    prev = start;
    start = other_end(next, start);
    if (start == first_vt)
      break;
  }
  *mesh_edges = chain.edges;
  *nme = chain.count;
  return 1;
}

// The result is 5 when an edge joins the vertex to a front or tip vertex of a crack, and 1
// otherwise; GetCdVertices tests for the 5.
int
CheckCdVertex(Vertex *vt)
{
  for (Edge *e : edges_at(vt)) {
    Vertex *o = other_end(e, vt);
    if (o && sas_VtIsPartOfCrk(o) && cat_front_or_tip(o))
      return 5;
  }
  return 1;
}

// Works on the level current at the call. num_vts is the room on entry and the count on return;
// the search stops quietly when the room is used up, so a full array may not hold every vertex.
int
GetCdVertices(OdcObject obj, int *num_vts, Vertex **cd_verts)
{
  const int room = *num_vts;
  int n = 0;
  for (Vertex *v : level_vertices()) {
    if (n >= room)
      break;
    if (!parent_in_crack(geo_parent(v), obj) || !main_or_symm(sas_GetDSvt(v)) ||
        sas_GetDCvt(v) != vSurf || CheckCdVertex(v) != 5)
      continue;
    cd_verts[n++] = v;
  }
  *num_vts = n;
  return 1;
}

int
GetCrkFrontMeshEdges(OdcObject obj, int *num_edges, Edge **front_edges)
{
  const int room = *num_edges;
  int n = 0;
  for (Edge *e : level_edges()) {
    if (n >= room)
      break;
    if (!front_edge(e))
      continue;
    const sasTopEntity p = geo_parent(e);
    if ((p.type == EDGE || p.type == FACE) && parent_in_crack(p, obj))
      front_edges[n++] = e;
  }
  *num_edges = n;
  return 1;
}

// Drops a perpendicular from each vertex to the front edges and keeps the nearest foot. A vertex
// with no match gets a null edge, a zero point and distance 0, so test the edge and not the
// distance. The result is the number matched, or 0 at once if a vertex or edge is null or its cnt
// is not positive, with later entries unwritten.
int
GetCrkFrontPoints(int num_vts,
                  Vertex **cd_verts,
                  int num_edges,
                  Edge **front_edges,
                  GeoPoint *frt_pts,
                  Edge **fnd_edges,
                  float *dist_out)
{
  int found = 0;
  for (int i = 0; i < num_vts; i++) {
    Vertex *v = cd_verts[i];
    if (!v || v->cnt <= 0)
      return 0;
    const GeoPoint p = xyz(v);
    float best = 1e30f;
    Edge *be = nullptr;
    GeoPoint bp{0, 0, 0};
    for (int j = 0; j < num_edges; j++) {
      Edge *e = front_edges[j];
      if (!e || e->cnt <= 0)
        return 0;
      Vertex *a, *b;
      ends(e, &a, &b);
      const GeoPoint pa = xyz(a), pb = xyz(b);
      const GeoPoint d = sub(pb, pa);
      const float dd = dot(d, d);
      if (dd <= 0)
        continue;
      // t is the place of the foot along the edge, 0 at pa and 1 at pb. For pa (0,0,0), pb (2,0,0)
      // and p (0.5,3,0), t = 1/4, the foot is (0.5,0,0) and the distance 3. The 5 percent margin
      // at each end keeps points just past a corner of the front.
      const float t = dot(sub(p, pa), d) / dd;
      if (t < -0.05f || t > 1.05f)
        continue;
      const GeoPoint c = add(pa, scale(d, t));
      if (dist(c, p) < best) {
        best = dist(c, p);
        be = e;
        bp = c;
      }
    }
    fnd_edges[i] = be;
    frt_pts[i] = be ? bp : GeoPoint{0, 0, 0};
    dist_out[i] = be ? best : 0.0f;
    if (be)
      found++;
  }
  return found;
}

// ---- Vertices, edges and faces around tips ----

int
EdgesBtwnTips(Vertex *a, Vertex *b, Edge **edge)
{
  for (Edge *e : edges_at(a))
    if (has_end(e, b)) {
      *edge = e;
      return 1;
    }
  return 0;
}

int
EdgeBtwnVtsOnFace(Face *, Vertex *a, Vertex *b, Edge **edge, int *ne)
{
  const int ok = EdgesBtwnTips(a, b, edge);
  *ne = ok;
  return ok;
}

int
VertsOnSameFace(Vertex *a, Vertex *b, Face **face)
{
  for (Face *f : faces_at(a)) {
    int n = 0;
    red_g_nvf(f, &n);
    std::vector<Vertex *> vs(static_cast<size_t>(n > 0 ? n : 0));
    if (n > 0)
      red_g_vflist(f, vs.data(), n);
    if (std::find(vs.begin(), vs.end(), b) != vs.end()) {
      *face = f;
      return 1;
    }
  }
  return 0;
}

// Gives the single edge between a and b if there is one, else a run of edges along the straight
// line between them. A nonzero ne says that edge holds an array with that room; with 0 a new one
// is allocated. On failure ne is 0, but the array is still handed back and stays the caller's to
// release.
int
EdgesBtwnVts(Face *, Vertex *a, Vertex *b, Edge ***edge, int *ne)
{
  Chain chain{*ne != 0 ? *edge : nullptr, 0, *ne != 0 ? *ne : 0};
  if (!chain.edges) {
    chain.edges = static_cast<Edge **>(utl_calloc(5, sizeof(Edge *)));
    chain.room = 5;
  }
  auto done = [&](int ok) {
    *edge = chain.edges;
    *ne = ok ? chain.count : 0;
    return ok;
  };
  Edge *direct = nullptr;
  if (EdgesBtwnTips(a, b, &direct)) {
    chain.add(direct);
    return done(1);
  }
  const GeoPoint w = unit(sub(xyz(b), xyz(a)));
  Vertex *c = a;
  // Each vertex is left once, so the run cannot turn back on itself.
  std::set<Vertex *> seen{a};
  for (;;) {
    const GeoPoint p = xyz(c);
    Edge *last = nullptr;
    for (Edge *e : edges_at(c)) {
      if (std::find(chain.edges, chain.edges + chain.count, e) != chain.edges + chain.count)
        continue;
      GeoPoint q;
      if (!red_chk_GetClosePtCoords(e, c, &q))
        continue;
      const float cosang = std::fabs(dot(w, unit(sub(q, p))));
      // A cosine of 0.98 allows about 11 degrees off the line from a to b; the upper bound lets
      // through values that rounding has pushed just above 1.
      if (cosang > 0.98f && cosang < 1.02f && !seen.count(other_end(e, c))) {
        chain.add(e);
        last = e;
      }
    }
    if (!last)
      return done(0);
    c = other_end(last, c);
    seen.insert(c);
    Edge *to_b = nullptr;
    if (EdgesBtwnTips(c, b, &to_b)) {
      chain.add(to_b);
      return done(1);
    }
  }
}

// Adds the face counts of both tips, so a face touching both is counted twice and the crack's own
// faces are included. A missing tip adds nothing.
int
GetNumFacesAboutTips(OdcObject obj, int frt, int *num_faces)
{
  Vertex *v0 = nullptr, *v1 = nullptr;
  OdcSendMsg(obj, "getTipVertices", frt, OdcPtrToArg(&v0), OdcPtrToArg(&v1), 0, 0, 0);
  int n0 = 0, n1 = 0;
  if (v0)
    red_g_nfv(v0, &n0);
  if (v1)
    red_g_nfv(v1, &n1);
  *num_faces = n0 + n1;
  return 1;
}

// Lists each face at the tips once, without the crack's own faces. num_faces is output only and no
// room is checked, so the faces array must be large enough beforehand.
int
GetFacesAboutTips(OdcObject obj, int frt, int *num_faces, Face **faces)
{
  Vertex *v0 = nullptr, *v1 = nullptr;
  OdcSendMsg(obj, "getTipVertices", frt, OdcPtrToArg(&v0), OdcPtrToArg(&v1), 0, 0, 0);
  int n = 0;
  for (Vertex *v : {v0, v1}) {
    if (!v)
      continue;
    for (Face *f : faces_at(v)) {
      if (sas_GetDCface(f) != fNot && sas_FaceIsPartOfCrkObj(f, obj))
        continue;
      if (std::find(faces, faces + n, f) == faces + n)
        faces[n++] = f;
    }
  }
  *num_faces = n;
  return 1;
}
