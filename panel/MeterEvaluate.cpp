// Evaluating a compiled meter equation: the postfix walk shared by the
// three kinds, and what each kind does with each token.
#include "panel/MeterEquation.h"
#include "values/ComplexPower.h"
#include "values/NumberText.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace {

// Both parts of a quotient that has no value.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// NotAccepted means the kind has no rule for the token, which is a failure of form. ValueFailure
// means the operand is outside the function's domain, and CheckStructure lets that pass.
enum class StepResult { Done, NotAccepted, ValueFailure };

// The complex quotient, scaled so that neither part of the divisor
// overflows; a divisor with a NaN part gives NaN + NaN j.
MeterComplex ComplexQuotient(MeterComplex n, MeterComplex d)
{
    // Divides through by the larger part of the divisor, so its square is never formed. Example
    // 1/(2j): c = 0, e = 2, r = 0, den = 2, giving (0, -0.5).
    const double a = n.real(), b = n.imag(), c = d.real(), e = d.imag();
    if (std::isnan(c) || std::isnan(e))
        return {kNaN, kNaN};
    if (std::fabs(c) > std::fabs(e)) {
        const double r = e / c, den = c + e * r;
        if (std::isnan(den) || den == 0.0)
            return {kNaN, kNaN};
        return {(a + b * r) / den, (b - a * r) / den};
    }
    // A divisor with zero imaginary part divides each part by its real part; when that is zero
    // too, the IEEE results are infinities or NaN.
    if (e == 0.0)
        return {a / c, b / c};
    const double r = c / e, den = c * r + e;
    if (std::isnan(den) || den == 0.0)
        return {kNaN, kNaN};
    return {(a * r + b) / den, (b * r - a) / den};
}

MeterComplex ComplexProduct(MeterComplex x, MeterComplex y)
{
    const double a = x.real(), b = x.imag(), c = y.real(), e = y.imag();
    return {a * c - b * e, a * e + b * c};
}

MeterComplex RealOnly(double value) { return {value, 0.0}; }

// v points at the top operands in the order they were pushed, so for A-B v[0] is A and v[1] is B.
StepResult ComplexStep(int type, const MeterComplex* v, MeterComplex& r)
{
    switch (type) {
    case MeterAdd: r = v[0] + v[1]; break;
    case MeterSubtract: r = v[0] - v[1]; break;
    case MeterMultiply: r = ComplexProduct(v[0], v[1]); break;
    case MeterDivide: r = ComplexQuotient(v[0], v[1]); break;
    case MeterPower: r = ComplexPower(v[0], v[1]); break;
    case MeterSin: r = std::sin(v[0]); break;
    case MeterCos: r = std::cos(v[0]); break;
    // TAN and the inverse functions act on the real part only and drop the imaginary part.
    case MeterTan: r = RealOnly(std::tan(v[0].real())); break;
    case MeterAsin: r = RealOnly(std::asin(v[0].real())); break;
    case MeterAcos: r = RealOnly(std::acos(v[0].real())); break;
    case MeterAtan: r = RealOnly(std::atan(v[0].real())); break;
    // ABS, ANGLE, REAL and IMAG give a real result with zero imaginary part.
    case MeterAbs: r = RealOnly(std::abs(v[0])); break;
    case MeterAngle: r = RealOnly(std::arg(v[0])); break;
    case MeterReal: r = RealOnly(v[0].real()); break;
    case MeterImag: r = RealOnly(v[0].imag()); break;
    case MeterSqrt: r = std::sqrt(v[0]); break;
    case MeterLog: r = std::log(v[0]); break;
    case MeterLog10: r = std::log10(v[0]); break;
    case MeterExp: r = std::exp(v[0]); break;
    case MeterConj: r = std::conj(v[0]); break;
    // Takes the real parts of both operands, so CMPLX(3,4) is 3 + 4j.
    case MeterCmplx: r = {v[0].real(), v[1].real()}; break;
    case MeterPos: r = CMeterEquation::PositiveSequence(v[0], v[1], v[2]); break;
    case MeterNeg: r = CMeterEquation::NegativeSequence(v[0], v[1], v[2]); break;
    case MeterZero: r = CMeterEquation::ZeroSequence(v[0], v[1], v[2]); break;
    case MeterSignChange: r = -v[0]; break;
    default: return StepResult::NotAccepted;
    }
    return StepResult::Done;
}

// Only SQRT of a negative and LOG or LOG10 of zero or less fail by value. Other domain errors,
// such as ASIN(2) or a division by zero, give NaN or infinity and succeed.
StepResult RealStep(int type, const double* v, double& r)
{
    switch (type) {
    case MeterAdd: r = v[0] + v[1]; break;
    case MeterSubtract: r = v[0] - v[1]; break;
    case MeterMultiply: r = v[0] * v[1]; break;
    case MeterDivide: r = v[0] / v[1]; break;
    case MeterPower: r = std::pow(v[0], v[1]); break;
    case MeterSin: r = std::sin(v[0]); break;
    case MeterCos: r = std::cos(v[0]); break;
    case MeterTan: r = std::tan(v[0]); break;
    case MeterAsin: r = std::asin(v[0]); break;
    case MeterAcos: r = std::acos(v[0]); break;
    case MeterAtan: r = std::atan(v[0]); break;
    case MeterAbs: r = std::fabs(v[0]); break;
    case MeterSqrt:
        if (v[0] < 0.0)
            return StepResult::ValueFailure;
        r = std::sqrt(v[0]);
        break;
    case MeterLog:
        if (v[0] <= 0.0)
            return StepResult::ValueFailure;
        r = std::log(v[0]);
        break;
    case MeterLog10:
        if (v[0] <= 0.0)
            return StepResult::ValueFailure;
        r = std::log10(v[0]);
        break;
    case MeterExp: r = std::exp(v[0]); break;
    case MeterSignChange: r = -v[0]; break;
    // ANGLE, REAL, IMAG, CONJ, CMPLX, POS, NEG, ZERO and the logical operators end here, so they
    // fail a real equation by its form.
    default: return StepResult::NotAccepted;
    }
    return StepResult::Done;
}

// NOT, AND and OR take any nonzero as true and give 0 or 1. XOR is bitwise, so it gives 0 or 1
// only from operands that are 0 or 1. Arithmetic, functions and sign change are not accepted.
StepResult LogicalStep(int type, const int* v, int& r)
{
    switch (type) {
    case MeterNot: r = v[0] == 0 ? 1 : 0; break;
    case MeterAnd: r = (v[0] != 0 && v[1] != 0) ? 1 : 0; break;
    case MeterOr: r = (v[0] == 0 && v[1] == 0) ? 0 : 1; break;
    case MeterXor: r = v[0] ^ v[1]; break;
    default: return StepResult::NotAccepted;
    }
    return StepResult::Done;
}

std::string ValueFailureMessage(int type)
{
    if (type == MeterSqrt)
        return "Negative argument for SQRT() in expression:\r\n";
    // The keyword table supplies the function's name for LOG and LOG10.
    return std::string("Nonpositive argument for ") + MeterKeywordTable[type] + "() in expression:\r\n";
}

// snprintf cuts the text at 159 characters.
std::string Formatted(const char* format, const char* text)
{
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, format, text);
    return buffer;
}

std::string Formatted(const char* format, int number)
{
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, format, number);
    return buffer;
}

// What an evaluation kind pushes for its operand tokens and how it names a
// token it does not accept.
struct ComplexKind {
    using Value = MeterComplex;
    // Walk has checked the type and index before calling, so any token here that is not a number
    // is a variable.
    static bool Operand(const CMeterEquation& e, const MeterToken& t, Value& v)
    {
        if (t.type == MeterNumber) { v = t.complexValue; return true; }
        v = e.complexValues[static_cast<std::size_t>(t.variableIndex)];
        return true;
    }
    // TRUE and FALSE are refused in complex and real equations.
    static bool Accepts(int type) { return type == MeterNumber || type == MeterVariable; }
    static StepResult Step(int type, const Value* v, Value& r) { return ComplexStep(type, v, r); }
    static std::string NotAccepted(int type)
    {
        // Types past MeterZero are named by their number.
        if (type > MeterZero)
            return Formatted("Unrecognized Token: # %d in expression:\r\n", type);
        return Formatted("Unrecognized Token: %s in expression:\r\n", MeterKeywordTable[type]);
    }
    // The length of the value list that an index must stay below.
    static std::size_t Count(const CMeterEquation& e) { return e.complexValues.size(); }
};

struct RealKind {
    using Value = double;
    static bool Operand(const CMeterEquation& e, const MeterToken& t, Value& v)
    {
        v = t.type == MeterNumber ? t.realValue : e.realValues[static_cast<std::size_t>(t.variableIndex)];
        return true;
    }
    static bool Accepts(int type) { return type == MeterNumber || type == MeterVariable; }
    static StepResult Step(int type, const Value* v, Value& r) { return RealStep(type, v, r); }
    static std::string NotAccepted(int type) { return Formatted("Unrecognized Token: %d in expression:\r\n", type); }
    static std::size_t Count(const CMeterEquation& e) { return e.realValues.size(); }
};

struct LogicalKind {
    using Value = int;
    static bool Operand(const CMeterEquation& e, const MeterToken& t, Value& v)
    {
        v = t.type == MeterLogical ? t.logicalValue : e.logicalValues[static_cast<std::size_t>(t.variableIndex)];
        return true;
    }
    // Number literals and constants are refused in logical equations.
    static bool Accepts(int type) { return type == MeterLogical || type == MeterVariable; }
    static StepResult Step(int type, const Value* v, Value& r) { return LogicalStep(type, v, r); }
    static std::string NotAccepted(int type)
    {
        return Formatted("Unrecognized Token: %d in Logical expression:\r\n", type);
    }
    static std::size_t Count(const CMeterEquation& e) { return e.logicalValues.size(); }
};

// Counts one entry into an evaluation for as long as it runs; an entry that
// finds another one under way raises the re-entry flag.
class EntryGuard {
public:
    // fetch_add returns the count before this entry, so a nonzero count means another evaluation
    // of the same kind on this record is under way. The flag is set here and never cleared.
    EntryGuard(MeterEntryCounter& counter, MeterEntryCounter& reentered) : counter_(counter)
    {
        if (counter_.value.fetch_add(1) > 0)
            reentered.value.store(1);
    }
    // Runs on every return from Walk, success or failure.
    ~EntryGuard() { counter_.value.fetch_sub(1); }
    EntryGuard(const EntryGuard&) = delete;
    EntryGuard& operator=(const EntryGuard&) = delete;

private:
    MeterEntryCounter& counter_;
};

}  // namespace

template <class Kind, class Value>
bool CMeterEquation::Walk(Kind, Value& out)
{
    // Cleared first so the flag describes only this evaluation.
    lastFailureIsValue = false;
    // Evaluations run once per sample: the stack keeps its storage between
    // them, one per thread and kind.
    thread_local std::vector<Value> stack;
    stack.clear();
    for (const MeterToken& token : postfix) {
        const int type = token.type;
        if (type == MeterNumber || type == MeterLogical || type == MeterVariable) {
            if (!Kind::Accepts(type)) {
                Fail(Kind::NotAccepted(type) + text);
                return false;
            }
            // A variable index beyond the values (the names were bound
            // anew after the compilation) fails rather than reads outside.
            if (type == MeterVariable &&
                (token.variableIndex < 0 || static_cast<std::size_t>(token.variableIndex) >= Kind::Count(*this))) {
                Fail("Unbound variable in expression:\r\n" + text);
                return false;
            }
            Value v{};
            Kind::Operand(*this, token, v);
            stack.push_back(v);
            continue;
        }
        // MeterKeyword maps a type outside the table to the unused row, which has no operands.
        const MeterKeywordRow& row = MeterKeyword(type);
        const std::size_t count = static_cast<std::size_t>(row.operands);
        // Zero operands marks a bracket, an operand type or the unused row, none of which can be
        // applied.
        if (count == 0) {
            Fail(Kind::NotAccepted(type) + text);
            return false;
        }
        if (stack.size() < count) {
            Fail(row.missing + text);
            return false;
        }
        Value result{};
        // The step reads the top count values in place; they are removed only after it succeeds.
        const StepResult step = Kind::Step(type, stack.data() + (stack.size() - count), result);
        if (step == StepResult::NotAccepted) {
            Fail(Kind::NotAccepted(type) + text);
            return false;
        }
        if (step == StepResult::ValueFailure) {
            Fail(ValueFailureMessage(type) + text, true);
            return false;
        }
        // Trace of 2 3 * 4 +: [2], [2,3], [6], [6,4], [10].
        stack.resize(stack.size() - count);
        stack.push_back(result);
    }
    if (stack.empty()) {
        Fail("Missing operand in expression:\r\n" + text);
        return false;
    }
    // More than one value left means operands with no operator between them; "A,B" compiles to A
    // B.
    if (stack.size() > 1) {
        Fail("Missing operator in expression:\r\n" + text);
        return false;
    }
    // out is written only here.
    out = stack.back();
    return true;
}

bool CMeterEquation::EvaluateComplex(MeterComplex& out)
{
    EntryGuard guard(complexEntries, reentered);
    return Walk(ComplexKind{}, out);
}

bool CMeterEquation::EvaluateReal(double& out)
{
    EntryGuard guard(realEntries, reentered);
    return Walk(RealKind{}, out);
}

bool CMeterEquation::EvaluateLogical(int& out)
{
    // Logical evaluations are not counted in any entry counter.
    return Walk(LogicalKind{}, out);
}

bool CMeterEquation::CheckStructure(MeterKind kind)
{
    // The equation runs on the values it currently holds, and the result is discarded.
    bool ok = false;
    switch (kind) {
    case MeterKind::Complex: { MeterComplex v; ok = EvaluateComplex(v); break; }
    case MeterKind::Real: { double v; ok = EvaluateReal(v); break; }
    case MeterKind::Logical: { int v; ok = EvaluateLogical(v); break; }
    }
    // A complex evaluation never fails by value, so for that kind only success passes.
    return ok || lastFailureIsValue;
}

namespace {

// Operands print the token's own fields, not bound values. A variable token keeps its defaults
// from compilation, so it prints FALSE or (0.0000, 0.0000).
std::string TokenText(const MeterToken& token, bool logical)
{
    if (logical && (token.type == MeterLogical || token.type == MeterVariable))
        return token.logicalValue ? " TRUE " : " FALSE ";
    if (!logical && (token.type == MeterNumber || token.type == MeterVariable)) {
        // " (%.4f, %.4f) " with a point whatever the C library's locale.
        std::string text = " (";
        AppendFixed(text, token.complexValue.real(), 0, 4);
        text += ", ";
        AppendFixed(text, token.complexValue.imag(), 0, 4);
        return text + ") ";
    }
    // Numeric dumps also print a logical literal as its truth value.
    if (!logical && token.type == MeterLogical)
        return token.logicalValue ? " TRUE " : " FALSE ";
    // Any other type prints its keyword text; an out-of-range type prints nothing.
    if (token.type >= 0 && token.type < kMeterKeywordCount)
        return MeterKeywordTable[token.type];
    return "";
}

void Dump(const std::vector<MeterToken>& tokens, bool logical, std::string& out)
{
    // out is replaced, not appended to, and every token text is followed by one blank.
    out.clear();
    for (const MeterToken& token : tokens)
        out += TokenText(token, logical) + " ";
}

}  // namespace

// Always true, since dumping cannot fail.
bool CMeterEquation::DumpInfix(std::string& out) const
{
    Dump(infix, false, out);
    return true;
}

bool CMeterEquation::DumpPostfix(std::string& out) const
{
    Dump(postfix, false, out);
    return true;
}

bool CMeterEquation::DumpInfixLogical(std::string& out) const
{
    Dump(infix, true, out);
    return true;
}

bool CMeterEquation::DumpPostfixLogical(std::string& out) const
{
    Dump(postfix, true, out);
    return true;
}
