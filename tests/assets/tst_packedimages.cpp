// The packed format of the images the build prepares: what is packed is found again, pixel for
// pixel, and a damaged set gives nothing rather than reading past its end.
#include "PackedImages.h"

#include <QDataStream>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

QImage gradient(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qPremultiply(qRgba(x * 40, y * 30, 200, 64 + x * 16)));
    return image;
}

// Sizes whose lines are no multiple of four bytes apart from the set's start, and an empty one.
QList<std::pair<QString, PackedImages::Image>> images()
{
    return { { u"a"_s, { gradient(3, 5), QSizeF(1.5, 2.5) } },
        { u"🙈 b"_s, { gradient(7, 2), QSizeF(3.5, 1) } }, { u"c"_s, { QImage(), QSizeF() } } };
}

} // namespace

class tst_PackedImages : public QObject
{
    Q_OBJECT

private slots:
    void foundAsPacked()
    {
        const QByteArray set = PackedImages::pack(images());
        for (const auto &[key, packed] : images()) {
            if (packed.image.isNull())
                continue;
            const PackedImages::Image found = PackedImages::find(set, key, 2);
            QCOMPARE(found.box, packed.box);
            QCOMPARE(found.image.devicePixelRatio(), 2.0);
            QCOMPARE(found.image.format(), QImage::Format_ARGB32_Premultiplied);
            QImage expected = packed.image;
            expected.setDevicePixelRatio(2);
            QCOMPARE(found.image, expected);
        }
        QVERIFY(PackedImages::find(set, u"missing"_s, 1).image.isNull());
    }

    // Every shorter set, as a truncated or damaged resource would be: the images wholly within it
    // are found, and nothing is read beyond it (the sanitizers would say).
    void truncatedSet()
    {
        const QByteArray set = PackedImages::pack(images());
        const QString last = images().at(1).first;
        for (qsizetype size = 0; size < set.size(); ++size) {
            const QByteArray shorter(set.constData(), size);
            const PackedImages::Image found = PackedImages::find(shorter, last, 1);
            if (!found.image.isNull())
                QCOMPARE(found.image, images().at(1).second.image);
        }
    }

    void damagedSizes_data()
    {
        QTest::addColumn<qint32>("width");
        QTest::addColumn<qint32>("height");
        QTest::newRow("negative") << qint32(-1) << qint32(4);
        QTest::newRow("too wide") << qint32(1 << 20) << qint32(1);
        QTest::newRow("beyond the set") << qint32(64) << qint32(64);
    }

    void damagedSizes()
    {
        QFETCH(qint32, width);
        QFETCH(qint32, height);
        QByteArray set;
        QDataStream out(&set, QIODevice::WriteOnly);
        out << qint32(1) << u"a"_s << QSizeF(1, 1) << width << height;
        out.writeRawData("\0\0\0\0\0\0\0\0", 8);
        QVERIFY(PackedImages::find(set, u"a"_s, 1).image.isNull());
    }
};

QTEST_GUILESS_MAIN(tst_PackedImages)
#include "tst_packedimages.moc"
