// The compiled-in flights of the TURBISTAN load sequence.
#include "Ftg/ftg_int.h"

// Flight tables of the TURBISTAN standard load sequence (100 flights, each cycle a byte pair
// of minimum and maximum in percent of the maximum load). They are filled from the published
// sequence; until then there are none.
const int ftg_turbistan_num_flights = 0;
const int *const ftg_turbistan_cycles = nullptr;
const unsigned char *const *const ftg_turbistan_flights = nullptr;
