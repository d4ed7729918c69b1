#include "ShadowImageProvider.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <vector>

namespace {

// One pass of a box blur along rows (stride 1) or columns (stride size), with a running sum so
// the cost does not grow with the radius.
void boxPass(const std::vector<float> &in, std::vector<float> &out, int size, int radius, bool rows)
{
    const float scale = 1.0f / float(2 * radius + 1);
    for (int line = 0; line < size; ++line) {
        const auto at = [&](int i) -> float {
            if (i < 0 || i >= size)
                return 0.0f;
            return rows ? in[size_t(line * size + i)] : in[size_t(i * size + line)];
        };
        float sum = 0.0f;
        for (int i = -radius; i <= radius; ++i)
            sum += at(i);
        for (int i = 0; i < size; ++i) {
            (rows ? out[size_t(line * size + i)] : out[size_t(i * size + line)]) = sum * scale;
            sum += at(i + radius + 1) - at(i - radius);
        }
    }
}

// Three box blurs come within a few percent of a Gaussian, at a fraction of its cost.
std::vector<float> blurred(std::vector<float> mask, int size, double sigma)
{
    if (sigma <= 0.0)
        return mask;
    // The box width whose three passes have the Gaussian's variance.
    const int radius
        = std::max(1, int(std::lround((std::sqrt(4.0 * sigma * sigma + 1.0) - 1.0) / 2.0)));
    std::vector<float> other(mask.size());
    for (int pass = 0; pass < 3; ++pass) {
        boxPass(mask, other, size, radius, true);
        boxPass(other, mask, size, radius, false);
    }
    return mask;
}

} // namespace

ShadowImageProvider::ShadowImageProvider()
    : QQuickImageProvider(QQuickImageProvider::Image)
{ }

int ShadowImageProvider::margin(double blur)
{
    // The blur's radius is taken as two standard deviations; three of them reach the edge.
    return int(std::ceil(blur * 1.5));
}

QImage ShadowImageProvider::requestImage(const QString &id, QSize *size, const QSize &)
{
    const QStringList parts = id.split(u'/');
    const double radius = parts.value(0).toDouble();
    const double blur = parts.value(1).toDouble();
    const QColor color(parts.value(2).isEmpty() ? QStringLiteral("#80000000") : parts.value(2));
    const int m = margin(blur);
    const int r = int(std::ceil(radius));
    const int side = 2 * (m + r) + 1;

    QImage shape(side, side, QImage::Format_Alpha8);
    shape.fill(0);
    {
        QPainter painter(&shape);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(m, m, 2 * r + 1, 2 * r + 1), radius, radius);
        painter.fillPath(path, Qt::black);
    }
    std::vector<float> mask(size_t(side * side));
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            mask[size_t(y * side + x)] = float(shape.constScanLine(y)[x]) / 255.0f;
    const std::vector<float> soft = blurred(mask, side, blur / 2.0);

    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < side; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < side; ++x) {
            const double a = color.alphaF() * double(soft[size_t(y * side + x)]);
            line[x]
                = qPremultiply(qRgba(color.red(), color.green(), color.blue(), int(a * 255 + 0.5)));
        }
    }
    if (size)
        *size = image.size();
    return image;
}
