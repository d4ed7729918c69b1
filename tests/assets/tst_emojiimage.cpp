// The emoji prepared at build time look exactly as the system's emoji face draws them: the theme
// emoji as images, and the bundled emoji face that texts fall back to.
#include "CategoryLog.h"
#include "Fonts.h"
#include "Game.h"
#include "Platform.h"
#include "PreparedEmoji.h"
#include "Theme.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QPainter>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include <QTextLayout>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <cmath>

Q_IMPORT_QML_PLUGIN(TovarinPlugin)

using namespace Qt::StringLiterals;

namespace {

// A line of text in a family as the screens draw it, and its line box.
std::pair<QImage, QSizeF> drawn(const QString &family, const QString &text, int pixelSize)
{
    QFont font(family);
    font.setPixelSize(pixelSize);
    QTextLayout layout(text, font);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    const qreal ratio = qGuiApp->devicePixelRatio();
    QImage image(QSize(100, 100) * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::black);
    QPainter painter(&image);
    layout.draw(&painter, QPointF(4, 4));
    return { image, QSizeF(line.naturalTextWidth(), line.height()) };
}

bool blank(const QImage &image)
{
    QImage plain(image.size(), image.format());
    plain.fill(image.pixel(0, 0));
    return image == plain;
}

} // namespace

class tst_EmojiImage : public QObject
{
    Q_OBJECT

    // The screens' style reads the player's settings through Game; no screen here needs the game.
    RatingRequest m_ratingRequest;
    AccessibilitySettings m_accessibility;
    Game m_game { nullptr, &m_ratingRequest, &m_accessibility, false, 0 };

private slots:
    void initTestCase()
    {
        Fonts::load();
        Game::setInstance(&m_game);
        // The system's face as the platform names it, which the game's own is compared with.
        QVERIFY(!Platform::emojiFamily().isEmpty());
        QVERIFY(Platform::emojiFamily() != u"Tovarin Emoji"_s);
    }

    void bundledFaceSameAsSystem_data()
    {
        QTest::addColumn<QString>("emoji");
        QTest::addColumn<int>("pixelSize");
        for (const Theme &theme : Theme::allThemes()) {
            for (int size : { 15, 44 })
                QTest::addRow("%s at %d", qPrintable(theme.name()), size) << theme.emoji() << size;
        }
    }

    void bundledFaceSameAsSystem()
    {
        QFETCH(QString, emoji);
        QFETCH(int, pixelSize);
        QVERIFY(QFontDatabase::families().contains(u"Tovarin Emoji"_s));
        const auto [system, systemBox] = drawn(Platform::emojiFamily(), emoji, pixelSize);
        const auto [bundled, bundledBox] = drawn(u"Tovarin Emoji"_s, emoji, pixelSize);
        QVERIFY(!blank(system));
        QCOMPARE(bundledBox, systemBox);
        QCOMPARE(bundled, system);
    }

    void sameAsText_data()
    {
        QTest::addColumn<QString>("emoji");
        QTest::addColumn<int>("pixelSize");
        for (const Theme &theme : Theme::allThemes())
            QTest::addRow("%s at 44", qPrintable(theme.name())) << theme.emoji() << 44;
    }

    void sameAsText()
    {
        QFETCH(QString, emoji);
        QFETCH(int, pixelSize);
        // Says each emoji drawn now for want of a prepared image.
        const CategoryLog drawnNow("tovarin.emoji");

        QQuickView view;
        view.engine()->addImportPath(u":/"_s);
        view.setColor(Qt::black);
        view.setResizeMode(QQuickView::SizeRootObjectToView);
        view.setInitialProperties({ { u"emoji"_s, emoji }, { u"pixelSize"_s, pixelSize },
            { u"family"_s, Platform::emojiFamily() } });
        view.setSource(QUrl(u"qrc:/EmojiTest/EmojiPair.qml"_s));
        QCOMPARE(view.status(), QQuickView::Ready);
        view.resize(200, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));

        auto *text = view.rootObject()->findChild<QQuickItem *>(u"text"_s);
        auto *image = view.rootObject()->findChild<QQuickItem *>(u"image"_s);
        QVERIFY(text && image);
        QCOMPARE(image->implicitWidth(), text->implicitWidth());
        QCOMPARE(image->implicitHeight(), text->implicitHeight());

        const qreal ratio = view.effectiveDevicePixelRatio();
        const QImage frame = view.grabWindow();
        const auto pixels = [&](QQuickItem *item) {
            const QRectF box = item->mapRectToScene(item->boundingRect());
            return frame
                .copy(QRect(QPoint(qRound(box.x() * ratio), qRound(box.y() * ratio)),
                    QSize(qCeil(box.width() * ratio), qCeil(box.height() * ratio))))
                .convertToFormat(QImage::Format_ARGB32);
        };
        const QImage fromText = pixels(text);
        QVERIFY(!blank(fromText));
        QCOMPARE(pixels(image), fromText);

        // The scales the build prepares never draw an emoji at start.
        const int scale = int(std::lround(ratio * 100));
        const bool prepared = std::ranges::find(PreparedEmoji::preparedScales, scale)
            != std::end(PreparedEmoji::preparedScales);
        QCOMPARE(!drawnNow.messages().isEmpty(), !prepared);
    }
};

QTEST_MAIN(tst_EmojiImage)

#include "tst_emojiimage.moc"
