// The corner of an edge chain, and the step sizes and knot scaling of B-spline faces: the parts
// of surface generation that both configurations share.

#include "Red/red_gensurf.h"
#include "Red/red_gensurf_int.h"

#include "Err/err_pckg.h"
#include "Red/red_geom_int.h"
#include "Utl/utl_mm.h"

#include <cmath>
#include <cstddef>
#include <vector>

namespace {

// Polyline length of one line of the grid: `count` steps from point `start` by `stride`.
float
grid_line_len(const Intrp_pts *pts, int start, int stride, int count)
{
  // Stride picks the direction: on a grid with w points per row, stride 1 follows a row and stride
  // w a column. A count of 0 gives length 0.
  float len = 0.0f;
  for (int k = 0; k < count; ++k) {
    const GeoPoint a = red_geom_pt(pts->points, start + k * stride);
    const GeoPoint b = red_geom_pt(pts->points, start + (k + 1) * stride);
    len += GeoDist(&a, &b);
  }
  return len;
}

} // namespace

// ---- Corner of an edge chain ----

int
red_get_cornedgechain(int n_e,
                      Edge **e_list,
                      GeoPoint *normal,
                      Vertex *v_begin,
                      Vertex **v_end,
                      int *found_corn,
                      Vertex **corner,
                      Orient *orient)
{
  *found_corn = 0;
  if (n_e < 1)
    return 0;
  // n_e edges link n_e + 1 vertices. Entry i + 1 is the end of edge i that is not entry i, so
  // edges may be stored in either direction but must be listed in walking order from v_begin.
  std::vector<Vertex *> chain(static_cast<size_t>(n_e) + 1);
  chain[0] = v_begin;
  for (int i = 0; i < n_e; ++i) {
    Vertex *a, *b;
    red_geom_edge_verts(e_list[i], &a, &b);
    Vertex *cur = chain[static_cast<size_t>(i)];
    if (a == cur)
      chain[static_cast<size_t>(i) + 1] = b;
    else if (b == cur)
      chain[static_cast<size_t>(i) + 1] = a;
    else {
      err_assert_error(ERR_INFORMATION, "DISCONT_EDGE_CHAIN", nullptr, ERR_NO_PARAM);
      return 0;
    }
  }
  *v_end = chain[static_cast<size_t>(n_e)];
  // A single edge has no inner vertex to turn at. *corner and *orient are left unwritten here, so
  // the caller must test *found_corn before reading them.
  if (n_e == 1)
    return 1;
  Vertex *found = nullptr;
  for (int i = 1; i < n_e; ++i) {
    GeoPoint p0, p1, p2, d0, d1;
    red_geom_vertex_xyz(chain[static_cast<size_t>(i) - 1], &p0);
    red_geom_vertex_xyz(chain[static_cast<size_t>(i)], &p1);
    red_geom_vertex_xyz(chain[static_cast<size_t>(i) + 1], &p2);
    GeoDiffVec(&p1, &p0, &d0);
    GeoDiffVec(&p2, &p1, &d1);
    const float l0 = GeoVecLen(&d0), l1 = GeoVecLen(&d1);
    // An edge of zero length has no direction, and dividing by its length would spoil the cosine,
    // so the vertex is passed over.
    if (!(l0 > 0.0f && l1 > 0.0f))
      continue;
    const float cosine = GeoDotProd(&d0, &d1) / (l0 * l1);
    // Both vectors point along the walk, so a straight run gives cosine 1. The limit is cos 30°: a
    // turn of 20° (0.94) passes as straight, one of 45° (0.71) is a corner.
    if (cosine < 0.8660254f) {
      if (found) {
        *found_corn = 0;
        *corner = nullptr;
        err_direct_error(ERR_INFORMATION, "RED", "MORE_THAN_ONE_CORN",
                         "red_gensurf : The chain of edges turns at more than one",
                         "vertex; only one corner is allowed.", nullptr, ERR_NO_PARAM);
        return 0;
      }
      found = chain[static_cast<size_t>(i)];
    }
  }
  if (!found)
    return 1;
  *found_corn = 1;
  *corner = found;
  // The triangle of begin, corner and end gives the sense in which the chain turns. A normal on
  // the same side as the given one means SAME; a dot product of exactly zero falls to OPPOSITE.
  GeoPoint tri[3], tn;
  red_geom_vertex_xyz(v_begin, &tri[0]);
  red_geom_vertex_xyz(found, &tri[1]);
  red_geom_vertex_xyz(*v_end, &tri[2]);
  int three = 3;
  GeoPolyNormal(&three, tri, &tn);
  *orient = GeoDotProd(&tn, normal) > 0.0f ? SAME : OPPOSITE;
  return 1;
}

// ---- Step sizes and knot scaling ----

void
red_gen_bsplstepsize(Tplgy_pts *, Intrp_pts *pts, GeoSurfPar *stepsize)
{
  // n and m count intervals, so a row holds n + 1 points and the last row starts at point w * m.
  const int n = pts->n, m = pts->m, w = n + 1;
  stepsize->u = 1.0f;
  stepsize->v = 1.0f;
  if (n < 1 || m < 1 || !pts->points)
    return;
  // Each extent is the mean length of two opposite border lines; inner grid lines are not
  // measured.
  const float v_ext = 0.5f * (grid_line_len(pts, 0, w, m) + grid_line_len(pts, n, w, m));
  const float u_ext = 0.5f * (grid_line_len(pts, 0, 1, n) + grid_line_len(pts, w * m, 1, n));
  if (!(u_ext > 0.0f && v_ext > 0.0f))
    return;
  // The direction with more intervals keeps step 1 and the other gets the ratio of the point
  // spacings. With n = 8, m = 4, u_ext = 4 and v_ext = 1 the spacings are 0.5 and 0.25, and v
  // becomes 2 * 1 / 4 = 0.5. The quotient n / m is taken in integers.
  if (n >= m)
    stepsize->v = static_cast<float>(n / m) * v_ext / u_ext;
  else
    stepsize->u = static_cast<float>(m / n) * u_ext / v_ext;
}

void
red_gen_bsplknotscaling(Tplgy_pts *vts,
                        Intrp_pts *pts,
                        float *u_knots,
                        float *v_knots,
                        float *u_stepsize,
                        float *v_stepsize)
{
  GeoSurfPar step;
  red_gen_bsplstepsize(vts, pts, &step);
  *u_stepsize = step.u;
  *v_stepsize = step.v;
  // Knots are scaled in place, n + 5 and m + 5 of them, so a second call on the same arrays would
  // scale them again.
  for (int i = 0; i < pts->n + 5; ++i)
    u_knots[i] *= step.u;
  for (int j = 0; j < pts->m + 5; ++j)
    v_knots[j] *= step.v;
}

// ---- Outputs, side curves and corners of the generators ----

namespace red_gensurf {

int
near_int(float x)
{
  // Halves round upwards: 2.5 gives 3 and -2.5 gives -2.
  return static_cast<int>(std::floor(x + 0.5f));
}

void
clear_outputs(Tplgy_pts *vts, Intrp_pts *pts)
{
  vts->n_verts = 0;
  vts->points = nullptr;
  pts->n = 0;
  pts->m = 0;
  pts->points = nullptr;
}

void
free_outputs(Tplgy_pts *vts, Intrp_pts *pts)
{
  if (vts->points)
    utl_free(vts->points);
  if (pts->points)
    utl_free(pts->points);
  // Resetting the pointers after the release lets this be called twice on the same records.
  clear_outputs(vts, pts);
}

SideCurves::SideCurves(int n, const int *found_edge, const Intrp_pts *edgpts_list)
    : crv(static_cast<size_t>(n)), made(static_cast<size_t>(n), false)
{
  for (int i = 0; i < n; ++i) {
    // A side that has an edge, or has no points, keeps made false, and at() then returns null for
    // it.
    if (found_edge[i] || !edgpts_list || edgpts_list[i].n < 1 || !edgpts_list[i].points)
      continue;
    int np = edgpts_list[i].n;
    Spl_crv &c = crv[static_cast<size_t>(i)];
    c.bound_cond = FREE_END_NET;
    // np intervals need np + 5 knots and np + 3 net points, and n is stored as np + 2. For np = 8
    // that is 13 knots, 11 net points and n = 10, so u[n] is the upper end that red_geom_crv_range
    // reads.
    c.n = np + 2;
    c.u = static_cast<float *>(utl_calloc(static_cast<size_t>(np) + 5, sizeof(float)));
    c.coords = static_cast<GeoPoint *>(utl_calloc(static_cast<size_t>(np) + 3, sizeof(GeoPoint)));
    c.step_size = 1.0f;
    spl_get_crv_net(&np, reinterpret_cast<float(*)[3]>(edgpts_list[i].points), c.u,
                    reinterpret_cast<float(*)[3]>(c.coords));
    made[static_cast<size_t>(i)] = true;
  }
}

SideCurves::~SideCurves()
{
  for (size_t i = 0; i < crv.size(); ++i)
    if (made[i]) {
      utl_free(crv[i].u);
      utl_free(crv[i].coords);
    }
}

int
corner_list(int n,
            int first,
            Vertex **v_list,
            const int *found_vert,
            const int *found_edge,
            const Intrp_pts *edgpts_list,
            Tplgy_pts *vts)
{
  vts->n_verts = n;
  // The list is attached to vts before the loop, so after a return of 0 it is still there for the
  // caller to release, as free_outputs does.
  vts->points = red_geom_alloc_pts(n);
  for (int k = 0; k < n; ++k) {
    // Positions wrap round the boundary: n = 4 and first = 2 visit 2, 3, 0, 1.
    const int p = (first + k) % n;
    GeoPoint pt;
    if (found_vert[p] && v_list[p]) {
      red_geom_vertex_xyz(v_list[p], &pt);
    } else if (found_edge[p]) {
      err_assert_error(ERR_INFORMATION, "BAD_INTRFC_VERT", nullptr, ERR_NO_PARAM);
      return 0;
    } else if (edgpts_list && edgpts_list[p].points) {
      // Without a vertex or an edge, the corner is the first point of the side's own list, so that
      // list must start at position p.
      pt = red_geom_pt(edgpts_list[p].points, 0);
    } else {
      return 0;
    }
    red_geom_set_pt(vts->points, k, pt);
  }
  return 1;
}

} // namespace red_gensurf
