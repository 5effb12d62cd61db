// The loads an imported model brings to the assembled FE model: consistent nodal forces of a
// load case from its traction result mesh and the residual tractions on the element faces that
// lie on crack faces.
#include "Gbl/gbl_fem_loadcase.h"

#include "Elc/elc_defs.h"
#include "Elc/elc_sup.h"
#include "Elc/mrp.h"
#include "Gas/gas_mrp.h"
#include "Gbl/gbl_fem.h"
#include "Red/red_adj.h"
#include "Red/red_defs.h"
#include "Sas/sas_fraccode.h"
#include "Utl/utl_echo.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Owns the result mesh for the length of a function, so the many early returns need no call to
// mrpFreeRep.
struct MeshCloser {
  elcHandle *mrp = nullptr;
  ~MeshCloser()
  {
    if (mrp)
      mrpFreeRep(mrp);
  }
};

/// Reads and hashes the result mesh of file name; 1 read, 0 missing (silently), -1 unreadable.
int
read_mesh(const std::string &name, MeshCloser *m)
{
  return gbl_fem_read_result_mesh(name.c_str(), &m->mrp);
}

GeoPoint
point_of(const gblElemNodes &n)
{
  GeoPoint p;
  p.x = n.coord.x;
  p.y = n.coord.y;
  p.z = n.coord.z;
  return p;
}

} // namespace

// Samples the traction at the nodes, integrates it over each loaded face into corner forces,
// gathers these into one entry per node and finally scales them to the load case's sums.
int
gbl_fem_apply_load_case(int lc,
                        const std::vector<LoadCaseData> &load_cases,
                        std::vector<NodalForce> *nodal_forces,
                        const char *ftmp)
{
  // Cleared before any check, so a return of 0 leaves the caller an empty list.
  nodal_forces->clear();
  if (lc < 0 || lc >= int(load_cases.size()))
    return 0;
  const LoadCaseData &lcase = load_cases[size_t(lc)];
  // The file is named by the load case's own number, not by its index: load_case 7 at index 0
  // without ftmp reads "tmp_vdx_lc_7.mrp".
  const std::string name =
      std::string(ftmp ? ftmp : "tmp_vdx") + "_lc_" + std::to_string(lcase.load_case) + ".mrp";
  MeshCloser m;
  const int read = read_mesh(name, &m);
  if (read == 0)
    return 0;
  if (read < 0) {
    utl_echo_printf("Cannot read load case mrp (%s)\n", name.c_str());
    return 0;
  }
  // A thousandth of the mesh's own tolerance, or 1e-5 when it has none: 0.01 becomes 0.00001.
  float tol = m.mrp->tol > 0 ? m.mrp->tol * 0.001f : 1e-5f;
  std::vector<int> codes(size_t(m.mrp->num_fvs_per_node + m.mrp->num_fvs_per_elem) + 3);
  const int ncodes = mrpRespCodes(m.mrp, codes.data());
  int first = -1;
  // The traction is found as three neighbouring codes 7, 8, 9. Codes 1, 7, 8, 9 give first = 1,
  // and the components are then read from fval[1] to fval[3]. Without such a run there is nothing
  // to apply.
  for (int f = 0; f + 2 < ncodes && first < 0; f++)
    if (codes[size_t(f)] == 7 && codes[size_t(f) + 1] == 8 && codes[size_t(f) + 2] == 9)
      first = f;
  if (first < 0)
    return 0;
  // The traction at every FE node the mesh covers, by node_index.
  GblFemModel &fem = gbl_fem;
  // node_index runs over global and shell nodes together, so the tables below are sized for both
  // and not for the node table a face refers to.
  const int total = fem.num_global_nodes + fem.num_shell_nodes;
  std::vector<int> has(size_t(total) + 1, 0);
  std::vector<std::array<float, 3>> tract(size_t(total) + 1, {0, 0, 0});
  std::vector<float> fval(size_t(ncodes) + 3);
  auto query = [&](const gblElemNodes &n) {
    if (n.msh_node_cnt == -1 || n.node_index < 0 || n.node_index >= total)
      return;
    if (!mrpQueryBasic(m.mrp, point_of(n), &tol, fval.data(), 0, 1))
      return;
    const float *t = &fval[size_t(first)];
    // A zero traction counts as no traction: the node stays unmarked and cannot make a face loaded
    // by itself.
    if (t[0] == 0 && t[1] == 0 && t[2] == 0)
      return;
    has[size_t(n.node_index)] = 1;
    tract[size_t(n.node_index)] = {t[0], t[1], t[2]};
  };
  for (int i = 0; i < fem.num_global_nodes; i++)
    query(fem.global_nodes[i]);
  for (int i = 0; i < fem.num_shell_nodes; i++)
    query(fem.shell_nodes[i]);

  // Consistent forces over the faces on model faces, from their corners.
  std::vector<NodalForce> &out = *nodal_forces;
  // Position of each node's entry in out, by node_index; -1 until a face first adds to that node.
  std::vector<int> slot(size_t(total) + 1, -1);
  for (int fi = 0; fi < fem.num_faces; fi++) {
    const gblElemFace &face = fem.face_table[fi];
    if (face.parent_type != FACE)
      continue;
    const bool quad = face.num_nodes == 4 || face.num_nodes == 8;
    // Lists of six or eight nodes alternate corners and mid-side nodes, so every second one is
    // taken: an 8-node face uses positions 0, 2, 4 and 6, a 4-node face 0 to 3.
    const int step = face.num_nodes >= 6 ? 2 : 1;
    const int nc = quad ? 4 : 3;
    // The node ids of a face index one of two tables, chosen by elem_type, and are checked against
    // the size of that same table.
    const gblElemNodes *table = face.elem_type == 1 ? fem.global_nodes : fem.shell_nodes;
    const int room = face.elem_type == 1 ? fem.num_global_nodes : fem.num_shell_nodes;
    int node[4];
    double x[4][3] = {};
    double t[4][3] = {};
    bool any = false, sound = true;
    for (int a = 0; a < nc; a++) {
      const int id = face.nodes[a * step];
      if (id < 0 || id >= room) {
        sound = false;
        break;
      }
      const gblElemNodes &n = table[id];
      node[a] = n.node_index;
      x[a][0] = n.coord.x;
      x[a][1] = n.coord.y;
      x[a][2] = n.coord.z;
      // A corner without a traction keeps zero in t, so the load falls off across a face that is
      // only partly covered.
      if (n.node_index >= 0 && n.node_index < total && has[size_t(n.node_index)]) {
        any = true;
        for (int c = 0; c < 3; c++)
          t[a][c] = tract[size_t(n.node_index)][size_t(c)];
      }
    }
    if (!sound || !any)
      continue;
    // A face only touching the loaded area at a corner or an edge (a side face of a loaded
    // face) takes no load: its centre must lie on the traction mesh.
    GeoPoint centre{0, 0, 0};
    for (int a = 0; a < nc; a++) {
      centre.x += float(x[a][0] / nc);
      centre.y += float(x[a][1] / nc);
      centre.z += float(x[a][2] / nc);
    }
    if (!mrpQueryBasic(m.mrp, centre, &tol, fval.data(), 0, 1))
      continue;
    // The linear class is used for quadratic faces too, since only corners were gathered; mid-side
    // nodes get no force here.
    const ElementClass &cls = elem_class[quad ? Q4 : T3];
    double gr[4], gs[4], gt[4], w[4];
    if (!cls.gauss_vals || !cls.gauss_vals(4, gr, gs, gt, w))
      continue;
    float f[4][3] = {};
    for (int p = 0; p < 4; p++) {
      double N[20] = {}, dr[20] = {}, ds[20] = {}, dt[20] = {};
      cls.shape_func(gr[p], gs[p], gt[p], N);
      cls.shape_func_deriv(gr[p], gs[p], gt[p], dr, ds, dt);
      double jac[3][3], factor = 0;
      elc_Jacobian(nc, x, dr, ds, dt, jac);
      // Turns the weight of an integration point into surface area, which makes traction times
      // factor times weight a force.
      elc_SurfaceJacobianFactor(jac, &factor);
      double tg[3] = {0, 0, 0};
      for (int a = 0; a < nc; a++)
        for (int c = 0; c < 3; c++)
          tg[c] += N[a] * t[a][c];
      // Each corner takes its shape-function share of the traction at the point. The shares sum to
      // one, so the corner forces add up to the whole load on the face.
      for (int a = 0; a < nc; a++)
        for (int c = 0; c < 3; c++)
          f[a][c] += float(factor * N[a] * tg[c] * w[p]);
    }
    for (int a = 0; a < nc; a++) {
      // Faces that meet at a node add to the same entry; the first of them creates it.
      int &s = slot[size_t(node[a])];
      if (s < 0) {
        s = int(out.size());
        out.push_back(NodalForce{node[a], {0, 0, 0}});
      }
      for (int c = 0; c < 3; c++)
        out[size_t(s)].force[c] += f[a][c];
    }
  }
  // Forces on nodes the import did not find stay as given, past the model's nodes.
  double case_sum[3] = {0, 0, 0};
  // The case sum takes in every given force, found or not, because the applied sum below also
  // covers both kinds.
  for (int k = 0; k < lcase.num_node_forces; k++) {
    const NodeForceData &nf = lcase.forces[k];
    for (int c = 0; c < 3; c++)
      case_sum[c] += nf.force[c];
    // node_id counts from 1 here: with 100 global and 20 shell nodes, node_id 1 becomes 120, the
    // first number after the model's 0 to 119.
    if (nf.node_fnd == -1)
      out.push_back(NodalForce{fem.num_global_nodes + nf.node_id + fem.num_shell_nodes - 1,
                               {nf.force[0], nf.force[1], nf.force[2]}});
  }
  // Taken over the whole list, so the appended forces count as applied and are scaled with the
  // others.
  double applied[3] = {0, 0, 0};
  for (const NodalForce &n : out)
    for (int c = 0; c < 3; c++)
      applied[c] += n.force[c];
  // Both sums are printed as they stand before the scaling.
  utl_echo_printf("load_case %d force sum: %f %f %f\n", lc, case_sum[0], case_sum[1], case_sum[2]);
  utl_echo_printf("     applied force sum: %f %f %f\n", applied[0], applied[1], applied[2]);
  gbl_fem_scale_forces(case_sum, applied, &out);
  return 1;
}

int
gbl_fem_apply_residual(const ResidStressData &residual, std::vector<CrackResid> *crk_res)
{
  crk_res->clear();
  // The mesh faces and their vertices are queried with MSH_MODEL set. The loop has no early
  // return, so the pop below always restores the caller's model.
  redPushModel();
  red_setmodel(MSH_MODEL);
  GblFemModel &fem = gbl_fem;
  for (int fi = 0; fi < fem.num_faces; fi++) {
    const gblElemFace &face = fem.face_table[fi];
    if (face.parent_type != FACE || !face.parent_ptr ||
        !sas_FaceIsPartOfCrk(reinterpret_cast<Face *>(face.parent_ptr)))
      continue;
    // Starts at zero, so corners for which no value is found stay without traction.
    CrackResid r{};
    r.elem_id = face.incid_elems[0].elem;
    r.face = face.incid_elems[0].type_id;
    // Quadratic faces are reduced to their corners: 8 nodes become 4 and 6 become 3, while 3 and 4
    // stay.
    r.num_node = face.num_nodes == 6 || face.num_nodes == 8 ? face.num_nodes / 2 : face.num_nodes;
    if (Face *mf = reinterpret_cast<Face *>(face.msh_face_ptr)) {
      int nv = 0;
      red_g_nvf(mf, &nv);
      // vs and the corner values are filled for at most four vertices; a larger face keeps its
      // zeros.
      if (nv > 0 && nv <= 4) {
        Vertex *vs[4] = {};
        red_g_vflist(mf, vs, nv);
        // Vertices are matched to the residual table by their cnt, and the first match wins. norm
        // is overwritten at each matched corner, so it ends as that of the last one.
        for (int j = 0; j < nv; j++)
          for (int k = 0; k < residual.num_vt; k++)
            if (vs[j] && residual.vt_cnt[k] == vs[j]->cnt) {
              r.face_tract[j] = residual.resid[k];
              r.norm = residual.norm[k];
              break;
            }
      }
    }
    // Added even when no value was found, so every crack face has its record, in the order of the
    // face table.
    crk_res->push_back(r);
  }
  redPopModel();
  return 1;
}
