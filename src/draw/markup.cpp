// Markup conversion, accent table and text-size estimates (see markup.h).
#include "draw/markup.h"

#include "base/hooks.h"

#include <cstdio>
#include <cstring>
#include <memory>

// Rows 0..13: accent glyphs and the dotless i; rows 14..109: Latin-1 160..255.
const AccentEntry ACC[kAccentCount] = {
    {nullptr, "", "grave", 0200},
    {nullptr, "", "acute", 0201},
    {nullptr, "", "circumflex", 0202},
    {nullptr, "", "tilde", 0203},
    {nullptr, "", "macron", 0204},
    {nullptr, "", "breve", 0205},
    {nullptr, "", "dotaccent", 0206},
    {nullptr, "", "dieresis", 0207},
    {nullptr, "", "ring", 0210},
    {nullptr, "", "cedilla", 0211},
    {nullptr, "", "hungarumlaut", 0212},
    {nullptr, "", "ogonek", 0213},
    {nullptr, "", "caron", 0214},
    {"\\i", "i", "dotlessi", 0220},
    {nullptr, "", "space", 160},
    {nullptr, "", "exclamdown", 161},
    {nullptr, "", "cent", 162},
    {"\\pounds", "L", "sterling", 163},
    {nullptr, "", "currency", 164},
    {"\\yen", "Y", "yen", 165},
    {nullptr, "", "brokenbar", 166},
    {"\\S", "S", "section", 167},
    {nullptr, "", "dieresis", 168},
    {"\\copyright", "c", "copyright", 169},
    {nullptr, "", "ordfeminine", 170},
    {nullptr, "", "guillemotleft", 171},
    {nullptr, "", "logicalnot", 172},
    {nullptr, "", "endash", 173},
    {"\\circledR", "R", "registered", 174},
    {nullptr, "", "macron", 175},
    {nullptr, "", "degree", 176},
    {"\\pm", "+", "plusminus", 177},
    {nullptr, "", "twosuperior", 178},
    {nullptr, "", "threesuperior", 179},
    {nullptr, "", "acute", 180},
    {nullptr, "", "mu", 181},
    {"\\P", "q", "paragraph", 182},
    {nullptr, "", "periodcentered", 183},
    {nullptr, "", "cedilla", 184},
    {nullptr, "", "onesuperior", 185},
    {nullptr, "", "ordmasculine", 186},
    {nullptr, "", "guillemotright", 187},
    {nullptr, "", "onequarter", 188},
    {nullptr, "", "onehalf", 189},
    {nullptr, "", "threequarters", 190},
    {nullptr, "", "questiondown", 191},
    {"\\`A", "A", "Agrave", 192},
    {"\\'A", "A", "Aacute", 193},
    {"\\^A", "A", "Acircumflex", 194},
    {"\\~A", "A", "Atilde", 195},
    {"\\\"A", "A", "Adieresis", 196},
    {"\\AA", "A", "Aring", 197},
    {"\\AE", "AE", "AE", 198},
    {"\\cC", "C", "Ccedilla", 199},
    {"\\`E", "E", "Egrave", 200},
    {"\\'E", "E", "Eacute", 201},
    {"\\^E", "E", "Ecircumflex", 202},
    {"\\\"E", "E", "Edieresis", 203},
    {"\\`I", "I", "Igrave", 204},
    {"\\'I", "I", "Iacute", 205},
    {"\\^I", "I", "Icircumflex", 206},
    {"\\\"I", "I", "Idieresis", 207},
    {"\\Eth", "D", "Eth", 208},
    {"\\~N", "N", "Ntilde", 209},
    {"\\`O", "O", "Ograve", 210},
    {"\\'O", "O", "Oacute", 211},
    {"\\^O", "O", "Ocircumflex", 212},
    {"\\~O", "O", "Otilde", 213},
    {"\\\"O", "O", "Odieresis", 214},
    {"\\times", "x", "multiply", 215},
    {"\\O", "O", "Oslash", 216},
    {"\\`U", "U", "Ugrave", 217},
    {"\\'U", "U", "Uacute", 218},
    {"\\^U", "U", "Ucircumflex", 219},
    {"\\\"U", "U", "Udieresis", 220},
    {"\\'Y", "Y", "Yacute", 221},
    {"\\Thorn", "P", "Thorn", 222},
    {"\\ss", "B", "germandbls", 223},
    {"\\`a", "a", "agrave", 224},
    {"\\'a", "a", "aacute", 225},
    {"\\^a", "a", "acircumflex", 226},
    {"\\~a", "a", "atilde", 227},
    {"\\\"a", "a", "adieresis", 228},
    {"\\aa", "a", "aring", 229},
    {"\\ae", "ae", "ae", 230},
    {"\\cc", "c", "ccedilla", 231},
    {"\\`e", "e", "egrave", 232},
    {"\\'e", "e", "eacute", 233},
    {"\\^e", "e", "ecircumflex", 234},
    {"\\\"e", "e", "edieresis", 235},
    {"\\`i", "i", "igrave", 236},
    {"\\'i", "i", "iacute", 237},
    {"\\^i", "i", "icircumflex", 238},
    {"\\\"i", "i", "idieresis", 239},
    {"\\eth", "d", "eth", 240},
    {"\\~n", "n", "ntilde", 241},
    {"\\`o", "o", "ograve", 242},
    {"\\'o", "o", "oacute", 243},
    {"\\^o", "o", "ocircumflex", 244},
    {"\\~o", "o", "otilde", 245},
    {"\\\"o", "o", "odieresis", 246},
    {"\\div", "-", "divide", 247},
    {"\\o", "o", "oslash", 248},
    {"\\`u", "u", "ugrave", 249},
    {"\\'u", "u", "uacute", 250},
    {"\\^u", "u", "ucircumflex", 251},
    {"\\\"u", "u", "udieresis", 252},
    {"\\`y", "y", "yacute", 253},
    {"\\thorn", "p", "thorn", 254},
    {"\\\"y", "y", "ydieresis", 255},
};

// Returns the first row whose sequence begins the text, or null. No word end is required after the
// sequence, so a new sequence that starts with another row's sequence has to stand before that
// row.
const AccentEntry *accent_match(const char *text)
{
    if (text[0] != '\\') return nullptr;
    for (const AccentEntry &e : ACC) {
        // Rows without a sequence have a null here and can't be typed, so they are passed over
        // before strlen.
        if (e.seq && std::strncmp(text, e.seq, std::strlen(e.seq)) == 0) return &e;
    }
    return nullptr;
}

// Converts in one pass, writing group codes to out while adding up character weights for each
// line. The result is the widest line's weight cut to an integer, or -1 when no group code was
// written. Output can outgrow the input, since "^2" becomes three characters, so out must be sized
// with filtlen_out_size.
int filtlen(const char *text, char *out)
{
    if (!text || !*text) {
        if (out) *out = '\0';
        return 0;
    }
    // A single character is copied as it stands, even a marker or a backslash, as nothing follows
    // for it to act on. The result is 1 rather than -1, so a caller testing for a negative value
    // sees such a text as marked.
    if (!text[1]) {
        out[0] = text[0];
        out[1] = '\0';
        return 1;
    }

    // Kinds of the open groups (as far as kTrack of them); `depth` counts all.
    constexpr int kTrack = 256;
    char kinds[kTrack];
    int depth = 0;
    int scripts = 0;  // open raised or lowered groups
    bool coded = false;
    double w = 0, m = 0;
    // Nested scripts don't shrink further here: a character weighs 0.7 inside one raised group or
    // several.
    auto weight = [&] { return scripts > 0 ? 0.7 : 1.0; };
    auto open = [&](char kind) {
        if (depth < kTrack) kinds[depth] = kind;
        ++depth;
        // Symbol groups don't count as scripts, so their characters keep the weight of the
        // surrounding text.
        if (kind != kMarkSymbol) ++scripts;
        *out++ = kind;
        coded = true;
    };
    auto line_end = [&] {
        if (w > m) m = w;
        w = 0;
    };

    const char *p = text;
    while (*p) {
        const char c = *p;
        if (c == '$' || c == '^' || c == '_') {
            const char code = c == '$' ? kMarkSymbol : c == '^' ? kMarkRaise : kMarkLower;
            const char next = p[1];
            // A doubled marker stands for the character itself: "$$" gives one "$" and opens
            // nothing.
            if (next == c) {
                *out++ = c;
                w += weight();
                p += 2;
            } else if (next == '{') {
                open(code);
                p += 2;
            } else {
                // One character: code, the character, end of group. A text
                // ending here leaves the converted text ending after the code.
                *out++ = code;
                coded = true;
                // In "x^2" the x weighs 1 and the 2 weighs 0.7; the total of 1.7 is returned as 1.
                // The marked character is copied without being examined, so a backslash in this
                // place starts no escape.
                w += code == kMarkSymbol ? weight() : 0.7;
                if (!next) break;
                *out++ = next;
                *out++ = kMarkEnd;
                p += 2;
            }
        } else if (c == '}') {
            // A closing brace with no group open is ordinary text and takes width.
            if (depth > 0) {
                --depth;
                if (depth < kTrack && kinds[depth] != kMarkSymbol) --scripts;
                *out++ = kMarkEnd;
            } else {
                *out++ = '}';
                w += weight();
            }
            ++p;
        } else if (c == '\\') {
            const char next = p[1];
            if (next == '\\') {
                *out++ = '\\';
                w += weight();
                p += 2;
            } else if (next == 'n') {
                *out++ = '\n';
                line_end();
                p += 2;
            } else {
                *out++ = '\\';
                // Other backslash pairs pass through unchanged for filt_acc to resolve later, and
                // add no width: in \'e only the e is weighed. Copying the pair whole also keeps
                // the marker in \^A from being read as a raise.
                if (!next) break;
                *out++ = next;
                p += 2;
            }
        } else if (c == '\n') {
            *out++ = '\n';
            line_end();
            ++p;
        } else {
            *out++ = c;
            w += weight();
            ++p;
        }
    }
    *out = '\0';
    // The last line has no line break to close it, so it is compared with the widest here.
    line_end();
    // Line breaks and doubled markers alone don't count as coding, so a two-line plain text still
    // gives -1.
    return coded ? static_cast<int>(m) : -1;
}

// Replaces each accent sequence with its plain screen letters and copies everything else, group
// codes included. Every replacement in ACC is shorter than its sequence, so out needs no more room
// than the text and its terminator.
void filt_acc(const char *text, char *out)
{
    if (!text) {
        *out = '\0';
        return;
    }
    while (*text) {
        if (const AccentEntry *e = accent_match(text)) {
            for (const char *s = e->screen; *s;) *out++ = *s++;
            text += std::strlen(e->seq);
        } else {
            *out++ = *text++;
        }
    }
    *out = '\0';
}

// Gives the length of the text, or 0 when it is null, empty or nothing but spaces. Only the space
// character is blank: a lone tab gives 1.
int blk_chain(const char *text)
{
    if (!text) return 0;
    int n = 0;
    bool blank = true;
    for (; text[n]; ++n) {
        if (text[n] != ' ') blank = false;
    }
    return blank ? 0 : n;
}

// Removes every space, inner ones too, within the caller's buffer and returns the new length. The
// write position never passes the read position, so no unread character is overwritten.
int blk_name(char *text)
{
    if (!text) return 0;
    char *o = text;
    for (const char *p = text; *p; ++p) {
        if (*p != ' ') *o++ = *p;
    }
    *o = '\0';
    return static_cast<int>(o - text);
}

// Copies the text without its "$" characters; a null text gives an empty string. The caller
// provides room for the whole text and its terminator.
void my_strcpy(char *out, const char *text)
{
    if (text) {
        for (; *text; ++text) {
            if (*text != '$') *out++ = *text;
        }
    }
    *out = '\0';
}

// Only A to Z count as capitals. Digits, punctuation, spaces and bytes outside ASCII all fall
// among the others.
void width_count(const char *piece, int length, int *capitals, int *others)
{
    int caps = 0;
    for (int i = 0; i < length; ++i) {
        if (piece[i] >= 'A' && piece[i] <= 'Z') ++caps;
    }
    *capitals = caps;
    *others = length - caps;
}

// Finds the lowest address, not the smallest text, and returns its position counted from 1, or 0
// when all pointers are null. For pointers to offsets 5, null and 2 of one string the result is 3;
// of equal pointers the first wins. The comparison is meaningful only for pointers into the same
// text.
int plus_petit(int n, const char *const *pointers)
{
    int best = 0;
    for (int i = 0; i < n; ++i) {
        if (pointers[i] && (best == 0 || pointers[i] < pointers[best - 1])) best = i + 1;
    }
    return best;
}

namespace {

// The terminator is not included, so a scan has to test for it separately.
bool is_piece_end(char c)
{
    return c == kMarkSymbol || c == kMarkRaise || c == kMarkLower || c == kMarkEnd || c == '\n';
}

}  // namespace

void my_XTextExtents(int kind, const char *text, int *width, int *height, double size)
{
    shell_hooks.screen_text_extents(kind, text, width, height, size);
}

// Estimates the extents without font data by cutting the converted text into pieces at codes and
// line breaks. A capital is taken as 0.7 and any other character as 0.5 of the current size: "Ab"
// at size 10 is 12 wide and 10 high.
void my_PSTextExtents(double size, const char *text, float *width, float *height)
{
    *width = 0;
    *height = 0;
    if (!text || !*text) return;

    const std::size_t len = std::strlen(text);
    std::unique_ptr<char[]> coded(new char[filtlen_out_size(len)]);
    // Markup is converted before accents, because filt_acc removes the backslashes that tell
    // filtlen an accent's "^" is not a raise marker.
    filtlen(text, coded.get());
    std::unique_ptr<char[]> conv(new char[std::strlen(coded.get()) + 1]);
    filt_acc(coded.get(), conv.get());

    char stack[kMaxGroups];
    int depth = 0;
    // Holds the code opened last and is kept after its group closes, so the test below can compare
    // it with the script that follows.
    char last_open = 0;
    double cur = size;
    double line_w = 0, widest = 0, total_h = 0;
    bool line_used = false;

    const char *p = conv.get();
    while (true) {
        const char *q = p;
        while (*q && !is_piece_end(*q)) ++q;
        const char code = *q;
        if (q > p) {
            line_used = true;
            // A piece closed by a group end followed directly by the opposite
            // script stacks over what follows and takes no width.
            const bool stacks = code == kMarkEnd &&
                                ((q[1] == kMarkLower && last_open == kMarkRaise) ||
                                 (q[1] == kMarkRaise && last_open == kMarkLower));
            // With "x^{2}_{3}" at size 10, the x adds 5, the 2 adds nothing because the 3 is set
            // under it, and the 3 adds 3 at the reduced size: 8 in all. Only the second script's
            // width counts, even if the first is longer.
            if (!stacks) {
                int caps, others;
                width_count(p, static_cast<int>(q - p), &caps, &others);
                line_w += cur * (0.7 * caps + 0.5 * others);
            }
        }
        if (!code) break;
        if (code == '\n') {
            if (line_w > widest) widest = line_w;
            // A line's height is the base size, whatever scripts it holds.
            total_h += size;
            line_w = 0;
            line_used = false;
            // Further line breaks in a row are taken here, each adding one empty line: "a", two
            // breaks and "b" at size 10 are 30 high.
            while (q[1] == '\n') {
                total_h += size;
                ++q;
            }
        } else if (code == kMarkEnd) {
            if (depth > 0) {
                const char kind = stack[--depth];
                // Undoes the reduction made when this script was opened. Symbol groups never
                // changed the size, so they are left out.
                if (kind != kMarkSymbol) cur /= 0.6;
            }
        } else {
            // Opening a group is enough to make the line count towards the height, even if no text
            // follows.
            line_used = true;
            last_open = code;
            if (depth < kMaxGroups) {
                stack[depth++] = code;
            } else {
                std::fputs("Too much braces\n", stdout);
            }
            if (code != kMarkSymbol) cur *= 0.6;
        }
        p = q + 1;
    }
    // The last line adds height only if something stood on it, so a text ending in a line break
    // gets no extra line.
    if (line_used) total_h += size;
    if (line_w > widest) widest = line_w;
    *width = static_cast<float>(widest);
    *height = static_cast<float>(total_h);
}
