// The modelling window's Model and Display menus on a graphics window, over a spy of the model
// display: the Features dialog shows the displayed state, its OK issues the view calls in order,
// the marker size goes back after bigger and smaller, the Model dialog changes the level.
#include <gtest/gtest.h>

// The display headers bring in the topology kernel: the X headers first, their region renamed.
#define Region XRegion
#include <X11/IntrinsicP.h>

#include <X11/CompositeP.h>
#include <X11/StringDefs.h>
#undef Region
#include "Gsw/gsw_tdg.h"

#include <cstring>
#include <string>
#include <vector>

#include "Ugn/test/ugn_gsw_spy.h"
#include "Ugn/ugn_gsw.h"
#include "Ugn/ugn_hooks.h"
#include "Xtk/command.h"
#include "Xtk/dialog.h"
#include "Xtk/test/xtest_host.h"
#include "Xtk/vyxtdg.h"

namespace {

using Lines = std::vector<std::string>;

Widget
child_named(Widget parent, const char *name, WidgetClass wc = nullptr)
{
  CompositeWidget c = reinterpret_cast<CompositeWidget>(parent);
  for (Cardinal i = 0; i < c->composite.num_children; ++i) {
    Widget k = c->composite.children[i];
    if (!std::strcmp(XtName(k), name) && (!wc || XtIsSubclass(k, wc)))
      return k;
  }
  return nullptr;
}

class UgnModelingWindow : public ::testing::Test {
protected:
  void SetUp() override
  {
    gspy::reset();
    ASSERT_TRUE(xth::open(1000, 800));
    window_ = XtVaCreateManagedWidget("modelingWindow", vyxTdgWidgetClass, toplevel, "vyxLabel",
                                      "Modeling Window", "vyxHasClose", 0, nullptr);
    MakeModelingWindowMenus(window_);
    xth::pump();
  }
  void TearDown() override
  {
    xth::close();
  }
  void choose(int entry)
  {
    XtVyxMenuData d{short(entry), 0};
    DisplayHandler(window_, nullptr, &d);
    xth::pump();
  }
  Widget window_ = nullptr;
};

TEST_F(UgnModelingWindow, FeaturesShowTheDisplayedStateAndOkIssuesTheViewCallsInOrder)
{
  ASSERT_NE(child_named(window_, "Model", vyxCommandWidgetClass), nullptr);
  ASSERT_NE(child_named(window_, "Display", vyxCommandWidgetClass), nullptr);

  gspy::level = SRG;
  gspy::core[1] = 1;    // edges of the displayed level
  gspy::feature[0] = 1; // crack faces shown, the mesh hidden
  choose(0);
  EXPECT_EQ(disp_DB_data, 2 | 32);
  Widget dialog = nullptr;
  CompositeWidget c = reinterpret_cast<CompositeWidget>(window_);
  for (Cardinal i = 0; i < c->composite.num_children; ++i)
    if (XtIsSubclass(c->composite.children[i], vyxDialogWidgetClass) &&
        c->composite.children[i]->core.mapped_when_managed == False &&
        XtIsRealized(c->composite.children[i])) {
      XWindowAttributes a;
      XGetWindowAttributes(xth::display(), XtWindow(c->composite.children[i]), &a);
      if (a.map_state == IsViewable && !std::strcmp(XtName(c->composite.children[i]), "dialog"))
        dialog = c->composite.children[i];
    }
  ASSERT_NE(dialog, nullptr) << "no Features dialog shown";
  int shown = 0;
  VyxDialogGetValues(dialog, reinterpret_cast<char *>(&shown));
  EXPECT_EQ(shown, 2 | 32) << "the toggles do not show the state";

  gspy::log.clear();
  DispDialogHandler(nullptr, nullptr, nullptr);
  EXPECT_EQ(gspy::log,
            (Lines{"AlterCoreView 2 0 1 0", "PresentCoreView 2 1", "AlterFeatureView 0 1",
                   "AlterFeatureView 1 0", "AlterFeatureView 2 0", "BuildFeatureView 3",
                   "AlterFeatureView 3 0", "PresentFeatureView"}));
}

TEST_F(UgnModelingWindow, RedrawMarkerSizeAndModelLevel)
{
  gspy::level = MSH;
  const int before = gspy::marker_size;
  choose(2);
  choose(3);
  EXPECT_EQ(gspy::marker_size, before);
  EXPECT_EQ(gspy::log, (Lines{"bigger", "Build 4", "Build 5", "Build 6", "smaller", "Build 4",
                              "Build 5", "Build 6"}));
  gspy::log.clear();
  choose(1);
  EXPECT_EQ(gspy::log, (Lines{"Build 4", "Build 5", "Build 6"}));

  gspy::log.clear();
  model_DB_data = 4; // "Mesh" chosen in the Model dialog
  ModelHandler(nullptr, nullptr, nullptr);
  EXPECT_EQ(gspy::log, (Lines{"Update 4", "Build 5"}));
  model_DB_data = 0;
}

} // namespace
