/*
 * Builds blocks with meshed faces and measures the volume mesh stored for one of their regions.
 * The check goes from the SDM region down to its MSH region, reads the boundary loops there, and
 * ties them to the stored nodes through the vertex ids. Element faces and mesh faces are then both
 * written as sorted lists of node indices, so that matching them is a map lookup. The findings
 * gather in a VolumeReport, whose counts are turned into text only at the end. A region must have
 * been volume-meshed before it is checked.
 */
#include "Msh/test/msh_vol_fixture.h"

#include "Elc/elc_defs.h"
#include "Gbl/gbl_meshparams.h"
#include "Msh/msh_auto.h"
#include "Msh3D/kelvo_tet_shape.h"
#include "Red/red_adj.h"
#include "Red/red_hedit.h"
#include "Red/red_subdiv.h"
#include "Red/test/red_edit_util.h"
#include "Red/test/red_region_fixture.h"
#include "Sas/sas_config.h"
#include "Sas/sas_defs.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <set>

namespace mshvol {

namespace {

Sas_arg
a(const void *p)
{
  return reinterpret_cast<Sas_arg>(p);
}

// The kernel hands out a GeoPoint, which is widened to double here; comparisons with stored nodes
// therefore need a tolerance.
std::array<double, 3>
xyz(Vertex *v)
{
  GeoPoint p{0, 0, 0};
  sas_vertex(GET_XYZ, a(v->a_ptr), a(&p), 0, 0);
  return {p.x, p.y, p.z};
}

// The way down runs SDM to SRG to SDV, and msh_region adds the step to MSH. A missing link at any
// step gives null.
Region *
sdv_region(Region *r_sdm)
{
  auto *srg = reinterpret_cast<Region *>(sas_sdm_region(GET_D_S_PTR, a(r_sdm->a_ptr), 0, 0, 0));
  return srg ? reinterpret_cast<Region *>(sas_srg_region(GET_S_V_PTR, a(srg->a_ptr), 0, 0, 0))
             : nullptr;
}

Region *
msh_region(Region *r_sdm)
{
  Region *sdv = sdv_region(r_sdm);
  return sdv ? reinterpret_cast<Region *>(sas_sdv_region(GET_V_M_PTR, a(sdv->a_ptr), 0, 0, 0))
             : nullptr;
}

// The loops of the face uses of the MSH region, each as its vertices in loop order (outward
// normal by the right-hand rule).
std::vector<std::vector<Vertex *>>
boundary_loops(Region *r_msh)
{
  std::vector<std::vector<Vertex *>> out;
  // The region must have a shell, as the first one is read before any test. The loop end accepts
  // both a ring of shells and a list that ends in null.
  Shell *s0 = r_msh->rs_ptr, *s = s0;
  do {
    if (s->downptr == FACEUSE && s->dwn.sfu_ptr) {
      Faceuse *fu0 = s->dwn.sfu_ptr, *fu = fu0;
      do {
        // Only the first loop of a face use is read, so a face is taken to have a single outline.
        Loopuse *lu = fu->fulu_ptr;
        if (lu && lu->downptr == EDGEUSE) {
          std::vector<Vertex *> loop;
          Edgeuse *eu0 = lu->dwn.lueu_ptr, *eu = eu0;
          do {
            loop.push_back(eu->euvu_ptr->vuv_ptr);
            // The size limit ends the walk if the ring of edge uses never comes back to its start.
            eu = eu->fwd.lueu_cw;
          } while (eu != eu0 && loop.size() < 100);
          out.push_back(loop);
        }
        fu = fu->sfu_next;
      } while (fu != fu0);
    }
    s = s->rs_next;
  } while (s && s != s0);
  return out;
}

// The triple product a . (b x c), positive for a right-handed set: the three unit axes in order
// give 1.
double
det3(const double a[3], const double b[3], const double c[3])
{
  return a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) +
         a[2] * (b[0] * c[1] - b[1] * c[0]);
}

// Jacobian determinants at the class's integration points (one point at the centroid for the
// tetrahedron, which has no rule) and the element volume.
void
jacobians(const ElementClass &c,
          const std::vector<std::array<double, 3>> &x,
          std::vector<double> *dets,
          double *volume)
{
  // Room for 27 points, the most a rule may return here. The determinants are appended to dets,
  // whereas volume is started afresh.
  double gr[27], gs[27], gt[27], w[27];
  int n = 0;
  // The class is recognised by its address, so the caller must pass the global object and not a
  // copy.
  if (&c == &elc_T4) {
    gr[0] = gs[0] = gt[0] = 0.25;
    // The Jacobian of a four-node tetrahedron is constant, so one point is exact. The weight is
    // the reference volume: corners at the origin and the unit points give a determinant of 1 and
    // a volume of 1/6.
    w[0] = 1.0 / 6.0;
    n = 1;
  } else if (&c == &elc_W6) {
    // The wedge class has no rule of its own: three triangle points by two Gauss points
    // along the axis, exact for its volume.
    static const double tri[3][2] = {{1.0 / 6, 1.0 / 6}, {2.0 / 3, 1.0 / 6}, {1.0 / 6, 2.0 / 3}};
    for (int i = 0; i < 3; ++i)
      for (int k = 0; k < 2; ++k) {
        gr[n] = tri[i][0];
        gs[n] = tri[i][1];
        gt[n] = k ? 0.577350269189626 : -0.577350269189626;
        // Six points of 1/6 add up to 1, the volume of the reference wedge: a triangle of area 1/2
        // times an axis of length 2.
        w[n++] = 1.0 / 6.0;
      }
  } else {
    n = c.gauss_vals(8, gr, gs, gt, w);
  }
  *volume = 0;
  for (int g = 0; g < n; ++g) {
    double dr[20] = {}, ds[20] = {}, dt[20] = {};
    c.shape_func_deriv(gr[g], gs[g], gt[g], dr, ds, dt);
    // Rows are the derivatives along r, s and t, columns are x, y and z.
    double j[3][3] = {};
    for (size_t k = 0; k < x.size(); ++k)
      for (int d = 0; d < 3; ++d) {
        j[0][d] += dr[k] * x[k][d];
        j[1][d] += ds[k] * x[k][d];
        j[2][d] += dt[k] * x[k][d];
      }
    const double det = det3(j[0], j[1], j[2]);
    dets->push_back(det);
    *volume += w[g] * det;
  }
}

double
smallest_dihedral(const std::vector<std::array<double, 3>> &p)
{
  // Any two faces of a tetrahedron share an edge, so the six pairs below cover its six dihedral
  // angles.
  static const int faces[4][3] = {{0, 1, 2}, {0, 1, 3}, {0, 2, 3}, {1, 2, 3}};
  double n[4][3];
  for (int f = 0; f < 4; ++f) {
    double u[3], v[3];
    for (int d = 0; d < 3; ++d) {
      u[d] = p[size_t(faces[f][1])][d] - p[size_t(faces[f][0])][d];
      v[d] = p[size_t(faces[f][2])][d] - p[size_t(faces[f][0])][d];
    }
    n[f][0] = u[1] * v[2] - u[2] * v[1];
    n[f][1] = u[2] * v[0] - u[0] * v[2];
    n[f][2] = u[0] * v[1] - u[1] * v[0];
    const double l = std::sqrt(n[f][0] * n[f][0] + n[f][1] * n[f][1] + n[f][2] * n[f][2]);
    for (double &c : n[f])
      c /= l > 0 ? l : 1;
  }
  double least = 180;
  for (int f = 0; f < 4; ++f)
    for (int g = f + 1; g < 4; ++g) {
      // A regular tetrahedron gives 1/3 here, hence about 70.5 degrees. The cap at 1 below keeps
      // rounding from pushing acos out of its domain.
      const double c = std::fabs(n[f][0] * n[g][0] + n[f][1] * n[g][1] + n[f][2] * n[g][2]);
      // The angle between faces is pi minus the angle of their outward normals; the unsigned
      // cosine gives the acute one, which is what a small dihedral angle is.
      least = std::min(least, std::acos(std::min(1.0, c)) * 180 / M_PI);
    }
  return least;
}

double
quantile(std::vector<double> v, double q)
{
  if (v.empty())
    return 0;
  std::sort(v.begin(), v.end());
  return v[size_t(q * double(v.size() - 1))];
}

// The flanks of a crack: pairs of mesh faces of the region at the same place. A node both
// faces of a pair use lies on the crack front when the pair, or another, shares an edge
// through it; any other node the two flanks share ties them together.
void
check_flanks(Region *r_msh, const std::map<int, int> &node_of_id, VolumeReport *r)
{
  using Spot = std::array<long long, 3>;
  auto spot = [](Vertex *v) {
    const auto p = xyz(v);
    // Rounding to a grid of 1e-5 gives integers that compare exactly, which a map key needs.
    return Spot{std::llround(p[0] * 1e5), std::llround(p[1] * 1e5), std::llround(p[2] * 1e5)};
  };
  auto node = [&node_of_id](Vertex *v) {
    const auto it = node_of_id.find(v->cnt);
    return it == node_of_id.end() ? -1 : it->second;
  };
  std::map<std::vector<Spot>, std::vector<std::vector<int>>> at;
  for (const std::vector<Vertex *> &loop : boundary_loops(r_msh)) {
    std::vector<Spot> key;
    std::vector<int> nodes;
    for (Vertex *v : loop) {
      key.push_back(spot(v));
      nodes.push_back(node(v));
    }
    // The two flanks run round the same place in opposite directions, so the key is sorted. The
    // nodes stay in loop order, because the edge test below needs true neighbours.
    std::sort(key.begin(), key.end());
    at[key].push_back(nodes);
  }
  std::set<int> front, shared;
  for (const auto &[key, faces] : at) {
    if (faces.size() < 2)
      continue;
    r->flank_faces += int(faces.size());
    for (size_t f = 0; f < faces.size(); ++f)
      for (size_t g = f + 1; g < faces.size(); ++g) {
        const std::vector<int> &p = faces[f], &q = faces[g];
        for (size_t i = 0; i < p.size(); ++i) {
          if (std::find(q.begin(), q.end(), p[i]) == q.end())
            continue;
          shared.insert(p[i]);
          // Two neighbours in p that q also uses make a shared edge: with p = 1 2 3 4 and q = 5 2
          // 1 6, nodes 1 and 2 go to the front.
          const int next = p[(i + 1) % p.size()];
          if (std::find(q.begin(), q.end(), next) != q.end()) {
            front.insert(p[i]);
            front.insert(next);
          }
        }
      }
  }
  // Counted only after every pair is seen, since a pair may touch the front at a single corner and
  // another pair supply the edge.
  for (int n : shared)
    r->flank_shared += !front.count(n);
}

} // namespace

int
build_meshed_block(RedBlock block, const int n[3], int kind, const std::vector<EdgeCount> &extra)
{
  // Kernel and mesh parameters are shared state, so both are reset lest an earlier block's
  // settings carry over.
  RedEdit::reset();
  gblResetMeshParams();
  // The thirds get their two inner walls: three regions side by side.
  std::vector<Face *> geo;
  if (block == RedBlock::Box3x1x1Thirds ? red_three_region_build(nullptr, nullptr) != 1
                                        : red_block_build(block, &geo, nullptr) != 1)
    return 0;
  float one = 1.0f;
  red_sdv_all(n[0], &one, 1);
  red_setmodel(SRG_MODEL);
  for (Edge *e : red_hier_edges(SRG_MODEL)) {
    Vertex *v1 = nullptr, *v2 = nullptr;
    red_g_ve(e, &v1, &v2);
    const std::array<double, 3> p = xyz(v1), q = xyz(v2);
    // An edge from (0, 0, 0) to (0, 0, 1) differs in z alone and takes n[2]; an oblique edge
    // matches no axis and stays at 0.
    int axis = 0;
    for (int d = 0; d < 3; ++d)
      if (std::fabs(p[size_t(d)] - q[size_t(d)]) > 1e-6 &&
          std::fabs(p[size_t((d + 1) % 3)] - q[size_t((d + 1) % 3)]) < 1e-6 &&
          std::fabs(p[size_t((d + 2) % 3)] - q[size_t((d + 2) % 3)]) < 1e-6)
        axis = d;
    int count = n[axis];
    // A listed midpoint overrides the axis count; if two entries match, the later one wins.
    for (const EdgeCount &x : extra)
      if (std::fabs((p[0] + q[0]) / 2 - x.mid[0]) + std::fabs((p[1] + q[1]) / 2 - x.mid[1]) +
              std::fabs((p[2] + q[2]) / 2 - x.mid[2]) <
          1e-4)
        count = x.n;
    if (red_sdv_ve(e, count, &one, 0) != 1)
      return 0;
  }
  if (kind == 4)
    gblSetMeshParams(0, 1.0f, 0.5f, 1, 0);
  int opt = 1;
  return msh_automatic(&kind, &opt, 0) == 0;
}

std::vector<Region *>
inner_regions(void)
{
  std::vector<Region *> r = red_hier_regions(SDM_MODEL);
  if (!r.empty())
    r.erase(r.begin());
  return r;
}

mshMesh3dHandle
stored_mesh(Region *r_sdm)
{
  // The number comes back in a pointer-typed result, hence the cast through an integer of pointer
  // size.
  const int key =
      int(reinterpret_cast<intptr_t>(sas_sdm_region(GET_FEMDOMAIN_NUM, a(r_sdm->a_ptr), 0, 0, 0)));
  mshMesh3dHandle m = nullptr;
  return gas_GetMSH(key, &m) ? m : nullptr;
}

bool
volume_meshed(Region *r_sdm)
{
  Region *sdv = sdv_region(r_sdm);
  return sdv && sas_sdv_region(TST_MESH_FLAG, a(sdv->a_ptr), 0, 0, 0) != nullptr;
}

VolumeReport
check_volume(Region *r_sdm)
{
  VolumeReport r;
  mshMesh3dHandle m = stored_mesh(r_sdm);
  Region *r_msh = msh_region(r_sdm);
  // The untouched report has no elements, which fault() words as "no mesh".
  if (!m || !r_msh)
    return r;
  auto node = [&](int i) {
    const mshMesh3dPt &p = m->coo_nodes[i];
    return std::array<double, 3>{p.x, p.y, p.z};
  };
  // Boundary: mesh-face node sets by vertex ids, and the enclosed volume.
  std::map<int, int> node_of_id;
  // A negative vt_cnt marks a node without a mesh vertex. An id may belong to one node only, so a
  // second node with it counts as wrong.
  for (int i = 0; i < m->num_nodes; ++i)
    if (m->coo_nodes[i].vt_cnt >= 0 && !node_of_id.emplace(m->coo_nodes[i].vt_cnt, i).second)
      ++r.wrong_ids;
  std::map<std::vector<int>, int> mesh_faces;
  std::set<int> boundary_ids;
  for (const std::vector<Vertex *> &loop : boundary_loops(r_msh)) {
    std::vector<int> key;
    for (size_t k = 0; k < loop.size(); ++k) {
      boundary_ids.insert(loop[k]->cnt);
      const auto it = node_of_id.find(loop[k]->cnt);
      // A vertex without a node gets a negative entry, such as -3 at k = 2. No element face can
      // have it, so the mesh face shows up as uncovered.
      key.push_back(it == node_of_id.end() ? -1 - int(k) : it->second);
      if (k >= 1 && k + 1 < loop.size()) {
        const auto p0 = xyz(loop[0]), p1 = xyz(loop[k]), p2 = xyz(loop[k + 1]);
        // Each loop is fanned into triangles from its first vertex, and each triangle adds the
        // signed tetrahedron it forms with the origin. For a unit cube at the origin, the three
        // faces through it add 0 and the others 1/3 each.
        r.enclosed += det3(p0.data(), p1.data(), p2.data()) / 6;
      }
    }
    std::sort(key.begin(), key.end());
    ++mesh_faces[key];
  }
  for (const auto &[id, i] : node_of_id) {
    Vertex *v = reinterpret_cast<Vertex *>(red_get_address(id, VERTEX));
    if (!boundary_ids.count(id) || !v) {
      ++r.wrong_ids;
      continue;
    }
    const auto p = xyz(v), q = node(i);
    if (std::fabs(p[0] - q[0]) + std::fabs(p[1] - q[1]) + std::fabs(p[2] - q[2]) > 1e-5)
      ++r.wrong_ids;
  }
  r.wrong_ids += int(boundary_ids.size()) - int(node_of_id.size());
  // Elements: class by node count, Jacobians, volume, faces.
  std::map<std::vector<int>, int> elem_faces;
  for (int e = 0; e < m->num_elems; ++e) {
    const mshEl3d &el = m->con_elems[e];
    const ElementClass *c = el.num_nodes == 8   ? &elc_B8
                            : el.num_nodes == 6 ? &elc_W6
                            : el.num_nodes == 5 ? &elc_P5
                            : el.num_nodes == 4 ? &elc_T4
                                                : nullptr;
    ++r.elems;
    // An element of another size has no class to evaluate; it adds neither volume nor faces.
    if (!c) {
      ++r.bad_jacobian;
      continue;
    }
    (el.num_nodes == 8   ? r.hexes
     : el.num_nodes == 6 ? r.wedges
     : el.num_nodes == 5 ? r.pyramids
                         : r.tets)++;
    std::vector<std::array<double, 3>> x;
    for (int k = 0; k < el.num_nodes; ++k)
      x.push_back(node(el.vec_nodes[k]));
    std::vector<double> dets;
    double vol = 0;
    jacobians(*c, x, &dets, &vol);
    // One point at or below zero is enough, and an element counts once however many points fail.
    if (dets.empty() || *std::min_element(dets.begin(), dets.end()) <= 0)
      ++r.bad_jacobian;
    // The sum is signed, so an inverted element lowers it.
    r.volume += vol;
    if (el.num_nodes == 4) {
      double shp = 0, v = 0;
      if (Msh3DTetShapeMeasure(x[0].data(), x[1].data(), x[2].data(), x[3].data(), &v, &shp))
        r.tet_shape.push_back(shp);
      r.tet_dihedral.push_back(smallest_dihedral(x));
    }
    const ElcFaceDesc *faces = nullptr;
    c->face_map(&faces);
    for (int f = 0; f < c->num_faces(); ++f) {
      std::vector<int> key;
      for (int k = 0; k < faces[f].nnode; ++k)
        key.push_back(el.vec_nodes[faces[f].nodes[k]]);
      std::sort(key.begin(), key.end());
      ++elem_faces[key];
    }
  }
  // Two hexahedra side by side give 11 keys: the common face with count 2 and ten outer ones with
  // count 1, which must be mesh faces.
  for (const auto &[key, n] : elem_faces) {
    if (n > 2)
      ++r.inner_not_two;
    if (n == 1) {
      if (!mesh_faces.count(key))
        ++r.boundary_unmatched;
      for (int i : key)
        if (m->coo_nodes[i].vt_cnt < 0)
          ++r.wrong_ids;
    }
  }
  check_flanks(r_msh, node_of_id, &r);
  for (const auto &[key, n] : mesh_faces) {
    const auto it = elem_faces.find(key);
    // A count other than 1 on the mesh side means two mesh faces use the same nodes, as flanks
    // with no nodes of their own would.
    if (n != 1 || it == elem_faces.end() || it->second != 1)
      ++r.mesh_face_uncovered;
  }
  return r;
}

std::string
VolumeReport::fault(double rel_tol) const
{
  std::string f;
  auto add = [&f](const char *what, int n) {
    if (n)
      f += std::string(what) + " " + std::to_string(n) + "; ";
  };
  if (elems == 0)
    f += "no mesh; ";
  add("bad Jacobian", bad_jacobian);
  add("unmatched boundary faces", boundary_unmatched);
  add("uncovered mesh faces", mesh_face_uncovered);
  add("faces used more than twice", inner_not_two);
  add("wrong node ids", wrong_ids);
  add("nodes shared by two crack flanks", flank_shared);
  // The tolerance scales with the enclosed volume: 1e-5 on a volume of 3 allows 3e-5.
  if (std::fabs(volume - enclosed) > rel_tol * std::fabs(enclosed))
    f += "volume " + std::to_string(volume) + " vs enclosed " + std::to_string(enclosed) + "; ";
  return f;
}

void
VolumeReport::print(const std::string &what) const
{
  std::printf("%s: %d hexahedra, %d wedges, %d pyramids, %d tetrahedra", what.c_str(), hexes,
              wedges, pyramids, tets);
  if (!tet_shape.empty())
    std::printf("; shape 5/50/95%% %.3f %.3f %.3f, least dihedral 5/50%% %.1f %.1f deg",
                quantile(tet_shape, 0.05), quantile(tet_shape, 0.5), quantile(tet_shape, 0.95),
                quantile(tet_dihedral, 0.05), quantile(tet_dihedral, 0.5));
  std::printf("\n");
}

} // namespace mshvol
