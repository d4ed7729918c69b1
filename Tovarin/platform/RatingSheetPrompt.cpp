#include "RatingSheetPrompt.h"

using namespace Qt::StringLiterals;

RatingSheetPrompt::RatingSheetPrompt(QObject *parent)
    : QObject(parent)
{ }

QUrl RatingSheetPrompt::storePage()
{
    // Without "//" the id is a path, not a host, so it keeps its capitals.
    return QUrl(u"appstream:"_s + QStringLiteral(TOVARIN_APP_ID));
}

void RatingSheetPrompt::requestReview(const Scene &)
{
    if (m_visible)
        return;
    m_visible = true;
    emit visibleChanged();
}

void RatingSheetPrompt::rate(int stars)
{
    if (!m_visible || stars < 1 || stars > 5)
        return;
    emit openUrlRequested(storePage());
    close();
}

void RatingSheetPrompt::close()
{
    if (!m_visible)
        return;
    m_visible = false;
    emit visibleChanged();
}
