// Free-meshing parameters of the program state.

#include "Gbl/gbl_meshparams.h"

#include "Gbl/gbl_vldrcurr.h"
#include "Msh/msh_arbreg.h"

#include <algorithm>

namespace {

struct MeshParams {
  int param_set;
  int all_tris;
  float ref_factor, bdry_factor;
  int at_corners;
  float quad_cutoff, polygon_cutoff;
  int angle_in_cart;
  int tip_templates;
  int template_layers;
  int planar_space;
  int auto_mesh_flag;
};
MeshParams mp = {};

void
defaults_once()
{
  if (mp.param_set)
    return;
  const bool shell = gbl_vldrcurr(TST_SHELL_TOPOLOGY, 0, 0) == 1;
  mp.param_set = 1;
  mp.all_tris = shell ? 0 : 1;
  mp.ref_factor = shell ? 1.0f : 1.25f;
  mp.bdry_factor = shell ? 0.7f : 0.75f;
  mp.at_corners = 1;
  mp.quad_cutoff = 1.5f;
  mp.polygon_cutoff = shell ? 1.8f : 2.0f;
  mp.angle_in_cart = 1;
  mp.tip_templates = shell ? 1 : 0;
  mp.template_layers = 1;
  mp.planar_space = shell ? 0 : 1;
}

} // namespace

void
gblGetMeshParams(mshQtreeParams *qtree, mshMergeParams *merge, mshDisplayParams *disp,
                 mshGenType *gen_type, mshBoolean *mapfunc_flag, mshIntFunc *mapping_func,
                 mshBoolean *tip_templates, int *template_layers)
{
  defaults_once();
  *qtree = {mp.ref_factor, mp.bdry_factor, mp.at_corners};
  *merge = {mp.quad_cutoff, mp.polygon_cutoff};
  *disp = {mshFalse, mshFalse, mshFalse};
  *gen_type = mp.all_tris ? ALL_TRIS : ALL_QUADS;
  *mapfunc_flag = mp.angle_in_cart ? mshTrue : mshFalse;
  *mapping_func = mp.angle_in_cart ? mshSurfPt : nullptr;
  *tip_templates = mp.tip_templates ? mshTrue : mshFalse;
  mp.template_layers = std::clamp(mp.template_layers, 1, 3);
  *template_layers = mp.template_layers;
}

int
gblSetMeshParams(int all_tris, float ref_factor, float bdry_factor, int angle_in_cart,
                 int auto_mesh_flag)
{
  defaults_once();
  mp.all_tris = all_tris;
  mp.ref_factor = ref_factor;
  mp.bdry_factor = bdry_factor;
  mp.angle_in_cart = angle_in_cart;
  mp.auto_mesh_flag = auto_mesh_flag;
  return 1;
}

void
gblSetMeshTemplates(int tip_templates, int template_layers)
{
  defaults_once();
  mp.tip_templates = tip_templates;
  mp.template_layers = template_layers;
}

int
gblGetAutoMeshFlag(void)
{
  return mp.auto_mesh_flag;
}

int
gblGetMeshSpace(void)
{
  return mp.param_set ? mp.planar_space : 0;
}

void
gblSetMeshSpace(int space)
{
  mp.planar_space = space;
}

void
gblResetMeshParams(void)
{
  mp = MeshParams{};
}
