/*
 * Provides a QML singleton that lets screen tests drive a fresh set of service doubles.
 * setInstance registers one object, and create hands that same object to every engine under C++
 * ownership. The doubles are held in an optional, so reset can destroy them and build new ones.
 * Apps and rating requests made for QML are tracked through QPointer and deleted at reset or
 * destruction, before the doubles they use. Accessibility settings come through a separate
 * file-wide pointer. The remaining methods forward to the doubles, search the theme catalogue, or
 * sample colours from a grabbed window.
 */
#include "TestServices.h"

#include "RatingRequest.h"
#include "Theme.h"
#include "TovarinApp.h"

#include <QColor>
#include <QCoreApplication>
#include <QImage>
#include <QJSEngine>
#include <QPointF>
#include <QQuickWindow>
#include <QTranslator>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {
// Both pointers stay null until their setters are called. The destructor clears g_instance only if
// it still points at the object being destroyed.
TestServices *g_instance = nullptr;
AccessibilitySettings *g_accessibility = nullptr;
} // namespace

void TestServices::setAccessibility(AccessibilitySettings *settings)
{
    g_accessibility = settings;
}

TestServices::TestServices(QObject *parent)
    : QObject(parent)
{
    // The doubles exist from construction on, so every forwarding method can dereference
    // m_services.
    m_services.emplace();
}

TestServices::~TestServices()
{
    // Made objects are also children of this object. Deleting them here means they go before the
    // members they depend on are destroyed.
    dropMade();
    if (g_instance == this)
        g_instance = nullptr;
}

void TestServices::setInstance(TestServices *services)
{
    g_instance = services;
}

TestServices *TestServices::create(QQmlEngine *, QJSEngine *)
{
    Q_ASSERT(g_instance);
    // Keeps a JS engine from deleting the shared instance when its garbage collector runs or the
    // engine goes away.
    QJSEngine::setObjectOwnership(g_instance, QJSEngine::CppOwnership);
    return g_instance;
}

void TestServices::dropMade()
{
    // A QPointer to an object already deleted elsewhere yields null, and deleting null does
    // nothing.
    for (const QPointer<QObject> &object : std::as_const(m_made))
        delete object.data();
    m_made.clear();
}

void TestServices::reset()
{
    // The apps first: they hold on to the doubles being replaced.
    dropMade();
    // The old doubles are destroyed before new ones are built.
    m_services.reset();
    m_services.emplace();
    // The settings are only reset when they have been supplied.
    if (g_accessibility) {
        g_accessibility->setTextScale(1.0);
        g_accessibility->setAnimationsEnabled(true);
    }
    setLanguage(QString());
}

QStringList TestServices::languages() const
{
    // The build macro is a comma-separated list. For example, "de,fr" gives two codes.
    return QStringLiteral(TOVARIN_LANGUAGES).split(u',');
}

bool TestServices::setLanguage(const QString &code)
{
    // The previous translator is removed first, so a failed load leaves English rather than the
    // old language.
    if (m_translator) {
        QCoreApplication::removeTranslator(m_translator.get());
        m_translator.reset();
    }
    if (code.isEmpty())
        return true;
    auto translator = std::make_unique<QTranslator>();
    // QTranslator::load also tries the path with a ".qm" suffix.
    if (!translator->load(u":/i18n/tovarin_"_s + code))
        return false;
    QCoreApplication::installTranslator(translator.get());
    // Kept alive here because QCoreApplication does not own installed translators.
    m_translator = std::move(translator);
    return true;
}

void TestServices::setTextScale(double scale)
{
    // setAccessibility must have been called first.
    Q_ASSERT(g_accessibility);
    g_accessibility->reportTextScale(scale, QStringLiteral("a test"));
}

void TestServices::setAnimationsEnabled(bool enabled)
{
    Q_ASSERT(g_accessibility);
    g_accessibility->reportAnimationsEnabled(enabled, QStringLiteral("a test"));
}

QVariantMap TestServices::longestStatement() const
{
    // Defaults to theme 0, index 0, so the result is never empty, even for an empty catalogue.
    QVariantMap longest { { u"theme"_s, 0 }, { u"index"_s, 0 } };
    qsizetype length = 0;
    const QList<Theme> &themes = Theme::allThemes();
    for (qsizetype t = 0; t < themes.size(); ++t) {
        const std::span<const QStringView> questions = themes.at(t).questions();
        for (size_t q = 0; q < questions.size(); ++q) {
            // The comparison is strict, so the first of equally long statements wins. For example,
            // lengths 10, 12 and 12 pick index 1.
            if (questions[q].size() > length) {
                length = questions[q].size();
                longest = { { u"theme"_s, int(t) }, { u"index"_s, int(q) } };
            }
        }
    }
    return longest;
}

QVariantMap TestServices::statementWith(const QString &word) const
{
    const QList<Theme> &themes = Theme::allThemes();
    for (qsizetype t = 0; t < themes.size(); ++t) {
        const std::span<const QStringView> questions = themes.at(t).questions();
        for (size_t q = 0; q < questions.size(); ++q) {
            // The match is case-sensitive.
            if (questions[q].contains(word))
                return { { u"theme"_s, int(t) }, { u"index"_s, int(q) } };
        }
    }
    return {};
}

void TestServices::advance(int ms)
{
    m_services->time.advance(std::chrono::milliseconds(ms));
}

QDateTime TestServices::now() const
{
    return m_services->time.now();
}

QVariantList TestServices::impacts() const
{
    QVariantList list;
    // Converted to int so QML can compare the values with the ImpactStyle enum.
    for (ImpactStyle::Value style : m_services->impactSink.impacts)
        list.append(int(style));
    return list;
}

void TestServices::clearImpacts()
{
    m_services->impactSink.impacts.clear();
}

int TestServices::reviewRequests() const
{
    return int(m_services->ratingPrompt.requests.size());
}

void TestServices::setStored(const QString &key, const QVariant &value)
{
    m_services->defaults.insert(key, value);
}

QVariant TestServices::stored(const QString &key) const
{
    return m_services->defaults.object(key);
}

TovarinApp *TestServices::makeApp()
{
    // Takes the app out of the unique_ptr. From here on, this object and m_made own it.
    TovarinApp *app = m_services->makeApp().release();
    app->setParent(this);
    QJSEngine::setObjectOwnership(app, QJSEngine::CppOwnership);
    m_made.append(app);
    return app;
}

RatingRequest *TestServices::makeRatingRequest()
{
    auto *request = new RatingRequest(this);
    QJSEngine::setObjectOwnership(request, QJSEngine::CppOwnership);
    m_made.append(request);
    return request;
}

void TestServices::requestReview(RatingRequest *request)
{
    Scene scene;
    scene.activationState = Scene::ForegroundActive;
    request->requestReview(scene);
}

QVariantMap TestServices::grab(QQuickWindow *window, const QVariantList &points) const
{
    if (!window)
        return {};
    // Converting to ARGB32 lets pixel() return plain QRgb values.
    const QImage image = window->grabWindow().convertToFormat(QImage::Format_ARGB32);
    const double ratio = window->effectiveDevicePixelRatio();
    QVariantList colours;
    for (const QVariant &point : points) {
        const QPointF at = point.toPointF();
        // The device pixels under the logical pixel at `at`, each weighed by how much of it is
        // covered.
        const double left = at.x() * ratio, top = at.y() * ratio;
        // With ratio 1.5, the point (1, 0) spans 1.5 to 3.0 across and 0 to 1.5 down. Column 1
        // weighs 0.5 and column 2 weighs 1. Row 0 weighs 1 and row 1 weighs 0.5. The total weight
        // is 2.25.
        const double right = left + ratio, bottom = top + ratio;
        double sum[3] = { 0, 0, 0 }, weight = 0;
        for (int y = int(std::floor(top)); y < int(std::ceil(bottom)); ++y) {
            for (int x = int(std::floor(left)); x < int(std::ceil(right)); ++x) {
                // Pixels outside the image are skipped. If all of them fall outside, the point
                // gets an invalid QVariant.
                if (x < 0 || y < 0 || x >= image.width() || y >= image.height())
                    continue;
                const double w = (std::min(right, x + 1.0) - std::max(left, double(x)))
                    * (std::min(bottom, y + 1.0) - std::max(top, double(y)));
                const QRgb pixel = image.pixel(x, y);
                sum[0] += w * qRed(pixel);
                sum[1] += w * qGreen(pixel);
                sum[2] += w * qBlue(pixel);
                weight += w;
            }
        }
        // The weighted channel averages are scaled from 0–255 down to the 0–1 range that fromRgbF
        // takes. Alpha is not used.
        colours.append(weight > 0
                ? QVariant::fromValue(QColor::fromRgbF(float(sum[0] / weight / 255),
                    float(sum[1] / weight / 255), float(sum[2] / weight / 255)))
                : QVariant());
    }
    // width and height are in device pixels.
    return { { QStringLiteral("width"), image.width() },
        { QStringLiteral("height"), image.height() }, { QStringLiteral("colours"), colours } };
}
