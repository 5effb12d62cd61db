// The root crack class "Crack": its factory, the crack table entry, the name and type, and the
// crack part of the model-file record.
#include "CrkObj/crk_crack.h"

#include "CrkObj/crk_int.h"
#include "Gas/gas_crk.h"
#include "Red/red_defs.h"
#include "Sas/sas_fraccode.h"

#include <cstddef>
#include <cstring>
#include <iterator>

namespace {

CrackRec *
rec(OdcObject obj)
{
  return static_cast<CrackRec *>(OdcObjectInstance(obj));
}

// A name the ASCII form can carry: one token without white space.
bool
one_token(const char *name)
{
  // An empty name would make the reader's %s skip the line end and take the next token in the file
  // as the name.
  if (!*name)
    return false;
  for (const char *c = name; *c; c++)
    if (*c == ' ' || *c == '\t' || *c == '\n' || *c == '\r' || *c == '\v' || *c == '\f')
      return false;
  return true;
}

// a1 is the crack type and a2 a pointer to the name. The instance is tested before gas_AddCRK so
// that a failed allocation never enters the crack table.
OdcReturnVal
New(ODC_METHOD_PARAMS)
{
  const OdcObject obj = OdcSendSuper(self, &CrackFactoryRec, "new", 0, 0, 0, 0, 0);
  CrackRec *r = rec(obj);
  if (!r)
    return 0;
  const auto type = static_cast<gasCrkType>(a1);
  gas_AddCRK(type, obj);
  r->crack.my_type = type;
  // A null name leaves the field as the superclass made it. A longer one is cut to 79 characters,
  // and the terminator is set by hand because strncpy adds none when it fills its count.
  if (const char *name = static_cast<const char *>(OdcArgToPtr(a2))) {
    std::strncpy(r->crack.name, name, kCrkNameRoom - 1);
    r->crack.name[kCrkNameRoom - 1] = '\0';
  }
  return obj;
}

// a1 is the file, a2 the ASCII flag and a3 the address of the ok flag. The fields must be read in
// the order Write puts them: the superclass part, the type, then the name.
OdcReturnVal
Read(ODC_METHOD_PARAMS)
{
  auto *ok = static_cast<OdcBool *>(OdcArgToPtr(a3));
  const OdcObject obj = OdcSendSuper(self, &CrackFactoryRec, "read", a1, a2, a3, 0, 0);
  if (!ok || !*ok)
    return obj;
  CrackRec *r = rec(obj);
  CrkIo io =
      crk_io_open(static_cast<FILE *>(OdcArgToPtr(a1)), static_cast<int>(a2), "Crack.Read", true);
  int type = 0;
  bool good = crk_get_int(&io, &type);
  // The range is checked on the plain int, before it is cast to gasCrkType and stored.
  if (good && (type < gasShellCrack || type > gasSymCrack))
    good = crk_io_refuse(&io, "crack type out of range");
  if (good && io.ascii) {
    // The buffer holds 80 characters and a NUL, one more than a name may have, so an overlong
    // token is noticed instead of being cut: 79 characters pass, 80 or more are refused.
    char buf[kCrkNameRoom + 1] = {};
    if (std::fscanf(io.fp, "%80s", buf) != 1) {
      good = false;
      std::printf("ioFSCANF1 macro failed in %s().\n", io.routine);
    } else if (std::strlen(buf) >= kCrkNameRoom) {
      good = crk_io_refuse(&io, "crack name of 80 or more characters");
    } else {
      // The NUL is not copied, so the name ends correctly only because the rest of the field is
      // already zero.
      std::memcpy(r->crack.name, buf, std::strlen(buf));
    }
  } else if (good) {
    int len = 0;
    good = crk_get_int(&io, &len);
    // The length comes from the file and must be bounded before fread uses it as a byte count into
    // the fixed field. Zero is valid and leaves the name empty.
    if (good && (len < 0 || len >= kCrkNameRoom))
      good = crk_io_refuse(&io, "crack name of 80 or more characters");
    if (good && len > 0 && std::fread(r->crack.name, 1, len, io.fp) != static_cast<size_t>(len)) {
      good = false;
      std::printf("ioREAD macro failed in %s().\n", io.routine);
    }
  }
  if (!good) {
    // Not in the crack table yet: only the instance goes.
    OdcFreeObject(obj);
    *ok = 0;
    return 0;
  }
  r->crack.my_type = static_cast<gasCrkType>(type);
  *ok = 1;
  return obj;
}

OdcReturnVal
Free(ODC_METHOD_PARAMS)
{
  // The links and the table entry are both found by the object's handle, so they have to go before
  // the superclass releases the instance.
  RemoveFSlinks(self);
  gas_RemoveCRK(self);
  return OdcSendSuper(self, &CrackClassRec, "free", 0, 0, 0, 0, 0);
}

OdcReturnVal
Write(ODC_METHOD_PARAMS)
{
  if (!OdcSendSuper(self, &CrackClassRec, "write", a1, a2, 0, 0, 0))
    return 0;
  CrackRec *r = rec(self);
  CrkIo io =
      crk_io_open(static_cast<FILE *>(OdcArgToPtr(a1)), static_cast<int>(a2), "Crack.Write", false);
  const char *name = r->crack.name;
  if (!crk_put_int(&io, r->crack.my_type))
    return 0;
  if (io.ascii) {
    // A name the reader would split or skip cannot be stored in this form.
    if (!one_token(name))
      return crk_io_refuse(&io, "crack name empty or with white space");
    if (std::fprintf(io.fp, "%s\n", name) < 0) {
      std::printf("ioFPRINTF1 macro failed in %s().\n", io.routine);
      return 0;
    }
    return 1;
  }
  // The binary form stores the length and then the bytes without a NUL, so it can carry names the
  // ASCII form refuses: "edge 1" is written as 6 and six bytes.
  const int len = static_cast<int>(std::strlen(name));
  if (!crk_put_int(&io, len))
    return 0;
  if (len > 0 && std::fwrite(name, 1, len, io.fp) != static_cast<size_t>(len)) {
    std::printf("ioWRITE macro failed in %s().\n", io.routine);
    return 0;
  }
  return 1;
}

const OdcSelEntry crack_sels[] = {
    {"free", Free},
    {"write", Write},
    {"nameOf", NameOf},
    {"typeOf", TypeOf},
};
// The offsets follow the record by themselves, but the 80 in the item text is written out and must
// be kept in step with kCrkNameRoom.
const OdcInstItem crack_items[] = {
    {"name[80]", static_cast<int>(offsetof(CrackRec, crack.name))},
    {"my_type", static_cast<int>(offsetof(CrackRec, crack.my_type))},
};
const OdcSelEntry crack_factory_sels[] = {
    {"new", New},
    {"read", Read},
};

} // namespace

OdcReturnVal
NameOf(ODC_METHOD_PARAMS)
{
  CrackRec *r = rec(self);
  return r ? OdcPtrToRet(r->crack.name) : 0;
}

OdcReturnVal
TypeOf(ODC_METHOD_PARAMS)
{
  CrackRec *r = rec(self);
  return r ? static_cast<OdcReturnVal>(r->crack.my_type) : 0;
}

CrackPart *
CrackData(OdcObject obj)
{
  CrackRec *r = rec(obj);
  return r ? &r->crack : nullptr;
}

void
RemoveFSlinks(OdcObject obj)
{
  // Returns before the push, so redPushModel and redPopModel stay paired on every path.
  if (red_i_emptydb())
    return;
  redPushModel();
  red_setmodel(GEO_MODEL);
  Model *m = nullptr;
  red_getcurrmodel(&m);
  if (m && red_model_level(m) == GEO_MODEL) {
    OdcObject crk = 0;
    if (Face *first = m->mf_ptr) {
      // The face list is walked as a ring that ends on returning to its first member; the null
      // test also ends an open list. The edges below are walked the same way.
      Face *f = first;
      do {
        if (sas_GetCrkGeoFace(f, &crk) && crk == obj)
          sas_RemoveCrkGeoFace(f);
        f = f->f_next;
      } while (f && f != first);
    }
    if (Edge *first = m->me_ptr) {
      Edge *e = first;
      do {
        if (sas_GetCrkGeoEdge(e, &crk) && crk == obj)
          sas_RemoveCrkGeoEdge(e);
        e = e->e_next;
      } while (e && e != first);
    }
  }
  redPopModel();
}

ODC_DEFINE_CLASS(Crack,
                 "Crack",
                 OdcObject,
                 sizeof(CrackRec),
                 crack_sels,
                 std::size(crack_sels),
                 crack_items,
                 std::size(crack_items),
                 crack_factory_sels,
                 std::size(crack_factory_sels));
