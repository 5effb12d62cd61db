// The host of the modeler's tests without a display: the globals the program defines, file
// boxes that choose the name a test set (or cancel) and modal dialogs that give the answers a
// test scripted, so that no file box or dialog of the widget set comes along.
#include "Main/test/zar_headless_host.h"

#include <X11/Intrinsic.h>

#include "Dgb/dgb_Message.h"
#include "Dgb/dgb_value.h"
#include "Dgb/zr_dgb.h"
#include "Utl/utl_mm.h"
#include "Xtk/xtk_host.h"

TdgCtxPtr ctx = nullptr;
Widget dial_widget = nullptr;

void
ResetModView(struct _VyxTdgView *)
{
}

namespace zrt {
const char *file_answer = nullptr;
int dialogs_accept = 1;
GeoPoint translation{0, 0, 0};
std::vector<GeoPoint> typed_points;
float turn_degrees = 0;
int turn_axis = 0;
int centre_dialogs = 0;
std::vector<std::string> message_boxes;

void
reset()
{
  file_answer = nullptr;
  dialogs_accept = 1;
  translation = {0, 0, 0};
  typed_points.clear();
  turn_degrees = 0;
  turn_axis = 0;
  centre_dialogs = 0;
  message_boxes.clear();
}
} // namespace zrt

char *
BlockingFileBox(const char *)
{
  return const_cast<char *>(zrt::file_answer);
}

char *
BlockingFileBoxOutput(const char *, const char *)
{
  return const_cast<char *>(zrt::file_answer);
}

int
DgbBlockingCoordinates(DgbCoordinates *coords)
{
  if (!zrt::dialogs_accept)
    return 0;
  *coords = {zrt::translation.x, zrt::translation.y, zrt::translation.z};
  return 1;
}

int
DgbBlockingAxisRotate(DgbAxisRotate *rec)
{
  if (!zrt::dialogs_accept)
    return 0;
  rec->amount = zrt::turn_degrees;
  rec->axis = zrt::turn_axis;
  return 1;
}

int
DgbBlockingEqualCenter(DgbEqualCenter *rec)
{
  ++zrt::centre_dialogs;
  return zrt::dialogs_accept && rec ? 1 : 0;
}

int
DgbBlockingMessage(const char *const *lines, const char *const *)
{
  zrt::message_boxes.emplace_back(lines && lines[0] ? lines[0] : "");
  if (lines && lines[0] && lines[1])
    zrt::message_boxes.back() += std::string(" / ") + lines[1];
  return 0;
}

// The tolerance dialog keeps the value it opens with.
int
DgbBlockingtolerance(DgbTolerance *)
{
  return zrt::dialogs_accept;
}

int
DgbBlockingAddPoints(int *count, GeoPoint **points)
{
  if (!zrt::dialogs_accept)
    return 0;
  *count = int(zrt::typed_points.size());
  *points = static_cast<GeoPoint *>(
      utl_realloc(*points, (zrt::typed_points.size() + 1) * sizeof(GeoPoint)));
  for (size_t i = 0; i < zrt::typed_points.size(); ++i)
    (*points)[i] = zrt::typed_points[i];
  return 1;
}
