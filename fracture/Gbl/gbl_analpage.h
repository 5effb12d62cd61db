#ifndef GBL_ANALPAGE_H
#define GBL_ANALPAGE_H

// The analysis pages: their hooks and availability, and the result-mesh page's commands that
// write, read and map the analysis model's initial-value result mesh and write the per-layer
// result meshes along picked vertices.

#include <string>
#include <vector>

#include "Elc/mrp.h"
#include "Red/red_collect.h"

/// Active-page numbers of the analysis page and of its pages at the mesh level.
inline constexpr int kGblAnalPage = 14;
inline constexpr int kGblAnalSTAGSInpPage = 15;

/// Build-ups: nothing with an empty model; else the mesh drawing, the subregion (analysis page)
/// or mesh level (its other pages) and the page number.
void gbl_bldup_analpage(void);
void gbl_bldup_analpage_msh(void);
/// 1, changing nothing.
int gbl_trdwn_analpage(void);
/// 1 with a model read and no dangling edges at the geometry, subdomain or subregion level.
int gbl_avail_analpage(void);
/// Command build-ups: the mesh drawing, and the levels and page of the analysis page (or of its
/// mesh-level pages) unless that page is active already.
void gbl_bldup_analcmd(void);
void gbl_bldup_stags_analcmd(void);

/// Asks for an ".mrp" file and writes the initial-value mesh to it in ASCII; 1 when written, 0
/// without initial values, when no file was chosen or the write failed (the file is removed).
int gbl_anal_WriteMRP(void);
/// Asks for an ".mrp" file and keeps the mesh it holds as the initial values; 1 when read, 0
/// when no file was chosen or the file was refused (the held values stay as they were).
int gbl_anal_ReadMRP(void);
/// Maps the initial values onto the analysis model's nodes and element nodes and asks for an
/// ".mrp" file for the new mesh; 1 when written. A point outside the initial mesh takes the
/// values of the initial mesh's nearest node, and the command reports how many did.
int gbl_anal_MapMRP(void);
/// One "ly#<layer>.mrp" file per shell layer of the picked vertices: line elements between
/// consecutive picks on the layer, the layer nodes and their first six responses. 1 when every
/// layer's file was written; 0 without tables, responses or vertices of the mesh.
int gbl_anal_WriteEdgeMRP(gblVtCollection *vts);

/// The mapped mesh the map command writes: the analysis model's nodes and elements with the
/// initial mesh's values at them (the initial mesh hashed, its tree built). outside counts the
/// nodes that took their nearest initial node's values. Null when the initial mesh cannot be
/// queried. Released with mrpFreeRep.
elcHandle *gbl_anal_map_mesh(const elcHandle *initial, int *outside);

/// The text of one layer's edge file (layer from 0) for analysis nodes in pick order; empty
/// when no node has that layer.
std::string gbl_anal_edge_text(const std::vector<long> &nodes, int layer);

#endif
