// Geometry operations of plane, bicubic B-spline and cubic Bezier faces. A plane's parameters
// are lengths along its in-plane axes from its first construction vertex; a B-spline patch
// runs over [u[2], u[n]] × [v[2], v[m]]; a Bezier triangle over u, v in [0, 1].

#include "Red/red_facefunc.h"

#include "Red/red_geom_int.h"
#include "Red/red_incl.h"
#include "Sas/sas_geomdesc.h"
#include "Utl/utl_mm.h"

#include <algorithm>
#include <cmath>

namespace {

GeoPoly *
poly_of(Fgeomdesc_attr *fdesc)
{
  return reinterpret_cast<GeoPoly *>(fdesc->data);
}
Spl_qua *
qua_of(Fgeomdesc_attr *fdesc)
{
  return reinterpret_cast<Spl_qua *>(fdesc->data);
}
Spl_tri *
tri_of(Fgeomdesc_attr *fdesc)
{
  return reinterpret_cast<Spl_tri *>(fdesc->data);
}

GeoPlane
plane_of(const GeoPoly *poly)
{
  return GeoPlane{poly->a, poly->u, poly->v};
}

void
widen(float *box, const GeoPoint &p, bool first)
{
  if (first) {
    box[0] = box[1] = p.x;
    box[2] = box[3] = p.y;
    box[4] = box[5] = p.z;
    return;
  }
  box[0] = std::min(box[0], p.x);
  box[1] = std::max(box[1], p.x);
  box[2] = std::min(box[2], p.y);
  box[3] = std::max(box[3], p.y);
  box[4] = std::min(box[4], p.z);
  box[5] = std::max(box[5], p.z);
}

float
max_abs(const GeoPoint &p)
{
  return std::max({std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)});
}

// Model distance within which a ray's hit counts as on the face's boundary: a few float
// roundings of the intersection at the scale of the ray and the model, never below the global
// tolerance. It stays well inside the distance at which the shell's ray count takes the hits of
// two faces for one pass through their common edge, so a hit accepted here beside an edge is
// always merged with its neighbour's hit on the other side rather than counted twice.
float
boundary_tol(const GeoLine *line, const GeoPoint &pt)
{
  float tol = 0.0f;
  GeoGetTolerance(&tol);
  return std::max(tol, 4e-6f * (GeoDist(&line->d, &pt) + max_abs(pt)));
}

// Step 2 of the line-crossing test, common to the three kinds: a hit behind the line origin,
// inside the face's parameter box and inside its loops. The point-in-face test is exact, and a
// hit exactly on an edge between two faces can round outside both of them, losing the crossing;
// so a hit within rounding of the face's boundary counts too. The shell's ray count merges the
// hits of the faces on that edge into one.
int
count_crossing(
    Face_attrib *f_att, const GeoLine *line, const GeoPoint &pt, float t, const GeoSurfPar &par)
{
  if (t > 0.0f)
    return 0;
  const float tol = boundary_tol(line, pt);
  float ratio[2] = {1.0f, 1.0f};
  Fgeomdesc_attr *fdesc = f_att->geo_ptr;
  if (sas_fops(fdesc) && sas_fops(fdesc)->maptol_func &&
      !sas_fops(fdesc)->maptol_func(fdesc, ratio))
    ratio[0] = ratio[1] = 1.0f;
  Map_pnt mp{};
  mp.face = f_att->f_ptr;
  red_geom_set_xyz(&mp, pt);
  mp.u = par.u;
  mp.v = par.v;
  mp.c_tol = tol;
  mp.mu_tol = ratio[0] * tol;
  mp.mv_tol = ratio[1] * tol;
  if (par.u < f_att->u_min - mp.mu_tol || par.u > f_att->u_max + mp.mu_tol ||
      par.v < f_att->v_min - mp.mv_tol || par.v > f_att->v_max + mp.mv_tol)
    return 0;
  if (red_i_finclsn(&mp, f_att->f_ptr))
    return 1;
  Edgeuse *eu = nullptr;
  return red_i_proxfbdry(&mp, f_att->f_ptr, &eu) != 0 ? 1 : 0;
}

// Parameter to model ratio of one step from the origin; a degenerate step keeps 1.
float
step_ratio(float step, const GeoPoint &p0, const GeoPoint &p1)
{
  const float d = GeoDist(&p0, &p1);
  return d > 0.0f ? step / d : 1.0f;
}

} // namespace

// ---- Tolerance ratios ----

int
red_planmaptol(Fgeomdesc_attr *, float *ratio_tol)
{
  ratio_tol[0] = 1.0f;
  ratio_tol[1] = 1.0f;
  return 1;
}

int
red_bsplmaptol(Fgeomdesc_attr *fdesc, float *ratio_tol)
{
  Spl_qua *qua = qua_of(fdesc);
  const float su = qua->u[1] - qua->u[0], sv = qua->v[1] - qua->v[0];
  GeoPoint p0, pu, pv;
  ratio_tol[0] = ratio_tol[1] = 1.0f;
  if (!red_geom_qua_eval(qua, 0.0f, 0.0f, &p0, nullptr) ||
      !red_geom_qua_eval(qua, su, 0.0f, &pu, nullptr) ||
      !red_geom_qua_eval(qua, 0.0f, sv, &pv, nullptr))
    return 0;
  ratio_tol[0] = step_ratio(su, p0, pu);
  ratio_tol[1] = step_ratio(sv, p0, pv);
  return 1;
}

int
red_bziemaptol(Fgeomdesc_attr *fdesc, float *ratio_tol)
{
  Spl_tri *tri = tri_of(fdesc);
  const float third = 1.0f / 3.0f;
  GeoPoint p0, pu, pv;
  ratio_tol[0] = ratio_tol[1] = 1.0f;
  if (!red_geom_tri_eval(tri, 0.0f, 0.0f, &p0, nullptr) ||
      !red_geom_tri_eval(tri, third, 0.0f, &pu, nullptr) ||
      !red_geom_tri_eval(tri, 0.0f, third, &pv, nullptr))
    return 0;
  ratio_tol[0] = step_ratio(third, p0, pu);
  ratio_tol[1] = step_ratio(third, p0, pv);
  return 1;
}

// ---- Boxes ----

// Every vertex of every loop of the face, loop after loop; walks are bounded so that a broken
// ring cannot hang them.
int
red_planbox(Face_attrib *f_att, float *bnd_box)
{
  Face *f = f_att->f_ptr;
  if (!f || !f->ffu_ptr || !f->ffu_ptr->fulu_ptr)
    return 0;
  constexpr int kMaxWalk = 1 << 24;
  bool first = true;
  Loopuse *lu0 = f->ffu_ptr->fulu_ptr, *lu = lu0;
  int nl = 0;
  do {
    if (lu->downptr == VERTEXUSE && lu->dwn.luvu_ptr) {
      GeoPoint p;
      red_geom_vertex_xyz(lu->dwn.luvu_ptr->vuv_ptr, &p);
      widen(bnd_box, p, first);
      first = false;
    } else if (lu->downptr == EDGEUSE && lu->dwn.lueu_ptr) {
      Edgeuse *eu0 = lu->dwn.lueu_ptr, *eu = eu0;
      int ne = 0;
      do {
        GeoPoint p;
        red_geom_vertex_xyz(eu->euvu_ptr->vuv_ptr, &p);
        widen(bnd_box, p, first);
        first = false;
        eu = eu->fwd.lueu_cw;
      } while (eu && eu != eu0 && ++ne < kMaxWalk);
    }
    lu = lu->fulu_next;
  } while (lu && lu != lu0 && ++nl < kMaxWalk);
  return first ? 0 : 1;
}

int
red_bsplbox(Face_attrib *f_att, float *bnd_box)
{
  Spl_qua *qua = qua_of(f_att->geo_ptr);
  const float du = f_att->u_max - f_att->u_min, dv = f_att->v_max - f_att->v_min;
  int np = qua->step_size_u > 0.0f ? static_cast<int>(std::floor(du / qua->step_size_u + 0.5f)) : 1;
  int mp = qua->step_size_v > 0.0f ? static_cast<int>(std::floor(dv / qua->step_size_v + 0.5f)) : 1;
  np = std::max(1, np);
  mp = std::max(1, mp);
  bool first = true;
  for (int j = 0; j <= mp; ++j)
    for (int i = 0; i <= np; ++i) {
      const float u = f_att->u_min + (static_cast<float>(i) / static_cast<float>(np)) * du;
      const float v = f_att->v_min + (static_cast<float>(j) / static_cast<float>(mp)) * dv;
      GeoPoint p;
      if (!red_geom_qua_eval(qua, u, v, &p, nullptr))
        continue;
      widen(bnd_box, p, first);
      first = false;
    }
  return first ? 0 : 1;
}

int
red_bziebox(Face_attrib *f_att, float *bnd_box)
{
  Spl_tri *tri = tri_of(f_att->geo_ptr);
  const float du = f_att->u_max - f_att->u_min, dv = f_att->v_max - f_att->v_min;
  int np = tri->step_size > 0.0f
               ? static_cast<int>(std::floor(std::max(du, dv) / tri->step_size + 0.5f))
               : 1;
  np = std::max(1, np);
  bool first = true;
  for (int i = 0; i <= np; ++i)
    for (int j = 0; j <= np - i; ++j) {
      const float u = f_att->u_min + (static_cast<float>(i) / static_cast<float>(np)) * du;
      const float v = f_att->v_min + (static_cast<float>(j) / static_cast<float>(np)) * dv;
      GeoPoint p;
      if (!red_geom_tri_eval(tri, u, v, &p, nullptr))
        continue;
      widen(bnd_box, p, first);
      first = false;
    }
  return first ? 0 : 1;
}

// ---- Line crossings ----

int
red_intsctlineplan(Face_attrib *f_att, const GeoLine *line)
{
  const GeoPlane plane = plane_of(poly_of(f_att->geo_ptr));
  GeoPoint pt;
  GeoPointPar t;
  GeoSurfPar par;
  if (GeoIntscLinePlane(line, &plane, &pt, &t, &par) != GeoValid)
    return 0;
  return count_crossing(f_att, line, pt, t, par);
}

int
red_intsctlinebspl(Face_attrib *f_att, const GeoLine *line)
{
  GeoLine l = *line;
  GeoPoint pt;
  GeoPointPar t;
  GeoSurfPar par;
  if (!spl_intsct_line_qua(&l, qua_of(f_att->geo_ptr), &pt, &t, &par))
    return 0;
  return count_crossing(f_att, line, pt, t, par);
}

int
red_intsctlinebzie(Face_attrib *f_att, const GeoLine *line)
{
  GeoLine l = *line;
  GeoPoint pt;
  GeoPointPar t;
  GeoSurfPar par;
  if (!spl_intsct_line_tri(&l, tri_of(f_att->geo_ptr), &pt, &t, &par))
    return 0;
  return count_crossing(f_att, line, pt, t, par);
}

// ---- Evaluation ----

int
red_evalplan(Fgeomdesc_attr *fdesc, Map_pnt *coords, int norm_flag, GeoPoint *normal)
{
  GeoPoly *poly = poly_of(fdesc);
  const GeoPlane plane = plane_of(poly);
  const GeoSurfPar par{coords->u, coords->v};
  GeoPoint p;
  GeoEvalPlane(&par, &plane, &p);
  red_geom_set_xyz(coords, p);
  if (norm_flag == 1 && normal)
    *normal = poly->n;
  return 1;
}

int
red_evalbspl(Fgeomdesc_attr *fdesc, Map_pnt *coords, int norm_flag, GeoPoint *normal)
{
  GeoPoint p, n;
  const bool want = norm_flag == 1 && normal;
  if (!red_geom_qua_eval(qua_of(fdesc), coords->u, coords->v, &p, want ? &n : nullptr))
    return 0;
  red_geom_set_xyz(coords, p);
  if (want)
    *normal = n;
  return 1;
}

int
red_evalbzie(Fgeomdesc_attr *fdesc, Map_pnt *coords, int norm_flag, GeoPoint *normal)
{
  GeoPoint p, n;
  const bool want = norm_flag == 1 && normal;
  if (!red_geom_tri_eval(tri_of(fdesc), coords->u, coords->v, &p, want ? &n : nullptr))
    return 0;
  red_geom_set_xyz(coords, p);
  if (want)
    *normal = n;
  return 1;
}

// ---- Proximity ----

int
red_i_planprox(Fgeomdesc_attr *fdesc, Map_pnt *coords)
{
  const GeoPoint pt = red_geom_xyz_of(coords);
  GeoPoint clst;
  GeoSurfPar par;
  const GeoStatus inside = GeoClstPtPoly(poly_of(fdesc), &pt, &clst, &par);
  coords->u = par.u;
  coords->v = par.v;
  if (inside != GeoValid || GeoDist(&pt, &clst) > coords->c_tol)
    return 0;
  red_geom_set_xyz(coords, clst);
  return 1;
}

int
red_i_bsplprox(Fgeomdesc_attr *fdesc, Map_pnt *coords)
{
  GeoPoint pt = red_geom_xyz_of(coords);
  GeoPoint clst;
  GeoSurfPar par;
  if (!spl_clst_pt_qua(qua_of(fdesc), &pt, &clst, &par))
    return 0;
  coords->u = par.u;
  coords->v = par.v;
  if (GeoDist(&pt, &clst) > coords->c_tol)
    return 0;
  red_geom_set_xyz(coords, clst);
  return 1;
}

// ---- Pick ----

int
red_hittestplan(Fgeomdesc_attr *fdesc, const GeoLine *line, float *par_line, Map_pnt *coords)
{
  GeoPoint pt;
  GeoPointPar t;
  GeoSurfPar par;
  if (GeoIntscLinePoly(line, poly_of(fdesc), &pt, &t, &par) != GeoValid)
    return 0;
  red_geom_set_xyz(coords, pt);
  coords->u = par.u;
  coords->v = par.v;
  *par_line = t;
  return 1;
}

int
red_hittestbspl(Fgeomdesc_attr *fdesc, const GeoLine *line, float *par_line, Map_pnt *coords)
{
  GeoLine l = *line;
  GeoPoint pt;
  GeoPointPar t;
  GeoSurfPar par;
  if (!spl_intsct_line_qua(&l, qua_of(fdesc), &pt, &t, &par))
    return 0;
  red_geom_set_xyz(coords, pt);
  coords->u = par.u;
  coords->v = par.v;
  *par_line = t;
  return 1;
}

int
red_hittestbzie(Fgeomdesc_attr *fdesc, const GeoLine *line, float *par_line, Map_pnt *coords)
{
  GeoLine l = *line;
  GeoPoint pt;
  GeoPointPar t;
  GeoSurfPar par;
  if (!spl_intsct_line_tri(&l, tri_of(fdesc), &pt, &t, &par))
    return 0;
  red_geom_set_xyz(coords, pt);
  coords->u = par.u;
  coords->v = par.v;
  *par_line = t;
  return 1;
}

// ---- Geometry of a new edge ----

int
red_planedgedesc(Fgeomdesc_attr *, Map_pnt *coords, Geo_type *type, Intrp_pts *pts)
{
  *type = LINE_EDGE;
  pts->n = 1;
  pts->m = 0;
  pts->points = red_geom_alloc_pts(2);
  red_geom_set_pt(pts->points, 0, red_geom_xyz_of(&coords[0]));
  red_geom_set_pt(pts->points, 1, red_geom_xyz_of(&coords[1]));
  return 1;
}

// ---- Normals ----

int
red_planfacenorm(Face_attrib *f_att, GeoPoint *normal)
{
  *normal = poly_of(f_att->geo_ptr)->n;
  return 1;
}

int
red_bsplfacenorm(Face_attrib *f_att, GeoPoint *normal)
{
  GeoPoint p;
  return red_geom_qua_eval(qua_of(f_att->geo_ptr), 0.5f * (f_att->u_min + f_att->u_max),
                           0.5f * (f_att->v_min + f_att->v_max), &p, normal);
}

int
red_bziefacenorm(Face_attrib *f_att, GeoPoint *normal)
{
  GeoPoint p;
  return red_geom_tri_eval(tri_of(f_att->geo_ptr), (f_att->u_min + f_att->u_max) / 3.0f,
                           (f_att->v_min + f_att->v_max) / 3.0f, &p, normal);
}

// ---- Operations no face kind provides ----

int
red_intsctplanplan(Face_attrib *, const GeoPlane *, Intrp_pts *)
{
  return 0;
}
int
red_intsctplanbspl(Face_attrib *, const GeoPlane *, Intrp_pts *)
{
  return 0;
}
int
red_intsctplanbzie(Face_attrib *, const GeoPlane *, Intrp_pts *)
{
  return 0;
}
int
red_splitplan(Face_attrib *, Edge *, Tplgy_pts *, Intrp_pts *, Tplgy_pts *, Intrp_pts *)
{
  return 0;
}
int
red_splitbspl(Face_attrib *, Edge *, Tplgy_pts *, Intrp_pts *, Tplgy_pts *, Intrp_pts *)
{
  return 0;
}
int
red_splitbzie(Face_attrib *, Edge *, Tplgy_pts *, Intrp_pts *, Tplgy_pts *, Intrp_pts *)
{
  return 0;
}
int
red_squeezeplan(Face_attrib *, Face_attrib *, Edge *, Vertex **, Tplgy_pts *, Intrp_pts *)
{
  return 0;
}
int
red_squeezebzie(Face_attrib *, Face_attrib *, Edge *, Vertex **, Tplgy_pts *, Intrp_pts *)
{
  return 0;
}

// ---- Reversal ----

int
red_reverseplan(Fgeomdesc_attr *fdesc)
{
  GeoPoly *poly = poly_of(fdesc);
  std::reverse(poly->verts, poly->verts + poly->n_verts);
  GeoNormPlane frame;
  if (GeoGenPoly(&poly->n_verts, poly->verts, &frame) == GeoValid)
    static_cast<GeoNormPlane &>(*poly) = frame;
  return 1;
}

int
red_reversebspl(Fgeomdesc_attr *fdesc)
{
  Spl_qua *qua = qua_of(fdesc);
  const int row = qua->n + 1;
  for (int j = 0; j <= qua->m; ++j)
    std::reverse(qua->coords + j * row, qua->coords + (j + 1) * row);
  return 1;
}

int
red_reversebzie(Fgeomdesc_attr *fdesc)
{
  static constexpr int kPerm[10] = {3, 2, 1, 0, 6, 5, 4, 8, 7, 9};
  Spl_tri *tri = tri_of(fdesc);
  GeoPoint old[10];
  std::copy(tri->coords, tri->coords + 10, old);
  for (int i = 0; i < 10; ++i)
    tri->coords[i] = old[kPerm[i]];
  return 1;
}
