// The search for the element of a result mesh that holds, or lies closest to, a point.
#include "Elc/elc_int.h"
#include "Elc/elc_sup.h"
#include "Elc/mrp.h"
#include "Utl/kdtree.h"
#include "Utl/utl_mm.h"
#include "Utl/utl_state.h"

#include <vector>

// Candidates come from one of three sources, tried in order until one gives any: the crack
// elements of the requested flag, the kd-tree of the element boxes, a scan of every box. Each
// candidate's own closest-point operation then classifies the point, and one rule picks the
// answer among them in list order.

namespace {

struct ElcState {
  elcMateElemFunc mate_elems;
};

constinit ElcState state = {nullptr};

// One located candidate.
struct FndElem {
  float dist; // squared distance of the closest point to the query point
  int in_elem;
  GeoPoint clst;
  NatCoord clstNat;
  elcElemInfo elem;
  int elem_idx;
};

bool
in_box(const elcElemInfo &e, const GeoPoint &p, float tol)
{
  return e.min.x - tol <= p.x && p.x <= e.max.x + tol && e.min.y - tol <= p.y &&
         p.y <= e.max.y + tol && e.min.z - tol <= p.z && p.z <= e.max.z + tol;
}

// The index of the entry that carries number num; -1 when none does.
int
index_of(elcHandle *elc, int num, int entries)
{
  if (num >= 0 && num < entries && elc->elem_info[num].elem_num == num)
    return num;
  if (num - 1 >= 0 && num - 1 < entries && elc->elem_info[num - 1].elem_num == num)
    return num - 1;
  int idx;
  return mrpElemIndex(elc, num, &idx) ? idx : -1;
}

// Whether candidate a replaces the current choice c.
bool
replaces(const FndElem &c, const FndElem &a)
{
  if (!(c.dist >= a.dist))
    return false;
  switch (a.in_elem) {
  case 4:
  case 1:
    return true;
  case 2:
    return c.in_elem != 1 && c.in_elem != 4;
  case 3:
    return c.in_elem == 3;
  default:
    return false;
  }
}

float
sq_dist(const GeoPoint &a, const GeoPoint &b)
{
  const float d[3] = {a.x - b.x, a.y - b.y, a.z - b.z};
  return d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
}

// Line elements of a shell model, taken as straight lines with a little overshoot allowed at
// both ends; the nearest wins.
int
shell_fallback(const GeoPoint &q,
               elcHandle *elc,
               elcElemInfo *fnd_elem,
               int *fnd_indx,
               GeoPoint *clst,
               NatCoord *clstNat)
{
  const int entries = elc::elem_entries(elc), nodes = elc::node_entries(elc);
  int found = -1;
  float best = 0;
  GeoPoint best_pt{};
  float best_par = 0;
  for (int i = 0; i < entries; i++) {
    const elcElemInfo &e = elc->elem_info[i];
    if (e.elem_type != L2 || e.num_nodes < 2 || !e.connectivity)
      continue;
    const int a = e.connectivity[0], b = e.connectivity[1];
    if (a == b || a < 0 || b < 0 || a >= nodes || b >= nodes)
      continue;
    const GeoPoint p0{elc->node_info[a].coords.x, elc->node_info[a].coords.y,
                      elc->node_info[a].coords.z};
    const GeoPoint p1{elc->node_info[b].coords.x, elc->node_info[b].coords.y,
                      elc->node_info[b].coords.z};
    // Two nodes at one place make no line to project on.
    if (p0.x == p1.x && p0.y == p1.y && p0.z == p1.z)
      continue;
    GeoLine line;
    GeoGenLine(&p0, &p1, &line);
    GeoPoint pt;
    GeoPointPar par;
    GeoClstPtLine(&line, &q, &pt, &par);
    if (!(par >= -0.05f && par <= 1.05f))
      continue;
    const float d = GeoDist(&pt, &q);
    if (found < 0 || d < best) {
      found = i;
      best = d;
      best_pt = pt;
      best_par = par;
    }
  }
  if (found < 0)
    return 0;
  *fnd_elem = elc->elem_info[found];
  *fnd_indx = found;
  *clst = best_pt;
  *clstNat = {best_par, 0, 0};
  return 1;
}

} // namespace

void
elc_SetMateElemFunc(elcMateElemFunc func)
{
  state.mate_elems = func;
}

int
elc_find_element(GeoPoint query_pt,
                 elcHandle *elc,
                 elcElemInfo *fnd_elem,
                 int *fnd_indx,
                 GeoPoint *clst,
                 NatCoord *clstNat,
                 float *toler,
                 int crk_flag,
                 int search_flag)
{
  const int entries = elc::elem_entries(elc);
  if (entries < 1)
    return 0;
  const float tol = *toler;
  std::vector<int> list; // element numbers

  if (crk_flag >= 2 && crk_flag <= 4 && elc->crk_elems && elc->crk_elem_flags)
    for (int k = 0; k < elc->num_crk_elems; k++) {
      const int idx = elc->crk_elems[k];
      if (elc->crk_elem_flags[k] != crk_flag || idx < 0 || idx >= entries)
        continue;
      if (in_box(elc->elem_info[idx], query_pt, tol))
        list.push_back(elc->elem_info[idx].elem_num);
    }
  if (list.empty() && elc->kdtree_created == 1 && search_flag == 1) {
    int n = 0;
    KDTreeData *items = nullptr;
    float t = tol;
    kdtree_point_query(elc->kdtree, query_pt, &t, &n, &items);
    for (int i = 0; i < n; i++)
      list.push_back(items[i].id);
    if (items)
      utl_free(items);
  }
  if (list.empty())
    for (int i = 0; i < entries; i++)
      if (in_box(elc->elem_info[i], query_pt, tol))
        list.push_back(elc->elem_info[i].elem_num);

  std::vector<FndElem> cands;
  for (int num : list) {
    int idx = index_of(elc, num, entries);
    if (idx < 0)
      return 0;
    elcElemInfo elem = elc->elem_info[idx];
    if (elem.elem_type == NO_ELEMENT)
      continue;
    if (crk_flag == 2) {
      elcElemInfo mate{};
      int mate_idx = 0;
      if (!state.mate_elems || state.mate_elems(&elem, &idx, &mate, &mate_idx) != 1)
        continue;
      if (idx < 0 || idx >= entries)
        continue;
    }
    if (elem.elem_type <= NO_ELEMENT || elem.elem_type >= 20 ||
        !elem_class[elem.elem_type].point_in_element)
      continue;
    const ElementClass &cls = elem_class[elem.elem_type];
    GeoPoint pt;
    NatCoord nat;
    const int status = cls.point_in_element(elc, idx, query_pt, &pt, &nat);
    if (status < 1)
      continue;
    const int in_elem = status <= 2 ? cls.nat_coord_inside(nat.r, nat.s, nat.t) : status;
    cands.push_back({sq_dist(pt, query_pt), in_elem, pt, nat, elem, idx});
  }

  if (cands.empty()) {
    if (utl_state(TST_SHELL_TOPOLOGY, 0, 0) == 1)
      return shell_fallback(query_pt, elc, fnd_elem, fnd_indx, clst, clstNat);
    return 0;
  }
  size_t pick = 0;
  for (size_t i = 1; i < cands.size(); i++)
    if (replaces(cands[pick], cands[i])) {
      pick = i;
      if (cands[i].in_elem == 4 && cands[i].dist == 0)
        break;
    }
  const FndElem &c = cands[pick];
  *fnd_elem = c.elem;
  *fnd_indx = c.elem_idx;
  *clst = c.clst;
  *clstNat = c.clstNat;
  return 1;
}
