// The global program state and its dispatcher: one record of current items, set, tested,
// cleared and read by message code, with its start-up and its reset to defaults.
#include "Gbl/gbl_vldrcurr.h"

#include "Ait/ait.h"
#include "CrkObj/crk_threed.h"
#include "Elc/elc_defs.h"
#include "Elc/elc_sup.h"
#include "Err/err_pckg.h"
#include "Err/err_vldr.h"
#include "Gas/gas_geolevel.h"
#include "Gas/gas_group.h"
#include "Gas/gas_init.h"
#include "Gbl/gbl_crkhist.h"
#include "Gbl/gbl_crkpage.h"
#include "Gbl/gbl_fem.h"
#include "Gbl/gbl_group.h"
#include "Gbl/gbl_int.h"
#include "Gbl/gbl_sim_tables.h"
#include "Gsw/gsw_CoreDisp.h"
#include "Msh/msh_delvol.h"
#include "Red/red_nmanif.h"
#include "Sas/sas_init.h"

#include <cstring>

GblPageSelection gbl_page_selection = {-1, -1};

namespace {

// The kernel, the attributes, the tables and the element library reach the program state, the
// simulation pages and volume-mesh deletion through hooks: every program and test that has
// the state has them, since they are installed with it.
const GasCommandHooks gas_hooks = {gbl_sim_SetCurrTablesMP, gbl_sim_SetCurrTablesGP,
                                   gbl_sim_SetCurrTablesAU, gbl_group_rebuild};
const bool lower_layer_hooks = [] {
  utl_set_state_dispatch(gbl_vldrcurr);
  gas_set_command_hooks(&gas_hooks);
  red_set_volume_mesh_delete(msh3d_delete);
  return true;
}();

constexpr int kNumDspObjs = 7;
constexpr size_t kAnalFilenameLen = 80; // 79 characters and the NUL
constexpr char kNoResultsFile[] = "NoResultsFile";

// Values the state takes at a reset; the meshing codes are those of the element library and
// the levels those of the topology kernel, kept here as plain ints.
constexpr int kInitPage = 0;
constexpr int kGeoLevel = 0;
constexpr int kDspOld = 0;
constexpr int kQ4 = 3;
constexpr int kOptimumDiagonal = 4;
constexpr int kNoAnalysis = -1;

struct GblState {
  int empty_db;
  int open_model;
  int changes_made;
  int ait_valid;
  int shell_topology;
  int curr_page;
  int dsp_obj[kNumDspObjs];
  int model_type;
  int surf_type;
  int geo_dng_edges;
  int geo_dng_faces;
  int sdm_dng_edges;
  int sdm_dng_faces;
  int srg_dng_edges;
  int num_segs;
  int first_seg;
  int last_seg;
  float len_segs;
  int sdv_opt;
  int sdv_bias;
  int elem_type;
  int diag_opt;
  int curr_analtype;
  int curr_interp_order;
  char curr_anal_filename[kAnalFilenameLen];
};

// The values before the first reset are the reset values, so a state that was never reset
// (a test, a batch tool) already reads sensibly.
GblState gbl = {.empty_db = 1,
                .open_model = 1,
                .changes_made = 0,
                .ait_valid = 0,
                .shell_topology = 0,
                .curr_page = kInitPage,
                .dsp_obj = {},
                .model_type = kGeoLevel,
                .surf_type = kGeoLevel,
                .geo_dng_edges = 0,
                .geo_dng_faces = 0,
                .sdm_dng_edges = 0,
                .sdm_dng_faces = 0,
                .srg_dng_edges = 0,
                .num_segs = 4,
                .first_seg = 1,
                .last_seg = 1,
                .len_segs = 1.0f,
                .sdv_opt = 0,
                .sdv_bias = 0,
                .elem_type = kQ4,
                .diag_opt = kOptimumDiagonal,
                .curr_analtype = kNoAnalysis,
                .curr_interp_order = 0,
                .curr_anal_filename = "NoResultsFile"};

void
invalid_message(int code)
{
  Param p;
  p.param_i = code;
  err_direct_error(ERR_INFORMATION, "GBL", "INVALID_MESSAGE_ERR", "gbl_vldrcurr : invalid message ",
                   "message: ", &p, ERR_INT_PARAM);
}

template <typename T>
T *
as_ptr(intptr_t arg)
{
  return reinterpret_cast<T *>(arg);
}

bool
valid_dspobj(intptr_t index)
{
  return index >= 0 && index < kNumDspObjs;
}

void
copy_filename(char *dst, const char *src)
{
  size_t n = strnlen(src, kAnalFilenameLen - 1);
  memcpy(dst, src, n);
  dst[n] = '\0';
}

} // namespace

int
gbl_vldrcurr(Gbl_message message, intptr_t arg1, intptr_t arg2)
{
  const int a1 = static_cast<int>(arg1);
  switch (message) {
  case SET_EMPTY_DATABASE:
    gbl.empty_db = 1;
    return 1;
  case TST_EMPTY_DATABASE:
    return gbl.empty_db;
  case CLR_EMPTY_DATABASE:
    gbl.empty_db = 0;
    return 1;
  case SET_OPEN_MODEL:
    gbl.open_model = 1;
    return 1;
  case TST_OPEN_MODEL:
    return gbl.open_model;
  case CLR_OPEN_MODEL:
    gbl.open_model = 0;
    return 1;
  case SET_ACTIVE_PAGE:
    gbl.curr_page = a1;
    return 1;
  case GET_ACTIVE_PAGE:
    return gbl.curr_page;
  case SET_DSPOBJ_AGE:
    if (!valid_dspobj(arg1))
      return 0;
    gbl.dsp_obj[arg1] = static_cast<int>(arg2);
    return 1;
  case GET_DSPOBJ_AGE:
    return valid_dspobj(arg1) ? gbl.dsp_obj[arg1] : 0;
  case SET_SHELL_TOPOLOGY:
    gbl.shell_topology = 1;
    return 1;
  case TST_SHELL_TOPOLOGY:
    return gbl.shell_topology;
  case CLR_SHELL_TOPOLOGY:
    gbl.shell_topology = 0;
    return 1;
  case SET_CHANGES_MADE:
    gbl.changes_made = 1;
    gbl.ait_valid = 0;
    return 1;
  case TST_CHANGES_MADE:
    return gbl.changes_made;
  case CLR_CHANGES_MADE:
    gbl.changes_made = 0;
    return 1;
  case SET_AIT_VALID:
    gbl.ait_valid = 1;
    return 1;
  case TST_AIT_VALID:
    return gbl.ait_valid;
  case CLR_AIT_VALID:
    gbl.ait_valid = 0;
    return 1;
  case SET_HCHY_LEVEL:
    gbl.model_type = a1;
    return 1;
  case GET_HCHY_LEVEL:
    return gbl.model_type;
  case SET_SURFTYPE:
    gbl.surf_type = a1;
    return 1;
  case GET_SURFTYPE:
    return gbl.surf_type;
  case SET_GEO_DNGEDGES:
    gbl.geo_dng_edges = 1;
    return 1;
  case TST_GEO_DNGEDGES:
    return gbl.geo_dng_edges;
  case CLR_GEO_DNGEDGES:
    gbl.geo_dng_edges = 0;
    return 1;
  case SET_GEO_DNGFACES:
    gbl.geo_dng_faces = 1;
    return 1;
  case TST_GEO_DNGFACES:
    // Dangling faces are the normal state of a shell model.
    return gbl.geo_dng_faces && !gbl.shell_topology;
  case CLR_GEO_DNGFACES:
    gbl.geo_dng_faces = 0;
    return 1;
  case SET_SDM_DNGEDGES:
    gbl.sdm_dng_edges = 1;
    return 1;
  case TST_SDM_DNGEDGES:
    return gbl.sdm_dng_edges;
  case CLR_SDM_DNGEDGES:
    gbl.sdm_dng_edges = 0;
    return 1;
  case SET_SDM_DNGFACES:
    gbl.sdm_dng_faces = 1;
    return 1;
  case TST_SDM_DNGFACES:
    return gbl.sdm_dng_faces && !gbl.shell_topology;
  case CLR_SDM_DNGFACES:
    gbl.sdm_dng_faces = 0;
    return 1;
  case SET_SRG_DNGEDGES:
    gbl.srg_dng_edges = 1;
    return 1;
  case TST_SRG_DNGEDGES:
    return gbl.srg_dng_edges;
  case CLR_SRG_DNGEDGES:
    gbl.srg_dng_edges = 0;
    return 1;
  case SET_NUM_SEGS:
    gbl.num_segs = a1;
    return 1;
  case GET_NUM_SEGS:
    return gbl.num_segs;
  case SET_SEG_SIZES:
    if (!arg1)
      return 0;
    gbl.first_seg = as_ptr<int>(arg1)[0];
    gbl.last_seg = as_ptr<int>(arg1)[1];
    return 1;
  case GET_SEG_SIZES:
    if (!arg1)
      return 0;
    as_ptr<int>(arg1)[0] = gbl.first_seg;
    as_ptr<int>(arg1)[1] = gbl.last_seg;
    return 1;
  case SET_LEN_SEGS:
    if (!arg1)
      return 0;
    gbl.len_segs = *as_ptr<float>(arg1);
    return 1;
  case GET_LEN_SEGS:
    if (!arg1)
      return 0;
    *as_ptr<float>(arg1) = gbl.len_segs;
    return 1;
  case SET_SDV_OPT:
    gbl.sdv_opt = a1;
    return 1;
  case GET_SDV_OPT:
    return gbl.sdv_opt;
  case SET_SDV_BIAS:
    gbl.sdv_bias = a1;
    return 1;
  case GET_SDV_BIAS:
    return gbl.sdv_bias;
  case SET_ELEM_TYPE:
    gbl.elem_type = a1;
    return 1;
  case GET_ELEM_TYPE:
    return gbl.elem_type;
  case SET_DIAG_OPT:
    gbl.diag_opt = a1;
    return 1;
  case GET_DIAG_OPT:
    return gbl.diag_opt;
  case SET_ANALTYPE:
    if (!arg1)
      return 0;
    gbl.curr_analtype = *as_ptr<int>(arg1);
    return 1;
  case GET_ANALTYPE:
    if (!arg1)
      return 0;
    *as_ptr<int>(arg1) = gbl.curr_analtype;
    return 1;
  case TST_ANALRESULTS_AVAIL:
    switch (gbl.curr_analtype) {
    case 0:
    case 1:
    case 2:
    case 4:
      return 1;
    default:
      return 0;
    }
  case SET_INTERP_ORDER:
    gbl.curr_interp_order = a1;
    return 1;
  case GET_INTERP_ORDER:
    return gbl.curr_interp_order;
  case SET_ANAL_FILENAME:
    if (!arg1)
      return 0;
    copy_filename(gbl.curr_anal_filename, as_ptr<const char>(arg1));
    return 1;
  case GET_ANAL_FILENAME:
    if (!arg1)
      return 0;
    memcpy(as_ptr<char>(arg1), gbl.curr_anal_filename, strlen(gbl.curr_anal_filename) + 1);
    return 1;
  case LAST_GBL_MESSG:
    break;
  }
  invalid_message(static_cast<int>(message));
  return 0;
}

void
gbl_vldrinit(void)
{
  err_vldr();
  // The crack table reads the cracks of a model file through their classes.
  crk_SetClasses();
  // The model display's segments exist before the element class table.
  gsw_Init();
  elc_Init();
  // Point location on the crack faces of the analysis model asks the analysis interface for
  // each element's crack-face pair.
  elc_SetMateElemFunc(AitGetMateElements);
  gbl_vldrreset();
}

namespace {
// Resets of the program state so far: a new model for whoever keeps state of its own.
unsigned reset_count = 0;

// A geometry-level entity the kernel frees leaves every group and cohesive surface at once: its
// descriptor may be handed out again at once (free lists are last in, first out), perhaps on
// another level.
void
geo_entity_freed(Desc_type kind, void *entity)
{
  gas_GroupForget(static_cast<int>(kind), entity);
  if (kind == FACE)
    gas_CohSurfForget(entity);
}
} // namespace

unsigned
gbl_vldrreset_count(void)
{
  return reset_count;
}

void
gbl_vldrreset(void)
{
  reset_count++;
  // Step 1: the simulation tables, then the attribute store and topology pools with their
  // hooks, and the tables' look-up of geometry-level entities.
  gas_init();
  sas_init();
  gas_InstallGeoLevel();
  sas_SetGeoFreedHook(geo_entity_freed);
  // Step 2: the model display's segments and level views.
  gsw_Reset();
  for (int &age : gbl.dsp_obj)
    age = kDspOld;
  gbl.empty_db = 1;
  gbl.open_model = 1;
  gbl.changes_made = 0;
  gbl.ait_valid = 0;
  gbl.shell_topology = 0;
  gbl.curr_page = kInitPage;
  gbl.model_type = kGeoLevel;
  gbl.surf_type = kGeoLevel;
  gbl.geo_dng_edges = 0;
  gbl.geo_dng_faces = 0;
  gbl.sdm_dng_edges = 0;
  gbl.sdm_dng_faces = 0;
  gbl.srg_dng_edges = 0;
  gbl.len_segs = 1.0f;
  gbl.num_segs = 4;
  gbl.first_seg = 1;
  gbl.last_seg = 1;
  gbl.sdv_opt = 0;
  gbl.sdv_bias = 0;
  gbl.elem_type = kQ4;
  gbl.diag_opt = kOptimumDiagonal;
  gbl.curr_analtype = kNoAnalysis;
  gbl.curr_interp_order = 0;
  copy_filename(gbl.curr_anal_filename, kNoResultsFile);
  // An analysis object always exists from the first reset on.
  OdcSendFactoryMsg(AnalSTAGSClass, "new", OdcPtrToArg(gbl.curr_anal_filename), 0, 0, 0, 0);
  // Step 6: the analysis-interface tables and the assembled finite-element model; once it
  // exists, the history of stress intensity factors (gbl_clear_sif_hist).
  ait_Reset();
  gbl_fem_done();
  gbl_clear_sif_hist();
  gbl_page_selection.active_group_num = -1;
  gbl_page_selection.active_cohsurf_num = -1;
  // The crack page's options of the all-fronts SIF computation start from their defaults.
  gbl_crk_options_reset();
}
