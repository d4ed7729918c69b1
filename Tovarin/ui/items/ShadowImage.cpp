#include "ShadowImage.h"

#include "Prepared.h"

#include <QPainter>
#include <QPainterPath>
#include <QResource>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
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

// A packed set: this header, one entry per image, then the images' pixels, each at a multiple of
// four bytes from the start.
constexpr quint32 packMagic = 0x54534831; // "TSH1"
struct PackedHeader
{
    quint32 magic;
    quint32 count;
};
struct PackedEntry
{
    double radius;
    double blur;
    quint64 color; // QRgba64
    qint32 pixels;
    quint32 offset;
};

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

QByteArray ShadowImage::pack(const QList<std::pair<Look, QImage>> &images)
{
    const PackedHeader header { packMagic, quint32(images.size()) };
    QByteArray data(reinterpret_cast<const char *>(&header), sizeof header);
    qsizetype offset = qsizetype(sizeof header + images.size() * sizeof(PackedEntry));
    for (const auto &[look, image] : images) {
        const PackedEntry entry { look.radius, look.blur, quint64(look.color.rgba64()),
            image.width(), quint32(offset) };
        data.append(reinterpret_cast<const char *>(&entry), sizeof entry);
        offset += qsizetype(image.width()) * image.height() * 4;
    }
    for (const auto &[look, image] : images) {
        const QImage pixels = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < pixels.height(); ++y)
            data.append(reinterpret_cast<const char *>(pixels.constScanLine(y)),
                qsizetype(pixels.width()) * 4);
    }
    return data;
}

QImage ShadowImage::unpack(const uchar *data, qsizetype size, const Look &look, int pixels)
{
    PackedHeader header {};
    if (!data || size < qsizetype(sizeof header))
        return {};
    std::memcpy(&header, data, sizeof header);
    if (header.magic != packMagic
        || qsizetype(header.count)
            > (size - qsizetype(sizeof header)) / qsizetype(sizeof(PackedEntry)))
        return {};
    for (quint32 i = 0; i < header.count; ++i) {
        PackedEntry entry {};
        std::memcpy(&entry, data + sizeof header + i * sizeof entry, sizeof entry);
        const Look packed { entry.radius, entry.blur, QColor(QRgba64::fromRgba64(entry.color)) };
        if (entry.pixels != pixels || !(packed == look))
            continue;
        const qsizetype bytes = qsizetype(pixels) * pixels * 4;
        if (pixels <= 0 || pixels > maxPixels || entry.offset % 4 != 0
            || qsizetype(entry.offset) > size - bytes)
            return {};
        const uchar *bits = data + entry.offset;
        // QImage wants its lines 32-bit aligned; the resources keep them so, but a copy will do.
        QImage image(
            bits, pixels, pixels, qsizetype(pixels) * 4, QImage::Format_ARGB32_Premultiplied);
        return reinterpret_cast<quintptr>(bits) % 4 == 0 ? image : image.copy();
    }
    return {};
}

QString ShadowImage::resourcePath(int scale)
{
    return u":/Tovarin/shadows/shadows-%1.bin"_s.arg(scale);
}

QImage ShadowImage::prepared(const Look &look, int pixels, int scale)
{
    const auto *at = std::find(std::begin(preparedScales), std::end(preparedScales), scale);
    if (at == std::end(preparedScales))
        return {};
    // Looked up once per scale; the resources live as long as the program.
    static std::array<std::pair<const uchar *, qsizetype>, std::size(preparedScales)> sets {};
    auto &[data, size] = sets[size_t(at - std::begin(preparedScales))];
    if (!data) {
        const QResource resource(resourcePath(scale));
        if (!resource.isValid() || resource.compressionAlgorithm() != QResource::NoCompression)
            return {};
        data = resource.data();
        size = resource.size();
    }
    return unpack(data, size, look, pixels);
}
