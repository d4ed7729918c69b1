/*
 * Tracks whether a rating request is open. requestReview opens it unless it is already open, rate
 * passes a star from 1 to 5 on and closes the request, and close only closes it; any other call is
 * ignored.
 */
#include "RatingRequest.h"

RatingRequest::RatingRequest(QObject *parent)
    : QObject(parent)
{ }

void RatingRequest::requestReview(const Scene &)
{
    if (m_open)
        return;
    m_open = true;
    emit openChanged();
}

void RatingRequest::rate(int stars)
{
    if (!m_open || stars < 1 || stars > 5)
        return;
    emit rated(stars);
    close();
}

void RatingRequest::close()
{
    if (!m_open)
        return;
    m_open = false;
    emit openChanged();
}
