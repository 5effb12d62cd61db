// The fracture program's proximity on a Bezier triangle (with its wider second acceptance) and
// the point lists of a new edge running straight in (u, v) across a patch or a triangle.

#include "Red/red_facefunc.h"

#include "Red/red_geom_int.h"

#include <algorithm>
#include <cmath>

// Two independent jobs share Map_pnt here. Proximity overwrites coords with the closest surface
// point, while the edge descriptors read coords[0] and coords[1] as end parameters, derive an
// interval count from the parameter span, and pass it with an evaluator to
// red_geom_sample_param_line.
int
red_i_bzieprox(Fgeomdesc_attr *fdesc, Map_pnt *coords)
{
  GeoPoint pt = red_geom_xyz_of(coords);
  GeoPoint clst;
  GeoSurfPar par;
  if (!spl_clst_pt_tri(reinterpret_cast<Spl_tri *>(fdesc->data), &pt, &clst, &par))
    return 0;
  coords->u = par.u;
  coords->v = par.v;
  const float d = GeoDist(&pt, &clst);
  if (d <= coords->c_tol) {
    red_geom_set_xyz(coords, clst);
    return 1;
  }
  if (d <= 1.5f * coords->c_tol) {
    // The caller's tolerance grows with the acceptance: with c_tol 0.01, a distance of 0.012
    // returns 2 and leaves c_tol at 0.015.
    coords->c_tol *= 1.5f;
    red_geom_set_xyz(coords, clst);
    return 2;
  }
  return 0;
}

int
red_bspledgedesc(Fgeomdesc_attr *fdesc, Map_pnt *coords, Geo_type *type, Intrp_pts *pts)
{
  Spl_qua *qua = reinterpret_cast<Spl_qua *>(fdesc->data);
  const float su = qua->u[1] - qua->u[0], sv = qua->v[1] - qua->v[0];
  // A zero knot step counts as no steps, which avoids dividing by it.
  const int ku = su > 0.0f ? red_geom_ceil(std::fabs(coords[1].u - coords[0].u) / su) : 0;
  const int kv = sv > 0.0f ? red_geom_ceil(std::fabs(coords[1].v - coords[0].v) / sv) : 0;
  const int k = std::max(ku, kv);
  // Up to 49 knot steps get two intervals each, longer edges one: 49 gives 98, 50 gives 50.
  // Coincident ends still get one.
  const int n = std::max(1, k <= 49 ? 2 * k : k);
  *type = BSPL_EDGE;
  auto eval = [qua](float u, float v, GeoPoint *p) {
    return red_geom_qua_eval(qua, u, v, p, nullptr);
  };
  return red_geom_sample_param_line(coords, n, qua->u[2], qua->u[qua->n], qua->v[2], qua->v[qua->m],
                                    eval, pts);
}

int
red_bzieedgedesc(Fgeomdesc_attr *fdesc, Map_pnt *coords, Geo_type *type, Intrp_pts *pts)
{
  Spl_tri *tri = reinterpret_cast<Spl_tri *>(fdesc->data);
  const int k = std::max(red_geom_ceil(3.0f * std::fabs(coords[1].u - coords[0].u)),
                         red_geom_ceil(3.0f * std::fabs(coords[1].v - coords[0].v)));
  // A span of 0.5 gives k = 2 and so 40 intervals.
  int n = k <= 9 ? 20 * k : k <= 19 ? 5 * k : k <= 49 ? 2 * k : k;
  n = std::max(1, n);
  *type = BSPL_EDGE;
  auto eval = [tri](float u, float v, GeoPoint *p) {
    return red_geom_tri_eval(tri, u, v, p, nullptr);
  };
  return red_geom_sample_param_line(coords, n, 0.0f, 1.0f, 0.0f, 1.0f, eval, pts);
}
