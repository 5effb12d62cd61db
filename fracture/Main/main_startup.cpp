// Start-up of the fracture program: command-line dispatch, toolkit and resources, the fixed
// windows, the first message and the first menu, and the process globals of its windows.
// The topology kernel comes in with the tables: the X headers first, their region renamed.
#include "Gsw/gsw_tdg.h"

#include "Main/main_startup.h"

#include <X11/StringDefs.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Ctr/ctr.h"
#include "Gbl/gbl_runtul.h"
#include "Gbl/gbl_vldr_batch.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Gsw/gsw_DspFunc.h"
#include "Gsw/gsw_Primtvs.h"
#include "Men/men_pages.h"
#include "Ugn/ugn_choosers.h"
#include "Ugn/ugn_hooks.h"
#include "Ugn/ugn_resources.h"
#include "Ugn/ugn_triad.h"
#include "Uik/uik_global.h"
#include "Uik/uik_interp.h"
#include "Utl/utl_echo.h"
#include "Vsp/dial.h"
#include "Xtk/label.h"
#include "Xtk/rem.h"
#include "Xtk/view.h"
#include "Xtk/vyxtdg.h"

#if defined(__SANITIZE_ADDRESS__)
// In a build with the address checker: the resource manager keeps the toolkit's resource names
// by address and compares a longer name against them up to its own length, stopping at the
// first difference. A check of the whole range would take that for a read past the shorter
// name, so the comparisons are checked up to their first difference only.
extern "C" const char *
__asan_default_options()
{
  return "strict_memcmp=0";
}
#endif

unsigned int argc = 0;
char **argv = nullptr;
Widget mod_wind = nullptr;
TdgCtxPtr ctx = nullptr;
Widget dial_widget = nullptr;
VyxTdgViewPtr default_view = nullptr;

const char *const veldrix_fallback_resources[] = {
    "*modelingWindow.vertDist:  280",
    "*modelingWindow.horizDist: 10",
    "*vyxRemBackground: \tDarkSlateGray",
    "*vyxFont:\t\t\t*times-medium-r-*-120*",
    "*TdGraphics.background:\tblack",
    "*vyxInsensitiveColor:\tFireBrick",
    "*vyxWritingColor:\t\tMidnightBlue",
    "*vyxBackgroundColor:\tTan",
    "*vyxHighlightColor:\tTan",
    "*msgBorderColor:\t\tBlack",
    "*messageBox.background:\tTan",
    "*msgFont:\t\t\t*courier-medium-r-*-100*",
    "*viewSpec.x:\t\t650",
    "*viewSpec.vertRef: \tRemTop",
    "*viewSpec.vertSide:\tRemTop",
    "*viewSpec.vertDist:\t250",
    "*viewSpec.viewDelay:\t10",
    "*gswGEOPresentFlags:\tedges",
    "*gswSDMPresentFlags:\tedges",
    "*gswSRGPresentFlags:\tedges",
    "*gswSDVPresentFlags:\tedges verts",
    "*gswMSHPresentFlags:\tedges",
    "*gswCrkVertsPresentFlag:   0",
    "*minThreshold:\t        0.1",
    "*maxThreshold:\t        1.0",
    "*tdgLight0:\t        0.0 0.0 -1.0",
    "*tdgLight1:\t       -1.0 -0.5 -1.0",
    "*tdgLight2:\t        1.0 0.5 -1.0",
    "*tdgUsePixmap:             True",
    "*VyxTitle.vyxTitle:        VDX",
    "*VyxTitle.vyxTitleFont:    *new century schoolbook-bold-r-*-240*",
    "*VyxTitle.horizRef:        RemRight",
    "*VyxTitle.horizSide:       RemRight",
    "*VyxTitle.horizDist:       10",
    "*VyxTitle.vertRef:         RemTop",
    "*VyxTitle.vertSide:        RemTop",
    "*VyxTitle.vertDist:        10",
    nullptr,
};

namespace {

#define APP_OFFSET(field) XtOffsetOf(AppResources, field)
#define APP_COLOR(name, cls, field, value)                                                         \
  {                                                                                                \
    const_cast<char *>(name), const_cast<char *>(cls), const_cast<char *>(XtRString),              \
        sizeof(char *), APP_OFFSET(field), const_cast<char *>(XtRString),                          \
        reinterpret_cast<XtPointer>(const_cast<char *>(value))                                     \
  }

XtResource app_resources[] = {
    {const_cast<char *>("appX"), const_cast<char *>("AppX"), const_cast<char *>(XtRPosition),
     sizeof(Position), APP_OFFSET(x), const_cast<char *>(XtRImmediate),
     reinterpret_cast<XtPointer>(5)},
    {const_cast<char *>("appY"), const_cast<char *>("AppY"), const_cast<char *>(XtRPosition),
     sizeof(Position), APP_OFFSET(y), const_cast<char *>(XtRImmediate),
     reinterpret_cast<XtPointer>(25)},
    {const_cast<char *>("magFactor"), const_cast<char *>("MagFactor"), const_cast<char *>(XtRFloat),
     sizeof(float), APP_OFFSET(mag_fac), const_cast<char *>(XtRString),
     reinterpret_cast<XtPointer>(const_cast<char *>("0.1"))},
    APP_COLOR("conColor1", "ConColor1", con_color_1, "rgbi:0.000/0.000/1.000"),
    APP_COLOR("conColor2", "ConColor2", con_color_2, "rgbi:0.000/0.333/1.000"),
    APP_COLOR("conColor3", "ConColor3", con_color_3, "rgbi:0.000/0.667/1.000"),
    APP_COLOR("conColor4", "ConColor4", con_color_4, "rgbi:0.000/1.000/1.000"),
    APP_COLOR("conColor5", "ConColor5", con_color_5, "rgbi:0.000/0.800/0.333"),
    APP_COLOR("conColor6", "ConColor6", con_color_6, "rgbi:0.333/0.800/0.000"),
    APP_COLOR("conColor7", "ConColor7", con_color_7, "rgbi:1.000/1.000/0.000"),
    APP_COLOR("conColor8", "ConColor8", con_color_8, "rgbi:1.000/0.667/0.000"),
    APP_COLOR("conColor9", "ConColor9", con_color_9, "rgbi:1.000/0.333/0.000"),
    APP_COLOR("conColor10", "ConColor10", con_color_10, "rgbi:1.000/0.000/0.000"),
    APP_COLOR(
        "hilightPointColor", "HilightPointColor", hilight_point_color, "rgbi:0.941/0.000/0.000"),
    APP_COLOR(
        "hilightVectorColor", "HilightVectorColor", hilight_vector_color, "rgbi:0.000/0.941/0.000"),
    APP_COLOR("hilightFaceColor", "HilightFaceColor", hilight_face_color, "rgbi:0.000/0.000/0.941"),
    APP_COLOR(
        "hilightRegionColor", "HilightRegionColor", hilight_region_color, "rgbi:0.941/0.941/0.941"),
    APP_COLOR("defMeshColor", "DefMeshColor", def_mesh_color, "rgbi:0.941/0.000/0.000"),
    APP_COLOR("crackEdgeColor", "CrackEdgeColor", crack_edge_color, "rgbi:0.941/0.941/0.941"),
    APP_COLOR("crackVertexColor", "CrackVertexColor", crack_vertex_color, "rgbi:0.941/0.941/0.941"),
    APP_COLOR("crackFaceColor", "CrackFaceColor", crack_face_color, "rgbi:0.695/0.746/0.797"),
};

/// The message hook of a batch run: the text and a line break by the echo rule.
void
batch_message(MsgCode, const char *text)
{
  if (text && *text)
    utl_echo_printf("%s\n", text);
}

bool
is_batch(const char *a)
{
  static const char *const keywords[] = {"-TUL",   "-FEM", "-lumex", "-Lumex",
                                         "-LUMEX", "-in",  "-sifs"};
  for (const char *k : keywords)
    if (std::strcmp(a, k) == 0)
      return true;
  return false;
}

int
run_batch(int count, char **vector)
{
  const char *a = vector[1];
  // No window exists in a batch run: messages go by the echo rule only.
  uikglobal.gbl_message = batch_message;
  int status = 0;
  if (std::strcmp(a, "-TUL") == 0)
    status = gbl_vldr_batch_TUL(count, vector);
  else if (std::strcmp(a, "-FEM") == 0)
    status = gbl_vldr_batch_FEM(count, vector);
  else if (std::strcmp(a, "-in") == 0)
    status = gbl_vldr_batch_read_write(count, vector);
  else if (std::strcmp(a, "-sifs") == 0)
    status = gbl_vldr_batch_compute_sifs(count, vector);
  else
    status = gbl_vldr_batch_LUMEX(count, vector);
  std::fflush(stdout);
  // The mode's own status; 1 stays the runtime's.
  return status;
}

// The solver runs started from the solver page are collected once a second: one that ended is
// not left behind, and one that failed says so on the message line.
void
collect_solver_runs(XtPointer app, XtIntervalId *)
{
  gbl_tul_reap();
  XtAppAddTimeOut(static_cast<XtAppContext>(app), 1000, collect_solver_runs, app);
}

} // namespace

VeldrixStart
veldrix_classify(const char *first)
{
  if (!first)
    return VeldrixStart::Interactive;
  if (is_batch(first))
    return VeldrixStart::Batch;
  if (std::strcmp(first, "-help") == 0 || std::strcmp(first, "-h") == 0)
    return VeldrixStart::Help;
  if (std::strcmp(first, "-echo") == 0)
    return VeldrixStart::Echo;
  if (std::strcmp(first, "-noecho") == 0)
    return VeldrixStart::NoEcho;
  return VeldrixStart::Unknown;
}

int
veldrix_command_line(int count, char **vector)
{
  switch (veldrix_classify(count > 1 ? vector[1] : nullptr)) {
  case VeldrixStart::Batch:
    return run_batch(count, vector);
  case VeldrixStart::Help:
    std::printf("Valid keywords:\n");
    std::printf("-in in_name.(a)fys -out out_name.(a)fys\n");
    std::printf("-TUL followed by ...\n");
    std::printf("-FEM followed by ...\n");
    std::printf("-Lumex followed by ...\n");
    std::printf("-sifs followed by ...\n");
    std::fflush(stdout);
    return 0;
  case VeldrixStart::Unknown:
    std::printf("veldrix.exe -help\n");
    std::fflush(stdout);
    return 2;
  default:
    return -1;
  }
}

XtAppContext
veldrix_startup(int count, char **vector)
{
  // 1-2: the command line; batch keywords, the help and unknown words end here.
  argc = unsigned(count);
  argv = vector;
  std::string echo_name;
  const VeldrixStart start = veldrix_classify(count > 1 ? vector[1] : nullptr);
  const int status = veldrix_command_line(count, vector);
  if (status >= 0)
    std::exit(status);
  if (start == VeldrixStart::NoEcho)
    print_echo = 0;
  if (start == VeldrixStart::Echo) {
    print_echo = 1;
    if (count > 2)
      echo_name = vector[2];
  }

  // 3: the per-user resource file, its path kept whole at any length.
  const char *home = std::getenv("HOME");
  const std::string user_file = std::string(home ? home : "") + "/Veldrix";

  // 4-5: the toolkit, then the user's lines over the built-in ones.
  XtAppContext app = nullptr;
  int n = count;
  Widget shell = XtAppInitialize(&app, "Veldrix", nullptr, 0, &n, vector,
                                 const_cast<String *>(veldrix_fallback_resources), nullptr, 0);
  argc = unsigned(n);
  Display *display = XtDisplay(shell);
  if (XrmDatabase user_db = XrmGetFileDatabase(user_file.c_str())) {
    XrmDatabase display_db = XtDatabase(display);
    XrmMergeDatabases(user_db, &display_db);
  }

  // 6: "-sync" and "-err" anywhere on the line.
  for (int i = 1; i < n; i++) {
    if (std::strcmp(vector[i], "-sync") == 0)
      XSynchronize(display, True);
    else if (std::strcmp(vector[i], "-err") == 0)
      XSetErrorHandler(ErrorHandler);
  }

  // 7-8: the application resources.
  XtAppAddConverter(app, XtRString, XtRFloat, CvtStringToFloat, nullptr, 0);
  AppResources res{};
  XtGetApplicationResources(shell, &res, app_resources, XtNumber(app_resources), nullptr, 0);

  // 9: the layout manager.
  toplevel = XtCreateManagedWidget("rem", realEstMngrWidgetClass, shell, nullptr, 0);

  // 10: the colours.
  const char *contour[10] = {res.con_color_1, res.con_color_2, res.con_color_3, res.con_color_4,
                             res.con_color_5, res.con_color_6, res.con_color_7, res.con_color_8,
                             res.con_color_9, res.con_color_10};
  for (int i = 0; i < 10; i++)
    ConSetColor(i, contour[i]);
  gsw_SetColor(HILITE_POINT, res.hilight_point_color);
  gsw_SetColor(HILITE_VECTOR, res.hilight_vector_color);
  gsw_SetColor(HILITE_FACE, res.hilight_face_color);
  gsw_SetColor(HILITE_REGION, res.hilight_region_color);
  gsw_SetColor(DEFMESH_COLOR, res.def_mesh_color);
  gsw_SetColor(CRKEDGES_COLOR, res.crack_edge_color);
  gsw_SetColor(CRKVERTS_COLOR, res.crack_vertex_color);
  gsw_SetColor(CRKFACES_COLOR, res.crack_face_color);

  // 11-12: the title bar, then the shell on the screen.
  XtVaCreateManagedWidget("title", vyxTitleWidgetClass, toplevel, "appHorizRef", int(RemLeft),
                          "appHorizSide", int(RemLeft), "appHorizDist", 550, "appVertRef",
                          int(RemTop), "appVertSide", int(RemTop), "appVertDist", 10, nullptr);
  XtRealizeWidget(shell);

  // 13-14: the view-control panel with the magnification factor.
  dial_widget = XtVaCreateManagedWidget("viewSpec", vyxViewWidgetClass, toplevel, "appHorizRef",
                                        int(RemRight), "appHorizSide", int(RemRight),
                                        "appHorizDist", 50, "appVertRef", int(RemTop),
                                        "appVertSide", int(RemTop), "appVertDist", 150, nullptr);
  static float mag_fac;
  mag_fac = res.mag_fac;
  DialSetMagFac(&mag_fac);

  // 15-17: the modelling window, its menus and its drawing context.
  mod_wind = XtVaCreateManagedWidget("modelingWindow", vyxTdgWidgetClass, toplevel, "type",
                                     RemTypeCascade | RemTypeSelectable, "vyxLabel",
                                     "Modeling Window", "vyxPickBox", 0, "vyxHasClose", 0, nullptr);
  XtAddCallback(mod_wind, "btn3DragCallback", MouseViewControl, nullptr);
  XtAddCallback(mod_wind, "btn2DragCallback", MouseCutPlaneControl, nullptr);
  MakeModelingWindowMenus(mod_wind);
  ctx = XtGetTdgCtx(mod_wind);

  // 18: the interface's hooks, then the first message.
  uikglobal.gbl_message = GblMessage;
  uikglobal.gbl_error = GblError;
  uikglobal.gbl_confirm = GblConfirm;
  uikglobal.global_help = GblHelp;
  ugn_triad_install();
  uikglobal.gbl_message(Info, "Start by reading geometry or veldrix file");

  // 19: the echo file.
  if (!echo_name.empty()) {
    echo_file = std::fopen(echo_name.c_str(), "w");
    if (!echo_file && print_echo) {
      std::printf("Error/Info messages being sent to stdout\n");
      std::fflush(stdout);
    }
  }

  // 20-22: the program state and the first menu.
  gbl_vldrinit();
  UikSetDynamicAvailChecks(1);
  UikInterpClster(&InitMenu, nullptr, nullptr);
  XtAppAddTimeOut(app, 1000, collect_solver_runs, app);
  return app;
}

void
ResetModView(struct _VyxTdgView *view)
{
  if (view)
    default_view = view;
  if (!default_view || !mod_wind)
    return;
  XtVaSetValues(mod_wind, "vyxTdgView", default_view, nullptr);
}

void
ResetModName(char *name)
{
  if (mod_wind)
    XtVaSetValues(mod_wind, "vyxLabel", name, nullptr);
}
