#ifndef CRK_SEND_H
#define CRK_SEND_H

// Messages to crack objects as the tests write them: up to four arguments, pointers wrapped.

#include "Odcp/odc_object.h"

namespace crk_test {

inline OdcArg
ptr(const void *p)
{
  return OdcPtrToArg(p);
}

inline int
send(OdcObject c, const char *sel, OdcArg a1 = 0, OdcArg a2 = 0, OdcArg a3 = 0, OdcArg a4 = 0)
{
  return static_cast<int>(OdcSendMsg(c, sel, a1, a2, a3, a4, 0, 0));
}

} // namespace crk_test

#endif
