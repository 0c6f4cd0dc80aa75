// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/TextRules.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace TextRules {

namespace {

    bool isBlank(QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }
    bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

    // Walks the text left to right, skipping blanks wherever they stand.
    class Scanner {
    public:
        explicit Scanner(QStringView text)
            : m_text(text)
        {
        }
        QChar peek()
        {
            while (m_pos < m_text.size() && isBlank(m_text[m_pos]))
                ++m_pos;
            return m_pos < m_text.size() ? m_text[m_pos] : QChar();
        }
        void take() { ++m_pos; }
        // Takes a sign that follows onto the end of `into`.
        void takeSign(std::string& into)
        {
            if (peek() != u'-' && peek() != u'+') return;
            into += char(peek().unicode());
            take();
        }
        // Takes the digits that follow onto the end of `into`; true when there was at least one.
        bool takeDigits(std::string& into)
        {
            bool any = false;
            for (; isDigit(peek()); take()) {
                into += char(peek().unicode());
                any = true;
            }
            return any;
        }
        qsizetype pos() const { return m_pos; }
        void rewind(qsizetype pos) { m_pos = pos; }

    private:
        QStringView m_text;
        qsizetype m_pos = 0;
    };

} // namespace

double ReadNumber(QStringView text)
{
    Scanner s(text);
    std::string number;
    s.takeSign(number);
    bool anyDigit = s.takeDigits(number);
    if (s.peek() == u'.') {
        s.take();
        number += '.';
        anyDigit = s.takeDigits(number) || anyDigit;
    }
    if (!anyDigit) return 0.0;
    if (s.peek() == u'e' || s.peek() == u'E') {
        const auto mark = s.pos();
        s.take();
        std::string exponent = "e";
        s.takeSign(exponent);
        if (s.takeDigits(exponent))
            number += exponent;
        else
            s.rewind(mark);
    }
    // from_chars reads the C form whatever the user's locale is; a '+' sign it does not take.
    const char* first = number.c_str() + (number[0] == '+' ? 1 : 0);
    double value = 0.0;
    const auto [end, error] = std::from_chars(first, number.c_str() + number.size(), value);
    if (error == std::errc::result_out_of_range) {
        // Too small to hold reads as 0, too large as the largest double of its sign. Which of
        // the two it is shows in the number's decimal magnitude: the place of its first nonzero
        // digit against the point, plus the exponent (a long mantissa may outweigh a negative one).
        const auto e = number.find('e');
        const std::string mantissa = number.substr(0, e);
        const auto firstDigit = mantissa.find_first_of("123456789");
        if (firstDigit == std::string::npos) return 0.0;
        const auto point = std::min(mantissa.find('.'), mantissa.size());
        int64_t magnitude = firstDigit < point ? int64_t(point - firstDigit) : -int64_t(firstDigit - point - 1);
        if (e != std::string::npos) {
            int64_t exponent = 0;
            for (size_t i = e + 1; i < number.size(); ++i)
                if (number[i] >= '0' && number[i] <= '9')
                    exponent = std::min<int64_t>(exponent * 10 + (number[i] - '0'), 1'000'000'000);
            magnitude += number.compare(e, 2, "e-") == 0 ? -exponent : exponent;
        }
        if (magnitude <= 0) return 0.0;
        return number[0] == '-' ? std::numeric_limits<double>::lowest() : std::numeric_limits<double>::max();
    }
    (void)end;
    return value;
}

std::optional<int32_t> ParseWholeInt32(QStringView text)
{
    const QStringView t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    qsizetype i = 0;
    bool negative = false;
    if (t[0] == u'-' || t[0] == u'+') {
        negative = t[0] == u'-';
        i = 1;
    }
    if (i == t.size()) return std::nullopt;
    int64_t value = 0;
    for (; i < t.size(); ++i) {
        if (!isDigit(t[i])) return std::nullopt;
        value = value * 10 + (t[i].unicode() - u'0');
        if (value > int64_t(std::numeric_limits<int32_t>::max()) + 1) return std::nullopt;
    }
    if (negative) value = -value;
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) return std::nullopt;
    return int32_t(value);
}

double RoundHalfEven(double value)
{
    // nearbyint follows the current rounding mode, which is round-to-nearest-even unless changed.
    return std::nearbyint(value);
}

int32_t RoundToInt32(double value)
{
    if (std::isnan(value)) return 0;
    const double r = RoundHalfEven(value);
    if (r <= double(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    if (r >= double(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    return int32_t(r);
}

int32_t ClampToInt32(int64_t value)
{
    if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    return int32_t(value);
}

} // namespace TextRules
