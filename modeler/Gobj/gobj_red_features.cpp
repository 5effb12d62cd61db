// Key features of the radial-edge database: key vertices where the surface normal jumps, end
// keys where feature lines end or turn, bounding chains along the sharp lines between end keys;
// their display; the extraction of feature curves and patches from the loops of chains; and the
// curves made from chains of kernel edges.
#include "Gobj/gobj_red_int.h"

#include "Gobj/Point.h"
#include "Gobj/SplCrv.h"
#include "Gobj/gobj_int.h"

#include "Main/zar_models.h"
#include "Main/zar_select.h"
#include "Red/red_adj.h"
#include "Red/red_chk.h"
#include "Red/red_sup.h"
#include "Sas/sas_config.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_sgquery.h"
#include "Spl/spl_defs.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mm.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_set>

// Finds the sharp feature lines of the radial-edge model and rebuilds them as modeler curves and
// patches. Highlighting clears old results, takes the angle, picks key vertices and end keys, and
// links them into chains kept in the database object. Extraction runs highlighting first if it has
// not been done, then has loops built from the chains, makes one curve per chain and a patch for
// each loop of three or four chains. The angle and the walk limit are shared by the whole process
// and set during highlighting. Kernel queries and the lookup of modeler objects come from the
// database code.
int (*red_angle_hook)(float *degrees) = nullptr;
// Optional; show_features tests it before the call, so the feature search also works with no
// display attached.
void (*red_show_selection)(void) = nullptr;

namespace {

constexpr float kTenDegrees = 0.17453292f;
// Kept in radians, and ten degrees until a highlight run sets another value.
float g_angle = kTenDegrees;
// Most steps of a walk along feature lines: the database's edge count, taken once per search.
size_t g_walk_limit = 0;

RadialEdgePart &
part_of(OdcObject o)
{
  return static_cast<RadialEdgeRec *>(OdcObjectInstance(o))->red;
}

// Moves count entries into a new block of now entries and frees the old one, so pointers and
// references into the old block die here. A count of 0 drops the old contents. The caller records
// the new capacity itself.
template <class T>
T *
grow(T *old, int count, int now)
{
  auto *list = static_cast<T *>(utl_calloc(static_cast<unsigned>(now), sizeof(T)));
  if (old) {
    if (count > 0)
      std::memcpy(list, old, sizeof(T) * static_cast<size_t>(count));
    utl_free(old);
  }
  return list;
}

// The unit normal of a face at a point of it.
bool
normal_at(Face *f, const GeoPoint &p, GeoPoint *n)
{
  GeoPoint at = p;
  GeoSurfPar par{0, 0};
  // The point need not lie on the face: its closest parameters are found first and the normal is
  // taken there. On failure the caller's normal is left as it was.
  if (sgClstParToPt(f, &at, &par, nullptr) != sgTrue)
    return false;
  sgCoordSys sys{};
  sgLocalSys(f, &par, &sys);
  *n = sys.n3;
  return true;
}

// The angle between the normals of two faces at the vertex (0 when one cannot be had).
float
vertex_angle(Vertex *v, Face *f1, Face *f2)
{
  Map_pnt m1{}, m2{};
  red_GetUVCoords_VonF(v, f1, &m1);
  red_GetUVCoords_VonF(v, f2, &m2);
  GeoSurfPar p1{m1.u, m1.v}, p2{m2.u, m2.v};
  sgCoordSys s1{}, s2{};
  sgLocalSys(f1, &p1, &s1);
  sgLocalSys(f2, &p2, &s2);
  const GeoPoint at = red_vt_xyz(v);
  // The angle function takes three points, so each normal is laid off from the vertex and the
  // angle is measured between the two tips.
  const GeoPoint a{at.x + s1.n3.x, at.y + s1.n3.y, at.z + s1.n3.z};
  const GeoPoint b{at.x + s2.n3.x, at.y + s2.n3.y, at.z + s2.n3.z};
  return GeoAngPtAboutPt(&at, &a, &b);
}

// The angle between the normals of the first two faces around an edge at its middle.
bool
edge_face_angle(Edge *e, float *angle)
{
  const std::vector<Face *> faces = red_edge_faces(e);
  // An edge with a single face has no second normal to compare, so it yields no angle and
  // key_bound_edges starts no chain on it.
  if (faces.size() < 2)
    return false;
  Vertex *a = nullptr, *b = nullptr;
  red_edge_ends(e, &a, &b);
  const GeoPoint pa = red_vt_xyz(a), pb = red_vt_xyz(b);
  // This is the middle of the chord, which for a curved edge is off the edge; normal_at projects
  // it onto each face.
  const GeoPoint mid{(pa.x + pb.x) / 2, (pa.y + pb.y) / 2, (pa.z + pb.z) / 2};
  GeoPoint n1{}, n2{};
  if (!normal_at(faces[0], mid, &n1) || !normal_at(faces[1], mid, &n2))
    return false;
  const GeoPoint p{mid.x + n1.x, mid.y + n1.y, mid.z + n1.z};
  const GeoPoint q{mid.x + n2.x, mid.y + n2.y, mid.z + n2.z};
  *angle = GeoAngPtAboutPt(&mid, &p, &q);
  return true;
}

typedef std::unordered_set<Vertex *> KeySet;

// A chain under construction.
struct Chain {
  // Holds one vertex more than there are edges: edges[i] joins vts[i] and vts[i + 1]. In a closed
  // chain the first vertex appears again as the last.
  std::vector<Vertex *> vts;
  std::vector<Edge *> edges;
  int closed = 0;
};

// Does the key vertex lie on a closed smooth run of key edges?
int
check_for_closed_loop(Vertex *v, float tol, const KeySet &keys)
{
  auto is_key = [&](Vertex *x) { return keys.count(x) != 0; };
  Edge *arrive = nullptr;
  Vertex *cur = nullptr;
  // The walk leaves v along the first edge that leads to another key vertex and follows that one
  // direction only.
  for (Edge *e : red_vt_edges(v)) {
    Vertex *o = red_other_end(e, v);
    if (o && o != v && is_key(o)) {
      arrive = e;
      cur = o;
      break;
    }
  }
  Vertex *prev = v;
  // The step limit ends a walk that has entered a ring not containing v, which would otherwise go
  // round for ever.
  for (size_t step = 0; cur && step <= g_walk_limit; step++) {
    if (cur == v)
      return 1;
    Edge *leave = nullptr;
    Vertex *next = nullptr;
    for (Edge *e : red_vt_edges(cur)) {
      if (e == arrive)
        continue;
      Vertex *o = red_other_end(e, cur);
      // Refusing prev as well as the arriving edge keeps the walk from turning straight back over
      // a second edge between the same two vertices.
      if (o && o != prev && is_key(o)) {
        leave = e;
        next = o;
        break;
      }
    }
    if (!leave)
      return 0;
    // One bend sharper than the tolerance means that this is not a smooth loop. The turn at v
    // itself is not tested, because the walk succeeds as soon as it gets back there.
    if (!red_straight(red_edge_dir(arrive, cur), red_edge_dir(leave, cur), tol))
      return 0;
    prev = cur;
    cur = next;
    arrive = leave;
  }
  return 0;
}

// The chains that start at one end key.
std::vector<Chain>
key_bound_edges(Vertex *end_key, const KeySet &ends, const KeySet &keys, float tol)
{
  auto is_key = [&](Vertex *x) { return keys.count(x) != 0; };
  auto is_end = [&](Vertex *x) { return ends.count(x) != 0; };
  std::vector<Chain> out;
  const size_t limit = g_walk_limit + 1;
  for (Edge *e : red_vt_edges(end_key)) {
    Vertex *o = red_other_end(e, end_key);
    if (!o || o == end_key || !is_key(o))
      continue;
    float angle = 0;
    // A chain starts only on a sharp edge. Writing the test as a negated comparison also rejects
    // an angle that is NaN.
    if (!edge_face_angle(e, &angle) || !(std::fabs(angle) > tol))
      continue;
    Chain c;
    c.vts = {end_key, o};
    c.edges = {e};
    Vertex *cur = o;
    Edge *last = e;
    // The chain runs on until it meets an end key, finds no key edge in line with the last one, or
    // meets itself. If the neighbour is already an end key, the chain is that single edge.
    for (size_t step = 0; !is_end(cur) && step < limit; step++) {
      const GeoPoint d = red_edge_dir(last, cur);
      Edge *next = nullptr;
      Vertex *far = nullptr;
      for (Edge *x : red_vt_edges(cur)) {
        if (x == last)
          continue;
        Vertex *xo = red_other_end(x, cur);
        if (!xo || !is_key(xo))
          continue;
        // Continuation uses the fixed ten degrees, not tol, so a large feature angle does not let
        // a chain run round corners.
        if (red_straight(d, red_edge_dir(x, cur), kTenDegrees)) {
          next = x;
          far = xo;
          break;
        }
      }
      if (!next)
        break;
      c.edges.push_back(next);
      c.vts.push_back(far);
      // Closing must be tested before the general search for repeats, which would also find the
      // first vertex and end the chain without marking it closed.
      if (far == c.vts.front()) {
        c.closed = 1;
        break;
      }
      // The search leaves out the last entry, since that is the vertex just added and would always
      // match.
      if (std::find(c.vts.begin(), c.vts.end() - 1, far) != c.vts.end() - 1)
        break; // a run that meets itself away from its start ends there
      last = next;
      cur = far;
    }
    out.push_back(std::move(c));
  }
  return out;
}

bool
bound_edge_exists(const RadialEdgePart &r, const Chain &c)
{
  const int n = static_cast<int>(c.vts.size());
  for (int k = 0; k < r.num_all; k++) {
    const KeyEdge &s = r.all_bound_edges[k];
    if (s.num_vts <= 0)
      continue;
    // A chain between two end keys is found once from each of them, so both orders of the end
    // vertices have to be recognised.
    const bool same = s.vts[0] == c.vts.front() && s.vts[s.num_vts - 1] == c.vts.back();
    const bool rev = s.vts[0] == c.vts.back() && s.vts[s.num_vts - 1] == c.vts.front();
    if (!(same || rev) || s.num_vts != n)
      continue;
    bool fwd = true, bwd = true;
    for (int i = 0; i + 1 < n; i++) {
      fwd = fwd && s.edges[i] == c.edges[static_cast<size_t>(i)];
      // Compares with the new chain read backwards. With n = 4 there are three edges, and stored
      // edges 0, 1, 2 are held against new edges 2, 1, 0.
      bwd = bwd && s.edges[i] == c.edges[static_cast<size_t>(n - 2 - i)];
    }
    return fwd || bwd;
  }
  return false;
}

// Copies a chain into blocks from the utl allocator, owned by the returned entry;
// red_clear_features releases them. Assigning a KeyEdge copies only the pointers, so just one
// stored entry may own them.
KeyEdge
store_chain(const std::vector<Vertex *> &vts, const std::vector<Edge *> &edges, int closed)
{
  KeyEdge k{};
  k.closed = closed;
  k.num_vts = static_cast<int>(vts.size());
  k.vts = static_cast<Vertex **>(utl_calloc(static_cast<unsigned>(k.num_vts), sizeof(Vertex *)));
  // At least one slot is requested, so a chain of a single vertex does not ask for an empty block.
  k.edges = static_cast<Edge **>(
      utl_calloc(static_cast<unsigned>(std::max(k.num_vts - 1, 1)), sizeof(Edge *)));
  std::copy(vts.begin(), vts.end(), k.vts);
  std::copy(edges.begin(), edges.end(), k.edges);
  return k;
}

// Takes over the blocks of k. Growing moves the array, so a reference to a stored chain must not
// be used after this call.
void
append_chain(RadialEdgePart &r, const KeyEdge &k)
{
  if (r.num_all == r.num_alloc) {
    r.all_bound_edges = grow(r.all_bound_edges, r.num_all, r.num_alloc + 50);
    r.num_alloc += 50;
  }
  r.all_bound_edges[r.num_all++] = k;
}

void
append_end(RadialEdgePart &r, Vertex *v)
{
  if (r.num_end_key == r.num_endalloc) {
    r.end_key = grow(r.end_key, r.num_end_key, r.num_endalloc + 50);
    r.num_endalloc += 50;
  }
  r.end_key[r.num_end_key++] = v;
}

// Splits every stored chain that passes through v at an inner position.
void
split_at(RadialEdgePart &r, Vertex *v)
{
  // The count is taken first, so the tails appended during the loop are not examined in the same
  // pass.
  const int n = r.num_all;
  for (int k = 0; k < n; k++) {
    KeyEdge &s = r.all_bound_edges[k];
    for (int i = 1; i <= s.num_vts - 2; i++) {
      if (s.vts[i] != v)
        continue;
      // For the chain A B C D split at C, i is 2: the tail gets C D and edge 2, the stored chain
      // keeps A B C and edges 0 and 1. The tail is copied while num_vts still has its full value,
      // since shortening comes next.
      std::vector<Vertex *> vts(s.vts + i, s.vts + s.num_vts);
      std::vector<Edge *> edges(s.edges + i, s.edges + s.num_vts - 1);
      s.num_vts = i + 1;
      // Cutting a ring leaves two open pieces, so neither part may keep the closed mark.
      s.closed = 0;
      const KeyEdge tail = store_chain(vts, edges, 0);
      append_chain(r, tail); // may move the storage: s is not used after this
      break;
    }
  }
}

bool
find_key_features(RadialEdgePart &r, float tol)
{
  // Key vertices.
  std::vector<Vertex *> keys;
  const std::vector<Vertex *> all = red_all_vertices();
  g_walk_limit = red_all_edges().size();
  for (Vertex *v : all) {
    const std::vector<Face *> faces = red_vt_faces(v);
    bool key = false;
    // One pair of faces whose normals differ by more than the tolerance is enough; the loops stop
    // at the first such pair.
    for (size_t i = 0; i < faces.size() && !key; i++)
      for (size_t j = i + 1; j < faces.size() && !key; j++)
        key = std::fabs(vertex_angle(v, faces[i], faces[j])) > tol;
    if (key)
      keys.push_back(v);
  }
  // On a model with no normal jump above the tolerance every vertex serves as a key, so the later
  // steps still have something to work on.
  if (keys.empty())
    keys = all;
  const KeySet keyset(keys.begin(), keys.end());
  // End keys.
  std::vector<Vertex *> ends;
  for (Vertex *v : keys) {
    std::vector<Edge *> key_edges;
    for (Edge *e : red_vt_edges(v)) {
      Vertex *o = red_other_end(e, v);
      if (o && o != v && keyset.count(o))
        key_edges.push_back(e);
    }
    bool straight = false;
    for (size_t i = 0; i < key_edges.size() && !straight; i++)
      for (size_t j = i + 1; j < key_edges.size() && !straight; j++)
        straight = red_straight(red_edge_dir(key_edges[i], v), red_edge_dir(key_edges[j], v), tol);
    // A key is an end if no two of its key edges line up, as at a corner or where a line stops.
    // Vertices of a smooth ring do line up, yet they are made ends too: otherwise a ring would
    // have no end key and no chain could start on it.
    if (!straight || check_for_closed_loop(v, tol, keyset))
      ends.push_back(v);
  }
  if (ends.empty())
    ends = keys;
  // Store the lists.
  if (static_cast<int>(keys.size()) > r.num_kvalloc) {
    // The old keys are about to be overwritten, so none are copied into the larger block.
    r.key_vt = grow(r.key_vt, 0, static_cast<int>(keys.size()));
    r.num_kvalloc = static_cast<int>(keys.size());
  }
  std::copy(keys.begin(), keys.end(), r.key_vt);
  r.num_key_vts = static_cast<int>(keys.size());
  r.num_end_key = 0;
  for (Vertex *v : ends)
    append_end(r, v);
  // Bounding chains.
  KeySet endset(r.end_key, r.end_key + r.num_end_key);
  // The bound is read again on each pass, so end keys appended inside the loop get their own
  // chains as well.
  for (int k = 0; k < r.num_end_key; k++) {
    for (Chain &c : key_bound_edges(r.end_key[k], endset, keyset, tol)) {
      for (Vertex *v : {c.vts.front(), c.vts.back()}) {
        // A chain may stop at a vertex that is not yet an end key. It becomes one, later walks
        // stop there through endset, and stored chains running through it are cut, so that chains
        // meet only at their ends.
        if (endset.count(v))
          continue;
        append_end(r, v);
        endset.insert(v);
        split_at(r, v);
      }
      // Stored only after the splits above, so the comparison sees the shortened chains.
      if (!bound_edge_exists(r, c))
        append_chain(r, store_chain(c.vts, c.edges, c.closed));
    }
  }
  // Drop empty entries.
  int w = 0;
  for (int k = 0; k < r.num_end_key; k++)
    if (r.end_key[k])
      r.end_key[w++] = r.end_key[k];
  r.num_end_key = w;
  w = 0;
  for (int k = 0; k < r.num_all; k++) {
    if (r.all_bound_edges[k].num_vts > 0) {
      r.all_bound_edges[w++] = r.all_bound_edges[k];
    } else {
      utl_free(r.all_bound_edges[k].vts);
      utl_free(r.all_bound_edges[k].edges);
    }
  }
  r.num_all = w;
  return true;
}

void
show_features(const RadialEdgePart &r, OdcObject model)
{
  // The earlier selection is dropped, so only key features are selected when this returns.
  ZarSelectClear(select_info);
  for (int k = 0; k < r.num_end_key; k++) {
    OdcObject p = 0;
    if (GetVertZarObject(model, r.end_key[k], &p))
      ZarSelectAddOnlyOnce(select_info, p);
  }
  utl_echo_printf("%d key geometry vertices were found.\n", r.num_end_key);
  utl_echo_printf("%d bounding edges were found.\n", r.num_all);
  utl_echo_printf("Retrieving objects for display.\n");
  for (int k = 0; k < r.num_all; k++)
    for (int i = 0; i + 1 < r.all_bound_edges[k].num_vts; i++) {
      OdcObject c = 0;
      if (GetEdgeZarObject(model, r.all_bound_edges[k].edges[i], &c))
        ZarSelectAddOnlyOnce(select_info, c);
    }
  utl_echo_printf("Display key geometric features.\n");
  if (red_show_selection)
    red_show_selection();
}

// Appends to an array owned by the caller. On entry the caller's count is taken as the array's
// capacity, and a full array is replaced through grow. The caller's block must therefore come from
// the utl allocator, or be null with a count of 0.
struct Results {
  int *count;
  OdcObject **array;
  int alloc;
  void add(OdcObject o, bool once)
  {
    if (!o)
      return;
    // The search for repeats is linear and is used only where the same object can come up again; a
    // 0 is ignored in either mode.
    if (once)
      for (int k = 0; k < *count; k++)
        if ((*array)[k] == o)
          return;
    if (*count == alloc) {
      *array = grow(*array, *count, alloc + 50);
      alloc += 50;
    }
    (*array)[(*count)++] = o;
  }
};

// Two points make a line and more make a spline through the list, under a name supplied by the
// model. At least two points are needed.
OdcObject
curve_from_points(OdcObject model, const std::vector<GeoCoord> &pts)
{
  const char *name = static_cast<const char *>(
      OdcArgToPtr(static_cast<OdcArg>(gobj_send(model, "uniqueCurveName"))));
  if (pts.size() == 2)
    return static_cast<OdcObject>(OdcSendFactoryMsg(LineClass, "new", OdcPtrToArg(&pts[0]),
                                                    OdcPtrToArg(&pts[1]), OdcPtrToArg(name), 0, 0));
  return static_cast<OdcObject>(
      OdcSendFactoryMsg(SplCrvClass, "new", static_cast<OdcArg>(pts.size()),
                        OdcPtrToArg(pts.data()), OdcPtrToArg(name), 0, 0));
}

// The vertex coordinates of a chain of several edges from the first end vertex the continuity
// check reports; false when the edges are not one continuous chain.
bool
merge_edges(int n, Edge *const *edges, std::vector<GeoCoord> *pts)
{
  // The continuity check takes an array it may write to, so it gets a copy and the caller's chain
  // stays as it is.
  std::vector<Edge *> list(edges, edges + n);
  Vertex *begin = nullptr, *end = nullptr;
  if (red_chk_continchain(n, list.data(), &begin, &end) == 0)
    return false;
  Vertex *cur = begin;
  pts->push_back(red_vt_xyz(cur));
  for (Edge *e : list) {
    // Stepping from edge to edge gives n + 1 points for n edges. An edge that does not touch the
    // current vertex gives null and ends the attempt.
    cur = red_other_end(e, cur);
    if (!cur)
      return false;
    pts->push_back(red_vt_xyz(cur));
  }
  return true;
}

OdcObject
chain_curve(OdcObject model, const BoundEdge &b)
{
  if (b.n_edges < 1 || !b.edges)
    return 0;
  // A chain of several edges is rebuilt from its vertices alone, without the edges' own geometry;
  // only a single edge has its type looked at.
  if (b.n_edges > 1) {
    std::vector<GeoCoord> pts;
    if (!merge_edges(b.n_edges, b.edges, &pts))
      return 0;
    return curve_from_points(model, pts);
  }
  Edge *e = b.edges[0];
  const auto type = static_cast<Geo_type>(reinterpret_cast<intptr_t>(
      sas_edge(GET_E_GEOTYPE, reinterpret_cast<Sas_arg>(e->a_ptr), 0, 0, 0)));
  Vertex *v0 = nullptr, *v1 = nullptr;
  red_edge_ends(e, &v0, &v1);
  if (type == LINE_EDGE)
    return curve_from_points(model, {red_vt_xyz(v0), red_vt_xyz(v1)});
  if (type == BSPL_EDGE) {
    const auto *d = reinterpret_cast<const Egeomdesc_attr *>(
        sas_edge(GET_E_GEOMDESC, reinterpret_cast<Sas_arg>(e->a_ptr), 0, 0, 0));
    const auto *crv = d ? reinterpret_cast<const Spl_crv *>(d->data) : nullptr;
    // The range below takes entries 1 to n - 1, so n must be at least 3 to give two points. With n
    // = 5 it yields four points.
    if (!crv || crv->n < 3 || !crv->coords)
      return 0;
    std::vector<GeoCoord> pts(crv->coords + 1, crv->coords + crv->n);
    return curve_from_points(model, pts);
  }
  return 0;
}

// Stops at the first chain that gives no curve. Curves already made stay in the array and remain
// the caller's to free, while entries past the failing one are not written, so the array should be
// zeroed beforehand.
int
merge_zar_edges(OdcObject model, const BoundEdge *chains, int count, OdcObject *curves)
{
  for (int k = 0; k < count; k++) {
    curves[k] = chain_curve(model, chains[k]);
    if (!curves[k])
      return 0;
  }
  return 1;
}

} // namespace

float
RED_AngleTolerance(void)
{
  return g_angle;
}

// Releases the arrays of each chain but keeps the three main blocks and their capacities for the
// next search.
void
red_clear_features(RadialEdgePart &r)
{
  for (int k = 0; k < r.num_all; k++) {
    if (r.all_bound_edges[k].vts)
      utl_free(r.all_bound_edges[k].vts);
    if (r.all_bound_edges[k].edges)
      utl_free(r.all_bound_edges[k].edges);
  }
  r.num_all = r.num_key_vts = r.num_end_key = 0;
}

OdcReturnVal
red_hilight_key_features(ODC_METHOD_PARAMS)
{
  RadialEdgePart &r = part_of(self);
  const auto model = static_cast<OdcObject>(a1);
  red_clear_features(r);
  float degrees = 10.0f;
  // With no hook the angle stays at ten degrees. A hook that returns 0 cancels the search, with
  // the old features already cleared.
  if (red_angle_hook && !red_angle_hook(&degrees)) {
    g_angle = kTenDegrees;
    return self;
  }
  // Degrees to radians: 45 becomes about 0.785.
  g_angle = degrees / 180.0f * 3.141592654f;
  find_key_features(r, g_angle);
  show_features(r, model);
  r.extracted = 1;
  return self;
}

OdcReturnVal
red_merge_zar_edges(ODC_METHOD_PARAMS)
{
  (void)self;
  return static_cast<OdcReturnVal>(merge_zar_edges(static_cast<OdcObject>(a1),
                                                   gobj_arg<const BoundEdge>(a2),
                                                   static_cast<int>(a3), gobj_arg<OdcObject>(a4)));
}

// The points and curves that stand for the database's vertices and edges are those of the given
// model; the new curves and patches go into the target model (the given one when none).
OdcReturnVal
red_extract_features(ODC_METHOD_PARAMS)
{
  RadialEdgePart &r = part_of(self);
  const auto source = static_cast<OdcObject>(a1);
  const auto model = a4 ? static_cast<OdcObject>(a4) : source;
  // The capacity has to be read from the caller's count before the next line sets that count to
  // zero.
  Results out{gobj_arg<int>(a2), gobj_arg<OdcObject *>(a3), std::max(*gobj_arg<int>(a2), 0)};
  *out.count = 0;
  if (!r.extracted) {
    red_hilight_key_features(self, msg, a1, 0, 0, 0, 0, 0);
    // Still unset means that the angle question was cancelled, so the call ends with a count of 0.
    if (!r.extracted)
      return self;
  }
  for (int k = 0; k < r.num_end_key; k++) {
    OdcObject p = 0;
    if (GetVertZarObject(source, r.end_key[k], &p))
      out.add(p, false);
  }
  utl_echo_printf("Creating loops from the bounding edges.\n");
  int n_loops = 10;
  BoundLoop *loops = nullptr;
  for (int k = 0; k < r.num_all; k++)
    r.all_bound_edges[k].used = 0;
  RED_CreateLoops(r.num_all, r.all_bound_edges, &n_loops, &loops);
  for (int i = 0; i < n_loops; i++) {
    if (loops[i].num_edges == 0)
      continue;
    for (int j = 0; j < n_loops; j++) {
      // Two loops are the same when they have equally many chains and each chain of one occurs in
      // the other, whatever the order: {a, b, c} equals {c, a, b}. The later one is emptied in
      // place, and the passes below skip it.
      if (j == i || loops[j].num_edges != loops[i].num_edges)
        continue;
      bool all = true;
      for (int a = 0; a < loops[j].num_edges && all; a++)
        all = std::find(loops[i].loop_edges, loops[i].loop_edges + loops[i].num_edges,
                        loops[j].loop_edges[a]) != loops[i].loop_edges + loops[i].num_edges;
      if (all)
        loops[j].num_edges = 0;
    }
  }
  int left = 0;
  for (int i = 0; i < n_loops; i++)
    left += loops[i].num_edges > 0 ? 1 : 0;
  utl_echo_printf("%d bounding loops were found.\n", left);
  std::vector<char> in_loop(static_cast<size_t>(r.num_all), 0);
  for (int i = 0; i < n_loops; i++) {
    if (i % 10 == 0)
      utl_echo_printf("Attempting to create surface %d\n", i);
    const BoundLoop &l = loops[i];
    if (l.num_edges == 0)
      continue;
    std::vector<BoundEdge> chains(static_cast<size_t>(l.num_edges));
    for (int k = 0; k < l.num_edges; k++) {
      chains[static_cast<size_t>(k)].n_edges = l.loop_edges[k]->num_vts - 1;
      chains[static_cast<size_t>(k)].edges = l.loop_edges[k]->edges;
      chains[static_cast<size_t>(k)].objects = nullptr;
      // The loops hold pointers into all_bound_edges, so the difference is the chain's index. This
      // works only while that array does not move, so no chain may be appended until the loops are
      // freed.
      in_loop[static_cast<size_t>(l.loop_edges[k] - r.all_bound_edges)] = 1;
    }
    std::vector<OdcObject> curves(static_cast<size_t>(l.num_edges), 0);
    if (!merge_zar_edges(model, chains.data(), l.num_edges, curves.data())) {
      // The array began as zeros, so just the curves made before the failure are freed; this loop
      // gets neither curves nor a patch.
      for (OdcObject c : curves)
        if (c)
          gobj_send(c, "free");
      continue;
    }
    // Taken by reference, so that a curve replaced by its duplicate also reaches the patch call
    // below.
    for (OdcObject &c : curves) {
      gobj_send(c, "uniformParam");
      float tol = 0;
      gobj_send(c, "tolerance", OdcPtrToArg(&tol));
      OdcObject dup = 0;
      // Neighbouring loops share a chain, and the second one finds the curve the first has added.
      // The new copy is freed and the existing curve takes its place.
      if (gobj_send(model, "duplicateCurve", c, OdcPtrToArg(&tol), OdcPtrToArg(&dup)) && dup) {
        gobj_send(c, "free");
        c = dup;
      } else {
        // The global flag is changed for the addCurve call alone and then put back, so other code
        // finds its earlier value.
        const int saved = model_from_file;
        model_from_file = 1;
        gobj_send(model, "addCurve", c);
        model_from_file = saved;
      }
      out.add(c, true);
    }
    // Only loops of three or four chains get a patch; longer or shorter ones contribute just their
    // curves.
    if (l.num_edges == 3 || l.num_edges == 4) {
      const char *name = static_cast<const char *>(
          OdcArgToPtr(static_cast<OdcArg>(gobj_send(model, "uniqueSurfaceName"))));
      OdcObject existing = 0;
      const auto patch = static_cast<OdcObject>(
          gobj_send(model, "addPatchByCurves", static_cast<OdcArg>(l.num_edges),
                    OdcPtrToArg(curves.data()), OdcPtrToArg(name), OdcPtrToArg(&existing)));
      out.add(patch, false);
    }
  }
  // Chains outside every loop get no new curve. Their edges are reported through the source
  // model's own curves.
  for (int k = 0; k < r.num_all; k++) {
    if (in_loop[static_cast<size_t>(k)])
      continue;
    const KeyEdge &c = r.all_bound_edges[k];
    for (int i = 0; i + 1 < c.num_vts; i++) {
      OdcObject o = 0;
      if (GetEdgeZarObject(source, c.edges[i], &o))
        out.add(o, false);
    }
    // Inner vertices only: both ends of a chain are end keys, whose points were added at the
    // start.
    for (int i = 1; i <= c.num_vts - 2; i++) {
      OdcObject o = 0;
      if (GetVertZarObject(source, c.vts[i], &o))
        out.add(o, false);
    }
  }
  // The loop count still includes the emptied loops, so it is the same one RED_CreateLoops gave.
  RED_FreeLoops(n_loops, loops);
  r.extracted = 1;
  return self;
}
