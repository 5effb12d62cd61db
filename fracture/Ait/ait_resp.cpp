// The response store (values per node and per element node, with their code lists) and the
// per-element queries of the boundary-element and coupler deck writers.
#include "Ait/ait_int.h"

#include "Gas/gas_mp.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Pos/pos.h"
#include "Sas/sas_bem.h"
#include "Sas/sas_msh.h"
#include "Utl/utl_mm.h"

#include <algorithm>
#include <cstdint>

namespace {

// The type starts at -1, so when the query leaves it unwritten known_type turns it away.
int
current_type(void)
{
  int type = -1;
  gbl_vldrcurr(GET_ANALTYPE, reinterpret_cast<intptr_t>(&type), 0);
  return type;
}

// The type subscripts the pos response tables, so it has to pass this test before any of them is
// read.
bool
known_type(int type)
{
  return type >= 0 && type <= 4;
}

// Replaces a code list by the current type's table; 0 when allocation fails.
int
fill_codes(int **codes, int *count, const posRespDesc *table, const PosNumResp *counts)
{
  // An unknown type counts as no codes: the caller's list becomes null, the count 0, and the
  // result is still 1.
  const int type = current_type();
  const int n = known_type(type) ? counts[type].num_resp : 0;
  int *list = nullptr;
  if (n > 0) {
    list = static_cast<int *>(utl_calloc(n, sizeof(int)));
    if (!list)
      return 0;
    for (int i = 0; i < n; i++)
      list[i] = table[type].resp_code[i];
  }
  // The old list goes after the new one is complete, so a failed allocation leaves the caller's
  // list and count as they were.
  ait_free(*codes);
  *codes = list;
  *count = n;
  return 1;
}

// The whole index is checked before the first write, so a refused call changes no value. An empty
// index passes.
bool
slots_fit(int n, const int *index, int room)
{
  for (int i = 0; i < n; i++)
    if (index[i] < 0 || index[i] >= room)
      return false;
  return true;
}

int
slot_of_key(int key)
{
  int slot = 0;
  gas_GetSlotMPs(key, &slot);
  return slot;
}

// Reads a_ptr without a test, so the caller must hold a region. The result is a key; slot_of_key
// turns it into a table slot where one is wanted.
int
material_key(Region *geo_region)
{
  return static_cast<int>(ait_n(sas_geo_region(GET_MATNUM, ait_a(geo_region->a_ptr), 0, 0, 0)));
}

} // namespace

int
AitGetLengthNodeFvals(void)
{
  const int type = current_type();
  return known_type(type) ? posNumNodeResp[type].num_resp : 0;
}

int
AitGetLengthElemFvals(void)
{
  const int type = current_type();
  return known_type(type) ? posNumElemResp[type].num_resp : 0;
}

// The count from fill_codes is dropped here; the row width used by the other methods is
// num_fvs_per_node.
int
AitDefineNodeRespCode(void)
{
  if (!aitElc)
    return 0;
  int count = 0;
  if (!fill_codes(&aitElc->node_resp_code, &count, posNodeRespData, posNumNodeResp))
    return 0;
  return 1;
}

int
AitDefineElemRespCode(void)
{
  if (!aitElc)
    return 0;
  int count = 0;
  if (!fill_codes(&aitElc->elem_resp_code, &count, posElemRespData, posNumElemResp))
    return 0;
  return 1;
}

// Answers 8 for a node outside 1..num_nodes, 3 for a missing row or bad slot, 1 on success.
// values[i] lands in slot index[i]: index {2, 0} with values {5, 7} puts 5 in slot 2 and 7 in slot
// 0, and the other slots keep their values.
AitStatus
AitDefineNodeResponse(aitNode node, int n, const int *index, const float *values)
{
  if (node < 1 || node > ait.num_nodes)
    return 8;
  // A store that was never made, or a slot outside the row, is the caller's fault; it is
  // refused instead of written past.
  if (!aitElc || !aitElc->node_resp || !aitElc->node_resp[node].resp_value ||
      !slots_fit(n, index, aitElc->num_fvs_per_node))
    return 3;
  float *row = aitElc->node_resp[node].resp_value;
  for (int i = 0; i < n; i++)
    row[index[i]] = values[i];
  return 1;
}

// Hands out the stored row and code list themselves, not copies: the caller must not free them,
// and a write through them changes the store.
AitStatus
AitGetNodeResponse(aitNode node, float **values, int **codes)
{
  if (node < 1 || node > ait.num_nodes)
    return 8;
  if (!aitElc || !aitElc->node_resp || aitElc->num_fvs_per_node <= 0 ||
      !aitElc->node_resp[node].resp_value)
    return 3;
  *values = aitElc->node_resp[node].resp_value;
  *codes = aitElc->node_resp_code;
  return 1;
}

// elem counts from 1, but elem_node is the position in the element and counts from 0.
AitStatus
AitDefineElemResponse(aitElem elem, int elem_node, int n, const int *index, const float *values)
{
  if (elem < 1 || elem > ait.num_elems)
    return 9;
  if (!aitElc || !aitElc->elem_resp || !aitElc->elem_resp[elem].resp_value || elem_node < 0 ||
      elem_node >= aitElc->elem_resp[elem].num_nodes ||
      !slots_fit(n, index, aitElc->num_fvs_per_elem))
    return 3;
  float *row = aitElc->elem_resp[elem].resp_value[elem_node];
  for (int i = 0; i < n; i++)
    row[index[i]] = values[i];
  return 1;
}

AitStatus
AitGetElemResponse(aitElem elem, int elem_node, float **values, int **codes)
{
  if (elem < 1 || elem > ait.num_elems)
    return 9;
  if (!aitElc || !aitElc->elem_resp || aitElc->num_fvs_per_elem <= 0 ||
      !aitElc->elem_resp[elem].resp_value || elem_node < 0 ||
      elem_node >= aitElc->elem_resp[elem].num_nodes)
    return 3;
  *values = aitElc->elem_resp[elem].resp_value[elem_node];
  *codes = aitElc->elem_resp_code;
  return 1;
}

// The codes come back in the face's own edge order and are rotated left by the start side: with
// start 1, codes 10, 20, 30 become 20, 30, 10. codes needs room for three entries.
AitStatus
AitGetElemFracCode(aitElem elem, int *codes, DSentity *side)
{
  if (elem < 1 || elem > ait.num_elems)
    return 9;
  if (ait.elems[elem].type != FACE)
    return 3;
  AitOnLevel on(MSH_MODEL);
  Face *f = static_cast<Face *>(ait.elems[elem].top);
  if (!sas_bem_GetElemEdgeFracCodes(f, codes, side))
    return 3;
  // The codes follow the element's edges in the order of its node list.
  if (const int start = ait_front_side_start(f); start > 0)
    std::rotate(codes, codes + start, codes + 3);
  return 1;
}

AitStatus
AitGetFaceRegions(aitElem elem, int *region1, int *region2)
{
  if (elem < 1 || elem > ait.num_elems)
    return 9;
  if (ait.elems[elem].type != FACE)
    return 3;
  AitOnLevel on(MSH_MODEL);
  Region *r1 = nullptr, *r2 = nullptr;
  sas_tul_face_reg(static_cast<Face *>(ait.elems[elem].top), region1, region2, &r1, &r2);
  return 1;
}

// *mat is written only when a matching region has a parent region. The result is 1 either way, so
// the caller presets *mat to tell the cases apart.
AitStatus
AitGetTulRegMatProp(int domain, aitMat *mat)
{
  AitOnLevel on(SDM_MODEL);
  Model *m = nullptr;
  red_getcurrmodel(&m);
  Region *first = m ? m->mr_ptr : nullptr;
  // The regions form a ring. The pool count caps the walk, so it ends even if the ring does not
  // lead back to its first region.
  const int bound = red_pool_count(REGION);
  Region *r = first;
  for (int k = 0; r && k < bound; k++) {
    if (ait_n(sas_sdm_region(GET_BEMDOMAIN_NUM, ait_a(r->a_ptr), 0, 0, 0)) == domain) {
      // Starting as MODEL keeps a lookup that finds no parent from being taken for a region.
      sasTopEntity p{};
      p.type = MODEL;
      sas_GetSdmRegionParentEntity(r, GEO, &p);
      if (p.type == REGION) {
        *mat = material_key(p.top.r);
        return 1;
      }
    }
    r = r->mr_next;
    if (r == first)
      break;
  }
  return 1;
}

AitStatus
AitGetTulMatPropNum(aitElem elem, aitMat *mat)
{
  if (elem < 1 || elem > ait.num_elems)
    return 9;
  const aitElemMapping &el = ait.elems[elem];
  if (el.type == REGION)
    return AitGetMatPropNum(elem, mat);
  if (el.type != FACE)
    return 3;
  Face *F = AitGetElemParentFace(elem);
  if (!F)
    return 3;
  // The region is reached through the mate of the face's first use, thus the one on the other side
  // of that use.
  Faceuse *fu = F->ffu_ptr;
  Faceuse *mate = fu ? fu->fufu_mate_ptr : nullptr;
  Region *r = mate && mate->fus_ptr ? mate->fus_ptr->sr_ptr : nullptr;
  if (!r || !r->a_ptr)
    return 3;
  *mat = slot_of_key(material_key(r));
  return 1;
}

namespace {

bool
has_face(const FaceData *list, int count, Face *f)
{
  for (int i = 0; list && i < count; i++)
    if (list[i].face == f)
      return true;
  return false;
}

} // namespace

// The first match wins: a face listed as both free and slave answers 1. STAGS_ReplaceConn uses the
// answer to pick its node table, so the numbers must stay in step with its switch.
int
AitCheckFaces(aitElem elem, const STAGSInpData *data)
{
  if (elem < 1 || elem > ait.num_elems || !data || ait.elems[elem].type != FACE)
    return 0;
  Face *f = static_cast<Face *>(ait.elems[elem].top);
  if (data->free && has_face(data->free_face_data, data->num_free_faces, f))
    return 1;
  if (data->master_slave && has_face(data->slave_face_data, data->num_slave_faces, f))
    return 2;
  if (data->crack && has_face(data->face_crack_data, data->num_faces_oneside, f))
    return 3;
  // No list is searched here: with symcrack set, any face not matched above answers 4.
  if (data->symcrack)
    return 4;
  return 0;
}
