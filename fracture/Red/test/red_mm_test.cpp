// Descriptor pools: ids in packets, highest first, last freed first out.

#include "Red/red_int.h"
#include "Red/test/red_test_util.h"

#include <vector>

namespace {

using RedMm = RedTest;

int
id_of(char *d)
{
  return red_get_mark(d, MODEL); // every descriptor starts with its id
}

TEST_F(RedMm, PacketsIssueIdsFromTheirHighestDown)
{
  for (int k = 0; k < RED_NUM_KINDS; k++) {
    const Desc_type kind = static_cast<Desc_type>(k);
    const int per = red_pkt_alloc[k];
    EXPECT_EQ(id_of(red_desc_alloc(kind)), per) << k;
    for (int i = 1; i < per; i++)
      red_desc_alloc(kind);
    EXPECT_EQ(id_of(red_desc_alloc(kind)), 2 * per) << k; // a second packet
    EXPECT_EQ(red_st.list[k].cur_cnt, 2 * per);
  }
}

TEST_F(RedMm, FreedIdsComeBackLastFreedFirst)
{
  char *by_id[21] = {};
  for (int i = 0; i < 20; i++) {
    char *f = red_desc_alloc(FACE);
    by_id[id_of(f)] = f;
  }
  red_desc_free(FACE, by_id[7]);
  red_desc_free(FACE, by_id[3]);
  EXPECT_LT(id_of(by_id[7]), 0);
  EXPECT_EQ(red_get_address(7, FACE), nullptr);
  EXPECT_EQ(id_of(red_desc_alloc(FACE)), 3);
  EXPECT_EQ(id_of(red_desc_alloc(FACE)), 7);
  EXPECT_EQ(red_get_address(7, FACE), by_id[7]);
  EXPECT_EQ(red_st.list[FACE].cur_cnt, 20);
}

TEST_F(RedMm, FreedDescriptorsAreZeroedAndUnreachable)
{
  Edge *e = reinterpret_cast<Edge *>(red_desc_alloc(EDGE));
  e->e_next = e;
  e->a_ptr = reinterpret_cast<Attr_ptr>(e);
  const int id = e->cnt;
  EXPECT_EQ(red_get_address(id, EDGE), reinterpret_cast<char *>(e));
  red_desc_free(EDGE, reinterpret_cast<char *>(e));
  EXPECT_EQ(e->cnt, -id);
  EXPECT_EQ(e->a_ptr, nullptr);
  EXPECT_EQ(red_get_address(id, EDGE), nullptr);
  // A second free of the same descriptor must not put it on the free list twice.
  red_desc_free(EDGE, reinterpret_cast<char *>(e));
  char *a = red_desc_alloc(EDGE);
  char *b = red_desc_alloc(EDGE);
  EXPECT_NE(a, b);
  EXPECT_EQ(reinterpret_cast<Edge *>(a)->e_next, nullptr); // handed out zeroed
}

TEST_F(RedMm, LookupsRefuseWhatIsNotADescriptor)
{
  char *m = red_desc_alloc(MODEL);
  EXPECT_EQ(red_get_mark(m, static_cast<Desc_type>(11)), 0);
  EXPECT_EQ(red_get_mark(m, static_cast<Desc_type>(-1)), 0);
  EXPECT_EQ(red_get_mark(nullptr, MODEL), 0);
  EXPECT_EQ(red_get_address(0, MODEL), nullptr);
  EXPECT_EQ(red_get_address(6, MODEL), nullptr); // beyond the ids issued
  EXPECT_EQ(red_get_address(4, MODEL), nullptr); // issued to the pool, not handed out
  EXPECT_EQ(red_get_address(5, static_cast<Desc_type>(12)), nullptr);
}

TEST_F(RedMm, DeleteStartsAgainWithFreshPools)
{
  for (int i = 0; i < 6; i++)
    red_desc_alloc(MODEL);
  red_mm_delete();
  EXPECT_EQ(red_st.list, nullptr);
  EXPECT_EQ(red_get_address(5, MODEL), nullptr);
  EXPECT_EQ(id_of(red_desc_alloc(MODEL)), 5);
}

TEST_F(RedMm, TrimReleasesOnlyWhollyFreeTailPacketsAboveTheKeptCount)
{
  const int per = red_pkt_alloc[EDGE];
  red_desc_alloc(EDGE);
  const int kept = red_pool_count(EDGE);
  std::vector<char *> more;
  for (int i = 0; i < 2 * per; i++)
    more.push_back(red_desc_alloc(EDGE));
  ASSERT_EQ(red_pool_count(EDGE), 3 * per);
  // A descriptor in use holds its packet, and every packet before it.
  red_pool_trim(EDGE, kept);
  EXPECT_EQ(red_pool_count(EDGE), 3 * per);
  for (char *d : more)
    red_desc_free(EDGE, d);
  red_pool_trim(EDGE, kept);
  EXPECT_EQ(red_pool_count(EDGE), kept);
  EXPECT_EQ(red_get_address(kept + 1, EDGE), nullptr);
  // The free list holds the first packet's free ids only: they come out again, then a new
  // packet.
  for (int i = 1; i < per; i++)
    EXPECT_LE(id_of(red_desc_alloc(EDGE)), per);
  EXPECT_EQ(id_of(red_desc_alloc(EDGE)), 2 * per);
  // The first packet always stays.
  red_desc_free(MODEL, red_desc_alloc(MODEL));
  red_pool_trim(MODEL, 0);
  EXPECT_EQ(red_pool_count(MODEL), red_pkt_alloc[MODEL]);
}

TEST_F(RedMm, CountsMatchAfterMakeAndKillCycles)
{
  red_test_model(GEO_MODEL);
  for (int cycle = 0; cycle < 3; cycle++) {
    char *v[60];
    for (char *&x : v)
      x = red_make(VERTEX);
    for (int i = 0; i < 60; i += 2)
      red_kill(VERTEX, v[i]);
    for (int i = 1; i < 60; i += 2)
      red_kill(VERTEX, v[i]);
  }
  EXPECT_EQ(red_st.list[VERTEX].cur_cnt, 100); // two packets, reused every cycle
  int used = 0;
  for (int id = 1; id <= 100; id++)
    used += red_get_address(id, VERTEX) != nullptr;
  EXPECT_EQ(used, 0);
  Model *m;
  red_getcurrmodel(&m);
  EXPECT_EQ(m->mv_ptr, nullptr);
}

} // namespace
