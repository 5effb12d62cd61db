// Descriptor pools: packets of descriptors with ids, a last-in first-out free list threaded
// through the free descriptors, and an id table per kind.

#include "Red/red_defs.h"
#include "Red/red_int.h"
#include "Utl/utl_mm.h"

#include <bit>
#include <cstddef>
#include <cstdlib>
#include <cstring>

// A null list means the pools are not set up; red_desc_alloc then calls red_mm_init on first use.
RedState red_st = {};

namespace {

// The free list lives in the field after the id of every descriptor kind.
constexpr size_t kLinkOffset = offsetof(Pkt_item, nxt_item);
// A free descriptor keeps the link to the next free one in its own first field after the id,
// whatever that field means when live. The checks hold all kinds to one offset, so item_link and
// set_item_link can serve them all.
static_assert(offsetof(model_desc, m_next) == kLinkOffset);
static_assert(offsetof(region_desc, rm_ptr) == kLinkOffset);
static_assert(offsetof(shell_desc, sr_ptr) == kLinkOffset);
static_assert(offsetof(face_desc, f_next) == kLinkOffset);
static_assert(offsetof(loop_desc, l_next) == kLinkOffset);
static_assert(offsetof(edge_desc, e_next) == kLinkOffset);
static_assert(offsetof(vertex_desc, v_next) == kLinkOffset);
static_assert(offsetof(faceuse_desc, fus_ptr) == kLinkOffset);
static_assert(offsetof(loopuse_desc, lufu_ptr) == kLinkOffset);
static_assert(offsetof(edgeuse_desc, euvu_ptr) == kLinkOffset);
static_assert(offsetof(vertexuse_desc, vu_next) == kLinkOffset);

// Indexed by descriptor kind, so the order of the sizes must follow the values of Desc_type.
constexpr int kItemSize[RED_NUM_KINDS] = {
    sizeof(model_desc),   sizeof(region_desc),  sizeof(shell_desc),    sizeof(face_desc),
    sizeof(loop_desc),    sizeof(edge_desc),    sizeof(vertex_desc),   sizeof(faceuse_desc),
    sizeof(loopuse_desc), sizeof(edgeuse_desc), sizeof(vertexuse_desc)};

// Descriptors follow the packet header at a pointer-aligned offset.
constexpr size_t kPktHeaderRoom = (sizeof(Pkt_header) + alignof(std::max_align_t) - 1) /
                                  alignof(std::max_align_t) * alignof(std::max_align_t);

// The id opens every descriptor and its sign tells the state: positive while in use, negative
// while free.
int32_t
item_cnt(const char *item)
{
  int32_t cnt;
  memcpy(&cnt, item, sizeof cnt);
  return cnt;
}

void
set_item_cnt(char *item, int32_t cnt)
{
  memcpy(item, &cnt, sizeof cnt);
}

Pkt_item *
item_link(const char *item)
{
  Pkt_item *next;
  memcpy(&next, item + kLinkOffset, sizeof next);
  return next;
}

void
set_item_link(char *item, Pkt_item *next)
{
  memcpy(item + kLinkOffset, &next, sizeof next);
}

} // namespace

char *
red_pkt_items(Pkt_header *pkt)
{
  // The header is rounded up to the strictest alignment: a header of 24 bytes with an alignment of
  // 16 would put the first descriptor at 32.
  return reinterpret_cast<char *>(pkt) + kPktHeaderRoom;
}

void
red_mm_init(void)
{
  red_st.list = static_cast<Header_list *>(utl_malloc(RED_NUM_KINDS * sizeof(Header_list)));
  for (int k = 0; k < RED_NUM_KINDS; k++) {
    Header_list &h = red_st.list[k];
    h.list_head = h.list_tail = nullptr;
    h.free_ptr = nullptr;
    h.cur_cnt = 0;
    h.alloc = red_pkt_alloc[k];
    h.item_size = kItemSize[k];
    Va_header &va = red_st.va_lists[k];
    // One slot is there from the start for id 0, which no descriptor gets; ids begin at 1.
    va.list = static_cast<char **>(utl_malloc(sizeof(char *)));
    va.list[0] = nullptr;
    va.list_size = 1;
  }
}

void
red_mm_alloc(Header_list *head, Va_header *va_head)
{
  const size_t bytes = kPktHeaderRoom + static_cast<size_t>(head->alloc) * head->item_size;
  Pkt_header *pkt = static_cast<Pkt_header *>(utl_malloc(bytes));
  pkt->size = head->alloc;
  pkt->next = nullptr;
  pkt->last = head->list_tail;
  if (head->list_tail)
    head->list_tail->next = pkt;
  else
    head->list_head = pkt;
  head->list_tail = pkt;

  char *items = red_pkt_items(pkt);
  // Ids run on from the last packet, and each descriptor is pushed on the head of the free list.
  // With alloc 4, the first packet holds ids 1 to 4 and id 4 is handed out first.
  for (int i = 0; i < head->alloc; i++) {
    char *item = items + static_cast<size_t>(i) * head->item_size;
    head->cur_cnt++;
    set_item_cnt(item, -head->cur_cnt);
    set_item_link(item, head->free_ptr);
    head->free_ptr = reinterpret_cast<Pkt_item *>(item);
  }

  // The table is one longer than the highest id: after a first packet of 4 it has 5 slots in a
  // block of 8, and after a second 9 slots in a block of 16.
  const int old_size = va_head->list_size;
  va_head->list_size = old_size + head->alloc;
  // Room by powers of two: the table is copied a logarithmic number of times, not once per
  // packet (a block already large enough is kept by the reallocation).
  const size_t room = std::bit_ceil(static_cast<size_t>(va_head->list_size));
  va_head->list = static_cast<char **>(utl_realloc(va_head->list, room * sizeof(char *)));
  for (int i = old_size; i < va_head->list_size; i++)
    va_head->list[i] = nullptr;
}

char *
red_desc_alloc(Desc_type dsc_type)
{
  if (!red_valid_kind(dsc_type))
    return nullptr;
  if (!red_st.list)
    red_mm_init();
  Header_list *head = &red_st.list[dsc_type];
  Va_header *va = &red_st.va_lists[dsc_type];
  if (!head->free_ptr)
    red_mm_alloc(head, va);
  char *item = reinterpret_cast<char *>(head->free_ptr);
  head->free_ptr = item_link(item);
  // The link shares its place with a real field, so it must be cleared before the caller sees the
  // descriptor.
  set_item_link(item, nullptr);
  // The id belongs to the memory slot and outlives its uses: freeing only negates it, and the next
  // taker gets the same number.
  const int32_t cnt = std::abs(item_cnt(item));
  set_item_cnt(item, cnt);
  va->list[cnt] = item;
  return item;
}

void
red_desc_free(Desc_type dsc_type, char *addr)
{
  if (!addr || !red_valid_kind(dsc_type) || !red_st.list)
    return;
  Header_list *head = &red_st.list[dsc_type];
  Va_header *va = &red_st.va_lists[dsc_type];
  // A descriptor that its id slot does not hold is already free: pushing it again would put
  // it twice on the free list.
  const int32_t cnt = std::abs(item_cnt(addr));
  // The bounds come first, so that a stray id cannot index outside the table.
  if (cnt <= 0 || cnt >= va->list_size || va->list[cnt] != addr)
    return;
  va->list[cnt] = nullptr;
  // Everything after the id is wiped, so a reused descriptor starts with zero fields. The link is
  // written after this, or it would be lost.
  memset(addr + sizeof(int32_t), 0, static_cast<size_t>(head->item_size) - sizeof(int32_t));
  set_item_cnt(addr, -cnt);
  set_item_link(addr, head->free_ptr);
  head->free_ptr = reinterpret_cast<Pkt_item *>(addr);
}

void
red_mem_free(Header_list *head)
{
  Pkt_header *pkt = head->list_head;
  while (pkt) {
    Pkt_header *next = pkt->next;
    utl_free(pkt);
    pkt = next;
  }
  // The count and the id table are not touched here; red_mm_delete disposes of both.
  head->list_head = head->list_tail = nullptr;
  head->free_ptr = nullptr;
}

void
red_mm_delete(void)
{
  if (red_st.list) {
    for (int k = 0; k < RED_NUM_KINDS; k++) {
      red_mem_free(&red_st.list[k]);
      Va_header &va = red_st.va_lists[k];
      if (va.list)
        utl_free(va.list);
      va.list = nullptr;
      va.list_size = 0;
    }
    utl_free(red_st.list);
    red_st.list = nullptr;
  }
  // This runs even when no pools exist, so no model pointer is left referring to freed
  // descriptors.
  red_reset_model();
}

char *
red_get_address(int mark, Desc_type dsc_type)
{
  if (!red_st.list || !red_valid_kind(dsc_type))
    return nullptr;
  const Va_header &va = red_st.va_lists[dsc_type];
  // An id in range whose descriptor has been freed still passes; its slot is null, so the answer
  // is null as well.
  if (mark <= 0 || mark >= va.list_size || mark > red_st.list[dsc_type].cur_cnt)
    return nullptr;
  return va.list[mark];
}

int
red_get_mark(char *addr, Desc_type dsc_type)
{
  if (!addr || !red_valid_kind(dsc_type))
    return 0;
  // The stored id is returned with its sign, so a descriptor on the free list gives a negative
  // mark.
  return item_cnt(addr);
}

int
red_pool_count(Desc_type dsc_type)
{
  if (!red_st.list || !red_valid_kind(dsc_type))
    return 0;
  // This is the highest id given out to packets, free descriptors included, not the number in use.
  return red_st.list[dsc_type].cur_cnt;
}

void
red_pool_trim(Desc_type dsc_type, int cur_cnt)
{
  if (!red_st.list || !red_valid_kind(dsc_type))
    return;
  Header_list *head = &red_st.list[dsc_type];
  Va_header *va = &red_st.va_lists[dsc_type];
  // Packets go from the tail only, since the newest holds the highest ids and the rest stay
  // numbered without a gap. The first packet is kept. With three packets of 100 and cur_cnt 150,
  // one goes and 200 ids remain, because dropping another would leave 100.
  while (Pkt_header *pkt = head->list_tail) {
    if (pkt == head->list_head || head->cur_cnt - pkt->size < cur_cnt)
      return;
    char *items = red_pkt_items(pkt);
    char *end = items + static_cast<size_t>(pkt->size) * head->item_size;
    // One descriptor still in use keeps the packet, and with it every earlier one.
    for (int i = 0; i < pkt->size; i++)
      if (item_cnt(items + static_cast<size_t>(i) * head->item_size) > 0)
        return;
    // Out of the free list, then the packet and its ids go.
    char *prev = nullptr;
    // The free descriptors of the packet are scattered through the list, so the whole list is
    // walked before the memory goes. prev moves only past those that stay. The bound on k ends the
    // walk even if the list were to loop.
    Pkt_item *cur = head->free_ptr;
    for (long k = 0; cur && k <= head->cur_cnt; k++) {
      char *item = reinterpret_cast<char *>(cur);
      Pkt_item *next = item_link(item);
      if (item >= items && item < end) {
        if (prev)
          set_item_link(prev, next);
        else
          head->free_ptr = next;
      } else {
        prev = item;
      }
      cur = next;
    }
    head->list_tail = pkt->last;
    head->list_tail->next = nullptr;
    // The ids fall free with the packet, and the next packet takes them up again. The table block
    // keeps its size; only the slots in use are fewer.
    head->cur_cnt -= pkt->size;
    va->list_size -= pkt->size;
    utl_free(pkt);
  }
}
