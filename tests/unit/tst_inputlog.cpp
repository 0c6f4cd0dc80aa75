// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/InputLog.h"

#include <QTest>

namespace {

// Builds one event in the field order InputEvent is aggregate-initialized with: kind, buttons,
// column, row, milliseconds.
InputEvent ev(InputKind kind, int buttons, int column, int row, uint32_t ms)
{
    // The casts narrow to the fields' widths. Every value used below fits (buttons up to 255,
    // cells within -32768..32767), so no test value is changed by them.
    return InputEvent { kind, uint8_t(buttons), int16_t(column), int16_t(row), ms };
}

// A left click on (3, 4), a drag to (4, 4) and (20, 4), released there; a right click back on
// (3, 4); a chord key on the far corner.
std::vector<InputEvent> aFewClicks()
{
    return {
        ev(InputKind::Press, 1, 3, 4, 850),
        ev(InputKind::Move, 1, 4, 4, 900),
        ev(InputKind::Move, 1, 20, 4, 1200),
        ev(InputKind::Release, 1, 20, 4, 1260),
        ev(InputKind::Press, 2, 3, 4, 2400),
        ev(InputKind::Release, 2, 3, 4, 2480),
        ev(InputKind::ChordKey, 0, 29, 15, 70000),
    };
}

// Spells out expected or malformed encodings byte by byte. char(v) keeps the low eight bits, so
// values 0..255 land as written.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

} // namespace

using Events = std::vector<InputEvent>;
// Lets addColumn<Events> and QFETCH carry a whole event list per row.
Q_DECLARE_METATYPE(Events)

class TestInputLog : public QObject {
    Q_OBJECT
private slots:
    void roundTrip_data()
    {
        QTest::addColumn<Events>("events");
        QTest::newRow("none") << Events {};
        QTest::newRow("a few clicks") << aFewClicks();
        QTest::newRow("released off the board")
            << Events { ev(InputKind::Press, 1, 0, 0, 5), ev(InputKind::Release, 1, -1, -3, 9) };
        // Button masks are round-tripped as arbitrary values, including 255 on a release.
        QTest::newRow("both buttons and the back button")
            << Events { ev(InputKind::Press, 3, 1, 1, 0), ev(InputKind::Press, 8, 1, 1, 0),
                   ev(InputKind::Release, 255, 1, 1, 0), ev(InputKind::Release, 7, 1, 1, 0) };
        // Successive steps are -8/+7, then +8/+8, then -8/+8 in column and row: the edges the
        // row's name refers to, and one past each.
        QTest::newRow("nibble edges and one past them") << Events { ev(InputKind::Move, 1, -8, 7, 1),
            ev(InputKind::Move, 1, -16, 14, 2), ev(InputKind::Move, 1, -8, 22, 3), ev(InputKind::Move, 1, -16, 30, 4) };
        // The clock falls from 0xFFFFFFFF back to 0, so times must round-trip even when they do
        // not rise.
        QTest::newRow("the far ends of the cell and clock ranges")
            << Events { ev(InputKind::Press, 1, 32767, -32768, 0xFFFFFFFF), ev(InputKind::Move, 1, -32768, 32767, 0),
                   ev(InputKind::Release, 1, -32768, 32767, 0x7FFFFFFF) };
    }
    void roundTrip()
    {
        QFETCH(Events, events);
        const QByteArray encoded = EncodeInputs(events);
        const auto decoded = DecodeInputs(encoded);
        QVERIFY(decoded.has_value());
        // Comparing whole vectors needs InputEvent equality. Every field of every event must come
        // back unchanged, and so must their count and order.
        QCOMPARE(*decoded, events);
    }

    // A click on the cell beside the last, a tenth of a second long, a second after it: six bytes.
    void aClickIsAFewBytes()
    {
        // An empty list is exactly two bytes. The rejects rows treat the first as the version (2
        // is refused) and the second as the count.
        QCOMPARE(EncodeInputs({}), bytes({ 1, 0 }));
        const Events click { ev(InputKind::Press, 1, 1, 0, 1000), ev(InputKind::Release, 1, 1, 0, 1100) };
        // The exact bytes pin the format, so any change to the encoding shows up here before it
        // reaches stored logs.
        QCOMPARE(EncodeInputs(click), bytes({ 1, 2, 0x40 | 1 << 2 | 0, 0xE8, 0x07, 0x98, 0x20 | 1 << 2 | 2, 100 }));
    }

    // Every way bytes can fail to be a list; the well-formed list they are cut from is accepted.
    void rejects_data()
    {
        QTest::addColumn<QByteArray>("encoded");
        // Every malformed row below is checked against this list, which roundTrip shows is
        // accepted.
        const QByteArray good = EncodeInputs(aFewClicks());
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("another version") << bytes({ 2, 0 });
        // Decoding must consume every byte: one trailing zero turns a valid list into a rejection.
        QTest::newRow("a byte left over") << good + '\0';
        QTest::newRow("a count the bytes cannot hold") << bytes({ 1, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F, 0x20, 0 });
        QTest::newRow("a count past 32 bits") << bytes({ 1, 0xFF, 0xFF, 0xFF, 0xFF, 0x1F });
        QTest::newRow("a count written long") << bytes({ 1, 0x80, 0 });
        QTest::newRow("head bit 7") << bytes({ 1, 1, 0xA0, 0 });
        QTest::newRow("same cell and nibble steps at once") << bytes({ 1, 1, 0x60, 0, 0x99 });
        QTest::newRow("a nibble step of nothing") << bytes({ 1, 1, 0x40, 0, 0x88 });
        QTest::newRow("a long step of nothing") << bytes({ 1, 1, 0x00, 0, 0, 0 });
        QTest::newRow("a long step that fits a nibble") << bytes({ 1, 1, 0x00, 0, 2, 0 });
        QTest::newRow("buttons that fit the head written after it") << bytes({ 1, 1, 0x3C, 6, 0 });
        QTest::newRow("milliseconds written long") << bytes({ 1, 1, 0x20, 0x85, 0x00 });
        QTest::newRow("a column past the last") << bytes({ 1, 1, 0x00, 0, 0x80, 0x80, 0x04, 0 });
        QTest::newRow("a step past 32 bits") << bytes({ 1, 1, 0x00, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0 });
        // Every proper prefix, from one byte up to one short of the whole, must fail. Zero bytes
        // is the "empty" row.
        for (qsizetype n = 1; n < good.size(); ++n)
            QTest::addRow("cut after %d bytes", int(n)) << good.first(n);
    }
    void rejects()
    {
        QFETCH(QByteArray, encoded);
        // Failure shows as an empty optional, never as a partial list.
        QVERIFY(!DecodeInputs(encoded).has_value());
    }
};

// No QApplication is made: these tests need no event loop or widgets.
QTEST_APPLESS_MAIN(TestInputLog)
#include "tst_inputlog.moc"
