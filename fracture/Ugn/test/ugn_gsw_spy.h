#ifndef UGN_TEST_GSW_SPY_H
#define UGN_TEST_GSW_SPY_H

// A spy of the model display's view calls: it answers queries from a settable state and logs
// every call in order.
#include <string>
#include <vector>

namespace gspy {
extern std::vector<std::string> log;
extern int level;       ///< the displayed level
extern int core[3];     ///< its vertex, edge and face flags
extern int feature[4];  ///< feature views: crack faces, crack edges, crack vertices, FE mesh
extern int marker_size; ///< doubled and halved by the marker calls
void reset();
} // namespace gspy

#endif
