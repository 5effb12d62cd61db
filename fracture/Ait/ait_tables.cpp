// The analysis tables, their rebuild protocol, the response storage and the kept mesh.
#include "Ait/ait_int.h"

#include "Elc/elc_common.h"
#include "Err/err_pckg.h"
#include "Gas/gas_crk.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Odcp/odc_object.h"
#include "Pos/pos.h"
#include "Red/red_chk.h"
#include "Uik/uik_global.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mm.h"

// Builds, replaces and frees the node, element and response tables that describe the current mesh,
// and answers queries against them. The state lives in three globals, aitElc, aitCrkElem and ait,
// which the functions here read or swap as a group. AitInitialize drives a rebuild: it checks the
// mesh, sets the old globals aside, builds new ones in their place, then either frees the old set
// or puts it back. Node and element numbers are table indices starting at 1, so the query
// functions give meaningful answers only after a successful AitInitialize.
elcHandle *aitElc = nullptr;
aitCrkElemHandle aitCrkElem = {0, nullptr};
AitModule ait = {nullptr, 0, nullptr, 0, 0, 0, 6, 0, 0, 0, 0, 0, 0, aitGET, nullptr, 0, nullptr};

// Null is accepted, so the cleanup code can run over tables that were only partly filled.
void
ait_free(void *p)
{
  if (p)
    utl_free(p);
}

namespace {

// Loops run from 0 to the count inclusive because the arrays have one slot more than the count.
// Slot 0 and any slot not reached by a failed allocation are still zero from utl_calloc, so their
// pointers are null and are skipped.
void
free_responses(elcHandle *m)
{
  if (m->node_resp)
    for (int k = 0; k <= m->num_nodes; k++)
      ait_free(m->node_resp[k].resp_value);
  if (m->elem_resp)
    for (int k = 0; k <= m->num_elems; k++) {
      // The row count comes from the response record itself, which make_responses fills in before
      // allocating the rows.
      if (m->elem_resp[k].resp_value)
        for (int j = 0; j < m->elem_resp[k].num_nodes; j++)
          ait_free(m->elem_resp[k].resp_value[j]);
      ait_free(m->elem_resp[k].resp_value);
    }
  ait_free(m->node_resp);
  ait_free(m->elem_resp);
  ait_free(m->node_resp_code);
  ait_free(m->elem_resp_code);
  m->node_resp = nullptr;
  m->elem_resp = nullptr;
  m->node_resp_code = nullptr;
  m->elem_resp_code = nullptr;
  m->num_fvs_per_node = 0;
  m->num_fvs_per_elem = 0;
}

// Responses go first, while the record still holds the counts that bound the loops.
void
free_mesh_record(elcHandle *m)
{
  if (!m)
    return;
  free_responses(m);
  if (m->elem_info)
    for (int k = 0; k <= m->num_elems; k++)
      ait_free(m->elem_info[k].connectivity);
  ait_free(m->node_info);
  ait_free(m->elem_info);
  ait_free(m);
}

// Fresh zeroed response storage for the analysis type; 1, or 0 when allocation fails. A type
// without a response row (none, -1) makes empty storage: the tables are still usable.
int
make_responses(elcHandle *m, int anal_type)
{
  // Old values are discarded even when the new type has no response row, so a type of -1 leaves
  // the record with no response arrays and zero value counts.
  free_responses(m);
  if (anal_type < 0 || anal_type > 4)
    return 1;
  const posRespDesc &nd = posNodeRespData[anal_type];
  const posRespDesc &el = posElemRespData[anal_type];
  const int nv = posNumNodeResp[anal_type].num_resp;
  const int ev = posNumElemResp[anal_type].num_resp;
  // One extra record lets entries be indexed by number: with 8 nodes, 9 records are made and 1 to
  // 8 are used.
  m->node_resp = static_cast<elcNodeResp *>(utl_calloc(m->num_nodes + 1, sizeof(elcNodeResp)));
  m->elem_resp = static_cast<elcElemResp *>(utl_calloc(m->num_elems + 1, sizeof(elcElemResp)));
  if (!m->node_resp || !m->elem_resp)
    return 0;
  m->num_fvs_per_node = nv;
  m->num_fvs_per_elem = ev;
  if (nv > 0) {
    m->node_resp_code = static_cast<int *>(utl_calloc(nv, sizeof(int)));
    if (!m->node_resp_code)
      return 0;
    // The codes are copied out of the shared descriptor so that the record owns memory
    // free_responses can release.
    for (int i = 0; i < nv; i++)
      m->node_resp_code[i] = nd.resp_code[i];
  }
  if (ev > 0) {
    m->elem_resp_code = static_cast<int *>(utl_calloc(ev, sizeof(int)));
    if (!m->elem_resp_code)
      return 0;
    for (int i = 0; i < ev; i++)
      m->elem_resp_code[i] = el.resp_code[i];
  }
  for (int k = 1; k <= m->num_nodes; k++) {
    m->node_resp[k].node_num = k;
    if (nv > 0 &&
        !(m->node_resp[k].resp_value = static_cast<float *>(utl_calloc(nv, sizeof(float)))))
      return 0;
  }
  for (int k = 1; k <= m->num_elems; k++) {
    elcElemResp &r = m->elem_resp[k];
    r.elem_num = k;
    r.num_nodes = m->elem_info[k].num_nodes;
    if (ev <= 0 || r.num_nodes <= 0)
      continue;
    // Element values are kept per element node: a 4-node element with 6 values gets 4 rows of 6
    // floats.
    r.resp_value = static_cast<float **>(utl_calloc(r.num_nodes, sizeof(float *)));
    if (!r.resp_value)
      return 0;
    for (int j = 0; j < r.num_nodes; j++)
      if (!(r.resp_value[j] = static_cast<float *>(utl_calloc(ev, sizeof(float)))))
        return 0;
  }
  m->hash_created = 0;
  m->kdtree_created = 0;
  return 1;
}

// Everything a rebuild replaces, so that a failed rebuild can put the old tables back.
struct Saved {
  AitModule mod;
  elcHandle *elc;
  aitCrkElemHandle crk;
};

// Copies the globals, then clears the pointers in them. From here the returned Saved is the sole
// owner of the old tables, so an ait_Reset during the rebuild cannot free them. It must be
// followed by exactly one of restore_state or drop_state.
Saved
take_state(void)
{
  Saved s{ait, aitElc, aitCrkElem};
  ait.nodes = nullptr;
  ait.num_nodes = 0;
  ait.elems = nullptr;
  ait.num_elems = 0;
  ait.by_top = nullptr;
  ait.init_mesh = nullptr;
  ait.init_held = 0;
  aitElc = nullptr;
  aitCrkElem = {0, nullptr};
  return s;
}

void
restore_state(const Saved &s)
{
  // Frees whatever the failed build left in the globals; the assignments below would otherwise
  // lose those pointers.
  ait_Reset();
  ait = s.mod;
  aitElc = s.elc;
  aitCrkElem = s.crk;
}

// ait_Reset works only on the globals, so the new state is parked in locals while the old one is
// put back and freed, then reinstalled. A held initial mesh belongs to the old state and goes with
// it.
void
drop_state(const Saved &s)
{
  AitModule keep = ait;
  elcHandle *elc = aitElc;
  aitCrkElemHandle crk = aitCrkElem;
  ait = s.mod;
  aitElc = s.elc;
  aitCrkElem = s.crk;
  ait_Reset();
  keep.init_mesh = nullptr;
  keep.init_held = 0;
  ait = keep;
  aitElc = elc;
  aitCrkElem = crk;
}

void
update_cracks(void)
{
  int num = 0;
  gas_GetNumCRKs(&num);
  for (int slot = 1; slot <= num; slot++) {
    OdcObject obj = 0;
    if (!gas_GetCRK(gas_CrknumOfSlot(slot), &obj) || !obj)
      continue;
    // Only objects answering with a type from 1 to 4 get the three update messages.
    const long type = static_cast<long>(OdcSendMsg(obj, "typeOf", 0, 0, 0, 0, 0, 0));
    if (type < 1 || type > 4)
      continue;
    OdcSendMsg(obj, "setCrackArea", 0, 0, 0, 0, 0, 0);
    OdcSendMsg(obj, "setCrackTolerance", 0, 0, 0, 0, 0, 0);
    OdcSendMsg(obj, "setMeshCdPoints", 0, 0, 0, 0, 0, 0);
  }
}

int
mesh_is_valid(void)
{
  redPushModel();
  red_setmodel(MSH_MODEL);
  int ok = 1;
  for (Face *f : ait_mesh_faces()) {
    Mesh_f_type kind = NO_ELEMENT;
    red_chk_bemface(f, &kind);
    if (kind == NO_ELEMENT) {
      ok = 0;
      // Leaves the loop instead of returning, so that redPopModel still restores the caller's
      // model.
      break;
    }
  }
  redPopModel();
  return ok;
}

void
hook(MsgCode code, const char *text)
{
  if (uikglobal.gbl_message)
    uikglobal.gbl_message(code, text);
}

} // namespace

// Returns 1 on success and 3 on failure. Tables that are still valid are reused, and only the
// response storage may be renewed.
int
AitInitialize(aitMode mode)
{
  if (gbl_vldrcurr(TST_AIT_VALID, 0, 0) && aitElc) {
    // Only a change from aitGET to aitSET makes fresh zeroed responses. A repeated aitSET keeps
    // the stored values, while aitSET, aitGET, aitSET clears them at the third call.
    if (ait.last_mode == aitGET && mode == aitSET) {
      int type = -1;
      gbl_vldrcurr(GET_ANALTYPE, reinterpret_cast<intptr_t>(&type), 0);
      if (!make_responses(aitElc, type))
        return 3;
    }
    ait.last_mode = mode;
    return 1;
  }
  const int order = gbl_vldrcurr(GET_INTERP_ORDER, 0, 0);
  int type = -1;
  gbl_vldrcurr(GET_ANALTYPE, reinterpret_cast<intptr_t>(&type), 0);
  // Checked before take_state, so an invalid mesh leaves the existing tables untouched.
  if (!mesh_is_valid()) {
    utl_echo_printf("AitInitialize:  Invalid mesh, False returned.\n");
    hook(Caution, "AitInitialize:  Invalid mesh, False returned.");
    return 3;
  }
  Saved old = take_state();
  ait.interp_order = order;
  ait.conn_flag = 0;
  ait.num_tri = ait.num_quad = 0;
  aitElc = static_cast<elcHandle *>(utl_calloc(1, sizeof(elcHandle)));
  int ok = aitElc != nullptr;
  if (ok && !AitDefineNodesTable()) {
    hook(Info, "AitInitialize:  Failed defining node tables.\n");
    ok = 0;
  }
  if (ok && !AitDefineElementsTable())
    ok = 0;
  if (ok && !AitDefineNodes()) {
    hook(Info, "AitInitialize:  Invalid node number, False returned.\n");
    ok = 0;
  }
  if (ok && !AitDefineElements())
    ok = 0;
  if (ok && mode == aitSET && !make_responses(aitElc, type))
    ok = 0;
  if (!ok) {
    // The whole module record comes back, including the counts, interpolation order and last mode
    // changed above.
    restore_state(old);
    return 3;
  }
  drop_state(old);
  ait.last_mode = mode;
  // Valid before the cracks are told, so that a crack asking the tables finds them built.
  gbl_vldrcurr(SET_AIT_VALID, 0, 0);
  if (mode == aitSET)
    update_cracks();
  return 1;
}

// Frees everything the globals own and leaves them empty, so it may be called repeatedly. With
// aitElc null, the next AitInitialize rebuilds even if the validity flag is still set.
void
ait_Reset(void)
{
  free_mesh_record(aitElc);
  aitElc = nullptr;
  ait_free(ait.nodes);
  ait_free(ait.elems);
  ait.nodes = nullptr;
  ait.elems = nullptr;
  ait.num_nodes = 0;
  ait.num_elems = 0;
  ait_drop_index();
  ait_free(aitCrkElem.elem_info);
  aitCrkElem = {0, nullptr};
  if (ait.init_held)
    mrpFreeRep(ait.init_mesh);
  ait.init_mesh = nullptr;
  ait.init_held = 0;
  ait.conn_flag = 0;
  ait.num_tri = ait.num_quad = 0;
  ait.last_mode = aitGET;
}

void
AitSetGblAnalParams(int interp_order, int anal_type)
{
  gbl_vldrcurr(SET_INTERP_ORDER, interp_order, 0);
  // The analysis type travels by address, as it does when read back, whereas the order is passed
  // by value.
  gbl_vldrcurr(SET_ANALTYPE, reinterpret_cast<intptr_t>(&anal_type), 0);
}

void
AitGetGblAnalParams(int *interp_order, int *anal_type)
{
  *interp_order = gbl_vldrcurr(GET_INTERP_ORDER, 0, 0);
  gbl_vldrcurr(GET_ANALTYPE, reinterpret_cast<intptr_t>(anal_type), 0);
}

// Gives the order recorded when the tables were built, which can differ from the global setting
// until the next rebuild.
int
AitGetInterpOrder(int *order)
{
  *order = ait.interp_order;
  return 1;
}

// Hands out the record's own arrays, not copies: index them from 1, don't free them, and fetch
// them again after a rebuild or reset. With no usable mesh it returns 0 and leaves the outputs
// unset.
int
AitGetMesh(int *num_nodes, elcNodeInfo **nodes, int *num_elems, elcElemInfo **elems)
{
  if (!aitElc || aitElc->num_nodes == 0 || aitElc->num_elems == 0 || !aitElc->node_info ||
      !aitElc->elem_info)
    return 0;
  *num_nodes = aitElc->num_nodes;
  *nodes = aitElc->node_info;
  *num_elems = aitElc->num_elems;
  *elems = aitElc->elem_info;
  return 1;
}

int
AitGetNumNodes(int *n)
{
  *n = static_cast<int>(ait.num_nodes);
  return 1;
}

int
AitGetNumElements(int *n)
{
  *n = static_cast<int>(ait.num_elems);
  return 1;
}

int
AitGetNumShellElements(int *triangles, int *quadrilaterals)
{
  *triangles = ait.num_tri;
  *quadrilaterals = ait.num_quad;
  return 1;
}

int
AitGetNumSolidElements(int *bricks, int *wedges, int *pyramids, int *tetrahedra)
{
  *bricks = ait.num_brick;
  *wedges = ait.num_wedge;
  *pyramids = ait.num_pyramid;
  *tetrahedra = ait.num_tet;
  return 1;
}

// Recounted on each call as the elements whose connectivity has exactly 5 nodes; an element whose
// lookup fails is not counted.
int
AitGetNumTransElements(int *n)
{
  int count = 0;
  for (aitElem k = 1; k <= ait.num_elems; k++) {
    int nn = 0, nodes[AIT_MAX_ELEM_NODES];
    if (AitGetConnectivity(k, &nn, nodes) == 1 && nn == 5)
      count++;
  }
  *n = count;
  return 1;
}

// A node's number is its own table index, so this is really a range check: 1 to num_nodes passes
// and anything else returns 8.
AitStatus
AitGetNodeNum(aitNode node, aitNode *num)
{
  if (node < 1 || node > ait.num_nodes)
    return 8;
  *num = node;
  return 1;
}

AitStatus
AitGetElemNum(aitElem elem, aitElem *num)
{
  if (elem < 1 || elem > ait.num_elems)
    return 9;
  *num = elem;
  return 1;
}

void *
AitGetNodeParent(aitNode node)
{
  return ait.nodes[node].top;
}

// The cast does not consult the entry's type, so call it only for nodes mapped to a VERTEX;
// mid-side nodes map to an EDGE.
Vertex *
AitGetVertex(aitNode node)
{
  return static_cast<Vertex *>(ait.nodes[node].top);
}

Vertex *
AitGetMSHVert(aitNode node)
{
  return static_cast<Vertex *>(ait.nodes[node].top);
}

Face *
AitGetMSHFace(aitElem elem)
{
  return static_cast<Face *>(ait.elems[elem].top);
}

aitNode
AitCoreNodeNum(aitNode node)
{
  const aitNodeMapping &m = ait.nodes[node];
  if (m.type == VERTEX)
    return ait_n(sas_msh_vertex(GET_NODE_NUM, ait_a(static_cast<Vertex *>(m.top)->a_ptr), 0, 0, 0));
  if (m.type == EDGE)
    return ait_n(sas_msh_edge(GET_NODE_NUM, ait_a(static_cast<Edge *>(m.top)->a_ptr), 0, 0, 0));
  return 0;
}

// A face is asked for its stored number, a region uses its table index, and other types give 0.
aitElem
AitCoreElemNum(aitElem elem)
{
  const aitElemMapping &m = ait.elems[elem];
  if (m.type == FACE)
    return ait_n(sas_msh_face(GET_BEMELEM_NUM, ait_a(static_cast<Face *>(m.top)->a_ptr), 0, 0, 0));
  if (m.type == REGION)
    return elem;
  return 0;
}

int
AitCountTotalRespVals(int recovery_flag, int *count)
{
  red_setmodel(MSH_MODEL);
  int total = 0;
  Model *m = nullptr;
  red_getcurrmodel(&m);
  Region *first = m ? m->mr_ptr : nullptr;
  const int bound = red_pool_count(REGION);
  // The walk starts after the head region and stops on returning to it, so the head itself is
  // never counted. The pool count bounds the walk should the ring fail to close.
  Region *r = first ? first->mr_next : nullptr;
  for (int k = 0; r && r != first && k < bound; k++, r = r->mr_next) {
    // Flag 1 counts only regions that elc_chk_ongeoface accepts, flag 2 counts all, and other
    // values give a total of 0.
    if (recovery_flag != 1 && recovery_flag != 2)
      continue;
    if (recovery_flag == 1 && elc_chk_ongeoface(r) != 1)
      continue;
    Mesh_type type = NO_ELEMENT;
    if (!elc_get_elemtype(r, &type) || !elem_class[type].get_data)
      continue;
    ElcFlag flag = 1;
    ElcDataBlock data{};
    if (!elem_class[type].get_data(r, &flag, &data)) {
      err_direct_error(ERR_INFORMATION, "ELC.H", "ELC_NOSUCCESS",
                       "A call to the element class mechanism \n", "was unsuccessful.", nullptr,
                       ERR_NO_PARAM);
      // A failed region is reported and left out; the total covers the rest and the call still
      // returns 1.
      continue;
    }
    total += data.num_vals;
  }
  *count = total;
  return 1;
}

// Takes ownership of the mesh, which is later released with mrpFreeRep. Setting the same pointer
// again does not free it. A successful rebuild also drops it, so set it after AitInitialize.
int
AitSetInitialValues(elcHandle *mesh)
{
  if (ait.init_held && ait.init_mesh != mesh)
    mrpFreeRep(ait.init_mesh);
  ait.init_mesh = mesh;
  ait.init_held = 1;
  return 1;
}

int
AitGetInitialValues(elcHandle **mesh)
{
  if (!ait.init_held)
    return 0;
  *mesh = ait.init_mesh;
  return 1;
}

// Returns the live table, with entries 1 to n; the pointer goes stale at the next rebuild or
// reset.
aitNodeMapping *
AitNodeTable(long *n)
{
  *n = ait.num_nodes;
  return ait.nodes;
}

aitElemMapping *
AitElemTable(long *n)
{
  *n = ait.num_elems;
  return ait.elems;
}
