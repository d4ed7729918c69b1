// Frames each screen draws, counted on a stepped animation clock, never timed: a screen that has
// stopped changing draws nothing. At launch a screen settles in a handful of frames; after a step
// it draws while its picture moves and at most a few frames more.
//
// The springs take their time from FrameAnimation, which reads the wall clock: how many frames a
// spring's flight takes depends on how fast they are drawn, so only what does not is asserted,
// and the steps to rest are bounded by count, generously.
#include "Composition.h"
#include "Fonts.h"
#include "OnboardingViewModel.h"
#include "QuestionViewModel.h"
#include "RatingRequest.h"
#include "ServiceDoubles.h"
#include "StepDriver.h"
#include "StoredKeys.h"

#include <QAnimationDriver>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <tuple>

Q_IMPORT_QML_PLUGIN(TovarinPlugin)

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

constexpr auto frameStep = 16ms;
// Steps in a row without a frame that count as rest.
constexpr int quietSteps = 30;
// Frames a screen may draw at launch, or once its picture has stopped after a step: the first
// frame and what settles right after it (an image that completes, a focus ring's first layout).
constexpr int handful = 6;

// One launch of the game's window on the test doubles, the clocks in the test's hands.
class Launch
{
public:
    explicit Launch(bool introductionDone)
    {
        m_services.defaults.setValue(StoredKeys::hasCompletedOnboarding, introductionDone);
        m_game = std::make_unique<Composition>(
            m_services.services(), Composition::Presentation { &m_ratingRequest, m_accessibility });
        m_driver.install();
        m_engine.addImportPath(u":/"_s);
        m_engine.load(QUrl(u"qrc:/Tovarin/Main.qml"_s));
        if (!m_engine.rootObjects().isEmpty())
            m_window = qobject_cast<QQuickWindow *>(m_engine.rootObjects().constFirst());
        if (m_window) {
            QObject::connect(
                m_window, &QQuickWindow::frameSwapped, m_window, [this] { ++m_swaps; });
            m_window->requestActivate();
        }
    }

    ~Launch()
    {
        m_engine.clearComponentCache();
        for (QObject *root : m_engine.rootObjects())
            delete root;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_driver.uninstall();
    }

    Launch(const Launch &) = delete;
    Launch &operator=(const Launch &) = delete;

    [[nodiscard]] QQuickWindow *window() const { return m_window; }

    // One step of 16 ms on every clock, and the frame it asks for; whether one was drawn.
    bool step()
    {
        m_services.time.advance(frameStep);
        if (m_driver.isRunning())
            m_driver.advance();
        const int before = m_swaps;
        for (int pass = 0; pass < 3 && m_swaps == before; ++pass)
            QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (m_swaps != before && m_watch)
            m_watch();
        return m_swaps != before;
    }

    // Frames drawn until the screen rests (quietSteps steps in a row without one), or -1 when it
    // has not within `most` steps.
    int framesToRest(int most = 100000)
    {
        int frames = 0;
        int quiet = 0;
        for (int i = 0; i < most; ++i) {
            if (step()) {
                ++frames;
                quiet = 0;
            } else if (++quiet == quietSteps) {
                return frames;
            }
        }
        return -1;
    }

    // Called after each frame drawn, to follow what it shows.
    void watch(std::function<void()> watcher) { m_watch = std::move(watcher); }

    template<typename T = QQuickItem>
    [[nodiscard]] T *find(const QString &name) const
    {
        return m_window ? m_window->findChild<T *>(name) : nullptr;
    }

private:
    ServiceDoubles m_services;
    RatingRequest m_ratingRequest;
    AccessibilitySettings m_accessibility;
    std::unique_ptr<Composition> m_game;
    StepDriver m_driver { frameStep };
    QQmlApplicationEngine m_engine;
    QQuickWindow *m_window = nullptr;
    int m_swaps = 0;
    std::function<void()> m_watch;
};

} // namespace

class TestFrames : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Fonts::load(); }

    // Each of the window's two roots at launch: a handful of frames, then none.
    void atLaunch_data()
    {
        QTest::addColumn<bool>("home");
        QTest::addRow("the introduction") << false;
        QTest::addRow("the theme list") << true;
    }

    void atLaunch()
    {
        QFETCH(bool, home);
        Launch launch(home);
        QVERIFY(launch.window());
        const int frames = launch.framesToRest();
        qInfo("%s at launch: %d frames", QTest::currentDataTag(), frames);
        QVERIFY2(frames >= 1 && frames <= handful,
            qPrintable(u"%1 drew %2 frames at launch"_s.arg(QTest::currentDataTag()).arg(frames)));
    }

    // The introduction after each press of its button: the pager springs to the next page and
    // draws while it moves; frames stop once it is within half a device pixel of the page, where
    // the picture no longer changes.
    void introduction()
    {
        Launch launch(false);
        QVERIFY(launch.window());
        QVERIFY(launch.framesToRest() >= 0);

        auto *pager = launch.find(u"pager"_s);
        QVERIFY(pager);
        auto *view = pager->parentItem();
        while (view && !view->property("flow").isValid())
            view = view->parentItem();
        QVERIFY(view);
        auto *flow = view->property("flow").value<OnboardingViewModel *>();
        QVERIFY(flow);
        const double halfPixel = 0.5 / launch.window()->devicePixelRatio();

        for (int page = 1; page < 3; ++page) {
            const double target = page * pager->width();
            int frames = 0;
            int framesSinceStill = 0;
            launch.watch([&] {
                ++frames;
                const bool moving
                    = std::abs(pager->property("contentX").toDouble() - target) >= halfPixel;
                framesSinceStill = moving ? 0 : framesSinceStill + 1;
            });
            flow->advance();
            QVERIFY(launch.framesToRest() >= 0);
            launch.watch({});
            qInfo("introduction to page %d: %d frames, %d after the picture stopped", page + 1,
                frames, framesSinceStill);
            QCOMPARE(flow->currentPage(), page);
            QCOMPARE(pager->property("contentX").toDouble(), target);
            QVERIFY2(frames > 1, "the page did not move in steps");
            QVERIFY2(framesSinceStill <= handful,
                qPrintable(u"page %1: %2 frames drawn after the pager came within half a pixel "
                           "of its place"_s.arg(page + 1)
                               .arg(framesSinceStill)));
        }
    }

    // A deck opened from the theme list, stepped through and closed: each settles.
    void home()
    {
        Launch launch(true);
        QVERIFY(launch.window());
        QVERIFY(launch.framesToRest() >= 0);

        auto *stack = launch.find(u"homeRoot"_s);
        QVERIFY(stack);
        const auto current = [&] {
            auto *navigation = stack->property("item").value<QQuickItem *>();
            return navigation ? navigation->property("currentItem").value<QQuickItem *>() : nullptr;
        };
        QVERIFY(current());
        QMetaObject::invokeMethod(current(), "open", Q_ARG(int, 0));
        const int opening = launch.framesToRest();
        QVERIFY2(opening > 1, qPrintable(u"opening a deck: %1 frames"_s.arg(opening)));
        auto *deck = current()->property("deck").value<QuestionViewModel *>();
        QVERIFY(deck);
        // The card tilts and grows on its springs: its picture has stopped once its farthest
        // corner is within half a device pixel of where it comes to rest.
        auto *card = current()->findChild<QQuickItem *>(u"card"_s);
        QVERIFY(card);
        const double reach = std::hypot(card->width(), card->height()) / 2;
        const double halfPixel = 0.5 / launch.window()->devicePixelRatio();
        for (int i = 0; i < 3; ++i) {
            // The pose of each frame drawn, and the statement it shows.
            QList<std::tuple<double, double, int>> poses;
            launch.watch([&] {
                poses.append({ card->rotation(), card->scale(), deck->position() });
            });
            deck->nextQuestion();
            QVERIFY2(launch.framesToRest() >= 1, "a step did not come to rest");
            launch.watch({});
            const auto [restRotation, restScale, restPosition] = poses.constLast();
            qsizetype still = 0;
            for (const auto &[rotation, scale, position] : std::as_const(poses)) {
                const double off = std::abs(rotation - restRotation) * M_PI / 180 * reach
                    + std::abs(scale - restScale) * reach;
                still = off >= halfPixel || position != restPosition ? 0 : still + 1;
            }
            qInfo("deck step %d: %lld frames, %lld after the picture stopped", i + 1,
                qlonglong(poses.size()), qlonglong(still));
            QVERIFY2(still <= handful,
                qPrintable(u"step %1: %2 frames drawn after the card came within half a pixel "
                           "of its rest"_s.arg(i + 1)
                               .arg(still)));
        }
        deck->closeDeck();
        QVERIFY2(launch.framesToRest() >= 1, "closing the deck did not come to rest");
    }
};

QTEST_MAIN(TestFrames)
#include "tst_frames.moc"
