// The list of the program's menu records, each table adding its menus as it lands.
#include "Men/men_check.h"
#include "Men/men_pages.h"

UikCluster const men_all_menus[] = {
    &InitMenu,      &MainMenu,     &GroupMenu,      &SimMenu,       &MPMenu,     &GPMenu,
    &AUMenu,        &BCMenu,       &BCSetMenu,      &MRPDefineMenu, &CSMenu,     &CSFaceMenu,
    &CSEdgeMenu,    &CohesiveMenu, &GeoMenu,        &GeoInfoMenu,   &CrkNclMenu, &ShellCrkMenu,
    &ThreeDCrkMenu, &SdmMenu,      &SrgMenu,        &SdvMenu,       &MshMenu,    &MappedMshMenu,
    &CnstrMshMenu,  &Msh3dMenu,    &AnalMenu,       &STAGSMenu,     &TULMenu,    &AutoPropTULMenu,
    &ABQMenu,       &FEMMenu,      &AutoPropFEMenu, &ConvertFEMenu, &MRPMenu,    &PosMenu,
    &Crk3DMenu,     &CrkSHELLMenu, &SHELLSIFMenu,   &TSTRESSMenu,   nullptr,
};
