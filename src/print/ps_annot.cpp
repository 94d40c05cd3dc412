// Page annotations, signature and logo of PostScript pages (see ps_annot.h).
#include "print/print_mode.h"
#include "base/message.h"
#include "print/ps_annot.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <string_view>
#include <sys/stat.h>

#include "base/file.h"
#include "base/globals.h"
#include "base/input_file.h"
#include "draw/device.h"
#include "draw/stack_colors.h"
#include "model/page_patch.h"
#include "print/paper.h"
#include "print/ps_device.h"
#include "print/ps_internal.h"
#include "print/ps_text.h"
#include "print/ps_writer.h"

namespace {

void dash_line(int style)
{
    const double u = static_cast<float>(style * 1.3f);
    switch (style) {
    case 0: ps_put(" [] 0 setdash\n"); break;
    case 1: ps_printf("[%lg] 0 setdash\n", u); break;
    case 2: ps_printf("[%lg] 0 setdash\n", u * 0.5); break;
    case 3: ps_printf("[%lg] 0 setdash\n", u * 0.75); break;
    case 4: ps_printf("[%lg] 0 setdash\n", u); break;
    case 5: ps_printf("[%lg] 0 setdash\n", u * 1.3); break;
    case 6: ps_printf("[%lg %lg %lg %lg] 0 setdash\n", u, u * 0.25, u * 0.25, u * 0.25); break;
    case 7: ps_printf("[%lg %lg %lg %lg] 0 setdash\n", 2 * u, u * 0.25, u * 0.25, u * 0.25); break;
    default: break;
    }
}

// The page set-up of the signature and logo: default user space, the
// page-end centimetre, the signature font.
void page_end_setup(const char *font_line)
{
    ps_put(" initgraphics\n");
    ps_put("/cm { 28.35 mul } def\n");
    ps_put(font_line);
}

// The built-in logo: a disc and a few polygons over a line of spaced
// capitals, drawn in a frame whose coordinates run downwards.
const char kLogo[] =
    "%!PS-Adobe-2.0 EPSF-2.0\n"
    "%%Title: QEV LOGO\n"
    "%%BoundingBox: 0 0 361 422\n"
    "%%Pages: 0\n"
    "%%EndComments\n"
    "/QEVdict 200 dict def\n"
    "QEVdict begin\n"
    "/bd {bind def} bind def\n"
    "/M {moveto} bd /L {lineto} bd /CP {closepath} bd /F {fill} bd /S {stroke} bd\n"
    "/GS {gsave} bd /GR {grestore} bd /RGB {setrgbcolor} bd\n"
    "/C0 {0 0 0 RGB} bd /C1 {1 1 1 RGB} bd /C2 {1 .32 .30 RGB} bd /C3 {.08 .63 .05 RGB} bd\n"
    "/C4 {.23 .64 .85 RGB} bd /C5 {1 1 0 RGB} bd /C6 {1 0 1 RGB} bd /C7 {0 1 1 RGB} bd\n"
    "/C8 {.5 0 0 RGB} bd /C9 {0 .5 0 RGB} bd /C10 {0 0 .5 RGB} bd /C11 {.5 .5 0 RGB} bd\n"
    "/C12 {.5 0 .5 RGB} bd /C13 {0 .5 .5 RGB} bd /C14 {.75 .75 .75 RGB} bd /C15 {.5 .5 .5 RGB} bd\n"
    "/ELLIPSE {/ry exch def /rx exch def /y exch def /x exch def\n"
    "  matrix currentmatrix x y translate rx ry scale 0 0 1 0 360 arc setmatrix} bd\n"
    "/FO {GS F GR C0 S} bd\n"
    "/QEVbegin {gsave} bd /QEVend {grestore} bd\n"
    "end\n"
    "%%EndProlog\n"
    "QEVdict begin\n"
    "QEVbegin\n"
    "0 setlinecap 0 setlinejoin\n"
    "-45.0 469.0 translate 0.900 -0.900 scale\n"
    "1.500 setlinewidth\n"
    "newpath 250 210 120 120 ELLIPSE C3 FO\n"
    "newpath 250 95 M 345 260 L 155 260 L CP C4 FO\n"
    "newpath 250 150 M 300 240 L 200 240 L CP C1 FO\n"
    "newpath 235 300 M 265 300 L 265 345 L 235 345 L CP C2 FO\n"
    "newpath 60 370 M 440 370 L 440 380 L 60 380 L CP C2 FO\n"
    "C0 /NewCenturySchlbk-Bold findfont [60 0 0 -60 0 0] makefont setfont\n"
    "82 470 M (Q  .  E  .  V) show\n"
    "QEVend\n"
    "end\n";

}  // namespace

void PageDrawAnnotations(int join)
{
    bool first = true;
    int last_basic = -1;
    for (const PagePatchItem &item : page_patch) {
        if (item.kind > 3) continue;
        if (first) {
            ps_put("% Page Annotations begins here\n%\n");
            Draw_text_reset_style();
            ps_put(EPS ? " gsave\n" : " initgraphics\n");
            first = false;
        }

        const int basic = ps_basic_color(item.color);
        if (basic != last_basic) {
            if (TYPE_PS == 1)
                ps_printf("%.2f setgray\n", static_cast<double>(ArdGrayScale[basic]));
            else
                ps_printf(" %.3f %.3f %.3f setrgbcolor\n", RGB[basic].red / 255.0f, RGB[basic].green / 255.0f,
                          RGB[basic].blue / 255.0f);
            last_basic = basic;
        }

        const float H = PAPER.height;
        float x1, y1, x2, y2;
        if (ROTATE == 0) {
            x1 = item.x1, y1 = H - item.y1, x2 = item.x2, y2 = H - item.y2;
        } else {
            x1 = item.y1, y1 = item.x1, x2 = item.y2, y2 = item.x2;
        }
        const double angle = item.angle;

        switch (item.kind) {
        case 0:
            if (item.text)
                Draw_text(x1, y1, item.bold ? 1 : 0, item.size, item.text, ROTATE ? angle + 90 : angle, 0);
            break;
        case 1:
        case 2:
            if (item.kind == 1) ps_put(" 2 setlinecap\n");
            ps_printf(" %lg cm setlinewidth\n", static_cast<double>(item.size));
            ps_put(join ? " 1 setlinejoin\n" : " 0 setlinejoin\n");
            dash_line(item.line);
            ps_printf("   %lg  cm %lg cm m\n", x1, y1);
            if (angle != 0) ps_printf("   %lg ro\n", angle);
            if (item.kind == 1) {
                ps_printf("   %lg  cm %lg cm rlineto\n", x2 - x1, 0.0);
                ps_printf("   %lg  cm %lg cm rlineto\n", 0.0, y2 - y1);
                ps_printf("   %lg  cm %lg cm rlineto\n", x1 - x2, 0.0);
                ps_printf("   %lg  cm %lg cm rlineto\n", 0.0, y1 - y2);
            } else {
                ps_printf("   %lg  cm %lg cm rlineto\n", x2 - x1, y2 - y1);
            }
            if (angle != 0) ps_printf("   %lg ro\n", -angle);
            ps_put(" stroke\n");
            break;
        case 3:
            if (item.size > 0.3f)
                ps_printf(" %lg cm %lg cm %lg cm %lg cm %lg cm %lg cm 16 arrow\n", x1, y1, x2, y2, item.size,
                          item.size + 0.2);
            else
                ps_printf(" %lg cm %lg cm %lg cm %lg cm %lg cm 7 16 arrow\n", x1, y1, x2, y2, item.size);
            ps_put(" stroke\n");
            break;
        }
    }
}

// A logo file is PostScript program text, copied into every page that
// shows it: a few kilobytes, some hundreds with a picture in hex.
constexpr std::size_t kLogoLimit = std::size_t{8} << 20;

// True for the bytes PostScript text holds: the printable characters,
// blank, tab, the line ends and form feed, and 8-bit characters (in
// strings). A NUL or another control byte marks a binary file, which would
// break the page (the binary header of a DOS EPS file holds some, Ctrl-D
// ends a printer's job).
bool postscript_text(std::string_view text)
{
    for (const unsigned char c : text)
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f')
            return false;
    return true;
}

// The operators a PostScript text included in a page must not use, of
// those the logo's guard does not take over (below): they change the
// device, or the halftone and transfer of the whole page. The ones the
// guard gives a harmless meaning (quit, setpagedevice, erasepage,
// initgraphics and the like) do no harm by their names either: a logo
// that probes a printer feature in a stopped context is drawn.
constexpr std::string_view kRefusedOperators[] = {
    "banddevice", "framedevice", "renderbands", "setscreen", "settransfer",
};

bool ps_space(unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == 0; }
// A byte of a binary token ends a name as a delimiter does.
bool ps_delimiter(unsigned char c)
{
    return (c != 0 && std::strchr("()<>[]{}/%", c) != nullptr) || (c >= 0x80 && c <= 0x9f);
}

// The names of a PostScript text, executable or literal (/name, //name),
// as the interpreter's scanner reads them: what is in a comment or a
// string, hexadecimal (<...>), ASCII base-85 (<~...~>) or in parentheses,
// is no name. A byte of a binary token (128 to 159) outside a string or a
// comment is returned as "a binary token": such a token can name an
// operator by its number.
template <class Visit>
void ps_names(std::string_view t, Visit visit)
{
    for (size_t i = 0; i < t.size();) {
        const unsigned char c = static_cast<unsigned char>(t[i]);
        if (ps_space(c) || c == '[' || c == ']' || c == '{' || c == '}' || c == ')' || c == '>') {
            ++i;
        } else if (c == '%') {
            while (i < t.size() && t[i] != '\n' && t[i] != '\r' && t[i] != '\f')
                ++i;
        } else if (c == '(') {
            int depth = 0;
            for (; i < t.size(); ++i) {
                if (t[i] == '\\')
                    ++i;
                else if (t[i] == '(')
                    ++depth;
                else if (t[i] == ')' && --depth == 0)
                    break;
            }
            ++i;
        } else if (c == '<' && i + 1 < t.size() && t[i + 1] == '<') {
            i += 2;
        } else if (c == '<' && i + 1 < t.size() && t[i + 1] == '~') {
            const size_t end = t.find("~>", i + 2);
            i = end == std::string_view::npos ? t.size() : end + 2;
        } else if (c == '<') {
            const size_t end = t.find('>', i + 1);
            i = end == std::string_view::npos ? t.size() : end + 1;
        } else if (c >= 0x80 && c <= 0x9f) {
            visit(std::string_view("a binary token"));
            ++i;
        } else {
            size_t j = i;
            while (j < t.size() && t[j] == '/' && j - i < 2)
                ++j;
            const size_t start = j;
            while (j < t.size() && !ps_space(static_cast<unsigned char>(t[j])) &&
                   !ps_delimiter(static_cast<unsigned char>(t[j])))
                ++j;
            visit(t.substr(start, j - start));
            i = j;
        }
    }
}

// The first word of a logo's PostScript that leaves it out: an operator an
// included text must not use, "showpage" when it names showpage and
// systemdict both (the page eject of the interpreter itself, past the
// guard's own), or "a binary token"; empty when there is none.
std::string refused_word(std::string_view text)
{
    std::string found;
    bool showpage = false, systemdict = false;
    ps_names(text, [&](std::string_view name) {
        showpage = showpage || name == "showpage";
        systemdict = systemdict || name == "systemdict";
        if (found.empty() && (name == "a binary token" || std::ranges::find(kRefusedOperators, name) !=
                                                              std::end(kRefusedOperators)))
            found = name;
    });
    if (found.empty() && showpage && systemdict)
        found = "showpage";
    return found;
}

// The logo file's content, read whole and checked before any of it goes
// to the page; false, with the message, when it is left out. A UTF-8
// byte-order mark that an editor put before the text is taken off: the
// interpreter would read it as a name it does not know.
bool read_logo(const char *path, std::string &content)
{
    File f = Ard_open_named(path);
    if (!f) return false;
    struct stat st {};
    const bool too_large_claimed = fstat(fileno(f.get()), &st) == 0 && st.st_size > static_cast<off_t>(kLogoLimit);
    if (!too_large_claimed) {
        // The size read, not the size claimed, is what counts.
        content.resize(kLogoLimit + 1);
        content.resize(std::fread(content.data(), 1, content.size(), f.get()));
    }
    std::string why;
    if (too_large_claimed || content.size() > kLogoLimit)
        why = "is larger than " + std::to_string(kLogoLimit >> 20) + " MB";
    else if (std::ferror(f.get()))
        why = "cannot be read";
    else if (!postscript_text(content))
        why = "is not PostScript text";
    else if (const std::string word = refused_word(content); !word.empty())
        why = "uses " + word + (word == "showpage" ? " through systemdict" : "");
    if (why.empty()) {
        if (content.starts_with("\xEF\xBB\xBF")) content.erase(0, 3);
        return true;
    }
    const std::string message = "The logo file " + Ard_visible(path) + " " + why + ": the logo is left out\n";
    do_error(message.c_str());
    return false;
}

namespace {

// A logo file runs as embedded PostScript does by convention, and more
// strictly, so that nothing in it can break the page around it: in a save
// of its own, and through stopped, so that an error (a file cut short, a
// word the interpreter does not know, a restore or end too many) ends the
// logo alone. Afterwards the operand and dictionary stacks are put back as
// they were, whatever the logo left on them or took off, the save is
// restored and the allocation is local again. The logo's bytes are read
// through a filter that ends after them, so that a string or procedure it
// leaves open cannot take in the rest of the page, and what it did not
// read is skipped.
//
// The guard keeps nothing under a name: its save, the stacks it puts back
// and the filter are held by value in one procedure, built (before the
// save, so that the restore leaves it whole) and then run: the steps after
// the logo are its elements, out of reach of anything the logo can look
// up, overwrite or take off a stack. Its element 16 receives the save:
//   { logo } stopped pop  file { flushfile } stopped pop  clear
//   { end all } exec  dicts { begin them } exec  operands aload pop
//   save restore  false setglobal
// The procedure that builds it is bound: what the logo defines cannot
// change it.
//
// A name in the text is no sure sign of an operator's use: a program can
// build a name from a string, or take an operator out of the dictionary
// that holds it. So the logo runs under a dictionary of its own, begun
// below the logo's userdict and read-only, that gives the operators which
// end the job, or change the page or its device, a harmless meaning,
// whatever they are reached by: quit and a file of its own end the
// logo alone; showpage, copypage, erasepage and the device, clipping,
// matrix and graphics-state resets do nothing; setpagedevice, setglobal
// and the job, server, parameter and file operators take their operands
// and do nothing. It holds, under their names, a read-only copy of
// systemdict with those meanings, a copy of globaldict in local memory
// (what is written into the real one outlives the save), an empty
// serverdict and a statusdict that answers the reads logos make of it
// (product, revision and version, as the interpreter gives them, and
// nothing of the printer's own settings), both read-only; where and
// dictstack give those copies in
// place of the real ones; end and cleardictstack stop at that dictionary. The procedures that hold a real
// operator are execute-only, so that it cannot be taken out of them.
// Drawing, fonts, images, save and restore, and dictionaries of the
// logo's own work as before. A closed list cannot know every interpreter's
// own operators: the manual says to use only logos one trusts.
constexpr char kLogoGuardHead[] =
    "%%BeginDocument: logo\n"
    "{ count array astore countdictstack array dictstack\n"
    "  currentfile ";
constexpr char kLogoGuardRun[] =
    " () /SubFileDecode filter\n"
    "  [ 1 index cvx 1 array astore cvx /stopped load /pop load 4 index { flushfile } /stopped load\n"
    "    /pop load /clear load { { { end } stopped { exit } if } loop } /exec load 12 index\n"
    "    { countdictstack 1 2 index length 1 sub { 1 index exch get begin } for pop } /exec load\n"
    "    16 index /aload load /pop load null /restore load false /setglobal load ]\n"
    "  4 1 roll pop pop pop save 1 index 16 3 -1 roll put\n"
    "  systemdict dup length 64 add dict copy globaldict dup length 16 add dict copy\n"
    "  << /quit { stop } /.quit { stop } /file { stop } /run { stop } /execstack { stop }\n"
    "     /showpage { } /copypage { } /erasepage { } /nulldevice { } /grestoreall { }\n"
    "     /initgraphics { } /initmatrix { } /initclip { }\n"
    "     /setpagedevice { pop } /setglobal { pop } /.setglobal { pop } /setshared { pop } /exitserver { pop }\n"
    "     /setuserparams { pop } /setsystemparams { pop } /vmreclaim { pop } /setvmthreshold { pop }\n"
    "     /deletefile { pop } /setdevparams { pop pop } /renamefile { pop pop } /startjob { pop pop false }\n"
    "     /statusdict << /product systemdict /product known { product } { (PostScript) } ifelse\n"
    "                   /revision systemdict /revision known { revision } { 0 } ifelse\n"
    "                   /version systemdict /version known { version } { (1) } ifelse >> readonly\n"
    "     /serverdict 0 dict readonly\n"
    "     /where { where { dup /systemdict known { pop systemdict } { dup gcheck { pop globaldict } if } ifelse\n"
    "              true } { false } ifelse } executeonly\n"
    "     /dictstack { dictstack dup 0 systemdict put dup 1 globaldict put } executeonly\n"
    "     /end [ /countdictstack load countdictstack 1 add /gt load [ /end load ] cvx /if load ] cvx executeonly\n"
    "     /cleardictstack [ /countdictstack load countdictstack 1 add /sub load [ /end load ] cvx /repeat load ]\n"
    "       cvx executeonly >>\n"
    "  dup /systemdict 4 index put dup /globaldict 3 index put dup /shareddict 3 index put\n"
    "  dup 3 index copy readonly pop readonly begin pop pop userdict begin\n"
    "  0 setgray 0 setlinecap 1 setlinewidth 0 setlinejoin 10 setmiterlimit [] 0 setdash newpath\n"
    "  cvx executeonly exec\n"
    "} bind exec\n";

void put_guarded_logo(std::string_view logo)
{
    if (logo.empty()) return;
    ps_put(kLogoGuardHead);
    ps_put_int(static_cast<long>(logo.size()));
    ps_put(kLogoGuardRun);
    ps_put(logo);
    ps_put("\n%%EndDocument\n");
}

}  // namespace

void print_QEV_logo()
{
    if (Main_Logo_FILE[0]) {
        std::string content;
        if (read_logo(Main_Logo_FILE, content)) put_guarded_logo(content);
        return;
    }
    ps_put(kLogo);
}

bool Ard_check_logo_name(const std::string &name, const char *error)
{
    if (name.size() >= sizeof Main_Logo_FILE) {
        std::printf("%sFile name too long (%zu characters)\n", error, name.size());
        std::fflush(stdout);
        return false;
    }
    return Ard_check_named(name.c_str());
}

void ps_signature_and_logo()
{
    std::string line;
    if (std::strlen(SIGNATURE) > 1) {
        const std::time_t now = std::time(nullptr);
        std::tm tm{};
        char when[32] = "";
        if (localtime_r(&now, &tm)) asctime_r(&tm, when);
        line.assign(when, strnlen(when, 24));
        line += ' ';
        line += SIGNATURE;
    }
    const bool signed_page = line.size() > 1;
    if (signed_page) {
        page_end_setup("/Bookman-Light findfont 0.2 cm sc setfont\n");
        if (ROTATE == 0) Draw_text(PAPER.width * 0.96, 0.5, 2, 0.2, line.c_str(), 0, 2);
        else Draw_text(PAPER.width * 0.97, PAPER.height * 0.96, 2, 0.2, line.c_str(), 90, 2);
    }

    if (!Main_Logo.on) return;
    if (!signed_page) page_end_setup("/Bookman-Light ff 0.2 cm sc sf\n");
    if (Main_Logo.scale_x > 0.00001 && Main_Logo.scale_y > 0.00001) {
        if (ROTATE == 0) {
            ps_printf("%g cm %g cm translate\n", Main_Logo.x, PAPER.height - Main_Logo.y);
            ps_printf("%g  %g  scale\n", Main_Logo.scale_x, Main_Logo.scale_y);
            print_QEV_logo();
        } else {
            ps_printf("%g cm %g cm translate\n", Main_Logo.y, Main_Logo.x);
            ps_printf("%g  %g  scale\n", Main_Logo.scale_y, Main_Logo.scale_x);
            ps_put(" 90 ro\n");
            print_QEV_logo();
            ps_put("-90 ro\n");
        }
    }
}
