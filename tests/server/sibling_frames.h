// The frames of the sibling image program, as a test peer sends them, and
// what the server sends back to it (frames 30 and 31), read whole.
#pragma once

#include "server_run.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace server_test {

// n colour cells; cell k has pixel k + pixel_shift and colour components
// derived from k and salt, so that two sets tell apart.
inline std::vector<NetColorCell> sibling_cells(int n, int salt = 0, uint32_t pixel_shift = 0)
{
    std::vector<NetColorCell> v(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) {
        const auto c = static_cast<uint16_t>((k * 257 + salt * 4099) & 0xffff);
        v[static_cast<size_t>(k)] = NetColorCell{static_cast<uint32_t>(k) + pixel_shift, c,
                                                 static_cast<uint16_t>(c ^ 0x5555), static_cast<uint16_t>(~c),
                                                 7, 0};
    }
    return v;
}

// Frame 11: the colour count, the pixels (k + 3) and the pixel bytes
// (255 - k).
inline Fields sibling_cells_frame(int count = 256, int pixels = 256, int bytes = 256)
{
    std::vector<int32_t> p(static_cast<size_t>(pixels));
    for (int k = 0; k < pixels; ++k)
        p[static_cast<size_t>(k)] = k + 3;
    std::vector<uint8_t> b(static_cast<size_t>(bytes));
    for (int k = 0; k < bytes; ++k)
        b[static_cast<size_t>(k)] = static_cast<uint8_t>(255 - k);
    return Fields().i(count).ints(p).bytes(b);
}

// A table of n values: value k is k * step + offset (16-bit words).
inline std::vector<int16_t> sibling_table(int step, int offset, int n = 256)
{
    std::vector<int16_t> v(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k)
        v[static_cast<size_t>(k)] = static_cast<int16_t>(k * step + offset);
    return v;
}

// Frame 18 with 3 fields (cells and basic colours), or with 7 (also field
// 3, which is skipped, and the three colour tables: red k, green 255 - k,
// blue k / 2).
inline Fields sibling_tables_frame(bool tables, int salt = 0, int cells = 256, int basic = 16)
{
    Fields f;
    f.i(1).cells(sibling_cells(cells, salt)).cells(sibling_cells(basic, salt + 1, 200));
    if (tables) {
        std::vector<int16_t> half(256);
        for (int k = 0; k < 256; ++k)
            half[static_cast<size_t>(k)] = static_cast<int16_t>(k / 2);
        f.shorts(sibling_table(1, 0, 16)).shorts(sibling_table(1, 0)).shorts(sibling_table(-1, 255)).shorts(half);
    }
    return f;
}

// Frame 19: the red, green and blue curves.
inline Fields sibling_curves_frame(const std::vector<int16_t> &red, const std::vector<int16_t> &green,
                                   const std::vector<int16_t> &blue)
{
    return Fields().shorts(red).shorts(green).shorts(blue);
}

// A frame as the sibling reads it: the command and each field's elements.
struct ReceivedFrame {
    int32_t command = 0;
    std::vector<uint8_t> types;
    std::vector<std::vector<int32_t>> ints;
    std::vector<std::vector<int16_t>> shorts;
    std::vector<std::vector<uint8_t>> bytes;
};

inline bool receive_whole(int fd, ReceivedFrame *out, int timeout_ms = 30000)
{
    *out = ReceivedFrame{};
    return receive_frame(
        fd, &out->command,
        [&](const NetFrame &f) {
            for (int k = 0; k < f.nfield; ++k) {
                const NetField &x = f.field[k];
                out->types.push_back(x.type);
                const size_t n = static_cast<size_t>(x.count);
                std::vector<int32_t> i;
                std::vector<int16_t> s;
                std::vector<uint8_t> b;
                if (x.type == NET_INT)
                    i.assign(static_cast<const int32_t *>(x.data), static_cast<const int32_t *>(x.data) + n);
                if (x.type == NET_SHORT)
                    s.assign(static_cast<const int16_t *>(x.data), static_cast<const int16_t *>(x.data) + n);
                if (x.type == NET_TEXT)
                    b.assign(static_cast<const uint8_t *>(x.data), static_cast<const uint8_t *>(x.data) + n);
                out->ints.push_back(i);
                out->shorts.push_back(s);
                out->bytes.push_back(b);
            }
        },
        timeout_ms);
}

}  // namespace server_test
