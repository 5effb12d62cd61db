// The list of the program's menu records, each table adding its menus as it lands.
#include "Men/men_check.h"
#include "Men/men_pages.h"

UikCluster const men_all_menus[] = {
    &InitMenu,
    &MainMenu,
    &GroupMenu,
    &GeoMenu,
    &GeoInfoMenu,
    &CrkNclMenu,
    &ShellCrkMenu,
    &ThreeDCrkMenu,
    &SdmMenu,
    &SrgMenu,
    &SdvMenu,
    &MshMenu,
    &MappedMshMenu,
    &CnstrMshMenu,
    &Msh3dMenu,
    nullptr,
};
