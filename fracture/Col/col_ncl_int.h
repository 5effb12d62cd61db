#ifndef COL_NCL_INT_H
#define COL_NCL_INT_H

// What the collectors of a new surface crack share: the private record, the picks of the mouth
// edges, the test of a pick against the normal line, the proposed front and the chain
// vertices, the keyed coordinates, the front file, the hand-over of the crack description and
// the drawing of lines and markers.

#include <cstdio>
#include <vector>

#include "Col/col_crk.h"
#include "Col/col_pick_int.h"

namespace ncl {

enum Kind { kPartThru, kPenny, kLoop };

/// The messages in which the three collectors differ.
struct Texts {
  const char *first_line; ///< setup, line 1
  const char *already;    ///< the edge was collected already
  const char *no_edge;    ///< no edge under the pick
  const char *key_in[2];  ///< "Key In Coordinates" pressed (the second may be null)
};

/// The private record of a surface-crack collector.
struct Data : colp::Head {
  Kind kind;
  const Texts *texts;
  ColContinFunc finish_edges; ///< Finish of the edge step
  VoidFun front_step;         ///< the pick handler of the front step
  void (*redraw)(Data *);     ///< the live display

  unsigned alloc_size;
  unsigned n_colpts; ///< corners collected (part-through)
  CrkNclDsc crkdata; ///< the working description
  TdgVertex tip_line[2];
  TdgVertex norm_line[2];
  int norm_made;     ///< 1 once the normal line exists
  Intrp_pts frntpts; ///< the proposed front of a part-through or penny crack
  float *loop_pts;   ///< the proposed front of a surface loop: n_crke + 1 points
  float toler;       ///< the point spacing of a circular front
  int loop_state;    ///< 1 open chain, 2 closed loop (surface loop)

  TdgSegment segment;
  void *finish_data;
  unsigned keycoords_flag;
  void *keycoord_button;
  unsigned keycoords_setup;
  void *front_file_button;
  unsigned file_button_setup;
  unsigned file_button_flag;
  std::vector<GeoPoint> *file_pts; ///< the front read from the file, once accepted
};

/// The private record with its lists, the Finish button, the first messages and the armed
/// edge pick; null (status -1) when another command holds the pick.
Data *setup(Kind kind,
            const Texts *texts,
            ColContinFunc finish_edges,
            VoidFun front_step,
            void (*redraw)(Data *),
            ColContinFunc contin,
            ColClosure *client,
            void **arg_data,
            Collector self);

/// The mouth edges collected so far, highlighted, as the whole live display.
void draw_edges(Data *p);
/// Waits for the next mouth edge.
void arm_edges(Data *p);
/// Back to collecting edges: the display and buttons gone, the list empty, the Finish button
/// made again and the edge pick armed.
void back_to_edges(Data *p);
/// The "Key In Coordinates" and "Crack Front File" buttons.
void make_buttons(Data *p);
void remove_buttons(Data *p);

/// A pick against, in order, the normal line (1), the proposed front (0) and, for the surface
/// loop, the chain vertices (2, *vertex its index); -1 for no hit. After a hit with the key-in
/// pressed, *pt holds the keyed coordinates.
int pick_test(Data *p, const TdgPickVector *pick, GeoPoint *pt, int *vertex);

/// Hands the crack description over (the front from the file once one was accepted, else the
/// proposed one). The record may be gone when this returns.
void finish(void *arg_data);

/// The crack edges, the front as a green polyline and green markers at the chain's ends.
void echo_front(Argument argument, void **echo_data);
/// Stops the collector and frees its record: 1 when something was shown.
char disarm(Argument argument, void *arg_data);
/// Frees the result and what is left of the collector.
void destroy(Argument argument, void *arg_data);

/// Reads a front file, one point a line as three numbers; a line without them ends the reading
/// with the caution "Error reading the file". *lines is the file's number of lines.
std::vector<GeoPoint> read_front(FILE *in, int *lines);

// ---- Geometry and drawing ----

inline GeoPoint
at(const float *xyz, int i)
{
  return GeoPoint{xyz[3 * i], xyz[3 * i + 1], xyz[3 * i + 2]};
}
inline GeoPoint
at(const VtxPnt &v)
{
  return GeoPoint{v.x, v.y, v.z};
}
inline GeoPoint
at(const TdgVertex &v)
{
  return GeoPoint{v.x, v.y, v.z};
}
float dist2(const GeoPoint &a, const GeoPoint &b);

/// Turns the unit surface normal n at the point out of the solid, probing the regions h away
/// on either side: 1 when one side lies inside a region and the other does not, else 0 (n
/// unchanged), as for a point inside the solid.
int outward(const GeoPoint &at_pt, float h, GeoPoint *n);

/// Lines through the points in one colour: one connected polyline, or separate pairs.
void draw_lines(int n, const GeoPoint *pts, TdgColor colour, bool connected);
/// Green cube markers at the chain's two ends.
void end_markers(const CrkNclDsc &d);

constexpr TdgColor kRed{1, 0, 0};
constexpr TdgColor kGreen{0, 1, 0};

} // namespace ncl

#endif
