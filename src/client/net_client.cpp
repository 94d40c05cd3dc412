// The client library's connection to the server program.
#include "netframe/net_frame.h"
