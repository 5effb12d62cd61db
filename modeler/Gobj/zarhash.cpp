// The name table of a model: item names hashed to their object handles in blocks of its own.
#include "Gobj/zarhash.h"

#include "Utl/utl_mm.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

constexpr unsigned kBuckets = 1024;
constexpr unsigned kBlock = 8180;

// h = h * 27 + c over the bytes as signed characters, wrapping in 32 bits, as the
// attribute string-code table computes it.
ZarSignature
signature(const char *name, size_t n)
{
  uint32_t h = 0;
  for (size_t i = 0; i < n; ++i)
    h = h * 27u + static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(name[i])));
  return static_cast<int32_t>(h);
}

unsigned
bucket_of(ZarSignature sig)
{
  return static_cast<unsigned>(sig) & (kBuckets - 1);
}

// Blocks carry a leading link word to the block taken before; a request larger than a block
// gets a block of its own size, and the rest of the old block is abandoned.
char *
PermAlloc(ZarHashTbl tbl, unsigned length)
{
  const size_t need = (size_t(length) + 7) & ~size_t(7);
  if (!tbl->neverFreeTable || tbl->neverFreeTableSize < need) {
    const size_t usable = need > kBlock ? need : kBlock;
    auto *block = static_cast<char *>(std::malloc(sizeof(char *) + usable));
    if (!block)
      std::abort();
    std::memcpy(block, &tbl->tableList, sizeof(char *));
    tbl->tableList = block;
    tbl->neverFreeTable = block + sizeof(char *);
    tbl->neverFreeTableSize = static_cast<unsigned>(usable);
  }
  char *p = tbl->neverFreeTable;
  tbl->neverFreeTable += need;
  tbl->neverFreeTableSize -= static_cast<unsigned>(need);
  return p;
}

void
ByteCopy(const char *src, char *dst, unsigned len)
{
  std::memcpy(dst, src, len);
}

ZarNode
find(ZarHashTbl tbl, const char *name, size_t n, ZarSignature sig)
{
  for (ZarNode node = tbl->nodeTable[bucket_of(sig)]; node; node = node->next)
    if (node->sig == sig && std::memcmp(node->name, name, n + 1) == 0)
      return node;
  return nullptr;
}

} // namespace

ZarHashTbl
NewHashTbl(void)
{
  auto tbl = static_cast<ZarHashTbl>(utl_malloc(sizeof(_ZarHashTable)));
  tbl->nodeTable = static_cast<ZarNode *>(utl_calloc(kBuckets, sizeof(ZarNode)));
  tbl->tableList = nullptr;
  tbl->neverFreeTable = nullptr;
  tbl->neverFreeTableSize = 0;
  return tbl;
}

void
HashObject(ZarHashTbl tbl, const char *name, int object)
{
  if (!tbl || !name)
    return;
  const size_t n = std::strlen(name);
  const ZarSignature sig = signature(name, n);
  if (ZarNode node = find(tbl, name, n, sig)) {
    node->object = object;
    return;
  }
  auto node = reinterpret_cast<ZarNode>(PermAlloc(tbl, sizeof(_ZarNodeRec)));
  node->name = PermAlloc(tbl, static_cast<unsigned>(n + 1));
  ByteCopy(name, node->name, static_cast<unsigned>(n + 1));
  node->sig = sig;
  node->object = object;
  node->next = tbl->nodeTable[bucket_of(sig)];
  tbl->nodeTable[bucket_of(sig)] = node;
}

int
FetchObject(ZarHashTbl tbl, const char *name)
{
  if (!tbl || !name)
    return 0;
  const size_t n = std::strlen(name);
  const ZarNode node = find(tbl, name, n, signature(name, n));
  return node ? node->object : 0;
}

void
PermFree(ZarHashTbl tbl)
{
  char *block = tbl->tableList;
  while (block) {
    char *older;
    std::memcpy(&older, block, sizeof(char *));
    std::free(block);
    block = older;
  }
  tbl->tableList = nullptr;
  tbl->neverFreeTable = nullptr;
  tbl->neverFreeTableSize = 0;
  for (unsigned b = 0; b < kBuckets; ++b)
    tbl->nodeTable[b] = nullptr;
}

void
FreeHashTbl(ZarHashTbl tbl)
{
  if (!tbl)
    return;
  PermFree(tbl);
  utl_free(tbl->nodeTable);
  utl_free(tbl);
}
