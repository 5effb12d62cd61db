// Queries over the tables: normals, neighbourhoods of nodes and elements, branch walks, core
// shapes, crack mates, material and layer properties and parents at the other levels.
#include "Ait/ait_int.h"

#include "Elc/elc_common.h"
#include "Gas/gas_gp.h"
#include "Gas/gas_mp.h"
#include "Geo/geo_defs.h"
#include "Red/red_adj.h"
#include "Red/red_chk.h"
#include "Red/red_locate.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_msh.h"
#include "Sas/sas_sgquery.h"

#include <algorithm>
#include <cmath>

namespace {

// Strict upper limit for the angle between two element normals that count as the same branch; used
// in within_branch.
constexpr float kBranchAngle = 0.1745f;

// Number of the first element on the face, which is its layer 0. Callers check it with ait_elem_ok
// before they index the table.
aitElem
stored_elem(Face *msh_face)
{
  return ait_n(sas_msh_face(GET_BEMELEM_NUM, ait_a(msh_face->a_ptr), 0, 0, 0));
}

// First number of the entity's stack. Any type other than VERTEX is read as an edge, so callers
// sort out other kinds beforehand.
aitNode
stored_node(const void *top, Desc_type type)
{
  if (type == VERTEX)
    return ait_n(
        sas_msh_vertex(GET_NODE_NUM, ait_a(static_cast<const Vertex *>(top)->a_ptr), 0, 0, 0));
  return ait_n(sas_msh_edge(GET_NODE_NUM, ait_a(static_cast<const Edge *>(top)->a_ptr), 0, 0, 0));
}

void
put_int(lstHandle list, int value)
{
  lstINSERT(list, reinterpret_cast<lstPtr>(&value), lstEND(list));
}

// The mesh faces around the node's entity (the mesh level is made current meanwhile).
std::vector<Face *>
faces_about(const aitNodeMapping &n)
{
  AitOnLevel on(MSH_MODEL);
  sasTopEntity at{};
  at.type = n.type;
  if (n.type == VERTEX)
    at.top.v = static_cast<Vertex *>(n.top);
  else
    at.top.e = static_cast<Edge *>(n.top);
  return ait_faces_around(at);
}

// Tests the connectivity of one element, so it tells the layers of a stack apart. The element
// number is not range-checked here.
bool
in_conn(aitElem elem, aitNode node)
{
  const elcElemInfo &ei = aitElc->elem_info[elem];
  for (int i = 0; i < ei.num_nodes; i++)
    if (ei.connectivity[i] == node)
      return true;
  return false;
}

// Measures the angle at the origin between two normals taken as points. Direction counts: nearly
// opposite normals are far apart and fail.
bool
within_branch(const Ait3DVect &a, const Ait3DVect &b)
{
  const GeoPoint o{0, 0, 0}, p0{a.x, a.y, a.z}, p1{b.x, b.y, b.z};
  return GeoAngPtAboutPt(&o, &p0, &p1) < kBranchAngle;
}

// The index of the mesh record's element with that number, 0 when none.
int
record_index(int number)
{
  if (!aitElc)
    return 0;
  for (int k = 1; k <= aitElc->num_elems; k++)
    if (aitElc->elem_info[k].elem_num == number)
      return k;
  return 0;
}

} // namespace

// Unit normal of the whole element from its first nodes. Status 9 means a bad element number or no
// mesh record, and 3 means fewer than three nodes.
AitStatus
AitGetNormal(aitElem elem, Ait3DVect *out)
{
  if (!ait_elem_ok(elem) || !aitElc)
    return 9;
  const elcElemInfo &ei = aitElc->elem_info[elem];
  if (ei.num_nodes < 3)
    return 3;
  auto at = [&](int i) {
    const Elc3DVect &c = aitElc->node_info[ei.connectivity[i]].coords;
    return GeoPoint{c.x, c.y, c.z};
  };
  GeoPoint a{}, b{};
  const GeoPoint p0 = at(0), p1 = at(1), p2 = at(2);
  if (ei.num_nodes == 3) {
    a = {p0.x - p1.x, p0.y - p1.y, p0.z - p1.z};
    b = {p0.x - p2.x, p0.y - p2.y, p0.z - p2.z};
  } else {
    // With four or more nodes the two diagonals are crossed, which gives a mean direction for a
    // warped quadrilateral. The unit square (0,0), (1,0), (1,1), (0,1) gives a = (-1,-1) and b =
    // (1,-1), hence z = 2 and the normal (0,0,1).
    const GeoPoint p3 = at(3);
    a = {p0.x - p2.x, p0.y - p2.y, p0.z - p2.z};
    b = {p1.x - p3.x, p1.y - p3.y, p1.z - p3.z};
  }
  GeoPoint n{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  const float len = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
  // A degenerate element keeps its zero vector and still reports status 1, so callers that divide
  // by the length must test it.
  if (len > 0)
    n = {n.x / len, n.y / len, n.z / len};
  *out = {n.x, n.y, n.z};
  return 1;
}

// Finds the element's mean surface parameters from its corners and returns the first axis of the
// parent face's local system at that point.
AitStatus
AitGetElemUVec(aitElem elem, Ait3DVect *out)
{
  if (!ait_elem_ok(elem))
    return 9;
  const aitElemMapping &el = ait.elems[elem];
  if (el.type != FACE)
    return 3;
  Face *F = AitGetElemParentFace(elem);
  int cnt = 0, nodes[AIT_MAX_ELEM_NODES];
  if (!F || AitGetConnectivity(elem, &cnt, nodes) != 1 || cnt < 1)
    return 3;
  Face *f = static_cast<Face *>(el.top);
  int corners = 0;
  AitGetFaceNumNodes(f, &corners);
  // Clamping keeps the corner loop within the nodes that were returned and makes it run at least
  // once.
  corners = std::clamp(corners, 1, cnt);
  GeoSurfPar sum{0, 0};
  int used = 0;
  {
    AitOnLevel on(MSH_MODEL);
    for (int i = 0; i < corners; i++) {
      const aitNodeMapping &n = ait.nodes[nodes[i]];
      // Mid-side nodes lie on edges and have no vertex use to read parameters from, so the mean is
      // taken over the vertices that were used.
      if (n.type != VERTEX)
        continue;
      Vertexuse *vu = nullptr;
      // Parameters are stored on the vertex's use in this particular face, because one vertex can
      // have different values on different faces.
      if (red_chk_vuonface(static_cast<Vertex *>(n.top), f, &vu) != 1 || !vu || !vu->a_ptr)
        return 3;
      GeoSurfPar par{};
      sas_vertexuse(GET_UV, ait_a(vu->a_ptr), ait_a(&par), 0, 0);
      sum.u += par.u;
      sum.v += par.v;
      used++;
    }
  }
  if (used == 0)
    return 3;
  // Corners at u = 0, 1, 1, 0 give a sum of 2 and, over 4 vertices, a mean of 0.5.
  sum.u /= static_cast<float>(used);
  sum.v /= static_cast<float>(used);
  sgCoordSys sys{};
  sgLocalSys(F, &sum, &sys);
  *out = {sys.n1.x, sys.n1.y, sys.n1.z};
  return 1;
}

namespace {

// The faces around the node's entity, each with its stored element, handed to take; 8, 3, 1.
template <class Take>
AitStatus
each_face_about(aitNode node, lstHandle list, Take take)
{
  // The list is emptied before any check, so a failed query leaves no old entries behind. Status 8
  // means a bad node number and 3 an entity that is neither vertex nor edge.
  lstCLEAR(list);
  if (!ait_node_ok(node))
    return 8;
  const aitNodeMapping &n = ait.nodes[node];
  if (n.type != VERTEX && n.type != EDGE)
    return 3;
  for (Face *f : faces_about(n)) {
    const aitElem el = stored_elem(f);
    if (ait_elem_ok(el))
      take(f, el);
  }
  return 1;
}

} // namespace

// Reports one element for each face around the node, the one on layer 0, whichever layer the node
// itself is on.
AitStatus
AitGetElemsAboutNode(aitNode node, lstHandle list)
{
  return each_face_about(node, list, [list](Face *, aitElem el) {
    if (ait.elems[el].layer_num == 0)
      put_int(list, static_cast<int>(el));
  });
}

// As the query above, but with all layers of each face: two faces with 3 layers each give six
// entries. A face without a parent geometry face contributes its stored element.
AitStatus
AitGetElemsAboutNodeLy(aitNode node, lstHandle list)
{
  return each_face_about(node, list, [list](Face *f, aitElem el) {
    const sasTopEntity p = ait_parent_of_face(f);
    if (p.type != FACE) {
      put_int(list, static_cast<int>(el));
      return;
    }
    const int layers = std::max(1, gas_GetGPNumLayers(ait_face_gp(p.top.f)));
    for (int L = 0; L < layers; L++) {
      aitElem child = 0;
      if (AitGetChildElemOnLayer(el, L, &child))
        put_int(list, static_cast<int>(child));
    }
  });
}

// Works from connectivity instead of mesh adjacency, so it finds the elements that really use this
// node and not those on other layers of its stack. The status is 0 when there are none.
AitStatus
AitGetElemsAboutNodeConn(aitNode node, lstHandle list)
{
  lstCLEAR(list);
  if (!ait_node_ok(node))
    return 8;
  int found = 0;
  for (aitElem e = 1; aitElc && e <= aitElc->num_elems; e++) {
    const elcElemInfo &ei = aitElc->elem_info[e];
    for (int i = 0; i < ei.num_nodes; i++)
      if (ei.connectivity[i] == node) {
        put_int(list, static_cast<int>(e));
        found = 1;
      }
  }
  return found;
}

// True if some element contains both nodes. Opposite corners of a quadrilateral pass too, so this
// does not prove that the nodes are neighbours. Each call scans all elements.
int
AitCheckValidEdge(aitNode a, aitNode b)
{
  for (aitElem e = 1; aitElc && e <= aitElc->num_elems; e++)
    if (in_conn(e, a) && in_conn(e, b))
      return 1;
  return 0;
}

AitStatus
AitGetEdgesAboutNode(aitNode node, lstHandle list)
{
  lstCLEAR(list);
  if (!ait_node_ok(node))
    return 8;
  const aitNodeMapping &n = ait.nodes[node];
  const int L = n.layer_num;
  // Maps a mesh vertex to its node on the layer of the queried node; it fails if that vertex's
  // stack has no such layer.
  auto layer_node = [L](Vertex *v, aitNode *out) {
    return AitGetChildNodeOnLayer(stored_node(v, VERTEX), L, out);
  };
  auto add = [&](aitNode other) {
    if (AitCheckValidEdge(node, other)) {
      aitEdge e{node, other};
      lstINSERT(list, reinterpret_cast<lstPtr>(&e), lstEND(list));
    }
  };
  AitOnLevel on(MSH_MODEL);
  if (n.type == EDGE) {
    Vertex *v1 = nullptr, *v2 = nullptr;
    red_g_ve(static_cast<Edge *>(n.top), &v1, &v2);
    aitNode a = 0, b = 0;
    if (v1 && v2 && layer_node(v1, &a) && layer_node(v2, &b))
      add(a);
    return 1;
  }
  if (n.type != VERTEX)
    return 3;
  for (Edge *e : red_vertex_edges(static_cast<Vertex *>(n.top))) {
    Vertex *v1 = nullptr, *v2 = nullptr;
    red_g_ve(e, &v1, &v2);
    aitNode a = 0, b = 0;
    if (!v1 || !v2 || !layer_node(v1, &a) || !layer_node(v2, &b))
      continue;
    // One end of each edge around the vertex is the node itself, so the other end is the
    // neighbour. It is added if some element contains both.
    add(a != node ? a : b);
  }
  return 1;
}

// Pairs each node with the next in connectivity order, and the modulo closes the loop: nodes 7, 8,
// 9 give (7,8), (8,9) and (9,7).
AitStatus
AitGetEdgesAboutElem(aitElem elem, lstHandle list)
{
  lstCLEAR(list);
  if (!ait_elem_ok(elem))
    return 9;
  int cnt = 0, c[AIT_MAX_ELEM_NODES];
  if (AitGetConnectivity(elem, &cnt, c) != 1 || cnt < 1)
    return 3;
  for (int i = 0; i < cnt; i++) {
    aitEdge e{c[i], c[(i + 1) % cnt]};
    lstINSERT(list, reinterpret_cast<lstPtr>(&e), lstEND(list));
  }
  return 1;
}

// Mesh edge that belongs to a node pair, or null. Layers play no part, as nodes stacked on the
// same entities lead to the same edge.
Edge *
MshEdge(aitNode a, aitNode b)
{
  if (!ait_node_ok(a) || !ait_node_ok(b))
    return nullptr;
  const aitNodeMapping &na = ait.nodes[a], &nb = ait.nodes[b];
  // A mid-side node identifies its edge alone, so the other node is not compared with it.
  if (na.type == EDGE)
    return static_cast<Edge *>(na.top);
  if (nb.type == EDGE)
    return static_cast<Edge *>(nb.top);
  if (na.type != VERTEX || nb.type != VERTEX)
    return nullptr;
  AitOnLevel on(MSH_MODEL);
  for (Edge *e : red_vertex_edges(static_cast<Vertex *>(na.top))) {
    Vertex *v1 = nullptr, *v2 = nullptr;
    red_g_ve(e, &v1, &v2);
    if (v1 == nb.top || v2 == nb.top)
      return e;
  }
  return nullptr;
}

int
aitMidsideNode(aitNode node)
{
  return ait_node_ok(node) && ait.nodes[node].type == EDGE ? 1 : 0;
}

namespace {

// Clears the list and checks the element and node of a branch query; 1 with the element's
// normal at the node.
AitStatus
branch_start(aitElem elem, aitNode node, lstHandle list, Ait3DVect *p0)
{
  lstCLEAR(list);
  if (!ait_elem_ok(elem))
    return 9;
  if (!ait_node_ok(node))
    return 8;
  if (ait.elems[elem].type != FACE)
    return 3;
  return AitGetElemNormal(elem, node, p0) == 1 ? 1 : 3;
}

} // namespace

// Selects by angle alone: each element that uses the node and whose normal there is close to the
// given element's is listed, even if the two share no edge. AitGetElemsOnBranchAboutNode walks
// across edges instead.
AitStatus
AitGetElemsOnBranch_Node(aitElem elem, aitNode node, lstHandle list)
{
  Ait3DVect p0{};
  const AitStatus st = branch_start(elem, node, list, &p0);
  if (st != 1)
    return st;
  for (aitElem e = 1; aitElc && e <= aitElc->num_elems; e++) {
    Ait3DVect p1{};
    if (in_conn(e, node) && AitGetElemNormal(e, node, &p1) == 1 && within_branch(p0, p1))
      put_int(list, static_cast<int>(e));
  }
  return 1;
}

// Collects the edges that both bound the element's mesh face and meet at the node. For a mid-side
// node that is its own edge. The array must hold AIT_MAX_NODE_EDGES entries.
int
EdgesOnElemAboutNode(aitElem elem, aitNode node, Edge **edges)
{
  if (!ait_elem_ok(elem) || !ait_node_ok(node) || ait.elems[elem].type != FACE)
    return 3;
  const aitNodeMapping &n = ait.nodes[node];
  if (n.type == EDGE) {
    edges[0] = static_cast<Edge *>(n.top);
    return 1;
  }
  if (n.type != VERTEX)
    return 0;
  Face *f = static_cast<Face *>(ait.elems[elem].top);
  AitOnLevel on(MSH_MODEL);
  int nf = 0;
  red_g_nef(f, &nf);
  std::vector<Edge *> bound(std::max(nf, 0));
  if (nf > 0)
    red_g_eflist(f, bound.data(), nf);
  int count = 0;
  for (Edge *e : red_vertex_edges(static_cast<Vertex *>(n.top)))
    if (count < AIT_MAX_NODE_EDGES && std::find(bound.begin(), bound.end(), e) != bound.end())
      edges[count++] = e;
  return count;
}

// Gives up to two different faces at an edge in the current model level, so the mesh level must be
// selected first. Faces f, f, g yield f and g; the search stops at the second, whatever follows.
int
Faces2AboutEdge(Edge *edge, Face **faces)
{
  sasTopEntity at{};
  at.type = EDGE;
  at.top.e = edge;
  int count = 0;
  for (Face *f : ait_faces_around(at)) {
    if (count == 1 && f == faces[0])
      continue;
    faces[count++] = f;
    if (count == 2)
      break;
  }
  return count;
}

// Equality for list searches: the edge alone decides, and the face it was reached from is ignored.
lstBoolean
CompareEdges(lstPtr a, lstPtr b)
{
  return reinterpret_cast<aitEdgeFace *>(a)->edge == reinterpret_cast<aitEdgeFace *>(b)->edge
             ? lstTrue
             : lstFalse;
}

// Walks outwards from the element in both directions around the node, from face to face over
// shared edges, and stops at a free edge or where the normal turns too far from the starting one.
AitStatus
AitGetElemsOnBranchAboutNode(aitElem elem, aitNode node, lstHandle list)
{
  Ait3DVect p0{};
  const AitStatus st = branch_start(elem, node, list, &p0);
  if (st != 1)
    return st;
  const int layer = ait.elems[elem].layer_num;
  Face *f0 = static_cast<Face *>(ait.elems[elem].top);
  std::vector<aitEdgeFace> pending;
  Edge *first[AIT_MAX_NODE_EDGES];
  const int n0 = EdgesOnElemAboutNode(elem, node, first);
  for (int i = 0; i < n0; i++)
    pending.push_back({first[i], f0});
  put_int(list, static_cast<int>(elem));
  // Each face about the node is entered at most from both of its edges: the walk is bounded by
  // twice the mesh faces.
  long budget = 2 * static_cast<long>(ait.num_elems) + 4;
  while (!pending.empty() && budget-- > 0) {
    const aitEdgeFace cur = pending.front();
    pending.erase(pending.begin());
    Face *two[2] = {nullptr, nullptr};
    int nf = 0;
    {
      AitOnLevel on(MSH_MODEL);
      nf = Faces2AboutEdge(cur.edge, two);
    }
    // An edge without a second face is a border, so this direction of the walk ends.
    if (nf != 2)
      continue;
    Face *other = two[0] == cur.face ? two[1] : two[0];
    const aitElem el = stored_elem(other);
    Ait3DVect p1{};
    if (!ait_elem_ok(el) || AitGetElemNormal(el, node, &p1) != 1 || !within_branch(p0, p1))
      continue;
    // Adjacency leads to the layer 0 element, which is exchanged for the one on the starting
    // layer. If the neighbour has no such layer, its layer 0 element is listed.
    aitElem same = el;
    AitGetChildElemOnLayer(el, layer, &same);
    put_int(list, static_cast<int>(same));
    Edge *es[AIT_MAX_NODE_EDGES];
    // The walk goes in by one edge and out by the other, so a face that does not have exactly two
    // edges at the node cannot be passed.
    if (EdgesOnElemAboutNode(el, node, es) != 2)
      continue;
    Edge *next = es[0] == cur.edge ? es[1] : es[0];
    const auto it = std::find_if(pending.begin(), pending.end(),
                                 [next](const aitEdgeFace &p) { return p.edge == next; });
    // An edge already waiting was reached from the other direction, so the two walks have met and
    // both end. Around four faces f0 to f3, e1 leads to f1, e4 to f3 and e2 to f2, whose exit e3
    // is waiting from f3. Removing it keeps f3 from being listed twice.
    if (it != pending.end())
      pending.erase(it);
    else
      pending.push_back({next, other});
  }
  return 1;
}

// Shape from the number of corners, ignoring quadratic order. A non-face element or an unlisted
// kind returns 1 without writing *type, so callers should set it beforehand.
AitStatus
AitGetCoreTopology(aitElem elem, AitCoreTopologyType *type)
{
  if (!ait_elem_ok(elem))
    return 9;
  const aitElemMapping &el = ait.elems[elem];
  if (el.type != FACE)
    return 1;
  Mesh_f_type kind = NO_ELEMENT;
  {
    AitOnLevel on(MSH_MODEL);
    red_chk_bemface(static_cast<Face *>(el.top), &kind);
  }
  if (kind == T3)
    *type = aitTRIANGLE;
  else if (kind == Q4)
    *type = aitQUADRILATERAL;
  else if (kind == QT5)
    *type = aitPENTAGONAL;
  return 1;
}

AitStatus
AitGetElemLocation(aitElem elem, int *flag)
{
  if (!ait_elem_ok(elem))
    return 9;
  const aitElemMapping &el = ait.elems[elem];
  Region *r = nullptr;
  if (el.type == REGION)
    r = static_cast<Region *>(el.top);
  else if (el.type == FACE) {
    AitOnLevel on(MSH_MODEL);
    Region *r2 = nullptr;
    // A face can have a region on each side; the first one reported decides the flag, and no
    // region gives 0.
    red_g_rf(static_cast<Face *>(el.top), &r, &r2);
  }
  *flag = r ? elc_chk_ongeoface(r) : 0;
  return 1;
}

// Replaces the element by the first element on the main side of its crack pair. A face without a
// mate returns 0, and both arguments keep their values.
int
AitGetMainMeshFace(aitElem *elem, Face **msh_face)
{
  if (!ait_elem_ok(*elem) || ait.elems[*elem].type != FACE)
    return 0;
  Face *f = static_cast<Face *>(ait.elems[*elem].top);
  Face *mate = sas_GetMateFace(f);
  if (!mate)
    return 0;
  Face *main = sas_GetDSface(f) == sOther ? mate : f;
  *elem = stored_elem(main);
  *msh_face = main;
  return 1;
}

// Returns the pair with the main side in `elem`, so the arguments may trade roles. The records are
// plain struct copies, so their connectivity pointers still refer to the arrays held by aitElc.
int
AitGetMateElements(elcElemInfo *elem, int *indx, elcElemInfo *mate, int *mate_indx)
{
  const aitElem e = elem->elem_num;
  if (!ait_elem_ok(e) || ait.elems[e].type != FACE) {
    *indx = 0;
    return 0;
  }
  Face *f = static_cast<Face *>(ait.elems[e].top);
  const DSentity side = sas_GetDSface(f);
  // A face on a symmetry plane is paired with itself. Otherwise a missing mate ends the call with
  // *indx set to the element's own number.
  Face *g = side == sSymm ? f : sas_GetMateFace(f);
  if (!g) {
    *indx = static_cast<int>(e);
    return 0;
  }
  if (side == sOther)
    std::swap(f, g);
  const int i_main = record_index(static_cast<int>(stored_elem(f)));
  const int i_mate = record_index(static_cast<int>(stored_elem(g)));
  if (!i_main || !i_mate) {
    *indx = static_cast<int>(e);
    return 0;
  }
  *elem = aitElc->elem_info[i_main];
  *indx = i_main;
  *mate = aitElc->elem_info[i_mate];
  *mate_indx = i_mate;
  return 1;
}

// Same pairing, read from the table made by AitDefineElements. Result 1 with mate_indx 0 means
// that the element has no partner, so callers need to look at both.
int
AitGetCrkMateElements(elcElemInfo *elem, int *indx, elcElemInfo *mate, int *mate_indx)
{
  if (*indx < 1 || *indx > aitCrkElem.num_elems || !aitCrkElem.elem_info)
    return 0;
  const aitCrkElemInfo &p = aitCrkElem.elem_info[*indx];
  if (p.crk == 1) {
    const int k = record_index(static_cast<int>(p.mate));
    if (!k)
      return 0;
    *mate = aitElc->elem_info[k];
    *mate_indx = k;
    return 1;
  }
  if (p.crk == 2) {
    const int k = record_index(static_cast<int>(p.mate));
    if (!k)
      return 0;
    *mate = *elem;
    *mate_indx = *indx;
    *elem = aitElc->elem_info[k];
    *indx = k;
    return 1;
  }
  mate->elem_num = 0;
  *mate_indx = 0;
  return 1;
}

AitStatus
AitGetNumMatPropEntries(int *count)
{
  gas_GetNumMPs(count);
  return 1;
}

AitStatus
AitGetNumGeomPropEntries(int *count)
{
  gas_GetNumGPs(count);
  return 1;
}

// Gathers the material slots used by layers of geo_type 1, each slot once and in ascending order:
// slots 4, 2, 4 give 2, 4 and a count of 2. The caller's array must have room for all distinct
// slots.
AitStatus
AitGetNumPSNMatPropEntries(aitPsnMat *slots, int *count)
{
  std::vector<int> found;
  int key = -1;
  for (gasBoolean more = gas_GetFirstGP(&key); more; more = gas_GetNextGP(&key)) {
    const int layers = gas_GetGPNumLayers(key);
    for (int L = 0; L < layers; L++) {
      gasLP lp{};
      int slot = 0;
      if (gas_GetGPs(key, L, &lp) && lp.geo_type == 1 && gas_GetSlotMPs(lp.mp_num, &slot))
        found.push_back(slot);
    }
  }
  std::sort(found.begin(), found.end());
  // std::unique drops adjacent duplicates only, so it depends on the sort before it.
  found.erase(std::unique(found.begin(), found.end()), found.end());
  for (size_t i = 0; i < found.size(); i++)
    slots[i].mat_slot = found[i];
  *count = static_cast<int>(found.size());
  return 1;
}

// Regions carry their material key directly, while a shell element takes it from its own layer of
// the parent face. Elements of one face can therefore differ in material.
AitStatus
AitGetMatPropNum(aitElem elem, aitMat *mat)
{
  if (!ait_elem_ok(elem))
    return 9;
  const aitElemMapping &el = ait.elems[elem];
  int key = -1;
  if (el.type == REGION) {
    sasTopEntity p{};
    p.type = MODEL;
    sas_GetMshRegionParentEntity(static_cast<Region *>(el.top), GEO, &p);
    if (p.type != REGION)
      return 3;
    key = static_cast<int>(ait_n(sas_geo_region(GET_MATNUM, ait_a(p.top.r->a_ptr), 0, 0, 0)));
  } else if (el.type == FACE) {
    Face *F = AitGetElemParentFace(elem);
    gasLP lp{};
    if (!F || !ait_face_layer(F, el.layer_num, &lp))
      return 3;
    key = lp.mp_num;
  } else
    return 3;
  int slot = 0;
  // The key is turned into a slot number, which is the form AitGetMatProps accepts.
  gas_GetSlotMPs(key, &slot);
  *mat = slot;
  return 1;
}

// The property belongs to the parent face, so all layers of a mesh face give the same slot.
AitStatus
AitGetGeomPropNum(aitElem elem, aitGeomProp *prop)
{
  if (!ait_elem_ok(elem))
    return 9;
  if (ait.elems[elem].type != FACE)
    return 3;
  Face *F = AitGetElemParentFace(elem);
  if (!F)
    return 3;
  int slot = 0;
  gas_GetSlotGPs(ait_face_gp(F), &slot);
  *prop = slot;
  return 1;
}

// Takes a slot from 1 to the number of materials and maps it back to a key before reading. Status
// 11 covers a slot out of range, a failed lookup and a record without data; the outputs are then
// unwritten.
AitStatus
AitGetMatProps(aitMat mat, float *young, float *poisson, float *density)
{
  int num = 0;
  gas_GetNumMPs(&num);
  if (mat < 1 || mat > num)
    return 11;
  int key = -1;
  gasMatProps mp{};
  if (!gas_GetMatnumMPs(mat, &key) || !gas_GetMPs(key, &mp) || !mp.mp_handle)
    return 11;
  *young = mp.mp_handle->E11;
  *poisson = mp.mp_handle->v12;
  *density = mp.mp_handle->density;
  return 1;
}

namespace {

// Succeeds if the node sits on a mesh vertex whose parent at the given level is itself a vertex. A
// vertex inside an edge or face returns 0, and *vertex is unchanged.
int
parent_vertex_at(aitNode node, sasHierLevel level, Vertex **vertex)
{
  if (!ait_node_ok(node) || ait.nodes[node].type != VERTEX)
    return 0;
  sasTopEntity p{};
  p.type = MODEL;
  sas_GetMshVtParentEntity(static_cast<Vertex *>(ait.nodes[node].top), level, &p);
  if (p.type != VERTEX)
    return 0;
  *vertex = p.top.v;
  return 1;
}

} // namespace

int
AitHasSRGParentVert(aitNode node, Vertex **vertex)
{
  return parent_vertex_at(node, SRG, vertex);
}

int
AitHasSDVParentVert(aitNode node, Vertex **vertex)
{
  return parent_vertex_at(node, SDV, vertex);
}

// The result keeps type MODEL and a null pointer for a bad number or a non-face element, so test
// the type before using top.f.
sasTopEntity
AitGetSRGFace(aitElem elem)
{
  sasTopEntity p{};
  p.type = MODEL;
  p.top.f = nullptr;
  if (ait_elem_ok(elem) && ait.elems[elem].type == FACE)
    sas_GetMshFaceParentEntity(static_cast<Face *>(ait.elems[elem].top), SRG, &p);
  return p;
}
