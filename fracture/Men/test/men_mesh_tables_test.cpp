// The geometry, geometric information and crack definition menus and the subdomain, subregion,
// edge-subdivision, surface and volume meshing menus dumped as text
// (labels with their popup entries, bindings, functions, collector records with their prompts,
// predicates, command names) against the tables as the program's design states them; and the
// element type chosen through the popup index of its option.
#include <gtest/gtest.h>

// The topology kernel comes in with the tables: the X headers first, their region renamed.
#include "Gsw/gsw_tdg.h"

#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "Col/col_keypad.h"
#include "Col/col_pick.h"
#include "Col/col_subdv.h"
#include "Gbl/gbl_crkfrtreg.h"
#include "Gbl/gbl_crkncl.h"
#include "Gbl/gbl_geopage.h"
#include "Gbl/gbl_msh.h"
#include "Gbl/gbl_msh3d.h"
#include "Gbl/gbl_mshqual.h"
#include "Gbl/gbl_mshsurfpage.h"
#include "Gbl/gbl_sdv.h"
#include "Gbl/gbl_sdvpage.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Men/men_cmds.h"
#include "Men/men_pages.h"

namespace {

// Turns an address into its name for the name_of functions below. Null gives the word in none and
// an unlisted address gives "?", which no golden text should hold for a known record; a new
// function or record in a table therefore has to be added to the matching list.
template <class K>
std::string
lookup(const std::map<K, std::string> &known, K key, const char *none)
{
  if (!key)
    return none;
  auto it = known.find(key);
  return it == known.end() ? "?" : it->second;
}

// Makes one map entry from a function: the address of its uik_appl wrapper, which is what a
// command record stores, and the function's name as written. Key and text come from the same
// token, so they can't drift apart.
#define APPL(f)                                                                                    \
  {                                                                                                \
    uik_appl<f>, #f                                                                                \
  }
// The map is built on the first call and kept. NoAction is listed like the others, so a command
// that deliberately does nothing reads "NoAction", while one with a null function, such as a
// title, reads "none".
std::string
name_of_appl(CmdApplFunc f)
{
  static const std::map<CmdApplFunc, std::string> known = {
      APPL(NoAction),
      APPL(gbl_add_dv),
      APPL(gbl_add_ndv),
      APPL(gbl_add_de),
      APPL(gbl_add_dfv),
      APPL(gbl_add_dfe),
      APPL(gbl_spt_de),
      APPL(gbl_unspt_de),
      APPL(gbl_del_dv),
      APPL(gbl_del_de),
      APPL(gbl_del_df),
      APPL(gbl_add_sv),
      APPL(gbl_add_nsv),
      APPL(gbl_del_sv),
      APPL(gbl_add_se),
      APPL(gbl_del_se),
      APPL(gbl_spt_se),
      APPL(gbl_unspt_se),
      APPL(gbl_sdv_db),
      APPL(gbl_set_numsdvs),
      APPL(gbl_set_lensdvs),
      APPL(gbl_set_sdvratio),
      APPL(gbl_unit_sdvratio),
      APPL(gbl_1n_sdvratio),
      APPL(gbl_revert_sdvratio),
      APPL(gbl_sdv_ve),
      APPL(gbl_sdv_all),
      APPL(gbl_sdv_all_retain),
      APPL(gbl_sdv_reset),
      APPL(gbl_sdv_get_cur),
      APPL(gbl_set_elemtype),
      APPL(gbl_set_diagopt),
      APPL(gbl_msh_DgbSetParams),
      APPL(gbl_msh_auto_ArbReg),
      APPL(gbl_msh_userplus_ArbReg),
      APPL(gbl_msh_useronly_ArbReg),
      APPL(gbl_msh_curplus_ArbReg),
      APPL(gbl_msh_nopoints_ArbReg),
      APPL(gbl_msh_auto),
      APPL(gbl_msh_auto_retain),
      APPL(gbl_msh_deleteFaces),
      APPL(gbl_msh_delete_allFaces),
      APPL(gbl_msh_hilite_unFaces),
      APPL(gbl_msh_hilite_quality),
      APPL(gbl_msh_quality_at_vt),
      APPL(gbl_msh_auto_correct),
      APPL(gbl_msh_correct_one),
      APPL(gbl_msh_bimap),
      APPL(gbl_msh_bimapcorn),
      APPL(gbl_msh_bimapcoll),
      APPL(gbl_msh_bimapcollcorn),
      APPL(gbl_msh_transmap),
      APPL(gbl_msh_transcorn),
      APPL(gbl_msh_trimap),
      APPL(gbl_msh_trimapcorn),
      APPL(gbl_add_me),
      APPL(gbl_del_me),
      APPL(gbl_del_mv),
      APPL(gbl_move_mv),
      APPL(gbl_dsp_bemelmtype),
      APPL(gbl_dsp_nodecoord),
      APPL(gbl_msh3d_trimap),
      APPL(gbl_msh3d_trimapcorn),
      APPL(gbl_msh3d_sweep),
      APPL(gbl_msh3d_sweep_crkfrt),
      APPL(gbl_msh3d_arbmesh),
      APPL(gbl_msh3d_automatic),
      APPL(gbl_msh3d_delete),
      APPL(gbl_msh3d_autodelete),
      APPL(gbl_msh_hilite_unRegions),
      APPL(gbl_msh3d_nontri_faces),
      APPL(gbl_add_gf),
      APPL(gbl_create_gf),
      APPL(gbl_create_gf_ext),
      APPL(gbl_del_gf),
      APPL(gbl_del_gfr),
      APPL(gbl_mrg_gf),
      APPL(gbl_add_ge),
      APPL(gbl_create_ge),
      APPL(gbl_create_bsplge),
      APPL(gbl_create_gefr),
      APPL(gbl_del_ge),
      APPL(gbl_del_ger),
      APPL(gbl_add_gve),
      APPL(gbl_add_gvf),
      APPL(gbl_add_ngvf),
      APPL(gbl_add_gvr),
      APPL(gbl_del_gve),
      APPL(gbl_del_gv),
      APPL(gbl_geo_info_vt_coord),
      APPL(gbl_geo_info_vt_dist),
      APPL(gbl_geo_info_surfpt_coord),
      APPL(gbl_geo_info_surfpt_dist),
      APPL(gbl_geo_info_edges_angle),
      APPL(gbl_ncl_symmetrycrack),
      APPL(gbl_del_crk),
      APPL(gbl_ncl_shellcrk),
      APPL(gbl_grow_shellcrk),
      APPL(gbl_grow_virgin_shellcrk),
      APPL(gbl_show_inc_shellcrk),
      APPL(gbl_ncl_lib_flaw),
      APPL(gbl_ncl_read_simple_flaw),
      APPL(gbl_ncl_read_flaw),
      APPL(gbl_ncl_show_flaw),
      APPL(gbl_ncl_add_flaw),
      APPL(gbl_ncl_partthrucrk),
      APPL(gbl_ncl_pennysurfcrk),
      APPL(gbl_ncl_surfloopcrk),
      APPL(gbl_ncl_3Dcrk),
      APPL(gbl_add_crkfrtreg),
      APPL(gbl_del_crkfrtreg),
  };
  return lookup(known, f, "none");
}
#undef APPL

// The same pairing for the predicates, keyed by the uik_avail wrapper that an option stores.
#define AVAIL(f)                                                                                   \
  {                                                                                                \
    uik_avail<f>, #f                                                                               \
  }
// An option without a predicate reads "always" instead of "none", as nothing then limits when it
// is offered.
std::string
name_of_avail(UikAvailPred p)
{
  static const std::map<UikAvailPred, std::string> known = {
      AVAIL(gbl_avail_geopage),   AVAIL(gbl_avail_sdmpage),     AVAIL(gbl_avail_srgpage),
      AVAIL(gbl_avail_sdvpage),   AVAIL(gbl_avail_mshsurfpage), AVAIL(gbl_avail_cstrmshsurfpage),
      AVAIL(gbl_avail_msh3dpage),
  };
  return lookup(known, p, "always");
}
#undef AVAIL

// Keyed by the uik_hook wrapper, the form in which a menu record holds its page hooks.
#define HOOK(f)                                                                                    \
  {                                                                                                \
    uik_hook<f>, #f                                                                                \
  }
// One list serves the buildup, teardown and command buildup hooks, since all three have the same
// type; only the position in the header line tells which role a hook plays.
std::string
name_of_hook(UikPageHook h)
{
  static const std::map<UikPageHook, std::string> known = {
      HOOK(gbl_bldup_sdmpage),
      HOOK(gbl_trdwn_sdmpage),
      HOOK(gbl_bldup_sdmcmd),
      HOOK(gbl_bldup_srgpage),
      HOOK(gbl_trdwn_srgpage),
      HOOK(gbl_bldup_srgcmd),
      HOOK(gbl_bldup_sdvpage),
      HOOK(gbl_trdwn_sdvpage),
      HOOK(gbl_bldup_sdvcmd),
      HOOK(gbl_bldup_mshsurfpage),
      HOOK(gbl_trdwn_mshsurfpage),
      HOOK(gbl_bldup_mshcmd),
      HOOK(gbl_bldup_mappedmshsurfpage),
      HOOK(gbl_trdwn_mappedmshsurfpage),
      HOOK(gbl_bldup_cstrmshsurfpage),
      HOOK(gbl_trdwn_cstrmshsurfpage),
      HOOK(gbl_bldup_cstrmshcmd),
      HOOK(gbl_bldup_msh3dpage),
      HOOK(gbl_trdwn_msh3dpage),
      HOOK(gbl_bldup_msh3dcmd),
      HOOK(gbl_bldup_geopage),
      HOOK(gbl_trdwn_geopage),
      HOOK(gbl_bldup_geocmd),
      HOOK(gbl_bldup_crknclpage),
      HOOK(gbl_trdwn_crknclpage),
      HOOK(gbl_bldup_crknclcmd),
  };
  return lookup(known, h, "none");
}
#undef HOOK

// Pairs a record's address with its name. It serves the collectors and the menus alike, the
// address converting to the key type of the map it stands in, so it is undefined only after the
// second list.
#define REC(r)                                                                                     \
  {                                                                                                \
    &r, #r                                                                                         \
  }
// The test for DynamicValue comes before the search, so any popup index record reads the same
// whatever its address. A null collector skips that test, which would read the record, and ends as
// "none".
std::string
name_of_collector(const ColGenericRec *c)
{
  if (c && ColGetType(c) == DynamicValue)
    return "popup index";
  static const std::map<const ColGenericRec *, std::string> known = {
      REC(Keypad),        REC(SubdvEdges),       REC(HitEdge),        REC(HitVertex),
      REC(HitNVertex),    REC(HitNEdges),        REC(HitNFaces),      REC(HitFace),
      REC(Hit1MshVertex), REC(Hit3Vertex),       REC(Hit4Vertex),     REC(TdMapPoint),
      REC(MapNPts),       REC(TdMapNFacePoints), REC(TdMapLine),      REC(IntrFcFromBdy),
      REC(CreateFace),    REC(TdRegion),         REC(TdHit8VtsOnReg), REC(SweptMesh),
      REC(CreateEdge),    REC(TdNPoint),         REC(NclShellCrk),    REC(NclPartThruCrk),
      REC(NclPnySurfCrk), REC(NclSurfLoopCrk),   REC(HitCrkEdge),
  };
  return lookup(known, c, "none");
}

// Names both the menu being dumped and the menus its options open. The identity is the address, so
// a second record with the same title would read "?" and not pass for the listed one.
std::string
name_of_menu(const UikClusterRec *m)
{
  static const std::map<const UikClusterRec *, std::string> known = {
      REC(SdmMenu),     REC(SrgMenu),       REC(SdvMenu),      REC(MshMenu),
      REC(Msh3dMenu),   REC(MappedMshMenu), REC(CnstrMshMenu), REC(GeoMenu),
      REC(GeoInfoMenu), REC(CrkNclMenu),    REC(ShellCrkMenu), REC(ThreeDCrkMenu),
  };
  return lookup(known, m, "none");
}
#undef REC

// Writes the function, the arguments and the command's own name, which may differ from the
// option's label. There is no line end, because dump() adds the availability after an option but
// not after a popup entry.
void
dump_command(std::ostream &out, const UikCommandRec *c)
{
  out << " | " << name_of_appl(c->appl_func) << " |";
  if (!c->num_prms)
    out << " none";
  for (unsigned i = 0; i < c->num_prms; i++) {
    // The first argument follows a blank and later ones a semicolon, so two collectors read
    // "HitFace; Keypad". A prompt is written only where the record has one, which keeps a null
    // prompt apart from an empty one.
    out << (i ? "; " : " ") << name_of_collector(c->args[i].col);
    if (c->args[i].prompt)
      out << " with prompt \"" << c->args[i].prompt << "\"";
  }
  out << " | \"" << c->print_name << "\"";
}

// Builds the text that the golden files are compared with character by character, so any change of
// a separator or a word here calls for the same change in those files.
std::string
dump(const UikClusterRec &m)
{
  std::ostringstream out;
  out << "\"" << m.print_name << "\" (" << name_of_menu(&m) << "): " << m.num_opts
      << " options; hooks " << name_of_hook(m.buildup) << " / " << name_of_hook(m.teardown) << " / "
      << name_of_hook(m.cmd_buildup) << "\n";
  for (unsigned i = 0; i < m.num_opts; i++) {
    const UikOptionRec *o = m.opts[i];
    out << i << " | \"" << o->print_name << "\"";
    // The binding is a base pointer, and its type is the only guide to the record behind it; the
    // casts below rely on it. An option must have a binding, as it is read here without a test.
    const UikType t = o->binding->type;
    // Only a command shows its popup entries within the line. A bind list has them on lines of
    // their own further down, each beside the command it starts.
    if (t == Command && o->sub_options) {
      out << " (popup: ";
      // The list has no count and runs up to its null pointer.
      for (char **s = o->sub_options; *s; s++)
        out << (s == o->sub_options ? "" : ", ") << "\"" << *s << "\"";
      out << ")";
    }
    out << " | ";
    if (t == Command) {
      const auto *c = static_cast<const UikCommandRec *>(o->binding);
      // A command without a function counts as a title only in the first place; further down it
      // would read "command" with the function "none", so a misplaced title shows up in the
      // comparison.
      out << (i == 0 && !c->appl_func ? "title" : "command");
      dump_command(out, c);
    } else if (t == Cluster) {
      out << "menu " << name_of_menu(static_cast<const UikClusterRec *>(o->binding));
    } else if (t == Remove) {
      out << "return";
    } else if (t == BindList) {
      out << "popup list";
    }
    out << " | " << name_of_avail(o->avail) << "\n";
    if (t == BindList) {
      const auto *b = static_cast<const UikBindListRec *>(o->binding);
      // The count comes from the bind list and the labels from the option, so the popup list must
      // be at least as long as the bind list. With option 4 and two bindings the lines begin 4.0
      // and 4.1.
      for (unsigned k = 0; k < b->num_binds; k++) {
        out << i << "." << k << " | \"" << o->sub_options[k] << "\" | command";
        dump_command(out, static_cast<const UikCommandRec *>(b->bind_list[k]));
        out << "\n";
      }
    }
  }
  return out.str();
}

// The missing file is a fatal failure, so the long comparison isn't made against an empty text.
// MEN_GOLDEN_DIR must be a string literal, as it is joined to the file name by the preprocessor's
// neighbour rule for literals.
TEST(MenTables, SubdivisionAndMeshingMenusAsDesigned)
{
  std::ifstream golden(MEN_GOLDEN_DIR "/men_subdiv_mesh_tables.txt");
  ASSERT_TRUE(golden.good());
  std::stringstream want;
  want << golden.rdbuf();
  std::string got;
  // The order of the menus is the order of the golden text; a menu added here needs its block at
  // the same place there.
  for (const UikClusterRec *m :
       {&SdmMenu, &SrgMenu, &SdvMenu, &MshMenu, &MappedMshMenu, &CnstrMshMenu, &Msh3dMenu})
    got += dump(*m) + "\n";
  // Each dump ends its last line itself, and the added line end makes an empty line between two
  // menus. Dropping the final one leaves the text with a single line end at its close.
  got.pop_back();
  EXPECT_EQ(got, want.str());
}

// Works like the test above on a golden file of its own, so a change to the geometry or crack
// menus leaves the meshing text alone.
TEST(MenTables, GeometryAndCrackDefinitionMenusAsDesigned)
{
  std::ifstream golden(MEN_GOLDEN_DIR "/men_geo_tables.txt");
  ASSERT_TRUE(golden.good());
  std::stringstream want;
  want << golden.rdbuf();
  std::string got;
  for (const UikClusterRec *m :
       {&GeoMenu, &GeoInfoMenu, &CrkNclMenu, &ShellCrkMenu, &ThreeDCrkMenu})
    got += dump(*m) + "\n";
  got.pop_back();
  EXPECT_EQ(got, want.str());
}

TEST(MenTables, ElementTypeCancelPassesItsIndexAndChangesNothing)
{
  // The option's command receives the index of the popup entry it was started with.
  const UikOptionRec *type_opt = MshMenu.opts[1];
  // Fixes the option by its label before the cast below, which is valid only for a command; a menu
  // reordered in the table stops the test here.
  ASSERT_STREQ(type_opt->print_name, "Element Type");
  const auto *cmd = static_cast<const UikCommandRec *>(type_opt->binding);
  // Ties the index 2 used below to the entry it stands for. Both fatal checks come before the
  // state is touched, so a failure in them leaves nothing to restore.
  ASSERT_STREQ(type_opt->sub_options[2], "   Cancel    ");
  // The current element type is shared program state, so the test starts from the reset value and
  // resets it again at the end.
  gbl_vldrreset();
  const int before = gbl_vldrcurr(GET_ELEM_TYPE, 0, 0);
  const Argument cancel_index = 2;
  // Calls the wrapper with an array of one argument, the popup index, as the command's single
  // popup index parameter expects. Cancel has no separate binding here: the same function receives
  // index 2 and must leave the type alone.
  cmd->appl_func(&cancel_index, 1);
  EXPECT_EQ(gbl_vldrcurr(GET_ELEM_TYPE, 0, 0), before);
  const Argument triangles = 0;
  cmd->appl_func(&triangles, 1);
  // The index and the stored type are different numbers: entry 0 of the list sets the type to 2.
  // The check also shows that the call does reach the state, without which the cancel check would
  // prove little.
  EXPECT_EQ(gbl_vldrcurr(GET_ELEM_TYPE, 0, 0), 2);
  gbl_vldrreset();
}

} // namespace
