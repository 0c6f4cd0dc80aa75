// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Qt's offscreen platform has a screen reader interface that is never switched on: no reader
// comes. A test switches it on by the call the platforms themselves make when a reader arrives,
// so the game speaks as it does to Orca; the events go to the test's handler, not to a bus.
// (Qt's own classes, declared here with the one member each that is called.)
class QPlatformAccessibility {
public:
    void setActive(bool active);
};
class QPlatformIntegration {
public:
    QPlatformAccessibility* accessibility() const;
};
struct QGuiApplicationPrivate {
    static QPlatformIntegration* platform_integration;
};

// A screen reader arrives (true) or leaves (false), as far as the program can tell.
inline void setReaderListening(bool listening)
{
    QGuiApplicationPrivate::platform_integration->accessibility()->setActive(listening);
}
