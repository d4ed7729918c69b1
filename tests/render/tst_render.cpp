#include "Composition.h"
#include "FontConfiguration.h"
#include "Fonts.h"
#include "Game.h"
#include "Prepared.h"
#include "RatingRequest.h"
#include "ServiceDoubles.h"
#include "StoredKeys.h"
#include "TovarinApp.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <numeric>
#include <vector>

Q_IMPORT_QML_PLUGIN(TovarinPlugin)

using namespace Qt::StringLiterals;

namespace {

// How far apart two drawings may be. Both are blurred first (about 3.5 pixels), so glyphs and
// edges that hinting and rounding move by a pixel barely count, while a shadow missing or out of
// place leaves a wide patch. Measured on the three screens at 1.5× and 2×: when each shadow was
// a BorderImage of an image painted at 1×, 2.9–3.7% of the pixels differed on OpenGL; now at
// most 0.09% do, on either backend.
constexpr int blurRadius = 3; // of each of three box passes
constexpr int noticeable = 16; // of 255, in any channel
constexpr double allowedShare = 0.005; // of the window's pixels

struct Difference
{
    double share = 0; // of pixels differing noticeably
    int worst = 0;
    QImage map; // white where they differ noticeably
};

// Close to a Gaussian, as three box passes along rows and columns.
QImage blurred(const QImage &source)
{
    QImage image = source.convertToFormat(QImage::Format_RGB32);
    const int w = image.width(), h = image.height();
    std::vector<int> line;
    const auto pass = [&](bool rows) {
        const int lines = rows ? h : w, length = rows ? w : h;
        line.resize(size_t(length));
        for (int l = 0; l < lines; ++l) {
            for (int shift : { 16, 8, 0 }) {
                for (int i = 0; i < length; ++i) {
                    const QRgb pixel = rows ? image.pixel(i, l) : image.pixel(l, i);
                    line[size_t(i)] = int((pixel >> shift) & 0xff);
                }
                for (int i = 0; i < length; ++i) {
                    int sum = 0;
                    for (int k = -blurRadius; k <= blurRadius; ++k)
                        sum += line[size_t(std::clamp(i + k, 0, length - 1))];
                    QRgb *pixel = rows ? reinterpret_cast<QRgb *>(image.scanLine(l)) + i
                                       : reinterpret_cast<QRgb *>(image.scanLine(i)) + l;
                    *pixel = (*pixel & ~(0xffu << shift))
                        | (QRgb((sum + blurRadius) / (2 * blurRadius + 1)) << shift);
                }
            }
        }
    };
    for (int round = 0; round < 3; ++round) {
        pass(true);
        pass(false);
    }
    return image;
}

Difference compared(const QImage &a, const QImage &b)
{
    const QImage x = blurred(a), y = blurred(b);
    Difference difference;
    difference.map = QImage(x.size(), QImage::Format_Grayscale8);
    qsizetype differing = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto *p = reinterpret_cast<const QRgb *>(x.constScanLine(row));
        const auto *q = reinterpret_cast<const QRgb *>(y.constScanLine(row));
        uchar *mark = difference.map.scanLine(row);
        for (int column = 0; column < x.width(); ++column) {
            const int d = std::max({ std::abs(qRed(p[column]) - qRed(q[column])),
                std::abs(qGreen(p[column]) - qGreen(q[column])),
                std::abs(qBlue(p[column]) - qBlue(q[column])) });
            difference.worst = std::max(difference.worst, d);
            mark[column] = d > noticeable ? 255 : 0;
            differing += d > noticeable ? 1 : 0;
        }
    }
    difference.share = double(differing) / double(x.width() * x.height());
    return difference;
}

void collectShadows(QQuickItem *item, QList<QQuickItem *> &found)
{
    for (QQuickItem *child : item->childItems()) {
        if (child->inherits("ShadowNinePatch"))
            found.append(child);
        collectShadows(child, found);
    }
}

// The app's window as a player starts it, showing `screen` at the player's `textScale`, still,
// with every shadow painted for the window's device pixel ratio: what a player sees, in device
// pixels.
QImage render(const QString &screen, double textScale)
{
    Fonts::load();
    ServiceDoubles services;
    services.defaults.insert(StoredKeys::hasCompletedOnboarding.key, screen != u"introduction");
    RatingRequest ratingRequest;
    AccessibilitySettings accessibility;
    accessibility.setTextScale(textScale);
    const Composition game(services.services(), { &ratingRequest, accessibility });

    QQmlApplicationEngine engine;
    engine.load(QUrl(QStringLiteral("qrc:/Tovarin/Main.qml")));
    auto *window = engine.rootObjects().isEmpty()
        ? nullptr
        : qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    if (!window || !QTest::qWaitForWindowExposed(window)) {
        qWarning("the window never showed");
        return {};
    }
    const qreal ratio = window->effectiveDevicePixelRatio();

    if (screen == u"deck") {
        auto *home = window->findChild<QObject *>(QStringLiteral("homeRoot"));
        auto *stack = home ? home->property("item").value<QObject *>() : nullptr;
        auto *list = stack ? stack->property("currentItem").value<QObject *>() : nullptr;
        if (!list || !QMetaObject::invokeMethod(list, "open", Q_ARG(int, 0))) {
            qWarning("no theme list to open a deck from");
            return {};
        }
        if (!QTest::qWaitFor([&] { return !stack->property("busy").toBool(); }, 10000)) {
            qWarning("the deck never arrived");
            return {};
        }
    }

    // The theme list has no shadow; the other screens have.
    const auto painted = [&] {
        QList<QQuickItem *> shadows;
        collectShadows(window->contentItem(), shadows);
        return (screen == u"themes" || !shadows.isEmpty())
            && std::all_of(shadows.cbegin(), shadows.cend(), [&](QQuickItem *shadow) {
                   const int side = int(std::lround(shadow->property("side").toInt() * ratio));
                   return shadow->property("paintedSize").toSize() == QSize(side, side);
               });
    };
    if (!QTest::qWaitFor(painted, 10000)) {
        qWarning("the shadows were never painted at %g×", ratio);
        return {};
    }
    // Still: two grabs alike, so no animation is under way.
    QImage last;
    const bool still = QTest::qWaitFor(
        [&] {
            QImage now = window->grabWindow();
            const bool same = now == last;
            last = std::move(now);
            return same;
        },
        10000);
    return still ? last.convertToFormat(QImage::Format_RGB32) : QImage();
}

// Whether this run draws `screen` on `backend`: TOVARIN_RENDER_BACKEND and TOVARIN_RENDER_SCREEN,
// when set, keep one of each, so that the parts can run side by side.
bool drawsHere(const char *backend, const char *screen)
{
    const QByteArray onlyBackend = qgetenv("TOVARIN_RENDER_BACKEND");
    const QByteArray onlyScreen = qgetenv("TOVARIN_RENDER_SCREEN");
    return (onlyBackend.isEmpty() || onlyBackend == backend)
        && (onlyScreen.isEmpty() || onlyScreen == screen);
}

constexpr const char *backends[] = { "software", "opengl" };
constexpr const char *screens[] = { "introduction", "themes", "deck" };

} // namespace

// The three screens drawn at 1.5× and 2×, scaled down and set against the same screen drawn at
// 1× in the same run, on the software renderer and on OpenGL; and the 1× drawings against the
// references kept beside this file, which TOVARIN_REFRESH_RENDERS=1 writes afresh instead
// (tests/render/refresh). Each drawing is made by this program started again with
// QT_SCALE_FACTOR, as a player with that scale starts the app. OpenGL needs an X server: the test
// runs under xvfb-run.
class RenderTest : public QObject
{
    Q_OBJECT

    enum class Fontconfig { Game, System };

private slots:
    void initTestCase()
    {
        QVERIFY(QDir().mkpath(outputDir()));
        // A part named wrongly would draw nothing and pass.
        bool any = false;
        for (const char *backend : backends)
            for (const char *screen : screens)
                any = any || drawsHere(backend, screen);
        QVERIFY2(any, "TOVARIN_RENDER_BACKEND or TOVARIN_RENDER_SCREEN names none");
    }

    void scales_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<qreal>("ratio");
        for (const char *backend : backends) {
            for (const char *screen : screens) {
                if (!drawsHere(backend, screen))
                    continue;
                for (qreal ratio : { 1.5, 2.0 }) {
                    QTest::addRow("%s, %s at %g×", backend, screen, ratio)
                        << QString::fromLatin1(backend) << QString::fromLatin1(screen) << ratio;
                }
            }
        }
    }

    void scales()
    {
        QFETCH(QString, backend);
        QFETCH(QString, screen);
        QFETCH(qreal, ratio);
        skipWithoutDisplay(backend);
        const QImage base = drawn(backend, screen, 1);
        const QImage large = drawn(backend, screen, ratio);
        QVERIFY(!base.isNull() && !large.isNull());
        QCOMPARE(large.size(), (base.size() * ratio));
        const QImage scaled
            = large.scaled(base.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        check(key(backend, screen, ratio), scaled, base);
    }

    void reference_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("screen");
        for (const char *backend : backends) {
            for (const char *screen : screens) {
                if (!drawsHere(backend, screen))
                    continue;
                QTest::addRow("%s, %s", backend, screen)
                    << QString::fromLatin1(backend) << QString::fromLatin1(screen);
            }
        }
    }

    void reference()
    {
        QFETCH(QString, backend);
        QFETCH(QString, screen);
        skipWithoutDisplay(backend);
        const QImage image = drawn(backend, screen, 1);
        QVERIFY(!image.isNull());
        const QString path
            = QStringLiteral(TOVARIN_RENDER_REFERENCES "/%1-%2.png").arg(backend, screen);
        if (qEnvironmentVariableIntValue("TOVARIN_REFRESH_RENDERS") == 1) {
            QVERIFY2(image.save(path), qPrintable(path));
            qInfo("wrote %s", qPrintable(path));
            return;
        }
        const QImage expected(path);
        QVERIFY2(!expected.isNull(),
            qPrintable(path + QStringLiteral(" is missing; tests/render/refresh makes it")));
        QCOMPARE(image.size(), expected.size());
        check(backend + QLatin1Char('-') + screen + QStringLiteral("-reference"), image, expected);
    }

    // The game's own fontconfig configuration draws every screen as the system's does: on the
    // software renderer pixel for pixel, at every ratio the build prepares images for and at the
    // smallest and largest text sizes. OpenGL's text differs by a few levels at a few dozen glyph
    // edges from one run to the next with the same configuration, so there the two are set
    // against each other as the references are.
    void fontconfiguration_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<double>("textScale");
        for (const char *screen : screens) {
            const QString name = QString::fromLatin1(screen);
            const bool software = drawsHere("software", screen);
            const bool opengl = drawsHere("opengl", screen);
            for (int hundredths : preparedScales) {
                const qreal ratio = hundredths / 100.0;
                if (software)
                    QTest::addRow("software, %s at %g×", screen, ratio)
                        << u"software"_s << name << ratio << 1.0;
            }
            for (qreal ratio : { 1.0, 2.0 }) {
                for (double textScale : { AccessibilitySettings::minimumTextScale,
                         AccessibilitySettings::maximumTextScale }) {
                    if (software)
                        QTest::addRow("software, %s at %g×, text at %g", screen, ratio, textScale)
                            << u"software"_s << name << ratio << textScale;
                }
                if (opengl)
                    QTest::addRow("opengl, %s at %g×", screen, ratio)
                        << u"opengl"_s << name << ratio << 1.0;
            }
        }
    }

    void fontconfiguration()
    {
        QFETCH(QString, backend);
        QFETCH(QString, screen);
        QFETCH(qreal, ratio);
        QFETCH(double, textScale);
        skipWithoutDisplay(backend);
        const QImage game = drawn(backend, screen, ratio, textScale, Fontconfig::Game);
        const QImage system = drawn(backend, screen, ratio, textScale, Fontconfig::System);
        QVERIFY(!game.isNull() && !system.isNull());
        if (backend == u"opengl") {
            check(key(backend, screen, ratio) + QStringLiteral("-fonts"), game, system);
            return;
        }
        if (game != system) {
            const QString stem
                = outputDir() + QLatin1Char('/') + key(backend, screen, ratio, textScale);
            game.save(stem + QStringLiteral("-gamefonts.png"));
            system.save(stem + QStringLiteral("-systemfonts.png"));
            QFAIL(
                qPrintable(QStringLiteral("not the same with the system's fontconfig; see %1-*.png")
                               .arg(stem)));
        }
    }

private:
    static QString outputDir() { return QStringLiteral(TOVARIN_RENDER_OUTPUT); }

    static QString key(const QString &backend, const QString &screen, qreal ratio,
        double textScale = 1, Fontconfig fonts = Fontconfig::Game)
    {
        QString name
            = backend + QLatin1Char('-') + screen + QLatin1Char('@') + QString::number(ratio);
        if (textScale != 1)
            name += QStringLiteral("-text") + QString::number(textScale);
        if (fonts == Fontconfig::System)
            name += QStringLiteral("-systemfonts");
        return name;
    }

    static void skipWithoutDisplay(const QString &backend)
    {
        if (backend == u"opengl" && qEnvironmentVariableIsEmpty("DISPLAY"))
            QSKIP("OpenGL is drawn in an X server; run under xvfb-run");
    }

    // `screen` as this program draws it when started at `ratio` on `backend`, at `textScale`,
    // with fontconfig configured as `fonts` says; each is made once.
    QImage drawn(const QString &backend, const QString &screen, qreal ratio, double textScale = 1,
        Fontconfig fonts = Fontconfig::Game)
    {
        const QString name = key(backend, screen, ratio, textScale, fonts);
        if (const auto found = m_drawn.constFind(name); found != m_drawn.cend())
            return *found;
        const QString file = outputDir() + QLatin1Char('/') + name + QStringLiteral(".png");
        QFile::remove(file);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::number(ratio));
        // Neither the tests' nor a player's fontconfig: the game's, or the system's own.
        environment.remove(QStringLiteral("FONTCONFIG_FILE"));
        environment.remove(QStringLiteral("FONTCONFIG_PATH"));
        if (fonts == Fontconfig::System)
            environment.insert(QStringLiteral("TOVARIN_SYSTEM_FONTCONFIG"), QStringLiteral("1"));
        else
            environment.remove(QStringLiteral("TOVARIN_SYSTEM_FONTCONFIG"));
        if (backend == u"software") {
            environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
            environment.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
        } else {
            environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
            environment.remove(QStringLiteral("QT_QUICK_BACKEND"));
            environment.insert(QStringLiteral("QSG_RHI_BACKEND"), QStringLiteral("opengl"));
            // Mesa's driver is unloaded before a leak report, so its leaks cannot be suppressed
            // by name, and it allocates so much that the slow unwinder would take minutes. Our
            // own code's leaks are looked for in the software drawings.
            environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
        }
        QProcess child;
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(),
            { QStringLiteral("--render"), screen, file, QString::number(textScale) });
        if (!child.waitForFinished(120000) || child.exitStatus() != QProcess::NormalExit
            || child.exitCode() != 0) {
            qWarning("drawing %s failed", qPrintable(name));
            return {};
        }
        // The child says which configuration it drew with.
        const QByteArray used = child.readAllStandardOutput().trimmed();
        if (used != (fonts == Fontconfig::Game ? "fontconfig: game" : "fontconfig: system")) {
            qWarning("drawing %s used %s", qPrintable(name), used.constData());
            return {};
        }
        const QImage image(file);
        m_drawn.insert(name, image);
        return image;
    }

    // Fails with the figures, and leaves both drawings and where they differ for a look.
    void check(const QString &name, const QImage &actual, const QImage &expected)
    {
        const Difference difference = compared(actual, expected);
        qInfo("%s: %.4f%% of pixels differ by more than %d, at most by %d", qPrintable(name),
            difference.share * 100, noticeable, difference.worst);
        if (difference.share <= allowedShare)
            return;
        const QString stem = outputDir() + QLatin1Char('/') + name;
        actual.save(stem + QStringLiteral("-actual.png"));
        expected.save(stem + QStringLiteral("-expected.png"));
        difference.map.save(stem + QStringLiteral("-difference.png"));
        QFAIL(qPrintable(QStringLiteral("%1: %2% of pixels differ; see %3-*.png")
                             .arg(name)
                             .arg(difference.share * 100, 0, 'f', 3)
                             .arg(stem)));
    }

    QHash<QString, QImage> m_drawn;
};

int main(int argc, char *argv[])
{
    // Fonts as the game configures them.
    const bool gameFonts = FontConfiguration::makeCurrent();
    QGuiApplication application(argc, argv);
    if (argc == 5 && qstrcmp(argv[1], "--render") == 0) {
        const QImage image
            = render(QString::fromLocal8Bit(argv[2]), QByteArray(argv[4]).toDouble());
        std::printf("fontconfig: %s\n", gameFonts ? "game" : "system");
        return !image.isNull() && image.save(QString::fromLocal8Bit(argv[3])) ? 0 : 1;
    }
    // Two drawings (another build's, say) set against each other: the same, or how far apart
    // and whether within what the checks above allow.
    if (argc == 4 && qstrcmp(argv[1], "--compare") == 0) {
        const auto load = [](const char *path) {
            return QImage(QString::fromLocal8Bit(path)).convertToFormat(QImage::Format_RGB32);
        };
        const QImage expected = load(argv[2]), actual = load(argv[3]);
        if (expected.isNull() || actual.isNull() || expected.size() != actual.size()) {
            std::printf("not comparable: %d×%d and %d×%d\n", expected.width(), expected.height(),
                actual.width(), actual.height());
            return 1;
        }
        qsizetype unequal = 0;
        for (int row = 0; row < expected.height(); ++row) {
            const auto *p = reinterpret_cast<const QRgb *>(expected.constScanLine(row));
            const auto *q = reinterpret_cast<const QRgb *>(actual.constScanLine(row));
            unequal += std::inner_product(p, p + expected.width(), q, qsizetype(0), std::plus<>(),
                [](QRgb a, QRgb b) { return qsizetype(a != b); });
        }
        if (unequal == 0) {
            std::printf("pixel for pixel the same\n");
            return 0;
        }
        const Difference difference = compared(actual, expected);
        std::printf("%lld pixels differ; blurred, %.4f%% differ by more than %d (at most %d), "
                    "%.2f%% allowed\n",
            qint64(unequal), difference.share * 100, noticeable, difference.worst,
            allowedShare * 100);
        return difference.share <= allowedShare ? 0 : 1;
    }
    RenderTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_render.moc"
