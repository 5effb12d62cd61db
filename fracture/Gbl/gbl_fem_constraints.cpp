// The fixed nodes an imported model brings to the assembled FE model, from the constraint
// result mesh its import wrote, and the reader of the import's result meshes.
#include "Gbl/gbl_fem_loadcase.h"

#include "Elc/elc_defs.h"
#include "Elc/mrp.h"
#include "Gas/gas_mrp.h"
#include "Gbl/gbl_fem.h"
#include "Utl/utl_echo.h"

#include <cstdio>
#include <string>
#include <vector>

// The caller owns whatever *mrp holds on return. After -1 it may still point at a mesh that was
// read but could not be hashed, so it needs freeing in that case too.
int
gbl_fem_read_result_mesh(const char *name, elcHandle **mrp)
{
  *mrp = nullptr;
  FILE *fp = std::fopen(name, "r");
  if (!fp)
    return 0;
  const int ok = mrpRead(fp, 1, mrp);
  std::fclose(fp);
  if (!ok || !*mrp || gas_HashMRP(mrp) != gasTrue)
    return -1;
  gas_KDTreeMRP(*mrp);
  return 1;
}

int
gbl_fem_apply_constraints(const char *base_name, std::vector<Constraint> *cstrnt)
{
  cstrnt->clear();
  const std::string name =
      std::string(base_name && *base_name ? base_name : "tmp") + "_vdx_disp_bc.mrp";
  // Frees the mesh on each return below, including the one after a failed read.
  struct Closer {
    elcHandle *mrp = nullptr;
    ~Closer()
    {
      if (mrp)
        mrpFreeRep(mrp);
    }
  } m;
  const int read = gbl_fem_read_result_mesh(name.c_str(), &m.mrp);
  if (read == 0)
    return 0;
  if (read < 0) {
    utl_echo_printf("Cannot read displacement mrp (%s)\n", name.c_str());
    return 0;
  }
  // A mesh without a positive tolerance of its own is searched with 0.001.
  float tol = m.mrp->tol > 0 ? m.mrp->tol : 0.001f;
  GblFemModel &fem = gbl_fem;
  auto test = [&](const gblElemNodes &n, int index) {
    // Nodes with msh_node_cnt -1 are never tested, so they cannot become constraints even when
    // they lie within the tolerance of a node of the result mesh.
    if (n.msh_node_cnt == -1)
      return;
    GeoPoint p;
    p.x = n.coord.x;
    p.y = n.coord.y;
    p.z = n.coord.z;
    double d[3] = {0, 0, 0};
    if (mrpCloseNodeDisp(m.mrp, p, &tol, d, 0, 1))
      cstrnt->push_back(Constraint{index});
  };
  for (int i = 0; i < fem.num_global_nodes; i++)
    test(fem.global_nodes[i], i);
  for (int i = 0; i < fem.num_shell_nodes; i++)
    test(fem.shell_nodes[i], i);
  return 1;
}
