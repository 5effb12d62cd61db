#ifndef FTGLOADHISTORY_H
#define FTGLOADHISTORY_H

// Load histories of the fatigue tool: a schedule of blocks, each a schedule of events, each a
// list of load cycles (minimum, maximum). Ids in schedules count from 1; an id outside
// 1 .. the list's size ends that schedule for every function here. Every array and record
// comes from the program allocator and is owned by its load history.

#include <cstdio>

struct FtgBlockSchedule {
  int block_id; ///< 1-based index into block_list
  int repeat_count;
};

struct FtgEventSchedule {
  int event_id; ///< 1-based index into event_list
  int repeat_count;
};

struct FtgBlockList {
  FtgEventSchedule *event_schedule; ///< schedule_size entries
  int schedule_size;
  char name[40];
};
typedef FtgBlockList FtgBlock;

enum FtgEventType : int { FTG_DETERMINISTIC = 0 };

struct FtgEvent {
  int num_cycles;
  float *min_values; ///< num_cycles entries
  float *max_values; ///< num_cycles entries
  char name[40];
  FtgEventType type; ///< always deterministic; not read or written
  double mean;       ///< not read or written
  double variance;   ///< not read or written
};

struct FtgSpectrumRec {
  FtgBlockSchedule *block_schedule; ///< schedule_size entries
  int schedule_size;
  int total_blocks; ///< not filled by the reader (0)
  int num_blocks;
  FtgBlockList *block_list; ///< num_blocks blocks
  int num_events;
  FtgEvent *event_list; ///< num_events events
};
typedef FtgSpectrumRec *FtgSpectrum;

/// Cursor of the endless cycle iterator; made by FtgSpectEvalInit, freed by FtgSpectEvalFree.
struct FtgSpectEvalRec {
  FtgSpectrum spect;
  int bptr;  ///< block schedule entry
  int bcnt;  ///< repetition of that entry
  int eptr;  ///< event schedule entry of the current block
  int ecnt;  ///< repetition of that entry
  int cycle; ///< cycle within the current event
};
typedef FtgSpectEvalRec *FtgSpectEvalHandle;

/// What the last step of the iterator passed: the end of the spectrum, of a block pass, of an
/// event.
struct FtgEvalFlags {
  int new_spect;
  int new_block;
  int new_event;
};

/// Reads a spectrum file from fp. 1: *spect (freed when not null) is replaced. 0 with a message
/// when a count is 0 or negative, an id lies above its list, an event has no cycles or the
/// file ends early; *spect is then untouched and nothing read is kept.
int FtgReadSpectrum(FILE *fp, FtgSpectrum *spect);
/// Writes spect in the file format; 0 when spect is null or a write fails.
int FtgWriteSpectrum(FILE *fp, FtgSpectrum spect);
/// Writes spect to file_name through a temporary in the same directory that replaces the file
/// only once complete; 0 with a message, the old file untouched, on any failure.
int FtgSaveSpectrum(const char *file_name, FtgSpectrum spect);
/// Frees every event's values, every block's schedule, the three lists and the record; null
/// does nothing.
void FtgFreeSpectrum(FtgSpectrum spect);

/// A deep copy of a load history that the caller owns (free it with FtgFreeSpectrum); null
/// for null.
FtgSpectrum FtgCopySpectrum(FtgSpectrum history);

/// Load cycles of the whole spectrum, of one pass of block `block`, of event `event` (1-based
/// numbers; 0 or out of range gives 0). A count beyond the int range gives 0.
int FtgSpectCountCycles(FtgSpectrum spect);
int FtgBlockCountCycles(FtgSpectrum spect, int block);
int FtgEventCountCycles(FtgSpectrum spect, int block, int event);

/// The same ranges as plot points: cycle k (from 0) gives (k, minimum) and (k + 0.5, maximum);
/// x and load hold twice the count. Nothing is written for a count of 0.
void FtgSpectrumCycles(FtgSpectrum spect, float *x, float *load);
void FtgBlockCycles(FtgSpectrum spect, int block, float *x, float *load);
void FtgEventCycles(FtgSpectrum spect, int block, int event, float *x, float *load);

/// Iterator over the spectrum's cycles, repeated without end; null when spect holds no
/// cycle to play. Free it with FtgSpectEvalFree (null does nothing).
FtgSpectEvalHandle FtgSpectEvalInit(FtgSpectrum spect);
void FtgSpectEvalReset(FtgSpectEvalHandle handle);
void FtgSpectEvalFree(FtgSpectEvalHandle handle);
/// Moves one cycle forward and gives its minimum and maximum; the flags tell which ends the
/// step passed. The first call on a new or reset handle gives the second cycle of the first
/// event. 0 and nothing written for a null handle.
int FtgSpectEvalNextCycle(FtgSpectEvalHandle handle, float *min, float *max, FtgEvalFlags *flags);

/// The TURBISTAN standard sequence of 100 flights into *spect (an old spectrum is not freed);
/// 0 with "TURBISTAN data not available" while the flight tables are not held.
int FtgTURBISTANSpectrum(FtgSpectrum *spect);
/// Fills event->num_cycles cycles from a flight table of byte pairs (minimum, maximum), each a
/// percentage of the maximum load, stored as byte / 100; the event's arrays must be allocated.
void FillCycles(const unsigned char *table, FtgEvent *event);

#endif
