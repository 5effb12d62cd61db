// The text dump of a menu record for the golden files of the menu tables.
#include "Men/test/men_dump.h"

#include <sstream>

#include "Col/col_interp.h"

namespace {

// A null key gives the caller's word for "nothing there", while a key missing from the table gives
// "?", so the two stay apart in the dump. K is deduced from both the map and the key, so a key
// must already have the map's exact pointer type.
template <class K>
std::string
lookup(const std::map<K, std::string> &known, K key, const char *none)
{
  if (!key)
    return none;
  auto it = known.find(key);
  return it == known.end() ? "?" : it->second;
}

// Leaves the line open: after an option's command the availability still follows, after a popup
// entry only the line end.
void
dump_command(std::ostream &out, const UikCommandRec *c, const MenNames &names)
{
  out << " | " << lookup(names.appl, c->appl_func, "none") << " |";
  if (!c->num_prms)
    out << " none";
  for (unsigned i = 0; i < c->num_prms; i++) {
    const ColGenericRec *col = c->args[i].col;
    // The popup index is told by its type, so such records need no entry in the names. The null
    // test must come first, as ColGetType reads the record.
    out << (i ? "; " : " ")
        << (col && ColGetType(col) == DynamicValue ? std::string("popup index")
                                                   : lookup(names.collector, col, "none"));
    if (c->args[i].prompt)
      out << " with prompt \"" << c->args[i].prompt << "\"";
  }
  out << " | \"" << c->print_name << "\"";
}

} // namespace

std::string
men_dump(const UikClusterRec &m, const MenNames &names)
{
  std::ostringstream out;
  out << "\"" << m.print_name << "\" (" << lookup(names.menu, &m, "none") << "): " << m.num_opts
      << " options; hooks " << lookup(names.hook, m.buildup, "none") << " / "
      << lookup(names.hook, m.teardown, "none") << " / "
      << lookup(names.hook, m.cmd_buildup, "none") << "\n";
  for (unsigned i = 0; i < m.num_opts; i++) {
    const UikOptionRec *o = m.opts[i];
    out << i << " | \"" << o->print_name << "\"";
    // Read without a null test, so each option of a dumped menu needs a binding. The type then
    // decides which cast is valid.
    const UikType t = o->binding->type;
    if (t == Command && o->sub_options) {
      out << " (popup: ";
      for (char **s = o->sub_options; *s; s++)
        out << (s == o->sub_options ? "" : ", ") << "\"" << *s << "\"";
      out << ")";
    }
    out << " | ";
    if (t == Command) {
      const auto *c = static_cast<const UikCommandRec *>(o->binding);
      // Only option 0 can read "title", and only without a function.
      out << (i == 0 && !c->appl_func ? "title" : "command");
      dump_command(out, c, names);
    } else if (t == Cluster) {
      out << "menu " << lookup(names.menu, static_cast<const UikClusterRec *>(o->binding), "none");
    } else if (t == Remove) {
      out << "return";
    } else if (t == BindList) {
      out << "popup list";
    }
    out << " | " << lookup(names.avail, o->avail, "always") << "\n";
    if (t == BindList) {
      const auto *b = static_cast<const UikBindListRec *>(o->binding);
      for (unsigned k = 0; k < b->num_binds; k++) {
        out << i << "." << k << " | \"" << o->sub_options[k] << "\" | command";
        dump_command(out, static_cast<const UikCommandRec *>(b->bind_list[k]), names);
        out << "\n";
      }
    }
  }
  return out.str();
}
