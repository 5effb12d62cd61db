#ifndef MEN_CHECK_H
#define MEN_CHECK_H

// The conventions every menu table keeps, checked over a menu record and everything bound
// below it, and the list of the program's menu records.

#include "Uik/uik_interp.h"

/// Receives one slip: "<kind> \"<print name>\": <rule broken>".
using MenCheckReport = void (*)(const char *line, void *data);

/// Walks the menu and every menu, option, bind list and command reached from it (each once)
/// and reports every slip of the table conventions: the title option, the closing "return"
/// ("end" for the first menu "Initial Menu"), the cancel entry of every popup list, popup and
/// bind lists of one length, popup lists only on bind lists and on commands of a popup index,
/// at most seven arguments and no fixed one, help texts, and the interrupt and widget hooks.
/// Returns the number of slips; report may be null.
int men_check_tree(UikCluster menu, MenCheckReport report, void *data);

/// Every menu record of the program's tables, null-terminated.
extern UikCluster const men_all_menus[];

#endif
