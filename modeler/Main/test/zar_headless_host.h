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
/// Back to the initial answers.
void reset();
} // namespace zrt

#endif
