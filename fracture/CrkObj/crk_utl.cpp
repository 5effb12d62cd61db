// Crack utilities: the crack opening at a point and at the nodes of a crack mesh face from the
// current analysis, face area and opening volume, displacement correlation, K and G conversions
// and the averaging of K along a front.
#include "CrkObj/crk_utl.h"

#include "Ait/ait.h"
#include "CrkObj/crk_fit.h"
#include "CrkObj/crk_int.h"
#include "CrkObj/crk_utl_int.h"
#include "Elc/elc_defs.h"
#include "Elc/elc_sup.h"
#include "Elc/mrp.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Host/host_pending.h"
#include "Pos/pos_query.h"
#include "Red/red_adj.h"
#include "Sas/sas_bem.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_parent.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// Size of the per-node stack arrays below; face_nodes and mate_nodes reject counts above it, so
// raising it for a larger element type needs no other change to those checks.
constexpr int kMaxNodes = 20;
constexpr float kDefaultTol = 0.01f;

GeoPoint
diff(const GeoPoint &a, const GeoPoint &b)
{
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}

float
dot(const GeoPoint &a, const GeoPoint &b)
{
  return a.x * b.x + a.y * b.y + a.z * b.z;
}

} // namespace

// False for a null face or one without an attribute pointer. The sas query hands its answer back
// in a pointer-sized value, so the cast only tests it for nonzero.
bool
crk_on_symmetry_side(Face *f)
{
  return f && f->a_ptr &&
         reinterpret_cast<intptr_t>(
             sas_face(TST_SYMM_CRKSIDE, reinterpret_cast<Sas_arg>(f->a_ptr), 0, 0, 0)) != 0;
}

// Opening of a symmetry-plane face from its own displacement: e2 points out of the solid there.
void
crk_symmetric_opening(const LocBasis *b, const GeoPoint &d_main, LocPoint *cd)
{
  cd->u = 0.0f;
  // The mirrored half moves equally the other way, which doubles the normal part and cancels the
  // sliding parts. The minus sign makes opening positive: with e2 = (0,1,0) and d_main =
  // (0,-0.01,0), v is 0.02.
  cd->v = -2.0f * dot(b->e2, d_main);
  cd->w = 0.0f;
}

void
crk_pair_opening(const LocBasis *b, const GeoPoint &d_main, const GeoPoint &d_mate, LocPoint *cd)
{
  // Mate minus main: if main moves -0.01 and mate +0.01 along e2, the difference is 0.02 along e2.
  // Swapping the arguments flips the sign of every component.
  const GeoPoint d = diff(d_mate, d_main);
  GeoPoint loc;
  Crk_RotToLocBasis(b, &d, &loc);
  *cd = {loc.x, loc.y, loc.z};
}

namespace {

// Displacement at pt of the analysis-mesh element of index idx; false when the element's closest
// point lies farther than tol from pt (the point is not on that element, so its displacement
// there would be read somewhere else).
bool
element_displacement(elcElemInfo *elem, int idx, GeoPoint pt, float tol, GeoPoint *d)
{
  // The closest point also supplies the natural coordinates at which the shape functions are
  // evaluated, so this search must precede the interpolation. It reads the global aitElc, which
  // the caller must have set.
  GeoPoint clst;
  NatCoord nat;
  if (!ClosestPointOnElement(aitElc, idx, pt, &clst, &nat))
    return false;
  const GeoPoint off = diff(clst, pt);
  // Squared distances avoid a root, and the negated form also rejects a NaN distance, which a
  // plain greater-than test would let through.
  if (!(dot(off, off) <= tol * tol))
    return false;
  const Mesh_type type = elem->elem_type;
  // The range test has to come before elem_class is indexed with the type.
  if (type <= NO_ELEMENT || type >= 20 || !elem_class[type].shape_func)
    return false;
  double shape[kMaxNodes] = {};
  elem_class[type].shape_func(nat.r, nat.s, nat.t, shape);
  int n_nodes = 0;
  double values[kMaxNodes][25] = {};
  if (!pos_GetElemNodeResp(elem, &n_nodes, values, 3, 0))
    return false;
  double v[3] = {};
  elc_Interpolate(n_nodes, values, shape, 3, v);
  *d = {static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2])};
  return true;
}

aitElem
bem_element(Face *f)
{
  return static_cast<aitElem>(reinterpret_cast<intptr_t>(
      sas_msh_face(GET_BEMELEM_NUM, reinterpret_cast<Sas_arg>(f->a_ptr), 0, 0, 0)));
}

Mesh_type
mesh_face_type(Face *f)
{
  return static_cast<Mesh_type>(reinterpret_cast<intptr_t>(
      sas_msh_face(GET_M_F_TYPE, reinterpret_cast<Sas_arg>(f->a_ptr), 0, 0, 0)));
}

bool
quadratic(Mesh_type t)
{
  return t == T6 || t == Q8 || t == T6F || t == Q8F;
}

// Element nodes of a mesh face and the displacement (first three response values) of each.
bool
face_nodes(Face *f, aitElem *elem, int *n, int *nodes, GeoPoint *disp)
{
  *elem = bem_element(f);
  if (AitGetConnectivity(*elem, n, nodes) != 1 || *n <= 0 || *n > kMaxNodes)
    return false;
  for (int i = 0; i < *n; i++) {
    float *values = nullptr;
    int *codes = nullptr;
    // One node without a response fails the whole face, so callers never combine real
    // displacements with unset ones.
    if (AitGetNodeResponse(nodes[i], &values, &codes) != 1 || !values)
      return false;
    disp[i] = {values[0], values[1], values[2]};
  }
  return true;
}

long
node_number(Vertex *v)
{
  return reinterpret_cast<intptr_t>(
      sas_msh_vertex(GET_NODE_NUM, reinterpret_cast<Sas_arg>(v->a_ptr), 0, 0, 0));
}

long
node_number(Edge *e)
{
  return reinterpret_cast<intptr_t>(
      sas_msh_edge(GET_NODE_NUM, reinterpret_cast<Sas_arg>(e->a_ptr), 0, 0, 0));
}

// The copy of v on the other face: v itself on the front, the first of the ring at a branch,
// else its crack mate.
Vertex *
mate_vertex(Vertex *v)
{
  // A front vertex is shared by both faces, so it is its own mate and the opening computed there
  // comes out as zero.
  const DCvt cat = sas_GetDCvt(v);
  if (cat == vFrntBdry || cat == vMixedBdry)
    return v;
  if (cat == vBranch)
    return reinterpret_cast<Vertex *>(
        sas_vertex(GET_BRANCH_MATE_FST, reinterpret_cast<Sas_arg>(v->a_ptr), 0, 0, 0));
  return sas_GetMateVt(v);
}

// Same choice as mate_vertex, made for the edges that carry mid-side nodes.
Edge *
mate_edge(Edge *e)
{
  const DCedge cat = sas_GetDCedge(e);
  if (cat == eFrntBdry)
    return e;
  if (cat == eBranch)
    return sas_GetFirstBranchEdge(e);
  return sas_GetMateEdge(e);
}

// Node number pairs (node on f, matching node on its mate) of the corners of f and, for the
// quadratic elements, of its mid-side nodes.
bool
mate_nodes(Face *f, bool mid_sides, std::vector<std::pair<long, long>> *pairs)
{
  int nv = 0, ne = 0;
  red_g_nvf(f, &nv);
  red_g_nef(f, &ne);
  // Both counts are checked before the lists are filled, because vs and es have fixed room for
  // kMaxNodes entries.
  if (nv <= 0 || nv > kMaxNodes || ne < 0 || ne > kMaxNodes)
    return false;
  Vertex *vs[kMaxNodes];
  Edge *es[kMaxNodes];
  red_g_vflist(f, vs, nv);
  if (ne > 0)
    red_g_eflist(f, es, ne);
  // Pairs are appended as they are found, so after a false return the list may be partly filled
  // and must not be used.
  for (int i = 0; i < nv; i++) {
    Vertex *m = mate_vertex(vs[i]);
    if (!m)
      return false;
    pairs->emplace_back(node_number(vs[i]), node_number(m));
  }
  // With mid_sides false the loop ends at once: the edges of a linear element carry no node to
  // pair.
  for (int i = 0; mid_sides && i < ne; i++) {
    Edge *m = mate_edge(es[i]);
    if (!m)
      return false;
    pairs->emplace_back(node_number(es[i]), node_number(m));
  }
  return true;
}

// kCrkFailedK marks a point whose K is not usable; the 0.01 margin avoids an exact float
// comparison.
bool
good_k(float k)
{
  return std::fabs(k - kCrkFailedK) > 0.01f;
}

} // namespace

int
crk_ait_elem_displacement(elcElemInfo *elem, int idx, GeoPoint pt, float tol, GeoPoint *d)
{
  return element_displacement(elem, idx, pt, tol, d) ? 1 : 0;
}

// Finds the element nearest the point, reads the displacement there and on the mate element, and
// turns the difference into local opening components. Returns 0 with point_cd zeroed on failure.
// The point is moved onto the mesh as soon as an element is found, so it can change even when 0 is
// returned.
int
Crk_GetPointCds_Ait(Face *f, GeoPoint *point, const LocBasis *loc_basis, LocPoint *point_cd)
{
  *point_cd = {0, 0, 0};
  if (!aitElc)
    return 0;
  float tol = aitElc->tol > 0.0f ? aitElc->tol : kDefaultTol;
  elcElemInfo elem{};
  int idx = 0;
  GeoPoint clst;
  NatCoord nat;
  if (!elc_find_element(*point, aitElc, &elem, &idx, &clst, &nat, &tol, 2, 1))
    return 0;
  *point = clst;
  elcElemInfo mate{};
  int mate_idx = 0;
  if (!AitGetCrkMateElements(&elem, &idx, &mate, &mate_idx))
    return 0;
  GeoPoint d_main;
  if (!element_displacement(&elem, idx, *point, tol, &d_main))
    return 0;
  // Tested before the mate number, because a symmetry face gets its opening from d_main alone and
  // needs no mate element.
  if (crk_on_symmetry_side(f)) {
    crk_symmetric_opening(loc_basis, d_main, point_cd);
    return 1;
  }
  if (mate.elem_num == 0)
    return 0;
  GeoPoint d_mate;
  // Evaluated at the same snapped point as d_main, so the difference is the separation of the two
  // faces at one location.
  if (!element_displacement(&mate, mate_idx, *point, tol, &d_mate))
    return 0;
  crk_pair_opening(loc_basis, d_main, d_mate, point_cd);
  return 1;
}

// Writes one normal opening per element node, in the connectivity order of f, so cod needs room
// for that many values. On a 0 return the array may be partly written.
int
Crk_GetNodalCod(Face *f, float *cod)
{
  aitElem elem = 0;
  int n = 0, nodes[kMaxNodes] = {};
  GeoPoint u[kMaxNodes];
  if (!f || !face_nodes(f, &elem, &n, nodes, u))
    return 0;
  GeoPoint normal[kMaxNodes];
  for (int i = 0; i < n; i++) {
    Ait3DVect nv{};
    if (AitGetElemNormal(elem, nodes[i], &nv) != 1)
      return 0;
    GeoPoint g{nv.x, nv.y, nv.z};
    const float len = GeoVecLen(&g);
    // A zero-length normal is left as it is, which avoids a division by zero and yields a zero
    // opening at that node.
    if (len > 0.0f)
      g = {g.x / len, g.y / len, g.z / len};
    normal[i] = g;
  }
  if (crk_on_symmetry_side(f)) {
    for (int i = 0; i < n; i++)
      cod[i] = -dot(u[i], normal[i]);
    return 1;
  }
  Face *mate = sas_GetMateFace(f);
  if (!mate)
    return 0;
  aitElem mate_elem = 0;
  int mate_n = 0, mate_nodes_of[kMaxNodes] = {};
  GeoPoint mate_u[kMaxNodes];
  if (!face_nodes(mate, &mate_elem, &mate_n, mate_nodes_of, mate_u) || mate_n != n)
    return 0;
  // The node of the mate matching each node: the mate vertex of every corner (and the mate
  // edge of every mid-side node), found by their node numbers on both elements.
  std::vector<std::pair<long, long>> pairs;
  // The two elements may list their nodes in different orders, so they are matched through the
  // topology rather than by index.
  if (!mate_nodes(f, quadratic(mesh_face_type(f)), &pairs))
    return 0;
  for (int i = 0; i < n; i++) {
    // Stays -1 if no pair names this node. For example, node 12 paired with 57 gives target 57,
    // and k becomes the position of 57 in the mate's connectivity, which picks its displacement.
    long target = -1;
    for (const auto &p : pairs)
      if (p.first == nodes[i])
        target = p.second;
    int k = 0;
    while (k < n && mate_nodes_of[k] != target)
      k++;
    if (target < 0 || k == n)
      return 0;
    cod[i] = dot(diff(mate_u[k], u[i]), normal[i]);
  }
  return 1;
}

// Returns the number of points, or 0 for an unsupported type. Callers must provide 18 coordinates
// and 9 weights, the size of the larger rule.
int
Crk_GaussData(int elem_type, double *coords, double *weights)
{
  switch (elem_type) {
  case Q4:
  case Q8:
  case Q8F: {
    // Three-point Gauss rule in each direction on the square from -1 to 1, second coordinate
    // running fastest. Point 1 is (-0.775, 0) with weight 5/9 * 8/9 = 0.494; the nine weights sum
    // to 4, the area of the square.
    const double p[3] = {-std::sqrt(0.6), 0.0, std::sqrt(0.6)};
    const double w[3] = {5.0 / 9.0, 8.0 / 9.0, 5.0 / 9.0};
    int g = 0;
    for (int i = 0; i < 3; i++)
      for (int j = 0; j < 3; j++, g++) {
        coords[2 * g] = p[i];
        coords[2 * g + 1] = p[j];
        weights[g] = w[i] * w[j];
      }
    return 9;
  }
  case T3:
  case T6:
  case T6F: {
    // Radon's seven-point rule of degree 5 on the unit triangle, weights summing to 1.
    const double r15 = std::sqrt(15.0);
    const double a1 = (6.0 - r15) / 21.0, b1 = (9.0 + 2.0 * r15) / 21.0;
    const double a2 = (6.0 + r15) / 21.0, b2 = (9.0 - 2.0 * r15) / 21.0;
    const double w1 = (155.0 - r15) / 1200.0, w2 = (155.0 + r15) / 1200.0;
    const double pts[7][2] = {
        {1.0 / 3.0, 1.0 / 3.0}, {a1, a1}, {b1, a1}, {a1, b1}, {a2, a2}, {b2, a2}, {a2, b2}};
    const double w[7] = {0.225, w1, w1, w1, w2, w2, w2};
    for (int g = 0; g < 7; g++) {
      coords[2 * g] = pts[g][0];
      coords[2 * g + 1] = pts[g][1];
      weights[g] = w[g];
    }
    return 7;
  }
  default:
    return 0;
  }
}

int
Crk_ElemShape(
    int elem_type, const CrkElemPar *par, float *map_func, float *map_deriv_s, float *map_deriv_t)
{
  // The crack faces are the boundary elements: the same node orders and functions.
  const BemElemPar p{par->s, par->t};
  return sas_bem_ElemShape(elem_type, &p, map_func, map_deriv_s, map_deriv_t);
}

float
Crk_SurfJacobian(int num_nodes, const GeoPoint *nodal_coords, const float *dNds, const float *dNdt)
{
  return sas_bem_SurfJacobian(num_nodes, nodal_coords, dNds, dNdt);
}

// Integrates over a mesh face: the opening volume when param is 1, the area otherwise. The face
// must lie on a geometry face belonging to a crack. Failures also return 0, so a zero result does
// not by itself mean a closed or empty face.
float
Crk_Area_Volume(Face *f, int param)
{
  if (!f)
    return 0.0f;
  sasTopEntity parent{};
  sas_GetMshFaceParentEntity(f, GEO, &parent);
  if (parent.type != FACE || !parent.top.f || !sas_FaceIsPartOfCrk(parent.top.f))
    return 0.0f;
  const Mesh_type type = mesh_face_type(f);
  double coords[18], weights[9];
  const int n_gauss = Crk_GaussData(type, coords, weights);
  // A zero count also screens out types the rule does not know, before the type is used as an
  // index into elem_class.
  if (n_gauss == 0 || !elem_class[type].num_nodes)
    return 0.0f;
  const int n_nodes = elem_class[type].num_nodes();
  const aitElem elem = bem_element(f);
  int n = 0, nodes[kMaxNodes] = {};
  // The shape functions fill values for the type's own node count, so a differing connectivity
  // would pair them with the wrong coordinates.
  if (AitGetConnectivity(elem, &n, nodes) != 1 || n != n_nodes)
    return 0.0f;
  GeoPoint x[kMaxNodes];
  for (int i = 0; i < n; i++) {
    Ait3DVect p{};
    if (AitGetCoord(nodes[i], &p) != 1)
      return 0.0f;
    x[i] = {p.x, p.y, p.z};
  }
  float cod[kMaxNodes] = {};
  if (param == 1 && !Crk_GetNodalCod(f, cod))
    return 0.0f;
  double sum = 0.0;
  for (int g = 0; g < n_gauss; g++) {
    const CrkElemPar par{static_cast<float>(coords[2 * g]), static_cast<float>(coords[2 * g + 1])};
    float nf[kMaxNodes], ds[kMaxNodes], dt[kMaxNodes];
    if (!Crk_ElemShape(type, &par, nf, ds, dt))
      return 0.0f;
    const double jac = Crk_SurfJacobian(n, x, ds, dt);
    double factor = 1.0;
    // Interpolates the nodal openings to this Gauss point; for an area the factor stays 1.
    if (param == 1) {
      factor = 0.0;
      for (int j = 0; j < n; j++)
        factor += nf[j] * cod[j];
    }
    sum += weights[g] * jac * factor;
  }
  // Seven points means a triangle, whose weights sum to 1 while the unit triangle has area 0.5.
  // With a constant jacobian of 1 the sum is 1 and the result 0.5. The quadrilateral weights
  // already sum to the area of their square.
  if (n_gauss == 7)
    sum *= 0.5;
  return static_cast<float>(sum);
}

// Inverts the near-front displacement formula for K, using the opening cd at distance r behind the
// front. The result takes the sign of the opening.
float
Crk_DcCdSif(int mode,
            const float *cd,
            const float *r,
            const float *e,
            const float *nu,
            int stress_strain_flg)
{
  const float delta = *cd, rr = *r, ee = *e, v = *nu;
  if (v == 1.0f || rr == 0.0f)
    return 0.0f;
  // The constant is 2 pi. In plane stress, r = 6.283 gives a root of 1, so an opening of 0.001
  // with e = 200000 yields K = 25.
  const float root = std::sqrt(6.283185308f / std::fabs(rr));
  float k;
  if (mode == 3)
    // Anti-plane shear: delta = 8 (1 + nu) K sqrt(r / 2 pi) / E in either state.
    k = root * std::fabs(delta) * ee / (8.0f * (1.0f + v));
  else if (stress_strain_flg == 1)
    // Plane stress: delta = 8 K sqrt(r / 2 pi) / E.
    k = root * std::fabs(delta) * ee / 8.0f;
  else
    k = root * std::fabs(delta) * ee / (8.0f * (1.0f - v * v));
  return delta < 0.0f ? -k : k;
}

// Because K is squared, G loses its sign. With k = 10, e = 100 and nu = 0.3, plane stress gives 1
// and plane strain 0.91.
float
Crk_SifToG(float k, float e, float nu, int stress_strain_flg)
{
  if (e == 0.0f)
    return 0.0f;
  if (stress_strain_flg == 1)
    return k * k / e;
  return (1.0f - nu * nu) * k * k / e;
}

float
Crk_GToSif(float g, float e, float nu, int stress_strain_flg)
{
  if (stress_strain_flg == 1)
    return std::sqrt(g * e);
  // Keeps the plane strain divisor below from being zero; the plane stress branch has already
  // returned and does not use nu.
  if (nu == 1.0f)
    return 0.0f;
  return std::sqrt(g * e / (1.0f - nu * nu));
}

// Flips e1 at pos when it opposes the nearest point with a usable K, looking backward first and
// then forward. The search starts at pos itself, so a point with a usable K is its own reference
// and stays unchanged. Indices run from 0 to n_sdv inclusive, so the arrays hold n_sdv + 1
// entries.
void
Crk_OrientSurfVec(int n_sdv, LocBasis *triad, const float *k, int pos)
{
  int ref = -1;
  for (int i = pos; i >= 0; i--)
    if (good_k(k[i])) {
      ref = i;
      break;
    }
  if (ref < 0)
    for (int i = pos + 1; i <= n_sdv; i++)
      if (good_k(k[i])) {
        ref = i;
        break;
      }
  if (ref < 0)
    return;
  // For unit vectors, -0.5 means more than 120 degrees apart, so an ordinary turn of the front
  // does not trigger a flip.
  if (dot(triad[pos].e1, triad[ref].e1) < -0.5f)
    triad[pos].e1 = {-triad[pos].e1.x, -triad[pos].e1.y, -triad[pos].e1.z};
}

// Averages the nearest usable K on each side of pos. Both searches include pos, so a usable value
// there is returned unchanged; for 10, failed, 14 the middle point gets 12. As above, n_sdv is the
// last valid index.
void
Crk_AverageK(int n_sdv, const float *k, int pos, float *k_avg)
{
  float kp = 0.0f, kn = 0.0f;
  for (int i = pos; i >= 0; i--)
    if (good_k(k[i])) {
      kp = k[i];
      break;
    }
  for (int i = pos; i <= n_sdv; i++)
    if (good_k(k[i])) {
      kn = k[i];
      break;
    }
  // A side whose search found nothing still holds 0 and borrows the other side's value, so a
  // failed end point takes its neighbour's K instead of half of it. If both sides are empty the
  // average is 0.
  if (std::fabs(kp) <= 0.01f)
    kp = kn;
  if (std::fabs(kn) <= 0.01f)
    kn = kp;
  *k_avg = (kp + kn) / 2.0f;
}
