// The STAGS page's commands: the coupler selections, the coupler model and the STAGS solution
// through the current STAGS analysis object, the node-list file and the crack-closure factors
// of a shell crack tip.
#include "Gbl/gbl_stagspage.h"

// The run dialog brings the window system in: the X headers first, their region renamed.
#include "Gsw/gsw_tdg.h"

#include "Ait/ait.h"
#include "Dgb/dgb_runstags.h"
#include "Gbl/gbl_int.h"
#include "Gbl/gbl_stags.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Gbl/gbl_vldrio.h"
#include "Odcp/odc_object.h"
#include "Red/red_defs.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_parent.h"
#include "Utl/utl_echo.h"

#include <cstdio>
#include <cstring>
#include <unordered_set>
#include <vector>

namespace {

// One group of the selections: its vertices and faces, and the program reset it was made in
// (its entities belong to the model of that reset).
struct Group {
  std::vector<VtData> vts;
  std::vector<FaceData> faces;
  unsigned reset = 0;
};

// The selections of the whole program run. The record the coupler writer reads points into
// the groups' arrays; every change of a group refreshes it.
struct StagsModule {
  STAGSInpData data{};
  Group free_grp, master_grp, crack_grp, scrk_grp, close_grp;
};
StagsModule stags;

template <class T>
T *
first_of(std::vector<T> &v)
{
  return v.empty() ? nullptr : v.data();
}

void
refresh_record(void)
{
  STAGSInpData &d = stags.data;
  d.num_free_vts = static_cast<int>(stags.free_grp.vts.size());
  d.vt_free_data = first_of(stags.free_grp.vts);
  d.num_free_faces = static_cast<int>(stags.free_grp.faces.size());
  d.free_face_data = first_of(stags.free_grp.faces);
  d.num_master_vts = static_cast<int>(stags.master_grp.vts.size());
  d.vt_master_data = first_of(stags.master_grp.vts);
  d.num_slave_faces = static_cast<int>(stags.master_grp.faces.size());
  d.slave_face_data = first_of(stags.master_grp.faces);
  d.num_crack_vts = static_cast<int>(stags.crack_grp.vts.size());
  d.vt_crack_data = first_of(stags.crack_grp.vts);
  d.num_faces_oneside = static_cast<int>(stags.crack_grp.faces.size());
  d.face_crack_data = first_of(stags.crack_grp.faces);
  d.num_scrk_vts = static_cast<int>(stags.scrk_grp.vts.size());
  d.vt_scrk_data = first_of(stags.scrk_grp.vts);
  d.num_close_vts = static_cast<int>(stags.close_grp.vts.size());
  d.vt_close_data = first_of(stags.close_grp.vts);
}

// Only the entity of each collected entry is kept; the level field stays 0.
void
store(Group &g, const gblVtCollection *vts, const gblFaceCollection *faces)
{
  g.vts.clear();
  g.faces.clear();
  if (vts && vts->vt_data)
    for (int i = 0; i < vts->num_vts; i++)
      g.vts.push_back(VtData{vts->vt_data[i].vt, static_cast<Hchy_level>(0)});
  if (faces && faces->face_data)
    for (int i = 0; i < faces->num_faces; i++)
      g.faces.push_back(FaceData{faces->face_data[i].face, static_cast<Hchy_level>(0)});
  g.reset = gbl_vldrreset_count();
  refresh_record();
}

// The entities of the mesh level as they are now.
struct MeshEntities {
  std::unordered_set<const Vertex *> vts;
  std::unordered_set<const Face *> faces;
};

MeshEntities
mesh_entities(void)
{
  MeshEntities out;
  redPushModel();
  red_setmodel(MSH_MODEL);
  Model *m = nullptr;
  red_getcurrmodel(&m);
  if (m) {
    for (Vertex *v = m->mv_ptr; v; v = v->v_next) {
      out.vts.insert(v);
      if (v->v_next == m->mv_ptr)
        break;
    }
    for (Face *f = m->mf_ptr; f; f = f->f_next) {
      out.faces.insert(f);
      if (f->f_next == m->mf_ptr)
        break;
    }
  }
  redPopModel();
  return out;
}

// A selection made for an earlier model, or of mesh entities that have since gone, would hand
// the coupler writer entities that no longer exist: such entries are left out, and said so.
void
drop_stale(void)
{
  const MeshEntities now = mesh_entities();
  const unsigned reset = gbl_vldrreset_count();
  int dropped = 0;
  for (Group *g :
       {&stags.free_grp, &stags.master_grp, &stags.crack_grp, &stags.scrk_grp, &stags.close_grp}) {
    const bool old_model = g->reset != reset;
    const size_t before = g->vts.size() + g->faces.size();
    std::erase_if(g->vts, [&](const VtData &d) { return old_model || !now.vts.contains(d.vt); });
    std::erase_if(g->faces,
                  [&](const FaceData &d) { return old_model || !now.faces.contains(d.face); });
    dropped += static_cast<int>(before - g->vts.size() - g->faces.size());
  }
  refresh_record();
  if (dropped > 0)
    std::printf("%d selected vertices and faces are no longer in the mesh and are left out.\n",
                dropped);
}

} // namespace

// ---- Selections

int
gbl_free_bef_estsh_STAGS(gblVtCollection *vts, gblFaceCollection *faces)
{
  store(stags.free_grp, vts, faces);
  stags.data.free = 1;
  return 1;
}

int
gbl_master_bef_estsh_STAGS(gblVtCollection *vts, gblFaceCollection *faces)
{
  store(stags.master_grp, vts, faces);
  stags.data.master_slave = 1;
  return 1;
}

int
gbl_crack_bef_estsh_STAGS(gblVtCollection *vts, gblFaceCollection *faces)
{
  store(stags.crack_grp, vts, faces);
  stags.data.crack = 1;
  return 1;
}

int
gbl_scrk_bef_estsh_STAGS(gblVtCollection *vts)
{
  store(stags.scrk_grp, vts, nullptr);
  stags.data.symcrack = 1;
  return 1;
}

int
gbl_closecrk_bef_estsh_STAGS(gblVtCollection *vts)
{
  store(stags.close_grp, vts, nullptr);
  stags.data.close = 1;
  return 1;
}

const STAGSInpData *
gbl_stags_selections(void)
{
  return &stags.data;
}

void
gbl_stags_selections_clear(void)
{
  stags = StagsModule{};
  refresh_record();
}

// ---- Coupler model and solution

std::string
gbl_stags_coupler_name(const char *model_name)
{
  std::string name = model_name ? model_name : "";
  const size_t leaf = name.rfind('/');
  const size_t dot = name.find('.', leaf == std::string::npos ? 0 : leaf + 1);
  if (dot != std::string::npos)
    name.erase(dot);
  return name;
}

int
gbl_establish_STAGS(void)
{
  DgbRunSTAGS run{};
  run.load_system = 0;
  run.nonlinear = 0;
  run.material = 0;
  run.num_vals = 0;
  run.solution = 0;
  run.corotation = 0;
  run.start_load_factor = 0.005f;
  run.load_factor_incre = 0.01f;
  run.max_load_factor = 1.0f;
  run.cpu_time = 0;
  run.step_cut = 40;
  run.global_contraint = 0;
  for (int &f : run.fix)
    f = 0;
  run.CTOA_criterion = 0;
  run.ctoa_angle = 6.0f;
  run.ctoa_distance = 0.0f;
  run.file_name = gbl_get_cur_file_name();
  for (int i = 0; i < DGB_STAGS_MAX_VALS; i++)
    run.stress[i] = run.strain[i] = 0.0f;
  run.rivet_pattern = 0;
  run.rivet_ptn_opt = 0;
  run.part_through = 0;
  run.part_through_layer = 1;
  if (DgbBlockingRunSTAGS(&run) != 1) {
    std::printf("Failed to write the stags-coupler model.\n");
    return 0;
  }
  // The coupler's files are named after the model name the dialog gave back, without its
  // extensions; the program's current model name, from which later default file names are
  // built, stays as it is.
  const std::string name =
      gbl_stags_coupler_name(run.file_name ? run.file_name : gbl_get_cur_file_name());
  const OdcObject ao =
      OdcSendFactoryMsg(AnalSTAGSClass, "new", OdcPtrToArg(name.c_str()), 0, 0, 0, 0);
  if (!ao) {
    std::printf("Failed to define the coupler-model.\n");
    return 0;
  }
  drop_stale();
  if (OdcSendMsg(AitAO(), "defineCplrModel", OdcPtrToArg(&run), OdcPtrToArg(&stags.data), 0, 0, 0,
                 0) != 0)
    return 1;
  std::printf("Failed to define the coupler-model.\n");
  return 0;
}

int
gbl_map_STAGS(void)
{
  if (AitAOExists() && OdcSendMsg(AitAO(), "getSolution", 0, 0, 0, 0, 0, 0) != 0)
    return 1;
  std::printf("Failed to map solution of STAGS analysis model into VELDRIX.\n");
  return 0;
}

// ---- Node list

int
gbl_write_nodes(void)
{
  FILE *fp = nullptr;
  char fname[GBL_FILE_NAME_ROOM] = {};
  if (gbl_getopen_outputfile("pts", &fp, fname, 1) != 1 || !fp)
    return 0;
  const char *name = gbl_get_cur_file_name();
  std::fprintf(fp, "%s\n%s\n", name, name);
  gbl_write_nodes3(fp);
  gbl_close_userfile(fp);
  return 1;
}

// ---- Crack closure at a shell crack tip

int
gbl_shellcrk(VtxPnt *tip)
{
  sasTopEntity parent{};
  parent.type = MODEL;
  parent.top.v = nullptr;
  if (tip && tip->vertex)
    sas_GetMshVtParentEntity(tip->vertex, GEO, &parent);
  if (parent.type != VERTEX || !parent.top.v || !sas_VtIsTip(parent.top.v)) {
    utl_echo_printf("The vertex chosen is not a crack tip.\n");
    return 0;
  }
  OdcObject crack = 0;
  if (!sas_GetCrkGeoVt(parent.top.v, &crack) || crack == 0) {
    utl_echo_printf("Cannot find a crack object from a given crack tip.\n");
    return 0;
  }
  float factors[4] = {0, 0, 0, 0};
  return OdcSendMsg(crack, "computeKMCC", OdcPtrToArg(tip->vertex), OdcPtrToArg(factors), 0, 0, 0,
                    0) != 0
             ? 1
             : 0;
}
