// The text-data lexer, the column guess, the header skipper, the row buffers
// and the counters shared by the text readers.
//
// The lexer reads one character at a time (getc_unlocked on a stream, or an
// index into an in-memory text) and translates it through one class table,
// so a line costs a table look-up per character. A physical line is stored
// whole in the caller's LexLine, which grows to the longest line met.
// Numbers in the translated lines are read with the number scanner
// (base/numscan.h).
#include "read/lexer.h"

#include "base/file.h"
#include "base/input_file.h"
#include "base/numscan.h"
#include "read/compress.h"
#include "read/readers.h"
#include "read/readers_internal.h"

#include <array>
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <sys/mman.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

int SKIP = 0;
int STAR = 0;
int BUFL = 0;
int CARA = 0;
int OVER = 0;
char FIRST_LINE[40] = {0};

float *xx = nullptr;
float *yy[ARD_MAX_COLUMNS] = {nullptr};

int nccol = 0;
int nccsty = 0;
int READSTEP = 0;
int ReadSTepCt = 0;

namespace {

// What the lexer does with each byte.
enum CharClass : unsigned char {
    kOther,   // not part of a number: becomes a blank and spoils the line
    kStar,    // "*": like kOther, and the line counts in STAR
    kSep,     // separators and TAB: become a blank, harmless
    kKeep,    // blank and digits: stored as they are
    kSign,    // "+" and "-"
    kDot,     // "."
    kExp,     // "e", "E", "d", "D": stored as "e"
    kEol,     // CR and LF
    kMark,    // 0xEF, the first byte of a byte-order mark: like kOther
              // unless a mark it starts stands at the start of a line
};

constexpr std::array<CharClass, 256> make_classes()
{
    std::array<CharClass, 256> t{};
    for (auto &c : t) c = kOther;
    for (unsigned char c : {'\t', '$', '%', '(', ')', ',', '/', ':', ';', '[', '\\', ']', '{', '|', '}'})
        t[c] = kSep;
    t[' '] = kKeep;
    for (int c = '0'; c <= '9'; ++c) t[c] = kKeep;
    t['+'] = kSign;
    t['-'] = kSign;
    t['.'] = kDot;
    t['e'] = t['E'] = t['d'] = t['D'] = kExp;
    t['\r'] = t['\n'] = kEol;
    t['*'] = kStar;
    t[0xEF] = kMark;
    return t;
}
constexpr std::array<CharClass, 256> kClass = make_classes();

// Sources hand out their characters in runs: refill(p, e) gives the next
// run [p, e) (false at the end of the input) and commit(p) says how far the
// lexer has read.

// A stdio stream. With glibc the lexer reads straight from the stream's own
// buffer; elsewhere one character at a time.
struct StreamSource {
    std::FILE *f;
#if defined(__GLIBC__)
    bool refill(const unsigned char *&p, const unsigned char *&e)
    {
        if (f->_IO_read_ptr >= f->_IO_read_end) {
            // getc refills the buffer; its character is the one before the
            // read pointer, which commit moves back over it.
            if (getc_unlocked(f) == EOF) return false;
            --f->_IO_read_ptr;
        }
        p = reinterpret_cast<const unsigned char *>(f->_IO_read_ptr);
        e = reinterpret_cast<const unsigned char *>(f->_IO_read_end);
        return p < e;
    }
    void commit(const unsigned char *p)
    {
        if (p) f->_IO_read_ptr = const_cast<char *>(reinterpret_cast<const char *>(p));
    }
#else
    unsigned char one;
    bool refill(const unsigned char *&p, const unsigned char *&e)
    {
        int c = getc_unlocked(f);
        if (c == EOF) return false;
        one = static_cast<unsigned char>(c);
        p = &one;
        e = &one + 1;
        return true;
    }
    void commit(const unsigned char *) {}
#endif
};

// An in-memory text: a NUL ends the input, and the position stays on it so
// that later calls keep reporting the end.
struct TextSource {
    const char *s;
    int *pos;
    const unsigned char *base = nullptr;
    bool refill(const unsigned char *&p, const unsigned char *&e)
    {
        const char *at = s + *pos;
        size_t n = strnlen(at, 256);
        if (n == 0) return false;
        base = reinterpret_cast<const unsigned char *>(at);
        p = base;
        e = base + n;
        return true;
    }
    void commit(const unsigned char *p)
    {
        if (base && p) *pos += static_cast<int>(p - base);
        base = nullptr;
    }
};

bool keyword_is(const char *kw, int len, const char *word)
{
    if (static_cast<int>(std::strlen(word)) != len) return false;
    for (int i = 0; i < len; ++i) {
        char c = kw[i];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c != word[i]) return false;
    }
    return true;
}

// Room kept free behind the stored characters: one character of input
// stores at most two, and the NUL follows.
constexpr std::size_t kSpare = 8;

// Gives line half as much room again, keeping what it stores; returns
// where that now is. realloc moves a block of the size of a long line by
// remapping its pages, so the old and the new block are never both held.
char *grow(LexLine &line)
{
    const std::size_t room = line.room + line.room / 2;
    if (room <= line.room)
        throw std::bad_alloc();
    char *moved = static_cast<char *>(std::realloc(line.data, room));
    if (!moved)
        throw std::bad_alloc();
    line.data = moved;
    line.room = room;
    return moved;
}

}  // namespace

LexLine::LexLine() : data(static_cast<char *>(std::malloc(kStartRoom))), room(kStartRoom)
{
    if (!data)
        throw std::bad_alloc();
    data[0] = 0;
}

LexLine::~LexLine() { std::free(data); }

namespace {

int bufl_of(std::size_t n) { return n > INT_MAX ? INT_MAX : static_cast<int>(n); }

// Copies from p up to stop the run of characters that go to the line as
// they stand (digits and blanks, a dot or a sign where a number may have
// one) and stops at the first other one; returns the characters the line
// then holds.
[[gnu::always_inline]] inline std::size_t copy_plain_run(const unsigned char *&p, const unsigned char *stop,
                                                         char *line, std::size_t n)
{
    // The last character stored stays in a register: stores into the line
    // could alias it.
    char prev = n > 0 ? line[n - 1] : ' ';
    char *out = line + n;
    while (p < stop) {
        const unsigned char c = *p;
        const CharClass k = kClass[c];
        if (k == kKeep || (k == kDot && ((prev >= '0' && prev <= '9') || prev == ' ' || prev == '+' || prev == '-')) ||
            (k == kSign && (prev == ' ' || prev == 'e'))) {
            *out++ = static_cast<char>(c);
            prev = static_cast<char>(c);
            ++p;
            continue;
        }
        break;
    }
    return static_cast<std::size_t>(out - line);
}

// Stores character c of class cls as the line keeps it: a separator or any
// other character becomes a blank, a sign after a number is set apart, and
// the exponent letter is 'e'. Characters that belong to no number (a dot
// where none fits, a star, any other) count in bad; a star sets star.
[[gnu::always_inline]] inline void store_char(unsigned char c, CharClass cls, char *line, std::size_t &n, int &bad,
                                              bool &star)
{
    switch (cls) {
    case kKeep:
        line[n++] = static_cast<char>(c);
        break;
    case kSep:
        line[n++] = ' ';
        break;
    case kSign:
        if (n > 0 && line[n - 1] != ' ' && line[n - 1] != 'e') line[n++] = ' ';
        line[n++] = static_cast<char>(c);
        break;
    case kDot:
        if (n > 0) {
            char prev = line[n - 1];
            if (!((prev >= '0' && prev <= '9') || prev == '+' || prev == '-' || prev == ' ')) ++bad;
        }
        line[n++] = '.';
        break;
    case kExp:
        line[n++] = 'e';
        break;
    case kStar:
        star = true;
        line[n++] = ' ';
        ++bad;
        break;
    default:
        line[n++] = ' ';
        ++bad;
        break;
    }
}

// What the lexer learnt of one physical line besides its characters.
struct LineScan {
    std::size_t n = 0;   // characters stored
    int bad = 0;         // characters that are not part of a number
    bool star = false;   // a "*" among them
    bool eof = false;    // the input ended before a line end
    int kwlen = 0;       // characters of kw, 40 once a keyword is ruled out
    char kw[40];         // the first non-blank characters, for the keywords
};

// The UTF-8 byte-order mark. Files joined with cat bring one at the start
// of each, and editors may write several: at the start of a line, any
// number of them are no part of it.
constexpr unsigned char kMarkBytes[3] = {0xEF, 0xBB, 0xBF};

// Stores a character of a line as the lexer does (keyword letters,
// FIRST_LINE, the translated line).
[[gnu::always_inline]] inline void take_char(unsigned char c, CharClass cls, bool first, bool wrapped, char *line,
                                             std::size_t &n, LineScan &s)
{
    if (c != ' ' && s.kwlen <= 38) {
        // A digit rules out both keywords.
        s.kw[s.kwlen++] = static_cast<char>(c);
        if (c >= '0' && c <= '9') s.kwlen = 40;
    }
    if (first && n < 38 && !wrapped) {
        FIRST_LINE[n] = static_cast<char>(c);
        FIRST_LINE[n + 1] = 0;
    }
    store_char(c, cls, line, n, s.bad, s.star);
}

// Reads one physical line from src into lexLine (translated, NUL-ended,
// grown to hold it whole), up to and past its line end or to the end of
// the input. On the first line the raw characters also go to FIRST_LINE.
// Byte-order marks at the start of the line are taken off.
template <class Source>
[[gnu::always_inline]] inline void read_physical_line(Source &src, LexLine &lexLine, bool first, LineScan &s)
{
    char *line = lexLine.data;
    std::size_t n = 0;
    std::size_t room = lexLine.room - kSpare;  // characters that can be stored now
    const unsigned char *p = nullptr, *e = nullptr;
    bool wrapped = false;   // FIRST_LINE was complete before
    // Bytes of a mark at the line's start that the run in hand ended in:
    // the next run tells whether they are a mark or characters.
    int held = 0;
    for (;;) {
        if (n >= room) {
            if (s.bad > 0) {
                // The line is spoiled and will be discarded: only the last
                // character stored still matters (to what follows it).
                line[0] = line[n - 1];
                n = 1;
                wrapped = true;
            } else {
                // A longer line than any before: it is stored whole.
                line = grow(lexLine);
                room = lexLine.room - kSpare;
            }
        }
        if (p == e) {
            src.commit(p);
            if (!src.refill(p, e)) {
                p = e = nullptr;
                s.eof = true;
                // A part of a mark at the end of the input is text.
                for (int i = 0; i < held; ++i) take_char(kMarkBytes[i], kOther, first, wrapped, line, n, s);
                break;
            }
            if (held > 0) {
                while (held > 0 && p < e && *p == kMarkBytes[held]) {
                    ++p;
                    held = held == 2 ? 0 : held + 1;
                }
                if (held > 0 && p < e) {
                    for (int i = 0; i < held; ++i) take_char(kMarkBytes[i], kOther, first, wrapped, line, n, s);
                    held = 0;
                }
                continue;
            }
        }
        // Fast run of digits and blanks, once neither the keyword test nor
        // FIRST_LINE needs the raw characters any more.
        if (s.kwlen > 38 && !first) {
            const std::size_t left = room - n;
            const unsigned char *stop = static_cast<std::size_t>(e - p) > left ? p + left : e;
            n = copy_plain_run(p, stop, line, n);
            if (p == stop) continue;
        }
        const unsigned char c = *p++;
        const CharClass cls = kClass[c];
        if (cls == kEol) break;
        if (cls == kMark && n == 0) [[unlikely]] {
            // Nothing of the line stored yet: a mark here is taken off,
            // whole, or held until the next run when this one ends in it.
            int matched = 1;
            while (matched < 3 && p < e && *p == kMarkBytes[matched]) {
                ++p;
                ++matched;
            }
            if (matched == 3) continue;
            if (p == e) {
                held = matched;
                continue;
            }
            p -= matched - 1;   // not a mark: its bytes are read as text
        }
        take_char(c, cls, first, wrapped, line, n, s);
    }
    src.commit(p);
    line[n] = 0;
    lexLine.length = n;
    s.n = n;
}

// The flag a line holding only a keyword sets (NEWCURVE or BREAK, in any
// case and spacing), else null.
inline int *keyword_flag(const LineScan &s, int *newCurve, int *breakFlag)
{
    return keyword_is(s.kw, s.kwlen, "NEWCURVE") ? newCurve
           : keyword_is(s.kw, s.kwlen, "BREAK")  ? breakFlag
                                                 : nullptr;
}

template <class Source>
std::size_t filterline(Source &src, LexLine &lexLine, int *status, int *firstLine, int *newCurve,
                       int *breakFlag, int *atEnd)
{
    lexLine.data[0] = 0;
    lexLine.length = 0;
    *newCurve = 0;
    *breakFlag = 0;
    *atEnd = 0;
    bool first = *firstLine != 0;

    for (;;) {
        LineScan s;
        read_physical_line(src, lexLine, first, s);
        char *line = lexLine.data;
        std::size_t n = s.n;

        // A last line without line end is returned as it stands; a keyword
        // there would end the input anyway, so only the discard rule applies.
        if (!s.eof) {
            if (int *flag = keyword_flag(s, newCurve, breakFlag)) {
                line[0] = 0;
                lexLine.length = 0;
                *flag = 1;
                *firstLine = first;
                return 0;
            }
        }

        if (s.bad > 0) {
            n = 0;
            line[0] = 0;
            lexLine.length = 0;
            CARA += s.bad;
        }
        if (s.star) ++STAR;
        if (n == 0 && (!s.eof || s.bad > 0)) ++SKIP;
        if (first && FIRST_LINE[0]) first = false;
        if (s.eof) {
            if (bufl_of(n) > BUFL) BUFL = bufl_of(n);
            *atEnd = 1;
            *firstLine = first;
            return n;
        }
        if (n == 0) continue;

        if (bufl_of(n) > BUFL) BUFL = bufl_of(n);
        *status = 0;
        *firstLine = first;
        return n;
    }
}

}  // namespace

std::size_t ard_filterline(std::FILE *stream, LexLine &line, int *status, int *firstLine, int *newCurve,
                           int *breakFlag, int *atEnd, int *position, const char *source)
{
    int noFirst = 0;
    if (!firstLine) firstLine = &noFirst;
    if (stream) {
        StreamSource src{stream};
        return filterline(src, line, status, firstLine, newCurve, breakFlag, atEnd);
    }
    static const char kEmpty[1] = {0};
    int zero = 0;
    TextSource src{source ? source : kEmpty, position ? position : &zero};
    return filterline(src, line, status, firstLine, newCurve, breakFlag, atEnd);
}

namespace {

// Characters of a line the lexer returns unchanged, by class: a point and
// a sign are kept as they are only after some classes (kChanged tells
// which pairs the lexer alters or discards).
enum CleanClass : unsigned char { kUnclean, kDigit, kBlank, kLowE, kPoint, kSignChar, kCleanClasses };

constexpr std::array<CleanClass, 256> make_clean_classes()
{
    std::array<CleanClass, 256> t{};
    for (auto &c : t) c = kUnclean;
    for (int c = '0'; c <= '9'; ++c) t[c] = kDigit;
    t[' '] = kBlank;
    t['e'] = kLowE;
    t['.'] = kPoint;
    t['+'] = t['-'] = kSignChar;
    return t;
}
constexpr std::array<CleanClass, 256> kClean = make_clean_classes();

constexpr std::array<unsigned char, 8 * kCleanClasses> make_changed()
{
    std::array<unsigned char, 8 * kCleanClasses> t{};
    for (int prev = 0; prev < kCleanClasses; ++prev) {
        for (int cur = 0; cur < kCleanClasses; ++cur) {
            bool changed = cur == kUnclean;
            if (cur == kPoint) changed = !(prev == kDigit || prev == kBlank || prev == kSignChar);
            if (cur == kSignChar) changed = !(prev == kBlank || prev == kLowE);
            t[prev * 8 + cur] = changed ? 1 : 0;
        }
    }
    return t;
}
constexpr std::array<unsigned char, 8 * kCleanClasses> kChanged = make_changed();

// True when the lexer returns the characters of the line [p, end)
// unchanged. Digits and blanks are kept whatever comes before them, so only
// the other characters are looked at, with the one before (the start of a
// line keeps a sign or a point). Bytes up to `readable` may be loaded, so
// the line is scanned sixteen bytes at a time where SSE2 is available.
bool clean_span(const char *p, const char *end, const char *readable)
{
    auto changed = [p](const char *q) {
        const unsigned prev = q == p ? kBlank : kClean[static_cast<unsigned char>(q[-1])];
        return kChanged[prev * 8 + kClean[static_cast<unsigned char>(*q)]] != 0;
    };
    const char *q = p;
#if defined(__SSE2__)
    const __m128i zero = _mm_set1_epi8('0'), nine = _mm_set1_epi8(9), blank = _mm_set1_epi8(' ');
    for (; q < end && readable - q >= 16; q += 16) {
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i *>(q));
        const __m128i digit_value = _mm_sub_epi8(c, zero);
        const __m128i digit = _mm_cmpeq_epi8(_mm_min_epu8(digit_value, nine), digit_value);
        const __m128i kept = _mm_or_si128(digit, _mm_cmpeq_epi8(c, blank));
        unsigned others = ~static_cast<unsigned>(_mm_movemask_epi8(kept)) & 0xffffu;
        if (end - q < 16) others &= (1u << (end - q)) - 1;
        for (; others; others &= others - 1)
            if (changed(q + __builtin_ctz(others))) return false;
    }
#else
    (void)readable;
#endif
    for (; q < end; ++q) {
        const unsigned char ch = static_cast<unsigned char>(*q);
        if ((ch >= '0' && ch <= '9') || ch == ' ') continue;
        if (changed(q)) return false;
    }
    return true;
}

}  // namespace

int ard_clean_line(std::FILE *stream, const char **start)
{
#if defined(__GLIBC__)
    const char *p = stream->_IO_read_ptr, *e = stream->_IO_read_end;
    if (!p) return -1;
    // Empty lines (the LF of a CR LF among them) only count in SKIP.
    while (p < e && (*p == '\n' || *p == '\r')) {
        ++SKIP;
        ++p;
    }
    stream->_IO_read_ptr = const_cast<char *>(p);
    const char *end = p < e ? static_cast<const char *>(std::memchr(p, '\n', size_t(e - p))) : nullptr;
    if (!end) return -1;
    if (end > p && end[-1] == '\r') --end;   // the line ends at the CR; the LF is read as an empty line
    if (end - p > INT_MAX) return -1;
    const int n = static_cast<int>(end - p);
    if (n == 0) return -1;
    if (!clean_span(p, end, e)) return -1;
    if (n > BUFL) BUFL = n;
    stream->_IO_read_ptr = const_cast<char *>(end + 1);
    *start = p;
    return n;
#else
    (void)stream;
    (void)start;
    return -1;
#endif
}

bool ard_stream_window(std::FILE *stream, const char **start, const char **end)
{
#if defined(__GLIBC__)
    if (!stream->_IO_read_ptr) return false;
    *start = stream->_IO_read_ptr;
    *end = stream->_IO_read_end;
    return true;
#else
    (void)stream;
    (void)start;
    (void)end;
    return false;
#endif
}

void ard_stream_advance(std::FILE *stream, const char *p)
{
#if defined(__GLIBC__)
    stream->_IO_read_ptr = const_cast<char *>(p);
#else
    (void)stream;
    (void)p;
#endif
}

void Plot_filterline(std::FILE *stream, LexLine &line, int *status, int *firstLine, int *newCurve,
                     int *breakFlag, int *atEnd, int *position, const char *source)
{
    ard_filterline(stream, line, status, firstLine, newCurve, breakFlag, atEnd, position, source);
}

namespace {

// Shared body of the column guess; the lines come from next(line, atEnd).
template <class NextLine>
void guess_columns(NextLine next, int *columns, int *skip)
{
    int counts[10];
    int m = 0;
    int failures = 0;
    *skip = 0;
    LexLine line;

    while (m < 10) {
        int atEnd = 0;
        bool keyword = next(line, &atEnd);
        if (atEnd && line.length == 0) break;

        int count = 0;
        bool abandoned = false;
        if (!keyword) {
            const char *p = line.c_str();
            const char *end = p + line.length;
            while (p < end) {
                while (p < end && *p == ' ') ++p;
                if (p >= end) break;
                const char *tokEnd = p;
                while (tokEnd < end && *tokEnd != ' ') ++tokEnd;
                double v;
                if (scan_number(p, tokEnd, v).found()) {
                    ++count;
                } else if (++failures < 20) {
                    abandoned = true;
                    break;
                }
                p = tokEnd;
            }
        }
        if (abandoned || (count == 0 && failures < 20)) {
            if (m == 0) ++*skip;
        } else {
            counts[m++] = count;
        }
        if (atEnd) break;
    }

    if (m == 0) {
        *columns = 0;
    } else if (m == 1) {
        *columns = counts[0];
    } else {
        // The last line counted does not vote; the most frequent count wins,
        // the earliest on a tie.
        int best = counts[0];
        int bestTimes = 0;
        for (int i = 0; i < m - 1; ++i) {
            int times = 0;
            for (int j = 0; j < m - 1; ++j)
                if (counts[j] == counts[i]) ++times;
            if (times > bestTimes) {
                best = counts[i];
                bestTimes = times;
            }
        }
        *columns = best;
    }
}

}  // namespace

void filecolumnnb(const char *path, int *columns, int *skip)
{
    *columns = 0;
    *skip = 0;
    File f(Ard_open_data(path));
    // A text in UTF-16 or UTF-32 has no column to guess (its readers say why).
    if (!f || Ard_skip_byte_order_mark(f.get()) != TextStart::Text) return;
    int firstLine = 0;
    // A line longer than memory holds leaves no guess, and says so.
    try {
        guess_columns(
            [&](LexLine &line, int *atEnd) {
                int status = 1, nc = 0, br = 0, pos = 0;
                Plot_filterline(f.get(), line, &status, &firstLine, &nc, &br, atEnd, &pos, nullptr);
                return nc || br;
            },
            columns, skip);
    } catch (const std::bad_alloc &) {
        *columns = 0;
        *skip = 0;
        ard_report_memory(path);
    }
}

int Plot_jumphead(std::FILE *stream, int n)
{
    if (n <= 0) return 1;
    int seen = 0;
    for (;;) {
        int c = getc_unlocked(stream);
        if (c == EOF) return 0;
        if (c == '\n' || c == '\r') {
            if (++seen == n) return 1;
        }
    }
}

namespace {

constexpr size_t kHuge = size_t(2) << 20;

// Large row buffers ask for huge pages: filling them then costs a few page
// faults instead of one per 4 kB (and realloc keeps the advice).
void advise_huge_pages(void *p, size_t bytes)
{
#if defined(MADV_HUGEPAGE)
    if (bytes < kHuge) return;
    uintptr_t start = (reinterpret_cast<uintptr_t>(p) + kHuge - 1) & ~(kHuge - 1);
    uintptr_t end = (reinterpret_cast<uintptr_t>(p) + bytes) & ~(kHuge - 1);
    if (end > start) madvise(reinterpret_cast<void *>(start), end - start, MADV_HUGEPAGE);
#else
    (void)p;
    (void)bytes;
#endif
}

// From this size on, a new row buffer lies on huge pages: filling a
// quarter of a megabyte costs 64 page faults of 4 kB, against one huge page
// zeroed at a small fraction of their cost.
constexpr size_t kHugeRows = kHuge / 8;

// Grows a row buffer to bytes. A new buffer of kHugeRows or more starts on
// a huge-page boundary and ends on one, so that all of it can be advised
// (the end stays unbacked until rows reach it); a later growth is a realloc.
float *grow_rows(float *old, size_t bytes)
{
    if (!old && bytes >= kHugeRows) {
        const size_t whole = (bytes + kHuge - 1) / kHuge * kHuge;
        if (void *p = std::aligned_alloc(kHuge, whole)) {
            advise_huge_pages(p, whole);
            return static_cast<float *>(p);
        }
    }
    float *grown = static_cast<float *>(std::realloc(old, bytes));
    if (grown) advise_huge_pages(grown, bytes);
    return grown;
}

}  // namespace

int Plot_Alloc_Read_Space(int row, int *allocated, float **xArray, float **yArrays, int growBy, int nY)
{
    if (*allocated > row) return 1;
    if (growBy < 1) growBy = 1;
    long long want;
    if (*allocated < 0) {
        want = growBy;
    } else {
        long long step = *allocated > growBy ? *allocated : growBy;
        want = static_cast<long long>(*allocated) + step;
    }
    if (want <= row) want = static_cast<long long>(row) + growBy;
    if (want > 0x7fffffffLL) want = 0x7fffffffLL;
    if (want <= row) return 0;
    size_t bytes = static_cast<size_t>(want) * sizeof(float);

    float **arrays[ARD_MAX_COLUMNS + 1];
    int total = 0;
    arrays[total++] = xArray;
    for (int k = 0; k < nY && k < ARD_MAX_COLUMNS; ++k) arrays[total++] = &yArrays[k];
    for (int k = 0; k < total; ++k) {
        float *grown = grow_rows(*arrays[k], bytes);
        if (!grown) return 0;
        *arrays[k] = grown;
    }
    *allocated = static_cast<int>(want);
    return 1;
}

void Plot_Free_Read_Space(float **xArray, float **yArrays, int nY)
{
    std::free(*xArray);
    *xArray = nullptr;
    for (int k = 0; k < nY && k < ARD_MAX_COLUMNS; ++k) {
        std::free(yArrays[k]);
        yArrays[k] = nullptr;
    }
}

int ard_next_col(int *counter)
{
    ++*counter;
    if (*counter > 12) {
        *counter = 0;
        return 1;
    }
    return 0;
}

void ard_next_linestyle(int *counter)
{
    ++*counter;
    if (*counter % 8 == 1) ++*counter;
}

int IncrementNbp(int row)
{
    if (READSTEP > 0 && row >= 0) {
        ++ReadSTepCt;
        if (ReadSTepCt == READSTEP) {
            ReadSTepCt = 0;
            return 1;
        }
        return 0;
    }
    ReadSTepCt = 0;
    return 1;
}
