/*
 * Registers the bundled weights of the text font and makes each family they add fall back to the
 * bundled emoji font, then to the system emoji family, for the characters they lack.
 */
#include "Fonts.h"

#include "Prepared.h"

#include <QFont>
#include <QFontDatabase>
#include <QSet>

using namespace Qt::StringLiterals;

void Fonts::load()
{
    QSet<QString> families;
    for (int weight : fontWeights) {
        const int id
            = QFontDatabase::addApplicationFont(u":/Tovarin/fonts/nunito-%1.ttf"_s.arg(weight));
        for (const QString &family : QFontDatabase::applicationFontFamilies(id))
            families.insert(family);
    }
    // The game's own emoji first, then the system's whole emoji face for any other.
    const QStringList emoji = QFontDatabase::applicationFontFamilies(
                                  QFontDatabase::addApplicationFont(u":/Tovarin/fonts/emoji.ttf"_s))
        << QString::fromUtf16(systemEmojiFamily);
    // Substitutions are set per family, so every loaded family gets the same list.
    for (const QString &family : families)
        QFont::insertSubstitutions(family, emoji);
}
