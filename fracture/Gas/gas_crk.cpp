// The crack table: every crack object of the model under a small key, with its tag and name.
#include "Gas/gas_crk.h"

#include "Gas/gas_int.h"
#include "Odcp/odc_object.h"

#include <cstdio>
#include <cstring>

namespace {

struct CrkState {
  tblHandle table;
  bool first_reset_done;
};

constinit CrkState crk{nullptr, false};

OdcReturnVal
send0(OdcObject obj, OdcMsg msg)
{
  return OdcSendMsg(obj, msg, 0, 0, 0, 0, 0, 0);
}

// The object's answer to "nameOf"; null when it gives none.
const char *
name_of(OdcObject obj)
{
  return static_cast<const char *>(reinterpret_cast<void *>(send0(obj, "nameOf")));
}

} // namespace

tblHandle *
gas_table_crk(void)
{
  return &crk.table;
}

void
gas_InitCRK(void)
{
  if (crk.first_reset_done) {
    // Each object's "free" takes it out of the table, so the walk goes on above the slot it
    // left; an object that frees another crack too leaves that slot free, and it is skipped.
    gas_tb_each<gasCrk>(crk.table, [](int, gasCrk &e) {
      OdcObject obj = e.obj;
      send0(obj, "free");
      return true;
    });
    tblFREE(&crk.table);
  } else {
    crk.first_reset_done = true;
  }
  tblINIT(&crk.table, sizeof(gasCrk), gas_growth_crk);
}

void
gas_AddCRK(gasCrkType type, OdcObject obj)
{
  gasCrk entry{obj, type};
  gas_tb_add(crk.table, entry);
}

void
gas_RemoveCRK(OdcObject obj)
{
  tblDELETE(crk.table, gas_GetCRKtag(obj)); // reports -1 for an object not in the table
}

gasBoolean
gas_GetCRK(gasTag tag, OdcObject *obj)
{
  const gasCrk *e = gas_tb_at<gasCrk>(crk.table, tag);
  if (!e)
    return gasFalse;
  *obj = e->obj;
  return gasTrue;
}

gasTag
gas_GetCRKtag(OdcObject obj)
{
  return gas_tb_find<gasCrk>(crk.table, [obj](const gasCrk &e) { return e.obj == obj; });
}

gasBoolean
gas_GetCRKFromName(const char *name, OdcObject *obj)
{
  if (!name)
    return gasFalse;
  int tag = gas_tb_find<gasCrk>(crk.table, [name](const gasCrk &e) {
    const char *answer = name_of(e.obj);
    return answer && std::strcmp(answer, name) == 0;
  });
  if (tag < 0)
    return gasFalse;
  *obj = gas_tb_at<gasCrk>(crk.table, tag)->obj;
  return gasTrue;
}

int
gas_GetNumCRKs(int *num)
{
  *num = gas_tb_count(crk.table);
  return *num;
}

gasTag
gas_GetFirst(void)
{
  return gas_tb_first(crk.table);
}

gasBoolean
gas_GetNext(gasTag *tag)
{
  return gas_tb_next(crk.table, tag) ? gasTrue : gasFalse;
}

gasTag
gas_CrknumOfSlot(int slot)
{
  int found = gas_tb_key_at<gasCrk>(crk.table, slot - 1, [](const gasCrk &) { return true; });
  return found >= 0 ? found : gas_tb_first(crk.table);
}

const char *
gas_UniqueCRKName(gasCrkType type)
{
  static char name[80];
  const char *root;
  switch (type) {
  case gasShellCrack:
    root = "ShellCrack_";
    break;
  case gasThreeDCrack:
    root = "ThreeDCrack_";
    break;
  case gasSurfCrack:
    root = "SurfCrack_";
    break;
  case gasInternCrack:
    root = "InternCrack_";
    break;
  case gasSymCrack:
    root = "SymCrack_";
    break;
  default:
    root = "UnknownTypeOfCrack_";
    break;
  }
  // The lowest free number: at most one more than there are cracks, so the search ends.
  for (int n = 0;; n++) {
    std::snprintf(name, sizeof(name), "%s%d", root, n);
    bool taken = gas_tb_find<gasCrk>(crk.table, [](const gasCrk &e) {
                   const char *answer = name_of(e.obj);
                   return answer && std::strcmp(answer, name) == 0;
                 }) >= 0;
    if (!taken)
      return name;
  }
}
