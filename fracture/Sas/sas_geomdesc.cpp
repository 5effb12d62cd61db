// Geometry descriptors of faces and edges: making them from points, sharing and releasing
// them, their boundary-edge descriptors, the crack-surface and step-size requests, the
// conversion of their pointers for the model file, and the cursor over the face ring.

#include "Sas/sas_geomdesc.h"

#include "Att/att_mm.h"
#include "Red/red_gensurf.h"
#include "Sas/sas_int.h"
#include "Spl/spl_defs.h"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

char *
rec(const void *p)
{
  return const_cast<char *>(static_cast<const char *>(p));
}

using Pts3 = float (*)[3];

// Views a block of GeoPoint as rows of three floats for the spline routines, which holds only
// while GeoPoint is exactly three packed floats.
Pts3
pts3(void *p)
{
  return reinterpret_cast<Pts3>(p);
}

// A zeroed array block of count elements, or null when the size does not fit a block.
template <class T>
T *
new_array(int64_t count)
{
  // The size is worked out in 64 bits and checked before it is narrowed to the int that att_alloc
  // takes. With 4-byte floats, 536870912 elements need 2147483648 bytes, one more than INT_MAX,
  // and give null.
  const int64_t bytes = count * static_cast<int64_t>(sizeof(T));
  if (count < 1 || bytes > INT_MAX)
    return nullptr;
  return reinterpret_cast<T *>(att_alloc(GENERIC_ATTR, static_cast<int>(bytes)));
}

// Accepts null, so the makers below can hand over a partly allocated set without testing each
// block.
template <class T>
void
release(T *block)
{
  if (block)
    att_free(reinterpret_cast<char *>(block));
}

template <class T>
void
inc_ref(T *block)
{
  if (block)
    att_inc_ref(reinterpret_cast<char *>(block));
}

bool
is_face_kind(int type)
{
  return type == PLAN_FACE || type == BSPL_FACE || type == BZIE_FACE;
}

bool
is_edge_kind(int type)
{
  return type == LINE_EDGE || type == BSPL_EDGE;
}

// Face and edge descriptors both begin with their Geo_type.
Geo_type
kind_of(const void *desc)
{
  Geo_type type;
  memcpy(&type, desc, sizeof type);
  return type;
}

// ---- The face ring ----

void
ring_insert(Fgeomdesc_attr *d)
{
  // The new descriptor goes in front of the old head, so next leads to older ones and the head's
  // last is the oldest. After inserting A, B and C the head is C, its next is B, B's next is A,
  // and A leads back to C.
  Fgeomdesc_attr *head = sas_surf_st.surf_head;
  if (!head || !head->last) {
    d->next = d->last = d;
  } else {
    d->next = head;
    d->last = head->last;
    // The oldest member is reached through head->last, so this link must be set before head->last
    // is redirected to d.
    head->last->next = d;
    head->last = d;
  }
  sas_surf_st.surf_head = d;
}

void
ring_remove(Fgeomdesc_attr *d)
{
  // A sole member points to itself, and an unlinked one has null links; neither has neighbours to
  // join. If it was the head, a sole member leaves an empty ring.
  if (d->next == d || !d->next || !d->last) {
    if (sas_surf_st.surf_head == d)
      sas_surf_st.surf_head = d->next != d ? d->next : nullptr;
  } else {
    d->last->next = d->next;
    d->next->last = d->last;
    if (sas_surf_st.surf_head == d)
      sas_surf_st.surf_head = d->next;
  }
  // Nobody walks the ring while descriptors die; a cursor left on this one starts again at
  // the head rather than stand on freed memory.
  if (sas_surf_st.surf_curr == d)
    sas_surf_st.surf_curr = nullptr;
  d->next = d->last = nullptr;
}

// ---- Geometry blocks ----

GeoPoly *
make_plane(const Tplgy_pts *vts)
{
  if (!vts || !vts->points || vts->n_verts < 3)
    return nullptr;
  // The points are copied, so the descriptor does not depend on the caller's array. Allocating
  // them before the polygon means a refused size returns with nothing to release.
  GeoPoint *verts = new_array<GeoPoint>(vts->n_verts);
  if (!verts)
    return nullptr;
  GeoPoly *poly = reinterpret_cast<GeoPoly *>(att_alloc(PLAN_SURF_ATTR, sizeof(GeoPoly)));
  poly->n_verts = vts->n_verts;
  memcpy(verts, vts->points, static_cast<size_t>(vts->n_verts) * sizeof(GeoPoint));
  GeoGenPoly(&poly->n_verts, verts, poly);
  poly->verts = verts;
  return poly;
}

Spl_qua *
make_patch(Tplgy_pts *vts, Intrp_pts *pts)
{
  if (!pts || !pts->points || pts->n < 1 || pts->m < 1)
    return nullptr;
  // Working copies, because spl_get_qua_net takes the counts by address; the caller's record stays
  // unchanged, and n and m are set from the values after the call. For 4 by 3 points the blocks
  // hold 9 and 8 knots and 9 * 8 = 72 control points.
  int np = pts->n, mp = pts->m;
  float *u = new_array<float>(np + 5);
  float *v = new_array<float>(mp + 5);
  GeoPoint *coords = new_array<GeoPoint>(static_cast<int64_t>(np + 5) * (mp + 5));
  if (!u || !v || !coords) {
    release(u);
    release(v);
    release(coords);
    return nullptr;
  }
  spl_get_qua_net(&np, &mp, pts3(pts->points), u, v, pts3(coords));
  Spl_qua *qua = reinterpret_cast<Spl_qua *>(att_alloc(SPL_QUA_ATTR, sizeof(Spl_qua)));
  qua->bound_cond = FREE_END_NET;
  qua->n = np + 2;
  qua->m = mp + 2;
  qua->u = u;
  qua->v = v;
  qua->coords = coords;
  red_gen_bsplknotscaling(vts, pts, u, v, &qua->step_size_u, &qua->step_size_v);
  return qua;
}

Spl_tri *
make_triangle(const Intrp_pts *pts)
{
  if (!pts || !pts->points)
    return nullptr;
  // A cubic triangle has ten control points, whatever counts the point record carries. A block
  // this small cannot fail the size check.
  GeoPoint *coords = new_array<GeoPoint>(10);
  spl_get_tri_net(pts3(pts->points), pts3(coords));
  Spl_tri *tri = reinterpret_cast<Spl_tri *>(att_alloc(SPL_TRI_ATTR, sizeof(Spl_tri)));
  tri->coords = coords;
  tri->step_size = 1.0f / 3.0f;
  return tri;
}

// A curve block with room for the knots and control points; null when they do not fit.
Spl_crv *
new_curve(int64_t knots, int64_t points)
{
  // Only the two arrays are attached here; the callers still have to fill in the count and the
  // contents.
  float *u = new_array<float>(knots);
  GeoPoint *coords = new_array<GeoPoint>(points);
  if (!u || !coords) {
    release(u);
    release(coords);
    return nullptr;
  }
  Spl_crv *crv = reinterpret_cast<Spl_crv *>(att_alloc(SPL_CRV_ATTR, sizeof(Spl_crv)));
  crv->u = u;
  crv->coords = coords;
  return crv;
}

Spl_crv *
make_curve(const Intrp_pts *pts)
{
  if (!pts || !pts->points || pts->n < 1)
    return nullptr;
  int n = pts->n;
  // With 4 points this makes room for 9 knots and 7 control points, and n becomes 6. So n is the
  // highest control point index, and the blocks hold n + 3 knots and n + 1 points, the same
  // relation boundary_edge uses.
  Spl_crv *crv = new_curve(static_cast<int64_t>(n) + 5, static_cast<int64_t>(n) + 3);
  if (!crv)
    return nullptr;
  spl_get_crv_net(&n, pts3(pts->points), crv->u, pts3(crv->coords));
  crv->n = n + 2;
  crv->bound_cond = FREE_END_NET;
  crv->step_size = 1.0f;
  return crv;
}

void
free_face_data(Geo_type type, char *data)
{
  if (!data)
    return;
  // The inner arrays go first, since their only addresses are in the data block freed at the end.
  switch (type) {
  case PLAN_FACE:
    release(reinterpret_cast<GeoPoly *>(data)->verts);
    break;
  case BSPL_FACE: {
    Spl_qua *qua = reinterpret_cast<Spl_qua *>(data);
    release(qua->u);
    release(qua->v);
    release(qua->coords);
    break;
  }
  case BZIE_FACE:
    release(reinterpret_cast<Spl_tri *>(data)->coords);
    break;
  default:
    break;
  }
  att_free(data);
}

// ---- Requests ----

Fgeomdesc_attr *
new_face_desc(Geo_type type, char *data)
{
  Fgeomdesc_attr *d =
      reinterpret_cast<Fgeomdesc_attr *>(att_alloc(F_GEOM_DESC_ATTR, sizeof(Fgeomdesc_attr)));
  // The kind is set before sas_fdesc_install, which is given nothing but the descriptor to choose
  // a table by. The descriptor takes over data and starts with one holder, the caller; ring_insert
  // then makes it the head of the ring.
  d->geo_type = type;
  sas_fdesc_install(d);
  d->ref_cnt = 1;
  d->level = 0;
  d->crk_flag = 0;
  d->data = data;
  ring_insert(d);
  return d;
}

// Edge descriptors carry no count of their own and are not on the ring; sharing them works through
// block references, as copy_desc shows.
Egeomdesc_attr *
new_edge_desc(Geo_type type, char *data)
{
  Egeomdesc_attr *d =
      reinterpret_cast<Egeomdesc_attr *>(att_alloc(E_GEOM_DESC_ATTR, sizeof(Egeomdesc_attr)));
  d->geo_type = type;
  sas_edesc_install(d);
  d->data = data;
  return d;
}

char *
instance(Sas_arg type_arg, Intrp_pts *pts, Tplgy_pts *vts)
{
  // A plane is made from the vertices alone, a patch from both records, and a triangle or curve
  // from the interpolation points. If the data cannot be made, no descriptor is created, so the
  // ring gains no face without geometry. A straight edge is the one kind that has no data.
  const Geo_type type = static_cast<Geo_type>(type_arg);
  char *data = nullptr;
  switch (type) {
  case PLAN_FACE:
    data = rec(make_plane(vts));
    break;
  case BSPL_FACE:
    data = rec(make_patch(vts, pts));
    break;
  case BZIE_FACE:
    data = rec(make_triangle(pts));
    break;
  case LINE_EDGE:
    return rec(new_edge_desc(LINE_EDGE, nullptr));
  case BSPL_EDGE:
    data = rec(make_curve(pts));
    return data ? rec(new_edge_desc(BSPL_EDGE, data)) : nullptr;
  default:
    return nullptr;
  }
  return data ? rec(new_face_desc(type, data)) : nullptr;
}

char *
release_desc(char *desc)
{
  if (!desc)
    return nullptr;
  if (is_face_kind(kind_of(desc))) {
    Fgeomdesc_attr *d = reinterpret_cast<Fgeomdesc_attr *>(desc);
    // After one copy the count is 2: the first release lowers it to 1 and returns the descriptor,
    // the second reaches 0, takes it off the ring and frees it. A null answer for a face therefore
    // means it is gone.
    if (--d->ref_cnt > 0)
      return desc;
    ring_remove(d);
    free_face_data(d->geo_type, d->data);
    att_free(desc);
    return nullptr;
  }
  Egeomdesc_attr *d = reinterpret_cast<Egeomdesc_attr *>(desc);
  if (d->geo_type == BSPL_EDGE && d->data) {
    Spl_crv *crv = reinterpret_cast<Spl_crv *>(d->data);
    float *u = crv->u;
    GeoPoint *coords = crv->coords;
    release(u);
    release(coords);
    att_free(d->data);
  }
  att_free(desc);
  return nullptr;
}

char *
copy_desc(char *desc)
{
  if (!desc)
    return nullptr;
  // Nothing is duplicated: the caller gets the same descriptor back, and each copy needs its own
  // DELETE.
  if (is_face_kind(kind_of(desc))) {
    ++reinterpret_cast<Fgeomdesc_attr *>(desc)->ref_cnt;
    return desc;
  }
  Egeomdesc_attr *d = reinterpret_cast<Egeomdesc_attr *>(desc);
  // Releasing a curve edge calls att_free on four blocks: knots, control points, curve and
  // descriptor. A copy therefore adds a reference to each of the four; counting the descriptor
  // alone would let the first release take the curve from the remaining holder.
  att_inc_ref(desc);
  if (d->geo_type == BSPL_EDGE && d->data) {
    Spl_crv *crv = reinterpret_cast<Spl_crv *>(d->data);
    inc_ref(crv->u);
    inc_ref(crv->coords);
    att_inc_ref(d->data);
  }
  return desc;
}

char *
boundary_edge(char *desc, Sas_arg bdry)
{
  if (!desc || !is_face_kind(kind_of(desc)))
    return nullptr;
  Fgeomdesc_attr *d = reinterpret_cast<Fgeomdesc_attr *>(desc);
  if (d->geo_type == PLAN_FACE)
    return rec(new_edge_desc(LINE_EDGE, nullptr));
  // A patch has four boundaries and a triangle three; any other number would leave the curve
  // unfilled.
  const int side = static_cast<int>(bdry);
  if (!d->data || bdry < 0 || side > (d->geo_type == BZIE_FACE ? 2 : 3))
    return nullptr;
  Spl_crv *crv;
  if (d->geo_type == BSPL_FACE) {
    Spl_qua *qua = reinterpret_cast<Spl_qua *>(d->data);
    // Sides 0 and 2 take their length from m, sides 1 and 3 from n. For a patch with n = 6 and m =
    // 5, side 0 gets 8 knots and 6 control points, side 1 gets 9 and 7.
    const int n_crv = side == 0 || side == 2 ? qua->m : qua->n;
    crv = new_curve(static_cast<int64_t>(n_crv) + 3, static_cast<int64_t>(n_crv) + 1);
    if (!crv)
      return nullptr;
    spl_get_qua_bdy(qua, side, crv);
  } else {
    crv = new_curve(4, 4);
    spl_get_tri_bdy(reinterpret_cast<Spl_tri *>(d->data), side, crv);
  }
  return rec(new_edge_desc(BSPL_EDGE, rec(crv)));
}

// The step sizes a descriptor keeps: the two of a B-spline patch, the one of a Bezier
// triangle or B-spline curve; null count for other kinds.
float *
step_sizes(char *desc, int *count)
{
  *count = 0;
  if (!desc)
    return nullptr;
  const Geo_type type = kind_of(desc);
  char *data = is_face_kind(type)   ? reinterpret_cast<Fgeomdesc_attr *>(desc)->data
               : is_edge_kind(type) ? reinterpret_cast<Egeomdesc_attr *>(desc)->data
                                    : nullptr;
  if (!data)
    return nullptr;
  switch (type) {
  case BSPL_FACE:
    *count = 2;
    // The address of step_size_u stands for both values, so step_size_v must directly follow it in
    // Spl_qua.
    return &reinterpret_cast<Spl_qua *>(data)->step_size_u;
  case BZIE_FACE:
    *count = 1;
    return &reinterpret_cast<Spl_tri *>(data)->step_size;
  case BSPL_EDGE:
    *count = 1;
    return &reinterpret_cast<Spl_crv *>(data)->step_size;
  default:
    return nullptr;
  }
}

// The field is taken by reference, because pointer and mark replace each other in the same place.
template <class T>
void
convert_block(T *&field, bool to_mark)
{
  if (to_mark)
    sas_block_to_mark(field);
  else
    sas_mark_to_block(field);
}

char *
convert(Sas_message msg, char *block, Sas_arg type, Sas_arg io_flag)
{
  // The type argument is the attribute kind of the block, not a Geo_type, since data blocks pass
  // through here as well as descriptors. Each block converts only its own pointer fields, so every
  // block of a descriptor needs its own call.
  const bool to_mark = msg == CTXT_FREE;
  switch (type) {
  case F_GEOM_DESC_ATTR: {
    Fgeomdesc_attr *d = reinterpret_cast<Fgeomdesc_attr *>(block);
    convert_block(d->next, to_mark);
    convert_block(d->last, to_mark);
    convert_block(d->data, to_mark);
    if (to_mark)
      break;
    // After a read the stored operation addresses mean nothing; the ring is whole again once
    // every descriptor is converted, headed by the last one. A write leaves the ring's order
    // as it was.
    if (io_flag == DOING_INPUT) {
      sas_fdesc_install(d);
      sas_surf_st.surf_head = d;
    }
    // The common flag is only raised here, so one marked face is enough, whatever the order in
    // which descriptors are converted.
    if (d->crk_flag == 1)
      sas_surf_st.crack_surf = 1;
    break;
  }
  case E_GEOM_DESC_ATTR: {
    Egeomdesc_attr *d = reinterpret_cast<Egeomdesc_attr *>(block);
    convert_block(d->data, to_mark);
    // The table address is renewed only after a read; after a write the edge still holds a valid
    // one.
    if (!to_mark && io_flag == DOING_INPUT)
      sas_edesc_install(d);
    break;
  }
  case PLAN_SURF_ATTR:
    convert_block(reinterpret_cast<GeoPoly *>(block)->verts, to_mark);
    break;
  case SPL_QUA_ATTR: {
    Spl_qua *qua = reinterpret_cast<Spl_qua *>(block);
    convert_block(qua->u, to_mark);
    convert_block(qua->v, to_mark);
    convert_block(qua->coords, to_mark);
    break;
  }
  case SPL_TRI_ATTR:
    convert_block(reinterpret_cast<Spl_tri *>(block)->coords, to_mark);
    break;
  case SPL_CRV_ATTR: {
    Spl_crv *crv = reinterpret_cast<Spl_crv *>(block);
    convert_block(crv->u, to_mark);
    convert_block(crv->coords, to_mark);
    break;
  }
  default:
    break;
  }
  return block;
}

} // namespace

char *
sas_geomdesc(Sas_message msg, Sas_arg a1, Sas_arg a2, Sas_arg a3, Sas_arg)
{
  // Must come first: for INSTANCE a1 is a Geo_type, and the code below would take it for an
  // address and read from it.
  if (msg == INSTANCE)
    return instance(a1, sas_p<Intrp_pts>(a2), sas_p<Tplgy_pts>(a3));
  char *desc = sas_p<char>(a1);
  const Geo_type type = desc ? kind_of(desc) : FREE_GEOT;
  Fgeomdesc_attr *face =
      desc && is_face_kind(type) ? reinterpret_cast<Fgeomdesc_attr *>(desc) : nullptr;
  switch (msg) {
  case DELETE:
    return release_desc(desc);
  case CTXT_FREE:
  case CTXT_FULL:
    return desc ? convert(msg, desc, a2, a3) : nullptr;
  case INST_BDRY_EDGE:
    return boundary_edge(desc, a2);
  case CPY_GEOMDESC:
    return copy_desc(desc);
  case GET_GEOMDESC_DATA:
    if (face)
      return face->data;
    return desc && type == BSPL_EDGE ? reinterpret_cast<Egeomdesc_attr *>(desc)->data : nullptr;
  case SET_CRK_SURF:
    // The common flag is set even when desc is null or an edge. CLR_CRK_SURF lowers only the
    // face's own flag, because other faces may still be marked.
    sas_surf_st.crack_surf = 1;
    if (face)
      face->crk_flag = 1;
    return desc;
  case CLR_CRK_SURF:
    if (face)
      face->crk_flag = 0;
    return desc;
  case TST_CRK_SURF:
    return sas_r(face ? face->crk_flag : 0);
  case SET_STEPSIZE:
  case GET_STEPSIZE: {
    int count;
    float *kept = step_sizes(desc, &count);
    float *given = sas_p<float>(a2);
    // A patch copies two floats, a triangle or curve one, and the caller's array must have that
    // room. For planes, straight edges and null arguments nothing is copied, and the answer does
    // not show it.
    if (kept && given) {
      if (msg == SET_STEPSIZE)
        memcpy(kept, given, static_cast<size_t>(count) * sizeof(float));
      else
        memcpy(given, kept, static_cast<size_t>(count) * sizeof(float));
    }
    return desc;
  }
  default:
    if (sas_geomdesc_own(msg, desc))
      return desc;
    sas_invalid_message("sas_geomdesc");
  }
}

char *
sas_g_surf(Query_type q_type)
{
  SasSurfState &st = sas_surf_st;
  if (!st.surf_head) {
    st.surf_curr = nullptr;
    fputs("dll_query : empty list\n", stdout);
    return nullptr;
  }
  // The ring has no end, so a walk with NEXT or PREVIOUS must stop when the first descriptor comes
  // round again. Without a cursor NEXT begins at the newest and PREVIOUS at the oldest; any other
  // query returns the present cursor, which may be null.
  switch (q_type) {
  case FIRST:
    st.surf_curr = st.surf_head;
    break;
  case LAST:
    st.surf_curr = st.surf_head->last;
    break;
  case NEXT:
    st.surf_curr = st.surf_curr ? st.surf_curr->next : st.surf_head;
    break;
  case PREVIOUS:
    st.surf_curr = st.surf_curr ? st.surf_curr->last : st.surf_head->last;
    break;
  default:
    break;
  }
  return rec(st.surf_curr);
}
