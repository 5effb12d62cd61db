// Mesh-level records: the link of every mesh entity up to the subdivision entity it lies on,
// boundary-element types and numbers of faces, midside and quarter-point codes and node
// numbers of edges and vertices, the solid element type of regions, and edge-use marks.

#include "Sas/sas_msh.h"
#include "Sas/sas_int.h"

#include <cstddef>

namespace {

char *
rec(const void *p)
{
  return const_cast<char *>(static_cast<const char *>(p));
}

// SET_M_V_PTR and GET_M_V_PTR work on the first field of every record.
static_assert(offsetof(Mshregion_attr, vr_ptr) == 0);
static_assert(offsetof(Mshface_attr, up) == 0);
static_assert(offsetof(Mshedge_attr, up) == 0);
static_assert(offsetof(Mshvert_attr, up) == 0);

// One bit per entity kind. ORed together they give the set of kinds an up link may have, which
// sas_up_convert tests against 1u << upptr.
constexpr unsigned kR = sas_kind_bit(REGION);
constexpr unsigned kF = sas_kind_bit(FACE);
constexpr unsigned kE = sas_kind_bit(EDGE);
constexpr unsigned kV = sas_kind_bit(VERTEX);

constexpr int32_t kMidside = 1;
constexpr int32_t kQuarterPoint = 2;

} // namespace

char *
sas_msh(Sas_message msg, Sas_arg a1, Sas_arg a2, Sas_arg, Sas_arg)
{
  char *r = sas_p<char>(a1);
  switch (msg) {
  case DELETE:
    if (r)
      att_free(r);
    return r;
  case CTXT_FREE:
  case CTXT_FULL:
    return r;
  case SET_M_V_PTR:
    if (!r)
      break;
    sas_link_set(r, 0, a2);
    return r;
  case GET_M_V_PTR:
    if (!r)
      break;
    return sas_link_get(r, 0);
  case INSTANCE:
    sas_no_instance("sas_msh");
  default:
    break;
  }
  sas_invalid_message("sas_msh");
}

char *
sas_msh_model(Sas_message msg, Sas_arg, Sas_arg a2, Sas_arg, Sas_arg)
{
  // The base below gets 0 as its record, so DELETE and the two CTXT messages return null, while
  // SET_M_V_PTR and GET_M_V_PTR end in the abort of sas_invalid_message.
  if (msg == INSTANCE)
    return nullptr;
  return sas_msh(msg, 0, a2, 0, 0);
}

char *
sas_msh_region(Sas_message msg, Sas_arg a1, Sas_arg a2, Sas_arg, Sas_arg)
{
  // The meaning of a1 depends on the message: DELETE, CTXT_FREE and CTXT_FULL get the mesh record
  // itself, the requests after this switch get the Region_attrib whose data field points to it.
  // These cases must therefore return before data is read.
  switch (msg) {
  case INSTANCE:
    return rec(sas_new_record<Mshregion_attr>(MSH_REGION_ATTR));
  case DELETE:
    return sas_msh(msg, a1, a2, 0, 0);
  case CTXT_FREE:
  case CTXT_FULL: {
    Mshregion_attr *r = sas_p<Mshregion_attr>(a1);
    // CTXT_FREE replaces the descriptor pointer by a file mark and CTXT_FULL turns the mark back.
    // The link has the fixed kind REGION, so this record needs no upptr.
    if (msg == CTXT_FREE)
      sas_desc_to_mark(r->vr_ptr, REGION);
    else
      sas_mark_to_desc(r->vr_ptr, REGION);
    return sas_msh(msg, a1, a2, 0, 0);
  }
  default:
    break;
  }
  Mshregion_attr *r = reinterpret_cast<Mshregion_attr *>(sas_p<Region_attrib>(a1)->data);
  switch (msg) {
  case SET_M_R_TYPE:
    r->m_r_type = static_cast<Mesh_r_type>(a2);
    return rec(r);
  case GET_M_R_TYPE:
    return sas_r(r->m_r_type);
  default:
    return sas_msh(msg, sas_a(r), a2, 0, 0);
  }
}

char *
sas_msh_face(Sas_message msg, Sas_arg a1, Sas_arg a2, Sas_arg a3, Sas_arg)
{
  switch (msg) {
  case INSTANCE: {
    Mshface_attr *r = sas_new_record<Mshface_attr>(MSH_FACE_ATTR);
    r->upptr = FACE;
    return rec(r);
  }
  case DELETE:
    return sas_msh(msg, a1, a2, 0, 0);
  case CTXT_FREE:
  case CTXT_FULL: {
    Mshface_attr *r = sas_p<Mshface_attr>(a1);
    // upptr says how to read up, so it has to be right in both directions. A kind outside the mask
    // is not converted; while a file is read, such a link is counted as a fault and cleared.
    sas_up_convert(r->up, r->upptr, kR | kF, msg == CTXT_FREE);
    return sas_msh(msg, a1, a2, 0, 0);
  }
  default:
    break;
  }
  Face_attrib *g = sas_p<Face_attrib>(a1);
  Mshface_attr *r = reinterpret_cast<Mshface_attr *>(g->data);
  // Null unless this face passes sas_code_main and has a crack mate with a record. That test keeps
  // a repeated request from bouncing back, as long as the mate's own code does not pass it.
  Face_attrib *mate = sas_level_target(sas_face_repeat_target(g));
  switch (msg) {
  case SET_M_UPPTR:
    // The mate is linked to the crack mate of the upper face, not to the same face, so the two
    // crack sides stay apart. sas_set_up stands first so that it also runs for a face without a
    // mate.
    if (sas_set_up(r->up, r->upptr, a2, a3, kR | kF, kF) && mate)
      sas_msh_face(msg, sas_a(mate), a2, sas_mate_of(static_cast<Desc_type>(a2), a3), 0);
    return rec(r);
  case GET_M_UPPTR:
    return sas_r(r->upptr);
  case SET_M_F_TYPE:
    r->bemface_type = static_cast<Mesh_f_type>(a2);
    // The type is copied to the mate only while this face lies on a face, so SET_M_UPPTR has to
    // come first. With upptr REGION the mate keeps its own type.
    if (mate && r->upptr == FACE)
      sas_msh_face(msg, sas_a(mate), a2, 0, 0);
    return rec(r);
  case GET_M_F_TYPE:
    return sas_r(r->bemface_type);
  case SET_BEMELEM_NUM:
    r->bemelem_num = static_cast<int32_t>(a2);
    return rec(r);
  case GET_BEMELEM_NUM:
    return sas_r(r->bemelem_num);
  case CLR_BEMELEM_NUM:
    r->bemelem_num = 0;
    return rec(r);
  default:
    return sas_msh(msg, sas_a(r), a2, 0, 0);
  }
}

char *
sas_msh_edge(Sas_message msg, Sas_arg a1, Sas_arg a2, Sas_arg a3, Sas_arg)
{
  switch (msg) {
  case INSTANCE: {
    Mshedge_attr *r = sas_new_record<Mshedge_attr>(MSH_EDGE_ATTR);
    r->upptr = EDGE;
    return rec(r);
  }
  case DELETE:
    return sas_msh(msg, a1, a2, 0, 0);
  case CTXT_FREE:
  case CTXT_FULL: {
    Mshedge_attr *r = sas_p<Mshedge_attr>(a1);
    sas_up_convert(r->up, r->upptr, kF | kE | kR, msg == CTXT_FREE);
    return sas_msh(msg, a1, a2, 0, 0);
  }
  default:
    break;
  }
  Edge_attrib *g = sas_p<Edge_attrib>(a1);
  Mshedge_attr *r = reinterpret_cast<Mshedge_attr *>(g->data);
  Edge_attrib *mate = sas_level_target(sas_edge_repeat_target(g));
  switch (msg) {
  case SET_M_UPPTR:
    if (sas_set_up(r->up, r->upptr, a2, a3, kF | kE | kR, kF | kE) && mate)
      sas_msh_edge(msg, sas_a(mate), a2, sas_mate_of(static_cast<Desc_type>(a2), a3), 0);
    return rec(r);
  case GET_M_UPPTR:
    return sas_r(r->upptr);
  case SET_MIDSIDE_ME:
  case SET_QURTPNT_ME:
  case CLR_MIDSIDE_ME:
    // After SET_QURTPNT_ME the code is 2, so TST_QURTPNT_ME answers 1 and TST_MIDSIDE_ME answers
    // 0. The mate gets the same message, which gives both crack sides the same code.
    r->midside_code = msg == SET_MIDSIDE_ME ? kMidside : msg == SET_QURTPNT_ME ? kQuarterPoint : 0;
    if (mate)
      sas_msh_edge(msg, sas_a(mate), 0, 0, 0);
    return rec(r);
  case TST_MIDSIDE_ME:
    return sas_r(r->midside_code == kMidside);
  case TST_QURTPNT_ME:
    return sas_r(r->midside_code == kQuarterPoint);
  case GET_MIDSIDE_COORD:
    // The code decides whether there is a node, not where it lies: the position is worked out from
    // the end vertices at each request. With x of 0 and 4 and the first end alone on a crack
    // front, the weight 0.75 gives 0.75 * 0 + 0.25 * 4 = 1, before a possible move onto the front
    // curve.
    if (r->midside_code == 0)
      return sas_r(0);
    return sas_r(sas_GetENodeCoords(g->e_ptr, sas_p<GeoPoint>(a2)));
  case GET_MIDSIDE_PARCOORD:
    if (r->midside_code == 0)
      return sas_r(0);
    return sas_r(sas_GetENodeParCoords(g->e_ptr, sas_p<Face>(a2), sas_p<GeoSurfPar>(a3)));
  case SET_NODE_NUM:
    r->node_num = static_cast<int32_t>(a2);
    return rec(r);
  case GET_NODE_NUM:
    return sas_r(r->node_num);
  case CLR_NODE_NUM:
    r->node_num = 0;
    return rec(r);
  default:
    return sas_msh(msg, sas_a(r), a2, 0, 0);
  }
}

char *
sas_msh_vertex(Sas_message msg, Sas_arg a1, Sas_arg a2, Sas_arg a3, Sas_arg)
{
  switch (msg) {
  case INSTANCE: {
    Mshvert_attr *r = sas_new_record<Mshvert_attr>(MSH_VERT_ATTR);
    r->upptr = VERTEX;
    return rec(r);
  }
  case DELETE:
    return sas_msh(msg, a1, a2, 0, 0);
  case CTXT_FREE:
  case CTXT_FULL: {
    Mshvert_attr *r = sas_p<Mshvert_attr>(a1);
    // EDGE is not in this mask, so a link of that kind would not be converted for a vertex.
    sas_up_convert(r->up, r->upptr, kF | kV | kR, msg == CTXT_FREE);
    return sas_msh(msg, a1, a2, 0, 0);
  }
  default:
    break;
  }
  Vertex_attrib *g = sas_p<Vertex_attrib>(a1);
  Mshvert_attr *r = reinterpret_cast<Mshvert_attr *>(g->data);
  Vertex_attrib *mate = sas_level_target(sas_vertex_repeat_target(g));
  switch (msg) {
  case SET_M_UPPTR:
    if (sas_set_up(r->up, r->upptr, a2, a3, kF | kV | kR, kF | kV) && mate)
      sas_msh_vertex(msg, sas_a(mate), a2, sas_mate_of(static_cast<Desc_type>(a2), a3), 0);
    return rec(r);
  case GET_M_UPPTR:
    return sas_r(r->upptr);
  case SET_NODE_NUM:
    r->node_num = static_cast<int32_t>(a2);
    return rec(r);
  case GET_NODE_NUM:
    return sas_r(r->node_num);
  case CLR_NODE_NUM:
    r->node_num = 0;
    return rec(r);
  case GET_NODE_NORMAL:
    return sas_r(sas_GetVFaceNormal(g->v_ptr, sas_p<Face>(a2), sas_p<GeoPoint>(a3)));
  default:
    return sas_msh(msg, sas_a(r), a2, 0, 0);
  }
}

char *
sas_msh_vertexuse(Sas_message msg, Sas_arg a1, Sas_arg a2, Sas_arg, Sas_arg)
{
  if (msg == INSTANCE)
    return nullptr;
  return sas_msh(msg, a1, a2, 0, 0);
}

char *
sas_msh_edgeuse(Sas_message msg, Sas_arg a1, Sas_arg a2, Sas_arg, Sas_arg)
{
  switch (msg) {
  case INSTANCE:
    return rec(sas_new_record<Edgeuse_attrib>(EDGEUSE_ATTR));
  // For the two mark messages a1 is the address of the slot that holds the record pointer, because
  // the slot may have to be filled. In the default branch a1 is the record itself.
  case SET_MARK:
  case GET_MARK: {
    // The use's record is made on the first mark: most edge uses never carry one.
    Attr_ptr *slot = sas_p<Attr_ptr>(a1);
    if (!*slot)
      *slot = rec(sas_new_record<Edgeuse_attrib>(EDGEUSE_ATTR));
    Edgeuse_attrib *r = reinterpret_cast<Edgeuse_attrib *>(*slot);
    if (msg == GET_MARK)
      return r->mark;
    r->mark = sas_p<char>(a2);
    return rec(r);
  }
  default:
    return sas_msh(msg, a1, a2, 0, 0);
  }
}
