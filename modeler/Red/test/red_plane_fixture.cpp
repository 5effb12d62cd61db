/*
 * Swaps the global message hook for a recorder around each test, so that report texts collect in
 * one list which the mnemonic queries search. SetUp saves the previous hook and TearDown puts it
 * back, and both run sas_init. The model check is separate: it walks the current model's face
 * ring.
 */
#include "Red/test/red_plane_fixture.h"

#include "Err/err_vldr.h"
#include "Red/red_adj.h"
#include "Red/red_int.h"
#include "Red/test/red_check.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_init.h"
#include "Uik/uik_global.h"

#include <string>
#include <vector>

namespace {

std::vector<std::string> g_reports;
UikGblMessage g_saved = nullptr;

void
record(MsgCode, const char *text)
{
  g_reports.emplace_back(text ? text : "");
}

} // namespace

void
RedPlaneTest::SetUp()
{
  // The static flag lets err_vldr run once per process, however many tests are set up.
  static bool registered = false;
  if (!registered) {
    err_vldr();
    registered = true;
  }
  sas_init();
  g_reports.clear();
  g_saved = uikglobal.gbl_message;
  uikglobal.gbl_message = record;
}

void
RedPlaneTest::TearDown()
{
  uikglobal.gbl_message = g_saved;
  sas_init();
}

bool
RedPlaneTest::reported(const char *mnemonic)
{
  // The mnemonic matches as a prefix: "ABC" also finds "-I-ABCDEF".
  for (const std::string &m : g_reports)
    if (m.find(std::string("-I-") + mnemonic) != std::string::npos)
      return true;
  return false;
}

bool
RedPlaneTest::warned(const char *mnemonic)
{
  for (const std::string &m : g_reports)
    if (m.find(std::string("-W-") + mnemonic) != std::string::npos)
      return true;
  return false;
}

void
RedPlaneTest::clear_reports()
{
  g_reports.clear();
}

void
red_plane_check(const char *step)
{
  EXPECT_EQ(red_check_report(), "") << "after " << step;
  Model *m = red_st.curr_model;
  // A model without faces has no ids to test and passes here.
  if (!m || !m->mf_ptr)
    return;
  Face *f = m->mf_ptr;
  do {
    for (Faceuse *fu : {f->ffu_ptr, f->ffu_ptr ? f->ffu_ptr->fufu_mate_ptr : nullptr})
      if (fu) {
        EXPECT_GT(fu->cnt, 0) << "a face use left marked after " << step;
      }
    f = f->f_next;
  } while (f && f != m->mf_ptr);
}
