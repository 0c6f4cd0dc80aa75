// SPDX-License-Identifier: GPL-3.0-or-later
// Draws every picture Brackenholt ships and writes them as PNG files.
//
//   draw_pictures <output folder>
//
// The committed PNGs in this folder were made with this program; run it again
// after changing a drawing.  Small pictures are pixel art written out as
// character grids; the window icon is drawn from a vector design so that each
// size is sharp.  Pure white (0xFFFFFF) is the game's transparent key colour in
// the small pictures: it is used for the background and for the highlight on
// the mine, and nowhere else.

#include <QColor>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QString>

#include <array>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Art = std::vector<std::string_view>;

constexpr QRgb keyWhite = 0xFFFFFF;

// Colours of the character grids.
QRgb artColour(char c)
{
    switch (c) {
        case '.': // background, see-through
        case 'W': // highlight, see-through on purpose
            return qRgb(255, 255, 255);
        case 'K': return qRgb(0, 0, 0);
        case 'R': return qRgb(255, 0, 0);
        case 'Y': return qRgb(255, 255, 0);
    }
    throw std::invalid_argument(std::string("unknown colour letter '") + c + "'");
}

// Paints a grid onto the image with its top left corner at (x0, y0).
// Spaces leave the pixel as it is, so a grid can be laid over another.
void paintArt(QImage& image, const Art& art, int x0 = 0, int y0 = 0)
{
    for (int y = 0; y < int(art.size()); ++y) {
        for (int x = 0; x < int(art[y].size()); ++x) {
            const char c = art[y][x];
            if (c != ' ') image.setPixel(x0 + x, y0 + y, artColour(c));
        }
    }
}

QImage imageFromArt(const Art& art)
{
    QImage image(int(art.front().size()), int(art.size()), QImage::Format_RGB32);
    image.fill(keyWhite);
    paintArt(image, art);
    return image;
}

// ---------------------------------------------------------------- mine, flag

const Art mineArt = {
    "......K......",
    "......K......",
    "..K.KKKKK.K..",
    "...KKKKKKK...",
    "..KKWWKKKKK..",
    "..KKWWKKKKK..",
    "KKKKKKKKKKKKK",
    "..KKKKKKKKK..",
    "..KKKKKKKKK..",
    "...KKKKKKK...",
    "..K.KKKKK.K..",
    "......K......",
    "......K......",
};

QImage drawMine() { return imageFromArt(mineArt); }

QImage drawFlag()
{
    return imageFromArt({
        "...RK...",
        ".RRRK...",
        "RRRRK...",
        ".RRRK...",
        "...RK...",
        "....K...",
        "....K...",
        "....K...",
        "..KKKK..",
        "KKKKKKKK",
    });
}

// The mine crossed out by a red X from corner to corner, two pixels wide.
QImage drawNoBomb()
{
    QImage image = imageFromArt(mineArt);
    const int n = image.width();
    for (int i = 0; i < n; ++i) {
        image.setPixel(i, i, artColour('R'));
        image.setPixel(n - 1 - i, i, artColour('R'));
        if (i + 1 < n) {
            image.setPixel(i + 1, i, artColour('R'));
            image.setPixel(n - 2 - i, i, artColour('R'));
        }
    }
    return image;
}

// --------------------------------------------------------------------- faces

const Art faceArt = {
    "......KKKKK......",
    "....KKYYYYYKK....",
    "...KYYYYYYYYYK...",
    "..KYYYYYYYYYYYK..",
    ".KYYYYYYYYYYYYYK.",
    ".KYYYYYYYYYYYYYK.",
    "KYYYYYYYYYYYYYYYK",
    "KYYYYYYYYYYYYYYYK",
    "KYYYYYYYYYYYYYYYK",
    "KYYYYYYYYYYYYYYYK",
    "KYYYYYYYYYYYYYYYK",
    "KYYYYYYYYYYYYYYYK",
    ".KYYYYYYYYYYYYYK.",
    ".KYYYYYYYYYYYYYK.",
    "..KYYYYYYYYYYYK..",
    "...KYYYYYYYYYK...",
    "....KKYYYYYKK....",
    "......KKKKK......",
};

// The features are laid over the plain face from row 4 down.
QImage drawFace(const Art& features)
{
    QImage image = imageFromArt(faceArt);
    paintArt(image, features, 0, 4);
    return image;
}

QImage drawFaceSmile()
{
    return drawFace({
        "                 ",
        "     KK   KK     ",
        "     KK   KK     ",
        "                 ",
        "                 ",
        "                 ",
        "    K       K    ",
        "     K     K     ",
        "      KKKKK      ",
    });
}

QImage drawFaceScared()
{
    return drawFace({
        "                 ",
        "     KK   KK     ",
        "     KK   KK     ",
        "                 ",
        "                 ",
        "       KKK       ",
        "      K   K      ",
        "      K   K      ",
        "      K   K      ",
        "       KKK       ",
    });
}

QImage drawFaceDead()
{
    return drawFace({
        "    K K   K K    ",
        "     K     K     ",
        "    K K   K K    ",
        "                 ",
        "                 ",
        "                 ",
        "                 ",
        "      KKKKK      ",
        "     K     K     ",
        "    K       K    ",
    });
}

QImage drawFaceWon()
{
    return drawFace({
        "                 ",
        " KKKKKKKKKKKKKKK ",
        "   KKKKK KKKKK   ",
        "    KKK   KKK    ",
        "                 ",
        "                 ",
        "    K       K    ",
        "     K     K     ",
        "      KKKKK      ",
    });
}

// -------------------------------------------------------------------- digits

// Segments are named the usual way: a top, b upper right, c lower right,
// d bottom, e lower left, f upper left, g middle.
constexpr std::array<const char*, 10> litSegments = {
    "abcdef",
    "bc",
    "abdeg",
    "abcdg",
    "bcfg",
    "acdfg",
    "acdefg",
    "abc",
    "abcdefg",
    "abcdfg",
};

bool isLit(char segment, int digit)
{
    return digit >= 0 && digit <= 9 && std::string_view(litSegments[digit]).find(segment) != std::string_view::npos;
}

// One 13 x 23 cell of the red counter, each letter marking a pixel of that segment.
const Art redCell = {
    ".............",
    "..aaaaaaaaa..",
    ".f.aaaaaaa.b.",
    ".ff.......bb.",
    ".ff.......bb.",
    ".ff.......bb.",
    ".ff.......bb.",
    ".ff.......bb.",
    ".ff.......bb.",
    ".ff.......bb.",
    ".f.ggggggg.b.",
    ".e.ggggggg.c.",
    ".ee.......cc.",
    ".ee.......cc.",
    ".ee.......cc.",
    ".ee.......cc.",
    ".ee.......cc.",
    ".ee.......cc.",
    ".ee.......cc.",
    ".ee.......cc.",
    ".e.ddddddd.c.",
    "..ddddddddd..",
    ".............",
};

// Digits 0 to 9, then an empty position with every segment unlit.
// Unlit segments show as a faint dotted pattern.
QImage drawDigitsRed()
{
    const int cellWidth = int(redCell.front().size());
    const int cellHeight = int(redCell.size());
    QImage image(11 * cellWidth, cellHeight, QImage::Format_RGB32);
    image.fill(qRgb(0, 0, 0));
    for (int cell = 0; cell < 11; ++cell) {
        for (int y = 0; y < cellHeight; ++y) {
            for (int x = 0; x < cellWidth; ++x) {
                const char segment = redCell[y][x];
                if (segment == '.') continue;
                const int px = cell * cellWidth + x;
                if (isLit(segment, cell))
                    image.setPixel(px, y, qRgb(252, 2, 4));
                else if ((x + y) % 2 == 0)
                    image.setPixel(px, y, qRgb(132, 2, 4));
            }
        }
    }
    return image;
}

// One 14 x 27 cell of the green counter.  Capital letters are the lighter
// line along the middle of a segment.
const Art greenCell = {
    "..............",
    "..aaaaaaaaaa..",
    ".f.aAAAAAAa.b.",
    ".ff.aaaaaa.bb.",
    ".fFf......bBb.",
    ".fFf......bBb.",
    ".fFf......bBb.",
    ".fFf......bBb.",
    ".fFf......bBb.",
    ".fFf......bBb.",
    ".fFf......bBb.",
    ".ff........bb.",
    ".f..gggggg..b.",
    "...gGGGGGGg...",
    ".e..gggggg..c.",
    ".ee........cc.",
    ".eEe......cCc.",
    ".eEe......cCc.",
    ".eEe......cCc.",
    ".eEe......cCc.",
    ".eEe......cCc.",
    ".eEe......cCc.",
    ".eEe......cCc.",
    ".ee.dddddd.cc.",
    ".e.dDDDDDDd.c.",
    "..dddddddddd..",
    "..............",
};

// Digits 0 to 9 and one spare column on the right; unlit segments are not drawn.
QImage drawDigitsGreen()
{
    const int cellWidth = int(greenCell.front().size());
    const int cellHeight = int(greenCell.size());
    QImage image(10 * cellWidth + 1, cellHeight, QImage::Format_RGB32);
    image.fill(qRgb(4, 34, 20));
    for (int digit = 0; digit < 10; ++digit) {
        for (int y = 0; y < cellHeight; ++y) {
            for (int x = 0; x < cellWidth; ++x) {
                const char c = greenCell[y][x];
                if (c == '.') continue;
                const bool centreLine = c >= 'A' && c <= 'Z';
                const char segment = centreLine ? char(c - 'A' + 'a') : c;
                if (isLit(segment, digit))
                    image.setPixel(digit * cellWidth + x, y, centreLine ? qRgb(120, 255, 160) : qRgb(0, 230, 90));
            }
        }
    }
    return image;
}

// ---------------------------------------------------------------------- icon

// A mine on a raised grey tile, with a small red flag in the top right corner.
// The design lives on a 64 x 64 grid; brackenholt.svg is the same drawing.
QImage drawIcon(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 64.0, size / 64.0);
    p.setPen(Qt::NoPen);

    // The tile: rounded corners, light top and left edges, dark bottom and right.
    QPainterPath tile;
    tile.addRoundedRect(QRectF(2, 2, 60, 60), 6, 6);
    p.setClipPath(tile);
    p.fillRect(QRectF(2, 2, 60, 60), QColor(0x80, 0x80, 0x80));
    p.setBrush(QColor(0xf8, 0xf8, 0xf8));
    p.drawPolygon(QPolygonF({ { 2, 2 }, { 62, 2 }, { 56, 8 }, { 8, 8 }, { 8, 56 }, { 2, 62 } }));
    p.setClipping(false);
    p.fillRect(QRectF(8, 8, 48, 48), QColor(0xc0, 0xc0, 0xc0));

    // The mine: four long spikes, four short ones, a round body and a highlight.
    const QPointF centre(28, 36);
    QPen spike(QColor(0, 0, 0), 4, Qt::SolidLine, Qt::FlatCap);
    p.setPen(spike);
    p.drawLine(QPointF(28, 18), QPointF(28, 54));
    p.drawLine(QPointF(10, 36), QPointF(46, 36));
    p.drawLine(QPointF(17, 25), QPointF(39, 47));
    p.drawLine(QPointF(39, 25), QPointF(17, 47));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0));
    p.drawEllipse(centre, 12, 12);
    p.setBrush(QColor(0xff, 0xff, 0xff));
    p.drawEllipse(QPointF(24, 32), 3, 3);

    // The flag: pole, foot and a pennant pointing left.
    p.setBrush(QColor(0, 0, 0));
    p.drawRect(QRectF(47, 12, 3, 16));
    p.drawRect(QRectF(42, 27, 13, 3));
    p.setBrush(QColor(0xe0, 0, 0));
    p.drawPolygon(QPolygonF({ { 47.5, 12 }, { 47.5, 22 }, { 37, 17 } }));
    return image;
}

// ---------------------------------------------------------------------------

bool save(const QDir& dir, const QString& name, const QImage& image)
{
    const QString path = dir.filePath(name);
    if (!image.save(path, "PNG")) {
        std::fprintf(stderr, "draw_pictures: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: draw_pictures <output folder>\n");
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    if (!dir.exists()) {
        std::fprintf(stderr, "draw_pictures: no such folder %s\n", argv[1]);
        return 2;
    }

    bool ok = save(dir, "mine.png", drawMine()) && save(dir, "flag.png", drawFlag())
        && save(dir, "nobomb.png", drawNoBomb()) && save(dir, "face_smile.png", drawFaceSmile())
        && save(dir, "face_scared.png", drawFaceScared()) && save(dir, "face_dead.png", drawFaceDead())
        && save(dir, "face_won.png", drawFaceWon()) && save(dir, "digits_red.png", drawDigitsRed())
        && save(dir, "digits_green.png", drawDigitsGreen());
    for (int size : { 48, 64, 128, 256 })
        ok = ok && save(dir, QString("icon%1.png").arg(size), drawIcon(size));
    return ok ? 0 : 1;
}
