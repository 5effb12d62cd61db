// Boundary-condition rows of the element nodes in their local frames, the rows passed to the
// equations, the traction scale and the regions' scaled constants, and the table of local
// coordinate systems.
#include "model/cd_bc.h"

#include "base/tul_error.h"
#include "element/ce_geometry.h"
#include "equations/gm_facade.h"
#include "model/cd_bodyload.h"
#include "model/cd_colloc.h"
#include "model/cd_domain.h"
#include "model/cd_mesh.h"
#include "model/cd_queries.h"
#include "model/ce_element.h"
#include "vec/tul_vec.h"

#include <cmath>
#include <cstdio>
#include <initializer_list>

namespace {

// Slot 0 of both tables stands for the global axes, and user systems occupy 1 to CD_MAX_SYSTEMS.
// Each q is a column-major rotation whose rows are the local axes in global components.
struct BcState {
  int scaled; ///< region E and rho hold the scaled values
  double origin[CD_MAX_SYSTEMS + 1][3];
  double q[CD_MAX_SYSTEMS + 1][9];
};

// Zero initialisation leaves every q a zero matrix, not the identity, so sys_init has to run
// before a system is mapped through.
constinit BcState g_bc = {};

// True when the surface of the current element has a regular normal at (u, v): the tangents'
// cross product is not of the order of rounding against the element's size.
bool
regular_at(const double uv[2])
{
  double xyz[3], tan[6], sec[9], nrm[3], len = 0.0;
  ce_uv_to_xyz_tangents(uv, xyz, tan, sec);
  v3_cross_len(tan, tan + 3, nrm, &len);
  const double size = ce_current()->size;
  // The cross product of two tangents grows with length squared, so the limit does too: an element
  // of size 0.01 needs len above 1e-12.
  return len > 1e-8 * size * size;
}

// The frame at (u, v) of the current element; false where its normal vanishes.
bool
frame_at(const double uv[2], double frame[9])
{
  if (!regular_at(uv))
    return false;
  double xyz[3], xu[3], xv[3], n[8], nu[8], nv[8];
  return ce_uv_to_q(uv, xyz, xu, xv, n, nu, nv, frame) != 0;
}

// The local normal frame of the element's surface at a node position. Where the element's
// tangent vanishes at the node (the crack-front corner of a quarter-point element, a collapsed
// side) the frame is taken a small step inside towards the centroid, then from the other
// elements at the node; false (reported) when none gives one.
bool
node_frame(int element, int position, double frame[9])
{
  // The ce_ calls below work on the current element, so the choice has to come first.
  if (!cd_choose_element(element))
    return false;
  double uv[2];
  ce_uv_of_node(&position, uv);
  if (frame_at(uv, frame))
    return true;
  double uvc[2], inside[2];
  ce_centroid_uv(uvc);
  // The smaller step is tried first, to stay close to the node. With u = 1 at the node and 0.3 at
  // the centroid, the steps give 0.9993 and then 0.993.
  for (double step : {1e-3, 1e-2}) {
    inside[0] = uv[0] + step * (uvc[0] - uv[0]);
    inside[1] = uv[1] + step * (uvc[1] - uv[1]);
    if (frame_at(inside, frame))
      return true;
  }
  const CdModel *m = cd_model();
  const int node = m->nodes[element][position - 1];
  for (int use = m->first_use[node]; node_in_use(node) && use <= m->last_use[node]; use++) {
    const int other = m->use_element[use];
    int pos = m->use_position[use];
    if (other == element || !cd_choose_element(other))
      continue;
    // Only an element whose surface continues this one's gives its normal.
    ce_uv_of_node(&pos, uv);
    // f is taken while the neighbour is current and must be kept, because the comparison below
    // switches back to the original element.
    double f[9];
    if (!frame_at(uv, f)) {
      ce_centroid_uv(uvc);
      for (int a = 0; a < 2; a++)
        uv[a] += 1e-2 * (uvc[a] - uv[a]);
      if (!frame_at(uv, f))
        continue;
    }
    // The cosine starts at zero, so a neighbour is refused when the original element has no frame
    // at its own centroid to compare with.
    double probe[9], cosine = 0.0;
    cd_choose_element(element);
    ce_centroid_uv(uvc);
    if (frame_at(uvc, probe))
      v3_dot(f + 6, probe + 6, &cosine);
    // The limit allows about 2.6 degrees between the normals. The absolute value also accepts a
    // neighbour of opposite orientation, whose frame is then copied with its own sign. The
    // original element is current again on return.
    if (std::fabs(cosine) > 0.999) {
      for (int i = 0; i < 9; i++)
        frame[i] = f[i];
      return true;
    }
  }
  cd_choose_element(element);
  mark_error_i(" No local frame for the boundary condition at element ", element);
  continue_error_i("node position ", position);
  return false;
}

// Writes s times v as one row of a column-major matrix: row 1 fills entries 1, 4 and 7.
void
set_row(double m[9], int row, const double v[3], double s)
{
  for (int j = 0; j < 3; j++)
    m[row + 3 * j] = s * v[j];
}

void
install_highest_region(void)
{
  for (int r = CD_MAX_REGIONS; r >= 1; r--) {
    const CdRegion *reg = cd_region(r);
    if (reg && reg->defined) {
      cd_choose_region(r);
      return;
    }
  }
}

// E and rho take the same factor, so their ratio is unchanged, and a second call with the
// reciprocal restores both up to rounding. A region is chosen again afterwards so that the current
// one is set after the change.
void
scale_regions(double factor)
{
  for (int r = 1; r <= CD_MAX_REGIONS; r++) {
    CdRegion *reg = cd_region_entry(r);
    if (reg->defined) {
      reg->E *= factor;
      reg->rho *= factor;
    }
  }
  install_highest_region();
}

} // namespace

// The rows are built in a fixed order: fill A, B and c from the codes, divide B by the traction
// scale, then move the rotation and gravity fields to the right-hand side. Code 8 or 9 on the
// first axis decides all three rows, and the other two codes are not looked at here.
void
bc_coefficients(int element,
                int position,
                const int codes[3],
                const double values[3],
                double a[9],
                double b[9],
                double c[3])
{
  for (int i = 0; i < 9; i++)
    a[i] = b[i] = 0.0;
  c[0] = c[1] = c[2] = 0.0;
  if (codes[0] == 8 || codes[0] == 9) {
    double frame[9];
    // Without a frame all rows stay zero; node_frame has already counted the error when it found
    // no usable normal.
    if (!node_frame(element, position, frame))
      return;
    const double *e1 = frame, *e2 = frame + 3, *n = frame + 6;
    // Symmetry: no displacement along the normal and no traction along the two tangents, with c
    // left at zero.
    if (codes[0] == 8) {
      set_row(a, 0, n, 1.0);
      set_row(b, 1, e1, 1.0);
      set_row(b, 2, e2, 1.0);
    } else {
      // Elastic support: each local axis gets t + k u = 0, with one stiffness k for all three
      // directions.
      const double k = values[1];
      set_row(b, 0, n, 1.0);
      set_row(b, 1, e1, 1.0);
      set_row(b, 2, e2, 1.0);
      set_row(a, 0, n, k);
      set_row(a, 1, e1, k);
      set_row(a, 2, e2, k);
    }
  } else {
    for (int i = 0; i < 3; i++) {
      switch (codes[i]) {
      case 3:
        a[i + 3 * i] = 1.0;
        c[i] = values[i];
        break;
      case 4:
      case 5:
      case 6:
        b[i + 3 * i] = 1.0;
        c[i] = values[i];
        break;
      default:
        mark_error_i("Unknown bc", codes[i]);
        fprintf(tul_output(), " %d %d %d %d %d %.10g %.10g %.10g\n", element, position, codes[0],
                codes[1], codes[2], values[0], values[1], values[2]);
        break;
      }
    }
  }
  // The traction unknown is T = scale * t, so B t becomes (B / scale) T. With scale 2 and a
  // prescribed t of 5, the row reads 0.5 T = 5 and T is 10; c itself stays in the user's units.
  const double inv = 1.0 / cd_model()->traction_scale;
  for (int i = 0; i < 9; i++)
    b[i] *= inv;

  const CdDomain *dom = cd_domain();
  // This is the squared length of omega, so the test below lets through rates above 1e-20.
  const double w2 =
      dom->omega[0] * dom->omega[0] + dom->omega[1] * dom->omega[1] + dom->omega[2] * dom->omega[2];
  double up[3], tp[3];
  if (w2 > 1e-40) {
    if (exterior_element(element))
      cd_choose_region(region_el(element));
    // The unknowns exclude the particular field, so A (u + up) + B (t + tp) = c needs its share
    // taken off c. Rotation and gravity each subtract their own part, and both apply when both are
    // present.
    if (rotate_post(up, tp, position, element))
      rotate_bc(a, b, up, tp, c);
  }
  if (dom->g > 1e-15) {
    if (exterior_element(element))
      cd_choose_region(region_el(element));
    if (gravity_field(element, position, up, tp))
      rotate_bc(a, b, up, tp, c);
  }
}

// Row i of m goes to equation eqns[i] and column k to dofs[k]. The filter judges a whole row by
// its axis code, and zero entries are not passed on.
void
bc_pass_matrix_coefficients(const int codes[3],
                            int (*filter)(int code),
                            const double m[9],
                            const int eqns[3],
                            const int dofs[3])
{
  for (int i = 0; i < 3; i++) {
    if (!filter(codes[i]))
      continue;
    for (int k = 0; k < 3; k++)
      if (m[i + 3 * k] != 0.0)
        gm_add_to_coff(eqns[i], dofs[k], m[i + 3 * k]);
  }
}

void
bc_pass_rhs_coefficients(const int codes[3],
                         int (*filter)(int code),
                         const double c[3],
                         const int eqns[3])
{
  for (int i = 0; i < 3; i++)
    if (filter(codes[i]) && c[i] != 0.0)
      gm_add_to_rhs(1, eqns[i], c[i]);
}

// The filter sees codes[i] for row i even when code 8 or 9 on the first axis shaped all the rows,
// so the second and third codes still decide whether those rows are installed.
void
bc_install(int element,
           int position,
           int (*filter)(int code),
           const int codes[3],
           const int eqns[3],
           const int dofs_u[3],
           const int dofs_t[3],
           const double values[3])
{
  double a[9], b[9], c[3];
  bc_coefficients(element, position, codes, values, a, b, c);
  bc_pass_matrix_coefficients(codes, filter, a, eqns, dofs_u);
  bc_pass_matrix_coefficients(codes, filter, b, eqns, dofs_t);
  bc_pass_rhs_coefficients(codes, filter, c, eqns);
}

void
rotate_bc(const double a[9], const double b[9], const double up[3], const double tp[3], double c[3])
{
  for (int i = 0; i < 3; i++)
    for (int k = 0; k < 3; k++)
      c[i] -= a[i + 3 * k] * up[k] + b[i + 3 * k] * tp[k];
}

// Signs are ignored, so 5 and -5 count as equal. The tolerance is absolute, whatever the size of
// the values.
int
same_user_real8(double a, double b)
{
  return std::fabs(std::fabs(a) - std::fabs(b)) <= 1e-8;
}

int
bc_same_bc(int,
           int,
           const double normal1[3],
           const int codes1[3],
           const double values1[3],
           int,
           int,
           const double normal2[3],
           const int codes2[3],
           const double values2[3])
{
  double dot;
  v3_dot(normal1, normal2, &dot);
  // For unit normals 0.98 allows about 11 degrees. Opposite normals give a negative product and
  // never match.
  if (dot < 0.98)
    return 0;
  for (int i = 0; i < 3; i++) {
    if (codes1[i] != codes2[i])
      return 0;
    // Signed comparison: tractions (0, 0, 5) and (0, 0, -5) at one node are two conditions.
    if (std::fabs(values1[i] - values2[i]) > 1e-8)
      return 0;
  }
  return 1;
}

int
crack_f(int node)
{
  CdModel *m = cd_model();
  if (!node_in_use(node))
    return 0;
  for (int u1 = m->first_use[node]; u1 <= m->last_use[node]; u1++) {
    int e1 = m->use_element[u1], p1 = m->use_position[u1];
    double n1[3], edge;
    cd_normal_and_edge_at_node(e1, p1, n1, &edge);
    // The inner loop starts from the first use again because the code test below is one-sided: a
    // traction and displacement pair is found when the two uses come up in the other order.
    for (int u2 = m->first_use[node]; u2 <= m->last_use[node]; u2++) {
      if (u2 == u1)
        continue;
      int e2 = m->use_element[u2], p2 = m->use_position[u2];
      double n2[3], dot;
      cd_normal_and_edge_at_node(e2, p2, n2, &edge);
      v3_dot(n1, n2, &dot);
      if (dot < 0.98)
        continue;
      for (int a = 0; a < 3; a++) {
        int c1 = m->bc_code[e1][p1 - 1][a], c2 = m->bc_code[e2][p2 - 1][a];
        if (c1 == 3 && c2 >= 4 && c2 <= 6)
          return 1;
      }
    }
  }
  return 0;
}

// Needs E as the user gave it, so it must not run again before unscale_properties. Example: E of
// 100 and 300 have the harmonic mean 150; with diameter 3 the scale is 0.02 and the regions then
// hold 2 and 6.
void
determine_traction_scale(void)
{
  const CdModel *m = cd_model();
  double d2 = 0.0;
  for (int i = 1; i <= m->node_count; i++) {
    if (!node_in_use(i))
      continue;
    for (int j = i + 1; j <= m->node_count; j++) {
      if (!node_in_use(j))
        continue;
      double r2;
      // Squared distances are compared over all pairs of used nodes, and one root is taken at the
      // end.
      v3_dist2(m->xyz[i], m->xyz[j], &r2);
      if (r2 > d2)
        d2 = r2;
    }
  }
  const double diameter = std::sqrt(d2);
  int count = 0;
  double inverse_sum = 0.0;
  for (int r = 1; r <= CD_MAX_REGIONS; r++) {
    const CdRegion *reg = cd_region(r);
    if (reg->defined) {
      count++;
      inverse_sum += 1.0 / reg->E;
    }
  }
  if (count == 0 || diameter <= 0.0) {
    // Without a defined region (or without extent) there is nothing to scale by.
    mark_error_s("traction scale: no defined region or a model without extent");
    cd_model()->traction_scale = 1.0;
    // The regions are left untouched and the scaled flag is not set, so a later unscale_properties
    // does nothing.
    return;
  }
  const double eh = count / inverse_sum;
  fprintf(tul_output(), " %.10g %.10g\n", diameter, eh);
  const double scale = diameter / eh;
  cd_model()->traction_scale = scale;
  scale_regions(scale);
  g_bc.scaled = 1;
}

void
unscale_properties(void)
{
  if (!g_bc.scaled)
    return;
  // The stored scale must still be the one the regions were multiplied by. It is kept afterwards,
  // so bc_coefficients goes on dividing B by it.
  scale_regions(1.0 / cd_model()->traction_scale);
  g_bc.scaled = 0;
}

int
cd_properties_scaled(void)
{
  return g_bc.scaled;
}

// Neither the regions nor the scaled flag follow this value, so setting it while the properties
// are scaled changes what unscale_properties divides by.
void
cd_set_traction_scale(double scale)
{
  cd_model()->traction_scale = scale;
}

double
cd_traction_scale(void)
{
  return cd_model()->traction_scale;
}

void
sys_init(void)
{
  for (int s = 0; s <= CD_MAX_SYSTEMS; s++) {
    for (int i = 0; i < 3; i++)
      g_bc.origin[s][i] = 0.0;
    // Entries 0, 4 and 8 are the diagonal.
    for (int i = 0; i < 9; i++)
      g_bc.q[s][i] = (i % 4 == 0) ? 1.0 : 0.0;
  }
}

// v must not be zero. For v = (0, 0, 2): n = (0, 0, 1), h = x, b = (0, 1, 0) and a = (1, 0, 0),
// which gives the identity.
void
q_perp_to_z(const double v[3], double q[9])
{
  double n[3];
  v3_unit(v, n);
  const double ax = std::fabs(v[0]), ay = std::fabs(v[1]), az = std::fabs(v[2]);
  double h[3] = {0.0, 0.0, 0.0};
  // h is an axis other than that of the largest component, ties included, so it is never parallel
  // to v and the cross product cannot vanish.
  if (az > ax && az > ay)
    h[0] = 1.0;
  else if (ay > ax)
    h[2] = 1.0;
  else
    h[1] = 1.0;
  double b[3], a[3], r;
  v3_cross_len(n, h, b, &r);
  v3_unit(b, b);
  v3_cross_len(b, n, a, &r);
  v3_unit(a, a);
  set_row(q, 0, a, 1.0);
  set_row(q, 1, b, 1.0);
  set_row(q, 2, n, 1.0);
}

void
cd_define_sys_normal(int system, const double origin[3], const double normal[3])
{
  // System 0 is refused because it means the global axes; a refused call leaves the table as it
  // was.
  if (!int_range_ok(system, 1, CD_MAX_SYSTEMS, "system", "cd_define_sys_normal"))
    return;
  v3_copy(origin, g_bc.origin[system]);
  q_perp_to_z(normal, g_bc.q[system]);
}

// The point goes through global coordinates w. The rows of Q are orthonormal, so the transpose
// undoes the rotation. With an identity frame at origin (1, 0, 0), local (2, 0, 0) is global (3,
// 0, 0). Both system numbers index the table directly and must lie in 0 to CD_MAX_SYSTEMS.
void
cd_map_point(int from, int to, const double x[3], double y[3])
{
  double w[3], d[3];
  if (from != 0) {
    m3_atx(g_bc.q[from], x, d);
    v3_sum(g_bc.origin[from], d, w);
  } else {
    v3_copy(x, w);
  }
  if (to != 0) {
    v3_sub(w, g_bc.origin[to], d);
    m3_ax(g_bc.q[to], d, y);
  } else {
    v3_copy(w, y);
  }
}

// Directions only rotate, so the origins play no part here.
void
cd_map_vec(int from, int to, const double x[3], double y[3])
{
  double w[3];
  if (from != 0)
    m3_atx(g_bc.q[from], x, w);
  else
    v3_copy(x, w);
  if (to != 0)
    m3_ax(g_bc.q[to], w, y);
  else
    v3_copy(w, y);
}

void
cd_dump_systems(int)
{
  FILE *out = tul_output();
  fprintf(out, "   CURRENT COORDINATE SYSTEMS \n");
  for (int s = 1; s <= CD_MAX_SYSTEMS; s++) {
    fprintf(out, "  system %5d\n", s);
    fprintf(out, "  Origin %10.6f%10.6f%10.6f\n", g_bc.origin[s][0], g_bc.origin[s][1],
            g_bc.origin[s][2]);
    // Steps of 3 through the column-major storage print one local axis per line.
    for (int i = 0; i < 3; i++)
      fprintf(out, "   Q: %13s%10.6f%10.6f%10.6f\n", "", g_bc.q[s][i], g_bc.q[s][i + 3],
              g_bc.q[s][i + 6]);
  }
}
