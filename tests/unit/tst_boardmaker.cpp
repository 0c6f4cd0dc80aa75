// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/BoardMaker.h"
#include "platform/RandomSource.h"

#include <QTest>

using Request = BoardMaker::Request;

// Time enough for any board these tests ask for; a failure shows as no board, not as a hang.
constexpr std::chrono::seconds kAmple { 30 };

Q_DECLARE_METATYPE(Request)

class TestBoardMaker : public QObject {
    Q_OBJECT
private slots:
    void everyBoardIsClearedByLogicFromItsOpening_data()
    {
        QTest::addColumn<Request>("request");
        QTest::addColumn<int>("boards");
        QTest::newRow("beginner, middle") << Request { 9, 9, 10, 4, 4 } << 300;
        QTest::newRow("beginner, corner") << Request { 9, 9, 10, 0, 0 } << 300;
        QTest::newRow("intermediate") << Request { 16, 16, 40, 3, 12 } << 200;
        QTest::newRow("expert") << Request { 30, 16, 99, 29, 7 } << 200;
        QTest::newRow("one row") << Request { 20, 1, 4, 10, 0 } << 50;
        QTest::newRow("largest at 20 %") << Request { 51, 43, 439, 25, 21 } << 10;
        QTest::newRow("every free cell a mine") << Request { 6, 5, 21, 2, 2 } << 5;
    }
    void everyBoardIsClearedByLogicFromItsOpening()
    {
        QFETCH(Request, request);
        QFETCH(int, boards);
        RandomSource random;
        BoardMaker maker(random);
        for (int seed = 1; seed <= boards; ++seed) {
            random.pinSeed(uint64_t(seed));
            const auto mines = maker.make(request, kAmple);
            QVERIFY2(mines.has_value(), qPrintable(QStringLiteral("seed %1").arg(seed)));
            QCOMPARE(mines->size(), size_t(request.columns * request.rows));
            QCOMPARE(int(std::count(mines->begin(), mines->end(), 1)), request.mines);
            for (int32_t y = request.y - 1; y <= request.y + 1; ++y)
                for (int32_t x = request.x - 1; x <= request.x + 1; ++x)
                    if (x >= 0 && y >= 0 && x < request.columns && y < request.rows)
                        QCOMPARE((*mines)[size_t(y * request.columns + x)], uint8_t(0));
            QVERIFY2(BoardMaker::solvedByLogic(request, *mines), qPrintable(QStringLiteral("seed %1").arg(seed)));
        }
    }

    void theSameSeedMakesTheSameBoard()
    {
        RandomSource random;
        BoardMaker maker(random);
        const Request expert { 30, 16, 99, 10, 10 };
        random.pinSeed(77);
        const auto first = maker.make(expert, kAmple);
        random.pinSeed(77);
        QCOMPARE(maker.make(expert, kAmple), first);
        random.pinSeed(78);
        QVERIFY(maker.make(expert, kAmple) != first);
    }

    void refusesWhatCannotBeMade()
    {
        RandomSource random;
        BoardMaker maker(random);
        // More mines than cells outside the opening's block, or a first cell off the board.
        QVERIFY(!maker.make({ 9, 9, 73, 4, 4 }, kAmple).has_value());
        QVERIFY(!maker.make({ 9, 9, 10, 9, 4 }, kAmple).has_value());
        QVERIFY(!BoardMaker::opens({ 9, 9, 73, 4, 4 }));
        // A board that may need a guess keeps at least the first cell free, or is not made.
        QVERIFY(BoardMaker::keepsFirstCell({ 9, 9, 80, 4, 4 }));
        QVERIFY(!BoardMaker::keepsFirstCell({ 9, 9, 81, 4, 4 }));
        QVERIFY(!maker.makeOpening({ 9, 9, 81, 4, 4 }).has_value());
        // Dense beyond what logic can clear: given no time, no board.
        random.pinSeed(5);
        QVERIFY(!maker.make({ 30, 16, 300, 4, 4 }, std::chrono::milliseconds(20)).has_value());
    }

    // Filled to the brim, a board that may need a guess leaves free exactly the first cell's
    // block where the mines fit outside it, else exactly the first cell.
    void anOpeningBoardKeepsTheBlockOrTheCellFree()
    {
        RandomSource random;
        random.pinSeed(3);
        BoardMaker maker(random);
        const auto blockFree = maker.makeOpening({ 9, 9, 77, 0, 8 });
        QVERIFY(blockFree.has_value());
        for (int32_t y = 0; y < 9; ++y)
            for (int32_t x = 0; x < 9; ++x)
                QCOMPARE((*blockFree)[size_t(y * 9 + x)], uint8_t(x <= 1 && y >= 7 ? 0 : 1));
        const auto cellFree = maker.makeOpening({ 9, 9, 80, 4, 4 });
        QVERIFY(cellFree.has_value());
        for (int32_t y = 0; y < 9; ++y)
            for (int32_t x = 0; x < 9; ++x)
                QCOMPARE((*cellFree)[size_t(y * 9 + x)], uint8_t(x == 4 && y == 4 ? 0 : 1));
    }

    // No spot outside the opening's block is kept free of mines by the making: over 10,000
    // Expert boards from the same first cell, each such cell holds a mine on some board.
    void noCellOutsideTheBlockIsAlwaysFree()
    {
        RandomSource random;
        BoardMaker maker(random);
        const Request expert { 30, 16, 99, 14, 8 };
        std::vector<int> hits(size_t(30 * 16), 0);
        for (int seed = 1; seed <= 10000; ++seed) {
            random.pinSeed(uint64_t(seed));
            const auto mines = maker.make(expert, kAmple);
            QVERIFY(mines.has_value());
            for (size_t i = 0; i < mines->size(); ++i)
                hits[i] += (*mines)[i];
        }
        for (int32_t y = 0; y < 16; ++y)
            for (int32_t x = 0; x < 30; ++x) {
                const bool block = std::abs(x - 14) <= 1 && std::abs(y - 8) <= 1;
                QVERIFY2(block == (hits[size_t(y * 30 + x)] == 0),
                    qPrintable(QStringLiteral("cell %1,%2: %3 mines").arg(x).arg(y).arg(hits[size_t(y * 30 + x)])));
            }
    }
};

QTEST_GUILESS_MAIN(TestBoardMaker)
#include "tst_boardmaker.moc"
