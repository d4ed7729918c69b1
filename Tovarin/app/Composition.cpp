/*
 * Builds the rules, then Game on them, and makes that Game the one the screens find while this
 * object lives.
 */
#include "Composition.h"

// Members are built in declaration order, so m_app exists before m_game takes its address.
Composition::Composition(const Services &services, const Presentation &presentation)
    : m_app(services)
    , m_game(&m_app, presentation.ratingRequest, &presentation.accessibility,
          presentation.edgeToEdge, presentation.safeAreaBottom)
{
    Game::setInstance(&m_game);
}

Composition::~Composition()
{
    Game::setInstance(nullptr);
}
