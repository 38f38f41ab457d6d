// Runs a compiled expression: one pass over the postfix list on the value
// stack of the equation, each operator and built-in function handed to the
// CVariable operation of its code.
#include "values/AngleTrig.h"
#include "values/Equation.h"
#include "values/IntegerResult.h"
#include "values/KeywordTable.h"
#include "values/VariableTable.h"

#include <cmath>
#include <cstdio>

#include "numeric/RunFlags.h"

namespace {

// Text stored when an operation finds too few values on the stack, by code.
const char* MissingOperandMessage(int32_t code)
{
    static const char* const messages[KEYWORD_COUNT] = {
        nullptr, nullptr, nullptr, nullptr,
        "Missing sign change operand",
        nullptr, nullptr, nullptr,
        "Missing operands for reference operator [].",
        nullptr,
        "Missing addition operand",
        "Missing subtraction operand",
        "Missing multiplication operand",
        "Missing division operand",
        "Missing power operand",
        "Missing operand for ==",
        "Missing operand for !=",
        "Missing operand for >",
        "Missing operand for >=",
        "Missing operand for <",
        "Missing operand for <=",
        "Missing operand for !",
        "Missing operand for &",
        "Missing operand for |",
        "Missing argument for SIN()",
        "Missing argument for COS()",
        "Missing argument for TAN()",
        "Missing argument for ASIN()",
        "Missing argument for ACOS()",
        "Missing argument for ATAN()",
        "Missing argument for SINH()",
        "Missing argument for COSH()",
        "Missing argument for TANH()",
        "Missing argument for ASINH()",
        "Missing argument for ACOSH()",
        "Missing argument for ATANH()",
        "Missing argument for SIGN()",
        "Missing argument for ABS()",
        "Missing argument for ARG()",
        "Missing argument for SQRT()",
        "Missing argument for LOG()",
        "Missing argument for LOG10()",
        "Missing argument for EXP()",
        "Missing argument for INT()",
        "Missing argument for REAL()",
        "Missing argument for IMAG()",
        "Missing argument(s) for CMPLX()",
        "Missing argument(s) for POLAR()",
        "Missing argument for INV()",
        "Missing argument for DET()",
        "Missing argument for TRAN()",
        "Missing argument for CONJ()",
        "Missing argument for DIAG()",
        "Missing argument for EVAL()",
        "Missing argument for EVEL()",
        "Missing argument for SVD()",
        "Missing operand for BESSEL0",
        "Missing operand for BESSEL1",
        "Missing operand for BESSELD",
        "Missing operand for KELVIN0",
        "Missing operand for KELVIN1",
        "Missing operand for KELVIND",
        "Missing operand for ERF",
        "Missing operand for LGAMMA",
        "Missing operand for MIN",
        "Missing operand for MAX",
        "Missing operand for FOPDIST",
        "Missing operand for FOPERROR",
        "Missing operand for EARTHRES",
        "Missing operand for EASTING",
        "Missing operand for NORTHING",
        "Missing operand for LONGITUDE",
        "Missing operand for LATITUDE",
        "Missing operand for CHISQUARE",
        "Missing operand for MODEXP",
    };
    return messages[code];
}

// Operand count of each operation code (the argument counts of the keyword
// table, 3 for the subscript); 0 for codes that are no operation.
int32_t OperandCount(int32_t code)
{
    static constexpr int8_t counts[KEYWORD_COUNT] = {
        0, 0, 0, 0, 1, 0, 0, 0, 3, 0,             // literals, target, sign, brackets
        2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 1, 2, 2,  // operators
        1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,        // SIN .. ATANH
        1, 1, 1, 1, 1, 1, 1, 1, 1, 1,              // SIGN .. IMAG
        2, 2,                                      // CMPLX, POLAR
        1, 1, 1, 1, 1, 1, 1, 3,                    // INV .. EVEC, SVD
        1, 1, 1, 1, 1, 1, 1,                       // BESSEL0 .. ERF
        2, 2, 2, 2, 3, 3, 2, 2, 2, 2, 2, 3,        // LGAMMA .. MODEXP
    };
    return code >= 0 && code < KEYWORD_COUNT ? counts[code] : 0;
}

// The exact result of + - * on two integers.
int64_t ExactIntegers(int32_t code, int32_t a, int32_t b)
{
    if (code == CODE_ADD) return ExactSum(a, b);
    if (code == CODE_SUBTRACT) return ExactDifference(a, b);
    return ExactProduct(a, b);
}

// x + y, x - y or x * y for x an integer or a real, and y an integer
// (yIsInteger, its value in yInteger and yValue) or a real (yValue), with the
// results of the CVariable operators: two integers give an integer while it
// fits in 32 bits and the real result beyond, any real makes a real.
inline void ScalarArithmeticWith(int32_t code, CVariable& x, bool yIsInteger, int32_t yInteger, double yValue)
{
    if (x.type == TypeInteger && yIsInteger) {
        SetExactInteger(x, ExactIntegers(code, x.intValue, yInteger));
        return;
    }
    const double a = x.IntegerOrRealValue();
    x.SetReal(code == CODE_ADD ? a + yValue : code == CODE_SUBTRACT ? a - yValue : a * yValue);
}

// + - * of two integers or reals, the common case of scalar loops, done
// here with the same results as the CVariable operators. False for any
// other pair of kinds, which then go to the operators.
inline bool ScalarArithmetic(int32_t code, CVariable& x, const CVariable& y)
{
    if (!x.IsIntegerOrReal() || !y.IsIntegerOrReal()) return false;
    ScalarArithmeticWith(code, x, y.type == TypeInteger, y.intValue, y.IntegerOrRealValue());
    return true;
}

// True when the token is + - or * (the end of the list is none).
inline bool IsScalarOperator(const EquationToken* token, const EquationToken* end)
{
    return token != end &&
           (token->code == CODE_ADD || token->code == CODE_SUBTRACT || token->code == CODE_MULTIPLY);
}

// SIN, COS and TAN of an integer or real, as the CVariable functions do
// them. False for other kinds.
inline bool ScalarTrig(int32_t code, CVariable& x)
{
    if (!x.IsIntegerOrReal()) return false;
    const double angle = x.IntegerOrRealValue();
    x.SetReal(code == CODE_SIN ? SineOfAngle(angle) : code == CODE_COS ? CosineOfAngle(angle) : TangentOfAngle(angle));
    return true;
}

// Matrix and engineering functions change their receiver's matrix in place
// and expect to own it; the scalar functions among them read it only.
bool NeedsOwnedReceiver(int32_t code)
{
    return code >= CODE_INV && code != CODE_MIN && code != CODE_MAX && code != CODE_MODEXP;
}

// Pushes what behaves as a copy of the variable. A scalar's fields are copied
// into the slot; a matrix is viewed, not copied, so that a subscript or a
// function that only reads it costs the same for every size. The name is not
// copied: the slot only records which entry it came from (see NameSlot).
void PushVariable(CVariable& slot, int32_t& nameSource, int32_t index, bool& viewsPushed)
{
    nameSource = index;
    slot.ViewValueOf(VariableTable[index]);
    if (slot.IsBorrowed()) viewsPushed = true;
}

// Prepares a slot for a literal: no name, index 0, no second text.
void PushLiteral(CVariable& slot, int32_t& nameSource)
{
    nameSource = -1;
    slot.ReleasePayloads();
    slot.index = 0;
    if (!slot.secondText.empty()) slot.secondText.clear();
}

}  // namespace

// Stack values carry the name of their leftmost variable only where an
// operation reads it (subscript messages, SVD's check of its targets): the
// slot at 'position' gets it just before such an operation, and loses it
// again after, so that no push or arithmetic copies a name.
void CEquation::NameSlot(int32_t position)
{
    const int32_t source = NameSource[position];
    if (source >= 0 && source < static_cast<int32_t>(VariableTable.size()))
        Stack[position].name = VariableTable[source].name;
    else
        Stack[position].name.clear();
}

void CEquation::UnnameSlot(int32_t position)
{
    Stack[position].name.clear();
}

// After an evaluation that viewed a matrix no slot may keep viewing a table
// entry, since the entry can change before the next one: live values take
// their own copies (a copy only when the result is a bare matrix variable),
// the rest let go of their matrices.
[[gnu::noinline]] void CEquation::SettleStack()
{
    viewsPushed = false;
    for (int32_t i = 0; i < static_cast<int32_t>(Stack.size()); ++i) {
        CVariable& slot = Stack[i];
        if (!slot.realMatrix && !slot.complexMatrix) continue;
        if (i < StackDepth)
            slot.MakeOwned();
        else
            slot.ReleasePayloads();
    }
}

// Evaluate has sized the stack to the postfix list, which bounds its depth.
// The loop keeps the depth in a local and stores it back for the operations
// that read it.
// Inlined into Evaluate, its only caller: a call per expression counts in
// scalar loops.
[[gnu::always_inline]] inline bool CEquation::RunPostfix()
{
    CVariable* const stack = Stack.data();
    int32_t* const names = NameSource.data();
    int32_t depth = 0;
    const EquationToken* const end = Postfix.data() + Postfix.size();
    for (const EquationToken* token = Postfix.data(); token != end; ++token) {
        const int32_t code = token->code;
        switch (code) {
        // An integer or real operand followed by + - or * on an integer or
        // real below it is applied at once, without a slot of its own: the
        // operator would read it from that slot and leave the slot behind.
        case CODE_INTEGER: {
            if (depth >= 1 && IsScalarOperator(token + 1, end) && stack[depth - 1].IsIntegerOrReal()) {
                const int32_t value = token->integerValue;
                ++token;
                ScalarArithmeticWith(token->code, stack[depth - 1], true, value, value);
                break;
            }
            CVariable& slot = stack[depth];
            PushLiteral(slot, names[depth++]);
            slot.type = TypeInteger;
            slot.intValue = token->integerValue;
            break;
        }
        case CODE_REAL: {
            if (depth >= 1 && IsScalarOperator(token + 1, end) && stack[depth - 1].IsIntegerOrReal()) {
                const double value = token->realValue;
                ++token;
                ScalarArithmeticWith(token->code, stack[depth - 1], false, 0, value);
                break;
            }
            CVariable& slot = stack[depth];
            PushLiteral(slot, names[depth++]);
            slot.type = TypeReal;
            slot.realValue = token->realValue;
            break;
        }
        case CODE_VARIABLE: {
            const CVariable& entry = VariableTable[token->variableIndex];
            if (depth >= 1 && IsScalarOperator(token + 1, end) && entry.IsIntegerOrReal() &&
                stack[depth - 1].IsIntegerOrReal()) {
                ++token;
                ScalarArithmeticWith(token->code, stack[depth - 1], entry.type == TypeInteger, entry.intValue,
                                     entry.IntegerOrRealValue());
                break;
            }
            PushVariable(stack[depth], names[depth], token->variableIndex, viewsPushed);
            ++depth;
            break;
        }
        case CODE_TARGET: {
            CVariable& target = VariableTable[token->variableIndex];
            Result = &target;
            names[depth] = token->variableIndex;
            CVariable& slot = stack[depth++];
            slot.ReleasePayloads();
            slot.type = TypeReference;
            slot.index = target.index;
            if (!slot.secondText.empty()) slot.secondText.clear();
            slot.rows = target.rows;
            slot.cols = target.cols;
            break;
        }
        case CODE_ADD:
        case CODE_SUBTRACT:
        case CODE_MULTIPLY:
            if (depth >= 2 && ScalarArithmetic(code, stack[depth - 2], stack[depth - 1])) {
                --depth;
                break;
            }
            goto general;
        case CODE_SIN:
        case CODE_COS:
        case CODE_TAN:
            if (depth >= 1 && ScalarTrig(code, stack[depth - 1])) break;
            goto general;
        default:
        general:
            StackDepth = depth;
            if (!ApplyOperation(code)) return false;
            depth = StackDepth;
        }
    }
    StackDepth = depth;

    if (StackDepth == 0) {
        ErrorMessage = "Missing operand";
        return false;
    }
    if (StackDepth > 1) {
        ErrorMessage = "Too many operands";
        return false;
    }
    if (!LeftSideFlag) Result = &Stack[0];
    return Result != nullptr;
}

bool CEquation::Evaluate()
{
    TargetRow = -1;
    TargetColumn = -1;
    Result = nullptr;
    StackDepth = 0;
    // One slot per token is the most the postfix list can need, so the slots
    // never move while the list runs.
    if (NameSource.size() < Postfix.size()) {
        Stack.resize(Postfix.size());
        NameSource.resize(Postfix.size(), -1);
    }
    bool success = RunPostfix();
    if (viewsPushed) SettleStack();
    // A numerical routine that sees the stop request returns at once, with a
    // partial result (EVAL, DET, products) or a failure of its own (INV
    // reports a singular matrix). So an evaluation during which the request
    // was raised has no value to use and no failure to report: it fails
    // without a message, the statement neither prints nor assigns, and the
    // run ends as stopped. Within a run the flag is only ever raised, so a
    // request raised after this test found every poll inside clear and the
    // value complete.
    if (StopRequested()) {
        ErrorMessage.clear();
        return false;
    }
    return success;
}

[[gnu::noinline]] bool CEquation::ApplyOperation(int32_t code)
{
    int32_t operands = OperandCount(code);
    if (operands == 0) {
        char buffer[48];
        std::snprintf(buffer, sizeof buffer, "Unrecognized Token: %d", code);
        ErrorMessage = buffer;
        return false;
    }
    if (StackDepth < operands) {
        ErrorMessage = MissingOperandMessage(code);
        return false;
    }
    CVariable* first = &Stack[StackDepth - operands];
    if (!CallOperation(code, first)) return false;
    StackDepth -= operands - 1;
    return true;
}

// Calls the operation of code on the receiver operands[0] with the values
// above it as arguments.
bool CEquation::CallOperation(int32_t code, CVariable* operands)
{
    CVariable& x = operands[0];
    std::string& e = ErrorMessage;
    if (NeedsOwnedReceiver(code)) x.MakeOwned();
    switch (code) {
    case CODE_NEGATE: return x.Negate(e);
    case CODE_CLOSE_BRACKET: {
        bool targetMode = x.type == TypeReference;
        const int32_t position = static_cast<int32_t>(operands - Stack.data());
        NameSlot(position);
        const bool done = x.MatrixSubscript(operands[1], operands[2], targetMode, e);
        UnnameSlot(position);
        if (!done) return false;
        if (targetMode) {
            TargetRow = x.rows;
            TargetColumn = x.cols;
        }
        return true;
    }
    case CODE_ADD: return x.Add(operands[1], e);
    case CODE_SUBTRACT: return x.Subtract(operands[1], e);
    case CODE_MULTIPLY: return x.Multiply(operands[1], e);
    case CODE_DIVIDE: return x.Divide(operands[1], e);
    case CODE_POWER: return x.Power(operands[1], e);
    case CODE_EQUAL: return x.IsEqual(operands[1], e);
    case CODE_NOT_EQUAL: return x.IsNotEqual(operands[1], e);
    case CODE_GREATER: return x.IsGreater(operands[1], e);
    case CODE_GREATER_EQUAL: return x.IsGreaterEqual(operands[1], e);
    case CODE_LESS: return x.IsLess(operands[1], e);
    case CODE_LESS_EQUAL: return x.IsLessEqual(operands[1], e);
    case CODE_NOT: return x.LogicalNot(e);
    case CODE_AND: return x.LogicalAnd(operands[1], e);
    case CODE_OR: return x.LogicalOr(operands[1], e);
    case CODE_SIN: return x.Sin(e);
    case CODE_COS: return x.Cos(e);
    case CODE_TAN: return x.Tan(e);
    case CODE_ASIN: return x.ArcSin(e);
    case CODE_ACOS: return x.ArcCos(e);
    case CODE_ATAN: return x.ArcTan(e);
    case CODE_SINH: return x.Sinh(e);
    case CODE_COSH: return x.Cosh(e);
    case CODE_TANH: return x.Tanh(e);
    case CODE_ASINH: return x.ArcSinh(e);
    case CODE_ACOSH: return x.ArcCosh(e);
    case CODE_ATANH: return x.ArcTanh(e);
    case CODE_SIGN: return x.Sign(e);
    case CODE_ABS: return x.Magnitude(e);
    case CODE_ARG: return x.Arg(e);
    case CODE_SQRT: return x.SquareRoot(e);
    case CODE_LOG: return x.Log(e);
    case CODE_LOG10: return x.Log10(e);
    case CODE_EXP: return x.Exp(e);
    case CODE_INT: return x.Int(e);
    case CODE_REAL_PART: return x.Real(e);
    case CODE_IMAG: return x.Imag(e);
    case CODE_CMPLX: return x.Cmplx(operands[1], e);
    case CODE_POLAR: return x.Polar(operands[1], e);
    case CODE_INV: return x.GetInverse(e);
    case CODE_DET: return x.GetDeterminant(e);
    case CODE_TRAN: return x.GetTranspose(e);
    case CODE_CONJ: return x.GetConj(e);
    case CODE_DIAG: return x.GetDiagonal(e);
    case CODE_EVAL: return x.GetEigenVal(e);
    case CODE_EVEC: return x.GetEigenVec(e);
    case CODE_SVD:
        // SVD writes the table entries named by its last two arguments:
        // values below it that view those entries take their own copies
        // first, so that they keep the values they had when pushed.
        for (CVariable* below = Stack.data(); below != operands; ++below) below->MakeOwned();
        {
            const int32_t position = static_cast<int32_t>(operands - Stack.data());
            for (int32_t k = 0; k < 3; ++k) NameSlot(position + k);
            const bool done = x.GetSVD(operands[1], operands[2], e);
            for (int32_t k = 0; k < 3; ++k) UnnameSlot(position + k);
            return done;
        }
    case CODE_BESSEL0:
    case CODE_BESSEL1:
    case CODE_BESSELD:
    case CODE_KELVIN0:
    case CODE_KELVIN1:
    case CODE_KELVIND: return x.GetBessel(code - CODE_BESSEL0, e);
    case CODE_ERF: return x.GetErf(e);
    case CODE_LGAMMA: return x.GetLowerIncGamma(operands[1], e);
    case CODE_MIN: return x.GetMinMax(operands[1], 1, e);
    case CODE_MAX: return x.GetMinMax(operands[1], 2, e);
    case CODE_FOPDIST: return x.GetFopDist(operands[1], e);
    case CODE_FOPERROR: return x.GetFopError(operands[1], operands[2], e);
    case CODE_EARTHRES: return x.GetEarthRes(operands[1], operands[2], e);
    case CODE_EASTING: return x.GetEasting(operands[1], e);
    case CODE_NORTHING: return x.GetNorthing(operands[1], e);
    case CODE_LONGITUDE: return x.GetLongitude(operands[1], e);
    case CODE_LATITUDE: return x.GetLatitude(operands[1], e);
    case CODE_CHISQUARE: return x.GetChiSquare(operands[1], e);
    case CODE_MODEXP: return x.GetModExp(operands[1], operands[2], e);
    default: return false;
    }
}

bool CEquation::EvaluateInteger(int32_t& value)
{
    if (!Evaluate()) return false;
    if (Result->type == TypeInteger) {
        value = Result->intValue;
        return true;
    }
    if (Result->type == TypeReal) {
        value = RoundToInt32(Result->realValue);
        return true;
    }
    ErrorMessage = "Invalid Variable " + Text + " Type";
    return false;
}

bool CEquation::EvaluateReal(double& value)
{
    if (!Evaluate()) return false;
    if (Result->type == TypeInteger) {
        value = Result->intValue;
        return true;
    }
    if (Result->type == TypeReal) {
        value = Result->realValue;
        return true;
    }
    ErrorMessage = "Invalid Variable " + Text + " Type";
    return false;
}

bool CEquation::AssignReal(double x)
{
    if (!Evaluate()) return false;
    if (Result->IsMatrix()) {
        ErrorMessage = "Invalid Variable " + Text + " Type";
        return false;
    }
    Result->type = TypeReal;
    Result->realValue = x;
    return true;
}
