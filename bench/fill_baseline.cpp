// SPDX-License-Identifier: GPL-3.0-or-later
// The baseline of the whole-program benchmark: prints the median time, in microseconds, of one
// QImage::fill of an RGB32 image the size of the largest board's surface (1633 x 1377).
#include <QColor>
#include <QImage>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

int main()
{
    QImage image(1633, 1377, QImage::Format_RGB32);
    const QColor back(239, 239, 239);
    std::vector<double> times;
    for (int i = 0; i < 301; ++i) {
        const auto start = std::chrono::steady_clock::now();
        image.fill(i % 2 ? back : Qt::white);
        times.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    std::nth_element(times.begin(), times.begin() + 150, times.end());
    std::printf("%.3f\n", times[150]);
    return image.pixel(0, 0) == 0 ? 1 : 0;
}
