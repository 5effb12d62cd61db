// Every selector literal the modeler's sources send to an object, checked against the classes
// that may receive it: a misspelt selector fails here instead of ending a session.

#include "Col/zr_winmgr.h"
#include "Gobj/BzaPatch.h"
#include "Gobj/GeoObject.h"
#include "Gobj/GeomComp.h"
#include "Gobj/Group.h"
#include "Gobj/OctTree.h"
#include "Gobj/PlnPatch.h"
#include "Gobj/Point.h"
#include "Gobj/PolyCrv.h"
#include "Gobj/QuadPath.h"
#include "Gobj/RadialEdge.h"
#include "Gobj/SplCrv.h"
#include "Gobj/SplPatch.h"
#include "Gobj/TriPath.h"
#include "Gobj/ZarObject.h"
#include "Iges/iges_holders.h"
#include "Odcp/test/odc_selector_scan.h"
#include "Wobj/zr_tdgwin.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

OdcObject gbl_win_mgr = 0;

namespace {

using odc_test::SelectorSend;

struct Family {
  const char *what;
  std::vector<OdcClass> classes;
};

const Family &
windows()
{
  static const Family f{"the window class", {LocTdgWindowClass}};
  return f;
}
const Family &
window_manager()
{
  static const Family f{"the window manager's class", {WinMgrClass}};
  return f;
}
const Family &
geometry()
{
  static const Family f{"the model's classes",
                        {ZarObjectClass, GeomCompClass, GroupClass, OctTreeClass, GeoObjectClass,
                         PointClass, LineClass, SplCrvClass, ArcCrvClass, PolyCrvClass, PlaneClass,
                         PlnPatchClass, BzaPatchClass, SplPatchClass, QuadPathClass, TriPathClass}};
  return f;
}
const Family &
radial_edge_database()
{
  static const Family f{"the radial-edge database's class", {RadialEdgeClass}};
  return f;
}
const Family &
iges_holders()
{
  // The IGES conversion sends to its holders and to the model objects it makes.
  static const Family f{"the IGES holders and the model's classes",
                        {IgesTopologyClass, IgesCompCrvClass, IgesCrvOnParamSurfClass,
                         IgesEdgeClass,     IgesFaceClass,    IgesLoopClass,
                         IgesMsboClass,     IgesShellClass,   IgesTrimParamSurfClass,
                         IgesVertexClass,   SurfRevClass,     ZarObjectClass,
                         GeomCompClass,     GroupClass,       GeoObjectClass,
                         PointClass,        LineClass,        SplCrvClass,
                         ArcCrvClass,       PolyCrvClass,     PlaneClass,
                         PlnPatchClass,     BzaPatchClass,    SplPatchClass}};
  return f;
}
const Family &
lines()
{
  static const Family f{"the line class", {LineClass}};
  return f;
}

// The window a model object draws itself into is named win (or is a record's window field), or
// is the first argument of its "display" method; the radial-edge database is radial_edge; the IGES
// conversion sends to its holders and the objects it makes; the window manager is gbl_win_mgr; the
// fracture geometry objects rotate about a line of the modeler's geometry; everything else is sent
// to an object of the model.
const Family &
family_of(const SelectorSend &s)
{
  const auto ends_with = [&](const std::string &tail) {
    return s.receiver.size() >= tail.size() &&
           s.receiver.compare(s.receiver.size() - tail.size(), tail.size(), tail) == 0;
  };
  if (s.receiver == "win" || s.receiver == "window" || s.receiver == "static_cast<OdcObject>(a1)" ||
      ends_with("->window") || ends_with(".window") ||
      (s.file == "modeler/Col/zr_winmgr.cpp" && s.receiver == "w"))
    return windows();
  if (s.receiver == "radial_edge")
    return radial_edge_database();
  if (s.file.rfind("modeler/Iges/", 0) == 0)
    return iges_holders();
  if (s.receiver == "gbl_win_mgr")
    return window_manager();
  if (s.file == "fracture/Geo/geo_object.cpp" && s.receiver == "line")
    return lines();
  return geometry();
}

std::string
unanswered(const std::vector<SelectorSend> &sends)
{
  std::string out;
  for (const SelectorSend &s : sends) {
    const Family &f = family_of(s);
    bool yes = false;
    for (OdcClass k : f.classes)
      yes = yes || odc_test::class_answers(k, s.selector);
    if (!yes)
      out += s.file + ":" + std::to_string(s.line) + ": \"" + s.selector + "\" sent to " +
             s.receiver + " is answered by none of " + f.what + "\n";
  }
  return out;
}

TEST(ZrSelectors, EverySelectorTheModelerSourcesSendIsAnsweredByItsReceiversClass)
{
  std::vector<SelectorSend> sends = odc_test::selector_sends_below(FR_SOURCE_DIR, "modeler");
  ASSERT_GT(sends.size(), 80u);
  for (SelectorSend &s : odc_test::selector_sends_below(FR_SOURCE_DIR, "fracture/Geo"))
    if (s.receiver == "line")
      sends.push_back(s);
  EXPECT_EQ(unanswered(sends), "");
}

// The modeler's commands, its file and IGES readers and its window manager send through helpers
// of their own (send(target, "..."), send0(target, "...")) whose selector is a parameter: the
// literal selectors handed to those helpers go to the same receivers as the direct sends.
TEST(ZrSelectors, EverySelectorTheModelerSendsThroughItsHelpersIsAnswered)
{
  std::vector<SelectorSend> sends =
      odc_test::selector_sends_below(FR_SOURCE_DIR, "modeler", "send");
  ASSERT_GT(sends.size(), 200u);
  for (SelectorSend &s : odc_test::selector_sends_below(FR_SOURCE_DIR, "modeler", "send0"))
    sends.push_back(s);
  EXPECT_EQ(unanswered(sends), "");
}

} // namespace
