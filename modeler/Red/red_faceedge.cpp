// The modeler's proximity on a Bezier triangle (one acceptance, within the map point's
// tolerance) and the point lists of a new edge running straight in (u, v) across a B-spline
// patch or a Bezier triangle.

#include "Red/red_facefunc.h"

#include "Red/red_geom_int.h"

#include <algorithm>
#include <cmath>

namespace {

// Segments of a new edge: k, doubled below 50, at least 1.
int
segments(int k)
{
  return std::max(1, k < 50 ? 2 * k : k);
}

// Steps across a parameter difference: by the knot step where it is positive, else the
// difference itself taken up to the next integer.
int
steps(float diff, float step)
{
  return red_geom_ceil(step > 0.0f ? std::fabs(diff) / step : std::fabs(diff));
}

} // namespace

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
  if (!(GeoDist(&pt, &clst) <= coords->c_tol))
    return 0;
  red_geom_set_xyz(coords, clst);
  return 1;
}

int
red_bspledgedesc(Fgeomdesc_attr *fdesc, Map_pnt *coords, Geo_type *type, Intrp_pts *pts)
{
  Spl_qua *qua = reinterpret_cast<Spl_qua *>(fdesc->data);
  GeoSurfPar step;
  GetStepSizeFromKnots(qua->u, qua->v, &step);
  const int n = segments(
      std::max(steps(coords[1].u - coords[0].u, step.u), steps(coords[1].v - coords[0].v, step.v)));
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
  const int n = segments(std::max(red_geom_ceil(3.0f * std::fabs(coords[1].u - coords[0].u)),
                                  red_geom_ceil(3.0f * std::fabs(coords[1].v - coords[0].v))));
  *type = BSPL_EDGE;
  auto eval = [tri](float u, float v, GeoPoint *p) {
    return red_geom_tri_eval(tri, u, v, p, nullptr);
  };
  return red_geom_sample_param_line(coords, n, 0.0f, 1.0f, 0.0f, 1.0f, eval, pts);
}
