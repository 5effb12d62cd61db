// The attribute string-code table: the interning rule of the object layer's selector table
// (the same signature, chains and search) on a table of its own in C library storage.

#include "Odcp/hash.h"

#include "Odcp/odc_int.h"

#include <cstdlib>
#include <cstring>

namespace {

struct ScodeTable {
  Node *nodeTable[kNodeChains];
  Scode nextScode;
  String *scodeToStringTable;
  unsigned maxScodes;
  char nullString[5];
  char *neverFreeTable;
  size_t neverFreeTableSize;
};

constinit ScodeTable T = {{}, 1, nullptr, 0, {'N', 'U', 'L', 'L', '\0'}, nullptr, 0};

// A request larger than a block gets a block of its own size; the rest of the old block is
// abandoned.
void *
PermAlloc(size_t length)
{
  const size_t need = (length + 7) & ~size_t(7);
  if (!T.neverFreeTable || T.neverFreeTableSize < need) {
    const size_t chunk = need > kPermChunk ? need : kPermChunk;
    T.neverFreeTable = static_cast<char *>(std::malloc(chunk));
    if (!T.neverFreeTable)
      std::abort();
    T.neverFreeTableSize = chunk;
  }
  char *p = T.neverFreeTable;
  T.neverFreeTable += need;
  T.neverFreeTableSize -= need;
  return p;
}

void
AllocMoreScodeToStringTable()
{
  const unsigned grown = T.maxScodes + kScodeGrowth;
  auto *table = static_cast<String *>(std::realloc(T.scodeToStringTable, grown * sizeof(String)));
  if (!table)
    std::abort();
  for (unsigned i = T.maxScodes; i < grown; ++i)
    table[i] = nullptr;
  T.scodeToStringTable = table;
  T.maxScodes = grown;
}

void
ByteCopy(const char *src, char *dst, unsigned len)
{
  OdcByteCopy(src, dst, len);
}

Scode
next_code(String text)
{
  if (T.nextScode >= T.maxScodes)
    AllocMoreScodeToStringTable();
  T.scodeToStringTable[T.nextScode] = text;
  return T.nextScode++;
}

} // namespace

Scode
StringToScode(const char *name)
{
  if (!name)
    return 0;
  const size_t n = std::strlen(name);
  const Signature sig = odc_signature(name, n);
  if (const Node *node = odc_find_node(T.nodeTable, name, n, sig))
    return node->scode;
  auto *node = static_cast<Node *>(PermAlloc(sizeof(Node)));
  char *copy = static_cast<char *>(PermAlloc(n + 1));
  ByteCopy(name, copy, static_cast<unsigned>(n + 1));
  node->sig = sig;
  node->name = copy;
  node->scode = next_code(copy);
  node->next = T.nodeTable[odc_chain_of(sig)];
  T.nodeTable[odc_chain_of(sig)] = node;
  return node->scode;
}

Scode
FetchScode(const char *name)
{
  if (!name)
    return 0;
  const size_t n = std::strlen(name);
  const Node *node = odc_find_node(T.nodeTable, name, n, odc_signature(name, n));
  return node ? node->scode : 0;
}

Scode
UniqueScode(void)
{
  return next_code(nullptr);
}

String
ScodeToString(Scode scode)
{
  if (scode == 0)
    return T.nullString;
  return scode < T.nextScode ? T.scodeToStringTable[scode] : nullptr;
}
