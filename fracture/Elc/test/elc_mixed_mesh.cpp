/*
 * Builds a reproducible test mesh in two stages and returns it as an elcHandle. Builder first
 * collects nodes and elements: a map from natural to cell coordinates goes to conn_of, which asks
 * the element class for its node positions, and node_at turns each position into a shared node
 * index. The collected vectors are then copied into zeroed blocks hanging from the handle. The
 * class functions are reached through elem_class, so elc_Init must have run before mixed_mesh.
 */
#include "Elc/test/elc_mixed_mesh.h"

#include "Pos/pos.h"
#include "Utl/utl_mm.h"

#include <cmath>
#include <functional>
#include <map>
#include <tuple>

namespace elc_test {

namespace {

using Key = std::tuple<int, int, int>; // half-step lattice position
using Map = std::function<void(double r, double s, double t, double local[3])>;

// Elements refer to nodes by their index in the nodes vector, so nodes are only ever appended. The
// index map is what makes two elements that touch the same lattice position use one node.
struct Builder {
  const MixedMeshOptions &opt;
  std::map<Key, int> index;
  std::vector<Elc3DVect> nodes;
  std::vector<std::pair<Mesh_type, std::vector<int>>> elems;

  // Node at a lattice position given in cell units (multiples of 0.25: the mid-side nodes of
  // the quadratic pyramids halve the edges to the cell centre).
  int node_at(const double p[3])
  {
    // Rounding to whole quarter steps absorbs floating-point error, so a position reached through
    // different maps gives one key. For example, 0.25 becomes 1 and a computed 0.4999999 becomes
    // 2, the same as 0.5.
    const Key k{static_cast<int>(std::lround(4 * p[0])), static_cast<int>(std::lround(4 * p[1])),
                static_cast<int>(std::lround(4 * p[2]))};
    auto it = index.find(k);
    if (it != index.end())
      return it->second;
    // Jitter from the position alone, so that it never depends on the visiting order.
    Rng h{static_cast<uint32_t>(std::get<0>(k) * 73856093u ^ std::get<1>(k) * 19349663u ^
                                std::get<2>(k) * 83492791u ^ opt.seed * 2654435761u) |
          1u};
    // The state was forced odd because xorshift never leaves zero. The first draw is discarded.
    h.next();
    // True unless all three keys are multiples of 4, that is, unless the node is a cell corner.
    // Key (4, 8, 0) is a corner and takes the full jitter; a cell centre such as (2, 2, 2) takes
    // half. With jitter 0.06 the shifts per axis stay within 0.06 and 0.03.
    const bool odd = (std::get<0>(k) | std::get<1>(k) | std::get<2>(k)) & 3;
    const double amp = odd ? opt.jitter * 0.5 : opt.jitter;
    double x[3];
    for (int a = 0; a < 3; a++)
      x[a] = p[a] + amp * ((h.next() % 2001) / 1000.0 - 1.0);
    const int id = static_cast<int>(nodes.size());
    nodes.push_back({static_cast<float>(x[0]), static_cast<float>(x[1]), static_cast<float>(x[2])});
    index.emplace(k, id);
    return id;
  }

  std::vector<int> conn_of(Mesh_type type, const Map &map)
  {
    const ElementClass &c = elem_class[type];
    std::vector<int> conn;
    // The node order comes from the class itself, so one map serves the linear and the quadratic
    // kind of a shape; the quadratic one just asks for more positions.
    for (int i = 0; i < c.num_nodes(); i++) {
      double r, s, t, p[3];
      c.nat_coord_at_node(i, &r, &s, &t);
      map(r, s, t, p);
      conn.push_back(node_at(p));
    }
    return conn;
  }

  // Determinant of the element's Jacobian at natural coordinates.
  double det_at(Mesh_type type, const std::vector<int> &conn, double r, double s, double t)
  {
    const ElementClass &c = elem_class[type];
    double dr[20] = {}, ds[20] = {}, dt[20] = {};
    c.shape_func_deriv(r, s, t, dr, ds, dt);
    // Row by natural direction (r, s, t), column by x, y, z. The arrays above have room for 20
    // nodes, the count of the largest type built here.
    double j[3][3] = {};
    for (size_t i = 0; i < conn.size(); i++) {
      const double x[3] = {nodes[conn[i]].x, nodes[conn[i]].y, nodes[conn[i]].z};
      for (int a = 0; a < 3; a++) {
        j[0][a] += dr[i] * x[a];
        j[1][a] += ds[i] * x[a];
        j[2][a] += dt[i] * x[a];
      }
    }
    return j[0][0] * (j[1][1] * j[2][2] - j[1][2] * j[2][1]) -
           j[0][1] * (j[1][0] * j[2][2] - j[1][2] * j[2][0]) +
           j[0][2] * (j[1][0] * j[2][1] - j[1][1] * j[2][0]);
  }

  // A solid from a map and its mirror (two parameters swapped): the one with a positive
  // Jacobian at the centre.
  void solid(Mesh_type type, const Map &map, const Map &mirror, const double centre[3])
  {
    std::vector<int> conn = conn_of(type, map);
    // Swapping two natural parameters reverses the sign of the determinant. Each centre passed in
    // has equal values for the swapped pair, so the mirror is judged at the same point. The mirror
    // visits the same lattice positions, so the rejected connectivity leaves no unused nodes
    // behind.
    if (det_at(type, conn, centre[0], centre[1], centre[2]) <= 0)
      conn = conn_of(type, mirror);
    elems.push_back({type, conn});
  }
};

void
add(double *out, const double *a, double f)
{
  for (int k = 0; k < 3; k++)
    out[k] += f * a[k];
}

} // namespace

elcHandle *
mixed_mesh(const MixedMeshOptions &opt)
{
  Builder b{opt, {}, {}, {}};
  Rng rng{opt.seed * 7919u + 17u};
  const int n = opt.n;
  static const int kPerm[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
  for (int ci = 0; ci < n; ci++)
    for (int cj = 0; cj < n; cj++)
      for (int ck = 0; ck < n; ck++) {
        const double o[3] = {static_cast<double>(ci), static_cast<double>(cj),
                             static_cast<double>(ck)};
        // A fixed fill skips this draw, and only_linear or a disabled quadratic_mix skips the next
        // one. Changing these options therefore shifts the later random choices for the same seed.
        const int fill =
            opt.only_fill >= 0 ? opt.only_fill : static_cast<int>(rng.next() % NumFills);
        const bool quad = !opt.only_linear && opt.quadratic_mix && (rng.next() % 2);
        auto cell = [o](double x, double y, double z, double p[3]) {
          p[0] = o[0] + x;
          p[1] = o[1] + y;
          p[2] = o[2] + z;
        };
        if (fill == FillBrick) {
          const Mesh_type t = quad ? B20 : B8;
          const double c[3] = {0, 0, 0};
          b.solid(
              t,
              [&](double r, double s, double u, double p[3]) {
                cell((r + 1) / 2, (s + 1) / 2, (u + 1) / 2, p);
              },
              [&](double r, double s, double u, double p[3]) {
                cell((r + 1) / 2, (u + 1) / 2, (s + 1) / 2, p);
              },
              c);
        } else if (fill == FillWedges) {
          const Mesh_type t = quad ? W15 : W6;
          // The unit square cut along the diagonal from (0,0) to (1,1); each half is extruded in z
          // to make a wedge.
          const double tri[2][3][2] = {{{0, 0}, {1, 0}, {1, 1}}, {{0, 0}, {1, 1}, {0, 1}}};
          for (const auto &T : tri) {
            auto make = [&](int i1, int i2) {
              return [&, i1, i2](double r, double s, double u, double p[3]) {
                // Corner 0 is the natural origin, r leads to corner i1 and s to corner i2. On the
                // diagonal both wedges meet: r = 0, s = 0.5 in the first and r = 0.5, s = 0 in the
                // second both give (0.5, 0.5) and so one node.
                const double x = T[0][0] + r * (T[i1][0] - T[0][0]) + s * (T[i2][0] - T[0][0]);
                const double y = T[0][1] + r * (T[i1][1] - T[0][1]) + s * (T[i2][1] - T[0][1]);
                cell(x, y, (u + 1) / 2, p);
              };
            };
            const double c[3] = {1.0 / 3, 1.0 / 3, 0};
            b.solid(t, make(1, 2), make(2, 1), c);
          }
        } else if (fill == FillPyramids) {
          const Mesh_type t = quad ? P13 : P5;
          // Six pyramids, one on each cell face, apex at the centre: base at r = 1.
          for (int axis = 0; axis < 3; axis++)
            for (int side = 0; side < 2; side++) {
              auto make = [&, axis, side](bool swap) {
                return [&, axis, side, swap](double r, double s, double u, double p[3]) {
                  double a = (s + 1) / 2, c = (u + 1) / 2;
                  if (swap)
                    std::swap(a, c);
                  double f[3];
                  f[axis] = side;
                  f[(axis + 1) % 3] = a;
                  f[(axis + 2) % 3] = c;
                  // Blends the face point f with the cell centre. At r = 1 the point is on the
                  // face; at r = -1 it is the centre whatever s and u are, so the apex is a single
                  // node. At r = 0 a face corner at 0 moves to 0.25, which is why the lattice
                  // needs quarter steps.
                  const double w = (1 + r) / 2;
                  cell(w * f[0] + (1 - w) * 0.5, w * f[1] + (1 - w) * 0.5, w * f[2] + (1 - w) * 0.5,
                       p);
                };
              };
              // Kept away from r = -1, where the map collapses to the apex and the determinant is
              // zero.
              const double c[3] = {0.2, 0, 0};
              b.solid(t, make(false), make(true), c);
            }
        } else {
          const Mesh_type t = quad ? T10 : T4;
          // Six tetrahedra along the main diagonal, one per order of the axes.
          for (const auto &pm : kPerm) {
            double v[4][3] = {};
            // Each corner is the previous one moved by 1 along the next axis of the permutation.
            // For {1, 0, 2} the path is (0,0,0), (0,1,0), (1,1,0), (1,1,1), so the six tetrahedra
            // share the first and last corner.
            for (int k = 1; k < 4; k++) {
              std::copy(v[k - 1], v[k - 1] + 3, v[k]);
              v[k][pm[k - 1]] += 1;
            }
            // Natural corners of the class: (1,0,0), (0,1,0), (0,0,0), (0,0,1).
            auto make = [&, v](int a, int bb) {
              return [&, v, a, bb](double r, double s, double u, double p[3]) {
                // v[2] is the natural origin; r leads to v[a], s to v[bb] and u to v[3].
                // Exchanging a and bb gives the mirror.
                double x[3] = {v[2][0], v[2][1], v[2][2]};
                const double e1[3] = {v[a][0] - v[2][0], v[a][1] - v[2][1], v[a][2] - v[2][2]};
                const double e2[3] = {v[bb][0] - v[2][0], v[bb][1] - v[2][1], v[bb][2] - v[2][2]};
                const double e3[3] = {v[3][0] - v[2][0], v[3][1] - v[2][1], v[3][2] - v[2][2]};
                add(x, e1, r);
                add(x, e2, s);
                add(x, e3, u);
                cell(x[0], x[1], x[2], p);
              };
            };
            const double c[3] = {0.25, 0.25, 0.25};
            b.solid(t, make(0, 1), make(1, 0), c);
          }
        }
        if (opt.shells && ck == 0) {
          // The bottom face: a quadrilateral or two triangles.
          const bool tri = rng.next() % 2;
          // Surface elements skip solid() because they have no third natural direction for a
          // volume determinant. They follow the quad choice of the cell above and reuse its nodes
          // wherever lattice positions coincide.
          if (!tri) {
            const Mesh_type t = quad ? Q8 : Q4;
            b.elems.push_back({t, b.conn_of(t, [&](double r, double s, double, double p[3]) {
                                 cell((r + 1) / 2, (s + 1) / 2, 0, p);
                               })});
          } else {
            const Mesh_type t = quad ? T6 : T3;
            b.elems.push_back({t, b.conn_of(t, [&](double r, double s, double, double p[3]) {
                                 cell(r + s, s, 0, p);
                               })});
            b.elems.push_back({t, b.conn_of(t, [&](double r, double s, double, double p[3]) {
                                 cell(r, r + s, 0, p);
                               })});
          }
          // Only the row of cells at y = 0 adds a line element. Its r is used directly as x,
          // without the shift from [-1, 1] that the bricks need.
          if (cj == 0)
            b.elems.push_back({L2, b.conn_of(L2, [&](double r, double, double, double p[3]) {
                                 cell(r, 0, 0, p);
                               })});
        }
      }

  // Fields not set below stay zero, including the kdtree ones, which the location test fills in
  // itself.
  auto *m = static_cast<elcHandle *>(utl_calloc(1, sizeof(elcHandle)));
  m->tol = 0.02f;
  m->num_nodes = static_cast<int>(b.nodes.size());
  m->node_info = static_cast<elcNodeInfo *>(utl_calloc(b.nodes.size(), sizeof(elcNodeInfo)));
  m->num_fvs_per_node = 3;
  m->node_resp_code = static_cast<int *>(utl_calloc(3, sizeof(int)));
  for (int k = 0; k < 3; k++)
    m->node_resp_code[k] = X_COORD + k;
  m->node_resp = static_cast<elcNodeResp *>(utl_calloc(b.nodes.size(), sizeof(elcNodeResp)));
  for (size_t i = 0; i < b.nodes.size(); i++) {
    m->node_info[i] = {static_cast<int>(i + 1), b.nodes[i]};
    elcNodeResp &r = m->node_resp[i];
    r.node_num = static_cast<int>(i + 1);
    r.real_resp = 1;
    r.resp_value = static_cast<float *>(utl_calloc(3, sizeof(float)));
    // The values follow the order of node_resp_code: x, y, z.
    r.resp_value[0] = b.nodes[i].x;
    r.resp_value[1] = b.nodes[i].y;
    r.resp_value[2] = b.nodes[i].z;
  }
  m->num_elems = static_cast<int>(b.elems.size());
  m->elem_info = static_cast<elcElemInfo *>(utl_calloc(b.elems.size(), sizeof(elcElemInfo)));
  for (size_t e = 0; e < b.elems.size(); e++) {
    elcElemInfo &ei = m->elem_info[e];
    ei.elem_num = static_cast<int>(e + 1);
    ei.elem_type = b.elems[e].first;
    ei.mat_num = 1;
    ei.num_nodes = static_cast<int>(b.elems[e].second.size());
    ei.connectivity = static_cast<int *>(utl_calloc(ei.num_nodes, sizeof(int)));
    for (int k = 0; k < ei.num_nodes; k++) {
      const int nd = b.elems[e].second[k];
      ei.connectivity[k] = nd;
      const Elc3DVect &c = b.nodes[nd];
      // The first node must start the box. Growing it from the zeroed fields would pull in the
      // origin: an element spanning x from 3 to 4 would get a minimum of 0.
      if (k == 0) {
        ei.min = ei.max = c;
      } else {
        ei.min = {std::fmin(ei.min.x, c.x), std::fmin(ei.min.y, c.y), std::fmin(ei.min.z, c.z)};
        ei.max = {std::fmax(ei.max.x, c.x), std::fmax(ei.max.y, c.y), std::fmax(ei.max.z, c.z)};
      }
    }
  }
  return m;
}

} // namespace elc_test
