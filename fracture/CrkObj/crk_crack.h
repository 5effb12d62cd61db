#ifndef CRK_CRACK_H
#define CRK_CRACK_H

// The root class "Crack" of every crack object: its name and crack type, its entry in the crack
// table and the crack numbers of the geometry faces and edges that belong to it, and the first
// part of every crack record in the model file. No object of the class itself is made; the
// subclasses reach its methods through OdcSendSuper.
//
//   factory "new" (crk_type, name) -> a zero-filled instance entered in the crack table
//   factory "read" (fp, ascii, ok)  -> a new instance with the record's type and name; *ok 0
//                                      and no instance left on a failed or refused read
//   "free"   -> clears the crack's numbers on faces and edges, leaves the table, releases
//   "write" (fp, ascii) -> 1, or 0 on a failed write
//   "nameOf" -> the name (valid until the crack is freed); "typeOf" -> the crack type

#include "Gas/gas_defs.h"
#include "Odcp/odc_object.h"

/// Room of a crack name, NUL included.
inline constexpr int kCrkNameRoom = 80;

struct CrackPart {
  char name[kCrkNameRoom];
  gasCrkType my_type;
};

struct CrackRec {
  OdcCorePart core;
  CrackPart crack;
};

ODC_DECLARE_CLASS(Crack);

/// "typeOf": the crack type of any crack object.
inline gasCrkType
crk_type_of(OdcObject crack)
{
  return static_cast<gasCrkType>(OdcSendMsg(crack, "typeOf", 0, 0, 0, 0, 0, 0));
}

/// The Crack part of a crack object (of any crack class); null for a handle without instance.
CrackPart *CrackData(OdcObject obj);
/// Sets the crack number of every geometry face and edge that carries obj's to none; the
/// current level is kept.
void RemoveFSlinks(OdcObject obj);

#endif
