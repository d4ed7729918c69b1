#include "ShadowImageProvider.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <vector>

namespace {

// A Gaussian blur of an alpha mask, as two one-dimensional passes.
std::vector<float> blurred(const std::vector<float> &mask, int size, double sigma)
{
    if (sigma <= 0.0)
        return mask;
    const int reach = int(std::ceil(sigma * 3));
    std::vector<float> kernel(size_t(2 * reach + 1));
    float sum = 0.0f;
    for (int i = -reach; i <= reach; ++i) {
        kernel[size_t(i + reach)] = float(std::exp(-(i * i) / (2 * sigma * sigma)));
        sum += kernel[size_t(i + reach)];
    }
    for (float &k : kernel)
        k /= sum;
    std::vector<float> pass(mask.size(), 0.0f);
    std::vector<float> out(mask.size(), 0.0f);
    const auto at = [size](const std::vector<float> &m, int x, int y) {
        return (x < 0 || y < 0 || x >= size || y >= size) ? 0.0f : m[size_t(y * size + x)];
    };
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float acc = 0.0f;
            for (int i = -reach; i <= reach; ++i)
                acc += kernel[size_t(i + reach)] * at(mask, x + i, y);
            pass[size_t(y * size + x)] = acc;
        }
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float acc = 0.0f;
            for (int i = -reach; i <= reach; ++i)
                acc += kernel[size_t(i + reach)] * at(pass, x, y + i);
            out[size_t(y * size + x)] = acc;
        }
    return out;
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
