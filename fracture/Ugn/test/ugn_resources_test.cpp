// The String-to-Float converter through the resource manager and alone, and the error handler
// that aborts with the description of the error.
#include <gtest/gtest.h>

#include <X11/Intrinsic.h>
#include <X11/StringDefs.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Ugn/ugn_resources.h"
#include "Xtk/test/xtest_host.h"

namespace {

// One field, so the resource below can use offset 0. Another field placed before it would need
// that offset changed.
struct FloatRecord {
  float mag_fac;
};

// Opens a display with the given resource lines, reads magFactor through the converter and closes
// again. If warned is given, it receives the warnings raised meanwhile.
float
read_mag_factor(const std::vector<std::string> &lines, std::vector<std::string> *warned = nullptr)
{
  EXPECT_TRUE(xth::open(400, 300, lines));
  if (warned)
    xth::catch_warnings(true);
  // Registered after the display is open, as it needs the application context, and before the
  // resources are read, which is when the conversion takes place.
  XtAppAddConverter(xth::app(), XtRString, XtRFloat, CvtStringToFloat, nullptr, 0);
  static XtResource resources[] = {
      {const_cast<char *>("magFactor"), const_cast<char *>("MagFactor"),
       const_cast<char *>(XtRFloat), sizeof(float), 0, const_cast<char *>(XtRString),
       const_cast<char *>("0.1")},
  };
  // The start value is none of the expected results, so a resource that was never written shows up
  // as -1.
  FloatRecord rec{-1.0f};
  XtGetApplicationResources(xth::shell(), &rec, resources, XtNumber(resources), nullptr, 0);
  if (warned) {
    *warned = xth::take_warnings();
    xth::catch_warnings(false);
  }
  xth::close();
  return rec.mag_fac;
}

TEST(UgnResources, FloatResourcesConvertAndABadTextWarnsNamingIt)
{
  // A later process-local static keeps the last good value: run the cases in this order.
  EXPECT_FLOAT_EQ(read_mag_factor({"*magFactor: 0.25"}), 0.25f);
  // With no line for magFactor the default applies. It is given as the string "0.1", so it passes
  // through the converter too and becomes the last good value.
  EXPECT_FLOAT_EQ(read_mag_factor({}), 0.1f);
  std::vector<std::string> warned;
  const float bad = read_mag_factor({"*magFactor: abc"}, &warned);
  // "abc" gives no number, so the result is the 0.1 of the call before, not the 0.25 of the first
  // one.
  EXPECT_FLOAT_EQ(bad, 0.1f) << "the last value converted stays";
  bool named = false;
  for (const std::string &w : warned)
    named = named || w.find("abc") != std::string::npos;
  EXPECT_TRUE(named) << "no warning named the text";
}

TEST(UgnResources, ConverterAloneKeepsItsValueAndIgnoresANullSource)
{
  ASSERT_TRUE(xth::open(200, 200));
  XrmValue from{}, to{};
  char good[] = "2.5";
  from.addr = good;
  from.size = sizeof good;
  CvtStringToFloat(nullptr, nullptr, &from, &to);
  ASSERT_EQ(to.size, 4u);
  ASSERT_NE(to.addr, nullptr);
  EXPECT_FLOAT_EQ(*reinterpret_cast<float *>(to.addr), 2.5f);

  xth::catch_warnings(true);
  char bad[] = "x1";
  from.addr = bad;
  XrmValue to2{};
  // to2 starts out empty, so its 2.5 can only come from the value kept since the first call.
  CvtStringToFloat(nullptr, nullptr, &from, &to2);
  std::vector<std::string> warned = xth::take_warnings();
  xth::catch_warnings(false);
  ASSERT_EQ(to2.size, 4u);
  EXPECT_FLOAT_EQ(*reinterpret_cast<float *>(to2.addr), 2.5f);
  ASSERT_FALSE(warned.empty());
  EXPECT_NE(warned.front().find("x1"), std::string::npos);

  // A null source leaves the target as it was, with neither address nor size, so the caller is not
  // handed the old value as if it were a new one.
  from.addr = nullptr;
  XrmValue to3{};
  CvtStringToFloat(nullptr, nullptr, &from, &to3);
  EXPECT_EQ(to3.addr, nullptr);
  EXPECT_EQ(to3.size, 0u);
  xth::close();
}

TEST(UgnResourcesDeath, ErrorHandlerPrintsTheErrorAndAborts)
{
  // The threadsafe style runs the test program anew for the death test, so the child opens an X
  // connection of its own.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Death tests match stderr, so stdout is sent there first. Xlib reports errors late: XFreePixmap
  // only queues the request with its invalid id, and XSync waits until the error has come back and
  // reached the handler. The exits with 3 and 4 mark a missing display and a handler that
  // returned; neither prints the expected text, so both fail the test.
  EXPECT_DEATH(
      {
        dup2(2, 1);
        Display *d = XOpenDisplay(nullptr);
        if (!d)
          _exit(3);
        XSetErrorHandler(ErrorHandler);
        XFreePixmap(d, 0x7ffffff);
        XSync(d, False);
        _exit(4);
      },
      "\nHANDLER\nBadPixmap");
}

} // namespace
