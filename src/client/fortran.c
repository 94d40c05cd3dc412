/* The Fortran routines of the client library: for each C call a Fortran
 * program may use, a subroutine NAME_f taking the same arguments in the same
 * order, every one by address, each CHARACTER argument followed (after the
 * last explicit argument) by its hidden length as a size_t, as gfortran 8 and
 * later pass it. INTEGER is a 4-byte int, REAL a 4-byte float, the colour
 * tables of the surfaces INTEGER*2. Arrays are handed on as they are, never
 * copied.
 *
 * Each routine has three external names, NAME_f, NAME_f_ and NAME_f__, so
 * objects from compilers appending no, one or two underscores all link; the
 * last two forward to the first. The routines keep no state. */
#include "lib_Net_Ardeno.h"

#include <stdarg.h>
#include <stddef.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

/* The longest text a CHARACTER argument gives; longer arguments are cut. */
#define FORTRAN_TEXT_MAX 4096

/* Lets a Fortran program call the client library: a routine receives addresses, reads the scalars
   behind them, hands arrays on by address and calls the C function. A CHARACTER argument first
   passes through fortran_text with its hidden length, and the result goes to release_text once the
   C call is back. Families of calls with equal arguments share one body, reached through a
   function pointer or a macro. The single byte of empty_text stands for any text that comes out
   empty; it is shared, so nothing may write to it. */
static char empty_text[1];

/* The C text of a CHARACTER argument of the given length: its first
 * characters (at most FORTRAN_TEXT_MAX), cut at a NUL and without trailing
 * blanks. The length is always the one given: Fortran texts carry no NUL to
 * stop at. Release with release_text. */
static char *fortran_text(const char *text, size_t length)
{
    /* A missing text and a length of 0 both give the shared empty text. The result is therefore
       never null, on this path or on the later ones, and the routines pass it on without a test. */
    if (!text || length == 0)
        return empty_text;
    /* A length of 5000 gives n = 4096, one of 80 stays 80. From here on n alone bounds what is
       read, so nothing behind the argument's own characters is touched. */
    size_t n = length < FORTRAN_TEXT_MAX ? length : FORTRAN_TEXT_MAX;
    /* The search stops after n characters. strlen would not do here: a Fortran text normally has
       no NUL and the scan would run on into whatever lies behind it. */
    const char *nul = memchr(text, '\0', n);
    if (nul)
        n = (size_t)(nul - text);
    /* Fortran pads a text with blanks up to its declared length: "ab" in a CHARACTER*5 arrives as
       "ab   " and n goes from 5 to 2. Leading and inner blanks stay. The loop runs after the cut
       at the NUL, so that blanks just before a NUL go too: "ab", a blank and a NUL end as n = 2,
       not 3. */
    while (n > 0 && text[n - 1] == ' ')
        --n;
    /* Reached by a text of blanks alone and by one that starts with a NUL. Neither needs memory of
       its own. */
    if (n == 0)
        return empty_text;
    /* At most 4097 bytes, the last one for the terminator. When memory is short the text becomes
       empty and the call still goes out with its other arguments; the Fortran program is not told. */
    char *out = malloc(n + 1);
    if (!out)
        return empty_text;
    /* The terminator needs a byte the Fortran argument does not have, and the argument may be a
       constant, so the text is copied and the caller's characters stay as they are. */
    memcpy(out, text, n);
    out[n] = '\0';
    return out;
}

/* Gives back a result of fortran_text, exactly once for each. Such a result must not go straight
   to free, because it may be the shared empty text, which never came from malloc. */
static void release_text(char *text)
{
    /* The addresses are compared, not the contents: empty_text is the one result that is not from
       the heap. Several texts of one call may all be this same pointer, and releasing it
       repeatedly does nothing. */
    if (text != empty_text)
        free(text);
}

/* The second and third external names of a routine. */
#define FORTRAN_ALIASES(name, params, args) \
    void name##_ params;                    \
    void name##__ params;                   \
    void name##_ params { name args; }      \
    void name##__ params { name args; }

/* These stand for addresses, whether of one value or of an array; the type does not tell which.
   The star in the C call does: color is read as *color in send_data2_f but handed on as an array
   in send_datasurf_f. The hidden lengths have no such type since they come by value, as size_t. */
typedef const int *fint;
typedef const float *freal;
typedef const char *fchar;
typedef const short *fshort;

/* ---- Starting servers ---------------------------------------------------- */

#define RUN_PARAMS                                                                                          \
    (fint client_id, fchar LOGIN, fchar SHELL, fchar PATH, fchar PROG, fchar COMPUTER, fchar DISPLAY,         \
     size_t LOGIN_len, size_t SHELL_len, size_t PATH_len, size_t PROG_len, size_t COMPUTER_len,             \
     size_t DISPLAY_len)
/* The names of RUN_PARAMS in the same order, in parentheses of their own because FORTRAN_ALIASES
   writes them directly behind the routine's name. The six texts have one type and so have the six
   lengths, so two names exchanged here would still compile and send the wrong text. */
#define RUN_ARGS \
    (client_id, LOGIN, SHELL, PATH, PROG, COMPUTER, DISPLAY, LOGIN_len, SHELL_len, PATH_len, PROG_len, \
     COMPUTER_len, DISPLAY_len)

/* The body shared by the routines that start a server; they differ only in the C function passed
   as start. The lengths follow in the order of the texts, and each must stay with its own text: a
   longer length given to a shorter text would read past its end. */
static void run_with(int (*start)(int, const char *, const char *, const char *, const char *, const char *,
                                  const char *),
                     fint client_id, fchar LOGIN, fchar SHELL, fchar PATH, fchar PROG, fchar COMPUTER,
                     fchar DISPLAY, size_t LOGIN_len, size_t SHELL_len, size_t PATH_len, size_t PROG_len,
                     size_t COMPUTER_len, size_t DISPLAY_len)
{
    /* Each text is converted by itself, so a blank LOGIN or DISPLAY simply becomes "" and the
       others are not affected. */
    char *login = fortran_text(LOGIN, LOGIN_len), *shell = fortran_text(SHELL, SHELL_len),
         *path = fortran_text(PATH, PATH_len), *prog = fortran_text(PROG, PROG_len),
         *computer = fortran_text(COMPUTER, COMPUTER_len), *display = fortran_text(DISPLAY, DISPLAY_len);
    /* A Fortran subroutine has no result, so the int that start returns is dropped here. */
    start(*client_id, login, shell, path, prog, computer, display);
    /* The texts live only until start has returned. A function passed as start must copy what it
       wants to keep, for these pointers are then no longer valid. */
    release_text(login);
    release_text(shell);
    release_text(path);
    release_text(prog);
    release_text(computer);
    release_text(display);
}

void run_ardeno_f RUN_PARAMS;
/* Only the function handed to run_with makes this routine different from run_ardeno_no_display_f,
   so a change to the texts or their lengths belongs in run_with and in the two RUN_ macros, where
   it reaches both. */
void run_ardeno_f RUN_PARAMS
{
    run_with(run_ardeno, client_id, LOGIN, SHELL, PATH, PROG, COMPUTER, DISPLAY, LOGIN_len, SHELL_len, PATH_len,
             PROG_len, COMPUTER_len, DISPLAY_len);
}
/* Makes run_ardeno_f_ and run_ardeno_f__ by pasting underscores to the name. Both call
   run_ardeno_f with the addresses and lengths they were given, so the texts are converted once, in
   the first routine. A new argument must be added to both macros, or the forwarding calls no
   longer match. */
FORTRAN_ALIASES(run_ardeno_f, RUN_PARAMS, RUN_ARGS)

void run_ardeno_no_display_f RUN_PARAMS;
/* The same thirteen arguments as run_ardeno_f: the client's number, six texts and six lengths.
   DISPLAY has to be passed here as well, or the lengths behind it would be taken from the wrong
   places. */
void run_ardeno_no_display_f RUN_PARAMS
{
    run_with(run_ardeno_no_display, client_id, LOGIN, SHELL, PATH, PROG, COMPUTER, DISPLAY, LOGIN_len, SHELL_len,
             PATH_len, PROG_len, COMPUTER_len, DISPLAY_len);
}
FORTRAN_ALIASES(run_ardeno_no_display_f, RUN_PARAMS, RUN_ARGS)

/* A count of seconds below 1 does not sleep (sleep takes it unsigned). */
void sleep_f(fint seconds);
void sleep_f(fint seconds)
{
    /* Without the test a count of -1 would turn into 4294967295 seconds, about 136 years. A count
       of 0 returns at once. */
    if (*seconds > 0)
        sleep((unsigned)*seconds);
}
FORTRAN_ALIASES(sleep_f, (fint seconds), (seconds))

/* ---- Window control ------------------------------------------------------ */

void send_clear_window_f(fint client_id, fint window);
/* Both addresses are read without a test, as are the scalars of the routines below. A Fortran
   program must therefore pass every argument; one left out cannot stand for a default. */
void send_clear_window_f(fint client_id, fint window) { send_clear_window(*client_id, *window); }
/* The two lists carry their own parentheses, which keep their commas from splitting them into more
   macro arguments and also serve as the parentheses of the declaration and of the call. */
FORTRAN_ALIASES(send_clear_window_f, (fint client_id, fint window), (client_id, window))

void send_animate_f(fint client_id, fint window, fint elapse, fint plot_step);
void send_animate_f(fint client_id, fint window, fint elapse, fint plot_step)
{
    send_animate(*client_id, *window, *elapse, *plot_step);
}
FORTRAN_ALIASES(send_animate_f, (fint client_id, fint window, fint elapse, fint plot_step),
                (client_id, window, elapse, plot_step))

void send_resize_f(fint client_id, fint window, fint width, fint height);
void send_resize_f(fint client_id, fint window, fint width, fint height)
{
    send_resize(*client_id, *window, *width, *height);
}
FORTRAN_ALIASES(send_resize_f, (fint client_id, fint window, fint width, fint height),
                (client_id, window, width, height))

void send_scale_to_frame_f(fint client_id, fint window, fint flag);
void send_scale_to_frame_f(fint client_id, fint window, fint flag)
{
    send_scale_to_frame(*client_id, *window, *flag);
}
FORTRAN_ALIASES(send_scale_to_frame_f, (fint client_id, fint window, fint flag), (client_id, window, flag))

void send_end_dialog_f(fint client_id);
void send_end_dialog_f(fint client_id) { send_end_dialog(*client_id); }
FORTRAN_ALIASES(send_end_dialog_f, (fint client_id), (client_id))

void send_exit_ardeno_f(fint client_id);
void send_exit_ardeno_f(fint client_id) { send_exit_ardeno(*client_id); }
FORTRAN_ALIASES(send_exit_ardeno_f, (fint client_id), (client_id))

/* ---- Titles, formats and axes ------------------------------------------- */

#define ADD_LOGO_PARAMS \
    (fint client_id, freal x_position, freal y_position, freal w_scale, freal h_scale, fchar file_name, size_t len)
void send_add_logo_f ADD_LOGO_PARAMS;
/* There is no window among the arguments: position and scales go out with the client's number
   alone. The length of file_name comes last and by value, unlike the addresses before it. */
void send_add_logo_f ADD_LOGO_PARAMS
{
    char *name = fortran_text(file_name, len);
    send_add_logo(*client_id, *x_position, *y_position, *w_scale, *h_scale, name);
    release_text(name);
}
FORTRAN_ALIASES(send_add_logo_f, ADD_LOGO_PARAMS, (client_id, x_position, y_position, w_scale, h_scale, file_name, len))

void send_signature_f(fint client_id, fchar signature, size_t len);
void send_signature_f(fint client_id, fchar signature, size_t len)
{
    /* A signature of blanks alone becomes "" and is still sent; this routine does not leave the
       call out for an empty text. */
    char *text = fortran_text(signature, len);
    send_signature(*client_id, text);
    release_text(text);
}
FORTRAN_ALIASES(send_signature_f, (fint client_id, fchar signature, size_t len), (client_id, signature, len))

void send_title_f(fint client_id, fint window, fchar text, size_t len);
void send_title_f(fint client_id, fint window, fchar text, size_t len)
{
    /* A title "Flow rate" held in a CHARACTER*14 comes with len = 14 and goes out with 9
       characters. Without the trimming its five padding blanks would be sent as part of the title. */
    char *title = fortran_text(text, len);
    send_title(*client_id, *window, title);
    release_text(title);
}
FORTRAN_ALIASES(send_title_f, (fint client_id, fint window, fchar text, size_t len),
                (client_id, window, text, len))

void send_labelsize_f(fint client_id, fint window, freal tit, freal xlab, freal ylab, freal xtit, freal ytit);
void send_labelsize_f(fint client_id, fint window, freal tit, freal xlab, freal ylab, freal xtit, freal ytit)
{
    /* Each size is read as a 4-byte float. In a Fortran program whose REAL is 8 bytes wide these
       reads would take half of each number, so such a program must pass 4-byte values explicitly. */
    send_labelsize(*client_id, *window, *tit, *xlab, *ylab, *xtit, *ytit);
}
FORTRAN_ALIASES(send_labelsize_f,
                (fint client_id, fint window, freal tit, freal xlab, freal ylab, freal xtit, freal ytit),
                (client_id, window, tit, xlab, ylab, xtit, ytit))

/* send_format_f takes 17 arguments when extend is 0 and 25 otherwise, the
 * four hidden lengths of the titles and formats after the last one, so the
 * arguments after extend are read in turn, only as many as were passed. A
 * length above FORTRAN_TEXT_MAX can only be an argument that is not a length
 * (the count does not match extend): its text is sent empty. */
static void format_from(fint client_id, fint window, fint extend, va_list ap)
{
    /* Only the addresses of the four texts are known at this point. Their lengths stand at the
       very end of the argument list, so the conversion has to wait until everything between has
       been taken. */
    const char *titles[4];
    for (int k = 0; k < 4; ++k)
        titles[k] = va_arg(ap, const char *);
    /* Each va_arg takes the next argument, so the order of these declarations is the order of the
       Fortran call. Declarators are evaluated from left to right; the same va_arg calls written as
       arguments of send_format would run in no fixed order. With the 3 named arguments and the 4
       titles, the 10 addresses taken up to Ystep make the 17 of the short form. */
    freal Xsize = va_arg(ap, freal), Ysize = va_arg(ap, freal);
    fint Xgrid = va_arg(ap, fint), Xlab = va_arg(ap, fint), Ygrid = va_arg(ap, fint), Ylab = va_arg(ap, fint),
         Xlog = va_arg(ap, fint), Ylog = va_arg(ap, fint);
    freal Xstep = va_arg(ap, freal), Ystep = va_arg(ap, freal);
    /* The short form has no limits, references or ticks, yet send_format takes them in either
       case, so zeros stand in for them. */
    float Xmin = 0, Xmax = 0, Xref = 0, Ymin = 0, Ymax = 0, Yref = 0;
    int Xtick = 0, Ytick = 0;
    /* Eight more addresses, which bring the 17 to 25. The values are read at once because the
       variables hold numbers, not pointers. The block must take exactly these eight: one more or
       one fewer and the first length below would be read from the wrong argument. */
    if (*extend != 0) {
        Xmin = *va_arg(ap, freal);
        Xmax = *va_arg(ap, freal);
        Xref = *va_arg(ap, freal);
        Xtick = *va_arg(ap, fint);
        Ymin = *va_arg(ap, freal);
        Ymax = *va_arg(ap, freal);
        Yref = *va_arg(ap, freal);
        Ytick = *va_arg(ap, fint);
    }
    char *texts[4];
    for (int k = 0; k < 4; ++k) {
        /* The lengths come by value and are taken as size_t, the width in which the caller passes
           them. They follow in the order of titles, so the k-th length belongs to the k-th
           address. */
        size_t len = va_arg(ap, size_t);
        /* A length of 4096 is still used and 4097 gives the empty text. The test has to come
           before fortran_text, which would cut 4097 to 4096 and read that many characters from the
           address. */
        texts[k] = len > FORTRAN_TEXT_MAX ? empty_text : fortran_text(titles[k], len);
    }
    /* Xsize to Ystep are still addresses and are read here, while Xmin to Ytick are already
       values. That is why only the first group carries stars. */
    send_format(*client_id, *window, *extend, texts[0], texts[1], texts[2], texts[3], *Xsize, *Ysize, *Xgrid,
                *Xlab, *Ygrid, *Ylab, *Xlog, *Ylog, *Xstep, *Ystep, Xmin, Xmax, Xref, Xtick, Ymin, Ymax, Yref,
                Ytick);
    /* Some of the four may be the shared empty text, from a blank title or a refused length;
       release_text passes over those. */
    for (int k = 0; k < 4; ++k)
        release_text(texts[k]);
}

/* A function with a variable argument list cannot hand that list on to another such function, so
   FORTRAN_ALIASES is of no use here. Each of the three names gets a whole body that opens its own
   list behind extend, the last named argument, and lets format_from read it. */
#define FORMAT_NAME(name)                                 \
    void name(fint client_id, fint window, fint extend, ...); \
    void name(fint client_id, fint window, fint extend, ...)  \
    {                                                     \
        va_list ap;                                       \
        va_start(ap, extend);                             \
        format_from(client_id, window, extend, ap);       \
        va_end(ap);                                       \
    }
FORMAT_NAME(send_format_f)
FORMAT_NAME(send_format_f_)
FORMAT_NAME(send_format_f__)

typedef void (*axis_call)(int, int, const char *, const char *, double, double, double, int, int, int, double,
                          double, double, int, int, const char *);

/* The hidden lengths keep the order of the texts, not their places: legend and format are the
   third and fourth arguments and Formula the sixteenth, yet their lengths stand side by side at
   the end. */
#define AXIS2_PARAMS                                                                                           \
    (fint client_id, fint window, fchar legend, fchar format, freal label_size, freal min, freal max, fint grid, \
     fint color, fint thickness, freal rotation, freal step, freal ref, fint tick, fint log, fchar Formula,      \
     size_t legend_len, size_t format_len, size_t Formula_len)
#define AXIS2_ARGS                                                                                            \
    (client_id, window, legend, format, label_size, min, max, grid, color, thickness, rotation, step, ref, tick, \
     log, Formula, legend_len, format_len, Formula_len)

/* The body of the long axis routines for x, y and z; call is the C function of the axis. The short
   routines come here too, through the long routine of their axis, so the texts are converted in
   this one place. */
static void axis_with(axis_call call, fint client_id, fint window, fchar legend, fchar format, freal label_size,
                      freal min, freal max, fint grid, fint color, fint thickness, freal rotation, freal step,
                      freal ref, fint tick, fint log, fchar Formula, size_t legend_len, size_t format_len,
                      size_t Formula_len)
{
    char *l = fortran_text(legend, legend_len), *f = fortran_text(format, format_len),
         *formula = fortran_text(Formula, Formula_len);
    /* The REAL values widen to double, as axis_call declares them, and keep their float precision:
       a Fortran 0.1 arrives as about 0.10000000149. The three texts must stay valid until call
       returns. */
    call(*client_id, *window, l, f, *label_size, *min, *max, *grid, *color, *thickness, *rotation, *step, *ref,
         *tick, *log, formula);
    release_text(l);
    release_text(f);
    release_text(formula);
}

/* The arguments of AXIS2_PARAMS without label_size, color, thickness and rotation, the rest in the
   same order. The four left out are supplied by the short routine as addresses of constants,
   because the long routine it calls takes addresses like any Fortran routine. */
#define AXIS_PARAMS                                                                                         \
    (fint client_id, fint window, fchar legend, fchar format, freal min, freal max, fint grid, freal step,    \
     freal ref, fint tick, fint log, fchar Formula, size_t legend_len, size_t format_len, size_t Formula_len)
#define AXIS_ARGS \
    (client_id, window, legend, format, min, max, grid, step, ref, tick, log, Formula, legend_len, format_len, \
     Formula_len)

/* The long and the short routine of one axis; the short one sends label
 * size 1, colour 3 (black), thickness 1 and no rotation. */
#define AXIS_ROUTINES(axis)                                                                                    \
    void send_##axis##axes2_f AXIS2_PARAMS;                                                                   \
    void send_##axis##axes2_f AXIS2_PARAMS                                                                    \
    {                                                                                                         \
        axis_with(send_##axis##axes2, client_id, window, legend, format, label_size, min, max, grid, color,   \
                  thickness, rotation, step, ref, tick, log, Formula, legend_len, format_len, Formula_len);   \
    }                                                                                                         \
    FORTRAN_ALIASES(send_##axis##axes2_f, AXIS2_PARAMS, AXIS2_ARGS)                                           \
    void send_##axis##axes_f AXIS_PARAMS;                                                                     \
    void send_##axis##axes_f AXIS_PARAMS                                                                      \
    {                                                                                                         \
        static const float label_size = 1.0f, rotation = 0.0f;                                                \
        static const int color = 3, thickness = 1;                                                            \
        send_##axis##axes2_f(client_id, window, legend, format, &label_size, min, max, grid, &color,          \
                             &thickness, &rotation, step, ref, tick, log, Formula, legend_len, format_len,    \
                             Formula_len);                                                                    \
    }                                                                                                         \
    FORTRAN_ALIASES(send_##axis##axes_f, AXIS_PARAMS, AXIS_ARGS)

/* Builds send_xaxes2_f and send_xaxes_f, each with its two further names: six functions for one
   axis. The letter is pasted into the names, the C function send_xaxes2 among them, so it must be
   the bare lower-case letter. */
AXIS_ROUTINES(x)
AXIS_ROUTINES(y)
AXIS_ROUTINES(z)

/* ---- Curves ---------------------------------------------------------------- */

#define DATA2_PARAMS                                                                                        \
    (fint client_id, fint window, fint clear, fint plot_nb, fint nbp, freal xx, freal yy, fint color,        \
     fint style, fint mark, fint thickness, fint marksize)
#define DATA2_ARGS (client_id, window, clear, plot_nb, nbp, xx, yy, color, style, mark, thickness, marksize)
void send_data2_f DATA2_PARAMS;
/* xx and yy go on as addresses and the other arguments as values. Nothing here compares nbp with
   the real size of the arrays, so the Fortran program must give a count that both of them hold. */
void send_data2_f DATA2_PARAMS
{
    send_data2(*client_id, *window, *clear, *plot_nb, *nbp, xx, yy, *color, *style, *mark, *thickness,
               *marksize);
}
FORTRAN_ALIASES(send_data2_f, DATA2_PARAMS, DATA2_ARGS)

#define DATA_PARAMS                                                                                         \
    (fint client_id, fint window, fint clear, fint plot_nb, fint nbp, freal xx, freal yy, fint color,        \
     fint style, fint mark, fint thickness)
void send_data_f DATA_PARAMS;
/* Uses the same C call as send_data2_f with a mark size of 1. A change in the arguments of
   send_data2 therefore has to be made in both routines. */
void send_data_f DATA_PARAMS
{
    send_data2(*client_id, *window, *clear, *plot_nb, *nbp, xx, yy, *color, *style, *mark, *thickness, 1);
}
FORTRAN_ALIASES(send_data_f, DATA_PARAMS,
                (client_id, window, clear, plot_nb, nbp, xx, yy, color, style, mark, thickness))

#define ERROR_PARAMS                                                                                       \
    (fint client_id, fint window, fint clear, fint plot_nb, fint nbp, freal xx, freal yy, freal error,      \
     fint bar_color, fint bar_style, fint bar_mark, fint bar_thickness, fint bar_marksize, fint curve_color, \
     fint curve_style, fint curve_mark_type, fint curve_line_thickness, fint curve_mark_size)
#define ERROR_ARGS                                                                                         \
    (client_id, window, clear, plot_nb, nbp, xx, yy, error, bar_color, bar_style, bar_mark, bar_thickness,  \
     bar_marksize, curve_color, curve_style, curve_mark_type, curve_line_thickness, curve_mark_size)
#define ERROR_ROUTINE(name, call)                                                                            \
    void name ERROR_PARAMS;                                                                                  \
    void name ERROR_PARAMS                                                                                   \
    {                                                                                                        \
        call(*client_id, *window, *clear, *plot_nb, *nbp, xx, yy, error, *bar_color, *bar_style, *bar_mark,  \
             *bar_thickness, *bar_marksize, *curve_color, *curve_style, *curve_mark_type,                    \
             *curve_line_thickness, *curve_mark_size);                                                       \
    }                                                                                                        \
    FORTRAN_ALIASES(name, ERROR_PARAMS, ERROR_ARGS)
ERROR_ROUTINE(send_data_xerror_f, send_data_Xerror)
ERROR_ROUTINE(send_data_yerror_f, send_data_Yerror)

#define ARROWS_PARAMS                                                                                        \
    (fint client_id, fint window, fint clear, fint plot_nb, fint nbp, freal xx, freal yy, freal rho,          \
     freal theta, freal lenfactor, freal arrowfact, fint color, fint style, fint mark, fint thickness,        \
     fint marksize)
void send_data_arrows_f ARROWS_PARAMS;
/* rho and theta are arrays beside xx and yy, whereas lenfactor and arrowfact are single values
   although their type is the same. */
void send_data_arrows_f ARROWS_PARAMS
{
    send_data_arrows(*client_id, *window, *clear, *plot_nb, *nbp, xx, yy, rho, theta, *lenfactor, *arrowfact,
                     *color, *style, *mark, *thickness, *marksize);
}
FORTRAN_ALIASES(send_data_arrows_f, ARROWS_PARAMS,
                (client_id, window, clear, plot_nb, nbp, xx, yy, rho, theta, lenfactor, arrowfact, color, style,
                 mark, thickness, marksize))

/* ---- Surfaces, colour scales, 3-D view and maps ------------------------ */

#define DATASURF_PARAMS                                                                                        \
    (fint client_id, fint window, fint width, fint height, freal xmin, freal xmax, freal ymin, freal ymax,      \
     freal data, fint nbcont, freal cont, fint color, fint style, fint mark, fint dolabel, fint add,            \
     freal undef, freal distance, freal pix, fint nlut, fshort red, fshort green, fshort blue, fint near,       \
     fchar Format, fint AddMode, size_t Format_len)
void send_datasurf_f DATASURF_PARAMS;
/* color, style, mark, dolabel and add are handed on as addresses, unlike the single values of the
   curve routines. The colour tables must be INTEGER*2: with 4-byte integers on a little-endian
   machine the entries 200 and 100 would be read as 200, 0, 100, 0. Format_len stands behind
   AddMode, since hidden lengths follow the last explicit argument and not their own text. */
void send_datasurf_f DATASURF_PARAMS
{
    char *format = fortran_text(Format, Format_len);
    send_datasurf(*client_id, *window, *width, *height, *xmin, *xmax, *ymin, *ymax, data, *nbcont, cont, color,
                  style, mark, dolabel, add, *undef, *distance, pix, *nlut, red, green, blue, *near, format,
                  *AddMode);
    release_text(format);
}
FORTRAN_ALIASES(send_datasurf_f, DATASURF_PARAMS,
                (client_id, window, width, height, xmin, xmax, ymin, ymax, data, nbcont, cont, color, style, mark,
                 dolabel, add, undef, distance, pix, nlut, red, green, blue, near, Format, AddMode, Format_len))

#define IRREGULAR_PARAMS                                                                                      \
    (fint client_id, fint window, fint width, fint height, fint size, freal xx, freal yy, freal zz,            \
     fint nbcont, freal cont, fint color, fint style, fint mark, fint dolabel, fint add, freal undef,          \
     freal distance, freal pix, fint nlut, fshort red, fshort green, fshort blue, fint near, fchar Format,     \
     fint AddMode, size_t Format_len)
void send_irregulardatasurf_f IRREGULAR_PARAMS;
/* Takes size and the three arrays xx, yy and zz where send_datasurf_f takes four limits and one
   data array; from nbcont on the two argument lists agree. The arrays are not copied, so they must
   stay unchanged while the call runs. */
void send_irregulardatasurf_f IRREGULAR_PARAMS
{
    char *format = fortran_text(Format, Format_len);
    send_irregulardatasurf(*client_id, *window, *width, *height, *size, xx, yy, zz, *nbcont, cont, color, style,
                           mark, dolabel, add, *undef, *distance, pix, *nlut, red, green, blue, *near, format,
                           *AddMode);
    release_text(format);
}
FORTRAN_ALIASES(send_irregulardatasurf_f, IRREGULAR_PARAMS,
                (client_id, window, width, height, size, xx, yy, zz, nbcont, cont, color, style, mark, dolabel,
                 add, undef, distance, pix, nlut, red, green, blue, near, Format, AddMode, Format_len))

#define BUILD_PARAMS                                                                                          \
    (fint client_id, fint window, fint nbp, freal xx, freal yy, fint nbcont, freal cont, fint color,           \
     fint style, fint mark, fint dolabel, fint add, freal undef, freal pix, fint nlut, fshort red,             \
     fshort green, fshort blue, fint near, fchar Format, freal xstart, freal xend, freal xstep, freal ystart,  \
     freal yend, freal ystep, fint resultype, size_t Format_len)
void send_buildsurface_f BUILD_PARAMS;
/* The six start, end and step values and resultype come between Format and its length. A length
   placed next to Format would shift each of them by one argument, and the numbers would be read
   from wrong addresses. */
void send_buildsurface_f BUILD_PARAMS
{
    char *format = fortran_text(Format, Format_len);
    send_buildsurface(*client_id, *window, *nbp, xx, yy, *nbcont, cont, color, style, mark, dolabel, add, *undef,
                      pix, *nlut, red, green, blue, *near, format, *xstart, *xend, *xstep, *ystart, *yend, *ystep,
                      *resultype);
    release_text(format);
}
FORTRAN_ALIASES(send_buildsurface_f, BUILD_PARAMS,
                (client_id, window, nbp, xx, yy, nbcont, cont, color, style, mark, dolabel, add, undef, pix, nlut,
                 red, green, blue, near, Format, xstart, xend, xstep, ystart, yend, ystep, resultype, Format_len))

#define SURF3D_PARAMS                                                                                         \
    (fint client_id, fint window, freal updown, freal rightleft, freal groundlevel, freal stretch,             \
     freal zeroposition, fint addings3D, fint nbgrid, fint thickness, fint color)
void send_datasurf3d_f SURF3D_PARAMS;
/* addings3D is the only array here and goes on as an address; the remaining arguments are single
   values read for the call. */
void send_datasurf3d_f SURF3D_PARAMS
{
    send_datasurf3d(*client_id, *window, *updown, *rightleft, *groundlevel, *stretch, *zeroposition, addings3D,
                    *nbgrid, *thickness, *color);
}
FORTRAN_ALIASES(send_datasurf3d_f, SURF3D_PARAMS,
                (client_id, window, updown, rightleft, groundlevel, stretch, zeroposition, addings3D, nbgrid,
                 thickness, color))

#define SCALE_PARAMS                                                                                          \
    (fint client_id, fint window, fint mode, freal x1, freal y1, freal x2, freal y2, fint min, fint max,       \
     fint position, fint color_label, fint NoTick, freal size_label, fint coord, fchar format, fchar list,     \
     size_t format_len, size_t list_len)
void send_colorscale_f SCALE_PARAMS;
/* min and max are integers here, not REAL as in the axis routines. A REAL 1.0 passed by mistake
   would be read as 1065353216, the same four bytes taken as an int. The lengths come as format,
   then list, like the texts. */
void send_colorscale_f SCALE_PARAMS
{
    char *f = fortran_text(format, format_len), *l = fortran_text(list, list_len);
    send_colorscale(*client_id, *window, *mode, *x1, *y1, *x2, *y2, *min, *max, *position, *color_label, *NoTick,
                    *size_label, *coord, f, l);
    release_text(f);
    release_text(l);
}
FORTRAN_ALIASES(send_colorscale_f, SCALE_PARAMS,
                (client_id, window, mode, x1, y1, x2, y2, min, max, position, color_label, NoTick, size_label,
                 coord, format, list, format_len, list_len))

#define MAP_PARAMS                                                                                            \
    (fint client_id, fint window, fint clear, freal xmin, freal xmax, freal ymin, freal ymax, fint flags,      \
     fint colors, fint styles, fint marks, fint marksizes, fint widths, fchar dir, size_t dir_len)
void send_drawmap_f MAP_PARAMS;
/* The six arguments from flags to widths are arrays and go on as they are. Only dir is converted,
   so a blank directory reaches the C call as "" and not as a row of blanks. */
void send_drawmap_f MAP_PARAMS
{
    char *d = fortran_text(dir, dir_len);
    send_drawmap(*client_id, *window, *clear, *xmin, *xmax, *ymin, *ymax, flags, colors, styles, marks, marksizes,
                 widths, d);
    release_text(d);
}
FORTRAN_ALIASES(send_drawmap_f, MAP_PARAMS,
                (client_id, window, clear, xmin, xmax, ymin, ymax, flags, colors, styles, marks, marksizes, widths,
                 dir, dir_len))

/* ---- Annotations and page items ------------------------------------------ */

#define TEXT_PARAMS \
    (fint client_id, fint window, fint color, freal x_position, freal y_position, fchar text, fint relative, size_t len)
void send_text_f TEXT_PARAMS;
/* relative follows the text, so the length is the eighth argument and not the seventh. */
void send_text_f TEXT_PARAMS
{
    char *t = fortran_text(text, len);
    send_text(*client_id, *window, *color, *x_position, *y_position, t, *relative);
    release_text(t);
}
FORTRAN_ALIASES(send_text_f, TEXT_PARAMS, (client_id, window, color, x_position, y_position, text, relative, len))

#define TEXT2_PARAMS                                                                                         \
    (fint client_id, fint window, fint color, freal rotation, freal size, fint bold, freal x_position,        \
     freal y_position, fchar text, fint relative, size_t len)
void send_text2_f TEXT2_PARAMS;
/* Compared with send_text_f, rotation, size and bold come in between color and the position. The
   two routines are not interchangeable: a call with the shorter list would have its position read
   as rotation and size. */
void send_text2_f TEXT2_PARAMS
{
    char *t = fortran_text(text, len);
    send_text2(*client_id, *window, *color, *rotation, *size, *bold, *x_position, *y_position, t, *relative);
    release_text(t);
}
FORTRAN_ALIASES(send_text2_f, TEXT2_PARAMS,
                (client_id, window, color, rotation, size, bold, x_position, y_position, text, relative, len))

#define SEGMENT_PARAMS                                                                                        \
    (fint client_id, fint window, fint color, fint style, fint thickness, freal x_start, freal y_start,        \
     freal x_end, freal y_end, fint relative)
#define SEGMENT_ARGS (client_id, window, color, style, thickness, x_start, y_start, x_end, y_end, relative)
#define SEGMENT_ROUTINE(name, call)                                                                           \
    void name SEGMENT_PARAMS;                                                                                 \
    void name SEGMENT_PARAMS                                                                                  \
    {                                                                                                         \
        call(*client_id, *window, *color, *style, *thickness, *x_start, *y_start, *x_end, *y_end, *relative); \
    }                                                                                                         \
    FORTRAN_ALIASES(name, SEGMENT_PARAMS, SEGMENT_ARGS)
SEGMENT_ROUTINE(send_line_f, send_line)
SEGMENT_ROUTINE(send_box_f, send_box)

#define MARK_PARAMS \
    (fint client_id, fint window, fint color, fint type, fint size, freal x_pos, freal y_pos, fint relative)
void send_mark_f MARK_PARAMS;
/* size is an integer for a mark, while the size of send_text2_f is a REAL. Fortran does not check
   this without an interface, and the wrong kind gives a meaningless number instead of an error. */
void send_mark_f MARK_PARAMS
{
    send_mark(*client_id, *window, *color, *type, *size, *x_pos, *y_pos, *relative);
}
FORTRAN_ALIASES(send_mark_f, MARK_PARAMS, (client_id, window, color, type, size, x_pos, y_pos, relative))

#define PAGE_TEXT_PARAMS                                                                                      \
    (fint client_id, freal x_position, freal y_position, fint color, fint bold, freal height, freal rotation,  \
     fchar text, size_t len)
void send_page_text_f PAGE_TEXT_PARAMS;
/* A page item has neither a window nor a relative flag: the position comes straight after the
   client's number. Height and rotation are REAL, color and bold integers. */
void send_page_text_f PAGE_TEXT_PARAMS
{
    char *t = fortran_text(text, len);
    send_page_text(*client_id, *x_position, *y_position, *color, *bold, *height, *rotation, t);
    release_text(t);
}
FORTRAN_ALIASES(send_page_text_f, PAGE_TEXT_PARAMS,
                (client_id, x_position, y_position, color, bold, height, rotation, text, len))

#define PAGE_ITEM_PARAMS                                                                                     \
    (fint client_id, freal x_start, freal y_start, freal x_end, freal y_end, fint color, fint style,          \
     freal thickness)
#define PAGE_ITEM_ARGS (client_id, x_start, y_start, x_end, y_end, color, style, thickness)
#define PAGE_ITEM_ROUTINE(name, call)                                                               \
    void name PAGE_ITEM_PARAMS;                                                                     \
    void name PAGE_ITEM_PARAMS                                                                      \
    {                                                                                               \
        call(*client_id, *x_start, *y_start, *x_end, *y_end, *color, *style, *thickness);            \
    }                                                                                               \
    FORTRAN_ALIASES(name, PAGE_ITEM_PARAMS, PAGE_ITEM_ARGS)
PAGE_ITEM_ROUTINE(send_page_box_f, send_page_box)
PAGE_ITEM_ROUTINE(send_page_line_f, send_page_line)
PAGE_ITEM_ROUTINE(send_page_arrow_f, send_page_arrow)

#define CELL_PARAMS                                                                                          \
    (fint client_id, fint window, freal x_position, freal y_position, freal width, freal height, fint type,   \
     fint orientation, fint fit_frame)
void send_draw_cell_f CELL_PARAMS;
/* No text is involved, so nothing is allocated and no hidden length is expected after fit_frame. */
void send_draw_cell_f CELL_PARAMS
{
    send_draw_cell(*client_id, *window, *x_position, *y_position, *width, *height, *type, *orientation,
                   *fit_frame);
}
FORTRAN_ALIASES(send_draw_cell_f, CELL_PARAMS,
                (client_id, window, x_position, y_position, width, height, type, orientation, fit_frame))

/* ---- Output ---------------------------------------------------------------- */

#define PRINT_PARAMS                                                                                         \
    (fint client_id, fint window, freal size, fint type, fint square, fint logo, fint orientation, fchar name, \
     size_t len)
#define PRINT_ARGS (client_id, window, size, type, square, logo, orientation, name, len)
#define PRINT_ROUTINE(routine, call)                                                    \
    void routine PRINT_PARAMS;                                                          \
    void routine PRINT_PARAMS                                                           \
    {                                                                                   \
        char *t = fortran_text(name, len);                                              \
        call(*client_id, *window, *size, *type, *square, *logo, *orientation, t);       \
        release_text(t);                                                                \
    }                                                                                   \
    FORTRAN_ALIASES(routine, PRINT_PARAMS, PRINT_ARGS)
PRINT_ROUTINE(send_print_f, send_print)
PRINT_ROUTINE(send_create_ps_f, send_create_ps)

#define EPS_PARAMS (fint client_id, fint window, fint type, fint orientation, fchar file_name, size_t len)
void send_create_eps_f EPS_PARAMS;
/* Has no size, square or logo argument, unlike the routines made by PRINT_ROUTINE, so type is the
   third argument here and the fifth there minus one, the fourth. */
void send_create_eps_f EPS_PARAMS
{
    char *t = fortran_text(file_name, len);
    send_create_eps(*client_id, *window, *type, *orientation, t);
    release_text(t);
}
FORTRAN_ALIASES(send_create_eps_f, EPS_PARAMS, (client_id, window, type, orientation, file_name, len))

#define EXPORT_PARAMS (fint client_id, fint window, fint type, fchar file_name, size_t len)
void send_export_f EXPORT_PARAMS;
/* The trimming matters for a file name: "map.png" in a CHARACTER*10 comes with three blanks behind
   it, which would otherwise become part of the name. Blanks inside the name are kept, and a name
   longer than 4096 characters is cut like any other text. */
void send_export_f EXPORT_PARAMS
{
    char *t = fortran_text(file_name, len);
    send_export(*client_id, *window, *type, t);
    release_text(t);
}
FORTRAN_ALIASES(send_export_f, EXPORT_PARAMS, (client_id, window, type, file_name, len))
