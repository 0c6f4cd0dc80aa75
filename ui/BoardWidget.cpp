// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/BoardWidget.h"

#include "core/clsBoard.h"
#include "platform/PictureSurface.h"
#include "ui/Accessible.h"
#include "ui/Announcer.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <cstdlib>
#include <limits>
#include <utility>

namespace {

int16_t buttonCode(Qt::MouseButton button)
{
    switch (button) {
        case Qt::LeftButton: return 1;
        case Qt::RightButton: return 2;
        case Qt::MiddleButton: return 4;
        default: return 0;
    }
}

int16_t buttonsHeld(Qt::MouseButtons buttons)
{
    return int16_t((buttons & Qt::LeftButton ? 1 : 0) + (buttons & Qt::RightButton ? 2 : 0)
        + (buttons & Qt::MiddleButton ? 4 : 0));
}

bool isPressKey(int key) { return key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter; }

} // namespace

BoardWidget::BoardWidget(PictureSurface& surface, clsBoard& board, QWidget* parent)
    : QWidget(parent)
    , m_surface(surface)
    , m_board(board)
{
    setObjectName(QStringLiteral("picBoard"));
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setContextMenuPolicy(Qt::PreventContextMenu);
    installAccessibleFactory();
}

void BoardWidget::fitToSurface() { setFixedSize(m_surface.Width(), m_surface.Height()); }

void BoardWidget::surfaceChanged()
{
    // The surface hears of many changes in one DrawAll, and a handler may draw more than once:
    // the areas are taken when the event loop comes round, all at once.
    boardRedrawn();
    if (m_repaintAsked) return;
    m_repaintAsked = true;
    QMetaObject::invokeMethod(this, &BoardWidget::repaintChangedAreas, Qt::QueuedConnection);
}

void BoardWidget::repaintChangedAreas()
{
    m_repaintAsked = false;
    const QRegion areas = m_surface.TakeChangedRegion();
    if (!areas.isEmpty()) update(areas);
}

void BoardWidget::paintEvent(QPaintEvent* event)
{
    followDevicePixelRatio();
    QPainter painter(this);
    const QImage& image = m_surface.Image();
    const qreal dpr = image.devicePixelRatio();
    // Only what is asked for is copied: the window sends on to the screen what was painted.
    for (const QRect& area : event->region())
        painter.drawImage(area, image, QRectF(area.x() * dpr, area.y() * dpr, area.width() * dpr, area.height() * dpr));
    // The cursor over the picture, clipped to the areas painted: any of them may lie under it.
    if (m_hintShown) paintHint(painter);
    // Only while the keys come here: without the focus the ring would promise what a key cannot do.
    if (m_cursorShown && hasFocus()) paintCursor(painter);
}

// Counted from the cells the board really holds, so a board being replaced never reads past them.
int BoardWidget::columnCount() const
{
    const int64_t columns = int64_t(m_board.Width) + 1;
    const int64_t rows = int64_t(m_board.Height) + 1;
    return columns > 0 && rows > 0 && uint64_t(columns * rows) == m_board.Cells().size() ? int(columns) : 0;
}

int BoardWidget::rowCount() const { return columnCount() == 0 ? 0 : int(m_board.Height + 1); }
QSize BoardWidget::cellSize() const { return QSize(m_board.CellWidth, m_board.CellHeight); }

QRect BoardWidget::cellRect(QPoint cell) const
{
    return QRect(
        cell.x() * m_board.CellWidth, cell.y() * m_board.CellHeight, m_board.CellWidth + 1, m_board.CellHeight + 1);
}

void BoardWidget::paintCursor(QPainter& painter) const
{
    const int w = m_board.CellWidth;
    const int h = m_board.CellHeight;
    if (w < 6 || h < 6) return;
    // Two rings inside the cell's grey outline, black outside white, so that one of them
    // stands out on a raised, a flat, a red and a flagged cell alike.
    const QRect outer(m_cursor.x() * w + 2, m_cursor.y() * h + 2, w - 3, h - 3);
    const auto ring = [&painter](const QRect& box, Qt::GlobalColor colour) {
        painter.fillRect(box.left(), box.top(), box.width(), 1, colour);
        painter.fillRect(box.left(), box.bottom(), box.width(), 1, colour);
        painter.fillRect(box.left(), box.top(), 1, box.height(), colour);
        painter.fillRect(box.right(), box.top(), 1, box.height(), colour);
    };
    ring(outer, Qt::black);
    ring(outer.adjusted(1, 1, -1, -1), Qt::white);
}

void BoardWidget::followDevicePixelRatio()
{
    if (qFuzzyCompare(devicePixelRatioF(), m_surface.DevicePixelRatio())) return;
    m_surface.SetDevicePixelRatio(devicePixelRatioF());
    emit devicePixelRatioChanged();
}

void BoardWidget::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    // Reached by Tab only: a click takes the keys from nowhere, as on a disabled widget.
    setFocusPolicy(readOnly ? Qt::TabFocus : Qt::StrongFocus);
    if (readOnly) forgetHeldKey();
}

void BoardWidget::mousePressEvent(QMouseEvent* event)
{
    // Read only, the board takes no click, as a disabled widget takes none.
    if (m_readOnly) {
        event->ignore();
        return;
    }
    clearHint();
    const int16_t code = buttonCode(event->button());
    if (code != 0) emit mouseDown(code, event->position().x(), event->position().y());
    boardRedrawn();
}

void BoardWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (m_readOnly) {
        event->ignore();
        return;
    }
    emit mouseMove(buttonsHeld(event->buttons()), event->position().x(), event->position().y());
    if (event->buttons() != Qt::NoButton) boardRedrawn();
}

void BoardWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_readOnly) {
        event->ignore();
        return;
    }
    const int16_t code = buttonCode(event->button());
    if (code != 0) emit mouseUp(code, event->position().x(), event->position().y());
    boardRedrawn();
}

// ---- the keyboard cursor ----

void BoardWidget::hideCursor()
{
    forgetHeldKey();
    clearHint();
    m_place = Place::Whole;
    m_result.clear();
    if (!m_cursorShown) return;
    m_cursorShown = false;
    update(cellRect(m_cursor));
    m_cursor = QPoint(0, 0);
}

QPointF BoardWidget::cursorCentre() const
{
    return QPointF(m_cursor.x() * m_board.CellWidth + m_board.CellWidth / 2.0,
        m_cursor.y() * m_board.CellHeight + m_board.CellHeight / 2.0);
}

bool BoardWidget::moveCursor(int key)
{
    QPoint to = m_cursor;
    switch (key) {
        case Qt::Key_Left: to.rx() -= 1; break;
        case Qt::Key_Right: to.rx() += 1; break;
        case Qt::Key_Up: to.ry() -= 1; break;
        case Qt::Key_Down: to.ry() += 1; break;
        case Qt::Key_Home: to.setX(0); break;
        case Qt::Key_End: to.setX(columnCount() - 1); break;
        case Qt::Key_PageUp: to.setY(0); break;
        case Qt::Key_PageDown: to.setY(rowCount() - 1); break;
        default: return false;
    }
    if (columnCount() == 0 || rowCount() == 0) return true;
    update(cellRect(m_cursor));
    if (!m_cursorShown) {
        // The first move of a game only shows the cursor, on the top-left cell, so the
        // player sees where it starts before it goes anywhere.
        m_cursorShown = true;
        m_cursor = QPoint(0, 0);
        m_place = Place::Whole;
    } else {
        const QPoint within(std::clamp(to.x(), 0, columnCount() - 1), std::clamp(to.y(), 0, rowCount() - 1));
        if (within == m_cursor) {
            // Against the edge the cursor stays; the player hears why nothing moved, once for a
            // key held there, not for each of its repeats.
            if (!m_edgeSaid && m_announcer && QAccessible::isActive()) m_announcer->say(tr("edge"));
            m_edgeSaid = true;
            return true;
        }
        m_edgeSaid = false;
        m_place = within.y() == m_cursor.y() ? Place::Column : within.x() == m_cursor.x() ? Place::Row : Place::Whole;
        m_cursor = within;
    }
    m_result.clear();
    cursorMoved();
    return true;
}

void BoardWidget::cursorMoved()
{
    update(cellRect(m_cursor));
    announceFocus();
    if (hasFocus() && QAccessible::isActive()) emit readAloud(spokenCell(m_cursor.x(), m_cursor.y()));
    // Space or Enter held down is the left button held: the pressed cell follows the cursor.
    if (m_heldKey != 0) {
        const QPointF centre = cursorCentre();
        emit mouseMove(1, centre.x(), centre.y());
        boardRedrawn();
    }
}

bool BoardWidget::repeated(const QKeyEvent* event) const
{
    if (event->isAutoRepeat()) return true;
    return event->timestamp() != 0 && event->key() == m_releasedKey && event->timestamp() == m_releasedAt;
}

void BoardWidget::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
        QWidget::keyPressEvent(event);
        return;
    }
    const bool again = repeated(event);
    // A repeat of the held key: it is still down, and its release waits no more.
    if (again && key == m_heldKey && m_releaseWait) m_releaseWait->stop();
    // A key pressed afresh may tell the edge again; a repeat only tells what the first press did
    // not. Without a time (handed on by a screen reader's bridge), a press that follows its own
    // key's release within a tenth of a second is the desktop's repeat: a hand is slower.
    const bool repeatWithoutTime = event->timestamp() == 0 && key == m_releasedKey && m_releasedSince.isValid()
        && m_releasedSince.elapsed() < 100;
    if (!again && !repeatWithoutTime) m_edgeSaid = false;
    if (moveCursor(key)) return;
    if (key == Qt::Key_C) {
        if (!again) emit countersAsked();
        return;
    }
    if (key == Qt::Key_N || key == Qt::Key_R) {
        if (!again && m_announcer && QAccessible::isActive()) {
            const QString sentence = key == Qt::Key_N ? neighboursSentence() : rowSentence();
            m_announcer->say(sentence);
            emit readAloud(sentence);
        }
        return;
    }
    if (key == Qt::Key_J) {
        if (!again) jumpToHint();
        return;
    }
    const bool cellKey = isPressKey(key) || key == Qt::Key_F || key == Qt::Key_D;
    if (!cellKey) {
        QWidget::keyPressEvent(event);
        return;
    }
    // Until the cursor shows, these keys have no cell to act on: a Space or Enter that just
    // pressed the face button must not go on to uncover a cell. A held key acts once. Read
    // only, they change nothing. Nor does a key that comes after the focus went elsewhere: with
    // a screen reader the keys arrive late, and the window hands them to the board all the same.
    if (!m_cursorShown || again || m_readOnly || !hasFocus()) return;
    if (isPressKey(key) && m_heldKey != 0) return;
    clearHint();
    const QPointF centre = cursorCentre();
    m_pendingKey = 0;
    const int openedBefore = safeCellsOpen();
    if (isPressKey(key)) {
        m_heldKey = key;
        emit mouseDown(1, centre.x(), centre.y());
        boardRedrawn();
        return;
    }
    m_pendingKey = key;
    m_openedBefore = openedBefore;
    if (key == Qt::Key_F) {
        emit mouseDown(2, centre.x(), centre.y());
        emit mouseUp(2, centre.x(), centre.y());
    } else {
        emit chordKey(centre.x(), centre.y());
    }
    boardRedrawn();
    announcePendingResult();
}

void BoardWidget::keyReleaseEvent(QKeyEvent* event)
{
    if (!event->isAutoRepeat()) {
        m_releasedKey = event->key();
        m_releasedAt = event->timestamp();
        m_releasedSince.start();
    }
    if (event->isAutoRepeat() || m_heldKey == 0 || event->key() != m_heldKey) {
        QWidget::keyReleaseEvent(event);
        return;
    }
    if (event->timestamp() == 0) {
        releaseHeldKey();
        return;
    }
    if (!m_releaseWait) {
        m_releaseWait = new QTimer(this);
        m_releaseWait->setSingleShot(true);
        m_releaseWait->setInterval(80);
        connect(m_releaseWait, &QTimer::timeout, this, &BoardWidget::releaseHeldKey);
    }
    m_releaseWait->start();
}

void BoardWidget::releaseHeldKey()
{
    if (m_heldKey == 0) return;
    const int key = m_heldKey;
    m_heldKey = 0;
    const QPointF centre = cursorCentre();
    m_pendingKey = key;
    m_openedBefore = safeCellsOpen();
    emit mouseUp(1, centre.x(), centre.y());
    boardRedrawn();
    announcePendingResult();
}

void BoardWidget::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    if (m_cursorShown) update(cellRect(m_cursor));
    // Qt tells a screen reader of the board itself taking the focus after this event: the
    // cell follows once that is done, so that the reader ends on the cell, with its whole place.
    m_place = Place::Whole;
    m_result.clear();
    QTimer::singleShot(0, this, [this] { announceFocus(); });
}

void BoardWidget::focusOutEvent(QFocusEvent* event)
{
    // A key held while the focus went elsewhere never sees its release here: forget it
    // rather than uncover a cell the player did not let go of.
    forgetHeldKey();
    if (m_cursorShown) update(cellRect(m_cursor));
    QWidget::focusOutEvent(event);
}

void BoardWidget::forgetHeldKey()
{
    if (m_releaseWait) m_releaseWait->stop();
    if (m_heldKey == 0) return;
    m_heldKey = 0;
    emit pressForgotten();
    boardRedrawn();
}

// ---- what a screen reader hears ----

QString BoardWidget::cellName(int column, int row) const
{
    if (column < 0 || row < 0 || column >= columnCount() || row >= rowCount()) return QString();
    using Kind = CellLook::Kind;
    const CellLook look = m_board.LookAt(column, row);
    switch (look.kind) {
        case Kind::Raised:
        case Kind::Pressed: return tr("covered");
        case Kind::Flag: return tr("flagged");
        case Kind::NoBomb: return tr("wrong flag");
        case Kind::Mine: return look.exploded() ? tr("exploded mine") : tr("mine");
        case Kind::Flat: return tr("empty");
        case Kind::Count: break;
    }
    // Named by the number drawn, whatever an edited file put there.
    return QString::number(look.count);
}

QString BoardWidget::cellSentence(int column, int row) const
{
    const QString name = cellName(column, row);
    if (name.isEmpty()) return name;
    return tr("%1, column %2, row %3").arg(name).arg(column + 1).arg(row + 1);
}

int BoardWidget::safeCellsOpen() const
{
    int open = 0;
    for (const Cell& cell : m_board.Cells())
        if (cell.Selected != 0 && cell.Mine == 0) ++open;
    return open;
}

void BoardWidget::announcePendingResult(bool gameOver)
{
    const int key = std::exchange(m_pendingKey, 0);
    if (key != 0) announceResult(key, m_openedBefore, gameOver);
}

void BoardWidget::announceResult(int key, int openedBefore, bool aloud)
{
    if (!m_announcer || !QAccessible::isActive()) return;
    const Act act = key == Qt::Key_F ? Act::Flag : key == Qt::Key_D ? Act::Chord : Act::Uncover;
    const QString sentence = resultSentence(act, m_cursor.x(), m_cursor.y(), safeCellsOpen() - openedBefore, false);
    // Heard as the cell itself, told afresh: the result of a key is no notification.
    if (!m_cursorShown || !hasFocus()) {
        m_announcer->say(sentence);
        return;
    }
    m_result = sentence;
    if (aloud)
        m_announcer->say(sentence);
    else
        reportCursorCell();
}

QString BoardWidget::resultSentence(Act act, int column, int row, int opened, bool place) const
{
    const QString name = place ? cellSentence(column, row) : cellName(column, row);
    switch (act) {
        case Act::Flag: {
            const int minesLeft = int(std::clamp<int64_t>(int64_t(m_board.Mines) - m_board.CountFlags(),
                std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
            // The form follows the count's size: one mine, and minus one mine, left.
            return tr("%1, %2 mines left", nullptr, std::abs(minesLeft)).arg(name).arg(minesLeft);
        }
        case Act::Chord: return opened <= 0 ? tr("nothing opened") : tr("%n cells opened", nullptr, opened);
        case Act::Uncover: break;
    }
    // A mine stepped on opens the whole board: the end of the game is told on its own.
    const bool mine = m_board.LookAt(column, row).kind == CellLook::Kind::Mine;
    return opened > 1 && !mine ? tr("%1, %n cells opened", nullptr, opened).arg(name) : name;
}

void BoardWidget::reportCursorCell()
{
    if (auto* table = dynamic_cast<BoardAccessible*>(QAccessible::queryAccessibleInterface(this)))
        table->retireCell(m_cursor.y() * columnCount() + m_cursor.x());
    m_focusedCell = -1;
    announceFocus();
}

QString BoardWidget::spokenCell(int column, int row) const
{
    const bool cursor = m_cursorShown && hasFocus() && m_cursor == QPoint(column, row);
    if (!cursor) return cellSentence(column, row);
    if (!m_result.isEmpty()) return m_result;
    const QString name = cellName(column, row);
    switch (m_place) {
        case Place::Column: return tr("%1, column %2").arg(name).arg(column + 1);
        case Place::Row: return tr("%1, row %2").arg(name).arg(row + 1);
        case Place::Whole: break;
    }
    return cellSentence(column, row);
}

QString BoardWidget::neighboursSentence() const
{
    QStringList names;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (dx != 0 || dy != 0) {
                const QString name = cellName(m_cursor.x() + dx, m_cursor.y() + dy);
                if (!name.isEmpty()) names << name;
            }
    return tr("around column %1, row %2: %3")
        .arg(m_cursor.x() + 1)
        .arg(m_cursor.y() + 1)
        .arg(names.join(QStringLiteral(", ")));
}

QString BoardWidget::rowSentence() const
{
    // Runs of the same look are counted ("5 covered"); numbers are read one by one.
    QStringList parts;
    const int columns = columnCount();
    for (int x = 0; x < columns;) {
        const QString name = cellName(x, m_cursor.y());
        int run = 1;
        bool number = false;
        name.toInt(&number);
        while (!number && x + run < columns && cellName(x + run, m_cursor.y()) == name)
            ++run;
        parts << (run > 1 ? QStringLiteral("%1 %2").arg(run).arg(name) : name);
        x += run;
    }
    return tr("row %1: %2").arg(m_cursor.y() + 1).arg(parts.join(QStringLiteral(", ")));
}

void BoardWidget::jumpToHint()
{
    if (!m_hintShown || columnCount() == 0) return;
    update(cellRect(m_cursor));
    m_cursorShown = true;
    m_cursor = m_hintCell;
    m_place = Place::Whole;
    m_result.clear();
    cursorMoved();
}

void BoardWidget::announceFocus()
{
    if (!m_cursorShown || !hasFocus() || !QAccessible::isActive()) return;
    const int index = m_cursor.y() * columnCount() + m_cursor.x();
    auto* table = dynamic_cast<BoardAccessible*>(QAccessible::queryAccessibleInterface(this));
    // The cell the focus leaves gets a new object when next asked for: a reader keeps the states
    // it was first told of an object, and would go on taking the old cell for the focused one.
    if (m_focusedCell != index && m_focusedCell >= 0 && table) table->retireCell(m_focusedCell);
    m_focusedCell = index;
    // A reader may ask the cell only after the cursor has moved on: it then says what it was told for.
    if (auto* cell = table ? dynamic_cast<BoardCellAccessible*>(table->child(index)) : nullptr)
        cell->setFocusText(spokenCell(m_cursor.x(), m_cursor.y()));
    QAccessibleEvent event(this, QAccessible::Focus);
    event.setChild(index);
    QAccessible::updateAccessibility(&event);
}

void BoardWidget::boardRedrawn()
{
    // Without a screen reader nothing listens: nothing is told.
    if (!QAccessible::isActive()) {
        m_heardSize = QSize();
        return;
    }
    if (m_hearingPending) return;
    m_hearingPending = true;
    // Told once the current event is done, when the board has taken its final form, from the
    // cells that the drawing reports changed.
    QTimer::singleShot(0, this, [this] {
        m_hearingPending = false;
        const BoardDrawing::Changes changes = m_board.TakeDrawnChanges();
        const QSize size(columnCount(), rowCount());
        if (size != m_heardSize) {
            // Only a board of another size replaces the cells' objects; the first time after a
            // screen reader arrived keeps them, or the focused cell would go stale under it.
            const bool resized = m_heardSize.isValid();
            m_heardSize = size;
            if (!resized) return;
            QAccessibleTableModelChangeEvent reset(this, QAccessibleTableModelChangeEvent::ModelReset);
            QAccessible::updateAccessibility(&reset);
            announceFocus();
            return;
        }
        const int cells = size.width() * size.height();
        const auto tell = [this](int cell) {
            QAccessibleEvent changed(this, QAccessible::NameChanged);
            changed.setChild(cell);
            QAccessible::updateAccessibility(&changed);
        };
        // A few cells are told one by one. Many at once (a new game, an opening, the mines shown
        // at a loss) would flood a reader: Orca, with more than 50 events waiting, drops the
        // notifications among them, and the sentence that tells the new game or the loss is
        // lost. Their objects are retired instead, so that a reader asking again meets each
        // cell afresh, by its new name; the focused cell alone is told.
        constexpr size_t mostTold = 8;
        auto* table = dynamic_cast<BoardAccessible*>(QAccessible::queryAccessibleInterface(this));
        const bool many = changes.board || changes.cells.size() > mostTold;
        const auto changed = [&](int cell) {
            if (!many || cell == m_focusedCell)
                tell(cell);
            else if (table)
                table->retireCell(cell);
        };
        if (changes.board) {
            for (int i = 0; i < cells; ++i)
                changed(i);
            return;
        }
        for (const int32_t i : changes.cells)
            if (i < cells) changed(i);
    });
}
