// The theme emoji drawn from prepared images look exactly as the same emoji drawn as text.
#include "EmojiImages.h"
#include "Theme.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <cmath>

// Links the statically built QML plugin so that the test's QML file can find its types.
Q_IMPORT_QML_PLUGIN(TovarinPlugin)

using namespace Qt::StringLiterals;

class tst_EmojiImage : public QObject
{
    Q_OBJECT

private slots:
    void sameAsText_data()
    {
        QTest::addColumn<QString>("emoji");
        QTest::addColumn<int>("pixelSize");
        // One row per theme, each at a pixel size of 44.
        for (const Theme &theme : Theme::allThemes())
            QTest::addRow("%s at 44", qPrintable(theme.name())) << theme.emoji() << 44;
    }

    void sameAsText()
    {
        QFETCH(QString, emoji);
        QFETCH(int, pixelSize);
        // Read before loading, so the check at the end sees only the images this row drew.
        const int drawnBefore = EmojiImages::drawnOnTheSpot();

        QQuickView view;
        view.engine()->addImportPath(u":/"_s);
        // The window has an opaque black background, so both crops are compared against the same
        // backdrop.
        view.setColor(Qt::black);
        view.setResizeMode(QQuickView::SizeRootObjectToView);
        view.setInitialProperties({ { u"emoji"_s, emoji }, { u"pixelSize"_s, pixelSize } });
        view.setSource(QUrl(u"qrc:/EmojiTest/EmojiPair.qml"_s));
        QCOMPARE(view.status(), QQuickView::Ready);
        view.resize(200, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));

        auto *text = view.rootObject()->findChild<QQuickItem *>(u"text"_s);
        auto *image = view.rootObject()->findChild<QQuickItem *>(u"image"_s);
        QVERIFY(text && image);
        // The image must take up the same layout space as the text, or the two would sit
        // differently in a layout.
        QCOMPARE(image->implicitWidth(), text->implicitWidth());
        QCOMPARE(image->implicitHeight(), text->implicitHeight());

        const qreal ratio = view.effectiveDevicePixelRatio();
        const QImage frame = view.grabWindow();
        // Item boxes are in device-independent units. The origin is rounded and the size rounded
        // up: at ratio 1.5, a box 10.2 wide becomes ceil(15.3) = 16 pixels.
        const auto pixels = [&](QQuickItem *item) {
            const QRectF box = item->mapRectToScene(item->boundingRect());
            return frame
                .copy(QRect(QPoint(qRound(box.x() * ratio), qRound(box.y() * ratio)),
                    QSize(qCeil(box.width() * ratio), qCeil(box.height() * ratio))))
                .convertToFormat(QImage::Format_ARGB32);
        };
        const QImage fromText = pixels(text);
        QVERIFY(fromText != QImage(fromText.size(), fromText.format())); // something was drawn
        // The two crops must be identical, pixel for pixel.
        QCOMPARE(pixels(image), fromText);

        // The scales the build prepares never draw an emoji at start.
        const int scale = int(std::lround(ratio * 100));
        // The scale is in percent: a ratio of 2 gives 200. If that scale is prepared, the counter
        // must not rise; otherwise it must.
        const bool prepared = std::ranges::find(EmojiImages::preparedScales, scale)
            != std::end(EmojiImages::preparedScales);
        QCOMPARE(EmojiImages::drawnOnTheSpot() > drawnBefore, !prepared);
    }
};

// Uses the GUI main, since the test needs a window to show and grab.
QTEST_MAIN(tst_EmojiImage)

#include "tst_emojiimage.moc"
