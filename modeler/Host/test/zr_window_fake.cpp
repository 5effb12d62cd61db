// The "LocTdgWindow" of a headless modeler run: a model window that draws nothing.
#include "Host/test/zr_window_fake.h"

#include <iterator>

namespace {

// Registers a window class under the name LocTdgWindow whose selector table sends most messages to
// one method that does nothing but return the object. Messages whose caller needs a real result
// have methods of their own: new segment numbers come from a counter in the instance record, and
// the focus is one variable shared by all windows of the process. Callbacks, menus and geometry
// handed to the window are dropped.
struct WindowRec {
  OdcCorePart core;
  int next_seg;
};

OdcReturnVal
win_self(ODC_METHOD_PARAMS)
{
  return self;
}

OdcReturnVal
win_open_seg(ODC_METHOD_PARAMS)
{
  const int seg = static_cast<int>(a1);
  if (seg >= 0)
    return static_cast<OdcReturnVal>(seg);
  auto *rec = static_cast<WindowRec *>(OdcObjectInstance(self));
  // The counter belongs to the window, so two windows can hand out the same number. A number the
  // caller chose is answered above without moving the counter, so it may coincide with one handed
  // out here.
  return static_cast<OdcReturnVal>(rec->next_seg++);
}

/// The window that grabbed the focus last.
OdcObject focused = 0;

OdcReturnVal
win_grab_focus(ODC_METHOD_PARAMS)
{
  focused = self;
  return self;
}

OdcReturnVal
win_has_focus(ODC_METHOD_PARAMS)
{
  return self == focused ? 1 : 0;
}

OdcReturnVal
win_characteristic_size(ODC_METHOD_PARAMS)
{
  if (float *size = static_cast<float *>(OdcArgToPtr(a1)))
    *size = 0.01f;
  return self;
}

const OdcSelEntry win_sels[] = {
    {"startBatch", win_self},
    {"openSeg", win_open_seg},
    {"closeSeg", win_self},
    {"onSeg", win_self},
    {"releaseBatch", win_self},
    {"setPointFactor", win_self},
    {"setVectorColor", win_self},
    {"addPoints", win_self},
    {"addVectors", win_self},
    {"addPolygon", win_self},
    {"characteristicSize", win_characteristic_size},
    {"resetView", win_self},
    {"forceUpdate", win_self},
    {"setName", win_self},
    {"offSeg", win_self},
    {"freeSeg", win_self},
    {"raiseWindow", win_self},
    {"addDestroyCallback", win_self},
    {"addSelectCallback", win_self},
    {"addPickCallback", win_self},
    {"addPickBoxCallback", win_self},
    {"addMenu", win_self},
    {"grabFocus", win_grab_focus},
    {"hasFocus", win_has_focus},
};

} // namespace

ODC_DEFINE_CLASS(LocTdgWindow,
                 "LocTdgWindow",
                 OdcObject,
                 sizeof(WindowRec),
                 win_sels,
                 std::size(win_sels),
                 nullptr,
                 0,
                 nullptr,
                 0);
