#pragma once

#include "Theme.h"

#include <QList>
#include <QObject>

class HapticFeedback;

// One page of the introduction: a sample card with a title and a subtitle under it.
class OnboardingPage
{
    Q_GADGET
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString subtitle MEMBER subtitle CONSTANT)
    Q_PROPERTY(QString sampleQuestion MEMBER sampleQuestion CONSTANT)
    Q_PROPERTY(QString cardText READ cardText CONSTANT)
    // NamedColor values, top to bottom.
    Q_PROPERTY(QList<int> gradient READ gradientValues CONSTANT)

public:
    // Translation keys: the title is a theme's name, in the themes' context "Theme"; the subtitle
    // is in "OnboardingView".
    QString title;
    QString subtitle;
    QString sampleQuestion; // shown as written, never translated
    QList<NamedColor::Value> gradient; // top to bottom

    [[nodiscard]] QList<int> gradientValues() const;
    // The sample without its lead-in.
    [[nodiscard]] QString cardText() const;
    [[nodiscard]] static QList<OnboardingPage> builtIn();
};

// The introduction's state and actions: the page on show, shared by the pager and the button.
// Its end is said by `completed`, which the game that made it follows.
class OnboardingViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int currentPage READ currentPage WRITE setCurrentPage NOTIFY currentPageChanged)
    Q_PROPERTY(QList<OnboardingPage> pages READ pages CONSTANT)
    Q_PROPERTY(int pageCount READ pageCount CONSTANT)
    Q_PROPERTY(QString buttonText READ buttonText NOTIFY currentPageChanged)

public:
    // `haptics`: a tap for each press of the button; it must outlive this.
    explicit OnboardingViewModel(HapticFeedback &haptics, QObject *parent = nullptr);

    [[nodiscard]] int currentPage() const { return m_currentPage; }
    // The pager writes here on a swipe; values outside the pages are pulled back in.
    void setCurrentPage(int page);

    [[nodiscard]] QList<OnboardingPage> pages() const { return m_pages; }
    [[nodiscard]] int pageCount() const { return int(m_pages.size()); }
    // "Next" until the last page, then "Let’s Play". A translation key.
    [[nodiscard]] QString buttonText() const;

    // The primary button: on to the next page, or on the last page complete the introduction.
    Q_INVOKABLE void advance();

signals:
    void currentPageChanged();
    // The button on the last page: the player is done with the introduction. Said at each press
    // there; the game completes it once.
    void completed();

private:
    HapticFeedback &m_haptics;
    int m_currentPage = 0;
    const QList<OnboardingPage> m_pages;
};
