// Subregion-level records: links to the subdomain entity above and the subdivision entity
// below, the mesh class of faces, the subdivision of edges and split links of vertices.

#include "Sas/sas_int.h"

#include <cstddef>

namespace {

// Besides records and linked entities, this also carries the address of a field, the ratio of an
// edge, out through the char * result. Such a pointer is good only as long as the record exists.
char *
rec(const void *p)
{
  return const_cast<char *>(static_cast<const char *>(p));
}

// Regions and faces have a subdomain link of fixed kind in the second slot, edges and vertices the
// up link of varying kind. sas_level_base relies on that slot, so new fields belong after it.
static_assert(offsetof(Srgregion_attr, dr_ptr) == sizeof(char *));
static_assert(offsetof(Srgface_attr, df_ptr) == sizeof(char *));
static_assert(offsetof(Srgedge_attr, up) == sizeof(char *));
static_assert(offsetof(Srgvert_attr, up) == sizeof(char *));

constexpr unsigned kF = sas_kind_bit(FACE);
constexpr unsigned kE = sas_kind_bit(EDGE);
constexpr unsigned kV = sas_kind_bit(VERTEX);
constexpr unsigned kR = sas_kind_bit(REGION);

// Changes one link between descriptor and mark in place. T comes from the field, but the kind is
// given by hand and has to match it.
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

// Receives what the four handlers leave over. The subdivision messages (V) come before the
// subdomain ones (D) in both pairs, and a1 must be the record, not the attribute.
char *
sas_srg(Sas_message msg, Sas_arg a1, Sas_arg a2, Sas_arg, Sas_arg)
{
  return sas_level_base("sas_srg", msg, a1, a2, SET_S_V_PTR, SET_S_D_PTR, GET_S_V_PTR, GET_S_D_PTR);
}

// A subregion region has only its two links, so one switch is enough: the default takes the record
// out of the attribute and leaves the message to the base handler.
char *
sas_srg_region(Sas_message msg, Sas_arg a1, Sas_arg a2, Sas_arg, Sas_arg)
{
  switch (msg) {
  case INSTANCE:
    return rec(sas_new_record<Srgregion_attr>(SRG_REGION_ATTR));
  case DELETE:
    return sas_srg(msg, a1, a2, 0, 0);
  case CTXT_FREE:
  case CTXT_FULL: {
    Srgregion_attr *r = sas_p<Srgregion_attr>(a1);
    convert(r->vr_ptr, REGION, msg == CTXT_FREE);
    convert(r->dr_ptr, REGION, msg == CTXT_FREE);
    return sas_srg(msg, a1, a2, 0, 0);
  }
  default:
    return sas_srg(msg, sas_a(sas_p<Region_attrib>(a1)->data), a2, 0, 0);
  }
}

// Keeps the links and the mesh class of a face in step with its periodic mate, through a recursive
// call for each value set.
char *
sas_srg_face(Sas_message msg, Sas_arg a1, Sas_arg a2, Sas_arg, Sas_arg)
{
  switch (msg) {
  case INSTANCE:
    return rec(sas_new_record<Srgface_attr>(SRG_FACE_ATTR));
  case DELETE:
    return sas_srg(msg, a1, a2, 0, 0);
  case CTXT_FREE:
  case CTXT_FULL: {
    Srgface_attr *r = sas_p<Srgface_attr>(a1);
    convert(r->vf_ptr, FACE, msg == CTXT_FREE);
    convert(r->df_ptr, FACE, msg == CTXT_FREE);
    return sas_srg(msg, a1, a2, 0, 0);
  }
  default:
    break;
  }
  Face_attrib *g = sas_p<Face_attrib>(a1);
  Srgface_attr *r = reinterpret_cast<Srgface_attr *>(g->data);
  Face_attrib *mate = sas_level_target(sas_face_repeat_target(g));
  switch (msg) {
  // Each link leads to a face, so the two messages share a body. The mate gets the mate of the
  // linked face and not the face itself.
  case SET_S_V_PTR:
  case SET_S_D_PTR:
    (msg == SET_S_V_PTR ? r->vf_ptr : r->df_ptr) = sas_p<Face>(a2);
    if (mate)
      sas_srg_face(msg, sas_a(mate), sas_mate_of(FACE, a2), 0, 0);
    return rec(r);
  // The class is a number and not an entity, so it goes to the mate unchanged, without
  // sas_mate_of.
  case SET_MESH_CLASS:
    r->mesh_class = static_cast<int32_t>(a2);
    if (mate)
      sas_srg_face(msg, sas_a(mate), a2, 0, 0);
    return rec(r);
  case GET_MESH_CLASS:
    return sas_r(r->mesh_class);
  case CLR_MESH_CLASS:
    r->mesh_class = 0;
    return rec(r);
  default:
    return sas_srg(msg, sas_a(r), a2, 0, 0);
  }
}

// The only handler of this level that reads a4, for the ratio of SET_SUBDV_SE. The remaining
// messages use at most a kind and an entity.
char *
sas_srg_edge(Sas_message msg, Sas_arg a1, Sas_arg a2, Sas_arg a3, Sas_arg a4)
{
  switch (msg) {
  case INSTANCE: {
    Srgedge_attr *r = sas_new_record<Srgedge_attr>(SRG_EDGE_ATTR);
    // A new edge is usable before any SET_SUBDV_SE: it counts as one segment of ratio 1 with
    // minsubdv set, and its up link has a defined kind.
    r->upptr = EDGE;
    r->minsubdv = 1;
    r->n_seg = 1;
    r->ratio = 1.0f;
    return rec(r);
  }
  case DELETE:
    return sas_srg(msg, a1, a2, 0, 0);
  case CTXT_FREE:
  case CTXT_FULL: {
    Srgedge_attr *r = sas_p<Srgedge_attr>(a1);
    convert(r->ve_ptr, EDGE, msg == CTXT_FREE);
    // ve_ptr is an edge in each record, whereas up may be a face or an edge, so its conversion
    // follows upptr.
    sas_up_convert(r->up, r->upptr, kF | kE, msg == CTXT_FREE);
    return sas_srg(msg, a1, a2, 0, 0);
  }
  default:
    break;
  }
  Edge_attrib *g = sas_p<Edge_attrib>(a1);
  Srgedge_attr *r = reinterpret_cast<Srgedge_attr *>(g->data);
  Edge_attrib *mate = sas_level_target(sas_edge_repeat_target(g));
  switch (msg) {
  case SET_S_V_PTR:
    r->ve_ptr = sas_p<Edge>(a2);
    if (mate)
      sas_srg_edge(msg, sas_a(mate), sas_mate_of(EDGE, a2), 0, 0);
    return rec(r);
  // The masks are equal: a face or an edge is accepted, and either is repeated on the mate. The
  // kind in a2 passes unchanged, while the entity in a3 is replaced by its mate.
  case SET_S_UPPTR:
    if (sas_set_up(r->up, r->upptr, a2, a3, kF | kE, kF | kE) && mate)
      sas_srg_edge(msg, sas_a(mate), a2, sas_mate_of(static_cast<Desc_type>(a2), a3), 0);
    return rec(r);
  case GET_S_UPPTR:
    return sas_r(r->upptr);
  // a4 is the address of a float and must not be null. The value is copied into the record, so the
  // caller's variable may go away afterwards. The mate gets the same address and makes its own
  // copy: with a3 = 4 and a ratio of 0.5, both edges hold 4 segments at 0.5.
  case SET_SUBDV_SE:
    r->minsubdv = static_cast<int32_t>(a2);
    r->n_seg = static_cast<int32_t>(a3);
    r->ratio = *sas_p<const float>(a4);
    if (mate)
      sas_srg_edge(msg, sas_a(mate), a2, a3, a4);
    return rec(r);
  case GET_NSEG_SE:
    return sas_r(r->n_seg);
  case TST_MINSUBDV_SE:
    return sas_r(r->minsubdv);
  // Returns the address of the stored float, not its value as for n_seg. A pointer kept by the
  // caller shows later changes made by SET_SUBDV_SE.
  case GET_RATIO_SE:
    return rec(&r->ratio);
  default:
    return sas_srg(msg, sas_a(r), a2, 0, 0);
  }
}

// Combines an up link that may name any of four kinds with two split links to subregion edges, se0
// and se1. Setters are repeated on the periodic mate.
char *
sas_srg_vertex(Sas_message msg, Sas_arg a1, Sas_arg a2, Sas_arg a3, Sas_arg)
{
  switch (msg) {
  case INSTANCE: {
    Srgvert_attr *r = sas_new_record<Srgvert_attr>(SRG_VERT_ATTR);
    r->upptr = VERTEX;
    return rec(r);
  }
  case DELETE:
    return sas_srg(msg, a1, a2, 0, 0);
  case CTXT_FREE:
  case CTXT_FULL: {
    Srgvert_attr *r = sas_p<Srgvert_attr>(a1);
    const bool out = msg == CTXT_FREE;
    convert(r->vv_ptr, VERTEX, out);
    sas_up_convert(r->up, r->upptr, kV | kE | kF | kR, out);
    // The split links take part only while the flag is set. The conversion does not alter the
    // flag, so both directions treat the same links.
    if (r->split_flag) {
      convert(r->se0_ptr, EDGE, out);
      convert(r->se1_ptr, EDGE, out);
    }
    return sas_srg(msg, a1, a2, 0, 0);
  }
  default:
    break;
  }
  Vertex_attrib *g = sas_p<Vertex_attrib>(a1);
  Srgvert_attr *r = reinterpret_cast<Srgvert_attr *>(g->data);
  Vertex_attrib *mate = sas_level_target(sas_vertex_repeat_target(g));
  switch (msg) {
  case SET_S_V_PTR:
    r->vv_ptr = sas_p<Vertex>(a2);
    if (mate)
      sas_srg_vertex(msg, sas_a(mate), sas_mate_of(VERTEX, a2), 0, 0);
    return rec(r);
  case SET_S_UPPTR:
    // A vertex alone in a region keeps that SDM region; it is not repeated on a mate.
    if (sas_set_up(r->up, r->upptr, a2, a3, kV | kE | kF | kR, kV | kE | kF) && mate)
      sas_srg_vertex(msg, sas_a(mate), a2, sas_mate_of(static_cast<Desc_type>(a2), a3), 0);
    return rec(r);
  case GET_S_UPPTR:
    return sas_r(r->upptr);
  // Sets the flag with both links at once, and the order of the edges is kept on the mate, so its
  // se0 is the mate of this se0.
  case SET_SPLIT_SV:
    r->split_flag = 1;
    r->se0_ptr = sas_p<Edge>(a2);
    r->se1_ptr = sas_p<Edge>(a3);
    if (mate)
      sas_srg_vertex(msg, sas_a(mate), sas_mate_of(EDGE, a2), sas_mate_of(EDGE, a3), 0);
    return rec(r);
  // Clears the links along with the flag, so that GET_SV_SE0 and GET_SV_SE1 answer null for a
  // vertex that is no longer split.
  case CLR_SPLIT_SV:
    r->split_flag = 0;
    r->se0_ptr = r->se1_ptr = nullptr;
    if (mate)
      sas_srg_vertex(msg, sas_a(mate), 0, 0, 0);
    return rec(r);
  case TST_SPLIT_SV:
    return sas_r(r->split_flag);
  // Exchanges a single link of a vertex that is already split. The flag is not set here, and
  // without it the context conversion would leave the new link out.
  case SET_SV_SE0:
  case SET_SV_SE1:
    (msg == SET_SV_SE0 ? r->se0_ptr : r->se1_ptr) = sas_p<Edge>(a2);
    if (mate)
      sas_srg_vertex(msg, sas_a(mate), sas_mate_of(EDGE, a2), 0, 0);
    return rec(r);
  case GET_SV_SE0:
    return rec(r->se0_ptr);
  case GET_SV_SE1:
    return rec(r->se1_ptr);
  default:
    return sas_srg(msg, sas_a(r), a2, 0, 0);
  }
}
