// Short built-in manual texts, French and English, three each.
#include "app/manual.h"

#include <cstring>

namespace {

// Holds six manual texts as character arrays and hands them out by language and part number. A
// table pairs each array with its length, and the lookup picks a row for the language and a column
// for the part. One accessor gives the modifiable bytes with their size, and the other builds on
// it to give a read-only string. The arrays are shared by all callers, so a change made through
// the writable pointer shows in later lookups.
char fr1[] =
    "NOM\n"
    "     Ardeno - traceur de courbes et de surfaces pour X11/Motif\n"
    "\n"
    "Version                   \n"
    "\n"
    "SYNOPSIS\n"
    "     Ardeno [options] [fichiers de commandes]\n"
    "     Ardeno_ob port machine [options]\n"
    "     Ardeno_ob -NODISPLAY2 port machine\n"
    "\n"
    "DESCRIPTION\n"
    "     Ardeno trace des courbes, des contours, des surfaces et des images,\n"
    "     de facon interactive, par fichiers de commandes ou depuis un programme\n"
    "     C ou Fortran par la bibliotheque lib_Net_Ardeno (Ardeno_ob).\n"
    "\n"
    "OPTIONS\n"
    "     -help         imprime ce manuel et termine\n"
    "     -show         garde la fenetre apres les fichiers de commandes\n"
    "     -inch         longueurs en pouces\n"
    "     -NODISPLAY    serveur sans affichage\n"
    "     -NODISPLAY2   serveur sans affichage, sans echange de couleurs\n"
    "     -B commande   commande d'impression noir et blanc\n"
    "     -G commande   commande d'impression en gris\n"
    "     -C commande   commande d'impression couleur\n"
    "     -Nomem        pas d'image de sauvegarde des fenetres\n"
    "     -zoom n       taille des dialogues en pour cent\n";

char fr2[] =
    "CHAPITRE 3: FORTRAN / C INTERFACE\n"
    "     Les appels de la bibliotheque lib_Net_Ardeno sont decrits avec l'aide\n"
    "     en ligne du visualiseur.\n";

char fr3[] =
    "EXEMPLES, CGI, FAQ\n"
    "\n"
    "AUTEURS\n"
    "     Q.E.V. Computer Team\n";

char en1[] =
    "NAME\n"
    "     Ardeno - curve and surface plotter for X11/Motif\n"
    "\n"
    "Version                   \n"
    "\n"
    "SYNOPSIS\n"
    "     Ardeno [options] [command files]\n"
    "     Ardeno_ob port host [options]\n"
    "     Ardeno_ob -NODISPLAY2 port host\n"
    "\n"
    "DESCRIPTION\n"
    "     Ardeno plots curves, contours, surfaces and images, interactively,\n"
    "     from command files, or from a C or Fortran program through the\n"
    "     library lib_Net_Ardeno (Ardeno_ob).\n"
    "\n"
    "OPTIONS\n"
    "     -help         prints this manual and ends\n"
    "     -show         keeps the window after the command files\n"
    "     -inch         lengths in inches\n"
    "     -NODISPLAY    server without display\n"
    "     -NODISPLAY2   server without display or colour exchange\n"
    "     -B command    black-and-white print command\n"
    "     -G command    grey print command\n"
    "     -C command    colour print command\n"
    "     -Nomem        plot windows keep no backing picture\n"
    "     -zoom n       dialog size in percent\n";

char en2[] =
    "CHAPTER 3: FORTRAN / C INTERFACE\n"
    "     The calls of the library lib_Net_Ardeno are described in the help\n"
    "     viewer.\n";

char en3[] =
    "EXAMPLES, CGI, FAQ\n"
    "\n"
    "AUTHORS\n"
    "     Q.E.V. Computer Team\n";

// size counts the bytes before the terminating NUL, so it is the room a caller may overwrite in
// place while data stays a valid C string.
struct Text {
    char *data;
    int size;
};

// Row 0 is English and row 1 French, the order the lookup's index relies on. The entries name the
// arrays themselves because sizeof on a pointer would give the pointer's size; "- 1" drops the
// terminator.
const Text texts[2][3] = {
    {{en1, sizeof en1 - 1}, {en2, sizeof en2 - 1}, {en3, sizeof en3 - 1}},
    {{fr1, sizeof fr1 - 1}, {fr2, sizeof fr2 - 1}, {fr3, sizeof fr3 - 1}},
};

}  // namespace

char *Ard_manual_text_writable(int french, int k, int *size)
{
    // Checked before the table is indexed, as each row has just three columns; size is written on
    // this path too, so the caller never reads it unset.
    if (k < 0 || k > 2) {
        *size = 0;
        return nullptr;
    }
    // Any nonzero french selects row 1: french = 5 with k = 2 gives fr3.
    const Text &t = texts[french ? 1 : 0][k];
    *size = t.size;
    return t.data;
}

const char *Ard_manual_text(int french, int k)
{
    int size;
    const char *t = Ard_manual_text_writable(french, k, &size);
    // A part number outside 0..2 becomes an empty string here, so callers can use the result
    // without a null test.
    return t ? t : "";
}
