// Geometry-level records of models, regions, faces, edges and vertices: the analysis data that
// the simulation tables refer to by number, split links, and the link down to the subdomain
// level.

#include "Gas/gas_gp.h"
#include "Sas/sas_int.h"

#include <cstring>

namespace {

char *
rec(const void *p)
{
  return const_cast<char *>(static_cast<const char *>(p));
}

// Minus one marks a vacant slot. A new record needs it in all SAS_MAX_BC places, because a slot
// left at 0 would read as boundary condition number 0, and sas_bc_del would keep it and count it.
void
clear_bcs(int32_t *bc_num)
{
  for (int i = 0; i < SAS_MAX_BC; i++)
    bc_num[i] = -1;
}

// The boundary-condition requests common to every GEO record; false when msg is none of them.
bool
bc_request(
    Sas_message msg, int32_t *num_bc, int32_t *bc_num, Sas_arg a2, char *record, char **answer)
{
  // The caller passes the count and list of its own record, so one routine serves models, faces,
  // edges and vertices. The return value only says whether msg was recognised; the outcome is in
  // answer, which stays unset when the result is false and must not be read then.
  switch (msg) {
  case ADD_BC:
    *answer = sas_bc_add(num_bc, bc_num, static_cast<int32_t>(a2)) ? record : nullptr;
    return true;
  case DEL_BC:
    sas_bc_del(num_bc, bc_num, static_cast<int32_t>(a2));
    *answer = record;
    return true;
  case GET_BC:
    *answer = sas_r(sas_bc_get(bc_num, a2));
    return true;
  case GET_NUMBC:
    *answer = sas_r(*num_bc);
    return true;
  case CLEAR_BC:
    sas_bc_clear(num_bc, bc_num);
    *answer = nullptr;
    return true;
  default:
    return false;
  }
}

// ADD_BC (when it was not refused) and DEL_BC go on to a main-side entity's crack mate.
bool
bc_repeats(Sas_message msg, const char *answer)
{
  // A deletion is repeated even if the number was not in the list, while an addition is repeated
  // only if the main side took it, so a full list there does not leave an extra entry on the mate.
  // Queries and CLEAR_BC concern the addressed record alone.
  return msg == DEL_BC || (msg == ADD_BC && answer);
}

} // namespace

// ---- Model ----

char *
sas_geo_model(Sas_message msg, Sas_arg a1, Sas_arg a2, Sas_arg, Sas_arg)
{
  // The meaning of a1 depends on the message. For DELETE, CTXT_FREE and CTXT_FULL it is the GEO
  // record itself, and INSTANCE does not use it; for the requests below it is the generic
  // attribute whose data points to the record. These cases must therefore return before a1 is read
  // as a Model_attrib. The other handlers are split in the same way.
  switch (msg) {
  case INSTANCE: {
    Geomodel_attr *r = sas_new_record<Geomodel_attr>(GEO_MODEL_ATTR);
    clear_bcs(r->bc_num);
    return rec(r);
  }
  case DELETE:
  case CTXT_FREE:
  case CTXT_FULL:
    return sas_geo(msg, a1, a2, 0, 0);
  default:
    break;
  }
  Geomodel_attr *r = reinterpret_cast<Geomodel_attr *>(sas_p<Model_attrib>(a1)->data);
  char *answer;
  if (bc_request(msg, &r->num_bc, r->bc_num, a2, rec(r), &answer))
    return answer;
  switch (msg) {
  case SET_GMODEL_BOX:
    // The box travels as six floats in one copy, which relies on the six limits lying next to each
    // other in Geomodel_attr from x_min on. The caller's array must hold six floats for the GET
    // request as well.
    memcpy(&r->x_min, sas_p<const float>(a2), 6 * sizeof(float));
    return rec(r);
  case GET_GMODEL_BOX:
    memcpy(sas_p<float>(a2), &r->x_min, 6 * sizeof(float));
    return rec(r);
  default:
    // From here on sas_geo gets the record, not the generic attribute, and reports the message as
    // invalid.
    return sas_geo(msg, sas_a(r), a2, 0, 0);
  }
}

// ---- Region ----

char *
sas_geo_region(Sas_message msg, Sas_arg a1, Sas_arg a2, Sas_arg, Sas_arg)
{
  switch (msg) {
  case INSTANCE:
    return rec(sas_new_record<Georegion_attr>(GEO_REGION_ATTR));
  case DELETE:
    return sas_geo(msg, a1, a2, 0, 0);
  // The two context messages are a pair: CTXT_FREE replaces the subdomain pointer by a mark and
  // CTXT_FULL turns the mark back into a pointer. Between the two, dr_ptr must not be followed.
  // The base handler then merely returns the record.
  case CTXT_FREE:
    sas_desc_to_mark(sas_p<Georegion_attr>(a1)->dr_ptr, REGION);
    return sas_geo(msg, a1, a2, 0, 0);
  case CTXT_FULL:
    sas_mark_to_desc(sas_p<Georegion_attr>(a1)->dr_ptr, REGION);
    return sas_geo(msg, a1, a2, 0, 0);
  default:
    break;
  }
  Georegion_attr *r = reinterpret_cast<Georegion_attr *>(sas_p<Region_attrib>(a1)->data);
  switch (msg) {
  case SET_G_D_PTR:
    r->dr_ptr = sas_p<Region>(a2);
    return rec(r);
  case GET_G_D_PTR:
    return rec(r->dr_ptr);
  case SET_MATNUM:
    r->mat_num = static_cast<int32_t>(a2);
    return rec(r);
  case GET_MATNUM:
    return sas_r(r->mat_num);
  case SET_TMPL:
    r->tmpl = static_cast<int32_t>(a2);
    return rec(r);
  case GET_TMPL:
    return sas_r(r->tmpl);
  default:
    return sas_geo(msg, sas_a(r), a2, 0, 0);
  }
}

// ---- Face ----

char *
sas_geo_face(Sas_message msg, Sas_arg a1, Sas_arg a2, Sas_arg, Sas_arg)
{
  switch (msg) {
  case INSTANCE: {
    Geoface_attr *r = sas_new_record<Geoface_attr>(GEO_FACE_ATTR);
    // These numbers start at values other than zero, so a face that was never given a crack or
    // rivet orientation reads -1 instead of number 0.
    r->gp_num = gas_ValidGPNum();
    r->crk_num = -1;
    r->rivet_ort_num = -1;
    clear_bcs(r->bc_num);
    return rec(r);
  }
  case DELETE:
    return sas_geo(msg, a1, a2, 0, 0);
  case CTXT_FREE:
    sas_desc_to_mark(sas_p<Geoface_attr>(a1)->df_ptr, FACE);
    return sas_geo(msg, a1, a2, 0, 0);
  case CTXT_FULL:
    sas_mark_to_desc(sas_p<Geoface_attr>(a1)->df_ptr, FACE);
    return sas_geo(msg, a1, a2, 0, 0);
  default:
    break;
  }
  Face_attrib *g = sas_p<Face_attrib>(a1);
  Geoface_attr *r = reinterpret_cast<Geoface_attr *>(g->data);
  // The mate is the level target of the face's repeat target, or null when there is nothing to
  // repeat. A repeated request enters this same function and looks up a mate for its new target,
  // so the recursion ends only because that lookup gives null for the mate.
  Face_attrib *mate = sas_level_target(sas_face_repeat_target(g));
  char *answer;
  if (bc_request(msg, &r->num_bc, r->bc_num, a2, rec(r), &answer)) {
    if (mate && bc_repeats(msg, answer))
      sas_geo_face(msg, sas_a(mate), a2, 0, 0);
    return answer;
  }
  switch (msg) {
  case SET_G_D_PTR:
    r->df_ptr = sas_p<Face>(a2);
    // The mate must link to its own subdomain face, so the pointer is translated by sas_mate_of
    // before it is passed on. Handing over a2 unchanged would make both records point to the same
    // face.
    if (mate)
      sas_geo_face(msg, sas_a(mate), sas_mate_of(FACE, a2), 0, 0);
    return rec(r);
  case GET_G_D_PTR:
    return rec(r->df_ptr);
  case SET_GPNUM:
    r->gp_num = static_cast<int32_t>(a2);
    return rec(r);
  case GET_GPNUM:
    return sas_r(r->gp_num);
  case SET_CRKNUM:
    r->crk_num = static_cast<int32_t>(a2);
    return rec(r);
  case GET_CRKNUM:
    return sas_r(r->crk_num);
  case SET_TMPL:
    r->tmpl = static_cast<int32_t>(a2);
    return rec(r);
  case GET_TMPL:
    return sas_r(r->tmpl);
  case SET_RETAIN:
    r->retain = static_cast<int32_t>(a2);
    return rec(r);
  case GET_RETAIN:
    return sas_r(r->retain);
  case SET_RIVET_ORTNUM:
    r->rivet_ort_num = static_cast<int32_t>(a2);
    return rec(r);
  case GET_RIVET_ORTNUM:
    return sas_r(r->rivet_ort_num);
  case SET_OPPOSITE:
    r->f_opposite = static_cast<int32_t>(a2);
    return rec(r);
  case GET_OPPOSITE:
    return sas_r(r->f_opposite);
  case SET_ROTANG:
    // The angle is passed by address in both directions, because converting it to the integer
    // argument would lose its fraction.
    r->rot_ang = *sas_p<const float>(a2);
    return rec(r);
  case GET_ROTANG:
    *sas_p<float>(a2) = r->rot_ang;
    return rec(r);
  // Here a2 is the generic attribute of the source face and must not be null, though its data may
  // be, and then nothing changes. The subdomain link, template, retain flag, opposite and rotation
  // angle keep their values, and the mate is not informed. Count and list are copied together so
  // that they still agree.
  case CPY_ATTRIBUTE: {
    const Face_attrib *src_generic = sas_p<const Face_attrib>(a2);
    const Geoface_attr *src = reinterpret_cast<const Geoface_attr *>(src_generic->data);
    if (src) {
      r->gp_num = src->gp_num;
      r->crk_num = src->crk_num;
      r->num_bc = src->num_bc;
      memcpy(r->bc_num, src->bc_num, sizeof r->bc_num);
      r->rivet_ort_num = src->rivet_ort_num;
    }
    return rec(r);
  }
  default:
    return sas_geo(msg, sas_a(r), a2, 0, 0);
  }
}

// ---- Edge ----

char *
sas_geo_edge(Sas_message msg, Sas_arg a1, Sas_arg a2, Sas_arg a3, Sas_arg)
{
  switch (msg) {
  case INSTANCE: {
    Geoedge_attr *r = sas_new_record<Geoedge_attr>(GEO_EDGE_ATTR);
    r->crk_num = -1;
    clear_bcs(r->bc_num);
    return rec(r);
  }
  case DELETE:
    return sas_geo(msg, a1, a2, 0, 0);
  case CTXT_FREE: {
    Geoedge_attr *r = sas_p<Geoedge_attr>(a1);
    sas_desc_to_mark(r->de_ptr, EDGE);
    // The two face links are converted only while the edge is marked split. The flag itself is not
    // altered by either pass, so CTXT_FULL converts back exactly the fields that CTXT_FREE turned
    // into marks.
    if (r->split_flag) {
      sas_desc_to_mark(r->gf0_ptr, FACE);
      sas_desc_to_mark(r->gf1_ptr, FACE);
    }
    return sas_geo(msg, a1, a2, 0, 0);
  }
  case CTXT_FULL: {
    Geoedge_attr *r = sas_p<Geoedge_attr>(a1);
    sas_mark_to_desc(r->de_ptr, EDGE);
    if (r->split_flag) {
      sas_mark_to_desc(r->gf0_ptr, FACE);
      sas_mark_to_desc(r->gf1_ptr, FACE);
    }
    return sas_geo(msg, a1, a2, 0, 0);
  }
  default:
    break;
  }
  Edge_attrib *g = sas_p<Edge_attrib>(a1);
  Geoedge_attr *r = reinterpret_cast<Geoedge_attr *>(g->data);
  // As for faces, this is null when no other edge has to follow. Numbers such as crack, template
  // and opposite are stored on the addressed edge only; links, split state and boundary conditions
  // are what the mate receives.
  Edge_attrib *mate = sas_level_target(sas_edge_repeat_target(g));
  char *answer;
  if (bc_request(msg, &r->num_bc, r->bc_num, a2, rec(r), &answer)) {
    if (mate && bc_repeats(msg, answer))
      sas_geo_edge(msg, sas_a(mate), a2, 0, 0);
    return answer;
  }
  switch (msg) {
  case SET_G_D_PTR:
    r->de_ptr = sas_p<Edge>(a2);
    if (mate)
      sas_geo_edge(msg, sas_a(mate), sas_mate_of(EDGE, a2), 0, 0);
    return rec(r);
  case GET_G_D_PTR:
    return rec(r->de_ptr);
  // Flag and both faces are set together, and the mate gets the counterparts in the same order:
  // its gf0_ptr is the mate of a2 and its gf1_ptr the mate of a3.
  case SET_SPLIT_GE:
    r->split_flag = 1;
    r->gf0_ptr = sas_p<Face>(a2);
    r->gf1_ptr = sas_p<Face>(a3);
    if (mate)
      sas_geo_edge(msg, sas_a(mate), sas_mate_of(FACE, a2), sas_mate_of(FACE, a3), 0);
    return rec(r);
  case CLR_SPLIT_GE:
    // Clearing the pointers along with the flag keeps stale faces from being returned by
    // GET_GE_GF0 and GET_GE_GF1, which do not test the flag.
    r->split_flag = 0;
    r->gf0_ptr = r->gf1_ptr = nullptr;
    if (mate)
      sas_geo_edge(msg, sas_a(mate), 0, 0, 0);
    return rec(r);
  case TST_SPLIT_GE:
    return sas_r(r->split_flag);
  case SET_GE_GF0:
  // One body serves both sides, and msg is passed on unchanged, so the mate replaces the link on
  // the same side. The split flag is left as it is.
  case SET_GE_GF1:
    (msg == SET_GE_GF0 ? r->gf0_ptr : r->gf1_ptr) = sas_p<Face>(a2);
    if (mate)
      sas_geo_edge(msg, sas_a(mate), sas_mate_of(FACE, a2), 0, 0);
    return rec(r);
  case GET_GE_GF0:
    return rec(r->gf0_ptr);
  case GET_GE_GF1:
    return rec(r->gf1_ptr);
  case SET_CRKNUM:
    r->crk_num = static_cast<int32_t>(a2);
    return rec(r);
  case GET_CRKNUM:
    return sas_r(r->crk_num);
  case SET_TMPL:
    r->tmpl = static_cast<int32_t>(a2);
    return rec(r);
  case GET_TMPL:
    return sas_r(r->tmpl);
  case SET_OPPOSITE:
    r->e_opposite = static_cast<int32_t>(a2);
    return rec(r);
  case GET_OPPOSITE:
    return sas_r(r->e_opposite);
  default:
    return sas_geo(msg, sas_a(r), a2, 0, 0);
  }
}

// ---- Vertex ----

char *
sas_geo_vertex(Sas_message msg, Sas_arg a1, Sas_arg a2, Sas_arg a3, Sas_arg)
{
  switch (msg) {
  case INSTANCE: {
    Geovert_attr *r = sas_new_record<Geovert_attr>(GEO_VERT_ATTR);
    clear_bcs(r->bc_num);
    return rec(r);
  }
  case DELETE:
    return sas_geo(msg, a1, a2, 0, 0);
  case CTXT_FREE: {
    Geovert_attr *r = sas_p<Geovert_attr>(a1);
    sas_desc_to_mark(r->dv_ptr, VERTEX);
    // Same rule as for edges, with the two split edges in place of faces: the flag decides in both
    // passes whether the links are converted.
    if (r->split_flag) {
      sas_desc_to_mark(r->ge0_ptr, EDGE);
      sas_desc_to_mark(r->ge1_ptr, EDGE);
    }
    return sas_geo(msg, a1, a2, 0, 0);
  }
  case CTXT_FULL: {
    Geovert_attr *r = sas_p<Geovert_attr>(a1);
    sas_mark_to_desc(r->dv_ptr, VERTEX);
    if (r->split_flag) {
      sas_mark_to_desc(r->ge0_ptr, EDGE);
      sas_mark_to_desc(r->ge1_ptr, EDGE);
    }
    return sas_geo(msg, a1, a2, 0, 0);
  }
  default:
    break;
  }
  Vertex_attrib *g = sas_p<Vertex_attrib>(a1);
  Geovert_attr *r = reinterpret_cast<Geovert_attr *>(g->data);
  Vertex_attrib *mate = sas_level_target(sas_vertex_repeat_target(g));
  char *answer;
  if (bc_request(msg, &r->num_bc, r->bc_num, a2, rec(r), &answer)) {
    if (mate && bc_repeats(msg, answer))
      sas_geo_vertex(msg, sas_a(mate), a2, 0, 0);
    return answer;
  }
  switch (msg) {
  case SET_G_D_PTR:
    r->dv_ptr = sas_p<Vertex>(a2);
    if (mate)
      sas_geo_vertex(msg, sas_a(mate), sas_mate_of(VERTEX, a2), 0, 0);
    return rec(r);
  case GET_G_D_PTR:
    return rec(r->dv_ptr);
  case SET_SPLIT_GV:
    r->split_flag = 1;
    r->ge0_ptr = sas_p<Edge>(a2);
    r->ge1_ptr = sas_p<Edge>(a3);
    // The split edges are translated one by one, so the mate vertex refers to edges of its own
    // side and keeps the order of ge0_ptr and ge1_ptr.
    if (mate)
      sas_geo_vertex(msg, sas_a(mate), sas_mate_of(EDGE, a2), sas_mate_of(EDGE, a3), 0);
    return rec(r);
  case CLR_SPLIT_GV:
    r->split_flag = 0;
    r->ge0_ptr = r->ge1_ptr = nullptr;
    if (mate)
      sas_geo_vertex(msg, sas_a(mate), 0, 0, 0);
    return rec(r);
  case TST_SPLIT_GV:
    return sas_r(r->split_flag);
  case SET_GV_GE0:
  // Changes one link of the pair on this vertex and, through the same msg, the corresponding link
  // on its mate.
  case SET_GV_GE1:
    (msg == SET_GV_GE0 ? r->ge0_ptr : r->ge1_ptr) = sas_p<Edge>(a2);
    if (mate)
      sas_geo_vertex(msg, sas_a(mate), sas_mate_of(EDGE, a2), 0, 0);
    return rec(r);
  case GET_GV_GE0:
    return rec(r->ge0_ptr);
  case GET_GV_GE1:
    return rec(r->ge1_ptr);
  case SET_TMPL:
    r->tmpl = static_cast<int32_t>(a2);
    return rec(r);
  case GET_TMPL:
    return sas_r(r->tmpl);
  default:
    return sas_geo(msg, sas_a(r), a2, 0, 0);
  }
}

// ---- Boundary-condition lists of the GEO records ----

bool
sas_bc_add(int32_t *num_bc, int32_t *bc_num, int32_t number)
{
  // The number goes into the first slot past the count: with a count of 2 it lands in bc_num[2]
  // and the count becomes 3. A full list is refused, and so is a negative count, which would index
  // before the array. Duplicates are accepted.
  if (*num_bc >= SAS_MAX_BC || *num_bc < 0)
    return false;
  bc_num[*num_bc] = number;
  ++*num_bc;
  return true;
}

void
sas_bc_del(int32_t *num_bc, int32_t *bc_num, int32_t number)
{
  // Packs the list in place; kept never passes i, so no slot is overwritten before it is read.
  // Deleting 5 from 5, 7, 5, 9 leaves 7, 9 with a count of 2 and -1 in the rest. Every duplicate
  // goes, and the count is derived afresh from the slots.
  int kept = 0;
  for (int i = 0; i < SAS_MAX_BC; i++)
    if (bc_num[i] != number && bc_num[i] != -1)
      bc_num[kept++] = bc_num[i];
  *num_bc = kept;
  for (int i = kept; i < SAS_MAX_BC; i++)
    bc_num[i] = -1;
}

int32_t
sas_bc_get(const int32_t *bc_num, intptr_t index)
{
  // The index is checked against the capacity, not the count. Slots behind the last entry hold -1,
  // so a caller gets the same answer for an unused slot as for an index out of range.
  return index >= 0 && index < SAS_MAX_BC ? bc_num[index] : -1;
}

void
sas_bc_clear(int32_t *num_bc, int32_t *bc_num)
{
  *num_bc = 0;
  for (int i = 0; i < SAS_MAX_BC; i++)
    bc_num[i] = -1;
}
