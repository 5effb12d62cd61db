// Element connectivity: the ordered node list of an element from its mesh face, with the
// transition element's mid-edge vertex, orientation, and the child nodes of connected layers.
#include "Ait/ait_int.h"

#include "Elc/elc_common.h"
#include "Err/err_pckg.h"
#include "Gas/gas_gp.h"
#include "Red/red_adj.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_sgquery.h"

#include <algorithm>
#include <cmath>

namespace {

int
node_of_vertex(Vertex *v)
{
  return static_cast<int>(ait_n(sas_msh_vertex(GET_NODE_NUM, ait_a(v->a_ptr), 0, 0, 0)));
}

int
node_of_edge(Edge *e)
{
  return static_cast<int>(ait_n(sas_msh_edge(GET_NODE_NUM, ait_a(e->a_ptr), 0, 0, 0)));
}

// A region counts as exterior when the first face use of its first shell is oriented OUTSIDE. The
// downptr test must come first, because dwn holds a face use only when the shell's tag says
// FACEUSE. A null region or one without a shell is not exterior.
bool
exterior(Region *r)
{
  if (!r || !r->rs_ptr)
    return false;
  Shell *s = r->rs_ptr;
  return s->downptr == FACEUSE && s->dwn.sfu_ptr && s->dwn.sfu_ptr->orientation == OUTSIDE;
}

// The face use whose loop gives the order; null when there is none.
Faceuse *
ordering_use(Face *f)
{
  Faceuse *fu = f->ffu_ptr;
  if (!fu)
    return nullptr;
  Region *r1 = fu->fus_ptr ? fu->fus_ptr->sr_ptr : nullptr;
  Faceuse *mate = fu->fufu_mate_ptr;
  Region *r2 = mate && mate->fus_ptr ? mate->fus_ptr->sr_ptr : nullptr;
  // The same region on both sides, or none on either, cannot tell the uses apart, so the stored
  // orientation decides. UNSPECIFIED gives no order at all.
  if (r1 == r2) {
    switch (fu->orientation) {
    case UNSPECIFIED:
      return nullptr;
    case OUTSIDE:
    case SAME:
      return mate;
    default:
      return fu;
    }
  }
  // With different regions, the use facing away from the exterior gives the order: fu when only r2
  // is exterior, the mate when only r1 is. Two exterior sides give none, and two interior sides
  // fall through to the mate, which can be null.
  if (exterior(r2))
    return exterior(r1) ? nullptr : fu;
  return mate;
}

GeoPoint
position(Vertex *v)
{
  GeoPoint p{};
  sas_vertex(GET_XYZ, ait_a(v->a_ptr), ait_a(&p), 0, 0);
  return p;
}

// Rewrites the list with the node of each entity's own stack found by rule.
template <class Rule>
int
rewrite(const std::vector<Vertex *> &verts,
        const std::vector<Edge *> &edges,
        int *numbers,
        Rule rule)
{
  int k = 0;
  for (Vertex *v : verts) {
    aitNode n = 0;
    if (!rule(static_cast<aitNode>(node_of_vertex(v)), &n))
      return 0;
    numbers[k++] = static_cast<int>(n);
  }
  for (Edge *e : edges) {
    aitNode n = 0;
    if (!rule(static_cast<aitNode>(node_of_edge(e)), &n))
      return 0;
    numbers[k++] = static_cast<int>(n);
  }
  return 1;
}

// The node of the same stack at the eccentricity, when the node's parent is a connected stack.
int
on_eccent(aitNode node, float eccent, aitNode *out)
{
  *out = node;
  // Node numbers start at 1, so 0 is refused here before it can index ait.nodes.
  if (node < 1 || node > ait.num_nodes)
    return 0;
  sasTopEntity p{};
  if (!NodeParent(&ait.nodes[node], &p))
    return 0;
  int layers = 1;
  NumLayersOfParent(&p, &layers);
  // A stack with one layer, or one whose parent is not connected, keeps the node preset in *out
  // and still counts as success.
  if (layers > 1 && AitCheckParentConnect(&p))
    return AitGetChildNodeOnEccent(ait.nodes, node, eccent, out);
  return 1;
}

// Takes the face's local axes at the vertex, and falls back to the centre of the face's parameter
// range when they cannot be had there.
int
triad_at(Face *g, Vertex *v, sgCoordSys *sys)
{
  GeoPoint at = position(v);
  if (sgUnitTriadAtPt(g, &at, sys))
    return 1;
  GeoSurfPar par{};
  sgParCenter(g, &par);
  GeoPoint c{};
  sgPtAtPar(g, &par, &c);
  return sgUnitTriadAtPt(g, &c, sys) ? 1 : 0;
}

// Neighbour at an angle: boundary nodes from the layer on the element's side of it.
void
child_m2(Face *g,
         Vertexuse *shared,
         const std::vector<Vertex *> &verts,
         const std::vector<Edge *> &edges,
         int *numbers)
{
  sgCoordSys sys{};
  Vertex *sv = shared->vuv_ptr;
  if (!triad_at(g, sv, &sys))
    return;
  GeoPoint c{0, 0, 0};
  for (Vertex *v : verts) {
    const GeoPoint p = position(v);
    c = {c.x + p.x, c.y + p.y, c.z + p.z};
  }
  // The corner mean stands in for the element's centre. Callers pass a list built from a non-empty
  // loop, so the divisor is not zero.
  const float nv = static_cast<float>(verts.size());
  c = {c.x / nv, c.y / nv, c.z / nv};
  const GeoPoint s = position(sv);
  // Signed distance from the element's centre to the shared vertex along the neighbour's normal. A
  // positive d puts the element on the negative side of the neighbour; zero names no side, so the
  // numbers stay as they are.
  const float d = sys.n3.x * (s.x - c.x) + sys.n3.y * (s.y - c.y) + sys.n3.z * (s.z - c.z);
  if (d == 0.0f)
    return;
  const sasTopEntity p = ait_parent_of_vertex(sv);
  int layers = 1;
  NumLayersOfParent(&p, &layers);
  float target = 0.0f;
  for (int i = 0; i < layers; i++) {
    float e = 0.0f;
    EccentOfParent(&p, i, &e);
    // Finds the outermost layer on the element's side. For offsets -0.2, 0 and 0.2, a positive d
    // gives -0.2 and a negative one 0.2. The first layer is taken unconditionally, so the initial
    // 0 never competes.
    if (i == 0 || (d > 0 ? e < target : e > target))
      target = e;
  }
  // This rule cannot refuse, so the result of rewrite needs no check.
  rewrite(verts, edges, numbers, [target](aitNode n, aitNode *out) {
    *out = AitFindClosetNode(n, target);
    return 1;
  });
}

} // namespace

namespace {

// Node count and quadratic flag of a stored face kind; false for kind 0.
bool
kind_info(Face *msh_face, int *count, int *quadratic, bool *known)
{
  const int kind =
      static_cast<int>(ait_n(sas_msh_face(GET_M_F_TYPE, ait_a(msh_face->a_ptr), 0, 0, 0)));
  *known = true;
  switch (kind) {
  case NO_ELEMENT:
    return false;
  case T3:
    *count = 3, *quadratic = 0;
    break;
  case Q4:
    *count = 4, *quadratic = 0;
    break;
  case T6:
  case T6F:
    *count = 6, *quadratic = 1;
    break;
  case Q8:
  case Q8F:
    *count = 8, *quadratic = 1;
    break;
  case QT5:
    *count = 5, *quadratic = 0;
    break;
  default:
    *known = false;
    break;
  }
  return true;
}

} // namespace

// Returns 6 for a face without an element. An unlisted kind returns 1 and leaves *count alone, so
// callers set it to 0 beforehand and can tell the difference.
AitStatus
AitGetFaceNumNodes(Face *msh_face, int *count)
{
  int c = 0, q = 0;
  bool known = false;
  if (!kind_info(msh_face, &c, &q, &known))
    return 6;
  if (known)
    *count = c;
  return 1;
}

AitStatus
AitGetFaceElemType(Face *msh_face, int *quadratic)
{
  int c = 0, q = 0;
  bool known = false;
  if (!kind_info(msh_face, &c, &q, &known))
    return 6;
  if (known)
    *quadratic = q;
  return 1;
}

// Returns 9 for an element number outside 1 to num_elems, otherwise the status of
// AitGetFaceNodeNumbers. The nodes are then reversed for a face lying on an opposite-oriented
// geometry face with the same region on both sides.
AitStatus
AitGetConnectivity(aitElem elem, int *count, int *nodes)
{
  if (elem < 1 || elem > ait.num_elems)
    return 9;
  float thickness = 0, eccent = 0;
  aitMat mat = 0;
  int conn = 0, geo = 0;
  AitGetGeomProps(elem, &thickness, &eccent, &mat, &conn, &geo);
  int opt = 1;
  const AitStatus st = AitGetFaceNodeNumbers(ait.elems, elem, ait.nodes, &eccent,
                                             AIT_MAX_ELEM_NODES, ait.conn_flag, count, nodes, &opt);
  // Stored before the status is checked, so the element's flag is refreshed even when the
  // numbering fails.
  ait.elems[elem].el_eccent_opt = opt;
  if (st != 1)
    return st;
  if (ait.elems[elem].type != FACE)
    return st;
  Face *f = static_cast<Face *>(ait.elems[elem].top);
  Region *r1 = nullptr, *r2 = nullptr;
  {
    AitOnLevel on(MSH_MODEL);
    red_g_rf(f, &r1, &r2);
  }
  const sasTopEntity p = ait_parent_of_face(f);
  int n = 0;
  AitGetFaceNumNodes(f, &n);
  n = std::min(n, *count);
  if (r1 == r2 && p.type == FACE && sgOpposite(p.top.f)) {
    // The mid-edge vertex of a five-node element sits last and lies between corners 3 and 0.
    // Reversing only the four corners turns a b c d m into d c b a m, where m is still between the
    // last corner and the first.
    if (n == 5)
      std::reverse(nodes, nodes + 4);
    else
      std::reverse(nodes, nodes + n);
  }
  return 1;
}

// A quadratic triangle standing on a crack front (the unstructured mesher splits an element
// with a nearly straight corner at a front vertex into two of them) starts at its front side,
// the side between its first two corners. The solver takes such a triangle, with its quarter
// points on the two other sides, soundly only in that order: started at another corner, the
// crack opening beside some of them came out up to a thousand times too large.
int
ait_front_side_start(Face *f)
{
  int quadratic = 0;
  if (!f || AitGetFaceElemType(f, &quadratic) != 1 || !quadratic)
    return 0;
  // The same use must be taken as in AitGetFaceNodeNumbers, since the returned index counts edge
  // uses along that loop.
  Faceuse *fu = ordering_use(f);
  const std::vector<Edgeuse *> eus = ait_loop_edgeuses(fu ? fu->fulu_ptr : nullptr);
  if (eus.size() != 3)
    return 0;
  for (size_t q = 0; q < 3; q++)
    if (eus[q]->eue_ptr && sas_GetDCedge(eus[q]->eue_ptr) == eFrntBdry)
      return ait_kinematic_free_edges(eus) ? static_cast<int>(q) : 0;
  return 0;
}

// Fills numbers in loop order, then moves the nodes to a connected layer when conn_flag asks for
// it. Returns 1 on success, 4 when room is too small, 3 when a layer node cannot be found, and 0
// when the face or its loop does not fit its element kind. *count is set only on success.
AitStatus
AitGetFaceNodeNumbers(aitElemMapping *elems,
                      aitElem elem,
                      aitNodeMapping * /*nodes*/,
                      float *eccent,
                      int room,
                      int conn_flag,
                      int *count,
                      int *numbers,
                      int *eccent_opt)
{
  AitOnLevel on(MSH_MODEL);
  *eccent_opt = 1;
  Face *f = static_cast<Face *>(elems[elem].top);
  const sasTopEntity pf = ait_parent_of_face(f);
  Face *F = pf.type == FACE ? pf.top.f : nullptr;
  int nl = 0;
  const int c = F ? AitGetFaceConnOpt(F, &nl) : 0;
  int n = 0, quadratic = 0;
  if (AitGetFaceNumNodes(f, &n) != 1 || AitGetFaceElemType(f, &quadratic) != 1)
    return 0;
  if (n > room)
    return 4;
  Faceuse *fu = ordering_use(f);
  Loopuse *lu = fu ? fu->fulu_ptr : nullptr;
  const std::vector<Edgeuse *> eus = ait_loop_edgeuses(lu);
  if (eus.empty())
    return 0;
  std::vector<Vertex *> verts;
  std::vector<Edge *> edges;
  std::vector<GeoSurfPar> uv;
  bool touches = false;
  for (Edgeuse *eu : eus) {
    Vertexuse *vu = eu->euvu_ptr;
    GeoSurfPar par{};
    if (vu->a_ptr)
      sas_vertexuse(GET_UV, ait_a(vu->a_ptr), ait_a(&par), 0, 0);
    // Only the search for the mid-edge vertex reads uv, and it needs exactly five entries.
    if (uv.size() < 5)
      uv.push_back(par);
    const sasTopEntity pv = ait_parent_of_vertex(vu->vuv_ptr);
    // A corner on a geometry edge or vertex may be shared with a neighbouring face, whose layers
    // then matter below.
    if (pv.type == EDGE || pv.type == VERTEX)
      touches = true;
  }
  size_t start = 0;
  if (n == 5) {
    if (eus.size() != 5)
      return 0;
    int mid = -1;
    // Looks for the vertex where the loop runs straight on in parameter space, with a cosine above
    // 0.99, or a bend of less than about 8 degrees. For (0,0), (1,0), (2,0), (2,1), (0,1) the
    // sides at q = 0 are perpendicular and those at q = 1 are parallel, so mid is 1. The den test
    // skips sides of zero length.
    for (int q = 0; q < 5 && mid < 0; q++) {
      const GeoSurfPar &a0 = uv[(q + 1) % 5], &a1 = uv[q], &b1 = uv[(q + 4) % 5];
      const float ax = a0.u - a1.u, ay = a0.v - a1.v, bx = a1.u - b1.u, by = a1.v - b1.v;
      const float den = std::sqrt((ax * ax + ay * ay) * (bx * bx + by * by));
      if (den > 0 && std::fabs(ax * bx + ay * by) / den > 1.0f - 0.01f)
        mid = q;
    }
    if (mid < 0)
      return 0;
    start = static_cast<size_t>(mid);
  } else {
    start = static_cast<size_t>(ait_front_side_start(f));
  }
  const size_t m = eus.size();
  int k = 0;
  for (size_t i = 0; i < m; i++) {
    Edgeuse *eu = eus[(start + i) % m];
    verts.push_back(eu->euvu_ptr->vuv_ptr);
    numbers[k++] = node_of_vertex(eu->euvu_ptr->vuv_ptr);
    if (quadratic && n != 5) {
      edges.push_back(eu->eue_ptr);
      numbers[k++] = node_of_edge(eu->eue_ptr);
    }
  }
  // Checks the loop against the stored kind: a T6 needs three corners plus three edges. An
  // unlisted kind left n at 0 and ends here too.
  if (k != n)
    return 0;
  if (conn_flag) {
    auto own = [e = *eccent](aitNode nd, aitNode *out) { return on_eccent(nd, e, out); };
    if (touches) {
      Face *g = nullptr;
      Vertexuse *shared = nullptr;
      const int found = F && AitGetAdjFaceConn(F, lu, &g, &shared);
      // The face's own connection option comes before any neighbour's. *eccent_opt drops to 0 only
      // where the nodes were moved to the element's own eccentricity.
      if (c != 0) {
        if (!rewrite(verts, edges, numbers, own))
          return 3;
        *eccent_opt = 0;
      } else if (found) {
        // Beside a neighbour with a nearly parallel normal, the nodes go to the offset of this
        // face's first layer, or 0 when it has none. At an angle the layer is chosen by side
        // instead.
        if (AitCheckAdjNormal(F, g, shared->vuv_ptr)) {
          gasLP lp{};
          const float e0 = ait_face_layer(F, 0, &lp) ? lp.offset : 0.0f;
          auto base = [e0](aitNode nd, aitNode *out) { return on_eccent(nd, e0, out); };
          if (!rewrite(verts, edges, numbers, base))
            return 3;
        } else {
          child_m2(g, shared, verts, edges, numbers);
        }
      }
    } else if (c != 0) {
      if (!rewrite(verts, edges, numbers, own))
        return 3;
      *eccent_opt = 0;
    }
  }
  // The loop was started at the mid-edge vertex, so m a b c d becomes a b c d m. This has to
  // follow the rewriting, which refills the list in loop order.
  if (n == 5)
    std::rotate(numbers, numbers + 1, numbers + 5);
  *count = n;
  return 1;
}

// Gives the zero-based position of the node in the element's connectivity, or -1 when the table is
// absent, the element is out of range or the node is not in it.
int
AitGetElemNodeNum(aitElem elem, aitNode node)
{
  if (!aitElc || elem < 1 || elem > aitElc->num_elems)
    return -1;
  const elcElemInfo &ei = aitElc->elem_info[elem];
  for (int i = 0; i < ei.num_nodes; i++)
    if (ei.connectivity[i] == node)
      return i;
  return -1;
}

// Picks the connected face with the most layers among those meeting the loop's geometry edges and
// vertices. Returns 0 and leaves both outputs alone when there is none.
int
AitGetAdjFaceConn(Face *geo_face, Loopuse *lu, Face **neighbour, Vertexuse **shared)
{
  Face *best = nullptr;
  Vertexuse *best_vu = nullptr;
  int best_layers = 1;
  auto consider = [&](const sasTopEntity &p, Vertexuse *vu, bool from_edge) {
    if (p.type != EDGE && (from_edge || p.type != VERTEX))
      return;
    std::vector<Face *> around;
    {
      AitOnLevel on(GEO_MODEL);
      around = ait_faces_around(p);
    }
    for (Face *g : around) {
      if (!g || g == geo_face)
        continue;
      int nl = 0;
      // Starting best_layers at 1 demands at least two layers. The strict comparison keeps the
      // first of equals, so of 2, 3 and 3 layers the second face wins.
      if (AitGetFaceConnOpt(g, &nl) != 0 && nl > best_layers) {
        best = g;
        best_vu = vu;
        best_layers = nl;
      }
    }
  };
  const std::vector<Edgeuse *> eus = ait_loop_edgeuses(lu);
  // Edges go first, so on a tie a face found across an edge beats one found only at a vertex.
  for (Edgeuse *eu : eus)
    consider(ait_parent_of_edge(eu->eue_ptr), eu->euvu_ptr, true);
  for (Edgeuse *eu : eus)
    consider(ait_parent_of_vertex(eu->euvu_ptr->vuv_ptr), eu->euvu_ptr, false);
  if (!best)
    return 0;
  *neighbour = best;
  *shared = best_vu;
  return 1;
}

int
AitCheckAdjNormal(Face *f, Face *g, Vertex *shared)
{
  sgCoordSys a{}, b{};
  if (!triad_at(f, shared, &a) || !triad_at(g, shared, &b))
    return 0;
  const float dot = a.n3.x * b.n3.x + a.n3.y * b.n3.y + a.n3.z * b.n3.z;
  // The absolute value accepts opposite normals as well. The limit of 0.996 allows about 5 degrees
  // between them; a triad that cannot be had counts as not parallel.
  return std::fabs(dot) > 1.0f - 0.004f;
}

aitNode
AitFindClosetNode(aitNode node, float eccent)
{
  const aitNodeMapping &n = ait.nodes[node];
  // The node indexes ait.nodes directly, so it must be a valid number. Without a positive
  // rivet_opt it comes back unchanged.
  if (n.rivet_opt <= 0)
    return node;
  aitNode found = node;
  const float own = std::fabs(n.eccent - eccent);
  for (aitNode k : ait_nodes_on(n.top))
    if (std::fabs(ait.nodes[k].eccent - eccent) < own)
      found = k;
  return found;
}

namespace {

// The data block of a volume-mesh region's element through its element class; false when the
// region has no evaluable type or the class refuses (the latter reported).
bool
region_block(Region *r, ElcFlag flag, ElcDataBlock *data)
{
  Mesh_type type = NO_ELEMENT;
  if (!r || !elc_get_elemtype(r, &type) || !elem_class[type].get_data)
    return false;
  if (!elem_class[type].get_data(r, &flag, data)) {
    err_direct_error(ERR_INFORMATION, "ELC.H", "ELC_NOSUCCESS",
                     "A call to the element class mechanism \n", "was unsuccessful.", nullptr,
                     ERR_NO_PARAM);
    return false;
  }
  return true;
}

} // namespace

AitStatus
AitGetRegionNodeNumbers(int order, Region *msh_region, int room, int *count, int *numbers)
{
  int gbl[AIT_MAX_ELEM_NODES] = {};
  ElcDataBlock data{};
  data.gblnum = gbl;
  if (!region_block(msh_region, (order == 0 ? 1u : 0u) | 8u, &data))
    return 0;
  // The reported number is held to the size of gbl before copying. *count is set before the room
  // test, so a caller that gets 4 learns how much is needed.
  const int n = std::clamp(data.num_vals, 0, AIT_MAX_ELEM_NODES);
  *count = n;
  if (n > room)
    return 4;
  std::copy(gbl, gbl + n, numbers);
  return 1;
}

AitStatus
AitGetRegionVertexuses(Region *msh_region, int *count, Vertexuse **vus)
{
  Vertexuse *got[AIT_MAX_ELEM_NODES] = {};
  ElcDataBlock data{};
  data.vu = got;
  if (!region_block(msh_region, 129u, &data))
    return 0;
  const int n = std::clamp(data.num_vals, 0, AIT_MAX_ELEM_NODES);
  // Here *count carries the room on entry and the number found on return; it keeps the caller's
  // value when 4 is returned.
  if (*count < n)
    return 4;
  *count = n;
  std::copy(got, got + n, vus);
  return 1;
}
