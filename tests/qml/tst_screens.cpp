#include "Composition.h"
#include "Fonts.h"
#include "RatingRequest.h"
#include "ServiceDoubles.h"
#include "TestServices.h"
#include "TovarinApp.h"

#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest/quicktest.h>

#include <memory>

Q_IMPORT_QML_PLUGIN(TovarinPlugin)

// Puts the test doubles behind the screens before any test file loads; each file gets an engine
// of its own, all sharing the one Game and TestServices.
class Setup : public QObject
{
    Q_OBJECT

public slots:
    void applicationAvailable()
    {
        Fonts::load();
        m_services = std::make_unique<TestServices>();
        TestServices::setInstance(m_services.get());
        // Game's own app is not what the tests look at: they make fresh ones on TestServices.
        m_ratingRequest = std::make_unique<RatingRequest>();
        m_game = std::make_unique<Composition>(m_appServices.services(),
            Composition::Presentation { m_ratingRequest.get(), m_accessibility });
        TestServices::setAccessibility(&m_accessibility);
    }

    void qmlEngineAvailable(QQmlEngine *engine)
    {
        // The module's qmldir sits at the root of the resources.
        engine->addImportPath(QStringLiteral(":/"));
    }

    void cleanupTestCase()
    {
        m_game.reset();
        m_ratingRequest.reset();
        TestServices::setInstance(nullptr);
        m_services.reset();
    }

private:
    ServiceDoubles m_appServices;
    AccessibilitySettings m_accessibility;
    std::unique_ptr<TestServices> m_services;
    std::unique_ptr<RatingRequest> m_ratingRequest;
    std::unique_ptr<Composition> m_game;
};

QUICK_TEST_MAIN_WITH_SETUP(tovarin_screens, Setup)

#include "tst_screens.moc"
