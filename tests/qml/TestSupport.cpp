/*
 * Provides a QML singleton over a fresh set of service doubles. setInstance registers the single
 * object that create returns under C++ ownership. reset deletes the apps and rating sheets made
 * for QML, then rebuilds the doubles. The other methods read or drive the doubles' clock, recorded
 * impacts, review requests and defaults store.
 */
#include "TestSupport.h"

#include "RatingSheetPrompt.h"
#include "TovarinApp.h"

#include <QJSEngine>

namespace {
TestSupport *g_instance = nullptr;
}

TestSupport::TestSupport(QObject *parent)
    : QObject(parent)
{
    m_services.emplace();
}

TestSupport::~TestSupport()
{
    dropMade();
    // Clears the global pointer only if it still points at this object.
    if (g_instance == this)
        g_instance = nullptr;
}

void TestSupport::setInstance(TestSupport *support)
{
    g_instance = support;
}

TestSupport *TestSupport::create(QQmlEngine *, QJSEngine *)
{
    Q_ASSERT(g_instance);
    QJSEngine::setObjectOwnership(g_instance, QJSEngine::CppOwnership);
    return g_instance;
}

void TestSupport::dropMade()
{
    // Objects already deleted elsewhere come back null, and deleting null does nothing.
    for (const QPointer<QObject> &object : std::as_const(m_made))
        delete object.data();
    m_made.clear();
}

void TestSupport::reset()
{
    // The apps first: their favourites hold on to the store being replaced.
    dropMade();
    // The old doubles are destroyed before new ones are built.
    m_services.reset();
    m_services.emplace();
}

void TestSupport::advance(int ms)
{
    m_services->time.advance(std::chrono::milliseconds(ms));
}

QDateTime TestSupport::now() const
{
    return m_services->time.now();
}

QVariantList TestSupport::impacts() const
{
    QVariantList list;
    for (ImpactStyle::Value style : m_services->impactSink.impacts)
        list.append(int(style));
    return list;
}

void TestSupport::clearImpacts()
{
    m_services->impactSink.impacts.clear();
}

int TestSupport::reviewRequests() const
{
    return int(m_services->ratingPrompt.requests.size());
}

void TestSupport::setStored(const QString &key, const QVariant &value)
{
    m_services->defaults.insert(key, value);
}

QVariant TestSupport::stored(const QString &key) const
{
    return m_services->defaults.object(key);
}

TovarinApp *TestSupport::makeApp()
{
    // Built directly on the current doubles' defaults store and parented to this object, which is
    // why reset must delete it before that store is replaced.
    auto *app = new TovarinApp(m_services->defaults, this);
    QJSEngine::setObjectOwnership(app, QJSEngine::CppOwnership);
    m_made.append(app);
    return app;
}

RatingSheetPrompt *TestSupport::makeRatingSheet()
{
    auto *sheet = new RatingSheetPrompt(this);
    QJSEngine::setObjectOwnership(sheet, QJSEngine::CppOwnership);
    m_made.append(sheet);
    return sheet;
}

void TestSupport::requestReview(RatingSheetPrompt *sheet)
{
    Scene scene;
    // The request is always made into a foreground-active scene.
    scene.activationState = Scene::ForegroundActive;
    sheet->requestReview(scene);
}
