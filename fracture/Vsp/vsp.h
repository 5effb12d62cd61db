#ifndef VSP_VSP_H
#define VSP_VSP_H

// View state: a double-precision view state per graphics window, changed by discrete
// update requests (a code and an amount) and reported as a camera record of the graphics
// library with the mask of the fields that changed.
#include "Tdg/tdg.h"

typedef struct dvertex_desc {
  double x, y, z;
} DVertex;

typedef struct vspstate_desc {
  DVertex cam;
  DVertex ref;
  DVertex up;
  DVertex ObjCenter;
  double front;
  double back;
  double fov;
} VspState, *VspHandle;

/// 0-5 object mode, 6-11 screen mode, 12-17 walk mode, 18 front, 19 back, 20 zoom.
typedef unsigned int VspUpdateType;
typedef enum { X_AXIS = 0, Y_AXIS = 1, Z_AXIS = 2 } VspDefView;

/// The panel's text of each update code, indexed by code (21 entries).
extern const char *const vsp_update_labels[21];

/// A new state in the default view of the sphere; free it with VspFreeHandle.
VspHandle VspInit(TdgVertex *center,
                  double half_space,
                  double pers_angle,
                  TdgCameraAtts *camera_spec,
                  TdgFlags *camera_flags);
/// Default view of a sphere of radius half_space around center, angle pers_angle (degrees).
/// A NULL state prints a line and changes nothing.
void VspReset(VspHandle view,
              TdgVertex *center,
              double half_space,
              double pers_angle,
              TdgCameraAtts *camera_spec,
              TdgFlags *camera_flags);
/// Applies one update; the mask becomes the bits of the record fields written. A NULL state
/// or a code above 20 prints a line and changes nothing (the mask is then left alone).
void VspViewSpec(VspHandle view,
                 VspUpdateType update,
                 double amount,
                 TdgCameraAtts *camera_spec,
                 TdgFlags *camera_flags);
/// Copies the flagged camera fields (1 cam, 2 ref, 4 front, 8 back, 0x10 up) into the state.
void VspSetView(VspHandle view, TdgCameraAtts *camera_spec, TdgFlags camera_flags);
/// NULL is ignored.
void VspFreeHandle(VspHandle view);
void VspSetDefView(VspDefView view);
void VspSetRotMagFac(float *factor);
void VspGetRotMagFac(float *factor);
void VspSetTranMagFac(float *factor);
void VspGetTranMagFac(float *factor);
/// Puts the magnification factors and the default view back to their start values (tests).
void vsp_reset_settings(void);

#endif
