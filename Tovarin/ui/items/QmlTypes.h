/*
 * Registers the rules' types with QML from outside them, through foreign declarations, so the
 * types themselves carry no QML macros. Theme and OnboardingPage become value types named theme
 * and onboardingPage, and the rest become named elements. Those marked uncreatable can only be
 * reached through objects that C++ hands over; their message is the error QML reports when a
 * screen tries to create one.
 */
#pragma once

// The rules' types as the screens see them. The rules themselves know nothing of QML.

#include "AccessibilitySettings.h"
#include "FavoritesManager.h"
#include "ImpactSink.h"
#include "OnboardingViewModel.h"
#include "QuestionViewModel.h"
#include "RatingRequest.h"
#include "ShadowNinePatch.h"
#include "SpringValue.h"
#include "Theme.h"
#include "TovarinApp.h"

#include <QtQml/qqml.h>

struct ThemeForeign
{
    Q_GADGET
    QML_FOREIGN(Theme)
    QML_VALUE_TYPE(theme)
};

struct OnboardingPageForeign
{
    Q_GADGET
    QML_FOREIGN(OnboardingPage)
    QML_VALUE_TYPE(onboardingPage)
};

struct QuestionViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(QuestionViewModel)
    QML_NAMED_ELEMENT(QuestionViewModel)
    QML_UNCREATABLE("A deck is opened by the game: TovarinApp.openDeck().")
};

struct OnboardingViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(OnboardingViewModel)
    QML_NAMED_ELEMENT(OnboardingViewModel)
    QML_UNCREATABLE("The introduction is started by the game: TovarinApp.startIntroduction().")
};

// SpringValue, like ShadowNinePatch below, carries no uncreatable mark, unlike the objects that
// C++ makes once.
struct SpringValueForeign
{
    Q_GADGET
    QML_FOREIGN(SpringValue)
    QML_NAMED_ELEMENT(SpringValue)
};

struct TovarinAppForeign
{
    Q_GADGET
    QML_FOREIGN(TovarinApp)
    QML_NAMED_ELEMENT(TovarinApp)
    QML_UNCREATABLE("The app's launch state is made once, by the app entry.")
};

struct FavoritesManagerForeign
{
    Q_GADGET
    QML_FOREIGN(FavoritesManager)
    QML_NAMED_ELEMENT(FavoritesManager)
    QML_UNCREATABLE("The favourites store is made once, by the app entry.")
};

struct AccessibilitySettingsForeign
{
    Q_GADGET
    QML_FOREIGN(AccessibilitySettings)
    QML_NAMED_ELEMENT(AccessibilitySettings)
    QML_UNCREATABLE("The player's settings come from the desktop, read by the app entry.")
};

struct RatingRequestForeign
{
    Q_GADGET
    QML_FOREIGN(RatingRequest)
    QML_NAMED_ELEMENT(RatingRequest)
    QML_UNCREATABLE("A rating is asked for by the review scheduler.")
};

namespace NamedColorForeign {
// A namespace rather than a type: QML reads what NamedColor exposes under this name and never
// makes an instance of it.
Q_NAMESPACE
QML_FOREIGN_NAMESPACE(NamedColor)
QML_NAMED_ELEMENT(NamedColor)
} // namespace NamedColorForeign

struct ShadowNinePatchForeign
{
    Q_GADGET
    QML_FOREIGN(ShadowNinePatch)
    QML_NAMED_ELEMENT(ShadowNinePatch)
};
