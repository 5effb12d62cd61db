#ifndef HOST_PENDING_CMDS_H
#define HOST_PENDING_CMDS_H

// The names that the pending commands unit still stands in for.

/// NULL-terminated; each name goes when its real definition lands.
extern const char *const host_pending_names[];

#endif
