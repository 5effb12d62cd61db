#ifndef FTG_INT_H
#define FTG_INT_H

// Shared by the files of the fatigue module only.

#include "Ftg/FtgLife.h"
#include "Ftg/FtgLoadHistory.h"

/// The compiled-in TURBISTAN flights: the cycle count of each flight and its table of byte
/// pairs (minimum, maximum) in percent of the maximum load. No flights while the sequence is
/// not held.
extern const int ftg_turbistan_num_flights;
extern const int *const ftg_turbistan_cycles;
extern const unsigned char *const *const ftg_turbistan_flights;

/// A spectrum of num_flights flights, each one block and one event named "flight_<i>" and
/// scheduled once in order, its cycles taken from flights[i] by FillCycles. 0 and *spect
/// untouched when a flight has no cycles or no table.
int ftg_flight_spectrum(int num_flights,
                        const int *num_cycles,
                        const unsigned char *const *flights,
                        FtgSpectrum *spect);

/// Coefficients A0 .. A3 of the crack-opening function of an FNK material, and its value
/// f(R): linear below R = 0, the cubic or R itself, whichever is larger, above.
void ftg_closure_coefs(const FtgFNKPropsRec *m, double A[4]);
double ftg_closure(const FtgFNKPropsRec *m, double R);

/// The material tables, US and metric, ended by a null line.
extern const char *const mat_db_us[];
extern const char *const mat_db_metric[];
/// Points the database navigation at db (made on first use) and resets it to depth 0.
void ftg_mdb_select(const char *const *db);

/// Makes n points (at most 100) the tool's life curve and marks a life as available.
void ftg_store_life(int n, const float *cycles, const float *length);

#endif
