// Node and element numbering: vertex stacks, joints, mid-side nodes, crack mates, elements per
// layer, node records with coordinates, element records with boxes, and the crack pairs.
#include "Ait/ait_int.h"

#include "Gas/gas_gp.h"
#include "Red/red_chk.h"
#include "Sas/sas_fraccode.h"
#include "Uik/uik_global.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mm.h"

#include <algorithm>

namespace {

// Collects a circular list in link order, starting at `first`. A null start gives an empty result.
template <class T>
std::vector<T *>
ring(T *first, T *(*next)(T *), Desc_type kind)
{
  std::vector<T *> out;
  const int bound = red_pool_count(kind);
  T *x = first;
  // The pool count caps the walk, so a ring that fails to return to `first` still ends. A null
  // link ends it as well.
  for (int k = 0; x && k < bound; k++) {
    out.push_back(x);
    x = next(x);
    if (x == first)
      break;
  }
  return out;
}

Model *
current(void)
{
  Model *m = nullptr;
  red_getcurrmodel(&m);
  return m;
}

int
vertex_num(Vertex *v)
{
  return static_cast<int>(ait_n(sas_msh_vertex(GET_NODE_NUM, ait_a(v->a_ptr), 0, 0, 0)));
}

int
edge_num(Edge *e)
{
  return static_cast<int>(ait_n(sas_msh_edge(GET_NODE_NUM, ait_a(e->a_ptr), 0, 0, 0)));
}

// Layer count of a parent when it is connected, else 1; 0 when the count cannot be found.
int
stack_size(const sasTopEntity &p, int *size, int *connected)
{
  int layers = 1;
  if (!NumLayersOfParent(&p, &layers) || layers < 1)
    return 0;
  *connected = AitCheckParentConnect(&p);
  *size = *connected ? layers : 1;
  return 1;
}

void
fail_count(void)
{
  utl_echo_printf("AitDefineNodesTable: Invalid num of nodes: return False\n");
  // The message hook is optional, hence the test before the call.
  if (uikglobal.gbl_message)
    uikglobal.gbl_message(Info, "AitDefineNodesTable: Invalid num of nodes: return False\n");
}

// Writes the stack of one mesh entity from number first and, for vertices, its joints.
int
write_stack(void *top, Desc_type type, aitNode first)
{
  // Records are laid out by the parent geometry entity, not by the mesh entity itself: layer
  // count, connection and eccentricities all come from it.
  const sasTopEntity p = type == VERTEX ? ait_parent_of_vertex(static_cast<Vertex *>(top))
                                        : ait_parent_of_edge(static_cast<Edge *>(top));
  int size = 1, connected = 0;
  if (!stack_size(p, &size, &connected))
    return 0;
  // The whole stack must fit into the table. This check needs ait.num_nodes to be set before the
  // first stack is written.
  if (first < 1 || first + size - 1 > ait.num_nodes)
    return 0;
  if (type == VERTEX)
    sas_msh_vertex(SET_NODE_NUM, ait_a(static_cast<Vertex *>(top)->a_ptr), first, 0, 0);
  else
    sas_msh_edge(SET_NODE_NUM, ait_a(static_cast<Edge *>(top)->a_ptr), first, 0, 0);
  // The flag is raised here and not lowered again, so one connected stack marks the whole model.
  if (connected)
    ait.conn_flag = 1;
  for (int i = 0; i < size; i++) {
    aitNodeMapping &n = ait.nodes[first + i];
    // Clearing the record first removes joint data left by an earlier write, which matters when
    // AitResetNodeTable writes another stack into the same slots.
    n = aitNodeMapping{};
    n.top = top;
    n.type = type;
    n.num_layers = size;
    n.layer_num = i;
    float e = 0.0f;
    EccentOfParent(&p, i, &e);
    n.eccent = e;
  }
  // Joints run between the layers of a vertex, so mid-side stacks and single nodes are finished at
  // this point.
  if (type != VERTEX || size < 2)
    return 1;
  std::vector<float> ecc(size);
  std::vector<int> order(size);
  for (int i = 0; i < size; i++) {
    ecc[i] = ait.nodes[first + i].eccent;
    order[i] = i;
  }
  // After sorting, `order` lists the layers from the highest eccentricity down. Eccentricities 0,
  // 2, 1 for layers 0, 1, 2 give the order 1, 2, 0.
  Ait_Pick_Sort(size, ecc.data(), order.data());
  // Each layer is joined to the next lower one, and the lowest has no partner. With first = 10 and
  // the order 1, 2, 0, node 11 can link to 12 and node 12 to 10, while node 10 gets no joint.
  for (int q = 0; q + 1 < size; q++) {
    const int layer = order[q];
    aitNodeMapping &n = ait.nodes[first + layer];
    // Option 1 is the default and carries no partner node. Connection option 2 raises it to 3 with
    // a partner, and a rivet at this vertex overrides either with 2 and also records the property
    // key.
    n.rivet_opt = 1;
    int opt = 0;
    AitGetParentConnOpt(&p, layer, &opt);
    int gp = 0;
    if (opt == 1 || opt == 2) {
      if (opt == 2) {
        n.rivet_opt = 3;
        n.rivet_node = static_cast<int>(first + order[q + 1]);
      }
      if (AitMatchRivetLoc(&p, layer, static_cast<Vertex *>(top), &gp)) {
        n.rivet_opt = 2;
        n.rivet_node = static_cast<int>(first + order[q + 1]);
        n.rivet_gp_num = gp;
      }
    }
  }
  return 1;
}

Vertex *
v_next(Vertex *v)
{
  return v->v_next;
}
Edge *
e_next(Edge *e)
{
  return e->e_next;
}
Face *
f_next(Face *f)
{
  return f->f_next;
}

} // namespace

// Vertices of the current model, so callers select the mesh level first. Without a current model
// the list is empty. The same holds for the edge and face lists.
std::vector<Vertex *>
ait_mesh_vertices(void)
{
  Model *m = current();
  return ring<Vertex>(m ? m->mv_ptr : nullptr, v_next, VERTEX);
}

std::vector<Edge *>
ait_mesh_edges(void)
{
  Model *m = current();
  return ring<Edge>(m ? m->me_ptr : nullptr, e_next, EDGE);
}

std::vector<Face *>
ait_mesh_faces(void)
{
  Model *m = current();
  return ring<Face>(m ? m->mf_ptr : nullptr, f_next, FACE);
}

// Edge uses of a loop in their clockwise link order. A loop that consists of something other than
// edge uses, such as a lone vertex, gives an empty list.
std::vector<Edgeuse *>
ait_loop_edgeuses(Loopuse *lu)
{
  std::vector<Edgeuse *> out;
  if (!lu || lu->downptr != EDGEUSE || !lu->dwn.lueu_ptr)
    return out;
  const int bound = red_pool_count(EDGEUSE);
  Edgeuse *eu0 = lu->dwn.lueu_ptr, *eu = eu0;
  for (int k = 0; eu && k < bound; k++) {
    out.push_back(eu);
    eu = eu->fwd.lueu_cw;
    if (eu == eu0)
      break;
  }
  return out;
}

// Has to run before node records change their `top`, since the index maps those pointers to
// numbers. Dropping it twice does no harm, because the pointer is reset to null.
void
ait_drop_index(void)
{
  delete ait.by_top;
  ait.by_top = nullptr;
}

// Numbers are pushed in ascending order, so each entity's list starts with its lowest node.
void
ait_index_nodes(void)
{
  ait_drop_index();
  ait.by_top = new std::unordered_map<const void *, std::vector<aitNode>>();
  for (aitNode k = 1; k <= ait.num_nodes; k++)
    (*ait.by_top)[ait.nodes[k].top].push_back(k);
}

// Builds the index on first use after a drop. The returned reference points into the index and
// becomes invalid at the next ait_drop_index, except for the shared empty list.
const std::vector<aitNode> &
ait_nodes_on(const void *top)
{
  static const std::vector<aitNode> none;
  if (!ait.by_top)
    ait_index_nodes();
  auto it = ait.by_top->find(top);
  return it == ait.by_top->end() ? none : it->second;
}

// Sorts into descending order and moves `index` along with the values. Values 0, 2, 1 with indices
// 0, 1, 2 become 2, 1, 0 with 1, 2, 0. Both arrays are changed in place.
void
Ait_Pick_Sort(int n, float *values, int *index)
{
  // Insertion sort: stable, so equal values keep their order.
  for (int i = 1; i < n; i++) {
    const float v = values[i];
    const int ix = index[i];
    int j = i - 1;
    while (j >= 0 && values[j] < v) {
      values[j + 1] = values[j];
      index[j + 1] = index[j];
      j--;
    }
    values[j + 1] = v;
    index[j + 1] = ix;
  }
}

// Counts one stack for each mesh vertex and, for quadratic elements, one for each mesh edge.
// *count is written after all stacks were sized, so a failure leaves it unchanged.
int
AitNumNodes(int quadratic, long *count)
{
  AitOnLevel on(MSH_MODEL);
  long total = 0;
  for (Vertex *v : ait_mesh_vertices()) {
    int size = 1, connected = 0;
    if (!stack_size(ait_parent_of_vertex(v), &size, &connected))
      return 0;
    total += size;
  }
  if (quadratic)
    for (Edge *e : ait_mesh_edges()) {
      int size = 1, connected = 0;
      if (!stack_size(ait_parent_of_edge(e), &size, &connected))
        return 0;
      total += size;
    }
  *count = total;
  return 1;
}

int
AitDefineNodesTable(void)
{
  long count = 0;
  // Counting comes first because the table is allocated once at its final size.
  if (!AitNumNodes(ait.interp_order == 1, &count)) {
    fail_count();
    return 0;
  }
  AitOnLevel on(MSH_MODEL);
  ait_drop_index();
  ait_free(ait.nodes);
  // One extra entry, because node numbers start at 1 and record 0 stays unused.
  ait.nodes = static_cast<aitNodeMapping *>(utl_calloc(count + 1, sizeof(aitNodeMapping)));
  if (!ait.nodes)
    return 0;
  // Needed ahead of the loops: write_stack refuses numbers beyond ait.num_nodes.
  ait.num_nodes = count;
  aitNode next = 1;
  const std::vector<Vertex *> verts = ait_mesh_vertices();
  for (Vertex *v : verts) {
    if (!write_stack(v, VERTEX, next))
      return 0;
    // The record just written says how many numbers its stack used, so the next stack starts
    // directly after it. A stack of 3 at node 4 moves `next` to 7.
    next += ait.nodes[next].num_layers;
  }
  const std::vector<Edge *> edges = ait_mesh_edges();
  if (ait.interp_order == 1) {
    for (Edge *e : edges) {
      if (!write_stack(e, EDGE, next))
        return 0;
      for (int i = 0; i < ait.nodes[next].num_layers; i++)
        sas_msh_edge(SET_MIDSIDE_ME, ait_a(e->a_ptr), 0, 0, 0);
      next += ait.nodes[next].num_layers;
    }
  } else {
    for (Edge *e : edges)
      sas_msh_edge(CLR_MIDSIDE_ME, ait_a(e->a_ptr), 0, 0, 0);
  }
  // Crack mates: the main side always carries the larger numbers.
  for (Vertex *v : verts) {
    Vertex *mate = sas_GetMateVt(v);
    if (!mate || sas_GetDSvt(v) != sMain)
      continue;
    const int mine = vertex_num(v), theirs = vertex_num(mate);
    // Exchanges the numbers if the main side has the smaller one: main 4 and mate 9 become main 9
    // and mate 4. The test for the main side handles each pair once.
    if (mine >= theirs)
      continue;
    // Each stack is rewritten whole at the other's first number, so this relies on both mates
    // having stacks of equal size.
    if (!AitResetNodeTable(v, theirs) || !AitResetNodeTable(mate, mine))
      return 0;
  }
  if (ait.interp_order == 1)
    for (Edge *e : edges) {
      Edge *mate = sas_GetMateEdge(e);
      if (!mate || sas_GetDSedge(e) != sMain)
        continue;
      const int mine = edge_num(e), theirs = edge_num(mate);
      if (mine >= theirs)
        continue;
      // Edges exchange both links, the number stored on the edge and the edge pointer in the
      // record. If one were left out, lookups in the two directions would disagree.
      sas_msh_edge(SET_NODE_NUM, ait_a(e->a_ptr), theirs, 0, 0);
      sas_msh_edge(SET_NODE_NUM, ait_a(mate->a_ptr), mine, 0, 0);
      ait.nodes[theirs].top = e;
      ait.nodes[mine].top = mate;
    }
  // Built last, since the exchanges above change which entity a number belongs to.
  ait_index_nodes();
  return 1;
}

// Rewrites the stack of one vertex at a given first number in the existing table. The index is
// dropped first and comes back on the next lookup.
int
AitResetNodeTable(Vertex *v, aitNode first)
{
  AitOnLevel on(MSH_MODEL);
  ait_drop_index();
  return write_stack(v, VERTEX, first);
}

// Adds up the layers of the parent property over the mesh faces. Faces that do not lie on a
// geometry face contribute nothing, matching the test in AitDefineElementsTable.
long
AitNumElements(void)
{
  AitOnLevel on(MSH_MODEL);
  long total = 0;
  for (Face *f : ait_mesh_faces()) {
    const sasTopEntity p = ait_parent_of_face(f);
    if (p.type == FACE)
      total += gas_GetGPNumLayers(ait_face_gp(p.top.f));
  }
  return total;
}

int
AitDefineElementsTable(void)
{
  const long count = AitNumElements();
  AitOnLevel on(MSH_MODEL);
  ait_free(ait.elems);
  ait.elems = static_cast<aitElemMapping *>(utl_calloc(count + 1, sizeof(aitElemMapping)));
  if (!ait.elems)
    return 0;
  ait.num_elems = count;
  ait.num_tri = ait.num_quad = 0;
  const bool quadratic = ait.interp_order == 1;
  aitElem next = 1;
  for (Face *f : ait_mesh_faces()) {
    // The number is stored before the parent is checked, so a face that receives no elements still
    // holds the number of the next one. Readers that need certainty compare ait.elems[k].top with
    // the face.
    sas_msh_face(SET_BEMELEM_NUM, ait_a(f->a_ptr), next, 0, 0);
    const sasTopEntity p = ait_parent_of_face(f);
    if (p.type != FACE)
      continue;
    const int layers = gas_GetGPNumLayers(ait_face_gp(p.top.f));
    // Layers of a face get consecutive numbers, which AitGetChildElemOnLayer depends on. The test
    // against `count` keeps the writes inside the allocation.
    for (int i = 0; i < layers && next <= count; i++, next++) {
      aitElemMapping &el = ait.elems[next];
      el.top = f;
      el.type = FACE;
      el.layer_num = i;
      gasLP lp{};
      el.eccent = ait_face_layer(p.top.f, i, &lp) ? lp.offset : 0.0f;
      Mesh_f_type kind = NO_ELEMENT;
      red_chk_bemface(f, &kind);
      // Counters go up once for each layer, so a Q4 face with 3 layers adds 3 to num_quad. In a
      // quadratic model the triangle becomes T6, and Q4 and QT5 both become Q8.
      if (kind == T3) {
        ait.num_tri++;
        if (quadratic)
          kind = T6;
      } else if (kind == Q4 || kind == QT5) {
        ait.num_quad++;
        if (quadratic)
          kind = Q8;
      }
      sas_msh_face(SET_M_F_TYPE, ait_a(f->a_ptr), kind, 0, 0);
    }
  }
  return 1;
}

// Fills the mesh record's nodes from the node table, which must already exist. Previous node
// records are freed, so pointers into them do not survive this call.
int
AitDefineNodes(void)
{
  AitOnLevel on(MSH_MODEL);
  elcHandle *m = aitElc;
  ait_free(m->node_info);
  m->node_info = static_cast<elcNodeInfo *>(utl_calloc(ait.num_nodes + 1, sizeof(elcNodeInfo)));
  if (!m->node_info)
    return 0;
  m->num_nodes = static_cast<int>(ait.num_nodes);
  for (aitNode k = 1; k <= ait.num_nodes; k++) {
    const aitNodeMapping &n = ait.nodes[k];
    sasTopEntity p{};
    if (!NodeParent(&n, &p))
      return 0;
    int size = 1, connected = 0;
    if (!stack_size(p, &size, &connected))
      return 0;
    Ait3DVect c{};
    // Layers of a connected stack are separate nodes and take the discrete coordinate, while an
    // unconnected entity has one node for all its layers. Any status other than 1 ends the build.
    const AitStatus st = connected ? AitGetDiscreteCoord(k, &c) : AitGetCoord(k, &c);
    if (st != 1)
      return 0;
    m->node_info[k].node_num = static_cast<int>(k);
    m->node_info[k].coords = {c.x, c.y, c.z};
  }
  return 1;
}

// Needs the element table and the coordinates from AitDefineNodes. It works in three passes:
// connectivity, then boxes from the node coordinates, then crack pairs.
int
AitDefineElements(void)
{
  AitOnLevel on(MSH_MODEL);
  elcHandle *m = aitElc;
  m->elem_info = static_cast<elcElemInfo *>(utl_calloc(ait.num_elems + 1, sizeof(elcElemInfo)));
  aitCrkElem.elem_info =
      static_cast<aitCrkElemInfo *>(utl_calloc(ait.num_elems + 1, sizeof(aitCrkElemInfo)));
  if (!m->elem_info || !aitCrkElem.elem_info)
    return 0;
  m->num_elems = static_cast<int>(ait.num_elems);
  aitCrkElem.num_elems = ait.num_elems;
  for (aitElem k = 1; k <= ait.num_elems; k++) {
    elcElemInfo &ei = m->elem_info[k];
    Face *f = static_cast<Face *>(ait.elems[k].top);
    ei.elem_num = static_cast<int>(k);
    ei.elem_type =
        static_cast<Mesh_type>(ait_n(sas_msh_face(GET_M_F_TYPE, ait_a(f->a_ptr), 0, 0, 0)));
    ei.connectivity = static_cast<int *>(utl_calloc(AIT_MAX_ELEM_NODES, sizeof(int)));
    if (!ei.connectivity)
      return 0;
    int count = 0;
    // An element without usable connectivity stays in the table with 0 nodes. The box pass leaves
    // it out, and its number remains valid.
    if (AitGetConnectivity(k, &count, ei.connectivity) != 1)
      count = 0;
    ei.num_nodes = count;
  }
  for (aitElem k = 1; k <= ait.num_elems; k++) {
    elcElemInfo &ei = m->elem_info[k];
    if (ei.num_nodes < 1)
      continue;
    Elc3DVect lo = m->node_info[ei.connectivity[0]].coords, hi = lo;
    for (int j = 1; j < ei.num_nodes; j++) {
      const Elc3DVect &c = m->node_info[ei.connectivity[j]].coords;
      lo = {std::min(lo.x, c.x), std::min(lo.y, c.y), std::min(lo.z, c.z)};
      hi = {std::max(hi.x, c.x), std::max(hi.y, c.y), std::max(hi.z, c.z)};
    }
    // The margin is 0.1 percent of the summed extents and is added on each side. Extents of 10, 20
    // and 0 give 0.03, so a flat element still gets a box with thickness 0.06 in z.
    const float tol = 0.001f * ((hi.x - lo.x) + (hi.y - lo.y) + (hi.z - lo.z));
    ei.max = {hi.x + tol, hi.y + tol, hi.z + tol};
    ei.min = {lo.x - tol, lo.y - tol, lo.z - tol};
  }
  // Crack pairs; the mate is the first element on the mate face, which is the number stored on
  // that face (elements of a face are consecutive from it).
  for (aitElem k = 1; k <= ait.num_elems; k++) {
    aitCrkElemInfo &c = aitCrkElem.elem_info[k];
    c.num = k;
    c.crk = 0;
    c.mate = 0;
    if (ait.elems[k].type != FACE) {
      utl_echo_printf("Solid element not handled yet.\n");
      continue;
    }
    Face *f = static_cast<Face *>(ait.elems[k].top);
    Face *mate = sas_GetMateFace(f);
    const DSentity side = sas_GetDSface(f);
    if (mate) {
      // Values of crk: 1 for the main side with a mate, 2 for another side with a mate, 3 for the
      // main side without one, and 0 for an element off the crack.
      c.crk = side == sMain ? 1 : 2;
      const aitElem first = ait_n(sas_msh_face(GET_BEMELEM_NUM, ait_a(mate->a_ptr), 0, 0, 0));
      // Comparing `top` confirms that the stored number belongs to the mate face. If it does not,
      // the mate stays 0 while crk remains set.
      if (first >= 1 && first <= ait.num_elems && ait.elems[first].top == mate)
        c.mate = first;
    } else if (side == sMain) {
      c.crk = 3;
    }
  }
  return 1;
}
