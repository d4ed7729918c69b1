// The deck screen under load: what a frame of the tilting card costs against a frame of the
// still one, what a press and its landing cost the UI thread, and a long run through the decks;
// and the introduction's first swipe, whose frames build the page that comes in.
//
// With no arguments it runs each part in a child of its own and prints "name value" lines: the
// frame costs under callgrind, counted on the UI thread only, the rest at full speed.
#include "Clock.h"
#include "Composition.h"
#include "Fonts.h"
#include "Game.h"
#include "ImpactSink.h"
#include "MainQueue.h"
#include "OnboardingViewModel.h"
#include "PlistUserDefaults.h"
#include "QuestionViewModel.h"
#include "RandomSource.h"
#include "RatingRequest.h"
#include "ReviewRequestManager.h"
#include "ServiceDoubles.h"
#include "SpringValue.h"
#include "StepDriver.h"
#include "StoredKeys.h"
#include "TovarinApp.h"
#include "WindowScenes.h"

#include <QAnimationDriver>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QMap>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <QtQml/qqmlextensionplugin.h>

#include <valgrind/callgrind.h>

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

Q_IMPORT_QML_PLUGIN(TovarinPlugin)

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

constexpr auto frameStep = 16ms;

double percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0.0;
    std::sort(v.begin(), v.end());
    const auto rank = size_t(std::ceil(p * double(v.size())));
    return v[std::clamp<size_t>(rank, 1, v.size()) - 1];
}

double median(const std::vector<double> &v)
{
    return percentile(v, 0.5);
}

double threadCpuMs()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// The main queue on the frame clock: a step's landing runs in the frame its delay falls in, and
// its cost is kept while recording.
class FrameQueue final : public MainQueue
{
public:
    void asyncAfter(std::chrono::milliseconds delay, std::function<void()> work) override
    {
        m_time.asyncAfter(delay, [this, work = std::move(work)] {
            QElapsedTimer timer;
            timer.start();
            work();
            if (recording)
                costsUs.push_back(double(timer.nsecsElapsed()) / 1000.0);
        });
    }

    void advance(std::chrono::milliseconds by) { m_time.advance(by); }
    [[nodiscard]] bool empty() const { return m_time.pending() == 0; }

    std::vector<double> costsUs;
    bool recording = false;

private:
    ManualTime m_time;
};

// Frame times in 10 µs bins, allocated up front so that keeping them does not grow the process.
class FrameTimes
{
public:
    FrameTimes()
        : m_bins(10000, 0)
    { }

    void add(double ms)
    {
        const auto bin = size_t(std::max(0.0, ms) * 100.0);
        ++m_bins[std::min(bin, m_bins.size() - 1)];
        ++m_count;
        m_max = std::max(m_max, ms);
    }
    [[nodiscard]] quint64 count() const { return m_count; }
    [[nodiscard]] double max() const { return m_max; }
    // The upper edge of the bin the p-quantile falls in.
    [[nodiscard]] double percentile(double p) const
    {
        const auto rank = quint64(std::ceil(p * double(m_count)));
        quint64 seen = 0;
        for (size_t bin = 0; bin < m_bins.size(); ++bin) {
            seen += m_bins[bin];
            if (seen >= std::max<quint64>(rank, 1))
                return double(bin + 1) / 100.0;
        }
        return m_max;
    }

private:
    std::vector<quint32> m_bins;
    quint64 m_count = 0;
    double m_max = 0.0;
};

// Times each frame the render loop draws: the update request is where the basic loop polishes,
// syncs, renders and flushes, all on this thread.
class FrameWindow final : public QQuickWindow
{
public:
    FrameWindow()
    {
        connect(this, &QQuickWindow::frameSwapped, this, [this] { m_swapped = true; });
    }

    // Lets the event loop deliver the frame asked for; false when no frame was asked for.
    bool deliver()
    {
        m_drawn = false;
        for (int pass = 0; pass < 3 && !m_drawn; ++pass)
            QCoreApplication::processEvents();
        return m_drawn;
    }

    FrameTimes frameTimes;
    // The same frames in this thread's CPU time: what is left when other processes take turns.
    FrameTimes frameCpuTimes;
    bool recording = false;

protected:
    bool event(QEvent *event) override
    {
        if (event->type() != QEvent::UpdateRequest)
            return QQuickWindow::event(event);
        m_swapped = false;
        QElapsedTimer timer;
        const double cpuStart = threadCpuMs();
        timer.start();
        const bool handled = QQuickWindow::event(event);
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        const double cpuMs = threadCpuMs() - cpuStart;
        if (m_swapped) {
            m_drawn = true;
            if (recording) {
                frameTimes.add(ms);
                frameCpuTimes.add(cpuMs);
            }
        }
        return handled;
    }

private:
    bool m_swapped = false;
    bool m_drawn = false;
};

// The game's objects as the app puts them together, on a real store in `folder`, with the frame
// clock in our hands; the screens find them through Game. Destroyed after the screens built on
// them.
struct BenchGame
{
    explicit BenchGame(const QString &folder)
        : store(folder + u"/tovarin/defaults.plist"_s)
        , game({ store, impacts, clock, queue, scenes, ratingRequest, random },
              { &ratingRequest, accessibility })
    {
        driver.install();
        Fonts::load();
    }

    ~BenchGame() { driver.uninstall(); }

    BenchGame(const BenchGame &) = delete;
    BenchGame &operator=(const BenchGame &) = delete;

    StepDriver driver { frameStep };
    FrameQueue queue;
    PlistUserDefaults store;
    WindowScenes scenes;
    RatingRequest ratingRequest;
    SystemClock clock;
    SilentImpactSink impacts;
    SystemRandomSource random;
    AccessibilitySettings accessibility;
    Composition game;
};

// The theme list in the navigation stack, in a phone-sized window, on a real store in `folder`,
// with the frame clock in our hands.
class DeckScreen
{
public:
    explicit DeckScreen(const QString &folder)
        : m_game(folder)
    {
        // Past ten moves with the rating already asked for today by another trigger: each landing
        // walks the whole review check and asks nothing. The scheduler is made now, as an earlier
        // report would have, so that no measured landing pays for it.
        m_game.store.setValue(StoredKeys::reviewQuestionCount, 10);
        m_game.store.setValue(StoredKeys::reviewLastPromptDate, QDateTime::currentDateTimeUtc());
        m_game.store.setValue(
            StoredKeys::reviewInstallDate, QDateTime::currentDateTimeUtc().addDays(-3));
        static_cast<void>(m_game.game.app().reviewRequestManager());
        m_game.store.sync();

        m_window = std::make_unique<FrameWindow>();
        m_window->resize(Game::windowSize());
        m_window->setColor(Qt::black);
        m_engine = std::make_unique<QQmlEngine>();
        m_engine->addImportPath(u":/"_s);

        m_stack = create(R"(import QtQuick
import Tovarin
NavigationStack {
    id: stack
    initial: "qrc:/Tovarin/ThemesView.qml"
    initialProperties: ({ navigation: stack, app: Game.app })
})");
        m_stack->setSize(m_window->size());
        // Over the card, nearly clear: changing it repaints the still card under it.
        m_overlay = create("import QtQuick\nRectangle { color: \"#00000000\"; z: 1 }");
        m_window->show();
        while (!m_window->isExposed())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        settle();
    }

    ~DeckScreen()
    {
        delete m_overlay;
        delete m_stack;
        m_engine.reset();
        m_window.reset();
    }

    DeckScreen(const DeckScreen &) = delete;
    DeckScreen &operator=(const DeckScreen &) = delete;

    // One frame: `queueStep` more on the queue (16 ms unless a landing is brought forward) and
    // 16 ms more on the animations, then the render that asked for.
    bool frame(std::chrono::milliseconds queueStep = frameStep)
    {
        m_game.queue.advance(queueStep);
        if (m_game.driver.isRunning())
            m_game.driver.advance();
        const bool drawn = m_window->deliver();
        // Screens popped off the stack go with their deleteLater, as in the app's event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return drawn;
    }

    [[nodiscard]] bool busy() const { return m_stack->property("busy").toBool(); }
    [[nodiscard]] int depth() const { return m_stack->property("depth").toInt(); }
    [[nodiscard]] QQuickItem *current() const
    {
        return m_stack->property("currentItem").value<QQuickItem *>();
    }
    [[nodiscard]] QuestionViewModel *deck() const
    {
        return qobject_cast<QuestionViewModel *>(current()->property("deck").value<QObject *>());
    }
    [[nodiscard]] bool springing() const
    {
        const auto springs = current()->findChildren<SpringValue *>();
        return std::any_of(springs.cbegin(), springs.cend(), [](auto *s) { return s->running(); });
    }
    [[nodiscard]] bool still() const { return !busy() && m_game.queue.empty() && !springing(); }

    // Frames until the stack stops sliding; each frame at least `pace` apart on the wall clock.
    void slide(std::chrono::milliseconds pace = 0ms)
    {
        do {
            QThread::msleep(pace.count());
            frame();
        } while (busy());
    }

    // Frames, paced like a 60 Hz display, until nothing moves: the card's spring runs on the
    // wall clock, not the animation clock.
    void settle()
    {
        for (int i = 0; i < 600; ++i) {
            const bool drawn = frame();
            if (!drawn && still())
                return;
            QThread::msleep(frameStep.count());
        }
    }

    void openDeck(int theme)
    {
        QMetaObject::invokeMethod(current(), "open", Q_ARG(int, theme));
        slide();
    }

    // Repaints the card where it stands.
    void nudgeOverlay()
    {
        if (m_overlay->width() == 0) {
            auto *card = current()->findChild<QQuickItem *>(u"card"_s);
            auto *shadow = card->childItems().constFirst();
            const QRectF area
                = shadow->mapRectToScene(QRectF(0, 0, shadow->width(), shadow->height()));
            m_overlay->setPosition(area.topLeft());
            m_overlay->setSize(area.size());
        }
        m_nudged = !m_nudged;
        m_overlay->setProperty("color", QColor(0, 0, 0, m_nudged ? 1 : 0));
    }

    [[nodiscard]] FrameWindow &window() { return *m_window; }
    [[nodiscard]] FrameQueue &queue() { return m_game.queue; }

private:
    QQuickItem *create(const char *qml)
    {
        QQmlComponent component(m_engine.get());
        component.setData(qml, QUrl(u"qrc:/bench/Deck.qml"_s));
        auto *item = qobject_cast<QQuickItem *>(component.create());
        if (!item)
            qFatal("%s", qPrintable(component.errorString()));
        item->setParentItem(m_window->contentItem());
        return item;
    }

    BenchGame m_game;
    std::unique_ptr<FrameWindow> m_window;
    std::unique_ptr<QQmlEngine> m_engine;
    QQuickItem *m_stack = nullptr;
    QQuickItem *m_overlay = nullptr;
    bool m_nudged = false;
};

// Under callgrind: instructions of still frames, then of the frames of five steps from press to
// rest, each set dumped on its own.
int countFrames()
{
    QTemporaryDir folder;
    DeckScreen screen(folder.path());
    screen.openDeck(0);
    // Shadows painted, glyphs cached, every path of a step taken once.
    for (int i = 0; i < 3; ++i) {
        screen.deck()->nextQuestion();
        screen.settle();
    }
    CALLGRIND_START_INSTRUMENTATION;
    screen.deck()->nextQuestion();
    screen.settle();

    constexpr int stillFrames = 30;
    int still = 0;
    for (int i = 0; i < stillFrames; ++i) {
        screen.nudgeOverlay();
        CALLGRIND_TOGGLE_COLLECT;
        const bool drawn = screen.frame();
        CALLGRIND_TOGGLE_COLLECT;
        still += drawn ? 1 : 0;
    }
    CALLGRIND_DUMP_STATS_AT("still");

    int animated = 0;
    int drawnAnimated = 0;
    for (int step = 0; step < 5; ++step) {
        screen.deck()->nextQuestion();
        do {
            QThread::msleep(frameStep.count());
            CALLGRIND_TOGGLE_COLLECT;
            const bool drawn = screen.frame();
            CALLGRIND_TOGGLE_COLLECT;
            ++animated;
            drawnAnimated += drawn ? 1 : 0;
        } while (!screen.still());
    }
    CALLGRIND_DUMP_STATS_AT("animated");
    CALLGRIND_STOP_INSTRUMENTATION;

    QTextStream out(stdout);
    out << "frames.still " << still << '\n'
        << "frames.still_asked " << stillFrames << '\n'
        << "frames.animated " << animated << '\n'
        << "frames.animated_drawn " << drawnAnimated << '\n';
    return 0;
}

// The introduction as a first launch shows it, in a phone-sized window, on the frame clock: the
// button's press moves it to its second page, which is built as it comes in.
class IntroductionScreen
{
public:
    explicit IntroductionScreen(const QString &folder)
        : m_game(folder)
    {
        m_window.resize(Game::windowSize());
        m_window.setColor(Qt::black);
        m_engine.addImportPath(u":/"_s);
        // What the app's engine does for its window: what views build ahead, they build between
        // frames.
        m_engine.setIncubationController(m_window.incubationController());
        m_window.show();
        while (!m_window.isExposed())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }

    ~IntroductionScreen() { close(); }

    IntroductionScreen(const IntroductionScreen &) = delete;
    IntroductionScreen &operator=(const IntroductionScreen &) = delete;

    // A fresh introduction on its first page, drawn, with whatever it leaves for after its first
    // frame done: a second of 60 Hz frames and idle time.
    void open()
    {
        close();
        QQmlComponent component(&m_engine);
        component.setData("import QtQuick\nimport Tovarin\nOnboardingView { app: Game.app }",
            QUrl(u"qrc:/bench/Introduction.qml"_s));
        m_view = qobject_cast<QQuickItem *>(component.create());
        if (!m_view)
            qFatal("%s", qPrintable(component.errorString()));
        m_view->setParentItem(m_window.contentItem());
        m_view->setSize(m_window.size());
        for (int i = 0; i < 60; ++i) {
            frame();
            QThread::msleep(frameStep.count());
        }
        QCoreApplication::processEvents();
    }

    void close()
    {
        delete m_view;
        m_view = nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The button's press: the pager springs to the next page.
    void press()
    {
        auto *flow
            = qobject_cast<OnboardingViewModel *>(m_view->property("flow").value<QObject *>());
        flow->advance();
    }

    bool frame()
    {
        if (m_game.driver.isRunning())
            m_game.driver.advance();
        return m_window.deliver();
    }

    [[nodiscard]] FrameWindow &window() { return m_window; }

private:
    BenchGame m_game;
    FrameWindow m_window;
    QQmlEngine m_engine;
    QQuickItem *m_view = nullptr;
};

// The frames of the introduction's first swipe, to rest, each from the animations' step to the
// drawing: the page coming in is built in the step, as the pager moves. A process sees one first
// swipe. Under callgrind (counted): each frame dumped on its own. Otherwise the longest frame, on
// the wall clock and in this thread's time.
int firstSwipe(bool counted)
{
    QTemporaryDir folder;
    IntroductionScreen screen(folder.path());
    {
        screen.open();
        screen.press();
        if (counted)
            CALLGRIND_START_INSTRUMENTATION;
        double most = 0.0, mostCpu = 0.0;
        for (int frame = 0; frame < 600; ++frame) {
            QElapsedTimer timer;
            const double cpuStart = threadCpuMs();
            timer.start();
            if (counted)
                CALLGRIND_TOGGLE_COLLECT;
            const bool drawn = screen.frame();
            if (counted) {
                CALLGRIND_TOGGLE_COLLECT;
                CALLGRIND_DUMP_STATS_AT(qPrintable(u"swipe%1"_s.arg(frame)));
            }
            most = std::max(most, double(timer.nsecsElapsed()) / 1e6);
            mostCpu = std::max(mostCpu, threadCpuMs() - cpuStart);
            if (!drawn)
                break;
            QThread::msleep(frameStep.count());
        }
        if (counted)
            CALLGRIND_STOP_INSTRUMENTATION;
        else
            QTextStream(stdout) << "swipe.longest_ms " << most << '\n'
                                << "swipe.longest_cpu_ms " << mostCpu << '\n';
    }
    return 0;
}

// The UI thread's part of Next: the press, and its landing a few frames later.
int timePresses()
{
    QTemporaryDir folder;
    DeckScreen screen(folder.path());
    int theme = 0;
    screen.openDeck(theme);
    constexpr int presses = 600;
    std::vector<double> pressUs;
    pressUs.reserve(presses);
    screen.queue().recording = true;
    QElapsedTimer timer;
    while (int(pressUs.size()) < presses) {
        if (screen.deck()->isLastQuestion()) {
            screen.deck()->closeDeck();
            screen.slide();
            theme = (theme + 1) % 8;
            screen.openDeck(theme);
        }
        QuestionViewModel *deck = screen.deck();
        timer.start();
        deck->nextQuestion();
        pressUs.push_back(double(timer.nsecsElapsed()) / 1000.0);
        // Lands in the seventh frame; one more to draw it.
        while (!screen.queue().empty())
            screen.frame();
        screen.frame();
    }
    const std::vector<double> &landingUs = screen.queue().costsUs;
    QTextStream out(stdout);
    out << "step.press_median_us " << median(pressUs) << '\n'
        << "step.press_p95_us " << percentile(pressUs, 0.95) << '\n'
        << "step.landing_median_us " << median(landingUs) << '\n'
        << "step.landing_p95_us " << percentile(landingUs, 0.95) << '\n';
    return 0;
}

double peakRssMb()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

double residentMb()
{
    QFile statm(u"/proc/self/statm"_s);
    if (!statm.open(QIODevice::ReadOnly))
        return 0.0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * double(getpagesize()) / (1024.0 * 1024.0)
                             : 0.0;
}

// 10 000 steps through the decks in one process: mostly Next, some Previous and shuffles, decks
// finished or closed and the next one opened. To keep it short each step lands in the second
// frame after its press, as when a player taps fast; the slides run their full length.
int stamina(int steps)
{
    QTemporaryDir folder;
    DeckScreen screen(folder.path());
    QElapsedTimer wall;
    wall.start();
    screen.window().recording = true;
    int theme = 0;
    int opened = 0;
    screen.openDeck(theme);
    double peakAfterFirst = 0.0;
    double residentAfterFirst = 0.0;
    QTextStream progress(stderr);
    for (int step = 1; step <= steps; ++step) {
        QuestionViewModel *deck = screen.deck();
        if (step % 97 == 0)
            deck->toggleShuffle();
        else if (step % 11 == 0 && deck->isPreviousAvailable())
            deck->previousQuestion();
        else if (opened % 5 == 4 && deck->position() > 10)
            deck->closeDeck();
        else
            deck->nextQuestion();
        screen.frame();
        screen.frame(QuestionViewModel::shuffleDelay);
        if (screen.busy() || screen.depth() == 1) {
            screen.slide();
            theme = (theme + 1) % 8;
            ++opened;
            screen.openDeck(theme);
        }
        if (step % 1000 == 0) {
            progress << "step " << step << ": resident " << residentMb() << " MB, peak "
                     << peakRssMb() << " MB, " << wall.elapsed() / 1000 << " s\n";
            progress.flush();
        }
        if (step == 1000) {
            peakAfterFirst = peakRssMb();
            residentAfterFirst = residentMb();
        }
    }
    const FrameTimes &frames = screen.window().frameTimes;
    QTextStream out(stdout);
    out << "stamina.rss_growth_mb " << peakRssMb() - peakAfterFirst << '\n'
        << "stamina.resident_growth_mb " << residentMb() - residentAfterFirst << '\n'
        << "stamina.peak_rss_mb " << peakRssMb() << '\n'
        << "stamina.frame_p95_ms " << frames.percentile(0.95) << '\n'
        << "stamina.frame_median_ms " << frames.percentile(0.5) << '\n'
        << "stamina.frame_cpu_p95_ms " << screen.window().frameCpuTimes.percentile(0.95) << '\n'
        << "stamina.frame_max_ms " << frames.max() << '\n'
        << "stamina.frames " << frames.count() << '\n'
        << "stamina.decks_opened " << opened + 1 << '\n'
        << "stamina.wall_s " << double(wall.elapsed()) / 1000.0 << '\n';
    return 0;
}

// Runs a part in a child; its output, or nothing when it failed.
std::optional<QString> child(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(15 * 60 * 1000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        QTextStream(stderr) << program << ' ' << arguments.join(' ') << " failed:\n"
                            << process.readAllStandardError();
        return std::nullopt;
    }
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

QMap<QString, double> figures(const QString &lines)
{
    QMap<QString, double> map;
    for (const QString &line : lines.split('\n', Qt::SkipEmptyParts)) {
        const QStringList parts = line.split(' ');
        if (parts.size() == 2)
            map.insert(parts[0], parts[1].toDouble());
    }
    return map;
}

// Instructions of the UI thread (thread 1) in each dump, by the name it was dumped at.
QMap<QString, double> uiThreadInstructions(const QString &folder)
{
    QMap<QString, double> counts;
    const QDir dir(folder);
    static const QRegularExpression trigger(
        u"^desc: Trigger: Client Request: (\\S+)"_s, QRegularExpression::MultilineOption);
    static const QRegularExpression thread(
        u"^thread: (\\d+)"_s, QRegularExpression::MultilineOption);
    static const QRegularExpression summary(
        u"^summary: (\\d+)"_s, QRegularExpression::MultilineOption);
    for (const QString &name : dir.entryList(QDir::Files)) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(file.readAll());
        const auto t = trigger.match(text);
        const auto th = thread.match(text);
        const auto s = summary.match(text);
        if (t.hasMatch() && s.hasMatch() && (!th.hasMatch() || th.captured(1).toInt() == 1))
            counts[t.captured(1)] += s.captured(1).toDouble();
    }
    return counts;
}

int runAll()
{
    const QString self = QCoreApplication::applicationFilePath();
    QTextStream out(stdout);

    const QString valgrind = QStandardPaths::findExecutable(u"valgrind"_s);
    if (valgrind.isEmpty()) {
        QTextStream(stderr) << "valgrind is missing; run scripts/install-deps --test\n";
        return 1;
    }
    QTemporaryDir dumps;
    const auto counted = child(valgrind,
        { u"--tool=callgrind"_s, u"--instr-atstart=no"_s, u"--collect-atstart=no"_s,
            u"--separate-threads=yes"_s, u"--callgrind-out-file="_s + dumps.filePath(u"deck.%p"_s),
            self, u"--frames"_s });
    if (!counted)
        return 1;
    const auto frames = figures(*counted);
    const auto instructions = uiThreadInstructions(dumps.path());
    if (frames.value(u"frames.still"_s) != frames.value(u"frames.still_asked"_s)) {
        QTextStream(stderr) << "a still frame was not drawn\n";
        return 1;
    }
    const double still = instructions.value(u"still"_s) / frames.value(u"frames.still"_s);
    // Frames where the spring came to rest without a change to draw are left out of the count
    // (their few instructions stay in), so the figure leans, if anything, against the tilt.
    const double animated
        = instructions.value(u"animated"_s) / frames.value(u"frames.animated_drawn"_s);
    out << "step.still_frame_minstr " << still / 1e6 << '\n'
        << "step.animated_frame_minstr " << animated / 1e6 << '\n'
        << "step.animated_frame_ratio " << animated / still << '\n'
        << "step.animated_frames " << frames.value(u"frames.animated_drawn"_s) << '\n';

    QTemporaryDir swipeDumps;
    if (!child(valgrind,
            { u"--tool=callgrind"_s, u"--instr-atstart=no"_s, u"--collect-atstart=no"_s,
                u"--separate-threads=yes"_s,
                u"--callgrind-out-file="_s + swipeDumps.filePath(u"swipe.%p"_s), self,
                u"--count-first-swipe"_s }))
        return 1;
    const auto swipeFrames = uiThreadInstructions(swipeDumps.path());
    const double largestSwipeFrame
        = swipeFrames.isEmpty() ? 0.0 : *std::max_element(swipeFrames.cbegin(), swipeFrames.cend());
    out << "intro.first_swipe_frame_minstr " << largestSwipeFrame / 1e6 << '\n';

    // The median of a few first launches' first swipes.
    std::vector<double> longest, longestCpu;
    for (int run = 0; run < 9; ++run) {
        const auto lines = child(self, { u"--first-swipe"_s });
        if (!lines)
            return 1;
        const auto swipe = figures(*lines);
        longest.push_back(swipe.value(u"swipe.longest_ms"_s));
        longestCpu.push_back(swipe.value(u"swipe.longest_cpu_ms"_s));
    }
    out << "intro.first_swipe_frame_ms " << median(longest) << '\n'
        << "intro.first_swipe_frame_cpu_ms " << median(longestCpu) << '\n';

    for (const QString &part : { u"--press"_s, u"--stamina"_s }) {
        const auto lines = child(self, { part });
        if (!lines)
            return 1;
        out << *lines;
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    // The figures are defined on these: no GPU, no render thread, and frames delivered at once.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    qputenv("QSG_RENDER_LOOP", "basic");
    qputenv("QT_QPA_UPDATE_IDLE_TIME", "0");

    // Qt wants a private runtime folder; a fresh one keeps the runs apart.
    QTemporaryDir runtime;
    if (!qEnvironmentVariableIsSet("XDG_RUNTIME_DIR"))
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));

    const QString part = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (part.isEmpty()) {
        QCoreApplication app(argc, argv);
        return runAll();
    }
    QGuiApplication app(argc, argv);
    if (part == u"--frames")
        return countFrames();
    if (part == u"--press")
        return timePresses();
    if (part == u"--first-swipe" || part == u"--count-first-swipe")
        return firstSwipe(part == u"--count-first-swipe");
    // A longer run, to tell a leak from the allocator's steps: --stamina 50000.
    if (part == u"--stamina")
        return stamina(argc > 2 ? std::max(1000, QByteArray(argv[2]).toInt()) : 10000);
    QTextStream(stderr) << "usage: bench_deck [--frames | --press | --first-swipe | "
                           "--count-first-swipe | --stamina [steps]]\n";
    return 2;
}
