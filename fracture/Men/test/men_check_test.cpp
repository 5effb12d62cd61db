// The table checker: a correct synthetic table gives no line, each seeded slip is reported by
// its record, and every menu table of the program keeps the conventions.
#include "Men/men_check.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Ugn/ugn_hooks.h"

namespace {

using Lines = std::vector<std::string>;

// The sink that check() hands to men_check_tree. The checker passes back the data pointer untyped,
// so it must be the address of a Lines; the text is copied into a std::string, so the vector
// doesn't depend on how long the checker keeps its line.
void
collect(const char *line, void *data)
{
  static_cast<Lines *>(data)->push_back(line);
}

// Gathers the report for the tree under m as a vector that can be compared whole. The returned
// count is held against the number of lines on the way, so every test that uses this helper also
// tests the count; the expectation is not fatal, so the lines still reach the caller.
Lines
check(UikCluster m)
{
  Lines out;
  int n = men_check_tree(m, collect, &out);
  EXPECT_EQ(n, int(out.size()));
  return out;
}

// The two functions differ in their parameter because uik_appl is given one that takes a picked
// object and one that takes the popup index. Both differ from NoAction, which matters where a
// cancel entry must do nothing.
int
appl_face(void *)
{
  return 1;
}
int
appl_index(int)
{
  return 1;
}

// An ordinary collector: its type is neither DynamicValue nor FixedValue, the two kinds the cases
// below treat specially.
ColObj pick_face = {{Collectable}, nullptr, nullptr, "Select a face", nullptr, nullptr,
                    nullptr,       nullptr, nullptr, nullptr,         nullptr, 0,
                    nullptr,       nullptr, nullptr, "Pick Face",     nullptr};
// The type DynamicValue alone marks an argument as the popup index; a command with such an
// argument may carry a popup list of its own.
ColDynamicRec popup_index = {{DynamicValue}};
// Used only by the case of the fixed-value argument; the correct table never refers to it.
int fixed_target = 0;
ColFixedRec fixed = {{FixedValue}, &fixed_target};

// A correct table: a first menu with a sub-menu that has a command, a popup-index command and
// a bind list; each test seeds one slip into a copy.
struct Table {
  // The records below hold the addresses of their neighbours in the same Table, so a Table must be
  // built in place and not copied: the copy's pointers would still lead into the source. The title
  // has neither function nor arguments, and both menus share it, which is why the options carry
  // the visible labels.
  UikCommandRec title{{Command},     0,         nullptr, SetupIntrpts,
                      CancelIntrpts, " TITLE ", nullptr, nullptr};
  ColRec face_args[1] = {{&pick_face, "Face to delete"}};
  UikCommandRec face{
      {Command}, 1,        uik_appl<appl_face>, SetupIntrpts, CancelIntrpts, "Delete Face",
      nullptr,   face_args};
  ColRec index_args[1] = {{&popup_index, nullptr}};
  UikCommandRec index{
      {Command}, 1,         uik_appl<appl_index>, SetupIntrpts, CancelIntrpts, "Element Type",
      nullptr,   index_args};
  // Does nothing through NoAction, which is what the checker demands of the command behind the
  // cancel entry of a bind list.
  UikCommandRec cancel{{Command}, 0,      uik_appl<NoAction>, SetupIntrpts, CancelIntrpts, "Cancel",
                       nullptr,   nullptr};
  UikCommandRec end{{Command}, 0,      uik_appl<NoAction>, SetupIntrpts, CancelIntrpts, "End",
                    nullptr,   nullptr};
  // The labels are arrays because a popup list is made of pointers to writable char, to which a
  // literal does not convert, and because a test alters one in place. The sizes count the closing
  // zero: three blanks, six letters and four blanks make 13, so s_cancel needs 14.
  char s_quad[5] = "Quad", s_tri[4] = "Tri", s_cancel[14] = "   Cancel    ";
  // The null pointer ends the list. Its cancel entry is padded and capitalised, while the one in
  // bind_sub is plain lower case; the correct table so covers both spellings.
  char *index_sub[4] = {s_quad, s_tri, s_cancel, nullptr};
  char s_one[4] = "one", s_low_cancel[7] = "cancel";
  // Runs parallel to bindings: entry 0, "one", starts face and entry 1, "cancel", starts cancel.
  // The entries before the null must number num_binds, here 2.
  char *bind_sub[3] = {s_one, s_low_cancel, nullptr};
  UikObject bindings[2] = {&face, &cancel};
  UikBindListRec bind{{BindList}, bindings, 2};

  UikOptionRec sub_title{&title, nullptr, " SUB ", nullptr, nullptr};
  UikOptionRec sub_face{&face, nullptr, "Delete Face", nullptr, nullptr};
  UikOptionRec sub_index{&index, nullptr, "Element Type", nullptr, index_sub};
  UikOptionRec sub_bind{&bind, nullptr, "Add", nullptr, bind_sub};
  // Both halves count, the label "return" and the binding to Return, and the option must stay last
  // in sub_opts; the first two cases below break one half each.
  UikOptionRec sub_return{&Return, nullptr, "return", nullptr, nullptr};
  UikOptionRec *sub_opts[5] = {&sub_title, &sub_face, &sub_index, &sub_bind, &sub_return};
  // The count 5 has to follow the length of sub_opts, as the array carries no end mark.
  UikClusterRec sub{{Cluster}, 5,       nullptr,    nullptr, MenuRealize, MenuDestroy,
                    nullptr,   nullptr, "Sub Menu", nullptr, sub_opts};

  UikOptionRec init_title{&title, nullptr, "Initial Menu", nullptr, nullptr};
  UikOptionRec init_sub{&sub, nullptr, "Develop", nullptr, nullptr};
  UikOptionRec init_end{&end, nullptr, "end", nullptr, nullptr};
  UikOptionRec *init_opts[3] = {&init_title, &init_sub, &init_end};
  // The first menu closes with "end" where the sub-menu needs "return". The checks start from this
  // record and reach the sub-menu through init_sub.
  UikClusterRec init{{Cluster},      3,           nullptr,  uik_hook<trdwn_initpage>,
                     MenuRealize,    MenuDestroy, nullptr,  nullptr,
                     "Initial Menu", nullptr,     init_opts};
};

TEST(MenCheck, TheCorrectTableGivesNoLine)
{
  Table t;
  EXPECT_EQ(check(&t.init), Lines{});
  // Without a callback the checker still returns its count.
  EXPECT_EQ(men_check_tree(&t.init, nullptr, nullptr), 0);
  // The convention of the help texts allows a single blank.
  t.face.help_text = " ";
  t.sub.help_text = " ";
  EXPECT_EQ(check(&t.init), Lines{});
}

// Each expected list is compared whole and in order, so a slip must give its own lines and no
// others.
TEST(MenCheck, EachSeededSlipIsReportedByItsRecord)
{
  // The seed changes a fresh Table through the reference; the text in what only names the case
  // when an expectation fails.
  struct Case {
    const char *what;
    std::function<void(Table &)> seed;
    Lines expected;
  };
  // Two cases need care. Cutting bind_sub after "one" gives two lines, as the list then has 1
  // entry against 2 bindings and has also lost its cancel entry. Turning "cancel" into "Cxncel"
  // changes two letters, since a capital alone would still spell Cancel. The last case expects no
  // line: a popup index command may stand without a list.
  const std::vector<Case> cases = {
      {"a menu without return",
       [](Table &t) {
         // Keeps the binding and changes only the label; the next case does the reverse.
         t.sub_return = {&Return, nullptr, "back", nullptr, nullptr};
       },
       {"menu \"Sub Menu\": does not end with \"return\" bound to Return"}},
      {"return bound elsewhere",
       [](Table &t) { t.sub_return.binding = &t.face; },
       {"menu \"Sub Menu\": does not end with \"return\" bound to Return"}},
      {"the first menu not ending with end",
       [](Table &t) { t.init_opts[2] = &t.init_sub; },
       {"menu \"Initial Menu\": does not end with \"end\""}},
      {"a popup list without its cancel entry",
       [](Table &t) { t.s_low_cancel[0] = 'C', t.s_low_cancel[1] = 'x'; },
       {"option \"Add\" of menu \"Sub Menu\": popup list without its cancel entry"}},
      {"a popup index list without its cancel entry",
       [](Table &t) { t.index_sub[2] = nullptr; },
       {"option \"Element Type\" of menu \"Sub Menu\": popup list without its cancel entry"}},
      {"a popup longer than its bind list",
       [](Table &t) { t.bind.num_binds = 1; },
       {"option \"Add\" of menu \"Sub Menu\": popup list of 2 entries against a bind list of 1"}},
      {"a popup shorter than its bind list",
       [](Table &t) { t.bind_sub[1] = nullptr; },
       {"option \"Add\" of menu \"Sub Menu\": popup list of 1 entries against a bind list of 2",
        "option \"Add\" of menu \"Sub Menu\": popup list without its cancel entry"}},
      {"a cancel entry bound to a working command",
       [](Table &t) { t.bindings[1] = &t.index; },
       {"option \"Add\" of menu \"Sub Menu\": cancel entry not bound to a command of NoAction"}},
      {"a command of more than seven arguments",
       [](Table &t) { t.face.num_prms = 8; },
       {"command \"Delete Face\": more than seven arguments"}},
      {"a help text",
       [](Table &t) { t.face.help_text = "Deletes a face"; },
       {"command \"Delete Face\": help text other than none or a single blank"}},
      {"a help text on a menu",
       [](Table &t) { t.sub.help_text = "x"; },
       {"menu \"Sub Menu\": help text other than none or a single blank"}},
      {"a help text on an option",
       [](Table &t) { t.sub_face.help_text = " "; },
       {"option \"Delete Face\" of menu \"Sub Menu\": carries a help text"}},
      {"a fixed-value argument",
       [](Table &t) { t.face_args[0].col = &fixed; },
       {"command \"Delete Face\": argument 1 is a fixed value"}},
      {"a command without the interrupt hooks",
       [](Table &t) { t.index.cancel_intrpts = nullptr; },
       {"command \"Element Type\": without the interrupt hooks SetupIntrpts and CancelIntrpts"}},
      {"a menu without the realize hooks",
       [](Table &t) { t.sub.realize = nullptr; },
       {"menu \"Sub Menu\": without the widget hooks MenuRealize and MenuDestroy"}},
      {"a title with a function",
       [](Table &t) { t.sub_title.binding = &t.cancel; },
       {"menu \"Sub Menu\": option 0 is not a title (a command without function or arguments)"}},
      {"an option bound to nothing",
       [](Table &t) { t.sub_face.binding = nullptr; },
       {"option \"Delete Face\" of menu \"Sub Menu\": bound to nothing"}},
      {"a popup list on a command that takes no popup index",
       [](Table &t) { t.sub_face.sub_options = t.index_sub; },
       {"option \"Delete Face\" of menu \"Sub Menu\": popup list on a command without a popup "
        "index argument"}},
      {"a popup index command without a popup list, started with index 0",
       [](Table &t) { t.sub_index.sub_options = nullptr; },
       {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // A new table for each case keeps the slips from adding up.
    Table t;
    c.seed(t);
    EXPECT_EQ(check(&t.init), c.expected);
  }
}

TEST(MenCheck, EveryMenuTableOfTheProgramKeepsTheConventions)
{
  // The list ends with a null pointer. Each menu in it is checked as a root of its own, so one
  // that no other menu opens is covered too, provided it is listed.
  for (UikCluster const *m = men_all_menus; *m; ++m) {
    SCOPED_TRACE((*m)->print_name);
    EXPECT_EQ(check(*m), Lines{});
  }
}

} // namespace
