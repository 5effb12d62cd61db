// Times the model commands of the modeler on a model of 50,000 points and 20,000 lines: the
// script and binary writes and reads through the commands (file boxes answered by this
// program) and a rubber band that selects every object of the window.
#include <X11/Intrinsic.h>
#include <X11/StringDefs.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "Col/zr_winmgr.h"
#include "Dgb/zr_dgb.h"
#include "Geo/geo_pick.h"
#include "Main/zar_models.h"
#include "Main/zar_select.h"
#include "Main/zar_windows.h"
#include "Men/zr_men.h"
#include "Tdg/tdg.h"
#include "Xtk/rem.h"
#include "Xtk/xtk_host.h"

TdgCtxPtr ctx = nullptr;
Widget dial_widget = nullptr;
OdcObject gbl_win_mgr = 0;
void
ResetModView(struct _VyxTdgView *)
{}

ODC_DECLARE_CLASS(Point);
ODC_DECLARE_CLASS(Line);

namespace {

// Name that both file boxes return. It points into a string of main, so that string must outlive
// the commands, and it must be set before each of them.
const char *answer = nullptr;

double
seconds_since(std::chrono::steady_clock::time_point t0)
{
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Gives -1 if the file cannot be examined, so a write that produced nothing shows up in the
// report.
long
size_of(const std::string &f)
{
  struct stat st {};
  return stat(f.c_str(), &st) == 0 ? long(st.st_size) : -1;
}

// Runs f once and drops any result; callers that need one pass it out through a capture.
template <typename F>
double
timed(F f)
{
  const auto t0 = std::chrono::steady_clock::now();
  f();
  return seconds_since(t0);
}

// XSync first lets the server answer, so that the events caused by earlier requests have arrived.
// The loop then ends as soon as nothing is pending, where XtAppMainLoop would keep waiting.
void
pump(XtAppContext app)
{
  XSync(XtDisplay(toplevel), False);
  while (XtAppPending(app))
    XtAppProcessEvent(app, XtIMAll);
}

} // namespace

// The file boxes of this program choose the name it set.
char *
BlockingFileBox(const char *)
{
  return const_cast<char *>(answer);
}
char *
BlockingFileBoxOutput(const char *, const char *)
{
  return const_cast<char *>(answer);
}

int
main(int argc, char **argv)
{
  XtAppContext app = nullptr;
  Widget shell = XtVaAppInitialize(&app, "Zar", nullptr, 0, &argc, argv, nullptr, nullptr);
  toplevel = XtVaCreateManagedWidget("rem", realEstMngrWidgetClass, shell, XtNwidth, 1000,
                                     XtNheight, 900, nullptr);
  XtRealizeWidget(shell);
  gbl_win_mgr = OdcSendFactoryMsg(WinMgrClass, "new", 0, 0, 0, 0, 0);
  MakeSelectDgb(ZarDisplayCallback, nullptr, ZarWireframeCallback, nullptr);
  select_info = ZarSelectInit();
  cut_info = ZarCutInit();

  const int kPoints = 50000, kCurves = 20000;
  // Makes the model that is filled below as entry 0. The two reads later bring the number to
  // three, which the exit status checks.
  ZarNewModel();
  const OdcObject m = mod_tbl[0].geom;
  char name[32];
  for (int i = 0; i < kPoints; ++i) {
    // A grid of 250 points per row and 200 rows, with small steps in height. Point 251 lies at (1,
    // 1) with z = 0.01 * (251 % 7) = 0.06.
    GeoCoord p{float(i % 250), float(i / 250), 0.01f * float(i % 7)};
    std::snprintf(name, sizeof name, "P%d", i);
    OdcSendMsg(m, "addPoint",
               OdcSendFactoryMsg(PointClass, "new", OdcPtrToArg(&p), OdcPtrToArg(name), 0, 0, 0), 0,
               0, 0, 0, 0);
  }
  model_from_file = 1; // every line kept, as a read would
  for (int i = 0; i < kCurves; ++i) {
    // Each line rises from a grid position at z = 0 to the middle of a cell at z = 1, so no two
    // lines share an end.
    GeoCoord a{float(i % 250), float(i / 250), 0}, b{a.x + 0.5f, a.y + 0.5f, 1};
    std::snprintf(name, sizeof name, "L%d", i);
    OdcSendMsg(m, "addCurve",
               OdcSendFactoryMsg(LineClass, "new", OdcPtrToArg(&a), OdcPtrToArg(&b),
                                 OdcPtrToArg(name), 0, 0),
               0, 0, 0, 0, 0);
  }
  // Reset before the timed commands so that they start from the normal setting.
  model_from_file = 0;
  const std::string dir = "/tmp/zr_model_commands_" + std::to_string(getpid());
  const std::string script = dir + ".mod", binary = dir + ".zar";

  // The order matters: both files are written before either is read, and the binary read comes
  // last because the rubber band below takes the last model as its result.
  answer = script.c_str();
  const double w_script = timed([] { ZarWriteModel(); });
  answer = binary.c_str();
  const double w_xdr = timed([] { ZarWriteXdrModel(); });
  answer = script.c_str();
  const double r_script = timed([] { ZarReadModel(); });
  answer = binary.c_str();
  const double r_xdr = timed([] { ZarReadXdrModel(); });
  // Handles the events raised by the new windows before their size is asked for.
  pump(app);

  // A rubber band over the whole window of the binary read.
  const int last = num_mods - 1;
  ZarModel back = zar_model_at(last);
  SetDisplayDgbValue(31);
  const double redraw = timed([] { ZarDisplayCallback(nullptr, nullptr, nullptr); });
  auto c = reinterpret_cast<TdgCtxPtr>(OdcSendMsg(back->window, "getCtx", 0, 0, 0, 0, 0, 0));
  auto w = reinterpret_cast<Widget>(OdcSendMsg(back->window, "getWidget", 0, 0, 0, 0, 0, 0));
  // The lookup is relative to w and yields null if it has no descendant of that name.
  Widget area = XtNameToWidget(w, "tdg");
  Dimension width = 0, height = 0;
  XtVaGetValues(area, XtNwidth, &width, XtNheight, &height, nullptr);
  TdgPickVector ll{}, lr{}, ur{}, ul{};
  // Window rows count downwards, so height - 1 is the bottom edge and 0 the top. For an area of
  // 800 x 600 the corners are (0, 599) and (799, 0).
  TdgPickTransformBox(c, 0, int(height) - 1, int(width) - 1, 0, &ll, &lr, &ur, &ul);
  // The p0 ends of the four corners come first, then the p1 ends in the same order; the pairing
  // depends on this.
  PickBoxRec box{ll.p0, lr.p0, ur.p0, ul.p0, ll.p1, lr.p1, ur.p1, ul.p1};
  // The model's index itself travels in the pointer; it is not an address and must not be
  // dereferenced.
  void *data = reinterpret_cast<void *>(static_cast<intptr_t>(last));
  const double band = timed([&] { ZarPickBoxCallback(data, &box, 0, 0); });
  // This and the box test below are separate calls made after the band, not times measured inside
  // it.
  const double highlight = timed([] { ZarSelectDisplay(select_info); });
  const double hits = timed(
      [&] { OdcSendMsg(back->geom, "hitBox", SelectDgbValue(), OdcPtrToArg(&box), 0, 0, 0, 0); });
  // The two counts not needed are passed as null.
  int np = 0, nc = 0;
  ZarSelectGetNumbers(select_info, &np, &nc, nullptr, nullptr);

  std::printf("model of %d points and %d lines\n", kPoints, kCurves);
  std::printf("write script   %8.3f s  (%ld bytes)\n", w_script, size_of(script));
  std::printf("write binary   %8.3f s  (%ld bytes)\n", w_xdr, size_of(binary));
  std::printf("read script    %8.3f s  (window drawn)\n", r_script);
  std::printf("read binary    %8.3f s  (window drawn)\n", r_xdr);
  std::printf("rubber band    %8.3f s  (%d points and %d curves selected)\n", band, np, nc);
  std::printf("redraw of the three models with their points %.3f s\n", redraw);
  std::printf("  of which the box test %.3f s and the highlight %.3f s\n", hits, highlight);
  // Removed only after the report, which still asks for the file sizes.
  std::remove(script.c_str());
  std::remove(binary.c_str());
  // Success needs all three models and a band that caught each of the 50000 points and 20000
  // lines, so the run also checks that the binary file brought everything back.
  return num_mods == 3 && np == kPoints && nc == kCurves ? 0 : 1;
}
