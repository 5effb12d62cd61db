// The face-set collector on a unit cube meshed with about 50,000 triangles (n = 46 segments per
// subregion edge unless given): the time of Select All Visible and of one face pick, each per
// call, on the mesh level and on the geometry level, run through a command of the interpreter
// in a real drawing area. Usage: bench_col_pick [segments per edge].
#include "Gsw/gsw_tdg.h"

// The X headers declare a type called Region, and the model kernel has its own Region. Renaming
// the X one while those headers are read lets both exist, and the undef gives the name back before
// the kernel headers that follow.
#define Region XRegion
#include <X11/IntrinsicP.h>
#include <X11/Shell.h>

#include <X11/CompositeP.h>
#undef Region

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "Col/col_pick.h"
#include "Err/err_vldr.h"
#include "Gbl/gbl_meshparams.h"
#include "Gbl/gbl_msh.h"
#include "Gbl/gbl_sdv.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Gsw/gsw_CoreDisp.h"
#include "Gsw/gsw_Primtvs.h"
#include "Red/test/red_hier_fixture.h"
#include "Uik/uik_global.h"
#include "Uik/uik_interp.h"
#include "Utl/utl_echo.h"
#include "Xtk/rem.h"
#include "Xtk/tdgraphics.h"

// The host's globals; toplevel comes with the widget set.
TdgCtxPtr ctx = nullptr;
Widget dial_widget = nullptr;

void
ResetModView(struct _VyxTdgView *)
{}

namespace {

// W and H size the drawing area, LW and LH the manager widget around it. Button offsets are
// counted from LW and LH, so changing these moves the places button_at searches.
constexpr int W = 600, H = 600, LW = 1100, LH = 800;

double
now()
{
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void
quiet(MsgCode, const char *)
{}

int faces_got = 0;
// Run as the command's function; it leaves the size of the collected set in faces_got, which
// run_level prints.
int
count_faces(const Argument *args, int n)
{
  if (n > 0)
    faces_got = reinterpret_cast<gblFaceCollection *>(args[0])->num_faces;
  return 0;
}

XtAppContext app;
Widget area;

// The sync makes the server handle the requests already sent, so the events they cause are queued
// before the loop drains them.
void
pump()
{
  XSync(XtDisplay(toplevel), False);
  while (XtAppPending(app))
    XtAppProcessEvent(app, XtIMAll);
}

// Finds a button by its place, as an offset from (LW, LH): (-550, -120) means x = 550, y = 680.
// Widgets marked for destruction can still be in the child list, so they are skipped; null means
// no managed child sits exactly there.
Widget
button_at(int nx, int ny)
{
  auto c = reinterpret_cast<CompositeWidget>(toplevel);
  for (Cardinal i = 0; i < c->composite.num_children; ++i) {
    Widget w = c->composite.children[i];
    if (!w->core.being_destroyed && XtIsManaged(w) && w->core.x == LW + nx && w->core.y == LH + ny)
      return w;
  }
  return nullptr;
}

void
press(Widget w)
{
  XtCallCallbacks(w, XtNcallback, nullptr);
  pump();
}

// Calls the pick action directly with a made-up press at (300, 300). The camera set in main aims
// at the cube's centre, so the line of sight through that pixel meets the cube, entering by its z
// = 1 side.
void
pick_centre()
{
  XEvent ev{};
  ev.xbutton.type = ButtonPress;
  ev.xbutton.display = XtDisplay(area);
  ev.xbutton.window = XtWindow(area);
  ev.xbutton.button = 1;
  ev.xbutton.x = W / 2;
  ev.xbutton.y = H / 2;
  XtCallActionProc(area, "tdgArmedPick", &ev, nullptr, 0);
  pump();
}

/// Times of Select All Visible and of one pick on the level, seconds per call.
void
run_level(Hchy_level level, const char *name, int reps)
{
  gbl_vldrcurr(SET_HCHY_LEVEL, level, 0);
  gbl_vldrcurr(SET_SURFTYPE, level, 0);
  ColRec arg{&HitNFaces, nullptr};
  UikCommandRec cmd{{Command}, 1, count_faces, nullptr, nullptr, "Bench", nullptr, &arg};
  UikInterpCmd(&cmd, nullptr, nullptr, 0);
  pump();
  // The lookup has to follow the start of the command and the pump, so that the command's buttons
  // are in place.
  Widget visible = button_at(-550, -120);
  if (!visible) {
    std::printf("no Select All Visible button\n");
    return;
  }
  double t0 = now();
  for (int i = 0; i < reps; ++i)
    press(visible);
  const double t_visible = (now() - t0) / reps;
  // Unpick and pick the same face again, so that every pick changes the set.
  Widget unpick = button_at(-550, -90);
  double t_pick = 0;
  for (int i = 0; i < reps; ++i) {
    press(unpick);
    // The clock starts after the unpick has been pressed and its events drained, so only the pick
    // is counted.
    double t1 = now();
    pick_centre();
    t_pick += now() - t1;
  }
  t_pick /= reps;
  Widget finish = XtNameToWidget(toplevel, "commandFinish");
  if (finish)
    press(finish);
  std::fprintf(stderr,
               "%s level: %d faces visible; Select All Visible %.4f s per call; one face "
               "pick %.4f s per call\n",
               name, faces_got, t_visible, t_pick);
}

} // namespace

int
main(int argc, char **argv)
{
  err_vldr();
  uikglobal.gbl_message = quiet;
  print_echo = 0;
  // batch_run stays 1 while the model is built and meshed, and returns to 0 once the drawing area
  // is ready, before the interactive command runs.
  batch_run = 1;
  const int n = argc > 1 ? std::atoi(argv[1]) : 46;
  gbl_vldrreset();
  gblResetMeshParams();
  std::vector<Face *> faces;
  // Text that is not a number gives n = 0 through atoi and is refused here as well.
  if (n < 1 || red_block_build(RedBlock::Cube, &faces, nullptr) != 1) {
    std::printf("block not built\n");
    return 1;
  }
  gbl_vldrcurr(SET_NUM_SEGS, n, 0);
  gbl_sdv_all();
  gblSetMeshParams(1, 1.25f, 0.75f, 1, 1);
  std::vector<Map_pnt> picks;
  for (Face *f : red_hier_faces(SRG_MODEL)) {
    Map_pnt m{};
    m.face = f;
    m.f_type = SRG;
    m.c_tol = 1e-4f;
    picks.push_back(m);
  }
  // The collection points into the storage of picks, so picks must not grow or go away before the
  // mesher returns.
  gblPtCollection all = {int(picks.size()), picks.data()};
  std::fflush(stdout);
  gbl_msh_auto_ArbReg(&all);
  std::fprintf(stderr, "%d segments per edge: %zu mesh faces\n", n,
               red_hier_faces(MSH_MODEL).size());

  int xargc = 1;
  char prog[] = "veldrix";
  char *xargv[] = {prog, nullptr};
  Widget shell = XtOpenApplication(&app, "veldrix", nullptr, 0, &xargc, xargv, nullptr,
                                   applicationShellWidgetClass, nullptr, 0);
  if (!shell)
    return 1;
  toplevel = XtVaCreateManagedWidget("rem", realEstMngrWidgetClass, shell, XtNwidth, LW, XtNheight,
                                     LH, nullptr);
  area = XtVaCreateManagedWidget("modelingWindow", tdGraphicsWidgetClass, toplevel, XtNwidth, W,
                                 XtNheight, H, nullptr);
  XtRealizeWidget(shell);
  pump();
  // Asked for only after the shell is realized, since the widget has no window until then.
  ctx = reinterpret_cast<TdgCtxPtr>(XtGetTdGraphicsCtx(reinterpret_cast<TdGraphicsWidget>(area)));
  if (!ctx)
    return 1;
  // The eye is about 3.29 from the cube's centre and the half diagonal is about 0.87, so the cube
  // spans depths of roughly 2.4 to 4.2, inside the 1.5 to 5.5 between front and back.
  TdgCameraAtts cam{};
  cam.cam = {2.2f, 1.8f, 3.0f};
  cam.ref = {0.5f, 0.5f, 0.5f};
  cam.up = {0, 1, 0};
  cam.front = 1.5f;
  cam.back = 5.5f;
  cam.fov = 35;
  TdgFlags f = 0x5F;
  TdgCamera(ctx, &cam, &f);
  gsw_Init();
  gsw_SetDefaultColors();
  batch_run = 0;
  run_level(MSH, "mesh", 3);
  run_level(GEO, "geometry", 3);
  return 0;
}
