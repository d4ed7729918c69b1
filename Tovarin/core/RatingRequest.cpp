#include "RatingSheetPrompt.h"

RatingSheetPrompt::RatingSheetPrompt(QUrl storePage, QObject *parent)
    : QObject(parent)
    , m_storePage(std::move(storePage))
{ }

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
    if (m_storePage.isValid())
        emit openUrlRequested(m_storePage);
    close();
}

void RatingSheetPrompt::close()
{
    if (!m_visible)
        return;
    m_visible = false;
    emit visibleChanged();
}
