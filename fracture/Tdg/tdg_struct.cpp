// The display structure of a context: one doubly linked list of references (default vector,
// default polygon, then a vector/polygon pair per segment), each reference heading a list of
// vector or polygon records.
#include <cmath>
#include <cstddef>
#include <cstring>

#include <X11/IntrinsicP.h>

#include "Tdg/tdg_int.h"
#include "Utl/utl_mm.h"

namespace {

// One instance serves the whole process, so the batch flag and the defaults are shared by all
// contexts.
struct StructState {
  bool batch;
  TdgVectAtts def_vect;
  TdgGraphAtts def_graph;
  TdgPolygonAtts def_poly;
};

// The initializers are positional and must follow the field order of each block. These values fill
// the fields that a caller's flags leave unselected.
StructState S = {
    false,
    {TdgSrcDefault, {0.95f, 0.6f, 0.01f}, nullptr, TdgMDMD, -1.0f},
    {TdgSrcDefault, {0.95f, 0.6f, 0.01f}, nullptr, -1.0f},
    {TdgSrcDefault, {0.95f, 0.6f, 0.01f}, nullptr, nullptr, -1.0f},
};

// Field sizes of an attribute block including the padding that follows each field, so that
// the merge copies whole fields of the block as laid out by the compiler.
#define TDG_FIELD(T, f, g) short(offsetof(T, g) - offsetof(T, f))
#define TDG_LAST(T, f)     short(sizeof(T) - offsetof(T, f))
// Entry i is the size of the field that flag bit i selects, so the order here must match both the
// struct and the bit numbers. The entries of a table add up to the size of its block, which is why
// the merge leaves no part of the output unset.
short vect_sizes[5] = {TDG_FIELD(TdgVectAtts, color_src, vect_color),
                       TDG_FIELD(TdgVectAtts, vect_color, v_colors),
                       TDG_FIELD(TdgVectAtts, v_colors, vect_conn),
                       TDG_FIELD(TdgVectAtts, vect_conn, shade), TDG_LAST(TdgVectAtts, shade)};
// Graphs have no connection field, so shade is bit 3 here but bit 4 in the vector and polygon
// tables.
short graph_sizes[4] = {TDG_FIELD(TdgGraphAtts, color_src, vect_color),
                        TDG_FIELD(TdgGraphAtts, vect_color, v_colors),
                        TDG_FIELD(TdgGraphAtts, v_colors, shade), TDG_LAST(TdgGraphAtts, shade)};
short poly_sizes[5] = {TDG_FIELD(TdgPolygonAtts, color_src, poly_color),
                       TDG_FIELD(TdgPolygonAtts, poly_color, v_colors),
                       TDG_FIELD(TdgPolygonAtts, v_colors, normals),
                       TDG_FIELD(TdgPolygonAtts, normals, shade), TDG_LAST(TdgPolygonAtts, shade)};
#undef TDG_FIELD
#undef TDG_LAST

// Releases a whole record list; a null list is a no-op. Coordinates sit in the same allocation as
// their record, so one free per node is enough.
void
free_records(TdgXStructure first)
{
  for (TdgXStructNode *n = first; n;) {
    // The link has to be read before the node that holds it is released.
    TdgXStructNode *next = n->next;
    utl_free(n);
    n = next;
  }
}

// The colour cell of a vector record: 8-bit components in the high byte; white on 1-bit screens.
Pixel
vector_pixel(TdgCtxPtr ctx, const TdgColor &c)
{
  Display *dpy = tdg_display(ctx);
  // Without a display there is no colormap to ask, so records can still be built, with pixel 0.
  if (!dpy)
    return 0;
  XColor xc{};
  if (ctx->widget->core.depth <= 1) {
    xc.red = xc.green = xc.blue = 0xFFFF;
  } else {
    // Components are taken as 0 to 1. For example 0.95 gives int(242.25) = 242, stored as 242 << 8
    // = 61952.
    xc.red = (unsigned short)(int(c.r * 255) << 8);
    xc.green = (unsigned short)(int(c.g * 255) << 8);
    xc.blue = (unsigned short)(int(c.b * 255) << 8);
  }
  xc.flags = DoRed | DoGreen | DoBlue;
  Colormap cmap = ctx->widget->core.colormap;
  // When the colormap cannot supply a cell, the vector is drawn in black instead of failing.
  if (!XAllocColor(dpy, cmap, &xc))
    return BlackPixelOfScreen(XtScreen(ctx->widget));
  return xc.pixel;
}

// Unit normal from the first non-degenerate cross product (P0 - P1) x (Pk - P1); zero when all
// vertices are collinear.
TdgVertex
polygon_normal(const TdgVertex *p, int n)
{
  // Starts at zero so that fewer than three vertices, which skip the loop, yield a zero normal.
  // For (0,0,0), (1,0,0), (0,1,0) the two edges are (-1,0,0) and (-1,1,0), and the result is
  // (0,0,-1): an outline that runs counterclockwise seen from +z has its normal pointing to -z.
  TdgVertex nv{0, 0, 0};
  for (int k = 2; k < n; ++k) {
    float ax = p[0].x - p[1].x, ay = p[0].y - p[1].y, az = p[0].z - p[1].z;
    float bx = p[k].x - p[1].x, by = p[k].y - p[1].y, bz = p[k].z - p[1].z;
    nv.x = ay * bz - by * az;
    nv.y = az * bx - bz * ax;
    nv.z = ax * by - bx * ay;
    if (nv.x != 0 || nv.y != 0 || nv.z != 0)
      break;
  }
  float len = std::sqrt(nv.x * nv.x + nv.y * nv.y + nv.z * nv.z);
  // A zero vector stays zero here; dividing by its length would give NaN components.
  if (len != 0) {
    nv.x /= len;
    nv.y /= len;
    nv.z /= len;
  }
  return nv;
}

// Callers check ctx first. Because the flag is global, a batch started for one context also holds
// back the redraws that this helper would request for another.
void
redraw_unless_batch(TdgCtxPtr ctx)
{
  if (!S.batch)
    TdgXRequestTraversal(ctx);
}

} // namespace

bool
tdg_batch_on()
{
  return S.batch;
}

// Reaches only vectors added later, since a record keeps its own copy of the colour. Graphs have a
// separate default and are not affected.
void
tdg_set_default_vect_color(TdgColor c)
{
  S.def_vect.vect_color = c;
}

void
tdg_set_default_poly_color(TdgColor c)
{
  S.def_poly.poly_color = c;
}

// Builds a complete attribute block field by field: bit i of the flags takes field i from the
// client, a clear bit takes it from the defaults. Flags 0x12 on a vector block, for instance, take
// the colour (bit 1) and the shade (bit 4) from the client and the other three fields from the
// defaults. All three blocks must have the layout that sizevec describes. Pointer fields are
// copied as pointers, not what they point to.
void
bld_att_block(int fields,
              short *sizevec,
              TdgFlags *clientflags,
              char *clientatts,
              char *defatts,
              char *outatts)
{
  // If either client pointer is null no bit counts as set, so the result is all defaults and
  // clientatts is not read.
  TdgFlags flags = (clientflags && clientatts) ? *clientflags : 0;
  size_t off = 0;
  for (int i = 0; i < fields; ++i) {
    const char *from = (flags & (TdgFlags(1) << i)) ? clientatts : defatts;
    memcpy(outatts + off, from + off, size_t(sizevec[i]));
    off += size_t(sizevec[i]);
  }
}

// ---- Structure-level operations --------------------------------------------------------------

void
_TdgXLinkRef(TdgCtxPtr ctx, TdgXStructNode *node)
{
  // Appends at the tail. The head is not touched here, even for the first node; TdgSegInitialize
  // stores it.
  node->prev = ctx->reference_last;
  node->next = nullptr;
  if (ctx->reference_last)
    ctx->reference_last->next = node;
  ctx->reference_last = node;
}

// Takes a node out of the list and repairs both ends: removing the tail moves reference_last back,
// removing the head moves struct_head forward. The node itself is not freed, so ownership stays
// with the caller.
void
_TdgXUnlinkRef(TdgCtxPtr ctx, TdgXStructNode *node)
{
  if (!node)
    return;
  if (node->prev)
    node->prev->next = node->next;
  if (node->next)
    node->next->prev = node->prev;
  if (ctx->reference_last == node)
    ctx->reference_last = node->prev;
  if (ctx->struct_head == node)
    ctx->struct_head = node->next;
  node->next = node->prev = nullptr;
}

// Allocates a reference that starts switched off and joins the end of the list. The cast to a
// plain node requires that both types place prev and next at the same offsets.
TdgXStructRef *
TdgXNewRef(TdgCtxPtr ctx, TdgXStructure structure)
{
  auto *ref = static_cast<TdgXStructRef *>(utl_malloc(sizeof(TdgXStructRef)));
  ref->type = TdgXRefNode;
  ref->on = 0;
  ref->structure = structure;
  _TdgXLinkRef(ctx, reinterpret_cast<TdgXStructNode *>(ref));
  return ref;
}

TdgXStructRef *
TdgXStructInitialize(TdgCtxPtr ctx)
{
  // The tail must be null before the first reference is made, so that this one gets no predecessor
  // and can serve as the list head.
  ctx->reference_last = nullptr;
  TdgXStructRef *v = TdgXNewRef(ctx, nullptr);
  v->on = 1;
  ctx->def_vect = v;
  // The default polygon reference stays off until link_record adds its first record, while the
  // default vector reference is on from the start.
  ctx->def_poly = TdgXNewRef(ctx, nullptr);
  ctx->def_vect_last = ctx->def_poly_last = nullptr;
  ctx->segment_open = 0;
  return v;
}

void
TdgSegInitialize(TdgCtxPtr ctx)
{
  // Two flags track an open segment: open_segment makes TdgOpenSegment refuse a second one, and
  // segment_open decides which lists new records join.
  ctx->open_segment = 0;
  ctx->struct_head = reinterpret_cast<TdgXStructNode *>(TdgXStructInitialize(ctx));
}

// Directs new records to the given pair. Both references must already be empty: the null tails
// make the next record overwrite ref->structure, and any older records would lose their only head
// pointer.
void
TdgXOpenSegment(TdgCtxPtr ctx, TdgXStructRef *vect_ref, TdgXStructRef *poly_ref)
{
  ctx->segment_vect = vect_ref;
  ctx->segment_poly = poly_ref;
  ctx->segment_vect_last = ctx->segment_poly_last = nullptr;
  ctx->segment_open = 1;
}

void
TdgXNewSeg(TdgCtxPtr ctx, TdgXStructRef **vect_ref, TdgXStructRef **poly_ref)
{
  *vect_ref = TdgXNewRef(ctx, nullptr);
  *poly_ref = TdgXNewRef(ctx, nullptr);
  TdgXOpenSegment(ctx, *vect_ref, *poly_ref);
}

// Later records go to the default lists again. The records of the segment stay attached to its
// references.
void
TdgXCloseSegment(TdgCtxPtr ctx)
{
  ctx->segment_vect = ctx->segment_poly = nullptr;
  ctx->segment_vect_last = ctx->segment_poly_last = nullptr;
  ctx->segment_open = 0;
}

void
TdgXOnSegment(TdgXStructRef *vect_ref, TdgXStructRef *poly_ref)
{
  vect_ref->on = 1;
  poly_ref->on = 1;
}

void
TdgXOffSegment(TdgXStructRef *vect_ref, TdgXStructRef *poly_ref)
{
  vect_ref->on = 0;
  poly_ref->on = 0;
}

// Frees the records but keeps the reference in the display list, switched off. The tail pointers
// in the context are not reset here, so a caller that goes on adding records must reset them, as
// TdgErase and TdgXOpenSegment do.
void
TdgXStructClear(TdgXStructRef *ref)
{
  free_records(ref->structure);
  ref->on = 0;
  ref->structure = nullptr;
}

// Releases the two references only. Their records have to be freed beforehand with
// TdgXStructClear, or nothing would point to them any more.
void
TdgXFreeSegment(TdgCtxPtr ctx, TdgXStructRef *vect_ref, TdgXStructRef *poly_ref)
{
  _TdgXUnlinkRef(ctx, reinterpret_cast<TdgXStructNode *>(vect_ref));
  _TdgXUnlinkRef(ctx, reinterpret_cast<TdgXStructNode *>(poly_ref));
  utl_free(vect_ref);
  utl_free(poly_ref);
}

// A null tail means an empty list, so the node becomes its head. With show_first that first record
// also switches the reference on, which makes default primitives visible again after TdgErase.
// Segments pass false and stay hidden until they are switched on explicitly.
static void
link_record(TdgXStructRef *ref, TdgXStructNode **last, TdgXStructNode *node, bool show_first)
{
  node->next = nullptr;
  if (!*last) {
    node->prev = nullptr;
    ref->structure = node;
    if (show_first)
      ref->on = 1;
  } else {
    node->prev = *last;
    (*last)->next = node;
  }
  *last = node;
}

void
_TdgXLinkVect(TdgCtxPtr ctx, TdgXStructNode *node)
{
  if (ctx->segment_open)
    link_record(ctx->segment_vect, &ctx->segment_vect_last, node, false);
  else
    link_record(ctx->def_vect, &ctx->def_vect_last, node, true);
}

void
_TdgXLinkPoly(TdgCtxPtr ctx, TdgXStructNode *node)
{
  if (ctx->segment_open)
    link_record(ctx->segment_poly, &ctx->segment_poly_last, node, false);
  else
    link_record(ctx->def_poly, &ctx->def_poly_last, node, true);
}

// Header and vertices share one allocation, with coords pointing just past the header. The record
// is linked before it has any coordinates, so the caller must fill all num_verts of them before
// the list is next traversed.
TdgXStructVect *
TdgXNewVect(TdgCtxPtr ctx, TdgColor *color, int num_verts, TdgVecCon draw_mode, TdgShade *shade)
{
  auto *v = static_cast<TdgXStructVect *>(
      utl_malloc(sizeof(TdgXStructVect) + size_t(num_verts) * sizeof(TdgVertex)));
  v->type = TdgXVectNode;
  v->color_tdg = *color;
  v->color = vector_pixel(ctx, *color);
  v->num_vert = num_verts;
  v->draw_mode = draw_mode;
  v->shade = *shade;
  v->coords = reinterpret_cast<TdgVertex *>(v + 1);
  _TdgXLinkVect(ctx, reinterpret_cast<TdgXStructNode *>(v));
  return v;
}

// Works like TdgXNewVect, but stores a base colour instead of a finished pixel. The normal is left
// unset; TdgPolygon computes it once the vertices are in place.
TdgXStructPoly *
TdgXNewPoly(TdgCtxPtr ctx, TdgColor *color, int num_verts, TdgShade *shade)
{
  auto *p = static_cast<TdgXStructPoly *>(
      utl_malloc(sizeof(TdgXStructPoly) + size_t(num_verts) * sizeof(TdgVertex)));
  p->type = TdgXPolyNode;
  p->color_base = unsigned(_TdgXBaseColor(ctx, color));
  p->color_tdg = *color;
  p->num_vert = num_verts;
  p->shade = *shade;
  p->coords = reinterpret_cast<TdgVertex *>(p + 1);
  _TdgXLinkPoly(ctx, reinterpret_cast<TdgXStructNode *>(p));
  return p;
}

// ---- Segments ------------------------------------------------------------------------------

TdgSegment
TdgOpenSegment(TdgCtxPtr ctx, TdgSegment handle)
{
  // A context has at most one open segment; a second request gets null and changes nothing.
  if (!ctx || ctx->open_segment)
    return nullptr;
  if (!handle) {
    handle = static_cast<TdgSegment>(utl_malloc(sizeof(_TdgSegRec)));
    TdgXStructRef *v, *p;
    TdgXNewSeg(ctx, &v, &p);
    handle->vect_ref = reinterpret_cast<TdgXStructure>(v);
    handle->poly_ref = reinterpret_cast<TdgXStructure>(p);
  } else {
    auto *v = reinterpret_cast<TdgXStructRef *>(handle->vect_ref);
    auto *p = reinterpret_cast<TdgXStructRef *>(handle->poly_ref);
    // Reopening a segment replaces its contents. Clearing must come before TdgXOpenSegment, which
    // forgets the tails, and it also leaves the segment off until it is switched on again.
    TdgXStructClear(v);
    TdgXStructClear(p);
    TdgXOpenSegment(ctx, v, p);
  }
  ctx->open_segment = 1;
  return handle;
}

void
TdgCloseSegment(TdgCtxPtr ctx)
{
  if (!ctx)
    return;
  TdgXCloseSegment(ctx);
  ctx->open_segment = 0;
}

// Changes visibility without requesting a redraw; TdgOnSegment does both.
void
TdgVisOnSegment(TdgSegment handle)
{
  if (handle)
    TdgXOnSegment(reinterpret_cast<TdgXStructRef *>(handle->vect_ref),
                  reinterpret_cast<TdgXStructRef *>(handle->poly_ref));
}

void
TdgVisOffSegment(TdgSegment handle)
{
  if (handle)
    TdgXOffSegment(reinterpret_cast<TdgXStructRef *>(handle->vect_ref),
                   reinterpret_cast<TdgXStructRef *>(handle->poly_ref));
}

void
TdgOnSegment(TdgCtxPtr ctx, TdgSegment handle)
{
  if (!ctx || !handle)
    return;
  TdgVisOnSegment(handle);
  redraw_unless_batch(ctx);
}

void
TdgOffSegment(TdgCtxPtr ctx, TdgSegment handle)
{
  if (!ctx || !handle)
    return;
  TdgVisOffSegment(handle);
  redraw_unless_batch(ctx);
}

// Destroys the segment with its records, references and handle, so the handle must not be used
// afterwards. No redraw is requested.
void
TdgFreeSegment(TdgCtxPtr ctx, TdgSegment handle)
{
  if (!ctx || !handle)
    return;
  auto *v = reinterpret_cast<TdgXStructRef *>(handle->vect_ref);
  auto *p = reinterpret_cast<TdgXStructRef *>(handle->poly_ref);
  // Freeing the open segment closes it, so the context keeps no pointer into it.
  if (ctx->segment_open && ctx->segment_vect == v)
    TdgCloseSegment(ctx);
  // Records go first, because the references freed next hold the only pointers to them.
  TdgXStructClear(v);
  TdgXStructClear(p);
  TdgXFreeSegment(ctx, v, p);
  utl_free(handle);
}

void
TdgUpdateDisplay(TdgCtxPtr ctx)
{
  if (ctx)
    TdgXRequestTraversal(ctx);
}

// The flag is not a counter: after two starts, a single release ends the batch.
void
TdgStartBatch(TdgCtxPtr, TdgSegment)
{
  S.batch = true;
}

void
TdgReleaseBatch(TdgCtxPtr ctx, TdgSegment)
{
  // Cleared before the request, which is made once whether or not anything changed during the
  // batch.
  S.batch = false;
  if (ctx)
    TdgXRequestTraversal(ctx);
}

// Empties the default lists only; segments keep their records. No redraw is requested.
void
TdgErase(TdgContext *ctx)
{
  if (!ctx)
    return;
  TdgXStructClear(ctx->def_vect);
  TdgXStructClear(ctx->def_poly);
  // Without this reset the next default record would be linked behind a node that has just been
  // freed.
  ctx->def_vect_last = ctx->def_poly_last = nullptr;
}

void
TdgVectOnOff(TdgContext *ctx, unsigned on_off)
{
  // Any non-zero argument becomes 1, so the comparison sees 2 and 1 as the same state and skips a
  // needless redraw. A real change is redrawn even during a batch.
  int on = on_off ? 1 : 0;
  if (!ctx || ctx->vect_on_off == on)
    return;
  ctx->vect_on_off = on;
  TdgXRequestTraversal(ctx);
}

void
TdgPolyOnOff(TdgContext *ctx, unsigned on_off)
{
  int on = on_off ? 1 : 0;
  if (!ctx || ctx->poly_on_off == on)
    return;
  ctx->poly_on_off = on;
  TdgXRequestTraversal(ctx);
}

// ---- Primitives ------------------------------------------------------------------------------

void
TdgVector(TdgContext *ctx,
          int *num_vert,
          TdgVertex *vertices,
          TdgVectAtts *att_block,
          TdgFlags *att_flags)
{
  if (!ctx || !num_vert || *num_vert <= 0 || !vertices)
    return;
  TdgVectAtts a;
  bld_att_block(5, vect_sizes, att_flags, reinterpret_cast<char *>(att_block),
                reinterpret_cast<char *>(&S.def_vect), reinterpret_cast<char *>(&a));
  TdgXStructVect *v = TdgXNewVect(ctx, &a.vect_color, *num_vert, a.vect_conn, &a.shade);
  // The vertices are copied, so the caller may reuse its array after the call.
  memcpy(v->coords, vertices, size_t(*num_vert) * sizeof(TdgVertex));
}

void
TdgGraph(TdgContext *ctx,
         int *num_vert,
         int *num_edge,
         TdgEdge *edges,
         TdgVertex *vertices,
         TdgGraphAtts *att_block,
         TdgFlags *att_flags)
{
  if (!ctx || !num_vert || !num_edge || *num_vert <= 0 || *num_edge <= 0 || !edges || !vertices)
    return;
  TdgGraphAtts a;
  bld_att_block(4, graph_sizes, att_flags, reinterpret_cast<char *>(att_block),
                reinterpret_cast<char *>(&S.def_graph), reinterpret_cast<char *>(&a));
  // An edge naming a vertex outside the list would read past the caller's array.
  for (int i = 0; i < *num_edge; ++i)
    if (edges[i].head < 0 || edges[i].head >= *num_vert || edges[i].tail < 0 ||
        edges[i].tail >= *num_vert)
      return;
  // The edges are checked before this call because it links the record at once; returning later
  // would leave a half-filled record on display. Each edge takes two vertices, so 3 edges need 6,
  // and the connection mode is fixed since a graph block has none.
  TdgXStructVect *v = TdgXNewVect(ctx, &a.vect_color, 2 * *num_edge, TdgMDMD, &a.shade);
  for (int i = 0; i < *num_edge; ++i) {
    // Edge i fills slots 2i and 2i + 1: for i = 1 with head 2 and tail 0, slot 2 gets vertex 2 and
    // slot 3 gets vertex 0.
    v->coords[2 * i] = vertices[edges[i].head];
    v->coords[2 * i + 1] = vertices[edges[i].tail];
  }
}

void
TdgPolygon(TdgContext *ctx,
           int *num_vert,
           TdgVertex *vertices,
           TdgPolygonAtts *att_block,
           TdgFlags *att_flags)
{
  if (!ctx || !num_vert || *num_vert <= 0 || !vertices)
    return;
  TdgPolygonAtts a;
  bld_att_block(5, poly_sizes, att_flags, reinterpret_cast<char *>(att_block),
                reinterpret_cast<char *>(&S.def_poly), reinterpret_cast<char *>(&a));
  TdgXStructPoly *p = TdgXNewPoly(ctx, &a.poly_color, *num_vert, &a.shade);
  memcpy(p->coords, vertices, size_t(*num_vert) * sizeof(TdgVertex));
  // Must follow the copy, as it reads the stored vertices. One or two vertices are accepted and
  // get a zero normal.
  p->normal = polygon_normal(p->coords, *num_vert);
}
