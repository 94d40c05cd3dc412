// The request builder of the senders: fields into the shared frame, scalars
// copied, arrays and texts by the caller's pointer, and the one write.
#include "client/request.h"

#include <cstring>

namespace {

// Longest text a field carries; a longer one (it cannot be a title, a name
// or a format) goes as an empty text rather than overflow its count.
constexpr size_t kLongestText = size_t{1} << 30;

const char kEmpty[1] = {0};

}  // namespace

Request::Request(int32_t command)
{
    stream.command = command;
    stream.nfield = 0;
}

void Request::add(uint8_t type, int32_t count, const void *data)
{
    // No request has more than 29 fields.
    NetField &f = stream.field[stream.nfield++];
    f.type = type;
    f.count = count;
    f.data = const_cast<void *>(data);
}

void Request::i32(int32_t value)
{
    Scalar &s = scalars_[stream.nfield];
    s.i = value;
    add(NET_INT, 1, &s.i);
}

void Request::f32(double value) { f32_of(static_cast<float>(value)); }

void Request::f32_of(float value)
{
    Scalar &s = scalars_[stream.nfield];
    s.f = value;
    add(NET_FLOAT, 1, &s.f);
}

void Request::position(double value, bool percent)
{
    const float v = static_cast<float>(value);
    f32_of(percent ? v / 100.0f : v);
}

void Request::ints(const int *values, int count) { add(NET_INT, values ? count : 0, values); }
void Request::floats(const float *values, int count) { add(NET_FLOAT, values ? count : 0, values); }
void Request::shorts(const short *values, int count) { add(NET_SHORT, values ? count : 0, values); }

void Request::text(const char *value)
{
    const size_t n = value ? std::strlen(value) : 0;
    if (n == 0 || n > kLongestText)
        add(NET_TEXT, 1, kEmpty);
    else
        add(NET_TEXT, static_cast<int32_t>(n + 1), value);
}

void Request::blank_or_text(const char *value) { text(my_strlen(value) == 0 ? nullptr : value); }

void Request::colour_table(int nlut, const short *red, const short *green, const short *blue)
{
    // A table announced without its arrays goes as no table at all.
    if (nlut == 256 && !(red && green && blue))
        nlut = 0;
    i32(nlut);
    if (nlut == 256) {
        shorts(red, 256);
        shorts(green, 256);
        shorts(blue, 256);
        return;
    }
    for (int k = 0; k < 3; ++k) {
        Scalar &s = scalars_[stream.nfield];
        s.s = static_cast<int16_t>(nlut & 0xffff);
        add(NET_SHORT, 1, &s.s);
    }
}

void Request::send(int client_id)
{
    const int fd = get_socket(client_id);
    if (fd < 0)
        return;
    if (!send_trame(fd, &stream) && net_last_error != NET_ERR_NOMEM)
        Ard_client_connection_lost(fd, net_error_text(net_last_error));
}
