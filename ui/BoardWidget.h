// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QElapsedTimer>
#include <QPoint>
#include <QString>
#include <QWidget>
#include <cstdint>

class QKeyEvent;
class QTimer;

class Announcer;
class PictureSurface;
class clsBoard;
struct Hint;

// picBoard: shows the board's persistent picture and reports the mouse over it with the
// old button codes (1 left, 2 right, 4 middle; a move carries the sum of the buttons held).
// Qt grabs the mouse on a press, so moves and the release follow it outside the board.
//
// It also carries the keyboard cursor, drawn over the picture and never into it. The keys
// that act on the cursor's cell are reported as the mouse would report them over that cell's
// centre, so a key can do nothing that the mouse could not.
class BoardWidget : public QWidget {
    Q_OBJECT
public:
    BoardWidget(PictureSurface& surface, clsBoard& board, QWidget* parent = nullptr);

    // Sizes the widget to the surface.
    void fitToSurface();

    // The surface changed: once the drawing in hand is done, only its changed areas are repainted.
    void surfaceChanged();
    bool cursorShown() const { return m_cursorShown; }
    // The cursor's cell (column, row); meaningful while it shows.
    QPoint cursorCell() const { return m_cursor; }
    // A new game or an opened one: the cursor hides until the next arrow key, and a key held
    // down for the old game is forgotten rather than released onto the new one.
    void hideCursor();

    // Marks the hint's cell and the numbers that prove it over the picture, and tells a screen
    // reader its sentence; a hint without a cell only says its sentence.
    void showHint(const Hint& hint);
    // Takes the hint's marks away; any press on the board does.
    void clearHint();
    bool hintShown() const { return m_hintShown; }
    QPoint hintCell() const { return m_hintCell; }
    const std::vector<QPoint>& hintReasons() const { return m_hintReasons; }

    // What a player sees in a cell, as a screen reader says it; hidden mines stay hidden.
    QString cellName(int column, int row) const;
    // The cell's name with its place, as the cursor's cell is spoken: "covered, column 3, row 4".
    QString cellSentence(int column, int row) const;
    // What a screen reader speaks for the cell: for the cursor's, briefly what changed, then where
    // (a move along a row names the column, along a column the row), or the result of its key.
    QString spokenCell(int column, int row) const;
    // The eight cells around the cursor, and the cursor's row, as the survey keys speak them.
    QString neighboursSentence() const;
    QString rowSentence() const;
    // Where the results of the keys are spoken; none speaks nothing.
    void setAnnouncer(Announcer* announcer) { m_announcer = announcer; }
    // While read only (a replay on the board), the board can be read with the cursor and the
    // survey keys, but no click and no key changes it.
    void setReadOnly(bool readOnly);
    bool readOnly() const { return m_readOnly; }
    // What an act on a cell did, as its key is heard: the cell uncovered (with the cells opened
    // when a region opened), flagged with the mines left, or the block opened by a chord. With
    // `place`, the cell's place follows its name: "flagged, column 4, row 1, 9 mines left".
    enum class Act { Uncover, Flag, Chord };
    QString resultSentence(Act act, int column, int row, int opened, bool place) const;
    // The safe cells uncovered; counted the same before and after the mines are placed.
    int safeCellsOpen() const;
    int columnCount() const;
    int rowCount() const;
    QSize cellSize() const;
    // The board may have changed: tells a screen reader, once the current event is done,
    // which cells did. Called on every redraw and after every mouse button or key.
    void boardRedrawn();
    // Says now what the key in hand did, if it is still unsaid: a game's end is told after it.
    // At a game's end it is said aloud, as the end itself is, not told as the cell afresh: a name
    // prompt may take the focus at once, and a reader that comes to the cell's focus after the
    // prompt took it passes over the cell.
    void announcePendingResult(bool gameOver = false);

signals:
    void mouseDown(int16_t button, double x, double y);
    void mouseMove(int16_t buttons, double x, double y);
    void mouseUp(int16_t button, double x, double y);
    // D on the cursor's cell: open its block, as a chord would, where every mine in it is flagged.
    void chordKey(double x, double y);
    // The screen's pixel density changed: the picture must be drawn again at the new one.
    void devicePixelRatioChanged();
    // Space or Enter was held down when the board lost the keys (or a new game began): the
    // press is undone as a release off the board would undo it, without uncovering anything.
    void pressForgotten();
    // C on the board: the player asks for the two counters.
    void countersAsked();
    // A key read the board aloud (a move, N or R): the sentence a screen reader hears.
    void readAloud(const QString& sentence);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // Holds the picture at the screen's device pixels; a change there asks for a redraw.
    void followDevicePixelRatio();
    void repaintChangedAreas();
    // Arrows, Home, End, PageUp, PageDown; false for any other key.
    bool moveCursor(int key);
    void cursorMoved();
    QPointF cursorCentre() const;
    void announceFocus();
    // Tells a screen reader the cursor's cell afresh, as a new object, so that it speaks it again.
    void reportCursorCell();
    // J: the cursor to the hint's cell.
    void jumpToHint();
    // Forgets a held Space or Enter, undoing its press.
    void forgetHeldKey();
    // Speaks what a key on the cursor's cell did; openedBefore counts the safe cells open before it.
    void announceResult(int key, int openedBefore, bool aloud);
    // A press the window system sent for a held key: marked as repeated, or sent by X as a
    // release and a press of the same moment, which Qt does not always recognise.
    bool repeated(const QKeyEvent* event) const;
    // The held Space or Enter comes up: its cell is uncovered.
    void releaseHeldKey();
    void paintCursor(QPainter& painter) const;
    void paintHint(QPainter& painter) const;
    // One sentence for a screen reader: the board's description changes to it.
    void announceHint(const QString& sentence);
    void updateHintArea();
    // A cell's area on the widget, its outline included.
    QRect cellRect(QPoint cell) const;

    PictureSurface& m_surface;
    clsBoard& m_board;
    bool m_cursorShown = false;
    QPoint m_cursor { 0, 0 };
    int m_heldKey = 0; // Space or Enter while it holds the left button down
    bool m_edgeSaid = false; // the edge was told for the key held now
    // The last key that came up, and when: a press of the same key at the same moment repeats it.
    int m_releasedKey = 0;
    quint64 m_releasedAt = 0;
    // When it came up, by this program's clock: a screen reader's bridge hands keys on without
    // their time, and a held arrow's repeats are then told from a fresh press by how soon the
    // press followed the release.
    QElapsedTimer m_releasedSince;
    // A held key's release from the window system waits this long for the press that would
    // make it a repeat; a test's release, without a time, acts at once.
    QTimer* m_releaseWait = nullptr;
    // The key whose result is still to be spoken (0 for none), and the safe cells open before it.
    int m_pendingKey = 0;
    int m_openedBefore = 0;
    // The board's size when a screen reader was last told; invalid before the first time.
    QSize m_heardSize;
    bool m_hearingPending = false;
    bool m_repaintAsked = false;
    bool m_hintShown = false;
    bool m_readOnly = false;
    bool m_hintIsMine = false;
    QPoint m_hintCell { -1, -1 };
    std::vector<QPoint> m_hintReasons;
    Announcer* m_announcer = nullptr;
    int m_focusedCell = -1; // the cell last told to a screen reader as focused
    // How much of the cursor's place its cell says: all of it, or what the last move changed.
    enum class Place { Whole, Column, Row };
    Place m_place = Place::Whole;
    // The result of the last key on the cursor's cell, spoken as the cell until the cursor moves.
    QString m_result;
};
