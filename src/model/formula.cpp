// The formula language: tables, tokenizer, the reduction of the token lists
// into a FormulaProgram (constant folding first, then code generation), the
// evaluator of one operation and the run of a program.
#include "model/formula.h"


#include <algorithm>
#include <bitset>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

const char oprd[64][8] = {
    "UNUSED ", "=      ", "(      ", ")      ", "--     ", "+-     ", "**-    ", "*-     ",
    "/-     ", "&-     ", "|-     ", "^-     ", "~-     ", "-+     ", "++     ", "**+    ",
    "*+     ", "/+     ", "&+     ", "|+     ", "^+     ", "~+     ", "-      ", "+      ",
    "**     ", "*      ", "/      ", "&      ", "|      ", "^      ", "~      ", "exp    ",
    "log10  ", "log    ", "sqrt   ", "asinh  ", "acosh  ", "atanh  ", "asind  ", "acosd  ",
    "atand  ", "rnd    ", "asin   ", "acos   ", "atan   ", "sind   ", "cosd   ", "tand   ",
    "sinh   ", "cosh   ", "sign   ", "%      ", "tanh   ", "cosecd ", "secd   ", "cotand ",
    "cosec  ", "sec    ", "cotan  ", "abs    ", "int    ", "sin    ", "cos    ", "tan    ",
};

const int lev[64] = {
    0, 1, 5, 1, 1, 1, 4, 2, 3, 4, 4, 4, 4, 1, 1, 4,   // 0..15
    2, 3, 4, 4, 4, 4, 1, 1, 4, 2, 3, 4, 4, 4, 4, 4,   // 16..31
    4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4,   // 32..47
    4, 4, 4, 3, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4,   // 48..63
};

const char opdd[11] = "cspix y ? ";

namespace {

constexpr int OP_ASSIGN = 1, OP_OPEN = 2, OP_CLOSE = 3, OP_TIMES = 25, OP_RND = 41;
constexpr double kFloatMax = 3.4028234663852886e38;
constexpr double kFloatMin = 1.1754943508222875e-38;
constexpr double kDeg = 0.017453293;

// pow of the C library; a square is the product itself (pow is exact there).
inline double power(double b, double a) { return a == 2.0 ? b * b : std::pow(b, a); }

bool is_binary(int c) { return (c >= 4 && c <= 11) || (c >= 13 && c <= 20) || (c >= 22 && c <= 29) || c == 51; }
bool is_prefix(int c) { return c == 12 || c == 21 || c == 30 || (c >= 31 && c <= 50) || (c >= 52 && c <= 63); }
bool is_constant_slot(int s) { return s == 0 || s > 32; }

// Length of operator `code`'s name.
int op_len(int code)
{
    int n = 0;
    while (n < 7 && oprd[code][n] != ' ')
        ++n;
    return n;
}

// The first operator code whose name stands at s, 0 for none.
int match_operator(const char *s)
{
    for (int code = 1; code < 64; ++code) {
        const int n = op_len(code);
        if (std::strncmp(s, oprd[code], n) == 0)
            return code;
    }
    return 0;
}

// A double truncated toward zero to a 32-bit integer; NaN gives 0 and
// values beyond the range saturate.
int32_t to_i32(double v)
{
    if (std::isnan(v))
        return 0;
    if (v >= 2147483647.0)
        return INT32_MAX;
    if (v <= -2147483648.0)
        return INT32_MIN;
    return static_cast<int32_t>(v);
}

void say(char *message, const char *text)
{
    if (message)
        std::snprintf(message, kFormulaMessageLen, "%s", text);
}

// The leading part of s that "%g" reads, as a float; false when none.
bool read_number(const char *s, const char *end, float *out)
{
    if (s < end && *s == '+')
        ++s;
    double v = 0;
    auto [ptr, ec] = std::from_chars(s, end, v, std::chars_format::general);
    if (ptr == s)
        return false;
    if (ec == std::errc::result_out_of_range) {
        // Too large becomes infinite, too small 0, as the C library does.
        const char *e = std::find_if(s, ptr, [](char c) { return c == 'e' || c == 'E'; });
        const bool tiny = e != ptr && e + 1 < ptr && e[1] == '-';
        const bool negative = *s == '-';
        v = tiny ? 0.0 : HUGE_VAL;
        if (negative)
            v = -v;
    }
    *out = static_cast<float>(v);
    return true;
}

// The end of the number that starts at t[p]: the next operator name (an
// exponent's sign is not one) or the end of the text.
int number_end(const char *t, int p, int len)
{
    int q = p;
    while (q < len) {
        if (t[q] == 'e' && (t[q + 1] == '-' || t[q + 1] == '+')) {
            q += 2;
            continue;
        }
        if (match_operator(t + q))
            break;
        ++q;
    }
    return q;
}

// Where a refused formula goes wrong: " at character k of "text"" (1-based,
// in the text without its blanks; a long text shown by its part up to k).
std::string place(const char *text, int len, int at)
{
    std::string shown(text, static_cast<size_t>(len));
    if (len > 40) {
        const int end = std::min(len, at + 1);
        const int begin = std::max(0, end - 37);
        shown = "..." + std::string(text + begin, static_cast<size_t>(end - begin));
    }
    if (at >= len)
        return " at the end of \"" + shown + "\"";
    return " at character " + std::to_string(at + 1) + " of \"" + shown + "\"";
}

std::string quoted(const char *text, int at, int n) { return "\"" + std::string(text + at, static_cast<size_t>(n)) + "\""; }

// The first mistake of a formula's syntax, as the compiler cuts it into
// operand names (the two-letter names of `names`, a curve number after
// x, y or ?), operators and numbers (the text up to the next operator):
// the target and "=", then operands joined by operators, with signs after
// "(" and "=", prefix functions, balanced brackets and rnd(). Empty when
// none is found.
std::string formula_syntax_error(const char *t, int len, const char *names)
{
    enum { Operand, Operator } expect = Operand;
    std::vector<int> open;   // positions of the brackets not closed yet
    bool rnd = false, rnd_bracket = false;
    int p = 0, last = 0, last_len = 0;
    // The operand name at p: its length, and whether it names pi.
    auto operand_at = [&](int q, bool *pi) {
        for (int e = 1; e <= 4; ++e) {
            const char a = names[2 * e], b = names[2 * e + 1];
            if (t[q] != a || t[q] == 0 || (b != ' ' && t[q + 1] != b))
                continue;
            *pi = e == 1;
            if (e == 1)
                return 2;
            int n = 1;
            while (q + n < len && t[q + n] >= '0' && t[q + n] <= '9')
                ++n;
            return n;
        }
        return 0;
    };
    bool pi = false;
    const int target = p < len ? operand_at(p, &pi) : 0;
    if (target == 0 || pi)
        return "the formula begins with its target and \"=\"" + place(t, len, 0);
    p = target;
    if (p >= len || t[p] != '=')
        return "\"=\" must follow the target " + quoted(t, 0, target) + place(t, len, p);
    last = p++;
    last_len = 1;
    while (p < len) {
        if (const int n = operand_at(p, &pi)) {
            if (expect == Operator)
                return (rnd_bracket ? "rnd() takes nothing between its brackets: " : "an operator is missing before ") +
                       quoted(t, p, n) + place(t, len, p);
            expect = Operator;
            last = p, last_len = n, p += n;
            continue;
        }
        if (const int c = match_operator(t + p)) {
            const int n = op_len(c);
            const bool sign = c == 4 || c == 5 || c == 13 || c == 14 || c == 22 || c == 23;
            const bool after_open = t[p - 1] == '(' || t[p - 1] == '=';
            const std::string op = quoted(t, p, n);
            if (c == OP_ASSIGN)
                return "a second \"=\"" + place(t, len, p);
            if (expect == Operator) {
                if (c == OP_CLOSE) {
                    if (open.empty())
                        return "\")\" without its \"(\"" + place(t, len, p);
                    open.pop_back();
                    rnd_bracket = false;
                } else if (is_binary(c)) {
                    expect = Operand;
                } else {
                    return "an operator is missing before " + op + place(t, len, p);
                }
            } else if (c == OP_OPEN) {
                open.push_back(p);
                if (rnd)
                    expect = Operator, rnd_bracket = true;
            } else if (sign && after_open) {
                // a sign: the factor -1 or 1
            } else if (!is_prefix(c)) {
                return (c == OP_CLOSE && t[p - 1] == '(' ? std::string("nothing between \"(\" and \")\"")
                                                         : "an operand is missing before " + op) +
                       place(t, len, p);
            }
            rnd = c == OP_RND;
            last = p, last_len = n, p += n;
            continue;
        }
        // A number, up to the next operator name.
        const int q = number_end(t, p, len);
        float value = 0;
        if (!read_number(t + p, t + q, &value))
            return quoted(t, p, q - p) + " is neither a name nor a number" + place(t, len, p);
        if (expect == Operator)
            return (rnd_bracket ? "rnd() takes nothing between its brackets: " : "an operator is missing before ") +
                   quoted(t, p, q - p) + place(t, len, p);
        expect = Operator;
        last = p, last_len = q - p, p = q;
    }
    if (expect == Operand)
        return "an operand is missing after " + quoted(t, last, last_len) + place(t, len, len);
    if (!open.empty())
        return "the \"(\"" + place(t, len, open.back()) + " is not closed";
    return "";
}

// What a compilation builds, with double values; copied into a
// FormulaProgram (values as floats, every one already float-rounded) or a
// FitProgram.
struct Code {
    int lpo[kFormulaEntries] = {}, lpx[kFormulaEntries] = {}, lpy[kFormulaEntries] = {},
        lpr[kFormulaEntries] = {};
    int count = 0;
    int result = 0;
    double cons[kFormulaSlots] = {};
    int ims_If[30] = {};
    int opcurve[30] = {};
    int operands = 0;
    int random = 0;
};

// The working lists of one compilation.
struct Lists {
    int pos[kFormulaEntries + 1] = {};   // operand positions 1..m: slots
    int op[kFormulaEntries + 1] = {};    // operators 1..n: codes
    int m = 0, n = 0;
    bool real_last = false;              // the last token was a real operand
};

class Compiler {
public:
    Compiler(const FormulaOperands &operands, Code &p, char *message)
        : names_(operands), p_(p), msg_(message)
    {
    }
    // The fit equation's compiler: names are "pi", "x", "y" and the
    // parameters it finds; values stay doubles.
    Compiler(FitProgram &fit, Code &p, char *message)
        : names_(kNoOperands), p_(p), msg_(message), fit_(&fit)
    {
    }
    int run(char *text);

private:
    enum Rule { PASS, SELECT, BRACKETS };

    bool add_position(int slot, bool real)
    {
        if (L.m >= kFormulaMaxPositions)
            return too_long();
        // Two operands in a row (as in pi x): the second would be lost.
        if (real && L.real_last)
            two_operands_ = true;
        L.pos[++L.m] = slot;
        L.real_last = real;
        return true;
    }
    bool add_operator(int code)
    {
        if (L.n >= kFormulaMaxOperators)
            return too_long();
        L.op[++L.n] = code;
        L.real_last = false;
        return true;
    }
    bool new_slot(int *slot)
    {
        if (next_slot_ >= kFormulaSlots - 1)
            return too_long();
        *slot = ++next_slot_;
        return true;
    }
    int code(int k) const { return (k < 1 || k > L.n) ? 0 : L.op[k]; }
    int prio(int k) const { return lev[code(k)]; }
    Rule rule(int k) const;
    bool tokenize(const char *t, int len);
    bool take_operand(const char *t, int &p, bool *named);
    bool take_operator(int c, const char *t, int p, bool &rnd_pending);
    bool tokenize_fit(const char *t, int len);
    int fit_name_at(const char *t) const;
    bool add_variable(int name);
    bool limit(const char *text)
    {
        say(msg_, text);
        error_ = -1;
        return false;
    }
    bool check_alignment();
    int reduce();
    void squeeze();
    bool apply(int k, int slot);
    bool selected(int &k, bool &changed);
    int fail(const char *text)
    {
        say(msg_, text);
        return 0;
    }
    bool too_long()
    {
        too_long_ = true;
        return false;
    }
    int explain(const char *text, int len, int number);

    static constexpr FormulaOperands kNoOperands{"cspix y ? ", nullptr};
    const FormulaOperands &names_;
    Code &p_;
    char *msg_;
    FitProgram *fit_ = nullptr;
    Lists L;
    int next_slot_ = kFormulaPiSlot;
    bool two_operands_ = false;
    bool too_long_ = false;        // a limit of the tables was passed
    bool curve_refused_ = false;   // a curve number where none may stand
    int error_ = 1;   // the error number of a refusal; -1: message already written
    std::bitset<kFormulaSlots> unreadable_;   // slots of text "%g" could not read
    bool del_pos_[kFormulaEntries + 1] = {};
    bool del_op_[kFormulaEntries + 1] = {};
};

// The operand name at t[p], if any: "pi", then the three operand kinds, an
// operand kind with the curve number that may follow it. Sets *named and
// moves p past the name when one is there; false when the formula is
// refused.
bool Compiler::take_operand(const char *t, int &p, bool *named)
{
    for (int e = 1; e <= 4; ++e) {
        const char a = names_.names[2 * e], b = names_.names[2 * e + 1];
        if (t[p] != a || t[p] == 0 || (b != ' ' && t[p + 1] != b))
            continue;
        *named = true;
        if (e == 1) {
            if (!add_position(kFormulaPiSlot, true))
                return false;
            p += 2;
            return true;
        }
        if (p_.operands >= kFormulaMaxOperands)
            return too_long();
        const int v = ++p_.operands;
        p_.ims_If[v] = e;
        p_.opcurve[v] = -1;
        if (!add_position(v, true))
            return false;
        ++p;
        if (t[p] >= '0' && t[p] <= '9') {
            double number = 0;
            while (t[p] >= '0' && t[p] <= '9') {
                number = number * 10 + (t[p] - '0');
                ++p;
            }
            if (number <= 0 || number >= 512) {
                if (msg_)
                    std::snprintf(msg_, kFormulaMessageLen, "Error on curve number: %d",
                                  number > INT_MAX ? INT_MAX : static_cast<int>(number));
                error_ = -1;
                return false;
            }
            if (!names_.curve_slot) {
                curve_refused_ = true;
                return false;
            }
            p_.opcurve[v] = names_.curve_slot(static_cast<int>(number));
        }
        return true;
    }
    return true;
}

// Operator c at t[p]: a sign after "(" or "=" becomes a factor of -1 or 1;
// a bracket or a prefix function also takes an empty position, and the
// bracket that opens after rnd brings the random slot.
bool Compiler::take_operator(int c, const char *t, int p, bool &rnd_pending)
{
    const bool sign = c == 4 || c == 5 || c == 13 || c == 14 || c == 22 || c == 23;
    if (sign && p > 0 && (t[p - 1] == '(' || t[p - 1] == '=')) {
        int slot;
        if (!new_slot(&slot))
            return false;
        p_.cons[slot] = (c == 5 || c == 13 || c == 22) ? -1.0f : 1.0f;
        if (!add_position(slot, true) || !add_operator(OP_TIMES))
            return false;
    } else {
        if (c == OP_OPEN || c == OP_CLOSE || is_prefix(c)) {
            if (!add_position(0, false))
                return false;
            if (c == OP_OPEN && rnd_pending) {
                if (!add_position(kFormulaRndSlot, true))
                    return false;
                rnd_pending = false;
            }
            if (c == OP_RND)
                rnd_pending = true;
        }
        if (!add_operator(c))
            return false;
    }
    return true;
}

bool Compiler::tokenize(const char *t, int len)
{
    bool started = false, rnd_pending = false;
    int p = 0;
    while (p <= len) {
        bool named = false;
        if (!take_operand(t, p, &named))
            return false;
        if (named)
            continue;

        if (!started) {
            if (L.m != 1 || t[p] != '=')
                return false;
            // The target must be an operand number, not pi.
            if (L.pos[1] != 1)
                return false;
            started = true;
        }

        if (const int c = match_operator(t + p)) {
            if (!take_operator(c, t, p, rnd_pending))
                return false;
            p += op_len(c);
            continue;
        }

        // A number up to the next operator name; an exponent's sign stays.
        const int q = number_end(t, p, len);
        int slot;
        if (!new_slot(&slot))
            return false;
        float value = 0;
        if (!read_number(t + p, t + q, &value))
            unreadable_.set(slot);
        p_.cons[slot] = value;
        // The end of the text arrives here with nothing to read.
        if (!add_position(slot, q > p))
            return false;
        if (q >= len)
            break;
        p = q;
    }
    return true;
}

int Compiler::fit_name_at(const char *t) const
{
    for (int e = 1; e < fit_->name_count; ++e) {
        const char *name = fit_->names[e];
        int n = 0;
        while (name[n] && name[n] != ' ' && t[n] == name[n])
            ++n;
        if (name[n] != ' ' && name[n] != 0)
            continue;
        const char after = t[n];
        if ((after >= '0' && after <= '9') || (after >= 'a' && after <= 'z'))
            continue;
        return e;
    }
    return 0;
}

bool Compiler::add_variable(int name)
{
    if (p_.operands >= kFitMaxOccurrences)
        return limit("Equation too long: more than 29 x, y and parameters");
    const int v = ++p_.operands;
    p_.ims_If[v] = name;
    return add_position(v, true) || limit("Equation too long: more than 49 operands");
}

bool Compiler::tokenize_fit(const char *t, int len)
{
    bool started = false, rnd_pending = false, last_number = false;
    int p = 0;
    while (p < len) {
        last_number = false;
        if (const int e = fit_name_at(t + p)) {
            if (e == 1) {
                if (!add_position(kFormulaPiSlot, true))
                    return limit("Equation too long: more than 49 operands");
            } else if (!add_variable(e)) {
                return false;
            }
            p += static_cast<int>(std::strchr(fit_->names[e], ' ') - fit_->names[e]);
            if (!started) {
                if (L.m != 1 || t[p] != '=')
                    return false;
                started = true;
            }
            continue;
        }
        // The left-hand side is x, y or pi.
        if (!started)
            return false;

        if (const int c = match_operator(t + p)) {
            const bool sign = c == 4 || c == 5 || c == 13 || c == 14 || c == 22 || c == 23;
            if (sign && p > 0 && (t[p - 1] == '(' || t[p - 1] == '=')) {
                int slot;
                if (!new_slot(&slot))
                    return limit("Equation too long: over 65 numbers and operations");
                p_.cons[slot] = (c == 5 || c == 13 || c == 22) ? -1.0 : 1.0;
                if (!add_position(slot, true) || !add_operator(OP_TIMES))
                    return limit("Equation too long: over 49 operands or operators");
            } else {
                if (c == OP_OPEN || c == OP_CLOSE || is_prefix(c)) {
                    if (!add_position(0, false))
                        return limit("Equation too long: more than 49 operands");
                    if (c == OP_OPEN && rnd_pending) {
                        if (!add_position(kFormulaRndSlot, true))
                            return limit("Equation too long: more than 49 operands");
                        rnd_pending = false;
                    }
                    if (c == OP_RND)
                        rnd_pending = true;
                }
                if (!add_operator(c))
                    return limit("Equation too long: more than 49 operators");
            }
            p += op_len(c);
            continue;
        }

        // A token up to the next operator: a number, or a new parameter.
        int q = p;
        bool numeric = true;
        while (q < len) {
            const char ch = t[q];
            if (numeric && (ch == '+' || ch == '-') && q > p && t[q - 1] == 'e') {
                ++q;
                continue;
            }
            if (match_operator(t + q))
                break;
            if (!((ch >= '0' && ch <= '9') || ch == '.' || ch == 'e' || ch == ' '))
                numeric = false;
            ++q;
        }
        const bool number = numeric && !(q - p == 1 && t[p] == 'e');
        if (number) {
            int slot;
            if (!new_slot(&slot))
                return limit("Equation too long: over 65 numbers and operations");
            float value = 0;
            read_number(t + p, t + q, &value);
            p_.cons[slot] = value;
            if (!add_position(slot, true))
                return limit("Equation too long: more than 49 operands");
            last_number = true;
        } else {
            if (q - p > kFitNameLen)
                return limit("Equation error: a name longer than 46 characters");
            if (fit_->name_count >= kFitNames)
                return limit("Equation too long: more than 46 parameters");
            char *name = fit_->names[fit_->name_count++];
            std::memcpy(name, t + p, static_cast<size_t>(q - p));
            name[q - p] = ' ';
            name[q - p + 1] = 0;
            if (!add_variable(fit_->name_count - 1))
                return false;
        }
        p = q;
    }
    // The end of the text after a name or a bracket, as the curve
    // compiler marks it.
    if (!started)
        return false;
    return last_number || add_position(0, false) || limit("Equation too long: more than 49 operands");
}

bool Compiler::check_alignment()
{
    for (int k = 1; k < L.m - 1; ++k)
        if (L.pos[k] != 0 && k > L.n)
            return false;
    return !two_operands_;
}

Compiler::Rule Compiler::rule(int k) const
{
    const int c = code(k);
    if (code(k - 1) == OP_CLOSE)
        return PASS;
    if (c == OP_CLOSE)
        return code(k - 1) == OP_OPEN ? BRACKETS : PASS;
    if (c == OP_ASSIGN || c == OP_OPEN)
        return PASS;
    if (prio(k) < prio(k + 1) || is_prefix(code(k + 1)))
        return PASS;
    if (is_binary(c) && is_binary(code(k - 1)) && prio(k - 1) == prio(k))
        return PASS;
    if (prio(k) < prio(k - 1) && code(k - 1) != OP_OPEN)
        return PASS;
    return SELECT;
}

void Compiler::squeeze()
{
    int m = 0, n = 0;
    for (int k = 1; k <= L.m; ++k)
        if (!del_pos_[k])
            L.pos[++m] = L.pos[k];
    for (int k = 1; k <= L.n; ++k)
        if (!del_op_[k])
            L.op[++n] = L.op[k];
    L.m = m;
    L.n = n;
    std::fill(std::begin(del_pos_), std::end(del_pos_), false);
    std::fill(std::begin(del_op_), std::end(del_op_), false);
}

// One step of a pass over the operators: brackets at k - 1 and k around one
// position go (the position moves to k + 1, and the pass goes on past
// them); true when operator k is the one to apply now.
bool Compiler::selected(int &k, bool &changed)
{
    const Rule r = rule(k);
    if (r == BRACKETS) {
        L.pos[k + 1] = L.pos[k];
        del_op_[k - 1] = del_op_[k] = true;
        del_pos_[k - 1] = del_pos_[k] = true;
        changed = true;
        ++k;
        return false;
    }
    return r == SELECT;
}

// Operator k applied: its result in `slot` replaces position k + 1.
bool Compiler::apply(int k, int slot)
{
    if (unreadable_.test(L.pos[k]) || unreadable_.test(L.pos[k + 1]))
        return false;
    L.pos[k + 1] = slot;
    del_op_[k] = true;
    del_pos_[k] = true;
    return true;
}

int Compiler::reduce()
{
    // Folding passes: constants computed at compile time.
    int folded = -1;
    for (bool changed = true; changed && L.n > 1;) {
        changed = false;
        for (int k = 1; k <= L.n; ++k) {
            if (!selected(k, changed))
                continue;
            if (code(k) == OP_RND) {
                p_.random = 1;
                continue;
            }
            if (!is_constant_slot(L.pos[k]) || !is_constant_slot(L.pos[k + 1]))
                continue;
            int slot;
            if (!new_slot(&slot))
                return 0;
            double right = p_.cons[L.pos[k + 1]], left = p_.cons[L.pos[k]], result = 0;
            Plot_algeb_opera(code(k), &right, &left, &result, msg_);
            p_.cons[slot] = fit_ ? result : static_cast<double>(Ard_formula_store(result, msg_));
            if (!apply(k, slot))
                return 0;
            folded = slot;
            changed = true;
            break;
        }
        squeeze();
    }
    if (folded >= 0)
        p_.result = folded;
    else
        p_.result = L.m >= 2 ? L.pos[2] : 0;

    // Code generation: one operation per pass.
    while (L.n > 1) {
        bool changed = false;
        for (int k = 1; k <= L.n; ++k) {
            if (!selected(k, changed))
                continue;
            if (code(k) == OP_RND)
                p_.random = 1;
            int slot;
            if (!new_slot(&slot) || (p_.count >= kFormulaEntries - 1 && !too_long()))
                return 0;
            const int c = ++p_.count;
            p_.lpo[c] = code(k);
            p_.lpx[c] = L.pos[k + 1];
            p_.lpy[c] = L.pos[k];
            p_.lpr[c] = slot;
            p_.result = slot;
            if (!apply(k, slot))
                return 0;
            changed = true;
            break;
        }
        squeeze();
        if (!changed) {
            if (L.n == 2)
                break;
            error_ = 3;
            return 0;
        }
    }
    return unreadable_.test(p_.result) ? 0 : 1;
}

int Compiler::run(char *text)
{
    if (fit_) {
        const int len = static_cast<int>(std::strlen(text));
        if (!tokenize_fit(text, len))
            return error_ < 0 ? 0 : fail("Formula error (1)");
        if (!check_alignment())
            return fail("Formula error (2)");
        if (reduce())
            return 1;
        return fail(error_ == 3 ? "Formula error (3)" : "Formula error (1)");
    }
    // Blanks out, "=" after a leading "?", lower case.
    int len = 0;
    for (int i = 0; text[i]; ++i)
        if (text[i] != ' ')
            text[len++] = text[i];
    text[len] = 0;
    if (len < 2)
        return 0;
    if (text[0] == '?') {
        std::memmove(text + 2, text + 1, static_cast<size_t>(len));
        text[1] = '=';
        ++len;
    }
    for (int i = 0; i < len; ++i)
        if (text[i] >= 'A' && text[i] <= 'Z')
            text[i] = static_cast<char>(text[i] - 'A' + 'a');

    if (!tokenize(text, len))
        return error_ < 0 ? 0 : explain(text, len, 1);
    if (!check_alignment())
        return explain(text, len, 2);
    if (reduce())
        return 1;
    return explain(text, len, error_ == 3 ? 3 : 1);
}

// "Formula error (n)" and, when it can be told, what is wrong and where.
int Compiler::explain(const char *text, int len, int number)
{
    std::string why;
    if (too_long_)
        why = "too long (at most 49 operands, 49 operators and 65 numbers)";
    else if (curve_refused_)
        why = "no curve number may follow x or y here";
    else
        why = formula_syntax_error(text, len, names_.names);
    std::string message = "Formula error (" + std::to_string(number) + ")";
    if (!why.empty())
        message += ": " + why;
    return fail(message.c_str());
}

}  // namespace

int Ard_formula_compile(char *text, const FormulaOperands &operands, FormulaProgram &program, char *message)
{
    Code code;
    code.cons[kFormulaPiSlot] = static_cast<float>(3.14159265358979323846);
    if (message)
        message[0] = 0;
    Compiler c(operands, code, message);
    const int ok = c.run(text);
    program = FormulaProgram{};
    std::copy(std::begin(code.lpo), std::end(code.lpo), program.lpo);
    std::copy(std::begin(code.lpx), std::end(code.lpx), program.lpx);
    std::copy(std::begin(code.lpy), std::end(code.lpy), program.lpy);
    std::copy(std::begin(code.lpr), std::end(code.lpr), program.lpr);
    program.count = code.count;
    program.result = code.result;
    for (int i = 0; i < kFormulaSlots; ++i)
        program.cons[i] = static_cast<float>(code.cons[i]);
    std::copy(std::begin(code.ims_If), std::end(code.ims_If), program.ims_If);
    std::copy(std::begin(code.opcurve), std::end(code.opcurve), program.opcurve);
    program.operands = code.operands;
    program.random = code.random;
    return ok;
}

int Ard_fit_compile(char *text, FitProgram &program, char *message)
{
    program = FitProgram{};
    std::snprintf(program.names[0], sizeof program.names[0], "cs ");
    std::snprintf(program.names[1], sizeof program.names[1], "pi ");
    std::snprintf(program.names[2], sizeof program.names[2], "x ");
    std::snprintf(program.names[3], sizeof program.names[3], "y ");
    program.name_count = 4;
    Code code;
    code.cons[kFormulaPiSlot] = 3.1415927;
    if (message)
        std::snprintf(message, kFormulaMessageLen, "ok");
    Compiler c(program, code, message);
    const int ok = c.run(text);
    std::copy(std::begin(code.lpo), std::end(code.lpo), program.lpo);
    std::copy(std::begin(code.lpx), std::end(code.lpx), program.lpx);
    std::copy(std::begin(code.lpy), std::end(code.lpy), program.lpy);
    std::copy(std::begin(code.lpr), std::end(code.lpr), program.lpr);
    program.count = code.count;
    program.result = code.result;
    std::copy(std::begin(code.cons), std::end(code.cons), program.cons);
    std::copy(std::begin(code.ims_If), std::end(code.ims_If), program.ims_If);
    program.variables = code.operands;
    return ok;
}

double Ard_fit_run(FitProgram &p)
{
    double *cons = p.cons;
    for (int c = 1; c <= p.count; ++c) {
        double a = cons[p.lpx[c]], b = cons[p.lpy[c]];
        double r = cons[p.lpr[c]];
        Plot_algeb_opera(p.lpo[c], &a, &b, &r, nullptr);
        cons[p.lpr[c]] = r;
    }
    return cons[p.result];
}

float Ard_formula_store(double r, char *message)
{
    if (r > kFloatMax || r < -kFloatMax) {
        if (message && !message[0])
            say(message, "float overflow");
        return 0.0f;
    }
    if (r != 0 && std::fabs(r) < kFloatMin)
        return 0.0f;
    // No number (a negative number to a fractional power): kept, and said.
    if (std::isnan(r) && message && !message[0])
        say(message, "not a number");
    return static_cast<float>(r);
}

namespace {

// The evaluator's messages and what each means: what happened, and the
// value stored in its place (the fixed result of the operation, or the
// range rule's 0 when that result is beyond the float range).
constexpr struct {
    std::string_view message;
    const char *said;
} kDomainSaid[] = {
    {"0 division", "a division by zero; 0 is used in its place"},
    {"exp overflow", "exp of a number of size 710 or more; 0 is used in its place (e to the power 709 is beyond "
                     "the float range)"},
    {"log10 overflow", "log10 of zero or of a negative number; 0 is used in its place"},
    {"log overflow", "log of zero or of a negative number; 0 is used in its place"},
    {"sqrt overflow", "sqrt of a negative number; 0 is used in its place"},
    {"acosh overflow", "acosh of a number not above 1; 0 is used in its place"},
    {"atanh overflow", "atanh of a number not strictly between -1 and 1; 7.6 is used in its place (-7.6 for a "
                       "negative number)"},
    {"asind overflow", "asind of a number outside -1..1; 90 is used in its place (-90 below -1)"},
    {"acosd overflow", "acosd of a number outside -1..1; 0 is used in its place (-180 below -1)"},
    {"asin overflow", "asin of a number outside -1..1; 1.5708 is used in its place (-1.5708 below -1)"},
    {"acos overflow", "acos of a number not strictly between -1 and 1; 0 is used in its place (-3.14159 for -1 "
                      "and below)"},
    {"sinh overflow", "sinh of a number of size 710 or more; 0 is used in its place (sinh 710 is beyond the "
                      "float range)"},
    {"cosh overflow", "cosh of a number of size 710 or more; 0 is used in its place (cosh 710 is beyond the "
                      "float range)"},
    {"tanh overflow", "tanh of a number of size 710 or more; 1 is used in its place (-1 for a negative number)"},
    {"cscd overflow", "cosecd where the sine is 0; 0 is used in its place"},
    {"secd overflow", "secd where the cosine is 0; 0 is used in its place"},
    {"cotand overflow", "cotand where the tangent is 0; 0 is used in its place"},
    {"csc overflow", "cosec where the sine is 0; 0 is used in its place"},
    {"sec overflow", "sec where the cosine is 0; 0 is used in its place"},
    {"cotan overflow", "cotan where the tangent is 0; 0 is used in its place"},
    {"float overflow", "a result beyond the float range; 0 is used in its place"},
    {"not a number", "a result that is not a number (a negative number to a fractional power); NaN is kept in "
                     "its place"},
};

}  // namespace

const char *Ard_formula_domain_said(const char *message)
{
    for (const auto &d : kDomainSaid)
        if (d.message == message) return d.said;
    return message;
}

float cut_float(double v)
{
    if (v > kFloatMax)
        v = kFloatMax;
    else if (v < -kFloatMax)
        v = -kFloatMax;
    return static_cast<float>(v);
}

void Plot_algeb_opera(int code, double *right, double *left, double *result, char *message)
{
    double a = *right;
    const double b = *left;
    double &r = *result;
    if (code >= 4 && code <= 12)
        a = -a;
    // A domain check: the value when ok, else the fixed result and message.
    auto checked = [&](bool ok, auto value, double fixed, const char *text) {
        if (ok) {
            r = value();
        } else {
            r = fixed;
            say(message, text);
        }
    };
    switch (code) {
    case 4: case 13: case 22: r = b - a; break;
    case 5: case 14: case 23: r = b + a; break;
    case 6: case 15: case 24: r = power(b, a); break;
    case 7: case 16: case 25: r = b * a; break;
    case 8: case 17: case 26:
        checked(std::fabs(a) > 0, [&] { return b / a; }, 0, "0 division");
        break;
    case 9: case 18: case 27: r = to_i32(b) & to_i32(a); break;
    case 10: case 19: case 28: r = to_i32(b) | to_i32(a); break;
    case 11: case 20: case 29: r = to_i32(b) ^ to_i32(a); break;
    case 12: case 21: case 30: r = ~to_i32(a); break;
    case 51:
        checked(a != 0, [&] { return b - static_cast<double>(to_i32(b / a)) * a; }, 0, "0 division");
        break;
    case 31:
        checked(std::fabs(a) < 710, [&] { return std::exp(a); }, std::exp(709.0), "exp overflow");
        break;
    case 32:
        checked(a > 0, [&] { return std::log10(a); }, 0, "log10 overflow");
        break;
    case 33:
        checked(a > 0, [&] { return std::log(a); }, 0, "log overflow");
        break;
    case 34:
        checked(a >= 0, [&] { return std::sqrt(a); }, 0, "sqrt overflow");
        break;
    case 35: r = std::log(std::sqrt(a * a + 1) + a); break;
    case 36:
        checked(a > 1, [&] { return std::log(std::sqrt(a * a - 1) + a); }, 0, "acosh overflow");
        break;
    case 37:
        checked(std::fabs(a) < 1, [&] { return std::log(std::sqrt((a + 1) / (1 - a))); }, a < 0 ? -7.6 : 7.6, "atanh overflow");
        break;
    case 38:
        checked(std::fabs(a) <= 1, [&] { return std::asin(a) / kDeg; }, a < 0 ? -90 : 90, "asind overflow");
        break;
    case 39:
        checked(std::fabs(a) <= 1, [&] { return std::acos(a) / kDeg; }, a < 0 ? -180 : 0, "acosd overflow");
        break;
    case 40: r = std::atan(a) / kDeg; break;
    case 41: r = static_cast<double>(std::rand()) / RAND_MAX; break;
    case 42:
        checked(std::fabs(a) <= 1, [&] { return std::asin(a); }, a < 0 ? -1.570796327 : 1.570796327, "asin overflow");
        break;
    case 43:
        checked(std::fabs(a) < 1, [&] { return std::acos(a); }, a < 0 ? -3.141592654 : 0, "acos overflow");
        break;
    case 44: r = std::atan(a); break;
    case 45: r = std::sin(a * kDeg); break;
    case 46: r = std::cos(a * kDeg); break;
    case 47: r = std::tan(a * kDeg); break;
    case 48:
        checked(std::fabs(a) < 710, [&] { return std::sinh(a); }, a < 0 ? -std::sinh(710.0) : std::sinh(710.0), "sinh overflow");
        break;
    case 49:
        checked(std::fabs(a) < 710, [&] { return std::cosh(a); }, std::cosh(710.0), "cosh overflow");
        break;
    case 50: r = a < 0 ? -1 : 1; break;
    case 52:
        checked(std::fabs(a) < 710, [&] { return std::tanh(a); }, a < 0 ? -std::tanh(710.0) : std::tanh(710.0), "tanh overflow");
        break;
    case 53: case 54: case 55: case 56: case 57: case 58: {
        static const char *const kOverflow[] = {"cscd overflow", "secd overflow", "cotand overflow",
                                                 "csc overflow",  "sec overflow",  "cotan overflow"};
        const double x = code <= 55 ? a * kDeg : a;
        const int kind = (code - 53) % 3;
        const double s = kind == 0 ? std::sin(x) : kind == 1 ? std::cos(x) : std::tan(x);
        if (s != 0) {
            r = 1 / s;
        } else {
            r = 0;
            say(message, kOverflow[code - 53]);
        }
        break;
    }
    case 59: r = std::fabs(a); break;
    case 60: r = to_i32(a); break;
    case 61: r = std::sin(a); break;
    case 62: r = std::cos(a); break;
    case 63: r = std::tan(a); break;
    default: break;
    }
}

float Ard_formula_run(FormulaProgram &p, char *message)
{
    float *cons = p.cons;
    for (int c = 1; c <= p.count; ++c) {
        double a = cons[p.lpx[c]], b = cons[p.lpy[c]], r;
        // The frequent operations here; the others, and every domain
        // error, through Plot_algeb_opera.
        switch (p.lpo[c]) {
        case 22: r = b - a; break;
        case 23: r = b + a; break;
        case 24: r = power(b, a); break;
        case 25: r = b * a; break;
        case 26:
            if (a != 0) {
                r = b / a;
                break;
            }
            [[fallthrough]];
        default:
            r = cons[p.lpr[c]];
            Plot_algeb_opera(p.lpo[c], &a, &b, &r, message);
            break;
        case 61: r = std::sin(a); break;
        case 62: r = std::cos(a); break;
        }
        cons[p.lpr[c]] = Ard_formula_store(r, message);
    }
    return cons[p.result];
}

int Ard_formula_constant(const FormulaProgram &p) { return p.operands <= 1 && !p.random; }

int analconst_solving(char *text)
{
    for (char *s = text; *s; ++s)
        if (*s >= 'A' && *s <= 'Z')
            *s = static_cast<char>(*s - 'A' + 'a');
    const char *eq = std::strchr(text, '=');
    if (!eq)
        return 0;
    for (const char *s = eq + 1; *s; ++s) {
        if (*s == 'y')
            return 0;
        if (*s == 'x' && s[1] != 'p')
            return 0;
    }
    return 1;
}
