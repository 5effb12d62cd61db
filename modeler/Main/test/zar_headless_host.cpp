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
int coordinates_as_shown = 0;
GeoPoint coordinates_shown{0, 0, 0};
float turn_shown = 0;
int mirror_axis = 0;
float mirror_value = 0;
int mirror_shown = -1;
int segments = kAsShown;
int segments_shown = 0;
float tolerance = -1;
float tolerance_shown = 0;
std::string tolerance_text;
float ellipse_shown[4] = {0, 0, 0, 0};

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
  coordinates_as_shown = 0;
  coordinates_shown = {0, 0, 0};
  turn_shown = 0;
  mirror_axis = 0;
  mirror_value = 0;
  mirror_shown = -1;
  segments = kAsShown;
  segments_shown = 0;
  tolerance = -1;
  tolerance_shown = 0;
  tolerance_text.clear();
  for (float &v : ellipse_shown)
    v = 0;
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
  zrt::coordinates_shown = {coords->x, coords->y, coords->z};
  if (!zrt::dialogs_accept)
    return 0;
  if (!zrt::coordinates_as_shown)
    *coords = {zrt::translation.x, zrt::translation.y, zrt::translation.z};
  return 1;
}

int
DgbBlockingAxisRotate(DgbAxisRotate *rec)
{
  zrt::turn_shown = rec->amount;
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

int
DgbBlockingMirrorPlane(DgbMirror *rec)
{
  zrt::mirror_shown = rec->axis;
  if (!zrt::dialogs_accept)
    return 0;
  rec->axis = zrt::mirror_axis;
  rec->value = zrt::mirror_value;
  return 1;
}

int
DgbBlockingNumberSegments(int *count)
{
  zrt::segments_shown = *count;
  if (!zrt::dialogs_accept)
    return 0;
  if (zrt::segments != zrt::kAsShown)
    *count = zrt::segments;
  return 1;
}

int
DgbBlockingtolerance(DgbTolerance *rec)
{
  zrt::tolerance_shown = rec->tol_value;
  zrt::tolerance_text = rec->tol_name ? rec->tol_name : "";
  if (!zrt::dialogs_accept)
    return 0;
  if (zrt::tolerance >= 0)
    rec->tol_value = zrt::tolerance;
  return 1;
}

int
DgbBlockingEllipse(DgbEllipse *rec)
{
  zrt::ellipse_shown[0] = float(rec->num_pts);
  zrt::ellipse_shown[1] = rec->a;
  zrt::ellipse_shown[2] = rec->b;
  zrt::ellipse_shown[3] = rec->c_deg;
  return zrt::dialogs_accept;
}
