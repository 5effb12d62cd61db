// The root class "Object" and its factory "Object Factory".

#include "Odcp/odc_int.h"

#include "Utl/utl_echo.h"
#include "Utl/utl_mm.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <iterator>

namespace {

// Supplies the behaviour inherited by classes whose chain reaches "Object": kind and identity
// tests, error reporting, file helpers and instance creation, held in two selector tables that two
// class records point to. Ordinary methods reach their class through the first word of the
// instance, while factory methods receive the handle of a class record, so the instance behind
// self is the class to build from. Several defaults work by sending further messages to self,
// which lets a subclass replace single steps. Error texts go out as the message "error", whose
// default method ends the process.
const char *
text_or_empty(const char *s)
{
  return s ? s : "";
}

// Null for a handle that is not in use, or for an instance whose class was not set.
OdcClass
class_of(OdcObject self)
{
  void *instance = OdcObjectInstance(self);
  return instance ? odc_instance_class(instance) : nullptr;
}

// An instance of klass: zero-filled, with room for at least the class pointer.
OdcObject
make_instance(OdcClass klass)
{
  // A class record with a smaller size, even 0, still gets space for the class pointer stored
  // below.
  unsigned size = klass->instance_size;
  if (size < sizeof(OdcObjectRec))
    size = sizeof(OdcObjectRec);
  OdcObject obj = OdcNewObject(size);
  // Without this pointer OdcSendMsg would answer 0 to every message for the new object.
  static_cast<OdcObjectRec *>(OdcObjectInstance(obj))->klass = klass;
  return obj;
}

// Sends "error" to self with text (a block of odc_format), then frees the text: a subclass
// may answer "error" without ending the process.
void
send_error(OdcObject self, char *text)
{
  // The text must outlive the send; with the default "error" the process ends here and the free is
  // not reached.
  OdcSendMsg(self, "error", OdcPtrToArg(text), 0, 0, 0, 0, 0);
  utl_free(text);
}

const char *
class_name(OdcObject self)
{
  OdcClass klass = class_of(self);
  return klass ? text_or_empty(klass->name) : "";
}

// --- Methods of "Object".

OdcReturnVal
obj_free(ODC_METHOD_PARAMS)
{
  // The handle is dead afterwards and its slot is the next one handed out, so a kept copy of self
  // may come to name another object.
  OdcFreeObject(self);
  return 0;
}

OdcReturnVal
obj_duplicate(ODC_METHOD_PARAMS)
{
  // Only the class is taken from self; its item values are not carried over.
  return make_instance(class_of(self));
}

OdcReturnVal
obj_class(ODC_METHOD_PARAMS)
{
  return OdcPtrToRet(class_of(self));
}

OdcReturnVal
obj_name(ODC_METHOD_PARAMS)
{
  return OdcPtrToRet(class_of(self)->name);
}

OdcReturnVal
obj_size(ODC_METHOD_PARAMS)
{
  return 0;
}

OdcReturnVal
obj_is_kind_of(ODC_METHOD_PARAMS)
{
  auto wanted = static_cast<OdcClass>(OdcArgToPtr(a1));
  // The walk starts at the object's own class, so that class counts as a match too. A null a1
  // gives 0, because the loop ends before null is compared.
  for (OdcClass c = class_of(self); c; c = c->superclass)
    if (c == wanted)
      return 1;
  return 0;
}

OdcReturnVal
obj_is_member_of(ODC_METHOD_PARAMS)
{
  return class_of(self) == static_cast<OdcClass>(OdcArgToPtr(a1));
}

OdcReturnVal
obj_responds_to(ODC_METHOD_PARAMS)
{
  // Fetching does not intern, so asking about an unknown name leaves the string table as it was.
  // Scode 0 can mean "no" because sending this message already compiled the whole class chain of
  // self.
  OdcScode scode = OdcFetchScode(static_cast<const char *>(OdcArgToPtr(a1)));
  return scode && odc_find_method(class_of(self), scode) ? 1 : 0;
}

OdcReturnVal
obj_is_same(ODC_METHOD_PARAMS)
{
  return self == static_cast<OdcObject>(a1);
}

OdcReturnVal
obj_not_equal(ODC_METHOD_PARAMS)
{
  // Going through a message means a subclass that implements "isEqual" gets a matching "notEqual"
  // without writing one.
  return !OdcSendMsg(self, "isEqual", a1, 0, 0, 0, 0, 0);
}

OdcReturnVal
obj_not_same(ODC_METHOD_PARAMS)
{
  return self != static_cast<OdcObject>(a1);
}

OdcReturnVal
obj_error(ODC_METHOD_PARAMS)
{
  // Control does not come back from this call, hence no return value.
  odc_report_and_end(static_cast<const char *>(OdcArgToPtr(a1)));
}

OdcReturnVal
obj_info(ODC_METHOD_PARAMS)
{
  return 0;
}

OdcReturnVal
obj_subclass_responsibility(ODC_METHOD_PARAMS)
{
  // a1 carries the name of the selector left unimplemented, as passed on by
  // OdcSubclassResponsible.
  send_error(self, odc_format("A subclass is responsible for implementing : %s",
                              text_or_empty(static_cast<const char *>(OdcArgToPtr(a1)))));
  return 0;
}

OdcReturnVal
obj_does_not_recognize(ODC_METHOD_PARAMS)
{
  // odc_not_recognized sends the unknown selector in a1. For class "Object" and selector "foo" the
  // text reads: Objects do not know how to "foo".
  send_error(self, odc_format("%ss do not know how to \"%s\" \n", class_name(self),
                              text_or_empty(static_cast<const char *>(OdcArgToPtr(a1)))));
  return 0;
}

OdcReturnVal
obj_not_implemented(ODC_METHOD_PARAMS)
{
  send_error(self, odc_format("%s is not implemented yet for class %s",
                              text_or_empty(static_cast<const char *>(OdcArgToPtr(a1))),
                              class_name(self)));
  return 0;
}

OdcReturnVal
obj_create_file(ODC_METHOD_PARAMS)
{
  const char *name = static_cast<const char *>(OdcArgToPtr(a1));
  // Mode "w+" creates the file or empties an existing one; a null name gives 0, like a failed
  // open.
  return OdcPtrToRet(name ? std::fopen(name, "w+") : nullptr);
}

OdcReturnVal
obj_open_file(ODC_METHOD_PARAMS)
{
  const char *name = static_cast<const char *>(OdcArgToPtr(a1));
  // Mode "r+" needs the file to exist and keeps its content.
  return OdcPtrToRet(name ? std::fopen(name, "r+") : nullptr);
}

OdcReturnVal
obj_close_file(ODC_METHOD_PARAMS)
{
  if (FILE *file = static_cast<FILE *>(OdcArgToPtr(a1)))
    std::fclose(file);
  return self;
}

OdcReturnVal
obj_write(ODC_METHOD_PARAMS)
{
  return 1;
}

OdcReturnVal
obj_write_to_file(ODC_METHOD_PARAMS)
{
  // Opening, writing and closing are separate messages to self, so a subclass usually supplies
  // just "writeTo". The FILE pointer travels between them as a plain argument, with 0 meaning the
  // open failed.
  OdcArg file = static_cast<OdcArg>(OdcSendMsg(self, "createFile", a1, 0, 0, 0, 0, 0));
  if (file) {
    OdcSendMsg(self, "writeTo", file, 0, 0, 0, 0, 0);
    OdcSendMsg(self, "closeFile", file, 0, 0, 0, 0, 0);
  } else {
    std::printf("Error opening and writing to file %s \n",
                text_or_empty(static_cast<const char *>(OdcArgToPtr(a1))));
  }
  return self;
}

// --- Methods of "Object Factory"; self is the handle of the class record that received the
// message, so the instance made is one of that class.

OdcReturnVal
fac_new(ODC_METHOD_PARAMS)
{
  // self names a class record here, so its instance address is itself the class to instantiate.
  return make_instance(static_cast<OdcClass>(OdcObjectInstance(self)));
}

// Shadows the "free" of "Object", which factories would otherwise inherit and which would hand a
// class record to utl_free.
OdcReturnVal
fac_free(ODC_METHOD_PARAMS)
{
  return 0;
}

OdcReturnVal
fac_read(ODC_METHOD_PARAMS)
{
  OdcObject obj = make_instance(static_cast<OdcClass>(OdcObjectInstance(self)));
  // a3 is an optional success flag; a caller that passes 0 gets just the handle.
  if (auto *ok = static_cast<OdcBool *>(OdcArgToPtr(a3)))
    *ok = 1;
  return obj;
}

OdcReturnVal
fac_read_from_file(ODC_METHOD_PARAMS)
{
  OdcArg file = static_cast<OdcArg>(OdcSendMsg(self, "openFile", a1, 0, 0, 0, 0, 0));
  if (!file) {
    std::printf("Cannot open and read from file %s \n",
                text_or_empty(static_cast<const char *>(OdcArgToPtr(a1))));
    return 0;
  }
  // The result is held back so that the file is closed before returning.
  OdcReturnVal result = OdcSendMsg(self, "readFrom", file, 0, 0, 0, 0, 0);
  OdcSendMsg(self, "closeFile", file, 0, 0, 0, 0, 0);
  return result;
}

// Entries bound to OdcSubclassResponsible make the selector known, so "respondsTo" answers 1 for
// them even where no subclass has implemented it.
const OdcSelEntry object_sels[] = {
    {"free", obj_free},
    {"duplicate", obj_duplicate},
    {"class", obj_class},
    {"name", obj_name},
    {"size", obj_size},
    {"isKindOf", obj_is_kind_of},
    {"isMemberOf", obj_is_member_of},
    {"respondsTo", obj_responds_to},
    {"hash", OdcSubclassResponsible},
    {"isEqual", OdcSubclassResponsible},
    {"compare", OdcSubclassResponsible},
    {"isSame", obj_is_same},
    {"notEqual", obj_not_equal},
    {"notSame", obj_not_same},
    {"error", obj_error},
    {"info", obj_info},
    {"subclassResponsibility", obj_subclass_responsibility},
    {"doesNotRecognize", obj_does_not_recognize},
    {"notImplemented", obj_not_implemented},
    {"createFile", obj_create_file},
    {"openFile", obj_open_file},
    {"closeFile", obj_close_file},
    {"write", obj_write},
    {"writeToFile", obj_write_to_file},
    {"writeTo", OdcSubclassResponsible},
};

// With offset 0, the message "&classPointer" yields the address of the instance itself.
const OdcInstItem object_items[] = {{"classPointer", 0}};

const OdcSelEntry factory_sels[] = {
    {"new", fac_new},
    {"free", fac_free},
    {"read", fac_read},
    {"readFromFile", fac_read_from_file},
    {"readFrom", OdcSubclassResponsible},
    {"createFile", obj_create_file},
    {"openFile", obj_open_file},
    {"closeFile", obj_close_file},
};

} // namespace

// "Object Factory" has no class; its superclass becomes "Object" on the first message.
constinit OdcClassRec OdcObjectFactoryRec = OdcClassRecord(nullptr,
                                                           nullptr,
                                                           "Object Factory",
                                                           sizeof(OdcObjectRec),
                                                           factory_sels,
                                                           std::size(factory_sels),
                                                           nullptr,
                                                           0);
// The factory comes first in the record, where an instance keeps its class, so a message to the
// class record is looked up in the factory.
constinit OdcClassRec OdcObjectClassRec = OdcClassRecord(&OdcObjectFactoryRec,
                                                         nullptr,
                                                         "Object",
                                                         sizeof(OdcObjectRec),
                                                         object_sels,
                                                         std::size(object_sels),
                                                         object_items,
                                                         std::size(object_items));
constinit const OdcClass OdcObjectClass = &OdcObjectClassRec;

void
OdcInitializeObject(void)
{
  // odc_start runs this before any message is looked up, so that factories also answer the
  // selectors of "Object". For example, "name" sent to the class "Object" finds obj_name and gives
  // "Object Factory".
  OdcObjectFactoryRec.superclass = &OdcObjectClassRec;
}

OdcReturnVal
OdcSubclassResponsible(ODC_METHOD_PARAMS)
{
  // msg is the selector that led here, so an unimplemented "hash" is reported under that name.
  OdcSendMsg(self, "subclassResponsibility", OdcPtrToArg(msg), 0, 0, 0, 0, 0);
  return 0;
}

char *
odc_format(const char *fmt, ...)
{
  va_list ap;
  va_start(ap, fmt);
  // The first pass only measures: "abc" gives 3, so 4 bytes are allocated with the terminator. The
  // argument list is used up by that pass and must be started again for the second.
  int n = std::vsnprintf(nullptr, 0, fmt, ap);
  va_end(ap);
  size_t size = static_cast<size_t>(n < 0 ? 0 : n) + 1;
  char *text = static_cast<char *>(utl_malloc(size));
  va_start(ap, fmt);
  std::vsnprintf(text, size, fmt, ap);
  va_end(ap);
  return text;
}

void
odc_report_and_end(const char *text)
{
  // A null text still prints the line break.
  utl_echo_printf("%s\n", text_or_empty(text));
  std::exit(EXIT_FAILURE);
}
