// Globals of the interactive host, for test programs of the widget set.
#include "Xtk/xtk_host.h"

Widget toplevel = nullptr;
TdgCtxPtr ctx = nullptr;
Widget dial_widget = nullptr;
