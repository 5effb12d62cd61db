// The modeler's surfaces generated from a boundary: the choice of surface type, B-spline patches
// blended from four boundary curves (Coons) and Bezier triangles from nine boundary points.
// Existing boundary edges are reached through the operations their descriptors hold. Interval
// counts per edge are rounded to the nearest whole number, and a side short of its opposite
// side's count takes the whole difference on its longest edge.

#include "Red/red_gensurf.h"

#include "Err/err_pckg.h"
#include "Red/red_gensurf_int.h"
#include "Red/red_geom_int.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_geomdesc.h"
#include "Utl/utl_mm.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

using namespace red_gensurf;

Edge_attrib *
edge_att(Edge *e)
{
  return reinterpret_cast<Edge_attrib *>(e->a_ptr);
}

const Egeomdesc_attr *
edge_ops(Edge *e)
{
  Edge_attrib *att = edge_att(e);
  return att && att->geo_ptr ? sas_eops(att->geo_ptr) : nullptr;
}

// The interior points of side p cut into `count` equal steps, running from position p to p+1:
// an existing edge through its subdivision (reversed when it runs the other way), a new side
// on its interpolating curve at equal parameter steps.
int
side_interior(int p,
              int count,
              Vertex **v_list,
              Edge **e_list,
              const int *found_edge,
              SideCurves &curves,
              const Intrp_pts *edgpts_list,
              GeoPoint *out)
{
  if (count <= 1)
    return 1;
  if (found_edge[p]) {
    Edge *e = e_list[p];
    const Egeomdesc_attr *ops = edge_ops(e);
    if (!ops || !ops->subdvd_func(edge_att(e), count, 0, 1.0f, out))
      return 0;
    Vertex *v1, *v2;
    red_geom_edge_verts(e, &v1, &v2);
    if (v_list[p] != v1)
      std::reverse(out, out + count - 1);
    return 1;
  }
  Spl_crv *crv = curves.at(p);
  if (!crv)
    return 0;
  const float len = static_cast<float>(edgpts_list[p].n);
  for (int k = 1; k < count; ++k)
    if (!red_geom_crv_eval(crv, (static_cast<float>(k) / static_cast<float>(count)) * len,
                           &out[k - 1]))
      return 0;
  return 1;
}

} // namespace

// ---- Surface type ----

int
red_get_intrfacetype(int n_verts,
                     GeoPoint *pts,
                     Edge **e_list,
                     int *found_edge,
                     Intrp_pts *edgpts_list,
                     int *n_corners,
                     Geo_type *geo_type)
{
  if (n_verts < 3)
    return 0;
  GeoNormPlane frame;
  if (GeoGenPoly(&n_verts, pts, &frame) != GeoValid)
    return 0;
  bool planar = true;
  for (int i = 0; i < n_verts && planar; ++i)
    planar = GeoIsOnPlane(&pts[i], &frame) == GeoTrue;
  for (int i = 0; i < n_verts && planar; ++i) {
    if (found_edge[i]) {
      Edge *e = e_list[i];
      Edge_attrib *att = edge_att(e);
      Egeomdesc_attr *desc = reinterpret_cast<Egeomdesc_attr *>(
          sas_edge(GET_E_GEOMDESC, reinterpret_cast<Sas_arg>(att), 0, 0, 0));
      int n_seg = 1;
      // A curved edge is judged by its own subdivision answer, not by its kind.
      planar = desc && sas_eops(desc)->minsubdv_func && sas_eops(desc)->minsubdv_func(att, &n_seg);
    } else if (edgpts_list && edgpts_list[i].n > 1 && edgpts_list[i].points) {
      const GeoPoint &p0 = pts[i];
      const GeoPoint &p1 = pts[(i + 1) % n_verts];
      const float size = GeoDist(&p0, &p1);
      GeoLine chord;
      GeoGenLine(&p0, &p1, &chord);
      for (int k = 1; k < edgpts_list[i].n && planar; ++k) {
        const GeoPoint q = red_geom_pt(edgpts_list[i].points, k);
        GeoPoint foot;
        GeoPointPar t;
        if (size > 0.0f)
          GeoClstPtLine(&chord, &q, &foot, &t);
        else
          foot = p0;
        planar = GeoDist(&q, &foot) <= 0.05f * size;
      }
    }
  }
  if (planar) {
    *geo_type = PLAN_FACE;
    *n_corners = n_verts;
  } else if (n_verts == 3) {
    *geo_type = BZIE_FACE;
    *n_corners = 3;
  } else {
    *geo_type = BSPL_FACE;
    *n_corners = 4;
  }
  return 1;
}

// ---- B-spline patch from four boundary curves ----

int
red_gen_bsplintrface(int n_verts,
                     Vertex **v_list,
                     Edge **e_list,
                     int *found_vert,
                     int *found_edge,
                     int *corner_id,
                     Intrp_pts *edgpts_list,
                     int minsegs,
                     int maxsegs,
                     Tplgy_pts *vts,
                     Intrp_pts *pts)
{
  clear_outputs(vts, pts);
  const int n = n_verts;
  if (n < 4 || minsegs < 1 || maxsegs < minsegs)
    return 0;
  for (int k = 0; k < 4; ++k)
    if (corner_id[k] < 0 || corner_id[k] >= n)
      return 0;
  SideCurves curves(n, found_edge, edgpts_list);
  const int first = corner_id[0];
  if (!corner_list(n, first, v_list, found_vert, found_edge, edgpts_list, vts)) {
    free_outputs(vts, pts);
    return 0;
  }

  // Side lengths, by position.
  std::vector<float> side_len(static_cast<size_t>(n), 0.0f);
  for (int p = 0; p < n; ++p) {
    if (found_edge[p]) {
      const Egeomdesc_attr *ops = edge_ops(e_list[p]);
      side_len[static_cast<size_t>(p)] = ops ? ops->len_func(edge_att(e_list[p])) : 0.0f;
    } else if (edgpts_list && edgpts_list[p].points) {
      float len = 0.0f;
      for (int k = 0; k < edgpts_list[p].n; ++k) {
        const GeoPoint a = red_geom_pt(edgpts_list[p].points, k);
        const GeoPoint b = red_geom_pt(edgpts_list[p].points, k + 1);
        len += GeoDist(&a, &b);
      }
      side_len[static_cast<size_t>(p)] = len;
    }
  }

  // The four boundary curves: the sides of each, its length and its longest side.
  std::vector<int> curve_of(static_cast<size_t>(n), 0);
  float curve_len[4] = {0, 0, 0, 0};
  int longest[4] = {-1, -1, -1, -1};
  int n_sides[4] = {0, 0, 0, 0};
  {
    int c = 0;
    for (int s = 0; s < n; ++s) {
      const int p = (first + s) % n;
      curve_of[static_cast<size_t>(p)] = c;
      ++n_sides[c];
      curve_len[c] += side_len[static_cast<size_t>(p)];
      if (longest[c] < 0 ||
          side_len[static_cast<size_t>(p)] > side_len[static_cast<size_t>(longest[c])])
        longest[c] = p;
      if (c <= 2 && (p + 1) % n == corner_id[c + 1])
        ++c;
    }
  }
  for (int c = 0; c < 4; ++c)
    if (n_sides[c] == 0) {
      free_outputs(vts, pts);
      return 0;
    }

  // Net size from the ratio of the curve lengths.
  const float den = curve_len[1] + curve_len[3];
  const float r = den > 0.0f ? (curve_len[0] + curve_len[2]) / den : 1.0f;
  const float fmin = static_cast<float>(minsegs), fmax = static_cast<float>(maxsegs);
  int nn, mm;
  if (r > 1.0f && r < fmax / fmin) {
    nn = near_int(fmax / r);
    mm = maxsegs;
  } else if (r > 1.0f) {
    nn = minsegs;
    mm = std::min(100, near_int(fmin * r));
  } else if (r > fmin / fmax) {
    mm = near_int(fmax * r);
    nn = maxsegs;
  } else {
    mm = minsegs;
    nn = r > 0.0f ? std::min(100, near_int(fmin / r)) : 100;
  }

  // Interval counts per side, summed per curve.
  std::vector<int> count(static_cast<size_t>(n), 1);
  int curve_cnt[4] = {0, 0, 0, 0};
  for (int s = 0; s < n; ++s) {
    const int p = (first + s) % n;
    const int k = curve_of[static_cast<size_t>(p)];
    const float big_n = static_cast<float>(k % 2 == 0 ? mm : nn);
    int c = curve_len[k] > 0.0f
                ? static_cast<int>(
                      std::floor(big_n * side_len[static_cast<size_t>(p)] / curve_len[k] + 0.5f))
                : 1;
    c = std::max(1, c);
    if (found_edge[p]) {
      const Egeomdesc_attr *ops = edge_ops(e_list[p]);
      int n_min = 1;
      if (ops)
        ops->minsubdv_func(edge_att(e_list[p]), &n_min);
      c = std::max(c, n_min);
    }
    count[static_cast<size_t>(p)] = c;
    curve_cnt[k] += c;
  }

  // Opposite curves get equal counts: the whole difference goes to the longest edge of the
  // curve with fewer intervals.
  for (int pair = 0; pair < 2; ++pair) {
    const int a = pair, b = pair + 2;
    if (curve_cnt[a] == curve_cnt[b])
      continue;
    const int low = curve_cnt[a] < curve_cnt[b] ? a : b;
    const int high = low == a ? b : a;
    count[static_cast<size_t>(longest[low])] += curve_cnt[high] - curve_cnt[low];
    curve_cnt[low] = curve_cnt[high];
  }
  mm = curve_cnt[0];
  nn = curve_cnt[1];

  // The boundary, side by side from the first corner: start point, then interior points.
  const int n_bdry = 2 * (mm + nn);
  std::vector<GeoPoint> bdry(static_cast<size_t>(n_bdry));
  int at = 0;
  for (int s = 0; s < n; ++s) {
    const int p = (first + s) % n;
    const int c = count[static_cast<size_t>(p)];
    bdry[static_cast<size_t>(at++)] = red_geom_pt(vts->points, s);
    if (!side_interior(p, c, v_list, e_list, found_edge, curves, edgpts_list,
                       &bdry[static_cast<size_t>(at)])) {
      free_outputs(vts, pts);
      return 0;
    }
    at += c - 1;
  }

  pts->n = nn;
  pts->m = mm;
  pts->points = red_geom_alloc_pts((nn + 1) * (mm + 1));
  spl_gen_bimap(&nn, &mm, reinterpret_cast<float(*)[3]>(bdry.data()),
                reinterpret_cast<float(*)[3]>(pts->points));
  return 1;
}

// ---- Bezier triangle ----

int
red_gen_bzieintrface(Vertex **v_list,
                     int nv,
                     Edge **e_list,
                     int,
                     int *found_vert,
                     int *found_edge,
                     int ncv,
                     Vertex **v_corners,
                     Intrp_pts *edgpts_list,
                     Tplgy_pts *vts,
                     Intrp_pts *pts)
{
  clear_outputs(vts, pts);
  if (nv < 3)
    return 0;
  SideCurves curves(nv, found_edge, edgpts_list);
  if (!corner_list(nv, 0, v_list, found_vert, found_edge, edgpts_list, vts)) {
    free_outputs(vts, pts);
    return 0;
  }
  GeoPoint bdry[9];

  // The two third points of side p, from position p towards p+1.
  auto thirds = [&](int p, GeoPoint *out) -> int {
    if (found_edge[p]) {
      if (!side_interior(p, 3, v_list, e_list, found_edge, curves, edgpts_list, out)) {
        err_assert_error(ERR_INFORMATION, "BAD_BZIEINTRFC_E", nullptr, ERR_NO_PARAM);
        return 0;
      }
      return 1;
    }
    Spl_crv *crv = curves.at(p);
    return crv && red_geom_crv_eval_frac(crv, 1.0f / 3.0f, &out[0]) &&
           red_geom_crv_eval_frac(crv, 2.0f / 3.0f, &out[1]);
  };

  bool ok = true;
  if (ncv == 3 && v_corners) {
    for (int k = 0; k < 3 && ok; ++k) {
      red_geom_vertex_xyz(v_corners[k], &bdry[3 * k]);
      int start = -1;
      for (int p = 0; p < nv; ++p)
        if (v_list[p] == v_corners[k]) {
          start = p;
          break;
        }
      int end = -1;
      for (int j = start + 1; start >= 0 && j <= start + nv; ++j)
        if (v_list[j % nv] == v_corners[(k + 1) % 3]) {
          end = j;
          break;
        }
      if (start < 0 || end < 0) {
        ok = false;
      } else if (end - start == 1) {
        ok = thirds(start, &bdry[3 * k + 1]);
      } else if (end - start == 3) {
        bdry[3 * k + 1] = red_geom_pt(vts->points, (start + 1) % nv);
        bdry[3 * k + 2] = red_geom_pt(vts->points, (start + 2) % nv);
      } else {
        std::puts("Bezier faces are defined by one or three edges per side.");
        ok = false;
      }
    }
  } else {
    for (int k = 0; k < 3 && ok; ++k) {
      bdry[3 * k] = red_geom_pt(vts->points, k);
      ok = thirds(k, &bdry[3 * k + 1]);
    }
  }
  if (!ok) {
    free_outputs(vts, pts);
    return 0;
  }
  pts->n = 10;
  pts->m = 0;
  pts->points = red_geom_alloc_pts(10);
  spl_gen_trimap(reinterpret_cast<float(*)[3]>(bdry), reinterpret_cast<float(*)[3]>(pts->points));
  return 1;
}
