#include "StatementText.h"

#include <QTextBoundaryFinder>

using namespace Qt::StringLiterals;

QString statementBody(const QString &text)
{
    static const QString leadIn = statementLeadIn.toString().toLower();
    static constexpr int leadInCharacters = int(statementLeadIn.size());

    // Unicode's own lower-case mapping: the same whatever the user's language.
    if (!text.toLower().startsWith(leadIn))
        return text;

    // Drop whole user-perceived characters, so a combining mark goes with the letter it marks.
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    qsizetype end = 0;
    for (int i = 0; i < leadInCharacters; ++i) {
        end = graphemes.toNextBoundary();
        if (end < 0)
            return text;
    }
    // QChar::isSpace covers Unicode's whitespace and newlines.
    const QString rest = text.mid(end).trimmed();
    return rest.isEmpty() ? text : rest;
}
