/*
 * Exercises a pool of reusable word lists, filled by splitting a string, by adding single words or
 * by reading commands from a stream. SplitString hands out an argv that goes back through
 * FreeArgList, while GetArgList hands out the list itself, which goes back through FreeArgListPtr.
 * The pool and the command line counter are shared state: a list still held changes which one the
 * next request gets, and line counts are taken as differences.
 */
#include "Utl/parse.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using Words = std::vector<std::string>;

// Copies the words, so the result stays valid after the list is recycled or given back; read_all
// depends on this.
Words
words_of(int argc, char **argv)
{
  return Words(argv, argv + argc);
}

TEST(Parse, SplitStringCases)
{
  const std::string long_word(5000, 'w');
  const std::string long_group = "{" + std::string(3000, 'g') + " " + std::string(3000, 'h') + "}";
  struct Case {
    std::string text;
    int result;
    // Compared only when result is 1, so the refused cases leave it empty.
    Words words;
  };
  const Case cases[] = {
      {"a {b  c} d", 1, {"a", "b c", "d"}},
      {"{x {y} z}", 1, {"x {y} z"}},
      {"ab cd", 1, {"ab", "cd"}},
      {"", 1, {}},
      {" \t\n  ", 1, {}},
      {"\tone\ntwo  ", 1, {"one", "two"}},
      {"{ a\t\t b }", 1, {" a b "}}, // runs collapse, nothing is trimmed
      {"{a\nb}", 1, {"a\nb"}},       // a line feed inside a group is kept
      {"a\r b", 1, {"a\r", "b"}},    // a carriage return belongs to the word
      {"{}", 1, {""}},
      {"x{}", 0, {}},
      {"a}", 0, {}},
      {"}", 0, {}},
      {"{a b", 0, {}},
      {"{a {b}", 0, {}},
      {long_word + " z", 1, {long_word, "z"}},
      {long_group, 1, {std::string(3000, 'g') + " " + std::string(3000, 'h')}},
  };
  for (const Case &c : cases) {
    // The starting values -1 and null let the failure branch show that a refused split leaves both
    // outputs untouched.
    int argc = -1;
    char **argv = nullptr;
    ASSERT_EQ(SplitString(c.text.c_str(), &argc, &argv), c.result) << c.text.substr(0, 40);
    if (c.result == 1) {
      EXPECT_EQ(words_of(argc, argv), c.words) << c.text.substr(0, 40);
      FreeArgList(argv);
    } else {
      EXPECT_EQ(argc, -1);
      EXPECT_EQ(argv, nullptr);
    }
  }
}

TEST(Parse, GivenBackListsAreReusedAndHeldListsAreNot)
{
  int argc;
  char **first;
  ASSERT_EQ(SplitString("alpha beta", &argc, &first), 1);
  char *first_word = first[0];

  char **second;
  ASSERT_EQ(SplitString("gamma", &argc, &second), 1);
  EXPECT_NE(second, first); // the first list is still held
  EXPECT_STREQ(first[0], "alpha");

  FreeArgList(first);
  char **third;
  ASSERT_EQ(SplitString("delta", &argc, &third), 1);
  EXPECT_EQ(third, first);
  EXPECT_EQ(third[0], first_word); // the slot's string is kept and overwritten
  EXPECT_STREQ(first[0], "delta");
  EXPECT_EQ(argc, 1);

  // A failed split gives its list back at once.
  FreeArgList(third);
  char **failed = nullptr;
  ASSERT_EQ(SplitString("{open", &argc, &failed), 0);
  char **after;
  ASSERT_EQ(SplitString("epsilon", &argc, &after), 1);
  // The second list is still held, so the one to come back is the list just released through
  // third, which is the same as first.
  EXPECT_EQ(after, first);

  // An array that no list owns changes nothing.
  char *stranger[1] = {nullptr};
  FreeArgList(stranger);
  FreeArgList(nullptr);
  char **next;
  ASSERT_EQ(SplitString("zeta", &argc, &next), 1);
  // The list in after is still held; getting it here would mean that one of the two calls above
  // had released it.
  EXPECT_NE(next, after);
  FreeArgList(after);
  FreeArgList(second);
  FreeArgList(next);
}

TEST(Parse, ListsGrowAndKeepTheirStrings)
{
  ArgPtr list = GetArgList();
  ASSERT_NE(list, nullptr);
  // A held list has used at 1. Recycling resets argc but keeps used, whereas FreeArgListPtr sets
  // it to 0 and makes the list available again.
  EXPECT_EQ(list->used, 1);
  EXPECT_EQ(list->argc, 0);
  Words expected;
  for (int k = 0; k < 12; ++k) {
    // Word k is k + 1 copies of one letter ("a", "bb", "ccc"), so a lost, swapped or cut word
    // shows up in the comparison.
    expected.push_back(std::string(k + 1, static_cast<char>('a' + k)));
    ASSERT_EQ(AddWordToList(list, expected.back().c_str()), 1);
  }
  // Twelve words leave num_alloc at 15, above argc. A change in how the list grows fails here even
  // if the words are intact.
  EXPECT_EQ(list->num_alloc, 15);
  EXPECT_EQ(words_of(list->argc, list->argv), expected);

  // Recycled: the strings stay and a longer word enlarges its slot.
  char *slot0 = list->argv[0];
  RecycleArgListPtr(list);
  EXPECT_EQ(list->argc, 0);
  EXPECT_EQ(list->used, 1);
  const std::string longer(300, 'L');
  ASSERT_EQ(AddWordToList(list, "z"), 1);
  ASSERT_EQ(AddWordToList(list, longer.c_str()), 1);
  EXPECT_EQ(list->argv[0], slot0);
  // 300 characters plus the terminating zero; this slot held only "bb" before.
  EXPECT_GE(list->alloc_list[1], 301);
  EXPECT_EQ(words_of(list->argc, list->argv), (Words{"z", longer}));

  FreeArgListPtr(list);
  EXPECT_EQ(list->used, 0);
  // This call takes the list out of the pool again, hence the second FreeArgListPtr below.
  EXPECT_EQ(GetArgList(), list); // the first free list, emptied
  EXPECT_EQ(list->argc, 0);
  FreeArgListPtr(list);
}

TEST(Parse, AllocationFunctionsAreNotReplacedUnderExistingLists)
{
  ArgPtr list = GetArgList(); // the pool holds lists from now on
  FreeArgListPtr(list);
  EXPECT_EQ(RegisterMemFunc(std::malloc, std::free, std::realloc), 0);
  EXPECT_EQ(RegisterMemFunc(nullptr, std::free, std::realloc), 0);
}

// Every command of a text read until GetCommand gives something other than 1.
struct Read {
  std::vector<Words> commands;
  // The result that ended the reading. Words gathered by that final call are not stored in
  // commands.
  int last = 0;
  int lines = 0;
};

Read
read_all(const std::string &text)
{
  Read r;
  // The stream reads straight from the string's buffer, so text has to outlive it; mode "r" never
  // writes there, which makes the const_cast acceptable.
  FILE *fd = fmemopen(const_cast<char *>(text.data()), text.size(), "r");
  EXPECT_NE(fd, nullptr);
  // The ASSERT macros need a function returning void, so a failed open is recorded by EXPECT_NE
  // and left by hand.
  if (!fd)
    return r;
  const int lines_before = GetCommandLineNum();
  ArgPtr list = GetArgList();
  // The bound stops a reader that never ends. In that case last stays 1, which no case expects, so
  // the test fails instead of hanging.
  for (int k = 0; k < 20; ++k) {
    // GetCommand appends, so without this each command would begin with the words of the previous
    // ones.
    RecycleArgListPtr(list);
    r.last = GetCommand(fd, list);
    if (r.last != 1)
      break;
    r.commands.push_back(words_of(list->argc, list->argv));
  }
  FreeArgListPtr(list);
  std::fclose(fd);
  r.lines = GetCommandLineNum() - lines_before;
  return r;
}

TEST(Parse, GetCommandCases)
{
  const std::string long_word(4500, 'q');
  struct Case {
    const char *name;
    std::string text;
    std::vector<Words> commands; // commands ending with 1
    int last;                    // then this result
    int lines;                   // line feeds consumed, -1 when not checked
  };
  // In the first case the comment swallows its line feed, so d joins a, b and c, yet all three
  // line feeds are counted. A line feed inside a group is dropped here ("ab"), whereas SplitString
  // keeps it. The literal holding \xff is split in two because the hex escape would otherwise take
  // in the c that follows.
  const Case cases[] = {
      {"comment continues the command",
       "a b c # three\nd\ne\n",
       {{"a", "b", "c", "d"}, {"e"}},
       -1,
       3},
      {"only comments and blank lines", "# one\n\n   \t\n# two\n# three", {}, -1, 4},
      {"empty file", "", {}, -1, 0},
      {"group over two lines", "cmd {a\nb}\n", {{"cmd", "ab"}}, -1, 2},
      {"nested group", "set {x  {y} z}\n", {{"set", "x {y} z"}}, -1, 1},
      {"group blanks collapse", "v {  p \t\r q}\n", {{"v", " p q"}}, -1, 1},
      {"commands per line", "one\ntwo three\n\nfour", {{"one"}, {"two", "three"}, {"four"}}, -1, 3},
      {"carriage returns are blanks", "a\tb\r\nc\r\n", {{"a", "b"}, {"c"}}, -1, 2},
      {"hash inside a word", "w#x y\n", {{"w#x", "y"}}, -1, 1},
      {"hash inside a group", "g {a # b}\n", {{"g", "a # b"}}, -1, 1},
      {"last line ends in a comment", "last # no line feed", {{"last"}}, -1, 0},
      // The byte ends the command like the end of the file; reading goes on after it.
      {"byte 255 ends the command",
       "a b\xff"
       "c\n",
       {{"a", "b"}, {"c"}},
       -1,
       1},
      {"brace after a word", "x}\n", {}, 0, -1},
      {"brace inside a word", "x{y}\n", {}, 0, -1},
      {"closing brace between words", "x }\n", {}, 0, -1},
      {"brace before the first word", "{a}\n", {}, 0, -1},
      {"group left open", "x {a b\nc", {}, 0, -1},
      {"long word", long_word + " " + long_word + "\n", {{long_word, long_word}}, -1, 1},
      {"long group",
       "k {" + long_word + "\n" + long_word + "}\n",
       {{"k", long_word + long_word}},
       -1,
       2},
  };
  for (const Case &c : cases) {
    const Read r = read_all(c.text);
    EXPECT_EQ(r.commands, c.commands) << c.name;
    EXPECT_EQ(r.last, c.last) << c.name;
    if (c.lines >= 0) {
      EXPECT_EQ(r.lines, c.lines) << c.name;
    }
  }
}

TEST(Parse, GetCommandAppendsToTheGivenList)
{
  const std::string text = "a b\nc\n";
  FILE *fd = fmemopen(const_cast<char *>(text.data()), text.size(), "r");
  ASSERT_NE(fd, nullptr);
  ArgPtr list = GetArgList();
  ASSERT_EQ(AddWordToList(list, "pre"), 1);
  EXPECT_EQ(GetCommand(fd, list), 1);
  // With no recycling between the calls, c lands behind a and b, and the word added beforehand
  // stays first.
  EXPECT_EQ(GetCommand(fd, list), 1);
  EXPECT_EQ(words_of(list->argc, list->argv), (Words{"pre", "a", "b", "c"}));
  EXPECT_EQ(GetCommand(fd, list), -1);
  FreeArgListPtr(list);
  std::fclose(fd);
}

} // namespace
