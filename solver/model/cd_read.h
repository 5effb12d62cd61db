// Reader of the model command file.
#pragma once

#include <cstdio>

/// Reads every record of the stream into the model, to its end, and returns 1. Errors in the
/// records are reported and counted; the stream stays open and owned by the caller. Each line
/// that is no record, blank or comment is reported with its number and skipped; one that is a
/// damaged record (a keyword misspelt or in the wrong case, a data line outside any record) is
/// also counted. A read error of the stream is counted and gives 0: it is no end of the file.
int read_tul_file(FILE *stream);
/// 1 when the deck read last held a "cd_finish_domain" record.
int cd_deck_finished(void);
