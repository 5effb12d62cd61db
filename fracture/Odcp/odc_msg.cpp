// Interned strings, class compilation and message sending of the object/message layer.

#include "Odcp/odc_int.h"

#include "Utl/utl_mm.h"

#include <cstring>

namespace {

OdcState &S = odc_state;

Node *
find_node(const char *s, size_t n, Signature sig)
{
  return odc_find_node(S.nodeTable, s, n, sig);
}

// Makes room in the scode-to-string table for the code about to be handed out.
void
reserve_scode()
{
  if (S.nextScode < S.maxScodes)
    return;
  OdcScode grown = S.maxScodes + kScodeGrowth;
  S.scodeToStringTable =
      static_cast<const char **>(utl_realloc(S.scodeToStringTable, grown * sizeof(const char *)));
  for (OdcScode i = S.maxScodes; i < grown; ++i)
    S.scodeToStringTable[i] = nullptr;
  S.maxScodes = grown;
}

// The scode of the n characters at s; a new string is interned when add is set, else 0.
OdcScode
intern(const char *s, size_t n, bool add)
{
  Signature sig = odc_signature(s, n);
  if (Node *node = find_node(s, n, sig))
    return node->scode;
  if (!add)
    return 0;
  char *copy = static_cast<char *>(OdcPermAlloc(static_cast<unsigned>(n + 1)));
  std::memcpy(copy, s, n);
  copy[n] = '\0';
  reserve_scode();
  Node *node = static_cast<Node *>(OdcPermAlloc(sizeof(Node)));
  node->sig = sig;
  node->scode = S.nextScode++;
  node->name = copy;
  node->next = S.nodeTable[odc_chain_of(sig)];
  S.nodeTable[odc_chain_of(sig)] = node;
  S.scodeToStringTable[node->scode] = copy;
  return node->scode;
}

void
ensure_initialized(OdcClass klass)
{
  if (klass && !klass->initialized)
    OdcInitializeClass(klass);
}

// Classes never change after their first use, so a filled slot stays right until another
// (class, scode) pair that maps to the same slot replaces it.
OdcMethod
cached_method(OdcClass klass, OdcScode scode)
{
  CacheEntry &slot = S.method_cache[odc_cache_slot(klass, scode)];
  if (slot.method && slot.klass == klass && slot.scode == scode)
    return slot.method;
  OdcMethod method = odc_find_method(klass, scode);
  if (method)
    slot = CacheEntry{klass, scode, method};
  return method;
}

const OdcInstItem *
find_item(OdcClass klass, OdcScode scode)
{
  for (OdcClass c = klass; c; c = c->superclass) {
    ensure_initialized(c);
    for (unsigned i = 0; i < c->num_inst_items; ++i)
      if (c->comp_inst_descr[i].scode == scode)
        return &c->comp_inst_descr[i].item;
  }
  return nullptr;
}

// "&a.b.c": the names go to the scratch list first, so that a reference that cannot be
// parsed is refused before any address is formed.
OdcReturnVal
resolve_reference(OdcObject target, void *instance, OdcClass start, const char *msg)
{
  S.chain_num = 0;
  S.ctarget = target;
  for (const char *p = msg + 1; *p;) {
    if (*p == '.') {
      ++p;
      continue;
    }
    const char *end = std::strchr(p, '.');
    size_t n = end ? size_t(end - p) : std::strlen(p);
    if (n >= kMaxRefName || S.chain_num == kMaxChain) {
      odc_not_recognized(target, msg);
      return 0;
    }
    S.chain_list[S.chain_num++] = intern(p, n, true);
    p += n;
  }
  if (S.chain_num == 0) {
    odc_not_recognized(target, msg);
    return 0;
  }
  char *base = static_cast<char *>(instance);
  OdcClass klass = start;
  char *address = nullptr;
  for (int i = 0; i < S.chain_num; ++i) {
    if (i > 0) {
      // The item reached so far holds the handle of the next object.
      OdcObject next;
      std::memcpy(&next, address, sizeof next);
      base = static_cast<char *>(OdcObjectInstance(next));
      if (!base)
        return 0;
      klass = odc_instance_class(base);
      if (!klass)
        return 0;
    }
    const OdcInstItem *item = find_item(klass, S.chain_list[i]);
    if (!item) {
      odc_not_recognized(S.ctarget, OdcScodeToString(S.chain_list[i]));
      return 0;
    }
    address = base + item->offset;
  }
  return OdcPtrToRet(address);
}

OdcReturnVal
dispatch(OdcObject target,
         OdcClass start,
         OdcMsg msg,
         OdcArg a1,
         OdcArg a2,
         OdcArg a3,
         OdcArg a4,
         OdcArg a5,
         OdcArg a6)
{
  // A string never interned is in no compiled table, so no search is needed.
  OdcScode scode = msg ? OdcFetchScode(msg) : 0;
  OdcMethod method = scode ? cached_method(start, scode) : nullptr;
  if (!method) {
    odc_not_recognized(target, msg);
    return 0;
  }
  return method(target, msg, a1, a2, a3, a4, a5, a6);
}

} // namespace

void
odc_start()
{
  if (S.started)
    return;
  S.started = true;
  OdcInitializeObject();
  OdcInitObjectTable();
}

OdcScode
OdcStringToScode(const char *name)
{
  return name ? intern(name, std::strlen(name), true) : 0;
}

OdcScode
OdcFetchScode(const char *name)
{
  return name ? intern(name, std::strlen(name), false) : 0;
}

OdcScode
OdcUniqueScode(void)
{
  reserve_scode();
  S.scodeToStringTable[S.nextScode] = nullptr;
  return S.nextScode++;
}

const char *
OdcScodeToString(OdcScode scode)
{
  return scode != 0 && scode < S.nextScode ? S.scodeToStringTable[scode] : nullptr;
}

OdcCompSelTable *
OdcCompileSelectorTable(const OdcSelEntry *table, unsigned size)
{
  if (size == 0)
    return nullptr;
  auto *comp = static_cast<OdcCompSelTable *>(OdcPermAlloc(size * sizeof(OdcCompSelTable)));
  for (unsigned i = 0; i < size; ++i)
    comp[i] = OdcCompSelTable{OdcStringToScode(table[i].selector), table[i].method};
  return comp;
}

OdcCompInstDescr *
OdcCompInstanceDesc(const OdcInstItem *items, unsigned size)
{
  if (size == 0)
    return nullptr;
  auto *comp = static_cast<OdcCompInstDescr *>(OdcPermAlloc(size * sizeof(OdcCompInstDescr)));
  for (unsigned i = 0; i < size; ++i)
    comp[i] = OdcCompInstDescr{OdcStringToScode(items[i].name), items[i]};
  return comp;
}

void
OdcInitializeClass(OdcClass klass)
{
  if (!klass || klass->initialized)
    return;
  // Marked first: a superclass walk that comes back here stops.
  klass->initialized = 1;
  klass->comp_sel_table = OdcCompileSelectorTable(klass->sel_table, klass->sel_length);
  klass->comp_inst_descr = OdcCompInstanceDesc(klass->inst_descr, klass->num_inst_items);
  ensure_initialized(klass->superclass);
}

OdcMethod
odc_find_method(OdcClass klass, OdcScode scode)
{
  for (OdcClass c = klass; c; c = c->superclass) {
    ensure_initialized(c);
    for (unsigned i = 0; i < c->sel_length; ++i)
      if (c->comp_sel_table[i].scode == scode)
        return c->comp_sel_table[i].method;
  }
  return nullptr;
}

void
odc_not_recognized(OdcObject target, const char *selector)
{
  void *instance = OdcObjectInstance(target);
  OdcClass klass = instance ? odc_instance_class(instance) : nullptr;
  if (!klass)
    return;
  OdcScode dnr = OdcFetchScode("doesNotRecognize");
  OdcMethod method = dnr ? cached_method(klass, dnr) : nullptr;
  if (method) {
    method(target, "doesNotRecognize", OdcPtrToArg(selector), 0, 0, 0, 0, 0);
    return;
  }
  // A chain that does not reach "Object": end the same way "doesNotRecognize" would.
  char *text = odc_format("%ss do not know how to \"%s\" \n", klass->name ? klass->name : "",
                          selector ? selector : "");
  odc_report_and_end(text);
}

OdcReturnVal
OdcSendMsg(
    OdcObject target, OdcMsg msg, OdcArg a1, OdcArg a2, OdcArg a3, OdcArg a4, OdcArg a5, OdcArg a6)
{
  odc_start();
  void *instance = OdcObjectInstance(target);
  if (!instance)
    return 0;
  OdcClass klass = odc_instance_class(instance);
  if (!klass)
    return 0;
  ensure_initialized(klass);
  if (msg && msg[0] == '&')
    return resolve_reference(target, instance, klass, msg);
  return dispatch(target, klass, msg, a1, a2, a3, a4, a5, a6);
}

OdcReturnVal
OdcSendSuper(OdcObject target,
             OdcClass klass,
             OdcMsg msg,
             OdcArg a1,
             OdcArg a2,
             OdcArg a3,
             OdcArg a4,
             OdcArg a5)
{
  odc_start();
  void *instance = OdcObjectInstance(target);
  if (!instance || !klass)
    return 0;
  OdcClass own = odc_instance_class(instance);
  if (!own)
    return 0;
  ensure_initialized(own);
  OdcClass super = klass->superclass;
  if (!super) {
    odc_not_recognized(target, msg);
    return 0;
  }
  ensure_initialized(super);
  if (msg && msg[0] == '&')
    return resolve_reference(target, instance, super, msg);
  return dispatch(target, super, msg, a1, a2, a3, a4, a5, 0);
}

namespace {

// The slot of a class or factory record, entered by an earlier factory message.
OdcObject
record_handle(OdcClass record)
{
  if (record->handle && OdcObjectInstance(record->handle) == record)
    return record->handle;
  OdcObject obj = 0;
  if (OdcGetObject(record, &obj))
    record->handle = obj;
  return obj;
}

OdcObject
enter_record(OdcClass record)
{
  record->handle = OdcAddToOTB(record);
  return record->handle;
}

} // namespace

OdcReturnVal
OdcSendFactoryMsg(
    OdcClass target, OdcMsg msg, OdcArg a1, OdcArg a2, OdcArg a3, OdcArg a4, OdcArg a5)
{
  odc_start();
  if (!target)
    return 0;
  OdcObject obj = record_handle(target);
  if (!obj) {
    obj = enter_record(target);
    for (OdcClass c = target->superclass; c && !record_handle(c); c = c->superclass)
      enter_record(c);
    OdcClass factory = target->klass;
    if (factory && !record_handle(factory))
      enter_record(factory);
    for (OdcClass c = factory ? factory->superclass : nullptr; c && !record_handle(c);
         c = c->superclass) {
      enter_record(c);
      if (!c->klass)
        break;
    }
  }
  // The instance of this handle is the class record, whose first word is its factory.
  return OdcSendMsg(obj, msg, a1, a2, a3, a4, a5, 0);
}
