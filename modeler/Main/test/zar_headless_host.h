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
/// The segment count the segments dialog gives when give_segments (else the one it was shown),
/// and every count it was shown.
extern bool give_segments;
extern int segments;
extern std::vector<int> segments_shown;
/// What the coordinates and the points dialogs were shown last; with keep_shown_points the
/// points dialog gives back what it showed instead of typed_points.
extern GeoPoint shown_coordinates;
extern std::vector<GeoPoint> shown_points;
extern bool keep_shown_points;
/// How often the centre dialog opened; the first line of every message box.
extern int centre_dialogs;
extern std::vector<std::string> message_boxes;
/// Back to the initial answers.
void reset();
} // namespace zrt

#endif
