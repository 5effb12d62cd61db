// Look-up tables of the finite-element assembly. The count-to-index map uses open addressing
// with linear probing; its slot array doubles when it is half full, so probes stay short.

#include "Gbl/gbl_fem_hash.h"

#include "Utl/utl_mm.h"

#include <cstdint>

// An empty slot is recognised by cnt alone; its index is meaningless and must not be returned as a
// result.
struct HashGlobalCntSlot {
  int cnt; ///< -1 for an empty slot
  int index;
};

// At least half of the slots stay empty, which is what lets a probe for an absent id come to an
// end.
struct HashGlobalCntRec {
  int cur_num;  ///< entries stored
  int capacity; ///< slots, a power of two
  HashGlobalCntSlot *slots;
};

namespace {

constexpr int first_capacity = 64;

// Masking with capacity - 1 equals a modulo only because capacity is a power of two. With 64
// slots, ids 1, 2 and 3 go to slots 49, 34 and 19. The multiplier is odd, so a run of up to
// capacity consecutive ids never shares a start slot.
unsigned
slot_of(int cnt, int capacity)
{
  // Knuth's multiplicative hash spreads consecutive ids over the table.
  return (static_cast<uint32_t>(cnt) * 2654435761u) & static_cast<uint32_t>(capacity - 1);
}

HashGlobalCntSlot *
new_slots(int capacity)
{
  auto *s =
      static_cast<HashGlobalCntSlot *>(utl_calloc(size_t(capacity), sizeof(HashGlobalCntSlot)));
  // Zero is a valid id, so zeroed memory would look like slots occupied by id 0; each slot has to
  // be marked empty explicitly.
  for (int i = 0; i < capacity; ++i)
    s[i].cnt = -1;
  return s;
}

// The slot holding cnt, or the empty slot where it belongs.
HashGlobalCntSlot *
find(const HashGlobalCntRec *t, int cnt)
{
  // cnt must be non-negative: -1 would match the empty marker, which is why the public functions
  // reject negative ids first. Entries are never removed from this table, so the first empty slot
  // proves that cnt is absent.
  unsigned i = slot_of(cnt, t->capacity);
  while (t->slots[i].cnt != -1 && t->slots[i].cnt != cnt)
    i = (i + 1) & unsigned(t->capacity - 1);
  return &t->slots[i];
}

// Every entry is placed afresh because its start slot depends on the capacity. The new capacity
// and slot array must both be in t before find is called, as find reads them from there. Slot
// pointers obtained earlier are invalid afterwards.
void
grow(HashGlobalCntRec *t)
{
  HashGlobalCntSlot *old = t->slots;
  const int old_capacity = t->capacity;
  t->capacity *= 2;
  t->slots = new_slots(t->capacity);
  for (int i = 0; i < old_capacity; ++i)
    if (old[i].cnt != -1)
      *find(t, old[i].cnt) = old[i];
  utl_free(old);
}

} // namespace

HashGlobalCntTable
NewHashGlobalCntTable(void)
{
  auto *t = static_cast<HashGlobalCntRec *>(utl_calloc(1, sizeof(HashGlobalCntRec)));
  t->capacity = first_capacity;
  t->slots = new_slots(t->capacity);
  return t;
}

int
HashGlobalCntInsert(HashGlobalCntTable tbl, int cnt, int index)
{
  if (!tbl || cnt < 0)
    return -1;
  HashGlobalCntSlot *s = find(tbl, cnt);
  // Testing for a duplicate before the load check means that repeated inserts of a known id never
  // enlarge the table.
  if (s->cnt == cnt)
    return s->index;
  // With 64 slots the 32nd entry still fits (64 > 64 is false), while the 33rd gives 66 > 64 and
  // doubles the table to 128 first.
  if (2 * (tbl->cur_num + 1) > tbl->capacity) {
    grow(tbl);
    // The earlier s points into the array that grow has just freed, so the slot must be looked up
    // again.
    s = find(tbl, cnt);
  }
  s->cnt = cnt;
  s->index = index;
  tbl->cur_num++;
  return index;
}

int
HashGlobalCntRetrieve(HashGlobalCntTable tbl, int cnt)
{
  if (!tbl || cnt < 0)
    return -1;
  const HashGlobalCntSlot *s = find(tbl, cnt);
  // find may return an empty slot, whose cnt of -1 can't equal the non-negative id sought here.
  return s->cnt == cnt ? s->index : -1;
}

void
HashGlobalCntFree(HashGlobalCntTable tbl)
{
  if (!tbl)
    return;
  utl_free(tbl->slots);
  utl_free(tbl);
}

// The other families are chained tables whose bucket array doubles whenever the entries
// outnumber the buckets, so chains stay about one entry long.

namespace {

// Only the low 32 bits are returned; bucket_of then masks off as many low bits as the table needs.
uint32_t
mix(uint64_t k)
{
  // The 64-bit finaliser of MurmurHash3: every key bit reaches every bucket bit.
  k ^= k >> 33;
  k *= 0xff51afd7ed558ccdull;
  k ^= k >> 33;
  k *= 0xc4ceb9fe1a85ec53ull;
  k ^= k >> 33;
  return static_cast<uint32_t>(k);
}

// Packs a into the high half and b into the low half, so distinct pairs give distinct keys: (1, 2)
// becomes 0x0000000100000002. Casting to uint32_t first keeps a negative value from sign-extending
// over the other half.
uint64_t
pair_key(int a, int b)
{
  return (uint64_t(uint32_t(a)) << 32) | uint32_t(b);
}

constexpr int first_buckets = 64;

// Entries come from slabs of the table, each slab one block of the program allocator twice
// the size of the one before, so that a table of n entries costs O(log n) blocks and its
// entries lie close together; the slabs go back when the table is freed.
struct Slab {
  // Links to the next older slab. Both used and cap count entries, not bytes.
  Slab *next;
  int used, cap;
};

// The entry type E must supply a next pointer and a hash() computed from its key fields. Entries
// never move once handed out, since growth replaces only the bucket array. Deletion lowers entries
// but not cur_num, so the two can differ.
template <class E> struct Chains {
  int cur_num;  ///< insertion count; the pointer and node families' next insertion index
  int entries;  ///< entries linked now
  int nbuckets; ///< a power of two
  E **table;
  Slab *slabs; ///< newest first
};

// The slab header size rounded up to a multiple of 16, so the entries behind it start at a 16-byte
// offset from the block.
constexpr size_t slab_head = (sizeof(Slab) + 15) & ~size_t(15);

// Hands out room for one entry without linking it; the caller fills in the key and then calls
// chains_link. Only the newest slab is ever drawn from, because a new one is added only when that
// one is full.
template <class E>
E *
chains_entry(Chains<E> *c)
{
  Slab *s = c->slabs;
  if (!s || s->used == s->cap) {
    // Capacities run 32, 64, 128 and so on up to 65536 entries; from there on each further slab
    // has that same size.
    const int cap = s ? (s->cap < (1 << 16) ? 2 * s->cap : s->cap) : 32;
    auto *n = static_cast<Slab *>(utl_calloc(1, slab_head + size_t(cap) * sizeof(E)));
    n->next = s;
    n->cap = cap;
    c->slabs = s = n;
  }
  return reinterpret_cast<E *>(reinterpret_cast<char *>(s) + slab_head) + s->used++;
}

// Sets only the buckets; the counters and the slab list rely on the record having been allocated
// zeroed, as new_table does.
template <class E>
void
chains_init(Chains<E> *c)
{
  c->nbuckets = first_buckets;
  c->table = static_cast<E **>(utl_calloc(size_t(first_buckets), sizeof(E *)));
}

template <class E>
E **
bucket_of(const Chains<E> *c, uint32_t h)
{
  return &c->table[h & uint32_t(c->nbuckets - 1)];
}

// The key fields must be set before this call, because hash() reads them to choose the bucket. It
// does not look for duplicates; callers run chains_find first.
template <class E>
void
chains_link(Chains<E> *c, E *e)
{
  // 64 buckets take 64 entries; linking the 65th doubles them to 128 before the new entry goes in.
  if (c->entries + 1 > c->nbuckets) {
    const int old_n = c->nbuckets;
    E **old = c->table;
    c->nbuckets *= 2;
    c->table = static_cast<E **>(utl_calloc(size_t(c->nbuckets), sizeof(E *)));
    for (int b = 0; b < old_n; ++b)
      for (E *x = old[b], *nx = nullptr; x; x = nx) {
        // Relinking overwrites x->next, so the rest of the old chain has to be remembered first.
        nx = x->next;
        E **head = bucket_of(c, x->hash());
        x->next = *head;
        *head = x;
      }
    utl_free(old);
  }
  // Computed after any growth, since both the bucket array and the mask may have changed.
  E **head = bucket_of(c, e->hash());
  e->next = *head;
  *head = e;
  c->entries++;
}

// h must be the value that hash() gives for the wanted key, or the wrong chain is searched.
// Different keys can share a bucket, so match has to compare the full key.
template <class E, class Match>
E *
chains_find(const Chains<E> *c, uint32_t h, Match match)
{
  for (E *e = *bucket_of(c, h); e; e = e->next)
    if (match(*e))
      return e;
  return nullptr;
}

// Freeing whole slabs also releases entries that were unlinked earlier. What the entries point to
// is left alone.
template <class E>
void
chains_free(Chains<E> *c)
{
  for (Slab *s = c->slabs, *ns = nullptr; s; s = ns) {
    ns = s->next;
    utl_free(s);
  }
  utl_free(c->table);
}

// T must be a record with a Chains member named c; the zeroed allocation gives chains_init its
// empty counters.
template <class T>
T *
new_table(void)
{
  auto *t = static_cast<T *>(utl_calloc(1, sizeof(T)));
  chains_init(&t->c);
  return t;
}

template <class T>
void
free_table(T *t)
{
  if (!t)
    return;
  chains_free(&t->c);
  utl_free(t);
}

// The table keeps ptr as given and never frees what it points to. int_num is the insertion index
// returned to the caller.
struct PtrEntry {
  int cnt;
  char *ptr;
  int int_num;
  PtrEntry *next;
  uint32_t hash() const
  {
    return mix(uint32_t(cnt));
  }
};

struct NodeEntry {
  int msh, num, int_num;
  NodeEntry *next;
  uint32_t hash() const
  {
    return mix(pair_key(msh, num));
  }
};

// nd0 and nd1 are held in ascending order, as mid_key arranges, so that either order of the end
// nodes finds the same entry. The mesh number is multiplied before being mixed in, so its bits
// spread across the whole pair key.
struct MidNodeEntry {
  int msh, nd0, nd1, num;
  MidNodeEntry *next;
  uint32_t hash() const
  {
    return mix(pair_key(nd0, nd1) ^ (uint64_t(uint32_t(msh)) * 0x9e3779b97f4a7c15ull));
  }
};

struct EdgeVtsEntry {
  int vt0, vt1;
  char *et;
  EdgeVtsEntry *next;
  uint32_t hash() const
  {
    return mix(pair_key(vt0, vt1));
  }
};

// The result depends on the order of the ids, so callers must sort vts first. Starting from nvt
// makes the vertex count part of the hash.
uint32_t
face_hash(int nvt, const int *vts)
{
  uint64_t h = uint64_t(nvt);
  for (int i = 0; i < nvt; ++i)
    h = h * 0x100000001b3ull + uint32_t(vts[i]);
  return mix(h);
}

// Only the first nvt elements of vts are meaningful; for a triangle the fourth is neither hashed
// nor compared.
struct FaceVtsEntry {
  int nvt;
  int vts[4];
  char *ft;
  FaceVtsEntry *next;
  uint32_t hash() const
  {
    return face_hash(nvt, vts);
  }
};

struct CntEntry {
  int cnt, index;
  CntEntry *next;
  uint32_t hash() const
  {
    return mix(uint32_t(cnt));
  }
};

// The public HashIDEntry has no hash() member, so the hash of an id is supplied here for insertion
// and rehashing alike.
struct IDEntryHash {
  static uint32_t of(int id)
  {
    return mix(uint32_t(id));
  }
};

// Puts the smaller value first, so (7, 3) and (3, 7) both become (3, 7) and yield one key.
void
order_pair(int *a, int *b)
{
  if (*a > *b) {
    const int t = *a;
    *a = *b;
    *b = t;
  }
}

// Compares instead of subtracting, as a difference of two ints could overflow.
int
CompareKey(const void *a, const void *b)
{
  const int x = *static_cast<const int *>(a), y = *static_cast<const int *>(b);
  return x < y ? -1 : (x > y ? 1 : 0);
}

// For example, {5, 2, 9, 1} becomes {2, 5, 9, 1}, stays so for 9, and ends as {1, 2, 5, 9}.
void
sort_vts(int nvt, int *vts)
{
  // At most four ids: insertion sort by CompareKey.
  for (int i = 1; i < nvt; ++i)
    for (int j = i; j > 0 && CompareKey(&vts[j - 1], &vts[j]) > 0; --j) {
      const int t = vts[j];
      vts[j] = vts[j - 1];
      vts[j - 1] = t;
    }
}

// Comparing position by position amounts to comparing sets only because both lists are sorted.
bool
SameVts(const FaceVtsEntry &e, int nvt, const int *vts)
{
  if (e.nvt != nvt)
    return false;
  for (int i = 0; i < nvt; ++i)
    if (e.vts[i] != vts[i])
      return false;
  return true;
}

} // namespace

// Each family wraps its chains in a record of its own, so the handles are distinct types and can't
// be interchanged. The member must be called c for new_table and free_table.
struct HashPtrRec {
  Chains<PtrEntry> c;
};
struct HashNodeRec {
  Chains<NodeEntry> c;
};
struct HashMidNodeRec {
  Chains<MidNodeEntry> c;
};
struct HashEdgeVtsRec {
  Chains<EdgeVtsEntry> c;
};
struct HashFaceVtsRec {
  Chains<FaceVtsEntry> c;
};
struct HashFaceParentRec {
  Chains<CntEntry> c;
};

// Mirrors the counters and buckets of Chains but has no slabs: each entry is a separate
// allocation.
struct HashIDRec {
  int cur_num;
  int entries;
  int nbuckets;
  HashIDEntry **table;
};

// ---- pointer family

HashPtrTable
NewHashPtrTable(void)
{
  return new_table<HashPtrRec>();
}

int
HashPtrInsert(HashPtrTable tbl, int cnt, char *ptr)
{
  if (!tbl || cnt < 0)
    return -1;
  const uint32_t h = mix(uint32_t(cnt));
  // Unlike the other families, a duplicate is reported as -1 and the stored pointer is not
  // returned.
  if (chains_find(&tbl->c, h, [cnt](const PtrEntry &e) { return e.cnt == cnt; }))
    return -1;
  auto *e = chains_entry(&tbl->c);
  e->cnt = cnt;
  e->ptr = ptr;
  // Deletion does not lower cur_num, so indices are not reused: insert ids 10 and 20, delete 10,
  // and inserting 30 yields 2.
  e->int_num = tbl->c.cur_num++;
  chains_link(&tbl->c, e);
  return e->int_num;
}

char *
HashPtrRetrieve(HashPtrTable tbl, int cnt)
{
  if (!tbl || cnt < 0)
    return nullptr;
  const PtrEntry *e =
      chains_find(&tbl->c, mix(uint32_t(cnt)), [cnt](const PtrEntry &x) { return x.cnt == cnt; });
  // A stored null pointer gives the same result as an absent id.
  return e ? e->ptr : nullptr;
}

int
HashPtrDelete(HashPtrTable tbl, int cnt)
{
  if (!tbl || cnt < 0)
    return 0;
  // Walking the address of each link lets the first entry of a bucket be removed in the same way
  // as a later one.
  for (PtrEntry **link = bucket_of(&tbl->c, mix(uint32_t(cnt))); *link; link = &(*link)->next)
    if ((*link)->cnt == cnt) {
      // The entry's room stays in its slab until the table is freed.
      *link = (*link)->next;
      // Keeps the growth test in chains_link tied to the entries still linked.
      tbl->c.entries--;
      return 1;
    }
  return 0;
}

void
HashPtrFree(HashPtrTable tbl)
{
  free_table(tbl);
}

// ---- node family

HashNodeTable
NewHashNodeTable(void)
{
  return new_table<HashNodeRec>();
}

int
HashNodeInsert(HashNodeTable tbl, int msh, int num)
{
  if (!tbl || msh < 0 || num < 0)
    return -1;
  const uint32_t h = mix(pair_key(msh, num));
  // Repeats get their first index back: (0, 5) gives 0, (0, 7) gives 1, and (0, 5) again gives 0.
  if (const NodeEntry *e = chains_find(
          &tbl->c, h, [msh, num](const NodeEntry &x) { return x.msh == msh && x.num == num; }))
    return e->int_num;
  auto *e = chains_entry(&tbl->c);
  e->msh = msh;
  e->num = num;
  e->int_num = tbl->c.cur_num++;
  chains_link(&tbl->c, e);
  return e->int_num;
}

int
HashNodeRetrieve(HashNodeTable tbl, int msh, int num)
{
  if (!tbl || msh < 0 || num < 0)
    return -1;
  const NodeEntry *e =
      chains_find(&tbl->c, mix(pair_key(msh, num)),
                  [msh, num](const NodeEntry &x) { return x.msh == msh && x.num == num; });
  return e ? e->int_num : -1;
}

void
HashNodeFree(HashNodeTable tbl)
{
  free_table(tbl);
}

// ---- mid-node family

HashMidNodeTable
NewHashMidNodeTable(void)
{
  return new_table<HashMidNodeRec>();
}

namespace {
// Builds the key in the one form used by both insertion and look-up: mesh 2 with nodes 9 and 4 is
// held as nd0 = 4, nd1 = 9.
MidNodeEntry
mid_key(int msh, int nd0, int nd1)
{
  order_pair(&nd0, &nd1);
  MidNodeEntry k{};
  k.msh = msh;
  k.nd0 = nd0;
  k.nd1 = nd1;
  return k;
}
} // namespace

int
HashMidNodeInsert(HashMidNodeTable tbl, int msh, int nd0, int nd1, int num)
{
  if (!tbl || msh < 0 || nd0 < 0 || nd1 < 0)
    return -1;
  const MidNodeEntry k = mid_key(msh, nd0, nd1);
  if (const MidNodeEntry *e = chains_find(&tbl->c, k.hash(), [&k](const MidNodeEntry &x) {
        return x.msh == k.msh && x.nd0 == k.nd0 && x.nd1 == k.nd1;
      }))
    return e->num;
  auto *e = chains_entry(&tbl->c);
  *e = k;
  // The key copied in above carries num 0, so the value has to be set after the copy.
  e->num = num;
  tbl->c.cur_num++;
  chains_link(&tbl->c, e);
  return num;
}

int
HashMidNodeRetrieve(HashMidNodeTable tbl, int msh, int nd0, int nd1)
{
  if (!tbl || msh < 0 || nd0 < 0 || nd1 < 0)
    return -1;
  const MidNodeEntry k = mid_key(msh, nd0, nd1);
  const MidNodeEntry *e = chains_find(&tbl->c, k.hash(), [&k](const MidNodeEntry &x) {
    return x.msh == k.msh && x.nd0 == k.nd0 && x.nd1 == k.nd1;
  });
  // num is not checked on insertion, so a stored -1 can't be told from an absent key.
  return e ? e->num : -1;
}

void
HashMidNodeFree(HashMidNodeTable tbl)
{
  free_table(tbl);
}

// ---- edge-vertex family

HashEdgeVtsTable
NewHashEdgeVtsTable(void)
{
  return new_table<HashEdgeVtsRec>();
}

char *
HashEdgeVtsInsert(HashEdgeVtsTable tbl, int vt0, int vt1, char *et)
{
  if (!tbl || vt0 < 0 || vt1 < 0)
    return nullptr;
  // Orders the local copies before hashing; the caller's arguments are unaffected, unlike the
  // array passed to the face functions.
  order_pair(&vt0, &vt1);
  const uint32_t h = mix(pair_key(vt0, vt1));
  if (const EdgeVtsEntry *e = chains_find(
          &tbl->c, h, [vt0, vt1](const EdgeVtsEntry &x) { return x.vt0 == vt0 && x.vt1 == vt1; }))
    return e->et;
  auto *e = chains_entry(&tbl->c);
  e->vt0 = vt0;
  e->vt1 = vt1;
  e->et = et;
  tbl->c.cur_num++;
  chains_link(&tbl->c, e);
  return et;
}

char *
HashEdgeVtsRetrieve(HashEdgeVtsTable tbl, int vt0, int vt1)
{
  if (!tbl || vt0 < 0 || vt1 < 0)
    return nullptr;
  order_pair(&vt0, &vt1);
  const EdgeVtsEntry *e =
      chains_find(&tbl->c, mix(pair_key(vt0, vt1)),
                  [vt0, vt1](const EdgeVtsEntry &x) { return x.vt0 == vt0 && x.vt1 == vt1; });
  return e ? e->et : nullptr;
}

void
HashEdgeVtsFree(HashEdgeVtsTable tbl)
{
  free_table(tbl);
}

// ---- face-vertex family

HashFaceVtsTable
NewHashFaceVtsTable(void)
{
  return new_table<HashFaceVtsRec>();
}

char *
HashFaceVtsInsert(HashFaceVtsTable tbl, int nvt, int *vts, char *ft)
{
  // The upper limit of 4 matches the size of FaceVtsEntry::vts, into which the ids are copied.
  if (!tbl || !vts || nvt < 3 || nvt > 4)
    return nullptr;
  sort_vts(nvt, vts);
  // After sorting, the smallest id comes first, so this one test covers them all. The caller's
  // array has been reordered even when the face is rejected.
  if (vts[0] < 0)
    return nullptr;
  if (const FaceVtsEntry *e =
          chains_find(&tbl->c, face_hash(nvt, vts),
                      [nvt, vts](const FaceVtsEntry &x) { return SameVts(x, nvt, vts); }))
    return e->ft;
  auto *e = chains_entry(&tbl->c);
  e->nvt = nvt;
  for (int i = 0; i < nvt; ++i)
    e->vts[i] = vts[i];
  e->ft = ft;
  tbl->c.cur_num++;
  chains_link(&tbl->c, e);
  return ft;
}

char *
HashFaceVtsRetrieve(HashFaceVtsTable tbl, int nvt, int *vts)
{
  if (!tbl || !vts || nvt < 3 || nvt > 4)
    return nullptr;
  // No test for negative ids is needed: insertion refuses them, so such a set matches nothing and
  // gives null.
  sort_vts(nvt, vts);
  const FaceVtsEntry *e =
      chains_find(&tbl->c, face_hash(nvt, vts),
                  [nvt, vts](const FaceVtsEntry &x) { return SameVts(x, nvt, vts); });
  return e ? e->ft : nullptr;
}

void
HashFaceVtsFree(HashFaceVtsTable tbl)
{
  free_table(tbl);
}

// ---- face-parent family

HashFaceParentTable
NewHashFaceParentTable(void)
{
  return new_table<HashFaceParentRec>();
}

int
HashFaceParentInsert(HashFaceParentTable tbl, int cnt, int index)
{
  if (!tbl || cnt < 0)
    return -1;
  const uint32_t h = mix(uint32_t(cnt));
  // The first index stored for a parent wins; a later, different index for the same cnt is
  // ignored.
  if (const CntEntry *e =
          chains_find(&tbl->c, h, [cnt](const CntEntry &x) { return x.cnt == cnt; }))
    return e->index;
  auto *e = chains_entry(&tbl->c);
  e->cnt = cnt;
  e->index = index;
  tbl->c.cur_num++;
  chains_link(&tbl->c, e);
  return index;
}

int
HashFaceParentRetrieve(HashFaceParentTable tbl, int cnt)
{
  if (!tbl || cnt < 0)
    return -1;
  const CntEntry *e =
      chains_find(&tbl->c, mix(uint32_t(cnt)), [cnt](const CntEntry &x) { return x.cnt == cnt; });
  return e ? e->index : -1;
}

void
HashFaceParentFree(HashFaceParentTable tbl)
{
  free_table(tbl);
}

// ---- id family (its entry type is public, so it keeps its own bucket array)

HashIDTable
NewHashIDTable(void)
{
  auto *t = static_cast<HashIDRec *>(utl_calloc(1, sizeof(HashIDRec)));
  t->nbuckets = first_buckets;
  t->table = static_cast<HashIDEntry **>(utl_calloc(size_t(first_buckets), sizeof(HashIDEntry *)));
  return t;
}

int
HashIDInsert(HashIDTable tbl, int id)
{
  if (!tbl || id < 0)
    return -1;
  const uint32_t mask = uint32_t(tbl->nbuckets - 1);
  for (HashIDEntry *e = tbl->table[IDEntryHash::of(id) & mask]; e; e = e->next)
    if (e->id == id)
      return id;
  // Same growth rule as chains_link: the 65th id doubles 64 buckets to 128. Existing entries are
  // relinked, not copied.
  if (tbl->entries + 1 > tbl->nbuckets) {
    const int old_n = tbl->nbuckets;
    HashIDEntry **old = tbl->table;
    tbl->nbuckets *= 2;
    tbl->table =
        static_cast<HashIDEntry **>(utl_calloc(size_t(tbl->nbuckets), sizeof(HashIDEntry *)));
    const uint32_t m2 = uint32_t(tbl->nbuckets - 1);
    for (int b = 0; b < old_n; ++b)
      for (HashIDEntry *x = old[b], *nx = nullptr; x; x = nx) {
        nx = x->next;
        HashIDEntry **head = &tbl->table[IDEntryHash::of(x->id) & m2];
        x->next = *head;
        *head = x;
      }
    utl_free(old);
  }
  auto *e = static_cast<HashIDEntry *>(utl_calloc(1, sizeof(HashIDEntry)));
  e->id = id;
  // The mask taken at the top may be out of date after growth, so it is worked out again from
  // nbuckets.
  HashIDEntry **head = &tbl->table[IDEntryHash::of(id) & uint32_t(tbl->nbuckets - 1)];
  e->next = *head;
  *head = e;
  tbl->entries++;
  tbl->cur_num++;
  return id;
}

// Entries come in bucket order, which is neither insertion order nor ascending. When 0 is
// returned, *entry and *bucket are left untouched.
int
HashIDFirst(HashIDTable tbl, HashIDEntry **entry, int *bucket)
{
  if (!tbl || !entry || !bucket)
    return 0;
  for (int b = 0; b < tbl->nbuckets; ++b)
    if (tbl->table[b]) {
      *entry = tbl->table[b];
      *bucket = b;
      return 1;
    }
  return 0;
}

// *bucket must be the bucket that holds *entry, as set by the previous call, because the search
// resumes just after it. At the end both stay on the last entry, so a further call returns 0
// again.
int
HashIDNext(HashIDTable tbl, HashIDEntry **entry, int *bucket)
{
  if (!tbl || !entry || !*entry || !bucket || *bucket < 0 || *bucket >= tbl->nbuckets)
    return 0;
  if ((*entry)->next) {
    *entry = (*entry)->next;
    return 1;
  }
  for (int b = *bucket + 1; b < tbl->nbuckets; ++b)
    if (tbl->table[b]) {
      *entry = tbl->table[b];
      *bucket = b;
      return 1;
    }
  return 0;
}

void
HashIDFree(HashIDTable tbl)
{
  if (!tbl)
    return;
  for (int b = 0; b < tbl->nbuckets; ++b)
    for (HashIDEntry *x = tbl->table[b], *nx = nullptr; x; x = nx) {
      // The link must be read before its entry is freed.
      nx = x->next;
      utl_free(x);
    }
  utl_free(tbl->table);
  utl_free(tbl);
}
