#ifndef ZR_DGB_H
#define ZR_DGB_H

// The modeler's own panels and dialogs: the selection panel (what is picked and shown), the
// collection list (how many objects of each kind are selected), and the modal dialogs of its
// commands, each made on first use, kept, loaded from the caller's record every time and
// written back only on "Accept" (result 1; "Cancel" gives 0 and leaves the record alone).

#include <X11/Intrinsic.h>

#include "Geo/geo_defs.h"

/// The values of the selection panel.
struct SelectorDialog {
  int select;  ///< check bits: points 1, curves 2, surfaces 4, groups 8
  int display; ///< check bits: points 1, curves 2, surfaces 4, normals 8, groups 16
  int solid;   ///< 0 wireframe, 1 solid
  int pick;    ///< 0 whole, 1 centroid
};

/// Makes the selection panel once (later calls give the same frame): a frame under toplevel
/// with the dialog "select". Changing DISPLAY calls the display callback, changing the
/// wireframe/solid box the wireframe callback, each with its data.
Widget MakeSelectDgb(XtCallbackProc display_cb,
                     XtPointer display_data,
                     XtCallbackProc wire_cb,
                     XtPointer wire_data);
void ShowSelectDgb(void);
void HideSelectDgb(void);
/// The pick mask: points 1, curves 2, surfaces 4, groups 16.
int SelectDgbValue(void);
int DisplayDgbValue(void);
int WireframeDgbValue(void);
int PickDgbValue(void);
/// Sets the DISPLAY bits and shows them.
void SetDisplayDgbValue(int value);

/// The collection list: four lines "Points: %d", "Curves: %d", "Patches: %d", "Groups: %d".
void BuildCollectorList(int np, int nc, int ns, int ng);
/// Shows the lines under "Current Collection:" 150 pixels from the right and bottom edges.
void DisplayCollectorList(void);
void UpdateCollectorList(int np, int nc, int ns, int ng);
void RemoveCollectorList(void);
/// The lines now held (null-terminated), for the tests.
char **zr_collector_lines(void);

struct DgbAxisRotate {
  float amount; ///< degrees
  int axis;     ///< 0 x, 1 y, 2 z, 3 arbitrary
  GeoPoint pt1, pt2;
};
struct DgbEqualCenter {
  int point; ///< 0, 1, 2
  GeoPoint coord0, coord1, coord2;
};
struct DgbMirror {
  int axis;    ///< 0 x, 1 y, 2 z
  float value; ///< the plane's coordinate on that axis
};
struct DgbTolerance {
  char *tol_name;
  float tol_value;
};
struct DgbEllipse {
  int num_pts;
  float a, b;  ///< semi-axes
  float c_deg; ///< sweep angle in degrees
};

int DgbBlockingAxisRotate(DgbAxisRotate *rec);
int DgbBlockingEqualCenter(DgbEqualCenter *rec);
/// Opens with zeros in its three fields every time; on "Accept" the axis and the chosen
/// axis's field.
int DgbBlockingMirrorPlane(DgbMirror *rec);
int DgbBlockingNumberSegments(int *count);
int DgbBlockingtolerance(DgbTolerance *rec);
int DgbBlockingEllipse(DgbEllipse *rec);
/// The points dialog of the modeler, titled "Type in Point Coordinates and Select Accept", its
/// entry fields 16 characters wide: on "Accept" 1 with the array reallocated to the typed points
/// and the count set; on "Cancel" 0 with both unchanged.
int DgbBlockingAddPoints(int *count, GeoPoint **points);
/// The STI GEOM3D material numbers typed into a one-column sheet: on "Accept" 1 with the
/// filled rows in row order; the list belongs to the dialog until its next use.
int DgbBlockingSTIMatList(int *count, int **list);

#endif
