// The pending commands unit: its list of names only shrinks, a pending function says so through
// the message hook, a pending batch mode prints its vector and fails, a pending menu holds only
// its title and "return".
#include <gtest/gtest.h>

// The topology kernel comes in with the tables: the X headers first, their region renamed.
#include "Gsw/gsw_tdg.h"

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "Gbl/gbl_vldr_batch.h"
#include "Host/host_pending_cmds.h"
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
  // Remove a name here when its real definition lands; never add one.
  const std::set<std::string> allowed = {
      "AnalMenu",
      "GeoMenu",
      "Msh3dMenu",
      "MshMenu",
      "PosMenu",
      "SdmMenu",
      "SdvMenu",
      "SimMenu",
      "SrgMenu",
      "gbl_vldr_batch_FEM",
      "gbl_vldr_batch_LUMEX",
      "gbl_vldr_batch_TUL",
      "gbl_vldr_batch_compute_sifs",
      "gbl_vldr_batch_read_write",
      "gbl_sdv_ansys_bias",
      "gbl_sdv_center_bias",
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
  EXPECT_EQ(gbl_sdv_center_bias(nullptr, 2, 1.0f, nullptr, nullptr, nullptr, nullptr), 0);
  uikglobal = saved;
  ASSERT_EQ(said.size(), 1u);
  EXPECT_EQ(said[0].second, "gbl_sdv_center_bias: not available yet");

  for (UikCluster m : {&GeoMenu, &SimMenu, &SdmMenu, &SrgMenu, &SdvMenu, &MshMenu, &Msh3dMenu,
                       &AnalMenu, &PosMenu}) {
    ASSERT_EQ(m->num_opts, 2u) << m->print_name;
    EXPECT_STREQ(m->opts[0]->print_name, m->print_name);
    EXPECT_EQ(m->opts[1]->binding, static_cast<UikObject>(&Return));
    EXPECT_STREQ(m->opts[1]->print_name, "return");
  }

  char a0[] = "veldrix", a1[] = "-TUL", a2[] = "x";
  char *v[] = {a0, a1, a2, nullptr};
  testing::internal::CaptureStdout();
  const int ok = gbl_vldr_batch_TUL(3, v);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(ok, 0);
  EXPECT_EQ(out, "-TUL veldrix -TUL x\n");
}

} // namespace
