// Face and edge hash tables of the tetrahedral mesher: insertion, look-up and removal of the
// client items that carry a triangle or an edge given by node ids.
#include "Msh3D/kelvo_hash.h"

#include "Utl/utl_mm.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

namespace {

// Chain of a set of ids (two or three, sorted ascending), or -1 when their sum is negative. The
// sum is taken wide so that large ids cannot overflow it. The ids are mixed by multiplication
// with odd 64-bit constants and the chain is taken from the top bits of the product, which
// depend on every bit of every id.
int
chain_of(const int *ids, int n)
{
  long long sum = 0;
  for (int i = 0; i < n; i++)
    sum += ids[i];
  if (sum < 0)
    return -1;
  std::uint64_t h = 0;
  for (int i = 0; i < n; i++)
    h = (h ^ static_cast<std::uint32_t>(ids[i])) * 0x9E3779B97F4A7C15ull;
  h ^= h >> 29;
  h *= 0xBF58476D1CE4E5B9ull;
  static_assert((TAVO_HASH_CHAINS & (TAVO_HASH_CHAINS - 1)) == 0, "chains: a power of two");
  constexpr int kShift = 64 - std::countr_zero(static_cast<unsigned>(TAVO_HASH_CHAINS));
  return static_cast<int>(h >> kShift);
}

// The chain of an edge: its ids taken in ascending order, so that both orders meet.
int
edge_chain(const int array[2])
{
  int sorted[2] = {array[0] < array[1] ? array[0] : array[1],
                   array[0] < array[1] ? array[1] : array[0]};
  return chain_of(sorted, 2);
}

// The sorted copy of a face's ids and its chain.
int
face_key(const int array[3], int sorted[3])
{
  // Three compare-exchanges sort three ids: the same ascending order a general sort gives.
  int a = array[0], b = array[1], c = array[2], t;
  if (b < a) {
    t = a;
    a = b;
    b = t;
  }
  if (c < b) {
    t = b;
    b = c;
    c = t;
  }
  if (b < a) {
    t = a;
    a = b;
    b = t;
  }
  sorted[0] = a;
  sorted[1] = b;
  sorted[2] = c;
  return chain_of(sorted, 3);
}

bool
same_face(const TavoHashFaceRec *e, const int sorted[3])
{
  return e->key_array[0] == sorted[0] && e->key_array[1] == sorted[1] &&
         e->key_array[2] == sorted[2];
}

bool
same_edge(const TavoHashEdgeRec *e, const int array[2])
{
  return (e->key_array[0] == array[0] && e->key_array[1] == array[1]) ||
         (e->key_array[0] == array[1] && e->key_array[1] == array[0]);
}

// Keys of the entries matching an edge, walking its chain; stops at cap + 1 matches. The keys
// (at most cap) go to found; returns the number of matches seen.
int
edge_matches(TavoHashEdgeTable table, const int array[2], int cap, int *found)
{
  int chain = edge_chain(array);
  if (chain < 0)
    return 0;
  int n = 0;
  for (TavoHashEdge e = table->table[chain]; e; e = e->next) {
    if (!same_edge(e, array))
      continue;
    if (n == cap)
      return n + 1;
    found[n++] = e->key;
  }
  return n;
}

} // namespace

int
TavoHashChain(const int *ids, int n)
{
  if (n == 2)
    return edge_chain(ids);
  int sorted[3];
  return n == 3 ? face_key(ids, sorted) : -1;
}

// ---- Faces ----

TavoHashFaceTable
TavoNewHashFaceTable(void)
{
  return static_cast<TavoHashFaceTable>(utl_calloc(1, sizeof(TavoHashFaceTableRec)));
}

int
TavoHashFaceInsert(TavoHashFaceTable table, int key, const int array[3])
{
  int sorted[3];
  int chain = face_key(array, sorted);
  if (chain < 0)
    return 0;
  auto *e = static_cast<TavoHashFace>(utl_calloc(1, sizeof(TavoHashFaceRec)));
  e->key = key;
  for (int i = 0; i < 3; i++)
    e->key_array[i] = sorted[i];
  e->next = table->table[chain];
  table->table[chain] = e;
  return ++table->cur_num;
}

int
TavoHashFaceSame(TavoHashFaceTable table, const int array[3])
{
  int sorted[3];
  int chain = face_key(array, sorted);
  if (chain < 0)
    return -1;
  for (TavoHashFace e = table->table[chain]; e; e = e->next) {
    if (same_face(e, sorted))
      return e->key;
  }
  return -1;
}

int
TavoHashFaceRetrieve(TavoHashFaceTable table, int key[2], const int array[3])
{
  int sorted[3];
  int chain = face_key(array, sorted);
  if (chain < 0)
    return 0;
  int found[2], n = 0;
  for (TavoHashFace e = table->table[chain]; e; e = e->next) {
    if (!same_face(e, sorted))
      continue;
    if (n == 2)
      return 3;
    found[n++] = e->key;
  }
  for (int i = 0; i < n; i++)
    key[i] = found[i];
  return n;
}

int
TavoHashFaceRetrieveAll(TavoHashFaceTable table, int *num_retrieved, int **retrieved)
{
  // One walk of the chains, whose entries lie scattered: the rows gathered in order, then copied.
  std::vector<int> found;
  for (int c = 0; c < TAVO_HASH_CHAINS; c++)
    for (TavoHashFace e = table->table[c]; e; e = e->next)
      found.insert(found.end(), {e->key, e->key_array[0], e->key_array[1], e->key_array[2]});
  const int n = static_cast<int>(found.size() / 4);
  *num_retrieved = n;
  if (n == 0) {
    *retrieved = nullptr;
    return 0;
  }
  int *rows = static_cast<int *>(utl_calloc(found.size(), sizeof(int)));
  std::copy(found.begin(), found.end(), rows);
  *retrieved = rows;
  return n;
}

int
TavoHashFaceDelete(TavoHashFaceTable table, int key, const int array[3])
{
  int sorted[3];
  int chain = face_key(array, sorted);
  if (chain < 0)
    return 0;
  for (TavoHashFace *link = &table->table[chain]; *link; link = &(*link)->next) {
    TavoHashFace e = *link;
    if (e->key == key && same_face(e, sorted)) {
      *link = e->next;
      utl_free(e);
      return 1;
    }
  }
  return 0;
}

void
TavoHashFaceFree(TavoHashFaceTable table)
{
  if (!table)
    return;
  for (int c = 0; c < TAVO_HASH_CHAINS; c++) {
    TavoHashFace e = table->table[c];
    while (e) {
      TavoHashFace next = e->next;
      utl_free(e);
      e = next;
    }
  }
  utl_free(table);
}

// ---- Edges ----

TavoHashEdgeTable
TavoNewHashEdgeTable(void)
{
  return static_cast<TavoHashEdgeTable>(utl_calloc(1, sizeof(TavoHashEdgeTableRec)));
}

int
TavoHashEdgeInsert(TavoHashEdgeTable table, int key, const int array[2])
{
  int chain = edge_chain(array);
  if (chain < 0)
    return 0;
  auto *e = static_cast<TavoHashEdge>(utl_calloc(1, sizeof(TavoHashEdgeRec)));
  e->key = key;
  e->key_array[0] = array[0];
  e->key_array[1] = array[1];
  e->next = table->table[chain];
  table->table[chain] = e;
  return ++table->cur_num;
}

int
TavoHashEdgeSame(TavoHashEdgeTable table, const int array[2])
{
  int key;
  return edge_matches(table, array, 1, &key) > 0 ? key : -1;
}

int
TavoHashThreeEdgeRetrieve(TavoHashEdgeTable table, int key[3], const int array[2])
{
  int found[3];
  int n = edge_matches(table, array, 3, found);
  if (n > 3)
    return 4;
  for (int i = 0; i < n; i++)
    key[i] = found[i];
  return n;
}

int
TavoHashEdgeRetrieve(TavoHashEdgeTable table, int key[10], const int array[2])
{
  int found[10];
  int n = edge_matches(table, array, 10, found);
  for (int i = 0; i < n && i < 10; i++)
    key[i] = found[i];
  return n;
}

int
TavoHashEdgeRetrieveAll(TavoHashEdgeTable table, int *num_retrieved, int **retrieved)
{
  // As for the faces: one walk.
  std::vector<int> found;
  for (int c = 0; c < TAVO_HASH_CHAINS; c++)
    for (TavoHashEdge e = table->table[c]; e; e = e->next)
      found.insert(found.end(), {e->key, e->key_array[0], e->key_array[1]});
  const int n = static_cast<int>(found.size() / 3);
  *num_retrieved = n;
  if (n == 0) {
    *retrieved = nullptr;
    return 0;
  }
  int *rows = static_cast<int *>(utl_calloc(found.size(), sizeof(int)));
  std::copy(found.begin(), found.end(), rows);
  *retrieved = rows;
  return n;
}

int
TavoHashEdgeDelete(TavoHashEdgeTable table, int key, const int array[2])
{
  int chain = edge_chain(array);
  if (chain < 0)
    return 0;
  for (TavoHashEdge *link = &table->table[chain]; *link; link = &(*link)->next) {
    TavoHashEdge e = *link;
    if (e->key == key && same_edge(e, array)) {
      *link = e->next;
      utl_free(e);
      return 1;
    }
  }
  return 0;
}

void
TavoHashEdgeFree(TavoHashEdgeTable table)
{
  if (!table)
    return;
  for (int c = 0; c < TAVO_HASH_CHAINS; c++) {
    TavoHashEdge e = table->table[c];
    while (e) {
      TavoHashEdge next = e->next;
      utl_free(e);
      e = next;
    }
  }
  utl_free(table);
}
