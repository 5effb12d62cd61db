/*
 * Checks the face and edge hash tables, which store an integer key under three or two ids and find
 * it again whatever order those ids come in. Each test builds its own tables, inserts and queries
 * through the public calls, and frees them at the end. Lookups and the limited retrieves are
 * checked against hand-worked answers, while a long random run is compared with a plain list that
 * imitates the tables. Faces come back with their ids ascending and edges as they were given, so
 * expected rows must be built differently for the two.
 */
#include "Msh3D/kelvo_hash.h"

#include "Utl/utl_mm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <random>
#include <vector>

namespace {

std::vector<int>
face_rows(TavoHashFaceTable t)
{
  // The caller owns the returned array and gives it back with utl_free. An empty table leaves rows
  // null and n at 0, which makes an empty vector and skips the free.
  int n = -1, *rows = nullptr;
  EXPECT_EQ(TavoHashFaceRetrieveAll(t, &n, &rows), n);
  // Four ints per face: the key, then its three ids.
  std::vector<int> out(rows, rows + 4 * n);
  if (rows)
    utl_free(rows);
  return out;
}

std::vector<int>
edge_rows(TavoHashEdgeTable t)
{
  int n = -1, *rows = nullptr;
  EXPECT_EQ(TavoHashEdgeRetrieveAll(t, &n, &rows), n);
  // Three ints per edge: the key, then its two ids.
  std::vector<int> out(rows, rows + 3 * n);
  if (rows)
    utl_free(rows);
  return out;
}

TEST(KelvoHash, FaceFoundInAnyVertexOrder)
{
  TavoHashFaceTable t = TavoNewHashFaceTable();
  const int f[3] = {5, 2, 9};
  EXPECT_EQ(TavoHashFaceInsert(t, 17, f), 1);
  // Must start ascending, because next_permutation stops after the last order. Starting from 5, 2,
  // 9 would visit four of the six orders and miss 2, 5, 9 and 2, 9, 5.
  int perm[3] = {2, 5, 9};
  do {
    EXPECT_EQ(TavoHashFaceSame(t, perm), 17);
  } while (std::next_permutation(perm, perm + 3));
  const int other[3] = {5, 2, 8};
  EXPECT_EQ(TavoHashFaceSame(t, other), -1);
  // The face went in as 5, 2, 9, so this row shows that the stored ids are sorted.
  EXPECT_EQ(face_rows(t), (std::vector<int>{17, 2, 5, 9}));
  TavoHashFaceFree(t);
}

TEST(KelvoHash, EdgeFoundInEitherOrderAndKeptAsGiven)
{
  TavoHashEdgeTable t = TavoNewHashEdgeTable();
  const int e[2] = {4, 7}, r[2] = {7, 4}, other[2] = {4, 8};
  EXPECT_EQ(TavoHashEdgeInsert(t, 3, e), 1);
  EXPECT_EQ(TavoHashEdgeSame(t, e), 3);
  EXPECT_EQ(TavoHashEdgeSame(t, r), 3);
  EXPECT_EQ(TavoHashEdgeSame(t, other), -1);
  EXPECT_EQ(edge_rows(t), (std::vector<int>{3, 4, 7}));
  TavoHashEdgeFree(t);
}

// Retrieve counts by the number of items carrying one face: keys newest first, and none at all
// once the cap is passed.
TEST(KelvoHash, FaceRetrieveCapsAtThree)
{
  for (int carriers = 0; carriers <= 5; carriers++) {
    TavoHashFaceTable t = TavoNewHashFaceTable();
    const int f[3] = {1, 2, 3}, g[3] = {0, 2, 4}; // g shares the chain (sum 6)
    TavoHashFaceInsert(t, 99, g);
    for (int i = 0; i < carriers; i++) {
      // Each carrier is inserted with its ids rotated, e.g. 2, 3, 1 for i = 1, so the count must
      // not depend on the order.
      const int rot[3] = {f[i % 3], f[(i + 1) % 3], f[(i + 2) % 3]};
      TavoHashFaceInsert(t, 10 + i, rot);
    }
    // The marker -7 is not a key in use, so it reveals whether an element was written. There is
    // room for two keys, and a count of 3 means more than two carriers.
    int key[2] = {-7, -7};
    int n = TavoHashFaceRetrieve(t, key, f);
    EXPECT_EQ(n, std::min(carriers, 3)) << carriers;
    if (carriers >= 1 && carriers <= 2) {
      // With two carriers the keys are 11, then 10; with one, key[1] keeps its marker.
      EXPECT_EQ(key[0], 10 + carriers - 1);
      EXPECT_EQ(key[1], carriers == 2 ? 10 : -7);
    } else {
      EXPECT_EQ(key[0], -7) << carriers;
      EXPECT_EQ(key[1], -7) << carriers;
    }
    TavoHashFaceFree(t);
  }
}

TEST(KelvoHash, EdgeRetrievesCapAtFourAndEleven)
{
  // Runs to 13 to pass both limits: 4 for the three-key call and 11 for the ten-key call.
  for (int carriers = 0; carriers <= 13; carriers++) {
    TavoHashEdgeTable t = TavoNewHashEdgeTable();
    const int e[2] = {6, 1}, r[2] = {1, 6}, g[2] = {3, 4}; // g shares the chain
    TavoHashEdgeInsert(t, 99, g);
    for (int i = 0; i < carriers; i++)
      TavoHashEdgeInsert(t, 10 + i, i % 2 ? e : r);
    int three[3] = {-7, -7, -7};
    int n3 = TavoHashThreeEdgeRetrieve(t, three, e);
    EXPECT_EQ(n3, std::min(carriers, 4)) << carriers;
    // Three carriers give 12, 11, 10. With four or more the array stays untouched, although the
    // count says 4.
    for (int i = 0; i < 3; i++)
      EXPECT_EQ(three[i], carriers <= 3 && i < carriers ? 10 + carriers - 1 - i : -7);

    int ten[10];
    std::fill(ten, ten + 10, -7);
    int n10 = TavoHashEdgeRetrieve(t, ten, r);
    EXPECT_EQ(n10, std::min(carriers, 11)) << carriers;
    // Unlike the three-key call, this one still fills its array past the limit: 13 carriers return
    // 11 and leave the ten newest keys, 22 down to 13.
    for (int i = 0; i < 10; i++)
      EXPECT_EQ(ten[i], i < carriers ? 10 + carriers - 1 - i : -7) << carriers;
    TavoHashEdgeFree(t);
  }
}

// Random inserts (with duplicates) and deletes against a model: retrieve-all lists chains 0 to
// 499, each newest first; cur_num counts insertions only.
TEST(KelvoHash, RetrieveAllFollowsChainOrder)
{
  // Edges use the first two ids. Deleted items stay in the list with live false, so later steps
  // can also try to delete something already gone.
  struct Item {
    int key, ids[3];
    bool live;
  };
  std::mt19937 rng(8);
  std::uniform_int_distribution<int> id(0, 400);
  // Taken before the tables exist, so the last check covers them as well as their entries.
  unsigned int base = get_alloc_cnt();
  TavoHashFaceTable ft = TavoNewHashFaceTable();
  TavoHashEdgeTable et = TavoNewHashEdgeTable();
  std::vector<Item> faces, edges; // in insertion order
  int inserts = 0;
  for (int step = 0; step < 3000; step++) {
    if (step % 7 == 6 && !faces.empty()) { // delete a random earlier item
      // The newest live copy with the same key and ids goes, if there is one.
      const Item &f = faces[rng() % faces.size()];
      auto fit = std::find_if(faces.rbegin(), faces.rend(), [&](const Item &x) {
        return x.live && x.key == f.key && std::equal(x.ids, x.ids + 3, f.ids);
      });
      // The model holds the ids sorted, so this rotation makes the delete match them in another
      // order.
      int given[3] = {f.ids[2], f.ids[0], f.ids[1]};
      EXPECT_EQ(TavoHashFaceDelete(ft, f.key, given), fit != faces.rend() ? 1 : 0);
      if (fit != faces.rend())
        fit->live = false;
      const Item &e = edges[rng() % edges.size()];
      // Matches both directions, since the table does too. The copy chosen matters: 4-7 and 7-4
      // under one key are the same edge but give different rows.
      auto eit = std::find_if(edges.rbegin(), edges.rend(), [&](const Item &x) {
        return x.live && x.key == e.key &&
               ((x.ids[0] == e.ids[0] && x.ids[1] == e.ids[1]) ||
                (x.ids[0] == e.ids[1] && x.ids[1] == e.ids[0]));
      });
      int rev[2] = {e.ids[1], e.ids[0]};
      EXPECT_EQ(TavoHashEdgeDelete(et, e.key, rev), eit != edges.rend() ? 1 : 0);
      if (eit != edges.rend())
        eit->live = false;
      continue;
    }
    Item f{static_cast<int>(rng() % 50), {id(rng), id(rng), id(rng)}, true};
    if (step % 5 == 0 && !faces.empty()) { // repeat an earlier face, often with its key
      const Item &old = faces[rng() % faces.size()];
      std::copy(old.ids, old.ids + 3, f.ids);
      if (rng() % 2)
        f.key = old.key;
    }
    // Insert returns the running total of insertions, which duplicates raise and deletions do not
    // lower.
    EXPECT_EQ(TavoHashFaceInsert(ft, f.key, f.ids), ++inserts);
    // Sorted only after the insert, so the table receives the ids unsorted while the model keeps
    // the form it should return.
    std::sort(f.ids, f.ids + 3);
    faces.push_back(f);
    Item e{f.key, {id(rng), id(rng), 0}, true};
    TavoHashEdgeInsert(et, e.key, e.ids);
    // Left unsorted, as the edge table returns ids in the order given.
    edges.push_back(e);
  }
  // Rows come chain by chain, newest first within a chain.
  auto chain_order = [](const std::vector<Item> &items, int n) {
    std::vector<const Item *> order;
    // Walking backwards puts the newest first, and the stable sort below keeps that order among
    // items of one chain; a plain sort could lose it.
    for (auto it = items.rbegin(); it != items.rend(); ++it)
      if (it->live)
        order.push_back(&*it);
    std::stable_sort(order.begin(), order.end(), [n](const Item *a, const Item *b) {
      return TavoHashChain(a->ids, n) < TavoHashChain(b->ids, n);
    });
    return order;
  };
  std::vector<int> want_f, want_e;
  for (const Item *it : chain_order(faces, 3))
    want_f.insert(want_f.end(), {it->key, it->ids[0], it->ids[1], it->ids[2]});
  for (const Item *it : chain_order(edges, 2))
    want_e.insert(want_e.end(), {it->key, it->ids[0], it->ids[1]});
  EXPECT_EQ(face_rows(ft), want_f);
  EXPECT_EQ(edge_rows(et), want_e);
  EXPECT_EQ(ft->cur_num, inserts);
  TavoHashFaceFree(ft);
  TavoHashEdgeFree(et);
  EXPECT_EQ(get_alloc_cnt(), base); // every entry went back
}

// The faces and edges of a mesh have ids close together; they must still spread over the chains
// rather than pile into a few (a chain by id sum holds every face of a given sum).
TEST(KelvoHash, NeighbouringIdsSpreadOverTheChains)
{
  std::vector<int> per_chain(TAVO_HASH_CHAINS, 0), per_edge_chain(TAVO_HASH_CHAINS, 0);
  // Averages four items per chain, so the limit of 16 below allows four times the mean.
  const int count = 4 * TAVO_HASH_CHAINS;
  for (int i = 0; i < count; i++) {
    // Each i gives a different face, e.g. 2, 4, 7 for i = 7, and g is the same face rotated.
    const int f[3] = {i / 3, i / 3 + 1 + i % 3, i / 3 + 5}, g[3] = {f[2], f[0], f[1]};
    int c = TavoHashChain(f, 3);
    // The range is asserted before c is used as an index.
    ASSERT_GE(c, 0);
    ASSERT_LT(c, TAVO_HASH_CHAINS);
    ASSERT_EQ(TavoHashChain(g, 3), c);
    per_chain[c]++;
    const int e[2] = {i / 2, i / 2 + 1 + i % 2}, r[2] = {e[1], e[0]};
    ASSERT_EQ(TavoHashChain(r, 2), TavoHashChain(e, 2));
    per_edge_chain[TavoHashChain(e, 2)]++;
  }
  EXPECT_LE(*std::max_element(per_chain.begin(), per_chain.end()), 16);
  EXPECT_LE(*std::max_element(per_edge_chain.begin(), per_edge_chain.end()), 16);
  // The ids sum to -1, and a negative sum has no chain.
  const int neg[3] = {-4, 1, 2};
  EXPECT_EQ(TavoHashChain(neg, 3), -1);
}

TEST(KelvoHash, NegativeSumsAreRefusedAndLargeIdsAreSafe)
{
  TavoHashFaceTable ft = TavoNewHashFaceTable();
  TavoHashEdgeTable et = TavoNewHashEdgeTable();
  // The sums are -2, 7 and 4294967301; the last does not fit in an int, so adding the ids in int
  // would overflow.
  const int neg[3] = {-5, 2, 1}, mixed[3] = {-1, 3, 5}, big[3] = {INT_MAX, INT_MAX, 7};
  const int eneg[2] = {-3, 1}, ebig[2] = {INT_MAX, INT_MAX};
  int key[2] = {-7, -7};
  EXPECT_EQ(TavoHashFaceInsert(ft, 1, neg), 0);
  EXPECT_EQ(TavoHashFaceSame(ft, neg), -1);
  EXPECT_EQ(TavoHashFaceRetrieve(ft, key, neg), 0);
  EXPECT_EQ(TavoHashFaceDelete(ft, 1, neg), 0);
  EXPECT_EQ(ft->cur_num, 0);
  EXPECT_EQ(TavoHashFaceInsert(ft, 2, mixed), 1); // a negative id with a non-negative sum
  EXPECT_EQ(TavoHashFaceSame(ft, mixed), 2);
  // Returns 2, not 3, because the refused insert was not counted.
  EXPECT_EQ(TavoHashFaceInsert(ft, 3, big), 2);
  EXPECT_EQ(TavoHashFaceSame(ft, big), 3);
  EXPECT_EQ(TavoHashEdgeInsert(et, 1, eneg), 0);
  EXPECT_EQ(TavoHashEdgeSame(et, eneg), -1);
  int three[3];
  EXPECT_EQ(TavoHashThreeEdgeRetrieve(et, three, eneg), 0);
  EXPECT_EQ(TavoHashEdgeInsert(et, 4, ebig), 1);
  EXPECT_EQ(TavoHashEdgeSame(et, ebig), 4);
  // Two accepted faces of four ints each.
  EXPECT_EQ(face_rows(ft).size(), 8u);
  TavoHashFaceFree(ft);
  TavoHashEdgeFree(et);
  TavoHashFaceFree(nullptr);
  TavoHashEdgeFree(nullptr);
}

TEST(KelvoHash, DeleteNeedsTheKeyAndEmptyRetrieveAllGivesNull)
{
  TavoHashFaceTable ft = TavoNewHashFaceTable();
  const int f[3] = {3, 1, 2};
  TavoHashFaceInsert(ft, 5, f);
  TavoHashFaceInsert(ft, 6, f);
  // The ids match but no entry has key 7, so nothing is removed.
  EXPECT_EQ(TavoHashFaceDelete(ft, 7, f), 0);
  EXPECT_EQ(TavoHashFaceDelete(ft, 5, f), 1);
  EXPECT_EQ(TavoHashFaceDelete(ft, 5, f), 0);
  // Removing key 5 leaves the other entry with the same ids in place.
  EXPECT_EQ(TavoHashFaceSame(ft, f), 6);
  EXPECT_EQ(TavoHashFaceDelete(ft, 6, f), 1);
  EXPECT_EQ(ft->cur_num, 2); // deletions do not lower it
  // Starts non-null, so the null check below proves that the call itself cleared the pointer.
  int n = -1, *rows = reinterpret_cast<int *>(&n);
  EXPECT_EQ(TavoHashFaceRetrieveAll(ft, &n, &rows), 0);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(rows, nullptr);
  TavoHashFaceFree(ft);

  TavoHashEdgeTable et = TavoNewHashEdgeTable();
  rows = reinterpret_cast<int *>(&n);
  EXPECT_EQ(TavoHashEdgeRetrieveAll(et, &n, &rows), 0);
  EXPECT_EQ(rows, nullptr);
  TavoHashEdgeFree(et);
}

} // namespace
