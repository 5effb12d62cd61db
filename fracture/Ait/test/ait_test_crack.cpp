#include "Ait/test/ait_test_crack.h"

#include "Gas/gas_crk.h"

#include <cstdio>
#include <cstring>
#include <iterator>

namespace {

struct AitTestCrackRec {
  OdcCorePart core;
  int type;
  char name[32];
  char log[256];
  float sif[2][4];
};

AitTestCrackRec *
rec(OdcObject obj)
{
  return static_cast<AitTestCrackRec *>(OdcObjectInstance(obj));
}

void
note(OdcObject self, const char *sel)
{
  char *log = rec(self)->log;
  std::strncat(log, sel, sizeof(rec(self)->log) - std::strlen(log) - 2);
  std::strcat(log, " ");
}

OdcReturnVal
type_of(ODC_METHOD_PARAMS)
{
  return rec(self)->type;
}
OdcReturnVal
name_of(ODC_METHOD_PARAMS)
{
  return OdcPtrToRet(rec(self)->name);
}
// Like the two setters below, ignores its arguments and leaves only its selector in the log.
OdcReturnVal
set_area(ODC_METHOD_PARAMS)
{
  note(self, "setCrackArea");
  return 1;
}
OdcReturnVal
set_tolerance(ODC_METHOD_PARAMS)
{
  note(self, "setCrackTolerance");
  return 1;
}
OdcReturnVal
set_points(ODC_METHOD_PARAMS)
{
  note(self, "setMeshCdPoints");
  return 1;
}
OdcReturnVal
num_tips(ODC_METHOD_PARAMS)
{
  return 2;
}
OdcReturnVal
set_sif(ODC_METHOD_PARAMS)
{
  const auto *k = static_cast<const float *>(OdcArgToPtr(a2));
  // A bad end or null pointer returns 0 and leaves the stored factors as they were.
  if (a1 < 0 || a1 > 1 || !k)
    return 0;
  std::memcpy(rec(self)->sif[a1], k, sizeof rec(self)->sif[a1]);
  return 1;
}
OdcReturnVal
crack_free(ODC_METHOD_PARAMS)
{
  // Leaves the table while the object still exists; the superclass then frees it.
  gas_RemoveCRK(self);
  OdcSendSuper(self, &AitTestCrackClassRec, "free", 0, 0, 0, 0, 0);
  return 0;
}
OdcReturnVal
crack_new(ODC_METHOD_PARAMS)
{
  OdcObject obj = OdcSendSuper(self, &AitTestCrackFactoryRec, "new", 0, 0, 0, 0, 0);
  rec(obj)->type = static_cast<int>(a1);
  // A 64-bit id has at most 20 digits, so "crack_" plus id and NUL takes 27 of the 32 bytes.
  std::snprintf(rec(obj)->name, sizeof(rec(obj)->name), "crack_%lu", obj);
  rec(obj)->log[0] = '\0';
  std::memset(rec(obj)->sif, 0, sizeof rec(obj)->sif);
  // Comes last, so the table receives a crack whose fields are all set.
  gas_AddCRK(static_cast<gasCrkType>(a1), obj);
  return obj;
}

const OdcSelEntry sels[] = {{"typeOf", type_of},
                            {"nameOf", name_of},
                            {"setCrackArea", set_area},
                            {"setCrackTolerance", set_tolerance},
                            {"setMeshCdPoints", set_points},
                            {"numTips", num_tips},
                            {"setSif", set_sif},
                            {"free", crack_free}};
const OdcSelEntry factory_sels[] = {{"new", crack_new}};

} // namespace

ODC_DEFINE_CLASS(AitTestCrack,
                 "AitTestCrack",
                 OdcObject,
                 sizeof(AitTestCrackRec),
                 sels,
                 std::size(sels),
                 nullptr,
                 0,
                 factory_sels,
                 std::size(factory_sels));

OdcObject
ait_test_crack_new(int type)
{
  return OdcSendFactoryMsg(AitTestCrackClass, "new", type, 0, 0, 0, 0);
}

std::string
ait_test_crack_log(OdcObject crack)
{
  return rec(crack)->log;
}

std::string
ait_test_crack_name(OdcObject crack)
{
  return rec(crack)->name;
}

// Points into the crack's own record, so it is valid only until "free" and shows later "setSif"
// values; end must be 0 or 1.
const float *
ait_test_crack_sif(OdcObject crack, int end)
{
  return rec(crack)->sif[end];
}
