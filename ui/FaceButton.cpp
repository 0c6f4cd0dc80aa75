// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/FaceButton.h"

#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <algorithm>
#include <cmath>

namespace {
// Four faces in a few states each; more than this means something unforeseen keeps changing.
constexpr size_t kMostLooks = 32;
} // namespace

void FaceButton::paintEvent(QPaintEvent* event)
{
    QStyleOptionButton option;
    initStyleOption(&option);
    const qreal dpr = devicePixelRatioF();
    const bool keepable = option.text.isEmpty() && dpr == std::floor(dpr)
        && style()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0;
    if (!keepable) {
        QPushButton::paintEvent(event);
        return;
    }
    const auto same = [&](const Look& look) {
        return look.state == option.state && look.features == int(option.features)
            && look.icon == option.icon.cacheKey() && look.iconSize == option.iconSize
            && look.size == option.rect.size() && look.dpr == dpr && look.palette == option.palette.cacheKey()
            && look.style == style();
    };
    auto found = std::find_if(m_looks.begin(), m_looks.end(), same);
    if (found == m_looks.end()) {
        if (m_looks.size() >= kMostLooks) m_looks.clear();
        QPixmap picture(option.rect.size() * dpr);
        picture.setDevicePixelRatio(dpr);
        picture.fill(Qt::transparent);
        {
            QStylePainter painter(&picture, this);
            painter.drawControl(QStyle::CE_PushButton, option);
        }
        m_looks.push_back({ option.state, int(option.features), option.icon.cacheKey(), option.iconSize,
            option.rect.size(), dpr, option.palette.cacheKey(), style(), picture });
        found = m_looks.end() - 1;
    }
    QPainter painter(this);
    painter.drawPixmap(option.rect.topLeft(), found->picture);
}
