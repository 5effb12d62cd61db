// Boundary conditions at analysis nodes, element edges and element faces: what reaches a node
// from the geometry entities it touches, fixity and kinematic flags, conditions in aitBC form
// with values from result meshes, edge-local frames and fixity in a caller's frame.
#include "Ait/ait_int.h"

#include "Gas/gas_bc.h"
#include "Gas/gas_cs.h"
#include "Gas/gas_mrp.h"
#include "Red/red_adj.h"
#include "Sas/sas_msh.h"
#include "Sas/sas_sgquery.h"
#include "Utl/utl_echo.h"

#include <cmath>

namespace {

// The key of the entity's first condition (-1 for none).
int
bc_key(const sasTopEntity &e)
{
  // The attribute record and the query function must match the entity type, so the switch picks
  // both together. An entity without an attribute record has no key.
  Sas_arg rec = 0;
  char *(*h)(Sas_message, Sas_arg, Sas_arg, Sas_arg, Sas_arg) = nullptr;
  switch (e.type) {
  case VERTEX:
    rec = ait_a(e.top.v->a_ptr);
    h = sas_geo_vertex;
    break;
  case EDGE:
    rec = ait_a(e.top.e->a_ptr);
    h = sas_geo_edge;
    break;
  case FACE:
    rec = ait_a(e.top.f->a_ptr);
    h = sas_geo_face;
    break;
  default:
    return -1;
  }
  return rec ? static_cast<int>(ait_n(h(GET_BC, rec, 0, 0, 0))) : -1;
}

// One layer of an entity's condition in the common form; false when it has none there.
struct Rec {
  // A false force[k] means that component k is a prescribed motion with value unif_val[k]; true
  // means a load. An mrp_num of -1 marks a uniform condition, any other value names the result
  // mesh that supplies the values.
  int local, cs_num, mrp_num;
  gasBoolean force[6];
  float unif_val[6];
};

template <class T>
void
copy_rec(const T &t, Rec *r)
{
  // Copies just the fields that the vertex, edge and face records are all read for. mrp_num is
  // left to the caller because vertices take no result mesh here.
  r->local = t.local;
  r->cs_num = t.cs_num;
  for (int k = 0; k < 6; k++) {
    r->force[k] = t.force[k];
    r->unif_val[k] = t.unif_val[k];
  }
}

bool
read_rec(const sasTopEntity &e, int layer, Rec *r)
{
  const int key = bc_key(e);
  *r = Rec{};
  // Set after the clearing, because a zero would be taken for a result mesh number.
  r->mrp_num = -1;
  switch (e.type) {
  case VERTEX: {
    // Vertex conditions are read at layer 0 whatever layer was asked for.
    gasVtBCs t{};
    if (!gas_GetVtBCs(key, 0, &t))
      return false;
    copy_rec(t, r);
    return true;
  }
  case EDGE: {
    gasEdgeBCs t{};
    // The layer count is tested first, so a layer beyond the entity's last one counts as no
    // condition. Faces follow the same rule.
    if (layer >= gas_GetEdgeBCNumLayers(key) || !gas_GetEdgeBCs(key, layer, &t))
      return false;
    copy_rec(t, r);
    r->mrp_num = t.mrp_num;
    return true;
  }
  case FACE: {
    gasFaceBCs t{};
    if (layer >= gas_GetFaceBCNumLayers(key) || !gas_GetFaceBCs(key, layer, &t))
      return false;
    copy_rec(t, r);
    r->mrp_num = t.mrp_num;
    return true;
  }
  default:
    return false;
  }
}

int
fixity_mask(const sasTopEntity &e)
{
  // Bit k is set when component k is a prescribed motion whose value gas_ZeroVal accepts as zero.
  // Components 0 and 2 held give 1 + 4 = 5. Only layer 0 counts.
  Rec r{};
  if (!read_rec(e, 0, &r))
    return 0;
  int mask = 0;
  for (int k = 0; k < 6; k++)
    if (!r.force[k] && gas_ZeroVal(&r.unif_val[k]))
      mask |= 1 << k;
  return mask;
}

int
kinematic_mask(const sasTopEntity &e)
{
  // Covers the first three components and, unlike fixity_mask, ignores the value: a prescribed
  // nonzero motion sets its bit too.
  Rec r{};
  if (!read_rec(e, 0, &r))
    return 0;
  int mask = 0;
  for (int k = 0; k < 3; k++)
    if (!r.force[k])
      mask |= 1 << k;
  return mask;
}

sasTopEntity
entity(Desc_type type, void *p)
{
  sasTopEntity e{};
  e.type = type;
  e.top.v = static_cast<Vertex *>(p);
  if (type == EDGE)
    e.top.e = static_cast<Edge *>(p);
  else if (type == FACE)
    e.top.f = static_cast<Face *>(p);
  return e;
}

// The union of a mask over the parent and every geometry entity around it.
int
union_mask(const sasTopEntity &p, int (*mask)(const sasTopEntity &))
{
  AitOnLevel on(GEO_MODEL);
  // An entity inherits from those it bounds: an edge from its faces, a vertex from its edges and
  // faces. A vertex with mask 1 on an edge with mask 4 yields 5. The masks are merged without
  // regard to local frames; AitGetLocalNodalFixity handles those.
  int m = mask(p);
  if (p.type == EDGE) {
    for (Face *f : ait_faces_around(p))
      m |= mask(entity(FACE, f));
  } else if (p.type == VERTEX) {
    for (Edge *e : red_vertex_edges(p.top.v))
      m |= mask(entity(EDGE, e));
    for (Face *f : ait_faces_around(p))
      m |= mask(entity(FACE, f));
  } else if (p.type != FACE)
    m = 0;
  return m;
}

bool
node_parent(aitNode node, sasTopEntity *p)
{
  // The node indexes the table directly, so callers must pass a valid number. A node whose parent
  // is the whole model counts as having no parent.
  return NodeParent(&ait.nodes[node], p) && p->type != MODEL;
}

void
uniform_bc(const Rec &r, aitBC *bc)
{
  bc->num_comp = 6;
  bc->local = r.local;
  bc->cs_num = r.cs_num;
  for (int k = 0; k < 6; k++) {
    bc->force[k] = r.force[k] ? aitTrue : aitFalse;
    bc->bc_val[k] = r.unif_val[k];
    // This is an exact comparison with zero, whereas place() applies a threshold of 1e-6. A value
    // of 1e-8 is therefore marked nonzero here but not there.
    bc->non_zero[k] = r.unif_val[k] != 0.0f ? aitTrue : aitFalse;
  }
}

void
place(aitBC *bc, int comp, int force, float v)
{
  bc->force[comp] = force ? aitTrue : aitFalse;
  bc->bc_val[comp] = v;
  bc->non_zero[comp] = std::fabs(v) >= 1e-6f ? aitTrue : aitFalse;
}

// Places one value by its response code; false for a code that is not placed here.
bool
place_code(aitBC *bc, int code, float v)
{
  // Codes 1 to 6 become prescribed motions on components 0 to 5. Codes 7 to 9 become loads on
  // components 0 to 2 and codes 13 to 15 loads on 3 to 5. Code 14, for instance, lands on
  // component 14 - 10 = 4.
  if (code >= 1 && code <= 3)
    place(bc, code - 1, 0, v);
  else if (code >= 4 && code <= 6)
    place(bc, code - 1, 0, v);
  else if (code >= 7 && code <= 9)
    place(bc, code - 7, 1, v);
  else if (code >= 13 && code <= 15)
    place(bc, code - 10, 1, v);
  else
    return false;
  return true;
}

// The values of the result mesh at a point with their codes; false when the lookup fails.
bool
query_mesh(int mrp_num, const Ait3DVect &at, std::vector<float> *vals, std::vector<int> *codes)
{
  elcHandle *m = nullptr;
  if (!gas_GetMRP(mrp_num, &m) || !m)
    return false;
  const int total = m->num_fvs_per_node + m->num_fvs_per_elem;
  // The lower bounds keep both buffers usable for a mesh that reports no values. Afterwards codes
  // is cut to the count that mrpRespCodes returned, and callers loop over that length, with
  // vals[i] belonging to codes[i].
  codes->assign(std::max(total, 1), 0);
  vals->assign(std::max(total, 16), 0.0f);
  const int n = mrpRespCodes(m, codes->data());
  codes->resize(std::max(n, 0));
  // The mesh's own tolerance is used when positive, otherwise 0.01. A local copy is passed because
  // the query takes its address.
  float tol = m->tol > 0 ? m->tol : 0.01f;
  const GeoPoint pt{at.x, at.y, at.z};
  if (!mrpQuery(m, pt, &tol, vals->data(), 0, 1)) {
    utl_echo_printf("mrpQuery returned FALSE.\n");
    return false;
  }
  return true;
}

void
start_varying(const Rec &r, aitBC *bc)
{
  // Each component starts as a load of zero, so those for which the mesh has no code stay
  // unconstrained.
  bc->num_comp = 6;
  bc->local = r.local;
  bc->cs_num = r.cs_num;
  for (int k = 0; k < 6; k++)
    place(bc, k, 1, 0.0f);
  bc->non_zero[0] = bc->non_zero[1] = bc->non_zero[2] = aitFalse;
}

// The condition of an edge or face layer at a node: 0 none (or a failed lookup), 1 a uniform
// record already in bc, 2 a varying one started in bc with the result mesh's values at the
// node's layer position.
int
condition_at(const sasTopEntity &p,
             int layer,
             aitNode node,
             aitBC *bc,
             Ait3DVect *at,
             std::vector<float> *vals,
             std::vector<int> *codes)
{
  Rec r{};
  if (!read_rec(p, layer, &r))
    return 0;
  // A uniform record needs neither the position nor a mesh, so at, vals and codes stay untouched
  // on this path. They are meaningful only when the result is 2.
  if (r.mrp_num == -1) {
    uniform_bc(r, bc);
    return 1;
  }
  if (AitGetDiscreteCoord(node, at) != 1 || !query_mesh(r.mrp_num, *at, vals, codes))
    return 0;
  start_varying(r, bc);
  return 2;
}

} // namespace

void
AitPushModel(void)
{
  redPushModel();
}

void
AitPopModel(void)
{
  redPopModel();
}

int
AitGetNodalFixity(aitNode node)
{
  sasTopEntity p{};
  if (!node_parent(node, &p))
    return 0;
  return union_mask(p, fixity_mask);
}

AitStatus
AitGetFixity(aitNode node, int *fix)
{
  if (!ait_node_ok(node))
    return 8;
  const int m = AitGetNodalFixity(node);
  // fix needs seven entries: the first says whether anything is fixed, the other six hold the
  // components. Mask 5 gives 1, 1, 0, 1, 0, 0, 0.
  fix[0] = m ? 1 : 0;
  for (int k = 0; k < 6; k++)
    fix[k + 1] = (m >> k) & 1;
  return 1;
}

AitStatus
AitGetNumFixedNodes(int *count)
{
  int c = 0;
  // Node numbers start at 1. A node counts once however many of its components are fixed.
  for (aitNode k = 1; k <= ait.num_nodes; k++)
    c += AitGetNodalFixity(k) != 0;
  *count = c;
  return 1;
}

int
AitPtHasKinematicBC(aitNode node, int *flags)
{
  sasTopEntity p{};
  // A node without a geometry parent gets zero flags and still counts as answered.
  const int m = node_parent(node, &p) ? union_mask(p, kinematic_mask) : 0;
  for (int k = 0; k < 3; k++)
    flags[k] = (m >> k) & 1;
  return 1;
}

AitStatus
AitPtHasKinBC(aitNode node, int *flags)
{
  if (!ait_node_ok(node))
    return 8;
  return AitPtHasKinematicBC(node, flags);
}

int
AitEdgeHasKinematicBC(aitElem elem, int *flags, int room)
{
  // The element must be a face, since its topology pointer is cast unchecked; AitEdgeHasKinBC
  // tests the type before calling. The result is three flags per edge in the order of the chosen
  // faceuse's loop.
  Face *f = static_cast<Face *>(ait.elems[elem].top);
  Faceuse *fu = f->ffu_ptr;
  if (!fu)
    return 0;
  auto exterior = [](Faceuse *u) {
    // A faceuse is exterior when the first faceuse of its region's first shell has the orientation
    // OUTSIDE.
    Region *r = u && u->fus_ptr ? u->fus_ptr->sr_ptr : nullptr;
    Shell *s = r ? r->rs_ptr : nullptr;
    return s && s->downptr == FACEUSE && s->dwn.sfu_ptr && s->dwn.sfu_ptr->orientation == OUTSIDE;
  };
  // The mate's side is preferred. When the mate is exterior the face's own use is walked instead,
  // and a face with exterior on both sides is refused. The choice matters because it fixes the
  // edge order of the flags.
  Faceuse *use = fu->fufu_mate_ptr;
  if (exterior(use)) {
    if (exterior(fu))
      return 0;
    use = fu;
  }
  if (!use || !use->fulu_ptr)
    return 0;
  const std::vector<Edgeuse *> eus = ait_loop_edgeuses(use->fulu_ptr);
  const int n = static_cast<int>(eus.size());
  // Room is checked before anything is written, so a refused call leaves flags as they were.
  if (3 * n > room)
    return 0;
  for (int i = 0; i < 3 * n; i++)
    flags[i] = 0;
  for (int i = 0; i < n; i++) {
    const sasTopEntity p = ait_parent_of_edge(eus[i]->eue_ptr);
    if (p.type != EDGE)
      continue;
    AitOnLevel on(GEO_MODEL);
    const int m = kinematic_mask(p);
    // Edge i owns entries 3i to 3i + 2. Mask 6 on edge 2 sets flags[7] and flags[8]. Edges that do
    // not lie on a geometry edge keep their zeros.
    for (int k = 0; k < 3; k++)
      flags[3 * i + k] = (m >> k) & 1;
  }
  return 1;
}

bool
ait_kinematic_free_edges(const std::vector<Edgeuse *> &eus)
{
  // Any prescribed motion in the first three components of a parent edge, zero or not, ends the
  // search with false. An empty list gives true.
  for (Edgeuse *eu : eus) {
    const sasTopEntity p = ait_parent_of_edge(eu->eue_ptr);
    if (p.type != EDGE)
      continue;
    AitOnLevel on(GEO_MODEL);
    if (kinematic_mask(p) != 0)
      return false;
  }
  return true;
}

AitStatus
AitEdgeHasKinBC(aitElem elem, int edge, int *flags)
{
  if (!ait_elem_ok(elem))
    return 9;
  int all[3 * AIT_MAX_ELEM_NODES] = {};
  flags[0] = flags[1] = flags[2] = 0;
  // The room of 15 covers five edges of three flags, which matches the edge range accepted below.
  // Elements that are not faces return 1 with zero flags.
  if (ait.elems[elem].type != FACE || !AitEdgeHasKinematicBC(elem, all, 15))
    return 1;
  // Edges count from 0, so edge 3 reads entries 9 to 11. An index past the element's last edge
  // reads zeros, because the array was cleared.
  if (edge >= 0 && edge < 5)
    for (int k = 0; k < 3; k++)
      flags[k] = all[3 * edge + k];
  return 1;
}

int
AitFaceHasKinematicBC(aitElem elem, int *flags)
{
  Face *F = AitGetElemParentFace(elem);
  // An element without a parent face keeps a zero mask and so reports no constrained component.
  int m = 0;
  if (F) {
    AitOnLevel on(GEO_MODEL);
    m = kinematic_mask(entity(FACE, F));
  }
  for (int k = 0; k < 3; k++)
    flags[k] = (m >> k) & 1;
  return 1;
}

AitStatus
AitFaceHasKinBC(aitElem elem, int *flags)
{
  if (!ait_elem_ok(elem))
    return 9;
  return AitFaceHasKinematicBC(elem, flags);
}

int
AitGetNodalPtBC(aitNode node, aitBC *bc)
{
  sasTopEntity p{};
  Rec r{};
  // Only a condition set on the vertex itself is returned. Conditions on the edges and faces
  // around it, which AitGetNodalFixity merges in, play no part.
  if (!node_parent(node, &p) || p.type != VERTEX || !read_rec(p, 0, &r))
    return 0;
  uniform_bc(r, bc);
  return 1;
}

AitStatus
AitGetPointBC(aitNode node, aitBC *bc)
{
  if (!ait_node_ok(node))
    return 8;
  return AitGetNodalPtBC(node, bc);
}

int
AitGetNodalEdgeBC(Edge *msh_edge, aitNode node, int layer, aitBC *bc)
{
  const sasTopEntity p = ait_parent_of_edge(msh_edge);
  if (p.type != EDGE)
    return 0;
  Ait3DVect at{};
  std::vector<float> vals;
  std::vector<int> codes;
  const int got = condition_at(p, layer, node, bc, &at, &vals, &codes);
  // No condition and a uniform record are both final here; only a varying condition still has mesh
  // values to place.
  if (got != 2)
    return got;
  for (size_t i = 0; i < codes.size(); i++) {
    // Turning stresses into loads needs a surface normal, as AitGetNodalSurfBC shows. On an edge
    // these codes are reported and skipped, while the remaining ones are still placed.
    if (codes[i] >= 20 && codes[i] <= 25) {
      utl_echo_printf("MapGasToAitBCEdge: cannot map stresses onto an edge \n");
      continue;
    }
    place_code(bc, codes[i], vals[i]);
  }
  return 1;
}

AitStatus
AitGetEdgeBC(aitNode a, aitNode b, aitBC *bc)
{
  if (!ait_node_ok(a) || !ait_node_ok(b))
    return 0;
  Edge *e = MshEdge(a, b);
  if (!e)
    return 3;
  // Layer and position both come from node a, so swapping a and b can change the result for a
  // varying condition.
  return AitGetNodalEdgeBC(e, a, ait.nodes[a].layer_num, bc);
}

int
AitGetNodalSurfBC(aitElem elem, aitNode node, int layer, aitBC *bc)
{
  Face *F = AitGetElemParentFace(elem);
  if (!F)
    return 0;
  Ait3DVect at{};
  std::vector<float> vals;
  std::vector<int> codes;
  const int got = condition_at(entity(FACE, F), layer, node, bc, &at, &vals, &codes);
  if (got != 2)
    return got;
  float sig[6] = {};
  bool stresses = false;
  for (size_t i = 0; i < codes.size(); i++) {
    const int c = codes[i];
    // This code sets component 0 in the local frame with its sign reversed: 2.5 is stored as -2.5.
    // The nonzero flag is set whatever the value, overriding the threshold in place().
    if (c == 40) {
      bc->local = 1;
      place(bc, 0, 1, -vals[i]);
      bc->non_zero[0] = aitTrue;
    } else if (c >= 20 && c <= 25) {
      // Stress components are only collected here, because the load needs all six at once. Those
      // the mesh does not supply count as zero.
      sig[c - 20] = vals[i];
      stresses = true;
    } else
      place_code(bc, c, vals[i]);
  }
  if (!stresses)
    return 1;
  GeoPoint n{};
  sgCoordSys tri{};
  GeoPoint pt{at.x, at.y, at.z};
  // The normal of the geometry surface is preferred, reversed when the element is reported on the
  // sOther side. If the surface gives no triad, the element's own normal at the node is used, and
  // without that the call returns 0.
  if (sgUnitTriadAtPt(F, &pt, &tri)) {
    n = tri.n3;
    int codes_e[AIT_MAX_ELEM_NODES] = {};
    DSentity side = sNot;
    if (AitGetElemFracCode(elem, codes_e, &side) == 1 && side == sOther)
      n = {-n.x, -n.y, -n.z};
  } else {
    Ait3DVect en{};
    if (AitGetElemNormal(elem, node, &en) != 1)
      return 0;
    n = {en.x, en.y, en.z};
  }
  // sigma in the order xx, yy, zz, xy, xz, yz.
  const float t[3] = {sig[0] * n.x + sig[3] * n.y + sig[4] * n.z,
                      sig[3] * n.x + sig[1] * n.y + sig[5] * n.z,
                      sig[4] * n.x + sig[5] * n.y + sig[2] * n.z};
  // The product of stress and normal goes in with reversed sign: an xx stress of 10 with normal
  // (1, 0, 0) stores -10 on component 0. It overwrites whatever earlier codes placed on the first
  // three components.
  for (int k = 0; k < 3; k++)
    place(bc, k, 1, -t[k]);
  return 1;
}

AitStatus
AitGetSurfaceBC(aitElem elem, aitNode node, aitBC *bc)
{
  if (!ait_elem_ok(elem))
    return 0;
  // The layer comes from the element, whereas AitGetEdgeBC takes it from the node.
  return AitGetNodalSurfBC(elem, node, ait.elems[elem].layer_num, bc);
}

AitStatus
AitGetElemEdgeBC(aitElem elem, aitNode a, aitNode b, aitBC *bc)
{
  if (!ait_elem_ok(elem) || ait.elems[elem].type != FACE || !ait_node_ok(a) || !ait_node_ok(b))
    return 0;
  Face *f = static_cast<Face *>(ait.elems[elem].top);
  Region *r1 = nullptr, *r2 = nullptr;
  {
    // The region query runs on the mesh model, inside its own block so that the selection does not
    // extend to the calls below. Only a face with the same region on both sides passes.
    AitOnLevel on(MSH_MODEL);
    red_g_rf(f, &r1, &r2);
  }
  if (r1 != r2)
    return 0;
  Edge *e = MshEdge(a, b);
  if (!e)
    return 3;
  const sasTopEntity p = ait_parent_of_edge(e);
  if (p.type != EDGE)
    return 0;
  {
    AitOnLevel on(GEO_MODEL);
    // The geometry edge must bound exactly one face; an edge shared by several faces yields no
    // condition here.
    if (ait_faces_around(p).size() != 1)
      return 0;
  }
  if (AitGetEdgeBC(a, b, bc) != 1)
    return 0;
  // Values that are not local need no turning and are returned as read.
  if (bc->local != 1)
    return 1;
  Ait3DVect pa{}, pb{};
  AitGetDiscreteCoord(a, &pa);
  AitGetDiscreteCoord(b, &pb);
  // The edge frame is taken at the midpoint of the mesh edge, so both end nodes are turned by the
  // same frame.
  GeoPoint mid{(pa.x + pb.x) / 2, (pa.y + pb.y) / 2, (pa.z + pb.z) / 2};
  GeoPointPar t{};
  sgCoordSys sys{};
  segClstParToPt(p.top.e, &mid, &t);
  segLocalSys(p.top.e, &t, &sys);
  // Whether b follows a in the element's order, cyclically.
  int cnt = 0, c[AIT_MAX_ELEM_NODES];
  bool forward = true;
  // The modulo closes the loop: with nodes 4, 5, 6, 7 and the pair a = 7, b = 4, the successor of
  // index 3 is index 0, so the pair runs forward. Without connectivity the order given by the
  // caller stands.
  if (AitGetConnectivity(elem, &cnt, c) == 1)
    for (int i = 0; i < cnt; i++)
      if (c[i] == a) {
        forward = c[(i + 1) % cnt] == b;
        break;
      }
  const Ait3DVect d = forward ? Ait3DVect{pb.x - pa.x, pb.y - pa.y, pb.z - pa.z}
                              : Ait3DVect{pa.x - pb.x, pa.y - pb.y, pa.z - pb.z};
  const float dot = d.x * sys.n1.x + d.y * sys.n1.y + d.z * sys.n1.z;
  // The old values are saved first because each pair is exchanged in place.
  const float t0 = bc->bc_val[0], t1 = bc->bc_val[1], t3 = bc->bc_val[3], t4 = bc->bc_val[4];
  // The values turn by a quarter within components 0 and 1, and likewise within 3 and 4. The
  // direction depends on whether the element's edge runs against or along the frame's first axis.
  // The pair (3, 5) becomes (5, -3) when against and (-5, 3) when along; components 2 and 5 stay.
  if (dot < 0) {
    bc->bc_val[0] = t1;
    bc->bc_val[1] = -t0;
    bc->bc_val[3] = t4;
    bc->bc_val[4] = -t3;
  } else {
    bc->bc_val[0] = -t1;
    bc->bc_val[1] = t0;
    bc->bc_val[3] = -t4;
    bc->bc_val[4] = t3;
  }
  return 1;
}

// ---- Frames ----

namespace {

// The edge's frame at the parameter closest to p when its layer-0 condition is local.
bool
edge_local_sys(Edge *geo_edge, const GeoPoint &p, sgCoordSys *sys)
{
  Rec r{};
  // sys is written only on success, so callers must test the result before using it.
  if (!read_rec(entity(EDGE, geo_edge), 0, &r) || !r.local)
    return false;
  GeoPoint q = p;
  GeoPointPar t{};
  segClstParToPt(geo_edge, &q, &t);
  segLocalSys(geo_edge, &t, sys);
  return true;
}

GeoPoint
node_point(aitNode node)
{
  Ait3DVect p{};
  AitGetDiscreteCoord(node, &p);
  return {p.x, p.y, p.z};
}

float
dot(const GeoPoint &a, const GeoPoint &b)
{
  return a.x * b.x + a.y * b.y + a.z * b.z;
}

int
sign_of(float v)
{
  // Magnitudes below 1e-4 count as zero, which lets nearly perpendicular axes pass as
  // perpendicular.
  return std::fabs(v) < 1e-4f ? 0 : (v > 0 ? 1 : -1);
}

} // namespace

int
EdgeLocalSys(Edge *geo_edge, GeoPoint *p, aitCoordSys *sys)
{
  return edge_local_sys(geo_edge, *p, sys) ? 1 : 0;
}

int
AitGetNodeSys(aitNode node, int *local, aitCoordSys *sys)
{
  sasTopEntity p{};
  *local = 0;
  if (!node_parent(node, &p))
    return 0;
  const GeoPoint at = node_point(node);
  AitOnLevel on(GEO_MODEL);
  if (p.type == EDGE) {
    *local = edge_local_sys(p.top.e, at, sys) ? 1 : 0;
  } else if (p.type == VERTEX) {
    // At a vertex the first edge with a local condition supplies the frame, so the order of
    // red_vertex_edges decides between several. If none has one, the call still returns 1 with
    // *local at 0 and sys unchanged.
    for (Edge *e : red_vertex_edges(p.top.v))
      if (edge_local_sys(e, at, sys)) {
        *local = 1;
        break;
      }
  }
  return 1;
}

AitStatus
AitGetNodalSys(aitNode node, int *local, aitCoordSys *sys)
{
  if (!ait_node_ok(node))
    return 8;
  sasTopEntity p{};
  if (!node_parent(node, &p))
    return 3;
  AitGetNodeSys(node, local, sys);
  return 1;
}

int
MapFixityToBaseSys(int mask, const aitCoordSys *local, const aitCoordSys *base)
{
  // Works only when the two frames differ by a swap or reversal of axes. Each base axis must be
  // perpendicular to two local axes, and the third is its match. Direction is ignored, since a
  // component fixed along an axis is fixed along its opposite too.
  const GeoPoint s[3] = {local->n1, local->n2, local->n3};
  const GeoPoint b[3] = {base->n1, base->n2, base->n3};
  int match[3] = {-1, -1, -1};
  for (int i = 0; i < 3; i++) {
    int zeros = 0;
    for (int j = 0; j < 3; j++) {
      if (sign_of(dot(b[i], s[j])) == 0)
        zeros++;
      else
        match[i] = j;
    }
    if (zeros != 2) {
      utl_echo_printf("AitUtl.MapfixityToBaseSys(): 2 local systems not orthogonal.\n");
      // Frames that are not aligned in this way cannot carry bits across, so the mask comes back
      // unmapped after the message.
      return mask;
    }
  }
  int out = 0;
  for (int k = 0; k < 3; k++) {
    // If base axis 1 lies along local axis 2 and base axis 2 along local axis 1, match is 1, 0, 2.
    // Mask 1 then becomes 2, and mask 8 in the upper three bits becomes 16.
    if ((mask >> match[k]) & 1)
      out |= 1 << k;
    if ((mask >> (match[k] + 3)) & 1)
      out |= 1 << (k + 3);
  }
  return out;
}

int
AitGetLocalNodalFixity(aitNode node, const aitCoordSys *base)
{
  sasTopEntity p{};
  if (!node_parent(node, &p))
    return 0;
  const GeoPoint at = node_point(node);
  AitOnLevel on(GEO_MODEL);
  std::vector<Edge *> es;
  if (p.type == EDGE)
    es.push_back(p.top.e);
  else if (p.type == VERTEX)
    es = red_vertex_edges(p.top.v);
  int out = 0;
  for (Edge *e : es) {
    sgCoordSys s{};
    if (!edge_local_sys(e, at, &s))
      continue;
    // Each edge may have its own frame, so its mask is mapped into the base frame before the
    // merge. Edges without a local condition add nothing, and neither do faces or the vertex
    // itself.
    out |= MapFixityToBaseSys(fixity_mask(entity(EDGE, e)), &s, base);
  }
  return out;
}

int
AitCheckNodeSys(aitNode node, aitCoordSys *sys, int *local_disp)
{
  *local_disp = 0;
  sasTopEntity p{};
  if (!node_parent(node, &p) || p.type != VERTEX)
    return 0;
  const GeoPoint at = node_point(node);
  AitOnLevel on(GEO_MODEL);
  const std::vector<Edge *> es = red_vertex_edges(p.top.v);
  // A frame is chosen only at a vertex where at least two edges meet; otherwise the caller's sys
  // stays unchanged.
  if (es.size() < 2)
    return 0;
  std::vector<Edge *> constrained;
  for (Edge *e : es) {
    Rec r{};
    if (!read_rec(entity(EDGE, e), 0, &r) || !r.local)
      continue;
    // An edge qualifies when its layer-0 condition is local and prescribes motion in at least one
    // of the six components.
    bool motion = false;
    for (int k = 0; k < 6; k++)
      motion = motion || !r.force[k];
    if (motion)
      constrained.push_back(e);
  }
  // Without a locally constrained edge the caller's frame stays.
  if (constrained.empty())
    return 0;
  // The first qualifying edge is the default. Among two or more, the first with a nonzero
  // prescribed motion takes precedence and raises *local_disp, which makes AitGetLocalFixity
  // report no fixity.
  Edge *chosen = constrained.front();
  if (constrained.size() >= 2)
    for (Edge *e : constrained) {
      Rec r{};
      read_rec(entity(EDGE, e), 0, &r);
      bool moved = false;
      for (int k = 0; k < 6; k++)
        moved = moved || (!r.force[k] && r.unif_val[k] != 0.0f);
      if (moved) {
        chosen = e;
        *local_disp = 1;
        break;
      }
    }
  // The result needs no test, because each candidate was already found to have a local layer-0
  // condition.
  edge_local_sys(chosen, at, sys);
  return 1;
}

AitStatus
AitGetLocalFixity(aitNode node, aitCoordSys *base, int *fix)
{
  if (!ait_node_ok(node))
    return 8;
  sasTopEntity p{};
  if (!node_parent(node, &p))
    return 3;
  // base is both input and output. If the node has fixity in the caller's frame and
  // AitCheckNodeSys finds a frame, base is replaced and the mask computed again, so the flags
  // refer to the frame left in base.
  int m = AitGetLocalNodalFixity(node, base);
  if (m) {
    aitCoordSys sys{};
    int local_disp = 0;
    if (AitCheckNodeSys(node, &sys, &local_disp)) {
      *base = sys;
      m = local_disp ? 0 : AitGetLocalNodalFixity(node, base);
    }
  }
  fix[0] = m ? 1 : 0;
  for (int k = 0; k < 6; k++)
    fix[k + 1] = (m >> k) & 1;
  return 1;
}

int
AitGetUserLocal(aitNode node)
{
  if (!ait_node_ok(node))
    return 8;
  sasTopEntity p{};
  if (!node_parent(node, &p))
    return 0;
  const int layer = ait.nodes[node].layer_num;
  AitOnLevel on(GEO_MODEL);
  std::vector<Edge *> es;
  if (p.type == EDGE)
    es.push_back(p.top.e);
  else if (p.type == VERTEX)
    es = red_vertex_edges(p.top.v);
  for (Edge *e : es) {
    Rec r{};
    // Reads the condition at the node's own layer, not layer 0 as the local frame functions do.
    // The first edge with a positive number wins.
    if (read_rec(entity(EDGE, e), layer, &r) && r.cs_num > 0)
      return r.cs_num;
  }
  return 0;
}

AitStatus
AitGetUserLocalSys(aitNode node, aitCoordSys *sys)
{
  if (!ait_node_ok(node))
    return 8;
  *sys = aitCoordSys{};
  const int cs = AitGetUserLocal(node);
  gasCoordSys entry{};
  // Without a usable coordinate system the call still returns 1 and sys stays all zero, so callers
  // can recognize this case by the zero axes.
  if (cs <= 0 || !gas_GetCS(cs, &entry) || !entry.cs_handle)
    return 1;
  const float *l = entry.cs_handle->local;
  auto unit = [](GeoPoint v) {
    const float len = std::sqrt(dot(v, v));
    // A vector of zero length is returned as it is, which avoids a division by zero.
    return len > 0 ? GeoPoint{v.x / len, v.y / len, v.z / len} : v;
  };
  const GeoPoint a = unit({l[0], l[1], l[2]}), c = unit({l[3], l[4], l[5]});
  sys->n1 = a;
  // The entry stores the first and third axes; the second is the cross product of the third with
  // the first. For (1, 0, 0) and (0, 0, 1) this gives (0, 1, 0), a right-handed frame.
  sys->n2 = unit({c.y * a.z - c.z * a.y, c.z * a.x - c.x * a.z, c.x * a.y - c.y * a.x});
  sys->n3 = c;
  return 1;
}

AitStatus
AitGetCylinUserLocalSys(aitNode node, int /*ignored*/, aitCoordSys * /*sys*/)
{
  return ait_node_ok(node) ? 1 : 8;
}
