// The checker of the menu table conventions: walks a menu and everything bound below it and
// reports each slip by the record's kind and print name.
#include "Men/men_check.h"

#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#include "Ugn/ugn_hooks.h"

namespace {

// Checks a menu tree depth first: check_menu tests a menu's own fields and hands each option to
// check_option, which goes on to the bound command, menu or bind list, and from there the walk can
// come back to check_menu. One Walk is passed by reference through all these calls and carries the
// callback, the running count of slips and the set of records already entered. That set lets menus
// lead to each other in a circle without endless recursion. Each broken rule goes through slip,
// which keeps counting and reporting together.
struct Walk {
  MenCheckReport report;
  void *data;
  int slips;
  std::set<const void *> seen;
};

const char *
name_of(const char *s)
{
  // A std::string must not be built from a null pointer, so an unnamed record gets this text.
  return s ? s : "(unnamed)";
}

void
slip(Walk &w, const std::string &who, const char *rule)
{
  // Counted before the callback is tested, so a null report still gives the full total.
  ++w.slips;
  if (!w.report)
    return;
  // The text lives only until slip returns; a callback that wants to keep it has to copy it.
  std::string line = who + ": " + rule;
  w.report(line.c_str(), w.data);
}

std::string
menu_who(UikCluster m)
{
  return std::string("menu \"") + name_of(m->print_name) + "\"";
}

std::string
option_who(UikCluster m, const UikOptionRec *o)
{
  return std::string("option \"") + name_of(o->print_name) + "\" of menu \"" +
         name_of(m->print_name) + "\"";
}

std::string
command_who(UikCommand c)
{
  return std::string("command \"") + name_of(c->print_name) + "\"";
}

// Only none or a single blank.
bool
help_allowed(const char *help)
{
  return !help || std::strcmp(help, " ") == 0;
}

std::string
trimmed(const char *s)
{
  // Null and all-blank input both give an empty string. For " cancel " a is 1 and b is 6, so six
  // characters from index 1 are returned.
  std::string t = s ? s : "";
  size_t a = t.find_first_not_of(' ');
  if (a == std::string::npos)
    return "";
  size_t b = t.find_last_not_of(' ');
  return t.substr(a, b - a + 1);
}

// Blanks around the label do not matter, but only these two spellings count.
bool
is_cancel(const char *label)
{
  std::string t = trimmed(label);
  return t == "cancel" || t == "Cancel";
}

// Counts the labels up to the closing null, the cancel entry included; a null list has length 0. A
// list without that null would be read past its end.
unsigned
popup_length(char **list)
{
  unsigned n = 0;
  while (list && list[n])
    ++n;
  return n;
}

bool
has_dynamic_argument(UikCommand c)
{
  // A record of too many arguments is reported as such; its pairs are not read.
  if (!c->args || c->num_prms > kUikMaxArgs)
    return false;
  for (unsigned k = 0; k < c->num_prms; ++k)
    if (c->args[k].col && ColGetType(c->args[k].col) == DynamicValue)
      return true;
  return false;
}

void check_menu(Walk &w, UikCluster m);

void
check_command(Walk &w, UikCommand c)
{
  // A command bound in several places is checked at the first visit only, so its slips count once.
  if (!w.seen.insert(c).second)
    return;
  const std::string who = command_who(c);
  if (c->setup_intrpts != SetupIntrpts || c->cancel_intrpts != CancelIntrpts)
    slip(w, who, "without the interrupt hooks SetupIntrpts and CancelIntrpts");
  if (!help_allowed(c->help_text))
    slip(w, who, "help text other than none or a single blank");
  if (c->num_prms > kUikMaxArgs) {
    slip(w, who, "more than seven arguments");
    return;
  }
  if (c->num_prms > 0 && !c->args) {
    slip(w, who, "arguments without their records");
    return;
  }
  for (unsigned k = 0; k < c->num_prms; ++k) {
    char rule[80];
    const ColGenericRec *col = c->args[k].col;
    if (!col) {
      // Arguments are numbered from 1 in the messages, bind list entries from 0.
      std::snprintf(rule, sizeof rule, "argument %u without a collector", k + 1);
      slip(w, who, rule);
    } else if (ColGetType(col) == FixedValue) {
      std::snprintf(rule, sizeof rule, "argument %u is a fixed value", k + 1);
      slip(w, who, rule);
    }
  }
}

void
check_popup_cancel(Walk &w, const std::string &who, char **list)
{
  unsigned n = popup_length(list);
  // The test for 0 comes first because n is unsigned: n - 1 would wrap and index far outside the
  // list.
  if (n == 0 || !is_cancel(list[n - 1]))
    slip(w, who, "popup list without its cancel entry");
}

void
check_bind_list(Walk &w, UikCluster m, const UikOptionRec *o, UikBindListRec *bl)
{
  const std::string who = option_who(m, o);
  if (!o->sub_options) {
    slip(w, who, "bind list without a popup list");
    return;
  }
  unsigned n = popup_length(o->sub_options);
  if (n != bl->num_binds) {
    char rule[100];
    std::snprintf(rule, sizeof rule, "popup list of %u entries against a bind list of %u", n,
                  bl->num_binds);
    slip(w, who, rule);
  }
  check_popup_cancel(w, who, o->sub_options);
  // The bound on n keeps bind_list[n - 1] inside the array when the lengths differ. With four
  // labels and three bindings the mismatch is reported above and this test is skipped.
  if (n > 0 && is_cancel(o->sub_options[n - 1]) && n <= bl->num_binds) {
    UikObject cancel = bl->bind_list[n - 1];
    if (!cancel || cancel->type != Command ||
        static_cast<UikCommand>(cancel)->appl_func != uik_appl<NoAction>)
      slip(w, who, "cancel entry not bound to a command of NoAction");
  }
  // Runs over the bind list's own count, so bindings beyond a shorter popup list are still
  // visited.
  for (unsigned i = 0; i < bl->num_binds; ++i) {
    UikObject b = bl->bind_list[i];
    if (!b) {
      char rule[60];
      std::snprintf(rule, sizeof rule, "bind list entry %u bound to nothing", i);
      slip(w, who, rule);
    } else if (b->type == Command) {
      check_command(w, static_cast<UikCommand>(b));
    } else if (b->type == Cluster) {
      check_menu(w, static_cast<UikCluster>(b));
    }
  }
}

void
check_option(Walk &w, UikCluster m, const UikOptionRec *o)
{
  const std::string who = option_who(m, o);
  // Stricter than for commands and menus: here even the single blank is a slip.
  if (o->help_text)
    slip(w, who, "carries a help text");
  UikObject b = o->binding;
  if (!b) {
    slip(w, who, "bound to nothing");
    return;
  }
  switch (b->type) {
  case Command: {
    auto *c = static_cast<UikCommand>(b);
    if (has_dynamic_argument(c)) {
      // Without a popup list the option itself starts the command with index 0.
      if (o->sub_options)
        check_popup_cancel(w, who, o->sub_options);
    } else if (o->sub_options)
      // Every entry would start the same command, which never learns the entry chosen.
      slip(w, who, "popup list on a command without a popup index argument");
    check_command(w, c);
    break;
  }
  case Cluster:
    check_menu(w, static_cast<UikCluster>(b));
    break;
  case BindList:
    check_bind_list(w, m, o, static_cast<UikBindListRec *>(b));
    break;
  case Remove:
    break;
  default:
    slip(w, who, "bound to a record of no known kind");
    break;
  }
}

void
check_menu(Walk &w, UikCluster m)
{
  // Entered before the options are walked, so a menu reached again from below stops here.
  if (!w.seen.insert(m).second)
    return;
  const std::string who = menu_who(m);
  if (m->realize != MenuRealize || m->destroy != MenuDestroy)
    slip(w, who, "without the widget hooks MenuRealize and MenuDestroy");
  if (!help_allowed(m->help_text))
    slip(w, who, "help text other than none or a single blank");
  if (m->num_opts == 0 || !m->opts) {
    slip(w, who, "without options");
    return;
  }
  // All entries are tested before the first use, since the title and closing rules read opts[0]
  // and the last entry directly.
  for (unsigned i = 0; i < m->num_opts; ++i)
    if (!m->opts[i]) {
      slip(w, who, "an option record is missing");
      return;
    }

  UikObject title = m->opts[0]->binding;
  if (!title || title->type != Command || static_cast<UikCommand>(title)->num_prms != 0 ||
      static_cast<UikCommand>(title)->appl_func)
    slip(w, who, "option 0 is not a title (a command without function or arguments)");

  const UikOptionRec *last = m->opts[m->num_opts - 1];
  const std::string last_label = name_of(last->print_name);
  // The print name selects the closing rule, so renaming the first menu would hold it to the
  // "return" rule. Both closing labels are compared exactly, without trimming.
  if (m->print_name && std::strcmp(m->print_name, "Initial Menu") == 0) {
    if (last_label != "end")
      slip(w, who, "does not end with \"end\"");
  } else if (m->num_opts < 2 || last_label != "return" || last->binding != &Return) {
    slip(w, who, "does not end with \"return\" bound to Return");
  }

  for (unsigned i = 0; i < m->num_opts; ++i)
    check_option(w, m, m->opts[i]);
}

} // namespace

int
men_check_tree(UikCluster menu, MenCheckReport report, void *data)
{
  Walk w{report, data, 0, {}};
  // The menu must not be null: its fields are read without a test.
  check_menu(w, menu);
  return w.slips;
}
