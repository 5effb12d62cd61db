#ifndef FTGOPEN_H
#define FTGOPEN_H

// The one entry of the fatigue-life tool, for the crack page. It needs no X headers, so the
// callers' records and the window system's names never meet.

struct SIFHist;

/// Opens the tool (built on first use). With sif_hist_avail 1 the model history of sif_hist
/// is copied in, replacing the history the tool held; the record stays the caller's.
void FtgLife(int sif_hist_avail, const SIFHist *sif_hist);

/// FtgLife over the history's points (n crack lengths a and values K, or none).
void ftg_open_tool(int sif_hist_avail, int n, const float *a, const float *K);

#endif
