// LUT files and the LUT base: the kind test and the loader of the user's
// colour table files (USER_LUT), the 256 levels of a value-range table over
// the data in use, and the copies kept in the directory USER_LUTS.
//
// A LUT file is text, one entry a line; a line whose first character other
// than a space is '#' is a comment. Its first other line fixes the kind:
// "low high red green blue" (value range) or "level red green blue"
// (pixel). Numbers are read in the "C" locale.
#include "surface/lut.h"

#include "base/file.h"
#include "base/globals.h"
#include "base/input_file.h"
#include "base/message.h"
#include "base/numscan.h"
#include "base/output_stream.h"
#include "base/staged_file.h"
#include "draw/graph.h"
#include "model/surface_sets.h"
#include "surface/surface_view.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

UserLut USER_LUT = {0, 0, nullptr, nullptr, nullptr, nullptr, nullptr, 2, nullptr};

namespace {

// Most characters of a directory path field, its final "/" included.
constexpr size_t kDirFieldMax = 339;

// A value-range line: two reals, then three integers.
struct RangeEntry {
    float low, high;
    int red, green, blue;
};
// A pixel line: four integers.
struct PixelEntry {
    int level, red, green, blue;
};

template <typename T>
bool next_number(const char *&p, T &v)
{
    const ScanResult r = scan_number(p, v);
    if (!r.found())
        return false;
    p = r.end;
    return true;
}

bool parse_range(const char *line, RangeEntry &e)
{
    const char *p = line;
    return next_number(p, e.low) && next_number(p, e.high) && next_number(p, e.red) && next_number(p, e.green) &&
           next_number(p, e.blue);
}

bool parse_pixel(const char *line, PixelEntry &e)
{
    const char *p = line;
    return next_number(p, e.level) && next_number(p, e.red) && next_number(p, e.green) && next_number(p, e.blue);
}

// A colour value as kept: values above 255 stay as read (up to what a
// table cell holds).
uint16_t colour_value(int v) { return static_cast<uint16_t>(std::min(v, 65535)); }

bool all_blanks(const char *s)
{
    for (; *s; ++s)
        if (*s != ' ')
            return false;
    return true;
}

void free_path()
{
    std::free(USER_LUT.path);
    USER_LUT.path = nullptr;
}

std::string format_real(float v)
{
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 6);
    return std::string(buf, r.ptr);
}

// The LUT in the file format of its kind.
std::string lut_text()
{
    std::string out;
    char line[80];
    if (USER_LUT.kind == 1) {
        for (int i = 0; i < std::clamp(USER_LUT.count, 0, 256); ++i) {
            std::snprintf(line, sizeof line, " %4d %4d %4d\n", USER_LUT.red[i], USER_LUT.green[i], USER_LUT.blue[i]);
            out += format_real(USER_LUT.low[i]) + " " + format_real(USER_LUT.high[i]) + line;
        }
    } else {
        for (int i = 0; i < 256; ++i) {
            std::snprintf(line, sizeof line, "%4d %4d %4d %4d\n", i, USER_LUT.red[i], USER_LUT.green[i],
                          USER_LUT.blue[i]);
            out += line;
        }
    }
    return out;
}

// Opens the LUT base directory, making it when missing; never through a
// link. -1 when it can be neither opened nor made.
int open_lutbase(const std::string &dir)
{
    const int flags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
    int fd = ::open(dir.c_str(), flags);
    if (fd < 0 && errno == ENOENT && ::mkdir(dir.c_str(), 0755) == 0)
        fd = ::open(dir.c_str(), flags);
    return fd;
}

}  // namespace

void Plot_lutformat(int kind) { USER_LUT.kind = kind; }

int Ard_read_lut_file(std::FILE *file, char *line)
{
    if (!file || !line)
        return 0;
    while (std::fgets(line, static_cast<int>(ARD_LUT_LINE), file)) {
        // Byte-order marks that start a line (tables joined with cat).
        while (std::strncmp(line, "\xEF\xBB\xBF", 3) == 0)
            std::memmove(line, line + 3, std::strlen(line + 3) + 1);
        const char *p = line;
        while (*p == ' ')
            ++p;
        if (*p == '#')
            continue;
        // A last line of blanks without a line end is no entry.
        if (!std::strchr(line, '\n') && std::feof(file) && all_blanks(line))
            continue;
        return 1;
    }
    return 0;
}

int Ard_lut_file(const char *path, char *text, size_t size)
{
    std::string message;
    int kind = -1;
    // The refusal goes into the text when there is one, else it is printed.
    File f = text && size ? Ard_open_regular(path) : Ard_open_input(path);
    TextStart start = TextStart::Text;
    if (!f) {
        message = Ard_cannot_open_text(path, errno);
    } else if ((start = Ard_skip_byte_order_mark(f.get())) != TextStart::Text) {
        message = Ard_wide_text_refusal(path, start);
    } else {
        char line[ARD_LUT_LINE];
        RangeEntry r{};
        PixelEntry px{};
        if (Ard_read_lut_file(f.get(), line)) {
            if (parse_range(line, r))
                kind = 1;
            else if (parse_pixel(line, px))
                kind = 0;
        }
        if (kind < 0)
            message = std::string(path) + " is not a LUT file!";
    }
    if (!text || size == 0)
        return kind;
    if (kind < 0) {
        std::snprintf(text, size, "%s", message.c_str());
        return kind;
    }
    std::rewind(f.get());
    (void)Ard_skip_byte_order_mark(f.get());   // text, as found above
    const size_t n = std::fread(text, 1, size - 1, f.get());
    text[n] = '\0';
    return kind;
}

void Ard_lut_select(const char *path, int kind)
{
    free_path();
    if (path) {
        const size_t n = std::strlen(path) + 1;
        USER_LUT.path = static_cast<char *>(std::malloc(n));
        if (USER_LUT.path)
            std::memcpy(USER_LUT.path, path, n);
    }
    USER_LUT.id = -1;
    USER_LUT.kind = kind;
}

int Ard_lutbaseApply()
{
    USER_LUT.count = 0;
    if (!USER_LUT.path)
        return 0;
    File f = Ard_open_input(USER_LUT.path);
    if (!f) {
        if (errno != EINVAL)
            Plot_message(*USER_LUT.path ? Ard_cannot_open_text(USER_LUT.path, errno).c_str()
                                        : "Unable to open file LUT file!");
        return 0;
    }
    if (const TextStart start = Ard_skip_byte_order_mark(f.get()); start != TextStart::Text) {
        Plot_message(Ard_wide_text_refusal(USER_LUT.path, start).c_str());
        return 0;
    }
    if (!USER_LUT.red) {
        USER_LUT.red = new uint16_t[256];
        USER_LUT.green = new uint16_t[256];
        USER_LUT.blue = new uint16_t[256];
        USER_LUT.low = new float[256];
        USER_LUT.high = new float[256];
    }
    std::fill(USER_LUT.red, USER_LUT.red + 256, 0);
    std::fill(USER_LUT.green, USER_LUT.green + 256, 0);
    std::fill(USER_LUT.blue, USER_LUT.blue + 256, 0);
    std::fill(USER_LUT.low, USER_LUT.low + 256, 0.0f);
    std::fill(USER_LUT.high, USER_LUT.high + 256, 0.0f);

    int count = 0;
    char line[ARD_LUT_LINE];
    for (int n = 0; n < 256 && Ard_read_lut_file(f.get(), line); ++n) {
        if (USER_LUT.kind == 1) {
            RangeEntry e{};
            // Bounds beyond the float range would make the levels
            // meaningless: such a line is skipped like a malformed one.
            if (!parse_range(line, e) || e.red < 0 || e.green < 0 || e.blue < 0 || !std::isfinite(e.low) ||
                !std::isfinite(e.high))
                continue;
            USER_LUT.low[count] = e.low;
            USER_LUT.high[count] = e.high;
            USER_LUT.red[count] = colour_value(e.red);
            USER_LUT.green[count] = colour_value(e.green);
            USER_LUT.blue[count] = colour_value(e.blue);
            ++count;
        } else {
            PixelEntry e{};
            if (!parse_pixel(line, e) || e.level < 0 || e.level > 255 || e.red < 0 || e.green < 0 || e.blue < 0)
                continue;
            USER_LUT.red[e.level] = colour_value(e.red);
            USER_LUT.green[e.level] = colour_value(e.green);
            USER_LUT.blue[e.level] = colour_value(e.blue);
            ++count;
        }
    }
    USER_LUT.count = count;
    f.reset();
    if (count == 0) {
        Plot_message("Wrong lut file (Pixel,Red,Green,Blue)");
        return 0;
    }
    if (USER_LUT.kind == 1)
        Plot_surface_rebuilt_lut(0, 0);
    else
        load_lut_on_window_sht(-1, USER_LUT.red, USER_LUT.green, USER_LUT.blue);
    return 1;
}

void Plot_surface_rebuilt_lut(double min, double max)
{
    if (USER_LUT.id != -1 || USER_LUT.kind != 1 || !USER_LUT.red || USER_LUT.count <= 0)
        return;
    const int count = std::min(USER_LUT.count, 256);
    float lo = static_cast<float>(min), hi = static_cast<float>(max);
    if (lo == hi) {
        const int s = get_setpointer(windownum);
        if (s >= 0 && s < ARD_MAXSETS && Tria[s].in_use) {
            lo = Tria[s].zmin;
            hi = Tria[s].zmax;
        }
    }
    if (lo == hi && Ard_valid_window(windownum)) {
        lo = GRAPH[windownum].mapping.zmin;
        hi = GRAPH[windownum].mapping.zmax;
    }
    if (lo == hi) {
        lo = std::numeric_limits<float>::max();
        hi = std::numeric_limits<float>::lowest();
        for (int e = 0; e < count; ++e) {
            lo = std::min({lo, USER_LUT.low[e], USER_LUT.high[e]});
            hi = std::max({hi, USER_LUT.low[e], USER_LUT.high[e]});
        }
    }

    uint16_t red[256], green[256], blue[256];
    const float step = (hi - lo) / 255.0f;
    int entry = 0;
    bool varies = false;
    for (int i = 0; i < 256; ++i) {
        const float v = static_cast<float>(i) * step + lo;
        for (int e = 0; e < count; ++e)
            if (USER_LUT.low[e] <= v && v <= USER_LUT.high[e]) {
                entry = e;
                break;
            }
        red[i] = USER_LUT.red[entry];
        green[i] = USER_LUT.green[entry];
        blue[i] = USER_LUT.blue[entry];
        varies = varies || red[i] != red[0] || green[i] != green[0] || blue[i] != blue[0];
    }
    if (!varies) {
        Plot_message("User lut does'nt match data!! (Set Grey scale)");
        for (int i = 0; i < 256; ++i)
            red[i] = green[i] = blue[i] = static_cast<uint16_t>(i);
    }
    set_mapping_strech(windownum, lo, hi, 0, 255);
    surfacestretch_print();
    load_lut_on_window_sht(-1, red, green, blue);
}

std::string Ard_lutbase_dir(const char *userdir)
{
    std::string dir = userdir ? userdir : "";
    while (dir.size() > 1 && dir.back() == '/')
        dir.pop_back();
    dir += "/USER_LUTS";
    // A path the 340-byte path fields cannot hold is no directory.
    if (dir.size() + 1 > kDirFieldMax)
        return "";
    return dir;
}

std::string Ard_lutbase_name(const char *name)
{
    std::string n = name ? name : "";
    const size_t slash = n.find_last_of('/');
    if (slash != std::string::npos)
        n.erase(0, slash + 1);
    if (n.size() > ARD_LUT_NAME_MAX)
        n.resize(ARD_LUT_NAME_MAX);
    if (n.empty() || n == "." || n == "..")
        n = "lut_1";
    return n;
}

std::string Ard_readlutsave(const char *userdir, const char *name, int overwrite)
{
    if (!USER_LUT.red)
        return "";
    const std::string dir = Ard_lutbase_dir(userdir);
    const int dfd = dir.empty() ? -1 : open_lutbase(dir);
    if (dfd < 0) {
        const int err = dir.empty() ? ENAMETOOLONG : errno;
        const std::string shown = dir.empty() ? std::string(userdir ? userdir : "") + "/USER_LUTS" : dir;
        Plot_message(("Can't create or open: " + Ard_visible(shown) + ": " + Ard_error_text(err)).c_str());
        return "";
    }
    // The base is no link (open_lutbase); the LUT goes first into a fresh
    // file there, which takes its name once complete: a name already taken
    // (a file, a link, a FIFO) is passed over for the next free one, or
    // replaced as a whole when overwriting, never opened or written
    // through, so nothing waits on a FIFO and a failed save leaves the base
    // as it was.
    const std::string base = Ard_lutbase_name(name);
    const std::string stem = dir + "/" + base;
    const mode_t mask = umask(0);
    umask(mask);
    mode_t mode = 0644 & ~mask;
    struct stat st;
    if (overwrite && fstatat(dfd, base.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
        mode = st.st_mode & 07777;
    ::close(dfd);
    const std::string text = lut_text();
    StagedFile fresh(stem);
    if (!fresh.made()) {
        Plot_message(("Can't save the LUT as " + Ard_visible(stem) + ": " + Ard_error_text(errno)).c_str());
        return "";
    }
    if (fchmod(fresh.fd(), mode) != 0 || !Ard_write_whole(fresh.fd(), text.data(), text.size()) ||
        fsync(fresh.fd()) != 0 || !fresh.close()) {
        Plot_message(("Error writing the LUT file " + Ard_visible(stem) + ": " + Ard_error_text(errno) +
                      ": the LUT was not saved")
                         .c_str());
        return "";
    }
    std::string chosen = stem;
    bool saved = fresh.publish(chosen, overwrite != 0);
    for (int k = 0; !saved && errno == EEXIST && k <= 98; ++k) {
        char suffix[4];
        std::snprintf(suffix, sizeof suffix, "%2.2d", k);
        chosen = stem + suffix;
        saved = fresh.publish(chosen, false);
    }
    if (!saved) {
        if (errno == EEXIST)
            Plot_message(("The LUT base already holds " + Ard_visible(base) + " and " + Ard_visible(base) +
                          "00 to " + Ard_visible(base) + "98: the LUT was not saved")
                             .c_str());
        else
            Plot_message(("Can't save the LUT as " + Ard_visible(chosen) + ": " + Ard_error_text(errno)).c_str());
        return "";
    }
    return chosen;
}

int Ard_lutbase_import(const char *userdir, const char *path, const char *name)
{
    char text[ARD_LUT_TEXT];
    const int kind = Ard_lut_file(path, text, sizeof text);
    if (kind < 0) {
        Plot_message(text);
        return -1;
    }
    Ard_lut_select(path, kind);
    Ard_lutbaseApply();
    Ard_readlutsave(userdir, name, 0);
    return USER_LUT.count;
}
