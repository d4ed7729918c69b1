#include "TestServices.h"

#include "RatingSheetPrompt.h"
#include "TovarinApp.h"

#include <QJSEngine>

namespace {
TestServices *g_instance = nullptr;
}

TestServices::TestServices(QObject *parent)
    : QObject(parent)
{
    m_services.emplace();
}

TestServices::~TestServices()
{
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
    QJSEngine::setObjectOwnership(g_instance, QJSEngine::CppOwnership);
    return g_instance;
}

void TestServices::dropMade()
{
    for (const QPointer<QObject> &object : std::as_const(m_made))
        delete object.data();
    m_made.clear();
}

void TestServices::reset()
{
    // The apps first: their favourites hold on to the store being replaced.
    dropMade();
    m_services.reset();
    m_services.emplace();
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
    auto *app = new TovarinApp(m_services->defaults, this);
    QJSEngine::setObjectOwnership(app, QJSEngine::CppOwnership);
    m_made.append(app);
    return app;
}

RatingSheetPrompt *TestServices::makeRatingSheet()
{
    auto *sheet = new RatingSheetPrompt(this);
    QJSEngine::setObjectOwnership(sheet, QJSEngine::CppOwnership);
    m_made.append(sheet);
    return sheet;
}

void TestServices::requestReview(RatingSheetPrompt *sheet)
{
    Scene scene;
    scene.activationState = Scene::ForegroundActive;
    sheet->requestReview(scene);
}
