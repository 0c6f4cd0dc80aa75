// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/TextRules.h"
#include "platform/modGlobal.h"

#include <QTest>

class TestTextRules : public QObject {
    Q_OBJECT
private slots:
    void readNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("number");
        QTest::newRow("plain") << "042" << 42.0;
        QTest::newRow("leading number of a longer text") << "12abc" << 12.0;
        // ReadNumber skips blanks even between digits, so "  1 2 3" reads as 123.
        QTest::newRow("blanks skipped") << "  1 2 3" << 123.0;
        QTest::newRow("negative") << "-7" << -7.0;
        QTest::newRow("fraction") << "2.5x" << 2.5;
        QTest::newRow("exponent") << "1e3" << 1000.0;
        // An e with no digits after it ends the number, so "4e" gives 4 rather than failing.
        QTest::newRow("e without digits is not an exponent") << "4e" << 4.0;
        // No digits at all, including an empty text or a lone sign, reads as 0.
        QTest::newRow("none") << "abc" << 0.0;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("sign only") << "-" << 0.0;
        // Out-of-range values saturate: too large gives the double maximum, too small in magnitude
        // gives 0.
        QTest::newRow("beyond double") << "1e999" << std::numeric_limits<double>::max();
        QTest::newRow("below double") << "1e-999" << 0.0;
        // The exponent is weighed together with the digits: 400 nines is about 1e400, still beyond
        // double after e-5, while 400 zeros before the 1 leave about 1e-396 after e5.
        QTest::newRow("long mantissa, negative exponent")
            << QString(400, u'9') + QStringLiteral("e-5") << std::numeric_limits<double>::max();
        QTest::newRow("long fraction, positive exponent")
            << QStringLiteral("-0.") + QString(400, u'0') + QStringLiteral("1e5") << 0.0;
        // An exponent too long for any integer still saturates by sign, here to the lowest double.
        QTest::newRow("small mantissa, huge exponent")
            << QStringLiteral("-0.0001e99999999999999999999") << std::numeric_limits<double>::lowest();
    }
    void readNumber()
    {
        QFETCH(QString, text);
        QFETCH(double, number);
        QCOMPARE(TextRules::ReadNumber(text), number);
    }

    void parseWholeInt32_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("number");
        QTest::newRow("plain") << "16" << true << 16;
        QTest::newRow("blanks around") << "  12 " << true << 12;
        QTest::newRow("negative colour") << "-2147483633" << true << -2147483633;
        QTest::newRow("lowest") << "-2147483648" << true << std::numeric_limits<int>::min();
        // One past the int32_t maximum is refused, while the lowest value itself is kept.
        QTest::newRow("beyond range") << "2147483648" << false << 0;
        QTest::newRow("trailing letters") << "12abc" << false << 0;
        QTest::newRow("inner blank") << "1 2" << false << 0;
        QTest::newRow("fraction") << "1.5" << false << 0;
        QTest::newRow("empty") << "" << false << 0;
        QTest::newRow("sign only") << "-" << false << 0;
    }
    void parseWholeInt32()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(int, number);
        const auto parsed = TextRules::ParseWholeInt32(text);
        QCOMPARE(parsed.has_value(), valid);
        // The value is read only when parsing succeeded; an empty optional holds none.
        if (valid) QCOMPARE(*parsed, number);
    }

    void roundsHalvesToEven()
    {
        // Ties go to the even neighbour, for negatives too: -2.5 gives -2 and 13.5 gives 14.
        QCOMPARE(TextRules::RoundHalfEven(2.5), 2.0);
        QCOMPARE(TextRules::RoundHalfEven(3.5), 4.0);
        QCOMPARE(TextRules::RoundHalfEven(-2.5), -2.0);
        QCOMPARE(TextRules::RoundHalfEven(22.5), 22.0);
        QCOMPARE(TextRules::RoundHalfEven(13.5), 14.0);
        // RoundToInt32 clamps to the int32_t range and maps NaN to 0.
        QCOMPARE(TextRules::RoundToInt32(1e12), std::numeric_limits<int32_t>::max());
        QCOMPARE(TextRules::RoundToInt32(std::nan("")), 0);
    }

    void padNumber()
    {
        // The first argument is the width: short numbers get leading zeros, a negative one gets
        // spaces before its sign, and longer ones are kept whole.
        QCOMPARE(modGlobal::PadNumber(3, 7), QStringLiteral("007"));
        QCOMPARE(modGlobal::PadNumber(3, -2), QStringLiteral(" -2"));
        QCOMPARE(modGlobal::PadNumber(3, 1000), QStringLiteral("1000"));
        QCOMPARE(modGlobal::PadNumber(3, 0), QStringLiteral("000"));
        QCOMPARE(modGlobal::PadNumber(3, -100), QStringLiteral("-100"));
    }

    void swapStrings()
    {
        QString a = QStringLiteral("0,1"), b = QStringLiteral("4,2");
        modGlobal::SwapStrings(a, b);
        QCOMPARE(a, QStringLiteral("4,2"));
        QCOMPARE(b, QStringLiteral("0,1"));
    }
};

QTEST_GUILESS_MAIN(TestTextRules)
#include "tst_textrules.moc"
