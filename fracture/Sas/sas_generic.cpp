// Generic attribute records of models, regions, faces, edges, vertices, vertex uses and edge
// uses: the part of an entity's attribute that every level shares, and the making, replacing
// and releasing of its level record.

#include "Att/att_mm.h"
#include "Geo/geo_defs.h"
#include "Gsw/gsw_DspFunc.h"
#include "Sas/sas_init.h"
#include "Sas/sas_int.h"

#include <cstring>

namespace {

// One hook serves the whole program; while it is null, freed entities are not reported.
SasGeoFreedHook geo_freed_hook = nullptr;

// The tables below are indexed by sub type, and a MAKE request finds its index as its distance
// from the first MAKE message plus 1. Messages, sub type enumerators and table entries must
// therefore stay in the same order.
constexpr int kLevels = 6; // sub types 0 (no level) to 5 (MSH)

// Models have level records at the geometry and MSH levels only. The other MAKE requests still set
// the sub type, but leave the model with null data.
constexpr Sas_handler kModelLevel[kLevels] = {nullptr, sas_geo_model, nullptr,
                                              nullptr, nullptr,       sas_msh_model};
constexpr Sas_handler kRegionLevel[kLevels] = {nullptr,        sas_geo_region, sas_sdm_region,
                                               sas_srg_region, sas_sdv_region, sas_msh_region};
constexpr Sas_handler kFaceLevel[kLevels] = {nullptr,      sas_geo_face, sas_sdm_face,
                                             sas_srg_face, sas_sdv_face, sas_msh_face};
constexpr Sas_handler kEdgeLevel[kLevels] = {nullptr,      sas_geo_edge, sas_sdm_edge,
                                             sas_srg_edge, sas_sdv_edge, sas_msh_edge};
constexpr Sas_handler kVertexLevel[kLevels] = {nullptr,        sas_geo_vertex, sas_sdm_vertex,
                                               sas_srg_vertex, sas_sdv_vertex, sas_msh_vertex};

// Gives records, descriptors and entity pointers the char * form in which the handlers answer;
// null stays null.
char *
rec(const void *p)
{
  return const_cast<char *>(static_cast<const char *>(p));
}

// Releases a level record through the handler of its level. A record that no level owns
// cannot come from a MAKE request; it is released as a plain block.
void
release_level(char *&data, int sub_type, const Sas_handler (&level)[kLevels])
{
  if (!data)
    return;
  if (sub_type > 0 && sub_type < kLevels && level[sub_type])
    level[sub_type](DELETE, sas_a(data), 0, 0, 0);
  else
    att_free(data);
  // data refers to the record's own field, so the record holds no stale pointer between the
  // release and the moment a MAKE request stores the new level.
  data = nullptr;
}

// The level record that a MAKE request names; null where the level keeps none.
char *
make_level(int sub_type, const Sas_handler (&level)[kLevels])
{
  return level[sub_type] ? level[sub_type](INSTANCE, 0, 0, 0, 0) : nullptr;
}

// Descriptors are counted and may be shared with other faces, so DELETE here gives up this
// record's reference. The type and drawing function stay as they were; a caller that changes the
// geometry sets them itself.
void
release_face_geometry(Face_attrib *r)
{
  if (r->geo_ptr)
    sas_geomdesc(DELETE, sas_a(r->geo_ptr), 0, 0, 0);
  r->geo_ptr = nullptr;
}

void
release_edge_geometry(Edge_attrib *r)
{
  if (r->geo_ptr)
    sas_geomdesc(DELETE, sas_a(r->geo_ptr), 0, 0, 0);
  r->geo_ptr = nullptr;
}

// Picks the drawing function that fits a geometry type. A type not listed keeps the function
// passed in as old, so callers hand over the current one.
Sas_face_dspfunc
face_dsp_of(Geo_type type, Sas_face_dspfunc old)
{
  switch (type) {
  case FREE_GEOT:
  case PLAN_FACE:
    return gsw_dsp_planarface;
  case BSPL_FACE:
    return gsw_dsp_splquaface;
  case BZIE_FACE:
    return gsw_dsp_spltriface;
  default:
    return old;
  }
}

Sas_edge_dspfunc
edge_dsp_of(Geo_type type, Sas_edge_dspfunc old)
{
  switch (type) {
  case FREE_GEOT:
  case LINE_EDGE:
    return gsw_dsp_lineedge;
  case BSPL_EDGE:
    return gsw_dsp_splcrv;
  default:
    return old;
  }
}

// Copies the descriptor of src (one more reference) into r. The new reference is taken
// before the old one is given up, so that copying a face's own descriptor onto itself keeps
// it alive.
void
copy_face_geometry(Face_attrib *r, const Face_attrib *src)
{
  // A source without a descriptor yields null here, so the copy also strips r of its geometry
  // while taking over the source's type and drawing function.
  Fgeomdesc_attr *desc = src->geo_ptr ? reinterpret_cast<Fgeomdesc_attr *>(sas_geomdesc(
                                            CPY_GEOMDESC, sas_a(src->geo_ptr), 0, 0, 0))
                                      : nullptr;
  const Geo_type type = src->geo_type;
  const Sas_face_dspfunc dsp = src->dsp_func;
  release_face_geometry(r);
  r->geo_ptr = desc;
  r->geo_type = type;
  r->dsp_func = dsp;
}

// Works in the order of copy_face_geometry, with the new reference taken before the old one is
// released, and for the same reason: src may be r itself or share its descriptor.
void
copy_edge_geometry(Edge_attrib *r, const Edge_attrib *src)
{
  Egeomdesc_attr *desc = src->geo_ptr ? reinterpret_cast<Egeomdesc_attr *>(sas_geomdesc(
                                            CPY_GEOMDESC, sas_a(src->geo_ptr), 0, 0, 0))
                                      : nullptr;
  const Geo_type type = src->geo_type;
  const Sas_edge_dspfunc dsp = src->dsp_func;
  release_edge_geometry(r);
  r->geo_ptr = desc;
  r->geo_type = type;
  r->dsp_func = dsp;
}

// The crack-side tests shared by faces (category 1) and edges and vertices (1 or 2).
char *
side_test(Sas_message msg, int32_t code, int max_symm_category)
{
  // The symmetry test is the default branch, so callers must route nothing but the three
  // crack-side messages here. max_symm_category matters to that branch alone.
  switch (msg) {
  case TST_MAIN_CRKSIDE:
    return sas_r(sas_code_main(code));
  case TST_OTHR_CRKSIDE:
    return sas_r(sas_code_other(code));
  default:
    return sas_r(sas_code_symm(code, max_symm_category));
  }
}

/// Tells the installed hook of a geometry-level entity about to be freed; below that level
/// only the level test is paid.
inline void
sas_geo_freed(bool geo_level, Desc_type kind, void *entity)
{
  if (geo_level && geo_freed_hook && entity)
    geo_freed_hook(kind, entity);
}

} // namespace

// Replaces the hook installed before; passing null stops the notices.
void
sas_SetGeoFreedHook(SasGeoFreedHook hook)
{
  geo_freed_hook = hook;
}

// ---- Models ----

char *
sas_model(Sas_message msg, Sas_arg a1, Sas_arg, Sas_arg, Sas_arg)
{
  // INSTANCE is handled before the cast below because its a1 is the model itself, while the other
  // requests pass the model's record.
  if (msg == INSTANCE) {
    Model_attrib *r = sas_new_record<Model_attrib>(MODEL_ATTR);
    r->m_ptr = sas_p<Model>(a1);
    return rec(r);
  }
  Model_attrib *r = sas_p<Model_attrib>(a1);
  switch (msg) {
  case DELETE:
    // DELETE accepts a null record. The requests below read r without a test and need a real one.
    if (!r)
      return nullptr;
    // The level record goes first, since the pointer to it and the sub type that selects its
    // handler both live in r.
    release_level(r->data, r->sub_type, kModelLevel);
    att_free(rec(r));
    return rec(r);
  // CTXT_FREE turns the stored pointers into marks and CTXT_FULL turns the marks back into
  // pointers. A pointer field added to the record has to be handled in both cases, with the same
  // kind.
  case CTXT_FREE:
    sas_desc_to_mark(r->m_ptr, MODEL);
    sas_block_to_mark(r->data);
    return rec(r);
  case CTXT_FULL:
    sas_mark_to_desc(r->m_ptr, MODEL);
    sas_mark_to_block(r->data);
    return rec(r);
  case GET_HCHYDATADESC:
    return r->data;
  case MAKE_GEO_MODEL:
  case MAKE_SDM_MODEL:
  case MAKE_SRG_MODEL:
  case MAKE_SDV_MODEL:
  case MAKE_MSH_MODEL: {
    // The old level must be released while sub_type still names its handler. For a geometry model
    // receiving MAKE_MSH_MODEL, sas_geo_model deletes the old record, then the level becomes 5 and
    // sas_msh_model makes the new one.
    release_level(r->data, r->sub_type, kModelLevel);
    const int level = msg - MAKE_GEO_MODEL + 1;
    r->data = make_level(level, kModelLevel);
    r->sub_type = static_cast<M_sub_type>(level);
    return r->data;
  }
  case CHK_MODEL_TYPE:
    return sas_r(r->sub_type);
  default:
    sas_invalid_message("sas_model");
  }
}

// ---- Regions ----

char *
sas_region(Sas_message msg, Sas_arg a1, Sas_arg a2, Sas_arg, Sas_arg)
{
  if (msg == INSTANCE) {
    Region_attrib *r = sas_new_record<Region_attrib>(REGION_ATTR);
    r->r_ptr = sas_p<Region>(a1);
    return rec(r);
  }
  Region_attrib *r = sas_p<Region_attrib>(a1);
  switch (msg) {
  case DELETE:
    if (!r)
      return nullptr;
    // The hook runs before anything is released, so it is called while the region's record and
    // level data are still in place.
    sas_geo_freed(r->sub_type == GEO_REGION, REGION, r->r_ptr);
    release_level(r->data, r->sub_type, kRegionLevel);
    att_free(rec(r));
    return rec(r);
  case CTXT_FREE:
    sas_desc_to_mark(r->r_ptr, REGION);
    sas_block_to_mark(r->data);
    return rec(r);
  case CTXT_FULL:
    sas_mark_to_desc(r->r_ptr, REGION);
    sas_mark_to_block(r->data);
    return rec(r);
  case GET_HCHYDATADESC:
    return r->data;
  case MAKE_GEO_REGION:
  case MAKE_SDM_REGION:
  case MAKE_SRG_REGION:
  case MAKE_SDV_REGION:
  case MAKE_MSH_REGION: {
    release_level(r->data, r->sub_type, kRegionLevel);
    // MAKE_SRG_REGION, for example, lies 2 after MAKE_GEO_REGION and gives level 3, which selects
    // sas_srg_region.
    const int level = msg - MAKE_GEO_REGION + 1;
    r->data = make_level(level, kRegionLevel);
    r->sub_type = static_cast<R_sub_type>(level);
    return r->data;
  }
  case SET_REGION_BOX: {
    // The six floats are minimum and maximum pairs axis by axis, not two corner points: x from 0
    // to 2, y from 0 to 3 and z from 0 to 1 is passed as 0, 2, 0, 3, 0, 1.
    const float *box = sas_p<const float>(a2);
    r->x_min = box[0];
    r->x_max = box[1];
    r->y_min = box[2];
    r->y_max = box[3];
    r->z_min = box[4];
    r->z_max = box[5];
    return rec(r);
  }
  case GET_REGION_BOX: {
    // The caller supplies room for six floats, filled in the order that SET_REGION_BOX reads.
    float *box = sas_p<float>(a2);
    box[0] = r->x_min;
    box[1] = r->x_max;
    box[2] = r->y_min;
    box[3] = r->y_max;
    box[4] = r->z_min;
    box[5] = r->z_max;
    return rec(r);
  }
  default:
    sas_invalid_message("sas_region");
  }
}

// ---- Faces ----

char *
sas_face(Sas_message msg, Sas_arg a1, Sas_arg a2, Sas_arg a3, Sas_arg a4)
{
  if (msg == INSTANCE) {
    Face_attrib *r = sas_new_record<Face_attrib>(FACE_ATTR);
    // A new face starts with no descriptor type and the planar drawing function, the same pairing
    // that face_dsp_of gives for FREE_GEOT.
    r->geo_type = FREE_GEOT;
    r->f_ptr = sas_p<Face>(a1);
    r->dsp_func = gsw_dsp_planarface;
    return rec(r);
  }
  Face_attrib *r = sas_p<Face_attrib>(a1);
  switch (msg) {
  case DELETE:
    if (!r)
      return nullptr;
    sas_geo_freed(r->sub_type == GEO_FACE, FACE, r->f_ptr);
    // Gives up this face's reference alone; a crack mate that shares the descriptor keeps its own.
    release_face_geometry(r);
    release_level(r->data, r->sub_type, kFaceLevel);
    att_free(rec(r));
    return rec(r);
  case CTXT_FREE:
    sas_desc_to_mark(r->f_ptr, FACE);
    sas_desc_to_mark(r->crk_mate, FACE);
    sas_block_to_mark(r->geo_ptr);
    sas_block_to_mark(r->data);
    return rec(r);
  case CTXT_FULL:
    sas_mark_to_desc(r->f_ptr, FACE);
    sas_mark_to_desc(r->crk_mate, FACE);
    sas_mark_to_block(r->geo_ptr);
    sas_mark_to_block(r->data);
    // A function address that came in with the input means nothing in this process, so the drawing
    // function is chosen again from the geometry type. In other contexts the stored pointer is
    // kept.
    if (a2 == DOING_INPUT)
      r->dsp_func = face_dsp_of(r->geo_type, r->dsp_func);
    return rec(r);
  case SET_FRAC_CODE:
    r->frac_code = static_cast<int32_t>(a2);
    return rec(r);
  case GET_FRAC_CODE:
    return sas_r(r->frac_code);
  case SET_CRK_MATE: {
    // The link is stored before the repeat target is looked up, so that the lookup works on the
    // new mate.
    r->crk_mate = sas_p<Face>(a2);
    Face_attrib *mate = sas_face_repeat_target(r);
    if (mate) {
      // Brings a newly linked mate up to this face's state, but fills only what the mate lacks.
      // The request is rebuilt from the sub type: sub type 2 gives MAKE_GEO_FACE + 1, which is
      // MAKE_SDM_FACE. GEN_FACE is excluded because it has no MAKE request.
      if (r->data && !sas_face(GET_HCHYDATADESC, sas_a(mate), 0, 0, 0) && r->sub_type != GEN_FACE)
        sas_face(static_cast<Sas_message>(static_cast<int>(MAKE_GEO_FACE) +
                                          static_cast<int>(r->sub_type) - 1),
                 sas_a(mate), 0, 0, 0);
      // The mate receives a reference to the same descriptor, not a second descriptor; geometry it
      // already holds is left alone.
      if (r->geo_ptr && !mate->geo_ptr)
        sas_face(CPY_F_GEOTYPE, sas_a(mate), sas_a(r), 0, 0);
    }
    return rec(r);
  }
  case GET_CRK_MATE:
    return rec(r->crk_mate);
  case TST_MAIN_CRKSIDE:
  case TST_OTHR_CRKSIDE:
  case TST_SYMM_CRKSIDE:
    return side_test(msg, r->frac_code, 1);
  case GET_HCHYDATADESC:
    return r->data;
  case GET_DSPFUNC:
    return reinterpret_cast<char *>(r->dsp_func);
  // Stores the link without the catch-up work of SET_CRK_MATE, which makes it the request for
  // clearing a mate.
  case SET_MATE:
    r->crk_mate = sas_p<Face>(a2);
    return rec(r);
  case MAKE_GEO_FACE:
  case MAKE_SDM_FACE:
  case MAKE_SRG_FACE:
  case MAKE_SDV_FACE:
  case MAKE_MSH_FACE: {
    release_level(r->data, r->sub_type, kFaceLevel);
    const int level = msg - MAKE_GEO_FACE + 1;
    r->data = make_level(level, kFaceLevel);
    r->sub_type = static_cast<F_sub_type>(level);
    // The descriptor's level follows the face's level where the reference count allows it. A sole
    // holder sets level 0 for MAKE_GEO_FACE or 1 for MAKE_SDM_FACE. With two references, only a
    // main-side face sets level 0, and it also sends SET_CRK_SURF. With three or more the
    // descriptor stays as it is, since the other holders would see the change.
    if (Fgeomdesc_attr *desc = r->geo_ptr) {
      if (msg == MAKE_GEO_FACE) {
        if (desc->ref_cnt == 1) {
          desc->level = 0;
        } else if (desc->ref_cnt == 2 && sas_code_main(r->frac_code)) {
          desc->level = 0;
          sas_geomdesc(SET_CRK_SURF, sas_a(desc), 0, 0, 0);
        }
      } else if (msg == MAKE_SDM_FACE && desc->ref_cnt == 1) {
        desc->level = 1;
      }
    }
    // The answer is this face's level record; the mate gets its own record through the repeated
    // request, and that one is not returned.
    char *made = r->data;
    if (Face_attrib *mate = sas_face_repeat_target(r))
      sas_face(msg, sas_a(mate), 0, 0, 0);
    return made;
  }
  case SET_F_GEOTYPE: {
    release_face_geometry(r);
    r->geo_ptr = reinterpret_cast<Fgeomdesc_attr *>(sas_geomdesc(INSTANCE, a2, a3, a4, 0));
    const Geo_type type = static_cast<Geo_type>(a2);
    // For a type outside these three the descriptor is still replaced, but the recorded type and
    // drawing function stay as they were.
    if (type == PLAN_FACE || type == BSPL_FACE || type == BZIE_FACE) {
      r->geo_type = type;
      r->dsp_func = face_dsp_of(type, r->dsp_func);
    }
    // The mate is sent a copy request instead of SET_F_GEOTYPE, so both sides hold the one
    // descriptor made above. A pair that shares it this way, with no other holder, gives the
    // reference count of 2 that the MAKE case tests.
    if (Face_attrib *mate = sas_face_repeat_target(r))
      sas_face(CPY_F_GEOTYPE, sas_a(mate), sas_a(r), 0, 0);
    return rec(r);
  }
  case CPY_F_GEOTYPE: {
    const Face_attrib *src = sas_p<const Face_attrib>(a2);
    // With a null source this face keeps its geometry, yet the request is still passed on to the
    // mate.
    if (src)
      copy_face_geometry(r, src);
    // The mate copies from the original source a2, not from r. If the source is the mate's own
    // record, copy_face_geometry keeps the descriptor alive by taking its reference first.
    if (Face_attrib *mate = sas_face_repeat_target(r))
      sas_face(CPY_F_GEOTYPE, sas_a(mate), a2, 0, 0);
    return rec(r);
  }
  case GET_F_GEOTYPE:
    return sas_r(r->geo_type);
  case SET_FACE_BOX: {
    // Four floats in the order u minimum, u maximum, v minimum, v maximum.
    const float *box = sas_p<const float>(a2);
    r->u_min = box[0];
    r->u_max = box[1];
    r->v_min = box[2];
    r->v_max = box[3];
    // The box reaches the mate only through this repeat. SET_CRK_MATE copies level and geometry
    // but no box, so one set before the faces were linked stays on its own side.
    if (Face_attrib *mate = sas_face_repeat_target(r))
      sas_face(SET_FACE_BOX, sas_a(mate), a2, 0, 0);
    return rec(r);
  }
  case GET_FACE_BOX: {
    float *box = sas_p<float>(a2);
    box[0] = r->u_min;
    box[1] = r->u_max;
    box[2] = r->v_min;
    box[3] = r->v_max;
    return rec(r);
  }
  case GET_F_GEOMDESC:
    return rec(r->geo_ptr);
  // These requests act on the descriptor, so a change shows on each face that shares it.
  // TST_CRK_SURF alone passes the descriptor's answer back; the others, GET_STEPSIZE included,
  // return the face record.
  case SET_CRK_SURF:
  case CLR_CRK_SURF:
  case TST_CRK_SURF:
  case SET_STEPSIZE:
  case GET_STEPSIZE: {
    char *answer = sas_geomdesc(msg, sas_a(r->geo_ptr), a2, 0, 0);
    return msg == TST_CRK_SURF ? answer : rec(r);
  }
  default:
    sas_invalid_message("sas_face");
  }
}

// ---- Edges ----

char *
sas_edge(Sas_message msg, Sas_arg a1, Sas_arg a2, Sas_arg a3, Sas_arg)
{
  if (msg == INSTANCE) {
    Edge_attrib *r = sas_new_record<Edge_attrib>(EDGE_ATTR);
    r->geo_type = FREE_GEOT;
    r->e_ptr = sas_p<Edge>(a1);
    r->dsp_func = gsw_dsp_lineedge;
    return rec(r);
  }
  Edge_attrib *r = sas_p<Edge_attrib>(a1);
  switch (msg) {
  case DELETE:
    if (!r)
      return nullptr;
    // The notice comes first, while the edge's geometry and level record still exist.
    sas_geo_freed(r->sub_type == GEO_EDGE, EDGE, r->e_ptr);
    release_edge_geometry(r);
    release_level(r->data, r->sub_type, kEdgeLevel);
    att_free(rec(r));
    return rec(r);
  case CTXT_FREE:
    sas_desc_to_mark(r->e_ptr, EDGE);
    sas_desc_to_mark(r->crk_mate, EDGE);
    // The two ring links are edge pointers like the mate, so they need the same marking; both are
    // restored in CTXT_FULL.
    sas_desc_to_mark(r->branch_ptr, EDGE);
    sas_desc_to_mark(r->branch_fst, EDGE);
    sas_block_to_mark(r->geo_ptr);
    sas_block_to_mark(r->data);
    return rec(r);
  case CTXT_FULL:
    sas_mark_to_desc(r->e_ptr, EDGE);
    sas_mark_to_desc(r->crk_mate, EDGE);
    sas_mark_to_desc(r->branch_ptr, EDGE);
    sas_mark_to_desc(r->branch_fst, EDGE);
    sas_mark_to_block(r->geo_ptr);
    sas_mark_to_block(r->data);
    // As for faces, the drawing function is chosen afresh on input: a BSPL_EDGE gets
    // gsw_dsp_splcrv, a LINE_EDGE or FREE_GEOT gets gsw_dsp_lineedge.
    if (a2 == DOING_INPUT)
      r->dsp_func = edge_dsp_of(r->geo_type, r->dsp_func);
    return rec(r);
  case SET_FRAC_CODE:
    r->frac_code = static_cast<int32_t>(a2);
    return rec(r);
  case GET_FRAC_CODE:
    return sas_r(r->frac_code);
  case SET_CRK_MATE: {
    r->crk_mate = sas_p<Edge>(a2);
    Edge_attrib *mate = sas_edge_repeat_target(r);
    if (mate) {
      // Same catch-up as for faces: the mate gets a level record if it has none and shares this
      // edge's descriptor if it has no geometry.
      if (r->data && !sas_edge(GET_HCHYDATADESC, sas_a(mate), 0, 0, 0) && r->sub_type != GEN_EDGE)
        sas_edge(static_cast<Sas_message>(static_cast<int>(MAKE_GEO_EDGE) +
                                          static_cast<int>(r->sub_type) - 1),
                 sas_a(mate), 0, 0, 0);
      if (r->geo_ptr && !mate->geo_ptr)
        sas_edge(CPY_E_GEOTYPE, sas_a(mate), sas_a(r), 0, 0);
    }
    return rec(r);
  }
  case GET_CRK_MATE:
    return rec(r->crk_mate);
  case TST_MAIN_CRKSIDE:
  case TST_OTHR_CRKSIDE:
  case TST_SYMM_CRKSIDE:
    return side_test(msg, r->frac_code, 2);
  case GET_HCHYDATADESC:
    return r->data;
  case GET_DSPFUNC:
    return reinterpret_cast<char *>(r->dsp_func);
  case SET_MATE:
    r->crk_mate = sas_p<Edge>(a2);
    return rec(r);
  // The ring requests store one link on this edge alone. Closing the ring and giving its members
  // the same first edge is up to the code that sends them.
  case SET_BRANCH_MATE_PTR:
    r->branch_ptr = sas_p<Edge>(a2);
    return rec(r);
  case SET_BRANCH_MATE_FST:
    r->branch_fst = sas_p<Edge>(a2);
    return rec(r);
  case GET_BRANCH_MATE_PTR:
    return rec(r->branch_ptr);
  case GET_BRANCH_MATE_FST:
    return rec(r->branch_fst);
  case MAKE_GEO_EDGE:
  case MAKE_SDM_EDGE:
  case MAKE_SRG_EDGE:
  case MAKE_SDV_EDGE:
  case MAKE_MSH_EDGE: {
    // Unlike the face case, changing an edge's level leaves its geometry descriptor untouched; the
    // level record is replaced and the request repeated on the mate.
    release_level(r->data, r->sub_type, kEdgeLevel);
    const int level = msg - MAKE_GEO_EDGE + 1;
    r->data = make_level(level, kEdgeLevel);
    r->sub_type = static_cast<E_sub_type>(level);
    char *made = r->data;
    if (Edge_attrib *mate = sas_edge_repeat_target(r))
      sas_edge(msg, sas_a(mate), 0, 0, 0);
    return made;
  }
  case SET_BDRY_EDGE: {
    // a2 is the record of the face, not the face itself, and it is read without a null test.
    const Face_attrib *face = sas_p<const Face_attrib>(a2);
    release_edge_geometry(r);
    r->geo_ptr = reinterpret_cast<Egeomdesc_attr *>(
        sas_geomdesc(INST_BDRY_EDGE, sas_a(face->geo_ptr), a3, 0, 0));
    // The edge's type follows from the face it bounds: a planar face gives a straight line, a
    // BSPL_FACE or BZIE_FACE gives a spline curve. For other face types the edge keeps its earlier
    // type and drawing function.
    if (face->geo_type == PLAN_FACE) {
      r->geo_type = LINE_EDGE;
      r->dsp_func = gsw_dsp_lineedge;
    } else if (face->geo_type == BSPL_FACE || face->geo_type == BZIE_FACE) {
      r->geo_type = BSPL_EDGE;
      r->dsp_func = gsw_dsp_splcrv;
    }
    // The mate shares the finished boundary descriptor, so the face is not consulted a second
    // time.
    if (Edge_attrib *mate = sas_edge_repeat_target(r))
      sas_edge(CPY_E_GEOTYPE, sas_a(mate), sas_a(r), 0, 0);
    return rec(r);
  }
  case SET_E_GEOTYPE: {
    release_edge_geometry(r);
    r->geo_ptr = reinterpret_cast<Egeomdesc_attr *>(sas_geomdesc(INSTANCE, a2, a3, 0, 0));
    const Geo_type type = static_cast<Geo_type>(a2);
    // Only these two types update the recorded type and drawing function; the descriptor has been
    // replaced either way.
    if (type == LINE_EDGE || type == BSPL_EDGE) {
      r->geo_type = type;
      r->dsp_func = edge_dsp_of(type, r->dsp_func);
    }
    if (Edge_attrib *mate = sas_edge_repeat_target(r))
      sas_edge(CPY_E_GEOTYPE, sas_a(mate), sas_a(r), 0, 0);
    return rec(r);
  }
  case CPY_E_GEOTYPE: {
    const Edge_attrib *src = sas_p<const Edge_attrib>(a2);
    if (src)
      copy_edge_geometry(r, src);
    // Repeated with the original source even when it is null, as in CPY_F_GEOTYPE.
    if (Edge_attrib *mate = sas_edge_repeat_target(r))
      sas_edge(CPY_E_GEOTYPE, sas_a(mate), a2, 0, 0);
    return rec(r);
  }
  case GET_E_GEOTYPE:
    return sas_r(r->geo_type);
  case GET_E_GEOMDESC:
    return rec(r->geo_ptr);
  // Both requests answer with the edge record, so a step size asked for with GET_STEPSIZE is not
  // the return value.
  case SET_STEPSIZE:
  case GET_STEPSIZE:
    sas_geomdesc(msg, sas_a(r->geo_ptr), a2, 0, 0);
    return rec(r);
  default:
    sas_invalid_message("sas_edge");
  }
}

// ---- Vertices ----

char *
sas_vertex(Sas_message msg, Sas_arg a1, Sas_arg a2, Sas_arg, Sas_arg)
{
  if (msg == INSTANCE) {
    Vertex_attrib *r = sas_new_record<Vertex_attrib>(VERTEX_ATTR);
    r->v_ptr = sas_p<Vertex>(a1);
    r->dsp_func = gsw_dsp_vert;
    return rec(r);
  }
  Vertex_attrib *r = sas_p<Vertex_attrib>(a1);
  switch (msg) {
  case DELETE:
    if (!r)
      return nullptr;
    sas_geo_freed(r->sub_type == GEO_VERT, VERTEX, r->v_ptr);
    // A vertex has no geometry descriptor, so its level record is all that must go before the
    // record itself.
    release_level(r->data, r->sub_type, kVertexLevel);
    att_free(rec(r));
    return rec(r);
  case CTXT_FREE:
    sas_desc_to_mark(r->v_ptr, VERTEX);
    sas_desc_to_mark(r->crk_mate, VERTEX);
    sas_desc_to_mark(r->branch_ptr, VERTEX);
    sas_desc_to_mark(r->branch_fst, VERTEX);
    sas_block_to_mark(r->data);
    return rec(r);
  case CTXT_FULL:
    sas_mark_to_desc(r->v_ptr, VERTEX);
    sas_mark_to_desc(r->crk_mate, VERTEX);
    sas_mark_to_desc(r->branch_ptr, VERTEX);
    sas_mark_to_desc(r->branch_fst, VERTEX);
    sas_mark_to_block(r->data);
    // A vertex has no geometry type to choose by, so the sub type decides: SDV vertices get
    // gsw_dsp_sdvvert and the rest gsw_dsp_vert.
    if (a2 == DOING_INPUT)
      r->dsp_func = r->sub_type == SDV_VERT ? gsw_dsp_sdvvert : gsw_dsp_vert;
    return rec(r);
  case SET_FRAC_CODE:
    r->frac_code = static_cast<int32_t>(a2);
    return rec(r);
  case GET_FRAC_CODE:
    return sas_r(r->frac_code);
  case SET_CRK_MATE: {
    r->crk_mate = sas_p<Vertex>(a2);
    Vertex_attrib *mate = sas_vertex_repeat_target(r);
    // The mate can gain a level record here, but coordinates are not copied to it.
    if (mate && r->data && !sas_vertex(GET_HCHYDATADESC, sas_a(mate), 0, 0, 0) &&
        r->sub_type != GEN_VERT)
      sas_vertex(static_cast<Sas_message>(static_cast<int>(MAKE_GEO_VERTEX) +
                                          static_cast<int>(r->sub_type) - 1),
                 sas_a(mate), 0, 0, 0);
    return rec(r);
  }
  case GET_CRK_MATE:
    return rec(r->crk_mate);
  case TST_MAIN_CRKSIDE:
  case TST_OTHR_CRKSIDE:
  case TST_SYMM_CRKSIDE:
    return side_test(msg, r->frac_code, 2);
  case GET_HCHYDATADESC:
    return r->data;
  case GET_DSPFUNC:
    return reinterpret_cast<char *>(r->dsp_func);
  case SET_MATE:
    r->crk_mate = sas_p<Vertex>(a2);
    return rec(r);
  case SET_BRANCH_MATE_PTR:
    r->branch_ptr = sas_p<Vertex>(a2);
    return rec(r);
  case SET_BRANCH_MATE_FST:
    r->branch_fst = sas_p<Vertex>(a2);
    return rec(r);
  case GET_BRANCH_MATE_PTR:
    return rec(r->branch_ptr);
  case GET_BRANCH_MATE_FST:
    return rec(r->branch_fst);
  case GET_SUB_TYPE:
    return sas_r(r->sub_type);
  case MAKE_GEO_VERTEX:
  case MAKE_SDM_VERTEX:
  case MAKE_SRG_VERTEX:
  case MAKE_SDV_VERTEX:
  case MAKE_MSH_VERTEX: {
    release_level(r->data, r->sub_type, kVertexLevel);
    const int level = msg - MAKE_GEO_VERTEX + 1;
    r->data = make_level(level, kVertexLevel);
    r->sub_type = static_cast<V_sub_type>(level);
    // The SDV level is the one that switches the drawing function. A later MAKE request for
    // another level leaves gsw_dsp_sdvvert in place until an input pass chooses again.
    if (msg == MAKE_SDV_VERTEX)
      r->dsp_func = gsw_dsp_sdvvert;
    char *made = r->data;
    if (Vertex_attrib *mate = sas_vertex_repeat_target(r))
      sas_vertex(msg, sas_a(mate), 0, 0, 0);
    return made;
  }
  case SET_XYZ: {
    // The coordinates are stored on this vertex alone; unlike SET_FACE_BOX, the request is not
    // repeated on the mate.
    const GeoPoint *p = sas_p<const GeoPoint>(a2);
    r->x_coord = p->x;
    r->y_coord = p->y;
    r->z_coord = p->z;
    return rec(r);
  }
  case GET_XYZ: {
    GeoPoint *p = sas_p<GeoPoint>(a2);
    p->x = r->x_coord;
    p->y = r->y_coord;
    p->z = r->z_coord;
    return rec(r);
  }
  default:
    sas_invalid_message("sas_vertex");
  }
}

// ---- Vertex uses ----

char *
sas_vertexuse(Sas_message msg, Sas_arg a1, Sas_arg a2, Sas_arg, Sas_arg)
{
  // The meaning of a1 depends on the request, so each case casts it for itself: CPY_VU_ATTR and
  // CPY_TO_NEW_INST take the vertex use, the others that read a1 take its record.
  switch (msg) {
  case INSTANCE:
    return rec(sas_new_record<Vertexuse_attrib>(VERTEXUSE_ATTR));
  case DELETE: {
    Vertexuse_attrib *r = sas_p<Vertexuse_attrib>(a1);
    if (!r)
      return nullptr;
    // A vertex use knows no level but MSH, so its data goes straight to sas_msh_vertexuse without
    // a sub type or table.
    if (r->data)
      sas_msh_vertexuse(DELETE, sas_a(r->data), 0, 0, 0);
    r->data = nullptr;
    att_free(rec(r));
    return rec(r);
  }
  case SET_UV: {
    Vertexuse_attrib *r = sas_p<Vertexuse_attrib>(a1);
    const GeoSurfPar *par = sas_p<const GeoSurfPar>(a2);
    r->u_coord = par->u;
    r->v_coord = par->v;
    return rec(r);
  }
  case GET_UV: {
    Vertexuse_attrib *r = sas_p<Vertexuse_attrib>(a1);
    GeoSurfPar *par = sas_p<GeoSurfPar>(a2);
    par->u = r->u_coord;
    par->v = r->v_coord;
    return rec(r);
  }
  case CPY_VU_ATTR: {
    // The source's reference is taken first: a use copied from itself, or from a use that
    // shares its record, must not lose the record on the way.
    Vertexuse *use = sas_p<Vertexuse>(a1);
    const Vertexuse *src = sas_p<const Vertexuse>(a2);
    Attr_ptr shared = src->a_ptr;
    // For a use copied onto itself with a count of 1, the count goes to 2 here and back to 1 at
    // the release below. A source without a record leaves the target without one too.
    if (shared)
      att_inc_ref(shared);
    if (use->a_ptr)
      att_free(use->a_ptr);
    use->a_ptr = shared;
    return shared;
  }
  case MAKE_MSH_VERTUSE: {
    Vertexuse_attrib *r = sas_p<Vertexuse_attrib>(a1);
    // The previous MSH record is deleted first, so a repeated request replaces it and does not
    // leak it.
    if (r->data)
      sas_msh_vertexuse(DELETE, sas_a(r->data), 0, 0, 0);
    r->data = sas_msh_vertexuse(INSTANCE, 0, 0, 0, 0);
    return r->data;
  }
  case CPY_TO_NEW_INST: {
    Vertexuse *use = sas_p<Vertexuse>(a1);
    // After CPY_VU_ATTR several uses can hold one record, and SET_UV on it would move them
    // together. This request gives the use a record of its own, starting from the old parameters;
    // a use that had none simply receives the new record.
    Vertexuse_attrib *fresh = sas_new_record<Vertexuse_attrib>(VERTEXUSE_ATTR);
    if (Vertexuse_attrib *old = reinterpret_cast<Vertexuse_attrib *>(use->a_ptr)) {
      fresh->u_coord = old->u_coord;
      fresh->v_coord = old->v_coord;
      fresh->data = old->data;
      att_free(rec(old));
    }
    use->a_ptr = rec(fresh);
    return rec(fresh);
  }
  default:
    sas_invalid_message("sas_vertexuse");
  }
}

// ---- Edge uses ----

char *
sas_edgeuse(Sas_message msg, Sas_arg a1, Sas_arg, Sas_arg, Sas_arg)
{
  // Edge uses have no generic record of their own: what INSTANCE returns is the MSH record, and
  // DELETE expects that same pointer back, or null.
  switch (msg) {
  case INSTANCE:
    return sas_msh_edgeuse(INSTANCE, 0, 0, 0, 0);
  case DELETE:
    if (!a1)
      return nullptr;
    return sas_msh_edgeuse(DELETE, a1, 0, 0, 0);
  default:
    sas_invalid_message("sas_edgeuse");
  }
}
