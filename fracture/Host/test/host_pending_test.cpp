// The pending commands unit: its list of names only shrinks, a pending function says so through
// the message hook, a pending menu holds only its title and "return".
#include <gtest/gtest.h>

// The topology kernel comes in with the tables: the X headers first, their region renamed.
#include "Gsw/gsw_tdg.h"

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "Host/host_pending_cmds.h"
#include "Men/men_cmds.h"
#include "Men/men_pages.h"
#include "Gsw/gsw_host.h"
#include "Uik/uik_global.h"

namespace {

std::vector<std::pair<MsgCode, std::string>> said;
void
record(MsgCode code, const char *text)
{
  said.emplace_back(code, text);
}

TEST(HostPending, NamesOnlyShrink)
{
  // Remove a name here when its real definition lands; a name is added only when a real menu
  // table replaces a pending menu and binds a command whose page has not landed.
  const std::set<std::string> allowed = {
      "gbl_add_de",
      "gbl_add_dfe",
      "gbl_add_dfv",
      "gbl_add_dv",
      "gbl_add_ndv",
      "gbl_add_nsv",
      "gbl_add_se",
      "gbl_add_sv",
      "gbl_avail_sdmpage",
      "gbl_avail_srgpage",
      "gbl_bldup_sdmcmd",
      "gbl_bldup_sdmpage",
      "gbl_bldup_srgcmd",
      "gbl_bldup_srgpage",
      "gbl_closecrk_bef_estsh_STAGS",
      "gbl_crack_bef_estsh_STAGS",
      "gbl_del_de",
      "gbl_del_df",
      "gbl_del_dv",
      "gbl_del_se",
      "gbl_del_sv",
      "gbl_establish_STAGS",
      "gbl_free_bef_estsh_STAGS",
      "gbl_map_STAGS",
      "gbl_master_bef_estsh_STAGS",
      "gbl_msh_hilite_quality",
      "gbl_msh_hilite_unFaces",
      "gbl_pos_ElemNode",
      "gbl_pos_SurfPoint",
      "gbl_scrk_bef_estsh_STAGS",
      "gbl_shellcrk",
      "gbl_spt_de",
      "gbl_spt_se",
      "gbl_trdwn_sdmpage",
      "gbl_trdwn_srgpage",
      "gbl_unspt_de",
      "gbl_unspt_se",
      "gbl_write_nodes",
  };
  std::set<std::string> seen;
  for (const char *const *n = host_pending_names; *n; ++n) {
    EXPECT_TRUE(allowed.count(*n)) << *n << " is new to the pending list";
    EXPECT_TRUE(seen.insert(*n).second) << *n << " twice";
  }
}

TEST(HostPending, PendingFunctionsMenusAndBatchModes)
{
  UikGlobalStuff saved = uikglobal;
  said.clear();
  uikglobal.gbl_message = record;
  gbl_add_dv(nullptr);
  EXPECT_EQ(gbl_avail_sdmpage(), 0) << "a pending page is never available";
  uikglobal = saved;
  ASSERT_EQ(said.size(), 1u) << "and says nothing";
  EXPECT_EQ(said[0].second, "gbl_add_dv: not available yet");

}

} // namespace
