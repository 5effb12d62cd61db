// The process globals the modeler program defines for the shared libraries it links: the
// echo settings, the view-control panel, the window manager, the fit button's hook.
#include "Col/zr_winmgr.h"
#include "Men/zr_men.h"
#include "Utl/utl_echo.h"
#include "Xtk/xtk_host.h"

FILE *echo_file = nullptr;
int print_echo = 1;
int batch_run = 0;
Widget dial_widget = nullptr;
TdgCtxPtr ctx = nullptr;
OdcObject gbl_win_mgr = 0;

// The view panel's fit button: the current model shows all its objects.
void
ResetModView(struct _VyxTdgView *)
{
  if (ZarModelAvail())
    ZarShowAll();
}
