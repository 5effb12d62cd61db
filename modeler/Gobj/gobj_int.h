#ifndef GOBJ_INT_H
#define GOBJ_INT_H

// Shared by the files of the modeler's object classes only.

#include "Odcp/odc_defs.h"

/// A pointer argument of a message as the type the method reads.
template <typename T>
inline T *
gobj_arg(OdcArg a)
{
  return static_cast<T *>(OdcArgToPtr(a));
}

#endif
