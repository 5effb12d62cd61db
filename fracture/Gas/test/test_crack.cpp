/*
 * Implements a small crack class that takes part in the crack table: "new" names the object and
 * registers it, and "free" unregisters it, counts it and may free a partner as well. The object
 * data sits in TestCrackRec, which the methods reach through rec. "read" makes a bare object and
 * leaves its registration to the caller. The remaining methods give fixed or stored answers to the
 * messages a crack receives.
 */
#include "Gas/test/test_crack.h"

#include "Gas/gas_crk.h"
#include "Gas/gas_file.h"

#include <cstddef>
#include <cstdio>
#include <iterator>

namespace {

struct TestCrackRec {
  // Kept first, since rec casts the instance pointer to the whole record and the class is defined
  // with this record's size.
  OdcCorePart core;
  int type;
  OdcObject partner;
  char name[80];
};

int frees = 0;

TestCrackRec *
rec(OdcObject obj)
{
  return static_cast<TestCrackRec *>(OdcObjectInstance(obj));
}

OdcReturnVal
crack_name_of(ODC_METHOD_PARAMS)
{
  return OdcPtrToRet(rec(self)->name);
}

OdcReturnVal
crack_free(ODC_METHOD_PARAMS)
{
  // Read before the superclass "free", after which the record must no longer be touched.
  OdcObject partner = rec(self)->partner;
  // The table entry goes while the object can still answer messages such as "nameOf".
  gas_RemoveCRK(self);
  frees++;
  OdcSendSuper(self, &TestCrackClassRec, "free", 0, 0, 0, 0, 0);
  if (partner)
    OdcSendMsg(partner, "free", 0, 0, 0, 0, 0, 0);
  return 0;
}

OdcReturnVal
crack_new(ODC_METHOD_PARAMS)
{
  // self is the factory here. The superclass makes the object, and its record is filled before
  // gas_AddCRK puts it in the table.
  OdcObject obj = OdcSendSuper(self, &TestCrackFactoryRec, "new", 0, 0, 0, 0, 0);
  auto type = static_cast<gasCrkType>(a1);
  const char *name = static_cast<const char *>(OdcArgToPtr(a2));
  // Without a name a unique one is requested for the type. Either is cut to 79 characters plus the
  // terminator.
  std::snprintf(rec(obj)->name, sizeof(rec(obj)->name), "%s",
                name ? name : gas_UniqueCRKName(type));
  rec(obj)->type = type;
  gas_AddCRK(type, obj);
  return obj;
}

// A model file holds the crack's table entry only: reading makes the object again, which the
// table then takes back in the entry it read.
OdcReturnVal
crack_read(ODC_METHOD_PARAMS)
{
  OdcObject obj = OdcSendSuper(self, &TestCrackFactoryRec, "new", 0, 0, 0, 0, 0);
  // The success flag is optional: a null third argument is skipped.
  if (auto *ok = static_cast<OdcBool *>(OdcArgToPtr(a3)))
    *ok = obj != 0;
  return obj;
}

OdcReturnVal
crack_fill_fronts(ODC_METHOD_PARAMS)
{
  return self;
}

// The type the crack was made with.
OdcReturnVal
crack_type_of(ODC_METHOD_PARAMS)
{
  return OdcReturnVal(rec(self)->type);
}

// Every front edge lies on front 0.
OdcReturnVal
crack_front_from_edge(ODC_METHOD_PARAMS)
{
  // The edge is ignored, and the front is written only when the caller passes somewhere to put it.
  if (auto *frt = static_cast<int *>(OdcArgToPtr(a2)))
    *frt = 0;
  return 1;
}

const OdcSelEntry crack_sels[] = {{"nameOf", crack_name_of},
                                  {"free", crack_free},
                                  {"fillFrontLists", crack_fill_fronts},
                                  {"typeOf", crack_type_of},
                                  {"getFrontFromEdge", crack_front_from_edge}};
const OdcSelEntry crack_factory_sels[] = {{"new", crack_new}, {"read", crack_read}};

} // namespace

ODC_DEFINE_CLASS(TestCrack,
                 "TestCrack",
                 OdcObject,
                 sizeof(TestCrackRec),
                 crack_sels,
                 std::size(crack_sels),
                 nullptr,
                 0,
                 crack_factory_sels,
                 std::size(crack_factory_sels));

OdcObject
test_crack_new(gasCrkType type, const char *name)
{
  return OdcSendFactoryMsg(TestCrackClass, "new", type, OdcPtrToArg(name), 0, 0, 0);
}

void
test_crack_set_partner(OdcObject crack, OdcObject partner)
{
  rec(crack)->partner = partner;
}

void
test_crack_register_reader(void)
{
  // The table is indexed by crack type, so the same class fills all five places.
  const OdcClass classes[5] = {TestCrackClass, TestCrackClass, TestCrackClass, TestCrackClass,
                               TestCrackClass};
  gas_SetCrkClasses(classes);
}

int
test_crack_frees(void)
{
  // The count runs over the whole process, so a test compares it with the value it read
  // beforehand.
  return frees;
}
