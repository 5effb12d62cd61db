#include "Pos/pos_sup.h"

#include <cstdio>

namespace {

struct RespText {
  posResp code;
  const char *short_text;
  const char *long_text;
};

// ALL_RESP has no text of its own: it reads as an unknown code.
constexpr RespText kTexts[] = {
    {NO_RESP, "NO_RESP", "No response code given"},
    {DISPL_X, "DISPL_X", "Displacement in the X-direction"},
    {DISPL_Y, "DISPL_Y", "Displacement in the Y-direction"},
    {DISPL_Z, "DISPL_Z", "Displacement in the Z-direction"},
    {ROT_X, "ROT_X", "Rotation in the X-direction"},
    {ROT_Y, "ROT_Y", "Rotation in the Y-direction"},
    {ROT_Z, "ROT_Z", "Rotation in the Z-direction"},
    {TRACT_X, "TRACT_X", "Surface traction in the X-direction"},
    {TRACT_Y, "TRACT_Y", "Surface traction in the Y-direction"},
    {TRACT_Z, "TRACT_Z", "Surface traction in the Z-direction"},
    {FORCE_X, "FORCE_X", "Force in the X-direction"},
    {FORCE_Y, "FORCE_Y", "Force in the Y-direction"},
    {FORCE_Z, "FORCE_Z", "Force in the Z-direction"},
    {MOMENT_X, "MOMENT_X", "Moment in the X-direction"},
    {MOMENT_Y, "MOMENT_Y", "Moment in the Y-direction"},
    {MOMENT_Z, "MOMENT_Z", "Moment in the Z-direction"},
    {SIGMA_XX, "SIGMA_XX", "Stress Sigma_XX"},
    {SIGMA_YY, "SIGMA_YY", "Stress Sigma_YY"},
    {SIGMA_ZZ, "SIGMA_ZZ", "Stress Sigma_ZZ"},
    {SIGMA_XY, "SIGMA_XY", "Stress Sigma_XY"},
    {SIGMA_XZ, "SIGMA_XZ", "Stress Sigma_XZ"},
    {SIGMA_YZ, "SIGMA_YZ", "Stress Sigma_YZ"},
    {SIGMA_1, "SIGMA_1", "Maximum Principal Stress"},
    {SIGMA_2, "SIGMA_2", "Intermediate Principal Stress"},
    {SIGMA_3, "SIGMA_3", "Minimum Principal Stress"},
    {TRACT_NORM, "TRACT_NORM", "Component of surface traction normal to surface"},
    {TRACT_SHEAR_PARL, "TRACT_SHEAR_PARL", "Component of surface traction parallel with line"},
    {TRACT_SHEAR_PERP, "TRACT_SHEAR_PERP", "Component of surface traction perpendicular to line"},
    {STR_ENGY_DNSTY, "STR_ENGY_DNSTY", "Strain Energy Density"},
    {TAU_MAX, "TAU_MAX", "Maximum Shear Stress"},
    {VON_MISES, "vonMises", "von Mises Stress"},
    {RES_NUU, "RES_NUU", "Stress resultant Nuu"},
    {RES_NVV, "RES_NVV", "Stress resultant Nvv"},
    {RES_NUV, "RES_NUV", "Stress resultant Nuv"},
    {RES_MUU, "RES_MUU", "Stress resultant Muu"},
    {RES_MVV, "RES_MVV", "Stress resultant Mvv"},
    {RES_MUV, "RES_MUV", "Stress resultant Muv"},
    {RES_QU, "RES_QU", "Stress resultant Qu"},
    {RES_QV, "RES_QV", "Stress resultant Qv"},
    {EFF_SR, "EFF_SR", "Effective Stress"},
    {SIGMA_UU_TOP, "SIGMA_UU_TOP", "Stress Sigma_UU on Top Fiber"},
    {SIGMA_UU_BTM, "SIGMA_UU_BTM", "Stress Sigma_UU on Bottom Fiber"},
    {SIGMA_VV_TOP, "SIGMA_VV_TOP", "Stress Sigma_VV on Top Fiber"},
    {SIGMA_VV_BTM, "SIGMA_VV_BTM", "Stress Sigma_VV on Bottom Fiber"},
    {EPSILON_XX, "EPSILON_XX", "Strain Epsilon_XX"},
    {EPSILON_YY, "EPSILON_YY", "Strain Epsilon_YY"},
    {EPSILON_ZZ, "EPSILON_ZZ", "Strain Epsilon_ZZ"},
    {EPSILON_XY, "EPSILON_XY", "Strain Epsilon_XY"},
    {EPSILON_XZ, "EPSILON_XZ", "Strain Epsilon_XZ"},
    {EPSILON_YZ, "EPSILON_YZ", "Strain Epsilon_YZ"},
    {EPSILON_1, "EPSILON_1", "Maximum Principal Strain"},
    {EPSILON_2, "EPSILON_2", "Intermediate Principal Strain"},
    {EPSILON_3, "EPSILON_3", "Minimum Principal Strain"},
    {COD, "COD", "Normal displacement on crack surface"},
    {CSD, "CSD", "Sliding displacement on crack surface"},
    {CTD, "CTD", "Tearing displacement on crack surface"},
    {X_COORD, "X_COORD", "X coordinate"},
    {Y_COORD, "Y_COORD", "Y coordinate"},
    {Z_COORD, "Z_COORD", "Z coordinate"},
    {USUM, "USUM", "Sum of Displacement"},
    {TEMPERATURE, "TEMP", "Temperature"},
};

constexpr const char *kBadCode = "Bad response code given";

// One buffer for every call: callers copy the text when they keep it past the next call.
char resp_string[80];

} // namespace

const char *
pos_RespString(posResp resp_code, posBoolean long_str)
{
  const char *text = kBadCode;
  for (const RespText &t : kTexts)
    if (t.code == resp_code) {
      text = long_str ? t.long_text : t.short_text;
      break;
    }
  snprintf(resp_string, sizeof resp_string, "%s", text);
  return resp_string;
}
