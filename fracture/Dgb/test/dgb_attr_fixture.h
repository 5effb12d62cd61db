#ifndef DGB_TEST_DGB_ATTR_FIXTURE_H
#define DGB_TEST_DGB_ATTR_FIXTURE_H

// Test host of the attribute dialogs: recording selectors, condition lists and show functions,
// a file box that answers a preset name, and helpers that drive the shown dialog through XTest.
#include <gtest/gtest.h>

#include <X11/Intrinsic.h>

#include <string>
#include <vector>

namespace dgbt {

/// What the recording services answer and what they were asked.
struct Services {
  int set_answer = 0, cs_answer = 0, mrp_answer = 0; ///< positions the selectors choose
  int set_calls = 0, cs_calls = 0, mrp_calls = 0;
  std::vector<std::string> lists[4]; ///< model, face, edge, vertex condition names
  std::vector<int> shown[4];         ///< the n of each gbl_sim_BCShow* call, per kind
  std::string file;                  ///< what the file box answers; empty: cancel
};
extern Services services;

/// A virtual display with toplevel, the services reset and a watchdog.
class DialogTest : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;
};

/// The dialog of the last managed frame under toplevel (the topmost dialog), or NULL.
Widget shown_dialog();
Widget item(int i);
/// The button of the shown dialog's button row with that label.
Widget button(const char *label);
std::string text_of(Widget field);
/// A label's or button's text ("vyxText", else "vyxLabel", else its name).
std::string label_of(Widget w);
/// Replaces a field's text as a user does: a double click selects it all, typing replaces it.
void retype(Widget field, const char *text);
/// Clicks toggle n of the toggle box that is item i.
void tick(int i, int n);
void press(const char *label);
void shoot(const char *name);

} // namespace dgbt

#endif
