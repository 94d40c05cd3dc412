// The prolog of every PostScript document: the procedures the body lines
// call by name (units, arrows, moves, text placement and justification,
// the ISO Latin-1 fonts, the markers m0..m14, the image fallback for
// interpreters without colorimage). Written once per document, right after
// the header, by psDefs.
#include "print/print_mode.h"
#include "print/ps_internal.h"
#include "print/ps_writer.h"

#include "draw/device.h"

namespace {

// Centimetres become points through cm: 2 cm gives 56.69. The arrow procedure takes tailx taily
// tipx tipy thickness headthickness headlength, popped in reverse. Its names, mtrx included,
// exactly fill the 14 slots of arrowdict, so a new name needs a larger dictionary. A zero-length
// arrow is skipped, because atan has no answer for 0 0. FillShow and stringheight read the global
// str, which the boxed-text writer must define first; stringheight returns half the ink height.
// FillShow leaves the colour white, so psText_all writes the colour again after it.
constexpr const char kBasics[] = R"( /cm { 28.346457 mul } def
/arrowdict 14 dict def
arrowdict begin
 /mtrx matrix def
end
/arrow
 { arrowdict begin
   /headlength exch def /halfheadthickness exch 2 div def
   /halfthickness exch 2 div def
   /tipy exch def /tipx exch def /taily exch def /tailx exch def
   /dx tipx tailx sub def
   /dy tipy taily sub def
   /arrowlength dx dx mul dy dy mul add sqrt def
   arrowlength 0 gt {
     /angle dy dx atan def
     /base arrowlength headlength sub def
     /savematrix mtrx currentmatrix def
     tailx taily translate
     angle rotate
     0 halfthickness neg moveto
     base halfthickness neg lineto
     base halfheadthickness neg lineto
     arrowlength 0 lineto
     base halfheadthickness lineto
     base halfthickness lineto
     0 halfthickness lineto
     closepath fill
     savematrix setmatrix
   } if
   end
 } def
/right { dup stringwidth pop } def
/str (12345) def
/stringheight { gsave newpath 0 0 moveto str true charpath flattenpath
   { pathbbox } stopped { 0 0 0 0 } if
   exch pop exch sub exch pop 2 div grestore } def
/r {rmoveto} def
/l {lineto} def
/m {moveto} def
/n {newpath} def
/s {stroke} def
/FillShow { 1 1 1 setrgbcolor
   str stringwidth pop /fillshow-w exch def
   stringheight /fillshow-h exch def
   0 fillshow-h neg rmoveto fillshow-w 0 rlineto 0 fillshow-h rlineto
   0 fillshow-h rlineto fillshow-w neg 0 rlineto 0 fillshow-h neg rlineto
   closepath fill } def
/right_show { dup stringwidth pop 4 -1 roll exch sub 3 -1 roll moveto show } def
/ro {rotate} def
/ls {show} def
/rs {dup stringwidth pop neg 0 r show } def
/cs {dup stringwidth pop 2 div neg 0 r show } def
/sf {setfont} def
/sc {scalefont} def
/ff {findfont} def
/mf {makefont} def
)";

// These lines only set two flags to 1; ps_write_prolog leaves them out for PLOT_SETTING or EPS
// output.
constexpr const char kCentering[] = "/X-CENTER-PLOT 1 def\n/Y-CENTER-PLOT 1 def\n";

// This part runs at once instead of defining a procedure. The upper right corner of the clip box
// becomes page-width and page-height, the lower left corner is dropped, and newpath clears the
// path that clippath left behind.
constexpr const char kPageSize[] = R"(%
% Page size computation
clippath pathbbox
/page-height exch def
/page-width exch def
pop pop
newpath
)";

// ReEncode copies a font under a new name. FID is left out because definefont supplies its own,
// and Encoding is duplicated so that the base font keeps its table. Codes 128 to 255 are first set
// to .notdef, then isovec is consumed as code and name pairs, so its length must stay even. With
// it, the escape \351 shows eacute. The text writers select fonts by the -iso names made at the
// end.
constexpr const char kReEncode[] = R"(/reencdict 12 dict def
/ReEncode { reencdict begin
   /newcodesandnames exch def /newfontname exch def /basefontname exch def
   /basefontdict basefontname findfont def
   /newfont basefontdict maxlength dict def
   basefontdict { exch dup /FID ne
      { dup /Encoding eq { exch dup length array copy newfont 3 1 roll put }
                         { exch newfont 3 1 roll put } ifelse }
      { pop pop } ifelse } forall
   newfont /FontName newfontname put
   128 1 255 { newfont /Encoding get exch /.notdef put } for
   newcodesandnames aload pop
   newcodesandnames length 2 idiv { newfont /Encoding get 3 1 roll put } repeat
   newfontname newfont definefont pop
   end } def
/isovec [
 8#200 /grave 8#201 /acute 8#202 /circumflex 8#203 /tilde
 8#204 /macron 8#205 /breve 8#206 /dotaccent 8#207 /dieresis
 8#210 /ring 8#211 /cedilla 8#212 /hungarumlaut 8#213 /ogonek 8#214 /caron
 8#220 /dotlessi
 8#240 /space 8#241 /exclamdown 8#242 /cent 8#243 /sterling
 8#244 /currency 8#245 /yen 8#246 /brokenbar 8#247 /section
 8#250 /dieresis 8#251 /copyright 8#252 /ordfeminine 8#253 /guillemotleft
 8#254 /logicalnot 8#255 /endash 8#256 /registered 8#257 /macron
 8#260 /degree 8#261 /plusminus 8#262 /twosuperior 8#263 /threesuperior
 8#264 /acute 8#265 /mu 8#266 /paragraph 8#267 /periodcentered
 8#270 /cedilla 8#271 /onesuperior 8#272 /ordmasculine 8#273 /guillemotright
 8#274 /onequarter 8#275 /onehalf 8#276 /threequarters 8#277 /questiondown
 8#300 /Agrave 8#301 /Aacute 8#302 /Acircumflex 8#303 /Atilde
 8#304 /Adieresis 8#305 /Aring 8#306 /AE 8#307 /Ccedilla
 8#310 /Egrave 8#311 /Eacute 8#312 /Ecircumflex 8#313 /Edieresis
 8#314 /Igrave 8#315 /Iacute 8#316 /Icircumflex 8#317 /Idieresis
 8#320 /Eth 8#321 /Ntilde 8#322 /Ograve 8#323 /Oacute
 8#324 /Ocircumflex 8#325 /Otilde 8#326 /Odieresis 8#327 /multiply
 8#330 /Oslash 8#331 /Ugrave 8#332 /Uacute 8#333 /Ucircumflex
 8#334 /Udieresis 8#335 /Yacute 8#336 /Thorn 8#337 /germandbls
 8#340 /agrave 8#341 /aacute 8#342 /acircumflex 8#343 /atilde
 8#344 /adieresis 8#345 /aring 8#346 /ae 8#347 /ccedilla
 8#350 /egrave 8#351 /eacute 8#352 /ecircumflex 8#353 /edieresis
 8#354 /igrave 8#355 /iacute 8#356 /icircumflex 8#357 /idieresis
 8#360 /eth 8#361 /ntilde 8#362 /ograve 8#363 /oacute
 8#364 /ocircumflex 8#365 /otilde 8#366 /odieresis 8#367 /divide
 8#370 /oslash 8#371 /ugrave 8#372 /uacute 8#373 /ucircumflex
 8#374 /udieresis 8#375 /yacute 8#376 /thorn 8#377 /ydieresis
] def
/Times-Bold /Times-Bold-iso isovec ReEncode
/Bookman-Light /Bookman-Light-iso isovec ReEncode
/Times-Roman /Times-Roman-iso isovec ReEncode
)";

// choose-font measures the digit 0 of the current font; it drops the size
// written before its name, so that font changes leave nothing on the
// operand stack.
constexpr const char kFontPlacement[] = R"(/my_font { findfont exch scalefont setfont } def
/choose-font { pop
   gsave newpath 0 0 moveto (0) true charpath flattenpath
   { pathbbox } stopped { 0 0 0 0 } if
   /upper-font-val exch def pop /lower-font-val exch def pop
   /center-font-val lower-font-val upper-font-val add 2 div def
   grestore } def
/center-x-just { exch 2 index stringwidth pop 2 div sub exch } def
/left-x-just { } def
/right-x-just { exch 2 index stringwidth pop sub exch } def
/center-y-just { center-font-val sub } def
/lower-y-just { lower-font-val sub } def
/upper-y-just { upper-font-val sub } def
)";

// Horizontal and vertical placement of each justification code 0..8.
constexpr const char *kJustX[9] = {"center", "left", "left", "center", "right", "right", "right", "center", "left"};
// Read together with kJustX by index: code 4 is right and upper, code 8 is left and lower. The
// functions just_x and just_y in ps_text.cpp hold the same table as numbers for measuring, so a
// change here must be made there too.
constexpr const char *kJustY[9] = {"center", "center", "upper", "upper", "upper", "center", "lower", "lower", "lower"};

// The generated procedure expects string, x, y and code on the stack. For (ab) 100 200 2 with the
// digit top at 30, the code is popped, x stays 100, y becomes 170, and the tail runs on what
// remains.
void write_just_procedure(const char *name, const char *tail)
{
    ps_printf("/%s {\n", name);
    // The code is popped before the adjusters run, because they expect y on top with x and the
    // string below it.
    for (int code = 0; code < 9; ++code)
        ps_printf("   dup %d eq { pop %s-x-just %s-y-just } if\n", code, kJustX[code], kJustY[code]);
    // The tail must consume the string, x and y, or each text would leave operands behind.
    ps_printf("   %s } def\n", tail);
}

// Marker shapes, each a path about x, y with half-width size.
constexpr const char kSquare[] = "x size sub y size sub moveto size 2 mul 0 rlineto\n"
                                 "   0 size 2 mul rlineto size 2 mul neg 0 rlineto closepath";
// An arc draws a line from any current point to its start, so this path relies on the newpath that
// psMarks writes before it.
constexpr const char kCircle[] = "x y size 0 360 arc closepath";
constexpr const char kDiamond[] = "x size sub y moveto x y size add lineto x size add y lineto\n"
                                  "   x y size sub lineto closepath";
// Y grows upwards here: with x 100, y 50 and size 10 the apex is at 100,60 and the base runs from
// 90,40 to 110,40.
constexpr const char kApexUp[] = "x y size add moveto x size sub y size sub lineto\n"
                                 "   x size add y size sub lineto closepath";
constexpr const char kApexDown[] = "x y size sub moveto x size add y size add lineto\n"
                                   "   x size sub y size add lineto closepath";
// Two open segments enclose no area, so this shape and kCross are paired with stroke in kMarkers.
constexpr const char kPlus[] = "x size sub y moveto x size add y lineto\n"
                               "   x y size sub moveto x y size add lineto";
constexpr const char kCross[] = "x size sub y size sub moveto x size add y size add lineto\n"
                                "   x size sub y size add moveto x size add y size sub lineto";

// The markers m0..m14 (no m2): x y size mN.
struct MarkerDef {
    int number;
    const char *path;   // null: the same figure as another marker
    const char *paint;  // "fill", "stroke", or the marker drawn instead
};
// Markers 10 and 14 only call m0 and m1, which find x, y and size still on the stack.
constexpr MarkerDef kMarkers[] = {
    {0, kSquare, "fill"},    {1, kCircle, "fill"},     {3, kPlus, "stroke"},    {4, kCross, "stroke"},
    {5, kSquare, "stroke"},  {6, kDiamond, "stroke"},  {7, kApexUp, "stroke"},  {8, kApexDown, "stroke"},
    {9, kCircle, "stroke"},  {10, nullptr, "m0"},      {11, kDiamond, "fill"},  {12, kApexUp, "fill"},
    {13, kApexDown, "fill"}, {14, nullptr, "m1"},
};

// Defined only where systemdict has no colorimage. The two pops drop the component count and the
// multiple-source flag, so the data must come from one procedure giving RGB bytes. mergeprocs
// joins that procedure and the grey conversion into one, in that order, for image. A pixel of 100,
// 200, 50 gives 153.5, cut to 153.
constexpr const char kImageFallback[] = R"(systemdict /colorimage known not { 
/colortograyscale {
   dup /rgbdata exch def
   length 3 idiv
   /npixls exch def
   /rgbindx 0 def
   /grays npixls string def
   0 1 npixls 1 sub {
      grays exch
      rgbdata rgbindx get 0.3 mul
      rgbdata rgbindx 1 add get 0.59 mul add
      rgbdata rgbindx 2 add get 0.11 mul add
      cvi put
      /rgbindx rgbindx 3 add def
   } for
   grays } bind def
/mergeprocs {
   dup length
   3 -1 roll
   dup length
   dup 5 1 roll
   3 -1 roll add
   array cvx
   dup 3 -1 roll 0 exch putinterval
   dup 4 2 roll putinterval
} bind def
/colorimage { pop pop {colortograyscale} 
    mergeprocs image } bind def } if 
)";

}  // namespace

// The vertical adjusters use values that choose-font sets from the current font, so choose-font
// has to run after a font change and before the next justified text; psText_all writes both lines
// together.
void psFonts()
{
    ps_put("% Font Handling Functions\n%\n");
    PS_ACCENTS();
    ps_put(kFontPlacement);
    write_just_procedure("just-string", "moveto show");
    // For turned text, psText_all moves to the anchor, rotates, and passes 0 0, so the
    // justification offset is applied along the turned axes.
    write_just_procedure("just-string-rmove", "rmoveto show");
    // The measuring forms place the current point and drop the string,
    // so that texts leave nothing on the operand stack.
    write_just_procedure("just-string-cent", "moveto pop");
    // Both measuring forms get the line with its codes filtered out. They leave the pen at the
    // justified start, from which LineWriter shows the segments one by one.
    write_just_procedure("just-string-rcent", "rmoveto pop");
}

void PS_ACCENTS() { ps_put(kReEncode); }

// The markers store size, x and y under those plain names, so no other prolog procedure may use
// them as its own name.
void psMarks()
{
    ps_put("% Marker definitions\n");
    for (const MarkerDef &m : kMarkers) {
        // Without a path, paint is the whole body: marker 10 is written as /m10 { m0 } def.
        if (!m.path)
            ps_printf("/m%d { %s } def\n", m.number, m.paint);
        else
            ps_printf("/m%d { /size exch def /y exch def /x exch def\n   newpath %s %s } def\n", m.number, m.path,
                      m.paint);
    }
}

void ps_defimage() { ps_put(kImageFallback); }

// The prolog proper (psDefs writes the header before it).
void ps_write_prolog()
{
    ps_put(kBasics);
    if (!PLOT_SETTING && !EPS)
        ps_put(kCentering);
    ps_put(kPageSize);
    psFonts();
    psMarks();
    ps_defimage();
}
