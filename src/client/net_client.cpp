// The client library's connection to the server program.
#include "server/net_frame.h"
