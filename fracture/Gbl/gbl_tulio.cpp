// The deck writer. Everything is validated and the code table built before the first record,
// so that a refused deck leaves the stream untouched.
#include "Gbl/gbl_tulio.h"

#include "Err/err_pckg.h"
#include "Gas/gas_bc.h"
#include "Gas/gas_cs.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Gbl/gbl_vldrio.h"
#include "Gbl/tul_stubs.h"
#include "Red/red_chk.h"
#include "Red/red_defs.h"
#include "Sas/sas_bem.h"
#include "Sas/sas_defs.h"
#include "Utl/lst.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mm.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

// Turns the mesh elements, materials and boundary conditions into TUL_cd_ records. gbl_output_tul
// opens the file and lends it to the record writer, and gbl_writetul checks the model and then
// emits the deck. In between, gbl_DefineTulCode fills a table indexed by node number, with entry 0
// unused, that holds prescribed values per node and flags per element about the node. It enters
// surfaces, then edges, then points, because the later passes decide by the flags already set.
// write_boundary_records reads the finished table through gbl_GetTulDispCode.
const int gbl_tul_stagger[4][8] = {
    {0, 1, 2}, {0, 1, 2, 3}, {0, 3, 1, 4, 2, 5}, {0, 4, 1, 5, 2, 6, 3, 7}};
// Reverses the direction round the element but keeps node 0 first, so each row is its own inverse.
const int gbl_tul_cw_from_ccw[4][8] = {
    {0, 2, 1}, {0, 3, 2, 1}, {0, 5, 4, 3, 2, 1}, {0, 7, 6, 5, 4, 3, 2, 1}};
// Must agree with the two tables above: entry k equals
// gbl_tul_stagger[kind][gbl_tul_cw_from_ccw[kind][k]]. For a six-node triangle, k = 1 is element
// node 5, which the stagger row puts at deck position 5.
const int gbl_tul_bc_order[4][8] = {
    {0, 2, 1}, {0, 3, 2, 1}, {0, 5, 2, 4, 1, 3}, {0, 7, 3, 6, 2, 5, 1, 4}};

namespace {

// Deck edge number of corner edge i, by edge-table row (0 triangles, 1 quadrilaterals).
constexpr int tul_edge_order[2][4] = {{1, 2, 3, 0}, {1, 2, 3, 4}};
// Element edge (0-based, interface corner order) of clockwise position k, by kind.
constexpr int cw_edge[4][8] = {
    {2, 1, 0}, {3, 2, 1, 0}, {2, 2, 1, 1, 0, 0}, {3, 3, 2, 2, 1, 1, 0, 0}};
// Kind 0 is the linear triangle, 1 the linear quadrilateral, and 2 and 3 their quadratic forms;
// the per-kind tables are indexed in this order.
constexpr int kind_nodes[4] = {3, 4, 6, 8};
constexpr int kind_corners[4] = {3, 4, 3, 4};

// The results of the condition getters are not tested, so a record they leave unfilled has to read
// as no condition at all.
void
clear_bc(aitBC *bc)
{
  bc->local = 0;
  for (int c = 0; c < 6; c++) {
    bc->force[c] = aitFalse;
    bc->non_zero[c] = aitFalse;
    bc->bc_val[c] = 0.0f;
  }
}

Ait3DVect
cross(const Ait3DVect &a, const Ait3DVect &b)
{
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// bc_val0 n + bc_val1 u + bc_val2 (n x u): a condition given in the element frame.
Ait3DVect
frame_vector(const aitBC &bc, const Ait3DVect &n, const Ait3DVect &u)
{
  const Ait3DVect v = cross(n, u);
  return {bc.bc_val[0] * n.x + bc.bc_val[1] * u.x + bc.bc_val[2] * v.x,
          bc.bc_val[0] * n.y + bc.bc_val[1] * u.y + bc.bc_val[2] * v.y,
          bc.bc_val[0] * n.z + bc.bc_val[1] * u.z + bc.bc_val[2] * v.z};
}

float
comp(const Ait3DVect &v, int i)
{
  return i == 0 ? v.x : i == 1 ? v.y : v.z;
}

// Null when the element is not listed at the node, which callers test for. The node must lie
// within the table, since it indexes it directly.
gblTulList *
entry_of(TulCodes *codes, aitNode node, aitElem el)
{
  TulCodes &c = codes[node];
  for (int i = 0; i < c.num_incid; i++)
    if (c.el_list[i].el == el)
      return &c.el_list[i];
  return nullptr;
}

// Region 0 on either side marks an outer face. A failed query counts as not outer, so such an
// element gets no conditions in the table's surface and edge passes.
bool
outer(aitElem el)
{
  int r1 = -1, r2 = -1;
  return AitGetFaceRegions(el, &r1, &r2) == 1 && (r1 == 0 || r2 == 0);
}

void
free_codes(TulCodes *codes, int num_nodes)
{
  if (!codes)
    return;
  // Runs to num_nodes inclusive, so it needs the count the table was allocated for. A partly
  // filled table can be passed too, because the zeroed allocation leaves the unreached lists null.
  for (int n = 0; n <= num_nodes; n++)
    if (codes[n].el_list)
      utl_free(codes[n].el_list);
  utl_free(codes);
}

struct Elem {
  int kind = 0;
  int cnt = 0;
  int conn[AIT_MAX_ELEM_NODES] = {};
};

// The element's kind and node list; false for another topology or node count.
bool
element_of(aitElem e, int quad_flag, Elem *el, bool report)
{
  AitCoreTopologyType type{};
  if (AitGetCoreTopology(e, &type) != 1 || (type != aitTRIANGLE && type != aitQUADRILATERAL)) {
    if (report)
      printf("Invalid mesh topology for Tul.\n");
    return false;
  }
  // A quadrilateral with quad_flag 1 gives 1 + 2 = 3 and must then have 8 nodes.
  el->kind = (type == aitTRIANGLE ? 0 : 1) + (quad_flag ? 2 : 0);
  if (AitGetConnectivity(e, &el->cnt, el->conn) != 1 || el->cnt != kind_nodes[el->kind]) {
    if (report)
      utl_echo_printf("Invalid number of nodes in element for Tul.\n");
    return false;
  }
  return true;
}

// Corner a, next corner b and mid-side node c (0 for linear elements) of corner edge j.
void
edge_nodes(const Elem &el, int j, aitNode *a, aitNode *b, aitNode *c)
{
  const int nc = kind_corners[el.kind];
  // Quadratic node lists alternate corner and mid-side nodes. Edge 2 of a six-node triangle has a
  // = conn[4], c = conn[5] and b = conn[6 % 6], the first corner again.
  if (el.kind >= 2) {
    *a = el.conn[2 * j];
    *c = el.conn[2 * j + 1];
    *b = el.conn[(2 * j + 2) % el.cnt];
  } else {
    *a = el.conn[j];
    *b = el.conn[(j + 1) % nc];
    *c = 0;
  }
}

int
num_nodes_of_model(void)
{
  int n = 0;
  AitGetNumNodes(&n);
  return n;
}

int
num_elems_of_model(void)
{
  int m = 0;
  AitGetNumElements(&m);
  return m;
}

// The boundary records of one outer element.
void
write_boundary_records(TulCodes *codes, aitElem e, const Elem &el, const int *cw_list)
{
  for (int k = 0; k < el.cnt; k++) {
    const aitNode m = cw_list[k];
    const aitNode next = cw_list[(k + 1) % el.cnt];
    const int p = gbl_tul_bc_order[el.kind][k];
    aitBC S, E, P;
    clear_bc(&S);
    clear_bc(&E);
    clear_bc(&P);
    AitGetSurfaceBC(e, m, &S);
    Ait3DVect n{}, u{};
    AitGetElemNormal(e, m, &n);
    AitGetElemUVec(e, &u);
    int kf[3] = {}, ke[3] = {}, kp[3] = {};
    AitFaceHasKinBC(e, kf);
    Ait3DVect t{S.bc_val[0], S.bc_val[1], S.bc_val[2]};
    // A local condition is given along the normal, the element's u vector and their cross product,
    // whereas the deck records are written per global axis.
    if (S.local) {
      bool traction = false, displacement = false;
      for (int c = 0; c < 3; c++) {
        traction = traction || (S.force[c] && S.non_zero[c]);
        displacement = displacement || (!S.force[c] && S.non_zero[c]);
      }
      if (traction) {
        // One local component can have parts along all three axes, hence all three are marked as
        // loaded. A normal traction of 10 on a normal of (0, 0.6, 0.8) becomes (0, 6, 8).
        t = frame_vector(S, n, u);
        for (int c = 0; c < 3; c++)
          S.force[c] = S.non_zero[c] = aitTrue;
      } else if (!S.force[0] && !S.non_zero[0]) {
        t = {0, 0, 0};
      } else if (displacement) {
        // Only the kinematic flags matter from here on: the displacement values written come from
        // the code table, not from t.
        t = frame_vector(S, n, u);
        kf[0] = kf[1] = kf[2] = 1;
        S.non_zero[0] = aitTrue;
      }
    }
    AitEdgeHasKinBC(e, cw_edge[el.kind][k], ke);
    AitPtHasKinBC(m, kp);
    AitGetEdgeBC(m, next, &E);
    AitGetPointBC(m, &P);
    // A kinematic condition of the face, edge or point wins over any load; among loads the point
    // comes before the edge and the edge before the surface. With none of them, the record is
    // still written, with code '4' and value 0.
    for (int i = 0; i < 3; i++) {
      char code = '4';
      float value = 0.0f;
      if (kf[i] || ke[i] || kp[i]) {
        gbl_GetTulDispCode(codes, e, m, i, &code, &value);
        if (code == '5')
          value = 0.0f;
      } else if (P.force[i] && P.non_zero[i]) {
        value = P.bc_val[i];
      } else if (E.force[i] && E.non_zero[i]) {
        value = E.bc_val[i];
      } else if (S.force[i] && S.non_zero[i]) {
        value = comp(t, i);
      }
      // The deck counts positions and directions from 1: the second clockwise node of a six-node
      // triangle has p = 5 and is written as position 6.
      TUL_cd_simple_bc(static_cast<int>(e), p + 1, i + 1, code, value);
    }
  }
}

} // namespace

void
gbl_tulio_ortho_compliance(gasMatProps mat, float s[6][6], float angles[3])
{
  for (int i = 0; i < 6; i++)
    for (int j = 0; j < 6; j++)
      s[i][j] = 0.0f;
  angles[0] = angles[1] = angles[2] = 0.0f;
  const mpHandle *h = mat.mp_handle;
  if (!h)
    return;
  // Rows 3, 4 and 5 are the 12, 23 and 31 shears, in that order. The Poisson terms are divided by
  // the modulus of their first index and mirrored, which keeps the matrix symmetric: E11 = 200 and
  // v12 = 0.25 give -0.00125 at both [0][1] and [1][0].
  s[0][0] = 1.0f / h->E11;
  s[1][1] = 1.0f / h->E22;
  s[2][2] = 1.0f / h->E33;
  s[0][1] = s[1][0] = -h->v12 / h->E11;
  s[0][2] = s[2][0] = -h->v13 / h->E11;
  s[1][2] = s[2][1] = -h->v23 / h->E22;
  s[3][3] = 1.0f / h->G12;
  s[4][4] = 1.0f / h->G23;
  s[5][5] = 1.0f / h->G31;
  gasCoordSys cs{};
  // The angles stay 0 when the material names no coordinate system or the system cannot be found.
  if (h->cs_num != 0 && gas_GetCS(h->cs_num, &cs) && cs.cs_handle)
    for (int k = 0; k < 3; k++)
      angles[k] = cs.cs_handle->rot[k];
}

int
gbl_GetTulElemTolerance(const int *conn, int num_nodes, double *tol)
{
  const bool quad = num_nodes == 6 || num_nodes == 8;
  const int nc = (num_nodes == 3 || num_nodes == 6) ? 3 : 4;
  const int n_max = num_nodes_of_model();
  Ait3DVect p[4];
  for (int i = 0; i < nc; i++) {
    // Only corners are measured, so quadratic lists are read at every second entry.
    const int node = conn[quad ? 2 * i : i];
    if (node < 1 || node > n_max)
      return 8;
    if (AitGetCoord(node, &p[i]) != 1)
      return 0;
  }
  // The tolerance is a thousandth of the mean edge length: a triangle with sides 3, 4 and 5 gives
  // 12 / 3000 = 0.004. On the early returns, 8 for a node number out of range and 0 for missing
  // coordinates, *tol is left untouched.
  double sum = 0.0;
  for (int i = 0; i < nc; i++) {
    const Ait3DVect &a = p[i], &b = p[(i + 1) % nc];
    const double dx = double(a.x) - b.x, dy = double(a.y) - b.y, dz = double(a.z) - b.z;
    sum += std::sqrt(dx * dx + dy * dy + dz * dz);
  }
  *tol = sum / (nc == 3 ? 3000.0 : 4000.0);
  return 1;
}

void
gbl_CheckEdgeCode(TulCodes *codes,
                  aitElem elem,
                  int axis,
                  aitNode first,
                  aitNode second,
                  aitNode third,
                  int num_nodes,
                  double tol)
{
  // Nothing is done when the element is not listed at the first node or already carries the flag
  // there, so a code given by the surface pass is kept.
  gblTulList *p = entry_of(codes, first, elem);
  if (!p || p->flag[axis])
    return;
  const TulCodes &f = codes[first];
  // The search does not stop at the first hit, so the last flagged element in the node's list
  // supplies the normal to compare with. It cannot be this element, whose flag was just found
  // clear.
  const gblTulList *q = nullptr;
  for (int i = 0; i < f.num_incid; i++)
    if (f.el_list[i].flag[axis])
      q = &f.el_list[i];
  if (!q)
    return;
  const double dx = double(p->norm.x) - q->norm.x, dy = double(p->norm.y) - q->norm.y,
               dz = double(p->norm.z) - q->norm.z;
  // Normals that differ leave the element's nodes along the edge with code '5'.
  if (!(std::sqrt(dx * dx + dy * dy + dz * dz) < tol))
    return;
  p->flag[axis] = aitTrue;
  // The node is marked as constrained even when the element has no entry there; the element's own
  // flag is set only where an entry exists.
  auto give = [&](aitNode node) {
    codes[node].bc_flag[axis] = aitTrue;
    if (gblTulList *en = entry_of(codes, node, elem))
      en->flag[axis] = aitTrue;
  };
  give(second);
  if ((num_nodes == 6 || num_nodes == 8) && third > 0)
    give(third);
}

int
gbl_GetTulDispCode(TulCodes *codes, aitElem elem, aitNode node, int axis, char *code, float *value)
{
  const TulCodes &c = codes[node];
  *value = c.disp_val[axis];
  // An element flagged in this direction gets '3', or '8' if its condition was local and the
  // node's three values are all zero. An unflagged one gets '5', for which the caller discards the
  // value.
  const gblTulList *en = entry_of(codes, node, elem);
  if (en && en->flag[axis])
    *code = (en->local && c.disp_val[0] == 0.0f && c.disp_val[1] == 0.0f && c.disp_val[2] == 0.0f)
                ? '8'
                : '3';
  else
    *code = '5';
  return 1;
}

int
gbl_DefineTulCode(TulCodes *codes)
{
  const int N = num_nodes_of_model(), M = num_elems_of_model();
  const int quad_flag = gbl_vldrcurr(GET_INTERP_ORDER, 0, 0) ? 1 : 0;

  // 1. Incidence.
  lstHandle list = nullptr;
  lstINIT(&list, sizeof(int));
  for (int n = 1; n <= N; n++) {
    TulCodes &c = codes[n];
    for (int i = 0; i < 3; i++) {
      c.bc_flag[i] = aitFalse;
      c.disp_val[i] = 0.0f;
    }
    // One list serves all nodes, so it is emptied first; otherwise elements of earlier nodes would
    // be counted again.
    lstCLEAR(list);
    if (AitGetElemsAboutNode(n, list) != 1) {
      lstFREE(&list);
      return 0;
    }
    std::vector<int> els;
    for (lstPos p = lstFIRST(list); p != lstEND(list); p = lstNEXT(list, p)) {
      lstPtr data = nullptr;
      lstRETRIEVE(list, p, &data);
      int el = 0;
      if (data)
        memcpy(&el, data, sizeof el);
      els.push_back(el);
    }
    c.num_incid = static_cast<int>(els.size());
    // A node with no elements about it keeps a null list and a count of 0, which the later loops
    // pass over.
    c.el_list = els.empty() ? nullptr
                            : static_cast<gblTulList *>(utl_calloc(els.size(), sizeof(gblTulList)));
    if (!els.empty() && !c.el_list) {
      // The count is reset so that it never promises entries that were not allocated. What was
      // filled before a failure stays in the table for the caller to free.
      c.num_incid = 0;
      lstFREE(&list);
      return 0;
    }
    for (size_t i = 0; i < els.size(); i++) {
      gblTulList &en = c.el_list[i];
      en.el = els[i];
      en.local = 0;
      AitGetElemNormal(els[i], n, &en.norm);
    }
  }
  lstFREE(&list);

  // 2. Surfaces.
  double tol = 0.001;
  for (int e = 1; e <= M; e++) {
    Elem el;
    if (!outer(e) || !element_of(e, quad_flag, &el, false))
      continue;
    // Keeps the smallest element tolerance, with 0.001 as the upper limit: a mean edge of 0.5
    // lowers it to 0.0005, a mean edge of 2 changes nothing. The edge pass uses the final value.
    double et = 0;
    if (gbl_GetTulElemTolerance(el.conn, el.cnt, &et) == 1 && et < tol)
      tol = et;
    int K[3] = {};
    AitFaceHasKinBC(e, K);
    aitBC S0;
    clear_bc(&S0);
    // The condition at the element's first node decides for the whole element whether it is a
    // local displacement or a roller.
    AitGetSurfaceBC(e, el.conn[0], &S0);
    bool displacement = false, roller = false;
    if (S0.local) {
      for (int c = 0; c < 3; c++) {
        if (!S0.force[c] && S0.non_zero[c])
          displacement = true;
        else if (!S0.force[c] && !S0.non_zero[c])
          roller = true;
      }
      // A displacement in the element frame can move the node along every global axis, so all
      // three directions become constrained.
      if (displacement)
        K[0] = K[1] = K[2] = 1;
      else if (roller) {
        // A roller is entered under direction 0 alone. With the element's local mark and zero
        // values, gbl_GetTulDispCode later answers '8' for that direction.
        K[0] = 1;
        K[1] = K[2] = 0;
      }
    }
    Ait3DVect u{};
    AitGetElemUVec(e, &u);
    for (int i = 0; i < 3; i++) {
      if (!K[i])
        continue;
      for (int k = 0; k < el.cnt; k++) {
        const aitNode m = el.conn[k];
        aitBC S;
        clear_bc(&S);
        AitGetSurfaceBC(e, m, &S);
        Ait3DVect nm{};
        AitGetElemNormal(e, m, &nm);
        const Ait3DVect d = displacement ? frame_vector(S, nm, u)
                                         : Ait3DVect{S.bc_val[0], S.bc_val[1], S.bc_val[2]};
        // A node holds one value per direction, shared by all its elements, so at a shared node
        // the element with the highest number sets it last.
        codes[m].disp_val[i] = comp(d, i);
        codes[m].bc_flag[i] = aitTrue;
        if (gblTulList *en = entry_of(codes, m, e)) {
          en->flag[i] = aitTrue;
          if (S.local)
            en->local = 1;
        }
      }
    }
  }

  // 3. Edges.
  for (int e = 1; e <= M; e++) {
    Elem el;
    if (!outer(e) || !element_of(e, quad_flag, &el, false))
      continue;
    const bool quad = el.kind >= 2;
    for (int j = 0; j < kind_corners[el.kind]; j++) {
      aitNode a = 0, b = 0, c = 0;
      edge_nodes(el, j, &a, &b, &c);
      int F[3] = {};
      AitEdgeHasKinBC(e, j, F);
      for (int i = 0; i < 3; i++) {
        if (!F[i])
          continue;
        aitBC A, B, C;
        clear_bc(&A);
        clear_bc(&B);
        clear_bc(&C);
        AitGetEdgeBC(a, b, &A);
        AitGetEdgeBC(b, a, &B);
        if (quad)
          AitGetEdgeBC(c, b, &C);
        // Only a non-zero prescribed displacement replaces the stored value; an edge held at zero
        // leaves a value from a surface in place.
        if (A.non_zero[i] && !A.force[i])
          codes[a].disp_val[i] = A.bc_val[i];
        if (B.non_zero[i] && !B.force[i])
          codes[b].disp_val[i] = B.bc_val[i];
        if (quad && C.non_zero[i] && !C.force[i])
          codes[c].disp_val[i] = C.bc_val[i];
        // The first outer element to reach an unconstrained edge takes the last branch and flags
        // its own nodes. Its neighbour across that edge then finds the node already constrained
        // and shares the flag only if gbl_CheckEdgeCode finds matching normals.
        if (codes[a].bc_flag[i]) {
          gbl_CheckEdgeCode(codes, e, i, a, b, c, el.cnt, tol);
        } else if (codes[b].bc_flag[i]) {
          gbl_CheckEdgeCode(codes, e, i, b, a, c, el.cnt, tol);
        } else {
          codes[a].bc_flag[i] = codes[b].bc_flag[i] = aitTrue;
          if (gblTulList *en = entry_of(codes, a, e))
            en->flag[i] = aitTrue;
          if (gblTulList *en = entry_of(codes, b, e))
            en->flag[i] = aitTrue;
          if (quad) {
            if (gblTulList *en = entry_of(codes, c, e))
              en->flag[i] = aitTrue;
            if (codes[c].num_incid > 0)
              codes[c].bc_flag[i] = aitTrue;
          }
        }
      }
    }
  }

  // 4. Points.
  for (int n = 1; n <= N; n++) {
    int K[3] = {};
    AitPtHasKinBC(n, K);
    for (int i = 0; i < 3; i++) {
      if (!K[i])
        continue;
      aitBC P;
      clear_bc(&P);
      AitGetPointBC(n, &P);
      TulCodes &c = codes[n];
      // A node already constrained by a surface or edge keeps its element flags; the point
      // condition can only replace the value, and only by a non-zero one.
      if (c.bc_flag[i]) {
        if (P.non_zero[i] && !P.force[i])
          c.disp_val[i] = P.bc_val[i];
        continue;
      }
      c.bc_flag[i] = aitTrue;
      c.disp_val[i] = P.bc_val[i];
      // Just the first outer element about the node is flagged. The others stay unflagged in this
      // direction, so their records at the node carry '5' with value 0.
      for (int k = 0; k < c.num_incid; k++)
        if (outer(c.el_list[k].el)) {
          c.el_list[k].flag[i] = aitTrue;
          break;
        }
    }
  }
  return 1;
}

int
gbl_writetul(int quad_flag)
{
  if (quad_flag != 0 && quad_flag != 1)
    return 0;
  // 1. A proper solid.
  if (red_chk_nonmanifold(MSH_MODEL) != 1)
    return 0;
  // 2. The analysis tables of this interpolation order (tables of the other order are rebuilt).
  int order = -1;
  // Tables built for the other order would give node counts that element_of rejects, so they are
  // invalidated before the initialization below.
  if (aitElc && AitGetInterpOrder(&order) == 1 && order != quad_flag)
    gbl_vldrcurr(CLR_AIT_VALID, 0, 0);
  AitSetGblAnalParams(quad_flag, 0);
  if (AitInitialize(aitGET) == 3) {
    err_direct_error(ERR_INFORMATION, "GBL_TULIO", "ERR_WRITETUL_FILE",
                     "Unable to write the data to TUL output \n", "file.", nullptr, ERR_NO_PARAM);
    return 0;
  }
  // 3. The body load of the model.
  gasModelBCs model_bc{};
  {
    // The load key hangs on the geometry model, so that level is current just for this lookup;
    // MSH_MODEL is selected again for what follows. Without a geometry attribute the key stays -1.
    red_setmodel(GEO_MODEL);
    Model *geo = nullptr;
    red_getcurrmodel(&geo);
    int key = -1;
    if (geo && geo->a_ptr)
      key = static_cast<int>(reinterpret_cast<intptr_t>(
          sas_geo_model(GET_BC, reinterpret_cast<Sas_arg>(geo->a_ptr), 0, 0, 0)));
    red_setmodel(MSH_MODEL);
    if (!gas_GetModelBCs(key, 0, &model_bc))
      model_bc = gasModelBCs{};
  }
  // The deck has no record of a linear acceleration: such a model would be solved without it.
  if (model_bc.model_bc == 2) {
    utl_echo_printf("gbl_writetul: the linear acceleration of the model cannot be written to "
                    "the TUL file.\n");
    return 0;
  }
  const bool rotation = model_bc.model_bc == 1;
  // 4. Every element.
  const int N = num_nodes_of_model(), M = num_elems_of_model();
  // Run over the whole mesh before any record goes out, which is why the element loop further down
  // can ignore the result of element_of.
  for (int e = 1; e <= M; e++) {
    Elem el;
    if (!element_of(e, quad_flag, &el, true))
      return 0;
  }
  // The code table, before any record is written.
  auto *codes = static_cast<TulCodes *>(utl_calloc(static_cast<size_t>(N) + 1, sizeof(TulCodes)));
  if (!codes)
    return 0;
  if (gbl_DefineTulCode(codes) != 1) {
    utl_echo_printf("gbl_writetul: the elements about a node could not be listed; "
                    "no TUL file written.\n");
    // The table belongs to this function, so every return after its allocation has to free it.
    free_codes(codes, N);
    return 0;
  }

  // 5. Domains.
  const int D = sas_tul_NumbRegions();
  TUL_cd_clear_domain(0);
  // 6. Materials and the rotation.
  for (int d = 1; d <= D; d++) {
    aitMat mat = -1;
    AitGetTulRegMatProp(d, &mat);
    gasMatProps mp{};
    const bool have = gas_GetMPs(mat, &mp) && mp.mp_handle;
    // The rotation vector goes out once, with the first region, but each region needs a density
    // record; one without a known material gets 0.
    if (rotation) {
      if (d == 1)
        TUL_cd_rotation(TulCoord{model_bc.rotation[0], model_bc.rotation[1], model_bc.rotation[2]});
      TUL_cd_region_rho(d, have ? mp.mp_handle->density : 0.0f);
    }
    // A region without a material gets no property record, and neither does one whose type is not
    // 0 to 3.
    if (!have)
      continue;
    const int type = mp.mp_handle->mat_type;
    if (type == 0 || type == 1) {
      TUL_cd_region_properties(d, mp.mp_handle->E11, mp.mp_handle->v12);
    } else if (type == 2 || type == 3) {
      float s[6][6], rot[3];
      gbl_tulio_ortho_compliance(mp, s, rot);
      // The deck takes the angles in another order: stored angles of (10, 20, 30) are written as
      // (30, 10, 20).
      const float angles[3] = {rot[2], rot[0], rot[1]};
      TUL_cd_region_ortho_properties(d, s, angles);
    }
  }
  // 7. Nodes.
  for (int n = 1; n <= N; n++) {
    Ait3DVect p{};
    AitGetCoord(n, &p);
    TUL_cd_define_node(n, TulCoord{p.x, p.y, p.z});
  }
  // 9. Elements with their regions, crack-front edges and boundary records.
  for (int e = 1; e <= M; e++) {
    Elem el;
    element_of(e, quad_flag, &el, false);
    int deck[8], cw[8];
    // Two orders are built from one node list. For a six-node triangle, deck receives nodes 0, 2,
    // 4, 1, 3, 5, corners before mid-sides, while cw receives 0, 5, 4, 3, 2, 1 for the boundary
    // records.
    for (int l = 0; l < el.cnt; l++) {
      deck[gbl_tul_stagger[el.kind][l]] = el.conn[l];
      cw[gbl_tul_cw_from_ccw[el.kind][l]] = el.conn[l];
    }
    TUL_cd_define_element(e, el.cnt, deck);
    int r1 = 0, r2 = 0;
    AitGetFaceRegions(e, &r1, &r2);
    TUL_cd_element_regions(e, r2, r1);
    int frac[AIT_MAX_ELEM_NODES] = {};
    DSentity side = sNot;
    if (AitGetElemFracCode(e, frac, &side) == 1 && side == sMain) {
      // Kinds 0 and 2 are triangles and 1 and 3 quadrilaterals, so the remainder picks the
      // edge-table row for either order.
      const int row = el.kind % 2;
      for (int i = 0; i < kind_corners[el.kind]; i++)
        if (frac[i] == 3)
          TUL_cd_cf_edge(e, tul_edge_order[row][i]);
    }
    if (r1 == 0 || r2 == 0)
      write_boundary_records(codes, e, el, cw);
  }
  // 10. The end.
  int errors = 0;
  TUL_cd_finish_domain(&errors);
  free_codes(codes, N);
  return 1;
}

int
gbl_output_tul(int quad_flag)
{
  // This value asks for no deck: it counts as success and no file is requested.
  if (quad_flag == 2)
    return 1;
  if (gbl_vldrcurr(TST_EMPTY_DATABASE, 0, 0))
    return 0;
  FILE *fp = nullptr;
  char fname[GBL_FILE_NAME_ROOM] = {};
  if (gbl_getopen_outputfile("tul", &fp, fname, 1) != 1 || !fp)
    return 0;
  TUL_cd_set_file(fp);
  int ok = gbl_writetul(quad_flag);
  // The record writer holds on to the stream between calls, so it is detached before the file is
  // closed.
  TUL_cd_set_file(nullptr);
  // Flushed before closing so that a write error still held in the buffer, such as a full disk,
  // turns the result into 0.
  if (fflush(fp) != 0 || ferror(fp))
    ok = 0;
  gbl_close_userfile(fp);
  return ok;
}
