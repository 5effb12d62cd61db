#ifndef ERR_VLDR_H
#define ERR_VLDR_H

// The program's start-up registration of its messages and the user action routine for reports.

/// Sets this program's report flags, log name and user action routine, and registers every
/// message it raises by mnemonic. The first step of start-up; runs once.
void err_vldr();

/// The user action routine: shows one report as two lines (at most 79 characters each) through
/// the message hook of uikglobal, coded by the report's severity letter.
void err_rpt(const char *rpt);

#endif
