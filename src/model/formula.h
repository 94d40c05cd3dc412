// The formula language shared by curve formulas, fit equations, axis
// formulas and the surface Z formula: the operator, priority and operand
// tables, the compiler that turns a formula into a FormulaProgram of
// three-address operations over a table of value slots, the evaluator of
// one operation (Plot_algeb_opera) and the run of a compiled program. The
// loading of operand values (curves of a window, a surface's Z) belongs to
// the callers.
//
// The compiler is iterative and bounded: it refuses any text that would
// exceed the limits below with "Formula error (1): too long ...", so a text of any length
// or shape costs at most a few thousand table steps. A compiled program is
// run with no parsing and no allocation.
#pragma once

inline constexpr int kFormulaEntries = 51;     // operation, operand-position and operator lists: 0..50
inline constexpr int kFormulaMaxPositions = 49;
inline constexpr int kFormulaMaxOperators = 49;
inline constexpr int kFormulaSlots = 100;      // value slots 0..99
inline constexpr int kFormulaMaxOperands = 29; // operand numbers: the target and 28 references
inline constexpr int kFormulaRndSlot = 33;
inline constexpr int kFormulaPiSlot = 34;
// Size of a message buffer the formula code writes into (a refusal names
// what is wrong and shows where, with at most 40 characters of the text).
inline constexpr int kFormulaMessageLen = 200;

// Operand kinds (index of the matched name in the operand table).
enum FormulaKind { FORMULA_X = 2, FORMULA_Y = 3, FORMULA_ANY = 4 };

// The operator names (7 characters, blank padded, by code) and priorities.
extern const char oprd[64][8];
extern const int lev[64];
// The curve formula's operand table: "cs", "pi", "x ", "y ", "? ".
extern const char opdd[11];

// One compiled formula. Operations 1..count: lpo the code, lpx the slot of
// the right operand, lpy the slot of the left operand, lpr the result slot.
// cons: slot 0 the placeholder (0), 1..32 the operand numbers, 33 the
// operand of rnd, 34 pi, 35..99 constants, folded values and results.
struct FormulaProgram {
    int lpo[kFormulaEntries], lpx[kFormulaEntries], lpy[kFormulaEntries], lpr[kFormulaEntries];
    int count;
    int result;
    float cons[kFormulaSlots];
    int ims_If[30];     // kind of each operand number 1..29; 0 ends the list
    int opcurve[30];    // curve slot named by each operand number, -1 none
    int operands;       // operand numbers in use, the target included
    int random;         // the formula holds rnd
};

// What a compilation may name. names: ten characters, five names of two
// (index 0 never matched, 1 "pi", 2..4 the operand kinds), e.g. "cspix y ? "
// or "cspiz y ? ". curve_slot: the curve slot of a typed curve number (-1
// when there is none); null refuses curve numbers with "Formula error (1)".
struct FormulaOperands {
    const char *names;
    int (*curve_slot)(int number);
};

// Compiles text (blanks removed, "=" inserted after a leading "?", A..Z
// lower-cased, in place: the buffer needs room for one more character).
// Returns 1, or 0 with the reason in message (nothing written for a text of
// fewer than two characters). The target must be an operand name; an
// operand that is neither a name nor a readable number fails when the
// formula uses it. A refusal reads "Formula error (n)" followed, when the
// syntax shows it, by what is wrong and where: ": an operand is missing
// after "+" at the end of "y=sin(x+"".
int Ard_formula_compile(char *text, const FormulaOperands &operands, FormulaProgram &program,
                        char *message);

// The user-equation fit's compiled equation: the curve formula's language
// with names "pi", "x", "y" and the parameters (every other name), values
// in double precision and no float-range rule.
inline constexpr int kFitNames = 50;           // "cs", "pi", "x", "y" and 46 parameters
inline constexpr int kFitNameLen = 46;
inline constexpr int kFitMaxOccurrences = 29;  // variable slots 1..29
struct FitProgram {
    int lpo[kFormulaEntries], lpx[kFormulaEntries], lpy[kFormulaEntries], lpr[kFormulaEntries];
    int count;                 // operations
    int result;                // the slot holding the equation's value (NPRES)
    double cons[kFormulaSlots];
    int ims_If[30];            // name read by variable slot 1..29 (2 x, 3 y, 4.. parameters); 0 ends
    int variables;             // variable slots in use
    char names[kFitNames][kFitNameLen + 2];   // each with one trailing blank
    int name_count;            // 4 + parameters
};

// Compiles an equation prepared by the fit (blanks removed, "y=" in front,
// lower case, lone e as E). Returns 1, or 0 with the reason in message
// ("Formula error (n)", or which limit the equation passes); message
// holds "ok" or an evaluator's message after folding.
int Ard_fit_compile(char *text, FitProgram &program, char *message);
// Runs the operations on the loaded variable slots; the equation's value.
double Ard_fit_run(FitProgram &program);

// Runs the operations of a program whose operand slots the caller has
// loaded; each result stored by the range rule. Evaluator messages (domain
// errors, "float overflow") go to message (may be null). Returns the value
// of the result slot.
float Ard_formula_run(FormulaProgram &program, char *message);

// 1 when the program uses no operand other than its target and no rnd.
int Ard_formula_constant(const FormulaProgram &program);

// One operation on doubles: right is the right operand (the argument of a
// prefix operator), left the left one. Domain errors give a fixed result
// and a short message written over the start of message (when not null).
// Codes 0..3 and above 63 leave *result as it was.
void Plot_algeb_opera(int code, double *right, double *left, double *result, char *message);

// What an evaluator message (a domain error or "float overflow") means:
// what happened and the value used in its place, as a sentence for the
// user; a message it does not know is given back as it is.
const char *Ard_formula_domain_said(const char *message);

// The range rule: a double as a single-precision slot value; 0 beyond the
// float range and for non-zero magnitudes below the smallest normal float;
// NaN unchanged. A value beyond the float range writes "float overflow",
// a NaN "not a number", into message when it is not null and holds no
// message yet (the domain error that gave the value, "exp overflow",
// stays).
float Ard_formula_store(double value, char *message = nullptr);

// A double clamped to +-3.4028234663852886e38, as a float.
float cut_float(double value);

// Lower-cases A..Z in place; 1 when the text holds "=" and, after the first
// "=", neither a "y" nor an "x" that is not followed by "p".
int analconst_solving(char *text);
