// A scripted run of the program on a virtual display: the unit cube pulled along x, its solver
// deck written from the solver page, the direct solver run from it and its results read back,
// then shown in the deformed-shape and contour window as the one band of the uniform stress.
#include <gtest/gtest.h>

// The topology kernel comes in with the tables: the X headers first, their region renamed.
#define Region XRegion
#include <X11/IntrinsicP.h>

#include <X11/CompositeP.h>
#undef Region
#include "Gsw/gsw_tdg.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "Ctr/ctr.h"
#include "Gas/gas_bc.h"
#include "Gbl/gbl_pospage.h"
#include "Gbl/gbl_runtul.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Gbl/gbl_vldrio.h"
#include "Gbl/test/gbl_tul_fixture.h"
#include "Main/main_startup.h"
#include "Men/men_pages.h"
#include "Tdg/tdg_lists.h"
#include "Ugn/ugn_defcon.h"
#include "Ugn/ugn_lineplot.h"
#include "Uik/uik_interp.h"
#include "Xtk/button.h"
#include "Xtk/command.h"
#include "Xtk/label.h"
#include "Xtk/scrollbox.h"
#include "Xtk/xtk_host.h"

namespace {

XtAppContext
started()
{
  static XtAppContext app = [] {
    static char a0[] = "veldrix", a1[] = "-noecho";
    static char *v[] = {a0, a1, nullptr};
    return veldrix_startup(2, v);
  }();
  return app;
}

void
pump(XtAppContext app)
{
  while (XtAppPending(app))
    XtAppProcessEvent(app, XtIMAll);
}

/// Answers the next file box with the name, from inside its modal loop.
void
answer_file_box(XtPointer name, XtIntervalId *)
{
  Widget scroll = XtNameToWidget(toplevel, "frame.filescroll");
  if (!scroll) {
    ADD_FAILURE() << "no file box";
    return;
  }
  VyxScrollboxCallbackRec rec{0, static_cast<char *>(name), 0, 0, 0};
  XtCallCallbacks(scroll, XtNcallback, &rec);
}

/// Accepts the solver's run dialog as it stands, from inside its modal loop.
void
accept_run_dialog(XtPointer, XtIntervalId *)
{
  // The run dialog: the shown frame whose dialog has the solver's Import and Accept buttons.
  Widget accept = nullptr;
  CompositeWidget c = reinterpret_cast<CompositeWidget>(toplevel);
  for (Cardinal i = 0; i < c->composite.num_children && !accept; i++) {
    Widget f = c->composite.children[i];
    if (!XtIsManaged(f) || !XtIsComposite(f) || f->core.being_destroyed)
      continue;
    CompositeWidget frame = reinterpret_cast<CompositeWidget>(f);
    for (Cardinal k = 0; k < frame->composite.num_children && !accept; k++) {
      Widget dialog = frame->composite.children[k];
      if (XtIsComposite(dialog) && XtNameToWidget(dialog, "Import"))
        accept = XtNameToWidget(dialog, "Accept");
    }
  }
  if (!accept) {
    ADD_FAILURE() << "no run dialog";
    return;
  }
  VyxButtonCallbackRec rec{0.5f, 0.5f};
  XtCallCallbacks(accept, XtNcallback, &rec);
  // The dialog's loop waits for an event after the timer: a message to the button wakes it.
  XEvent wake{};
  wake.xclient.type = ClientMessage;
  wake.xclient.window = XtWindow(accept);
  wake.xclient.format = 32;
  XSendEvent(XtDisplay(accept), XtWindow(accept), False, NoEventMask, &wake);
  XFlush(XtDisplay(accept));
}

UikCommand
tul_command(unsigned option)
{
  return static_cast<UikCommand>(TULMenu.opts[option]->binding);
}

std::string
slurp(const std::string &path)
{
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

/// The pulldown of the window's menu bar of that name (its bar button has the name too).
Widget
menu_of(Widget w, const char *name)
{
  WidgetList kids = nullptr;
  Cardinal n = 0;
  XtVaGetValues(w, XtNchildren, &kids, XtNnumChildren, &n, nullptr);
  for (Cardinal i = 0; i < n; i++)
    if (XtIsSubclass(kids[i], vyxMenuWidgetClass) && std::string(XtName(kids[i])) == name)
      return kids[i];
  return nullptr;
}

// The contour colours of the program's resources; the band of a uniform field is band 1.
int
nearest_band(uint32_t p)
{
  const double pr = (p >> 16) & 255, pg = (p >> 8) & 255, pb = p & 255;
  int best = -1;
  double best_d = 1e30;
  for (int k = 0; k < CON_MAX_BANDS; k++) {
    const uint32_t c = uint32_t(ConColorPixel(color_list[k]));
    const double cr = (c >> 16) & 255, cg = (c >> 8) & 255, cb = c & 255;
    const double t = (pr * cr + pg * cg + pb * cb) / (cr * cr + cg * cg + cb * cb);
    const double d = std::pow(pr - t * cr, 2) + std::pow(pg - t * cg, 2) + std::pow(pb - t * cb, 2);
    if (d < best_d) {
      best_d = d;
      best = k;
    }
  }
  return best;
}

/// The image as a PPM picture in the artefacts directory.
void
shoot(XImage *img, int w, int h, const char *name)
{
  mkdir(FR_ARTEFACTS_DIR, 0777);
  const std::string path = std::string(FR_ARTEFACTS_DIR) + "/" + name + ".ppm";
  std::ofstream out(path, std::ios::binary);
  out << "P6\n" << w << " " << h << "\n255\n";
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      const unsigned long p = XGetPixel(img, x, y);
      const char rgb[3] = {char((p >> 16) & 255), char((p >> 8) & 255), char(p & 255)};
      out.write(rgb, 3);
    }
}

constexpr float kPull = 1000.0f;

TEST(VeldrixAnalysis, CubeUnderTensionSolvedFromTheSolverPageAndContoured)
{
  XtAppContext app = started();
  pump(app);
  char tmpl[] = "/tmp/veldrix_anal_XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  ASSERT_EQ(chdir(tmpl), 0);
  const std::string path = std::string(GBL_TUL_SOLVER_DIR) + ":" + (getenv("PATH") ?: "");
  setenv("PATH", path.c_str(), 1);

  // The cube with rollers on x = 0, y = 0 and z = 0, pulled on x = 1.
  gbl_vldrreset();
  ASSERT_EQ(gbl_tul_read_geom(gbl_tul_split_cube_file(2)), 1);
  gbl_vldrcurr(CLR_EMPTY_DATABASE, 0, 0);
  for (int axis = 0; axis < 3; axis++) {
    gasFaceBCs roller = gbl_tul_free_face();
    roller.force[axis] = gasFalse;
    for (Face *f : gbl_tul_faces_on(axis, 0))
      gbl_tul_give_face(f, roller);
  }
  gasFaceBCs pull = gbl_tul_free_face();
  pull.unif_val[0] = kPull;
  for (Face *f : gbl_tul_faces_on(0, 1))
    gbl_tul_give_face(f, pull);
  gbl_set_cur_file_name("block");

  // "Write TUL file": cancel asks nothing and writes nothing; linear and quadratic decks differ.
  UikInterpCmd(tul_command(1), nullptr, nullptr, 2);
  pump(app);
  EXPECT_FALSE(std::filesystem::exists("block.tul"));
  static char quad_name[] = "quad", lin_name[] = "block";
  XtAppAddTimeOut(app, 100, answer_file_box, quad_name);
  UikInterpCmd(tul_command(1), nullptr, nullptr, 1);
  pump(app);
  XtAppAddTimeOut(app, 100, answer_file_box, lin_name);
  UikInterpCmd(tul_command(1), nullptr, nullptr, 0);
  pump(app);
  const std::string linear = slurp("block.tul"), quadratic = slurp("quad.tul");
  ASSERT_FALSE(linear.empty());
  ASSERT_FALSE(quadratic.empty());
  EXPECT_GT(quadratic.size(), linear.size()) << "the quadratic deck has the mid-side nodes";

  // "Run TUL analysis": the run dialog accepted as it stands starts the direct solver.
  XtAppAddTimeOut(app, 100, accept_run_dialog, nullptr);
  testing::internal::CaptureStdout();
  UikInterpCmd(tul_command(3), nullptr, nullptr, 0);
  pump(app);
  for (int k = 0; k < 6000 && gbl_tul_pending() > 0; k++) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    gbl_tul_reap();
  }
  const std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_EQ(gbl_tul_pending(), 0);
  EXPECT_NE(printed.find("tul_gauss -file block.tul"), std::string::npos) << printed;
  ASSERT_TRUE(std::filesystem::exists("block.l.tulout")) << printed;

  // "Read TUL file": the results come back as boundary-element results.
  static char results[] = "block.l.tulout";
  XtAppAddTimeOut(app, 100, answer_file_box, results);
  UikInterpCmd(tul_command(2), nullptr, nullptr, 0);
  pump(app);
  int type = -2;
  gbl_vldrcurr(GET_ANALTYPE, reinterpret_cast<intptr_t>(&type), 0);
  ASSERT_EQ(type, 0);
  char name[80] = {};
  gbl_vldrcurr(GET_ANAL_FILENAME, reinterpret_cast<intptr_t>(name), 0);
  EXPECT_NE(std::string(name).find("block.l.tulout"), std::string::npos) << name;

  // The contour window on these results: the deformed mesh and one band of SIGMA_XX.
  float mag = 100;
  widgetData *d = UgnCreateDefConWidget(&mag);
  ASSERT_NE(d, nullptr);
  pump(app);
  TdgCameraAtts cam{};
  cam.cam = {0.5f, 0.5f, 4};
  cam.ref = {0.5f, 0.5f, 0.5f};
  cam.up = {0, 1, 0};
  cam.front = 0.5f;
  cam.back = 10;
  cam.fov = 40;
  TdgFlags flags = 0x5F;
  TdgCamera(d->ctx, &cam, &flags);
  int sxx = -1;
  for (int i = 0; d->resp_names[i]; i++)
    if (std::string(d->resp_names[i]) == "SIGMA_XX")
      sxx = i;
  ASSERT_GE(sxx, 0);
  XtVyxMenuData m{0, short(sxx)};
  ConHandler(menu_of(d->dcw, "Contour"), d, &m);
  pump(app);
  EXPECT_EQ(d->con_data.resp_code, SIGMA_XX);
  EXPECT_NEAR(d->con_data.resp_range[0], kPull, 1e-3 * kPull) << "the uniform stress";
  EXPECT_NEAR(d->con_data.resp_range[1], kPull, 1e-3 * kPull);

  Widget area = XtNameToWidget(d->dcw, "tdg");
  ASSERT_NE(area, nullptr);
  TdgXRequestTraversal(d->ctx);
  XSync(XtDisplay(area), False);
  Dimension w = 0, h = 0;
  XtVaGetValues(area, XtNwidth, &w, XtNheight, &h, nullptr);
  XImage *img = XGetImage(XtDisplay(area), tdg_pixmap(d->ctx), 0, 0, w, h, AllPlanes, ZPixmap);
  ASSERT_NE(img, nullptr);
  const unsigned long bg = XGetPixel(img, 1, 1);
  int band = 0, other = 0;
  // Small squares around the middles of the four quarters of the front face (the mesh lines
  // cross at its middle).
  const int off = int(0.11 * h);
  for (int qy : {-1, 1})
    for (int qx : {-1, 1})
      for (int y = h / 2 + qy * off - 8; y <= h / 2 + qy * off + 8; y += 2)
        for (int x = w / 2 + qx * off - 8; x <= w / 2 + qx * off + 8; x += 2) {
          const unsigned long p = XGetPixel(img, x, y);
          if (p == bg)
            continue;
          (nearest_band(uint32_t(p & 0xffffff)) == 1 ? band : other)++;
        }
  shoot(img, w, h, "veldrix_contour_tension");
  XDestroyImage(img);
  EXPECT_GT(band, 250) << "the band of the uniform stress fills the face";
  EXPECT_EQ(other, 0) << "and no other band";

  const std::string window = XtName(d->dcw);
  VyxTdgDestroy(d->dcw);
  pump(app);

  // "Deformation & Contour" opens the same window with the collected magnification; without
  // valid analysis tables it opens nothing.
  auto open_windows = [&window] {
    std::vector<Widget> out;
    CompositeWidget top = reinterpret_cast<CompositeWidget>(toplevel);
    for (Cardinal i = 0; i < top->composite.num_children; i++) {
      Widget w = top->composite.children[i];
      if (!w->core.being_destroyed && XtIsManaged(w) && window == XtName(w))
        out.push_back(w);
    }
    return out;
  };
  ASSERT_TRUE(open_windows().empty());
  float mag2 = 10;
  EXPECT_EQ(gbl_DeformAndContour(&mag2), 1);
  pump(app);
  const std::vector<Widget> opened = open_windows();
  ASSERT_EQ(opened.size(), 1u);
  VyxTdgDestroy(opened[0]);
  pump(app);
  gbl_vldrcurr(CLR_AIT_VALID, 0, 0);
  EXPECT_EQ(gbl_DeformAndContour(&mag2), 0);
  EXPECT_EQ(gbl_SurfLinePlot(nullptr), 0);
  pump(app);
  EXPECT_TRUE(open_windows().empty());
  gbl_vldrreset();
  EXPECT_EQ(chdir(cwd), 0);
  std::error_code ec;
  std::filesystem::remove_all(tmpl, ec);
}

} // namespace
