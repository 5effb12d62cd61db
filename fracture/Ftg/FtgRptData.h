#ifndef FTGRPTDATA_H
#define FTGRPTDATA_H

// What the fatigue report can show, without its page: the kinds of panel the tool record
// offers, the legend's date, and the points of the K-history and load-history panels.

#include <cstddef>
#include <ctime>

#include "Ftg/FtgLife.h"

/// The six panel kinds in their table order.
inline constexpr int FTG_RPT_KINDS = 6;
/// Name and parameter of kind k (0 .. 5); "" and 0 outside.
const char *ftg_rpt_name(int kind);
int ftg_rpt_param(int kind);
/// 1 when the tool record offers kind k.
int FtgKvsAAvail(FtgData data);
int FtgdadNAvail(FtgData data);
int FtgLoadAvail(FtgData data);
int ftg_rpt_available(FtgData data, int kind);
/// The kinds offered, in table order, into kinds[]; answers their number.
int ftg_rpt_offered(FtgData data, int kinds[FTG_RPT_KINDS]);
/// The legend's date: a non-empty resource as it is, else the day as "%d-%s-%d" with the
/// month's three capitals ("5-MAR-2024").
void ftg_rpt_date(const char *resource, const std::tm *day, char *out, size_t size);
/// Points of the K panel: the history's lengths and K, with param 1 factor * K + offset of the
/// history transfer. x and y hold the history's count; answers it (0 without a history).
int ftg_rpt_k_points(FtgData data, int param, double *x, double *y);
/// Points of the load panel (x and y hold 101): for spectrum loading the first cycles of the
/// tool's spectrum as its plot draws them (at most 101 points), for constant amplitude two
/// cycles of const_R at 101 points; with param 1 the load transfer scales the load. The title
/// and the second line go into title and line (80 each). Answers the point count.
int ftg_rpt_load_points(FtgData data, int param, float *x, float *y, char *title, char *line);

#endif
