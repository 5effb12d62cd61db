#ifndef ZR_MAIN_TEST_ZAR_HEADLESS_HOST_H
#define ZR_MAIN_TEST_ZAR_HEADLESS_HOST_H

// What the tests of the modeler's commands without a display script: the name the file boxes
// choose, and the answers of the modal dialogs with what they were shown.
#include <string>
#include <vector>

#include "Geo/geo_defs.h"

namespace zrt {
/// The name the next file boxes choose, null to cancel.
extern const char *file_answer;
/// Whether the dialogs accept (1) or cancel (0).
extern int dialogs_accept;
/// The translation the coordinates dialog gives; the points the points dialog gives.
extern GeoPoint translation;
extern std::vector<GeoPoint> typed_points;
/// The angle (degrees) and axis the rotation dialog gives.
extern float turn_degrees;
extern int turn_axis;
/// How often the centre dialog opened; the first line of every message box.
extern int centre_dialogs;
extern std::vector<std::string> message_boxes;
/// With 1 the coordinates dialog accepts what it was opened with; what it was opened with.
extern int coordinates_as_shown;
extern GeoPoint coordinates_shown;
/// The rotation the axis dialog was opened with.
extern float turn_shown;
/// The axis (0 x, 1 y, 2 z) and value the mirror dialog gives, and the axis it was opened with.
extern int mirror_axis;
extern float mirror_value;
extern int mirror_shown;
/// The count the segment dialog gives (kAsShown: the one it was opened with) and was opened
/// with.
constexpr int kAsShown = -1000000;
extern int segments;
extern int segments_shown;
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
