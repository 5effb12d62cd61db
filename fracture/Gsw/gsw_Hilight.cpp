// Highlight echoes.
#include "Gsw/gsw_tdg.h"

#include "Gsw/gsw_Hilight.h"

#include "Gbl/gbl_chk.h"
#include "Gsw/gsw_Primtvs.h"
#include "Gsw/gsw_int.h"
#include "Red/red_adj.h"
#include "Red/red_inq.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_geomdesc.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mm.h"
#include "Xtk/xtk_host.h"

#include <cmath>

namespace {

Sas_arg
arg(const void *p)
{
  return reinterpret_cast<Sas_arg>(p);
}

bool
off()
{
  return batch_run != 0;
}

// The mode must stay current until the close, because the close reads it to colour the whole
// record. A count of zero or less leaves the buffer empty, so no record is made.
void
markers(TdgCtxPtr c, gswColorMode mode, int n, TdgVertex *pt)
{
  if (off() || !c || !pt)
    return;
  gsw_set_colormode(mode);
  gsw_open_vecbuff(c);
  for (int i = 0; i < n; i++)
    gsw_point(&pt[i]);
  gsw_close_vecbuff();
}

// One buffer stays open across all loops of the face, so the boundary of a hole goes out together
// with the outer one unless the buffer fills on the way. Edge uses without an edge are passed
// over.
void
face_boundary(Face *f, gswColorMode mode)
{
  if (off() || !ctx || !f)
    return;
  gsw_set_colormode(mode);
  gsw_open_vecbuff(ctx);
  gsw_for_each_edge_loop(f, [](Loopuse *lu) {
    gsw_for_each_edgeuse(lu, NEXT, [](Edgeuse *eu) {
      if (eu->eue_ptr)
        gsw_draw_edge(eu->eue_ptr);
    });
  });
  gsw_close_vecbuff();
}

} // namespace

void
gsw_HilightPts(TdgCtxPtr given_ctx, int num_pts, TdgVertex *pt)
{
  markers(given_ctx, HILITE_POINT, num_pts, pt);
}

void
gsw_HilightSegs(TdgCtxPtr given_ctx, int num_pts, TdgVertex *pt)
{
  if (off() || !given_ctx || !pt)
    return;
  gsw_set_colormode(HILITE_VECTOR);
  gsw_open_vecbuff(given_ctx);
  // A connected polyline: three points A, B, C go into the buffer as the pairs A-B and B-C.
  gsw_vectors(MDDD_VECTOR, num_pts, pt);
  gsw_close_vecbuff();
}

void
gsw_hilite_pts(int num_pts, TdgVertex *pt)
{
  markers(ctx, HILITE_POINT, num_pts, pt);
}

void
gsw_hilite_mypts(int num_pts, TdgVertex *pt)
{
  markers(ctx, CRKVERTS_COLOR, num_pts, pt);
}

void
gsw_hilite_vts(int num_v, Vertex **v_list)
{
  if (off() || !ctx || !v_list)
    return;
  gsw_set_colormode(HILITE_POINT);
  gsw_open_vecbuff(ctx);
  for (int i = 0; i < num_v; i++)
    if (v_list[i]) {
      TdgVertex p = gsw_xyz(v_list[i]);
      gsw_point(&p);
    }
  gsw_close_vecbuff();
}

void
gsw_hilite_edges(int n, Edge **e_list)
{
  if (off() || !ctx || !e_list)
    return;
  gsw_set_colormode(HILITE_VECTOR);
  gsw_open_vecbuff(ctx);
  for (int i = 0; i < n; i++)
    if (e_list[i])
      gsw_draw_edge(e_list[i]);
  gsw_close_vecbuff();
}

void
gsw_hilite_face(Face *f)
{
  face_boundary(f, HILITE_FACE);
}

// ctx is not tested here because face_boundary tests it for each face. Each face also opens and
// closes a buffer of its own, so the faces give separate vector records.
void
gsw_hilite_faces(int n, Face **f_list)
{
  if (off() || !f_list)
    return;
  for (int i = 0; i < n; i++)
    if (f_list[i])
      gsw_hilite_face(f_list[i]);
}

void
gsw_hilite_faceid(Face *f)
{
  face_boundary(f, DEFMESH_COLOR);
}

// The edges are drawn with the buffer open, while the polygons go to the library at once and not
// through it. HILITE_FACE colours vectors only, so gsw_polygon sets no colour for these polygons.
void
gsw_hilite_msh_face(Face *f)
{
  if (off() || !ctx || !f)
    return;
  gsw_set_colormode(HILITE_FACE);
  gsw_open_vecbuff(ctx);
  gsw_for_each_edge_loop(f, [](Loopuse *lu) {
    int n = 0;
    red_g_neulu(lu, &n);
    if (n <= 0)
      return;
    // One entry more than the loop has edge uses, for the closing point: a loop of four uses ends
    // with k = 5. The k >= n test below keeps the walk itself out of that last entry.
    auto *pts = static_cast<TdgVertex *>(utl_calloc(size_t(n) + 1, sizeof(TdgVertex)));
    auto *norms = static_cast<TdgVertex *>(utl_calloc(size_t(n) + 1, sizeof(TdgVertex)));
    int k = 0;
    Edgeuse *last = nullptr;
    gsw_for_each_edgeuse(lu, NEXT, [&](Edgeuse *eu) {
      if (k >= n)
        return;
      if (eu->eue_ptr)
        gsw_draw_edge(eu->eue_ptr);
      if (eu->euvu_ptr && eu->euvu_ptr->vuv_ptr)
        pts[k++] = gsw_xyz(eu->euvu_ptr->vuv_ptr);
      last = eu;
    });
    // The end of the last use closes the ring on the first point.
    if (last && last->eueu_mate_ptr && last->eueu_mate_ptr->euvu_ptr &&
        last->eueu_mate_ptr->euvu_ptr->vuv_ptr)
      pts[k++] = gsw_xyz(last->eueu_mate_ptr->euvu_ptr->vuv_ptr);
    gsw_polygon(ctx, DEFAULT_POLYGON, k, pts, norms);
    utl_free(pts);
    utl_free(norms);
  });
  gsw_close_vecbuff();
}

void
gsw_hilite_region(Hchy_level level, Region *r)
{
  if (off() || !ctx || level < GEO || level > MSH)
    return;
  // The level is made current before the model is fetched, because red_getcurrmodel and the edge
  // walk below work on the current model.
  red_setmodel(gblGetModelType(level));
  Model *m = nullptr;
  red_getcurrmodel(&m);
  if (!m || !m->me_ptr)
    return;
  gsw_set_colormode(HILITE_REGION);
  gsw_open_vecbuff(ctx);
  Edge *first = reinterpret_cast<Edge *>(red_g_b(FIRST, EDGE)), *e = first;
  // Ends when the walk returns null or comes back to the first edge; the pool count bounds it if
  // neither happens.
  for (int k = red_pool_count(EDGE); e && k >= 0; k--) {
    Edgeuse *eu = nullptr;
    Loopuse *lu = nullptr;
    Faceuse *fu = nullptr;
    Shell *s = nullptr;
    if (red_i_er(e, r, &eu, &lu, &fu, &s) == 1)
      gsw_draw_edge(e);
    e = reinterpret_cast<Edge *>(red_g_b(NEXT, EDGE));
    if (e == first)
      break;
  }
  gsw_close_vecbuff();
}

void
gsw_hilite_esdv(SbdvData *sbdv)
{
  if (off() || !ctx || !sbdv || !sbdv->edge)
    return;
  Edge *e = reinterpret_cast<Edge *>(sbdv->edge);
  auto *ea = reinterpret_cast<Edge_attrib *>(e->a_ptr);
  auto *desc = reinterpret_cast<Egeomdesc_attr *>(sas_edge(GET_E_GEOMDESC, arg(e->a_ptr), 0, 0, 0));
  Egeomfunc *ops = desc ? desc->geo_func : nullptr;
  int n_seg = sbdv->n_seg;
  float ratio = 1.0f;
  if (sbdv->sdv_opt) {
    if (!ops || !ops->len_func || sbdv->len_seg <= 0)
      return;
    // Rounds to the nearest whole number of segments: a length of 10 with segments of 4 gives 2.5
    // + 0.5, so 3, and with segments of 3 gives 3.83, cut to 3.
    n_seg = int(ops->len_func(ea) / sbdv->len_seg + 0.5f);
  } else if (sbdv->ratio_seg[1] != 0) {
    // A zero second term leaves the ratio at 1 and avoids the division.
    ratio = float(sbdv->ratio_seg[0]) / float(sbdv->ratio_seg[1]);
  }
  gsw_set_colormode(HILITE_VECTOR);
  gsw_open_vecbuff(ctx);
  gsw_draw_edge(e);
  if (n_seg > 1) {
    // For bias 1 an odd count is raised to the next even one, 5 to 6, before the arrays are sized
    // from it.
    if (sbdv->bias == 1 && n_seg % 2 == 1)
      n_seg++;
    auto *pts = static_cast<GeoPoint *>(utl_calloc(size_t(n_seg), sizeof(GeoPoint)));
    auto *par = static_cast<float *>(utl_calloc(size_t(n_seg), sizeof(float)));
    bool ok = true;
    if (sbdv->bias == 0) {
      ok = ops && ops->subdvd_func && ops->subdvd_func(ea, n_seg, 0, ratio, pts);
    } else {
      GeoSurfPar par0 = {0, 0}, par1 = {0, 0};
      if (sbdv->bias == 1)
        gbl_sdv_center_bias(e, n_seg, ratio, par, &par0, &par1, pts);
      else
        gbl_sdv_ansys_bias(e, n_seg, ratio, par, &par0, &par1, pts);
    }
    // n_seg segments have n_seg - 1 interior points, so the last array entry is not drawn.
    if (ok)
      for (int i = 0; i < n_seg - 1; i++) {
        TdgVertex p = {pts[i].x, pts[i].y, pts[i].z};
        gsw_point(&p);
      }
    utl_free(pts);
    utl_free(par);
  }
  gsw_close_vecbuff();
}
