// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringView>

class QImage;

// The window that owns a picture surface: it holds the named pictures drawn onto the
// surface and lays itself out again when the surface changes size.
class ISurfaceOwner {
public:
    virtual ~ISurfaceOwner() = default;

    // The owner's picture of that name ("picMine", "picFlag", "picNoBomb"), or null.
    virtual const QImage* Picture(QStringView name) const = 0;

    // The surface's size changed.
    virtual void SurfaceResized() = 0;

    // The surface's image changed and should reach the screen.
    virtual void SurfaceChanged() = 0;
};
