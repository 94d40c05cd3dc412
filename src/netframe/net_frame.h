// Frames of the socket protocol, shared by the server program and the client
// library.
//
// A frame is a command word, a field count and up to 64 typed fields. Each
// side writes its integers in its own byte order; the receiver tells the
// sender's order from the command word and swaps. Floats and doubles cross
// as integers (mantissa and decimal exponent). A field whose payload is over
// 32768 bytes moves in 32768-byte pieces, each full piece acknowledged by the
// reader with the word 8421.
//
// This file owns the codec's process-wide state (main_socket, rep,
// KILLMEPOS). It depends on nothing but POSIX: the client library links it
// alone, without X and without the program's globals.
#pragma once

#include "netframe/lib_Net_Ardeno.h"

#include <cstddef>
#include <cstdint>

// Field types, with their element size on the wire.
enum NetFieldType : uint8_t {
    NET_TEXT = 0,    // bytes (senders count the terminating NUL); 1 byte
    NET_INT = 1,     // i32; 4 bytes
    NET_FLOAT = 2,   // f32 as (i32 mantissa, i32 exponent); 8 bytes
    NET_SHORT = 3,   // i16; 2 bytes
    NET_XCOLOR = 4,  // NetColorCell; 12 bytes, never byte-swapped
    NET_DOUBLE = 5,  // f64 as (i32 integer, i32 fraction, i16 exponent); 10 bytes
};
inline constexpr int NET_NTYPES = 6;

// Command codes of the protocol. Every code is below 2^24 and none has a
// zero low byte, so the receiver can tell the sender's byte order.
enum NetCommand : int32_t {
    NET_COLORCELLS = 11,      // sibling -> server: colour cells, its first frame
    NET_DATA = 12,            // data curve
    NET_CLEARWIN = 14,        // clear window
    NET_TITLE = 15,           // window title
    NET_FORMAT = 16,          // X and Y axes in one request
    NET_DRAWPLOT = 17,        // redraw window
    NET_COLORTABLES = 18,     // sibling -> server: colour tables
    NET_LUTCURVES = 19,       // sibling -> server: colour-table curves to draw
    NET_PLOTIMAGE = 30,       // server -> sibling: plot image
    NET_LUT = 31,             // server -> sibling: colour table
    NET_EXTRAAXIS = 40,       // extra axis
    NET_TEXT_ANN = 41,        // text on a window
    NET_GETBOX = 42,          // box pick, request and reply
    NET_GETLINE = 43,         // line pick, request and reply
    NET_GETDOT = 44,          // point pick, request and reply
    NET_XAXIS = 45,           // X axis
    NET_YAXIS = 46,           // Y axis
    NET_RESIZE = 47,          // window size
    NET_ANIMATE = 48,         // animation
    NET_DATASURF = 49,        // surface on a regular grid
    NET_COLORBAR = 50,        // linear colour bar
    NET_NEWWINDOW = 51,       // new plot window
    NET_APPEND = 56,          // points appended to a curve
    NET_LABELSIZE = 57,       // label and title sizes
    NET_IRREGSURF = 66,       // surface from scattered points
    NET_COLORSCALE = 67,      // colour scale
    NET_BARS = 84,            // bar or histogram curve
    NET_VIEW3D = 86,          // 3-D view
    NET_ERRORBARS = 87,       // curve with error bars
    NET_ANNOTATION = 88,      // line, box, mark or text annotation
    NET_OUTPUT = 89,          // print, PostScript, image export, EPS
    NET_PAGECELL = 90,        // window in a page cell
    NET_PAGEITEM = 91,        // page annotation or signature
    NET_SCALEFRAME = 92,      // scale to frame
    NET_LOGO = 93,            // logo
    NET_ZAXIS = 94,           // Z axis
    NET_ARROWS = 95,          // arrow field
    NET_ENDDIALOG = 102,      // client: end of the dialogue; server: going away
    NET_EXIT = 112,           // exit the server
    NET_BUILDSURF = 120,      // surface computed from scattered points
    NET_WORLDMAP = 121,       // world map
    NET_COMMANDBLOCK = 217,   // block of command-language text
    NET_WAITINGFRAME = 220,   // flow-control query and its reply
    NET_HELLO = 1000,         // client's first frame after the launch
};

inline constexpr int NET_MAXFIELD = 64;
inline constexpr int NET_CHUNK = 32768;  // largest payload sent without acknowledgement

// One colour cell as it crosses the wire: 12 bytes, the sender's order, never
// swapped.
struct NetColorCell {
    uint32_t pixel;
    uint16_t red, green, blue;
    uint8_t flags, pad;
};
static_assert(sizeof(NetColorCell) == 12);

// The frame records NetField and NetFrame are defined once, in the client
// library's public C header.
// NetField, sending: data points to the caller's memory, which the codec
// only reads (count elements of the type's in-memory form: char, int32_t,
// float, int16_t, NetColorCell, double).
// NetField, receiving: the codec allocates data (one malloc'd block) and the
// frame owns it until free_trame. Elements are in host order; a text field
// also has a NUL after its count bytes (not counted, not sent), so it can be
// used as a C string even when the sender left the terminator out; it may
// hold further NULs before that when the sender put binary bytes in it.
// NetFrame: only the first nfield entries of field are meaningful; a plain
// record, copied whole when handed on.
static_assert(sizeof(NetFrame::field) / sizeof(NetField) == NET_MAXFIELD);

// Every call and variable of the codec has C linkage. The client library
// exports only its public calls (src/client/CMakeLists.txt), so these names
// stay hidden from the C and Fortran programs that link it.
extern "C" {

// Codec state, one set per process.
extern int main_socket;    // connection used for descriptor 0; -1 when none
extern int rep[2];         // [0] host order, [1] order of the last command word read; 1 little-endian
extern int KILLMEPOS;      // 1 when a chunked send met the peer's 102 in place of an acknowledgement
extern const int32_t ACK;  // acknowledgement word, 8421
extern int net_timeout_s;  // readiness wait of socket_readable
extern int net_timeout_us;
// Time, in milliseconds, that the peer has to finish a frame once its first
// byte has come (counted again after each acknowledged piece of a chunked
// payload), and to send an acknowledgement awaited while sending (counted
// from its first byte when net_peer_watch gives the peer a watch, else from
// the start of the wait); past it the read fails with NET_ERR_TIMEOUT,
// however the bytes keep coming. 0 (the start value) waits for ever; the
// first byte of a frame always may.
extern int net_frame_timeout_ms;

// The clock that net_frame_timeout_ms is counted on, and the waits for the
// peer: now_ms reads a monotonic clock in milliseconds; wait waits until fd
// is ready for the poll(2) events, at most ms milliseconds (-1: no bound),
// and answers as poll does on that one descriptor (> 0 ready, 0 the time
// passed, < 0 an error in errno); wait_alive waits, with no bound, until fd
// is readable (> 0) or watch is, which tells that the peer has ended (0),
// or an error (< 0, in errno). The start value is the system's monotonic
// clock and poll; a test replaces them to drive the deadline on a clock of
// its own.
struct NetFrameClock {
    long (*now_ms)();
    int (*wait)(int fd, short events, int ms);
    int (*wait_alive)(int fd, int watch);
};
extern NetFrameClock net_frame_clock;

// Tells, for a connection, the descriptor that turns readable (end of
// stream) once the peer has ended: the reading end of a pipe whose writing
// end only the peer holds; -1 when nothing tells. Null (the start value)
// tells nothing for any connection. With such a descriptor, an
// acknowledgement awaited while sending may take as long as the peer lives
// to begin (a peer busy with a long request reads nothing meanwhile), and
// net_frame_timeout_ms counts from its first byte, as it does for a frame;
// without one the acknowledgement has net_frame_timeout_ms from the wait's
// start.
extern int (*net_peer_watch)(int fd);

// Writes one frame (descriptor 0: main_socket) in one write, or, when a
// payload is chunked, one write up to each acknowledgement and one after
// the last. 1 when every field went out;
// 0 on a failed allocation or a failed write (peer gone), and on an invalid
// type or more than 64 fields, in which case nothing is sent.
int send_trame(int fd, const NetFrame *frame);
// Clears *frame and reads one frame into it. Nonzero on success (including
// the frame {102} produced after a send met the peer's 102). 0 on end of
// stream, a read error or a malformed frame; the frame then holds no fields.
int read_trame(int fd, NetFrame *frame);
// Sets type, count and data of all 64 fields to 0 and the field count to 0;
// the command stays.
void init_trame(NetFrame *frame);
// Frees the data of the first nfield fields and sets the field count to 0.
void free_trame(NetFrame *frame);

// Writes one header or field buffer of length bytes whose last payload bytes
// are its payload; above 32768 payload bytes, in acknowledged pieces. 1 or 0.
int WRITE(int fd, const void *buffer, long length, long payload);
// Reads exactly n bytes, acknowledging each full 32768-byte piece when n is
// above 32768. 1 or 0; 0 at once at end of stream. n <= 0 succeeds.
int read_stream(int fd, void *buffer, long n);
// Read one integer, swapped to host order when the peer's order differs.
// read_command first sets rep[1] from the word itself.
int read_command(int fd, int32_t *dest);
int read_int(int fd, int32_t *dest);
int read_short_int(int fd, int16_t *dest);

void swap_chars(unsigned char *a, unsigned char *b);
void swap_integer(int32_t *value);
void swap_short(int16_t *value);
void conv_int(void *buffer, long nbytes);    // swaps every whole i32 of the buffer
void conv_short(void *buffer, long nbytes);  // swaps every whole i16 of the buffer

// Stores the host byte order in rep[0].
void test_my_computer_data_type();
void test_my_computer_data_type_foreign();

// Prints the allocation-failure message on standard output.
void set_malloc_error();

// IPv4 address (network order) of the first address of host into *addr; 1,
// or 0 after printing "Computer doesn't exist <host>".
int get_ip(const char *host, uint32_t *addr);

// Closes fd (0: main_socket, which then becomes -1 so nothing is ever written
// to a descriptor number that may be reused). Returns 1.
int close_socket(int fd);
// Waits up to net_timeout_s/us for fd to be readable: 1 readable (end of
// stream included), 0 time-out or signal, -1 error or invalid descriptor.
int socket_readable(int fd);
int my_socket();
// Length of text, but 0 for a null, empty or all-blank text.
int my_strlen(const char *text);

// Why the last read_trame or send_trame failed, and its text for messages.
enum NetError {
    NET_OK = 0,
    NET_ERR_EOF,
    NET_ERR_IO,
    NET_ERR_TYPE,
    NET_ERR_COUNT,
    NET_ERR_NOMEM,
    NET_ERR_TIMEOUT,
    NET_ERR_ENDED,  // the peer ended while an acknowledgement was awaited (net_peer_watch)
};
extern int net_last_error;
const char *net_error_text(int error);

// Wire element size of a field type, 0 for an invalid type.
int net_wire_size(int type);

// Float and double coding of the wire (exposed for tests and the fuzzer).
void net_code_float(float v, int32_t *mantissa, int32_t *exponent);
float net_decode_float(int32_t mantissa, int32_t exponent);
void net_code_double(double v, int32_t *ipart, int32_t *fraction, int16_t *exponent);
double net_decode_double(int32_t ipart, int32_t fraction, int16_t exponent);

// Copies the text of a received field into dst (size bytes, size >= 1), at
// most size - 1 bytes, always terminated. Returns the bytes copied, or -1
// when the field is missing or not a text.
int net_copy_text(const NetFrame *frame, int index, char *dst, std::size_t size);

}  // extern "C"
