// The commands of the modeler's start-up: refresh the focus window's model, end the program
// (asking first while models have unsaved changes), and the "Test" pulldown of model windows.
#include "Main/zar_startup.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "Col/zr_winmgr.h"
#include "Dgb/dgb_Message.h"
#include "Main/zar_models.h"
#include "Men/zr_men.h"
#include "Tdg/tdg.h"
#include "Utl/utl_echo.h"

namespace {

OdcReturnVal
send(OdcObject target, OdcMsg selector, OdcArg a1 = 0, OdcArg a2 = 0, OdcArg a3 = 0, OdcArg a4 = 0)
{
  return OdcSendMsg(target, selector, a1, a2, a3, a4, 0, 0);
}

// Gives null where the table has no model for the index, so each caller tests the result before
// using it.
ZarModel
live_model(long index)
{
  return zar_model_at(int(index));
}

} // namespace

// Returns 1 once the display message has been sent, and 0 when there is no window manager, model,
// geometry or window to draw with.
int
ZarRefresh(void)
{
  if (!gbl_win_mgr)
    return 0;
  const long index = static_cast<long>(OdcSendMsg(gbl_win_mgr, "getFocusData", 0, 0, 0, 0, 0, 0));
  ZarModel m = live_model(index);
  if (!m || !m->geom || !m->window)
    return 0;
  OdcSendMsg(m->geom, "display", static_cast<OdcArg>(m->window), 0, 0, 0, 0, 0);
  return 1;
}

int
ZarCommandInterp(void)
{
  return ZarRefresh();
}

std::string
zar_exit_question(int n)
{
  return "Unsaved changes in " + std::to_string(n) + " model(s). End anyway?";
}

// Returns only when the user declines, and then with 0; otherwise std::exit ends the process here.
int
ZarExit(void)
{
  int dirty = 0;
  // A dirty flag counts only while its slot still yields a model.
  for (int i = 0; i < num_mods; ++i)
    if (live_model(i) && mod_tbl[i].dirty)
      ++dirty;
  // A batch run skips the question and ends even with unsaved changes.
  if (dirty > 0 && !batch_run) {
    const std::string question = zar_exit_question(dirty);
    const char *lines[] = {question.c_str(), nullptr};
    const char *labels[] = {"End", "Cancel", nullptr};
    // The answer is compared with 0, the position of "End" in labels; any other answer keeps the
    // program running.
    if (DgbBlockingMessage(lines, labels) != 0)
      return 0;
  }
  std::fflush(stdout);
  if (echo_file)
    std::fflush(echo_file);
  std::exit(0);
}

// Item numbers follow the order of the options array in zar_add_test_menu, so the two must change
// together.
void
TestHandler(void *, int item)
{
  ZarModel m = live_model(focus_model);
  if (!m || !m->window)
    return;
  if (item == 0) {
    if (auto c = reinterpret_cast<TdgCtxPtr>(send(m->window, "getCtx")))
      TdgWarnock(c);
  } else if (item == 1) {
    auto w = reinterpret_cast<Widget>(send(m->window, "getWidget"));
    if (!w)
      return;
    // Static storage keeps both arrays valid after the handler returns, should the widget hold on
    // to the pointers; their sizes must match the counts 10 and 11 passed below.
    static Pixel colours[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    static float levels[11] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    XtVaSetValues(w, "vyxHasContour", 1, "vyxTdgNumCon", 10, "vyxTdgNumVals", 11, "vyxTdgConColors",
                  colours, "vyxTdgConVals", levels, nullptr);
  }
}

void
zar_add_test_menu(OdcObject window)
{
  if (!app_resources.has_test_menu || !window)
    return;
  // Named arrays give the writable char pointers that options needs, which string literals cannot
  // supply in C++.
  static char hidden[] = "Hidden Line", contours[] = "Add Contours";
  static char *options[] = {hidden, contours, nullptr};
  OdcSendMsg(window, "addMenu", OdcPtrToArg("Test"), OdcPtrToArg(options),
             OdcPtrToArg(reinterpret_cast<void *>(TestHandler)), 0, 0, 0);
}
