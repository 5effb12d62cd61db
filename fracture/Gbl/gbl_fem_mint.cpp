// The interaction-integral driver: the wedge and brick rings around every crack-front edge of
// the assembled FE model, the 197-node templates along the front, MIntegral at every front
// node, and the treatment of the two end values.
#include "Gbl/gbl_fem_mint.h"

#include "CrkObj/crk_mintegral.h"
#include "CrkObj/crk_sifs.h"
#include "Elc/elc_defs.h"
#include "Elc/mrp.h"
#include "Gas/gas_cs.h"
#include "Gas/gas_mp.h"
#include "Gbl/gbl_fem.h"
#include "Gbl/gbl_fem_results.h"
#include "Gsw/gsw_Hilight.h"
#include "Odcp/odc_object.h"
#include "Sas/sas_fraccode.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mm.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <unordered_map>

namespace {

constexpr int kRing = 8;  // elements around one front edge, in each ring
constexpr int kLines = 9; // radial lines (faces) around one front edge
constexpr int kMidLayer = 19;

/// A quadratic edge: first corner, second corner, mid node.
struct EEdge {
  int num_nodes;
  int nodes[3];
};

/// A face as a cyclic node list; 8-node faces alternate corners (even positions) and mids.
struct EFace {
  int num_nodes;
  int nodes[8];
};

/// The rings of one front edge.
struct EdgeRings {
  int fe[3]; // first corner, second corner, mid node
  int wedge[kRing];
  EFace radial[kLines]; // wedge radial faces; 0 on the main crack side
  EFace outer[kRing];   // wedge faces opposite the front edge
  EEdge oedge[kLines];  // outer edge of each radial face
  int brick[kRing];
  EFace bradial[kLines]; // brick radial faces
  EFace bouter[kRing];   // brick faces away from the wedges
};

int
CompareNode(const void *a, const void *b)
{
  const int x = *static_cast<const int *>(a), y = *static_cast<const int *>(b);
  return x < y ? -1 : (x > y ? 1 : 0);
}

// The corner nodes of a node list, sorted: all of a 3- or 4-node list, the even positions of
// a 6- or 8-node list.
int
corner_set(int n, const int *nodes, int out[4])
{
  int c = 0;
  if (n == 3 || n == 4)
    for (int k = 0; k < n; k++)
      out[c++] = nodes[k];
  else if (n == 6 || n == 8)
    for (int k = 0; k < n; k += 2)
      out[c++] = nodes[k];
  std::qsort(out, size_t(c), sizeof(int), CompareNode);
  return c;
}

int
face_has_same_nodes(int n1, const int *a, int n2, const int *b)
{
  if (n1 != n2)
    return 0;
  int ca[4], cb[4];
  const int c = corner_set(n1, a, ca);
  if (c == 0 || corner_set(n2, b, cb) != c)
    return 0;
  for (int k = 0; k < c; k++)
    if (ca[k] != cb[k])
      return 0;
  return 1;
}

int
face_has_no_nodes(int n1, const int *a, int n2, const int *b)
{
  int shared = 0;
  for (int i = 0; i < n1; i++)
    for (int j = 0; j < n2; j++)
      if (a[i] == b[j]) {
        shared++;
        break;
      }
  return shared;
}

static int
face_has_edge(int n, const int *face, const int edge[3])
{
  for (int k = 0; k < 3; k++)
    if (std::find(face, face + n, edge[k]) == face + n)
      return 0;
  return 1;
}

bool
elem_face(int elem, int f, EFace *out)
{
  const mshEl3d &el = gbl_fem.elem_table[elem];
  int pos[8];
  const int n = gbl_fem_face_nodes(el.elm_type, f, pos);
  if (n == 0)
    return false;
  out->num_nodes = n;
  for (int k = 0; k < n; k++) {
    if (pos[k] >= el.num_nodes)
      return false;
    out->nodes[k] = el.vec_nodes[pos[k]];
  }
  return true;
}

bool
is_type(int elem, int type)
{
  if (gbl_fem.elem_table[elem].elm_type == type)
    return true;
  std::printf("gbl_femio: Invalid element type at crack front.\n");
  return false;
}

// The other 8-node face of the wedge that holds the front edge.
bool
get_next_wedge_face(int elem, const EFace &face, const int fe[3], EFace *out)
{
  if (!is_type(elem, W15))
    return false;
  for (int f = 0; f < 5; f++) {
    EFace c{};
    if (elem_face(elem, f, &c) && c.num_nodes == 8 && face_has_edge(8, c.nodes, fe) &&
        !face_has_same_nodes(8, c.nodes, face.num_nodes, face.nodes)) {
      *out = c;
      return true;
    }
  }
  return false;
}

// The 8-node face of the wedge without the front edge.
bool
get_face_opposite_edge(int elem, const int fe[3], EFace *out)
{
  if (!is_type(elem, W15))
    return false;
  for (int f = 0; f < 5; f++) {
    EFace c{};
    if (elem_face(elem, f, &c) && c.num_nodes == 8 && face_has_no_nodes(8, c.nodes, 3, fe) == 0) {
      *out = c;
      return true;
    }
  }
  return false;
}

// The face of the brick that shares no node with the given one.
bool
get_next_brick_face(int elem, const EFace &face, EFace *out)
{
  if (!is_type(elem, B20))
    return false;
  for (int f = 0; f < 6; f++) {
    EFace c{};
    if (elem_face(elem, f, &c) && c.num_nodes == 8 &&
        face_has_no_nodes(8, c.nodes, face.num_nodes, face.nodes) == 0) {
      *out = c;
      return true;
    }
  }
  return false;
}

// The edge two 8-node faces share: its corners in the first face's order, then its mid node.
int
get_common_edge(const EFace &a, const EFace &b, EEdge *e)
{
  if (a.num_nodes != 8 || b.num_nodes != 8 || face_has_no_nodes(8, a.nodes, 8, b.nodes) != 3)
    return 0;
  auto in_b = [&](int node) { return std::find(b.nodes, b.nodes + 8, node) != b.nodes + 8; };
  for (int i = 0; i < 8; i += 2) {
    const int c0 = a.nodes[i], m = a.nodes[(i + 1) % 8], c1 = a.nodes[(i + 2) % 8];
    if (in_b(c0) && in_b(m) && in_b(c1)) {
      *e = EEdge{3, {c0, c1, m}};
      return 1;
    }
  }
  return 0;
}

int
position_of(const EFace &f, int node)
{
  for (int k = 0; k < f.num_nodes; k++)
    if (f.nodes[k] == node)
      return k;
  return -1;
}

// The edge of an 8-node face that leaves corner p away from the edge (p, m, q): its mid node
// and far corner. False when the face does not hold that edge at p.
bool
edge_leaving(const EFace &f, int p, int m, int q, int *mid, int *far)
{
  if (f.num_nodes != 8)
    return false;
  const int i = position_of(f, p);
  if (i < 0 || i % 2 != 0)
    return false;
  auto at = [&](int k) { return f.nodes[((i + k) % 8 + 8) % 8]; };
  if (at(1) == m && at(2) == q) {
    *mid = at(-1);
    *far = at(-2);
    return true;
  }
  if (at(-1) == m && at(-2) == q) {
    *mid = at(1);
    *far = at(2);
    return true;
  }
  return false;
}

// One radial line from front node p (the front edge runs p, m, q): p, the wedge mid node and
// far corner in the wedge radial face, the brick mid node and far corner in the brick radial
// face, which continues the line past the wedge outer edge.
int
get_row_nodes(
    int p, int m, int q, const EFace &wface, const EEdge &oedge, const EFace &bface, int out[5])
{
  int wm = -1, wf = -1;
  if (!edge_leaving(wface, p, m, q, &wm, &wf))
    return 0;
  int oq = -1;
  if (oedge.nodes[0] == wf)
    oq = oedge.nodes[1];
  else if (oedge.nodes[1] == wf)
    oq = oedge.nodes[0];
  else
    return 0;
  int bm = -1, bf = -1;
  if (!edge_leaving(bface, wf, oedge.nodes[2], oq, &bm, &bf))
    return 0;
  out[0] = p;
  out[1] = wm;
  out[2] = wf;
  out[3] = bm;
  out[4] = bf;
  return 1;
}

// The mid node between corners a and b on an 8-node face; -1 when they are no edge of it.
int
mid_between(const EFace &f, int a, int b)
{
  const int i = position_of(f, a), j = position_of(f, b);
  if (f.num_nodes != 8 || i < 0 || j < 0 || i % 2 || j % 2)
    return -1;
  if ((i + 2) % 8 == j)
    return f.nodes[(i + 1) % 8];
  if ((j + 2) % 8 == i)
    return f.nodes[(j + 1) % 8];
  return -1;
}

// The arc mid nodes between two neighbouring radial lines: on the wedge outer face between the
// wedge far corners, on the brick outer face between the brick far corners.
int
get_mid_row_nodes(
    const int line0[5], const int line1[5], const EFace &wouter, const EFace &bouter, int out[2])
{
  out[0] = mid_between(wouter, line0[2], line1[2]);
  out[1] = mid_between(bouter, line0[4], line1[4]);
  return out[0] >= 0 && out[1] >= 0;
}

// The mid layer of one radial line of a front edge: the front edge's mid node, the mid node of
// the wedge outer edge and the brick mid node between the brick far corners at both ends.
int
get_mid_efrt_nodes(const int line_a[5],
                   const int line_b[5],
                   const int fe[3],
                   const EEdge &oedge,
                   const EFace &bface,
                   int out[3])
{
  out[0] = fe[2];
  out[1] = oedge.nodes[2];
  out[2] = mid_between(bface, line_a[4], line_b[4]);
  return out[2] >= 0;
}

double
dist(int a, int b)
{
  const mshPt3d &p = gbl_fem.global_nodes[a].coord, &q = gbl_fem.global_nodes[b].coord;
  return std::sqrt(double(p.x - q.x) * (p.x - q.x) + double(p.y - q.y) * (p.y - q.y) +
                   double(p.z - q.z) * (p.z - q.z));
}

bool
node_ok(int n)
{
  return n >= 0 && n < gbl_fem.num_global_nodes;
}

bool
elem_ok(int e)
{
  return e >= 0 && e < gbl_fem.num_elems;
}

// The faces of every brick of the model, collected once per call.
struct BrickFace {
  int elem;
  int corners[4];
};

std::vector<BrickFace>
brick_faces(void)
{
  std::vector<BrickFace> out;
  for (int e = 0; e < gbl_fem.num_elems; e++) {
    if (gbl_fem.elem_table[e].elm_type != B20)
      continue;
    for (int f = 0; f < 6; f++) {
      EFace c{};
      BrickFace b{e, {}};
      if (elem_face(e, f, &c) && corner_set(8, c.nodes, b.corners) == 4)
        out.push_back(b);
    }
  }
  return out;
}

// The wedge and brick rings of one front edge in radial order; false after a message when the
// rings are not eight wedges and eight bricks joined face to face.
bool
build_rings(const GblMintFront &front,
            int pos,
            const std::vector<int> &ring,
            const std::vector<BrickFace> &bfaces,
            EdgeRings *r)
{
  if (int(ring.size()) != kRing) {
    utl_echo_printf("gbl_fem_compute_Mintegral: %d wedges around crack front edge %d, not %d\n",
                    int(ring.size()), pos, kRing);
    return false;
  }
  // Wedge 0 owns a front-edge face on the main crack surface.
  int first = -1;
  EFace f0{};
  for (int w : ring) {
    for (int f = 0; f < 5 && first < 0; f++) {
      EFace c{};
      if (elem_face(w, f, &c) && c.num_nodes == 8 && face_has_edge(8, c.nodes, r->fe) &&
          front.main_face && front.main_face(w, c.nodes, 8)) {
        first = w;
        f0 = c;
      }
    }
    if (first >= 0)
      break;
  }
  if (first < 0) {
    std::printf("Error finding first face of wedge at edge %d\n", pos);
    return false;
  }
  r->wedge[0] = first;
  r->radial[0] = f0;
  for (int d = 0; d < kRing; d++) {
    if (!get_next_wedge_face(r->wedge[d], r->radial[d], r->fe, &r->radial[d + 1]))
      return false;
    if (d + 1 == kRing)
      break;
    int next = -1;
    for (int w : ring) {
      if (std::find(r->wedge, r->wedge + d + 1, w) != r->wedge + d + 1)
        continue;
      for (int f = 0; f < 5 && next < 0; f++) {
        EFace c{};
        if (elem_face(w, f, &c) &&
            face_has_same_nodes(c.num_nodes, c.nodes, 8, r->radial[d + 1].nodes))
          next = w;
      }
      if (next >= 0)
        break;
    }
    if (next < 0) {
      utl_echo_printf("gbl_fem_compute_Mintegral: the wedge ring around crack front edge %d is "
                      "open after %d wedges\n",
                      pos, d + 1);
      return false;
    }
    r->wedge[d + 1] = next;
  }
  for (int d = 0; d < kRing; d++)
    if (!get_face_opposite_edge(r->wedge[d], r->fe, &r->outer[d]))
      return false;
  for (int d = 0; d < kLines; d++)
    if (!get_common_edge(r->radial[d], r->outer[d < kRing ? d : kRing - 1], &r->oedge[d])) {
      std::printf("Error getting edge between wedge and brick\n");
      return false;
    }
  for (int d = 0; d < kRing; d++) {
    int want[4];
    corner_set(8, r->outer[d].nodes, want);
    r->brick[d] = -1;
    for (const BrickFace &b : bfaces)
      if (std::equal(want, want + 4, b.corners)) {
        r->brick[d] = b.elem;
        break;
      }
    if (r->brick[d] < 0) {
      utl_echo_printf("gbl_fem_compute_Mintegral: no brick outside wedge %d of crack front edge "
                      "%d\n",
                      d, pos);
      return false;
    }
    if (!get_next_brick_face(r->brick[d], r->outer[d], &r->bouter[d]))
      return false;
    // The brick's radial faces hold the wedge outer edges of lines d and d + 1.
    for (int side = 0; side < 2; side++) {
      EFace *dst = &r->bradial[d + side];
      const EEdge &oe = r->oedge[d + side];
      bool found = false;
      for (int f = 0; f < 6 && !found; f++) {
        EFace c{};
        if (elem_face(r->brick[d], f, &c) && face_has_edge(8, c.nodes, oe.nodes) &&
            !face_has_same_nodes(8, c.nodes, 8, r->outer[d].nodes)) {
          if (side == 0 || d + 1 == kRing)
            *dst = c;
          found = true;
        }
      }
      if (!found) {
        std::printf("Error getting edge between wedge and brick\n");
        return false;
      }
    }
  }
  return true;
}

/// The per-node and per-edge node lists of the kept front.
struct Lines {
  std::vector<std::array<std::array<int, 5>, kLines>> row;    // per front node
  std::vector<std::array<std::array<int, 2>, kRing>> arc;     // per front node
  std::vector<std::array<std::array<int, 3>, kLines>> midrow; // per front edge
};

bool
build_lines(const std::vector<EdgeRings> &rings, Lines *L)
{
  const int N = int(rings.size());
  L->row.resize(size_t(N) + 1);
  L->arc.resize(size_t(N) + 1);
  L->midrow.resize(size_t(N));
  for (int n = 0; n <= N; n++) {
    const EdgeRings &r = rings[size_t(std::min(n, N - 1))];
    const int p = n < N ? r.fe[0] : r.fe[1], q = n < N ? r.fe[1] : r.fe[0];
    for (int d = 0; d < kLines; d++)
      if (!get_row_nodes(p, r.fe[2], q, r.radial[d], r.oedge[d], r.bradial[d],
                         L->row[size_t(n)][size_t(d)].data()))
        return false;
    for (int d = 0; d < kRing; d++)
      if (!get_mid_row_nodes(L->row[size_t(n)][size_t(d)].data(),
                             L->row[size_t(n)][size_t(d) + 1].data(), r.outer[d], r.bouter[d],
                             L->arc[size_t(n)][size_t(d)].data()))
        return false;
  }
  for (int e = 0; e < N; e++)
    for (int d = 0; d < kLines; d++)
      if (!get_mid_efrt_nodes(L->row[size_t(e)][size_t(d)].data(),
                              L->row[size_t(e) + 1][size_t(d)].data(), rings[size_t(e)].fe,
                              rings[size_t(e)].oedge[d], rings[size_t(e)].bradial[d],
                              L->midrow[size_t(e)][size_t(d)].data()))
        return false;
  return true;
}

void
fill_corner(const Lines &L, int n, int P, int *T)
{
  T[P] = L.row[size_t(n)][0][0];
  for (int d = 0; d < kLines; d++)
    for (int k = 1; k <= 4; k++)
      T[P + k + 6 * d] = L.row[size_t(n)][size_t(d)][size_t(k)];
  for (int d = 0; d < kRing; d++) {
    T[P + 5 + 6 * d] = L.arc[size_t(n)][size_t(d)][0];
    T[P + 6 + 6 * d] = L.arc[size_t(n)][size_t(d)][1];
  }
}

void
fill_mid(const Lines &L, int e, int Q, int *T)
{
  T[Q] = L.midrow[size_t(e)][0][0];
  for (int d = 0; d < kLines; d++) {
    T[Q + 1 + 2 * d] = L.midrow[size_t(e)][size_t(d)][1];
    T[Q + 2 + 2 * d] = L.midrow[size_t(e)][size_t(d)][2];
  }
}

struct FrontMaterial {
  double c[12];
};

bool
front_material(int wedge, FrontMaterial *m)
{
  int mi = -1;
  const mpHandle *h = nullptr;
  if (elem_ok(wedge) && gbl_fem_msh_mat(gbl_fem.elem_table[wedge].msh_num, &mi) && mi >= 0 &&
      mi <= gbl_fem.num_mats)
    h = gbl_fem.mat_table[mi].mat.mp_handle;
  if (!h) {
    utl_echo_printf("gbl_fem_compute_Mintegral: no material at crack front\n");
    return false;
  }
  if (h->mat_type == 0 || h->mat_type == 1) {
    const double E = h->E11, v = h->v12, G = E / (2.0 * (1.0 + v));
    *m = FrontMaterial{{E, E, E, v, v, v, G, G, G, 0, 0, 0}};
    return true;
  }
  if (h->mat_type == 2 || h->mat_type == 3) {
    double rot[3] = {0, 0, 0};
    gasCoordSys cs{};
    if (gas_GetCS(h->cs_num, &cs) && cs.cs_handle)
      for (int k = 0; k < 3; k++)
        rot[k] = cs.cs_handle->rot[k];
    *m = FrontMaterial{{h->E11, h->E22, h->E33, h->v12, h->v23, h->v13, h->G12, h->G23, h->G31,
                        rot[0], rot[1], rot[2]}};
    return true;
  }
  utl_echo_printf("gbl_fem_compute_Mintegral: material type %d is not elastic\n", h->mat_type);
  return false;
}

// One evaluation: the template's coordinates and displacements, then MIntegral.
bool
evaluate(elcHandle *mrp,
         const FrontMaterial &m,
         int nrings,
         int code,
         const int *T,
         int lo,
         int hi,
         double K[3])
{
  double cds[CRK_TMPL_NODES][3], dsp[CRK_TMPL_NODES][3];
  for (int i = 0; i < CRK_TMPL_NODES; i++)
    for (int k = 0; k < 3; k++)
      cds[i][k] = dsp[i][k] = 0.0;
  for (int i = lo; i <= hi; i++) {
    const mshPt3d &p = gbl_fem.global_nodes[T[i]].coord;
    cds[i][0] = p.x;
    cds[i][1] = p.y;
    cds[i][2] = p.z;
    int real = 0;
    mrpNodeDisp(mrp, T[i], dsp[i], &real);
  }
  const double Kc[6] = {0, 0, 0, 0, 0, 0};
  double J = 0, orig[3], xv[3], yv[3], zv[3], angle = 0;
  const double *c = m.c;
  return MIntegral(nrings, code, c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], c[8], c[9], c[10],
                   c[11], Kc, cds, dsp, K, &J, orig, xv, yv, zv, &angle) != 0;
}

// 1 when the main crack side lies on the +y side of the frame of the first front node in the
// chain's order, so that the front must be walked the other way round.
bool
main_side_on_plus_y(const Lines &L, const EdgeRings &r)
{
  auto X = [](int n, double v[3]) {
    const mshPt3d &p = gbl_fem.global_nodes[n].coord;
    v[0] = p.x, v[1] = p.y, v[2] = p.z;
  };
  double a[3], b[3], w0[3], w8[3], w2[3];
  X(r.fe[0], a);
  X(r.fe[1], b);
  X(L.row[0][0][2], w0);
  X(L.row[0][8][2], w8);
  X(L.row[0][2][2], w2);
  double z[3], x[3], y[3], s[3];
  for (int k = 0; k < 3; k++) {
    z[k] = b[k] - a[k];
    x[k] = a[k] - 0.5 * (w0[k] + w8[k]);
    s[k] = w2[k] - a[k];
  }
  y[0] = z[1] * x[2] - z[2] * x[1];
  y[1] = z[2] * x[0] - z[0] * x[2];
  y[2] = z[0] * x[1] - z[1] * x[0];
  return y[0] * s[0] + y[1] * s[1] + y[2] * s[2] > 0.0;
}

} // namespace

int
gbl_fem_mint_front(const GblMintFront &front, int nrings, int end_opt, int *n_sif, SifVec **sif)
{
  elcHandle *mrp = nullptr;
  if (!gbl_fem_get_mrp(&mrp) || !mrp) {
    std::printf("gbl_fem_compute_Mintegral: no FEM mrp results\n");
    return 0;
  }
  const size_t ne = front.edges.size();
  if (ne == 0 || front.rings.size() != ne) {
    utl_echo_printf("gbl_fem_compute_Mintegral: no crack front edges in the FE model\n");
    return 0;
  }
  for (size_t i = 0; i < ne; i++) {
    for (int n : front.edges[i])
      if (!node_ok(n))
        return 0;
    for (int e : front.rings[i])
      if (!elem_ok(e))
        return 0;
  }
  // Chain: from the edge at the start node (turned to begin there), else the first edge.
  std::vector<size_t> order;
  std::vector<std::array<int, 3>> chain;
  std::vector<bool> used(ne, false);
  size_t start = 0;
  bool turn = false;
  const bool first_ok = front.first_edge >= 0 && size_t(front.first_edge) < ne &&
                        (front.edges[size_t(front.first_edge)][0] == front.start_node ||
                         front.edges[size_t(front.first_edge)][1] == front.start_node);
  for (size_t i = 0; i < ne && front.start_node >= 0; i++)
    if ((first_ok && i == size_t(front.first_edge)) ||
        (!first_ok &&
         (front.edges[i][0] == front.start_node || front.edges[i][1] == front.start_node))) {
      start = i;
      turn = front.edges[i][1] == front.start_node;
      break;
    }
  auto push = [&](size_t i, bool swap) {
    std::array<int, 3> e = front.edges[i];
    if (swap)
      std::swap(e[0], e[1]);
    used[i] = true;
    order.push_back(i);
    chain.push_back(e);
  };
  push(start, turn);
  for (;;) {
    const std::array<int, 3> &prev = chain.back();
    bool found = false;
    for (size_t i = 0; i < ne && !found; i++) {
      if (used[i])
        continue;
      const std::array<int, 3> &e = front.edges[i];
      if (e[0] == prev[1] && e[1] != prev[0]) {
        push(i, false);
        found = true;
      } else if (e[1] == prev[1] && e[0] != prev[0]) {
        push(i, true);
        found = true;
      }
    }
    if (!found)
      break;
  }
  // Edges in other elements than wedges are left out; those kept must follow each other.
  const int nchain = int(chain.size());
  std::vector<int> kept;
  for (int c = 0; c < nchain; c++) {
    bool wedges = true;
    for (int e : front.rings[order[size_t(c)]])
      wedges = wedges && gbl_fem.elem_table[e].elm_type == W15;
    if (wedges)
      kept.push_back(c);
    else
      std::printf("gbl_femio: Invalid element type at crack front edge %d\n", c);
  }
  if (kept.empty()) {
    *n_sif = 0;
    return 0;
  }
  const int N = int(kept.size());
  if (kept.back() - kept.front() + 1 != N || (front.closed && N != nchain)) {
    utl_echo_printf("gbl_fem_compute_Mintegral: crack front edges inside the front are not in "
                    "wedges\n");
    return 0;
  }
  FrontMaterial mat{};
  if (!front_material(front.rings[order[size_t(kept[0])]][0], &mat))
    return 0;
  const std::vector<BrickFace> bfaces = brick_faces();
  std::vector<EdgeRings> rings(static_cast<size_t>(N));
  for (int k = 0; k < N; k++) {
    EdgeRings &r = rings[size_t(k)];
    r = EdgeRings{};
    for (int j = 0; j < 3; j++)
      r.fe[j] = chain[size_t(kept[size_t(k)])][size_t(j)];
    if (!build_rings(front, kept[size_t(k)], front.rings[order[size_t(kept[size_t(k)])]], bfaces,
                     &r))
      return 0;
  }
  Lines L;
  if (!build_lines(rings, &L)) {
    utl_echo_printf("gbl_fem_compute_Mintegral: the rings around the crack front are not joined "
                    "face to face\n");
    return 0;
  }
  // The frame puts the main side on -y: walk the front the other way when it lies on +y.
  const bool reversed = main_side_on_plus_y(L, rings[0]);
  if (reversed) {
    std::reverse(rings.begin(), rings.end());
    for (EdgeRings &r : rings)
      std::swap(r.fe[0], r.fe[1]);
    if (!build_lines(rings, &L))
      return 0;
  }
  std::vector<std::array<double, 3>> K(static_cast<size_t>(N) + 1);
  int T[CRK_TMPL_NODES];
  for (int &t : T)
    t = 0;
  // A closed front has no ends: its start node takes the whole template across the last and
  // the first edge, and the repeated start node at the end the same value.
  const bool wrap = front.closed && N >= 2;
  for (int n = 0; n <= N; n++) {
    int code = 0, lo = 0, hi = CRK_TMPL_NODES - 1;
    if (wrap && n == N) {
      K[size_t(N)] = K[0];
      continue;
    }
    if (wrap && n == 0) {
      fill_corner(L, N - 1, 0, T);
      fill_mid(L, N - 1, 53, T);
      fill_corner(L, 0, 72, T);
      fill_mid(L, 0, 125, T);
      fill_corner(L, 1, 144, T);
    } else if (n == 0) {
      code = 2, lo = 72;
      fill_corner(L, 0, 72, T);
      fill_mid(L, 0, 125, T);
      fill_corner(L, 1, 144, T);
    } else if (n == N) {
      code = 1, hi = 124;
      fill_corner(L, N - 1, 0, T);
      fill_mid(L, N - 1, 53, T);
      fill_corner(L, N, 72, T);
    } else {
      fill_corner(L, n - 1, 0, T);
      fill_mid(L, n - 1, 53, T);
      fill_corner(L, n, 72, T);
      fill_mid(L, n, 125, T);
      fill_corner(L, n + 1, 144, T);
    }
    if (!evaluate(mrp, mat, nrings, code, T, lo, hi, K[size_t(n)].data())) {
      utl_echo_printf("gbl_fem_compute_Mintegral: the interaction integral failed at front node "
                      "%d\n",
                      n);
      return 0;
    }
  }
  // The mid-layer nodes of every edge are shown.
  for (int e = 0; e < N; e++) {
    TdgVertex pts[kMidLayer];
    fill_mid(L, e, 0, T);
    for (int i = 0; i < kMidLayer; i++) {
      const mshPt3d &p = gbl_fem.global_nodes[T[i]].coord;
      pts[i] = TdgVertex{p.x, p.y, p.z};
    }
    for (TdgVertex &p : pts)
      gsw_hilite_pts(1, &p);
  }
  if (reversed)
    std::reverse(K.begin(), K.end());
  // Front order again; edge lengths at both ends in that order.
  std::vector<int> nodes;
  for (int k = 0; k < N; k++)
    nodes.push_back(chain[size_t(kept[size_t(k)])][0]);
  nodes.push_back(chain[size_t(kept.back())][1]);
  double L1 = 0, L2 = 0, Lm = 0, Ln = 0;
  if (N >= 2) {
    L1 = dist(nodes[0], nodes[1]);
    L2 = dist(nodes[1], nodes[2]);
    Lm = dist(nodes[size_t(N) - 2], nodes[size_t(N) - 1]);
    Ln = dist(nodes[size_t(N) - 1], nodes[size_t(N)]);
  }
  // Front nodes of left-out end edges take the nearest computed values.
  const int total = nchain + 1;
  std::vector<std::array<double, 3>> all(static_cast<size_t>(total));
  for (int i = 0; i < total; i++) {
    const int j = std::clamp(i - kept.front(), 0, N);
    all[size_t(i)] = K[size_t(j)];
  }
  if (!front.closed && L1 > 0 && L2 > 0 && Lm > 0 && Ln > 0) {
    const size_t last = size_t(total) - 1;
    if (end_opt == 1) {
      all[0] = all[1];
      all[last] = all[last - 1];
      std::printf("Use neighbor SIFs at ends of crack front\n");
    } else if (end_opt == 2) {
      for (int k = 0; k < 3; k++)
        all[0][size_t(k)] =
            all[2][size_t(k)] - (L1 + L2) * (all[2][size_t(k)] - all[1][size_t(k)]) / L2;
      for (int k = 0; k < 3; k++)
        all[last][size_t(k)] =
            all[last - 2][size_t(k)] -
            (Lm + Ln) * (all[last - 2][size_t(k)] - all[last - 1][size_t(k)]) / Lm;
      std::printf("Extrapolate SIFs at ends of crack front\n");
    } else {
      utl_echo_printf("Retain computed SIFs at ends of crack front\n");
    }
  }
  auto *out = static_cast<SifVec *>(utl_calloc(size_t(total), sizeof(SifVec)));
  for (int i = 0; i < total; i++)
    for (int k = 0; k < 3; k++)
      out[i].mode[k] = float(all[size_t(i)][size_t(k)]);
  *n_sif = total;
  *sif = out;
  return 1;
}

namespace {

// Faces on the main crack surface, by element: the face-table entries with a single element,
// a face parent of the main crack side.
std::unordered_map<int, std::vector<int>>
main_faces_by_elem(void)
{
  std::unordered_map<int, std::vector<int>> out;
  for (int i = 0; i < gbl_fem.num_faces; i++) {
    const gblElemFace &f = gbl_fem.face_table[i];
    if (f.num_incid_elems != 1 || f.parent_type != FACE || !f.parent_ptr || f.elem_type != 1)
      continue;
    if (sas_GetDSface(reinterpret_cast<Face *>(f.parent_ptr)) == sMain)
      out[f.incid_elems[0].elem].push_back(i);
  }
  return out;
}

} // namespace

int
gbl_fem_compute_Mintegral(OdcObject crk_obj,
                          int crk_frt,
                          Edge *frt_edge,
                          int nrings,
                          int end_opt,
                          int *n_sif,
                          SifVec **sif)
{
  elcHandle *mrp = nullptr;
  if (!gbl_fem_get_mrp(&mrp) || !mrp) {
    std::printf("gbl_fem_compute_Mintegral: no FEM mrp results\n");
    return 0;
  }
  if (crk_obj == 0 || !n_sif || !sif)
    return 0;
  GblMintFront front;
  front.closed = OdcSendMsg(crk_obj, "closedFront", crk_frt, 0, 0, 0, 0, 0) != 0;
  std::vector<bool> on_tip_edge; // per front edge: it lies on frt_edge
  // Front edges of this crack and front, with the wedges around each.
  for (int i = 0; i < gbl_fem.num_edges; i++) {
    const gblElemEdge &ee = gbl_fem.edge_table[i];
    if (ee.parent_type != EDGE || !ee.parent_ptr || ee.num_nodes != 3 || ee.elem_type != 1)
      continue;
    Edge *e = reinterpret_cast<Edge *>(ee.parent_ptr);
    OdcObject owner = 0;
    if (sas_GetDCedge(e) != eFrntBdry || !sas_GetCrkGeoEdge(e, &owner) || owner != crk_obj)
      continue;
    int f = -1;
    if (!OdcSendMsg(crk_obj, "getFrontFromEdge", OdcPtrToArg(e), OdcPtrToArg(&f), 0, 0, 0, 0) ||
        f != crk_frt)
      continue;
    const int elem = ee.incid_elems[0].elem;
    bool merged = false;
    for (size_t k = 0; k < front.edges.size() && !merged; k++) {
      const std::array<int, 3> &c = front.edges[k];
      if ((c[0] == ee.nodes[0] && c[1] == ee.nodes[1]) ||
          (c[0] == ee.nodes[1] && c[1] == ee.nodes[0])) {
        front.rings[k].push_back(elem);
        merged = true;
      }
    }
    if (!merged) {
      front.edges.push_back({ee.nodes[0], ee.nodes[1], ee.nodes[2]});
      front.rings.push_back({elem});
      on_tip_edge.push_back(frt_edge && e == frt_edge);
    }
  }
  // The chain starts at the node on the first tip vertex. A closed front starts at the crack's
  // tip vertex, where the crack keeps the front's values from, and along the first element
  // edge on frt_edge, the front edge the crack goes along from there: the values come back in
  // the crack's order of its front nodes.
  Vertex *v0 = nullptr, *v1 = nullptr;
  OdcSendMsg(crk_obj, "getTipVertices", crk_frt, OdcPtrToArg(&v0), OdcPtrToArg(&v1), 0, 0, 0);
  if (front.closed)
    if (auto *tip =
            reinterpret_cast<Vertex *>(OdcSendMsg(crk_obj, "getTipVertex", crk_frt, 0, 0, 0, 0, 0)))
      v0 = tip;
  if (v0 && (sas_GetDCvt(v0) == vMixedBdry || front.closed))
    for (size_t i = 0; i < front.edges.size(); i++)
      for (int k = 0; k < 2; k++) {
        const int node = front.edges[i][size_t(k)];
        const gblElemNodes &n = gbl_fem.global_nodes[node];
        if (n.parent_type != VERTEX || n.parent_ptr != reinterpret_cast<char *>(v0) ||
            (front.start_node >= 0 && front.start_node != node))
          continue;
        front.start_node = node;
        if (front.first_edge < 0 && on_tip_edge[i])
          front.first_edge = int(i);
      }
  const auto by_elem = main_faces_by_elem();
  front.main_face = [&by_elem](int elem, const int *nodes, int n) {
    const auto it = by_elem.find(elem);
    if (it == by_elem.end())
      return false;
    for (int i : it->second) {
      const gblElemFace &f = gbl_fem.face_table[i];
      if (face_has_same_nodes(f.num_nodes, f.nodes, n, nodes))
        return true;
    }
    return false;
  };
  return gbl_fem_mint_front(front, nrings, end_opt, n_sif, sif);
}
