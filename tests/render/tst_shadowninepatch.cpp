#include "ShadowNinePatch.h"

#include <QGuiApplication>
#include <QImage>
#include <QQuickWindow>
#include <QSemaphore>
#include <QTest>
#include <QThreadPool>

// The shadow item between a change of look and the new image: the image it still shows is laid
// out by its own look, so its corners stay as they were until the new one replaces them.
class TestShadowNinePatch : public QObject
{
    Q_OBJECT

private slots:
    void oldImageKeepsItsOwnBorders()
    {
        QQuickWindow window;
        window.setColor(Qt::black);
        window.resize(240, 240);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto *shadow = new ShadowNinePatch(window.contentItem());
        shadow->setPosition(QPointF(20, 20));
        shadow->setSize(QSizeF(200, 200));
        shadow->setRadius(24);
        shadow->setBlur(24);
        shadow->setColor(Qt::white);
        QTRY_VERIFY(!shadow->paintedSize().isEmpty());
        const QSize firstSize = shadow->paintedSize();
        const QImage before = window.grabWindow();

        // Every worker held while the look changes, so the new image cannot be there at once; then
        // painted, but not yet handed to the item, which hears of it through the event loop.
        QThreadPool *pool = QThreadPool::globalInstance();
        QSemaphore hold;
        const int workers = pool->maxThreadCount();
        for (int i = 0; i < workers; ++i)
            pool->start([&hold] { hold.acquire(); });
        // As the card's shadow does: a smaller blur reaches less far, so the item shrinks.
        shadow->setBlur(4);
        shadow->setSize(QSizeF(180, 180));
        hold.release(workers);
        pool->waitForDone();
        QCOMPARE(shadow->paintedSize(), firstSize);
        const QRect corner(20, 20, 60, 60);
        QCOMPARE(window.grabWindow().copy(corner), before.copy(corner));

        QTRY_VERIFY(shadow->paintedSize() != firstSize);
        QVERIFY(window.grabWindow().copy(corner) != before.copy(corner));
    }
};

QTEST_MAIN(TestShadowNinePatch)
#include "tst_shadowninepatch.moc"
