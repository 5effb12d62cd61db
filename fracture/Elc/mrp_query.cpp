// Value queries on a result mesh at points: the element found, its values interpolated.
#include "Elc/elc_int.h"
#include "Elc/elc_sup.h"
#include "Elc/mrp.h"

#include <cmath>

// Value queries at points. Their work arrays hold 20 element nodes and 15 values; a mesh or an
// element beyond that is refused with a message rather than written past the arrays.

namespace {

constexpr int kMaxQueryNodes = 20;
constexpr int kMaxQueryValues = 15;

// One search, then the interpolation of the values of the element found.
int
query_once(
    elcHandle *mrp, GeoPoint pt, float *tol, float *fval, int crk_flag, int search_flag, bool retry)
{
  if (!mrp)
    return 0;
  const int fvn = mrp->num_fvs_per_node > 0 ? mrp->num_fvs_per_node : 0;
  const int fve = mrp->num_fvs_per_elem > 0 ? mrp->num_fvs_per_elem : 0;
  // Both kinds of value share one row per element node, so their sum is limited: 9 node values and
  // 7 element values are already refused.
  if (fvn + fve > kMaxQueryValues)
    return mrpError("mrpQuery", "more than 15 values per node");
  elcElemInfo elem;
  int idx;
  GeoPoint clst;
  NatCoord nat;
  int found = elc_find_element(pt, mrp, &elem, &idx, &clst, &nat, tol, crk_flag, search_flag);
  // The retry widens the box with a local copy, so *tol stays unchanged: 0.01 is searched again
  // with 0.1, first through the kd-tree and, if that fails, through the plain search.
  if (!found && retry && search_flag == 1) {
    float wide = 10.0f * *tol;
    found = elc_find_element(pt, mrp, &elem, &idx, &clst, &nat, &wide, crk_flag, 1);
    if (!found)
      found = elc_find_element(pt, mrp, &elem, &idx, &clst, &nat, &wide, crk_flag, 0);
  }
  if (!found)
    return 0;
  if (elem.num_nodes > kMaxQueryNodes)
    return mrpError("mrpQuery", "element of more than 20 nodes");
  const ElementClass &cls = elem_class[elem.elem_type];
  double shape[kMaxQueryNodes] = {};
  cls.shape_func(nat.r, nat.s, nat.t, shape);
  // elc_Interpolate takes rows of 25 columns. Node values fill columns 0 to fvn - 1 and element
  // values follow; with fvn 3 the element value k = 2 stands in column 5. A missing value stays 0
  // and enters the sum as 0.
  double rows[kMaxQueryNodes][25] = {};
  const elcElemResp *er = fve > 0 && mrp->elem_resp ? &mrp->elem_resp[idx] : nullptr;
  for (int i = 0; i < elem.num_nodes; i++) {
    // Indexes the node tables directly, so the connectivity must hold node indices, not the node
    // numbers a raw read leaves.
    const int nd = elem.connectivity[i];
    if (fvn > 0 && mrp->node_resp && mrp->node_resp[nd].resp_value)
      for (int k = 0; k < fvn; k++)
        rows[i][k] = mrp->node_resp[nd].resp_value[k];
    if (er && er->resp_value && i < er->num_nodes && er->resp_value[i])
      for (int k = 0; k < fve; k++)
        rows[i][fvn + k] = er->resp_value[i][k];
  }
  double value[25];
  elc_Interpolate(elem.num_nodes, rows, shape, fvn + fve, value);
  // fval is written only here, after a successful search; it needs room for fvn + fve floats.
  for (int k = 0; k < fvn + fve; k++)
    fval[k] = static_cast<float>(value[k]);
  return 1;
}

} // namespace

int
mrpQuery(elcHandle *mrp, GeoPoint pt, float *tol, float *fval, int crk_flag, int search_flag)
{
  return query_once(mrp, pt, tol, fval, crk_flag, search_flag, true);
}

int
mrpQueryBasic(elcHandle *mrp, GeoPoint pt, float *tol, float *fval, int crk_flag, int search_flag)
{
  return query_once(mrp, pt, tol, fval, crk_flag, search_flag, false);
}

int
mrpCloseNodeDisp(
    elcHandle *mrp, GeoPoint pt, float *tol, double *fval, int crk_flag, int search_flag)
{
  if (!mrp || !mrp->node_resp)
    return 0;
  elcElemInfo elem;
  int idx;
  GeoPoint clst;
  NatCoord nat;
  if (!elc_find_element(pt, mrp, &elem, &idx, &clst, &nat, tol, crk_flag, search_flag))
    return 0;
  for (int i = 0; i < elem.num_nodes; i++) {
    const int nd = elem.connectivity[i];
    const Elc3DVect &c = mrp->node_info[nd].coords;
    const double d = std::sqrt((c.x - pt.x) * (c.x - pt.x) + (c.y - pt.y) * (c.y - pt.y) +
                               (c.z - pt.z) * (c.z - pt.z));
    if (d <= *tol) {
      int real;
      mrpNodeDisp(mrp, nd, fval, &real);
      // A result of 0 can also mean that a node was found whose values are not real responses;
      // fval has been filled in that case.
      return real;
    }
  }
  return 0;
}
