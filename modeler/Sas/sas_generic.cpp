// The modeler's generic attribute records of models, regions, faces, edges, vertices, vertex
// uses and edge uses: one geometry level below each, the handle of the modeler object an
// entity stands for, and no display operation or branch mates.

#include "Att/att_mm.h"
#include "Sas/sas_int.h"

namespace {

// Answers request messages for the modeler's generic records: a handler per kind of entity takes a
// message with untyped arguments and returns its answer as a char pointer. INSTANCE mostly gets
// the modeler object in a1 and makes the record; later requests mostly get that record in a1. The
// record's `data` holds a geometry level made and released through the sas_geo_* handlers, while
// faces and edges also hold a counted reference to a descriptor managed by sas_geomdesc. Several
// changes to a face, edge or vertex are repeated on its crack mate by calling the same handler
// again, until the repeat target is null.
char *
rec(const void *p)
{
  return const_cast<char *>(static_cast<const char *>(p));
}

// A level record is released through the geometry-level handler when the generic record has
// one (sub type 1); a stray block with any other sub type is released as a plain block.
void
release_level(char *&data, int sub_type, Sas_handler geo)
{
  // Null is accepted, so the MAKE_GEO_* requests can call this on a record that has no level yet.
  if (!data)
    return;
  // DELETE is given the level record itself, not the generic record that points to it.
  if (sub_type == 1)
    geo(DELETE, sas_a(data), 0, 0, 0);
  else
    att_free(data);
  // data is a reference to the caller's own field, so clearing it here keeps a second release from
  // reaching the same block.
  data = nullptr;
}

// Gives up the record's reference to its descriptor and clears the pointer. geo_type stays as it
// was, so a caller that installs another kind of geometry has to set it.
template <class R>
void
release_geometry(R *r)
{
  if (r->geo_ptr)
    sas_geomdesc(DELETE, sas_a(r->geo_ptr), 0, 0, 0);
  r->geo_ptr = nullptr;
}

// Shares src's descriptor (one more reference, taken before the old one is given up, so that
// copying a record's own descriptor keeps it alive) and its geometry type.
template <class R, class D>
void
copy_geometry(R *r, const R *src)
{
  // A record copied from itself while holding the sole reference goes from 1 to 2 here and back to
  // 1 in release_geometry; releasing first would take it to 0 before the copy. A source without a
  // descriptor gives null, and r then ends up without one too.
  D *desc = src->geo_ptr
                ? reinterpret_cast<D *>(sas_geomdesc(CPY_GEOMDESC, sas_a(src->geo_ptr), 0, 0, 0))
                : nullptr;
  const Geo_type type = src->geo_type;
  release_geometry(r);
  r->geo_ptr = desc;
  r->geo_type = type;
}

// The crack-side tests shared by faces (symmetric category 1) and edges and vertices (1, 2).
char *
side_test(Sas_message msg, int32_t code, int max_symm_category)
{
  // The callers pass just the three TST_ messages, so the default branch stands for
  // TST_SYMM_CRKSIDE, the one test that uses max_symm_category.
  switch (msg) {
  case TST_MAIN_CRKSIDE:
    return sas_r(sas_code_main(code));
  case TST_OTHR_CRKSIDE:
    return sas_r(sas_code_other(code));
  default:
    return sas_r(sas_code_symm(code, max_symm_category));
  }
}

// A descriptor's reverse operation installed again (with the others of its kind).
void
reinstall_reverse(Fgeomdesc_attr *desc)
{
  sas_fdesc_set_reverse(desc);
}
void
reinstall_reverse(Egeomdesc_attr *desc)
{
  sas_edesc_set_reverse(desc);
}

} // namespace

// ---- Models ----

char *
sas_model(Sas_message msg, Sas_arg a1, Sas_arg, Sas_arg, Sas_arg)
{
  // Handled before the cast below, because a1 is here the handle of the modeler's object and not
  // yet a record.
  if (msg == INSTANCE) {
    Model_attrib *r = sas_new_record<Model_attrib>(MODEL_ATTR);
    r->m_ptr = sas_p<Model>(a1);
    return rec(r);
  }
  Model_attrib *r = sas_p<Model_attrib>(a1);
  switch (msg) {
  case DELETE:
    if (!r)
      return nullptr;
    // The level goes first, while the record that points to it is still held.
    release_level(r->data, r->sub_type, sas_geo_model);
    att_free(rec(r));
    return rec(r);
  case CTXT_FREE:
    // Pointers are turned into marks in place. CTXT_FULL has to turn back exactly the same fields,
    // so a pointer added to the record needs a line in both cases.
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
    // An earlier level is released before it is replaced, so its values do not carry over.
    // sub_type is set along with data because release_level later chooses by it how to free the
    // block.
    release_level(r->data, r->sub_type, sas_geo_model);
    r->data = sas_geo_model(INSTANCE, 0, 0, 0, 0);
    r->sub_type = GEO_MODEL;
    return r->data;
  case CHK_MODEL_TYPE:
    return sas_r(r->sub_type);
  default:
    // No return follows this call, so the handler counts on it not coming back; the other handlers
    // here end the same way.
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
    release_level(r->data, r->sub_type, sas_geo_region);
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
  case MAKE_GEO_REGION:
    release_level(r->data, r->sub_type, sas_geo_region);
    r->data = sas_geo_region(INSTANCE, 0, 0, 0, 0);
    r->sub_type = GEO_REGION;
    return r->data;
  case GET_HCHYDATADESC:
    return r->data;
  case SET_REGION_BOX: {
    // The caller's six floats run min, max for each axis in turn: {0, 10, -5, 5, 0, 2} gives x
    // from 0 to 10, y from -5 to 5 and z from 0 to 2.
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
    // a2 must have room for six floats; they come back in the order SET_REGION_BOX takes them.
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
    r->f_ptr = sas_p<Face>(a1);
    return rec(r);
  }
  Face_attrib *r = sas_p<Face_attrib>(a1);
  switch (msg) {
  case DELETE:
    if (!r)
      return nullptr;
    // This gives up only the face's own reference; a descriptor shared with the crack mate stays
    // alive through the mate's reference.
    release_geometry(r);
    release_level(r->data, r->sub_type, sas_geo_face);
    att_free(rec(r));
    return rec(r);
  case CTXT_FREE:
    sas_desc_to_mark(r->f_ptr, FACE);
    // The mate, the descriptor and the level are optional, so null fields are passed over.
    if (r->crk_mate)
      sas_desc_to_mark(r->crk_mate, FACE);
    if (r->geo_ptr)
      sas_block_to_mark(r->geo_ptr);
    if (r->data)
      sas_block_to_mark(r->data);
    return rec(r);
  case CTXT_FULL:
    sas_mark_to_desc(r->f_ptr, FACE);
    // The tests in this case see marks, not pointers: a field that was null must still be null
    // here, and a mark must not be null.
    if (r->crk_mate)
      sas_mark_to_desc(r->crk_mate, FACE);
    if (r->geo_ptr)
      sas_mark_to_block(r->geo_ptr);
    if (r->data)
      sas_mark_to_block(r->data);
    return rec(r);
  case SET_FRAC_CODE:
    r->frac_code = static_cast<int32_t>(a2);
    return rec(r);
  case GET_FRAC_CODE:
    return sas_r(r->frac_code);
  case SET_CRK_MATE: {
    // The mate is stored first because the repeat target is worked out from it. The mate then gets
    // what this face already has and it lacks: a fresh, empty geometry level and a share of the
    // descriptor. A level or descriptor the mate already has is left alone.
    r->crk_mate = sas_p<Face>(a2);
    if (Face_attrib *mate = sas_face_repeat_target(r)) {
      if (r->data && !mate->data && r->sub_type == GEO_FACE)
        sas_face(MAKE_GEO_FACE, sas_a(mate), 0, 0, 0);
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
  case SET_MATE:
    // Stores the handle and nothing more; unlike SET_CRK_MATE it makes no level and shares no
    // descriptor.
    r->crk_mate = sas_p<Face>(a2);
    return rec(r);
  case SET_REVFUNC:
    // geo_ptr may be null here, since sas_fdesc_set_reverse ignores a null descriptor.
    reinstall_reverse(r->geo_ptr);
    return rec(r);
  case MAKE_GEO_FACE: {
    release_level(r->data, r->sub_type, sas_geo_face);
    r->data = sas_geo_face(INSTANCE, 0, 0, 0, 0);
    r->sub_type = GEO_FACE;
    // The reference count tells who holds the descriptor. With 1 it is this face alone and level
    // becomes 0. With 2 on the main crack side level becomes 0 and the descriptor is also marked a
    // crack surface. With 2 on another side, or with 3 or more, the descriptor is left untouched.
    if (Fgeomdesc_attr *desc = r->geo_ptr) {
      if (desc->ref_cnt == 1) {
        desc->level = 0;
      } else if (desc->ref_cnt == 2 && sas_code_main(r->frac_code)) {
        desc->level = 0;
        sas_geomdesc(SET_CRK_SURF, sas_a(desc), 0, 0, 0);
      }
    }
    // The caller gets this face's new level, not the one made next for the mate. The mate's level
    // is replaced even if it had one, unlike in SET_CRK_MATE.
    char *made = r->data;
    if (Face_attrib *mate = sas_face_repeat_target(r))
      sas_face(MAKE_GEO_FACE, sas_a(mate), 0, 0, 0);
    return made;
  }
  case SET_F_GEOTYPE: {
    release_geometry(r);
    // For this message a2 is the geometry type, handed on to sas_geomdesc with a3 and a4 to make
    // the descriptor.
    r->geo_ptr = reinterpret_cast<Fgeomdesc_attr *>(sas_geomdesc(INSTANCE, a2, a3, a4, 0));
    const Geo_type type = static_cast<Geo_type>(a2);
    // Just these three face kinds are recorded; with another value geo_type keeps what it held
    // before.
    if (type == PLAN_FACE || type == BSPL_FACE || type == BZIE_FACE)
      r->geo_type = type;
    // The mate shares the descriptor just made instead of getting a second one, which brings the
    // count to the 2 that MAKE_GEO_FACE looks for.
    if (Face_attrib *mate = sas_face_repeat_target(r))
      sas_face(CPY_F_GEOTYPE, sas_a(mate), sas_a(r), 0, 0);
    return rec(r);
  }
  case CPY_F_GEOTYPE: {
    // A null source leaves this record's geometry as it is, but the request is still passed on to
    // the mate.
    if (const Face_attrib *src = sas_p<const Face_attrib>(a2))
      copy_geometry<Face_attrib, Fgeomdesc_attr>(r, src);
    // a2 goes on unchanged, so the mate copies from the same source and not from this record.
    if (Face_attrib *mate = sas_face_repeat_target(r))
      sas_face(CPY_F_GEOTYPE, sas_a(mate), a2, 0, 0);
    return rec(r);
  }
  case GET_F_GEOTYPE:
    return sas_r(r->geo_type);
  case SET_FACE_BOX: {
    // Four floats in the order u min, u max, v min, v max: {0, 1, 2, 5} sets u from 0 to 1 and v
    // from 2 to 5. The mate is given the same array.
    const float *box = sas_p<const float>(a2);
    r->u_min = box[0];
    r->u_max = box[1];
    r->v_min = box[2];
    r->v_max = box[3];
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
  case SET_ZAROBJ:
    r->zar_obj = static_cast<long>(a2);
    return rec(r);
  case GET_ZAROBJ:
    return sas_r(r->zar_obj);
  case SET_CRK_SURF:
  case CLR_CRK_SURF:
  case TST_CRK_SURF:
  case SET_STEPSIZE:
  case GET_STEPSIZE: {
    // These requests belong to the descriptor and are handed down with a2. Only the answer to
    // TST_CRK_SURF goes back to the caller; the others return the face record.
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
    r->e_ptr = sas_p<Edge>(a1);
    return rec(r);
  }
  Edge_attrib *r = sas_p<Edge_attrib>(a1);
  switch (msg) {
  case DELETE:
    if (!r)
      return nullptr;
    // Same order as for a face: the descriptor reference, then the level, then the record that
    // held both.
    release_geometry(r);
    release_level(r->data, r->sub_type, sas_geo_edge);
    att_free(rec(r));
    return rec(r);
  case CTXT_FREE:
    sas_desc_to_mark(r->e_ptr, EDGE);
    if (r->crk_mate)
      sas_desc_to_mark(r->crk_mate, EDGE);
    if (r->geo_ptr)
      sas_block_to_mark(r->geo_ptr);
    if (r->data)
      sas_block_to_mark(r->data);
    return rec(r);
  case CTXT_FULL:
    sas_mark_to_desc(r->e_ptr, EDGE);
    if (r->crk_mate)
      sas_mark_to_desc(r->crk_mate, EDGE);
    if (r->geo_ptr)
      sas_mark_to_block(r->geo_ptr);
    if (r->data)
      sas_mark_to_block(r->data);
    return rec(r);
  case SET_FRAC_CODE:
    r->frac_code = static_cast<int32_t>(a2);
    return rec(r);
  case GET_FRAC_CODE:
    return sas_r(r->frac_code);
  case SET_CRK_MATE: {
    r->crk_mate = sas_p<Edge>(a2);
    // The target is looked up after the new mate is stored. The mate is given a level or a
    // descriptor only where this edge has one and the mate has none.
    if (Edge_attrib *mate = sas_edge_repeat_target(r)) {
      if (r->data && !mate->data && r->sub_type == GEO_EDGE)
        sas_edge(MAKE_GEO_EDGE, sas_a(mate), 0, 0, 0);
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
  case SET_MATE:
    r->crk_mate = sas_p<Edge>(a2);
    return rec(r);
  case SET_REVFUNC:
    reinstall_reverse(r->geo_ptr);
    return rec(r);
  case SET_ZAROBJ:
    r->zar_obj = static_cast<long>(a2);
    return rec(r);
  case GET_ZAROBJ:
    return sas_r(r->zar_obj);
  case MAKE_GEO_EDGE: {
    // Replaces the level here and then on the mate, so both sides start again with fresh records
    // of their own.
    release_level(r->data, r->sub_type, sas_geo_edge);
    r->data = sas_geo_edge(INSTANCE, 0, 0, 0, 0);
    r->sub_type = GEO_EDGE;
    char *made = r->data;
    if (Edge_attrib *mate = sas_edge_repeat_target(r))
      sas_edge(MAKE_GEO_EDGE, sas_a(mate), 0, 0, 0);
    return made;
  }
  case SET_BDRY_EDGE: {
    // a2 is the generic record of the face the edge bounds, and its descriptor is what the edge's
    // descriptor is made from; a3 is passed through. The face must therefore have its geometry
    // before its boundary edges are set.
    const Face_attrib *face = sas_p<const Face_attrib>(a2);
    release_geometry(r);
    r->geo_ptr = reinterpret_cast<Egeomdesc_attr *>(
        sas_geomdesc(INST_BDRY_EDGE, sas_a(face->geo_ptr), a3, 0, 0));
    // The kind of edge follows from the kind of face: a PLAN_FACE gives a LINE_EDGE, while
    // BSPL_FACE and BZIE_FACE both give a BSPL_EDGE.
    if (face->geo_type == PLAN_FACE)
      r->geo_type = LINE_EDGE;
    else if (face->geo_type == BSPL_FACE || face->geo_type == BZIE_FACE)
      r->geo_type = BSPL_EDGE;
    if (Edge_attrib *mate = sas_edge_repeat_target(r))
      sas_edge(CPY_E_GEOTYPE, sas_a(mate), sas_a(r), 0, 0);
    return rec(r);
  }
  case SET_E_GEOTYPE: {
    release_geometry(r);
    r->geo_ptr = reinterpret_cast<Egeomdesc_attr *>(sas_geomdesc(INSTANCE, a2, a3, 0, 0));
    const Geo_type type = static_cast<Geo_type>(a2);
    // Only the two edge kinds are recorded; any other value leaves geo_type as it was.
    if (type == LINE_EDGE || type == BSPL_EDGE)
      r->geo_type = type;
    if (Edge_attrib *mate = sas_edge_repeat_target(r))
      sas_edge(CPY_E_GEOTYPE, sas_a(mate), sas_a(r), 0, 0);
    return rec(r);
  }
  case CPY_E_GEOTYPE: {
    if (const Edge_attrib *src = sas_p<const Edge_attrib>(a2))
      copy_geometry<Edge_attrib, Egeomdesc_attr>(r, src);
    // The mate copies from the original source a2, which may be null; it then keeps its geometry.
    if (Edge_attrib *mate = sas_edge_repeat_target(r))
      sas_edge(CPY_E_GEOTYPE, sas_a(mate), a2, 0, 0);
    return rec(r);
  }
  case GET_E_GEOTYPE:
    return sas_r(r->geo_type);
  case GET_E_GEOMDESC:
    return rec(r->geo_ptr);
  case SET_STEPSIZE:
  case GET_STEPSIZE:
    // The descriptor's return value is dropped, so both requests answer with the edge record.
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
    return rec(r);
  }
  Vertex_attrib *r = sas_p<Vertex_attrib>(a1);
  switch (msg) {
  case DELETE:
    if (!r)
      return nullptr;
    // A vertex holds no geometry descriptor, so there is just the level to release before the
    // record.
    release_level(r->data, r->sub_type, sas_geo_vertex);
    att_free(rec(r));
    return rec(r);
  case CTXT_FREE:
    sas_desc_to_mark(r->v_ptr, VERTEX);
    if (r->crk_mate)
      sas_desc_to_mark(r->crk_mate, VERTEX);
    if (r->data)
      sas_block_to_mark(r->data);
    return rec(r);
  case CTXT_FULL:
    sas_mark_to_desc(r->v_ptr, VERTEX);
    if (r->crk_mate)
      sas_mark_to_desc(r->crk_mate, VERTEX);
    if (r->data)
      sas_mark_to_block(r->data);
    return rec(r);
  case SET_FRAC_CODE:
    r->frac_code = static_cast<int32_t>(a2);
    return rec(r);
  case GET_FRAC_CODE:
    return sas_r(r->frac_code);
  case SET_CRK_MATE: {
    r->crk_mate = sas_p<Vertex>(a2);
    // With no descriptor to share, the mate needs at most a fresh geometry level, and only if it
    // has none.
    Vertex_attrib *mate = sas_vertex_repeat_target(r);
    if (mate && r->data && !mate->data && r->sub_type == GEO_VERT)
      sas_vertex(MAKE_GEO_VERTEX, sas_a(mate), 0, 0, 0);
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
  case SET_MATE:
    r->crk_mate = sas_p<Vertex>(a2);
    return rec(r);
  case SET_ZAROBJ:
    r->zar_obj = static_cast<long>(a2);
    return rec(r);
  case GET_ZAROBJ:
    return sas_r(r->zar_obj);
  case GET_SUB_TYPE:
    return sas_r(r->sub_type);
  case MAKE_GEO_VERTEX: {
    release_level(r->data, r->sub_type, sas_geo_vertex);
    r->data = sas_geo_vertex(INSTANCE, 0, 0, 0, 0);
    r->sub_type = GEO_VERT;
    char *made = r->data;
    if (Vertex_attrib *mate = sas_vertex_repeat_target(r))
      sas_vertex(MAKE_GEO_VERTEX, sas_a(mate), 0, 0, 0);
    return made;
  }
  case SET_XYZ: {
    // Three floats in the order x, y, z. The coordinates are stored on this vertex alone; the mate
    // is not updated.
    const float *p = sas_p<const float>(a2);
    r->x_coord = p[0];
    r->y_coord = p[1];
    r->z_coord = p[2];
    return rec(r);
  }
  case GET_XYZ: {
    float *p = sas_p<float>(a2);
    p[0] = r->x_coord;
    p[1] = r->y_coord;
    p[2] = r->z_coord;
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
  // What a1 is depends on the message: the record for DELETE, SET_UV and GET_UV, but the modeler's
  // vertex use for CPY_VU_ATTR and CPY_TO_NEW_INST. INSTANCE does not read it.
  switch (msg) {
  case INSTANCE:
    return rec(sas_new_record<Vertexuse_attrib>(VERTEXUSE_ATTR));
  case DELETE:
    if (a1)
      att_free(sas_p<char>(a1));
    return sas_p<char>(a1);
  case SET_UV: {
    Vertexuse_attrib *r = sas_p<Vertexuse_attrib>(a1);
    const float *uv = sas_p<const float>(a2);
    r->u_coord = uv[0];
    r->v_coord = uv[1];
    return rec(r);
  }
  case GET_UV: {
    const Vertexuse_attrib *r = sas_p<const Vertexuse_attrib>(a1);
    float *uv = sas_p<float>(a2);
    uv[0] = r->u_coord;
    uv[1] = r->v_coord;
    return rec(r);
  }
  case CPY_VU_ATTR: {
    // The source's reference is taken first: a use copied from itself, or from a use that
    // shares its record, must not lose the record on the way.
    Vertexuse *use = sas_p<Vertexuse>(a1);
    const Vertexuse *src = sas_p<const Vertexuse>(a2);
    Attr_ptr shared = src->a_ptr;
    if (shared)
      att_inc_ref(shared);
    if (use->a_ptr)
      att_free(use->a_ptr);
    use->a_ptr = shared;
    return shared;
  }
  case CPY_TO_NEW_INST: {
    // Gives the use a record of its own. If two uses share one record, with a count of 2, this use
    // gets a copy and the other keeps the old record with a count of 1, so a later SET_UV on the
    // copy does not move the other use.
    Vertexuse *use = sas_p<Vertexuse>(a1);
    Vertexuse_attrib *fresh = sas_new_record<Vertexuse_attrib>(VERTEXUSE_ATTR);
    // A use without a record simply receives the new one. Otherwise the values are read before the
    // reference is given up, since that may free the old record.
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

// ---- Edge uses (no record is made) ----

char *
sas_edgeuse(Sas_message msg, Sas_arg a1, Sas_arg, Sas_arg, Sas_arg)
{
  switch (msg) {
  // Both requests hand a1 back unchanged, so callers can treat edge uses like the other entities
  // although nothing is allocated or freed.
  case INSTANCE:
  case DELETE:
    return sas_p<char>(a1);
  default:
    sas_invalid_message("sas_edgeuse");
  }
}
