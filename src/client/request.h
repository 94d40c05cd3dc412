// The builder every request sender fills the shared frame `stream` with.
//
// Fields go into `stream` in sending order. Arrays and texts point straight
// into the caller's memory and are only read while the frame is written;
// scalars are copied into the builder, which lives on the sender's stack
// for the length of the call. A real value arrives as double and is
// narrowed to a float before it is stored.
//
// A sender that waits for the server calls get_waiting_frame_from_plot
// before it makes its builder: the wait writes its own query through
// `stream`.
#pragma once

#include "client/client.h"

#include <cstdint>

// The drawing colours are 0 to 12; the curve and annotation senders send
// any other (white 16 too) as 0.
inline int clamp_colour(int colour) { return colour >= 0 && colour <= 12 ? colour : 0; }

class Request {
public:
    explicit Request(int32_t command);
    Request(const Request &) = delete;
    Request &operator=(const Request &) = delete;

    void i32(int32_t value);
    void f32(double value);
    // A position: in percent (of the plot frame) it goes as a fraction,
    // divided in single precision; otherwise as it is.
    void position(double value, bool percent);
    void ints(const int *values, int count);
    void floats(const float *values, int count);
    void shorts(const short *values, int count);
    // A text of `length` bytes and its NUL; a null text goes as an empty one.
    void text(const char *value);
    // A text that counts only when it holds more than blanks (my_strlen):
    // a null, empty or all-blank text goes as an empty text, one NUL.
    void blank_or_text(const char *value);
    // The colour-table fields: nlut, then red, green and blue as 256 i16
    // when nlut is 256, else each as one i16 holding nlut's low 16 bits.
    // A table of 256 without its three arrays goes as nlut 0, no table.
    void colour_table(int nlut, const short *red, const short *green, const short *blue);

    // Writes the frame on the client's connection. A client without a
    // connection gets nothing; a write that fails closes the connection, so
    // the client's later requests write nothing either.
    void send(int client_id);

private:
    void f32_of(float value);
    void add(uint8_t type, int32_t count, const void *data);

    union Scalar {
        int32_t i;
        float f;
        int16_t s;
    };
    Scalar scalars_[NET_MAXFIELD];
};
