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

// Answers the modeler's file boxes and blocking dialogs from variables in namespace zrt, so a
// command under test runs through without waiting for a user. A test sets the answers, calls the
// command, then reads what the dialogs recorded: the values they opened with, the message texts
// and the open counts. Apart from the material list, the dialogs that can be cancelled record
// before they look at dialogs_accept. This state is global and outlives a test, so reset() has to
// run before the next one.
TdgCtxPtr ctx = nullptr;
Widget dial_widget = nullptr;

void
ResetModView(struct _VyxTdgView *)
{}

namespace zrt {
const char *file_answer = nullptr;
std::vector<std::string> file_answers;
int file_boxes = 0;
std::string file_filter;
int dialogs_accept = 1;
GeoPoint translation{0, 0, 0};
std::vector<GeoPoint> typed_points;
float turn_degrees = 0;
int turn_axis = 0;
int centre_dialogs = 0;
std::vector<std::string> message_boxes;
std::vector<int> sti_materials;
int segments = kAsShown;
int segments_shown = 0;
std::vector<int> segments_offered;
int coordinates_as_shown = 0;
GeoPoint coordinates_shown{0, 0, 0};
float turn_shown = 0;
int mirror_axis = 0;
float mirror_value = 0;
// -1 is no axis, so a test can tell that the mirror dialog has not opened.
int mirror_shown = -1;
float tolerance = -1;
float tolerance_shown = 0;
std::string tolerance_text;
float ellipse_shown[4] = {0, 0, 0, 0};
std::vector<GeoPoint> shown_points;
bool keep_shown_points = false;

// Repeats the initial value of each zrt variable above; a new variable needs its line here too, or
// one test's answer reaches the next.
void
reset()
{
  file_answer = nullptr;
  file_answers.clear();
  file_boxes = 0;
  file_filter.clear();
  sti_materials.clear();
  segments = kAsShown;
  segments_shown = 0;
  segments_offered.clear();
  coordinates_as_shown = 0;
  coordinates_shown = {0, 0, 0};
  turn_shown = 0;
  mirror_axis = 0;
  mirror_value = 0;
  mirror_shown = -1;
  tolerance = -1;
  tolerance_shown = 0;
  tolerance_text.clear();
  for (float &v : ellipse_shown)
    v = 0;
  shown_points.clear();
  keep_shown_points = false;
  dialogs_accept = 1;
  translation = {0, 0, 0};
  typed_points.clear();
  turn_degrees = 0;
  turn_axis = 0;
  centre_dialogs = 0;
  message_boxes.clear();
}
} // namespace zrt

namespace {

// With file_answers {"a", "b"} and a null file_answer, three boxes give "a", "b" and then a
// cancel.
char *
file_box(const char *extensions)
{
  ++zrt::file_boxes;
  zrt::file_filter = extensions ? extensions : "";
  if (zrt::file_answers.empty())
    return const_cast<char *>(zrt::file_answer);
  // One buffer for every box, as the program's own file boxes have.
  static std::string chosen;
  // Copied before the erase, which destroys the queued string. The next queued answer overwrites
  // the buffer.
  chosen = zrt::file_answers.front();
  zrt::file_answers.erase(zrt::file_answers.begin());
  return chosen.data();
}

} // namespace

char *
BlockingFileBox(const char *extensions)
{
  return file_box(extensions);
}

// Shares the queue and the counter with the input box, so names are used in the order the boxes
// open.
char *
BlockingFileBoxOutput(const char *extensions, const char *)
{
  return file_box(extensions);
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
  // A null record counts as opened but is not accepted.
  return zrt::dialogs_accept && rec ? 1 : 0;
}

int
DgbBlockingMessage(const char *const *lines, const char *const *)
{
  zrt::message_boxes.emplace_back(lines && lines[0] ? lines[0] : "");
  // lines[1] is read only after lines[0] proved non-null, which keeps within a null-terminated
  // list.
  if (lines && lines[0] && lines[1])
    zrt::message_boxes.back() += std::string(" / ") + lines[1];
  return 0;
}

int
DgbBlockingtolerance(DgbTolerance *rec)
{
  zrt::tolerance_shown = rec->tol_value;
  zrt::tolerance_text = rec->tol_name ? rec->tol_name : "";
  if (!zrt::dialogs_accept)
    return 0;
  // Zero is a scripted value too; only a negative one leaves the record alone.
  if (zrt::tolerance >= 0)
    rec->tol_value = zrt::tolerance;
  return 1;
}

int
DgbBlockingAddPoints(int *count, GeoPoint **points)
{
  zrt::shown_points.clear();
  if (*points && *count > 0)
    zrt::shown_points.assign(*points, *points + *count);
  if (!zrt::dialogs_accept)
    return 0;
  // Without this the caller's array is reallocated and its pointer replaced; the one spare element
  // keeps the request above zero bytes when no points are typed.
  if (zrt::keep_shown_points)
    return 1;
  *count = int(zrt::typed_points.size());
  *points = static_cast<GeoPoint *>(
      utl_realloc(*points, (zrt::typed_points.size() + 1) * sizeof(GeoPoint)));
  for (size_t i = 0; i < zrt::typed_points.size(); ++i)
    (*points)[i] = zrt::typed_points[i];
  return 1;
}

int
DgbBlockingNumberSegments(int *count)
{
  zrt::segments_shown = *count;
  zrt::segments_offered.push_back(*count);
  if (!zrt::dialogs_accept)
    return 0;
  if (zrt::segments != zrt::kAsShown)
    *count = zrt::segments;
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
DgbBlockingEllipse(DgbEllipse *rec)
{
  zrt::ellipse_shown[0] = float(rec->num_pts);
  zrt::ellipse_shown[1] = rec->a;
  zrt::ellipse_shown[2] = rec->b;
  zrt::ellipse_shown[3] = rec->c_deg;
  // The record is left as it came, so accepting means taking the shown values.
  return zrt::dialogs_accept;
}

int
DgbBlockingSTIMatList(int *count, int **list)
{
  // The list stays the dialog's, as the program's own dialog keeps it.
  static std::vector<int> kept;
  // An empty material list acts as a cancel.
  if (!zrt::dialogs_accept || zrt::sti_materials.empty())
    return 0;
  // Static, so the pointer handed out outlives the call, until the next accepted one.
  kept = zrt::sti_materials;
  *count = int(kept.size());
  *list = kept.data();
  return 1;
}
