<?xml version="1.0" encoding="utf-8"?>
<!-- SPDX-License-Identifier: GPL-3.0-or-later -->
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>BoardWidget</name>
    <message numerus="yes">
        <source>%n cells opened</source>
        <translation>
            <numerusform>%n cell opened</numerusform>
            <numerusform>%n cells opened</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1, %n cells opened</source>
        <translation>
            <numerusform>%1, %n cell opened</numerusform>
            <numerusform>%1, %n cells opened</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1, %2 mines left</source>
        <translation>
            <numerusform>%1, %2 mine left</numerusform>
            <numerusform>%1, %2 mines left</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>HistoryCharts</name>
    <message numerus="yes">
        <source>3BV per second of the won games of each game type by date, with the mean of the last %n games</source>
        <translation>
            <numerusform>3BV per second of the won games of each game type by date, with the mean of the last game</numerusform>
            <numerusform>3BV per second of the won games of each game type by date, with the mean of the last %n games</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1, mean of %n</source>
        <translation>
            <numerusform>%1, mean of %n</numerusform>
            <numerusform>%1, mean of %n</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>3BV/s of won games (each point the mean of up to %n games in a row)</source>
        <translation>
            <numerusform>3BV/s of won games (each point the mean of up to %n game in a row)</numerusform>
            <numerusform>3BV/s of won games (each point the mean of up to %n games in a row)</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Win rate by %n weeks</source>
        <translation>
            <numerusform>Win rate by %n week</numerusform>
            <numerusform>Win rate by %n weeks</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>HistoryModel</name>
    <message numerus="yes">
        <source>%n clicks: %1 left, %2 right, %3 chords, %4 effective</source>
        <translation>
            <numerusform>%n click: %1 left, %2 right, %3 chords, %4 effective</numerusform>
            <numerusform>%n clicks: %1 left, %2 right, %3 chords, %4 effective</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>HistoryStore</name>
    <message numerus="yes">
        <source>%n games that could still be read have been carried over into it.</source>
        <translation>
            <numerusform>%n game that could still be read has been carried over into it.</numerusform>
            <numerusform>%n games that could still be read have been carried over into it.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>HistoryWindow</name>
    <message numerus="yes">
        <source>%n games</source>
        <translation>
            <numerusform>%n game</numerusform>
            <numerusform>%n games</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Delete these %n games from the history? They cannot be brought back.</source>
        <translation>
            <numerusform>Delete this %n game from the history? It cannot be brought back.</numerusform>
            <numerusform>Delete these %n games from the history? They cannot be brought back.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ReplayNarrator</name>
    <message numerus="yes">
        <source>%n cells opened</source>
        <translation>
            <numerusform>%n cell opened</numerusform>
            <numerusform>%n cells opened</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 mines left</source>
        <translation>
            <numerusform>%1 mine left</numerusform>
            <numerusform>%1 mines left</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>frmMain</name>
    <message numerus="yes">
        <source>Game won in %n seconds</source>
        <translation>
            <numerusform>Game won in %n second</numerusform>
            <numerusform>Game won in %n seconds</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n seconds</source>
        <translation>
            <numerusform>%n second</numerusform>
            <numerusform>%n seconds</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 mines left</source>
        <translation>
            <numerusform>%1 mine left</numerusform>
            <numerusform>%1 mines left</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>New game: %1 × %2 cells, %n mines, no guessing. C reads the counters.</source>
        <translation>
            <numerusform>New game: %1 × %2 cells, %n mine, no guessing. C reads the counters.</numerusform>
            <numerusform>New game: %1 × %2 cells, %n mines, no guessing. C reads the counters.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>New game: %1 × %2 cells, %n mines. C reads the counters.</source>
        <translation>
            <numerusform>New game: %1 × %2 cells, %n mine. C reads the counters.</numerusform>
            <numerusform>New game: %1 × %2 cells, %n mines. C reads the counters.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Game opened: %1 × %2 cells, %3 mines left</source>
        <translation>
            <numerusform>Game opened: %1 × %2 cells, %3 mine left</numerusform>
            <numerusform>Game opened: %1 × %2 cells, %3 mines left</numerusform>
        </translation>
    </message>
</context>
</TS>
