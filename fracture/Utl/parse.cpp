// Command words: the splitting of a string and the reading of one command from a file, with the
// word lists' pool and its allocator.
#include "Utl/parse.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr int kListGrowth = 5; // first size and growth step of a list's arrays

struct ParseState {
  ArgPtr arg_list = nullptr; // the pool, newest list first
  ParseMallocFunc malloc_func = std::malloc;
  ParseFreeFunc free_func = std::free;
  ParseReallocFunc realloc_func = std::realloc;
  int line_num = 0;
};
constinit ParseState parse_state{};

// Grows both arrays of a list by kListGrowth empty slots; false, the list unchanged in size,
// when memory runs out.
bool
grow_list(ArgPtr ptr)
{
  const int n = ptr->num_alloc + kListGrowth;
  auto argv = static_cast<char **>(
      parse_state.realloc_func(ptr->argv, static_cast<size_t>(n) * sizeof(char *)));
  if (!argv)
    return false;
  ptr->argv = argv;
  auto alloc = static_cast<int *>(
      parse_state.realloc_func(ptr->alloc_list, static_cast<size_t>(n) * sizeof(int)));
  if (!alloc)
    return false;
  ptr->alloc_list = alloc;
  for (int k = ptr->num_alloc; k < n; ++k) {
    ptr->argv[k] = nullptr;
    ptr->alloc_list[k] = 0;
  }
  ptr->num_alloc = n;
  return true;
}

bool
is_split_blank(int c)
{
  return c == ' ' || c == '\t';
}

// GetCommand's blanks; a line feed is treated apart.
bool
is_command_blank(int c)
{
  return c == ' ' || c == '\t' || c == '\r';
}

constexpr int kEnd = -1;

// The next byte of fd; the end of the file, a read error and the byte 255 all end the input.
int
next_byte(FILE *fd)
{
  const int c = std::getc(fd);
  return (c == EOF || c == 255) ? kEnd : c;
}

// Skips the rest of a comment line; true at its line feed (counted), false at the end.
bool
skip_comment(FILE *fd)
{
  for (;;) {
    const int c = next_byte(fd);
    if (c == kEnd)
      return false;
    if (c == '\n') {
      parse_state.line_num++;
      return true;
    }
  }
}

// The word of a brace group: runs of blanks collapse to one, nothing is trimmed.
struct GroupWord {
  std::string text;
  int depth = 0;
  bool blank_last = false;

  void open()
  {
    text.clear();
    depth = 1;
    blank_last = false;
  }
  void blank()
  {
    if (!blank_last)
      text.push_back(' ');
    blank_last = true;
  }
  void put(char c)
  {
    text.push_back(c);
    blank_last = false;
  }
};

} // namespace

ArgPtr
GetArgList(void)
{
  for (ArgPtr p = parse_state.arg_list; p; p = p->next)
    if (!p->used) {
      p->used = 1;
      p->argc = 0;
      return p;
    }
  auto p = static_cast<ArgPtr>(parse_state.malloc_func(sizeof(ArgPtrRec)));
  if (!p)
    return nullptr;
  p->argv = static_cast<char **>(parse_state.malloc_func(kListGrowth * sizeof(char *)));
  p->alloc_list = static_cast<int *>(parse_state.malloc_func(kListGrowth * sizeof(int)));
  if (!p->argv || !p->alloc_list) {
    parse_state.free_func(p->argv);
    parse_state.free_func(p->alloc_list);
    parse_state.free_func(p);
    return nullptr;
  }
  for (int k = 0; k < kListGrowth; ++k) {
    p->argv[k] = nullptr;
    p->alloc_list[k] = 0;
  }
  p->num_alloc = kListGrowth;
  p->argc = 0;
  p->used = 1;
  p->next = parse_state.arg_list;
  parse_state.arg_list = p;
  return p;
}

void
FreeArgList(char **argv)
{
  if (!argv)
    return;
  for (ArgPtr p = parse_state.arg_list; p; p = p->next)
    if (p->argv == argv) {
      p->used = 0;
      return;
    }
}

void
FreeArgListPtr(ArgPtr ptr)
{
  ptr->used = 0;
}

void
RecycleArgListPtr(ArgPtr ptr)
{
  ptr->argc = 0;
}

int
AddWordToList(ArgPtr ptr, const char *word)
{
  const size_t len = std::strlen(word);
  if (len >= static_cast<size_t>(INT_MAX))
    return 0;
  if (ptr->argc >= ptr->num_alloc && !grow_list(ptr))
    return 0;
  const int slot = ptr->argc;
  const int need = static_cast<int>(len) + 1;
  if (ptr->alloc_list[slot] < need) {
    auto s = static_cast<char *>(parse_state.realloc_func(ptr->argv[slot], need));
    if (!s)
      return 0;
    ptr->argv[slot] = s;
    ptr->alloc_list[slot] = need;
  }
  std::memcpy(ptr->argv[slot], word, static_cast<size_t>(need));
  ptr->argc++;
  return 1;
}

int
RegisterMemFunc(ParseMallocFunc mal_func, ParseFreeFunc fre_func, ParseReallocFunc rel_func)
{
  // Lists and their strings are enlarged and given back by the functions that made them.
  if (!mal_func || !fre_func || !rel_func || parse_state.arg_list)
    return 0;
  parse_state.malloc_func = mal_func;
  parse_state.free_func = fre_func;
  parse_state.realloc_func = rel_func;
  return 1;
}

int
SplitString(const char *list, int *argc, char ***argv)
{
  ArgPtr ptr = GetArgList();
  if (!ptr)
    return 0;
  enum { BETWEEN, WORD, GROUP } state = BETWEEN;
  std::string word;
  GroupWord group;
  bool ok = true;
  bool done = false;
  for (const char *s = list; ok && !done; ++s) {
    const char c = *s;
    switch (state) {
    case BETWEEN:
      if (is_split_blank(c) || c == '\n')
        break;
      if (c == '{') {
        group.open();
        state = GROUP;
      } else if (c == '}') {
        ok = false;
      } else if (c == '\0') {
        done = true;
      } else {
        word.assign(1, c);
        state = WORD;
      }
      break;
    case WORD:
      if (is_split_blank(c) || c == '\n' || c == '\0') {
        ok = AddWordToList(ptr, word.c_str()) != 0;
        state = BETWEEN;
        done = c == '\0';
      } else if (c == '{' || c == '}') {
        ok = false;
      } else {
        word.push_back(c);
      }
      break;
    case GROUP:
      if (is_split_blank(c)) {
        group.blank();
      } else if (c == '{') {
        group.depth++;
        group.put(c);
      } else if (c == '}') {
        if (--group.depth == 0) {
          ok = AddWordToList(ptr, group.text.c_str()) != 0;
          state = BETWEEN;
        } else {
          group.put(c);
        }
      } else if (c == '\0') {
        ok = false;
      } else {
        group.put(c);
      }
      break;
    }
  }
  if (!ok) {
    // A failed split keeps nothing: the pool never shrinks, so a list held here would be lost.
    FreeArgListPtr(ptr);
    return 0;
  }
  *argc = ptr->argc;
  *argv = ptr->argv;
  return 1;
}

int
GetCommand(FILE *fd, ArgPtr arg_ptr)
{
  enum { BEFORE, BETWEEN, WORD, GROUP } state = BEFORE;
  std::string word;
  GroupWord group;
  for (;;) {
    const int c = next_byte(fd);
    switch (state) {
    case BEFORE:
      if (is_command_blank(c))
        break;
      if (c == '\n') {
        parse_state.line_num++;
      } else if (c == '#') {
        if (!skip_comment(fd))
          return -1;
      } else if (c == '{' || c == '}') {
        return 0;
      } else if (c == kEnd) {
        return -1;
      } else {
        word.assign(1, static_cast<char>(c));
        state = WORD;
      }
      break;
    case BETWEEN:
      if (is_command_blank(c))
        break;
      if (c == '\n') {
        parse_state.line_num++;
        return 1;
      }
      if (c == kEnd)
        return 1;
      if (c == '#') {
        // The command goes on with the next line. Words were read, so a file that ends inside
        // the comment ends the command rather than dropping it.
        if (!skip_comment(fd))
          return 1;
      } else if (c == '{') {
        group.open();
        state = GROUP;
      } else if (c == '}') {
        return 0;
      } else {
        word.assign(1, static_cast<char>(c));
        state = WORD;
      }
      break;
    case WORD:
      if (is_command_blank(c) || c == '\n' || c == kEnd) {
        if (!AddWordToList(arg_ptr, word.c_str()))
          return 0;
        if (c == '\n') {
          parse_state.line_num++;
          return 1;
        }
        if (c == kEnd)
          return 1;
        state = BETWEEN;
      } else if (c == '{' || c == '}') {
        return 0;
      } else {
        word.push_back(static_cast<char>(c));
      }
      break;
    case GROUP:
      if (is_command_blank(c)) {
        group.blank();
      } else if (c == '\n') {
        parse_state.line_num++;
      } else if (c == '{') {
        group.depth++;
        group.put('{');
      } else if (c == '}') {
        if (--group.depth == 0) {
          if (!AddWordToList(arg_ptr, group.text.c_str()))
            return 0;
          state = BETWEEN;
        } else {
          group.put('}');
        }
      } else if (c == kEnd) {
        return 0;
      } else {
        group.put(static_cast<char>(c));
      }
      break;
    }
  }
}

int
GetCommandLineNum(void)
{
  return parse_state.line_num;
}
