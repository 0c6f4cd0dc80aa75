// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>

// The LED counter: its text as a row of digits cut from a picture strip. Sizes are kept
// in twips (15 to a logical pixel) as the game's layout was drawn in them.
class Number : public QWidget {
    Q_OBJECT

public:
    explicit Number(QWidget* parent = nullptr);

    QString Text() const { return m_text; }
    // Repaints and tells of the change only when the text really differs.
    void SetText(const QString& value);

    int32_t LetterType() const { return m_letterType; }
    // 0 red, 1 green; always draws the picture again, even with the current value, and
    // repaints when it differs from the one shown.
    void SetLetterType(int32_t charType);

    // What the control shows, in device pixels.
    const QImage& Picture() const { return m_picture; }
    int ControlHeight() const { return m_controlHeight; }

signals:
    void Change();
    void Click();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // Where one letter lies on the strip, in twips.
    struct Letter {
        int16_t Width = 0;
        int16_t Height = 0;
        int16_t SrcTop = 0;
        int16_t SrcLeft = 0;
    };

    void SetupLetters(int32_t charType);
    void PaintText(const QString& text);
    void drawPicture(const QString& text);
    int controlHeightPixels() const;

    QString m_text;
    int32_t m_letterType = 0;
    int32_t m_letterWidth = 195;
    int32_t m_controlHeight = 400;
    std::array<Letter, 11> m_letters {};
    int32_t m_stripIndex = -1;
    QImage m_strip;
    QImage m_picture;
    int m_pictureWidth = -1; // the logical width the picture was drawn for
    bool m_pressed = false;
};
