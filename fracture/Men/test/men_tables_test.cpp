// The first, main and group menus dumped as text (labels, bindings, functions, collectors with
// their prompts, predicates, command names) against the tables as the program's design states
// them.
#include <gtest/gtest.h>

// The topology kernel comes in with the tables: the X headers first, their region renamed.
#include "Gsw/gsw_tdg.h"

#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "Gbl/gbl_group.h"
#include "Gbl/gbl_main.h"
#include "Gbl/gbl_vldrio.h"
#include "Men/men_pages.h"

namespace {

// Turns the three static menu tables into text and compares it with a stored file as one string,
// so a change in a label, binding, hook or order shows up as a text difference. The test calls
// dump once per menu; dump writes a header and one row per option, and hands commands to
// dump_command. Function pointers have no printable name, so the name_of_ helpers match them by
// address against the template instantiations expected in the tables.
std::string
name_of_appl(CmdApplFunc f)
{
  static const std::map<CmdApplFunc, std::string> known = {
      {uik_appl<gbl_read_geom>, "gbl_read_geom"},
      {uik_appl<gbl_input_fys>, "gbl_input_fys"},
      {uik_appl<gbl_input_afys>, "gbl_input_afys"},
      {uik_appl<gbl_output_fys>, "gbl_output_fys"},
      {uik_appl<gbl_output_afys>, "gbl_output_afys"},
      {uik_appl<gbl_end_veldr>, "gbl_end_veldr"},
      {uik_appl<gbl_create_group>, "gbl_create_group"},
      {uik_appl<gbl_select_group>, "gbl_select_group"},
      {uik_appl<gbl_add_region_group>, "gbl_add_region_group"},
      {uik_appl<gbl_add_face_group>, "gbl_add_face_group"},
      {uik_appl<gbl_add_edge_group>, "gbl_add_edge_group"},
      {uik_appl<gbl_add_vert_group>, "gbl_add_vert_group"},
      {uik_appl<gbl_delete_region_group>, "gbl_delete_region_group"},
      {uik_appl<gbl_delete_face_group>, "gbl_delete_face_group"},
      {uik_appl<gbl_delete_edge_group>, "gbl_delete_edge_group"},
      {uik_appl<gbl_delete_vert_group>, "gbl_delete_vert_group"},
      {uik_appl<gbl_delete_group>, "gbl_delete_group"},
      {uik_appl<gbl_display_group>, "gbl_display_group"},
      {uik_appl<NoAction>, "NoAction"},
  };
  // Null is told apart from an unlisted function: "none" means nothing is bound, "?" that the
  // table above lacks an entry.
  if (!f)
    return "none";
  auto it = known.find(f);
  return it == known.end() ? "?" : it->second;
}

std::string
name_of_avail(UikAvailPred p)
{
  // An option without a predicate prints as "always".
  if (!p)
    return "always";
  if (p == uik_avail<gbl_avail_mainpage>)
    return "gbl_avail_mainpage";
  if (p == uik_avail<gbl_avail_grouppage>)
    return "gbl_avail_grouppage";
  return "?";
}

std::string
name_of_hook(UikPageHook h)
{
  static const std::map<UikPageHook, std::string> known = {
      {uik_hook<trdwn_initpage>, "trdwn_initpage"},
      {uik_hook<gbl_bldup_mainpage>, "gbl_bldup_mainpage"},
      {uik_hook<gbl_trdwn_mainpage>, "gbl_trdwn_mainpage"},
      {uik_hook<gbl_bldup_grouppage>, "gbl_bldup_grouppage"},
      {uik_hook<gbl_trdwn_grouppage>, "gbl_trdwn_grouppage"},
      {uik_hook<gbl_bldup_groupcmd>, "gbl_bldup_groupcmd"},
  };
  if (!h)
    return "none";
  auto it = known.find(h);
  return it == known.end() ? "?" : it->second;
}

// Appends to a row the caller has begun and leaves it open, since option rows still need their
// availability column.
void
dump_command(std::ostream &out, const UikCommandRec *c)
{
  out << " | " << name_of_appl(c->appl_func) << " |";
  if (!c->num_prms)
    out << " none";
  for (unsigned i = 0; i < c->num_prms; i++) {
    // The cast holds only if every args entry points to a ColObj.
    const auto *col = reinterpret_cast<const ColObj *>(c->args[i].col);
    out << " " << (col->print_name ? col->print_name : "?");
    if (c->args[i].prompt)
      out << " with prompt \"" << c->args[i].prompt << "\"";
  }
  out << " | \"" << c->print_name << "\"";
}

std::string
dump(const UikClusterRec &m)
{
  std::ostringstream out;
  out << "\"" << m.print_name << "\": " << m.num_opts << " options; hooks "
      << name_of_hook(m.buildup) << " / " << name_of_hook(m.teardown) << " / "
      << name_of_hook(m.cmd_buildup) << "\n";
  for (unsigned i = 0; i < m.num_opts; i++) {
    const UikOptionRec *o = m.opts[i];
    out << i << " | \"" << o->print_name << "\" | ";
    // The tag decides which record the binding is cast to, so it must agree with the real type,
    // and binding may not be null. A type outside the four below leaves its column empty.
    const UikType t = o->binding->type;
    if (t == Command) {
      const auto *c = static_cast<const UikCommandRec *>(o->binding);
      // Only option 0 can be a title: with a null appl_func and no parameters it gives 0 | "X" |
      // title | none | none | "X" | always.
      out << (i == 0 && !c->appl_func ? "title" : "command");
      dump_command(out, c);
    } else if (t == Cluster) {
      out << "menu \"" << static_cast<const UikClusterRec *>(o->binding)->print_name << "\"";
    } else if (t == Remove) {
      out << "return";
    } else if (t == BindList) {
      out << "popup list";
    }
    out << " | " << name_of_avail(o->avail) << "\n";
    // Popup entries follow once the parent row has ended, numbered like 3.0 and 3.1.
    if (t == BindList) {
      const auto *b = static_cast<const UikBindListRec *>(o->binding);
      // sub_options and bind_list run in parallel, so both need num_binds entries, and each
      // binding must be a command.
      for (unsigned k = 0; k < b->num_binds; k++) {
        out << i << "." << k << " | \"" << o->sub_options[k] << "\" | command";
        dump_command(out, static_cast<const UikCommandRec *>(b->bind_list[k]));
        out << "\n";
      }
    }
  }
  return out.str();
}

TEST(MenTables, FirstMainAndGroupMenusAsDesigned)
{
  std::ifstream golden(MEN_GOLDEN_DIR "/men_init_tables.txt");
  // Stops here if the file can't be opened, rather than comparing against empty text.
  ASSERT_TRUE(golden.good());
  std::stringstream want;
  want << golden.rdbuf();
  // Each dump ends in a newline, so the added one leaves a blank line between menus; the stored
  // file must match that exactly.
  EXPECT_EQ(dump(InitMenu) + "\n" + dump(MainMenu) + "\n" + dump(GroupMenu), want.str());
}

} // namespace
