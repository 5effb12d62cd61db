// The modeler's geometry-level records of models, regions, faces, edges and vertices. Requests
// other than INSTANCE, DELETE, CTXT_FREE and CTXT_FULL take the entity's generic record and
// work on its `data`; what a handler does not answer goes to the base handler sas_geo.

#include "Att/att_mm.h"
#include "Sas/sas_int.h"

#include <cstdio>
#include <cstring>

namespace {

// Builds the geometry-level records and answers requests that read or change them. INSTANCE
// returns a new level record, and the CTXT requests work on such a record directly, while the
// other requests answered here start from the generic record and reach its `data` through
// level_of. Changes to an entity's own handle and to the split data of edges and vertices are
// repeated on the crack mate, with handles translated to the mate's side; the other values are
// stored on the one record. Messages without a case go on to sas_geo with their arguments
// unchanged.
char *
rec(const void *p)
{
  return const_cast<char *>(static_cast<const char *>(p));
}

// The generic record that holds each kind of geometry-level record.
template <class G> struct GenericOf;
// level_of finds the generic type through these specializations. The primary template has no body,
// so a level type without an entry here fails to compile.
template <> struct GenericOf<Geomodel_attr> {
  using type = Model_attrib;
};
template <> struct GenericOf<Georegion_attr> {
  using type = Region_attrib;
};
template <> struct GenericOf<Geoface_attr> {
  using type = Face_attrib;
};
template <> struct GenericOf<Geoedge_attr> {
  using type = Edge_attrib;
};
template <> struct GenericOf<Geovert_attr> {
  using type = Vertex_attrib;
};

// The generic record must already have a geometry level: `data` is followed without a null test.
// It is a plain char pointer, so G has to match the entity kind; nothing checks that at run time.
template <class G>
G *
level_of(Sas_arg generic)
{
  return reinterpret_cast<G *>(sas_p<typename GenericOf<G>::type>(generic)->data);
}

// The length comes from the array field itself, so the caller must supply at least N floats;
// resizing the field changes what callers have to pass.
template <size_t N>
void
copy_in(float (&dst)[N], Sas_arg src)
{
  memcpy(dst, sas_p<const float>(src), sizeof dst);
}

// The reverse of copy_in: the caller's buffer needs room for as many floats as the field holds.
template <size_t N>
void
copy_out(const float (&src)[N], Sas_arg dst)
{
  memcpy(sas_p<float>(dst), src, sizeof src);
}

// The geometry-level record of a generic record's crack mate, when the request is repeated
// there (main side with a mate that has a geometry-level record).
Face_attrib *
face_mate(Sas_arg generic)
{
  return sas_level_target(sas_face_repeat_target(sas_p<Face_attrib>(generic)));
}
Edge_attrib *
edge_mate(Sas_arg generic)
{
  return sas_level_target(sas_edge_repeat_target(sas_p<Edge_attrib>(generic)));
}
Vertex_attrib *
vertex_mate(Sas_arg generic)
{
  return sas_level_target(sas_vertex_repeat_target(sas_p<Vertex_attrib>(generic)));
}

// Translates a face handle to its counterpart, so that the mate's record refers to faces on its
// own side and not to those of the main side.
Sas_arg
mate_face(Sas_arg face)
{
  return sas_mate_of(FACE, face);
}
Sas_arg
mate_edge(Sas_arg edge)
{
  return sas_mate_of(EDGE, edge);
}

} // namespace

char *
sas_geo_model(Sas_message msg, Sas_arg a1, Sas_arg a2, Sas_arg a3, Sas_arg a4)
{
  switch (msg) {
  case INSTANCE: {
    Geomodel_attr *g = sas_new_record<Geomodel_attr>(GEO_MODEL_ATTR);
    // Both names start as "none", so GET_GMODEL_BCS has text to return before SET_GMODEL_BCS has
    // been called.
    strcpy(g->fem_conn, "none");
    strcpy(g->fem_stress, "none");
    return rec(g);
  }
  case SET_GMODEL_BOX: {
    Geomodel_attr *g = level_of<Geomodel_attr>(a1);
    // Copies six floats starting at x_min, which needs the six box fields to stay adjacent and in
    // the order the caller uses.
    memcpy(&g->x_min, sas_p<const float>(a2), 6 * sizeof(float));
    return rec(g);
  }
  case GET_GMODEL_BOX: {
    Geomodel_attr *g = level_of<Geomodel_attr>(a1);
    memcpy(sas_p<float>(a2), &g->x_min, 6 * sizeof(float));
    return rec(g);
  }
  case SET_GMODEL_BCS: {
    Geomodel_attr *g = level_of<Geomodel_attr>(a1);
    const sasModelBCs *bcs = sas_p<const sasModelBCs>(a2);
    g->bc_flag = bcs->bc_flag;
    // snprintf cuts a name too long for the field and still ends it with a null; a plain copy
    // could run past the array.
    snprintf(g->fem_conn, sizeof g->fem_conn, "%s", bcs->fem_conn);
    snprintf(g->fem_stress, sizeof g->fem_stress, "%s", bcs->fem_stress);
    return rec(g);
  }
  case GET_GMODEL_BCS: {
    Geomodel_attr *g = level_of<Geomodel_attr>(a1);
    sasModelBCs *bcs = sas_p<sasModelBCs>(a2);
    bcs->bc_flag = g->bc_flag;
    // Here the limit is the size of the caller's field, so the two structures may have different
    // lengths.
    snprintf(bcs->fem_conn, sizeof bcs->fem_conn, "%s", g->fem_conn);
    snprintf(bcs->fem_stress, sizeof bcs->fem_stress, "%s", g->fem_stress);
    return rec(g);
  }
  default:
    return sas_geo(msg, a1, a2, a3, a4);
  }
}

char *
sas_geo_region(Sas_message msg, Sas_arg a1, Sas_arg a2, Sas_arg a3, Sas_arg a4)
{
  switch (msg) {
  case INSTANCE:
    return rec(sas_new_record<Georegion_attr>(GEO_REGION_ATTR));
  case CTXT_FREE:
    // For the two CTXT requests a1 is the level record itself, so level_of must not be used on it.
    sas_desc_to_mark(sas_p<Georegion_attr>(a1)->dr_ptr, REGION);
    return sas_p<char>(a1);
  case CTXT_FULL:
    sas_mark_to_desc(sas_p<Georegion_attr>(a1)->dr_ptr, REGION);
    return sas_p<char>(a1);
  default:
    break;
  }
  // Anything not answered below must leave before level_of. DELETE, for example, comes with the
  // level record in a1, and level_of would read that as a generic record.
  if (msg != SET_G_D_PTR && msg != GET_G_D_PTR && msg != SET_MATNUM && msg != GET_MATNUM &&
      msg != SET_ESNUM && msg != GET_ESNUM && msg != SET_IVNUM && msg != GET_IVNUM)
    return sas_geo(msg, a1, a2, a3, a4);
  Georegion_attr *g = level_of<Georegion_attr>(a1);
  switch (msg) {
  case SET_G_D_PTR:
    g->dr_ptr = sas_p<Region>(a2);
    return rec(g);
  case GET_G_D_PTR:
    return rec(g->dr_ptr);
  case SET_MATNUM:
    g->mat_num = static_cast<int32_t>(a2);
    return rec(g);
  case GET_MATNUM:
    return sas_r(g->mat_num);
  case SET_ESNUM:
    g->es_num = static_cast<int32_t>(a2);
    return rec(g);
  case GET_ESNUM:
    return sas_r(g->es_num);
  case SET_IVNUM:
    g->iv_num = static_cast<int32_t>(a2);
    return rec(g);
  // The filter above lets eight messages through and seven have a case, so this default is
  // GET_IVNUM. A message added to the filter needs its own case or it would answer with iv_num.
  default:
    return sas_r(g->iv_num);
  }
}

char *
sas_geo_face(Sas_message msg, Sas_arg a1, Sas_arg a2, Sas_arg a3, Sas_arg a4)
{
  switch (msg) {
  case INSTANCE: {
    Geoface_attr *g = sas_new_record<Geoface_attr>(GEO_FACE_ATTR);
    // GET_CRKNUM answers -1 until SET_CRKNUM stores another number.
    g->crk_num = -1;
    return rec(g);
  }
  case CTXT_FREE:
    sas_desc_to_mark(sas_p<Geoface_attr>(a1)->df_ptr, FACE);
    return sas_p<char>(a1);
  case CTXT_FULL:
    sas_mark_to_desc(sas_p<Geoface_attr>(a1)->df_ptr, FACE);
    return sas_p<char>(a1);
  case SET_G_D_PTR: {
    Geoface_attr *g = level_of<Geoface_attr>(a1);
    g->df_ptr = sas_p<Face>(a2);
    // The mate's record receives the mate of the face given, not the same handle. The nested call
    // does the same again if the mate has a target of its own.
    if (Face_attrib *mate = face_mate(a1))
      sas_geo_face(SET_G_D_PTR, sas_a(mate), mate_face(a2), 0, 0);
    return rec(g);
  }
  case GET_G_D_PTR:
    return rec(level_of<Geoface_attr>(a1)->df_ptr);
  case SET_UNIF_VAL:
    copy_in(level_of<Geoface_attr>(a1)->unif_val, a2);
    return rec(level_of<Geoface_attr>(a1));
  case GET_UNIF_VAL:
    copy_out(level_of<Geoface_attr>(a1)->unif_val, a2);
    return rec(level_of<Geoface_attr>(a1));
  case SET_ROTANG:
    // The angle travels by address in both directions: a2 points to a float, unlike the integer
    // requests below, where a2 is the value.
    level_of<Geoface_attr>(a1)->rot_ang = *sas_p<const float>(a2);
    return rec(level_of<Geoface_attr>(a1));
  case GET_ROTANG:
    *sas_p<float>(a2) = level_of<Geoface_attr>(a1)->rot_ang;
    return rec(level_of<Geoface_attr>(a1));
  default:
    break;
  }
  // Ties a set message and a get message to the integer member they work on, so one loop serves
  // all such fields.
  struct Field {
    Sas_message set, get;
    int32_t Geoface_attr::*field;
  };
  // A further int32_t field needs only a row here. bdry_cond cannot be a row, because its enum
  // type does not fit the member pointer, and is handled after the loop.
  static constexpr Field kInts[] = {{SET_MATNUM, GET_MATNUM, &Geoface_attr::mat_num},
                                    {SET_GPNUM, GET_GPNUM, &Geoface_attr::gp_num},
                                    {SET_ESNUM, GET_ESNUM, &Geoface_attr::es_num},
                                    {SET_GVNUM, GET_GVNUM, &Geoface_attr::gv_num},
                                    {SET_IVNUM, GET_IVNUM, &Geoface_attr::iv_num},
                                    {SET_CRKNUM, GET_CRKNUM, &Geoface_attr::crk_num}};
  // SET_ESNUM with 7, for example, passes the first two rows, matches the third and stores 7 in
  // es_num; GET_ESNUM stops at the same row and returns 7. A message in no row falls through to
  // the tests below.
  for (const Field &f : kInts) {
    if (msg == f.set) {
      Geoface_attr *g = level_of<Geoface_attr>(a1);
      g->*f.field = static_cast<int32_t>(a2);
      return rec(g);
    }
    if (msg == f.get)
      return sas_r(level_of<Geoface_attr>(a1)->*f.field);
  }
  if (msg == SET_BDRY_COND) {
    Geoface_attr *g = level_of<Geoface_attr>(a1);
    g->bdry_cond = static_cast<sasFaceBdryCond>(a2);
    return rec(g);
  }
  if (msg == GET_BDRY_COND)
    return sas_r(level_of<Geoface_attr>(a1)->bdry_cond);
  return sas_geo(msg, a1, a2, a3, a4);
}

char *
sas_geo_edge(Sas_message msg, Sas_arg a1, Sas_arg a2, Sas_arg a3, Sas_arg a4)
{
  switch (msg) {
  case INSTANCE: {
    Geoedge_attr *g = sas_new_record<Geoedge_attr>(GEO_EDGE_ATTR);
    // As for faces, -1 is what GET_CRKNUM gives before a number is set.
    g->crk_num = -1;
    return rec(g);
  }
  case CTXT_FREE:
  case CTXT_FULL: {
    Geoedge_attr *g = sas_p<Geoedge_attr>(a1);
    // One body serves both directions, so the fields turned into marks and those turned back
    // cannot drift apart.
    const bool to_mark = msg == CTXT_FREE;
    // Takes the pointer by reference because the conversion rewrites the field in place.
    auto face = [to_mark](Face *&f) {
      if (to_mark)
        sas_desc_to_mark(f, FACE);
      else
        sas_mark_to_desc(f, FACE);
    };
    if (to_mark)
      sas_desc_to_mark(g->de_ptr, EDGE);
    else
      sas_mark_to_desc(g->de_ptr, EDGE);
    // gf0_ptr and gf1_ptr are converted only while split_flag is set. The flag itself is not
    // changed by the conversion, so the way back takes the same branch.
    if (g->split_flag) {
      if (g->gf0_ptr)
        face(g->gf0_ptr);
      if (g->gf1_ptr)
        face(g->gf1_ptr);
    }
    if (g->nf_ptr)
      face(g->nf_ptr);
    return rec(g);
  }
  case SET_G_D_PTR: {
    Geoedge_attr *g = level_of<Geoedge_attr>(a1);
    g->de_ptr = sas_p<Edge>(a2);
    // The mate's level gets the counterpart of the edge, found through sas_mate_of.
    if (Edge_attrib *mate = edge_mate(a1))
      sas_geo_edge(SET_G_D_PTR, sas_a(mate), mate_edge(a2), 0, 0);
    return rec(g);
  }
  case GET_G_D_PTR:
    return rec(level_of<Geoedge_attr>(a1)->de_ptr);
  case SET_SPLIT_GE: {
    Geoedge_attr *g = level_of<Geoedge_attr>(a1);
    // The flag and both faces are set together, since the CTXT requests look at the faces only
    // when the flag is set.
    g->split_flag = 1;
    g->gf0_ptr = sas_p<Face>(a2);
    g->gf1_ptr = sas_p<Face>(a3);
    // Both faces are translated and keep their order, so gf0 on the mate is the counterpart of gf0
    // here.
    if (Edge_attrib *mate = edge_mate(a1))
      sas_geo_edge(SET_SPLIT_GE, sas_a(mate), mate_face(a2), mate_face(a3), 0);
    return rec(g);
  }
  case CLR_SPLIT_GE: {
    Geoedge_attr *g = level_of<Geoedge_attr>(a1);
    g->split_flag = 0;
    // The handles are cleared with the flag, so GET_GE_GF0 and GET_GE_GF1 answer null afterwards.
    g->gf0_ptr = g->gf1_ptr = nullptr;
    if (Edge_attrib *mate = edge_mate(a1))
      sas_geo_edge(CLR_SPLIT_GE, sas_a(mate), 0, 0, 0);
    return rec(g);
  }
  case TST_SPLIT_GE:
    return sas_r(level_of<Geoedge_attr>(a1)->split_flag);
  case SET_GE_GF0:
  case SET_GE_GF1: {
    // Replaces one of the two faces and leaves split_flag alone. Passing msg on makes the mate
    // change the same one.
    Geoedge_attr *g = level_of<Geoedge_attr>(a1);
    (msg == SET_GE_GF0 ? g->gf0_ptr : g->gf1_ptr) = sas_p<Face>(a2);
    if (Edge_attrib *mate = edge_mate(a1))
      sas_geo_edge(msg, sas_a(mate), mate_face(a2), 0, 0);
    return rec(g);
  }
  case GET_GE_GF0:
    return rec(level_of<Geoedge_attr>(a1)->gf0_ptr);
  case GET_GE_GF1:
    return rec(level_of<Geoedge_attr>(a1)->gf1_ptr);
  case SET_BDRY_COND: {
    Geoedge_attr *g = level_of<Geoedge_attr>(a1);
    g->bdry_cond = static_cast<sasEdgeBdryCond>(a2);
    return rec(g);
  }
  case GET_BDRY_COND:
    return sas_r(level_of<Geoedge_attr>(a1)->bdry_cond);
  case SET_UNIF_VAL:
    copy_in(level_of<Geoedge_attr>(a1)->unif_val, a2);
    return rec(level_of<Geoedge_attr>(a1));
  case GET_UNIF_VAL:
    copy_out(level_of<Geoedge_attr>(a1)->unif_val, a2);
    return rec(level_of<Geoedge_attr>(a1));
  case SET_GE_NF:
    // Stored on this edge alone, without a call for the mate.
    level_of<Geoedge_attr>(a1)->nf_ptr = sas_p<Face>(a2);
    return rec(level_of<Geoedge_attr>(a1));
  case GET_GE_NF:
    return rec(level_of<Geoedge_attr>(a1)->nf_ptr);
  case SET_GVNUM:
    level_of<Geoedge_attr>(a1)->gv_num = static_cast<int32_t>(a2);
    return rec(level_of<Geoedge_attr>(a1));
  case GET_GVNUM:
    return sas_r(level_of<Geoedge_attr>(a1)->gv_num);
  case SET_CRKNUM:
    level_of<Geoedge_attr>(a1)->crk_num = static_cast<int32_t>(a2);
    return rec(level_of<Geoedge_attr>(a1));
  case GET_CRKNUM:
    return sas_r(level_of<Geoedge_attr>(a1)->crk_num);
  default:
    return sas_geo(msg, a1, a2, a3, a4);
  }
}

char *
sas_geo_vertex(Sas_message msg, Sas_arg a1, Sas_arg a2, Sas_arg a3, Sas_arg a4)
{
  switch (msg) {
  case INSTANCE:
    return rec(sas_new_record<Geovert_attr>(GEO_VERT_ATTR));
  case CTXT_FREE:
  case CTXT_FULL: {
    Geovert_attr *g = sas_p<Geovert_attr>(a1);
    const bool to_mark = msg == CTXT_FREE;
    // Converts an edge handle in place, in the direction fixed by to_mark.
    auto edge = [to_mark](Edge *&e) {
      if (to_mark)
        sas_desc_to_mark(e, EDGE);
      else
        sas_mark_to_desc(e, EDGE);
    };
    if (to_mark)
      sas_desc_to_mark(g->dv_ptr, VERTEX);
    else
      sas_mark_to_desc(g->dv_ptr, VERTEX);
    // The edge handles take part only when the vertex is split; otherwise the vertex handle is the
    // one field converted.
    if (g->split_flag) {
      edge(g->ge0_ptr);
      edge(g->ge1_ptr);
    }
    return rec(g);
  }
  case SET_G_D_PTR: {
    Geovert_attr *g = level_of<Geovert_attr>(a1);
    g->dv_ptr = sas_p<Vertex>(a2);
    // The mate's level is given the counterpart vertex, so each side refers to its own object.
    if (Vertex_attrib *mate = vertex_mate(a1))
      sas_geo_vertex(SET_G_D_PTR, sas_a(mate), sas_mate_of(VERTEX, a2), 0, 0);
    return rec(g);
  }
  case GET_G_D_PTR:
    return rec(level_of<Geovert_attr>(a1)->dv_ptr);
  case SET_SPLIT_GV: {
    Geovert_attr *g = level_of<Geovert_attr>(a1);
    // Sets the flag with both edges; the mate gets the counterparts of the edges in the same
    // order.
    g->split_flag = 1;
    g->ge0_ptr = sas_p<Edge>(a2);
    g->ge1_ptr = sas_p<Edge>(a3);
    if (Vertex_attrib *mate = vertex_mate(a1))
      sas_geo_vertex(SET_SPLIT_GV, sas_a(mate), mate_edge(a2), mate_edge(a3), 0);
    return rec(g);
  }
  case CLR_SPLIT_GV: {
    Geovert_attr *g = level_of<Geovert_attr>(a1);
    g->split_flag = 0;
    // Clearing the edges with the flag leaves no handle of the former split behind, here or on the
    // mate.
    g->ge0_ptr = g->ge1_ptr = nullptr;
    if (Vertex_attrib *mate = vertex_mate(a1))
      sas_geo_vertex(CLR_SPLIT_GV, sas_a(mate), 0, 0, 0);
    return rec(g);
  }
  case TST_SPLIT_GV:
    return sas_r(level_of<Geovert_attr>(a1)->split_flag);
  case SET_GV_GE0:
  case SET_GV_GE1: {
    // As with the faces of a split edge, one handle is exchanged, split_flag stays, and the mate
    // repeats the same message with its own edge.
    Geovert_attr *g = level_of<Geovert_attr>(a1);
    (msg == SET_GV_GE0 ? g->ge0_ptr : g->ge1_ptr) = sas_p<Edge>(a2);
    if (Vertex_attrib *mate = vertex_mate(a1))
      sas_geo_vertex(msg, sas_a(mate), mate_edge(a2), 0, 0);
    return rec(g);
  }
  case GET_GV_GE0:
    return rec(level_of<Geovert_attr>(a1)->ge0_ptr);
  case GET_GV_GE1:
    return rec(level_of<Geovert_attr>(a1)->ge1_ptr);
  case SET_BDRY_COND: {
    Geovert_attr *g = level_of<Geovert_attr>(a1);
    g->bdry_cond = static_cast<sasVtBdryCond>(a2);
    return rec(g);
  }
  case GET_BDRY_COND:
    return sas_r(level_of<Geovert_attr>(a1)->bdry_cond);
  case SET_UNIF_VAL:
    copy_in(level_of<Geovert_attr>(a1)->unif_val, a2);
    return rec(level_of<Geovert_attr>(a1));
  case GET_UNIF_VAL:
    copy_out(level_of<Geovert_attr>(a1)->unif_val, a2);
    return rec(level_of<Geovert_attr>(a1));
  case SET_EULER_ANG:
    // The angles are copied as a whole array, the length taken from the field; the mate's record
    // is not touched.
    copy_in(level_of<Geovert_attr>(a1)->euler_ang, a2);
    return rec(level_of<Geovert_attr>(a1));
  case GET_EULER_ANG:
    copy_out(level_of<Geovert_attr>(a1)->euler_ang, a2);
    return rec(level_of<Geovert_attr>(a1));
  default:
    return sas_geo(msg, a1, a2, a3, a4);
  }
}
