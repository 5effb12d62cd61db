/*
 * Implements a window that draws nothing and appends each handled message to one journal. The
 * handlers differ in which arguments they turn into floats, and then answer the window itself,
 * except "openSeg", which answers a segment number. The journal is shared by all windows and
 * outlives them, so entries pile up until a test clears it.
 */
#include "recording_window.h"

#include <iterator>

namespace {

std::vector<Recorded> the_journal;

struct WinRec {
  OdcCorePart core;
  int next_seg;
};

// Reads a float passed by address; the pointer must not be null.
float
fval(OdcArg a)
{
  return *static_cast<const float *>(OdcArgToPtr(a));
}

void
note(OdcObject self, const char *sel, std::vector<float> val)
{
  the_journal.push_back(Recorded{self, sel, std::move(val)});
}

OdcReturnVal
w_plain(ODC_METHOD_PARAMS)
{
  note(self, msg, {});
  return self;
}

OdcReturnVal
w_int(ODC_METHOD_PARAMS)
{
  note(self, msg, {static_cast<float>(a1)});
  return self;
}

// "addVectors" (mode, count, points) and "addPolygon" (count, points, colour).
OdcReturnVal
w_vectors(ODC_METHOD_PARAMS)
{
  note(self, msg, {static_cast<float>(a1), static_cast<float>(a2)});
  return self;
}

OdcReturnVal
w_polygon(ODC_METHOD_PARAMS)
{
  // Only the count and the colour are kept; a2, the points, is skipped.
  note(self, msg, {static_cast<float>(a1), static_cast<float>(a3)});
  return self;
}

OdcReturnVal
w_open_seg(ODC_METHOD_PARAMS)
{
  note(self, msg, {static_cast<float>(a1)});
  auto *rec = static_cast<WinRec *>(OdcObjectInstance(self));
  // A segment number of zero or more is answered unchanged. A negative one asks for a new segment:
  // two sends of -1 answer 7, then 8. This counts on next_seg being zero in a new instance, as
  // nothing here sets it.
  if (a1 >= 0)
    return static_cast<OdcReturnVal>(a1);
  return static_cast<OdcReturnVal>(7 + rec->next_seg++);
}

OdcReturnVal
w_color(ODC_METHOD_PARAMS)
{
  note(self, msg, {fval(a1), fval(a2), fval(a3)});
  return self;
}

OdcReturnVal
w_reset_view(ODC_METHOD_PARAMS)
{
  const auto *c = static_cast<const float *>(OdcArgToPtr(a1));
  note(self, msg, {c[0], c[1], c[2], fval(a2), fval(a3)});
  return self;
}

OdcReturnVal
w_char_size(ODC_METHOD_PARAMS)
{
  *static_cast<float *>(OdcArgToPtr(a1)) = 0.01f;
  // The argument is an output, so the entry carries no values.
  note(self, msg, {});
  return self;
}

const OdcSelEntry w_sels[] = {
    {"startBatch", w_plain},
    {"openSeg", w_open_seg},
    {"closeSeg", w_plain},
    {"onSeg", w_int},
    {"releaseBatch", w_plain},
    {"setPointFactor", w_int},
    {"setVectorColor", w_color},
    {"addPoints", w_int},
    {"addVectors", w_vectors},
    {"addPolygon", w_polygon},
    {"characteristicSize", w_char_size},
    {"resetView", w_reset_view},
    {"forceUpdate", w_plain},
};

} // namespace

ODC_DEFINE_CLASS(RecordingWindow,
                 "RecordingWindow",
                 OdcObject,
                 sizeof(WinRec),
                 w_sels,
                 std::size(w_sels),
                 nullptr,
                 0,
                 nullptr,
                 0);

std::vector<Recorded> &
journal()
{
  return the_journal;
}

OdcObject
new_recording_window()
{
  return OdcSendFactoryMsg(RecordingWindowClass, "new", 0, 0, 0, 0, 0);
}

std::string
journal_selectors()
{
  std::string s;
  for (const Recorded &r : the_journal)
    s += (s.empty() ? "" : " ") + r.selector;
  return s;
}
