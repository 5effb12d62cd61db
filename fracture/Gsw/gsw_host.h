#ifndef GSW_HOST_H
#define GSW_HOST_H

// What the model display reads from the interactive program around it: the start-up flags of
// the level and feature views, the Model dialog's record of the shown level, and the graded
// subdivisions of the edge-subdivision command. The program defines them.

#include "Gbl/gbl_sbdv.h"
#include "Geo/geo_defs.h"
#include "Gsw/gsw_GenDisp.h"
#include "Red/red_defs.h"

/// Vertices, edges, faces of a level's view: 1 shown.
typedef int gswTopFlag[3];

struct GswResources {
  gswTopFlag GEOdefault, SDMdefault, SRGdefault, SDVdefault, MSHdefault;
  int crackFaces, crackEdges, crackVerts, FE_mesh;
};

/// The view flags, read once from the program's resources.
GswResources GswGetResources(void);
/// Records level view n (0-4) as the one the Model dialog shows; other values are ignored.
void SetDspObj(DspObj n);

/// The n_seg - 1 interior points (and parameters) of dividing the edge into n_seg segments,
/// graded towards the centre / by the size ratio; 1, or 0 for an edge of another geometry.
int gbl_sdv_center_bias(Edge *edge,
                        int n_seg,
                        float ratio,
                        float *par,
                        GeoSurfPar *par0,
                        GeoSurfPar *par1,
                        GeoPoint *coords);
int gbl_sdv_ansys_bias(Edge *edge,
                       int n_seg,
                       float ratio,
                       float *par,
                       GeoSurfPar *par0,
                       GeoSurfPar *par1,
                       GeoPoint *coords);

#endif
