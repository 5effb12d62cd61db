#ifndef MEN_DUMP_H
#define MEN_DUMP_H

// A menu record as text, one line an option or popup entry, in the layout the golden files of
// the menu tables hold; the names of records come from the caller's tables.

#include <map>
#include <string>

#include "Uik/uik_interp.h"

/// The names a dump gives to the records it meets; a record missing from its table reads "?".
struct MenNames {
  std::map<CmdApplFunc, std::string> appl;
  std::map<UikAvailPred, std::string> avail;
  std::map<UikPageHook, std::string> hook;
  std::map<const ColGenericRec *, std::string> collector;
  std::map<const UikClusterRec *, std::string> menu;
};

/// The menu's header line, then each option (popup entries of a bind list below it).
std::string men_dump(const UikClusterRec &m, const MenNames &names);

#endif
