// Traction shapes of elements whose traction is singular along a crack-front side.
#include "element/ce_singular.h"

#include "element/ce_geometry.h"
#include "model/ce_element.h"

#include <cmath>

void
ce_find_traction_front(const CeKindTable &t,
                       const int near[4],
                       int requested,
                       CeTractionShapes *shapes)
{
  *shapes = CeTractionShapes{};
  if (!requested || t.nodes == t.edges)
    return;
  const int edges = t.edges;
  int front = 0, found = 0;
  for (int e = 1; e <= edges; e++) {
    const int before = (e + edges - 2) % edges + 1, after = e % edges + 1;
    // Edge before ends at the side's first corner, edge after starts at its second.
    if (near[e - 1] == 0 && near[before - 1] == 2 && near[after - 1] == 1) {
      front = e;
      found++;
    }
  }
  if (found != 1)
    return;
  int marked = 0;
  for (int e = 0; e < edges; e++)
    marked += near[e] != 0;
  if (marked != 2)
    return;
  // s is linear in (u, v): 0 on the line through the front side's corners, 1 at the corner
  // after them (on the far side of a quadrilateral, at the apex of a triangle).
  const double *a = t.uv[t.corners[front - 1] - 1], *b = t.uv[t.corners[front] - 1];
  const double *f = t.uv[t.corners[front + 1] - 1];
  const double nu = -(b[1] - a[1]), nv = b[0] - a[0];
  const double far = (f[0] - a[0]) * nu + (f[1] - a[1]) * nv;
  if (far == 0.0)
    return;
  for (int k = 0; k < t.nodes; k++) {
    const double s = ((t.uv[k][0] - a[0]) * nu + (t.uv[k][1] - a[1]) * nv) / far;
    shapes->s[k] = s;
    shapes->c[k] = s > 1e-12 ? s : 1.0;
    shapes->uv[k][0] = t.uv[k][0];
    shapes->uv[k][1] = t.uv[k][1];
  }
  shapes->triangle = t.edges == 3 ? 1 : 0;
  shapes->apex[0] = f[0];
  shapes->apex[1] = f[1];
  // From the front side straight across to the far side.
  const double scale = far / (nu * nu + nv * nv);
  shapes->across[0] = nu * scale;
  shapes->across[1] = nv * scale;
  shapes->active = 1;
}

void
ce_traction_shapes(
    const CeTractionShapes &shapes, int nodes, int count, int ld, const double *n, double *out)
{
  const CeCurrent &ce = *ce_current();
  for (int p = 0; p < count; p++) {
    const double *np = n + static_cast<long>(p) * ld;
    double *op = out + static_cast<long>(p) * ld;
    double s = 0.0, uv[2] = {0.0, 0.0}, x[3] = {0.0, 0.0, 0.0};
    for (int k = 0; k < nodes; k++) {
      s += np[k] * shapes.s[k];
      uv[0] += np[k] * shapes.uv[k][0];
      uv[1] += np[k] * shapes.uv[k][1];
      for (int a = 0; a < 3; a++)
        x[a] += np[k] * ce.xyz[k][a];
    }
    double inv = 0.0;
    if (s > 0.0 && s < 1.0) {
      // The point's line across: from the front side to the far side (or the far corner).
      double front[2], end[2];
      if (shapes.triangle) {
        for (int a = 0; a < 2; a++) {
          front[a] = shapes.apex[a] + (uv[a] - shapes.apex[a]) / (1.0 - s);
          end[a] = shapes.apex[a];
        }
      } else {
        for (int a = 0; a < 2; a++) {
          front[a] = uv[a] - s * shapes.across[a];
          end[a] = uv[a] + (1.0 - s) * shapes.across[a];
        }
      }
      double xf[3], xe[3];
      ce_uv_to_xyz(front, xf);
      ce_uv_to_xyz(end, xe);
      double rho = 0.0, length = 0.0;
      for (int a = 0; a < 3; a++) {
        rho += (x[a] - xf[a]) * (x[a] - xf[a]);
        length += (xe[a] - xf[a]) * (xe[a] - xf[a]);
      }
      const double sigma = length > 0.0 ? std::sqrt(std::sqrt(rho / length)) : 0.0;
      inv = sigma > 0.0 ? 1.0 / sigma : 0.0;
    } else if (s >= 1.0) {
      inv = 1.0;
    }
    for (int k = 0; k < nodes; k++)
      op[k] = np[k] * shapes.c[k] * inv;
    for (int k = nodes; k < ld; k++)
      op[k] = 0.0;
  }
}
