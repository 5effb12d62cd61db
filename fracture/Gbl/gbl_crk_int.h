#ifndef GBL_CRK_INT_H
#define GBL_CRK_INT_H

// Shared by the crack page's files of the command layer only: messages to a crack, its front
// count, the front-edge test and the message hook.

#include "Odcp/odc_object.h"
#include "Red/red_defs.h"
#include "Sas/sas_fraccode.h"
#include "Uik/uik_global.h"

#include <vector>

struct GblSifHistState;

namespace gbl_crk {

/// The history curve's state, written by the history commands only.
GblSifHistState &sif_hist_state(void);

inline OdcArg
arg(const void *p)
{
  return OdcPtrToArg(p);
}

/// One message to a crack with up to four arguments; its answer.
inline long
send(OdcObject crk, const char *sel, OdcArg a1 = 0, OdcArg a2 = 0, OdcArg a3 = 0, OdcArg a4 = 0)
{
  return static_cast<long>(OdcSendMsg(crk, sel, a1, a2, a3, a4, 0, 0));
}

/// The cracks of the table in slot order whose "typeOf" lies in [lo, hi].
std::vector<OdcObject> cracks_of_type(int lo, int hi);

/// The cracks that take part in an analysis: three-dimensional, surface and internal ("typeOf"
/// 1 to 3), in table order.
inline std::vector<OdcObject>
solid_cracks(void)
{
  return cracks_of_type(1, 3);
}

inline int
num_fronts(OdcObject crk)
{
  return static_cast<int>(send(crk, "getNumFronts"));
}

inline bool
is_front_edge(Edge *e)
{
  return e && sas_GetDCedge(e) == eFrntBdry;
}

/// The text on the message line, where the program has one.
inline void
hook(MsgCode code, const char *text)
{
  if (uikglobal.gbl_message)
    uikglobal.gbl_message(code, text);
}

} // namespace gbl_crk

#endif
