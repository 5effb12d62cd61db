// The String-to-Float resource converter and the aborting X protocol error handler.
#include "Ugn/ugn_resources.h"

#include <cstdio>
#include <cstdlib>

// Two hooks for the X toolkit and Xlib: one turns resource text into a float, the other prints a
// protocol error's text and aborts.
void
CvtStringToFloat(XrmValuePtr, Cardinal *, XrmValuePtr fromVal, XrmValuePtr toVal)
{
  static float result = 0.0f;
  if (!fromVal || !fromVal->addr || !toVal)
    return;
  const char *text = static_cast<const char *>(fromVal->addr);
  float value = 0.0f;
  if (std::sscanf(text, "%f", &value) == 1)
    result = value;
  else
    XtStringConversionWarning(text, "Float");
  // After a text that failed, this still hands out the last good value, or 0 at first.
  toVal->size = sizeof(float);
  toVal->addr = reinterpret_cast<XPointer>(&result);
}

int
ErrorHandler(Display *display, XErrorEvent *event)
{
  char text[256] = "";
  if (display && event)
    XGetErrorText(display, event->error_code, text, sizeof text);
  std::printf("\nHANDLER\n%s\n", text);
  // abort need not flush stdio buffers, so without this the text could be lost.
  std::fflush(stdout);
  std::abort();
}
