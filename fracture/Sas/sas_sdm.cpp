// Subdomain-level records: the links of each subdomain entity to the geometry entity it came
// from (or lies in) and to the subregion entity below, split links, and domain numbers.

#include "Sas/sas_int.h"

#include <cstddef>

namespace {

// Drops the type and constness of a pointer so that records and linked entities can leave through
// the handlers' common char * result. Nothing is copied: a returned record is the stored one, and
// a null link comes back as null.
char *
rec(const void *p)
{
  return const_cast<char *>(static_cast<const char *>(p));
}

// The base handler sees the first two fields of every record.
static_assert(offsetof(Sdmregion_attr, gr_ptr) == sizeof(char *));
// In faces, edges and vertices the second slot is up, a link whose kind is held separately in
// upptr. Adding a field or padding ahead of it stops the build here, before the base handler could
// read the wrong slot.
static_assert(offsetof(Sdmface_attr, up) == sizeof(char *));
static_assert(offsetof(Sdmedge_attr, up) == sizeof(char *));
static_assert(offsetof(Sdmvert_attr, up) == sizeof(char *));

// One bit per entity kind, so that a set of permitted kinds can be written as an or of these, such
// as kR | kF for the up link of a face.
constexpr unsigned kR = sas_kind_bit(REGION);
constexpr unsigned kF = sas_kind_bit(FACE);
constexpr unsigned kE = sas_kind_bit(EDGE);
constexpr unsigned kV = sas_kind_bit(VERTEX);

} // namespace

// Common fallback of the four handlers below. It hands sas_level_base the link messages of this
// level, in each pair the one for the level below (S) before the one for the level above (G). Its
// a1 is the record itself, so the handlers pass on their r and not the attribute they were called
// with.
char *
sas_sdm(Sas_message msg, Sas_arg a1, Sas_arg a2, Sas_arg, Sas_arg)
{
  return sas_level_base("sas_sdm", msg, a1, a2, SET_D_S_PTR, SET_D_G_PTR, GET_D_S_PTR, GET_D_G_PTR);
}

// Works in two stages because a1 changes meaning. For DELETE and the two context messages a1 is
// the record; for the messages after the first switch it is the Region_attrib whose data points to
// the record. A new message must go into the stage that matches its argument. Regions have no
// repeat mate here, so nothing is mirrored.
char *
sas_sdm_region(Sas_message msg, Sas_arg a1, Sas_arg a2, Sas_arg, Sas_arg)
{
  switch (msg) {
  case INSTANCE: {
    Sdmregion_attr *r = sas_new_record<Sdmregion_attr>(SDM_REGION_ATTR);
    // A GET_FEMDOMAIN_NUM before the first SET_FEMDOMAIN_NUM therefore answers -1, while a cleared
    // bemdomain_num answers 0. Code that tests for an unassigned domain has to treat the two
    // numbers differently.
    r->femdomain_num = -1;
    return rec(r);
  }
  case DELETE:
    return sas_sdm(msg, a1, a2, 0, 0);
  // Both links become marks before the base handler gets the message. CTXT_FULL has to turn back
  // exactly the fields converted here; a link handled in only one of the two cases would be left
  // in the wrong form.
  case CTXT_FREE:
    sas_desc_to_mark(sas_p<Sdmregion_attr>(a1)->sr_ptr, REGION);
    sas_desc_to_mark(sas_p<Sdmregion_attr>(a1)->gr_ptr, REGION);
    return sas_sdm(msg, a1, a2, 0, 0);
  case CTXT_FULL:
    sas_mark_to_desc(sas_p<Sdmregion_attr>(a1)->sr_ptr, REGION);
    sas_mark_to_desc(sas_p<Sdmregion_attr>(a1)->gr_ptr, REGION);
    return sas_sdm(msg, a1, a2, 0, 0);
  default:
    break;
  }
  // From here on a1 must be an attribute whose data already holds an SDM region record; neither
  // pointer is tested.
  Sdmregion_attr *r = reinterpret_cast<Sdmregion_attr *>(sas_p<Region_attrib>(a1)->data);
  switch (msg) {
  case SET_BEMDOMAIN_NUM:
    r->bemdomain_num = static_cast<int32_t>(a2);
    return rec(r);
  case GET_BEMDOMAIN_NUM:
    return sas_r(r->bemdomain_num);
  case CLR_BEMDOMAIN_NUM:
    r->bemdomain_num = 0;
    return rec(r);
  case SET_FEMDOMAIN_NUM:
    r->femdomain_num = static_cast<int32_t>(a2);
    return rec(r);
  case GET_FEMDOMAIN_NUM:
    return sas_r(r->femdomain_num);
  default:
    return sas_sdm(msg, sas_a(r), a2, 0, 0);
  }
}

// Like the region handler, but setters are repeated on the face's periodic mate, when there is
// one. The repeat is a recursive call with the same message, in which each entity argument is
// replaced by its own mate, so both records end up linked to corresponding entities.
char *
sas_sdm_face(Sas_message msg, Sas_arg a1, Sas_arg a2, Sas_arg a3, Sas_arg)
{
  switch (msg) {
  case INSTANCE: {
    Sdmface_attr *r = sas_new_record<Sdmface_attr>(SDM_FACE_ATTR);
    // upptr tells which kind of entity up points to. It gets a valid kind at once because the
    // context conversion and GET_D_UPPTR read it even if no SET_D_UPPTR has come.
    r->upptr = FACE;
    return rec(r);
  }
  case DELETE:
    return sas_sdm(msg, a1, a2, 0, 0);
  case CTXT_FREE:
  case CTXT_FULL: {
    Sdmface_attr *r = sas_p<Sdmface_attr>(a1);
    if (msg == CTXT_FREE)
      sas_desc_to_mark(r->sf_ptr, FACE);
    else
      sas_mark_to_desc(r->sf_ptr, FACE);
    // The kind of up varies from record to record, so the conversion goes by upptr, and upptr
    // itself must stay readable throughout.
    sas_up_convert(r->up, r->upptr, kR | kF, msg == CTXT_FREE);
    return sas_sdm(msg, a1, a2, 0, 0);
  }
  default:
    break;
  }
  Face_attrib *g = sas_p<Face_attrib>(a1);
  Sdmface_attr *r = reinterpret_cast<Sdmface_attr *>(g->data);
  Face_attrib *mate = sas_level_target(sas_face_repeat_target(g));
  switch (msg) {
  // Taken here and not left to the base handler, since the link has to be repeated on the mate as
  // well.
  case SET_D_S_PTR:
    r->sf_ptr = sas_p<Face>(a2);
    if (mate)
      sas_sdm_face(msg, sas_a(mate), sas_mate_of(FACE, a2), 0, 0);
    return rec(r);
  // a2 is the kind of the new link and a3 the entity. The first mask holds the kinds a face may
  // lie in, region or face; the second leaves the region out. The mate is updated only if
  // sas_set_up answers nonzero, and then with the same kind and the mate of a3.
  case SET_D_UPPTR:
    if (sas_set_up(r->up, r->upptr, a2, a3, kR | kF, kF) && mate)
      sas_sdm_face(msg, sas_a(mate), a2, sas_mate_of(static_cast<Desc_type>(a2), a3), 0);
    return rec(r);
  case GET_D_UPPTR:
    return sas_r(r->upptr);
  default:
    return sas_sdm(msg, sas_a(r), a2, 0, 0);
  }
}

// Adds to the face handler's scheme the split links, the two subdomain faces df0 and df1 that are
// recorded while split_flag is set.
char *
sas_sdm_edge(Sas_message msg, Sas_arg a1, Sas_arg a2, Sas_arg a3, Sas_arg)
{
  switch (msg) {
  case INSTANCE: {
    Sdmedge_attr *r = sas_new_record<Sdmedge_attr>(SDM_EDGE_ATTR);
    r->upptr = EDGE;
    return rec(r);
  }
  case DELETE:
    return sas_sdm(msg, a1, a2, 0, 0);
  case CTXT_FREE:
  case CTXT_FULL: {
    Sdmedge_attr *r = sas_p<Sdmedge_attr>(a1);
    const bool out = msg == CTXT_FREE;
    if (out)
      sas_desc_to_mark(r->se_ptr, EDGE);
    else
      sas_mark_to_desc(r->se_ptr, EDGE);
    sas_up_convert(r->up, r->upptr, kF | kE | kR, out);
    // df0_ptr and df1_ptr are converted only for a split edge. The flag itself is left alone, so
    // CTXT_FULL takes the same branch as the CTXT_FREE before it and restores the same links.
    if (r->split_flag) {
      if (out) {
        sas_desc_to_mark(r->df0_ptr, FACE);
        sas_desc_to_mark(r->df1_ptr, FACE);
      } else {
        sas_mark_to_desc(r->df0_ptr, FACE);
        sas_mark_to_desc(r->df1_ptr, FACE);
      }
    }
    return sas_sdm(msg, a1, a2, 0, 0);
  }
  default:
    break;
  }
  Edge_attrib *g = sas_p<Edge_attrib>(a1);
  Sdmedge_attr *r = reinterpret_cast<Sdmedge_attr *>(g->data);
  Edge_attrib *mate = sas_level_target(sas_edge_repeat_target(g));
  switch (msg) {
  case SET_D_S_PTR:
    r->se_ptr = sas_p<Edge>(a2);
    if (mate)
      sas_sdm_edge(msg, sas_a(mate), sas_mate_of(EDGE, a2), 0, 0);
    return rec(r);
  // An edge may lie in a face, an edge or a region, but the second mask holds only face and edge.
  case SET_D_UPPTR:
    if (sas_set_up(r->up, r->upptr, a2, a3, kF | kE | kR, kF | kE) && mate)
      sas_sdm_edge(msg, sas_a(mate), a2, sas_mate_of(static_cast<Desc_type>(a2), a3), 0);
    return rec(r);
  case GET_D_UPPTR:
    return sas_r(r->upptr);
  // The flag and both faces are set together, and the mate receives the mates of the faces in the
  // same order, so df0 and df1 keep their roles on both sides.
  case SET_SPLIT_DE:
    r->split_flag = 1;
    r->df0_ptr = sas_p<Face>(a2);
    r->df1_ptr = sas_p<Face>(a3);
    if (mate)
      sas_sdm_edge(msg, sas_a(mate), sas_mate_of(FACE, a2), sas_mate_of(FACE, a3), 0);
    return rec(r);
  // The mate needs no arguments, as clearing reads none of them.
  case CLR_SPLIT_DE:
    r->split_flag = 0;
    r->df0_ptr = r->df1_ptr = nullptr;
    if (mate)
      sas_sdm_edge(msg, sas_a(mate), 0, 0, 0);
    return rec(r);
  case TST_SPLIT_DE:
    return sas_r(r->split_flag);
  // Replaces one link and leaves split_flag alone. The edge should already be split through
  // SET_SPLIT_DE, because the context conversion passes over both links while the flag is 0.
  case SET_DE_DF0:
  case SET_DE_DF1:
    (msg == SET_DE_DF0 ? r->df0_ptr : r->df1_ptr) = sas_p<Face>(a2);
    if (mate)
      sas_sdm_edge(msg, sas_a(mate), sas_mate_of(FACE, a2), 0, 0);
    return rec(r);
  case GET_DE_DF0:
    return rec(r->df0_ptr);
  case GET_DE_DF1:
    return rec(r->df1_ptr);
  default:
    return sas_sdm(msg, sas_a(r), a2, 0, 0);
  }
}

// Follows the edge handler one dimension lower: the split links are the two edges de0 and de1, and
// the up link may name a vertex, edge, face or region.
char *
sas_sdm_vertex(Sas_message msg, Sas_arg a1, Sas_arg a2, Sas_arg a3, Sas_arg)
{
  switch (msg) {
  case INSTANCE: {
    Sdmvert_attr *r = sas_new_record<Sdmvert_attr>(SDM_VERT_ATTR);
    r->upptr = VERTEX;
    return rec(r);
  }
  case DELETE:
    return sas_sdm(msg, a1, a2, 0, 0);
  case CTXT_FREE:
  case CTXT_FULL: {
    Sdmvert_attr *r = sas_p<Sdmvert_attr>(a1);
    const bool out = msg == CTXT_FREE;
    if (out)
      sas_desc_to_mark(r->sv_ptr, VERTEX);
    else
      sas_mark_to_desc(r->sv_ptr, VERTEX);
    sas_up_convert(r->up, r->upptr, kV | kE | kF | kR, out);
    // As for edges, the flag decides in both directions whether the split links take part.
    if (r->split_flag) {
      if (out) {
        sas_desc_to_mark(r->de0_ptr, EDGE);
        sas_desc_to_mark(r->de1_ptr, EDGE);
      } else {
        sas_mark_to_desc(r->de0_ptr, EDGE);
        sas_mark_to_desc(r->de1_ptr, EDGE);
      }
    }
    return sas_sdm(msg, a1, a2, 0, 0);
  }
  default:
    break;
  }
  Vertex_attrib *g = sas_p<Vertex_attrib>(a1);
  Sdmvert_attr *r = reinterpret_cast<Sdmvert_attr *>(g->data);
  Vertex_attrib *mate = sas_level_target(sas_vertex_repeat_target(g));
  switch (msg) {
  case SET_D_S_PTR:
    r->sv_ptr = sas_p<Vertex>(a2);
    if (mate)
      sas_sdm_vertex(msg, sas_a(mate), sas_mate_of(VERTEX, a2), 0, 0);
    return rec(r);
  // All four kinds are accepted, but the region is missing from the second mask, as it is for
  // faces and edges.
  case SET_D_UPPTR:
    if (sas_set_up(r->up, r->upptr, a2, a3, kV | kE | kF | kR, kV | kE | kF) && mate)
      sas_sdm_vertex(msg, sas_a(mate), a2, sas_mate_of(static_cast<Desc_type>(a2), a3), 0);
    return rec(r);
  case GET_D_UPPTR:
    return sas_r(r->upptr);
  case SET_SPLIT_DV:
    r->split_flag = 1;
    r->de0_ptr = sas_p<Edge>(a2);
    r->de1_ptr = sas_p<Edge>(a3);
    if (mate)
      sas_sdm_vertex(msg, sas_a(mate), sas_mate_of(EDGE, a2), sas_mate_of(EDGE, a3), 0);
    return rec(r);
  case CLR_SPLIT_DV:
    r->split_flag = 0;
    r->de0_ptr = r->de1_ptr = nullptr;
    if (mate)
      sas_sdm_vertex(msg, sas_a(mate), 0, 0, 0);
    return rec(r);
  case TST_SPLIT_DV:
    return sas_r(r->split_flag);
  // The message picks the link. The recursive call carries the same message, so the mate changes
  // the same one of its two links.
  case SET_DV_DE0:
  case SET_DV_DE1:
    (msg == SET_DV_DE0 ? r->de0_ptr : r->de1_ptr) = sas_p<Edge>(a2);
    if (mate)
      sas_sdm_vertex(msg, sas_a(mate), sas_mate_of(EDGE, a2), 0, 0);
    return rec(r);
  case GET_DV_DE0:
    return rec(r->de0_ptr);
  case GET_DV_DE1:
    return rec(r->de1_ptr);
  default:
    return sas_sdm(msg, sas_a(r), a2, 0, 0);
  }
}
