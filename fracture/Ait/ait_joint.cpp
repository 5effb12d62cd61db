// Joints between connected shell layers: rivets (rivet option 2), adhesive joints (3) and the
// spring records behind them. None of them is an element of the tables; the coupler deck and
// the display make spring, least-square and adhesive elements from these answers.
#include "Ait/ait_int.h"

#include "Gas/gas_gp.h"
#include "Gas/gas_spring.h"

#include <cmath>
#include <cstring>

namespace {

Ait3DVect
sub(const Ait3DVect &a, const Ait3DVect &b)
{
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}

double
len(const Ait3DVect &a)
{
  return std::sqrt(double(a.x) * a.x + double(a.y) * a.y + double(a.z) * a.z);
}

double
dot(const Ait3DVect &a, const Ait3DVect &b)
{
  return double(a.x) * b.x + double(a.y) * b.y + double(a.z) * b.z;
}

// A vector of no length gives the zero vector instead of a division by zero; its dot product with
// anything is then 0.
Ait3DVect
unit(const Ait3DVect &a)
{
  const double l = len(a);
  if (l <= 0)
    return {0, 0, 0};
  return {float(a.x / l), float(a.y / l), float(a.z / l)};
}

// The status is dropped, so a node whose position cannot be found reads as the origin.
Ait3DVect
pos(aitNode node)
{
  Ait3DVect p{};
  AitGetDiscreteCoord(node, &p);
  return p;
}

// The first count nodes of an element's stored connectivity (fewer when it has fewer).
int
corners(aitElem elem, int count, Ait3DVect *p)
{
  if (!aitElc || !ait_elem_ok(elem))
    return 0;
  const elcElemInfo &ei = aitElc->elem_info[elem];
  if (ei.num_nodes < count)
    return 0;
  for (int i = 0; i < count; i++)
    p[i] = pos(ei.connectivity[i]);
  return 1;
}

// Negative keys mean no spring and are refused before the lookup; callers start from -1 for this
// reason.
bool
spring_of(int key, gasSpring *s)
{
  return key >= 0 && gas_GetSprings(key, s) == gasTrue;
}

// The quadrilaterals of the stored connectivity that hold the node and its position in each.
template <class F>
void
each_quad_at(aitNode node, F f)
{
  for (aitElem e = 1; aitElc && e <= aitElc->num_elems; e++) {
    // The topology starts at a value that matches no shape, so an element the query leaves unset
    // is skipped.
    AitCoreTopologyType t = static_cast<AitCoreTopologyType>(-1);
    AitGetCoreTopology(e, &t);
    const elcElemInfo &ei = aitElc->elem_info[e];
    if (t != aitQUADRILATERAL || ei.num_nodes < 4)
      continue;
    for (int p = 0; p < 4; p++)
      if (ei.connectivity[p] == node)
        f(ei.connectivity, p);
  }
}

// Whether q may orient the joint from the node along s.
bool
orients(aitNode node, aitNode q, const Ait3DVect &s, double tol, bool along_x)
{
  const Ait3DVect d = sub(pos(q), pos(node));
  if (len(d) <= 1e-6)
    return false;
  const Ait3DVect w = unit(d);
  // Both vectors are of unit length, so the dot product is the cosine between them and a small
  // value means nearly perpendicular. With tol 0.001 the direction must be within about 0.06
  // degrees of square to s.
  if (std::fabs(dot(s, w)) >= tol)
    return false;
  // The optional second test wants the direction along positive x; a neighbour towards negative x
  // gives 1 - (-1) = 2 and fails.
  return !along_x || std::fabs(1.0 - dot(w, Ait3DVect{1, 0, 0})) < tol;
}

} // namespace

// The list is numbered from 1, and a null list gives an empty vector. Entries must hold at least
// an int, as its bytes are copied out.
std::vector<int>
ait_list_ints(lstHandle list)
{
  std::vector<int> out;
  const int n = list ? lstSIZE(list) : 0;
  for (int i = 1; i <= n; i++) {
    lstPtr d = nullptr;
    lstRETRIEVE(list, lstNUM(list, i), &d);
    int v = 0;
    std::memcpy(&v, d, sizeof v);
    out.push_back(v);
  }
  return out;
}

namespace {

// The elements about the node through its connections, in the query's order.
std::vector<int>
conn_elems_about(aitNode node)
{
  lstHandle list = nullptr;
  lstINIT(&list, static_cast<int>(sizeof(int)));
  AitGetElemsAboutNodeConn(node, list);
  std::vector<int> elems = ait_list_ints(list);
  lstFREE(&list);
  return elems;
}

} // namespace

int
AitGetNumSpringElements(int *count)
{
  int n = 0;
  for (aitNode nd = 1; nd <= ait.num_nodes; nd++)
    if (ait.nodes[nd].rivet_opt == 2 || ait.nodes[nd].rivet_opt == 3)
      n++;
  *count = n;
  return 1;
}

// Counts one element for each end of a rivet. When both nodes carry option 2 each adds 1 on its
// own pass, 2 for the pair; when the partner does not, the marked node adds 2 for both ends.
int
AitGetNumLeastSquare(int *count)
{
  int n = 0;
  for (aitNode nd = 1; nd <= ait.num_nodes; nd++) {
    if (ait.nodes[nd].rivet_opt != 2)
      continue;
    const aitNode r = ait.nodes[nd].rivet_node;
    n += ait_node_ok(r) && ait.nodes[r].rivet_opt == 2 ? 1 : 2;
  }
  *count = n;
  return 1;
}

int
AitGetNumAdhElements(int *count)
{
  int n = 0;
  for (aitNode nd = 1; nd <= ait.num_nodes; nd++) {
    int prop = -1;
    gasSpring s{};
    if (ait.nodes[nd].rivet_opt == 3 && AitGetAdhPropNum(nd, &prop) == 1 && spring_of(prop, &s) &&
        s.elem_type == 1)
      n++;
  }
  *count = n;
  return 1;
}

// The property is answered only for a layer connected to a lower one and with a rivet row or
// rivets in a row set; otherwise 3, with *num untouched.
AitStatus
AitGetRivetPropNum(aitNode node, int *num)
{
  if (!ait_node_ok(node))
    return 8;
  const aitNodeMapping &m = ait.nodes[node];
  int num_gps = 0;
  gas_GetNumGPs(&num_gps);
  if (m.rivet_gp_num < 0 || m.rivet_gp_num > num_gps)
    return 8;
  gasLP lp{};
  if (m.layer_num < 0 || m.layer_num >= gas_GetGPNumLayers(m.rivet_gp_num) ||
      gas_GetGPs(m.rivet_gp_num, m.layer_num, &lp) != gasTrue)
    return 3;
  if (lp.conn_low_layer >= 1 && (lp.rivets_each_row != 0 || lp.num_rivet_rows != 0)) {
    *num = lp.low_rp_num;
    return 1;
  }
  return 3;
}

// The first element about the node with connection option 2 decides. If its layer cannot be found
// the answer is 3 at once, without trying the later ones.
AitStatus
AitGetAdhPropNum(aitNode node, int *num)
{
  if (!ait_node_ok(node))
    return 8;
  const std::vector<int> elems = conn_elems_about(node);
  for (int e : elems) {
    if (AitElemConnOpt(e) != 2)
      continue;
    gasLP lp{};
    Face *f = AitGetElemParentFace(e);
    if (!f || !ait_face_layer(f, AitElemLayer(e), &lp))
      return 3;
    *num = lp.low_adh_num;
    return 1;
  }
  return 3;
}

// An elem_type of 2 or more is still written to *type, but the answer is 0.
int
AitGetSpringElemType(int spring, int *type)
{
  gasSpring s{};
  if (!spring_of(spring, &s))
    return 0;
  *type = s.elem_type;
  return s.elem_type < 2 ? 1 : 0;
}

int
AitGetRGScale(int spring, float *value)
{
  gasSpring s{};
  if (!spring_of(spring, &s))
    return 0;
  *value = s.rg_scale;
  return 1;
}

int
AitGetSpringSpdNum(int spring, int *sheets)
{
  gasSpring s{};
  if (!spring_of(spring, &s))
    return 0;
  for (int c = 0; c < 6; c++)
    sheets[c] = s.sheet_table[c];
  return 1;
}

// Components run 0..5. The stored type counts from 0 and the answer from 1, so a stored 0 is given
// as 1.
int
AitGetSpringType(int spring, int component, int *type)
{
  gasSpring s{};
  if (component < 0 || component > 5 || !spring_of(spring, &s))
    return 0;
  *type = s.spring_type[component] + 1;
  return 1;
}

// Both arrays need room for gasMaxSheetPoints values, the most that the clamped count allows.
int
AitGetSpdProps(int sheet, int *count, float *stresses, float *strains)
{
  gasSpdSheet d{};
  if (sheet < 0 || gas_GetSpdSheets(sheet, &d) != gasTrue)
    return 0;
  // A sheet read from a file may claim more points than it holds.
  const int n = d.num_vals < 0                   ? 0
                : d.num_vals > gasMaxSheetPoints ? gasMaxSheetPoints
                                                 : d.num_vals;
  *count = n;
  for (int i = 0; i < n; i++) {
    stresses[i] = d.stress[i];
    strains[i] = d.strain[i];
  }
  return 1;
}

// Turns the sheet's stresses into forces over the node's share of the adhesive: a stress of 200
// with an area of 0.5 becomes 100. Strains are left as they are.
int
AitGetAdhProps(aitNode node, int sheet, int *count, float *stresses, float *strains)
{
  float area = 0;
  if (AitGetAdhEffArea(node, &area) != 1 || !AitGetSpdProps(sheet, count, stresses, strains))
    return 0;
  for (int i = 0; i < *count; i++)
    stresses[i] *= area;
  return 1;
}

// Sums the node's share of each element with connection option 2: a quarter of a quadrilateral,
// about a third of a triangle. Four unit squares around a node give 4 * 0.25 = 1. A node without
// such elements gets area 0 and still answers 1.
AitStatus
AitGetAdhEffArea(aitNode node, float *area)
{
  if (!ait_node_ok(node))
    return 8;
  const std::vector<int> elems = conn_elems_about(node);
  double sum = 0;
  for (int e : elems) {
    if (AitElemConnOpt(e) != 2)
      continue;
    AitCoreTopologyType t = static_cast<AitCoreTopologyType>(-1);
    AitGetCoreTopology(e, &t);
    float a = 0;
    // A five-node element is measured by its first four nodes, the corners; the fifth lies in the
    // middle of a side.
    if ((t == aitQUADRILATERAL || t == aitPENTAGONAL) && AitQuadElemArea(e, &a))
      sum += 0.25 * a;
    else if (t == aitTRIANGLE && AitTriElemArea(e, &a))
      sum += 0.33 * a;
  }
  *area = static_cast<float>(sum);
  return 1;
}

// Multiplies the mean lengths of the two pairs of opposite sides, which is the true area for a
// rectangle: sides 2, 3, 2, 3 give 3 * 2 = 6.
int
AitQuadElemArea(aitElem elem, float *area)
{
  Ait3DVect p[4];
  if (!corners(elem, 4, p))
    return 0;
  const double a = len(sub(p[1], p[0])), b = len(sub(p[2], p[1])), c = len(sub(p[3], p[2])),
               d = len(sub(p[0], p[3]));
  *area = static_cast<float>((b + d) / 2 * ((a + c) / 2));
  return 1;
}

int
AitTriElemArea(aitElem elem, float *area)
{
  Ait3DVect p[3];
  if (!corners(elem, 3, p))
    return 0;
  // Half the length of the cross product of two sides is the area, whatever plane the triangle
  // lies in.
  const Ait3DVect u = sub(p[1], p[0]), v = sub(p[2], p[0]);
  const Ait3DVect w{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
  *area = static_cast<float>(0.5 * len(w));
  return 1;
}

// Looks for a third node that fixes the joint's orientation: one whose direction from the node is
// square to the line to the partner. Element neighbours are tried before the whole table, and
// strict limits before loose ones. If node and partner coincide, s is zero and any direction
// counts as square. Answers 0, with *ref untouched, when nothing fits.
int
AitGetRefNodeNum(aitNode node, aitNode partner, aitNode *ref)
{
  if (!ait_node_ok(node) || !ait_node_ok(partner))
    return 0;
  const Ait3DVect s = unit(sub(pos(partner), pos(node)));
  constexpr double tol = 0.001;
  // Neighbours in the elements about the node on every layer first.
  lstHandle list = nullptr;
  lstINIT(&list, static_cast<int>(sizeof(int)));
  AitGetElemsAboutNodeLy(node, list);
  const std::vector<int> elems = ait_list_ints(list);
  lstFREE(&list);
  for (int e : elems) {
    if (!aitElc || !ait_elem_ok(e))
      continue;
    const elcElemInfo &ei = aitElc->elem_info[e];
    for (int i = 0; i < ei.num_nodes; i++) {
      if (ei.connectivity[i] != node)
        continue;
      for (int j = 0; j < ei.num_nodes; j++) {
        const aitNode q = ei.connectivity[j];
        // The partner needs no test of its own here: its direction is s itself, with a dot product
        // of 1, or it coincides with the node and is refused for its distance.
        if (q != node && orients(node, q, s, tol, true)) {
          *ref = q;
          return 1;
        }
      }
    }
  }
  // Then every node, ever more loosely.
  auto scan = [&](double t, bool along_x) {
    for (aitNode q = 1; q <= ait.num_nodes; q++)
      if (q != node && q != partner && orients(node, q, s, t, along_x)) {
        *ref = q;
        return true;
      }
    return false;
  };
  // The x direction is given up first while the perpendicular limit stays tight.
  if (scan(tol, true) || scan(tol, false))
    return 1;
  // The cosine limit then grows from 0.1 to 1.0 in steps of 0.1, so the node nearest to square is
  // preferred by steps, the lowest number within a step.
  for (int k = 1; k <= 10; k++)
    if (scan(0.1 * k, false))
      return 1;
  return 0;
}

// Collects the corner diagonally opposite the node in each quadrilateral, so position 3 gives (3 +
// 2) % 4 = 1. Repeats are kept, and nodes must have room for one entry per quadrilateral.
AitStatus
AitGetRivetPatternNds(aitNode node, aitNode *nodes, int *count)
{
  if (!ait_node_ok(node))
    return 8;
  int n = 0;
  each_quad_at(node, [&](const int *c, int p) { nodes[n++] = c[(p + 2) % 4]; });
  *count = n;
  return 1;
}

// An upper bound for sizing buffers, three other corners per quadrilateral with shared ones
// counted again: four quadrilaterals around a node give 12.
int
AitGetNumRivetPatternNds(aitNode node)
{
  if (!ait_node_ok(node))
    return 0;
  int n = 0;
  each_quad_at(node, [&](const int *, int) { n += 3; });
  return n;
}

// Adds to *total without clearing it, so the caller must set the starting value.
void
AitGetTotalRivetPatternNds(int *total)
{
  std::vector<aitNode> buf;
  for (aitNode nd = 1; nd <= ait.num_nodes; nd++) {
    if (ait.nodes[nd].rivet_opt != 2)
      continue;
    int n = 0;
    // The extra entry keeps the buffer from being empty when the node lies in no quadrilateral.
    buf.resize(static_cast<size_t>(AitGetNumRivetPatternNds(nd)) + 1);
    AitGetRivetPatternNds(nd, buf.data(), &n);
    *total += n;
    const aitNode r = ait.nodes[nd].rivet_node;
    // A partner with option 2 is counted on its own pass of the loop; adding it here too would
    // count it twice.
    if (ait_node_ok(r) && ait.nodes[r].rivet_opt != 2) {
      buf.resize(static_cast<size_t>(AitGetNumRivetPatternNds(r)) + 1);
      AitGetRivetPatternNds(r, buf.data(), &n);
      *total += n;
    }
  }
}

// Answers 1 when the node is not yet in the list and 0 when it is, so a true result means it may
// be added.
int
AitCheckNodeExist(const aitNode *nodes, int count, aitNode node)
{
  for (int i = 0; i < count; i++)
    if (nodes[i] == node)
      return 0;
  return 1;
}

// Gathers the other three corners of each quadrilateral about the node, each node once. In a
// regular patch of four, the 12 candidates reduce to 8. AitGetNumRivetPatternNds gives enough room
// for nodes.
AitStatus
AitGetRivetPatternLeastSQNds(aitNode node, aitNode *nodes, int *count)
{
  if (!ait_node_ok(node))
    return 8;
  int n = 0;
  each_quad_at(node, [&](const int *c, int p) {
    for (int k = 1; k <= 3; k++) {
      const aitNode q = c[(p + k) % 4];
      if (AitCheckNodeExist(nodes, n, q))
        nodes[n++] = q;
    }
  });
  *count = n;
  return 1;
}
