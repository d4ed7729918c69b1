#include "ShadowImage.h"

#include "PackedImages.h"
#include "Prepared.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace Qt::StringLiterals;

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

// Beyond these the numbers are not a look any screen asks for; they only cost memory.
constexpr double maxLength = 128.0;
constexpr int maxPixels = 2048;

double length(double value)
{
    return std::isfinite(value) ? std::clamp(value, 0.0, maxLength) : 0.0;
}

} // namespace

int ShadowImage::margin(double blur)
{
    // The blur's radius is taken as two standard deviations; three of them reach the edge.
    return int(std::ceil(length(blur) * 1.5));
}

int ShadowImage::border(double radius, double blur)
{
    return margin(blur) + int(std::ceil(length(radius)));
}

int ShadowImage::side(double radius, double blur)
{
    // At least two pixels to stretch, so smoothing at a fractional border samples flat shadow.
    return (2 * border(radius, blur) + 2 + 3) / 4 * 4;
}

QImage ShadowImage::paint(const Look &look, int pixels)
{
    const double radius = length(look.radius);
    const double blur = length(look.blur);
    const QColor &color = look.color;
    const int m = margin(blur);
    const int logical = side(radius, blur);
    pixels = std::clamp(pixels, 1, maxPixels);
    const double scale = double(pixels) / logical;

    QImage shape(pixels, pixels, QImage::Format_Alpha8);
    shape.fill(0);
    {
        QPainter painter(&shape);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(scale, scale);
        QPainterPath path;
        path.addRoundedRect(QRectF(m, m, logical - 2 * m, logical - 2 * m), radius, radius);
        painter.fillPath(path, Qt::black);
    }
    std::vector<float> mask(size_t(pixels) * size_t(pixels));
    for (int y = 0; y < pixels; ++y)
        for (int x = 0; x < pixels; ++x)
            mask[size_t(y * pixels + x)] = float(shape.constScanLine(y)[x]) / 255.0f;
    const std::vector<float> soft = blurred(mask, pixels, blur / 2.0 * scale);

    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < pixels; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < pixels; ++x) {
            const double a = color.alphaF() * double(soft[size_t(y * pixels + x)]);
            line[x]
                = qPremultiply(qRgba(color.red(), color.green(), color.blue(), int(a * 255 + 0.5)));
        }
    }
    return image;
}

QString ShadowImage::key(const Look &look, int pixels)
{
    return QString::number(look.radius) + u'/' + QString::number(look.blur) + u'/'
        + QString::number(quint64(look.color.rgba64()), 16) + u'@' + QString::number(pixels);
}

QString ShadowImage::resourcePath(int scale)
{
    return u":/Tovarin/shadows/shadows-%1.bin"_s.arg(scale);
}

QImage ShadowImage::prepared(const Look &look, int pixels, int scale)
{
    if (std::find(std::begin(preparedScales), std::end(preparedScales), scale)
        == std::end(preparedScales))
        return {};
    return PackedImages::find(PackedImages::resource(resourcePath(scale)), key(look, pixels), 1)
        .image;
}
