// Chains of crack edges on the current level: checks of edge lists that are to become a crack
// mouth or front, their coding, walks of an existing mouth or front from any of its edges to
// both ends, and the counts of a crack's edges and tips.

#include "Err/err_pckg.h"
#include "Red/red_adj.h"
#include "Red/red_chk.h"
#include "Red/red_crk.h"
#include "Red/red_genops_int.h"
#include "Red/red_hedit_int.h"
#include "Red/red_inq.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_fraccode.h"
#include "Utl/utl_mm.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

constexpr int kWalkMax = 1 << 20;
constexpr int kMouthCode = 2; // eOpenBdry / vOpenBdry, side byte 0
constexpr int kFrontCode = 3; // eFrntBdry / vFrntBdry, side byte 0

void
info(const char *mnemonic)
{
  err_assert_error(ERR_INFORMATION, mnemonic, nullptr, ERR_NO_PARAM);
}

int
edge_code(Edge *e)
{
  if (!e || !e->a_ptr)
    return 0;
  return static_cast<int>(
      reinterpret_cast<intptr_t>(sas_edge(GET_FRAC_CODE, go_arg(e->a_ptr), 0, 0, 0)));
}

void
set_edge_code(Edge *e, int code)
{
  if (e && e->a_ptr)
    sas_edge(SET_FRAC_CODE, go_arg(e->a_ptr), code, 0, 0);
}

void
set_vertex_code(Vertex *v, int code)
{
  if (v && v->a_ptr)
    sas_vertex(SET_FRAC_CODE, go_arg(v->a_ptr), code, 0, 0);
}

bool
is_mouth_edge(Edge *e)
{
  return (edge_code(e) & 0xff) == kMouthCode;
}

bool
is_front_edge(Edge *e)
{
  return edge_code(e) == kFrontCode;
}

int
next_chain_edge(Edge *e, Vertex *v, Edge **e_next, Vertex **v_next, bool (*test)(Edge *))
{
  const std::vector<Edge *> at = rh_edges_at(v);
  if (sas_VtIsTip(v)) {
    for (Edge *x : at)
      if (x != e && test(x))
        return 0;
    return -1;
  }
  Edge *found = nullptr;
  for (Edge *x : at) {
    if (x == e || !test(x))
      continue;
    if (found)
      return 0;
    found = x;
  }
  if (found) {
    *e_next = found;
    *v_next = rh_other_end(found, v);
  }
  return 1;
}

// The ends of a chain check: whether a list passed and how it closed.
enum class Walk { Tip, Back, Cross, DeadEnd };

// From edge e, leaving vertex from, along the chain until a tip (Tip, *last the last edge and
// *at the tip), the start edge again (Back), a crossing or branch (Cross) or a vertex with no
// further chain edge that is no tip (DeadEnd). Visited edges are appended to out when given.
Walk
walk(Edge *e,
     Vertex *from,
     Edge *stop_at,
     int (*next)(Edge *, Vertex *, Edge **, Vertex **),
     Edge **last,
     Vertex **at,
     std::vector<Edge *> *out)
{
  Edge *cur = e;
  Vertex *v = rh_other_end(e, from);
  if (out)
    out->push_back(cur);
  for (int k = 0; k < kWalkMax; k++) {
    Edge *nx = nullptr;
    Vertex *vn = nullptr;
    const int r = next(cur, v, &nx, &vn);
    if (r == 0)
      return Walk::Cross;
    if (r == -1) {
      *last = cur;
      *at = v;
      return Walk::Tip;
    }
    if (!nx)
      return Walk::DeadEnd;
    if (nx == stop_at) {
      *last = cur;
      *at = v;
      return Walk::Back;
    }
    cur = nx;
    v = vn;
    if (out)
      out->push_back(cur);
  }
  return Walk::Cross;
}

// The walked chain handed to the caller in an array of the program allocator.
int
hand_out(const std::vector<Edge *> &list,
         Vertex *vb,
         Vertex *ve,
         int *n,
         Edge ***e_list,
         Vertex **v_begin,
         Vertex **v_end)
{
  auto *p = static_cast<Edge **>(utl_calloc(list.size() > 0 ? list.size() : 1, sizeof(Edge *)));
  if (!p)
    return 0;
  for (std::size_t i = 0; i < list.size(); i++)
    p[i] = list[i];
  *n = static_cast<int>(list.size());
  *e_list = p;
  *v_begin = vb;
  *v_end = ve;
  return 1;
}

template <class T>
std::vector<T *>
ring(T *first, T *(*step)(T *))
{
  std::vector<T *> out;
  for (T *x = first; x && static_cast<int>(out.size()) < kWalkMax;) {
    out.push_back(x);
    x = step(x);
    if (x == first)
      break;
  }
  return out;
}

std::vector<Edge *>
model_edges(void)
{
  Model *m = nullptr;
  red_getcurrmodel(&m);
  return ring<Edge>(m ? m->me_ptr : nullptr, [](Edge *e) { return e->e_next; });
}

std::vector<Vertex *>
model_vertices(void)
{
  Model *m = nullptr;
  red_getcurrmodel(&m);
  return ring<Vertex>(m ? m->mv_ptr : nullptr, [](Vertex *v) { return v->v_next; });
}

std::vector<Vertex *>
tips_of(OdcObject crk)
{
  std::vector<Vertex *> out;
  for (Vertex *v : model_vertices())
    if (sas_VtIsTip(v) && sas_VtIsPartOfCrkObj(v, crk))
      out.push_back(v);
  return out;
}

// Orders the list and checks it is one chain: 1 open, -1 closed, 0 refused (reported).
int
ordered_chain(int n, Edge **e_list, Vertex **vb, Vertex **ve)
{
  return red_chk_continchain(n, e_list, vb, ve);
}

} // namespace

// ---- Checks and coding ----

int
red_chk_crkedge(int n, Edge **e_list, Vertex **v_list, Vertex **v_begin, Vertex **v_end)
{
  Vertex *vb = nullptr, *ve = nullptr;
  const int r = ordered_chain(n, e_list, &vb, &ve);
  if (r == 0)
    return 0;
  if (r == -1) {
    info("LOOP_CRKEDGE_CHAIN");
    return 0;
  }
  *v_begin = vb;
  *v_end = ve;
  Shell *s1 = nullptr, *s2 = nullptr;
  return red_i_manifechain(n, e_list, vb, ve, v_list, OUTSIDE, &s1, &s2);
}

int
red_chk_crkedgeloop(
    int n, Edge **e_list, Vertex **v_list, Vertex **v_begin, Vertex **v_end, int *loop_state)
{
  Vertex *vb = nullptr, *ve = nullptr;
  const int r = ordered_chain(n, e_list, &vb, &ve);
  if (r == 0)
    return 0;
  *loop_state = r == -1 ? 2 : 1;
  *v_begin = vb;
  *v_end = ve;
  Shell *s1 = nullptr, *s2 = nullptr;
  return red_i_closed_manifechain(loop_state, n, e_list, vb, ve, v_list, OUTSIDE, &s1, &s2);
}

int
red_set_crkedge(int n, Edge **e_list)
{
  Vertex *vb = nullptr, *ve = nullptr;
  const int r = ordered_chain(n, e_list, &vb, &ve);
  if (r == 0)
    return 0;
  if (r == -1) {
    info("LOOP_CRKEDGE_CHAIN");
    return 0;
  }
  for (int i = 0; i < n; i++) {
    set_edge_code(e_list[i], kMouthCode);
    Vertex *a = nullptr, *b = nullptr;
    red_g_ve(e_list[i], &a, &b);
    for (Vertex *v : {a, b}) {
      if (v == vb || v == ve)
        sas_SetDCvt(v, vMixedBdry);
      else
        set_vertex_code(v, kMouthCode);
    }
  }
  return 1;
}

int
red_set_crkfront(int n, Edge **e_list)
{
  Vertex *vb = nullptr, *ve = nullptr;
  const int r = ordered_chain(n, e_list, &vb, &ve);
  if (r == 0)
    return 0;
  for (int i = 0; i < n; i++) {
    set_edge_code(e_list[i], kFrontCode);
    Vertex *a = nullptr, *b = nullptr;
    red_g_ve(e_list[i], &a, &b);
    for (Vertex *v : {a, b}) {
      if (r == 1 && (v == vb || v == ve))
        sas_SetDCvt(v, vMixedBdry);
      else
        set_vertex_code(v, kFrontCode);
    }
  }
  return 1;
}

// ---- Walks ----

int
red_g_nextcrke(Edge *e, Vertex *v, Edge **e_next, Vertex **v_next)
{
  return next_chain_edge(e, v, e_next, v_next, is_mouth_edge);
}

int
red_g_nextfrne(Edge *e, Vertex *v, Edge **e_next, Vertex **v_next)
{
  return next_chain_edge(e, v, e_next, v_next, is_front_edge);
}

int
red_get_crkedge(Edge *e, int *n, Edge ***e_list, Vertex **v_begin, Vertex **v_end)
{
  if (!is_mouth_edge(e)) {
    info("NOT_A_CRK_EDGE");
    return 0;
  }
  Vertex *v1 = nullptr, *v2 = nullptr;
  red_g_ve(e, &v1, &v2);
  Edge *first = nullptr;
  Vertex *vb = nullptr;
  // Towards the first vertex: leave from the second.
  Walk w = walk(e, v2, e, red_g_nextcrke, &first, &vb, nullptr);
  if (w == Walk::Tip) {
    std::vector<Edge *> list;
    Edge *last = nullptr;
    Vertex *ve = nullptr;
    w = walk(first, vb, nullptr, red_g_nextcrke, &last, &ve, &list);
    if (w == Walk::Tip)
      return hand_out(list, vb, ve, n, e_list, v_begin, v_end);
  }
  // A mouth that ends at a vertex that is no tip would be walked back over itself to the
  // start edge: it is refused as the closed chain such a walk finds.
  info(w == Walk::Cross ? "CROSS_EDGE_CHAIN" : "LOOP_CRKEDGE_CHAIN");
  return 0;
}

int
red_get_crkfront(
    Edge *e, int *n, Edge ***e_list, Vertex **v_begin, Vertex **v_end, int *closed_chain)
{
  if (!is_front_edge(e)) {
    info("NOT_A_CRK_FRONT");
    return 0;
  }
  Vertex *v1 = nullptr, *v2 = nullptr;
  red_g_ve(e, &v1, &v2);
  Edge *first = nullptr;
  Vertex *vb = nullptr;
  Walk w = walk(e, v2, e, red_g_nextfrne, &first, &vb, nullptr);
  int closed = 0;
  if (w == Walk::Back) {
    closed = 1;
    first = e;
    vb = v1;
  } else if (w != Walk::Tip) {
    // A front ending at a vertex that is no tip is no front line.
    info(w == Walk::Cross ? "CROSS_EDGE_CHAIN" : "NOT_A_CRK_FRONT");
    return 0;
  }
  std::vector<Edge *> list;
  Edge *last = nullptr;
  Vertex *ve = nullptr;
  w = walk(first, vb, first, red_g_nextfrne, &last, &ve, &list);
  if ((closed && w != Walk::Back) || (!closed && w != Walk::Tip)) {
    info(w == Walk::Cross ? "CROSS_EDGE_CHAIN" : "NOT_A_CRK_FRONT");
    return 0;
  }
  if (!hand_out(list, vb, ve, n, e_list, v_begin, v_end))
    return 0;
  *closed_chain = closed;
  return 1;
}

// ---- Counts ----

int
red_NumCrackEdges(OdcObject crk, int *n)
{
  int count = 0;
  for (Edge *e : model_edges())
    count += sas_EdgeIsPartOfCrkObj(e, crk) && sas_GetDSedge(e) == sMain;
  *n = count;
  return 1;
}

int
red_NumCrackTips(OdcObject crk, int *n)
{
  *n = static_cast<int>(tips_of(crk).size());
  return 1;
}

void
red_GetTipVertices(OdcObject crk, Vertex **v_begin, Vertex **v_end)
{
  const std::vector<Vertex *> tips = tips_of(crk);
  *v_begin = tips.size() > 0 ? tips[0] : nullptr;
  *v_end = tips.size() > 1 ? tips[1] : nullptr;
}
