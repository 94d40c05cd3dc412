// Field-by-field little-endian encoding of the saved plot file: a writer
// that appends to a byte buffer and counts what it wrote, and a reader that
// checks every field against the bytes that remain and stays failed after
// the first short field.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <unistd.h>

#include <vector>

// With a descriptor the writer streams: its buffer goes to the descriptor
// whenever it grows past a block, and large arrays are written straight
// from their memory. Without one everything stays in `bytes`.
class ByteWriter {
public:
    std::vector<uint8_t> bytes;

    explicit ByteWriter(int fd = -1) : fd_(fd) {}
    // Bytes written so far (sent and buffered).
    size_t total() const { return sent_ + bytes.size(); }
    // Sends what is buffered; false once any write has failed.
    bool flush()
    {
        if (fd_ >= 0 && !bytes.empty()) {
            send(bytes.data(), bytes.size());
            bytes.clear();
        }
        return ok_;
    }

    void u8(uint8_t v) { bytes.push_back(v); }
    void i16(int16_t v) { put(static_cast<uint16_t>(v), 2); }
    void i32(int32_t v) { put(static_cast<uint32_t>(v), 4); }
    void f32(float v) { put(std::bit_cast<uint32_t>(v), 4); }
    void f64(double v)
    {
        const uint64_t b = std::bit_cast<uint64_t>(v);
        put(static_cast<uint32_t>(b), 4);
        put(static_cast<uint32_t>(b >> 32), 4);
    }
    void raw(const void *p, size_t n)
    {
        const auto *b = static_cast<const uint8_t *>(p);
        if (fd_ >= 0 && n >= kBlock) {
            flush();
            send(b, n);
            return;
        }
        bytes.insert(bytes.end(), b, b + n);
        if (fd_ >= 0 && bytes.size() >= kBlock)
            flush();
    }
    void zeros(size_t n) { bytes.insert(bytes.end(), n, 0); }
    // n floats, each as f32.
    void floats(const float *v, size_t n)
    {
        if constexpr (std::endian::native == std::endian::little) {
            raw(v, n * 4);
        } else {
            for (size_t i = 0; i < n; ++i)
                f32(v[i]);
        }
    }
    // A text: i32 length counting the NUL, then the characters and the NUL.
    // Only the first `storage - 1` characters of a fixed field are written.
    void text(const char *s, size_t storage)
    {
        size_t n = s ? strnlen(s, storage - 1) : 0;
        i32(static_cast<int32_t>(n + 1));
        raw(s ? s : "", n);
        u8(0);
    }

private:
    static constexpr size_t kBlock = 1 << 20;

    void put(uint32_t v, int n)
    {
        for (int i = 0; i < n; ++i)
            bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    void send(const uint8_t *p, size_t n)
    {
        sent_ += n;
        while (ok_ && n > 0) {
            ssize_t k = ::write(fd_, p, n);
            if (k <= 0) {
                ok_ = false;
                break;
            }
            p += k;
            n -= static_cast<size_t>(k);
        }
    }

    int fd_;
    size_t sent_ = 0;
    bool ok_ = true;
};

class ByteReader {
public:
    ByteReader(const uint8_t *p, size_t n) : p_(p), left_(n) {}

    bool ok() const { return ok_; }
    size_t remaining() const { return left_; }
    // Marks the read failed (a count or length out of bounds).
    void fail() { ok_ = false; left_ = 0; }

    uint8_t u8() { return static_cast<uint8_t>(get(1)); }
    int16_t i16() { return static_cast<int16_t>(static_cast<uint16_t>(get(2))); }
    int32_t i32() { return static_cast<int32_t>(get(4)); }
    float f32() { return std::bit_cast<float>(get(4)); }
    double f64()
    {
        const uint64_t lo = get(4);
        const uint64_t hi = get(4);
        return std::bit_cast<double>(lo | hi << 32);
    }
    // n bytes into dst (zeros on failure).
    void raw(void *dst, size_t n)
    {
        if (n == 0)
            return;
        if (!take(n)) {
            std::memset(dst, 0, n);
            return;
        }
        std::memcpy(dst, p_ - n, n);
    }
    void skip(size_t n) { take(n); }
    void floats(float *dst, size_t n)
    {
        if (n > left_ / 4) {
            fail();
            return;
        }
        if constexpr (std::endian::native == std::endian::little) {
            raw(dst, n * 4);
        } else {
            for (size_t i = 0; i < n; ++i)
                dst[i] = f32();
        }
    }

private:
    bool take(size_t n)
    {
        if (!ok_ || n > left_) {
            fail();
            return false;
        }
        p_ += n;
        left_ -= n;
        return true;
    }
    uint32_t get(int n)
    {
        if (!take(static_cast<size_t>(n)))
            return 0;
        uint32_t v = 0;
        for (int i = 0; i < n; ++i)
            v |= static_cast<uint32_t>(p_[i - n]) << (8 * i);
        return v;
    }

    const uint8_t *p_;
    size_t left_;
    bool ok_ = true;
};
