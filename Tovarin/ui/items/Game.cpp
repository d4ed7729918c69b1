/*
 * Hands QML the one Game that setInstance stored, and keeps screenReaderListening in step with
 * Qt's accessibility activation. setInstance has to come before any engine asks create for the
 * singleton. The destructor stops observing and clears the global only if it still points at this
 * instance.
 */
#include "Game.h"

#include "StatementText.h"

#include <QCoreApplication>
#include <QJSEngine>
#include <QQmlEngine>

namespace {
Game *g_instance = nullptr;
}

Game::Game(TovarinApp *app, RatingRequest *ratingRequest, AccessibilitySettings *accessibility,
    bool edgeToEdge, qreal safeAreaBottom, QObject *parent)
    : QObject(parent)
    , m_app(app)
    , m_ratingRequest(ratingRequest)
    , m_accessibility(accessibility)
    , m_edgeToEdge(edgeToEdge)
    , m_safeAreaBottom(safeAreaBottom)
{
    m_keyboardFocus.watch(QCoreApplication::instance());
    // Read the state now, because the observer reports only later changes.
    m_screenReaderListening = QAccessible::isActive();
    QAccessible::installActivationObserver(this);
}

Game::~Game()
{
    QAccessible::removeActivationObserver(this);
    if (g_instance == this)
        g_instance = nullptr;
}

void Game::accessibilityActiveChanged(bool active)
{
    if (active == m_screenReaderListening)
        return;
    m_screenReaderListening = active;
    emit screenReaderListeningChanged();
}

void Game::setInstance(Game *game)
{
    g_instance = game;
}

Game *Game::create(QQmlEngine *, QJSEngine *)
{
    Q_ASSERT(g_instance);
    // C++ ownership keeps the JS engine from deleting a singleton it did not make.
    QJSEngine::setObjectOwnership(g_instance, QJSEngine::CppOwnership);
    return g_instance;
}

QString Game::statementLeadIn()
{
    return ::statementLeadIn.toString();
}
