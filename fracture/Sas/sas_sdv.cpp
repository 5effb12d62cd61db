// Subdivision-level records: links to the subregion entity above and the mesh entity below,
// meshed flags of regions and faces and the minimum-subdivision flag of vertices.

#include "Sas/sas_int.h"

#include <cstddef>

namespace {

// Lets records leave through the char * result that the handlers share. The pointer still refers
// to the stored record, so a caller that writes through it changes the record.
char *
rec(const void *p)
{
  return const_cast<char *>(static_cast<const char *>(p));
}

// The second slot of a region, face or edge is a link of fixed kind to the subregion level; only
// the vertex has an up link of varying kind there. The base handler depends on this position in
// all four.
static_assert(offsetof(Sdvregion_attr, sr_ptr) == sizeof(char *));
static_assert(offsetof(Sdvface_attr, sf_ptr) == sizeof(char *));
static_assert(offsetof(Sdvedge_attr, se_ptr) == sizeof(char *));
static_assert(offsetof(Sdvvert_attr, up) == sizeof(char *));

// Only edge and vertex bits are needed, since the vertex record is the only one here with a link
// of varying kind and it accepts just these two.
constexpr unsigned kE = sas_kind_bit(EDGE);
constexpr unsigned kV = sas_kind_bit(VERTEX);

// Converts one link in place, to a mark or back to a descriptor. Serving both directions with one
// call keeps CTXT_FREE and CTXT_FULL on the same list of fields. The kind has to be the one T
// stands for; the compiler does not check that the two agree.
template <class T>
void
convert(T *&field, Desc_type kind, bool to_mark)
{
  if (to_mark)
    sas_desc_to_mark(field, kind);
  else
    sas_mark_to_desc(field, kind);
}

} // namespace

// Fallback for what the handlers below do not treat themselves. In both message pairs the mesh
// link (M) precedes the subregion link (S), the same lower-before-upper order as at the other
// levels. a1 has to be the record.
char *
sas_sdv(Sas_message msg, Sas_arg a1, Sas_arg a2, Sas_arg, Sas_arg)
{
  return sas_level_base("sas_sdv", msg, a1, a2, SET_V_M_PTR, SET_V_S_PTR, GET_V_M_PTR, GET_V_S_PTR);
}

// The first switch takes messages whose a1 is the record or is not needed, the second those whose
// a1 is the Region_attrib. Regions are not mirrored, so the link setters can go straight to the
// base handler.
char *
sas_sdv_region(Sas_message msg, Sas_arg a1, Sas_arg a2, Sas_arg, Sas_arg)
{
  switch (msg) {
  case INSTANCE:
    return rec(sas_new_record<Sdvregion_attr>(SDV_REGION_ATTR));
  case DELETE:
    return sas_sdv(msg, a1, a2, 0, 0);
  case CTXT_FREE:
  case CTXT_FULL: {
    // Both links are converted before the message goes on to the base handler, with the direction
    // taken from the message.
    Sdvregion_attr *r = sas_p<Sdvregion_attr>(a1);
    convert(r->mr_ptr, REGION, msg == CTXT_FREE);
    convert(r->sr_ptr, REGION, msg == CTXT_FREE);
    return sas_sdv(msg, a1, a2, 0, 0);
  }
  default:
    break;
  }
  Sdvregion_attr *r = reinterpret_cast<Sdvregion_attr *>(sas_p<Region_attrib>(a1)->data);
  switch (msg) {
  case SET_MESH_FLAG:
    r->mesh_flg = 1;
    return rec(r);
  case CLR_MESH_FLAG:
    r->mesh_flg = 0;
    return rec(r);
  case TST_MESH_FLAG:
    return sas_r(r->mesh_flg);
  default:
    return sas_sdv(msg, sas_a(r), a2, 0, 0);
  }
}

// Mirrors links and the meshed flag on the periodic mate by calling itself with the same message,
// so that the two faces of a pair agree.
char *
sas_sdv_face(Sas_message msg, Sas_arg a1, Sas_arg a2, Sas_arg, Sas_arg)
{
  switch (msg) {
  case INSTANCE:
    return rec(sas_new_record<Sdvface_attr>(SDV_FACE_ATTR));
  case DELETE:
    return sas_sdv(msg, a1, a2, 0, 0);
  case CTXT_FREE:
  case CTXT_FULL: {
    Sdvface_attr *r = sas_p<Sdvface_attr>(a1);
    convert(r->mf_ptr, FACE, msg == CTXT_FREE);
    convert(r->sf_ptr, FACE, msg == CTXT_FREE);
    return sas_sdv(msg, a1, a2, 0, 0);
  }
  default:
    break;
  }
  Face_attrib *g = sas_p<Face_attrib>(a1);
  Sdvface_attr *r = reinterpret_cast<Sdvface_attr *>(g->data);
  Face_attrib *mate = sas_level_target(sas_face_repeat_target(g));
  switch (msg) {
  // Both links of a face point to faces, so one body serves both messages: the message selects the
  // field, and FACE is right for the mate lookup in either case.
  case SET_V_S_PTR:
  case SET_V_M_PTR:
    (msg == SET_V_S_PTR ? r->sf_ptr : r->mf_ptr) = sas_p<Face>(a2);
    if (mate)
      sas_sdv_face(msg, sas_a(mate), sas_mate_of(FACE, a2), 0, 0);
    return rec(r);
  case SET_MESH_FLAG:
  // The comparison yields 1 for SET_MESH_FLAG and 0 for CLR_MESH_FLAG. As the mate gets the same
  // message, it arrives at the same value without any argument.
  case CLR_MESH_FLAG:
    r->mesh_flg = msg == SET_MESH_FLAG;
    if (mate)
      sas_sdv_face(msg, sas_a(mate), 0, 0, 0);
    return rec(r);
  case TST_MESH_FLAG:
    return sas_r(r->mesh_flg);
  default:
    return sas_sdv(msg, sas_a(r), a2, 0, 0);
  }
}

// Edges carry nothing at this level but their two links, so all that this handler adds to the base
// one is the repetition on the mate.
char *
sas_sdv_edge(Sas_message msg, Sas_arg a1, Sas_arg a2, Sas_arg, Sas_arg)
{
  switch (msg) {
  case INSTANCE:
    return rec(sas_new_record<Sdvedge_attr>(SDV_EDGE_ATTR));
  case DELETE:
    return sas_sdv(msg, a1, a2, 0, 0);
  case CTXT_FREE:
  case CTXT_FULL: {
    Sdvedge_attr *r = sas_p<Sdvedge_attr>(a1);
    convert(r->me_ptr, EDGE, msg == CTXT_FREE);
    convert(r->se_ptr, EDGE, msg == CTXT_FREE);
    return sas_sdv(msg, a1, a2, 0, 0);
  }
  default:
    break;
  }
  Edge_attrib *g = sas_p<Edge_attrib>(a1);
  Sdvedge_attr *r = reinterpret_cast<Sdvedge_attr *>(g->data);
  Edge_attrib *mate = sas_level_target(sas_edge_repeat_target(g));
  switch (msg) {
  case SET_V_S_PTR:
  case SET_V_M_PTR:
    (msg == SET_V_S_PTR ? r->se_ptr : r->me_ptr) = sas_p<Edge>(a2);
    if (mate)
      sas_sdv_edge(msg, sas_a(mate), sas_mate_of(EDGE, a2), 0, 0);
    return rec(r);
  default:
    return sas_sdv(msg, sas_a(r), a2, 0, 0);
  }
}

// Differs from the other kinds in its up link, which may name a subregion vertex or edge and so
// needs a kind beside the pointer.
char *
sas_sdv_vertex(Sas_message msg, Sas_arg a1, Sas_arg a2, Sas_arg a3, Sas_arg)
{
  switch (msg) {
  case INSTANCE: {
    Sdvvert_attr *r = sas_new_record<Sdvvert_attr>(SDV_VERT_ATTR);
    // Gives up a defined kind from the start, as the conversion below and GET_V_UPPTR read upptr
    // whether or not a link has been set.
    r->upptr = VERTEX;
    return rec(r);
  }
  case DELETE:
    return sas_sdv(msg, a1, a2, 0, 0);
  case CTXT_FREE:
  case CTXT_FULL: {
    Sdvvert_attr *r = sas_p<Sdvvert_attr>(a1);
    // The mesh link has a fixed kind and goes through convert; the up link needs the kind stored
    // in upptr.
    convert(r->mv_ptr, VERTEX, msg == CTXT_FREE);
    sas_up_convert(r->up, r->upptr, kE | kV, msg == CTXT_FREE);
    return sas_sdv(msg, a1, a2, 0, 0);
  }
  default:
    break;
  }
  Vertex_attrib *g = sas_p<Vertex_attrib>(a1);
  Sdvvert_attr *r = reinterpret_cast<Sdvvert_attr *>(g->data);
  Vertex_attrib *mate = sas_level_target(sas_vertex_repeat_target(g));
  switch (msg) {
  case SET_V_M_PTR:
    r->mv_ptr = sas_p<Vertex>(a2);
    if (mate)
      sas_sdv_vertex(msg, sas_a(mate), sas_mate_of(VERTEX, a2), 0, 0);
    return rec(r);
  // The two masks are equal here, unlike those of the subdomain handlers, which leave out the
  // region: vertex and edge are both accepted and both repeated on the mate. a2 is the kind and a3
  // the entity.
  case SET_V_UPPTR:
    if (sas_set_up(r->up, r->upptr, a2, a3, kV | kE, kV | kE) && mate)
      sas_sdv_vertex(msg, sas_a(mate), a2, sas_mate_of(static_cast<Desc_type>(a2), a3), 0);
    return rec(r);
  case GET_V_UPPTR:
    return sas_r(r->upptr);
  // The flag only goes up in this handler. The mate is flagged too, so both vertices of a pair
  // give the same answer to TST_MINSUBDV_VV.
  case SET_MINSUBDV_VV:
    r->minsubdv = 1;
    if (mate)
      sas_sdv_vertex(msg, sas_a(mate), 0, 0, 0);
    return rec(r);
  case TST_MINSUBDV_VV:
    return sas_r(r->minsubdv);
  default:
    return sas_sdv(msg, sas_a(r), a2, 0, 0);
  }
}
