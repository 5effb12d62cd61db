// Gluing carried down the levels, the inverse of tearing: each level first glues the pair's
// children on the level below, then its own pair, and links its survivor to the surviving
// child. The survivor's crack mate and side are cleared before it is linked, so that the link
// requests are not repeated onto a mate that the glue has just destroyed.

#include "Red/red_gluehier.h"

#include "Red/red_adj.h"
#include "Red/red_genops_int.h"
#include "Red/red_glue.h"
#include "Red/red_hedit_int.h"
#include "Red/red_locate.h"
#include "Sas/sas_fraccode.h"
#include "Utl/utl_mm.h"

#include <cstddef>

namespace {

template <class T>
char *
ptr(T *x)
{
  return reinterpret_cast<char *>(x);
}

void
plain(Vertex *v)
{
  sas_RemoveMateVt(v);
  sas_SetDSvt(v, sNot);
}
void
plain(Edge *e)
{
  sas_RemoveMateEdge(e);
  sas_SetDSedge(e, sNot);
}
void
plain(Face *f)
{
  sas_RemoveMateFace(f);
  sas_SetDSface(f, sNot);
}

// The survivor of a kernel glue by its kill flag.
template <class T>
T *
survivor(int flag, T *a, T *b)
{
  return flag == 1 ? b : a;
}

// After red_glue_face the survivor's first use lies in the far shell, so this gives the region
// beyond the removed face, not the one that was destroyed.
Region *
region_of_reference_side(Face *f)
{
  Faceuse *fu = f ? f->ffu_ptr : nullptr;
  return fu && fu->fus_ptr ? fu->fus_ptr->sr_ptr : nullptr;
}

void
store_box(Region *r)
{
  float box[6];
  red_chk_bndbox(r, box);
  sas_region(SET_REGION_BOX, go_arg(r->a_ptr), go_arg(box), 0, 0);
}

// Recurses to MSH before touching its own pair, so a call at GEO glues in the order MSH, SDV, SRG,
// SDM, GEO. Unlike the kernel glue, it reads *flag afterwards, so flag must not be null. Only the
// success path selects lv again; after a 0 a lower level may be current.
int
glue_v(int lv, Vertex *v1, Vertex *v2, int *flag)
{
  Vertex *c1 = nullptr, *c2 = nullptr;
  int k = 0;
  if (lv < MSH) {
    rh_level(lv);
    c1 = rh_child(lv, VERTEX, v1);
    c2 = rh_child(lv, VERTEX, v2);
    if (!c1 || !c2 || !glue_v(lv + 1, c1, c2, &k))
      return 0;
  }
  // The recursion has left another level's model current, so lv is selected again before the
  // kernel works on it.
  rh_level(lv);
  if (!red_glue_vertex(v1, v2, flag))
    return 0;
  Vertex *s = survivor(*flag, v1, v2);
  plain(s);
  // The child pair has been merged as well, and k tells which of the two is left; linking to the
  // other would tie s to a destroyed vertex.
  if (lv < MSH)
    red_lvl_link_pair(static_cast<Hchy_level>(lv), VERTEX, ptr(s), ptr(survivor(k, c1, c2)));
  rh_level(lv);
  return 1;
}

// Follows glue_v, with the two faces taken down the levels beside the edges, since each level's
// kernel glue needs its own pair. Both flag and new_r must be non-null.
int
glue_e(int lv, Edge *e1, Edge *e2, Face *f1, Face *f2, Region **new_r, int *flag)
{
  Edge *c1 = nullptr, *c2 = nullptr;
  Region *c_new = nullptr;
  int k = 0;
  if (lv < MSH) {
    rh_level(lv);
    c1 = rh_child(lv, EDGE, e1);
    c2 = rh_child(lv, EDGE, e2);
    Face *g1 = rh_child(lv, FACE, f1), *g2 = rh_child(lv, FACE, f2);
    if (!c1 || !c2 || !g1 || !g2 || !glue_e(lv + 1, c1, c2, g1, g2, &c_new, &k))
      return 0;
  }
  rh_level(lv);
  Region *made = nullptr;
  if (!red_glue_edge(e1, e2, f1, f2, &made, flag))
    return 0;
  Edge *s = survivor(*flag, e1, e2);
  plain(s);
  if (lv < MSH)
    red_lvl_link_pair(static_cast<Hchy_level>(lv), EDGE, ptr(s), ptr(survivor(k, c1, c2)));
  // A region split off above MSH is recorded here only if the level below split off one too,
  // because it needs that child to link to. *new_r still reports the region when there is no such
  // child.
  if (made && (lv == MSH || c_new)) {
    sas_region(rh_make_request(lv, REGION), go_arg(made->a_ptr), 0, 0, 0);
    store_box(made);
    if (lv < MSH)
      red_lvl_link_pair(static_cast<Hchy_level>(lv), REGION, ptr(made), ptr(c_new));
  }
  if (lv < MSH)
    red_set_regbndbox(static_cast<Hchy_level>(lv));
  *new_r = made;
  rh_level(lv);
  return 1;
}

// Vertices and edges must already be glued on every level involved, as the kernel refuses faces
// whose loops do not share their edges. *r receives the region on the survivor's first side, and
// the level above links its own region to it.
int
glue_f(int lv, Face *f1, Face *f2, Region **r, int *flag)
{
  Face *c1 = nullptr, *c2 = nullptr;
  Region *c_r = nullptr;
  int k = 0;
  if (lv < MSH) {
    rh_level(lv);
    c1 = rh_child(lv, FACE, f1);
    c2 = rh_child(lv, FACE, f2);
    if (!c1 || !c2 || !glue_f(lv + 1, c1, c2, &c_r, &k))
      return 0;
  }
  rh_level(lv);
  if (!red_glue_face(f1, f2, flag))
    return 0;
  Face *s = survivor(*flag, f1, f2);
  plain(s);
  if (lv < MSH)
    red_lvl_link_pair(static_cast<Hchy_level>(lv), FACE, ptr(s), ptr(survivor(k, c1, c2)));
  Region *here = region_of_reference_side(s);
  if (here) {
    if (lv < MSH && c_r)
      red_lvl_link_pair(static_cast<Hchy_level>(lv), REGION, ptr(here), ptr(c_r));
    // The box is computed again after the region next to it has been merged away.
    store_box(here);
  }
  *r = here;
  rh_level(lv);
  return 1;
}

// Only the vertex and edge forms have a body, so a call with faces would not link.
template <class T> bool branched(T *a, T *b);
template <>
bool
branched(Vertex *a, Vertex *b)
{
  return sas_VtHasBranchMate(a) || sas_VtHasBranchMate(b);
}
template <>
bool
branched(Edge *a, Edge *b)
{
  return sas_EdgeHasBranchMate(a) || sas_EdgeHasBranchMate(b);
}

// Returns the number of edges and hands the caller a list to release with utl_free. With no loop,
// no edges or no memory the answer is 0 and *out stays null.
std::size_t
first_loop_edges(Face *f, Edge ***out)
{
  *out = nullptr;
  Loop *l = nullptr;
  red_g_lf(f, FIRST, &l);
  int n = 0;
  if (!l)
    return 0;
  red_g_nel(l, &n);
  if (n <= 0)
    return 0;
  Edge **list = static_cast<Edge **>(utl_calloc(static_cast<std::size_t>(n), sizeof(Edge *)));
  if (!list)
    return 0;
  Edge *e = nullptr;
  for (int i = 0; i < n; i++) {
    red_g_el(l, i == 0 ? FIRST : NEXT, &e);
    list[i] = e;
  }
  *out = list;
  return static_cast<std::size_t>(n);
}

} // namespace

int
red_glue_gv(Vertex *v1, Vertex *v2)
{
  if (!v1 || !v2 || branched(v1, v2))
    return 0;
  int flag = 0;
  return glue_v(GEO, v1, v2, &flag);
}

// The level entries start the recursion below GEO, leaving the GEO model unglued, and do not test
// for branch rings as red_glue_gv does. red_glue_hmv starts at MSH and so has no children to glue.
int
red_glue_hdv(Vertex *v1, Vertex *v2, int *flag)
{
  return glue_v(SDM, v1, v2, flag);
}
int
red_glue_hsv(Vertex *v1, Vertex *v2, int *flag)
{
  return glue_v(SRG, v1, v2, flag);
}
int
red_glue_hvv(Vertex *v1, Vertex *v2, int *flag)
{
  return glue_v(SDV, v1, v2, flag);
}
int
red_glue_hmv(Vertex *v1, Vertex *v2, int *flag)
{
  return glue_v(MSH, v1, v2, flag);
}

// The region made at GEO is not passed on; a caller that needs it has to look it up in the model.
int
red_glue_ge(Edge *e1, Edge *e2, Face *f1, Face *f2)
{
  if (!e1 || !e2 || !f1 || !f2 || branched(e1, e2))
    return 0;
  Region *made = nullptr;
  int flag = 0;
  return glue_e(GEO, e1, e2, f1, f2, &made, &flag);
}

int
red_glue_hde(Edge *e1, Edge *e2, Face *f1, Face *f2, Region **new_r, int *flag)
{
  return glue_e(SDM, e1, e2, f1, f2, new_r, flag);
}
int
red_glue_hse(Edge *e1, Edge *e2, Face *f1, Face *f2, Region **new_r, int *flag)
{
  return glue_e(SRG, e1, e2, f1, f2, new_r, flag);
}
int
red_glue_hve(Edge *e1, Edge *e2, Face *f1, Face *f2, Region **new_r, int *flag)
{
  return glue_e(SDV, e1, e2, f1, f2, new_r, flag);
}
int
red_glue_hme(Edge *e1, Edge *e2, Face *f1, Face *f2, Region **new_r, int *flag)
{
  return glue_e(MSH, e1, e2, f1, f2, new_r, flag);
}

int
red_glue_gf(Face *f1, Face *f2)
{
  // There is no branch-ring test here, unlike for vertices and edges.
  if (!f1 || !f2)
    return 0;
  Region *r = nullptr;
  int flag = 0;
  return glue_f(GEO, f1, f2, &r, &flag);
}

int
red_glue_hdf(Face *f1, Face *f2, Region **r, int *flag)
{
  return glue_f(SDM, f1, f2, r, flag);
}
int
red_glue_hsf(Face *f1, Face *f2, Region **r, int *flag)
{
  return glue_f(SRG, f1, f2, r, flag);
}
int
red_glue_hvf(Face *f1, Face *f2, Region **r, int *flag)
{
  return glue_f(SDV, f1, f2, r, flag);
}
int
red_glue_hmf(Face *f1, Face *f2, Region **r, int *flag)
{
  return glue_f(MSH, f1, f2, r, flag);
}

// Counts the edges that are not shared: two triangles with two edges in common give 1, and with
// all three in common 0. The order matters when the loops differ in length, as only f2's edges are
// counted.
int
red_NumComEdgesOnFaces(Face *f1, Face *f2)
{
  Edge **a = nullptr, **b = nullptr;
  const std::size_t na = first_loop_edges(f1, &a), nb = first_loop_edges(f2, &b);
  int n = 0;
  for (std::size_t j = 0; j < nb; j++) {
    bool in_f1 = false;
    for (std::size_t i = 0; i < na && !in_f1; i++)
      in_f1 = a[i] == b[j];
    n += !in_f1;
  }
  utl_free(a);
  utl_free(b);
  return n;
}

// Finds the crack face across which e1 and e2 are to be glued. It gathers the distinct main-side
// faces of obj around e1, picks one by comparing it with its mate, and leaves the gluing to
// red_glue_ge.
int
red_glue_crkedge(OdcObject obj, Edge *e1, Edge *e2)
{
  if (!e1 || !e2)
    return 0;
  red_setmodel(GEO_MODEL);
  int cap = 10, n = 0;
  Face **kept = static_cast<Face **>(utl_calloc(static_cast<std::size_t>(cap), sizeof(Face *)));
  if (!kept)
    return 0;
  int n_eu = 0;
  red_g_neue(e1, &n_eu);
  Edgeuse *eu = nullptr;
  for (int i = 0; i < n_eu; i++) {
    red_g_eue(e1, i == 0 ? FIRST : NEXT, &eu);
    if (!eu || eu->upptr != LOOPUSE)
      continue;
    Face *f = eu->up.eulu_ptr->lufu_ptr->fuf_ptr;
    if (!sas_FaceIsPartOfCrkObj(f, obj) || sas_GetDSface(f) != sMain)
      continue;
    // A face has a use on each of its two sides at the edge, so it is met at least twice and must
    // be kept once.
    bool listed = false;
    for (int j = 0; j < n && !listed; j++)
      listed = kept[j] == f;
    if (listed)
      continue;
    // The list grows in steps of ten: the eleventh distinct face raises the capacity from 10 to
    // 20.
    if (n == cap) {
      void *more = utl_realloc(kept, static_cast<std::size_t>(cap + 10) * sizeof(Face *));
      if (!more) {
        utl_free(kept);
        return 0;
      }
      kept = static_cast<Face **>(more);
      cap += 10;
    }
    kept[n++] = f;
  }
  if (n == 0) {
    utl_free(kept);
    return 0;
  }
  // The last face found is the fallback. A mate with exactly one edge of its own is preferred: for
  // a triangle, two sides are glued already and this edge closes the third.
  Face *f = kept[n - 1];
  for (int j = 0; j < n; j++) {
    Face *m = sas_GetMateFace(kept[j]);
    if (m && red_NumComEdgesOnFaces(kept[j], m) == 1) {
      f = kept[j];
      break;
    }
  }
  utl_free(kept);
  // If the chosen face has no mate, red_glue_ge receives null and answers 0.
  return red_glue_ge(e1, e2, f, sas_GetMateFace(f));
}
