// SPDX-License-Identifier: GPL-3.0-or-later
// The baseline of the whole-program benchmark (bench/whole_program.py): a bare Qt window that
// holds a surface the size of the largest board (51 x 43 cells of 32 pixels, 1633 x 1377, at the
// window's pixel density) and, for each click, changes the clicked cell in it and repaints only
// that cell, as little as any program that shows a board of this size can do for a click. The
// cell changes as the game's board shows it: a press (left or right) shows the cell under the
// pointer pressed, a move with the left button held moves the pressed cell (two cells repainted
// per cell entered), and the release lets it go; a right release also toggles the cell's mark.
// So a right click repaints the cell twice, as the game's board does. Nothing else: no menus, no
// counters, no face, no store.
#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

#include <vector>

namespace {

constexpr int kCols = 51;
constexpr int kRows = 43;
constexpr int kCell = 32;

class BareBoard : public QWidget {
public:
    BareBoard()
        : m_marked(size_t(kCols * kRows), false)
    {
        setWindowTitle(QStringLiteral("Bare board"));
        setFixedSize(kCols * kCell + 1, kRows * kCell + 1);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        ensureSurface();
        QPainter painter(this);
        const qreal ratio = m_surface.devicePixelRatio();
        for (const QRect& area : event->region()) {
            const QRectF source(area.x() * ratio, area.y() * ratio, area.width() * ratio, area.height() * ratio);
            painter.drawImage(QRectF(area), m_surface, source);
        }
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton) press(cellAt(event->position()));
    }

    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (event->buttons() & Qt::LeftButton) press(cellAt(event->position()));
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::RightButton && m_pressed >= 0)
            m_marked[size_t(m_pressed)] = !m_marked[size_t(m_pressed)];
        if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton) press(-1);
    }

private:
    void ensureSurface()
    {
        const qreal ratio = devicePixelRatioF();
        if (!m_surface.isNull() && m_surface.devicePixelRatio() == ratio) return;
        m_surface = QImage(QSize(width(), height()) * ratio, QImage::Format_RGB32);
        m_surface.setDevicePixelRatio(ratio);
        m_surface.fill(QColor(128, 128, 128));
        for (int cell = 0; cell < kCols * kRows; ++cell)
            paintCell(cell);
    }

    static int cellAt(const QPointF& at)
    {
        const int x = int(at.x()) / kCell;
        const int y = int(at.y()) / kCell;
        if (at.x() < 0 || at.y() < 0 || x >= kCols || y >= kRows) return -1;
        return y * kCols + x;
    }

    static QRect cellRect(int cell) { return { (cell % kCols) * kCell, (cell / kCols) * kCell, kCell + 1, kCell + 1 }; }

    void paintCell(int cell)
    {
        QPainter painter(&m_surface);
        const QRect box = cellRect(cell).adjusted(1, 1, -1, -1);
        QColor colour(192, 192, 192);
        if (cell == m_pressed)
            colour = QColor(160, 160, 160);
        else if (m_marked[size_t(cell)])
            colour = QColor(255, 0, 0);
        painter.fillRect(box, colour);
    }

    void drawCell(int cell)
    {
        ensureSurface();
        paintCell(cell);
        update(cellRect(cell));
    }

    void press(int cell)
    {
        if (cell == m_pressed) return;
        const int old = m_pressed;
        m_pressed = cell;
        if (old >= 0) drawCell(old);
        if (cell >= 0) drawCell(cell);
    }

    QImage m_surface;
    std::vector<bool> m_marked;
    int m_pressed = -1;
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    BareBoard board;
    board.show();
    return QApplication::exec();
}
