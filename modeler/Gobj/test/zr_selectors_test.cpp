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
#include "Odcp/test/odc_selector_trace.h"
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

// Sends whose selector the tracing cannot follow, each with where its selectors are written:
// the argument of a message ("forAll" hands its first argument on to every member), or a field
// of a constant table.
struct Untraced {
  const char *where;   ///< file:line: expression, as the tracing reports it
  const char *message; ///< the message whose argument the selector is, or null
  const char *table;   ///< the table whose rows hold the selector, or null
  size_t index;        ///< the argument of the send, or the field of the row
};
constexpr Untraced kUntraced[] = {
    {"modeler/Gobj/GeomComp.cpp:220: sel", "forAll", nullptr, 2},
    {"modeler/Gobj/Group.cpp:372: sel", "forAll", nullptr, 2},
    {"modeler/Main/filezar.cpp:488: row->namer", nullptr, "kKinds", 2},
};

// The selectors an untraced send may carry, as sends from the place they are written.
std::vector<SelectorSend>
selectors_of(const Untraced &u, const std::vector<odc_test::SourceText> &files)
{
  std::vector<SelectorSend> out;
  const std::string where = u.where;
  const std::string file = where.substr(0, where.find(':'));
  std::string quoted(1, '"');
  quoted += u.message ? u.message : "";
  quoted += '"';
  for (const odc_test::SourceText &f : files) {
    if (u.message) {
      for (const odc_test::CallSite &c : odc_test::calls_in(f.text, "OdcSendMsg"))
        if (c.args.size() > u.index && c.args[1] == quoted)
          for (const std::string &s : odc_test::literals_of(c.args[u.index]))
            out.push_back({f.file, c.line, c.args[0], s});
    } else if (f.file == file) {
      // The rows of the table's initialiser, one braced group each.
      const size_t at = f.text.find(std::string(u.table) + "[] = {");
      size_t end = 0;
      if (at == std::string::npos)
        continue;
      const size_t open = f.text.find('{', at);
      for (const std::string &row : odc_test::arguments_at(f.text, open, &end)) {
        size_t row_end = 0;
        const std::vector<std::string> fields = odc_test::arguments_at(row, 0, &row_end);
        if (fields.size() > u.index)
          for (const std::string &s : odc_test::literals_of(fields[u.index]))
            out.push_back({f.file, odc_test::line_at(f.text, at), "model", s});
      }
    }
  }
  return out;
}

// A selector that reaches OdcSendMsg through a variable (a helper's parameter, a local chosen
// between literals, a message's argument, a table's field) is checked where it is written.
TEST(ZrSelectors, EverySelectorSentThroughAVariableIsFollowedToItsLiteralAndAnswered)
{
  const std::vector<odc_test::SourceText> files = odc_test::sources_below(FR_SOURCE_DIR, "modeler");
  const odc_test::TracedSends traced =
      odc_test::traced_sends(files, "OdcSendMsg", {"OdcSendFactoryMsg"});
  ASSERT_GT(traced.sends.size(), 400u);
  std::vector<SelectorSend> sends = traced.sends;
  std::string undeclared;
  for (const std::string &u : traced.untraced) {
    const Untraced *d = nullptr;
    for (const Untraced &k : kUntraced)
      d = u == k.where ? &k : d;
    if (!d) {
      undeclared += u + "\n";
      continue;
    }
    const std::vector<SelectorSend> more = selectors_of(*d, files);
    EXPECT_FALSE(more.empty()) << u << ": no selector found where it is declared to come from";
    sends.insert(sends.end(), more.begin(), more.end());
  }
  EXPECT_EQ(undeclared, "");
  for (const Untraced &k : kUntraced)
    EXPECT_NE(std::find(traced.untraced.begin(), traced.untraced.end(), k.where),
              traced.untraced.end())
        << k.where << " is followed now or gone: take it out of the table";
  for (const char *selector : {"uniquePointName", "hitCentroid", "sweepAxis", "script"}) {
    bool seen = false;
    for (const SelectorSend &s : sends)
      seen |= s.selector == selector;
    EXPECT_TRUE(seen) << selector;
  }
  EXPECT_EQ(unanswered(sends), "");
}

} // namespace
