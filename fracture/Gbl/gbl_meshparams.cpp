// Free-meshing parameters of the program state: the record the free mesher reads, its shell and
// solid defaults, the meshing space and the surface mesh size option.

#include "Gbl/gbl_meshparams.h"

#include "Dgb/dgb_csys.h"
#include "Gbl/gbl_int.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Msh/msh_arbreg.h"
#include "Red/red_chk.h"
#include "Red/red_defs.h"

#include <algorithm>

namespace {

dgbArbMesh mesh_params = {};
int param_set = 0;
int auto_mesh_flag = 0;
int surf_size = 0;
// Whether the parameters were set (by gblSetMeshParams or the dialog) since the last reset of
// the program state: then that reset keeps them, else the next model gets its own defaults.
int set_since_reset = 0;

unsigned seen_reset = 0;

// After a reset of the program state the defaults are those of the new model, unless the
// parameters were set since the reset before it.
void
follow_model()
{
  const unsigned n = gbl_vldrreset_count();
  if (n == seen_reset)
    return;
  if (!set_since_reset || n - seen_reset > 1)
    param_set = 0;
  set_since_reset = 0;
  seen_reset = n;
}

void
defaults_once()
{
  follow_model();
  if (param_set)
    return;
  const bool shell = gbl_vldrcurr(TST_SHELL_TOPOLOGY, 0, 0) == 1;
  param_set = 1;
  mesh_params.all_tris = shell ? 0 : 1;
  mesh_params.ref_factor = shell ? 1.0f : 1.25f;
  mesh_params.bdry_factor = shell ? 0.7f : 0.75f;
  mesh_params.at_corners = 1;
  mesh_params.quad_cutoff = 1.5f;
  mesh_params.polygon_cutoff = shell ? 1.8f : 2.0f;
  mesh_params.angle_in_cart = 1;
  mesh_params.tip_templates = shell ? 1 : 0;
  mesh_params.template_layers = 1;
  mesh_params.planar_space = shell ? 0 : 1;
}

} // namespace

void
gblGetMeshParams(mshQtreeParams *qtree,
                 mshMergeParams *merge,
                 mshDisplayParams *disp,
                 mshGenType *gen_type,
                 mshBoolean *mapfunc_flag,
                 mshIntFunc *mapping_func,
                 mshBoolean *tip_templates,
                 int *template_layers)
{
  // A model without dangling geometry faces is a solid, whatever it was read as.
  redPushModel();
  const int closed = red_chk_closeregion();
  redPopModel();
  if (closed == 1)
    gbl_vldrcurr(CLR_SHELL_TOPOLOGY, 0, 0);
  defaults_once();
  *qtree = {mesh_params.ref_factor, mesh_params.bdry_factor, mesh_params.at_corners};
  *merge = {mesh_params.quad_cutoff, mesh_params.polygon_cutoff};
  *disp = {mshFalse, mshFalse, mshFalse};
  *gen_type = mesh_params.all_tris ? ALL_TRIS : ALL_QUADS;
  *mapfunc_flag = mesh_params.angle_in_cart ? mshTrue : mshFalse;
  *mapping_func = mesh_params.angle_in_cart ? mshSurfPt : nullptr;
  *tip_templates = mesh_params.tip_templates ? mshTrue : mshFalse;
  mesh_params.template_layers = std::clamp(mesh_params.template_layers, 1, 3);
  *template_layers = mesh_params.template_layers;
}

int
gblSetMeshParams(int all_tris, float ref_factor, float bdry_factor, int angle_in_cart, int flag)
{
  defaults_once();
  mesh_params.all_tris = all_tris;
  mesh_params.ref_factor = ref_factor;
  mesh_params.bdry_factor = bdry_factor;
  mesh_params.angle_in_cart = angle_in_cart;
  auto_mesh_flag = flag;
  set_since_reset = 1;
  return 1;
}

void
gblGetMeshParamsRecord(dgbArbMesh *out)
{
  defaults_once();
  *out = mesh_params;
}

void
gblSetMeshParamsRecord(const dgbArbMesh *in)
{
  defaults_once();
  mesh_params = *in;
  set_since_reset = 1;
}

void
gblSetMeshTemplates(int tip_templates, int template_layers)
{
  defaults_once();
  mesh_params.tip_templates = tip_templates;
  mesh_params.template_layers = template_layers;
}

int
gblGetAutoMeshFlag(void)
{
  return auto_mesh_flag;
}

int
gblGetMeshSpace(void)
{
  follow_model();
  return param_set ? mesh_params.planar_space : 0;
}

void
gblSetMeshSpace(int space)
{
  defaults_once();
  mesh_params.planar_space = space;
}

int
gblGetMeshSurfSize(void)
{
  return surf_size;
}

void
gblSetMeshSurfSize(int size)
{
  surf_size = size;
}

void
gblSetMeshFactors(float ref_factor, float bdry_factor, float *old_ref, float *old_bdry)
{
  defaults_once();
  if (old_ref)
    *old_ref = mesh_params.ref_factor;
  if (old_bdry)
    *old_bdry = mesh_params.bdry_factor;
  mesh_params.ref_factor = ref_factor;
  mesh_params.bdry_factor = bdry_factor;
}

void
gblResetMeshParams(void)
{
  mesh_params = dgbArbMesh{};
  param_set = 0;
  auto_mesh_flag = 0;
  surf_size = 0;
  set_since_reset = 0;
  seen_reset = gbl_vldrreset_count();
}
