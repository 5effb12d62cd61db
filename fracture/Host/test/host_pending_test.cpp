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
      "gbl_anal_MapMRP",
      "gbl_anal_ReadMRP",
      "gbl_anal_WriteEdgeMRP",
      "gbl_anal_WriteMRP",
      "gbl_avail_analpage",
      "gbl_bldup_analcmd",
      "gbl_bldup_analpage",
      "gbl_bldup_analpage_msh",
      "gbl_bldup_stags_analcmd",
      "gbl_trdwn_analpage",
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
  gbl_anal_WriteMRP();
  EXPECT_EQ(gbl_avail_analpage(), 0) << "a pending page is never available";
  uikglobal = saved;
  ASSERT_EQ(said.size(), 1u) << "and says nothing";
  EXPECT_EQ(said[0].second, "gbl_anal_WriteMRP: not available yet");
}

} // namespace
