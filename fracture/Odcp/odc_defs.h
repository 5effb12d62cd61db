#ifndef ODC_DEFS_H
#define ODC_DEFS_H

// Types of the object/message layer and the way a class is declared.
//
// An object is a handle (OdcObject), a slot of the process-wide object table that holds the
// instance's address; every instance begins with its class pointer (OdcCorePart). A class is a
// pair of static records: the class record, whose table answers messages sent to instances,
// and its factory record, whose table answers messages sent to the class itself ("new",
// "read"). Methods are found by selector string, the class's table first, then each
// superclass's, and every method has the one calling form of OdcMethod, so that a method can
// forward its arguments unchanged with OdcSendSuper.
//
// Declaring a class "Probe", a direct subclass of "Object":
//
//   // probe.h
//   #include "Odcp/odc_object.h"
//   ODC_DECLARE_CLASS(Probe);            // ProbeClassRec, ProbeFactoryRec, ProbeClass
//
//   // probe.cpp
//   #include <cstddef>                   // offsetof
//   #include <iterator>                  // std::size
//   struct ProbeRec {
//     OdcCorePart core;                  // the class pointer, always first
//     int count;
//   };
//   static OdcReturnVal
//   probe_count(ODC_METHOD_PARAMS)
//   {
//     return static_cast<ProbeRec *>(OdcObjectInstance(self))->count;
//   }
//   static OdcReturnVal
//   probe_new(ODC_METHOD_PARAMS)
//   {
//     OdcObject obj = OdcSendSuper(self, &ProbeFactoryRec, "new", 0, 0, 0, 0, 0);
//     static_cast<ProbeRec *>(OdcObjectInstance(obj))->count = static_cast<int>(a1);
//     return obj;
//   }
//   static const OdcSelEntry probe_sels[] = {{"count", probe_count}};
//   static const OdcInstItem probe_items[] = {{"count", offsetof(ProbeRec, count)}};
//   static const OdcSelEntry probe_factory_sels[] = {{"new", probe_new}};
//   ODC_DEFINE_CLASS(Probe, "Probe", OdcObject, sizeof(ProbeRec),
//                    probe_sels, std::size(probe_sels), probe_items, std::size(probe_items),
//                    probe_factory_sels, std::size(probe_factory_sels));
//
//   // use
//   OdcObject p = OdcSendFactoryMsg(ProbeClass, "new", 5, 0, 0, 0, 0);
//   OdcSendMsg(p, "count", 0, 0, 0, 0, 0, 0);    // 5
//   OdcSendMsg(p, "free", 0, 0, 0, 0, 0, 0);
//
// A subclass of Probe names Probe as its superclass stem; a class without instance items or
// factory methods passes nullptr, 0 for that table. The records are constant-initialised, so
// they can be used by code that runs before main.

#include <cstdint>

typedef unsigned long OdcObject; ///< handle: a slot of the object table; 0 is no object
typedef long OdcArg; ///< one argument: an int, a handle or a pointer (floats by pointer)
typedef unsigned long OdcReturnVal; ///< the result of a method, handle-sized
typedef unsigned int OdcBool;
typedef unsigned int OdcScode; ///< interned code of a string, 1 upward; 0 is no code
typedef const char *OdcMsg;    ///< a selector: a NUL-terminated string
typedef const char *OdcString;
typedef char *OdcPointer;

static_assert(sizeof(OdcObject) == sizeof(void *) && sizeof(OdcArg) == sizeof(void *) &&
                  sizeof(OdcReturnVal) == sizeof(OdcObject),
              "handles, arguments and results must carry a pointer");

struct OdcClassRec;
typedef OdcClassRec *OdcClass;

/// The one calling form of every method: the receiver, the selector it was sent and six
/// arguments (those the sender did not give are 0).
typedef OdcReturnVal (*OdcMethod)(
    OdcObject self, OdcMsg msg, OdcArg a1, OdcArg a2, OdcArg a3, OdcArg a4, OdcArg a5, OdcArg a6);

/// Parameter list of a method definition, matching OdcMethod.
#define ODC_METHOD_PARAMS                                                                          \
  [[maybe_unused]] OdcObject self, [[maybe_unused]] OdcMsg msg, [[maybe_unused]] OdcArg a1,        \
      [[maybe_unused]] OdcArg a2, [[maybe_unused]] OdcArg a3, [[maybe_unused]] OdcArg a4,          \
      [[maybe_unused]] OdcArg a5, [[maybe_unused]] OdcArg a6

/// First part of every instance: its class.
struct OdcCorePart {
  OdcClass klass;
};
/// The instance record of "Object".
typedef OdcCorePart OdcObjectRec;

struct OdcSelEntry {
  OdcString selector;
  OdcMethod method;
};

/// A named instance variable, reachable by the instance reference "&name".
struct OdcInstItem {
  OdcString name;
  int offset; ///< byte offset in the instance
};

struct OdcCompSelTable;  // compiled selector entry (scode, method)
struct OdcCompInstDescr; // compiled instance item (scode, item)

/// A class record or a factory record: static and not const, built with OdcClassRecord or
/// ODC_DEFINE_CLASS; the layer fills initialized and the last three fields on first use.
struct OdcClassRec {
  OdcClass klass;      ///< class record: its factory; factory record: "Object Factory"
  OdcClass superclass; ///< null for "Object" ("Object Factory" gets "Object" on first use)
  OdcString name;
  unsigned instance_size;
  const OdcSelEntry *sel_table;
  unsigned sel_length;
  unsigned initialized; ///< 0 until first use
  unsigned num_inst_items;
  const OdcInstItem *inst_descr;
  OdcCompSelTable *comp_sel_table;
  OdcCompInstDescr *comp_inst_descr;
  OdcObject handle; ///< the record's own slot once it was entered by OdcSendFactoryMsg
};

/// A record as the layer expects it before first use; a table may be nullptr with length 0.
constexpr OdcClassRec
OdcClassRecord(OdcClass klass,
               OdcClass superclass,
               OdcString name,
               unsigned instance_size,
               const OdcSelEntry *sel_table,
               unsigned sel_length,
               const OdcInstItem *inst_descr,
               unsigned num_inst_items)
{
  OdcClassRec rec{};
  rec.klass = klass;
  rec.superclass = superclass;
  rec.name = name;
  rec.instance_size = instance_size;
  rec.sel_table = sel_table;
  rec.sel_length = sel_length;
  rec.num_inst_items = num_inst_items;
  rec.inst_descr = inst_descr;
  return rec;
}

/// Declares, in a header, the records of class Stem and its exported class pointer StemClass.
#define ODC_DECLARE_CLASS(Stem)                                                                    \
  extern OdcClassRec Stem##ClassRec;                                                               \
  extern OdcClassRec Stem##FactoryRec;                                                             \
  extern const OdcClass Stem##Class

/// Defines, in one source file, class Stem named name_text (a string literal), subclass of the
/// class Super (a stem declared with ODC_DECLARE_CLASS; OdcObject for "Object"). Its factory is
/// named name_text " Factory" and is a subclass of Super's factory.
#define ODC_DEFINE_CLASS(Stem, name_text, Super, instance_size, sel, n_sel, items, n_items, fsel,  \
                         n_fsel)                                                                   \
  constinit OdcClassRec Stem##FactoryRec =                                                         \
      OdcClassRecord(&OdcObjectFactoryRec, &Super##FactoryRec, name_text " Factory",               \
                     sizeof(OdcObjectRec), fsel, n_fsel, nullptr, 0);                              \
  constinit OdcClassRec Stem##ClassRec = OdcClassRecord(                                           \
      &Stem##FactoryRec, &Super##ClassRec, name_text, instance_size, sel, n_sel, items, n_items);  \
  extern constinit const OdcClass Stem##Class = &Stem##ClassRec

/// Argument and result conversions for pointers.
inline OdcArg
OdcPtrToArg(const void *p)
{
  return reinterpret_cast<OdcArg>(p);
}
inline OdcReturnVal
OdcPtrToRet(const void *p)
{
  return reinterpret_cast<OdcReturnVal>(p);
}
inline void *
OdcArgToPtr(OdcArg a)
{
  return reinterpret_cast<void *>(a);
}

#endif
