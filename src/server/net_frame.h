// Frames of the socket protocol shared by the server and the client library.
#pragma once
