// Every selector literal the fracture program's sources send to an object, checked against the
// classes that may receive it: a misspelt selector fails here instead of ending a run.

#include "Odcp/test/odc_selector_scan.h"
#include "Odcp/test/odc_selector_trace.h"

#include "Ait/ait.h"
#include "CrkObj/crk_point.h"
#include "CrkObj/crk_shell.h"
#include "CrkObj/crk_subcrk.h"
#include "CrkObj/crk_threed.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using odc_test::SelectorSend;

struct Family {
  const char *what;
  std::vector<OdcClass> classes;
};

const Family &
cracks()
{
  static const Family f{"the crack classes",
                        {ThreeDCrkClass, SurfCrkClass, InternCrkClass, SymCrkClass, ShellCrkClass}};
  return f;
}
const Family &
analyses()
{
  static const Family f{"the analysis classes", {AnalysisClass, AnalSTAGSClass}};
  return f;
}
const Family &
points()
{
  static const Family f{"the point class", {PointClass}};
  return f;
}
const Family &
objects()
{
  // The methods of "Object Factory" send to the class record that received them.
  static const Family f{"the root class and its factory", {OdcObjectClass, &OdcObjectFactoryRec}};
  return f;
}

// Receivers whose class none of the fracture libraries defines: the line a geometry object is
// rotated about comes from the modeler's geometry, whose selector test checks these sends.
struct Foreign {
  const char *file;
  const char *receiver;
};
constexpr Foreign kForeign[] = {{"fracture/Geo/geo_object.cpp", "line"}};

bool
is_foreign(const SelectorSend &s)
{
  for (const Foreign &f : kForeign)
    if (s.file == f.file && s.receiver == f.receiver)
      return true;
  return false;
}

// The classes a send may reach, from where it is written and what it is sent to: the object
// layer's own methods go to any object, the analysis object and the crack points are named by
// their receivers, everything else in these modules is sent to a crack.
const Family &
family_of(const SelectorSend &s)
{
  if (s.file.rfind("fracture/Odcp/", 0) == 0)
    return objects();
  if (s.receiver.find("AitAO()") != std::string::npos || s.receiver == "ao")
    return analyses();
  if (s.receiver.find("pt_obj") != std::string::npos)
    return points();
  return cracks();
}

bool
answered(const Family &f, const std::string &selector)
{
  for (OdcClass k : f.classes)
    if (odc_test::class_answers(k, selector))
      return true;
  return false;
}

// One line per send that no class of its family answers.
std::vector<std::string>
unanswered(const std::vector<SelectorSend> &sends)
{
  std::vector<std::string> out;
  for (const SelectorSend &s : sends) {
    if (is_foreign(s))
      continue;
    const Family &f = family_of(s);
    if (!answered(f, s.selector))
      out.push_back(s.file + ":" + std::to_string(s.line) + ": \"" + s.selector + "\" sent to " +
                    s.receiver + " is answered by none of " + f.what);
  }
  return out;
}

std::string
joined(const std::vector<std::string> &lines)
{
  std::string out;
  for (const std::string &l : lines)
    out += l + "\n";
  return out;
}

const std::vector<SelectorSend> &
product_sends()
{
  static const std::vector<SelectorSend> sends =
      odc_test::selector_sends_below(FR_SOURCE_DIR, "fracture");
  return sends;
}

TEST(CrkSelectors, EverySelectorTheFractureSourcesSendIsAnsweredByItsReceiversClass)
{
  const std::vector<SelectorSend> &sends = product_sends();
  // The scan reaches the sources: the wrappers of the solid crack are among the sends.
  ASSERT_GT(sends.size(), 100u);
  bool wrapper_seen = false;
  for (const SelectorSend &s : sends)
    wrapper_seen |= s.file == "fracture/CrkObj/crk_threed.h" && s.selector == "getSifsAuto";
  EXPECT_TRUE(wrapper_seen);
  EXPECT_EQ(joined(unanswered(sends)), "");
}

// The command layer's crack pages send through a helper of their own (send(crk, "...")): its
// literal selectors go to cracks, the analysis object and points as the others do.
TEST(CrkSelectors, EverySelectorTheCommandLayerSendsThroughItsHelperIsAnswered)
{
  const std::vector<SelectorSend> sends =
      odc_test::selector_sends_below(FR_SOURCE_DIR, "fracture/Gbl", "send");
  ASSERT_GT(sends.size(), 50u);
  EXPECT_EQ(joined(unanswered(sends)), "");
}

// The crack table's helper (send0(crack, "...")) sends the object layer's own messages to the
// cracks it holds.
TEST(CrkSelectors, EverySelectorTheCrackTableSendsThroughItsHelperIsAnswered)
{
  const std::vector<SelectorSend> sends =
      odc_test::selector_sends_below(FR_SOURCE_DIR, "fracture/Gas", "send0");
  ASSERT_GE(sends.size(), 2u);
  EXPECT_EQ(joined(unanswered(sends)), "");
}

// The classes the fracture sources send factory messages to, by the name they are sent as; a
// class held in a variable may be any of them.
struct NamedClass {
  const char *name;
  OdcClass klass;
};
const std::vector<NamedClass> &
factory_receivers()
{
  static const std::vector<NamedClass> v{
      {"ThreeDCrkClass", ThreeDCrkClass}, {"SurfCrkClass", SurfCrkClass},
      {"InternCrkClass", InternCrkClass}, {"SymCrkClass", SymCrkClass},
      {"ShellCrkClass", ShellCrkClass},   {"PointClass", PointClass},
      {"AnalysisClass", AnalysisClass},   {"AnalSTAGSClass", AnalSTAGSClass}};
  return v;
}

TEST(CrkSelectors, EveryFactoryMessageTheFractureSourcesSendIsAnsweredByItsClass)
{
  const std::vector<SelectorSend> sends =
      odc_test::selector_sends_below(FR_SOURCE_DIR, "fracture", "OdcSendFactoryMsg");
  ASSERT_GE(sends.size(), 5u);
  std::string missing;
  for (const SelectorSend &s : sends) {
    std::vector<const NamedClass *> candidates;
    for (const NamedClass &c : factory_receivers())
      if (s.receiver == c.name)
        candidates.push_back(&c);
    if (candidates.empty())
      for (const NamedClass &c : factory_receivers())
        candidates.push_back(&c);
    bool yes = false;
    for (const NamedClass *c : candidates)
      yes = yes || odc_test::class_answers(c->klass->klass, s.selector);
    if (!yes)
      missing += s.file + ":" + std::to_string(s.line) + ": \"" + s.selector + "\" sent to " +
                 s.receiver + " is answered by no factory\n";
  }
  EXPECT_EQ(missing, "");
}

TEST(CrkSelectors, EveryForeignReceiverIsStillSentTo)
{
  for (const Foreign &f : kForeign) {
    bool seen = false;
    for (const SelectorSend &s : product_sends())
      seen |= s.file == f.file && s.receiver == f.receiver;
    EXPECT_TRUE(seen) << f.file << ": " << f.receiver << " is no longer a receiver";
  }
}

TEST(CrkSelectors, AMisspeltSelectorIsReportedAndCommentsAreNotScanned)
{
  const std::string source = "// OdcSendMsg(crk, \"getSifAuto\", 0, 0, 0, 0, 0, 0);\n"
                             "/* OdcSendMsg(crk, \"growCrak\", 0, 0, 0, 0, 0, 0); */\n"
                             "int a = OdcSendMsg(f(x, y),\n"
                             "                   \"getSifsAuto\", 0, 0, 0, 0, 0, 0);\n"
                             "int b = OdcSendMsg(crk, \"getSifAuto\", 0, 0, 0, 0, 0, 0);\n"
                             "int c = OdcSendMsg(AitAO(), \"mapStagElNum\", 0, 0, 0, 0, 0, 0);\n"
                             "int d = OdcSendMsg(crk, \"mapStagElNum\", 0, 0, 0, 0, 0, 0);\n"
                             "int e = OdcSendMsg(obj, msg, 0, 0, 0, 0, 0, 0);\n";
  const std::vector<SelectorSend> sends =
      odc_test::selector_sends_in("fracture/CrkObj/probe.cpp", source);
  ASSERT_EQ(sends.size(), 4u);
  EXPECT_EQ(sends[0].receiver, "f(x, y)");
  EXPECT_EQ(sends[0].line, 3);
  EXPECT_EQ(joined(unanswered(sends)),
            "fracture/CrkObj/probe.cpp:5: \"getSifAuto\" sent to crk is answered by none of the "
            "crack classes\n"
            "fracture/CrkObj/probe.cpp:7: \"mapStagElNum\" sent to crk is answered by none of the "
            "crack classes\n");
}

// A selector that reaches OdcSendMsg through a variable (a helper's parameter, a local chosen
// between literals) is followed back to the literal written at the helper's call and checked
// there; factory messages are checked by their own test. Nothing is left that cannot be followed.
TEST(CrkSelectors, EverySelectorSentThroughAVariableIsFollowedToItsLiteralAndAnswered)
{
  const odc_test::TracedSends traced = odc_test::traced_sends(
      odc_test::sources_below(FR_SOURCE_DIR, "fracture"), "OdcSendMsg", {"OdcSendFactoryMsg"});
  EXPECT_EQ(joined(traced.untraced), "");
  // The crack page's helpers, the crack initiations handed on through a helper of the helper,
  // and a choice between two literals.
  ASSERT_GT(traced.sends.size(), 100u);
  for (const char *selector :
       {"nameOf", "initiatePartThru", "computeTintGN_PF", "computeTint_BR"}) {
    bool seen = false;
    for (const SelectorSend &s : traced.sends)
      seen |= s.selector == selector;
    EXPECT_TRUE(seen) << selector;
  }
  EXPECT_EQ(joined(unanswered(traced.sends)), "");
}

TEST(CrkSelectors, AMisspeltSelectorHandedThroughHelpersIsReportedWhereItIsWritten)
{
  const std::string source = "namespace {\n"
                             "OdcReturnVal\n"
                             "send(OdcObject crk, const char *sel, OdcArg a1 = 0)\n"
                             "{\n"
                             "  return OdcSendMsg(crk, sel, a1, 0, 0, 0, 0, 0);\n"
                             "}\n"
                             "int\n"
                             "pass_on(Vertex *tip, OdcObject c, const char *selector)\n"
                             "{\n"
                             "  return send(c, selector, arg(tip)) ? 1 : 0;\n"
                             "}\n"
                             "} // namespace\n"
                             "int a = pass_on(tip, crack, \"growCrak\");\n"
                             "int b = send(crk, flag ? \"getSifsAuto\" : \"getSifAuto\");\n"
                             "int\n"
                             "pick(OdcObject crk, int k)\n"
                             "{\n"
                             "  const char *m = \"isCrackValid\";\n"
                             "  if (k)\n"
                             "    m = k > 1 ? \"free\" : \"fre\";\n"
                             "  OdcSendMsg(crk, m, 0, 0, 0, 0, 0, 0);\n"
                             "  return OdcSendMsg(crk, table[k].sel, 0, 0, 0, 0, 0, 0);\n"
                             "}\n";
  const odc_test::TracedSends traced =
      odc_test::traced_sends({{"fracture/CrkObj/probe.cpp", source}}, "OdcSendMsg");
  EXPECT_EQ(joined(traced.untraced), "fracture/CrkObj/probe.cpp:22: table[k].sel\n");
  EXPECT_EQ(joined(unanswered(traced.sends)),
            "fracture/CrkObj/probe.cpp:13: \"growCrak\" sent to crack is answered by none of the "
            "crack classes\n"
            "fracture/CrkObj/probe.cpp:14: \"getSifAuto\" sent to crk is answered by none of the "
            "crack classes\n"
            "fracture/CrkObj/probe.cpp:21: \"fre\" sent to crk is answered by none of the crack "
            "classes\n");
}

} // namespace
