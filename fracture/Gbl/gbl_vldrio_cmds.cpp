// The first menu's file commands: reading a geometry file, reading and writing the model file
// in its binary and ASCII forms, and ending the program with the offer to save.
// The topology kernel comes in with the view record: the X headers first, their region renamed.
#include "Gsw/gsw_tdg.h"

#include "Gbl/gbl_vldrio.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "Dgb/dgb_Message.h"
#include "Dgb/dgb_value.h"
#include "Err/err_pckg.h"
#include "Gbl/gbl_chk.h"
#include "Gbl/gbl_fem.h"
#include "Gbl/gbl_fys.h"
#include "Gbl/gbl_fys_int.h"
#include "Gbl/gbl_readgeom.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Gsw/gsw_GenDisp.h"
#include "Red/red_defs.h"
#include "Red/red_locate.h"
#include "Sas/sas_parent.h"
#include "Uik/uik_global.h"
#include "Xtk/tdgraphics.h"
#include "Xtk/xtk_host.h"

namespace {

/// The view handed to the modelling window after a read; refilled by every read.
VyxTdgView view_data;

void
message(MsgCode code, const char *text)
{
  if (uikglobal.gbl_message)
    uikglobal.gbl_message(code, text);
}

void
consistency_error()
{
  err_direct_error(ERR_WARNING, "GBL", "ERR_CONSISTENCY", "gbl_vldrio : Could not \n",
                   "re-establish consistency of file just read \n", nullptr, ERR_NO_PARAM);
}

/// With a model changed since it was last written, asks whether its changes may go: false
/// when the user keeps them.
bool
may_replace_model()
{
  if (gbl_vldrcurr(TST_CHANGES_MADE, 0, 0) != 1)
    return true;
  static const char *const lines[] = {"Discard the changes to the current model?", nullptr};
  static const char *const labels[] = {"Ok", "Cancel", nullptr};
  return DgbBlockingMessage(lines, labels) == 0;
}

/// The header of a model file about to be read, checked before the model is replaced: it must
/// name the form the user chose and a version the program brings up to date.
bool
header_acceptable(const char *name, int ascii)
{
  ControlBlock cd{name, ascii ? 1 : 0, 0, 0, nullptr, nullptr};
  HeaderBlock hd{};
  if (!gbl_open_file(&cd, &hd))
    return false;
  const bool has_header = cd.header_exists != 0;
  gbl_close_file(&cd);
  if (!has_header || (hd.version[0] != 2 && hd.version[0] != 3)) {
    consistency_error();
    return false;
  }
  const bool formatted = (hd.format & 7u) == 1u;
  if (formatted != (ascii != 0)) {
    Param *p = reinterpret_cast<Param *>(const_cast<char *>(name));
    err_direct_error(ERR_INFORMATION, "GBL", "WRONG_FORM",
                     formatted ? "gbl_vldrio : an ASCII model file, not a binary one: "
                               : "gbl_vldrio : a binary model file, not an ASCII one: ",
                     "", p, ERR_CHAR_PARAM);
    return false;
  }
  return true;
}

} // namespace

/// What every read of a new model ends with: the view and label of the modelling window, the
/// shell check, the state flags and the displayable objects.
void
gbl_show_new_model(const float center[3], float half_size)
{
  std::memcpy(view_data.center, center, sizeof view_data.center);
  view_data.half_space = half_size;
  view_data.pers_angle = 30.0f;
  ResetModView(&view_data);
  ResetModName(gbl_get_cur_file_name());

  const bool shell = gbl_chk_closemodel() != 1;
  if (shell) {
    err_assert_error(ERR_INFORMATION, "RDGEOM_OPENSOLID", nullptr, ERR_NO_PARAM);
    message(Info, "Assuming that shell-topology exists.");
  }
  gbl_vldrcurr(CLR_OPEN_MODEL, 0, 0);
  gbl_vldrcurr(shell ? SET_SHELL_TOPOLOGY : CLR_SHELL_TOPOLOGY, 0, 0);
  gbl_vldrcurr(CLR_EMPTY_DATABASE, 0, 0);
  for (DspObj d = 0; d <= 5; d++)
    gsw_UpdateDisplayableObject(d);
}

int
gbl_input_veldrix_file(int ascii, char *)
{
  message(cLear, "");
  if (!may_replace_model())
    return 1;
  char previous[80];
  std::snprintf(previous, sizeof previous, "%s", gbl_get_cur_file_name());
  IOfile req{gbl_get_cur_file_name(), INPUT, ascii, nullptr};
  const char *chosen = gbl_get_file(&req);
  if (!chosen)
    return 1;
  const std::string name = chosen;
  if (!header_acceptable(name.c_str(), ascii)) {
    // Nothing was read: the model and its name stay.
    gbl_set_cur_file_name(previous);
    return 0;
  }

  gbl_vldrreset();
  int vers[2] = {0, 0};
  if (!gbl_read_fys(name.c_str(), vers, ascii)) {
    err_direct_error(ERR_INFORMATION, "GBL", "ERR_READING", "gbl_input_veldrix_file : \n",
                     "unsuccessful attempt to read in fys-file.", nullptr, ERR_NO_PARAM);
    return 0;
  }
  if ((vers[0] != 2 && vers[0] != 3) || !Reestablish_Consistency(vers)) {
    consistency_error();
    return 0;
  }
  float center[3] = {0, 0, 0}, half = 0;
  red_chk_modelbndbox(center, &half);
  gbl_show_new_model(center, half);
  return 1;
}

int
gbl_output_veldrix_file(int ascii, char *)
{
  message(cLear, "");
  if (gbl_vldrcurr(TST_EMPTY_DATABASE, 0, 0) == 1)
    return 0;
  if (gbl_vldrcurr(TST_CHANGES_MADE, 0, 0) == 1)
    gbl_fem_done();
  IOfile req{gbl_get_cur_file_name(), OUTPUT, ascii, nullptr};
  const char *chosen = gbl_get_file(&req);
  if (!chosen)
    return 0;
  const std::string name = chosen;
  const int ok = gbl_write_fys(name.c_str(), "", ascii);
  if (ok)
    gbl_vldrcurr(CLR_CHANGES_MADE, 0, 0);
  else
    err_direct_error(ERR_INFORMATION, "GBL", "ERR_WRITING", "gbl_output_veldrix_file : \n",
                     "unsuccessful attempt to write out fys-file.", nullptr, ERR_NO_PARAM);
  ResetModName(gbl_get_cur_file_name());
  return ok;
}

int
gbl_input_fys(void)
{
  return gbl_input_veldrix_file(0, nullptr);
}

int
gbl_input_afys(void)
{
  return gbl_input_veldrix_file(1, nullptr);
}

int
gbl_output_fys(void)
{
  return gbl_output_veldrix_file(0, nullptr);
}

int
gbl_output_afys(void)
{
  return gbl_output_veldrix_file(1, nullptr);
}

int
gbl_read_geom(void)
{
  message(cLear, "");
  if (!may_replace_model())
    return 0;
  FILE *fp = nullptr;
  char name[GBL_FILE_NAME_ROOM];
  if (!gbl_getopen_userfile("dat", &fp, name, 0))
    return 0;
  gbl_vldrreset();
  const int ok = gbl_readgeom(fp);
  if (ok) {
    gbl_readgeom_reversed(name);
    // The model name is the path up to its first '.' separator.
    char model[80];
    gbl_model_name_of(name, nullptr, model, sizeof model);
    const char *sep = nullptr;
    for (const char *c = model; *c && !sep; ++c)
      if (*c != '.')
        sep = std::strchr(c, '.');
    if (sep)
      model[sep - model] = '\0';
    gbl_set_cur_file_name(model);
    float center[3] = {0, 0, 0}, half = 0;
    red_chk_modelsize(center, &half);
    gbl_show_new_model(center, half);
  }
  gbl_close_userfile(fp);
  return ok;
}

int
gbl_end_veldr(void)
{
  if (gbl_vldrcurr(TST_CHANGES_MADE, 0, 0) == 1) {
    message(cLear, "");
    message(Info, "Database was changed.  To return to model Hit Cancel.\n");
    message(Info, "Program will end after saving the file if Accept is hit.\n");
    dgbEndVeldr end{0, 0};
    if (!DgbBlockingEndVeldr(&end))
      return 0;
    if (end.save_file == 1) {
      const int saved = end.ascii == 1 ? gbl_output_afys() : gbl_output_fys();
      // The user asked to keep the model: the program ends only once it is kept.
      if (saved != 1) {
        message(Error, "Nothing was saved; the program goes on.");
        return 0;
      }
    }
  }
  std::fflush(nullptr);
  std::exit(0);
}

int
gbl_output_hyf(int type)
{
  return type == 2 || gbl_vldrcurr(TST_EMPTY_DATABASE, 0, 0) != 1 ? 1 : 0;
}

int
gbl_output_coh(int type)
{
  return type == 2 || gbl_vldrcurr(TST_EMPTY_DATABASE, 0, 0) != 1 ? 1 : 0;
}

int
find_uppt_D_G(Region *geo_region, Region **sdm_region)
{
  if (sdm_region)
    *sdm_region = nullptr;
  if (!geo_region || !sdm_region || red_i_emptydb())
    return 0;
  redPushModel();
  red_setmodel(SDM_MODEL);
  int found = 0;
  Region *first = reinterpret_cast<Region *>(red_g_b(FIRST, REGION));
  for (Region *r = first; r && !found;) {
    sasTopEntity up{};
    sas_GetSdmRegionParentEntity(r, GEO, &up);
    if (up.type == REGION && up.top.r == geo_region) {
      *sdm_region = r;
      found = 1;
    }
    r = reinterpret_cast<Region *>(red_g_b(NEXT, REGION));
    if (r == first)
      break;
  }
  redPopModel();
  return found;
}
