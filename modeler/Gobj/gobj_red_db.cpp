// The radial-edge database object: building faces from patches, the closed-solid, open-edge,
// non-manifold-edge and dangling-face checks, the found-object list and the modeler objects of
// kernel edges and vertices.
#include "Gobj/gobj_red_int.h"

#include "Gobj/gobj_int.h"

#include "Err/err_vldr.h"
#include "Red/red_addgeo.h"
#include "Red/red_adj.h"
#include "Red/red_chk.h"
#include "Sas/sas_config.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_init.h"
#include "Utl/utl_mm.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>

// Turns modeler patches into faces of the radial-edge kernel and answers questions about the
// resulting model. A patch is reduced to a boundary vertex list and a net, handed to the kernel,
// and tied to its face through the face's attribute, so the checks can go back from kernel faces
// to modeler objects. Edges and vertices get their modeler objects later, on first request, by a
// geometric search whose result is stored the same way. The checks and the exterior patches that
// fail feed one found-object list shared by the whole process, which is emptied when a new
// database object is made.
ODC_DECLARE_CLASS(BzaPatch);
ODC_DECLARE_CLASS(SplPatch);
ODC_DECLARE_CLASS(PlnPatch);

namespace {

// ---- Found-object list ----

struct FoundList {
  // Once the list holds anything, count stays below alloc, because red_found_add grows the storage
  // one entry early.
  int count = 0;
  int alloc = 0;
  OdcObject *list = nullptr;
};
FoundList g_found;

RadialEdgePart &
part_of(OdcObject o)
{
  return static_cast<RadialEdgeRec *>(OdcObjectInstance(o))->red;
}

Sas_arg
sa(const void *p)
{
  return reinterpret_cast<Sas_arg>(p);
}

Model *
current_model()
{
  Model *m = nullptr;
  red_getcurrmodel(&m);
  return m;
}

// Collects every entity of one type into a vector. NEXT is given no current entity, so the
// position is kept inside the kernel; finishing the walk before the caller starts work keeps the
// caller's own kernel calls from disturbing it.
template <class T>
std::vector<T *>
walk(Desc_type type)
{
  std::vector<T *> out;
  if (!current_model())
    return out;
  T *first = reinterpret_cast<T *>(red_g_b(FIRST, type));
  for (T *x = first; x;) {
    out.push_back(x);
    x = reinterpret_cast<T *>(red_g_b(NEXT, type));
    // The kernel's list may be a ring, so coming back to the first entity ends the walk just as a
    // null does.
    if (x == first)
      break;
  }
  return out;
}

// Tells whether the current model has any entity of the type by looking at its list head. Callers
// ask this before walk; a type other than face, edge or vertex counts as absent.
bool
model_has(Desc_type type)
{
  const Model *m = current_model();
  if (!m)
    return false;
  switch (type) {
  case FACE:
    return m->mf_ptr != nullptr;
  case EDGE:
    return m->me_ptr != nullptr;
  case VERTEX:
    return m->mv_ptr != nullptr;
  default:
    return false;
  }
}

// Stores a modeler object handle in the entity's attribute, passed as a plain integer. The
// attribute pointer is not tested here, so callers need an entity that already has one.
void
set_obj(Desc_type type, void *desc, OdcObject obj)
{
  char *a = type == FACE   ? reinterpret_cast<Face *>(desc)->a_ptr
            : type == EDGE ? reinterpret_cast<Edge *>(desc)->a_ptr
                           : reinterpret_cast<Vertex *>(desc)->a_ptr;
  const Sas_arg v = static_cast<Sas_arg>(obj);
  if (type == FACE)
    sas_face(SET_ZAROBJ, sa(a), v, 0, 0);
  else if (type == EDGE)
    sas_edge(SET_ZAROBJ, sa(a), v, 0, 0);
  else
    sas_vertex(SET_ZAROBJ, sa(a), v, 0, 0);
}

// Reads back what set_obj stored. An entity without an attribute gives 0, the same answer as one
// with no object stored.
OdcObject
get_obj(Desc_type type, void *desc)
{
  char *a = type == FACE   ? reinterpret_cast<Face *>(desc)->a_ptr
            : type == EDGE ? reinterpret_cast<Edge *>(desc)->a_ptr
                           : reinterpret_cast<Vertex *>(desc)->a_ptr;
  if (!a)
    return 0;
  char *r = type == FACE   ? sas_face(GET_ZAROBJ, sa(a), 0, 0, 0)
            : type == EDGE ? sas_edge(GET_ZAROBJ, sa(a), 0, 0, 0)
                           : sas_vertex(GET_ZAROBJ, sa(a), 0, 0, 0);
  return static_cast<OdcObject>(reinterpret_cast<intptr_t>(r));
}

// ---- Building faces from patches ----

struct PatchFace {
  // The kind decides how the rest is read: a planar face leaves net empty and n and m at 0, while
  // the other two kinds fill them.
  Geo_type kind = PLAN_FACE;
  std::vector<float> vts; // corners and listed extra points in boundary order
  std::vector<float> net;
  int n = 0, m = 0;
};

void
push(std::vector<float> &v, const GeoCoord &p)
{
  v.push_back(p.x);
  v.push_back(p.y);
  v.push_back(p.z);
}

// Spline patches list extra points as (i, j) pairs, so entry k takes the two slots 2k and 2k + 1
// and n_extra counts pairs, not integers.
bool
listed_pair(const int *extra, int n_extra, int i, int j)
{
  for (int k = 0; k < n_extra; k++)
    if (extra[2 * k] == i && extra[2 * k + 1] == j)
      return true;
  return false;
}

// Bezier patches list extra points as single point numbers, one slot each, unlike the pairs read
// by listed_pair.
bool
listed_number(const int *extra, int n_extra, int p)
{
  for (int k = 0; k < n_extra; k++)
    if (extra[k] == p)
      return true;
  return false;
}

// The vertex list and net of a patch; false for a class that gives no face.
bool
patch_face(OdcObject patch, PatchFace *out)
{
  int n_extra = 0;
  int *extra = nullptr;
  gobj_send(patch, "returnExtraPoints", OdcPtrToArg(&n_extra), OdcPtrToArg(&extra));
  // Without an array the count must not be used, or the lookups below would read through a null
  // pointer.
  if (!extra)
    n_extra = 0;
  auto is = [patch](OdcClass cls) { return gobj_send(patch, "isKindOf", OdcPtrToArg(cls)) != 0; };
  if (is(BzaPatchClass)) {
    GeoCoord *pts = nullptr;
    int n = 0;
    gobj_send(patch, "interpPoints", OdcPtrToArg(&pts), OdcPtrToArg(&n));
    // The boundary order and the net below index points 0 to 9 directly, so any other count is
    // refused. The point array is freed on this path too, as on each way out after interpPoints.
    if (!pts || n != 10) {
      if (pts)
        utl_free(pts);
      return false;
    }
    out->kind = BZIE_FACE;
    // The ten points lie in rows of 4, 3, 2 and 1: 0-3, 4-6, 7-8 and 9. Going round the triangle
    // gives 0 1 2 3, then 6 8 9, then 7 4; point 5 is inside and is left out.
    const int order[9] = {0, 1, 2, 3, 6, 8, 9, 7, 4};
    for (int p : order) {
      // The three corners always become vertices; a point along a side does so only when the patch
      // lists it as extra. With point 6 listed the boundary is 0, 3, 6, 9.
      const bool corner = p == 0 || p == 3 || p == 9;
      if (corner || listed_number(extra, n_extra, p))
        push(out->vts, pts[p]);
    }
    for (int p = 0; p < 10; p++)
      push(out->net, pts[p]);
    out->n = 3;
    out->m = 3;
    utl_free(pts);
    return true;
  }
  if (is(SplPatchClass)) {
    GeoCoord *pts = nullptr;
    int nu = 0, nv = 0;
    gobj_send(patch, "interpPoints", OdcPtrToArg(&pts), OdcPtrToArg(&nu), OdcPtrToArg(&nv));
    if (!pts || nu < 1 || nv < 1) {
      if (pts)
        utl_free(pts);
      return false;
    }
    out->kind = BSPL_FACE;
    // The index i runs fastest and a row holds nu + 1 points. With nu = 3 and nv = 2, at(3, 2) is
    // 4 * 2 + 3 = 11, the last of the 12 points.
    auto at = [&](int i, int j) { return pts[(nu + 1) * j + i]; };
    auto side = [&](int i, int j) {
      if (listed_pair(extra, n_extra, i, j))
        push(out->vts, at(i, j));
    };
    // The walk goes round the four sides in one direction: up i = 0, along j = nv, down i = nu and
    // back along j = 0. The side loops skip the corners, which are pushed once each, so no vertex
    // repeats.
    push(out->vts, at(0, 0));
    for (int j = 1; j <= nv - 1; j++)
      side(0, j);
    push(out->vts, at(0, nv));
    for (int i = 1; i <= nu - 1; i++)
      side(i, nv);
    push(out->vts, at(nu, nv));
    for (int j = nv - 1; j >= 1; j--)
      side(nu, j);
    push(out->vts, at(nu, 0));
    for (int i = nu - 1; i >= 1; i--)
      side(i, 0);
    for (int k = 0; k < (nu + 1) * (nv + 1); k++)
      push(out->net, pts[k]);
    out->n = nu;
    out->m = nv;
    utl_free(pts);
    return true;
  }
  if (is(PlnPatchClass)) {
    // Every vertex of the polygon in boundary order: a polygon of more than four vertices
    // keeps them all.
    GeoCoord *pts = nullptr;
    int n = 0;
    gobj_send(patch, "interpPoints", OdcPtrToArg(&pts), OdcPtrToArg(&n));
    if (!pts || n < 3) {
      if (pts)
        utl_free(pts);
      return false;
    }
    out->kind = PLAN_FACE;
    for (int k = 0; k < n; k++)
      push(out->vts, pts[k]);
    utl_free(pts);
    return true;
  }
  return false;
}

OdcReturnVal
red_new(ODC_METHOD_PARAMS)
{
  const OdcObject obj = OdcSendSuper(self, &RadialEdgeFactoryRec, "new", 0, 0, 0, 0, 0);
  if (!obj)
    return 0;
  // The flag is static, so err_vldr runs once per process and not once per database object.
  static bool registered = false;
  if (!registered) {
    err_vldr();
    registered = true;
  }
  sas_init();
  // The found list belongs to the process, not to the object, so results gathered with an earlier
  // database object are dropped here.
  red_found_clear();
  RadialEdgePart &r = part_of(obj);
  r = RadialEdgePart{};
  // These capacities must match the three allocations that follow, since the feature code compares
  // its counts with them to decide when to grow the arrays.
  r.num_kvalloc = r.num_endalloc = r.num_alloc = 500;
  r.key_vt = static_cast<VertexList>(utl_calloc(500, sizeof(Vertex *)));
  r.end_key = static_cast<VertexList>(utl_calloc(500, sizeof(Vertex *)));
  r.all_bound_edges = static_cast<KeyEdgeList>(utl_calloc(500, sizeof(KeyEdge)));
  return obj;
}

OdcReturnVal
red_free(ODC_METHOD_PARAMS)
{
  RadialEdgePart &r = part_of(self);
  sas_init();
  // The vertex and edge arrays of the chains are reached through all_bound_edges, so they have to
  // be released before that block is.
  red_clear_features(r);
  utl_free(r.key_vt);
  utl_free(r.end_key);
  utl_free(r.all_bound_edges);
  r = RadialEdgePart{};
  return OdcSendSuper(self, &RadialEdgeClassRec, "free", 0, 0, 0, 0, 0);
}

// Adds a1 (tolerance, by pointer), a2 (count) and a3 (patches) as exterior faces, or as interior
// faces when a4 is nonzero. Returns 1 when no addition failed and -1 otherwise; a patch that
// patch_face turns down is passed over and does not count as a failure.
OdcReturnVal
red_add_surface(ODC_METHOD_PARAMS)
{
  const float tol = *gobj_arg<const float>(a1);
  const int count = static_cast<int>(a2);
  const auto *patches = gobj_arg<const OdcObject>(a3);
  const bool interior = a4 != 0;
  int failed = 0;
  for (int j = 0; j < count && patches; j++) {
    const int last = interior || j == count - 1 ? 1 : 0;
    PatchFace pf;
    if (patch_face(patches[j], &pf)) {
      Tplgy_pts vts{static_cast<int>(pf.vts.size() / 3), pf.vts.data()};
      Intrp_pts net{pf.n, pf.m, pf.net.empty() ? nullptr : pf.net.data()};
      // A closed boundary has as many edges as vertices, hence one slot for each vertex triple in
      // vts.
      std::vector<Edge *> edges(pf.vts.size() / 3, nullptr);
      Face *f = nullptr;
      int st;
      if (!interior) {
        st = red_a_gextf(tol, pf.kind, &vts, &net, &f, edges.data(), last);
        // An exterior patch that fails joins the found list, so the caller can fetch it with
        // getObjectsToRemove; a failed interior patch is only counted.
        if (st == 0 || !f) {
          red_found_add(patches[j]);
          gobj_send(patches[j], "setNormal", 1);
          st = 0;
        } else {
          // This link is what red_nonmanif_faces and red_face_obj read later to get from the
          // kernel face to its patch.
          set_obj(FACE, f, patches[j]);
          gobj_send(patches[j], "setNormal", 2);
        }
      } else {
        st = red_a_gintf(tol, pf.kind, &vts, &net, nullptr, &f, edges.data());
        if (st != 0 && f) {
          set_obj(FACE, f, patches[j]);
          gobj_send(patches[j], "setNormal", 0);
        } else {
          st = 0;
        }
      }
      if (st == 0)
        failed++;
    }
    // Reports after indices 1000, 2000 and so on; j > 0 keeps the first patch from printing a
    // line.
    if (j > 0 && j % 1000 == 0) {
      std::printf("%d faces added to RadialEdge database\n", j);
      std::fflush(stdout);
    }
  }
  return static_cast<OdcReturnVal>(failed == 0 ? 1 : -1);
}

OdcReturnVal
red_closed_region(ODC_METHOD_PARAMS)
{
  (void)self;
  if (!current_model())
    return 0;
  return static_cast<OdcReturnVal>(red_chk_closemodel());
}

// Gathers the curves of edges by how many faces use them: exactly one for open edges, three or
// more for non-manifold ones. An edge with two faces matches neither search.
int
search_edges(OdcObject model, bool open)
{
  int count = 0;
  if (!model_has(EDGE))
    return 0;
  for (Edge *e : walk<Edge>(EDGE)) {
    int n = 0;
    red_g_nfe(e, &n);
    if (open ? n != 1 : n <= 2)
      continue;
    OdcObject curve = 0;
    // An edge is counted only when a curve can be found for it in the model. The count is of
    // edges, so two edges standing on one curve add 2 while the list takes the curve once.
    if (GetEdgeZarObject(model, e, &curve) && curve) {
      red_found_add(curve);
      count++;
    }
  }
  return count;
}

OdcReturnVal
red_open_edges(ODC_METHOD_PARAMS)
{
  (void)self;
  return static_cast<OdcReturnVal>(search_edges(static_cast<OdcObject>(a1), true));
}

OdcReturnVal
red_nonmanif_edges(ODC_METHOD_PARAMS)
{
  (void)self;
  return static_cast<OdcReturnVal>(search_edges(static_cast<OdcObject>(a1), false));
}

OdcReturnVal
red_nonmanif_faces(ODC_METHOD_PARAMS)
{
  (void)self;
  int count = 0;
  if (!model_has(FACE))
    return 0;
  for (Face *f : walk<Face>(FACE)) {
    Region *r1 = nullptr, *r2 = nullptr;
    red_g_rf(f, &r1, &r2);
    // A face with the same region on both sides separates nothing, which makes it dangling. It is
    // counted even when it has no modeler object, since red_found_add ignores a 0.
    if (r1 != r2)
      continue;
    count++;
    red_found_add(get_obj(FACE, f));
  }
  return static_cast<OdcReturnVal>(count);
}

OdcReturnVal
red_clear_object_list(ODC_METHOD_PARAMS)
{
  (void)self;
  red_found_clear();
  return 0;
}

OdcReturnVal
red_get_objects(ODC_METHOD_PARAMS)
{
  (void)self;
  int *count = gobj_arg<int>(a1);
  auto **array = gobj_arg<OdcObject *>(a2);
  // With an empty list only the count is written; the caller's array pointer keeps its old value,
  // so the return value or the count must be looked at first.
  if (g_found.count == 0) {
    *count = 0;
    return 0;
  }
  *count = g_found.count;
  *array = g_found.list;
  // The array handed out is the list's own storage, not a copy. The caller must not free it, and
  // it goes stale when the list grows or is cleared.
  return 1;
}

// The strings are the message names callers send, so renaming one breaks its senders without a
// compile error.
const OdcSelEntry red_sels[] = {
    {"free", red_free},
    {"addSurfaceToRED", red_add_surface},
    {"closedRegion", red_closed_region},
    {"searchForOpenEdges", red_open_edges},
    {"searchForNonManifEdges", red_nonmanif_edges},
    {"searchForNonManifFaces", red_nonmanif_faces},
    {"mergeZarEdges", red_merge_zar_edges},
    {"traversePatches", red_traverse_patches},
    {"removePatches", red_remove_patches},
    {"clearObjectList", red_clear_object_list},
    {"getObjectsToRemove", red_get_objects},
    {"hilightKeyFeatures", red_hilight_key_features},
    {"extractFeatures", red_extract_features},
};

// Item offsets count from the start of the whole instance record, so the position of the class
// part is added to each field's offset within that part.
constexpr int kPart = static_cast<int>(offsetof(RadialEdgeRec, red));
#define RED_ITEM(f)                                                                                \
  {                                                                                                \
#f, kPart + static_cast < int>(offsetof(RadialEdgePart, f))                                    \
  }
const OdcInstItem red_items[] = {
    RED_ITEM(extracted),   RED_ITEM(num_key_vts),     RED_ITEM(num_kvalloc), RED_ITEM(key_vt),
    RED_ITEM(num_end_key), RED_ITEM(num_endalloc),    RED_ITEM(end_key),     RED_ITEM(num_all),
    RED_ITEM(num_alloc),   RED_ITEM(all_bound_edges),
};
#undef RED_ITEM

const OdcSelEntry red_factory_sels[] = {{"new", red_new}};

} // namespace

ODC_DEFINE_CLASS(RadialEdge,
                 "RadialEdge",
                 OdcObject,
                 sizeof(RadialEdgeRec),
                 red_sels,
                 std::size(red_sels),
                 red_items,
                 std::size(red_items),
                 red_factory_sels,
                 std::size(red_factory_sels));

// ---- Found-object list ----

void
red_found_add(OdcObject obj)
{
  if (!obj)
    return;
  for (int k = 0; k < g_found.count; k++)
    if (g_found.list[k] == obj)
      return;
  // Growth comes one entry early. With alloc at 10 the tenth object finds 9 + 1 >= 10 and moves
  // the list to 20 slots first; an unallocated list starts at 10.
  if (g_found.count + 1 >= g_found.alloc) {
    const int grown = g_found.alloc == 0 ? 10 : g_found.alloc + 10;
    auto *list =
        static_cast<OdcObject *>(utl_calloc(static_cast<unsigned>(grown), sizeof(OdcObject)));
    if (g_found.count > 0)
      std::memcpy(list, g_found.list, sizeof(OdcObject) * static_cast<size_t>(g_found.count));
    if (g_found.list)
      utl_free(g_found.list);
    g_found.list = list;
    g_found.alloc = grown;
  }
  g_found.list[g_found.count++] = obj;
}

// Frees the storage and resets count and capacity together, so the next add starts from a fresh
// block. Pointers obtained from red_found_list are dead afterwards.
void
red_found_clear(void)
{
  if (g_found.list)
    utl_free(g_found.list);
  g_found = FoundList{};
}

OdcObject *
red_found_list(int *count)
{
  *count = g_found.count;
  return g_found.list;
}

int
RED_FoundCount(void)
{
  return g_found.count;
}

// ---- Kernel entities ----

std::vector<Face *>
red_all_faces(void)
{
  return model_has(FACE) ? walk<Face>(FACE) : std::vector<Face *>{};
}

std::vector<Edge *>
red_all_edges(void)
{
  return model_has(EDGE) ? walk<Edge>(EDGE) : std::vector<Edge *>{};
}

std::vector<Vertex *>
red_all_vertices(void)
{
  return model_has(VERTEX) ? walk<Vertex>(VERTEX) : std::vector<Vertex *>{};
}

// A null vertex or one without an attribute yields the origin, which a caller cannot tell from a
// vertex really located there.
GeoPoint
red_vt_xyz(Vertex *v)
{
  GeoPoint p{0, 0, 0};
  if (v && v->a_ptr) {
    float xyz[3] = {0, 0, 0};
    sas_vertex(GET_XYZ, sa(v->a_ptr), sa(xyz), 0, 0);
    p = GeoPoint{xyz[0], xyz[1], xyz[2]};
  }
  return p;
}

void
red_edge_ends(Edge *e, Vertex **v0, Vertex **v1)
{
  *v0 = *v1 = nullptr;
  if (e)
    red_g_ve(e, v0, v1);
}

// For an edge that starts and ends at v the answer is v itself, so walkers compare the result with
// v. Null means that v is not an end of the edge.
Vertex *
red_other_end(Edge *e, Vertex *v)
{
  Vertex *a = nullptr, *b = nullptr;
  red_edge_ends(e, &a, &b);
  if (a == v)
    return b;
  if (b == v)
    return a;
  return nullptr;
}

// The kernel's list may hold empty or repeated entries; each edge is kept once, in the order of
// first appearance.
std::vector<Edge *>
red_vt_edges(Vertex *v)
{
  int n = 0;
  red_g_nev(v, &n);
  std::vector<Edge *> out(static_cast<size_t>(std::max(n, 0)), nullptr);
  if (n > 0)
    red_g_evlist(v, out.data(), n);
  std::vector<Edge *> unique;
  for (Edge *e : out)
    if (e && std::find(unique.begin(), unique.end(), e) == unique.end())
      unique.push_back(e);
  return unique;
}

std::vector<Face *>
red_vt_faces(Vertex *v)
{
  std::vector<Face *> out;
  for (Edge *e : red_vt_edges(v))
    for (Face *f : red_edge_faces(e))
      if (std::find(out.begin(), out.end(), f) == out.end())
        out.push_back(f);
  return out;
}

std::vector<Face *>
red_edge_faces(Edge *e)
{
  const int n = red_g_nfe_unique(e);
  std::vector<Face *> out(static_cast<size_t>(std::max(n, 0)), nullptr);
  if (n > 0)
    red_g_f_on_e(e, out.data(), n);
  std::vector<Face *> unique;
  for (Face *f : out)
    if (f && std::find(unique.begin(), unique.end(), f) == unique.end())
      unique.push_back(f);
  return unique;
}

namespace {
const Egeomdesc_attr *
edesc(Edge *e)
{
  return e && e->a_ptr ? reinterpret_cast<const Egeomdesc_attr *>(
                             sas_edge(GET_E_GEOMDESC, sa(e->a_ptr), 0, 0, 0))
                       : nullptr;
}
} // namespace

// Uses the length function of the edge's geometry when there is one. Otherwise the result is the
// straight distance between the end vertices, which is shorter than a curved edge.
float
red_edge_length(Edge *e)
{
  const Egeomdesc_attr *d = edesc(e);
  if (d && d->len_func)
    return d->len_func(reinterpret_cast<Edge_attrib *>(e->a_ptr));
  Vertex *a = nullptr, *b = nullptr;
  red_edge_ends(e, &a, &b);
  const GeoPoint p = red_vt_xyz(a), q = red_vt_xyz(b);
  return std::sqrt((p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y) +
                   (p.z - q.z) * (p.z - q.z));
}

// Unit direction of the edge as it arrives at v, taken from a nearby point on the edge. Without
// such a point the other end stands in, which gives the chord. If both points coincide the result
// is the zero vector.
GeoPoint
red_edge_dir(Edge *e, Vertex *v)
{
  GeoPoint near{0, 0, 0};
  const GeoPoint at = red_vt_xyz(v);
  if (!red_chk_GetClosePtCoords(e, v, &near))
    near = red_vt_xyz(red_other_end(e, v));
  GeoPoint d{at.x - near.x, at.y - near.y, at.z - near.z};
  const float len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  if (len > 0) {
    d.x /= len;
    d.y /= len;
    d.z /= len;
  }
  return d;
}

int
red_straight(const GeoPoint &d1, const GeoPoint &d2, float angle)
{
  // Both directions point towards the shared vertex, so a straight run gives a dot product near
  // -1; the absolute value turns this into an angle near 0. For a dot of -0.99 the angle is about
  // 0.14 radians, inside a ten-degree limit of 0.175.
  const float dot = std::fabs(d1.x * d2.x + d1.y * d2.y + d1.z * d2.z);
  // Rounding can push the dot product just above 1, where acos gives NaN and the comparison would
  // fail for perfectly aligned edges.
  return std::acos(std::min(dot, 1.0f)) <= angle ? 1 : 0;
}

OdcObject
red_face_obj(Face *f)
{
  return f ? get_obj(FACE, f) : 0;
}

void
red_set_face_obj(Face *f, OdcObject obj)
{
  if (f)
    set_obj(FACE, f, obj);
}

int
GetEdgeZarObject(OdcObject model, Edge *edge, OdcObject *object)
{
  *object = 0;
  if (!edge || !edge->a_ptr)
    return 0;
  // An object stored on the edge is returned whatever model is passed; the model matters only for
  // the first search.
  if (const OdcObject o = get_obj(EDGE, edge)) {
    *object = o;
    return 1;
  }
  Vertex *v0 = nullptr, *v1 = nullptr;
  red_edge_ends(edge, &v0, &v1);
  const GeoPoint p0 = red_vt_xyz(v0), p1 = red_vt_xyz(v1);
  GeoPoint mid[3] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
  const Egeomdesc_attr *d = edesc(edge);
  // The point halfway along the curve tells apart curves that share both ends. When the geometry
  // cannot supply it, the average of the ends is used, which is exact for a line.
  if (!d || !d->subdvd_func ||
      !d->subdvd_func(reinterpret_cast<Edge_attrib *>(edge->a_ptr), 2, 0, 1.0f, mid))
    mid[0] = GeoPoint{(p0.x + p1.x) / 2, (p0.y + p1.y) / 2, (p0.z + p1.z) / 2};
  // The tolerance is a hundredth of the distance between the ends: for ends at (0,0,0) and
  // (10,0,0) it is 0.1 around the middle (5,0,0).
  float tol = std::sqrt((p1.x - p0.x) * (p1.x - p0.x) + (p1.y - p0.y) * (p1.y - p0.y) +
                        (p1.z - p0.z) * (p1.z - p0.z)) /
              100.0f;
  GeoCoord pts[3] = {mid[0], p0, p1};
  const auto curve =
      static_cast<OdcObject>(gobj_send(model, "findCurve", OdcPtrToArg(pts), OdcPtrToArg(&tol)));
  if (!curve)
    return 0;
  // Storing the curve makes later requests for this edge skip the search. A failed search stores
  // nothing and is repeated next time.
  set_obj(EDGE, edge, curve);
  *object = curve;
  return 1;
}

int
GetVertZarObject(OdcObject model, Vertex *vertex, OdcObject *object)
{
  *object = 0;
  if (!vertex || !vertex->a_ptr)
    return 0;
  if (const OdcObject o = get_obj(VERTEX, vertex)) {
    *object = o;
    return 1;
  }
  GeoCoord at = red_vt_xyz(vertex);
  // A fixed distance, as a vertex has no length to scale it by, unlike the edge search.
  float tol = 1e-5f;
  const auto point =
      static_cast<OdcObject>(gobj_send(model, "locatePoint", OdcPtrToArg(&at), OdcPtrToArg(&tol)));
  if (!point)
    return 0;
  set_obj(VERTEX, vertex, point);
  *object = point;
  return 1;
}

// Never less than 1, even for an empty model, so a caller may use it as a size or a divisor.
int
RED_PathFaceBound(void)
{
  return std::max(1, static_cast<int>(red_all_faces().size()));
}
