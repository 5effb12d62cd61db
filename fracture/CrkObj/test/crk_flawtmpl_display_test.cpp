// GoogleTest comes before the X headers, whose macros clash with its names.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "CrkObj/crk_flawtmpl.h"
#include "CrkObj/test/crk_flawtmpl_cases.h"

#include <X11/StringDefs.h>

#include "Xtk/button.h"
#include "Xtk/field.h"
#include "Xtk/label.h"
#include "Xtk/test/xtest_host.h"

namespace {

using Template = CrkTestTemplate;
const auto &templates = crk_test_templates;

class CrkFlawTmplDialog : public ::testing::Test {
protected:
  void SetUp() override
  {
    ASSERT_TRUE(xth::open(900, 700));
  }
  void TearDown() override
  {
    xth::close();
  }

  /// The template's dialog as the template dialog makes it: from the object's arguments.
  Widget make(ArbCrack obj)
  {
    Widget frame = XtVaCreateWidget("", vyxFrameWidgetClass, toplevel, XtNx, 10, XtNy, 10, nullptr);
    Widget d = XtCreateManagedWidget("DB", vyxDialogWidgetClass, frame, obj->widget_args,
                                     Cardinal(obj->num_args));
    XtManageChild(frame);
    xth::pump();
    return d;
  }
};

// Every template's table makes a dialog of its rows with the picture first; the dialog shows the
// table's defaults, which are the record's starting values, and writes what it shows back into
// the record field by field.
TEST_F(CrkFlawTmplDialog, EachTemplateMakesItsDialogAndExchangesItsRecord)
{
  for (const Template &t : templates) {
    Widget d = make(t.obj);
    ASSERT_NE(d, nullptr) << t.name;
    for (int i = 0; i < t.obj->num_ditems; i++)
      ASSERT_NE(VyxDialogGetItemWidget(d, i), nullptr) << t.name << " " << i;
    EXPECT_EQ(VyxDialogGetItemWidget(d, t.obj->num_ditems), nullptr) << t.name;
    Widget pic = VyxDialogGetItemWidget(d, 0);
    EXPECT_EQ(XtClass(pic), vyxDiagramWidgetClass) << t.name;
    EXPECT_EQ(xth::get_int(pic, "vyxNumVectors"), t.obj->num_vectors) << t.name;
    EXPECT_EQ(xth::get_int(pic, "vyxNumStrings"), t.obj->num_strings) << t.name;

    // Fields without an item (the full ellipse's unused fit) keep what the record holds.
    std::vector<char> shown(t.obj->dialog_data, t.obj->dialog_data + t.record_size);
    for (int i = 1; i < t.obj->num_ditems; i++)
      if (*t.obj->dialog[i].widget_class != vyxLabelWidgetClass)
        std::memset(shown.data() + t.obj->dialog[i].offset, 0x5a, 4);
    VyxDialogGetValues(d, shown.data());
    EXPECT_EQ(std::memcmp(shown.data(), t.obj->dialog_data, t.record_size), 0) << t.name;

    // Values set from a record come back unchanged: every field is 1 more than its default
    // (a toggle index 2, a check box 1).
    std::vector<char> changed(t.obj->dialog_data, t.obj->dialog_data + t.record_size);
    for (int i = 1; i < t.obj->num_ditems; i++) {
      const VyxDialogItem &item = t.obj->dialog[i];
      char *field = changed.data() + item.offset;
      if (*item.widget_class == vyxFloatFieldWidgetClass)
        *reinterpret_cast<float *>(field) += 1.0f;
      else if (*item.widget_class != vyxLabelWidgetClass)
        *reinterpret_cast<int *>(field) += 1;
    }
    VyxDialogSetValues(d, changed.data());
    std::vector<char> back(t.obj->dialog_data, t.obj->dialog_data + t.record_size);
    VyxDialogGetValues(d, back.data());
    EXPECT_EQ(std::memcmp(back.data(), changed.data(), t.record_size), 0) << t.name;
    XtDestroyWidget(XtParent(d));
    xth::pump();
  }
}

} // namespace
