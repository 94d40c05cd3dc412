// The unit and paper words of the command language: SetUnit, and SetPaper
// and PaperSize with the command language's own paper table.
#include "base/globals.h"
#include "command/command.h"
#include "command/lexer.h"
#include "command/options.h"
#include "command/tokens.h"
#include "print/paper.h"

#include <cstdio>
#include <string>
#include <strings.h>

namespace {

// Decodes two settings from the first word of their text: the unit word sets INCH, and the paper
// word fills PAPER from a built-in table or from width= and height=. PAPER is held in centimetres
// whatever the unit. Here INCH only governs how typed lengths are read and how the size is traced,
// so a unit command must come before the paper command it is meant for.
std::string first_word(const char *text)
{
    std::string word;
    size_t pos = 0;
    Ftr_next_word(text, pos, word);
    return word;
}

// A length as typed, in centimetres.
float to_cm(float v) { return INCH ? static_cast<float>(v * 2.54) : v; }
// A length in centimetres, in the unit in force.
float from_cm(double v) { return static_cast<float>(INCH ? v / 2.54 : v); }

}  // namespace

int Ftrdec_unit(char *text)
{
    std::string w = first_word(text);
    if (strcasecmp(w.c_str(), "CM") == 0) {
        INCH = 0;
        Ftr_note_read("CM");
    } else if (strcasecmp(w.c_str(), "INCH") == 0) {
        INCH = 1;
        Ftr_note_read("INCH");
    }
    return 0;
}

int Ftrdec_paper(char *text)
{
    struct Paper {
        const char *word;
        int type;
        float width, height;
    };
    static const Paper kPapers[] = {
        {"A4", PAPER_A4, 21.0f, 29.7f},         {"A3", PAPER_A3, 29.7f, 42.0f},
        {"B5", PAPER_B5, 17.67f, 25.01f},       {"USLETTER", PAPER_LETTER, 21.59f, 27.94f},
        {"LETTER", PAPER_LETTER, 21.59f, 27.94f}, {"USLEGAL", PAPER_LEGAL, 21.59f, 35.56f},
        {"LEGAL", PAPER_LEGAL, 21.59f, 35.56f},
    };
    std::string word = first_word(text);
    // Zeroed before parsing, so that a side the line does not give reads as 0 and not as an
    // earlier command's value.
    Set_Word("width=", 0);
    Set_Word("height=", 0);
    Ftr_anallineoptions(text);
    float width = 0, height = 0;
    // Both sides are checked before PAPER is touched, so a refused one leaves the former paper in
    // force, even when a named paper was asked for. With INCH set, width=8.5 is checked as 21.59.
    if (!Ftr_checked_real(to_cm(Get_Word("width=")), -kMaxPaperCm, kMaxPaperCm, &width) ||
        !Ftr_checked_real(to_cm(Get_Word("height=")), -kMaxPaperCm, kMaxPaperCm, &height)) {
        Ftr_command_error("\nERROR: SetPaper \n");
        return 0;
    }

    if (strcasecmp(word.c_str(), "CUSTOM") == 0) {
        Ftr_note_read("CUSTOM");
        // One side under 1 cm, or not given, replaces both: CUSTOM with width=20 alone gives 30 by
        // 30.
        if (width < 1 || height < 1)
            width = height = 30.0f;
        PAPER.type = PAPER_CUSTOM;
        PAPER.custom_width = width;
        PAPER.custom_height = height;
        PAPER.width = width;
        PAPER.height = height;
    } else {
        // An empty or unknown word keeps this first row, A4, and is not noted as read.
        const Paper *p = &kPapers[0];
        for (const Paper &q : kPapers)
            if (strcasecmp(word.c_str(), q.word) == 0) {
                p = &q;
                Ftr_note_read(q.word);
                break;
            }
        PAPER.type = p->type;
        PAPER.width = p->width;
        PAPER.height = p->height;
    }
    if (VERBOSE)
        std::printf("\nSetPaper: Width: %.4f Height: %.4f\n", from_cm(PAPER.width), from_cm(PAPER.height));
    return 0;
}
