#ifndef ZR_MAIN_TEST_COMMAND_FIXTURE_H
#define ZR_MAIN_TEST_COMMAND_FIXTURE_H

// A fresh model table, selection, cut buffer and window manager for a test of the modeler's
// commands without a display, run in a directory of its own (removed afterwards) with the
// message hook's lines recorded.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Col/zr_winmgr.h"
#include "Host/test/zr_window_fake.h"
#include "Main/test/model_fixture.h"
#include "Main/test/zar_headless_host.h"
#include "Main/zar_models.h"
#include "Main/zar_select.h"
#include "Uik/uik_global.h"

int ZarNewModel(void);

namespace zrt {

/// The lines the message hook was given, each as "<code> <text>".
inline std::vector<std::string> &
hook_lines()
{
  static std::vector<std::string> lines;
  return lines;
}

inline void
record_hook(MsgCode code, const char *text)
{
  hook_lines().push_back(std::to_string(int(code)) + " " + text);
}

inline std::string
slurp(const std::string &path)
{
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class CommandTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    reset();
    hook_lines().clear();
    saved_hook_ = uikglobal.gbl_message;
    uikglobal.gbl_message = record_hook;
    saved_select_ = select_info;
    saved_cut_ = cut_info;
    select_info = ZarSelectInit();
    cut_info = ZarCutInit();
    zar_models_reset();
    gbl_win_mgr = OdcSendFactoryMsg(WinMgrClass, "new", 0, 0, 0, 0, 0);
    std::string tmpl = ::testing::TempDir() + "zr_cmd_XXXXXX";
    std::vector<char> name(tmpl.begin(), tmpl.end());
    name.push_back('\0');
    ASSERT_NE(mkdtemp(name.data()), nullptr);
    dir_ = std::string(name.data()) + "/";
    saved_cwd_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
  }
  void TearDown() override
  {
    for (int i = 0; i < num_mods; ++i) {
      if (!mod_tbl[i].removed && mod_tbl[i].geom)
        msg(mod_tbl[i].geom, "free");
      if (mod_tbl[i].window)
        msg(mod_tbl[i].window, "free");
    }
    zar_models_reset();
    ZarCutClear(cut_info);
    utl_free(select_info->selected);
    utl_free(select_info);
    utl_free(cut_info->cut);
    utl_free(cut_info);
    select_info = saved_select_;
    cut_info = saved_cut_;
    msg(gbl_win_mgr, "free");
    gbl_win_mgr = 0;
    uikglobal.gbl_message = saved_hook_;
    std::filesystem::current_path(saved_cwd_);
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
    reset();
  }
  /// A file of the test's directory with the text.
  std::string write(const std::string &tail, const std::string &text)
  {
    std::ofstream(dir_ + tail, std::ios::binary) << text;
    return dir_ + tail;
  }
  /// The files of the test's directory, by name.
  std::vector<std::string> files() const
  {
    std::vector<std::string> out;
    for (const auto &e : std::filesystem::directory_iterator(dir_))
      out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }
  /// A new model whose window holds the focus; its index.
  static int new_model_in_focus()
  {
    EXPECT_EQ(ZarNewModel(), 1);
    msg(mod_tbl[num_mods - 1].window, "grabFocus");
    return num_mods - 1;
  }
  static OdcObject add_point(int index, GeoCoord p, const char *name)
  {
    const OdcObject pt = OdcSendFactoryMsg(PointClass, "new", P(&p), P(name), 0, 0, 0);
    msg(mod_tbl[index].geom, "addPoint", pt);
    return pt;
  }
  static int count_of(int index, const char *selector)
  {
    int n = 0;
    msg(mod_tbl[index].geom, selector, P(&n));
    return n;
  }

  std::string dir_;
  std::filesystem::path saved_cwd_;
  UikGblMessage saved_hook_ = nullptr;
  SelectInfo saved_select_ = nullptr;
  CutInfo saved_cut_ = nullptr;
};

} // namespace zrt

#endif
