// Start-up of the modeler: the command line's two passes, the toolkit and its resources, the
// title bar, view panel, selection panel and collection list, the window manager, the root
// menus and the model scripts named on the command line.
#include "Main/zar_startup.h"

#include <X11/StringDefs.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Col/zr_winmgr.h"
#include "Dgb/zr_dgb.h"
#include "Main/zar_models.h"
#include "Main/zar_select.h"
#include "Main/zar_windows.h"
#include "Men/zr_men.h"
#include "Ugn/ugn_hooks.h"
#include "Ugn/ugn_resources.h"
#include "Uik/uik_global.h"
#include "Uik/uik_interp.h"
#include "Utl/utl_echo.h"
#include "Xtk/rem.h"
#include "Xtk/view.h"
#include "Xtk/xtk_host.h"
#include "Xtk/zr_title.h"

AppResources app_resources = {0};
Widget select_widget = nullptr;
char echo_file_name[256] = "";
float zar_mag_factor = 0.05f;

const char *const zar_fallback_resources[] = {
    "*modelingWindow.vertDist: 280",
    "*modelingWindow.horizDist: 10",
    "*vyxRemBackground: DarkSlateGray",
    "*vyxFont: *times-medium-r-*-120*",
    "*3D-Window.height: 600",
    "*3D-Window.width: 600",
    "*TdGraphics.background: black",
    "*vyxInsensitiveColor: FireBrick",
    "*vyxWritingColor: MidnightBlue",
    "*vyxBackgroundColor: Tan",
    "*vyxHighlightColor: Tan",
    "*msgBorderColor: Black",
    "*messageBox.background: Tan",
    "*msgFont: *courier-medium-r-*-100*",
    "*viewSpec.x: 650",
    "*viewSpec.vertRef: RemTop",
    "*viewSpec.vertSide: RemTop",
    "*viewSpec.vertDist: 350",
    "*viewSpec.viewDelay: 10",
    "*VyxZarTitle.vyxZarTitleFont: *new century schoolbook-bold-r-*-180*",
    "*VyxZarTitle.vyxZarTitle: Tarv",
    nullptr,
};

namespace {

XtResource resources[] = {
    {const_cast<char *>("testMenu"), const_cast<char *>("TestMenu"), const_cast<char *>(XtRBool),
     sizeof(Bool), XtOffsetOf(AppResources, has_test_menu), const_cast<char *>(XtRImmediate),
     reinterpret_cast<XtPointer>(False)},
};

std::string
missing_line(const char *option)
{
  return std::string("zar: ") + option + " needs a value; ignored";
}

} // namespace

ZarFirstPass
zar_first_pass(int count, char **vector)
{
  ZarFirstPass p;
  for (int i = 1; i < count; ++i) {
    if (std::strcmp(vector[i], "-mf") == 0) {
      if (i + 1 < count) {
        ++i;
        float v = 0;
        if (std::sscanf(vector[i], "%f", &v) == 1) {
          p.mag_given = true;
          p.mag = v;
        }
      } else {
        p.missing.push_back(missing_line("-mf"));
      }
    }
    if (std::strcmp(vector[i], "-sync") == 0)
      p.sync = true;
    if (std::strcmp(vector[i], "-err") == 0)
      p.err = true;
    if (std::strcmp(vector[i], "-echo") == 0) {
      if (i + 1 < count) {
        ++i;
        p.echo_given = true;
        p.echo_name.assign(vector[i], std::min<size_t>(std::strlen(vector[i]), 255));
      } else {
        p.missing.push_back(missing_line("-echo"));
      }
    }
    if (std::strcmp(vector[i], "-noecho") == 0)
      p.noecho = true;
  }
  return p;
}

std::vector<std::string>
zar_script_files(int count, char **vector, std::vector<std::string> *missing)
{
  std::vector<std::string> files;
  for (int i = 1; i < count; ++i) {
    if (std::strcmp(vector[i], "-f") != 0)
      continue;
    if (i + 1 < count)
      files.emplace_back(vector[++i]);
    else if (missing)
      missing->push_back(missing_line("-f"));
  }
  return files;
}

XtAppContext
zar_startup(int count, char **vector)
{
  // 1-2: the toolkit with the built-in lines, the user's file over them.
  echo_file_name[0] = '\0';
  const char *home = std::getenv("HOME");
  const std::string user_file = std::string(home ? home : "") + "/Zar";
  XtAppContext app = nullptr;
  int n = count;
  Widget shell = XtVaAppInitialize(&app, "Zar", nullptr, 0, &n, vector,
                                   const_cast<String *>(zar_fallback_resources), nullptr);
  Display *display = XtDisplay(shell);
  if (home) {
    if (XrmDatabase user_db = XrmGetFileDatabase(user_file.c_str())) {
      XrmDatabase display_db = XtDatabase(display);
      XrmMergeDatabases(user_db, &display_db);
    }
  }

  // 3: the first pass.
  const ZarFirstPass first = zar_first_pass(n, vector);
  for (const std::string &line : first.missing)
    std::fprintf(stderr, "%s\n", line.c_str());
  if (first.mag_given)
    zar_mag_factor = first.mag;
  if (first.sync)
    XSynchronize(display, True);
  if (first.err)
    XSetErrorHandler(ErrorHandler);
  if (first.echo_given)
    std::snprintf(echo_file_name, sizeof echo_file_name, "%s", first.echo_name.c_str());
  if (first.noecho)
    print_echo = 0;

  // 4: the float converter and the application resources.
  XtAppAddConverter(app, XtRString, XtRFloat, CvtStringToFloat, nullptr, 0);
  XtGetApplicationResources(shell, &app_resources, resources, XtNumber(resources), nullptr, 0);

  // 5-7: the layout manager and the title bar, then the shell on the screen.
  toplevel = XtCreateManagedWidget("rem", realEstMngrWidgetClass, shell, nullptr, 0);
  XtVaCreateManagedWidget("title", vyxZarTitleWidgetClass, toplevel, "appHorizRef", int(RemRight),
                          "appHorizSide", int(RemRight), "appHorizDist", 50, "appVertRef",
                          int(RemTop), "appVertSide", int(RemTop), "appVertDist", 10, nullptr);
  XtRealizeWidget(shell);

  // 8: the view-control panel.
  dial_widget = XtVaCreateManagedWidget("viewSpec", vyxViewWidgetClass, toplevel, "appHorizRef",
                                        int(RemRight), "appHorizSide", int(RemRight),
                                        "appHorizDist", 25, "appVertRef", int(RemTop),
                                        "appVertSide", int(RemTop), "appVertDist", 150, nullptr);

  // 9-10: the selection panel and the collection list.
  select_widget = MakeSelectDgb(ZarDisplayCallback, nullptr, ZarWireframeCallback, nullptr);
  // The panel was placed by its own constraints when it was made, before it knew its size;
  // shown, it has its size, and these move it.
  ShowSelectDgb();
  if (select_widget)
    XtVaSetValues(select_widget, "horizRef", int(RemRight), "horizSide", int(RemRight), "horizDist",
                  50, "vertRef", int(RemTop), "vertSide", int(RemTop), "vertDist", 50, nullptr);
  BuildCollectorList(0, 0, 0, 0);
  DisplayCollectorList();

  // 11: the interface's hooks, then the first message.
  uikglobal.gbl_message = GblMessage;
  uikglobal.gbl_error = GblError;
  uikglobal.gbl_confirm = GblConfirm;
  uikglobal.global_help = GblHelp;
  uikglobal.gbl_message(Info, "Start using Solid Modeler");

  // 12: the echo file.
  if (echo_file_name[0]) {
    echo_file = std::fopen(echo_file_name, "w");
    if (!echo_file && print_echo) {
      std::printf("Error/Info messages being sent to stdout\n");
      std::fflush(stdout);
    }
  }

  // 13-15: the window manager, the selection and the cut buffer, the dynamic availability and
  // the root menus.
  gbl_win_mgr = OdcSendFactoryMsg(WinMgrClass, "new", 0, 0, 0, 0, 0);
  select_info = ZarSelectInit();
  cut_info = ZarCutInit();
  zar_select_show_counts = UpdateCollectorList;
  UikSetDynamicAvailChecks(1);
  for (UikCluster const *m = zr_root_menus; *m; ++m)
    UikInterpClster(*m, nullptr, nullptr);

  // 16: the model scripts, in command-line order.
  std::vector<std::string> missing;
  const std::vector<std::string> files = zar_script_files(n, vector, &missing);
  for (const std::string &line : missing)
    std::fprintf(stderr, "%s\n", line.c_str());
  for (const std::string &file : files)
    ZarReadModelHelp(file.c_str(), 0);
  UikAvailCheck();
  return app;
}
