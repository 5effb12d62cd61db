// The nested event loop of the modal boxes: a frame at a fixed place with the chooser in it,
// an exclusive grab until the chooser's callback sets the answer flag.
#include "Ugn/ugn_modal_int.h"

#include <X11/StringDefs.h>

#include "Xtk/label.h"
#include "Xtk/xtk_host.h"

int ugn_modal_answered = 0;

Widget
ugn_modal_frame(int x, int y, char **options)
{
  if (options)
    return XtVaCreateWidget("frame", vyxFrameWidgetClass, toplevel, XtNx, x, XtNy, y, "vyxList",
                            options, nullptr);
  return XtVaCreateWidget("frame", vyxFrameWidgetClass, toplevel, XtNx, x, XtNy, y, nullptr);
}

void
ugn_modal_run(Widget frame, Widget chooser)
{
  XtManageChild(frame);
  ugn_modal_answered = 0;
  XtAddGrab(chooser, True, False);
  XtAppContext app = XtWidgetToApplicationContext(frame);
  // Timers and alternate inputs count as input here, so that an answer given from a timer
  // ends the loop without waiting for the next event of the display.
  while (!ugn_modal_answered)
    XtAppProcessEvent(app, XtIMAll);
  XtRemoveGrab(chooser);
  Display *d = XtDisplay(frame);
  if (XtIsRealized(frame))
    XUnmapWindow(d, XtWindow(frame));
  // The area under the box is redrawn before the caller goes on.
  XSync(d, False);
  while (XPending(d)) {
    XEvent e;
    XtAppNextEvent(app, &e);
    XtDispatchEvent(&e);
  }
  XtDestroyWidget(frame);
}
