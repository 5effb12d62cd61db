// Questions the assembly asks the mesh model: normals and edges at element nodes, approach
// vectors, node positions and uses, loops over nodes and uses, and the sides elements face.
#include "model/cd_queries.h"

#include "base/tul_error.h"
#include "element/ce_geometry.h"
#include "model/cd_mesh.h"
#include "model/ce_element.h"
#include "vec/tul_vec.h"

#include <cassert>
#include <cmath>
#include <cstdio>
#include <initializer_list>

namespace {

const CeKindTable *
kind_of_element(int element)
{
  const CdModel &m = *cd_model();
  int kind, variant, nodes;
  et_unpack(m.type_code[element], &kind, &variant, &nodes);
  return ce_kind_table(kind);
}

void
list_degenerate_normal(int element,
                       int position,
                       int place,
                       const int nodes[3],
                       const double *p,
                       const double *q,
                       const double *r,
                       const double *c,
                       const double *normal)
{
  FILE *out = tul_output();
  mark_error_i(" Normal vec error , node ", element);
  fprintf(out, "  shape, ccwpos %d %d %d %d %d\n", position, place, nodes[0], nodes[1], nodes[2]);
  fprintf(out, " cd_normal_and_edge_at_node e,s,node= %d %d %d\n", element, position, nodes[0]);
  echo_v3_array("  Vector", normal, 1);
  double qp[3], rp[3], pc[3], dq, dr;
  v3_sub(q, p, qp);
  v3_sub(r, p, rp);
  v3_sub(p, c, pc);
  v3_length(qp, &dq);
  v3_length(rp, &dr);
  fprintf(out, "  Pred = %d\n", nodes[1]);
  fprintf(out, "   Dist = %.10g\n", dq);
  fprintf(out, "  Succ = %d\n", nodes[2]);
  fprintf(out, "   Dist = %.10g\n", dr);
  echo_v3_array("  Pred Vector", qp, 1);
  echo_v3_array("  Succ Vector", rp, 1);
  echo_v3_array("  Cent Vector", pc, 1);
  echo_v3_array("  Node", p, 1);
  echo_v3_array("  Centroid", c, 1);
}

// The tangents at (u, v) of the current element give its surface normal there when neither is
// below SHORT_TANGENT times the element's size and they are further from parallel than
// PARALLEL_TANGENTS (the sine of their angle). At a quarter-point node one tangent vanishes or
// both turn parallel, and rounding (of the arithmetic, or of the deck's coordinates) leaves
// them of the order of the rounding there, in any direction.
constexpr double SHORT_TANGENT = 1e-4;
constexpr double PARALLEL_TANGENTS = 1e-3;

bool
regular_normal_at(const double uv[2], double size, double normal[3])
{
  double xyz[3], tan[6], second[9], lu, lv, len;
  ce_uv_to_xyz_tangents(uv, xyz, tan, second);
  v3_length(tan, &lu);
  v3_length(tan + 3, &lv);
  v3_cross_len(tan, tan + 3, normal, &len);
  if (!(lu > SHORT_TANGENT * size && lv > SHORT_TANGENT * size &&
        len > PARALLEL_TANGENTS * lu * lv))
    return false;
  for (int a = 0; a < 3; a++)
    normal[a] /= len;
  return true;
}

// The unit normal of the element's own surface at a node: X_u x X_v of its shape functions at
// the node's parametric position or, where the tangents vanish there (a quarter-point node), the
// normal's limit from inside, taken a small step from the node towards the centroid. False
// where the surface has none. The element is taken with the mesh's coordinates; the current
// element is left as it was.
bool
surface_normal_at_node(int element, int position, int kind, double normal[3])
{
  const CdModel &m = *cd_model();
  const CeKindTable *t = ce_kind_table(kind);
  CeCurrent &ce = *ce_current();
  const CeCurrent saved = ce;
  ce.type = kind;
  ce.nodes = t->nodes;
  ce.element = element;
  for (int k = 0; k < CE_MAX_NODES; k++) {
    const int node = k < t->nodes ? m.nodes[element][k] : 0;
    ce.global[k] = node;
    for (int a = 0; a < 3; a++)
      ce.xyz[k][a] = node != 0 ? m.xyz[node][a] : 0.0;
  }
  double size, smallest;
  element_sizes(ce.xyz, &kind, &size, &smallest);
  const double *uv = t->uv[position - 1];
  bool found = regular_normal_at(uv, size, normal);
  for (double step : {1e-3, 1e-2, 1e-1, 0.3}) {
    if (found)
      break;
    const double inside[2] = {uv[0] + step * (t->centroid[0] - uv[0]),
                              uv[1] + step * (t->centroid[1] - uv[1])};
    found = regular_normal_at(inside, size, normal);
  }
  ce = saved;
  return found;
}

// Below this cosine with the surface normal the normal through the node, its predecessor and
// the centroid has left the surface (a thin curved element whose node mean lies near the
// chord) and the surface normal is taken instead.
constexpr double LEAVES_SURFACE = 0.7;

} // namespace

void
cd_normal_and_edge_at_node(int element, int position, double normal[3], double *edge)
{
  const CdModel &m = *cd_model();
  const CeKindTable *t = kind_of_element(element);
  assert(t && position >= 1 && position <= t->nodes);
  // The doubled cycle gives both neighbours of every place without wrapping.
  const int place = t->place[position - 1];
  const int n = t->nodes;
  const int pred_pos = t->ccw[place - 2 + n];
  const int succ_pos = t->ccw[place];
  const int nodes[3] = {m.nodes[element][position - 1], m.nodes[element][pred_pos - 1],
                        m.nodes[element][succ_pos - 1]};
  const double *p = m.xyz[nodes[0]], *q = m.xyz[nodes[1]], *r = m.xyz[nodes[2]];
  const double *c = m.centroid[element];
  double qp[3], pc[3], cr[3], len;
  v3_sub(q, p, qp);
  v3_sub(p, c, pc);
  v3_cross_len(qp, pc, cr, &len);
  if (len == 0.0) {
    // The error just counted makes the halt certain.
    list_degenerate_normal(element, position, place, nodes, p, q, r, c, cr);
    halt_if_errors();
  }
  for (int a = 0; a < 3; a++)
    normal[a] = len > 0.0 ? cr[a] / len : 0.0;
  // The node, its predecessor and the centroid give the normal's direction, but not its sense:
  // on a thin curved element the centroid can lie beyond the chord, across from the surface.
  // The element's own surface normal at the node orients it.
  int kind, variant, count;
  et_unpack(m.type_code[element], &kind, &variant, &count);
  double surface[3];
  if (surface_normal_at_node(element, position, kind, surface)) {
    double cosine;
    v3_dot(normal, surface, &cosine);
    if (std::fabs(cosine) < LEAVES_SURFACE)
      v3_copy(surface, normal);
    else if (cosine < 0.0)
      for (int a = 0; a < 3; a++)
        normal[a] = -normal[a];
  }
  double dq, dr;
  v3_dist(q, p, &dq);
  v3_dist(r, p, &dr);
  *edge = std::fmin(dq, dr);
}

void
cd_vector_from_node(int node, double vector[3], double *min_cosine)
{
  v3_zero(vector);
  if (!node_in_use(node))
    return;
  const CdModel &m = *cd_model();
  double sum[3] = {0.0, 0.0, 0.0}, shortest = HUGE_VAL;
  for (int u = m.first_use[node]; u <= m.last_use[node]; u++) {
    double normal[3], edge;
    cd_normal_and_edge_at_node(m.use_element[u], m.use_position[u], normal, &edge);
    v3_sum(sum, normal, sum);
    shortest = std::fmin(shortest, edge);
  }
  double unit[3];
  v3_unit(sum, unit);
  v3_scale(&shortest, unit, vector);
  double worst = 1.0;
  for (int u = m.first_use[node]; u <= m.last_use[node]; u++) {
    double normal[3], edge, c;
    cd_normal_and_edge_at_node(m.use_element[u], m.use_position[u], normal, &edge);
    v3_dot(normal, unit, &c);
    worst = std::fmin(worst, std::fabs(c));
  }
  *min_cosine = worst;
}

void
cd_find_position(int node, int element, int *position)
{
  *position = 0;
  if (!element_in_use(element))
    return;
  const CdModel &m = *cd_model();
  for (int k = 0; k < m.node_counts[element]; k++)
    if (m.nodes[element][k] == node)
      *position = k + 1;
}

int
valid_use(int use, int *element, int *position)
{
  const CdModel &m = *cd_model();
  if (use < 1 || use > m.total_uses)
    return 0;
  *element = m.use_element[use];
  *position = m.use_position[use];
  return 1;
}

void
cd_init_use_loop(int *cursor)
{
  *cursor = 0;
}

int
cd_next_use(int *cursor, int *use, int *element, int *position)
{
  if (*cursor < 0 || *cursor >= cd_model()->total_uses) {
    *cursor = 0;
    return 0;
  }
  ++*cursor;
  *use = *cursor;
  return valid_use(*use, element, position);
}

void
cd_init_node_loop(int *cursor)
{
  *cursor = 0;
}

int
cd_next_node(int *cursor, int *node)
{
  if (*cursor < 0 || *cursor >= cd_model()->node_count) {
    *cursor = 0;
    *node = 0;
    return 0;
  }
  *node = ++*cursor;
  return 1;
}

void
cd_query_total_uses(int *count)
{
  *count = cd_model()->total_uses;
}

int
exterior_element(int element)
{
  if (!element_in_use(element))
    return 0;
  const int *r = cd_model()->regions[element];
  return r[0] == 0 || r[1] == 0;
}

int
interior_element(int element)
{
  return !exterior_element(element);
}

int
region_el(int element)
{
  if (!exterior_element(element))
    return -1;
  const int *r = cd_model()->regions[element];
  return r[0] != 0 ? r[0] : r[1];
}

int
region_orientation(int region, int element)
{
  if (element < 1 || element > CD_MAX_ELEMENTS)
    return 0;
  const int *r = cd_model()->regions[element];
  if (region == r[0])
    return 1;
  if (region == r[1])
    return -1;
  return 0;
}

void
cd_get_bc_side(int element, int *side)
{
  if (!element_in_use(element)) {
    *side = 0;
    return;
  }
  const int *r = cd_model()->regions[element];
  if (r[1] == 0)
    *side = 2;
  else if (r[0] == 0)
    *side = 1;
  else
    *side = 0;
}

void
cd_get_sides(int element, int *side, int *other_side)
{
  int s;
  cd_get_bc_side(element, &s);
  if (s != 0) {
    *side = 3 - s;
    *other_side = s;
  } else {
    *side = 2;
    *other_side = 1;
  }
}

int
crack_element(int element)
{
  if (!element_in_use(element))
    return 0;
  const int mate = cd_model()->element_mate[element];
  return mate != 0 && mate != element;
}

int
interior_region(int region)
{
  return region != 0;
}

int
biregion_node(int node)
{
  if (!node_in_use(node))
    return 0;
  const CdModel &m = *cd_model();
  for (int u = m.first_use[node]; u <= m.last_use[node]; u++)
    if (interior_element(m.use_element[u]))
      return 1;
  return 0;
}

int
multiregion_node(int node, int *count)
{
  int distinct = 0;
  if (node_in_use(node)) {
    const CdModel &m = *cd_model();
    // A region counts where it first appears among the uses' sides; uses per node are few.
    for (int u = m.first_use[node]; u <= m.last_use[node]; u++) {
      for (int side = 0; side < 2; side++) {
        const int region = m.regions[m.use_element[u]][side];
        bool seen = side == 1 && m.regions[m.use_element[u]][0] == region;
        for (int v = m.first_use[node]; v < u && !seen; v++) {
          const int *rv = m.regions[m.use_element[v]];
          seen = rv[0] == region || rv[1] == region;
        }
        distinct += !seen;
      }
    }
  }
  *count = distinct;
  return distinct > 2;
}

void
cd_dump_crack(void)
{
  static constexpr const char *labels[7] = {"(none)", "tip",    "face",    "front",
                                            "edge",   "branch", "noncrack"};
  const CdModel *m = cd_model();
  FILE *out = tul_output();
  int elements = 0, by_type[7] = {};
  fprintf(out, " CRACK ELEMENTS AND MATES\n");
  for (int e = 1; e <= m->element_count; e++)
    if (crack_element(e)) {
      fprintf(out, "   element %d mate %d\n", e, m->element_mate[e]);
      elements++;
    }
  fprintf(out, " CRACK NODES: node, type, mate\n");
  for (int node = 1; node <= m->node_count; node++) {
    const int t = m->crack_type[node];
    if (t < 0 || t > 6)
      continue;
    by_type[t]++;
    if (t >= 1 && t <= 5)
      fprintf(out, "   %d %s %d\n", node, labels[t], m->node_mate[node]);
  }
  fprintf(out, " Crack elements %d\n", elements);
  for (int t = 1; t <= 6; t++)
    fprintf(out, "   %-9s nodes %d\n", labels[t], by_type[t]);
}

int
cd_find_shape_indices(int element, int count, const int *nodes, int *indices)
{
  const CdModel *m = cd_model();
  if (element < 1 || element > m->element_count || m->node_counts[element] <= 0)
    return 0;
  int found = 0;
  for (int i = 0; i < count; i++) {
    indices[i] = 0;
    for (int k = 0; k < m->node_counts[element]; k++)
      if (m->nodes[element][k] == nodes[i]) {
        indices[i] = k + 1;
        found++;
        break;
      }
  }
  return found;
}

int
cd_check_crack_surface(void)
{
  const CdModel *m = cd_model();
  int problems = 0;
  for (int e = 1; e <= m->element_count; e++) {
    if (!crack_element(e))
      continue;
    const int f = m->element_mate[e];
    if (f < 1 || f > m->element_count || m->element_mate[f] != e) {
      mark_error_i(" Crack face without a returning mate, element ", e);
      problems++;
      continue;
    }
    if (m->node_counts[f] != m->node_counts[e]) {
      mark_error_i(" Crack faces of different kinds, element ", e);
      problems++;
      continue;
    }
    // Every node of the face has a coincident node on the mate face.
    int unmatched = 0;
    for (int j = 0; j < m->node_counts[e]; j++) {
      bool match = false;
      for (int k = 0; k < m->node_counts[f] && !match; k++)
        match = cd_same_point(m->xyz[m->nodes[e][j]], m->xyz[m->nodes[f][k]]) != 0;
      unmatched += !match;
    }
    if (unmatched) {
      mark_error_i(" Crack face nodes without a coincident mate node, element ", e);
      problems++;
    }
    // The two faces bound one region from opposite sides, or each bounds its own against the
    // exterior: in both cases their normals oppose.
    double ne[3], nf[3], edge;
    cd_normal_and_edge_at_node(e, 1, ne, &edge);
    cd_normal_and_edge_at_node(f, 1, nf, &edge);
    double dot;
    v3_dot(ne, nf, &dot);
    const bool same_side =
        m->regions[e][0] == m->regions[f][0] && m->regions[e][1] == m->regions[f][1];
    if (same_side && dot > 0.0) {
      mark_error_i(" Crack faces with the same orientation, element ", e);
      problems++;
    }
  }
  return problems;
}

int
cd_node_uses(int node, int *count, int *uses)
{
  const CdModel *m = cd_model();
  *count = 0;
  if (node < 1 || node > m->node_count || !node_in_use(node))
    return 0;
  for (int use = m->first_use[node]; use <= m->last_use[node]; use++) {
    if (uses)
      uses[*count] = use;
    ++*count;
  }
  return 1;
}
