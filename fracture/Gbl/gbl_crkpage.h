#ifndef GBL_CRKPAGE_H
#define GBL_CRKPAGE_H

// The crack page's front resolution and stress-intensity commands. They reach the cracks of
// the crack table only through their selectors; every command answers 1 on success and 0 on
// a failure or refusal (reported to the user) and leaves the current model level as it found it.

#include "Col/col_crkedge.h"
#include "CrkObj/crk_threed.h"
#include "Dgb/dgb_crk.h"
#include "Odcp/odc_defs.h"
#include "Red/red_pnts.h"

#include <cstdio>

/// The page of ActivePage that the crack page is.
constexpr int kGblCrkPage = 9;

/// The crack page's build-up (nothing without a model: else the geometry level current, shown
/// and active, and the page active), tear-down (the highlight segment off; 1), availability
/// (a read model without dangling subregion edges) and command entry (the geometry level
/// shown; the settings of the build-up unless the page is already active).
void gbl_bldup_crkpage(void);
int gbl_trdwn_crkpage(void);
int gbl_avail_crkpage(void);
void gbl_bldup_crkcmd(void);
/// The crack-data part of the availability: 1 for every model.
int gbl_avail_crk_data(void);
/// The page functions of a two-dimensional crack page: build-up and command entry show the
/// geometry level and make it the hierarchy and surface level (the build-up nothing without a
/// model; no page is made active), tear-down switches the highlight segment off (1), and the
/// page is available whenever a model is in memory.
void gbl_bldup_2dcrkpage(void);
int gbl_trdwn_2dcrkpage(void);
int gbl_avail_2dcrkpage(void);
void gbl_bldup_2dcrkcmd(void);

/// Total number of fronts of the solid cracks (three-dimensional, surface, internal).
int gbl_num_crack_fronts(int *num_crk_frts);
/// The first solid crack with a front edge, that edge and the front's first tip: 1, else 0 and
/// nothing written.
int gbl_crk_crkobj(OdcObject *crk_obj, Edge **frt_edge, Vertex **frt_tip);
/// A picked crack-front edge gives its crack and the front's first tip, an open crack boundary
/// edge its crack and no tip; any other edge 0.
int gbl_crk_hitedge(EdgPnt *edge_pnt, OdcObject *crk_obj, Vertex **frt_tip);
/// 1 when the picked vertex is an end vertex of the edge.
int gbl_crk_hitvt(Edge *edge, VtxPnt *vt);
/// 1, with the crack, when the picked edge is a crack-front or open crack boundary edge.
int gbl_crk_edge_init(EdgPnt *edge_pnt, OdcObject *crk_obj);

/// The front edge at the tip vertex: the first crack-front edge among its edges, or null.
Edge *gbl_crk_tip_front_edge(Vertex *tip);

int gbl_sif_show(CrkObjEdgeDsc *dsc);
int gbl_sif_dc(CrkObjEdgeDsc *dsc);
/// K_I, K_II, K_III per front point from a user file (the count, then three values a point),
/// checked whole before the front is touched.
int gbl_sif_read(CrkObjEdgeDsc *dsc);
int gbl_sif_all_dc(void);
/// SIFs of one front with the given options, no dialog; a front without tip or front edge 1.
int gbl_crk_precompute_sifs(OdcObject crk_obj, int frt, DgbCrkOpt *crk_options);
int gbl_sif_Mintegral(CrkObjEdgeDsc *dsc);
int gbl_sif_all_Mintegral(void);

/// The options of the all-fronts displacement correlation, kept between its runs.
const DgbCrkOpt *gbl_crk_options(void);
/// Forgets them (the next all-fronts run starts from the defaults) and the front whose fit is
/// shown. Called by the program reset.
void gbl_crk_options_reset(void);

/// The batch SIFs: imports the results file_disp_in.ext (res_type -1 solver solution, 0 FE
/// results, 1 ANSYS listing, 2 ABAQUS results), computes every solid front at num_pts
/// subdivisions and writes file_disp_in.SIFs; 0 when anything failed.
int gbl_auto_ComputeSifs(const char *file_disp_in, const char *ext, int res_type, int num_pts);
/// Why the last gbl_auto_ComputeSifs answered 0 (GblSifsFailNone after a success).
enum GblSifsFailure : int {
  GblSifsFailNone = 0,
  GblSifsFailResults,   ///< the results could not be opened or imported
  GblSifsFailTranslate, ///< the ABAQUS results could not be translated
  GblSifsFailCompute,   ///< a front's factors could not be computed or written
  GblSifsFailWrite      ///< the ".SIFs" file could not be written
};
GblSifsFailure gbl_auto_ComputeSifsFailure(void);

/// Longest file name the commands build (the 80-character names of the program's files).
constexpr int kGblCrkFileNameMax = 79;
/// Largest point count accepted from a user file.
constexpr int kGblCrkFilePointsMax = 10000;

/// Reads one line-oriented user file for the crack commands: opens it, and reports through
/// the message hook. Shared by the page's file commands.
FILE *gbl_crk_open_user_file(const char *name);

#endif
