#ifndef ODC_OBJECT_H
#define ODC_OBJECT_H

// The object/message layer: sending, the object table, interned strings and the root class
// "Object" with its factory "Object Factory". See Odcp/odc_defs.h for declaring a class.

#include "Odcp/odc_defs.h"

/// The root class "Object" and its factory "Object Factory"; OdcObjectClass points to the
/// class record. Direct subclasses of "Object" name OdcObject as their superclass stem.
ODC_DECLARE_CLASS(OdcObject);

// --- Sending. Each returns the method's result, or 0 when no method was called. Handle 0, a
// freed handle or an instance without class gives 0 with nothing reported; a selector that
// the class does not answer is sent on as "doesNotRecognize", which ends the process.

/// Sends msg to target. A msg "&a.b" gives the address of instance item b of the object whose
/// handle is held in item a of target (any number of steps), or 0.
OdcReturnVal OdcSendMsg(
    OdcObject target, OdcMsg msg, OdcArg a1, OdcArg a2, OdcArg a3, OdcArg a4, OdcArg a5, OdcArg a6);
/// As OdcSendMsg, the search starting at the superclass of klass (the class whose table holds
/// the calling method); a null klass gives 0.
OdcReturnVal OdcSendSuper(OdcObject target,
                          OdcClass klass,
                          OdcMsg msg,
                          OdcArg a1,
                          OdcArg a2,
                          OdcArg a3,
                          OdcArg a4,
                          OdcArg a5);
/// Sends msg to the class itself, answered by its factory record; a null class gives 0.
OdcReturnVal OdcSendFactoryMsg(
    OdcClass target, OdcMsg msg, OdcArg a1, OdcArg a2, OdcArg a3, OdcArg a4, OdcArg a5);

// --- Objects and the object table.

/// A zero-filled instance of inst_size bytes from the program allocator, entered in the table;
/// the caller sets its class. Freed with OdcFreeObject (or the message "free").
[[nodiscard]] OdcObject OdcNewObject(unsigned inst_size);
/// Frees the instance of a slot in use and gives the slot back; other handles are ignored.
void OdcFreeObject(OdcObject obj);
/// The handle whose slot holds address (linear search); 1 when found, else 0 and *obj unchanged.
int OdcGetObject(const void *address, OdcObject *obj);
/// The instance address of a slot in use; null for 0, a free or an unknown handle.
void *OdcObjectInstance(OdcObject obj);
/// Creates the table (500 slots) on first call; later calls change nothing.
void OdcInitObjectTable(void);
/// Enters address in the first free slot (the last freed first), growing the table by 500
/// slots when none is free; returns the handle. The address stays owned by the caller.
OdcObject OdcAddToOTB(void *address);
/// Gives a slot in use back to the table; a free slot or an unknown handle is ignored.
void OdcRemoveFromOTB(OdcObject obj);

// --- Classes.

/// Compiles a class on first use: its tables with interned selectors, then its superclasses.
/// A class already initialised is left as it is.
void OdcInitializeClass(OdcClass klass);
/// Permanent copy of table with each selector replaced by its scode; null for size 0.
OdcCompSelTable *OdcCompileSelectorTable(const OdcSelEntry *table, unsigned size);
/// Permanent copy of items, each preceded by the scode of its name; null for size 0.
OdcCompInstDescr *OdcCompInstanceDesc(const OdcInstItem *items, unsigned size);
/// Makes "Object" the superclass of "Object Factory".
void OdcInitializeObject(void);

// --- Interned strings (they live as long as the process).

/// The scode of name, interning a permanent copy when new; null gives 0.
OdcScode OdcStringToScode(const char *name);
/// The scode of an already interned string, else 0 (nothing is interned).
OdcScode OdcFetchScode(const char *name);
/// A fresh scode that has no string.
OdcScode OdcUniqueScode(void);
/// The interned string of scode; null for 0, for a code not yet handed out and for a code of
/// OdcUniqueScode.
const char *OdcScodeToString(OdcScode scode);

// --- Permanent memory.

/// length bytes (rounded up to 8), 8-byte aligned, zero-filled, never freed.
[[nodiscard]] void *OdcPermAlloc(unsigned length);
/// Copies len bytes from src to dst (the two may overlap).
void OdcByteCopy(const void *src, void *dst, unsigned len);

/// The method for selectors that subclasses must implement: sends "subclassResponsibility"
/// with msg to self.
OdcReturnVal OdcSubclassResponsible(ODC_METHOD_PARAMS);

#endif
