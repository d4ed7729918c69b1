// Prints, as JSON, every text the game's rules hand to the screens: the decks' statements as the
// card shows them, the themes' names, emoji and descriptions, the introduction's pages.
#include "OnboardingViewModel.h"
#include "StatementText.h"
#include "Theme.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QJsonArray statements;
    QJsonArray themes;
    for (const Theme &theme : Theme::allThemes()) {
        themes.append(QJsonObject { { u"name"_s, theme.name() }, { u"emoji"_s, theme.emoji() },
            { u"description"_s, theme.description() } });
        for (int i = 0; i < theme.questionCount(); ++i) {
            statements.append(theme.question(i));
            statements.append(statementBody(theme.question(i)));
        }
    }
    QJsonArray pages;
    for (const OnboardingPage &page : OnboardingPage::builtIn())
        pages.append(QJsonObject { { u"title"_s, page.title }, { u"subtitle"_s, page.subtitle },
            { u"card"_s, page.cardText() } });
    const QJsonObject all { { u"statements"_s, statements }, { u"themes"_s, themes },
        { u"pages"_s, pages } };
    const QByteArray json = QJsonDocument(all).toJson(QJsonDocument::Compact);
    std::fwrite(json.constData(), 1, size_t(json.size()), stdout);
    return 0;
}
