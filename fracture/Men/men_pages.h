#ifndef MEN_PAGES_H
#define MEN_PAGES_H

// The page hooks and availability predicates that the menu tables bind, declared once here in
// the shapes the pages define them: build-up and command build-up take nothing and give
// nothing, tear-down answers 1 when the page's checks pass, a predicate answers 1 when its
// options are available. Each page defines its own with its commands; a table binds them
// through uik_hook<> and uik_avail<>.
//
// The hooks of each menu (build-up / tear-down / command build-up; "-" for none):
//   InitMenu: - / trdwn_initpage / -
//   MainMenu: gbl_bldup_mainpage / gbl_trdwn_mainpage / -
//   GeoMenu, GeoInfoMenu: gbl_bldup_geopage / gbl_trdwn_geopage / gbl_bldup_geocmd
//   CrkNclMenu: gbl_bldup_crknclpage / gbl_trdwn_crknclpage / gbl_bldup_crknclcmd
//   ShellCrkMenu, ThreeDCrkMenu: - / gbl_trdwn_crknclpage / gbl_bldup_crknclcmd
//   SimMenu, AUMenu, BCMenu, BCSetMenu, MRPDefineMenu, CSMenu:
//     gbl_bldup_simpage / gbl_trdwn_simpage / gbl_bldup_simcmd
//   MPMenu: gbl_bldup_simMPpage / gbl_trdwn_simMPpage / gbl_bldup_simcmd
//   GPMenu: gbl_bldup_simGPpage / gbl_trdwn_simGPpage / gbl_bldup_simcmd
//   CSFaceMenu: gbl_bldup_CSFace / gbl_trdwn_CSFace / gbl_bldup_CSFace
//   CSEdgeMenu: gbl_bldup_CSEdge / gbl_trdwn_CSEdge / gbl_bldup_CSEdge
//   CohesiveMenu: gbl_bldup_simpage / gbl_trdwn_cohsurfpage / gbl_bldup_simcmd
//   SdmMenu: gbl_bldup_sdmpage / gbl_trdwn_sdmpage / gbl_bldup_sdmcmd
//   SrgMenu: gbl_bldup_srgpage / gbl_trdwn_srgpage / gbl_bldup_srgcmd
//   SdvMenu: gbl_bldup_sdvpage / gbl_trdwn_sdvpage / gbl_bldup_sdvcmd
//   MshMenu: gbl_bldup_mshsurfpage / gbl_trdwn_mshsurfpage / gbl_bldup_mshcmd
//   MappedMshMenu: gbl_bldup_mappedmshsurfpage / gbl_trdwn_mappedmshsurfpage / gbl_bldup_mshcmd
//   CnstrMshMenu: gbl_bldup_cstrmshsurfpage / gbl_trdwn_cstrmshsurfpage / gbl_bldup_cstrmshcmd
//   Msh3dMenu: gbl_bldup_msh3dpage / gbl_trdwn_msh3dpage / gbl_bldup_msh3dcmd
//   GroupMenu: gbl_bldup_grouppage / gbl_trdwn_grouppage / gbl_bldup_groupcmd
//   AnalMenu: gbl_bldup_analpage / gbl_trdwn_analpage / gbl_bldup_analcmd
//   STAGSMenu, MRPMenu, TSTRESSMenu:
//     gbl_bldup_analpage_msh / gbl_trdwn_analpage / gbl_bldup_stags_analcmd
//   TULMenu, ABQMenu, FEMMenu: gbl_bldup_analpage_msh / gbl_trdwn_analpage / gbl_bldup_analcmd
//   AutoPropTULMenu, AutoPropFEMenu:
//     gbl_bldup_autoProppage / gbl_trdwn_autoProppage / gbl_bldup_autoPropcmd
//   ConvertFEMenu: - / - / -
//   PosMenu: gbl_bldup_pospage / gbl_trdwn_pospage / gbl_bldup_poscmd
//   Crk3DMenu: gbl_bldup_crkpage / gbl_trdwn_crkpage / gbl_bldup_crkcmd
//   CrkSHELLMenu, SHELLSIFMenu: gbl_bldup_analpage_msh / gbl_trdwn_analpage / gbl_bldup_poscmd

#include "Col/col_pick.h"
#include "Gbl/gbl_crkpage.h"
#include "Uik/uik_interp.h"

// Build-up hooks.
void gbl_bldup_mainpage(void);
void gbl_bldup_geopage(void);
void gbl_bldup_crknclpage(void);
void gbl_bldup_simpage(void);
void gbl_bldup_simMPpage(void);
void gbl_bldup_simGPpage(void);
void gbl_bldup_CSFace(void);
void gbl_bldup_CSEdge(void);
void gbl_bldup_sdmpage(void);
void gbl_bldup_srgpage(void);
void gbl_bldup_sdvpage(void);
void gbl_bldup_mshsurfpage(void);
void gbl_bldup_mappedmshsurfpage(void);
void gbl_bldup_cstrmshsurfpage(void);
void gbl_bldup_msh3dpage(void);
void gbl_bldup_grouppage(void);
void gbl_bldup_analpage(void);
void gbl_bldup_analpage_msh(void);
void gbl_bldup_pospage(void);

// Tear-down hooks.
int gbl_trdwn_mainpage(void);
int gbl_trdwn_geopage(void);
int gbl_trdwn_crknclpage(void);
int gbl_trdwn_simpage(void);
int gbl_trdwn_simMPpage(void);
int gbl_trdwn_simGPpage(void);
int gbl_trdwn_CSFace(void);
int gbl_trdwn_CSEdge(void);
int gbl_trdwn_cohsurfpage(void);
int gbl_trdwn_sdmpage(void);
int gbl_trdwn_srgpage(void);
int gbl_trdwn_sdvpage(void);
int gbl_trdwn_mshsurfpage(void);
int gbl_trdwn_mappedmshsurfpage(void);
int gbl_trdwn_cstrmshsurfpage(void);
int gbl_trdwn_msh3dpage(void);
int gbl_trdwn_grouppage(void);
int gbl_trdwn_analpage(void);
int gbl_trdwn_pospage(void);

// Command build-up hooks.
void gbl_bldup_geocmd(void);
void gbl_bldup_crknclcmd(void);
void gbl_bldup_simcmd(void);
void gbl_bldup_sdmcmd(void);
void gbl_bldup_srgcmd(void);
void gbl_bldup_sdvcmd(void);
void gbl_bldup_mshcmd(void);
void gbl_bldup_cstrmshcmd(void);
void gbl_bldup_msh3dcmd(void);
void gbl_bldup_groupcmd(void);
void gbl_bldup_analcmd(void);
void gbl_bldup_stags_analcmd(void);
void gbl_bldup_poscmd(void);

// Availability predicates (the menus whose options use them).
int gbl_avail_mainpage(void); ///< MainMenu
int gbl_avail_geopage(void);  ///< GeoMenu, GeoInfoMenu, CrkNclMenu, one option of SdmMenu, SrgMenu
int gbl_avail_simpage(void);  ///< every attribute menu
int gbl_avail_sdmpage(void);  ///< SdmMenu
int gbl_avail_srgpage(void);  ///< SrgMenu
int gbl_avail_sdvpage(void);  ///< SdvMenu
int gbl_avail_mshsurfpage(void);     ///< MshMenu, MappedMshMenu
int gbl_avail_cstrmshsurfpage(void); ///< CnstrMshMenu
int gbl_avail_msh3dpage(void);       ///< Msh3dMenu
int gbl_avail_grouppage(void);       ///< GroupMenu
int gbl_avail_analpage(void);        ///< STAGSMenu, TULMenu, ABQMenu, FEMMenu, MRPMenu
int gbl_avail_pospage(void);         ///< PosMenu, CrkSHELLMenu
// gbl_avail_crkpage (Crk3DMenu and one option of PosMenu) comes with the crack page's header,
// the hooks and predicate of the automatic-propagation pages with theirs (Gbl/gbl_autoprop.h).

// The menu records, each defined with its table.
/// The first menu, opened as the root at start-up.
extern UikClusterRec InitMenu;
/// The main page, opened from the first menu's "Develop Model".
extern UikClusterRec MainMenu;
/// The group page, opened from the main menu's "Create Groups".
extern UikClusterRec GroupMenu;
/// The pages the first and main menus open.
extern UikClusterRec GeoMenu, SimMenu, SdmMenu, SrgMenu, SdvMenu, MshMenu, Msh3dMenu;
extern UikClusterRec AnalMenu, PosMenu;
/// The sub-pages of the simulation-attribute page.
extern UikClusterRec MPMenu, GPMenu, AUMenu, BCMenu, BCSetMenu, MRPDefineMenu, CSMenu, CSFaceMenu,
    CSEdgeMenu, CohesiveMenu;
/// The pages of the analysis page and their sub-pages.
extern UikClusterRec STAGSMenu, TULMenu, AutoPropTULMenu, ABQMenu, FEMMenu, AutoPropFEMenu,
    ConvertFEMenu, MRPMenu;
/// The fracture pages of the results page and their sub-pages.
extern UikClusterRec Crk3DMenu, CrkSHELLMenu, SHELLSIFMenu, TSTRESSMenu;
/// The sub-pages of the surface meshing page.
extern UikClusterRec MappedMshMenu, CnstrMshMenu;
/// The geometric information page and the crack definition pages of the geometry page.
extern UikClusterRec GeoInfoMenu, CrkNclMenu, ShellCrkMenu, ThreeDCrkMenu;

// The collector prototypes that the group menu's commands gather their arguments with: a
// region, and faces, edges or vertices picked in the modelling window (Col/col_pick.h).
extern ColObj TdRegion;

#endif
