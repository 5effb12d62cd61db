// The modeler's checks of picked edge lists: one continuous chain or closed loop, the region
// the edges lie in, the corners of a new patch and whether a patch kind fits its edges.

#include "Red/red_chk.h"

#include "Err/err_pckg.h"
#include "Red/red_adj.h"
#include "Red/red_query_int.h"
#include "Sas/sas_sgquery.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

void
info(const char *mnemonic)
{
  err_assert_error(ERR_INFORMATION, mnemonic, nullptr, ERR_NO_PARAM);
}

// A vertex of the chain with the (at most two) list edges met at it.
struct ChainVert {
  Vertex *v;
  // e0 is set when a vertex is first met and e1 at its second edge, so a null e1 in the finished
  // table marks an end of an open chain.
  Edge *e0, *e1;
};

ChainVert *
find(std::vector<ChainVert> &table, const Vertex *v)
{
  for (ChainVert &c : table)
    if (c.v == v)
      return &c;
  return nullptr;
}

bool
has_end(Edge *e, const Vertex *v)
{
  Vertex *p = nullptr, *q = nullptr;
  red_g_ve(e, &p, &q);
  return p == v || q == v;
}

// v must be an end of e, which is not tested: for a vertex off the edge the first end comes back.
// An edge that starts and ends at v gives v itself.
Vertex *
other_end(Edge *e, const Vertex *v)
{
  Vertex *p = nullptr, *q = nullptr;
  red_g_ve(e, &p, &q);
  return p == v ? q : p;
}

Region *
fu_region(const Faceuse *fu)
{
  return fu && fu->fus_ptr ? fu->fus_ptr->sr_ptr : nullptr;
}

// Whether the edge lies in the region: a wire edge of one of its shells, or an edge with a use
// in a loop of a face use of one of its shells.
bool
in_region(Edge *e, const Region *r)
{
  if (!e || !e->eeu_ptr || !r)
    return false;
  // The first use decides the kind: one hanging from a shell is a wire edge, which lies in that
  // shell's region alone. A face edge can border several regions, so its uses are searched below.
  if (e->eeu_ptr->upptr == SHELL)
    return e->eeu_ptr->up.eus_ptr && e->eeu_ptr->up.eus_ptr->sr_ptr == r;
  int count = 0;
  red_g_neue(e, &count);
  Edgeuse *eu = nullptr;
  red_g_eue(e, FIRST, &eu);
  for (int i = 0; i < count && eu; i++) {
    if (fu_region(rq_eu_fu(eu)) == r)
      return true;
    red_g_eue(e, NEXT, &eu);
  }
  return false;
}

bool
is_wire(const Edge *e)
{
  return e && e->eeu_ptr && e->eeu_ptr->upptr == SHELL;
}

} // namespace

int
red_chk_continchain(int n, Edge **e_list, Vertex **v_begin, Vertex **v_end)
{
  if (n < 1 || !e_list)
    return 0;
  std::vector<ChainVert> table;
  // Each edge adds at most two vertices, so this capacity spares the table any reallocation while
  // it fills.
  table.reserve(2 * static_cast<size_t>(n));
  for (int i = 0; i < n; i++) {
    if (!e_list[i])
      return 0;
    Vertex *ends[2] = {nullptr, nullptr};
    red_g_ve(e_list[i], &ends[0], &ends[1]);
    for (Vertex *v : ends) {
      ChainVert *c = find(table, v);
      // A second edge still fits in e1; a third means the chain branches here. A single edge from
      // a vertex back to itself fills both slots and later passes as a closed loop of one.
      if (c && c->e1) {
        info("CROSS_EDGE_CHAIN");
        return 0;
      }
      if (c)
        c->e1 = e_list[i];
      else
        table.push_back({v, e_list[i], nullptr});
    }
  }
  const int nv = static_cast<int>(table.size());
  // A connected chain of n edges has at most n + 1 vertices. Two edges that do not touch have 4,
  // more than 3, and are refused here.
  if (nv > n + 1) {
    info("DISCONT_CRKE_CHAIN");
    return 0;
  }
  Vertex *vb = nullptr, *ve = nullptr;
  Edge *first = e_list[0];
  int status;
  // With n + 1 vertices and at most two edges at each, the 2n edge ends leave exactly two vertices
  // with one edge: 3 edges have 6 ends over 4 vertices. The first of these in table order becomes
  // the start.
  if (nv == n + 1) {
    const ChainVert *b = nullptr, *e = nullptr;
    for (const ChainVert &c : table)
      if (!c.e1) {
        if (!b)
          b = &c;
        else if (!e)
          e = &c;
      }
    if (!b || !e) {
      info("DISCONT_CRKE_CHAIN");
      return 0;
    }
    vb = b->v;
    ve = e->v;
    first = b->e0;
    status = 1;
  } else {
    // n vertices with at most two edges each: every vertex has two, so the list is one or
    // more cycles. Only one cycle through all n edges is a closed chain.
    Vertex *v2 = nullptr;
    // The closed walk keeps the caller's first edge in front and runs it from its first vertex to
    // its second.
    red_g_ve(first, &vb, &v2);
    ve = vb;
    status = -1;
  }

  std::vector<Edge *> order{first};
  Vertex *at = other_end(first, vb);
  Edge *prev = first;
  while (at != ve && static_cast<int>(order.size()) < n) {
    const ChainVert *c = find(table, at);
    // Of the two edges at the vertex, the one not just walked leads on. Comparing edges rather
    // than far vertices keeps two edges that join the same pair of vertices apart.
    Edge *next = c ? (c->e0 == prev ? c->e1 : c->e0) : nullptr;
    if (!next)
      break;
    order.push_back(next);
    at = other_end(next, at);
    prev = next;
  }
  // The counts alone cannot tell one chain from several pieces. Two separate triangles give 6
  // edges and 6 vertices, but the walk is back at its start after 3 edges, so the list is refused.
  if (at != ve || static_cast<int>(order.size()) != n) {
    info(status == -1 ? "CROSS_EDGE_CHAIN" : "DISCONT_CRKE_CHAIN");
    return 0;
  }
  // Nothing of the caller's is written before this point, which is why a refusal leaves the list
  // and both vertices as they were.
  for (int i = 0; i < n; i++)
    e_list[i] = order[static_cast<size_t>(i)];
  *v_begin = vb;
  *v_end = ve;
  return status;
}

int
red_chk_face_edges(int n, EdgeData *edge_data, Vertex **v_begin, Vertex **v_end)
{
  if (n < 1 || !edge_data)
    return 0;
  // The check runs on a copy because red_chk_continchain also reorders an open chain, which is
  // refused here; edge_data must stay in its old order then. The two end vertices are already set
  // in that case.
  std::vector<Edge *> list(static_cast<size_t>(n));
  for (int i = 0; i < n; i++)
    list[static_cast<size_t>(i)] = edge_data[i].edge;
  const int status = red_chk_continchain(n, list.data(), v_begin, v_end);
  if (status == 0) {
    puts(" Chain is discontinuous or crosses itself. ");
    return 0;
  }
  if (status == 1) {
    puts(" Edges do not form a closed loop. ");
    return 0;
  }
  for (int i = 0; i < n; i++)
    edge_data[i].edge = list[static_cast<size_t>(i)];
  return 1;
}

int
red_chk_reg_edges(int n, EdgeData *edge_data, Region **region)
{
  if (n < 1 || !edge_data || !region)
    return 0;
  if (*region) {
    for (int i = 0; i < n; i++)
      if (!in_region(edge_data[i].edge, *region)) {
        puts(" Edge not found in specified region. ");
        return 0;
      }
    return 1;
  }
  // The first wire edge settles the region, since it lies in just one. Every edge of the list,
  // face edges included, must then touch that region.
  for (int i = 0; i < n; i++) {
    Edge *e = edge_data[i].edge;
    if (!is_wire(e))
      continue;
    // If the wire edge's shell is not set, the candidate is null; in_region then answers false for
    // it and the list is refused.
    Region *candidate = e->eeu_ptr->up.eus_ptr ? e->eeu_ptr->up.eus_ptr->sr_ptr : nullptr;
    for (int k = 0; k < n; k++)
      if (!in_region(edge_data[k].edge, candidate)) {
        puts(" Edge not found in same region as other wire-frame edge. ");
        return 0;
      }
    *region = candidate;
    return 1;
  }
  int n_reg = 0;
  Region *only = nullptr;
  // Without a wire edge the list does not name a region, so one is taken only when the model
  // leaves no choice: exactly one besides the first.
  red_chk_num_regions(&n_reg, &only);
  if (n_reg != 1) {
    puts("Multiple regions in the model and no wireframe");
    puts("edges specified; please Specify a Region.");
    return 0;
  }
  *region = only;
  return 1;
}

int
red_chk_GetClosePtCoords(Edge *e, Vertex *vt, GeoPoint *pt)
{
  float lo = 0.0f, hi = 0.0f;
  if (!e || !pt || !segEdgeParBox(e, &lo, &hi))
    return 0;
  if (hi < lo)
    std::swap(lo, hi);
  // near lies one hundredth of the range in from the low end. For a range of 0 to 2 it is 0.02,
  // and the matching point at the high end is 1.98.
  const float len = hi - lo, near = lo + len / 100.0f;
  GeoPoint at = rq_xyz(vt);
  GeoPointPar t = lo;
  // When vt's own parameter cannot be found, the other end is located instead and vt is put at the
  // opposite end of the range. If that fails too, vt counts as the high end.
  if (segClstParToPt(e, &at, &t) != sgTrue) {
    GeoPoint far = rq_xyz(other_end(e, vt));
    GeoPointPar t_other = lo;
    if (segClstParToPt(e, &far, &t_other) != sgTrue)
      t_other = lo;
    t = t_other <= near ? hi : lo;
  }
  GeoPointPar s = near >= t ? near : hi - len / 100.0f;
  segPtAtPar(e, &s, pt);
  return 1;
}

int
red_chk_corners(int n, EdgeData *edge_data, VtData *vt_data, int *n_corners, Vertex *v_begin)
{
  if (n < 1 || !edge_data || !vt_data || !n_corners)
    return 0;
  std::vector<Vertex *> chain;
  // The edges must already be in loop order from v_begin, as red_chk_face_edges leaves them; an
  // edge that does not continue from the last vertex is refused.
  Vertex *at = v_begin;
  for (int i = 0; i < n; i++) {
    Edge *e = edge_data[i].edge;
    if (!e || !has_end(e, at)) {
      puts(" Vertex list not consistent in red_chk_corners. ");
      return 0;
    }
    chain.push_back(at);
    at = other_end(e, at);
  }
  if (n == 3 || n == 4) {
    for (int i = 0; i < n; i++)
      vt_data[i].vt = chain[static_cast<size_t>(i)];
    *n_corners = n;
    return 1;
  }
  // *n_corners is input as well as output: 3 or 4 says that vt_data already holds picked corners,
  // which only need sorting. For the chain A B C D E, the corners D, A, C become A, C, D.
  const int given = *n_corners;
  if (given == 3 || given == 4) {
    std::vector<Vertex *> ordered;
    for (Vertex *v : chain) {
      if (static_cast<int>(ordered.size()) == given)
        break;
      for (int k = 0; k < given; k++)
        if (vt_data[k].vt == v) {
          ordered.push_back(v);
          break;
        }
    }
    for (size_t k = 0; k < ordered.size(); k++)
      vt_data[k].vt = ordered[k];
    return 1;
  }
  if (n < 4)
    return 0;
  std::vector<float> angles(static_cast<size_t>(n));
  for (int i = 0; i < n; i++) {
    Vertex *v = chain[static_cast<size_t>(i)];
    Edge *two[2] = {nullptr, nullptr};
    int found = 0;
    for (int j = 0; j < n && found < 2; j++)
      if (has_end(edge_data[j].edge, v))
        two[found++] = edge_data[j].edge;
    if (found < 2)
      return 0;
    // The angle is measured to points close to the vertex, not to the far ends, so that it follows
    // curved edges as they leave the corner.
    GeoPoint p0, p1;
    if (!red_chk_GetClosePtCoords(two[0], v, &p0) || !red_chk_GetClosePtCoords(two[1], v, &p1))
      return 0;
    const GeoPoint pivot = rq_xyz(v);
    float saved = 0.0f;
    // The sample points can lie very near the pivot, so the angle is taken with a tiny tolerance.
    // The tolerance is a shared setting: it must be put back before anything else runs.
    GeoGetTolerance(&saved);
    GeoSetTolerance(1e-30f);
    angles[static_cast<size_t>(i)] = GeoAngPtAboutPt(&pivot, &p0, &p1);
    GeoSetTolerance(saved);
  }
  // Each round takes the smallest angle and overwrites it with 360 so that the next finds another.
  // Angles 170, 90, 95, 178, 88, 91 give the slots 4, 1, 5, 2.
  int slots[4];
  for (int &slot : slots) {
    float smallest = 0.0f;
    GetSmallestAngle(angles.data(), n, &smallest, &slot);
    angles[static_cast<size_t>(slot)] = 360.0f;
  }
  // The corners must follow the loop, not their sharpness: slots 4, 1, 5, 2 become 1, 2, 4, 5.
  std::sort(slots, slots + 4, [](int x, int y) { return CompareSlots(&x, &y) < 0; });
  for (int k = 0; k < 4; k++)
    vt_data[k].vt = chain[static_cast<size_t>(slots[k])];
  *n_corners = 4;
  return 1;
}

int
red_chk_patch(int n_edges, EdgeData *edge_data, int n_corners, int *face_type)
{
  auto refuse = [](const char *why) {
    puts(why);
    return 0;
  };
  switch (*face_type) {
  // A kind left open is settled here and written back: three edges with three corners give 2, four
  // or more edges with four corners give 1. Six edges with four corners therefore become a
  // B-spline patch.
  case -1:
    if (n_edges == 3 && n_corners == 3)
      *face_type = 2;
    else if (n_edges >= 4 && n_corners == 4)
      *face_type = 1;
    else
      return refuse("Invalid number of edges or corners defined.");
    return 1;
  case 0:
    if (n_edges != 3 && n_edges != 4)
      return refuse("Planes can have 3 or 4 edges.");
    for (int i = 0; i < n_edges; i++) {
      Edge *e = edge_data[i].edge;
      // An edge without a geometry record cannot be shown to be straight and is refused. sas_edge
      // hands the type back as a pointer, hence the cast of the constant.
      if (!e || !e->a_ptr ||
          sas_edge(GET_E_GEOTYPE, rq_arg(e->a_ptr), 0, 0, 0) != reinterpret_cast<char *>(LINE_EDGE))
        return refuse("Planes can only have straight line edges.");
    }
    return 1;
  case 1:
    return n_corners == 4 ? 1 : refuse("B_spline patches must have 4 corners defined.");
  case 2:
    return n_corners == 3 && n_edges == 3
               ? 1
               : refuse("Bezier patches must have 3 edges and corners defined.");
  default:
    return 1;
  }
}
