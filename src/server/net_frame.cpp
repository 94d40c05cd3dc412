// Encoding and decoding of socket-protocol frames.
#include "server/net_frame.h"
