#ifndef ZR_MAIN_TEST_ZAR_HEADLESS_HOST_H
#define ZR_MAIN_TEST_ZAR_HEADLESS_HOST_H

// What the tests of the modeler's commands without a display script: the name the file boxes
// choose, and the answers of the modal dialogs with what they were shown.
#include <string>
#include <vector>

#include "Geo/geo_defs.h"

namespace zrt {
/// The name the next file boxes choose, null to cancel; names queued in file_answers are
/// chosen first, one per box.
extern const char *file_answer;
extern std::vector<std::string> file_answers;
/// How often a file box opened, and the extensions the last one listed ("" for every file).
extern int file_boxes;
extern std::string file_filter;
/// Whether the dialogs accept (1) or cancel (0).
extern int dialogs_accept;
/// The translation the coordinates dialog gives; the points the points dialog gives.
extern GeoPoint translation;
extern std::vector<GeoPoint> typed_points;
/// The angle (degrees) and axis the rotation dialog gives.
extern float turn_degrees;
extern int turn_axis;
/// The materials the STI GEOM3D material dialog gives.
extern std::vector<int> sti_materials;
/// The count the segment dialog gives (kAsShown: the one it was opened with), the count it was
/// opened with last and every count it was opened with.
constexpr int kAsShown = -1000000;
extern int segments;
extern int segments_shown;
extern std::vector<int> segments_offered;
/// With 1 the coordinates dialog accepts what it was opened with; what it was opened with.
extern int coordinates_as_shown;
extern GeoPoint coordinates_shown;
/// What the points dialog was shown last; with keep_shown_points it gives back what it showed
/// instead of typed_points.
extern std::vector<GeoPoint> shown_points;
extern bool keep_shown_points;
/// How often the centre dialog opened; the first line of every message box.
extern int centre_dialogs;
extern std::vector<std::string> message_boxes;
/// The rotation the axis dialog was opened with.
extern float turn_shown;
/// The axis (0 x, 1 y, 2 z) and value the mirror dialog gives, and the axis it was opened with.
extern int mirror_axis;
extern float mirror_value;
extern int mirror_shown;
/// The tolerance dialog: the value it gives (negative: the one it was opened with), and the
/// value and text it was opened with.
extern float tolerance;
extern float tolerance_shown;
extern std::string tolerance_text;
/// The ellipse dialog accepts what it was opened with; that record's four values.
extern float ellipse_shown[4];
/// Back to the initial answers.
void reset();
} // namespace zrt

#endif
