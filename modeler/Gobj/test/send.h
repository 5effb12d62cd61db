#ifndef ZR_TEST_SEND_H
#define ZR_TEST_SEND_H

// Short forms of sending for the tests of the modeler's classes.

#include "Odcp/odc_object.h"

inline OdcArg
P(const void *p)
{
  return OdcPtrToArg(p);
}

inline OdcReturnVal
send(OdcObject o,
     const char *sel,
     OdcArg a1 = 0,
     OdcArg a2 = 0,
     OdcArg a3 = 0,
     OdcArg a4 = 0,
     OdcArg a5 = 0)
{
  return OdcSendMsg(o, sel, a1, a2, a3, a4, a5, 0);
}

#endif
