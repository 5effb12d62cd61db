// Display operations of vertices, edges, faces and face geometry, and the coloured lines,
// triads and frames of the commands that show local systems.
#include "Gsw/gsw_tdg.h"

#include "Gsw/gsw_DspFunc.h"

#include "Elc/mrp.h"
#include "Gsw/gsw_Primtvs.h"
#include "Gsw/gsw_int.h"
#include "Odcp/odc_object.h"
#include "Red/red_adj.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_geomdesc.h"
#include "Sas/sas_sgquery.h"
#include "Spl/spl_defs.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mm.h"
#include "Xtk/xtk_host.h"

#include <cmath>

namespace {

// Grow-only work buffers, kept from one call to the next.
struct Buffers {
  // Shared by gsw_dsp_planarface and gsw_dsp_poly, so its contents last just until the next of
  // these calls.
  TdgVertex *face_verts;
  int face_room;
  TdgVertex *crv_pts;
  int crv_room;
  // Two parallel grids of qua_rows x qua_cols entries, stored row after row and always reallocated
  // together.
  TdgVertex *qua_pts, *qua_norms;
  int qua_rows, qua_cols;
  TdgVertex *tri_pts;
  int tri_room;
};

Buffers B = {};

Sas_arg
arg(const void *p)
{
  return reinterpret_cast<Sas_arg>(p);
}

TdgVertex
tv(const GeoPoint &p)
{
  return {p.x, p.y, p.z};
}

// Makes room for n entries (old contents are not kept: buffers are filled afresh each call).
void
grow(TdgVertex **buf, int *room, int n, int first, int extra)
{
  if (*room >= n && *buf)
    return;
  // The first allocation takes at least first entries, later ones n + extra so that slightly
  // larger requests need no new block. With first and extra both 10, a request for 8 gives 10, and
  // a following one for 12 gives 22.
  int size = *room ? n + extra : (n > first ? n + extra : first);
  if (*buf)
    utl_free(*buf);
  *buf = static_cast<TdgVertex *>(utl_malloc(size_t(size) * sizeof(TdgVertex)));
  *room = size;
}

bool
batch_or_no_ctx()
{
  return batch_run || !ctx;
}

void
triad_at(const GeoPoint &o, const sgCoordSys &s, float l)
{
  // The origin comes first and the three axis ends after it, the layout gsw_DisplayTriad expects;
  // each axis is scaled by l.
  GeoPoint pts[4] = {o,
                     {o.x + l * s.n1.x, o.y + l * s.n1.y, o.z + l * s.n1.z},
                     {o.x + l * s.n2.x, o.y + l * s.n2.y, o.z + l * s.n2.z},
                     {o.x + l * s.n3.x, o.y + l * s.n3.y, o.z + l * s.n3.z}};
  gsw_DisplayTriad(pts);
}

} // namespace

TdgVertex
gsw_xyz(Vertex *v)
{
  // Starts at the origin, which is what the caller gets if the query writes nothing.
  GeoPoint p = {0, 0, 0};
  sas_vertex(GET_XYZ, arg(v->a_ptr), arg(&p), 0, 0);
  return tv(p);
}

// The drawing function is looked up through the vertex's own attributes, so the kind of entity
// decides how it is drawn; one without a function draws nothing. Edges and faces below work the
// same way.
void
gsw_draw_vertex(Vertex *v)
{
  auto f = reinterpret_cast<Sas_vert_dspfunc>(sas_vertex(GET_DSPFUNC, arg(v->a_ptr), 0, 0, 0));
  if (f)
    f(reinterpret_cast<Vertex_attrib *>(v->a_ptr));
}

void
gsw_draw_edge(Edge *e)
{
  auto f = reinterpret_cast<Sas_edge_dspfunc>(sas_edge(GET_DSPFUNC, arg(e->a_ptr), 0, 0, 0));
  if (f)
    f(reinterpret_cast<Edge_attrib *>(e->a_ptr));
}

void
gsw_draw_face(Face *f)
{
  auto d = reinterpret_cast<Sas_face_dspfunc>(sas_face(GET_DSPFUNC, arg(f->a_ptr), 0, 0, 0));
  if (d)
    d(reinterpret_cast<Face_attrib *>(f->a_ptr));
}

void
gsw_dsp_vert(struct v_attrib *vertex)
{
  if (!vertex)
    return;
  TdgVertex p = {vertex->x_coord, vertex->y_coord, vertex->z_coord};
  gsw_point(&p);
}

void
gsw_dsp_sdvvert(struct v_attrib *vertex)
{
  gsw_dsp_vert(vertex);
}

void
gsw_dsp_lineedge(struct e_attrib *edge)
{
  if (!edge || !edge->e_ptr)
    return;
  Vertex *v1 = nullptr, *v2 = nullptr;
  red_g_ve(edge->e_ptr, &v1, &v2);
  if (!v1 || !v2)
    return;
  TdgVertex pair[2] = {gsw_xyz(v1), gsw_xyz(v2)};
  gsw_vectors(MDMD_VECTOR, 2, pair);
}

// Samples the curve at equal parameter steps and draws it as one run of points. The interior comes
// from spl_evl_crv, the two ends from the edge's vertices, so the drawn line meets its neighbours
// exactly at the shared vertices.
void
gsw_dsp_splcrv(struct e_attrib *edge)
{
  if (!edge || !edge->e_ptr || !edge->geo_ptr || !edge->geo_ptr->data)
    return;
  Spl_crv *c = reinterpret_cast<Spl_crv *>(edge->geo_ptr->data);
  if (!c->u || !c->coords || c->n < 0 || c->step_size <= 0)
    return;
  const float u_max = c->u[c->n];
  // With a free-end net the drawn range starts at the third knot value, otherwise at the first.
  const float u_min = c->bound_cond == FREE_END_NET ? c->u[2] : c->u[0];
  // Rounded to the nearest whole number of segments: a range of 2 with step 0.25 gives 8 segments
  // and 9 points. At least one segment is kept, so a short curve becomes a straight line between
  // its vertices.
  int np = int(std::floor((u_max - u_min) / c->step_size + 0.5f));
  if (np < 1)
    np = 1;
  Vertex *v1 = nullptr, *v2 = nullptr;
  red_g_ve(edge->e_ptr, &v1, &v2);
  if (!v1 || !v2)
    return;
  grow(&B.crv_pts, &B.crv_room, np + 1, 10, 10);
  B.crv_pts[0] = gsw_xyz(v1);
  B.crv_pts[np] = gsw_xyz(v2);
  for (int i = 1; i < np; i++) {
    const float t = float(i) / float(np);
    float u = u_min * (1 - t) + u_max * t;
    Spl_bdy_cond bc = c->bound_cond;
    float val[3];
    // One failed evaluation drops the whole curve, since nothing has been sent to the vector
    // buffer yet.
    if (!spl_evl_crv(&bc, &u, c->u, reinterpret_cast<float(*)[3]>(c->coords), &c->n, val))
      return;
    B.crv_pts[i] = {val[0], val[1], val[2]};
  }
  gsw_vectors(MDDD_VECTOR, np + 1, B.crv_pts);
}

// Passes over the loops twice: first to count edge uses and loops, so the buffer can be sized,
// then to write the vertices of all loops into one polygon.
void
gsw_dsp_planarface(struct f_attrib *face)
{
  if (!face || !face->f_ptr)
    return;
  int total = 0, loops = 0;
  gsw_for_each_edge_loop(face->f_ptr, [&](Loopuse *lu) {
    int n = 0;
    red_g_neulu(lu, &n);
    total += n;
    loops++;
  });
  if (total == 0)
    return;
  // With holes every loop is closed on its first point and followed by the outer loop's first
  // point, so that the bridges between loops run both ways and the even-odd fill keeps each
  // hole empty.
  grow(&B.face_verts, &B.face_room, loops > 1 ? total + 3 * loops : total, 4, 4);
  // A square with a triangular hole asks for 7 + 3 x 2 = 13 entries and fills 10: the square's 4
  // corners and its first again, then the hole's 3, its first again and the square's first.
  int nv = 0, loop_no = 0;
  TdgVertex outer_first = {0, 0, 0};
  gsw_for_each_edge_loop(face->f_ptr, [&](Loopuse *lu) {
    const Orient o = lu->lufu_ptr ? lu->lufu_ptr->orientation : UNSPECIFIED;
    // A loop whose use is OPPOSITE or INSIDE is walked backwards. A loop without lufu_ptr counts
    // as UNSPECIFIED and is walked forwards.
    const Query_type dir = (o == OPPOSITE || o == INSIDE) ? PREVIOUS : NEXT;
    const int start = nv;
    gsw_for_each_edgeuse(lu, dir, [&](Edgeuse *eu) {
      if (eu->euvu_ptr && eu->euvu_ptr->vuv_ptr)
        B.face_verts[nv++] = gsw_xyz(eu->euvu_ptr->vuv_ptr);
    });
    // A loop that gave no vertices is not counted, so the first loop that has some supplies
    // outer_first.
    if (nv == start)
      return;
    if (loop_no == 0)
      outer_first = B.face_verts[start];
    if (loops > 1) {
      B.face_verts[nv++] = B.face_verts[start];
      if (loop_no > 0)
        B.face_verts[nv++] = outer_first;
    }
    loop_no++;
  });
  gsw_polygon(ctx, DEFAULT_POLYGON, nv, B.face_verts, nullptr);
}

void
gsw_dsp_poly(GeoPoly *poly)
{
  if (!poly || poly->n_verts <= 0 || !poly->verts)
    return;
  grow(&B.face_verts, &B.face_room, poly->n_verts, 4, 4);
  for (int i = 0; i < poly->n_verts; i++)
    B.face_verts[i] = tv(poly->verts[i]);
  gsw_polygon(ctx, DEFAULT_POLYGON, poly->n_verts, B.face_verts, nullptr);
}

void
gsw_dsp_plansurf(struct fgeomdesc_attr *desc)
{
  if (desc && desc->data)
    gsw_dsp_poly(reinterpret_cast<GeoPoly *>(desc->data));
}

// Evaluates the surface on a grid of (np + 1) x (mp + 1) points and then draws np x mp
// quadrilaterals. All points are computed before the first polygon is sent, so a failed evaluation
// draws nothing.
void
gsw_dsp_splqua(struct fgeomdesc_attr *desc)
{
  if (!desc || !desc->data)
    return;
  Spl_qua *q = reinterpret_cast<Spl_qua *>(desc->data);
  if (!q->u || !q->v || !q->coords || q->step_size_u <= 0 || q->step_size_v <= 0)
    return;
  const bool free_end = q->bound_cond == FREE_END_NET;
  const float u_max = q->u[q->n], v_max = q->v[q->m];
  const float u_min = free_end ? q->u[2] : q->u[0], v_min = free_end ? q->v[2] : q->v[0];
  int np = int(std::floor((u_max - u_min) / q->step_size_u + 0.5f));
  int mp = int(std::floor((v_max - v_min) / q->step_size_v + 0.5f));
  np = np < 1 ? 1 : np;
  mp = mp < 1 ? 1 : mp;
  // The buffer grows when either direction is too small. From a first 10 x 10 grid, a surface with
  // np = 12 and mp = 7 asks for 22 x 17.
  if (!B.qua_pts || np + 1 > B.qua_rows || mp + 1 > B.qua_cols) {
    int rows = B.qua_pts ? np + 10 : (np + 1 > 10 ? np + 10 : 10);
    int cols = B.qua_pts ? mp + 10 : (mp + 1 > 10 ? mp + 10 : 10);
    // Neither dimension may shrink, or a surface long in one direction would lose the room gained
    // by one long in the other.
    rows = rows < B.qua_rows ? B.qua_rows : rows;
    cols = cols < B.qua_cols ? B.qua_cols : cols;
    if (B.qua_pts) {
      utl_free(B.qua_pts);
      utl_free(B.qua_norms);
    }
    B.qua_pts = static_cast<TdgVertex *>(utl_malloc(size_t(rows * cols) * sizeof(TdgVertex)));
    B.qua_norms = static_cast<TdgVertex *>(utl_malloc(size_t(rows * cols) * sizeof(TdgVertex)));
    B.qua_rows = rows;
    B.qua_cols = cols;
  }
  // The row stride is the buffer's width, not mp + 1, because the buffer may be wider than this
  // surface; the points and normals are written and read with the same stride.
  const int cols = B.qua_cols;
  for (int i = 0; i <= np; i++)
    for (int j = 0; j <= mp; j++) {
      float u = u_min * (1 - float(i) / np) + u_max * (float(i) / np);
      float v = v_min * (1 - float(j) / mp) + v_max * (float(j) / mp);
      Spl_bdy_cond bc = q->bound_cond;
      int no_normal = 0;
      float val[3], norm[3];
      if (!spl_evl_qua(&bc, &no_normal, &u, &v, q->u, q->v,
                       reinterpret_cast<float(*)[3]>(q->coords), &q->n, &q->m, val, norm))
        return;
      B.qua_pts[i * cols + j] = {val[0], val[1], val[2]};
      // The normal from the evaluation is not used; the polygons get zero vectors instead.
      B.qua_norms[i * cols + j] = {0, 0, 0};
    }
  for (int i = 0; i < np; i++)
    for (int j = 0; j < mp; j++) {
      TdgVertex quad[4] = {B.qua_pts[i * cols + j], B.qua_pts[i * cols + j + 1],
                           B.qua_pts[(i + 1) * cols + j + 1], B.qua_pts[(i + 1) * cols + j]};
      TdgVertex norms[4] = {B.qua_norms[i * cols + j], B.qua_norms[i * cols + j + 1],
                            B.qua_norms[(i + 1) * cols + j + 1], B.qua_norms[(i + 1) * cols + j]};
      gsw_polygon(ctx, CURVED_POLYGON, 4, quad, norms);
    }
}

void
gsw_dsp_splquaface(struct f_attrib *face)
{
  if (face)
    gsw_dsp_splqua(face->geo_ptr);
}

// Samples the patch on a triangular grid with k divisions a side and draws k x k small triangles.
// As with gsw_dsp_splqua, a failed evaluation returns before anything is drawn.
void
gsw_dsp_spltri(struct fgeomdesc_attr *desc)
{
  if (!desc || !desc->data)
    return;
  Spl_tri *t = reinterpret_cast<Spl_tri *>(desc->data);
  if (!t->coords || t->step_size <= 0)
    return;
  // The 0.1 guards against a quotient that falls just below a whole number. A step of 0.25 gives 3
  // x floor(4.1) = 12 divisions and 13 x 14 / 2 = 91 points; a step too large for one division
  // falls back to k = 1.
  int k = 3 * int(std::floor(1.0f / t->step_size + 0.1f));
  if (k < 1)
    k = 1;
  const int n_pts = (k + 1) * (k + 2) / 2;
  grow(&B.tri_pts, &B.tri_room, n_pts, 10, 10);
  // Row r holds s = 0 .. k - r, stored row after row.
  auto at = [k](int r, int s) { return r * (k + 1) - r * (r - 1) / 2 + s; };
  // Rows get shorter by one point each. With k = 3 they begin at 0, 4, 7 and 9 and hold 4, 3, 2
  // and 1 points, 10 in all.
  for (int r = 0; r <= k; r++)
    for (int s = 0; s <= k - r; s++) {
      float u = float(r) / float(k), v = float(s) / float(k);
      int no_normal = 0;
      float val[3], norm[3];
      if (!spl_evl_tri(&no_normal, &u, &v, reinterpret_cast<float(*)[3]>(t->coords), val, norm))
        return;
      B.tri_pts[at(r, s)] = {val[0], val[1], val[2]};
    }
  TdgVertex zero[3] = {};
  auto tri = [&](int a, int b, int c) {
    TdgVertex pts[3] = {B.tri_pts[a], B.tri_pts[b], B.tri_pts[c]};
    gsw_polygon(ctx, CURVED_POLYGON, 3, pts, zero);
  };
  for (int r = 0; r < k; r++) {
    // Each cell of the row is split into two triangles; the second needs the point at (r + 1, s +
    // 1), which does not exist for the last cell.
    for (int s = 0; s <= k - r - 2; s++) {
      tri(at(r, s), at(r, s + 1), at(r + 1, s));
      tri(at(r + 1, s), at(r, s + 1), at(r + 1, s + 1));
    }
    // The last cell of the row lies on the slanted side and has a single triangle. For k = 3 the
    // rows give 5, 3 and 1 triangles, 9 in all.
    const int s = k - r - 1;
    tri(at(r, s), at(r, s + 1), at(r + 1, s));
  }
}

void
gsw_dsp_spltriface(struct f_attrib *face)
{
  if (face)
    gsw_dsp_spltri(face->geo_ptr);
}

void
gsw_DisplayLine(GeoPoint *endpts, float *color)
{
  if (batch_or_no_ctx() || !endpts || !color)
    return;
  TdgVertex v[2] = {tv(endpts[0]), tv(endpts[1])};
  TdgVectAtts atts = {};
  // Takes the colour from vect_color below, so the line does not depend on the mode set by
  // gsw_set_colormode, and no vector buffer needs to be open.
  atts.color_src = TdgSrcVector;
  atts.vect_color = {color[0], color[1], color[2]};
  TdgFlags flags = (1u << 0) | (1u << 1);
  int n = 2;
  TdgVector(ctx, &n, v, &atts, &flags);
}

// Needs four points: the shared origin and the ends of axes 1, 2 and 3, drawn in green, blue and
// red in that order.
void
gsw_DisplayTriad(const GeoPoint *pts)
{
  if (batch_or_no_ctx() || !pts)
    return;
  float green[3] = {0, 1, 0}, blue[3] = {0, 0, 1}, red[3] = {1, 0, 0};
  float *colours[3] = {green, blue, red};
  for (int i = 1; i <= 3; i++) {
    GeoPoint line[2] = {pts[0], pts[i]};
    gsw_DisplayLine(line, colours[i - 1]);
  }
}

void
gsw_dsp_FaceSys(Face *face, GeoSurfPar *par)
{
  if (batch_or_no_ctx() || !face || !par)
    return;
  // The axes are 0.15 of the face's length measure, so the triad keeps its proportion to the face.
  const float l = 0.15f * sgLength(face);
  sgCoordSys s;
  sgLocalSys(face, par, &s);
  GeoPoint o;
  sgPtAtPar(face, par, &o);
  triad_at(o, s, l);
}

void
gsw_dsp_EdgeSys(Edge *edge, GeoPointPar *par)
{
  if (batch_or_no_ctx() || !edge || !par)
    return;
  const float l = 0.15f * segLength(edge);
  sgCoordSys s;
  segLocalSys(edge, par, &s);
  GeoPoint o;
  segPtAtPar(edge, par, &o);
  triad_at(o, s, l);
}

// Draws a triad at the tip for a vertex that belongs to a crack object whose typeOf answer is 0;
// other vertices draw nothing. The axes are 0.8 of the tip metric long.
void
gsw_dsp_CrackTipSys(Vertex *tip_vt)
{
  if (batch_or_no_ctx() || !tip_vt)
    return;
  OdcObject crk = 0;
  if (!sas_GetCrkGeoVt(tip_vt, &crk) || !crk)
    return;
  if (OdcSendMsg(crk, "typeOf", 0, 0, 0, 0, 0, 0) != 0)
    return;
  // Zeroed before the messages, so an answer left unwritten collapses the triad to a point instead
  // of using indeterminate values.
  sgCoordSys s = {};
  float metric = 0;
  OdcSendMsg(crk, "tipCoordSys", reinterpret_cast<OdcArg>(tip_vt), reinterpret_cast<OdcArg>(&s), 0,
             0, 0, 0);
  OdcSendMsg(crk, "tipMetric", reinterpret_cast<OdcArg>(tip_vt), reinterpret_cast<OdcArg>(&metric),
             0, 0, 0, 0);
  GeoPoint o = {0, 0, 0};
  sas_vertex(GET_XYZ, arg(tip_vt->a_ptr), arg(&o), 0, 0);
  triad_at(o, s, 0.8f * metric);
}

void
gsw_dsp_CrackTipGrowVec(Vertex *tip_vt, GeoPoint *new_tip)
{
  if (batch_or_no_ctx() || !tip_vt || !new_tip)
    return;
  // The first end is filled in by the vertex query below; new_tip is the position of the other
  // end, not an offset from the tip.
  GeoPoint line[2] = {{0, 0, 0}, *new_tip};
  sas_vertex(GET_XYZ, arg(tip_vt->a_ptr), arg(&line[0]), 0, 0);
  float yellow[3] = {1, 1, 0};
  gsw_DisplayLine(line, yellow);
}

// Draws the direction mark on the middle one of the subdivision edges under e_srg, walking there
// from the edge GET_S_V_PTR answers. The order a to b follows the walk and so gives the direction.
void
gsw_dsp_srgedir(Edge *e_srg)
{
  if (!e_srg)
    return;
  const int n =
      int(reinterpret_cast<intptr_t>(sas_srg_edge(GET_NSEG_SE, arg(e_srg->a_ptr), 0, 0, 0)));
  Edge *e = reinterpret_cast<Edge *>(sas_srg_edge(GET_S_V_PTR, arg(e_srg->a_ptr), 0, 0, 0));
  if (!e)
    return;
  Vertex *a = nullptr, *b = nullptr;
  red_g_ve(e, &a, &b);
  // Along the chain: at the far vertex, the other subdivision edge under the same parent.
  redPushModel();
  red_setmodel(SDV_MODEL);
  // With n = 5 it takes 2 steps and ends on the third edge, with n = 4 one step and the second
  // edge; n of 1 or 2 stays on the first.
  for (int step = 0; step < (n - 1) / 2 && b; step++) {
    Edge *next = nullptr, *at = nullptr;
    red_g_ev(b, FIRST, &at);
    Edge *first = at;
    for (int k = red_pool_count(EDGE); at && k >= 0; k--) {
      // The edge just come from shares this parent too, so it has to be excluded or the walk would
      // turn back.
      if (at != e &&
          reinterpret_cast<Edge *>(sas_sdv_edge(GET_V_S_PTR, arg(at->a_ptr), 0, 0, 0)) == e_srg) {
        next = at;
        break;
      }
      red_g_ev(b, NEXT, &at);
      if (at == first)
        break;
    }
    // If the chain ends early, the last edge reached is used. Leaving by break, not return, makes
    // sure redPopModel still runs.
    if (!next)
      break;
    Vertex *p = nullptr, *q = nullptr;
    red_g_ve(next, &p, &q);
    // The shared vertex becomes the start and the other end of next the new far vertex, whichever
    // way next itself is stored.
    a = b;
    b = p == b ? q : p;
    e = next;
  }
  redPopModel();
  if (!a || !b)
    return;
  TdgVertex line[2] = {gsw_xyz(a), gsw_xyz(b)};
  gsw_linedir(line);
}

void
gsw_dsp_plane(float *size, GeoPlane *plane)
{
  if (!size || !plane)
    return;
  const float s = *size;
  const GeoPoint &a = plane->a, &b = plane->b, &c = plane->c;
  // The centre is a, and b and c are the directions of the sides. With size 2 and unit vectors b
  // and c at right angles the corners lie at +2 and -2 along each, a square of side 4.
  auto corner = [&](float sb, float sc) {
    return TdgVertex{a.x + sb * s * b.x + sc * s * c.x, a.y + sb * s * b.y + sc * s * c.y,
                     a.z + sb * s * b.z + sc * s * c.z};
  };
  TdgVertex sq[4] = {corner(1, 1), corner(1, -1), corner(-1, -1), corner(-1, 1)};
  gsw_polygon(ctx, DEFAULT_POLYGON, 4, sq, nullptr);
}

namespace {

// The node entry of a node number of a result mesh (indices once the mesh is hashed).
const elcNodeInfo *
mrp_node(const elcHandle *m, int node)
{
  // In a hashed mesh the number is itself the index and is range-checked; otherwise the entries
  // are searched in order, which costs a full pass for an unknown node.
  if (m->hash_created)
    return node >= 0 && node < m->num_nodes ? &m->node_info[node] : nullptr;
  for (int i = 0; i < m->num_nodes; i++)
    if (m->node_info[i].node_num == node)
      return &m->node_info[i];
  return nullptr;
}

GeoPoint
mrp_at(const elcHandle *m, const elcNodeInfo *n, float mf)
{
  GeoPoint p = {n->coords.x, n->coords.y, n->coords.z};
  // The response is found by position in the array, so n must point into this mesh's node_info.
  // Without a response of at least three values, or with mf 0, the undeformed position is
  // returned.
  const long i = n - m->node_info;
  if (mf != 0 && m->node_resp && m->num_fvs_per_node >= 3 && m->node_resp[i].resp_value) {
    p.x += mf * m->node_resp[i].resp_value[0];
    p.y += mf * m->node_resp[i].resp_value[1];
    p.z += mf * m->node_resp[i].resp_value[2];
  }
  return p;
}

// The line elements; false when one lists more than two nodes (the drawing ends there).
bool
mrp_lines(const elcHandle *m, float mf, float *colour)
{
  for (int e = 0; e < m->num_elems; e++) {
    const elcElemInfo &el = m->elem_info[e];
    if (el.elem_type != L2)
      continue;
    // Lines drawn before this element stay on the screen; the false result stops the caller from
    // adding markers or further lines.
    if (el.num_nodes > 2)
      return false;
    if (el.num_nodes < 2 || !el.connectivity)
      continue;
    const elcNodeInfo *a = mrp_node(m, el.connectivity[0]), *b = mrp_node(m, el.connectivity[1]);
    if (!a || !b)
      continue;
    GeoPoint line[2] = {mrp_at(m, a, mf), mrp_at(m, b, mf)};
    gsw_DisplayLine(line, colour);
  }
  return true;
}

void
mrp_markers(const elcHandle *m, float mf, gswColorMode mode)
{
  gsw_set_colormode(mode);
  gsw_open_vecbuff(ctx);
  for (int i = 0; i < m->num_nodes; i++) {
    TdgVertex p = tv(mrp_at(m, &m->node_info[i], mf));
    gsw_point(&p);
  }
  gsw_close_vecbuff();
}

} // namespace

// Draws in layers: undeformed lines in white, markers on the undeformed nodes, then on request the
// lines in red and a second set of markers, both displaced by mf. The two options are independent
// unless the red pass fails, which also leaves out the last markers.
void
gsw_dsp_MrpMesh(struct elcHandle *mrep, int disp_bc, float mf, int disp_boxes)
{
  if (batch_or_no_ctx() || !mrep || !mrep->node_info || !mrep->elem_info)
    return;
  float white[3] = {1, 1, 1}, red[3] = {1, 0, 0};
  if (!mrp_lines(mrep, 0, white))
    return;
  mrp_markers(mrep, 0, CRKVERTS_COLOR);
  if (disp_bc && !mrp_lines(mrep, mf, red))
    return;
  if (disp_boxes)
    mrp_markers(mrep, mf, HILITE_VECTOR);
}
