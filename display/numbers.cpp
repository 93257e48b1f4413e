#include "display/numbers.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

namespace {

// A magnitude as decimal digits: |v| ≈ 0.d1…dn × 10^point, d1 ≠ 0, no trailing zeros.
struct Decimal {
    char digits[17];
    int count;
    int point;
};

// A non-negative integer of up to 84 × 32 bits, least significant word first: enough for
// the mantissa of any double times 5^1074.
struct BigInt {
    std::uint32_t word[84];
    int count;
};

void multiply(BigInt& b, std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (int i = 0; i < b.count; ++i) {
        carry += static_cast<std::uint64_t>(b.word[i]) * factor;
        b.word[i] = static_cast<std::uint32_t>(carry);
        carry >>= 32;
    }
    if (carry != 0) b.word[b.count++] = static_cast<std::uint32_t>(carry);
}

std::uint32_t divide(BigInt& b, std::uint32_t divisor) {  // returns the remainder
    std::uint64_t rest = 0;
    for (int i = b.count - 1; i >= 0; --i) {
        rest = rest << 32 | b.word[i];
        b.word[i] = static_cast<std::uint32_t>(rest / divisor);
        rest %= divisor;
    }
    while (b.count > 0 && b.word[b.count - 1] == 0) --b.count;
    return static_cast<std::uint32_t>(rest);
}

// The exact value of a finite, nonzero |v| is mantissa × 2^exponent. As an integer N with
// |v| = N × 10^-fractionDigits: N = mantissa × 2^exponent, or mantissa × 5^-exponent with
// -exponent fraction digits.
BigInt exactInteger(double v, int& fractionDigits) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    const int biased = static_cast<int>(bits >> 52 & 0x7FF);
    std::uint64_t mantissa = bits & ((std::uint64_t{1} << 52) - 1);
    int exponent = -1074;
    if (biased != 0) {
        mantissa |= std::uint64_t{1} << 52;
        exponent = biased - 1075;
    }
    BigInt n{};
    n.word[0] = static_cast<std::uint32_t>(mantissa);
    n.word[1] = static_cast<std::uint32_t>(mantissa >> 32);
    n.count = n.word[1] != 0 ? 2 : 1;
    fractionDigits = exponent < 0 ? -exponent : 0;
    for (int k = exponent; k > 0; --k) multiply(n, 2);
    int fives = fractionDigits;
    for (; fives >= 13; fives -= 13) multiply(n, 1220703125);  // 5^13
    for (; fives > 0; --fives) multiply(n, 5);
    return n;
}

int digitCount(std::uint32_t chunk) {
    int count = 1;
    while (chunk >= 10) {
        chunk /= 10;
        ++count;
    }
    return count;
}

using U128 = unsigned __int128;

constexpr int POWERS = 39;
struct PowersOfTen {
    U128 p[POWERS];  // 10^0 … 10^38
};

constexpr PowersOfTen makePowersOfTen() {
    PowersOfTen t{};
    t.p[0] = 1;
    for (int i = 1; i < POWERS; ++i) t.p[i] = t.p[i - 1] * 10;
    return t;
}

constexpr PowersOfTen TEN = makePowersOfTen();

// The decimal digits of n (n < 10^39).
int digitCount(U128 n) {
    int count = 1;
    while (count < POWERS && n >= TEN.p[count]) ++count;
    return count;
}

struct DigitPairs {
    char pair[200];  // "00" … "99"
};

constexpr DigitPairs makeDigitPairs() {
    DigitPairs t{};
    for (int i = 0; i < 100; ++i) {
        t.pair[2 * i] = static_cast<char>('0' + i / 10);
        t.pair[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return t;
}

constexpr DigitPairs PAIRS = makeDigitPairs();

// The last `count` decimal digits of n into out[0 … count − 1], with leading zeros.
void writeDigits(char* out, std::uint32_t n, int count) {
    int i = count;
    for (; i >= 2; i -= 2) {
        const std::uint32_t two = n % 100;
        n /= 100;
        out[i - 2] = PAIRS.pair[2 * two];
        out[i - 1] = PAIRS.pair[2 * two + 1];
    }
    if (i == 1) out[0] = static_cast<char>('0' + n % 10);
}

// floor(x · log10 2) for |x| up to about 1,600 (78913 / 2^18 is log10 2 to seven digits).
int floorLog10Pow2(int x) { return x >= 0 ? (x * 78913) >> 18 : -((-x * 78913 + (1 << 18) - 1) >> 18); }

// The first 17 significant digits of the exact |v| (cut, not rounded) as a whole number of 17
// digits, and the decimal point, in 128-bit integers: |v| = m · 2^e is a whole number below
// 2^128, or m · 10^k / 2^-e is below 2^128 for the k that leaves 17 digits. False for values
// outside that range (below about 10^-6 or above 10^38): they take the long way.
bool leadingDigitsFast(double v, std::uint64_t& leading, int& point) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    const int biased = static_cast<int>(bits >> 52 & 0x7FF);
    if (biased == 0) return false;
    const std::uint64_t mantissa = (bits & ((std::uint64_t{1} << 52) - 1)) | std::uint64_t{1} << 52;
    const int exponent = biased - 1075;
    U128 q;
    if (exponent >= 0) {
        if (exponent > 74) return false;
        const U128 n = static_cast<U128>(mantissa) << exponent;
        const int digits = digitCount(n);
        q = digits <= 17 ? n * TEN.p[17 - digits] : n / TEN.p[digits - 17];
        point = digits;
    } else {
        // |v| lies in [2^(top - 1), 2^top): its whole part has about floor((top - 1) · log10 2) + 1 digits.
        const int top = 53 + exponent;
        int k = 17 - (floorLog10Pow2(top - 1) + 1);
        if (k < 0 || k > 22 || -exponent > 127) return false;
        q = (static_cast<U128>(mantissa) * TEN.p[k]) >> -exponent;
        // The estimate of the digits is short by at most one: q < 10^18 fits in 64 bits, where
        // the division by ten is a multiplication rather than a library call.
        if (q >= TEN.p[19]) return false;
        auto small = static_cast<std::uint64_t>(q);
        while (small >= static_cast<std::uint64_t>(TEN.p[17])) {
            small /= 10;  // floor(floor(x) / 10) = floor(x / 10)
            --k;
        }
        if (small < static_cast<std::uint64_t>(TEN.p[16])) return false;
        q = small;
        point = 17 - k;
    }
    leading = static_cast<std::uint64_t>(q);
    return true;
}

// The same digits through the exact integer of any double, in base 10^9 chunks; `taken` may be
// below 17 where the exact value has fewer digits.
int leadingDigitsExact(double v, char leading[17], int& point) {
    int fractionDigits = 0;
    BigInt n = exactInteger(v, fractionDigits);
    std::uint32_t chunks[90];  // base 10^9, least significant first
    int chunkCount = 0;
    while (n.count > 0) chunks[chunkCount++] = divide(n, 1000000000);
    int taken = 0;
    for (int c = chunkCount - 1; c >= 0 && taken < 17; --c) {
        const int width = c == chunkCount - 1 ? digitCount(chunks[c]) : 9;
        for (int i = width - 1; i >= 0 && taken < 17; --i) {
            std::uint32_t digit = chunks[c];
            for (int k = 0; k < i; ++k) digit /= 10;
            leading[taken++] = static_cast<char>('0' + digit % 10);
        }
    }
    point = digitCount(chunks[chunkCount - 1]) + 9 * (chunkCount - 1) - fractionDigits;
    return taken;
}

// 16 digits rounded half up on the seventeenth of the 17-digit whole number `leading`, without
// trailing zeros: as numbers, then written two digits at a time.
Decimal fromLeadingDigits(std::uint64_t leading, int point) {
    Decimal d;
    d.point = point;
    std::uint64_t r = leading / 10 + (leading % 10 >= 5 ? 1 : 0);
    if (r == 10000000000000000) {  // sixteen nines carried into a new digit
        r = 1000000000000000;
        ++d.point;
    }
    // At most 15 trailing zeros (r has 16 digits): eight, four, two and one of them in turn.
    int count = 16;
    for (const auto& [power, zeros] : {std::pair<std::uint64_t, int>{100000000, 8}, {10000, 4}, {100, 2}, {10, 1}}) {
        if (r % power == 0) {
            r /= power;
            count -= zeros;
        }
    }
    d.count = count;
    if (count > 8) {
        writeDigits(d.digits + count - 8, static_cast<std::uint32_t>(r % 100000000), 8);
        writeDigits(d.digits, static_cast<std::uint32_t>(r / 100000000), count - 8);
    } else {
        writeDigits(d.digits, static_cast<std::uint32_t>(r), count);
    }
    return d;
}

// At most 16 significant digits of |v|, rounded half up from its exact value. Half up needs
// only the seventeenth digit: the rest lies at or above one half exactly when it is 5 or more.
Decimal decimalForm(double v) {
    const double magnitude = std::fabs(v);
    std::uint64_t fast = 0;
    int point = 0;
    if (leadingDigitsFast(magnitude, fast, point)) return fromLeadingDigits(fast, point);
    char leading[17];
    Decimal d;
    const int taken = leadingDigitsExact(magnitude, leading, d.point);
    d.count = taken < 16 ? taken : 16;
    std::memcpy(d.digits, leading, d.count);
    if (taken == 17 && leading[16] >= '5') {
        int i = 15;
        while (i >= 0 && d.digits[i] == '9') d.digits[i--] = '0';
        if (i >= 0) {
            ++d.digits[i];
        } else {
            d.digits[0] = '1';
            ++d.point;
        }
    }
    while (d.digits[d.count - 1] == '0') --d.count;
    return d;
}

void append(NumberText& t, char c) { t.text[t.length++] = c; }

void append(NumberText& t, const char* s, int count) {
    for (int i = 0; i < count; ++i) append(t, s[i]);
}

void append(NumberText& t, const char* s) { append(t, s, static_cast<int>(std::strlen(s))); }

// Two digits, three past 99.
void appendExponent(NumberText& t, int e) {
    if (e > 99) append(t, static_cast<char>('0' + e / 100));
    append(t, static_cast<char>('0' + e / 10 % 10));
    append(t, static_cast<char>('0' + e % 10));
}

bool appendNotFinite(NumberText& t, double value) {
    if (std::isnan(value)) {
        append(t, "%NAN");
        return true;
    }
    if (std::isinf(value)) {
        append(t, "%INF");
        return true;
    }
    return false;
}

// Digits with an increment at the last one; the buffer leaves room for a carry in front.
struct DigitString {
    char digits[330];
    int count;
};

void increment(DigitString& s) {
    int i = s.count - 1;
    while (i >= 0 && s.digits[i] == '9') s.digits[i--] = '0';
    if (i >= 0) {
        ++s.digits[i];
        return;
    }
    std::memmove(s.digits + 1, s.digits, s.count);
    s.digits[0] = '1';
    ++s.count;
}

// |value| in hundredths, rounded half up on its 16-digit form: no leading zeros, "0" for none.
DigitString hundredths(const Decimal& d) {
    DigitString r;  // only the first `count` digits are ever read: no clearing of the buffer
    r.count = 0;
    const int keep = d.point + 2;
    if (keep < 0) {
        r.digits[r.count++] = '0';
        return r;
    }
    for (int i = 0; i < keep; ++i) r.digits[r.count++] = i < d.count ? d.digits[i] : '0';
    if (keep < d.count && d.digits[keep] >= '5') increment(r);
    if (r.count == 0) r.digits[r.count++] = '0';
    return r;
}

}  // namespace

NumberText freeFormat(double value) {
    NumberText t;
    if (appendNotFinite(t, value)) return t;
    if (value == 0) {
        append(t, '0');
        return t;
    }
    const Decimal d = decimalForm(value);
    const int n = d.count;
    const int p = d.point;
    if (p > 16 || n - p > 16) {
        append(t, d.digits[0]);
        if (n > 1) {
            append(t, '.');
            append(t, d.digits + 1, n - 1);
        }
        append(t, 'D');
        append(t, p - 1 >= 0 ? '+' : '-');
        appendExponent(t, p - 1 >= 0 ? p - 1 : 1 - p);
    } else if (p <= 0) {
        append(t, '.');
        for (int i = 0; i < -p; ++i) append(t, '0');
        append(t, d.digits, n);
    } else if (p < n) {
        append(t, d.digits, p);
        append(t, '.');
        append(t, d.digits + p, n - p);
    } else {
        append(t, d.digits, n);
        for (int i = n; i < p; ++i) append(t, '0');
    }
    return t;
}

NumberText formatTwoDecimals(double value) {
    NumberText t;
    const bool negative = value < 0;
    if (std::isinf(value) && negative) {
        append(t, "%-INF");
        return t;
    }
    if (appendNotFinite(t, value)) return t;
    if (value == 0) {
        append(t, ".00");
        return t;
    }
    DigitString r = hundredths(decimalForm(value));
    const int wholeDigits = r.count > 2 ? r.count - 2 : 0;
    const int k = wholeDigits + (negative ? 1 : 0);
    if (k >= 5) {
        // Two significant digits of the value shown, which has at least six digits.
        int q = r.count - 2;
        char e1 = r.digits[0];
        char e2 = r.digits[1];
        if (r.digits[2] >= '5') {
            if (e2 != '9') {
                ++e2;
            } else if (e1 != '9') {
                ++e1;
                e2 = '0';
            } else {
                e1 = '1';
                e2 = '0';
                ++q;
            }
        }
        append(t, negative ? "%%-." : "%.");
        append(t, e1);
        append(t, e2);
        append(t, "D+");
        appendExponent(t, q);
        return t;
    }
    if (k > 0) append(t, negative ? "%-" : "%");
    append(t, r.digits, wholeDigits);
    append(t, '.');
    if (r.count == 1) append(t, '0');
    append(t, r.digits + wholeDigits, r.count - wholeDigits);
    return t;
}

void printNumber(Display& d, double value, bool lineEnd) {
    const NumberText number = freeFormat(value);
    NumberText line;
    append(line, value < 0 ? '-' : ' ');
    append(line, number.text, number.length);
    append(line, ' ');
    printText(d, line.view(), lineEnd);
}

void printFormatted(Display& d, std::string_view format, double value, bool lineEnd) {
    if (format != ".##") programmingError("printFormatted", "format other than \".##\", value", value);
    const NumberText number = formatTwoDecimals(value);
    // Character by character: no fit rule, only the line end at column 81.
    printCharacters(d, number.view(), lineEnd);
}
