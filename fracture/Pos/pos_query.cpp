// Responses over the analysis model and the post-processing queries at points and nodes.
#include "Pos/pos_query.h"

#include "Ait/ait.h"
#include "CrkObj/crk_basis.h"
#include "Elc/elc_sup.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Pos/pos.h"
#include "Pos/pos_int.h"
#include "Pos/pos_sup.h"
#include "Red/red_defs.h"
#include "Sas/sas_config.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_sgquery.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

// Limits of one element's table: 20 node rows of 25 values. The 25 must match the column count of
// node_values in pos_GetElemNodeResp.
constexpr int kMaxRows = 20;
constexpr int kMaxValues = 25;

struct QueryState {
  lstHandle about_node;    ///< elements about a node, kept for the life of the program
  lstHandle about_node_ly; ///< the same on the node's layer
};
// Both lists are created on first use, then cleared and refilled by each averaging query, so those
// queries are not reentrant.
QueryState state = {nullptr, nullptr};

int
valid_entry(const elcHandle *elc, int num, int count)
{
  return elc && num >= 1 && num <= count;
}

// Shape functions of elem at nat into shape; 0 without a class.
int
shape_at(const elcElemInfo &elem, const NatCoord &nat, double *shape)
{
  if (elem.elem_type <= NO_ELEMENT || elem.elem_type >= 20 ||
      !elem_class[elem.elem_type].shape_func)
    return 0;
  for (int i = 0; i < kMaxRows; i++)
    shape[i] = 0.0;
  return elem_class[elem.elem_type].shape_func(nat.r, nat.s, nat.t, shape);
}

// Interpolated values of elem at nat: nn node and ne element-node values, n_out of them
// written to val (the rest of the 25 zero).
int
interp(elcElemInfo &elem, const NatCoord &nat, int nn, int ne, int n_out, float *val)
{
  double shape[kMaxRows], rows[kMaxRows][kMaxValues] = {}, out[kMaxValues] = {};
  int n_nodes = 0;
  // Column order is fixed here: node values fill columns 0 to nn - 1, element-node values nn to nn
  // + ne - 1. Later columns stay zero from the initialiser.
  if (!shape_at(elem, nat, shape) || pos_GetElemNodeResp(&elem, &n_nodes, rows, nn, ne) != 1)
    return 0;
  elc_Interpolate(n_nodes, rows, shape, n_out, out);
  // Only the first n_out floats of val are written, so a caller that reads further slots must
  // clear val itself.
  for (int j = 0; j < n_out; j++)
    val[j] = static_cast<float>(out[j]);
  return 1;
}

// Natural coordinates of the point of elem (entry idx) closest to pt, by the element's class:
// on the surface of a line or surface element, inside a solid.
int
natural_at(const elcElemInfo &elem, int idx, GeoPoint pt, NatCoord *nat)
{
  if (elem.elem_type <= NO_ELEMENT || elem.elem_type >= 20 ||
      !elem_class[elem.elem_type].point_in_element)
    return 0;
  GeoPoint clst;
  return elem_class[elem.elem_type].point_in_element(aitElc, idx, pt, &clst, nat) >= 1;
}

void
copy_codes(int row, int n, int *codes)
{
  for (int j = 0; j < n; j++)
    codes[j] = posRespData[row].resp_code[j];
}

float
search_tol()
{
  return aitElc->tol > 0.0f ? aitElc->tol : 0.01f;
}

int
locate(GeoPoint pt, elcElemInfo *elem, int *idx, NatCoord *nat)
{
  if (!aitElc)
    return 0;
  float tol = search_tol();
  GeoPoint clst;
  return elc_find_element(pt, aitElc, elem, idx, &clst, nat, &tol, 0, 0);
}

// Finds the element at pt, switches to the requested side of a crack pair, then interpolates. When
// no element is found it returns 0 before val or codes is touched.
int
interp_bem_fem(int type, GeoPoint pt, float *val, int *codes, int crk_flag)
{
  elcElemInfo elem;
  int idx = 0;
  NatCoord nat;
  if (!locate(pt, &elem, &idx, &nat))
    return 0;
  // The pair query rewrites its arguments; they are kept when there is no pair.
  elcElemInfo main_e = elem, mate{};
  int main_i = idx, mate_i = 0;
  if (AitGetMateElements(&main_e, &main_i, &mate, &mate_i) == 1) {
    // Only crk_flag 2 selects the mate; any other value gives the main side, whichever of the two
    // the search hit.
    elem = crk_flag == 2 ? mate : main_e;
    idx = crk_flag == 2 ? mate_i : main_i;
  }
  // The coordinates from the search belong to the element it hit. The chosen side may be another
  // element with its own node order, so they are worked out again.
  if (!natural_at(elem, idx, pt, &nat))
    return 0;
  for (int j = 0; j < kMaxValues; j++)
    val[j] = 0.0f;
  if (type == 0) {
    // Of the 25 outputs only 21 have a source (3 + 18). Slot 20 is then replaced by the
    // displacement length and slots 22 to 24 by the coordinates of pt.
    if (!interp(elem, nat, 3, 18, 25, val))
      return 0;
    pos_DispSum(val, &val[20]);
    val[22] = pt.x;
    val[23] = pt.y;
    val[24] = pt.z;
    copy_codes(0, 22, codes);
    codes[22] = X_COORD;
    codes[23] = Y_COORD;
    codes[24] = Z_COORD;
    return 1;
  }
  if (!interp(elem, nat, 18, 0, 18, val))
    return 0;
  pos_DispSum(val, &val[16]);
  copy_codes(1, 18, codes);
  return 1;
}

// Locates an element at pt, then moves to its child on the layer and interpolates there. The
// outputs are cleared before the search, so a point without an element leaves zeros in val.
int
interp_shell(int type, int layer, GeoPoint pt, float *val, int *codes)
{
  const int n_out = type == 2 ? 20 : 12;
  for (int j = 0; j < n_out; j++)
    val[j] = 0.0f;
  elcElemInfo elem;
  int idx = 0;
  NatCoord nat;
  if (!locate(pt, &elem, &idx, &nat))
    return 0;
  aitElem child = 0;
  if (AitGetChildElemOnLayer(elem.elem_num, layer, &child) != 1 ||
      !valid_entry(aitElc, child, aitElc->num_elems))
    return 0;
  elcElemInfo celem = aitElc->elem_info[child];
  if (type == 2) {
    // nat was found on the located element and is reused on the child, which relies on both being
    // parametrised alike.
    if (!interp(celem, nat, 6, 9, 20, val))
      return 0;
    // Slots 15 to 18 receive the four fibre stresses. They are cleared first because
    // pos_TopBottomStress writes nothing for an element without shell properties; slot 19 stays 0.
    for (int j = 15; j < 20; j++)
      val[j] = 0.0f;
    pos_TopBottomStress(child, &val[6], &val[15]);
    copy_codes(2, 20, codes);
    return 1;
  }
  if (!interp(celem, nat, 12, 0, 12, val))
    return 0;
  copy_codes(3, 12, codes);
  return 1;
}

int
mate_crack_face(int elem)
{
  Face *f = AitGetElemParentFace(elem);
  return f && sas_FaceIsPartOfCrk(f) ? 1 : 0;
}

int
list_elem(lstHandle list, lstPos pos)
{
  lstPtr data = nullptr;
  lstRETRIEVE(list, pos, &data);
  int e = 0;
  if (data)
    std::memcpy(&e, data, sizeof e);
  return e;
}

} // namespace

// Table rows are consecutive but analysis type 3 is not accepted, so type 4 uses row 3.
int
pos_type_row(int anal_type)
{
  switch (anal_type) {
  case 0:
  case 1:
  case 2:
    return anal_type;
  case 4:
    return 3;
  default:
    return -1;
  }
}

// Returns the analysis type, not a table row: type 4 comes back as 4 and must go through
// pos_type_row before it indexes posRespData.
int
pos_valid_type()
{
  if (gbl_vldrcurr(TST_AIT_VALID, 0, 0) != 1 || !aitElc)
    return -1;
  int type = -1;
  gbl_vldrcurr(GET_ANALTYPE, reinterpret_cast<intptr_t>(&type), 0);
  return pos_type_row(type) < 0 ? -1 : type;
}

// ---- Values derived over the analysis model ----

void
pos_TopBottomStress(int el, const float *fval, float *pstr)
{
  float t = 0, ecc = 0;
  int mat = 0, conn = 0, geom = 0;
  if (AitGetGeomProps(el, &t, &ecc, &mat, &conn, &geom) != 1)
    return;
  float e = 0.0f;
  if (AitElemEccentOpt(el))
    AitElemRelativeEccent(el, &e);
  // Each direction adds membrane stress n / t and bending stress 6m / t^2, after moving the moment
  // by the offset e. With t = 2, n = 8, moment 5 and e = 0.5, m_eff is 5 - 4 = 1, giving 4 + 1.5 =
  // 5.5 on top and 2.5 at the bottom.
  for (int q = 0; q < 2; q++) {
    const float n = fval[q], m_eff = fval[q + 3] - fval[q] * e;
    pstr[2 * q] = n / t + 6.0f * m_eff / (t * t);
    pstr[2 * q + 1] = n / t - 6.0f * m_eff / (t * t);
  }
}

int
pos_ComputeTopBottomStress()
{
  elcHandle *elc = aitElc;
  if (!elc || !elc->elem_resp)
    return 0;
  for (int el = 1; el <= elc->num_elems; el++) {
    elc->elem_resp[el].real_resp = 1;
    for (int j = 0; j < elc->elem_info[el].num_nodes; j++) {
      float *v = nullptr;
      int *c = nullptr;
      const int st = AitGetElemResponse(el, j, &v, &c);
      // A failing node stops the whole pass; elements handled before it keep their new fibre
      // stresses.
      if (st != 1)
        return st;
      float res[9] = {}, pstr[4] = {};
      // The distance from RES_NUU is the slot in res, so these codes must stay consecutive and in
      // the order pos_TopBottomStress reads: forces from 0, moments from 3.
      for (int k = 0; k < elc->num_fvs_per_elem; k++)
        if (c[k] >= RES_NUU && c[k] <= RES_QV)
          res[c[k] - RES_NUU] = v[k];
      pos_TopBottomStress(el, res, pstr);
      for (int k = 0; k < elc->num_fvs_per_elem; k++)
        if (c[k] >= SIGMA_UU_TOP && c[k] <= SIGMA_VV_BTM)
          v[k] = pstr[c[k] - SIGMA_UU_TOP];
    }
  }
  return 1;
}

void
pos_ComputeNormalTraction()
{
  elcHandle *elc = aitElc;
  if (!elc)
    return;
  for (int el = 1; el <= elc->num_elems; el++) {
    const elcElemInfo &e = elc->elem_info[el];
    for (int j = 0; j < e.num_nodes; j++) {
      float *v = nullptr;
      int *c = nullptr;
      if (AitGetElemResponse(el, j, &v, &c) != 1 || elc->num_fvs_per_elem < 3)
        continue;
      Ait3DVect n{};
      AitGetElemNormal(el, e.connectivity[j], &n);
      // Projects the first three values on the normal: (1, 2, 3) with normal (0, 0, 1) gives 3.
      for (int k = 0; k < elc->num_fvs_per_elem; k++)
        if (c[k] == TRACT_NORM)
          v[k] = v[0] * n.x + v[1] * n.y + v[2] * n.z;
    }
  }
}

void
pos_ComputeCOD()
{
  elcHandle *elc = aitElc;
  if (!elc)
    return;
  for (int el = 1; el <= elc->num_elems; el++) {
    elcElemInfo e = elc->elem_info[el];
    for (int j = 0; j < e.num_nodes; j++) {
      float *v = nullptr;
      int *c = nullptr;
      if (AitGetElemResponse(el, j, &v, &c) != 1)
        continue;
      const int nd = e.connectivity[j];
      if (!valid_entry(elc, nd, elc->num_nodes))
        continue;
      const Elc3DVect &x = elc->node_info[nd].coords;
      float cod = 0.0f;
      // Off a crack face the result is 0, so COD entries of ordinary elements are overwritten with
      // 0.
      pos_InterpCrkDispl(&e, el, GeoPoint{x.x, x.y, x.z}, &cod);
      for (int k = 0; k < elc->num_fvs_per_elem; k++)
        if (c[k] == COD)
          v[k] = cod;
    }
  }
}

// Takes the opening direction from the crack face, interpolates the displacement of each side at
// pt and projects the difference. Each early return leaves the 0 stored at the start.
void
pos_InterpCrkDispl(elcElemInfo *elem, int indx, GeoPoint pt, float *cod)
{
  *cod = 0.0f;
  Face *f = AitGetElemParentFace(elem->elem_num);
  if (!f || !f->a_ptr)
    return;
  // A crack on a symmetry plane has one side only, with no mate: it opens by its own motion.
  const bool symm = reinterpret_cast<intptr_t>(sas_face(
                        TST_SYMM_CRKSIDE, reinterpret_cast<intptr_t>(f->a_ptr), 0, 0, 0)) == 1;
  if (!symm && !sas_FaceHasMate(f))
    return;
  Face *side = f;
  // For a pair the direction comes from the main side, so asking from either face yields the same
  // sign.
  if (!symm && sas_GetDSface(f) != sMain) {
    Face *mate = sas_GetMateFace(f);
    if (!mate)
      return;
    side = mate;
  }
  sgCoordSys triad;
  if (!sgUnitTriadAtPt(side, &pt, &triad))
    return;
  // The triad's third axis goes in second place because both branches below read the opening along
  // the second axis, as e2 or loc.y.
  const LocBasis basis{triad.n2, triad.n3, triad.n1};
  elcElemInfo main_e = *elem, mate_e{};
  int main_i = indx, mate_i = 0;
  // The status is not needed: mate_i stays 0 when no mate is stored, and the test before the
  // second interpolation catches that.
  AitGetMateElements(&main_e, &main_i, &mate_e, &mate_i);
  auto displacement = [&](elcElemInfo &e, int idx, GeoPoint *u) {
    NatCoord nat;
    float val[kMaxValues] = {};
    if (!natural_at(e, idx, pt, &nat) || !interp(e, nat, 3, 0, 3, val))
      return 0;
    *u = GeoPoint{val[0], val[1], val[2]};
    return 1;
  };
  GeoPoint u_main, u_mate;
  if (!displacement(main_e, main_i, &u_main))
    return;
  // The mirrored half moves equally the other way, so the opening is twice this side's normal
  // motion: 0.003 gives 0.006.
  if (symm) {
    *cod = 2.0f * (u_main.x * basis.e2.x + u_main.y * basis.e2.y + u_main.z * basis.e2.z);
    return;
  }
  if (mate_i < 1 || !displacement(mate_e, mate_i, &u_mate))
    return;
  // Mate minus main: motions of 0.002 and -0.001 along the second axis give 0.003. Swapping the
  // operands would flip the sign.
  const GeoPoint d{u_mate.x - u_main.x, u_mate.y - u_main.y, u_mate.z - u_main.z};
  GeoPoint loc;
  Crk_RotToLocBasis(&basis, &d, &loc);
  *cod = loc.y;
}

// ---- Queries ----

int
pos_GetElemNodeResp(elcElemInfo *fnd_elem,
                    int *n_nodes,
                    double (*node_values)[25],
                    int num_node_resp,
                    int num_elem_resp)
{
  const int n = fnd_elem->num_nodes;
  if (n < 0 || n > kMaxRows || num_node_resp < 0 || num_elem_resp < 0 ||
      num_node_resp + num_elem_resp > kMaxValues)
    return 0;
  *n_nodes = n;
  for (int i = 0; i < n; i++) {
    // A table is queried only when values are wanted from it, so a zero count cannot fail on a
    // missing table. A failure midway leaves the earlier rows filled.
    if (num_node_resp > 0) {
      float *v = nullptr;
      int *c = nullptr;
      if (AitGetNodeResponse(fnd_elem->connectivity[i], &v, &c) != 1)
        return 0;
      for (int j = 0; j < num_node_resp; j++)
        node_values[i][j] = v[j];
    }
    if (num_elem_resp > 0) {
      float *v = nullptr;
      int *c = nullptr;
      if (AitGetElemResponse(fnd_elem->elem_num, i, &v, &c) != 1)
        return 0;
      for (int j = 0; j < num_elem_resp; j++)
        node_values[i][num_node_resp + j] = v[j];
    }
  }
  return 1;
}

// Joins stored values without interpolation: nn node values, then ne element-node values, then the
// derived slots. Slots of val beyond those keep what the caller put there.
int
pos_ExtractElemNdVal(int el, int nd, int el_nd, float *val, int *codes)
{
  const int type = pos_valid_type();
  if (type < 0)
    return 0;
  const int row = pos_type_row(type);
  const int nn = posNumNodeResp[row].num_resp, ne = posNumElemResp[row].num_resp;
  float *v = nullptr, *w = nullptr;
  int *c = nullptr;
  if (AitGetNodeResponse(nd, &v, &c) != 1)
    return 0;
  if (ne > 0 && AitGetElemResponse(el, el_nd, &w, &c) != 1)
    return 0;
  for (int j = 0; j < nn; j++)
    val[j] = v[j];
  for (int j = 0; j < ne; j++)
    val[nn + j] = w[j];
  const int n_out = posRespData[row].num_responses;
  if (type == 0)
    pos_DispSum(val, &val[20]);
  else if (type == 1)
    pos_DispSum(val, &val[16]);
  if (type == 0)
    val[21] = 0.0f;
  copy_codes(row, n_out, codes);
  return 1;
}

int
pos_InterpPtVal(int layer, GeoPoint pt, Face *, float *val, int *codes, int crk_flag)
{
  const int type = pos_valid_type();
  switch (type) {
  case 0:
  case 1:
    return interp_bem_fem(type, pt, val, codes, crk_flag);
  case 2:
  case 4:
    return interp_shell(type, layer, pt, val, codes);
  default:
    return 0;
  }
}

// Adds up the values of the elements that hold the node, then divides by their number. When one
// element's extraction fails, val is left with an undivided partial sum.
int
pos_avg_node(int node, int (*crack_face)(int elem), float *nd_loc, float *val, int *codes)
{
  const int type = pos_valid_type();
  if (type < 0 || !valid_entry(aitElc, node, aitElc->num_nodes))
    return 0;
  for (int j = 0; j < kMaxValues; j++)
    codes[j] = -1;
  Ait3DVect x{};
  AitGetCoord(node, &x);
  nd_loc[0] = x.x;
  nd_loc[1] = x.y;
  nd_loc[2] = x.z;
  if (!state.about_node)
    lstINIT(&state.about_node, sizeof(int));
  lstCLEAR(state.about_node);
  AitGetElemsAboutNode(node, state.about_node);
  int count = 0, crack = 0;
  for (lstPos p = lstFIRST(state.about_node); p != lstEND(state.about_node);
       p = lstNEXT(state.about_node, p)) {
    const int el = list_elem(state.about_node, p);
    // The list holds the elements of the faces around the node's vertex; on a layer stack an
    // eccentric neighbour is joined to another node of the stack and has no value here.
    const int el_nd = AitGetElemNodeNum(el, node);
    if (el_nd < 0)
      continue;
    float v[kMaxValues] = {};
    if (pos_ExtractElemNdVal(el, node, el_nd, v, codes) != 1)
      return 0;
    for (int j = 0; j < kMaxValues; j++)
      val[j] += v[j];
    count++;
    if (crack_face(el))
      crack++;
  }
  if (count == 0) {
    // No element holds the node: nothing to average, and zeros are no answer.
    for (int j = 0; j < kMaxValues; j++)
      val[j] = 0.0f;
    return 0;
  }
  // Elements off the crack carry a COD of 0 and would dilute the mean: with 0.004 on two
  // crack-face elements and 0 on two others, the sum 0.008 is divided by 2, not 4, and stays
  // 0.004.
  for (int j = 0; j < kMaxValues; j++)
    if (codes[j] == COD) {
      if (crack > 0)
        val[j] /= static_cast<float>(crack);
    } else {
      val[j] /= static_cast<float>(count);
    }
  return 1;
}

int
pos_AvgNodeData(Vertex *msh_vt, GeoPoint *nd_loc, int *ndnum, float *val, int *codes)
{
  if (!msh_vt)
    return 0;
  const int node = static_cast<int>(reinterpret_cast<intptr_t>(
      sas_msh_vertex(GET_NODE_NUM, reinterpret_cast<intptr_t>(msh_vt->a_ptr), 0, 0, 0)));
  *ndnum = node;
  float x[3] = {};
  const int ok = pos_avg_node(node, mate_crack_face, x, val, codes);
  *nd_loc = GeoPoint{x[0], x[1], x[2]};
  return ok;
}

int
pos_AvgNodeData_STAGS(
    Vertex *msh_vt, int layer, GeoPoint *nd_loc, int *ndnum, int *num_elem, float *val, int *codes)
{
  if (!msh_vt || pos_valid_type() < 0)
    return 0;
  const int base = static_cast<int>(reinterpret_cast<intptr_t>(
      sas_msh_vertex(GET_NODE_NUM, reinterpret_cast<intptr_t>(msh_vt->a_ptr), 0, 0, 0)));
  // A connected stack has a node of its own on each layer, but the rivet option marks all of
  // them but the last in eccentricity order: the layer's node is taken wherever the stack has
  // one, and an unconnected stack shares its single node among the layers.
  aitNode node = base;
  if (AitGetChildNodeOnLayer(base, layer, &node) != 1) {
    node = base;
    if (AitNodeRivetOpt(base))
      return 0;
  }
  *num_elem = 0;
  for (int j = 0; j < kMaxValues; j++)
    codes[j] = -1;
  *ndnum = node;
  Ait3DVect x{};
  AitGetDiscreteCoord(node, &x);
  *nd_loc = GeoPoint{x.x, x.y, x.z};
  if (!state.about_node_ly)
    lstINIT(&state.about_node_ly, sizeof(int));
  lstCLEAR(state.about_node_ly);
  // Elements are gathered about the stack's base node, while positions are looked up for the
  // layer's own node, so some of them may not hold it.
  AitGetElemsAboutNodeLy(base, state.about_node_ly);
  for (lstPos p = lstFIRST(state.about_node_ly); p != lstEND(state.about_node_ly);
       p = lstNEXT(state.about_node_ly, p)) {
    const int el = list_elem(state.about_node_ly, p);
    aitElem child = 0;
    const int pos = AitGetElemNodeNum(el, node);
    // An element belongs to the layer when it is its own child there; this drops elements of the
    // stack's other layers.
    if (AitGetChildElemOnLayer(el, layer, &child) != 1 || child != el || pos < 0)
      continue;
    float v[kMaxValues] = {};
    if (pos_ExtractElemNdVal(el, node, pos, v, codes) != 1)
      return 0;
    for (int j = 0; j < kMaxValues; j++)
      val[j] += v[j];
    (*num_elem)++;
  }
  // Without a matching element the function still returns 1 with val as passed in, so callers have
  // to look at *num_elem. COD gets no separate divisor here.
  if (*num_elem > 0)
    for (int j = 0; j < kMaxValues; j++)
      val[j] /= static_cast<float>(*num_elem);
  return 1;
}

// Goes from the picked face to its element and on to that element's child on layer, then reports
// the first node of the vertex's stack that the child holds.
int
pos_ElemNodeData(Face *msh_face,
                 Vertex *msh_vt,
                 int layer,
                 GeoPoint *nd_loc,
                 int *ndnum,
                 int *elnum,
                 float *val,
                 int *codes)
{
  if (!msh_face || !msh_vt || pos_valid_type() < 0)
    return 0;
  const int el = static_cast<int>(reinterpret_cast<intptr_t>(
      sas_msh_face(GET_BEMELEM_NUM, reinterpret_cast<intptr_t>(msh_face->a_ptr), 0, 0, 0)));
  const int nd = static_cast<int>(reinterpret_cast<intptr_t>(
      sas_msh_vertex(GET_NODE_NUM, reinterpret_cast<intptr_t>(msh_vt->a_ptr), 0, 0, 0)));
  aitElem child = 0;
  if (AitGetChildElemOnLayer(el, layer, &child) != 1)
    return 0;
  const int layers = AitGetNdNumLayers(nd);
  for (int ly = 0; ly < layers; ly++) {
    aitNode cnd = 0;
    if (AitGetChildNodeOnLayer(nd, ly, &cnd) != 1)
      continue;
    const int pos = AitGetElemNodeNum(child, cnd);
    if (pos == -1)
      continue;
    Ait3DVect x{};
    AitGetDiscreteCoord(cnd, &x);
    *nd_loc = GeoPoint{x.x, x.y, x.z};
    *ndnum = cnd;
    *elnum = child;
    return pos_ExtractElemNdVal(child, cnd, pos, val, codes);
  }
  return 0;
}

void
pos_MaxTension(int *node, int *elem, float *stress)
{
  *node = 0;
  *elem = 0;
  for (int j = 0; j < 6; j++)
    stress[j] = 0.0f;
  elcHandle *elc = aitElc;
  // Starting at 0 means that compression everywhere finds no place; the strict comparisons keep
  // the first of equal maxima.
  float max = 0.0f;
  int at_el = 0, at_pos = 0, at_nd = 0;
  if (elc) {
    for (int el = 1; el <= elc->num_elems; el++)
      for (int j = 0; j < elc->elem_info[el].num_nodes; j++) {
        float *v = nullptr;
        int *c = nullptr;
        if (AitGetElemResponse(el, j, &v, &c) != 1)
          break;
        for (int k = 0; k < elc->num_fvs_per_elem; k++)
          if (c[k] == SIGMA_1) {
            if (v[k] > max) {
              max = v[k];
              at_el = el;
              at_pos = j;
            }
            break;
          }
      }
    for (int nd = 1; nd <= elc->num_nodes; nd++) {
      float *v = nullptr;
      int *c = nullptr;
      // Ends the whole node scan, whereas a failure in the element scan skips only to the next
      // element.
      if (AitGetNodeResponse(nd, &v, &c) != 1)
        break;
      for (int k = 0; k < elc->num_fvs_per_node; k++)
        if (c[k] == SIGMA_1) {
          // max still holds the element result, so a node wins only by exceeding it; at_nd above 0
          // then means the maximum is a node value.
          if (v[k] > max) {
            max = v[k];
            at_nd = nd;
          }
          break;
        }
    }
  }
  if (!(max > 0.0f)) {
    std::printf("Maximum tension is 0.0\n");
    std::printf("Possibly no stress data available!\n");
    return;
  }
  float *v = nullptr;
  int *c = nullptr;
  if (at_nd > 0) {
    // Node records keep the six stresses in slots 6 to 11, hence at least 12 values; element-node
    // records keep them in 3 to 8, hence 9. A shorter record leaves the outputs at 0.
    if (AitGetNodeResponse(at_nd, &v, &c) != 1 || elc->num_fvs_per_node < 12)
      return;
    for (int j = 0; j < 6; j++)
      stress[j] = v[6 + j];
    *node = at_nd;
    return;
  }
  if (AitGetElemResponse(at_el, at_pos, &v, &c) != 1 || elc->num_fvs_per_elem < 9)
    return;
  // The position stored in *node counts from 0, so 0 is a valid answer here; *elem above 0 marks
  // this kind of result.
  for (int j = 0; j < 6; j++)
    stress[j] = v[3 + j];
  *elem = at_el;
  *node = at_pos;
}
