// The growable list of strings that the material database fills for the material browser.
#include "Ftg/FtgStrList.h"

#include "Utl/utl_mm.h"

#include <cstring>

namespace {

constexpr int kFirstSlots = 21;
constexpr int kGrowSlots = 20;

// list_len leaves out the terminating null, while list_alloced counts every slot, including the
// one kept for it.
struct StrListState {
  char **str_list;
  int list_len;
  int list_alloced;
};

StrListState str_state = {nullptr, 0, 0};

} // namespace

// The slot array itself is kept for reuse, so StrGetList then returns an empty list rather than
// null.
void
StrNewList(void)
{
  for (int i = 0; i < str_state.list_len; i++) {
    utl_free(str_state.str_list[i]);
    str_state.str_list[i] = nullptr;
  }
  str_state.list_len = 0;
}

void
StrAddString(const char *string)
{
  if (!string)
    return;
  StrListState &s = str_state;
  if (!s.str_list) {
    s.str_list = static_cast<char **>(utl_calloc(kFirstSlots, sizeof(char *)));
    // One slot stays reserved for the terminator: 21 slots hold 20 strings, and the 21st string
    // first grows the array to 41.
    s.list_alloced = kFirstSlots;
  } else if (s.list_len >= s.list_alloced - 1) {
    s.str_list = static_cast<char **>(
        utl_realloc(s.str_list, size_t(s.list_alloced + kGrowSlots) * sizeof(char *)));
    for (int i = s.list_alloced; i < s.list_alloced + kGrowSlots; i++)
      s.str_list[i] = nullptr;
    s.list_alloced += kGrowSlots;
  }
  const size_t n = std::strlen(string) + 1;
  char *copy = static_cast<char *>(utl_malloc(n));
  std::memcpy(copy, string, n);
  s.str_list[s.list_len++] = copy;
  s.str_list[s.list_len] = nullptr;
}

// This is the live array, still owned by the list; a later StrAddString may move it, so fetch it
// again after adding.
char **
StrGetList(void)
{
  return str_state.str_list;
}
