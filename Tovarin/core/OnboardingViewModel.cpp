/*
 * Builds the introduction's three built-in pages and keeps track of which one is shown.
 * setCurrentPage clamps the index and signals only on a real change. advance plays a soft haptic,
 * then either moves to the next page through setCurrentPage or, on the last page, emits completed.
 * The button text is derived from the current page, so it follows currentPageChanged.
 */
#include "OnboardingViewModel.h"

#include "HapticFeedback.h"
#include "StatementText.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;

QString OnboardingPage::cardText() const
{
    return statementBody(sampleQuestion);
}

QList<int> OnboardingPage::gradientValues() const
{
    // Converts the NamedColor values to plain ints for the QList<int> gradient property.
    return { gradient.cbegin(), gradient.cend() };
}

QList<OnboardingPage> OnboardingPage::builtIn()
{
    // Titles and subtitles are only marked for translation here: the source strings are stored,
    // and they are translated where they are shown.
    return {
        { QStringLiteral(QT_TRANSLATE_NOOP("Theme", "Flirty Starters")),
            QStringLiteral(
                QT_TRANSLATE_NOOP("OnboardingView", "Cheeky ice‑breakers with a bite 😉")),
            u"Never have I ever turned a dare into a long kiss"_s,
            { NamedColor::Pink, NamedColor::Purple } },
        { QStringLiteral(QT_TRANSLATE_NOOP("Theme", "Date Night")),
            QStringLiteral(
                QT_TRANSLATE_NOOP("OnboardingView", "Romantic prompts for sweet moments ❤️")),
            u"Never have I ever held hands under the table"_s,
            { NamedColor::Red, NamedColor::Pink } },
        { QStringLiteral(QT_TRANSLATE_NOOP("Theme", "Texting & DMs")),
            QStringLiteral(
                QT_TRANSLATE_NOOP("OnboardingView", "Crush texts, emojis, and late‑night chats 📱")),
            u"Never have I ever stayed up texting until 3am"_s,
            { NamedColor::Purple, NamedColor::Red } },
    };
}

OnboardingViewModel::OnboardingViewModel(HapticFeedback &haptics, QObject *parent)
    : QObject(parent)
    , m_haptics(haptics)
    , m_pages(OnboardingPage::builtIn())
{ }

void OnboardingViewModel::setCurrentPage(int page)
{
    // With three pages, -1 becomes 0 and 7 becomes 2. std::clamp needs at least one page, and
    // builtIn gives three.
    page = std::clamp(page, 0, pageCount() - 1);
    if (page == m_currentPage)
        return;
    m_currentPage = page;
    emit currentPageChanged();
}

QString OnboardingViewModel::buttonText() const
{
    // Of three pages, pages 0 and 1 show Next and page 2 shows Let's Play.
    return m_currentPage < pageCount() - 1
        ? QStringLiteral(QT_TRANSLATE_NOOP("OnboardingView", "Next"))
        : QStringLiteral(QT_TRANSLATE_NOOP("OnboardingView", "Let’s Play"));
}

void OnboardingViewModel::advance()
{
    m_haptics.softImpact();
    // On the last page the index stays put, and completed fires again on every press.
    if (m_currentPage < pageCount() - 1)
        setCurrentPage(m_currentPage + 1);
    else
        emit completed();
}
