#ifndef ODC_INT_H
#define ODC_INT_H

// Shared by the files of the object/message layer and its tests only.

#include "Odcp/odc_object.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

struct OdcCompSelTable {
  OdcScode scode;
  OdcMethod method;
};

struct OdcCompInstDescr {
  OdcScode scode;
  OdcInstItem item;
};

/// A slot of the object table; the address while in use, the next free slot (0 ends the
/// chain) while free.
struct OdcOTBEntry {
  union {
    void *object;
    OdcObject next_free;
  };
  OdcBool free;
};

struct CacheEntry {
  OdcClass klass;
  OdcScode scode;
  OdcMethod method;
};

/// Signature of an interned string: h = h * 27 + c over its signed char values, in unsigned
/// 32-bit arithmetic (so the wrap-around is defined).
typedef uint32_t Signature;

/// Entry of an intern chain.
struct Node {
  Node *next;
  Signature sig;
  OdcScode scode;
  const char *name; ///< the permanent copy
};

inline constexpr OdcObject kOtbGrowth = 500; // first size and growth step of the table
inline constexpr unsigned kCacheSize = 256;
inline constexpr unsigned kNodeChains = 1024;
inline constexpr unsigned kScodeGrowth = 600;
inline constexpr size_t kPermChunk = 8180;
inline constexpr int kMaxChain = 50;      // names in one instance reference
inline constexpr size_t kMaxRefName = 80; // a name is shorter than this

struct OdcState {
  bool started = false;
  OdcOTBEntry *objTable = nullptr;
  OdcObject alloc_OTB = 0;
  OdcObject first_free_slot = 0;
  CacheEntry method_cache[kCacheSize] = {};
  Node *nodeTable[kNodeChains] = {};
  const char **scodeToStringTable = nullptr;
  OdcScode maxScodes = 0;
  OdcScode nextScode = 1;
  char *neverFreeTable = nullptr;
  size_t neverFreeTableSize = 0;
  OdcScode chain_list[kMaxChain] = {};
  int chain_num = 0;
  OdcObject ctarget = 0;
};

extern OdcState odc_state;

/// First use of the process: the method cache, the root classes and the object table.
void odc_start();

inline Signature
odc_signature(const char *s, size_t n)
{
  Signature h = 0;
  for (size_t i = 0; i < n; ++i)
    h = h * 27u + static_cast<Signature>(static_cast<int32_t>(static_cast<signed char>(s[i])));
  return h;
}
/// Intern chain of a signature: its unsigned 32-bit value modulo 1024.
inline unsigned
odc_chain_of(Signature sig)
{
  return sig % kNodeChains;
}
/// The node of the n characters at s (signature sig) in a table of kNodeChains chains; null
/// when the string is not in it. The search of every table of interned strings.
inline Node *
odc_find_node(Node *const *chains, const char *s, size_t n, Signature sig)
{
  for (Node *node = chains[odc_chain_of(sig)]; node; node = node->next)
    if (node->sig == sig && std::strncmp(node->name, s, n) == 0 && node->name[n] == '\0')
      return node;
  return nullptr;
}
/// Cache slot of a class and a selector: (record address + scode) modulo 256.
inline unsigned
odc_cache_slot(OdcClass klass, OdcScode scode)
{
  return static_cast<unsigned>((reinterpret_cast<uintptr_t>(klass) + scode) % kCacheSize);
}

/// The class of an instance (its first word).
OdcClass odc_instance_class(const void *instance);
/// The method of scode in klass or its superclasses, without the cache; null when none.
OdcMethod odc_find_method(OdcClass klass, OdcScode scode);
/// Sends "doesNotRecognize" with selector to target; when its class chain cannot answer even
/// that, reports the text of "doesNotRecognize" and ends the process.
void odc_not_recognized(OdcObject target, const char *selector);
/// Reports text and a line break by the echo rule and ends the process with status 1.
[[noreturn]] void odc_report_and_end(const char *text);
/// The formatted text in a block of the program allocator (the caller frees it).
char *odc_format(const char *fmt, ...) __attribute__((format(printf, 1, 2)));

#endif
