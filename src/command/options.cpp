// The option-word and keyword-flag tables of the command language, the
// colour words, and their scanners (get_val, get_str, Ftr_anallineoptions,
// Ftr_file_type).
#include "command/options.h"

#include "base/numscan.h"
#include "command/lexer.h"

#include <cctype>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>
#include <utility>
#include <vector>

// Turns the argument text of a command into numbers and flags held in process-wide tables, and
// keeps a record of which words the decoder really used. A scan fills the tables first, then the
// decoder reads them back by name; values the scan does not touch carry over from earlier
// commands. Filling the tables in the blanket scan notes no numeric word as read; looking a value
// up does. The record is opened before a decoder runs and closed after it, and its words are then
// compared with the option words of the line.
OptionWord WORDS[80] = {
    {"curve=", 0, 0}, {"width=", 0, 0}, {"height=", 0, 0}, {"titleheight=", 0, 0},
    {"labelheight=", 0, 0}, {"labelstep=", 0, 0}, {"linewidth=", 0, 0}, {"thickness=", 0, 0},
    {"XCenter=", 0, 0}, {"YCenter=", 0, 0}, {"XStart=", 0, 0}, {"XEnd=", 0, 0},
    {"YStart=", 0, 0}, {"YEnd=", 0, 0}, {"firstlevel=", 0, 0}, {"lastlevel=", 0, 0},
    {"min=", 0, 0}, {"max=", 0, 0}, {"xmin=", 0, 0}, {"xmax=", 0, 0},
    {"ymin=", 0, 0}, {"ymax=", 0, 0}, {"NewMin=", 0, 0}, {"NewMax=", 0, 0},
    {"zmin=", 0, 0}, {"zmax=", 0, 0}, {"Cutmin=", 0, 0}, {"Cutmax=", 0, 0},
    {"ncolumns=", 0, 0}, {"nlines=", 0, 0}, {"xcolumn=", 0, 0}, {"ycolumn=", 0, 0},
    {"zcolumn=", 0, 0}, {"errorcolumn=", 0, 0}, {"LinesToSkip=", 0, 0}, {"MissingValue=", 0, 0},
    {"UndefValue=", 0, 0}, {"step=", 0, 0}, {"xstep=", 0, 0}, {"ystep=", 0, 0},
    {"DistanceFactor=", 0, 0}, {"IdealDistance=", 0, 0}, {"XYRatio=", 0, 0}, {"Delta=", 0, 0},
    {"angle=", 0, 0}, {"RadiusMax=", 0, 0}, {"LabelPosition=", 0, 0}, {"reference=", 0, 0},
    {"xsamplingfactor=", 0, 0}, {"ysamplingfactor=", 0, 0}, {"Npoints=", 0, 0}, {"order=", 0, 0},
    {"Xsampling=", 0, 0}, {"Ysampling=", 0, 0}, {"xscale=", 0, 0}, {"yscale=", 0, 0},
    {"copies=", 0, 0}, {"size=", 0, 0}, {"value=", 0, 0}, {"classsize=", 0, 0},
    {"lutnumber=", 0, 0}, {"type=", 0, 0}, {"DeltaTheta=", 0, 0}, {"DeltaRadius=", 0, 0},
    {"DeltaPhi=", 0, 0}, {"WindowSize=", 0, 0}, {"error=", 0, 0}, {"Up/Down=", 0, 0},
    {"Right/Left=", 0, 0}, {"GroundLevel=", 0, 0}, {"Stretch=", 0, 0}, {"Shift=", 0, 0},
    {"GridSize=", 0, 0}, {"RhoColumn=", 0, 0}, {"ThetaColumn=", 0, 0}, {"LengthFactor=", 0, 0},
    {"ArrowFactor=", 0, 0}, {"ReadStep=", 0, 0}, {nullptr, 0, 0}, {nullptr, 0, 0},
};

// The row order has to match FlagIndex, because the keyword scan reaches rows by position.
// Get_Flag takes the first row that begins with the name it is given, so order also decides
// shortened names: "FILE" means FILETYPE.
OptionFlag FLAGS[kOptionFlagCount] = {
    {"LABEL", 1},     {"FILETYPE", 0},  {"FILESIGN", 0},
    {"FILEMODE", 0},  {"ROTETA", 0},    {"AXISTYPE", 0},
    {"POSIT", 0},     {"COLOR", 3},     {"LINE", 0},
    {"SYMB", 0},      {"BOLD", 0},      {"SIDE", 0},
    {"NEARPIXEL", 0}, {"CLOCKWISE", 0}, {"GRID", 0},
    {"DEPEND", 0},    {"BACK", 0},      {"FORE", 0},
    {"FUNC", 0},      {"HISTOTYPE", 0}, {"HISTOMODE", 0},
    {"HISTOUNIT", 0}, {"SCALEMODE", 0}, {"SMOOTH", 0},
    {"FIT_RESULT_AS_ANNOTATION", 0},    {"SHOW", 1},
    {"SQUARE", 0},    {"NOTICK", 0},
};

// Codes are not row positions (they jump from 12 to 16, then to 99), so a word's code has to be
// looked up. The COLOR flag's starting and reset value, 3, is BLACK.
const StyleWord kColorWords[] = {
    {"RED", 0},     {"BLUE", 1},    {"MAGENTA", 2},    {"BLACK", 3},  {"GREEN", 4},
    {"FOREST", 5},  {"SIENNA", 6},  {"YELLOW", 7},     {"CORAL", 8},  {"VIOLET", 9},
    {"PLUM", 10},   {"CYAN", 11},   {"TURQUOISE", 12}, {"WHITE", 16}, {"TRANSP", 17},
    {"UNDEF", 99},  {nullptr, -1},
};

char nametype[23] = "                      ";

namespace {

// Positions of the flags in FLAGS.
enum FlagIndex {
    F_LABEL, F_FILETYPE, F_FILESIGN, F_FILEMODE, F_ROTETA, F_AXISTYPE, F_POSIT,
    F_COLOR, F_LINE, F_SYMB, F_BOLD, F_SIDE, F_NEARPIXEL, F_CLOCKWISE, F_GRID,
    F_DEPEND, F_BACK, F_FORE, F_FUNC, F_HISTOTYPE, F_HISTOMODE, F_HISTOUNIT,
    F_SCALEMODE, F_SMOOTH, F_FIT_RESULT, F_SHOW, F_SQUARE, F_NOTICK,
    F_NONE = -1,
};

OptionWord *find_word_exact(const char *name)
{
    for (int i = 0; i < kOptionWordCount; ++i)
        if (strcasecmp(WORDS[i].name, name) == 0)
            return &WORDS[i];
    return nullptr;
}

// Reads accept a shortened name and take the first row that fits, case ignored, whereas writes
// need the full name with its "=". "xst" gives XStart=, which stands before xstep=.
OptionWord *find_word_prefix(const char *name)
{
    size_t n = std::strlen(name);
    for (int i = 0; i < kOptionWordCount; ++i)
        if (strncasecmp(WORDS[i].name, name, n) == 0)
            return &WORDS[i];
    return nullptr;
}

OptionFlag *find_flag_exact(const char *name)
{
    for (auto &f : FLAGS)
        if (strcasecmp(f.name, name) == 0)
            return &f;
    return nullptr;
}

// One bare keyword of Ftr_file_type and the flags it sets.
struct KeywordTest {
    // A blank at the end of a keyword is part of what must match: "X " does not match the start of
    // "XMIN".
    const char *word;
    int flag1;
    int value1;
    int flag2 = F_NONE;
    int value2 = 0;
    const char *type_name = nullptr;  // written into nametype
};

// In the order of testing; the colour words are tested where the marker row
// with a null word stands.
const KeywordTest kKeywordTests[] = {
    {"LABELON", F_LABEL, 1},
    {"LABELOFF", F_LABEL, 0},
    {"NOLABEL", F_LABEL, 0},
    {"8BITSIGNED", F_FILETYPE, 2, F_FILESIGN, 1, "8BITSIGNED"},
    {"8BIT", F_FILETYPE, 2, F_FILESIGN, 0, "8BIT"},
    {"16BITSIGNED", F_FILETYPE, 3, F_FILESIGN, 1, "16BITSIGNED"},
    {"16BIT ", F_FILETYPE, 3, F_FILESIGN, 0, "16BIT"},
    {"INTEGER", F_FILETYPE, 4, F_FILESIGN, 0, "INTEGER"},
    {"FLOAT", F_FILETYPE, 5, F_FILESIGN, 0, "FLOAT"},
    {"TIFFGIF", F_FILETYPE, 6, F_FILESIGN, 0, "TIFFGIF"},
    {"LINEPLOT", F_FILEMODE, 0},   // the default style, as the read dialog records it
    {"SCATTERPLOT", F_FILEMODE, 1},
    {"ERRORBARSX", F_FILEMODE, 2},
    {"ERRORBARSY", F_FILEMODE, 3},
    {"STEPPLOT", F_FILEMODE, 4},
    {"ROTETA", F_ROTETA, 1},
    {"RHOTHETA", F_ROTETA, 1},
    {"POLAR", F_ROTETA, 1},
    {"CARTESIAN", F_ROTETA, 0},
    {"LINEAR", F_AXISTYPE, 0},
    {"LOGAR", F_AXISTYPE, 1},
    {"TIME", F_AXISTYPE, 3},
    {"DEG", F_AXISTYPE, 4},
    {"FORMULA", F_AXISTYPE, 2},
    {"USERFORMULA", F_AXISTYPE, 2},
    {nullptr, F_COLOR, 0},
    {"SOLID", F_LINE, 0},
    {"NOLINE", F_LINE, 1},
    {"MICRODASH", F_LINE, 2},
    {"SMALLDASH", F_LINE, 3},
    {"LONGDASH", F_LINE, 5},
    {"DASHDOT", F_LINE, 6},
    {"DASH", F_LINE, 4},
    {"LINEDOT", F_LINE, 7},
    {"NOMARK", F_SYMB, 0},
    {"BIGDOT", F_SYMB, 1},
    {"SMALLDOT", F_SYMB, 2},
    {"CROSS", F_SYMB, 3},
    {"X ", F_SYMB, 4},
    {"SQUARE", F_SYMB, 5},
    {"DIAMOND", F_SYMB, 6},
    {"TRIANGLEUP", F_SYMB, 7},
    {"TRIANGLEDOWN", F_SYMB, 8},
    {"CIRCLE", F_SYMB, 9},
    {"FSQUARE", F_SYMB, 10},
    {"FDIAMOND", F_SYMB, 11},
    {"FTRIANGLEUP", F_SYMB, 12},
    {"FTRIANGLEDOWN", F_SYMB, 13},
    {"FCIRCLE", F_SYMB, 14},
    {"BOLD", F_BOLD, 1},
    {"STAND", F_BOLD, 0},
    {"PLAIN", F_BOLD, 0},
    {"LEFTSIDERIGHT", F_SIDE, 1},
    {"RIGHT", F_POSIT, 1, F_SIDE, 0},
    {"TOP", F_POSIT, 2},
    {"LEFT", F_POSIT, 3, F_SIDE, 1},
    {"BOTTOM", F_POSIT, 4},
    {"FREE", F_POSIT, 5},
    {"UPRIGHT", F_SIDE, 1},
    {"UPLEFT", F_SIDE, 1},
    {"DOWNRIGHT", F_SIDE, 0},
    {"NEAR", F_NEARPIXEL, 1},
    {"STEPS", F_HISTOTYPE, 1},
    {"BARSWITHGAP", F_HISTOTYPE, 3},
    {"BARS", F_HISTOTYPE, 2},
    {"LIGHTGRID", F_GRID, 1},
    {"AXISFORMULA", F_DEPEND, 1},
};

// Yes/no options: option word, flag.
const char *const kYesNo[][2] = {
    {"NEARESTPIXELINTERPOLATION", "NEARPIXEL"},
    {"INTERPOLATION", "NEARPIXEL"},
    {"LABEL", "LABEL"},
    {"TICK", "NOTICK"},
    {"CLOCKWISE", "CLOCKWISE"},
    {"UPPERVIEW", "SIDE"},
    {"SMOOTH", "SMOOTH"},
    {"PERCENT", "HISTOUNIT"},
    {"SHOW", "SHOW"},
    {"SQUAREFRAME", "SQUARE"},
};

// The record of Ftr_reads_begin, and the bare words of the last flag scan
// with the flag each set: reading the flag notes the words.
struct ReadRecord {
    bool on = false;
    bool failed = false;   // the decoder ended early on its own failure
    std::vector<std::string> words;
    std::vector<std::pair<int, std::string>> flag_words;
};
// There is one record for the whole process, so runs cannot nest: a second Ftr_reads_begin
// discards the words of the first.
ReadRecord reads;

void note_flag_word(int flag, const char *word)
{
    if (!reads.on)
        return;
    // The matching blank of keywords such as "16BIT " is cut off, so that the record holds the
    // bare word.
    std::string w = word;
    while (!w.empty() && w.back() == ' ')
        w.pop_back();
    reads.flag_words.emplace_back(flag, std::move(w));
}

// A word read under two names: the scan copies the first into the second.
const char *const kSynonyms[][2] = {{"UndefValue=", "MissingValue="}, {"Thickness=", "LineWidth="}};

int get_val_noting(const char *text, const char *word, float *out, bool note);

void set_type_name(const char *name)
{
    // The copy below is not bounded, so a name may have at most 22 characters; the longest in the
    // keyword table has 11.
    std::memset(nametype, ' ', sizeof nametype - 1);
    nametype[sizeof nametype - 1] = '\0';
    if (name) {
        size_t n = std::strlen(name);
        std::memcpy(nametype, name, n);
        nametype[n] = '\0';
    }
}

}  // namespace

void Set_Word(const char *name, double value)
{
    if (OptionWord *w = find_word_exact(name))
        w->value = static_cast<float>(value);
    else
        std::printf("Set_Word Unknown word: %s\n", name);
}

void Set_Word2(const char *name)
{
    if (OptionWord *w = find_word_exact(name))
        w->percent = 1;
    else
        std::printf("Set_Word2 Unknown word: %s\n", name);
}

void Unset_Word2(const char *name)
{
    if (OptionWord *w = find_word_exact(name))
        w->percent = 0;
    else
        std::printf("Set_Word2 Unknown word: %s\n", name);
}

float Get_Word(const char *name)
{
    Ftr_note_read(name);
    if (OptionWord *w = find_word_prefix(name))
        return w->value;
    std::printf("Get_Word Unknown word: %s\n", name);
    return 0;
}

int Get_Word2(const char *name)
{
    Ftr_note_read(name);
    if (OptionWord *w = find_word_prefix(name))
        return w->percent;
    std::printf("Get_Word Unknown word: %s\n", name);
    return 0;
}

void Set_Flag(const char *name, int value)
{
    if (OptionFlag *f = find_flag_exact(name))
        f->value = value;
    else
        std::printf("Set_flag Unknown word: %s\n", name);
}

int Get_Flag(const char *name)
{
    size_t n = std::strlen(name);
    for (auto &f : FLAGS)
        if (strncasecmp(f.name, name, n) == 0) {
            // A keyword set by the scan counts as read only when its flag is asked for: after a
            // line with RED, reading COLOR notes "RED". The notes go to reads.words, not to the
            // list being walked.
            if (reads.on)
                for (const auto &[flag, word] : reads.flag_words)
                    if (flag == &f - FLAGS)
                        Ftr_note_read(word.c_str());
            return f.value;
        }
    std::printf("Get_Flag Unknown word: %s\n", name);
    return 0;
}

int Ftr_find_pourcent(const char *text)
{
    while (*text && ((*text >= '+' && *text <= '9') || *text == ' '))
        ++text;
    return *text == '%';
}

bool Ftr_checked_int(double v, int lo, int hi, int *out)
{
    if (!std::isfinite(v))
        return false;
    // Clamping comes before the cast, since converting a double outside the int range is
    // undefined. With limits 0 and 999, 2.9 gives 2, -5 gives 0 and 1e12 gives 999.
    v = std::trunc(v);
    *out = v <= lo ? lo : v >= hi ? hi : static_cast<int>(v);
    return true;
}

bool Ftr_checked_real(double v, double lo, double hi, float *out)
{
    if (!std::isfinite(v))
        return false;
    *out = static_cast<float>(v < lo ? lo : v > hi ? hi : v);
    return true;
}

int get_val(const char *text, const char *word, float *out) { return get_val_noting(text, word, out, true); }

namespace {

int get_val_noting(const char *text, const char *word, float *out, bool note)
{
    if (!text || !word)
        return 0;
    size_t len = std::strlen(text), wlen = std::strlen(word);
    // Without the length test the unsigned len - wlen below would wrap around, and an empty word
    // would match at the first place tried.
    if (wlen == 0 || len < wlen)
        return 0;
    for (size_t i = 0; i <= len - wlen; ++i) {
        if (text[i] == '"') {
            // Skip the quoted text: up to the next quote not preceded by a backslash.
            size_t j = i + 1;
            // A backslash before a quote keeps the quoted text open here. When no closing quote
            // follows, the search gives up, as the rest of the line counts as quoted.
            while (j < len && !(text[j] == '"' && text[j - 1] != '\\'))
                ++j;
            if (j >= len)
                return 0;
            i = j;
            continue;
        }
        // The first occurrence wins, even inside a longer word: in "xmin=5 min=2", the word "min="
        // reads 5.
        if (strncasecmp(text + i, word, wlen) != 0)
            continue;
        const char *p = text + i + wlen;
        // A plus sign is not a number start and is skipped, so "Width=+5" is read from the 5.
        while (*p && !((*p >= '0' && *p <= '9') || *p == '-' || *p == '.'))
            ++p;
        if (!*p)
            return 0;
        float v = 0;
        // When no number can be read, WORDS and *out keep their old contents, but the word still
        // counts as found and the result is 1.
        if (scan_number(p, v).found()) {
            // "Width=50%" stores 0.5 with the percent mark set. A plain number clears the mark,
            // which would otherwise remain from an earlier command.
            if (Ftr_find_pourcent(p)) {
                v /= 100.0f;
                Set_Word2(word);
            } else {
                Unset_Word2(word);
            }
            Set_Word(word, v);
            if (out)
                *out = v;
        }
        if (note)
            Ftr_note_read(word);
        return 1;
    }
    return 0;
}

}  // namespace

int Ftr_anallineoptions(const char *text)
{
    int found = 0;
    // Each row is searched on its own, so one option can fill several rows: "xmin=3" sets both
    // min= and xmin= to 3. Passing false for note leaves it to Get_Word to record what the decoder
    // uses.
    for (int i = 0; i < kOptionWordCount; ++i)
        if (get_val_noting(text, WORDS[i].name, nullptr, false))
            found = 1;
    // The synonyms copy whatever their word holds (a word found without a
    // number keeps its old value).
    if (get_val_noting(text, "MissingValue=", nullptr, false))
        Set_Word("UndefValue=", find_word_exact("MissingValue=")->value);
    if (get_val_noting(text, "LineWidth=", nullptr, false))
        Set_Word("Thickness=", find_word_exact("LineWidth=")->value);
    Ftr_file_type(text);
    return found;
}

int Ard_strncasecmp(const char **pos, const char *word)
{
    size_t n = std::strlen(word);
    if (strncasecmp(*pos, word, n) != 0)
        return 1;
    *pos += n;
    return 0;
}

void Ftr_file_type(const char *text)
{
    // Flags missing from this list, such as ROTETA, SMOOTH and NOTICK, keep their value from one
    // command to the next. For the listed ones, a default that a decoder sets before the scan is
    // lost.
    static const int kReset[][2] = {
        {F_SQUARE, 0}, {F_SHOW, 1}, {F_LABEL, 1}, {F_FILETYPE, 0}, {F_FILESIGN, 0},
        {F_FILEMODE, 0}, {F_AXISTYPE, 0}, {F_POSIT, 0}, {F_COLOR, 3}, {F_LINE, 0},
        {F_SYMB, 0}, {F_BOLD, 0}, {F_SIDE, 0}, {F_NEARPIXEL, 0}, {F_CLOCKWISE, 0},
        {F_HISTOTYPE, 0}, {F_GRID, 0}, {F_DEPEND, 0}, {F_HISTOUNIT, 0},
    };
    for (auto &r : kReset)
        FLAGS[r[0]].value = r[1];
    set_type_name(nullptr);
    // Words of the previous scan are dropped, or reading a flag would note a keyword that is not
    // on this line.
    reads.flag_words.clear();

    std::string copy = Ftr_filter_text(text);
    const char *const end = copy.c_str() + copy.size();
    const char *pos = copy.c_str();
    // The test has to be "<": a keyword that ends the text leaves pos at end, and the step after
    // the rows then moves it one beyond.
    while (pos < end) {
        // The rows go on after a match, from the new position, so a longer keyword must stand
        // before its own beginning: DASHDOT before DASH, 8BITSIGNED before 8BIT. In "BLUE DASH",
        // BLUE sets COLOR to 1 and moves pos to 4, the step below passes the blank, and DASH then
        // sets LINE to 4. When several keywords set one flag, the last on the line wins.
        for (const KeywordTest &t : kKeywordTests) {
            if (!t.word) {
                for (const StyleWord *c = kColorWords; c->word; ++c)
                    if (Ard_strncasecmp(&pos, c->word) == 0) {
                        FLAGS[F_COLOR].value = c->code;
                        note_flag_word(F_COLOR, c->word);
                    }
                continue;
            }
            if (Ard_strncasecmp(&pos, t.word) != 0)
                continue;
            // A keyword with two flags is noted under both, so reading either one counts it as
            // used.
            note_flag_word(t.flag1, t.word);
            if (t.flag2 != F_NONE)
                note_flag_word(t.flag2, t.word);
            FLAGS[t.flag1].value = t.value1;
            if (t.flag2 != F_NONE)
                FLAGS[t.flag2].value = t.value2;
            if (t.type_name)
                set_type_name(t.type_name);
        }
        ++pos;
    }
    // Yes/no options are applied after the keywords and so decide a flag that both set.
    for (auto &yn : kYesNo)
        Ard_get_yesno(copy.c_str(), yn[0], yn[1]);
}

void Ard_get_yesno(const char *text, const char *option, const char *flag)
{
    std::string word;
    if (!get_str(text, option, word))
        return;
    if (OptionFlag *f = find_flag_exact(flag))
        note_flag_word(static_cast<int>(f - FLAGS), option);
    // Only the first two letters are compared, so "None" also gives 0. A word that starts with
    // neither NO nor YES leaves the flag as the keywords or the reset left it.
    if (strncasecmp(word.c_str(), "NO", 2) == 0)
        Set_Flag(flag, 0);
    else if (strncasecmp(word.c_str(), "YES", 3) == 0)
        Set_Flag(flag, 1);
}

const char *Ftr_find_unquoted(const char *p, const char *option, size_t n)
{
    for (; *p; ++p) {
        // p is left on the closing quote and the loop's step moves past it. Unlike in
        // get_val_noting, a backslash does not keep the quoted text open.
        if (*p == '"') {
            p = std::strchr(p + 1, '"');
            if (!p)
                return nullptr;
            continue;
        }
        if (strncasecmp(p, option, n) == 0)
            return p;
    }
    return nullptr;
}

int get_str(const char *text, const char *option, std::string &word)
{
    word.clear();
    if (!text || !option)
        return 0;
    const size_t n = std::strlen(option);
    const char *p = Ftr_find_unquoted(text, option, n);
    if (!p)
        return 0;
    const char *q = p + n;
    // Everything before the first letter is skipped, digits and quotes included, and only a blank
    // ends the word: "Color= 2Red, x" gives "Red,". The cast is needed because isalpha is
    // undefined for negative values.
    while (*q && !std::isalpha(static_cast<unsigned char>(*q)))
        ++q;
    if (!*q)
        return 0;
    const char *e = q;
    while (*e && *e != ' ')
        ++e;
    word.assign(q, e);
    Ftr_note_read(option);
    return 1;
}

void Ftr_reads_begin()
{
    reads.on = true;
    reads.failed = false;
    reads.words.clear();
    reads.flag_words.clear();
}

std::vector<std::string> Ftr_reads_end()
{
    // The failure mark is left alone, so Ftr_reads_failed can still be asked after the record is
    // closed, until the next Ftr_reads_begin.
    reads.on = false;
    reads.flag_words.clear();
    return std::move(reads.words);
}

void Ftr_note_read(const char *word)
{
    if (!reads.on || !word)
        return;
    reads.words.emplace_back(word);
    // The scan copies MissingValue= into UndefValue=, so a decoder that reads only the latter has
    // also used the former; noting both keeps it from being reported as ignored. The comparison is
    // on the full word, so a shortened name adds no synonym.
    for (const auto &s : kSynonyms)
        if (strcasecmp(word, s[0]) == 0)
            reads.words.emplace_back(s[1]);
}

void Ftr_command_failed()
{
    if (reads.on)
        reads.failed = true;
}

void Ftr_command_error(const char *format, ...)
{
    va_list ap;
    va_start(ap, format);
    std::vprintf(format, ap);
    va_end(ap);
    Ftr_command_failed();
}

bool Ftr_reads_failed() { return reads.failed; }

bool Ftr_option_read(const std::string &option, const std::vector<std::string> &reads_of_line)
{
    // The test runs one way: a read of "min=" covers "Xmin=", but a read of "xmin=" does not cover
    // "Min=". Empty words are passed over because they would match any option.
    for (const std::string &w : reads_of_line)
        if (!w.empty() && w.size() <= option.size())
            for (size_t i = 0; i + w.size() <= option.size(); ++i)
                if (strncasecmp(option.c_str() + i, w.c_str(), w.size()) == 0)
                    return true;
    return false;
}
