#ifndef GBL_POSPAGE_H
#define GBL_POSPAGE_H

// The post-processing page: its hooks and availability, the result windows it opens, the
// response prints at picked points and the OpenDX field files of the displaced surface mesh.

#include <array>
#include <cstdio>
#include <optional>
#include <vector>

#include "Gbl/gbl_meshparams.h"
#include "Red/red_pnts.h"

// A picked mesh face with one of its vertices (the collectors' record).
struct _gbl_msh_face_vertex;

/// Active-page number of the post-processing page.
inline constexpr int kGblPosPage = 8;

void gbl_bldup_pospage(void);
int gbl_trdwn_pospage(void);
void gbl_bldup_poscmd(void);
/// 1 with a model read, no dangling subregion edges, results of the current analysis type and
/// valid analysis tables; else 0.
int gbl_avail_pospage(void);

/// The deformed-shape and contour window for the collected magnification; 1 when it opened.
int gbl_DeformAndContour(float *magnification);
/// One line-plot window per shell layer; the number of layers, 0 without valid tables.
int gbl_SurfLinePlot(gblPtCollection *lines);
/// The responses at a picked point of a geometry face: every shell layer's element list, the
/// node list of the first layer (of every layer when the layers are connected) and that of the
/// crack mate face; prints on standard output, 0.
int gbl_pos_SurfPoint(Map_pnt *pt);
/// The responses at one node of one element: the picked mesh face's element at the picked
/// vertex, per shell layer, and at the crack mates of both; prints on standard output, 0.
int gbl_pos_ElemNode(struct _gbl_msh_face_vertex *fv);
/// The averaged responses at a picked mesh vertex (per shell layer for STAGS results) and at its
/// crack mate; prints on standard output, 0.
int gbl_pos_NodalAvg(VtxPnt *vt);
/// The displacements of the crack-mouth nodes (other side, open boundary) and of their mates,
/// on standard output; nothing for STAGS results or without valid tables.
void gbl_pos_crk_disp(void);
/// The crack-initiation frame at the place of greatest tension (types 0 and 1 only); 0.
int gbl_pos_crk_init(void);

/// The response lines of one node (the entries the analysis type prints); slots whose code is
/// unset (negative) are left out.
void gbl_PrintNodalResponse(int anal_type, const float *values, const int *codes);
/// The element response lines of one shell layer (layer from 0; elem -1: none); STAGS only.
void
gbl_PrintElemResponse(int anal_type, int layer, int elem, const float *values, const int *codes);

/// Asks for a ".dx" file and writes the displaced surface mesh with one chosen response; choice
/// 4 and an empty model answer 0. A file the writer could not complete is removed.
int gbl_pos_DataExplorer(int choice);
/// Asks for the response and the magnification and writes the OpenDX model to fp; 1 when the
/// file was completed, 0 otherwise (cancelled chooser or magnification included).
int gbl_write_DXfmt(FILE *fp);

/// The OpenDX model text of a surface mesh: positions, triangles and quadrilaterals (0-based
/// node indices, quadrilaterals already in the file's node order) and one value per node (a
/// node without one, or every node when data is empty, gets 0 printed as "%f"). 0 without any
/// element (the positions are written), else 1.
int gbl_dx_write_model(FILE *fp,
                       const std::vector<std::array<float, 3>> &positions,
                       const std::vector<std::array<int, 3>> &triangles,
                       const std::vector<std::array<int, 4>> &quads,
                       const std::vector<std::optional<float>> &data);

/// Asks for a ".dx" file and the magnification and writes the displaced crack front walked from
/// the first front tip (in a model without one, from the first front vertex once round a closed
/// front, that vertex again at the end); a cancelled dialog, a front node without values or a
/// model without a front leave no file.
void gbl_pos_crkfrtpos(void);
/// The OpenDX crack-front text: the positions joined in order by line segments.
void gbl_dx_write_front(FILE *fp, const std::vector<std::array<float, 3>> &positions);

#endif
